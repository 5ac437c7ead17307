#pragma once

// Configuration tree of a fiscal component (unit VIRaDFeConfiguracoes).
//
// TConfiguracoes holds five groups: Geral, WebServices, Certificados, Arquivos and RespTec. The
// document kinds derive their own trees and replace the factory methods of the groups; a group is
// created by its factory the first time it is reached, so the replaced factory is the one used.
// Setters of the certificate, SSL-library, proxy and time-out settings hand each change on at once
// to the owner's TDFeSSL.

#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/ssl/dfessl.h"
#include "platform/ansistring.h"
#include "platform/datetime.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class RIDOzDFe;
class TConfiguracoes;
class TMemIniFile;

// The folder of the program's own files ("Docs", "Schemas", the endpoint file), with a trailing
// "/". Default: the program's data folder under the user's data directory.
QString PastaDoPrograma();
void SetPastaDoPrograma(const QString &APasta);

// Base of the five groups: the tree it belongs to and, through it, the owning component.
class TDFeConfGrupo {
public:
    explicit TDFeConfGrupo(TConfiguracoes &AConfiguracoes) : FPConfiguracoes(AConfiguracoes) {}
    virtual ~TDFeConfGrupo() = default;
    TDFeConfGrupo(const TDFeConfGrupo &) = delete;
    TDFeConfGrupo &operator=(const TDFeConfGrupo &) = delete;

    virtual QString Name() const = 0;
    virtual void GravarIni(TMemIniFile &AIni) const = 0;
    virtual void LerIni(const TMemIniFile &AIni) = 0;

    TConfiguracoes &Configuracoes() const { return FPConfiguracoes; }

protected:
    RIDOzDFe *Owner() const;
    TDFeSSL *SSL() const; // the owner's facade, nullptr without owner
    QString SessaoIni() const;

    TConfiguracoes &FPConfiguracoes;
};

// ---------------------------------------------------------------------------------------------------

class TGeralConf : public TDFeConfGrupo {
public:
    using TDFeConfGrupo::TDFeConfGrupo;
    QString Name() const override { return QStringLiteral("GeralConf"); }
    virtual void Assign(const TGeralConf &AOrigem);
    void GravarIni(TMemIniFile &AIni) const override;
    void LerIni(const TMemIniFile &AIni) override;

    static const QString &FormatoAlertaPadrao();

    TSSLLib SSLLib() const { return FSSLLib; }
    void SetSSLLib(TSSLLib AValue);
    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib AValue);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib AValue);
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib AValue);

    TpcnTipoEmissao FormaEmissao() const { return FFormaEmissao; }
    void SetFormaEmissao(TpcnTipoEmissao AValue) { FFormaEmissao = AValue; }
    int FormaEmissaoCodigo() const;

    // The stored template when it is not empty and holds one of the placeholders, else the default.
    QString FormatoAlerta() const;
    void SetFormatoAlerta(const QString &AValue) { FFormatoAlerta = AValue; }

    bool Salvar = true;
    bool ExibirErroSchema = true;
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

private:
    void AtualizarSSLLib();

    TSSLLib FSSLLib = libNone;
    TSSLCryptLib FSSLCryptLib = cryNone;
    TSSLHttpLib FSSLHttpLib = httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = xsNone;
    TpcnTipoEmissao FFormaEmissao = teNormal;
    QString FFormatoAlerta = FormatoAlertaPadrao();
};

// ---------------------------------------------------------------------------------------------------

class TWebServicesConf : public TDFeConfGrupo {
public:
    explicit TWebServicesConf(TConfiguracoes &AConfiguracoes);
    QString Name() const override { return QStringLiteral("WebServicesConf"); }
    virtual void Assign(const TWebServicesConf &AOrigem);
    void GravarIni(TMemIniFile &AIni) const override;
    void LerIni(const TMemIniFile &AIni) override;

    // Fills Params from the file of IniServicos when it exists, else from the program's own table
    // named ResourceName.
    virtual void LerParams();

    const QString &UF() const { return FUF; }
    void SetUF(const QString &AValue); // one of the 27 abbreviations (exact, upper case); else ignored
    int UFCodigo() const { return FUFCodigo; }

    TpcnTipoAmbiente Ambiente() const { return FAmbiente; }
    void SetAmbiente(TpcnTipoAmbiente AValue) { FAmbiente = AValue; }
    int AmbienteCodigo() const { return FAmbiente == taProducao ? 1 : 2; }

