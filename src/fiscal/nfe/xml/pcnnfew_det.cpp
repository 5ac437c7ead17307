// The items: product with its import, export, nomenclature and traceability groups, the vehicle,
// medicine, weapon and fuel groups, the returned goods and the item observations.

#include "fiscal/nfe/xml/pcnnfew.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;
using VIRaUtil::EscapeXml;

namespace {

// Also serves as a marker: GerarDetProd compares the codes with this exact text to skip the GTIN
// check.
const QString kSemGTIN = QStringLiteral("SEM GTIN");
const QString kHomologacaoItem = QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
constexpr int kANPGLP = 210203001;

// The texts of the GTIN check of the product codes; empty when the code is a valid GTIN.
QString ErroGTIN(const QString &gtin)
{
    // Digits are tested before the length, so "12A" is reported as non-numeric and not as too
    // short. The text "SEM GTIN" would fail here at its first letter, which is why the callers
    // rule it out beforehand.
    for (QChar c : gtin)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("Código GTIN inválido, o código GTIN deve conter somente números.");
    // An empty code passes the loop above with nothing to test and is refused here, its length
    // being 0.
    const qsizetype n = gtin.size();
    if (n != 8 && n != 12 && n != 13 && n != 14)
        return QStringLiteral("Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.");
    // Reached only with digits in one of the four accepted lengths, so this last message means the
    // number itself did not pass ValidarGTIN.
    if (!ValidarGTIN(gtin))
        return QStringLiteral("Código GTIN inválido.");
    // The empty text is the success result; callers test it with isEmpty before they raise an
    // alert.
    return QString();
}

} // namespace

// Writes one det element per item, in list order. Each helper receives the index i and looks the
// item up again in FNFe. The order of the calls is the order of the elements in the XML: product,
// taxes, returned goods, additional text, observations. The helpers open and close their own
// groups, so each must leave the level balanced before the next one starts.
void TNFeW::GerarDet()
{
    TDetCollection &det = FNFe->Det;
    for (int i = 0; i < det.Count(); ++i) {
        TDetCollectionItem &d = *det.Items(i);
        // The attribute takes the number stored in the product, not the loop index, so whoever
        // fills the document must number the items. The closing tag below is the bare /det,
        // because an end tag carries no attributes.
        wGrupo(QStringLiteral("det nItem=\"") + QString::number(d.Prod.nItem) + QLatin1Char('"'), "H01");
        GerarDetProd(i);
        GerarDetImposto(i);
        // The returned goods group depends on the percentage alone: with pDevol at zero, a filled
        // vIPIDevol is not written.
        if (d.pDevol > Currency())
            GerarDetDevol(i);
        // Uses the id the det group was opened with, ahead of the fields that sit directly under
        // det after the nested groups.
        FGerador->gtNivel(QStringLiteral("H01"));
        wStr("V01", "infAdProd", 1, 500, 0, d.infAdProd, "Informações adicionais do Produto");
        GerarDetObsItem(i);
        wGrupo(QStringLiteral("/det"));
    }
    // The count is checked once, after the loop. The limit of 990 does not cut the list: every
    // item has already been written by then.
    wOcorrencias("H02", "nItem", "Numero do item", det.Count(), 990);
}

