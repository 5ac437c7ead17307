#include "fiscal/nfe/xml/pcnnfer.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"
#include "fiscal/nfe/model/icmscampos.h"
#include "fiscal/nfe/xml/pcnnfer_grupos.h"
#include "platform/exception.h"

#include <QRegularExpression>

#include <emmintrin.h>

namespace {

// A tag name of the reader as a view, widened on the stack (the names are short ASCII literals).
class Nome {
public:
    explicit Nome(const char *tag)
    {
        while (tag[n] && n < qsizetype(sizeof b / sizeof b[0]))
            b[n] = char16_t(static_cast<unsigned char>(tag[n])), ++n;
    }
    operator QStringView() const { return QStringView(b, n); }

private:
    char16_t b[48];
    qsizetype n = 0;
};

// Field reading over one TLeitor: the first element of a name in the current group.
struct Campos {
    TLeitor &L;
    QString S(const char *tag) { return L.rCampoTexto(Nome(tag)); }
    QString E(const char *tag) { return L.rCampo(tcEsp, Nome(tag)).toString(); }
    int I(const char *tag) { return L.rCampoInteiro(Nome(tag)); }
    Currency C(const char *tag, TpcnTipoCampo t = tcDe2) { return L.rCampoCurrency(t, Nome(tag)); }
    Decimal D(const char *tag) { return Decimal::fromString(L.rCampoDecimalTexto(Nome(tag))); }
    TDateTime Dat(const char *tag) { return L.rCampo(tcDat, Nome(tag)).value<TDateTime>(); }
    TDateTime DH(const char *tag) { return L.rCampo(tcDatHor, Nome(tag)).value<TDateTime>(); }
    TDateTime Hor(const char *tag) { return L.rCampo(tcHor, Nome(tag)).value<TDateTime>(); }
    QString CNPJCPF() { return L.rCampoCNPJCPF(); }
    template <class T>
    T K(T (*conv)(bool &, const QString &), const char *tag)
    {
        bool ok = false;
        return conv(ok, S(tag));
    }
    template <class T>
    T KInt(T (*conv)(bool &, const QString &), const char *tag)
    {
        bool ok = false;
        return conv(ok, QString::number(I(tag)));
    }
    // Whether the group was found (its text is not copied); texto() when the text is wanted.
    struct Achado {
        bool ok;
        bool isEmpty() const { return !ok; }
    };
    Achado grupo(int nivel, const char *tag, int item = 1)
    {
        return Achado{L.rGrupo(nivel, Nome(tag), QStringView(), item)};
    }
    QString texto(int nivel, const char *tag, int item = 1)
    {
        return L.rExtrai(nivel, QString::fromLatin1(tag), QString(), item);
    }
};

void lerEndereco(Campos &c, TEnderecoNFe &e, bool padraoPais)
{
    nfeleitura::LerEndereco(c, e);
    if (padraoPais) {
        if (e.cPais == 0)
            e.cPais = 1058;
        if (e.xPais.isEmpty())
            e.xPais = QStringLiteral("BRASIL");
    }
}

void lerLocal(Campos &c, TLocalNFe &l)
{
    l.CNPJCPF = c.CNPJCPF();
    l.xNome = c.S("xNome");
    lerEndereco(c, l, false);
    l.Email = c.S("email");
    l.IE = c.S("IE");
}

int inteiroEstrito(const QString &texto, const QString &oque)
{
    const QString t = texto.trimmed();
    bool ok = !t.isEmpty() && VIRaUtil::StrIsNumber(t);
    const int v = ok ? t.toInt(&ok) : 0;
    if (!ok)
        throw EConvertError(QStringLiteral("%1 inválido: \"%2\"").arg(oque, texto));
    return v;
}

// The value of attribute `nome` in the start tag `tag` (either quote); null when absent.
QString atributoDaTag(QStringView tag, QStringView nome)
{
    qsizetype p = 0;
    while ((p = tag.indexOf(nome, p)) >= 0) {
        const qsizetype q = p + nome.size();
        const bool inicio = p > 0 && tag[p - 1].unicode() <= 32;
        qsizetype r = q;
        while (r < tag.size() && tag[r].unicode() <= 32)
            ++r;
        if (inicio && r < tag.size() && tag[r] == QLatin1Char('=')) {
            ++r;
            while (r < tag.size() && tag[r].unicode() <= 32)
                ++r;
            if (r < tag.size() && (tag[r] == QLatin1Char('"') || tag[r] == QLatin1Char('\''))) {
                const QChar aspa = tag[r];
                const qsizetype f = tag.indexOf(aspa, r + 1);
                if (f > r)
                    return tag.mid(r + 1, f - r - 1).toString();
            }
            return QString(QLatin1String(""));
        }
        p = q;
    }
    return QString();
}

// QString::indexOf(QLatin1String(marca), de) for an ASCII mark of three or more characters and
// 0 <= de <= t.size(): the places where the mark's first three characters stand are found eight units
// at a time, and the rest compared there.
qsizetype procurarMarca(QStringView t, qsizetype de, QLatin1StringView marca)
{
    const auto *u = reinterpret_cast<const char16_t *>(t.data());
    const qsizetype n = t.size(), m = marca.size();
    auto casa = [&](qsizetype i) {
        for (qsizetype k = 3; k < m; ++k)
            if (u[i + k] != char16_t(marca[k].unicode()))
                return false;
        return true;
    };
    const __m128i c0 = _mm_set1_epi16(short(marca[0].unicode())), c1 = _mm_set1_epi16(short(marca[1].unicode())),
                  c2 = _mm_set1_epi16(short(marca[2].unicode()));
    qsizetype i = de;
    // blocks whose every start position has the whole mark inside the text
    for (; i + 8 + m - 1 <= n; i += 8) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i + 1));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i + 2));
        unsigned bits = unsigned(_mm_movemask_epi8(_mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi16(v0, c0), _mm_cmpeq_epi16(v1, c1)), _mm_cmpeq_epi16(v2, c2))));
        while (bits != 0) {
            const qsizetype j = i + (__builtin_ctz(bits) >> 1);
            if (casa(j))
                return j;
            bits &= bits - 1; // the two bits of that unit
            bits &= bits - 1;
        }
    }
    for (; i + m <= n; ++i)
        if (u[i] == char16_t(marca[0].unicode()) && u[i + 1] == char16_t(marca[1].unicode()) &&
            u[i + 2] == char16_t(marca[2].unicode()) && casa(i))
            return i;
    return -1;
}

