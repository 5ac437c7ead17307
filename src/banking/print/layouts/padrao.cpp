// LayoutBoleto: the payer's receipt over the compensation slip, with the delivery receipts and the
// PIX band of its variants above them. The receipt and the slip share the standard grid of boxes
// (descriptive boxes at the left, the value column at 574 px, 172 px wide); each names its controls
// with its own suffix.
#include "banking/print/layouts/declaracao.h"

namespace LayoutsBoleto {

namespace {

using report::Alinhamento;
using C = CamposBoleto;

constexpr double kValorXPadrao = 574;
constexpr double kValorWPadrao = 172;
constexpr double kLarguraPadrao = 746;

QByteArray nomePadrao(const char *base, const char *sufixo)
{
    return QByteArray(base) + sufixo;
}

// Names built once and kept for the life of the declarations (the boxes hold plain pointers).
const char *guardarNomePadrao(const QByteArray &nome)
{
    static std::vector<std::unique_ptr<QByteArray>> nomes;
    nomes.push_back(std::make_unique<QByteArray>(nome));
    return nomes.back()->constData();
}

const char *n(const char *base, const char *sufixo)
{
    return guardarNomePadrao(nomePadrao(base, sufixo));
}

// The grid every compensation-slip arrangement uses, from the local of payment to the payer.
void gradePadrao(Banda &b, const char *s, double fonteInstrucoes, const char *legendaEspecieDoc, const char *legendaEspecie)
{
    const double v = kValorXPadrao, vw = kValorWPadrao;
    b.caixas.insert(b.caixas.end(), {
        {n("txtLocalPagamento", s), 0, 40, v, 26, "Local de Pagamento", &C::localPagamento, 10, false, Alinhamento::Esquerda, true},
        {n("txtDataVencimento", s), v, 40, vw, 26, "Vencimento", &C::vencimento, 12, true, Alinhamento::Direita},
        {n("txtNomeCedente", s), 0, 66, v, 40, "Beneficiário", &C::linhaCedente, 10},
        {n("txtEndCedente", s), 0, 88, v, 18, nullptr, &C::enderecoCedente, 9, false, Alinhamento::Esquerda, true, nullptr, false},
        {n("txtCodigoCedente", s), v, 66, vw, 40, "Agência / Código Beneficiário", &C::codigoCedente, 12, false, Alinhamento::Direita},
        {n("txtDataDocumento", s), 0, 106, 110, 26, "Data do Documento", &C::dataDocumento},
        {n("txtNumeroDocumento", s), 110, 106, 160, 26, "Numero do Documento", &C::numeroDocumento},
        {n("txtEspecieDoc", s), 270, 106, 80, 26, legendaEspecieDoc, &C::especieDoc},
        {n("txtAceite", s), 350, 106, 70, 26, "Aceite", &C::aceite},
        {n("txtDataProcessamento", s), 420, 106, 154, 26, "Data do Processamento", &C::dataProcessamento},
        {n("txtNossoNumero", s), v, 106, vw, 26, "Nosso Número", &C::nossoNumero, 12, false, Alinhamento::Direita},
        {n("txtUsoBanco", s), 0, 132, 110, 26, "Uso do Banco", &C::usoBanco},
        {n("txtCarteira", s), 110, 132, 90, 26, "Carteira", &C::carteira},
        {n("txtEspecie", s), 200, 132, 70, 26, legendaEspecie, &C::especie},
        {n("txtQuantidade", s), 270, 132, 150, 26, "Quantidade", nullptr},
        {n("txtValorMoeda", s), 420, 132, 154, 26, "Valor", nullptr},
        {n("txtValorDocumento", s), v, 132, vw, 26, "( = ) Valor do Documento", &C::valor, 12, true, Alinhamento::Direita},
        {n("txtInstrucoes", s), 0, 158, v, 130, "Instruções (Texto de responsabilidade do beneficiário.)", &C::instrucoes,
         fonteInstrucoes, false, Alinhamento::Esquerda, true, "Courier New"},
        {n("txtDesconto", s), v, 158, vw, 26, "( - ) Desconto", nullptr},
        {n("txtOutrasDeducoes", s), v, 184, vw, 26, "( - ) Outras Deducoes / Abatimento", nullptr},
        {n("txtMoraMulta", s), v, 210, vw, 26, "( + ) Mora / Multa / Juros", nullptr},
        {n("txtOutrosAcrescimos", s), v, 236, vw, 26, "( + ) Outros Acrescimos", nullptr},
        {n("txtValorCobrado", s), v, 262, vw, 26, "( = ) Valor Cobrado", nullptr},
        {n("txtNomePagador", s), 0, 288, v, 52, "Pagador:", &C::nomePagador, 10},
        {n("txtEndPagador", s), 0, 309, v, 14, nullptr, &C::enderecoPagador, 9, false, Alinhamento::Esquerda, false, nullptr, false},
        {n("txtCpfCnpjPagador", s), v, 288, vw, 26, "CPF / CNPJ", &C::cpfCnpjPagador, 10},
        {n("txtNomeSacadorAval", s), 82, 323, 218, 17, nullptr, &C::linhaAvalista, 9, false, Alinhamento::Esquerda, false, nullptr, false},
        {n("txtEndSacadorAval", s), 300, 323, 274, 17, nullptr, &C::enderecoAvalista, 9, false, Alinhamento::Esquerda, false, nullptr, false},
        {n("txtCodigoBaixa", s), v, 314, vw, 26, "Código de Baixa", nullptr},
    });
    b.textos.push_back({n("lblSacadorAval", s), 2, 326, 80, 9, "Beneficiário Final:"});
}

// Logo, bank number and the band's title (or digitable line) on top.
void cabecalhoPadrao(Banda &b, const char *s, const char *logo)
{
    b.figuras.push_back({logo, Imagem::LogoBanco, 0, 4, 118, 32});
    b.caixas.push_back({n("txtNumeroBanco", s), 121, 4, 94, 36, nullptr, &C::numeroBanco, 30, true, Alinhamento::Centro,
                        false, nullptr, false});
    b.reguas.push_back({120, 6, 120, 40, 2});
    b.reguas.push_back({215, 6, 215, 40, 2});
}

Banda recibo()
{
    Banda b{"RLBand1", 407, {}, {}, {}, {}, {}};
    cabecalhoPadrao(b, "2", "imgBanco2");
    b.textos.push_back({"lblReciboPagador", 220, 18, kLarguraPadrao - 220, 20, "Recibo do Pagador", 16, false, Alinhamento::Direita});
    gradePadrao(b, "2", 11, "Especie Doc.", "Especie");
    b.caixas.push_back({"txtOrientacoesBanco", 0, 344, 380, 60, nullptr, &C::orientacoes, 9, false, Alinhamento::Centro, true,
                        nullptr, false});
    b.textos.push_back({"lblAutenticacao2", kValorXPadrao, 344, kValorWPadrao, 10, "Autenticação Mecânica"});
    b.reguas.push_back({0, 400, kLarguraPadrao, 400, 0.5});
    return b;
}

Banda compensacao()
{
    Banda b{"RLBand2", 425, {}, {}, {}, {}, {}};
    b.novaPaginaDepois = true;
    cabecalhoPadrao(b, "3", "imgBanco3");
    b.caixas.push_back({"txtLinhaDigitavel", 220, 14, kLarguraPadrao - 220, 22, nullptr, &C::linhaDigitavel, 17, true,
                        Alinhamento::Direita, false, nullptr, false});
    gradePadrao(b, "3", 9, "Espécie Doc.", "Espécie Moeda");
    // the CIP box beside "Uso do Banco"
    b.caixas.push_back({"txtCIP1", 62, 132, 48, 26, "CIP", &C::cip});
    b.caixas.back().moldura = false;
    b.caixas.back().soCip = true;
    b.figuras.push_back({"imgQrCodePixLayoutBoleto", Imagem::QrPix, 478, 172, 90, 90});
    b.figuras.push_back({"imgCodigoBarra", Imagem::CodigoBarras, report::mm(5), 348, 0, 58});
    b.textos.push_back({"lblAutenticacao3", 470, 344, 276, 10, "Autenticação Mecânica - Ficha de Compensação", 8, false,
                        Alinhamento::Direita});
    b.semQrNosLayouts = {lPadraoPIX};
    return b;
}

// The reasons of a failed delivery, in three columns of three.
void motivosEntregaPadrao(Banda &b, double y)
{
    static const char *const motivos[] = {"[   ] Mudou-se", "[   ] Ausente", "[   ] Não existe nº. indicado",
                                          "[   ] Recusado", "[   ] Não procurado", "[   ] Endereço insuficiente",
                                          "[   ] Desconhecido", "[   ] Falecido", "[   ] Outros (anotar no verso)"};
    b.textos.push_back({"lblMotivoEntrega", 0, y, 380, 10, "Motivo de nao entrega. (Para uso da empresa entregadora)"});
    for (int i = 0; i < 9; ++i)
        b.textos.push_back({guardarNomePadrao("lblMotivo" + QByteArray::number(i + 1)), 4 + (i / 3) * 130.0, y + 12 + (i % 3) * 12.0,
                            128, 10, motivos[i]});
    b.textos.push_back({"lblRecebemos", 400, y, 346, 10, "Recebemos o Titulo "});
    b.textos.push_back({"lblCaracteristicas", 400, y + 11, 346, 10, "com as características acima"});
    b.textos.push_back({"lblData1", 400, y + 40, 60, 10, "Data"});
    b.textos.push_back({"lblAssinatura1", 470, y + 40, 276, 10, "Assinatura"});
    b.textos.push_back({"lblData2", 400, y + 64, 60, 10, "Data"});
    b.textos.push_back({"lblAssinatura2", 470, y + 64, 276, 10, "Assinatura"});
    b.reguas.push_back({400, y + 38, 460, y + 38, 0.5});
    b.reguas.push_back({470, y + 38, kLarguraPadrao, y + 38, 0.5});
    b.reguas.push_back({400, y + 62, 460, y + 62, 0.5});
    b.reguas.push_back({470, y + 62, kLarguraPadrao, y + 62, 0.5});
}

Banda entrega()
{
    Banda b{"RLBand4", 203, {lPadraoEntrega}, {}, {}, {}, {}};
    cabecalhoPadrao(b, "4", "imgBanco4");
    b.textos.push_back({"lblComprovanteEntrega4", 220, 18, 300, 20, "Comprovante de Entrega", 16});
    b.figuras.push_back({"imgLogoEmpresaBoleto", Imagem::LogoEmpresa, kLarguraPadrao - 125, 0, 125, 39});
    const double v = kValorXPadrao, vw = kValorWPadrao;
    b.caixas = {
        b.caixas[0],
        {"txtNomeCedente4", 0, 40, 380, 24, "Beneficiário", &C::linhaCedente, 9},
        {"txtCodigoCedente4", 380, 40, 194, 24, "Agencia / Codigo Beneficiário", &C::codigoCedente, 9},
        {"txtNossoNumero4", v, 40, vw, 24, "Nosso Número", &C::nossoNumero, 9},
        {"txtNomeSacado4", 0, 64, 380, 24, "Pagador", &C::nomePagador, 9},
        {"txtNumeroDocumento4", 380, 64, 194, 24, "Número do Documento", &C::numeroDocumento, 9},
        {"txtDataVencimento4", v, 64, vw, 24, "Vencimento", &C::vencimento, 9},
        {"lblLocalPagto4", 0, 88, 380, 24, "Local de Pagamento", &C::localPagamento, 9},
        {"txtEspecie4", 380, 88, 60, 24, "Espécie", &C::especie, 9},
        {"txtDataProcessamento4", 440, 88, 134, 24, "Data do Processamento", &C::dataProcessamento, 9},
        {"txtValorDocumento4", v, 88, vw, 24, "Valor do Documento", &C::valorSempre, 9},
    };
    b.caixas[8].campo = nullptr;
    b.textos.push_back({"txtEspecie4R", 382, 100, 56, 10, "R$", 9});
    motivosEntregaPadrao(b, 118);
    return b;
}

Banda entrega2()
{
    Banda b{"rlbndComprovanteEntrega2", 203, {lPadraoEntrega2}, {}, {}, {}, {}};
    cabecalhoPadrao(b, "5", "imgBanco5");
    b.textos.push_back({"lblComprovanteEntrega5", 220, 2, 300, 16, "Comprovante de Entrega", 12});
    b.caixas.push_back({"txtLinhaDigitavelComprovanteRec", 220, 18, kLarguraPadrao - 220, 20, nullptr, &C::linhaDigitavel, 16,
                        false, Alinhamento::Direita, false, nullptr, false});
    const double v = kValorXPadrao, vw = kValorWPadrao;
    b.caixas.insert(b.caixas.end(), {
        {"rlmCedente5", 0, 40, 380, 34, "Beneficiário", &C::linhaCedente, 9},
        {"rlmCedente5End", 0, 62, 380, 12, nullptr, &C::enderecoCedenteCurto, 8, false, Alinhamento::Esquerda, false, nullptr, false},
        {"txtDataVencimento5", 380, 40, 194, 34, "Vencimento", &C::vencimento, 10, true},
        {"txtValorDocumento5", v, 40, vw, 34, "Valor do Documento", &C::valorSempre, 10, true, Alinhamento::Direita},
        {"rlmPagador5", 0, 74, 380, 34, "Pagador", &C::linhaPagadorDocumento, 9},
        {"rlmPagador5End", 0, 96, 380, 12, nullptr, &C::enderecoPagador, 8, false, Alinhamento::Esquerda, false, nullptr, false},
        {"txtNossoNumero5", 380, 74, 194, 34, "Nosso Número", &C::nossoNumero, 9},
        {"txtCodigoCedente5", v, 74, vw, 34, "Agencia / Codigo Beneficiário", &C::codigoCedente, 9},
        {"txtDataDocumento5", 0, 108, 120, 24, "Data do Documento", &C::dataDocumento, 9},
        {"txtNumeroDocumento5", 120, 108, 160, 24, "Número do Documento", &C::numeroDocumento, 9},
        {"txtEspecie5", 280, 108, 100, 24, "Espécie", nullptr, 9},
        {"txtDataProcessamento5", 380, 108, 194, 24, "Data do Processamento", &C::dataProcessamento, 9},
        {"txtDescontoAbatimento5", v, 108, vw, 24, "( - ) Desconto / Abatimento", nullptr},
    });
    b.textos.push_back({"txtEspecie5R", 282, 120, 96, 10, "R$", 9});
    motivosEntregaPadrao(b, 136);
    return b;
}

Banda pix()
{
    Banda b{"RLBandPix", 205, {lPadraoPIX}, {}, {}, {}, {}};
    b.caixas = {
        {"txtCedentePix", 0, 6, 560, 18, nullptr, &C::nomeCedenteMaiusculas, 13, true, Alinhamento::Esquerda, false, nullptr, false},
        {"txtCNPJCedentePix", 0, 26, 560, 18, nullptr, &C::cnpjCedente, 13, true, Alinhamento::Esquerda, false, nullptr, false},
        {"txtEnderecoPIX", 0, 46, 560, 16, nullptr, &C::enderecoCedenteCurto, 10, false, Alinhamento::Esquerda, false, nullptr, false},
        {"txtValorPix", 0, 120, 300, 50, "Valor do Documento", &C::valorPix, 19, true},
    };
    b.textos.push_back({"lblPagueComPix", 0, 80, 400, 16, "Pague esta cobrança com PIX", 11, true});
    b.textos.push_back({"lblPagueComPix2", 600, 184, 146, 12, "Pague esta cobrança com PIX", 8, false, Alinhamento::Centro});
    b.figuras.push_back({"imgQRCodePix", Imagem::QrPix, 623, 80, 100, 100});
    b.reguas.push_back({0, 200, kLarguraPadrao, 200, 0.5});
    return b;
}

}  // namespace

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
