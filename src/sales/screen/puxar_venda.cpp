/*
 * Turns other documents of the store (budgets, conditionals, service orders, agenda entries,
 * tables, rooms, optical orders) into rows and header fields of the open sale. The loaders read
 * the document's head, settle customer and seller, then map its lines to ItemAberto and
 * ServicoAberto and hand them to VendaAberta, which keeps the state they share. Budget and service
 * order rows carry their origin's number and line; the queries that list open documents test those
 * columns, so what is already in the sale is not offered again. Where the posting must notice a
 * later change, a version or the text of the rows read is registered with the sale too. Queries
 * and loaders meet by column position, so a SELECT and the indexes under it must change together.
 */
#include "sales/screen/puxar_venda.h"

#include "cash/contexto_caixa.h"
#include "sales/drafts/ordem_aberta.h"
#include "sales/posting/lancamento.h"
#include "products/pesquisa_venda.h"
#include "platform/pg/pgdireto.h"
#include "shell/principal/acesso/usuarios.h"

#include <algorithm>
#include <set>

namespace TelaVenda {

namespace {

using ValorPuxar = pgdireto::Valor;

// A NULL column becomes an empty text, and toInt() on that gives 0, so a missing code and a code 0
// read alike. Where NULL has a meaning of its own, the code tests the value itself instead, as
// with l[12] in PerfilDoModo or o[9] in PuxarOrdemServico.
QString TxtPuxar(const ValorPuxar& v) { return v ? *v : QString(); }
Decimal DecPuxar(const ValorPuxar& v) { return v ? Decimal::fromString(*v) : Decimal(); }
Currency MoedaPuxar(const ValorPuxar& v) { return v ? Currency::fromString(*v) : Currency(); }

// Runs on the connection the sale holds. Values travel as text in numbered parameters, so the SQL
// casts them where it needs a type ($1::integer). Table and column names cannot be parameters and
// are joined into the text by the callers.
pgdireto::Resultado QPuxar(VendaAberta& v, const QString& sql, const std::vector<ValorPuxar>& p = {})
{
    return pgdireto::ExecutaPreparado(v.Banco(), sql, p);
}

// A sale still on the walk-in customer the screen starts with counts as one without a customer: the
// document it takes up names the customer it was made for.
bool SemClienteProprio(const CabecalhoAberto& cab)
{
    // The name is compared trimmed and in capitals, so a customer with a code of its own but named
    // " Consumidor " still counts as none, while code 57 named MARIA is the sale's own customer
    // and is not replaced without a question.
    return cab.codigoCliente <= 0 || cab.nomeCliente.trimmed().toUpper() == QLatin1String("CONSUMIDOR");
}

// The fiscal profile of the product by the sale's mode, copied into the row.
void PerfilDoModo(VendaAberta& venda, ItemAberto& it)
{
    // The join picks the product's second profile when the mode (np) is 'S' and the usual one
    // otherwise. It is a LEFT JOIN, so a product without a profile still brings its NCM and type.
    // The row is laid out as ncm, tipo and ml at 0 to 2, the shared profile columns from 3 on, and
    // rateio_desconto at 12: a column added to or taken from kColunasPerfilFiscal moves that last
    // index.
    const auto r = QPuxar(venda,
                          QStringLiteral("SELECT p.ncm, p.tipo, p.ml, ") + QLatin1String(kColunasPerfilFiscal) +
                              QStringLiteral(", p.rateio_desconto FROM produtos p LEFT JOIN configuracao_cfop f ON "
                                             "f.codigo = CASE WHEN $2 = 'S' THEN p.codigo_perfil_fiscal_sat ELSE "
                                             "p.codigo_perfil_fiscal END WHERE p.codigo = $1::bigint"),
                          {QString::number(it.codigoProduto), venda.Cabecalho().np});
    // A product that is not found leaves the item as the caller filled it.
    if (r.vazio()) return;
    const auto& l = r.linhas[0];
    it.ncm = TxtPuxar(l[0]);
    // A type brought by the origin's line wins over the registry's, while the NCM is replaced in
    // any case. Callers that have a type must therefore set it, trimmed, before calling.
    if (it.tipo.isEmpty()) it.tipo = TxtPuxar(l[1]);
    CopiarPerfilFiscal(it, l, 3);
    // NULL counts as yes: an empty column or 't' shares the discount over the item, and 'f' alone
    // keeps it out.
    it.rateioDesconto = !l[12] || TxtPuxar(l[12]) != QLatin1String("f");
}

// The services step of a budget or service order: its lines, read as (pk, code, name, unit value,
// quantity, total), asked once and brought with the origin's number and line.
bool ServicosDaOrigem(VendaAberta& venda, const QString& sql, const QString& pergunta, int numero, bool orcamento)
{
    // The lines are read before the question, so an origin without services asks nothing. False
    // means either that there were none or that the user declined; the callers treat both as
    // nothing brought.
    const auto r = QPuxar(venda, sql, {QString::number(numero)});
    if (r.vazio() || !venda.interlocutor().pergunta(pergunta)) return false;
    for (const auto& l : r.linhas) {
        ServicoAberto s;
        const int pk = TxtPuxar(l[0]).toInt();
        (orcamento ? s.pkOrcamentos2 : s.pkOs2) = pk;
        (orcamento ? s.numeroOrcamentos1 : s.numeroOs1) = numero;
        s.codigoServico = TxtPuxar(l[1]).toInt();
        s.servico = TxtPuxar(l[2]);
        s.valor = MoedaPuxar(l[3]);
        s.qtd = DecPuxar(l[4]);
        s.valorTotal = MoedaPuxar(l[5]);
        venda.AcrescentarServico(s);
    }
    return true;
}

// The origin is used by no posted sale and is not already in this one: no item and no service row
// carries its number in `coluna`.
QString OrigemLivre(const VendaAberta& venda, const QString& coluna, const QString& numero)
{
    // The number may be a column of the enclosing query, such as o1.numero, which ties the four
    // tests to each row being listed. The first two look at posted sales, items then services, and
    // the last two at the rows of the sale on screen. A budget held by a sale whose lancado is not
    // 'S' still counts as free here. The same column name must exist in all four tables.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero WHERE "
                          "v1.lancado = 'S' AND v2.%1 = %2) AND NOT EXISTS (SELECT 1 FROM vendas6 v6 JOIN vendas1 v1 ON "
                          "v1.numero = v6.numero WHERE v1.lancado = 'S' AND v6.%1 = %2) AND NOT EXISTS (SELECT 1 FROM %3 w "
                          "WHERE w.%1 = %2) AND NOT EXISTS (SELECT 1 FROM %4 s WHERE s.%1 = %2)")
        .arg(coluna, numero, venda.Tabelas().vendas2, venda.Tabelas().vendas6);
}

// Whether the service order is in the sale: an item of its lines (an optical order's items carry
// its code in the same column, with no line) or a service row.
bool OrdemNaVenda(VendaAberta& venda, const QString& numero)
{
    // The item test asks for a line (pk_os2) because CarregaProdutosOSOtica fills numero_os1 with
    // another kind of order: an optical item with numero_os1 5 and no line does not make service
    // order 5 count as present. One row from either half settles the answer.
    return !QPuxar(venda,
                   QStringLiteral("SELECT 1 FROM %1 WHERE numero_os1 = $1::integer AND COALESCE(pk_os2, 0) > 0 UNION "
                                  "ALL SELECT 1 FROM %2 WHERE numero_os1 = $1::integer LIMIT 1")
                       .arg(venda.Tabelas().vendas2, venda.Tabelas().vendas6),
                   {numero})
                .vazio();
}

}  // namespace

