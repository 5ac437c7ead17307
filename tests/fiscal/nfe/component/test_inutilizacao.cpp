// Number-range voiding: the identifier, the justification's rule, the signed inutNFe against its
// schema and signature, the ProcInutNFe file of a 102 that a later 563 leaves intact, a used number
// (241), and the stored file read back.

#include "componente_fixture.h"
#include "support/certificados.h"

#include "fiscal/nfe/component/inutilizacao.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace comptest;

namespace {

// Exercises number-range voiding on two levels: one test fills a TinutNFe by hand and checks the
// text it generates, while the Inutilizacao fixture sends through nfe->Inutilizar to the test
// authority and compares the recorded request, the service's fields and the file under inu. The
// fixture turns saving on, and one test turns it off for its first call. The tests of a repeated
// range depend on order, since the first call must be registered before the second can be answered
// with 563. The helpers have xmlsec1 sign the same template, so digest and signature are checked
// against an outside computation.
const QString kCNPJInutilizacao = QStringLiteral("12345678000195");
const QString kJustificativaInutilizacao = QStringLiteral("Numeracao pulada por falha do sistema");

QByteArray lerArquivoInutilizacao(const QString &caminho)
{
    // A file that cannot be opened gives an empty array, so callers assert on emptiness before
    // they compare contents.
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(InutNFe, IdentificadorEAno)
{
    struct Caso {
        int cUF, ano;
        const char *doc;
        int serie, ini, fin;
        const char *id;
    };
    // The identifier is "ID", state (2), year (2), document (14), model (2), series (3), first and
    // last number (9 each). Row one becomes 35 24 12345678000195 55 001 000000010 000000012: the
    // punctuation goes and 2024 shrinks to 24. The third row fills the series and last-number
    // fields to their full width, and the fourth pads an 11-digit document with three zeros on the
    // left.
    const Caso casos[] = {
        {35, 2024, "12.345.678/0001-95", 1, 10, 12, "ID35241234567800019555001000000010000000012"},
        {35, 24, "12345678000195", 1, 10, 12, "ID35241234567800019555001000000010000000012"},
        {41, 2009, "12345678000195", 999, 1, 999999999, "ID41091234567800019555999000000001999999999"},
        {51, 2024, "12345678909", 1, 10, 12, "ID51240001234567890955001000000010000000012"},
    };
    for (const Caso &c : casos) {
        TinutNFe i;
        i.cUF = c.cUF;
        i.ano = c.ano;
        i.CNPJ = QString::fromLatin1(c.doc);
        i.modelo = 55;
        i.serie = c.serie;
        i.nNFIni = c.ini;
        i.nNFFin = c.fin;
        i.xJust = kJustificativaInutilizacao;
        i.Versao = QStringLiteral("4.00");
        i.tpAmb = taHomologacao;
        // GerarXML has to run before the checks below, because it fills IDInutilizacao and
        // rewrites ano in place as two digits.
        EXPECT_TRUE(i.GerarXML()) << c.id << " " << i.Gerador().ListaDeAlertas().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(i.IDInutilizacao, QString::fromLatin1(c.id));
        EXPECT_EQ(i.ano, c.ano % 100);
        const QString xml = i.Gerador().ArquivoFormatoXML();
        // For 2009 the field holds 9 but the element must still read 09, hence the padded format.
        EXPECT_TRUE(xml.contains(QString::asprintf("<ano>%02d</ano>", c.ano % 100))) << xml.toStdString();
        // The row for state 51 is the one with an 11-digit document: the XML carries it unpadded
        // in a CPF element, unlike the identifier.
        if (c.cUF == 51) {
            EXPECT_TRUE(xml.contains(QStringLiteral("<CPF>12345678909</CPF>"))) << xml.toStdString();
        }
        // The request's file name is the identifier without its leading "ID".
        EXPECT_EQ(i.ObterNomeArquivo(), QString::fromLatin1(c.id).mid(2) + QStringLiteral("-ped-inu.xml"));
    }
    // a last number below the first is an alert; the request is still written
    TinutNFe i;
    i.cUF = 35;
    i.ano = 24;
    i.CNPJ = kCNPJInutilizacao;
    i.modelo = 65;
    i.serie = 1;
    i.nNFIni = 12;
    i.nNFFin = 10;
    i.xJust = kJustificativaInutilizacao;
    EXPECT_FALSE(i.GerarXML());
    EXPECT_TRUE(i.Gerador().ListaDeAlertas().join(QLatin1Char('|')).contains(
        QStringLiteral("O numero final não pode ser menor que o inicial")));
    EXPECT_TRUE(i.Gerador().ArquivoFormatoXML().contains(QStringLiteral("<nNFFin>10</nNFFin>")));
}

// The text of an element, or the element emptied.
QByteArray valorInutilizacao(const QByteArray &xml, const char *tag)
{
    // Matches only a tag written without prefix or attributes. The class [^<] also accepts line
    // breaks, so a base64 value wrapped over several lines is captured whole.
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(tag)));
    return re.match(QString::fromUtf8(xml)).captured(1).toUtf8();
}
QByteArray esvaziarInutilizacao(QByteArray xml, const char *tag)
{
    // Works on its own copy and empties the first occurrence only. With
    // <DigestValue>abc</DigestValue>, a is 0, the opening tag is 13 long and b is 16, so 3 bytes
    // go from position 13. A missing tag leaves the text as it came.
    const QByteArray abre = QByteArray("<") + tag + ">";
    const qsizetype a = xml.indexOf(abre);
    const qsizetype b = xml.indexOf(QByteArray("</") + tag + ">", a);
    if (a >= 0 && b > a)
        xml.remove(a + abre.size(), b - a - abre.size());
    return xml;
}

