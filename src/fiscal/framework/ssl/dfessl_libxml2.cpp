/*
 * Signs fiscal XML, validates it against a schema and verifies its signature, on libxml2 trees.
 * Signing parses and normalises the document, appends a signature template, and fills in the
 * digest, the signature value and the certificate in that order, because each canonical form must
 * be taken after the values inside it are final. Verification first tries a direct OpenSSL check
 * of the usual signature form and leaves the verdict to xmlsec1 when that does not succeed. The
 * last tree is kept in FUltimo with its exact bytes, so signing, validating and verifying the same
 * text in turn avoids new parses. Compiled schemas are shared by the whole process under a mutex,
 * while error and timing state is per thread.
 */
#include "fiscal/framework/ssl/dfessl_libxml2.h"

#include "fiscal/framework/xmlseguro.h"

#include "fiscal/framework/ssl/dfessl_etapas.h"
#include "fiscal/framework/ssl/dfessl_openssl_util.h"
#include "fiscal/framework/codificacaoxml.h"
#include "fiscal/framework/signature.h"

#include <QFileInfo>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Namespace that signature elements must carry to be recognised; a Signature element in another
// namespace is ignored by the searches below.
const xmlChar *const kDSigNs = reinterpret_cast<const xmlChar *>("http://www.w3.org/2000/09/xmldsig#");
const char *const kErroParse = "Erro: Falha ao interpretar o XML \"xmlParseDoc\"";
const char *const kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

using Etapas = dfessl::EtapasAssinatura;
// Where this thread's stage times go; null, the default, means that nothing is measured.
thread_local Etapas *tEtapas = nullptr;

// Adds the CPU time of its scope to one stage when the thread measures.
qint64 tempoCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Adds to the stage rather than setting it, so several scopes of one stage sum up. Scopes of
// different stages are kept from overlapping, otherwise the same nanoseconds would be counted
// twice.
class Cronometro {
public:
    // The stage is a pointer to member, so it is resolved against the thread's current destination
    // when the scope ends.
    explicit Cronometro(qint64 Etapas::*etapa) : FEtapa(etapa)
    {
        if (tEtapas)
            FInicio = tempoCpuNs();
    }
    ~Cronometro()
    {
        if (tEtapas)
            tEtapas->*FEtapa += tempoCpuNs() - FInicio;
    }
    Cronometro(const Cronometro &) = delete;
    Cronometro &operator=(const Cronometro &) = delete;

private:
    qint64 Etapas::*FEtapa;
    qint64 FInicio = 0;
};