// Lists the budgets this sale may take: posted, within their validity and not used. The last valid
// day is the issue day plus the days of validity, compared with the business date and not the
// database clock: issued on day 10 with 5 days, a budget is listed through day 15, and with no
// validity given on day 10 alone. Customer code 0 in the sale lists the budgets of all customers.
// PuxarOrcamento runs this again to confirm the choice, so a condition changed here changes both.
std::vector<OrcamentoAberto> OrcamentosAbertos(VendaAberta& venda)
{
    // Budgets already in this sale are left out, like a conditional line already pulled.
    const auto r = QPuxar(
        venda,
        QStringLiteral("SELECT o1.numero, o1.emissao, COALESCE(o1.codigo_cliente, 0), o1.nome_cliente, "
                       "COALESCE(o1.codigo_vendedor, 0), o1.nome_vendedor, COALESCE(o1.total_vista, 0), "
                       "COALESCE(o1.total_prazo, 0) FROM orcamentos1 o1 WHERE o1.lancado = 'S' AND o1.emissao + "
                       "COALESCE(o1.qtd_dias_validade_precos, 0) >= $2::date AND ($1::integer = 0 OR o1.codigo_cliente = "
                       "$1::integer) AND ") +
            OrigemLivre(venda, QStringLiteral("numero_orcamentos1"), QStringLiteral("o1.numero")) +
            QStringLiteral(" ORDER BY o1.numero"),
        {QString::number(venda.Cabecalho().codigoCliente), UFuncoesCaixa::RelogioNegocio::Hoje().toString(Qt::ISODate)});
    std::vector<OrcamentoAberto> o;
    // The struct takes the two codes before the two names, hence index 4 ahead of 3. Ten
    // characters are the whole of an ISO date, which parses the same whether or not a time follows
    // it.
    for (const auto& l : r.linhas)
        o.push_back({TxtPuxar(l[0]).toInt(), QDate::fromString(TxtPuxar(l[1]).left(10), Qt::ISODate),
                     TxtPuxar(l[2]).toInt(), TxtPuxar(l[4]).toInt(), TxtPuxar(l[3]), TxtPuxar(l[5]), MoedaPuxar(l[6]),
                     MoedaPuxar(l[7])});
    return o;
}

QString TituloOrcamentos(const VendaAberta& venda)
{
    const auto& c = venda.Cabecalho();
    return QStringLiteral("Orçamentos emitidos para o cliente: ") +
           (c.codigoCliente > 0 ? c.nomeCliente : QStringLiteral("TODOS"));
}

// Goes through the manager's permission, the check that the budget is still open, its version,
// then customer and seller, and last the lines. True means that at least one item or service
// entered the sale. False may still leave the budget's customer or seller in the header, since
// those are settled before the questions about products and services.
bool PuxarOrcamento(VendaAberta& venda, int numero)
{
    // The inner SELECT sits inside a COALESCE so that one row comes back even when the parameter
    // table is empty, and it then reads 'false'. A boolean cast to text is 'true' or 'false', so
    // the first letter decides.
    const auto senha = QPuxar(venda, QStringLiteral("SELECT COALESCE((SELECT senha_manutencao_orcamento::text FROM "
                                                    "parametros_orcamento LIMIT 1), 'false')"));
    if (!senha.vazio() && TxtPuxar(senha.linhas[0][0]).startsWith(QLatin1Char('t'))) {
        // Refused here, the pull ends before the budget or the sale is touched.
        if (!UFuncoesUsuarios::VerficaUsuarioGerente()) return false;
        // Taken once, so that the date and the time handed to the log belong to the same instant.
        const QDateTime agora = UFuncoesCaixa::RelogioNegocio::Agora();
        // Names both people: the operator, as id and login joined by a dash, and the manager who
        // allowed it. It runs before the check that the budget is open, so a permission used on a
        // pull that brings nothing is logged as well.
        UFuncoesUsuarios::LogGerente(QString::number(UFuncoesCaixa::Host().UsuarioId()) + QLatin1Char('-') +
                                         UFuncoesCaixa::Host().UsuarioLogin(),
                                     UFuncoesUsuarios::usuario_gerente(), agora.date(), agora,
                                     QStringLiteral("Importação de Orçamento na Venda"),
                                     QStringLiteral("Botão Puxar Orçamento"), venda.Banco());
    }
    OrcamentoAberto o;
    bool aberto = false;
    // Goes through the full list rather than a query of its own, so the budget passes exactly the
    // conditions it was shown under. The entry found also supplies the customer and the seller
    // used below.
    for (const OrcamentoAberto& x : OrcamentosAbertos(venda))
        if (x.numero == numero) {
            o = x;
            aberto = true;
        }
    if (!aberto) {
        // chosen from the list, and sold or pulled at another station (or already here) since
        venda.interlocutor().aviso(
            QStringLiteral("O orçamento nº %1 não está mais em aberto para esta venda: foi vendido, venceu ou já foi "
                           "puxado nela.")
                .arg(numero));
        return false;
    }
    // the version the posting compares, read before the lines: a change after it refuses the sale
    const auto versao = QPuxar(venda, QStringLiteral("SELECT xmin::text FROM orcamentos1 WHERE numero = $1::integer"),
                               {QString::number(numero)});
    const auto& cab = venda.Cabecalho();
    // A sale without a customer takes the budget's silently; a different one is replaced after a
    // yes, and a no keeps the sale's customer with the budget's goods.
    if (cab.codigoCliente == 0 ||
        (cab.codigoCliente != o.codigoCliente &&
         venda.interlocutor().pergunta(QStringLiteral("O cliente não é o mesmo do orçamento, deseja alterar?"))))
        venda.SelecionarCliente(o.codigoCliente);
    // The seller follows the same rule as the customer: taken when the sale has none, asked about
    // when they differ.
    if (cab.codigoVendedor == 0 ||
        (cab.codigoVendedor != o.codigoVendedor &&
         venda.interlocutor().pergunta(QStringLiteral("O vendedor não é o mesmo do orçamento, deseja alterar?"))))
        venda.SelecionarVendedor(o.codigoVendedor);
    bool trouxe = false;
    const QString n = QString::number(numero);
    venda.PuxarInteiro(
        [&] {
            // Set back at the start of the block, so that if the block runs more than once the
            // result speaks for the last run and not for rows of an earlier one.
            trouxe = false;
            // a line (or service) the budget's item dialog added at another station and has not filled yet
            // holds no product: pulled, it refused the whole sale
            const auto itens = QPuxar(venda, QStringLiteral("SELECT pk, codigo_produto, nome_produto, un, COALESCE(qtd, 0), "
                                                            "COALESCE(valor_un_vista, 0), COALESCE(valor_total_vista, 0), "
                                                            "COALESCE(valor_un_prazo, 0), COALESCE(valor_total_prazo, 0), "
                                                            "COALESCE(custo_un, 0), COALESCE(desconto, 0), COALESCE(ml, 0), tipo, "
                                                            "aliquota, COALESCE(comissao_tabela_preco, 0), nome_tabela_preco FROM "
                                                            "orcamentos2 WHERE numero = $1::integer AND codigo_produto IS NOT NULL ORDER BY numero, pk"),
                                      {n});
            if (!itens.vazio() &&
                venda.interlocutor().pergunta(QStringLiteral("Deseja realmente puxar os produtos do orçamento  nº:") + n +
                                              QLatin1Char('?'))) {
                // The notes and the discount are read inside the products' branch, so they come
                // with the products: a user who declines those and takes the services alone brings
                // no budget discount.
                const auto h = QPuxar(venda, QStringLiteral("SELECT nome_cliente, obs1, obs2, obs3, obs4, COALESCE(desconto, 0), "
                                                            "COALESCE(desconto_porc, 0) FROM orcamentos1 WHERE numero = $1::integer"),
                                      {n});
                if (!h.vazio()) {
                    const auto& l = h.linhas[0];
                    venda.DefinirObservacoes({TxtPuxar(l[1]), TxtPuxar(l[2]), TxtPuxar(l[3]), TxtPuxar(l[4])});
                    // A budget may be made out to a name without a customer code. The sale is then
                    // still on code 0 after the selection above, and the written name is carried
                    // over with that code.
                    if (venda.Cabecalho().codigoCliente == 0) venda.DefinirCliente(0, TxtPuxar(l[0]));
                    venda.DefinirDescontoCabecalho(MoedaPuxar(l[5]), DecPuxar(l[6]));
                }
                // Any type other than P uses the cash columns. A cash sale reads price and total
                // from 5 and 6, a credit sale from 7 and 8, and the pair must stay together or the
                // total would belong to another price.
                const bool vista = venda.Cabecalho().tipo != QLatin1String("P");
                for (const auto& l : itens.linhas) {
                    ItemAberto it;
                    it.codigoProduto = TxtPuxar(l[1]).toLongLong();
                    it.codigoString = TxtPuxar(l[1]);
                    // The flag, the line and the number mark the row as the budget's goods.
                    // OrigemLivre searches by the number, so a budget row in the sale keeps that
                    // budget off the list.
                    it.puxouOrcamento = true;
                    it.pkOrcamentos2 = TxtPuxar(l[0]).toInt();
                    it.numeroOrcamentos1 = numero;
                    it.nome = TxtPuxar(l[2]);
                    it.un = TxtPuxar(l[3]);
                    it.linha.qtd = DecPuxar(l[4]);
                    // Price and total are both taken as the budget stored them, not worked out
                    // from the registry's current price.
                    it.linha.valorUn = DecPuxar(l[vista ? 5 : 7]);
                    it.linha.valorTotal = MoedaPuxar(l[vista ? 6 : 8]);
                    it.custoUn = DecPuxar(l[9]);
                    it.linha.desconto = MoedaPuxar(l[10]);
                    it.ml = DecPuxar(l[11]);
                    // Trimmed because PerfilDoModo tests for an empty text: a type made of blanks
                    // then gives way to the product's own.
                    it.tipo = TxtPuxar(l[12]).trimmed();
                    it.aliquota = TxtPuxar(l[13]);
                    it.comissaoTabelaPreco = MoedaPuxar(l[14]);
                    it.nomeTabelaPreco = TxtPuxar(l[15]);
                    // The profile of the sale's mode, whatever the mode.
                    PerfilDoModo(venda, it);
                    // A negative result means the row was not added. If that happens to all the
                    // lines and no service comes, the pull reports that nothing was brought.
                    if (venda.AcrescentarItem(it, true) >= 0) trouxe = true;
                }
            }
            // The services have a question of their own, asked whatever the answer about the
            // products, so a budget can bring its services alone. A missing quantity counts as 1.
            if (ServicosDaOrigem(venda,
                                 QStringLiteral("SELECT pk, codigo_servico, nome_servico, COALESCE(valor_un, 0), COALESCE(qtd, 1), "
                                                "COALESCE(valor_total, 0) FROM orcamentos3 WHERE numero = $1::integer AND "
                                                "COALESCE(codigo_servico, 0) > 0 ORDER BY "
                                                "numero, pk"),
                                 QStringLiteral("Deseja realmente puxar os serviços do Orçamento nº") + n + QStringLiteral(" ?"),
                                 numero, true))
                trouxe = true;
            // The budget is tied to the sale when something of it came in. The version is the one
            // read before the lines, so a change made between the two reads does not pass as
            // already seen.
            if (trouxe && !versao.vazio()) venda.DefinirOrcamentoPuxado(numero, TxtPuxar(versao.linhas[0][0]));
        },
        {QStringLiteral("numero_orcamentos1 = $1::integer"), QStringLiteral("numero_orcamentos1 = $1::integer"), numero});
    return trouxe;
}

