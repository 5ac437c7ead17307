/*
 * Turns the component's configuration into the service addresses, schema names and QR code links
 * that the NF-e and NFC-e operations need, and drives sending and consultation on top of them.
 * Model, emission mode, environment and version are read from Configuracoes() at each call, so a
 * changed setting takes effect on the next lookup. Enviar checks the batch, signs and validates
 * it, and then hands it to WebServices(), which works on the documents held in NotasFiscais().
 * Refused preconditions go through Falhar, which logs and throws, so the code after a failed check
 * doesn't run.
 */
#include "fiscal/nfe/component/vira_nfe.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"

#include <QRegularExpression>

RIDOzNFe::RIDOzNFe()
{
    // The document list and the web services receive this component by reference, so they must not
    // outlive it. The web services come last, when the documents and events already exist.
    FNotasFiscais = std::make_unique<TNotasFiscais>(*this);
    FEventoNFe = std::make_unique<TEventoNFe>();
    FCartaCorrecao = std::make_unique<TCartaCorrecao>();
    FWebServices = std::make_unique<TWebServices>(*this);
}

RIDOzNFe::~RIDOzNFe() = default;

std::unique_ptr<TConfiguracoes> RIDOzNFe::CreateConfiguracoes()
{
    // Configuracoes() casts the base's object to TConfiguracoesNFe without a runtime check, so
    // this must keep returning that type or one derived from it.
    return std::make_unique<TConfiguracoesNFe>(this);
}

void RIDOzNFe::SetStatus(TStatusVIRaNFe AStatus)
{
    // Setting the current status again is silent, so the callback hears only real changes. FStatus
    // is stored before the call, so a handler that reads Status() sees the new value.
    if (AStatus == FStatus)
        return;
    FStatus = AStatus;
    if (OnStatusChange)
        OnStatusChange(AStatus);
}

QString RIDOzNFe::GetNomeModeloDFe()
{
    return Configuracoes().Geral().ModeloDF() == moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

QString RIDOzNFe::NomeServicoToNomeSchema(const QString &NomeServico)
{
    bool ok = false;
    const TLayOut l = ServicoToLayOut(ok, NomeServico);
    return ok ? SchemaNFeToStr(LayOutToSchema(l)) : QString();
}

void RIDOzNFe::Falhar(const QString &AMsg)
{
    // The log call's tratado result is ignored: the exception is thrown whether or not a log
    // handler took the message.
    bool tratado = false;
    FazerLog(QStringLiteral("ERRO: ") + AMsg, tratado);
    throw ERIDOzNFeException(AMsg);
}

QString RIDOzNFe::UFServico(int AUFCodigo) const
{
    // Configuracoes() has no const form, hence the cast; the settings are only read here. In the
    // SVC modes the contingency authority replaces the state: code 35 gives SP in normal emission
    // but SVC-AN under teSVCAN.
    auto &self = const_cast<RIDOzNFe &>(*this);
    switch (self.Configuracoes().Geral().FormaEmissao()) {
    case teSVCAN: return QStringLiteral("SVC-AN");
    case teSVCRS: return QStringLiteral("SVC-RS");
    default: return CodigoParaUF(AUFCodigo);
    }
}

void RIDOzNFe::LerServicoDeParams(TLayOut ALayOut, double &Versao, QString &URL, QString &Servico,
                                  QString &SoapAction, const QString &AModelo, const QString &AUF)
{
    // The outputs are emptied first, so a lookup that finds nothing can't leave a previous
    // service's address in the caller's variables. Versao works both ways: zero or less is
    // replaced by the configured version, and the caller sees the replacement.
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    if (Versao <= 0)
        Versao = VersaoDFToDbl(Configuracoes().Geral().VersaoDF);
    const QString modelo = AModelo.isEmpty() ? GetNomeModeloDFe() : AModelo;
    const QString uf = AUF.isEmpty() ? UFServico(Configuracoes().WebServices().UFCodigo()) : AUF;
    QString wsdl;
    // The base class must be named, because this class's own LerServicoDeParams hides the
    // inherited one. The wsdl value is received but not passed on.
    RIDOzDFe::LerServicoDeParams(modelo, uf, Configuracoes().WebServices().Ambiente(), LayOutToServico(ALayOut),
                                 Versao, URL, &wsdl, &SoapAction);
    // The action names the operation inside the service: the service is what comes before it.
    const qsizetype p = SoapAction.lastIndexOf(QLatin1Char('/'));
    // An action "x/Servico/Operacao" gives "x/Servico". Without a slash, or with one only at the
    // start, Servico stays empty.
    if (p > 0)
        Servico = SoapAction.left(p);
}

QString RIDOzNFe::LerVersaoDeParams(TLayOut ALayOut)
{
    const double v = RIDOzDFe::LerVersaoDeParams(GetNomeModeloDFe(), UFServico(Configuracoes().WebServices().UFCodigo()),
                                                 Configuracoes().WebServices().Ambiente(), LayOutToServico(ALayOut),
                                                 VersaoDFToDbl(Configuracoes().Geral().VersaoDF));
    // Two fixed decimals, so version 4 becomes "4.00".
    return QString::number(v, 'f', 2);
}

QString RIDOzNFe::GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico)
{
    const TSchemaNFe s = LayOutToSchema(ALayOut);
    if (s == schErro)
        return QString();
    double v = VersaoServico;
    QString arq;
    AchaArquivoSchema(SchemaNFeToStr(s), v, arq);
    return arq;
}

