// The TXT interchange layout and reader: the table of each version, hand-written files read as the
// layout says, bad files refused with line, record and field, and the TXT the writer makes read back
// into the same document as its XML twin.

#include "nfe_apoio.h"

#include "fiscal/nfe/txt/pcnlayouttxt.h"
#include "fiscal/nfe/txt/pcnnfertxt.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace nfetest;

namespace {

// Writes the document with the XML writer and returns the TXT made alongside. The layout is
// registered before the writer runs, and the text exists only after GerarXml, which fills it
// together with the XML when GerarTXTSimultaneamente is set. The XML of this run is not used.
QString txtDoEscritorTxt(TNFe &nfe)
{
    RegistrarLayoutTXTNoEscritor();
    TNFeW w(&nfe);
    nfefix::configurar(w);
    w.Opcoes().GerarTXTSimultaneamente = true;
    w.GerarXml();
    return w.Gerador().ArquivoFormatoTXT();
}

} // namespace

// Checks the table of each version through both ways of reading it: CarregarLayoutTXT gives one
// text and LinhasLayoutTXT the same models as a list. A model is a level in angle brackets
// followed by the record with its fields, as in "<B12A>B13|REFNFE¨".
TEST(LayoutTXT, TabelasPorVersao)
{
    struct Caso {
        const char *versao;
        int modelos;
        const char *abreICMS;
        const char *exemplo;
    };
    const QList<Caso> casos = {
        {"4.00", 130, "N|", "<YA01A>YA01|INDPAG\u00a8|TPAG\u00a8|VPAG\u00a8"},
        {"3.10", 118, "N", "<YA>YA|TPAG\u00a8|VPAG\u00a8|CARD\u00a8|CNPJ\u00a8|TBAND\u00a8|CAUT\u00a8"},
        {"2.00", 105, "N", "<B12A>B13|REFNFE\u00a8"},
        {"1.10", 87, "N", "<C01>C|XNOME\u00a8|XFANT\u00a8|IE\u00a8|IEST\u00a8|IM\u00a8|CNAE\u00a8"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.versao);
        const QString t = CarregarLayoutTXT(QString::fromLatin1(c.versao));
        // Each model ends with line feed and then carriage return, in that unusual order, so
        // counting the pairs counts the models. A search for the usual CR LF would pair the end of
        // one model with the start of another.
        EXPECT_EQ(t.count(QStringLiteral("\n\r")), c.modelos);
        EXPECT_TRUE(t.endsWith(QStringLiteral("\n\r")));
        const QStringList l = LinhasLayoutTXT(QString::fromLatin1(c.versao));
        EXPECT_EQ(l.size(), c.modelos);
        // Works out to "<B>NOTA FISCAL|1" for 3.10 and 4.00 and to "<B01>NOTA FISCAL|1" for the
        // older two. Comparing versions as text is enough because these all have one digit, a
        // point and two digits.
        EXPECT_EQ(l.first(), QStringLiteral("<%1>NOTA FISCAL|1").arg(QString::fromLatin1(c.versao) >= QStringLiteral("3.10") ? "B" : "B01"));
        // The level in front of the second model is cut off, so only the record is fixed:
        // "A|4.00|^ID^" for version 4.00.
        EXPECT_EQ(l.at(1).mid(l.at(1).indexOf(QLatin1Char('>')) + 1), QStringLiteral("A|%1|^ID^").arg(QString::fromLatin1(c.versao)));
        EXPECT_TRUE(l.contains(QStringLiteral("<N01>") + QString::fromLatin1(c.abreICMS)));
        EXPECT_TRUE(l.contains(QString::fromUtf8(c.exemplo))) << c.exemplo;
        // The text equals its own upper-case form, so the table holds no lower-case letter.
        EXPECT_EQ(t, t.toUpper().replace(QStringLiteral("\u00a8"), QStringLiteral("\u00a8")).replace(QStringLiteral("^ID^"), QStringLiteral("^ID^")));
    }
    // The version has to match as text, with no trimming and no reading as a number: "4.0",
    // "04.00" and " 4.00" find no table, and the answer is an empty text and not an exception.
    for (const char *v : {"4.0", "04.00", "", " 4.00", "5.00"})
        EXPECT_TRUE(CarregarLayoutTXT(QString::fromLatin1(v)).isEmpty()) << v;
}