const xmlChar *X(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

QString Q(const xmlChar *s) { return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString(); }

// Lets unique_ptr free a whole tree. Node pointers taken from a document are borrowed and die with
// it.
struct DocLiberar {
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocLiberar>;

// ---------------------------------------------------------------------------------------------------
// Errors: libxml2 and xmlsec1 report through handlers of ours, never to the terminal.

struct ErroLib {
    struct Item {
        int codigo = 0;
        int linha = 0;
        QString mensagem;
    };
    int codigo = 0;
    QString mensagem;
    QVector<Item> todos; // every error, in the order reported
    bool existe() const { return !mensagem.isEmpty() || codigo != 0; }
    void limpar() { codigo = 0; mensagem.clear(); todos.clear(); }
};

// Latest error of the thread, whichever library reported it; the default source of
// TentaPegarMensagemErroDetalhada.
thread_local ErroLib tUltimoErro;

void guardarErroEstruturado(void *destino, xmlErrorPtr e)
{
    if (!e)
        return;
    // The handler's context is the ErroLib to fill; without one the error goes to the thread's
    // last error.
    ErroLib *alvo = destino ? static_cast<ErroLib *>(destino) : &tUltimoErro;
    alvo->codigo = e->code;
    alvo->mensagem = QString::fromUtf8(e->message ? e->message : "").trimmed();
    // Caps the memory a badly broken document can take: past 1000 errors the list stops growing,
    // but the code and message above still follow the latest one.
    if (alvo->todos.size() < 1000)
        alvo->todos.append(ErroLib::Item{e->code, e->line, alvo->mensagem});
    // Mirrors the error so that callers that do not hold this ErroLib can still report it.
    if (alvo != &tUltimoErro) {
        tUltimoErro.codigo = alvo->codigo;
        tUltimoErro.mensagem = alvo->mensagem;
    }
}

void errosXmlSec(const char *file, int line, const char *func, const char *errorObject, const char *errorSubject,
                 int reason, const char *msg)
{
    (void)file, (void)line, (void)func, (void)errorObject;
    // xmlsec1 may report several errors for one failure; each overwrites the one before, so the
    // last one reported is what a message shows.
    tUltimoErro.codigo = reason;
    tUltimoErro.mensagem = QString::fromUtf8(errorSubject ? errorSubject : "") + QStringLiteral(": ")
                           + QString::fromUtf8(msg ? msg : "");
}

void semSaida(void *, const char *, ...) {}

// Sends libxml2's errors of this thread to `destino` while it lives (the generic ones, which
// would go to stderr, are dropped), then restores the handlers.
class DesvioErros {
public:
    // The destination is held by address, so it must be declared before this object and outlive
    // it. Nested redirections work because each restores what it found, in reverse order of
    // construction.
    explicit DesvioErros(ErroLib *destino)
        : FHandler(xmlStructuredError), FContexto(xmlStructuredErrorContext), FGenerico(xmlGenericError),
          FContextoGenerico(xmlGenericErrorContext)
    {
        xmlSetStructuredErrorFunc(destino, guardarErroEstruturado);
        xmlSetGenericErrorFunc(nullptr, semSaida);
    }
    // The old contexts go back with their functions: a handler paired with another's context would
    // write through the wrong pointer.
    ~DesvioErros()
    {
        xmlSetStructuredErrorFunc(FContexto, FHandler);
        xmlSetGenericErrorFunc(FContextoGenerico, FGenerico);
    }
    DesvioErros(const DesvioErros &) = delete;
    DesvioErros &operator=(const DesvioErros &) = delete;

private:
    xmlStructuredErrorFunc FHandler;
    void *FContexto;
    xmlGenericErrorFunc FGenerico;
    void *FContextoGenerico;
};

// prefix + " --> " + code + " - " + message, or the prefix alone when there is no error
QString TentaPegarMensagemErroDetalhada(const QString &prefixo, const ErroLib &erro = tUltimoErro)
{
    // With code 1871 and message "x", the prefix "Erro" becomes "Erro --> 1871 - x"; without an
    // error it stays "Erro".
    if (!erro.existe())
        return prefixo;
    return prefixo + QStringLiteral(" --> ") + QString::number(erro.codigo) + QStringLiteral(" - ") + erro.mensagem;
}

// ---------------------------------------------------------------------------------------------------
// Parsing: no entity substitution, no DTD loading, no network; a DOCTYPE stops the parser.

// Small texts are kept inside their nodes (one allocation less each; the tree functions that
// change or free a node know that form).
DocPtr lerXml(const QByteArray &xml, QString &erro)
{
    erro.clear();
    // Clears what an earlier operation on this thread left, so that a failure here cannot be
    // explained by an old message.
    tUltimoErro.limpar();
    ErroLib erroParse;
    TXmlSeguro r;
    {
        const Cronometro c(&Etapas::parse);
        DesvioErros desvio(&erroParse);
        r = LerXmlSeguro(xml.constData(), int(xml.size()), nullptr, XML_PARSE_COMPACT,
                         [&](xmlParserCtxtPtr ctxt) {
                             // The handler may have received nothing although the parser context
                             // holds an error; it is copied here, while the context is at hand,
                             // for the message below.
                             if (!erroParse.existe())
                                 guardarErroEstruturado(&erroParse, xmlCtxtGetLastError(ctxt));
                         });
    }
    if (!r.contexto) {
        erro = QString::fromLatin1(kErroParse);
        return nullptr;
    }
    // The specific refusals are tested before the missing tree, so the caller gets the real reason
    // instead of a general parse error.
    if (r.doctype) {
        erro = QString::fromLatin1(kErroParse) + QStringLiteral(" --> DOCTYPE não é permitido em documentos fiscais");
        return nullptr;
    }
    if (!r.limite.isEmpty()) {
        erro = QString::fromLatin1(kErroParse) + QStringLiteral(" --> ") + r.limite;
        return nullptr;
    }
    // From here the tree has an owner, and each early return of the callers frees it.
    DocPtr doc(r.doc);
    if (!doc) {
        erro = TentaPegarMensagemErroDetalhada(QString::fromLatin1(kErroParse), erroParse);
        return nullptr;
    }
    return doc;
}

// ---------------------------------------------------------------------------------------------------
// Tree helpers

QByteArray nomeLocal(const QString &nome)
{
    // Cuts at the first colon: "nfe:infNFe" gives "infNFe", and a name without a prefix is kept
    // whole.
    const qsizetype p = nome.indexOf(QLatin1Char(':'));
    return (p >= 0 ? nome.mid(p + 1) : nome).trimmed().toUtf8();
}

bool LibXmlNodeWasFound(xmlNodePtr no, const QByteArray &local, const xmlChar *ns)
{
    if (!no || no->type != XML_ELEMENT_NODE || xmlStrcmp(no->name, X(local.constData())) != 0)
        return false;
    // A null or empty namespace means that the local name alone decides.
    if (ns && *ns)
        return no->ns && xmlStrcmp(no->ns->href, ns) == 0;
    return true;
}

xmlNodePtr LibXmlLookUpNode(xmlNodePtr inicio, const QByteArray &local, const xmlChar *ns)
{
    if (!inicio)
        return nullptr;
    // An empty name matches the starting node itself, so callers for whom an empty name means
    // "none" must test it before calling.
    if (local.isEmpty() || LibXmlNodeWasFound(inicio, local, ns))
        return inicio;
    // Depth first, in document order: with several elements of the same name, the earliest start
    // tag wins.
    for (xmlNodePtr f = inicio->children; f; f = f->next) {
        if (f->type != XML_ELEMENT_NODE)
            continue;
        if (xmlNodePtr r = LibXmlLookUpNode(f, local, ns))
            return r;
    }
    return nullptr;
}

bool ehSignature(xmlNodePtr no) { return LibXmlNodeWasFound(no, QByteArrayLiteral("Signature"), kDSigNs); }

// Finds the signature that belongs to infElement, trying the likeliest places first: after the
// signed element among its siblings, then the root's last child, then what follows the root.
// Returns null when none of them holds one. Signing uses it to remove an old signature and
// verification to pick the one to check, so both agree on which it is.
xmlNodePtr LibXmlFindSignatureNode(xmlDocPtr doc, const QString &infElement)
{
    xmlNodePtr raiz = xmlDocGetRootElement(doc);
    if (!raiz)
        return nullptr;
    xmlNodePtr assinado = nullptr;
    xmlNodePtr pai = nullptr;
    const QByteArray local = nomeLocal(infElement);
    if (!local.isEmpty()) {
        assinado = LibXmlLookUpNode(raiz, local, nullptr);
        if (assinado && assinado->parent && assinado->parent->type == XML_ELEMENT_NODE)
            pai = assinado->parent;
    }
    if (pai) {
        // Runs backwards from the parent's last child and stops at the signed element, so the last
        // signature after it wins and one placed before it is not taken.
        for (xmlNodePtr n = pai->last; n && n != assinado; n = n->prev)
            if (ehSignature(n))
                return n;
    }
    if (assinado) {
        for (xmlNodePtr n = assinado->next; n; n = n->next)
            if (ehSignature(n))
                return n;
    }
    // Covers a missing or unknown infElement. A root without children gives null here, which
    // ehSignature answers with false.
    if (ehSignature(raiz->last))
        return raiz->last;
    for (xmlNodePtr n = raiz->next; n; n = n->next)
        if (ehSignature(n))
            return n;
    return nullptr;
}

// Appends the fragment's elements as last children of the named element; returns the last one.
xmlNodePtr AdicionarNode(xmlDocPtr doc, const QByteArray &fragmento, const QString &elemento)
{
    QString erro;
    // The wrapper element lets a fragment with several top-level elements parse as one well-formed
    // document.
    DocPtr temp = lerXml("<a>" + fragmento + "</a>", erro);
    if (!temp)
        throw DURIvOReDedodadur(erro);
    xmlNodePtr raiz = xmlDocGetRootElement(doc);
    xmlNodePtr alvo = elemento.isEmpty() ? raiz : LibXmlLookUpNode(raiz, nomeLocal(elemento), nullptr);
    if (!alvo)
        throw DURIvOReDedodadur(QStringLiteral("Nenhum elemento encontrado"));
    // Copied into the target document first, because the temporary tree is freed at the end of
    // this function and its nodes must not be shared.
    xmlNodePtr copia = xmlDocCopyNode(xmlDocGetRootElement(temp.get()), doc, 1);
    if (!copia)
        throw DURIvOReDedodadur(QStringLiteral("Erro ao selecionar os elementos do XML."));
    xmlNodePtr ultimo = nullptr;
    // Each child is unlinked before it is added, so the loop ends when the wrapper is empty and
    // freeing the wrapper takes none of the moved nodes with it.
    while (xmlNodePtr filho = copia->children) {
        xmlUnlinkNode(filho);
        ultimo = xmlAddChild(alvo, filho);
    }
    xmlFreeNode(copia);
    return ultimo;
}

// Looks at direct children only, so a signature element nested deeper is not mistaken for the one
// asked for. A null parent gives null, which lets calls be chained.
xmlNodePtr filhoDSig(xmlNodePtr pai, const char *nome)
{
    for (xmlNodePtr n = pai ? pai->children : nullptr; n; n = n->next)
        if (LibXmlNodeWasFound(n, QByteArray(nome), kDSigNs))
            return n;
    return nullptr;
}

// Searches below the start node at any depth, in document order, without testing the start node
// itself; null gives null.
xmlNodePtr descendenteDSig(xmlNodePtr inicio, const char *nome)
{
    for (xmlNodePtr n = inicio ? inicio->children : nullptr; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (LibXmlNodeWasFound(n, QByteArray(nome), kDSigNs))
            return n;
        if (xmlNodePtr r = descendenteDSig(n, nome))
            return r;
    }
    return nullptr;
}

// Registers as ID the identifier attribute of every element; false when a value repeats.
bool registrarIds(xmlDocPtr doc, xmlNodePtr no, const xmlChar *atributo)
{
    // A repeated value does not stop the walk: the first holder stays registered, and the false
    // result tells the caller that the identifier is ambiguous.
    bool ok = true;
    for (; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE)
            continue;
        if (xmlAttrPtr a = xmlHasProp(no, atributo)) {
            xmlChar *valor = xmlNodeListGetString(doc, a->children, 1);
            if (valor) {
                // Looked up before registering, since a second element with the same value would
                // make the signature's reference point to either of two elements.
                if (xmlGetID(doc, valor))
                    ok = false;
                else
                    xmlAddID(nullptr, doc, valor, a);
                xmlFree(valor);
            }
        }
        // The recursive call stands on the left of the &&, so the children are still visited after
        // a repeat was found.
        ok = registrarIds(doc, no->children, atributo) && ok;
    }
    return ok;
}

bool ehBrancoXml(xmlChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A text value with its line breaks made blanks: a break, with the blanks around it, becomes one
// space inside the value and nothing at its ends.
QByteArray quebrasEmEspaco(const xmlChar *t)
{
    // "Rua A \n  10" becomes "Rua A 10" and "\nabc\n" becomes "abc", while "a  b" keeps its two
    // spaces because that run holds no line break.
    QByteArray r;
    const auto *p = reinterpret_cast<const char *>(t);
    const qsizetype n = qsizetype(qstrlen(p));
    r.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        if (p[i] != '\r' && p[i] != '\n' && !((p[i] == ' ' || p[i] == '\t'))) {
            r.append(p[i++]);
            continue;
        }
        // a run of blanks: does it hold a line break?
        qsizetype j = i;
        bool quebra = false;
        while (j < n && ehBrancoXml(xmlChar(p[j]))) {
            quebra = quebra || p[j] == '\r' || p[j] == '\n';
            ++j;
        }
        if (!quebra)
            r.append(p + i, j - i);
        else if (i > 0 && j < n)
            r.append(' ');
        i = j;
    }
    return r;
}

// Before canonicalising: whitespace-only text between tags goes (the authorities refuse formatting
// characters between tags), and line breaks inside values become blanks. Iterative: no recursion
// depth for hostile nesting.
void normalizarEspacos(xmlNodePtr raiz)
{
    for (xmlNodePtr n = raiz; n;) {
        if (n->type == XML_ELEMENT_NODE) {
            // Decides whether blank text here is formatting between tags or the value of a leaf
            // element, which must not be removed as formatting.
            bool temElemento = false;
            for (xmlNodePtr f = n->children; f && !temElemento; f = f->next)
                temElemento = f->type == XML_ELEMENT_NODE;
            for (xmlNodePtr f = n->children; f;) {
                // Taken before the node may be unlinked and freed.
                xmlNodePtr proximo = f->next;
                if (f->type == XML_TEXT_NODE && f->content) {
                    bool soBranco = true, temQuebra = false;
                    for (const xmlChar *c = f->content; *c; ++c) {
                        soBranco = soBranco && ehBrancoXml(*c);
                        temQuebra = temQuebra || *c == '\r' || *c == '\n';
                    }
                    // In an element with child elements, blank text is removed. A leaf holding
                    // only spaces keeps them; a leaf holding only a line break goes to the next
                    // branch and becomes empty.
                    if (soBranco && temElemento) {
                        xmlUnlinkNode(f);
                        xmlFreeNode(f);
                    } else if (temQuebra) {
                        const QByteArray novo = quebrasEmEspaco(f->content);
                        xmlNodeSetContentLen(f, reinterpret_cast<const xmlChar *>(novo.constData()), int(novo.size()));
                    }
                }
                f = proximo;
            }
        }
        // next in document order, elements only
        xmlNodePtr filho = n->children;
        // Text and comments are skipped, so the walk descends into the first child element if
        // there is one.
        while (filho && filho->type != XML_ELEMENT_NODE)
            filho = filho->next;
        if (filho) {
            n = filho;
            continue;
        }
        // No child element: climbs until an ancestor has a following sibling element. Reaching the
        // root again means the whole tree was visited.
        while (n && n != raiz) {
            xmlNodePtr irmao = n->next;
            while (irmao && irmao->type != XML_ELEMENT_NODE)
                irmao = irmao->next;
            if (irmao) {
                n = irmao;
                break;
            }
            n = n->parent;
        }
        if (n == raiz)
            break;
    }
}

// The value of the first attribute `atributo` at or under `inicio`, in document order.
QString primeiroId(xmlNodePtr inicio, const QByteArray &atributo)
{
    // For <NFe><infNFe Id="X1"> and a start at NFe, the walk finds no Id on NFe, goes down to
    // infNFe and returns "X1". An empty string means that no element carries the attribute.
    for (xmlNodePtr n = inicio; n;) {
        if (n->type == XML_ELEMENT_NODE) {
            if (xmlAttrPtr a = xmlHasProp(n, X(atributo.constData()))) {
                xmlChar *v = xmlNodeListGetString(n->doc, a->children, 1);
                const QString r = Q(v);
                xmlFree(v);
                return r;
            }
            if (n->children) {
                n = n->children;
                continue;
            }
        }
        // Climbs no higher than the start node, so attributes of elements that follow it in the
        // document are not picked up.
        while (n && n != inicio && !n->next)
            n = n->parent;
        if (!n || n == inicio)
            break;
        n = n->next;
    }
    return QString();
}

bool temDeclaracaoUTF8(const QByteArray &xml)
{
    // Only the first 50 bytes are read. In <?xml version="1.0" encoding="UTF-8"?> "encoding"
    // starts at offset 20 and "utf-8" is searched from there, in lower case.
    const QByteArray inicio = xml.left(50).toLower();
    const qsizetype enc = inicio.indexOf("encoding");
    return enc >= 0 && inicio.indexOf("utf-8", enc) >= 0;
}

// The document's nodes as they are, without re-indenting; empty elements with start and end tags.
int escreverEm(void *destino, const char *dados, int n);

// Written straight into the result, the declaration first, in a buffer of about the size expected:
// no intermediate buffer grown by doubling, copied out and shifted for the declaration.
QByteArray serializar(xmlDocPtr doc, bool comDeclaracao, qsizetype tamanhoPrevisto)
{
    const Cronometro c(&Etapas::serializacao);
    QByteArray r;
    r.reserve(tamanhoPrevisto);
    if (comDeclaracao)
        r.append(kDeclaracaoUTF8);
    // The declaration was written by hand, hence NO_DECL; NO_EMPTY writes <a></a> instead of <a/>,
    // the same form that canonicalisation gives.
    xmlSaveCtxtPtr save = xmlSaveToIO(escreverEm, nullptr, &r, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY | XML_SAVE_AS_XML);
    if (!save)
        throw DURIvOReDedodadur(QStringLiteral("Erro ao gravar o XML assinado"));
    for (xmlNodePtr n = doc->children; n; n = n->next)
        if (n->type != XML_DTD_NODE)
            xmlSaveTree(save, n);
    // Closing flushes into r and frees the save context, so r is complete only after this call.
    if (xmlSaveClose(save) < 0) // flushes the rest into `r`
        throw DURIvOReDedodadur(QStringLiteral("Erro ao gravar o XML assinado"));
    return r;
}

// Canonical XML 1.0 without comments of the element's subtree (the whole document when none is
// given), leaving out the subtree of `excluir`.
struct Subarvore {
    xmlNodePtr raiz;
    xmlNodePtr excluir;
    xmlNodePtr ultimoPai = nullptr; // the canonicaliser asks in document order: siblings share the answer
    int ultimoResultado = 0;
};

// Callback of libxml2's canonicaliser: 1 keeps a node, 0 leaves it out. With a null root the whole
// document is visible apart from the excluded subtree.
int visivel(void *dados, xmlNodePtr no, xmlNodePtr pai)
{
    auto *s = static_cast<Subarvore *>(dados);
    // A namespace declaration is not linked into the tree like other nodes, so it is judged by the
    // element that carries it.
    xmlNodePtr n = (no && no->type == XML_NAMESPACE_DECL) ? pai : no;
    if (!n)
        return s->raiz == nullptr ? 1 : 0;
    // These two tests must come before the remembered answer. Signature may be a sibling of
    // visible elements, and the answer kept for their common parent would make it visible too.
    if (n == s->excluir)
        return 0;
    if (n == s->raiz)
        return 1;
    xmlNodePtr acima = n->parent;
    if (acima && acima == s->ultimoPai)
        return s->ultimoResultado;
    int r = s->raiz == nullptr ? 1 : 0;
    // Climbs to the nearest of the two limits: meeting the excluded node first hides the node,
    // meeting the root first shows it.
    for (xmlNodePtr p = acima; p; p = p->parent) {
        if (p == s->excluir) {
            r = 0;
            break;
        }
        if (p == s->raiz) {
            r = 1;
            break;
        }
    }
    s->ultimoPai = acima;
    s->ultimoResultado = r;
    return r;
}

int escreverEm(void *destino, const char *dados, int n)
{
    static_cast<QByteArray *>(destino)->append(dados, n);
    return n;
}

// Canonical XML 1.0 without comments of an element's subtree written straight from the tree, for
// the form fiscal documents take: namespaces declared only on the element or above it, attributes
// without namespace, no processing instruction nor entity reference. False (and `out` to be thrown
// away) for anything else, which libxml2's canonicaliser writes.
void escaparC14N(QByteArray &out, const xmlChar *t, bool atributo)
{
    // Appends unchanged stretches in one piece and replaces just the characters that C14N escapes
    // in that place. The text a<b>c gives a&lt;b&gt;c, but an attribute value keeps its > as it
    // is.
    const char *p = reinterpret_cast<const char *>(t);
    const char *inicio = p;
    for (; *p; ++p) {
        const char *troca = nullptr;
        switch (*p) {
        case '&': troca = "&amp;"; break;
        case '<': troca = "&lt;"; break;
        case '>': troca = atributo ? nullptr : "&gt;"; break;
        case '"': troca = atributo ? "&quot;" : nullptr; break;
        case '\t': troca = atributo ? "&#x9;" : nullptr; break;
        case '\n': troca = atributo ? "&#xA;" : nullptr; break;
        // Escaped in both places: a literal carriage return would be turned into a line feed by
        // the next parser, and the digest would then differ.
        case '\r': troca = "&#xD;"; break;
        default: break;
        }
        if (!troca)
            continue;
        out.append(inicio, p - inicio);
        out.append(troca);
        inicio = p + 1;
    }
    out.append(inicio, p - inicio);
}

void nomeC14N(QByteArray &out, xmlNodePtr no)
{
    if (no->ns && no->ns->prefix) {
        out.append(reinterpret_cast<const char *>(no->ns->prefix));
        out.append(':');
    }
    out.append(reinterpret_cast<const char *>(no->name));
}

// Writes one element and, by recursion, its content. The apex is the element the canonical form
// starts at and is the one that lists namespaces. On false, out holds a partial text that must be
// discarded.
bool elementoC14N(QByteArray &out, xmlNodePtr no, xmlNodePtr excluir, bool apice)
{
    out.append('<');
    nomeC14N(out, no);
    if (apice) {
        // every namespace in scope, the nearest declaration of each prefix; the default first, then
        // by prefix; an empty default namespace and the xml prefix are not written
        std::vector<std::pair<QByteArray, const xmlChar *>> nss;
        // Climbing from the element outwards, the first declaration met for a prefix wins. An
        // inner xmlns="" is recorded as well, so it hides an outer default namespace before being
        // left out of the output.
        for (xmlNodePtr n = no; n && n->type == XML_ELEMENT_NODE; n = n->parent)
            for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
                const QByteArray prefixo = ns->prefix ? QByteArray(reinterpret_cast<const char *>(ns->prefix)) : QByteArray();
                if (std::none_of(nss.begin(), nss.end(), [&](const auto &v) { return v.first == prefixo; }))
                    nss.emplace_back(prefixo, ns->href);
            }
        // The empty prefix of the default namespace sorts before any other, which gives the order
        // C14N asks for.
        std::sort(nss.begin(), nss.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[prefixo, href] : nss) {
            if (prefixo == "xml" || (prefixo.isEmpty() && (!href || !*href)))
                continue;
            out.append(prefixo.isEmpty() ? QByteArray(" xmlns=\"") : " xmlns:" + prefixo + "=\"");
            escaparC14N(out, href ? href : X(""), true);
            out.append('"');
        }
    } else if (no->nsDef) {
        // A declaration below the apex would have to be compared with those already written, so
        // the job is left to libxml2.
        return false;
    }
    if (no->properties) {
        std::vector<xmlAttrPtr> atributos;
        for (xmlAttrPtr a = no->properties; a; a = a->next) {
            // Attributes with a namespace sort by namespace address and then by name; only the
            // plain case, sorted by name, is handled here.
            if (a->ns || a->type != XML_ATTRIBUTE_NODE)
                return false;
            atributos.push_back(a);
        }
        // C14N fixes the attribute order: b="2" a="1" in the source is written as a="1" b="2".
        std::sort(atributos.begin(), atributos.end(), [](xmlAttrPtr a, xmlAttrPtr b) { return xmlStrcmp(a->name, b->name) < 0; });
        for (xmlAttrPtr a : atributos) {
            out.append(' ');
            out.append(reinterpret_cast<const char *>(a->name));
            out.append("=\"");
            for (xmlNodePtr t = a->children; t; t = t->next) {
                if (t->type != XML_TEXT_NODE)
                    return false;
                if (t->content)
                    escaparC14N(out, t->content, true);
            }
            out.append('"');
        }
    }
    out.append('>');
    for (xmlNodePtr f = no->children; f; f = f->next) {
        if (f == excluir)
            continue;
        switch (f->type) {
        case XML_ELEMENT_NODE:
            if (!elementoC14N(out, f, excluir, false))
                return false;
            break;
        case XML_TEXT_NODE:
        // Canonical XML has no CDATA sections: their characters are escaped and written like any
        // other text.
        case XML_CDATA_SECTION_NODE:
            if (f->content)
                escaparC14N(out, f->content, false);
            break;
        // Comments are dropped, as the "without comments" form requires; other kinds of node give
        // up the direct route.
        case XML_COMMENT_NODE:
            break;
        default:
            return false;
        }
    }
    out.append("</");
    // The end tag is written for empty elements too, since C14N does not allow the short form.
    nomeC14N(out, no);
    out.append('>');
    return true;
}

