// Speed of the report engine: a 1,000-row standard report (groups, totals, page n/m) laid out
// alone and laid out and written as PDF, in pages per second, beside the floor of the same run:
// the same texts drawn straight with QPainter into QPdfWriter. Then long memos, 5,000 to 5,000,000
// characters, laid out beside the bare measure of their characters.
#include "apoio/curto.h"
#include "platform/report/fontes.h"
#include "platform/report/pintor.h"
#include "platform/report/relatorio.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

using namespace report;

namespace {

// the short run: a tenth of the rows (still groups, totals and several pages)
const int kLinhas = qvrbench::Curto(1000, 100);

std::shared_ptr<VisaoDados> linhas()
{
    auto v = std::make_shared<VisaoDados>(QStringList{"numero", "grupo", "cliente", "emissao", "valor"});
    // Groups hold 40 adjacent rows: 1 to 40 are group 1, 41 starts group 2, and 1,000 rows make
    // 25. The day stays within 1 to 28, valid in any month. The cents are padded to two digits, so
    // row 5 has the value 35.05, not 35.5.
    for (int i = 1; i <= kLinhas; ++i)
        v->adicionar({i, QStringLiteral("Grupo %1").arg((i - 1) / 40 + 1), QStringLiteral("Cliente número %1 da loja").arg(i),
                      QDate(2026, 12, 1 + i % 28), QStringLiteral("%1.%2").arg(i * 7).arg(i % 100, 2, 10, QLatin1Char('0'))});
    return v;
}

// Builds a new report on each call, while the rows are shared through the pointer and not rebuilt.
// Each band is filled before the next one is added, so no Banda reference is used after a later
// adicionarBanda.
std::unique_ptr<Relatorio> relatorio(std::shared_ptr<VisaoDados> dados)
{
    auto r = std::make_unique<Relatorio>();
    r->titulo = QStringLiteral("Vendas");
    r->papel = Papel::a4();
    r->setDados(dados);
    r->declararParametro(QStringLiteral("pEmpresa"), QStringLiteral("Loja Modelo"));
    const double w = mm(200);
    Banda& cab = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("cab"), mm(21));
    cab.linha(QStringLiteral("l1"), QPointF(0, 0), QPointF(w, 0));
    cab.campo(QStringLiteral("e"), QRectF(0, mm(1), w, mm(5)), QStringLiteral("Param.pEmpresa"), Fonte::arial(12, true));
    cab.texto(QStringLiteral("t"), QRectF(0, mm(6), w, mm(5)), QStringLiteral("Relatório De Vendas"), Fonte::arial(12, true));
    cab.campo(QStringLiteral("i"), QRectF(0, mm(16), w, mm(5)), QStringLiteral("'Impresso Em: '+Report.DateShort+' Às: '+Report.TimeShort"),
              Fonte::arial(10, true));
    cab.linha(QStringLiteral("l2"), QPointF(0, mm(21)), QPointF(w, mm(21)));
    Banda& gc = r->adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("gc"), mm(6));
    // The group header and the group footer further down name the same field, which ties both to
    // the same breaks in the data.
    gc.campoGrupo = QStringLiteral("grupo");
    gc.campo(QStringLiteral("g"), QRectF(0, 0, w, mm(5)), QStringLiteral("grupo"), Fonte::arial(10, true));
    Banda& det = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("det"), mm(7));
    det.campo(QStringLiteral("n"), QRectF(0, 0, mm(20), mm(5)), QStringLiteral("numero"), Fonte::arial(9));
    det.campo(QStringLiteral("c"), QRectF(mm(22), 0, mm(100), mm(5)), QStringLiteral("cliente"), Fonte::arial(9));
    det.campo(QStringLiteral("d"), QRectF(mm(125), 0, mm(30), mm(5)), QStringLiteral("emissao"), Fonte::arial(9));
    det.campo(QStringLiteral("v"), QRectF(mm(160), 0, mm(40), mm(5)), QStringLiteral("valor"), Fonte::arial(9), Alinhamento::Direita,
              QStringLiteral("#,##0.00"));
    Banda& gr = r->adicionarBanda(PapelBanda::RodapeGrupo, QStringLiteral("gr"), mm(6));
    gr.campoGrupo = QStringLiteral("grupo");
    // Uses the same left edge and width as the detail's value column, so the sum falls under the
    // values it adds; the grand total does likewise.
    gr.total(QStringLiteral("gs"), QRectF(mm(160), 0, mm(40), mm(5)), Agregado::Soma, QStringLiteral("valor"), QStringLiteral("#,##0.00"),
             Fonte::arial(9, true));
    Banda& res = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("res"), mm(6));
    res.total(QStringLiteral("ts"), QRectF(mm(160), 0, mm(40), mm(5)), Agregado::Soma, QStringLiteral("valor"), QStringLiteral("R$ #,##0.00"),
              Fonte::arial(9, true));
    Banda& rod = r->adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("rod"), mm(7));
    // Printing n/m needs the total number of pages, which is known only when the last page has
    // been laid out.
    rod.campo(QStringLiteral("p"), QRectF(0, mm(1), w, mm(6)), QStringLiteral("Report.CurrentPage+'/'+Report.TotalPages"),
              Fonte::arial(12, true), Alinhamento::Centro);
    return r;
}