// Writes the prod group. Fields and nested groups follow the fixed sequence of the layout, so a
// new element has to go at its own place and not at the end. Each content check sits right after
// the write of its field and only adds an alert; the value stays in the XML.
void TNFeW::GerarDetProd(int i)
{
    // Not const on purpose: the filler for a missing GTIN is stored in the document itself, so
    // FNFe still holds it after the XML has been generated.
    TProd &p = FNFe->Det.Items(i)->Prod;
    // From 4.00 a missing code is replaced by the filler text. In earlier layouts an empty code
    // stays empty and the element is written without content.
    if (Desde(4.00)) {
        // Trimmed, so a code made only of spaces also counts as missing.
        if (p.cEAN.trimmed().isEmpty())
            p.cEAN = kSemGTIN;
        if (p.cEANTrib.trimmed().isEmpty())
            p.cEANTrib = kSemGTIN;
    }
    wGrupo(QStringLiteral("prod"), "I01");
    wStr("I02", "cProd", 1, 60, 1, p.cProd, "Código do produto ou serviço");
    wStr("I03", "cEAN", 0, 14, 1, p.cEAN, "Código de Barra do Item");
    // Skips the two values that are not codes. A code of spaces below 4.00 is not empty, so it
    // reaches ErroGTIN and is reported as non-numeric.
    if (!p.cEAN.isEmpty() && p.cEAN != kSemGTIN) {
        const QString erro = ErroGTIN(p.cEAN);
        if (!erro.isEmpty())
            wAlerta("I03", "cEAN", "Código de Barra do Item", erro);
    }
    wStr("I03a", "cBarra", 3, 30, 0, p.cBarra, "Código de Barras próprio ou de terceiros");
    // All four conditions must hold: consumer invoice model, test environment, item number 1 and a
    // document that was not received from someone else. Item 1 is recognised by nItem and not by
    // its place in the list. A received document keeps its own description, so that writing it
    // again does not change its content.
    const bool homologacao =
        ModeloNFCe() && FNFe->Ide.tpAmb == taHomologacao && p.nItem == 1 && !FOpcoes.DocumentoRecebido;
    // Only the written text is replaced; p.xProd keeps the real description.
    wStr("I04", "xProd", 1, 120, 1, homologacao ? kHomologacaoItem : p.xProd, "Descrição do Produto ou Serviço");
    wStr("I05", "NCM", 2, 8, Desde(2.00) ? 1 : 0, p.NCM, "Código NCM");
    // Only the digits are counted, and just 2 or 8 of them pass. An empty NCM counts 0 and is
    // alerted too, even below 2.00, where the field is optional.
    const qsizetype digitosNCM = OnlyNumber(p.NCM).size();
    if (digitosNCM != 2 && digitosNCM != 8)
        wAlerta("I05", "NCM", "Código NCM", ERR_MSG_INVALIDO);
    GerarDetProdNVE(i);
    // Reduced to digits first, so a code typed with dots, such as 28.038.00, becomes the seven
    // digits 2803800 that the field size asks for.
    const QString cest = OnlyNumber(p.CEST);
    // Below 4.00 the CEST stands alone as an optional field. From 4.00 it leads a small sequence
    // with the scale indicator and the manufacturer, and these two are written only when there is
    // a CEST: without it, a filled CNPJFab is dropped.
    if (Antes(4.00)) {
        wStr("I05w", "CEST", 7, 7, 0, cest, "Código Identificador da Substitução Tributária");
    } else if (!cest.isEmpty()) {
        wStr("I05c", "CEST", 7, 7, 1, cest, "Código Identificador da Substitução Tributária");
        wStr("I05d", "indEscala", 1, 1, 0, IndEscalaToStr(p.indEscala), "Indicador de Escala de Produção");
        wStr("I05e", "CNPJFab", 14, 14, 0, p.CNPJFab, "CNPJ do Fabricante da Mercadoria");
    }
    if (Desde(4.00))
        wStr("I05f", "cBenef", 8, 10, 0, p.cBenef, "Código de Benefício Fiscal na UF aplicado ao item");
    wStr("I06", "EXTIPI", 2, 3, 0, p.EXTIPI, "EX_TIPI");
    // Passed through OnlyNumber, so 5.102 is written as 5102 and fits the fixed size of 4.
    FGerador->wCampo(tcEsp, QStringLiteral("I08"), QStringLiteral("CFOP"), 4, 4, 1, QVariant(OnlyNumber(p.CFOP)),
                     QStringLiteral("CFOP"));
    wStr("I09", "uCom", 1, 6, 1, p.uCom, "Unidade Comercial");
    wDec(tcDe4, "I10", "qCom", 0, 15, 1, p.qCom, "Quantidade Comercial");
    // The unit price carries ten decimals from 2.00 and four before, while the quantity above
    // keeps four in every version.
    wDec10(Desde(2.00) ? tcDe10 : tcDe4, "I10a", "vUnCom", 0, 21, 1, p.vUnCom, "Valor Unitário de Comercialização");
    wDec(tcDe2, "I11", "vProd", 0, 15, 1, p.vProd, "Valor Total Bruto dos Produtos ou Serviços");
    wStr("I12", "cEANTrib", 0, 14, 1, p.cEANTrib, "Código de Barra do Item Tributação");
    // The taxable unit has its own code and gets the same check as cEAN, under its own id, so one
    // item can raise both alerts.
    if (!p.cEANTrib.isEmpty() && p.cEANTrib != kSemGTIN) {
        const QString erro = ErroGTIN(p.cEANTrib);
        if (!erro.isEmpty())
            wAlerta("I12", "cEANTrib", "Código de Barra do Item Tributação", erro);
    }
    wStr("I12a", "cBarraTrib", 3, 30, 0, p.cBarraTrib, "Código de Barras próprio ou de terceiros (Tributação)");
    wStr("I13", "uTrib", 1, 6, 1, p.uTrib, "Unidade Tributável");
    wDec(tcDe4, "I14", "qTrib", 0, 15, 1, p.qTrib, "Quantidade Tributável");
    wDec10(Desde(2.00) ? tcDe10 : tcDe4, "I14a", "vUnTrib", 0, 21, 1, p.vUnTrib, "Valor unitário de Tributação");
    wDec(tcDe2, "I15", "vFrete", 0, 15, 0, p.vFrete, "Valor Total do Frete");
    wDec(tcDe2, "I16", "vSeg", 0, 15, 0, p.vSeg, "Valor Total do Seguro");
    wDec(tcDe2, "I17", "vDesc", 0, 15, 0, p.vDesc, "Valor do desconto");
    wDec(tcDe2, "I17a", "vOutro", 0, 15, 0, p.vOutro, "Outras Despesas Acessórias");
    // The element exists in the output from 2.00 on; for older layouts IndTot is ignored.
    if (Desde(2.00))
        wStr("I17b", "indTot", 1, 1, 1, indTotToStr(p.IndTot), "Indicador de soma no total da NFe");
    // The import and export groups must come before the purchase order fields, as the elements
    // appear in the XML in the order of these calls.
    GerarDetProdDI(i);
    GerarDetProddetExport(i);
    wStr("I30", "xPed", 1, 15, 0, p.xPed, "Pedido");
    // Only the digits of the order item are kept; a value without digits becomes empty, and the
    // field is optional.
    wStr("I31", "nItemPed", 1, 6, 0, OnlyNumber(p.nItemPed), "Item do Pedido de Compra da DI – adição");
    wStr("I70", "nFCI", 36, 36, 0, p.nFCI, "Número de Controle da FCI");
    // From 4.00 the lots are written here for any kind of product. In older layouts the lot data
    // goes out inside the med group instead, see GerarDetProdMed.
    if (Desde(4.00))
        GerarDetProdRastro(i);
    // These four are called for every item, because each decides for itself: the vehicle by its
    // chassis, medicine and weapons by their lists, fuel by its ANP code. Nothing here prevents an
    // item from writing more than one of them.
    GerarDetProdVeicProd(i);
    GerarDetProdMed(i);
    GerarDetProdArma(i);
    GerarDetProdComb(i);
    wStr("L109", "nRECOPI", 20, 20, 0, p.nRECOPI, "Número do RECOPI");
    // The field is optional, so the check runs only on a filled number; a blank one raises no
    // alert here.
    if (!p.nRECOPI.trimmed().isEmpty() && !ValidaRECOPI(p.nRECOPI))
        wAlerta("L109", "nRECOPI", "Número do RECOPI", ERR_MSG_INVALIDO);
    wGrupo(QStringLiteral("/prod"));
}