// Whether an element above `raiz` carries an attribute C14N 1.0 would bring down (xml:lang and
// the like): then libxml2 writes it.
bool herdaAtributos(xmlNodePtr raiz)
{
    for (xmlNodePtr n = raiz->parent; n && n->type == XML_ELEMENT_NODE; n = n->parent)
        for (xmlAttrPtr a = n->properties; a; a = a->next)
            if (a->ns)
                return true;
    return false;
}

// Tries the direct writer first and falls back to libxml2 when the root is null, inherits
// namespaced attributes, or holds something the writer refuses. The result never comes from a mix
// of both: the partial buffer is dropped.
QByteArray canonicalizar(xmlDocPtr doc, xmlNodePtr raiz, xmlNodePtr excluir, qsizetype tamanhoPrevisto = 4096)
{
    if (raiz && raiz->type == XML_ELEMENT_NODE && raiz != excluir && !herdaAtributos(raiz)) {
        QByteArray out;
        out.reserve(tamanhoPrevisto);
        bool ok = false;
        {
            const Cronometro c(&Etapas::c14n);
            ok = elementoC14N(out, raiz, excluir, true);
        }
        if (ok)
            return out;
    }
    // A null raiz reaches this point and means the whole document without excluir, as used for an
    // empty reference.
    Subarvore s{raiz, excluir};
    // written straight into one buffer of about the document's size
    QByteArray out;
    out.reserve(tamanhoPrevisto);
    xmlOutputBufferPtr buf = xmlOutputBufferCreateIO(escreverEm, nullptr, &out, nullptr);
    if (!buf)
        throw DURIvOReDedodadur(QStringLiteral("Erro ao selecionar os elementos do XML."));
    ErroLib erro;
    int r = -1;
    {
        const Cronometro c(&Etapas::c14n);
        DesvioErros desvio(&erro);
        r = xmlC14NExecute(doc, visivel, &s, XML_C14N_1_0, nullptr, 0, buf);
    }
    // A failed flush counts as a failed canonicalisation; the buffer must be closed in either case
    // to free it.
    if (xmlOutputBufferClose(buf) < 0) // flushes the rest into `out`
        r = -1;
    if (r < 0 || out.isEmpty())
        throw DURIvOReDedodadur(TentaPegarMensagemErroDetalhada(QStringLiteral("Erro ao aplicar transformação C14N"), erro));
    return out;
}

