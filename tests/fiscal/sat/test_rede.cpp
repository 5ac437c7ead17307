// The network configuration XML of the device.

#include "fiscal/sat/pcnrede.h"

#include <gtest/gtest.h>

namespace {
// Line breaks and spaces are dropped so the expected texts can be written without the generator's
// indentation. The spaces inside the XML declaration go too, which is why the cases below begin
// with "<?xmlversion=".
QString semBrancos(const QByteArray &b)
{
    QString s = QString::fromUtf8(b);
    s.remove(QStringLiteral("\r\n"));
    s.remove(QLatin1Char(' '));
    return s;
}
} // namespace

TEST(SATRede, CasosDeEscrita)
{
    // preparar is a plain function pointer, so the lambdas in the table cannot capture anything;
    // each one changes only the TRede it is handed.
    struct Caso {
        const char *nome;
        void (*preparar)(TRede &);
        const char *esperado;
    };
    // The first case fixes the defaults: ETHE, DHCP and proxy 0. The others show that only what
    // belongs to the chosen mode is written: the IPFIX case sets usuario and senha, yet neither
    // appears, while the PPPoE case writes usuario.
    const Caso casos[] = {
        {"cabo com DHCP", [](TRede &) {},
         "<?xmlversion=\"1.0\"encoding=\"UTF-8\"?><config><tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan>"
         "<proxy>0</proxy></config>"},
        {"sem fio sem seguranca",
         [](TRede &r) { r.tipoInter = infWIFI; r.SSID = QStringLiteral("loja"); r.codigo = QStringLiteral("x1"); },
         "<?xmlversion=\"1.0\"encoding=\"UTF-8\"?><config><tipoInter>WIFI</tipoInter><SSID>loja</SSID><codigo>x1</codigo>"
         "<tipoLan>DHCP</tipoLan><proxy>0</proxy></config>"},
        {"IP fixo sem usuario",
         [](TRede &r) { r.tipoLan = lanIPFIX; r.lanIP = QStringLiteral("10.0.0.2"); r.usuario = QStringLiteral("u"); r.senha = QStringLiteral("p"); },
         "<?xmlversion=\"1.0\"encoding=\"UTF-8\"?><config><tipoInter>ETHE</tipoInter><tipoLan>IPFIX</tipoLan>"
         "<lanIP>10.0.0.2</lanIP><proxy>0</proxy></config>"},
        {"PPPoE e proxy",
         [](TRede &r) { r.tipoLan = lanPPPoE; r.usuario = QStringLiteral("u"); r.proxy = 1; r.proxy_ip = QStringLiteral("10.0.0.9"); r.proxy_porta = 3128; },
         "<?xmlversion=\"1.0\"encoding=\"UTF-8\"?><config><tipoInter>ETHE</tipoInter><tipoLan>PPPoE</tipoLan>"
         "<usuario>u</usuario><proxy>1</proxy><proxy_ip>10.0.0.9</proxy_ip><proxy_porta>3128</proxy_porta></config>"},
    };
    for (const Caso &k : casos) {
        TRede r;
        k.preparar(r);
        EXPECT_EQ(semBrancos(r.GetXMLString()), QString::fromUtf8(k.esperado)) << k.nome;
    }
}

TEST(SATRede, LeituraEIdaEVolta)
{
    TRede r;
    r.SetXMLString(QByteArrayLiteral("<config><tipoInter>WIFI</tipoInter><seg>WPA2</seg><tipoLan>IPFIX</tipoLan>"
                                     "<usuario>u</usuario><proxy>2</proxy></config>"));
    EXPECT_EQ(r.tipoInter, infWIFI);
    EXPECT_EQ(r.seg, segWPA2);
    EXPECT_EQ(r.tipoLan, lanIPFIX);
    EXPECT_EQ(r.usuario, QStringLiteral("u")); // read whatever the LAN type
    EXPECT_EQ(r.proxy, 2);
    // The security mode was only ever set by reading, so finding it here shows that it survives
    // the trip back to text.
    EXPECT_TRUE(semBrancos(r.GetXMLString()).contains(QStringLiteral("<seg>WPA2</seg>")));
    // A document with another root element resets the object instead of keeping the earlier
    // reading: WIFI goes back to ETHE and usuario is emptied.
    r.SetXMLString(QByteArrayLiteral("<outra/>"));
    EXPECT_EQ(r.tipoInter, infETHE);
    EXPECT_TRUE(r.usuario.isEmpty());
}
