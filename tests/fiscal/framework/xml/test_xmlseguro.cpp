// The framework's safe parse: a DOCTYPE is refused whatever options the caller adds, entities are
// never substituted, and only a well-formed text gives a tree.

#include "fiscal/framework/xmlseguro.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

TXmlSeguro lerXmlseguro(const std::string &xml, int extras = 0)
{
    return LerXmlSeguro(xml.data(), int(xml.size()), nullptr, extras);
}

TEST(XmlSeguro, SoTextoBemFormadoSemDoctypeDaArvore)
{
    struct Caso {
        const char *xml;
        int extras;
        bool arvore, doctype;
    } casos[] = {
        {"<NFe><infNFe Id=\"a\">x &amp; y</infNFe></NFe>", 0, true, false},
        {"<NFe><infNFe></NFe>", 0, false, false},
        {"<!DOCTYPE r [<!ENTITY e \"segredo\">]><r>&e;</r>", 0, false, true},
        // options that would load a DTD or substitute entities are not taken
        {"<!DOCTYPE r [<!ENTITY e \"segredo\">]><r>&e;</r>", XML_PARSE_NOENT | XML_PARSE_DTDLOAD, false, true},
        {"<!DOCTYPE r SYSTEM \"http://127.0.0.1:1/x.dtd\"><r/>", XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID, false, true},
        {"<r>&e;</r>", XML_PARSE_NOENT, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.xml);
        const TXmlSeguro r = lerXmlseguro(c.xml, c.extras);
        EXPECT_TRUE(r.contexto);
        EXPECT_EQ(r.doctype, c.doctype);
        EXPECT_EQ(r.doc != nullptr, c.arvore);
        if (r.doc) {
            xmlChar *texto = xmlNodeGetContent(xmlDocGetRootElement(r.doc));
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(texto)), "x & y");
            xmlFree(texto);
            xmlFreeDoc(r.doc);
        }
    }
}

TEST(XmlSeguro, ContextoVistoAntesEDepois)
{
    const std::string xml = "<a><b></a>";
    bool antes = false, depois = false, bemFormadoNoFim = true;
    const TXmlSeguro r = LerXmlSeguro(
        xml.data(), int(xml.size()), nullptr, 0,
        [&](xmlParserCtxtPtr ctxt) {
            depois = true;
            bemFormadoNoFim = ctxt->wellFormed != 0;
        },
        [&](xmlParserCtxtPtr) { antes = true; });
    EXPECT_TRUE(antes);
    EXPECT_TRUE(depois);
    EXPECT_FALSE(bemFormadoNoFim);
    EXPECT_FALSE(r.bemFormado);
    EXPECT_EQ(r.doc, nullptr);
}

} // namespace

// A text node past libxml2's 10 MB stops the parse with the bound named in Portuguese, and nothing of
// libxml2's own (its English message, a line of the document) reaches the terminal.
TEST(XmlSeguro, TextoGrandeDemaisSemNadaNoTerminal)
{
    const std::string xml = "<MDFe><infMDFe><xNome>" + std::string(11 * 1024 * 1024, 'A') + "</xNome></infMDFe></MDFe>";
    std::fflush(stderr);
    FILE* captura = std::tmpfile();
    ASSERT_NE(captura, nullptr);
    const int antes = ::dup(2);
    ::dup2(::fileno(captura), 2);
    const TXmlSeguro r = LerXmlSeguro(xml.data(), int(xml.size()), "UTF-8");
    std::fflush(stderr);
    ::dup2(antes, 2);
    ::close(antes);
    std::fseek(captura, 0, SEEK_END);
    const long escrito = std::ftell(captura);
    std::fclose(captura);
    EXPECT_EQ(escrito, 0);
    EXPECT_EQ(r.doc, nullptr);
    EXPECT_TRUE(r.limite.contains(QStringLiteral("mais de 10 MB"))) << r.limite.toStdString();
}