// Writes one NVE element per entry with no group around them, so they appear directly in prod
// between NCM and CEST.
void TNFeW::GerarDetProdNVE(int i)
{
    const TNVECollection &nve = FNFe->Det.Items(i)->Prod.NVE;
    for (const TNVECollectionItem *n : nve) {
        wStr("I05a", "NVE", 6, 6, 0, n->NVE, "Nomenclatura de Valor Aduaneiro e Estatística");
        // Runs for every entry, including an empty one.
        if (!ValidaNVE(n->NVE))
            wAlerta("I05a", "NVE", "Nomenclatura de Valor Aduaneiro e Estatística", ERR_MSG_INVALIDO);
    }
    // At most 8 per item; a longer list is still written in full before this check.
    wOcorrencias("I05a", "NVE", "Numero do item", nve.Count(), 8);
}

// Writes one DI group per import declaration, each with its own additions nested inside. An item
// that was not imported has an empty list and gets no group.
void TNFeW::GerarDetProdDI(int i)
{
    const TDICollection &lista = FNFe->Det.Items(i)->Prod.DI;
    for (const TDICollectionItem *di : lista) {
        wGrupo(QStringLiteral("DI"), "I18");
        wStr("I19", "nDI", 1, 15, 1, di->nDi, "Numero do Documento de Importação DI/DSI/DA");
        wDat(tcDat, "I20", "dDI", 10, 10, 1, di->dDi, "Data de registro da DI/DSI/DA");
        wStr("I21", "xLocDesemb", 1, 60, 1, di->xLocDesemb, "Local de Desembaraço");
        wStr("I22", "UFDesemb", 2, 2, 1, di->UFDesemb, "Sigla da UF onde ocorreu o Desembaraço Aduaneiro");
        // This state is a required field and is checked without a test for empty, unlike
        // UFTerceiro below.
        if (!ValidarUF(di->UFDesemb))
            wAlerta("I22", "UFDesemb", "Sigla da UF onde ocorreu o Desembaraço Aduaneiro", ERR_MSG_INVALIDO);
        wDat(tcDat, "I23", "dDesemb", 10, 10, 1, di->dDesemb, "Data do Desembaraço Aduaneiro");
        // Transport route, AFRMM, kind of intermediation and third party belong to the layout from
        // 3.00 on. In older versions they are skipped even when filled.
        if (Desde(3.00)) {
            wStr("I23a", "tpViaTransp", 1, 2, 1, TipoViaTranspToStr(di->tpViaTransp), "Via de Transporte Internacional");
            // The AFRMM is required for sea transport only; for the other routes the same field is
            // optional. With tvMaritima the occurrence is 1, otherwise 0.
            wDec(tcDe2, "I23b", "vAFRMM", 0, 15, di->tpViaTransp == tvMaritima ? 1 : 0, di->vAFRMM, "Valor da AFRMM");
            wStr("I23c", "tpIntermedio", 1, 1, 1, TipoIntermedioToStr(di->tpIntermedio), "Forma de Importação");
            wStr("I23d", "CNPJ", 14, 14, 0, di->CNPJ, "CNPJ(MF)");
            wStr("I23e", "UFTerceiro", 2, 2, 0, di->UFTerceiro, "Sigla da UF");
            // The third party is optional, so an empty state is accepted and only a filled one is
            // checked.
            if (!di->UFTerceiro.isEmpty() && !ValidarUF(di->UFTerceiro))
                wAlerta("I23e", "UFTerceiro", "Sigla da UF", ERR_MSG_INVALIDO);
        }
        wStr("I24", "cExportador", 1, 60, 1, di->cExportador, "Código do exportador");
        // Has to run before the DI group is closed, since the additions are children of this
        // declaration.
        GerarDetProdDIadi(*di);
        wGrupo(QStringLiteral("/DI"));
    }
    wOcorrencias("I18", "DI", "Numero do item", lista.Count(), 100);
}

