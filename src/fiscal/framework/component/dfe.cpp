#include "fiscal/framework/component/dfe.h"

#include "platform/virautil.h"
#include "platform/inifile.h"
#include "platform/gravacao_inteira.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

std::mutex gTabelasMutex;
QString gPastaTabelas;

QString pastaTabelasPadrao()
{
    const QString dados = qEnvironmentVariable("QVR_DATA_DIR");
    if (!dados.isEmpty())
        return QDir(dados).filePath(QStringLiteral("endpoints"));
    const QDir programa(QCoreApplication::applicationDirPath());
    for (const char *relativo : {"data/endpoints", "../data/endpoints", "../share/qvr/endpoints"}) {
        const QString p = programa.filePath(QLatin1String(relativo));
        if (QFileInfo(p).isDir())
            return QDir::cleanPath(p);
    }
    return programa.filePath(QStringLiteral("data/endpoints"));
}

// A text declares UTF-8 when its first 50 characters, lower-cased, hold "encoding" and after it "utf-8".
bool declaraUTF8(const QString &texto)
{
    const QString inicio = texto.left(50).toLower();
    const int p = inicio.indexOf(QLatin1String("encoding"));
    return p >= 0 && inicio.indexOf(QLatin1String("utf-8"), p) >= 0;
}

const QString kDeclaracaoUTF8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

QString mensagemDe(const std::exception &e)
{
    if (const auto *ex = dynamic_cast<const Exception *>(&e))
        return ex->Message();
    return QString::fromUtf8(e.what());
}

} // namespace

QString PastaTabelasServicos()
{
    std::lock_guard lock(gTabelasMutex);
    return gPastaTabelas.isEmpty() ? pastaTabelasPadrao() : gPastaTabelas;
}

void SetPastaTabelasServicos(const QString &APasta)
{
    std::lock_guard lock(gTabelasMutex);
    gPastaTabelas = APasta;
}

// ---------------------------------------------------------------------------------------------------

RIDOzDFe::RIDOzDFe() : FSSL(std::make_unique<TDFeSSL>()), FPIniParams(std::make_unique<TMemIniFile>()) {}

RIDOzDFe::~RIDOzDFe()
{
    FSSL.reset();
    FPConfiguracoes.reset();
}

std::unique_ptr<TConfiguracoes> RIDOzDFe::CreateConfiguracoes()
{
    return std::make_unique<TConfiguracoes>(this);
}

TConfiguracoes &RIDOzDFe::Configuracoes()
{
    if (!FPConfiguracoes) {
        FPConfiguracoes = CreateConfiguracoes();
        // The facade receives the settings of the new tree.
        TConfiguracoes &c = *FPConfiguracoes;
        TCertificadosConf &cert = c.Certificados();
        FSSL->SetURLPFX(cert.URLPFX());
        FSSL->SetArquivoPFX(cert.ArquivoPFX());
        FSSL->SetDadosPFX(cert.DadosPFX());
        FSSL->SetNumeroSerie(cert.NumeroSerie());
        FSSL->SetSenha(cert.Senha());
        FSSL->SetNameSpaceURI(GetNameSpaceURI());
        TWebServicesConf &ws = c.WebServices();
        FSSL->SetProxyHost(ws.ProxyHost());
        FSSL->SetProxyPort(ws.ProxyPort());
        FSSL->SetProxyUser(ws.ProxyUser());
        FSSL->SetProxyPass(ws.ProxyPass());
        FSSL->SetTimeOut(ws.TimeOut());
        FSSL->SetTimeOutPorThread(ws.TimeOutPorThread());
        FSSL->SetSSLType(ws.SSLType());
        FSSL->SetTamanhoMaximoResposta(ws.TamanhoMaximoResposta());
        FSSL->SetSSLCryptLib(c.Geral().SSLCryptLib());
        FSSL->SetSSLHttpLib(c.Geral().SSLHttpLib());
        FSSL->SetSSLXmlSignLib(c.Geral().SSLXmlSignLib());
        FPIniParams->SetFileName(c.Arquivos().IniServicos());
        FPIniParamsCarregado = false;
    }
    return *FPConfiguracoes;
}

// ---------------------------------------------------------------------------------------------------
// Endpoint table

