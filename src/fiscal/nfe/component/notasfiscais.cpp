/*
 * Turns a TNFe object into XML, signs it, checks it and files it, and joins the authority's
 * protocol to it. GerarXML writes the object out as bytes, Assinar regenerates and signs them, and
 * AnexarProtocolo later wraps the signed bytes into an nfeProc that replaces FXMLOriginal.
 * FXMLAssinado holds the signed bytes and is empty while there are none, and the other methods use
 * that emptiness to choose which text to work on. The list class owns the documents, fills in
 * defaults for new ones, cuts loaded text into single documents and repeats the per-document
 * operations over them. Configuration, certificate, journal, print and mail are reached through
 * the owning component, while the XML reader is shared by the whole process and guarded by a
 * mutex.
 */
#include "fiscal/nfe/component/notasfiscais.h"

#include "fiscal/framework/component/documentodfe.h"
#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/xmlseguro.h"
#include "platform/virautil.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/nfe/xml/pcnnfew.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace {

// Guards g_leitor: SetLeitorNFe may replace the reader while another thread is loading a document.
std::mutex g_leitorMutex;
TLeitorNFe g_leitor;

// Latin-1 maps each byte to one character of the same value, so the UTF-8 bytes pass through a
// QString unchanged. The result is a byte carrier, not readable text: "ç" (C3 A7) becomes two
// characters.
QString raw(const QByteArray &b)
{
    return QString::fromLatin1(b);
}

} // namespace

void SetLeitorNFe(TLeitorNFe ALeitor)
{
    std::lock_guard<std::mutex> g(g_leitorMutex);
    g_leitor = std::move(ALeitor);
}

// ---------------------------------------------------------------------------------------------------

NotaFiscal::NotaFiscal(RIDOzNFe &AOwner) : FOwner(AOwner), FNFe(std::make_unique<TNFe>()) {}
NotaFiscal::~NotaFiscal() = default;

bool NotaFiscal::Confirmada() const
{
    return CstatConfirmada(cStat());
}
bool NotaFiscal::Processada() const
{
    return CstatProcessado(cStat());
}
bool NotaFiscal::Cancelada() const
{
    return CstatCancelada(cStat());
}

QString NotaFiscal::NumID() const
{
    // Keeps only the digits, so a prefix such as "NFe" falls away. An empty Id gives an empty
    // string, which CalcularNomeArquivo refuses and PorChave does not match.
    return VIRaUtil::OnlyNumber(FNFe->infNFe.ID);
}

void NotaFiscal::SetXMLOriginal(const QByteArray &AXML)
{
    FXMLOriginal = AXML;
    // Clearing in the unsigned case matters: a signed copy left from an earlier text would
    // otherwise be validated, wrapped in a protocol or returned by XMLAssinado in place of the new
    // one.
    if (XmlEstaAssinado(raw(AXML)))
        FXMLAssinado = AXML;
    else
        FXMLAssinado.clear();
}

const QByteArray &NotaFiscal::XMLAssinado()
{
    // Signing here regenerates the XML from the object, so an unsigned text held until now is
    // replaced. The reference returned is to the member and its content changes with the next
    // signing or load.
    if (FXMLAssinado.isEmpty())
        Assinar();
    return FXMLAssinado;
}