class Leitura {
public:
    Leitura(TLeitor &l, TNFe &n) : L(l), c{l}, nfe(n) {}

    void ler()
    {
        const QString texto = L.Arquivo();
        // The attributes of the first infNFe start tag (the group itself is the whole document: it is
        // not cut out).
        const qsizetype ini = texto.indexOf(QLatin1String("<infNFe"));
        const qsizetype gt = ini < 0 ? -1 : texto.indexOf(QLatin1Char('>'), ini);
        const QStringView inicio = gt < 0 ? QStringView() : QStringView(texto).mid(ini, gt - ini);
        nfe.infNFe.ID = atributoDaTag(inicio, u"Id");
        if (nfe.infNFe.ID.isNull())
            throw Exception(QStringLiteral("Não encontrei o atributo: Id"));
        static const QRegularExpression kId(QStringLiteral("^NFe[0-9]{44}$"));
        if (!kId.match(nfe.infNFe.ID).hasMatch())
            throw Exception(QStringLiteral("Atributo Id de infNFe inválido: \"%1\" (deve ser NFe seguido dos 44 "
                                           "dígitos da chave de acesso)").arg(nfe.infNFe.ID));
        QString versao = atributoDaTag(inicio, u"versao").trimmed();
        versao.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = versao.toDouble(&ok);
        if (!ok || versao.isEmpty() || !(versao[0].isDigit() || versao[0] == QLatin1Char('-')))
            throw Exception(QStringLiteral("Não encontrei o atributo: versao"));
        nfe.infNFe.SetVersao(v);
        V = nfe.infNFe.Versao();

        lerIde();
        lerEmit();
        lerAvulsa();
        lerDest();
        lerRetiradaEntrega();
        lerAutXML();
        lerItens(texto);
        lerTotal();
        lerTransp();
        lerCobr();
        lerPag();
        lerFechamento();
        lerAssinatura();
        lerSupl();
        lerProtocolo();
    }

private:
    TLeitor &L;
    Campos c;
    TNFe &nfe;
    double V = 2.0;

    bool desde(double v) const { return V + 1e-9 >= v; }

    void lerIde()
    {
        if (c.grupo(1, "ide").isEmpty())
            return;
        TIde &i = nfe.Ide;
        i.cUF = c.I("cUF");
        i.cNF = c.I("cNF");
        if (i.cNF == 0)
            i.cNF = -2;
        i.natOp = c.S("natOp");
        i.indPag = c.K(StrToIndpag, "indPag");
        i.modelo = c.I("mod");
        i.serie = c.I("serie");
        i.nNF = c.I("nNF");
        if (!desde(3.0)) {
            i.dEmi = c.Dat("dEmi");
            i.dSaiEnt = c.Dat("dSaiEnt");
            i.hSaiEnt = c.Hor("hSaiEnt");
        } else {
            i.dEmi = c.DH("dhEmi");
            i.dSaiEnt = c.DH("dhSaiEnt");
        }
        i.tpNF = c.K(StrToTpNF, "tpNF");
        if (desde(3.0))
            i.idDest = c.K(StrToDestinoOperacao, "idDest");
        i.cMunFG = c.I("cMunFG");
        i.tpImp = c.K(StrToTpImp, "tpImp");
        i.tpEmis = c.K(StrToTpEmis, "tpEmis");
        i.cDV = c.I("cDV");
        i.tpAmb = c.K(StrToTpAmb, "tpAmb");
        i.finNFe = c.K(StrToFinNFe, "finNFe");
        if (desde(3.0)) {
            i.indFinal = c.K(StrToConsumidorFinal, "indFinal");
            i.indPres = c.K(StrToPresencaComprador, "indPres");
        }
        if (desde(4.0))
            i.indIntermed = c.K(StrToIndIntermed, "indIntermed");
        i.procEmi = c.K(StrToprocEmi, "procEmi");
        i.verProc = c.S("verProc");
        i.dhCont = c.DH("dhCont");
        i.xJust = c.S("xJust");

        i.NFref.Clear();
        for (int k = 1; !c.grupo(2, "NFref", k).isEmpty(); ++k) {
            TNFrefCollectionItem &r = *i.NFref.New();
            const QString g = L.Grupo();
            r.refNFe = c.S("refNFe");
            r.refNFeSig = c.E("refNFeSig");
            if (!c.E("refNF").trimmed().isEmpty()) {
                r.RefNF.cUF = c.I("cUF");
                r.RefNF.AAMM = c.E("AAMM");
                r.RefNF.CNPJ = c.E("CNPJ");
                r.RefNF.modelo = c.I("mod");
                r.RefNF.serie = c.I("serie");
                r.RefNF.nNF = c.I("nNF");
            }
            if (!c.E("refNFP").trimmed().isEmpty()) {
                r.RefNFP.cUF = c.I("cUF");
                r.RefNFP.AAMM = c.E("AAMM");
                r.RefNFP.CNPJCPF = c.CNPJCPF();
                r.RefNFP.IE = c.E("IE");
                r.RefNFP.modelo = QString::number(c.I("mod"));
                r.RefNFP.serie = c.I("serie");
                r.RefNFP.nNF = c.I("nNF");
            }
            r.refCTe = c.E("refCTe");
            if (!c.E("refECF").trimmed().isEmpty() || g.contains(QLatin1String("<refECF"))) {
                r.RefECF.modelo = c.K(StrToECFModRef, "mod");
                r.RefECF.nECF = c.S("nECF");
                r.RefECF.nCOO = c.S("nCOO");
            }
        }
    }

