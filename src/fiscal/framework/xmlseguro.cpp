/*
 * Reads fiscal XML under fixed limits. VerificarLimitesXml scans the raw bytes for nesting depth
 * and attribute count before libxml2 sees them; LerXmlSeguro then parses, refuses a DOCTYPE and
 * keeps libxml2's messages off the terminal. The result carries the reason for a refusal, or a
 * document that the receiver must free. LerArquivoFiscal applies the size and structure limits to
 * a file, and ElementoNoEscopo cuts out one element, parsing only when the bytes alone will not
 * do.
 */
#include "fiscal/framework/xmlseguro.h"

#include "platform/arquivolimitado.h"
#include "platform/exception.h"
#include "platform/settings.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <string_view>

#include <emmintrin.h>

namespace {

// The parse under way on this thread: libxml2's errors land here, never on the terminal (a text
// node past the reader's 10 MB would otherwise print its English message and a line of the document).
thread_local TXmlSeguro *emLeitura = nullptr;

void guardarErro(void *, xmlErrorPtr e)
{
    // The case is recognised by libxml2's own message text, and the first reason found is kept.
    // Other errors are dropped here; they show only through bemFormado.
    if (emLeitura && e && e->message && std::strstr(e->message, "huge text node") && emLeitura->limite.isEmpty())
        emLeitura->limite = QStringLiteral("o documento tem um texto com mais de 10 MB, além do que um documento fiscal tem");
}

void semSaida(void *, const char *, ...) {}

void recusarDoctype(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *)
{
    // The handler's ctx is the parser context, and LerXmlSeguro has stored its result in _private.
    // libxml2 calls this before it reads the declarations inside the DOCTYPE, so stopping here
    // means that entities declared there are not processed.
    auto *ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    static_cast<TXmlSeguro *>(ctxt->_private)->doctype = true;
    xmlStopParser(ctxt);
}

// The bytes of an element name, as a table (one look-up per byte of every tag).
struct TabelaNomeChar {
    bool nome[256] = {};
    constexpr TabelaNomeChar()
    {
        // Bytes from 0x80 up count as name bytes, so UTF-8 names pass without decoding. The table
        // does not judge whether a name is valid; that is left to the parser.
        for (int c = 0; c < 256; ++c)
            nome[c] = c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == ':' || c == '-' || c == '.';
    }
};
constexpr TabelaNomeChar kNomeChar;

inline bool xmlLimiteNomeChar(unsigned char c) { return kNomeChar.nome[c]; }

// The bytes handed to the parser a chunk at a time: its input buffer stays a few kilobytes instead
// of a copy of the whole document.
struct LeituraMemoria {
    // Borrowed bytes: they must stay alive until the parse ends.
    const char *dados;
    size_t resta;
};

int lerPedaco(void *contexto, char *buffer, int tamanho)
{
    auto *m = static_cast<LeituraMemoria *>(contexto);
    // At the end of the data n is 0, which libxml2 takes as end of input.
    const size_t n = std::min(m->resta, size_t(tamanho));
    std::memcpy(buffer, m->dados, n);
    m->dados += n;
    m->resta -= n;
    return int(n);
}

// Nothing to release: the reading state is a local of LerXmlSeguro.
int fecharPedacos(void *) { return 0; }

// The first '<' in [p, fim), null when none: sixteen bytes at a time (the gaps between tags are
// mostly short, a library call per gap would cost more than the look).
inline const unsigned char *proximoMenor(const unsigned char *p, const unsigned char *fim)
{
    const __m128i menor = _mm_set1_epi8('<');
    // A block is loaded only while sixteen bytes remain, so the read never passes fim; the loop
    // below takes the rest byte by byte.
    for (; fim - p >= 16; p += 16) {
        const int m = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), menor));
        // Bit i of the mask stands for byte i, so the count of trailing zeros is the offset of the
        // first match: mask 10100 in binary gives 2. The count is undefined for 0, hence the test.
        if (m != 0)
            return p + __builtin_ctz(unsigned(m));
    }
    for (; p < fim; ++p)
        if (*p == '<')
            return p;
    return nullptr;
}

// The first '>', quote or '=' in [p, fim), null when none: sixteen bytes at a time.
inline const unsigned char *primeiroDeTag(const unsigned char *p, const unsigned char *fim)
{
    const __m128i gt = _mm_set1_epi8('>'), aspas = _mm_set1_epi8('"'), apostrofo = _mm_set1_epi8('\''),
                  igual = _mm_set1_epi8('=');
    for (; fim - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Four comparisons joined into one mask, so the lowest bit is the earliest of the four
        // characters.
        const __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, aspas)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, apostrofo), _mm_cmpeq_epi8(v, igual)));
        const int bits = _mm_movemask_epi8(m);
        if (bits != 0)
            return p + __builtin_ctz(unsigned(bits));
    }
    for (; p < fim; ++p)
        if (*p == '>' || *p == '"' || *p == '\'' || *p == '=')
            return p;
    return nullptr;
}

} // namespace

