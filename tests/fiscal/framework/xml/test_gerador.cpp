// TGerador: every field format, sizes, decimals, empty-tag rules, alerts, groups, the
// CNPJ/CPF helpers and the TXT mode.
#include "fiscal/framework/gerador.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs TGerador through its field formats, groups, alerts and TXT records and compares the exact
// text it produces. For the format table, campo sets up a new generator from an OptsGerador,
// writes one field and returns the XML and alerts as an OutGerador, which the loop compares with
// each CasoGerador. The other tests drive a generator directly, since the group path, the
// indentation level and the current TXT record are state that builds up from call to call. In TXT
// mode the layout has to be set before the groups and fields, and gtAjustarRegistros comes last to
// turn the filled layout lines into records.
struct OptsGerador {
    // On, a whole value loses its decimals, so 12.0 gives 12, while 12.5 still gives 12.50. The
    // table fills these fields by position, so their order must not change.
    bool suprimir = false;
    QChar dec = QLatin1Char('.');
    // Chooses how an empty required field is written: as one self-closing tag, or as an opening
    // and a closing tag when false.
    bool resumido = true;
    bool identar = false;
};

struct OutGerador {
    QString xml;
    QStringList alertas;
};

// The options have to be set before wCampo, which formats the value at once. A new generator for
// each call keeps alerts and indentation of one case out of the next.
OutGerador campo(TpcnTipoCampo t, int min, int max, int occ, const QVariant &v, OptsGerador o = {}, const QString &atributo = QString())
{
    TGerador g;
    g.Opcoes().SuprimirDecimais = o.suprimir;
    g.Opcoes().DecimalChar = o.dec;
    g.Opcoes().TagVaziaNoFormatoResumido = o.resumido;
    g.Opcoes().IdentarXML = o.identar;
    g.wCampo(t, QStringLiteral("X01"), QStringLiteral("tag"), min, max, occ, v, QStringLiteral("D"), true, atributo);
    return {g.ArquivoFormatoXML(), g.ListaDeAlertas()};
}

QString alerta(const QString &msg)
{
    // This is the default alert layout. Nothing stands between the first colon and the blank
    // because no group is open; inside one, its path would appear there.
    return QStringLiteral("TAG: ID:X01/tag(D) - %1.").arg(msg);
}

TDateTime dtGerador(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    return TDateTime::encodeDateTime(y, m, d, h, n, s, ms);
}

struct CasoGerador {
    const char *nome;
    TpcnTipoCampo tipo;
    // For numbers and tcNumStr, min is the width filled with zeros, so 7 with min 3 gives 007; for
    // plain text, falling below it raises an alert. With occ 0 an empty value is left out, with 1
    // it is written, and with -1 the field is skipped without any check.
    int min, max, occ;
    // The type held here matters as well as the value: for tcInt the double 12.0 gives 12, but the
    // text 12.5 is not a whole number and gives 0.
    QVariant valor;
    // Rows with empty braces here run with the defaults of OptsGerador.
    OptsGerador opts;
    QString xml;
    // Holds the message with the refused value in brackets; the alert function adds the text
    // around it.
    QString alerta; // empty: no alert
};

} // namespace

