/*
 * Reads the open orders from os1 and keeps a board of cards in step with the table. ListaInteiros
 * packs the known order numbers into one array parameter, so OrdensAbertas and QuadroOs::Atualizar
 * each need a single query. Atualizar then updates the board's sets and places the new cards
 * through PosicaoCartao, using a counter that only grows. ExportarParaVenda stands apart and hands
 * one order to the sale.
 */
#include "orders/service/quadro_os.h"

#include "cash/funcoes_caixa.h"
#include "orders/comum/origem_venda.h"
#include "sales/posting/sql_venda.h"

#include <cmath>

namespace orders::servico {

namespace sqlv = UFuncoesVendas::sql;

namespace {

// Writes the set as a PostgreSQL array literal in ascending order: 3 and 7 give {3,7}. An empty
// set gives {}, and <> ALL over an empty array holds for every row, so nothing is left out.
QString ListaInteiros(const std::set<int>& numeros)
{
    QStringList k;
    for (int n : numeros) k << QString::number(n);
    return QLatin1Char('{') + k.join(QLatin1Char(',')) + QLatin1Char('}');
}

}  // namespace

std::vector<CartaoOs> OrdensAbertas(QSqlDatabase db, const std::set<int>& conhecidas)
{
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT o.numero, COALESCE(o.codigo_situacao, 0), COALESCE(o.nome_cliente, ''), "
                                          "COALESCE(o.placa_veiculo, '') FROM os1 o WHERE ") +
                               CondicaoOrdemAberta(QStringLiteral("o")) +
                               QStringLiteral(" AND o.numero <> ALL ($1::integer[]) ORDER BY o.numero"),
                           {ListaInteiros(conhecidas)});
    std::vector<CartaoOs> v;
    v.reserve(r.linhas.size());
    for (const auto& l : r.linhas) v.push_back({sqlv::Int(l[0]), sqlv::Int(l[1]), sqlv::Txt(l[2]), sqlv::Txt(l[3])});
    return v;
}

Posicao PosicaoCartao(int r, int porLinha)
{
    if (porLinha < 1) porLinha = 1;
    // With 4 cards a row, card 5 falls in row (5 - 1) / 4 + 1 = 2 and column (5 - 1) % 4 + 1 = 1,
    // hence left 7 and top 73.
    const int linha = (r - 1) / porLinha + 1;
    const int coluna = (r - 1) % porLinha + 1;
    return {7 + 82 * (coluna - 1), 5 + 68 * (linha - 1)};
}

int CartoesPorLinha(int largura)
{
    // A width of 1024 gives 1000 / 82 = 12.2, so 12 cards; 147 gives exactly 1.5, which rounds up
    // to 2.
    const int n = static_cast<int>(std::lround((largura - 24) / 82.0));
    return n < 1 ? 1 : n;
}

ImagemSituacao ImagemDaSituacao(int situacao)
{
    switch (situacao) {
    case 2: return {QStringLiteral("Encaminhada"), QStringLiteral("encaminhada"), QStringLiteral("Encaminhada")};
    case 3: return {QStringLiteral("Em Andamento"), QStringLiteral("andamento"), QStringLiteral("Em Andamento")};
    case 4: return {QStringLiteral("Aguardando Retirada"), QStringLiteral("retirada"), QStringLiteral("À Retirar")};
    case 5:
        return {QStringLiteral("Aguardando Entrega à Domicilio"), QStringLiteral("entrega"), QStringLiteral("À Entregar")};
    case 9:
        return {QStringLiteral("Recarga de Cartucho"), QStringLiteral("cartucho"), QStringLiteral("Recarga de Cartucho")};
    default: return {QStringLiteral("Aguardando Aprovação"), QStringLiteral("aprovacao"), QStringLiteral("Aguardando")};
    }
}

bool SituacaoNoQuadro(int situacao) { return (situacao >= 1 && situacao <= 5) || situacao == 9; }

std::vector<QuadroOs::Novo> QuadroOs::Atualizar(QSqlDatabase db)
{
    // the open orders without a card on the board now, also one whose card left and that is open again
    // (its sale reversed, its status set back), and the cards of orders no longer open
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT o.numero, COALESCE(o.codigo_situacao, 0), COALESCE(o.nome_cliente, ''), "
                                          "COALESCE(o.placa_veiculo, ''), true FROM os1 o WHERE ") +
                               CondicaoOrdemAberta(QStringLiteral("o")) +
                               QStringLiteral(" AND o.numero <> ALL ($1::integer[]) UNION ALL SELECT k, 0, '', '', false "
                                              "FROM unnest($1::integer[]) k LEFT JOIN os1 o ON o.numero = k WHERE o.numero "
                                              "IS NULL OR NOT (") +
                               CondicaoOrdemAberta(QStringLiteral("o")) + QStringLiteral(") ORDER BY 1"),
                           {ListaInteiros(mostrados_)});
    std::vector<Novo> v;
    saidos_.clear();
    for (const auto& l : r.linhas) {
        const int numero = sqlv::Int(l[0]);
        // The fifth column tells the two halves of the union apart: true for an order to place,
        // false for a card to take off.
        if (!sqlv::Txt(l[4]).startsWith(QLatin1Char('t'))) {
            // Only mostrados_ forgets the number; numeros_ keeps it, so Tem stays true while the
            // next query can offer the order again.
            mostrados_.erase(numero);
            saidos_.push_back(numero);
            continue;
        }
        numeros_.insert(numero);
        mostrados_.insert(numero);
        // colocados_ also counts cards that have left, so a new card never lands in an old gap:
        // after 5 placed and 1 gone, the next is card 6.
        v.push_back({{numero, sqlv::Int(l[1]), sqlv::Txt(l[2]), sqlv::Txt(l[3])}, PosicaoCartao(++colocados_, porLinha_)});
    }
    return v;
}

bool QuadroOs::MudarSituacao(int numero, int situacao)
{
    if (SituacaoNoQuadro(situacao)) return true;
    // Nothing is written to the database here. An order that still counts as open comes back as a
    // new card at the next Atualizar.
    mostrados_.erase(numero);
    return false;
}

bool TrabalhaComVisitas(QSqlDatabase db)
{
    return !sqlv::Q(db, QStringLiteral("SELECT 1 FROM parametros_os WHERE trabalhar_visitas_clientes = 'S' LIMIT 1")).vazio();
}

bool ExportarParaVenda(QSqlDatabase db, int numero, platform::Interlocutor& quem)
{
    if (numero <= 0) {
        quem.alerta(QStringLiteral("Nº da ordem de serviço não foi informado, verifique!"));
        return false;
    }
    if (!UFuncoesCaixa::StatusCaixaOk(false, true, db, quem)) return false;
    OrigemVenda o;
    o.numeroOrdemServico = numero;
    o.legenda = QStringLiteral("Acompanhamento ordens de serviços - Exportar para a venda");
    return AbrirVendaDaOrigem(o);
}

}  // namespace orders::servico