// Forcing UTF-8 changes nothing on such bytes: the parser reads them in place instead of through a
// UTF-8 to UTF-8 conversion.
bool XmlUtf8SemConversao(const char *dados, int tamanho)
{
    const std::string_view t(dados, size_t(std::max(tamanho, 0)));
    // A byte order mark or leading blank also answers false; a false answer merely keeps the
    // forced encoding.
    if (t.empty() || t[0] != '<')
        return false;
    // Without a declaration, or with one that names no encoding, XML text is UTF-8 by default.
    if (t.substr(0, 5) != "<?xml")
        return true;
    const size_t fim = t.find("?>");
    if (fim == std::string_view::npos)
        return false;
    const std::string_view decl = t.substr(0, fim);
    const size_t e = decl.find("encoding");
    if (e == std::string_view::npos)
        return true;
    // Skips the eight letters of "encoding" and then blanks and '=' up to the opening quote.
    size_t k = e + 8;
    while (k < decl.size() && (decl[k] == ' ' || decl[k] == '=' || decl[k] == '\t' || decl[k] == '\r' || decl[k] == '\n'))
        ++k;
    if (k >= decl.size() || (decl[k] != '"' && decl[k] != '\''))
        return false;
    // The quoted name must be exactly five bytes long: "utf-8" goes on to the comparison, while
    // "ISO-8859-1" has ten and answers false.
    const size_t f = decl.find(decl[k], k + 1);
    if (f == std::string_view::npos || f - k - 1 != 5)
        return false;
    const std::string_view nome = decl.substr(k + 1, 5);
    auto igual = [](char a, char b) { return (a >= 'a' && a <= 'z' ? char(a - 32) : a) == b; };
    return igual(nome[0], 'U') && igual(nome[1], 'T') && igual(nome[2], 'F') && nome[3] == '-' && nome[4] == '8';
}

QString VerificarLimitesXml(const char *dados, qsizetype tamanho)
{
    // A single pass that counts and does not validate: malformed text may go through or even drive
    // the depth below zero, and the parser judges it later. An empty result means within the
    // limits.
    const auto *b = reinterpret_cast<const unsigned char *>(dados);
    const unsigned char *fim = b + tamanho;
    auto procurar = [&](const unsigned char *de, const char *marca) -> const unsigned char * {
        const std::string_view m(marca);
        const std::string_view resto(reinterpret_cast<const char *>(de), size_t(fim - de));
        const size_t p = resto.find(m);
        // Gives the position after the marker, or fim when it is absent, which ends the main loop.
        return p == std::string_view::npos ? fim : de + p + m.size();
    };
    int profundidade = 0;
    const unsigned char *p = b;
    while (p < fim) {
        p = proximoMenor(p, fim);
        if (!p)
            break;
        if (p + 1 >= fim)
            break;
        const unsigned char c = p[1];
        if (c == '/') {
            --profundidade;
            p += 2;
        } else if (c == '?') {
            p = procurar(p + 2, "?>");
        } else if (c == '!') {
            // Comments and CDATA are skipped whole, since tags written inside them open no level.
            // The remaining length is tested before the bytes are compared.
            if (fim - p >= 4 && p[2] == '-' && p[3] == '-')
                p = procurar(p + 4, "-->");
            else if (fim - p >= 9 && std::memcmp(p, "<![CDATA[", 9) == 0)
                p = procurar(p + 9, "]]>");
            else
                p += 2; // a DOCTYPE: the parser refuses it
        } else if (xmlLimiteNomeChar(c)) {
            const unsigned char *nome = p + 1;
            // the usual start tag, no attribute: its '>' comes before any quote or '='; it opens a
            // level unless its last non-blank byte before the '>' is '/' (a name holds no '/')
            const unsigned char *gt = primeiroDeTag(nome, fim);
            if (gt && *gt == '>') {
                // Walking back stops at the first name byte at the latest, because name bytes are
                // above a blank.
                const unsigned char *u = gt - 1;
                while (*u <= ' ')
                    --u;
                // In "<a><b/></a>" the depth goes to 1, stays at 1 for b and returns to 0. Exactly
                // the maximum is still accepted.
                if (*u != '/' && ++profundidade > kXmlMaxProfundidade)
                    return QStringLiteral("O XML passa de %1 níveis de elementos aninhados: documento recusado")
                        .arg(kXmlMaxProfundidade);
                p = gt;
                continue;
            }
            const unsigned char *q = nome;
            while (q < fim && xmlLimiteNomeChar(*q))
                ++q;
            const unsigned char *fimNome = q;
            // Attributes are counted by '=' outside quotes. In "<a b="x>y=z"/>" the quoted '>' and
            // '=' are ignored, so there is one attribute, and the last byte seen is '/', so no
            // level opens.
            int atributos = 0;
            unsigned char aspa = 0;
            unsigned char anterior = 0;
            for (; q < fim; ++q) {
                if (aspa) {
                    if (*q == aspa)
                        aspa = 0;
                } else if (*q == '"' || *q == '\'') {
                    aspa = *q;
                } else if (*q == '=') {
                    if (++atributos > kXmlMaxAtributosPorElemento)
                        return QStringLiteral("O elemento %1 tem mais de %2 atributos: documento recusado")
                            .arg(QString::fromUtf8(reinterpret_cast<const char *>(nome), fimNome - nome))
                            .arg(kXmlMaxAtributosPorElemento);
                } else if (*q == '>') {
                    break;
                }
                if (!aspa && *q > ' ')
                    anterior = *q;
            }
            // A tag that never closes reaches fim and is not counted; the parser will reject it.
            if (q < fim && anterior != '/' && ++profundidade > kXmlMaxProfundidade)
                return QStringLiteral("O XML passa de %1 níveis de elementos aninhados: documento recusado")
                    .arg(kXmlMaxProfundidade);
            p = q;
        } else {
            ++p;
        }
    }
    return QString();
}

