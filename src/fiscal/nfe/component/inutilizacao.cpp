/*
 * Voids a range of invoice numbers at the state's authority. A call enters at
 * RIDOzNFe::Inutilizar, goes through TWebServices::Inutiliza, which fills the service's input
 * fields, and ends in Executar, for which the class supplies the steps. The steps depend on each
 * other through members: DefinirURL leaves the service name, action and layout version that
 * DefinirServicoEAction and DefinirDadosMsg use, and DefinirDadosMsg leaves the signed bytes and
 * the ID that TratarResposta needs for the stored file. Failures reach the caller as exceptions.
 */
#include "fiscal/nfe/component/inutilizacao.h"
#include "fiscal/nfe/component/nfeevento.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"
#include "fiscal/nfe/component/vira_nfe.h"

#include <QFile>

TNFeInutilizacao::TNFeInutilizacao(RIDOzNFe &AOwner) : TNFeWebService(AOwner)
{
    // The qualified name states which Clear runs: during construction a virtual call cannot reach
    // an override in a derived class.
    TNFeInutilizacao::Clear();
}

// Resets the answer and the signed request but leaves the inputs (CNPJ, Modelo, Serie, Ano, the
// two numbers, FJustificativa) and ID as they are, so a range already filled in is not lost by a
// Clear.
void TNFeInutilizacao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeInutilizacao;
    FPLayout = LayNfeInutilizacao;
    FPArqEnv = QStringLiteral("ped-inu");
    FPArqResp = QStringLiteral("inu");
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    versao.clear();
    dhRecbto = TDateTime();
    Protocolo.clear();
    XML_ProcInutNFe.clear();
    NomeArquivo.clear();
    FAssinado.clear();
    // Environment and state start from the configuration; TratarResposta replaces them with what
    // the answer reports.
    TpAmb = FPConfiguracoes.WebServices().Ambiente();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
}

// Both checks come before the assignment, so a refused text leaves the previous justification in
// place.
void TNFeInutilizacao::SetJustificativa(const QString &AValue)
{
    const QString t = AValue.trimmed();
    if (t.isEmpty())
        FPNFe.Falhar(QStringLiteral("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"));
    // The length is taken after trimming, so padding with spaces does not help: 14 letters and 3
    // spaces are refused. TinutNFe::GerarXML gives xJust the same minimum of 15.
    if (t.size() < 15)
        FPNFe.Falhar(QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no "
                                    "minimo 15 caracteres"));
    FJustificativa = t;
}

// Gives the digits of ID without its "ID" letters, 41 of them for a complete Id. ID is set by
// DefinirDadosMsg, so before that step the prefix is empty or belongs to the previous request.
QString TNFeInutilizacao::GerarPrefixoArquivo()
{
    return VIRaUtil::OnlyNumber(ID).trimmed();
}

// Looks up address, service and action for the model and layout version. A model other than 55 or
// 65 raises here, before anything is signed.
void TNFeInutilizacao::DefinirURL()
{
    QString prefixo;
    if (Modelo == 55)
        prefixo = QStringLiteral("NFe");
    else if (Modelo == 65)
        prefixo = QStringLiteral("NFCe");
    else
        throw ERIDOzNFeException(QStringLiteral("Modelo Inválido: ") + QString::number(Modelo));
    double versao = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
    QString acao;
    FPURL.clear();
    FPServico.clear();
    // the range is voided at the state's own authority, never at a contingency one
    FPNFe.LerServicoDeParams(FPLayout, versao, FPURL, FPServico, acao, prefixo,
                             CodigoParaUF(FPConfiguracoes.WebServices().UFCodigo()));
    // Kept apart from FPSoapAction because DefinirServicoEAction decides, by layout version,
    // whether the table's action is used.
    FSoapActionTabela = acao;
    // Two decimals with a dot whatever the locale, so 4 becomes "4.00". This text is the versao of
    // both the request and the stored ProcInutNFe.
    FPVersaoServico = QString::number(versao, 'f', 2);
}

