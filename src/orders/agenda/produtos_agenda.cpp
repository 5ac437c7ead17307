/*
 * Works on the product and service lines of one appointment straight in tab_produtos_agenda and
 * tab_servicos_agenda, and starts a sale from the appointment. The object caches no lines: edits
 * are written at once and the listings query again. A line is inserted with quantity 1, filled
 * from the registry by its code, and repriced when its quantity changes. When a code update
 * touches no row, a second query tells a deleted line from an unknown code. The function at the
 * end passes its checks, clears the station's temporary sale tables and then opens the sale
 * screen.
 */
#include "orders/agenda/produtos_agenda.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "orders/comum/origem_venda.h"
#include "orders/tables/valores_sql.h"
#include "sales/posting/tabelas_venda.h"
#include "shell/funcoes_sql.h"

namespace orders::agenda {

namespace {

using namespace orders::sqlv;

// The text tells the user that the lines were read again, but nothing in this unit reloads them:
// the caller has to list them anew after getting false.
const QString kLinhaExcluida = QStringLiteral("A linha do agendamento não existe mais: foi excluída em outra estação. Os "
                                              "produtos e serviços foram lidos de novo, confira.");

}  // namespace

ProdutosAgenda::ProdutosAgenda(QSqlDatabase db, int codigoAgenda, int estacao) : db_(db), codigo_(codigoAgenda)
{
    // Read once per object, so a change of the station's parameter reaches objects built
    // afterwards.
    modo_ = UFuncoesCaixa::ModoArredondamentoEstacao(
        UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_gerais_movimento"), db, estacao));
}

std::vector<ProdutoAgenda> ProdutosAgenda::Produtos() const
{
    std::vector<ProdutoAgenda> out;
    // The columns, the braces of push_back and the fields of ProdutoAgenda share one order; a new
    // column has to go into all three at the same place.
    for (const auto& l : pgdireto::Executa(db_,
                                           QStringLiteral("SELECT pk, COALESCE(codigo_produto, 0), nome_produto, un, tipo, "
                                                          "ncm, COALESCE(valor_un, 0), COALESCE(qtd, 0), "
                                                          "COALESCE(valor_total, 0), COALESCE(custo_un, 0), "
                                                          "COALESCE(codigo_cfop, 0), cfop FROM tab_produtos_agenda WHERE "
                                                          "codigo_agenda = $1::integer ORDER BY pk"),
                                           {N(codigo_)})
                             .linhas)
        out.push_back({I(l[0]), I64(l[1]), T(l[2]), T(l[3]), T(l[4]), T(l[5]), Dec(l[6]), I(l[7]), C(l[8]), C(l[9]),
                       I(l[10]), T(l[11])});
    return out;
}

std::vector<ServicoAgenda> ProdutosAgenda::Servicos() const
{
    std::vector<ServicoAgenda> out;
    // The quantity is cast to integer because ServicoAgenda holds a whole number, while
    // QuantidadeServico writes the column as numeric.
    for (const auto& l : pgdireto::Executa(db_,
                                           QStringLiteral("SELECT pk, COALESCE(codigo_servico, 0), servico, COALESCE(valor, "
                                                          "0), COALESCE(custo, 0), COALESCE(valor_total, 0), "
                                                          "COALESCE(qtd, 0)::integer FROM tab_servicos_agenda WHERE "
                                                          "codigo_agenda = $1::integer ORDER BY pk"),
                                           {N(codigo_)})
                             .linhas)
        out.push_back({I(l[0]), I(l[1]), T(l[2]), C(l[3]), C(l[4]), C(l[5]), I(l[6])});
    return out;
}

int ProdutosAgenda::NovoProduto()
{
    // RETURNING yields the new row's pk, so the result has a first row to read. The line has no
    // code or price until Produto fills it.
    return I(pgdireto::Executa(db_,
                               QStringLiteral("INSERT INTO tab_produtos_agenda (codigo_agenda, qtd) VALUES ($1::integer, "
                                              "1) RETURNING pk"),
                               {N(codigo_)})
                 .linhas[0][0]);
}

int ProdutosAgenda::NovoServico()
{
    return I(pgdireto::Executa(db_,
                               QStringLiteral("INSERT INTO tab_servicos_agenda (codigo_agenda, qtd) VALUES ($1::integer, "
                                              "1) RETURNING pk"),
                               {N(codigo_)})
                 .linhas[0][0]);
}

// Any mode other than 'T' rounds by the ABNT rule. For 2.346 x 3 = 7.038, 'T' gives 7.03 and
// rounding gives 7.04.
Currency ProdutosAgenda::total(Decimal valorUn, int qtd) const
{
    const Decimal v = valorUn * qtd;
    if (modo_ == QLatin1String("T")) return v.truncateTo(2).toCurrency(Decimal::Rounding::Truncate);
    return v.roundABNT(2).toCurrency(Decimal::Rounding::ABNT);
}

bool ProdutosAgenda::Produto(int pk, const QString& codigo)
{
    bool ok = false;
    const qint64 c = codigo.trimmed().toLongLong(&ok);
    // One statement copies product and fiscal data, so a line is not left half filled. Type 'P'
    // takes preco_vista, other types preco_prazo, to 5 decimals; with the quantity back at 1, the
    // total equals the unit price. The LEFT JOIN keeps products without a fiscal profile, and the
    // CFOP is reduced to its digits, "5.102" becoming 5102. The codigo_agenda condition keeps a pk
    // of another appointment from matching. Text that is not a number skips the query.
    const auto r = ok ? pgdireto::Executa(
                            db_,
                            QStringLiteral(
                                "UPDATE tab_produtos_agenda t SET qtd = 1, codigo_produto = p.codigo, nome_produto = "
                                "p.nome, un = p.un, tipo = p.tipo, valor_un = x.v, valor_total = x.v, custo_un = "
                                "COALESCE(p.custo, 0), ncm = p.ncm, codigo_cfop = f.codigo, cfop = NULLIF(regexp_replace("
                                "COALESCE(f.cfop::text, ''), '[^0-9]', '', 'g'), '')::numeric, cst_icms = f.cst_icms, "
                                "cst_ipi = f.cst_ipi, cst_pis = f.cst_pis, cst_cofins = f.cst_cofins, aliquota = "
                                "p.aliquota FROM produtos p LEFT JOIN configuracao_cfop f ON f.codigo = "
                                "p.codigo_perfil_fiscal_sat CROSS JOIN LATERAL (SELECT ROUND(CASE WHEN p.tipo = 'P' THEN "
                                "COALESCE(p.preco_vista, 0) ELSE COALESCE(p.preco_prazo, 0) END, 5) AS v) x WHERE t.pk = "
                                "$1::integer AND t.codigo_agenda = $3::integer AND p.codigo = $2::bigint"),
                            {N(pk), N(c), N(codigo_)})
                      : pgdireto::Resultado{};
    if (r.afetadas > 0) return true;
    // No row updated means either a vanished line or an unknown product. The line is checked
    // first, so that "Produto não encontrado" is not said of a deleted one.
    if (!linhaExiste(QStringLiteral("tab_produtos_agenda"), pk)) return false;
    pgdireto::Executa(db_, QStringLiteral("UPDATE tab_produtos_agenda SET codigo_produto = NULL WHERE pk = $1::integer"), {N(pk)});
    interlocutor().aviso(QStringLiteral("Produto não encontrado"));
    return false;
}

bool ProdutosAgenda::Servico(int pk, const QString& codigo)
{
    bool ok = false;
    const int c = codigo.trimmed().toInt(&ok);
    // Same scheme as Produto, with the service's single price copied as it is. The code is a
    // 32-bit number here, so a longer one fails the conversion and ends as not found.
    const auto r = ok ? pgdireto::Executa(db_,
                                          QStringLiteral("UPDATE tab_servicos_agenda t SET qtd = 1, codigo_servico = "
                                                         "s.codigo, servico = s.nome, valor = s.valor, custo = s.custo, "
                                                         "valor_total = s.valor, aliquota = s.aliquota FROM servicos s "
                                                         "WHERE t.pk = $1::integer AND t.codigo_agenda = $3::integer AND "
                                                         "s.codigo = $2::integer"),
                                          {N(pk), N(c), N(codigo_)})
                      : pgdireto::Resultado{};
    if (r.afetadas > 0) return true;
    if (!linhaExiste(QStringLiteral("tab_servicos_agenda"), pk)) return false;
    pgdireto::Executa(db_, QStringLiteral("UPDATE tab_servicos_agenda SET codigo_servico = NULL WHERE pk = $1::integer"), {N(pk)});
    interlocutor().aviso(QStringLiteral("Serviço não encontrado"));
    return false;
}

bool ProdutosAgenda::linhaExiste(const QString& tabela, int pk) const
{
    // A table name cannot be a bound parameter, so it is put into the text; the callers pass fixed
    // names.
    if (!pgdireto::Executa(db_, QStringLiteral("SELECT 1 FROM %1 WHERE pk = $1::integer").arg(tabela), {N(pk)}).vazio())
        return true;
    interlocutor().alerta(kLinhaExcluida);
    return false;
}

// Returns nullopt after telling the user of a refusal. "2,0" gives 2, "1,5" is refused, "-3" and
// an empty text give 1, and 5000000 is cut to 1000000.
std::optional<int> ProdutosAgenda::quantidade(const QString& texto) const
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 1;
    bool ok = false;
    const Decimal d = Decimal::fromString(QString(t).replace(u',', u'.'), &ok);
    if (!ok || d != d.truncateTo(0)) {
        interlocutor().alerta(QStringLiteral("Informe a quantidade em unidades inteiras (por exemplo 1, 2 ou 3)."));
        return std::nullopt;
    }
    const qint64 q = d.toString(0).toLongLong();
    // The limit is applied while the value is still 64 bits wide, so the cast to int cannot
    // overflow.
    return q <= 0 ? 1 : static_cast<int>(std::min<qint64>(q, 1000000));
}

bool ProdutosAgenda::QuantidadeProduto(int pk, const QString& texto)
{
    const auto q = quantidade(texto);
    if (!q) return false;
    // The unit price comes from the line, not the registry, so a later price change there does not
    // alter an appointment already priced. A line at 2.50 with quantity 3 gets a total of 7.50.
    const auto r = pgdireto::Executa(db_, QStringLiteral("SELECT COALESCE(valor_un, 0) FROM tab_produtos_agenda WHERE pk = $1::integer"),
                                     {N(pk)});
    if (r.vazio()) {
        interlocutor().alerta(kLinhaExcluida);
        return false;
    }
    pgdireto::Executa(db_,
                      QStringLiteral("UPDATE tab_produtos_agenda SET qtd = $2::integer, valor_total = $3::numeric WHERE pk = "
                                     "$1::integer"),
                      {N(pk), N(*q), M(total(Dec(r.linhas[0][0]), *q))});
    return true;
}

bool ProdutosAgenda::QuantidadeServico(int pk, const QString& texto)
{
    const auto q = quantidade(texto);
    if (!q) return false;
    // In the services table the unit price is the column valor; it gets the same rounding as the
    // products.
    const auto r = pgdireto::Executa(db_, QStringLiteral("SELECT COALESCE(valor, 0) FROM tab_servicos_agenda WHERE pk = $1::integer"),
                                     {N(pk)});
    if (r.vazio()) {
        interlocutor().alerta(kLinhaExcluida);
        return false;
    }
    pgdireto::Executa(db_,
                      QStringLiteral("UPDATE tab_servicos_agenda SET qtd = $2::numeric, valor_total = $3::numeric WHERE pk = "
                                     "$1::integer"),
                      {N(pk), N(*q), M(total(Dec(r.linhas[0][0]), *q))});
    return true;
}

void ProdutosAgenda::ExcluirProduto(int pk)
{
    // Nothing is asked here, and a pk already deleted elsewhere is no error: the statement just
    // removes no row.
    pgdireto::Executa(db_, QStringLiteral("DELETE FROM tab_produtos_agenda WHERE pk = $1::integer"), {N(pk)});
}

void ProdutosAgenda::ExcluirServico(int pk)
{
    pgdireto::Executa(db_, QStringLiteral("DELETE FROM tab_servicos_agenda WHERE pk = $1::integer"), {N(pk)});
}

bool IniciarVendaAgenda(QSqlDatabase db, int codigoAgenda, int estacao, const AmbienteVendaAgenda& ambiente,
                        platform::Interlocutor& quem)
{
    // Without a callback the register is checked by StatusCaixaOk, which gets `quem`.
    const bool caixa = ambiente.caixaAberto ? ambiente.caixaAberto() : UFuncoesCaixa::StatusCaixaOk(false, false, db, quem);
    if (!caixa) return false;
    // One sale per appointment: the lowest sale number found is the one named in the refusal.
    const auto venda = pgdireto::Executa(db,
                                         QStringLiteral("SELECT numero FROM vendas1 WHERE codigo_agenda = $1::integer ORDER "
                                                        "BY numero LIMIT 1"),
                                         {N(codigoAgenda)});
    if (!venda.vazio()) {
        quem.alerta(QStringLiteral("Já existe uma venda vinculada a esse agendamento. \rVenda nº ") + T(venda.linhas[0][0]));
        return false;
    }
    // This has to come before the temporary tables are cleared, or an open sale screen would lose
    // its lines. A missing callback counts as a closed screen.
    if (ambiente.telaVendaAberta && ambiente.telaVendaAberta()) {
        quem.alerta(QStringLiteral("A tela de vendas está aberta nesta estação: conclua ou feche a venda em andamento "
                                       "antes de iniciar a venda do agendamento."));
        return false;
    }
    if (!quem.pergunta(QStringLiteral("Deseja iniciar uma  nova venda a partir desse agendamento?"))) return false;
    const UFuncoesVendas::TabelasVenda t(estacao);
    // The station may not have its temporary tables yet; then there is nothing to count or clear.
    if (funcoes::TabelaExiste(t.vendas2, db)) {
        const auto aberta = pgdireto::Executa(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM %1) + (SELECT COUNT(*) FROM %2)")
                                                      .arg(t.vendas2, t.vendas6));
        // Rows in either table count as a sale in progress and need the user's consent. With a sum
        // of 0 the tables are cleared without a second question.
        if (I(aberta.linhas[0][0]) > 0 &&
            !quem.pergunta(QStringLiteral("Existe uma venda em andamento nesta estação, que será descartada para "
                                          "iniciar a do agendamento. Deseja continuar?"),
                           QString(), false))
            return false;
        UFuncoesVendas::LimparTabelasTMP(t, db);
    }
    OrigemVenda o;
    // The appointment's code is what travels to the sale; its lines are not copied here.
    o.codigoAgenda = codigoAgenda;
    o.legenda = QStringLiteral("Agenda - Venda");
    return AbrirVendaDaOrigem(o);
}

}  // namespace orders::agenda
