// The receivables with or without invoice, one customer's receivables with their punctuality, the
// other expenses and the fixed expenses. The customers of a list are those of the rows listed (a
// receivable due in the period always prints under its customer); the other expenses print each
// group of equal rows with the group's sum; the fixed expenses are ordered by supplier.
#include "declaracoes_financeiro.h"

using relatorios::OpcaoFiltro;

namespace relatorios_financeiro {

namespace {


}  // namespace

// One layout and one statement serve five variants. Four of them tie a title to a pair of opcao
// and nota; the fifth has no condition and a general title. "Todas" (T) matches none of the four
// pairs, so it is the case left to the fifth, whichever way the mark is set.
Declaracao ContasReceberNota()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioContasAReceberNota");
    r.caption = QStringLiteral("Relatório Contas A Receber Com/Sem Nota");
    // The names codigo and opcao are also the placeholders {codigo} and {opcao} in the statement,
    // so a rename must be made in both places. The mark nota has no placeholder: its condition is
    // written into the statement and only its letter is bound.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Cliente"),
                                          relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa De Clientes")),
                                          QStringLiteral(" AND r.codigo_cliente = :wCOD "), QStringLiteral(":wCOD")),
                 relatorios::filtroOpcoes(QStringLiteral("opcao"), QStringLiteral("Escolha uma Opção"),
                                          {{QStringLiteral("Todas"), QStringLiteral("T"), {}},
                                           {QStringLiteral("Recebidas"), QStringLiteral("R"), QStringLiteral(" AND r.recebido = 'S' ")},
                                           {QStringLiteral("A Receber"), QStringLiteral("A"), QStringLiteral(" AND r.recebido = 'N' ")}}),
                 relatorios::filtroMarca(QStringLiteral("nota"), QStringLiteral("Com Nota?"))};
    // the mark's letter is bound whether ticked or not: 'S' with invoice, 'N' without
    r.filtros.back().parametro = QStringLiteral(":wNOTA");
    VarianteDecl base;
    base.papel = report::Papel::a4();
    // The order goes by name and then by code so that each customer's rows stay together. With the
    // name alone, two customers of equal name with codes 7 and 12 would mix by lancamento, and the
    // group heading would change back and forth. COALESCE keeps the heading for a missing name:
    // without it the whole concatenation would be null, with it customer 7 prints as "7 - ".
    base.consultas = {ConsultaDecl{
        QStringLiteral("receber"),
        QStringLiteral("SELECT r.codigo_cliente, r.nome_cliente, CAST(r.codigo_cliente AS TEXT) || ' - ' || COALESCE(r.nome_cliente, '') AS cliente, "
                       "r.lancamento, r.emissao, r.vencimento, r.documento, COALESCE(r.valor, 0) AS valor, r.historico "
                       "FROM receber r WHERE r.vencimento BETWEEN :pDe AND :pAte AND r.possui_nota = :wNOTA {codigo} {opcao} "
                       "ORDER BY r.nome_cliente, r.codigo_cliente, r.lancamento")}};
    base.colunas = {ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("lancamento"), 22, Alinhamento::Direita),
                    ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 22),
                    ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 22),
                    ColunaRelatorio(QStringLiteral("Documento"), QStringLiteral("documento"), 22, Alinhamento::Direita),
                    ColunaRelatorio(QStringLiteral("Valor (R$)"), QStringLiteral("valor"), 28, Alinhamento::Direita, kDinheiroFinanceiro, true),
                    ColunaRelatorio(QStringLiteral("Histórico"), QStringLiteral("historico"), 80)};
    base.campoGrupo = QStringLiteral("cliente");
    base.legendaGrupo = QStringLiteral("Cód. Cli. / Nome Cliente: ");
    base.legendaTotais = QStringLiteral("Total:............");
    // Each entry holds opcao, nota and title. The title has accents and is converted as UTF-8
    // below; the two codes are plain ASCII, for which Latin-1 is enough.
    const std::vector<std::tuple<const char*, const char*, const char*>> titulos{
        {"R", "S", "Relatório De Contas Recebidas Com nota"},
        {"A", "S", "Relatório De Contas A Receber Com nota"},
        {"R", "N", "Relatório De Contas Recebidas Sem nota"},
        {"A", "N", "Relatório De Contas A Receber Sem nota"}};
    for (const auto& [opcao, nota, titulo] : titulos) {
        VarianteDecl v = base;
        v.quando = {{QStringLiteral("opcao"), QString::fromLatin1(opcao)}, {QStringLiteral("nota"), QString::fromLatin1(nota)}};
        v.titulo = QString::fromUtf8(titulo);
        r.variantes.push_back(v);
    }
    // Changed only after the loop has made its copies, so the general title does not reach the
    // four variants above.
    base.titulo = QStringLiteral("Relatório De Contas A Receber com ou sem nota");
    r.variantes.push_back(base);
    return r;
}

