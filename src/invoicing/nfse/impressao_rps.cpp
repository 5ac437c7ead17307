/*
 * Lays out a provisional service receipt as a report, turning measures in millimetres into the
 * engine's units as it places them. An optional heading band comes first, then the framed
 * identification of provider and taker, the column titles, a detail band fed by one row for each
 * service line, and a closing band with the values. The amounts arrive already worked out in the
 * document's data: here they are only formatted and positioned. One column table drives both the
 * titles and the detail fields, so the two stay aligned.
 */
#include "invoicing/nfse/impressao_rps.h"

#include <QImage>

namespace nfse {

namespace {

// Converts millimetres to units of 96 to the inch: 25.4 mm gives 96, and the 200 mm page width
// gives about 755.9.
double mmRps(double v) { return v * 96.0 / 25.4; }

QString brRps(Currency c) { return c.toStringBR(2, true); }

// Picks the mask by length, so it expects bare digits: 11222333000181 becomes 11.222.333/0001-81,
// and with no CNPJ the CPF 12345678901 becomes 123.456.789-01. Text of another length is printed
// as it came, and a CNPJ that is present always wins over the CPF.
QString documentoImpresso(const QString& cnpj, const QString& cpf = {})
{
    if (cnpj.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5").arg(cnpj.mid(0, 2), cnpj.mid(2, 3), cnpj.mid(5, 3), cnpj.mid(8, 4), cnpj.mid(12, 2));
    if (cnpj.isEmpty() && cpf.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(cpf.mid(0, 3), cpf.mid(3, 3), cpf.mid(6, 3), cpf.mid(9, 2));
    return cnpj.isEmpty() ? cpf : cnpj;
}

// Label and value side by side in a band, one row at `y`.
void parRps(report::Banda& b, const QString& nome, double x, double y, double largura, const QString& rotulo, const QString& valor)
{
    // The label takes the first 32 mm of `largura` and the value the rest, so `largura` must be
    // greater than 32. For "numero", at x 3 and 60 wide, the label runs from 3 to 35 and the value
    // from 35 to 63. The "_r" suffix keeps the two object names apart.
    b.texto(nome + QStringLiteral("_r"), QRectF(mmRps(x), mmRps(y), mmRps(32), mmRps(4.5)), rotulo, report::Fonte::arial(8, true));
    b.texto(nome, QRectF(mmRps(x + 32), mmRps(y), mmRps(largura - 32), mmRps(4.5)), valor, report::Fonte::arial(8));
}

}  // namespace

std::unique_ptr<report::Relatorio> RelatorioRps(const DadosRps& d, const CabecalhoRps& c)
{
    using namespace report;
    auto r = std::make_unique<Relatorio>();
    r->titulo = QStringLiteral("RPS %1").arg(d.numero);
    r->papel = Papel::a4();
    // Usable width in millimetres, within A4's 210. The positions written out below count on it,
    // such as the 194 mm rows that start at 3 and leave 3 at the right, so changing it alone does
    // not reflow the page.
    const double w = 200;

    // A path that is empty or cannot be read as a picture loads as a null image, which is what the
    // tests below rely on instead of looking at the path.
    const QImage logoPrefeitura(c.logoPrefeitura), logoPrestador(c.logoPrestador);
    // Any one of the three is enough for the band. With none of them it is not added at all, so no
    // blank 22 mm strip is left above the receipt.
    if (!c.nomePrefeitura.isEmpty() || !logoPrefeitura.isNull() || !logoPrestador.isNull()) {
        Banda& prefeitura = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("Prefeitura"), mmRps(22));
        if (!logoPrefeitura.isNull())
            prefeitura.imagem(QStringLiteral("logo_prefeitura"), QRectF(0, mmRps(1), mmRps(30), mmRps(20)), logoPrefeitura);
        // The name runs from 32 to 168 mm, which leaves 2 mm between it and the 30 mm logo on
        // either side. It stays centred on the page even when one logo is absent.
        prefeitura.texto(QStringLiteral("prefeitura"), QRectF(mmRps(32), mmRps(7), mmRps(w - 64), mmRps(8)), c.nomePrefeitura,
                         Fonte::arial(12, true), Alinhamento::Centro);
        if (!logoPrestador.isNull())
            prefeitura.imagem(QStringLiteral("logo_prestador"), QRectF(mmRps(w - 30), mmRps(1), mmRps(30), mmRps(20)), logoPrestador);
    }
    // The band is 2 mm taller than its frame. Its last row starts at 65 and ends at 69.5, inside
    // the 72 mm frame, so another row needs both heights enlarged.
    Banda& topo = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("Cabecalho"), mmRps(74));
    topo.retangulo(QStringLiteral("moldura"), QRectF(0, 0, mmRps(w), mmRps(72)));
    topo.texto(QStringLiteral("titulo"), QRectF(0, mmRps(2), mmRps(w), mmRps(7)), QStringLiteral("RECIBO PROVISÓRIO DE SERVIÇOS - RPS"),
               Fonte::arial(13, true), Alinhamento::Centro);
    parRps(topo, QStringLiteral("numero"), 3, 11, 60, QStringLiteral("Número:"), QString::number(d.numero));
    parRps(topo, QStringLiteral("serie"), 70, 11, 60, QStringLiteral("Série:"), d.serie);
    parRps(topo, QStringLiteral("emissao"), 135, 11, 62, QStringLiteral("Emissão:"), d.emissao.toString(QStringLiteral("dd/MM/yyyy")));
    parRps(topo, QStringLiteral("natureza"), 3, 16, 127, QStringLiteral("Natureza:"), d.natureza);
    // Only the exact status "1" prints as cancelled; every other value, an empty one included,
    // prints as normal.
    parRps(topo, QStringLiteral("situacao"), 135, 16, 62, QStringLiteral("Situação:"),
        d.status == QLatin1String("1") ? QStringLiteral("CANCELADO") : QStringLiteral("NORMAL"));
    topo.linha(QStringLiteral("l1"), QPointF(0, mmRps(22)), QPointF(mmRps(w), mmRps(22)));
    topo.texto(QStringLiteral("prestador_t"), QRectF(mmRps(3), mmRps(23), mmRps(100), mmRps(5)), QStringLiteral("PRESTADOR DE SERVIÇOS"),
               Fonte::arial(9, true));
    parRps(topo, QStringLiteral("prestador"), 3, 28, 194, QStringLiteral("Razão Social:"), d.prestador.razaoSocial);
    parRps(topo, QStringLiteral("prestador_cnpj"), 3, 33, 90, QStringLiteral("CNPJ:"),
        documentoImpresso(d.prestador.cnpj));
    parRps(topo, QStringLiteral("prestador_im"), 100, 33, 97, QStringLiteral("Inscr. Municipal:"), d.prestador.inscricaoMunicipal);
    topo.linha(QStringLiteral("l2"), QPointF(0, mmRps(39)), QPointF(mmRps(w), mmRps(39)));
    const TomadorRps& t = d.tomador;
    topo.texto(QStringLiteral("tomador_t"), QRectF(mmRps(3), mmRps(40), mmRps(100), mmRps(5)), QStringLiteral("TOMADOR DE SERVIÇOS"),
               Fonte::arial(9, true));
    parRps(topo, QStringLiteral("tomador"), 3, 45, 194, QStringLiteral("Nome/Razão:"), t.razaoSocial);
    parRps(topo, QStringLiteral("tomador_doc"), 3, 50, 90, QStringLiteral("CPF/CNPJ:"), documentoImpresso(t.cnpj, t.cpf));
    parRps(topo, QStringLiteral("tomador_im"), 100, 50, 97, QStringLiteral("Inscr. Municipal:"), t.inscricaoMunicipal);
    parRps(topo, QStringLiteral("tomador_end"), 3, 55, 194, QStringLiteral("Endereço:"),
        QStringList{t.logradouro, t.numero, t.bairro}.join(QStringLiteral(", ")));
    // The dash is written only when there is a state to follow it.
    parRps(topo, QStringLiteral("tomador_cidade"), 3, 60, 120, QStringLiteral("Município:"),
        t.uf.isEmpty() ? t.cidade : t.cidade + QStringLiteral(" - ") + t.uf);
    parRps(topo, QStringLiteral("tomador_cep"), 130, 60, 67, QStringLiteral("CEP:"), t.cep);
    parRps(topo, QStringLiteral("tomador_email"), 3, 65, 194, QStringLiteral("E-mail:"), t.email);

