/*
 * Imports a bank's fixed-column listing of paid slips and serves the list to be checked by hand.
 * ImportarConferencia bounds and decodes the file, parses every data line through
 * LerLinhaConferencia, and only then sends them all to the database in one statement. A line that
 * does not parse stops the import before the transaction starts, whereas a doubtful customer code
 * only adds a warning. Imported rows stay in ConferenciasPendentes until MarcarConferido flags
 * them.
 */
#include "finance/slips/conferencia_boletos.h"

#include "platform/arquivolimitado.h"
#include "platform/cp1252.h"
#include "shell/funcoes_sql.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>

namespace Boletos {

namespace {

// The characters of a field at 1-based positions, trimmed (a short line gives what it has).
QString campoConferencia(const QString& linha, int de, int ate) { return linha.mid(de - 1, ate - de + 1).trimmed(); }

// An impossible date such as 31/02/2024, or an empty field on a short line, is refused with the
// name of the field.
QDate dataConferencia(const QString& texto, const char* campo)
{
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw EConferenciaBoleto(QStringLiteral("%1 \"%2\" não é uma data (dd/mm/aaaa).").arg(QString::fromUtf8(campo), texto));
    return d;
}

Currency valorConferencia(const QString& texto, const char* campo)
{
    // Thousands separators are refused: "1234,56" passes, "1.234,56" and an empty field do not.
    // This also guarantees at most one comma for the replacement below.
    static const QRegularExpression formato(QStringLiteral("^-?\\d+(,\\d{1,4})?$"));
    if (!formato.match(texto).hasMatch())
        throw EConferenciaBoleto(
            QStringLiteral("%1 \"%2\" não é um valor (dígitos e vírgula decimal).").arg(QString::fromUtf8(campo), texto));
    return Currency::fromString(QString(texto).replace(u',', u'.'));
}

QString textoDoArquivoConferencia(const QByteArray& bytes)
{
    QString s = QString::fromUtf8(bytes);
    // Bytes that are not valid UTF-8 decode to the replacement character, and then the whole file
    // is decoded again as Windows-1252. A single-byte "ã" (0xE3) inside a name triggers this.
    if (s.contains(QChar::ReplacementCharacter)) s = Cp1252::decode(bytes);
    return s;
}

}  // namespace

LinhaConferencia LerLinhaConferencia(const QString& linha, QString* aviso)
{
    LinhaConferencia l;
    const QString banco = campoConferencia(linha, 1, 4);
    bool ok = false;
    l.codigoBanco = banco.toInt(&ok);
    if (!ok) throw EConferenciaBoleto(QStringLiteral("código do banco \"%1\" não é um número.").arg(banco));
    l.nomeCliente = campoConferencia(linha, 64, 94);
    // The customer's code is embedded in the name field, and all its digits are joined: "MARIA
    // 0123" gives 123, and "A 12 B 3" also gives 123. Without digits the code stays empty and no
    // warning is given; digits too large for an int leave it empty with a warning.
    QString digitos;
    for (const QChar c : l.nomeCliente)
        if (c.isDigit()) digitos += c;
    if (!digitos.isEmpty()) {
        const int codigo = digitos.toInt(&ok);
        if (ok) l.codigoCliente = codigo;
        else if (aviso) *aviso = QStringLiteral("Existe um Cliente sem Código no Arquivo");
    }
    l.emissao = dataConferencia(campoConferencia(linha, 37, 46), "data de emissão");
    l.pagamento = dataConferencia(campoConferencia(linha, 111, 120), "data de pagamento");
    l.valor = valorConferencia(campoConferencia(linha, 145, 156), "valor");
    l.valorPago = valorConferencia(campoConferencia(linha, 165, 176), "valor pago");
    return l;
}

ResultadoConferencia ImportarConferencia(QSqlDatabase db, const QString& caminho)
{
    if (caminho.trimmed().isEmpty()) throw EConferenciaBoleto(QStringLiteral("Selecione o arquivo que deseja importar!"));
    QFile f(caminho);
    if (!QFileInfo(caminho).isFile() || !f.open(QIODevice::ReadOnly))
        throw EConferenciaBoleto(QStringLiteral("Arquivo não encontrado no caminho especificado!"));
    QByteArray bytes;
    try {
        // The limit is reported as a plain Exception and rewrapped below, so the caller sees
        // EConferenciaBoleto as it does for the other refusals.
        bytes = platform::LerLimitado(f, kConferenciaMaxBytes, [](qint64 tamanho) {
            return Exception(QStringLiteral("O arquivo tem %1 bytes, acima do limite de %2 bytes da importação de "
                                            "boletos pagos. Nada foi importado.")
                                 .arg(tamanho)
                                 .arg(kConferenciaMaxBytes));
        });
    } catch (const Exception& e) {
        throw EConferenciaBoleto(e.Message());
    }
    // counted before the text is split: a file of short lines costs no more than one of full ones
    if (std::max(bytes.count('\n'), bytes.count('\r')) >= kConferenciaMaxLinhas)
        throw EConferenciaBoleto(QStringLiteral("O arquivo passa de %1 linhas, o limite da importação de boletos pagos. "
                                                "Nada foi importado.")
                                     .arg(kConferenciaMaxLinhas));
    // CRLF must come first in the pattern; otherwise each Windows line end would split twice and
    // shift the line numbers on which the start of the data depends.
    QStringList linhas = textoDoArquivoConferencia(bytes).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A final line end leaves one empty string after it, which is not a line of the file.
    if (!linhas.isEmpty() && linhas.back().isEmpty()) linhas.removeLast();

    // Every line is read before anything is stored.
    std::vector<std::pair<int, LinhaConferencia>> dados;
    ResultadoConferencia r;
    // Index 11 is the 12th line. A file with fewer lines leaves `dados` empty and imports nothing,
    // without an error.
    for (int i = 11; i < linhas.size(); ++i) {
        if (linhas[i].trimmed().isEmpty()) continue;
        QString aviso;
        try {
            // The line number kept and shown is i + 1, counting headings and blank lines, so it
            // matches what a text editor shows.
            dados.emplace_back(i + 1, LerLinhaConferencia(linhas[i], &aviso));
        } catch (const EConferenciaBoleto& e) {
            throw EConferenciaBoleto(QStringLiteral("Linha %1: %2 Nada foi importado.").arg(i + 1).arg(e.Message()));
        }
        if (!aviso.isEmpty()) r.avisos << QStringLiteral("Linha %1: %2").arg(i + 1).arg(aviso);
    }
    // One statement for the file: a line already stored, or equal to an earlier line, is skipped.
    QJsonArray json;
    // Amounts and dates travel as JSON strings, since a JSON number would be held as a double; the
    // statement's column types convert them. A missing customer code becomes JSON null.
    for (const auto& [numero, l] : dados)
        json.append(QJsonObject{{QStringLiteral("banco"), l.codigoBanco},
                                {QStringLiteral("cliente"), l.codigoCliente ? QJsonValue(*l.codigoCliente) : QJsonValue()},
                                {QStringLiteral("nome"), l.nomeCliente},
                                {QStringLiteral("emissao"), l.emissao.toString(Qt::ISODate)},
                                {QStringLiteral("pagamento"), l.pagamento.toString(Qt::ISODate)},
                                {QStringLiteral("valor"), l.valor.toString(2)},
                                {QStringLiteral("pago"), l.valorPago.toString(2)}});
    funcoes::EmTransacao(db, [&] {
        QSqlQuery q(db);
        // Two lines are equal when bank, name, both dates and both amounts match; the customer
        // code is not compared. DISTINCT ON with x.ordem last in its sort keeps the earliest of
        // equal lines, NOT EXISTS drops those already stored, and the outer ORDER BY inserts in
        // file order.
        funcoes::Executa(
            q,
            QStringLiteral(
                "INSERT INTO importacao_boletos (codigo_banco, codigo_cliente, nome_cliente, data_emissao, data_pagamento, "
                "valor, valor_pago) SELECT banco, cliente, nome, emissao, pagamento, valor, pago FROM (SELECT DISTINCT ON "
                "(x.banco, x.nome, x.emissao, x.pagamento, x.valor, x.pago) x.* FROM ROWS FROM (json_to_recordset(CAST(:pLinhas AS "
                "json)) AS (banco integer, cliente integer, nome text, emissao date, pagamento date, valor numeric, pago "
                "numeric)) WITH ORDINALITY AS x(banco, cliente, nome, emissao, pagamento, valor, pago, ordem) WHERE NOT EXISTS (SELECT 1 FROM importacao_boletos i WHERE "
                "i.codigo_banco = x.banco AND i.nome_cliente = x.nome AND i.data_emissao = x.emissao AND "
                "i.data_pagamento = x.pagamento AND i.valor = x.valor AND i.valor_pago = x.pago) ORDER BY x.banco, x.nome, "
                "x.emissao, x.pagamento, x.valor, x.pago, x.ordem) s ORDER BY s.ordem"),
            {{QStringLiteral(":pLinhas"), QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact))}});
        r.importadas = q.numRowsAffected();
        // Counts both kinds of skipped line: for lines A, B, A with B already stored, one row is
        // inserted and 3 - 1 = 2 are repeated.
        r.repetidas = int(dados.size()) - r.importadas;
    });
    return r;
}

std::vector<QVariantList> ConferenciasPendentes(QSqlDatabase db)
{
    QSqlQuery q(db);
    // Keeps valor and valor_pago as text instead of doubles; it must be set before the query runs.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, QStringLiteral("SELECT codigo, codigo_cliente, nome_cliente, data_emissao, valor, data_pagamento, "
                                       "valor_pago FROM importacao_boletos WHERE conferido = false ORDER BY codigo"));
    std::vector<QVariantList> r;
    while (q.next()) {
        QVariantList l;
        // The 7 matches the columns of the SELECT, and callers get them by position, so a change
        // there must be made here too.
        for (int c = 0; c < 7; ++c) l << q.value(c);
        r.push_back(std::move(l));
    }
    return r;
}

// The row is flagged, not deleted, so importing the same listing again still finds it and skips
// the line. A code that matches no row changes nothing.
void MarcarConferido(QSqlDatabase db, int codigo)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE importacao_boletos SET conferido = true WHERE codigo = :pCod"),
                        {{QStringLiteral(":pCod"), codigo}}, db);
}

}  // namespace Boletos
