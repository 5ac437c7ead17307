#pragma once
// The monthly mailing of the fiscal XML files to the company's accountant: one zip archive per kind
// (1 SAT coupons, 2 NF-e, 3 NFC-e with their cancellations and voided ranges) of the previous month,
// mailed to parametros_nota.CONTADOR_EMAIL once a month and kind; RELATORIO_AUTOMATICO keeps the
// kinds already sent in the month (NOME '1', '2', '3').

#include "platform/zip/compactacao.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace UFuncoesGerais {

struct PeriodoXml {
    QDate inicio, fim;
};
// The whole month before the one of `hoje`.
PeriodoXml PeriodoMesAnterior(const QDate& hoje);
// "_De_" + ddMMyyyy + "_Ate_" + ddMMyyyy.
QString TagPeriodoXml(const PeriodoXml& p);

// One file of the archive: its folder under the base folder, its name and its content.
struct ArquivoXml {
    QString pasta;
    QString nome;
    QByteArray conteudo;
};
// The files of one kind in the period, in the order they are archived. Throws on a database error.
std::vector<ArquivoXml> ArquivosXML(QSqlDatabase db, int tipo, const PeriodoXml& p);
// The archive of a kind and period in the base folder.
QString ArquivoZipXML(const QString& base, int tipo, const PeriodoXml& p);
// CompactarArquivos (the archive of the files, bare names, Deflate): platform/zip/compactacao.h.

// Hands the archive to the mail sender: true when it took it.
using EnviarArquivoXml = std::function<bool(const QString& destinatario, const QString& assunto, const QString& corpo,
                                            const QString& anexo, int codigoCliente)>;
// The default sender: the station's account through EnviaEmail, without a dialog or a notice.
EnviarArquivoXml EnviarPorEmail(QSqlDatabase db);

// Writes the kind's files into the base folder (the program's "Envio" folder when empty), packs them
// and mails the archive; false when there was nothing to send or it could not be made or handed on
// (the user is told why, except for an empty period).
bool GeraArquivosXML(QSqlDatabase db, int tipo, int codigoCliente, const PeriodoXml& p, const QString& destinatario,
                     const QString& base, const EnviarArquivoXml& enviar);
// The folder the archives are made in by default.
QString PastaEnvioXml();

// The monthly run: for each kind not yet sent this month, the previous month's archive; each kind
// handed on is recorded. `email` is the accountant's address (nothing happens with 3 characters or
// fewer). Returns the kinds recorded.
std::vector<int> ExecutarEnvioContador(QSqlDatabase db, const QString& email, const QDate& hoje, const QString& base,
                                       const EnviarArquivoXml& enviar);
// Starts the monthly run on a thread of its own with its own connection (a clone of `db`); the
// address is read by the caller on its thread.
void EnviaDadosContator(QSqlDatabase db, const QString& email);

}  // namespace UFuncoesGerais
