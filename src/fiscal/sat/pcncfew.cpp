// The sale coupon writer and the field helpers it shares with the cancellation writer.

#include "fiscal/sat/pcncfew.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/signature.h"
#include "platform/virautil.h"

using namespace pcnCFe;
using VIRaUtil::OnlyNumber;

namespace {

const QString kMax10 = QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10");
const QString kMax500 = QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 500");

QString L(const char *s) { return QString::fromLatin1(s); }
QString U(const char *s) { return QString::fromUtf8(s); }

bool positivo(const Currency &c) { return c > Currency(); }

QString versao(const Currency &v) { return v.toString(2); }

} // namespace

namespace pcnCFeW {

TCFeEscritorBase::TCFeEscritorBase() : FGerador(std::make_unique<TGerador>())
{
    FGerador->SetIgnorarTagNivel(QStringLiteral("|?xml version|CFe xmlns|infCFe versao|obsCont|obsFisco|"));
}

TCFeEscritorBase::~TCFeEscritorBase() = default;

void TCFeEscritorBase::grupo(const QString &tag, const char *id) { FGerador->wGrupo(tag, QLatin1String(id)); }

void TCFeEscritorBase::str(const char *id, const char *tag, int min, int max, int occ, const QString &v,
                           const char *desc)
{
    FGerador->wCampo(tcStr, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc);
}

void TCFeEscritorBase::strOrig(const char *id, const char *tag, int min, int max, int occ, const QString &v,
                               const char *desc)
{
    FGerador->wCampo(tcStrOrig, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc);
}

void TCFeEscritorBase::num(const char *id, const char *tag, int min, int max, int occ, qint64 v, const char *desc)
{
    FGerador->wCampo(tcInt, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc);
}

void TCFeEscritorBase::dec(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ,
                           const Currency &v, const char *desc)
{
    FGerador->wCampo(t, QLatin1String(id), QLatin1String(tag), min, max, occ, v, desc);
}

void TCFeEscritorBase::data(TpcnTipoCampo t, const char *id, const char *tag, int min, int max, int occ,
                            const TDateTime &v, const char *desc)
{
    FGerador->wCampo(t, L(id), L(tag), min, max, occ, v, U(desc));
}

void TCFeEscritorBase::alerta(const char *id, const char *tag, const char *desc, const QString &msg)
{
    FGerador->wAlerta(L(id), L(tag), U(desc), msg);
}

void TCFeEscritorBase::nro(const char *id, int min, int max, int occ, const QString &v)
{
    QString n = v.trimmed();
    if (FOpcoes.AjustarTagNro && !n.isEmpty() && n.size() <= 2 && OnlyNumber(n) == n)
        n = n.rightJustified(3, QLatin1Char('0'));
    str(id, "nro", min, max, occ, n, "Número");
}

void TCFeEscritorBase::cnpjcpf(const char *idCnpj, const char *idCpf, const QString &v, bool obrigatorio)
{
    FGerador->wCampoCNPJCPF(L(idCnpj), L(idCpf), v, obrigatorio, true);
}

void TCFeEscritorBase::conferirObsFisco(const char *id, const TobsFiscoCollection &lista)
{
    if (lista.Count() > 10)
        alerta(id, "obsFisco", "Observações do Fisco", kMax10);
    for (const TobsFiscoCollectionItem *o : lista) {
        const QString campo = o->xCampo.trimmed();
        if (campo.size() > 20)
            alerta(id, "xCampo", "Campo", ERR_MSG_MAIOR);
        if (campo.isEmpty())
            alerta(id, "xCampo", "Campo", ERR_MSG_VAZIO);
    }
}

void TCFeEscritorBase::obsFiscoGrupo(const char *idGrupo, const char *idTexto, const TobsFiscoCollectionItem &o)
{
    grupo(QStringLiteral("obsFisco xCampo=\"") + o.xCampo.trimmed() + QLatin1Char('"'), idGrupo);
    str(idTexto, "xTexto", 1, 60, 1, o.xTexto, "Texto");
    grupo(QStringLiteral("/obsFisco"));
}

void TCFeEscritorBase::assinatura(TSignature &sig, const QString &id, bool identar)
{
    const bool preenchida = !sig.DigestValue.isEmpty() && !sig.SignatureValue.isEmpty() &&
                            !sig.X509Certificate.isEmpty();
    const bool vazia = sig.DigestValue.isEmpty() && sig.SignatureValue.isEmpty() && sig.X509Certificate.isEmpty();
    bool gerar = false;
    switch (FOpcoes.GerarTagAssinatura) {
    case taNunca: gerar = false; break;
    case taSempre: gerar = true; break;
    case taSomenteSeAssinada: gerar = preenchida; break;
    case taSomenteParaNaoAssinada: gerar = vazia; break;
    }
    if (!gerar)
        return;
    sig.URI = QStringLiteral("#CFe") + OnlyNumber(id);
    sig.Gerador().Opcoes().IdentarXML = identar;
    sig.GerarXML();
    FGerador->wTexto(sig.Gerador().ArquivoFormatoXML());
    FGerador->ListaDeAlertas() << sig.Gerador().ListaDeAlertas();
}

} // namespace pcnCFeW