    void lerEmit()
    {
        if (c.grupo(1, "emit").isEmpty())
            return;
        TEmit &e = nfe.Emit;
        e.CNPJCPF = c.CNPJCPF();
        e.xNome = c.S("xNome");
        e.xFant = c.S("xFant");
        e.IE = c.S("IE");
        e.IEST = c.S("IEST");
        e.IM = c.S("IM");
        e.CNAE = c.S("CNAE");
        e.CRT = c.K(StrToCRT, "CRT");
        if (!c.grupo(2, "enderEmit").isEmpty())
            lerEndereco(c, e.EnderEmit, true);
    }

    void lerAvulsa()
    {
        if (c.grupo(1, "avulsa").isEmpty())
            return;
        TAvulsa &a = nfe.Avulsa;
        a.CNPJ = c.S("CNPJ");
        a.xOrgao = c.S("xOrgao");
        a.matr = c.S("matr");
        a.xAgente = c.S("xAgente");
        a.fone = c.S("fone");
        a.UF = c.S("UF");
        a.nDAR = c.S("nDAR");
        a.dEmi = c.Dat("dEmi");
        a.vDAR = c.C("vDAR");
        a.repEmi = c.S("repEmi");
        a.dPag = c.Dat("dPag");
    }

    void lerDest()
    {
        TDest &d = nfe.Dest;
        if (c.grupo(1, "dest").isEmpty()) {
            d.indIEDest = inNaoContribuinte;
            return;
        }
        d.CNPJCPF = c.CNPJCPF();
        if (desde(3.0))
            d.idEstrangeiro = c.S("idEstrangeiro");
        d.xNome = c.S("xNome");
        if (desde(3.0))
            d.indIEDest = c.K(StrToindIEDest, "indIEDest");
        d.IE = c.S("IE");
        d.ISUF = c.S("ISUF");
        if (desde(3.0))
            d.IM = c.S("IM");
        d.Email = c.S("email");
        if (!c.grupo(2, "enderDest").isEmpty())
            lerEndereco(c, d.EnderDest, true);
    }

    void lerRetiradaEntrega()
    {
        if (!c.grupo(1, "retirada").isEmpty())
            lerLocal(c, nfe.Retirada);
        if (!c.grupo(1, "entrega").isEmpty())
            lerLocal(c, nfe.Entrega);
    }

    void lerAutXML()
    {
        bool limpo = false;
        for (int k = 1; !c.grupo(1, "autXML", k).isEmpty(); ++k) {
            if (!limpo) {
                nfe.autXML.Clear();
                limpo = true;
            }
            nfe.autXML.New()->CNPJCPF = c.CNPJCPF();
        }
    }

    // Each item is cut from its own det element; its fields are read by a reader over that text
    // alone, so the work per item does not grow with the items before it.
    void lerItens(const QString &texto)
    {
        nfe.Det.Clear();
        const qsizetype fimInf = procurarMarca(texto, 0, QLatin1StringView("</infNFe>"));
        const qsizetype limite = fimInf < 0 ? texto.size() : fimInf;
        qsizetype p = 0;
        TLeitor item;
        while ((p = procurarMarca(texto, p, QLatin1StringView("<det"))) >= 0 && p < limite) {
            const qsizetype q = p + 4;
            if (q >= texto.size() || !(texto[q] == QLatin1Char(' ') || texto[q] == QLatin1Char('>') ||
                                       texto[q].unicode() < 32)) {
                p = q;
                continue;
            }
            const qsizetype gt = texto.indexOf(QLatin1Char('>'), q);
            const qsizetype fim = procurarMarca(texto, q, QLatin1StringView("</det>"));
            if (gt < 0 || fim < 0)
                throw Exception(QStringLiteral("Item sem o fim do elemento det"));
            const QStringView inicio = QStringView(texto).mid(p, gt - p);
            const QString nItem = atributoDaTag(inicio, u"nItem");
            const int n = inteiroEstrito(nItem, QStringLiteral("Número do item (nItem)"));
            if (!item.SetArquivoElemento(L, p))
                item.SetArquivo(texto.mid(p, fim + 6 - p));
            TDetCollectionItem &d = *nfe.Det.New();
            d.Prod.nItem = n;
            lerItem(item, d);
            p = fim + 6;
        }
    }

    void lerItem(TLeitor &IL, TDetCollectionItem &d);

    // Every field from the ICMS group as a whole, whichever inner group holds it; the partition and
    // repass groups then refine the CST to the values the writer writes them under.
    static void lerICMS(TLeitor &IL, Campos &k, TICMS &i)
    {
        i.orig = k.K(StrToOrig, "orig");
        i.CST = k.K(StrToCSTICMS, "CST");
        i.CSOSN = k.KInt(StrToCSOSNIcms, "CSOSN");
        i.modBC = k.K(StrTomodBC, "modBC");
        for (const TCampoDecimalICMS &f : kCamposDecimaisICMS)
            i.*f.campo = k.C(f.tag, f.tipo);
        i.modBCST = k.K(StrTomodBCST, "modBCST");
        i.UFST = k.S("UFST");
        i.motDesICMS = k.K(StrTomotDesICMS, "motDesICMS");
        i.motDesICMSST = k.K(StrTomotDesICMS, "motDesICMSST");
        i.motRedAdRem = k.K(StrTomotRedAdRem, "motRedAdRem");
        auto temGrupo = [&IL](const char *nome) { return IL.TemElemento(Nome(nome)); };
        if (temGrupo("ICMSPart")) {
            if (i.CST == cst10)
                i.CST = cstPart10;
            else if (i.CST == cst90)
                i.CST = cstPart90;
        } else if (temGrupo("ICMSST")) {
            if (i.CST == cst41)
                i.CST = cstRep41;
            else if (i.CST == cst60)
                i.CST = cstRep60;
        }
    }