// xmlsec1 signing the same template with the same key.
QByteArray assinarComXmlSec1Inutilizacao(const QByteArray &modelo)
{
    // The directory and both files vanish when the function returns, so the result is read into
    // memory first.
    QTemporaryDir d;
    const QString entrada = d.filePath(QStringLiteral("modelo.xml"));
    const QString saida = d.filePath(QStringLiteral("assinado.xml"));
    QFile f(entrada);
    f.open(QIODevice::WriteOnly);
    f.write(modelo);
    // Closing flushes the template to disk before the other process opens it.
    f.close();
    QProcess p;
    qvrtest::PrepararProcesso(p, QStringLiteral("xmlsec1"));
    // Without a DTD xmlsec1 does not know that the Id attribute of infInut is an identifier;
    // --id-attr declares it so that the signature's reference can be resolved.
    p.start(QStringLiteral("xmlsec1"),
            {QStringLiteral("--sign"), QStringLiteral("--pkcs12"), QString::fromStdString(certs().clientPfx),
             QStringLiteral("--pwd"), QString::fromStdString(certs().clientPfxPassword), QStringLiteral("--id-attr:Id"),
             QStringLiteral("infInut"), QStringLiteral("--output"), saida, entrada});
    // If xmlsec1 fails there is no output file to open, and the empty result is what the caller
    // asserts against.
    p.waitForFinished(60000);
    QFile o(saida);
    return o.open(QIODevice::ReadOnly) ? o.readAll() : QByteArray();
}

class Inutilizacao : public Componente {
protected:
    void SetUp() override
    {
        Componente::SetUp();
        nfe->Configuracoes().Arquivos().Salvar = true;
        nfe->Configuracoes().Arquivos().PathInu = dir.filePath(QStringLiteral("inu"));
    }
};

// Blanks at both ends are dropped before the length is measured: 14 characters inside spaces are
// refused, 15 are accepted and kept trimmed. A text of spaces alone gets its own message rather
// than the one about length.
TEST_F(Inutilizacao, Justificativa)
{
    TNFeInutilizacao &s = nfe->WebServices().Inutilizacao();
    EXPECT_EQ(falha([&] { s.SetJustificativa(QStringLiteral("   ")); }),
              QStringLiteral("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"));
    EXPECT_EQ(falha([&] { s.SetJustificativa(QStringLiteral("  12345678901234  ")); }),
              QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no "
                             "minimo 15 caracteres"));
    EXPECT_EQ(falha([&] { s.SetJustificativa(QStringLiteral("  123456789012345  ")); }), QString());
    EXPECT_EQ(s.Justificativa(), QStringLiteral("123456789012345"));
    // The justification is valid here, so the wrong check digits of the CNPJ are the sole reason
    // for the refusal.
    EXPECT_EQ(falha([&] { nfe->Inutilizar(QStringLiteral("12345678000100"), kJustificativaInutilizacao, 2024, 1, 10, 12); }),
              QStringLiteral("CNPJ: 12345678000100, inválido."));
    // Both rules are applied locally, before a request goes out.
    EXPECT_EQ(aut->pedidosDe("inutilizacao"), 0);
}

