// TLeitor: groups, items, fields of every format, both decimal separators, attributes
// with either quote, CDATA, comments and processing instructions; writer-to-reader round trips.
#include "fiscal/framework/gerador.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/exception.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Builds the expected values; without a time it gives midnight, which is what the date-only
// formats are compared with.
TDateTime dtLeitor(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return TDateTime::encodeDateTime(y, m, d, h, n, s);
}
// rCampo hands back a variant, and this unpacks the date from it. A conversion error raised by
// rCampo passes through to the caller.
TDateTime lerDataLeitor(TLeitor &l, TpcnTipoCampo t, const QString &tag)
{
    return l.rCampo(t, tag).value<TDateTime>();
}
} // namespace

TEST(TLeitor, GroupsAndItems)
{
    TLeitor l;
    l.SetArquivo(QStringLiteral("<NFe><infNFe versao=\"4.00\" Id=\"NFe35\"><ide><cUF>35</cUF></ide>"
                                "<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>"
                                "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det></infNFe></NFe>"));
    // The extracted text includes the opening tag with its attributes, which is why rAtributo can
    // read them from the current group right afterwards.
    EXPECT_EQ(l.rExtrai(1, QStringLiteral("infNFe")).left(40), QStringLiteral("<infNFe versao=\"4.00\" Id=\"NFe35\"><ide><c"));
    EXPECT_EQ(l.rAtributo(QStringLiteral("Id")), QStringLiteral("NFe35"));
    // The name may be given with or without its equals sign.
    EXPECT_EQ(l.rAtributo(QStringLiteral("versao=")), QStringLiteral("4.00"));
    EXPECT_EQ(l.rAtributo(QStringLiteral("versao")), QStringLiteral("4.00"));
    // Level 2 searches the text that level 1 extracted, so a parent level has to be extracted
    // before its children.
    EXPECT_EQ(l.rExtrai(2, QStringLiteral("ide")), QStringLiteral("<ide><cUF>35</cUF></ide>"));
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("cUF")).toInt(), 35);
    QStringList produtos;
    for (int i = 1;; ++i) {
        // The opening text carries an attribute, so the name for the closing tag is passed
        // separately. The third round finds no item, gets an empty text and ends the loop.
        if (l.rExtrai(2, QStringLiteral("det nItem=\"%1\"").arg(i), QStringLiteral("det"), i).isEmpty())
            break;
        // Searches inside the det just extracted at level 2, so each round reads its own product.
        l.rExtrai(3, QStringLiteral("prod"));
        produtos << l.rCampo(tcStr, QStringLiteral("cProd")).toString();
    }
    EXPECT_EQ(produtos, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // items by number, in and out of order, and past the end
    EXPECT_TRUE(l.rExtrai(2, QStringLiteral("det"), QString(), 2).contains(QLatin1String("<cProd>B")));
    EXPECT_TRUE(l.rExtrai(2, QStringLiteral("det"), QString(), 1).contains(QLatin1String("<cProd>A")));
    // Asking past the last item gives an empty text, and the next line shows that a later call for
    // an existing item still works.
    EXPECT_TRUE(l.rExtrai(2, QStringLiteral("det"), QString(), 3).isEmpty());
    EXPECT_TRUE(l.rExtrai(2, QStringLiteral("det"), QString(), 2).contains(QLatin1String("<cProd>B")));
    // Grupo is the text of the latest extraction, whatever its level.
    EXPECT_TRUE(l.Grupo().startsWith(QLatin1String("<det nItem=\"2\"")));
    // a failed extraction leaves the level's earlier text: level 3 still searches the old level 2
    EXPECT_TRUE(l.rExtrai(1, QStringLiteral("nada")).isEmpty());
    EXPECT_TRUE(l.Grupo().isEmpty());
    // Level 2 last succeeded with item 2, so level 3 finds product B although the current group is
    // empty.
    EXPECT_EQ(l.rExtrai(3, QStringLiteral("prod")), QStringLiteral("<prod><cProd>B</cProd></prod>"));
}

