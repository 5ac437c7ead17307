/*
 * Ties the MDF-e model to the shared document frame, which does the signing, saving and list
 * handling through the overrides given here. Reading fills the model and hands the received bytes
 * to the frame; writing goes through the writer and is refused once the manifest is protected. A
 * protocol from a service enters through AnexarProtocolo, which sets the status that Confirmado
 * and Processado read and, for an authorisation, builds the envelope. Printing goes to the owner's
 * DAMDFE, with one manifest or, from the list, with null.
 */
#include "fiscal/transport/mdfe/component/manifestos.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/framework/xmlseguro.h"
#include "fiscal/transport/mdfe/component/vira_mdfe.h"
#include "fiscal/transport/mdfe/tool/mdfearquivo.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfer.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfew.h"
#include "platform/virautil.h"

#include <QFile>
#include <QFileInfo>

using namespace mdfe;

namespace {

const TDeclaracaoDocumento kDocumento{QStringLiteral("MDF-e"), QStringLiteral("Manifesto"), QStringLiteral("-mdfe"),
                                      "infMDFe", "infMDFeSupl", "qrCodMDFe"};

// Two envelope names are accepted beside the bare manifest. The opening marks lack the closing
// ">", so attributes may follow the name.
const TDeclaracaoLista kLista{
    {{"<MDFe", "</MDFe>", "</MDFe>"}, {"<mdfeProc", "</mdfeProc>", "</MDFe>"}, {"<procMDFe", "</procMDFe>", "</MDFe>"}},
    QStringLiteral("Nenhum MDFe carregado"),
    QStringLiteral("Falha ao ler o MDF-e: "),
    QStringLiteral("MDFe/TamanhoMaximoArquivo"),
    &mdfearquivo::TamanhoMaximoArquivo,
    false};

} // namespace

// ---------------------------------------------------------------------------------------------------

Manifesto::Manifesto(RIDOzMDFe &AOwner) : TDocumentoDFe(AOwner, kDocumento), FOwner(AOwner), FMDFe(std::make_unique<TMDFe>()) {}
Manifesto::~Manifesto() = default;

// Judges the status kept from the last protocol taken in, without a request.
bool Manifesto::Confirmado() const
{
    return RIDOzMDFe::cStatConfirmado(cStat());
}

bool Manifesto::Processado() const
{
    return RIDOzMDFe::cStatProcessado(cStat());
}

// Gives failures raised by the frame the component's own exception type.
void Manifesto::LancarExcecao(const QString &AMensagem) const
{
    throw ERIDOzMDFeException(AMensagem);
}

QByteArray Manifesto::GerarXML()
{
    RecusarSeProtegido(QStringLiteral("gerar o XML novamente"));
    // Taken before the writer runs, so GerarCom can compare or restore against the Id as it was.
    const QString idAntes = FMDFe->infMDFe.Id;
    TMDFeW w(FMDFe.get());
    return GerarCom(w, FOwner.Configuracoes(), idAntes);
}

QString Manifesto::GerarQRCode()
{
    // The address is built from the Id, so the Id must be set before this is called; the result is
    // stored in the model as well as returned.
    const TIde &ide = FMDFe->Ide;
    FMDFe->infMDFeSupl.qrCodMDFe =
        FOwner.GetURLQRCode(ide.cUF, ide.tpAmb, ide.tpEmis, FMDFe->infMDFe.Id, FMDFe->infMDFe.versao);
    return FMDFe->infMDFeSupl.qrCodMDFe;
}

bool Manifesto::SalvarAoAssinar()
{
    TConfiguracoesMDFe &c = FOwner.Configuracoes();
    // With Salvar on and SalvarApenasMDFeProcessados also on, the signed text is not saved at this
    // stage.
    return c.Arquivos().Salvar && !c.Arquivos().SalvarApenasMDFeProcessados;
}

QByteArray Manifesto::BlocoModal(const QString &ADocumento) const
{
    return mdfearquivo::BlocoModal(ADocumento);
}

QString Manifesto::SchemaModal(const QString &ADocumento)
{
    return FOwner.GerarNomeArqSchemaModal(ADocumento, FMDFe->infMDFe.versao);
}

QString Manifesto::SchemaDocumento()
{
    return FOwner.GerarNomeArqSchema(LayMDFeRecepcao, FMDFe->infMDFe.versao);
}

bool Manifesto::TemImpressao() const
{
    return FOwner.DAMDFE() != nullptr;
}

QString Manifesto::PastaPDF() const
{
    // Needs an attached DAMDFE: TemImpressao must have answered true first.
    return FOwner.DAMDFE()->PathPDF;
}