TEST_F(Inutilizacao, HomologadaEDepoisRepetidaGuardaOArquivo)
{
    ASSERT_TRUE(nfe->Inutilizar(kCNPJInutilizacao, kJustificativaInutilizacao, 2024, 1, 10, 12));
    TNFeInutilizacao &s = nfe->WebServices().Inutilizacao();
    EXPECT_EQ(s.cStat, 102);
    EXPECT_FALSE(s.Protocolo.isEmpty());
    // State 35 and model 65 are not arguments of Inutilizar; they come from the component's
    // configuration.
    const QString id = QStringLiteral("ID35241234567800019565001000000010000000012");
    EXPECT_EQ(s.ID, id);

    const auto pedidos = aut->pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].servico, "inutilizacao");
    EXPECT_EQ(comptest::errosEsquema(pedidos[0].xml, QStringLiteral("inutNFe_v4.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(pedidos[0].xml, QStringLiteral("infInut")), QString());
    // What was sent must be byte for byte what was signed, since a change inside infInut after
    // signing would invalidate the digest.
    EXPECT_EQ(pedidos[0].xml, s.InutAssinado());
    // the values xmlsec1 computes from the same template and key
    const QByteArray deles = assinarComXmlSec1Inutilizacao(
        esvaziarInutilizacao(esvaziarInutilizacao(esvaziarInutilizacao(s.InutAssinado(), "DigestValue"), "SignatureValue"), "X509Certificate"));
    ASSERT_FALSE(deles.isEmpty());
    EXPECT_EQ(valorInutilizacao(s.InutAssinado(), "DigestValue"), valorInutilizacao(deles, "DigestValue"));
    // xmlsec1 breaks its base64 into lines; simplified turns the breaks into spaces and replace
    // removes them, leaving one run to compare.
    EXPECT_EQ(valorInutilizacao(s.InutAssinado(), "SignatureValue"), valorInutilizacao(deles, "SignatureValue").simplified().replace(" ", ""));

    // Copied by value because s refers to the live service, which the second call updates.
    const QString arquivo = s.NomeArquivo;
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("/inu/") + id.mid(2) + QStringLiteral("-procInutNFe.xml")))
        << arquivo.toStdString();
    const QByteArray guardado = lerArquivoInutilizacao(arquivo);
    ASSERT_FALSE(guardado.isEmpty());
    EXPECT_EQ(comptest::errosEsquema(guardado, QStringLiteral("procInutNFe_v4.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(guardado, QStringLiteral("infInut")), QString());
    EXPECT_EQ(QString::fromUtf8(guardado), s.XML_ProcInutNFe);

    // the stored file reads back into the request and its answer
    TinutNFe lido;
    ASSERT_TRUE(lido.LerXML(arquivo));
    EXPECT_EQ(lido.IDInutilizacao, id);
    EXPECT_EQ(lido.CNPJ, kCNPJInutilizacao);
    EXPECT_EQ(lido.modelo, 65);
    EXPECT_EQ(lido.nNFIni, 10);
    EXPECT_EQ(lido.nNFFin, 12);
    EXPECT_EQ(lido.ano, 24);
    EXPECT_EQ(lido.xJust, kJustificativaInutilizacao);
    EXPECT_FALSE(lido.signature().SignatureValue.isEmpty());
    EXPECT_EQ(lido.RetInutNFe().cStat, 102);
    EXPECT_EQ(lido.RetInutNFe().nProt, s.Protocolo);
    EXPECT_EQ(lido.RetInutNFe().nNFFin, 12);

    // the same range again: 563 raises, and the file of the voiding keeps its protocol
    const QString protocolo = s.Protocolo;
    const QString msg = falha([&] { nfe->Inutilizar(kCNPJInutilizacao, kJustificativaInutilizacao, 2024, 1, 10, 12); });
    EXPECT_TRUE(msg.contains(QStringLiteral("mesma faixa"))) << msg.toStdString();
    // After the refusal the service holds a mixture: cStat tells of the 563, while NomeArquivo,
    // Protocolo and XML_ProcInutNFe still describe the registered voiding.
    EXPECT_EQ(s.cStat, 563);
    EXPECT_EQ(s.NomeArquivo, arquivo);
    EXPECT_EQ(lerArquivoInutilizacao(arquivo), guardado);
    EXPECT_TRUE(guardado.contains("<nProt>" + protocolo.toLatin1() + "</nProt>"));
    // and that voiding is what the service hands on, its recording perhaps lost after it came
    EXPECT_EQ(s.XML_ProcInutNFe, QString::fromUtf8(guardado));
    EXPECT_EQ(s.Protocolo, protocolo);
}

// The counterpart of the previous test: with saving off the 102 leaves no file, so there is
// nothing to preserve and the later 563 is what gets stored.
TEST_F(Inutilizacao, RepetidaSemArquivoGuardaO563)
{
    nfe->Configuracoes().Arquivos().Salvar = false;
    ASSERT_TRUE(nfe->Inutilizar(kCNPJInutilizacao, kJustificativaInutilizacao, 2024, 2, 20, 20));
    EXPECT_FALSE(QFile::exists(nfe->WebServices().Inutilizacao().NomeArquivo));
    nfe->Configuracoes().Arquivos().Salvar = true;
    // falha absorbs the exception that the 563 raises; its text is ignored because the stored file
    // is the subject.
    falha([&] { nfe->Inutilizar(kCNPJInutilizacao, kJustificativaInutilizacao, 2024, 2, 20, 20); });
    TinutNFe lido;
    ASSERT_TRUE(lido.LerXML(nfe->WebServices().Inutilizacao().NomeArquivo));
    EXPECT_EQ(lido.RetInutNFe().cStat, 563);
}

TEST_F(Inutilizacao, NumeroUsadoRecusado)
{
    // Number 31 lies inside 30 to 32 without being either end, so the refusal shows that the whole
    // range is examined.
    NotaFiscal &n = adicionar(*nfe, 31);
    ASSERT_TRUE(nfe->Enviar(1, false, true, false));
    nfe->FecharPendente(n.NumID());
    // Numbers are counted per series, so the range must use the series of the authorised note or
    // it would not meet number 31.
    const int serie = n.NFe().Ide.serie;
    const QString msg = falha([&] { nfe->Inutilizar(kCNPJInutilizacao, kJustificativaInutilizacao, 2024, serie, 30, 32); });
    EXPECT_TRUE(msg.contains(QStringLiteral("Um numero da faixa ja foi utilizado"))) << msg.toStdString();
    EXPECT_EQ(nfe->WebServices().Inutilizacao().cStat, 241);
    // Unlike a 563 with no earlier file, a 241 leaves no procInutNFe behind.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("inu"))).entryList({QStringLiteral("*-procInutNFe.xml")}).isEmpty());
}

} // namespace

namespace {

// The justification as the authority reads it: the text of its xJust element, entities decoded.
QString justificativaRecebidaInutilizacao(const QByteArray &xml)
{
    // A real XML reader is used because valorInutilizacao would return the escaped form, with
    // &amp; in place of &.
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("xJust"))
            return r.readElementText();
    return QString();
}

// The ampersand and angle brackets must be escaped exactly once: escaping twice would make the
// authority read "A &amp; B", and not escaping would break the XML. The same text must also come
// back from the stored file.
TEST_F(Inutilizacao, JustificativaChegaComoFoiEscrita)
{
    const QString texto = QStringLiteral("Falha A & B <no> sistema");
    ASSERT_TRUE(nfe->Inutilizar(kCNPJInutilizacao, texto, 2024, 3, 40, 41));
    const auto pedidos = aut->pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(justificativaRecebidaInutilizacao(pedidos[0].xml), texto) << pedidos[0].xml.toStdString();
    EXPECT_EQ(comptest::errosAssinatura(pedidos[0].xml, QStringLiteral("infInut")), QString());
    TinutNFe lido;
    ASSERT_TRUE(lido.LerXML(nfe->WebServices().Inutilizacao().NomeArquivo));
    EXPECT_EQ(lido.xJust, texto);
}

} // namespace