TEST(TLeitor, FieldsAndStopTag)
{
    TLeitor l;
    // One xNome is nested and another stands directly under emit, so the checks show which one a
    // plain search by name takes.
    l.SetGrupo(QStringLiteral("<emit><enderEmit><xNome>Rua</xNome></enderEmit><xNome> Loja &amp; Cia </xNome>"
                              "<vazio/><attr a='1'>x</attr><fim/></emit>"));
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("xNome")).toString(), QStringLiteral("Rua")); // first occurrence
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("XNOME")).toString(), QStringLiteral("Rua")); // case-insensitive
    // The third argument is a stop tag: the first xNome comes after enderEmit opens, so nothing is
    // read, not even the later xNome outside it.
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("xNome"), QStringLiteral("enderEmit")).toString(), QString());
    // An empty element and an absent one both read as an empty text here; rCampo does not tell
    // them apart.
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("vazio")).toString(), QString());
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("ausente")).toString(), QString());
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("attr")).toString(), QStringLiteral("x"));
    // An absent number reads as 0 and an absent date as the default TDateTime, with no exception.
    // A caller for whom absence matters cannot see it from these values.
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("ausente")).toInt(), 0);
    EXPECT_EQ(lerDataLeitor(l, tcDat, QStringLiteral("ausente")), TDateTime());

    // A second reader is used because the nested xNome of the first text would hide the one with
    // blanks and an entity.
    TLeitor m;
    m.SetGrupo(QStringLiteral("<g><xNome> Loja &amp; Cia </xNome><e>&#x41;&#66;C</e></g>"));
    EXPECT_EQ(m.rCampo(tcStr, QStringLiteral("xNome")).toString(), QStringLiteral("Loja & Cia"));
    // tcEsp trims the blanks as tcStr does but leaves the entity undecoded.
    EXPECT_EQ(m.rCampo(tcEsp, QStringLiteral("xNome")).toString(), QStringLiteral("Loja &amp; Cia"));
    // Covers a hexadecimal and a decimal character reference next to a plain letter: x41 is A and
    // 66 is B.
    EXPECT_EQ(m.rCampo(tcStr, QStringLiteral("e")).toString(), QStringLiteral("ABC"));
}

TEST(TLeitor, NumbersTable)
{
    // When both separators occur, the later one marks the decimals: 1.234,56 and 1,234.56 give the
    // same value. A single separator, comma or dot, marks decimals too. Text that is no finite
    // number, such as abc, inf or nan, reads as 0 without an exception, unlike the integer
    // formats.
    struct C { TpcnTipoCampo t; const char *conteudo; double esperado; };
    const C casos[] = {
        {tcDe2, "1.234,56", 1234.56}, {tcDe2, "10,5", 10.5}, {tcDe2, "10.5", 10.5}, {tcDe2, "1,234.56", 1234.56},
        {tcDe4, "-0,0001", -0.0001}, {tcDe2, "", 0}, {tcDe2, "abc", 0}, {tcDe10, "1.2345678901", 1.2345678901},
        {tcDe3, "7", 7}, {tcDe2, "inf", 0}, {tcDe2, "-inf", 0}, {tcDe2, "nan", 0}, {tcDe2, "Infinity", 0},
        {tcDe2, "e", 0}, {tcDe2, "1e2", 100},
    };
    for (const C &c : casos) {
        TLeitor l;
        l.SetGrupo(QStringLiteral("<g><v>%1</v></g>").arg(QLatin1String(c.conteudo)));
        // The source text is added to the failure message, as the loop would otherwise not show
        // which row failed.
        EXPECT_DOUBLE_EQ(l.rCampo(c.t, QStringLiteral("v")).toDouble(), c.esperado) << c.conteudo;
    }
    TLeitor l;
    l.SetGrupo(QStringLiteral("<g><v>1.234,5678</v><w>12345</w></g>"));
    EXPECT_EQ(l.rCampoCurrency(tcDe4, QStringLiteral("v")), Currency::fromString(u"1234.5678"));
    // The text reading also brings the number to one form, without thousands separators and with a
    // dot for the decimals: 1.234,5678 becomes 1234.5678.
    EXPECT_EQ(l.rCampoDecimalTexto(QStringLiteral("v")), QStringLiteral("1234.5678"));
    TLeitor inf;
    inf.SetGrupo(QStringLiteral("<g><v>inf</v></g>"));
    // Infinity must not reach the currency type or the decimal text; both fall back to zero, as
    // the double reading does.
    EXPECT_EQ(inf.rCampoCurrency(tcDe2, QStringLiteral("v")), Currency());
    EXPECT_EQ(inf.rCampoDecimalTexto(QStringLiteral("v")), QStringLiteral("0"));
    // With this set, digits without a separator are taken as having their decimals at the end, as
    // many as the format has: 12345 read as tcDe2 is 123.45. It is set after the checks on v, so
    // those run under the default.
    l.FloatIsIntString = true;
    EXPECT_DOUBLE_EQ(l.rCampo(tcDe2, QStringLiteral("w")).toDouble(), 123.45);
    EXPECT_EQ(l.rCampoCurrency(tcDe2, QStringLiteral("w")), Currency::fromString(u"123.45"));
}

