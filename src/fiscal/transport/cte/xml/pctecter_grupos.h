#pragma once
// The group readers of the CT-e reader over the parsed tree. A Grupo is one element of the tree: a
// field is looked for among its own children only, so a name nested deeper (a vehicle's UF inside
// its owner, the insurance of a multimodal block) never answers for another group. Every element a
// reader takes is recorded, so what no reader took can be named afterwards.

#include "fiscal/framework/eventodfe.h"
#include "fiscal/transport/cte/model/pctecte.h"

#include <libxml/tree.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>


namespace cte {

// The elements read so far, marked on the tree itself (the reader's own parse: nothing else uses
// the node's private pointer).
struct Leitura {
    void marcar(const xmlNode *n) { const_cast<xmlNode *>(n)->_private = this; }
    bool lido(const xmlNode *n) const { return n->_private == this; }
};

class Grupo {
public:
    Grupo(Leitura *l, const xmlNode *n) : L(l), N(n) {}
    explicit operator bool() const { return N != nullptr; }
    const xmlNode *no() const { return N; }

    // The first child element `tag` (recorded as read), or null.
    const xmlNode *filho(const char *tag) const;
    // Every child element `tag`, in order (recorded as read).
    QList<Grupo> lista(const char *tag) const;
    Grupo g(const char *tag) const { return Grupo(L, filho(tag)); }
    bool tem(const char *tag) const;

    QString conteudo() const;
    QString atributo(const char *nome) const;
    QString S(const char *tag) const;
    int I(const char *tag) const;
    Currency C(const char *tag) const;
    Decimal D(const char *tag) const;
    TDateTime Dat(const char *tag) const;
    TDateTime DH(const char *tag) const;
    TDateTime Hor(const char *tag) const;
    // A code through its converter; a code the table does not hold is refused naming the element.
    template <class T>
    T K(T (*conv)(bool &, const QString &), const char *tag) const
    {
        const QString v = S(tag);
        bool ok = false;
        const T r = conv(ok, v);
        if (!ok && !v.isEmpty())
            codigoInvalido(tag, v);
        return r;
    }
    // CNPJ or CPF, whichever the group holds.
    QString CNPJCPF() const;

private:
    [[noreturn]] void codigoInvalido(const char *tag, const QString &v) const;
    Leitura *L;
    const xmlNode *N;
};

// Everything inside infCte, for the model of the document element (57, 67 or 64) and the layout.
void LerInfCte(const Grupo &infCte, TCTe &c, int modelo, TVersaoCTe versao);

// What the readers of the transport documents share: the strict, bounded intake and the record of
// what was read.
using TDocumentoXml = std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)>;
struct TLimitesLeitura {
    qsizetype MaxTamanho = 0; // bytes of the whole document
    qsizetype MaxCampo = 0;   // characters of one text
    QString Documento;        // "um CT-e", "um MDF-e": how the messages name the document
};
// The bytes as received (any encoding their mark or declaration names) decoded strictly, bounded and
// parsed once, safely (no DOCTYPE, no entities, depth and attributes bounded before the parse, no text
// longer than MaxCampo). Null with the reason in `erro`; `utf8` gets the bytes the tree was parsed from.
TDocumentoXml AbrirDocumentoFiscal(const QByteArray &bytes, const TLimitesLeitura &limites, QByteArray &utf8,
                                   QString &erro);
// The same for a text.
TDocumentoXml AbrirDocumentoFiscal(const QString &texto, const TLimitesLeitura &limites, QByteArray &utf8,
                                   QString &erro);
QString NomeDe(const xmlNode *n);
// The element `tag` when it is `topo` itself or one of its children (an envelope holding its parts).
const xmlNode *ParteDoTopo(const xmlNode *topo, const char *tag);
// The element and all below it as XML text.
QString TextoDoElemento(const xmlNode *n);
// The answer to one event (an infEvento of a retEvento) as every kind reads it, but the document's
// key and the event's kind, whose fields and codes each kind reads itself.
void LerRetInfEvento(const Grupo &inf, TRetInfEventoDFe &i);
// The element and everything below it recorded as read.
void MarcarTudo(Leitura &l, const xmlNode *n);
// The path of every outermost element below `n` that no reader took.
void NaoLidos(const Leitura &l, const xmlNode *n, const QString &caminho, QStringList &saida);
// The XML-DSig values of the Signature element that is a child of `raiz` (cleared when there is none).
void LerAssinatura(Leitura &l, const xmlNode *raiz, TSignature &s);
// The exact text of the first element `tag` after the end of the document element `raiz`.
QString TextoDoElementoApos(const QString &texto, const QString &raiz, const QString &tag);

} // namespace cte
