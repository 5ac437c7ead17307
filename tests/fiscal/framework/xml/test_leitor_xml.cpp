// TLeitor reads XML as XML: hostile shapes that an XML parser, the schema and the signature check
// accept must read what the parser reads, or be refused.
#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnauxiliar.h"

#include <gtest/gtest.h>

namespace {

// An NF-e frame whose infNFe a Signature references, with the given items and total.
QString nfeLeitorXml(const QString &itens, const QString &total, const QString &depois = QString())
{
    // The caller supplies the end tag of vNF inside total, so a test can vary it ("30.00</vNF >");
    // without it the frame is not well formed. The blank in "</infNFe >" is part of each document
    // built here. Text in depois lands after the Signature but still inside NFe, as a sibling of
    // the signed group.
    return QStringLiteral("<nfeProc><NFe><infNFe versao=\"4.00\" Id=\"NFe1\">") + itens
           + QStringLiteral("<total><ICMSTot><vNF>") + total
           + QStringLiteral("</ICMSTot></total></infNFe ><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
                            "<SignedInfo><Reference URI=\"#NFe1\"><DigestValue>x</DigestValue></Reference>"
                            "</SignedInfo></Signature>")
           + depois + QStringLiteral("</NFe></nfeProc>");
}

QStringList produtosLeitorXml(TLeitor &l)
{
    QStringList r;
    // Needs a level 1 group already extracted. Occurrences count from 1 and an empty result ends
    // the loop. Taking prod at level 3 must leave level 1 in place, since the next turn searches
    // det there again; xProd is then read from the prod just taken.
    for (int i = 1; !l.rExtrai(2, QStringLiteral("det"), QString(), i).isEmpty(); ++i) {
        l.rExtrai(3, QStringLiteral("prod"));
        r << l.rCampo(tcStr, QStringLiteral("xProd")).toString();
    }
    return r;
}

} // namespace

TEST(TLeitorXml, HostileShapes)
{
    // Three spellings of one end tag: blank, line break and plain. A reader looking for the
    // literal "</det>" would run the first item on to the end of the third and count one item
    // instead of three.
    const QString tres = QStringLiteral("<det nItem=\"1\"><prod><xProd>A</xProd></prod></det >"
                                        "<det nItem=\"2\"><prod><xProd>B</xProd></prod></det\n>"
                                        "<det nItem=\"3\"><prod><xProd>C</xProd></prod></det>");
    {
        // blanks before '>' in end tags: three items and the total
        TLeitor l;
        l.SetArquivo(nfeLeitorXml(tres, QStringLiteral("30.00</vNF >")));
        ASSERT_FALSE(l.rExtrai(1, QStringLiteral("infNFe")).isEmpty());
        EXPECT_EQ(produtosLeitorXml(l), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
        // Going back to level 2 searches infNFe again, not the last prod reached at level 3;
        // otherwise the total would not be found.
        EXPECT_EQ(l.rExtrai(2, QStringLiteral("ICMSTot")).isEmpty(), false);
        EXPECT_EQ(l.rCampoDecimalTexto(QStringLiteral("vNF")), QStringLiteral("30.00"));
    }
    {
        // a forged infNFe after the signature: refused
        TLeitor l;
        l.SetArquivo(nfeLeitorXml(tres, QStringLiteral("30.00</vNF>"),
                         QStringLiteral("<infNFe versao=\"4.00\" Id=\"NFe1\"><total><ICMSTot><vNF>1.00</vNF>"
                                        "</ICMSTot></total></infNFe>")));
        // Both groups carry Id NFe1, so the Reference "#NFe1" fits either, and their totals differ
        // (30.00 and 1.00). The first occurrence is asked for, and even that must throw rather
        // than return one of the two.
        EXPECT_THROW(l.rExtrai(1, QStringLiteral("infNFe")), DURIvOReDedodadur);
    }
    {
        // a forged infNFe before the signed document: the signed one is read
        TLeitor l;
        QString doc = nfeLeitorXml(tres, QStringLiteral("30.00</vNF>"));
        // The added group comes first in document order, but its Id NFe2 is named by no Reference.
        // Occurrence 1 must therefore be NFe1 with 30.00; plain document order would give NFe2
        // with 1.00.
        doc.replace(QLatin1String("<nfeProc>"),
                    QLatin1String("<nfeProc><infNFe Id=\"NFe2\"><total><ICMSTot><vNF>1.00</vNF></ICMSTot></total></infNFe>"));
        l.SetArquivo(doc);
        ASSERT_FALSE(l.rExtrai(1, QStringLiteral("infNFe")).isEmpty());
        EXPECT_EQ(l.rAtributo(QStringLiteral("Id")), QStringLiteral("NFe1"));
        EXPECT_EQ(l.rCampoDecimalTexto(QStringLiteral("vNF")), QStringLiteral("30.00"));
    }
    {
        // a batch of signed documents and an unsigned answer group of the signed name both read
        TLeitor l;
        const QString um = nfeLeitorXml(tres, QStringLiteral("30.00</vNF>"));
        QString dois = um;
        // Changes the Id and the Reference URI together, so the second document still has a
        // signature that points at its own group.
        dois.replace(QLatin1String("NFe1"), QLatin1String("NFe9"));
        l.SetArquivo(QStringLiteral("<lote>") + um + dois + QStringLiteral("<ret><infNFe><x>1</x></infNFe></ret></lote>"));
        EXPECT_FALSE(l.rExtrai(1, QStringLiteral("infNFe"), QString(), 2).isEmpty());
        EXPECT_EQ(l.rAtributo(QStringLiteral("Id")), QStringLiteral("NFe9"));
        ASSERT_FALSE(l.rExtrai(1, QStringLiteral("ret")).isEmpty());
        // The group inside ret has neither Id nor signature, yet must be readable although the
        // same file holds signed groups of that name. Refusing by name alone would break reading
        // such answers.
        ASSERT_FALSE(l.rExtrai(2, QStringLiteral("infNFe")).isEmpty());
        EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("x")).toInt(), 1);
    }
}

