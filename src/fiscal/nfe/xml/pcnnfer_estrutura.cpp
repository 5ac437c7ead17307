// The structural check of the NF-e reader: one libxml2 parse by the framework's safe parse (no
// network, no entity substitution, no DTD loading, a DOCTYPE refused).

#include "fiscal/nfe/xml/pcnnfer.h"

#include "fiscal/framework/xmlseguro.h"

#include <QStringEncoder>

#include <libxml/parser.h>

#include <vector>
#include <libxml/tree.h>

namespace {

// The check builds no tree: the parser's own well-formedness checks run, the start tags are only
// counted by their local names, and the layout's bounds are checked as the parse goes, so a document
// past them stops at the first item or field that passes (memory and time bounded by that point).
struct Contagem {
    int nfe = 0;
    int infNFe = 0;
    int det = 0;
    const xmlChar *campo = nullptr; // the innermost open element (names live in the parser's dictionary)
    qsizetype caracteres = 0;       // characters of its text so far
    QString limite;                 // the bound passed, when one was
};
thread_local Contagem *tContagem = nullptr;

// Above this the thread's UTF-8 buffer is given back after each check.
constexpr size_t kGuardar = size_t(4) << 20;

// Items per document (nItem runs 1 to 990).
constexpr int kNFeMaxItens = 990;

// The longest text of a field: the layout's free texts, and 5000 (its longest, infCpl) for the rest;
// the signer's certificate is not bounded by the layout, only kept sane.
int nfeLimiteCampo(const xmlChar *local)
{
    struct Limite {
        const char *campo;
        int caracteres;
    };
    static constexpr Limite kLimites[] = {
        {"xProd", 120}, {"infAdProd", 500}, {"infAdFisco", 2000}, {"X509Certificate", 65536},
    };
    for (const Limite &l : kLimites)
        if (xmlStrcmp(local, BAD_CAST l.campo) == 0)
            return l.caracteres;
    return 5000;
}

void pararContagem(void *ctx, const QString &motivo)
{
    tContagem->limite = motivo;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

void contarElemento(void *ctx, const xmlChar *local, const xmlChar *, const xmlChar *, int, const xmlChar **, int, int,
                    const xmlChar **)
{
    if (!tContagem)
        return;
    tContagem->campo = local;
    tContagem->caracteres = 0;
    if (xmlStrcmp(local, BAD_CAST "NFe") == 0)
        ++tContagem->nfe;
    else if (xmlStrcmp(local, BAD_CAST "infNFe") == 0)
        ++tContagem->infNFe;
    else if (xmlStrcmp(local, BAD_CAST "det") == 0 && ++tContagem->det > kNFeMaxItens)
        pararContagem(ctx, QStringLiteral("A NF-e passa de %1 itens, o limite do leiaute: recusada no item %2")
                               .arg(kNFeMaxItens)
                               .arg(tContagem->det));
}

void fimElemento(void *, const xmlChar *, const xmlChar *, const xmlChar *)
{
    if (tContagem)
        tContagem->campo = nullptr;
}

void texto(void *ctx, const xmlChar *ch, int len)
{
    if (!tContagem || !tContagem->campo)
        return;
    for (int i = 0; i < len; ++i)
        if ((ch[i] & 0xC0) != 0x80)
            ++tContagem->caracteres;
    const int limite = nfeLimiteCampo(tContagem->campo);
    if (tContagem->caracteres > limite && tContagem->limite.isEmpty())
        pararContagem(ctx, QStringLiteral("O campo %1 passa de %2 caracteres, o limite do leiaute: documento recusado")
                               .arg(QString::fromUtf8(reinterpret_cast<const char *>(tContagem->campo)))
                               .arg(limite));
}
void nada(void *, const xmlChar *) {}
void instrucao(void *, const xmlChar *, const xmlChar *) {}

void prepararContagem(xmlParserCtxtPtr ctxt)
{
    ctxt->sax->startElementNs = contarElemento;
    ctxt->sax->endElementNs = fimElemento;
    ctxt->sax->characters = texto;
    ctxt->sax->ignorableWhitespace = texto;
    ctxt->sax->cdataBlock = texto;
    ctxt->sax->comment = nada;
    ctxt->sax->processingInstruction = instrucao;
}

} // namespace

QString VerificarEstruturaNFe(const QString &xml)
{
    if (xml.trimmed().isEmpty())
        return QStringLiteral("O texto do XML está vazio");
    // The text is native; its declaration may name another encoding, so UTF-8 is forced. The bytes
    // go into a buffer kept by the thread (one large block taken and given back per document would
    // cost more than the parse).
    thread_local std::vector<char> tBytes;
    QStringEncoder utf8(QStringEncoder::Utf8);
    tBytes.resize(size_t(utf8.requiredSpace(xml.size())));
    const char *fimBytes = utf8.appendToBuffer(tBytes.data(), xml);
    struct Bytes {
        const char *d;
        qsizetype n;
        const char *constData() const { return d; }
        qsizetype size() const { return n; }
    } bytes{tBytes.data(), qsizetype(fimBytes - tBytes.data())};
    struct Liberar {
        ~Liberar()
        {
            if (tBytes.capacity() > kGuardar) {
                tBytes.clear();
                tBytes.shrink_to_fit();
            }
        }
    } liberar;
    QString erro;
    Contagem contagem;
    tContagem = &contagem;
    const TXmlSeguro r = LerXmlSeguro(bytes.constData(), int(bytes.size()), "UTF-8", 0, [&](xmlParserCtxtPtr ctxt) {
        if (ctxt->wellFormed != 0)
            return;
        const xmlError *e = xmlCtxtGetLastError(ctxt);
        erro = QStringLiteral("O XML não está bem formado");
        if (e && e->message)
            erro += QStringLiteral(" (linha %1: %2)").arg(e->line).arg(QString::fromUtf8(e->message).trimmed());
    }, prepararContagem);
    tContagem = nullptr;
    if (!r.contexto)
        return QStringLiteral("Falha ao interpretar o XML");
    if (!r.limite.isEmpty())
        return r.limite;
    if (!contagem.limite.isEmpty()) {
        if (r.doc)
            xmlFreeDoc(r.doc);
        return contagem.limite;
    }
    if (r.doctype)
        return QStringLiteral("DOCTYPE não é permitido em documentos fiscais");
    if (!r.bemFormado)
        return erro.isEmpty() ? QStringLiteral("O XML não está bem formado") : erro;
    if (r.doc)
        xmlFreeDoc(r.doc);
    const int n = contagem.nfe, infNFe = contagem.infNFe;
    if (n == 0 || infNFe == 0)
        return QStringLiteral("O XML não contém uma NF-e (elemento NFe com infNFe)");
    if (n > 1 || infNFe > 1)
        return QStringLiteral("O XML contém %1 NF-e; informe um documento por vez").arg(qMax(n, infNFe));
    return QString();
}
