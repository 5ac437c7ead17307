/*
 * Implements three web services, namely the taxpayer registry query, the administration of the
 * NFC-e CSC and the distribution of DF-e, and the component operations that run the last two. Each
 * service overrides steps of a common base: setting its defaults, finding address and action,
 * building the request into FPDadosMsg, and reading the answer from FPRetWS. TratarResposta
 * decides success by the status code and leaves the authority's reason in FPMsg, which the
 * component operations pass on when Executar fails. Distribution also unpacks the documents
 * received, derives a checked file name and folder for each and saves them according to the
 * configuration.
 */
#include "fiscal/nfe/component/servicosdfe.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"
#include "fiscal/nfe/component/vira_nfe.h"

#include <QRegularExpression>

namespace {

QString dataBRDFe(const TDateTime &d)
{
    // A date that was never filled shows as an empty field in the log.
    return d.isZero() ? QString() : d.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

bool soDigitos(const QString &s, int tamanho)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return s.size() == tamanho && re.match(s).hasMatch();
}

} // namespace

// --- taxpayer registry ------------------------------------------------------------------------------

TNFeConsultaCadastro::TNFeConsultaCadastro(RIDOzNFe &AOwner) : TNFeWebService(AOwner)
{
    // During construction a virtual call would reach this class's version anyway; the qualified
    // name makes that visible. A derived class has to call its own Clear.
    TNFeConsultaCadastro::Clear();
}

// UF and the three search values are not reset here, only the answer and the service settings.
// These settings come after the base's Clear, so they have the last word.
void TNFeConsultaCadastro::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeCadastro;
    FPLayout = LayNfeCadastro;
    FPArqEnv = QStringLiteral("ped-cad");
    FPArqResp = QStringLiteral("cad");
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    DhCons = TDateTime();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
    FRetConsCad = std::make_unique<TRetConsCad>();
}

// IE, CNPJ and CPF exclude each other, and the last non-empty value set wins. An empty value
// clears only its own field: SetCNPJ with a number followed by SetIE("") still searches by CNPJ.
void TNFeConsultaCadastro::SetIE(const QString &AValue)
{
    FIE = AValue;
    if (!AValue.isEmpty()) {
        FCNPJ.clear();
        FCPF.clear();
    }
}

void TNFeConsultaCadastro::SetCNPJ(const QString &AValue)
{
    FCNPJ = AValue;
    if (!AValue.isEmpty()) {
        FIE.clear();
        FCPF.clear();
    }
}

void TNFeConsultaCadastro::SetCPF(const QString &AValue)
{
    FCPF = AValue;
    if (!AValue.isEmpty()) {
        FIE.clear();
        FCNPJ.clear();
    }
}

// MT, from layout 4.00 on, needs a different envelope: InicializarServico changes the body element
// and DefinirDadosMsg adds the nfeDadosMsg element. Both ask this method, so they must see the
// same UF and version.
bool TNFeConsultaCadastro::Wrapping() const
{
    return FPConfiguracoesNFe.Geral().VersaoDF >= ve400 && UF.toUpper() == QLatin1String("MT");
}

void TNFeConsultaCadastro::InicializarServico()
{
    TNFeWebService::InicializarServico();
    // Saved after the base has initialised and before the change below. It is saved even without
    // wrapping, because FinalizarServico restores it unconditionally.
    FOldBodyElement = FPBodyElement;
    if (Wrapping())
        FPBodyElement = QStringLiteral("consultaCadastro");
}

void TNFeConsultaCadastro::DefinirURL()
{
    // The default is written back into UF, so whatever reads UF afterwards uses the same state as
    // the address.
    if (UF.trimmed().isEmpty())
        UF = FPConfiguracoes.WebServices().UF();
    LerURL(FPConfiguracoesNFe.Geral().ModeloDF(), UFparaCodigo(UF.toUpper()), FPConfiguracoesNFe.Geral().VersaoDF);
}

void TNFeConsultaCadastro::DefinirServicoEAction()
{
    // Three cases: below 4.00 the action equals the service name; from 4.00 on, the pair from the
    // service table is used if both parts are there; if either is missing, both are built from the
    // default name, the action ending in "CadConsultaCadastro4/consultaCadastro".
    if (FPConfiguracoesNFe.Geral().VersaoDF < ve400) {
        FPServico = GetUrlWsd() + QStringLiteral("CadConsultaCadastro2");
        FPSoapAction = FPServico;
    } else if (FPServico.isEmpty() || FSoapActionTabela.isEmpty()) {
        FPServico = GetUrlWsd() + QStringLiteral("CadConsultaCadastro4");
        FPSoapAction = FPServico + QStringLiteral("/consultaCadastro");
    } else
        FPSoapAction = FSoapActionTabela;
}

