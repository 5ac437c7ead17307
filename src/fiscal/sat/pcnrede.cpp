/*
 * Turns the device's network settings into XML rooted at `config` and back. One set of code tables
 * drives both directions, so an enum value is written and read with the same text. TRede's string
 * methods wrap a short-lived writer or reader around the object, and its file methods go through
 * those string methods. The writer emits the fields that the chosen interface, LAN type and proxy
 * setting call for; the reader clears the object first and then takes the fields by tag name,
 * whatever the combination.
 */
#include "fiscal/sat/pcnrede.h"

#include "fiscal/sat/textoxml.h"

#include <QFile>

namespace {

constexpr CodeRow<TTipoInterface> kTipoInterface[] = {{infETHE, u"ETHE"}, {infWIFI, u"WIFI"}};
// segNONE has an empty text, and GerarXml leaves the `seg` tag out for it instead of writing it
// empty.
constexpr CodeRow<TSegSemFio> kSegSemFio[] = {
    {segNONE, u""}, {segWEP, u"WEP"}, {segWPA, u"WPA"}, {segWPA2, u"WPA2"},
    {segWPA_PERSONAL, u"WPAPERSONAL"}, {segWPA_ENTERPRISE, u"WPAENTERPRISE"},
};
constexpr CodeRow<TTipoLan> kTipoLan[] = {{lanDHCP, u"DHCP"}, {lanPPPoE, u"PPPoE"}, {lanIPFIX, u"IPFIX"}};

} // namespace

QVR_CODE_PAIR_DEF(TTipoInterface, TipoInterfaceToStr, StrToTipoInterface, kTipoInterface)
QVR_CODE_PAIR_DEF(TSegSemFio, SegSemFioToStr, StrToSegSemFio, kSegSemFio)
QVR_CODE_PAIR_DEF(TTipoLan, TipoLanToStr, StrToTipoLan, kTipoLan)

QByteArray TRede::GetXMLString() const
{
    TRedeW w(this);
    w.Opcoes().IdentarXML = true;
    w.Opcoes().TamanhoIdentacao = 3;
    w.GerarXml();
    return w.Gerador().ArquivoFormatoXML().toUtf8();
}

void TRede::SetXMLString(const QByteArray &xml)
{
    TRedeR r(this);
    r.Leitor().SetArquivo(satxml::TextoSemDeclaracao(xml));
    r.LerXml();
}

bool TRede::LoadFromFile(const QString &arquivo)
{
    SetXMLString(satxml::LerArquivo(arquivo));
    return true;
}

bool TRede::SaveToFile(const QString &arquivo, bool) const
{
    QByteArray dados = GetXMLString();
    // The saved file ends in CRLF; the test keeps a text that already ends so from getting a
    // second one.
    if (!dados.endsWith("\r\n"))
        dados += "\r\n";
    satxml::GravarArquivo(arquivo, dados);
    return true;
}

TRedeW::TRedeW(const TRede *rede) : FGerador(std::make_unique<TGerador>()), FRede(rede) {}

bool TRedeW::GerarXml()
{
    TGerador &g = *FGerador;
    const TRede &r = *FRede;
    // The return value is read from this list, so alerts left by an earlier run have to go first.
    g.ListaDeAlertas().clear();
    QString inicio = QString::fromLatin1(satxml::kDeclaracaoUTF8);
    if (g.Opcoes().IdentarXML)
        inicio += QStringLiteral("\r\n");
    g.SetArquivoFormatoXML(inicio);
    auto s = [&](const char *id, const char *tag, int min, int max, int occ, const QString &v) {
        g.wCampo(tcStr, QString::fromLatin1(id), QString::fromLatin1(tag), min, max, occ, QVariant(v));
    };
    auto n = [&](const char *id, const char *tag, int min, int max, int occ, int v) {
        g.wCampo(tcInt, QString::fromLatin1(id), QString::fromLatin1(tag), min, max, occ, QVariant(v));
    };
    g.wGrupo(QStringLiteral("config"));
    s("C01", "tipoInter", 1, 4, 1, TipoInterfaceToStr(r.tipoInter));
    // Wi-Fi values stay out of the XML for a cabled interface even when the object still holds
    // them, so switching tipoInter to infETHE needs no clearing of the fields.
    if (r.tipoInter == infWIFI) {
        s("C02", "SSID", 1, 32, 0, r.SSID);
        if (r.seg != segNONE)
            s("C03", "seg", 1, 25, 0, SegSemFioToStr(r.seg));
        s("C04", "codigo", 1, 64, 0, r.codigo);
    }
    s("C05", "tipoLan", 1, 8, 1, TipoLanToStr(r.tipoLan));
    if (r.tipoLan == lanPPPoE) {
        s("C11", "usuario", 1, 64, 0, r.usuario);
        s("C12", "senha", 1, 64, 0, r.senha);
    } else if (r.tipoLan == lanIPFIX) {
        s("C06", "lanIP", 1, 15, 0, r.lanIP);
        s("C07", "lanMask", 1, 15, 0, r.lanMask);
        s("C08", "lanGW", 1, 15, 0, r.lanGW);
        s("C09", "lanDNS1", 1, 15, 0, r.lanDNS1);
        s("C10", "lanDNS2", 1, 15, 0, r.lanDNS2);
    }
    n("C13", "proxy", 1, 1, 1, r.proxy);
    // With proxy 0 the `proxy` tag is written alone, and address, port and login are left out.
    if (r.proxy > 0) {
        s("C14", "proxy_ip", 1, 15, 0, r.proxy_ip);
        n("C15", "proxy_porta", 1, 5, 0, r.proxy_porta);
        s("C16", "proxy_user", 1, 64, 0, r.proxy_user);
        s("C17", "proxy_senha", 1, 64, 0, r.proxy_senha);
    }
    g.wGrupo(QStringLiteral("/config"));
    // False reports that a field raised an alert; the XML has been built in full either way, and
    // GetXMLString returns it without looking at this result.
    return g.ListaDeAlertas().isEmpty();
}

TRedeR::TRedeR(TRede *rede) : FLeitor(std::make_unique<TLeitor>()), FRede(rede) {}

bool TRedeR::LerXml()
{
    TLeitor &l = *FLeitor;
    TRede &r = *FRede;
    // Cleared before the search for `config`, so a text without that group leaves the default
    // settings behind, not the previous ones, and still counts as read.
    r.Clear();
    if (l.rExtrai(1, QStringLiteral("config")).isEmpty())
        return true;
    auto t = [&](const char *tag) { return l.rCampo(tcStr, QString::fromLatin1(tag)).toString(); };
    auto i = [&](const char *tag) { return l.rCampo(tcInt, QString::fromLatin1(tag)).toInt(); };
    bool ok = false;
    r.tipoInter = StrToTipoInterface(ok, t("tipoInter"));
    r.SSID = t("SSID");
    r.seg = StrToSegSemFio(ok, t("seg"));
    r.codigo = t("codigo");
    r.tipoLan = StrToTipoLan(ok, t("tipoLan"));
    r.lanIP = t("lanIP");
    r.lanMask = t("lanMask");
    r.lanGW = t("lanGW");
    r.lanDNS1 = t("lanDNS1");
    r.lanDNS2 = t("lanDNS2");
    r.usuario = t("usuario");
    r.senha = t("senha");
    r.proxy = i("proxy");
    r.proxy_ip = t("proxy_ip");
    r.proxy_porta = i("proxy_porta");
    r.proxy_user = t("proxy_user");
    r.proxy_senha = t("proxy_senha");
    return true;
}