QByteArray NotaFiscal::GerarXML()
{
    TConfiguracoesNFe &c = FOwner.Configuracoes();
    // The Id is remembered because writing the XML may change it in the object, and the file name
    // is built from it.
    const QString idAntes = FNFe->infNFe.ID;
    TNFeW w(FNFe.get());
    w.Gerador().Opcoes().FormatoAlerta = c.Geral().FormatoAlerta();
    w.Gerador().Opcoes().RetirarAcentos = c.Geral().RetirarAcentos;
    w.Gerador().Opcoes().RetirarEspacos = c.Geral().RetirarEspacos;
    w.Gerador().Opcoes().IdentarXML = c.Geral().IdentarXML;
    w.Opcoes().NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
    w.Opcoes().PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
    w.Opcoes().CamposFatObrigatorios = c.Geral().CamposFatObrigatorios;
    w.Opcoes().ForcarGerarTagRejeicao938 = c.Geral().ForcarGerarTagRejeicao938;
    w.Opcoes().ForcarGerarTagRejeicao906 = c.Geral().ForcarGerarTagRejeicao906;
    w.Opcoes().GerarTXTSimultaneamente = false;
    w.TimeZoneConf() = c.WebServices().TimeZoneConf();
    w.IdCSRT = c.RespTec().IdCSRT;
    w.CSRT = c.RespTec().CSRT;
    w.GerarXml();
    // Goes through SetXMLOriginal so that both texts change together: if the new text carries no
    // signature, the signed copy is dropped and EstaAssinada turns false.
    SetXMLOriginal(w.Gerador().ArquivoFormatoXML().toUtf8());
    // A document that already has a file keeps its folder but takes the new key as its name: with
    // NomeArq "/docs/old-nfe.xml" and a changed Id, it becomes "/docs/" plus the new digits plus
    // "-nfe.xml". NomeArq stays as it is when the Id did not change.
    if (!NomeArq.isEmpty() && idAntes != FNFe->infNFe.ID)
        NomeArq = QFileInfo(NomeArq).path() + QLatin1Char('/') + CalcularNomeArquivo();
    Alertas = w.Gerador().ListaDeAlertas().join(QStringLiteral("\r\n"));
    return FXMLOriginal;
}

bool NotaFiscal::LerXML(const QByteArray &AXML)
{
    // The bytes are stored as received, before parsing, so they stay in place even when the reader
    // returns false. The namespace is removed below only from the decoded copy given to the
    // reader, because touching the stored bytes would break a signature.
    SetXMLOriginal(AXML);
    QString texto = QString::fromUtf8(AXML);
    texto.remove(QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/nfe\""));
    // The reader is copied under the lock and called after its release. Parsing therefore does not
    // block other threads, and a reader that itself calls SetLeitorNFe does not deadlock.
    TLeitorNFe leitor;
    {
        std::lock_guard<std::mutex> g(g_leitorMutex);
        leitor = g_leitor;
    }
    return leitor ? leitor(texto, *FNFe) : FNFe->SetXMLString(texto);
}

