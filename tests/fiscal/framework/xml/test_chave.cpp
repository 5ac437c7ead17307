// Access key, document codes, the fiscal exception and the document utilities.
#include "fiscal/framework/codificacaoxml.h"
#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>

namespace {
// Builds and takes apart 44-digit access keys, and checks the random document code, the fiscal
// exception and the text and municipality utilities. The key tests share one known key and one
// fixed date: GerarChaveAcesso joins the parts, ValidarChave judges the result and the Extrair
// functions read the parts back. chavePelasRegras rebuilds the check from its single rules, so
// that ValidarChave can be compared with it over thousands of altered keys. Random codes come from
// filaChave, passed as an argument or installed with SetDFeRandomSource; a test that installs a
// source has to remove it again.
const QString kChaveChave = QStringLiteral("35180112345678000195550010000012341876543218");
// The key takes only year and month from this moment, as 1801; the day and the time leave no trace
// in it.
TDateTime jan2018Chave() { return TDateTime::encodeDateTime(2018, 1, 10, 14, 5, 9); }

// A source that hands out the given 32-bit values, big-endian.
TDFeRandomSource filaChave(std::deque<quint32> valores)
{
    // The queue sits behind a shared_ptr because a source can be copied: the copies then draw from
    // one queue, and no value is handed out twice.
    auto q = std::make_shared<std::deque<quint32>>(std::move(valores));
    return [q](unsigned char *b, int len) {
        // A used-up queue, or a request for other than four bytes, is reported as a failed draw.
        // The queue is tested before front(), which is undefined on an empty deque.
        if (q->empty() || len != 4)
            return false;
        const quint32 v = q->front();
        q->pop_front();
        // The shifts fix the byte order whatever the machine's own is: 42 goes out as 0, 0, 0, 42.
        b[0] = static_cast<unsigned char>(v >> 24);
        b[1] = static_cast<unsigned char>(v >> 16);
        b[2] = static_cast<unsigned char>(v >> 8);
        b[3] = static_cast<unsigned char>(v);
        return true;
    };
}
} // namespace

TEST(ChaveAcesso, PartExample)
{
    // The parts in key order are state 35, year and month 1801, CNPJ 12345678000195, model 55,
    // series 001, number 000001234, emission type 1, code 87654321 and check digit 8. The
    // punctuation of the CNPJ is dropped and short numbers are filled with zeros on the left.
    const QString k = GerarChaveAcesso(35, jan2018Chave(), QStringLiteral("12.345.678/0001-95"), 1, 1234, 1, 87654321, 55);
    EXPECT_EQ(k, kChaveChave);
    EXPECT_TRUE(ValidarChave(k));
    // The blanks of the printed form do not count against a key, since the check looks at its
    // digits alone.
    EXPECT_TRUE(ValidarChave(FormatarChaveAcesso(k)));
    int dv = -1;
    // The digit is a modulo 11 sum over the first 43 digits, with weights 2 to 9 repeated from the
    // right. Here the sum is 751, which leaves 3, and 11 - 3 = 8.
    EXPECT_TRUE(GerarDigito(dv, k.left(43)));
    EXPECT_EQ(dv, 8);
    // dv is written even when the result is false: 42 digits set it to 0, while the whole 44-digit
    // key sets it to 8. A caller therefore has to test the result and not the digit.
    EXPECT_FALSE(GerarDigito(dv, k.left(42)));
    EXPECT_EQ(dv, 0);
    EXPECT_FALSE(GerarDigito(dv, k));
    EXPECT_EQ(dv, 8);

    EXPECT_EQ(ExtrairModeloChaveAcesso(k), QStringLiteral("55"));
    EXPECT_EQ(ExtrairUFChaveAcesso(k), 35);
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(k), QStringLiteral("12345678000195"));
    EXPECT_EQ(ExtrairSerieChaveAcesso(k), 1);
    EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso(k), 1);
    EXPECT_EQ(ExtrairCodigoChaveAcesso(k), 87654321);
    EXPECT_EQ(ExtrairDigitoChaveAcesso(k), 8);
    EXPECT_EQ(FormatarChaveAcesso(k), QStringLiteral("3518 0112 3456 7800 0195 5500 1000 0012 3418 7654 3218"));
}

