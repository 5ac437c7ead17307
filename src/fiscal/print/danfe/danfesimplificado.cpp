// The simplified DANFE: one NF-e on a 90 mm roll that grows with its content: key and barcode,
// emitter, general data, recipient with its status line, items in two lines, totals, invoice,
// duplicates and the approximate taxes.
#include "fiscal/print/danfe/danfelayouts.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/print/danfe/formatos.h"
#include "fiscal/print/danfe/rolo.h"

using namespace report;
using namespace danfe;

namespace {

Fonte times(double pontos, bool negrito = false) { return fonteDe(QStringLiteral("Times New Roman"), pontos, negrito); }

Fonte arialP(double pontos, bool negrito = false) { return Fonte::arial(pontos, negrito); }

// Joins the address parts with commas, skipping an empty complement or district and a number that
// is empty or "0". Street "Rua A", number "0", no complement, district "Centro", city "Santos" and
// state "SP" give "Rua A, Centro, Santos/ SP". City and state are appended even when empty.
QString endereco(const TEnderecoNFe& e)
{
    QString t = e.xLgr;
    if (e.nro != QLatin1String("0") && !e.nro.isEmpty()) t += QStringLiteral(", ") + e.nro;
    if (!e.xCpl.isEmpty()) t += QStringLiteral(", ") + e.xCpl;
    if (!e.xBairro.isEmpty()) t += QStringLiteral(", ") + e.xBairro;
    return t + QStringLiteral(", ") + e.xMun + QStringLiteral("/ ") + e.UF;
}

}  // namespace

