// The customer reports of one window, by type: lists (plain, with address, by linked seller), the
// birthdays of a month or of a day-and-month range (one range, so 20/01 to 10/02 finds the days in
// between, also across the year's turn), the dependents' birthdays, the open receivables by
// customer group at the stored current value, the customers without purchases since a date, the
// visit card of one customer and the best customers of a seller. Every type's statement gives the
// same sort columns, so one order filter serves them all.
#include "declaracoes_financeiro.h"

#include "finance/receivables/atualiza_contas.h"
#include "finance/receivables/cobranca/cobranca.h"
#include "shell/estacao.h"
#include "shell/funcoes_texto.h"

#include "reports/planilha.h"

using relatorios::OpcaoFiltro;

namespace relatorios_financeiro {

namespace {


// The customer's name with the trade name in parentheses when there is one.
const QString kNomeClientes = QStringLiteral(
    "CAST(CASE WHEN COALESCE(c.fantasia, '') <> '' THEN c.nome || ' (' || c.fantasia || ')' ELSE c.nome END AS VARCHAR(100))");

// The birthday as month x 100 + day, and the range of the two dates in the same terms.
const QString kDiaClientes = QStringLiteral("CAST(EXTRACT(MONTH FROM %1) * 100 + EXTRACT(DAY FROM %1) AS INTEGER)");

// Wraps a type's selection as the subquery s, so that the order can name its result columns,
// computed ones such as dia and total included. The selection has to give codigo, nome,
// ultima_compra, total, qtd_compras and dia, because the order filter may name any of them
// whatever type is chosen. The types with a fixed order replace the exact text ") s {ordem}"
// afterwards; if its wording changes here, their replacement finds nothing and the marker stays in
// their statements.
QString ordenadoClientes(const QString& selecao) { return QStringLiteral("SELECT s.* FROM (") + selecao + QStringLiteral(") s {ordem}"); }

// "Atualizar Contas ?": the stored computation of the group's customers (every grouped customer
// without a group), before the rows are read.
void atualizarGrupoClientes(const relatorios::Execucao& e, QSqlDatabase db)
{
    // Leaves the stored values alone unless the box is ticked ("S") and a variant with a statement
    // was chosen, so nothing is recomputed when no rows will be read.
    if (e.valores.valores.value(QStringLiteral("atualizar")) != QLatin1String("S") || !e.variante || e.variante->consultas.empty()) return;
    // The filter value arrives as text: "12" limits the update to group 12, while a blank one is
    // passed on as no group at all rather than as group 0.
    const QString grupo = e.valores.valores.value(QStringLiteral("grupo")).trimmed();
    const std::vector<int> clientes =
        ContasReceber::ClientesParaAtualizar(db, grupo.isEmpty() ? std::nullopt : std::optional<int>(grupo.toInt()));
    if (clientes.empty()) return;
    // The date carried by the execution goes before the machine's own. The collection letter makes
    // the same choice, so both work with one notion of today.
    const QDate hoje = e.valores.hoje.isValid() ? e.valores.hoje : QDate::currentDate();
    // The interest rule is the one of this station, read anew on each run. The update has to end
    // before the rows are read, since the statement of type 7 sums stored values and computes no
    // interest itself.
    ContasReceber::AtualizaContas(db, clientes, Financeiro::RegraJuros::Ler(db, funcoes::NumeroEstacao()), hoje);
}

// pObs and pTotal of the birthdays: the month's name, the number of rows.
void mesEContagemClientes(relatorios::Execucao& e, QSqlDatabase)
{
    const QString tipo = e.valores.valores.value(QStringLiteral("tipo"));
    // The footer lines bound to pTotal belong to types 4 and 5; the other types leave here with
    // their obs and parameters untouched.
    if (tipo != QLatin1String("4") && tipo != QLatin1String("5")) return;
    const QString mes = funcoes::MesExtenso(e.valores.valores.value(QStringLiteral("mes")).toInt());
    // The dependents (type 5) are searched by month even when the period box is ticked, so their
    // month is named in either case. Type 4 names it only without the box; for a day-and-month
    // range the obs stays empty, as doPeriodo declares it.
    if (tipo == QLatin1String("5")) e.obs = QStringLiteral("Mês: ") + mes;
    else if (e.valores.valores.value(QStringLiteral("porPeriodo")) != QLatin1String("S")) e.obs = QStringLiteral("Mes De: ") + mes;
    // A missing result set counts as 0, so the footer still has a number to show. In type 5 this
    // counts dependents and not customers, because a customer gives one row for each dependent
    // born in the month.
    e.parametros[QStringLiteral("pTotal")] = QString::number(e.dados.empty() || !e.dados.front() ? 0 : e.dados.front()->quantidade());
}

// Builds what the variants have in common: the match on the type's code, one statement wrapped for
// ordering, the columns and the message for an empty result. The callers then change the returned
// object where their type differs, such as a second condition, a fixed order, a group heading or
// required filters. The code is compared as text, which is why "A" can follow "9".
VarianteDecl varianteClientes(const char* tipo, const QString& selecao, std::vector<ColunaRelatorio> colunas, const char* mensagem)
{
    VarianteDecl v;
    v.quando = {{QStringLiteral("tipo"), QString::fromLatin1(tipo)}};
    v.consultas = {ConsultaDecl{QStringLiteral("clientes"), ordenadoClientes(selecao)}};
    v.colunas = std::move(colunas);
    // The message is read as UTF-8 because it may carry accents, as in "Cliente não encontrado";
    // the type's code is plain ASCII, for which Latin-1 is enough.
    v.mensagemSemRegistros = QString::fromUtf8(mensagem);
    v.obs = QStringLiteral(" ");
    return v;
}

// The field must be the name or alias of a column in the variant's statement. Money columns are
// not built here, as they also need a number format and the flag that puts them in the totals.
ColunaRelatorio colunaClientes(const char* legenda, const char* campo, double largura, Alinhamento a = Alinhamento::Esquerda)
{
    return ColunaRelatorio(QString::fromUtf8(legenda), QString::fromLatin1(campo), largura, a);
}

}  // namespace

// Puts the whole window together as data: the filters, one or more variants per type, and the two
// functions that run before and after the query. The variant is found by its quando pairs, so the
// codes in the "tipo" filter and those given to varianteClientes must agree. Types 0 to 9 and A
// have one variant each, but for type 4, which has two, told apart by the period box.
Declaracao RelatorioClientes()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioClientes");
    r.caption = QStringLiteral("Relatório De Clientes");
    r.aguardar = true;
    // The dates may stay empty and start without a default, since several types do not use them.
    // The types that cannot work without dates ask for them through periodoObrigatorio.
    r.periodo.vazioTudo = true;
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    r.antesConsultar = &atualizarGrupoClientes;
    r.depoisConsultar = &mesEContagemClientes;
    std::vector<OpcaoFiltro> meses;
    // The option's value is the month's number as text, "1" to "12". It is bound to :wMES, where
    // the statements cast it to an integer, and mesEContagemClientes turns the same value back
    // into the month's name.
    for (int m = 1; m <= 12; ++m) meses.push_back({funcoes::MesExtenso(m), QString::number(m), {}});
    // The filter names are also the markers in the statements: {ordem}, {vendedor} and {grupo}
    // stand where the fragments below go. A fragment counts on the aliases around its marker, v
    // for the sellers and g for the groups, so a statement with the marker must join that table
    // under that alias. The customer's code has no fragment; types 6 and 9 compare :wCLI
    // themselves. The orders other than by code end in s.codigo, which gives rows with equal
    // values a stable order.
    r.filtros = {
        relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Relatório"),
                                 {{QStringLiteral("Simples"), QStringLiteral("0"), {}},
                                  {QStringLiteral("Simples com endereço"), QStringLiteral("1"), {}},
                                  {QStringLiteral("Discriminar por vendedor"), QStringLiteral("2"), {}},
                                  {QStringLiteral("Discriminar por grupo e vendedor"), QStringLiteral("3"), {}},
                                  {QStringLiteral("Aniversariantes"), QStringLiteral("4"), {}},
                                  {QStringLiteral("Filhos Aniversariantes"), QStringLiteral("5"), {}},
                                  {QStringLiteral("Carta de Cobrança"), QStringLiteral("6"), {}},
                                  {QStringLiteral("Discriminar Somente por Grupo"), QStringLiteral("7"), {}},
                                  {QStringLiteral("Clientes sem Compras por Período"), QStringLiteral("8"), {}},
                                  {QStringLiteral("Ficha de Visita"), QStringLiteral("9"), {}},
                                  {QStringLiteral("Clientes com mais compras efetuadas"), QStringLiteral("A"), {}}}),
        relatorios::filtroOpcoes(QStringLiteral("ordem"), QStringLiteral("Ordem Por ?"),
                                 {{QStringLiteral("Código"), QStringLiteral("C"), QStringLiteral(" ORDER BY s.codigo ")},
                                  {QStringLiteral("Nome"), QStringLiteral("N"), QStringLiteral(" ORDER BY s.nome, s.codigo ")},
                                  {QStringLiteral("Ultima Compra"), QStringLiteral("U"), QStringLiteral(" ORDER BY s.ultima_compra, s.codigo ")},
                                  {QStringLiteral("Valor de Compras"), QStringLiteral("V"), QStringLiteral(" ORDER BY s.total DESC, s.codigo ")},
                                  {QStringLiteral("Quantidade de Compras"), QStringLiteral("Q"),
                                   QStringLiteral(" ORDER BY s.qtd_compras DESC, s.codigo ")},
                                  {QStringLiteral("Data"), QStringLiteral("D"), QStringLiteral(" ORDER BY s.dia, s.codigo ")}}),
        relatorios::filtroCodigo(QStringLiteral("cliente"), QStringLiteral("Cliente"),
                                 relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa de Clientes")), {}, QStringLiteral(":wCLI")),
        relatorios::filtroCodigo(QStringLiteral("vendedor"), QStringLiteral("Nome Vendedor"),
                                 relatorios::pesquisaDe(QStringLiteral("vendedores"), QStringLiteral("Pesquisa de Vendedores")),
                                 QStringLiteral(" AND v.codigo = :wVEN "), QStringLiteral(":wVEN")),
        relatorios::filtroCodigo(QStringLiteral("grupo"), QStringLiteral("Grupo"),
                                 relatorios::pesquisaDe(QStringLiteral("grupos_clientes"), QStringLiteral("Pesquisa de Grupos")),
                                 QStringLiteral(" AND g.codigo = :wGRU "), QStringLiteral(":wGRU")),
        relatorios::filtroOpcoes(QStringLiteral("mes"), QStringLiteral("Mês do Aniversário"), meses, 0, QStringLiteral(":wMES")),
        relatorios::filtroMarca(QStringLiteral("porPeriodo"), QStringLiteral("Pesquisar por Periodo?")),
        relatorios::filtroMarca(QStringLiteral("atualizar"), QStringLiteral("Atualizar Contas ?"))};
    // "Filtrar por Estado e Cidade": the lists and the visit card
    for (relatorios::FiltroDecl& f : FiltrosLugarFinanceiro()) r.filtros.push_back(std::move(f));