    void lerTotal()
    {
        if (c.grupo(1, "total").isEmpty())
            return;
        if (!c.grupo(2, "ICMSTot").isEmpty()) {
            TICMSTot &t = nfe.Total.ICMSTot;
            t.vBC = c.C("vBC");
            t.vICMS = c.C("vICMS");
            t.vICMSDeson = c.C("vICMSDeson");
            t.vFCPUFDest = c.C("vFCPUFDest");
            t.vICMSUFDest = c.C("vICMSUFDest");
            t.vICMSUFRemet = c.C("vICMSUFRemet");
            t.vFCP = c.C("vFCP");
            t.vBCST = c.C("vBCST");
            t.vST = c.C("vST");
            t.vFCPST = c.C("vFCPST");
            t.vFCPSTRet = c.C("vFCPSTRet");
            t.qBCMono = c.C("qBCMono");
            t.vICMSMono = c.C("vICMSMono");
            t.qBCMonoReten = c.C("qBCMonoReten");
            t.vICMSMonoReten = c.C("vICMSMonoReten");
            t.qBCMonoRet = c.C("qBCMonoRet");
            t.vICMSMonoRet = c.C("vICMSMonoRet");
            t.vProd = c.C("vProd");
            t.vFrete = c.C("vFrete");
            t.vSeg = c.C("vSeg");
            t.vDesc = c.C("vDesc");
            t.vII = c.C("vII");
            t.vIPI = c.C("vIPI");
            t.vIPIDevol = c.C("vIPIDevol");
            t.vPIS = c.C("vPIS");
            t.vCOFINS = c.C("vCOFINS");
            t.vOutro = c.C("vOutro");
            t.vNF = c.C("vNF");
            t.vTotTrib = c.C("vTotTrib");
        }
        if (!c.grupo(2, "ISSQNtot").isEmpty()) {
            TISSQNtot &t = nfe.Total.ISSQNtot;
            t.vServ = c.C("vServ");
            t.vBC = c.C("vBC");
            t.vISS = c.C("vISS");
            t.vPIS = c.C("vPIS");
            t.vCOFINS = c.C("vCOFINS");
            if (desde(3.0)) {
                t.dCompet = c.Dat("dCompet");
                t.vDeducao = c.C("vDeducao");
                t.vOutro = c.C("vOutro");
                t.vDescIncond = c.C("vDescIncond");
                t.vDescCond = c.C("vDescCond");
                t.vISSRet = c.C("vISSRet");
                t.cRegTrib = c.K(StrToRegTribISSQN, "cRegTrib");
            }
        }
        if (!c.grupo(2, "retTrib").isEmpty()) {
            TretTrib &t = nfe.Total.retTrib;
            t.vRetPIS = c.C("vRetPIS");
            t.vRetCOFINS = c.C("vRetCOFINS");
            t.vRetCSLL = c.C("vRetCSLL");
            t.vBCIRRF = c.C("vBCIRRF");
            t.vIRRF = c.C("vIRRF");
            t.vBCRetPrev = c.C("vBCRetPrev");
            t.vRetPrev = c.C("vRetPrev");
        }
    }

    void lerTransp()
    {
        if (c.grupo(1, "transp").isEmpty())
            return;
        TTransp &t = nfe.Transp;
        t.modFrete = c.K(StrTomodFrete, "modFrete");
        t.vagao = c.S("vagao");
        t.balsa = c.S("balsa");
        if (!c.grupo(2, "transporta").isEmpty()) {
            t.Transporta.CNPJCPF = c.CNPJCPF();
            t.Transporta.xNome = c.S("xNome");
            t.Transporta.IE = c.S("IE");
            t.Transporta.xEnder = c.S("xEnder");
            t.Transporta.xMun = c.S("xMun");
            t.Transporta.UF = c.S("UF");
        }
        if (!c.grupo(2, "retTransp").isEmpty()) {
            t.retTransp.vServ = c.C("vServ");
            t.retTransp.vBCRet = c.C("vBCRet");
            t.retTransp.pICMSRet = c.C("pICMSRet", tcDe4);
            t.retTransp.vICMSRet = c.C("vICMSRet");
            t.retTransp.CFOP = c.E("CFOP");
            t.retTransp.cMunFG = inteiroEstrito(c.S("cMunFG"), QStringLiteral("Município (cMunFG) de retTransp"));
        }
        if (!c.grupo(2, "veicTransp").isEmpty()) {
            t.veicTransp.placa = c.S("placa");
            t.veicTransp.UF = c.S("UF");
            t.veicTransp.RNTC = c.S("RNTC");
        }
        t.Reboque.Clear();
        for (int k = 1; !c.grupo(2, "reboque", k).isEmpty(); ++k) {
            TreboqueCollectionItem &r = *t.Reboque.New();
            r.placa = c.S("placa");
            r.UF = c.S("UF");
            r.RNTC = c.S("RNTC");
        }
        t.Vol.Clear();
        for (int k = 1; !c.grupo(2, "vol", k).isEmpty(); ++k) {
            TVolCollectionItem &v = *t.Vol.New();
            v.qVol = c.I("qVol");
            v.esp = c.S("esp");
            v.marca = c.S("marca");
            v.nVol = c.S("nVol");
            v.pesoL = c.C("pesoL", tcDe3);
            v.pesoB = c.C("pesoB", tcDe3);
            for (int j = 1; !c.grupo(3, "lacres", j).isEmpty(); ++j)
                v.Lacres.New()->nLacre = c.S("nLacre");
        }
    }

