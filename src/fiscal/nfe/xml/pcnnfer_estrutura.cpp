// The structural check of the NF-e reader: one libxml2 parse with the options of the signing
// back-end (no network, no entity substitution, no DTD loading, a DOCTYPE refused).

#include "fiscal/nfe/xml/pcnnfer.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

struct Estado {
    bool doctype = false;
};

void recusarDoctype(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    static_cast<Estado *>(ctxt->_private)->doctype = true;
    xmlStopParser(ctxt);
}


int contarNFe(xmlNodePtr no, int &infNFe)
{
    int n = 0;
    for (xmlNodePtr c = no; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrcmp(c->name, BAD_CAST "NFe") == 0)
            ++n;
        else if (xmlStrcmp(c->name, BAD_CAST "infNFe") == 0)
            ++infNFe;
        n += contarNFe(c->children, infNFe);
    }
    return n;
}

} // namespace

QString VerificarEstruturaNFe(const QString &xml)
{
    if (xml.trimmed().isEmpty())
        return QStringLiteral("O texto do XML está vazio");
    // The text is native; its declaration may name another encoding, so UTF-8 is forced.
    const QByteArray bytes = xml.toUtf8();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return QStringLiteral("Falha ao interpretar o XML");
    Estado estado;
    ctxt->_private = &estado;
    ctxt->sax->internalSubset = recusarDoctype;
    ctxt->sax->externalSubset = recusarDoctype;
    const int opcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), nullptr, "UTF-8", opcoes);
    const bool bemFormado = ctxt->wellFormed != 0;
    QString erro;
    if (!estado.doctype && (!doc || !bemFormado)) {
        const xmlError *e = xmlCtxtGetLastError(ctxt);
        erro = QStringLiteral("O XML não está bem formado");
        if (e && e->message)
            erro += QStringLiteral(" (linha %1: %2)").arg(e->line).arg(QString::fromUtf8(e->message).trimmed());
    }
    xmlFreeParserCtxt(ctxt);
    if (estado.doctype) {
        if (doc)
            xmlFreeDoc(doc);
        return QStringLiteral("DOCTYPE não é permitido em documentos fiscais");
    }
    if (!erro.isEmpty()) {
        if (doc)
            xmlFreeDoc(doc);
        return erro;
    }
    int infNFe = 0;
    const int n = contarNFe(xmlDocGetRootElement(doc), infNFe);
    xmlFreeDoc(doc);
    if (n == 0 || infNFe == 0)
        return QStringLiteral("O XML não contém uma NF-e (elemento NFe com infNFe)");
    if (n > 1 || infNFe > 1)
        return QStringLiteral("O XML contém %1 NF-e; informe um documento por vez").arg(qMax(n, infNFe));
    return QString();
}
