/*
 * Describes cash, card, cheque, audit and sales reports as data: a function fills a Declaracao
 * with its window texts, filters and one variant holding the query, the columns and the grouping.
 * A name in braces inside a query, such as {baixa}, marks the place of the filter declared under
 * that name, so the two must be renamed together. The helpers at the top write the SQL fragments
 * that several branches of a UNION share, which keeps their columns in step.
 * RegistrarDeclaracoesCaixa builds the declarations and hands them to the common registry, once
 * per run.
 */
#include "cash/relatorios/declaracoes_caixa.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;

namespace relatorios_caixa {

namespace {

const QString kDinheiroCaixa = QStringLiteral("#,##0.00");

// A right-aligned money column. The heading is read as UTF-8 because it may carry accents, while
// campo is a plain column name that must match an alias of the query. The column is summed unless
// soma is false, which matters where the listed rows already contain totals.
ColunaRelatorio dinheiroCaixa(const char* legenda, const char* campo, double largura, bool soma = true)
{
    ColunaRelatorio c(QString::fromUtf8(legenda), QLatin1String(campo), largura, Alinhamento::Direita, kDinheiroCaixa, soma);
    return c;
}

// The printed texts of a card row's kind and brand (alias a: the sale or the movement).
QString textosCartao(const char* a)
{
    // Each %1 takes the same alias, so one call serves vendas1 or caimov1. A code outside the
    // lists gives null, hence an empty cell. The casts give every branch of the UNION the same
    // column type, whatever the length of its texts.
    return QStringLiteral("CAST(CASE %1.tipo_cartao WHEN 'C' THEN 'CRÉDITO' WHEN 'D' THEN 'DÉBITO' END AS VARCHAR(20)) AS "
                          "tipo_cartao, CAST(CASE %1.bandeira WHEN 'O' THEN 'OUTROS' WHEN 'V' THEN 'VISA' WHEN 'M' THEN "
                          "'MASTER' END AS VARCHAR(20)) AS bandeira")
        .arg(QLatin1String(a));
}

// The station's fee (percent) and days to payment of a card row by its kind and brand; an advanced
// payment takes the anticipation fee and one day; a missing setting counts 0; a kind and brand of
// no line has no days, so the row has no payment day.
QString taxaCartao(const char* a)
{
    // Both strings gather the WHEN branches of a CASE and grow together, one branch each per pair
    // of kind and brand, so a fee and its days are always chosen by the same condition.
    QString fee, dias;
    // The prefix is the start of the column names in parametros_cartao. A new brand needs a row
    // here for each kind, its columns in that table, and its text in textosCartao.
    for (const auto& [tipo, marca, prefixo] :
         {std::tuple{"C", "V", "visa_credito"}, std::tuple{"C", "M", "master_credito"}, std::tuple{"C", "O", "outro_credito"},
          std::tuple{"D", "V", "visa_debito"}, std::tuple{"D", "M", "master_debito"}, std::tuple{"D", "O", "outro_debito"}}) {
        const QString quando = QStringLiteral(" WHEN %1.tipo_cartao = '%2' AND %1.bandeira = '%3' THEN ")
                                   .arg(QLatin1String(a), QLatin1String(tipo), QLatin1String(marca));
        // Credit and debit settings end differently. For kind C and brand V the columns are
        // p.visa_credito_juro_avista and p.visa_credito_reembolso; for kind D and brand V they are
        // p.visa_debito_juro and p.visa_debito_dias_reembolso.
        const bool credito = QLatin1String(tipo) == QLatin1String("C");
        fee += quando + QStringLiteral("COALESCE(p.%1%2, 0)").arg(QLatin1String(prefixo), credito ? QStringLiteral("_juro_avista")
                                                                                              : QStringLiteral("_juro"));
        dias += quando + QStringLiteral("COALESCE(p.%1%2, 0)").arg(QLatin1String(prefixo), credito ? QStringLiteral("_reembolso")
                                                                                               : QStringLiteral("_dias_reembolso"));
    }
    // The advance test stands first in both CASEs, so it wins over kind and brand. The three texts
    // go in with a single arg call, which replaces in one pass and does not look again into what
    // it inserted. The subquery yields exactly one row, so the cross join neither drops nor
    // repeats a card row, and its columns are read as t.taxa and t.dias.
    return QStringLiteral("CROSS JOIN LATERAL (SELECT CASE WHEN %1.antecipacao = 'S' THEN COALESCE(p.antecipacao_juro, 0)%2 END "
                          "AS taxa, CASE WHEN %1.antecipacao = 'S' THEN 1%3 END AS dias) t")
        .arg(QLatin1String(a), fee, dias);
}

// One single-payment section: the card amount net of the fee, paid `dias` after the row's date.
QString secaoAvista(int ordem, const char* secao, const char* tabela, const char* a, const char* chave, const char* data,
                    const char* valida)
{
    // A card amount of 200.00 with a fee of 3 gives 200 - 200 * 3 / 100 = 194.00, and with 30 days
    // it falls due 30 days after the row's date. Without a settings row for :wE the left join
    // still keeps the sale, with fee 0 and 0 days. The join counts on one settings row per
    // station, since a second would list each card row twice. A null credit type is read as 'V',
    // so it belongs here.
    return QStringLiteral("SELECT %1 AS ordem, '%2' AS secao, %3.%4 AS lanc, %3.codigo_cliente, %3.nome_cliente, %3.%5 AS data, "
                          "%3.cartao, ROUND(%3.cartao - %3.cartao * t.taxa / 100, 2) AS cartao2, %3.%5 + t.dias AS "
                          "data_reembolso, %6 FROM %7 %3 LEFT JOIN parametros_cartao p ON p.estacao = :wE %8 WHERE "
                          "%3.cartao > 0 AND %9 AND (%3.tipo_cartao = 'D' OR COALESCE(%3.tipo_cartao_credito, 'V') <> 'P' OR "
                          "%3.antecipacao = 'S') {tipo|%3.} {bandeira|%3.}")
        .arg(ordem)
        .arg(QLatin1String(secao), QLatin1String(a), QLatin1String(chave), QLatin1String(data), textosCartao(a),
             QLatin1String(tabela), taxaCartao(a), QLatin1String(valida));
}

// One instalment section: each instalment as due (the day after the row's date when advanced); the
// row's card amount on its first instalment of the period only, so each sale or movement counts once.
QString secaoParcelada(int ordem, const char* secao, const char* tabela, const char* a, const char* parcelas, const char* chave,
                       const char* data, const char* valida)
{
    // The window function runs after the WHERE, so the period has to be tested in here: tested
    // only outside, the row carrying the amount could be an instalment that is then cut away. Take
    // a 300.00 sale in three instalments of 100.00, with the last two in the period: the second
    // shows 300.00 and the third 0, and each shows 100.00 to receive. The instalment's pk settles
    // equal due dates, so exactly one row is first.
    return QStringLiteral("SELECT %1 AS ordem, '%2' AS secao, %3.%4 AS lanc, %3.codigo_cliente, %3.nome_cliente, %3.%5 AS data, "
                          "CASE WHEN row_number() OVER (PARTITION BY %3.%4 ORDER BY pa.vencimento, pa.pk) = 1 THEN %3.cartao "
                          "ELSE 0 END AS cartao, pa.valor AS cartao2, CASE WHEN %3.antecipacao = 'S' THEN %3.%5 + 1 ELSE "
                          "pa.vencimento END AS data_reembolso, %6 FROM %7 %3 JOIN %8 pa ON pa.%4 = %3.%4 WHERE %3.cartao > 0 "
                          "AND %9 AND (CASE WHEN %3.antecipacao = 'S' THEN %3.%5 + 1 ELSE pa.vencimento END) BETWEEN :pDe AND "
                          ":pAte {tipo|%3.} {bandeira|%3.}")
        .arg(ordem)
        .arg(QLatin1String(secao), QLatin1String(a), QLatin1String(chave), QLatin1String(data), textosCartao(a),
             QLatin1String(tabela), QLatin1String(parcelas), QLatin1String(valida));
}

QString colunasCheque(const char* a)
{
    // One list for the three cheque sources, which a UNION joins by position. A null baixa becomes
    // 'N' here, so the filter on x.baixa finds such a cheque under "Não". The source's own number
    // is not in the list because its column differs: numero, lancamento, or none.
    return QStringLiteral("%1.vencimento, %1.valor, %1.numero_cheque, %1.data_baixa, COALESCE(%1.baixa, 'N') AS baixa, "
                          "COALESCE(%1.nome_cliente, '') AS nome_cliente, %1.titular, %1.nome_banco, %1.numero_banco, "
                          "%1.agencia, %1.numero_conta")
        .arg(QLatin1String(a));
}

}  // namespace

// Lists cheques from three sources, marked V for sales, C for cash movements and O for the cheque
// table, by customer and due date. The period applies to the due date, so a cheque without one is
// not listed.
Declaracao ChequesPre()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioPeriodoChequePre");
    r.caption = QStringLiteral("Relatório de Cheques Pré");
    // Both ends of the period are declared without a default date.
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // Each option carries its label, its value and the condition it adds to the query; "Todas"
    // adds none. The conditions name x, the outer alias, because {baixa} stands outside the UNION.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("baixa"), QStringLiteral("Baixa?"),
                                          {{QStringLiteral("Todas"), QStringLiteral("T"), {}},
                                           {QStringLiteral("Sim"), QStringLiteral("S"), QStringLiteral(" AND x.baixa = 'S' ")},
                                           {QStringLiteral("Não"), QStringLiteral("N"), QStringLiteral(" AND x.baixa = 'N' ")}})};
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório Cheques Pré");
    v.papel = report::Papel::a4(false);
    // A cheque of a reversed cash movement is no longer the store's, nor one of a sale that is not
    // posted (never, or reversed).
    v.consultas = {ConsultaDecl{
        QStringLiteral("cheques"),
        QStringLiteral("SELECT x.* FROM (SELECT 'V' AS tipo, v5.numero, ") + colunasCheque("v5") +
            QStringLiteral(" FROM vendas5 v5 WHERE NOT EXISTS (SELECT 1 FROM vendas1 v1 WHERE v1.numero = v5.numero AND "
                           "COALESCE(v1.lancado, 'N') <> 'S') UNION ALL SELECT 'C', c5.lancamento, ") + colunasCheque("c5") +
            QStringLiteral(" FROM caimov5 c5 WHERE NOT EXISTS (SELECT 1 FROM caimov1 c1 WHERE c1.lancamento = c5.lancamento AND "
                           "c1.estornado = 'S') UNION ALL SELECT 'O', NULL, ") +
            colunasCheque("ch") +
            QStringLiteral(" FROM cheque ch) x WHERE x.vencimento BETWEEN :pDe AND :pAte {baixa} ORDER BY x.nome_cliente, "
                           "x.vencimento, x.tipo, x.numero_cheque")}};
    v.colunas = {ColunaRelatorio(QStringLiteral("N° Cheque"), QStringLiteral("numero_cheque"), 30, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 30),
                 ColunaRelatorio(QStringLiteral("Titular"), QStringLiteral("titular"), 60),
                 dinheiroCaixa("Valor", "valor", 30),
                 ColunaRelatorio(QStringLiteral("Data Baixa"), QStringLiteral("data_baixa"), 30)};
    // Grouping by customer goes with the query's ORDER BY, which starts with nome_cliente; another
    // leading sort key would scatter a customer's cheques and break up the group totals.
    v.campoGrupo = QStringLiteral("nome_cliente");
    v.legendaGrupo = QStringLiteral("Nome Cliente: ");
    v.legendaTotalGrupo = QStringLiteral("TOTAL DO CLIENTE ");
    v.legendaTotais = QStringLiteral("TOTAL GERAL");
    r.variantes = {v};
    return r;
}

