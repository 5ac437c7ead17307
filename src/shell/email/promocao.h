#pragma once
// The promotion mailing: every customer with an address, or those born in a month, as blind copies
// of one promotional message. Servers cap the recipients of a message and one refused address would
// fail a whole transaction, so the addresses go in messages of at most kLotePromocao, a refused one
// is reported while the others are delivered, and an address without the shape "x@y" is left out.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace UFuncoesGerais {

inline constexpr int kLotePromocao = 50;
inline const QString kSemClientesEmail = QStringLiteral("Nenhum Cliente com Email Cadastrado");

// "x@y": something before and after one "@", no blank inside.
bool EnderecoEmailValido(const QString& endereco);

struct DestinatariosPromocao {
    int linhas = 0;           // customers the query found
    QStringList enderecos;    // in row order, the empty ones left out
    int ignorados = 0;        // addresses without the shape "x@y"
};
// All customers with an address (`mes` 0), or those whose birthday falls in month `mes` (1 to 12);
// any other month finds nobody.
DestinatariosPromocao BuscarDestinatariosPromocao(QSqlDatabase db, bool aniversariantes, int mes);

// The store's trade name for the subject ("Promoção - <name>"); empty when the station has none or
// it cannot be read.
QString EmpresaPromocao(QSqlDatabase db, int estacao);

// "Enviar Email": the recipients, then the sending in the background with its one notice. False when
// nobody was found (the message shown) or nothing started; the caller's button is re-enabled by the
// dispatch when the sending ends.
bool EnviaPromocaoEmail(QSqlDatabase db, const QString& assunto, const QString& mensagem, const QStringList& anexos,
                        bool aniversariantes, int mes);

}  // namespace UFuncoesGerais
