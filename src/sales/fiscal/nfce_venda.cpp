/*
 * Turns a sale's plain values into the NFC-e's object model, and checks and fingerprints the same
 * values beforehand. The checks give the first problem as text, and the build repeats the item
 * checks as it adds the lines. The build's result gathers the approximate taxes by sphere, which
 * the totals and the complementary text then read, so both must come after the items. The store
 * credit and the change pass through one function for the digest, the payments and the credit
 * sale's remainder, so that the three agree.
 */
#include "sales/fiscal/nfce_venda.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/pcnconversao.h"
#include "fiscal/framework/regime_tributario.h"
#include "fiscal/nfe/model/pcnconversaonfe.h"
#include "platform/exception.h"
#include "platform/virautil.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>

namespace VendaFiscal {

namespace {

const QChar kCRNFCeVenda(13);

// Letters are kept, unlike with OnlyNumber: "110.042.490-114" becomes "110042490114", and "ISENTO"
// stays as it is.
QString SemPontuacaoNFCeVenda(QString s)
{
    for (const QChar c : {QLatin1Char('.'), QLatin1Char('/'), QLatin1Char('-')})
        s.remove(c);
    return s.trimmed();
}

int InteiroDoCSTNFCeVenda(const ItemNFCe& it) { return InteiroCSTIcmsVenda(it); }

// The item's code as a number, read by the code tables; a code they do not have is 00. 91 was once
// written as 81, a group the 4.00 layout no longer has: the document could never pass its schema. It
// goes as 90 (other situations).
TpcnCSTIcms CSTdoItemNFCeVenda(const ItemNFCe& it)
{
    const int codigo = InteiroDoCSTNFCeVenda(it);
    bool ok = false;
    // Reading the code as a number drops its leading zeros, so two digits are restored for the
    // table: "0" goes as "00" and "060" as "60".
    const TpcnCSTIcms c =
        StrToCSTICMS(ok, codigo == 91 ? QStringLiteral("90") : QString::number(codigo).rightJustified(2, QLatin1Char('0')));
    return ok ? c : cst00;
}

// A Simples Nacional code the table does not have is 101.
TpcnCSOSNIcms CSOSNdoItemNFCeVenda(const ItemNFCe& it)
{
    bool ok = false;
    const TpcnCSOSNIcms c = StrToCSOSNIcms(ok, QString::number(InteiroDoCSTNFCeVenda(it)));
    // A match with the table's empty value counts as missing too.
    return ok && c != csosnVazio ? c : csosn101;
}

// The PIS and COFINS codes a sale carries; any other becomes 99.
QString CSTContribuicaoNFCeVenda(const QString& cst)
{
    // The comparison is by text: " 01 " is accepted after trimming, while "1" and "05" become 99.
    static const QStringList validos = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                        QStringLiteral("04"), QStringLiteral("06"), QStringLiteral("07"),
                                        QStringLiteral("08")};
    const QString c = cst.trimmed().toUpper();
    return validos.contains(c) ? c : QStringLiteral("99");
}

QString VerificarItemNFCeVenda(const ItemNFCe& it)
{
    const QString nome = it.codigo + QStringLiteral(" - ") + it.nome;
    // The length after trimming is what counts: 7 characters are turned down, 8 go on.
    if (it.ncm.trimmed().size() <= 7)
        return QStringLiteral("O NCM não válido no produto ") + nome;
    if (it.ncm.isEmpty())
        return QStringLiteral("O NCM não foi informado no produto ") + nome;
    if (it.cfop.isEmpty())
        return QStringLiteral("O CFOP não foi informado no produto ") + nome;
    if (it.un.isEmpty())
        return QStringLiteral("A UN não foi informado no produto ") + nome;
    return {};
}

QString SemNCMNFCeVenda(const ItemNFCe& it) { return MensagemSemNCMVenda(it); }

// The first check an item fails, as the build meets them: its fields, its ICMS code (a code that is
// not a number raises EConvertError), its NCM row (not needed in contingency).
QString ErroItemNFCeVenda(const EmitenteNFCe& e, const ItemNFCe& it, bool contingencia)
{
    QString erro = VerificarItemNFCeVenda(it);
    if (!erro.isEmpty())
        return erro;
    // Called for its exception alone; the number is discarded.
    if (e.regimeCRT == 2 || e.regimeCRT == 0)
        (void)InteiroDoCSTNFCeVenda(it);
    // An item let through without its NCM row in contingency has no tax rates, and the build
    // counts its approximate taxes as zero.
    if (!it.temNCM && !contingencia)
        return SemNCMNFCeVenda(it);
    return {};
}

// The document's surcharge (the interest, and a restaurant's service commission) is what the
// posting apportioned to the lines: the items' parts add up to the total's.
Currency AcrescimoNFCeVenda(const std::vector<ItemNFCe>& itens)
{
    Currency r;
    for (const ItemNFCe& it : itens)
        r += it.acrescimoRateado;
    return r;
}

Currency AproximacaoNFCeVenda(Currency percentual, Currency base) { return AproximacaoTributoVenda(percentual, base); }

void IdentificarNFCeVenda(const EmitenteNFCe& e, const IdentificacaoNFCe& id, TNFe& nfe)
{
    TIde& ide = nfe.Ide;
    // Code, number and emission time come from the caller, so building again with the same
    // identification gives the same values here.
    ide.cNF = id.codigo;
    ide.natOp = QStringLiteral("VENDA");
    ide.indPag = ipVista;
    ide.modelo = 65;
    ide.serie = e.serie;
    ide.nNF = id.numero;
    ide.dEmi = id.emissao;
    ide.tpNF = tnSaida;
    // The justification and the start time belong to the offline form alone. The normal branch
    // does not clear them, so the document passed in is expected to be a new one.
    if (id.contingencia) {
        ide.tpEmis = teOffLine;
        ide.xJust = kJustificativaContingenciaNFCe;
        ide.dhCont = id.emissao;
    } else {
        ide.tpEmis = teNormal;
    }
    ide.verProc = QStringLiteral("4.00");
    ide.tpAmb = e.homologacao ? taHomologacao : taProducao;
    ide.cUF = UFparaCodigo(e.uf);
    ide.cMunFG = e.codigoCidade;
    ide.finNFe = fnNormal;
    ide.tpImp = tiNFCe;
    ide.indFinal = cfConsumidorFinal;
    ide.indPres = pcPresencial;
    ide.idDest = doInterna;
    ide.procEmi = peAplicativoContribuinte;
    nfe.infRespTec = e.responsavelTecnico;
}

void EmitenteDoDocumentoNFCeVenda(const EmitenteNFCe& e, TNFe& nfe)
{
    TEmit& em = nfe.Emit;
    em.CNPJCPF = VIRaUtil::OnlyNumber(e.cnpj);
    em.IE = SemPontuacaoNFCeVenda(e.ie);
    em.xNome = e.razaoSocial;
    em.xFant = e.nomeFantasia;
    em.EnderEmit.fone = e.telefone;
    // The CEP is held as a number: "01310-100" becomes 1310100, and a text without digits becomes
    // 0.
    em.EnderEmit.CEP = VIRaUtil::OnlyNumber(e.cep).toInt();
    em.EnderEmit.xLgr = e.logradouro;
    em.EnderEmit.nro = e.numero;
    em.EnderEmit.xCpl = e.complemento;
    em.EnderEmit.xBairro = e.bairro;
    em.EnderEmit.cMun = e.codigoCidade;
    em.EnderEmit.xMun = e.cidade;
    em.EnderEmit.UF = e.uf;
    em.EnderEmit.cPais = 1058;
    em.EnderEmit.xPais = QStringLiteral("BRASIL");
    em.IEST.clear();
    bool crtOk = false;
    // Whether a regime was chosen at all is checked by VerificarNFCeVenda; here the stored value
    // is only mapped to the code this kind of document takes.
    em.CRT = StrToCRT(crtOk, regimetributario::Codigo(regimetributario::Documento::NFCe, e.regimeCRT));
}

// Only a valid CPF or CNPJ names a recipient: any other text leaves the consumer unnamed.
void DestinatarioNFCeVenda(const CabecalhoNFCe& v, TNFe& nfe)
{
    const QString doc = DocumentoDestinatarioVenda(v.cpfCnpjCliente);
    // The recipient is left untouched, so the customer's name is not written either, even when the
    // sale has one.
    if (doc.isEmpty())
        return;
    nfe.Dest.indIEDest = inNaoContribuinte;
    nfe.Dest.CNPJCPF = doc;
    nfe.Dest.xNome = v.nomeCliente;
    nfe.Dest.ISUF.clear();
}

void PagamentoNFCeVenda(TNFe& nfe, TpcnFormaPagamento forma, Currency valor, const QString& descricao = QString(),
                        bool cartao = false)
{
    TpagCollectionItem& p = *nfe.pag.New();
    p.tPag = forma;
    p.vPag = valor;
    p.xPag = descricao;
    // A card payment also states that it was not integrated with the sales program; the other
    // means leave both fields as they were created.
    if (cartao) {
        p.indPag = ipVista;
        p.tpIntegra = tiPagNaoIntegrado;
    }
}

void PagamentosNFCeVenda(const CabecalhoNFCe& v, TNFe& nfe)
{
    const Currency zero;
    // For a type other than 'V', what the other means leave of the total is declared as store
    // credit.
    if (v.tipo != QLatin1Char('V'))
        PagamentoNFCeVenda(nfe, fpCreditoLoja, CreditoLojaVenda(v));
    if (v.dinheiro > zero)
        PagamentoNFCeVenda(nfe, fpDinheiro, v.dinheiro);
    // Both kinds of cheque share one entry: 50.00 and 30.00 pre-dated give 80.00.
    if (v.chequeBom > zero || v.chequePre > zero)
        PagamentoNFCeVenda(nfe, fpCheque, v.chequeBom + v.chequePre);
    if (v.cartao > zero && v.tipoCartao == QLatin1Char('C'))
        PagamentoNFCeVenda(nfe, fpCartaoCredito, v.cartao, QString(), true);
    if (v.cartao > zero && v.tipoCartao == QLatin1Char('D'))
        PagamentoNFCeVenda(nfe, fpCartaoDebito, v.cartao, QString(), true);
    if (v.ticket > zero)
        PagamentoNFCeVenda(nfe, fpPagamentoInstantaneo, v.ticket);
    if (v.outros > zero) {
        // The description is compared without regard to case, so "pix" goes as an instant payment;
        // any other text travels as the payment's description.
        if (v.descricaoOutros.toUpper() == QLatin1String("PIX"))
            PagamentoNFCeVenda(nfe, fpPagamentoInstantaneo, v.outros);
        else
            PagamentoNFCeVenda(nfe, fpOutro, v.outros, v.descricaoOutros);
    }
    // what the popular-pharmacy programme pays of the lines, which the customer's total leaves out
    if (v.farmaciaPopular > zero)
        PagamentoNFCeVenda(nfe, fpOutro, v.farmaciaPopular, QStringLiteral("FARMACIA POPULAR"));
    // The advance and the programme's part are outside v.total but inside the note's value, so
    // they need entries of their own for the payments to match it: a total of 80.00 with an
    // advance of 20.00 makes a note of 100.00, paid as 80.00 and 20.00.
    if (v.adiantamento > zero)
        PagamentoNFCeVenda(nfe, fpOutro, v.adiantamento, QStringLiteral("ADIANTAMENTO"));
    // The change must come from the same result as the credit: when change was kept as credit,
    // both are raised by the same amount.
    const ValeCompraDeclarado vale = ValeCompraVenda(v);
    if (vale.vale > zero)
        PagamentoNFCeVenda(nfe, fpValePresente, vale.vale);
    nfe.pag.vTroco = vale.troco;
}

void ItemDoDocumentoNFCeVenda(const EmitenteNFCe& e, const CabecalhoNFCe& v, const ItemNFCe& it, TDetCollectionItem& d)
{
    TProd& p = d.Prod;
    p.cProd = it.codigo;
    // A blank EAN must be declared as "SEM GTIN" in both fields rather than left empty.
    p.cEAN = p.cEANTrib = it.ean.trimmed().isEmpty() ? QStringLiteral("SEM GTIN") : it.ean.trimmed();
    p.xProd = it.nome;
    p.NCM = it.ncm;
    p.EXTIPI.clear();
    p.CEST = it.cest;
    p.CFOP = it.cfop;
    p.uCom = p.uTrib = it.un;
    p.qCom = p.qTrib = it.qtd;
    p.vUnCom = p.vUnTrib = it.valorUn;
    // Without a discount of its own the line's total is still whole and takes the apportioned
    // part: 20.00 with 1.50 apportioned gives vProd 20.00 and vDesc 1.50. With its own, the total
    // is already net and the discount is added back: 18.00 with 2.00 gives vProd 20.00 and vDesc
    // 2.00.
    if (it.desconto <= Currency()) {
        p.vDesc = it.descontoRateado;
        p.vProd = it.valorTotal;
    } else {
        p.vDesc = it.desconto;
        p.vProd = it.valorTotal + it.desconto;
    }
    p.vOutro = it.acrescimoRateado;
    p.vFrete = it.freteRateado;
    p.vSeg = Currency();

    // the items' ICMS follows the CRT written: CSOSN for CRT 1 and 4, CST otherwise
    if (regimetributario::ItensPorCSOSN(e.regimeCRT))
        d.Imposto.ICMS.CSOSN = CSOSNdoItemNFCeVenda(it);
    else
        d.Imposto.ICMS.CST = CSTdoItemNFCeVenda(it);

    if (it.combustivel) {
        TComb& c = p.comb;
        c.cProdANP = it.codigoANP;
        c.descANP = it.descricaoANP;
        c.CODIF.clear();
        c.qTemp = Currency();
        c.UFcons = v.ufCliente;
        // This product code alone gets the shares, of which pGLP and pGNn add up to 100; other
        // fuels leave the three fields as created.
        if (it.codigoANP == 210203001) {
            c.pGLP = Currency::fromInt(60);
            c.pGNn = Currency::fromInt(40);
            c.vPart = Currency::fromInt(10);
        }
    }

    bool ok = false;
    // The result flag is not looked at, because the code was already reduced to the accepted list
    // or 99.
    d.Imposto.PIS.CST = StrToCSTPIS(ok, CSTContribuicaoNFCeVenda(it.cstPis));
    d.Imposto.COFINS.CST = StrToCSTCOFINS(ok, CSTContribuicaoNFCeVenda(it.cstCofins));
}

QString InformacoesNFCeVenda(const EmitenteNFCe& e, const CabecalhoNFCe& v, const ResultadoMontagem& r)
{
    // The observations end with their own blank line, so the text below can follow directly.
    QString s = ObservacoesVenda(v);
    if (e.ramoAtividade == 5) {
        s += QStringLiteral("Placa:") + v.placa + QStringLiteral(" KM:") + v.km + kCRNFCeVenda;
        s += QStringLiteral("Complemento:") + v.complemento + kCRNFCeVenda;
    }
    if (e.imprimirSenha)
        s += QStringLiteral("Nº Senha: ") + QString::number(v.sequenciaDia) + kCRNFCeVenda;
    // A sale made without a seller (a shop that registered none) names no "Vendedor: 0-".
    if (v.codigoVendedor != 0 || !v.nomeVendedor.trimmed().isEmpty())
        s += QStringLiteral("Vendedor: ") + QString::number(v.codigoVendedor) + QLatin1Char('-') + v.nomeVendedor +
             kCRNFCeVenda;
    // The three amounts are the sums gathered while the items were built; called before that, it
    // would print zeros.
    s += QStringLiteral("Valor Aprox. dos Tributos por Esfera ") + kCRNFCeVenda;
    s += QStringLiteral("Federal: ") + r.federal.toStringBR(2, true) + QStringLiteral(" Estadual: ") +
         r.estadual.toStringBR(2, true) + QStringLiteral(" Municipal: ") + r.municipal.toStringBR(2, true) +
         kCRNFCeVenda;
    s += QStringLiteral("Fonte: IBPT ") + kCRNFCeVenda;
    return s;
}

void TotaisNFCeVenda(const CabecalhoNFCe& v, Currency acrescimo, const ResultadoMontagem& r, TNFe& nfe)
{
    TICMSTot& t = nfe.Total.ICMSTot;
    // Starts from zeros, so fields not set below carry nothing over from an earlier use of the
    // object.
    t = TICMSTot();
    // the lines are priced whole: the customer's total leaves out the popular-pharmacy programme's
    // part, which the note counts
    const Currency nota = v.total + v.adiantamento + v.farmaciaPopular;
    // The products' value is worked back from the note's, so that vProd - vDesc + vFrete + vOutro
    // gives vNF. With a note of 105.00, discount 5.00, freight 8.00 and surcharge 2.00: 105 + 5 -
    // 8 - 2 = 100.00, and 100 - 5 + 8 + 2 = 105.00.
    t.vProd = nota + v.desconto - v.frete - acrescimo;
    t.vFrete = v.frete;
    t.vDesc = v.desconto;
    t.vOutro = acrescimo;
    t.vNF = nota;
    // the total the receipt prints is the sum of the parts its text lists
    t.vTotTrib = r.federal + r.estadual + r.municipal;
    nfe.Transp.modFrete = mfSemFrete;
}

}  // namespace