// Lists what card operators are to pay in the period, in four sections: single-payment sales,
// sales in instalments, and the same two for receipts. The period is that of the payment day, not
// of the sale. A single payment whose kind and brand have no setting has a null payment day, which
// BETWEEN rejects, so it does not appear.
Declaracao ReembolsoCartoes()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioReembolsoCartoesAvista");
    r.caption = QStringLiteral("Relatório de Reembolso de Cartões de Crédito e Débito ");
    // Binds :wE to the issuer's estacao. The fees and days of that one station apply to every row
    // listed, whichever station made the sale.
    r.parametrosEmitente = {{QStringLiteral(":wE"), QStringLiteral("estacao")}};
    // The kind and brand conditions go inside the sections, where the table is called v or c, so
    // their texts leave the alias open as %1 and the placeholders supply it, as in {tipo|v.}. The
    // credit type is chosen outside by section number instead: 1 and 3 are single payments, 2 and
    // 4 instalments. Debit rows therefore come under "à Vista". These numbers must match the first
    // argument of the secaoAvista and secaoParcelada calls below.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo de Cartão"),
                                          {{QStringLiteral("Todos"), QStringLiteral("T"), {}},
                                           {QStringLiteral("Débito"), QStringLiteral("D"), QStringLiteral(" AND %1tipo_cartao = 'D' ")},
                                           {QStringLiteral("Crédito"), QStringLiteral("C"), QStringLiteral(" AND %1tipo_cartao = 'C' ")}}),
                 relatorios::filtroOpcoes(QStringLiteral("tipo_cartao_credito"), QStringLiteral("Tipo Crédito"),
                                          {{QStringLiteral("Todos"), QStringLiteral("T"), {}},
                                           {QStringLiteral("à Vista"), QStringLiteral("V"), QStringLiteral(" AND x.ordem IN (1, 3) ")},
                                           {QStringLiteral("Parcelado"), QStringLiteral("P"), QStringLiteral(" AND x.ordem IN (2, 4) ")}}),
                 relatorios::filtroOpcoes(QStringLiteral("bandeira"), QStringLiteral("Bandeira"),
                                          {{QStringLiteral("Todas"), QStringLiteral("T"), {}},
                                           {QStringLiteral("Visa"), QStringLiteral("V"), QStringLiteral(" AND %1bandeira = 'V' ")},
                                           {QStringLiteral("Master"), QStringLiteral("M"), QStringLiteral(" AND %1bandeira = 'M' ")},
                                           {QStringLiteral("Outras"), QStringLiteral("O"), QStringLiteral(" AND %1bandeira = 'O' ")}})};
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório de Reembolso de Cartões de Débito e Crédito");
    v.papel = report::Papel::a4(false);
    v.cabecalhoEmitente = true;
    // The sections are joined by position, so secaoAvista and secaoParcelada must return the same
    // columns in the same order. Each call names the table, its alias, its key and date columns
    // and its test for a valid row: sales must be posted, receipts not reversed. The outer period
    // test is what limits the single payments, whose payment day is only known once computed.
    v.consultas = {ConsultaDecl{
        QStringLiteral("reembolsos"),
        QStringLiteral("SELECT x.* FROM (") + secaoAvista(1, "VENDAS", "vendas1", "v", "numero", "emissao", "v.lancado = 'S'") +
            QStringLiteral(" UNION ALL ") +
            secaoParcelada(2, "VENDAS PARCELADAS", "vendas1", "v", "vendas4", "numero", "emissao", "v.lancado = 'S'") +
            QStringLiteral(" UNION ALL ") + secaoAvista(3, "RECEBIMENTOS", "caimov1", "c", "lancamento", "data", "c.estornado = 'N'") +
            QStringLiteral(" UNION ALL ") +
            secaoParcelada(4, "RECEBIMENTOS PARCELADOS", "caimov1", "c", "caimov4", "lancamento", "data", "c.estornado = 'N'") +
            QStringLiteral(") x WHERE x.data_reembolso BETWEEN :pDe AND :pAte {tipo_cartao_credito} ORDER BY x.ordem, "
                           "x.data_reembolso, x.lanc")}};
    v.colunas = {ColunaRelatorio(QStringLiteral("Lanc."), QStringLiteral("lanc"), 14, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("data"), 18),
                 ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 14, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 40),
                 ColunaRelatorio(QStringLiteral("Tipo Cartão"), QStringLiteral("tipo_cartao"), 18),
                 ColunaRelatorio(QStringLiteral("Bandeira"), QStringLiteral("bandeira"), 16),
                 dinheiroCaixa("Valor", "cartao", 22),
                 ColunaRelatorio(QStringLiteral("Data Receita"), QStringLiteral("data_reembolso"), 20),
                 dinheiroCaixa("Valor à Receber", "cartao2", 26)};
    // Only the summed columns get a currency sign in their totals; the rows keep the plain mask.
    // This has to run after the columns are filled.
    for (ColunaRelatorio& c : v.colunas)
        if (c.soma) c.mascaraTotal = QStringLiteral("R$ #,##0.00");
    // The sort by x.ordem keeps each section's rows together, as grouping by its name needs.
    v.campoGrupo = QStringLiteral("secao");
    v.legendaTotais = QStringLiteral("Total Geral");
    r.variantes = {v};
    return r;
}

