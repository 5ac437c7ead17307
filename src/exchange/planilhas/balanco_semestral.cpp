/*
 * Builds a half-year sales overview by month and payment type and writes it as a spreadsheet. The
 * query sums the sales into six month slots, and the writer lays those out in an in-memory grid,
 * adds subtotals as live formulas, and only then produces the file. The file is written under a
 * temporary name and put in place at the end, so a failed save does not touch an existing sheet.
 * Wherever a semester number is taken, 1 means January to June and anything else July to December.
 */
#include "exchange/planilhas/balanco_semestral.h"

#include "platform/exception.h"
#include "reports/planilha.h"
#include "shell/funcoes_sql.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace exchange {

namespace {

// Cash less change and store credit less what was paid, each missing amount counted as nothing,
// in every month alike.
const char* const kSqlSemestre =
    "SELECT extract(month FROM emissao)::int AS mes,"
    " (coalesce(sum(dinheiro), 0) - coalesce(sum(troco), 0))::text,"
    " coalesce(sum(cartao) FILTER (WHERE tipo_cartao = 'D'), 0)::text,"
    " coalesce(sum(cartao) FILTER (WHERE tipo_cartao = 'C' AND tipo_cartao_credito <> 'P'), 0)::text,"
    " coalesce(sum(cartao) FILTER (WHERE tipo_cartao = 'C' AND tipo_cartao_credito = 'P'), 0)::text,"
    " coalesce(sum(total - coalesce(dinheiro, 0) - coalesce(cheque_bom, 0) - coalesce(cheque_pre, 0) - coalesce(cartao, 0))"
    " FILTER (WHERE tipo = 'P'), 0)::text,"
    " coalesce(sum(outros), 0)::text, coalesce(sum(cheque_bom), 0)::text, coalesce(sum(cheque_pre), 0)::text"
    " FROM vendas1 WHERE lancado = 'S' AND emissao >= :pDe AND emissao < :pAte";

const int kLinhasBalanco = 53;  // the bordered block, A1 to G53
const int kColunasBalanco = 7;

// One cell of the sheet before it is written: the block is bordered throughout, so each cell's
// format is settled first and written once.
struct CelulaSemestral {
    // A cell that is never filled stays Vazia and is still written, as empty text, because its
    // border has to appear.
    enum Tipo { Vazia, Texto, Numero, Formula } tipo = Vazia;
    QString valor;
    QString resultado;
    relatorios::FormatoCelula formato;
};

using GradeSemestral = std::array<std::array<CelulaSemestral, kColunasBalanco>, kLinhasBalanco>;

// The part after the semicolon formats negatives, in parentheses instead of with a minus sign. The
// _) in the first part leaves the width of a parenthesis, so the digits of both kinds line up.
QString moedaSemestral() { return QStringLiteral("\"R$ \"#,##0.00_);(\"R$ \"#,##0.00)"); }

// Rows and columns count from zero, so 2, 0 is cell A3. Only the bold flag is touched, and only to
// set it; border and fill set earlier remain.
void textoSemestral(GradeSemestral& g, int l, int c, const char* texto, bool negrito = false)
{
    g[l][c].tipo = CelulaSemestral::Texto;
    g[l][c].valor = QString::fromUtf8(texto);
    if (negrito) g[l][c].formato.negrito = true;
}

void valorSemestral(GradeSemestral& g, int l, int c, const Decimal& v)
{
    g[l][c].tipo = CelulaSemestral::Numero;
    g[l][c].valor = v.toString(2);
    g[l][c].formato.formatoNumero = moedaSemestral();
}

// The result is stored beside the formula, so the caller must compute it from the same amounts the
// formula refers to, or the two will disagree.
void formulaSemestral(GradeSemestral& g, int l, int c, const QString& f, const Decimal& resultado)
{
    g[l][c].tipo = CelulaSemestral::Formula;
    g[l][c].valor = f;
    g[l][c].resultado = resultado.toString(2);
    g[l][c].formato.formatoNumero = moedaSemestral();
}

// Takes the cell name in the first row and drops its last character: column 1 gives B1, then B.
// This works because that row's number has a single digit.
QString colunaSemestral(int c) { return relatorios::Planilha::celula(0, c).chopped(1); }

}  // namespace