int InteiroCSTIcmsVenda(const ItemNFCe& it)
{
    bool ok = false;
    // An empty code is not a number either and raises as well.
    const int v = it.cstIcms.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(it.cstIcms.trimmed()));
    return v;
}

QString MensagemSemNCMVenda(const ItemNFCe& it)
{
    return QStringLiteral("Produto: ") + it.codigo + QStringLiteral(" - ") + it.nome + QStringLiteral(" com o NCM ") +
           it.ncm + QStringLiteral(" não está na lista, atualize a tabela ncm ou verifique o mesmo.") + kCRNFCeVenda +
           QStringLiteral("Acesse o menu \"Utilitários\\Atualizar Tabelas\" clique no botão do ncm para atualizar. "
                          "Caso o problema persistir altere o ncm ou entre em contato com o suporte.");
}

QString DadosVendaNFCe(const CabecalhoNFCe& v, const std::vector<ItemNFCe>& itens)
{
    // The settling pass compares this digest with the one stored in a journal row to recognise the
    // same sale. Changing the fields, their order or their decimals makes rows already stored stop
    // matching.
    QStringList p{QString::number(v.codigoCliente), v.cpfCnpjCliente.trimmed(), QString(v.tipo), QString(v.tipoCartao)};
    // the credit and the change as declared: the open sale and the one posted with its change kept
    // as credit are the same charge
    const ValeCompraDeclarado vale = ValeCompraVenda(v);
    for (const Currency& c : {v.subTotal, v.comissao, v.juros, v.adiantamento, v.total, v.desconto, v.frete, v.dinheiro,
                              v.chequeBom, v.chequePre, v.cartao, v.outros, v.ticket, vale.vale, vale.troco,
                              v.farmaciaPopular})
        p << c.toString(4);
    // The order of the lines counts. Names, EAN and tax codes are not included, so correcting a
    // product's registration between two attempts still gives the same digest, unless its CFOP
    // changes.
    for (const ItemNFCe& it : itens) {
        p << it.codigo << it.cfop << it.qtd.toString(4) << it.valorUn.toString();
        for (const Currency& c : {it.valorTotal, it.desconto, it.descontoRateado, it.acrescimoRateado, it.freteRateado})
            p << c.toString(4);
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(p.join(QLatin1Char('|')).toUtf8(), QCryptographicHash::Sha256).toHex());
}