void NotaFiscal::Assinar()
{
    TConfiguracoesNFe &c = FOwner.Configuracoes();
    // Runs before anything is cleared, so an exception raised here leaves the document and its
    // texts as they were.
    FOwner.SSL().ValidarCNPJCertificado(FNFe->Emit.CNPJCPF);
    // a document signed before is signed again from its object
    FNFe->signature.Clear();
    // The QR code depends on the digest of the signature about to be replaced, so the old values
    // must be gone before GerarXML writes the object again.
    FNFe->infNFeSupl.qrCode.clear();
    FNFe->infNFeSupl.urlChave.clear();
    const QByteArray xml = GerarXML();
    QByteArray assinado = FOwner.SSL().Assinar(AnsiString(xml), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
    // The signature fields are read back from the signed bytes, so object and text agree. The QR
    // code below needs DigestValue, and AnexarProtocolo later compares it with the digest in the
    // protocol.
    FNFe->signature.URI = QLatin1Char('#') + FNFe->infNFe.ID;
    FNFe->signature.DigestValue = ConteudoElemento(assinado, "DigestValue");
    FNFe->signature.SignatureValue = ConteudoElemento(assinado, "SignatureValue");
    FNFe->signature.X509Certificate = ConteudoElemento(assinado, "X509Certificate");

    // The QR code can only be built now, after signing, since it takes the digest as input.
    if (FNFe->Ide.modelo == 65) {
        const TNFe &n = *FNFe;
        // A foreign identification takes precedence over CNPJ/CPF; when both are empty, the
        // recipient is passed as an empty string.
        const QString dest = !n.Dest.idEstrangeiro.trimmed().isEmpty() ? n.Dest.idEstrangeiro : n.Dest.CNPJCPF;
        const double versao = n.infNFe.Versao();
        // dhEmi is taken as text from the signed bytes, so the QR code uses exactly the date text
        // that was signed and not a second formatting of the object's date.
        FNFe->infNFeSupl.qrCode = FOwner.GetURLQRCode(n.Ide.cUF, n.Ide.tpAmb, NumID(), dest.trimmed(),
                                                      ConteudoElemento(assinado, "dhEmi"), n.Total.ICMSTot.vNF,
                                                      n.Total.ICMSTot.vICMS, n.signature.DigestValue, versao);
        if (versao >= 4.0)
            FNFe->infNFeSupl.urlChave = FOwner.GetURLConsultaNFCe(n.Ide.cUF, n.Ide.tpAmb, versao);
        // the group goes into the signed bytes: regenerating the text could move a byte of infNFe
        assinado = InserirInfNFeSupl(assinado, FNFe->infNFeSupl.qrCode, FNFe->infNFeSupl.urlChave);
    }
    // Assigned only once the QR group is in place. Both members get the same bytes, replacing the
    // unsigned text that GerarXML had stored.
    FXMLAssinado = assinado;
    FXMLOriginal = assinado;
    // With SalvarApenasNFeProcessadas nothing is written at signing; the file then waits for
    // AnexarProtocolo to receive a processed status.
    if (c.Arquivos().Salvar && !c.Arquivos().SalvarApenasNFeProcessadas)
        FOwner.Gravar(NomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : NomeArq, raw(FXMLAssinado));
}

void NotaFiscal::Validar()
{
    const QByteArray xml = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    const TNFe &n = *FNFe;
    // The schema follows from version, model and state: the authorisation layout where
    // EhAutorizacao says so, the reception layout otherwise.
    const TpcnVersaoDF v = VersaoDFDeNumero(n.infNFe.Versao());
    const TLayOut lay = EhAutorizacao(v, n.Ide.modelo == 65 ? moNFCe : moNFe, n.Ide.cUF) ? LayNfeAutorizacao
                                                                                           : LayNfeRecepcao;
    // Only the NFe element is validated, so a text that already has an nfeProc around it can be
    // checked against the same schema.
    const QByteArray el = ExtrairElementoNFe(xml);
    QString erro;
    bool ok = false;
    if (el.isEmpty())
        erro = QStringLiteral("NFe não encontrada no XML");
    else
        ok = FOwner.SSL().Validar(AnsiString(el), FOwner.GerarNomeArqSchema(lay, n.infNFe.Versao()), erro);
    if (ok)
        return;
    // Both messages are stored in any case; ExibirErroSchema only decides which one the exception
    // carries. The short one holds the note number and the generation alerts, the complete one
    // adds the schema error.
    ErroValidacao = QStringLiteral("Falha na validação dos dados da nota: ") + QString::number(n.Ide.nNF)
        + QStringLiteral("\r\n") + Alertas;
    ErroValidacaoCompleto = ErroValidacao + QStringLiteral("\r\n") + erro;
    throw ERIDOzNFeException(FOwner.Configuracoes().Geral().ExibirErroSchema ? ErroValidacaoCompleto : ErroValidacao);
}

// Unlike Validar, a failure here returns false with the reason in ErroValidacao instead of
// throwing. On success ErroValidacao is left alone, so it may still hold the text of an earlier
// failure.
bool NotaFiscal::VerificarAssinatura()
{
    const QByteArray xml = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    const QByteArray el = ExtrairElementoNFe(xml);
    QString erro;
    bool ok = false;
    if (el.isEmpty())
        erro = QStringLiteral("NFe não encontrada no XML");
    else
        ok = FOwner.SSL().VerificarAssinatura(AnsiString(el), erro, QStringLiteral("infNFe"));
    if (!ok)
        ErroValidacao = QStringLiteral("Falha na validação da assinatura da nota: ") + QString::number(FNFe->Ide.nNF)
            + QStringLiteral("\r\n") + erro;
    return ok;
}

QString NotaFiscal::CalcularNomeArquivo() const
{
    // Without an Id every document would share the name "-nfe.xml", so an empty one is refused.
    const QString id = NumID();
    if (id.isEmpty())
        throw ERIDOzNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
    return id + QStringLiteral("-nfe.xml");
}

QString NotaFiscal::CalcularPathArquivo()
{
    TConfiguracoesNFe &c = FOwner.Configuracoes();
    // EmissaoPathNFe files the document by its issue date; otherwise the current date selects the
    // folder, and the same document can get another path on another day.
    const TDateTime data = c.Arquivos().EmissaoPathNFe ? FNFe->Ide.dEmi : TDateTime::now();
    QString p = c.Arquivos().GetPathNFe(data, FNFe->Emit.CNPJCPF, FNFe->Emit.IE, FNFe->Ide.modelo);
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

QString NotaFiscal::CalcularNomeArquivoCompleto(QString NomeArquivo, QString PathArquivo)
{
    // The defaults are handed over as functions, so nothing is computed here, including the file
    // name, which throws when there is no Id.
    return CaminhoArquivoDocumento(
        NomeArquivo, PathArquivo, [this] { return CalcularNomeArquivo(); }, [this] { return CalcularPathArquivo(); });
}

bool NotaFiscal::GravarXML(const QString &NomeArquivo, const QString &PathArquivo)
{
    if (FXMLOriginal.isEmpty())
        GerarXML();
    // NomeArq is set before writing and keeps the new path even when Gravar reports failure.
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return FOwner.Gravar(NomeArq, raw(FXMLOriginal));
}

void NotaFiscal::Imprimir()
{
    if (!FOwner.DANFE)
        throw ERIDOzNFeException(QStringLiteral("Componente DA") + FOwner.GetNomeModeloDFe()
                                 + QStringLiteral(" não associado."));
    FOwner.DANFE->ImprimirDANFE(this);
}

void NotaFiscal::ImprimirPDF()
{
    if (!FOwner.DANFE)
        throw ERIDOzNFeException(QStringLiteral("Componente DA") + FOwner.GetNomeModeloDFe()
                                 + QStringLiteral(" não associado."));
    FOwner.DANFE->ImprimirDANFEPDF(this);
}

void NotaFiscal::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem, bool EnviaPDF,
                             const QStringList &sCC, const QStringList &Anexos, const QStringList &sReplyTo)
{
    if (!FOwner.MAIL)
        throw ERIDOzNFeException(QStringLiteral("Componente VIRaMail não associado"));
    QStringList anexos = Anexos;
    if (FXMLOriginal.isEmpty())
        GerarXML();
    // The bytes are copied before the print component gets the document, so the attachment is the
    // text as it stood before printing.
    const QByteArray xml = FXMLOriginal;
    // ArquivoPDF names the file of the last PDF print, so it must be read right after printing.
    // Without a print component the mail goes out with the XML and the caller's attachments only.
    if (EnviaPDF && FOwner.DANFE) {
        FOwner.DANFE->ImprimirDANFEPDF(this);
        anexos.append(FOwner.DANFE->ArquivoPDF());
    }
    FOwner.EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, &xml, NumID() + QStringLiteral("-nfe.xml"), sReplyTo);
}