    // One statement serves types 0 and 1, which differ in their columns and paper. WHERE true
    // gives the place filters a clause to extend and stays valid when both are empty. The total,
    // the count and the day are constants here, so ordering by one of them falls through to the
    // customer's code.
    const QString lista = QStringLiteral("SELECT c.codigo, ") + kNomeClientes +
                          QStringLiteral(" AS nome, c.endereco, c.telefone, c.celular, c.numero, c.bairro, c.nome_cidade, c.nome_estado, c.cep, "
                                         "c.ultima_compra, c.data_cadastro, CAST(NULL AS NUMERIC) AS total, 0 AS qtd_compras, 0 AS dia FROM clientes c "
                                         "WHERE true {estado} {cidade}");
    // Types 2 and 3 use these columns too, so their statements must also give telefone, celular
    // and ultima_compra.
    const std::vector<ColunaRelatorio> simples{colunaClientes("Código", "codigo", 20, Alinhamento::Direita), colunaClientes("Nome", "nome", 90),
                                               colunaClientes("Telefone", "telefone", 30), colunaClientes("Celular", "celular", 30),
                                               colunaClientes("Ultima Compra", "ultima_compra", 25)};
    // The widths add up to 268, against 195 for the simple list, which is why the variant with the
    // address sets its own paper below.
    std::vector<ColunaRelatorio> endereco{colunaClientes("Código", "codigo", 18, Alinhamento::Direita), colunaClientes("Nome", "nome", 70),
                                          colunaClientes("Endereço", "endereco", 60), colunaClientes("Nº", "numero", 12),
                                          colunaClientes("Bairro", "bairro", 35), colunaClientes("Cidade", "nome_cidade", 35),
                                          colunaClientes("UF", "nome_estado", 10), colunaClientes("Telefone", "telefone", 28)};
    r.variantes.push_back(varianteClientes("0", lista, simples, "Nenhum registro encontrado!"));
    VarianteDecl comEndereco = varianteClientes("1", lista, endereco, "Nenhum registro encontrado!");
    comEndereco.papel = report::Papel::a4(true);
    r.variantes.push_back(comEndereco);