// ---------------------------------------------------------------------------------------------------
// xmlsec1

struct DSigCtxLiberar {
    void operator()(xmlSecDSigCtx *c) const { xmlSecDSigCtxDestroy(c); }
};
using DSigCtxPtr = std::unique_ptr<xmlSecDSigCtx, DSigCtxLiberar>;

bool iniciarXmlSec()
{
    // Runs once for the process. A failure is remembered as well: later calls return false without
    // trying again.
    static std::once_flag uma;
    static bool ok = false;
    std::call_once(uma, [] {
        // OpenSSL's providers and the XML parser must be ready before xmlsec1 and its OpenSSL
        // layer are started; the && chain stops at the first step that fails.
        dfessl::CarregarProvedoresOpenSSL();
        xmlInitParser();
        ok = xmlSecInit() >= 0 && xmlSecCheckVersion() == 1 && xmlSecCryptoAppInit(nullptr) >= 0
             && xmlSecCryptoInit() >= 0;
        xmlSecErrorsSetCallback(errosXmlSec);
        xmlSecBase64SetDefaultLineSize(0); // digest and signature values on one line
    });
    return ok;
}

// Key of xmlsec1 from an OpenSSL key (the caller keeps its own reference).
xmlSecKeyPtr chaveXmlSec(EVP_PKEY *pkey)
{
    // The key data object takes over one reference, so one is added first and the caller's own
    // stays valid.
    if (!pkey || EVP_PKEY_up_ref(pkey) != 1)
        return nullptr;
    xmlSecKeyDataPtr dados = xmlSecOpenSSLEvpKeyAdopt(pkey);
    if (!dados) {
        // Adoption failed, so the reference added above still belongs here and must be released.
        EVP_PKEY_free(pkey);
        return nullptr;
    }
    xmlSecKeyPtr chave = xmlSecKeyCreate();
    if (!chave || xmlSecKeySetValue(chave, dados) < 0) {
        // Until xmlSecKeySetValue succeeds, the data does not belong to the key, so the two are
        // destroyed separately.
        xmlSecKeyDataDestroy(dados);
        if (chave)
            xmlSecKeyDestroy(chave);
        return nullptr;
    }
    return chave;
}

