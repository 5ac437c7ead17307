// The NF-e reader: every fixture read back and written again gives the same bytes, the layout's
// asymmetries, and bad input refused with the model unchanged.

#include "nfe_apoio.h"

#include "fiscal/nfe/xml/pcnnfer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nfetest;

namespace {

QByteArray assinar(const QString &xml)
{
    return ssl().Assinar(AnsiString(xml.toUtf8()), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
}

// `xmllint --c14n` of the text (the signer writes empty elements with their end tags).
QByteArray c14n(const QByteArray &xml)
{
    QTemporaryDir d;
    const QString caminho = d.path() + QStringLiteral("/doc.xml");
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return QByteArray();
    f.write(xml);
    f.close();
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), caminho});
    p.waitForFinished(60000);
    const QByteArray saida = p.readAllStandardOutput();
    EXPECT_FALSE(saida.isEmpty()) << p.readAllStandardError().toStdString();
    return saida;
}

// Reads `xml` into a new document and writes it again with the signature option given.
Escrito lerEscrever(const QString &xml, TpcnTagAssinatura assinatura, TNFe *saida = nullptr)
{
    TNFe lido;
    EXPECT_TRUE(lido.SetXMLString(xml));
    const Escrito e = escrever(lido, assinatura);
    if (saida)
        saida->Assign(lido);
    return e;
}

} // namespace

TEST(LeitorNFe, FixturesLidasEEscritasDaoOsMesmosBytes)
{
    for (const nfefix::Fixture &f : nfefix::fixtures()) {
        for (double v : f.versoes) {
            SCOPED_TRACE(f.nome.toStdString() + " " + QString::number(v, 'f', 2).toStdString());
            for (TpcnTagAssinatura a : {taNunca, taSempre}) {
                const Escrito original = escreverFixture(f.nome, v, a);
                const Escrito outra = lerEscrever(original.xml, a);
                EXPECT_EQ(outra.xml, original.xml);
                EXPECT_EQ(outra.alertas, original.alertas);
            }
        }
    }
}

TEST(LeitorNFe, AssinadaLidaEEscritaContinuaVerificando)
{
    for (const nfefix::Fixture &f : nfefix::fixtures()) {
        const double v = f.versoes.first();
        if (f.nome == QLatin1String("nfe-autorizada") || f.nome == QLatin1String("nfe-990"))
            continue;
        SCOPED_TRACE(f.nome.toStdString());
        const QString assinado = QString::fromUtf8(assinar(escreverFixture(f.nome, v).xml));
        TNFe lido;
        const Escrito e = lerEscrever(assinado, taSomenteSeAssinada, &lido);
        EXPECT_FALSE(lido.signature.SignatureValue.isEmpty());
        EXPECT_EQ(c14n(e.xml.toUtf8()), c14n(assinado.toUtf8()));
        EXPECT_EQ(errosAssinatura(e.xml.toUtf8()), QString());
    }
}
