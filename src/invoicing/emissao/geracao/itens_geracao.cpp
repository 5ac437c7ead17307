/*
 * Turns one item of the note into its entry in the document and adds its amounts to the note's
 * running sums. PreencherItemNFe runs the steps of PassosItemNFe in order, with a table of ICMS
 * codes deciding which tax fields are written. MotivosCodigosItem uses the same lookups as those
 * steps, so a code reported before the build is one the fill would reject. RatearNFe splits a
 * note-level amount among the items beforehand, and SomasEscritasNFe afterwards adds up the
 * finished entries and compares them with the document's totals.
 */
#include "invoicing/emissao/geracao/itens_geracao.h"
#include "fiscal/framework/regime_tributario.h"

#include "invoicing/emissao/totais_nfe.h"
#include "fiscal/nfe/model/nfeexception.h"

#include <array>

namespace nfegeracao {

namespace {

using Qt::StringLiterals::operator""_s;

// codigo, simples, cst, csosn, proprio, st, diferido, retido, credito, somaCredito, desonerado
constexpr std::array<CodigoIcmsNFe, 22> kCodigosIcmsNFe{{
    {u"00", false, cst00, csosnVazio, true, false, false, false, false, false, false},
    {u"10", false, cst10, csosnVazio, true, true, false, false, false, false, false},
    {u"20", false, cst20, csosnVazio, true, false, false, false, false, false, false},
    {u"30", false, cst30, csosnVazio, false, true, false, false, false, false, false},
    {u"40", false, cst40, csosnVazio, false, false, false, false, false, false, true},
    {u"41", false, cst41, csosnVazio, false, false, false, false, false, false, true},
    {u"50", false, cst50, csosnVazio, false, false, false, false, false, false, true},
    {u"51", false, cst51, csosnVazio, true, false, true, false, false, false, false},
    {u"60", false, cst60, csosnVazio, false, false, false, true, false, false, false},
    {u"61", false, cst61, csosnVazio, false, false, false, false, false, false, false},
    {u"70", false, cst70, csosnVazio, true, true, false, false, false, false, false},
    {u"90", false, cst90, csosnVazio, true, true, false, false, false, false, false},
    {u"101", true, cst00, csosn101, false, false, false, false, true, true, false},
    {u"102", true, cst00, csosn102, false, false, false, false, false, false, false},
    {u"103", true, cst00, csosn103, false, false, false, false, false, false, false},
    {u"201", true, cst00, csosn201, false, true, false, false, true, false, false},
    {u"202", true, cst00, csosn202, false, true, false, false, false, false, false},
    {u"203", true, cst00, csosn203, false, true, false, false, false, false, false},
    {u"300", true, cst00, csosn300, false, false, false, false, false, false, false},
    {u"400", true, cst00, csosn400, false, false, false, false, false, false, false},
    {u"500", true, cst00, csosn500, false, false, false, true, false, false, false},
    {u"900", true, cst00, csosn900, true, true, false, false, true, false, false},
}};

// Amounts go to cents with this one rounding, so a share or a tax computed in different steps
// agrees: 99.99 at 7.5% is 7.49925 and becomes 7.50.
Currency r2Geracao(Decimal d) { return d.roundABNT(2).toCurrency(); }
Currency r2Geracao(Currency c) { return c.roundABNT(2); }

// T × rate / 100 to cents.
Currency porcentoGeracao(Currency total, Decimal taxa) { return r2Geracao(Decimal::fromCurrency(total) * taxa / Decimal::fromInt(100)); }

// Rates keep four decimals where amounts keep two: 8.123456 becomes 8.1235.
Currency moedaTaxaGeracao(Decimal taxa) { return taxa.roundABNT(4).toCurrency(); }

QString codigoContribuicaoGeracao(const QString& c) { return nfeemissao::CodigoSituacaoNFe(c); }

// SomasEscritasNFe::Somar repeats these four codes; change both together, or the IPI written and
// the IPI summed will cover different items.
bool tributadoIpiGeracao(TpcnCstIpi c) { return c == ipi00 || c == ipi49 || c == ipi50 || c == ipi99; }

// Gathers what nfeemissao::IpiDoItem needs; a null calculation type is passed on as "P".
nfeemissao::ItemTotalNFe itemTotalGeracao(const RegistroNFe& r)
{
    nfeemissao::ItemTotalNFe t;
    t.cstIpi = r.Texto(u"cst_ipi"_s);
    t.ipiTipoCalculo = r.Nulo(u"ipi_tipo_calculo"_s) ? u"P"_s : r.Texto(u"ipi_tipo_calculo"_s);
    t.valorIpi = r.Moeda(u"valor_ipi"_s);
    t.ipiQtdUnPadrao = r.Moeda(u"ipi_qtd_un_padrao"_s);
    t.ipiValorUn = r.Moeda(u"ipi_valor_un"_s);
    return t;
}

// Each flag of the code's table row opens its own block, and blocks combine: code 10 writes the
// own tax and the substitution, code 60 just the retained amounts. Bases and values are copied
// from the row as stored, except the deferred tax and the credit, which are computed here.
void icmsGeracao(TICMS& icms, const CodigoIcmsNFe& c, const RegistroNFe& r, SomasItensNFe& somas)
{
    icms.CST = c.cst;
    icms.CSOSN = c.csosn;
    if (c.proprio) {
        icms.modBC = dbiValorOperacao;
        icms.vBC = r.Moeda(u"base_icms"_s);
        icms.pICMS = moedaTaxaGeracao(r.Numero(u"icms"_s));
        icms.vICMS = r.Moeda(u"valor_icms"_s);
        icms.pRedBC = moedaTaxaGeracao(r.Numero(u"reducao"_s));
    }
    // Must come after the own-tax block, because it replaces the vICMS written there: 18.00 of tax
    // with 6.00 deferred leaves vICMSOp 18.00 and vICMS 12.00.
    if (c.diferido) {
        icms.vICMSOp = r.Moeda(u"valor_icms"_s);
        icms.pDif = moedaTaxaGeracao(r.Numero(u"pdif"_s));
        icms.vICMSDif = r.Moeda(u"vdif"_s);
        icms.vICMS = icms.vICMSOp - icms.vICMSDif;
    }
    if (c.st) {
        icms.modBCST = dbisMargemValorAgregado;
        icms.pMVAST = moedaTaxaGeracao(r.Numero(u"mva_ajustado"_s));
        icms.pRedBCST = moedaTaxaGeracao(r.Numero(u"porc_subst"_s));
        icms.vBCST = r.Moeda(u"base_subs"_s);
        icms.pICMSST = moedaTaxaGeracao(r.Numero(u"icms_subst"_s));
        icms.vICMSST = r.Moeda(u"valor_subs"_s);
        // Substitution is summed here, inside the block, so codes without it add nothing even if
        // the row holds a value.
        somas.vST += icms.vICMSST;
    }
    // Tax retained earlier is written on the item but added to none of the sums.
    if (c.retido) {
        icms.vBCSTRet = r.Moeda(u"base_icms_retido_anterior"_s);
        icms.vICMSSTRet = r.Moeda(u"valor_icms_retido_anterior"_s);
        icms.pST = r.Moeda(u"aliquota_suportada_consumidor_final"_s);
    }
    if (c.credito) {
        icms.pCredSN = moedaTaxaGeracao(r.Numero(u"p_credsn"_s));
        // 200.00 at 1.25% gives a credit of 2.50. CSOSN 900 writes its rate with a zero value.
        icms.vCredICMSSN = c.csosn == csosn900 ? Currency() : porcentoGeracao(r.Moeda(u"base_icms"_s), r.Numero(u"p_credsn"_s));
        // Of the codes with a credit, 101 alone feeds the note's sum; 201 writes its credit on the
        // item only. The sum adds up, while the rate is overwritten, so the last such item's rate
        // stays.
        if (c.somaCredito) {
            somas.credito += icms.vCredICMSSN;
            somas.aliquotaCredito = icms.pCredSN;
        }
    }
    if (c.desonerado)
        icms.motDesICMS = mdiDeficienteFisico;
}

// PIS and COFINS: the code's own CST with the row's stored base, rate and value.
template <typename Cst>
bool contribuicaoGeracao(const QString& codigo, Cst& cst, Cst (*converter)(bool&, const QString&))
{
    // A blank code answers false and leaves `cst` as the caller set it. A code the converter
    // rejects may still have changed `cst`, so callers must test the answer before using it.
    bool ok = false;
    const QString c = codigoContribuicaoGeracao(codigo);
    if (c.isEmpty())
        return false;
    cst = converter(ok, c);
    return ok;
}

// These two give the converters one exact signature, so that contribuicaoGeracao can take either
// as a plain function pointer.
TpcnCstPis pisDoTextoGeracao(bool& ok, const QString& s) { return StrToCSTPIS(ok, s); }
TpcnCstCofins cofinsDoTextoGeracao(bool& ok, const QString& s) { return StrToCSTCOFINS(ok, s); }


// The steps of one item, over its row and what the note decided.
struct PassosItemNFe {
    // The six members without an initialiser are given by PreencherItemNFe in this order. Most are
    // references, so the object must not outlive that call.
    TDetCollectionItem& det;
    const ItemGeracaoNFe& item;
    const int nItem;
    const RateioItemNFe& rateio;
    const ContextoItensNFe& ctx;
    SomasItensNFe& somas;
    // The members from here on are derived from those above, and members are initialised in
    // declaration order: `r` must stay after `item`, and `total` after `r`.
    const RegistroNFe& r = item.item;
    const RegistroNFe& p = item.produto;
    // The stored total in cents is both the product value and the base of the service tax and of
    // the approximate taxes.
    const Currency total = r2Geracao(r.Moeda(u"valor_total"_s));
    TProd& prod = det.Prod;
    TImposto& imp = det.Imposto;