// Three variants, one per choice of contas, share the same columns and the same SELECT and differ
// in the date they filter on and in their order. The SELECT also words each row's punctuality.
// With today on 15 March, an open title due on the 10th reads "VENCIDO A 5 DIAS", one due on the
// 15th "VENCENDO HOJE" and one due later "A VENCER"; a title due on the 10th and received on the
// 12th reads "PAGTO COM ATRASO 2 DIAS". A title marked received without a receipt date gets no
// status.
Declaracao ContasReceberPorCliente()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioContasAReceberRecebidasPorCliente");
    r.caption = QStringLiteral("Relatório De Contas A Receber/Recebidas Por Cliente");
    // The customer filter has an empty SQL fragment because r.codigo_cliente = :wCOD already
    // stands in the SELECT. The options of contas have none either: their conditions are chosen by
    // variant further down.
    r.filtros = {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Cliente"),
                                          relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa De Clientes")), {},
                                          QStringLiteral(":wCOD")),
                 relatorios::filtroOpcoes(QStringLiteral("contas"), QStringLiteral("Contas"),
                                          {{QStringLiteral("A Receber"), QStringLiteral("A"), {}},
                                           {QStringLiteral("Recebidas"), QStringLiteral("R"), {}},
                                           {QStringLiteral("Todas"), QStringLiteral("T"), {}}})};
    // The statement has no form without a customer, so an empty code gets a message of its own.
    r.filtros.front().mensagemVazio = QStringLiteral("Codigo não informado !");
    r.filtros.front().antesDoPeriodo = true;
    // the punctuality of each row against today, in whole calendar days
    const QString selecao = QStringLiteral(
        "SELECT r.codigo_cliente, r.nome_cliente, 'Código ' || CAST(r.codigo_cliente AS TEXT) || '   Cliente ' || COALESCE(r.nome_cliente, '') AS cliente, "
        "r.lancamento, r.emissao, r.vencimento, CAST(r.documento AS TEXT) || '/' || COALESCE(r.abc, '') AS documento, "
        "COALESCE(r.valor, 0) AS valor, r.data_recebimento, COALESCE(r.valor_recebido, 0) AS valor_recebido, "
        "CAST(CASE WHEN r.recebido = 'S' THEN CASE WHEN r.data_recebimento IS NULL THEN NULL "
        "WHEN r.data_recebimento > r.vencimento THEN 'PAGTO COM ATRASO ' || CAST(r.data_recebimento - r.vencimento AS TEXT) || ' DIAS' "
        "WHEN r.data_recebimento = r.vencimento THEN 'PAGTO PONTUAL' ELSE 'PAGTO ANTECIPADO' END "
        "WHEN r.vencimento > CAST(:pHoje AS DATE) THEN 'A VENCER' WHEN r.vencimento = CAST(:pHoje AS DATE) THEN 'VENCENDO HOJE' "
        "ELSE 'VENCIDO A ' || CAST(CAST(:pHoje AS DATE) - r.vencimento AS TEXT) || ' DIAS' END AS VARCHAR(100)) AS situacao, "
        // the status in red while the title is overdue: not received and due before today
        "CASE WHEN r.data_recebimento IS NULL AND r.vencimento < CAST(:pHoje AS DATE) THEN 'S' END AS vencida "
        "FROM receber r WHERE r.codigo_cliente = :wCOD ");
    VarianteDecl base;
    base.colunas = {ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("lancamento"), 18, Alinhamento::Direita),
                    ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 20),
                    ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 20),
                    ColunaRelatorio(QStringLiteral("Documento"), QStringLiteral("documento"), 24),
                    ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor"), 22, Alinhamento::Direita, kDinheiroFinanceiro, true),
                    ColunaRelatorio(QStringLiteral("Data Recebto"), QStringLiteral("data_recebimento"), 22),
                    ColunaRelatorio(QStringLiteral("Valor Recebido"), QStringLiteral("valor_recebido"), 24, Alinhamento::Direita,
                                    kDinheiroFinanceiro, true),
                    ColunaRelatorio(QStringLiteral("Situação"), QStringLiteral("situacao"), 50)};
    // back() has to be the Situação column; a column added after it would take over the red. The
    // field vencida is selected just for this and has no column of its own.
    base.colunas.back().campoVermelho = QStringLiteral("vencida");
    base.campoGrupo = QStringLiteral("cliente");
    base.legendaTotais = QStringLiteral("Total");
    // Each entry holds the value of contas, its caption, the condition and the order. "A" filters
    // by due date, "R" by receipt date and "T" by either, so under "T" a title due on 5 January
    // and received on 3 March is listed for January and again for March. The parentheses around
    // the OR matter: without them the receipt-date half would escape the customer condition and
    // bring in other customers' titles. r.documento in the order is the table's own column, not
    // the text with the "/" that the SELECT builds under the same name.
    const std::vector<std::tuple<const char*, const char*, const char*, const char*>> opcoes{
        {"A", "A Receber", "AND r.recebido = 'N' AND r.vencimento BETWEEN :pDe AND :pAte",
         "r.codigo_cliente, r.emissao, r.vencimento, r.documento"},
        {"R", "Recebidas", "AND r.recebido = 'S' AND r.data_recebimento BETWEEN :pDe AND :pAte",
         "r.codigo_cliente, r.emissao, r.vencimento, r.data_recebimento"},
        {"T", "Todas", "AND (r.vencimento BETWEEN :pDe AND :pAte OR r.data_recebimento BETWEEN :pDe AND :pAte)",
         "r.codigo_cliente, r.emissao, r.vencimento, r.documento, r.data_recebimento"}};
    for (const auto& [valor, legenda, condicao, ordem] : opcoes) {
        VarianteDecl v = base;
        v.quando = {{QStringLiteral("contas"), QString::fromLatin1(valor)}};
        // {de} and {ate} stay in the text as placeholders at this point; only the caption of the
        // choice is joined here.
        v.obs = QStringLiteral("Período De: {de}   Até: {ate}   -   Contas ") + QString::fromLatin1(legenda);
        // selecao ends in a blank after its WHERE condition, so each condicao must begin with AND.
        // lancamento is added last in all three orders to settle ties between rows with equal
        // dates.
        v.consultas = {ConsultaDecl{QStringLiteral("receber"), selecao + QString::fromLatin1(condicao) + QStringLiteral(" ORDER BY ")
                                                                   + QString::fromLatin1(ordem) + QStringLiteral(", r.lancamento")}};
        r.variantes.push_back(v);
    }
    return r;
}