// The writer's TXT mode writes each group's records once: going back to a group's level (the
// identification after its references, the emitter after its address, an item after its taxes) fills
// the same records, so the file holds one A, B, C and E record and one H per item.
TEST(LeitorTXT, EscritorGravaCadaRegistroUmaVez)
{
    for (const char *nome : {"nfe-st-difal", "nfe-cst"}) {
        SCOPED_TRACE(nome);
        TNFe nfe;
        nfefix::montar(nfe, QString::fromLatin1(nome), 4.00);
        const QString txt = txtDoEscritorTxt(nfe);
        QHash<QString, int> vezes;
        // CR LF stands first in the pattern so that it is taken as one break, and empty parts are
        // dropped, so each remaining piece is one record.
        for (const QString &l : txt.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts))
            ++vezes[l.section(QLatin1Char('|'), 0, 0)];
        // Asking with value gives 0 for a record that is absent, so a missing record fails here
        // just as a doubled one does.
        for (const char *r : {"A", "B", "C", "E"})
            EXPECT_EQ(vezes.value(QString::fromLatin1(r)), 1) << r << "\n" << txt.left(3000).toStdString();
        EXPECT_EQ(vezes.value(QStringLiteral("H")), nfe.Det.Count());
        // the fields written after the return stand in the one record
        const QString b = txt.mid(txt.indexOf(QLatin1String("\r\nB|")) + 2).section(QLatin1Char('\r'), 0, 0);
        // The digit is looked for between two bars or after the last one, because a bare search
        // would also find it inside a longer number.
        EXPECT_TRUE(b.contains(QLatin1Char('|') + QString::number(nfe.Ide.cDV) + QLatin1Char('|')) ||
                    b.endsWith(QLatin1Char('|') + QString::number(nfe.Ide.cDV)))
            << b.toStdString();
    }
}

// The fixtures every group of which the TXT layout carries (the others hold fields no record has, such
// as the card's tpIntegra, xPag, indIntermed, the protocol, or groups the generic writer leaves out
// of its records); each of those still reads without error.
const QSet<QString> kCarregados = {
    QStringLiteral("nfe-servicos 4.00"), QStringLiteral("nfe-servicos 3.10"), QStringLiteral("nfe-servicos 2.00"),
    QStringLiteral("nfe-veiculo-medicamento-arma 4.00"), QStringLiteral("nfe-veiculo-medicamento-arma 3.10"),
};

// Writes each fixture both ways, reads the TXT into an empty document and writes that one as XML
// again. Comparing XML with XML covers every field that the XML shows, without a list of them
// here.
TEST(LeitorTXT, TXTDoEscritorLidoDaOMesmoXml)
{
    // Counts the exact matches, so that an entry of kCarregados whose fixture is renamed or loses
    // a version fails at the end instead of being skipped unnoticed.
    int iguais = 0;
    for (const nfefix::Fixture &f : nfefix::fixtures()) {
        if (f.nome == QLatin1String("nfe-990"))
            continue; // the size is the bench's business
        for (double v : f.versoes) {
            SCOPED_TRACE(f.nome.toStdString() + " " + QString::number(v, 'f', 2).toStdString());
            TNFe nfe;
            nfefix::montar(nfe, f.nome, v);
            const QString xml = escrever(nfe).xml;
            QString txt = txtDoEscritorTxt(nfe);
            // The reader needs the header with the number of documents on the first line, so it is
            // added when the writer's text does not begin with one.
            if (!txt.startsWith(QLatin1String("NOTA")))
                txt.prepend(QStringLiteral("NOTAFISCAL|1\r\n"));
            TNFe lido;
            TNFeRTXT r(&lido);
            r.CarregarBytes(txt.toUtf8());
            try {
                // An exception is recorded and the loop goes on with the next version, while an
                // answer of false ends the whole test.
                ASSERT_TRUE(r.LerTxt());
            } catch (const Exception &e) {
                ADD_FAILURE() << e.what() << "\n" << txt.left(4000).toStdString();
                continue;
            }
            const QString deNovo = escrever(lido).xml;
            // Builds the same form as the entries of the set, for example "nfe-servicos 4.00", so
            // the version must keep its two decimals.
            const QString chave = f.nome + QLatin1Char(' ') + QString::number(v, 'f', 2);
            if (kCarregados.contains(chave)) {
                EXPECT_EQ(deNovo, xml);
                ++iguais;
            }
        }
    }
    EXPECT_EQ(iguais, kCarregados.size());
}