Currency AliquotaFederalVenda(const ItemNFCe& it)
{
    const QString o = it.origem.trimmed();
    // Only the first character is read, so "2 - text" is 2; an empty origin or one starting with a
    // non-digit gives -1.
    const int d = o.isEmpty() ? -1 : o.at(0).digitValue();
    // The range is tested before the cast, so no value outside 0 to 8 becomes an origin. Anything
    // else, a missing origin included, takes the national rate.
    const bool estrangeira = d >= 0 && d <= 8 && OrigemEstrangeira(static_cast<TpcnOrigemMercadoria>(d));
    return estrangeira ? it.aliqImportado : it.aliqNacional;
}

Currency AproximacaoTributoVenda(Currency percentual, Currency base)
{
    // The product is computed in Decimal and rounded once, at the end: 13.45% of 25.90 is 3.48355
    // and gives 3.48.
    return (Decimal::fromCurrency(percentual) * Decimal::fromCurrency(base) / 100).roundABNT(2).toCurrency();
}

Currency CreditoLojaVenda(const CabecalhoNFCe& v)
{
    // the entry's store credit is declared on its own line, as a cash sale's
    Currency vale = ValeCompraVenda(v).vale;
    // A negative credit would be subtracted below and so enlarge the debt: with a total of 100.00
    // and a credit of -10.00 the remainder would be 110.00.
    if (vale < Currency()) vale = Currency();
    return v.total - v.dinheiro - v.cartao - v.chequeBom - v.chequePre - v.ticket - v.outros - vale;
}