// Builds the roll from top to bottom on one report. Plain text rows, rulers and label/value pairs
// go through Rolo, while the barcode, logo and item bands are created directly because they hold
// other kinds of content. Nothing is printed here; the caller links, prints or exports the
// returned report.
std::shared_ptr<Relatorio> MontarDANFeSimplificado(const TNFe& nfe, const RIDOzNFeDANFeRL& danfe)
{
    auto r = std::make_shared<Relatorio>();
    // This title survives when the note goes to the printer. The PDF methods replace it with
    // TituloPDFDANFE, in a stream only for the first note.
    r->titulo = QStringLiteral("NF-e: ") + numeroAgrupado(nfe.Ide.nNF);
    r->papel = Papel::bobina(90);
    TDFeReportFortes::AjustarMargem(*r, danfe);
    // Usable width is the 90 mm roll less both side margins: margins of 5 and 5 leave 80 mm,
    // converted by mm() to layout units. Bands are laid out from 0 to W, so positions below must
    // not add the left margin again.
    const double W = mm(90 - danfe.MargemEsquerda() - danfe.MargemDireita());
    Rolo rolo(*r, W);
    const PapelBanda T = PapelBanda::Titulo, C = PapelBanda::CabecalhoColunas, S = PapelBanda::Resumo;
    const QString chave = digitos(nfe.infNFe.ID);

    // key
    rolo.linha(T, QStringLiteral("rllTituloSimplificado"), QStringLiteral("DANFE Simplificado da NF-e"), times(9, true));
    // The barcode below reads this value through the expression "Param.pChave", so the two names
    // must change together.
    r->setParametro(QStringLiteral("pChave"), chave);
    Banda& bb = r->adicionarBanda(T, QStringLiteral("rlb01_Chave"), 44);
    // Caps the barcode at 260 units and centres it. With W at 300 it starts at 20; with W at 260
    // or less it fills the width and starts at 0.
    const double wb = std::min(260.0, W);
    bb.codigoBarras(QStringLiteral("rlbCodigoBarras"), QRectF((W - wb) / 2, 2, wb, 40), TipoCodigoBarras::Code128, QStringLiteral("Param.pChave"));
    rolo.linha(T, QStringLiteral("rllChaveAcessoTit"), QStringLiteral("CHAVE DE ACESSO"), times(8, true));
    rolo.linha(T, QStringLiteral("rllChave"), FormatarChaveAcesso(chave), times(8));
    // The general label stays for other emission types and for status codes not listed below.
    // Under normal or SCAN emission the code picks the wording: 100 authorised, 101, 151 and 155
    // cancelled, 110 denied.
    QString rotulo = QStringLiteral("Protocolo de Autorização:");
    if (nfe.Ide.tpEmis == teNormal || nfe.Ide.tpEmis == teSCAN) {
        const int s = nfe.procNFe.cStat;
        if (s == 100) rotulo = QStringLiteral("Protocolo de Autorização");
        else if (s == 101 || s == 151 || s == 155) rotulo = QStringLiteral("Protocolo de Homologação de Cancelamento");
        else if (s == 110) rotulo = QStringLiteral("Protocolo de Denegação de Uso");
    }
    // A protocol set on the component wins over the one in the note. Otherwise number and receipt
    // time are joined by a space, and trimmed() removes that space when either side is blank.
    const QString prot = !danfe.ProtocoloNFe.isEmpty() ? danfe.ProtocoloNFe
                                                       : (nfe.procNFe.nProt + u' ' + dataHora(noFusoDaEmissao(nfe.procNFe.dhRecbto, nfe.Ide.dEmi))).trimmed();
    rolo.linha(T, QStringLiteral("rllProtocoloTit"), rotulo, times(8, true));
    rolo.linha(T, QStringLiteral("rllProtocolo"), prot, times(8));
    // emitter
    rolo.regua(T, QStringLiteral("rlb02_linha"));
    QImage logo;
    // The band is added only if a logo loads, so a note without one leaves no gap. An expanded
    // logo spans the full width, 108 high in a band of 111; otherwise it gets a centred box of 100
    // by 56 in a band of 60.
    if (TDFeReportFortes::CarregarLogo(logo, danfe.Logo)) {
        const bool expande = danfe.ExpandeLogoMarca;
        Banda& bl = r->adicionarBanda(T, QStringLiteral("rlb02_Logo"), expande ? 111 : 60);
        Item& im = bl.imagem(QStringLiteral("rliLogo"), expande ? QRectF(0, 0, W, 108) : QRectF((W - 100) / 2, 2, 100, 56), logo,
                             AjusteImagem::Proporcional);
        if (expande) TDFeReportFortes::AjustarLogo(im, danfe.ExpandeLogoMarcaConfig());
    }
    const QString emitente = danfe.ManterNomeImpresso(nfe.Emit.xNome, nfe.Emit.xFant) + u'\n' + endereco(nfe.Emit.EnderEmit) + u'\n'
        + QStringLiteral("CNPJ: ") + formatarCNPJCPF(nfe.Emit.CNPJCPF) + QStringLiteral(" IE: ") + nfe.Emit.IE;
    rolo.linha(T, QStringLiteral("rlb02_Emitente"), emitente, times(8));
    // general data
    rolo.regua(C, QStringLiteral("rlb03_linha"));
    // Used twice: for the emission line here and for the status message below, where it has the
    // last word.
    const bool fs = nfe.Ide.tpEmis == teContingencia || nfe.Ide.tpEmis == teFSDA;
    rolo.linha(C, QStringLiteral("rllTipoEmissao"), fs ? QStringLiteral("CONTINGENCIA FS-DA") : QStringLiteral("EMISSÃO NORMAL"), times(8, true));
    rolo.linha(C, QStringLiteral("rllEntradaSaida"), QStringLiteral("0 - ENTRADA / 1 - SAÍDA  [") + tpNFToStr(nfe.Ide.tpNF) + u']', times(8));
    rolo.linha(C, QStringLiteral("rllNumeroSerie"),
               QStringLiteral("Número: ") + numeroAgrupado(nfe.Ide.nNF) + QStringLiteral(" - Série: ") + zeros(nfe.Ide.serie, 3), times(8));
    rolo.linha(C, QStringLiteral("rllEmissao"), QStringLiteral("Emissão: ") + dataHora(nfe.Ide.dEmi), times(8));
    // recipient and its status line
    rolo.regua(C, QStringLiteral("rlb04_linha"));
    rolo.linha(C, QStringLiteral("rllDestinatarioTit"), QStringLiteral("DESTINATÁRIO"), times(8, true));
    // Later tests overwrite earlier ones, so their order is the priority. A test-environment note
    // with status 100 keeps the "SEM VALOR FISCAL" text, with 110 it reads "NF-e DENEGADA", and
    // under contingency the contingency text replaces either. An empty message adds no row.
    QString msg;
    const int s = nfe.procNFe.cStat;
    if (nfe.Ide.tpAmb == taHomologacao) msg = QStringLiteral("HOMOLOGAÇÂO - SEM VALOR FISCAL");
    if (s > 0) {
        if (danfe.NFeCancelada || s == 101 || s == 151 || s == 155) msg = QStringLiteral("NF-e CANCELADA");
        else if (s == 110) msg = QStringLiteral("NF-e DENEGADA");
        else if (s != 100) msg = nfe.procNFe.xMotivo;
    }
    if (fs) msg = QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos");
    if (!msg.isEmpty()) rolo.linha(C, QStringLiteral("rllMsgStatus"), msg, times(9, true));
    const QString dest = nfe.Dest.xNome + u'\n' + endereco(nfe.Dest.EnderDest) + u'\n' + QStringLiteral("CPF/CNPJ: ")
        + formatarCNPJCPF(nfe.Dest.CNPJCPF) + QStringLiteral(" IE: ") + nfe.Dest.IE;
    rolo.linha(C, QStringLiteral("rlb04_Destinatario"), dest, times(8), Alinhamento::Esquerda);
    // items
    const bool simples = nfe.Emit.CRT == crtSimplesNacional || nfe.Emit.CRT == crtSimplesNacionalMEI;
    rolo.regua(C, QStringLiteral("rlb05a_linha"));
    rolo.linha(C, QStringLiteral("rlb05a_Cab_Itens"),
               QStringLiteral("Item Codigo Descrição do Produto\nCfop ") + (simples ? QStringLiteral("Csosn/Cst") : QStringLiteral("Cst"))
                   + QStringLiteral(" Qtd Und V.Unit. (R$) V.Item (R$)"),
               times(7, true), Alinhamento::Esquerda);
    rolo.regua(C, QStringLiteral("rlb05a_linha2"));
    // A one-column table: the memo in the detail band is bound to the name "linha", and each row
    // holds the complete text of one item.
    auto v = std::make_shared<VisaoDados>(QStringList{"linha"});
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TDetCollectionItem& d = *nfe.Det.Items(i);
        const TProd& p = d.Prod;
        QString l1 = zeros(i + 1, 3) + u' ' + danfe.ManterCodigo(p.cEAN, p.cProd) + u' ' + p.xProd;
        if (!d.infAdProd.isEmpty()) l1 += QStringLiteral("\n\n InfAd: ") + d.infAdProd;
        // The origin digit comes before the tax code: origin 0 with CST 00 prints "000", and
        // origin 0 with CSOSN 102 prints "0102".
        const QString cst = OrigToStr(d.Imposto.ICMS.orig) + (simples ? CSOSNIcmsToStr(d.Imposto.ICMS.CSOSN) : CSTICMSToStr(d.Imposto.ICMS.CST));
        const QString l2 = p.CFOP + u' ' + cst + u' ' + danfe.FormatarQuantidade(Decimal::fromCurrency(p.qCom)) + u' ' + p.uCom + u' '
            + danfe.FormatarValorUnitario(p.vUnCom) + u' ' + dinheiro(p.vProd);
        v->adicionar({l1 + u'\n' + l2});
    }
    Banda& it = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("rlb05b_Desc_Itens"), 12);
    it.dados = v;
    // Band and memo are both set to grow, since a long description or the additional information
    // needs more than the starting heights of 12 and 10.
    it.cresce = true;
    it.memo(QStringLiteral("rlmItem"), QRectF(0, 0, W, 10), QStringLiteral("linha"), Fonte::arial(7), true).cresce = true;
    it.linha(QStringLiteral("rlb05b_linha"), QPointF(0, 11.5), QPointF(W, 11.5), 0.5);
    // totals
    rolo.valor(S, QStringLiteral("rlb06a_QtdItens"), QStringLiteral("Qtde Total de Itens"), QString::number(nfe.Det.Count()), times(8, true));
    rolo.valor(S, QStringLiteral("rlb06a_Total"), QStringLiteral("Valor Total"), dinheiro(nfe.Total.ICMSTot.vNF), times(8, true));
    rolo.regua(S, QStringLiteral("rlb06a_linha"));
    // invoice
    const TFat& f = nfe.Cobr.Fat;
    // The component's setting is the starting point, and the code below can only turn the block
    // off. Before version 4.00 a cash or term payment shows even without an invoice number; any
    // other payment form needs one. From 4.00 on, the number is always required.
    bool mostraFatura = danfe.ExibeCampoFatura;
    QString pagamento;
    if (nfe.infNFe.Versao() < 4.00) {
        pagamento = nfe.Ide.indPag == ipVista ? QStringLiteral("PAGAMENTO A VISTA")
                    : nfe.Ide.indPag == ipPrazo ? QStringLiteral("PAGAMENTO A PRAZO")
                                                : QStringLiteral("OUTROS");
        if (nfe.Ide.indPag != ipVista && nfe.Ide.indPag != ipPrazo && f.nFat.isEmpty()) mostraFatura = false;
    } else {
        pagamento = QStringLiteral("Fatura");
        if (f.nFat.isEmpty()) mostraFatura = false;
    }
    if (mostraFatura) {
        rolo.linha(S, QStringLiteral("rlbFaturaReal"), QStringLiteral("FATURA"), arialP(7, true), Alinhamento::Esquerda);
        // Heading and values test the same flag, so the columns stay in step. A cash note of
        // version 3.10 without an invoice number prints just "PAGAMENTO" and "PAGAMENTO A VISTA".
        const bool tem = !f.nFat.isEmpty();
        rolo.linha(S, QStringLiteral("rlbFaturaCab"),
                   QStringLiteral("PAGAMENTO") + (tem ? QStringLiteral(" | NÚMERO | Valor | Desconto | Valor Liquido") : QString()),
                   arialP(6), Alinhamento::Esquerda);
        rolo.linha(S, QStringLiteral("rlbFaturaValores"),
                   pagamento + (tem ? QStringLiteral(" | ") + f.nFat + QStringLiteral(" | ") + dinheiro(f.vOrig) + QStringLiteral(" | ")
                                          + dinheiro(f.vDesc) + QStringLiteral(" | ") + dinheiro(f.vLiq)
                                    : QString()),
                   arialP(7), Alinhamento::Esquerda);
    }
    // duplicates: every one, the band sized to its rows
    if (nfe.Cobr.Dup.Count() > 0) {
        rolo.linha(S, QStringLiteral("rlbFatura"), QStringLiteral("DUPLICATAS"), arialP(7, true), Alinhamento::Esquerda);
        rolo.linha(S, QStringLiteral("rlbFaturaDupCab"), QStringLiteral("Nº DUPLICATA | VENC. | VALOR"), arialP(6), Alinhamento::Esquerda);
        // Duplicates depend only on their own count and print even when the invoice block is
        // hidden. The index in the name keeps each row distinct: rlbDup0, rlbDup1 and so on.
        for (int i = 0; i < nfe.Cobr.Dup.Count(); ++i) {
            const TDupCollectionItem& d = *nfe.Cobr.Dup.Items(i);
            rolo.valor(S, QStringLiteral("rlbDup%1").arg(i), d.nDup + QStringLiteral("   ") + data(d.dVenc), dinheiro(d.vDup), arialP(7));
        }
    }
    // approximate taxes
    rolo.regua(S, QStringLiteral("rlb06b_linha"));
    const Currency trib = nfe.Total.ICMSTot.vTotTrib, vnf = nfe.Total.ICMSTot.vNF;
    // Taxes as a share of the note total: 31.50 on 210.00 gives 31.50 * 100 / 210.00 = 15 percent.
    // The test for a total above zero prevents a division by zero, and a default Decimal is used
    // instead.
    const Decimal perc = vnf > Currency() ? Decimal::fromCurrency(trib) * Decimal::fromInt(100) / Decimal::fromCurrency(vnf) : Decimal();
    rolo.linha(S, QStringLiteral("rlb06b_Tributos"),
               QStringLiteral("Valor aprox. dos tributos: ") + dinheiro(trib) + u'(' + decimal(perc, 2) + QStringLiteral("%)(Fonte: IBPT)"),
               times(7));
    rolo.regua(S, QStringLiteral("rlb05c_Lin_Itens"));
    return r;
}