// ---------------------------------------------------------------------------------------------------

TCFeW::TCFeW(TCFe *cfe) : FCFe(cfe) {}

QString TCFeW::ObterNomeArquivo() const { return OnlyNumber(FCFe->infCFe.ID) + QStringLiteral("-cfe.xml"); }

bool TCFeW::GerarXml(bool apenasTagsAplicacao)
{
    ApenasTagsAplicacao = apenasTagsAplicacao;
    FGerador->ListaDeAlertas().clear();
    FGerador->SetArquivoFormatoXML(QString());

    grupo(QStringLiteral("CFe"));
    QString inf = QStringLiteral("infCFe");
    if (completo()) {
        inf += QStringLiteral(" versao=\"") + versao(FCFe->infCFe.versao) + QLatin1Char('"');
        inf += QStringLiteral(" versaoDadosEnt=\"") + versao(FCFe->infCFe.versaoDadosEnt) + QLatin1Char('"');
        inf += QStringLiteral(" versaoSB=\"") + QString::number(FCFe->infCFe.versaoSB).rightJustified(6, QLatin1Char('0')) +
               QLatin1Char('"');
        inf += QStringLiteral(" Id=\"CFe") + OnlyNumber(FCFe->infCFe.ID) + QLatin1Char('"');
    } else {
        inf += QStringLiteral(" versaoDadosEnt=\"") + versao(FCFe->infCFe.versaoDadosEnt) + QLatin1Char('"');
    }
    grupo(inf);
    GerarIde();
    GerarEmit();
    GerarDest();
    GerarEntrega();
    GerarDet();
    GerarTotal();
    GerarPagto();
    GerarInfAdic();
    grupo(QStringLiteral("/infCFe"));
    assinatura(FCFe->signature, FCFe->infCFe.ID, FGerador->Opcoes().IdentarXML);
    grupo(QStringLiteral("/CFe"));
    return FGerador->ListaDeAlertas().isEmpty();
}

void TCFeW::GerarIde()
{
    const Tide &ide = FCFe->ide;
    grupo(QStringLiteral("ide"), "B01");
    if (completo()) {
        num("B02", "cUF", 2, 2, 0, ide.cUF, "Código da UF do emitente do Documento Fiscal");
        if (!ValidarCodigoUF(ide.cUF))
            alerta("B02", "cUF", "Código da UF do emitente do Documento Fiscal", ERR_MSG_INVALIDO);
        num("B03", "cNF", 6, 6, 0, ide.cNF, "Código numérico que compõe a Chave de Acesso");
        num("B04", "mod", 2, 2, 0, ide.modelo, "Código do modelo do Documento Fiscal");
        num("B05", "nserieSAT", 9, 9, 0, ide.nserieSAT, "Número de série do SAT");
        num("B06", "nCFe", 6, 6, 0, ide.nCFe, "Número do Cupom Fiscal Eletrônico");
        data(tcDatCFe, "B07", "dEmi", 8, 8, 0, ide.dEmi(), "Data de emissão");
        data(tcHorCFe, "B08", "hEmi", 6, 6, 0, ide.hEmi(), "Hora de emissão");
        // a key whose check digit is 0 still carries it
        num("B09", "cDV", 1, 1, 1, ide.cDV, "Dígito Verificador da Chave de Acesso");
        str("B10", "tpAmb", 1, 1, 0, TpAmbToStr(ide.tpAmb), "Identificação do Ambiente");
    }
    cnpjcpf("B11", "B11", ide.CNPJ, true);
    str("B12", "signAC", 1, 344, 1, ide.signAC, "Assinatura do Aplicativo Comercial");
    if (completo())
        str("B13", "assinaturaQRCODE", 344, 344, 0, ide.assinaturaQRCODE, "Assinatura do QR Code");
    num("B14", "numeroCaixa", 3, 3, 1, ide.numeroCaixa, "Número do Caixa");
    grupo(QStringLiteral("/ide"));
}