TEST(TLeitor, IntegersReadSignsOrFail)
{
    struct C { const char *conteudo; bool ok; qint64 valor; };
    // Signs, outer blanks and an empty field are accepted, the last as 0. A decimal part, a
    // thousands dot, trailing letters, a lone sign and a value beyond 32 bits raise an error, so a
    // wrong quantity is not read silently as something else.
    const C casos[] = {
        {"12", true, 12}, {"-12", true, -12}, {"+12", true, 12}, {" 7 ", true, 7}, {"", true, 0},
        {"12.50", false, 0}, {"1.250", false, 0}, {"12a", false, 0}, {"-", false, 0}, {"99999999999", false, 0},
    };
    for (const C &c : casos) {
        TLeitor l;
        l.SetGrupo(QStringLiteral("<g><n>%1</n></g>").arg(QLatin1String(c.conteudo)));
        if (c.ok) {
            EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("n")).toInt(), c.valor) << c.conteudo;
        } else {
            EXPECT_THROW(l.rCampo(tcInt, QStringLiteral("n")), EConvertError) << c.conteudo;
        }
    }
    TLeitor l;
    l.SetGrupo(QStringLiteral("<g><n>99999999999</n></g>"));
    // The value refused as tcInt fits in 64 bits, so the choice of format decides between a number
    // and an exception.
    EXPECT_EQ(l.rCampo(tcInt64, QStringLiteral("n")).toLongLong(), 99999999999LL);
}