// A single variant covers all three choices of pagas: the choice changes only the fragment put in
// {pagas}, which is empty for "Todas".
Declaracao OutrasDespesas()
{
    Declaracao r;
    r.classe = QStringLiteral("Tfrmoutrasdespesas");
    r.caption = QStringLiteral("OUTRAS DESPESAS");
    r.periodo.mensagem = QStringLiteral("Informe o período!");
    // These two names must match the :Ini and :Ate of the statement below; the receivables
    // statements above use :pDe and :pAte instead.
    r.periodo.parametroDe = QStringLiteral(":Ini");
    r.periodo.parametroAte = QStringLiteral(":Ate");
    r.obsComDoisPontos = true;
    r.filtros = {relatorios::filtroOpcoes(QStringLiteral("pagas"), QStringLiteral("Contas Pagas"),
                                          {{QStringLiteral("Sim"), QStringLiteral("S"), QStringLiteral(" AND o.pago = 'S' ")},
                                           {QStringLiteral("Não"), QStringLiteral("N"), QStringLiteral(" AND o.pago = 'N' ")},
                                           {QStringLiteral("Todas"), QStringLiteral("T"), {}}})};
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório de Despesas");
    v.papel = report::Papel::a4();
    // equal rows print once with their sum
    v.consultas = {ConsultaDecl{
        QStringLiteral("despesas"),
        QStringLiteral("SELECT o.data, o.data_vencimento, o.descricao_despesa, o.valor, SUM(o.valor) AS valor_total_despesas "
                       "FROM outras_despesas o WHERE o.data BETWEEN :Ini AND :Ate {pagas} "
                       "GROUP BY o.data, o.data_vencimento, o.descricao_despesa, o.valor ORDER BY o.data, o.data_vencimento, o.descricao_despesa")}};
    // The Valor column prints the group's sum, not valor. Two expenses with the same dates, text
    // and value 50,00 print as one line of 100,00, while 50,00 and 30,00 stay two lines because
    // valor is part of the grouping. Printing valor would show 50,00 for the first pair and leave
    // the total short. Rows without a due date also group together, since GROUP BY treats nulls as
    // equal.
    v.colunas = {ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("data"), 25),
                 ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("data_vencimento"), 25),
                 ColunaRelatorio(QStringLiteral("Histórico da Despesa"), QStringLiteral("descricao_despesa"), 110),
                 ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor_total_despesas"), 35, Alinhamento::Direita,
                                 kDinheiroFinanceiro, true)};
    v.legendaTotais = QStringLiteral("Valor total:");
    r.variantes = {v};
    return r;
}

