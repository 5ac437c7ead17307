#pragma once
// The DANFE layouts over the report engine: one report per document, filled from the document and
// the component's settings. Page rules on the bands are what "on page 1 only" and "from page 2 on"
// of the layout mean; band and item names are the ones tests look up in the page model.

#include "fiscal/print/danfe/danferl.h"

#include <memory>

std::shared_ptr<report::Relatorio> MontarDANFeRetrato(const TNFe& nfe, const RIDOzNFeDANFeRL& danfe, double difPDF);
std::shared_ptr<report::Relatorio> MontarDANFePaisagem(const TNFe& nfe, const RIDOzNFeDANFeRL& danfe, double difPDF);
std::shared_ptr<report::Relatorio> MontarDANFeSimplificado(const TNFe& nfe, const RIDOzNFeDANFeRL& danfe);

// The cut of the complementary information: the longest head that fits (cut at a blank, CR or LF)
// and the rest for the continuation; bisection over the word ends, so a long text costs log n fits.
// The additional data printed: the fields of the layout hold together far less than this, so a
// longer text (a hostile or broken document) prints its first part and a line saying how much was
// left out, instead of thousands of pages.
constexpr qsizetype kLimiteDadosAdicionais = 60000;
QString LimitarDadosAdicionais(const QString& texto);
struct CorteDadosAdicionais {
    QString caixa;
    QString continuacao;
};
CorteDadosAdicionais CortarDadosAdicionais(const QString& texto, const report::Fonte& fonte, double largura, double altura);

// The item-table columns of the portrait by the discount column (widths between the dividers).
struct ColunasItens {
    double codigo, descricao, ncm, cst, cfop, un, qtd, vun, vtot, vdesc, bc, vicms, vipi, picms, pipi;
    bool desconto;
    QString rotuloQtd, rotuloVUn, rotuloVTot;
};
ColunasItens ColunasRetrato(int larguraCodProd, bool comDesconto);
// Height of the duplicates or payments box: 27 for one row, 13 more per further row (all rows shown).
double AlturaQuadroLinhas(int quantidade, int porLinha, double primeira = 27, double demais = 13);