// Works in two ways. With a number it takes the open lines of that conditional, whoever the
// customer is; with zero or less it takes the open lines of the sale customer's posted
// conditionals. What comes is the quantity still out: 10 lent, 3 returned and 2 sold bring 5. The
// lines are read before the question and the sale is changed after a yes.
bool PuxarCondicional(VendaAberta& venda, int numero)
{
    const auto& cab = venda.Cabecalho();
    // Either key is enough. Without a number the customer's code is the filter, so both missing
    // leaves nothing to search by.
    if (cab.codigoCliente <= 0 && numero <= 0) {
        venda.interlocutor().aviso(QStringLiteral("Código Do Cliente não informado !"));
        return false;
    }
    // Open lines: something still out, of a conditional not turned into a sale, not already here; a
    // line the item dialog added and has not filled yet is no goods out.
    const auto r = QPuxar(venda,
                          QStringLiteral("SELECT c2.numero, c2.pk, c2.codigo_produto, c2.nome_produto, c2.un, "
                                         "COALESCE(c2.valor_un, 0), COALESCE(c2.custo_un, 0), COALESCE(c2.qtd, 0) - "
                                         "(COALESCE(c2.qtd_devolvida, 0) + COALESCE(c2.qtd_vendida, 0)), "
                                         "COALESCE(c2.comissao_tabela_preco, 0), c2.nome_tabela_preco FROM condicional2 "
                                         "c2 JOIN condicional1 c1 ON c1.numero = c2.numero WHERE COALESCE(c1.venda, 'N') = "
                                         "'N' AND c2.codigo_produto IS NOT NULL AND COALESCE(c2.qtd, 0) - (COALESCE(c2.qtd_devolvida, 0) + "
                                         "COALESCE(c2.qtd_vendida, 0)) > 0 AND ($1::integer > 0 AND c2.numero = "
                                         "$1::integer OR $1::integer <= 0 AND c1.lancado = 'S' AND c1.codigo_cliente = "
                                         "$2::integer) AND NOT EXISTS (SELECT 1 FROM ") +
                              venda.Tabelas().vendas2 +
                              QStringLiteral(" w WHERE w.numero_condicional1 = c2.numero AND w.pk_condicional2 = c2.pk) "
                                             "ORDER BY c2.numero, c2.pk"),
                          {QString::number(numero), QString::number(cab.codigoCliente)});
    // Also reached when the open lines are already in this sale, since the query leaves those out.
    if (r.vazio()) {
        venda.interlocutor().aviso(QStringLiteral("Este cliente não possui condicional!"));
        return false;
    }
    // Several conditionals can come in one pull. The rows are ordered by number, so the notes, the
    // customer and the seller are those of the lowest-numbered conditional among them.
    const auto h = QPuxar(venda, QStringLiteral("SELECT obs1, obs2, obs3, obs4, COALESCE(codigo_cliente, 0), "
                                                "COALESCE(codigo_vendedor, 0) FROM condicional1 WHERE numero = $1::integer"),
                          {TxtPuxar(r.linhas[0][0])});
    if (!venda.interlocutor().pergunta(QStringLiteral("Deseja realmente puxar o (s) produtos do condicional?")))
        return false;
    if (!h.vazio()) {
        const auto& l = h.linhas[0];
        venda.DefinirObservacoes({TxtPuxar(l[0]), TxtPuxar(l[1]), TxtPuxar(l[2]), TxtPuxar(l[3])});
        // A sale that holds nothing yet is the one opened for the conditional: its seller is the
        // station's default, and the conditional's own seller sold the goods.
        const bool vazia = venda.Itens().empty() && venda.Servicos().empty();
        const int cliente = TxtPuxar(l[4]).toInt(), vendedor = TxtPuxar(l[5]).toInt();
        // No question is asked: a sale still without a customer of its own takes the
        // conditional's, and one already made for customer 57 stays with 57 even if the
        // conditional, chosen by number, belongs to another.
        if (cliente > 0 && SemClienteProprio(venda.Cabecalho())) venda.SelecionarCliente(cliente);
        // An empty sale takes the conditional's seller even over one already set. Once the sale
        // has an item or a service its seller stays, unless it has none.
        if (vendedor > 0 && (vazia || venda.Cabecalho().codigoVendedor <= 0)) venda.SelecionarVendedor(vendedor);
    }
    for (const auto& l : r.linhas) {
        ItemAberto it;
        // Number and line together are what the NOT EXISTS of the query above compares, so both
        // must be filled for the line to be left out of a second pull.
        it.numeroCondicional1 = TxtPuxar(l[0]).toInt();
        it.pkCondicional2 = TxtPuxar(l[1]).toInt();
        it.puxouCondicional = true;
        it.codigoProduto = TxtPuxar(l[2]).toLongLong();
        it.codigoString = TxtPuxar(l[2]);
        it.nome = TxtPuxar(l[3]);
        it.un = TxtPuxar(l[4]);
        it.linha.valorUn = DecPuxar(l[5]);
        it.custoUn = DecPuxar(l[6]);
        it.linha.qtd = DecPuxar(l[7]);
        // Worked out here because the quantity left may be smaller than the quantity lent, and a
        // stored total would cover the whole. With 5 left at 4.35 the total is 21.75. The product
        // is formed as a fraction and rounded once, to 2 places.
        it.linha.valorTotal = (Fracao(it.linha.qtd) * Fracao(it.linha.valorUn)).moeda(2, Arredondamento::ABNT);
        it.comissaoTabelaPreco = MoedaPuxar(l[8]);
        it.nomeTabelaPreco = TxtPuxar(l[9]);
        PerfilDoModo(venda, it);
        venda.AcrescentarItem(it, false);
    }
    return true;
}