namespace {

// "Selecionar..": all, active or inactive rows of a fixed-items table (its alias `d`/`r` in `ativo`).
relatorios::FiltroDecl filtroSelecionarFixas(const QString& alias)
{
    // %1 takes the alias the caller's FROM uses, so "d" gives "AND d.ativo = 'S'"; an alias that
    // does not match makes the statement fail. A row whose ativo is null or another letter is
    // listed only under "Todas".
    return relatorios::filtroOpcoes(QStringLiteral("selecionar"), QStringLiteral("Selecionar.."),
                                    {{QStringLiteral("Todas"), QStringLiteral("T"), {}},
                                     {QStringLiteral("Ativas"), QStringLiteral("A"), QStringLiteral(" AND %1.ativo = 'S' ").arg(alias)},
                                     {QStringLiteral("Desativas"), QStringLiteral("D"), QStringLiteral(" AND %1.ativo = 'N' ").arg(alias)}});
}

// One variant per choice of "Selecionar..", its pObs "Selecionar <choice>"; "Todas" lists every
// row whatever the code of the filter "codigo" (the form disables it), the others only its rows.
std::vector<VarianteDecl> variantesSelecionarFixas(const VarianteDecl& base, const QString& selecao, const QString& ordem)
{
    // selecao must end inside its WHERE clause and ordem must begin with ORDER BY, since the
    // fragment of the code filter goes between them.
    std::vector<VarianteDecl> vs;
    for (const auto& [valor, legenda] : std::vector<std::pair<const char*, const char*>>{{"A", "Ativas"}, {"D", "Desativas"}, {"T", "Todas"}}) {
        VarianteDecl v = base;
        v.quando = {{QStringLiteral("selecionar"), QString::fromLatin1(valor)}};
        v.obs = QStringLiteral("Selecionar ") + QString::fromLatin1(legenda);
        // base must already hold one statement, of which only the name is used; its SQL is
        // replaced here. For "A" and "D" the text becomes selecao, {codigo}, ordem; for "T" the
        // placeholder is left out, so a code still in the field cannot narrow the list. Other
        // placeholders inside selecao remain in all three.
        v.consultas = {ConsultaDecl{base.consultas.front().nome,
                                    selecao + (QLatin1String(valor) == QLatin1String("T") ? QString() : QStringLiteral(" {codigo} ")) + ordem}};
        vs.push_back(v);
    }
    return vs;
}

// A list of fixed items: no period, "Selecionar.." then the code filters.
Declaracao declaracaoFixas(const char* classe, const char* caption, const QString& alias, std::vector<relatorios::FiltroDecl> codigos)
{
    Declaracao r;
    r.classe = QString::fromLatin1(classe);
    r.caption = QString::fromUtf8(caption);
    // Without a period, the statements of these lists must not refer to its parameters.
    r.periodo.tem = false;
    // This filter takes index 0 and the code filters follow from 1 in the order given;
    // ReceitasFixas relies on that when it sets up filtros[1].
    r.filtros = {filtroSelecionarFixas(alias)};
    for (auto& f : codigos) r.filtros.push_back(std::move(f));
    return r;
}

// The letter-size layout of the lists of fixed items, summed to "Total Geral .:".
VarianteDecl varianteFixas(const char* titulo, const char* consulta, std::vector<ColunaRelatorio> colunas)
{
    VarianteDecl v;
    // The title is read as Latin-1, so it has to be plain ASCII, unlike the caption in
    // declaracaoFixas, which is read as UTF-8 and may carry accents.
    v.titulo = QString::fromLatin1(titulo);
    v.papel = report::Papel::carta();
    // Only the statement's name is set; variantesSelecionarFixas reads it from here and adds the
    // SQL for each choice.
    v.consultas = {ConsultaDecl{QString::fromLatin1(consulta), {}}};
    v.colunas = std::move(colunas);
    v.legendaTotais = QStringLiteral("Total Geral .:");
    return v;
}

}  // namespace