// An alert reports and does not block: a text of four characters with max 3 is still written in
// full, next to its alert. The rows also fix what counts as empty. Zero is empty for numbers, so
// an optional one disappears, but 0.001 is not, as this is decided before rounding, and it is
// written as 0.00. The zero date is empty even with a time of day, and so is midnight for tcHor,
// whereas false is a value and is written.
TEST(TGerador, FieldFormatsTable)
{
    // Short names for the alert messages keep each row readable; rows append the value in brackets
    // to them.
    const QString V = ERR_MSG_VAZIO, MENOR = ERR_MSG_MENOR, MAIOR = ERR_MSG_MAIOR, INV = ERR_MSG_INVALIDO;
    // Halves round away from zero on the decimal digits as written, not on the binary value: the
    // double nearest to 2.675 lies slightly below it, yet 2.68 is expected. A decimal field may
    // exceed max by one place, so 1234567890123.45, with 16 characters, passes a max of 15 and 17
    // do not. With decimals suppressed this extra place is gone, and 12.50 fails a max of 4. A
    // tcInt beyond 32 bits becomes 0 without an alert, while tcInt64 keeps the number.
    const std::vector<CasoGerador> casos = {
        // tcStr / tcStrOrig / tcNumStr / tcEsp
        {"str", tcStr, 1, 10, 1, QStringLiteral("  abc  "), {}, QStringLiteral("<tag>abc</tag>"), {}},
        {"str optional empty", tcStr, 1, 10, 0, QStringLiteral(""), {}, QString(), {}},
        {"str required empty", tcStr, 1, 10, 1, QStringLiteral(""), {}, QStringLiteral("<tag/>"), V},
        {"str required empty min 0", tcStr, 0, 10, 1, QStringLiteral(""), {}, QStringLiteral("<tag/>"), {}},
        {"str required empty long form", tcStr, 1, 10, 1, QStringLiteral(""), {false, QLatin1Char('.'), false},
         QStringLiteral("<tag></tag>"), V},
        {"str too long", tcStr, 1, 3, 1, QStringLiteral("abcd"), {}, QStringLiteral("<tag>abcd</tag>"),
         MAIOR + QStringLiteral(" [abcd]")},
        {"str too short", tcStr, 3, 5, 0, QStringLiteral("ab"), {}, QStringLiteral("<tag>ab</tag>"),
         MENOR + QStringLiteral(" [ab]")},
        {"str escaped", tcStr, 1, 60, 1, QStringLiteral("Pão & <Cia>"), {}, QStringLiteral("<tag>Pao &amp; &lt;Cia&gt;</tag>"), {}},
        {"strorig untrimmed", tcStrOrig, 1, 10, 1, QStringLiteral(" a "), {}, QStringLiteral("<tag>a</tag>"), {}},
        {"strorig blanks count", tcStrOrig, 1, 2, 1, QStringLiteral(" a "), {}, QStringLiteral("<tag>a</tag>"),
         MAIOR + QStringLiteral(" [ a ]")},
        {"numstr padded", tcNumStr, 3, 5, 1, QStringLiteral("7"), {}, QStringLiteral("<tag>007</tag>"), {}},
        {"esp digits", tcEsp, 1, 5, 1, QStringLiteral(" 123 "), {}, QStringLiteral("<tag>123</tag>"), {}},
        {"esp not digits", tcEsp, 1, 5, 1, QStringLiteral("12a"), {}, QStringLiteral("<tag>12a</tag>"), INV},
        // tcInt / tcInt64
        {"int", tcInt, 1, 5, 1, 42, {}, QStringLiteral("<tag>42</tag>"), {}},
        {"int zero optional", tcInt, 1, 5, 0, 0, {}, QString(), {}},
        {"int zero required padded", tcInt, 3, 5, 1, 0, {}, QStringLiteral("<tag>000</tag>"), {}},
        {"int padded", tcInt, 3, 5, 0, 7, {}, QStringLiteral("<tag>007</tag>"), {}},
        {"int not a number", tcInt, 1, 5, 1, QStringLiteral("abc"), {}, QStringLiteral("<tag>0</tag>"), {}},
        {"int decimal text", tcInt, 1, 5, 1, QStringLiteral("12.5"), {}, QStringLiteral("<tag>0</tag>"), {}},
        {"int from whole double", tcInt, 1, 5, 1, 12.0, {}, QStringLiteral("<tag>12</tag>"), {}},
        {"int negative", tcInt, 1, 5, 1, -12, {}, QStringLiteral("<tag>-12</tag>"), {}},
        {"int too long", tcInt, 1, 2, 1, 123, {}, QStringLiteral("<tag>123</tag>"), MAIOR + QStringLiteral(" [123]")},
        {"int overflow", tcInt, 1, 12, 1, QStringLiteral("3000000000"), {}, QStringLiteral("<tag>0</tag>"), {}},
        {"int64", tcInt64, 1, 12, 1, QStringLiteral("3000000000"), {}, QStringLiteral("<tag>3000000000</tag>"), {}},
        // decimals
        {"de2", tcDe2, 1, 15, 1, 12.5, {}, QStringLiteral("<tag>12.50</tag>"), {}},
        {"de2 comma", tcDe2, 1, 15, 1, 12.5, {false, QLatin1Char(',')}, QStringLiteral("<tag>12,50</tag>"), {}},
        {"de2 suppress whole", tcDe2, 1, 15, 1, 12.0, {true}, QStringLiteral("<tag>12</tag>"), {}},
        {"de2 suppress fraction", tcDe2, 1, 15, 1, 12.5, {true}, QStringLiteral("<tag>12.50</tag>"), {}},
        {"de2 half up", tcDe2, 1, 15, 1, 2.675, {}, QStringLiteral("<tag>2.68</tag>"), {}},
        {"de2 half away from zero", tcDe2, 1, 15, 1, -2.675, {}, QStringLiteral("<tag>-2.68</tag>"), {}},
        {"de2 round .005", tcDe2, 1, 15, 1, 1.005, {}, QStringLiteral("<tag>1.01</tag>"), {}},
        {"de2 carry", tcDe2, 1, 15, 1, 9.999, {}, QStringLiteral("<tag>10.00</tag>"), {}},
        {"de2 currency", tcDe2, 1, 15, 1, QVariant::fromValue(Currency::fromString(u"1234.5650")), {},
         QStringLiteral("<tag>1234.57</tag>"), {}},
        {"de4 currency", tcDe4, 1, 15, 1, QVariant::fromValue(Currency::fromString(u"0.0001")), {},
         QStringLiteral("<tag>0.0001</tag>"), {}},
        {"de2 text", tcDe2, 1, 15, 1, QStringLiteral("10,5"), {}, QStringLiteral("<tag>10.50</tag>"), {}},
        {"de2 not a number", tcDe2, 1, 15, 1, QStringLiteral("x"), {}, QStringLiteral("<tag>0.00</tag>"), {}},
        {"de2 zero optional", tcDe2, 1, 15, 0, 0.0, {}, QString(), {}},
        {"de2 zero required", tcDe2, 1, 15, 1, 0.0, {}, QStringLiteral("<tag>0.00</tag>"), {}},
        {"de2 tiny optional not empty", tcDe2, 1, 15, 0, 0.001, {}, QStringLiteral("<tag>0.00</tag>"), {}},
        {"de2 max 15 takes 16", tcDe2, 1, 15, 1, QStringLiteral("1234567890123.45"), {},
         QStringLiteral("<tag>1234567890123.45</tag>"), {}},
        {"de2 max 15 refuses 17", tcDe2, 1, 15, 1, QStringLiteral("12345678901234.5"), {},
         QStringLiteral("<tag>12345678901234.50</tag>"), MAIOR + QStringLiteral(" [12345678901234.5]")},
        {"de2 suppress max exact", tcDe2, 1, 4, 1, 12.5, {true}, QStringLiteral("<tag>12.50</tag>"),
         MAIOR + QStringLiteral(" [12.5]")},
        {"de2 padded to min", tcDe2, 5, 15, 1, 1.5, {}, QStringLiteral("<tag>001.50</tag>"), {}},
        {"de1", tcDe1, 1, 15, 1, 0.25, {}, QStringLiteral("<tag>0.3</tag>"), {}},
        {"de3", tcDe3, 1, 15, 1, 1.0005, {}, QStringLiteral("<tag>1.001</tag>"), {}},
        {"de6", tcDe6, 1, 21, 1, 3.1415926, {}, QStringLiteral("<tag>3.141593</tag>"), {}},
        {"de8", tcDe8, 1, 21, 1, 1e-8, {}, QStringLiteral("<tag>0.00000001</tag>"), {}},
        {"de10", tcDe10, 1, 21, 1, QStringLiteral("1.23456789015"), {}, QStringLiteral("<tag>1.2345678902</tag>"), {}},
        {"de2 int value", tcDe2, 1, 15, 1, 7, {}, QStringLiteral("<tag>7.00</tag>"), {}},
        {"de2 negative zero", tcDe2, 1, 15, 1, -0.001, {}, QStringLiteral("<tag>0.00</tag>"), {}},
        // dates and times
        {"dat", tcDat, 10, 10, 1, QVariant::fromValue(dtGerador(2018, 1, 10, 14, 5, 9)), {}, QStringLiteral("<tag>2018-01-10</tag>"), {}},
        {"dat zero optional", tcDat, 10, 10, 0, QVariant::fromValue(TDateTime()), {}, QString(), {}},
        {"dat zero required", tcDat, 10, 10, 1, QVariant::fromValue(TDateTime()), {}, QStringLiteral("<tag/>"), V},
        {"datcfe", tcDatCFe, 8, 8, 1, QVariant::fromValue(dtGerador(2018, 1, 10)), {}, QStringLiteral("<tag>20180110</tag>"), {}},
        {"datvcto", tcDatVcto, 10, 10, 1, QVariant::fromValue(dtGerador(2018, 1, 10)), {}, QStringLiteral("<tag>10/01/2018</tag>"), {}},
        {"datbol", tcDatBol, 8, 8, 1, QVariant::fromValue(dtGerador(2018, 1, 10)), {}, QStringLiteral("<tag>10012018</tag>"), {}},
        {"dathor", tcDatHor, 19, 19, 1, QVariant::fromValue(dtGerador(2018, 1, 10, 14, 5, 9, 999)), {},
         QStringLiteral("<tag>2018-01-10T14:05:09</tag>"), {}},
        {"dathor zero date with time", tcDatHor, 19, 19, 0, QVariant::fromValue(TDateTime::encodeTime(10, 0)), {}, QString(), {}},
        {"dathorcfe", tcDatHorCFe, 14, 14, 1, QVariant::fromValue(dtGerador(2018, 1, 10, 4, 5, 9)), {},
         QStringLiteral("<tag>20180110040509</tag>"), {}},
        {"hor", tcHor, 8, 8, 1, QVariant::fromValue(dtGerador(2018, 1, 10, 4, 5, 9)), {}, QStringLiteral("<tag>04:05:09</tag>"), {}},
        {"hor midnight is empty", tcHor, 8, 8, 0, QVariant::fromValue(dtGerador(2018, 1, 10)), {}, QString(), {}},
        {"horcfe", tcHorCFe, 6, 6, 1, QVariant::fromValue(dtGerador(2018, 1, 10, 23, 59, 58)), {}, QStringLiteral("<tag>235958</tag>"), {}},
        {"dat from QDate", tcDat, 10, 10, 1, QDate(2019, 5, 6), {}, QStringLiteral("<tag>2019-05-06</tag>"), {}},
        {"dat from text", tcDat, 10, 10, 1, QStringLiteral("2019-05-06"), {}, QStringLiteral("<tag>2019-05-06</tag>"), {}},
        // bool
        {"bool true", tcBoolStr, 4, 5, 0, true, {}, QStringLiteral("<tag>true</tag>"), {}},
        {"bool false never empty", tcBoolStr, 4, 5, 0, false, {}, QStringLiteral("<tag>false</tag>"), {}},
        // occurrence -1
        {"skipped", tcStr, 1, 2, -1, QStringLiteral("abcdef"), {}, QString(), {}},
    };
    for (const CasoGerador &c : casos) {
        const OutGerador o = campo(c.tipo, c.min, c.max, c.occ, c.valor, c.opts);
        EXPECT_EQ(o.xml, c.xml) << c.nome;
        // A row without a message demands that no alert at all was raised, and the other branch
        // demands exactly one, so an extra alert fails the row too.
        if (c.alerta.isEmpty())
            EXPECT_TRUE(o.alertas.isEmpty()) << c.nome << ": " << o.alertas.join(QLatin1Char('|')).toStdString();
        else
            EXPECT_EQ(o.alertas, QStringList{alerta(c.alerta)}) << c.nome;
    }
}