    void lerCobr()
    {
        if (c.grupo(1, "cobr").isEmpty())
            return;
        if (!c.grupo(2, "fat").isEmpty()) {
            TFat &f = nfe.Cobr.Fat;
            f.nFat = c.S("nFat");
            f.vOrig = c.C("vOrig");
            f.vDesc = c.C("vDesc");
            f.vLiq = c.C("vLiq");
        }
        nfe.Cobr.Dup.Clear();
        for (int k = 1; !c.grupo(2, "dup", k).isEmpty(); ++k) {
            TDupCollectionItem &d = *nfe.Cobr.Dup.New();
            d.nDup = c.S("nDup");
            d.dVenc = c.Dat("dVenc");
            d.vDup = c.C("vDup");
        }
    }

    void lerPag()
    {
        if (!desde(3.0))
            return;
        nfe.pag.Clear();
        const char *nome = "pag";
        if (desde(4.0)) {
            nome = "detPag";
            if (!c.grupo(1, "pag").isEmpty())
                nfe.pag.vTroco = c.C("vTroco");
        }
        for (int k = 1; !c.grupo(1, nome, k).isEmpty(); ++k) {
            TpagCollectionItem &p = *nfe.pag.New();
            p.indPag = c.K(StrToIndpag, "indPag");
            p.tPag = c.K(StrToFormaPagamento, "tPag");
            p.xPag = c.S("xPag");
            p.vPag = c.C("vPag");
            if (!c.grupo(2, "card").isEmpty()) {
                p.tpIntegra = c.K(StrTotpIntegra, "tpIntegra");
                p.CNPJ = c.S("CNPJ");
                p.tBand = c.K(StrToBandeiraCartao, "tBand");
                p.cAut = c.S("cAut");
            }
        }
    }

    void lerObs(TObservacaoNFe &o)
    {
        o.xCampo = ReverterFiltroTextoXML(L.rAtributo(QStringLiteral("xCampo")));
        o.xTexto = c.S("xTexto");
    }

    void lerFechamento()
    {
        if (!c.grupo(1, "infIntermed").isEmpty()) {
            nfe.infIntermed.CNPJ = c.S("CNPJ");
            nfe.infIntermed.idCadIntTran = c.S("idCadIntTran");
        }
        if (!c.grupo(1, "infAdic").isEmpty()) {
            TInfAdic &a = nfe.InfAdic;
            a.infAdFisco = c.S("infAdFisco");
            a.infCpl = c.S("infCpl");
            a.obsCont.Clear();
            for (int k = 1; !c.grupo(2, "obsCont", k).isEmpty(); ++k)
                lerObs(*a.obsCont.New());
            a.obsFisco.Clear();
            for (int k = 1; !c.grupo(2, "obsFisco", k).isEmpty(); ++k)
                lerObs(*a.obsFisco.New());
            a.procRef.Clear();
            for (int k = 1; !c.grupo(2, "procRef", k).isEmpty(); ++k) {
                TprocRefCollectionItem &r = *a.procRef.New();
                r.nProc = c.S("nProc");
                r.indProc = c.K(StrToindProc, "indProc");
                r.tpAto = c.K(StrTotpAto, "tpAto");
            }
        }
        if (!c.grupo(1, "exporta").isEmpty()) {
            nfe.exporta.UFembarq = c.S("UFEmbarq");
            nfe.exporta.xLocEmbarq = c.S("xLocEmbarq");
            nfe.exporta.UFSaidaPais = c.S("UFSaidaPais");
            nfe.exporta.xLocExporta = c.S("xLocExporta");
            nfe.exporta.xLocDespacho = c.S("xLocDespacho");
        }
        if (!c.grupo(1, "compra").isEmpty()) {
            nfe.compra.xNEmp = c.S("xNEmp");
            nfe.compra.xPed = c.S("xPed");
            nfe.compra.xCont = c.S("xCont");
        }
        if (!c.grupo(1, "cana").isEmpty()) {
            TCana &k = nfe.cana;
            k.safra = c.S("safra");
            k.ref = c.S("ref");
            k.qTotMes = c.D("qTotMes");
            k.qTotAnt = c.D("qTotAnt");
            k.qTotGer = c.D("qTotGer");
            k.vFor = c.C("vFor");
            k.vTotDed = c.C("vTotDed");
            k.vLiqFor = c.C("vLiqFor");
            k.fordia.Clear();
            for (int j = 1; !c.grupo(2, "forDia", j).isEmpty(); ++j) {
                TForDiaCollectionItem &f = *k.fordia.New();
                f.dia = inteiroEstrito(L.rAtributo(QStringLiteral("dia")), QStringLiteral("Dia (dia) de forDia"));
                f.qtde = c.C("qtde", tcDe10);
            }
            k.deduc.Clear();
            for (int j = 1; !c.grupo(2, "deduc", j).isEmpty(); ++j) {
                TDeducCollectionItem &d = *k.deduc.New();
                d.xDed = c.S("xDed");
                d.vDed = c.C("vDed");
            }
        }
        if (!c.grupo(1, "infRespTec").isEmpty()) {
            TinfRespTec &r = nfe.infRespTec;
            r.CNPJ = c.S("CNPJ");
            r.xContato = c.S("xContato");
            r.email = c.S("email");
            r.fone = c.S("fone");
            r.idCSRT = c.I("idCSRT");
            r.hashCSRT = c.S("hashCSRT");
        }
    }

    void lerAssinatura()
    {
        const QString g = c.texto(1, "Signature");
        if (g.isEmpty())
            return;
        TSignature &s = nfe.signature;
        const qsizetype p = g.indexOf(QLatin1String("<Reference"));
        if (p >= 0) {
            const qsizetype gt = g.indexOf(QLatin1Char('>'), p);
            s.URI = atributoDaTag(QStringView(g).mid(p, gt < 0 ? -1 : gt - p), u"URI");
        }
        s.DigestValue = c.S("DigestValue");
        s.SignatureValue = c.S("SignatureValue");
        s.X509Certificate = c.S("X509Certificate");
    }