// Rows marked as hidden stay out under all three choices, "Todas" included. COALESCE makes a null
// ocultar count as 'N', so rows where it was never filled in are still listed.
Declaracao DespesasFixas()
{
    Declaracao r = declaracaoFixas("TFrmRelatorioDespesasFixasLista", "Relatório Despesas Fixas", QStringLiteral("d"),
                                   {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Fornecedor"),
                                                             relatorios::pesquisaDe(QStringLiteral("fornecedores"),
                                                                                    QStringLiteral("Pesquisa De Fornecedores")),
                                                             QStringLiteral(" AND d.codigo_fornecedor = :wCOD "), QStringLiteral(":wCOD"))});
    VarianteDecl base = varianteFixas(
        "Relatorio Despesas Fixas", "despesas",
        {ColunaRelatorio(QStringLiteral("Tipo Receita Fixa"), QStringLiteral("nome_despesa"), 60),
         ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_fornecedor"), 18, Alinhamento::Direita),
         ColunaRelatorio(QStringLiteral("Fornecedor"), QStringLiteral("nome_fornecedor"), 60),
         ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("dia_vencimento"), 20, Alinhamento::Direita),
         ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor"), 32, Alinhamento::Direita, kDinheiroFinanceiro, true)});
    // each expense's name in blue, its value in red; the sum in black
    base.colunas[0].cor = Qt::blue;
    // Colours go by position: 0 is the expense's name and 4 its value, so a column inserted before
    // them means changing these indexes too.
    base.colunas[4].cor = Qt::red;
    base.colunas[4].corTotal = Qt::black;
    // The copies are made from base here, so colours and columns have to be set before this call.
    r.variantes = variantesSelecionarFixas(
        base,
        QStringLiteral("SELECT d.nome_despesa, d.codigo_fornecedor, d.nome_fornecedor, d.dia_vencimento, d.valor "
                       "FROM despesasfixas d WHERE COALESCE(d.ocultar, 'N') = 'N' {selecionar} "),
        QStringLiteral(" ORDER BY d.nome_fornecedor, d.codigo_fornecedor, d.nome_despesa"));
    return r;
}