QString TNFeConsultaCadastro::GerarUFSoap()
{
    return QStringLiteral("<cUF>") + QString::number(UFparaCodigo(UF.toUpper())) + QStringLiteral("</cUF>");
}

void TNFeConsultaCadastro::DefinirDadosMsg()
{
    TConsCad pedido;
    AjustarOpcoes(pedido.Gerador().Opcoes());
    pedido.UF = UF.toUpper();
    pedido.IE = FIE;
    pedido.CNPJ = FCNPJ;
    pedido.CPF = FCPF;
    // The request has its own layout version, which does not follow the configured VersaoDF.
    pedido.Versao = QStringLiteral("2.00");
    pedido.GerarXML();
    FPDadosMsg = pedido.Gerador().ArquivoFormatoXML();
    if (Wrapping())
        FPDadosMsg = QStringLiteral("<nfeDadosMsg>") + FPDadosMsg + QStringLiteral("</nfeDadosMsg>");
}

bool TNFeConsultaCadastro::TratarResposta()
{
    // The name of the result element varies with the service version and the state, so all known
    // ones are offered.
    FPRetWS = ExtrairResultado({QStringLiteral("consultaCadastro2Result"), QStringLiteral("nfeResultMsg"),
                                QStringLiteral("consultaCadastro4Result")});
    // Has to come before parsing, so that an empty answer is reported as such and not as an answer
    // with empty fields.
    VerificarSemResposta();
    FRetConsCad->Leitor().SetArquivo(FPRetWS);
    FRetConsCad->LerXml();
    versao = FRetConsCad->versao;
    verAplic = FRetConsCad->verAplic;
    cStat = FRetConsCad->cStat;
    xMotivo = FRetConsCad->xMotivo;
    DhCons = FRetConsCad->dhCons;
    cUF = FRetConsCad->cUF;
    FPMsg = xMotivo;
    // Only these two statuses count as success. For any other the method returns false, with the
    // authority's reason already in FPMsg for the caller.
    return cStat == 111 || cStat == 112;
}

void TNFeConsultaCadastro::FinalizarServico()
{
    TNFeWebService::FinalizarServico();
    // Without this, the element set for MT would remain for the next query, even one to another
    // state.
    FPBodyElement = FOldBodyElement;
}

QString TNFeConsultaCadastro::GerarMsgLog()
{
    // The texts go into a single arg call, which replaces all placeholders in one pass; in chained
    // calls, a "%5" inside xMotivo would be taken for a placeholder.
    return QStringLiteral("Versão Layout: %1 \r\nVersão Aplicativo: %2 \r\nStatus Código: %3 \r\nStatus Descrição: %4 "
                          "\r\nUF: %5 \r\nConsulta: %6 \r\n")
        .arg(versao, verAplic, QString::number(cStat), xMotivo, CodigoParaUF(cUF), dataBRDFe(FRetConsCad->dhCons));
}

// --- CSC administration -----------------------------------------------------------------------------

TAdministrarCSCNFCe::TAdministrarCSCNFCe(RIDOzNFe &AOwner) : TNFeWebService(AOwner)
{
    TAdministrarCSCNFCe::Clear();
}

void TAdministrarCSCNFCe::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stAdmCSCNFCe;
    FPLayout = LayAdministrarCSCNFCe;
    // The other two services set name parts for their request and answer files; here both stay
    // empty.
    FPArqEnv.clear();
    FPArqResp.clear();
    // A new answer object drops whatever the previous answer held.
    FRet = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::DefinirServicoEAction()
{
    FPServico = GetUrlWsd() + QStringLiteral("CscNFCe");
    FPSoapAction = FPServico + QStringLiteral("/admCscNFCe");
}

void TAdministrarCSCNFCe::DefinirDadosMsg()
{
    TAdmCSCNFCe pedido;
    AjustarOpcoes(pedido.Gerador().Opcoes());
    // FPVersaoServico must already be filled when the request is built.
    pedido.Versao = FPVersaoServico;
    pedido.tpAmb = FPConfiguracoes.WebServices().Ambiente();
    pedido.indOP = indOP;
    pedido.raizCNPJ = RaizCNPJ;
    pedido.idCsc = idCsc;
    pedido.codigoCsc = codigoCsc;
    pedido.GerarXML();
    FPDadosMsg = pedido.Gerador().ArquivoFormatoXML();
}

