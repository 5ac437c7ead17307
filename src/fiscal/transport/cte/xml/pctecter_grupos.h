#pragma once
// The group readers of the CT-e reader over the parsed tree. A Grupo is one element of the tree: a
// field is looked for among its own children only, so a name nested deeper (a vehicle's UF inside
// its owner, the insurance of a multimodal block) never answers for another group. Every element a
// reader takes is recorded, so what no reader took can be named afterwards.

#include "fiscal/transport/cte/model/pctecte.h"

#include <libxml/tree.h>

#include <QList>
#include <QString>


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

} // namespace cte