namespace {

// A whole 4.00 document as a hand-written TXT file.
const char *const kTxt400Txt =
    "NOTAFISCAL|1\r\n"
    "A|4.00|NFe35260112345678000195550010000000011000000010|\r\n"
    "B|35|00000001|VENDA DE MERCADORIA|55|1|1|2026-01-15T10:30:00-03:00||1|1|3550308|1|1|0|2|1|0|1|0|QVR 1.0||\r\n"
    "C|EMPRESA TESTE LTDA|LOJA TESTE|111222333444||||3\r\n"
    "C02|12345678000195\r\n"
    "C05|RUA DAS FLORES|100||CENTRO|3550308|SAO PAULO|SP|01001000|||1133334444\r\n"
    "E|CLIENTE &amp; FILHOS LTDA|1|244555666777|||\r\n"
    "E02|98765432000198\r\n"
    "E05|AVENIDA BRASIL|2000||JARDIM|3509502|CAMPINAS|SP|13010000|1058|BRASIL|\r\n"
    "H|1|\r\n"
    "I|P1|SEM GTIN|PRODUTO UM|22030000||5102|UN|2.0000|5.5|11.00|SEM GTIN|UN|2.0000|5.5|||||1||||||\r\n"
    "M|\r\n"
    "N|\r\n"
    "N02|0|00|3|11.00|18.0000|1.98||\r\n"
    "Q\r\n"
    "Q02|01|11.00|1.6500|0.18\r\n"
    "S\r\n"
    "S02|01|11.00|7.6000|0.84\r\n"
    "W\r\n"
    "W02|11.00|1.98|0.00|0.00|0.00|0.00|0.00|0.00|11.00|0.00|0.00|0.00|0.00|0.00|0.00|0.18|0.84|0.00|11.00|0.00\r\n"
    "X|9\r\n"
    "YA\r\n"
    "YA01|0|01|11.00\r\n";

QString txt400Txt() { return QString::fromUtf8(kTxt400Txt); }

// Reads the text into nfe and turns an Exception into its message. An empty message has two
// meanings, a good read or a text that LerTxt answered with false, and only resposta tells them
// apart.
QString lerTxtTxt(TNFe &nfe, const QString &texto, bool *resposta = nullptr)
{
    TNFeRTXT r(&nfe);
    r.CarregarBytes(texto.toUtf8());
    try {
        const bool ok = r.LerTxt();
        if (resposta)
            *resposta = ok;
        return QString();
    } catch (const Exception &e) {
        if (resposta)
            *resposta = false;
        return e.Message();
    }
}

// Replaces the first occurrence only and returns the changed copy. If the piece is not there, the
// test fails and the text comes back unchanged, so a case cannot pass on a file that was never
// altered.
QString trocarLinhaTxt(QString t, const QString &de, const QString &para)
{
    const qsizetype p = t.indexOf(de);
    EXPECT_GE(p, 0) << de.toStdString();
    if (p >= 0)
        t.replace(p, de.size(), para);
    return t;
}

} // namespace

// Reads the unchanged sample and checks the places where the reader does more than copy a field:
// defaults that stay, entities decoded, codes turned into enumerators and groups opened.
TEST(LeitorTXT, Arquivo400ComoOLayoutDiz)
{
    TNFe n;
    ASSERT_EQ(lerTxtTxt(n, txt400Txt()), QString());
    EXPECT_EQ(n.infNFe.ID, QStringLiteral("NFe35260112345678000195550010000000011000000010"));
    EXPECT_DOUBLE_EQ(n.infNFe.Versao(), 4.0);
    EXPECT_EQ(n.Emit.CNPJCPF, QStringLiteral("12345678000195"));
    // The C05 line leaves both country fields empty, so the defaults 1058 and BRASIL must stay and
    // not be overwritten with zero and an empty text.
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    // The file holds "&amp;amp;" in its escaped form, and the document must hold the plain
    // character, or the XML writer would escape it a second time.
    EXPECT_EQ(n.Dest.xNome, QStringLiteral("CLIENTE & FILHOS LTDA"));
    ASSERT_EQ(n.Det.Count(), 1);
    EXPECT_EQ(n.Det[0]->Prod.vUnCom, nfefix::D("5.5"));
    EXPECT_EQ(n.Det[0]->Imposto.ICMS.CST, cst00);
    EXPECT_EQ(n.Det[0]->Imposto.ICMS.CSOSN, csosnVazio);
    EXPECT_EQ(n.pag.Count(), 1); // YA opens the group in 4.00, YA01 is the payment
    EXPECT_EQ(n.Total.ICMSTot.vNF, nfefix::C("11.00"));
}

