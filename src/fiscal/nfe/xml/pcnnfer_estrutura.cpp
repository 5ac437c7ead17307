// The structural check of the NF-e reader: one libxml2 parse by the framework's safe parse (no
// network, no entity substitution, no DTD loading, a DOCTYPE refused).

#include "fiscal/nfe/xml/pcnnfer.h"

#include "fiscal/framework/xmlseguro.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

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
    QString erro;
    const TXmlSeguro r = LerXmlSeguro(bytes.constData(), int(bytes.size()), "UTF-8", 0, [&](xmlParserCtxtPtr ctxt) {
        if (ctxt->wellFormed != 0)
            return;
        const xmlError *e = xmlCtxtGetLastError(ctxt);
        erro = QStringLiteral("O XML não está bem formado");
        if (e && e->message)
            erro += QStringLiteral(" (linha %1: %2)").arg(e->line).arg(QString::fromUtf8(e->message).trimmed());
    });
    if (!r.contexto)
        return QStringLiteral("Falha ao interpretar o XML");
    if (r.doctype)
        return QStringLiteral("DOCTYPE não é permitido em documentos fiscais");
    if (!r.doc)
        return erro.isEmpty() ? QStringLiteral("O XML não está bem formado") : erro;
    xmlDocPtr doc = r.doc;
    int infNFe = 0;
    const int n = contarNFe(xmlDocGetRootElement(doc), infNFe);
    xmlFreeDoc(doc);
    if (n == 0 || infNFe == 0)
        return QStringLiteral("O XML não contém uma NF-e (elemento NFe com infNFe)");
    if (n > 1 || infNFe > 1)
        return QStringLiteral("O XML contém %1 NF-e; informe um documento por vez").arg(qMax(n, infNFe));
    return QString();
}
