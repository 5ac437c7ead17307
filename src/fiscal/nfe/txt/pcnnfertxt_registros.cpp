// The record handlers of the TXT reader: one dispatch table, each record with what it puts into the
// document. A sub-record needs the record that created its parent before it.

#include "fiscal/nfe/txt/pcnnfertxt.h"

#include "fiscal/nfe/model/icmscampos.h"
#include "fiscal/nfe/xml/pcnnfer_grupos.h"
#include "platform/exception.h"

#include <QHash>

namespace {

// What a handler gets for one record: the reader, the document being filled and the layout
// version. Its short methods ask the reader for one tag of the current record in one type, so
// handlers name tags and never columns. A tag the template lacks arrives as empty content, that
// is, an empty text or a zero, and raises no error.
struct R {
    TNFeRTXT &t;
    TNFe &n;
    // The layout version as a number, 3.1 for "3.10"; handlers compare it through abaixo only.
    double V;
    QString S(const char *tag) { return t.LerCampo(tcStr, QString::fromLatin1(tag)).toString(); }
    QString E(const char *tag) { return t.LerCampo(tcEsp, QString::fromLatin1(tag)).toString(); }
    int I(const char *tag) { return t.LerCampo(tcInt, QString::fromLatin1(tag)).toInt(); }
    // Goes from text to Decimal to Currency without passing through a double, so no binary
    // rounding enters the amounts.
    Currency C(const char *tag)
    {
        return Decimal::fromString(t.LerCampo(tcDe4, QString::fromLatin1(tag)).toString()).toCurrency();
    }
    // Keeps the Decimal as it is, for the fields whose type is not Currency, such as the unit
    // prices of an item.
    Decimal D(const char *tag) { return Decimal::fromString(t.LerCampo(tcDe10, QString::fromLatin1(tag)).toString()); }
    TDateTime Dat(const char *tag) { return t.LerCampo(tcDat, QString::fromLatin1(tag)).value<TDateTime>(); }
    TDateTime DH(const char *tag) { return t.LerCampo(tcDatHor, QString::fromLatin1(tag)).value<TDateTime>(); }
    TDateTime Hor(const char *tag) { return t.LerCampo(tcHor, QString::fromLatin1(tag)).value<TDateTime>(); }
    // Turns a code into an enumeration value with the model's own converter. The ok flag goes no
    // further, so an unknown code does not stop the reading: the field takes the value the
    // converter returns for it.
    template <class T>
    T K(T (*conv)(bool &, const QString &), const char *tag)
    {
        bool ok = false;
        return conv(ok, S(tag));
    }
    // The small margin keeps a version that differs only in its last binary digits from counting
    // as lower: 3.1 is not below 3.1, while 2.0 is.
    bool abaixo(double v) const { return V < v - 1e-9; }