    // the linked seller's customers, registered in the period
    VarianteDecl porVendedor = varianteClientes(
        "2",
        QStringLiteral("SELECT c.codigo, ") + kNomeClientes +
            QStringLiteral(" AS nome, c.telefone, c.celular, c.ultima_compra, CAST(v.codigo AS TEXT) || ' - ' || COALESCE(v.nome, '') AS vendedor, "
                           "v.nome AS nome_vendedor, CAST(NULL AS NUMERIC) AS total, 0 AS qtd_compras, 0 AS dia "
                           "FROM clientes c JOIN vendedores v ON v.codigo = c.vincula_vendedor WHERE c.vincula_vendedor > 0 "
                           "AND (c.data_cadastro BETWEEN :pDe AND :pAte OR (CAST(:pDe AS DATE) = DATE '1900-01-01' AND c.data_cadastro IS NULL)) "
                           "{vendedor}"),
        simples, "Nenhum registro encontrado!");
    // The chosen order gives way to a fixed one that keeps a seller's rows together under one
    // heading. The name comes first for the reader; the text with code and name follows, so that
    // two sellers of the same name, "3 - Ana" and "7 - Ana", do not mix. The period applies to the
    // registration date, both ends included; customers without such a date appear only when the
    // period starts on 01/01/1900.
    porVendedor.consultas.front().sql.replace(QStringLiteral(") s {ordem}"), QStringLiteral(") s ORDER BY s.nome_vendedor, s.vendedor, s.codigo"));
    porVendedor.campoGrupo = QStringLiteral("vendedor");
    porVendedor.legendaGrupo = QStringLiteral("Vendedor: ");
    r.variantes.push_back(porVendedor);

