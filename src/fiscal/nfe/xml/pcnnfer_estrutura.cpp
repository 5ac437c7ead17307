// The structural check of the NF-e reader: one libxml2 parse by the framework's safe parse (no
// network, no entity substitution, no DTD loading, a DOCTYPE refused).

#include "fiscal/nfe/xml/pcnnfer.h"

#include "fiscal/framework/xmlseguro.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

// The check builds no tree: the parser's own well-formedness checks run, and the start tags are only
// counted by their local names.
struct Contagem {
    int nfe = 0;
    int infNFe = 0;
};
thread_local Contagem *tContagem = nullptr;

void contarElemento(void *, const xmlChar *local, const xmlChar *, const xmlChar *, int, const xmlChar **, int, int,
                    const xmlChar **)
{
    if (!tContagem)
        return;
    if (xmlStrcmp(local, BAD_CAST "NFe") == 0)
        ++tContagem->nfe;
    else if (xmlStrcmp(local, BAD_CAST "infNFe") == 0)
        ++tContagem->infNFe;
}

void fimElemento(void *, const xmlChar *, const xmlChar *, const xmlChar *) {}
void texto(void *, const xmlChar *, int) {}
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
    // The text is native; its declaration may name another encoding, so UTF-8 is forced.
    const QByteArray bytes = xml.toUtf8();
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