ValeCompraDeclarado ValeCompraVenda(const CabecalhoNFCe& v)
{
    // Puts back the change that was kept as credit. Posted with valeCompra 20.00, creditoGerado
    // 10.00 and no change, the sale gives 30.00 and change 10.00, the same as the open sale with
    // 30.00 and 10.00. When the sum is not positive no credit was spent, and the stored values are
    // given as they are.
    const Currency usado = v.valeCompra + v.creditoGerado;
    if (v.creditoGerado > Currency() && usado > Currency())
        return {usado, v.troco + v.creditoGerado};
    return {v.valeCompra, v.troco};
}

QString ObservacoesVenda(const CabecalhoNFCe& v)
{
    QStringList obs;
    // Blank observations are dropped and the others keep their text untrimmed. "A", "" and "B"
    // give A and B on two lines and a blank line after; with none, not even the blank line is
    // written.
    for (const QString& o : v.obs)
        if (!o.trimmed().isEmpty())
            obs << o;
    return obs.isEmpty() ? QString() : obs.join(kCRNFCeVenda) + kCRNFCeVenda + kCRNFCeVenda;
}

QString DocumentoDestinatarioVenda(const QString& cpfCnpj)
{
    const QString doc = VIRaUtil::OnlyNumber(cpfCnpj);
    // The length is tested on the digits alone, so an incomplete number gives an empty text, which
    // callers read as an unnamed consumer.
    if ((doc.size() != 11 && doc.size() != 14) || !ValidarCNPJouCPF(doc))
        return {};
    return doc;
}

