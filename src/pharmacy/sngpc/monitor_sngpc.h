#pragma once
// The transmission log after the sending: the service's validation of a movement transmission
// fetched and stored in its row, any logged transmission sent again (a new row for the same
// period), and the initial inventory marked accepted, which confirms it for the store. A validation
// date is read as dd/MM/yyyy or yyyy-MM-dd (anything else leaves the row and says so); notes are
// kept within the message column by dropping the oldest; a period before the last opening of the
// inventory is never sent again (its movements were deleted with the book).

#include "pharmacy/sngpc/envio_sngpc.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace farmacia::sngpc {

extern const QString kMsgInventarioNoSite;  // "O inventário tem que ser verificado diretamente no site da Anvisa!"
extern const QString kMsgErroConsulta;      // "Ocorreu um erro inesperado, Contate o seu programador!"
extern const QString kMsgAceito;            // "ARQUIVO ACEITO COM SUCESSO!"
inline constexpr int kTamanhoMensagem = 1000;  // log_transmissao_sngpc.mensagem

struct ResultadoConsulta {
    bool alterado = false;  // the row took the validation
    QString aviso;          // what to show when it did not
    QString dataValidacao;  // as the service wrote it
    QString mensagem;
};

// Asks the service for the validation of the row (a movement row). ERecusaEnvio for an inventory
// row; any failure of the call or of the answer: aviso kMsgErroConsulta, the row unchanged.
ResultadoConsulta Consultar(QSqlDatabase db, ClienteSNGPC& cliente, const DestinoEnvio& destino, int pk);

// Sends the row's message again (a movement row: its period; an inventory row: the inventory of
// today). ERecusaEnvio when the row lies before the last opening of the inventory. Taken by the
// agency, its log rows are written in one transaction; one whose commit's answer was lost is read
// back by the file's hash and told as sent.
ResultadoEnvio Reenviar(QSqlDatabase db, ClienteSNGPC& cliente, const DestinoEnvio& destino, int pk, const QDate& hoje);

// Marks the inventory row accepted and confirms the inventory of the store's rows, in one
// transaction, after the SNGPC password of the station. ERecusaEnvio when refused.
void AceitarInventario(QSqlDatabase db, const DestinoEnvio& destino, int pk, const QString& senhaDigitada);

// The text with notes appended, the oldest notes (or the oldest text) dropped so that it fits.
QString AcrescentarNota(const QString& mensagem, const QString& nota, int limite = kTamanhoMensagem);

}  // namespace farmacia::sngpc
