/*
 * Scans the primitives of laid-out pages in stored order to gather texts by page, band or whole
 * document and to find primitives by band or item name, with nothing cached between calls.
 */
#include "modelo.h"

namespace report {

QStringList PaginaModelo::textos() const
{
    QStringList r;
    for (const Primitiva& p : itens)
        if (p.tipo == TipoPrimitiva::Texto) r << p.texto;
    return r;
}

QStringList PaginaModelo::textosDaBanda(const QString& banda) const
{
    QStringList r;
    for (const Primitiva& p : itens)
        if (p.tipo == TipoPrimitiva::Texto && p.banda == banda) r << p.texto;
    return r;
}

// The pointers lead into itens and hold only while that vector is not changed.
std::vector<const Primitiva*> PaginaModelo::daBanda(const QString& banda) const
{
    std::vector<const Primitiva*> r;
    for (const Primitiva& p : itens)
        if (p.banda == banda) r.push_back(&p);
    return r;
}

const Primitiva* PaginaModelo::item(const QString& nome) const
{
    for (const Primitiva& p : itens)
        if (p.item == nome) return &p;
    return nullptr;
}

QStringList Documento::textos() const
{
    QStringList r;
    for (const PaginaModelo& p : paginas) r << p.textos();
    return r;
}

}  // namespace report
