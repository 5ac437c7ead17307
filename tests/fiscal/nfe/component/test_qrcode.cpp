// QR-code texts, the contingency data key and the settings stored by rule, against independent
// computations (openssl dgst, a plain mod-11).

#include "componente_fixture.h"

#include "fiscal/nfe/fixtures/nfe_fixtures.h"

#include <QProcess>

using namespace comptest;

namespace {

// Checks values the component derives by rule, namely QR-code addresses, the contingency data key,
// the CSC identifier and the schema chosen for a text, against results worked out here. This
// helper feeds the hashed text to openssl on standard input and keeps the last word of its output
// in capitals, the form in which the address ends. mod11 plays the same part for the contingency
// key, so neither result is compared with the code that produced it.
QString sha1OpensslQrcode(const QByteArray &dados)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha1")});
    p.waitForStarted();
    p.write(dados);
    // Closing the channel signals the end of the input; without it openssl would go on waiting for
    // data and never print the digest.
    p.closeWriteChannel();
    p.waitForFinished();
    const QString out = QString::fromLatin1(p.readAll()).trimmed();
    return out.mid(out.lastIndexOf(QLatin1Char(' ')) + 1).toUpper();
}

TEST(QRCode, TabelaDeVersoesEUFs)
{
    const QString chave = QStringLiteral("35260112345678000195650010000010011102030405");
    // Digit 35 of the key is the emission type, 1 in the first key and 9 in this one. The 9 makes
    // the version 2 text carry more fields: the day (15, from 2026-01-15), the total and the
    // digest in hexadecimal.
    const QString chaveOff = QStringLiteral("35260112345678000195650010000010019102030409");
    struct Caso {
        TpcnVersaoQrCode versao;
        int uf;
        QString chave;
        QString idCSC;
        QString parametros; // the text hashed, without token and CSC
        QString resultadoInicio;
    } casos[] = {
        {veqr200, 35, chave, "12", chave + "|2|2|", "https://q/qrcode?p=" + chave + "|2|2|12|"},
        {veqr200, 41, chaveOff, "abc",
         chaveOff + "|2|2|15|12.50|" + QString::fromLatin1(QByteArray("dig").toHex()) + "|",
         "https://q/qrcode?p=" + chaveOff + "|2|2|15|12.50|"},
        {veqr100, 50, chave, "12",
         "chNFe=" + chave + "&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi="
             + QString::fromLatin1(QByteArray("2026-01-15T10:30:00-03:00").toHex()) + "&vNF=12.50&vICMS=1.00&digVal="
             + QString::fromLatin1(QByteArray("dig").toHex()) + "&cIdToken=",
         "https://q/qrcode?chNFe="},
        {veqr000, 33, chave, "12",
         "chNFe=" + chave + "&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi="
             + QString::fromLatin1(QByteArray("2026-01-15T10:30:00-03:00").toHex().toUpper()) + "&vNF=12.50&vICMS=1.00&digVal="
             + QString::fromLatin1(QByteArray("dig").toHex().toUpper()) + "&cIdToken=",
         "https://q/qrcode?chNFe="},
    };
    for (const Caso &c : casos) {
        TDadosQRCode d;
        d.URLBase = QStringLiteral("https://q/qrcode");
        d.UFCodigo = c.uf;
        d.Chave = c.chave;
        d.Destinatario = c.versao == veqr200 ? QString() : QStringLiteral("12345678909");
        // The date is where the case of the hexadecimal shows: its hyphen is 2d under veqr100 and
        // 2D under veqr000, while "dig" gives 646967 either way.
        d.DataEmissaoTexto = QStringLiteral("2026-01-15T10:30:00-03:00");
        d.vNF = QStringLiteral("12.50");
        d.vICMS = QStringLiteral("1.00");
        d.DigestValue = QStringLiteral("dig");
        d.Versao = c.versao;
        d.IdCSC = c.idCSC;
        d.CSC = kCSC;
        const QString qr = MontarURLQRCode(d);
        bool ok = false;
        const int id = c.idCSC.toInt(&ok);
        // Version 2 writes the identifier as a plain number and the older ones pad it to six
        // digits: "12" gives 12 or 000012. A text that is not a number counts as 0.
        const QString token = c.versao == veqr200 ? QString::number(ok ? id : 0)
                                                  : QStringLiteral("%1").arg(ok ? id : 0, 6, 10, QLatin1Char('0'));
        // The CSC closes the hashed text, directly after the token with no separator.
        const QString hash = sha1OpensslQrcode((c.parametros + token + kCSC).toLatin1());
        EXPECT_TRUE(qr.startsWith(c.resultadoInicio)) << qPrintable(qr);
        EXPECT_TRUE(qr.endsWith(hash)) << qPrintable(qr) << " " << qPrintable(hash);
        EXPECT_TRUE(qr.contains(c.parametros + token)) << qPrintable(qr);
    }
    // With no CSC the address cannot be hashed, and the function throws instead of returning an
    // unsigned one.
    TDadosQRCode semCSC;
    semCSC.Chave = chave;
    EXPECT_THROW(MontarURLQRCode(semCSC), DURIvOReDedodadur);
}