TEST(ChaveAcesso, Rejections)
{
    struct C { const char *nome; QString chave; };
    // The state, month and CNPJ rows carry a check digit that agrees with their altered digits, so
    // each fails by its own rule and not by the digit. Month 13 raises the weighted sum by 2 x 7 +
    // 1 x 8 = 22, a multiple of 11, which is why that key still ends in 8.
    const C casos[] = {
        {"43 digits", kChaveChave.left(43)},
        {"45 digits", kChaveChave + QLatin1Char('0')},
        {"wrong check digit", kChaveChave.left(43) + QLatin1Char('7')},
        {"state 99", QStringLiteral("99180112345678000195550010000012341876543215")},
        {"month 13", QStringLiteral("35181312345678000195550010000012341876543218")},
        {"bad CNPJ", QStringLiteral("35180112345678000196550010000012341876543210")},
        {"empty", QString()},
        {"letters", QStringLiteral("NFe")},
    };
    for (const C &c : casos)
        EXPECT_FALSE(ValidarChave(c.chave)) << c.nome;
}

namespace {
// The key check, rule by rule, through the separate checks it is made of.
bool chavePelasRegras(const QString &chave)
{
    // Reducing the key to digits first lets the fixed positions below hold for formatted keys as
    // well.
    const QString d = VIRaUtil::OnlyNumber(chave);
    // The length has to be settled before d[43] is read, and it refuses both missing and extra
    // digits.
    if (d.size() != 44)
        return false;
    int dv = 0;
    // GerarDigito runs before the comparison, so dv holds the computed digit when it is compared
    // with the last one of the key.
    if (!GerarDigito(dv, d.left(43)) || dv != d[43].unicode() - '0')
        return false;
    if (!ValidarCodigoUF(d.left(2).toInt()) || !ValidarAAMM(d.mid(2, 4)))
        return false;
    const QString doc = ExtrairCNPJCPFChaveAcesso(d);
    // The length of the extracted issuer tells its kind: 11 digits come back only where model,
    // series or emission type call for a CPF, and 14 digits are checked as a CNPJ.
    return doc.size() == 11 ? ValidarCPF(doc) : ValidarCNPJ(doc);
}
} // namespace

// Every digit of keys of each model, series range, emission type and issuer kind changed to every
// other digit, and the keys in other forms: the check answers as its rules do.
TEST(ChaveAcesso, CheckAgreesWithItsRules)
{
    struct Base {
        const char *modelo, *serie, *tpEmis, *doc;
    };
    // The issuer field has 14 places, so a CPF stands there with three zeros in front. The rows
    // pair models with series and emission types on both sides of the choice between CPF and CNPJ.
    const Base bases[] = {
        {"55", "001", "1", "12345678000195"}, {"55", "910", "1", "00012345678909"}, {"55", "001", "3", "00012345678909"},
        {"65", "969", "1", "00012345678909"}, {"57", "001", "3", "00012345678909"}, {"57", "001", "1", "12345678000195"},
        {"58", "920", "1", "00012345678909"}, {"58", "001", "1", "12345678000195"}, {"67", "001", "1", "11111111111111"},
    };
    int validas = 0, casos = 0;
    for (const Base &b : bases) {
        QString k43 = QStringLiteral("351801") + QLatin1String(b.doc) + QLatin1String(b.modelo) + QLatin1String(b.serie) +
                      QStringLiteral("000001234") + QLatin1String(b.tpEmis) + QStringLiteral("87654321");
        // Index 29 lies in the document number, which fills indexes 25 to 33, so 000001234 becomes
        // 000021234. The change has to come before GerarDigito, or the check digit would not cover
        // it.
        if (QLatin1String(b.tpEmis) == QLatin1String("3") && QLatin1String(b.modelo) == QLatin1String("55"))
            k43[29] = QLatin1Char('2');
        int dv = 0;
        ASSERT_TRUE(GerarDigito(dv, k43));
        const QString chave = k43 + QString::number(dv);
        // Four of these six forms reduce to the same 44 digits: the key itself, the formatted one,
        // the one after a letter and the one split by a slash. The other two have 45 and 43
        // digits.
        QStringList variantes{chave, FormatarChaveAcesso(chave), chave + QLatin1Char('1'), chave.left(43),
                              QLatin1Char('x') + chave, chave.left(20) + QStringLiteral(" / ") + chave.mid(20)};
        // Each of the 44 positions takes the nine digits it does not hold, which gives 396 keys,
        // and 402 per base with the six forms above.
        for (int i = 0; i < 44; ++i)
            for (char c = '0'; c <= '9'; ++c)
                if (chave[i] != QLatin1Char(c)) {
                    QString v = chave;
                    v[i] = QLatin1Char(c);
                    variantes << v;
                }
        for (const QString &v : variantes) {
            ++casos;
            // The expected answer is computed for each key and not assumed, because an altered
            // digit does not by itself say which rule will refuse the key.
            const bool esperado = chavePelasRegras(v);
            validas += esperado;
            EXPECT_EQ(ValidarChave(v), esperado) << v.toStdString();
        }
    }
    // Without this floor, a check and a rule set that both refused everything would agree and
    // pass. The second floor guards the loops: nine bases of 402 keys make 3618.
    EXPECT_GT(validas, 9);
    EXPECT_GT(casos, 3000);
}