// Lists the instalments of credit card sales and receipts, one row per instalment with its own
// value and due date. Only rows marked as credit in instalments count, and a sale must be posted
// or a receipt not reversed.
Declaracao CartoesParcelados()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioPeriodoCArtoesParcelado");
    r.caption = QStringLiteral("Relatório Cartões Parcelados");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    // The period is not fixed in the query but comes with the chosen option, which decides whether
    // it applies to the due date or to the issue date. Both options carry :pDe and :pAte, so the
    // query uses the period either way.
    r.filtros = {relatorios::filtroOpcoes(
        QStringLiteral("filtrar"), QStringLiteral("Filtrar Por"),
        {{QStringLiteral("Vencimento"), QStringLiteral("V"), QStringLiteral(" AND x.vencimento BETWEEN :pDe AND :pAte ")},
         {QStringLiteral("Emissão"), QStringLiteral("E"), QStringLiteral(" AND x.emissao BETWEEN :pDe AND :pAte ")}})};
    // The brand's text is returned under the name cartao, which in vendas1 and caimov1 is the
    // amount paid by card. The printed column "Bandeira" reads this alias. %1 is filled separately
    // for each branch.
    const QString marca = QStringLiteral("CAST(CASE %1.bandeira WHEN 'M' THEN 'MASTER' WHEN 'V' THEN 'VISA' WHEN 'O' THEN "
                                         "'OUTROS' END AS VARCHAR(20)) AS cartao");
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório Cartões Parcelados");
    v.papel = report::Papel::a4(false);
    // The second branch's c.data appears as x.emissao, because a UNION takes its column names from
    // the first SELECT; that is how the issue date filter reaches receipts too. WHERE true is
    // there so that the filter's text can begin with AND.
    v.consultas = {ConsultaDecl{
        QStringLiteral("parcelados"),
        QStringLiteral("SELECT x.* FROM (SELECT 1 AS ordem, 'Vendas' AS secao, v.numero AS lanc, v.codigo_cliente, v.nome_cliente, ") +
            marca.arg(QLatin1String("v")) +
            QStringLiteral(", v4.vencimento, v.emissao, v4.valor FROM vendas1 v JOIN vendas4 v4 ON v4.numero = v.numero WHERE "
                           "v.cartao > 0 AND v.tipo_cartao = 'C' AND v.tipo_cartao_credito = 'P' AND v.lancado = 'S' UNION ALL "
                           "SELECT 2, 'Recebimentos', c.lancamento, c.codigo_cliente, c.nome_cliente, ") +
            marca.arg(QLatin1String("c")) +
            QStringLiteral(", c4.vencimento, c.data, c4.valor FROM caimov1 c JOIN caimov4 c4 ON c4.lancamento = c.lancamento WHERE "
                           "c.cartao > 0 AND c.tipo_cartao = 'C' AND c.tipo_cartao_credito = 'P' AND c.estornado = 'N') x WHERE "
                           "true {filtrar} ORDER BY x.ordem, x.nome_cliente, x.vencimento, x.lanc")}};
    v.colunas = {ColunaRelatorio(QStringLiteral("Nº"), QStringLiteral("lanc"), 18, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 16, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 60),
                 ColunaRelatorio(QStringLiteral("Bandeira"), QStringLiteral("cartao"), 24),
                 ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 24),
                 dinheiroCaixa("Valor", "valor", 28)};
    // The secao texts differ between the branches and x.ordem sorts first, so each forms one
    // unbroken group.
    v.campoGrupo = QStringLiteral("secao");
    v.legendaTotais = QStringLiteral("Total Geral Cartões Parcelados .:");
    r.variantes = {v};
    return r;
}