    const QString &ProxyHost() const { return FProxyHost; }
    void SetProxyHost(const QString &AValue);
    const QString &ProxyPort() const { return FProxyPort; }
    void SetProxyPort(const QString &AValue);
    const QString &ProxyUser() const { return FProxyUser; }
    void SetProxyUser(const QString &AValue);
    const QString &ProxyPass() const { return FProxyPass; }
    void SetProxyPass(const QString &AValue);

    unsigned AguardarConsultaRet = 0;
    int Tentativas() const { return FTentativas; }
    void SetTentativas(int AValue) { FTentativas = AValue <= 0 ? 5 : AValue; }
    unsigned IntervaloTentativas() const { return FIntervaloTentativas; }
    void SetIntervaloTentativas(unsigned AValue) { FIntervaloTentativas = AValue < 1000 ? 1000 : AValue; }
    bool AjustaAguardaConsultaRet = false;
    bool Visualizar = false;
    bool Salvar = false;
    QStringList Params;

    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int AValue);
    bool TimeOutPorThread() const { return FTimeOutPorThread; }
    void SetTimeOutPorThread(bool AValue);
    TSSLType SSLType() const { return FSSLType; }
    void SetSSLType(TSSLType AValue);
    // Largest answer body accepted from a service, in bytes (0: no limit).
    qint64 TamanhoMaximoResposta() const { return FTamanhoMaximoResposta; }
    void SetTamanhoMaximoResposta(qint64 AValue);

    QString QuebradeLinha = QStringLiteral("|");
    TTimeZoneConf &TimeZoneConf() { return FTimeZoneConf; }
    const TTimeZoneConf &TimeZoneConf() const { return FTimeZoneConf; }
    QString ResourceName = QStringLiteral("VIRaServicos");

private:
    QString FUF = QStringLiteral("SP");
    int FUFCodigo = 35;
    TpcnTipoAmbiente FAmbiente = taHomologacao;
    QString FProxyHost, FProxyPort, FProxyUser, FProxyPass;
    int FTentativas = 5;
    unsigned FIntervaloTentativas = 1000;
    int FTimeOut = 5000;
    bool FTimeOutPorThread = false;
    TSSLType FSSLType = LT_TLSv1_2;
    qint64 FTamanhoMaximoResposta = 16 * 1024 * 1024;
    TTimeZoneConf FTimeZoneConf;
};

// ---------------------------------------------------------------------------------------------------

class TCertificadosConf : public TDFeConfGrupo {
public:
    using TDFeConfGrupo::TDFeConfGrupo;
    ~TCertificadosConf() override;
    QString Name() const override { return QStringLiteral("CertificadosConf"); }
    virtual void Assign(const TCertificadosConf &AOrigem);
    void GravarIni(TMemIniFile &AIni) const override;
    void LerIni(const TMemIniFile &AIni) override;

    const QString &NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const QString &AValue); // stored without blanks, upper case
    // Held in memory only scrambled, under a key made anew at each change.
    AnsiString Senha() const;
    void SetSenha(const AnsiString &AValue);
    const QString &ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const QString &AValue);
    const QString &URLPFX() const { return FURLPFX; }
    void SetURLPFX(const QString &AValue);
    const AnsiString &DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const AnsiString &AValue);
    bool VerificarValidade = true;

private:
    QString FNumeroSerie, FArquivoPFX, FURLPFX;
    QByteArray FSenha, FChaveSenha;
    AnsiString FDadosPFX;
};

// ---------------------------------------------------------------------------------------------------

enum TTagOrdenacaoPath : std::uint8_t { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

class TOrdenacaoPathItem {
public:
    TTagOrdenacaoPath Item = opNenhum;
    QString GetDisplayName() const;
};

class TDownloadConf {
public:
    QString PathDownload;
    bool SepararPorNome = false;
};

class TArquivosConf : public TDFeConfGrupo {
public:
    using TDFeConfGrupo::TDFeConfGrupo;
    QString Name() const override { return QStringLiteral("ArquivosConf"); }
    virtual void Assign(const TArquivosConf &AOrigem);
    void GravarIni(TMemIniFile &AIni) const override;
    void LerIni(const TMemIniFile &AIni) override;

    // Trimmed, with a trailing "/"; the default is fixed the first time it is read.
    QString PathSalvar() const;
    void SetPathSalvar(const QString &AValue) { FPathSalvar = AValue; }
    QString PathSchemas() const;
    void SetPathSchemas(const QString &AValue) { FPathSchemas = AValue; }
    QString IniServicos() const; // program folder + ResourceName + ".ini" by default
    void SetIniServicos(const QString &AValue) { FIniServicos = AValue; }

