// The status and receipt messages: the request bytes per group, and the answers read with their
// protocols only when the batch is processed.

#include "fiscal/nfe/mensagens/mensagensdfe.h"
#include "support/imprime_qstring.h"

#include <gtest/gtest.h>

namespace {

// Checks the request builders and the answer readers on strings alone, with no connection. A
// request has its public fields filled, then GerarXML builds the text and Gerador() gives it back;
// an answer is handed to Leitor() first, then LerXml or LerXML fills the fields that are compared.
// The return value matters on both sides: false from a builder reports an alert on a field, while
// false from a reader means that the expected root element was not found. NS is the namespace
// attribute the callers pass to each request.
const QString NS = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\"");

TEST(ConsStatServ, PedidosPorGrupo)
{
    // The group is appended to the root name, and the flag decides whether cUF is written. The
    // MDFe case still sets cUF to 35 below, so its absence from the text comes from the flag and
    // not from a missing value.
    struct Caso {
        QString grupo;
        bool cUF;
        QString esperado;
    } casos[] = {
        {QString(), true,
         "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
         "<xServ>STATUS</xServ></consStatServ>"},
        {"MDFe", false,
         "<consStatServMDFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
         "<xServ>STATUS</xServ></consStatServMDFe>"},
        {"CTe", true,
         "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
         "<xServ>STATUS</xServ></consStatServCTe>"},
    };
    for (const Caso &c : casos) {
        TConsStatServ pedido(QStringLiteral("4.00"), NS, c.grupo, c.cUF);
        pedido.tpAmb = taHomologacao;
        pedido.cUF = 35;
        EXPECT_TRUE(pedido.GerarXML());
        EXPECT_EQ(pedido.Gerador().ArquivoFormatoXML(), c.esperado);
    }
    TConsStatServ pedido(QStringLiteral("4.00"), NS, QString(), true);
    // Only the ending is checked: this request has no receipt number that could give its file a
    // fixed name.
    EXPECT_TRUE(pedido.ObterNomeArquivo().endsWith(QStringLiteral("-ped-sta.xml")));
}

TEST(ConsReciDFe, PedidoEAlertaDeTamanho)
{
    TConsReciDFe pedido(QStringLiteral("4.00"), QStringLiteral("NFe"), NS);
    // Production is written as tpAmb 1, while the status requests above write 2 for homologation.
    pedido.tpAmb = taProducao;
    pedido.nRec = QStringLiteral("351000000012345");
    EXPECT_TRUE(pedido.GerarXML());
    EXPECT_EQ(pedido.Gerador().ArquivoFormatoXML(),
              QStringLiteral("<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>1</tpAmb>"
                             "<nRec>351000000012345</nRec></consReciNFe>"));
    EXPECT_EQ(pedido.ObterNomeArquivo(), QStringLiteral("351000000012345-ped-rec.xml"));

    // Four digits instead of the fifteen above raise an alert, yet the element is still written: a
    // false result does not mean that the text is empty.
    pedido.nRec = QStringLiteral("1234");
    EXPECT_FALSE(pedido.GerarXML());
    EXPECT_TRUE(pedido.Gerador().ArquivoFormatoXML().contains(QStringLiteral("<nRec>1234</nRec>")));
}

TEST(RetConsStatServ, LeResposta)
{
    // Braces are needed: with parentheses, this line would declare a function that returns a
    // TRetConsStatServ.
    TRetConsStatServ r{QString()};
    r.Leitor().SetArquivo(QStringLiteral(
        "<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
        "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>107</cStat><xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF>"
        "<dhRecbto>2024-03-05T10:11:12-03:00</dhRecbto><tMed>3</tMed><xObs>obs</xObs></retConsStatServ>"));
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.versao, QStringLiteral("4.00"));
    EXPECT_EQ(r.tpAmb, taHomologacao);
    EXPECT_EQ(r.cStat, 107);
    EXPECT_EQ(r.xMotivo, QStringLiteral("Serviço em Operação"));
    EXPECT_EQ(r.cUF, 35);
    EXPECT_EQ(r.tMed, 3);
    EXPECT_EQ(r.xObs, QStringLiteral("obs"));
    // The time is kept as written, 10:11:12, with the -03:00 offset neither applied nor converted
    // to the machine's zone.
    EXPECT_EQ(r.dhRecbto, TDateTime::encodeDateTime(2024, 3, 5, 10, 11, 12));

    // With the group CTe the reader looks for a root ending in CTe, so an otherwise readable
    // answer under the plain name is refused.
    TRetConsStatServ cte(QStringLiteral("CTe"));
    cte.Leitor().SetArquivo(QStringLiteral("<retConsStatServ><cStat>107</cStat></retConsStatServ>"));
    EXPECT_FALSE(cte.LerXml());
}

