#pragma once

// The one libxml2 parse of fiscal documents: no network, no entity substitution, no DTD loading, and
// a DOCTYPE stops the parser. The signing back-end and the document readers parse through it.
// Before the parse, one linear pass over the bytes bounds what the parser's cost grows with faster
// than the text: attributes per element (the parser checks each against the others) and depth of
// nesting. A document past either is refused with `limite` saying which, unparsed.

#include <libxml/parser.h>

#include <QByteArray>
#include <QString>

#include <functional>

struct TXmlSeguro {
    xmlDocPtr doc = nullptr; // the tree when well-formed with no DOCTYPE; the caller frees it (xmlFreeDoc)
    bool contexto = true;    // false when libxml2 gave no parser context (nothing was parsed)
    bool doctype = false;    // a DOCTYPE was found and refused
    bool bemFormado = false;
    QString limite;          // not empty when the document passed a bound below (nothing was parsed), or a
                             // text node past the parser's own bound (the parse stopped there)
};

// Bounds of the pre-parse pass: far above any fiscal document (a few attributes, about 20 levels).
inline constexpr int kXmlMaxAtributosPorElemento = 64;
inline constexpr int kXmlMaxProfundidade = 100;

// The pre-parse pass on its own: an empty text when within the bounds, else the reason in Portuguese.
QString VerificarLimitesXml(const char *dados, qsizetype tamanho);

// The largest fiscal document file read whole (the setting "NFe/TamanhoMaximoArquivo", in bytes;
// 16 MiB by default): far above the largest document of a layout, and the most a file may cost.
qint64 TamanhoMaximoArquivoFiscal();

// A fiscal document file read whole, at most `tamanhoMaximo` bytes (a larger one is refused before it
// is read, one growing while read is refused too), then passed through VerificarLimitesXml. Raises
// Exception naming the bound (and the setting `configuracao` that sets it) or what the pass found.
QByteArray LerArquivoFiscal(const QString &caminho, qint64 tamanhoMaximo = TamanhoMaximoArquivoFiscal(),
                            const QString &configuracao = QStringLiteral("NFe/TamanhoMaximoArquivo"));

// A file of several documents is split before any parse, so a DOCTYPE (and its entities) before or
// between them would be dropped or kept as text instead of refused: such a file is refused whole.
// True when the bytes hold "<!DOCTYPE" or "<!ENTITY" anywhere.
bool TemDeclaracaoDtd(const QByteArray &bytes);
inline const QString kMensagemDoctypeXml = QStringLiteral("DOCTYPE não é permitido em documentos fiscais");

// Whether the parser reads these bytes in place when UTF-8 is forced: they start with markup (no
// byte-order mark) and their declaration, when there is one, names UTF-8 or no encoding. Positions
// the parser reports are then positions in these bytes.
bool XmlUtf8SemConversao(const char *dados, int tamanho);

// `codificacao` forces the encoding (null: the one the text declares); `opcoesExtras` adds libxml2
// options (XML_PARSE_COMPACT for a tree that is only read). `comContexto`, when given, sees the parser
// context after the parse, before it is freed (for its last error). `preparar`, when given, sees it
// before the parse: a caller that only checks the text may replace the tree-building SAX handlers of
// ctxt->sax with its own (the DOCTYPE handlers excepted); the tree then holds no elements.
TXmlSeguro LerXmlSeguro(const char *dados, int tamanho, const char *codificacao = nullptr, int opcoesExtras = 0,
                        const std::function<void(xmlParserCtxtPtr)> &comContexto = {},
                        const std::function<void(xmlParserCtxtPtr)> &preparar = {});

// The first element named `nome` of a UTF-8 document, written alone with the namespaces in scope
// where it stands declared on it (an NFe inside `<nfeProc xmlns="…">` that does not repeat the
// declaration keeps its namespace). Bytes of an element that declares its namespace itself, or of a
// document without namespaces, are returned as they stand; empty when absent or not well-formed.
QByteArray ElementoNoEscopo(const QByteArray &utf8, const char *nome);