// Takes the declaration itself instead of an item index, because the additions belong to one DI
// and an item may have several.
void TNFeW::GerarDetProdDIadi(const TDICollectionItem &di)
{
    for (const TAdiCollectionItem *a : di.adi) {
        wGrupo(QStringLiteral("adi"), "I25");
        wInt("I26", "nAdicao", 1, 3, 0, a->nAdicao, "Numero da Adição");
        wInt("I27", "nSeqAdic", 1, 5, 1, a->nSeqAdi, "Numero seqüencial do item dentro da adição");
        wStr("I28", "cFabricante", 1, 60, 1, a->cFabricante, "Fabricante");
        wDec(tcDe2, "I29", "vDescDI", 0, 15, 0, a->vDescDI, "Valor do desconto do item da DI – adição");
        wStr("I29a", "nDraw", 1, 20, 0, a->nDraw, "Número do Drawback");
        // The drawback number is optional: it is checked only when it holds more than spaces.
        if (!a->nDraw.trimmed().isEmpty() && !ValidaDrawback(a->nDraw))
            wAlerta("I29a", "nDraw", "Número do Drawback", ERR_MSG_INVALIDO);
        wGrupo(QStringLiteral("/adi"));
    }
    // Runs once per declaration, so the limit of 999 applies to each DI and not to the whole item.
    wOcorrencias("I25", "adi", "Numero do item", di.adi.Count(), 999);
}

// Writes one detExport group per entry. The drawback number alone is enough for an entry; the
// indirect export data forms an inner group of its own.
void TNFeW::GerarDetProddetExport(int i)
{
    const TdetExportCollection &lista = FNFe->Det.Items(i)->Prod.detExport;
    for (const TdetExportCollectionItem *e : lista) {
        wGrupo(QStringLiteral("detExport"), "I50");
        wStr("I51", "nDraw", 1, 20, 0, e->nDraw, "Número do Drawback");
        if (!e->nDraw.trimmed().isEmpty() && !ValidaDrawback(e->nDraw))
            wAlerta("I51", "nDraw", "Número do Drawback", ERR_MSG_INVALIDO);
        // Either the export registration or the access key opens the inner group. Once it is open,
        // its three fields are required and both numbers are checked, so an entry with only one of
        // them filled still writes the other element.
        if (!e->nRE.isEmpty() || !e->chNFe.isEmpty()) {
            wGrupo(QStringLiteral("exportInd"), "I52");
            wStr("I53", "nRE", 0, 12, 1, e->nRE, "Número do Registro de Exportação");
            if (!ValidaRE(e->nRE))
                wAlerta("I53", "nRE", "Número do Registro de Exportação", ERR_MSG_INVALIDO);
            // Written with digits only, so a key typed in blocks with spaces still fits the fixed
            // 44 characters.
            FGerador->wCampo(tcEsp, QStringLiteral("I54"), QStringLiteral("chNFe"), 44, 44, 1,
                             QVariant(OnlyNumber(e->chNFe)), QStringLiteral("Chave de acesso das NF-e referenciadas"));
            if (!ValidarChave(e->chNFe))
                wAlerta("I54", "chNFe", "Chave de acesso das NF-e referenciadas", ERR_MSG_INVALIDO);
            wDec(tcDe4, "I55", "qExport", 0, 15, 1, e->qExport, "Qtde Exportada");
            wGrupo(QStringLiteral("/exportInd"));
        }
        wGrupo(QStringLiteral("/detExport"));
    }
    wOcorrencias("I50", "detExport", "Numero do item", lista.Count(), 500);
}

// Writes the traceability groups, one per lot. The caller checks the version, so a call from
// elsewhere must bring its own test for 4.00.
void TNFeW::GerarDetProdRastro(int i)
{
    const TRastroCollection &lista = FNFe->Det.Items(i)->Prod.rastro;
    for (const TRastroCollectionItem *r : lista) {
        wGrupo(QStringLiteral("rastro"), "I80");
        wStr("I81", "nLote", 1, 20, 1, r->nLote, "Número do Lote do medicamento");
        // Lot quantities have three decimals, against four for the commercial and taxable
        // quantities of the product.
        wDec(tcDe3, "I82", "qLote", 0, 11, 1, r->qLote, "Quantidade de produto no Lote do medicamento");
        wDat(tcDat, "I83", "dFab", 10, 10, 1, r->dFab, "Data de fabricação");
        wDat(tcDat, "I84", "dVal", 10, 10, 1, r->dVal, "Data de validade");
        wStr("I85", "cAgreg", 1, 20, 0, r->cAgreg, "Código de Agregação");
        wGrupo(QStringLiteral("/rastro"));
    }
    wOcorrencias("I80", "rastro", "Numero do item", lista.Count(), 500);
}

