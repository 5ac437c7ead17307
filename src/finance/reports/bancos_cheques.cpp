// The bank statement of one account (its entries of the period with the balances stored with each,
// and the period's debit and credit totals over the entries listed, with no opening balance) and
// the cheques report (every account, or one, each followed by its entries whose cheque falls due in
// the period).
#include "declaracoes_financeiro.h"

#include "platform/report/mascara.h"

namespace relatorios_financeiro {

namespace {


// Both reports take their account filter from here. The caller gives the SQL fragment: empty when
// the statement already tests :nCod itself, or a condition to stand at the {codigo} mark, whose
// name is that of this filter.
relatorios::FiltroDecl contaDosBancos(const QString& fragmento)
{
    return relatorios::filtroCodigo(QStringLiteral("codigo"), QStringLiteral("Código"),
                                    relatorios::pesquisaDe(QStringLiteral("contas"), QStringLiteral("Pesquisa De Contas"),
                                                           QStringLiteral("codigo"), QStringLiteral("nome_conta")),
                                    fragmento, QStringLiteral(":nCod"));
}

// The period's debits and credits of the entries listed; the balance is credits less debits.
void somarExtratoBanco(relatorios::Execucao& e, QSqlDatabase)
{
    Decimal debito, credito;
    // The result may be absent or null; the loop is then skipped, but the three parameters below
    // are still set, so the footer has its values.
    if (!e.dados.empty() && e.dados.front()) {
        const auto& linhas = *e.dados.front();
        for (int i = 0; i < linhas.quantidade(); ++i) {
            const Decimal valor = linhas.valor(i, QStringLiteral("valor")).value<Decimal>();
            // The mark is trimmed because a fixed-width text column can come back padded with
            // spaces, and "D " would match neither case.
            const QString dc = linhas.valor(i, QStringLiteral("debito_credito")).toString().trimmed();
            // A row with any other mark is added to neither total, though it remains in the
            // listing. Credits of 500.00 and 30.00 with a debit of 120.00 give D 120.00, C 530.00
            // and S 410.00.
            if (dc == QLatin1String("D")) debito = debito + valor;
            else if (dc == QLatin1String("C")) credito = credito + valor;
        }
    }
    // The keys D, C and S are the ones linhasRodape names in ExtratoBanco, so they must change
    // together. The balance is subtracted as decimals before formatting, since the parameters hold
    // text.
    e.parametros[QStringLiteral("D")] = report::formatarNumero(debito, kDinheiroFinanceiro);
    e.parametros[QStringLiteral("C")] = report::formatarNumero(credito, kDinheiroFinanceiro);
    e.parametros[QStringLiteral("S")] = report::formatarNumero(credito - debito, kDinheiroFinanceiro);
}

}  // namespace

Declaracao ExtratoBanco()
{
    // This only describes the report: filters, query, columns and footer are data, and no SQL runs
    // while it is built.
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioLancamentoBanco");
    r.caption = QStringLiteral("Relatório Lançamentos Bancarios");
    // The fragment is empty because the query below always tests l.codigo_conta = :nCod; a
    // fragment would repeat the condition.
    r.filtros = {contaDosBancos({}),
                 relatorios::filtroOpcoes(QStringLiteral("opcoes"), QStringLiteral("Opções"),
                                          {{QStringLiteral("Lanc. Baixados"), QStringLiteral("S"), QStringLiteral(" AND l.baixa = 'S' ")},
                                           {QStringLiteral("Lanc. Não Baixados"), QStringLiteral("N"), QStringLiteral(" AND l.baixa = 'N' ")},
                                           {QStringLiteral("Todos"), QStringLiteral("T"), {}}},
                                          2)};
    // front() is the account filter, so it must stay first in the list above, or these three
    // settings would land on the options filter.
    r.filtros.front().mensagemVazio = QStringLiteral("Codigo não informado !");
    r.filtros.front().antesDoPeriodo = true;
    r.filtros.front().nomeVazio.clear();  // the account is required: an empty code names none
    // The footer totals are not in the SQL; this function computes them from the rows read, so
    // they follow whichever period and option were chosen.
    r.depoisConsultar = &somarExtratoBanco;
    VarianteDecl v;
    v.titulo = QStringLiteral("EXTRATO DE MOVIMENTAÇÃO");
    v.papel = report::Papel::a4(true);
    v.consultas = {ConsultaDecl{
        QStringLiteral("extrato"),
        QStringLiteral("SELECT l.codigo, l.data, l.cheque, l.baixa, l.historico, COALESCE(l.saldo_anterior, 0) AS saldo_anterior, "
                       "COALESCE(l.valor, 0) AS valor, l.debito_credito, COALESCE(l.saldo_contabil, 0) AS saldo_contabil, "
                       "COALESCE(l.saldo_bancario, 0) AS saldo_bancario, COALESCE(c.nome_conta, '') || ' - ' || "
                       "COALESCE(c.nome_banco, '') AS conta FROM lancamentos_banco l JOIN contas c ON c.codigo = "
                       "l.codigo_conta WHERE l.codigo_conta = :nCod AND l.data BETWEEN :pDe AND :pAte {opcoes} ORDER BY "
                       "l.codigo")}};
    // The second argument of each column must match a field or alias of the SELECT; valor and
    // debito_credito are also read by name in somarExtratoBanco.
    v.colunas = {ColunaRelatorio(QStringLiteral("Data"), QStringLiteral("data"), 20),
                 ColunaRelatorio(QStringLiteral("Cheque"), QStringLiteral("cheque"), 16, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Baixa?"), QStringLiteral("baixa"), 14),
                 ColunaRelatorio(QStringLiteral("Historico"), QStringLiteral("historico"), 64),
                 ColunaRelatorio(QStringLiteral("Saldo Ant."), QStringLiteral("saldo_anterior"), 26, Alinhamento::Direita, kDinheiroFinanceiro),
                 ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor"), 22, Alinhamento::Direita, kDinheiroFinanceiro),
                 ColunaRelatorio(QStringLiteral("D/C"), QStringLiteral("debito_credito"), 10),
                 ColunaRelatorio(QStringLiteral("Saldo Contabil"), QStringLiteral("saldo_contabil"), 30, Alinhamento::Direita, kDinheiroFinanceiro),
                 ColunaRelatorio(QStringLiteral("Saldo Bancario"), QStringLiteral("saldo_bancario"), 30, Alinhamento::Direita, kDinheiroFinanceiro)};
    // The query admits a single account, so its rows all carry the same conta and form one group.
    v.campoGrupo = QStringLiteral("conta");
    v.legendaGrupo = QStringLiteral("Nome Conta/ Banco: ");
    // The second text of each pair is a parameter key, not a field of the query.
    v.linhasRodape = {{QStringLiteral("Total Débito: "), QStringLiteral("D")},
                      {QStringLiteral("Total Crédito: "), QStringLiteral("C")},
                      {QStringLiteral("Saldo: "), QStringLiteral("S")}};
    r.variantes = {v};
    return r;
}

Declaracao RelatorioCheques()
{
    // Unlike the statement, this report has no function after the query and no footer lines, and
    // its account is optional.
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioCheque");
    r.caption = QStringLiteral("Relatório de Cheques");
    // Here the account test is a fragment, because without a code all accounts are listed. WHERE
    // true in the query gives the leading AND something to follow and stays valid when {codigo} is
    // empty.
    r.filtros = {contaDosBancos(QStringLiteral(" AND c.codigo = :nCod ")),
                 relatorios::filtroOpcoes(QStringLiteral("baixa"), QStringLiteral("Baixa?"),
                                          {{QStringLiteral("Todas"), QStringLiteral("T"), {}},
                                           {QStringLiteral("Sim"), QStringLiteral("S"), QStringLiteral(" AND l.baixa = 'S' ")},
                                           {QStringLiteral("Não"), QStringLiteral("N"), QStringLiteral(" AND l.baixa = 'N' ")}}),
                 // both orders list the entries by their number
                 relatorios::filtroOpcoes(QStringLiteral("ordem"), QStringLiteral("Ordenar Por?"),
                                          {{QStringLiteral("Conta"), QStringLiteral("C"), {}},
                                           {QStringLiteral("Cheque"), QStringLiteral("Q"), {}}})};
    r.filtros.front().nomeVazio = QStringLiteral("TODAS");  // every account
    // In the query below, the period and {baixa} belong to the ON clause. Moved to WHERE, they
    // would drop accounts whose entry side is NULL, and the LEFT JOIN would act as an inner one.
    // An account with no cheque due in June thus still yields one row, with its conta filled and
    // the entry fields NULL.
    VarianteDecl v;
    v.titulo = QStringLiteral("Relatório De Cheques");
    v.papel = report::Papel::a4(true);
    // An account without entries in the period keeps its heading (a row without an entry).
    v.consultas = {ConsultaDecl{
        QStringLiteral("cheques"),
        QStringLiteral("SELECT c.codigo AS codigo_conta, COALESCE(c.nome_conta, '') || ' - ' || c.codigo || ' - ' || "
                       "COALESCE(c.n_conta, '') AS conta, l.codigo, l.data, l.data_cheque, l.cheque, l.debito_credito, "
                       "l.valor, l.baixa, l.historico, l.saldo_bancario, l.saldo_anterior, l.saldo_contabil FROM contas c "
                       "LEFT JOIN lancamentos_banco l ON l.codigo_conta = c.codigo AND l.data_cheque BETWEEN :pDe AND "
                       ":pAte {baixa} WHERE true {codigo} ORDER BY c.codigo, l.codigo")}};
    // The period tests data_cheque, shown as "Vencimento", not data, shown as "Emissão": a cheque
    // issued on 28 May and due on 5 June appears in June's report and not in May's.
    v.colunas = {ColunaRelatorio(QStringLiteral("Código"), QStringLiteral("codigo"), 14, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Emissão"), QStringLiteral("data"), 18),
                 ColunaRelatorio(QStringLiteral("Vencimento"), QStringLiteral("data_cheque"), 18),
                 ColunaRelatorio(QStringLiteral("Nº Cheque"), QStringLiteral("cheque"), 14, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("Tipo Lançamento"), QStringLiteral("debito_credito"), 28),
                 ColunaRelatorio(QStringLiteral("Valor"), QStringLiteral("valor"), 20, Alinhamento::Direita, kDinheiroFinanceiro),
                 ColunaRelatorio(QStringLiteral("Baixado?"), QStringLiteral("baixa"), 16),
                 ColunaRelatorio(QStringLiteral("Histórico"), QStringLiteral("historico"), 36),
                 ColunaRelatorio(QStringLiteral("Saldo Bancário"), QStringLiteral("saldo_bancario"), 26, Alinhamento::Direita, kDinheiroFinanceiro),
                 ColunaRelatorio(QStringLiteral("Saldo Anterior"), QStringLiteral("saldo_anterior"), 26, Alinhamento::Direita, kDinheiroFinanceiro),
                 ColunaRelatorio(QStringLiteral("Saldo Contábil"), QStringLiteral("saldo_contabil"), 26, Alinhamento::Direita, kDinheiroFinanceiro)};
    // conta includes the account code, so two accounts with the same name still get separate
    // headings; ordering by c.codigo first keeps the rows of each account together.
    v.campoGrupo = QStringLiteral("conta");
    v.legendaGrupo = QStringLiteral("Conta: ");
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_financeiro