    void lerSupl()
    {
        if (c.grupo(1, "infNFeSupl").isEmpty())
            return;
        QString qr = c.S("qrCode");
        const qsizetype a = qr.indexOf(QLatin1String("<![CDATA["));
        if (a >= 0)
            qr.remove(a, 9);
        const qsizetype b = qr.indexOf(QLatin1String("]]>"));
        if (b >= 0)
            qr.remove(b, 3);
        nfe.infNFeSupl.qrCode = qr;
        nfe.infNFeSupl.urlChave = c.S("urlChave");
    }

    void lerProtocolo()
    {
        const QString g = c.texto(1, "protNFe");
        if (g.isEmpty())
            return;
        TProcNFe &p = nfe.procNFe;
        p.tpAmb = c.K(StrToTpAmb, "tpAmb");
        p.verAplic = c.S("verAplic");
        p.chNFe = c.S("chNFe");
        p.dhRecbto = c.DH("dhRecbto");
        p.nProt = c.S("nProt");
        p.digVal = c.S("digVal");
        p.cStat = c.I("cStat");
        p.xMotivo = c.S("xMotivo");
        p.cMsg = c.I("cMsg");
        p.xMsg = c.S("xMsg");
        // The element as the authority wrote it (its Id and signature included): re-writing the
        // document embeds it unchanged.
        p.XML_prot = g;
    }
};