void TCFeW::GerarEmit()
{
    const TEmit &e = FCFe->Emit;
    grupo(QStringLiteral("emit"), "C01");
    cnpjcpf("C02", "C02", e.CNPJ, true);
    if (completo()) {
        str("C03", "xNome", 1, 60, 0, e.xNome, "Razão Social ou Nome do emitente");
        str("C04", "xFant", 1, 60, 0, e.xFant, "Nome fantasia");
        grupo(QStringLiteral("enderEmit"), "C05");
        str("C06", "xLgr", 2, 60, 0, e.EnderEmit.xLgr, "Logradouro");
        nro("C07", 1, 60, 0, e.EnderEmit.nro);
        str("C08", "xCpl", 1, 60, 0, e.EnderEmit.xCpl, "Complemento");
        str("C09", "xBairro", 2, 60, 0, e.EnderEmit.xBairro, "Bairro");
        str("C10", "xMun", 2, 60, 0, e.EnderEmit.xMun, "Município");
        num("C11", "CEP", 8, 8, 0, e.EnderEmit.CEP, "CEP");
        grupo(QStringLiteral("/enderEmit"));
    }
    strOrig("C12", "IE", 2, 14, 1, OnlyNumber(e.IE), "Inscrição Estadual");
    const bool temIM = !e.IM.trimmed().isEmpty();
    if (temIM)
        str("C13", "IM", 1, 15, 1, e.IM, "Inscrição Municipal");
    if (completo())
        num("C14", "cRegTrib", 1, 1, 1, RegTribToStr(e.cRegTrib).toLongLong(), "Código de Regime Tributário");
    if (temIM && e.cRegTribISSQN != RTISSNenhum)
        num("C15", "cRegTribISSQN", 1, 1, 1, RegTribISSQNToStr(e.cRegTribISSQN).toLongLong(),
            "Regime Especial de Tributação do ISSQN");
    str("C16", "indRatISSQN", 1, 1, 1, indRatISSQNToStr(e.indRatISSQN), "Indicador de rateio do Desconto sobre subtotal");
    grupo(QStringLiteral("/emit"));
}

void TCFeW::GerarDest()
{
    grupo(QStringLiteral("dest"), "E01");
    cnpjcpf("E02", "E03", FCFe->Dest.CNPJCPF, false);
    str("E04", "xNome", 1, 60, 0, FCFe->Dest.xNome, "Razão Social ou Nome do destinatário");
    grupo(QStringLiteral("/dest"));
}

void TCFeW::GerarEntrega()
{
    const TEntrega &e = FCFe->Entrega;
    if (e.Vazio())
        return;
    grupo(QStringLiteral("entrega"), "G01");
    str("G02", "xLgr", 2, 60, 1, e.xLgr, "Logradouro");
    nro("G03", 1, 60, 1, e.nro);
    str("G04", "xCpl", 1, 60, 0, e.xCpl, "Complemento");
    str("G05", "xBairro", 1, 60, 1, e.xBairro, "Bairro");
    str("G06", "xMun", 2, 60, 1, e.xMun, "Município");
    str("G07", "UF", 2, 2, 1, e.UF, "Sigla da UF");
    if (!ValidarUF(e.UF))
        alerta("G07", "UF", "Sigla da UF", ERR_MSG_INVALIDO);
    grupo(QStringLiteral("/entrega"));
}

void TCFeW::GerarDet()
{
    for (TDetCollectionItem *d : FCFe->Det) {
        grupo(QStringLiteral("det nItem=\"") + QString::number(d->nItem) + QLatin1Char('"'), "H01");
        GerarProd(*d);
        GerarImposto(*d);
        str("V01", "infAdProd", 1, 500, 0, d->infAdProd, "Informações adicionais do produto");
        grupo(QStringLiteral("/det"));
    }
    if (FCFe->Det.Count() > 500)
        alerta("H01", "det", "Item", kMax500);
}

