/*
 * Moves a budget's product quantities out of stock and back, recording on each row whether it was
 * taken. RetirarEstoque marks the given lines, writes the component rows of kits and hands one
 * list of movements to BaixaEstoqueLista. DevolverEstoque reads those marks to build the opposite
 * movements, then deletes the component rows and resets the marks. LinhasSemEstoque selects the
 * product lines not marked as taken, in the form RetirarEstoque accepts. The marks in orcamentos2
 * and orcamentos2_kit are the state all three share.
 */
#include "orders/budgets/estoque_orcamento.h"

#include "sales/posting/sql_venda.h"

namespace orders::orcamentos {

namespace {

namespace sqlv = UFuncoesVendas::sql;

// Builds a PostgreSQL array literal, so 12 and 15 become {12,15}. Nothing is quoted or escaped, so
// it suits only elements such as the plain numbers passed here.
QString arrayTexto(const QStringList& l) { return QLatin1Char('{') + l.join(QLatin1Char(',')) + QLatin1Char('}'); }

bool ehKit(const QString& tipo) { return tipo.trimmed().toUpper() == QLatin1String("K"); }

}  // namespace

void RetirarEstoque(QSqlDatabase db, UFuncoesProdutos::ServicoEstoque& servico, const ConfigOrcamento& cfg, int numero,
                    const QDate& data, const std::vector<LinhaEstoque>& linhas)
{
    if (linhas.empty()) return;
    QStringList pks;
    for (const LinhaEstoque& l : linhas) pks << QString::number(l.pk);
    // Both settings must be on for a line to count as taken; with retirarEstoque alone the
    // movements are still handed over, but the rows are marked false.
    const bool toma = cfg.retirarEstoque && cfg.baixarEstoque;
    // Written before the early return, so even lines that take nothing get an explicit false.
    // DevolverEstoque treats NULL differently: it falls back on the settings.
    sqlv::Q(db, QStringLiteral("UPDATE orcamentos2 SET baixou_estoque = $2::boolean WHERE pk = ANY ($1::integer[])"),
            {arrayTexto(pks), toma ? QStringLiteral("t") : QStringLiteral("f")});
    if (!cfg.retirarEstoque) return;

    const QString n = QString::number(numero);
    std::vector<UFuncoesProdutos::ItemBaixa> lista;
    QStringList kitCod, kitQtd, kitOrdem;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const LinhaEstoque& l = linhas[i];
        UFuncoesProdutos::ItemBaixa b;
        b.codigo = QString::number(l.codigo);
        b.quantidade = l.qtd;
        b.tipo = QStringLiteral("O");
        b.motivo = QStringLiteral("LANÇAMENTO DE ORÇAMENTO -  Nº ") + n;
        lista.push_back(std::move(b));
        if (ehKit(l.tipo)) {
            kitCod << QString::number(l.codigo);
            // The line's quantity as money (four places), as the component rows have always taken it.
            kitQtd << Currency::fromString(l.qtd.toShortString()).toString(4);
            // The line's position travels with its code, so the same kit on two lines stays two
            // entries and the components come out in line order.
            kitOrdem << QString::number(i);
        }
    }
    if (!kitCod.isEmpty()) {
        const bool componentes = toma && cfg.controlarKits;
        // One statement both stores the components and returns them, so rows and movements share
        // the same quantities. Each is rounded to two places before costing: 0.333 per kit times
        // 2.5 kits is 0.8325, stored as 0.83. The column orcamentos2_pk receives the budget
        // number, which is also what DevolverEstoque searches by.
        const auto r = sqlv::Q(
            db,
            QStringLiteral("WITH c AS (SELECT r.ord, pk.pk AS chave, r.cod AS kit, pk.codigo_produto_kit AS comp, "
                           "(pk.qtd * r.qtd)::numeric(14,2) AS qtd, pk.custo FROM produtos_kit pk JOIN "
                           "unnest($2::bigint[], $3::numeric[], $4::integer[]) AS r(cod, qtd, ord) ON pk.codigo_produto "
                           "= r.cod), i AS (INSERT INTO orcamentos2_kit (orcamentos2_pk, codigo_produto, qtd, custo, "
                           "custo_total, baixou_estoque) SELECT $1::integer, comp, qtd, custo, custo * qtd, $5::boolean "
                           "FROM c ORDER BY ord, chave) SELECT kit, comp, qtd FROM c ORDER BY ord, chave"),
            {n, arrayTexto(kitCod), arrayTexto(kitQtd), arrayTexto(kitOrdem),
             componentes ? QStringLiteral("t") : QStringLiteral("f")});
        // Component rows are stored either way; they join the movements only when marked as taken.
        // The kit's own line is already in the list.
        if (componentes)
            for (const auto& l : r.linhas) {
                UFuncoesProdutos::ItemBaixa b;
                b.codigo = sqlv::Txt(l[1]);
                b.codigoKit = sqlv::Txt(l[0]);
                b.quantidade = sqlv::Dec(l[2]);
                b.tipo = QStringLiteral("O");
                b.motivo = QStringLiteral("LANÇAMENTO DE ORÇAMENTO - Nº ") + n +
                           QStringLiteral(", BAIXA PRODUTO KIT CÓDIGO: ") + sqlv::Txt(l[0]);
                lista.push_back(std::move(b));
            }
    }
    UFuncoesProdutos::Configuracao c;
    c.baixarEstoque = cfg.baixarEstoque;
    UFuncoesProdutos::BaixaEstoqueLista(servico, c, numero, data, std::move(lista));
}

