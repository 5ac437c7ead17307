/*
 * Keeps two byte strings per document, the current XML and its signed form, and moves them through
 * signing, validation, saving, mailing and authorisation. Signing builds the XML from the model,
 * signs it, copies the signature back into the model and splices the QR-code supplement into the
 * signed bytes. Reading and authorising go the other way: they take bytes from outside and may set
 * the protected flag, after which signing is refused. Saving, streaming and mailing use the
 * current XML and generate it first when it is empty. Failures mostly leave through Falhar, so
 * that each document kind raises its own exception.
 */
#include "fiscal/framework/component/documentodfe.h"

#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/dfeutil.h"
#include "platform/gravacao_inteira.h"

#include <QFile>

namespace {

// One character per byte, so that converting back to Latin-1 gives the same UTF-8 bytes; decoding
// as UTF-8 here would lose that.
QString latin1DosBytes(const QByteArray &b)
{
    return QString::fromLatin1(b);
}

const QByteArray kDeclaracaoXmlUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

bool declaraXmlUTF8(const QByteArray &x)
{
    // Only the first 50 bytes are searched, in lower case, so accented text or a "utf-8" further
    // down the document cannot count as the declaration. In the declaration above "encoding" is
    // found at 20 and "utf-8" at 30, hence true.
    const QByteArray inicio = x.left(50).toLower();
    const qsizetype e = inicio.indexOf("encoding");
    return e >= 0 && inicio.indexOf("utf-8", e) > e;
}

} // namespace

TDocumentoDFe::TDocumentoDFe(RIDOzDFe &AOwner, const TDeclaracaoDocumento &ADeclaracao)
    : FDFeOwner(AOwner), FDeclaracao(ADeclaracao)
{
}

TDocumentoDFe::~TDocumentoDFe() = default;

QString TDocumentoDFe::NumID() const
{
    return VIRaUtil::OnlyNumber(IdDocumento()).trimmed();
}

// Both byte strings are replaced together, so a signed form from earlier content never outlives
// it. The protected flag is left as it was; Lido and Autorizar set it.
void TDocumentoDFe::SetXMLOriginal(const QByteArray &AXML)
{
    FXMLOriginal = declaraXmlUTF8(AXML) ? AXML : kDeclaracaoXmlUTF8 + AXML;
    // an empty signature template is not a signature: such a document is signed before it goes
    if (XmlTemAssinaturaPreenchida(FXMLOriginal))
        FXMLAssinado = FXMLOriginal;
    else
        FXMLAssinado.clear();
}

// The reference is to the member itself: a later signing or SetXMLOriginal changes what it shows,
// so copy it to keep it. On a protected document without a filled signature this raises instead of
// signing.
const QByteArray &TDocumentoDFe::XMLAssinado()
{
    if (FXMLAssinado.isEmpty())
        Assinar();
    return FXMLAssinado;
}

void TDocumentoDFe::Falhar(const QString &AMensagem) const
{
    LancarExcecao(AMensagem);
    throw DURIvOReDedodadur(AMensagem); // a kind that raised nothing still fails
}

void TDocumentoDFe::RecusarSeProtegido(const QString &AOperacao) const
{
    // AOperacao is the middle of the sentence shown to the user, so it has to be a verb phrase
    // such as "assinar novamente".
    if (FProtegido)
        Falhar(QStringLiteral("O ") + FDeclaracao.Sigla + QLatin1Char(' ') + NumID()
               + QStringLiteral(" foi carregado com o protocolo de autorização: ") + AOperacao
               + QStringLiteral(" mudaria o documento autorizado."));
}

void TDocumentoDFe::Assinar()
{
    RecusarSeProtegido(QStringLiteral("assinar novamente"));
    TDFeSSL &ssl = FDFeOwner.SSL();
    if (!ssl.AntesDeAssinar())
        ssl.ValidarCNPJCertificado(CNPJEmitente());
    // a document signed before is signed again from its object
    TSignature &s = Assinatura();
    // The old signature and QR code must leave the model before GerarXML, or they would be written
    // into the XML about to be signed.
    s.Clear();
    LimparQRCode();
    const QByteArray xml = GerarXML();
    const QString grupo = QString::fromLatin1(FDeclaracao.Grupo);
    QByteArray assinado = ssl.Assinar(AnsiString(xml), ElementoDocumento(), grupo).bytes();
    // The model receives the new signature before GerarQRCode runs, so a QR code that depends on
    // the digest can read it there.
    s.URI = QLatin1Char('#') + IdDocumento();
    s.DigestValue = ConteudoDaTag(assinado, "DigestValue");
    s.SignatureValue = ConteudoDaTag(assinado, "SignatureValue");
    s.X509Certificate = ConteudoDaTag(assinado, "X509Certificate");

    // Into the signed bytes: writing the document again could move a byte of the signed group.
    QString qr = GerarQRCode();
    // A "]]>" inside the text would end the CDATA section early. It is split so that "]]" closes
    // one section and ">" starts the next; a parser joins both into the original text.
    qr.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    const QByteArray &supl = FDeclaracao.Suplemento;
    const QByteArray &tag = FDeclaracao.TagQRCode;
    const QByteArray conteudo =
        "<" + supl + "><" + tag + "><![CDATA[" + qr.toUtf8() + "]]></" + tag + "></" + supl + ">";
    // The supplement stays outside the signed group, so the digest still holds after the
    // insertion.
    assinado = InserirGrupoSuplementar(assinado, FDeclaracao.Grupo, supl, conteudo);
    FXMLOriginal = assinado;
    FXMLAssinado = assinado;
    // A name set before is reused here; a calculated one is not stored in NomeArq.
    if (SalvarAoAssinar())
        FDFeOwner.Gravar(NomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : NomeArq, latin1DosBytes(FXMLAssinado));
}

