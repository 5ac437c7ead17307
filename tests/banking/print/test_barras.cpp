// The slip's ITF barcode as a reader meets it on paper: in every layout that prints it, the page
// rendered at 1200 dpi across the barcode's middle, its bars measured (wide to narrow at least 2.2,
// drawn 3:1) and the code read back by zbarimg.
#include "apoio_boleto_impressao.h"
#include "banking/print/layouts/declaracao.h"

#include <QFile>

#include <algorithm>
#include <numeric>

using namespace impressaoboleto;

namespace {

// The widths in pixels of the dark runs of one grey row (a PGM of one line, pixels under 128 dark).
std::vector<int> barrasDaLinha(const QByteArray& pgm)
{
    // header: "P5\n<w> <h>\n255\n"
    int campos = 0, i = 0;
    while (i < pgm.size() && campos < 4) {
        while (i < pgm.size() && QChar::fromLatin1(pgm[i]).isSpace()) ++i;
        while (i < pgm.size() && !QChar::fromLatin1(pgm[i]).isSpace()) ++i;
        ++campos;
    }
    ++i;
    std::vector<int> r;
    int corrida = 0;
    for (; i < pgm.size(); ++i) {
        const bool escuro = static_cast<unsigned char>(pgm[i]) < 128;
        if (escuro) ++corrida;
        else if (corrida > 0) {
            r.push_back(corrida);
            corrida = 0;
        }
    }
    if (corrida > 0) r.push_back(corrida);
    return r;
}

}  // namespace

