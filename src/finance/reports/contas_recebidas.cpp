// The receipts of a period read from the valid cash lines that settled receivables: full receipts by
// the instalment's settlement date, partial ones ("*") by the cash line's date, in one list (no work
// table); and the instalments of each debt collector's customers with the collector's commission on
// the nominal value.
#include "declaracoes_financeiro.h"

namespace relatorios_financeiro {

namespace {


// One selection of the merged list; %1 its own columns, %2 its own condition. A line that reverses
// a receipt (negative amount) shows the instalment's value negated.
const QString kParteRecebidas = QStringLiteral(
    "SELECT %1, caimov2.lancamento, receber.emissao, receber.vencimento, receber.documento, receber.abc, "
    "CAST(receber.documento AS TEXT) || '/' || COALESCE(receber.abc, '') AS documento_abc, receber.codigo_cliente, receber.nome_cliente, "
    "receber.dias_atraso, caimov2.pk "
    "FROM receber JOIN caimov2 ON caimov2.lanc_receber = receber.lancamento JOIN caimov1 ON caimov1.lancamento = caimov2.lancamento "
    "WHERE caimov1.estornado = 'N' AND %2 {codigo} {codigo_vendedor}");

// Joins the two selections of settled cash lines with UNION ALL, which keeps a row for each line
// even when two look alike. UNION matches columns by position, so the five columns passed for %1
// must stand in the same order and types in both halves: date, value, amount received, mark,
// partial amount. ordem goes into the text as it stands and must name columns of the merged rows
// with the alias u. The marks {codigo} and {codigo_vendedor} end up in both halves, so a filter on
// them narrows full and partial receipts alike.
QString selecaoRecebidas(const QString& ordem)
{
    // Reversals cancel in the sums: an instalment of 100 received and then reversed gives 100 and
    // -100 in valor. A cash line with a null amount is not below zero, so it shows the
    // instalment's value as positive and 0 received. The casts on the NULLs give parcial and
    // valor_parcial the type they have in the other half.
    const QString inteira = kParteRecebidas.arg(
        QStringLiteral("receber.data_recebimento, COALESCE(CASE WHEN caimov2.valor < 0 THEN -receber.valor ELSE receber.valor END, 0) AS valor, "
                       "COALESCE(caimov2.valor, 0) AS valor_recebimento, CAST(NULL AS VARCHAR(1)) AS parcial, "
                       "CAST(NULL AS NUMERIC(14,2)) AS valor_parcial"),
        QStringLiteral("receber.data_recebimento BETWEEN :pDe AND :pAte AND caimov2.abc <> '*'"));
    // The value here comes from the cash line's tmp_valor, not from the instalment. The amount
    // received stands in two columns on purpose: with a full receipt of 100 and a partial one of
    // 30, valor_recebimento adds up to 130 and valor_parcial to 30, the share that came from
    // partial receipts.
    const QString parcial = kParteRecebidas.arg(
        QStringLiteral("caimov2.data AS data_recebimento, COALESCE(caimov2.tmp_valor, 0) AS valor, COALESCE(caimov2.valor, 0) AS valor_recebimento, "
                       "CAST('*' AS VARCHAR(1)) AS parcial, COALESCE(caimov2.valor, 0) AS valor_parcial"),
        QStringLiteral("caimov2.data BETWEEN :pDe AND :pAte AND caimov2.abc = '*'"));
    // The outer SELECT lets one ORDER BY and the cliente text work on both halves at once.
    // COALESCE matters there, since a null name would turn the whole "12 - Name" into NULL. The
    // cash line's pk closes each order, so rows equal in the chosen columns still come out in a
    // settled sequence.
    return QStringLiteral("SELECT u.*, CAST(u.codigo_cliente AS TEXT) || ' - ' || COALESCE(u.nome_cliente, '') AS cliente FROM (")
           + inteira + QStringLiteral(" UNION ALL ") + parcial + QStringLiteral(") u ORDER BY ") + ordem + QStringLiteral(", u.pk");
}

}  // namespace

// Declares one report with three variants, one for each value of ordenar_por. They share base and
// the same selection and differ in sort order, grouping and the columns that the grouping makes
// needless.
Declaracao ContasRecebidas()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioContasRecebidas");
    r.caption = QStringLiteral("Relatório De Contas Recebidas");
    r.obsComDoisPontos = true;
    relatorios::ConfigPesquisa vendedores = relatorios::pesquisaDe(QStringLiteral("vendedores"), QStringLiteral("Pesquisa De Vendedores"));
    // The sort options carry an empty SQL fragment: their letters D, C and N only pick a variant
    // below and must match its quando. The other two fragments begin with AND because they follow
    // the WHERE of kParteRecebidas, and they must use its table names. The seller is the one on
    // the cash movement (caimov1), not one taken from the instalment.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("ordenar_por"), QStringLiteral("Ordenar Por ?"),
                                          {{QStringLiteral("Data Recebto"), QStringLiteral("D"), {}},
                                           {QStringLiteral("Código Cliente"), QStringLiteral("C"), {}},
                                           {QStringLiteral("Nome Cliente"), QStringLiteral("N"), {}}}),
                 relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Cliente"),
                                          relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa De Clientes")),
                                          QStringLiteral(" AND receber.codigo_cliente = :wCOD "), QStringLiteral(":wCOD")),
                 relatorios::filtroCodigo(QStringLiteral("codigo_vendedor"), QStringLiteral("Vendedor"), vendedores,
                                          QStringLiteral(" AND caimov1.codigo_vendedor = :wVEN "), QStringLiteral(":wVEN"))};
    // Holds what the variants have in common. They copy it by value, so anything added to base
    // after those copies would not reach them.
    VarianteDecl base;
    base.papel = report::Papel::a4(true);
    base.legendaTotais = QStringLiteral("Total");
    base.linhasRodape = {{QStringLiteral("* = Valor Recebido Parcial"), QStringLiteral("legenda_parcial")}};
    // Builds the columns of a variant; each field must be a column of the outer SELECT in
    // selecaoRecebidas. data = true shows the receipt date, false the customer's code and name.
    // The widths add up to 203 with the date and 256 with the customer.
    const auto colunas = [](bool data) {
        std::vector<ColunaRelatorio> c{ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("lancamento"), 20, Alinhamento::Direita),
                                       ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 20),
                                       ColunaRelatorio(QStringLiteral("Documento"), QStringLiteral("documento_abc"), 22)};
        // The group's heading already shows what is left out here: the variant by date drops the
        // date column, the ones by customer drop the code and name.
        if (data) c.push_back(ColunaRelatorio(QStringLiteral("Recebimento"), QStringLiteral("data_recebimento"), 22));
        else
            c.insert(c.end(), {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 15, Alinhamento::Direita),
                               ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 60)});
        c.insert(c.end(), {ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor"), 24, Alinhamento::Direita, kDinheiroFinanceiro, true),
                           ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 20),
                           ColunaRelatorio(QStringLiteral("Valor Recebido"), QStringLiteral("valor_recebimento"), 28, Alinhamento::Direita,
                                           kDinheiroFinanceiro, true),
                           ColunaRelatorio(QStringLiteral(" "), QStringLiteral("parcial"), 5),
                           ColunaRelatorio(QStringLiteral("Parcial"), QStringLiteral("valor_parcial"), 24, Alinhamento::Direita,
                                           kDinheiroFinanceiro, true),
                           ColunaRelatorio(QStringLiteral("Dias Atraso"), QStringLiteral("dias_atraso"), 18, Alinhamento::Direita, QStringLiteral("0"))});
        return c;
    };
    // The order starts with the group's own field, so all rows of a day come together, full and
    // partial receipts mixed. Within the day they follow the customer's name, and the code keeps
    // two customers of the same name apart.
    VarianteDecl porData = base;
    porData.quando = {{QStringLiteral("ordenar_por"), QStringLiteral("D")}};
    porData.consultas = {ConsultaDecl{QStringLiteral("recebidas"), selecaoRecebidas(QStringLiteral("u.data_recebimento, u.nome_cliente, u.codigo_cliente"))}};
    porData.colunas = colunas(false);
    porData.campoGrupo = QStringLiteral("data_recebimento");
    porData.legendaGrupo = QStringLiteral("Recebimento: ");
    // Groups by the text cliente but sorts by the code column itself.
    VarianteDecl porCodigo = base;
    porCodigo.quando = {{QStringLiteral("ordenar_por"), QStringLiteral("C")}};
    porCodigo.consultas = {ConsultaDecl{QStringLiteral("recebidas"), selecaoRecebidas(QStringLiteral("u.codigo_cliente, u.data_recebimento"))}};
    porCodigo.colunas = colunas(true);
    porCodigo.campoGrupo = QStringLiteral("cliente");
    porCodigo.legendaGrupo = QStringLiteral("Cliente: ");
    // Takes columns, group and legend from porCodigo, so it must be copied after those are set.
    // Sorting by name and then code keeps customers 12 and 40 in separate groups even when both
    // have the same name.
    VarianteDecl porNome = porCodigo;
    porNome.quando = {{QStringLiteral("ordenar_por"), QStringLiteral("N")}};
    porNome.consultas = {ConsultaDecl{QStringLiteral("recebidas"),
                                      selecaoRecebidas(QStringLiteral("u.nome_cliente, u.codigo_cliente, u.data_recebimento"))}};
    r.variantes = {porData, porCodigo, porNome};
    return r;
}

