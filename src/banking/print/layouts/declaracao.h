#pragma once
// A slip layout is a declaration: its report (paper, margins), its bands in print order with the
// layouts they appear in, and in each band its boxes (caption, the field of `CamposBoleto` shown,
// font and size), fixed texts, rules, logos, barcode and QR code. One builder turns any declaration
// into a report of the engine; no layout has code of its own. Coordinates are pixels at 96 per inch
// (the engine's layout units), from the band's top-left corner.

#include "banking/core/modelo/enums.h"
#include "banking/print/conteudo.h"

#include "platform/report/relatorio.h"

#include <initializer_list>
#include <vector>

namespace LayoutsBoleto {

using Campo = QString CamposBoleto::*;

struct Caixa {
    const char *nome;
    double x, y, w, h;
    const char *legenda;        // nullptr: a content without a caption or frame
    Campo campo;                // nullptr: the box stays empty
    double px = 12;             // content height
    bool negrito = false;
    report::Alinhamento alinhamento = report::Alinhamento::Esquerda;
    bool memo = false;
    const char *familia = nullptr;  // nullptr: Arial
    bool moldura = true;
    bool soCip = false;         // shown only for the banks that print the CIP
    // Shown only when its text is shorter than (longer than or as long as) so many characters: two
    // boxes of one name in two sizes.
    int comprimentoAbaixoDe = 0;
    int comprimentoDesde = 0;
};

// A box's caption and content as printed: the caption's height and font, where the content starts
// and its font (a box too short for both shares its height between them).
struct AlturasCaixa {
    double legenda = 9, pxLegenda = 8, topo = 10, px = 12;
    bool curta = false;  // shared its height
};
AlturasCaixa AlturasDaCaixa(const Caixa &c);

struct Rotulo {
    const char *nome;
    double x, y, w, h;
    const char *texto;
    double px = 8;
    bool negrito = false;
    report::Alinhamento alinhamento = report::Alinhamento::Esquerda;
};

struct Regua {
    double x1, y1, x2, y2;
    double espessura = 1;
};

enum class Imagem { LogoBanco, LogoEmpresa, QrPix, CodigoBarras };

struct Figura {
    const char *nome;
    Imagem tipo;
    double x, y, w, h;
};

struct Banda {
    const char *nome;
    double altura;
    std::vector<RIDOzBolLayOut> layouts;  // empty: every layout of its report
    std::vector<Caixa> caixas;
    std::vector<Rotulo> textos;
    std::vector<Regua> reguas;
    std::vector<Figura> figuras;
    bool novaPaginaDepois = false;
    // The QR code of this band shows only when no band of these layouts carries its own.
    std::vector<RIDOzBolLayOut> semQrNosLayouts;
    // Printed only for titles with a back page.
    bool soComVerso = false;
};

struct Layout {
    const char *relatorio;
    report::Papel papel;
    std::vector<Banda> bandas;
    const char *nomeSoftwareHouse = nullptr;  // the vertical label along the page's left edge
    int moduloBarras = 1;
};

// The declarations, by the report that prints them.
const Layout &LayoutBoleto();
const Layout &BoletoCarne();
const Layout &BoletoReciboTopo();
const Layout &LayoutTermica();
const Layout &LayoutCarneA5();
const Layout &LayoutFaturaDetal();
const Layout &LayoutServicos();

// The report of a layout member (members without a report of their own print `LayoutBoleto`).
const Layout &LayoutDoMembro(RIDOzBolLayOut membro);

}  // namespace LayoutsBoleto
