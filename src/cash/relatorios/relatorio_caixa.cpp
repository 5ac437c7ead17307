/*
 * Builds four register reports from one form, chosen by the letter held in ordem. consultar picks
 * the statement for that letter, adds the filters and leaves the rows in linhas; semRegistros and
 * relatorio then work on those rows. Each of them reads the letter again, so it must not change
 * between the query and the layout, or the columns would name fields the rows don't have. A new
 * kind of report needs a branch in both consultar and relatorio.
 */
#include "cash/relatorios/relatorio_caixa.h"

#include "cash/relatorios/consultas_caixa.h"

#include "reports/paginapadrao.h"

namespace relatorios {

namespace {

const QString kNenhumRelatorioCaixa = QStringLiteral("Nenhum Registro encontrado");

// The columns of one kind of money, summed in the footer.
ColunaRelatorio moedaRelatorioCaixa(const char* legenda, const char* campo, double largura = 20)
{
    // Captions such as "Cartão" carry accents and are decoded as UTF-8, while field names are
    // plain ASCII. The closing true is what asks for the footer sum.
    return {QString::fromUtf8(legenda), QString::fromLatin1(campo), largura, report::Alinhamento::Direita,
            QStringLiteral("#,##0.00"), true};
}

}  // namespace

TFrmRelatorioCaixa::TFrmRelatorioCaixa(QSqlDatabase db, QWidget* parent)
    : RelatorioCaixaForm(QStringLiteral("Relatórios de Caixa"), db, {}, parent)
{
    setObjectName(QStringLiteral("FrmRelatorioCaixa"));
    // These letters are the values the other methods compare against. F has no test of its own in
    // consultar or relatorio: it is what remains after G, U and R, so an added letter without a
    // branch would print as closings.
    ordem = &adicionarOpcoes(QStringLiteral("Relatório de:"), {{QStringLiteral("Sangrias"), QStringLiteral("G")},
                                                               {QStringLiteral("Suprimentos"), QStringLiteral("U")},
                                                               {QStringLiteral("Recebimentos"), QStringLiteral("R")},
                                                               {QStringLiteral("Fechamentos"), QStringLiteral("F")}});
}

void TFrmRelatorioCaixa::consultar()
{
    const QString op = ordem->valor();
    // Starts empty and is replaced by the chosen branch. filtrar holds it by reference, so each
    // branch must assign m before calling filtrar; the other way round, the assignment would throw
    // the filters away.
    MontadorConsulta m;
    // The period, the station and the shift on the statement's alias, then its order.
    auto filtrar = [&](const QString& alias, const QString& data, const QString& ordemSql) {
        // The alias and date column are joined into a name such as "c.data" or "x.data", which
        // must exist in the statement just assigned.
        filtroPeriodo(m, alias + u'.' + data);
        filtroEstacao(m, alias);
        filtroTurno(m, alias);
        // Goes in last because SQL takes ORDER BY after the conditions.
        m.add(ordemSql);
    };
    if (op == QLatin1String("G") || op == QLatin1String("U")) {
        obsComDoisPontos = true;
        // The form can be queried again with another choice, so the title left by an earlier
        // receipts or closings run has to be cleared here.
        tituloFixo.clear();
        // Withdrawals and supplies share one statement builder; the letter passed in tells it
        // which of the two to read.
        m = ConsultaMovimentosCaixa(op);
        filtrar(QStringLiteral("c"), QStringLiteral("data"), QStringLiteral("ORDER BY c.data, c.lancamento"));
    } else if (op == QLatin1String("R")) {
        obsComDoisPontos = false;
        tituloFixo = QStringLiteral("Relatório De Recebimentos");
        // Posted cash sales and receipts of accounts side by side: either list is enough to print.
        m = ConsultaRecebimentosCaixa();
        filtrar(QStringLiteral("x"), QStringLiteral("data"),
                QStringLiteral("ORDER BY x.data, x.estacao, x.turno, x.origem DESC, x.documento"));
    } else {
        obsComDoisPontos = false;
        tituloFixo = QStringLiteral("Relatório De Fechamentos");
        m = ConsultaFechamentosCaixa();
        filtrar(QStringLiteral("c"), QStringLiteral("data"), QStringLiteral("ORDER BY c.data, c.estacao, c.turno"));
    }
    // Replaces the rows of any earlier run, so linhas always belongs to the latest query.
    linhas = m.ler(db());
}

// A null linhas, as before the first query, counts as no records for G, U and R. For F the result
// is false whatever linhas holds, so relatorio must cope with closings that have no rows.
bool TFrmRelatorioCaixa::semRegistros() const
{
    // The closings print even when empty.
    return ordem->valor() != QLatin1String("F") && (!linhas || linhas->quantidade() == 0);
}

QString TFrmRelatorioCaixa::mensagemSemRegistros() const { return kNenhumRelatorioCaixa; }

// Hands the rows from consultar to a new report owned by the caller, then describes the columns.
// Every field name here must match a column of the statement consultar chose for the same letter.
std::unique_ptr<report::Relatorio> TFrmRelatorioCaixa::relatorio()
{
    auto r = std::make_unique<report::Relatorio>();
    r->setDados(linhas);
    const QString op = ordem->valor();
    if (op == QLatin1String("G") || op == QLatin1String("U")) {
        // The movements keep the default page, since they have six columns. The amount asks for a
        // width of 28 in place of the helper's usual 20.
        montarPaginaPadrao(*r, {{QStringLiteral("Lançamento"), QStringLiteral("lancamento"), 22, report::Alinhamento::Direita},
                                {QStringLiteral("Data"), QStringLiteral("data"), 22},
                                {QStringLiteral("Caixa"), QStringLiteral("estacao"), 14, report::Alinhamento::Direita},
                                {QStringLiteral("Turno"), QStringLiteral("turno"), 14, report::Alinhamento::Direita},
                                {QStringLiteral("Histórico"), QStringLiteral("historico"), 80},
                                moedaRelatorioCaixa("Total", "total", 28)});
    } else if (op == QLatin1String("R")) {
        OpcoesPagina o;
        // Fifteen columns need more room across, so the receipts set a page size of their own.
        o.papel = report::Papel::personalizado(297, 210);
        // Nine of the columns are amounts made by moedaRelatorioCaixa, each with its footer sum.
        // The one captioned "PIX" reads the field named ticket.
        montarPaginaPadrao(*r,
                           {{QStringLiteral("Origem"), QStringLiteral("origem"), 26},
                            {QStringLiteral("Nº"), QStringLiteral("documento"), 16, report::Alinhamento::Direita},
                            {QStringLiteral("Data"), QStringLiteral("data"), 20},
                            {QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 50},
                            {QStringLiteral("Cx"), QStringLiteral("estacao"), 8, report::Alinhamento::Direita},
                            {QStringLiteral("Tr"), QStringLiteral("turno"), 8, report::Alinhamento::Direita},
                            moedaRelatorioCaixa("Total", "total"), moedaRelatorioCaixa("Desconto", "desconto"),
                            moedaRelatorioCaixa("Dinheiro", "dinheiro"), moedaRelatorioCaixa("Ch. Bom", "cheque_bom"),
                            moedaRelatorioCaixa("Ch. Pré", "cheque_pre"), moedaRelatorioCaixa("Cartão", "cartao"),
                            moedaRelatorioCaixa("PIX", "ticket"), moedaRelatorioCaixa("Outros", "outros"),
                            moedaRelatorioCaixa("Troco", "troco")},
                           o);
    } else {
        OpcoesPagina o;
        o.papel = report::Papel::personalizado(297, 210);
        // The closings: seven summed amounts between the keys of the register (day, station,
        // shift) and the seller's name, which is left unsummed like the keys.
        montarPaginaPadrao(*r,
                           {{QStringLiteral("Data"), QStringLiteral("data"), 20},
                            {QStringLiteral("Caixa"), QStringLiteral("estacao"), 12, report::Alinhamento::Direita},
                            {QStringLiteral("Turno"), QStringLiteral("turno"), 12, report::Alinhamento::Direita},
                            moedaRelatorioCaixa("Abertura", "abertura_total"), moedaRelatorioCaixa("Suprimento", "suprim_total"),
                            moedaRelatorioCaixa("Sangria", "sangria_total"), moedaRelatorioCaixa("Venda", "venda_total"),
                            moedaRelatorioCaixa("Dinheiro", "dinheiro"), moedaRelatorioCaixa("Cartão", "cartao"),
                            moedaRelatorioCaixa("Fechamento", "fechamento"),
                            {QStringLiteral("Vendedor"), QStringLiteral("nome_vendedor"), 40}},
                           o);
    }
    return r;
}

}  // namespace relatorios