// The chassis number decides whether the item is a vehicle. When it is blank nothing is written,
// whatever the other fields hold; when it is filled, all fields are written as required.
void TNFeW::GerarDetProdVeicProd(int i)
{
    const TveicProd &v = FNFe->Det.Items(i)->Prod.veicProd;
    if (v.chassi.trimmed().isEmpty())
        return;
    wGrupo(QStringLiteral("veicProd"), "J01");
    wStr("J02", "tpOp", 1, 1, 1, tpOPToStr(v.tpOP), "Tipo da operação");
    wStr("J03", "chassi", 17, 17, 1, v.chassi, "Número do chassi");
    wStr("J04", "cCor", 1, 4, 1, v.cCor, "Cor do Veículo");
    wStr("J05", "xCor", 1, 40, 1, v.xCor, "Descrição da Cor");
    wStr("J06", "pot", 1, 4, 1, v.pot, "Potência Motor");
    // The same value changes both tag and size with the version: CM3 with exactly 4 characters
    // below 2.00, cilin with 1 to 4 from then on. The id J07 stays the same.
    if (Antes(2.00))
        wStr("J07", "CM3", 4, 4, 1, v.Cilin, "Cilindradas");
    else
        wStr("J07", "cilin", 1, 4, 1, v.Cilin, "Cilindradas");
    wStr("J08", "pesoL", 0, 9, 1, v.pesoL, "Peso Líquido (em kg)");
    wStr("J09", "pesoB", 0, 9, 1, v.pesoB, "Peso Bruto (em kg)");
    wStr("J10", "nSerie", 0, 9, 1, v.nSerie, "Número de série");
    wStr("J11", "tpComb", 1, 2, 1, v.tpComb, "Tipo de combustível");
    wStr("J12", "nMotor", 0, 21, 1, v.nMotor, "Número de Motor");
    // Renamed in the same way: CMKG is fixed at 9 characters, CMT takes 1 to 9.
    if (Antes(2.00))
        wStr("J13", "CMKG", 9, 9, 1, v.CMT, "Capacidade Máxima de Tração");
    else
        wStr("J13", "CMT", 1, 9, 1, v.CMT, "Capacidade Máxima de Tração");
    wStr("J14", "dist", 0, 4, 1, v.dist, "Distância entre os eixos");
    wInt("J16", "anoMod", 0, 4, 1, v.anoMod, "Ano do Modelo de Fabricação");
    wInt("J17", "anoFab", 0, 4, 1, v.anoFab, "Ano de Fabricação");
    wStr("J18", "tpPint", 0, 1, 1, v.tpPint, "Tipo de Pintura");
    wInt("J19", "tpVeic", 0, 2, 1, v.tpVeic, "Tipo de Veículo");
    wInt("J20", "espVeic", 0, 1, 1, v.espVeic, "Espécie de veículo");
    wStr("J21", "VIN", 0, 1, 1, v.VIN, "Condição do VIN");
    wStr("J22", "condVeic", 0, 1, 1, condVeicToStr(v.condVeic), "Condições do Veículo");
    wStr("J23", "cMod", 0, 6, 1, v.cMod, "Modelo do Veículo");
    // Colour code, seating capacity and restriction are added at the end of the group from 2.00
    // on.
    if (Desde(2.00)) {
        wStr("J24", "cCorDENATRAN", 0, 2, 1, v.cCorDENATRAN, "Código da Cor DENATRAN");
        wInt("J25", "lota", 1, 3, 1, v.lota, "Indicador de lotação");
        wInt("J26", "tpRest", 1, 1, 1, v.tpRest, "Restrição");
    }
    wGrupo(QStringLiteral("/veicProd"));
}

// Writes one med group per entry, with two different contents. Below 4.00 it carries the lot, its
// quantity and dates; from 4.00 these move to the rastro group and the ANVISA code takes their
// place. The maximum price is common to both.
void TNFeW::GerarDetProdMed(int i)
{
    const TmedCollection &lista = FNFe->Det.Items(i)->Prod.med;
    for (const TmedCollectionItem *m : lista) {
        wGrupo(QStringLiteral("med"), "K01");
        if (Desde(4.00)) {
            wStr("K01a", "cProdANVISA", 6, 13, 1, m->cProdANVISA, "Código de Produto da ANVISA");
            // Only a six-character code other than "ISENTO" is refused here; the sizes do the rest.
            if (m->cProdANVISA.size() == 6 && m->cProdANVISA != QLatin1String("ISENTO"))
                wAlerta("K01a", "cProdANVISA", "Código de Produto da ANVISA", QStringLiteral("Valor inválido."));
            // Optional in every case: an entry with the code ISENTO and no reason raises no alert
            // from a check in this method.
            wStr("K01b", "xMotivoIsencao", 1, 255, 0, m->xMotivoIsencao, "Código de Produto da ANVISA");
        } else {
            wStr("K02", "nLote", 1, 20, 1, m->nLote, "Número do Lote do medicamento");
            wDec(tcDe3, "K03", "qLote", 0, 11, 1, m->qLote, "Quantidade de produto no Lote do medicamento");
            wDat(tcDat, "K04", "dFab", 10, 10, 1, m->dFab, "Data de fabricação");
            wDat(tcDat, "K05", "dVal", 10, 10, 1, m->dVal, "Data de validade");
        }
        wDec(tcDe2, "K06", "vPMC", 0, 15, 1, m->vPMC, "Preço Máximo ao Consumidor");
        wGrupo(QStringLiteral("/med"));
    }
    // From 4.00 an item may have one med group, since its lots are listed in rastro; before, each
    // lot was an entry of its own, up to 500.
    wOcorrencias("K01", "med", "Numero do item", lista.Count(), Desde(4.00) ? 1 : 500);
}