// Builds one protocol as the authority would send it. Each arg call fills every place with its
// marker, so the key goes into both Id and chNFe, and the status into both cStat and xMotivo.
// Without infProt only the empty outer element is left.
QString protocolo(const QString &chave, int cStat, bool comInfProt = true)
{
    if (!comInfProt)
        return QStringLiteral("<protNFe versao=\"4.00\"></protNFe>");
    return QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID%1\"><tpAmb>2</tpAmb><verAplic>V1</verAplic>"
                          "<chNFe>%1</chNFe><dhRecbto>2024-03-05T10:11:12-03:00</dhRecbto><nProt>135240000000001</nProt>"
                          "<digVal>abc=</digVal><cStat>%2</cStat><xMotivo>motivo %2</xMotivo></infProt></protNFe>")
        .arg(chave)
        .arg(cStat);
}

TEST(RetConsReciDFe, ProtocolosSoComLoteProcessado)
{
    const QString k1(44, QLatin1Char('1')), k2(44, QLatin1Char('2')), k3(44, QLatin1Char('3'));
    const QString prots = protocolo(k1, 100) + protocolo(k2, 539) + protocolo(k3, 100, false);
    // Both answers carry the same three protocols. 104, a processed batch, yields all three; 105,
    // one still being processed, must yield none even though they are in the text.
    struct Caso {
        int cStat;
        int itens;
    } casos[] = {{104, 3}, {105, 0}};
    for (const Caso &c : casos) {
        TRetConsReciDFe r(QStringLiteral("NFe"));
        // The protocols go in last and have no markers of their own left, so the status number
        // cannot land inside one of them.
        r.Leitor().SetArquivo(QStringLiteral("<retConsReciNFe versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>V1</verAplic>"
                                             "<nRec>351000000012345</nRec><cStat>%1</cStat><xMotivo>m</xMotivo>"
                                             "<cUF>35</cUF>%2</retConsReciNFe>")
                                  .arg(c.cStat)
                                  .arg(prots));
        ASSERT_TRUE(r.LerXML());
        EXPECT_EQ(r.cStat, c.cStat);
        EXPECT_EQ(r.nRec, QStringLiteral("351000000012345"));
        ASSERT_EQ(r.ProtDFe().Count(), c.itens);
        // With an empty list there is nothing to index, so the checks on the items are skipped.
        if (c.itens == 0)
            continue;
        EXPECT_EQ(r.ProtDFe()[0].chDFe, k1);
        EXPECT_EQ(r.ProtDFe()[0].cStat, 100);
        EXPECT_EQ(r.ProtDFe()[0].Id, QStringLiteral("ID") + k1);
        // The protocol is kept as the exact text received, not rebuilt from its fields, so a
        // signature within it could still be verified.
        EXPECT_EQ(r.ProtDFe()[0].XMLprotDFe, protocolo(k1, 100));
        EXPECT_EQ(r.ProtDFe()[1].chDFe, k2);
        EXPECT_EQ(r.ProtDFe()[1].xMotivo, QStringLiteral("motivo 539"));
        // A protocol without infProt still takes its place in the list: the raw text is kept,
        // while the key stays empty and the status 0. Callers have to expect such an entry.
        EXPECT_FALSE(r.ProtDFe()[2].XMLprotDFe.isEmpty());
        EXPECT_TRUE(r.ProtDFe()[2].chDFe.isEmpty());
        EXPECT_EQ(r.ProtDFe()[2].cStat, 0);
    }
}

TEST(RetEnvNFe, LeReciboEAusencia)
{
    TretEnvNFe r;
    r.Leitor().SetArquivo(QStringLiteral("<retEnviNFe versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>V</verAplic>"
                                         "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
                                         "<infRec><nRec>351000000012345</nRec><tMed>1</tMed></infRec></retEnviNFe>"));
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 103);
    EXPECT_EQ(r.infRec().nRec, QStringLiteral("351000000012345"));
    EXPECT_EQ(r.infRec().tMed, 1);

    // An unknown root makes the reader return false and leaves cStat at 0, so an unread answer
    // cannot be taken for a real status.
    TretEnvNFe vazio;
    vazio.Leitor().SetArquivo(QStringLiteral("<outro/>"));
    EXPECT_FALSE(vazio.LerXml());
    EXPECT_EQ(vazio.cStat, 0);
}

} // namespace