std::vector<LinhaEstoque> LinhasSemEstoque(QSqlDatabase db, int numero)
{
    // IS NOT TRUE picks up both false and NULL. FOR UPDATE holds the rows only until the
    // transaction ends, so selecting and withdrawing belong in the same one.
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT pk, codigo_produto, COALESCE(qtd, 0), COALESCE(tipo, 'P') FROM "
                                          "orcamentos2 WHERE numero = $1::integer AND codigo_produto IS NOT NULL AND "
                                          "baixou_estoque IS NOT TRUE ORDER BY pk FOR UPDATE"),
                           {QString::number(numero)});
    std::vector<LinhaEstoque> v;
    for (const auto& l : r.linhas) v.push_back({sqlv::Int(l[0]), sqlv::Txt(l[1]).toLongLong(), sqlv::Dec(l[2]), sqlv::Txt(l[3])});
    return v;
}

void DevolverEstoque(QSqlDatabase db, UFuncoesProdutos::ServicoEstoque& servico, const ConfigOrcamento& cfg, int numero,
                     const QDate& data)
{
    const QString n = QString::number(numero);
    // Rows of older releases, which do not say, follow the settings they were finalised under.
    const bool legado = cfg.retirarEstoque && cfg.baixarEstoque;
    const auto linhas = sqlv::Q(db,
                                QStringLiteral("SELECT codigo_produto, COALESCE(qtd, 0), baixou_estoque FROM orcamentos2 "
                                               "WHERE numero = $1::integer AND codigo_produto IS NOT NULL ORDER BY pk FOR "
                                               "UPDATE"),
                                {n});
    const auto kits = sqlv::Q(db,
                              QStringLiteral("SELECT codigo_produto, COALESCE(qtd, 0), baixou_estoque FROM orcamentos2_kit "
                                             "WHERE orcamentos2_pk = $1::integer ORDER BY pk FOR UPDATE"),
                              {n});
    std::vector<UFuncoesProdutos::ItemBaixa> lista;
    const auto devolve = [&](const std::vector<pgdireto::Valor>& l, bool padrao, const QString& motivo) {
        // A stored mark decides by itself; padrao counts only when it is NULL.
        const bool tomou = l[2] ? sqlv::Txt(l[2]) == QLatin1String("t") : padrao;
        if (!tomou || !l[0]) return;
        UFuncoesProdutos::ItemBaixa b;
        b.codigo = sqlv::Txt(l[0]);
        // The sign is reversed, so a line of 3 goes in as -3 through the same routine that
        // withdraws.
        b.quantidade = -sqlv::Dec(l[1]);
        b.tipo = QStringLiteral("O");
        b.motivo = motivo;
        lista.push_back(std::move(b));
    };
    const QString motivo = QStringLiteral("ESTORNO LANÇAMENTO DE ORÇAMENTO - Nº ") + n;
    for (const auto& l : linhas.linhas) devolve(l, legado, motivo);
    // For unmarked component rows the fallback also requires controlarKits, matching the condition
    // under which RetirarEstoque takes components.
    for (const auto& l : kits.linhas) devolve(l, legado && cfg.controlarKits, motivo + QStringLiteral(" *KIT PRODUTO*"));
    // Runs after the rows were read into the list. A later withdrawal inserts the components
    // afresh, so leftovers would be counted twice.
    sqlv::Q(db, QStringLiteral("DELETE FROM orcamentos2_kit WHERE orcamentos2_pk = $1::integer"), {n});
    // With NULL the lines again qualify for LinhasSemEstoque.
    sqlv::Q(db, QStringLiteral("UPDATE orcamentos2 SET baixou_estoque = NULL WHERE numero = $1::integer"), {n});
    UFuncoesProdutos::Configuracao c;
    c.baixarEstoque = true;  // what was taken comes back whatever the setting says now
    UFuncoesProdutos::BaixaEstoqueLista(servico, c, numero, data, std::move(lista));
}

}  // namespace orders::orcamentos
