// Throughput of the fiscal XML writer (TGerador) and reader (TLeitor) on a generated NF-e-like
// document of 50 items (or the item count given as the first argument; the second is the number of
// rounds). Prints documents per second and MB/s of each side, and the time per item so that a
// quadratic path would show as the item count grows.
#include "fiscal/framework/gerador.h"
#include "fiscal/framework/leitor.h"
#include "platform/currency.h"
#include "platform/datetime.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Writes the whole document through one TGerador. A group is opened by its name and closed by the
// same name after a slash, so the calls must nest as the XML does. alertas receives the number of
// alerts the writer collected.
QString gerar(int itens, int &alertas)
{
    TGerador g;
    g.SetIgnorarTagNivel(QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|"));
    g.wTexto(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    g.wGrupo(QStringLiteral("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\""));
    g.wGrupo(QStringLiteral("infNFe versao=\"4.00\" Id=\"NFe35180112345678000195550010000012341876543218\""));
    g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    g.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, 35);
    g.wCampo(tcStr, QStringLiteral("B04"), QStringLiteral("natOp"), 1, 60, 1, QStringLiteral("VENDA DE MERCADORIA"));
    g.wCampo(tcInt, QStringLiteral("B07"), QStringLiteral("serie"), 1, 3, 1, 1);
    g.wCampo(tcInt, QStringLiteral("B08"), QStringLiteral("nNF"), 1, 9, 1, 1234);
    g.wCampo(tcStr, QStringLiteral("B09"), QStringLiteral("dhEmi"), 25, 25, 1, QStringLiteral("2018-01-10T14:05:09-02:00"));
    g.wGrupo(QStringLiteral("/ide"));
    g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QStringLiteral("12345678000195"));
    // The accent and the ampersand are deliberate load for the text path: XML needs the ampersand
    // escaped, and the accented letter takes two bytes in UTF-8.
    g.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 2, 60, 1, QString::fromUtf8("Loja de Conveniência & Cia Ltda"));
    g.wGrupo(QStringLiteral("/emit"));
    Currency total;
    // Counts from 1 because i becomes nItem, and ler looks the items up by consecutive numbers
    // starting at 1.
    for (int i = 1; i <= itens; ++i) {
        // Quantities cycle from 1.5 to 7.5 and prices from 3.99 to 52.99, so values differ between
        // items yet repeat from run to run. Item 1 has 2.5 at 4.99, which is 12.475 before
        // rounding.
        const Currency qtd = Currency::fromString(QStringLiteral("%1.5").arg(i % 7 + 1));
        const Currency preco = Currency::fromString(QStringLiteral("%1.99").arg(i % 50 + 3));
        // Rounded before it is added, so the total equals the sum of the vProd values as written,
        // the same sum ler builds.
        const Currency valor = (qtd * preco).roundTo(2);
        total += valor;
        g.wGrupo(QStringLiteral("det nItem=\"%1\"").arg(i), QStringLiteral("H01"));
        g.wGrupo(QStringLiteral("prod"), QStringLiteral("I01"));
        g.wCampo(tcStr, QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, QStringLiteral("PROD%1").arg(i, 6, 10, QLatin1Char('0')));
        g.wCampo(tcStr, QStringLiteral("I03"), QStringLiteral("cEAN"), 0, 14, 1, QStringLiteral("7891000315507"));
        g.wCampo(tcStr, QStringLiteral("I04"), QStringLiteral("xProd"), 1, 120, 1, QString::fromUtf8("Produto número %1 — descrição").arg(i));
        g.wCampo(tcStr, QStringLiteral("I05"), QStringLiteral("NCM"), 2, 8, 1, QStringLiteral("21069090"));
        g.wCampo(tcInt, QStringLiteral("I08"), QStringLiteral("CFOP"), 4, 4, 1, 5102);
        g.wCampo(tcStr, QStringLiteral("I09"), QStringLiteral("uCom"), 1, 6, 1, QStringLiteral("UN"));
        g.wCampo(tcDe4, QStringLiteral("I10"), QStringLiteral("qCom"), 1, 15, 1, qtd);
        g.wCampo(tcDe10, QStringLiteral("I10a"), QStringLiteral("vUnCom"), 1, 21, 1, preco);
        g.wCampo(tcDe2, QStringLiteral("I11"), QStringLiteral("vProd"), 1, 15, 1, valor);
        g.wGrupo(QStringLiteral("/prod"));
        g.wGrupo(QStringLiteral("imposto"), QStringLiteral("M01"));
        g.wGrupo(QStringLiteral("ICMS"), QStringLiteral("N01"));
        g.wGrupo(QStringLiteral("ICMS00"), QStringLiteral("N02"));
        g.wCampo(tcInt, QStringLiteral("N11"), QStringLiteral("orig"), 1, 1, 1, 0);
        g.wCampo(tcStr, QStringLiteral("N12"), QStringLiteral("CST"), 2, 2, 1, QStringLiteral("00"));
        g.wCampo(tcDe2, QStringLiteral("N15"), QStringLiteral("vBC"), 1, 15, 1, valor);
        g.wCampo(tcDe4, QStringLiteral("N16"), QStringLiteral("pICMS"), 1, 7, 1, 18.0);
        // The factor 0.18 repeats the 18.0 written as pICMS above; change both together. A value
        // of 10.00 gives 1.80.
        g.wCampo(tcDe2, QStringLiteral("N17"), QStringLiteral("vICMS"), 1, 15, 1, (valor * Currency::fromString(u"0.18")).roundTo(2));
        g.wGrupo(QStringLiteral("/ICMS00"));
        g.wGrupo(QStringLiteral("/ICMS"));
        g.wGrupo(QStringLiteral("/imposto"));
        g.wGrupo(QStringLiteral("/det"));
    }
    g.wGrupo(QStringLiteral("total"), QStringLiteral("W01"));
    g.wGrupo(QStringLiteral("ICMSTot"), QStringLiteral("W02"));
    // The total can only be written here, once the loop has added up the items.
    g.wCampo(tcDe2, QStringLiteral("W07"), QStringLiteral("vProd"), 1, 15, 1, total);
    g.wGrupo(QStringLiteral("/ICMSTot"));
    g.wGrupo(QStringLiteral("/total"));
    g.wGrupo(QStringLiteral("/infNFe"));
    g.wGrupo(QStringLiteral("/NFe"));
    alertas = static_cast<int>(g.ListaDeAlertas().size());
    return g.ArquivoFormatoXML();
}

