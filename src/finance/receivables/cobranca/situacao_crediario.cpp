/*
 * Sums the open receivables into three amounts with a single query and lays them out as a one-band
 * A4 page. The reading step works with real dates, while the report step receives the dates as
 * text and only prints them, so the caller must pass the same dates to both for the captions to
 * match the amounts. The report has no detail rows: its whole content travels as parameters.
 */
#include "finance/receivables/cobranca/situacao_crediario.h"

#include "platform/report/mascara.h"
#include "platform/report/modelo.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace ContasReceber {

SituacaoCrediario LerSituacaoCrediario(QSqlDatabase db, const QDate& tras, const QDate& de, const QDate& ate, const QDate& frente)
{
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    // The three conditions are independent, so the dates decide whether the sums meet, overlap or
    // leave gaps. With tras and de on the 10th and ate and frente on the 20th, receivables due on
    // the 10th and 20th count in the period only; with tras on the 15th instead, one due on the
    // 12th counts twice. SUM over no matching rows is null, hence the COALESCE to 0, and the cast
    // to text lets Currency parse the digits without passing through a floating-point value.
    funcoes::Executa(q,
                     QStringLiteral("SELECT CAST(COALESCE(SUM(CASE WHEN vencimento < :pTras THEN valor END), 0) AS TEXT), "
                                    "CAST(COALESCE(SUM(CASE WHEN vencimento BETWEEN :pDe AND :pAte THEN valor END), 0) AS TEXT), "
                                    "CAST(COALESCE(SUM(CASE WHEN vencimento > :pFrente THEN valor END), 0) AS TEXT) "
                                    "FROM receber WHERE recebido = 'N'"),
                     {{QStringLiteral(":pTras"), tras}, {QStringLiteral(":pDe"), de}, {QStringLiteral(":pAte"), ate}, {QStringLiteral(":pFrente"), frente}});
    SituacaoCrediario s;
    // An aggregate without GROUP BY gives one row even on an empty table, so a missing row means
    // the query delivered no result; the initial amounts are then returned.
    if (!q.next()) return s;
    s.tras = Currency::fromString(q.value(0).toString());
    s.periodo = Currency::fromString(q.value(1).toString());
    s.frente = Currency::fromString(q.value(2).toString());
    return s;
}

std::unique_ptr<report::Relatorio> RelatorioSituacaoCrediario(const SituacaoCrediario& s, const QString& empresa, const QString& tras,
                                                              const QString& de, const QString& ate, const QString& frente)
{
    using namespace report;
    using report::mm;
    auto r = std::make_unique<Relatorio>();
    r->titulo = QStringLiteral("Relatório De Situação Do Crediário");
    r->papel = Papel::a4();
    const QString mascara = QStringLiteral("#,##0.00");
    // These names are what the Param expressions below refer to, so a rename must be made in both
    // places. Amounts are formatted here and reach the page as plain text.
    const std::vector<std::pair<const char*, QString>> parametros{
        {"pEmpresa", empresa},   {"pCabecalho", r->titulo}, {"pTras", tras}, {"pDe", de}, {"pAte", ate}, {"pFrente", frente},
        {"pValorTras", formatarNumero(s.tras, mascara)}, {"pValorPeriodo", formatarNumero(s.periodo, mascara)},
        {"pValorFrente", formatarNumero(s.frente, mascara)}};
    for (const auto& [nome, valor] : parametros) r->declararParametro(QString::fromLatin1(nome), valor);
    const Fonte normal = Fonte::arial(10), negrito = Fonte::arial(10, true), titulo = Fonte::arial(12, true);
    Banda& b = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("situacao"), mm(45));
    b.campo(QStringLiteral("empresa"), QRectF(0, 0, mm(200), mm(6)), QStringLiteral("Param.pEmpresa"), titulo);
    b.campo(QStringLiteral("cabecalho"), QRectF(0, mm(6), mm(200), mm(6)), QStringLiteral("Param.pCabecalho"), titulo);
    b.linha(QStringLiteral("regua"), QPointF(0, mm(13)), QPointF(mm(200), mm(13)));
    // Each entry gives a name suffix, a caption expression and a value expression. The quotes
    // inside the captions belong to the report's expression language, which joins the fixed words
    // to the typed dates.
    const std::vector<std::tuple<const char*, const char*, const char*>> linhas{
        {"tras", "'A Receber Para Trás De ' + Param.pTras + ':'", "Param.pValorTras"},
        {"periodo", "'A Receber No Período De ' + Param.pDe + ' Até ' + Param.pAte + ':'", "Param.pValorPeriodo"},
        {"frente", "'A Receber Para Frente De ' + Param.pFrente + ':'", "Param.pValorFrente"}};
    // The lines start at 17, 25 and 33 mm; the last, 6 mm high, ends at 39 and fits the 45 mm
    // band. A further line would end at 47 and need a taller band.
    double y = 17;
    for (const auto& [nome, legenda, valor] : linhas) {
        // The captions contain accented letters and must be decoded as UTF-8; read as Latin-1,
        // "Período" and "Até" would come out garbled. The names and value expressions are plain
        // ASCII.
        b.campo(QStringLiteral("leg_") + QString::fromLatin1(nome), QRectF(0, mm(y), mm(140), mm(6)), QString::fromUtf8(legenda), negrito);
        b.campo(QStringLiteral("val_") + QString::fromLatin1(nome), QRectF(mm(140), mm(y), mm(50), mm(6)), QString::fromLatin1(valor), normal,
                Alinhamento::Direita);
        y += 8;
    }
    return r;
}

}  // namespace ContasReceber
