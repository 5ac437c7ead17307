/*
 * Turns a few options into the boxes, texts, rules and figures that the slips have in common,
 * appending them to a band the caller owns. The functions print nothing; they compute coordinates
 * and store pointers to names and to fields of `CamposBoleto`, which are read when a report is
 * built. Since the declarations hold bare `const char *` names, joined names go through one shared
 * store that keeps them alive. The stub and the grid return the y where they end, so a caller can
 * place more below. Calls add to what the band already holds, so the order of calls is the order
 * of its elements.
 */
#include "banking/print/layouts/grade.h"

#include <algorithm>
#include <memory>

namespace LayoutsBoleto {

using report::Alinhamento;
using C = CamposBoleto;

// Keeps a copy of the name for the rest of the program and returns its text. Each copy sits behind
// its own pointer, so growth of the vector moves the pointers and not the strings. Nothing is
// removed or reused: the same name given twice is stored twice, which suits layouts that are built
// once.
const char *NomeGuardado(const QByteArray &nome)
{
    static std::vector<std::unique_ptr<QByteArray>> nomes;
    nomes.push_back(std::make_unique<QByteArray>(nome));
    return nomes.back()->constData();
}

const char *Nome(const char *base, const char *sufixo)
{
    return NomeGuardado(QByteArray(base) + sufixo);
}

void CabecalhoBanco(Banda &b, const char *logo, const char *numero, double x, double px, double largura, double y)
{
    b.figuras.push_back({logo, Imagem::LogoBanco, x, y + 4, largura, 32});
    // The number's width follows its font size. With x = 152, px = 24 and largura = 101, w is
    // 76.8, the number runs from 256 to 332.8 and the two rules stand at 255 and 333.8. What the
    // caller puts to the right must start beyond the second rule.
    const double w = px * 3.2;
    b.caixas.push_back({numero, x + largura + 3, y + 4, w, std::max(px + 6, 20.0), nullptr, &C::numeroBanco, px, true, Alinhamento::Centro,
                        false, nullptr, false});
    b.reguas.push_back({x + largura + 2, y + 6, x + largura + 2, y + 36, 2});
    b.reguas.push_back({x + largura + 4 + w, y + 6, x + largura + 4 + w, y + 36, 2});
}

// Stacks the stub from top to bottom, with `y` as the running position. The form rows are `linha`
// high, while the memos and closing texts below them have fixed heights that do not follow it.
// Returns the y just below the last text.
double CanhotoBoleto(Banda &b, const OpcoesCanhoto &o)
{
    const double h = o.linha, x = o.x, w = o.largura;
    double y = o.y;
    std::vector<Caixa> &c = b.caixas;
    // The caption and frame are an empty box of their own, because the instalment and the total
    // are two contents side by side under one caption.
    c.push_back({NomeGuardado(QByteArray(o.parcela) + "_caixa"), x, y, w, h, "Parcela", nullptr, o.px});
    // the instalment under its caption, wherever a short row puts the caption's end
    const AlturasCaixa legenda = AlturasDaCaixa(c.back());
    // Contents normally start at 38% of the row, 8.36 for a row of 22. When the row is too short
    // for caption and content and they share its height, the start moves down to where the caption
    // ends, if that is lower.
    const double abaixo = legenda.curta ? std::max(h * 0.38, legenda.topo) : h * 0.38;
    c.push_back({o.parcela, x, y + abaixo, w / 2, h - abaixo, nullptr, &C::parcela, o.px, false, Alinhamento::Esquerda, false, nullptr, false});
    c.push_back({o.totalParcelas, x + w / 2, y + abaixo, w / 2, h - abaixo, nullptr, &C::totalParcelas, o.px, false, Alinhamento::Esquerda,
                 false, nullptr, false});
    y += h;
    c.push_back({o.vencimento, x, y, w, h, "Vencimento", &C::vencimento, o.px, true, Alinhamento::Direita});
    y += h;
    c.push_back({o.codigo, x, y, w, h, o.legendaCodigo, &C::codigoCedente, o.px, false, Alinhamento::Direita});
    y += h;
    c.push_back({NomeGuardado(QByteArray(o.valor) + "_especie"), x, y, w / 2, h, o.legendaEspecie, &C::reais, o.px});
    c.push_back({NomeGuardado(QByteArray(o.valor) + "_quantidade"), x + w / 2, y, w / 2, h, "Quantidade", nullptr});
    y += h;
    c.push_back({o.valor, x, y, w, h, o.legendaValor, &C::valorSempre, o.px, true, Alinhamento::Direita});
    y += h;
    for (const char *legenda : o.valores) {
        // The row's y makes the name unique: from 154 in steps of 22 the boxes end in _154, _176
        // and _198. Changing the stub's position or row height therefore changes these names.
        c.push_back({NomeGuardado(QByteArray(o.valor) + "_" + QByteArray::number(int(y))), x, y, w, h, legenda, nullptr});
        y += h;
    }
    c.push_back({o.documento, x, y, w, h, o.legendaDocumento, &C::numeroDocumento, o.px});
    y += h;
    c.push_back({o.nossoNumero, x, y, w, h, o.legendaNossoNumero, &C::nossoNumero, o.px, false, Alinhamento::Direita});
    y += h + 2;
    c.push_back({o.memoCedente, x, y, w, 30, nullptr, o.cedente, 7, false, Alinhamento::Esquerda, true, nullptr, false});
    y += 30;
    c.push_back({o.memoPagador, x, y, w, 10, nullptr, o.pagador, 8, false, Alinhamento::Esquerda, true, nullptr, false});
    y += 10;
    c.push_back({o.cpf, x, y, w, 10, nullptr, o.cpfPagador, 8, false, Alinhamento::Esquerda, false, nullptr, false});
    y += 10;
    c.push_back({o.orientacoes, x, y, w, 16, nullptr, &C::orientacoes, 7, false, Alinhamento::Esquerda, true, nullptr, false});
    y += 16;
    b.textos.push_back({NomeGuardado(QByteArray(o.valor) + "_recibo"), x, y, w, 10, "Recibo do Pagador", 8, true});
    b.textos.push_back({NomeGuardado(QByteArray(o.valor) + "_verso"), x, y + 10, w, 10, "Autenticar no Verso", 8});
    return y + 20;
}

// Lays out the slip's grid and returns the bottom of the payer block. The barcode and the
// authentication text hang below that line, so the band must have room for them beyond the
// returned value. `escala` shrinks heights and box fonts, while widths follow `largura`.
double GradeCompensacao(Banda &b, const OpcoesGrade &o)
{
    const char *s = o.sufixo;
    const double y = o.y, vw = o.larguraValor, v = o.x + o.largura - vw;
    // The left columns are written for a width of 574 and stretched or squeezed by `e`. On the
    // booklet, v = 616 and x = 152 give e = 464 / 574, about 0.81, so the column at 110 lands near
    // 241.
    const double e = (v - o.x) / 574.0;  // the left columns keep the standard proportions
    const double f = o.escala;
    const auto col = [&](double p) { return o.x + p * e; };
    const double h = 26 * f;
    // The four rows above take 26 + 40 + 26 + 26 = 118. The instructions are as high as the value
    // rows beside them, so the number of captions in `valores` moves the payer block and all that
    // follows.
    const double yInst = y + 118 * f, altInst = h * double(o.valores.size());
    const double yPag = yInst + altInst, hp = o.alturaPagador * f;
    std::vector<Caixa> &c = b.caixas;
    // Marks where this grid's boxes begin, so that the font scaling below spares those the caller
    // added before. An index stays valid when the vector reallocates; a reference or iterator
    // would not.
    const size_t primeira = c.size();
    c.insert(c.end(), {
        {Nome("txtLocalPagamento", s), o.x, y, v - o.x, h, "Local de Pagamento", &C::localPagamento, 10, false, Alinhamento::Esquerda, true},
        {Nome("txtDataVencimento", s), v, y, vw, h, "Vencimento", o.vencimento, 12, true, Alinhamento::Direita},
        {Nome("txtNomeCedente", s), o.x, y + h, v - o.x, 40 * f, "Beneficiário", &C::linhaCedente, 10},
        {Nome("txtCodigoCedente", s), v, y + h, vw, 40 * f, o.legendaCodigo, &C::codigoCedente, 12, false, Alinhamento::Direita},
        {Nome("txtDataDocumento", s), o.x, y + 66 * f, 110 * e, h, "Data do Documento", &C::dataDocumento},
        {Nome("txtNumeroDocumento", s), col(110), y + 66 * f, 160 * e, h, o.legendaNumeroDocumento, &C::numeroDocumento},
        {Nome("txtEspecieDoc", s), col(270), y + 66 * f, 80 * e, h, o.legendaEspecieDoc, &C::especieDoc},
        {Nome("txtAceite", s), col(350), y + 66 * f, 70 * e, h, "Aceite", o.aceite},
        {Nome("txtDataProcessamento", s), col(420), y + 66 * f, 154 * e, h, "Data do Processamento", o.dataProcessamento},
        {Nome("txtNossoNumero", s), v, y + 66 * f, vw, h, "Nosso Número", &C::nossoNumero, 12, false, Alinhamento::Direita},
        {Nome("txtUsoBanco", s), o.x, y + 92 * f, 110 * e, h, "Uso do Banco", &C::usoBanco},
        {Nome("txtCarteira", s), col(110), y + 92 * f, 90 * e, h, "Carteira", o.carteira},
        {Nome("txtEspecie", s), col(200), y + 92 * f, 70 * e, h, o.legendaEspecie, o.especie},
        {Nome("txtQuantidade", s), col(270), y + 92 * f, 150 * e, h, "Quantidade", nullptr},
        {Nome("txtValorMoeda", s), col(420), y + 92 * f, 154 * e, h, "Valor", nullptr},
        {Nome("txtValorDocumento", s), v, y + 92 * f, vw, h, "( = ) Valor do Documento", o.valor, 12, true, Alinhamento::Direita},
        {Nome("txtInstrucoes", s), o.x, yInst, v - o.x, altInst, o.legendaInstrucoes, o.instrucoes, o.fonteInstrucoes, false,
         Alinhamento::Esquerda, true, "Courier New"},
        {Nome("txtNomePagador", s), o.x, yPag, v - o.x, hp, "Pagador:", &C::nomePagador, 10},
        {Nome("txtEndPagador", s), o.x, yPag + hp * 0.4, v - o.x, 12 * f, nullptr, o.pagador2, 9, false, Alinhamento::Esquerda, false, nullptr, false},
        {Nome("txtCpfCnpjPagador", s), v, yPag, vw, hp / 2, "CPF / CNPJ", &C::cpfCnpjPagador, 10},
        {Nome("txtCodigoBaixa", s), v, yPag + hp / 2, vw, hp / 2, "Código de Baixa", nullptr},
        {Nome("txtNomeSacadorAval", s), o.x + 82, yPag + hp * 0.7, (v - o.x) * 0.45 - 82, 15, nullptr, o.avalista, 9, false,
         Alinhamento::Esquerda, false, nullptr, false},
    });
    if (o.pagador3)
        c.push_back({Nome("txtCidadePagador", s), o.x, yPag + hp * 0.4 + 12 * f, v - o.x, 12 * f, nullptr, o.pagador3, 9, false, Alinhamento::Esquerda,
                     false, nullptr, false});
    if (o.enderecoAvalista)
        c.push_back({Nome("txtEndSacadorAval", s), o.x + (v - o.x) * 0.45, yPag + hp * 0.7, (v - o.x) * 0.55, 15, nullptr,
                     o.enderecoAvalista, 9, false, Alinhamento::Esquerda, false, nullptr, false});
    Caixa endereco{Nome("txtEndCedente", s), o.x, y + h + 22 * f, v - o.x, 18 * f, nullptr, o.enderecoCedente, 9, false, Alinhamento::Esquerda,
                   true, nullptr, false};
    // Two boxes of one name, for texts under 74 characters and from 74 on. The first is pushed as
    // a copy before `endereco` is changed into the second, which the common push below adds.
    if (o.enderecoCedente8ou9) {
        endereco.px = 12;  // 9 pt
        endereco.comprimentoAbaixoDe = 74;
        c.push_back(endereco);
        endereco.px = 96.0 / 72.0 * 8;  // 8 pt
        endereco.comprimentoAbaixoDe = 0;
        endereco.comprimentoDesde = 74;
    }
    c.push_back(endereco);
    // Lies over the last 48 of the 110 units of "Uso do Banco" (62 + 48 = 110), without a frame of
    // its own because that box already draws one.
    Caixa cip{Nome("txtCIP", s), o.x + 62 * e, y + 92 * f, 48 * e, h, "CIP", &C::cip};
    cip.moldura = false;
    cip.soCip = !o.cipSempre;
    c.push_back(cip);
    for (size_t i = 0; i < o.valores.size(); ++i)
        c.push_back({Nome(QByteArray("txtValor" + QByteArray::number(int(i + 1))).constData(), s), v, yInst + h * double(i), vw, h,
                     o.valores[i], nullptr});
    // Fonts shrink with the grid but not below 7 pixels: at a scale of 0.7 a 12 becomes 8.4, and a
    // 9 stays at 7 instead of 6.3. This has to follow the last push, or later boxes would keep
    // their full size.
    if (f < 1)
        for (size_t i = primeira; i < c.size(); ++i) c[i].px = std::max(7.0, c[i].px * f);
    b.textos.push_back({Nome("lblSacadorAval", s), o.x + 2, yPag + hp * 0.7 + 2, 80, 9, "Beneficiário Final:"});
    // The QR code sits inside the instructions, 6 left of the value column. Its side is not
    // scaled: on the booklet 10 + 68 fills exactly the 78 of three value rows, so a larger one
    // would run into the payer block.
    if (o.qr) b.figuras.push_back({o.qr, Imagem::QrPix, v - o.qrLado - 6, yInst + 10 * f, o.qrLado, o.qrLado});
    const double yFim = yPag + hp;
    if (o.barras) b.figuras.push_back({o.barras, Imagem::CodigoBarras, o.x + report::mm(5), yFim + o.folgaBarras, 0, o.alturaBarras});
    if (o.autenticacao)
        b.textos.push_back({Nome("lblAutenticacao", s), v - 120, yFim + 4, vw + 120, 10, o.autenticacao, 8, false, Alinhamento::Direita});
    return yFim;
}

// Places the nine return reasons in the left 52% of the width and the receipt, with two date and
// signature lines, in the rest. The band's name ends each element's name, so two bands of one
// report can both carry the block.
void MotivosEntrega(Banda &b, double x, double y, double largura, const char *titulo, const char *recebemos,
                    const char *caracteristicas, double primeiraAssinatura, double entreAssinaturas)
{
    static const char *const motivos[] = {"[   ] Mudou-se", "[   ] Ausente", "[   ] Não existe nº. indicado",
                                          "[   ] Recusado", "[   ] Não procurado", "[   ] Endereço insuficiente",
                                          "[   ] Desconhecido", "[   ] Falecido", "[   ] Outros (anotar no verso)"};
    const double direita = x + largura * 0.52;
    b.textos.push_back({NomeGuardado(QByteArray("lblMotivoEntrega") + b.nome), x, y, largura * 0.5, 10, titulo});
    // three columns in the room left of the receipt's signatures, each motive whole in its column
    const double coluna = (direita - x - 6) / 3;
    // Fills column by column: i = 5 gives column 1 and row 2. The third column ends 2 pixels
    // before `direita`, thanks to the 6 taken off the width and the start at 4.
    for (int i = 0; i < 9; ++i)
        b.textos.push_back({NomeGuardado("lblMotivo" + QByteArray::number(i + 1) + b.nome), x + 4 + (i / 3) * coluna,
                            y + 12 + (i % 3) * 12.0, coluna, 10, motivos[i], 7});
    const double w = x + largura - direita;
    b.textos.push_back({NomeGuardado(QByteArray("lblRecebemos") + b.nome), direita, y, w, 10, recebemos});
    b.textos.push_back({NomeGuardado(QByteArray("lblCaracteristicas") + b.nome), direita, y + 11, w, 10, caracteristicas});
    // Each line has 60 for the date, a gap of 10 and the remaining w - 70 for the signature, with
    // the captions 2 below the rules. The second line is `entreAssinaturas` lower than the first.
    for (int k = 0; k < 2; ++k) {
        const double yl = y + primeiraAssinatura + entreAssinaturas * k;
        b.textos.push_back({NomeGuardado("lblData" + QByteArray::number(k + 1) + b.nome), direita, yl + 2, 60, 10, "Data"});
        b.textos.push_back({NomeGuardado("lblAssinatura" + QByteArray::number(k + 1) + b.nome), direita + 70, yl + 2, w - 70, 10, "Assinatura"});
        b.reguas.push_back({direita, yl, direita + 60, yl, 0.5});
        b.reguas.push_back({direita + 70, yl, x + largura, yl, 0.5});
    }
}

}  // namespace LayoutsBoleto
