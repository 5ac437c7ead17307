// BoletoCarne: the booklet slip, three to a page, the payer's stub at the left and the slip at its
// right; LayoutCarneA5: the booklet slip on A5 landscape, receipt on top and slip below.
#include "banking/print/layouts/grade.h"

namespace LayoutsBoleto {

namespace {

using report::Alinhamento;
using C = CamposBoleto;

// Builds one slip of the booklet: the stub fills x 0 to 140, a vertical rule stands at 146 and the
// slip runs from 152 to 756. Three bands of 366 take 1098 of the roughly 1122 pixels of an A4
// page, so a taller band would cost the third slip.
Banda carne()
{
    Banda b{"RLBand3", 366, {}, {}, {}, {}, {}};
    b.figuras.push_back({"ImgLoja", Imagem::LogoBanco, 0, 0, 140, 41});
    // The stub starts at 44, under the 41-pixel logo. Its ten rows of 22, the gap of 2, the memos
    // (66) and the two closing texts (20) end at 352, inside the band's 366. A higher row moves
    // that end by ten times the difference.
    CanhotoBoleto(b, {0, 44, 140, 22, "txtParcela", "txtTotPar", "txtVencCanhoto", "txtCodCedenteCarne", "txtValorCarne",
                      "txtNumeroDocumentoCarne", "txtNossoNumeroCarne", "memoEndCedenteCarne", "txtNomeSacadoCarne", "txtCPF",
                      "txtOrientacoesBancoCarne", "Agência / Código Beneficiário", "Espécie", "( = ) Valor do Documento",
                      "Número Documento", "Nosso Número",
                      {"( - ) Desconto / Abatimento", "( + ) Mora / Multa", "( = ) Valor Cobrado"},
                      &C::beneficiarioCarne, &C::pagadorRotulo, &C::cpfPagadorRotulo});
    CabecalhoBanco(b, "imgBancoCarne", "txtNumeroBanco", 152, 24, 101);
    b.caixas.push_back({"txtLinhaDigitavelCarne", 340, 16, 416, 20, nullptr, &C::linhaDigitavel, 14, false, Alinhamento::Direita, false,
                        nullptr, false});
    OpcoesGrade g{"Carne2"};
    g.x = 152;
    g.y = 42;
    // 152 + 604 puts the right edge at 756, and the value column of 140 starts at 616. The columns
    // left of it shrink to 464 / 574 of their standard widths.
    g.largura = 604;
    g.larguraValor = 140;
    g.legendaCodigo = "Agência / Código Beneficiario";
    g.valores = {"( - ) Desconto / Abatimento", "( + ) Mora / Multa", "( = ) Valor Cobrado"};
    g.enderecoCedente = &C::enderecoCedenteEspacos;
    g.especie = &C::reais;
    g.valor = &C::valorSempre;
    g.pagador2 = &C::enderecoPagadorCarne;
    g.avalista = &C::avalistaCarne;
    g.enderecoAvalista = nullptr;
    g.legendaEspecie = "Espécie";
    g.qr = "imgQRCodePixCarne";
    g.qrLado = 68;
    g.barras = "imgBarrasCarne";
    g.alturaBarras = 48;
    g.autenticacao = "Autenticação Mecânica";
    // The grid returns the bottom of the payer block. The authentication text takes fim + 4 to fim
    // + 14, so this label starts right below it, in the value column at 616.
    const double fim = GradeCompensacao(b, g);
    b.textos.push_back({"lblFichaCompensacaoCarne", 616, fim + 14, 140, 10, "Ficha de Compensação", 8, true, Alinhamento::Direita});
    b.reguas.push_back({146, 0, 146, 360, 0.5});
    b.reguas.push_back({0, 363, 756, 363, 0.5});
    return b;
}

Banda carneA5()
{
    // Receipt and slip share one band, parted by the rule at 186. The slip's header (190), digit
    // line (204) and grid (224) are placed separately and have to move together.
    Banda b{"RLBandCarneA5Topo", 510, {}, {}, {}, {}, {}};
    CabecalhoBanco(b, "logoBanco1CA5", "txtNumBanco1CA5", 0, 21);
    b.textos.push_back({"lblReciboPagadorCA5", 574, 0, 172, 12, "Recibo do Pagador", 9, true, Alinhamento::Direita});
    b.caixas.push_back({"linhaDigitavel1CA5", 200, 16, 546, 20, nullptr, &C::linhaDigitavel, 14, true, Alinhamento::Direita, false,
                        nullptr, false});
    // Inserted, not assigned, because the header and the digit line have already put boxes in the
    // vector. The two addresses are frameless contents lying inside the payer's and the
    // beneficiary's boxes.
    b.caixas.insert(b.caixas.end(), {
        {"txtNomePagador1CA5", 0, 40, 574, 40, "Pagador:", &C::nomePagador, 10},
        {"txtEnderecoPagador1CA5", 0, 62, 574, 16, nullptr, &C::enderecoPagador, 9, false, Alinhamento::Esquerda, true, nullptr, false},
        {"txtCPF1CA5", 574, 40, 172, 40, "CPF / CNPJ", &C::cpfCnpjPagador, 10},
        {"txtNossNum1CA5", 0, 80, 190, 26, "Nosso Número", &C::nossoNumero},
        {"txtNumDoc1CA5", 190, 80, 190, 26, "Numero do Documento", &C::numeroDocumento},
        {"txtVenc1CA5", 380, 80, 194, 26, "Vencimento", &C::vencimento, 12, true},
        {"txtValDoc1CA5", 574, 80, 172, 26, "Valor do Documento", &C::valor, 12, true, Alinhamento::Direita},
        {"txtCedente1CA5", 0, 106, 574, 40, "Beneficiário", &C::linhaCedente, 10},
        {"txtEnderecoCedente1CA5", 0, 128, 574, 16, nullptr, &C::enderecoCedente, 9, false, Alinhamento::Esquerda, false, nullptr, false},
        {"txtValorPago1CA5", 574, 106, 172, 26, "( = ) Valor Pago", nullptr},
        {"txtAgenciaCedente1CA5", 0, 146, 300, 26, "Agência / Código Beneficiário", &C::codigoCedente},
    });
    b.textos.push_back({"lblAutenticacao1CA5", 574, 150, 172, 10, "Autenticação Mecânica", 8, false, Alinhamento::Direita});
    b.reguas.push_back({0, 186, 746, 186, 0.5});
    CabecalhoBanco(b, "logoBanco2CA5", "txtNumBanco2CA5", 0, 21, 118, 190);
    b.caixas.push_back({"linhaDigitavel2CA5", 200, 204, 546, 20, nullptr, &C::linhaDigitavel, 14, true, Alinhamento::Direita, false,
                        nullptr, false});
    OpcoesGrade g{"2CA5"};
    g.y = 224;
    g.aceite = &C::aceiteTitulo;
    g.cipSempre = true;
    g.legendaEspecie = "Espécie Moeda";
    g.valores = {"( - ) Desconto / Abatimento", "( + ) Mora / Multa / Juros", "( = ) Valor Cobrado"};
    // At scale 1 the grid ends at 224 + 118 + 78 + 44 = 464. The barcode then runs from 466 to
    // 503, which leaves 7 pixels of the band's 510.
    g.alturaPagador = 44;
    g.folgaBarras = 2;
    g.qr = "imgQrCodePixCarneA5";
    g.qrLado = 65;
    g.barras = "txtBarCodeCA5";
    g.alturaBarras = 37;
    GradeCompensacao(b, g);
    return b;
}

}  // namespace

const Layout &BoletoCarne()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const Layout l = [] {
        Layout x{"BoletoCarne", report::Papel::a4(), {carne()}, nullptr, 1};
        x.papel.margens(2, 0, 5, 5);
        return x;
    }();
    return l;
}

const Layout &LayoutCarneA5()
{
    static const Layout l = [] {
        Layout x{"LayoutCarneA5", report::Papel::a5(true), {carneA5()}, "txtCA5Sw", 1};
        x.papel.margens(5, 5, 4, 3);
        // The break after the band gives each slip a page of its own.
        x.bandas.back().novaPaginaDepois = true;
        return x;
    }();
    return l;
}

}  // namespace LayoutsBoleto