    // the linked seller's customers by their group, one heading per seller and group
    VarianteDecl porGrupoVendedor = varianteClientes(
        "3",
        QStringLiteral("SELECT c.codigo, ") + kNomeClientes +
            QStringLiteral(" AS nome, c.telefone, c.celular, c.ultima_compra, v.codigo AS codigo_vendedor, g.codigo AS codigo_grupo, "
                           "CAST(v.codigo AS TEXT) || ' - ' || COALESCE(v.nome, '') || '   Grupo: ' || CAST(g.codigo AS TEXT) || ' - ' || "
                           "COALESCE(g.nome, '') AS vendedor_grupo, CAST(NULL AS NUMERIC) AS total, 0 AS qtd_compras, 0 AS dia "
                           "FROM clientes c JOIN vendedores v ON v.codigo = c.vincula_vendedor JOIN grupos_clientes g ON g.codigo = "
                           "c.codigo_grupo WHERE c.vincula_vendedor >= 0 {vendedor} {grupo}"),
        simples, "Nenhum registro encontrado!");
    // The heading changes with seller and group, so both codes lead the order. The two inner joins
    // leave out a customer whose seller or group is not found, and this type does not look at the
    // period.
    porGrupoVendedor.consultas.front().sql.replace(QStringLiteral(") s {ordem}"),
                                                   QStringLiteral(") s ORDER BY s.codigo_vendedor, s.codigo_grupo, s.nome, s.codigo"));
    porGrupoVendedor.campoGrupo = QStringLiteral("vendedor_grupo");
    // The field already holds the group's part, so a heading reads "Vendedor: 3 - Ana   Grupo: 2 -
    // Atacado". The names in it are wrapped in COALESCE because one NULL would turn the whole
    // joined text into NULL.
    porGrupoVendedor.legendaGrupo = QStringLiteral("Vendedor: ");
    r.variantes.push_back(porGrupoVendedor);