TEST(TGerador, AttributesAndIndentation)
{
    // Blanks around the attribute text are trimmed and a single one is put between the tag name
    // and the attribute.
    EXPECT_EQ(campo(tcStr, 1, 5, 1, QStringLiteral("a"), {}, QStringLiteral(" x=\"1\" ")).xml,
              QStringLiteral("<tag x=\"1\">a</tag>"));
    EXPECT_EQ(campo(tcStr, 0, 5, 1, QString(), {}, QStringLiteral("x=\"1\"")).xml, QStringLiteral("<tag x=\"1\"/>"));
    OptsGerador ident;
    ident.identar = true;
    // an empty required field with an attribute loses the attribute when indented
    EXPECT_EQ(campo(tcStr, 0, 5, 1, QString(), ident, QStringLiteral("x=\"1\"")).xml, QStringLiteral("<tag/>\r\n"));

    TGerador g;
    g.Opcoes().IdentarXML = true;
    g.wGrupo(QStringLiteral("a"));
    g.wGrupo(QStringLiteral("b"));
    g.wCampo(tcStr, QStringLiteral("X"), QStringLiteral("c"), 0, 5, 1, QStringLiteral("v"));
    g.wGrupo(QStringLiteral("/b"));
    g.wGrupo(QStringLiteral("/a"));
    // Each open group adds three blanks, so the field inside two groups starts after six. A
    // closing tag steps back first and lines up with its opening tag, and each line ends in CR LF.
    EXPECT_EQ(g.ArquivoFormatoXML(),
              QStringLiteral("<a>\r\n   <b>\r\n      <c>v</c>\r\n   </b>\r\n</a>\r\n"));
    // Level and path return to their starting state only when each group opened has been closed.
    EXPECT_EQ(g.Opcoes().NivelIdentacao(), 0);
    EXPECT_TRUE(g.TagNivel().isEmpty());
}