QString VerificarNFCeVenda(const EmitenteNFCe& emitente, const std::vector<ItemNFCe>& itens, bool contingencia)
{
    // Taken as Simples Nacional it would issue the store's documents under a regime nobody chose.
    if (!emitente.crtInformado)
        return QStringLiteral("O Regime Tributário - CRT do emitente não foi informado: escolha-o em Configurações > "
                              "Parâmetros Gerais (página da NF-e) antes de emitir a NFC-e.");
    // Stops at the first item with a problem. An ICMS code that is not a number leaves as an
    // exception, not as the returned text.
    for (const ItemNFCe& it : itens) {
        QString erro = ErroItemNFCeVenda(emitente, it, contingencia);
        if (!erro.isEmpty())
            return erro;
    }
    return {};
}

ConferenciaNFCe ConferirNFCeVenda(const EmitenteNFCe& emitente, const CabecalhoNFCe& venda,
                                  const std::vector<ItemNFCe>& itens, bool contingencia)
{
    ConferenciaNFCe c;
    c.erro = VerificarNFCeVenda(emitente, itens, contingencia);
    // On an error the digest stays empty, which the settling pass takes as no sale to match.
    if (c.erro.isEmpty()) c.dadosVenda = DadosVendaNFCe(venda, itens);
    return c;
}

