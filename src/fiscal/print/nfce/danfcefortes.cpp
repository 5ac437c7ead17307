/*
 * Builds the NFC-e receipt for a paper roll, as a sale or as a cancelled note, and sends it to the
 * printer, a PDF file or a stream. The print calls that take a note pick it through AtribuirNFe;
 * ImprimirInterno then chooses the layout, sets the title and routes the report. Both layouts
 * start from novoRolo, which yields the report and its usable width, add their bands in reading
 * order and end in creditoEFim. The note is a borrowed pointer in FNFe, which the layout methods
 * read without a null test, so assign one before calling them directly.
 */
#include "fiscal/print/nfce/danfcefortes.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/print/danfe/formatos.h"
#include "fiscal/print/danfe/rolo.h"
#include "platform/report/pintor.h"

#include <QBuffer>
#include <QFileInfo>

#include <cmath>

using namespace report;
using namespace danfe;

namespace {

// 96 pixels per inch divided by 25.4 mm per inch.
constexpr double kPixelsPorMm = 3.7795275590551181103;

// The pair CR LF must be replaced before the lone CR; in the other order each Windows line end
// would become two line breaks.
QString semCR(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'); }

Fonte arial(double pixels, bool negrito = false) { return fonteDe(QStringLiteral("Arial"), 0, negrito, pixels); }

// Each optional part brings its own separator, so a missing one leaves no gap. Street "Rua A",
// number "10", no complement, district "Centro", city "Recife" and state "PE" give "Rua A, 10
// Centro - Recife - PE".
QString enderecoEmitente(const TNFe& nfe)
{
    const TenderEmit& e = nfe.Emit.EnderEmit;
    QString t = e.xLgr;
    if (!e.nro.isEmpty()) t += QStringLiteral(", ") + e.nro;
    if (!e.xCpl.isEmpty()) t += u' ' + e.xCpl;
    if (!e.xBairro.isEmpty()) t += u' ' + e.xBairro;
    if (!e.xMun.isEmpty()) t += QStringLiteral(" - ") + e.xMun;
    if (!e.UF.isEmpty()) t += QStringLiteral(" - ") + e.UF;
    // The CEP is a number here, so zero stands for an absent one.
    if (e.CEP > 0) t += u' ' + formatarCEP(e.CEP);
    if (!e.fone.isEmpty()) t += QStringLiteral(" Fone: ") + formatarFone(e.fone);
    if (!nfe.Emit.IE.isEmpty()) t += QStringLiteral(" I.E.: ") + nfe.Emit.IE;
    return t;
}

// Blank parts are dropped before joining, so a consumer without an address gives an empty string.
// Both layouts test for that to leave the line out.
QString enderecoConsumidor(const TNFe& nfe)
{
    const TenderDest& e = nfe.Dest.EnderDest;
    QStringList p;
    for (const QString& s : {e.xLgr, e.nro, e.xCpl, e.xBairro, e.xMun})
        if (!s.trimmed().isEmpty()) p << s.trimmed();
    return p.join(u' ');
}

}  // namespace

RIDOzNFeDANFCeFortes::RIDOzNFeDANFCeFortes()
{
    // Default face of the item lines. The field is public, so a caller may change it before
    // printing; the column widths are measured with whatever it holds then.
    FonteLinhaItem.familia = QStringLiteral("Lucida Console");
    FonteLinhaItem.pontos = 7;
}

// A given note wins; otherwise the first note of the component is taken. A component with no notes
// leaves FNFe null, and ImprimirInterno then prints nothing. The note is not copied, so it must
// stay alive until printing ends. With neither a note nor a component the call throws, even if an
// earlier note is still assigned.
void RIDOzNFeDANFCeFortes::AtribuirNFe(TNFe* nfe)
{
    if (nfe) FNFe = nfe;
    else if (VIRaNFe()) FNFe = VIRaNFe()->QuantidadeNotas() > 0 ? VIRaNFe()->Nota(0) : nullptr;
    else throw Exception(QStringLiteral("Componente VIRaNFe não atribuído"));
}

// Rounded to whole millimetres: 294 pixels are 77.79 mm and give 78.
double RIDOzNFeDANFCeFortes::LarguraPapelMm() const { return std::round(LarguraBobina / kPixelsPorMm); }

// The text stored in the note wins, so the receipt shows the same code as the note itself. Only
// without it is the address built by the component, and without a component the result is empty.
QString RIDOzNFeDANFCeFortes::TextoQRCode() const
{
    const TNFe& nfe = *FNFe;
    if (!nfe.infNFeSupl.qrCode.trimmed().isEmpty()) return nfe.infNFeSupl.qrCode.trimmed();
    if (!VIRaNFe()) return QString();
    // A foreign identification is passed unchanged, since it may hold letters; the CNPJ or CPF
    // goes through digitos first.
    const QString dest = !nfe.Dest.idEstrangeiro.isEmpty() ? nfe.Dest.idEstrangeiro : digitos(nfe.Dest.CNPJCPF);
    return VIRaNFe()->GetURLQRCode(nfe.Ide.cUF, nfe.Ide.tpAmb, digitos(nfe.infNFe.ID), dest, nfe.Ide.dEmi, nfe.Total.ICMSTot.vNF,
                                   nfe.Total.ICMSTot.vICMS, nfe.signature.DigestValue, nfe.infNFe.Versao());
}

QString RIDOzNFeDANFCeFortes::URLConsulta() const
{
    const TNFe& nfe = *FNFe;
    if (!nfe.infNFeSupl.urlChave.isEmpty()) return nfe.infNFeSupl.urlChave;
    return VIRaNFe() ? VIRaNFe()->GetURLConsultaNFCe(nfe.Ide.cUF, nfe.Ide.tpAmb, nfe.infNFe.Versao()) : QString();
}

namespace {

// Common start of both layouts. The usable width comes back through largura: 80 mm paper with side
// margins of 5 mm each gives mm(70). Every later width and position is worked out from it.
std::shared_ptr<Relatorio> novoRolo(const RIDOzNFeDANFCeFortes& c, double& largura)
{
    auto r = std::make_shared<Relatorio>();
    // the receipt is written often and small: its PDF by our own writer, the faces kept per process
    r->pdfProprio = true;
    r->papel = Papel::bobina(c.LarguraPapelMm());
    TDFeReportFortes::AjustarMargem(*r, c);
    largura = mm(c.LarguraPapelMm() - c.MargemEsquerda() - c.MargemDireita());
    return r;
}

// The consult address shrinks from 10 points, not below 5, until it fits the line.
Fonte fonteQueCabe(const QString& texto, double largura)
{
    // The font is sized in points here, so the pixel size is held at zero.
    Fonte f = arial(0);
    f.pixels = 0;
    f.pontos = 10;
    while (f.pontos > 5 && larguraTexto(texto, f) > largura) f.pontos -= 1;
    // The loop stops at 5 points without measuring again, so a very long address can still be
    // wider than the line.
    return f;
}

}  // namespace

// The credit line (the system's name, else the layout's own) and the blank feed before the cut.
void RIDOzNFeDANFCeFortes::creditoEFim(Rolo& rolo, Relatorio& r, const QString& sufixo) const
{
    // The suffix keeps the item names of the two layouts apart: empty for the sale, "Canc" for the
    // cancelled note.
    Fonte fc = arial(7, true);
    fc.italico = true;
    rolo.linha(PapelBanda::Resumo, QStringLiteral("lSistema") + sufixo,
               !Sistema.isEmpty() ? Sistema + QString(8, u' ') : QStringLiteral("Emitido pelo sistema QVR"), fc, Alinhamento::Direita);
    // Added after the credit line, so that the paper feeds past the last printed text.
    r.adicionarBanda(PapelBanda::Resumo, QStringLiteral("pnlEspacoFinal") + sufixo, EspacoFinal);
}

// The header goes in title bands, the items in detail bands and everything from the totals down in
// summary bands, where the order of the calls is the order on paper. With resumido the legend, the
// items and the gap below them are left out, but the totals still cover the whole note.
std::shared_ptr<Relatorio> RIDOzNFeDANFCeFortes::MontarVenda(bool resumido) const
{
    const TNFe& nfe = *FNFe;
    double W = 0;
    // novoRolo fills W, so it must run before the Rolo is built with that width.
    auto r = novoRolo(*this, W);
    Rolo rolo(*r, W);
    const PapelBanda T = PapelBanda::Titulo, S = PapelBanda::Resumo;
    const TICMSTot& tot = nfe.Total.ICMSTot;
    const bool semProtocolo = nfe.procNFe.nProt.trimmed().isEmpty();
    const bool homolog = nfe.Ide.tpAmb == taHomologacao;
    // A contingency note counts as pending only while it has no protocol. Once authorised, its
    // emission type stays the same but the pending notices disappear.
    const bool contingencia = nfe.Ide.tpEmis != teNormal && semProtocolo;

    // emitter
    QImage logo;
    // No band is added when the logo can't be loaded, so the texts move up instead of leaving a
    // blank space.
    if (TDFeReportFortes::CarregarLogo(logo, Logo)) {
        Banda& b = r->adicionarBanda(T, QStringLiteral("rlbLogo"), TamanhoLogoHeight + 2);
        // Without the lateral option the logo box is centred: with W = 277 and a width of 77, x is
        // 100.
        const double x = ImprimeLogoLateral ? 0 : (W - TamanhoLogoWidth) / 2;
        b.imagem(QStringLiteral("imgLogo"), QRectF(x, 0, TamanhoLogoWidth, TamanhoLogoHeight), logo, AjusteImagem::Proporcional);
    }
    if (ImprimeNomeFantasia) rolo.linha(T, QStringLiteral("lNomeFantasia"), nfe.Emit.xFant, arial(13, true));
    rolo.linha(T, QStringLiteral("lRazaoSocial"), QStringLiteral("CNPJ: ") + formatarCNPJCPF(nfe.Emit.CNPJCPF) + u' ' + nfe.Emit.xNome, arial(9));
    rolo.linha(T, QStringLiteral("lEndereco"), enderecoEmitente(nfe), arial(9));
    rolo.linha(T, QStringLiteral("rlbMsgDANFe"), QStringLiteral("DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA"), arial(8, true));
    if (nfe.Ide.tpEmis != teNormal || homolog) {
        const QColor prata(192, 192, 192);
        // The two notices are independent: a contingency note issued in the test environment
        // prints all four lines.
        if (homolog) {
            rolo.linha(T, QStringLiteral("lHomologacao1"), QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO"), arial(10, true), Alinhamento::Centro, Qt::black, prata);
            rolo.linha(T, QStringLiteral("lHomologacao2"), QStringLiteral("SEM VALOR FISCAL"), arial(10, true), Alinhamento::Centro, Qt::black, prata);
        }
        if (contingencia) {
            rolo.linha(T, QStringLiteral("lContingencia1"), QStringLiteral("EMITIDA EM CONTINGÊNCIA"), arial(10, true), Alinhamento::Centro, Qt::black, prata);
            rolo.linha(T, QStringLiteral("lContingencia2"), QStringLiteral("Pendente de Autorização"), arial(10, true), Alinhamento::Centro, Qt::black, prata);
        }
    }
    // The same copy of the font measures and draws the item lines. Using another one for either
    // would upset the padding and the column widths worked out below.
    Fonte fi = FonteLinhaItem;
    if (!resumido) {
        Fonte fl = arial(8, true);
        rolo.linha(T, QStringLiteral("rlbLegenda"),
                   TDFeReportFortes::EspacejarTextoGrafico(QStringLiteral("#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total"), W - 10, fl), fl,
                   Alinhamento::Esquerda);
        // items: the first line, then the quantity line with the total at its right, then the adjustments
        auto v = std::make_shared<VisaoDados>(QStringList{"n", "l1"});
        // The other four views hold rows that belong to an item of v. Column "n" carries the
        // item's index in all of them and is the link between master and detail, so it must be the
        // same value i everywhere.
        auto v2 = std::make_shared<VisaoDados>(QStringList{"n", "l2", "tot"});
        auto vd = std::make_shared<VisaoDados>(QStringList{"n", "valor", "liquido"});
        auto vf = std::make_shared<VisaoDados>(QStringList{"n", "valor", "liquido"});
        auto vo = std::make_shared<VisaoDados>(QStringList{"n", "valor", "liquido"});
        // The total column is sized for an amount such as 99.999,99 in the item font, plus 4 of
        // slack.
        const double wTotal = larguraTexto(QStringLiteral("99.999,99"), fi) + 4;
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            const TProd& p = nfe.Det.Items(i)->Prod;
            // An item without its own number takes its position: the first one, at i = 0, prints
            // as 001.
            const QString num = zeros(p.nItem > 0 ? p.nItem : i + 1, 3);
            const QString cod = ManterCodigo(p.cEAN, p.cProd);
            const QString qtd = FormatarQuantidade(Decimal::fromCurrency(p.qCom), false);
            const QString vun = FormatarValorUnitario(p.vUnCom);
            const QString un = p.uCom.trimmed();
            const QString vtot = dinheiro(p.vProd);
            QString l1;
            // In the one-line and two-line modes the description is cut or padded to fill the
            // line; otherwise it is printed whole and may wrap.
            if (ImprimeEmUmaLinha() || ImprimeEmDuasLinhas()) {
                const QString cabeca = num + u' ' + cod + u' ';
                // In two-line mode the tail stays empty, because quantity and total go to v2
                // instead.
                const QString cauda = ImprimeEmUmaLinha() ? u' ' + qtd + u' ' + un + QStringLiteral(" X ") + vun + u' ' + vtot : QString();
                const double disponivel = W - 40;
                const QString desc = p.xProd.trimmed();
                // On a roll with no room left the text stays empty, but the item still gets its
                // row, so its detail rows keep a master.
                if (disponivel > 0) {
                    int n = 10;
                    // Tries growing lengths until the line reaches the available width. If that
                    // happens at n = 22, a description of 40 characters is cut to 22 and one of 8
                    // gets 14 spaces, so the tail ends near the same place on each line. At least
                    // 10 characters are kept even when they overrun the width.
                    for (;; ++n) {
                        const QString d = desc.left(n).leftJustified(n, u' ');
                        // The second test ends the loop if the measured width never reaches the
                        // limit: with 25 characters of description it stops at n = 226.
                        if (larguraTexto(cabeca + d + cauda, fi) >= disponivel || n > desc.size() + 200) {
                            l1 = cabeca + d + cauda;
                            break;
                        }
                    }
                }
            } else {
                l1 = num + u' ' + cod + u' ' + p.xProd.trimmed();
                // The extra product information is joined with no separator, so it starts a new
                // line only if its text begins with a line break.
                const QString inf = ManterinfAdProd(nfe, i);
                if (!inf.trimmed().isEmpty()) l1 += semCR(inf);
            }
            v->adicionar({i, l1});
            // In one-line mode v2 gets no rows, and the test further down then leaves out its
            // whole band.
            if (!ImprimeEmUmaLinha())
                v2->adicionar({i, TDFeReportFortes::EspacejarTextoGrafico(QStringLiteral("| ") + qtd + u'|' + un + QStringLiteral(" X ") + vun + u'|',
                                                                          W - wTotal - 10, fi),
                               vtot});
            if (ImprimeDescAcrescItem) {
                // Insurance and other expenses are shown as one addition, here and in the totals.
                const Currency seg = p.vSeg + p.vOutro;
                // The net value is printed once, on the last adjustment the item has. For a
                // product of 100 with discount 10 and freight 5, the discount row has no net and
                // the freight row shows 95. If there are also 2 of other expenses, the freight row
                // has none and the last row shows 97.
                if (p.vDesc > Currency())
                    vd->adicionar({i, u'-' + dinheiro(p.vDesc), (p.vFrete + seg).isZero() ? dinheiro(p.vProd - p.vDesc) : QString()});
                if (p.vFrete > Currency())
                    vf->adicionar({i, u'+' + dinheiro(p.vFrete), seg.isZero() ? dinheiro(p.vProd + p.vFrete - p.vDesc) : QString()});
                if (seg > Currency()) vo->adicionar({i, u'+' + dinheiro(seg), dinheiro(seg + p.vFrete + p.vProd - p.vDesc)});
            }
        }
        Banda& it = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("rlbDetItem"), alturaLinha(fi) + 1);
        it.dados = v;
        // Band and memo must both be able to grow, or a wrapped description would run past the
        // height of one line.
        it.cresce = true;
        it.memo(QStringLiteral("mLinhaItem"), QRectF(0, 0, W, alturaLinha(fi)), QStringLiteral("l1"), fi, true).cresce = true;
        if (v2->quantidade() > 0) {
            Banda& b2 = r->adicionarBanda(PapelBanda::SubDetalhe, QStringLiteral("rlbDetItem2"), alturaLinha(fi) + 1);
            b2.dados = v2;
            // Ties each quantity row to the item with the same "n"; without the link the rows
            // would not follow their own item.
            b2.campoMestre = b2.campoDetalhe = QStringLiteral("n");
            b2.campo(QStringLiteral("lQuantidade"), QRectF(0, 0, W - wTotal, alturaLinha(fi)), QStringLiteral("l2"), fi);
            b2.campo(QStringLiteral("lTotalItem"), QRectF(W - wTotal, 0, wTotal, alturaLinha(fi)), QStringLiteral("tot"), fi, Alinhamento::Direita);
        }
        // Adds one sub-band of two lines, the adjustment and the net value, for the items that
        // have a row in the view. An empty view adds no band.
        auto ajuste = [&](const std::shared_ptr<VisaoDados>& dv, const QString& nome, const QString& rotulo) {
            if (dv->quantidade() == 0) return;
            const double lh = alturaLinha(fi);
            Banda& b = r->adicionarBanda(PapelBanda::SubDetalhe, nome, 2 * lh + 1);
            b.dados = dv;
            b.campoMestre = b.campoDetalhe = QStringLiteral("n");
            b.texto(nome + QStringLiteral("_r"), QRectF(0, 0, W / 2, lh), rotulo, fi);
            b.campo(nome + QStringLiteral("_v"), QRectF(W / 2, 0, W / 2, lh), QStringLiteral("valor"), fi, Alinhamento::Direita);
            Item& lr = b.texto(nome + QStringLiteral("_lr"), QRectF(0, lh, W / 2, lh), QStringLiteral("Valor Líquido"), fi);
            Item& lv = b.campo(nome + QStringLiteral("_lv"), QRectF(W / 2, lh, W / 2, lh), QStringLiteral("liquido"), fi, Alinhamento::Direita);
            // Hides both the label and the value of the net line on rows whose net was left empty
            // because a later adjustment shows it.
            auto soComLiquido = [](ContextoItem& c) { c.visivel = !c.campo(QStringLiteral("liquido")).toString().isEmpty(); };
            lr.antesImprimir = soComLiquido;
            lv.antesImprimir = soComLiquido;
        };
        // Discount, freight, addition: this order must match the rule that fills "liquido", or the
        // net value would no longer be on the last adjustment.
        ajuste(vd, QStringLiteral("rlbDescItem"), QStringLiteral("Desconto"));
        ajuste(vf, QStringLiteral("rlbFreteItem"), QStringLiteral("Frete"));
        ajuste(vo, QStringLiteral("rlbOutroItem"), QStringLiteral("Acréscimo"));
        r->adicionarBanda(S, QStringLiteral("rlbGap"), 2);
    }
    // totals and payments
    Fonte ft = arial(9), ftb = arial(9, true);
    // Counts the item lines, not the units sold: two items of 5 units each print 002.
    rolo.valor(S, QStringLiteral("lQtdItens"), QStringLiteral("QTD. TOTAL DE ITENS"), zeros(nfe.Det.Count(), 3), ft);
    // Products plus services before any adjustment; the discount, freight and additions follow on
    // their own lines.
    rolo.valor(S, QStringLiteral("lTotal"), QStringLiteral("VALOR TOTAL R$"), dinheiro(tot.vProd + nfe.Total.ISSQNtot.vServ), ftb);
    if (tot.vDesc > Currency()) rolo.valor(S, QStringLiteral("rlbTotalDesconto"), QStringLiteral("Descontos R$"), u'-' + dinheiro(tot.vDesc), ft);
    if (tot.vFrete > Currency()) rolo.valor(S, QStringLiteral("rlbTotalFrete"), QStringLiteral("Frete R$"), u'+' + dinheiro(tot.vFrete), ft);
    if (tot.vSeg + tot.vOutro > Currency())
        rolo.valor(S, QStringLiteral("rlbTotalAcrescimo"), QStringLiteral("Acréscimos R$"), u'+' + dinheiro(tot.vSeg + tot.vOutro), ft);
    // Printed only when something changes the total. Without adjustments VALOR TOTAL already
    // states the amount.
    if (tot.vFrete + tot.vSeg + tot.vOutro > Currency() || tot.vDesc > Currency())
        rolo.valor(S, QStringLiteral("rlbTotalAPagar"), QStringLiteral("VALOR A PAGAR R$"), dinheiro(tot.vNF), ftb);
    rolo.valor(S, QStringLiteral("rlbPagamentoTitulo"), QStringLiteral("FORMA DE PAGAMENTO"), QStringLiteral("Valor Pago"), ftb);
    // The index makes each payment line's name distinct: rlbPagamento0, rlbPagamento1 and so on.
    for (int i = 0; i < nfe.pag.Count(); ++i)
        rolo.valor(S, QStringLiteral("rlbPagamento%1").arg(i), ManterDescricaoPagamentos(*nfe.pag.Items(i)), dinheiro(nfe.pag.Items(i)->vPag), ft);
    // The change recorded in the note wins; the component's vTroco is used only when the note has
    // zero.
    const Currency troco = !nfe.pag.vTroco.isZero() ? nfe.pag.vTroco : vTroco;
    if (troco > Currency()) rolo.valor(S, QStringLiteral("rlbTroco"), QStringLiteral("Troco R$"), dinheiro(troco), ft);
    // key
    rolo.linha(S, QStringLiteral("lTituloConsulte"), QStringLiteral("Consulte pela Chave de Acesso em"), arial(9, true));
    const QString url = URLConsulta();
    rolo.linha(S, QStringLiteral("lURLConsulta"), url, fonteQueCabe(url, W));
    // A normal note with status 0 shows the red notice in place of its key. A contingency note is
    // handed over before it is sent, so it prints the key even with status 0.
    if (nfe.Ide.tpEmis == teNormal && nfe.procNFe.cStat == 0)
        rolo.linha(S, QStringLiteral("lChaveDeAcesso"), QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ"), arial(9, true), Alinhamento::Centro, Qt::red);
    else
        rolo.linha(S, QStringLiteral("lChaveDeAcesso"), FormatarChaveAcesso(digitos(nfe.infNFe.ID)), arial(9));
    // consumer, number, protocol, contingency and fiscal messages
    QStringList consumidor;
    // The label goes by the length of this text: 11 characters make a CPF, 14 a CNPJ. A foreign
    // identification is tested first and hides this document.
    const QString doc = nfe.Dest.CNPJCPF.trimmed();
    if (!nfe.Dest.idEstrangeiro.isEmpty()) consumidor << QStringLiteral("CONSUMIDOR Id. Estrangeiro: ") + nfe.Dest.idEstrangeiro;
    else if (!doc.isEmpty())
        consumidor << (doc.size() < 12 ? QStringLiteral("CONSUMIDOR CPF: ") : QStringLiteral("CONSUMIDOR CNPJ: ")) + formatarCNPJCPF(doc);
    else consumidor << QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
    // The name is added only for an identified consumer, while the address below depends just on
    // having some text.
    if ((!nfe.Dest.idEstrangeiro.isEmpty() || !doc.isEmpty()) && !nfe.Dest.xNome.trimmed().isEmpty()) consumidor << nfe.Dest.xNome;
    if (!enderecoConsumidor(nfe).isEmpty()) consumidor << enderecoConsumidor(nfe);
    // The copy is named only while there is no protocol; an authorised note leaves this empty.
    const QString via = semProtocolo ? QStringLiteral(" Via ") + (ViaConsumidor ? QStringLiteral("Consumidor") : QStringLiteral("Empresa")) : QString();
    QStringList numero{QStringLiteral("NFC-e nº ") + zeros(nfe.Ide.nNF, 9), QStringLiteral("Série ") + zeros(nfe.Ide.serie, 3),
                       dataHora(nfe.Ide.dEmi)};
    QStringList protocolo;
    if (!semProtocolo) {
        protocolo << QStringLiteral("Protocolo de Autorização: ") + nfe.procNFe.nProt;
        // The authorisation time is passed through noFusoDaEmissao with the issue date, so that
        // both times on the receipt can be compared.
        if (!nfe.procNFe.dhRecbto.isZero()) protocolo << QStringLiteral("Data de Autorização ") + dataHora(noFusoDaEmissao(nfe.procNFe.dhRecbto, nfe.Ide.dEmi));
    }
    QStringList mensagens;
    // These two go first because the bold test in the stacked layout relies on their being
    // messages 0 and 1.
    if (homolog) mensagens << QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO") << QStringLiteral("SEM VALOR FISCAL");
    if (!nfe.procNFe.xMsg.isEmpty()) mensagens << nfe.procNFe.xMsg;
    // The QR items read this value as Param.pQRCode, so the parameter name must stay the same in
    // both places.
    r->setParametro(QStringLiteral("pQRCode"), TextoQRCode());
    // Two arrangements of the same texts: stacked lines with the code centred below them, or the
    // code at the left with one block of text beside it.
    if (!ImprimeQRCodeLateral) {
        for (int i = 0; i < consumidor.size(); ++i) rolo.linha(S, QStringLiteral("lConsumidor%1").arg(i), consumidor[i], arial(i == 0 ? 9 : 8, i == 0));
        rolo.linha(S, QStringLiteral("lNumeroSerie"), numero.join(u' ') + via, arial(8, true));
        for (int i = 0; i < protocolo.size(); ++i) rolo.linha(S, QStringLiteral("lProtocolo%1").arg(i), protocolo[i], arial(8, i == 0));
        if (contingencia) {
            rolo.linha(S, QStringLiteral("lContingenciaMsg1"), QStringLiteral("EMITIDA EM CONTINGÊNCIA"), arial(9, true));
            rolo.linha(S, QStringLiteral("lContingenciaMsg2"), QStringLiteral("Pendente de Autorização"), arial(9, true));
        }
        if (NFeCancelada) rolo.linha(S, QStringLiteral("lCancelada"), QStringLiteral("NFC-e CANCELADA"), arial(12, true));
        // Only the two test environment warnings are bold; without them the message from the tax
        // authority is message 0 and stays plain.
        for (int i = 0; i < mensagens.size(); ++i) rolo.linha(S, QStringLiteral("lMensagemFiscal%1").arg(i), mensagens[i], arial(8, i < 2 && homolog));
        // The code is at most 150 wide and shrinks on a narrower roll. With W = 264 it starts at x
        // = 57, in a band of 154.
        const double lado = std::min(W, 150.0);
        Banda& q = r->adicionarBanda(S, QStringLiteral("rlbQRCode"), lado + 4);
        q.qrCode(QStringLiteral("imgQRCode"), QRectF((W - lado) / 2, 2, lado, lado), QStringLiteral("Param.pQRCode"), QStringLiteral("UTF-8"));
    } else {
        // The side block has a single small font, so the cancelled notice gets its own large line
        // above it.
        if (NFeCancelada) rolo.linha(S, QStringLiteral("lCancelada"), QStringLiteral("NFC-e CANCELADA"), arial(12, true));
        QStringList lado = consumidor;
        if (via.isEmpty()) lado << numero;
        else lado << numero << via.trimmed();
        lado << protocolo;
        if (contingencia) lado << QStringLiteral("EMITIDA EM CONTINGÊNCIA") << QStringLiteral("Pendente de Autorização");
        lado << mensagens;
        const Fonte fp = arial(7);
        // The 148 is the code's 144 plus a gap of 4. Text, font and width must be the same as in
        // the memo below, or the measured height would not match what is drawn.
        const QStringList linhas = quebrarLinhas(lado.join(u'\n'), fp, W - 148);
        const double altura = std::max(144.0, linhas.size() * alturaLinha(fp));
        Banda& q = r->adicionarBanda(S, QStringLiteral("rlbQRLateral"), altura + 2);
        q.qrCode(QStringLiteral("imgQRCodeLateral"), QRectF(0, 0, 144, 144), QStringLiteral("Param.pQRCode"), QStringLiteral("UTF-8"));
        q.memo(QStringLiteral("mLateral"), QRectF(148, 0, W - 148, altura), lado.join(u'\n'), fp, false);
    }
    // footer
    QString obs;
    if (ImprimeInfContr)
        for (const TobsContCollectionItem* o : nfe.InfAdic.obsCont) obs += o->xCampo + QStringLiteral(": ") + o->xTexto + u'\n';
    obs += nfe.InfAdic.infCpl;
    // A semicolon marks a line break. The replacement runs after the joining, so it also applies
    // to the contributor's fields added above.
    obs.replace(u';', u'\n');
    // Trimming also removes the line break left after the last contributor field when there is no
    // further text.
    if (!obs.trimmed().isEmpty()) rolo.linha(S, QStringLiteral("lObservacoes"), obs.trimmed(), arial(8), Alinhamento::Esquerda);
    QString tributos;
    const Currency soma = vTribFed + vTribEst + vTribMun;
    // The split by level needs a positive sum: 1 federal, 2 state and 0 municipal print a total of
    // 3. If the sum is zero, this option falls through to the total held in the note.
    if (ImprimeTributos == trbSeparadamente && soma > Currency())
        tributos = QStringLiteral("Tributos Incidentes Lei Federal 12.741/12 - Total R$ %1 Federal R$ %2 Estadual R$ %3 Municipal R$ %4")
                       .arg(dinheiro(soma), dinheiro(vTribFed), dinheiro(vTribEst), dinheiro(vTribMun));
    else if (ImprimeTributos != trbNenhum && tot.vTotTrib > Currency())
        tributos = QStringLiteral("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ %1").arg(dinheiro(tot.vTotTrib));
    if (!tributos.isEmpty()) rolo.linha(S, QStringLiteral("lTributos"), tributos, arial(8));
    // Must stay the last call, since it adds the feed before the cut.
    creditoEFim(rolo, *r, QString());
    return r;
}

// Everything goes in summary bands, in call order, with rules between the blocks. There are no
// items, totals or payments, and the title DOCUMENTO CANCELADO is printed whatever NFeCancelada
// says.
std::shared_ptr<Relatorio> RIDOzNFeDANFCeFortes::MontarCancelamento() const
{
    const TNFe& nfe = *FNFe;
    double W = 0;
    auto r = novoRolo(*this, W);
    Rolo rolo(*r, W);
    const PapelBanda S = PapelBanda::Resumo;
    const Fonte f = arial(9), fb = arial(9, true);
    rolo.linha(S, QStringLiteral("lNomeFantasiaCanc"), nfe.Emit.xFant, arial(12, true));
    rolo.linha(S, QStringLiteral("lRazaoSocialCanc"), nfe.Emit.xNome, f);
    QString cnpj = QStringLiteral("CNPJ:") + nfe.Emit.CNPJCPF;
    if (!nfe.Emit.IE.isEmpty()) cnpj += QStringLiteral(" IE:") + nfe.Emit.IE;
    if (!nfe.Emit.IM.isEmpty()) cnpj += QStringLiteral(" IM:") + nfe.Emit.IM;
    rolo.linha(S, QStringLiteral("lCNPJCanc"), cnpj, f);
    rolo.linha(S, QStringLiteral("lEnderecoCanc"), enderecoEmitente(nfe), arial(8));
    rolo.regua(S, QStringLiteral("r1"));
    rolo.linha(S, QStringLiteral("lTitulo1"), QStringLiteral("DANFE NFC-e - Documento Auxiliar"), f);
    rolo.linha(S, QStringLiteral("lTitulo2"), QStringLiteral("da Nota Fiscal Eletrônica para Consumidor Final"), f);
    rolo.linha(S, QStringLiteral("lTitulo3"), QStringLiteral("DOCUMENTO CANCELADO"), fb);
    if (!nfe.InfAdic.infCpl.isEmpty()) {
        rolo.regua(S, QStringLiteral("r2"));
        rolo.linha(S, QStringLiteral("lMsgContribuinte"), QStringLiteral("AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE"), fb);
        // The note is const, so the semicolons are replaced in a copy of its text.
        rolo.linha(S, QStringLiteral("lInfCpl"), QString(nfe.InfAdic.infCpl).replace(u';', u'\n'), arial(8), Alinhamento::Esquerda);
    }
    rolo.regua(S, QStringLiteral("r3"));
    rolo.linha(S, QStringLiteral("lConsumidorTit"), QStringLiteral("CONSUMIDOR"), fb);
    const QString doc = nfe.Dest.CNPJCPF.trimmed();
    QString cons;
    if (!nfe.Dest.idEstrangeiro.isEmpty()) cons = QStringLiteral("CONSUMIDOR ID Estrangeiro: ") + nfe.Dest.idEstrangeiro + u' ' + nfe.Dest.xNome;
    else if (!doc.isEmpty())
        cons = (doc.size() < 12 ? QStringLiteral("CONSUMIDOR CPF: ") : QStringLiteral("CONSUMIDOR CNPJ: ")) + formatarCNPJCPF(doc) + u' ' + nfe.Dest.xNome;
    else cons = QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
    // Trimming removes the space left at the end when the consumer has no name.
    rolo.linha(S, QStringLiteral("lConsumidorCanc"), cons.trimmed(), f);
    if (!enderecoConsumidor(nfe).isEmpty()) rolo.linha(S, QStringLiteral("lEnderecoConsCanc"), enderecoConsumidor(nfe), arial(8));
    rolo.regua(S, QStringLiteral("r4"));
    // Only one notice fits here: the test environment wins over contingency. Unlike the sale
    // layout, the contingency notice doesn't depend on the protocol.
    const QString amb = nfe.Ide.tpAmb == taHomologacao ? QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL")
                        : nfe.Ide.tpEmis != teNormal ? QStringLiteral("EMITIDA EM CONTINGÊNCIA")
                                                     : QString();
    if (!amb.isEmpty()) rolo.linha(S, QStringLiteral("lAmbienteCanc"), amb, fb);
    rolo.linha(S, QStringLiteral("lNumeroCanc"), QStringLiteral("Número ") + zeros(nfe.Ide.nNF, 9) + QStringLiteral(" - Série ") + zeros(nfe.Ide.serie, 3), f);
    rolo.linha(S, QStringLiteral("lEmissaoCanc"),
               QStringLiteral("Emissão ") + dataHora(nfe.Ide.dEmi) + QStringLiteral(" - Via ")
                   + (ViaConsumidor ? QStringLiteral("Consumidor") : QStringLiteral("Estabelecimento")),
               f);
    rolo.regua(S, QStringLiteral("r5"));
    // The introduction and the address are fitted as one line, so the font may shrink further than
    // in the sale layout.
    const QString url = QStringLiteral("Consulte pela Chave de Acesso em ") + URLConsulta();
    rolo.linha(S, QStringLiteral("lURLCanc"), url, fonteQueCabe(url, W));
    rolo.linha(S, QStringLiteral("lChaveTitCanc"), QStringLiteral("CHAVE DE ACESSO"), fb);
    // Only the status counts here, so a contingency note with status 0 also shows the notice
    // instead of its key.
    if (nfe.procNFe.cStat == 0)
        rolo.linha(S, QStringLiteral("lChaveCanc"), QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ"), fb, Alinhamento::Centro, Qt::red);
    else
        rolo.linha(S, QStringLiteral("lChaveCanc"), FormatarChaveAcesso(digitos(nfe.infNFe.ID)), f);
    if (NFeCancelada) rolo.linha(S, QStringLiteral("lCanceladaCanc"), QStringLiteral("NFC-e CANCELADA"), arial(12, true));
    if (!nfe.procNFe.xMsg.isEmpty()) rolo.linha(S, QStringLiteral("lMsgCanc"), nfe.procNFe.xMsg, arial(8));
    rolo.regua(S, QStringLiteral("r6"));
    rolo.linha(S, QStringLiteral("lQRTitCanc"), QStringLiteral("Consulta via leitor de QR Code"), f);
    r->setParametro(QStringLiteral("pQRCode"), TextoQRCode());
    const double lado = std::min(W, 150.0);
    Banda& q = r->adicionarBanda(S, QStringLiteral("rlbQRCodeCanc"), lado + 4);
    q.qrCode(QStringLiteral("imgQRCodeCanc"), QRectF((W - lado) / 2, 2, lado, lado), QStringLiteral("Param.pQRCode"), QStringLiteral("UTF-8"));
    rolo.linha(S, QStringLiteral("lProtocoloCanc"),
               (QStringLiteral("Protocolo de Autorização: ") + nfe.procNFe.nProt + u' ' + dataHora(noFusoDaEmissao(nfe.procNFe.dhRecbto, nfe.Ide.dEmi))).trimmed(), arial(8));
    creditoEFim(rolo, *r, QStringLiteral("Canc"));
    return r;
}

// Common end of all the print calls. Without a note it returns quietly, with no output and no
// error.
void RIDOzNFeDANFCeFortes::ImprimirInterno(bool cancelado, bool resumido, QIODevice* stream, RIDOzNFeDANFCeFiltro filtro)
{
    if (!FNFe) return;
    // Turning ImprimeItens off forces the summary. The cancelled layout has no items, so neither
    // setting changes it.
    const bool resumo = resumido || !ImprimeItens;
    auto r = cancelado ? MontarCancelamento() : MontarVenda(resumo);
    QString titulo = NomeDocumento();
    // The default title is the key's digits, then "-cancelado" if it applies, then "-nfe.xml". The
    // different name keeps the two PDFs of one note from overwriting each other.
    if (titulo.isEmpty())
        titulo = digitos(FNFe->infNFe.ID) + (cancelado ? QStringLiteral("-cancelado") : QString()) + QStringLiteral("-nfe.xml");
    r->titulo = titulo;
    // The filter is tested before the stream, so a stream given with fiNenhum is ignored.
    if (filtro == fiNenhum) {
        TDFeReportFortes::Imprimir(*r, *this);
        return;
    }
    // A stream takes the PDF and ends the call, so no file is written as well.
    if (stream) {
        const QByteArray pdf = report::pdfEmBytes(report::gerar(*r));
        EscreverPDFNoStream(stream, pdf);
        return;
    }
    QString pasta = GetPathPDF();
    // The separator is added only to a non-empty folder; on an empty one it would turn the name
    // into a path from the root.
    if (!pasta.isEmpty() && !pasta.endsWith(u'/')) pasta += u'/';
    const QFileInfo fi(titulo);
    // Swaps the text after the last dot for pdf: "3523-nfe.xml" has 12 characters, 12 - 3 - 1 = 8
    // are kept, and the name becomes "3523-nfe.pdf". A title with no suffix just gets ".pdf"
    // added.
    const QString nome = (fi.suffix().isEmpty() ? titulo : titulo.left(titulo.size() - fi.suffix().size() - 1)) + QStringLiteral(".pdf");
    TDFeReportFortes::ExportarPDF(*r, *this, pasta + nome);
}

// Prints the note already in FNFe, so AtribuirNFe must have been called before. The stream counts
// only with fiPDF.
void RIDOzNFeDANFCeFortes::Imprimir(bool resumido, RIDOzNFeDANFCeFiltro filtro, QIODevice* stream)
{
    ImprimirInterno(false, resumido, stream, filtro);
}

// Takes resumido for symmetry with Imprimir, but the cancelled receipt is the same either way.
void RIDOzNFeDANFCeFortes::ImprimirCancelado(bool resumido, RIDOzNFeDANFCeFiltro filtro, QIODevice* stream)
{
    ImprimirInterno(true, resumido, stream, filtro);
}

// The print calls from here on assign the note first; a null one means the component's first note.
// It stays assigned afterwards, for later direct calls of Imprimir.
void RIDOzNFeDANFCeFortes::ImprimirDANFE(TNFe* nfe) { AtribuirNFe(nfe); Imprimir(false); }
void RIDOzNFeDANFCeFortes::ImprimirDANFECancelado(TNFe* nfe) { AtribuirNFe(nfe); ImprimirCancelado(true); }
void RIDOzNFeDANFCeFortes::ImprimirDANFEResumido(TNFe* nfe) { AtribuirNFe(nfe); Imprimir(true); }
void RIDOzNFeDANFCeFortes::ImprimirDANFEPDF(TNFe* nfe) { AtribuirNFe(nfe); Imprimir(false, fiPDF); }
void RIDOzNFeDANFCeFortes::ImprimirDANFEPDF(QIODevice* stream, TNFe* nfe)
{
    // Checked before the note is assigned, so a failed call leaves the previous note in place.
    if (!stream) throw ERIDOzNFeException(QStringLiteral("AStream precisa estar definido"));
    AtribuirNFe(nfe);
    Imprimir(false, fiPDF, stream);
}
void RIDOzNFeDANFCeFortes::ImprimirDANFEResumidoPDF(TNFe* nfe) { AtribuirNFe(nfe); Imprimir(true, fiPDF); }
void RIDOzNFeDANFCeFortes::ImprimirDANFEResumidoPDF(QIODevice* stream, TNFe* nfe)
{
    if (!stream) throw ERIDOzNFeException(QStringLiteral("AStream precisa estar definido"));
    AtribuirNFe(nfe);
    Imprimir(true, fiPDF, stream);
}
// An event is printed as the cancelled receipt; no other kind of event is told apart here.
void RIDOzNFeDANFCeFortes::ImprimirEVENTO(TNFe* nfe) { ImprimirDANFECancelado(nfe); }
void RIDOzNFeDANFCeFortes::ImprimirEVENTOPDF(TNFe* nfe) { AtribuirNFe(nfe); ImprimirCancelado(true, fiPDF); }
void RIDOzNFeDANFCeFortes::ImprimirEVENTOPDF(QIODevice* stream, TNFe* nfe)
{
    if (!stream) throw ERIDOzNFeException(QStringLiteral("AStream precisa estar definido"));
    AtribuirNFe(nfe);
    ImprimirCancelado(true, fiPDF, stream);
}