void TCFeW::GerarProd(TDetCollectionItem &d)
{
    TProd &p = d.Prod;
    p.indRegra = p.EhCombustivel ? irTruncamento : irArredondamento;
    const bool v008 = FCFe->infCFe.versaoDadosEnt >= Currency::fromRaw(800);
    grupo(QStringLiteral("prod"), "I01");
    str("I02", "cProd", 1, 60, 1, p.cProd, "Código do produto ou serviço");
    str("I03", "cEAN", 8, 14, 0, p.cEAN, "GTIN");
    str("I04", "xProd", 1, 120, 1, p.xProd, "Descrição do Produto ou Serviço");
    str("I05", "NCM", 2, 8, 0, p.NCM, "Código NCM");
    if (v008)
        str("I05w", "CEST", 7, 7, 0, p.CEST, "Código CEST");
    FGerador->wCampo(tcEsp, QLatin1String("I06"), QLatin1String("CFOP"), 4, 4, 1, OnlyNumber(p.CFOP), "CFOP");
    str("I07", "uCom", 1, 6, 1, p.uCom, "Unidade Comercial");
    dec(tcDe4, "I08", "qCom", 5, 15, 1, p.qCom, "Quantidade Comercial");
    FGerador->wCampo(p.EhCombustivel ? tcDe3 : tcDe2, QLatin1String("I09"), QLatin1String("vUnCom"), 3, 15, 1, p.vUnCom,
                     "Valor Unitário de Comercialização");
    if (completo())
        dec(tcDe2, "I10", "vProd", 3, 15, 1, p.vProd, "Valor Total Bruto dos Produtos ou Serviços");
    str("I11", "indRegra", 1, 1, 1, indRegraToStr(p.indRegra), "Indicador da regra de cálculo");
    // a value the read coupon carried goes back even when zero
    const auto lido = [&p](const char* tag) { return p.Lidos.contains(QLatin1String(tag)) ? 1 : 0; };
    dec(tcDe2, "I12", "vDesc", 3, 15, lido("vDesc"), p.vDesc, "Valor do Desconto");
    dec(tcDe2, "I13", "vOutro", 3, 15, lido("vOutro"), p.vOutro, "Outras despesas acessórias");
    if (completo()) {
        dec(tcDe2, "I14", "vItem", 3, 15, 1, p.vItem, "Valor líquido do Item");
        dec(tcDe2, "I15", "vRatDesc", 3, 15, lido("vRatDesc"), p.vRatDesc, "Rateio do desconto sobre subtotal");
        dec(tcDe2, "I16", "vRatAcr", 3, 15, lido("vRatAcr"), p.vRatAcr, "Rateio do acréscimo sobre subtotal");
    }
    for (const TobsFiscoDetCollectionItem *o : p.obsFiscoDet) {
        grupo(QStringLiteral("obsFiscoDet xCampoDet=\"") + o->xCampoDet + QLatin1Char('"'), "I18");
        str("I19", "xTextoDet", 1, 60, 1, o->xTextoDet, "Texto");
        grupo(QStringLiteral("/obsFiscoDet"));
    }
    grupo(QStringLiteral("/prod"));
}

void TCFeW::GerarImposto(TDetCollectionItem &d)
{
    const TImposto &i = d.Imposto;
    grupo(QStringLiteral("imposto"), "M01");
    dec(tcDe2, "M02", "vItem12741", 3, 15, 0, i.vItem12741, "Valor aproximado dos tributos");
    if (i.ISSQN.cNatOp < 1)
        GerarICMS(i.ICMS);
    else
        GerarISSQN(i.ISSQN);
    GerarPIS(i.PIS);
    GerarPISST(i.PISST);
    GerarCOFINS(i.COFINS);
    GerarCOFINSST(i.COFINSST);
    grupo(QStringLiteral("/imposto"));
}