    void Produto()
    {
        prod.nItem = nItem;
        // The imported code, when filled, takes the place of the store's own product code.
        prod.cProd = r.Nulo(u"codigo_importado"_s) || r.Aparado(u"codigo_importado"_s).isEmpty() ? r.Aparado(u"codigo_produto"_s)
                                                                                                    : r.Aparado(u"codigo_importado"_s);
        const QString ean = p.Aparado(u"codigo_ean"_s);
        prod.cEAN = prod.cEANTrib = ean.isEmpty() ? u"SEM GTIN"_s : ean;
        prod.xProd = r.Aparado(u"nome_produto"_s);
        if (!p.Nulo(u"infadicionais"_s) && !p.Aparado(u"infadicionais"_s).isEmpty())
            det.infAdProd = p.Aparado(u"infadicionais"_s);
        prod.NCM = r.Aparado(u"ncm"_s);
        prod.CEST = r.Aparado(u"cest"_s);
        // Going through the number drops decimals and padding, so a stored 5102.00 is written as
        // 5102.
        prod.CFOP = QString::number(r.Inteiro(u"cfop"_s));
        prod.uCom = prod.uTrib = r.Aparado(u"un"_s);
        // The quantity is rounded to four decimals while the unit price keeps all its own. The
        // product value is not recomputed from the two, so it stays equal to the row's total.
        prod.qCom = prod.qTrib = r.Numero(u"qtd"_s).roundABNT(4).toCurrency();
        prod.vUnCom = prod.vUnTrib = r.Numero(u"valor_un"_s);
        prod.vProd = total;
        // The item's shares of the note-level amounts, worked out by the caller before this step.
        prod.vDesc = rateio.desconto;
        prod.vFrete = rateio.frete;
        prod.vSeg = rateio.seguro;
        prod.vOutro = rateio.outros;
        det.pDevol = moedaTaxaGeracao(r.Numero(u"porcentagem_devolucao_ipi"_s));
        det.vIPIDevol = r.Moeda(u"valor_devolucao_ipi"_s);
        // The order's item number is written only together with an order number.
        if (!r.Aparado(u"numero_pedido"_s).isEmpty()) {
            prod.xPed = r.Aparado(u"numero_pedido"_s);
            prod.nItemPed = r.Aparado(u"numero_item_pedido"_s);
        }
    }

