#pragma once
// What the programs that load a stored fiscal document (NF-e, CT-e) share: the file read within a
// size bound, the signed group's signature verified as read, and the group in canonical form with
// its values, so that a rewrite is compared with the document read.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace dfearquivo {

// The bytes of the file; raises Exception when it cannot be opened, when it is over `tamanhoMaximo`
// bytes (refused before it is read; the message names the setting `configuracao`), or when its
// depth, attributes or size pass the XML bounds.
QByteArray LerArquivo(const QString &caminho, qint64 tamanhoMaximo, const QString &configuracao);

// The element `tag` (first start tag to its last end tag) of UTF-8 bytes; empty when absent.
QByteArray ElementoDosBytes(const QByteArray &xml, const QByteArray &tag);

struct Verificacao {
    QString falha; // empty when the signature verified
    QString cnpjAssinante;
    QString nomeAssinante;
};
// Verifies the signature of the document element `documento` (UTF-8) over its group `grupo`.
Verificacao VerificarAssinatura(const QByteArray &documento, const QString &grupo);

// The group `grupo` of UTF-8 XML bytes in canonical form (C14N 1.0 of the element copied alone into
// a document of its own), and its values flattened as path and text, in document order.
struct Canonico {
    QByteArray c14n;
    QList<QPair<QString, QString>> valores;
};
Canonico CanonicoDoGrupo(const QByteArray &utf8, const char *grupo);

// Each value that differs between the document read and the one written, by its path.
QStringList Mudancas(const Canonico &lido, const Canonico &escrito, const QString &grupo);

// Writes the bytes to the file whole or not at all; raises Exception on failure.
void GravarArquivo(const QString &caminho, const QByteArray &bytes);

} // namespace dfearquivo