// The first byte that is not UTF-8, wherever it falls among plain ASCII bytes (the scan takes these
// several at a time), and none in valid sequences of each length.
TEST(CodificacaoXml, FirstInvalidUtf8ByteAtEveryPlace)
{
    // In order: a continuation byte with no lead, a lead cut short, a lead followed by ASCII, a
    // surrogate, an overlong form, a code point above U+10FFFF and a byte that UTF-8 never uses.
    const QByteArray invalidas[] = {"\x80", "\xC3", "\xC3(", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "\xFF"};
    const QByteArray validas[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    // Shifting the sequence through 0 to 18 leading bytes puts it at each offset of a block,
    // across block borders and in the rest after the last block. With no byte after it, a lone
    // lead is cut off by the end of the data.
    for (int antes = 0; antes <= 18; ++antes)
        for (int depois = 0; depois <= 9; ++depois) {
            const QByteArray a(antes, 'a'), d(depois, 'z');
            // The position reported is that of the first byte of the bad sequence, even where the
            // fault shows only in its second byte, as in a lead followed by a parenthesis.
            for (const QByteArray &b : invalidas)
                EXPECT_EQ(CodificacaoXML::PrimeiroByteInvalidoUtf8(a + b + d), antes) << antes << " " << b.toHex().constData();
            for (const QByteArray &b : validas) {
                EXPECT_EQ(CodificacaoXML::PrimeiroByteInvalidoUtf8(a + b + d), -1) << antes << " " << b.toHex().constData();
                // A valid sequence must advance the scan by its whole length. With 2 bytes before,
                // a 2-byte letter and 3 bytes after, the stray byte is found at 7.
                EXPECT_EQ(CodificacaoXML::PrimeiroByteInvalidoUtf8(a + b + d + "\x80" + a), antes + b.size() + depois);
            }
        }
    // The second argument is where the scan starts, so a bad byte before it goes unseen. The
    // result still counts from the start of the data: starting at 3 gives 20, not 17.
    EXPECT_EQ(CodificacaoXML::PrimeiroByteInvalidoUtf8(QByteArray("\x80") + QByteArray(20, 'a'), 1), -1);
    EXPECT_EQ(CodificacaoXML::PrimeiroByteInvalidoUtf8(QByteArray(20, 'a') + "\x80", 3), 20);
}

TEST(ChaveAcesso, OverflowIsRefusedWithAnAlert)
{
    struct C { const char *nome; int uf, serie, numero, tpEmis, codigo, modelo, site; QString cnpj; };
    // Each row breaks one field only, so exactly one alert is expected. With a site the code has
    // seven places left, because the site digit takes the first of the eight; -1 means no site.
    const C casos[] = {
        {"nNF of 10 digits", 35, 1, 1234567890, 1, 87654321, 55, -1, QStringLiteral("12345678000195")},
        {"series of 4 digits", 35, 1000, 1, 1, 87654321, 55, -1, QStringLiteral("12345678000195")},
        {"state of 3 digits", 350, 1, 1, 1, 87654321, 55, -1, QStringLiteral("12345678000195")},
        {"model of 3 digits", 35, 1, 1, 1, 87654321, 550, -1, QStringLiteral("12345678000195")},
        {"tpEmis of 2 digits", 35, 1, 1, 10, 87654321, 55, -1, QStringLiteral("12345678000195")},
        {"code of 9 digits", 35, 1, 1, 1, 187654321, 55, -1, QStringLiteral("12345678000195")},
        {"code of 8 digits with site", 35, 1, 1, 1, 87654321, 55, 1, QStringLiteral("12345678000195")},
        {"CNPJ of 15 digits", 35, 1, 1, 1, 87654321, 55, -1, QStringLiteral("123456780001950")},
        {"negative number", 35, 1, -5, 1, 87654321, 55, -1, QStringLiteral("12345678000195")},
    };
    for (const C &c : casos) {
        QStringList alertas;
        const QString k = GerarChaveAcesso(c.uf, jan2018Chave(), c.cnpj, c.serie, c.numero, c.tpEmis, c.codigo, c.modelo,
                                           c.site, &alertas);
        // A value too wide gives no key at all: cutting it to fit would yield a well-formed key
        // for another document.
        EXPECT_TRUE(k.isEmpty()) << c.nome << " " << k.toStdString();
        EXPECT_EQ(alertas.size(), 1) << c.nome;
    }
    QStringList alertas;
    GerarChaveAcesso(35, jan2018Chave(), QStringLiteral("12345678000195"), 1, 1234567890, 1, 1, 55, -1, &alertas);
    // The alert names the field, the refused value and the width it had to fit.
    EXPECT_EQ(alertas.value(0), QStringLiteral("Chave de acesso: nNF [1234567890] não cabe em 9 dígito(s)"));
    // the widest values still fit
    const QString k = GerarChaveAcesso(35, jan2018Chave(), QStringLiteral("12345678000195"), 999, 999999999, 9, 99999998, 55);
    EXPECT_EQ(k.size(), 44);
    EXPECT_TRUE(ValidarChave(k));
}

TEST(ChaveAcesso, CodesAndSiteDigit)
{
    // -1 and below -1: zeros
    EXPECT_EQ(GerarChaveAcesso(35, jan2018Chave(), QStringLiteral("12345678000195"), 1, 1234, 1, -1, 55).mid(35, 8),
              QStringLiteral("00000000"));
    EXPECT_EQ(GerarChaveAcesso(35, jan2018Chave(), QStringLiteral("12345678000195"), 1, 1234, 1, -7, 55).mid(35, 8),
              QStringLiteral("00000000"));
    // site digit and a 7-digit code
    const QString ks = GerarChaveAcesso(35, jan2018Chave(), QStringLiteral("12345678000195"), 1, 1234, 1, 7654321, 55, 2);
    EXPECT_EQ(ks.mid(35, 8), QStringLiteral("27654321"));
    EXPECT_TRUE(ValidarChave(ks));
    // 0: a random code from the source
    SetDFeRandomSource(filaChave({42}));
    const QString kr = GerarChaveAcesso(35, jan2018Chave(), QStringLiteral("12345678000195"), 1, 1234, 1, 0, 55);
    // The source set above stays in force for later calls. Left in place, its empty queue would
    // make the next random code fail, in other tests too.
    SetDFeRandomSource({});
    EXPECT_EQ(kr.mid(35, 8), QStringLiteral("00000042"));
    EXPECT_TRUE(ValidarChave(kr));
}

TEST(ChaveAcesso, IssuerByModel)
{
    // model 65, series 920, emission type 1: the issuer is a CPF in positions 10-20
    const QString k65 = GerarChaveAcesso(35, jan2018Chave(), QStringLiteral("11144477735"), 920, 1234, 1, 87654321, 65);
    EXPECT_EQ(k65, QStringLiteral("35180100011144477735659200000012341876543210"));
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(k65), QStringLiteral("11144477735"));
    EXPECT_TRUE(ValidarChave(k65));
    // series outside 910-969: the CNPJ is read (and this one is not valid)
    const QString k65b = GerarChaveAcesso(35, jan2018Chave(), QStringLiteral("11144477735"), 1, 1234, 1, 87654321, 65);
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(k65b), QStringLiteral("00011144477735"));
    EXPECT_FALSE(ValidarChave(k65b));
    // CT-e: the CPF with emission type 3
    const QString k57 = GerarChaveAcesso(35, jan2018Chave(), QStringLiteral("11144477735"), 1, 1, 3, 87654321, 57);
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(k57), QStringLiteral("11144477735"));
    // MDF-e: series 920 to 969
    const QString k58 = GerarChaveAcesso(35, jan2018Chave(), QStringLiteral("11144477735"), 930, 1, 1, 87654321, 58);
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(k58), QStringLiteral("11144477735"));
    // SAT CF-e (model 59): series of 9 digits, code of 6
    const QString k59 = QStringLiteral("35180112345678000195590001234560001234567891");
    // This layout holds series 000123456, number 000123, code 456789 and the check digit after the
    // model. It has no emission type, so 0 is returned although the usual place for it holds a 1.
    EXPECT_EQ(ExtrairSerieChaveAcesso(k59), 123456);
    EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso(k59), 0);
    EXPECT_EQ(ExtrairCodigoChaveAcesso(k59), 456789);
    // model 66: code of 7 digits
    const QString k66 = QStringLiteral("35180112345678000195660010000012341876543218");
    EXPECT_EQ(ExtrairCodigoChaveAcesso(k66), 7654321); // positions 37-43
}