    void DeclaracaoImportacao()
    {
        const RegistroNFe& d = item.importacao;
        // A declaration row whose number is blank is treated as no declaration.
        if (d.Existe() && !d.Aparado(u"numero_di_dsi_da"_s).isEmpty()) {
            TDICollectionItem* di = prod.DI.New();
            di->nDi = d.Aparado(u"numero_di_dsi_da"_s);
            di->dDi = TDateTime::fromQDate(d.Data(u"data"_s));
            di->dDesemb = TDateTime::fromQDate(d.Data(u"data_desembaraco_aduaneiro"_s));
            di->xLocDesemb = d.Aparado(u"nome_cidade_desembaraco_aduaneiro"_s);
            di->UFDesemb = d.Aparado(u"uf_desembaraco_aduaneiro"_s);
            di->cExportador = d.Aparado(u"codigo_exportador"_s);
            bool ok = false;
            // A code the converter does not know leaves the field at its default and does not stop
            // the note.
            const TpcnTipoViaTransp via = StrToTipoViaTransp(ok, QString::number(d.Inteiro(u"tp_via_transp"_s)));
            if (ok)
                di->tpViaTransp = via;
            di->vAFRMM = d.Moeda(u"vafrmm"_s);
            const TpcnTipoIntermedio intermedio = StrToTipoIntermedio(ok, QString::number(d.Inteiro(u"tp_intermedio"_s)));
            if (ok)
                di->tpIntermedio = intermedio;
            // Reads the field set just above, so it must follow it: the acquirer's CNPJ and state
            // are written unless the import is on the company's own account.
            if (di->tpIntermedio != tiContaPropria) {
                di->CNPJ = d.Aparado(u"cnpj_adquirente"_s);
                di->UFTerceiro = d.Aparado(u"uf_adquirente"_s);
            }
            // One addition per declaration, hence the fixed 1 for both its number and its
            // sequence.
            TAdiCollectionItem* adi = di->adi.New();
            adi->nAdicao = 1;
            adi->nSeqAdi = 1;
            adi->cFabricante = d.Aparado(u"codigo_fabricante"_s);
        }
    }

