// The open receivables of the store with their current value by the counter's interest rule (worked
// out after the statement on the rows fetched, the station's settings read when the report runs):
// by due date, customer, district or the customer's linked seller, or a per-customer summary by
// issue date. "Vencidas até hoje" lists what is due up to the form's day instead of the period.
#include "declaracoes_financeiro.h"
#include "juros_receber.h"

#include "reports/planilha.h"

namespace relatorios_financeiro {

namespace {


// The rows of every detailed layout: the group captions of each layout are columns of the row.
const QString kSelecaoContasReceber = QStringLiteral(
    "SELECT CAST(:pHoje AS DATE) - r.vencimento AS dias_atraso, r.lancamento, r.codigo_cliente, r.emissao, r.vencimento, r.abc, "
    "COALESCE(r.valor, 0) AS valor, COALESCE(r.valor, 0) AS valor_atual, r.data_parc, r.tmp_valor2, c.telefone, c.endereco, c.celular, "
    "c.numero, c.bairro, c.telefone_empresa, c.receber, c.vincula_vendedor, c.nome_vendedor, r.nome_cliente, r.documento, "
    "CAST(r.documento AS TEXT) || '/' || COALESCE(r.abc, '') AS documento_abc, r.historico AS tipo, "
    "CAST(r.codigo_cliente AS TEXT) || ' - ' || COALESCE(r.nome_cliente, '') || '   Fone Res.: ' || COALESCE(c.telefone, '') "
    "|| '   Fone Com.: ' || COALESCE(c.telefone_empresa, '') AS cliente_fones, "
    "CAST(r.codigo_cliente AS TEXT) || ' - ' || COALESCE(r.nome_cliente, '') || '   Celular: ' || COALESCE(c.celular, '') "
    "|| '   Bairro: ' || COALESCE(c.bairro, '') || '   End: ' || COALESCE(c.endereco, '') || '   Nº: ' || COALESCE(c.numero, '') "
    "AS cliente_bairro, CAST(c.vincula_vendedor AS TEXT) || ' - ' || COALESCE(ve.nome, '') AS vendedor "
    "FROM receber r JOIN clientes c ON c.codigo = r.codigo_cliente LEFT JOIN vendedores ve ON ve.codigo = c.vincula_vendedor "
    "LEFT JOIN receitasfixas rf ON rf.id = r.id_receitafixa "
    "WHERE r.recebido = 'N' {spc} %1 {codigo} {check_rf} {codigo_departamento} {selecionar} {estado} {cidade} ");

// The sellers of the seller layout: those whose linked customers have an open instalment of a sale.
const QString kVendedoresContasReceber = QStringLiteral(
    " AND c.vincula_vendedor IN (SELECT c2.vincula_vendedor FROM receber r2 JOIN clientes c2 ON c2.codigo = r2.codigo_cliente "
    "JOIN vendas1 v ON v.documento = r2.documento_vendas JOIN vendedores ve2 ON ve2.codigo = c2.vincula_vendedor WHERE r2.recebido = 'N') ");

// The orders of the detailed layouts: option, order, group column and caption, the seller layout.
struct OrdemContasReceber {
    // Code of the "ordenar_por" option this layout answers to; it must equal one of the option
    // values declared in ContasAReceber.
    const char* valor;
    // Order terms without the words ORDER BY and without the closing r.lancamento, both of which
    // the users of this table add.
    const char* ordem;
    // Alias in kSelecaoContasReceber whose value heads the group. The order must begin with what
    // that value depends on, so that the rows of one group come out together; otherwise the same
    // caption would appear several times.
    const char* grupo;
    const char* legendaGrupo;
    // Adds the seller condition to the statement and the customer's code and name to the columns,
    // and keeps this order out of the spreadsheet.
    bool vendedores;
};
// Each entry yields two variants in ContasAReceber, one for the period and one for what is already
// due. A new entry also needs an option in the "ordenar_por" filter, and its terms may use the
// aliases r and c, plus ve if it is marked as a seller layout.
const std::vector<OrdemContasReceber> kOrdensContasReceber{
    {"V", "r.vencimento, r.nome_cliente, r.codigo_cliente, r.emissao", "vencimento", "Vencimento: ", false},
    {"C", "r.nome_cliente, r.codigo_cliente, r.vencimento, r.emissao", "cliente_fones", "Cliente: ", false},
    {"B", "c.bairro, r.nome_cliente, r.codigo_cliente, r.vencimento, r.emissao", "cliente_bairro", "Cliente: ", false},
    {"E", "ve.nome, c.vincula_vendedor, r.vencimento, r.nome_cliente, r.codigo_cliente", "vendedor", "Vendedor: ", true}};

ColunaRelatorio dinheiroContasReceber(const char* legenda, const char* campo, double largura, bool soma)
{
    return ColunaRelatorio(QString::fromUtf8(legenda), QString::fromLatin1(campo), largura, Alinhamento::Direita, kDinheiroFinanceiro, soma);
}

}  // namespace

// Declares ten variants: two summaries, then four orders times two ways of choosing the due dates.
// PlanilhaContasReceber calls this again as the base for its own statement.
Declaracao ContasAReceber()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioContasAReceber");
    r.caption = QStringLiteral("Relatório De Contas A Receber");
    r.obsComDoisPontos = true;
    // The statement delivers valor_atual as a plain copy of valor; this hook runs on the fetched
    // rows to bring it up to date.
    r.depoisConsultar = &atualizarValoresReceber;
    // The filters work in two ways. Those with SQL text fill the placeholder of the same name in
    // the statements. "ordenar_por", "vencidas" and "CheckResumo" carry no SQL: their values are
    // compared with the quando conditions of the variants and so decide which statement and
    // columns are used.
    r.filtros = {
        relatorios::filtroOpcoes(QStringLiteral("ordenar_por"), QStringLiteral("Ordenar Por ?"),
                                 {{QStringLiteral("Vencimento"), QStringLiteral("V"), {}},
                                  {QStringLiteral("Cliente"), QStringLiteral("C"), {}},
                                  {QStringLiteral("Bairro"), QStringLiteral("B"), {}},
                                  {QStringLiteral("Vendedor"), QStringLiteral("E"), {}}}),
        relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Cliente"),
                                 relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa De Clientes")),
                                 QStringLiteral(" AND r.codigo_cliente = :wCOD "), QStringLiteral(":wCOD")),
        relatorios::filtroMarca(QStringLiteral("vencidas"), QStringLiteral("Vencidas até hoje")),
        relatorios::filtroMarca(QStringLiteral("check_rf"), QStringLiteral("Receitas Fixas"), QStringLiteral(" AND rf.id IS NOT NULL ")),
        relatorios::filtroOpcoes(QStringLiteral("selecionar"), QStringLiteral("Selecionar.."),
                                 {{QStringLiteral("Todas"), QStringLiteral("T"), {}},
                                  {QStringLiteral("Ativas"), QStringLiteral("A"), QStringLiteral(" AND rf.ativo = 'S' ")},
                                  {QStringLiteral("Desativas"), QStringLiteral("D"), QStringLiteral(" AND rf.ativo = 'N' ")}}),
        relatorios::filtroCodigo(QStringLiteral("codigo_departamento"), QStringLiteral("Departamento"),
                                 relatorios::pesquisaDe(QStringLiteral("departamentos"), QStringLiteral("Pesquisa De Departamentos")),
                                 QStringLiteral(" AND rf.codigo_departamento = :wRF "), QStringLiteral(":wRF")),
        relatorios::filtroMarca(QStringLiteral("CheckResumo"), QStringLiteral("Resumo")),
        relatorios::filtroMarca(QStringLiteral("spc"), QStringLiteral("Retirar clientes no SPC do Relatório ?"),
                                QStringLiteral(" AND c.spc = 'N' "))};
    // the fixed revenues' choices count only while "Receitas Fixas" is ticked; without a department,
    // every fixed revenue
    r.filtros[4].habilitadoPor = QStringLiteral("check_rf");
    // Counted from zero, 4 is "selecionar" and 5 is "codigo_departamento". A filter inserted
    // earlier in the list shifts both indexes, and the dependency on "check_rf" would land on the
    // wrong filters. The place filters are appended afterwards and leave these positions alone.
    r.filtros[5].habilitadoPor = QStringLiteral("check_rf");
    // the customer's state and, once one is chosen, its city
    for (relatorios::FiltroDecl& f : FiltrosLugarFinanceiro()) r.filtros.push_back(std::move(f));
    r.textoPlanilhaPropria = QStringLiteral("GERAR NO EXCEL");
    r.arquivoPlanilhaPropria = QStringLiteral("RELATORIO_CONTAS_A_RECEBER");
    r.planilhaPropria = &PlanilhaContasReceber;

    // the summary: by issue date, no interest, neither the customer nor the marks (the place, yes)
    VarianteDecl resumo;
    resumo.papel = report::Papel::a4();
    resumo.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 25, Alinhamento::Direita),
                      ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 120),
                      dinheiroContasReceber("Valor", "valor", 40, true)};
    resumo.legendaTotais = QStringLiteral("Total");
    // The text stops after ORDER BY so that each summary can add its own order. The join to
    // clientes is there for {estado} and {cidade}, whose conditions use the alias c; being a LEFT
    // JOIN, it drops no receivable while no place is chosen.
    const QString selecaoResumo = QStringLiteral(
        "SELECT r.codigo_cliente, r.nome_cliente, SUM(r.valor) AS valor FROM receber r LEFT JOIN clientes c ON c.codigo = r.codigo_cliente "
        "WHERE r.recebido = 'N' AND r.emissao BETWEEN :pDe AND :pAte {estado} {cidade} GROUP BY r.codigo_cliente, r.nome_cliente ORDER BY ");
    // Paper, columns and totals caption are set before this copy and are shared; conditions and
    // statements differ and are set on each variant afterwards.
    VarianteDecl resumoNome = resumo;
    resumoNome.quando = {{QStringLiteral("CheckResumo"), QStringLiteral("S")}, {QStringLiteral("ordenar_por"), QStringLiteral("C")}};
    resumoNome.consultas = {ConsultaDecl{QStringLiteral("resumo"), selecaoResumo + QStringLiteral("r.nome_cliente, r.codigo_cliente")}};
    // Without a condition on the order, this one serves due date, district and seller alike, all
    // listed by customer code.
    resumo.quando = {{QStringLiteral("CheckResumo"), QStringLiteral("S")}};
    resumo.consultas = {ConsultaDecl{QStringLiteral("resumo"), selecaoResumo + QStringLiteral("r.codigo_cliente")}};
    // The conditions overlap. With the summary ticked and "Cliente" chosen, both summaries fit,
    // and so does a detailed variant, since those do not test "CheckResumo". The list therefore
    // runs from the narrowest condition to the detailed ones appended below, and this order must
    // be kept.
    r.variantes = {resumoNome, resumo};

    // The value of "vencidas" paired with the date condition that replaces %1. The first includes
    // today: on 10 March, a bill due on 7 March is listed with dias_atraso 3 and one due that same
    // day with 0. In the second, a bill due on 12 March is possible and gets -2.
    const std::vector<std::pair<const char*, const char*>> periodos{
        {"S", " AND r.vencimento <= CAST(:pHoje AS DATE) "}, {"N", " AND r.vencimento BETWEEN :pDe AND :pAte "}};
    for (const OrdemContasReceber& o : kOrdensContasReceber)
        for (const auto& [vencidas, periodo] : periodos) {
            VarianteDecl v;
            v.quando = {{QStringLiteral("ordenar_por"), QString::fromLatin1(o.valor)}, {QStringLiteral("vencidas"), QString::fromLatin1(vencidas)}};
            v.papel = report::Papel::a4(true);
            // arg() fills %1, the sole numbered marker in the text, and leaves the names in braces
            // for the filters. The seller condition begins with AND and must come before ORDER BY
            // to remain part of the WHERE clause. The closing r.lancamento gives equal rows a
            // fixed order.
            v.consultas = {ConsultaDecl{QStringLiteral("receber"),
                                        kSelecaoContasReceber.arg(QString::fromLatin1(periodo)) +
                                            (o.vendedores ? kVendedoresContasReceber : QString()) + QStringLiteral(" ORDER BY ") +
                                            QString::fromLatin1(o.ordem) + QStringLiteral(", r.lancamento")}};
            v.campoGrupo = QString::fromLatin1(o.grupo);
            v.legendaGrupo = QString::fromUtf8(o.legendaGrupo);
            v.legendaTotais = QStringLiteral("Valor Total Geral:");
            // These three columns open each detailed layout; what follows depends on what the
            // group caption already says. The widths add up to 273 for the due date layout, 263
            // for the seller layout and 198 for customer and district, so the due date layout has
            // the least room for another column.
            v.colunas = {ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("lancamento"), 20, Alinhamento::Direita),
                         ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 20),
                         ColunaRelatorio(QStringLiteral("Documento"), QStringLiteral("documento_abc"), 22)};
            // Customer and district layouts name the customer in the group caption, so code and
            // name are columns just in the other two.
            if (QLatin1String(o.valor) == QLatin1String("V") || o.vendedores)
                v.colunas.insert(v.colunas.end(), {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 15, Alinhamento::Direita),
                                                   ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 50)});
            // The due date layout is grouped by this very date, and the column would repeat the
            // caption on each row.
            if (QLatin1String(o.valor) != QLatin1String("V"))
                v.colunas.push_back(ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 20));
            v.colunas.insert(v.colunas.end(), {dinheiroContasReceber("Valor", "valor", 24, true),
                                               ColunaRelatorio(QStringLiteral("Fone Res."), QStringLiteral("telefone"), 24),
                                               ColunaRelatorio(QStringLiteral("Tipo"), QStringLiteral("tipo"), 30),
                                               dinheiroContasReceber("Valor Atual", "valor_atual", 24, true),
                                               ColunaRelatorio(QStringLiteral("Dias At."), QStringLiteral("dias_atraso"), 14, Alinhamento::Direita)});
            // Here the name is the nome_vendedor stored with the customer, whereas the group
            // caption of the seller layout is built from the joined vendedores row.
            if (QLatin1String(o.valor) == QLatin1String("V"))
                v.colunas.push_back(ColunaRelatorio(QStringLiteral("Vendedor"), QStringLiteral("nome_vendedor"), 30));
            r.variantes.push_back(v);
        }
    return r;
}