void TNFeInutilizacao::DefinirServicoEAction()
{
    // From layout 4.00 on the table's values win, and the fixed names only fill what the table
    // left empty.
    if (FPConfiguracoesNFe.Geral().VersaoDF >= ve400) {
        if (FPServico.isEmpty())
            FPServico = GetUrlWsd() + QStringLiteral("NFeInutilizacao4");
        FPSoapAction = FSoapActionTabela.isEmpty() ? FPServico + QStringLiteral("/nfeInutilizacaoNF") : FSoapActionTabela;
        return;
    }
    // State 29 has its own service name, but only for model 55 in layout 3.10 under normal
    // emission; if one of the four conditions fails, the general "NfeInutilizacao2" below applies.
    if (FPConfiguracoes.WebServices().UFCodigo() == 29 && Modelo == 55 && FPConfiguracoesNFe.Geral().VersaoDF == ve310
        && FPConfiguracoes.Geral().FormaEmissao() == teNormal) {
        if (FPServico.isEmpty())
            FPServico = GetUrlWsd() + QStringLiteral("NfeInutilizacao");
        FPSoapAction = FPServico + QStringLiteral("/NfeInutilizacao");
    } else {
        // In this branch the service name is set whatever the table gave, and the action is the
        // service name itself, with no method added.
        FPServico = GetUrlWsd() + QStringLiteral("NfeInutilizacao2");
        FPSoapAction = FPServico;
    }
}

// Builds the request from the input fields, signs it and keeps it in two forms: FAssinado for the
// stored file and FPDadosMsg for sending. DefinirURL must have run, since the versao comes from
// FPVersaoServico.
void TNFeInutilizacao::DefinirDadosMsg()
{
    TinutNFe inut;
    AjustarOpcoes(inut.Gerador().Opcoes());
    inut.tpAmb = FPConfiguracoes.WebServices().Ambiente();
    inut.cUF = FPConfiguracoes.WebServices().UFCodigo();
    inut.ano = Ano;
    inut.CNPJ = CNPJ;
    inut.modelo = Modelo;
    inut.serie = Serie;
    inut.nNFIni = NumeroInicial;
    inut.nNFFin = NumeroFinal;
    inut.xJust = FJustificativa;
    inut.Versao = FPVersaoServico;
    inut.GerarXML(); // alerts do not stop the request: the authority decides
    AnsiString assinado;
    try {
        // The signature is added to the finished text: inutNFe is the root element and infInut the
        // signed one. Changing the text after this step would invalidate it.
        assinado = FPNFe.SSL().Assinar(AnsiString::fromText(inut.Gerador().ArquivoFormatoXML()), QStringLiteral("inutNFe"),
                                       QStringLiteral("infInut"));
    } catch (const std::exception &e) {
        throw ERIDOzNFeException(QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica ")
                                 + QString::fromUtf8(e.what()));
    }
    // The declaration has to go because TratarResposta places these bytes inside ProcInutNFe, and
    // an XML declaration is allowed only at the very start of a document.
    FAssinado = TNFeEnvEvento::SemDeclaracao(assinado.bytes());
    FPDadosMsg = QString::fromLatin1(FAssinado); // UTF-8 bytes, one per character
    // The Id exists only after GerarXML has built it. It names the stored file and is compared
    // with the stored file's Id on a 563.
    ID = inut.IDInutilizacao;
}