TEST(TGerador, GroupPathInAlerts)
{
    TGerador g;
    // Groups whose text begins with one of these entries stay out of the path shown in alerts.
    // They are still written to the XML.
    g.SetIgnorarTagNivel(QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|"));
    g.wGrupo(QStringLiteral("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\""));
    g.wGrupo(QStringLiteral("infNFe versao=\"4.00\" Id=\"NFe1\""));
    g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    // 1234 is too long for max 3, so the alert carries the path at this moment. It shows only ide,
    // although NFe and infNFe are open as well.
    g.wCampo(tcInt, QStringLiteral("B07"), QStringLiteral("serie"), 1, 3, 1, 1234, QStringLiteral("D"));
    g.wGrupo(QStringLiteral("/ide"));
    EXPECT_EQ(g.ListaDeAlertas(),
              QStringList{QStringLiteral("TAG:<ide> ID:B07/serie(D) - Tamanho maior que o máximo permitido [1234].")});
    // The path is empty while two groups are still open, because both are on the ignore list.
    EXPECT_TRUE(g.TagNivel().isEmpty());
    g.wGrupo(QStringLiteral("det nItem=\"1\""), QStringLiteral("H01"));
    g.wGrupo(QStringLiteral("prod"));
    // The path keeps the attribute, so an alert inside an item tells which item it belongs to.
    EXPECT_EQ(g.TagNivel(), QStringLiteral("<det nItem=\"1\"><prod>"));
    g.wGrupo(QStringLiteral("/prod"));
    g.wGrupo(QStringLiteral("/det"));
    EXPECT_TRUE(g.TagNivel().isEmpty()); // "/det" removes the item path with its attribute
    g.wGrupo(QStringLiteral("/infNFe"));
    g.wGrupo(QStringLiteral("/NFe"));
    EXPECT_EQ(g.ArquivoFormatoXML(),
              QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe1\"><ide>"
                             "<serie>1234</serie></ide><det nItem=\"1\"><prod></prod></det></infNFe></NFe>"));
}