// Resets the protocol data in the object only; the XML texts stay, so an nfeProc in FXMLOriginal
// keeps its protocol.
void NotaFiscal::LimparProtocolo()
{
    TProcNFe &p = FNFe->procNFe;
    p.verAplic.clear();
    p.chNFe.clear();
    p.dhRecbto = TDateTime();
    p.nProt.clear();
    p.digVal.clear();
    p.xMotivo.clear();
    p.xMsg.clear();
    p.cStat = 0;
    p.cMsg = 0;
}

void NotaFiscal::AnexarProtocolo(const TProcNFe &AProt, const QByteArray &AXMLProt, const QString &AVersao)
{
    TConfiguracoesNFe &c = FOwner.Configuracoes();
    const QString chave = NumID();
    TDiarioEnvio &diario = FOwner.Diario();
    QByteArray assinado = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    // The digests are compared only when both sides have one; a missing digest does not count as a
    // difference.
    const bool digestDifere = !AProt.digVal.isEmpty() && !FNFe->signature.DigestValue.isEmpty()
        && AProt.digVal.trimmed().toUpper() != FNFe->signature.DigestValue.trimmed().toUpper();
    if (digestDifere && CstatProcessado(AProt.cStat)) {
        // The authority authorised another version of this key: the journal may hold it.
        const QByteArray outra = diario.XMLEnviadoComDigest(chave, AProt.digVal);
        // Example: version A was sent, the object was then changed and signed again as B, and the
        // answer carries A's digest. If the journal still has A's bytes, the protocol is joined to
        // A, the document that was in fact authorised.
        if (!outra.isEmpty())
            diario.GravarProcessado(chave, MontarNFeProc(outra, AXMLProt, AVersao));
        // Thrown before the protocol is copied, so the object's protocol and texts remain
        // unchanged, while the journal entry made above stays.
        if (c.Geral().ValidarDigest)
            throw ERIDOzNFeException(QStringLiteral("DigestValue do documento ") + chave + QStringLiteral(" não confere."));
    }
    // Copied for rejections too, so that cStat() and Msg() report why the document was refused.
    TProcNFe &p = FNFe->procNFe;
    p.tpAmb = AProt.tpAmb;
    p.verAplic = AProt.verAplic;
    p.chNFe = AProt.chNFe;
    p.dhRecbto = AProt.dhRecbto;
    p.nProt = AProt.nProt;
    p.digVal = AProt.digVal;
    p.cStat = AProt.cStat;
    p.xMotivo = AProt.xMotivo;
    p.cMsg = AProt.cMsg;
    p.xMsg = AProt.xMsg;
    p.Versao = AVersao;
    // For a status that is not processed, the method ends here: no nfeProc is built, and texts,
    // journal and files stay as they are.
    if (!CstatProcessado(AProt.cStat))
        return;
    const QByteArray proc = MontarNFeProc(assinado, AXMLProt, AVersao);
    // The journal first: nothing after this line can lose the authorised document.
    diario.GravarProcessado(chave, proc);
    // FXMLAssinado is not touched and keeps the NFe without protocol, which a later call prefers
    // as its base. That way a second protocol is not wrapped around an existing nfeProc.
    FXMLOriginal = proc;
    if (c.Arquivos().Salvar) {
        // A file the document already has is overwritten with the nfeProc. If the standard path
        // differs from it, GravarXML writes there as well and makes that path the new NomeArq.
        if (!NomeArq.isEmpty() && QFileInfo::exists(NomeArq))
            FOwner.Gravar(NomeArq, raw(proc));
        const QString padrao = CalcularNomeArquivoCompleto();
        if (padrao != NomeArq)
            GravarXML();
    }
}