TEST(BarrasBoleto, WideToNarrowThreeToOneInEveryLayoutAndReadBack)
{
    const RIDOzBolLayOut layouts[] = {lPadrao,     lCarne,       lFatura,    lPadraoEntrega, lReciboTopo,    lPadraoEntrega2,
                                      lFaturaDetal, lTermica80mm, lPadraoPIX, lPrestaServicos, lCarneA5};
    for (const RIDOzBolLayOut layout : layouts) {
        SCOPED_TRACE(NomeMembro(layout).toStdString());
        CenarioImpressao c(kBradesco);
        c.motor.LayOut = layout;
        c.titulo(QStringLiteral("11"), "150.75");
        const QString barras = c.boleto.Banco().MontarCodigoBarras(*c.boleto.ListadeBoletos()[0]);
        const report::Documento d = c.motor.Preparar();
        const report::Primitiva* item = nullptr;
        for (const report::Primitiva& p : d.paginas[0].itens)
            if (p.tipo == report::TipoPrimitiva::Modulos && p.texto == barras) item = &p;
        ASSERT_NE(item, nullptr);
        const QString arquivo = c.pdf();
        EXPECT_TRUE(CodigosDaPagina(arquivo, 1).contains(QStringLiteral("I2/5:") + barras));

        // one pixel row across the barcode's middle, at 1200 dpi (layout units are 96 an inch)
        const double escala = 1200.0 / 96.0;
        const QRectF r = item->ret;
        const QString base = c.dir.filePath(QStringLiteral("linha"));
        Rodar(QStringLiteral("pdftoppm"),
              {QStringLiteral("-r"), QStringLiteral("1200"), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
               QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-x"),
               QString::number(qRound((r.left() - 10) * escala)), QStringLiteral("-y"),
               QString::number(qRound(r.center().y() * escala)), QStringLiteral("-W"),
               QString::number(qRound((r.width() + 20) * escala)), QStringLiteral("-H"), QStringLiteral("1"), arquivo, base});
        QFile f(base + QStringLiteral(".pgm"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        std::vector<int> larguras = barrasDaLinha(f.readAll());
        // 44 digits: the start's two bars, five for each of the 22 pairs, the stop's two
        ASSERT_EQ(larguras.size(), 114u);
        const auto [menor, maior] = std::minmax_element(larguras.begin(), larguras.end());
        const double corte = (*menor + *maior) / 2.0;
        double estreitas = 0, largas = 0;
        int ne = 0, nl = 0;
        for (int w : larguras) {
            if (w < corte) {
                estreitas += w;
                ++ne;
            } else {
                largas += w;
                ++nl;
            }
        }
        ASSERT_GT(ne, 0);
        ASSERT_GT(nl, 0);
        const double razao = (largas / nl) / (estreitas / ne);
        EXPECT_GE(razao, 2.8) << razao;
        EXPECT_LE(razao, 3.2) << razao;
        EXPECT_EQ(nl, 2 * 44 / 2 + 1);  // two wide bars a pair of digits' bars, and the stop's
    }
}

// Every value printed in a framed box of every layout lies inside the box: its font no taller than
// the room under the caption (the thermal roll's short rows share their height), its text no wider
// than the box.
TEST(BarrasBoleto, EveryBoxValueInsideItsFrame)
{
    const RIDOzBolLayOut layouts[] = {lPadrao,     lCarne,       lFatura,    lPadraoEntrega, lReciboTopo,    lPadraoEntrega2,
                                      lFaturaDetal, lTermica80mm, lPadraoPIX, lPrestaServicos, lCarneA5};
    for (const RIDOzBolLayOut layout : layouts) {
        SCOPED_TRACE(NomeMembro(layout).toStdString());
        for (const ContaBanco *conta : {&kBradesco, &kCaixa, &kSicredi}) {
            CenarioImpressao c(*conta);
            c.motor.LayOut = layout;
            c.titulo(QStringLiteral("11"), "150.75");
            const report::Documento d = c.motor.Preparar();
            int conferidos = 0;
            for (const report::PaginaModelo &pg : d.paginas) {
                QHash<QString, QRectF> molduras;
                for (const report::Primitiva &p : pg.itens)
                    if (p.item.endsWith(QStringLiteral("_moldura"))) molduras.insert(p.item.chopped(8), p.ret);
                for (const report::Primitiva &p : pg.itens) {
                    if (p.tipo != report::TipoPrimitiva::Texto || !molduras.contains(p.item) || p.texto.isEmpty()) continue;
                    const QRectF m = molduras.value(p.item);
                    ++conferidos;
                    EXPECT_LE(p.fonte.pixels, m.bottom() - p.ret.top() + 0.01) << (p.item + QStringLiteral(" \"") + p.texto + u'"').toStdString();
                    if (p.largura > 0) EXPECT_LE(p.largura, m.width() + 0.01) << (p.item + QStringLiteral(" \"") + p.texto + u'"').toStdString();
                }
            }
            EXPECT_GE(conferidos, 8);
        }
    }
}

// Every caption a layout declares prints whole: none is cut by its box.
TEST(BarrasBoleto, EveryCaptionPrintedWhole)
{
    const RIDOzBolLayOut layouts[] = {lPadrao,     lCarne,       lFatura,    lPadraoEntrega, lReciboTopo,    lPadraoEntrega2,
                                      lFaturaDetal, lTermica80mm, lPadraoPIX, lPrestaServicos, lCarneA5};
    for (const RIDOzBolLayOut layout : layouts) {
        SCOPED_TRACE(NomeMembro(layout).toStdString());
        CenarioImpressao c(kBradesco);
        c.motor.LayOut = layout;
        c.titulo(QStringLiteral("11"), "150.75");
        const report::Documento d = c.motor.Preparar();
        QHash<QString, QStringList> impressos;
        for (const report::PaginaModelo &pg : d.paginas)
            for (const report::Primitiva &p : pg.itens)
                if (p.tipo == report::TipoPrimitiva::Texto) impressos[p.item] << p.texto;
        int conferidos = 0;
        for (const LayoutsBoleto::Banda &b : LayoutsBoleto::LayoutDoMembro(layout).bandas)
            for (const LayoutsBoleto::Rotulo &r : b.textos) {
                const QString nome = QString::fromUtf8(r.nome);
                if (!impressos.contains(nome)) continue;
                ++conferidos;
                EXPECT_EQ(impressos.value(nome).first(), QString::fromUtf8(r.texto)) << r.nome;
            }
        EXPECT_GT(conferidos, 0);
    }
}

// A payer without postal code, district or city prints no "CEP: , ," (in the detailed invoice it
// stood over "Beneficiário Final:"); one with them prints them all.
TEST(BarrasBoleto, AddressLinesLeaveOutWhatThePayerLacks)
{
    CenarioImpressao c(kBancoBrasil);
    c.motor.LayOut = lFaturaDetal;
    RIDOzTitulo &sem = c.titulo(QStringLiteral("11"), "150.75");
    sem.Sacado().CEP.clear();
    sem.Sacado().Bairro.clear();
    sem.Sacado().Cidade.clear();
    sem.Sacado().UF.clear();
    const report::Documento d = c.motor.Preparar();
    for (const report::PaginaModelo &pg : d.paginas)
        for (const report::Primitiva &p : pg.itens)
            if (p.tipo == report::TipoPrimitiva::Texto) EXPECT_FALSE(p.texto.contains(QStringLiteral("CEP: ,"))) << p.item.toStdString();
    CenarioImpressao com(kBancoBrasil);
    com.motor.LayOut = lFaturaDetal;
    com.titulo(QStringLiteral("12"), "99.90");
    const QString texto = TextoPdf(com.pdf());
    EXPECT_TRUE(texto.contains(QStringLiteral("CEP: 80420000, Batel, Curitiba PR"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CEP: 80420000, Batel, Curitiba - PR"))) << texto.toStdString();
}