void TCFeW::GerarICMS(const TICMS &icms)
{
    QString inner;
    bool comAliquota = false;
    bool sn = false;
    if (!icms.Grupo.isEmpty()) {
        // a coupon read back keeps the group it came with
        inner = icms.Grupo;
        sn = inner.startsWith(QLatin1String("ICMSSN"));
        comAliquota = inner == QLatin1String("ICMS00") || inner == QLatin1String("ICMSSN900");
    } else if (FCFe->Emit.cRegTrib == RTRegimeNormal) {
        switch (icms.CST) {
        case cst00: case cst20: case cst90: inner = QStringLiteral("ICMS00"); comAliquota = true; break;
        case cst40: case cst41: case cst50: case cst60: inner = QStringLiteral("ICMS40"); break;
        default: break;
        }
    } else {
        sn = true;
        switch (icms.CSOSN) {
        case csosn102: case csosn300: case csosn400: case csosn500: inner = QStringLiteral("ICMSSN102"); break;
        case csosn900: inner = QStringLiteral("ICMSSN900"); comAliquota = true; break;
        default: break;
        }
    }
    grupo(QStringLiteral("ICMS"), "N01");
    if (!inner.isEmpty()) {
        grupo(inner);
        str("N06", "Orig", 1, 1, 1, OrigToStr(icms.orig), "Origem da mercadoria");
        if (sn)
            str("N10", "CSOSN", 3, 3, 1, CSOSNIcmsToStr(icms.CSOSN), "Código de Situação da Operação - Simples Nacional");
        else
            str("N07", "CST", 2, 2, 1, CSTICMSToStr(icms.CST), "Tributação do ICMS");
        if (comAliquota) {
            dec(tcDe2, "N08", "pICMS", 3, 5, 1, icms.pICMS, "Alíquota efetiva do imposto");
            if (completo())
                dec(tcDe2, "N09", "vICMS", 3, 15, 1, icms.vICMS, "Valor do ICMS");
        }
        grupo(QLatin1Char('/') + inner);
    }
    grupo(QStringLiteral("/ICMS"));
}

void TCFeW::GerarISSQN(const TISSQN &iss)
{
    if (!(positivo(iss.vDeducISSQN) || positivo(iss.vBC) || positivo(iss.vAliq) || positivo(iss.vISSQN)))
        return;
    grupo(QStringLiteral("ISSQN"), "U01");
    dec(tcDe2, "U02", "vDeducISSQN", 3, 15, 1, iss.vDeducISSQN, "Valor das deduções para ISSQN");
    if (completo())
        dec(tcDe2, "U03", "vBC", 3, 15, 1, iss.vBC, "Valor da Base de Cálculo do ISSQN");
    dec(tcDe2, "U04", "vAliq", 5, 5, 1, iss.vAliq, "Alíquota do ISSQN");
    if (completo())
        dec(tcDe2, "U05", "vISSQN", 3, 15, 1, iss.vISSQN, "Valor do ISSQN");
    num("U06", "cMunFG", 7, 7, 0, iss.cMunFG, "Código do município do fato gerador do ISSQN");
    if (iss.cMunFG != 0 && !ValidarMunicipio(iss.cMunFG))
        alerta("U06", "cMunFG", "Código do município do fato gerador do ISSQN", ERR_MSG_INVALIDO);
    str("U07", "cListServ", 5, 5, 0, iss.cListServ, "Item da Lista de Serviços");
    str("U08", "cServTribMun", 20, 20, 0, iss.cServTribMun, "Código do serviço prestado dentro do município");
    num("U09", "cNatOp", 2, 2, 1, iss.cNatOp, "Natureza da Operação de ISSQN");
    str("U10", "indIncFisc", 1, 1, 1, indIncentivoToStr(iss.indIncFisc), "Indicador de Incentivo Fiscal do ISSQN");
    grupo(QStringLiteral("/ISSQN"));
}