bool TAdministrarCSCNFCe::TratarResposta()
{
    FPRetWS = ExtrairResultado({QStringLiteral("cscNFCeResult"), QStringLiteral("nfeResultMsg")});
    if (FPRetWS.isEmpty()) // the base would put the raw answer into the message
        throw DURIvOReDedodadur(QStringLiteral("Erro ao obter resposta do webservice."));
    FRet->Leitor().SetArquivo(FPRetWS);
    const bool lido = FRet->LerXml();
    FPRetWS.clear(); // nothing of the answer outlives the reading but the answer object
    FPRetornoWS.clear();
    // Tested only after both raw texts have been cleared, so the exception path leaves none of the
    // answer behind either.
    if (!lido)
        throw DURIvOReDedodadur(QStringLiteral("Resposta do webservice não reconhecida."));
    FPMsg = FRet->xMotivo;
    // Statuses 150 to 153, both included, are success; 149 and 154 are not.
    return FRet->cStat >= 150 && FRet->cStat <= 153;
}

QString TAdministrarCSCNFCe::GerarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nStatus Código: %3 \r\nStatus Descrição: %4 \r\n")
        .arg(FRet->versao, TpAmbToStr(FRet->tpAmb), QString::number(FRet->cStat), FRet->xMotivo);
}

// The exception is ignored on purpose of the signature: the text is fixed and quotes nothing from
// the cause.
QString TAdministrarCSCNFCe::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.");
}

void TAdministrarCSCNFCe::GerarException(const QString &Msg, const std::exception *E)
{
    // The cause of a transport failure may quote the answer's body: only its first line, which is
    // this system's own text, goes with the message.
    if (!E) {
        TNFeWebService::GerarException(Msg);
        return;
    }
    // The library's own Exception gives its message as a QString; for other exceptions what() is
    // read as UTF-8.
    const auto *ex = dynamic_cast<const Exception *>(E);
    QString causa = ex ? ex->Message() : QString::fromUtf8(E->what());
    // Cutting at "\r" and then at "\n" covers both kinds of line end: "Erro 500\r\n<html>" and
    // "Erro 500\n<html>" both give "Erro 500".
    causa = causa.section(QLatin1Char('\r'), 0, 0).section(QLatin1Char('\n'), 0, 0);
    TNFeWebService::GerarException(Msg + QStringLiteral("\r\n") + causa);
}

// --- DF-e distribution ------------------------------------------------------------------------------

TDistribuicaoDFe::TDistribuicaoDFe(RIDOzNFe &AOwner) : TNFeWebService(AOwner)
{
    TDistribuicaoDFe::Clear();
}

void TDistribuicaoDFe::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stDistDFeInt;
    FPLayout = LayDistDFeInt;
    FPArqEnv = QStringLiteral("con-dist-dfe");
    FPArqResp = QStringLiteral("dist-dfe");
    // Set after the base's Clear so that its value does not replace this one; the header element
    // is emptied because this service sends none.
    FPBodyElement = QStringLiteral("nfeDistDFeInteresse");
    FPHeaderElement.clear();
    FRet = std::make_unique<TRetDistDFeInt>(QStringLiteral("NFe"));
    FListaArqs.clear();
}

void TDistribuicaoDFe::DefinirURL()
{
    double versao = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
    FPVersaoServico.clear();
    FPURL.clear();
    QString acao;
    // The address is looked up under "AN" and not under the state of the configuration. The action
    // read from the table is dropped, as DefinirServicoEAction builds its own.
    FPNFe.LerServicoDeParams(FPLayout, versao, FPURL, FPServico, acao, ModeloDFToPrefixo(ModeloDFe(chNFe)),
                             QStringLiteral("AN"));
    // Formatted with two decimals, so 1 becomes "1.00". DefinirDadosMsg passes this text to the
    // request, so the address has to be resolved first.
    FPVersaoServico = QString::number(versao, 'f', 2);
}

void TDistribuicaoDFe::DefinirServicoEAction()
{
    FPServico = GetUrlWsd() + QStringLiteral("NFeDistribuicaoDFe");
    FPSoapAction = FPServico + QStringLiteral("/nfeDistDFeInteresse");
}

void TDistribuicaoDFe::DefinirDadosMsg()
{
    TDistDFeInt pedido(FPVersaoServico, true, QStringLiteral("chNFe"), QStringLiteral("consChNFe"),
                       QStringLiteral("nfeDadosMsg"), NAME_SPACE_NFE());
    AjustarOpcoes(pedido.Gerador().Opcoes());
    pedido.tpAmb = FPConfiguracoes.WebServices().Ambiente();
    pedido.cUFAutor = cUFAutor;
    pedido.CNPJCPF = CNPJCPF;
    // The three search values are all handed over, trimmed; the operations below fill the one they
    // search by and leave the others empty.
    pedido.ultNSU = ultNSU.trimmed();
    pedido.NSU = NSU.trimmed();
    pedido.Chave = chNFe.trimmed();
    pedido.GerarXML();
    FPDadosMsg = pedido.Gerador().ArquivoFormatoXML();
}