// A date-time keeps the offset it was written with: the same moment is written back, whatever the
// machine's zone or the writer's setting; one without an offset takes the writer's.
TEST(TLeitor, DataHoraGuardaOFusoEVoltaIgual)
{
    // This writer setting has an offset that none of the inputs carries, so -05:00 in the output
    // can come just from the setting.
    TTimeZoneConf conf;
    conf.SetModoDeteccao(tzManual);
    conf.SetTimeZoneStr(QStringLiteral("-05:00"));
    // In this mode the offset comes from the state passed to the writer; the checks below use AM,
    // for which -04:00 is expected.
    TTimeZoneConf pcn;
    pcn.SetModoDeteccao(tzPCN);
    // fuso is the suffix as read, tem tells whether an offset must be recognised, segundos is its
    // value in seconds and escrito the suffix expected on writing. Z and +00:00 both come back as
    // +00:00.
    struct C { const char *fuso; bool tem; int segundos; const char *escrito; };
    const C casos[] = {
        {"-03:00", true, -3 * 3600, "-03:00"},
        {"-02:00", true, -2 * 3600, "-02:00"},
        {"+00:00", true, 0, "+00:00"},
        {"Z", true, 0, "+00:00"},
        {"", false, 0, "-05:00"},
    };
    for (const C &c : casos) {
        SCOPED_TRACE(c.fuso);
        const QString texto = QStringLiteral("2026-12-16T23:33:00") + QLatin1String(c.fuso);
        TLeitor l;
        l.SetGrupo(QStringLiteral("<g><dh>%1</dh></g>").arg(texto));
        const TDateTime v = lerDataLeitor(l, tcDatHor, QStringLiteral("dh"));
        // The same expected value serves for every suffix, so this equality looks at the wall
        // clock and not at the offset; the next two checks cover the offset.
        EXPECT_EQ(v, dtLeitor(2026, 12, 16, 23, 33, 0));
        // Zero seconds alone would be ambiguous: a Z gives offset 0 with hasOffset true, a missing
        // suffix gives 0 with hasOffset false.
        EXPECT_EQ(v.hasOffset(), c.tem);
        EXPECT_EQ(v.offsetSecs(), c.segundos);
        const QString volta = QStringLiteral("2026-12-16T23:33:00") + QLatin1String(c.escrito);
        // An offset that was read wins over the setting, so with -03:00 the text comes back
        // unchanged; without one, the writer adds -05:00.
        EXPECT_EQ(DateTimeWithTimeZone(v, QStringLiteral("SP"), conf), volta);
        EXPECT_EQ(DateTimeWithTimeZone(v, QStringLiteral("AM"), pcn),
                  c.tem ? volta : QStringLiteral("2026-12-16T23:33:00-04:00"));
        // the stated moment, and the same moment on another wall clock
        const QDateTime momento = QDateTime::fromString(volta, Qt::ISODate);
        // Without an offset the moment depends on the machine's local zone, so the expected value
        // is built from a local QDateTime instead of from the written text.
        EXPECT_EQ(v.toMoment().toMSecsSinceEpoch(), c.tem ? momento.toMSecsSinceEpoch()
                                                          : QDateTime(v.toQDate(), v.toQTime()).toMSecsSinceEpoch());
        if (c.tem) {
            // Moves the wall clock and keeps the moment: 23:33 at -03:00 becomes 02:33 on the
            // following day, 17 December. sameMoment must therefore hold although the clock fields
            // differ.
            const TDateTime utc = v.atOffset(0);
            EXPECT_EQ(utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                      momento.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            EXPECT_TRUE(utc.sameMoment(v));
            // Arithmetic must keep the offset, or a later write would silently take the writer's.
            EXPECT_EQ(v.addSecs(5).offsetSecs(), c.segundos);
        }
    }
    // a fraction of a second before the offset; a malformed offset is no offset
    for (const char *t : {"2026-12-16T23:33:00.250-02:00"}) {
        int s = 0;
        EXPECT_TRUE(LerFusoDataHora(QString::fromLatin1(t), s));
        // The offset comes back in signed seconds: two hours behind is -2 * 3600 = -7200.
        EXPECT_EQ(s, -7200);
    }
    // In turn: an hour with one digit, an hour out of range, a blank before the sign, and no
    // offset at all. The last one also shows that the dashes of the date are not taken for a
    // negative offset.
    for (const char *t : {"2026-12-16T23:33:00-3:00", "2026-12-16T23:33:00+15:00", "2026-12-16T23:33:00 -03:00",
                          "2026-12-16T23:33"}) {
        int s = 0;
        EXPECT_FALSE(LerFusoDataHora(QString::fromLatin1(t), s)) << t;
    }
}

TEST(TLeitor, DatesTable)
{
    struct C { TpcnTipoCampo t; const char *conteudo; TDateTime esperado; };
    // Each format fixes its own layout. tcDatHor is the lenient one: it takes the ISO order with
    // or without seconds and offset, and the day-first order with a blank, a T or nothing between
    // date and time. Missing seconds read as 0. 06/05/2019 is 6 May, not 5 June.
    const C casos[] = {
        {tcDat, "2019-05-06", dtLeitor(2019, 5, 6)},
        {tcDatHor, "2019-05-06T10:20:30-03:00", dtLeitor(2019, 5, 6, 10, 20, 30)},
        {tcDatHor, "2019-05-06T10:20:30", dtLeitor(2019, 5, 6, 10, 20, 30)},
        {tcDatHor, "2019-05-06T10:20", dtLeitor(2019, 5, 6, 10, 20, 0)},
        {tcDatHor, "06/05/2019 10:20:30", dtLeitor(2019, 5, 6, 10, 20, 30)},
        {tcDatHor, "06/05/2019T10:20:30", dtLeitor(2019, 5, 6, 10, 20, 30)},
        {tcDatHor, "06/05/201910:20:30", dtLeitor(2019, 5, 6, 10, 20, 30)},
        {tcHor, "10:20:30", TDateTime::encodeTime(10, 20, 30)},
        {tcDatCFe, "20190506", dtLeitor(2019, 5, 6)},
        {tcHorCFe, "102030", TDateTime::encodeTime(10, 20, 30)},
        {tcDatHorCFe, "20190506102030", dtLeitor(2019, 5, 6, 10, 20, 30)},
        {tcDatVcto, "06/05/2019", dtLeitor(2019, 5, 6)},
        {tcDatBol, "06052019", dtLeitor(2019, 5, 6)},
    };
    for (const C &c : casos) {
        TLeitor l;
        l.SetGrupo(QStringLiteral("<g><d>%1</d></g>").arg(QLatin1String(c.conteudo)));
        EXPECT_EQ(lerDataLeitor(l, c.t, QStringLiteral("d")), c.esperado) << c.conteudo;
    }
    struct R { TpcnTipoCampo t; const char *conteudo; };
    // Content that is present but does not fit the format raises an error, whereas an absent field
    // gives the default date. The rows cover impossible dates and hours, missing zero padding, a
    // date without its time and a compact date one digit short.
    const R ruins[] = {{tcDat, "2019-02-30"}, {tcDat, "2019-5-6"}, {tcDatHor, "2019-05-06"}, {tcHor, "25:00:00"},
                       {tcDatCFe, "2019013"}, {tcDatVcto, "32/01/2019"}};
    for (const R &r : ruins) {
        TLeitor l;
        l.SetGrupo(QStringLiteral("<g><d>%1</d></g>").arg(QLatin1String(r.conteudo)));
        EXPECT_THROW(l.rCampo(r.t, QStringLiteral("d")), EConvertError) << r.conteudo;
    }
    TLeitor l;
    l.SetGrupo(QStringLiteral("<g><d>true</d></g>"));
    // rCampo has no reading for these formats and raises instead of handing back raw text, so code
    // that passes one fails at once.
    for (TpcnTipoCampo t : {tcBoolStr, tcStrOrig, tcNumStr, tcDe1})
        EXPECT_THROW(l.rCampo(t, QStringLiteral("d")), Exception);
}

TEST(TLeitor, AttributesEitherQuote)
{
    TLeitor l;
    // xId stands before Id so that a plain search for the name would hit the wrong attribute, and
    // the inner element has blanks around the equals sign.
    l.SetGrupo(QStringLiteral("<a versao='1.00' xId=\"no\" Id=\"ID1\"><b versao=\"2.00\" Id = 'ID2'/></a>"));
    // Without an element name the attribute is read from the group's opening tag; with one, as in
    // the checks for b, it is read from that inner element even when both have an attribute of the
    // same name.
    EXPECT_EQ(l.rAtributo(QStringLiteral("versao")), QStringLiteral("1.00"));
    EXPECT_EQ(l.rAtributo(QStringLiteral("Id")), QStringLiteral("ID1")); // not the end of xId
    EXPECT_EQ(l.rAtributo(QStringLiteral("versao"), QStringLiteral("b")), QStringLiteral("2.00"));
    EXPECT_EQ(l.rAtributo(QStringLiteral("Id"), QStringLiteral("b")), QStringLiteral("ID2"));
    EXPECT_EQ(l.rAtributo(QStringLiteral("nada")), QString());
    // An empty name must give an empty result and not match the first attribute it meets.
    EXPECT_EQ(l.rAtributo(QString()), QString());
}

TEST(TLeitor, CdataCommentsAndPIs)
{
    TLeitor l;
    // The same tag is planted in a comment before the root, in a processing instruction and in a
    // comment inside the group, each with its own number, so a wrong reading shows in the result
    // which of them was taken.
    l.SetArquivo(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                "<!-- <ide><cUF>99</cUF></ide> -->"
                                "<NFe><?proc <cUF>98</cUF>?><ide><!-- <cUF>97</cUF> --><cUF>35</cUF>"
                                "<xObs><![CDATA[<b>x</b> & </xObs>]]></xObs>"
                                "<infAdic><![CDATA[texto]]></infAdic></ide></NFe>"));
    // The first ide in the text lies inside a comment and has to be passed over; the check on how
    // the group starts confirms that the real one was found.
    ASSERT_FALSE(l.rExtrai(1, QStringLiteral("ide")).isEmpty());
    EXPECT_TRUE(l.Grupo().startsWith(QLatin1String("<ide><!--"))); // the text as written
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("cUF")).toInt(), 35);
    // The closing tag inside the CDATA section does not end the field, and its content is returned
    // as it stands, without entity decoding.
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("xObs")).toString(), QStringLiteral("<b>x</b> & </xObs>"));
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("infAdic")).toString(), QStringLiteral("texto"));
    EXPECT_TRUE(l.rExtrai(1, QStringLiteral("b")).isEmpty()); // inside CDATA: not markup
}

