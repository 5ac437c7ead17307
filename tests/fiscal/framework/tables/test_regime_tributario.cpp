// The tax regime as the parameters store it, written by every document: one table, every choice ×
// every document, each code one of its layout's (the official schemas' enumerations, the CF-e's
// code table), the MDF-e writing none.

#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/regime_tributario.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

using regimetributario::Documento;

namespace {

// The enumeration values of a simple type or element of a schema file (the first one of that name).
QStringList enumeracao(const QString& arquivo, const QString& nome)
{
    QFile f(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/data/schemas/") + arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("arquivo ausente: ") + arquivo};
    const QString xsd = QString::fromUtf8(f.readAll());
    const qsizetype i = xsd.indexOf(QStringLiteral("name=\"%1\"").arg(nome));
    if (i < 0) return {QStringLiteral("tipo ausente: ") + nome};
    const qsizetype fim = xsd.indexOf(QStringLiteral("</xs:restriction>"), i);
    QStringList v;
    static const QRegularExpression re(QStringLiteral("<xs:enumeration value=\"([^\"]*)\""));
    for (auto m = re.globalMatch(xsd.mid(i, fim - i)); m.hasNext();) v << m.next().captured(1);
    return v;
}

}  // namespace

TEST(RegimeTributario, CadaEscolhaEmCadaDocumento)
{
    struct Caso {
        int armazenado;
        const char *nfe, *nfce, *sat, *cte, *mdfe, *nfse;
        bool csosn;
    };
    const Caso casos[] = {
        {0, "1", "1", "1", "1", "", "3", true},    // Simples Nacional
        {1, "2", "2", "1", "2", "", "3", false},   // excesso de sublimite
        {2, "3", "3", "3", "3", "", "1", false},   // Regime Normal
        {3, "4", "4", "1", "4", "", "2", true},    // MEI
    };
    const QStringList crtNFe = enumeracao(QStringLiteral("nfe-PL_009_V4/leiauteNFe_v4.00.xsd"), QStringLiteral("CRT"));
    const QStringList crtCTe = enumeracao(QStringLiteral("cte-PL_CTe_400/cteTiposBasico_v4.00.xsd"), QStringLiteral("TCRT"));
    const QStringList opSimpNac = enumeracao(QStringLiteral("nfse-nacional-v1.00/tiposSimples_v1.00.xsd"), QStringLiteral("TSOpSimpNac"));
    EXPECT_EQ(crtNFe, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(crtCTe, (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(opSimpNac, (QStringList{"1", "2", "3"}));
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.armazenado);
        const struct {
            Documento d;
            const char* codigo;
            const QStringList* lista;
        } docs[] = {{Documento::NFe, k.nfe, &crtNFe}, {Documento::NFCe, k.nfce, &crtNFe}, {Documento::SAT, k.sat, nullptr},
                    {Documento::CTe, k.cte, &crtCTe}, {Documento::MDFe, k.mdfe, nullptr}, {Documento::NFSe, k.nfse, &opSimpNac}};
        for (const auto& d : docs) {
            const QString c = regimetributario::Codigo(d.d, k.armazenado);
            EXPECT_EQ(c, QString::fromLatin1(d.codigo)) << int(d.d);
            if (d.lista) EXPECT_TRUE(d.lista->contains(c)) << int(d.d) << " " << c.toStdString();
        }
        // the NF-e's and the CF-e's own code tables read the code back
        bool ok = false;
        EXPECT_EQ(CRTToStr(StrToCRT(ok, QString::fromLatin1(k.nfe))), QString::fromLatin1(k.nfe));
        EXPECT_TRUE(ok);
        EXPECT_EQ(RegTribToStr(StrToRegTrib(ok, QString::fromLatin1(k.sat))), QString::fromLatin1(k.sat));
        EXPECT_TRUE(ok);
        EXPECT_EQ(regimetributario::ItensPorCSOSN(k.armazenado), k.csosn);
        ASSERT_NE(regimetributario::Regime(QStringLiteral(" %1 ").arg(k.armazenado)), nullptr);
    }
    // nothing stored, or a value the parameters never offer: no code (the fill refuses or keeps its default)
    for (const QString& v : {QString(), QStringLiteral("4"), QStringLiteral("x")}) EXPECT_EQ(regimetributario::Regime(v), nullptr) << v.toStdString();
    EXPECT_TRUE(regimetributario::Codigo(Documento::CTe, 4).isEmpty());
    EXPECT_TRUE(regimetributario::Codigo(Documento::NFe, -1).isEmpty());
    EXPECT_FALSE(regimetributario::ItensPorCSOSN(7));
}
