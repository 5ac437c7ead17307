// LayoutBoleto: the payer's receipt over the compensation slip, with the delivery receipts and the
// PIX band of its variants above them. The receipt and the slip share the standard grid of boxes
// (descriptive boxes at the left, the value column at 574 px, 172 px wide); each names its controls
// with its own suffix.
#include "banking/print/layouts/grade.h"

#include <algorithm>

namespace LayoutsBoleto {

namespace {

using report::Alinhamento;
using C = CamposBoleto;

// The value column starts at 574 and ends at 574 + 172 = 746, the full width. GradeCompensacao
// takes its own width and column from the OpcoesGrade defaults (746 and 172), which recibo() and
// compensacao() leave alone, so a change here must be made there too, or the hand-placed boxes
// stop lining up with the grid.
constexpr double kValorXPadrao = 574;
constexpr double kValorWPadrao = 172;
constexpr double kLarguraPadrao = 746;

// Lets GradeCompensacao declare the standard grid, then trims it and adds the receipt's own
// guidance box, caption and closing rule. Those additions sit at fixed heights (344 and 400), so
// they don't follow if the grid's rows grow.
Banda recibo()
{
    Banda b{"RLBand1", 407, {}, {}, {}, {}, {}};
    CabecalhoBanco(b, "imgBanco2", "txtNumeroBanco2");
    b.textos.push_back({"lblReciboPagador", 220, 18, kLarguraPadrao - 220, 20, "Recibo do Pagador", 16, false, Alinhamento::Direita});
    OpcoesGrade g{"2"};
    g.fonteInstrucoes = 11;
    g.legendaNumeroDocumento = "Numero do Documento";
    g.legendaEspecieDoc = "Especie Doc.";
    // Null in place of the default caption, which names the compensation slip; the receipt gets
    // its shorter caption by hand below.
    g.autenticacao = nullptr;
    GradeCompensacao(b, g);
    // Drops the boxes flagged soCip from the receipt. This has to come after GradeCompensacao,
    // which fills the list, and remove_if keeps the remaining boxes in their order.
    b.caixas.erase(std::remove_if(b.caixas.begin(), b.caixas.end(), [](const Caixa &c) { return c.soCip; }), b.caixas.end());
    b.caixas.push_back({"txtOrientacoesBanco", 0, 344, 380, 60, nullptr, &C::orientacoes, 9, false, Alinhamento::Centro, true,
                        nullptr, false});
    b.textos.push_back({"lblAutenticacao2", kValorXPadrao, 344, kValorWPadrao, 10, "Autenticação Mecânica"});
    b.reguas.push_back({0, 400, kLarguraPadrao, 400, 0.5});
    return b;
}

// The slip proper, the last band of the layout. Unlike recibo(), it gives the grid a QR code and a
// barcode and keeps the default authentication caption, so nothing has to be placed under the grid
// and the returned bottom is not needed.
Banda compensacao()
{
    Banda b{"RLBand2", 425, {}, {}, {}, {}, {}};
    // Ends the page after the slip, so the next title starts on a fresh one. This relies on the
    // band staying last in LayoutBoleto().
    b.novaPaginaDepois = true;
    CabecalhoBanco(b, "imgBanco3", "txtNumeroBanco3");
    b.caixas.push_back({"txtLinhaDigitavel", 220, 14, kLarguraPadrao - 220, 22, nullptr, &C::linhaDigitavel, 17, true,
                        Alinhamento::Direita, false, nullptr, false});
    OpcoesGrade g{"3"};
    g.legendaEspecie = "Espécie Moeda";
    g.qr = "imgQrCodePixLayoutBoleto";
    g.qrLado = 90;
    g.barras = "imgCodigoBarra";
    GradeCompensacao(b, g);
    // For lPadraoPIX the pix() band already shows a QR code, so the slip's own is left out there.
    b.semQrNosLayouts = {lPadraoPIX};
    return b;
}

// Rows of 24 px at 40, 64 and 88 end at 112, and the delivery reasons start at 118. Each row spans
// 380 + 194 + 172 = 746; the third splits its middle 194 into 60 + 134.
Banda entrega()
{
    Banda b{"RLBand4", 203, {lPadraoEntrega}, {}, {}, {}, {}};
    CabecalhoBanco(b, "imgBanco4", "txtNumeroBanco4");
    b.textos.push_back({"lblComprovanteEntrega4", 220, 18, 300, 20, "Comprovante de Entrega", 16});
    b.figuras.push_back({"imgLogoEmpresaBoleto", Imagem::LogoEmpresa, kLarguraPadrao - 125, 0, 125, 39});
    const double v = kValorXPadrao, vw = kValorWPadrao;
    // Replaces the whole list but carries over its first box, so CabecalhoBanco must already have
    // added one; calling it later, or having it add none, would make the index invalid. The
    // initializer list copies that box before the assignment discards the old contents.
    b.caixas = {
        b.caixas[0],
        {"txtNomeCedente4", 0, 40, 380, 24, "Beneficiário", &C::linhaCedente, 9},
        {"txtCodigoCedente4", 380, 40, 194, 24, "Agencia / Codigo Beneficiário", &C::codigoCedente, 9},
        {"txtNossoNumero4", v, 40, vw, 24, "Nosso Número", &C::nossoNumero, 9},
        {"txtNomeSacado4", 0, 64, 380, 24, "Pagador", &C::nomePagador, 9},
        {"txtNumeroDocumento4", 380, 64, 194, 24, "Número do Documento", &C::numeroDocumento, 9},
        {"txtDataVencimento4", v, 64, vw, 24, "Vencimento", &C::vencimento, 9},
        {"lblLocalPagto4", 0, 88, 380, 24, "Local de Pagamento", &C::localPagamento, 9},
        {"txtEspecie4", 380, 88, 60, 24, "Espécie", &C::reais, 9},
        {"txtDataProcessamento4", 440, 88, 134, 24, "Data do Processamento", &C::dataProcessamento, 9},
        {"txtValorDocumento4", v, 88, vw, 24, "Valor do Documento", &C::valorSempre, 9},
    };
    // With the default offsets the signature lines fall at 118 + 38 = 156 and 156 + 24 = 180,
    // inside the band's 203 px.
    MotivosEntrega(b, 0, 118, kLarguraPadrao, "Motivo de nao entrega. (Para uso da empresa entregadora)", "Recebemos o Titulo ",
                   "com as características acima");
    return b;
}

// Here the boxes are appended to the header's instead of replacing them, because the digitable
// line was pushed before them and must stay. The title is lifted to 2 and ends at 18, where that
// line begins.
Banda entrega2()
{
    Banda b{"rlbndComprovanteEntrega2", 203, {lPadraoEntrega2}, {}, {}, {}, {}};
    CabecalhoBanco(b, "imgBanco5", "txtNumeroBanco5");
    b.textos.push_back({"lblComprovanteEntrega5", 220, 2, 300, 16, "Comprovante de Entrega", 12});
    b.caixas.push_back({"txtLinhaDigitavelComprovanteRec", 220, 18, kLarguraPadrao - 220, 20, nullptr, &C::linhaDigitavel, 16,
                        false, Alinhamento::Direita, false, nullptr, false});
    const double v = kValorXPadrao, vw = kValorWPadrao;
    // The beneficiary and payer boxes are 34 px tall, and each has an uncaptioned address box laid
    // over its last 12 px: 62 + 12 = 74 and 96 + 12 = 108, the bottoms of the two rows. Moving a
    // row means moving its address box as well.
    b.caixas.insert(b.caixas.end(), {
        {"rlmCedente5", 0, 40, 380, 34, "Beneficiário", &C::linhaCedente, 9},
        {"rlmCedente5End", 0, 62, 380, 12, nullptr, &C::enderecoCedenteEntrega, 8, false, Alinhamento::Esquerda, false, nullptr, false},
        {"txtDataVencimento5", 380, 40, 194, 34, "Vencimento", &C::vencimento, 10, true},
        {"txtValorDocumento5", v, 40, vw, 34, "Valor do Documento", &C::valorSempre, 10, true, Alinhamento::Direita},
        {"rlmPagador5", 0, 74, 380, 34, "Pagador", &C::linhaPagadorDocumento, 9},
        {"rlmPagador5End", 0, 96, 380, 12, nullptr, &C::enderecoPagador, 8, false, Alinhamento::Esquerda, false, nullptr, false},
        {"txtNossoNumero5", 380, 74, 194, 34, "Nosso Número", &C::nossoNumero, 9},
        {"txtCodigoCedente5", v, 74, vw, 34, "Agencia / Codigo Beneficiário", &C::codigoCedente, 9},
        {"txtDataDocumento5", 0, 108, 120, 24, "Data do Documento", &C::dataDocumento, 9},
        {"txtNumeroDocumento5", 120, 108, 160, 24, "Número do Documento", &C::numeroDocumento, 9},
        {"txtEspecie5", 280, 108, 100, 24, "Espécie", &C::reais, 9},
        {"txtDataProcessamento5", 380, 108, 194, 24, "Data do Processamento", &C::dataProcessamento, 9},
        {"txtDescontoAbatimento5", v, 108, vw, 24, "( - ) Desconto / Abatimento", nullptr},
    });
    // Starting at 136 puts the signature lines at 174 and 198, just inside the 203 px band; there
    // is little room to move this block down.
    MotivosEntrega(b, 0, 136, kLarguraPadrao, "Motivo de nao entrega. (Para uso da empresa entregadora)", "Recebemos o Titulo ",
                   "com as características acima");
    return b;
}

// Has no bank head, so its list of boxes is assigned outright. The QR code spans 623 to 723 and
// its caption 600 to 746, both centred on 673; the code ends at 180 and the caption starts at 184.
Banda pix()
{
    Banda b{"RLBandPix", 205, {lPadraoPIX}, {}, {}, {}, {}};
    b.caixas = {
        {"txtCedentePix", 0, 6, 560, 18, nullptr, &C::nomeCedenteMaiusculas, 13, true, Alinhamento::Esquerda, false, nullptr, false},
        {"txtCNPJCedentePix", 0, 26, 560, 18, nullptr, &C::cnpjCedente, 13, true, Alinhamento::Esquerda, false, nullptr, false},
        {"txtEnderecoPIX", 0, 46, 560, 16, nullptr, &C::enderecoCedentePix, 10, false, Alinhamento::Esquerda, false, nullptr, false},
        {"txtValorPix", 0, 120, 300, 50, "Valor do Documento", &C::valorPix, 19, true},
    };
    b.textos.push_back({"lblPagueComPix", 0, 80, 400, 16, "Pague esta cobrança com PIX", 11, true});
    b.textos.push_back({"lblPagueComPix2", 600, 184, 146, 12, "Pague esta cobrança com PIX", 8, false, Alinhamento::Centro});
    b.figuras.push_back({"imgQRCodePix", Imagem::QrPix, 623, 80, 100, 100});
    b.reguas.push_back({0, 200, kLarguraPadrao, 200, 0.5});
    return b;
}

}  // namespace

// Built once, on the first call, and shared by later callers through the reference. The optional
// bands come first, each naming the member it is for; the receipt and the slip name none.
const Layout &LayoutBoleto()
{
    static const Layout l = [] {
        Layout x{"LayoutBoleto", report::Papel::a4(), {entrega2(), pix(), entrega(), recibo(), compensacao()}, "txtSwHouse", 1};
        x.papel.margens(5, 5, 4, 3);
        return x;
    }();
    return l;
}

}  // namespace LayoutsBoleto
