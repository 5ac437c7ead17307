#include "fiscal/framework/component/dfeconfiguracoes.h"

#include "fiscal/framework/component/dfe.h"
#include "fiscal/framework/component/segredos.h"
#include "platform/virautil.h"
#include "platform/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <mutex>

namespace {

std::mutex gPastaMutex;
QString gPastaPrograma;

QString comBarra(const QString &APasta)
{
    QString p = APasta.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// The in-memory scrambling of a password: XOR with a random key of the same length.
QByteArray embaralhar(const QByteArray &dados, const QByteArray &chave)
{
    QByteArray r(dados);
    for (qsizetype i = 0; i < r.size(); ++i)
        r[i] = static_cast<char>(r[i] ^ chave[i % chave.size()]);
    return r;
}

const QString kDFe = QStringLiteral("DFe");
const QString kProxy = QStringLiteral("Proxy");

} // namespace

QString PastaDoPrograma()
{
    std::lock_guard lock(gPastaMutex);
    if (gPastaPrograma.isEmpty()) {
        QString p = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (p.isEmpty())
            p = QCoreApplication::applicationDirPath();
        gPastaPrograma = comBarra(p);
    }
    return gPastaPrograma;
}

void SetPastaDoPrograma(const QString &APasta)
{
    std::lock_guard lock(gPastaMutex);
    gPastaPrograma = comBarra(APasta);
}

// ---------------------------------------------------------------------------------------------------

RIDOzDFe *TDFeConfGrupo::Owner() const
{
    return FPConfiguracoes.Owner();
}

TDFeSSL *TDFeConfGrupo::SSL() const
{
    return Owner() ? &Owner()->SSL() : nullptr;
}

QString TDFeConfGrupo::SessaoIni() const
{
    return FPConfiguracoes.SessaoIni;
}

// ---------------------------------------------------------------------------------------------------
// Geral

const QString &TGeralConf::FormatoAlertaPadrao()
{
    static const QString padrao = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    return padrao;
}

void TGeralConf::SetSSLLib(TSSLLib AValue)
{
    FSSLLib = AValue;
    switch (AValue) {
    case libNone:
        SetSSLCryptLib(cryNone);
        SetSSLHttpLib(httpNone);
        SetSSLXmlSignLib(xsNone);
        break;
    case libOpenSSL:
        SetSSLCryptLib(cryOpenSSL);
        SetSSLHttpLib(httpOpenSSL);
        SetSSLXmlSignLib(xsLibXml2);
        break;
    case libCapicom:
        SetSSLCryptLib(cryCapicom);
        SetSSLHttpLib(httpWinINet);
        SetSSLXmlSignLib(xsMsXmlCapicom);
        break;
    case libCapicomDelphiSoap:
        SetSSLCryptLib(cryCapicom);
        SetSSLHttpLib(httpIndy);
        SetSSLXmlSignLib(xsMsXmlCapicom);
        break;
    case libWinCrypt:
        SetSSLCryptLib(cryWinCrypt);
        SetSSLHttpLib(httpWinHttp);
        SetSSLXmlSignLib(xsLibXml2);
        break;
    case libCustom:
        break;
    }
    FSSLLib = AValue;
}

void TGeralConf::AtualizarSSLLib()
{
    struct Combinacao {
        TSSLLib lib;
        TSSLCryptLib cry;
        TSSLHttpLib http;
        TSSLXmlSignLib xs;
    };
    static constexpr Combinacao combinacoes[] = {
        {libNone, cryNone, httpNone, xsNone},
        {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
        {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
        {libCapicomDelphiSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
        {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
    };
    FSSLLib = libCustom;
    for (const Combinacao &c : combinacoes)
        if (c.cry == FSSLCryptLib && c.http == FSSLHttpLib && c.xs == FSSLXmlSignLib)
            FSSLLib = c.lib;
}

void TGeralConf::SetSSLCryptLib(TSSLCryptLib AValue)
{
    if (TDFeSSL *ssl = SSL()) {
        ssl->SetSSLCryptLib(AValue); // a refused choice raises and leaves everything as it was
        FSSLCryptLib = ssl->SSLCryptLib();
    } else {
        FSSLCryptLib = AValue;
    }
    AtualizarSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib AValue)
{
    if (TDFeSSL *ssl = SSL()) {
        ssl->SetSSLHttpLib(AValue);
        FSSLHttpLib = ssl->SSLHttpLib();
    } else {
        FSSLHttpLib = AValue;
    }
    AtualizarSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib AValue)
{
    if (TDFeSSL *ssl = SSL()) {
        ssl->SetSSLXmlSignLib(AValue);
        FSSLXmlSignLib = ssl->SSLXmlSignLib();
    } else {
        FSSLXmlSignLib = AValue;
    }
    AtualizarSSLLib();
}

int TGeralConf::FormaEmissaoCodigo() const
{
    return TpEmisToStr(FFormaEmissao).toInt();
}

QString TGeralConf::FormatoAlerta() const
{
    if (FFormatoAlerta.isEmpty())
        return FormatoAlertaPadrao();
    for (const char *marca : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
        if (FFormatoAlerta.contains(QLatin1String(marca)))
            return FFormatoAlerta;
    return FormatoAlertaPadrao();
}

void TGeralConf::Assign(const TGeralConf &AOrigem)
{
    SetSSLCryptLib(AOrigem.SSLCryptLib());
    SetSSLHttpLib(AOrigem.SSLHttpLib());
    SetSSLXmlSignLib(AOrigem.SSLXmlSignLib());
    SetFormaEmissao(AOrigem.FormaEmissao());
    Salvar = AOrigem.Salvar;
    ExibirErroSchema = AOrigem.ExibirErroSchema;
    SetFormatoAlerta(AOrigem.FFormatoAlerta);
    RetirarAcentos = AOrigem.RetirarAcentos;
    RetirarEspacos = AOrigem.RetirarEspacos;
    IdentarXML = AOrigem.IdentarXML;
    ValidarDigest = AOrigem.ValidarDigest;
}

void TGeralConf::GravarIni(TMemIniFile &AIni) const
{
    AIni.WriteInteger(kDFe, QStringLiteral("SSLCryptLib"), FSSLCryptLib);
    AIni.WriteInteger(kDFe, QStringLiteral("SSLHttpLib"), FSSLHttpLib);
    AIni.WriteInteger(kDFe, QStringLiteral("SSLXmlSignLib"), FSSLXmlSignLib);
    const QString s = SessaoIni();
    if (s.isEmpty())
        return;
    AIni.WriteInteger(s, QStringLiteral("FormaEmissao"), FFormaEmissao);
    AIni.WriteBool(s, QStringLiteral("SalvarGer"), Salvar);
    AIni.WriteBool(s, QStringLiteral("ExibirErroSchema"), ExibirErroSchema);
    AIni.WriteString(s, QStringLiteral("FormatoAlerta"), FFormatoAlerta);
    AIni.WriteBool(s, QStringLiteral("RetirarAcentos"), RetirarAcentos);
    AIni.WriteBool(s, QStringLiteral("RetirarEspacos"), RetirarEspacos);
    AIni.WriteBool(s, QStringLiteral("IdentarXML"), IdentarXML);
    AIni.WriteBool(s, QStringLiteral("ValidarDigest"), ValidarDigest);
}

void TGeralConf::LerIni(const TMemIniFile &AIni)
{
    SetSSLCryptLib(static_cast<TSSLCryptLib>(AIni.ReadInteger(kDFe, QStringLiteral("SSLCryptLib"), FSSLCryptLib)));
    SetSSLHttpLib(static_cast<TSSLHttpLib>(AIni.ReadInteger(kDFe, QStringLiteral("SSLHttpLib"), FSSLHttpLib)));
    SetSSLXmlSignLib(
        static_cast<TSSLXmlSignLib>(AIni.ReadInteger(kDFe, QStringLiteral("SSLXmlSignLib"), FSSLXmlSignLib)));
    const QString s = SessaoIni();
    if (s.isEmpty())
        return;
    SetFormaEmissao(static_cast<TpcnTipoEmissao>(AIni.ReadInteger(s, QStringLiteral("FormaEmissao"), FFormaEmissao)));
    Salvar = AIni.ReadBool(s, QStringLiteral("SalvarGer"), Salvar);
    ExibirErroSchema = AIni.ReadBool(s, QStringLiteral("ExibirErroSchema"), ExibirErroSchema);
    SetFormatoAlerta(AIni.ReadString(s, QStringLiteral("FormatoAlerta"), FFormatoAlerta));
    RetirarAcentos = AIni.ReadBool(s, QStringLiteral("RetirarAcentos"), RetirarAcentos);
    RetirarEspacos = AIni.ReadBool(s, QStringLiteral("RetirarEspacos"), RetirarEspacos);
    IdentarXML = AIni.ReadBool(s, QStringLiteral("IdentarXML"), IdentarXML);
    ValidarDigest = AIni.ReadBool(s, QStringLiteral("ValidarDigest"), ValidarDigest);
}

// ---------------------------------------------------------------------------------------------------
// WebServices

TWebServicesConf::TWebServicesConf(TConfiguracoes &AConfiguracoes) : TDFeConfGrupo(AConfiguracoes) {}

void TWebServicesConf::SetUF(const QString &AValue)
{
    const int codigo = UFparaCodigo(AValue);
    if (codigo == 0)
        return;
    FUF = AValue;
    FUFCodigo = codigo;
}

#define QVR_SETTER_SSL(Metodo, Campo, Tipo, Chamada)                                                            \
    void TWebServicesConf::Metodo(Tipo AValue)                                                                 \
    {                                                                                                          \
        if (AValue == Campo)                                                                                   \
            return;                                                                                            \
        Campo = AValue;                                                                                        \
        if (TDFeSSL *ssl = SSL())                                                                              \
            ssl->Chamada(AValue);                                                                              \
    }

QVR_SETTER_SSL(SetProxyHost, FProxyHost, const QString &, SetProxyHost)
QVR_SETTER_SSL(SetProxyPort, FProxyPort, const QString &, SetProxyPort)
QVR_SETTER_SSL(SetProxyUser, FProxyUser, const QString &, SetProxyUser)
QVR_SETTER_SSL(SetProxyPass, FProxyPass, const QString &, SetProxyPass)
QVR_SETTER_SSL(SetTimeOut, FTimeOut, int, SetTimeOut)
QVR_SETTER_SSL(SetTimeOutPorThread, FTimeOutPorThread, bool, SetTimeOutPorThread)
QVR_SETTER_SSL(SetSSLType, FSSLType, TSSLType, SetSSLType)
QVR_SETTER_SSL(SetTamanhoMaximoResposta, FTamanhoMaximoResposta, qint64, SetTamanhoMaximoResposta)

#undef QVR_SETTER_SSL

void TWebServicesConf::LerParams()
{
    const QString arquivo = FPConfiguracoes.Arquivos().IniServicos();
    QByteArray bytes;
    bool lido = false;
    if (!arquivo.trimmed().isEmpty() && QFileInfo::exists(arquivo)) {
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly)) {
            bytes = f.readAll();
            lido = true;
        }
    }
    if (!lido) {
        QFile f(QDir(PastaTabelasServicos()).filePath(ResourceName + QStringLiteral(".ini")));
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
    }
    QString texto = AnsiString(bytes).toCp1252Text();
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Params = texto.split(QLatin1Char('\n'));
    while (!Params.isEmpty() && Params.last().isEmpty())
        Params.removeLast();
}

void TWebServicesConf::Assign(const TWebServicesConf &AOrigem)
{
    SetUF(AOrigem.UF());
    SetAmbiente(AOrigem.Ambiente());
    Visualizar = AOrigem.Visualizar;
    SetProxyHost(AOrigem.ProxyHost());
    SetProxyPort(AOrigem.ProxyPort());
    SetProxyUser(AOrigem.ProxyUser());
    SetProxyPass(AOrigem.ProxyPass());
    AguardarConsultaRet = AOrigem.AguardarConsultaRet;
    SetTentativas(AOrigem.Tentativas());
    SetIntervaloTentativas(AOrigem.IntervaloTentativas());
    AjustaAguardaConsultaRet = AOrigem.AjustaAguardaConsultaRet;
    Salvar = AOrigem.Salvar;
    Params = AOrigem.Params;
    SetTimeOut(AOrigem.TimeOut());
    SetTimeOutPorThread(AOrigem.TimeOutPorThread());
    QuebradeLinha = AOrigem.QuebradeLinha;
    FTimeZoneConf.Assign(AOrigem.FTimeZoneConf);
    SetSSLType(AOrigem.SSLType());
    SetTamanhoMaximoResposta(AOrigem.TamanhoMaximoResposta());
    ResourceName = AOrigem.ResourceName;
}

void TWebServicesConf::GravarIni(TMemIniFile &AIni) const
{
    AIni.WriteString(kDFe, QStringLiteral("UF"), FUF);
    TTimeZoneModoDeteccao modo;
    QString tz;
    FTimeZoneConf.Snapshot(modo, tz);
    AIni.WriteInteger(kDFe, QStringLiteral("TimeZone.Modo"), modo);
    AIni.WriteString(kDFe, QStringLiteral("TimeZone.Str"), tz);
    AIni.WriteString(kProxy, QStringLiteral("Servidor"), FProxyHost);
    AIni.WriteString(kProxy, QStringLiteral("Porta"), FProxyPort);
    AIni.WriteString(kProxy, QStringLiteral("Usuario"), FProxyUser);
    AIni.WriteString(kProxy, QStringLiteral("Senha"),
                     ProtetorDeSegredos().Proteger(AnsiString::fromText(FProxyPass), FPConfiguracoes.ChaveCryptINI));
    const QString s = SessaoIni();
    if (s.isEmpty())
        return;
    AIni.WriteInteger(s, QStringLiteral("Ambiente"), FAmbiente);
    AIni.WriteBool(s, QStringLiteral("SalvarWS"), Salvar);
    AIni.WriteInteger(s, QStringLiteral("Timeout"), FTimeOut);
    AIni.WriteBool(s, QStringLiteral("TimeoutPorThread"), FTimeOutPorThread);
    AIni.WriteBool(s, QStringLiteral("Visualizar"), Visualizar);
    AIni.WriteBool(s, QStringLiteral("AjustaAguardaConsultaRet"), AjustaAguardaConsultaRet);
    AIni.WriteInteger(s, QStringLiteral("AguardarConsultaRet"), AguardarConsultaRet);
    AIni.WriteInteger(s, QStringLiteral("IntervaloTentativas"), FIntervaloTentativas);
    AIni.WriteInteger(s, QStringLiteral("Tentativas"), FTentativas);
    AIni.WriteInteger(s, QStringLiteral("SSLType"), FSSLType);
    AIni.WriteString(s, QStringLiteral("TamanhoMaximoResposta"), QString::number(FTamanhoMaximoResposta));
    AIni.WriteString(s, QStringLiteral("QuebradeLinha"), QuebradeLinha);
}

void TWebServicesConf::LerIni(const TMemIniFile &AIni)
{
    SetUF(AIni.ReadString(kDFe, QStringLiteral("UF"), FUF));
    TTimeZoneModoDeteccao modo;
    QString tz;
    FTimeZoneConf.Snapshot(modo, tz);
    FTimeZoneConf.SetModoDeteccao(
        static_cast<TTimeZoneModoDeteccao>(AIni.ReadInteger(kDFe, QStringLiteral("TimeZone.Modo"), modo)));
    FTimeZoneConf.SetTimeZoneStr(AIni.ReadString(kDFe, QStringLiteral("TimeZone.Str"), tz));
    SetProxyHost(AIni.ReadString(kProxy, QStringLiteral("Servidor"), FProxyHost));
    SetProxyPort(AIni.ReadString(kProxy, QStringLiteral("Porta"), FProxyPort));
    SetProxyUser(AIni.ReadString(kProxy, QStringLiteral("Usuario"), FProxyUser));
    const QString senha = AIni.ReadString(kProxy, QStringLiteral("Senha"), QString());
    if (!senha.isEmpty())
        SetProxyPass(ProtetorDeSegredos().Revelar(senha, FPConfiguracoes.ChaveCryptINI).toText());
    const QString s = SessaoIni();
    if (s.isEmpty())
        return;
    SetAmbiente(static_cast<TpcnTipoAmbiente>(AIni.ReadInteger(s, QStringLiteral("Ambiente"), FAmbiente)));
    Salvar = AIni.ReadBool(s, QStringLiteral("SalvarWS"), Salvar);
    SetTimeOut(AIni.ReadInteger(s, QStringLiteral("Timeout"), FTimeOut));
    SetTimeOutPorThread(AIni.ReadBool(s, QStringLiteral("TimeoutPorThread"), FTimeOutPorThread));
    Visualizar = AIni.ReadBool(s, QStringLiteral("Visualizar"), Visualizar);
    AjustaAguardaConsultaRet = AIni.ReadBool(s, QStringLiteral("AjustaAguardaConsultaRet"), AjustaAguardaConsultaRet);
    AguardarConsultaRet =
        static_cast<unsigned>(AIni.ReadInteger(s, QStringLiteral("AguardarConsultaRet"), static_cast<int>(AguardarConsultaRet)));
    SetIntervaloTentativas(static_cast<unsigned>(
        AIni.ReadInteger(s, QStringLiteral("IntervaloTentativas"), static_cast<int>(FIntervaloTentativas))));
    SetTentativas(AIni.ReadInteger(s, QStringLiteral("Tentativas"), FTentativas));
    SetSSLType(static_cast<TSSLType>(AIni.ReadInteger(s, QStringLiteral("SSLType"), FSSLType)));
    bool ok = false;
    const qint64 limite =
        AIni.ReadString(s, QStringLiteral("TamanhoMaximoResposta"), QString()).trimmed().toLongLong(&ok);
    if (ok && limite >= 0)
        SetTamanhoMaximoResposta(limite);
    QuebradeLinha = AIni.ReadString(s, QStringLiteral("QuebradeLinha"), QuebradeLinha);
}

// ---------------------------------------------------------------------------------------------------
// Certificados

TCertificadosConf::~TCertificadosConf()
{
    OPENSSL_cleanse(FSenha.data(), static_cast<size_t>(FSenha.size()));
}

void TCertificadosConf::SetNumeroSerie(const QString &AValue)
{
    QString s = AValue;
    s.remove(QLatin1Char(' '));
    s = s.toUpper().trimmed();
    if (s == FNumeroSerie)
        return;
    FNumeroSerie = s;
    if (TDFeSSL *ssl = SSL())
        ssl->SetNumeroSerie(s);
}

AnsiString TCertificadosConf::Senha() const
{
    if (FChaveSenha.isEmpty())
        return AnsiString();
    return AnsiString(embaralhar(FSenha, FChaveSenha));
}

void TCertificadosConf::SetSenha(const AnsiString &AValue)
{
    if (AValue == Senha())
        return;
    OPENSSL_cleanse(FSenha.data(), static_cast<size_t>(FSenha.size()));
    FChaveSenha = QByteArray(std::max<qsizetype>(AValue.size(), 16), '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(FChaveSenha.data()), static_cast<int>(FChaveSenha.size()));
    FSenha = embaralhar(AValue.bytes(), FChaveSenha);
    if (TDFeSSL *ssl = SSL())
        ssl->SetSenha(AValue);
}

void TCertificadosConf::SetArquivoPFX(const QString &AValue)
{
    if (AValue == FArquivoPFX)
        return;
    FArquivoPFX = AValue;
    if (TDFeSSL *ssl = SSL())
        ssl->SetArquivoPFX(AValue);
}

void TCertificadosConf::SetURLPFX(const QString &AValue)
{
    if (AValue == FURLPFX)
        return;
    FURLPFX = AValue;
    if (TDFeSSL *ssl = SSL())
        ssl->SetURLPFX(AValue);
}

void TCertificadosConf::SetDadosPFX(const AnsiString &AValue)
{
    if (AValue == FDadosPFX)
        return;
    FDadosPFX = AValue;
    if (TDFeSSL *ssl = SSL())
        ssl->SetDadosPFX(AValue);
}

void TCertificadosConf::Assign(const TCertificadosConf &AOrigem)
{
    SetNumeroSerie(AOrigem.NumeroSerie());
    SetSenha(AOrigem.Senha());
    SetArquivoPFX(AOrigem.ArquivoPFX());
    SetURLPFX(AOrigem.URLPFX());
    SetDadosPFX(AOrigem.DadosPFX());
    VerificarValidade = AOrigem.VerificarValidade;
}

void TCertificadosConf::GravarIni(TMemIniFile &AIni) const
{
    AIni.WriteString(kDFe, QStringLiteral("URLPFX"), FURLPFX);
    AIni.WriteString(kDFe, QStringLiteral("ArquivoPFX"), FArquivoPFX);
    AIni.WriteString(kDFe, QStringLiteral("DadosPFX"), QString::fromLatin1(FDadosPFX.bytes().toBase64()));
    AIni.WriteString(kDFe, QStringLiteral("Senha"), ProtetorDeSegredos().Proteger(Senha(), FPConfiguracoes.ChaveCryptINI));
    AIni.WriteString(kDFe, QStringLiteral("NumeroSerie"), FNumeroSerie);
    AIni.WriteBool(kDFe, QStringLiteral("VerificarValidade"), VerificarValidade);
}

void TCertificadosConf::LerIni(const TMemIniFile &AIni)
{
    SetURLPFX(AIni.ReadString(kDFe, QStringLiteral("URLPFX"), FURLPFX));
    SetArquivoPFX(AIni.ReadString(kDFe, QStringLiteral("ArquivoPFX"), FArquivoPFX));
    const QString dados = AIni.ReadString(kDFe, QStringLiteral("DadosPFX"), QString());
    if (!dados.isEmpty())
        SetDadosPFX(AnsiString(QByteArray::fromBase64(dados.toLatin1())));
    const QString senha = AIni.ReadString(kDFe, QStringLiteral("Senha"), QString());
    if (!senha.isEmpty())
        SetSenha(ProtetorDeSegredos().Revelar(senha, FPConfiguracoes.ChaveCryptINI));
    SetNumeroSerie(AIni.ReadString(kDFe, QStringLiteral("NumeroSerie"), FNumeroSerie));
    VerificarValidade = AIni.ReadBool(kDFe, QStringLiteral("VerificarValidade"), VerificarValidade);
}

// ---------------------------------------------------------------------------------------------------
// Arquivos

QString TOrdenacaoPathItem::GetDisplayName() const
{
    switch (Item) {
    case opNenhum: return QStringLiteral("(nenhum)");
    case opCNPJ: return QStringLiteral("CNPJ");
    case opModelo: return QStringLiteral("Modelo");
    case opData: return QStringLiteral("Data");
    case opLiteral: return QStringLiteral("Literal");
    case opIE: break;
    }
    return QStringLiteral("TOrdenacaoPathItem");
}

QString TArquivosConf::PathSalvar() const
{
    if (FPathSalvar.isEmpty())
        FPathSalvar = PastaDoPrograma() + QStringLiteral("Docs");
    return comBarra(FPathSalvar);
}

QString TArquivosConf::PathSchemas() const
{
    if (FPathSchemas.isEmpty())
        FPathSchemas = PastaDoPrograma() + QStringLiteral("Schemas");
    return comBarra(FPathSchemas);
}

QString TArquivosConf::IniServicos() const
{
    if (FIniServicos.isEmpty())
        FIniServicos = PastaDoPrograma() + FPConfiguracoes.WebServices().ResourceName + QStringLiteral(".ini");
    return FIniServicos.trimmed();
}

void TArquivosConf::SetSepararPorMes(bool AValue)
{
    FSepararPorMes = AValue;
    if (!AValue)
        FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool AValue)
{
    FSepararPorDia = AValue;
    if (AValue)
        FSepararPorMes = true;
}

QString TArquivosConf::GetPath(const QString &APath, const QString &ALiteral, const QString &CNPJ, const QString &IE,
                               const TDateTime &Data, const QString &ModeloDescr)
{
    QString dir = APath.trimmed().isEmpty() ? PathSalvar() : comBarra(APath);

    if (OrdenacaoPath.empty()) {
        if (SepararPorCNPJ)
            OrdenacaoPath.push_back({opCNPJ});
        if (SepararPorIE)
            OrdenacaoPath.push_back({opIE});
        if (SepararPorModelo)
            OrdenacaoPath.push_back({opModelo});
        if (SepararPorAno || FSepararPorMes || FSepararPorDia)
            OrdenacaoPath.push_back({opData});
        if (AdicionarLiteral)
            OrdenacaoPath.push_back({opLiteral});
    }

    auto pasta = [&dir](const QString &nome) {
        if (!nome.isEmpty())
            dir += nome + QLatin1Char('/');
    };
    for (const TOrdenacaoPathItem &item : OrdenacaoPath) {
        switch (item.Item) {
        case opCNPJ: {
            QString doc = VIRaUtil::OnlyNumber(CNPJ);
            if (doc.isEmpty())
                if (TDFeSSL *ssl = SSL(); ssl && ssl->CertificadoLido())
                    doc = VIRaUtil::OnlyNumber(ssl->CertCNPJ());
            pasta(doc);
            break;
        }
        case opIE: pasta(VIRaUtil::OnlyNumber(IE)); break;
        case opModelo: pasta(!ModeloDescr.isEmpty() ? ModeloDescr : (Owner() ? Owner()->GetNomeModeloDFe() : QString())); break;
        case opData: {
            const TDateTime d = Data.isZero() ? TDateTime::now() : Data;
            const QString ano = d.toString(QStringLiteral("yyyy"));
            if (SepararPorAno)
                pasta(ano);
            if (FSepararPorMes) {
                pasta(SepararPorAno ? d.toString(QStringLiteral("MM")) : ano + d.toString(QStringLiteral("MM")));
                if (FSepararPorDia)
                    pasta(d.toString(QStringLiteral("dd")));
            }
            break;
        }
        case opLiteral: {
            const QString lit = ALiteral.trimmed();
            if (!lit.isEmpty() && !dir.endsWith(lit + QLatin1Char('/')))
                pasta(lit);
            break;
        }
        case opNenhum: break;
        }
    }
    QDir().mkpath(dir);
    return dir;
}

QString TArquivosConf::PastaDoDownload(const QString &xNome)
{
    if (DownloadDFe.PathDownload.isEmpty())
        DownloadDFe.PathDownload = PathSalvar();
    QString dir = comBarra(DownloadDFe.PathDownload);
    if (DownloadDFe.SepararPorNome) {
        QString nome;
        for (const QChar c : VIRaUtil::TiraAcentos(xNome))
            if (c.isLetterOrNumber())
                nome += c;
        if (!nome.isEmpty())
            dir += nome + QLatin1Char('/');
    }
    return dir;
}

QString TArquivosConf::GetPathDownload(const QString &xNome, const QString &CNPJ, const QString &IE,
                                       const TDateTime &Data)
{
    return GetPath(PastaDoDownload(xNome), QStringLiteral("Down"), CNPJ, IE, Data);
}

QString TArquivosConf::GetPathDownloadEvento(TpcnTpEvento tpEvento, const QString &xNome, const QString &CNPJ,
                                             const QString &IE, const TDateTime &Data)
{
    return PastaDoTipoDeEvento(GetPath(PastaDoDownload(xNome), QStringLiteral("Evento"), CNPJ, IE, Data), tpEvento);
}

QString TArquivosConf::PastaDoTipoDeEvento(QString ADir, TpcnTpEvento ATipo)
{
    if (AdicionarLiteral) {
        const QString descricao = TpEventoToDescStr(ATipo);
        if (!descricao.isEmpty())
            ADir += descricao + QLatin1Char('/');
    }
    QDir().mkpath(ADir);
    return ADir;
}

QString TArquivosConf::GetPathPendentes()
{
    const QString pasta = PathSalvar() + QStringLiteral("pendentes");
    QDir().mkpath(pasta);
    return pasta + QLatin1Char('/');
}

void TArquivosConf::Assign(const TArquivosConf &AOrigem)
{
    FPathSalvar = AOrigem.FPathSalvar;
    FPathSchemas = AOrigem.FPathSchemas;
    FIniServicos = AOrigem.FIniServicos;
    Salvar = AOrigem.Salvar;
    AdicionarLiteral = AOrigem.AdicionarLiteral;
    SepararPorCNPJ = AOrigem.SepararPorCNPJ;
    SepararPorIE = AOrigem.SepararPorIE;
    SepararPorModelo = AOrigem.SepararPorModelo;
    SepararPorAno = AOrigem.SepararPorAno;
    FSepararPorMes = AOrigem.FSepararPorMes;
    FSepararPorDia = AOrigem.FSepararPorDia;
    OrdenacaoPath = AOrigem.OrdenacaoPath;
    DownloadDFe = AOrigem.DownloadDFe;
}

void TArquivosConf::GravarIni(TMemIniFile &AIni) const
{
    const QString s = SessaoIni();
    if (s.isEmpty())
        return;
    AIni.WriteString(s, QStringLiteral("PathSalvar"), FPathSalvar);
    AIni.WriteString(s, QStringLiteral("PathSchemas"), FPathSchemas);
    AIni.WriteString(s, QStringLiteral("IniServicos"), FIniServicos);
    AIni.WriteBool(s, QStringLiteral("SalvarArq"), Salvar);
    AIni.WriteBool(s, QStringLiteral("AdicionarLiteral"), AdicionarLiteral);
    AIni.WriteBool(s, QStringLiteral("SepararPorCNPJ"), SepararPorCNPJ);
    AIni.WriteBool(s, QStringLiteral("SepararPorIE"), SepararPorIE);
    AIni.WriteBool(s, QStringLiteral("SepararPorModelo"), SepararPorModelo);
    AIni.WriteBool(s, QStringLiteral("SepararPorAno"), SepararPorAno);
    AIni.WriteBool(s, QStringLiteral("SepararPorMes"), FSepararPorMes);
    AIni.WriteBool(s, QStringLiteral("SepararPorDia"), FSepararPorDia);
    AIni.WriteString(s, QStringLiteral("Download.PathDownload"), DownloadDFe.PathDownload);
    AIni.WriteBool(s, QStringLiteral("Download.SepararPorNome"), DownloadDFe.SepararPorNome);
}

void TArquivosConf::LerIni(const TMemIniFile &AIni)
{
    const QString s = SessaoIni();
    if (s.isEmpty())
        return;
    SetPathSalvar(AIni.ReadString(s, QStringLiteral("PathSalvar"), FPathSalvar));
    SetPathSchemas(AIni.ReadString(s, QStringLiteral("PathSchemas"), FPathSchemas));
    SetIniServicos(AIni.ReadString(s, QStringLiteral("IniServicos"), FIniServicos));
    Salvar = AIni.ReadBool(s, QStringLiteral("SalvarArq"), Salvar);
    AdicionarLiteral = AIni.ReadBool(s, QStringLiteral("AdicionarLiteral"), AdicionarLiteral);
    SepararPorCNPJ = AIni.ReadBool(s, QStringLiteral("SepararPorCNPJ"), SepararPorCNPJ);
    SepararPorIE = AIni.ReadBool(s, QStringLiteral("SepararPorIE"), SepararPorIE);
    SepararPorModelo = AIni.ReadBool(s, QStringLiteral("SepararPorModelo"), SepararPorModelo);
    SepararPorAno = AIni.ReadBool(s, QStringLiteral("SepararPorAno"), SepararPorAno);
    SetSepararPorMes(AIni.ReadBool(s, QStringLiteral("SepararPorMes"), FSepararPorMes));
    SetSepararPorDia(AIni.ReadBool(s, QStringLiteral("SepararPorDia"), FSepararPorDia));
    DownloadDFe.PathDownload = AIni.ReadString(s, QStringLiteral("Download.PathDownload"), DownloadDFe.PathDownload);
    DownloadDFe.SepararPorNome = AIni.ReadBool(s, QStringLiteral("Download.SepararPorNome"), DownloadDFe.SepararPorNome);
}

// ---------------------------------------------------------------------------------------------------
// RespTec

void TRespTecConf::Assign(const TRespTecConf &AOrigem)
{
    IdCSRT = AOrigem.IdCSRT;
    CSRT = AOrigem.CSRT;
}

void TRespTecConf::GravarIni(TMemIniFile &AIni) const
{
    const QString s = SessaoIni();
    if (s.isEmpty())
        return;
    AIni.WriteInteger(s, QStringLiteral("IdCSRT"), IdCSRT);
    AIni.WriteString(s, QStringLiteral("CSRT"),
                     ProtetorDeSegredos().Proteger(AnsiString::fromText(CSRT), FPConfiguracoes.ChaveCryptINI));
}

void TRespTecConf::LerIni(const TMemIniFile &AIni)
{
    const QString s = SessaoIni();
    if (s.isEmpty())
        return;
    IdCSRT = AIni.ReadInteger(s, QStringLiteral("IdCSRT"), IdCSRT);
    const QString csrt = AIni.ReadString(s, QStringLiteral("CSRT"), QString());
    if (!csrt.isEmpty())
        CSRT = ProtetorDeSegredos().Revelar(csrt, FPConfiguracoes.ChaveCryptINI).toText();
}

// ---------------------------------------------------------------------------------------------------
// The tree

TConfiguracoes::TConfiguracoes(RIDOzDFe *AOwner) : FOwner(AOwner) {}

TConfiguracoes::~TConfiguracoes() = default;

std::unique_ptr<TConfiguracoes> TConfiguracoes::CreateNomearSessao(RIDOzDFe *AOwner, const QString &ASessaoIni)
{
    auto c = std::make_unique<TConfiguracoes>(AOwner);
    c->SessaoIni = ASessaoIni;
    return c;
}

TGeralConf &TConfiguracoes::Geral()
{
    if (!FPGeral)
        FPGeral = CreateGeralConf();
    return *FPGeral;
}

TWebServicesConf &TConfiguracoes::WebServices()
{
    if (!FPWebServices)
        FPWebServices = CreateWebServicesConf();
    return *FPWebServices;
}

TCertificadosConf &TConfiguracoes::Certificados()
{
    if (!FPCertificados)
        FPCertificados = CreateCertificadosConf();
    return *FPCertificados;
}

TArquivosConf &TConfiguracoes::Arquivos()
{
    if (!FPArquivos)
        FPArquivos = CreateArquivosConf();
    return *FPArquivos;
}

TRespTecConf &TConfiguracoes::RespTec()
{
    if (!FPRespTec)
        FPRespTec = CreateRespTecConf();
    return *FPRespTec;
}

std::unique_ptr<TGeralConf> TConfiguracoes::CreateGeralConf()
{
    return std::make_unique<TGeralConf>(*this);
}

std::unique_ptr<TWebServicesConf> TConfiguracoes::CreateWebServicesConf()
{
    return std::make_unique<TWebServicesConf>(*this);
}

std::unique_ptr<TCertificadosConf> TConfiguracoes::CreateCertificadosConf()
{
    return std::make_unique<TCertificadosConf>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoes::CreateArquivosConf()
{
    return std::make_unique<TArquivosConf>(*this);
}

std::unique_ptr<TRespTecConf> TConfiguracoes::CreateRespTecConf()
{
    return std::make_unique<TRespTecConf>(*this);
}

void TConfiguracoes::Assign(TConfiguracoes &AOrigem)
{
    Geral().Assign(AOrigem.Geral());
    WebServices().Assign(AOrigem.WebServices());
    Certificados().Assign(AOrigem.Certificados());
    Arquivos().Assign(AOrigem.Arquivos());
    RespTec().Assign(AOrigem.RespTec());
}

void TConfiguracoes::GravarIni(TMemIniFile &AIni)
{
    Geral().GravarIni(AIni);
    WebServices().GravarIni(AIni);
    Certificados().GravarIni(AIni);
    Arquivos().GravarIni(AIni);
    RespTec().GravarIni(AIni);
}

void TConfiguracoes::LerIni(const TMemIniFile &AIni)
{
    Geral().LerIni(AIni);
    WebServices().LerIni(AIni);
    Certificados().LerIni(AIni);
    Arquivos().LerIni(AIni);
    RespTec().LerIni(AIni);
}

void TArquivosConfDocumento::Assign(const TArquivosConf &AOrigem)
{
    TArquivosConf::Assign(AOrigem);
    if (const auto *o = dynamic_cast<const TArquivosConfDocumento *>(&AOrigem)) {
        NormatizarMunicipios = o->NormatizarMunicipios;
        PathEvento = o->PathEvento;
        PathArquivoMunicipios = o->PathArquivoMunicipios;
    }
}

QString TArquivosConfDocumento::GetPathEvento(TpcnTpEvento tipoEvento, const QString &CNPJ, const QString &IE,
                                              const TDateTime &Data)
{
    QString dir = GetPath(PathEvento, QStringLiteral("Evento"), CNPJ, IE, Data);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return PastaDoTipoDeEvento(dir, tipoEvento);
}