// Writes one arma group per weapon, each with its own serial and barrel numbers, so an item of
// three weapons needs three entries.
void TNFeW::GerarDetProdArma(int i)
{
    const TarmaCollection &lista = FNFe->Det.Items(i)->Prod.arma;
    for (const TarmaCollectionItem *a : lista) {
        wGrupo(QStringLiteral("arma"), "L01");
        wStr("L02", "tpArma", 1, 1, 1, tpArmaToStr(a->tpArma), "Indicador do tipo de arma de fogo");
        wStr("L03", "nSerie", 1, 15, 1, a->nSerie, "Número de série");
        wStr("L04", "nCano", 1, 15, 1, a->nCano, "Numero de série do cano");
        wStr("L05", "descr", 1, 256, 1, a->descr, "Descrição completa");
        wGrupo(QStringLiteral("/arma"));
    }
    wOcorrencias("L01", "arma", "Numero do item", lista.Count(), 500);
}

// Writes the fuel group. A positive ANP code marks the item as fuel; otherwise the method returns
// before opening anything. The first part depends on the version and the product, then the end of
// the group takes one of two forms.
void TNFeW::GerarDetProdComb(int i)
{
    const TComb &c = FNFe->Det.Items(i)->Prod.comb;
    if (c.cProdANP <= 0)
        return;
    const Currency zero;
    // True when none of the eight amounts of the three ICMS groups is above zero. A single
    // positive one, say vICMSSTCons at 0.01, makes it false. It matters only below 2.00, as the
    // test further down accepts every later version anyway.
    const bool semICMS = !(c.ICMS.vBCICMS > zero || c.ICMS.vICMS > zero || c.ICMS.vBCICMSST > zero ||
                           c.ICMS.vICMSST > zero || c.ICMSInter.vBCICMSSTDest > zero ||
                           c.ICMSInter.vICMSSTDest > zero || c.ICMSCons.vBCICMSSTCons > zero ||
                           c.ICMSCons.vICMSSTCons > zero);
    wGrupo(QStringLiteral("comb"), "L01");
    wInt("L102", "cProdANP", 9, 9, 1, c.cProdANP, "Código do produto ANP");
    // The natural gas percentage leaves the layout at 4.00, where the product description and the
    // GLP shares come in.
    if (Antes(4.00))
        wDec(tcDe4, "L102a", "pMixGN", 0, 6, 0, c.pMixGN, "Percentual de Gás Natural");
    if (Desde(4.00)) {
        wStr("LA03", "descANP", 2, 95, 1, c.descANP, "Descrição do produto conforme ANP");
        // The origin shares and the starting value are written for this one product code; for
        // other fuels they are ignored even when filled.
        if (c.cProdANP == kANPGLP) {
            // A share of exactly 100 is written with two decimals and may be left out.
            auto percentual = [&](const char *id, const char *tag, const Currency &v, const char *desc) {
                // Only the exact value takes this branch: 99.99 goes to the other one, with four
                // decimals and as a required field, and so does 0.
                if (v == Currency::fromInt(100))
                    wDec(tcDe2, id, tag, 1, 7, 0, v, desc);
                else
                    wDec(tcDe4, id, tag, 1, 7, 1, v, desc);
            };
            percentual("LA03a", "pGLP", c.pGLP, "Percentual do GLP derivado do petróleo no produto GLP");
            percentual("LA03b", "pGNn", c.pGNn, "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
            percentual("LA03c", "pGNi", c.pGNi, "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
            wDec(tcDe2, "LA03d", "vPart", 1, 15, 1, c.vPart, "Valor de partida");
        }
    }
    // Written only when filled, so it can be passed as required without an empty element for fuels
    // that have no CODIF.
    if (!c.CODIF.trimmed().isEmpty())
        FGerador->wCampo(tcEsp, QStringLiteral("L103"), QStringLiteral("CODIF"), 0, 21, 1, QVariant(c.CODIF),
                         QStringLiteral("Código de autorização / registro do CODIF"));
    // The ambient temperature quantity is left out at zero, although the field itself is passed as
    // required.
    if (!c.qTemp.isZero())
        wDec(tcDe4, "L104", "qTemp", 1, 16, 1, c.qTemp, "Quantidade de combustível faturada à temperatura ambiente.");
    // Chooses the end of the group. From 2.00, or in an older layout without ICMS amounts, the
    // consumption state stands directly in comb. Below 2.00 with at least one positive amount, the
    // three ICMS groups are written and the state goes inside ICMSCons. The CIDE group comes in
    // both forms, but in the first one only after UFCons.
    if (Desde(2.00) || semICMS) {
        wStr("L120", "UFCons", 2, 2, 1, c.UFcons, "Sigla da UF de consumo");
        if (!ValidarUF(c.UFcons))
            wAlerta("L120", "UFcons", "Sigla da UF de consumo", ERR_MSG_INVALIDO);
        GerarDetProdCombCIDE(i);
        // A nozzle number above zero stands for a filled meter reading group.
        if (c.encerrante.nBico > 0)
            GerarDetProdCombencerrante(i);
        wDec(tcDe4, "LA17", "pBio", 1, 7, 0, c.pBio, "Percentual do índice de mistura do Biodiesel");
        // Skips the call for an empty list, and with it the occurrence check.
        if (!c.origComb.IsEmpty())
            GerarDetProdCombencerranteorigComb(i);
    } else {
        GerarDetProdCombCIDE(i);
        GerarDetProdCombICMS(i);
        GerarDetProdCombICMSInter(i);
        GerarDetProdCombICMSCons(i);
    }
    wGrupo(QStringLiteral("/comb"));
}

// One positive value among the three opens the group, and then all three are written as required,
// zeros included. With no positive value there is no CIDE group.
void TNFeW::GerarDetProdCombCIDE(int i)
{
    const TCIDE &c = FNFe->Det.Items(i)->Prod.comb.CIDE;
    const Currency zero;
    if (!(c.qBCProd > zero || c.vAliqProd > zero || c.vCIDE > zero))
        return;
    wGrupo(QStringLiteral("CIDE"), "L105");
    wDec(tcDe4, "L106", "qBCProd", 1, 16, 1, c.qBCProd, "BC da CIDE");
    wDec(tcDe4, "L107", "vAliqProd", 1, 15, 1, c.vAliqProd, "Valor da alíquota (em reais)");
    wDec(tcDe2, "L108", "vCIDE", 1, 15, 1, c.vCIDE, "Valor da CIDE");
    wGrupo(QStringLiteral("/CIDE"));
}

// Has no test of its own: the caller opens it only when nBico is above zero. The pump number is
// the one optional field.
void TNFeW::GerarDetProdCombencerrante(int i)
{
    const Tencerrante &e = FNFe->Det.Items(i)->Prod.comb.encerrante;
    wGrupo(QStringLiteral("encerrante"), "LA11");
    wInt("LA12", "nBico", 1, 3, 1, e.nBico, "Número de identificação do bico");
    wInt("LA13", "nBomba", 1, 3, 0, e.nBomba, "Número de identificação da bomba");
    wInt("LA14", "nTanque", 1, 3, 1, e.nTanque, "Número de identificação do tanque");
    // Meter readings have three decimals.
    wDec(tcDe3, "LA15", "vEncIni", 1, 15, 1, e.vEncIni, "Valor do Encerrante no início do abastecimento");
    wDec(tcDe3, "LA16", "vEncFin", 1, 15, 1, e.vEncFin, "Valor do Encerrante no final do abastecimento");
    wGrupo(QStringLiteral("/encerrante"));
}

// Writes the origin of the fuel, one group per entry with the import indicator, the state code and
// its share. The shares are not added up here, so nothing in this method tells whether they reach
// 100.
void TNFeW::GerarDetProdCombencerranteorigComb(int i)
{
    const TorigCombCollection &lista = FNFe->Det.Items(i)->Prod.comb.origComb;
    for (const TorigCombCollectionItem *o : lista) {
        wGrupo(QStringLiteral("origComb"), "LA18");
        wStr("LA19", "indImport", 1, 1, 1, indImportToStr(o->indImport), "indicador de importação");
        wInt("LA20", "cUFOrig", 2, 2, 1, o->cUFOrig, "Código do UF (Unidade da Federação)");
        wDec(tcDe4, "LA21", "pOrig", 1, 7, 1, o->pOrig, "Percentual originário para a UF");
        wGrupo(QStringLiteral("/origComb"));
    }
    wOcorrencias("LA18", "origComb", "Numero do item", lista.Count(), 30);
}

// Written without a test. The caller gets here only when some ICMS amount is positive, but that
// may be one of the other two groups, and then this one goes out with zeros.
void TNFeW::GerarDetProdCombICMS(int i)
{
    const TICMSComb &c = FNFe->Det.Items(i)->Prod.comb.ICMS;
    wGrupo(QStringLiteral("ICMSComb"), "L109");
    wDec(tcDe2, "L110", "vBCICMS", 1, 15, 1, c.vBCICMS, "BC do ICMS");
    wDec(tcDe2, "L111", "vICMS", 1, 15, 1, c.vICMS, "Valor do ICMS");
    wDec(tcDe2, "L112", "vBCICMSST", 1, 15, 1, c.vBCICMSST, "BC do ICMS ST retido");
    wDec(tcDe2, "L113", "vICMSST", 1, 15, 1, c.vICMSST, "Valor do ICMS Substituição Tributaria");
    wGrupo(QStringLiteral("/ICMSComb"));
}

// Left out when both destination amounts are zero, so a sale without them has no empty group.
void TNFeW::GerarDetProdCombICMSInter(int i)
{
    const TICMSInter &c = FNFe->Det.Items(i)->Prod.comb.ICMSInter;
    const Currency zero;
    if (!(c.vBCICMSSTDest > zero || c.vICMSSTDest > zero))
        return;
    wGrupo(QStringLiteral("ICMSInter"), "L114");
    wDec(tcDe2, "L115", "vBCICMSSTDest", 1, 15, 1, c.vBCICMSSTDest, "BC do ICMS ST da UF de destino");
    wDec(tcDe2, "L116", "vICMSSTDest", 1, 15, 1, c.vICMSSTDest, "Valor do ICMS Substituição Tributaria da UF de Destino");
    wGrupo(QStringLiteral("/ICMSInter"));
}

// A filled state is enough to open this group, even with both amounts at zero. The state comes
// from ICMSCons and not from the field of the same name in comb, which the other branch of
// GerarDetProdComb writes.
void TNFeW::GerarDetProdCombICMSCons(int i)
{
    const TICMSCons &c = FNFe->Det.Items(i)->Prod.comb.ICMSCons;
    const Currency zero;
    if (!(c.vBCICMSSTCons > zero || c.vICMSSTCons > zero || !c.UFcons.trimmed().isEmpty()))
        return;
    wGrupo(QStringLiteral("ICMSCons"), "L117");
    wDec(tcDe2, "L118", "vBCICMSSTCons", 1, 15, 1, c.vBCICMSSTCons, "Valor do ICMS ST da UF de consumo");
    wDec(tcDe2, "L119", "vICMSSTCons", 1, 15, 1, c.vICMSSTCons, "Valor do ICMS Substituição Tributaria da UF de Consumo");
    wStr("L120", "UFCons", 2, 2, 1, c.UFcons, "Sigla da UF de consumo");
    // The check also runs when the amounts alone opened the group.
    if (!ValidarUF(c.UFcons))
        wAlerta("L120", "UFcons", "Sigla da UF de consumo", ERR_MSG_INVALIDO);
    wGrupo(QStringLiteral("/ICMSCons"));
}

// Writes the returned share and the returned IPI. GerarDet calls it only with a percentage above
// zero, so there is no test here. The IPI group is always written inside it, whatever the amount.
void TNFeW::GerarDetDevol(int i)
{
    const TDetCollectionItem &d = *FNFe->Det.Items(i);
    wGrupo(QStringLiteral("impostoDevol"), "U50");
    wDec(tcDe2, "U51", "pDevol", 1, 5, 1, d.pDevol, "Percentual da Mercadoria Devolvida");
    wGrupo(QStringLiteral("IPI"), "U60");
    wDec(tcDe2, "U61", "vIPIDevol", 1, 15, 1, d.vIPIDevol, "Valor do IPI Devolvido");
    wGrupo(QStringLiteral("/IPI"));
    wGrupo(QStringLiteral("/impostoDevol"));
}

// Writes up to two observations, one of the taxpayer and one of the tax authority, inside one
// obsItem group. An observation exists when its text is filled; a field name without text is
// ignored.
void TNFeW::GerarDetObsItem(int i)
{
    const TDetCollectionItem &d = *FNFe->Det.Items(i);
    // Must stay ahead of the opening tag, or an item without observations would get an empty
    // obsItem.
    if (d.obsCont.xTexto.isEmpty() && d.obsFisco.xTexto.isEmpty())
        return;
    wGrupo(QStringLiteral("obsItem"), "VA01");
    // Pairs each observation with its tag and ids so that one loop can write both. It holds a
    // reference into the item, which outlives this local array.
    struct Obs {
        const TobsItem &o;
        const char *tag, *idGrupo, *idAlerta, *idTexto;
    };
    // The array order is the output order: obsCont comes before obsFisco.
    const Obs obs[] = {{d.obsCont, "obsCont", "VA02", "VA03", "VA04"}, {d.obsFisco, "obsFisco", "VA05", "VA06", "VA07"}};
    for (const Obs &o : obs) {
        if (o.o.xTexto.isEmpty())
            continue;
        const QString tag = QString::fromLatin1(o.tag);
        // The field name goes into an attribute built by hand, so it is escaped here: a quotation
        // mark in it would otherwise end the attribute early. The closing tag further down uses
        // the bare name.
        wGrupo(tag + QStringLiteral(" xCampo=\"") + EscapeXml(o.o.xCampo) + QLatin1Char('"'), o.idGrupo);
        // Measured without the outer spaces. A name of exactly 20 characters passes, 21 raise the
        // alert, and one made of spaces counts as empty.
        const QString campo = o.o.xCampo.trimmed();
        if (campo.size() > 20)
            wAlerta(o.idAlerta, "xCampo", "Identificação do Campo", ERR_MSG_MAIOR);
        else if (campo.isEmpty())
            wAlerta(o.idAlerta, "xCampo", "Identificação do Campo", ERR_MSG_VAZIO);
        wStr(o.idTexto, "xTexto", 1, 60, 1, o.o.xTexto, "Conteúdo do Campo");
        wGrupo(QLatin1Char('/') + tag);
    }
    wGrupo(QStringLiteral("/obsItem"));
}