namespace {

// The groups of PIS and COFINS differ only in names and identifiers.
struct NomesTributo {
    const char *grupo, *letra, *aliq, *valor, *alerta;
    const char *idGrupo, *idAliq, *idQtde, *idNT, *idSN, *idOutr;
    const char *idCST, *idBC, *idP, *idV, *idQ, *idA;
};

// The group's tags, opening and closing, for each kind of the tax (made once per tax).
struct TagsTributo {
    QString base, fimBase;
    QString inner[5], fimInner[5];
    explicit TagsTributo(const char *grupo)
        : base(QString::fromLatin1(grupo)), fimBase(QLatin1Char('/') + base)
    {
        static const char *const sufixo[] = {"Aliq", "Qtde", "NT", "SN", "Outr"};
        for (int k = 0; k < 5; ++k) {
            inner[k] = base + QLatin1String(sufixo[k]);
            fimInner[k] = QLatin1Char('/') + inner[k];
        }
    }
};

enum class Faixa { Aliq, Qtde, NT, SN, Outr };

template <typename Cst>
Faixa faixaDe(Cst cst, Cst c01, Cst c02, Cst c03, Cst c04, Cst c05, Cst c06, Cst c09, Cst c49)
{
    if (cst == c01 || cst == c02 || cst == c05) return Faixa::Aliq;
    if (cst == c03) return Faixa::Qtde;
    if (cst == c04 || (cst >= c06 && cst <= c09)) return Faixa::NT;
    if (cst == c49) return Faixa::SN;
    return Faixa::Outr;
}

} // namespace

// One writer for PIS and COFINS: the inner group by the tax situation.
static void gerarPisCofins(TGerador &g, bool completo, const NomesTributo &n, const TagsTributo &tags, Faixa faixa,
                           const QString &cst,
                           const Currency &vBC, const Currency &p, const Currency &v, const Currency &qBCProd,
                           const Currency &vAliqProd)
{
    auto w = [&](TpcnTipoCampo t, const char *id, const char *tag, int min, int max, const Currency &val) {
        g.wCampo(t, QLatin1String(id), QLatin1String(tag), min, max, 1, val, tag);
    };
    const char *const ids[] = {n.idAliq, n.idQtde, n.idNT, n.idSN, n.idOutr};
    const int k = static_cast<int>(faixa);
    g.wGrupo(tags.base, QLatin1String(n.idGrupo));
    const QString &inner = tags.inner[k];
    g.wGrupo(inner, QLatin1String(ids[k]));
    g.wCampo(tcStr, QLatin1String(n.idCST), QLatin1String("CST"), 2, 2, 1, cst, "CST");
    auto porQtde = [&](int minQ) {
        w(tcDe4, n.idQ, "qBCProd", minQ, 16, qBCProd);
        w(tcDe4, n.idA, "vAliqProd", 5, 15, vAliqProd);
    };
    auto porAliq = [&]() {
        w(tcDe2, n.idBC, "vBC", 3, 15, vBC);
        w(tcDe4, n.idP, n.aliq, 5, 5, p);
    };
    switch (faixa) {
    case Faixa::Aliq:
        porAliq();
        if (completo) w(tcDe2, n.idV, n.valor, n.letra[0] == 'Q' ? 1 : 3, 15, v);
        break;
    case Faixa::Qtde:
        porQtde(n.letra[0] == 'Q' ? 1 : 5);
        if (completo) w(tcDe2, n.idV, n.valor, 3, 15, v);
        break;
    case Faixa::NT:
    case Faixa::SN:
        break;
    case Faixa::Outr:
        if (positivo(p + vBC) && positivo(vAliqProd + qBCProd))
            g.wAlerta(L(n.idOutr), inner, inner, U(n.alerta));
        if (!positivo(vAliqProd + qBCProd))
            porAliq();
        else
            porQtde(5);
        if (completo) w(tcDe2, n.idV, n.valor, 3, 15, v);
        break;
    }
    g.wGrupo(tags.fimInner[k]);
    g.wGrupo(tags.fimBase);
}

void TCFeW::GerarPIS(const TPIS &pis)
{
    static const NomesTributo n{"PIS", "Q", "pPIS", "vPIS",
        "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
        "Q01", "Q02", "Q03", "Q04", "Q05", "Q06", "Q07", "Q08", "Q09", "Q10", "Q11", "Q12"};
    static const TagsTributo tags(n.grupo);
    gerarPisCofins(*FGerador, completo(), n, tags, faixaDe(pis.CST, pis01, pis02, pis03, pis04, pis05, pis06, pis09, pis49),
                   CSTPISToStr(pis.CST), pis.vBC, pis.pPIS, pis.vPIS, pis.qBCProd, pis.vAliqProd);
}

void TCFeW::GerarCOFINS(const TCOFINS &c)
{
    static const NomesTributo n{"COFINS", "S", "pCOFINS", "vCOFINS",
        "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
        "S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08", "S09", "S10", "S11", "S12"};
    static const TagsTributo tags(n.grupo);
    gerarPisCofins(*FGerador, completo(), n, tags, faixaDe(c.CST, cof01, cof02, cof03, cof04, cof05, cof06, cof09, cof49),
                   CSTCOFINSToStr(c.CST), c.vBC, c.pCOFINS, c.vCOFINS, c.qBCProd, c.vAliqProd);
}