// ---------------------------------------------------------------------------------------------------

TNotasFiscais::TNotasFiscais(RIDOzNFe &AOwner) : FOwner(AOwner) {}
TNotasFiscais::~TNotasFiscais() = default;

// Serves Add and Insert only. Loaded documents skip it, so their fields come from the XML and not
// from the current configuration.
void TNotasFiscais::Preparar(NotaFiscal &N)
{
    TConfiguracoesNFe &c = FOwner.Configuracoes();
    TNFe &n = N.NFe();
    n.Ide.modelo = c.Geral().ModeloDFCodigo();
    n.infNFe.SetVersao(VersaoDFToDbl(c.Geral().VersaoDF));
    n.Ide.tpNF = tnSaida;
    n.Ide.indPag = ipVista;
    n.Ide.verProc = QStringLiteral("VIRaNFe");
    n.Ide.tpAmb = c.WebServices().Ambiente();
    n.Ide.tpEmis = c.Geral().FormaEmissao();
    n.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    n.Emit.EnderEmit.cPais = 1058;
    n.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
    n.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    n.Dest.EnderDest.cPais = 1058;
}

// The list holds pointers, so the reference returned stays valid while the list grows; it ends
// with Clear or the list itself.
NotaFiscal &TNotasFiscais::Add()
{
    FItens.push_back(std::make_unique<NotaFiscal>(FOwner));
    Preparar(*FItens.back());
    return *FItens.back();
}

NotaFiscal &TNotasFiscais::Insert(int Index)
{
    // Index must lie between 0 and Count(); Count() appends. There is no check, and a value
    // outside that range is undefined behaviour.
    auto it = FItens.insert(FItens.begin() + Index, std::make_unique<NotaFiscal>(FOwner));
    Preparar(**it);
    return **it;
}

NotaFiscal *TNotasFiscais::PorChave(const QString &AChave)
{
    // The key may come with a prefix or punctuation, as only its digits are compared. The test for
    // an empty key is needed because documents without an Id also have an empty NumID and would
    // match.
    const QString k = VIRaUtil::OnlyNumber(AChave);
    for (auto &n : FItens)
        if (!k.isEmpty() && n->NumID() == k)
            return n.get();
    return nullptr;
}

