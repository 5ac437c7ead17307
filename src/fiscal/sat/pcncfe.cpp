/*
 * Holds the behaviour of the CF-e model: clearing it, testing groups for emptiness, and reading
 * and writing its XML. SetXMLString fills the model through the reader and keeps the received
 * bytes, and GerarXML writes the model through the writer. When the document read was signed,
 * GerarXML compares the new infCFe with the one read and keeps the signature only if nothing
 * differs. AsXMLString and SaveToFile use the text held in FXMLOriginal and generate it only when
 * it is empty.
 */
#include "fiscal/sat/pcncfe.h"

#include "fiscal/sat/pcncfer.h"
#include "fiscal/sat/pcncfew.h"
#include "fiscal/framework/xmlseguro.h"
#include "fiscal/sat/textoxml.h"

#include <QFile>
#include <QMap>

#include <libxml/tree.h>

#include <functional>

namespace pcnCFe {

// Resets only what belongs to one sale; the other identification fields keep their values for the
// next.
void Tide::ClearSessao()
{
    cNF = 0;
    nCFe = 0;
    dh = TDateTime();
    cDV = 0;
    assinaturaQRCODE.clear();
}

// One filled field is enough to make the address count as present.
bool TEntrega::Vazio() const
{
    return xLgr.isEmpty() && nro.isEmpty() && xCpl.isEmpty() && xBairro.isEmpty() && xMun.isEmpty() && UF.isEmpty();
}

// Assigning a fresh object resets every field, including those added later.
void TProd::Clear() { *this = TProd(); }

// The lists' members, here rather than in the header: each unit that includes the model would
// otherwise instantiate every list's growth and clearing.
TobsFiscoDetCollectionItem *TobsFiscoDetCollection::Add() { return New(); }
TDetCollectionItem *TDetCollection::Add() { return New(); }
TMPCollectionItem *TMPCollection::Add() { return New(); }
void TMPCollection::Clear()
{
    // vTroco belongs to the list and not to an item, so clearing the items alone would carry the
    // change of one sale into the next.
    RIDOzObjectList::Clear();
    vTroco = Currency();
}
TobsFiscoCollectionItem *TobsFiscoCollection::Add() { return New(); }
void TInfAdic::Clear()
{
    infCpl.clear();
    obsFisco.Clear();
}
TCFe *TLoteCFeCollection::Add() { return New(); }

// Empty unless some total is greater than a default Currency; negative amounts don't count as
// content.
bool TICMSTot::Vazio() const
{
    const Currency z;
    return !(vICMS > z || vProd > z || vDesc > z || vPIS > z || vCOFINS > z || vPISST > z || vCOFINSST > z ||
             vOutro > z);
}

bool TISSQNtot::Vazio() const
{
    const Currency z;
    return !(vBC > z || vISS > z || vPIS > z || vCOFINS > z || vPISST > z || vCOFINSST > z);
}

bool DeclaraUTF8(const QByteArray &xml) { return satxml::DeclaraUTF8(xml); }

namespace {

// The infCFe element as its canonical form sees it: each element's path with its attributes in
// order of name, and each text node (whitespace included) with its path, in document order.
QStringList EntradasCanonicasCFe(const QByteArray& xml)
{
    QStringList r;
    const TXmlSeguro x = LerXmlSeguro(xml.constData(), static_cast<int>(xml.size()));
    // A marker entry instead of an empty list, so an unreadable text shows up as a difference
    // against a readable one.
    if (!x.doc) return {QStringLiteral("(documento ilegível)")};
    // A std::function because the lambda calls itself for child elements; the entries all go into
    // the one list r, in document order.
    std::function<void(xmlNodePtr, const QString&)> percorrer = [&](xmlNodePtr n, const QString& caminho) {
        for (xmlNodePtr c = n->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE) {
                const QString p = caminho + QLatin1Char('/') + QString::fromUtf8(reinterpret_cast<const char*>(c->name));
                QStringList atributos;
                for (xmlAttrPtr a = c->properties; a; a = a->next) {
                    // libxml allocates this string; it is copied into the QString and must then be
                    // released with xmlFree.
                    xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
                    atributos << QString::fromUtf8(reinterpret_cast<const char*>(a->name)) + QLatin1Char('=') +
                                     QString::fromUtf8(reinterpret_cast<const char*>(v));
                    xmlFree(v);
                }
                // Attribute order has no meaning in canonical XML: b="2" a="1" and a="1" b="2"
                // both become "[a=1 b=2]".
                atributos.sort();
                r << p + (atributos.isEmpty() ? QString() : QLatin1Char('[') + atributos.join(QLatin1Char(' ')) + QLatin1Char(']'));
                // CDATA gets the same kind of entry as plain text, as canonical XML makes no
                // difference between them. Comments and other node types leave no entry.
                percorrer(c, p);
            } else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
                r << caminho + QStringLiteral(": ") + QString::fromUtf8(reinterpret_cast<const char*>(c->content));
            }
        }
    };
    xmlNodePtr raiz = xmlDocGetRootElement(x.doc);
    // Only infCFe directly under the root is recorded, so differences in the rest of the document,
    // the Signature among them, are not reported.
    for (xmlNodePtr c = raiz ? raiz->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST "infCFe") == 0) {
            r << QStringLiteral("infCFe");
            percorrer(c, QStringLiteral("infCFe"));
        }
    xmlFreeDoc(x.doc);
    return r;
}

}  // namespace