    // birthdays: of the month chosen, or of the day-and-month range of the two dates
    const QString aniversario = QStringLiteral("SELECT c.codigo, c.nome, c.nascimento, c.ultima_compra, c.codigo_vendedor, c.endereco, c.telefone, "
                                               "CAST(NULL AS NUMERIC) AS total, 0 AS qtd_compras, ") +
                                kDiaClientes.arg(QStringLiteral("c.nascimento")) + QStringLiteral(" AS dia FROM clientes c WHERE c.nascimento IS NOT NULL ");
    // Both birthday variants share these columns and the selection above, whose dia is a real
    // value here: 20 January gives 1 x 100 + 20 = 120. Ordering by "Data" thus follows the
    // calendar and not the year of birth.
    const std::vector<ColunaRelatorio> aniversarios{colunaClientes("Código", "codigo", 20, Alinhamento::Direita), colunaClientes("Nome", "nome", 80),
                                                    colunaClientes("Nascimento", "nascimento", 25), colunaClientes("Telefone", "telefone", 30),
                                                    colunaClientes("Endereço", "endereco", 60)};
    VarianteDecl doMes = varianteClientes(
        "4", aniversario + QStringLiteral(" AND EXTRACT(MONTH FROM c.nascimento) = CAST(:wMES AS INTEGER)"), aniversarios, "nenhum Registro encontrado!");
    // The second condition separates the two variants of type 4. It has to stay the last pair,
    // because the copy below changes it through back().
    doMes.quando.emplace_back(QStringLiteral("porPeriodo"), QStringLiteral("N"));
    doMes.linhasRodape = {{QStringLiteral("Total: "), QStringLiteral("pTotal")}};
    // Copied after the footer and the condition are set, so the range variant inherits both; what
    // differs is then overwritten.
    VarianteDecl doPeriodo = doMes;
    doPeriodo.quando.back().second = QStringLiteral("S");
    doPeriodo.obs.clear();
    // The two dates are reduced to month x 100 + day just like the birthday, so their years do not
    // count: 20/01 becomes 120 and 10/02 becomes 210.
    const QString de = kDiaClientes.arg(QStringLiteral("CAST(:pDe AS DATE)")), ate = kDiaClientes.arg(QStringLiteral("CAST(:pAte AS DATE)")),
                  dia = kDiaClientes.arg(QStringLiteral("c.nascimento"));
    // Replaces the copied statement, which would otherwise still filter by month. From 20/01 to
    // 10/02 the first branch looks for 120 to 210 and finds 31/01 (131). From 20/12 to 10/01 the
    // start, 1220, is above the end, 110, so the second branch takes days from 1220 on or up to
    // 110: 25/12 (1225) and 05/01 (105) are in, 15/06 (615) is out.
    doPeriodo.consultas = {ConsultaDecl{
        QStringLiteral("clientes"),
        ordenadoClientes(aniversario + QStringLiteral(" AND CASE WHEN %1 <= %2 THEN %3 BETWEEN %1 AND %2 ELSE %3 >= %1 OR %3 <= %2 END").arg(de, ate, dia))}};
    r.variantes.push_back(doMes);
    r.variantes.push_back(doPeriodo);

    // the dependents born in the month chosen, one row each
    QStringList dependentes;
    // The dependents sit in four numbered pairs of columns of the customer's row, so four
    // selections turn them into rows. The first arg puts the number into each %1, for example
    // nome_dependente2, and the second puts the day expression into %2. An empty birthday drops
    // out by itself, since its month is NULL. The selections must keep the same columns in the
    // same order for the union.
    for (int i = 1; i <= 4; ++i)
        dependentes << QStringLiteral("SELECT c.codigo, c.nome, c.nome_dependente%1 AS dependente, c.nascimento_dependente%1 AS nascimento, "
                                      "CAST(NULL AS DATE) AS ultima_compra, CAST(NULL AS NUMERIC) AS total, 0 AS qtd_compras, %2 AS dia FROM clientes c "
                                      "WHERE EXTRACT(MONTH FROM c.nascimento_dependente%1) = CAST(:wMES AS INTEGER)")
                           .arg(i)
                           .arg(kDiaClientes.arg(QStringLiteral("c.nascimento_dependente%1").arg(i)));
    // UNION ALL keeps equal rows, so two dependents of a customer with the same name and birthday
    // are both listed and counted; a plain UNION would merge them.
    VarianteDecl filhos = varianteClientes(
        "5", dependentes.join(QStringLiteral(" UNION ALL ")),
        {colunaClientes("Código", "codigo", 20, Alinhamento::Direita), colunaClientes("Cliente", "nome", 80),
         colunaClientes("Dependente", "dependente", 70), colunaClientes("Nascimento", "nascimento", 25)},
        "Nenhum registro encontrado");
    filhos.linhasRodape = {{QStringLiteral("Total: "), QStringLiteral("pTotal")}};
    r.variantes.push_back(filhos);