    Banda& colunas = r->adicionarBanda(PapelBanda::CabecalhoColunas, QStringLiteral("Colunas"), mmRps(6));
    // Each column starts where the one before ends (0+20, 20+100, 120+28, 148+22, 170+30 = 200),
    // so widening one means moving those after it. `nome` is also the key by which the detail band
    // finds its value, and must match a field name of the data view below.
    const struct {
        const char* nome;
        const char* titulo;
        double x, largura;
        Alinhamento a;
    } cols[] = {{"codigo", "Código", 0, 20, Alinhamento::Esquerda},
                {"descricao", "Descrição do Serviço", 20, 100, Alinhamento::Esquerda},
                {"valor", "Valor Un.", 120, 28, Alinhamento::Direita},
                {"qtd", "QTD.", 148, 22, Alinhamento::Direita},
                {"total", "Valor Total", 170, 30, Alinhamento::Direita}};
    // The titles carry accents and are read as UTF-8, while the names are plain ASCII. Inside this
    // loop `c` is a column and hides the heading parameter of the same name.
    for (const auto& c : cols)
        colunas.texto(QStringLiteral("t_") + QString::fromLatin1(c.nome), QRectF(mmRps(c.x), mmRps(1), mmRps(c.largura), mmRps(4.5)),
                      QString::fromUtf8(c.titulo), Fonte::arial(8, true), c.a);
    colunas.linha(QStringLiteral("lc"), QPointF(0, mmRps(5.8)), QPointF(mmRps(w), mmRps(5.8)));