// Reads the answer, checks that it belongs to this request, takes its fields and, for 102 or 563,
// builds the ProcInutNFe. The result is true for 102 alone.
bool TNFeInutilizacao::TratarResposta()
{
    FPRetWS = ExtrairResultado({QStringLiteral("nfeInutilizacaoNF2Result"), QStringLiteral("nfeInutilizacaoNFResult"),
                                QStringLiteral("nfeResultMsg")});
    VerificarSemResposta();
    TRetInutNFe r;
    r.Leitor().SetArquivo(FPRetWS);
    // The result is not tested: an answer with neither retInutNFe nor infInut leaves cStat at 0,
    // so the method ends false.
    r.LerXml();
    // An answer that names another range, series, model or issuer (meant for another request) says
    // nothing of this one: taken, this range's numbers would count as voided under its protocol.
    const bool comFaixa = r.nNFIni > 0 || r.nNFFin > 0;
    // a CPF (state 51) may come with the "000" the request's Id puts in front of it
    const auto documento = [](const QString &t) {
        // Both sides of the comparison pass through here, so a 14-digit form with "000" in front
        // and the bare 11-digit CPF come out equal.
        const QString d = VIRaUtil::OnlyNumber(t);
        return d.size() == 14 && d.startsWith(QLatin1String("000")) ? d.mid(3) : d;
    };
    const QString doResposta = documento(r.CNPJ);
    // Only what the answer names is compared: a rejection without range, model or issuer passes
    // and its cStat is taken. The check stands before the assignments below, so a foreign answer
    // changes none of those members.
    if ((comFaixa && (r.nNFIni != NumeroInicial || r.nNFFin != NumeroFinal || r.Serie != Serie))
        || (r.Modelo > 0 && r.Modelo != Modelo) || (!doResposta.isEmpty() && doResposta != documento(CNPJ)))
        throw ERIDOzNFeException(QStringLiteral("A resposta da inutilização é da faixa %1 a %2 da série %3 (modelo %4), não da "
                                                "pedida (%5 a %6 da série %7): nada dela foi tomado.")
                                     .arg(r.nNFIni)
                                     .arg(r.nNFFin)
                                     .arg(r.Serie)
                                     .arg(r.Modelo)
                                     .arg(NumeroInicial)
                                     .arg(NumeroFinal)
                                     .arg(Serie));
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    FPMsg = xMotivo;
    cUF = r.cUF;
    dhRecbto = r.dhRecbto;
    Protocolo = r.nProt;
    if (cStat == 102 || cStat == 563) {
        // The signed bytes go in unchanged, because rebuilding the request could break its
        // signature.
        const QByteArray proc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\""
            + FPVersaoServico.toLatin1() + "\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + FAssinado
            + FPRetWS.toUtf8() + "</ProcInutNFe>";
        XML_ProcInutNFe = QString::fromUtf8(proc);
        TArquivosConfNFe &arq = FPConfiguracoesNFe.Arquivos();
        // The path is set even when saving is off, so a name in NomeArquivo does not prove that
        // the file exists.
        NomeArquivo = arq.GetPathInu(arq.SepararPorCNPJ ? CNPJ : QString()) + GerarPrefixoArquivo()
            + QStringLiteral("-procInutNFe.xml");
        // A 563 says the range was voided before: the file of that voiding keeps its protocol,
        // and it is what is handed on (its recording may have been lost after it came).
        bool manter = false;
        if (cStat == 563 && QFile::exists(NomeArquivo)) {
            TinutNFe guardado;
            // The stored file is kept only if it can be read, records a 102, carries a protocol
            // and has the same Id, thus the same state, year, issuer, model, series and numbers.
            // Otherwise the 563 answer is stored.
            manter = guardado.LerXML(NomeArquivo) && guardado.RetInutNFe().cStat == 102
                && !guardado.RetInutNFe().nProt.isEmpty() && guardado.IDInutilizacao == ID;
            if (manter) {
                XML_ProcInutNFe = guardado.XML;
                Protocolo = guardado.RetInutNFe().nProt;
            }
        }
        // Gravar gets the UTF-8 bytes one per character, as FPDadosMsg does, while XML_ProcInutNFe
        // holds the decoded text.
        if (arq.Salvar && !manter)
            FPNFe.Gravar(NomeArquivo, QString::fromLatin1(proc));
    }
    // A 563 gives false even when the earlier file was found; Protocolo, XML_ProcInutNFe and
    // NomeArquivo can still be read afterwards.
    return cStat == 102;
}

QString TNFeInutilizacao::GerarMsgLog()
{
    // The values go in through one arg call, which replaces all markers in a single pass, so a
    // "%1" inside xMotivo stays plain text. A zero receipt date is shown as empty.
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                          "Status Descrição: %5 \r\nUF: %6 \r\nRecebimento: %7 \r\n")
        .arg(versao, TpAmbToStr(TpAmb), verAplic, QString::number(cStat), xMotivo, CodigoParaUF(cUF),
             dhRecbto.isZero() ? QString() : dhRecbto.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

QString TNFeInutilizacao::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Inutilização:\r\n- Inativo ou Inoperante tente novamente.");
}

// --- the component's operations --------------------------------------------------------------------

void TWebServices::Inutiliza(const QString &ACNPJ, const QString &AJustificativa, int AAno, int AModelo, int ASerie,
                             int ANumIni, int ANumFin)
{
    // The document is reduced to digits and checked before the service is touched, so an invalid
    // one leaves the last request's fields intact.
    const QString doc = VIRaUtil::OnlyNumber(ACNPJ);
    if (!ValidarCNPJouCPF(doc))
        FOwner.Falhar(QStringLiteral("CNPJ: ") + doc + QStringLiteral(", inválido."));
    TNFeInutilizacao &s = Inutilizacao();
    s.CNPJ = doc;
    s.Modelo = AModelo;
    s.Serie = ASerie;
    s.Ano = AAno;
    s.NumeroInicial = ANumIni;
    s.NumeroFinal = ANumFin;
    s.SetJustificativa(AJustificativa);
    // Any result other than 102, a 563 included, is raised with the authority's reason as the
    // message.
    if (!s.Executar())
        FOwner.Falhar(s.Msg());
}

bool RIDOzNFe::Inutilizar(const QString &ACNPJ, const QString &AJustificativa, int Ano, int Serie, int NumInicial,
                          int NumFinal)
{
    WebServices().Inutiliza(ACNPJ, AJustificativa, Ano, Configuracoes().Geral().ModeloDFCodigo(), Serie, NumInicial,
                            NumFinal);
    // Reached only when the range was voided, since failures leave as exceptions.
    return true;
}