    // the collection letters: a page per customer with a receivable due in the period (received or
    // not), only the customer given; both dates required
    VarianteDecl carta = varianteClientes(
        "6",
        QStringLiteral("SELECT c.codigo, c.nome, c.endereco, c.bairro, c.nome_cidade, c.nome_estado, c.cep, c.numero, "
                       "CAST(NULL AS DATE) AS ultima_compra, CAST(NULL AS NUMERIC) AS total, 0 AS qtd_compras, 0 AS dia FROM clientes c "
                       "WHERE EXISTS (SELECT 1 FROM receber r WHERE r.codigo_cliente = c.codigo "
                       "AND r.vencimento BETWEEN :pDe AND :pAte) AND (CAST(:wCLI AS INTEGER) = 0 OR c.codigo = :wCLI)"),
        {colunaClientes("Código", "codigo", 20, Alinhamento::Direita), colunaClientes("Nome", "nome", 90)}, "Nenhum registro encontrado!");
    // The letters follow the customers' names whatever order is chosen. EXISTS gives one row per
    // customer however many receivables fall due in the period, so nobody gets two letters; a
    // customer code of 0 means no restriction to one customer.
    carta.consultas.front().sql.replace(QStringLiteral(") s {ordem}"), QStringLiteral(") s ORDER BY s.nome, s.codigo"));
    carta.periodoObrigatorio = true;
    // The columns declared above do not shape this report: the function builds it from the rows of
    // the variant's one statement, the issuer's data and the period.
    carta.layoutProprio = [](const relatorios::Execucao& e) {
        ContasReceber::EmitenteAviso emitente;
        emitente.nomeFantasia = relatorios::parametrosNFE()->campo(QStringLiteral("emitente_nomefantasia")).toString().trimmed();
        emitente.cidade = relatorios::parametrosNFE()->campo(QStringLiteral("emitente_cidade")).toString().trimmed();
        // A date that cannot be read becomes an invalid QDate instead of stopping the report.
        const auto data = [](const QString& t) { return relatorios::lerData(t).value_or(QDate()); };
        return ContasReceber::RelatorioCartaCobranca(e.dados.front(), emitente, e.valores.hoje.isValid() ? e.valores.hoje : QDate::currentDate(),
                                                     data(e.valores.de), data(e.valores.ate));
    };
    r.variantes.push_back(carta);

    // the open receivables of each grouped customer at the stored current value (brought up to date
    // first when "Atualizar Contas ?" is ticked)
    VarianteDecl porGrupo = varianteClientes(
        "7",
        QStringLiteral("SELECT c.codigo, c.nome, g.codigo AS codigo_grupo, CAST(g.codigo AS TEXT) || ' - ' || COALESCE(g.nome, '') AS grupo, "
                       "SUM(COALESCE(rc.valor, 0)) AS valor_receber, SUM(COALESCE(rc.tmp_valor, rc.valor, 0)) AS valor_receber_juros, "
                       "CAST(NULL AS DATE) AS ultima_compra, CAST(NULL AS NUMERIC) AS total, 0 AS qtd_compras, 0 AS dia "
                       "FROM clientes c JOIN grupos_clientes g ON g.codigo = c.codigo_grupo JOIN receber rc ON rc.codigo_cliente = c.codigo "
                       "AND rc.recebido = 'N' WHERE 1 = 1 {grupo} GROUP BY c.codigo, c.nome, g.codigo, g.nome"),
        {colunaClientes("Código", "codigo", 20, Alinhamento::Direita), colunaClientes("Nome", "nome", 90),
         ColunaRelatorio(QStringLiteral("A Receber"), QStringLiteral("valor_receber"), 35, Alinhamento::Direita, kDinheiroFinanceiro, true),
         ColunaRelatorio(QStringLiteral("A Receber Atualizado"), QStringLiteral("valor_receber_juros"), 40, Alinhamento::Direita, kDinheiroFinanceiro,
                         true)},
        "Nenhum registro encontrado!!");
    // Group code first, so each group is one block under its heading. A receivable without a
    // stored current value counts at its face value: one of 100 with 112 stored and one of 50 with
    // none give 150 in "A Receber" and 162 in "A Receber Atualizado". The join takes open
    // receivables only, so a customer who owes nothing has no row.
    porGrupo.consultas.front().sql.replace(QStringLiteral(") s {ordem}"), QStringLiteral(") s ORDER BY s.codigo_grupo, s.nome, s.codigo"));
    porGrupo.campoGrupo = QStringLiteral("grupo");
    porGrupo.legendaGrupo = QStringLiteral("Grupo: ");
    // This labels the totals of the two money columns, the ones declared with the summing flag.
    porGrupo.legendaTotais = QStringLiteral("Total:");
    r.variantes.push_back(porGrupo);