    auto itens = std::make_shared<VisaoDados>(QStringList{QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("valor"),
                                                          QStringLiteral("qtd"), QStringLiteral("total")});
    // The values go in by position, in the order of the field names just given to the view;
    // swapping two here would print them under the wrong titles.
    for (const ItemRps& i : d.itens)
        itens->adicionar({i.codigo, i.descricao, brRps(i.valorUnitario), i.quantidade.toStringBR(2), brRps(i.valorTotal)});
    Banda& linhas = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("Itens"), mmRps(4.8));
    linhas.dados = itens;
    for (const auto& c : cols)
        linhas.campo(QString::fromLatin1(c.nome), QRectF(mmRps(c.x), mmRps(0.3), mmRps(c.largura), mmRps(4.3)), QString::fromLatin1(c.nome),
                     Fonte::arial(8), c.a);

    const ValoresRps& v = d.valores;
    Banda& resumo = r->adicionarBanda(PapelBanda::Resumo, QStringLiteral("Valores"), mmRps(62));
    resumo.linha(QStringLiteral("lr"), QPointF(0, mmRps(1)), QPointF(mmRps(w), mmRps(1)));
    // The observations have a fixed box from 3 to 15 mm, just above the first row of values at 16.
    resumo.memo(QStringLiteral("observacoes"), QRectF(mmRps(3), mmRps(3), mmRps(194), mmRps(12)), d.observacoes.join(QStringLiteral("\n")), Fonte::arial(8),
                false);
    // The order here is the order on paper, read left to right and then down. The rate shares the
    // money format, and its label carries the percent sign.
    const std::pair<QString, Currency> valores[] = {
        {QStringLiteral("Valor Total dos Serviços"), v.servicos}, {QStringLiteral("Valor das Deduções"), v.deducoes},
        {QStringLiteral("Desconto Incondicionado"), v.descontoIncondicionado}, {QStringLiteral("Base de Cálculo"), v.baseCalculo},
        {QStringLiteral("Alíquota do ISS (%)"), v.aliquota}, {QStringLiteral("Valor do ISS"), v.iss},
        {QStringLiteral("Valor do ISS Retido"), v.issRetido}, {QStringLiteral("Valor do PIS"), v.pis},
        {QStringLiteral("Valor do Cofins"), v.cofins}, {QStringLiteral("Valor do INSS"), v.inss},
        {QStringLiteral("Valor do IR"), v.ir}, {QStringLiteral("Valor do CSLL"), v.csll}};
    int n = 0;
    for (const auto& [rotulo, valor] : valores) {
        // Even entries go left and odd ones right, with the integer division moving down 5 mm
        // every second entry. Entry 0 lands at (3, 16), entry 1 at (103, 16) and entry 11 at (103,
        // 41). Twelve entries fill the space: a thirteenth would start at 46 and run to 50.5, into
        // the net value at 50.
        const double x = n % 2 ? 103 : 3, y = 16 + (n / 2) * 5;
        resumo.texto(QStringLiteral("v_r%1").arg(n), QRectF(mmRps(x), mmRps(y), mmRps(60), mmRps(4.5)), rotulo, Fonte::arial(8, true));
        resumo.texto(QStringLiteral("v%1").arg(n), QRectF(mmRps(x + 60), mmRps(y), mmRps(34), mmRps(4.5)), brRps(valor), Fonte::arial(8),
                     Alinhamento::Direita);
        ++n;
    }
    resumo.texto(QStringLiteral("liquido_r"), QRectF(mmRps(3), mmRps(50), mmRps(100), mmRps(6)), QStringLiteral("VALOR LÍQUIDO DA NFS-e"),
                 Fonte::arial(11, true));
    resumo.texto(QStringLiteral("liquido"), QRectF(mmRps(103), mmRps(50), mmRps(94), mmRps(6)), QStringLiteral("R$ ") + brRps(v.liquido),
                 Fonte::arial(11, true), Alinhamento::Direita);
    // The access key decides whether this line appears; a number without a key prints nothing. It
    // ends at 61.5 mm, just inside the 62 mm band.
    if (!d.chaveNFSe.isEmpty())
        resumo.texto(QStringLiteral("nfse"), QRectF(mmRps(3), mmRps(57), mmRps(194), mmRps(4.5)),
                     QStringLiteral("NFS-e nº %1 - Chave de acesso: %2").arg(d.numeroNFSe, d.chaveNFSe), Fonte::arial(8, true));
    return r;
}

}  // namespace nfse