TEST(TLeitorXml, FieldsAsAParserReadsThem)
{
    struct C { const char *grupo; const char *campo; const char *esperado; };
    // Each row is the group's text, the field asked for and the text expected. In the second row
    // the quoted '<b>' must not open an element, and the nested A wins over B because it comes
    // first in the document. In the CDATA row the inner "&amp;" stays five characters while the
    // one outside becomes "&". A comment adds nothing, not even a blank: "1" and "0.50" join as
    // "10.50".
    const C casos[] = {
        {"<g><det a=\"x>y\"><xProd>A</xProd></det></g>", "xProd", "A"},          // '>' in an attribute
        {"<g><det a='<b>'><xProd>A</xProd></det><xProd>B</xProd></g>", "xProd", "A"},
        {"<g><xProd>CAFE<!-- moido -->MOIDO</xProd></g>", "xProd", "CAFEMOIDO"}, // comment in a field
        {"<g><xProd>A<![CDATA[&amp;<B>]]>C &amp; D</xProd></g>", "xProd", "A&amp;<B>C & D"}, // CDATA kept as written
        {"<g><xProd><!-- <xProd>X</xProd> -->Y</xProd></g>", "xProd", "Y"},
        {"<g><vProd>1<!-- -->0.50</vProd></g>", "vProd", "10.50"},
        {"<g><xProd>A</xProd ><xProd>B</xProd></g>", "xProd", "A"},
    };
    for (const C &c : casos) {
        TLeitor l;
        l.SetGrupo(QString::fromUtf8(c.grupo));
        EXPECT_EQ(l.rCampo(tcStr, QString::fromLatin1(c.campo)).toString(), QString::fromUtf8(c.esperado)) << c.grupo;
    }
    TLeitor l;
    l.SetGrupo(QStringLiteral("<g><det a=\"x>y\" nItem=\"1\"/></g>"));
    // The attributes sit on det, not on the outer g, so a search without an element name must go
    // past the first start tag. The '>' inside a must not end the tag before nItem is reached.
    EXPECT_EQ(l.rAtributo(QStringLiteral("nItem")), QStringLiteral("1"));
    EXPECT_EQ(l.rAtributo(QStringLiteral("a")), QStringLiteral("x>y"));
    l.SetGrupo(QStringLiteral("<g><xObs>texto com nItem=\"9\" dentro</xObs></g>"));
    // In Qt a null and an empty string compare equal, so either result passes here.
    EXPECT_EQ(l.rAtributo(QStringLiteral("nItem")), QString()); // text is no attribute
}