TEST(CodigoDFe, ForbiddenValues)
{
    struct C { int codigo, numero, digitos; bool valido; };
    // Refused are zero, the document's own number, one digit repeated and rising runs, also those
    // that pass from 9 to 0. The width counts: 1234567 with 8 digits is 01234567, a run, while
    // 12345678 is accepted when 7 digits are asked for.
    const C casos[] = {
        {12345678, 5, 8, false}, {1234, 1234, 8, false}, {0, 1, 8, false}, {11111111, 1, 8, false},
        {99999999, 1, 8, false}, {90123456, 1, 8, false}, {1234567, 1, 8, false}, {87654321, 1, 8, true},
        {12345679, 5, 8, true},  {1234567, 1, 7, false}, {123456, 1, 7, false}, {9012345, 1, 7, false},
        {7654321, 1, 7, true},   {12345678, 1, 7, true},
    };
    for (const C &c : casos)
        EXPECT_EQ(ValidarCodigoDFe(c.codigo, c.numero, c.digitos), c.valido) << c.codigo;
}

TEST(CodigoDFe, InjectableSourceAndOpenSSL)
{
    // 0xFFFFFFFF lies past the last whole range and is drawn again; 12345678 is forbidden; 5 is the
    // document number; 42 is accepted.
    EXPECT_EQ(GerarCodigoDFe(5, 8, filaChave({0xFFFFFFFFu, 12345678u, 5u, 42u})), 42);
    // values map into 0 .. 10^8 - 2
    EXPECT_EQ(GerarCodigoDFe(5, 8, filaChave({99999999u + 7u})), 7);
    EXPECT_EQ(GerarCodigoDFe(5, 7, filaChave({9999999u + 8u})), 8);
    // A source that fails leads to an exception and not to a code such as 0 that a caller could
    // take for a drawn one.
    EXPECT_THROW(GerarCodigoDFe(5, 8, filaChave({})), DURIvOReDedodadur);
    try {
        GerarCodigoDFe(5, 8, filaChave({}));
    } catch (const DURIvOReDedodadur &e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
    // With no source passed, the default one is used and the result cannot be foreseen, so only
    // the range and the rules for code 77 are checked.
    for (int i = 0; i < 500; ++i) {
        const int c = GerarCodigoDFe(77);
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 99999998);
        EXPECT_TRUE(ValidarCodigoDFe(c, 77));
    }
}

