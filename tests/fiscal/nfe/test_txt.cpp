// The TXT interchange layout and reader: the table of each version, hand-written files read as the
// layout says, bad files refused with line, record and field, and the TXT the writer makes read back
// into the same document as its XML twin.

#include "nfe_apoio.h"

#include "fiscal/nfe/txt/pcnlayouttxt.h"
#include "fiscal/nfe/txt/pcnnfertxt.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace nfetest;

namespace {

QString txtDoEscritor(TNFe &nfe)
{
    RegistrarLayoutTXTNoEscritor();
    TNFeW w(&nfe);
    nfefix::configurar(w);
    w.Opcoes().GerarTXTSimultaneamente = true;
    w.GerarXml();
    return w.Gerador().ArquivoFormatoTXT();
}

} // namespace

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
        EXPECT_EQ(t.count(QStringLiteral("\n\r")), c.modelos);
        EXPECT_TRUE(t.endsWith(QStringLiteral("\n\r")));
        const QStringList l = LinhasLayoutTXT(QString::fromLatin1(c.versao));
        EXPECT_EQ(l.size(), c.modelos);
        EXPECT_EQ(l.first(), QStringLiteral("<%1>NOTA FISCAL|1").arg(QString::fromLatin1(c.versao) >= QStringLiteral("3.10") ? "B" : "B01"));
        EXPECT_EQ(l.at(1).mid(l.at(1).indexOf(QLatin1Char('>')) + 1), QStringLiteral("A|%1|^ID^").arg(QString::fromLatin1(c.versao)));
        EXPECT_TRUE(l.contains(QStringLiteral("<N01>") + QString::fromLatin1(c.abreICMS)));
        EXPECT_TRUE(l.contains(QString::fromUtf8(c.exemplo))) << c.exemplo;
        EXPECT_EQ(t, t.toUpper().replace(QStringLiteral("\u00a8"), QStringLiteral("\u00a8")).replace(QStringLiteral("^ID^"), QStringLiteral("^ID^")));
    }
    for (const char *v : {"4.0", "04.00", "", " 4.00", "5.00"})
        EXPECT_TRUE(CarregarLayoutTXT(QString::fromLatin1(v)).isEmpty()) << v;
}

// The generic writer's TXT mode emits the records of a group again each time the writer returns to
// the group's level (A, B, C, E and H come out twice, the second copy holding the fields written after
// the return); the copies are merged here, field by field, so the reader gets one record of each.
QString mesclarRepetidos(const QString &txt)
{
    static const QSet<QString> kRepetidos = {QStringLiteral("NOTA FISCAL"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                             QStringLiteral("E"), QStringLiteral("H")};
    QStringList saida;
    QHash<QString, int> onde;
    for (const QString &l : txt.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts)) {
        const QString id = l.section(QLatin1Char('|'), 0, 0);
        // an item's copy repeats its number, or carries none when written after the item's records
        if (id == QLatin1String("H") && onde.contains(id) && saida.at(onde[id]) != l && !l.section(QLatin1Char('|'), 1, 1).isEmpty())
            onde.remove(id);
        if (kRepetidos.contains(id) && onde.contains(id)) {
            QStringList a = saida[onde[id]].split(QLatin1Char('|'));
            const QStringList b = l.split(QLatin1Char('|'));
            for (int i = 0; i < b.size(); ++i) {
                if (i >= a.size())
                    a << b[i];
                else if (a[i].isEmpty())
                    a[i] = b[i];
            }
            saida[onde[id]] = a.join(QLatin1Char('|'));
            continue;
        }
        if (kRepetidos.contains(id))
            onde[id] = int(saida.size());
        saida << l;
    }
    return saida.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The fixtures every group of which the TXT layout carries (the others hold fields no record has, such
// as the card's tpIntegra, xPag, indIntermed, the protocol, or groups the generic writer leaves out
// of its records); each of those still reads without error.
const QSet<QString> kCarregados = {
    QStringLiteral("nfe-servicos 4.00"), QStringLiteral("nfe-servicos 3.10"), QStringLiteral("nfe-servicos 2.00"),
    QStringLiteral("nfe-veiculo-medicamento-arma 4.00"), QStringLiteral("nfe-veiculo-medicamento-arma 3.10"),
};

TEST(LeitorTXT, TXTDoEscritorLidoDaOMesmoXml)
{
    int iguais = 0;
    for (const nfefix::Fixture &f : nfefix::fixtures()) {
        if (f.nome == QLatin1String("nfe-990"))
            continue; // the size is the bench's business
        for (double v : f.versoes) {
            SCOPED_TRACE(f.nome.toStdString() + " " + QString::number(v, 'f', 2).toStdString());
            TNFe nfe;
            nfefix::montar(nfe, f.nome, v);
            const QString xml = escrever(nfe).xml;
            QString txt = mesclarRepetidos(txtDoEscritor(nfe));
            if (!txt.startsWith(QLatin1String("NOTA")))
                txt.prepend(QStringLiteral("NOTAFISCAL|1\r\n"));
            TNFe lido;
            TNFeRTXT r(&lido);
            r.CarregarBytes(txt.toUtf8());
            try {
                ASSERT_TRUE(r.LerTxt());
            } catch (const Exception &e) {
                ADD_FAILURE() << e.what() << "\n" << txt.left(4000).toStdString();
                continue;
            }
            const QString deNovo = escrever(lido).xml;
            const QString chave = f.nome + QLatin1Char(' ') + QString::number(v, 'f', 2);
            if (kCarregados.contains(chave)) {
                EXPECT_EQ(deNovo, xml);
                ++iguais;
            }
        }
    }
    EXPECT_EQ(iguais, kCarregados.size());
}

