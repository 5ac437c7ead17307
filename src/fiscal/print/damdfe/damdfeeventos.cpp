// The MDF-e event print: one A4 page with the event's title, the manifest and its issuer when the
// manifest is given, the event's data and its description by type.
#include "fiscal/print/damdfe/damdfelayouts.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/print/damdfe/damdferl.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/report/fontes.h"
#include "platform/report/relatorio.h"

#include <QLocale>

using namespace danfe;
using namespace report;
using mdfe::TInfEventoCollectionItem;
using mdfe::TMDFe;

namespace damdfe {

// Returns exactly three strings in a fixed order, the title and the two notice lines below it, or
// an empty list for a type that has no case here. MontarEventoMDFe tests only for emptiness and
// then reads indexes 0, 1 and 2, so a new case must supply three entries. The same emptiness also
// tells it that the type is unknown and has no description.
QStringList TitulosEvento(TpcnTpEvento tipo)
{
    switch (tipo) {
    case teCancelamento:
        return {QStringLiteral("CANCELAMENTO"), QStringLiteral("Não possui valor fiscal, simples representação do Cancelamento indicado abaixo."),
                QStringLiteral("CONSULTE A AUTENTICIDADE DO CANCELAMENTO NO SITE DA SEFAZ AUTORIZADORA.")};
    case teEncerramento:
        return {QStringLiteral("ENCERRAMENTO"), QStringLiteral("Não possui valor fiscal, simples representação do Encerramento indicado abaixo."),
                QStringLiteral("CONSULTE A AUTENTICIDADE DO ENCERRAMENTO NO SITE DA SEFAZ AUTORIZADORA.")};
    case teInclusaoCondutor:
        return {QStringLiteral("INCLUSÃO DE CONDUTOR"),
                QStringLiteral("Não possui valor fiscal, simples representação da Inclusão de Condutor indicada abaixo."),
                QStringLiteral("CONSULTE A AUTENTICIDADE DA INCLUSÃO DE CONDUTOR NO SITE DA SEFAZ AUTORIZADORA.")};
    case teInclusaoDFe:
        return {QStringLiteral("INCLUSÃO DE DOCUMENTOS FISCAIS ELETRÔNICOS"),
                QStringLiteral("Não possui valor fiscal, simples representação da Inclusão de DF-e indicada abaixo."),
                QStringLiteral("CONSULTE A AUTENTICIDADE DA INCLUSÃO DE DF-e NO SITE DA SEFAZ AUTORIZADORA.")};
    case tePagamentoOperacao:
        return {QStringLiteral("PAGAMENTO DA OPERAÇÃO DE TRANSPORTE"),
                QStringLiteral("Não possui valor fiscal, simples representação do Pagamento da Operação de Transporte indicada abaixo."),
                QStringLiteral("CONSULTE A AUTENTICIDADE DO PAGAMENTO DA OPERAÇÃO NO SITE DA SEFAZ AUTORIZADORA.")};
    default: return {};
    }
}

// Gives one string per printed line. The labels are padded with spaces to one length (27
// characters before the colon in the cancellation and closing cases) because the box uses a
// fixed-width font; a changed label needs its padding recounted or the colons no longer line up.
QStringList DescricaoEvento(const TInfEventoCollectionItem& ev)
{
    const mdfe::TDetEvento& det = ev.InfEvento.detEvento;
    switch (ev.InfEvento.tpEvento) {
    case teCancelamento:
        return {QStringLiteral("Protocolo do MDFe Cancelado: ") + det.nProt, QStringLiteral("Motivo do Cancelamento     : ") + det.xJust};
    case teEncerramento:
        return {QStringLiteral("Protocolo do MDFe Encerrado: ") + det.nProt, QStringLiteral("Data do Encerramento       : ") + data(det.dtEnc),
                QStringLiteral("Código da UF               : ") + QString::number(det.cUF),
                QStringLiteral("Código do Município        : ") + QString::number(det.cMun)};
    case teInclusaoCondutor: return {QStringLiteral("Dados do Motorista"), QStringLiteral("CPF : ") + det.CPF, QStringLiteral("Nome: ") + det.xNome};
    // The result grows with the event: one heading line plus one line per document, so three
    // documents give four lines. MontarEventoMDFe sizes the description box from this count.
    case teInclusaoDFe: {
        QStringList l{QStringLiteral("Chaves das NF-e - Local de Carregamento: ") + det.xMunCarrega};
        for (int i = 0; i < det.infDoc.Count(); ++i) l << det.infDoc.Items(i)->chNFe + QStringLiteral(" - ") + det.infDoc.Items(i)->xMunDescarga;
        return l;
    }
    case tePagamentoOperacao: return {QStringLiteral("Protocolo do MDFe Pago: ") + det.nProt};
    default: return {};
    }
}

namespace {

// Full width of each frame. The cells of a complete row add up to it, for example 560 + 182, 460 +
// 182 + 100 or 150 + 350 + 242, so widening one cell means narrowing its neighbour.
constexpr double kLarguraEv = 742;

Fonte fonteEv(double pontos, bool negrito = false, const QString& familia = QStringLiteral("Times New Roman"))
{
    Fonte f;
    f.familia = familia;
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

// Draws a 26-unit cell as a frame (name plus "_q"), a caption (name plus "_r") and the value under
// the bare name. An empty value creates no item, so a lookup by the bare name then finds nothing.
// Rows of cells must step by 26: the boxes below use y = 16, 42 and 68. The bold flag applies to
// the caption and the value alike.
void celula(Banda& b, const QString& nome, double x, double y, double w, const QString& rotulo, const QString& valor, bool negrito = false,
            Alinhamento a = Alinhamento::Esquerda)
{
    b.retangulo(nome + QStringLiteral("_q"), QRectF(x, y, w, 26), 0.5);
    b.texto(nome + QStringLiteral("_r"), QRectF(x + 2, y + 1, w - 4, 9), rotulo, fonteEv(5, negrito));
    if (!valor.isEmpty()) b.texto(nome, QRectF(x + 2, y + 11, w - 4, 14), valor, fonteEv(8, negrito), a);
}

// Takes the strip from y = 1 to 15 of a band, which is why the first row of cells under it starts
// at 16.
void cabecalhoCaixa(Banda& b, const QString& nome, const QString& texto)
{
    b.texto(nome, QRectF(0, 1, kLarguraEv, 14), texto, fonteEv(8, true));
}

// Short caption for the event box, kept apart from TitulosEvento because the wording differs: a
// document inclusion reads "DF-e" here and is spelled out in the page title. A type handled in one
// switch needs its case in the other and in DescricaoEvento too.
QString cabecalhoEvento(TpcnTpEvento t)
{
    switch (t) {
    case teCancelamento: return QStringLiteral("CANCELAMENTO");
    case teEncerramento: return QStringLiteral("ENCERRAMENTO");
    case teInclusaoCondutor: return QStringLiteral("INCLUSÃO DE CONDUTOR");
    case teInclusaoDFe: return QStringLiteral("INCLUSÃO DE DF-e");
    case tePagamentoOperacao: return QStringLiteral("PAGAMENTO DA OPERAÇÃO DE TRANSPORTE");
    default: return {};
    }
}

}  // namespace

// The manifest pointer may be null; the page then goes straight from the title to the event's own
// data, taken from the item. The other argument supplies the margins and the footer's system and
// user names. Bands are added in reading order, so moving a block moves it on the page.
std::shared_ptr<Relatorio> MontarEventoMDFe(const TInfEventoCollectionItem& item, const TMDFe* m, const RIDOzMDFeDAMDFeRL& d)
{
    const mdfe::TInfEvento& ev = item.InfEvento;
    const mdfe::TRetInfEvento& ret = item.RetInfEvento;
    auto r = std::make_shared<Relatorio>();
    r->papel = Papel::a4();
    // Must follow the paper assignment, since the margins belong to the paper and assigning a4()
    // afterwards would overwrite them.
    TDFeReportFortes::AjustarMargem(*r, d);
    r->titulo = QStringLiteral("Evento: ") + numeroAgrupado(ev.nSeqEvento);

    const QStringList titulos = TitulosEvento(ev.tpEvento);
    Banda& t = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlb_01_Titulo"), 73);
    t.retangulo(QStringLiteral("tit_q"), QRectF(0, 0, kLarguraEv, 71), 0.5);
    // An unknown type leaves the title frame empty, and the check keeps the three indexes below
    // within the list.
    if (!titulos.isEmpty()) {
        t.texto(QStringLiteral("rllTituloEvento"), QRectF(0, 6, kLarguraEv, 18), titulos[0], fonteEv(12, true), Alinhamento::Centro);
        t.texto(QStringLiteral("rllLinha1"), QRectF(0, 30, kLarguraEv, 15), titulos[1], fonteEv(10), Alinhamento::Centro);
        t.texto(QStringLiteral("rllLinha2"), QRectF(0, 48, kLarguraEv, 15), titulos[2], fonteEv(10), Alinhamento::Centro);
    }

    // Everything read from the manifest stays inside this block, including the barcode parameter,
    // so a null pointer is never dereferenced.
    if (m) {
        Banda& b = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlb_02_Documento"), 90);
        b.retangulo(QStringLiteral("doc_q"), QRectF(0, 0, kLarguraEv, 88), 0.5);
        cabecalhoCaixa(b, QStringLiteral("rllDocumentoTit"), QStringLiteral("MANIFESTO ELETRÔNICO DE DOCUMENTOS FISCAIS- MDF-e"));
        celula(b, QStringLiteral("rllModelo"), 0, 16, 70, QStringLiteral("MODELO"), m->Ide.modelo);
        celula(b, QStringLiteral("rllSerie"), 70, 16, 70, QStringLiteral("SÉRIE"), QString::number(m->Ide.serie));
        // Drawn by hand instead of through celula because the number needs 10 points, bold and
        // right-aligned under a plain caption, while celula has one weight for both and a fixed
        // 8-point value.
        b.retangulo(QStringLiteral("rllNumMDFe_q"), QRectF(140, 16, 130, 26), 0.5);
        b.texto(QStringLiteral("rllNumMDFe_r"), QRectF(142, 17, 126, 9), QStringLiteral("NÚMERO"), fonteEv(5));
        b.texto(QStringLiteral("rllNumMDFe"), QRectF(142, 26, 126, 15), numeroAgrupado(m->Ide.nMDF), fonteEv(10, true), Alinhamento::Direita);
        celula(b, QStringLiteral("rllEmissao"), 270, 16, 140, QStringLiteral("DATA E HORA DE EMISSÃO"), dataHora(m->Ide.dhEmi));
        b.retangulo(QStringLiteral("rllChave_q"), QRectF(0, 42, 410, 46), 0.5);
        b.texto(QStringLiteral("rllChave_r"), QRectF(2, 43, 406, 9), QStringLiteral("Chave de acesso"), fonteEv(5));
        b.texto(QStringLiteral("rllChave"), QRectF(2, 58, 406, 14), FormatarChaveAcesso(Chave(*m)), fonteEv(8, true), Alinhamento::Centro);
        // The barcode below reads the key through the expression "Param.pChave", so the parameter
        // has to carry the same key as the text. Interleaved 2 of 5 encodes digits in pairs and
        // therefore needs an even count, which the 44 digits satisfy.
        r->setParametro(QStringLiteral("pChave"), Chave(*m));
        // the bars take the whole right of the box, with a quiet zone each side, so a reader at
        // 300 dpi gets wide enough bars
        b.codigoBarras(QStringLiteral("rliBarCode"), QRectF(420, 4, 312, 80), TipoCodigoBarras::Itf, QStringLiteral("Param.pChave"));

        const auto& e = m->Emit.enderEmit;
        Banda& em = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlb_03_Emitente"), 120);
        em.retangulo(QStringLiteral("emit_q"), QRectF(0, 0, kLarguraEv, 118), 0.5);
        cabecalhoCaixa(em, QStringLiteral("rllEmitenteTit"), QStringLiteral("EMITENTE"));
        celula(em, QStringLiteral("rllEmitNome"), 0, 16, 560, QStringLiteral("NOME / RAZÃO SOCIAL"), m->Emit.xNome);
        celula(em, QStringLiteral("rllEmitCNPJ"), 560, 16, 182, QStringLiteral("CNPJ"), CNPJCPF(m->Emit.CNPJCPF));
        // The street decides whether anything is printed: "Rua A" with number 10 gives "Rua A,
        // 10", while an empty street gives an empty value, so the cell does not show a lone comma
        // and number.
        celula(em, QStringLiteral("rllEmitEndereco"), 0, 42, 460, QStringLiteral("ENDEREÇO"), e.xLgr.isEmpty() ? QString() : e.xLgr + QStringLiteral(", ") + e.nro);
        celula(em, QStringLiteral("rllEmitBairro"), 460, 42, 182, QStringLiteral("BAIRRO"), e.xBairro);
        celula(em, QStringLiteral("rllEmitCEP"), 642, 42, 100, QStringLiteral("CEP"), formatarCEP(e.CEP));
        celula(em, QStringLiteral("rllEmitMunicipio"), 0, 68, 360, QStringLiteral("MUNICÍPIO"), e.xMun + QStringLiteral(" - ") + e.UF);
        celula(em, QStringLiteral("rllEmitFone"), 360, 68, 200, QStringLiteral("FONE / FAX"), formatarFone(e.fone));
        celula(em, QStringLiteral("rllEmitIE"), 560, 68, 182, QStringLiteral("INSCRIÇÃO ESTADUAL"), m->Emit.IE);
    }

    Banda& be = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlb_05_Evento"), 120);
    be.retangulo(QStringLiteral("ev_q"), QRectF(0, 0, kLarguraEv, 118), 0.5);
    cabecalhoCaixa(be, QStringLiteral("rllEventoTit"), cabecalhoEvento(ev.tpEvento));
    // Every environment other than production is labelled as homologation in this cell, whereas
    // the large grey mark further down tests for homologation itself.
    const QString ambiente = ev.tpAmb == taProducao ? QStringLiteral("PRODUÇÃO") : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL");
    celula(be, QStringLiteral("rllOrgao"), 0, 16, 150, QStringLiteral("ORGÃO"), QString::number(ev.getcOrgao()));
    celula(be, QStringLiteral("rllTipoAmbiente"), 150, 16, 350, QStringLiteral("AMBIENTE"), ambiente, true);
    celula(be, QStringLiteral("rllDataHoraEvento"), 500, 16, 242, QStringLiteral("DATA E HORA DE EMISSÃO DO EVENTO"), dataHora(ev.dhEvento));
    celula(be, QStringLiteral("rllTipoEvento"), 0, 42, 150, QStringLiteral("EVENTO"), ev.TipoEvento());
    celula(be, QStringLiteral("rllDescricaoEvento"), 150, 42, 450, QStringLiteral("DESCRIÇÃO DO EVENTO"), ev.DescEvento());
    celula(be, QStringLiteral("rllSequencia"), 600, 42, 142, QStringLiteral("SEQUÊNCIA DO EVENTO"), QString::number(ev.nSeqEvento));
    celula(be, QStringLiteral("rllStatus"), 0, 68, 400, QStringLiteral("STATUS"), QString::number(ret.cStat) + QStringLiteral(" - ") + ret.xMotivo);
    // The registration time is moved to the offset of the event's own time, so the two times on
    // the page can be compared directly. The joining space means this value is never empty and its
    // item is created even without a protocol.
    celula(be, QStringLiteral("rllProtocolo"), 400, 68, 342, QStringLiteral("Nº PROTOCOLO"), ret.nProt + u' ' + dataHora(noFusoDaEmissao(ret.dhRegEvento, ev.dhEvento)), false,
           Alinhamento::Centro);

    // Reuses the title list as the test for a known type, so the heading and the description
    // cannot disagree about it.
    const bool conhecido = !titulos.isEmpty();
    const bool homologacao = ev.tpAmb == taHomologacao;
    // Three outcomes: a known type gets its lines, an unknown type in homologation gets the box
    // with just the grey mark, and an unknown type in production gets no description band.
    if (conhecido || homologacao) {
        const QStringList linhas = conhecido ? DescricaoEvento(item) : QStringList();
        const Fonte fl = fonteEv(8, false, QStringLiteral("Lucida Console"));
        // a long list of documents makes the box grow rather than lose keys
        const double hm = std::max(78.0, alturaLinha(fl) * linhas.size());
        // The text area is at least 78 units high. The band adds 34 to it and the frame 32, which
        // leaves a 2-unit gap below the frame. With a line height of 12, ten lines need 120, so
        // the band becomes 154 and the frame 152; four lines need 48 and stay at 112 and 110.
        Banda& bd = r->adicionarBanda(PapelBanda::Titulo, QStringLiteral("rlb_06_Descricao"), 112 - 78 + hm);
        bd.retangulo(QStringLiteral("desc_q"), QRectF(0, 0, kLarguraEv, 110 - 78 + hm), 0.5);
        cabecalhoCaixa(bd, QStringLiteral("rllDescricaoTit"), QStringLiteral("DESCRIÇÃO"));
        if (!linhas.isEmpty()) bd.memo(QStringLiteral("rllMsg"), QRectF(5, 18, 732, alturaLinha(fl) * linhas.size()), linhas.join(u'\n'), fl, false);
        // The mark is centred on the text area, which starts at y = 18: at the minimum height of
        // 78 it sits at 18 + 39 - 14 = 43, and it moves down as the box grows.
        if (homologacao)
            bd.texto(QStringLiteral("rllHomologacao"), QRectF(0, 18 + hm / 2 - 14, kLarguraEv, 30), QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"),
                     fonteEv(20, true), Alinhamento::Centro)
                .cor = QColor(0x80, 0x80, 0x80);
    }

    Banda& rod = r->adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("rlb_10_Sistema"), 16);
    rod.linha(QStringLiteral("rod_l"), QPointF(0, 1), QPointF(kLarguraEv, 1), 0.5);
    rod.texto(QStringLiteral("rllDataHoraImpressao"), QRectF(0, 3, 300, 11),
              QStringLiteral("DATA E HORA DA IMPRESSÃO: ") + r->agora().toString(QStringLiteral("dd/MM/yyyy")), fonteEv(7));
    // Takes the 442 units left of the row after the print date's 300, aligned to the right edge,
    // so the two texts do not overlap.
    rod.texto(QStringLiteral("rllSistema"), QRectF(300, 3, kLarguraEv - 300, 11), d.Sistema + QStringLiteral(" - ") + d.Usuario, fonteEv(7), Alinhamento::Direita);
    return r;
}

}  // namespace damdfe
