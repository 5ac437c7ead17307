/*
 * Turns a stored manifest and the station's emitter into a filled MDF-e model, or into a message
 * that stops the issue. PreencherMDFe first runs the refusals that need no model, then passes one
 * model through helpers that each fill a group; produto and documentos can still refuse midway,
 * leaving the earlier groups written. Lists go in through New(), which appends, so the model must
 * be fresh: a second fill would repeat drivers, trailers and documents. The emitter's
 * mdfeTransportadora is read by both identificacao and documentos, which must keep the same
 * meaning for it.
 */
#include "invoicing/transport/preenchimento_mdfe.h"

#include "invoicing/transport/identificadores_transporte.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/transport/mdfe/model/pmdfemdfe.h"
#include "shell/funcoes_texto.h"

namespace transportdesk {

using namespace mdfe;

namespace {

const QString kPontuacao = QStringLiteral("./-");

// Brings a CNPJ or CPF typed with its mask to bare digits: "12.345.678/0001-95" becomes
// "12345678000195". Length and check digits are not tested here.
QString doc(const QString& s) { return SemCaracteres(s, kPontuacao).trimmed(); }
// Plates are stored as typed, so "abc-1d23" becomes "ABC1D23".
QString placa(const QString& s) { return SemCaracteres(s, QStringLiteral("-")).trimmed().toUpper(); }

// The comparison is case-sensitive, and a text that matches no name is written as trOutros rather
// than refused.
TpcteTipoRodado rodado(const QString& t)
{
    if (t.trimmed() == QLatin1String("Truck")) return trTruck;
    if (t == QLatin1String("Toco")) return trToco;
    if (t == QLatin1String("CavaloMecanico")) return trCavaloMecanico;
    if (t == QLatin1String("VAN")) return trVAN;
    if (t == QLatin1String("Utilitario")) return trUtilitario;
    return trOutros;
}

// Shared by the traction vehicle and the trailers; an empty or unknown text gives tcNaoAplicavel,
// so the fill goes on.
TpcteTipoCarroceria carroceria(const QString& t)
{
    if (t == QLatin1String("Aberta")) return tcAberta;
    if (t == QLatin1String("Fechada")) return tcFechada;
    if (t == QLatin1String("Graneleira")) return tcGraneleira;
    if (t == QLatin1String("PortaContainer")) return tcPortaContainer;
    if (t == QLatin1String("Sider")) return tcSider;
    return tcNaoAplicavel;
}

struct TextoCarga {
    const char* texto;
    TCarga carga;
};
// The texts are compared whole with the row's cargo type, so a change of wording here must go with
// the stored values. Their accented letters are UTF-8 bytes, which is why produto reads them with
// fromUtf8.
constexpr TextoCarga kCargas[] = {
    {"Granel Sólido", tcGranelSolido},
    {"Granel Líquido", tcGranelLiquido},
    {"Frigorificada", tcFrigorificada},
    {"Conteinerizada", tcConteinerizada},
    {"Carga Geral", tcCargaGeral},
    {"Neogranel", tcNeogranel},
    {"Perigosa (Granel Sólido)", tcPerigosaGranelSolido},
    {"Perigosa (Granel Líquido)", tcPerigosaGranelLiquido},
    {"Perigosa (Carga Frigorificada)", tcPerigosaCargaFrigorificada},
    {"Perigosa (Conteinerizada)", tcPerigosaConteinerizada},
    {"Perigosa (Carga Geral)", tcPerigosaCargaGeral},
};

struct TextoUnidade {
    const char* texto;
    TUnidMed unidade;
};
// Lists more units than a manifest accepts, so that documentos can tell a known but unsuitable
// unit (M3) from an unknown one and answer each with its own message.
constexpr TextoUnidade kUnidades[] = {
    {"M3", uM3}, {"KG", uKG}, {"TON", uTON}, {"UNIDADE", uUNIDADE}, {"LITROS", uLITROS},
};

void identificacao(const DadosMDFe& d, const EmitenteTransporte& e, TMDFe& m, const std::function<int(int)>& codigo)
{
    mdfe::TIde& i = m.Ide;
    m.infMDFe.versao = 3.00;
    i.cUF = funcoes::UFToInt(e.webserviceUf);
    // Only 0 and 1 are mapped; with another value tpAmb keeps what the model was created with.
    if (e.mdfeAmbiente == 0) i.tpAmb = taProducao;
    else if (e.mdfeAmbiente == 1) i.tpAmb = taHomologacao;
    // Nonzero declares own cargo and makes documentos list NF-e; zero declares a carrier and makes
    // it list CT-e. Changing one side alone would contradict the other.
    i.tpEmit = e.mdfeTransportadora != 0 ? teTranspCargaPropria : teTransportadora;
    i.modelo = QStringLiteral("58");
    // With the series fixed, the row's number alone tells one manifest from the next.
    i.serie = 1;
    i.nMDF = d.mdfe.numero;
    i.cMDF = codigo(d.mdfe.numero);
    i.modal = moRodoviario;
    // The moment of the fill, not a date from the row, so generating again gives a new emission
    // time.
    i.dhEmi = TDateTime::now();
    i.tpEmis = teNormal;
    i.procEmi = peAplicativoContribuinte;
    i.verProc = QStringLiteral("1.0");
    // The row keeps the first and last states as numeric codes, hence the conversion; the states
    // of the route below are already text.
    i.UFIni = CodigoParaUF(d.mdfe.estadoInicio);
    i.UFFim = CodigoParaUF(d.mdfe.estadoFim);
    for (const CarregamentoMDFe& c : d.carregamentos) {
        TinfMunCarregaCollectionItem* k = i.infMunCarrega.New();
        k->cMunCarrega = c.codigoCidade;
        k->xMunCarrega = c.nomeCidade.trimmed();
    }
    for (const QString& uf : d.percurso) i.infPercurso.New()->UFPer = uf.trimmed();
}

void emitente(const EmitenteTransporte& e, TMDFe& m)
{
    Temit& t = m.Emit;
    t.CNPJCPF = doc(e.cnpj);
    // the manifest takes the issuer's registration as digits or not at all: an exempt issuer
    // ("ISENTO") is written without it
    const QString ie = SemCaracteres(e.ie, QStringLiteral(".")).trimmed();
    t.IE = ie.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0 ? QString() : ie;
    t.xNome = e.razaoSocial;
    t.xFant = e.nomeFantasia;
    t.enderEmit.xLgr = e.logradouro.trimmed();
    t.enderEmit.nro = e.numero.trimmed();
    t.enderEmit.xCpl = e.complemento.trimmed();
    t.enderEmit.xBairro = e.bairro.trimmed();
    t.enderEmit.cMun = e.codCidade;
    t.enderEmit.xMun = e.cidade.trimmed();
    t.enderEmit.CEP = CepNumero(e.cep);
    t.enderEmit.UF = e.uf;
    t.enderEmit.fone = SemCaracteres(e.telefone, QStringLiteral("()- ")).trimmed();
    t.enderEmit.email.clear();
}

// The owner's kind as stored (0 TAC Agregado, 1 TAC Independente, 2 Outros).
TpcteProp tipoProprietario(int t) { return t == 1 ? tpTACIndependente : t == 2 ? tpOutros : tpTACAgregado; }

// Used for the traction vehicle and for trailers. A `tipo` other than 1 or 2 is written as TAC
// Agregado. When this is not called, the vehicle's owner group stays as the model created it.
void proprietario(Tprop& p, const QString& cpfcnpj, const QString& rntrc, const QString& nome, const QString& ie, const QString& uf, int tipo)
{
    p.CNPJCPF = doc(cpfcnpj);
    p.RNTRC = rntrc.trimmed();
    p.xNome = nome.trimmed();
    p.IE = SemCaracteres(ie, kPontuacao).trimmed();
    p.UF = uf.trimmed();
    p.tpProp = tipoProprietario(tipo);
}

void rodoviario(const DadosMDFe& d, TMDFe& m)
{
    Trodo& r = m.rodo;
    for (const CiotMDFe& c : d.ciots) {
        TinfCIOTCollectionItem* k = r.infANTT.infCIOT.New();
        k->CIOT = c.ciot.trimmed();
        k->CNPJCPF = doc(c.responsavel);
    }
    // layout 3.00 keeps the RNTRC in infANTT only
    r.infANTT.RNTRC = d.mdfe.rntrc.trimmed();
    TveicTracao& v = r.veicTracao;
    v.cInt = QString::number(d.mdfe.codigoVeiculo);
    v.placa = placa(d.mdfe.placa);
    v.RENAVAM = d.mdfe.renavan.trimmed();
    v.tara = d.mdfe.tara;
    v.capKG = d.mdfe.capacidadeKg;
    v.capM3 = d.mdfe.capacidadeM3;
    v.UF = CodigoParaUF(d.mdfe.ufLicenciamento);
    v.tpRod = rodado(d.mdfe.tipoRodado);
    v.tpCar = carroceria(d.mdfe.tipoCarroceria);
    // The owner is written only for a third party's vehicle, even if the row still holds owner
    // data for another one.
    if (d.mdfe.tracaoDeTerceiro)
        proprietario(v.prop, d.mdfe.cpfcnpjProprietario, d.mdfe.rntrcProprietario, d.mdfe.nomeProprietario, d.mdfe.ieProprietario,
                     d.mdfe.ufProprietario, d.mdfe.tipoProprietario);
    for (const CondutorMDFe& c : d.condutores) {
        TcondutorCollectionItem* k = v.condutor.New();
        k->xNome = c.nome.trimmed();
        k->CPF = doc(c.cpf);
    }
    for (const QString& c : d.contratantes) r.infANTT.infContratante.New()->CNPJCPF = doc(c);
    for (const ReboqueMDFe& b : d.reboques) {
        TveicReboqueCollectionItem* k = r.veicReboque.New();
        k->cInt = QString::number(b.codigo);
        k->placa = placa(b.placa);
        k->RENAVAM = b.renavan.trimmed();
        k->tara = b.tara;
        k->capKG = b.capacidadeKg;
        k->capM3 = b.capacidadeM3;
        k->tpCar = carroceria(b.tipoCarroceria);
        k->UF = CodigoParaUF(b.ufLicenciamento);
        if (b.proprio)
            proprietario(k->prop, b.cpfcnpjProprietario, b.rntrc, b.nomeProprietario, b.ieProprietario, b.ufProprietario,
                         b.tipoProprietario);
    }
    for (const ValePedagioMDFe& p : d.vales) {
        TdispCollectionItem* k = r.infANTT.valePed.disp.New();
        k->CNPJForn = doc(p.fornecedor);
        k->CNPJPg = doc(p.responsavel);
        k->nCompra = p.comprovante.trimmed();
    }
}

void seguros(const DadosMDFe& d, TMDFe& m)
{
    for (const SeguroMDFe& s : d.seguros) {
        mdfe::TSegCollectionItem* k = m.seg.New();
        // Only the exact text "Tomador" selects the service taker; anything else, an empty text
        // included, makes the emitter responsible.
        k->respSeg = s.responsavel.trimmed() == QLatin1String("Tomador") ? mdfe::rsTomadorServico : mdfe::rsEmitente;
        k->CNPJ = doc(s.cnpjSeguradora);
        // Trimmed before the cut, so leading spaces do not use up the 30 characters; the policy
        // number below is cut to 20 the same way.
        k->xSeg = s.nomeSeguradora.trimmed().left(30);
        k->nApol = s.numeroApolice.trimmed().left(20);
        for (const QString& a : s.averbacoes) k->aver.New()->nAver = a.trimmed();
    }
}

// Returns the message of the first problem, or an empty text. The cargo type is checked before
// anything is written, the two CEPs after the product fields are already in the model.
QString produto(const DadosMDFe& d, TMDFe& m)
{
    const QString tipo = d.mdfe.tipoCarga.trimmed();
    if (tipo.isEmpty()) return QStringLiteral("Informe o tipo de carga do produto predominante, verifique!");
    TprodPred& p = m.prodPred;
    p.tpCarga = tcPerigosaCargaGeral;
    for (const TextoCarga& c : kCargas)
        if (tipo == QString::fromUtf8(c.texto)) p.tpCarga = c.carga;
    p.xProd = d.mdfe.produtoPredominante.trimmed();
    p.cEAN = d.mdfe.gtin.trimmed();
    p.NCM = d.mdfe.ncm.trimmed();
    const bool carga = !d.mdfe.cepCarga.trimmed().isEmpty(), descarga = !d.mdfe.cepDescarga.trimmed().isEmpty();
    // the layout takes both places of a full load or neither
    if (carga && !descarga) return QStringLiteral("Informe o CEP onde será descarregado, verifique!");
    if (descarga && !carga) return QStringLiteral("Informe o CEP onde foi carregado, verifique!");
    // Past the two refusals both flags are equal, so either both places are written or neither is.
    if (carga) p.infLocalCarrega.CEP = CepNumero(d.mdfe.cepCarga);
    if (descarga) p.infLocalDescarrega.CEP = CepNumero(d.mdfe.cepDescarga);
    return QString();
}

// Lists the documents of the one kind this emitter carries, then the totals. Each listed document
// opens its own unloading entry: two NF-e for one city give two entries and a count of 2.
QString documentos(const DadosMDFe& d, const EmitenteTransporte& e, TMDFe& m)
{
    const bool nfe = e.mdfeTransportadora != 0;
    int quantos = 0;
    for (const DocumentoMDFe& x : d.documentos) {
        // A document of the other kind is passed over and not counted: with mdfeTransportadora at
        // 1, two "NFE" and one "CTE" give qNFe = 2.
        if (x.tipo.trimmed() != (nfe ? QLatin1String("NFE") : QLatin1String("CTE"))) continue;
        TinfMunDescargaCollectionItem* k = m.infDoc.infMunDescarga.New();
        k->cMunDescarga = x.codigoCidade;
        k->xMunDescarga = x.cidade.trimmed();
        if (nfe) k->infNFe.New()->chNFe = x.chave.trimmed();
        else k->infCTe.New()->chCTe = x.chave.trimmed();
        ++quantos;
    }
    // Only the counter of the chosen kind is set; the other keeps the model's initial value.
    if (nfe) m.tot.qNFe = quantos;
    else m.tot.qCTe = quantos;
    m.tot.vCarga = d.mdfe.valorTotal;
    // Upper-cased because the table is in capitals: " kg " matches "KG", while "MMBTU" finds
    // nothing and gets the first message.
    const QString un = d.mdfe.unidade.trimmed().toUpper();
    bool achou = false;
    for (const TextoUnidade& u : kUnidades)
        if (un == QLatin1String(u.texto)) {
            m.tot.cUnid = u.unidade;
            achou = true;
        }
    if (!achou) return QStringLiteral("Informe a unidade de medida da carga (M3, KG, TON, UNIDADE ou LITROS), verifique!");
    // the form offers the load's units, but the manifest's total weight is kilograms or tonnes only:
    // any other would be signed and then refused by the schema in its own words
    if (m.tot.cUnid != uKG && m.tot.cUnid != uTON)
        return QStringLiteral("A unidade de medida da carga do MDF-e deve ser KG ou TON (\"UN. Medida\" na Aba "
                              "Totalizadores), verifique!");
    m.tot.qCarga = d.mdfe.pesoKg;
    return QString();
}

}  // namespace

// The three checks at the top come before any write, so a refusal there leaves the model
// untouched. After a later refusal the model is partial and must not be issued; the caller has to
// test the returned text.
QString PreencherMDFe(const DadosMDFe& d, const EmitenteTransporte& e, TMDFe& m, const std::function<int(int)>& codigo)
{
    if (e.mdfeTipoEmissao != 0) return kContingenciaMDFe;
    if (const auto invalido = IdentificadorInvalidoMDFe(d)) return invalido->mensagem;
    // Dots are removed first, so a registration of dots and spaces alone counts as empty. "ISENTO"
    // passes and is blanked later by emitente.
    if (SemCaracteres(e.ie, QStringLiteral(".")).trimmed().isEmpty()) return kSemIEEmitenteMDFe;
    identificacao(d, e, m, codigo);
    emitente(e, m);
    rodoviario(d, m);
    seguros(d, m);
    if (QString erro = produto(d, m); !erro.isEmpty()) return erro;
    if (QString erro = documentos(d, e, m); !erro.isEmpty()) return erro;
    // Seals and additional information come last, so they are missing from a model whose fill was
    // refused.
    for (const QString& l : d.lacres) m.lacres.New()->nLacre = l.trimmed();
    m.infAdic.infCpl = d.mdfe.infAdicionais.trimmed();
    m.infAdic.infAdFisco.clear();
    return QString();
}

}  // namespace transportdesk