QString RIDOzNFe::GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico)
{
    if (VersaoServico == 0)
        return QString();
    QString nome = SchemaEventoToStr(ASchemaEventoNFe);
    // EPEC has a separate schema for each model, so NFe or NFCe is added to its name. With version
    // 1 the name ends in "_v1.00.xsd". No separator is inserted after PathSchemas(), which has to
    // end with its own.
    if (ASchemaEventoNFe == schEnvEPEC)
        nome += GetNomeModeloDFe();
    return Configuracoes().Arquivos().PathSchemas() + nome + QStringLiteral("_v") + QString::number(VersaoServico, 'f', 2)
        + QStringLiteral(".xsd");
}

TSchemaNFe RIDOzNFe::IdentificaSchema(const QString &AXML)
{
    // The tags are searched without their closing bracket because attributes may follow the name.
    // The first match decides, and a text with none of the known tags counts as a document.
    if (AXML.contains(QLatin1String("<infNFe")))
        return schNfe;
    if (AXML.contains(QLatin1String("<infCanc")))
        return schcancNFe;
    if (AXML.contains(QLatin1String("<infInut")))
        return schInutNFe;
    const qsizetype p = AXML.indexOf(QLatin1String("<infEvento"));
    if (p < 0)
        return schNfe;
    const qsizetype a = AXML.indexOf(QLatin1String("<tpEvento>"), p);
    const qsizetype f = a < 0 ? -1 : AXML.indexOf(QLatin1String("</tpEvento>"), a);
    // The 10 is the length of "<tpEvento>". With the tag at 40 and its end tag at 56, the value
    // starts at 50 and has 56 - 40 - 10 = 6 characters. A missing or unclosed tag gives an empty
    // type, which ends as schEnvCCe like any type not listed below.
    const QString tipo = a < 0 || f < 0 ? QString() : AXML.mid(a + 10, f - a - 10).trimmed();
    if (tipo == QLatin1String("110111"))
        return schEnvEventoCancNFe;
    if (tipo == QLatin1String("210200") || tipo == QLatin1String("210210") || tipo == QLatin1String("210220")
        || tipo == QLatin1String("210240"))
        return schEnvConfRecebto;
    if (tipo == QLatin1String("110140"))
        return schEnvEPEC;
    return schEnvCCe;
}

QString RIDOzNFe::GetURLConsultaNFCe(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao)
{
    // The configured QR code version is first adjusted to the document's version, and the result
    // selects the address.
    const TpcnVersaoQrCode qr = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, VersaoDFDeNumero(Versao));
    return LerURLDeParams(QStringLiteral("NFCe"), CodigoParaUF(CUF), TipoAmbiente, QStringLiteral("URL-ConsultaNFCe"),
                          VersaoQrCodeToDbl(qr));
}

QString RIDOzNFe::GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, const QString &AChaveNFe,
                               const QString &Destinatario, const QString &DataHoraEmissao,
                               const Currency &ValorTotalNF, const Currency &ValorTotalICMS,
                               const QString &DigestValue, double Versao)
{
    TDadosQRCode d;
    // The same adjusted version chooses the base address and goes into the data, so link and
    // contents agree. The totals enter as text with two decimals.
    d.Versao = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, VersaoDFDeNumero(Versao));
    d.URLBase = LerURLDeParams(QStringLiteral("NFCe"), CodigoParaUF(CUF), TipoAmbiente, QStringLiteral("URL-QRCode"),
                               VersaoQrCodeToDbl(d.Versao));
    d.UFCodigo = CUF;
    d.Ambiente = TipoAmbiente;
    d.Chave = AChaveNFe;
    d.Destinatario = Destinatario;
    d.DataEmissaoTexto = DataHoraEmissao;
    d.vNF = ValorTotalNF.toString(2);
    d.vICMS = ValorTotalICMS.toString(2);
    d.DigestValue = DigestValue;
    d.IdCSC = Configuracoes().Geral().IdCSC();
    d.CSC = Configuracoes().Geral().CSC();
    return MontarURLQRCode(d);
}