// The floor: the texts of the laid-out pages drawn straight into the writer.
QByteArray chao(const Documento& d)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    // Resolution, size and margins are set before the painter starts on the writer. The 96 matches
    // the resolution given to qfont below, and the text origins are used without scaling.
    w.setResolution(96);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    // One font serves all the texts, so the floor pays for no font changes, and it skips every
    // primitive that is not text.
    const QFont f = qfont(Fonte::arial(9), 96);
    p.setFont(f);
    for (size_t i = 0; i < d.paginas.size(); ++i) {
        // The writer starts with a page already open; calling newPage for the first one too would
        // leave a blank page in front.
        if (i > 0) w.newPage();
        for (const Primitiva& it : d.paginas[i].itens)
            if (it.tipo == TipoPrimitiva::Texto) p.drawText(it.origem, it.texto);
    }
    // Ending the painter completes the PDF, so the buffer must not be read before this.
    p.end();
    return buf.data();
}

template <typename F>
double segundos(int vezes, F&& f)
{
    // Gives the total for all the calls, not the time of one; callers multiply the pages by vezes
    // to get a rate.
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < vezes; ++i) f();
    return t.nsecsElapsed() / 1e9;
}

// A memo that grows over many pages: the time per thousand characters as the text grows tenfold at
// a time stays flat (breaking is linear in the text), beside the floor of the same run: the same
// characters measured once, in pieces of a line, with the font's metrics.
void memosLongos()
{
    const Fonte f = Fonte::arial(8);
    const QFontMetricsF m(qfont(f, 96));
    const QString frase = QStringLiteral("Texto longo de um memorando, número %1, com acentuação; ");
    double primeiro = 0;
    for (qsizetype n : qvrbench::Curto({5000, 50000, 500000, 5000000}, {5000, 50000})) {
        QString texto;
        // The phrase stays under 64 characters even with its number filled in, so the last append,
        // which may pass n, still fits the reserve. The truncate then leaves exactly n characters.
        texto.reserve(n + 64);
        for (int i = 0; texto.size() < n; ++i) texto += frase.arg(i);
        texto.truncate(n);
        Relatorio r;
        r.papel = Papel::a4();
        Banda& b = r.adicionarBanda(PapelBanda::Resumo, QStringLiteral("memo"), mm(10));
        // The 10 mm is only a starting height: growth is switched on for the band and for the memo
        // inside it.
        b.cresce = true;
        b.memo(QStringLiteral("m"), QRectF(0, 0, mm(200), mm(10)), texto, f, false).cresce = true;
        QElapsedTimer t;
        t.start();
        const Documento d = gerar(r);
        const double tLayout = t.nsecsElapsed() / 1e9;
        t.restart();
        double soma = 0;
        // Steps through the text in pieces of 130 characters, and mid shortens the last one: 5,000
        // characters give 38 full pieces and one of 60. The sum is used in the printf, so the
        // measuring cannot be dropped as unused work.
        for (qsizetype i = 0; i < n; i += 130) soma += m.horizontalAdvance(QStringView(texto).mid(i, 130).toString());
        const double tPiso = t.nsecsElapsed() / 1e9;
        // Seconds per character times a million is milliseconds per thousand characters: 0.01 s
        // for 5,000 characters gives 2 ms.
        const double porMil = tLayout / double(n) * 1e6;
        // Zero means no baseline yet, so the first and shortest memo sets it and prints as 1.00x;
        // the longer ones are compared with it.
        if (primeiro == 0) primeiro = porMil;
        std::printf("memo de %8lld caracteres: %5d paginas, layout %7.3f s, %.3f ms por mil caracteres (%.2fx o de 5.000; "
                    "linear: perto de 1x); piso de medida %.3f s (layout %.1fx o piso)%s\n",
                    (long long)n, d.quantidadePaginas(), tLayout, porMil, porMil / primeiro, tPiso, tLayout / std::max(1e-9, tPiso),
                    soma > 0 ? "" : "?");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while being constructed. A
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registrarFontes();
    // The rows are built once, outside the timings; building the report's bands is inside them.
    auto dados = linhas();
    const int vezes = qvrbench::Curto(5, 1);
    Documento doc;
    gerar(*relatorio(dados));  // warm the caches
    // Each pass overwrites doc, and the last layout supplies the page count and the texts the
    // floor draws.
    const double tLayout = segundos(vezes, [&] { doc = gerar(*relatorio(dados)); });
    const int paginas = doc.quantidadePaginas();
    size_t bytes = 0;
    // Lays the report out again on every pass, so this figure covers layout and PDF together, not
    // the writing alone.
    const double tPdf = segundos(vezes, [&] { bytes = pdfEmBytes(gerar(*relatorio(dados))).size(); });
    const double tChao = segundos(vezes, [&] { chao(doc); });
    const double psLayout = paginas * vezes / tLayout;
    const double psPdf = paginas * vezes / tPdf;
    const double psChao = paginas * vezes / tChao;
    std::printf("relatorio: %d linhas, %d paginas A4, PDF de %zu bytes\n", kLinhas, paginas, bytes);
    // A report of a single page or an empty PDF would make the speeds meaningless, so the run ends
    // with status 1 before they are printed.
    if (paginas < 2 || bytes == 0) {
        std::fprintf(stderr, "o relatório não saiu: %d páginas, %zu bytes de PDF\n", paginas, bytes);
        return 1;
    }
    std::printf("chao (QPainter direto no QPdfWriter): %8.1f paginas/s\n", psChao);
    // The floor's speed over the PDF's speed says how many times longer the report takes: 200
    // against 125 pages per second prints 1.60x.
    std::printf("para PDF (layout + PDF):              %8.1f paginas/s  (%.2fx o chao; meta >= 60 e <= 2x)\n", psPdf, psChao / psPdf);
    std::printf("so layout:                            %8.1f paginas/s  (%.1fx o PDF; meta >= 5x)\n", psLayout, psLayout / psPdf);
    // All three goals must hold together. With a floor of 200, PDF at 125 and layout at 700 pages
    // per second, the tests see 125, 1.6 and 5.6, and pass. The outcome is only printed; the exit
    // status stays 0 either way.
    const bool ok = psPdf >= 60 && psChao / psPdf <= 2.0 && psLayout / psPdf >= 5.0;
    std::printf("%s\n", ok ? "metas atingidas" : "METAS NAO ATINGIDAS");
    memosLongos();
    return 0;
}