// The name is built from data in the answer, so each part is checked before it can become part of
// a path. A malformed part throws, and TratarResposta turns that into an error of this one
// document.
QString TDistribuicaoDFe::NomeArquivo(const TdocZipCollectionItem &AItem)
{
    auto chave = [](const QString &c) {
        if (!soDigitos(c, 44))
            throw Exception(QStringLiteral("chave de acesso recebida inválida, nenhum arquivo gravado."));
        return c;
    };
    switch (AItem.schema) {
    case schresNFe: return chave(AItem.resDFe.chDFe) + QStringLiteral("-resNFe.xml");
    case schprocNFe: return chave(AItem.resDFe.chDFe) + QStringLiteral("-nfe.xml");
    case schresEvento: {
        const TresEvento &e = AItem.resEvento;
        // The limits keep the name at a fixed length: 6 digits of type, 44 of key and 2 of
        // sequence. Sequence 3 is written "03"; 100 would need a third digit and is refused.
        if (!soDigitos(e.tpEventoCodigo, 6) || e.nSeqEvento < 1 || e.nSeqEvento > 99)
            throw Exception(QStringLiteral("tipo ou sequência de evento recebidos inválidos, nenhum arquivo gravado."));
        return e.tpEventoCodigo + chave(e.chDFe) + QStringLiteral("%1").arg(e.nSeqEvento, 2, 10, QLatin1Char('0'))
            + QStringLiteral("-resEventoNFe.xml");
    }
    case schprocEventoNFe: {
        const QString &id = AItem.procEvento.Id;
        // After "ID" there must be exactly 52 digits, the same 6 + 44 + 2 as in the summary's name
        // above.
        if (!id.startsWith(QLatin1String("ID")) || !soDigitos(id.mid(2), 52))
            throw Exception(QStringLiteral("identificador de evento recebido inválido, nenhum arquivo gravado."));
        return id.mid(2) + QStringLiteral("-procEventoNFe.xml");
    }
    // An empty name means a schema that is not saved; the caller skips the document without
    // reporting an error.
    default: return QString();
    }
}

QString TDistribuicaoDFe::Pasta(const TdocZipCollectionItem &AItem)
{
    TArquivosConfNFe &arq = FPConfiguracoesNFe.Arquivos();
    TDateTime data;
    // With EmissaoPathNFe the first date that is filled decides, in the order document, event
    // summary, full event. If none is filled, or the option is off, the current date is used.
    if (arq.EmissaoPathNFe) {
        data = AItem.resDFe.dhEmi;
        if (data.isZero())
            data = AItem.resEvento.dhEvento;
        if (data.isZero())
            data = AItem.procEvento.dhEvento;
    }
    if (data.isZero())
        data = TDateTime::now();
    const TresDFe &r = AItem.resDFe;
    switch (AItem.schema) {
    // Events go to the event folder, under the CNPJ or CPF given in the event itself.
    case schresEvento:
        return arq.GetPathDownloadEvento(AItem.resEvento.tpEvento, r.xNome, AItem.resEvento.CNPJCPF, r.IE, data);
    case schprocEventoNFe:
        return arq.GetPathDownloadEvento(AItem.procEvento.tpEvento, r.xNome, AItem.procEvento.CNPJ, r.IE, data);
    default: return arq.GetPathDownload(r.xNome, r.CNPJCPF, r.IE, data);
    }
}