TEST(Excecao, Hierarchy)
{
    try {
        throw DURIvOReDedodadurNoPrivateKey(QStringLiteral("Chave privada não exportável"));
    } catch (const DURIvOReDedodadur &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Chave privada não exportável"));
        EXPECT_STREQ(e.what(), "Chave privada n\xC3\xA3o export\xC3\xA1vel");
    }
    const DURIvOReDedodadur d = DURIvOReDedodadur::CreateDef(QStringLiteral("m"));
    EXPECT_EQ(d.Message(), QStringLiteral("m"));
    const Exception &base = d;
    EXPECT_EQ(base.Message(), QStringLiteral("m"));
}

TEST(DFeUtil, Formats)
{
    EXPECT_EQ(FormatarNumeroDocumentoFiscal(QStringLiteral("1234")), QStringLiteral("000.001.234"));
    EXPECT_EQ(FormatarNumeroDocumentoFiscal(QStringLiteral("123456789")), QStringLiteral("123.456.789"));
    EXPECT_TRUE(ValidaNVE(QStringLiteral("AB1234")));
    EXPECT_FALSE(ValidaNVE(QStringLiteral("A12345")));
    EXPECT_FALSE(ValidaNVE(QStringLiteral("AB123")));
    EXPECT_TRUE(XmlEstaAssinado(QStringLiteral("<NFe><Signature xmlns=\"x\"/></NFe>")));
    EXPECT_FALSE(XmlEstaAssinado(QStringLiteral("<NFe/>")));
}

