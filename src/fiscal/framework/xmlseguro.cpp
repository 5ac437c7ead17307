#include "fiscal/framework/xmlseguro.h"

namespace {

void recusarDoctype(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    static_cast<TXmlSeguro *>(ctxt->_private)->doctype = true;
    xmlStopParser(ctxt);
}

} // namespace

TXmlSeguro LerXmlSeguro(const char *dados, int tamanho, const char *codificacao, int opcoesExtras,
                        const std::function<void(xmlParserCtxtPtr)> &comContexto,
                        const std::function<void(xmlParserCtxtPtr)> &preparar)
{
    TXmlSeguro r;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        r.contexto = false;
        return r;
    }
    if (preparar)
        preparar(ctxt);
    ctxt->_private = &r;
    ctxt->sax->internalSubset = recusarDoctype;
    ctxt->sax->externalSubset = recusarDoctype;
    // options that would substitute entities, load a DTD or include files are never taken
    const int inseguras = XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID | XML_PARSE_XINCLUDE;
    const int opcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES |
                       (opcoesExtras & ~inseguras);
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, dados, tamanho, nullptr, codificacao, opcoes);
    r.bemFormado = ctxt->wellFormed != 0;
    if (comContexto)
        comContexto(ctxt);
    xmlFreeParserCtxt(ctxt);
    if (doc && (r.doctype || !r.bemFormado)) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    r.doc = doc;
    return r;
}
