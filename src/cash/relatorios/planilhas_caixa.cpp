// The own sheets of the sales report and the sales summary, written from the rows their
// declarations give (so sheet and report agree), where the user chose.
#include "cash/relatorios/declaracoes_caixa.h"

#include "reports/planilha.h"

#include <QColor>

namespace relatorios_caixa {

namespace {

// Two sections split by the semicolon: amounts from zero up, then negatives in parentheses. The
// "_)" leaves a gap as wide as a closing parenthesis, so 50 and (50) keep their digits aligned.
const QString kMoedaPlanilhaCaixa = QStringLiteral("R$ #,##0.00_);(R$ #,##0.00)");

}  // namespace

// Returns the text to show the user: the no-rows message, an empty string when no path was chosen,
// otherwise whatever salvarPlanilha gives back. The path is asked for after the statement has run,
// so nobody chooses a file for an empty period.
QString PlanilhaVendas(QSqlDatabase db, const relatorios::ValoresFiltros& v, const std::function<QString()>& arquivo)
{
    const relatorios::Declaracao d = Vendas();
    const relatorios::Execucao e = relatorios::executarDeclaracao(d, db, v);
    if (e.vazio()) return QStringLiteral("Nenhum Registro encontrado no periodo Selecionado");
    const QString caminho = arquivo();
    if (caminho.isEmpty()) return {};
    relatorios::Planilha p(caminho, QStringLiteral("Relatório de Vendas"));
    relatorios::FormatoCelula cabecalho = relatorios::TituloPlanilhaEmitente(p, QStringLiteral("Relatório de Vendas"));
    // The column titles reuse the format that TituloPlanilhaEmitente returns, with a yellow
    // background added.
    cabecalho.fundo = QColor(255, 255, 0);
    const std::vector<std::pair<const char*, double>> colunas{{"NÚMERO VENDA", 22}, {"VENDEDOR", 45}, {"CÓDIGO", 5},
                                                              {"CLIENTE", 5},       {"CPF DO CLIENTE", 10}, {"EMISSÃO", 16},
                                                              {"FORMA DE PAGAMENTO", 16}, {"VALOR", 16}};
    for (size_t c = 0; c < colunas.size(); ++c) {
        // Rows and columns count from 0, so index 5 is sheet row 6. The records below start at
        // index 6, directly under these titles.
        p.texto(5, int(c), QString::fromUtf8(colunas[c].first), cabecalho);
        p.largura(int(c), colunas[c].second);
    }
    relatorios::FormatoCelula data, dinheiro;
    data.formatoNumero = QStringLiteral("dd/mm/yyyy");
    dinheiro.formatoNumero = kMoedaPlanilhaCaixa;
    const report::VisaoDados& l = *e.dados.front();
    for (int i = 0; i < l.quantidade(); ++i) {
        // Numbers, codes and the CPF go in as trimmed text. The issue date and the value are
        // written through other calls with a number format of their own.
        const auto texto = [&](const char* c) { return l.valor(i, QString::fromLatin1(c)).toString().trimmed(); };
        const int linha = 6 + i;
        p.texto(linha, 0, texto("numero"));
        p.texto(linha, 1, texto("nome_vendedor"));
        p.texto(linha, 2, texto("codigo_cliente"));
        p.texto(linha, 3, texto("nome_cliente"));
        p.texto(linha, 4, texto("cpf"));
        const QDate emissao = l.valor(i, QStringLiteral("emissao")).toDate();
        // The date is stored as a day number that the "dd/mm/yyyy" format turns back into a date.
        // A missing or invalid date leaves the cell blank.
        if (emissao.isValid()) p.numero(linha, 5, relatorios::DiaPlanilha(emissao), data);
        p.texto(linha, 6, texto("descricao"));
        relatorios::valorPlanilha(p, linha, 7, l.valor(i, QStringLiteral("valor")), dinheiro);
    }
    return relatorios::salvarPlanilha(p, caminho);
}

// Same return values as PlanilhaVendas, but a plainer layout: titles at row index 0, one row per
// record from index 1, a blank row, then the totals at index n + 2.
QString PlanilhaResumoVendas(QSqlDatabase db, const relatorios::ValoresFiltros& v, const std::function<QString()>& arquivo)
{
    const relatorios::Declaracao d = ResumoVendas();
    const relatorios::Execucao e = relatorios::executarDeclaracao(d, db, v);
    if (e.vazio()) return QStringLiteral("Nenhum registro encontrado!!");
    const QString caminho = arquivo();
    if (caminho.isEmpty()) return {};
    relatorios::Planilha p(caminho, QStringLiteral("Plan1"));
    // Paired by position with campos below: titulos[0] heads the date and titulos[c + 1] heads
    // campos[c], so "Venda Total" at 9 shows "receita" at 8. Insert or move a column in both
    // lists, and adjust the literal counts 13, 12 and 11 in the loops.
    const char* titulos[] = {"Emissão",       "Dinheiro",      "Cheque Bom",  "Cheque Pré", "Cartao",   "PIX",     "Vale Compra",
                             "Venda A Vista", "Venda A Prazo", "Venda Total", "Custo Total", "Lucro R$", "Lucro %"};
    for (int c = 0; c < 13; ++c) p.texto(0, c, QString::fromUtf8(titulos[c]));
    p.largura(0, 10);
    for (int c = 1; c <= 11; ++c) p.largura(c, 13);
    relatorios::FormatoCelula dinheiro, numero;
    dinheiro.formatoNumero = kMoedaPlanilhaCaixa;
    numero.formatoNumero = QStringLiteral("#,##0.00");
    // the items' revenue, cost and profit of the same day as the sales (the statement joins them by day)
    const char* campos[] = {"dinheiro", "cheque_bom", "cheque_pre", "cartao", "pix", "vale_compra", "valor_vista",
                            "valor_prazo", "receita", "custo", "lucro", "lucro_porcentagem"};
    const report::VisaoDados& l = *e.dados.front();
    const int n = l.quantidade();
    for (int i = 0; i < n; ++i) {
        // The day is written as text here, not as a formatted day number as in PlanilhaVendas.
        p.texto(1 + i, 0, l.valor(i, QStringLiteral("emissao")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
        for (int c = 0; c < 12; ++c)
            relatorios::valorPlanilha(p, 1 + i, 1 + c, l.valor(i, QString::fromLatin1(campos[c])), c == 11 ? numero : dinheiro);
    }
    // one empty row, then the sums of every day and that row
    for (int c = 1; c <= 12; ++c) {
        // The cell name for row 0 is the column letter followed by 1, so dropping the 1 from "B1"
        // leaves "B" for the formula.
        const QString coluna = relatorios::Planilha::celula(0, c).remove(QLatin1Char('1'));
        // With n = 3 the days fill sheet rows 2 to 4, row 5 stays blank and the formula lands in
        // row 6 as =SUM(B2:B5). The range must end above the formula's own row, or it would refer
        // to itself.
        p.formula(n + 2, c, QStringLiteral("=SUM(") + coluna + QStringLiteral("2:") + coluna + QString::number(n + 2) + u')',
                  c == 12 ? numero : dinheiro);
    }
    return relatorios::salvarPlanilha(p, caminho);
}

}  // namespace relatorios_caixa
