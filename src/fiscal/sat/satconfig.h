#pragma once
// The SAT component's companions: the fiscal settings that go into every coupon, the file settings
// that place saved coupons, the decoded answer of the last device command and the decoded
// operational status of the device, and the component's error class.

#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/ssl/dfessl.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/exception.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>

class ERIDOzSATErro : public Exception {
public:
    using Exception::Exception;
};

// The device issued a coupon for a sale with other data whose answer never reached its program
// (it stopped while the device answered): the component holds that coupon (its CFe) until the same
// sale is sent again, which is handed it, or the coupon is cancelled.
class ERIDOzSATCupomRetido : public ERIDOzSATErro {
public:
    ERIDOzSATCupomRetido(const QString &mensagem, QString chave) : ERIDOzSATErro(mensagem), Chave(std::move(chave)) {}
    QString Chave; // CFe + the 44 digits
};

// TSSLXmlSignLib is the validator's own enumeration.

class RIDOzSATConfig {
public:
    Currency infCFe_versaoDadosEnt = Currency::fromRaw(700);
    QString ide_CNPJ;
    int ide_numeroCaixa = 0;
    TpcnTipoAmbiente ide_tpAmb = taHomologacao;
    QString emit_CNPJ, emit_IE, emit_IM;
    TpcnRegTrib emit_cRegTrib = RTSimplesNacional;
    TpcnRegTribISSQN emit_cRegTribISSQN = RTISSMicroempresaMunicipal;
    TpcnindRatISSQN emit_indRatISSQN = irSim;
    // 0: the system's code page (Windows-1252 here); 65001: UTF-8.
    std::uint16_t PaginaDeCodigo = 0;
    QString ArqSchema;

    bool EhUTF8() const { return PaginaDeCodigo == 65001; }
    void SetEhUTF8(bool v);
    TSSLXmlSignLib XmlSignLib() const { return FXmlSignLib; }
    void SetXmlSignLib(TSSLXmlSignLib v);
    // Told when the XML library changes (the owner's validator follows it).
    std::function<void(TSSLXmlSignLib)> OnXmlSignLibChange;

private:
    TSSLXmlSignLib FXmlSignLib = xsNone;
};

using RIDOzSATCalcPathEvent = std::function<void(QString &path, const QString &cnpj, TDateTime data)>;

class RIDOzSATConfigArquivos {
public:
    // `config` gives the emitter's CNPJ when a file's own is empty; `prefixoCFe` names the model folder.
    explicit RIDOzSATConfigArquivos(const RIDOzSATConfig *config);

    bool SalvarCFe = false, SalvarCFeCanc = false, SalvarEnvio = false;
    bool SepararPorCNPJ = false, SepararPorModelo = false, SepararPorAno = false;
    QString PrefixoArqCFe = QStringLiteral("AD");
    QString PrefixoArqCFeCanc = QStringLiteral("ADC");
    QString PrefixoCFe = QStringLiteral("CFe");
    RIDOzSATCalcPathEvent OnCalcPath;

    bool SepararPorMes() const { return FSepararPorMes; }
    void SetSepararPorMes(bool v);
    bool SepararPorDia() const { return FSepararPorDia; }
    void SetSepararPorDia(bool v);

    // Empty folders read as the data folder's Vendas, Cancelamentos and Enviado.
    QString PastaCFeVenda() const;
    QString PastaCFeCancelamento() const;
    QString PastaEnvio() const;
    void SetPastaCFeVenda(const QString &v);
    void SetPastaCFeCancelamento(const QString &v);
    void SetPastaEnvio(const QString &v);

    // The folder of a file to save, with a trailing "/" (not created here).
    QString CalcPath(const QString &path, const QString &cnpj, TDateTime data) const;

private:
    QString pastaOuPadrao(const QString &valor, const char *padrao) const;
    const RIDOzSATConfig *FConfig;
    bool FSepararPorMes = false, FSepararPorDia = false;
    QString FPastaCFeVenda, FPastaCFeCancelamento, FPastaEnvio;
};

class RIDOzSATResposta {
public:
    int numeroSessao() const { return FnumeroSessao; }
    int codigoDeRetorno() const { return FcodigoDeRetorno; }
    int codigoDeErro() const { return FcodigoDeErro; }
    const QString &mensagemRetorno() const { return FmensagemRetorno; }
    int codigoSEFAZ() const { return FcodigoSEFAZ; }
    const QString &mensagemSEFAZ() const { return FmensagemSEFAZ; }
    const QStringList &RetornoLst() const { return FRetornoLst; }
    const QString &RetornoStr() const { return FRetornoStr; }
    void SetRetornoStr(const QString &resposta);
    void Clear();

private:
    int FcodigoDeErro = 0, FnumeroSessao = 0, FcodigoDeRetorno = 0;
    QString FmensagemRetorno;
    int FcodigoSEFAZ = 0;
    QString FmensagemSEFAZ;
    QStringList FRetornoLst;
    QString FRetornoStr;
};

enum RIDOzSATStatusLan : std::uint8_t { lanCONECTADO, lanNAO_CONECTADO };
enum RIDOzSATNivelBateria : std::uint8_t { batALTO, batMEDIO, batBAIXO };
enum RIDOzSATEstadoOperacao : std::uint8_t {
    opDESBLOQUEADO, opBLOQUEIO_SEFAZ, opBLOQUEIO_CONTRIBUINTE, opBLOQUEIO_AUTONOMO, opBLOQUEIO_DESATIVACAO
};

QString StatusLanToStr(RIDOzSATStatusLan v);
RIDOzSATStatusLan StrToStatusLan(const QString &s);
QString NivelBateriaToStr(RIDOzSATNivelBateria v);
RIDOzSATNivelBateria StrToNivelBateria(bool &ok, const QString &s);
QString EstadoOperacaoToStr(RIDOzSATEstadoOperacao v);
RIDOzSATEstadoOperacao StrToEstadoOperacao(bool &ok, const QString &s);

class RIDOzSATStatus {
public:
    QString NSERIE, LAN_MAC;
    RIDOzSATStatusLan STATUS_LAN = lanCONECTADO;
    RIDOzSATNivelBateria NIVEL_BATERIA = batALTO;
    QString MT_TOTAL, MT_USADA;
    TDateTime DH_ATUAL;
    QString VER_SB, VER_LAYOUT, ULTIMO_CFe, LISTA_INICIAL, LISTA_FINAL;
    TDateTime DH_CFe, DH_ULTIMA, CERT_EMISSAO, CERT_VENCIMENTO;
    RIDOzSATEstadoOperacao ESTADO_OPERACAO = opDESBLOQUEADO;
    void Clear() { *this = RIDOzSATStatus(); }
    // Fills the status from the fields of a status answer (27 or 28 fields); too few fields raise
    // ERIDOzSATErro naming the count.
    void Decodificar(const QStringList &campos);
};