TEST(TLeitor, CnpjCpfAndLoad)
{
    TLeitor l;
    l.SetGrupo(QStringLiteral("<dest><CPF>11144477735</CPF></dest>"));
    // One call covers both kinds of document number, giving whichever of the two elements the
    // group contains.
    EXPECT_EQ(l.rCampoCNPJCPF(), QStringLiteral("11144477735"));
    // Setting a new group replaces the old text, so the CPF read before must not show up again.
    l.SetGrupo(QStringLiteral("<dest><CNPJ>12345678000195</CNPJ></dest>"));
    EXPECT_EQ(l.rCampoCNPJCPF(), QStringLiteral("12345678000195"));

    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("a.xml"));
    struct Arq { QByteArray bytes; QString texto; };
    // A declared encoding wins even where the bytes would be valid UTF-8: C3 A3 under windows-1252
    // reads as two characters. A byte-order mark is dropped, and lines come out ended by CR LF,
    // the last one included. One literal is split because the hexadecimal escape would otherwise
    // take in the letters A and D. The UTF-16 sample passes its length, as its zero bytes would
    // cut the string short.
    const Arq arqs[] = {
        // without a byte-order mark: the declared encoding, else UTF-8 when valid, else Windows-1252
        {"<a>Jo\xC3\xA3o</a>\n<b/>", QString::fromUtf8("<a>João</a>\r\n<b/>\r\n")},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Jo\xE3o</a>",
         QString::fromUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>João</a>\r\n")},
        {"<?xml version='1.0' encoding='windows-1252'?><a>\xC3\xA3</a>",
         QString::fromUtf8("<?xml version='1.0' encoding='windows-1252'?><a>Ã£</a>\r\n")},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ESPA\xC3\x87" "ADOR</a>",
         QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ESPAÇADOR</a>\r\n")},
        {"\xEF\xBB\xBF<a>\xC3\xA7</a>", QString::fromUtf8("<a>ç</a>\r\n")},
        {"<a>Jo\xE3o</a>\r\n", QString::fromUtf8("<a>João</a>\r\n")},
        {QByteArray("\xFF\xFE<\0a\0>\0", 8), QStringLiteral("<a>\r\n")},
    };
    for (const Arq &a : arqs) {
        QFile f(p);
        // The same path is reused for each sample, so the file is truncated; otherwise the tail of
        // a longer sample could remain.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(a.bytes);
        // Closing flushes the bytes to disk before the reader opens the file.
        f.close();
        EXPECT_TRUE(l.CarregarArquivo(p));
        EXPECT_EQ(l.Arquivo(), a.texto) << l.Arquivo().toStdString();
    }
    // A missing file is reported by an exception and not by the bool result.
    EXPECT_THROW(l.CarregarArquivo(dir.filePath(QStringLiteral("none.xml"))), Exception);
}

