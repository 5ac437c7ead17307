/*
 * Keeps the component rows of kit products and derives each kit's cost and prices from them. A row
 * holds its own copy of the component's prices, so a changed product does not alter its kits until
 * AtualizaPrecoKits copies the new prices over. Saving a component and copying prices both end in
 * RecalculaKit, which must run after the rows are written because it sums them from the table. The
 * report functions first describe the queries and run each one only when its rows are asked for.
 */
#include "products/kits.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

#include <algorithm>

namespace kits {
namespace {

Decimal dec(const pgdireto::Valor& v)
{
    return v ? Decimal::fromString(*v) : Decimal();
}
QString txt(Decimal d) { return d.toShortString(); }

}  // namespace

// Fills name and prices only once both checks have passed, so a refused code leaves `c` as it was.
// The kit, key and quantity already in `c` are not touched.
QString CarregaComponente(QSqlDatabase db, qint64 produto, Componente& c)
{
    const pgdireto::Resultado r = pgdireto::Executa(
        db, QStringLiteral("SELECT codigo, nome, tipo, custo, ml, preco_vista, juros, preco_prazo FROM produtos "
                           "WHERE codigo = $1::bigint"),
        {QString::number(produto)});
    if (r.vazio()) return QStringLiteral("Código  não encontrado!");
    const auto& l = r.linhas[0];
    // A kit cannot enter as a component through here: recomputing covers one level only and does
    // not climb from a kit to the kits that would hold it.
    if (l[2].value_or(QString()).trimmed() == QLatin1String("K"))
        return QStringLiteral("Código selecionado é de um kit, impossível continuar!");
    c.produto = produto;
    c.nome = l[1].value_or(QString());
    c.precos.custo = dec(l[3]);
    c.precos.ml = dec(l[4]);
    c.precos.precoVista = dec(l[5]);
    c.precos.juros = dec(l[6]);
    c.precos.precoPrazo = dec(l[7]);
    return {};
}

const QString kComponenteExcluido = QStringLiteral("Este componente foi excluído do kit por outra estação.");

// `c.pk` is both input and output: 0 asks for an insertion, and the new row's key is left in it. A
// missing product or a zero quantity is refused before any transaction starts.
QString GravarComponente(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, Componente& c)
{
    if (c.produto == 0) return QStringLiteral("Preencha o Código do produto!");
    if (c.qtd.isZero()) return QStringLiteral("Preencha a quantidade!");
    bool excluido = false;
    // Kept apart because c.pk changes as soon as the insertion returns, and the handlers below
    // must still know that the row was new.
    const bool novo = c.pk == 0;
    // A new component whose commit's answer was lost is found by the key the insert gave it: told
    // saved, the clerk does not add it again and the kit's prices do not count it twice.
    const auto feito = [&] {
        // For an altered row this answers false, since finding its key says nothing about whether
        // the new values were written.
        return novo && c.pk != 0 &&
               !pgdireto::Executa(db, QStringLiteral("SELECT 1 FROM produtos_kit WHERE pk = $1::integer"), {QString::number(c.pk)})
                    .vazio();
    };
    try {
        funcoes::EmTransacaoConferida(db, [&] {
            // Both are reset at the top so that a repeated run of the body starts like the first.
            // A key left by an undone insertion would lead to the UPDATE, which would find no row
            // and report the component as deleted.
            excluido = false;
            if (novo) c.pk = 0;
            // One list serves both statements, so its order must match the placeholders of each.
            // Totals come from the unit prices: a quantity of 3 at 2.50 stores 7.50 as the cash
            // total.
            const std::vector<pgdireto::Valor> p{
                QString::number(c.kit), QString::number(c.produto), c.nome, txt(c.qtd), txt(c.precos.custo),
                txt(c.precos.ml), txt(c.precos.precoVista), txt(c.precos.juros), txt(c.precos.precoPrazo),
                txt(precos::R2(c.qtd * c.precos.precoVista)), txt(precos::R2(c.qtd * c.precos.precoPrazo)),
                txt(precos::R2(c.qtd * c.precos.custo)),
                QString::number(c.pk)};
            if (c.pk == 0) {
                // The WHERE on $13 gives the thirteenth value a place in the statement, as the
                // list is shared with the UPDATE. In this branch it is 0, so the row is inserted
                // and a key comes back.
                const pgdireto::Resultado r = pgdireto::Executa(
                    db, QStringLiteral("INSERT INTO produtos_kit (codigo_produto, codigo_produto_kit, nome_produto_kit, qtd, custo, "
                                       "ml, preco_vista, juros, preco_prazo, preco_vista_total, preco_prazo_total, custo_total) "
                                       "SELECT $1::bigint, $2::bigint, $3, $4::numeric, $5::numeric, $6::numeric, $7::numeric, "
                                       "$8::numeric, $9::numeric, $10::numeric, $11::numeric, $12::numeric WHERE $13::integer = 0 "
                                       "RETURNING pk"),
                    p);
                c.pk = r.linhas.at(0).at(0)->toInt();
            } else if (pgdireto::Executa(
                           db, QStringLiteral("UPDATE produtos_kit SET codigo_produto = $1::bigint, codigo_produto_kit = $2::bigint, "
                                              "nome_produto_kit = $3, qtd = $4::numeric, custo = $5::numeric, ml = $6::numeric, "
                                              "preco_vista = $7::numeric, juros = $8::numeric, preco_prazo = $9::numeric, "
                                              "preco_vista_total = $10::numeric, preco_prazo_total = $11::numeric, "
                                              "custo_total = $12::numeric WHERE pk = $13::integer RETURNING pk"),
                           p)
                           .vazio()) {
                excluido = true;  // nothing written, the kit left as it is
                return;
            }
            // Runs in the same transaction and after the row is written, so the sums include it,
            // and the row and the kit's prices stand or fall together.
            RecalculaKit(db, sessao, c.kit);
        }, feito);
    } catch (...) {
        if (novo) c.pk = 0;  // nothing written: the next try inserts it
        throw;
    }
    if (excluido) return kComponenteExcluido;
    return {};
}

void ExcluirComponente(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, int pk)
{
    (void)sessao;  // a deletion leaves the kit's prices as they are
    // A key that is already gone raises no error: the DELETE just touches no row.
    pgdireto::Executa(db, QStringLiteral("DELETE FROM produtos_kit WHERE pk = $1::integer"), {QString::number(pk)});
}

void RecalculaKit(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, qint64 kit)
{
    // The kit row is locked first, so two stations recomputing one kit take turns.
    pgdireto::Executa(db, QStringLiteral("SELECT 1 FROM produtos WHERE codigo = $1::bigint FOR UPDATE"),
                      {QString::number(kit)});
    // Sums unit value times quantity and not the rounded totals stored in the rows. Two units
    // costing 10 and one costing 5 give a cost of 25; a kit without rows gets zeros. Reading after
    // the lock lets the sums include what the station waited for has committed, under PostgreSQL's
    // default isolation.
    const pgdireto::Resultado r = pgdireto::Executa(
        db, QStringLiteral("SELECT COALESCE(sum(custo * qtd), 0), COALESCE(sum(preco_vista * qtd), 0), "
                           "COALESCE(sum(preco_prazo * qtd), 0) FROM produtos_kit WHERE codigo_produto = $1::bigint"),
        {QString::number(kit)});
    const Decimal custo = dec(r.linhas[0][0]);
    const Decimal vista = dec(r.linhas[0][1]);
    const Decimal prazo = dec(r.linhas[0][2]);
    // Interest and margin are worked out from the three sums, not added up from the components'
    // own. Both calls take their arguments in a fixed order: term price before cash price, cash
    // price before cost.
    pgdireto::Executa(db,
                      QStringLiteral("UPDATE produtos SET custo = $2::numeric, preco_vista = $3::numeric, preco_prazo = "
                                     "$4::numeric, juros = $5::numeric, ml = $6::numeric WHERE codigo = $1::bigint"),
                      {QString::number(kit), txt(custo), txt(vista), txt(prazo), txt(precos::Juros(prazo, vista)),
                       txt(precos::Margem(vista, custo))});
    // Called after the UPDATE, so the kit it finds in the table already carries the new prices.
    UFuncoesProdutos::CopiaAuditoria(db, sessao, kit, QStringLiteral("U"), QStringLiteral("ATUALIZAÇÃO PREÇO KIT"));
}

bool PrecisaAtualizarKits(QSqlDatabase db, qint64 produto, Decimal vista, Decimal prazo, Decimal custo)
{
    const pgdireto::Resultado r = pgdireto::Executa(
        db, QStringLiteral("SELECT p.preco_vista, p.preco_prazo, p.custo FROM produtos p WHERE p.codigo = $1::bigint AND "
                           "EXISTS (SELECT 1 FROM produtos_kit k WHERE k.codigo_produto_kit = p.codigo)"),
        {QString::number(produto)});
    // Empty when the product does not exist or belongs to no kit; either way there is nothing to
    // ask the user.
    if (r.vazio()) return false;
    // Both sides are rounded to four places before comparing, so 10.00001 against 10 is no change
    // while 10.0001 against 10 is one.
    const auto quatro = [](Decimal d) { return d.roundTo(4); };
    return quatro(dec(r.linhas[0][0])) != quatro(vista) || quatro(dec(r.linhas[0][1])) != quatro(prazo) ||
           quatro(dec(r.linhas[0][2])) != quatro(custo);
}

void AtualizaPrecoKits(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, qint64 produto)
{
    funcoes::EmTransacao(db, [&] {
        // FOR UPDATE OF k locks the component rows alone; the joined product row is only read. The
        // prices come from the product as it is stored, so its own change must be saved before
        // this call.
        const pgdireto::Resultado linhas = pgdireto::Executa(
            db, QStringLiteral("SELECT k.pk, k.codigo_produto, k.qtd, p.ml, p.custo, p.preco_vista, p.juros, p.preco_prazo "
                               "FROM produtos_kit k JOIN produtos p ON p.codigo = k.codigo_produto_kit "
                               "WHERE k.codigo_produto_kit = $1::bigint ORDER BY k.pk FOR UPDATE OF k"),
            {QString::number(produto)});
        std::vector<qint64> lista;
        for (const auto& l : linhas.linhas) {
            const Decimal qtd = dec(l[2]);
            const Decimal custo = dec(l[4]);
            const Decimal vista = dec(l[5]);
            const Decimal prazo = dec(l[7]);
            // Each total is rounded once, from the product's price times the quantity, and not
            // from the price already rounded for its own column.
            pgdireto::Executa(
                db, QStringLiteral("UPDATE produtos_kit SET ml = $2::numeric, custo = $3::numeric, preco_vista = $4::numeric, "
                                   "juros = $5::numeric, preco_prazo = $6::numeric, preco_vista_total = $7::numeric, "
                                   "preco_prazo_total = $8::numeric, custo_total = $9::numeric WHERE pk = $1::integer"),
                {*l[0], txt(precos::R2(dec(l[3]))), txt(precos::R2(custo)), txt(precos::R2(vista)),
                 txt(precos::R2(dec(l[6]))), txt(precos::R2(prazo)), txt(precos::R2(vista * qtd)),
                 txt(precos::R2(prazo * qtd)), txt(precos::R2(custo * qtd))});
            lista.push_back(l[1]->toLongLong());
        }
        // A kit that holds the product twice is recomputed once: 7, 3, 7 becomes 3, 7. The
        // ascending order also makes two simultaneous runs lock shared kits in the same sequence,
        // so neither waits for the other in a circle.
        std::sort(lista.begin(), lista.end());
        lista.erase(std::unique(lista.begin(), lista.end()), lista.end());
        for (qint64 k : lista) RecalculaKit(db, sessao, k);
    });
}

RelatorioKit DadosRelatorioKit(QSqlDatabase db, qint64 kit)
{
    RelatorioKit r;
    r.produto.sql = QStringLiteral("SELECT codigo, nome, un FROM produtos WHERE codigo = :Cod");
    r.produto.valores = {{QStringLiteral(":Cod"), kit}};
    r.componentes.sql = QStringLiteral("SELECT codigo_produto, codigo_produto_kit, nome_produto_kit, qtd, preco_vista_total, "
                                       "preco_prazo_total, custo_total FROM produtos_kit WHERE codigo_produto = :Cod");
    r.componentes.valores = r.produto.valores;
    // Only the components need a tie-break, since the product query selects a single code.
    r.componentes.desempate = QStringLiteral("pk");
    // The ordering makes the choice repeatable if the table has several rows. An empty table or a
    // NULL name leaves the company blank.
    const pgdireto::Resultado e =
        pgdireto::Executa(db, QStringLiteral("SELECT emitente_nomefantasia FROM parametros_nota ORDER BY 1 LIMIT 1"));
    if (!e.vazio()) r.empresa = e.linhas[0][0].value_or(QString());
    return r;
}

std::shared_ptr<report::VisaoDados> LinhasRelatorioKit(QSqlDatabase db, const pesquisa::Consulta& c)
{
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    // The ordering is appended here, so a query that sets desempate must not bring an ORDER BY of
    // its own.
    funcoes::Executa(q, c.sql + (c.desempate.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + c.desempate), c.valores);
    return report::VisaoDados::daConsulta(q);
}

}  // namespace kits
