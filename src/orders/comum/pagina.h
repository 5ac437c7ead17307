#pragma once
// What the desks' page prints share: a document's rows read exactly (NUMERIC as decimals) by its
// number, and the pictures of the store read from a file only when it exists.

#include "platform/report/relatorio.h"

#include <QImage>
#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace orders::pagina {

inline const QString kValor = QStringLiteral("#,##0.00");
// The layouts' texts are written in UTF-8.
inline QString U(const char* t) { return QString::fromUtf8(t); }

// The rows of `sql`, whose one parameter ":pNum" is the document's number.
std::shared_ptr<report::VisaoDados> Visao(QSqlDatabase db, const QString& sql, int numero);
// A stored document as its page reads it: the header row of "<tabelas>1" and its lines of
// "<tabelas>2" in key order, each with its name's length (TOTAL_NOME_PRODUTO). No header row: not found.
struct Documento {
    std::shared_ptr<report::VisaoDados> cabecalho, itens;
};
Documento LerDocumento(QSqlDatabase db, const QString& tabelas, int numero);
// Empty when the path is empty or the file is missing.
QImage Imagem(const QString& caminho);

}  // namespace orders::pagina