TEST(TGerador, SomenteValidarWritesGroupsOnly)
{
    TGerador a, b;
    // The fields pass through the same checks but leave no text, so the alerts can be gathered
    // without the document.
    b.Opcoes().SomenteValidar = true;
    for (TGerador *g : {&a, &b}) {
        g->wGrupo(QStringLiteral("x"));
        g->wCampo(tcStr, QStringLiteral("A"), QStringLiteral("f"), 2, 3, 1, QStringLiteral("abcd"));
        g->wCampo(tcInt, QStringLiteral("B"), QStringLiteral("n"), 1, 3, 1, 5);
        g->wGrupo(QStringLiteral("/x"));
    }
    EXPECT_EQ(b.ArquivoFormatoXML(), QStringLiteral("<x></x>"));
    // The alerts are equal in text and order, not just in number. The only one comes from the four
    // characters of f against max 3; the 5 in n fits.
    EXPECT_EQ(a.ListaDeAlertas(), b.ListaDeAlertas());
    EXPECT_EQ(a.ListaDeAlertas().size(), 1);
}

TEST(TGerador, AlertTemplate)
{
    TGerador g;
    // The four marks are replaced by the arguments of wAlerta, with the description trimmed, and
    // the text between them is kept as it is.
    g.Opcoes().FormatoAlerta = QStringLiteral("%ID%|%TAG%|%DESCRICAO%|%MSG%");
    g.wAlerta(QStringLiteral("I"), QStringLiteral("T"), QStringLiteral("  desc  "), QStringLiteral("m"));
    // A message of blanks alone adds no alert, so the list below has one entry from two calls.
    g.wAlerta(QStringLiteral("I"), QStringLiteral("T"), QStringLiteral("d"), QStringLiteral("   "));
    EXPECT_EQ(g.ListaDeAlertas(), QStringList{QStringLiteral("I|T|desc|m")});
}

