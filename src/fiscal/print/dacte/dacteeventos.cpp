// The CT-e event print and the voiding print: one A4 page layout, with per-type rows of the detail
// box; the issuer's and payer's blocks come from the CT-e when one is given.
#include "fiscal/print/dacte/dactelayouts.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/print/dacte/dacterl.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/fontes.h"
#include "platform/report/relatorio.h"

using namespace danfe;
using namespace report;
using cte::TCTe;

namespace dacte {

namespace {

// Page width that the blocks share. The column positions and widths below are literals that add up
// to it, such as 560 + 182 for name and tax number, or 150 + 350 + 242 in the event box. A change
// here has to be carried into those numbers, or the cells no longer end where the frames and
// titles do.
constexpr double kLarguraEv = 742;

// The default is regular weight. Sizes are in points, while the rectangles use the layout's own
// units, so a larger size also needs a check of the cell heights in celulaEv.
Fonte fonteEv(double pontos, bool negrito = false)
{
    Fonte f;
    f.familia = QStringLiteral("Times New Roman");
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

// Draws a framed cell 26 high, so callers stack rows at y, y + 26, y + 52. The frame is named with
// the suffix _q and the caption with _r, and the value keeps the bare name. An empty value adds no
// item under the bare name, so a lookup by that name finds nothing while the frame and caption
// still print.
void celulaEv(Banda& b, const QString& nome, double x, double y, double w, const QString& rotulo, const QString& valor, bool negrito = false)
{
    b.retangulo(nome + QStringLiteral("_q"), QRectF(x, y, w, 26), 0.5);
    b.texto(nome + QStringLiteral("_r"), QRectF(x + 2, y + 1, w - 4, 9), rotulo, fonteEv(6));
    if (!valor.isEmpty()) b.texto(nome, QRectF(x + 2, y + 11, w - 4, 14), valor, fonteEv(9.75, negrito));
}

// The title takes the top 16 units of a band, which is why the first row of cells below it starts
// at y = 16.
void tituloEv(Banda& b, const QString& nome, const QString& texto)
{
    b.texto(nome, QRectF(0, 0, kLarguraEv, 16), texto, fonteEv(10, true));
}

// Tests for production alone, so whatever else the field holds prints the text without fiscal
// value.
QString ambiente(TpcnTipoAmbiente a) { return a == taProducao ? QStringLiteral("PRODUÇÃO") : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL"); }

// Values of the event prints always carry a "," decimal separator, whatever the machine's locale.
QString semMilhar(double v, int casas) { return QString::number(v, 'f', casas).replace(u'.', u','); }
// Rounds to two places as Currency before the conversion to double, so the binary value only has
// to be formatted. The raw integer counts ten-thousandths: 1234.56 is held as 12345600, is divided
// by 10000 and comes out as "1234,56". No thousands separator is inserted.
QString semMilhar(Currency v) { return QString::fromLatin1(QByteArray::number(double(v.roundTo(2).raw()) / 10000.0, 'f', 2)).replace(u'.', u','); }

// The captions of one event type: pagina heads the page, caixa the event box and detalhe the
// detail box. An empty pagina means the type has no texts of its own.
struct Textos {
    QString pagina, caixa, detalhe;
};

// MontarEventoCTe takes a non-empty pagina as the sign that the type is known, so a new case must
// fill it. It also needs its case in linhasDoTipo, because the two switches cover the same types;
// without it the detail box prints its caption and no text.
Textos textosDoTipo(TpcnTpEvento t)
{
    switch (t) {
    case teCCe: return {QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"), QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"), QStringLiteral("CONDIÇÕES DE USO")};
    case teCancelamento: return {QStringLiteral("CANCELAMENTO"), QStringLiteral("CANCELAMENTO"), QStringLiteral("DESCRIÇÃO")};
    case teEPEC:
        return {QStringLiteral("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC"), QStringLiteral("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA"),
                QStringLiteral("DESCRIÇÃO")};
    case teMultiModal: return {QStringLiteral("REGISTROS DO MULTIMODAL"), QStringLiteral("REGISTROS DO MULTIMODAL"), QStringLiteral("DESCRIÇÃO")};
    case tePrestDesacordo:
        return {QStringLiteral("PRESTAÇÃO DE SERVIÇO EM DESACORDO"), QStringLiteral("PRESTAÇÃO DE SERVIÇO EM DESACORDO"), QStringLiteral("JUSTIFICATIVA")};
    case teGTV: return {QStringLiteral("INFORMAÇÕES DA GTV"), QStringLiteral("INFORMAÇÕES DA GTV"), QStringLiteral("INFORMAÇÕES DO GTV")};
    case teComprEntrega: return {QStringLiteral("COMPROVANTE DE ENTREGA"), QStringLiteral("COMPROVANTE DE ENTREGA"), QStringLiteral("DESCRIÇÃO")};
    case teCancComprEntrega:
        return {QStringLiteral("CANCELAMENTO DO COMPROVANTE DE ENTREGA"), QStringLiteral("CANCELAMENTO DO COMPROVANTE DE ENTREGA"), QStringLiteral("DESCRIÇÃO")};
    case teCancPrestDesacordo:
        return {QStringLiteral("CANCELAMENTO PRESTAÇÃO DE SERVIÇO EM DESACORDO"), QStringLiteral("CANCELAMENTO PRESTAÇÃO DE SERVIÇO EM DESACORDO"),
                QStringLiteral("DESCRIÇÃO")};
    // All three texts stay empty, which sends MontarEventoCTe to its fallback captions.
    default: return {};
    }
}

// Returns the detail box text, one entry per intended line. The caller joins the entries and wraps
// them to the box width, so a long entry can take several printed lines. An empty result still
// prints a box of the minimum height.
QStringList linhasDoTipo(const TEventoCTeImpressao& ev)
{
    switch (ev.tpEvento) {
    case teCCe:
        // Fixed conditions of use that take nothing from the event; the corrections themselves go
        // to a band of their own. The first two entries are one sentence split in two, so they
        // must stay in this order.
        return {QStringLiteral("A Carta de Correção e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de carta de "
                               "correcao, para regularização"),
                QStringLiteral("de erro ocorrido na emissão de documentos fiscais relativos a prestação de serviço de transporte, desde que o erro nao "
                               "esteja relacionado com:"),
                QStringLiteral("I - as variaveis que determinam o valor do imposto tais como: base de calculo, alíquota, diferença de preço, quantidade, "
                               "valor da prestação;"),
                QStringLiteral("II - a correção de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do destinatário;"),
                QStringLiteral("III - a data de emissão ou de saída.")};
    case teCancelamento:
        return {QStringLiteral("Protocolo do CTe Cancelado: ") + ev.nProt, QStringLiteral("Motivo do Cancelamento    : ") + ev.xJust,
                QStringLiteral("Chave do CTe Cancelado    : ") + ev.chave};
    case teEPEC:
        return {QStringLiteral("Motivo do EPEC     : ") + ev.xJust, QStringLiteral("Valor do ICMS      : ") + semMilhar(ev.vICMS),
                QStringLiteral("Valor da Prestação : ") + semMilhar(ev.vTPrest), QStringLiteral("Valor da Carga     : ") + semMilhar(ev.vCarga),
                QStringLiteral("UF de inicio/fim da prestação: ") + ev.UFIni + QStringLiteral(" / ") + ev.UFFim};
    case teMultiModal: return {QStringLiteral("Registro : ") + ev.xRegistro, QStringLiteral("Documento: ") + ev.nDoc};
    case tePrestDesacordo: return {ev.xOBS};
    case teGTV:
        // first() needs a non-empty list, so an event without entries returns here with no lines.
        if (ev.infGTV.isEmpty()) return {};
        return {QStringLiteral("Documento    : ") + ev.infGTV.first().nDoc, QStringLiteral("Identificador: ") + ev.infGTV.first().id};
    case teComprEntrega:
        // Coordinates take the double overload with six places, so -23.55052 prints as
        // "-23,550520". A coordinate left at its default prints as "0,000000" and not as a blank.
        return {QStringLiteral("Documento: ") + ev.nDoc, QStringLiteral("Nome     : ") + ev.xNome,
                QStringLiteral("Latitude : ") + semMilhar(ev.latitude, 6), QStringLiteral("Longitude: ") + semMilhar(ev.longitude, 6)};
    // This type reads the cancelled event's protocol from nProtCE, whereas the cancellation of the
    // disagreement event reads nProt.
    case teCancComprEntrega: return {QStringLiteral("Protocolo do Evento Cancelado: ") + ev.nProtCE};
    case teCancPrestDesacordo: return {QStringLiteral("Protocolo do Evento de Prestação Cancelado: ") + ev.nProt};
    default: return {};
    }
}

// Prints one party as a heading and three rows of cells, 16 + 3 * 26 = 94 high, which fits the
// bands of 98 used by the callers. The prefix p makes the item names, so "rllEmit" gives
// rllEmitNome and rllEmitCNPJ, and two parties in one report need different prefixes. Empty
// arguments leave the captions standing.
void blocoParte(Banda& b, const QString& p, double y, const QString& tit, const QString& nome, const QString& doc, const QString& rotDoc,
                const QString& lgr, const QString& nro, const QString& bairro, int cep, const QString& mun, const QString& uf, const QString& fone,
                const QString& ie)
{
    b.texto(p + QStringLiteral("_t"), QRectF(0, y, kLarguraEv, 16), tit, fonteEv(10, true));
    celulaEv(b, p + QStringLiteral("Nome"), 0, y + 16, 560, QStringLiteral("NOME / RAZÃO SOCIAL"), nome);
    celulaEv(b, p + QStringLiteral("CNPJ"), 560, y + 16, 182, rotDoc, doc.isEmpty() ? QString() : formatarCNPJCPF(digitos(doc)));
    celulaEv(b, p + QStringLiteral("Endereco"), 0, y + 42, 460, QStringLiteral("ENDEREÇO"), lgr.isEmpty() ? QString() : lgr + QStringLiteral(", ") + nro);
    celulaEv(b, p + QStringLiteral("Bairro"), 460, y + 42, 182, QStringLiteral("BAIRRO"), bairro);
    // The postal code is a number with no empty state, so the name decides whether there is a
    // party to print it for. Without this test a missing party would show a formatted zero.
    celulaEv(b, p + QStringLiteral("CEP"), 642, y + 42, 100, QStringLiteral("CEP"), nome.isEmpty() ? QString() : formatarCEP(cep));
    // The state prints only along with a municipality, which avoids a lone " - " in the cell.
    celulaEv(b, p + QStringLiteral("Municipio"), 0, y + 68, 360, QStringLiteral("MUNICÍPIO"), mun.isEmpty() ? QString() : mun + QStringLiteral(" - ") + uf);
    celulaEv(b, p + QStringLiteral("Fone"), 360, y + 68, 200, QStringLiteral("FONE / FAX"), formatarFone(fone));
    celulaEv(b, p + QStringLiteral("IE"), 560, y + 68, 182, QStringLiteral("INSCRIÇÃO ESTADUAL"), ie);
}

// The issuer of the CT-e, or the captions alone without one.
void emitente(Relatorio& r, const TCTe* c)
{
    Banda& b = r.adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbEmitente"), 98);
    // The voiding print passes on its own pointer, which may be null. The band keeps the same
    // height either way, so the bands below do not move.
    if (!c) {
        blocoParte(b, QStringLiteral("rllEmit"), 0, QStringLiteral("EMITENTE"), {}, {}, QStringLiteral("CNPJ"), {}, {}, {}, 0, {}, {}, {}, {});
        return;
    }
    const auto& e = c->Emit.enderEmit;
    blocoParte(b, QStringLiteral("rllEmit"), 0, QStringLiteral("EMITENTE"), c->Emit.xNome, c->Emit.CNPJ, QStringLiteral("CNPJ"), e.xLgr, e.nro, e.xBairro,
               e.CEP, e.xMun, e.UF, e.fone, c->Emit.IE);
}

// creditoPadrao decides what happens when both Sistema and Usuario are empty: the voiding print
// passes true and gets the default Sistema of a freshly built RIDOzDFeReport, the event print
// passes false and keeps the composed text.
void rodape(Relatorio& r, const RIDOzCTeDACTeRL& d, bool creditoPadrao)
{
    Banda& rod = r.adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("rlbRodape"), 16);
    rod.linha(QStringLiteral("rod_l"), QPointF(0, 1), QPointF(kLarguraEv, 1), 0.5);
    rod.texto(QStringLiteral("rllDataHoraImpressao"), QRectF(0, 3, 300, 10), QStringLiteral("DATA E HORA DA IMPRESSÃO: "), fonteEv(7));
    QString sistema = d.Sistema + QStringLiteral(" - ") + d.Usuario;
    // with neither text the footer still names what printed it
    if (creditoPadrao && d.Sistema.isEmpty() && d.Usuario.isEmpty()) sistema = RIDOzDFeReport().Sistema;
    rod.texto(QStringLiteral("rllSistema"), QRectF(300, 3, kLarguraEv - 300, 10), sistema, fonteEv(7), Alinhamento::Direita);
}

}  // namespace

// Adds the bands from top to bottom: page head, CT-e with issuer and payer, event box, detail box,
// corrections and footer. A null c drops the three CT-e bands and leaves the rest. The detail box
// and the corrections depend on the event type and the environment.
std::shared_ptr<Relatorio> MontarEventoCTe(const TEventoCTeImpressao& ev, const TCTe* c, const RIDOzCTeDACTeRL& d)
{
    auto r = std::make_shared<Relatorio>();
    r->papel = Papel::a4();
    TDFeReportFortes::AjustarMargem(*r, d);
    r->titulo = QStringLiteral("Evento: ") + numeroAgrupado(ev.nSeqEvento);
    const Textos tx = textosDoTipo(ev.tpEvento);
    // A type without texts borrows the captions of the correction letter. It does not get the
    // corrections band, since that one tests tpEvento itself.
    const bool conhecido = !tx.pagina.isEmpty();
    const QString tituloPagina = conhecido ? tx.pagina : QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA");

    Banda& cab = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("rlbTitulo"), 62);
    cab.retangulo(QStringLiteral("cab_q"), QRectF(0, 0, kLarguraEv, 60), 0.5);
    cab.texto(QStringLiteral("rllTituloEvento"), QRectF(0, 5, kLarguraEv, 18), tituloPagina, fonteEv(12, true), Alinhamento::Centro);
    cab.texto(QStringLiteral("rllLinha1"), QRectF(0, 26, kLarguraEv, 13), QStringLiteral("Não possui valor fiscal, simples representação do evento indicado abaixo."),
              fonteEv(9), Alinhamento::Centro);
    cab.texto(QStringLiteral("rllLinha2"), QRectF(0, 41, kLarguraEv, 13), QStringLiteral("CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA."),
              fonteEv(9), Alinhamento::Centro);