TXmlSeguro LerXmlSeguro(const char *dados, int tamanho, const char *codificacao, int opcoesExtras,
                        const std::function<void(xmlParserCtxtPtr)> &comContexto,
                        const std::function<void(xmlParserCtxtPtr)> &preparar)
{
    TXmlSeguro r;
    // Done before a parser context exists, so a document over the limits costs only the scan.
    r.limite = VerificarLimitesXml(dados, tamanho);
    if (!r.limite.isEmpty())
        return r;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        // Tells a context that could not be created apart from a document that was refused.
        r.contexto = false;
        return r;
    }
    // The caller's preparation runs before the assignments below, so it cannot replace the DOCTYPE
    // and error handlers.
    if (preparar)
        preparar(ctxt);
    ctxt->_private = &r;
    ctxt->sax->internalSubset = recusarDoctype;
    ctxt->sax->externalSubset = recusarDoctype;
    ctxt->sax->serror = guardarErro;
    ctxt->vctxt.error = semSaida;
    ctxt->vctxt.warning = semSaida;
    // options that would substitute entities, load a DTD or include files are never taken
    const int inseguras = XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID | XML_PARSE_XINCLUDE;
    // The caller's extra options are added after removing those in the mask; network access stays
    // disabled in each case.
    const int opcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES |
                       (opcoesExtras & ~inseguras);
    if (codificacao && std::strcmp(codificacao, "UTF-8") == 0 && XmlUtf8SemConversao(dados, tamanho))
        codificacao = nullptr;
    LeituraMemoria memoria{dados, size_t(std::max(tamanho, 0))};
    // The previous value is put back after the parse, so a parse started from inside another on
    // the same thread does not lose the outer one's result, and the pointer does not outlive r.
    TXmlSeguro *anterior = emLeitura;
    emLeitura = &r;
    xmlDocPtr doc = xmlCtxtReadIO(ctxt, lerPedaco, fecharPedacos, &memoria, nullptr, codificacao, opcoes);
    emLeitura = anterior;
    r.bemFormado = ctxt->wellFormed != 0;
    // The callback sees the context after parsing and just before it is freed, so it must not keep
    // the pointer. It runs for failed parses too.
    if (comContexto)
        comContexto(ctxt);
    xmlFreeParserCtxt(ctxt);
    // libxml2 can hand over a partial tree, for example when an extra option asks for recovery; it
    // is freed so that callers never receive one.
    if (doc && (r.doctype || !r.bemFormado)) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    // Ownership of the document passes to the caller, who must call xmlFreeDoc.
    r.doc = doc;
    return r;
}

qint64 TamanhoMaximoArquivoFiscal()
{
    constexpr qint64 kPadrao = 16 * 1024 * 1024;
    bool ok = false;
    const qint64 v =
        platform::Settings::value(QStringLiteral("NFe"), QStringLiteral("TamanhoMaximoArquivo"), kPadrao).toLongLong(&ok);
    // A setting that is not a number, is zero or is negative falls back to 16777216 bytes.
    return ok && v > 0 ? v : kPadrao;
}