// Both texts stay on the document whichever one is raised: the short one has the number and the
// alerts, the full one adds the schema error. ExibirErroSchema picks the one the exception
// carries.
void TDocumentoDFe::FalharValidacao(const QString &AInicio, const QString &AErro)
{
    ErroValidacao = AInicio + QString::number(NumeroDocumento()) + QStringLiteral("\r\n") + Alertas;
    ErroValidacaoCompleto = ErroValidacao + QStringLiteral("\r\n") + AErro;
    Falhar(FDFeOwner.Configuracoes().Geral().ExibirErroSchema ? ErroValidacaoCompleto : ErroValidacao);
}

// Works on the signed bytes when there are any, else on the current XML, and never signs by
// itself. The first failure raises, so a bad modal block hides errors in the rest of the document.
void TDocumentoDFe::Validar()
{
    const QByteArray xml = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    const QString nome = ElementoDocumento();
    const QString dados = QStringLiteral("Falha na validação dos dados do ") + FDeclaracao.Nome + QStringLiteral(": ");
    // Only the document's own element is checked against its schema; an authorised envelope around
    // it, with its protocol, is left out.
    const QByteArray el = ExtrairElemento(xml, nome.toLatin1());
    if (el.isEmpty())
        FalharValidacao(dados, nome + QStringLiteral(" não encontrada no XML"));
    QString erro;
    if (ValidaModal()) {
        const QString texto = QString::fromUtf8(el);
        const QByteArray modal = BlocoModal(texto);
        // An empty block short-circuits before the schema call, and erro is then still empty,
        // which is why the message is chosen again below.
        if (modal.isEmpty() || !FDFeOwner.SSL().Validar(AnsiString(kDeclaracaoXmlUTF8 + modal), SchemaModal(texto), erro))
            FalharValidacao(QStringLiteral("Falha na validação do Modal do ") + FDeclaracao.Nome + QStringLiteral(": "),
                            modal.isEmpty() ? QStringLiteral("infModal não encontrado no XML") : erro);
    }
    if (!FDFeOwner.SSL().Validar(AnsiString(el), SchemaDocumento(), erro))
        FalharValidacao(dados, erro);
}

// An unsigned document is signed first, which may raise; a signature that fails the check only
// returns false with ErroValidacao filled. Success leaves an earlier ErroValidacao in place.
bool TDocumentoDFe::VerificarAssinatura()
{
    const QByteArray xml = XMLAssinado();
    const QString nome = ElementoDocumento();
    const QByteArray el = ExtrairElemento(xml, nome.toLatin1());
    QString erro;
    bool ok = false;
    if (el.isEmpty())
        erro = nome + QStringLiteral(" não encontrada no XML");
    else
        ok = FDFeOwner.SSL().VerificarAssinatura(AnsiString(el), erro, QString::fromLatin1(FDeclaracao.Grupo));
    if (!ok)
        ErroValidacao = QStringLiteral("Falha na validação da assinatura do ") + FDeclaracao.Nome + QStringLiteral(": ")
            + QString::number(NumeroDocumento()) + QStringLiteral("\r\n") + erro;
    return ok;
}

void TDocumentoDFe::Lido(const QByteArray &AXML, const QString &ANProt)
{
    SetXMLOriginal(AXML);
    // A protocol number of blanks alone does not protect, and reading again without one lifts the
    // protection.
    FProtegido = !ANProt.trimmed().isEmpty();
}

QString TDocumentoDFe::CalcularNomeArquivo() const
{
    const QString id = NumID();
    // Without an Id the name would be just the suffix, the same for every such document.
    if (id.isEmpty())
        Falhar(QStringLiteral("ID Inválido. Impossível Salvar XML"));
    return id + FDeclaracao.Sufixo + QStringLiteral(".xml");
}