// Lists the audited register operations of a period, grouped by who authorised them. The operation
// names in kOperacoes feed both the filter marks and the CASE that prints the name, so the screen
// and the paper use the same words.
Declaracao AuditoriaPDV()
{
    // The position gives the stored code: the first name is operation 1, the thirteenth 13.
    // Inserting or reordering names would relabel existing records. The names are placed between
    // quotes in the SQL as they are, so they must not contain an apostrophe.
    static const char* const kOperacoes[] = {"Abertura de Caixa",    "Sangria de Caixa",     "Suprimento de Caixa",
                                             "Fechamento de Caixa",  "Desconto",             "Cancelamento de Item",
                                             "Alterar Quantidade",   "Cancelar Cupom",       "Abre Gaveta",
                                             "Prazo de Cheque",      "Vasilhames",           "Limite Ultrapassado",
                                             "Suspender Caixa"};
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioPDVAuditoria");
    r.caption = QStringLiteral("Relatório PDV Auditoria");
    r.periodo.mensagem = QStringLiteral("Período Incorreto !");
    // The condition and its :nCod parameter belong together and stand in the query only through
    // {codigo}. The code compared is that of the person who authorised, not of the operator.
    r.filtros.push_back(relatorios::filtroCodigo(
        QStringLiteral("codigo"), QStringLiteral("Código"),
        relatorios::pesquisaDe(QStringLiteral("vendedores"), QStringLiteral("Pesquisa De ")),
        QStringLiteral(" AND a.codigo_vendedor_autorizou = :nCod "), QStringLiteral(":nCod")));
    // Applies to the filter just added, so it must come before the marks below are appended.
    r.filtros.back().mensagemNaoEncontrado = QStringLiteral("Código Não Encontrado !");
    // One mark per operation, all ticked: the report takes the ticked ones.
    QString casos, marcas;
    // The bound equals the number of names and must change with it.
    for (int i = 0; i < 13; ++i) {
        const QString nome = QStringLiteral("operacao%1").arg(i + 1);
        // The mark adds an alternative, not a restriction: its text begins with OR and goes into a
        // parenthesis of the query. For i = 0 the filter is operacao1 and its text is " OR
        // a.operacao = 1 ".
        relatorios::FiltroDecl f = relatorios::filtroMarca(nome, QString::fromUtf8(kOperacoes[i]),
                                                           QStringLiteral(" OR a.operacao = %1 ").arg(i + 1));
        // Set before the push, since the list keeps a copy of f.
        f.padrao = 1;
        r.filtros.push_back(f);
        // casos collects the printed name of each code and marcas the placeholder of each mark;
        // both go into the query below by a single arg call.
        casos += QStringLiteral(" WHEN %1 THEN '%2'").arg(i + 1).arg(QString::fromUtf8(kOperacoes[i]));
        marcas += QStringLiteral(" {%1}").arg(nome);
    }
    VarianteDecl v;
    v.papel = report::Papel::a4(false);
    v.mensagemSemRegistros = QStringLiteral("Nenhuma informação no período selecionado!");
    // The leading false makes the parenthesis valid when no mark adds its text, and it then
    // selects nothing. With marks 1 and 4 ticked it reads as false OR operation 1 OR operation 4.
    // In autorizou the null code and name are replaced before joining, since one null would make
    // the whole text null; code 7 without a name gives "7 - ".
    v.consultas = {ConsultaDecl{
        QStringLiteral("auditoria"),
        QStringLiteral("SELECT a.codigo, a.data, a.hora, a.operacao, CAST(CASE a.operacao%1 END AS VARCHAR(30)) AS operacao_texto, "
                       "a.acao_executada, a.codigo_vendedor, a.nome_vendedor, COALESCE(a.codigo_vendedor_autorizou::text, '') || "
                       "' - ' || COALESCE(a.nome_vendedor_autorizou, '') AS autorizou FROM auditoria a WHERE a.data BETWEEN :pDe "
                       "AND :pAte {codigo} AND (false%2) ORDER BY a.codigo_vendedor_autorizou, a.data, a.hora")
            .arg(casos, marcas)}};
    v.colunas = {ColunaRelatorio(QStringLiteral("Data"), QStringLiteral("data"), 20),
                 ColunaRelatorio(QStringLiteral("Hora"), QStringLiteral("hora"), 30),
                 ColunaRelatorio(QStringLiteral("Operação"), QStringLiteral("operacao_texto"), 36),
                 ColunaRelatorio(QStringLiteral("Ação Executada"), QStringLiteral("acao_executada"), 50),
                 ColunaRelatorio(QStringLiteral("Operador"), QStringLiteral("nome_vendedor"), 44)};
    // The group is the joined text of code and name, while the rows are sorted by the code it
    // begins with.
    v.campoGrupo = QStringLiteral("autorizou");
    v.legendaGrupo = QStringLiteral("Autorizado por: ");
    r.variantes = {v};
    return r;
}