// Returns an empty list only when both sides have the same entries in the same order. A mere
// reordering still gives one line, so GerarXML can take an empty list to mean unchanged content.
QStringList DiferencasCanonicasCFe(const QByteArray& lido, const QByteArray& escrito)
{
    const QStringList a = EntradasCanonicasCFe(lido), b = EntradasCanonicasCFe(escrito);
    if (a == b) return {};
    // the entries of each side the other lacks, in document order
    QStringList r;
    // Counts, not sets, so repeated entries are paired one by one. With x, x, y read and x, z
    // written, the first x is paired and the result is "lido: x", "lido: y", "escrito: z".
    QMap<QString, int> emB;
    for (const QString& e : b) ++emB[e];
    QMap<QString, int> emA;
    for (const QString& e : a) ++emA[e];
    for (const QString& e : a)
        if (emB.value(e) > 0) --emB[e];
        else r << QStringLiteral("lido: ") + e;
    for (const QString& e : b)
        if (emA.value(e) > 0) --emA[e];
        else r << QStringLiteral("escrito: ") + e;
    // the same entries in another order
    if (r.isEmpty()) r << QStringLiteral("a ordem dos elementos mudou");
    return r;
}

TCFe::TCFe() { Clear(); }
TCFe::~TCFe() = default;

// Full reset, including the infCFe, identification and issuer data that ClearSessao() leaves
// standing.
void TCFe::Clear()
{
    infCFe.Clear();
    ide.Clear();
    Emit.Clear();
    ClearSessao();
}

// Prepares for the next sale while keeping infCFe, the issuer and the lasting part of ide.
// Emptying FXMLOriginal makes AsXMLString() generate again, and emptying FXMLLido ends the
// comparison with a signed document read earlier.
void TCFe::ClearSessao()
{
    FXMLOriginal.clear();
    FXMLLido.clear();
    Alteracoes.clear();
    NomeArquivo.clear();
    ide.ClearSessao();
    Dest.Clear();
    Entrega.Clear();
    Det.Clear();
    Total.Clear();
    Pagto.Clear();
    InfAdic.Clear();
    obsFisco.Clear();
    signature.Clear();
}

QByteArray TCFe::GerarXML(bool apenasTagsAplicacao)
{
    // Each run uses a new writer set up from this object's options, so the second, unsigned run
    // differs from the first only in the signature option.
    const auto gerar = [&](bool semAssinatura) {
        TCFeW w(this);
        if (semAssinatura) w.Opcoes().GerarTagAssinatura = taNunca;
        w.Gerador().Opcoes().RetirarAcentos = RetirarAcentos;
        w.Gerador().Opcoes().RetirarEspacos = RetirarEspacos;
        w.Gerador().Opcoes().IdentarXML = IdentarXML;
        w.Gerador().Opcoes().TamanhoIdentacao = TamanhoIdentacao;
        w.Opcoes().AjustarTagNro = AjustarTagNro;
        w.GerarXml(apenasTagsAplicacao);
        return satxml::ComDeclaracaoUTF8(w.Gerador().ArquivoFormatoXML());
    };
    FXMLOriginal = gerar(false);
    Alteracoes.clear();
    // FXMLLido is filled only for a signed document, so an unsigned one skips this step.
    // Application-only output skips it too, being no rewrite of the whole document.
    if (!apenasTagsAplicacao && !FXMLLido.isEmpty()) {
        // A signature is only written over the content it was made for: a rewrite that changed it
        // goes out unsigned, with what changed.
        Alteracoes = DiferencasCanonicasCFe(FXMLLido, FXMLOriginal);
        if (!Alteracoes.isEmpty()) {
            FXMLOriginal = gerar(true);
        } else {
            // the signed content unchanged: its signature goes back as the device wrote it (its
            // SignedInfo's layout is part of what it signed)
            const QByteArray fim = "</Signature>";
            // Marks each signature from its opening tag to the start of its last closing tag;
            // adding fim.size(), 12 bytes, takes in that tag. With a = 100 and b = 400, 312 bytes
            // are copied from the text read. If either text lacks a signature, the generated one
            // is left as it is.
            const qsizetype a = FXMLLido.indexOf("<Signature"), b = FXMLLido.lastIndexOf(fim);
            const qsizetype c = FXMLOriginal.indexOf("<Signature"), d = FXMLOriginal.lastIndexOf(fim);
            if (a >= 0 && b > a && c >= 0 && d > c)
                FXMLOriginal = FXMLOriginal.left(c) + FXMLLido.mid(a, b + fim.size() - a) + FXMLOriginal.mid(d + fim.size());
        }
    }
    return FXMLOriginal;
}

// Field changes made after a load or a generation don't appear here until GerarXML() runs or the
// held text is cleared.
QByteArray TCFe::AsXMLString() { return FXMLOriginal.isEmpty() ? GerarXML(false) : FXMLOriginal; }

void TCFe::SetXMLString(const QByteArray &xml)
{
    TCFeR r(this);
    r.Leitor().SetArquivo(satxml::TextoSemDeclaracao(xml));
    r.LerXml();
    // Keeps the received bytes untouched, declaration included, so saving a loaded document writes
    // back the same content.
    FXMLOriginal = xml;
    // Has to follow LerXml(), since the signature tested here is the one just read. A blank
    // signature value leaves FXMLLido empty, and later rewrites are then not compared.
    FXMLLido = signature.SignatureValue.trimmed().isEmpty() ? QByteArray() : xml;
}

bool TCFe::LoadFromFile(const QString &arquivo)
{
    SetXMLString(satxml::LerArquivo(arquivo));
    // Set only after the read, so an exception there leaves the earlier file name.
    NomeArquivo = arquivo;
    return true;
}

bool TCFe::SaveToFile(const QString &arquivo)
{
    // Writes the held text when there is one; a model that has none yet is generated in full at
    // this point.
    satxml::GravarArquivo(arquivo, AsXMLString());
    NomeArquivo = arquivo;
    return true;
}

} // namespace pcnCFe