    bool Salvar = true;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorIE = false;
    bool SepararPorModelo = false;
    bool SepararPorAno = false;
    bool SepararPorMes() const { return FSepararPorMes; }
    void SetSepararPorMes(bool AValue);
    bool SepararPorDia() const { return FSepararPorDia; }
    void SetSepararPorDia(bool AValue);
    std::vector<TOrdenacaoPathItem> OrdenacaoPath;
    TDownloadConf DownloadDFe;

    // Builds and creates the folder of a document.
    virtual QString GetPath(const QString &APath, const QString &ALiteral, const QString &CNPJ = QString(),
                            const QString &IE = QString(), const TDateTime &Data = TDateTime(),
                            const QString &ModeloDescr = QString());
    QString GetPathDownload(const QString &xNome = QString(), const QString &CNPJ = QString(),
                            const QString &IE = QString(), const TDateTime &Data = TDateTime());
    QString GetPathDownloadEvento(TpcnTpEvento tpEvento, const QString &xNome = QString(),
                                  const QString &CNPJ = QString(), const QString &IE = QString(),
                                  const TDateTime &Data = TDateTime());
    // The send journal's folder ("pendentes" under PathSalvar), created when missing.
    QString GetPathPendentes();

protected:
    // An event folder, with the event type's own folder below it when AdicionarLiteral says so;
    // created when missing.
    QString PastaDoTipoDeEvento(QString ADir, TpcnTpEvento ATipo);

private:
    QString PastaDoDownload(const QString &xNome);

    mutable QString FPathSalvar, FPathSchemas, FIniServicos;
    bool FSepararPorMes = false;
    bool FSepararPorDia = false;
};

// The file group of a transport document kind (CT-e, MDF-e): the event folder and the municipality
// options of its writer.
class TArquivosConfDocumento : public TArquivosConf {
public:
    using TArquivosConf::TArquivosConf;
    void Assign(const TArquivosConf &AOrigem) override;

    bool NormatizarMunicipios = false;
    QString PathEvento;
    QString PathArquivoMunicipios;

    // Folder of the event files of a type, created when missing.
    QString GetPathEvento(TpcnTpEvento tipoEvento, const QString &CNPJ = QString(), const QString &IE = QString(),
                          const TDateTime &Data = TDateTime());
};

// ---------------------------------------------------------------------------------------------------

class TRespTecConf : public TDFeConfGrupo {
public:
    using TDFeConfGrupo::TDFeConfGrupo;
    QString Name() const override { return QStringLiteral("RespTecConf"); }
    virtual void Assign(const TRespTecConf &AOrigem);
    void GravarIni(TMemIniFile &AIni) const override;
    void LerIni(const TMemIniFile &AIni) override;

    int IdCSRT = 0;
    QString CSRT;
};

// ---------------------------------------------------------------------------------------------------

class TConfiguracoes {
public:
    explicit TConfiguracoes(RIDOzDFe *AOwner = nullptr);
    static std::unique_ptr<TConfiguracoes> CreateNomearSessao(RIDOzDFe *AOwner, const QString &ASessaoIni);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes &) = delete;
    TConfiguracoes &operator=(const TConfiguracoes &) = delete;

    QString Name() const { return QStringLiteral("Configuracoes"); }
    RIDOzDFe *Owner() const { return FOwner; }

    TGeralConf &Geral();
    TWebServicesConf &WebServices();
    TCertificadosConf &Certificados();
    TArquivosConf &Arquivos();
    TRespTecConf &RespTec();

    QString SessaoIni;
    AnsiString ChaveCryptINI;

    virtual void Assign(TConfiguracoes &AOrigem);
    virtual void GravarIni(TMemIniFile &AIni);
    virtual void LerIni(const TMemIniFile &AIni);

protected:
    virtual std::unique_ptr<TGeralConf> CreateGeralConf();
    virtual std::unique_ptr<TWebServicesConf> CreateWebServicesConf();
    virtual std::unique_ptr<TCertificadosConf> CreateCertificadosConf();
    virtual std::unique_ptr<TArquivosConf> CreateArquivosConf();
    virtual std::unique_ptr<TRespTecConf> CreateRespTecConf();

private:
    RIDOzDFe *FOwner;
    std::unique_ptr<TGeralConf> FPGeral;
    std::unique_ptr<TWebServicesConf> FPWebServices;
    std::unique_ptr<TCertificadosConf> FPCertificados;
    std::unique_ptr<TArquivosConf> FPArquivos;
    std::unique_ptr<TRespTecConf> FPRespTec;
};