// Describes the search window for the customer's conditionals. A conditional is listed while the
// sum of what came back or was sold is below the sum lent: with 3 and 2 lent over two lines and 4
// settled, 4 < 5 keeps it. One without lines has NULL sums and is not listed. The sums run over
// the whole document, whereas PuxarCondicional judges line by line. A conditional of tipo 1 is
// listed whatever its venda flag; tipo 0 or NULL needs 'N'.
shell::ConfigPesquisa PesquisaCondicionaisAbertas(int codigoCliente)
{
    shell::ConfigPesquisa c;
    // The subqueries of the filter refer to condicional1 by its full name to reach the current
    // row, so the name here and the one in the filter go together.
    c.tabela = QStringLiteral("condicional1");
    c.chave = QStringLiteral("numero");
    c.titulo = QStringLiteral("Pesquisa De Condicional");
    c.colunas = QStringLiteral("numero, emissao, total, total_prazo, nome_vendedor");
    // One heading for each column above, in the same order; a column added to colunas needs its
    // heading at the same position.
    c.descricoes = {QStringLiteral("Número"), QStringLiteral("Emissão"), QStringLiteral("Total"),
                    QStringLiteral("Total Prazo"), QStringLiteral("Vendedor")};
    c.colunaPesquisa = QStringLiteral("nome_vendedor");
    c.nome = QStringLiteral("PesquisaCondicional");
    // The customer is a number the program holds, never typed text.
    c.filtro = QStringLiteral("lancado = 'S' AND codigo_cliente = %1 AND ((COALESCE(tipo, 0) = 0 AND "
                              "COALESCE(venda, 'N') = 'N') OR tipo = 1) AND (SELECT SUM(COALESCE(c2.qtd_devolvida, 0) + "
                              "COALESCE(c2.qtd_vendida, 0)) FROM condicional2 c2 WHERE c2.numero = condicional1.numero) "
                              "< (SELECT SUM(COALESCE(c2.qtd, 0)) FROM condicional2 c2 WHERE c2.numero = "
                              "condicional1.numero)")
                   .arg(codigoCliente);
    return c;
}

// Lists the service orders that can be brought into this sale, for its customer or, on code 0, for
// all. What counts as open comes from CondicaoOrdemAberta, under the alias o; the two tests added
// to it drop orders already here, on the same terms as OrdemNaVenda.
std::vector<OrdemServicoAberta> OrdensServicoAbertas(VendaAberta& venda)
{
    // The arg() at the end belongs to the last literal alone, where the two table names go. The
    // shared condition is joined in as it is, so a percent sign inside it would not be taken for a
    // placeholder.
    const auto r = QPuxar(
        venda,
        QStringLiteral("SELECT o.numero, COALESCE(o.codigo_cliente, 0), COALESCE(o.codigo_vendedor, 0), o.nome_cliente, "
                       "COALESCE(o.total_vista, 0), COALESCE(o.total_prazo, 0), o.nome_vendedor, o.emissao, "
                       "o.hora_emissao FROM os1 o WHERE ($1::integer = 0 OR o.codigo_cliente = $1::integer) AND ") +
            orders::servico::CondicaoOrdemAberta(QStringLiteral("o")) +
            QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 w WHERE w.numero_os1 = o.numero AND COALESCE(w.pk_os2, 0) > 0) "
                           "AND NOT EXISTS (SELECT 1 FROM %2 s WHERE s.numero_os1 = o.numero) ORDER BY o.numero")
                .arg(venda.Tabelas().vendas2, venda.Tabelas().vendas6),
        {QString::number(venda.Cabecalho().codigoCliente)});
    std::vector<OrdemServicoAberta> o;
    // Eight characters keep the time to the second: 14:05:09.123456 becomes 14:05:09.
    for (const auto& l : r.linhas)
        o.push_back({TxtPuxar(l[0]).toInt(), TxtPuxar(l[1]).toInt(), TxtPuxar(l[2]).toInt(), TxtPuxar(l[3]),
                     MoedaPuxar(l[4]), MoedaPuxar(l[5]), TxtPuxar(l[6]),
                     QDate::fromString(TxtPuxar(l[7]).left(10), Qt::ISODate), TxtPuxar(l[8]).left(8)});
    return o;
}

namespace {

// Shared by the two detail lists, whose SELECTs must give eight columns in this order: code, name,
// unit, cash price, credit price, quantity, cash total, credit total.
std::vector<LinhaDocumentoAberto> LinhasDoDocumento(VendaAberta& venda, const QString& sql, int numero)
{
    std::vector<LinhaDocumentoAberto> v;
    // The loop runs over a member of a temporary result, and the language keeps the whole
    // temporary alive while the loop lasts because linhas is a data member. Turned into a function
    // returning a reference, it would no longer be kept.
    for (const auto& l : QPuxar(venda, sql, {QString::number(numero)}).linhas)
        v.push_back({TxtPuxar(l[0]), TxtPuxar(l[1]), TxtPuxar(l[2]), MoedaPuxar(l[3]), MoedaPuxar(l[4]), DecPuxar(l[5]),
                     MoedaPuxar(l[6]), MoedaPuxar(l[7])});
    return v;
}

}  // namespace

// Shows the budget's lines before they are pulled and changes nothing. Lines that have no product
// yet appear here with an empty code, though PuxarOrcamento leaves them out.
std::vector<LinhaDocumentoAberto> ItensDoOrcamento(VendaAberta& venda, int numero)
{
    return LinhasDoDocumento(venda,
                             QStringLiteral("SELECT codigo_produto, nome_produto, un, COALESCE(valor_un_vista, 0), "
                                            "COALESCE(valor_un_prazo, 0), COALESCE(qtd, 0), COALESCE(valor_total_vista, 0), "
                                            "COALESCE(valor_total_prazo, 0) FROM orcamentos2 WHERE numero = $1::integer "
                                            "ORDER BY pk"),
                             numero);
}