    void Combustivel()
    {
        if (p.Aparado(u"produto_especifico"_s) == u"S"_s) {
            TComb& comb = prod.comb;
            comb.cProdANP = int(p.Inteiro(u"codigo_anp"_s));
            comb.descANP = p.Aparado(u"desc_anp"_s);
            comb.UFcons = ctx.ufCliente;
            // The three shares are fixed and written for this one product code; other fuels keep
            // the defaults.
            if (comb.cProdANP == 210203001) {
                comb.pGLP = Currency::fromInt(60);
                comb.pGNn = Currency::fromInt(40);
                comb.vPart = Currency::fromInt(10);
            }
        }
    }

    void Arma()
    {
        // Needs both the station's weapon control and a product controlled by lot.
        if (ctx.controlaArma && p.Aparado(u"controlar_lote"_s) == u"S"_s) {
            TarmaCollectionItem* a = prod.arma.New();
            // Only "0" means permitted use; anything else, a blank included, is written as
            // restricted.
            a->tpArma = r.Aparado(u"armas_permitido_restrito"_s) == u"0"_s ? taUsoPermitido : taUsoRestrito;
            a->nSerie = r.Aparado(u"arma_numero_serial"_s);
            a->nCano = r.Aparado(u"arma_cano"_s);
            a->descr = r.Aparado(u"arma_descricao"_s);
        }
    }

    void TributosAproximados()
    {
        // the federal part is the import rate or the national one, by the product's origin
        const auto origem = OrigemProduto(p.Texto(u"classifica_origem"_s));
        // An origin that cannot be read counts as national, so the national rate applies and
        // nothing stops here.
        const bool estrangeira = origem && OrigemEstrangeira(*origem);
        const Currency imp1 = estrangeira ? porcentoGeracao(total, item.ncm.Numero(u"aliq_imp"_s)) : Currency();
        const Currency fed = estrangeira ? Currency() : porcentoGeracao(total, item.ncm.Numero(u"aliq_nac"_s));
        const Currency est = porcentoGeracao(total, item.ncm.Numero(u"paliq_est"_s));
        const Currency mun = porcentoGeracao(total, item.ncm.Numero(u"paliq_mun"_s));
        // Import and federal parts exclude each other: a national item of 200.00 at 13.45% federal
        // and 18% state adds 26.90 and 36.00 to those sums and 0 to the import one.
        somas.tribImportacao += imp1;
        somas.tribFederal += fed;
        somas.tribEstadual += est;
        somas.tribMunicipal += mun;
        // Adds parts already rounded to cents, so the item totals match the four sums exactly; in
        // the example above, 62.90.
        imp.vTotTrib = imp1 + fed + est + mun;
    }

    void Servico()
    {
        TISSQN& s = imp.ISSQN;
        // The first character decides; a blank or any other character falls through to exempt.
        const QString sit = r.Aparado(u"cst_issqn"_s).left(1);
        s.cSitTrib = sit == u"0"_s   ? ISSQNcSitTribNORMAL
                     : sit == u"1"_s ? ISSQNcSitTribRETIDA
                     : sit == u"2"_s ? ISSQNcSitTribSUBSTITUTA
                                     : ISSQNcSitTribISENTA;
        s.vBC = total;
        s.vAliq = moedaTaxaGeracao(r.Numero(u"issqn"_s));
        // Computed from the total and the rate, not read from the row: 500.00 at 5% gives 25.00.
        s.vISSQN = porcentoGeracao(total, r.Numero(u"issqn"_s));
        s.cMunFG = ctx.municipioCliente;
        s.cListServ = r.Aparado(u"codigo_servico"_s);
        somas.vISS += s.vISSQN;
    }

