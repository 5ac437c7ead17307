#pragma once
// Where the item grids sit in the NF-e entry form: the pages "Produtos" and "Serviços" hold a
// PainelItensNFe made by the registered factory (the item grids), or, until one is registered, a
// plain list of the note's rows of that kind. The panel works on the note's nota2 rows and tells
// the form when they changed, so the totals follow.

#include "invoicing/emissao/nota_nfe.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace nfeemissao {

class PainelItensNFe : public QWidget {
public:
    using QWidget::QWidget;
    // The note's rows of the panel's kind ('P' products, 'S' services), read again.
    virtual void Carregar() = 0;
    // Browsing or editing (the form's HabilitaBotoes).
    virtual void DefinirEdicao(bool editando) = 0;
    // "[F2] - Incluir" and "[F3] - Excluir" of the page (the keys reach them only when enabled).
    virtual bool PodeIncluir() const = 0;
    virtual bool PodeExcluir() const = 0;
    virtual void Incluir() = 0;
    virtual void Excluir() = 0;
    // Set by the form: called after every change of the rows.
    std::function<void()> aoAlterar;
};

using FabricaPainelItensNFe = std::function<PainelItensNFe*(NotaNFe& nota, const QString& tipo, QWidget* parent)>;
// Registers the item grids (an empty function gives the plain list back).
void RegistrarPainelItensNFe(FabricaPainelItensNFe fabrica);
// A panel of the registered kind, or the plain list.
PainelItensNFe* CriarPainelItensNFe(NotaNFe& nota, const QString& tipo, QWidget* parent);

}  // namespace nfeemissao