bool TDistribuicaoDFe::TratarResposta()
{
    FPRetWS = ExtrairResultado({QStringLiteral("nfeDistDFeInteresseResult"), QStringLiteral("nfeResultMsg")});
    VerificarSemResposta();
    // Built anew for each answer, so documents of an earlier one cannot mix with the new ones.
    FRet = std::make_unique<TRetDistDFeInt>(QStringLiteral("NFe"));
    FRet->Leitor().SetArquivo(FPRetWS);
    FRet->LerXml();
    FListaArqs.clear();

    TArquivosConfNFe &arq = FPConfiguracoesNFe.Arquivos();
    QStringList problemas;
    for (int i = 0; i < FRet->docZip().Count(); ++i) {
        TdocZipCollectionItem &item = FRet->docZip()[i];
        // A document that already failed while being read, or has no XML, is not named or saved,
        // but its error still reaches the list below.
        if (item.Erro.isEmpty() && !item.XML.isEmpty()) {
            // The try block is inside the loop so that one bad document does not stop the others.
            try {
                const QString nome = NomeArquivo(item);
                // Skipping the error check below loses nothing, because Erro is empty at this
                // point.
                if (nome.isEmpty())
                    continue;
                FListaArqs << nome;
                item.NomeArq = Pasta(item) + nome;
                // Events need both options, Salvar and SalvarEvento; other documents need Salvar
                // alone. NomeArq is filled even when nothing is written.
                const bool evento = item.schema == schresEvento || item.schema == schprocEventoNFe;
                if (arq.Salvar && (!evento || arq.SalvarEvento))
                    FPDFeOwner.Gravar(item.NomeArq, AnsiString::fromText(item.XML).toRawChars(), QString(), true);
            } catch (const Exception &e) {
                item.Erro = e.Message();
                // An empty NomeArq shows the caller that this document has no file.
                item.NomeArq.clear();
            }
        }
        if (!item.Erro.isEmpty())
            problemas << QStringLiteral("NSU %1 (%2): %3").arg(item.NSU, item.schemaTexto, item.Erro);
    }
    // Problems with single documents are appended to the message but do not change the result,
    // which depends on the status alone.
    FPMsg = FRet->xMotivo;
    if (!problemas.isEmpty())
        FPMsg += QStringLiteral("\r\nDocumentos não processados:\r\n") + problemas.join(QStringLiteral("\r\n"));
    // Both statuses are success, so a caller that needs to know whether documents came must look
    // at docZip.
    return FRet->cStat == 137 || FRet->cStat == 138;
}

QString TDistribuicaoDFe::GerarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                          "Status Descrição: %5 \r\nResposta: %6 \r\nÚltimo NSU: %7 \r\nMáximo NSU: %8 \r\n")
        .arg(FRet->versao, TpAmbToStr(FRet->tpAmb), FRet->verAplic, QString::number(FRet->cStat), FRet->xMotivo,
             dataBRDFe(FRet->dhResp), FRet->ultNSU, FRet->maxNSU);
}

QString TDistribuicaoDFe::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.");
}

// --- component operations ---------------------------------------------------------------------------

bool RIDOzNFe::AdministrarCSC(const QString &ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC, const QString &ACodigoCSC)
{
    TAdministrarCSCNFCe &s = WebServices().AdministrarCSCNFCe();
    s.RaizCNPJ = ARaizCNPJ;
    s.indOP = AIndOP;
    s.idCsc = AIdCSC;
    s.codigoCsc = ACodigoCSC;
    // A failure goes to Falhar with the service's message, so the only value this operation
    // returns is true.
    if (!s.Executar())
        Falhar(s.Msg());
    return true;
}

bool RIDOzNFe::Distribuicao(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU, const QString &ANSU,
                            const QString &AchNFe)
{
    TDistribuicaoDFe &s = WebServices().DistribuicaoDFe();
    // All five fields are assigned on each call, empty ones included: the service object belongs
    // to the component, and an NSU or key from the previous query would otherwise go out with this
    // one.
    s.cUFAutor = AcUFAutor;
    s.CNPJCPF = ACNPJCPF;
    s.ultNSU = AultNSU;
    s.NSU = ANSU;
    s.chNFe = AchNFe;
    if (!s.Executar())
        Falhar(s.Msg());
    return true;
}

bool RIDOzNFe::DistribuicaoDFe(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU, const QString &ANSU,
                               const QString &AchNFe)
{
    return Distribuicao(AcUFAutor, ACNPJCPF, AultNSU, ANSU, AchNFe);
}

// The three variants below differ only in which search value they pass; the other two go as empty
// strings, which also clears earlier values in the service.
bool RIDOzNFe::DistribuicaoDFePorUltNSU(int AcUFAutor, const QString &ACNPJCPF, const QString &AultNSU)
{
    return Distribuicao(AcUFAutor, ACNPJCPF, AultNSU, QString(), QString());
}

bool RIDOzNFe::DistribuicaoDFePorNSU(int AcUFAutor, const QString &ACNPJCPF, const QString &ANSU)
{
    return Distribuicao(AcUFAutor, ACNPJCPF, QString(), ANSU, QString());
}

bool RIDOzNFe::DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString &ACNPJCPF, const QString &AchNFe)
{
    return Distribuicao(AcUFAutor, ACNPJCPF, QString(), QString(), AchNFe);
}