    void Icms()
    {
        const CodigoIcmsNFe* codigo = CodigoIcms(r.Texto(u"cst_icms"_s), ctx.regimeCrt);
        // ValidaProdutosNFe reports these cases earlier, but Preencher can also be called on its
        // own. Stopping here keeps an item from going out with default codes; within Gerar the
        // exception becomes a message.
        if (!codigo)
            throw ERIDOzNFeException(u"Item "_s + QString::number(nItem) + u": código do ICMS "_s + r.Aparado(u"cst_icms"_s)
                                     + u" não pode ser enviado"_s);
        const auto origem = OrigemProduto(p.Texto(u"classifica_origem"_s));
        if (!origem)
            throw ERIDOzNFeException(u"Item "_s + QString::number(nItem) + u": Campo Origem deve ser preenchido"_s);
        imp.ICMS.orig = *origem;
        icmsGeracao(imp.ICMS, *codigo, r, somas);
    }

    void Partilha()
    {
        // Leaves the whole destination-state group at its defaults when the note has no sharing.
        if (!ctx.partilha)
            return;
        TICMSUFDest& u = imp.ICMSUFDest;
        u.vBCUFDest = r.Moeda(u"valor_base_uf_dest"_s);
        // The poverty fund gets a base only when the item has a rate for it.
        if (r.Numero(u"perc_fundo_pobreza"_s) > Decimal())
            u.vBCFCPUFDest = u.vBCUFDest;
        u.pFCPUFDest = moedaTaxaGeracao(r.Numero(u"perc_fundo_pobreza"_s));
        u.pICMSUFDest = moedaTaxaGeracao(r.Numero(u"perc_aliq_int_uf_dest"_s));
        u.pICMSInter = moedaTaxaGeracao(r.Numero(u"perc_aliq_uf_envolvidas"_s));
        u.pICMSInterPart = moedaTaxaGeracao(r.Numero(u"perc_partilha_uf_dest"_s));
        u.vFCPUFDest = r.Moeda(u"valor_fundo_pobreza"_s);
        u.vICMSUFDest = r.Moeda(u"total_icms_recolhido_dest"_s);
        u.vICMSUFRemet = r.Moeda(u"valor_partilha_uf_remetente"_s);
        // The same condition as in SomasEscritasNFe::Somar, so that the totals and the check cover
        // the same items.
        if (u.pICMSInterPart > Currency()) {
            somas.vFCPUFDest += u.vFCPUFDest;
            somas.vICMSUFDest += u.vICMSUFDest;
            somas.vICMSUFRemet += u.vICMSUFRemet;
        }
    }

    void Ipi()
    {
        bool ok = false;
        const QString cstIpi = nfeemissao::CodigoSituacaoNFe(r.Texto(u"cst_ipi"_s));
        // For a blank code `ok` stays false, so ipi00 is a mere placeholder and the IPI group is
        // left untouched.
        const TpcnCstIpi ipiCst = cstIpi.isEmpty() ? ipi00 : StrToCSTIPI(ok, cstIpi);
        if (ok) {
            TIPI& ipi = imp.IPI;
            ipi.CST = ipiCst;
            // "999" stands in when the row has no framing code.
            ipi.cEnq = r.Nulo(u"cenq_ipi"_s) || r.Aparado(u"cenq_ipi"_s).isEmpty() ? u"999"_s : r.Aparado(u"cenq_ipi"_s);
            if (tributadoIpiGeracao(ipiCst)) {
                const nfeemissao::ItemTotalNFe t = itemTotalGeracao(r);
                // Either base and rate, or quantity and value per unit, is written, never both; a
                // blank type counts as by percentage.
                if (r.Aparado(u"ipi_tipo_calculo"_s).isEmpty() || r.Aparado(u"ipi_tipo_calculo"_s) == u"P"_s) {
                    ipi.vBC = r.Moeda(u"base_ipi"_s);
                    ipi.pIPI = moedaTaxaGeracao(r.Numero(u"ipi"_s));
                } else {
                    ipi.qUnid = t.ipiQtdUnPadrao;
                    ipi.vUnid = t.ipiValorUn;
                }
                // The value comes from the rule in totais_nfe.h and not from the base and rate
                // written just above.
                ipi.vIPI = nfeemissao::IpiDoItem(t);
            }
        }
    }