// An exception from one document ends the loop: those before it stay signed, those after it are
// not reached.
void TNotasFiscais::Assinar()
{
    for (auto &n : FItens)
        n->Assinar();
}

// Stops at the first invalid document, since its exception passes through.
void TNotasFiscais::Validar()
{
    for (auto &n : FItens)
        n->Validar();
}

void TNotasFiscais::GerarNFe()
{
    for (auto &n : FItens)
        n->GerarXML();
}

bool TNotasFiscais::VerificarAssinatura(QString &Erros)
{
    return VerificarAssinaturas(FItens, QStringLiteral("Nenhuma ") + FOwner.GetNomeModeloDFe() + QStringLiteral(" carregada"),
                                Erros);
}

bool TNotasFiscais::LoadFromFile(const QString &CaminhoArquivo, bool AGerarNFe)
{
    // read once, under the fiscal files' bound
    QByteArray x = LerArquivoFiscal(CaminhoArquivo);
    // Leading white space is ignored in the test but kept in the text. A text without a
    // declaration gets one that states UTF-8, the encoding LerXML decodes with.
    if (!x.trimmed().startsWith("<?xml"))
        x.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // Loading appends, so only documents from this index on receive the file name; those already
    // in the list keep theirs. All documents cut from one file share its path.
    const int antes = Count();
    const bool ok = LoadFromString(x, AGerarNFe);
    if (ok)
        for (int i = antes; i < Count(); ++i)
            Items(i).NomeArq = CaminhoArquivo;
    return ok;
}

bool TNotasFiscais::LoadFromString(const QByteArray &AXMLString, bool AGerarNFe)
{
    // Checked on the whole text before it is cut, so no document is added when a DTD is present.
    if (TemDeclaracaoDtd(AXMLString))
        throw ERIDOzNFeException(kMensagemDoctypeXml);
    // Each document ends at the close of its own outer element: a plain NFe followed by an nfeProc
    // is two documents, not one carrying the other's protocol.
    static const QList<TElementoExterno> tipos = {
        {"<NFe", "</NFe>", "</NFe>"}, {"<nfeProc", "</nfeProc>", "</NFe>"}, {"<procNFe", "</procNFe>", "</NFe>"}};
    for (const QByteArray &doc : CortarDocumentos(AXMLString, tipos)) {
        NotaFiscal &n = *FItens.emplace_back(std::make_unique<NotaFiscal>(FOwner));
        n.LerXML(doc);
        // Regenerating replaces the bytes just read with the text written from the object, so
        // leave AGerarNFe false where the received bytes must be preserved.
        if (AGerarNFe)
            n.GerarXML();
    }
    return Count() > 0;
}

bool TNotasFiscais::GravarXML(const QString &PathNomeArquivo)
{
    const QFileInfo info(PathNomeArquivo);
    // "/a/b.xml" gives name "b.xml" and folder "/a"; "b.xml" gives no folder; "/a/" gives folder
    // "/a" and an empty name. Empty parts are handed on as such to CalcularNomeArquivoCompleto.
    const QString nome = PathNomeArquivo.isEmpty() ? QString() : info.fileName();
    const QString pasta = PathNomeArquivo.contains(QLatin1Char('/')) ? info.path() : QString();
    bool ok = true;
    for (auto &n : FItens) {
        // Stops at the first failed write; files already written stay.
        if (!ok)
            break;
        ok = n->GravarXML(nome, pasta);
    }
    return ok;
}

void TNotasFiscais::Imprimir()
{
    if (!FOwner.DANFE)
        throw ERIDOzNFeException(QStringLiteral("Componente DANFE não associado."));
    // nullptr asks the print component for all documents of the list in one job.
    FOwner.DANFE->ImprimirDANFE(nullptr);
}

void TNotasFiscais::ImprimirPDF()
{
    if (!FOwner.DANFE)
        throw ERIDOzNFeException(QStringLiteral("Componente DANFE não associado."));
    FOwner.DANFE->ImprimirDANFEPDF(nullptr);
}