// Only same-document references and the transforms and algorithms of fiscal signatures.
bool restringirContexto(xmlSecDSigCtxPtr ctx)
{
    // With the empty URI and same-document fragments as the only types enabled, a reference cannot
    // make xmlsec1 open a file or an address.
    ctx->enabledReferenceUris = xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument;
    const xmlSecTransformId referencia[] = {
        xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId, xmlSecTransformExclC14NId,
        xmlSecTransformEnvelopedId, xmlSecTransformSha1Id, xmlSecTransformSha256Id, xmlSecTransformSha512Id};
    const xmlSecTransformId assinatura[] = {
        xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId, xmlSecTransformExclC14NId,
        xmlSecTransformRsaSha1Id, xmlSecTransformRsaSha256Id, xmlSecTransformRsaSha512Id};
    // Enabling one transform turns the list into the complete set allowed, so an algorithm missing
    // from these arrays makes verification fail.
    for (xmlSecTransformId t : referencia)
        if (xmlSecDSigCtxEnableReferenceTransform(ctx, t) < 0)
            return false;
    for (xmlSecTransformId t : assinatura)
        if (xmlSecDSigCtxEnableSignatureTransform(ctx, t) < 0)
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Direct verification of the fiscal signature's one form: SignedInfo canonicalised by C14N 1.0, one
// Reference to "#Id" with the enveloped-signature and C14N 1.0 transforms, RSA with SHA-1 or SHA-256.
// The parsed tree is canonicalised once for the digest and once for SignedInfo, and OpenSSL checks
// the value. Only a success is taken from here: any other form, and any mismatch, goes to xmlsec1,
// whose verdict and messages stay those of the call.

const char *const kC14N10 = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
const char *const kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

QByteArray algoritmo(xmlNodePtr no)
{
    // A missing node or attribute gives an empty name, which equals none of the accepted
    // algorithms.
    xmlChar *a = no ? xmlGetProp(no, X("Algorithm")) : nullptr;
    const QByteArray r = a ? QByteArray(reinterpret_cast<const char *>(a)) : QByteArray();
    xmlFree(a);
    return r;
}

// The element children of a node (in the signature's namespace), false when other content is there.
bool filhosDSig(xmlNodePtr pai, std::vector<xmlNodePtr> &filhos)
{
    filhos.clear();
    for (xmlNodePtr n = pai ? pai->children : nullptr; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            if (!n->ns || xmlStrcmp(n->ns->href, kDSigNs) != 0)
                return false;
            filhos.push_back(n);
        } else if (n->type == XML_TEXT_NODE) {
            // Blanks between the elements are tolerated; other text makes the form unknown, and
            // the caller falls back to xmlsec1.
            for (const xmlChar *c = n->content; c && *c; ++c)
                if (!ehBrancoXml(*c))
                    return false;
        } else if (n->type != XML_COMMENT_NODE) {
            return false;
        }
    }
    return true;
}

bool nomeDSig(xmlNodePtr n, const char *nome) { return n && xmlStrcmp(n->name, X(nome)) == 0; }

QByteArray base64DoNo(xmlNodePtr no)
{
    xmlChar *t = xmlNodeGetContent(no);
    QByteArray b = t ? QByteArray(reinterpret_cast<const char *>(t)) : QByteArray();
    xmlFree(t);
    // Values may be wrapped over several lines: blanks go before the strict decoding, which
    // returns empty for any invalid character.
    b = b.simplified().replace(' ', QByteArray());
    const auto r = QByteArray::fromBase64Encoding(b, QByteArray::AbortOnBase64DecodingErrors);
    return r ? *r : QByteArray();
}

const EVP_MD *mdDoDigest(const QByteArray &metodo)
{
    // Null for other methods, SHA-512 among them, which sends verification to xmlsec1 and keeps
    // the signer's digest from being reused.
    return metodo == "http://www.w3.org/2000/09/xmldsig#sha1"     ? EVP_sha1()
           : metodo == "http://www.w3.org/2001/04/xmlenc#sha256" ? EVP_sha256()
                                                                  : nullptr;
}

// The digest the signer computed over the canonical form of `referido` without `assinatura`.
struct DigestPronto {
    // The node pointers belong to the document being verified and are compared by address, so they
    // make sense only for the very tree the signer worked on.
    xmlNodePtr referido = nullptr;
    xmlNodePtr assinatura = nullptr;
    const EVP_MD *md = nullptr;
    QByteArray digest;
};

bool verificarDireto(xmlDocPtr doc, xmlNodePtr assinatura, xmlNodePtr referido, EVP_PKEY *chave,
                     const DigestPronto *pronto = nullptr)
{
    // An empty reference URI arrives as a null referido and is not handled here; xmlsec1 deals
    // with it.
    if (!doc || !assinatura || !referido || !chave)
        return false;
    std::vector<xmlNodePtr> sig, si, ref, tr;
    // SignedInfo and SignatureValue must come first and in this order. KeyInfo may follow, which
    // is why the size is only bounded from below.
    if (!filhosDSig(assinatura, sig) || sig.size() < 2 || !nomeDSig(sig[0], "SignedInfo") ||
        !nomeDSig(sig[1], "SignatureValue"))
        return false;
    xmlNodePtr signedInfo = sig[0];
    if (!filhosDSig(signedInfo, si) || si.size() != 3 || !nomeDSig(si[0], "CanonicalizationMethod") ||
        !nomeDSig(si[1], "SignatureMethod") || !nomeDSig(si[2], "Reference") || algoritmo(si[0]) != kC14N10)
        return false;
    const QByteArray metodo = algoritmo(si[1]);
    const EVP_MD *mdAssinatura = metodo == "http://www.w3.org/2000/09/xmldsig#rsa-sha1" ? EVP_sha1()
                                 : metodo == "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256" ? EVP_sha256()
                                                                                               : nullptr;
    // An EC key, for example, is refused here, so the verification below runs with an RSA key.
    if (!mdAssinatura || EVP_PKEY_base_id(chave) != EVP_PKEY_RSA)
        return false;
    if (!filhosDSig(si[2], ref) || ref.size() != 3 || !nomeDSig(ref[0], "Transforms") ||
        !nomeDSig(ref[1], "DigestMethod") || !nomeDSig(ref[2], "DigestValue"))
        return false;
    // The two transforms must be in this order and empty: a child element could carry parameters
    // that change the canonical form, which this route would not apply.
    if (!filhosDSig(ref[0], tr) || tr.size() != 2 || !nomeDSig(tr[0], "Transform") || !nomeDSig(tr[1], "Transform") ||
        algoritmo(tr[0]) != kEnveloped || algoritmo(tr[1]) != kC14N10 || tr[0]->children || tr[1]->children)
        return false;
    const EVP_MD *mdDigest = mdDoDigest(algoritmo(ref[1]));
    if (!mdDigest)
        return false;
    // the enveloped transform removes the signature that holds it, wherever it stands
    const QByteArray digestGuardado = base64DoNo(ref[2]);
    const QByteArray valor = base64DoNo(sig[1]);
    if (digestGuardado.isEmpty() || valor.isEmpty())
        return false;
    try {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int mdn = 0;
        // All four conditions tie the stored digest to this element, this signature and this
        // algorithm. If one differs, the digest is computed from the tree.
        if (pronto && pronto->referido == referido && pronto->assinatura == assinatura && pronto->md == mdDigest &&
            !pronto->digest.isEmpty() && pronto->digest.size() <= EVP_MAX_MD_SIZE) {
            // the signer's own tree, unchanged since: its canonical form is the one it digested
            mdn = unsigned(pronto->digest.size());
            std::memcpy(md, pronto->digest.constData(), mdn);
        } else {
            const QByteArray canonico = canonicalizar(doc, referido, assinatura, 1 << 16);
            const Cronometro c(&Etapas::digest);
            if (EVP_Digest(canonico.constData(), size_t(canonico.size()), md, &mdn, mdDigest, nullptr) != 1)
                return false;
        }
        // Lengths are compared before the bytes, so a SHA-1 digest of 20 bytes is never matched
        // against part of a longer stored value.
        if (int(mdn) != digestGuardado.size() || std::memcmp(md, digestGuardado.constData(), mdn) != 0)
            return false;
        // SignedInfo holds the DigestValue just checked, so a valid signature over it covers the
        // referenced content as well.
        const QByteArray canonicoSignedInfo = canonicalizar(doc, signedInfo, nullptr);
        const Cronometro c(&Etapas::rsa);
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        const bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, mdAssinatura, nullptr, chave) == 1 &&
                        EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(valor.constData()),
                                         size_t(valor.size()),
                                         reinterpret_cast<const unsigned char *>(canonicoSignedInfo.constData()),
                                         size_t(canonicoSignedInfo.size())) == 1;
        EVP_MD_CTX_free(ctx);
        return ok;
    } catch (const std::exception &) {
        // A canonicalisation that throws is not a verdict; false lets xmlsec1 decide and explain.
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Compiled schemas, one per file.

struct SchemaCompilado {
    xmlSchemaPtr schema = nullptr;
    // Date and size of the file when it was compiled; a difference in either makes Validar compile
    // it again.
    QDateTime modificado;
    qint64 tamanho = -1;
    std::vector<xmlSchemaValidCtxtPtr> contextos; // validation contexts not in use, reused
    void liberar()
    {
        // Contexts refer to the schema, so they are freed before it.
        for (xmlSchemaValidCtxtPtr c : contextos)
            xmlSchemaFreeValidCtxt(c);
        contextos.clear();
        xmlSchemaFree(schema);
        schema = nullptr;
    }
};

struct CacheSchemas {
    // Guards the map and the lists of idle contexts inside its entries.
    std::mutex mutex;
    std::map<QString, SchemaCompilado> itens;
    ~CacheSchemas() { limpar(); }
    void limpar()
    {
        for (auto &[_, s] : itens)
            s.liberar();
        itens.clear();
    }
};

CacheSchemas &cacheSchemas()
{
    // Created at first use and shared by all instances in the process.
    static CacheSchemas cache;
    return cache;
}

} // namespace