    // one rule for both
    void PisCofins(bool servico)
    {
        TpcnCstPis pis = pis01;
        TpcnCstCofins cof = cof01;
        const bool pisOk = contribuicaoGeracao(r.Texto(u"cst_pis"_s), pis, &pisDoTextoGeracao);
        const bool cofOk = contribuicaoGeracao(r.Texto(u"cst_cofins"_s), cof, &cofinsDoTextoGeracao);
        // Goods need both codes valid. A service may lack them and is then written with code 99
        // and no amounts.
        if (!servico && (!pisOk || !cofOk))
            throw ERIDOzNFeException(u"Item "_s + QString::number(nItem) + u": CST do PIS ou do COFINS inválido"_s);
        imp.PIS.CST = pisOk ? pis : pis99;
        imp.COFINS.CST = cofOk ? cof : cof99;
        if (pisOk) {
            imp.PIS.vBC = r.Moeda(u"base_pis"_s);
            imp.PIS.pPIS = moedaTaxaGeracao(r.Numero(u"pis"_s));
            imp.PIS.vPIS = r.Moeda(u"valor_pis"_s);
        }
        if (cofOk) {
            imp.COFINS.vBC = r.Moeda(u"base_cofins"_s);
            imp.COFINS.pCOFINS = moedaTaxaGeracao(r.Numero(u"cofins"_s));
            imp.COFINS.vCOFINS = r.Moeda(u"valor_cofins"_s);
        }
        // the codes without incidence write the CST alone
        const auto semIncidencia = [](const QString& c) {
            const QString t = codigoContribuicaoGeracao(c);
            return t == u"04"_s || t == u"05"_s || t == u"06"_s || t == u"07"_s || t == u"08"_s || t == u"09"_s;
        };
        // Has to run after the amounts are copied and before the sums below: an item with code 06
        // and a stored value of 1.65 is written with 0 and adds 0 to the note.
        if (semIncidencia(r.Texto(u"cst_pis"_s)))
            imp.PIS.vBC = imp.PIS.pPIS = imp.PIS.vPIS = Currency();
        if (semIncidencia(r.Texto(u"cst_cofins"_s)))
            imp.COFINS.vBC = imp.COFINS.pCOFINS = imp.COFINS.vCOFINS = Currency();
        somas.vPIS += imp.PIS.vPIS;
        somas.vCOFINS += imp.COFINS.vCOFINS;
    }
};

}  // namespace

// Splits `valor` among the items that have a total, in proportion to it, and returns one share per
// entry; entries without a total get zero. Shares are in cents and add up exactly to the rounded
// value, because the last participant takes what is left: 10.00 over three items of 30.00 gives
// 3.33, 3.33 and 3.34.
std::optional<std::vector<Currency>> RatearNFe(Currency valor, const std::vector<std::optional<Currency>>& totais)
{
    std::vector<Currency> partes(totais.size());
    const Currency a = r2Geracao(valor);
    // Nothing to split, also when the value rounds to zero: 0.004 gives all zeros, which is a
    // valid answer and not a failure.
    if (!(a > Currency()))
        return partes;
    Currency p;
    // The last entry that takes part, which may not be the last of the list; the remainder must go
    // to an item that has a total.
    int ultimo = -1;
    for (size_t i = 0; i < totais.size(); ++i)
        if (totais[i]) {
            p += r2Geracao(*totais[i]);
            ultimo = int(i);
        }
    // An amount with no positive total to spread over cannot be placed; the empty answer tells the
    // caller so, unlike the zeros above.
    if (!(p > Currency()))
        return std::nullopt;
    Currency soma;
    for (size_t i = 0; i < totais.size(); ++i) {
        if (!totais[i])
            continue;
        const Currency resto = a - soma;
        Currency parte = int(i) == ultimo ? resto : r2Geracao(Decimal::fromCurrency(r2Geracao(*totais[i])) * Decimal::fromCurrency(a) / Decimal::fromCurrency(p));
        // Rounding up could hand out more than there is: 0.03 over five items of 1.00 is 0.006
        // each, rounded to 0.01, so three items use it all and the last two get 0. This cap also
        // keeps the remainder from going below zero.
        if (parte > resto)
            parte = resto;
        // An item with a negative total would get a negative share; it gets zero, and the last
        // participant absorbs the difference.
        if (parte.isNegative())
            parte = Currency();
        partes[i] = parte;
        soma += parte;
    }
    return partes;
}

// Finds the table row of a code under the note's regime, or null when that regime cannot send it:
// "60" is found in the normal regime and not where items go by CSOSN. The pointer is into a
// constant table, so it stays valid and must not be freed.
const CodigoIcmsNFe* CodigoIcms(const QString& cstIcms, int regimeCrt)
{
    QString c = cstIcms.trimmed();
    const bool simples = regimetributario::ItensPorCSOSN(regimeCrt);
    // In the normal regime a three-digit code carries the origin in front, so "060" is looked up
    // as "60". A CSOSN has three digits of its own and is left whole.
    if (!simples && c.size() == 3)
        c = c.right(2);
    for (const CodigoIcmsNFe& l : kCodigosIcmsNFe)
        if (l.simples == simples && l.codigo == c)
            return &l;
    return nullptr;
}

// Only the first character counts, so a stored text such as "0 - Nacional" gives origin 0. Blank
// text, or text that starts with anything but a digit, gives no origin.
std::optional<TpcnOrigemMercadoria> OrigemProduto(const QString& classificaOrigem)
{
    const QString t = classificaOrigem.trimmed();
    if (t.isEmpty() || !t.at(0).isDigit())
        return std::nullopt;
    const int d = t.at(0).digitValue();
    // The cast relies on the enumeration's first eight values following the digits 0 to 7; a
    // higher digit gets the last origin by name.
    return d <= 7 ? static_cast<TpcnOrigemMercadoria>(d) : oeNacionalConteudoImportacaoSuperior70;
}

// Gives the reasons why an item's codes would stop the fill, as texts that ValidaProdutosNFe
// prefixes with the product. Services give none, since their step writes no ICMS and accepts
// missing PIS and COFINS codes.
QStringList MotivosCodigosItem(const ItemGeracaoNFe& item, int regimeCrt)
{
    QStringList m;
    const RegistroNFe& r = item.item;
    const bool servico = r.Aparado(u"p_s"_s).toUpper() == u"S"_s;
    if (servico)
        return m;
    const QString cst = r.Aparado(u"cst_icms"_s);
    // A blank ICMS code is passed over because ValidaProdutosNFe already reports it; blank PIS and
    // COFINS codes are reported here.
    if (!cst.isEmpty() && !CodigoIcms(cst, regimeCrt))
        m << (regimetributario::ItensPorCSOSN(regimeCrt) ? u" CSOSN "_s : u" CST do ICMS "_s) + cst + u" não pode ser enviado nesta NF-e"_s;
    TpcnCstPis pis = pis01;
    if (!contribuicaoGeracao(r.Texto(u"cst_pis"_s), pis, &pisDoTextoGeracao))
        m << u" CST do PIS "_s + r.Aparado(u"cst_pis"_s) + u" inválido ou não informado"_s;
    TpcnCstCofins cof = cof01;
    if (!contribuicaoGeracao(r.Texto(u"cst_cofins"_s), cof, &cofinsDoTextoGeracao))
        m << u" CST do COFINS "_s + r.Aparado(u"cst_cofins"_s) + u" inválido ou não informado"_s;
    // A missing product or blank origin is likewise reported by ValidaProdutosNFe; what is left is
    // a text such as "Nacional", with no leading digit.
    if (item.produto.Existe() && !item.produto.Aparado(u"classifica_origem"_s).isEmpty()
        && !OrigemProduto(item.produto.Texto(u"classifica_origem"_s)))
        m << u" Campo Origem deve começar pelo dígito da origem"_s;
    return m;
}

// Call it once per item with the same `somas`, since the steps add to it. An exception in a later
// step leaves `det` partly filled and the approximate taxes already summed, so both must then be
// discarded.
void PreencherItemNFe(TDetCollectionItem& det, const ItemGeracaoNFe& item, int nItem, const RateioItemNFe& rateio,
                      const ContextoItensNFe& ctx, SomasItensNFe& somas)
{
    PassosItemNFe passos{det, item, nItem, rateio, ctx, somas};
    passos.Produto();
    passos.DeclaracaoImportacao();
    passos.Combustivel();
    passos.Arma();
    passos.TributosAproximados();
    const bool servico = item.item.Aparado(u"p_s"_s).toUpper() == u"S"_s;
    // Service tax and the ICMS, sharing and IPI steps exclude each other; PIS and COFINS apply to
    // both kinds.
    if (servico) {
        passos.Servico();
    } else {
        passos.Icms();
        passos.Partilha();
        passos.Ipi();
    }
    passos.PisCofins(servico);
}

// Adds one finished entry, read from the document itself and not from the rows, so it catches a
// difference between what was filled and what was totalled. Rounding comes before adding: two
// values of 1.005 count as 1.01 each and make 2.02, where adding first would make 2.01.
void SomasEscritasNFe::Somar(const TDetCollectionItem& det, bool v400)
{
    // each value as the writer prints it: to cents, half away from zero
    const auto c = [](const Currency& v) { return v.roundTo(2); };
    const TProd& prod = det.Prod;
    const TImposto& imp = det.Imposto;
    // Decided by what the entry holds: a service tax situation, or under `v400` a service code
    // alone. It picks which of vServ and vProd takes the value.
    const bool servico = imp.ISSQN.cSitTrib != ISSQNcSitTribVazio || (v400 && !imp.ISSQN.cListServ.isEmpty());
    (servico ? vServ : vProd) += c(prod.vProd);
    vDesc += c(prod.vDesc);
    vFrete += c(prod.vFrete);
    vSeg += c(prod.vSeg);
    vOutro += c(prod.vOutro);
    vTotTrib += c(imp.vTotTrib);
    if (servico) {
        vISS += c(imp.ISSQN.vISSQN);
    } else {
        vBC += c(imp.ICMS.vBC);
        vICMS += c(imp.ICMS.vICMS);
        vBCST += c(imp.ICMS.vBCST);
        vST += c(imp.ICMS.vICMSST);
    }
    const TIPI& ipi = imp.IPI;
    // The same four codes as tributadoIpiGeracao.
    if (ipi.CST == ipi00 || ipi.CST == ipi49 || ipi.CST == ipi50 || ipi.CST == ipi99) vIPI += c(ipi.vIPI);
    vPIS += c(imp.PIS.vPIS);
    vCOFINS += c(imp.COFINS.vCOFINS);
    if (imp.ICMSUFDest.pICMSInterPart > Currency()) {
        vFCPUFDest += c(imp.ICMSUFDest.vFCPUFDest);
        vICMSUFDest += c(imp.ICMSUFDest.vICMSUFDest);
        vICMSUFRemet += c(imp.ICMSUFDest.vICMSUFRemet);
    }
    // A returned IPI value counts only with a returned percentage above zero, although the fill
    // copies both fields in any case.
    if (det.pDevol > Currency()) vIPIDevol += c(det.vIPIDevol);
}

// Returns one text per total that disagrees, and an empty list when the document adds up.
QStringList SomasEscritasNFe::Diferencas(const TTotal& total) const
{
    const TICMSTot& t = total.ICMSTot;
    const auto c = [](const Currency& v) { return v.roundTo(2); };
    const struct {
        const char* nome;
        Currency itens, total;
    } pares[] = {{"vBC", vBC, t.vBC},
                 {"vICMS", vICMS, t.vICMS},
                 {"vBCST", vBCST, t.vBCST},
                 {"vST", vST, t.vST},
                 {"vProd", vProd, t.vProd},
                 {"vFrete", vFrete, t.vFrete},
                 {"vSeg", vSeg, t.vSeg},
                 {"vDesc", vDesc, t.vDesc},
                 {"vIPI", vIPI, t.vIPI},
                 {"vIPIDevol", vIPIDevol, t.vIPIDevol},
                 {"vPIS", vPIS, t.vPIS},
                 {"vCOFINS", vCOFINS, t.vCOFINS},
                 {"vOutro", vOutro, t.vOutro},
                 {"vTotTrib", vTotTrib, t.vTotTrib},
                 {"vFCPUFDest", vFCPUFDest, t.vFCPUFDest},
                 {"vICMSUFDest", vICMSUFDest, t.vICMSUFDest},
                 {"vICMSUFRemet", vICMSUFRemet, t.vICMSUFRemet},
                 {"vServ", vServ, total.ISSQNtot.vServ},
                 {"vISS", vISS, total.ISSQNtot.vISS}};
    QStringList diferencas;
    for (const auto& p : pares)
        if (p.itens != c(p.total))
            diferencas << u"Total "_s + QLatin1String(p.nome) + u" "_s + c(p.total).toString(2) + u" difere da soma dos itens "_s
                              + p.itens.toString(2);
    // Rebuilds the note's value from its totals: products 100.00, discount 5.00, freight 10.00 and
    // IPI 3.00 must give 108.00. The exempted ICMS, the substitution's poverty fund and the import
    // tax enter here but are not compared with the items above.
    const Currency vNF = c(t.vProd) - c(t.vDesc) - c(t.vICMSDeson) + c(t.vST) + c(t.vFCPST) + c(t.vFrete) + c(t.vSeg) + c(t.vOutro)
                         + c(t.vII) + c(t.vIPI) + c(t.vIPIDevol) + c(total.ISSQNtot.vServ);
    if (vNF != c(t.vNF))
        diferencas << u"Valor da nota "_s + c(t.vNF).toString(2) + u" difere da soma dos totais "_s + vNF.toString(2);
    return diferencas;
}

}  // namespace nfegeracao