    // Attaches a sub-record to the entry created last. An empty list means that the parent record
    // has not been read yet; the Exception names it, and LerTxt puts the line and the record in
    // front of the message.
    template <class L>
    static auto &ultimo(L &lista, const char *pai)
    {
        if (lista.Count() == 0)
            throw Exception(QStringLiteral("registro fora de ordem: falta antes dele o registro ") + QString::fromLatin1(pai));
        return *lista[lista.Count() - 1];
    }
    // The item that the records after an H belong to. Item handlers go through here, so a product
    // or tax record before the first H raises the error for a missing parent.
    TDetCollectionItem &item() { return ultimo(n.Det, "H (item)"); }
};

// With brasil set, an address without a country code gets code 1058 and the name BRASIL, replacing
// any name that was read. The issuer's and the recipient's addresses ask for this; the pick-up and
// delivery places leave the country as the file has it.
void endereco(R &r, TEnderecoNFe &e, bool brasil)
{
    nfeleitura::LerEndereco(r, e);
    if (brasil && e.cPais == 0) {
        e.cPais = 1058;
        e.xPais = QStringLiteral("BRASIL");
    }
}

// Shared by the F and G records. The CNPJ or CPF of the place and its name come in records of
// their own, so they are not read here.
void local(R &r, TLocalNFe &l)
{
    endereco(r, l, false);
    l.Email = r.S("email");
    l.IE = r.S("IE");
}

// Serves all the N records of the ICMS group. It asks for each field whichever record it is, and
// those the record's template lacks come back empty. The fields are assigned without a test, so a
// second N record for the same item replaces the first one's values.
void icms(R &r)
{
    TICMS &i = r.item().Imposto.ICMS;
    const QString id = r.t.ID();
    i.orig = r.K(StrToOrig, "orig");
    i.CST = r.K(StrToCSTICMS, "CST");
    // N10A and N10B share the printed codes of other records, so the identifier decides which
    // enumeration value is meant: code 10 in N10A becomes cstPart10, while in N02 to N10 it stays
    // cst10.
    if (id == QLatin1String("N10A")) {
        if (i.CST == cst10) i.CST = cstPart10;
        else if (i.CST == cst90) i.CST = cstPart90;
    } else if (id == QLatin1String("N10B")) {
        // The same for N10B: codes 41 and 60 become cstRep41 and cstRep60, and other codes stay as
        // read.
        if (i.CST == cst41) i.CST = cstRep41;
        else if (i.CST == cst60) i.CST = cstRep60;
    }
    i.CSOSN = r.K(StrToCSOSNIcms, "CSOSN");
    i.modBC = r.K(StrTomodBC, "modBC");
    i.modBCST = r.K(StrTomodBCST, "modBCST");
    i.UFST = r.S("UFST");
    i.motDesICMS = r.K(StrTomotDesICMS, "motDesICMS");
    // The amounts are driven by a table that pairs a tag with a member pointer. An entry marked 1
    // is read in every version, one marked 4 only from 4.00 on, and other marks are left out here.
    for (const TCampoDecimalICMS &f : kCamposDecimaisICMS)
        if (f.txt == 1 || (f.txt == 4 && !r.abaixo(4.0)))
            i.*f.campo = r.C(f.tag);
}

using Handler = void (*)(R &);

// Built once, on first use, and then shared by all readers. The handlers capture nothing, which
// lets them be stored as plain function pointers; what they need comes in through R. The keys are
// written in capitals because the reader upper-cases the identifier before the lookup.
const QHash<QString, Handler> &tabela()
{
    static const QHash<QString, Handler> t = [] {
        QHash<QString, Handler> h;
        // Several identifiers can share a handler where layouts name the same record differently.
        // Inserting an identifier again would replace its earlier handler without a message.
        auto reg = [&h](std::initializer_list<const char *> ids, Handler f) {
            for (const char *id : ids)
                h.insert(QString::fromLatin1(id), f);
        };
        reg({"B"}, [](R &r) {
            TIde &i = r.n.Ide;
            i.cUF = r.I("cUF");
            i.cNF = r.I("cNF");
            i.natOp = r.S("natOp");
            i.modelo = r.I("mod");
            i.serie = r.I("serie");
            i.nNF = r.I("nNF");
            i.tpNF = r.K(StrToTpNF, "tpNF");
            i.idDest = r.K(StrToDestinoOperacao, "idDest");
            i.cMunFG = r.I("cMunFG");
            i.tpImp = r.K(StrToTpImp, "tpImp");
            i.tpEmis = r.K(StrToTpEmis, "tpEmis");
            i.cDV = r.I("cDV");
            i.tpAmb = r.K(StrToTpAmb, "tpAmb");
            i.finNFe = r.K(StrToFinNFe, "finNFe");
            i.indFinal = r.K(StrToConsumidorFinal, "indFinal");
            i.indPres = r.K(StrToPresencaComprador, "indPres");
            i.procEmi = r.K(StrToprocEmi, "procEmi");
            i.verProc = r.S("verProc");
            i.dhCont = r.DH("dhCont");
            i.xJust = r.S("xJust");
            // From 4.00 on this field is read with each payment in YA01 instead.
            if (r.abaixo(4.0))
                i.indPag = r.K(StrToIndpag, "indPag");
            // Below 3.10 the dates come without a time, and the hour of departure has its own
            // field. From 3.10 on one field holds date, time and, when present, the offset, and
            // hSaiEnt is not filled.
            if (r.abaixo(3.1)) {
                i.dEmi = r.Dat("dEmi");
                i.dSaiEnt = r.Dat("dSaiEnt");
                i.hSaiEnt = r.Hor("hSaiEnt");
            } else {
                i.dEmi = r.DH("dhEmi");
                i.dSaiEnt = r.DH("dhSaiEnt");
            }
        });
        // Each record of a referenced document adds a new entry to the same list, whatever its
        // kind. The key is read with E, so the XML text filter is not undone on it.
        reg({"B13", "BA02"}, [](R &r) { r.n.Ide.NFref.New()->refNFe = r.E("refNFe"); });
        reg({"B14", "BA03"}, [](R &r) {
            TRefNF &f = r.n.Ide.NFref.New()->RefNF;
            f.cUF = r.I("cUF");
            f.AAMM = r.E("AAMM");
            f.CNPJ = r.E("CNPJ");
            f.modelo = r.I("mod");
            f.serie = r.I("serie");
            f.nNF = r.I("nNF");
        });
        // Creates the entry that the B20D or B20E record after it completes with the CNPJ or CPF.
        reg({"B20A", "BA10"}, [](R &r) {
            TNFrefCollectionItem &e = *r.n.Ide.NFref.New();
            e.RefNFP.cUF = r.I("cUF");
            e.RefNFP.AAMM = r.E("AAMM");
            e.RefNFP.IE = r.S("IE");
            e.RefNFP.modelo = r.S("mod");
            e.RefNFP.serie = r.I("serie");
            e.RefNFP.nNF = r.I("nNF");
            // Asked for from 3.10 on only; B20I adds a referenced CT-e as an entry of its own.
            if (!r.abaixo(3.1))
                e.refCTe = r.E("refCTe");
        });
        // Fills the entry added last. With no entry yet the record is passed over without an
        // error, unlike the sub-records that go through ultimo. B20E below works the same way.
        reg({"B20D", "BA13"}, [](R &r) {
            if (r.n.Ide.NFref.Count() > 0)
                r.n.Ide.NFref[r.n.Ide.NFref.Count() - 1]->RefNFP.CNPJCPF = r.E("CNPJ");
        });
        reg({"B20E", "BA14"}, [](R &r) {
            if (r.n.Ide.NFref.Count() > 0)
                r.n.Ide.NFref[r.n.Ide.NFref.Count() - 1]->RefNFP.CNPJCPF = r.E("CPF");
        });
        reg({"B20I"}, [](R &r) { r.n.Ide.NFref.New()->refCTe = r.E("refCTe"); });
        reg({"B20J", "BA20"}, [](R &r) {
            TRefECF &f = r.n.Ide.NFref.New()->RefECF;
            f.modelo = r.K(StrToECFModRef, "mod");
            f.nECF = r.S("nECF");
            f.nCOO = r.S("nCOO");
        });
        reg({"C"}, [](R &r) {
            TEmit &e = r.n.Emit;
            e.xNome = r.S("xNome");
            e.xFant = r.S("xFant");
            e.IE = r.S("IE");
            e.IEST = r.S("IEST");
            e.IM = r.S("IM");
            e.CNAE = r.S("CNAE");
            e.CRT = r.K(StrToCRT, "CRT");
            // Takes the number from the C record when its template has one, the CNPJ before the
            // CPF. This assigns without a test, so C has to come before C02 or C02A, or it would
            // overwrite what they stored.
            e.CNPJCPF = r.S("CNPJ");
            if (e.CNPJCPF.isEmpty())
                e.CNPJCPF = r.S("CPF");
        });
        // Fills the number only while it is still empty, so a value read from C wins. C02A does
        // the same with the CPF.
        reg({"C02"}, [](R &r) {
            if (r.n.Emit.CNPJCPF.isEmpty())
                r.n.Emit.CNPJCPF = r.S("CNPJ");
        });
        reg({"C02A"}, [](R &r) {
            if (r.n.Emit.CNPJCPF.isEmpty())
                r.n.Emit.CNPJCPF = r.S("CPF");
        });
        reg({"C05"}, [](R &r) { endereco(r, r.n.Emit.EnderEmit, true); });
        // Both dates here are read without a time in all versions.
        reg({"D"}, [](R &r) {
            TAvulsa &a = r.n.Avulsa;
            a.CNPJ = r.S("CNPJ");
            a.xOrgao = r.S("xOrgao");
            a.matr = r.S("matr");
            a.xAgente = r.S("xAgente");
            a.fone = r.S("fone");
            a.UF = r.S("UF");
            a.nDAR = r.S("nDAR");
            a.dEmi = r.Dat("dEmi");
            a.vDAR = r.C("vDAR");
            a.repEmi = r.S("repEmi");
            a.dPag = r.Dat("dPag");
        });
        // The recipient's identification is not part of this record; it comes in E02, E03 or E03A.
        reg({"E"}, [](R &r) {
            TDest &d = r.n.Dest;
            d.xNome = r.S("xNome");
            d.indIEDest = r.K(StrToindIEDest, "indIEDest");
            d.IE = r.S("IE");
            d.ISUF = r.S("ISUF");
            d.IM = r.S("IM");
            d.Email = r.S("email");
        });
        // Unlike C02, this stores without looking at what is there: E02 and E03 fill the same
        // member and the later one wins.
        reg({"E02"}, [](R &r) { r.n.Dest.CNPJCPF = r.S("CNPJ"); });
        reg({"E03"}, [](R &r) { r.n.Dest.CNPJCPF = r.S("CPF"); });
        reg({"E03A"}, [](R &r) { r.n.Dest.idEstrangeiro = r.S("idEstrangeiro"); });
        reg({"E05"}, [](R &r) { endereco(r, r.n.Dest.EnderDest, true); });
        // The record carries the address and contact data; F02, F02A and F02B add number and name.
        // They need no parent check, since the place is a fixed member of the document and not a
        // list entry.
        reg({"F"}, [](R &r) { local(r, r.n.Retirada); });
        reg({"F02"}, [](R &r) { r.n.Retirada.CNPJCPF = r.S("CNPJ"); });
        reg({"F02A"}, [](R &r) { r.n.Retirada.CNPJCPF = r.S("CPF"); });
        reg({"F02B"}, [](R &r) { r.n.Retirada.xNome = r.S("xNome"); });
        reg({"G"}, [](R &r) { local(r, r.n.Entrega); });
        reg({"G02"}, [](R &r) { r.n.Entrega.CNPJCPF = r.S("CNPJ"); });
        reg({"G02A"}, [](R &r) { r.n.Entrega.CNPJCPF = r.S("CPF"); });
        reg({"G02B"}, [](R &r) { r.n.Entrega.xNome = r.S("xNome"); });
        // Each GA02 or GA03 adds one entry of its own, so two records give two authorised readers
        // of the XML.
        reg({"GA02"}, [](R &r) { r.n.autXML.New()->CNPJCPF = r.S("CNPJ"); });
        reg({"GA03"}, [](R &r) { r.n.autXML.New()->CNPJCPF = r.S("CPF"); });
        // items
        reg({"H"}, [](R &r) {
            // Checked before the item is created, so the list never grows past the limit; the
            // message is given the count that this item would have made.
            if (r.n.Det.Count() >= kNFeMaxItens) throw Exception(MensagemLimiteItensNFe(r.n.Det.Count() + 1));
            TDetCollectionItem &d = *r.n.Det.New();
            // Numbered by its place in the list, after the adding: the first H gives 1, the second
            // 2. A number in the record itself is not used.
            d.Prod.nItem = r.n.Det.Count();
            d.infAdProd = r.S("infAdProd");
        });
        // Fills the item opened by the last H and clears the mark that LerTxt tests at the end.
        reg({"I"}, [](R &r) {
            TProd &p = r.item().Prod;
            p.cProd = r.S("cProd");
            p.cEAN = r.S("cEAN");
            p.xProd = r.S("xProd");
            p.NCM = r.S("NCM");
            p.EXTIPI = r.S("EXTIPI");
            p.CFOP = r.E("CFOP");
            p.uCom = r.S("uCom");
            p.qCom = r.C("qCom");
            // Unit prices are read with D, which does not narrow them to Currency; quantities and
            // totals use C.
            p.vUnCom = r.D("vUnCom");
            p.vProd = r.C("vProd");
            p.cEANTrib = r.S("cEANTrib");
            p.uTrib = r.S("uTrib");
            p.qTrib = r.C("qTrib");
            p.vUnTrib = r.D("vUnTrib");
            p.vFrete = r.C("vFrete");
            p.vSeg = r.C("vSeg");
            p.vDesc = r.C("vDesc");
            p.vOutro = r.C("vOutro");
            p.IndTot = r.K(StrToindTot, "indTot");
            p.xPed = r.S("xPed");
            p.nItemPed = r.S("nItemPed");
            p.nFCI = r.S("nFCI");
            // Below 4.00 these three are left untouched in the item.
            if (!r.abaixo(4.0)) {
                p.indEscala = r.K(StrToIndEscala, "indEscala");
                p.CNPJFab = r.S("CNPJFab");
                p.cBenef = r.S("cBenef");
            }
        });
        // Each I05A adds an entry to the list, whereas I05C sets a single value.
        reg({"I05A"}, [](R &r) { r.item().Prod.NVE.New()->NVE = r.S("NVE"); });
        reg({"I05C"}, [](R &r) { r.item().Prod.CEST = r.S("CEST"); });
        // Opens an import declaration in the current item; the I25 records that follow add their
        // lines to it.
        reg({"I18"}, [](R &r) {
            TDICollectionItem &d = *r.item().Prod.DI.New();
            d.nDi = r.S("nDI");
            d.dDi = r.Dat("dDI");
            d.xLocDesemb = r.S("xLocDesemb");
            d.UFDesemb = r.S("UFDesemb");
            d.dDesemb = r.Dat("dDesemb");
            d.tpViaTransp = r.K(StrToTipoViaTransp, "tpViaTransp");
            d.cExportador = r.S("cExportador");
            // These four are asked for from 3.10 on and otherwise keep their initial values.
            if (!r.abaixo(3.1)) {
                d.vAFRMM = r.C("vAFRMM");
                d.tpIntermedio = r.K(StrToTipoIntermedio, "tpIntermedio");
                d.CNPJ = r.S("CNPJ");
                d.UFTerceiro = r.S("UFTerceiro");
            }
        });
        // Needs two parents: an item, and in that item a declaration. The addition goes to the
        // last declaration of the last item, so the order of the lines alone decides where it
        // belongs.
        reg({"I25"}, [](R &r) {
            TAdiCollectionItem &a = *R::ultimo(r.item().Prod.DI, "I18 (DI)").adi.New();
            a.nAdicao = r.I("nAdicao");
            a.nSeqAdi = r.I("nSeqAdic");
            a.cFabricante = r.S("cFabricante");
            a.vDescDI = r.C("vDescDI");
            a.nDraw = r.S("nDraw");
        });
        reg({"I50"}, [](R &r) { r.item().Prod.detExport.New()->nDraw = r.S("nDraw"); });
        // Completes the entry opened by the I50 before it, which carries only nDraw.
        reg({"I52"}, [](R &r) {
            TdetExportCollectionItem &e = R::ultimo(r.item().Prod.detExport, "I50 (detExport)");
            e.nRE = r.S("nRE");
            e.chNFe = r.S("chNFe");
            e.qExport = r.C("qExport");
        });
        // One entry for each batch of the product. From 4.00 on the K record no longer reads batch
        // data, so this is where it comes from.
        reg({"I80"}, [](R &r) {
            TRastroCollectionItem &x = *r.item().Prod.rastro.New();
            x.nLote = r.S("nLote");
            x.qLote = r.C("qLote");
            x.dFab = r.Dat("dFab");
            x.dVal = r.Dat("dVal");
            x.cAgreg = r.S("cAgreg");
        });
        // The field reading is shared with other code through a function that takes R as its
        // reader, so a change to R's methods can affect it too.
        reg({"J", "JA"}, [](R &r) {
            nfeleitura::LerVeicProd(r, r.item().Prod.veicProd);
        });
        reg({"K"}, [](R &r) {
            TmedCollectionItem &m = *r.item().Prod.med.New();
            // Below 4.00 a medicine carries its batch, quantity and dates here; from 4.00 on it
            // carries the registration code and the reason for an exemption. The maximum price is
            // read in both.
            if (r.abaixo(4.0)) {
                m.nLote = r.S("nLote");
                m.qLote = r.C("qLote");
                m.dFab = r.Dat("dFab");
                m.dVal = r.Dat("dVal");
            } else {
                m.cProdANVISA = r.S("cProdANVISA");
                m.xMotivoIsencao = r.S("xMotivoIsencao");
            }
            m.vPMC = r.C("vPMC");
        });
        reg({"L"}, [](R &r) {
            TarmaCollectionItem &a = *r.item().Prod.arma.New();
            a.tpArma = r.K(StrTotpArma, "tpArma");
            a.nSerie = r.S("nSerie");
            a.nCano = r.S("nCano");
            a.descr = r.S("descr");
        });
        // Fuel data is a fixed member of the item, not a list, so the records after it need only
        // an item before them.
        reg({"L01", "LA"}, [](R &r) {
            TComb &c = r.item().Prod.comb;
            c.cProdANP = r.I("cProdANP");
            c.CODIF = r.E("CODIF");
            c.qTemp = r.C("qTemp");
            // The tag's capitals do not matter: the reader upper-cases it before searching the
            // template, so "UFCons" here and "UFcons" in L117 find their columns alike.
            c.UFcons = r.S("UFCons");
            // pMixGN exists up to the layouts below 4.00; the description, the three percentages
            // and the starting value take its place from 4.00 on.
            if (r.abaixo(4.0)) {
                c.pMixGN = r.C("pMixGN");
            } else {
                c.descANP = r.S("descANP");
                c.pGLP = r.C("pGLP");
                c.pGNn = r.C("pGNn");
                c.pGNi = r.C("pGNi");
                c.vPart = r.C("vPart");
            }
        });
        reg({"L105", "LA07"}, [](R &r) {
            TCIDE &c = r.item().Prod.comb.CIDE;
            c.qBCProd = r.C("qBCprod");
            c.vAliqProd = r.C("vAliqProd");
            c.vCIDE = r.C("vCIDE");
        });
        // Stored in the one encerrante of the item's fuel data; values of a later LA11 for the
        // same item replace those before.
        reg({"LA11"}, [](R &r) {
            Tencerrante &e = r.item().Prod.comb.encerrante;
            e.nBico = r.I("nBico");
            e.nBomba = r.I("nBomba");
            e.nTanque = r.I("nTanque");
            e.vEncIni = r.C("vEncIni");
            e.vEncFin = r.C("vEncFin");
        });
        reg({"LB"}, [](R &r) { r.item().Prod.nRECOPI = r.S("nRECOPI"); });
        reg({"L109"}, [](R &r) {
            TICMSComb &c = r.item().Prod.comb.ICMS;
            c.vBCICMS = r.C("vBCICMS");
            c.vICMS = r.C("vICMS");
            c.vBCICMSST = r.C("vBCICMSST");
            c.vICMSST = r.C("vICMSST");
        });
        reg({"L114"}, [](R &r) {
            TICMSInter &c = r.item().Prod.comb.ICMSInter;
            c.vBCICMSSTDest = r.C("vBCICMSSTDest");
            c.vICMSSTDest = r.C("vICMSSTDest");
        });
        reg({"L117"}, [](R &r) {
            TICMSCons &c = r.item().Prod.comb.ICMSCons;
            c.vBCICMSSTCons = r.C("vBCICMSSTCons");
            c.vICMSSTCons = r.C("vICMSSTCons");
            c.UFcons = r.S("UFcons");
        });
        // item taxes
        reg({"M"}, [](R &r) { r.item().Imposto.vTotTrib = r.C("vTotTrib"); });
        // The records differ in their templates, not in the handler, which looks at the identifier
        // only for N10A and N10B.
        reg({"N02", "N03", "N04", "N05", "N06", "N07", "N08", "N09", "N10", "N10A", "N10B", "N10C", "N10D", "N10E",
             "N10F", "N10G", "N10H"},
            icms);
        reg({"NA"}, [](R &r) {
            TICMSUFDest &u = r.item().Imposto.ICMSUFDest;
            u.vBCUFDest = r.C("vBCUFDest");
            u.pFCPUFDest = r.C("pFCPUFDest");
            u.vFCPUFDest = r.C("vFCPUFDest");
            u.pICMSUFDest = r.C("pICMSUFDest");
            u.pICMSInter = r.C("pICMSInter");
            u.pICMSInterPart = r.C("pICMSInterPart");
            u.vICMSUFDest = r.C("vICMSUFDest");
            u.vICMSUFRemet = r.C("vICMSUFRemet");
            // Asked for from 4.00 on only.
            if (!r.abaixo(4.0))
                u.vBCFCPUFDest = r.C("vBCFCPUFDest");
        });
        // The general IPI data. The tax itself comes in O07 with O10 or O11, or in O08, which sets
        // the code alone.
        reg({"O"}, [](R &r) {
            TIPI &i = r.item().Imposto.IPI;
            i.CNPJProd = r.S("CNPJProd");
            i.cSelo = r.S("cSelo");
            i.qSelo = r.I("qSelo");
            i.cEnq = r.S("cEnq");
            if (r.abaixo(4.0))
                i.clEnq = r.S("clEnq");
        });
        // Stores the code and the value; the basis follows in O10 for a percentage or in O11 for
        // an amount per unit.
        reg({"O07"}, [](R &r) {
            TIPI &i = r.item().Imposto.IPI;
            i.CST = r.K(StrToCSTIPI, "CST");
            i.vIPI = r.C("vIPI");
        });
        reg({"O08"}, [](R &r) { r.item().Imposto.IPI.CST = r.K(StrToCSTIPI, "CST"); });
        reg({"O10"}, [](R &r) {
            TIPI &i = r.item().Imposto.IPI;
            i.vBC = r.C("vBC");
            i.pIPI = r.C("pIPI");
            // The value may come in O07 or here. A zero is not stored, so that an empty field does
            // not erase the earlier value: after 12.50 in O07, an O10 with nothing in vIPI leaves
            // 12.50.
            const Currency v = r.C("vIPI");
            if (!v.isZero())
                i.vIPI = v;
        });
        reg({"O11"}, [](R &r) {
            TIPI &i = r.item().Imposto.IPI;
            i.qUnid = r.C("qUnid");
            i.vUnid = r.C("vUnid");
            // The same rule as in O10: only a value other than zero replaces the one from O07.
            const Currency v = r.C("vIPI");
            if (!v.isZero())
                i.vIPI = v;
        });
        reg({"P"}, [](R &r) {
            TII &i = r.item().Imposto.II;
            i.vBc = r.C("vBC");
            i.vDespAdu = r.C("vDespAdu");
            i.vII = r.C("vII");
            i.vIOF = r.C("vIOF");
        });
        // PIS by percentage, whole in one record: code, basis, rate and value. Q03 is its
        // counterpart by quantity, and Q04 carries the code alone.
        reg({"Q02"}, [](R &r) {
            TPIS &p = r.item().Imposto.PIS;
            p.CST = r.K(StrToCSTPIS, "CST");
            p.vBC = r.C("vBC");
            p.pPIS = r.C("pPIS");
            p.vPIS = r.C("vPIS");
        });
        reg({"Q03"}, [](R &r) {
            TPIS &p = r.item().Imposto.PIS;
            p.CST = r.K(StrToCSTPIS, "CST");
            p.qBCProd = r.C("qBCProd");
            p.vAliqProd = r.C("vAliqProd");
            p.vPIS = r.C("vPIS");
        });
        reg({"Q04"}, [](R &r) { r.item().Imposto.PIS.CST = r.K(StrToCSTPIS, "CST"); });
        // Here the data is split: code and value in this record, the basis in a Q07 by percentage
        // or a Q10 by quantity after it.
        reg({"Q05"}, [](R &r) {
            TPIS &p = r.item().Imposto.PIS;
            p.CST = r.K(StrToCSTPIS, "CST");
            p.vPIS = r.C("vPIS");
        });
        reg({"Q07"}, [](R &r) {
            TPIS &p = r.item().Imposto.PIS;
            p.vBC = r.C("vBC");
            p.pPIS = r.C("pPIS");
            // From 3.10 on this record carries the value as well and replaces the one from Q05,
            // even with a zero. Below 3.10 the value from Q05 stays.
            if (!r.abaixo(3.1))
                p.vPIS = r.C("vPIS");
        });
        reg({"Q10"}, [](R &r) {
            TPIS &p = r.item().Imposto.PIS;
            p.qBCProd = r.C("qBCProd");
            p.vAliqProd = r.C("vAliqProd");
        });
        // The value comes alone in this record; its basis is in R02 by percentage or in R04 by
        // quantity, each filling other members of the same group.
        reg({"R"}, [](R &r) { r.item().Imposto.PISST.vPIS = r.C("vPIS"); });
        reg({"R02"}, [](R &r) {
            TPISST &p = r.item().Imposto.PISST;
            p.vBc = r.C("vBC");
            p.pPis = r.C("pPIS");
        });
        reg({"R04"}, [](R &r) {
            TPISST &p = r.item().Imposto.PISST;
            p.qBCProd = r.C("qBCProd");
            p.vAliqProd = r.C("vAliqProd");
        });
        // COFINS follows the pattern of the PIS records: S02 by percentage, S03 by quantity, S04
        // with the code alone, and S05 with its basis in S07 or S09.
        reg({"S02"}, [](R &r) {
            TCOFINS &c = r.item().Imposto.COFINS;
            c.CST = r.K(StrToCSTCOFINS, "CST");
            c.vBC = r.C("vBC");
            c.pCOFINS = r.C("pCOFINS");
            c.vCOFINS = r.C("vCOFINS");
        });
        reg({"S03"}, [](R &r) {
            TCOFINS &c = r.item().Imposto.COFINS;
            c.CST = r.K(StrToCSTCOFINS, "CST");
            c.vBC = r.C("vBC");
            c.qBCProd = r.C("qBCProd");
            c.vAliqProd = r.C("vAliqProd");
            c.vCOFINS = r.C("vCOFINS");
        });
        reg({"S04"}, [](R &r) { r.item().Imposto.COFINS.CST = r.K(StrToCSTCOFINS, "CST"); });
        reg({"S05"}, [](R &r) {
            TCOFINS &c = r.item().Imposto.COFINS;
            c.CST = r.K(StrToCSTCOFINS, "CST");
            c.vCOFINS = r.C("vCOFINS");
        });
        // Unlike Q07, this does not read a value in any version, so the one stored by S05 stays.
        reg({"S07"}, [](R &r) {
            TCOFINS &c = r.item().Imposto.COFINS;
            c.vBC = r.C("vBC");
            c.pCOFINS = r.C("pCOFINS");
        });
        reg({"S09"}, [](R &r) {
            TCOFINS &c = r.item().Imposto.COFINS;
            c.qBCProd = r.C("qBCProd");
            c.vAliqProd = r.C("vAliqProd");
        });
        // The same split as in R: the value here, the basis in T02 or T04.
        reg({"T"}, [](R &r) { r.item().Imposto.COFINSST.vCOFINS = r.C("vCOFINS"); });
        reg({"T02"}, [](R &r) {
            TCOFINSST &c = r.item().Imposto.COFINSST;
            c.vBC = r.C("vBC");
            c.pCOFINS = r.C("pCOFINS");
        });
        reg({"T04"}, [](R &r) {
            TCOFINSST &c = r.item().Imposto.COFINSST;
            c.qBCProd = r.C("qBCProd");
            c.vAliqProd = r.C("vAliqProd");
        });
        // One handler covers the layouts of all versions: the tags a version does not have come
        // back empty or zero. The municipality and country codes are read with I, which keeps only
        // their digits.
        reg({"U"}, [](R &r) {
            TISSQN &s = r.item().Imposto.ISSQN;
            s.vBC = r.C("vBC");
            s.vAliq = r.C("vAliq");
            s.vISSQN = r.C("vISSQN");
            s.cMunFG = r.I("cMunFG");
            s.cListServ = r.S("cListServ");
            s.vDeducao = r.C("vDeducao");
            s.vOutro = r.C("vOutro");
            s.vDescIncond = r.C("vDescIncond");
            s.vDescCond = r.C("vDescCond");
            s.vISSRet = r.C("vISSRet");
            s.indISS = r.K(StrToindISS, "indISS");
            s.cServico = r.S("cServico");
            s.cMun = r.I("cMun");
            s.cPais = r.I("cPais");
            s.nProcesso = r.S("nProcesso");
            s.indIncentivo = r.K(StrToindIncentivo, "indIncentivo");
            s.cSitTrib = r.K(StrToISSQNcSitTrib, "cSitTrib");
        });
        // The returned share and its IPI value belong to the item itself and not to its taxes.
        reg({"UA"}, [](R &r) { r.item().pDevol = r.C("pDevol"); });
        reg({"UA03", "UA3"}, [](R &r) { r.item().vIPIDevol = r.C("vIPIDevol"); });
        // totals, transport, billing, payment
        reg({"W02"}, [](R &r) {
            // LerTxt demands this record. The totals are taken as the file states them; nothing
            // here compares them with the sum of the items.
            TICMSTot &t = r.n.Total.ICMSTot;
            t.vBC = r.C("vBC");
            t.vICMS = r.C("vICMS");
            t.vICMSDeson = r.C("vICMSDeson");
            t.vFCP = r.C("vFCP");
            t.vBCST = r.C("vBCST");
            t.vST = r.C("vST");
            t.vFCPST = r.C("vFCPST");
            t.vFCPSTRet = r.C("vFCPSTRet");
            t.vProd = r.C("vProd");
            t.vFrete = r.C("vFrete");
            t.vSeg = r.C("vSeg");
            t.vDesc = r.C("vDesc");
            t.vII = r.C("vII");
            t.vIPI = r.C("vIPI");
            t.vIPIDevol = r.C("vIPIDevol");
            t.vPIS = r.C("vPIS");
            t.vCOFINS = r.C("vCOFINS");
            t.vOutro = r.C("vOutro");
            t.vNF = r.C("vNF");
            t.vTotTrib = r.C("vTotTrib");
        });
        // This and the next two records set one total each. W02 does not touch these three
        // members, so their order relative to it has no effect.
        reg({"W04C"}, [](R &r) { r.n.Total.ICMSTot.vFCPUFDest = r.C("vFCPUFDest"); });
        reg({"W04E"}, [](R &r) { r.n.Total.ICMSTot.vICMSUFDest = r.C("vICMSUFDest"); });
        reg({"W04G"}, [](R &r) { r.n.Total.ICMSTot.vICMSUFRemet = r.C("vICMSUFRemet"); });
        // Totals of the services, kept apart from the ICMS totals; dCompet is a date without a
        // time.
        reg({"W17"}, [](R &r) {
            TISSQNtot &t = r.n.Total.ISSQNtot;
            t.vServ = r.C("vServ");
            t.vBC = r.C("vBC");
            t.vISS = r.C("vISS");
            t.vPIS = r.C("vPIS");
            t.vCOFINS = r.C("vCOFINS");
            t.dCompet = r.Dat("dCompet");
            t.vDeducao = r.C("vDeducao");
            t.vOutro = r.C("vOutro");
            t.vDescIncond = r.C("vDescIncond");
            t.vDescCond = r.C("vDescCond");
            t.vISSRet = r.C("vISSRet");
            t.cRegTrib = r.K(StrToRegTribISSQN, "cRegTrib");
        });
        reg({"W23"}, [](R &r) {
            TretTrib &t = r.n.Total.retTrib;
            t.vRetPIS = r.C("vRetPIS");
            t.vRetCOFINS = r.C("vRetCOFINS");
            t.vRetCSLL = r.C("vRetCSLL");
            t.vBCIRRF = r.C("vBCIRRF");
            t.vIRRF = r.C("vIRRF");
            t.vBCRetPrev = r.C("vBCRetPrev");
            t.vRetPrev = r.C("vRetPrev");
        });
        // One of the records LerTxt demands, even for a document without transport data, because
        // it carries the freight mode.
        reg({"X"}, [](R &r) { r.n.Transp.modFrete = r.K(StrTomodFrete, "modFrete"); });
        // The carrier's CNPJ or CPF is not here; X04 or X05 stores it, and the later of the two
        // wins.
        reg({"X03"}, [](R &r) {
            TTransporta &t = r.n.Transp.Transporta;
            t.xNome = r.S("xNome");
            t.IE = r.S("IE");
            t.xEnder = r.S("xEnder");
            t.xMun = r.S("xMun");
            t.UF = r.S("UF");
        });
        reg({"X04"}, [](R &r) { r.n.Transp.Transporta.CNPJCPF = r.S("CNPJ"); });
        reg({"X05"}, [](R &r) { r.n.Transp.Transporta.CNPJCPF = r.S("CPF"); });
        reg({"X11"}, [](R &r) {
            TretTransp &t = r.n.Transp.retTransp;
            t.vServ = r.C("vServ");
            t.vBCRet = r.C("vBCRet");
            t.pICMSRet = r.C("pICMSRet");
            t.vICMSRet = r.C("vICMSRet");
            t.CFOP = r.E("CFOP");
            const QString m = r.S("cMunFG").trimmed();
            bool ok = false;
            t.cMunFG = m.toInt(&ok);
            if (!ok)
                throw Exception(QStringLiteral("Erro ao ler o campo cMunFG. Conteúdo inválido = ") + m);
        });
        reg({"X18"}, [](R &r) {
            TveicTransp &v = r.n.Transp.veicTransp;
            v.placa = r.S("placa");
            v.UF = r.S("UF");
            v.RNTC = r.S("RNTC");
        });
        // Each X22 adds a trailer, while X18 fills the single towing vehicle.
        reg({"X22"}, [](R &r) {
            TreboqueCollectionItem &v = *r.n.Transp.Reboque.New();
            v.placa = r.S("placa");
            v.UF = r.S("UF");
            v.RNTC = r.S("RNTC");
        });
        reg({"X25A"}, [](R &r) { r.n.Transp.vagao = r.S("vagao"); });
        reg({"X25B"}, [](R &r) { r.n.Transp.balsa = r.S("balsa"); });
        reg({"X26"}, [](R &r) {
            TVolCollectionItem &v = *r.n.Transp.Vol.New();
            v.qVol = r.I("qVol");
            v.esp = r.S("esp");
            v.marca = r.S("marca");
            v.nVol = r.S("nVol");
            v.pesoL = r.C("pesoL");
            v.pesoB = r.C("pesoB");
        });
        // The seal belongs to the volume read last, so the X33 records have to follow their own
        // X26.
        reg({"X33"}, [](R &r) { R::ultimo(r.n.Transp.Vol, "X26 (vol)").Lacres.New()->nLacre = r.S("nLacre"); });
        reg({"Y02"}, [](R &r) {
            TFat &f = r.n.Cobr.Fat;
            f.nFat = r.S("nFat");
            f.vOrig = r.C("vOrig");
            f.vDesc = r.C("vDesc");
            f.vLiq = r.C("vLiq");
        });
        // Each Y07 adds one instalment; it needs no Y02 before it, because the list is part of the
        // document itself.
        reg({"Y07"}, [](R &r) {
            TDupCollectionItem &d = *r.n.Cobr.Dup.New();
            d.nDup = r.S("nDup");
            d.dVenc = r.Dat("dVenc");
            d.vDup = r.C("vDup");
        });
        // Opens one payment. The card data comes separately in YA04.
        reg({"YA01"}, [](R &r) {
            TpagCollectionItem &p = *r.n.pag.New();
            p.indPag = r.K(StrToIndpag, "indPag");
            p.tPag = r.K(StrToFormaPagamento, "tPag");
            p.vPag = r.C("vPag");
        });
        // Adds the card data to the payment opened last; without a YA01 before it the reading
        // stops with the order error.
        reg({"YA04"}, [](R &r) {
            TpagCollectionItem &p = R::ultimo(r.n.pag, "YA01 (detPag)");
            bool ok = false;
            // Not read from the record: every payment completed by YA04 gets the value for code
            // "1". The flag is needed by the converter's signature and is not looked at.
            p.tpIntegra = StrTotpIntegra(ok, QStringLiteral("1"));
            p.CNPJ = r.S("CNPJ");
            p.tBand = r.K(StrToBandeiraCartao, "tBand");
            p.cAut = r.S("cAut");
        });
        reg({"YA"}, [](R &r) {
            // Below 4.00 this record is a whole payment with its card data. From 4.00 on it adds
            // nothing, since YA01 creates the payments and an entry here would be one too many.
            if (!r.abaixo(4.0))
                return;
            TpagCollectionItem &p = *r.n.pag.New();
            p.tPag = r.K(StrToFormaPagamento, "tPag");
            p.vPag = r.C("vPag");
            // The tag asked for is "card", so the value comes from the column of that name in the
            // template.
            p.tpIntegra = r.K(StrTotpIntegra, "card");
            p.CNPJ = r.S("CNPJ");
            p.tBand = r.K(StrToBandeiraCartao, "tBand");
            p.cAut = r.S("cAut");
        });
        // The change is kept on the payment list itself and not on one of its entries, so no
        // payment has to come before it.
        reg({"YA09"}, [](R &r) { r.n.pag.vTroco = r.C("vTroco"); });
        // closing groups
        reg({"Z"}, [](R &r) {
            r.n.InfAdic.infAdFisco = r.S("infAdFisco");
            r.n.InfAdic.infCpl = r.S("infCpl");
        });
        // Free notes of the taxpayer, one entry for each record; Z07 does the same in the list for
        // the tax authority.
        reg({"Z04"}, [](R &r) {
            TobsContCollectionItem &o = *r.n.InfAdic.obsCont.New();
            o.xCampo = r.S("xCampo");
            o.xTexto = r.S("xTexto");
        });
        reg({"Z07"}, [](R &r) {
            TobsFiscoCollectionItem &o = *r.n.InfAdic.obsFisco.New();
            o.xCampo = r.S("xCampo");
            o.xTexto = r.S("xTexto");
        });
        // One entry for each process the document refers to.
        reg({"Z10"}, [](R &r) {
            TprocRefCollectionItem &p = *r.n.InfAdic.procRef.New();
            p.nProc = r.S("nProc");
            p.indProc = r.K(StrToindProc, "indProc");
        });
        // Two identifiers lead here. The template is looked up by the one in the file, so the
        // columns follow the layout in use even though the handler is the same.
        reg({"ZA", "ZA01"}, [](R &r) {
            TExporta &e = r.n.exporta;
            e.UFembarq = r.S("UFEmbarq");
            e.xLocEmbarq = r.S("xLocEmbarq");
            e.UFSaidaPais = r.S("UFSaidaPais");
            e.xLocExporta = r.S("xLocExporta");
            e.xLocDespacho = r.S("xLocDespacho");
        });
        reg({"ZB", "ZB01"}, [](R &r) {
            r.n.compra.xNEmp = r.S("xNEmp");
            r.n.compra.xPed = r.S("xPed");
            r.n.compra.xCont = r.S("xCont");
        });
        // The three quantities are read with D and keep their decimals, while the amounts go to
        // Currency.
        reg({"ZC"}, [](R &r) {
            TCana &c = r.n.cana;
            c.safra = r.S("safra");
            c.ref = r.S("ref");
            c.qTotMes = r.D("qTotMes");
            c.qTotAnt = r.D("qTotAnt");
            c.qTotGer = r.D("qTotGer");
            c.vFor = r.C("vFor");
            c.vTotDed = r.C("vTotDed");
            c.vLiqFor = r.C("vLiqFor");
        });
        // The daily supplies, like the deductions in ZC10, are lists of the one cana member, so
        // neither record tests for a ZC before it.
        reg({"ZC04"}, [](R &r) {
            TForDiaCollectionItem &f = *r.n.cana.fordia.New();
            f.dia = r.I("dia");
            f.qtde = r.C("qtde");
        });
        reg({"ZC10"}, [](R &r) {
            TDeducCollectionItem &d = *r.n.cana.deduc.New();
            d.xDed = r.S("xDed");
            d.vDed = r.C("vDed");
        });
        reg({"ZD01"}, [](R &r) {
            TinfRespTec &t = r.n.infRespTec;
            t.CNPJ = r.S("CNPJ");
            t.xContato = r.S("xContato");
            t.email = r.S("email");
            t.fone = r.S("fone");
        });
        // Completes the group that ZD01 begins. The two set different members, so neither erases
        // the other's data.
        reg({"ZD07"}, [](R &r) {
            r.n.infRespTec.idCSRT = r.I("idCSRT");
            r.n.infRespTec.hashCSRT = r.S("hashCSRT");
        });
        return h;
    }();
    return t;
}

} // namespace

void TNFeRTXT::aplicar(TNFe &nfe, Estado &e)
{
    // a version record after the second line starts a second document
    if (FID == QLatin1String("A") && e.linha > 2)
        throw Exception(QStringLiteral("segundo registro A: o arquivo tem mais de uma nota fiscal"));
    // An identifier without a handler is passed over without an error, and it is not noted as
    // seen.
    const auto h = tabela().constFind(FID);
    if (h == tabela().constEnd())
        return;
    // The version is taken from the document being filled, so it must be set before the first
    // record; LerTxt does this on its draft.
    R r{*this, nfe, nfe.infNFe.Versao()};
    (*h)(r);
    // Noted after the handler, so a record counts as present only when it was read to its end.
    e.vistos.insert(FID);
    if (FID == QLatin1String("H"))
        e.itemSemI = true;
    else if (FID == QLatin1String("I"))
        e.itemSemI = false;
}