// Lists posted sales one per row, with average term, returned value and the gap between total and
// instalments. Items and instalments are each summed in a lateral subquery that gives one row per
// sale; joined directly they would multiply each other. Instalments at 30 and 45 days give 75 / 2
// = 37.5, rounded to 38; the numeric cast keeps the half. A total of 100.00 against three
// instalments of 33.33 leaves a difference of 0.01. The average in the footer is set by column
// index, so a column inserted before "P.  M." shifts it.
Declaracao Vendas()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioVendas");
    r.caption = QStringLiteral("Relatório De Vendas");
    r.textoPlanilhaPropria = QStringLiteral("Gerar");
    r.arquivoPlanilhaPropria = QStringLiteral("RELATORIO_DE_VENDAS");
    // The function that makes this report's own spreadsheet, which is separate from the printed
    // layout.
    r.planilhaPropria = &PlanilhaVendas;
    // The mark "listar_vendas" adds OR true inside the parenthesis of the date test, so ticking it
    // lifts the period and nothing else: the posted test, the fiscal choice, station and shift
    // still apply. The station and shift filters bring their own parameters, so :wEst and :wTurno
    // occur only in those texts.
    r.filtros = {
        relatorios::filtroOpcoes(
            QStringLiteral("GrupoCupom"), QStringLiteral("Listar Vendas por: "),
            {{QStringLiteral("Todos"), QStringLiteral("T"), QStringLiteral(" AND v.xml_cancelado IS NULL ")},
             {QStringLiteral("Cupom Fiscal"), QStringLiteral("F"),
              QStringLiteral(" AND v.xml_cancelado IS NULL AND v.np IN ('C', 'S', 'N') ")},
             {QStringLiteral("Cupom não Fiscal"), QStringLiteral("N"), QStringLiteral(" AND v.np = 'P' ")}}),
        relatorios::filtroMarca(QStringLiteral("listar_vendas"), QStringLiteral("Listar todas vendas ?"), QStringLiteral(" OR true ")),
        relatorios::filtroInteiro(QStringLiteral("caixa"), QStringLiteral("Caixa"), QStringLiteral(" AND v.estacao = :wEst "),
                                  QStringLiteral(":wEst")),
        relatorios::filtroInteiro(QStringLiteral("turno"), QStringLiteral("Turno"), QStringLiteral(" AND v.turno = :wTurno "),
                                  QStringLiteral(":wTurno"))};
    VarianteDecl v;
    v.papel = report::Papel::a4(true);
    // Posted sales only, whatever their fiscal mode. The returned items' value is their line value,
    // which the posting stores net of the line's discount. A return's posting already takes what it
    // refunds (and the instalments it settles) off the sale's total, so the total is the header's as
    // it stands: taking the returned value off again counted each return twice and left the report
    // below the closing. The first eight columns are the sheet's.
    v.consultas = {ConsultaDecl{
        QStringLiteral("vendas"),
        QStringLiteral(
            "SELECT v.numero, v.nome_vendedor, v.codigo_cliente, v.nome_cliente, (SELECT c.cpf FROM clientes c WHERE c.codigo = "
            "v.codigo_cliente) AS cpf, v.emissao, COALESCE(v.descricao, 'À VISTA') AS descricao, COALESCE(v.total, 0) - "
            "COALESCE(v.vale_compra, 0) AS valor, v.np, CAST(CASE WHEN v.tipo = 'V' THEN 'A Vista' WHEN v.tipo = "
            "'P' AND v.boleto = 'S' THEN 'Prazo-Boleto' WHEN v.tipo = 'P' AND v.boleto = 'N' THEN 'Prazo-Carnê' END AS "
            "VARCHAR(20)) AS tipo, v.hora, v.documento, to_char(v.emissao, 'DD/MM/YYYY') || ' ' || COALESCE(to_char(v.hora, "
            "'HH24:MI:SS'), '') AS emissao_hora, COALESCE(v.sub_total, 0) AS sub_total, COALESCE(v.desconto, 0) AS desconto, "
            "COALESCE(v.total, 0) AS total, COALESCE(p.prazo_medio, 0) AS prazo_medio, CASE WHEN v.tipo = 'V' THEN "
            "0 WHEN v.tipo = 'P' THEN COALESCE(v.total, 0) - COALESCE(p.parcelas, 0) END AS diferenca, v.codigo_vendedor, "
            "d.devolucao FROM vendas1 v CROSS JOIN LATERAL (SELECT COALESCE(SUM(v2.valor_total), 0) AS devolucao FROM vendas2 v2 "
            "WHERE v2.numero = v.numero AND v2.devolvido = 'S' AND COALESCE(v2.estornado, 'N') <> 'S') d "
            "LEFT JOIN LATERAL (SELECT ROUND(SUM(v3.vencimento - "
            "v.emissao)::numeric / NULLIF(COUNT(*), 0)) AS prazo_medio, SUM(COALESCE(v3.valor, 0)) AS parcelas FROM vendas3 v3 "
            "WHERE v3.numero = v.numero) p ON true WHERE v.lancado = 'S' {GrupoCupom} AND (v.emissao BETWEEN :pDe AND :pAte "
            "{listar_vendas}) {caixa} {turno} ORDER BY v.emissao, v.numero")}};
    // The emission's date and time whole ("dd/mm/yyyy hh:mm:ss"): the number and document columns
    // give it the room.
    v.colunas = {ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("numero"), 16, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Tipo"), QStringLiteral("tipo"), 20),
                 ColunaRelatorio(QStringLiteral("Documento"), QStringLiteral("documento"), 14, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao_hora"), 34),
                 ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 14, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 44),
                 dinheiroCaixa("Sub-Total", "sub_total", 20),
                 dinheiroCaixa("Desc.", "desconto", 16),
                 dinheiroCaixa("Total", "total", 20),
                 ColunaRelatorio(QStringLiteral("Vendedor"), QStringLiteral("nome_vendedor"), 30),
                 ColunaRelatorio(QStringLiteral("P.  M."), QStringLiteral("prazo_medio"), 10, Alinhamento::Direita, {}, true),
                 dinheiroCaixa("Diferença", "diferenca", 18),
                 dinheiroCaixa("Devolução", "devolucao", 18)};
    // the footer gives the average term of the sales listed, beside the money's sums
    v.colunas[10].agregado = report::Agregado::Media;
    v.legendaTotais = QStringLiteral("Total");
    // One label for each of the 20 columns of the SELECT, in its order and not in that of the
    // printed columns. A column added to the query needs its label at the same position, or the
    // headings after it move off their data.
    v.rotulosPlanilha = {QStringLiteral("NÚMERO VENDA"),   QStringLiteral("VENDEDOR"),           QStringLiteral("CÓDIGO"),
                         QStringLiteral("CLIENTE"),        QStringLiteral("CPF DO CLIENTE"),     QStringLiteral("EMISSÃO"),
                         QStringLiteral("FORMA DE PAGAMENTO"), QStringLiteral("VALOR"),          QStringLiteral("NP"),
                         QStringLiteral("TIPO"),           QStringLiteral("HORA"),               QStringLiteral("DOCUMENTO"),
                         QStringLiteral("EMISSÃO E HORA"), QStringLiteral("SUB-TOTAL"),          QStringLiteral("DESCONTO"),
                         QStringLiteral("TOTAL"),          QStringLiteral("PRAZO MÉDIO"),        QStringLiteral("DIFERENÇA"),
                         QStringLiteral("CÓDIGO VENDEDOR"), QStringLiteral("DEVOLUÇÃO")};
    r.variantes = {v};
    return r;
}