void TCFeW::GerarPISST(const TPISST &st)
{
    if (!(positivo(st.vBc) || positivo(st.pPis) || positivo(st.qBCProd) || positivo(st.vAliqProd) || positivo(st.vPIS)))
        return;
    grupo(QStringLiteral("PISST"), "R01");
    if (!positivo(st.vAliqProd + st.qBCProd)) {
        dec(tcDe2, "R02", "vBC", 3, 15, 0, st.vBc, "Valor da Base de Cálculo do PIS ST");
        dec(tcDe4, "R03", "pPIS", 5, 5, 0, st.pPis, "Alíquota do PIS ST");
    } else {
        dec(tcDe4, "R04", "qBCProd", 5, 16, 0, st.qBCProd, "Quantidade Vendida");
        dec(tcDe4, "R05", "vAliqProd", 5, 15, 0, st.vAliqProd, "Alíquota do PIS ST em reais");
    }
    if (completo())
        dec(tcDe2, "R06", "vPIS", 3, 15, 1, st.vPIS, "Valor do PIS ST");
    grupo(QStringLiteral("/PISST"));
}

void TCFeW::GerarCOFINSST(const TCOFINSST &st)
{
    if (!(positivo(st.vBC) || positivo(st.pCOFINS) || positivo(st.qBCProd) || positivo(st.vAliqProd) ||
          positivo(st.vCOFINS)))
        return;
    grupo(QStringLiteral("COFINSST"), "T01");
    if (!positivo(st.vAliqProd + st.qBCProd)) {
        dec(tcDe2, "T02", "vBC", 3, 15, 0, st.vBC, "Valor da Base de Cálculo da COFINS ST");
        dec(tcDe4, "T03", "pCOFINS", 5, 5, 0, st.pCOFINS, "Alíquota da COFINS ST");
    } else {
        dec(tcDe4, "T04", "qBCProd", 4, 16, 0, st.qBCProd, "Quantidade Vendida");
        dec(tcDe4, "T05", "vAliqProd", 4, 15, 0, st.vAliqProd, "Alíquota da COFINS ST em reais");
    }
    if (completo())
        dec(tcDe2, "T06", "vCOFINS", 1, 15, 0, st.vCOFINS, "Valor da COFINS ST");
    grupo(QStringLiteral("/COFINSST"));
}

