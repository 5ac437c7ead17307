#include "fiscal/sat/pcncfer.h"

#include "fiscal/framework/signature.h"
#include "platform/virautil.h"

using namespace pcnCFe;

namespace pcnCFe {

QString LerTexto(TLeitor &l, const char *tag) { return l.rCampo(tcStr, QString::fromLatin1(tag)).toString(); }

int LerInt(TLeitor &l, const char *tag) { return l.rCampo(tcInt, QString::fromLatin1(tag)).toInt(); }

Currency LerValor(TLeitor &l, const char *tag) { return l.rCampoCurrency(tcDe4, QString::fromLatin1(tag)); }

TDateTime LerData(TLeitor &l, TpcnTipoCampo tipo, const char *tag)
{
    return l.rCampo(tipo, QString::fromLatin1(tag)).value<TDateTime>();
}

Currency LerVersao(const QString &texto, const Currency &atual)
{
    bool ok = false;
    const Currency v = Currency::fromString(texto.trimmed(), &ok);
    return ok && !texto.trimmed().isEmpty() ? v : atual;
}

void LerEndereco(TLeitor &l, TenderEmit &e)
{
    e.xLgr = LerTexto(l, "xLgr");
    e.nro = LerTexto(l, "nro");
    e.xCpl = LerTexto(l, "xCpl");
    e.xBairro = LerTexto(l, "xBairro");
    e.xMun = LerTexto(l, "xMun");
    e.CEP = LerInt(l, "CEP");
}

void LerAssinatura(const QString &xml, TSignature &sig)
{
    TLeitor l;
    l.SetArquivo(xml);
    if (!l.rExtrai(1, QStringLiteral("Signature")).isEmpty()) {
        sig.URI = l.rAtributo(QStringLiteral("URI"), QStringLiteral("Reference"));
        sig.SignatureMethod = l.rAtributo(QStringLiteral("Algorithm"), QStringLiteral("SignatureMethod"));
        sig.DigestMethod = l.rAtributo(QStringLiteral("Algorithm"), QStringLiteral("DigestMethod"));
        sig.DigestValue = LerTexto(l, "DigestValue");
        sig.SignatureValue = LerTexto(l, "SignatureValue");
        sig.X509Certificate = LerTexto(l, "X509Certificate");
    }
}

} // namespace pcnCFe

TCFeR::TCFeR(TCFe *cfe) : FLeitor(std::make_unique<TLeitor>()), FCFe(cfe) {}
TCFeR::~TCFeR() = default;