TEST(DFeUtil, ExportDrawbackRecopi)
{
    // An empty number and one of zeros pass, as for a field not filled in. Otherwise the first two
    // digits are a year, and 23, 24 and 25 pass against 2024 while 20 does not. 241234567000 has a
    // good year and length and is refused for the digits that follow.
    EXPECT_TRUE(ValidaRE(QString(), 2024));
    EXPECT_TRUE(ValidaRE(QStringLiteral("000000000000"), 2024));
    EXPECT_TRUE(ValidaRE(QStringLiteral("240000000001"), 2024));
    EXPECT_TRUE(ValidaRE(QStringLiteral("230000000999"), 2024));
    EXPECT_TRUE(ValidaRE(QStringLiteral("250000000010"), 2024));
    EXPECT_FALSE(ValidaRE(QStringLiteral("241234567000"), 2024));
    EXPECT_FALSE(ValidaRE(QStringLiteral("200000000001"), 2024));
    EXPECT_FALSE(ValidaRE(QStringLiteral("24000000001"), 2024));
    EXPECT_TRUE(ValidaDrawback(QStringLiteral("241234565"), 2024));
    EXPECT_TRUE(ValidaDrawback(QStringLiteral("20241234565"), 2024)); // 11 digits: digits 3 to 11
    EXPECT_FALSE(ValidaDrawback(QStringLiteral("241234566"), 2024));
    EXPECT_FALSE(ValidaDrawback(QStringLiteral("241234565"), 2030));
    EXPECT_TRUE(ValidaRECOPI(QStringLiteral("20120101123456789036")));
    EXPECT_FALSE(ValidaRECOPI(QStringLiteral("20120101123456789037")));
    EXPECT_FALSE(ValidaRECOPI(QStringLiteral("2012010112345678903")));
}

TEST(DFeUtil, HashCsrtAndDocumentElement)
{
    // The 28 Base64 characters hold 20 bytes, the size of a SHA-1 digest.
    EXPECT_EQ(CalcularHashCSRT(QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"),
                               QStringLiteral("41180678393592000146558900000006041028190697")),
              QStringLiteral("aWv6LeEM4X6u4+qBI2OYZ8grigw="));
    const QString ns = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
    // The XML declaration is kept in front of the extracted element. The namespace passed in is
    // used only when the element has none: the first stays with its own, while the second loses
    // its prefix and receives the given one.
    EXPECT_EQ(ObterDFeXML(QStringLiteral("<?xml version=\"1.0\"?><nfeProc><NFe xmlns=\"a\"><x/></NFe><prot/></nfeProc>"),
                          QStringLiteral("NFe"), ns),
              QStringLiteral("<?xml version=\"1.0\"?><NFe xmlns=\"a\"><x/></NFe>"));
    EXPECT_EQ(ObterDFeXML(QStringLiteral("<p:nfeProc><p:NFe><x/></p:NFe></p:nfeProc>"), QStringLiteral("NFe"), ns),
              QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><x/></NFe>"));
    EXPECT_EQ(ObterDFeXML(QStringLiteral("<a/>"), QStringLiteral("NFe"), ns), QString());
}

TEST(DFeUtil, Municipalities)
{
    QTemporaryDir dir;
    QString uf, nome;
    // The directory is still empty here, so the table file cannot be found. The last argument
    // decides whether that throws or leaves the name empty.
    EXPECT_THROW(ObterNomeMunicipio(3550308, uf, nome, dir.path(), true), DURIvOReDedodadur);
    EXPECT_NO_THROW(ObterNomeMunicipio(3550308, uf, nome, dir.path(), false));
    EXPECT_TRUE(nome.isEmpty());
    QFile f(QDir(dir.path()).filePath(QStringLiteral("VIRaIBGE.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("3550308;SP;S\xC3\xA3o Paulo\n3304557;RJ;Rio de Janeiro\n");
    // Closing flushes the buffered lines to disk; the look-up below opens the file by itself and
    // could otherwise find it empty.
    f.close();
    ObterNomeMunicipio(3550308, uf, nome, dir.path());
    EXPECT_EQ(uf, QStringLiteral("SP"));
    EXPECT_EQ(nome, QString::fromUtf8("São Paulo"));
    ObterNomeMunicipio(9950308, uf, nome, dir.path(), true); // state 99: empty, no look-up
    EXPECT_TRUE(uf.isEmpty());
    // The name is matched without regard to case or accents, but the state has to match as well:
    // Rio de Janeiro looked up in SP gives 0.
    EXPECT_EQ(ObterCodigoMunicipio(QStringLiteral("SAO PAULO"), QStringLiteral("SP"), dir.path()), 3550308);
    EXPECT_EQ(ObterCodigoMunicipio(QStringLiteral("Rio de Janeiro"), QStringLiteral("SP"), dir.path()), 0);
}