// Anything but 1 counts as the second semester, empty text and 01 included.
int SemestreDoTexto(const QString& texto) { return texto.trimmed() == QLatin1String("1") ? 1 : 2; }

// Text that is not a whole number gives no year, and neither do 0 or 10000; surrounding spaces are
// accepted.
std::optional<int> AnoDoTexto(const QString& texto)
{
    bool ok = false;
    const int ano = texto.trimmed().toInt(&ok);
    if (!ok || ano < 1 || ano > 9999) return std::nullopt;
    return ano;
}

std::array<QString, 6> MesesDoSemestre(int semestre)
{
    static const char* const nomes[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                        "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    std::array<QString, 6> m;
    for (int i = 0; i < 6; ++i) m[i] = QString::fromUtf8(nomes[(semestre == 1 ? 0 : 6) + i]);
    return m;
}

// Red is in the lowest byte, then green, then blue. For example 33023 is 0x0080FF, which gives red
// 255, green 128, blue 0.
QColor CorPlanilha(int numero) { return QColor(numero & 0xFF, (numero >> 8) & 0xFF, (numero >> 16) & 0xFF); }

BalancoSemestral ConsultarBalancoSemestral(QSqlDatabase db, int ano, int semestre, FiltroCupomSemestral filtro)
{
    BalancoSemestral b;
    b.ano = ano;
    b.semestre = semestre == 1 ? 1 : 2;
    // The period runs from this month's first day up to, but not including, the same day six
    // months later: for semester 2 of 2024, from 1 July 2024 to before 1 January 2025.
    const int primeiro = b.semestre == 1 ? 1 : 7;
    QString sql = QString::fromLatin1(kSqlSemestre);
    // The filter extends the WHERE clause, so it must be appended before GROUP BY. A null np
    // satisfies neither comparison, and such a sale is counted only when no filter is chosen.
    if (filtro == FiltroCupomSemestral::CupomFiscal) sql += QStringLiteral(" AND np <> 'P'");
    else if (filtro == FiltroCupomSemestral::CupomNaoFiscal) sql += QStringLiteral(" AND np = 'P'");
    sql += QStringLiteral(" GROUP BY 1");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    funcoes::Executa(q, sql, {{QStringLiteral(":pDe"), QDate(ano, primeiro, 1)}, {QStringLiteral(":pAte"), QDate(ano, primeiro, 1).addMonths(6)}});
    while (q.next()) {
        // Turns the calendar month into a slot: September in the second semester is 9 - 7 = 2. A
        // month without sales returns no row, and its slot keeps its initial values.
        const int i = q.value(0).toInt() - primeiro;
        if (i < 0 || i >= 6) continue;
        ValoresMesSemestral& m = b.meses[size_t(i)];
        // The order must follow the query's eight amounts, which start at column 1, after the
        // month. They arrive as text, so they become Decimal without passing through floating
        // point.
        Decimal* campos[] = {&m.dinheiro, &m.debito, &m.creditoVista, &m.creditoPrazo, &m.crediario, &m.outros, &m.chequeVista, &m.chequePre};
        for (int c = 0; c < 8; ++c) *campos[c] = Decimal::fromString(q.value(c + 1).toString());
    }
    return b;
}

QString NomeArquivoBalancoSemestral(int ano, int semestre)
{
    return QStringLiteral("VisaoSemestral_%1_%2.xlsx").arg(ano).arg(semestre == 1 ? 1 : 2);
}

void GravarBalancoSemestral(const BalancoSemestral& b, const QString& arquivo)
{
    GradeSemestral g;
    for (auto& linha : g)
        for (auto& c : linha) c.formato.borda = true;

    // row 1: the months, bold from A to F, over their fills (F none)
    const auto meses = MesesDoSemestre(b.semestre);
    for (int c = 0; c < 6; ++c) g[0][c].formato.negrito = true;
    for (int c = 1; c <= 6; ++c) {
        g[0][c].tipo = CelulaSemestral::Texto;
        g[0][c].valor = meses[size_t(c - 1)];
    }
    const int fundos[] = {32768, 65280, 33023, 65535, -1, 255};
    for (int c = 1; c <= 6; ++c)
        if (fundos[c - 1] >= 0) g[0][c].formato.fundo = CorPlanilha(fundos[c - 1]);

    textoSemestral(g, 2, 0, "VENDAS", true);
    const char* rotulos[] = {"Dinheiro",  "Cartão de Débito",  "Cartão de Crédito a vista", "Cartão de Crédito a prazo",
                             "Crediario", "Deposito / Boleto", "Cheque a vista",            "Cheque pre"};
    // Zero-based rows for the eight labels, skipping 7, which holds the first subtotal. Labels,
    // rows and the amounts below are three parallel arrays, so a change of order has to be made in
    // all of them.
    const int linhas[] = {3, 4, 5, 6, 8, 9, 10, 11};
    for (int r = 0; r < 8; ++r) textoSemestral(g, linhas[r], 0, rotulos[r]);
    textoSemestral(g, 7, 0, "SUBTOTAL A VISTA", true);
    textoSemestral(g, 12, 0, "SUBTOTAL A PRAZO", true);
    textoSemestral(g, 14, 0, "TOTAL GERAL DE VENDAS", true);

    for (int c = 1; c <= 6; ++c) {
        const ValoresMesSemestral& m = b.meses[size_t(c - 1)];
        const Decimal valores[] = {m.dinheiro, m.debito, m.creditoVista, m.creditoPrazo, m.crediario, m.outros, m.chequeVista, m.chequePre};
        for (int r = 0; r < 8; ++r) valorSemestral(g, linhas[r], c, valores[r]);
        const Decimal vista = m.dinheiro + m.debito + m.creditoVista + m.creditoPrazo;
        const Decimal prazo = m.crediario + m.outros + m.chequeVista + m.chequePre;
        const QString col = colunaSemestral(c);
        // Formulas count rows from 1, the grid from 0. For January, column B, SUM(B4:B7) goes into
        // B8, SUM(B9:B12) into B13 and B8+B13 into B15.
        formulaSemestral(g, 7, c, QStringLiteral("SUM(") + col + QStringLiteral("4:") + col + QStringLiteral("7)"), vista);
        formulaSemestral(g, 12, c, QStringLiteral("SUM(") + col + QStringLiteral("9:") + col + QStringLiteral("12)"), prazo);
        formulaSemestral(g, 14, c, col + QStringLiteral("8+") + col + QStringLiteral("13"), vista + prazo);
    }
    for (int c = 0; c < kColunasBalanco; ++c) {
        g[7][c].formato.fundo = CorPlanilha(11856815);
        g[12][c].formato.fundo = CorPlanilha(11856815);
    }

    const QString temporario = relatorios::ArquivoAoLado(arquivo);
    QString erro;
    {
        // The inner block ends the sheet object's life before the file is moved to its final name.
        relatorios::Planilha p(temporario, QStringLiteral("VISÃO GERAL"));
        p.altura(0, 51);
        for (int l = 0; l < kLinhasBalanco; ++l) {
            if (l == 15 || l == 16) continue;  // the merged band
            for (int c = 0; c < kColunasBalanco; ++c) {
                const CelulaSemestral& x = g[l][c];
                switch (x.tipo) {
                case CelulaSemestral::Vazia:
                case CelulaSemestral::Texto: p.texto(l, c, x.valor, x.formato); break;
                case CelulaSemestral::Numero: p.numero(l, c, x.valor, x.formato); break;
                case CelulaSemestral::Formula: p.formula(l, c, x.valor, x.formato, x.resultado); break;
                }
            }
        }
        // The band A16 to G17 gets its border and fill here, which is why the loop above skipped
        // those two rows.
        relatorios::FormatoCelula faixa;
        faixa.borda = true;
        faixa.fundo = CorPlanilha(32768);
        p.mesclar(15, 0, 16, 6, QString(), faixa);
        // every column fitted to what it holds
        p.ajustarLarguras();
        if (!p.salvar(&erro)) {
            QFile::remove(temporario);
            throw Exception(QStringLiteral("A planilha não pôde ser gravada em %1: %2").arg(QDir::toNativeSeparators(arquivo), erro));
        }
    }
    // The sheet is complete by now, so a failure here concerns only replacing the target; the
    // temporary file is removed before the error is raised.
    if (!relatorios::PorNoLugar(temporario, arquivo)) {
        QFile::remove(temporario);
        throw Exception(QStringLiteral("A planilha não pôde ser gravada em %1: feche-a no programa em que está aberta e tente de novo.")
                            .arg(QDir::toNativeSeparators(arquivo)));
    }
}

}  // namespace exchange