// Each case makes one change that the reader has to accept, and checks the field that the change
// touches; the rest of the file stays a complete 4.00 document.
TEST(LeitorTXT, FormasDoArquivo)
{
    struct Caso {
        const char *nome;
        std::function<QString(QString)> mudar;
        std::function<void(const TNFe &)> conferir;
    };
    const QList<Caso> casos = {
        {"linhas vazias e identificadores minúsculos",
         [](QString t) { return trocarLinhaTxt(t, QStringLiteral("C02|"), QStringLiteral("\r\n\r\nc02|")); },
         [](const TNFe &n) { EXPECT_EQ(n.Emit.CNPJCPF, QStringLiteral("12345678000195")); }},
        {"linha curta e linha longa",
         [](QString t) {
             // X has two fields more than the layout gives it and they are ignored. N02 below
             // stops after the CST, and the values it no longer states, vICMS among them, stay
             // zero.
             t = trocarLinhaTxt(t, QStringLiteral("X|9"), QStringLiteral("X|9|extra|mais"));
             return trocarLinhaTxt(t, QStringLiteral("N02|0|00|3|11.00|18.0000|1.98||"), QStringLiteral("N02|0|00"));
         },
         [](const TNFe &n) {
             EXPECT_EQ(n.Transp.modFrete, mfSemFrete);
             EXPECT_TRUE(n.Det[0]->Imposto.ICMS.vICMS.isZero());
         }},
        {"partilha e repasse",
         [](QString t) {
             // N10a carries CST 10 but must give cstPart10, so the record decides the enumerator
             // together with the code; in the same way 60 in N10b gives cstRep60.
             t = trocarLinhaTxt(t, QStringLiteral("N02|0|00|3|11.00|18.0000|1.98||"),
                             QStringLiteral("N10a|0|10|3|11.00||18.0000|1.98|4|||||||100.0000|SP"));
             // The second item is appended after the payment, so an H record may still open a new
             // item there, and the records that follow belong to it.
             return t + QStringLiteral("H|2|\r\nI|P2|SEM GTIN|DOIS|22030000||5102|UN|1|1|1.00|SEM GTIN|UN|1|1|||||1\r\n"
                                       "N10b|0|60|1.00|18.0000|0.18|0.18\r\n");
         },
         [](const TNFe &n) {
             EXPECT_EQ(n.Det[0]->Imposto.ICMS.CST, cstPart10);
             EXPECT_EQ(n.Det[1]->Imposto.ICMS.CST, cstRep60);
             EXPECT_EQ(n.Det[1]->Prod.nItem, 2);
         }},
        {"IPI: O10 sem vIPI mantém o de O07",
         [](QString t) {
             // The lines go in before Q, inside the taxes of the item. O07 states 10.00, and the
             // empty last field of O10 must leave that amount alone instead of setting it to zero.
             return trocarLinhaTxt(t, QStringLiteral("Q\r\n"), QStringLiteral("O||||999\r\nO07|50|10.00\r\nO10|100.00|10.0000|\r\nQ\r\n"));
         },
         [](const TNFe &n) {
             EXPECT_EQ(n.Det[0]->Imposto.IPI.vIPI, nfefix::C("10.00"));
             EXPECT_EQ(n.Det[0]->Imposto.IPI.CST, ipi50);
         }},
        {"cartão do pagamento",
         [](QString t) { return t + QStringLiteral("YA04|||\r\nYA09|1.50\r\n"); },
         [](const TNFe &n) {
             // The appended YA04 belongs to the payment that YA01 opened at the end of the sample.
             // Its fields are empty, yet it moves tpIntegra from the initial tiNaoInformado to
             // tiPagIntegrado. The change of 1.50 goes to the list and not to the payment.
             EXPECT_EQ(n.pag[0]->tpIntegra, tiPagIntegrado);
             EXPECT_EQ(n.pag.vTroco, nfefix::C("1.50"));
         }},
        {"registro desconhecido", [](QString t) { return t + QStringLiteral("ZZ99|nada\r\n"); }, [](const TNFe &) {}},
        {"Windows-1252", [](QString t) { return trocarLinhaTxt(t, QStringLiteral("PRODUTO UM"), QStringLiteral("PRODUÇÃO")); },
         [](const TNFe &n) { EXPECT_EQ(n.Det[0]->Prod.xProd, QStringLiteral("PRODUÇÃO")); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe n;
        const QString t = c.mudar(txt400Txt());
        TNFeRTXT r(&n);
        // The accented letters have the same bytes in Latin-1 and in Windows-1252, and here those
        // bytes do not form valid UTF-8, so the reader has to notice the encoding from the
        // content.
        if (QString::fromUtf8(c.nome) == QLatin1String("Windows-1252"))
            r.CarregarBytes(QByteArray(t.toLatin1()));
        else
            r.CarregarBytes(t.toUtf8());
        try {
            EXPECT_TRUE(r.LerTxt());
        } catch (const Exception &e) {
            // After an exception the checks are skipped, since they index items that the document
            // may not have.
            ADD_FAILURE() << e.what();
            continue;
        }
        c.conferir(n);
    }
}

// Covers two kinds of refusal. A text that is not recognised as a TXT of a known version is
// answered with false and no message; a recognised file with bad content raises an exception that
// says where the fault is.
TEST(LeitorTXT, ArquivoRuimRecusadoComLinhaRegistroECampo)
{
    struct Caso {
        const char *nome;
        QString texto;
        const char *mensagem; // empty: LerTxt answers false
    };
    const QString t = txt400Txt();
    const QList<Caso> casos = {
        {"não é TXT", QStringLiteral("<NFe/>"), ""},
        {"minúsculas no cabeçalho", trocarLinhaTxt(t, QStringLiteral("NOTAFISCAL"), QStringLiteral("nota fiscal")), ""},
        {"versão 4.0", trocarLinhaTxt(t, QStringLiteral("A|4.00|"), QStringLiteral("A|4.0|")), ""},
        {"versão 5.00", trocarLinhaTxt(t, QStringLiteral("A|4.00|"), QStringLiteral("A|5.00|")), ""},
        {"três documentos", trocarLinhaTxt(t, QStringLiteral("NOTAFISCAL|1"), QStringLiteral("NOTAFISCAL|3")), "3 notas fiscais"},
        {"segundo registro A", t + QStringLiteral("A|4.00|NFe35260112345678000195550010000000021000000029\r\n"),
         "mais de uma nota fiscal"},
        {"sem linha de versão", QStringLiteral("NOTAFISCAL|1\r\n"), "Linha 2"},
        {"I antes de H", trocarLinhaTxt(t, QStringLiteral("H|1|\r\n"), QString()), "Linha 10, registro I: registro fora de ordem"},
        {"I25 antes de I18", trocarLinhaTxt(t, QStringLiteral("M|\r\n"), QStringLiteral("I25|1|1|FAB||\r\nM|\r\n")), "registro I25"},
        {"X33 antes de X26", t + QStringLiteral("X33|L1\r\n"), "registro X33: registro fora de ordem"},
        {"YA04 antes de YA01", trocarLinhaTxt(t, QStringLiteral("YA01|0|01|11.00\r\n"), QStringLiteral("YA04|||\r\n")), "registro YA04"},
        {"campo inválido", trocarLinhaTxt(t, QStringLiteral("|11.00|SEM GTIN"), QStringLiteral("|abc|SEM GTIN")),
         "Linha 11, registro I: Erro ao ler o campo vProd. Conteúdo inválido = abc"},
        {"data inexistente", trocarLinhaTxt(t, QStringLiteral("2026-01-15T10:30"), QStringLiteral("2026-02-30T10:30")),
         "Erro ao ler o campo dhEmi"},
        {"sem totais", trocarLinhaTxt(t, QStringLiteral("W02|"), QStringLiteral("W99|")), "totais (W02)"},
        {"sem CNPJ do emitente", trocarLinhaTxt(t, QStringLiteral("C02|12345678000195\r\n"), QString()), "C02 ou C02A"},
        {"item sem produto", t + QStringLiteral("H|2|\r\n"), "sem o registro do produto"},
        // the XML reader's bound: item 991 stops the file, as it stops an XML document
        {"991 itens", [&] {
             // The sample already has one item, so 990 more make 991, the first count beyond the
             // limit.
             const QString item = QStringLiteral("H|1|\r\nI|P1|SEM GTIN|PRODUTO UM|22030000||5102|UN|2.0000|5.5|11.00|SEM "
                                                 "GTIN|UN|2.0000|5.5|||||1||||||\r\n");
             return trocarLinhaTxt(t, QStringLiteral("M|\r\n"), QStringLiteral("M|\r\n") + item.repeated(990));
         }(),
         "A NF-e passa de 990 itens, o limite do leiaute: recusada no item 991"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe n;
        // The target starts with a complete document and its XML is kept, so the last check shows
        // that a refused file changes nothing in it, not even when the fault comes after many good
        // records.
        nfefix::montar(n, QStringLiteral("nfe-simples"));
        const QString antes = escrever(n).xml;
        // Starts as true so that the false checked below has to come from the call.
        bool ok = true;
        const QString m = lerTxtTxt(n, c.texto, &ok);
        EXPECT_FALSE(ok);
        // An empty mensagem asks for an empty message, so a text that should be answered with
        // false fails the case if it raises an exception instead.
        if (*c.mensagem)
            EXPECT_TRUE(m.contains(QString::fromUtf8(c.mensagem))) << m.toStdString();
        else
            EXPECT_EQ(m, QString());
        EXPECT_EQ(escrever(n).xml, antes);
    }
}

// The same record can hold other fields in another version, so each block checks the places where
// reading by the 4.00 positions would give a wrong value.
TEST(LeitorTXT, VersoesAntigas)
{
    {
        SCOPED_TRACE("3.10: YA é um pagamento; Q07 lê vPIS");
        // The 3.10 file is made from the 4.00 sample by changing the records that differ. These
        // replacements do not report a piece they cannot find, so a change to the sample has to be
        // followed here by hand.
        QString t = txt400Txt();
        t.replace(QStringLiteral("A|4.00|"), QStringLiteral("A|3.10|"));
        // In 3.10 the form of payment stands between the operation text and the model. The added 0
        // is read as ipVista, and without it the fields after it would shift by one.
        t.replace(QStringLiteral("B|35|00000001|VENDA DE MERCADORIA|55"), QStringLiteral("B|35|00000001|VENDA DE MERCADORIA|0|55"));
        t.replace(QStringLiteral("YA\r\nYA01|0|01|11.00\r\n"), QStringLiteral("YA|01|11.00|2|||\r\n"));
        // Q05 brings 5.00 first and Q07 then brings 0.18 in its last field, so the later record
        // has to win.
        t.replace(QStringLiteral("Q02|01|11.00|1.6500|0.18"), QStringLiteral("Q05|99|5.00\r\nQ07|11.00|1.6500|0.18"));
        TNFe n;
        ASSERT_EQ(lerTxtTxt(n, t), QString());
        ASSERT_EQ(n.pag.Count(), 1);
        EXPECT_EQ(n.pag[0]->vPag, nfefix::C("11.00"));
        EXPECT_EQ(n.Det[0]->Imposto.PIS.vPIS, nfefix::C("0.18"));
        EXPECT_EQ(n.Ide.indPag, ipVista);
    }
    {
        SCOPED_TRACE("2.00: datas e hora separadas; Q07 sem vPIS; U sem os campos novos");
        // Here B has the issue date, the exit date and the exit time as three fields, where the
        // 4.00 record has one date with time and offset.
        const QString t = QStringLiteral(
            "NOTA FISCAL|1\r\nA|2.00|NFe35260112345678000195550010000000011000000010\r\n"
            "B|35|00000001|VENDA|0|55|1|1|2026-01-15|2026-01-16|08:15:30|1|3550308|1|1|0|2|1|0|QVR||\r\n"
            "C|EMPRESA|LOJA|111222333444||||3\r\nC02|12345678000195\r\nC05|RUA|1||CENTRO|3550308|SAO PAULO|SP|01001000|1058|BRASIL|\r\n"
            "H|1|\r\nI|P1|SEM GTIN|PRODUTO|22030000||5102|UN|1|10|10.00|SEM GTIN|UN|1|10||||\r\n"
            "U|10.00|5.00|0.50|3550308|14.01|N\r\n"
            "Q05|99|5.00\r\nQ07|11.00|1.65\r\n"
            "W02|10.00|0.00|0.00|0.00|10.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|10.00|0.00\r\nX|9\r\n");
        TNFe n;
        ASSERT_EQ(lerTxtTxt(n, t), QString());
        EXPECT_EQ(n.Ide.dEmi, TDateTime::encodeDate(2026, 1, 15));
        EXPECT_EQ(n.Ide.hSaiEnt, TDateTime::encodeTime(8, 15, 30));
        // In 2.00 the Q07 record ends before the amount, so the 5.00 from Q05 stays, the opposite
        // of the 3.10 case above.
        EXPECT_EQ(n.Det[0]->Imposto.PIS.vPIS, nfefix::C("5.00"));
        EXPECT_EQ(n.Det[0]->Imposto.ISSQN.cListServ, QStringLiteral("14.01"));
        // The U line ends before this field, so it stays at zero and does not take over the
        // municipality code 3550308 that the line gives for another field.
        EXPECT_EQ(n.Det[0]->Imposto.ISSQN.cMun, 0);
    }
    {
        SCOPED_TRACE("1.10: o CNPJ de F e o Genero de I não são lidos");
        // F begins with a number that is not kept, while the street after it is. In I, the 22
        // stands just before the CFOP and must be stepped over: taken as the CFOP, it would
        // replace 5102.
        const QString t = QStringLiteral(
            "NOTA FISCAL|1\r\nA|1.10|NFe35260112345678000195550010000000011000000010\r\n"
            "B|35|00000001|VENDA|0|55|1|1|2026-01-15|2026-01-16|1|3550308|1|1|0|2|1|0|QVR\r\n"
            "C|EMPRESA|LOJA|111222333444|||\r\nC02|12345678000195\r\nC05|RUA|1||CENTRO|3550308|SAO PAULO|SP|01001000|1058|BRASIL|\r\n"
            "F|98765432000198|RUA F|2||BAIRRO|3550308|SAO PAULO|SP\r\n"
            "H|1|\r\nI|P1|SEM GTIN|PRODUTO|22030000||22|5102|UN|1|10|10.00|SEM GTIN|UN|1|10|||\r\n"
            "W02|10.00|0.00|0.00|0.00|10.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|10.00|0.00\r\nX|9\r\n");
        TNFe n;
        ASSERT_EQ(lerTxtTxt(n, t), QString());
        EXPECT_TRUE(n.Retirada.CNPJCPF.isEmpty());
        EXPECT_EQ(n.Retirada.xLgr, QStringLiteral("RUA F"));
        EXPECT_EQ(n.Det[0]->Prod.CFOP, QStringLiteral("5102"));
        // The F line ends at the state. The pick-up address has no default country, unlike the
        // emitter's, which starts at 1058, so it stays at zero.
        EXPECT_EQ(n.Retirada.cPais, 0);
    }
}

// Runs the real program twice on the sample, first for a summary and then to rewrite it, so the
// path from the command line to the written file is covered as well as the reader class.
TEST(LeitorTXT, ProgramaReescreveTXTValido)
{
    QTemporaryDir d;
    const QString origem = d.path() + QStringLiteral("/nota.txt");
    QFile f(origem);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(txt400Txt().toUtf8());
    // Closing flushes the buffer; otherwise the program could find an empty or partial file.
    f.close();
    const QString prog = programaNfe();
    QProcess p;
    p.start(prog, {QStringLiteral("resumo"), origem});
    // Waits up to 60 seconds. The exit code and the output are read only afterwards, and the same
    // QProcess can then be started again for the second command.
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QLatin1String("Arquivo: TXT")));
    p.start(prog, {QStringLiteral("reescrever"), origem, d.path() + QStringLiteral("/saida")});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The output name is not fixed here, only its ending, and exactly one match is required
    // because the file holds one document.
    const QStringList gravados = QDir(d.path() + QStringLiteral("/saida")).entryList({QStringLiteral("*-nfe.xml")});
    ASSERT_EQ(gravados.size(), 1);
    QFile g(d.path() + QStringLiteral("/saida/") + gravados[0]);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // The result is a bare NF-e without a protocol, so it is checked against the NF-e schema and
    // not against that of the envelope.
    EXPECT_EQ(errosEsquema(g.readAll(), QStringLiteral("nfe_v4.00.xsd")), QString());
}