TDiarioEnvio &RIDOzNFe::Diario()
{
    const QString pasta = Configuracoes().Arquivos().GetPathPendentes();
    // The journal is reopened when the pending folder's path has changed since the last call. That
    // destroys the previous object, so callers should call Diario() again rather than keep the
    // reference.
    if (!FDiario || FPastaDiario != pasta) {
        FDiario = std::make_unique<TDiarioEnvio>(pasta);
        FPastaDiario = pasta;
    }
    return *FDiario;
}

bool RIDOzNFe::Enviar(qint64 ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    return Enviar(QString::number(ALote), Imprimir, Sincrono, Zipado);
}

bool RIDOzNFe::Enviar(const QString &ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    // Cleared before any check, so a refused batch doesn't leave the answers of the previous one
    // behind.
    WebServices().Enviar().Clear();
    WebServices().Retorno().Clear();
    const int n = NotasFiscais().Count();
    if (n == 0)
        Falhar(QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
    // 50 documents pass and 51 are refused; for NFC-e the limit below is a single document.
    if (n > 50)
        Falhar(QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: ")
               + QString::number(n));
    if (Configuracoes().Geral().ModeloDF() == moNFCe && n > 1)
        Falhar(QStringLiteral("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: ")
               + QString::number(n));
    // Documents already signed keep their signature. Signing precedes Validar so that validation
    // meets the documents in signed form.
    for (int i = 0; i < n; ++i)
        if (!NotasFiscais()[i].EstaAssinada())
            NotasFiscais()[i].Assinar();
    NotasFiscais().Validar();
    const bool ok = WebServices().Envia(ALote, Sincrono, Zipado);
    // Printing follows each document's own cStat, not the batch result, so the confirmed documents
    // are printed even when others were rejected. Without a print component the step is skipped.
    if (Imprimir && DANFE)
        for (int i = 0; i < n; ++i)
            if (CstatConfirmada(NotasFiscais()[i].cStat()))
                NotasFiscais()[i].Imprimir();
    return ok;
}

bool RIDOzNFe::Consultar(const QString &AChave, bool AExtrairEventos)
{
    if (NotasFiscais().Count() == 0 && AChave.trimmed().isEmpty())
        Falhar(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
    TNFeConsulta &c = WebServices().Consulta();
    c.ExtrairEventos = AExtrairEventos;
    // A given key takes precedence and empties the loaded documents, so callers that still need
    // them must keep them elsewhere. Without a key, each loaded document is consulted in turn
    // through the same service object. True means that no exception was raised; the authority's
    // answer has to be read from the service.
    if (!AChave.trimmed().isEmpty()) {
        NotasFiscais().Clear();
        c.SetNFeChave(AChave);
        c.Executar();
        return true;
    }
    for (int i = 0; i < NotasFiscais().Count(); ++i) {
        c.SetNFeChave(NotasFiscais()[i].NumID());
        c.Executar();
    }
    return true;
}

void RIDOzNFe::Presets(TInstancia AInstancia)
{
    TConfiguracoesNFe &c = Configuracoes();
    c.Geral().SetFormatoAlerta(QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
    c.Geral().ValidarDigest = false;
    c.WebServices().SetUF(QStringLiteral("SP"));
    c.WebServices().AguardarConsultaRet = 30000;
    c.WebServices().SetIntervaloTentativas(15000);
    c.WebServices().AjustaAguardaConsultaRet = true;
    c.WebServices().QuebradeLinha = QStringLiteral("|");
    c.RespTec().IdCSRT = 0;
    // Each case sets only what is listed, so values such as the NF-e's attempts and QR code
    // version persist if another preset is applied to the same component. The two NFC-e cases
    // differ only in the timeout, 3000 for sales against 30000 for consultations.
    switch (AInstancia) {
    case TInstancia::NFe:
        c.Geral().SetModeloDF(moNFe);
        c.Geral().VersaoQRCode = veqr000;
        c.Geral().ForcarGerarTagRejeicao938 = fgtSempre;
        c.WebServices().SetTentativas(10);
        c.WebServices().SetTimeOut(15000);
        break;
    case TInstancia::NFCeVenda:
        c.Geral().SetModeloDF(moNFCe);
        c.WebServices().SetAmbiente(taProducao);
        c.WebServices().SetTimeOut(3000);
        break;
    case TInstancia::NFCeConsultas:
        c.Geral().SetModeloDF(moNFCe);
        c.WebServices().SetAmbiente(taProducao);
        c.WebServices().SetTimeOut(30000);
        break;
    }
}