ResultadoMontagem MontarNFCeVenda(const EmitenteNFCe& emitente, const CabecalhoNFCe& venda,
                                  const std::vector<ItemNFCe>& itens, const IdentificacaoNFCe& id, TNFe& nfe)
{
    ResultadoMontagem r;
    IdentificarNFCeVenda(emitente, id, nfe);
    EmitenteDoDocumentoNFCeVenda(emitente, nfe);
    DestinatarioNFCeVenda(venda, nfe);
    const Currency acrescimo = AcrescimoNFCeVenda(itens);
    for (const ItemNFCe& it : itens) {
        // An item that fails ends the build with the document partly filled, so the caller must
        // look at the result before using it.
        r.erro = ErroItemNFCeVenda(emitente, it, id.contingencia);
        if (!r.ok())
            return r;
        TDetCollectionItem& d = *nfe.Det.New();
        // The count already includes the item just added, so numbering starts at 1.
        d.Prod.nItem = nfe.Det.Count();
        ItemDoDocumentoNFCeVenda(emitente, venda, it, d);
        // The base is what the customer pays for the line, the same as its vProd - vDesc + vFrete
        // + vOutro. A line of 20.00 with 1.50 of apportioned discount, 0.50 of freight and 1.00 of
        // surcharge gives 20.00. A discount of the line's own is already out of valorTotal and
        // must not be taken twice.
        Currency base = it.desconto <= Currency() ? it.valorTotal - it.descontoRateado : it.valorTotal;
        base += it.freteRateado + it.acrescimoRateado;
        const bool comTaxas = it.temNCM;
        const Currency federal = comTaxas ? AproximacaoNFCeVenda(AliquotaFederalVenda(it), base) : Currency();
        const Currency estadual = comTaxas ? AproximacaoNFCeVenda(it.aliqEstadual, base) : Currency();
        const Currency municipal = comTaxas ? AproximacaoNFCeVenda(it.aliqMunicipal, base) : Currency();
        // The parts are rounded before they are added, here and in the running sums, so the items'
        // vTotTrib add up exactly to the document's.
        d.Imposto.vTotTrib = federal + estadual + municipal;
        r.federal += federal;
        r.estadual += estadual;
        r.municipal += municipal;
    }
    // Needs the finished sums of the loop, as does the complementary text below.
    TotaisNFCeVenda(venda, acrescimo, r, nfe);
    PagamentosNFCeVenda(venda, nfe);
    nfe.InfAdic.infAdFisco.clear();
    nfe.InfAdic.infCpl = InformacoesNFCeVenda(emitente, venda, r);
    return r;
}

}  // namespace VendaFiscal
