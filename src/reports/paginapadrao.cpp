/*
 * Lays out the standard page of a report from a list of columns and a set of options. It adds the
 * bands from top to bottom (page header, captions, optional group, detail, totals, page footer)
 * and then walks the columns once, placing in each band the caption, the cell and the sums that
 * belong to a column. Bands are filled through references after further bands have been added, so
 * adicionarBanda has to return references that stay valid.
 */
#include "paginapadrao.h"

#include "platform/decimal.h"
#include "platform/report/mascara.h"

#include <algorithm>

using namespace report;

namespace relatorios {

void montarPaginaPadrao(Relatorio& r, const std::vector<ColunaRelatorio>& colunas, const OpcoesPagina& o)
{
    r.papel = o.papel;
    r.papel.margens(10, 10, 5, 5);
    for (const char* p : {"pEmpresa", "pCabecalho", "pObs"}) r.declararParametro(QString::fromLatin1(p));
    const double largura = mm(r.papel.tamanhoMm.width() - r.papel.margemEsquerda - r.papel.margemDireita);

    // Each extra header line takes 4 mm and pushes down all that follows. Two lines make 8 mm:
    // they sit at 6 and 10, pCabecalho moves from 6 to 14, and the closing rule from 21 to 29.
    const double extra = 4.0 * o.linhasCabecalho.size();
    Banda& cab = r.adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("cabecalho"), mm(21 + extra));
    cab.linha(QStringLiteral("regra_topo"), QPointF(0, 0), QPointF(largura, 0));
    cab.campo(QStringLiteral("pEmpresa"), QRectF(0, mm(1), largura, mm(5)), QStringLiteral("Param.pEmpresa"), Fonte::arial(12, true));
    for (int i = 0; i < o.linhasCabecalho.size(); ++i)
        cab.campo(QStringLiteral("cabecalho%1").arg(i), QRectF(0, mm(6 + 4.0 * i), largura, mm(4)), o.linhasCabecalho[i], Fonte::arial(9));
    cab.campo(QStringLiteral("pCabecalho"), QRectF(0, mm(6 + extra), largura, mm(5)), QStringLiteral("Param.pCabecalho"),
              Fonte::arial(12, true));
    cab.campo(QStringLiteral("pObs"), QRectF(0, mm(11 + extra), largura, mm(5)), QStringLiteral("Param.pObs"), Fonte::arial(12, true));
    cab.campo(QStringLiteral("impresso"), QRectF(0, mm(16 + extra), largura, mm(4.5)),
              o.variante ? QStringLiteral("'Impresso Em: '+Report.DateShort+' Às '+Report.TimeShort")
                         : QStringLiteral("'Impresso Em: '+Report.DateShort+' Às: '+Report.TimeShort"),
              Fonte::arial(10, true));
    cab.linha(QStringLiteral("regra_base"), QPointF(0, mm(21 + extra)), QPointF(largura, mm(21 + extra)));