void RIDOzDFe::LerParamsIni(bool ApenasSeNaoLido)
{
    if (ApenasSeNaoLido && FPIniParamsCarregado)
        return;
    TWebServicesConf &ws = Configuracoes().WebServices();
    if (ws.Params.isEmpty())
        ws.LerParams();
    FPIniParams->SetStrings(ws.Params);
    FPIniParamsCarregado = true;
}

void RIDOzDFe::LerURLDaSecao(const QString &ASecao, const QString &NomeServico, double &V, QString &URL)
{
    URL.clear();
    LerParamsIni(true);
    if (!FPIniParams->SectionExists(ASecao))
        return;
    const QString prefixo = NomeServico.toUpper() + QLatin1Char('_');
    double encontrada = 0;
    if (!FPIniParams->ReadString(ASecao, prefixo + VersaoSchemaDoubleToString(V), QString()).isEmpty()) {
        encontrada = V;
    } else {
        for (const QString &chave : FPIniParams->ReadSection(ASecao)) {
            if (!chave.toUpper().startsWith(prefixo))
                continue;
            const double versao = VersaoSchemaStringToDouble(chave.mid(prefixo.size()));
            if (versao > 0 && versao <= V && versao > encontrada)
                encontrada = versao;
        }
    }
    V = encontrada;
    if (V > 0)
        URL = FPIniParams->ReadString(ASecao, prefixo + VersaoSchemaDoubleToString(V), QString());
    else
        URL = FPIniParams->ReadString(ASecao, NomeServico, QString());
}

void RIDOzDFe::LerServicoDeParams(const QString &ModeloDFe, const QString &UF, TpcnTipoAmbiente TipoAmbiente,
                                  const QString &NomeServico, double &Versao, QString &URL, QString *URLWSDL,
                                  QString *SoapAction)
{
    if (ModeloDFe.isEmpty())
        GerarException(QStringLiteral("ModeloDFe não pode ser vazio"));
    if (UF.isEmpty())
        GerarException(QStringLiteral("UF não pode ser vazia"));

    const QString recurso = Configuracoes().WebServices().ResourceName;
    QString secao = ModeloDFe + QLatin1Char('_') + UF + QLatin1Char('_')
        + (TipoAmbiente == taProducao ? QLatin1Char('P') : QLatin1Char('H'));
    double versaoAchada = Versao;
    QString wsdl, acao;

    auto lerNaSecao = [&] {
        LerURLDaSecao(secao, NomeServico, versaoAchada, URL);
        const auto tabela = [&](const QString &chave, QString &valor) {
            valor.clear();
            const QString nome = FPIniParams->ReadString(secao, chave, QString());
            if (nome.isEmpty())
                return;
            double v = versaoAchada > 0 ? versaoAchada : Versao;
            LerURLDaSecao(nome, NomeServico, v, valor);
        };
        tabela(QStringLiteral("WSDL"), wsdl);
        tabela(QStringLiteral("SoapAction"), acao);
    };
    lerNaSecao();

    QStringList visitadas;
    while (URL.isEmpty()) {
        if (visitadas.contains(secao, Qt::CaseInsensitive))
            GerarException(QStringLiteral("Redirecionamento circular detectado: Sessão \"%1\" no arquivo \"%2\"")
                               .arg(secao, recurso));
        visitadas.append(secao);
        if (!FPIniParams->SectionExists(secao))
            GerarException(QStringLiteral("Sessão \"%1\", não encontrada no arquivo \"%2\"").arg(secao, recurso));
        const QString usar = FPIniParams->ReadString(secao, QStringLiteral("Usar"), QString());
        if (usar.isEmpty())
            GerarException(QStringLiteral("URL para o serviço \"%1\" não encontrada na sessão \"%2\" no arquivo \"%3\"")
                               .arg(NomeServico, secao, recurso));
        secao = usar;
        versaoAchada = Versao;
        lerNaSecao();
    }

    const QString schema = NomeServicoToNomeSchema(NomeServico);
    if (!schema.isEmpty()) {
        double versaoSchema = Versao;
        QString arquivo;
        AchaArquivoSchema(schema, versaoSchema, arquivo);
        if (versaoSchema > 0)
            versaoAchada = versaoSchema;
    }
    if (versaoAchada > 0)
        Versao = versaoAchada;
    if (URLWSDL)
        *URLWSDL = wsdl;
    if (SoapAction)
        *SoapAction = acao;
}