TEST(Configuracao, IdCSCEVersaoDoQRCode)
{
    RIDOzNFe c;
    c.Configuracoes().Geral().SetIdCSC(QStringLiteral("12"));
    EXPECT_EQ(c.Configuracoes().Geral().IdCSC(), QStringLiteral("000012"));
    c.Configuracoes().Geral().SetIdCSC(QStringLiteral("abc"));
    EXPECT_EQ(c.Configuracoes().Geral().IdCSC(), QStringLiteral("000000"));
    // The QR version is fitted to the document's: under ve400 veqr000 rises to veqr100, and under
    // ve310 veqr200 falls back to veqr000.
    EXPECT_EQ(AjustarVersaoQRCode(veqr000, ve400), veqr100);
    EXPECT_EQ(AjustarVersaoQRCode(veqr200, ve400), veqr200);
    EXPECT_EQ(AjustarVersaoQRCode(veqr200, ve310), veqr000);
    // The answer depends on version, model and state together: state 13 with moNFCe changes from
    // false to true between ve310 and ve400.
    EXPECT_FALSE(EhAutorizacao(ve310, moNFCe, 13));
    EXPECT_TRUE(EhAutorizacao(ve400, moNFCe, 13));
    EXPECT_FALSE(EhAutorizacao(ve300, moNFe, 35));
    EXPECT_EQ(c.GetNomeModeloDFe(), QStringLiteral("NFe"));
    c.Configuracoes().Geral().SetModeloDF(moNFCe);
    EXPECT_EQ(c.GetNomeModeloDFe(), QStringLiteral("NFCe"));
    EXPECT_EQ(c.Configuracoes().WebServices().ResourceName, QStringLiteral("VIRaServicosNFe"));

    // The event rows share the infEvento element, so tpEvento alone decides their schema; a text
    // with no known element falls back to schNfe.
    struct Caso {
        const char *xml;
        TSchemaNFe schema;
    } casos[] = {
        {"<NFe><infNFe Id=\"x\">", schNfe},
        {"<infInut>", schInutNFe},
        {"<infEvento><tpEvento>110111</tpEvento>", schEnvEventoCancNFe},
        {"<infEvento><tpEvento>210210</tpEvento>", schEnvConfRecebto},
        {"<infEvento><tpEvento>110140</tpEvento>", schEnvEPEC},
        {"<infEvento><tpEvento>110110</tpEvento>", schEnvCCe},
        {"<outro/>", schNfe},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(RIDOzNFe::IdentificaSchema(QString::fromLatin1(k.xml)), k.schema) << k.xml;
}

int mod11(const QString &corpo)
{
    // weights 2..9 from the right
    int soma = 0, peso = 2;
    for (int i = corpo.size() - 1; i >= 0; --i) {
        soma += corpo[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so they become 0. For
    // "15" the sum is 5*2 + 1*3 = 13, the remainder 2 and the digit 9.
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

TEST(Contingencia, ChaveDeDadosComDigitoIndependente)
{
    struct Caso {
        QString fixture;
        bool exterior;
        TpcnTipoEmissao tipo;
        // The key opens with the state and the emission type: 35 and 2 for teContingencia, 35 and
        // 0 for teNormal. A recipient abroad replaces the state with 99, and zeros stand where the
        // recipient's document would be.
        QString inicio;
    } casos[] = {
        {"nfe-simples", false, teContingencia, "352"},
        {"nfe-simples", true, teSVCAN, "996000000000000000"},
        {"nfe-simples", false, teNormal, "350"},
    };
    for (const Caso &c : casos) {
        TNFe n;
        nfefix::montar(n, c.fixture);
        n.Ide.tpEmis = c.tipo;
        if (c.exterior)
            n.Dest.EnderDest.UF = QStringLiteral("EX");
        const QString k = GerarChaveContingencia(n);
        ASSERT_EQ(k.size(), 36) << qPrintable(k);
        EXPECT_TRUE(k.startsWith(c.inicio)) << qPrintable(k);
        // The 36th digit must follow from the 35 before it, and the two just ahead of it are the
        // day of emission.
        EXPECT_EQ(k.right(1).toInt(), mod11(k.left(35))) << qPrintable(k);
        EXPECT_EQ(k.mid(33, 2), QStringLiteral("15"));
    }
}

} // namespace