bool Manifesto::LerXML(const QByteArray &AXML)
{
    TMDFeR leitor(FMDFe.get());
    if (!leitor.LerXml(AXML)) {
        ErroValidacao = leitor.Erro();
        return false;
    }
    // Reached only after a successful read; the protocol number, if the text came in an envelope,
    // goes along with the bytes.
    Lido(AXML, FMDFe->procMDFe.nProt);
    return true;
}

QString Manifesto::CalcularPathArquivo()
{
    TConfiguracoesMDFe &c = FOwner.Configuracoes();
    // Without EmissaoPathMDFe the folder follows the current date, so the same manifest can get
    // another path on a later day.
    const TDateTime data = c.Arquivos().EmissaoPathMDFe ? FMDFe->Ide.dhEmi : TDateTime::now();
    QString p = c.Arquivos().GetPathMDFe(data, FMDFe->Emit.CNPJCPF, FMDFe->Emit.IE);
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

bool Manifesto::AnexarProtocolo(const QByteArray &AProtMDFe)
{
    // Tested before the model is touched: a protocol that does not fit the signed manifest leaves
    // procMDFe as it was.
    const QByteArray assinado = AssinadoDoProtocolo(AProtMDFe, "chMDFe");
    if (assinado.isEmpty())
        return false;
    TProcMDFe &p = FMDFe->procMDFe;
    bool ok = false;
    p.tpAmb = StrToTpAmb(ok, ConteudoDaTag(AProtMDFe, "tpAmb"));
    p.verAplic = ConteudoDaTag(AProtMDFe, "verAplic");
    p.chMDFe = ConteudoDaTag(AProtMDFe, "chMDFe");
    p.nProt = ConteudoDaTag(AProtMDFe, "nProt");
    p.digVal = ConteudoDaTag(AProtMDFe, "digVal");
    // A missing or non-numeric code becomes 0.
    p.cStat = ConteudoDaTag(AProtMDFe, "cStat").toInt();
    p.xMotivo = ConteudoDaTag(AProtMDFe, "xMotivo");
    p.XML_Prot = QString::fromUtf8(AProtMDFe);
    // a denial (301, 302) is kept in the values only: an envelope is the authorised manifest
    if (!RIDOzMDFe::cStatConfirmado(p.cStat))
        return true;
    TFormaEnvelope forma;
    forma.Documento = "MDFe";
    forma.Envelope = "mdfeProc";
    // Two decimals as in the layout: 3 gives "3.00", and a version not set (0) also gives "3.00".
    forma.Versao = QString::number(FMDFe->infMDFe.versao > 0 ? FMDFe->infMDFe.versao : 3.0, 'f', 2);
    Autorizar(forma, assinado, AProtMDFe);
    return true;
}

void Manifesto::Imprimir()
{
    if (!FOwner.DAMDFE())
        throw ERIDOzMDFeException(QStringLiteral("Componente DAMDFE não associado."));
    FOwner.DAMDFE()->ImprimirDAMDFe(this);
}

void Manifesto::ImprimirPDF()
{
    if (!FOwner.DAMDFE())
        throw ERIDOzMDFeException(QStringLiteral("Componente DAMDFE não associado."));
    FOwner.DAMDFE()->ImprimirDAMDFePDF(this);
}

// ---------------------------------------------------------------------------------------------------

TManifestos::TManifestos(RIDOzMDFe &AOwner) : TListaDFe(AOwner, kLista) {}
TManifestos::~TManifestos() = default;

// Stamps the manifest with the settings of this moment. A later change of environment does not
// reach it, and the send then refuses it for the mismatch.
void TManifestos::Preparar(Manifesto &M)
{
    TConfiguracoesMDFe &c = FOwner.Configuracoes();
    TMDFe &d = M.MDFe();
    d.Ide.modelo = QStringLiteral("58");
    d.infMDFe.versao = VersaoMDFeToDbl(c.Geral().VersaoDF);
    d.Ide.verProc = QStringLiteral("VIRaMDFe");
    d.Ide.tpAmb = c.WebServices().Ambiente();
    d.Ide.tpEmis = c.Geral().FormaEmissao();
}

void TManifestos::VerificarDAMDFE() const
{
    if (!FOwner.DAMDFE())
        throw ERIDOzMDFeException(QStringLiteral("Componente DAMDFE não associado."));
}

void TManifestos::Imprimir()
{
    VerificarDAMDFE();
    FOwner.DAMDFE()->ImprimirDAMDFe(nullptr);
}

void TManifestos::ImprimirPDF()
{
    VerificarDAMDFE();
    FOwner.DAMDFE()->ImprimirDAMDFePDF(nullptr);
}
