/*
 * Keeps the keys a note refers to, each row belonging to a note number and a store. Typed text
 * passes through NormalizaChave before it is compared or stored, so both sides of the duplicate
 * test have the same form. The list gives each row's codigo, which is what the deletion takes.
 */
#include "invoicing/emissao/itens/referenciadas.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

namespace nfeitens {

std::optional<QString> NormalizaChave(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1String("NFe"), Qt::CaseInsensitive) || t.startsWith(QLatin1String("CFe"), Qt::CaseInsensitive))
        t = t.mid(3);
    // Blanks are trimmed at the ends only, so a key typed in groups with spaces between them is
    // longer than 44 and is refused.
    if (t.size() != 44) return std::nullopt;
    // The range is compared directly because QChar::isDigit also accepts the digits of other
    // scripts.
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    if (!ValidarChave(t)) return std::nullopt;
    return t;
}

ResultadoReferenciada AdicionarReferenciada(QSqlDatabase db, const NotaItens& nota, const QString& texto,
                                            const GeraChaveNFe& geraChave)
{
    if (texto.trimmed().isEmpty()) return {false, QStringLiteral("Chave não foi informada!!!")};
    const std::optional<QString> chave = NormalizaChave(texto);
    if (!chave) return {false, QStringLiteral("Chave de acesso inválida, verifique!")};
    bool adicionada = false;
    funcoes::EmTransacao(db, [&] {
        // Set inside the body so that each run of it starts from false.
        adicionada = false;
        // One station at a time adds keys to a note, so a key typed twice at once adds one row.
        pgdireto::Executa(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('nota_referenciadas'), $1::integer)"),
                          {QString::number(nota.numero)});
        // The lock lasts until the transaction ends, so test and insert must stay in this one
        // transaction. It goes by the note's number alone, so equal numbers in two stores wait for
        // each other.
        const auto existe = pgdireto::Executa(
            db, QStringLiteral("SELECT 1 FROM nota_referenciadas WHERE numero = $1 AND loja = $2 AND nfe_referenciada = $3"),
            {QString::number(nota.numero), QString::number(nota.loja), *chave});
        // This leaves the lambda, not the function: a duplicate ends as not added with an empty
        // message, unlike a refused key, which carries one.
        if (!existe.vazio()) return;
        const int codigo = geraChave(QStringLiteral("nota_referenciadas"), QStringLiteral("codigo"), nota.loja);
        pgdireto::Executa(db,
                          QStringLiteral("INSERT INTO nota_referenciadas (codigo, numero, loja, nfe_referenciada) "
                                         "VALUES ($1, $2, $3, $4)"),
                          {QString::number(codigo), QString::number(nota.numero), QString::number(nota.loja), *chave});
        adicionada = true;
    });
    return {adicionada, QString()};
}

void ExcluirReferenciada(QSqlDatabase db, int loja, qint64 codigo)
{
    pgdireto::Executa(db, QStringLiteral("DELETE FROM nota_referenciadas WHERE codigo = $1 AND loja = $2"),
                      {QString::number(codigo), QString::number(loja)});
}

std::vector<ChaveReferenciada> ListaReferenciadas(QSqlDatabase db, const NotaItens& nota)
{
    const auto r = pgdireto::Executa(
        db, QStringLiteral("SELECT codigo, nfe_referenciada FROM nota_referenciadas WHERE numero = $1 AND loja = $2 ORDER BY codigo"),
        {QString::number(nota.numero), QString::number(nota.loja)});
    std::vector<ChaveReferenciada> l;
    for (const auto& linha : r.linhas) l.push_back({linha[0].value_or(QString()).toLongLong(), linha[1].value_or(QString())});
    return l;
}

}  // namespace nfeitens