    // without purchases since the first date
    r.variantes.push_back(varianteClientes(
        "8",
        QStringLiteral("SELECT c.codigo, c.nome, c.telefone, c.ultima_compra, CAST(NULL AS NUMERIC) AS total, 0 AS qtd_compras, 0 AS dia "
                       "FROM clientes c WHERE c.ultima_compra IS NOT NULL AND c.ultima_compra < :pDe"),
        {colunaClientes("Código", "codigo", 20, Alinhamento::Direita), colunaClientes("Nome", "nome", 100),
         colunaClientes("Telefone", "telefone", 35), colunaClientes("Ultima Compra", "ultima_compra", 30)},
        "Nenhum registro encontrado!"));

    // the visit card of the customer given
    r.variantes.push_back(varianteClientes(
        "9",
        QStringLiteral("SELECT c.codigo, c.nome, c.fantasia, c.endereco, c.telefone, c.ultima_compra, c.nome_vendedor, CAST(NULL AS NUMERIC) AS total, "
                       "0 AS qtd_compras, 0 AS dia FROM clientes c WHERE c.codigo = :wCLI {estado} {cidade}"),
        {colunaClientes("Código", "codigo", 20, Alinhamento::Direita), colunaClientes("Nome", "nome", 60), colunaClientes("Fantasia", "fantasia", 40),
         colunaClientes("Endereço", "endereco", 50), colunaClientes("Telefone", "telefone", 25), colunaClientes("Vendedor", "nome_vendedor", 35)},
        "Cliente não encontrado"));
    // back() is the visit card just added, so this line must directly follow its push_back. The
    // statement compares the code with :wCLI without a way round it, so a customer has to be
    // chosen; the state and city filters, when filled, apply to the card as well.
    r.variantes.back().exigidos = {{QStringLiteral("cliente"), QStringLiteral("Selecione o Cliente")}};

    // the seller's customers by what they bought in the period
    VarianteDecl maisCompras = varianteClientes(
        "A",
        QStringLiteral("SELECT v1.codigo_cliente AS codigo, v1.nome_cliente AS nome, v1.nome_vendedor, SUM(COALESCE(v1.total, 0)) AS total, "
                       "COUNT(*) AS qtd_compras, CAST(NULL AS DATE) AS ultima_compra, 0 AS dia FROM vendas1 v1 "
                       "WHERE v1.emissao BETWEEN :pDe AND :pAte AND v1.codigo_vendedor = :wVEN "
                       "GROUP BY v1.codigo_cliente, v1.nome_cliente, v1.nome_vendedor"),
        {colunaClientes("Código", "codigo", 20, Alinhamento::Direita), colunaClientes("Cliente", "nome", 90),
         colunaClientes("Vendedor", "nome_vendedor", 40),
         ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("total"), 30, Alinhamento::Direita, kDinheiroFinanceiro, true),
         colunaClientes("Compras", "qtd_compras", 20, Alinhamento::Direita)},
        "Nenhum registro encontrado");
    // The order filter stays in force here: the largest total comes first with "Valor de Compras"
    // and the highest count with "Quantidade de Compras". Names are those stored on the sales and
    // are part of the grouping, so a customer sold to under two names takes two rows.
    maisCompras.titulo = QStringLiteral("Relatório de clientes que mais consumiram");
    maisCompras.obs.clear();
    maisCompras.legendaTotais = QStringLiteral("Total:");
    // The statement uses both dates and the seller directly, with no marker that could be left
    // empty, so the period and the seller are demanded before it runs.
    maisCompras.periodoObrigatorio = true;
    maisCompras.mensagemPeriodo = QStringLiteral("Informe o período para continuar");
    maisCompras.exigidos = {{QStringLiteral("vendedor"), QStringLiteral("Informe o vendedor para continuar.")}};
    r.variantes.push_back(maisCompras);
    // "Excel" of the seller list: every seller's customers, whatever the filters
    r.textoPlanilhaPropria = QStringLiteral("Excel");
    // The extra button belongs to the list by linked seller; its sheet comes from its own
    // statement and not from the rows on the report.
    r.quandoPlanilhaPropria = {{QStringLiteral("tipo"), QStringLiteral("2")}};
    r.planilhaPropria = &PlanilhaClientesVendedores;
    return r;
}

