/*
 * Reads from the database what the sale screen offers or shows for a product: sizes, colours and
 * lots with stock, kit components and the arms setting. Each function runs its own query and keeps
 * nothing, so a later call sees the stock of that moment. The size and colour lists share one
 * helper, as do the two name lookups. Lots are read first as typed values and turned into text
 * separately, because the text depends on whether serial numbers are in use.
 */
#include "sales/screen/paginas_item.h"

#include "platform/pg/pgdireto.h"

namespace TelaVenda {

namespace {

// A null column becomes empty text, which then converts to 0 as a number and to an invalid date.
QString TxtPagina(const pgdireto::Valor& v) { return v ? *v : QString(); }

// The query must take the product as its single parameter and return the code first and the name
// second, because the columns are read by position.
std::vector<OpcaoGrade> OpcoesGrade(QSqlDatabase db, const QString& sql, qint64 produto)
{
    std::vector<OpcaoGrade> v;
    for (const auto& l : pgdireto::ExecutaPreparado(db, sql, {QString::number(produto)}).linhas)
        v.push_back({TxtPagina(l[0]).toInt(), TxtPagina(l[1])});
    return v;
}

// The table name is joined into the SQL because PostgreSQL does not accept an identifier as a
// parameter, so callers must pass fixed names and not typed text. A code with no row is shown as
// its own number, so code 12 without a name gives "12".
QString NomeDaTabela(QSqlDatabase db, const QString& tabela, int codigo)
{
    if (codigo <= 0) return QString();
    const auto r = pgdireto::ExecutaPreparado(db, QStringLiteral("SELECT nome FROM ") + tabela +
                                                      QStringLiteral(" WHERE codigo = $1::integer"),
                                              {QString::number(codigo)});
    return r.vazio() ? QString::number(codigo) : TxtPagina(r.linhas[0][0]);
}

}  // namespace

// The grid has a row per combination, so a size stocked in three colours would appear three times
// without DISTINCT. One combination with stock is enough to list it.
std::vector<OpcaoGrade> TamanhosDoProduto(QSqlDatabase db, qint64 produto)
{
    return OpcoesGrade(db,
                       QStringLiteral("SELECT DISTINCT t.codigo, t.nome FROM produto_grade pg JOIN tamanhos t ON t.codigo = "
                                      "pg.codigo_tamanho WHERE pg.codigo_produto = $1::bigint AND pg.qtd > 0 ORDER BY "
                                      "t.codigo"),
                       produto);
}

// The colour counterpart: a colour is listed once if at least one of its grid rows has stock,
// whichever size that row is for.
std::vector<OpcaoGrade> CoresDoProduto(QSqlDatabase db, qint64 produto)
{
    return OpcoesGrade(db,
                       QStringLiteral("SELECT DISTINCT c.codigo, c.nome FROM produto_grade pg JOIN cores c ON c.codigo = "
                                      "pg.codigo_cor WHERE pg.codigo_produto = $1::bigint AND pg.qtd > 0 ORDER BY c.codigo"),
                       produto);
}

std::vector<LoteDisponivel> LotesDoProduto(QSqlDatabase db, qint64 produto)
{
    std::vector<LoteDisponivel> v;
    const auto r = pgdireto::ExecutaPreparado(db,
                                              QStringLiteral("SELECT pk, lote, COALESCE(qtd, 0), fabricacao, validade FROM "
                                                             "produto_lote WHERE codigo_produto = $1::bigint AND qtd > 0 "
                                                             "ORDER BY pk"),
                                              {QString::number(produto)});
    // Only the first ten characters of a date are parsed, which drops a time part if the column
    // has one. A missing date stays invalid and later prints as empty text.
    for (const auto& l : r.linhas)
        v.push_back({TxtPagina(l[0]).toInt(), TxtPagina(l[1]), Decimal::fromString(TxtPagina(l[2])),
                     QDate::fromString(TxtPagina(l[3]).left(10), Qt::ISODate),
                     QDate::fromString(TxtPagina(l[4]).left(10), Qt::ISODate)});
    return v;
}

QString TextoLote(const LoteDisponivel& l, bool numeroSerie)
{
    // The parts keep their positions even when one is empty, so a lot without a manufacture date
    // still shows its separators. With serial numbers the expiry is left out altogether.
    QStringList partes = {l.lote, l.qtd.toStringBR(3, true), l.fabricacao.toString(QStringLiteral("dd/MM/yyyy"))};
    if (!numeroSerie) partes << l.validade.toString(QStringLiteral("dd/MM/yyyy"));
    return partes.join(QStringLiteral(" \\ "));
}

QString TextoKit(QSqlDatabase db, qint64 kit, Decimal qtdKit)
{
    // The inner join drops components that are inactive or no longer registered, so a kit made
    // only of those gets the same message as an empty kit.
    const auto r = pgdireto::ExecutaPreparado(db,
                                              QStringLiteral("SELECT k.codigo_produto_kit, k.nome_produto_kit, "
                                                             "COALESCE(k.qtd, 0) FROM produtos_kit k JOIN produtos p ON "
                                                             "p.codigo = k.codigo_produto_kit WHERE k.codigo_produto = "
                                                             "$1::bigint AND p.ativo = true ORDER BY k.codigo_produto, "
                                                             "k.pk"),
                                              {QString::number(kit)});
    if (r.vazio()) return QStringLiteral("Nenhum produto vinculado ao kit.");
    QStringList linhas;
    for (const auto& l : r.linhas) {
        // The stored quantity is for one kit: a component of 0.5 in a row of 3 kits shows 1,50.
        const Decimal qtd = (Decimal::fromString(TxtPagina(l[2])) * qtdKit);
        linhas << TxtPagina(l[0]) + QStringLiteral(" - ") + TxtPagina(l[1]) + QStringLiteral(" - ") +
                      qtd.toStringBR(2, true);
    }
    return linhas.join(QLatin1Char('\r'));
}

bool ControlaArma(QSqlDatabase db, int estacao)
{
    const auto r = pgdireto::ExecutaPreparado(db,
                                              QStringLiteral("SELECT COALESCE(controla_arma, false) FROM "
                                                             "parametros_produtos WHERE estacao = $1::integer"),
                                              {QString::number(estacao)});
    // PostgreSQL sends a boolean as "t" or "f" in text form. A station without a settings row
    // counts as not controlling arms.
    return !r.vazio() && TxtPagina(r.linhas[0][0]).startsWith(QLatin1Char('t'));
}

QString NomeTamanho(QSqlDatabase db, int codigo) { return NomeDaTabela(db, QStringLiteral("tamanhos"), codigo); }
QString NomeCor(QSqlDatabase db, int codigo) { return NomeDaTabela(db, QStringLiteral("cores"), codigo); }

}  // namespace TelaVenda