TEST(TGerador, CnpjCpfHelpers)
{
    struct C {
        const char *nome;
        QString numero;
        // obrigatorio decides whether an empty number is written, zeros whether a short one is
        // filled up on the left.
        bool obrigatorio, zeros;
        QString xml;
        QStringList alertas;
    };
    const QString inv = QStringLiteral("Conteúdo inválido");
    // Builds an expected alert around the invalid content message. The ID and tag differ by case,
    // since a number is reported as CNPJ, as CPF or under both names.
    auto a = [&](const char *id, const char *tag, const char *desc) {
        return QStringLiteral("TAG: ID:%1/%2(%3) - %4.").arg(QLatin1String(id), QLatin1String(tag), QLatin1String(desc), inv);
    };
    // The count of digits picks the tag: 9 and 11 digits give a CPF, 12 and 14 a CNPJ. Filling up
    // makes the length right but not the check digits, so 111444777 becomes 00111444777 and is
    // still reported. Without filling, 12 digits raise two alerts, the second under both names.
    const std::vector<C> casos = {
        {"cnpj", QStringLiteral("12.345.678/0001-95"), true, true, QStringLiteral("<CNPJ>12345678000195</CNPJ>"), {}},
        {"cpf", QStringLiteral("111.444.777-35"), true, true, QStringLiteral("<CPF>11144477735</CPF>"), {}},
        {"cpf 9 digits padded", QStringLiteral("111444777"), true, true, QStringLiteral("<CPF>00111444777</CPF>"),
         {a("C2", "CPF", "CPF")}},
        {"12 digits padded to cnpj", QStringLiteral("345678000195"), true, true,
         QStringLiteral("<CNPJ>00345678000195</CNPJ>"), {a("C1", "CNPJ", "CNPJ")}},
        {"12 digits no padding", QStringLiteral("345678000195"), true, false, QStringLiteral("<CNPJ>345678000195</CNPJ>"),
         {a("C1", "CNPJ", "CNPJ"), a("C1-C2", "CNPJ-CPF", "CNPJ/CPF")}},
        {"empty optional", QString(), false, true, QString(), {}},
        {"bad cnpj", QStringLiteral("12345678000190"), true, true, QStringLiteral("<CNPJ>12345678000190</CNPJ>"),
         {a("C1", "CNPJ", "CNPJ")}},
    };
    for (const C &c : casos) {
        TGerador g;
        g.wCampoCNPJCPF(QStringLiteral("C1"), QStringLiteral("C2"), c.numero, c.obrigatorio, c.zeros);
        EXPECT_EQ(g.ArquivoFormatoXML(), c.xml) << c.nome;
        EXPECT_EQ(g.ListaDeAlertas(), c.alertas) << c.nome;
    }
    TGerador g;
    // The number after the document is the country code, which changes the rule: with 1058 the
    // CNPJ is written and checked, with 2496 an empty tag is written and the 123 is neither output
    // nor reported.
    g.wCampoCNPJ(QStringLiteral("E02"), QStringLiteral("12345678000195"), 1058, true);
    g.wCampoCNPJ(QStringLiteral("E02"), QStringLiteral("123"), 2496, true);
    g.wCampoCPF(QStringLiteral("E03"), QStringLiteral("11144477735"), 1058, true);
    EXPECT_EQ(g.ArquivoFormatoXML(), QStringLiteral("<CNPJ>12345678000195</CNPJ><CNPJ/><CPF>11144477735</CPF>"));
    EXPECT_TRUE(g.ListaDeAlertas().isEmpty());
    g.wCampoCNPJ(QStringLiteral("E02"), QStringLiteral("1234"), 1058, true);
    EXPECT_EQ(g.ListaDeAlertas().size(), 2); // size and check digit
}

