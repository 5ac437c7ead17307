// The distribution, registry and CSC messages: the request chosen by the fields set and valid
// against its schema; answers whose damaged or oversized items stay in the list beside the good
// ones, packed by the gzip program; the records and codes read.

#include "fiscal/nfe/mensagens/admcscnfce.h"
#include "fiscal/nfe/mensagens/conscad.h"
#include "fiscal/nfe/mensagens/distdfe.h"
#include "fiscal/nfe/model/pcnconversaonfe.h"
#include "support/imprime_qstring.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The complete attribute, not just the address: the generator receives it as it stands, and it
// reappears unchanged in the root tag the tests expect.
const QString NS_CONSULTAS = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
// An access key of 44 digits whose last one is the modulo 11 check digit: the first 43, weighted 2
// to 9 from the right, add up to 453, which leaves 2, and 11 - 2 = 9. Changing a digit here means
// recomputing it, because the tests need this key to be accepted.
const QString kChave = QStringLiteral("35240112345678000195550010000010011000010019");

// Joins a path to the root of the sources, taken from QVR_SOURCE_DIR. With the variable unset the
// prefix is empty, so the path starts at "/" and the schemas are not found.
QString fonte(const QString &relativo)
{
    return qEnvironmentVariable("QVR_SOURCE_DIR") + QLatin1Char('/') + relativo;
}

// Runs a program over a temporary file holding `entrada`; its output, or the error text.
QByteArray rodar(const QString &programa, QStringList args, const QByteArray &entrada, bool *ok = nullptr)
{
    // One directory serves all calls and is removed when the program ends. The counter names the
    // inputs e1, e2 and so on, so a call does not overwrite the file of an earlier one.
    static QTemporaryDir tmp;
    static int n = 0;
    const QString arq = tmp.filePath(QStringLiteral("e%1").arg(++n));
    QFile f(arq);
    f.open(QIODevice::WriteOnly);
    f.write(entrada);
    f.close();
    QProcess p;
    // The file goes last, after the options, as both xmllint and gzip take it. `args` is a copy,
    // so appending to it leaves the caller's list alone.
    p.start(programa, args << arq);
    p.waitForFinished(60000);
    // A crash and a non-zero exit code both count as failure; xmllint reports an invalid document
    // through the exit code.
    const bool certo = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = certo;
    return certo ? p.readAllStandardOutput() : p.readAllStandardError();
}

// Validates with xmllint and returns an empty string for a valid document, otherwise the messages
// of the program. Callers compare the result with QString(), so a failing test prints the schema
// errors themselves.
QString errosEsquema(const QByteArray &xml, const QString &xsd)
{
    bool ok = false;
    const QByteArray saida = rodar(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), xsd},
                                   xml, &ok);
    // The output is dropped on success so that empty can mean valid, whatever the program printed.
    return ok ? QString() : QString::fromUtf8(saida);
}

// Path of an NF-e schema by file name; the MDF-e test builds its own path because its schema sits
// in another folder.
QString esquemaNFe(const QString &nome)
{
    return fonte(QStringLiteral("data/schemas/nfe-PL_009_V4/") + nome);
}