bool TCFeR::LerXml()
{
    TLeitor &l = *FLeitor;
    TCFe &c = *FCFe;
    const QString xml = l.Arquivo();
    if (xml.contains(QLatin1String("<nserieSAT>")))
        c.Clear();

    if (!l.rExtrai(1, QStringLiteral("infCFe")).isEmpty()) {
        const QString id = l.rAtributo(QStringLiteral("Id"), QStringLiteral("infCFe"));
        c.infCFe.ID = id.toUpper().remove(QStringLiteral("CFE"));
        c.infCFe.versao = LerVersao(l.rAtributo(QStringLiteral("versao"), QStringLiteral("infCFe")), c.infCFe.versao);
        bool ok = false;
        const int sb = l.rAtributo(QStringLiteral("versaoSB"), QStringLiteral("infCFe")).trimmed().toInt(&ok);
        if (ok)
            c.infCFe.versaoSB = sb;
        c.infCFe.versaoDadosEnt =
            LerVersao(l.rAtributo(QStringLiteral("versaoDadosEnt"), QStringLiteral("infCFe")), c.infCFe.versaoDadosEnt);
    }

    if (!l.rExtrai(1, QStringLiteral("ide")).isEmpty()) {
        LerIdeComum(l, c.ide);
        bool ok = false;
        c.ide.tpAmb = StrToTpAmb(ok, LerTexto(l, "tpAmb"));
    }

    if (!l.rExtrai(1, QStringLiteral("emit")).isEmpty()) {
        TEmit &e = c.Emit;
        auto manter = [](QString &campo, const QString &lido) {
            if (!lido.isEmpty())
                campo = lido;
        };
        manter(e.CNPJ, l.rCampoCNPJCPF());
        manter(e.xNome, LerTexto(l, "xNome"));
        manter(e.xFant, LerTexto(l, "xFant"));
        manter(e.IE, LerTexto(l, "IE"));
        manter(e.IM, LerTexto(l, "IM"));
        bool ok = false;
        QString s = LerTexto(l, "cRegTrib");
        if (!s.isEmpty()) e.cRegTrib = StrToRegTrib(ok, s);
        s = LerTexto(l, "cRegTribISSQN");
        if (!s.isEmpty()) e.cRegTribISSQN = StrToRegTribISSQN(ok, s);
        s = LerTexto(l, "indRatISSQN");
        if (!s.isEmpty()) e.indRatISSQN = StrToindRatISSQN(ok, s);
        if (!l.rExtrai(2, QStringLiteral("enderEmit")).isEmpty())
            LerEndereco(l, e.EnderEmit);
    }

    if (!l.rExtrai(1, QStringLiteral("dest")).isEmpty()) {
        c.Dest.CNPJCPF = l.rCampoCNPJCPF();
        c.Dest.xNome = LerTexto(l, "xNome");
    }

    if (!l.rExtrai(1, QStringLiteral("entrega")).isEmpty()) {
        TEntrega &e = c.Entrega;
        e.xLgr = LerTexto(l, "xLgr");
        e.nro = LerTexto(l, "nro");
        e.xCpl = LerTexto(l, "xCpl");
        e.xBairro = LerTexto(l, "xBairro");
        e.xMun = LerTexto(l, "xMun");
        e.UF = LerTexto(l, "UF");
    }

    LerDet(1);

    if (!l.rExtrai(1, QStringLiteral("total")).isEmpty()) {
        TTotal &t = c.Total;
        t.vCFe = LerValor(l, "vCFe");
        t.vCFeLei12741 = LerValor(l, "vCFeLei12741");
        if (!l.rExtrai(2, QStringLiteral("ICMSTot")).isEmpty()) {
            TICMSTot &i = t.ICMSTot;
            i.vICMS = LerValor(l, "vICMS");
            i.vProd = LerValor(l, "vProd");
            i.vDesc = LerValor(l, "vDesc");
            i.vPIS = LerValor(l, "vPIS");
            i.vCOFINS = LerValor(l, "vCOFINS");
            i.vPISST = LerValor(l, "vPISST");
            i.vCOFINSST = LerValor(l, "vCOFINSST");
            i.vOutro = LerValor(l, "vOutro");
        }
        if (!l.rExtrai(2, QStringLiteral("ISSQNtot")).isEmpty()) {
            TISSQNtot &i = t.ISSQNtot;
            i.vBC = LerValor(l, "vBC");
            i.vISS = LerValor(l, "vISS");
            i.vPIS = LerValor(l, "vPIS");
            i.vCOFINS = LerValor(l, "vCOFINS");
            i.vPISST = LerValor(l, "vPISST");
            i.vCOFINSST = LerValor(l, "vCOFINSST");
        }
        if (!l.rExtrai(2, QStringLiteral("DescAcrEntr")).isEmpty()) {
            t.DescAcrEntr.vDescSubtot = LerValor(l, "vDescSubtot");
            t.DescAcrEntr.vAcresSubtot = LerValor(l, "vAcresSubtot");
        }
    }

    const Currency versao = c.infCFe.versao;
    if (!l.rExtrai(1, QStringLiteral("pgto")).isEmpty()) {
        c.Pagto.vTroco = LerValor(l, "vTroco");
        for (int i = 1; !l.rExtrai(2, QStringLiteral("MP"), QString(), i).isEmpty(); ++i) {
            TMPCollectionItem *mp = c.Pagto.Add();
            bool ok = false;
            mp->cMP = StrToCodigoMP(ok, LerTexto(l, "cMP"));
            mp->vMP = LerValor(l, "vMP");
            mp->cAdmC = LerInt(l, "cAdmC");
            if (versao >= Currency::fromRaw(900))
                mp->cAut = LerTexto(l, "cAut");
        }
    }

    auto lerObs = [&](int nivel, TobsFiscoCollection &destino, TobsFiscoCollection *copia) {
        for (int i = 1; !l.rExtrai(nivel, QStringLiteral("obsFisco"), QString(), i).isEmpty(); ++i) {
            TobsFiscoCollectionItem *o = destino.Add();
            o->xCampo = l.rAtributo(QStringLiteral("xCampo"), QStringLiteral("obsFisco"));
            o->xTexto = LerTexto(l, "xTexto");
            if (copia) {
                TobsFiscoCollectionItem *k = copia->Add();
                *k = *o;
            }
        }
    };
    if (!l.rExtrai(1, QStringLiteral("infAdic")).isEmpty()) {
        c.InfAdic.infCpl = LerTexto(l, "infCpl");
        if (versao <= Currency::fromRaw(700))
            lerObs(2, c.InfAdic.obsFisco, &c.obsFisco);
    }
    if (versao >= Currency::fromRaw(800)) {
        // The document-level observations stand after infAdic, inside infCFe.
        const QString doc = l.rExtrai(1, QStringLiteral("infCFe"));
        const qsizetype fimAdic = doc.indexOf(QLatin1String("</infAdic>"));
        TLeitor sub;
        sub.SetArquivo(fimAdic >= 0 ? doc.mid(fimAdic) : doc);
        for (int i = 1; !sub.rExtrai(1, QStringLiteral("obsFisco"), QString(), i).isEmpty(); ++i) {
            TobsFiscoCollectionItem *o = c.obsFisco.Add();
            o->xCampo = sub.rAtributo(QStringLiteral("xCampo"), QStringLiteral("obsFisco"));
            o->xTexto = LerTexto(sub, "xTexto");
        }
    }

    LerAssinatura(xml, c.signature);
    return true;
}