// Joins products and services in one list, products first: the column ordem is 0 for one half and
// 1 for the other, and pk orders within each. Both codes are cast to text so that the halves of
// the union match in type. A service row has no unit and quantity 0, and its single price fills
// the price and total columns.
std::vector<LinhaDocumentoAberto> ItensDaOrdemServico(VendaAberta& venda, int numero)
{
    return LinhasDoDocumento(
        venda,
        QStringLiteral("SELECT codigo, nome, un, vu, vu, qtd, tv, tp FROM (SELECT 0 AS ordem, pk, codigo_produto::text AS "
                       "codigo, nome_produto AS nome, un, COALESCE(valor_un_vista, 0) AS vu, COALESCE(qtd, 0) AS qtd, "
                       "COALESCE(valor_total_vista, 0) AS tv, COALESCE(valor_total_prazo, 0) AS tp FROM os2 WHERE numero "
                       "= $1::integer UNION ALL SELECT 1, pk, codigo_servico::text, nome_servico, NULL, "
                       "COALESCE(valor_servico, 0), 0, COALESCE(valor_servico, 0), COALESCE(valor_servico, 0) FROM os3 "
                       "WHERE numero = $1::integer) x ORDER BY ordem, pk"),
        numero);
}

// Refuses a missing number and an order already in the sale, reads the head once, settles customer
// and seller, then brings the advance, the notes, the products, the services and the vehicle. True
// means that at least one product or service stayed in the sale; a product declined for lack of
// stock does not count.
bool PuxarOrdemServico(VendaAberta& venda, int numero)
{
    if (numero <= 0) {
        venda.interlocutor().alerta(QStringLiteral("Nº da ordem de serviço não foi informado, verifique!"));
        return false;
    }
    const QString n = QString::number(numero);
    // sent again from the board to the screen selling it: its lines twice would be paid twice
    if (OrdemNaVenda(venda, n)) {
        venda.interlocutor().aviso(QStringLiteral("A ordem de serviço nº %1 já está nesta venda.").arg(n));
        return false;
    }
    // The head's positions are used down to the end of the block: 0 and 1 customer and seller, 2
    // the advance (cash plus card), 3 to 6 the notes, 7 to 11 the vehicle, 12 and 13 the mechanic,
    // 14 the version. A new column goes after these, or the indexes below must move.
    const auto h = QPuxar(venda, QStringLiteral("SELECT COALESCE(codigo_cliente, 0), COALESCE(codigo_vendedor, 0), "
                                                "COALESCE(dinheiro, 0) + COALESCE(cartao, 0), avaliacao_tecnica, "
                                                "resposta_cliente, descricao_defeito, euipamentos_cliente, "
                                                "COALESCE(codigo_veiculo, 0), placa_veiculo, km, modelo, frota, "
                                                "COALESCE(codigo_mecanico, 0), nome_mecanico, ") +
                              UFuncoesVendas::SqlVersaoOrdem(QStringLiteral("os1")) +
                              QStringLiteral(" FROM os1 WHERE numero = $1::integer"),
                          {n});
    if (h.vazio()) return false;
    const auto& o = h.linhas[0];
    const int cliente = TxtPuxar(o[0]).toInt(), vendedor = TxtPuxar(o[1]).toInt();
    const auto& cab = venda.Cabecalho();
    // The walk-in customer gives way without a question here, which the budget's pull does for
    // code 0 alone. Any other customer that differs is replaced after a yes.
    if (SemClienteProprio(cab) || (cab.codigoCliente != cliente &&
         venda.interlocutor().pergunta(QStringLiteral("O cliente não é o mesmo do ordem de serviço, deseja alterar?"))))
        venda.SelecionarCliente(cliente);
    if (cab.codigoVendedor <= 0 ||
        (cab.codigoVendedor != vendedor &&
         venda.interlocutor().pergunta(QStringLiteral("O vendedor não é o mesmo do ordem de serviço, deseja alterar?"))))
        venda.SelecionarVendedor(vendedor);
    bool trouxe = false;
    // The two conditions passed after the block select the order's rows the way OrdemNaVenda does:
    // items by number with a line above 0, services by number alone. An optical order's items with
    // the same number fall outside them.
    venda.PuxarInteiro(
        [&] {
            trouxe = false;
            // The order's advance joins what the sale already takes off (another order's, a table's);
            // this order's own, taken off by an earlier pull of it, is not taken off twice.
            Currency adiantamento = cab.adiantamento + MoedaPuxar(o[2]);
            // Say the sale deducts 80, of which 30 from another order and 50 from an earlier pull
            // of this one, whose advance is now 80: 80 + 80 - 50 = 110, that is 30 + 80. The
            // lookup comes before DefinirOrdemPuxada registers the new version under the same
            // number.
            if (const auto antes = cab.versoesOrdens.find(numero); antes != cab.versoesOrdens.end())
                adiantamento -= VendaAberta::AdiantamentoDaVersao(antes->second);
            // what the posting compares: the advance deducted here, and the lines read after it (a
            // line changed in between refuses the sale, never lets a change through)
            venda.DefinirOrdemPuxada(numero, TxtPuxar(o[14]));
            // One call sets table, commission and advance together, so the first two are handed
            // back as they stand and the advance alone changes.
            venda.DefinirMesa(cab.numeroMesa, cab.totais.comissao, adiantamento);
            if (venda.interlocutor().pergunta(QStringLiteral("Deseja puxar as observações da ordem de serviço nº") + n +
                                              QLatin1Char('?')))
                venda.DefinirObservacoes({TxtPuxar(o[3]), TxtPuxar(o[4]), TxtPuxar(o[5]), TxtPuxar(o[6])});
            // A line the order took from a budget whose finalisation took its stock (the same product and
            // quantity, the budget in no posted sale nor in this one) is the budget's goods: it comes as a
            // budget line does, so the posting takes no stock for it again and closes the budget, and the
            // reversal gives back only what the sale took. Each budget line once (a budget pulled twice
            // into the order holds its stock once); any other line is the order's own.
            const auto itens = QPuxar(
                venda,
                QStringLiteral("SELECT l.pk, l.codigo_produto, l.nome_produto, l.un, COALESCE(l.qtd, 0), COALESCE(l.custo_un, 0), "
                               "COALESCE(l.valor_un_vista, 0), COALESCE(l.valor_total_vista, 0), COALESCE(l.valor_un_prazo, 0), "
                               "COALESCE(l.valor_total_prazo, 0), o2.pk, o2.numero, o1.xmin::text FROM os2 l LEFT JOIN (orcamentos2 o2 "
                               "JOIN "
                               "orcamentos1 o1 ON o1.numero = o2.numero AND COALESCE(o1.venda, 'N') <> 'S' AND ") +
                    OrigemLivre(venda, QStringLiteral("numero_orcamentos1"), QStringLiteral("o1.numero")) +
                    QStringLiteral(") ON $2::boolean AND o2.pk = l.pk_orcamentos2 AND o2.numero = l.numero_orcamentos1 AND "
                                   "o2.codigo_produto = l.codigo_produto AND o2.qtd = l.qtd AND o2.baixou_estoque IS TRUE WHERE "
                                   "l.numero = $1::integer AND l.codigo_produto IS NOT NULL ORDER BY l.pk"),
                {n, venda.Parametros().retirarEstoqueOrcamento ? QStringLiteral("t") : QStringLiteral("f")});
            if (!itens.vazio() &&
                venda.interlocutor().pergunta(QStringLiteral("Deseja realmente puxar os produtos da ordem de serviço nº") + n +
                                              QLatin1Char('?'))) {
                const bool vista = venda.Cabecalho().tipo != QLatin1String("P");
                // Keys of the budget lines already matched by an earlier row of this order.
                std::set<int> doOrcamento;
                for (const auto& l : itens.linhas) {
                    ItemAberto it;
                    // The order's own line is recorded on each row, including those that also
                    // count as budget goods; OrdemNaVenda depends on it to find the order in the
                    // sale.
                    it.pkOs2 = TxtPuxar(l[0]).toInt();
                    it.numeroOs1 = numero;
                    if (l[10] && doOrcamento.insert(TxtPuxar(l[10]).toInt()).second) {
                        it.puxouOrcamento = true;
                        it.pkOrcamentos2 = TxtPuxar(l[10]).toInt();
                        it.numeroOrcamentos1 = TxtPuxar(l[11]).toInt();
                        // the budget as these lines matched it: reversed and finalised again since (its
                        // quantities, and so the stock it holds, maybe others), the posting refuses
                        venda.DefinirOrcamentoPuxado(it.numeroOrcamentos1, TxtPuxar(l[12]));
                    }
                    it.codigoProduto = TxtPuxar(l[1]).toLongLong();
                    it.codigoString = TxtPuxar(l[1]);
                    it.nome = TxtPuxar(l[2]);
                    it.un = TxtPuxar(l[3]);
                    it.linha.qtd = DecPuxar(l[4]);
                    it.custoUn = DecPuxar(l[5]);
                    // Cash reads 6 and 7, credit 8 and 9, again price and total as one pair from
                    // the stored document.
                    it.linha.valorUn = DecPuxar(l[vista ? 6 : 8]);
                    it.linha.valorTotal = MoedaPuxar(l[vista ? 7 : 9]);
                    // The profile of the sale's mode, whatever the mode.
                    PerfilDoModo(venda, it);
                    // The position is kept because the stock question comes after the row is in
                    // the sale; a no takes that same row out again.
                    const int linha = venda.AcrescentarItem(it, false);
                    // the budget holds the goods already: its stock is no question
                    if (it.puxouOrcamento) {
                        // Counted as brought here, since the continue skips the stock test that
                        // would otherwise set the flag.
                        trouxe = true;
                        continue;
                    }
                    Decimal estoque;
                    const auto e = QPuxar(venda, QStringLiteral("SELECT COALESCE(estoque, 0) FROM produtos WHERE codigo = "
                                                                "$1::bigint AND ativo = true"),
                                          {QString::number(it.codigoProduto)});
                    // An inactive or unknown product gives no row, so the stock stays at its
                    // starting value and the product is treated as one without stock.
                    if (!e.vazio()) estoque = DecPuxar(e.linhas[0][0]);
                    // The stock is compared with one unit and not with the quantity of the line: a
                    // stock of 0.5 asks, a stock of 1 does not. When the parameter allows products
                    // without stock, the question is skipped and the row stays.
                    if (!venda.Parametros().permitirProdutoSemEstoque && estoque < Decimal::fromInt(1) &&
                        !venda.interlocutor().pergunta(QStringLiteral("Produto %1 - %2 está sem estoque! Permitir Produto? ")
                                                           .arg(it.codigoString, it.nome)))
                        venda.ExcluirItemSemPerguntar(linha);
                    else
                        trouxe = true;
                }
            }
            // The final false files the line and the number under the service order's fields of
            // the row, where the budget's pull files them under the budget's.
            if (ServicosDaOrigem(venda,
                                 QStringLiteral("SELECT pk, codigo_servico, nome_servico, COALESCE(valor_servico, 0), "
                                                "COALESCE(qtd, 1), COALESCE(valor_total, 0) FROM os3 WHERE numero = $1::integer "
                                                "AND COALESCE(codigo_servico, 0) > 0 ORDER BY pk"),
                                 QStringLiteral("Deseja realmente puxar os serviços da ordem de serviço nº") + n +
                                     QLatin1Char('?'),
                                 numero, false))
                trouxe = true;
            // the workshop's sale keeps the order's vehicle and mechanic (the sale's "Incluir Mecânicos?")
            if (venda.Parametros().incluirMecanico) {
                VendaAberta::VeiculoOrigem v;
                v.codigoVeiculo = TxtPuxar(o[7]).toInt();
                v.placa = TxtPuxar(o[8]);
                // An unknown mileage stays an empty text. Going through DecPuxar would turn the
                // NULL into a number and show it as a reading.
                v.km = o[9] ? Decimal::fromString(*o[9]).toShortString() : QString();
                v.modelo = TxtPuxar(o[10]);
                v.frota = TxtPuxar(o[11]);
                v.codigoMecanico = TxtPuxar(o[12]).toInt();
                v.nomeMecanico = TxtPuxar(o[13]);
                venda.CopiarVeiculoDaOrigem(v);
            }
        },
        {QStringLiteral("numero_os1 = $1::integer AND COALESCE(pk_os2, 0) > 0"), QStringLiteral("numero_os1 = $1::integer"),
         numero});
    return trouxe;
}