void TCFeW::GerarTotal()
{
    const TTotal &t = FCFe->Total;
    grupo(QStringLiteral("total"), "W01");
    if (completo()) {
        if (!t.ICMSTot.Vazio()) {
            const TICMSTot &i = t.ICMSTot;
            grupo(QStringLiteral("ICMSTot"), "W02");
            dec(tcDe2, "W03", "vICMS", 3, 15, 1, i.vICMS, "Valor Total do ICMS");
            dec(tcDe2, "W04", "vProd", 3, 15, 1, i.vProd, "Valor Total dos produtos e serviços");
            dec(tcDe2, "W05", "vDesc", 3, 15, 1, i.vDesc, "Valor Total dos descontos");
            dec(tcDe2, "W06", "vPIS", 3, 15, 1, i.vPIS, "Valor Total do PIS");
            dec(tcDe2, "W07", "vCOFINS", 3, 15, 1, i.vCOFINS, "Valor Total da COFINS");
            dec(tcDe2, "W08", "vPISST", 3, 15, 1, i.vPISST, "Valor Total do PIS ST");
            dec(tcDe2, "W09", "vCOFINSST", 3, 15, 1, i.vCOFINSST, "Valor Total da COFINS ST");
            dec(tcDe2, "W10", "vOutro", 3, 15, 1, i.vOutro, "Valor Total de Outros");
            grupo(QStringLiteral("/ICMSTot"));
        }
        dec(tcDe2, "W11", "vCFe", 3, 15, 1, t.vCFe, "Valor Total do CF-e");
        if (!t.ISSQNtot.Vazio()) {
            const TISSQNtot &i = t.ISSQNtot;
            grupo(QStringLiteral("ISSQNtot"), "W12");
            dec(tcDe2, "W13", "vBC", 3, 15, 1, i.vBC, "Base de Cálculo do ISSQN");
            dec(tcDe2, "W14", "vISS", 3, 15, 1, i.vISS, "Valor Total do ISSQN");
            dec(tcDe2, "W15", "vPIS", 3, 15, 1, i.vPIS, "Valor Total do PIS sobre serviços");
            dec(tcDe2, "W16", "vCOFINS", 3, 15, 1, i.vCOFINS, "Valor Total da COFINS sobre serviços");
            dec(tcDe2, "W17", "vPISST", 3, 15, 1, i.vPISST, "Valor Total do PIS ST sobre serviços");
            dec(tcDe2, "W18", "vCOFINSST", 3, 15, 1, i.vCOFINSST, "Valor Total da COFINS ST sobre serviços");
            grupo(QStringLiteral("/ISSQNtot"));
        }
    }
    const TDescAcrEntr &da = t.DescAcrEntr;
    if (positivo(da.vDescSubtot) || positivo(da.vAcresSubtot)) {
        grupo(QStringLiteral("DescAcrEntr"), "W19");
        dec(tcDe2, "W20", "vDescSubtot", 3, 15, 0, da.vDescSubtot, "Valor de Desconto sobre Subtotal");
        dec(tcDe2, "W21", "vAcresSubtot", 3, 15, 0, da.vAcresSubtot, "Valor de Acréscimo sobre Subtotal");
        grupo(QStringLiteral("/DescAcrEntr"));
    }
    dec(tcDe2, "W22", "vCFeLei12741", 3, 15, 1, t.vCFeLei12741, "Valor aproximado dos tributos do CF-e");
    grupo(QStringLiteral("/total"));
}

void TCFeW::GerarPagto()
{
    const bool v009 = FCFe->infCFe.versaoDadosEnt >= Currency::fromRaw(900);
    grupo(QStringLiteral("pgto"), "WA01");
    for (const TMPCollectionItem *mp : FCFe->Pagto) {
        grupo(QStringLiteral("MP"), "WA02");
        str("WA03", "cMP", 2, 2, 0, CodigoMPToStr(mp->cMP), "Código do Meio de Pagamento");
        dec(tcDe2, "WA04", "vMP", 3, 15, 1, mp->vMP, "Valor do Meio de Pagamento");
        num("WA05", "cAdmC", 3, 3, 0, mp->cAdmC, "Credenciadora de cartão de débito ou crédito");
        if (v009)
            str("WA07", "cAut", 1, 20, 0, mp->cAut, "Código de autorização");
        grupo(QStringLiteral("/MP"));
    }
    if (FCFe->Pagto.Count() > 10)
        alerta("WA02", "MP", "Meio de Pagamento", kMax10);
    if (completo())
        dec(tcDe2, "WA06", "vTroco", 3, 15, 1, FCFe->Pagto.vTroco, "Valor do troco");
    grupo(QStringLiteral("/pgto"));
}

void TCFeW::GerarInfAdic()
{
    const Currency v = FCFe->infCFe.versaoDadosEnt;
    const bool ate007 = v <= Currency::fromRaw(700);
    const TInfAdic &ia = FCFe->InfAdic;
    if (!ia.infCpl.trimmed().isEmpty() || ia.obsFisco.Count() > 0) {
        grupo(QStringLiteral("infAdic"), "Z01");
        const bool espacos = FGerador->Opcoes().RetirarEspacos;
        FGerador->Opcoes().RetirarEspacos = false;
        str("Z02", "infCpl", 1, 5000, 0, ia.infCpl, "Informações Complementares de interesse do Contribuinte");
        FGerador->Opcoes().RetirarEspacos = espacos;
        if (completo() && ate007) {
            conferirObsFisco("Z04", ia.obsFisco);
            for (const TobsFiscoCollectionItem *o : ia.obsFisco)
                obsFiscoGrupo("Z04", "Z05", *o);
        }
        grupo(QStringLiteral("/infAdic"));
    }
    if (completo() && !ate007) {
        conferirObsFisco("ZA02", FCFe->obsFisco);
        for (const TobsFiscoCollectionItem *o : FCFe->obsFisco)
            obsFiscoGrupo("ZA02", "ZA03", *o);
    }
}