// Affects the calling thread only. The destination is not owned and must live until measuring is
// stopped with nullptr.
void dfessl::MedirEtapas(EtapasAssinatura *destino) { tEtapas = destino; }

// ---------------------------------------------------------------------------------------------------

struct TDFeSSLXmlSignLibXml2::CertificadoSignatario {
    // Certificate of the last signature verified, keyed by its DER bytes: documents from the same
    // signer in a row are spared the parsing of the certificate.
    QByteArray der;
    dfessl::CertificadoOpenSSL cert;
    TDadosCertificado dados;
};

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSL &ADFeSSL)
    : TDFeSSLXmlSignClass(ADFeSSL), FSignatario(std::make_unique<CertificadoSignatario>()),
      FUltimo(std::make_unique<DocumentoLido>())
{
}

void TDFeSSLXmlSignLibXml2::DocumentoLido::liberar()
{
    // The node pointers and the digest refer to this tree and are reset with it, since they would
    // dangle otherwise.
    if (doc)
        xmlFreeDoc(doc);
    doc = nullptr;
    bytes.clear();
    doAssinante = false;
    referido = assinatura = nullptr;
    md = nullptr;
    digest.clear();
}

TDFeSSLXmlSignLibXml2::~TDFeSSLXmlSignLibXml2() = default;

void TDFeSSLXmlSignLibXml2::InitLibXML()
{
    if (FLibXml2Inicializada)
        return;
    // The flag is set only after success, so an instance that failed throws again at its next
    // operation.
    if (!iniciarXmlSec())
        throw DURIvOReDedodadur(QStringLiteral("Erro ao inicializar a Biblioteca LibXML2"));
    FLibXml2Inicializada = true;
}

void TDFeSSLXmlSignLibXml2::VerificarValoresPadrao(QString &SignatureNode, QString &SelectionNamespaces)
{
    SignatureNode = QStringLiteral("Signature");
    SelectionNamespaces = Q(kDSigNs);
}

void TDFeSSLXmlSignLibXml2::LimparCacheSchemas()
{
    // Takes the same mutex as Validar; the next validation against any schema compiles it again.
    CacheSchemas &cache = cacheSchemas();
    std::lock_guard<std::mutex> trava(cache.mutex);
    cache.limpar();
}