TEST(TLeitor, GroupStack)
{
    TLeitor l;
    l.SetArquivo(QStringLiteral("<a><b>1</b></a>"));
    l.rExtrai(1, QStringLiteral("b"));
    // Saves the current group so that the reader can be pointed at another text and brought back.
    l.GroupStore();
    l.SetGrupo(QStringLiteral("<c>2</c>"));
    l.GroupRestore(true);
    EXPECT_EQ(l.Grupo(), QStringLiteral("<b>1</b>"));
    // After this call the current group is the whole document and no longer the extracted b, in
    // contrast to the restore with true above.
    l.GroupRestore(false);
    EXPECT_EQ(l.Grupo(), QStringLiteral("<a><b>1</b></a>"));
    // Positions count from 1, so the last b of abcb is at 4 and 0 is free to mean not found.
    EXPECT_EQ(TLeitor::PosLast(QStringLiteral("b"), QStringLiteral("abcb")), 4);
    EXPECT_EQ(TLeitor::PosLast(QStringLiteral("x"), QStringLiteral("abcb")), 0);
}

// ---------------------------------------------------------------------------------------------
// Round trips: what the writer writes, the reader reads back.

TEST(RoundTrip, PerFormat)
{
    // Every part has a distinct value and the month, day, minute and second need zero padding or
    // ordering, so swapped or unpadded fields would show.
    const TDateTime quando = dtLeitor(2018, 1, 10, 14, 5, 9);
    TGerador g;
    // The text field below contains an accented letter and has to come back exactly as it was
    // given.
    g.Opcoes().RetirarAcentos = false;
    g.wGrupo(QStringLiteral("r"));
    // Holds the characters that have a meaning in XML, both kinds of quote included, so the
    // writer's escaping and the reader's decoding must mirror each other.
    g.wCampo(tcStr, QStringLiteral("1"), QStringLiteral("s"), 0, 99, 1, QString::fromUtf8("Pão & \"Cia\" <Ltda> 'x'"));
    g.wCampo(tcInt, QStringLiteral("2"), QStringLiteral("i"), 0, 9, 1, -42);
    // 3000000000 does not fit in a signed 32-bit integer, so this row covers the 64-bit path.
    g.wCampo(tcInt64, QStringLiteral("3"), QStringLiteral("l"), 0, 12, 1, QStringLiteral("3000000000"));
    g.wCampo(tcDe2, QStringLiteral("4"), QStringLiteral("d2"), 0, 15, 1, Currency::fromString(u"1234.56"));
    g.wCampo(tcDe4, QStringLiteral("5"), QStringLiteral("d4"), 0, 15, 1, Currency::fromString(u"-0.1234"));
    // Given and read back as text, so the tenth decimal is compared exactly, without passing
    // through a double.
    g.wCampo(tcDe10, QStringLiteral("6"), QStringLiteral("d10"), 0, 21, 1, QStringLiteral("1.0000000001"));
    g.wCampo(tcDat, QStringLiteral("7"), QStringLiteral("dat"), 0, 10, 1, quando);
    g.wCampo(tcDatHor, QStringLiteral("8"), QStringLiteral("dh"), 0, 19, 1, quando);
    g.wCampo(tcHor, QStringLiteral("9"), QStringLiteral("h"), 0, 8, 1, quando);
    g.wCampo(tcDatCFe, QStringLiteral("10"), QStringLiteral("dc"), 0, 8, 1, quando);
    g.wCampo(tcHorCFe, QStringLiteral("11"), QStringLiteral("hc"), 0, 6, 1, quando);
    g.wCampo(tcDatHorCFe, QStringLiteral("12"), QStringLiteral("dhc"), 0, 14, 1, quando);
    g.wCampo(tcDatVcto, QStringLiteral("13"), QStringLiteral("dv"), 0, 10, 1, quando);
    g.wCampo(tcDatBol, QStringLiteral("14"), QStringLiteral("db"), 0, 8, 1, quando);
    // The leading zeros must survive, which a numeric reading would lose.
    g.wCampo(tcEsp, QStringLiteral("15"), QStringLiteral("e"), 0, 8, 1, QStringLiteral("0012"));
    g.wGrupo(QStringLiteral("/r"));
    // An alert would mean that the writer objected to a value, and the readings below would then
    // not be a fair comparison. Its texts are shown on failure.
    ASSERT_TRUE(g.ListaDeAlertas().isEmpty()) << g.ListaDeAlertas().join(QLatin1Char('\n')).toStdString();

    TLeitor l;
    l.SetArquivo(g.ArquivoFormatoXML());
    ASSERT_FALSE(l.rExtrai(1, QStringLiteral("r")).isEmpty());
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("s")).toString(), QString::fromUtf8("Pão & \"Cia\" <Ltda> 'x'"));
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("i")).toInt(), -42);
    EXPECT_EQ(l.rCampo(tcInt64, QStringLiteral("l")).toLongLong(), 3000000000LL);
    EXPECT_EQ(l.rCampoCurrency(tcDe2, QStringLiteral("d2")), Currency::fromString(u"1234.56"));
    EXPECT_EQ(l.rCampoCurrency(tcDe4, QStringLiteral("d4")), Currency::fromString(u"-0.1234"));
    EXPECT_EQ(l.rCampoDecimalTexto(QStringLiteral("d10")), QStringLiteral("1.0000000001"));
    // Formats that hold just a date or just a time cannot return the whole value, so they are
    // compared with the matching part; the combined formats must return all of it.
    EXPECT_EQ(lerDataLeitor(l, tcDat, QStringLiteral("dat")), quando.datePart());
    EXPECT_EQ(lerDataLeitor(l, tcDatHor, QStringLiteral("dh")), quando);
    EXPECT_EQ(lerDataLeitor(l, tcHor, QStringLiteral("h")), quando.timePart());
    EXPECT_EQ(lerDataLeitor(l, tcDatCFe, QStringLiteral("dc")), quando.datePart());
    EXPECT_EQ(lerDataLeitor(l, tcHorCFe, QStringLiteral("hc")), quando.timePart());
    EXPECT_EQ(lerDataLeitor(l, tcDatHorCFe, QStringLiteral("dhc")), quando);
    EXPECT_EQ(lerDataLeitor(l, tcDatVcto, QStringLiteral("dv")), quando.datePart());
    EXPECT_EQ(lerDataLeitor(l, tcDatBol, QStringLiteral("db")), quando.datePart());
    EXPECT_EQ(l.rCampo(tcEsp, QStringLiteral("e")).toString(), QStringLiteral("0012"));

    // decimal comma written, read back
    TGerador c;
    c.Opcoes().DecimalChar = QLatin1Char(',');
    // The format sets three decimals, so 1234.5 is written as 1234,500.
    c.wCampo(tcDe3, QStringLiteral("1"), QStringLiteral("q"), 0, 15, 1, 1234.5);
    TLeitor lc;
    lc.SetGrupo(c.ArquivoFormatoXML());
    EXPECT_EQ(c.ArquivoFormatoXML(), QStringLiteral("<q>1234,500</q>"));
    // Three digits after a lone comma must be read as decimals and not as a thousands group, which
    // would give 1234500.
    EXPECT_DOUBLE_EQ(lc.rCampo(tcDe3, QStringLiteral("q")).toDouble(), 1234.5);
}