void TCFeR::LerDet(int nivel)
{
    TLeitor &l = *FLeitor;
    TCFe &c = *FCFe;
    const QString xml = l.Arquivo();
    const qsizetype ini = xml.indexOf(QLatin1String("<det nItem="));
    if (ini < 0)
        return;
    qsizetype fim = xml.indexOf(QLatin1String("<total"), ini);
    if (fim < 0)
        fim = xml.size();
    TLeitor itens;
    itens.SetArquivo(xml.mid(ini, fim - ini));
    TLeitor &r = itens;
    const bool cest = c.infCFe.versao >= Currency::fromRaw(800);
    for (int i = 1; !r.rExtrai(nivel, QStringLiteral("det"), QString(), i).isEmpty(); ++i) {
        const QString n = r.rAtributo(QStringLiteral("nItem"), QStringLiteral("det"));
        bool ok = false;
        const int nItem = n.trimmed().toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(n));
        TDetCollectionItem *d = c.Det.Add();
        d->nItem = nItem;
        d->infAdProd = LerTexto(r, "infAdProd");
        if (!r.rExtrai(nivel + 1, QStringLiteral("prod")).isEmpty()) {
            TProd &p = d->Prod;
            p.cProd = LerTexto(r, "cProd");
            p.cEAN = LerTexto(r, "cEAN");
            p.xProd = LerTexto(r, "xProd");
            p.NCM = LerTexto(r, "NCM");
            if (cest)
                p.CEST = LerTexto(r, "CEST");
            p.CFOP = LerTexto(r, "CFOP");
            p.uCom = LerTexto(r, "uCom");
            p.qCom = LerValor(r, "qCom");
            p.vUnCom = Decimal::fromString(r.rCampoDecimalTexto(QStringLiteral("vUnCom")));
            p.vProd = LerValor(r, "vProd");
            p.indRegra = StrToindRegra(ok, LerTexto(r, "indRegra"));
            p.vDesc = LerValor(r, "vDesc");
            p.vOutro = LerValor(r, "vOutro");
            p.vItem = LerValor(r, "vItem");
            p.vRatDesc = LerValor(r, "vRatDesc");
            p.vRatAcr = LerValor(r, "vRatAcr");
            p.EhCombustivel = p.indRegra == irTruncamento;
            for (int j = 1; !r.rExtrai(nivel + 2, QStringLiteral("obsFiscoDet"), QString(), j).isEmpty(); ++j) {
                TobsFiscoDetCollectionItem *o = p.obsFiscoDet.Add();
                o->xCampoDet = r.rAtributo(QStringLiteral("xCampoDet"), QStringLiteral("obsFiscoDet"));
                o->xTextoDet = LerTexto(r, "xTextoDet");
            }
        }
        if (!r.rExtrai(nivel + 1, QStringLiteral("imposto")).isEmpty()) {
            TImposto &im = d->Imposto;
            im.vItem12741 = LerValor(r, "vItem12741");
            const int g = nivel + 2;
            if (!r.rExtrai(g, QStringLiteral("ICMS")).isEmpty()) {
                im.ICMS.orig = StrToOrig(ok, LerTexto(r, "Orig"));
                im.ICMS.CST = StrToCSTICMS(ok, LerTexto(r, "CST"));
                im.ICMS.CSOSN = StrToCSOSNIcms(ok, LerTexto(r, "CSOSN"));
                im.ICMS.pICMS = LerValor(r, "pICMS");
                im.ICMS.vICMS = LerValor(r, "vICMS");
                for (const char *grupo : {"ICMS00", "ICMS40", "ICMSSN102", "ICMSSN900"})
                    if (!r.rExtrai(g + 1, QString::fromLatin1(grupo)).isEmpty()) {
                        im.ICMS.Grupo = QString::fromLatin1(grupo);
                        break;
                    }
            }
            if (!r.rExtrai(g, QStringLiteral("PIS")).isEmpty()) {
                im.PIS.CST = StrToCSTPIS(ok, LerTexto(r, "CST"));
                im.PIS.vBC = LerValor(r, "vBC");
                im.PIS.pPIS = LerValor(r, "pPIS");
                im.PIS.vPIS = LerValor(r, "vPIS");
                im.PIS.qBCProd = LerValor(r, "qBCProd");
                im.PIS.vAliqProd = LerValor(r, "vAliqProd");
            }
            if (!r.rExtrai(g, QStringLiteral("PISST")).isEmpty()) {
                im.PISST.vBc = LerValor(r, "vBC");
                im.PISST.pPis = LerValor(r, "pPIS");
                im.PISST.qBCProd = LerValor(r, "qBCProd");
                im.PISST.vAliqProd = LerValor(r, "vAliqProd");
                im.PISST.vPIS = LerValor(r, "vPIS");
            }
            if (!r.rExtrai(g, QStringLiteral("COFINS")).isEmpty()) {
                im.COFINS.CST = StrToCSTCOFINS(ok, LerTexto(r, "CST"));
                im.COFINS.vBC = LerValor(r, "vBC");
                im.COFINS.pCOFINS = LerValor(r, "pCOFINS");
                im.COFINS.qBCProd = LerValor(r, "qBCProd");
                im.COFINS.vAliqProd = LerValor(r, "vAliqProd");
                im.COFINS.vCOFINS = LerValor(r, "vCOFINS");
            }
            if (!r.rExtrai(g, QStringLiteral("COFINSST")).isEmpty()) {
                im.COFINSST.vBC = LerValor(r, "vBC");
                im.COFINSST.pCOFINS = LerValor(r, "pCOFINS");
                im.COFINSST.qBCProd = LerValor(r, "qBCProd");
                im.COFINSST.vAliqProd = LerValor(r, "vAliqProd");
                im.COFINSST.vCOFINS = LerValor(r, "vCOFINS");
            }
            if (!r.rExtrai(g, QStringLiteral("ISSQN")).isEmpty()) {
                TISSQN &s = im.ISSQN;
                s.vDeducISSQN = LerValor(r, "vDeducISSQN");
                s.vBC = LerValor(r, "vBC");
                s.vAliq = LerValor(r, "vAliq");
                s.vISSQN = LerValor(r, "vISSQN");
                s.cMunFG = LerInt(r, "cMunFG");
                s.cListServ = LerTexto(r, "cListServ");
                s.cServTribMun = LerTexto(r, "cServTribMun");
                s.cNatOp = LerInt(r, "cNatOp");
                s.indIncFisc = StrToindIncentivo(ok, LerTexto(r, "indIncFisc"));
            }
        }
    }
}