AnsiString TDFeSSLXmlSignLibXml2::Assinar(const AnsiString &ConteudoXML, const QString &docElement,
                                          const QString &infElement, const QString &SignatureNode,
                                          const QString &SelectionNamespaces, const QString &IdSignature,
                                          const QString &IdAttr)
{
    (void)SignatureNode, (void)SelectionNamespaces;
    // Produces the signed document in memory and either returns it whole or throws; FUltimo is
    // touched only once the signed bytes exist.
    InitLibXML();
    VerificarValidadeCertificado();
    ErroLib erroOperacao;
    DesvioErros desvio(&erroOperacao);

    // 1. UTF-8 bytes (a byte-order mark dropped, ISO-8859-1 or Windows-1252 converted with the
    //    declaration rewritten); a UTF-8 declaration is kept in the result
    const QByteArray xml = CodificacaoXML::NormalizarUTF8(ConteudoXML.bytes());
    const bool comDeclaracao = temDeclaracaoUTF8(xml);

    // 3. parse
    QString erro;
    // The tree owns all the nodes used below, and DocPtr frees it on every throw until it is
    // handed to FUltimo.
    DocPtr doc = lerXml(xml, erro);
    if (!doc)
        throw DURIvOReDedodadur(erro);
    xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
    if (!raiz)
        throw DURIvOReDedodadur(QStringLiteral("Erro: Falha ao localizar o nó Raiz"));
    // Must come before any digest: the canonical form and the serialised bytes then come from the
    // same cleaned tree.
    normalizarEspacos(raiz);

    // 2. the reference: the first identifier attribute at or under docElement
    const QString atributoId = IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr;
    const QByteArray atributo = atributoId.toUtf8();
    // An unknown docElement gives an empty uri here, and AdicionarNode later refuses the same name
    // with an exception.
    xmlNodePtr elementoDoc = docElement.isEmpty() ? raiz : LibXmlLookUpNode(raiz, nomeLocal(docElement), nullptr);
    const QString uri = elementoDoc ? primeiroId(elementoDoc, atributo) : QString();

    // 4. a previous signature of the element is replaced
    if (xmlNodePtr antiga = LibXmlFindSignatureNode(doc.get(), infElement)) {
        // Removed before the template goes in; two signatures in the tree would leave it open
        // which one a later search finds.
        xmlUnlinkNode(antiga);
        xmlFreeNode(antiga);
    }

    // 5-6. the template, last child of docElement
    const QString modelo = SignatureElement(uri, true, IdSignature, FpDFeSSL.SSLDgst());
    xmlNodePtr assinatura = AdicionarNode(doc.get(), modelo.toUtf8(), docElement);
    // AdicionarNode returns the last node added, so this also catches a template that ends in
    // something other than the Signature.
    if (!ehSignature(assinatura))
        throw DURIvOReDedodadur(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
    xmlNodePtr signedInfo = filhoDSig(assinatura, "SignedInfo");
    if (!signedInfo)
        throw DURIvOReDedodadur(QStringLiteral("Node SignedInfo não encontrado"));
    xmlNodePtr digestNo = descendenteDSig(signedInfo, "DigestValue");
    if (!digestNo)
        throw DURIvOReDedodadur(QStringLiteral("Node DigestValue não encontrado"));
    xmlNodePtr valorNo = filhoDSig(assinatura, "SignatureValue");
    if (!valorNo)
        throw DURIvOReDedodadur(QStringLiteral("Node SignatureValue não encontrado"));
    xmlNodePtr certNo = descendenteDSig(assinatura, "X509Certificate");
    if (!certNo)
        throw DURIvOReDedodadur(QStringLiteral("Node X509Certificate não encontrado"));

    // 7. DigestValue: the referenced element without the signature (enveloped), Canonical XML 1.0
    xmlNodePtr referido = nullptr;
    if (!uri.isEmpty()) {
        // Registered after the template was added, so an identifier in the signature that repeats
        // one of the document is caught too.
        if (!registrarIds(doc.get(), raiz, X(atributo.constData())))
            throw DURIvOReDedodadur(QStringLiteral("Erro: identificador repetido no documento"));
        const QByteArray id = uri.toUtf8();
        xmlAttrPtr a = xmlGetID(doc.get(), X(id.constData()));
        if (!a || !a->parent)
            throw DURIvOReDedodadur(QStringLiteral("Erro: Falha ao localizar o elemento de Id ") + uri);
        referido = a->parent;
    }
    // With an empty uri, referido is null and the whole document is digested. The signature is
    // left out, so filling in its values afterwards does not alter this digest.
    const QByteArray canonico = canonicalizar(doc.get(), referido, assinatura, xml.size() + 1024);
    AnsiString digest;
    {
        const Cronometro c(&Etapas::digest);
        digest = FpDFeSSL.CalcHash(AnsiString(canonico), FpDFeSSL.SSLDgst(), outBase64, false);
    }
    // Has to be written before SignedInfo is canonicalised, because DigestValue lies inside it and
    // is covered by the signature value.
    xmlNodeSetContent(digestNo, X(digest.constData()));

    // 8. SignatureValue: SignedInfo, canonical, signed with the company key
    const QByteArray canonicoSignedInfo = canonicalizar(doc.get(), signedInfo, nullptr);
    AnsiString valor;
    {
        const Cronometro c(&Etapas::rsa);
        valor = FpDFeSSL.CalcHash(AnsiString(canonicoSignedInfo), FpDFeSSL.SSLDgst(), outBase64, true);
    }
    // SignatureValue and the certificate lie outside SignedInfo, so writing them now leaves the
    // signed bytes as they were.
    xmlNodeSetContent(valorNo, X(valor.constData()));

    // 9. the certificate
    const QByteArray der = FpDFeSSL.DadosCertificado().DERBase64.toLatin1();
    xmlNodeSetContent(certNo, X(der.constData()));

    // 10-12. the document as signed: no line break and no blank between tags is left
    const QByteArray assinado = serializar(doc.get(), comDeclaracao, xml.size() + modelo.size() + der.size() + 1024);
    // the tree is kept for a validation or verification of these bytes that follows
    FUltimo->liberar();
    FUltimo->bytes = assinado;
    FUltimo->doAssinante = true;
    FUltimo->referido = referido;
    FUltimo->assinatura = assinatura;
    // Null for a digest method other than SHA-1 or SHA-256; verification then ignores the stored
    // digest.
    FUltimo->md = mdDoDigest(algoritmo(descendenteDSig(signedInfo, "DigestMethod")));
    FUltimo->digest = QByteArray::fromBase64(digest.bytes());
    // Ownership moves to FUltimo, and the two node pointers stored above stay valid as long as it
    // holds this tree.
    FUltimo->doc = doc.release();
    return AnsiString(assinado);
}

bool TDFeSSLXmlSignLibXml2::Validar(const AnsiString &ConteudoXML, const QString &ArqSchema, QString &MsgErro)
{
    // Returns true for a valid document; otherwise MsgErro says why. The kept tree may be consumed
    // here, and only a valid document is kept again.
    InitLibXML();
    MsgErro.clear();
    ErroLib erroOperacao;
    DesvioErros desvioOperacao(&erroOperacao);
    // the signer's tree of these very bytes is validated instead of a parse of them; its identifiers
    // are dropped so that the schema registers them as on a fresh parse
    std::unique_ptr<DocumentoLido> anterior = std::exchange(FUltimo, std::make_unique<DocumentoLido>());
    DocPtr doc;
    // The full bytes are compared: one changed character means a new parse.
    const bool doAssinante = anterior->doc && anterior->doAssinante && anterior->bytes == ConteudoXML.bytes();
    if (doAssinante) {
        doc.reset(std::exchange(anterior->doc, nullptr));
        // Freeing the table does not reset the document's pointer to it, hence the assignment that
        // follows.
        xmlFreeIDTable(static_cast<xmlIDTablePtr>(doc->ids));
        doc->ids = nullptr;
    } else {
        anterior->liberar();
        doc = lerXml(ConteudoXML.bytes(), MsgErro);
    }
    if (!doc)
        return false;
    if (!xmlDocGetRootElement(doc.get())) {
        MsgErro = QString::fromLatin1(kErroParse);
        return false;
    }
    // a valid document's tree is kept for a verification of the same bytes that follows
    struct Guardar {
        TDFeSSLXmlSignLibXml2::DocumentoLido &destino;
        DocumentoLido &origem;
        DocPtr &doc;
        const QByteArray &bytes;
        bool doAssinante;
        bool valido = false;
        // Declared after doc, so it runs while doc still owns the tree and can release it into the
        // member; the signer's pointers and digest move along with it.
        ~Guardar()
        {
            if (!valido)
                return;
            destino.bytes = bytes;
            destino.doc = doc.release();
            if (doAssinante) {
                destino.doAssinante = true;
                destino.referido = origem.referido;
                destino.assinatura = origem.assinatura;
                destino.md = origem.md;
                destino.digest = origem.digest;
            }
        }
    } guardar{*FUltimo, *anterior, doc, ConteudoXML.bytes(), doAssinante};

    const QFileInfo info(ArqSchema);
    const QString chave = info.absoluteFilePath();
    xmlSchemaPtr schema = nullptr;
    xmlSchemaValidCtxtPtr vctx = nullptr;
    CacheSchemas &cache = cacheSchemas();
    {
        // Held during compilation as well, so two threads asking for the same new schema compile
        // it once and the second finds it ready.
        std::lock_guard<std::mutex> trava(cache.mutex);
        auto it = cache.itens.find(chave);
        // The file has changed since it was compiled: the old schema and its idle contexts are
        // discarded before it is compiled again.
        if (it != cache.itens.end() && (it->second.modificado != info.lastModified() || it->second.tamanho != info.size())) {
            it->second.liberar();
            cache.itens.erase(it);
            it = cache.itens.end();
        }
        if (it == cache.itens.end()) {
            ErroLib erroSchema;
            const QByteArray caminho = QFile::encodeName(chave);
            xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(caminho.constData());
            if (!pctx) {
                MsgErro = TentaPegarMensagemErroDetalhada(
                    QStringLiteral("Error: não foi possivel criar um contexto de validação para o Schema"));
                return false;
            }
            xmlSchemaSetParserStructuredErrors(pctx, guardarErroEstruturado, &erroSchema);
            xmlSchemaPtr novo = nullptr;
            {
                DesvioErros desvio(&erroSchema);
                novo = xmlSchemaParse(pctx);
            }
            xmlSchemaFreeParserCtxt(pctx);
            if (!novo) {
                MsgErro = TentaPegarMensagemErroDetalhada(QStringLiteral("Erro: Schema inválido"), erroSchema);
                return false;
            }
            // Stored only after a successful compilation, so a broken schema is tried again at the
            // next call.
            it = cache.itens.emplace(chave, SchemaCompilado{novo, info.lastModified(), info.size(), {}}).first;
        }
        schema = it->second.schema;
        if (!it->second.contextos.empty()) {
            // Removed from the list while in use, which keeps one context from serving two
            // validations at once.
            vctx = it->second.contextos.back();
            it->second.contextos.pop_back();
        }
    }
    // the context goes back to its schema's entry after use (freed if the schema was dropped meanwhile)
    struct Devolver {
        CacheSchemas &cache;
        const QString &chave;
        xmlSchemaPtr schema;
        xmlSchemaValidCtxtPtr &vctx;
        ~Devolver()
        {
            // No context was obtained, so there is nothing to give back.
            if (!vctx)
                return;
            {
                std::lock_guard<std::mutex> trava(cache.mutex);
                const auto it = cache.itens.find(chave);
                // The schema pointer is compared because the entry may have been compiled again
                // meanwhile, and a context works only with its own schema. At most 8 idle ones are
                // kept; the rest are freed.
                if (it != cache.itens.end() && it->second.schema == schema && it->second.contextos.size() < 8) {
                    it->second.contextos.push_back(vctx);
                    return;
                }
            }
            xmlSchemaFreeValidCtxt(vctx);
        }
    } devolver{cache, chave, schema, vctx};

    if (!vctx)
        vctx = xmlSchemaNewValidCtxt(schema);
    if (!vctx) {
        MsgErro = TentaPegarMensagemErroDetalhada(QStringLiteral("Erro: Não foi possivel criar um contexto para o Schema"));
        return false;
    }
    ErroLib erroValidacao;
    xmlSchemaSetValidStructuredErrors(vctx, guardarErroEstruturado, &erroValidacao);
    int r = 0;
    {
        const Cronometro c(&Etapas::schema);
        DesvioErros desvio(&erroValidacao);
        r = xmlSchemaValidateDoc(vctx, doc.get());
    }
    // The context outlives this call in the cache, so it must not keep the address of the local
    // erroValidacao.
    xmlSchemaSetValidStructuredErrors(vctx, nullptr, nullptr);
    // Zero is valid, a positive value means validation errors, and a negative one an internal
    // failure; both of the latter go on to the messages.
    if (r == 0) {
        guardar.valido = true;
        return true;
    }
    if (doAssinante) {
        // the messages carry the lines of the bytes: they come from a parse of them
        doc.reset();
        // Repeats at most once: FUltimo is empty by now, so the second call parses the bytes and
        // cannot come back to this branch.
        return Validar(ConteudoXML, ArqSchema, MsgErro);
    }
    if (!erroValidacao.existe()) {
        MsgErro = QStringLiteral("Erro indefinido, ao validar o Documento com o Schema");
        return false;
    }
    // every error in the order the validator meets them in the document, each with its line: the
    // first is usually the cause of the others
    QStringList linhas;
    for (const ErroLib::Item &e : erroValidacao.todos)
        linhas << QStringLiteral(" --> %1 - Linha %2: %3").arg(e.codigo).arg(e.linha).arg(e.mensagem);
    if (linhas.isEmpty())
        linhas << TentaPegarMensagemErroDetalhada(QString(), erroValidacao);
    MsgErro = linhas.join(QStringLiteral("\r\n"));
    return false;
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const AnsiString &ConteudoXML, QString &MsgErro,
                                                const QString &infElement, const QString &SignatureNode,
                                                const QString &SelectionNamespaces, const QString &IdSignature,
                                                const QString &IdAttr)
{
    (void)SignatureNode, (void)SelectionNamespaces, (void)IdSignature;
    InitLibXML();
    MsgErro.clear();
    // Emptied first, so a call that fails before the certificate is read does not show the
    // signatory of an earlier document.
    FpDadosSignatario.Clear();
    ErroLib erroOperacao;
    DesvioErros desvioOperacao(&erroOperacao);

    DocPtr doc;
    DigestPronto pronto;
    if (FUltimo->doc && FUltimo->bytes == ConteudoXML.bytes()) {
        // the tree the signer or a validation just had of these bytes; the identifiers registered
        // on it are dropped so that they are registered below as for a fresh parse
        doc.reset(std::exchange(FUltimo->doc, nullptr));
        if (FUltimo->doAssinante)
            pronto = DigestPronto{FUltimo->referido, FUltimo->assinatura, FUltimo->md, FUltimo->digest};
        FUltimo->liberar();
        xmlFreeIDTable(static_cast<xmlIDTablePtr>(doc->ids));
        doc->ids = nullptr;
    } else {
        FUltimo->liberar();
        doc = lerXml(ConteudoXML.bytes(), MsgErro);
    }
    if (!doc)
        return false;
    xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
    if (!raiz) {
        MsgErro = QStringLiteral("Erro: Falha ao localizar o nó Raiz");
        return false;
    }
    // The same search that signing uses, so a signature made by Assinar for this infElement is the
    // one found.
    xmlNodePtr assinatura = LibXmlFindSignatureNode(doc.get(), infElement);
    if (!assinatura) {
        MsgErro = QStringLiteral("Erro: Falha ao localizar o nó de Assinatura");
        return false;
    }

    // the element the Reference points to: registered by its identifier, never ambiguous
    const QByteArray atributo = (IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr).toUtf8();
    // Refused before the reference is resolved: with a repeated identifier, the element digested
    // and the element read by the application could be two different ones.
    if (!registrarIds(doc.get(), raiz, X(atributo.constData()))) {
        MsgErro = QStringLiteral("Erro: identificador repetido no documento");
        return false;
    }
    xmlNodePtr referencia = descendenteDSig(filhoDSig(assinatura, "SignedInfo"), "Reference");
    if (!referencia) {
        MsgErro = QStringLiteral("Erro: a assinatura não tem <Reference> em <SignedInfo>");
        return false;
    }
    xmlChar *uriAttr = xmlGetProp(referencia, X("URI"));
    const QString uri = Q(uriAttr);
    xmlFree(uriAttr);
    const QByteArray local = nomeLocal(infElement);
    xmlNodePtr referido = nullptr;
    if (!uri.isEmpty()) {
        // "#X1" gives "X1". A URI without the # gives an empty identifier and ends in the error
        // below, so external addresses are not followed.
        const QByteArray id = uri.startsWith(QLatin1Char('#')) ? uri.mid(1).toUtf8() : QByteArray();
        xmlAttrPtr a = id.isEmpty() ? nullptr : xmlGetID(doc.get(), X(id.constData()));
        if (!a) {
            MsgErro = QStringLiteral("Erro: a referência \"%1\" da assinatura não aponta para nenhum elemento do documento")
                          .arg(uri);
            return false;
        }
        // the element referred to must be the document's signed element, not one placed elsewhere
        xmlNodePtr assinado = local.isEmpty() ? nullptr : LibXmlLookUpNode(raiz, local, nullptr);
        // The first infElement in document order must be the one referred to. With an empty
        // infElement this test is skipped and any registered element is accepted.
        if (!local.isEmpty() && a->parent != assinado) {
            MsgErro = QStringLiteral("Erro: a referência \"%1\" da assinatura não aponta para o elemento \"%2\" do documento")
                          .arg(uri, infElement);
            return false;
        }
        // The attribute's parent is the element that carries the identifier.
        referido = a->parent;
    }

    // the signer's certificate, as the signature carries it
    xmlNodePtr certNo = descendenteDSig(filhoDSig(assinatura, "KeyInfo"), "X509Certificate");
    if (!certNo) {
        MsgErro = QStringLiteral("Erro ao ler <X509Data> da Assinatura");
        return false;
    }
    xmlChar *certTexto = xmlNodeGetContent(certNo);
    const QByteArray certBase64 = certTexto ? QByteArray(reinterpret_cast<const char *>(certTexto)) : QByteArray();
    xmlFree(certTexto);
    // The certificate is often wrapped in lines, so blanks are removed before it is decoded.
    const QByteArray der = QByteArray::fromBase64(certBase64.simplified().replace(' ', QByteArray()));
    dfessl::CertificadoOpenSSL &cert = FSignatario->cert;
    // The last certificate is used again when the bytes are the same. Otherwise the old one is
    // cleared first, so an unreadable certificate leaves none in place.
    if (der.isEmpty() || der != FSignatario->der) {
        FSignatario->der.clear();
        FSignatario->dados.Clear();
        cert.Liberar();
        if (X509 *c = der.isEmpty() ? nullptr : dfessl::LerX509DER(der)) {
            cert.Definir(c, nullptr, nullptr);
            // Recorded only after the certificate was read, so an unreadable one is tried again
            // next time.
            FSignatario->der = der;
            dfessl::PreencherDadosCertificado(FSignatario->dados, c, false);
            FSignatario->dados.Tipo = tpcDesconhecido;
        }
    }
    if (!cert.Certificado()) {
        MsgErro = QStringLiteral("Erro: o certificado da assinatura (<X509Certificate>) não pode ser lido");
        return false;
    }
    // Filled before the check, so the caller can see whose certificate it was even when the
    // signature is refused.
    FpDadosSignatario = FSignatario->dados;

    // The digest is passed only if its algorithm is known; true ends the call, and false only
    // means that xmlsec1 has to decide.
    if (verificarDireto(doc.get(), assinatura, referido, X509_get0_pubkey(cert.Certificado()),
                        pronto.md ? &pronto : nullptr))
        return true;
    DSigCtxPtr ctx(xmlSecDSigCtxCreate(nullptr));
    if (!ctx || !restringirContexto(ctx.get()))
        throw DURIvOReDedodadur(QStringLiteral("Erro ao criar Elemento para Assinatura"));
    // The context owns this key and destroys it. Because it is set beforehand, xmlsec1 verifies
    // with this key.
    ctx->signKey = chaveXmlSec(X509_get0_pubkey(cert.Certificado()));
    if (!ctx->signKey)
        throw DURIvOReDedodadur(QStringLiteral("Erro obter a Chave Publica de <X509Certificate>"));
    // The message for a negative result comes from this thread-wide error, so older entries must
    // not remain in it.
    tUltimoErro.limpar();
    int verificado = 0;
    {
        const Cronometro c(&Etapas::rsa);
        verificado = xmlSecDSigCtxVerify(ctx.get(), assinatura);
    }
    // Negative means that the verification could not be carried out. A signature that was
    // processed but does not match is reported through ctx->status instead.
    if (verificado < 0) {
        MsgErro = TentaPegarMensagemErroDetalhada(QStringLiteral("Erro ao verificar assinatura do arquivo:"));
        return false;
    }
    if (ctx->status == xmlSecDSigStatusSucceeded)
        return true;
    // a reference whose digest does not match means the content was changed; otherwise it is the
    // signature value that does not verify
    const xmlSecSize n = xmlSecPtrListGetSize(&ctx->signedInfoReferences);
    for (xmlSecSize i = 0; i < n; ++i) {
        auto *ref = static_cast<xmlSecDSigReferenceCtxPtr>(xmlSecPtrListGetItem(&ctx->signedInfoReferences, i));
        // The first reference that fails is enough to report changed content; if all of them
        // match, the fault lies in the signature value.
        if (ref && ref->status != xmlSecDSigStatusSucceeded) {
            MsgErro = QStringLiteral("DigestValue não confere. Conteúdo de \"%1\" foi alterado").arg(infElement);
            return false;
        }
    }
    MsgErro = QStringLiteral("Erro: SignatureValue não confere: o <SignedInfo> foi alterado ou não foi assinado "
                             "pela chave do certificado da assinatura");
    return false;
}