// The results follow the same pattern as in PlanilhaContasPagar: a message when nothing is found,
// empty when no file is named, otherwise the outcome of saving. The difference is the interest
// step between reading and writing, for which the rows are held in an Execucao.
QString PlanilhaContasReceber(QSqlDatabase db, const relatorios::ValoresFiltros& v, const std::function<QString()>& arquivo)
{
    // the period by due date and the order chosen, no other filter; the seller order lists by due date
    const QString escolhida = v.valores.value(QStringLiteral("ordenar_por"));
    // Stays in force for the seller order and for a value that matches no entry of the table.
    QString ordem = QStringLiteral("r.vencimento, r.nome_cliente");
    // The seller order is passed over because its terms use the alias ve, and the statement below
    // does not join vendedores.
    for (const OrdemContasReceber& o : kOrdensContasReceber)
        if (!o.vendedores && escolhida == QLatin1String(o.valor)) ordem = QString::fromLatin1(o.ordem);
    // Put together by hand with the filter values and a single set of rows, so that
    // atualizarValoresReceber can be called on it directly.
    relatorios::Execucao e;
    e.valores = v;
    // The rows need valor_atual, data_parc and tmp_valor2 as in the report, although the last two
    // are not written to the sheet. LIMIT 1 holds the subquery to one value, as a column requires;
    // a sale without a description reads "À VISTA", and a row with no matching sale gets a null
    // and thus an empty cell.
    e.dados.push_back(relatorios::montar(
                          ContasAReceber(),
                          ConsultaDecl{QStringLiteral("planilha"),
                                       QStringLiteral("SELECT r.documento_vendas, (SELECT CASE WHEN v1.descricao IS NULL THEN 'À VISTA' ELSE "
                                                      "v1.descricao END FROM vendas1 v1 WHERE v1.numero = r.documento LIMIT 1) AS descricao, "
                                                      "r.emissao, r.codigo_cliente, r.nome_cliente, c.cpf, c.endereco, c.telefone, c.numero, c.cep, "
                                                      "r.abc, r.vencimento, COALESCE(r.valor, 0) AS valor, COALESCE(r.valor, 0) AS valor_atual, "
                                                      "r.data_parc, r.tmp_valor2 FROM receber r INNER JOIN clientes c ON c.codigo = r.codigo_cliente "
                                                      "WHERE r.recebido = 'N' AND r.vencimento BETWEEN :pDe AND :pAte ORDER BY ") +
                                           ordem + QStringLiteral(", r.lancamento")},
                          v)
                          .ler(db));
    if (e.vazio()) return QStringLiteral("Nenhum Registro encontrado no periodo Selecionado");
    // Must come before the rows are written: until then valor_atual equals valor, and the last
    // column would show no interest.
    atualizarValoresReceber(e, db);
    const QString caminho = arquivo();
    if (caminho.isEmpty()) return {};
    relatorios::Planilha p(caminho, QStringLiteral("Relatório de Contas a Receber"));
    const relatorios::FormatoCelula cabecalho = relatorios::TituloPlanilhaEmitente(p, QStringLiteral("Relatório de Contas a Receber"));
    // Thirteen headings, in the order in which the counter below moves: nine texts (0 to 8), the
    // instalment (9), the due date (10) and two amounts (11 and 12). A heading added here needs
    // its field at the same place in the row loop.
    const std::vector<std::pair<const char*, double>> colunas{
        {"Nº Venda", 22},           {"CÓDIGO", 13},  {"CLIENTE", 45}, {"TELEFONE", 20},           {"CPF DO CLIENTE", 14},
        {"ENDEREÇO DO CLIENTE", 45}, {"NÚMERO", 5},   {"CEP", 10},     {"FORMA DE PAGAMENTO", 10}, {"PARCELA", 10},
        {"VENCIMENTO", 10},         {"VALOR", 10},   {"VALOR COM JUROS", 10}};
    for (size_t c = 0; c < colunas.size(); ++c) {
        p.texto(5, int(c), QString::fromUtf8(colunas[c].first), cabecalho);
        p.largura(int(c), colunas[c].second);
    }
    relatorios::FormatoCelula data, dinheiro, parcela;
    data.formatoNumero = QStringLiteral("dd/mm/yyyy");
    dinheiro.formatoNumero = QStringLiteral("R$ #,##0.00_);(R$ #,##0.00)");
    // "@" is the spreadsheet's text format, which keeps an instalment such as 01 or 1/3 as typed
    // instead of letting it be read as a number or a date.
    parcela.formatoNumero = QStringLiteral("@");
    // A reference into e, which holds exactly the one set of rows added above and must stay alive
    // until the loop ends.
    const report::VisaoDados& linhas = *e.dados.front();
    for (int i = 0; i < linhas.quantidade(); ++i) {
        const auto campo = [&](const char* c) { return linhas.valor(i, QString::fromLatin1(c)); };
        const auto texto = [&](const char* c) { return campo(c).toString().trimmed(); };
        const int l = 6 + i;
        int coluna = 0;
        for (const char* c : {"documento_vendas", "codigo_cliente", "nome_cliente", "telefone", "cpf", "endereco", "numero", "cep", "descricao"})
            p.texto(l, coluna++, texto(c));
        p.texto(l, coluna++, texto("abc"), parcela);
        const QDate vencimento = campo("vencimento").toDate();
        // The counter moves on even when the date is missing. The cell then stays blank, and the
        // amounts still land under their headings instead of one column to the left.
        if (vencimento.isValid()) p.numero(l, coluna, relatorios::DiaPlanilha(vencimento), data);
        ++coluna;
        // The original amount first, then the one with interest, matching "VALOR" and "VALOR COM
        // JUROS".
        for (const char* c : {"valor", "valor_atual"}) {
            relatorios::valorPlanilha(p, l, coluna++, campo(c), dinheiro, false);
        }
    }
    return relatorios::salvarPlanilha(p, caminho);
}

}  // namespace relatorios_financeiro