// Readings by a fixed tag give what the readings by the same text give: in each item of one document
// read over its index, back to an earlier group, without regard to case, for an absent or empty field,
// a field that needs decoding, and after the reader is given another document.
TEST(TLeitor, FixedTagsReadAsTheirText)
{
    // The items differ on purpose. The first has vProd in two groups, references to decode, blanks
    // and a decimal comma; the second has its code tag in capitals, an empty vProd and a quantity
    // that is no number; the third lacks nearly everything.
    const QString doc = QStringLiteral(
        "<NFe><infNFe><det nItem=\"1\"><prod><cProd>A1</cProd><vProd>10.50</vProd><qCom>2</qCom>"
        "<xProd>caf&#233; &amp; p\u00E3o</xProd><vUnCom>1,25</vUnCom><CFOP> 5102 </CFOP></prod>"
        "<imposto><vProd>1.00</vProd></imposto></det>"
        "<det nItem=\"2\"><prod><CPROD>B2</CPROD><vProd></vProd><qCom>x</qCom><vUnCom>3.5</vUnCom></prod></det>"
        "<det nItem=\"3\"><prod><cProd>C3</cProd></prod></det></infNFe></NFe>");
    // Holds the whole document from which the two readers below take one element at a time, so it
    // has to outlive the loop.
    TLeitor todo;
    todo.SetArquivo(doc);
    TLeitor porTexto, porFixa;
    // Runs the same readings through both ways of naming a tag on whatever group is current. The
    // two readers must be moved in step before each call, or the comparison means nothing.
    auto igual = [&](const char *onde) {
        SCOPED_TRACE(onde);
        EXPECT_EQ(porFixa.rCampoTexto(TLeitor::TagFixa{u"cProd"}), porTexto.rCampoTexto(QStringView(u"cProd")));
        EXPECT_EQ(porFixa.rCampoTexto(TLeitor::TagFixa{u"xProd"}), porTexto.rCampoTexto(QStringView(u"xProd")));
        // Compares isNull and not the text, since a null and an empty QString are equal under ==.
        EXPECT_EQ(porFixa.rCampoTexto(TLeitor::TagFixa{u"nada"}).isNull(), porTexto.rCampoTexto(QStringView(u"nada")).isNull());
        EXPECT_EQ(porFixa.rCampoCurrency(tcDe2, TLeitor::TagFixa{u"vProd"}), porTexto.rCampoCurrency(tcDe2, QStringView(u"vProd")));
        EXPECT_EQ(porFixa.rCampoBruto(TLeitor::TagFixa{u"CFOP"}), porTexto.rCampoBruto(QStringView(u"CFOP")));
        QStringView a, b;
        // The returned flag and the view are both compared, so finding a field and its content
        // have to agree. The views a and b are used again for the decimal reading.
        const bool fa = porFixa.rCampoTextoVista(TLeitor::TagFixa{u"xProd"}, a), fb = porTexto.rCampoTextoVista(QStringView(u"xProd"), b);
        EXPECT_EQ(fa, fb);
        EXPECT_EQ(a, b);
        const bool da = porFixa.rCampoDecimalVista(TLeitor::TagFixa{u"vUnCom"}, a), db = porTexto.rCampoDecimalVista(QStringView(u"vUnCom"), b);
        EXPECT_EQ(da, db);
        EXPECT_EQ(a, b);
        // The starting values differ so that a reading that never happened cannot pass as equal. A
        // conversion error becomes -9 on both sides, so for the quantity x in the second item both
        // ways must fail alike.
        int ia = -1, ib = -2;
        try { ia = porFixa.rCampoInteiro(TLeitor::TagFixa{u"qCom"}); } catch (const EConvertError &) { ia = -9; }
        try { ib = porTexto.rCampoInteiro(QStringView(u"qCom")); } catch (const EConvertError &) { ib = -9; }
        EXPECT_EQ(ia, ib);
    };
    QStringList itens;
    for (qsizetype p = doc.indexOf(QLatin1String("<det")); p >= 0; p = doc.indexOf(QLatin1String("<det"), p + 1)) {
        ASSERT_TRUE(porTexto.SetArquivoElemento(todo, p));
        ASSERT_TRUE(porFixa.SetArquivoElemento(todo, p));
        // Makes the element just set the current group; it is called after each change of document
        // and before any field is read.
        porTexto.SetGrupoDocumento();
        porFixa.SetGrupoDocumento();
        igual("item");
        // Read at item level, before prod is extracted; for the second item the tag cProd finds
        // CPROD, hence B2 in the list.
        itens << porFixa.rCampoTexto(TLeitor::TagFixa{u"cProd"});
        ASSERT_TRUE(porTexto.rGrupo(1, QStringView(u"prod")));
        ASSERT_TRUE(porFixa.rGrupo(1, QStringView(u"prod")));
        igual("prod");
        // Just the first item has this group. For the others the branch is skipped, and porTexto
        // is not asked for it.
        if (porFixa.rGrupo(1, QStringView(u"imposto"))) {
            ASSERT_TRUE(porTexto.rGrupo(1, QStringView(u"imposto")));
            igual("imposto");
            // vProd is 1.00 here and 10.50 in prod, so a place remembered from the earlier group
            // would give the wrong amount. The check after returning to prod proves the same in
            // the other direction.
            EXPECT_EQ(porFixa.rCampoCurrency(tcDe2, TLeitor::TagFixa{u"vProd"}).toString(), QStringLiteral("1.00"));
            porTexto.rGrupo(1, QStringView(u"prod"));
            porFixa.rGrupo(1, QStringView(u"prod"));
            igual("prod again");
            EXPECT_EQ(porFixa.rCampoCurrency(tcDe2, TLeitor::TagFixa{u"vProd"}).toString(), QStringLiteral("10.50"));
        }
    }
    EXPECT_EQ(itens, (QStringList{QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")}));
    // After the same sequence of readings, both readers must also give the same ElementosNaoLidos,
    // so a fixed tag has to leave the same trace as its text.
    EXPECT_EQ(porTexto.ElementosNaoLidos(), porFixa.ElementosNaoLidos());
    // another document: the tag's place is looked for in it
    porFixa.SetArquivo(QStringLiteral("<prod><vProd>7</vProd><cProd>Z9</cProd></prod>"));
    // Here the fields stand in another order and at other positions than in the items, so a place
    // carried over from them would not fit.
    porFixa.SetGrupoDocumento();
    EXPECT_EQ(porFixa.rCampoTexto(TLeitor::TagFixa{u"cProd"}), QStringLiteral("Z9"));
    EXPECT_EQ(porFixa.rCampoCurrency(tcDe2, TLeitor::TagFixa{u"vProd"}).toString(), QStringLiteral("7.00"));
    porFixa.SetArquivo(QStringLiteral("<prod><vProd>8</vProd></prod>"));
    porFixa.SetGrupoDocumento();
    // The new document has no cProd, so the result must be null and not the Z9 read a moment ago.
    EXPECT_TRUE(porFixa.rCampoTexto(TLeitor::TagFixa{u"cProd"}).isNull());
    EXPECT_EQ(porFixa.rCampoCurrency(tcDe2, TLeitor::TagFixa{u"vProd"}).toString(), QStringLiteral("8.00"));
}