double RIDOzDFe::LerVersaoDeParams(const QString &ModeloDFe, const QString &UF, TpcnTipoAmbiente TipoAmbiente,
                                   const QString &NomeServico, double VersaoBase)
{
    QString url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, VersaoBase, url);
    return VersaoBase;
}

QString RIDOzDFe::LerURLDeParams(const QString &ModeloDFe, const QString &UF, TpcnTipoAmbiente TipoAmbiente,
                                 const QString &NomeServico, double VersaoBase)
{
    QString url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, VersaoBase, url);
    return url;
}

// ---------------------------------------------------------------------------------------------------
// Schemas

QString RIDOzDFe::NomeServicoToNomeSchema(const QString &)
{
    return QString();
}

QString RIDOzDFe::ExtrairVersaoNomeArquivoSchema(const QString &NomeArquivo)
{
    const QString nome = QFileInfo(NomeArquivo).fileName();
    const int p = nome.lastIndexOf(FPSeparadorVersaoSchema, -1, Qt::CaseInsensitive);
    if (p < 0)
        return QString();
    QString versao = nome.mid(p + FPSeparadorVersaoSchema.size());
    if (versao.endsWith(QLatin1String(".xsd"), Qt::CaseInsensitive))
        versao.chop(4);
    return versao;
}

QString RIDOzDFe::VersaoSchemaDoubleToString(double AVersao)
{
    if (AVersao <= 0)
        return QString();
    return QString::number(AVersao, 'f', 2);
}

double RIDOzDFe::VersaoSchemaStringToDouble(const QString &AVersao)
{
    return VIRaUtil::StringToFloatDef(AVersao.trimmed(), 0);
}

void RIDOzDFe::AchaArquivoSchema(const QString &NomeSchema, double &Versao, QString &ArqSchema)
{
    if (NomeSchema.isEmpty())
        return;
    ArqSchema.clear();
    double melhor = 0;

    const QString pasta = Configuracoes().Arquivos().PathSchemas();
    if (pasta != FPathSchemas) {
        FListaDeSchemas.clear();
        FPathSchemas = pasta;
    }
    if (FListaDeSchemas.isEmpty()) {
        const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
        for (const QString &a : arquivos)
            if (a.endsWith(QLatin1String(".xsd"), Qt::CaseInsensitive))
                FListaDeSchemas.append(a);
        if (FListaDeSchemas.isEmpty())
            GerarException(QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta);
        FListaDeSchemas.sort();
    }

    const QString desejado = Versao != 0 ? NomeSchema + FPSeparadorVersaoSchema + VersaoSchemaDoubleToString(Versao)
                                               + QStringLiteral(".xsd")
                                         : NomeSchema + QStringLiteral(".xsd");
    const auto achado = std::find_if(FListaDeSchemas.cbegin(), FListaDeSchemas.cend(), [&](const QString &a) {
        return a.compare(desejado, Qt::CaseInsensitive) == 0;
    });
    if (achado != FListaDeSchemas.cend()) {
        ArqSchema = *achado;
        melhor = Versao;
    } else if (Versao > 0) {
        const QString prefixo = NomeSchema + FPSeparadorVersaoSchema;
        for (const QString &a : FListaDeSchemas) {
            if (!a.startsWith(prefixo, Qt::CaseInsensitive))
                continue;
            const double v = VersaoSchemaStringToDouble(ExtrairVersaoNomeArquivoSchema(a));
            if (v > 0 && v <= Versao && v > melhor) {
                melhor = v;
                ArqSchema = a;
            }
        }
    }
    Versao = melhor;
    if (!ArqSchema.isEmpty())
        ArqSchema = pasta + ArqSchema;
}

// ---------------------------------------------------------------------------------------------------
// Files, log, exceptions, e-mail

