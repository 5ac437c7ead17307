// The MDF-e's own query messages: the requests against their schemas and their alerts, the answers
// read (protocol and events of a situation only when it names one, the not-closed list, a receipt).

#include "mdfe_apoio.h"

#include "fiscal/transport/mdfe/xml/pmdfeconsultas.h"

#include <gtest/gtest.h>

using ctetest::alertasCom;
using ctetest::elemento;
using mdfetest::errosEsquema;
using namespace mdfe;

namespace {

// A bad key does not stop the writer: GerarXML returns false, yet the request is complete enough
// to read the key back from it. The alerts carry the reason.
TEST(ConsultasMDFe, PedidoDeSituacao)
{
    const struct {
        const char *nome;
        QString chave;
        bool ok;
    } casos[] = {{"chave válida", mdfefix::chaveMDFe(1), true}, {"43 dígitos", mdfefix::chaveMDFe(1).left(43), false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        TConsSitMDFe p;
        p.tpAmb = taHomologacao;
        p.chMDFe = c.chave;
        p.Versao = QStringLiteral("3.00");
        EXPECT_EQ(p.GerarXML(), c.ok);
        // Read for both rows, so the 43-digit key is seen to be written as given, neither padded
        // nor dropped.
        const QString xml = p.Gerador().ArquivoFormatoXML();
        EXPECT_EQ(elemento(xml, QStringLiteral("chMDFe")), c.chave);
        if (c.ok) {
            EXPECT_EQ(errosEsquema(xml.toUtf8(), QStringLiteral("consSitMDFe_v3.00.xsd")), QString());
        } else {
            // A short key draws two separate alerts, one for the key as such and one for its
            // length.
            EXPECT_EQ(alertasCom(p.Gerador().ListaDeAlertas(), QStringLiteral("Chave do MDFe inválida")), 1);
            EXPECT_EQ(alertasCom(p.Gerador().ListaDeAlertas(), QStringLiteral("Tamanho menor")), 1);
        }
    }
}

// The number of digits chooses the element. Punctuation is dropped first; then "123" becomes a CPF
// filled with zeros to 11 digits, and the 12 digits of the last row are too many for a CPF and
// become a CNPJ filled to 14.
TEST(ConsultasMDFe, PedidoDeNaoEncerradosComAcento)
{
    const struct {
        const char *doc;
        const char *tag;
        const char *valor;
    } casos[] = {{"12.345.678/0001-95", "CNPJ", "12345678000195"}, {"123", "CPF", "00000000123"},
                 {"123456789012", "CNPJ", "00123456789012"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.doc);
        TConsMDFeNaoEnc p;
        p.tpAmb = taHomologacao;
        p.CNPJCPF = QString::fromLatin1(c.doc);
        p.Versao = QStringLiteral("3.00");
        p.Gerador().Opcoes().RetirarAcentos = true;
        // The result is not asserted here: the rows check the tag and the padding, whatever the
        // writer thinks of the number.
        p.GerarXML();
        const QString xml = p.Gerador().ArquivoFormatoXML();
        // The service text keeps its accent even with RetirarAcentos on.
        EXPECT_EQ(elemento(xml, QStringLiteral("xServ")), QStringLiteral("CONSULTAR NÃO ENCERRADOS"));
        EXPECT_EQ(elemento(xml, QString::fromLatin1(c.tag)), QString::fromLatin1(c.valor));
        // The option must come out as the caller set it, although the fixed text above was written
        // with its accent.
        EXPECT_TRUE(p.Gerador().Opcoes().RetirarAcentos);
    }
    // A fresh request with a plain CNPJ and the default options, held against the schema; the
    // accented service text has to pass there too.
    TConsMDFeNaoEnc p;
    p.CNPJCPF = QStringLiteral("12345678000195");
    p.Versao = QStringLiteral("3.00");
    ASSERT_TRUE(p.GerarXML());
    EXPECT_EQ(errosEsquema(p.Gerador().ArquivoFormatoXML().toUtf8(), QStringLiteral("consMDFeNaoEnc_v3.00.xsd")), QString());
}

// Builds a situation answer with the given status and number of events. The protocol block is
// present for every status, so what the reader keeps of it depends on cStat alone.
QString situacao(int cStat, int eventos)
{
    QString s = QStringLiteral("<retConsSitMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><tpAmb>2</tpAmb>"
                               "<verAplic>SVRS</verAplic><cStat>%1</cStat><xMotivo>Situacao</xMotivo><cUF>35</cUF>"
                               "<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>SVRS</verAplic><chMDFe>%2"
                               "</chMDFe><dhRecbto>2024-12-02T10:05:00-03:00</dhRecbto><nProt>935240000000123</nProt>"
                               "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>")
                    .arg(cStat)
                    .arg(mdfefix::chaveMDFe(1));
    // The number n fills each %1: for n = 2 the event type is 110112, the sequence 2 and the
    // protocol 935240000000422. It must stay a single digit, or the type would grow past six
    // digits.
    for (int n = 1; n <= eventos; ++n)
        s += QStringLiteral("<procEventoMDFe versao=\"3.00\"><eventoMDFe versao=\"3.00\"><infEvento Id=\"ID1101120000%1\">"
                            "<tpEvento>11011%1</tpEvento><nSeqEvento>%1</nSeqEvento></infEvento></eventoMDFe>"
                            "<retEventoMDFe versao=\"3.00\"><infEvento><cStat>135</cStat><nProt>9352400000004%1%1</nProt>"
                            "</infEvento></retEventoMDFe></procEventoMDFe>")
                 .arg(n);
    return s + QStringLiteral("<procInfraSA><nProtDTe>123</nProtDTe><dhProt>2024-12-02T10:06:00-03:00</dhProt></procInfraSA>"
                              "</retConsSitMDFe>");
}

// The same protocol block is read under two statuses. With 217 it is passed over, and the key,
// which stands only inside that block, stays empty with it; with 132 the protocol, its key, its
// raw text and the events are all taken.
TEST(ConsultasMDFe, RespostaDeSituacao)
{
    TRetConsSitMDFe e;
    e.Leitor().SetArquivo(situacao(217, 0));
    // Leaving the protocol out is no reading failure: LerXml still returns true.
    ASSERT_TRUE(e.LerXml()) << e.Erro().toStdString();
    EXPECT_EQ(e.cStat, 217);
    EXPECT_TRUE(e.protMDFe.nProt.isEmpty());
    EXPECT_TRUE(e.XMLprotMDFe.isEmpty());
    EXPECT_TRUE(e.chMDFe.isEmpty());
    EXPECT_EQ(e.procEventoMDFe.Count(), 0);

    TRetConsSitMDFe s;
    s.Leitor().SetArquivo(situacao(132, 3));
    ASSERT_TRUE(s.LerXml()) << s.Erro().toStdString();
    EXPECT_EQ(s.protMDFe.nProt, QStringLiteral("935240000000123"));
    EXPECT_EQ(s.chMDFe, mdfefix::chaveMDFe(1));
    // XMLprotMDFe holds the element with its own opening and closing tags, not just its content.
    EXPECT_TRUE(s.XMLprotMDFe.startsWith(QLatin1String("<protMDFe")));
    EXPECT_TRUE(s.XMLprotMDFe.endsWith(QLatin1String("</protMDFe>")));
    EXPECT_EQ(s.procInfraSA.nProtDTe, QStringLiteral("123"));
    ASSERT_EQ(s.procEventoMDFe.Count(), 3);
    for (int n = 0; n < 3; ++n) {
        // One object joins both halves of an event: the sequence comes from eventoMDFe, the status
        // from retEventoMDFe, and XML keeps the surrounding procEventoMDFe. The items follow the
        // order of the answer.
        TRetEventoMDFe &r = s.procEventoMDFe.Items(n)->RetEventoMDFe();
        EXPECT_EQ(r.InfEvento.nSeqEvento, n + 1);
        EXPECT_EQ(r.cStat, 135);
        EXPECT_TRUE(r.XML.startsWith(QLatin1String("<procEventoMDFe")));
    }
    // Index 1 is the event built with n = 2, hence code 110112.
    EXPECT_EQ(s.procEventoMDFe.Items(1)->RetEventoMDFe().InfEvento.tpEvento, teEncerramento);

    // Well-formed XML with another root is refused by the return value, without an exception.
    TRetConsSitMDFe nada;
    nada.Leitor().SetArquivo(QStringLiteral("<outro/>"));
    EXPECT_FALSE(nada.LerXml());
}

// Reads a list with two open manifests, then the receipt of a sent batch.
TEST(ConsultasMDFe, NaoEncerradosERecibo)
{
    TRetConsMDFeNaoEnc n;
    n.Leitor().SetArquivo(QStringLiteral(
        "<retConsMDFeNaoEnc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><tpAmb>2</tpAmb><verAplic>SVRS"
        "</verAplic><cStat>111</cStat><xMotivo>Consulta não encerrados localizou MDF-e</xMotivo><cUF>35</cUF>"
        "<infMDFe><chMDFe>%1</chMDFe><nProt>935240000000001</nProt></infMDFe><infMDFe><chMDFe>%2</chMDFe>"
        "<nProt>935240000000002</nProt></infMDFe></retConsMDFeNaoEnc>")
                               .arg(mdfefix::chaveMDFe(1), mdfefix::chaveMDFe(2)));
    ASSERT_TRUE(n.LerXml()) << n.Erro().toStdString();
    EXPECT_EQ(n.cStat, 111);
    ASSERT_EQ(n.InfMDFe.Count(), 2);
    // The second item is checked because it shows that each infMDFe gets an entry of its own and
    // keeps its own protocol.
    EXPECT_EQ(n.InfMDFe.Items(1)->nProt, QStringLiteral("935240000000002"));

    TretEnvMDFe r;
    r.Leitor().SetArquivo(QStringLiteral(
        "<retEnviMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><tpAmb>2</tpAmb><cUF>35</cUF>"
        "<verAplic>SVRS</verAplic><cStat>103</cStat><xMotivo>Arquivo recebido com sucesso</xMotivo><infRec>"
        "<nRec>351000000000123</nRec><dhRecbto>2024-12-02T10:05:00-03:00</dhRecbto><tMed>1</tMed></infRec></retEnviMDFe>"));
    ASSERT_TRUE(r.LerXml()) << r.Erro().toStdString();
    EXPECT_EQ(r.cStat, 103);
    EXPECT_EQ(r.infRec.nRec, QStringLiteral("351000000000123"));
    EXPECT_EQ(r.infRec.tMed, 1);
    // The offset written in the text is kept in the date: -03:00 is -10800 seconds.
    EXPECT_EQ(r.infRec.dhRecbto.offsetSecs(), -3 * 3600);
}

} // namespace