// Writes one sheet with a row per seller and that seller's customers below it. The returned text
// is the message for the user: a fixed one when there is nothing to write, an empty one when no
// file was chosen, otherwise what saving returns.
QString PlanilhaClientesVendedores(QSqlDatabase db, const relatorios::ValoresFiltros&, const std::function<QString()>& arquivo)
{
    // the customers' columns of the sheet, from column B
    static const char* const kColunas[] = {"codigo", "nome", "nascimento", "telefone", "endereco", "numero", "bairro",
                                           "codigo_cidade", "nome_cidade", "codigo_estado", "nome_estado", "complemento", "cep",
                                           "email", "cpf", "rg", "ie", "cnpj", "celular"};
    // Runs parallel to kColunas, 19 entries each in the same order: entry c heads the sheet column
    // c + 1. A column added to one list must be added to the other at the same place.
    static const char* const kLegendas[] = {"codigo", "nome", "nascimento", "TELEFONE", "ENDERECO", "NUMERO", "BAIRRO",
                                            "codigo_cidade", "NOME_CIDADE", "codigo_estado", "NOME_ESTADO", "complemento", "cep",
                                            "email", "cpf", "rg", "IE", "cnpj", "CELULAR"};
    QStringList campos;
    // The prefix is needed because sellers and customers both have codigo and nome. The seller's
    // two columns get aliases in the statement for the same reason, as the values are later read
    // by name.
    for (const char* c : kColunas) campos << QStringLiteral("c.") + QString::fromLatin1(c);
    relatorios::MontadorConsulta m;
    m.add(QStringLiteral("SELECT v.codigo AS codigo_vendedor, v.nome AS nome_vendedor, ") + campos.join(QStringLiteral(", ")) +
          QStringLiteral(" FROM clientes c JOIN vendedores v ON v.codigo = c.vincula_vendedor WHERE c.vincula_vendedor > 0 ORDER BY v.codigo, c.codigo"));
    // A failed read and an empty result end with the same message.
    const auto linhas = m.ler(db);
    if (!linhas || linhas->quantidade() == 0) return QStringLiteral("Nenhum registro encontrado!");
    // The file is asked for only once there are rows to save, so the user is not made to choose a
    // name for nothing. An empty path means no file was chosen and ends without a message.
    const QString caminho = arquivo();
    if (caminho.isEmpty()) return {};
    relatorios::Planilha p(caminho);
    // Column 0 has no heading, as it holds the sellers' codes.
    for (int c = 0; c < int(std::size(kLegendas)); ++c) p.texto(0, c + 1, QString::fromLatin1(kLegendas[c]));
    // Dates are written as day numbers, and this format is what makes them show as dates.
    relatorios::FormatoCelula data;
    data.formatoNumero = QStringLiteral("dd/mm/yyyy");
    // Rows count from 0: the headings take row 0, row 1 stays blank and the first seller goes to
    // row 2.
    int l = 2;
    QVariant vendedor;
    for (int i = 0; i < linhas->quantidade(); ++i) {
        const auto campo = [&](const char* c) { return linhas->valor(i, QString::fromLatin1(c)); };
        // Works because the statement orders by the seller's code; in another order a seller would
        // get a new row at each change. The first row is tested apart, since there is no earlier
        // seller to compare with.
        if (i == 0 || campo("codigo_vendedor") != vendedor) {
            // the seller's row, its customers under it
            vendedor = campo("codigo_vendedor");
            p.numero(l, 0, vendedor.toString());
            // The row moves on after the name, so code and name share a row. A seller with two
            // customers takes rows 2 to 4, and the next seller starts on row 5.
            p.texto(l++, 1, campo("nome_vendedor").toString().trimmed());
        }
        for (int c = 0; c < int(std::size(kColunas)); ++c) {
            const QVariant v = campo(kColunas[c]);
            // A NULL leaves its cell unwritten, and the following values keep their columns
            // because the position comes from c.
            if (v.isNull()) continue;
            // The column's type decides how a value is written. Dates and integers become numbers
            // that the sheet can sort and calculate with; everything else is trimmed text, so a
            // document number stored as text keeps its leading zeros.
            if (v.typeId() == QMetaType::QDate) p.numero(l, c + 1, relatorios::DiaPlanilha(v.toDate()), data);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) p.numero(l, c + 1, v.toString());
            else p.texto(l, c + 1, v.toString().trimmed());
        }
        ++l;
    }
    // Comes after the last cell, as the widths depend on what was written.
    p.ajustarLarguras();
    return relatorios::salvarPlanilha(p, caminho);
}

}  // namespace relatorios_financeiro