    const double h = mm(o.alturaLinhaMm);
    Banda& leg = r.adicionarBanda(PapelBanda::CabecalhoColunas, QStringLiteral("legendas"), h + mm(1));
    Banda* grupoCab = nullptr;
    Banda* grupoRod = nullptr;
    if (!o.campoGrupo.isEmpty()) {
        grupoCab = &r.adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("grupo"), h);
        grupoCab->campoGrupo = o.campoGrupo;
        // The caption becomes a quoted literal in an expression, so its own quotes are doubled.
        // "Mecânico: " with the field mecanico gives 'Mecânico: ' + mecanico.
        grupoCab->campo(QStringLiteral("grupo"), QRectF(0, 0, largura, h),
                        QStringLiteral("'%1' + %2").arg(QString(o.legendaGrupo).replace(QLatin1Char('\''), QStringLiteral("''")), o.campoGrupo),
                        Fonte::arial(o.fonteDetalhe, true));
    }
    Banda& det = r.adicionarBanda(PapelBanda::Detalhe, QStringLiteral("detalhe"), h);
    if (!o.campoGrupo.isEmpty()) {
        grupoRod = &r.adicionarBanda(PapelBanda::RodapeGrupo, QStringLiteral("rodape_grupo"), h + mm(1));
        grupoRod->campoGrupo = o.campoGrupo;
    }
    Banda& rod = r.adicionarBanda(PapelBanda::Resumo, QStringLiteral("totais"), h + mm(2));
    rod.linha(QStringLiteral("regra_totais"), QPointF(0, 0), QPointF(largura, 0));
    // a caption wider than its column takes two lines (the whole heading row grows), then the
    // narrow face or a smaller size; never cut
    const Fonte fonteLegenda = Fonte::arial(o.fonteDetalhe, true);
    // One caption that is too wide is enough to give the whole row two lines. The test uses the
    // printable width, 1 mm less than the column, and the tiny margin keeps rounding from counting
    // an exact fit as too wide.
    bool duasLinhas = false;
    for (const ColunaRelatorio& c : colunas)
        duasLinhas = duasLinhas || larguraTexto(c.legenda, fonteLegenda) > mm(c.larguraMm) - mm(1) + 1e-6;
    const double hLegenda = duasLinhas ? std::max(h, 2 * alturaLinha(fonteLegenda)) : h;
    // The band was created for a single line and gets its real height only now.
    leg.altura = hLegenda + mm(1);
    double x = 0;
    int i = 0;
    for (const ColunaRelatorio& c : colunas) {
        const double w = mm(c.larguraMm);
        const QString n = QStringLiteral("col%1").arg(i++);
        ajustarTexto(leg.texto(QStringLiteral("legenda_") + n, QRectF(x, 0, w - mm(1), hLegenda), c.legenda, fonteLegenda, c.alinhamento));
        // Cells stop 1 mm short of the column's width, which leaves a gap between neighbours:
        // widths of 25 and 120 start at 0 and 25, and the second cell is 119 wide.
        Item& celula = det.campo(n, QRectF(x, 0, w - mm(1), h), c.expressao, Fonte::arial(o.fonteDetalhe), c.alinhamento, c.mascara);
        if (c.cor.isValid()) celula.cor = c.cor;
        if (c.corPeloSinal) {
            // The field name is copied into the lambda because c does not outlive the loop, while
            // the lambda runs at printing. Only values below zero turn red; zero and values that
            // are not numbers turn blue.
            celula.antesImprimir = [campo = c.expressao](ContextoItem& ctx) {
                const auto v = decimalDe(ctx.campo(campo));
                ctx.cor = v && *v < Decimal() ? QColor(Qt::red) : QColor(Qt::blue);
            };
        } else if (!c.campoVermelho.isEmpty()) {
            // Looked at only when colouring by sign is off. Any text other than blanks in the
            // named field reddens the cell.
            celula.antesImprimir = [campo = c.campoVermelho](ContextoItem& ctx) {
                if (!ctx.campo(campo).toString().trimmed().isEmpty()) ctx.cor = Qt::red;
            };
        }
        if (c.soma) {
            // Without a colour of its own the total takes that of the column.
            const QColor corTotal = c.corTotal.isValid() ? c.corTotal : c.cor;
            Item& total = rod.total(QStringLiteral("total_") + n, QRectF(x, mm(1), w - mm(1), h), c.agregado, c.expressao, c.mascaraTotal,
                                    Fonte::arial(o.fonteDetalhe, true), c.alinhamento);
            if (corTotal.isValid()) total.cor = corTotal;
            // Group sums use the same aggregate, expression and mask as the final total, and exist
            // only when a group field was given.
            if (grupoRod) {
                Item& grupo = grupoRod->total(QStringLiteral("grupo_") + n, QRectF(x, 0, w - mm(1), h), c.agregado, c.expressao,
                                              c.mascaraTotal, Fonte::arial(o.fonteDetalhe, true), c.alinhamento);
                if (corTotal.isValid()) grupo.cor = corTotal;
            }
        }
        x += w;
    }
    Banda& pag = r.adicionarBanda(PapelBanda::RodapePagina, QStringLiteral("pagina"), mm(7));
    pag.campo(QStringLiteral("pagina"), QRectF(0, mm(1), largura, mm(6)), QStringLiteral("Report.CurrentPage+'/'+Report.TotalPages"),
              Fonte::arial(12, true), Alinhamento::Centro);
}

}  // namespace relatorios