TEST(TGerador, PrefixAndSave)
{
    TGerador g;
    g.SetPrefixo(QStringLiteral("nfe:"));
    g.wGrupo(QStringLiteral("a"));
    g.wCampo(tcStr, QStringLiteral("X"), QStringLiteral("b"), 0, 9, 1, QStringLiteral("ç"));
    g.wGrupo(QStringLiteral("/a"));
    // The prefix goes on opening and closing tags alike, and the caller passes plain names. The ç
    // comes out as c because accents are removed by default.
    EXPECT_EQ(g.ArquivoFormatoXML(), QStringLiteral("<nfe:a><nfe:b>c</nfe:b></nfe:a>"));
    g.Opcoes().RetirarAcentos = false;
    // Empties the text written so far but leaves the prefix and the options, so the file below
    // holds only the next field.
    g.SetArquivoFormatoXML(QString());
    g.wCampo(tcStr, QStringLiteral("X"), QStringLiteral("b"), 0, 9, 1, QStringLiteral("ç€"));
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("x.xml"));
    EXPECT_TRUE(g.SalvarArquivo(p));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is in a single-byte encoding and not in UTF-8: ç is the byte E7 and the euro sign
    // is 80, as in Windows-1252. Saving also adds a CR LF at the end.
    EXPECT_EQ(f.readAll(), QByteArray("<nfe:b>\xE7\x80</nfe:b>\r\n"));
    // A path that cannot be written throws; a caller that looks only at the returned bool would
    // not catch this.
    EXPECT_THROW(g.SalvarArquivo(dir.filePath(QStringLiteral("no/such/dir/x.xml"))), Exception);

    // the ignore lists see the tag text with its prefix
    TGerador px;
    px.SetPrefixo(QStringLiteral("nfe:"));
    // The entry for a lacks the prefix, so it does not match nfe:a and that group stays in the
    // path. The entry nfe:b does match and is left out.
    px.SetIgnorarTagNivel(QStringLiteral("|a|nfe:b|"));
    px.SetIgnorarTagIdentacao(QStringLiteral("|c|nfe:d|"));
    px.Opcoes().IdentarXML = true;
    px.wGrupo(QStringLiteral("a"));
    px.wGrupo(QStringLiteral("b"));
    EXPECT_EQ(px.TagNivel(), QStringLiteral("<nfe:a>"));
    px.wGrupo(QStringLiteral("c"));
    px.wGrupo(QStringLiteral("d"));
    // nfe:c is not on the indentation list in that form, so it raises the level to 3. nfe:d is on
    // it and leaves the level alone, which is why both start after six blanks.
    EXPECT_EQ(px.ArquivoFormatoXML(),
              QStringLiteral("<nfe:a>\r\n   <nfe:b>\r\n      <nfe:c>\r\n      <nfe:d>\r\n"));
    EXPECT_EQ(px.Opcoes().NivelIdentacao(), 3);
}

TEST(TGerador, LineBreakReplacement)
{
    TGerador g;
    g.Opcoes().QuebraLinha = QStringLiteral("|");
    // CR LF has to be taken as one break: replacing its two characters one by one would give two
    // bars between a and b.
    g.wCampo(tcStr, QStringLiteral("X"), QStringLiteral("b"), 0, 99, 1, QStringLiteral("a\r\nb\rc\nd"));
    EXPECT_EQ(g.ArquivoFormatoXML(), QStringLiteral("<b>a|b|c|d</b>"));
    TGerador h;
    // With the last argument false the value goes out as it stands, so the caller must pass text
    // that is already fit for XML.
    h.wCampo(tcStr, QStringLiteral("X"), QStringLiteral("b"), 0, 99, 1, QStringLiteral("<&>"), QString(), false);
    EXPECT_EQ(h.ArquivoFormatoXML(), QStringLiteral("<b><&></b>")); // escape flag off
}

// ---------------------------------------------------------------------------------------------
// TXT mode

namespace {
// This character closes each field name in a layout line and marks a place still to be filled.
const QChar T(0x00A8);
QStringList layoutTxtGerador()
{
    // Each line has the record ID in angle brackets, then the record name and its fields in output
    // order. The ID is what links a group to its line, and it can differ from the record name, as
    // with C01 and C02A.
    return {
        QStringLiteral("<A01>A|VERSAO%1|ID%1").arg(T),
        QStringLiteral("<B01>B|CUF%1|CNF%1|NATOP%1").arg(T),
        QStringLiteral("<C01>C02A|XNOME%1").arg(T),
        QStringLiteral("<H01>H|NITEM%1|INFADPROD%1").arg(T),
        QStringLiteral("<I01>I|CPROD%1|XPROD%1").arg(T),
        QStringLiteral("<Z01>Z|INFCPL%1").arg(T),
    };
}
} // namespace