// Shows the period's totals, each session of the period and today's sessions in a single list. The
// first part has no GROUP BY, so it gives one row even when the period has no session, with zeros
// in the money columns.
Declaracao TotalCaixa()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioTotalCaixa");
    r.caption = QStringLiteral("Relatório Total De Caixa");
    QString somas;
    // Each name becomes a sum under its own name. The inner COALESCE is for null amounts and the
    // outer one for no rows at all, where SUM gives null.
    for (const char* c : {"abertura_total", "sangria_total", "venda_total", "receb_total", "dinheiro", "cheque_bom", "cheque_pre",
                          "cartao", "ticket", "outros", "troco", "juros", "desconto", "fechamento"})
        somas += QStringLiteral(", COALESCE(SUM(COALESCE(%1, 0)), 0) AS %1").arg(QLatin1String(c));
    // Kept out of the loop because the result is named suprimento_total while the table's column
    // is suprim_total.
    somas += QStringLiteral(", COALESCE(SUM(COALESCE(suprim_total, 0)), 0) AS suprimento_total");
    // The period's totals, its sessions one by one, and today's sessions whatever the period: one
    // list in three parts.
    VarianteDecl v;
    v.papel = report::Papel::a4(true);
    // The same sums go into all three parts through the repeated %1, which keeps the UNION's
    // columns aligned. The nulls in the first part are cast because that branch has no date or
    // numbers of its own to give them a type. Today's part depends on :pHoje alone, so it is
    // filled even when the period lies elsewhere.
    v.consultas = {ConsultaDecl{
        QStringLiteral("total_caixa"),
        QStringLiteral("SELECT x.* FROM (SELECT 1 AS ordem, 'TOTAL DO PERÍODO' AS parte, NULL::date AS data, NULL::integer AS numero, "
                       "NULL::integer AS estacao, '' AS fechado%1 FROM caixa WHERE data BETWEEN :pDe AND :pAte UNION ALL SELECT 2, "
                       "'CAIXAS DO PERÍODO', data, numero, estacao, CASE fechado WHEN 'S' THEN 'SIM' WHEN 'N' THEN 'NÃO' END%1 FROM "
                       "caixa WHERE data BETWEEN :pDe AND :pAte GROUP BY data, numero, estacao, fechado UNION ALL SELECT 3, "
                       "'CAIXAS DE HOJE', data, numero, estacao, fechado%1 FROM caixa WHERE data = :pHoje GROUP BY data, numero, "
                       "estacao, fechado) x ORDER BY x.ordem, x.data, x.estacao, x.numero")
            .arg(somas)}};
    // No column is summed: a session of the period is already in the first part's totals and again
    // in its own row, and once more under today if it is today's. A footer sum would count it two
    // or three times. The column headed "PIX" prints the field ticket.
    v.colunas = {ColunaRelatorio(QStringLiteral("Data"), QStringLiteral("data"), 18),
                 ColunaRelatorio(QStringLiteral("Caixa"), QStringLiteral("numero"), 12, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Est."), QStringLiteral("estacao"), 8, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Fechado"), QStringLiteral("fechado"), 12),
                 dinheiroCaixa("Abertura", "abertura_total", 20, false),
                 dinheiroCaixa("Sangria", "sangria_total", 18, false),
                 dinheiroCaixa("Suprimento", "suprimento_total", 18, false),
                 dinheiroCaixa("Vendas", "venda_total", 20, false),
                 dinheiroCaixa("Recebimentos", "receb_total", 20, false),
                 dinheiroCaixa("Dinheiro", "dinheiro", 20, false),
                 dinheiroCaixa("Cheque", "cheque_bom", 18, false),
                 dinheiroCaixa("Cheque Pré", "cheque_pre", 18, false),
                 dinheiroCaixa("Cartão", "cartao", 18, false),
                 dinheiroCaixa("PIX", "ticket", 16, false),
                 dinheiroCaixa("Fechamento", "fechamento", 22, false)};
    // x.ordem sorts first, so the three parts follow one another as whole groups.
    v.campoGrupo = QStringLiteral("parte");
    r.variantes = {v};
    return r;
}

