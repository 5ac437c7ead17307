#pragma once
// TRede (units pcnRede, pcnRedeW, pcnRedeR): the network settings of the SAT device, the XML rooted
// at `config` that ConfigurarInterfaceDeRede sends. The passphrase and the passwords are secrets the
// user types: they travel to the device only and are never logged.

#include "fiscal/framework/codetable.h"
#include "fiscal/framework/gerador.h"
#include "fiscal/framework/leitor.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

enum TTipoInterface : std::uint8_t { infETHE, infWIFI };
enum TSegSemFio : std::uint8_t { segNONE, segWEP, segWPA, segWPA2, segWPA_PERSONAL, segWPA_ENTERPRISE };
enum TTipoLan : std::uint8_t { lanDHCP, lanPPPoE, lanIPFIX };

QVR_CODE_PAIR_DECL(TTipoInterface, TipoInterfaceToStr, StrToTipoInterface);
QVR_CODE_PAIR_DECL(TSegSemFio, SegSemFioToStr, StrToSegSemFio);
QVR_CODE_PAIR_DECL(TTipoLan, TipoLanToStr, StrToTipoLan);

class TRede {
public:
    TRede() { Clear(); }
    void Clear() { *this = TRede(0); }

    TTipoInterface tipoInter = infETHE;
    QString SSID;
    TSegSemFio seg = segNONE;
    QString codigo;
    TTipoLan tipoLan = lanDHCP;
    QString lanIP, lanMask, lanGW, lanDNS1, lanDNS2;
    QString usuario, senha;
    int proxy = 0;
    QString proxy_ip;
    int proxy_porta = 0;
    QString proxy_user, proxy_senha;

    QByteArray GetXMLString() const;
    void SetXMLString(const QByteArray &xml);
    QByteArray AsXMLString() const { return GetXMLString(); }
    bool LoadFromFile(const QString &arquivo);
    bool SaveToFile(const QString &arquivo, bool ignorado = false) const;
    bool operator==(const TRede &) const = default;

private:
    explicit TRede(int) {}
};

class TRedeW {
public:
    explicit TRedeW(const TRede *rede);
    TGerador &Gerador() { return *FGerador; }
    TGeradorOpcoes &Opcoes() { return FGerador->Opcoes(); }
    bool GerarXml();

private:
    std::unique_ptr<TGerador> FGerador;
    const TRede *FRede;
};

class TRedeR {
public:
    explicit TRedeR(TRede *rede);
    TLeitor &Leitor() { return *FLeitor; }
    bool LerXml();

private:
    std::unique_ptr<TLeitor> FLeitor;
    TRede *FRede;
};