// Uses one statement for the three choices of contas; the chosen option's fragment takes the place
// of {contas}. The inner joins leave out instalments whose customer has no collector. A collector
// without a rate still has his rows, with commission 0; a rate of 2.5 on a value of 200 gives 5.
// WHERE 1 = 1 lets each fragment begin with AND whether or not another one comes before it.
Declaracao ContasPorCobrador()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioContasAReceberRecebidasPorCobrador");
    r.caption = QStringLiteral("Relatório De Contas A Receber/Recebidas Por Cobrador");
    // Open instalments are taken by due date, received ones by receipt date, and "Todas" by
    // either, so one due in March and received in April shows up in the reports of both months.
    // The parentheses around its OR are needed: AND binds tighter, and without them a row received
    // in the period would get past the collector filter.
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("contas"), QStringLiteral("Contas"),
                                          {{QStringLiteral("A Receber"), QStringLiteral("A"),
                                            QStringLiteral(" AND r.recebido = 'N' AND r.vencimento BETWEEN :pDe AND :pAte ")},
                                           {QStringLiteral("Recebidas"), QStringLiteral("R"),
                                            QStringLiteral(" AND r.recebido = 'S' AND r.data_recebimento BETWEEN :pDe AND :pAte ")},
                                           {QStringLiteral("Todas"), QStringLiteral("T"),
                                            QStringLiteral(" AND (r.vencimento BETWEEN :pDe AND :pAte OR r.data_recebimento BETWEEN :pDe AND :pAte) ")}}),
                 relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Cobrador"),
                                          relatorios::pesquisaDe(QStringLiteral("cobradores"), QStringLiteral("Pesquisa De Cobradores")),
                                          QStringLiteral(" AND co.codigo = :pCod "), QStringLiteral(":pCod"))};
    // one row per instalment: the commission on its nominal value as the rate gives it, never
    // rounded on the line, so the collector's total is the sum of the exact figures
    const QString selecao = QStringLiteral(
        "SELECT r.lancamento, r.documento, r.emissao, r.vencimento, r.abc, COALESCE(r.valor, 0) AS valor, r.nome_cliente, co.nome AS nome_cobrador, "
        "COALESCE(co.comissao, 0) / 100 * COALESCE(r.valor, 0) AS comissao "
        "FROM receber r JOIN clientes c ON c.codigo = r.codigo_cliente JOIN cobradores co ON co.codigo = c.codigo_cobrador "
        "WHERE 1 = 1 {codigo} {contas} ORDER BY co.nome, co.codigo, r.emissao, r.lancamento");
    // The letters must equal the option values of the contas filter above. The legends go through
    // fromLatin1, which suits these plain ASCII words; an accented one in a UTF-8 source would
    // come out garbled.
    for (const auto& [valor, legenda] : std::vector<std::pair<const char*, const char*>>{{"A", "A Receber"}, {"R", "Recebidas"}, {"T", "Todas"}}) {
        VarianteDecl v;
        v.quando = {{QStringLiteral("contas"), QString::fromLatin1(valor)}};
        // {de} and {ate} stay in the text as marks here; only the name of the choice is put in.
        v.obs = QStringLiteral("Período De: {de}   Até: {ate}   -   Contas ") + QString::fromLatin1(legenda);
        v.consultas = {ConsultaDecl{QStringLiteral("cobrador"), selecao}};
        v.campoGrupo = QStringLiteral("nome_cobrador");
        v.legendaGrupo = QStringLiteral("Cobrador: ");
        v.legendaTotais = QStringLiteral("Valor Total:");
        // The abc column is the instalment's mark, headed "Parcela". The commission is shown with
        // the two-decimal mask, while the row keeps the unrounded figure.
        v.colunas = {ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 60),
                     ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor"), 25, Alinhamento::Direita, kDinheiroFinanceiro, true),
                     ColunaRelatorio(QStringLiteral("Parcela"), QStringLiteral("abc"), 15),
                     ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 22),
                     ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 22),
                     ColunaRelatorio(QStringLiteral("Comissão"), QStringLiteral("comissao"), 25, Alinhamento::Direita, kDinheiroFinanceiro, true)};
        r.variantes.push_back(v);
    }
    return r;
}

}  // namespace relatorios_financeiro