TEST(TGerador, TxtRecords)
{
    TGerador g;
    g.SetLayoutArquivoTXT(layoutTxtGerador());
    // A group with an ID starts the record of that ID, and its attribute fills the field of the
    // same name: versao gives 4.00. Names are compared without regard to case, as the layout has
    // them in capitals.
    g.wGrupo(QStringLiteral("infNFe versao=\"4.00\""), QStringLiteral("A01"));
    g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    g.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, 35);
    g.wCampo(tcStr, QStringLiteral("B04"), QStringLiteral("natOp"), 1, 60, 1, QStringLiteral("VENDA"));
    g.wGrupo(QStringLiteral("/ide"));
    g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    g.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 1, 60, 1, QStringLiteral("LOJA"));
    g.wGrupo(QStringLiteral("/emit"));
    for (int i = 1; i <= 2; ++i) {
        g.wGrupo(QStringLiteral("det nItem=\"%1\"").arg(i), QStringLiteral("H01"));
        g.wGrupo(QStringLiteral("prod"), QStringLiteral("I01"));
        g.wCampo(tcStr, QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, QStringLiteral("P%1").arg(i));
        g.wGrupo(QStringLiteral("/prod"));
        g.wGrupo(QStringLiteral("/det"));
    }
    g.wGrupo(QStringLiteral("/infNFe"));
    EXPECT_EQ(g.IDNivel(), QString());
    // This has to come after the last field, because it removes the IDs in angle brackets and
    // blanks the places not filled; a later field would find no place left. CNF was never given,
    // hence the two bars in a row after 35.
    g.gtAjustarRegistros(QStringLiteral("NFe123"));
    EXPECT_EQ(g.ArquivoFormatoTXT(), QStringLiteral("A|4.00|\r\nB|35||VENDA\r\nC02a|LOJA\r\nH|1|\r\nI|P1|\r\n"
                                                    "H|2|\r\nI|P2|\r\n"));
}

TEST(TGerador, TxtIntermediateTextAndOff)
{
    TGerador g;
    g.gtNivel(QStringLiteral("b01"));
    // The ID is turned into capitals, which is the form the layout lines use.
    EXPECT_EQ(g.IDNivel(), QStringLiteral("B01")); // set even with the TXT mode off
    EXPECT_TRUE(g.ArquivoFormatoTXT().isEmpty());
    g.SetLayoutArquivoTXT(layoutTxtGerador());
    g.gtNivel(QStringLiteral("B01"));
    EXPECT_EQ(g.ArquivoFormatoTXT(), QStringLiteral("<B01>B|CUF%1|CNF%1|NATOP%1\r").arg(T)); // CR after gtNivel
    g.gtCampo(QStringLiteral("cUF"), QStringLiteral("35"));
    EXPECT_EQ(g.ArquivoFormatoTXT(), QStringLiteral("<B01>B|35|CNF%1|NATOP%1\r\n").arg(T)); // rejoined with CR LF
    g.gtNivel(QStringLiteral("Z01"));
    // The line break is part of the value and comes through the adjustment unchanged, so this one
    // record covers two lines of the output.
    g.gtCampo(QStringLiteral("infCpl"), QStringLiteral("linha1\r\nlinha2"));
    g.gtAjustarRegistros(QStringLiteral("X"));
    EXPECT_EQ(g.ArquivoFormatoTXT(), QStringLiteral("B|35||\r\nZ|linha1\r\nlinha2\r\n"));

    // the attribute of a group fills the field named by the text between the first blank and the "=",
    // as it stands: a blank before the "=" keeps it from matching
    struct A { const char *grupo; QString txt; };
    // Only the first attribute is taken, so ID stays blank in the first row although the group
    // gives one. A blank after the equals sign does no harm, since the value is read from between
    // the quotes.
    const A casos[] = {
        {"infNFe versao=\"4.00\" Id=\"NFe1\"", QStringLiteral("A|4.00|\r\n")},
        {"infNFe versao= \"4.00\"", QStringLiteral("A|4.00|\r\n")},
        {"infNFe versao =\"4.00\"", QStringLiteral("A||\r\n")},
    };
    for (const A &a : casos) {
        TGerador h;
        h.SetLayoutArquivoTXT(layoutTxtGerador());
        h.wGrupo(QLatin1String(a.grupo), QStringLiteral("A01"));
        // An empty optional field adds nothing to the record, so the text compared below shows the
        // effect of the group's attribute alone.
        h.wCampo(tcStr, QStringLiteral("A02"), QStringLiteral("Id"), 0, 9, 0, QString());
        h.gtAjustarRegistros(QString());
        EXPECT_EQ(h.ArquivoFormatoTXT(), a.txt) << a.grupo;
    }
}
