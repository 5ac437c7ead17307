/*
 * Supplies report tests with predictable data, a complete sales report and a way to run an
 * external program. The data views are filled by counting, so a test can work out rows, groups and
 * totals from the arguments alone. The report refers to the columns of the sales view by name in
 * its expressions, so a column renamed there must be renamed in the bands too. Its clock is fixed,
 * which keeps the printed date and time the same on every run.
 */
#include "apoio_relatorio.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace report;

namespace apoio {

// Rows of one group come out together, as the group bands need. With n = 7 and porGrupo = 3, sales
// 1 to 3 are in G1, 4 to 6 in G2 and 7 in G3. porGrupo must not be zero, as it is a divisor.
std::shared_ptr<VisaoDados> vendas(int n, int porGrupo)
{
    auto v = std::make_shared<VisaoDados>(QStringList{"numero", "grupo", "cliente", "valor", "emissao"});
    // The value is text such as "3.25", so totals are easy to predict: three sales give 1.25 +
    // 2.25 + 3.25 = 6.75. The day stays between 1 and 28, and sale 28 starts again at day 1.
    for (int i = 1; i <= n; ++i)
        v->adicionar({i, QStringLiteral("G%1").arg((i - 1) / porGrupo + 1), QStringLiteral("Cliente %1").arg(i),
                      QStringLiteral("%1.25").arg(i), QDate(2026, 12, 1 + i % 28)});
    return v;
}

// Two items for each sale, in the order of the sales. The numbers start at 1 as in vendas(), so
// "numero" can link the two views.
std::shared_ptr<VisaoDados> itens(int vendas)
{
    auto v = std::make_shared<VisaoDados>(QStringList{"numero", "item", "descricao"});
    for (int i = 1; i <= vendas; ++i)
        for (int k = 1; k <= 2; ++k) v->adicionar({i, k, QStringLiteral("Produto %1-%2").arg(i).arg(k)});
    return v;
}

std::unique_ptr<Relatorio> relatorioVendas(std::shared_ptr<VisaoDados> dados, const QString& titulo)
{
    auto r = std::make_unique<Relatorio>();
    r->titulo = titulo;
    r->palavrasChave = QStringLiteral("vendas; teste");
    r->papel = Papel::a4();
    // A fixed moment, because the page header prints the date and the time.
    r->relogio = [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 30)); };
    r->setDados(dados);
    r->declararParametro(QStringLiteral("pEmpresa"), QStringLiteral("Loja Modelo"));
    r->declararParametro(QStringLiteral("pCabecalho"), titulo);
    const double w = mm(200);
    Banda& cab = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("cabecalho"), mm(12));
    cab.campo(QStringLiteral("empresa"), QRectF(0, 0, w, mm(5)), QStringLiteral("Param.pEmpresa"), Fonte::arial(12, true));
    cab.campo(QStringLiteral("impresso"), QRectF(0, mm(6), w, mm(5)),
              QStringLiteral("'Impresso Em: '+Report.DateShort+' Às: '+Report.TimeShort"), Fonte::arial(10, true));
    Banda& tit = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("titulo"), mm(8));
    // Spelled in capitals although it was declared as pCabecalho, so the title appears only if
    // parameter names ignore case.
    tit.campo(QStringLiteral("cabecalho"), QRectF(0, 0, w, mm(6)), QStringLiteral("Param.PCABECALHO"), Fonte::arial(12, true),
              Alinhamento::Centro);
    Banda& col = r->adicionarBanda(PapelBanda::CabecalhoColunas, QStringLiteral("colunas"), mm(6));
    col.texto(QStringLiteral("c_numero"), QRectF(0, 0, mm(20), mm(5)), QStringLiteral("Número"), Fonte::arial(10, true));
    col.texto(QStringLiteral("c_cliente"), QRectF(mm(25), 0, mm(100), mm(5)), QStringLiteral("Cliente"), Fonte::arial(10, true));
    col.texto(QStringLiteral("c_valor"), QRectF(mm(150), 0, mm(50), mm(5)), QStringLiteral("Valor"), Fonte::arial(10, true),
              Alinhamento::Direita);
    Banda& gc = r->adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("grupo"), mm(6));
    // The group footer below names the same column: header and footer have to break at the same
    // rows.
    gc.campoGrupo = QStringLiteral("grupo");
    gc.campo(QStringLiteral("g_nome"), QRectF(0, 0, w, mm(5)), QStringLiteral("'Grupo: ' + grupo"), Fonte::arial(10, true));
    Banda& det = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("detalhe"), mm(5));
    det.campo(QStringLiteral("numero"), QRectF(0, 0, mm(20), mm(5)), QStringLiteral("numero"), Fonte::arial(10));
    det.campo(QStringLiteral("cliente"), QRectF(mm(25), 0, mm(100), mm(5)), QStringLiteral("cliente"), Fonte::arial(10));
    // The position and width repeat those of the column title and the totals (150 + 50 = 200 mm),
    // so the amounts line up at the right edge.
    det.campo(QStringLiteral("valor"), QRectF(mm(150), 0, mm(50), mm(5)), QStringLiteral("valor"), Fonte::arial(10),
              Alinhamento::Direita, QStringLiteral("#,##0.00"));
    Banda& gr = r->adicionarBanda(PapelBanda::RodapeGrupo, QStringLiteral("rodape_grupo"), mm(6));
    gr.campoGrupo = QStringLiteral("grupo");
    gr.total(QStringLiteral("g_soma"), QRectF(mm(150), 0, mm(50), mm(5)), Agregado::Soma, QStringLiteral("valor"),
             QStringLiteral("#,##0.00"), Fonte::arial(10, true));
    // A count needs no column, so the expression stays empty.
    gr.total(QStringLiteral("g_conta"), QRectF(0, 0, mm(40), mm(5)), Agregado::Contagem, QString(), QStringLiteral("0"),
             Fonte::arial(10, true), Alinhamento::Esquerda);
    Banda& res = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("resumo"), mm(12));
    res.total(QStringLiteral("t_soma"), QRectF(mm(150), 0, mm(50), mm(5)), Agregado::Soma, QStringLiteral("valor"),
              QStringLiteral("R$ #,##0.00"), Fonte::arial(10, true));
    // This format carries its own label in front of the number pattern.
    res.total(QStringLiteral("t_media"), QRectF(mm(70), 0, mm(70), mm(5)), Agregado::Media, QStringLiteral("valor"),
              QStringLiteral("Média: ,0.00"), Fonte::arial(10, true));
    Banda& rod = r->adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("rodape"), mm(8));
    rod.campo(QStringLiteral("pagina"), QRectF(0, mm(2), w, mm(6)), QStringLiteral("Report.CurrentPage+'/'+Report.TotalPages"),
              Fonte::arial(12, true), Alinhamento::Centro);
    return r;
}

// Returns only what the program wrote to standard output, read as UTF-8. The exit code goes to
// codigo, which may be null when the caller does not need it.
QString rodar(const QString& programa, const QStringList& args, int* codigo)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForStarted()) {
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded, the caller gets an empty text, and codigo is left untouched.
        ADD_FAILURE() << "não iniciou: " << programa.toStdString();
        return {};
    }
    // Waits up to two minutes, in place of the 30 seconds that Qt allows by default.
    p.waitForFinished(120000);
    if (codigo) *codigo = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace apoio
