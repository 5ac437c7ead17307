// The cancellation coupon: the request, the device's answer read and written back, no false alerts.

#include "sat_apoio.h"

#include "fiscal/sat/pcncfecanc.h"

#include <gtest/gtest.h>

using namespace satteste;

namespace {

const QString kChaveCanc = QStringLiteral("35240161585865000151599000012340000124567891");

void PrepararPedido(TCFeCanc &c, int versaoCentesimos)
{
    c.Clear();
    c.infCFe.versao = Currency::fromRaw(versaoCentesimos * 100);
    c.infCFe.chCanc = QStringLiteral("CFe") + kChave;
    c.infCFe.dh = TDateTime::encodeDateTime(2024, 1, 31, 14, 5, 9);
    c.ide.CNPJ = kCnpjSoftwareHouse;
    c.ide.signAC = QString(344, QLatin1Char('S'));
    c.ide.numeroCaixa = 2;
    c.Dest.CNPJCPF = QStringLiteral("12345678909");
}

} // namespace

TEST(CFeCanc, PedidoPorVersao)
{
    TCFeCanc c;
    PrepararPedido(c, 8);
    const QString v8 = QString::fromUtf8(c.GerarXML(true));
    EXPECT_EQ(v8, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe chCanc=\"CFe") + kChave +
                      QStringLiteral("\"><ide><CNPJ>11222333000181</CNPJ><signAC>") + QString(344, QLatin1Char('S')) +
                      QStringLiteral("</signAC><numeroCaixa>002</numeroCaixa></ide><emit></emit><dest></dest>"
                                     "<total></total></infCFe></CFeCanc>"));
    PrepararPedido(c, 6);
    EXPECT_TRUE(QString::fromUtf8(c.GerarXML(true)).contains(QStringLiteral("<dest><CPF>12345678909</CPF></dest>")));
    PrepararPedido(c, 7);
    EXPECT_TRUE(QString::fromUtf8(c.GerarXML(true)).contains(QStringLiteral("<dest></dest>")));
}

TEST(CFeCanc, RespostaLidaEEscritaSemAlerta)
{
    TCFeCanc c;
    PrepararPedido(c, 7);
    c.infCFe.ID = kChaveCanc;
    c.ide.cUF = 35;
    c.ide.cNF = 456789;
    c.ide.modelo = 59;
    c.ide.nserieSAT = 900001234;
    c.ide.nCFe = 124;
    c.ide.dh = TDateTime::encodeDateTime(2024, 1, 31, 14, 20, 0);
    c.ide.cDV = 1;
    c.ide.assinaturaQRCODE = QString(344, QLatin1Char('Q'));
    c.Emit.CNPJ = kCnpjEmitente;
    c.Emit.xNome = QStringLiteral("Padaria Exemplo Ltda");
    c.Emit.EnderEmit.xLgr = QStringLiteral("Rua das Flores");
    c.Emit.EnderEmit.nro = QStringLiteral("12");
    c.Emit.EnderEmit.xBairro = QStringLiteral("Centro");
    c.Emit.EnderEmit.xMun = QStringLiteral("Sao Paulo");
    c.Emit.EnderEmit.CEP = 1310100;
    c.Emit.IE = QStringLiteral("111111111111");
    c.Total.vCFe = Currency::fromRaw(25000);

    TCFeCancW w(&c);
    EXPECT_TRUE(w.GerarXml(false)) << w.Gerador().ListaDeAlertas().join(u'\n').toStdString();
    EXPECT_EQ(w.ObterNomeArquivo(), kChaveCanc + QStringLiteral("-can-cfe.xml"));
    const QByteArray resposta = c.GerarXML(false);
    EXPECT_TRUE(QString::fromUtf8(resposta).contains(QStringLiteral("<dEmi>20240131</dEmi><hEmi>140509</hEmi><ide>")));
    EXPECT_TRUE(QString::fromUtf8(resposta).contains(QStringLiteral("<nro>012</nro>")));

    TCFeCanc lido;
    lido.SetXMLString(resposta);
    EXPECT_EQ(lido.XMLOriginal(), resposta);
    EXPECT_EQ(lido.infCFe.ID, kChaveCanc);
    EXPECT_EQ(lido.infCFe.chCanc, QStringLiteral("CFe") + kChave);
    EXPECT_EQ(lido.infCFe.dh, TDateTime::encodeDateTime(2024, 1, 31, 14, 5, 9));
    EXPECT_EQ(lido.ide.dh, TDateTime::encodeDateTime(2024, 1, 31, 14, 20, 0));
    EXPECT_EQ(lido.Total.vCFe, Currency::fromRaw(25000));
    TCFeCanc copia;
    copia.SetXMLString(resposta);
    EXPECT_EQ(copia.GerarXML(false), resposta);
}