// Reads every field written above; returns the item count and the sum of vProd as a check.
int ler(const QString &xml, Currency &soma)
{
    // A new reader for each call, so each timed round includes loading the text.
    TLeitor l;
    l.SetArquivo(xml);
    // The first argument is the nesting level: infNFe is 1, ide, emit and det are 2, prod and
    // imposto 3, ICMS00 4. The field reads name no group, so each extraction has to come before
    // the reads that belong to it.
    l.rExtrai(1, QStringLiteral("infNFe"));
    const QString id = l.rAtributo(QStringLiteral("Id"));
    l.rExtrai(2, QStringLiteral("ide"));
    (void)l.rCampo(tcInt, QStringLiteral("cUF"));
    (void)l.rCampo(tcStr, QStringLiteral("natOp"));
    (void)l.rCampo(tcInt, QStringLiteral("nNF"));
    (void)l.rCampo(tcDatHor, QStringLiteral("dhEmi"));
    l.rExtrai(2, QStringLiteral("emit"));
    (void)l.rCampoCNPJCPF();
    (void)l.rCampo(tcStr, QStringLiteral("xNome"));
    int n = 0;
    // The caller passes the same variable in each round; without this reset the sum would grow
    // with the rounds.
    soma = Currency();
    // Asks for the next number until nothing comes back: with 50 items the request for nItem 51 is
    // empty and n stays 50. A gap in the numbering would end the count early.
    while (!l.rExtrai(2, QStringLiteral("det nItem=\"%1\"").arg(n + 1), QStringLiteral("det"), n + 1).isEmpty()) {
        ++n;
        l.rExtrai(3, QStringLiteral("prod"));
        (void)l.rCampo(tcStr, QStringLiteral("cProd"));
        (void)l.rCampo(tcStr, QStringLiteral("cEAN"));
        (void)l.rCampo(tcStr, QStringLiteral("xProd"));
        (void)l.rCampo(tcStr, QStringLiteral("NCM"));
        (void)l.rCampo(tcInt, QStringLiteral("CFOP"));
        (void)l.rCampo(tcStr, QStringLiteral("uCom"));
        (void)l.rCampoCurrency(tcDe4, QStringLiteral("qCom"));
        (void)l.rCampo(tcDe10, QStringLiteral("vUnCom"));
        // Read while prod is the extracted group, since ICMSTot has a vProd too. The other fields
        // are read only for the work they cost.
        soma += l.rCampoCurrency(tcDe2, QStringLiteral("vProd"));
        l.rExtrai(3, QStringLiteral("imposto"));
        l.rExtrai(4, QStringLiteral("ICMS00"));
        (void)l.rCampo(tcInt, QStringLiteral("orig"));
        (void)l.rCampo(tcStr, QStringLiteral("CST"));
        (void)l.rCampoCurrency(tcDe2, QStringLiteral("vBC"));
        (void)l.rCampoCurrency(tcDe4, QStringLiteral("pICMS"));
        (void)l.rCampoCurrency(tcDe2, QStringLiteral("vICMS"));
    }
    // A missing Id gives -1, which no real item count equals, so the check in medir fails.
    return id.isEmpty() ? -1 : n;
}