void Leitura::lerItem(TLeitor &IL, TDetCollectionItem &d)
{
    Campos k{IL};
    IL.SetGrupoDocumento();
    d.infAdProd = k.S("infAdProd");

    TProd &p = d.Prod;
    if (!k.grupo(1, "prod").isEmpty()) {
        p.cProd = k.S("cProd");
        p.cEAN = k.S("cEAN");
        p.cBarra = k.S("cBarra");
        p.xProd = k.S("xProd");
        p.NCM = k.S("NCM");
        p.CEST = k.S("CEST");
        if (desde(4.0)) {
            p.indEscala = k.K(StrToIndEscala, "indEscala");
            p.CNPJFab = k.S("CNPJFab");
            p.cBenef = k.S("cBenef");
        }
        p.EXTIPI = k.S("EXTIPI");
        p.CFOP = k.E("CFOP");
        p.uCom = k.S("uCom");
        p.qCom = k.C("qCom", tcDe4);
        p.vUnCom = k.D("vUnCom");
        p.vProd = k.C("vProd");
        p.cEANTrib = k.S("cEANTrib");
        p.cBarraTrib = k.S("cBarraTrib");
        p.uTrib = k.S("uTrib");
        p.qTrib = k.C("qTrib", tcDe4);
        p.vUnTrib = k.D("vUnTrib");
        p.vFrete = k.C("vFrete");
        p.vSeg = k.C("vSeg");
        p.vDesc = k.C("vDesc");
        p.vOutro = k.C("vOutro");
        {
            bool ok = false;
            const QString t = IL.rCampoDecimalTexto(QStringLiteral("indTot"));
            p.IndTot = StrToindTot(ok, t);
        }
        p.xPed = k.S("xPed");
        p.nItemPed = k.S("nItemPed");
        p.nRECOPI = k.S("nRECOPI");
        p.nFCI = k.S("nFCI");

        p.NVE.Clear();
        for (int j = 1; !k.grupo(2, "NVE", j).isEmpty(); ++j)
            p.NVE.New()->NVE = k.S("NVE");
        p.DI.Clear();
        for (int j = 1; !k.grupo(2, "DI", j).isEmpty(); ++j) {
            TDICollectionItem &di = *p.DI.New();
            di.nDi = k.S("nDI");
            di.dDi = k.Dat("dDI");
            di.xLocDesemb = k.S("xLocDesemb");
            di.UFDesemb = k.S("UFDesemb");
            di.dDesemb = k.Dat("dDesemb");
            di.tpViaTransp = k.KInt(StrToTipoViaTransp, "tpViaTransp");
            di.vAFRMM = k.C("vAFRMM");
            di.tpIntermedio = k.KInt(StrToTipoIntermedio, "tpIntermedio");
            di.CNPJ = k.CNPJCPF();
            di.UFTerceiro = k.S("UFTerceiro");
            di.cExportador = k.S("cExportador");
            for (int a = 1; !k.grupo(3, "adi", a).isEmpty(); ++a) {
                TAdiCollectionItem &ad = *di.adi.New();
                ad.nAdicao = k.I("nAdicao");
                ad.nSeqAdi = k.I("nSeqAdic");
                ad.cFabricante = k.S("cFabricante");
                ad.vDescDI = k.C("vDescDI");
                ad.nDraw = k.S("nDraw");
            }
        }
        p.detExport.Clear();
        for (int j = 1; !k.grupo(2, "detExport", j).isEmpty(); ++j) {
            TdetExportCollectionItem &e = *p.detExport.New();
            e.nDraw = k.S("nDraw");
            if (!k.grupo(3, "exportInd").isEmpty()) {
                e.nRE = k.S("nRE");
                e.chNFe = k.S("chNFe");
                e.qExport = k.C("qExport", tcDe4);
            }
        }
        p.rastro.Clear();
        for (int j = 1; !k.grupo(2, "rastro", j).isEmpty(); ++j) {
            TRastroCollectionItem &r = *p.rastro.New();
            r.nLote = k.S("nLote");
            r.qLote = k.C("qLote", tcDe3);
            r.dFab = k.Dat("dFab");
            r.dVal = k.Dat("dVal");
            r.cAgreg = k.S("cAgreg");
        }
        if (!k.grupo(2, "veicProd").isEmpty())
            nfeleitura::LerVeicProd(k, p.veicProd);
        p.med.Clear();
        for (int j = 1; !k.grupo(2, "med", j).isEmpty(); ++j) {
            TmedCollectionItem &m = *p.med.New();
            m.cProdANVISA = k.S("cProdANVISA");
            m.xMotivoIsencao = k.S("xMotivoIsencao");
            m.nLote = k.S("nLote");
            m.qLote = k.C("qLote", tcDe3);
            m.dFab = k.Dat("dFab");
            m.dVal = k.Dat("dVal");
            m.vPMC = k.C("vPMC");
        }
        p.arma.Clear();
        for (int j = 1; !k.grupo(2, "arma", j).isEmpty(); ++j) {
            TarmaCollectionItem &a = *p.arma.New();
            a.tpArma = k.K(StrTotpArma, "tpArma");
            a.nSerie = k.S("nSerie");
            a.nCano = k.S("nCano");
            a.descr = k.S("descr");
        }
        if (!k.grupo(2, "comb").isEmpty()) {
            TComb &cb = p.comb;
            cb.cProdANP = k.I("cProdANP");
            cb.pMixGN = k.C("pMixGN", tcDe4);
            cb.descANP = k.S("descANP");
            cb.pGLP = k.C("pGLP", tcDe4);
            cb.pGNn = k.C("pGNn", tcDe4);
            cb.pGNi = k.C("pGNi", tcDe4);
            cb.vPart = k.C("vPart");
            cb.CODIF = k.E("CODIF");
            cb.qTemp = k.C("qTemp", tcDe4);
            cb.UFcons = k.S("UFCons");
            cb.ICMSCons.UFcons = k.S("UFCons");
            cb.pBio = k.C("pBio", tcDe4);
            cb.origComb.Clear();
            for (int j = 1; !k.grupo(3, "origComb", j).isEmpty(); ++j) {
                TorigCombCollectionItem &o = *cb.origComb.New();
                o.indImport = k.K(StrToindImport, "indImport");
                o.cUFOrig = k.I("cUFOrig");
                o.pOrig = k.C("pOrig", tcDe4);
            }
            if (!k.grupo(3, "CIDE").isEmpty()) {
                cb.CIDE.qBCProd = k.C("qBCProd", tcDe4);
                cb.CIDE.vAliqProd = k.C("vAliqProd", tcDe4);
                cb.CIDE.vCIDE = k.C("vCIDE");
            }
            if (!k.grupo(3, "encerrante").isEmpty()) {
                cb.encerrante.nBico = k.I("nBico");
                cb.encerrante.nBomba = k.I("nBomba");
                cb.encerrante.nTanque = k.I("nTanque");
                cb.encerrante.vEncIni = k.C("vEncIni", tcDe3);
                cb.encerrante.vEncFin = k.C("vEncFin", tcDe3);
            }
            if (!k.grupo(3, "ICMSComb").isEmpty()) {
                cb.ICMS.vBCICMS = k.C("vBCICMS");
                cb.ICMS.vICMS = k.C("vICMS");
                cb.ICMS.vBCICMSST = k.C("vBCICMSST");
                cb.ICMS.vICMSST = k.C("vICMSST");
            }
            if (!k.grupo(3, "ICMSInter").isEmpty()) {
                cb.ICMSInter.vBCICMSSTDest = k.C("vBCICMSSTDest");
                cb.ICMSInter.vICMSSTDest = k.C("vICMSSTDest");
            }
            if (!k.grupo(3, "ICMSCons").isEmpty()) {
                cb.ICMSCons.vBCICMSSTCons = k.C("vBCICMSSTCons");
                cb.ICMSCons.vICMSSTCons = k.C("vICMSSTCons");
                cb.ICMSCons.UFcons = k.S("UFCons");
            }
        }
    }

    TImposto &im = d.Imposto;
    const bool temImposto = !k.grupo(1, "imposto").isEmpty();
    im.vTotTrib = k.C("vTotTrib");
    if (temImposto) {
        if (!k.grupo(2, "ICMS").isEmpty())
            lerICMS(IL, k, im.ICMS);
        k.grupo(1, "imposto");
        if (!k.grupo(2, "ICMSUFDest").isEmpty()) {
            TICMSUFDest &u = im.ICMSUFDest;
            u.vBCUFDest = k.C("vBCUFDest");
            u.vBCFCPUFDest = k.C("vBCFCPUFDest");
            u.pFCPUFDest = k.C("pFCPUFDest", tcDe4);
            u.pICMSUFDest = k.C("pICMSUFDest", tcDe4);
            u.pICMSInter = k.C("pICMSInter", tcDe2);
            u.pICMSInterPart = k.C("pICMSInterPart", tcDe4);
            u.vFCPUFDest = k.C("vFCPUFDest");
            u.vICMSUFDest = k.C("vICMSUFDest");
            u.vICMSUFRemet = k.C("vICMSUFRemet");
        }
        const QString ipi = k.texto(2, "IPI");
        if (!ipi.isEmpty()) {
            TIPI &i = im.IPI;
            i.clEnq = k.S("clEnq");
            i.CNPJProd = k.S("CNPJProd");
            i.cSelo = k.S("cSelo");
            i.qSelo = k.I("qSelo");
            i.cEnq = k.S("cEnq");
            i.CST = nfe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
            if (!k.grupo(3, "IPITrib").isEmpty()) {
                i.CST = k.K(StrToCSTIPI, "CST");
                i.vBC = k.C("vBC");
                i.qUnid = k.C("qUnid", tcDe4);
                i.vUnid = k.C("vUnid", tcDe4);
                i.pIPI = k.C("pIPI", tcDe4);
                i.vIPI = k.C("vIPI");
            }
            k.grupo(2, "IPI");
            if (!k.grupo(3, "IPINT").isEmpty())
                i.CST = k.K(StrToCSTIPI, "CST");
        }
        if (!k.grupo(2, "II").isEmpty()) {
            im.II.vBc = k.C("vBC");
            im.II.vDespAdu = k.C("vDespAdu");
            im.II.vII = k.C("vII");
            im.II.vIOF = k.C("vIOF");
        }
        if (!k.grupo(2, "PIS").isEmpty()) {
            im.PIS.CST = k.K(StrToCSTPIS, "CST");
            im.PIS.vBC = k.C("vBC");
            im.PIS.pPIS = k.C("pPIS", tcDe4);
            im.PIS.vPIS = k.C("vPIS");
            im.PIS.qBCProd = k.C("qBCProd", tcDe4);
            im.PIS.vAliqProd = k.C("vAliqProd", tcDe4);
        }
        if (!k.grupo(2, "PISST").isEmpty()) {
            im.PISST.vBc = k.C("vBC");
            im.PISST.pPis = k.C("pPIS", tcDe4);
            im.PISST.qBCProd = k.C("qBCProd", tcDe4);
            im.PISST.vAliqProd = k.C("vAliqProd", tcDe4);
            im.PISST.vPIS = k.C("vPIS");
            im.PISST.indSomaPISST = k.K(StrToindSomaPISST, "indSomaPISST");
        }
        if (!k.grupo(2, "COFINS").isEmpty()) {
            im.COFINS.CST = k.K(StrToCSTCOFINS, "CST");
            im.COFINS.vBC = k.C("vBC");
            im.COFINS.pCOFINS = k.C("pCOFINS", tcDe4);
            im.COFINS.qBCProd = k.C("qBCProd", tcDe4);
            im.COFINS.vAliqProd = k.C("vAliqProd", tcDe4);
            im.COFINS.vCOFINS = k.C("vCOFINS");
        }
        if (!k.grupo(2, "COFINSST").isEmpty()) {
            im.COFINSST.vBC = k.C("vBC");
            im.COFINSST.pCOFINS = k.C("pCOFINS", tcDe4);
            im.COFINSST.qBCProd = k.C("qBCProd", tcDe4);
            im.COFINSST.vAliqProd = k.C("vAliqProd", tcDe4);
            im.COFINSST.vCOFINS = k.C("vCOFINS");
            im.COFINSST.indSomaCOFINSST = k.K(StrToindSomaCOFINSST, "indSomaCOFINSST");
        }
        if (!k.grupo(2, "ISSQN").isEmpty()) {
            TISSQN &s = im.ISSQN;
            s.vBC = k.C("vBC");
            s.vAliq = k.C("vAliq", tcDe4);
            s.vISSQN = k.C("vISSQN");
            s.cMunFG = k.I("cMunFG");
            s.cListServ = k.S("cListServ");
            s.cSitTrib = k.K(StrToISSQNcSitTrib, "cSitTrib");
            s.vDeducao = k.C("vDeducao");
            s.vOutro = k.C("vOutro");
            s.vDescIncond = k.C("vDescIncond");
            s.vDescCond = k.C("vDescCond");
            s.vISSRet = k.C("vISSRet");
            s.indISS = k.K(StrToindISS, "indISS");
            s.cServico = k.S("cServico");
            s.cMun = k.I("cMun");
            s.cPais = k.I("cPais");
            s.nProcesso = k.S("nProcesso");
            s.indIncentivo = k.K(StrToindIncentivo, "indIncentivo");
        }
    }
    if (!k.grupo(1, "impostoDevol").isEmpty()) {
        d.pDevol = k.C("pDevol");
        if (!k.grupo(2, "IPI").isEmpty())
            d.vIPIDevol = k.C("vIPIDevol");
    }
    if (!k.grupo(1, "obsItem").isEmpty()) {
        if (!k.grupo(2, "obsCont").isEmpty()) {
            d.obsCont.xCampo = ReverterFiltroTextoXML(IL.rAtributo(QStringLiteral("xCampo")));
            d.obsCont.xTexto = k.S("xTexto");
        }
        k.grupo(1, "obsItem");
        if (!k.grupo(2, "obsFisco").isEmpty()) {
            d.obsFisco.xCampo = ReverterFiltroTextoXML(IL.rAtributo(QStringLiteral("xCampo")));
            d.obsFisco.xTexto = k.S("xTexto");
        }
    }
}

} // namespace

