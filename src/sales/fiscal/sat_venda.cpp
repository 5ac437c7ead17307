/*
 * Builds the SAT coupon of a sale in one pass over its items and hands back the approximate tax
 * totals. MontarCFeVenda fills the issuer and the customer, then adds one coupon line per item
 * with its ICMS data while it sums taxes, discounts and surcharges. The subtotal fields and the
 * complementary text need those sums, so they are written after the loop, with the payment means
 * between them. An item without NCM ends the build early with a message in the result, and the
 * coupon is then left half filled.
 */
#include "sales/fiscal/sat_venda.h"
#include "fiscal/framework/regime_tributario.h"

#include "fiscal/framework/pcnconversao.h"

#include <QStringList>

namespace VendaFiscal {

namespace {

// Character 13, the carriage return that ends the lines of the complementary text.
const QChar kCRCFeVenda(13);

TpcnOrigemMercadoria OrigemCFeVenda(const ItemNFCe& it)
{
    const QString o = it.origem.trimmed();
    // A blank origin counts as national. The blank test must stay first, since at(0) needs a
    // character to read.
    if (o.isEmpty() || o.at(0) == QLatin1Char('0'))
        return oeNacional;
    return o.at(0) == QLatin1Char('1') ? oeEstrangeiraAdquiridaBrasil : oeEstrangeiraImportacaoDireta;
}

void ICMSCFeVenda(const EmitenteNFCe& e, const ItemNFCe& it, pcnCFe::TImposto& imp)
{
    pcnCFe::TICMS& icms = imp.ICMS;
    icms.orig = OrigemCFeVenda(it);
    // The regime decides which family of codes is filled: "3" takes a CST, "1" takes a CSOSN, and
    // with another answer nothing but the origin set above is filled.
    const QString regime = regimetributario::Codigo(regimetributario::Documento::SAT, e.regimeCRT);
    if (regime == QLatin1String("3")) {
        const int codigo = InteiroCSTIcmsVenda(it);
        static const int mesmos[] = {0, 10, 20, 30, 40, 41, 45, 50, 51, 60, 70, 80, 90};
        // Starts at "40", which stays for a code that is neither in the list nor 91. A listed code
        // is padded to two digits, so 0 becomes "00" and 60 stays "60".
        QString texto = QStringLiteral("40");
        for (const int m : mesmos)
            if (m == codigo)
                texto = QString::number(m).rightJustified(2, QLatin1Char('0'));
        if (codigo == 91)
            texto = QStringLiteral("81");
        bool ok = false;
        icms.CST = StrToCSTICMS(ok, texto);
        // Rate and value go out with CST 00 alone; the other codes leave both fields as the
        // component made them.
        if (icms.CST == cst00) {
            icms.pICMS = it.aliqIcms;
            icms.vICMS = it.valorIcms;
        }
        return;
    }
    if (regime == QLatin1String("1")) {
        static const QStringList mesmos = {QStringLiteral("103"), QStringLiteral("201"), QStringLiteral("202"),
                                           QStringLiteral("203"), QStringLiteral("300"), QStringLiteral("400"),
                                           QStringLiteral("500"), QStringLiteral("900")};
        const QString c = it.cstIcms.trimmed();
        bool ok = false;
        // A CSOSN outside the list, blank included, is sent as 102.
        icms.CSOSN = StrToCSOSNIcms(ok, mesmos.contains(c) ? c : QStringLiteral("102"));
        icms.pICMS = Currency::fromInt(1);
        imp.PIS.CST = pis49;
        imp.COFINS.CST = cof49;
    }
}

// The instant payment has its own code from layout 0.09 on; before, it is "others".
TpcnCodigoMP InstantaneoCFeVenda(const EmitenteNFCe& e)
{
    return e.versaoSAT == QLatin1String("0,09") ? mpPagamentoInstantaneo : mpOutros;
}

void MeioCFeVenda(pcnCFe::TCFe& cfe, TpcnCodigoMP meio, Currency valor)
{
    pcnCFe::TMPCollectionItem& m = *cfe.Pagto.Add();
    m.cMP = meio;
    m.vMP = valor;
}

// The payment means: the store credit of a sale on credit, what is paid now, and the advance paid
// before, declared once (as the NFC-e does): they add up to the coupon's total.
void PagamentosCFeVenda(const EmitenteNFCe& e, const CabecalhoNFCe& v, pcnCFe::TCFe& cfe)
{
    const Currency zero;
    if (v.tipo != QLatin1Char('V'))
        MeioCFeVenda(cfe, mpCreditoLoja, CreditoLojaVenda(v));
    // From here on a zero amount adds no entry, so the coupon lists just the means in use.
    if (v.dinheiro > zero)
        MeioCFeVenda(cfe, mpDinheiro, v.dinheiro);
    if (v.cartao > zero)
        MeioCFeVenda(cfe, v.tipoCartao == QLatin1Char('C') ? mpCartaodeCredito : mpCartaodeDebito, v.cartao);
    if (v.chequeBom > zero)
        MeioCFeVenda(cfe, mpCheque, v.chequeBom);
    // Both kinds of cheque share one code but stay separate entries: 50 in one and 30 in the other
    // give two cheque lines.
    if (v.chequePre > zero)
        MeioCFeVenda(cfe, mpCheque, v.chequePre);
    // The typed description picks the code. It is trimmed and upper-cased first, so " pix" matches
    // too; other text goes as others.
    if (v.outros > zero)
        MeioCFeVenda(cfe, v.descricaoOutros.trimmed().toUpper() == QLatin1String("PIX") ? InstantaneoCFeVenda(e) : mpOutros,
                     v.outros);
    if (v.ticket > zero)
        MeioCFeVenda(cfe, InstantaneoCFeVenda(e), v.ticket);
    if (v.farmaciaPopular > zero)
        MeioCFeVenda(cfe, mpOutros, v.farmaciaPopular);
    // the device gives the change (the means above the total) itself
    const Currency vale = ValeCompraVenda(v).vale;
    if (vale > zero)
        MeioCFeVenda(cfe, mpCreditoLoja, vale);
    if (v.adiantamento > zero)
        MeioCFeVenda(cfe, mpOutros, v.adiantamento);
}

// Needs the tax totals in r complete, so it can run only after the item loop of MontarCFeVenda.
QString InformacoesCFeVenda(const EmitenteNFCe& e, const CabecalhoNFCe& v, const ResultadoMontagem& r,
                            const QString& site)
{
    QString s = ObservacoesVenda(v);
    if (e.imprimirSenha)
        s += QStringLiteral("Nº Senha: ") + QString::number(v.sequenciaDia) + kCRCFeVenda;
    if (e.ramoAtividade == 5) {
        s += QStringLiteral("Placa:") + v.placa + QStringLiteral(" KM:") + v.km + kCRCFeVenda;
        s += QStringLiteral("Complemento:") + v.complemento + kCRCFeVenda;
    }
    s += QStringLiteral("Vendedor:") + QString::number(v.codigoVendedor) + QLatin1Char('-') + v.nomeVendedor + kCRCFeVenda;
    s += QStringLiteral("Valor Aprox. dos Tributos por Esfera ") + kCRCFeVenda;
    s += QStringLiteral("Federal: ") + r.federal.toStringBR(2, true) + QStringLiteral(" Estadual: ") +
         r.estadual.toStringBR(2, true) + QStringLiteral(" Municipal: ") + r.municipal.toStringBR(2, true) + kCRCFeVenda;
    s += QStringLiteral("Fonte: IBPT ") + kCRCFeVenda;
    return s + kAssinaturaCFeVenda + site;
}

}  // namespace

ResultadoMontagem MontarCFeVenda(const EmitenteNFCe& e, const CabecalhoNFCe& v, const std::vector<ItemNFCe>& itens,
                                 const IdentificacaoCFe& id, pcnCFe::TCFe& cfe)
{
    ResultadoMontagem r;
    cfe.IdentarXML = true;
    cfe.TamanhoIdentacao = 3;
    cfe.ide.numeroCaixa = id.numeroCaixa;
    cfe.Emit.xNome = e.razaoSocial.left(60);
    cfe.Emit.xFant = e.nomeFantasia.left(60);
    // Only a valid CPF or CNPJ names the customer, by its digits.
    cfe.Dest.CNPJCPF = DocumentoDestinatarioVenda(v.cpfCnpjCliente);
    // The name follows the document: a customer whose number was not accepted stays unnamed on the
    // coupon.
    if (!cfe.Dest.CNPJCPF.isEmpty())
        cfe.Dest.xNome = QString::number(v.codigoCliente) + QStringLiteral(" - ") + v.nomeCliente;

    Currency descontos, acrescimo;
    for (const ItemNFCe& it : itens) {
        pcnCFe::TDetCollectionItem& d = *cfe.Det.Add();
        // Count is read after Add, so the lines are numbered from 1.
        d.nItem = cfe.Det.Count();
        pcnCFe::TProd& p = d.Prod;
        p.cProd = it.codigo;
        p.cEAN = it.ean.trimmed();
        p.xProd = it.nome;
        p.NCM = it.ncm;
        p.CFOP = it.cfop;
        p.uCom = it.un;
        p.qCom = e.ramoAtividade == 4 && it.farmaciaPopular ? it.qtdComprimidos : it.qtd;
        p.vUnCom = it.valorUn.round(id.casasValorUnitario, Decimal::Rounding::HalfUp);
        p.EhCombustivel = it.combustivel;
        // The rule changes the cents: 10.555 litres at 5.999 make 63.319445, which is 63.31
        // truncated and 63.32 rounded.
        p.indRegra = it.combustivel ? irTruncamento : irArredondamento;
        p.vDesc = it.desconto;
        // The surcharge goes once, on the subtotal; the lines carry their freight.
        p.vOutro = it.freteRateado;
        acrescimo += it.acrescimoRateado;
        ICMSCFeVenda(e, it, d.Imposto);
        d.infAdProd = QStringLiteral("informacoes adicionais");
        // This return skips totals, payments and text, so the caller must look at erro before
        // using cfe.
        if (!it.temNCM) {
            r.erro = MensagemSemNCMVenda(it);
            return r;
        }
        const Currency federal = AproximacaoTributoVenda(AliquotaFederalVenda(it), it.valorTotal);
        d.Imposto.vItem12741 = federal;
        r.federal += federal;
        // State and municipal shares reach the coupon through the complementary text alone; the
        // item and total fields carry the federal one.
        r.estadual += AproximacaoTributoVenda(it.aliqEstadual, it.valorTotal);
        r.municipal += AproximacaoTributoVenda(it.aliqMunicipal, it.valorTotal);
        descontos += it.desconto;
    }
    // Discounts already on the lines must not be taken twice. With line discounts of 3 and 2 the
    // subtotal gets none; with no line discount, a sale discount of 5 goes here.
    cfe.Total.DescAcrEntr.vDescSubtot = descontos > Currency() ? Currency() : v.desconto;
    cfe.Total.DescAcrEntr.vAcresSubtot = acrescimo;
    cfe.Total.vCFeLei12741 = r.federal;
    PagamentosCFeVenda(e, v, cfe);
    cfe.InfAdic.infCpl = InformacoesCFeVenda(e, v, r, id.site);
    return r;
}

}  // namespace VendaFiscal
