// LayoutFaturaDetal: the invoice head, the title's detail text, the payer's receipt and the slip
// filling the page, and a full back page for mailing for titles with `Verso`; LayoutServicos: the
// service-invoice head with its detail text over the slip.
#include "banking/print/layouts/grade.h"

namespace LayoutsBoleto {

namespace {

using report::Alinhamento;
using C = CamposBoleto;

// The payer's name, address and city share one frame: the box spans 90 to 128, and the two
// frameless lines at 102 and 114 lie inside it, ending at 126. Moving the frame means moving all
// three. The row above it fills the width of 746 as 150 + 150 + 150 + 146 + 150.
Banda cabecaFatura()
{
    Banda b{"RLBandReciboPagDetal", 129, {}, {}, {}, {}, {}};
    b.figuras.push_back({"imgBancoTopDet", Imagem::LogoEmpresa, 0, 0, 140, 60});
    // Assignment replaces whatever the vector holds. That is fine here because nothing has added a
    // box yet; the bands that call `CabecalhoBanco` first must insert instead, or they would lose
    // the bank number box.
    b.caixas = {
        {"txtNomeCedenteTopDet", 150, 2, 596, 18, nullptr, &C::linhaCedente, 13, true, Alinhamento::Esquerda, false, nullptr, false},
        {"txtEnderecoCedenteTopDet", 150, 22, 596, 14, nullptr, &C::enderecoCedenteDet, 10, false, Alinhamento::Esquerda, false, nullptr, false},
        {"txtCidadeCedenteTopDet", 150, 36, 596, 14, nullptr, &C::cidadeCedenteDet, 10, false, Alinhamento::Esquerda, false, nullptr, false},
        {"txtDataDocumentoTopDet", 0, 64, 150, 26, "Data do Documento", &C::dataDocumento},
        {"txtCompetenciaTopDet", 150, 64, 150, 26, "Competência", &C::competencia},
        {"txtValorDocumentoTopDet", 300, 64, 150, 26, "Valor do Documento", &C::valorRS, 12, true},
        {"txtDataVencimentoTopDet", 450, 64, 146, 26, "Vencimento", &C::vencimento, 12, true},
        {"txtNumeroDocumentoTopDet", 596, 64, 150, 26, "Número do Documento", &C::numeroDocumento},
        {"txtNomeSacadoTopDet", 0, 90, 596, 38, "Pagador", &C::nomePagador, 10},
        {"txtEnderecoSacadoTopDet", 0, 102, 596, 12, nullptr, &C::enderecoPagadorDet, 9, false, Alinhamento::Esquerda, false, nullptr, false},
        {"txtCidadeSacadoTopDet", 0, 114, 596, 12, nullptr, &C::cidadePagadorDet, 9, false, Alinhamento::Esquerda, false, nullptr, false},
        {"txtCodigoBaixaTopDet", 596, 90, 150, 38, "Código de Baixa", &C::nossoNumero},
    };
    return b;
}

// Builds the detail text band: a title at the top and a frameless memo from 18 down. `alturaMemo`
// has to stay within `altura` less 18; the invoice passes 345 for a band of 364, so the memo ends
// at 363. `nome` and `memo` are stored as bare pointers, so they must outlive the layout, as
// literals do.
Banda detalhamento(const char *nome, const char *memo, double altura, double largura, double alturaMemo)
{
    Banda b{nome, altura, {}, {}, {}, {}, {}};
    // The joined name is a temporary that dies with this statement, while the text keeps only a
    // pointer. `NomeGuardado` holds a lasting copy, here "lblRLBandDetalhamento".
    b.textos.push_back({NomeGuardado(QByteArray("lbl") + nome), 0, 4, 300, 12, "Detalhamento do Boleto:", 10, true});
    b.caixas.push_back({memo, 0, 18, largura, alturaMemo, nullptr, &C::detalhamento, 9, false, Alinhamento::Esquerda, true,
                        "Courier New", false});
    return b;
}

Banda reciboFatura()
{
    Banda b{"RLBand6", 203, {}, {}, {}, {}, {}};
    CabecalhoBanco(b, "imgBancoRecPagDet", "txtNumeroBancoRecPagDet");
    b.textos.push_back({"lblReciboPagadorRecPagDet", 500, 18, 246, 20, "Recibo do Pagador", 15, false, Alinhamento::Direita});
    // The address is declared twice under one name, at the same place, and its length decides
    // which box shows. Up to 73 characters it prints at 12 pixels (9 pt); from 74 on it prints at
    // 8 pt, about 10.7 pixels.
    Caixa endereco9{"txtEndCedenteRecPagDet", 0, 88, 574, 14, nullptr, &C::enderecoCedentePix, 12, false, Alinhamento::Esquerda,
                    false, nullptr, false};
    endereco9.comprimentoAbaixoDe = 74;
    Caixa endereco8 = endereco9;
    endereco8.px = 96.0 / 72.0 * 8;
    // The copy brings the upper limit of 74 along. Without this reset the second box would ask for
    // a text both shorter than 74 and at least 74 long, and a long address would not print at all.
    endereco8.comprimentoAbaixoDe = 0;
    endereco8.comprimentoDesde = 74;
    // Inserted behind the bank number box that the header has already added. The right column
    // closes with three rows of 20 instead of 26, from 142 to 202, to stay inside the band's 203.
    b.caixas.insert(b.caixas.end(), {
        {"txtLocalPagamentoRecPagDet", 0, 40, 574, 26, "Local de Pagamento", &C::localPagamento, 10, false, Alinhamento::Esquerda, true},
        {"txtDataVencimentoRecPagDet", 574, 40, 172, 26, "Vencimento", &C::vencimento, 12, true, Alinhamento::Direita},
        {"txtNomeCedenteRecPagDet", 0, 66, 574, 38, "Beneficiário", &C::linhaCedente, 10},
        endereco9, endereco8,
        {"txtNossoNumeroRecPagDet", 574, 66, 172, 38, "Nosso Número", &C::nossoNumero, 12, false, Alinhamento::Direita},
        {"txtNomePagadorRecPagDet", 0, 104, 574, 38, "Pagador", &C::pagadorComDocumento, 10},
        {"txtEndPagadorRecPagDet", 0, 126, 574, 14, nullptr, &C::enderecoPagadorDetCep, 9, false, Alinhamento::Esquerda, false, nullptr, false},
        {"txtValorDocumentoRecPagDet", 574, 104, 172, 38, "Valor do Documento", &C::valor, 12, true, Alinhamento::Direita},
        {"txtDataDocRecPagDet", 0, 142, 110, 26, "Data do Documento", &C::dataDocumento},
        {"txtNumeroDocRecPagDet", 110, 142, 160, 26, "Número do Documento", &C::numeroDocumento},
        {"txtEspecieDocRecPagDet", 270, 142, 80, 26, "Espécie Doc.", &C::especieDoc},
        {"txtCarteiraRecPagDet", 350, 142, 70, 26, "Carteira", &C::carteiraTitulo},
        {"txtCodigoCedenteRecPagDet", 420, 142, 154, 26, "Agencia / Codigo Beneficiário", &C::codigoCedente},
        {"txtDescontoRecPagDet", 574, 142, 172, 20, "( - ) Desconto / Abatimento", nullptr},
        {"txtMoraRecPagDet", 574, 162, 172, 20, "( + ) Mora / Multa / Juros", nullptr},
        {"txtCobradoRecPagDet", 574, 182, 172, 20, "( = ) Valor Cobrado", nullptr},
    });
    b.textos.push_back({"lblAutenticacaoRecPagDet", 0, 172, 300, 10, "Autenticação Mecânica"});
    return b;
}

// The options common to the invoice slip and the service slip; each caller then sets its own
// addresses, guarantor, QR code and barcode. `sufixo` ends the name of the grid's boxes, so it
// must differ between slips that are printed in one report.
OpcoesGrade gradeFatura(const char *sufixo)
{
    OpcoesGrade g{sufixo};
    g.legendaCodigo = "Agência / Código Cedente";
    g.legendaInstrucoes = "Instruções - Texto de responsabilidade do beneficiario.";
    // The number of captions sets the height of the instructions too: four rows of 26 give 104,
    // where three would give 78 and pull up everything below. The QR code of 80, placed 10 below
    // the top of that area, needs 90 of it.
    g.valores = {"( - ) Desconto / Abatimento", "( + ) Mora / Multa", "( + ) Outros Acrescimos", "( = ) Valor Cobrado"};
    g.carteira = &C::carteiraTitulo;
    g.pagador2 = &C::enderecoPagadorDet;
    g.pagador3 = &C::cidadePagadorDetSlip;
    // With no field here the grid leaves the guarantor's address box out altogether. A null
    // `avalista` works differently: its box is still added and prints empty.
    g.enderecoAvalista = nullptr;
    g.qrLado = 80;
    return g;
}

// The invoice's slip. The header and the digit line come first, and the grid's options are
// completed before `GradeCompensacao` reads them, since a later change to `g` would have no effect
// on the boxes. The grid's returned bottom is not needed, as nothing is placed under it here.
Banda compensacaoFatura()
{
    Banda b{"RLBand8", 388, {}, {}, {}, {}, {}};
    CabecalhoBanco(b, "imgBancoDet", "txtNumeroBancoDet");
    b.caixas.push_back({"txtLinhaDigitavelDet", 230, 16, 516, 22, nullptr, &C::linhaDigitavel, 15, true, Alinhamento::Direita, false,
                        nullptr, false});
    OpcoesGrade g = gradeFatura("Det");
    g.enderecoCedente = &C::enderecoCedenteDetSlip;
    g.avalista = &C::nomeAvalista;
    g.qr = "imgQrCodePixFaturaDetail";
    g.barras = "imgCodigoBarraDet";
    GradeCompensacao(b, g);
    return b;
}

// The back page for mailing, printed for titles with a back page. The recipient takes the upper
// half, with the postal service's return reasons under it, and the sender the lower half from 560
// on. Its height of 1049 nearly fills an A4 page, so it needs a page to itself, and the break that
// starts one is set on the slip band in `LayoutFaturaDetal`.
Banda verso()
{
    Banda b{"rlVerso", 1049, {}, {}, {}, {}, {}};
    b.soComVerso = true;
    b.novaPaginaDepois = true;
    b.figuras.push_back({"imgVersoBancoTopDet", Imagem::LogoEmpresa, 0, 20, 140, 60});
    b.figuras.push_back({"imgVersoBancoTopDet2", Imagem::LogoEmpresa, 0, 560, 140, 60});
    // One address line: frameless, without caption, from x 160 to 746. Only name, height on the
    // page and field vary, so both address blocks keep the same left edge and a step of 20 between
    // lines.
    const auto linha = [](const char *nome, double y, Campo campo) {
        return Caixa{nome, 160, y, 586, 18, nullptr, campo, 13, false, Alinhamento::Esquerda, false, nullptr, false};
    };
    b.caixas = {
        {"txtEmpNome", 150, 40, 596, 22, nullptr, &C::fantasia, 16, true, Alinhamento::Esquerda, false, nullptr, false},
        linha("txtDestinatarioNome", 120, &C::nomePagador), linha("txtDestinatarioEndereco", 140, &C::destinatarioEndereco),
        linha("txtDestinatarioBairro", 160, &C::pagadorBairro), linha("txtDestinatarioCidade", 180, &C::pagadorCidadeUF),
        linha("txtDestinatarioCEP", 200, &C::pagadorCep),
        {"txtEmpNome2", 150, 580, 596, 22, nullptr, &C::fantasia, 16, true, Alinhamento::Esquerda, false, nullptr, false},
        linha("txtRemententeNome", 660, &C::remetente), linha("txtRemetenteEndereco", 680, &C::remetenteEndereco),
        linha("txtRemetenteBairro", 700, &C::cedenteBairro), linha("txtRemetenteCidade", 720, &C::cedenteCidadeUF),
        linha("txtRemetenteCep", 740, &C::cedenteCep),
    };
    b.textos.push_back({"lblRemetente", 0, 662, 150, 16, "Remetente", 13, true});
    b.textos.push_back({"lblCorreios", 0, 300, 746, 14, "Para uso dos Correios", 11, true});
    static const char *const motivos[] = {"Mudou-se", "Endereço insuficiente", "Não existe o nº indicado", "Desconhecido", "Recusado",
                                          "Não procurado", "Ausente", "Falecido", "Inf. escrita pelo porteiro / síndico"};
    // Fills three columns row by row: the remainder of `i` picks the column and the quotient the
    // row. For i = 4 both are 1, giving x = 10 + 245 = 255 and y = 324 + 20 = 344. The bound 9 has
    // to match the number of reasons in the array.
    for (int i = 0; i < 9; ++i)
        b.textos.push_back({NomeGuardado("lblCorreio" + QByteArray::number(i + 1)), 10 + (i % 3) * 245.0, 324 + (i / 3) * 20.0, 240, 12,
                            motivos[i], 10});
    b.textos.push_back({"lblReintegrado", 0, 400, 400, 12, "Reintegrado ao Serviço Postal em:", 10});
    b.textos.push_back({"lblDataReintegrado", 400, 400, 120, 12, "/     /", 10});
    b.textos.push_back({"lblResponsavel", 0, 440, 400, 12, "Responsável / Visto", 10});
    return b;
}

// The upper band of the service invoice, in two columns: the left one is 523 wide and the right
// one starts at 533, leaving a gap of 10. On the right the logo ends at 124 and eleven rows of 26
// run from 130 to 416. On the left the detail text runs from 160 to 563, above the summary row at
// 600 and the digit line at 630.
Banda cabecaServicos()
{
    Banda b{"RLBandServicosTopo", 686, {}, {}, {}, {}, {}};
    CabecalhoBanco(b, "imgBancoTopServicos", "txtNumeroBancoTopServicos");
    b.textos.push_back({"lblReciboPagadorServicos", 230, 14, 300, 22, "Recibo do Pagador", 16, true});
    b.textos.push_back({"lblLogoEmpresaServicos", 533, 0, 213, 10, "Logo da Empresa", 8, false, Alinhamento::Centro});
    b.figuras.push_back({"imgLogoEmpresaServicos", Imagem::LogoEmpresa, 533, 10, 213, 114});
    // The same pair of boxes as on the invoice receipt, with the same limit of 74 characters, in a
    // narrower width of 523. Both limits must change together: a gap between them would leave some
    // lengths unprinted, and an overlap would print the address twice.
    Caixa endereco9{"txtEnderecoCedenteTopServicos", 0, 62, 523, 14, nullptr, &C::enderecoCedentePix, 12, false, Alinhamento::Esquerda,
                    false, nullptr, false};
    endereco9.comprimentoAbaixoDe = 74;
    Caixa endereco8 = endereco9;
    endereco8.px = 96.0 / 72.0 * 8;
    endereco8.comprimentoAbaixoDe = 0;
    endereco8.comprimentoDesde = 74;
    // The header has already added the bank number box, so the rest is inserted behind it. The
    // boxes with a null field, such as the fine and the amount charged, keep caption and frame and
    // print no content.
    b.caixas.insert(b.caixas.end(), {
        {"txtNomeCedenteTopServicos", 0, 40, 523, 38, "Beneficiário", &C::linhaCedente, 10},
        endereco9, endereco8,
        {"txtNomeSacadoTopServicos", 0, 78, 523, 38, "Pagador", &C::pagadorComDocumento, 10},
        {"txtEnderecoSacadoTopServicos", 0, 100, 523, 14, nullptr, &C::enderecoPagadorDetCep, 9, false, Alinhamento::Esquerda, false, nullptr, false},
        {"txtLocalPagamentoTopServicos", 0, 116, 523, 26, "Local de Pagamento", &C::localPagamento, 10, false, Alinhamento::Esquerda, true},
        {"txtDataVencimentoTopServicos", 533, 130, 213, 26, "Vencimento", &C::vencimento, 12, true, Alinhamento::Direita},
        {"txtDataDocumentoTopServicos", 533, 156, 213, 26, "Data do Documento", &C::dataDocumento},
        {"txtNumeroDocumentoTopServicos", 533, 182, 213, 26, "Número do Documento", &C::numeroDocumento},
        {"txtEspecieDocTopServicos", 533, 208, 213, 26, "Espécie Doc.", &C::especieDoc},
        {"txtCarteiraTopServicos", 533, 234, 213, 26, "Carteira", &C::carteiraTitulo},
        {"txtCodigoCedenteTopServicos", 533, 260, 213, 26, "Agencia / Codigo Beneficiário", &C::codigoCedente},
        {"txtNossoNumeroTopServicos", 533, 286, 213, 26, "Nosso Número", &C::nossoNumero},
        {"txtValorDocumentoTopServicos", 533, 312, 213, 26, "Valor do Documento", &C::valor, 12, true, Alinhamento::Direita},
        {"txtDescontoTopServicos", 533, 338, 213, 26, "( - ) Desconto / Abatimento", &C::descontoServicos, 12, false, Alinhamento::Direita},
        {"txtMultaTopServicos", 533, 364, 213, 26, "( + ) Mora / Multa / Juros", nullptr},
        {"txtValorCobradoTopServicos", 533, 390, 213, 26, "( = ) Valor Cobrado", nullptr},
        {"txtDetalhamentoServicos", 0, 160, 523, 403, nullptr, &C::detalhamento, 9, false, Alinhamento::Esquerda, true, "Courier New", false},
        {"txtDataDocumentoTopServicos2", 0, 600, 150, 26, "Data do Documento", &C::dataDocumento},
        {"txtNumeroDocumentoTopServicos2", 150, 600, 180, 26, "Número do Documento", &C::numeroDocumento},
        {"txtDataProcessamentoTopServicos", 330, 600, 193, 26, "Data do Processamento", &C::dataProcessamento},
        {"txtLinhaDigitavelTopServicos", 0, 630, 746, 30, "Linha Digitável", &C::linhaDigitavel, 14, true},
    });
    b.textos.push_back({"lblDetalhamentoServicos", 0, 146, 300, 12, "Detalhamento do Boleto:", 10, true});
    return b;
}

// The service slip. It starts from the same options as the invoice slip and takes its instructions
// from a field of its own. The page break after it ends the report's page, so the next title
// starts on a new one.
Banda compensacaoServicos()
{
    Banda b{"RLBandTituloServicos", 384, {}, {}, {}, {}, {}};
    b.novaPaginaDepois = true;
    CabecalhoBanco(b, "imgBancoServicos", "txtNumeroBancoServicos");
    b.caixas.push_back({"txtLinhaDigitavelServicos", 230, 16, 516, 22, nullptr, &C::linhaDigitavel, 15, true, Alinhamento::Direita, false,
                        nullptr, false});
    OpcoesGrade g = gradeFatura("Servicos");
    // The grid adds the beneficiary's address box in any case, so a null field here leaves it
    // empty rather than removing it. The same holds for `avalista` below, whose label
    // "Beneficiário Final:" still prints.
    g.enderecoCedente = nullptr;
    g.instrucoes = &C::instrucoesServicos;
    g.avalista = nullptr;
    g.qr = "imgQrCodePixServicos";
    g.barras = "imgCodigoBarraServicos";
    g.autenticacao = "Autenticação - Ficha de Compensação";
    GradeCompensacao(b, g);
    // Has to run after `GradeCompensacao`, which creates the box. It is found by its full name,
    // "txtUsoBanco" plus the suffix "Servicos": if either part changes, nothing matches and the
    // field prints again. `QByteArray` makes this a comparison of text instead of pointers.
    for (Caixa &c : b.caixas)
        if (QByteArray(c.nome) == "txtUsoBancoServicos") c.campo = nullptr;  // its control is hidden: the box prints empty
    return b;
}

}  // namespace

const Layout &LayoutFaturaDetal()
{
    static const Layout l = [] {
        // The flag is set on a local first because the band is copied into the layout's list. The
        // break after the slip is what puts the back page on a page of its own.
        Banda fim = compensacaoFatura();
        fim.novaPaginaDepois = true;
        // The first four bands share one page: 129 + 364 + 203 + 388 = 1084 of A4's roughly 1122
        // pixels. That leaves about 38 for the margins above and below, so height added to one
        // band has to come out of another.
        Layout x{"LayoutFaturaDetal", report::Papel::a4(),
                 {cabecaFatura(), detalhamento("RLBandDetalhamento", "txtDetalhamento", 364, 724, 345), reciboFatura(), fim, verso()},
                 "txtSwHouseDet", 1};
        x.papel.margens(5, 5, 4, 3);
        return x;
    }();
    return l;
}

const Layout &LayoutServicos()
{
    static const Layout l = [] {
        // The two bands take 686 + 384 = 1070 pixels of the A4 page, 14 less than the invoice's
        // front page, under the same margins.
        Layout x{"LayoutServicos", report::Papel::a4(), {cabecaServicos(), compensacaoServicos()}, "txtSwHouseServicos", 1};
        x.papel.margens(5, 5, 4, 3);
        return x;
    }();
    return l;
}

}  // namespace LayoutsBoleto
