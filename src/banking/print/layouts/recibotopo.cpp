// BoletoReciboTopo: the payer's receipt with its delivery record on top, the compensation slip below,
// then an empty spacer band; two titles to a page.
#include "banking/print/layouts/grade.h"

namespace LayoutsBoleto {

namespace {

using report::Alinhamento;
using C = CamposBoleto;

// One band holds both halves of the title: the delivery record down to the rule at 170, then a
// second bank head and the compensation grid. Positions are absolute within the band, so a taller
// upper half means shifting everything from 174 down and raising the 515 px height.
Banda reciboTopo()
{
    Banda b{"RLBand5", 515, {}, {}, {}, {}, {}};
    CabecalhoBanco(b, "imgBancoRecTop", "txtNumeroBancoRecTop", 0, 29);
    b.textos.push_back({"lblReciboPagadorRecTop", 574, 0, 172, 12, "Recibo do pagador", 9, true, Alinhamento::Direita});
    b.caixas.push_back({"txtLinhaDigitavelRecTopRecPag", 230, 18, 516, 20, nullptr, &C::linhaDigitavel, 15, true,
                        Alinhamento::Direita, false, nullptr, false});
    // The rows end at 92 + 26 = 118. In the last one the right column is left to the bank
    // guidance, which runs from 94 to 164 and so stays above the rule at 170.
    b.caixas.insert(b.caixas.end(), {
        {"txtNomeCedenteRecTop", 0, 40, 380, 26, "Beneficiário", &C::linhaCedente, 9},
        {"txtCodigoCedenteRecTop", 380, 40, 194, 26, "Agencia / Codigo Beneficiário", &C::codigoCedente, 10},
        {"txtNossoNumeroRecTop", 574, 40, 172, 26, "Nosso Número", &C::nossoNumero, 10, false, Alinhamento::Direita},
        {"txtNomeSacadoRecTop", 0, 66, 380, 26, "Pagador", &C::nomePagador, 9},
        {"txtDataVencimentoRecTop", 380, 66, 194, 26, "Vencimento", &C::vencimento, 10, true},
        {"txtParaUsoBancoRecTop", 574, 66, 172, 26, "Para uso do banco", nullptr},
        {"txtNumeroDocumentoRecTop", 0, 92, 190, 26, "Número do Documento", &C::numeroDocumento, 10},
        {"txtEspecieRecTop", 190, 92, 190, 26, "Espécie", &C::especieDoc, 10},
        {"txtValorDocumentoRecTop", 380, 92, 194, 26, "Valor do Documento", &C::valorSempre, 10, true, Alinhamento::Direita},
        {"txtOrientacoesBancoRecTop1", 576, 94, 170, 70, nullptr, &C::orientacoes, 8, false, Alinhamento::Esquerda, true, nullptr, false},
    });
    // The offsets put the signature lines at 120 + 22 = 142 and 142 + 14 = 156. The defaults would
    // give 158 and 182, the second one past the rule. The width of 574 keeps the block clear of
    // the guidance box.
    MotivosEntrega(b, 0, 120, 574, "Motivo de não entrega. (Para uso da empresa entregadora)", "Recebemos o Título / Ausente",
                   "com as caracteristícas acima", 22, 14);  // both signature rows above the rule at 170
    b.reguas.push_back({0, 170, 746, 170, 0.5});
    // The second head repeats the spacing of the first, moved down by 174: its digitable line is
    // at 174 + 18 = 192 and the grid at 174 + 40 = 214.
    CabecalhoBanco(b, "imgBancoRecTop1", "txtNumeroBancoRecTop1", 0, 29, 118, 174);
    b.caixas.push_back({"txtLinhaDigitavelRecTop", 230, 192, 516, 20, nullptr, &C::linhaDigitavel, 15, true, Alinhamento::Direita,
                        false, nullptr, false});
    OpcoesGrade g{"RecTop1"};
    g.y = 214;
    g.legendaCodigo = "Agência / Código Beneficiário";
    g.legendaInstrucoes = "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)";
    g.valores = {"( - ) Desconto / Abatimento", "( + ) Juros / Multa", "( = ) Valor Cobrado"};
    g.vencimento = &C::vencimento;
    g.enderecoCedente = &C::enderecoCedenteEspacos;
    g.enderecoCedente8ou9 = true;
    g.dataProcessamento = &C::dataProcessamentoArmazenada;
    g.carteira = &C::carteiraRecTopo;
    g.valor = &C::valorSempre;
    // The payer's address takes two fields here, street and then city; the default grid uses one
    // and leaves pagador3 null.
    g.pagador2 = &C::enderecoPagadorRua;
    g.pagador3 = &C::cidadePagadorCep;
    g.avalista = &C::nomeAvalista;
    g.enderecoAvalista = nullptr;
    // This and the sizes below are under the grid's defaults (46 for 52, 4 for 8, 65 for 80, 50
    // for 58), as the slip shares its band with the delivery record.
    g.alturaPagador = 46;
    g.folgaBarras = 4;
    g.qr = "imgQrCodePixReciboTopo";
    g.qrLado = 65;
    g.barras = "imgBarrasRecTop1";
    g.alturaBarras = 50;
    GradeCompensacao(b, g);
    return b;
}

}  // namespace

// No band here asks for a new page, so the heights decide how titles fall: 515 + 16 = 531 for one,
// 1062 for the two on a page. Enlarging either band can push the second title off the page.
const Layout &BoletoReciboTopo()
{
    static const Layout l = [] {
        Layout x{"BoletoReciboTopo", report::Papel::a4(), {reciboTopo(), Banda{"RLBand9", 16, {}, {}, {}, {}, {}}}, nullptr, 1};
        x.papel.margens(5, 5, 4, 3);
        return x;
    }();
    return l;
}

}  // namespace LayoutsBoleto
