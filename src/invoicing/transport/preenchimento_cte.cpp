/*
 * Turns a CT-e row and its parties, already read, into the component's document tree, without
 * touching the database. PreencherCTe runs the checks and calls one helper per group of the
 * layout; it returns an empty text when all is written, or the message of the first refusal, in
 * which case the tree may be half filled. The helpers write into the same TCTe and some read what
 * earlier ones wrote, so their order matters. ValoresDoCTe works out the freight's tax values
 * beforehand, and the value and ICMS groups use its result instead of the row's raw columns.
 */
#include "invoicing/transport/preenchimento_cte.h"
#include "invoicing/transport/identificadores_transporte.h"
#include "fiscal/framework/regime_tributario.h"

#include "fiscal/transport/cte/model/pctecte.h"
#include "shell/funcoes_texto.h"


namespace transportdesk {

using namespace cte;

// The order is that of the messages: with several fields missing, the first in this table is
// reported. A name added here needs its own branch in valorCampo, which treats a name it doesn't
// know as the CEP.
const FaltaCliente kFaltasRemetente[8] = {
    {"nome", "Nome do cliente remetente não foi informado, verifique!"},
    {"fantasia", "Nome fantasia do cliente remetente não foi informado, verifique!"},
    {"endereco", "Endereço do cliente remetente não foi informado, verifique!"},
    {"numero", "Numero do endereço do cliente remetente não foi informado, verifique!"},
    {"bairro", "Bairro do cliente remetente não foi informado, verifique!"},
    {"nome_cidade", "Cidade do cliente remetente não foi informada, verifique!"},
    {"nome_estado", "Estado do cliente remetente não foi informado, verifique!"},
    {"cep", "Cep do cliente remetente não foi informado, verifique!"},
};

namespace {

const QString kPontuacaoParte = QStringLiteral(".-/\\");
const QString kPontuacaoCnpj = QStringLiteral("./-");

QString valorCampo(const ClienteTransporte& c, const char* campo)
{
    const QLatin1String n(campo);
    if (n == QLatin1String("nome")) return c.nome;
    // A person has no trade name, so a dash stands in for it and the check for missing fields
    // passes.
    if (n == QLatin1String("fantasia")) return c.Juridica() ? c.fantasia : QStringLiteral("-");
    if (n == QLatin1String("endereco")) return c.endereco;
    if (n == QLatin1String("numero")) return c.numero;
    if (n == QLatin1String("bairro")) return c.bairro;
    if (n == QLatin1String("nome_cidade")) return c.nomeCidade;
    if (n == QLatin1String("nome_estado")) return c.nomeEstado;
    return c.cep;
}

// The party's identification: a company its CNPJ and IE, a person the CPF and "ISENTO" (or, where
// `ieDaPessoa`, the person's own IE when it has one).
void identificacao(const ClienteTransporte& c, QString& cnpjcpf, QString& ie, bool ieDaPessoa)
{
    if (c.Juridica()) {
        cnpjcpf = SemCaracteres(c.cnpj, kPontuacaoParte).trimmed();
        ie = SemCaracteres(c.ie, kPontuacaoParte).trimmed();
        return;
    }
    cnpjcpf = SemCaracteres(c.cpf, kPontuacaoParte).trimmed();
    // The sender and the recipient are read with `ieDaPessoa` set, so a person registered with the
    // state keeps the IE there; for the shipper, the receiver and a separate taker a person is
    // always "ISENTO".
    const QString propria = SemCaracteres(c.ie, kPontuacaoParte).trimmed();
    ie = ieDaPessoa && !propria.isEmpty() ? propria : QStringLiteral("ISENTO");
}

// The country is fixed as Brazil for every party. A CEP that does not parse goes out as 0.
void endereco(const ClienteTransporte& c, cte::TEndereco& a)
{
    a.xLgr = c.endereco.trimmed();
    a.nro = c.numero.trimmed();
    a.xCpl = c.complemento.trimmed();
    a.xBairro = c.bairro.trimmed();
    a.cMun = c.codigoCidade;
    a.xMun = c.nomeCidade.trimmed();
    a.CEP = CepNumero(c.cep);
    a.UF = c.nomeEstado;
    a.cPais = 1058;
    a.xPais = QStringLiteral("BRASIL");
}

// The emitter's IE as the document writes it: without dots; none when it has none.
QString ieEmitente(const EmitenteTransporte& e)
{
    const QString ie = SemCaracteres(e.ie, QStringLiteral(".")).trimmed();
    // "ISENTO" in any case counts as no registration, and PreencherCTe refuses an emitter whose IE
    // is empty.
    return ie.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0 ? QString() : ie;
}

TpcnindIEDest indicadorIE(const QString& ie)
{
    // Empty and "ISENTO" are different answers: no IE at all means a non-contributor, the word
    // means an exempt one. As identificacao() writes "ISENTO" for a person without IE, such a
    // taker comes out as exempt.
    if (ie.isEmpty()) return inNaoContribuinte;
    if (ie.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0) return inIsento;
    return inContribuinte;
}

Currency dois(Currency v) { return v.roundTo(2); }

QString fone(const QString& t) { return SemCaracteres(t, QStringLiteral("()- ")).trimmed(); }

// A party read from clientes: name, address, identification and phone.
template <class Parte>
void parte(const ClienteTransporte& r, Parte& p, cte::TEndereco& a, bool ieDaPessoa)
{
    // A template because the party types share these field names but no base class is relied on;
    // the address comes as its own argument since its member is named differently in each. The
    // trade name is not set here: the callers that need it add it.
    p.xNome = r.nome.trimmed();
    endereco(r, a);
    identificacao(r, p.CNPJCPF, p.IE, ieDaPessoa);
    p.fone = fone(r.telefone);
}

void identificacaoDoc(const DadosCTe& d, const EmitenteTransporte& e, TCTe& c, const QDateTime& agora)
{
    const LinhaCTe& r = d.cte;
    TIde& i = c.ide;
    c.infCTe.versao = 4.00;
    i.cUF = funcoes::UFToInt(e.webserviceUf);
    i.UFEnv = e.webserviceUf.trimmed();
    i.cMunEnv = e.codCidade;
    i.xMunEnv = e.cidade.trimmed();
    i.cCT = 0;
    i.CFOP = r.cfop;
    i.natOp = r.naturezaOperacao.trimmed();
    // Any code but 0 counts as payable.
    i.forPag = r.formaPagamento != 0 ? fpAPagar : fpPago;
    i.indGlobalizado = r.Globalizado() ? tiSim : tiNao;
    i.modelo = 57;
    // The series is fixed; the desk reads it back from the document through AdaptadorCTe::Serie.
    i.serie = 1;
    i.nCT = r.numero;
    // The date is that of the row and the time that of now: a row dated the 5th and sent on the
    // 7th at 14:10 carries the 5th at 14:10. A row without a valid date takes today's.
    i.dhEmi = MomentoNaLoja(e.uf, agora, r.emissao);
    i.tpImp = tiRetrato;
    // the contingency forms are refused before the fill (PreencherCTe): a CT-e never claims one
    i.tpEmis = teNormal;
    // The stored codes are not those of the layout, where 1 is production and 2 homologation: here
    // 0 is production and 1 homologation. Any other value leaves the field as the component set
    // it.
    if (e.cteAmbiente == 0) i.tpAmb = taProducao;
    else if (e.cteAmbiente == 1) i.tpAmb = taHomologacao;
    static constexpr TpcteTipoCTe kTipo[] = {tcNormal, tcComplemento, tcAnulacao, tcSubstituto};
    // The row's code is an index into the table, so the range test guards the access; a code
    // outside 0 to 3 leaves the type as it was. The tests on tpCTe below depend on this line
    // having run.
    if (r.tipoCte >= 0 && r.tipoCte <= 3) i.tpCTe = kTipo[r.tipoCte];
    // the complemented or substituted CT-e (checked against the rows before the fill)
    const QString referenciada = SemCaracteres(r.chaveReferenciada, QStringLiteral(" .-/")).trimmed();
    // The key goes to a different group by type: a complement lists it in a new item, a substitute
    // writes it within the normal CT-e's group. The other types carry no such key.
    if (i.tpCTe == tcComplemento) c.infCteComp10.New()->chCTe = referenciada;
    if (i.tpCTe == tcSubstituto) {
        c.infCTeNorm.infCteSub.chCte = referenciada;
        c.infCTeNorm.infCteSub.indAlteraToma = r.alteraTomador ? tiSim : tiNao;
    }
    i.procEmi = peAplicativoContribuinte;
    i.verProc = QStringLiteral("3.0");
    i.modal = mdRodoviario;
    static constexpr TpcteTipoServico kServico[] = {tsNormal, tsSubcontratacao, tsRedespacho, tsIntermediario};
    // The same guard as for the type: an unknown service code leaves the component's value.
    if (r.tipoServico >= 0 && r.tipoServico <= 3) i.tpServ = kServico[r.tipoServico];
    i.cMunIni = r.codigoCidadeIni.trimmed().toInt();
    i.xMunIni = r.nomeCidadeIni.trimmed();
    i.UFIni = r.estadoIni.trimmed();
    i.cMunFim = r.codigoCidadeFim.trimmed().toInt();
    i.xMunFim = r.nomeCidadeFim.trimmed();
    i.UFFim = r.estadoFim.trimmed();
    i.retira = rtSim;
    i.xDetRetira.clear();
}

void tomador(const DadosCTe& d, TCTe& c)
{
    static constexpr TpcteTomador kToma[] = {tmRemetente, tmExpedidor, tmRecebedor, tmDestinatario};
    const int t = d.cte.tomadorServico;
    // Codes 0 to 3 point at a party the document already carries, so the code is enough. Code 4 is
    // somebody else, whose name, address and identification must be written out in toma4.
    if (t >= 0 && t <= 3) {
        c.ide.toma03.Toma = kToma[t];
        return;
    }
    // Code 4 without the customer, or a code outside 0 to 4, writes no taker.
    if (t != 4 || !d.outros) return;
    const ClienteTransporte& o = *d.outros;
    TToma4& k = c.ide.toma4;
    k.toma = tmOutros;
    parte(o, k, k.enderToma, false);
    k.xFant = o.fantasia.trimmed();
}

// The taker's IE indicator, from the party the taker code names.
void indicadorTomador(const DadosCTe& d, TCTe& c)
{
    QString ie;
    // Reads the IE as the document now holds it, so this must run after the parties and the taker
    // are filled: run earlier, it would find empty texts and mark the taker as a non-contributor.
    switch (d.cte.tomadorServico) {
    case 0: ie = c.rem.IE; break;
    case 1: ie = c.exped.IE; break;
    case 2: ie = c.receb.IE; break;
    case 3: ie = c.dest.IE; break;
    default: ie = c.ide.toma4.IE; break;
    }
    c.ide.indIEToma = indicadorIE(ie);
}

void complemento(const DadosCTe& d, TCTe& c)
{
    // A blank note adds no item, as an item without text would be an empty element in the XML.
    if (!d.cte.obsCont.trimmed().isEmpty()) {
        TObsContCollectionItem* o = c.Compl.ObsCont.New();
        o->xCampo = QStringLiteral("OBSContribuinte");
        o->xTexto = d.cte.obsCont.trimmed();
    }
    if (!d.cte.obsFisco.trimmed().isEmpty()) {
        TObsContCollectionItem* o = c.Compl.ObsFisco.New();
        o->xCampo = QStringLiteral("OBSFisco");
        o->xTexto = d.cte.obsFisco.trimmed();
    }
}

void emitente(const EmitenteTransporte& e, TCTe& c)
{
    TEmit& m = c.Emit;
    // Punctuation is stripped because the layout takes the CNPJ as bare characters.
    m.CNPJ = SemCaracteres(e.cnpj, kPontuacaoCnpj).trimmed();
    m.IE = ieEmitente(e);
    m.xNome = e.razaoSocial;
    m.xFant = e.nomeFantasia;
    m.enderEmit.xLgr = e.logradouro.trimmed();
    m.enderEmit.nro = e.numero.trimmed();
    m.enderEmit.xCpl = e.complemento.trimmed();
    m.enderEmit.xBairro = e.bairro.trimmed();
    m.enderEmit.cMun = e.codCidade;
    m.enderEmit.xMun = e.cidade.trimmed();
    m.enderEmit.CEP = CepNumero(e.cep);
    m.enderEmit.UF = e.uf;
    m.enderEmit.fone = fone(e.telefone);
    // the parameters' stored regime as the CT-e's code; none stored, none written (refused below)
    if (const regimetributario::LinhaRegime* r = regimetributario::Regime(e.regimeCrt)) {
        // Reached only when the stored regime is known. Otherwise the CRT is left alone, and
        // PreencherCTe refuses a document whose CRT is crtNenhum.
        bool ok = false;
        m.CRT = StrToCRTCTe(ok, r->cte.toString());
    }
}

void remetente(const DadosCTe& d, TCTe& c)
{
    // The caller must have tested d.remetente: it is dereferenced here without a check.
    parte(*d.remetente, c.rem, c.rem.enderReme, true);
    c.rem.xFant = d.remetente->fantasia.trimmed();
    // The cargo is documented one way or the other: by the keys of its NF-e, or by a single
    // declaration, in which case notes held by the row are not written.
    if (!d.cte.declaracao) {
        for (const QString& chave : d.notas) {
            TInfNFeCollectionItem* n = c.infCTeNorm.infDoc.infNFe.New();
            n->chave = chave.trimmed();
        }
    } else {
        TInfOutrosCollectionItem* o = c.infCTeNorm.infDoc.infOutros.New();
        o->tpDoc = tdDeclaracao;
        o->descOutros = QStringLiteral("DECLARACAO");
    }
}

void destinatario(const DadosCTe& d, const EmitenteTransporte& e, TCTe& c)
{
    TDest& t = c.dest;
    if (d.cte.Globalizado()) {
        // a globalised CT-e names no single recipient: the emitter's own address stands for them
        t.xNome = QStringLiteral("DIVERSOS");
        t.enderDest.xLgr = e.logradouro.trimmed();
        t.enderDest.nro = e.numero.trimmed();
        t.enderDest.xCpl = e.complemento.trimmed();
        t.enderDest.xBairro = e.bairro.trimmed();
        t.enderDest.cMun = e.codCidade;
        t.enderDest.xMun = e.cidade.trimmed();
        t.enderDest.CEP = CepNumero(e.cep);
        t.enderDest.UF = e.uf;
        t.enderDest.cPais = 1058;
        t.enderDest.xPais = QStringLiteral("BRASIL");
        t.CNPJCPF = SemCaracteres(e.cnpj, kPontuacaoCnpj).trimmed();
        t.IE = ieEmitente(e);
        t.fone = fone(e.telefone);
        return;
    }
    // Without a recipient the group stays empty.
    if (d.destinatario) parte(*d.destinatario, t, t.enderDest, true);
}

void expedidorRecebedor(const DadosCTe& d, TCTe& c)
{
    if (d.expedidor) parte(*d.expedidor, c.exped, c.exped.enderExped, false);
    if (d.recebedor) parte(*d.recebedor, c.receb, c.receb.enderReceb, false);
}

void valores(const DadosCTe& d, const ValoresCTe& v, TCTe& c)
{
    c.vPrest.vTPrest = dois(d.cte.totalServico);
    // The amount to receive comes from ValoresDoCTe, which replaces a 0 in the row with the
    // service total when the freight is taxed.
    c.vPrest.vRec = dois(v.receber);
    for (const ComponenteCTe& k : d.componentes) {
        // Components of zero or less are left out, though the total above is the row's own and is
        // not summed from them.
        if (k.valor <= Currency()) continue;
        TCompCollectionItem* i = c.vPrest.Comp.New();
        i->xNome = k.componente.trimmed();
        i->vComp = dois(k.valor);
    }
}

QString icms(const DadosCTe& d, const ValoresCTe& v, TCTe& c)
{
    const LinhaCTe& r = d.cte;
    TICMS& t = c.imp.ICMS;
    bool ok = false;
    // The code is compared as a number, so "00" and "0" are both 0. The separate `ok` matters: an
    // empty text also converts to 0 and would otherwise pass as CST 00, a taxed freight.
    const int cst = r.cstIcms.trimmed().toInt(&ok);
    const QString recusa = QStringLiteral("O CST do ICMS \"%1\" não é aceito no CT-e (00, 20, 40, 41, 51, 60 ou 90), verifique!")
                               .arg(r.cstIcms.trimmed());
    if (!ok) return recusa;
    switch (cst) {
    case 0:
        t.SituTrib = cst00;
        t.ICMS00.CST = cst00;
        // Base and tax come from ValoresDoCTe, already checked against each other, while the rate
        // is the row's own. CST 00 has no reduction field, unlike 20 and 90 below.
        t.ICMS00.vBC = dois(v.base);
        t.ICMS00.pICMS = dois(r.aliquotaIcms);
        t.ICMS00.vICMS = dois(v.icms);
        break;
    case 20:
        t.SituTrib = cst20;
        t.ICMS20.CST = cst20;
        t.ICMS20.pRedBC = dois(r.predbcIcms);
        t.ICMS20.vBC = dois(v.base);
        t.ICMS20.pICMS = dois(r.aliquotaIcms);
        t.ICMS20.vICMS = dois(v.icms);
        break;
    // Codes 40, 41 and 51 share the group ICMS45 and differ in the CST alone; they carry no
    // amounts.
    case 40: t.SituTrib = cst40; t.ICMS45.CST = cst40; break;
    case 41: t.SituTrib = cst41; t.ICMS45.CST = cst41; break;
    case 51: t.SituTrib = cst51; t.ICMS45.CST = cst51; break;
    case 60:
        // The CST is the one field written for code 60.
        t.SituTrib = cst60;
        t.ICMS60.CST = cst60;
        break;
    case 90:
        t.SituTrib = cst90;
        t.ICMS90.CST = cst90;
        t.ICMS90.pRedBC = dois(r.predbcIcms);
        t.ICMS90.vBC = dois(v.base);
        t.ICMS90.pICMS = dois(r.aliquotaIcms);
        t.ICMS90.vICMS = dois(v.icms);
        break;
    default:
        // the layout has no group for the other codes: a document written without one would be wrong
        return recusa;
    }
    return QString();
}

// A cargo unit of the row as the layout codes it (the entry offers UnidadesCargaCTe(); older rows
// may hold "LT" or a product's unit, which counts as units).
TUnidMed unidade(const QString& un)
{
    const QString u = un.trimmed();
    if (u == QLatin1String("KG")) return uKG;
    if (u == QLatin1String("TON")) return uTON;
    if (u == QLatin1String("M3")) return uM3;
    if (u == QLatin1String("LT") || u == QLatin1String("LITROS")) return uLITROS;
    if (u == QLatin1String("MMBTU")) return uMMBTU;
    // Units are compared in capitals exactly, so "kg" would also end up here as units.
    return uUNIDADE;
}

void carga(const DadosCTe& d, TCTe& c)
{
    TInfCarga& g = c.infCTeNorm.infCarga;
    g.vCarga = d.cte.totalCarga;
    g.proPred = d.cte.produtoPredominante.trimmed();
    const QString outras = d.cte.outrasCaracteristicas.trimmed();
    // older rows kept the column as a number, 0 for none
    g.xOutCat = outras == QLatin1String("0") ? QString() : outras;
    // One item per unit row, in the order they were read; the same cargo may be given in weight
    // and in volume.
    for (const UnidadeCTe& u : d.unidades) {
        TInfQCollectionItem* q = g.infQ.New();
        q->cUnid = unidade(u.un);
        q->tpMed = u.tipoMedida.trimmed();
        q->qCarga = u.qtd.roundTo(2);
    }
}

void seguro(const DadosCTe& d, TCTe& c)
{
    TSegCollectionItem* s = c.infCTeNorm.seg.New();
    const int r = d.cte.responsavelSeguro;
    // The range test comes before the cast, which takes the row's number as the enumerator's own
    // value. A code outside 0 to 5 falls back to the sender.
    s->respSeg = r >= 0 && r <= 5 ? static_cast<TpcteRspSeg>(r) : rsRemetente;
    if (d.seguradora) {
        // Cut to the lengths the layout allows: 30 characters for the insurer's name and 20 for
        // the policy.
        s->xSeg = d.seguradora->nome.trimmed().left(30);
        s->nApol = d.seguradora->apoliceSeguro.trimmed().left(20);
    }
    s->nAver = d.cte.numeroAverbacaoSeguro.trimmed();
}

}  // namespace

QString FaltaNoRemetente(const ClienteTransporte& c)
{
    for (const FaltaCliente& f : kFaltasRemetente)
        if (valorCampo(c, f.campo).trimmed().isEmpty())
            return QString::fromUtf8(f.mensagem);
    return QString();
}

bool SituacaoTributaFrete(const LinhaCTe& r)
{
    bool ok = false;
    const int cst = r.cstIcms.trimmed().toInt(&ok);
    // Codes 0 and 20 tax the freight whatever the rate, so that a missing rate can be reported.
    // Code 90 does so only with a rate above zero: without one it passes as untaxed. An unreadable
    // code is untaxed here and is refused later by icms().
    return ok && (cst == 0 || cst == 20 || (cst == 90 && r.aliquotaIcms > Currency()));
}

// Completes the base, the tax and the amount to receive when the row has them at zero, and checks
// a typed tax against the base and the rate. For a service of 1000.00 with CST 20, a 20% reduction
// and a 12% rate, the base becomes 1000 - 200 = 800.00, the tax 96.00 and the amount to receive
// 1000.00. On a refusal `mensagem` is set and `campo` names the column to correct.
ValoresCTe ValoresDoCTe(const LinhaCTe& r)
{
    ValoresCTe v{r.bcIcms, r.valorIcms, r.valorReceber};
    const Currency zero;
    const Currency cem = Currency::fromInt(100);
    // An untaxed freight keeps the row's values as they are, zeros included.
    if (!SituacaoTributaFrete(r)) return v;
    if (v.receber == zero) v.receber = r.totalServico;
    // In practice codes 0 and 20 alone arrive here, since code 90 without a rate has already left
    // above.
    if (r.aliquotaIcms <= zero) {
        v.campo = "aliquota_icms";
        v.mensagem = QStringLiteral("A situação tributária %1 tributa o frete: informe a \"Aliquota ICMS\" na Aba Valores.")
                         .arg(r.cstIcms.trimmed());
        return v;
    }
    // The reduction counts strictly between 0 and 100, and never for CST 00, even if the row still
    // holds one.
    const bool reduz = r.cstIcms.trimmed().toInt() != 0 && r.predbcIcms > zero && r.predbcIcms < cem;
    if (v.base == zero) v.base = dois(reduz ? r.totalServico - r.totalServico * r.predbcIcms / cem : r.totalServico);
    // The tax due follows from the base in use, typed or computed: a typed base of 500.00 at 12%
    // gives 60.00, whatever the service total.
    const Currency devido = dois(v.base * r.aliquotaIcms / cem);
    if (v.icms == zero) v.icms = devido;
    // A tax just filled in equals the one due and passes. A typed one may differ by a small
    // rounding margin; 100.00 against 96.00 due is refused, with both values in the message.
    const Currency diferenca = (dois(v.icms) - devido).abs();
    if (diferenca > Currency::fromRaw(100)) {
        const auto moeda = [](Currency c) { return c.toStringBR(2); };
        v.campo = "valor_icms";
        v.mensagem = QStringLiteral("O \"Valor ICMS\" (%1) não segue da \"Base de Cálculo\" (%2) e da \"Aliquota ICMS\" (%3%): "
                                    "deveria ser %4. Corrija-o na Aba Valores, ou deixe-o vazio para calculá-lo.")
                         .arg(moeda(v.icms), moeda(v.base), moeda(r.aliquotaIcms), moeda(devido));
    }
    return v;
}

QString PreencherCTe(const DadosCTe& d, const EmitenteTransporte& e, TCTe& c, const QDateTime& agora)
{
    // The old options wrote tpEmis codes that layout 4.00 refuses or reads as another regime (2,
    // 3 "Regime Especial NFF") and sent EPEC and FS-DA without dhCont/xJust: only the normal form
    // is issued until the contingency (SVC, EPEC, FS-DA) is.
    if (e.cteTipo != 0) return kContingenciaCTe;
    // The checks up to here read the row and the settings only, so a refusal among them leaves the
    // document untouched.
    if (const auto invalido = IdentificadorInvalidoCTe(d)) return invalido->mensagem;
    // a globalised CT-e stands for the notes of several recipients: five at least
    if (d.cte.Globalizado() && !d.cte.declaracao && d.notas.size() < 5)
        return QStringLiteral("O CT-e globalizado deve referenciar ao menos 5 NF-e, verifique!");
    identificacaoDoc(d, e, c, agora);
    tomador(d, c);
    complemento(d, c);
    emitente(e, c);
    // a CT-e of the normal form is refused without the issuer's registration: the layout leaves it
    // out only in a special regime this system never issues in
    if (c.Emit.IE.isEmpty()) return kSemIEEmitenteCTe;
    // This test and the one on the IE look at the document and not at the settings, so they have
    // to follow emitente().
    if (c.Emit.CRT == TCRT::crtNenhum)
        return QStringLiteral("Informe o regime tributário (CRT) do emitente nos Parâmetros Gerais, verifique!");
    if (d.remetente) {
        // The sender is checked before any of it is written. The other parties go through no such
        // check here.
        const QString falta = FaltaNoRemetente(*d.remetente);
        if (!falta.isEmpty()) return falta;
        remetente(d, c);
    }
    destinatario(d, e, c);
    expedidorRecebedor(d, c);
    // Comes after the four parties and tomador(), whose IE it reads.
    indicadorTomador(d, c);
    const ValoresCTe v = ValoresDoCTe(d.cte);
    // Stops before the value groups are written, so amounts that contradict each other never reach
    // the document.
    if (!v.mensagem.isEmpty()) return v.mensagem;
    valores(d, v, c);
    if (QString erro = icms(d, v, c); !erro.isEmpty()) return erro;
    carga(d, c);
    seguro(d, c);
    c.infCTeNorm.rodo.RNTRC = d.cte.rntrc.trimmed();
    c.infCTeNorm.rodo.dPrev = TDateTime::fromQDate(d.cte.dataPrevisao);
    c.infCTeNorm.rodo.lota = ltNao;
    c.infCteAnu.dEmi = TDateTime::fromQDate(d.cte.emissao);
    return QString();
}

}  // namespace transportdesk