bool RIDOzDFe::Gravar(const QString &NomeArquivo, const QString &ConteudoXML, const QString &aPath,
                      bool ConteudoEhUTF8)
{
    try {
        const QFileInfo info(NomeArquivo);
        if (info.fileName().trimmed().isEmpty())
            throw DURIvOReDedodadur(QStringLiteral("Nome de arquivo não informado"));
        QString pasta = NomeArquivo.contains(QLatin1Char('/')) ? info.path()
                        : !aPath.trimmed().isEmpty()          ? aPath.trimmed()
                                                              : Configuracoes().Arquivos().PathSalvar();
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        if (!QDir().mkpath(pasta))
            throw DURIvOReDedodadur(QStringLiteral("Não foi possível criar a pasta: ") + pasta);

        QString texto = ConteudoXML;
        texto.remove(QStringLiteral("<-><->"));
        if (!declaraUTF8(texto)) {
            if (!ConteudoEhUTF8)
                texto = AnsiString::fromText(texto).toRawChars();
            texto = kDeclaracaoUTF8 + texto;
        }
        // Each character is one byte: texts of UTF-8 bytes come out as their bytes.
        const bool umBytePorCaractere =
            std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
        const AnsiString bytes = umBytePorCaractere ? AnsiString::fromRawChars(texto) : AnsiString::fromCp1252(texto);

        // whole or not at all: a full disk must not leave half a fiscal document told as saved
        if (!platform::GravarInteiro(pasta + info.fileName(), bytes.bytes()))
            throw DURIvOReDedodadur(QStringLiteral("Não foi possível gravar o arquivo: ") + pasta + info.fileName());
        return true;
    } catch (const std::exception &e) {
        GerarException(QStringLiteral("Erro ao salvar."), &e);
        return false;
    }
}

void RIDOzDFe::FazerLog(const QString &Msg, bool &Tratado)
{
    Tratado = false;
    if (!Msg.isEmpty() && OnGerarLog)
        OnGerarLog(Msg, Tratado);
}

void RIDOzDFe::GerarException(const QString &Msg, const std::exception *E)
{
    QString texto = Msg;
    if (E)
        texto += QStringLiteral("\r\n") + mensagemDe(*E);
    bool tratado = false;
    FazerLog(QStringLiteral("ERRO: ") + texto, tratado);
    if (!tratado)
        throw DURIvOReDedodadur(texto);
}

void RIDOzDFe::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                           const QStringList &sCC, const QStringList &Anexos, const QByteArray *StreamDFe,
                           const QString &NomeArq, const QStringList &sReplyTo, const QStringList &sBCC)
{
    if (!MAIL)
        GerarException(QStringLiteral("Componente VIRaMail não associado"));
    if (!MAIL)
        return;
    EnviarEmailDFe(*MAIL, sPara, sAssunto, sMensagem, sCC, Anexos, StreamDFe, NomeArq, sReplyTo, sBCC);
}

// ---------------------------------------------------------------------------------------------------

TDateTime DataHoraTimeZoneModoDeteccao(RIDOzDFe &AComponente)
{
    TWebServicesConf &ws = AComponente.Configuracoes().WebServices();
    const QDateTime agora = QDateTime::currentDateTime();
    if (ws.TimeZoneConf().ModoDeteccao() == tzSistema)
        return TDateTime::fromQDateTime(agora);
    // The offset of the component's state for now, from its own time-zone settings.
    const QString utc = GetUTC(ws.UF(), TDateTime::fromQDateTime(agora), ws.TimeZoneConf());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^([+-])(\\d{2}):(\\d{2})$")).match(utc.trimmed());
    if (!m.hasMatch())
        return TDateTime::fromQDateTime(agora);
    const int sinal = m.captured(1) == QLatin1String("-") ? -1 : 1;
    const int destino = sinal * (m.captured(2).toInt() * 3600 + m.captured(3).toInt() * 60);
    return TDateTime::fromQDateTime(agora).addSecs(destino - agora.offsetFromUtc());
}

QString RIDOzDFe::NomeArqSchemaDoServico(const QString &NomeServico, double VersaoServico)
{
    const QString base = NomeServicoToNomeSchema(NomeServico);
    if (base.isEmpty())
        return QString();
    double v = VersaoServico;
    QString arq;
    AchaArquivoSchema(base, v, arq);
    return arq;
}

QString RIDOzDFe::NomeArqSchemaVersao(const QString &NomeSchema, double VersaoServico)
{
    if (VersaoServico == 0)
        return QString();
    return Configuracoes().Arquivos().PathSchemas() + NomeSchema + QStringLiteral("_v")
        + QString::number(VersaoServico, 'f', 2) + QStringLiteral(".xsd");
}