    if (c) {
        Banda& b = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbCTe"), 74);
        tituloEv(b, QStringLiteral("rllCTeTit"), QStringLiteral("CONHECIMENTO DE TRANSPORTE ELETRÔNICO - CT-e"));
        celulaEv(b, QStringLiteral("rllModelo"), 0, 16, 70, QStringLiteral("MODELO"), QString::number(c->ide.modelo));
        celulaEv(b, QStringLiteral("rllSerie"), 70, 16, 70, QStringLiteral("SÉRIE"), QString::number(c->ide.serie));
        celulaEv(b, QStringLiteral("rllNumCTe"), 140, 16, 130, QStringLiteral("NÚMERO"), numeroAgrupado(c->ide.nCT));
        celulaEv(b, QStringLiteral("rllEmissao"), 270, 16, 130, QStringLiteral("DATA E HORA DE EMISSÃO"), dataHora(c->ide.dhEmi));
        celulaEv(b, QStringLiteral("rllChave"), 0, 42, 400, QStringLiteral("Chave de acesso"), FormatarChaveAcesso(digitos(c->infCTe.Id)));
        // The barcode reads its value through the expression Param.pChave, so the parameter name
        // here and the one in that expression must change together. Both the printed key and the
        // barcode start from the digits of the Id.
        r->setParametro(QStringLiteral("pChave"), digitos(c->infCTe.Id));
        b.codigoBarras(QStringLiteral("rliBarCode"), QRectF(420, 18, 310, 50), TipoCodigoBarras::Code128, QStringLiteral("Param.pChave"));
        emitente(*r, c);
        Banda& bt = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbTomador"), 98);
        Parte t;
        // Model 67 carries its payer in toma, while model 57 has to resolve it through Tomador.
        // For other models t stays empty and the block shows captions only. The braces fill Parte
        // by position and four of its members are strings, so a swapped order would compile and
        // print values in the wrong cells.
        if (c->ide.modelo == 67) t = {c->toma.CNPJCPF, c->toma.IE, c->toma.xNome, c->toma.fone, &c->toma.enderToma};
        else if (c->ide.modelo == 57) t = Tomador(*c);
        // A named empty address, so that e can be bound without a null test for each field when
        // the payer has none. It must be declared before e and live as long as it.
        const cte::TEndereco vazio;
        const cte::TEndereco& e = t.ender ? *t.ender : vazio;
        blocoParte(bt, QStringLiteral("rllToma"), 0, QStringLiteral("TOMADOR DO SERVIÇO"), t.xNome, t.CNPJCPF, QStringLiteral("CNPJ / CPF"), e.xLgr, e.nro,
                   e.xBairro, e.CEP, e.xMun, e.UF, t.fone, t.IE);
    }