// Gives one row per day of posted sales, with the payment forms, the cost of the items and the
// profit. The day's sales (d) and items (i) are added up apart and then joined by day, because
// joining items to sales first would repeat a sale's total for each of its items. The left join
// keeps a day that has sales but no counted items, with cost and revenue 0. Cash is net of change:
// 50.00 received with 8.00 given back counts as 42.00.
Declaracao ResumoVendas()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioResumoVendas");
    r.caption = QStringLiteral("Relatório De Resumo De Vendas");
    r.textoPlanilhaPropria = QStringLiteral("Excel");
    r.planilhaPropria = &PlanilhaResumoVendas;
    // The station condition is used in both halves of the query, bare in one and with the alias v1
    // in the other, so its text leaves the alias open as %1. Both uses must stay, or the cost
    // would come from stations whose sales are not in the row.
    r.filtros = {relatorios::filtroInteiro(QStringLiteral("caixa"), QStringLiteral("Caixa"), QStringLiteral(" AND %1estacao = :wEst "),
                                           QStringLiteral(":wEst"))};
    VarianteDecl v;
    v.papel = report::Papel::a4(true);
    v.mensagemSemRegistros = QStringLiteral("Nenhum Registro encontrado");
    // The items' figures join the day's sales by their day. A day whose items cost nothing has no
    // markup (left empty); each day's markup is divided by the days listed, so the column's sum is
    // their average. An item's value is stored net of its discount. The profit is taken from the
    // cost as it stands and rounded once (the cost printed beside it is rounded on its own). A
    // returned row is no longer sold (its goods are back in stock, and the row kept as history of a
    // refund reversed at the register has its goods back on another line).
    v.consultas = {ConsultaDecl{
        QStringLiteral("resumo"),
        QStringLiteral(
            "WITH d AS (SELECT emissao, SUM(CASE WHEN tipo = 'V' THEN COALESCE(total, 0) ELSE 0 END) AS valor_vista, SUM(CASE WHEN "
            "tipo = 'P' THEN COALESCE(total, 0) ELSE 0 END) AS valor_prazo, SUM(COALESCE(total, 0)) AS valor_total, "
            "SUM(COALESCE(dinheiro, 0)) - SUM(COALESCE(troco, 0)) AS dinheiro, SUM(COALESCE(cheque_bom, 0)) AS cheque_bom, "
            "SUM(COALESCE(cheque_pre, 0)) AS cheque_pre, SUM(COALESCE(cartao, 0)) AS cartao, SUM(COALESCE(vale_compra, 0)) AS "
            "vale_compra, SUM(COALESCE(ticket, 0)) AS pix FROM vendas1 WHERE lancado = 'S' AND emissao BETWEEN :pDe AND :pAte "
            "{caixa} GROUP BY emissao), i AS (SELECT v1.emissao, ROUND(SUM(v2.custo_un * v2.qtd), 2) AS custo, "
            "SUM(v2.custo_un * v2.qtd) AS custo_exato, "
            "ROUND(SUM(COALESCE(v2.valor_total, 0)), 2) AS receita FROM vendas1 v1 JOIN vendas2 v2 ON v2.numero = v1.numero WHERE "
            "v1.lancado = 'S' AND COALESCE(v2.devolvido, 'N') <> 'S' AND v1.emissao BETWEEN :pDe AND :pAte {caixa|v1.} "
            "GROUP BY v1.emissao) SELECT d.*, "
            "COALESCE(i.custo, 0) AS custo, COALESCE(i.receita, 0) AS receita, ROUND(COALESCE(i.receita, 0) - COALESCE(i.custo_exato, "
            "0), 2) AS lucro, CASE WHEN COALESCE(i.custo, 0) = 0 THEN NULL ELSE ROUND(ROUND((i.receita - i.custo) * 100 / "
            "i.custo, 2) / COUNT(*) OVER (), 4) END AS lucro_porcentagem FROM d LEFT JOIN i ON i.emissao = d.emissao ORDER BY "
            "d.emissao")}};
    // The markup is a summed column on purpose. With two days listed, revenue 150 on cost 100 is
    // 50.00 and 120 on 100 is 20.00; the query returns 25 and 10, and the footer's 35 is their
    // average. A row thus shows its share of that average, and a day without markup still counts
    // among the days. The columns find their data by field name, so their order may differ from
    // the query's.
    v.colunas = {ColunaRelatorio(QStringLiteral("Data"), QStringLiteral("emissao"), 18),
                 dinheiroCaixa("Venda A Vista", "valor_vista", 21.5),
                 dinheiroCaixa("Venda A Prazo", "valor_prazo", 21.5),
                 dinheiroCaixa("Venda Total", "valor_total", 21.5),
                 dinheiroCaixa("Dinheiro", "dinheiro", 21.5),
                 dinheiroCaixa("Cheque Bom", "cheque_bom", 21.5),
                 dinheiroCaixa("Cheque Pre", "cheque_pre", 21.5),
                 dinheiroCaixa("Cartão", "cartao", 21.5),
                 dinheiroCaixa("Vale Compra", "vale_compra", 21.5),
                 dinheiroCaixa("Pix", "pix", 21.5),
                 dinheiroCaixa("Custo Total", "custo", 21.5),
                 dinheiroCaixa("% Lucro", "lucro_porcentagem", 21.5),
                 dinheiroCaixa("Lucro R$", "lucro", 21.5)};
    v.legendaTotais = QStringLiteral("Total");
    // These 14 labels follow the SELECT: the ten columns of d, then cost, revenue, profit and
    // markup. Revenue has a label here though it is not printed, and profit comes before markup,
    // the reverse of the printed order.
    v.rotulosPlanilha = {QStringLiteral("Emissão"),     QStringLiteral("Venda A Vista"), QStringLiteral("Venda A Prazo"),
                         QStringLiteral("Venda Total"), QStringLiteral("Dinheiro"),      QStringLiteral("Cheque Bom"),
                         QStringLiteral("Cheque Pré"),  QStringLiteral("Cartao"),        QStringLiteral("Vale Compra"),
                         QStringLiteral("PIX"),         QStringLiteral("Custo Total"),   QStringLiteral("Receita Itens"),
                         QStringLiteral("Lucro R$"),    QStringLiteral("Lucro %")};
    r.variantes = {v};
    return r;
}

// Puts the cash reports into the common registry. It may be called repeatedly; calls after the
// first return without doing anything.
void RegistrarDeclaracoesCaixa()
{
    static bool feito = false;
    if (feito) return;
    // Set before the loop, so a call arriving while the registration is still running also returns
    // at once.
    feito = true;
    // The functions are listed by address and each is called once, its result going straight to
    // the registry. A new report needs its function added here to be registered with the others.
    for (Declaracao (*f)() : {&ChequesPre, &ReembolsoCartoes, &CartoesParcelados, &AuditoriaPDV, &Vendas, &TotalCaixa,
                                &MovimentoCaixaSimplificado, &ResumoVendas,
                                &MovimentoCaixaRecebidos, &MovimentoCaixaSimples,
                                &MovimentoCaixaDetalhado}) relatorios::Declaracoes().registrar(f());
}

}  // namespace relatorios_caixa