TEST(TLeitorXml, NestedElementsOfOneName)
{
    TLeitor l;
    l.SetArquivo(QStringLiteral("<r><g><g><v>1</v></g><v>2</v></g><g><v>3</v></g></r>"));
    // The group ends at the end tag that balances its start. Stopping at the first "</g>" would
    // give "<g><g><v>1</v></g>" and lose the 2.
    EXPECT_EQ(l.rExtrai(1, QStringLiteral("g")), QStringLiteral("<g><g><v>1</v></g><v>2</v></g>"));
    // Occurrences do not count a g nested in one already matched: the second is the sibling
    // holding 3, and a third does not exist.
    EXPECT_EQ(l.rExtrai(1, QStringLiteral("g"), QString(), 2), QStringLiteral("<g><v>3</v></g>"));
    EXPECT_TRUE(l.rExtrai(1, QStringLiteral("g"), QString(), 3).isEmpty());
    ASSERT_FALSE(l.rExtrai(1, QStringLiteral("g")).isEmpty());
    EXPECT_EQ(l.rExtrai(2, QStringLiteral("g")), QStringLiteral("<g><g><v>1</v></g><v>2</v></g>")); // itself first
    l.SetGrupo(QStringLiteral("<a><a>x</a>y</a>"));
    // With tcEsp the field comes back as inner markup, tags included, and nesting is balanced here
    // too: the outer a yields "<a>x</a>y", not "<a>x".
    EXPECT_EQ(l.rCampo(tcEsp, QStringLiteral("a")), QStringLiteral("<a>x</a>y"));
}

TEST(TLeitorXml, EntitiesDecodeInOnePass)
{
    // one MiB of references, and of '&' without ';': each decoded once, in one pass
    QString muitas;
    // 1048576 / 5 gives 209715 references of five characters each, and each must shrink to a
    // single '&'.
    for (int i = 0; i < (1 << 20) / 5; ++i)
        muitas += QLatin1String("&amp;");
    const QString r = ReverterFiltroTextoXML(muitas);
    EXPECT_EQ(r.size(), (1 << 20) / 5);
    EXPECT_EQ(r.count(QLatin1Char('&')), r.size());
    // No ';' follows any of these, so looking for one to the end of the text from each '&' would
    // take quadratic time. The text must come back unchanged.
    const QString soltos(1 << 20, QLatin1Char('&'));
    EXPECT_EQ(ReverterFiltroTextoXML(soltos), soltos);
    // Decoded output is not scanned again, so "&amp;amp;" gives "&amp;" and not "&". The code
    // point 1F600 needs a surrogate pair in a QString. A reference to character 0, which XML does
    // not allow, and "&lt" without its ';' stay as written.
    EXPECT_EQ(ReverterFiltroTextoXML(QStringLiteral("&amp;amp; &#x1F600; &#0; &lt")), QString::fromUtf8("&amp; 😀 &#0; &lt"));

    TLeitor l;
    l.SetGrupo(QStringLiteral("<g><x>") + muitas + QStringLiteral("</x></g>"));
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("x")).toString().size(), (1 << 20) / 5);
}

TEST(TLeitorXml, MalformedInputReadsWithoutFailing)
{
    const char *const casos[] = {
        "<a><b>1</a>", "</a></b><a>", "<a x=\"1>", "<<<>>>", "<!DOCTYPE a [<!ENTITY e \"x\">]><a><b>2</b></a>",
        "<a><b>1</b></c></a>", "<a", "<a><!--", "<a><![CDATA[", "<a><?x",
    };
    // Results are dropped on purpose: the test passes when no call throws or crashes. The field
    // and the attribute are asked for even when no group was found, so the reader must cope with
    // that state as well.
    for (const char *c : casos) {
        TLeitor l;
        l.SetArquivo(QString::fromLatin1(c));
        l.rExtrai(1, QStringLiteral("a"));
        l.rCampo(tcStr, QStringLiteral("b"));
        l.rAtributo(QStringLiteral("x"));
    }
    TLeitor l;
    // The markup inside the entity's quoted value belongs to the declaration and is no element, so
    // b must read 2 and not 9.
    l.SetArquivo(QStringLiteral("<!DOCTYPE a [<!ENTITY e \"<b>9</b>\">]><a><b>2</b></a>"));
    ASSERT_FALSE(l.rExtrai(1, QStringLiteral("a")).isEmpty());
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("b")).toInt(), 2);
}