// Lists the fixed revenues grouped by type, with the type's name and the customer's fantasia
// brought in by joins. The department condition sits inside the SELECT text, so it applies under
// "Todas" as well, while the customer condition applies only to "Ativas" and "Desativas". WHERE
// true gives the fragments, which all begin with AND, something to follow when there is no fixed
// condition.
Declaracao ReceitasFixas()
{
    Declaracao r = declaracaoFixas(
        "TFrmRelatorioReceitasFixas", "Relatório Receitas Fixas", QStringLiteral("r"),
        {relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Cliente"),
                                  relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa De Cliente")),
                                  QStringLiteral(" AND r.codigo_cliente = :wCOD "), QStringLiteral(":wCOD")),
         relatorios::filtroCodigo(QStringLiteral("departamento"), QStringLiteral("Departamento"),
                                  relatorios::pesquisaDe(QStringLiteral("departamentos"), QStringLiteral("Pesquisa De Departamentos")),
                                  QStringLiteral(" AND r.codigo_departamento = :wDEP "), QStringLiteral(":wDEP"))});
    // "Todas" disables the customer code and shows "TODAS" as its name
    r.filtros[1].habilitadoPor = QStringLiteral("selecionar");
    // The same two choices whose statements contain {codigo}; if one list changes, the other has
    // to follow, or the field would accept a code that the statement ignores.
    r.filtros[1].habilitadoEm = {QStringLiteral("A"), QStringLiteral("D")};
    r.filtros[1].nomeDesabilitado = QStringLiteral("TODAS");
    VarianteDecl base = varianteFixas(
        "Relatorio Receitas Fixas", "receitas",
        {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 18, Alinhamento::Direita),
         ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 62),
         ColunaRelatorio(QStringLiteral("Fantasia"), QStringLiteral("fantasia"), 50),
         ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("dia_vencimento"), 20, Alinhamento::Direita),
         ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor"), 32, Alinhamento::Direita, kDinheiroFinanceiro, true)});
    // The group is the text of code and name, such as "3 - ALUGUEL". The rows are ordered by the
    // type's code first, which keeps each group in one block; ordering by customer alone would
    // repeat the headings. A type without a name still gets its code as heading.
    base.campoGrupo = QStringLiteral("tipo");
    base.legendaGrupo = QStringLiteral("Tipo Receita Fixa: ");
    // A revenue without type or whose customer is gone is not listed (the joins).
    r.variantes = variantesSelecionarFixas(
        base,
        QStringLiteral("SELECT r.codigo_cliente, r.nome_cliente, c.fantasia, r.dia_vencimento, r.valor, r.tipo_receitafixa, "
                       "t.nome, t.codigo || ' - ' || COALESCE(t.nome, '') AS tipo FROM receitasfixas r JOIN tiporeceitafixa t ON "
                       "t.codigo = r.tipo_receitafixa JOIN clientes c ON c.codigo = r.codigo_cliente WHERE true {selecionar} "
                       "{departamento} "),
        QStringLiteral(" ORDER BY r.tipo_receitafixa, r.nome_cliente"));
    return r;
}

// Builds each financial report's declaration once and hands it to the shared registry. The first
// call does the work and later calls return at once, so it can be called from more than one place
// without registering a report twice.
void RegistrarDeclaracoesFinanceiro()
{
    static bool feito = false;
    if (feito) return;
    // Set before the loop, so a call made again while the factories run also returns without
    // registering.
    feito = true;
    // A report is registered here only if its factory is in this list, so a new one must be added
    // by hand. The list has a single element type, so each entry must be a function without
    // parameters that returns a Declaracao. Several of them are defined elsewhere and known here
    // through declaracoes_financeiro.h.
    for (auto* fabrica : {&FluxoCaixa, &FluxoCaixaDetalhado, &ContasReceberNota, &ContasReceberPorCliente, &OutrasDespesas, &DespesasFixas,
                          &ContasAReceber, &ContasRecebidas, &ContasPorCobrador, &ExtratoContasAReceberPorCliente, &ExtratoSimplificado,
                          &ComissoesPorItem, &ComissoesDescriminado, &ComissoesDescriminadoEntrada, &ComissoesNaoDescriminado,
                          &ComissoesCobranca, &VendedoresTercerizados, &RelatorioClientes,
                          &ExtratoBanco, &RelatorioCheques, &ContasPagarPagas, &ReceitasFixas,
                          &DespesasPagasPorCategoria, &DespesasPagasPagar})
        relatorios::Declaracoes().registrar(fabrica());
}

}  // namespace relatorios_financeiro