namespace {

// Each consumption row of a table or room that holds a product as an item, with the product's fiscal
// profile. Every row of the table is read, with its key and whether it is sold (not cancelled);
// returns the highest key read, 0 when none, and *linhas the rows as one text (none when there is no
// row).
int ItensDeConsumo(VendaAberta& venda, const pgdireto::Resultado& r, std::optional<QString>* linhas)
{
    int ultimo = 0;
    *linhas = std::nullopt;
    // The rows' text in column 10 is one value for the whole set, repeated on each row, so
    // assigning it on each pass leaves the same text as assigning it once.
    for (const auto& l : r.linhas) {
        // Taken before the two tests that skip a row, so cancelled and unfilled rows raise it too:
        // keys 11 (sold), 12 (cancelled) and 14 (no product) return 14 and give one item. Moved
        // below the tests, it would return 11 and put the other two among the rows that came
        // later.
        ultimo = std::max(ultimo, TxtPuxar(l[8]).toInt());
        *linhas = l[10];
        // The query gives 1 when excluido is false and 0 otherwise, so a NULL there also keeps the
        // row out of the sale, while its key and text still count.
        if (TxtPuxar(l[9]) != QLatin1String("1")) continue;
        // a line added at the order window and not filled yet holds no product: taken as an item it
        // refused the whole sale; it goes with the release (filled since, the release refuses the sale)
        if (!l[0]) continue;
        ItemAberto it;
        it.codigoProduto = TxtPuxar(l[0]).toLongLong();
        it.codigoString = TxtPuxar(l[0]);
        it.nome = TxtPuxar(l[1]);
        it.un = TxtPuxar(l[2]);
        it.tipo = TxtPuxar(l[3]).trimmed();
        it.custoUn = DecPuxar(l[4]);
        it.linha.qtd = DecPuxar(l[5]);
        it.linha.valorUn = DecPuxar(l[6]);
        it.linha.valorTotal = MoedaPuxar(l[7]);
        // Needs the product's code and the type already in the item: the first finds the registry
        // row, the second decides whether the registry's type is used.
        PerfilDoModo(venda, it);
        venda.AcrescentarItem(it, true);
    }
    return ultimo;
}

// The consumption rows of a table or room, all of them, and all of them as one text, read in one
// snapshot (see ItensDeConsumo).
QString SqlConsumo(const QString& tabela, const QString& coluna)
{
    // The table's rows are gathered once under the name l, and both the list and the text are
    // drawn from it. SqlLinhasConsumo stands in a subquery used as a column, so it must give a
    // single value for the whole of l. The eleven columns follow the indexes of ItensDeConsumo,
    // which needs any change made here as well.
    return QStringLiteral("WITH l AS (SELECT * FROM ") + tabela + QStringLiteral(" WHERE ") + coluna +
           QStringLiteral(" = $1::integer) SELECT codigo_produto, nome_produto, un, tipo, COALESCE(custo_un, 0), "
                          "COALESCE(qtd, 0), COALESCE(valor_un, 0), COALESCE(valor_total, 0), pk, CASE WHEN excluido = "
                          "false THEN 1 ELSE 0 END, (SELECT ") +
           UFuncoesVendas::SqlLinhasConsumo() + QStringLiteral(" FROM l) FROM l ORDER BY pk");
}

}  // namespace