QByteArray LerArquivoFiscal(const QString &caminho, qint64 tamanhoMaximo, const QString &configuracao)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo: ") + caminho);
    // The callback builds the exception for an oversized file; configuracao serves only to name
    // the setting in that message.
    const QByteArray bytes = platform::LerLimitado(f, tamanhoMaximo, [&](qint64 tamanho) {
        return Exception(QStringLiteral("O arquivo tem %1 bytes, acima do limite de %2 bytes (configuração %3)")
                             .arg(tamanho)
                             .arg(tamanhoMaximo)
                             .arg(configuracao));
    });
    // bounds the parser's cost before the text is decoded and indexed
    const QString limite = VerificarLimitesXml(bytes.constData(), bytes.size());
    if (!limite.isEmpty())
        throw Exception(limite);
    return bytes;
}

bool TemDeclaracaoDtd(const QByteArray &bytes)
{
    // A plain byte search, so it also answers true when the text stands in a comment or CDATA
    // section.
    return bytes.contains("<!DOCTYPE") || bytes.contains("<!ENTITY");
}

namespace {

xmlNodePtr primeiroElemento(xmlNodePtr no, const char *nome)
{
    // Depth first, so the first match in document order is returned. libxml2 keeps the prefix
    // apart from name, so the namespace prefix plays no part. The recursion is bounded by the
    // nesting limit checked before the parse.
    for (; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrcmp(no->name, reinterpret_cast<const xmlChar *>(nome)) == 0)
            return no;
        if (xmlNodePtr r = primeiroElemento(no->children, nome))
            return r;
    }
    return nullptr;
}

} // namespace

QByteArray ElementoNoEscopo(const QByteArray &x, const char *nome)
{
    const QByteArray tag = QByteArray("<") + nome;
    qsizetype p = 0;
    // The byte after the match must end the name; searching for "det" would otherwise stop at
    // "<detPag>".
    for (;; ++p) {
        p = x.indexOf(tag, p);
        if (p < 0)
            break;
        const char c = p + tag.size() < x.size() ? x[p + tag.size()] : '\0';
        if (c == '>' || c == ' ' || c == '/' || c == '\t' || c == '\r' || c == '\n')
            break;
    }
    // The quick road copies the source bytes. It is left when the element has no closing tag, or
    // when "xmlns" occurs before it but not in its own start tag, since the cut text would then
    // lose the declaration.
    if (p >= 0) {
        const QByteArray fecha = QByteArray("</") + nome + '>';
        const qsizetype f = x.indexOf(fecha, p);
        const qsizetype gt = x.indexOf('>', p);
        if (f > 0 && gt > 0) {
            // declared on the element itself, or no namespace around it: the bytes as they stand
            if (x.mid(p, gt - p).contains("xmlns") || !x.left(p).contains("xmlns"))
                return x.mid(p, f + fecha.size() - p);
        }
    }
    const TXmlSeguro lido = LerXmlSeguro(x.constData(), int(x.size()), "UTF-8");
    // A refused or malformed document gives an empty result, the same as an element that is not
    // found.
    if (!lido.doc)
        return {};
    QByteArray r;
    if (xmlNodePtr no = primeiroElemento(xmlDocGetRootElement(lido.doc), nome)) {
        xmlDocPtr so = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
        xmlNodePtr copia = xmlDocCopyNode(no, so, 1);
        // From here the copy belongs to the new document and is freed with it.
        xmlDocSetRootElement(so, copia);
        // every namespace in scope where the element stood, as inclusive canonicalisation sees it
        if (xmlNsPtr *nss = xmlGetNsList(lido.doc, no)) {
            for (xmlNsPtr *n = nss; *n; ++n) {
                bool declarado = false;
                // Declarations that the copy already has are skipped. Two null prefixes compare
                // equal, so the default namespace is handled as well.
                for (xmlNsPtr d = copia->nsDef; d; d = d->next)
                    declarado = declarado || xmlStrEqual(d->prefix, (*n)->prefix);
                if (!declarado)
                    xmlNewNs(copia, (*n)->href, (*n)->prefix);
            }
            // Only the list is freed; the namespaces in it belong to the parsed document.
            xmlFree(nss);
        }
        xmlBufferPtr buf = xmlBufferCreate();
        // Written without formatting, so no white space is added to the element; if the dump fails
        // the result stays empty.
        if (xmlNodeDump(buf, so, copia, 0, 0) >= 0)
            r = QByteArray(reinterpret_cast<const char *>(xmlBufferContent(buf)), xmlBufferLength(buf));
        xmlBufferFree(buf);
        xmlFreeDoc(so);
    }
    xmlFreeDoc(lido.doc);
    return r;
}