// Times all the writing rounds, then all the reading rounds over the last document written. Both
// arguments must be at least 1, as the rates divide by them.
void medir(int itens, int rodadas)
{
    int alertas = 0;
    QString xml;
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < rodadas; ++r)
        xml = gerar(itens, alertas);
    const double sw = t.nsecsElapsed() / 1e9;

    Currency soma;
    int n = 0;
    t.restart();
    for (int r = 0; r < rodadas; ++r)
        n = ler(xml, soma);
    const double sr = t.nsecsElapsed() / 1e9;

    // Size in UTF-8 bytes, not QString length, which counts UTF-16 units. The divisor makes these
    // decimal megabytes.
    const double mb = xml.toUtf8().size() / 1e6;
    std::printf("items=%d bytes=%lld rounds=%d alerts=%d items_read=%d vProd_sum=%s\n", itens,
                static_cast<long long>(xml.toUtf8().size()), rodadas, alertas, n, qPrintable(soma.toString(2)));
    // For example, 200 rounds of 50 items in 0.5 s print 400 docs/s and 50 us/item.
    std::printf("  writer: %9.1f docs/s  %7.2f MB/s  %7.2f us/item\n", rodadas / sw, rodadas * mb / sw,
                sw * 1e6 / rodadas / itens);
    std::printf("  reader: %9.1f docs/s  %7.2f MB/s  %7.2f us/item\n", rodadas / sr, rodadas * mb / sr,
                sr * 1e6 / rodadas / itens);
    // Checked after the figures are printed, so they remain visible. The exit ends the program, so
    // a failure at the first size skips the second.
    if (n != itens) {
        std::fprintf(stderr, "reader found %d items, expected %d\n", n, itens);
        std::exit(1);
    }
}

} // namespace

// With no arguments it measures 50 items over 200 rounds, then 500 items over 20, which is 10,000
// items each time.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int itens = argc > 1 ? std::atoi(argv[1]) : 50;
    const int rodadas = argc > 2 ? std::atoi(argv[2]) : 200;
    medir(itens, rodadas);
    // the same work per item at ten times the items: a linear path keeps us/item flat
    medir(itens * 10, std::max(1, rodadas / 10));
    return 0;
}