TEST(TLeitorXml, ForbiddenControlCharactersLeaveTheFilter)
{
    for (bool acentos : {true, false}) {
        const QString t = FiltrarTextoXML(false, QStringLiteral("CAFE\bMOIDO\x01\x1FX"), acentos, false);
        EXPECT_EQ(t, QStringLiteral("CAFEMOIDOX")) << acentos;
        // With the fourth argument true a line break becomes the given separator instead of being
        // dropped like the other control characters.
        EXPECT_EQ(FiltrarTextoXML(false, QStringLiteral("A\nB"), acentos, true, QStringLiteral(";")), QStringLiteral("A;B"));
        // The flag acentos decides only whether accents are replaced; the control character goes
        // in both cases.
        EXPECT_EQ(FiltrarTextoXML(false, QString::fromUtf8("Ação\x0B"), acentos), acentos ? QStringLiteral("Acao") : QString::fromUtf8("Ação"));
    }
    // A lone high surrogate and U+FFFE are both outside the characters XML allows. The letter
    // after the surrogate must survive, not be taken as its second half.
    EXPECT_EQ(RemoverCaracteresProibidosXML(QString(QChar(0xD800)) + QStringLiteral("a") + QChar(0xFFFE)), QStringLiteral("a"));
}

TEST(TLeitorXml, PartOfADocumentReadOverItsIndex)
{
    const QString doc = QStringLiteral("<r><x><a>0</a></x><l><i n=\"1\"><a>1</a><b>um</b></i>\n<i n=\"2\"><a>2</a></i>"
                                       "<i n=\"3\"><a>3</a></i></l><a>fora</a></r>");
    TLeitor l;
    l.SetArquivo(doc);
    // The part runs from the first i up to, but not including, the third. An element a also lies
    // before it (0) and after it (fora), so reading past either limit would show in the values.
    const qsizetype ini = doc.indexOf(QLatin1String("<i ")), fim = doc.indexOf(QLatin1String("<i n=\"3\""));
    // the part reads as a reader over its own text reads it
    TLeitor parte, copia;
    parte.SetArquivoTrecho(l, ini, fim);
    copia.SetArquivo(doc.mid(ini, fim - ini));
    EXPECT_EQ(parte.Arquivo(), copia.Arquivo());
    for (TLeitor *r : {&parte, &copia}) {
        QStringList lidos;
        // rGrupo returns false at k = 3, which ends the loop. The second i has no b, and an absent
        // field adds empty text: "2=2" against "1=1um".
        for (int k = 1; r->rGrupo(1, QStringLiteral("i"), QString(), k); ++k)
            lidos << r->rAtributo(QStringLiteral("n"), QStringLiteral("i")) + QLatin1Char('=') + r->rCampoTexto(u"a") +
                         r->rCampoTexto(u"b");
        EXPECT_EQ(lidos, QStringList({QStringLiteral("1=1um"), QStringLiteral("2=2")}));
        EXPECT_FALSE(r->rGrupo(1, QStringLiteral("x")));
    }
    // where a group lies, in the reader's own text; limits beyond the document are held to it
    ASSERT_TRUE(l.rGrupo(1, QStringLiteral("l")));
    qsizetype gi = -1, gf = -1;
    ASSERT_TRUE(l.TrechoDoGrupo(gi, gf));
    EXPECT_EQ(doc.mid(gi, gf - gi), l.Grupo());
    TLeitor tudo;
    // The start -5 is held to 0 and the end to the size of the document, so the part is the whole
    // text.
    tudo.SetArquivoTrecho(l, -5, doc.size() + 9);
    EXPECT_EQ(tudo.Arquivo(), doc);
    TLeitor nada;
    // Here the end comes before the start; the result is a reader in which no group is found, not
    // an error.
    nada.SetArquivoTrecho(l, fim, ini);
    EXPECT_FALSE(nada.rGrupo(1, QStringLiteral("i")));
    l.SetGrupo(QStringLiteral("<z/>"));
    // A group set directly from text has no place in the reader's document, so no position can be
    // given.
    EXPECT_FALSE(l.TrechoDoGrupo(gi, gf));
    // over an element's reader the positions are those of its text
    TLeitor lista;
    ASSERT_TRUE(lista.SetArquivoElemento(l, doc.indexOf(QLatin1String("<l>"))));
    const QString texto = lista.Arquivo();
    TLeitor ultimo;
    // Offsets must come from lista's own text: the same tag lies further on in doc, since lista
    // starts at "<l>".
    ultimo.SetArquivoTrecho(lista, texto.indexOf(QLatin1String("<i n=\"3\"")), texto.size());
    ASSERT_TRUE(ultimo.rGrupo(1, QStringLiteral("i")));
    EXPECT_EQ(ultimo.rCampoTexto(u"a"), QStringLiteral("3"));
}
