// The expenses paid from the cash register (valid withdrawals of the period, a withdrawal whose
// header total is 0 at the sum of its settled payables) and the open payables due in the period,
// by supplier and expense: the simple lists, and the detailed report with each payment followed by
// the payables it settled and the open payables under their supplier, or their expense when
// ordered by expense. A withdrawal without a supplier counts as supplier 0 for the filters.
#include "declaracoes_financeiro.h"

#include "platform/report/mascara.h"

namespace relatorios_financeiro {

namespace {

// The payment's total: its header's, or the sum of the payables it settled when that is 0.
const QString kTotalPagamento = QStringLiteral(
    "CASE WHEN COALESCE(c1.total, 0) = 0 THEN (SELECT COALESCE(SUM(x.valor), 0) FROM caimov2 x WHERE x.lancamento = c1.lancamento) "
    "ELSE c1.total END");

// Each order's keys over the columns every statement gives: o_data and o_venc stand for the other
// order where the list has no date of that kind; segunda is the paid list's second key (its date).
std::vector<relatorios::OpcaoFiltro> ordensDespesas()
{
    // Each fragment starts with a comma because {ordem} follows an expression already in the ORDER
    // BY: NF turns "ORDER BY 1 = 1 {ordem}, s.lancamento" into "ORDER BY 1 = 1 ,
    // s.nome_fornecedor, s.segunda, s.lancamento". A statement that takes {ordem} must be wrapped
    // as s and give all seven key columns, or it fails for the orders that name the absent one. CD
    // and ND are also tested inside the detailed statement's SQL, so renaming a code here means
    // renaming it there.
    return {{QStringLiteral("Cód. Fornecedor"), QStringLiteral("CF"), QStringLiteral(", s.codigo_fornecedor, s.segunda")},
            {QStringLiteral("Nome Fornecedor"), QStringLiteral("NF"), QStringLiteral(", s.nome_fornecedor, s.segunda")},
            {QStringLiteral("Cód. Despesa"), QStringLiteral("CD"), QStringLiteral(", s.codigo_despesa, s.segunda")},
            {QStringLiteral("Nome Despesa"), QStringLiteral("ND"), QStringLiteral(", s.nome_despesa, s.segunda")},
            {QStringLiteral("Data"), QStringLiteral("DT"), QStringLiteral(", s.o_data, s.segunda")},
            {QStringLiteral("Vencimento"), QStringLiteral("VE"), QStringLiteral(", s.o_venc, s.segunda")}};
}

// Builds SQL text, not a value: code 12 with name Aluguel comes out of the database as "12 -
// Aluguel". The COALESCEs are needed because || with a null gives null; with both parts null the
// text is " - ". The arguments go into the statement as they are, so they must be column names
// fixed in the code.
QString texto2(const char* codigo, const char* nome)
{
    return QStringLiteral("COALESCE(CAST(%1 AS TEXT), '') || ' - ' || COALESCE(%2, '')").arg(QLatin1String(codigo), QLatin1String(nome));
}

QString reais(const QString& expressao)
{
    return QStringLiteral("replace(to_char(COALESCE(%1, 0), 'FM999999999990.00'), '.', ',')").arg(expressao);
}

// The valid withdrawals of the period (`juncao` joins their settled payables).
QString pagamentosDespesas(const QString& colunas, const QString& juncao = {}, const QString& condicao = {})
{
    // The name after the bar in {fornecedor|c1} is the alias that replaces %1 in that filter's
    // condition, giving "COALESCE(c1.codigo_fornecedor, 0) = :wFOR". Both ends of the period
    // count. `condicao` lands behind the WHERE, so it must start with AND. A `juncao` repeats the
    // withdrawal once per joined row, so a sum of payment totals must be taken without one.
    return QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM caimov1 c1 ") + juncao +
           QStringLiteral(" WHERE c1.estornado = 'N' AND c1.operacao = 'G' AND c1.data BETWEEN :pDe AND :pAte "
                          "{fornecedor|c1} {despesa|c1} ") +
           condicao;
}

// The open payables due in the period.
QString abertasDespesas(const QString& colunas, const QString& condicao = {})
{
    // The same filter markers as for the payments, here with alias p, so one filter declaration
    // serves both tables. `condicao` must start with AND here too.
    return QStringLiteral("SELECT ") + colunas +
           QStringLiteral(" FROM pagar p WHERE p.pago = 'N' AND p.vencimento BETWEEN :pDe AND :pAte {fornecedor|p} {despesa|p} ") + condicao;
}

// Tests only the bound kind, never a column, so it switches a whole SELECT on or off: with 'A' the
// payments' half of the detailed statement gives no rows and their total comes out as 0. That lets
// one statement serve the three kinds.
const QString kSoPagas = QStringLiteral(" AND CAST(:wTIPO AS TEXT) IN ('P', 'T') ");
const QString kSoAbertas = QStringLiteral(" AND CAST(:wTIPO AS TEXT) IN ('A', 'T') ");

// "Total Pago : " and "Total a pagar : " of the detailed report, from its second and third statements.
void totaisDespesas(relatorios::Execucao& e, QSqlDatabase)
{
    // The hook is set on the declaration, not on a variant, so it also runs for the simple lists,
    // which have one statement each and leave here.
    if (e.dados.size() < 3) return;
    // Gives formatted text because the layout prints the parameter as it is. An absent statement
    // or one without rows counts as zero; the pointer is tested before its row count is read.
    const auto soma = [&](size_t i) {
        return report::formatarNumero(e.dados[i] && e.dados[i]->quantidade() ? MoedaFinanceiro(e.dados[i]->valor(0, QStringLiteral("total")))
                                                                              : Currency(),
                                      kDinheiroFinanceiro);
    };
    // These names are read again by layoutDespesasDetalhado, as e.parametros and then as
    // Param.pPago and Param.pAPagar; change them in both places.
    e.parametros[QStringLiteral("pPago")] = soma(1);
    e.parametros[QStringLiteral("pAPagar")] = soma(2);
}

// The detailed report on its own page: a section per kind ("Contas Pagas", then the open ones by
// supplier or by expense), a heading per payment or per supplier / expense with the columns of its
// section, the payables under it, the heading's sums, and the section's total at its end.
std::unique_ptr<report::Relatorio> layoutDespesasDetalhado(const relatorios::Execucao& e)
{
    using namespace report;
    auto r = std::make_unique<Relatorio>();
    r->titulo = e.titulo;
    // The bands run over the first statement only; the other two reach the page through the
    // parameters. Without any statement an empty view takes its place, so the layout can still be
    // built.
    r->setDados(e.dados.empty() ? std::make_shared<VisaoDados>() : e.dados.front());
    relatorios::OpcoesPagina o;
    o.papel = report::Papel::a4(true);
    // Has to come before the lookups by name further down: the bands legendas, detalhe and totais
    // are used there without being added in this function.
    relatorios::montarPaginaPadrao(*r, {}, o);
    r->setParametro(QStringLiteral("pEmpresa"), relatorios::parametrosNFE()->campo(QStringLiteral("emitente_nomefantasia")).toString());
    r->setParametro(QStringLiteral("pCabecalho"), e.titulo);
    r->setParametro(QStringLiteral("pObs"), e.obs);
    for (const char* p : {"pPago", "pAPagar"})
        r->setParametro(QString::fromLatin1(p), e.parametros.value(QString::fromLatin1(p), QStringLiteral("0,00")));
    // The captions differ between payments and open payables, so they are printed in each group's
    // heading and the page's own caption band is closed.
    r->banda(QStringLiteral("legendas"))->altura = 0;
    const auto ret = [](double x, double largura, double altura = 4.5) { return QRectF(mm(x), 0, mm(largura), mm(altura)); };
    // an item only in its section (1 the payments, 2 the open payables)
    const auto daSecao = [](Item& it, int secao) {
        // `secao` is captured by value because the hook runs while the report prints, after this
        // function and its locals are gone. The test reads the secao column of the current row, so
        // the statement must keep giving it.
        it.antesImprimir = [secao](ContextoItem& c) { c.visivel = c.campo(QStringLiteral("secao")).toInt() == secao; };
    };
    // One printed column of one section, with x and largura in millimetres. The entry produces the
    // caption, the detail field and, when dinheiro is set, the group's sum, so the three stay
    // aligned.
    struct Coluna {
        int secao;
        const char* legenda;
        const char* campo;
        double x, largura;
        bool dinheiro;
    };
    // The two sections use the same strip of the page, 0 to 248 mm, and overlap on purpose:
    // daSecao shows only the set that belongs to the row. Within a section the columns must not
    // overlap. Each campo must be a column of the first statement.
    const std::vector<Coluna> colunas{
        {1, "Nº Lanc.", "lanc", 0, 20, false},         {1, "Despesa", "despesa", 22, 70, false},
        {1, "Histórico", "historico", 94, 90, false},  {1, "Valor Pagar", "valor_pagar", 186, 30, true},
        {1, "Valor Pago", "valor_pago", 218, 30, true}, {2, "Nº Lanc.", "lanc", 0, 20, false},
        {2, "Despesa", "despesa", 22, 70, false},      {2, "Histórico", "historico", 94, 70, false},
        {2, "Emissão", "emissao", 166, 24, false},     {2, "Vencimento", "vencimento", 192, 24, false},
        {2, "Valor", "valor_aberto", 218, 30, true}};

    // titulo_secao has one value throughout a section, since in the open half it depends only on
    // the chosen order. With the rows sorted by secao first, its value changes once, between the
    // payments and the open payables.
    Banda& secao = r->adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("secao"), mm(8));
    secao.campoGrupo = QStringLiteral("titulo_secao");
    Fonte titulo = Fonte::arial(12, true);
    titulo.sublinhado = true;
    secao.campo(QStringLiteral("titulo_secao"), QRectF(0, mm(1), mm(277), mm(6)), QStringLiteral("titulo_secao"), titulo);
    Banda& grupo = r->adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("grupo"), mm(10.5));
    // The heading's text is itself the group key. A payment's text holds its lancamento, so two
    // payments to one supplier stay apart, while open payables share a text when code and name are
    // equal. The ORDER BY must keep equal texts next to each other, or a group would be opened
    // twice.
    grupo.campoGrupo = QStringLiteral("grupo");
    grupo.campo(QStringLiteral("grupo"), QRectF(0, 0, mm(277), mm(5)), QStringLiteral("grupo"), Fonte::arial(9, true));
    Banda* det = r->banda(QStringLiteral("detalhe"));
    det->altura = mm(4.5);
    // a payment without settled payables has its heading only
    det->antesImprimir = [](ContextoBanda& c) { return !c.campo(QStringLiteral("lanc")).isNull(); };
    Banda& rodGrupo = r->adicionarBanda(PapelBanda::RodapeGrupo, QStringLiteral("rodape_grupo"), mm(6));
    rodGrupo.campoGrupo = QStringLiteral("grupo");
    int i = 0;
    for (const Coluna& c : colunas) {
        // The index runs on across both sections, which keeps the item names unique: the payments
        // get s1_0 to s1_4 and the open payables s2_5 to s2_10.
        const QString n = QStringLiteral("s%1_%2").arg(c.secao).arg(i++);
        const Alinhamento a = c.dinheiro ? Alinhamento::Direita : Alinhamento::Esquerda;
        // The caption sits at 5.5 mm, below the heading's 5 mm of text, and ends at 10 mm inside
        // the 10.5 mm band. One millimetre is taken off the width to leave a gap before the next
        // column.
        Item& legenda = grupo.texto(QStringLiteral("legenda_") + n, QRectF(mm(c.x), mm(5.5), mm(c.largura - 1), mm(4.5)),
                                    QString::fromUtf8(c.legenda), Fonte::arial(8, true), a);
        daSecao(legenda, c.secao);
        Item& campo = det->campo(n, ret(c.x, c.largura - 1, 4), QString::fromLatin1(c.campo), Fonte::arial(8), a,
                                 c.dinheiro ? kDinheiroFinanceiro : QString());
        daSecao(campo, c.secao);
        // The sum adds the rows under the heading. For a payment, valor_pago can add up to
        // something other than the "Total:" in its heading, because that one takes the header's
        // total whenever it isn't 0.
        if (c.dinheiro) {
            Item& soma = rodGrupo.total(QStringLiteral("soma_") + n, QRectF(mm(c.x), mm(0.5), mm(c.largura - 1), mm(4.5)), Agregado::Soma,
                                        QString::fromLatin1(c.campo), kDinheiroFinanceiro, Fonte::arial(8, true), a);
            daSecao(soma, c.secao);
        }
    }
    rodGrupo.linha(QStringLiteral("regra_grupo"), QPointF(mm(186), 0), QPointF(mm(248), 0));
    // the section's total: the payments' totals (a payment without documents at its own), the open values
    Banda& rodSecao = r->adicionarBanda(PapelBanda::RodapeGrupo, QStringLiteral("rodape_secao"), mm(8));
    rodSecao.campoGrupo = QStringLiteral("titulo_secao");
    rodSecao.campo(QStringLiteral("legenda_secao"), QRectF(0, mm(1.5), mm(184), mm(5)), QStringLiteral("legenda_secao"),
                   Fonte::arial(10, true), Alinhamento::Direita);
    // Taken from the parameter instead of summing valor_pago over the rows: a payment of 80 that
    // settled no payable has a null valor_pago and would be left out. This item and the next share
    // one rectangle, and daSecao shows one of them.
    daSecao(rodSecao.campo(QStringLiteral("total_pago"), QRectF(mm(186), mm(1.5), mm(62), mm(5)), QStringLiteral("Param.pPago"),
                           Fonte::arial(10, true), Alinhamento::Direita),
            1);
    daSecao(rodSecao.campo(QStringLiteral("total_apagar"), QRectF(mm(186), mm(1.5), mm(62), mm(5)), QStringLiteral("Param.pAPagar"),
                           Fonte::arial(10, true), Alinhamento::Direita),
            2);
    // The section footers already print the totals, so the page's own totals band is closed.
    r->banda(QStringLiteral("totais"))->altura = 0;
    return r;
}

}  // namespace