// Replaces customer and seller with the agenda's without asking, then adds its products and
// services as they were written there. The rows carry no origin number; the link to the agenda is
// the code given to DefinirAgenda. False means that the entry does not exist, and the sale is then
// untouched.
bool PuxarAgenda(VendaAberta& venda, int codigo)
{
    const QString n = QString::number(codigo);
    const auto h = QPuxar(venda, QStringLiteral("SELECT COALESCE(codigo_cliente, 0), nome_cliente, "
                                                "COALESCE(codigo_vendedor, 0), nome_vendedor, obs FROM agenda WHERE "
                                                "codigo = $1::integer"),
                          {n});
    if (h.vazio()) return false;
    const auto& a = h.linhas[0];
    // Code and name are passed together as the agenda holds them, so a person written down without
    // a customer code comes along by name.
    venda.DefinirCliente(TxtPuxar(a[0]).toInt(), TxtPuxar(a[1]));
    venda.DefinirVendedor(TxtPuxar(a[2]).toInt(), TxtPuxar(a[3]));
    // The agenda's note is cut to its first 96 characters.
    venda.DefinirAgenda(codigo, TxtPuxar(a[4]).left(96));
    const auto itens = QPuxar(venda, QStringLiteral("SELECT codigo_produto, nome_produto, un, tipo, COALESCE(valor_un, 0), "
                                                    "COALESCE(qtd, 0), COALESCE(valor_total, 0), COALESCE(custo_un, 0), "
                                                    "ncm, COALESCE(codigo_cfop, 0), cfop, cst_icms, cst_ipi, cst_pis, "
                                                    "cst_cofins, aliquota FROM tab_produtos_agenda WHERE codigo_agenda = "
                                                    "$1::integer AND codigo_produto IS NOT NULL ORDER BY pk"),
                              {n});
    for (const auto& l : itens.linhas) {
        ItemAberto it;
        it.codigoProduto = TxtPuxar(l[0]).toLongLong();
        it.codigoString = TxtPuxar(l[0]);
        it.nome = TxtPuxar(l[1]);
        it.un = TxtPuxar(l[2]);
        // A blank type in the agenda leaves the value a new ItemAberto starts with.
        if (!TxtPuxar(l[3]).trimmed().isEmpty()) it.tipo = TxtPuxar(l[3]).trimmed();
        it.linha.valorUn = DecPuxar(l[4]);
        it.linha.qtd = DecPuxar(l[5]);
        it.linha.valorTotal = MoedaPuxar(l[6]);
        it.custoUn = DecPuxar(l[7]);
        // From here the fiscal fields come from the agenda's own line. PerfilDoModo is not called
        // for these items, so the sale's mode has no say in them.
        it.ncm = TxtPuxar(l[8]);
        it.codigoCfop = TxtPuxar(l[9]).toInt();
        it.cfop = TxtPuxar(l[10]);
        it.cstIcms = TxtPuxar(l[11]);
        it.cstIpi = TxtPuxar(l[12]);
        it.cstPis = TxtPuxar(l[13]);
        it.cstCofins = TxtPuxar(l[14]);
        it.aliquota = TxtPuxar(l[15]);
        venda.AcrescentarItem(it, false);
    }
    // Unlike the services of budgets and orders, these bring a cost and a rate of their own and
    // are added without a question; lines with no service code are left out.
    const auto servicos = QPuxar(venda, QStringLiteral("SELECT codigo_servico, servico, COALESCE(valor, 0), "
                                                       "COALESCE(custo, 0), COALESCE(qtd, 1), COALESCE(valor_total, 0), "
                                                       "aliquota FROM tab_servicos_agenda WHERE codigo_agenda = "
                                                       "$1::integer AND codigo_servico IS NOT NULL ORDER BY pk"),
                                 {n});
    for (const auto& l : servicos.linhas) {
        ServicoAberto sv;
        sv.codigoServico = TxtPuxar(l[0]).toInt();
        sv.servico = TxtPuxar(l[1]);
        sv.valor = MoedaPuxar(l[2]);
        sv.custo = MoedaPuxar(l[3]);
        sv.qtd = DecPuxar(l[4]);
        sv.valorTotal = MoedaPuxar(l[5]);
        sv.aliquota = TxtPuxar(l[6]);
        venda.AcrescentarServico(sv);
    }
    return true;
}

// Puts a table's account in the sale: marks the table, brings seller and notes, replaces the items
// on screen by the table's consumption, and records how far it read. An unknown table returns
// false before anything is changed.
bool EfetuarVendaMesa(VendaAberta& venda, int mesa)
{
    const QString n = QString::number(mesa);
    // The sum of the advances and their highest key come from one statement, so both describe the
    // same rows: an advance entered afterwards is neither in the sum nor covered by the key. With
    // no advances the sum is NULL, read as no amount, and the key is 0.
    const auto m = QPuxar(venda, QStringLiteral("SELECT COALESCE(codigo_vendedor, 0), COALESCE(comissao, 0), obs_mesa, "
                                                "(SELECT SUM(COALESCE(valor, 0)) FROM mesa3 WHERE numero_mesa = "
                                                "$1::integer), (SELECT COALESCE(MAX(pk), 0) FROM mesa3 WHERE "
                                                "numero_mesa = $1::integer) FROM mesa1 WHERE numero = $1::integer"),
                          {n});
    if (m.vazio()) return false;
    // Both flags are remembered and put back at the end, rather than simply switched, so a caller
    // that had already turned the warnings off finds them off. The early return above comes before
    // they are touched.
    const bool aviso = venda.ativarAviso, importando = venda.importando;
    venda.ativarAviso = false;
    venda.importando = true;
    // Must come before the consumption is read. In the other order, an item added between the read
    // and this change would be on the table but not in the sale.
    QPuxar(venda, QStringLiteral("UPDATE mesa1 SET status = 2 WHERE numero = $1::integer"), {n});
    const auto& l = m.linhas[0];
    // A table without a seller leaves the sale's own in place.
    if (TxtPuxar(l[0]).toInt() > 0) venda.SelecionarVendedor(TxtPuxar(l[0]).toInt());
    const QString obs = TxtPuxar(l[2]);
    // The table's single note is spread over three lines of 40 characters: 100 characters give 40,
    // 40 and 20, a short note leaves the rest empty, and what passes 120 is not carried.
    venda.DefinirObservacoes({obs.mid(0, 40), obs.mid(40, 40), obs.mid(80, 40)});
    // Whatever an earlier opening left of this table's items goes: the table's orders are the list.
    while (!venda.Itens().empty()) venda.ExcluirItemSemPerguntar(int(venda.Itens().size()) - 1);
    // Read once the table is waiting for payment, when no item can be added to it: the rows the sale
    // settles are these and the advances summed above; what comes later stays with the table.
    std::optional<QString> linhas;
    const int ultimoItem = ItensDeConsumo(
        venda, QPuxar(venda, SqlConsumo(QStringLiteral("mesa2"), QStringLiteral("numero_mesa")), {n}), &linhas);
    // Called after the items are in, with the table's commission and the sum of its advances as
    // the amount already paid.
    venda.DefinirMesa(mesa, DecPuxar(l[1]), MoedaPuxar(l[3]));
    // Records the limits of this load: the last consumption key, the last advance key, no stay,
    // and the text of the rows. If the last key read was 14, a row 15 entered later is outside
    // what this sale settles.
    venda.DefinirCargaMesa(ultimoItem, TxtPuxar(l[4]).toInt(), std::nullopt, linhas);
    venda.ativarAviso = aviso;
    venda.importando = importando;
    return true;
}

