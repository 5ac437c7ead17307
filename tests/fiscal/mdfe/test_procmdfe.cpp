// The authorised envelope builder: one declaration, a stored envelope enveloped again with only the
// new protocol, and no envelope without a manifest or a protocol (an alert and false).

#include "mdfe_apoio.h"

#include <gtest/gtest.h>

using ctetest::alertasCom;
using ctetest::canonico;
using ctetest::elemento;
using ctetest::ocorrencias;
using ctetest::ssl;
using namespace mdfe;

namespace {

// These fragments are joined into the expected envelope as they stand, so the builder has to embed
// the manifest and the protocol without changing a character.
const QString kDoc = QStringLiteral("<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe/></MDFe>");
const QString kProt1 = QStringLiteral("<protMDFe versao=\"3.00\"><infProt><nProt>1</nProt></infProt></protMDFe>");
const QString kProt2 = QStringLiteral("<protMDFe versao=\"3.00\"><infProt><nProt>2</nProt></infProt></protMDFe>");

TEST(EnvelopeMDFe, Casos)
{
    const QString env1 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><mdfeProc versao=\"3.00\" "
                                        "xmlns=\"http://www.portalfiscal.inf.br/mdfe\">") +
                         kDoc + kProt1 + QStringLiteral("</mdfeProc>");
    // In the second row the manifest is a finished envelope and the protocol sits inside a query
    // answer: the inner manifest and protocol are to be taken out, and the old protocol replaced
    // by the new one. In the fourth row infMDFe alone, without an MDFe around it, doesn't count as
    // a manifest.
    const struct {
        const char *nome;
        QString doc;
        QString prot;
        bool ok;
        QString saida;
    } casos[] = {
        {"declaração do manifesto", QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kDoc, kProt1, true, env1},
        {"envelope de novo", env1, QStringLiteral("<retConsSitMDFe>") + kProt2 + QStringLiteral("</retConsSitMDFe>"), true,
         QString(env1).replace(kProt1, kProt2)},
        {"sem protocolo", kDoc, QString(), false, QString()},
        {"sem manifesto", QStringLiteral("<infMDFe/>"), kProt1, false, QString()},
        {"nada", QString(), QString(), false, QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        TProcMDFe p;
        p.XML_MDFe = c.doc;
        p.XML_Prot = c.prot;
        p.Versao = QStringLiteral("3.00");
        EXPECT_EQ(p.GerarXML(), c.ok);
        EXPECT_EQ(p.Gerador().ArquivoFormatoXML(), c.saida);
        // Success and alerts exclude each other: a refusal must leave at least one alert and no
        // text.
        EXPECT_EQ(p.Gerador().ListaDeAlertas().isEmpty(), c.ok);
        // One declaration is expected even where the manifest came with its own; a second one
        // inside the envelope would make it malformed.
        EXPECT_EQ(ocorrencias(p.Gerador().ArquivoFormatoXML(), QStringLiteral("<?xml")), c.ok ? 1 : 0);
    }
}

} // namespace