// Declares the filters and three variants, each with its own conditions on relatorio and tipo.
// With "Simples" and "Pagas" the conditions of both pagas and aPagar hold, so the place of pagas
// at the front of r.variantes matters; "Simples" with either other kind fits aPagar alone, and
// "Detalhado" fits only detalhado, whose SQL sorts out the kind itself.
Declaracao DespesasPagasPagar()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioContasPagarPagasDespesas");
    r.caption = QStringLiteral("Relatório de Despesas Pagas/Pagar");
    r.depoisConsultar = &totaisDespesas;
    // An option's second text is its code: the variants' `quando` compares it, and the SQL tests
    // it through :wTIPO and :wORD. relatorio binds no parameter, since it only picks the variant.
    // The %1 in the supplier and expense conditions is filled with the alias given in the
    // statement's marker, and their COALESCE makes a null code equal to 0.
    r.filtros = {
        relatorios::filtroOpcoes(QStringLiteral("relatorio"), QStringLiteral("Relatório"),
                                 {{QStringLiteral("Simples"), QStringLiteral("S"), {}}, {QStringLiteral("Detalhado"), QStringLiteral("D"), {}}}, 1),
        relatorios::filtroOpcoes(QStringLiteral("tipo"), QStringLiteral("Tipo"),
                                 {{QStringLiteral("Pagas"), QStringLiteral("P"), {}},
                                  {QStringLiteral("A Pagar"), QStringLiteral("A"), {}},
                                  {QStringLiteral("Todos"), QStringLiteral("T"), {}}},
                                 0, QStringLiteral(":wTIPO")),
        relatorios::filtroOpcoes(QStringLiteral("ordem"), QStringLiteral("Ordenar"), ordensDespesas(), 0, QStringLiteral(":wORD")),
        relatorios::filtroCodigo(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"),
                                 relatorios::pesquisaDe(QStringLiteral("fornecedores"), QStringLiteral("Pesquisa De Fornecedores")),
                                 QStringLiteral(" AND COALESCE(%1.codigo_fornecedor, 0) = :wFOR "), QStringLiteral(":wFOR")),
        relatorios::filtroCodigo(QStringLiteral("despesa"), QStringLiteral("Despesa"),
                                 relatorios::pesquisaDe(QStringLiteral("despesas"), QStringLiteral("Pesquisa De Despesas")),
                                 QStringLiteral(" AND COALESCE(%1.codigo_despesa, 0) = :wDES "), QStringLiteral(":wDES")),
        relatorios::filtroMarca(QStringLiteral("sangrias"), QStringLiteral("Não Exibir Sangrias"),
                                QStringLiteral(" AND COALESCE(c1.codigo_fornecedor, 0) <> 0 "))};
    // "Não Exibir Sangrias" counts, and is enabled, only in the simple report
    r.filtros.back().habilitadoPor = QStringLiteral("relatorio");
    // back() means the sangrias filter, so a filter added to the list must go before it. Its
    // condition names c1 outright and only the statement of pagas has the {sangrias} marker.
    r.filtros.back().habilitadoEm = {QStringLiteral("S")};

    // the simple list of the payments
    VarianteDecl pagas;
    pagas.quando = {{QStringLiteral("relatorio"), QStringLiteral("S")}, {QStringLiteral("tipo"), QStringLiteral("P")}};
    pagas.papel = report::Papel::a4(true);
    // The subquery s lets the ORDER BY use computed columns by name, and {sangrias} stays inside
    // it because c1 is unknown outside. "1 = 1" is a constant that sorts nothing and only gives
    // the comma of {ordem} something to follow. o_venc holds the supplier's code, so "Vencimento"
    // sorts the payments by supplier and then by date. lancamento at the end settles ties.
    pagas.consultas = {ConsultaDecl{
        QStringLiteral("pagas"),
        QStringLiteral("SELECT s.* FROM (") +
            pagamentosDespesas(QStringLiteral("c1.lancamento, c1.data, c1.operacao, ") + kTotalPagamento +
                               QStringLiteral(" AS total, c1.codigo_despesa, c1.nome_despesa, c1.codigo_fornecedor, c1.nome_fornecedor, "
                                              "c1.historico, ") +
                               texto2("c1.codigo_fornecedor", "c1.nome_fornecedor") + QStringLiteral(" AS fornecedor, ") +
                               texto2("c1.codigo_despesa", "c1.nome_despesa") +
                               QStringLiteral(" AS despesa, c1.data AS segunda, c1.data AS o_data, c1.codigo_fornecedor AS o_venc")) +
            QStringLiteral(" {sangrias}) s ORDER BY 1 = 1 {ordem}, s.lancamento")}};
    pagas.colunas = {ColunaRelatorio(QStringLiteral("Fornecedor"), QStringLiteral("fornecedor"), 60),
                     ColunaRelatorio(QStringLiteral("Despesa"), QStringLiteral("despesa"), 50),
                     ColunaRelatorio(QStringLiteral("Lançamento"), QStringLiteral("lancamento"), 22, Alinhamento::Direita),
                     ColunaRelatorio(QStringLiteral("Data"), QStringLiteral("data"), 22),
                     ColunaRelatorio(QStringLiteral("Valor (R$)"), QStringLiteral("total"), 28, Alinhamento::Direita, kDinheiroFinanceiro, true),
                     ColunaRelatorio(QStringLiteral("Histórico"), QStringLiteral("historico"), 80)};
    pagas.legendaTotais = QStringLiteral("Total Pago : ");

    // the simple list of the open payables ("Todos" lists the same)
    VarianteDecl aPagar;
    aPagar.quando = {{QStringLiteral("relatorio"), QStringLiteral("S")}};
    aPagar.papel = report::Papel::a4(true);
    // segunda is null on every row, so the second key always ties and lancamento decides. o_data
    // holds the supplier's code, which makes "Data" sort by supplier, while "Vencimento" sorts by
    // the due date.
    aPagar.consultas = {ConsultaDecl{
        QStringLiteral("apagar"),
        QStringLiteral("SELECT s.* FROM (") +
            abertasDespesas(QStringLiteral("p.lancamento, p.documento, p.emissao, p.vencimento, COALESCE(p.valor, 0) AS valor, p.historico, "
                                           "p.codigo_fornecedor, p.nome_fornecedor, p.codigo_despesa, p.nome_despesa, ") +
                            texto2("p.codigo_fornecedor", "p.nome_fornecedor") + QStringLiteral(" AS fornecedor, ") +
                            texto2("p.codigo_despesa", "p.nome_despesa") +
                            QStringLiteral(" AS despesa, CAST(NULL AS DATE) AS segunda, p.codigo_fornecedor AS o_data, p.vencimento AS o_venc")) +
            QStringLiteral(") s ORDER BY 1 = 1 {ordem}, s.lancamento")}};
    aPagar.colunas = {ColunaRelatorio(QStringLiteral("Fornecedor"), QStringLiteral("fornecedor"), 55),
                      ColunaRelatorio(QStringLiteral("Despesa"), QStringLiteral("despesa"), 45),
                      ColunaRelatorio(QStringLiteral("Documento"), QStringLiteral("documento"), 22, Alinhamento::Direita),
                      ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 22),
                      ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 22),
                      ColunaRelatorio(QStringLiteral("Valor (R$)"), QStringLiteral("valor"), 28, Alinhamento::Direita, kDinheiroFinanceiro, true),
                      ColunaRelatorio(QStringLiteral("Histórico"), QStringLiteral("historico"), 70)};
    aPagar.legendaTotais = QStringLiteral("Total Pago : ");

    // the detailed report: a heading per payment with the payables it settled, then a heading per
    // supplier (per expense when ordered by expense) with its open payables; "Pagas", "A Pagar" or both
    const QString porDespesa = QStringLiteral("CAST(:wORD AS TEXT) IN ('CD', 'ND')");
    VarianteDecl detalhado;
    detalhado.quando = {{QStringLiteral("relatorio"), QStringLiteral("D")}};
    detalhado.papel = report::Papel::a4(true);
    // One row per settled payable. The LEFT JOINs keep a withdrawal that settled nothing, as a
    // single row with null lanc, and a settlement whose payable isn't found. The expense filter
    // looks at the withdrawal's expense, but the printed one is the payable's, so the two can
    // differ. grupo_ordem is empty here, which leaves the order of the payments to {ordem}. With a
    // header total of 0 and payables settled at 100 and 50, the heading shows "Total: 150,00".
    const QString pagosComDocumentos = pagamentosDespesas(
        QStringLiteral("1 AS secao, 'Contas Pagas' AS titulo_secao, 'Total Pago : ' AS legenda_secao, '' AS grupo_ordem, "
                       "c1.lancamento AS mov, 'Contas Pagas - Nº Lanc. ' || c1.lancamento || ' - Data: ' || "
                       "to_char(c1.data, 'DD/MM/YYYY') || ' - ' || ") +
        texto2("c1.codigo_fornecedor", "c1.nome_fornecedor") + QStringLiteral(" || ' - Total: ' || ") + reais(kTotalPagamento) +
        QStringLiteral(" || '  Juros: ' || ") + reais(QStringLiteral("c1.juros")) + QStringLiteral(" || '  Desconto: ' || ") +
        reais(QStringLiteral("c1.desconto")) +
        QStringLiteral(" AS grupo, c2.lanc_pagar AS lanc, ") + texto2("p.codigo_despesa", "p.nome_despesa") +
        QStringLiteral(" AS despesa, p.historico, p.emissao, p.vencimento, p.valor AS valor_pagar, c2.valor AS valor_pago, "
                       "CAST(NULL AS NUMERIC) AS valor_aberto, c1.codigo_fornecedor, c1.nome_fornecedor, c1.codigo_despesa, c1.nome_despesa, "
                       "CAST(NULL AS DATE) AS segunda, c1.data AS o_data, CAST(NULL AS DATE) AS o_venc"),
        QStringLiteral("LEFT JOIN caimov2 c2 ON c2.lancamento = c1.lancamento LEFT JOIN pagar p ON p.lancamento = c2.lanc_pagar"), kSoPagas);
    // Must give the same columns in the same order as pagosComDocumentos, because UNION ALL pairs
    // them by position; the typed nulls fill what one half lacks. porDespesa switches title, sort
    // key, heading and the despesa column together, the last showing whichever of supplier or
    // expense isn't in the heading. lpad makes codes sort as numbers: 7 and 12 become 0000000007
    // and 0000000012, where plain text would put 12 first. A null code becomes ten zeros and sorts
    // ahead.
    const QString abertosDoTipo = abertasDespesas(
        QStringLiteral("2 AS secao, CASE WHEN ") + porDespesa +
        QStringLiteral(" THEN 'Contas a pagar por despesas' ELSE 'Contas a pagar por fornecedor' END AS titulo_secao, CASE WHEN ") +
        porDespesa +
        QStringLiteral(" THEN 'Total a pagar por despesas: ' ELSE 'Total a pagar por fornecedor: ' END AS legenda_secao, CASE WHEN ") +
        porDespesa +
        QStringLiteral(" THEN lpad(COALESCE(CAST(p.codigo_despesa AS TEXT), ''), 10, '0') || COALESCE(p.nome_despesa, '') ELSE "
                       "lpad(COALESCE(CAST(p.codigo_fornecedor AS TEXT), ''), 10, '0') || COALESCE(p.nome_fornecedor, '') END AS grupo_ordem, "
                       "0 AS mov, CASE WHEN ") +
        porDespesa + QStringLiteral(" THEN 'Contas a pagar por despesas: ' || ") + texto2("p.codigo_despesa", "p.nome_despesa") +
        QStringLiteral(" ELSE 'Contas a pagar por fornecedor: ' || ") + texto2("p.codigo_fornecedor", "p.nome_fornecedor") +
        QStringLiteral(" END AS grupo, p.lancamento AS lanc, CASE WHEN ") + porDespesa + QStringLiteral(" THEN ") +
        texto2("p.codigo_fornecedor", "p.nome_fornecedor") + QStringLiteral(" ELSE ") + texto2("p.codigo_despesa", "p.nome_despesa") +
        QStringLiteral(" END AS despesa, p.historico, p.emissao, p.vencimento, p.valor AS valor_pagar, CAST(NULL AS NUMERIC) AS valor_pago, "
                       "COALESCE(p.valor, 0) AS valor_aberto, p.codigo_fornecedor, p.nome_fornecedor, p.codigo_despesa, p.nome_despesa, "
                       "CAST(NULL AS DATE) AS segunda, p.emissao AS o_data, p.vencimento AS o_venc"),
        kSoAbertas);
    // The order of the statements is fixed: the layout reads the first, totaisDespesas the second
    // and third by index. grupo_ordem stands before {ordem}, so open groups always go by code and
    // the chosen order only sorts inside them. "pago" leaves out the join because a payment of 150
    // with two payables would count as 300. The outer COALESCE gives 0 when no row qualifies.
    detalhado.consultas = {
        ConsultaDecl{QStringLiteral("detalhado"), QStringLiteral("SELECT s.* FROM (") + pagosComDocumentos + QStringLiteral(" UNION ALL ") +
                                                      abertosDoTipo +
                                                      QStringLiteral(") s ORDER BY s.secao, s.grupo_ordem {ordem}, s.mov, s.lanc")},
        ConsultaDecl{QStringLiteral("pago"),
                     QStringLiteral("SELECT COALESCE(SUM(t.total), 0) AS total FROM (") +
                         pagamentosDespesas(kTotalPagamento + QStringLiteral(" AS total"), {}, kSoPagas) +
                         QStringLiteral(") t")},
        ConsultaDecl{QStringLiteral("apagar"), QStringLiteral("SELECT COALESCE(SUM(t.valor_aberto), 0) AS total FROM (") + abertosDoTipo +
                                                   QStringLiteral(") t")}};
    // layoutDespesasDetalhado has its own column table and doesn't read this list, so a column
    // changed here must be changed there as well to show on its page.
    detalhado.colunas = {ColunaRelatorio(QStringLiteral("Nº Lanc."), QStringLiteral("lanc"), 20, Alinhamento::Direita),
                         ColunaRelatorio(QStringLiteral("Despesa"), QStringLiteral("despesa"), 55),
                         ColunaRelatorio(QStringLiteral("Histórico"), QStringLiteral("historico"), 60),
                         ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("emissao"), 20),
                         ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("vencimento"), 20),
                         ColunaRelatorio(QStringLiteral("Valor Pagar"), QStringLiteral("valor_pagar"), 25, Alinhamento::Direita, kDinheiroFinanceiro),
                         ColunaRelatorio(QStringLiteral("Valor Pago"), QStringLiteral("valor_pago"), 25, Alinhamento::Direita, kDinheiroFinanceiro, true),
                         ColunaRelatorio(QStringLiteral("A Pagar"), QStringLiteral("valor_aberto"), 25, Alinhamento::Direita, kDinheiroFinanceiro, true)};
    detalhado.campoGrupo = QStringLiteral("grupo");
    detalhado.layoutProprio = &layoutDespesasDetalhado;
    r.variantes = {pagas, aPagar, detalhado};
    return r;
}

}  // namespace relatorios_financeiro