// With "x.xml" and "/tmp" the result is "/tmp/x.xml"; "sub/x.xml" returns unchanged and the folder
// is ignored. The defaults are called only when needed, so their errors arise only then. The
// default folder is joined as it comes and must bring its own final "/".
QString CaminhoArquivoDocumento(QString ANome, QString APasta, const std::function<QString()> &ANomePadrao,
                                const std::function<QString()> &APastaPadrao)
{
    if (ANome.isEmpty())
        ANome = ANomePadrao();
    if (ANome.contains(QLatin1Char('/')))
        return ANome;
    if (APasta.isEmpty())
        APasta = APastaPadrao();
    else if (!APasta.endsWith(QLatin1Char('/')))
        APasta += QLatin1Char('/');
    return APasta + ANome;
}

QString TDocumentoDFe::CalcularNomeArquivoCompleto(QString NomeArquivo, QString PathArquivo)
{
    return CaminhoArquivoDocumento(
        NomeArquivo, PathArquivo, [this] { return CalcularNomeArquivo(); }, [this] { return CalcularPathArquivo(); });
}

bool TDocumentoDFe::GravarXML(const QString &NomeArquivo, const QString &PathArquivo)
{
    if (FXMLOriginal.isEmpty())
        GerarXML();
    // Unlike Assinar, this ignores the previous NomeArq: without arguments the name is calculated
    // anew. It is stored before writing, so it stays even if the save fails.
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return FDFeOwner.Gravar(NomeArq, latin1DosBytes(FXMLOriginal));
}

bool TDocumentoDFe::GravarStream(QIODevice &AStream)
{
    if (FXMLOriginal.isEmpty())
        GerarXML();
    // An open file is emptied in place; any other stream (a closed one opened for writing, a buffer
    // from its start) as the other documents' streams are.
    auto *f = qobject_cast<QFile *>(&AStream);
    bool gravado;
    // Order matters: resize does not move the file position, so without seek(0) the write would
    // start at the old offset and leave a gap before the XML. A short write stops the chain before
    // the sync.
    if (f && f->isOpen())
        gravado = f->resize(0) && f->seek(0) && f->write(FXMLOriginal) == FXMLOriginal.size() && platform::TudoNoDisco(*f);
    else
        gravado = GravarEmStreamVazio(AStream, FXMLOriginal);
    // a write the stream did not take whole (or a file the disk cut short) is no XML written
    if (!gravado)
        throw DURIvOReDedodadur(QStringLiteral("O XML do documento não foi gravado. ") + MotivoStreamNaoGravado(AStream));
    return true;
}

QByteArray TDocumentoDFe::AssinadoDoProtocolo(const QByteArray &AProt, const char *ATagChave) const
{
    const QByteArray assinado = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    // The empty-digest test below keeps an unsigned document from matching a protocol that has no
    // digVal, as two empty texts would be equal.
    const QString digest = ConteudoDaTag(assinado, "DigestValue");
    // the digest compared exactly: one differing in letter case is not this signature's
    if (ConteudoDaTag(AProt, ATagChave) != NumID() || digest.isEmpty() || ConteudoDaTag(AProt, "digVal") != digest)
        return QByteArray();
    return assinado;
}

void TDocumentoDFe::Autorizar(TFormaEnvelope AForma, const QByteArray &AAssinado, const QByteArray &AProt)
{
    AForma.NameSpace = FDFeOwner.GetNameSpaceURI();
    // The envelope is built before any flag changes, so an exception here leaves the document
    // unprotected. Afterwards it also serves as the signed XML, so XMLAssinado returns it without
    // signing.
    FXMLOriginal = MontarEnvelopeDFe(AForma, AAssinado, AProt);
    FXMLAssinado = FXMLOriginal;
    FProtegido = true;
}

void TDocumentoDFe::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                                bool EnviaPDF, const QStringList &sCC, const QStringList &Anexos,
                                const QStringList &sReplyTo)
{
    if (!FDFeOwner.MAIL)
        Falhar(QStringLiteral("Componente VIRaMail não associado"));
    QStringList anexos = Anexos;
    if (FXMLOriginal.isEmpty())
        GerarXML();
    // Copied before printing, so the mail carries these bytes even if printing changes the
    // document's XML. The pointer passed below is valid only until this method returns.
    const QByteArray xml = FXMLOriginal;
    if (EnviaPDF && TemImpressao()) {
        ImprimirPDFDocumento();
        QString pasta = PastaPDF();
        if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        // The attachment is found by name alone, so the print component must write its PDF under
        // exactly this folder, key and suffix.
        anexos.append(pasta + NumID() + FDeclaracao.Sufixo + QStringLiteral(".pdf"));
    }
    FDFeOwner.EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, &xml, NumID() + FDeclaracao.Sufixo + QStringLiteral(".xml"),
                          sReplyTo);
}