TNFeR::TNFeR(TNFe *AOwner) : FNFe(AOwner) {}

TNFeR::~TNFeR() = default;

bool TNFeR::LerXml(const QString &texto)
{
    QVector<TLeitor::ElementoXml> indice = TLeitor::IndiceVazio();
    const QString erro = VerificarEstruturaNFe(texto, &indice);
    if (!erro.isEmpty())
        throw Exception(erro);
    if (indice.isEmpty())
        FLeitor.SetArquivo(texto);
    else
        FLeitor.SetArquivoIndexado(texto, std::move(indice));
    return lerVerificado();
}

bool TNFeR::LerXml()
{
    const QString texto = FLeitor.Arquivo();
    const QString erro = VerificarEstruturaNFe(texto);
    if (!erro.isEmpty())
        throw Exception(erro);
    return lerVerificado();
}

bool TNFeR::lerVerificado()
{
    // The items are read anew (the reading clears them first): they are not copied into the scratch
    // model, and the ones read are moved, not copied, into the document.
    TNFe rascunho;
    {
        TDetCollection itens;
        itens.TakeItemsFrom(FNFe->Det);
        rascunho.Assign(*FNFe);
        FNFe->Det.TakeItemsFrom(itens);
    }
    Leitura(FLeitor, rascunho).ler();
    // the signature is written again from its values and the protocol embedded as it was read
    FNaoLidos = FLeitor.ElementosNaoLidos({QStringLiteral("Signature"), QStringLiteral("protNFe")});
    TDetCollection lidos;
    lidos.TakeItemsFrom(rascunho.Det);
    FNFe->Assign(rascunho);
    FNFe->Det.TakeItemsFrom(lidos);
    return true;
}

bool TNFe::SetXMLString(const QString &xml)
{
    TNFeR r(this);
    return r.LerXml(xml);
}
