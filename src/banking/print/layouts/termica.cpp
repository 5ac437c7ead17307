// LayoutTermica: the slip on the 80 mm thermal roll, landscape (270 mm across): the stub at the left
// and the slip at its right, rows and texts reduced to fit the roll, bars of two modules, no QR code.
#include "banking/print/layouts/grade.h"

namespace LayoutsBoleto {

namespace {

using report::Alinhamento;
using C = CamposBoleto;

Banda termica()
{
    Banda b{"RLBand7", 291, {}, {}, {}, {}, {}};
    b.figuras.push_back({"lTerImgBanco2", Imagem::LogoBanco, 10, 0, 158, 30});
    CanhotoBoleto(b, {10, 32, 158, 15.5, "lTertxtParcela", "lTertxtTotPar", "lTertxtDataVencimento2", "lTertxtCodCedente2",
                      "ltertxtValorDocumento2", "lTertxtNumeroDocumento2", "lTertxtNossoNumero2", "lTerMemoCedente",
                      "lTertxtNomePagador2", "lTertxtCpfCnpjPagador2", "lTertxtOrientacoesBanco", "Ag./Cód. Ben.", "Esp.",
                      "(=)Valor do Doc.", "Núm. Doc.", "Nosso Núm.", {"(-)Desc./Abat.", "(+)Mora/Multa", "(=)Valor Cobrado"},
                      &C::cedenteComEndereco, &C::nomePagador, &C::cpfCnpjPagador, 7});
    CabecalhoBanco(b, "lTerImgBanco", "lTertxtNumeroBanco", 172, 24, 110);
    b.caixas.push_back({"lTertxtLinhaDigitavel", 380, 12, 624, 20, nullptr, &C::linhaDigitavel, 16, true, Alinhamento::Direita, false,
                        nullptr, false});
    OpcoesGrade g{"Ter"};
    g.x = 172;
    g.y = 36;
    g.largura = 832;
    g.larguraValor = 180;
    g.escala = 0.65;
    g.legendaCodigo = "Ag./Cód. Ben.";
    g.legendaEspecie = "Moeda";
    g.valores = {"( - ) Desconto / Abatimento", "( - ) Outras Deducoes", "( + ) Mora / Multa / Juros", "( + ) Outros Acrescimos",
                 "( = ) Valor Cobrado"};
    g.fonteInstrucoes = 8;
    g.enderecoCedente = &C::enderecoCedenteEspacos;
    g.avalista = &C::avalistaTermica;
    g.enderecoAvalista = nullptr;
    g.folgaBarras = 4;
    g.barras = "lTertxtCodBarras";
    g.alturaBarras = 46;
    g.autenticacao = nullptr;
    // beside the bars of two modules (676 px from 5 mm), not over them
    const double fim = GradeCompensacao(b, g);
    b.textos.push_back({"lblAutenticacaoTer", 868, fim + 4, 136, 20, "Autent.Mecânica - Ficha de Compensação", 6.5, false,
                        Alinhamento::Direita});
    b.reguas.push_back({170, 0, 170, 288, 0.5});
    return b;
}

}  // namespace

const Layout &LayoutTermica()
{
    static const Layout l = [] {
        Layout x{"LayoutTermica", report::Papel::personalizado(270, 80), {termica()}, "txtSwHouse80mm", 2};
        x.papel.margens(2, 0, 2, 2);
        x.bandas.back().novaPaginaDepois = true;
        return x;
    }();
    return l;
}

}  // namespace LayoutsBoleto