    Banda& be = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbEvento"), 98);
    // Uses caixa and not the page title, because the two can differ: for EPEC only the page title
    // ends in " - EPEC".
    tituloEv(be, QStringLiteral("rllEventoTit"), conhecido ? tx.caixa : QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"));
    celulaEv(be, QStringLiteral("rllOrgao"), 0, 16, 150, QStringLiteral("ORGÃO"), QString::number(ev.getcOrgao()));
    celulaEv(be, QStringLiteral("rllTipoAmbiente"), 150, 16, 350, QStringLiteral("AMBIENTE"), ambiente(ev.tpAmbiente));
    celulaEv(be, QStringLiteral("rllDataHoraEvento"), 500, 16, 242, QStringLiteral("DATA E HORA DE EMISSÃO DO EVENTO"), dataHora(ev.dhEvento));
    celulaEv(be, QStringLiteral("rllTipoEvento"), 0, 42, 150, QStringLiteral("EVENTO"), ev.getTipoEvento());
    celulaEv(be, QStringLiteral("rllDescricaoEvento"), 150, 42, 450, QStringLiteral("DESCRIÇÃO DO EVENTO"), ev.getDescEvento());
    celulaEv(be, QStringLiteral("rllSequencia"), 600, 42, 142, QStringLiteral("SEQUÊNCIA DO EVENTO"), QString::number(ev.nSeqEvento));
    // The number and the separator are printed even without an answer, so an event left at its
    // defaults shows "0 - ".
    celulaEv(be, QStringLiteral("rllStatus"), 0, 68, 400, QStringLiteral("STATUS"), QString::number(ev.cStat) + QStringLiteral(" - ") + ev.xMotivo);
    // The registration time goes through noFusoDaEmissao with the event's own time as reference;
    // the voiding print formats its receipt time directly.
    celulaEv(be, QStringLiteral("rllProtocolo"), 400, 68, 342, QStringLiteral("N° PROTOCOLO"), ev.retnProt + u' ' + dataHora(noFusoDaEmissao(ev.dhRegEvento, ev.dhEvento)));

    const bool homologacao = ev.tpAmbiente == taHomologacao;
    // An unknown type has no detail text, but in homologation the box is still needed to carry the
    // mark. In production it is left out for such a type.
    if (conhecido || homologacao) {
        const QStringList linhas = conhecido ? linhasDoTipo(ev) : QStringList();
        const Fonte fl = fonteEv(8.25);
        // The text is bounded before it is wrapped, because the box height follows from the number
        // of lines.
        const QString texto = LimitarTexto(linhas.join(u'\n'));
        // Wrapped with the same font and width as the memo below, so the line count gives its true
        // height. A change to one of them must be made in both places. Empty text is kept away
        // from the wrapping so that it counts as zero lines.
        const QStringList quebradas = texto.isEmpty() ? QStringList() : quebrarLinhas(texto, fl, kLarguraEv - 6);
        const double hm = std::max(60.0, alturaLinha(fl) * quebradas.size());
        Banda& bd = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbDetalhe"), 18 + hm + 4);
        tituloEv(bd, QStringLiteral("rllDetalheTit"), conhecido ? tx.detalhe : QStringLiteral("CONDICÕES DE USO"));
        bd.retangulo(QStringLiteral("det_q"), QRectF(0, 16, kLarguraEv, hm + 4), 0.5);
        if (!quebradas.isEmpty()) bd.memo(QStringLiteral("rllMsgDetalhe"), QRectF(3, 18, kLarguraEv - 6, alturaLinha(fl) * quebradas.size()), quebradas.join(u'\n'), fl, false);
        // The mark is added after the memo and centred on the frame: with hm = 60 it runs from y =
        // 34 to 60 inside a frame from 16 to 80.
        if (homologacao)
            bd.texto(QStringLiteral("rllMsgTeste"), QRectF(0, 16 + hm / 2 - 12, kLarguraEv, 26), QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"),
                     fonteEv(20, true), Alinhamento::Centro)
                .cor = QColor(0x80, 0x80, 0x80);
    }
    if (ev.tpEvento == teCCe) {
        // One list per column. Each correction appends one entry to all four, so the joined memos
        // line up row by row and the size of the first list is the row count for all of them.
        QStringList col[4];
        for (const auto& x : ev.infCorrecao)
            col[0] << QString::number(x.nroItemAlterado), col[1] << x.grupoAlterado, col[2] << x.campoAlterado, col[3] << x.valorAlterado;
        const Fonte fc = fonteEv(8.25);
        const double hl = alturaLinha(fc) * col[0].size();
        const double h = std::max(352.0, 30 + hl + 4);
        Banda& bc = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlbCorrecao"), h);
        tituloEv(bc, QStringLiteral("rllCorrecaoTit"), QStringLiteral("CORREÇÃO"));
        bc.retangulo(QStringLiteral("corr_q"), QRectF(0, 16, kLarguraEv, h - 18), 0.5);
        static const QString rot[4] = {QStringLiteral("ITEM"), QStringLiteral("GRUPO"), QStringLiteral("CAMPO"), QStringLiteral("VALOR")};
        // The item column is 45 wide but the next starts at 50, because its numbers are
        // right-aligned and would otherwise touch the group text. The last column ends at 450 +
        // 292 = 742, the page width.
        const double x[4] = {0, 50, 250, 450}, w[4] = {45, 200, 200, 292};
        for (int k = 0; k < 4; ++k) {
            bc.texto(QStringLiteral("rllCorrecao%1_r").arg(k + 1), QRectF(x[k] + 2, 18, w[k] - 4, 10), rot[k], fonteEv(7, true),
                     k == 0 ? Alinhamento::Direita : Alinhamento::Esquerda);
            // The lists are empty together, so an event without corrections prints the frame and
            // the four captions.
            if (!col[k].isEmpty()) {
                Item& m = bc.memo(QStringLiteral("rllCorrecao%1").arg(k + 1), QRectF(x[k] + 2, 30, w[k] - 4, hl), col[k].join(u'\n'), fc, false);
                if (k == 0) m.alinhamento = Alinhamento::Direita;
            }
        }
    }
    rodape(*r, d, false);
    return r;
}

// Everything but the issuer block comes from the voiding request and its answer, so c is optional
// and no payer is printed.
std::shared_ptr<Relatorio> MontarInutilizacaoCTe(const TInutCTeImpressao& inut, const TCTe* c, const RIDOzCTeDACTeRL& d)
{
    auto r = std::make_shared<Relatorio>();
    r->papel = Papel::a4();
    r->titulo = QStringLiteral("Inutilização");
    TDFeReportFortes::AjustarMargem(*r, d);
    Banda& t = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlb_01_Titulo"), 62);
    t.retangulo(QStringLiteral("t_q"), QRectF(0, 0, kLarguraEv, 60), 0.5);
    t.texto(QStringLiteral("rllTitulo"), QRectF(0, 5, kLarguraEv, 18), QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DO CT-E"), fonteEv(12, true), Alinhamento::Centro);
    t.texto(QStringLiteral("rllLinha1"), QRectF(0, 26, kLarguraEv, 13), QStringLiteral("Não possui valor fiscal, simples representação do fato indicado abaixo."),
            fonteEv(9), Alinhamento::Centro);
    t.texto(QStringLiteral("rllLinha2"), QRectF(0, 41, kLarguraEv, 13), QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA."), fonteEv(9),
            Alinhamento::Centro);
    // the issuer's values from the CT-e given; without one the captions stand alone
    emitente(*r, c);
    Banda& b = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlb_03_Inutilizacao"), 160);
    // Goes together with cresce on the justification memo at the end of this band: the memo may
    // need more than its 50 units, and the band has to be able to grow with it.
    b.cresce = true;
    tituloEv(b, QStringLiteral("rllInutTit"), QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO"));
    celulaEv(b, QStringLiteral("rllOrgao"), 0, 16, 200, QStringLiteral("ORGÃO"), QString::number(inut.cUF));
    celulaEv(b, QStringLiteral("rllTipoAmbiente"), 200, 16, 542, QStringLiteral("AMBIENTE"), ambiente(inut.tpAmb));
    celulaEv(b, QStringLiteral("rllAno"), 0, 42, 120, QStringLiteral("ANO"), QString::number(inut.ano));
    celulaEv(b, QStringLiteral("rllModelo"), 120, 42, 120, QStringLiteral("MODELO"), QString::number(inut.Modelo));
    celulaEv(b, QStringLiteral("rllSerie"), 240, 42, 120, QStringLiteral("SÉRIE"), QString::number(inut.Serie));
    // Both ends are always written, so a single voided number 5 reads "5 a 5".
    celulaEv(b, QStringLiteral("rllNumeracao"), 360, 42, 382, QStringLiteral("NÚMERAÇÃO INUTILIZADA"),
           QString::number(inut.nCTIni) + QStringLiteral(" a ") + QString::number(inut.nCTFin));
    celulaEv(b, QStringLiteral("rllStatus"), 0, 68, 400, QStringLiteral("STATUS"), QString::number(inut.cStat) + QStringLiteral(" - ") + inut.xMotivo);
    celulaEv(b, QStringLiteral("rllProtocolo"), 400, 68, 342, QStringLiteral("Nº PROTOCOLO"), inut.nProt + u' ' + dataHora(inut.dhRecbto));
    // The third row of cells ends at y = 94, so the justification frame starts at 95 with its
    // caption just inside and the memo below it at 106.
    b.texto(QStringLiteral("rllJustTit"), QRectF(2, 96, kLarguraEv, 9), QStringLiteral("JUSTIFICATIVA"), fonteEv(6));
    b.retangulo(QStringLiteral("just_q"), QRectF(0, 95, kLarguraEv, 62), 0.5);
    b.memo(QStringLiteral("rllJustificativa"), QRectF(2, 106, kLarguraEv - 4, 50), LimitarTexto(inut.xJust), fonteEv(9.75), false).cresce = true;
    rodape(*r, d, true);
    return r;
}

}  // namespace dacte