// The docZip text of a document packed by the gzip program itself.
QByteArray gzipBase64(const QByteArray &dados)
{
    bool ok = false;
    // With -c the packed bytes go to standard output, where rodar() collects them, instead of
    // replacing the input file. gzip also stores the input's name in the header, so the reader is
    // tested with that optional field present.
    const QByteArray z = rodar(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-9")}, dados, &ok);
    // EXPECT and not ASSERT, since the fatal macros of gtest return without a value and do not
    // compile in a function that returns one.
    EXPECT_TRUE(ok);
    return z.toBase64();
}

// Takes off the nfeDadosMsg wrapper so that distDFeInt becomes the root element, which is what the
// schema validates. It removes the literal tags, so it would miss a wrapper written with
// attributes.
QString semGrupo(const QString &xml)
{
    QString x = xml;
    x.remove(QStringLiteral("<nfeDadosMsg>")).remove(QStringLiteral("</nfeDadosMsg>"));
    return x;
}

// Pins the precedence between the three fields: NSU wins over Chave, and Chave over ultNSU. The
// first two cases also set ultNSU to 500, which must not show up in the result. With neither of
// the first two set, distNSU is written even when ultNSU is empty.
TEST(DistDFeInt, UmGrupoDeConsultaPelaOrdemDosCampos)
{
    struct Caso {
        const char *nsu, *chave, *ult, *grupo;
    } casos[] = {
        {"123", "", "500", "<consNSU><NSU>000000000000123</NSU></consNSU>"},
        {"", "35240112345678000195550010000010011000010019", "500",
         "<consChNFe><chNFe>35240112345678000195550010000010011000010019</chNFe></consChNFe>"},
        {"", "", "", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
        {"", "", "987654321098765", "<distNSU><ultNSU>987654321098765</ultNSU></distNSU>"},
        {"", "", "abc", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
    };
    for (const Caso &c : casos) {
        // A new object per case, so no field or generated text carries over from the case before.
        TDistDFeInt d(QStringLiteral("1.01"), true, QStringLiteral("chNFe"), QStringLiteral("consChNFe"),
                      QStringLiteral("nfeDadosMsg"), NS_CONSULTAS);
        d.tpAmb = taHomologacao;
        d.cUFAutor = 35;
        d.CNPJCPF = QStringLiteral("12345678000195");
        // All three fields are assigned in each case; an empty text stands for a field not set.
        // NSUs are padded to 15 digits, so "123" becomes 000000000000123, while a text that is not
        // a number, "abc", gives fifteen zeros.
        d.NSU = QString::fromLatin1(c.nsu);
        d.Chave = QString::fromLatin1(c.chave);
        d.ultNSU = QString::fromLatin1(c.ult);
        // The result is not tested here; the exact text and the schema below decide the case.
        d.GerarXML();
        const QString xml = d.Gerador().ArquivoFormatoXML();
        EXPECT_EQ(xml, QStringLiteral("<nfeDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                      "versao=\"1.01\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>12345678000195</CNPJ>")
                           + QString::fromLatin1(c.grupo) + QStringLiteral("</distDFeInt></nfeDadosMsg>"));
        // The text comparison fixes what is written, and the schema confirms that the expected
        // text is itself a valid request.
        EXPECT_EQ(errosEsquema(semGrupo(xml).toUtf8(), esquemaNFe(QStringLiteral("distDFeInt_v1.01.xsd"))), QString())
            << c.grupo;
    }

    // a damaged key is an alert
    TDistDFeInt d(QStringLiteral("1.01"), true, QStringLiteral("chNFe"), QStringLiteral("consChNFe"),
                  QStringLiteral("nfeDadosMsg"), NS_CONSULTAS);
    d.CNPJCPF = QStringLiteral("12345678000195");
    // The check digit goes from 9 to 0 while the length stays at 44, so only the check digit can
    // give the damage away.
    d.Chave = kChave.left(43) + QLatin1Char('0');
    EXPECT_FALSE(d.GerarXML());
}

// The same class in its MDF-e form. An empty wrapper name leaves distDFeInt as the root, and
// cUFAutor is filled in below but must not appear, unlike in the NF-e form. tpAmb is never
// assigned and still comes out as 2.
TEST(DistDFeInt, FormaDoMDFe)
{
    TDistDFeInt d(QStringLiteral("1.00"), false, QStringLiteral("chMDFe"), QStringLiteral("consChMDFe"), QString(),
                  QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/mdfe\""));
    d.cUFAutor = 35;
    d.CNPJCPF = QStringLiteral("12345678000195");
    d.ultNSU = QStringLiteral("7");
    EXPECT_TRUE(d.GerarXML());
    const QString xml = d.Gerador().ArquivoFormatoXML();
    EXPECT_EQ(xml, QStringLiteral("<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
                                  "<CNPJ>12345678000195</CNPJ><distNSU><ultNSU>000000000000007</ultNSU></distNSU>"
                                  "</distDFeInt>"));
    const QString xsd = fonte(QStringLiteral("data/schemas/mdfe-PL_MDFeDistDFe_100/distDFeInt_v1.00.xsd"));
    // Stops here with the path when the schema is missing, instead of letting xmllint fail with a
    // message about the document.
    ASSERT_TRUE(QFile::exists(xsd)) << xsd.toStdString();
    EXPECT_EQ(errosEsquema(xml.toUtf8(), xsd), QString());
}

// Builds one item of the batch. The content goes in as given, with no encoding, so a test can pass
// packed data or damaged text alike.
QByteArray docZip(const QByteArray &nsu, const QByteArray &schema, const QByteArray &conteudo)
{
    return "<docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" + conteudo + "</docZip>";
}

// Wraps a batch in a complete answer. cStat, ultNSU and maxNSU are constants that do not depend on
// the items, so a test can tell them from the NSU of each document.
QByteArray resposta(const QByteArray &lote)
{
    return "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>2</tpAmb>"
           "<verAplic>1.0</verAplic><cStat>138</cStat><xMotivo>Documento(s) localizado(s)</xMotivo>"
           "<dhResp>2024-01-10T10:00:00-03:00</dhResp><ultNSU>000000000000009</ultNSU><maxNSU>000000000000012</maxNSU>"
           "<loteDistDFeInt>"
        + lote + "</loteDistDFeInt></retDistDFeInt>";
}

// Reads a batch of eight items, three good and five damaged in different ways, and checks that a
// failure stays inside its own item: the reading goes on, the count is complete and the good items
// are filled in.
TEST(RetDistDFeInt, ItensDanificadosNaoInterrompemALeitura)
{
    const QByteArray chave = kChave.toLatin1();
    // The name holds an escaped ampersand on purpose: the field must come back decoded while the
    // stored XML keeps the escape.
    const QByteArray resNFe = "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>" + chave
        + "</chNFe><CNPJ>12345678000195</CNPJ><xNome>A &amp; B COMERCIO</xNome><IE>111222333444</IE>"
          "<dhEmi>2024-01-05T09:30:00-03:00</dhEmi><tpNF>1</tpNF><vNF>150.50</vNF><dhRecbto>2024-01-05T09:31:00-03:00"
          "</dhRecbto><nProt>135240000000001</nProt><cSitNFe>1</cSitNFe></resNFe>";
    const QByteArray resEvento = "<resEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><cOrgao>35"
                                 "</cOrgao><CNPJ>12345678000195</CNPJ><chNFe>"
        + chave
        + "</chNFe><dhEvento>2024-01-06T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
          "<xEvento>Cancelamento</xEvento><dhRecbto>2024-01-06T10:00:05-03:00</dhRecbto><nProt>135240000000002</nProt>"
          "</resEvento>";
    // A full invoice with its protocol, cut down to the fields the summary uses. tpNF 0 must be
    // read as tnEntrada, and the protocol's cStat 101 as snCancelado.
    const QByteArray procNFe = "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe "
                               "Id=\"NFe"
        + chave
        + "\" versao=\"4.00\"><ide><tpNF>0</tpNF><dhEmi>2024-01-05T09:30:00-03:00</dhEmi></ide><emit><CNPJ>"
          "12345678000195</CNPJ><xNome>EMPRESA</xNome><IE>111222333444</IE></emit><total><ICMSTot><vNF>99.90</vNF>"
          "</ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt><chNFe>"
        + chave
        + "</chNFe><dhRecbto>2024-01-05T09:31:00-03:00</dhRecbto><nProt>135240000000001</nProt><digVal>abc=</digVal>"
          "<cStat>101</cStat></infProt></protNFe></nfeProc>";
    // Passes the limit by 1024 bytes once unpacked. A run of one repeated byte packs into a tiny
    // part of that, so the limit has to be applied to the unpacked size and not to the text
    // received.
    const QByteArray grande = gzipBase64(QByteArray(TRetDistDFeInt::TamanhoMaximoDocumento + 1024, 'x'));
    const QByteArray gz = gzipBase64(resNFe);

    RegistrarConversaoNFe(); // the NF-e event codes
    TRetDistDFeInt r(QStringLiteral("NFe"));
    // By index in the list: 0 is a good summary, 1 is not Base64, 2 is an event, 3 is cut in half
    // and padded, 4 has an unknown schema name over good data, 5 is oversized, 6 is a full invoice
    // and 7 unpacks well into something that is not XML.
    r.Leitor().SetArquivo(QString::fromUtf8(resposta(
        docZip("000000000000001", "resNFe_v1.01", gz) + docZip("000000000000002", "resNFe_v1.01", "@@@ não é base64 @@@")
        + docZip("000000000000003", "resEvento_v1.01", gzipBase64(resEvento))
        + docZip("000000000000004", "procNFe_v4.00", gz.left(gz.size() / 2) + "AAAA")
        + docZip("000000000000005", "resXYZ_v1.00", gz) + docZip("000000000000006", "procNFe_v4.00", grande)
        + docZip("000000000000007", "procNFe_v4.00", gzipBase64(procNFe))
        + docZip("000000000000008", "resNFe_v1.01", gzipBase64("texto qualquer")))));
    // True although five items are damaged: their errors belong to the items and not to the
    // answer.
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 138);
    EXPECT_EQ(r.ultNSU, QStringLiteral("000000000000009"));
    EXPECT_EQ(r.maxNSU, QStringLiteral("000000000000012"));
    // ASSERT, because the lines below index the list up to 7.
    ASSERT_EQ(r.docZip().Count(), 8);
    EXPECT_EQ(r.ItensComErro(), 5);

    const TdocZipCollectionItem &a = r.docZip()[0];
    EXPECT_EQ(a.Erro, QString());
    EXPECT_EQ(a.schema, schresNFe);
    EXPECT_EQ(a.resDFe.chDFe, kChave);
    EXPECT_EQ(a.resDFe.xNome, QStringLiteral("A & B COMERCIO"));
    EXPECT_EQ(a.resDFe.vNF, Currency::fromString(u"150.50"));
    // The packed document had no XML declaration; the reader puts one in front of it.
    EXPECT_TRUE(a.XML.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe")));
    EXPECT_TRUE(a.XML.contains(QStringLiteral("A &amp; B"))); // the document as it was, still XML

    const TdocZipCollectionItem &c = r.docZip()[2];
    EXPECT_EQ(c.schema, schresEvento);
    EXPECT_EQ(c.resEvento.tpEvento, teCancelamento);
    EXPECT_EQ(c.resEvento.nSeqEvento, 1);

    // The full invoice fills the same summary fields as a resNFe, so callers can read resDFe for
    // both kinds.
    const TdocZipCollectionItem &g = r.docZip()[6];
    EXPECT_EQ(g.Erro, QString());
    EXPECT_EQ(g.resDFe.chDFe, kChave);
    EXPECT_EQ(g.resDFe.cSitDFe, snCancelado);
    EXPECT_EQ(g.resDFe.tpNF, tnEntrada);
    EXPECT_EQ(g.resDFe.vNF, Currency::fromString(u"99.90"));

    // each damaged item keeps its NSU, its text as received and the cause
    for (int i : {1, 3, 4, 5, 7}) {
        const TdocZipCollectionItem &d = r.docZip()[i];
        EXPECT_FALSE(d.Erro.isEmpty()) << i;
        // Items were numbered from 1, so index 3 carries NSU 000000000000004. The fourteen fixed
        // zeros only give 15 digits while i + 1 has a single digit.
        EXPECT_EQ(d.NSU, QStringLiteral("00000000000000%1").arg(i + 1));
        EXPECT_FALSE(d.InfZip.isEmpty());
        EXPECT_TRUE(d.XML.isEmpty());
    }
    // The data of this item is intact; the schema name alone makes it an error.
    EXPECT_TRUE(r.docZip()[4].Erro.contains(QStringLiteral("não é um valor TSchemaDFe válido")));
    EXPECT_TRUE(r.docZip()[5].Erro.contains(QStringLiteral("16 MB")));

    // no retDistDFeInt
    TRetDistDFeInt vazio(QStringLiteral("NFe"));
    vazio.Leitor().SetArquivo(QStringLiteral("<outro/>"));
    EXPECT_FALSE(vazio.LerXml());
}

// Each request carries one identifier. IE wins over CNPJ in the first case, and otherwise the
// number of digits decides between CNPJ and CPF, whichever field it came in.
TEST(ConsCad, UmIdentificadorPorPedido)
{
    struct Caso {
        const char *ie, *cnpj, *cpf, *esperado;
        bool valido;
    } casos[] = {
        {"111222333444", "12345678000195", "", "<IE>111222333444</IE>", true},
        {"", "1027058000191", "", "<CNPJ>01027058000191</CNPJ>", true},
        {"", "", "12345678909", "<CPF>12345678909</CPF>", true},
        {"", "12345678909", "", "<CPF>12345678909</CPF>", true},
        {"", "123456", "", "<CPF>00000123456</CPF>", false},
    };
    // 13 digits are padded to a CNPJ of 14, 1027058000191 becoming 01027058000191, while 11 digits
    // in the CNPJ field are written as a CPF. The six digits of the last case are padded to 11 and
    // written too, but GerarXML() returns false.
    for (const Caso &c : casos) {
        TConsCad p;
        p.UF = QStringLiteral("SP");
        p.IE = QString::fromLatin1(c.ie);
        p.CNPJ = QString::fromLatin1(c.cnpj);
        p.CPF = QString::fromLatin1(c.cpf);
        EXPECT_EQ(p.GerarXML(), c.valido) << c.esperado;
        const QString xml = p.Gerador().ArquivoFormatoXML();
        EXPECT_EQ(xml, QStringLiteral("<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons>"
                                      "<xServ>CONS-CAD</xServ><UF>SP</UF>")
                           + QString::fromLatin1(c.esperado) + QStringLiteral("</infCons></ConsCad>"));
        // The invalid case still produces text, compared above, but is not put to the schema.
        if (c.valido) {
            EXPECT_EQ(errosEsquema(xml.toUtf8(), esquemaNFe(QStringLiteral("consCad_v2.00.xsd"))), QString());
        }
    }
}

// Reads an answer with two records and then a refusal with none.
TEST(RetConsCad, RegistrosLidos)
{
    TRetConsCad r;
    r.Leitor().SetArquivo(QStringLiteral(
        "<retConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons><verAplic>X</verAplic>"
        "<cStat>112</cStat><xMotivo>Consulta cadastro com mais de uma ocorrencia</xMotivo><UF>SP</UF>"
        "<CNPJ>1027058000191</CNPJ><dhCons>2024-01-10T10:00:00-03:00</dhCons><cUF>35</cUF>"
        "<infCad><IE>111</IE><CNPJ>12345678000195</CNPJ><UF>SP</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>"
        "<indCredCTe>0</indCredCTe><xNome>MATRIZ</xNome><dIniAtiv>2010-03-01</dIniAtiv><ender><xLgr>RUA</xLgr>"
        "<cMun>3550308</cMun><CEP>01001000</CEP></ender></infCad>"
        "<infCad><IE>222</IE><CNPJ>1027058000191</CNPJ><UF>SP</UF><cSit>0</cSit><indCredNFe>1</indCredNFe>"
        "<indCredCTe>0</indCredCTe><xNome>FILIAL</xNome></infCad></infCons></retConsCad>"));
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 112);
    ASSERT_EQ(r.InfCad().Count(), 2);
    EXPECT_EQ(r.InfCad()[0].xNome, QStringLiteral("MATRIZ"));
    EXPECT_EQ(r.InfCad()[0].cMun, 3550308);
    // The postal code is kept as a number, so 01001000 loses its leading zero.
    EXPECT_EQ(r.InfCad()[0].CEP, 1001000);
    EXPECT_EQ(r.InfCad()[0].dIniAtiv.toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("2010-03-01"));
    EXPECT_EQ(r.InfCad()[1].cSit, 0);
    EXPECT_EQ(r.CNPJ, QStringLiteral("01027058000191")); // the last record's, padded

    TRetConsCad recusa;
    recusa.Leitor().SetArquivo(QStringLiteral(
        "<retConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons><verAplic>X</verAplic>"
        "<cStat>259</cStat><xMotivo>Rejeicao</xMotivo><UF>SP</UF><CNPJ>12345678000195</CNPJ>"
        "<dhCons>2024-01-10T10:00:00-03:00</dhCons><cUF>35</cUF></infCons></retConsCad>"));
    ASSERT_TRUE(recusa.LerXml());
    EXPECT_EQ(recusa.cStat, 259);
    // With no infCad in the answer the list still holds one blank record, so a count of 1 does not
    // prove that a taxpayer was found; cStat tells the two apart.
    ASSERT_EQ(recusa.InfCad().Count(), 1);
    EXPECT_EQ(recusa.InfCad()[0].xNome, QString());
}

// Covers the requests for query and revocation and the reading of an accepted and a refused
// answer.
TEST(AdmCSCNFCe, PedidosERespostas)
{
    TAdmCSCNFCe p;
    p.Versao = QStringLiteral("1.00");
    p.raizCNPJ = QStringLiteral("12345678");
    // The query is written without a dadosCsc group, and tpAmb comes out as 2 without being
    // assigned.
    p.indOP = ioConsultaCSC;
    EXPECT_TRUE(p.GerarXML());
    EXPECT_EQ(p.Gerador().ArquivoFormatoXML(),
              QStringLiteral("<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
                             "<indOp>1</indOp><raizCNPJ>12345678</raizCNPJ></admCscNFCe>"));
    // The same object is used again: the second text must be a complete new message, now with
    // operation 3 and the dadosCsc group.
    p.indOP = ioRevogaCSC;
    // Written with six digits, 000007, and read back as the number 7 in the answer below.
    p.idCsc = 7;
    p.codigoCsc = QStringLiteral("QVRTESTECSC00007");
    EXPECT_TRUE(p.GerarXML());
    EXPECT_TRUE(p.Gerador().ArquivoFormatoXML().endsWith(
        QStringLiteral("<indOp>3</indOp><raizCNPJ>12345678</raizCNPJ><dadosCsc><idCsc>000007</idCsc>"
                       "<codigoCsc>QVRTESTECSC00007</codigoCsc></dadosCsc></admCscNFCe>")));

    TRetAdmCSCNFCe r;
    r.Leitor().SetArquivo(QStringLiteral(
        "<retAdmCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp>"
        "<cStat>150</cStat><xMotivo>Ok</xMotivo><dadosCsc><idCsc>000001</idCsc><codigoCsc>AAAA</codigoCsc></dadosCsc>"
        "<dadosCsc><idCsc>000007</idCsc><codigoCsc>BBBB</codigoCsc></dadosCsc></retAdmCscNFCe>"));
    ASSERT_TRUE(r.LerXml());
    ASSERT_EQ(r.dadosCsc().Count(), 2);
    EXPECT_EQ(r.dadosCsc()[1].idCsc, 7);
    EXPECT_EQ(r.dadosCsc()[1].codigoCsc, QStringLiteral("BBBB"));

    TRetAdmCSCNFCe s;
    s.Leitor().SetArquivo(QStringLiteral("<retAdmCscNFCe versao=\"1.00\"><tpAmb>2</tpAmb><indOp>3</indOp><cStat>154"
                                         "</cStat><xMotivo>Rejeicao</xMotivo></retAdmCscNFCe>"));
    ASSERT_TRUE(s.LerXml());
    EXPECT_EQ(s.indOP, ioRevogaCSC);
    // As in the registry answer, a refusal without dadosCsc leaves one blank item, recognised here
    // by idCsc 0.
    ASSERT_EQ(s.dadosCsc().Count(), 1);
    EXPECT_EQ(s.dadosCsc()[0].idCsc, 0);
}

} // namespace