// Loads a room's account much as EfetuarVendaMesa does a table's, with a customer and a stay
// besides the consumption. It writes nothing to the room's row and relies on the keys and texts it
// records. An unknown room returns false with the sale unchanged.
bool EfetuarVendaApto(VendaAberta& venda, int apartamento)
{
    const QString n = QString::number(apartamento);
    // The stay's text is the last column, at 9, read in the same statement as the service's
    // figures so that it describes the same state of the room.
    const auto a = QPuxar(venda, QStringLiteral("SELECT COALESCE(codigo_vendedor, 0), COALESCE(codigo_cliente, 0), "
                                                "COALESCE(credito_cliente, 0), COALESCE(codigo_servico, 0), nome_servico, "
                                                "COALESCE(custo_servico, 0), COALESCE(diarias, 1), "
                                                "COALESCE(valor_servico, 0), COALESCE(total_servico, 0), ") +
                              UFuncoesVendas::SqlEstadiaApartamento(QStringLiteral("apartamentos1")) +
                              QStringLiteral(" FROM apartamentos1 WHERE numero = $1::integer"),
                          {n});
    if (a.vazio()) return false;
    const auto& l = a.linhas[0];
    const bool aviso = venda.ativarAviso;
    venda.ativarAviso = false;
    // Seller and customer are taken when the room has them; a code 0 keeps the sale's.
    if (TxtPuxar(l[0]).toInt() > 0) venda.SelecionarVendedor(TxtPuxar(l[0]).toInt());
    if (TxtPuxar(l[1]).toInt() > 0) venda.SelecionarCliente(TxtPuxar(l[1]).toInt());
    // The room's writes lock it first, so a line not read here has a higher key than every line read:
    // the posting settles these and leaves what comes later with the room.
    std::optional<QString> linhas;
    const int ultimoItem = ItensDeConsumo(
        venda, QPuxar(venda, SqlConsumo(QStringLiteral("apartamentos2"), QStringLiteral("numero_apartamento")), {n}),
        &linhas);
    // The stay: one row, its nights as the quantity.
    ServicoAberto s;
    s.codigoServico = TxtPuxar(l[3]).toInt();
    s.servico = TxtPuxar(l[4]);
    s.custo = MoedaPuxar(l[5]);
    // The nights are the quantity, 1 when none is recorded. The total comes from the room's own
    // column and is not multiplied here.
    s.qtd = DecPuxar(l[6]);
    s.valor = MoedaPuxar(l[7]);
    s.valorTotal = MoedaPuxar(l[8]);
    // A room with no service code brings its consumption alone.
    if (s.codigoServico > 0) venda.AcrescentarServico(s);
    // A room has no commission to pass, and the customer's credit takes the place that the
    // advances have for a table.
    venda.DefinirMesa(apartamento, Decimal(), MoedaPuxar(l[2]));
    // No advance rows are read for a room, so -1 goes where the table passes its highest advance
    // key; the stay's text, absent for a table, goes in the third place.
    venda.DefinirCargaMesa(ultimoItem, -1, TxtPuxar(l[9]), linhas);
    venda.ativarAviso = aviso;
    return true;
}

// An optical order keeps up to six products side by side in one row, and each filled slot becomes
// an item. Seller and customer are replaced without a question when the order has them; the
// prescription's date is set when the doctor was accepted and the date is valid. The items carry
// the order's number in numeroOs1 and no line, which is how they are told apart from a service
// order's. True means that the order was found, even if no slot became an item.
bool CarregaProdutosOSOtica(VendaAberta& venda, int numero)
{
    if (numero <= 0) return false;
    // Three fixed columns come first, then four for each slot: slot i, counted from 0, starts at 3
    // + 4 * i. The sixth therefore takes 23 to 26, and doctor, date and version fall on 27, 28 and
    // 29. More slots would move these three.
    QStringList cols = {QStringLiteral("COALESCE(codigo_vendedor, 0)"), QStringLiteral("COALESCE(codigo_cliente, 0)"),
                        QStringLiteral("COALESCE(custo, 0)")};
    for (int i = 1; i <= 6; ++i) {
        // The first slot's name and code columns have no number (produtos, codigo_produtos), while
        // its value and quantity do (valor1, qtd1); from the second on all four are numbered.
        const QString sufixo = i == 1 ? QString() : QString::number(i);
        cols << QStringLiteral("produtos") + sufixo << QStringLiteral("codigo_produtos") + sufixo
             << QStringLiteral("COALESCE(valor%1, 0)").arg(i) << QStringLiteral("COALESCE(qtd%1, 0)").arg(i);
    }
    cols << QStringLiteral("COALESCE(codigo_medico, 0)") << QStringLiteral("data_receita") << QStringLiteral("xmin::text");
    const auto r = QPuxar(venda, QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                                     QStringLiteral(" FROM os WHERE codigo = $1::integer"),
                          {QString::number(numero)});
    if (r.vazio()) {
        venda.interlocutor().alerta(QStringLiteral("OS não encontrada!"));
        return false;
    }
    const auto& l = r.linhas[0];
    // the version the posting compares: the slots read here, edited since, refuse the sale
    venda.DefinirOticaPuxada(numero, TxtPuxar(l[29]));
    if (TxtPuxar(l[0]).toInt() > 0) venda.SelecionarVendedor(TxtPuxar(l[0]).toInt());
    if (TxtPuxar(l[1]).toInt() > 0) venda.SelecionarCliente(TxtPuxar(l[1]).toInt());
    // the prescription's doctor and date go with the glasses to the sale
    if (const int medico = TxtPuxar(l[27]).toInt(); medico > 0 && venda.SelecionarMedico(medico))
        if (const QDate receita = QDate::fromString(TxtPuxar(l[28]).left(10), Qt::ISODate); receita.isValid())
            venda.DefinirDataPrescricao(receita);
    // One cost for the whole order, used below for slots that have no value of their own.
    const Currency custo = MoedaPuxar(l[2]);
    // Slots without quantity are gathered here and told in one message after the loop, so the
    // others still enter the sale.
    QStringList recusadas;
    for (int i = 0; i < 6; ++i) {
        const QString produto = TxtPuxar(l[size_t(3 + 4 * i)]);
        // A slot is in use when its product name is filled; a code or a value alone does not make
        // an item.
        if (produto.trimmed().isEmpty()) continue;
        const QString codigo = TxtPuxar(l[size_t(4 + 4 * i)]);
        const Currency valor = MoedaPuxar(l[size_t(5 + 4 * i)]);
        const Decimal qtd = DecPuxar(l[size_t(6 + 4 * i)]);
        // The unit price is the slot's value over its quantity: a slot without quantity is refused.
        if (!(qtd > Decimal())) {
            // Shown with the slot's number counted from 1, as the columns are.
            recusadas << QStringLiteral("%1 (%2)").arg(i + 1).arg(produto.trimmed());
            continue;
        }
        // The product is searched by the code as written in the slot, under the sale's mode. Name,
        // unit and cost then come from the product found, while quantity and value stay the
        // order's.
        const auto achado = UFuncoesGerais::PesquisarProdutos(venda.Banco(), codigo, UFuncoesGerais::EtiquetaBalanca(),
                                                              venda.Cabecalho().np == QLatin1String("S"));
        if (!achado.produto) continue;
        ItemAberto it;
        it.codigoProduto = achado.produto->codigo;
        it.codigoString = codigo;
        it.nome = achado.produto->nome;
        it.un = achado.produto->un;
        it.custoUn = achado.produto->custo;
        PerfilDoModo(venda, it);
        it.linha.qtd = qtd;
        // The slot holds a total, so the unit price is derived: 100.00 over 3 gives 33.33333, at 5
        // places. The division depends on the quantity test above.
        it.linha.valorUn = (Fracao(valor) / Fracao(qtd)).decimal(5, Arredondamento::HalfUp);
        // The slot's value is kept as the total, so the rounded unit price does not alter it:
        // 100.00 stays 100.00 and not 3 times 33.33333. A slot with no value above zero takes the
        // order's cost times the quantity, 40.00 for 2 giving 80.00.
        it.linha.valorTotal = valor > Currency() ? valor : (Fracao(custo) * Fracao(qtd)).moeda(2, Arredondamento::ABNT);
        it.numeroOs1 = numero;
        venda.AcrescentarItem(it, false);
    }
    if (!recusadas.isEmpty())
        venda.interlocutor().alerta(QStringLiteral("Produto(s) da OS sem quantidade não foram incluídos, verifique: ") +
                                    recusadas.join(QStringLiteral(", ")));
    return true;
}

}  // namespace TelaVenda
