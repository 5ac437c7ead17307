/*
 * Writes a batch of NF-e events as envEvento XML and reads events and service answers back into
 * the model. GerarXML writes the envelope and the head common to the events, GerarDetEvento adds
 * the tags of the event type, and FecharEventoDFe ends each event; they share FGerador, whose
 * alerts decide the result. In the other direction LerXMLFromString lets a TRetEventoNFe parse the
 * text, then copies its event, signature and first answer into a new Evento item. Lookups by event
 * type supply descriptions, detail schemas and file names.
 */
#include "fiscal/nfe/model/pcneventonfe.h"

#include "fiscal/framework/codificacaoxml.h"
#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/eventodfe.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"

#include <QFile>

namespace {

struct LinhaEvento {
    TpcnTpEvento tipo;
    // Goes into the XML as descEvento, so it is document content, kept without accents. Wording
    // meant for people belongs in titulo.
    const char16_t *desc;
    const char16_t *titulo; // nullptr: the same as desc
};

// Has rows for more types than GerarDetEvento writes, among them MDF-e and CT-e events that need
// only a description. A type belongs in one row, since the search stops at the first match.
constexpr LinhaEvento kEventos[] = {
    {teCCe, u"Carta de Correcao", u"CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, u"Cancelamento", u"CANCELAMENTO DE NF-e"},
    {teCancSubst, u"Cancelamento por substituicao", nullptr},
    {teEPECNFe, u"EPEC", nullptr},
    {teComprEntregaNFe, u"Comprovante de Entrega da NF-e", nullptr},
    {teCancComprEntregaNFe, u"Cancelamento Comprovante de Entrega da NF-e", nullptr},
    {teAtorInteressadoNFe, u"Ator interessado na NF-e", nullptr},
    {tePedProrrog1, u"Pedido de Prorrogacao", nullptr},
    {tePedProrrog2, u"Pedido de Prorrogacao", nullptr},
    {teCanPedProrrog1, u"Cancelamento de Pedido de Prorrogacao", nullptr},
    {teCanPedProrrog2, u"Cancelamento de Pedido de Prorrogacao", nullptr},
    {teManifDestConfirmacao, u"Confirmacao da Operacao", u"CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, u"Ciencia da Operacao", u"CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, u"Desconhecimento da Operacao", u"DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, u"Operacao nao Realizada", u"OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, u"Encerramento", u"ENCERRAMENTO"},
    {teEPEC, u"EPEC", u"EPEC"},
    {teInclusaoCondutor, u"Inclusao Condutor", u"INCLUSAO CONDUTOR"},
    {teMultiModal, u"Registro Multimodal", u"REGISTRO MULTIMODAL"},
    {teRegistroPassagem, u"Registro de Passagem", u"REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, u"Registro de Passagem BRId", u"REGISTRO DE PASSAGEM BRId"},
    {teRegistroPassagemNFe, u"Registro de Passagem NF-e", u"REGISTRO DE PASSAGEM NF-e"},
    {teRegistroCTe, u"CT-e Autorizado para NF-e", nullptr},
    {teRegistroPassagemNFeCancelado, u"Registro de Passagem para NF-e Cancelado", nullptr},
    {teRegistroPassagemNFeRFID, u"Registro de Passagem para NF-e RFID", nullptr},
    {teCTeCancelado, u"CT-e Cancelado", nullptr},
    {teCTeAutorizado, u"CT-e Autorizado", nullptr},
    {teMDFeAutorizado, u"MDF-e Autorizado", nullptr},
    {teMDFeAutorizado2, u"MDF-e Autorizado", nullptr},
    {teMDFeCancelado, u"MDF-e Cancelado", nullptr},
    {teMDFeCancelado2, u"MDF-e Cancelado", nullptr},
    {teVistoriaSuframa, u"Vistoria SUFRAMA", nullptr},
    {teConfInternalizacao, u"Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {teEventoFiscoPP1, u"Evento Fisco", nullptr},
    {teEventoFiscoPP2, u"Evento Fisco", nullptr},
    {teEventoFiscoCPP1, u"Evento Fisco", nullptr},
    {teEventoFiscoCPP2, u"Evento Fisco", nullptr},
    {teComprEntrega, u"Comprovante de Entrega do CT-e", nullptr},
};

// Returns a pointer into the static table, which nobody has to free, or nullptr for a type without
// a row. DescEvento turns nullptr into an empty text, DescricaoTipoEvento into "Não Definido".
const LinhaEvento *linha(TpcnTpEvento t)
{
    for (const auto &l : kEventos)
        if (l.tipo == t)
            return &l;
    return nullptr;
}

// These four events are made by the recipient of the note, not its issuer; GerarXML relies on this
// when it decides how to write the author's document.
bool ehManifestacao(TpcnTpEvento t)
{
    return t == teManifDestConfirmacao || t == teManifDestCiencia || t == teManifDestDesconhecimento
        || t == teManifDestOperNaoRealizada;
}

// Strips punctuation, so documents and access keys may be stored formatted and are still written,
// measured and validated as digits.
QString digitos(const QString &s) { return VIRaUtil::OnlyNumber(s); }

QString ns() { return QStringLiteral("http://www.portalfiscal.inf.br/nfe"); }

// The state code selects the UTC offset. Callers pass the organ that belongs to the event or to
// its author.
QString comFuso(const TDateTime &dt, int uf)
{
    return DateTimeWithTimeZone(dt, uf);
}

// The length of the value picks the tag: 11 digits give CPF, 14 give CNPJ, and any other length
// writes no tag. Note the argument order, with the field id for CPF first. An invalid number is
// still written; the alert it adds makes GerarXML return false.
void wCNPJouCPF(TGerador &g, const QString &id11, const QString &id14, const QString &valor)
{
    if (valor.size() == 11) {
        g.wCampo(tcStr, id11, QStringLiteral("CPF"), 11, 11, 1, valor);
        if (!ValidarCPF(valor))
            g.wAlerta(id11, QStringLiteral("CPF"), QStringLiteral("CPF"), ERR_MSG_INVALIDO);
    } else if (valor.size() == 14) {
        g.wCampo(tcStr, id14, QStringLiteral("CNPJ"), 14, 14, 1, valor, QStringLiteral("CNPJ(MF)"));
        if (!ValidarCNPJ(valor))
            g.wAlerta(id14, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), ERR_MSG_INVALIDO);
    }
}

// Writes the identification inside a dest group that the caller opens and closes, because the tags
// that follow it differ by document model.
void wDestEPEC(TGerador &g, const TDestinatario &d)
{
    g.wCampo(tcStr, QStringLiteral("P27"), QStringLiteral("UF"), 2, 2, 1, d.UF);
    // A foreign recipient is recognised by either sign. With UF "EX" and no identifier the
    // idEstrangeiro tag is still the one used, never CNPJ or CPF.
    if (!d.idEstrangeiro.isEmpty() || d.UF == u"EX")
        g.wCampo(tcStr, QStringLiteral("P30"), QStringLiteral("idEstrangeiro"), 5, 20, 1, d.idEstrangeiro);
    else
        wCNPJouCPF(g, QStringLiteral("P29"), QStringLiteral("P28"), digitos(d.CNPJCPF));
}

} // namespace

// ---------------------------------------------------------------------------------------------------

int TInfEvento::cOrgao() const
{
    // An organ that was set wins. Otherwise the first two digits of the access key, which hold the
    // issuer's state, are used: a key starting with 35 gives 35. An empty or non-numeric start
    // gives 0.
    if (FcOrgao != 0)
        return FcOrgao;
    bool ok = false;
    const int v = chNFe.left(2).toInt(&ok);
    return ok ? v : 0;
}

QString TInfEvento::TipoEvento() const { return TpEventoToStr(tpEvento); }

QString TInfEvento::DescEvento() const
{
    const LinhaEvento *l = linha(tpEvento);
    return l ? QString::fromUtf16(l->desc) : QString();
}

QString TInfEvento::DescricaoTipoEvento(TpcnTpEvento tipo)
{
    const LinhaEvento *l = linha(tipo);
    if (!l)
        return QStringLiteral("Não Definido");
    // For example teCCe returns its accented title, while teEPECNFe has none and returns the
    // description "EPEC".
    return QString::fromUtf16(l->titulo ? l->titulo : l->desc);
}

void TDetEvento::CopiarDe(const TDetEvento &o)
{
    versao = o.versao;
    descEvento = o.descEvento;
    xCorrecao = o.xCorrecao;
    // The usage condition is reached only through its getter and setter, unlike the plain fields
    // around it.
    SetxCondUso(o.xCondUso());
    nProt = o.nProt;
    xJust = o.xJust;
    cOrgaoAutor = o.cOrgaoAutor;
    tpAutor = o.tpAutor;
    verAplic = o.verAplic;
    dhEmi = o.dhEmi;
    tpNF = o.tpNF;
    IE = o.IE;
    dest = o.dest;
    vNF = o.vNF;
    vICMS = o.vICMS;
    vST = o.vST;
    // The list is emptied before the source is read, so o must be a different object. New items
    // are then created, and the two details share none.
    itemPedido.Clear();
    for (int k = 0; k < o.itemPedido.Count(); ++k) {
        TitemPedidoCollectionItem &it = itemPedido.New();
        it.numItem = o.itemPedido[k].numItem;
        it.qtdeItem = o.itemPedido[k].qtdeItem;
    }
    idPedidoCancelado = o.idPedidoCancelado;
    chNFeRef = o.chNFeRef;
    dhEntrega = o.dhEntrega;
    nDoc = o.nDoc;
    xNome = o.xNome;
    latGPS = o.latGPS;
    longGPS = o.longGPS;
    hashComprovante = o.hashComprovante;
    dhHashComprovante = o.dhHashComprovante;
    nProtEvento = o.nProtEvento;
    autXML.Clear();
    for (int k = 0; k < o.autXML.Count(); ++k)
        autXML.New().Assign(o.autXML[k]);
    tpAutorizacao = o.tpAutorizacao;
}

void TInfEvento::CopiarDe(const TInfEvento &o)
{
    // Id and tpAmb are not copied here; a caller that needs them sets them afterwards, as
    // LerXMLFromString does.
    CNPJ = o.CNPJ;
    // Copies the effective organ, not the raw field. If the source derived 35 from its key, the
    // copy holds 35 as a set value and keeps it even when its chNFe changes later.
    FcOrgao = o.cOrgao();
    chNFe = o.chNFe;
    dhEvento = o.dhEvento;
    tpEvento = o.tpEvento;
    nSeqEvento = o.nSeqEvento;
    versaoEvento = o.versaoEvento;
    detEvento.CopiarDe(o.detEvento);
}

void TRetInfEvento::CopiarDe(const TRetInfEvento &o)
{
    Id = o.Id;
    NomeArquivo = o.NomeArquivo;
    tpAmb = o.tpAmb;
    verAplic = o.verAplic;
    cOrgao = o.cOrgao;
    cStat = o.cStat;
    xMotivo = o.xMotivo;
    chNFe = o.chNFe;
    tpEvento = o.tpEvento;
    xEvento = o.xEvento;
    nSeqEvento = o.nSeqEvento;
    CNPJDest = o.CNPJDest;
    emailDest = o.emailDest;
    cOrgaoAutor = o.cOrgaoAutor;
    dhRegEvento = o.dhRegEvento;
    nProt = o.nProt;
    XML = o.XML;
    // Cleared and refilled like the lists of TDetEvento, so again the source has to be another
    // object.
    chNFePend.Clear();
    for (int i = 0; i < o.chNFePend.Count(); ++i)
        chNFePend.New().ChavePend = o.chNFePend[i].ChavePend;
}

// Chooses the schema that checks the event's detail. Together with SchemaEventoToStr it gives the
// schema name: teCCe leads to schEnvCCe and then to "e110110".
TSchemaNFe SchemaDoEvento(TpcnTpEvento tipo)
{
    switch (tipo) {
    case teCCe: return schEnvCCe;
    case teCancelamento: return schcancNFe;
    case teManifDestConfirmacao: return schManifDestConfirmacao;
    case teManifDestCiencia: return schManifDestCiencia;
    case teManifDestDesconhecimento: return schManifDestDesconhecimento;
    case teManifDestOperNaoRealizada: return schManifDestOperNaoRealizada;
    case teEPECNFe: return schEnvEPEC;
    case tePedProrrog1: return schPedProrrog1;
    case tePedProrrog2: return schPedProrrog2;
    case teCanPedProrrog1: return schCanPedProrrog1;
    case teCanPedProrrog2: return schCanPedProrrog2;
    case teCancSubst: return schCancSubst;
    case teComprEntregaNFe: return schCompEntrega;
    case teCancComprEntregaNFe: return schCancCompEntrega;
    case teAtorInteressadoNFe: return schAtorInteressadoNFe;
    // Types of other documents, such as teMDFeCancelado, have a description in kEventos but no
    // detail schema, and end here.
    default: return schErro;
    }
}

TpcnTpEvento TpEventoNFeDeCodigo(const QString &codigo)
{
    bool ok = false;
    // Trimmed first because the converter compares the text as it is: " 110111 " would otherwise
    // match no row.
    const TpcnTpEvento t = StrToTpEventoNFe(ok, codigo.trimmed());
    return ok ? t : teNaoMapeado;
}

// ---------------------------------------------------------------------------------------------------

void TEventoNFe::GerarDetEvento(const TInfEvento &ev)
{
    // Runs while the detEvento group is open and after descEvento has been written. The order of
    // the calls is the order of the tags in the XML, which the schema fixes, so new fields cannot
    // simply be added at the end.
    TGerador &g = FGerador;
    const TDetEvento &d = ev.detEvento;
    // The author's three tags are the same in several events and only the field ids change. With
    // fixo true, tpAutor is written as "1" whatever the detail holds.
    auto autorEvento = [&](const QString &idOrgao, const QString &idAutor, const QString &idVer, bool fixo) {
        g.wCampo(tcInt, idOrgao, QStringLiteral("cOrgaoAutor"), 1, 2, 1, d.cOrgaoAutor);
        g.wCampo(tcStr, idAutor, QStringLiteral("tpAutor"), 1, 1, 1,
                 fixo ? QStringLiteral("1") : TipoAutorToStr(d.tpAutor));
        g.wCampo(tcStr, idVer, QStringLiteral("verAplic"), 1, 20, 1, d.verAplic);
    };
    switch (ev.tpEvento) {
    case teCCe:
        g.wCampo(tcStr, QStringLiteral("HP20"), QStringLiteral("xCorrecao"), 15, 1000, 1, d.xCorrecao);
        g.wCampo(tcStr, QStringLiteral("HP20a"), QStringLiteral("xCondUso"), 1, 5000, 1, d.xCondUso());
        break;
    case teCancelamento:
        g.wCampo(tcStr, QStringLiteral("HP20"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
        g.wCampo(tcStr, QStringLiteral("HP21"), QStringLiteral("xJust"), 15, 255, 1, d.xJust);
        break;
    // Of the four recipient events only this one carries a justification; the other three reach
    // the default branch and consist of descEvento alone.
    case teManifDestOperNaoRealizada:
        g.wCampo(tcStr, QStringLiteral("HP21"), QStringLiteral("xJust"), 15, 255, 1, d.xJust);
        break;
    case teCancSubst:
        autorEvento(QStringLiteral("HP20"), QStringLiteral("HP21"), QStringLiteral("HP22"), true);
        g.wCampo(tcStr, QStringLiteral("HP23"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
        g.wCampo(tcStr, QStringLiteral("HP30"), QStringLiteral("xJust"), 15, 255, 1, d.xJust);
        // The key of the replacing note is written first and checked afterwards, so a wrong one
        // stays visible in the XML while its alert makes GerarXML fail.
        g.wCampo(tcStr, QStringLiteral("HP31"), QStringLiteral("chNFeRef"), 44, 44, 1, digitos(d.chNFeRef),
                 QStringLiteral("Chave do DFe"));
        if (!ValidarChave(digitos(d.chNFeRef)))
            g.wAlerta(QStringLiteral("HP31"), QStringLiteral("chNFeRef"), QStringLiteral("chNFeRef"),
                      QStringLiteral("Chave de NFe Refenciada inválida"));
        break;
    case teEPECNFe: {
        autorEvento(QStringLiteral("P20"), QStringLiteral("P21"), QStringLiteral("P22"), false);
        g.wCampo(tcStr, QStringLiteral("P23"), QStringLiteral("dhEmi"), 1, 50, 1, comFuso(d.dhEmi, d.cOrgaoAutor));
        g.wCampo(tcStr, QStringLiteral("P24"), QStringLiteral("tpNF"), 1, 1, 1, tpNFToStr(d.tpNF));
        g.wCampo(tcStr, QStringLiteral("P25"), QStringLiteral("IE"), 2, 14, 1, d.IE);
        // The model is read from the access key. For model 55 the recipient is mandatory and the
        // totals, including vST, go inside dest.
        if (ExtrairModeloChaveAcesso(ev.chNFe) == u"55") {
            g.wGrupo(QStringLiteral("dest"));
            wDestEPEC(g, d.dest);
            // The recipient's state registration is optional; an empty one leaves out the tag.
            if (!d.dest.IE.isEmpty())
                g.wCampo(tcStr, QStringLiteral("P31"), QStringLiteral("IE"), 2, 14, 1, d.dest.IE);
            g.wCampo(tcDe2, QStringLiteral("P32"), QStringLiteral("vNF"), 1, 15, 1, d.vNF,
                     QStringLiteral("Valor Total do DF-e"));
            g.wCampo(tcDe2, QStringLiteral("P33"), QStringLiteral("vICMS"), 1, 15, 1, d.vICMS,
                     QStringLiteral("Valor do ICMS"));
            g.wCampo(tcDe2, QStringLiteral("P34"), QStringLiteral("vST"), 1, 15, 1, d.vST,
                     QStringLiteral("Valor TOTAL Icms substituição Tributária"));
            g.wGrupo(QStringLiteral("/dest"));
        } else {
            // For the other models the recipient is optional: the group is written only with a UF
            // and at least one identification, since a partial dest would not be complete.
            if (!d.dest.UF.isEmpty() && (!d.dest.CNPJCPF.isEmpty() || !d.dest.idEstrangeiro.isEmpty())) {
                g.wGrupo(QStringLiteral("dest"));
                wDestEPEC(g, d.dest);
                g.wGrupo(QStringLiteral("/dest"));
            }
            // Here the totals are siblings of dest rather than its children, and vST is not
            // written.
            g.wCampo(tcDe2, QStringLiteral("P32"), QStringLiteral("vNF"), 1, 15, 1, d.vNF,
                     QStringLiteral("Valor Total do DF-e"));
            g.wCampo(tcDe2, QStringLiteral("P33"), QStringLiteral("vICMS"), 1, 15, 1, d.vICMS,
                     QStringLiteral("Valor do ICMS"));
        }
        break;
    }
    case tePedProrrog1:
    case tePedProrrog2:
        g.wCampo(tcStr, QStringLiteral("P19"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
        for (int i = 0; i < d.itemPedido.Count(); ++i) {
            // The attribute travels in the group name, giving for item 2 the opening itemPedido
            // numItem="2". The closing call must therefore use the bare name.
            g.wGrupo(QStringLiteral("itemPedido numItem=\"") + QString::number(d.itemPedido[i].numItem)
                     + QLatin1Char('"'));
            g.wCampo(tcDe2, QStringLiteral("P22"), QStringLiteral("qtdeItem"), 1, 15, 1, d.itemPedido[i].qtdeItem);
            g.wGrupo(QStringLiteral("/itemPedido"));
        }
        break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
        // The length of 54 is that of an event Id as GerarXML builds it, because this field names
        // the Id of the request being cancelled.
        g.wCampo(tcStr, QStringLiteral("P19"), QStringLiteral("idPedidoCancelado"), 54, 54, 1, d.idPedidoCancelado);
        g.wCampo(tcStr, QStringLiteral("P20"), QStringLiteral("nProt"), 15, 15, 1, d.nProt);
        break;
    case teComprEntregaNFe: {
        autorEvento(QStringLiteral("P20"), QStringLiteral("P21"), QStringLiteral("P22"), false);
        // With its offset a timestamp has 25 characters: 10 for the date, 1 for the T, 8 for the
        // time and 6 for an offset such as -03:00.
        g.wCampo(tcStr, QStringLiteral("P30"), QStringLiteral("dhEntrega"), 25, 25, 1,
                 comFuso(d.dhEntrega, d.cOrgaoAutor), QStringLiteral("Data de emissão"));
        g.wCampo(tcStr, QStringLiteral("P31"), QStringLiteral("nDoc"), 2, 20, 1, d.nDoc);
        g.wCampo(tcStr, QStringLiteral("P32"), QStringLiteral("xNome"), 2, 60, 1, d.xNome);
        g.wCampo(tcDe6, QStringLiteral("P33"), QStringLiteral("latGPS"), 1, 10, 0, d.latGPS);
        // One character longer than the latitude, as a longitude can have three digits before the
        // point: -123.456789 takes 11, -23.550520 takes 10.
        g.wCampo(tcDe6, QStringLiteral("P34"), QStringLiteral("longGPS"), 1, 11, 0, d.longGPS);
        g.wCampo(tcStr, QStringLiteral("P35"), QStringLiteral("hashComprovante"), 28, 28, 1, d.hashComprovante);
        g.wCampo(tcStr, QStringLiteral("P36"), QStringLiteral("dhHashComprovante"), 25, 25, 1,
                 comFuso(d.dhHashComprovante, d.cOrgaoAutor));
        break;
    }
    case teCancComprEntregaNFe:
        autorEvento(QStringLiteral("P20"), QStringLiteral("P21"), QStringLiteral("P22"), false);
        g.wCampo(tcStr, QStringLiteral("P23"), QStringLiteral("nProtEvento"), 15, 15, 1, d.nProtEvento);
        break;
    case teAtorInteressadoNFe:
        autorEvento(QStringLiteral("P20"), QStringLiteral("P21"), QStringLiteral("P22"), false);
        // One autXML group per entry; an empty list writes no group.
        for (int i = 0; i < d.autXML.Count(); ++i) {
            g.wGrupo(QStringLiteral("autXML"));
            g.wCampoCNPJCPF(QStringLiteral("P24"), QStringLiteral("P25"), digitos(d.autXML[i].CNPJCPF));
            g.wGrupo(QStringLiteral("/autXML"));
        }
        g.wCampo(tcStr, QStringLiteral("P26"), QStringLiteral("tpAutorizacao"), 1, 1, 1,
                 AutorizacaoToStr(d.tpAutorizacao));
        // The condition text accompanies only an authorisation that was granted, and it is the
        // fixed constant, not the xCondUso of the detail.
        if (d.tpAutorizacao == taPermite)
            g.wCampo(tcStr, QStringLiteral("P27"), QStringLiteral("xCondUso"), 1, 255, 1, kCondUsoAtorInteressado);
        break;
    default:
        break;
    }
}

// The XML is written to the end even when fields are invalid; the result only says whether any
// alert was raised. The text remains in FGerador.
bool TEventoNFe::GerarXML()
{
    TGerador &g = FGerador;
    // The generator is reused between calls. Alerts left from an earlier run would make this one
    // return false, so they and the old text go first.
    g.ListaDeAlertas().clear();
    g.SetArquivoFormatoXML(QString());
    // The same trimmed text is used for envEvento, evento, verEvento and detEvento, which keeps
    // the four versions equal.
    const QString versao = Versao.trimmed();
    g.wGrupo(QStringLiteral("envEvento xmlns=\"") + ns() + QStringLiteral("\" versao=\"") + versao
             + QLatin1Char('"'));
    g.wCampo(tcInt64, QStringLiteral("HP03"), QStringLiteral("idLote"), 1, 15, 1, idLote,
             QStringLiteral("Numero do Lote"));
    for (int i = 0; i < Evento.Count(); ++i) {
        TInfEventoCollectionItem &item = Evento[i];
        // Not const, because the Id built below is stored in the event as well as written.
        TInfEvento &ev = item.InfEvento;
        const QString chave = digitos(ev.chNFe);
        // Two letters, 6 digits of type, 44 of key and 2 of sequence make 54 characters. The
        // precision in the format pads the sequence: 1 becomes "01". A shorter key makes the Id
        // too short, which the check further down reports.
        ev.Id = QStringLiteral("ID") + ev.TipoEvento() + chave + QString::asprintf("%.2d", ev.nSeqEvento);
        g.wGrupo(QStringLiteral("evento xmlns=\"") + ns() + QStringLiteral("\" versao=\"") + versao
                 + QLatin1Char('"'));
        g.wGrupo(QStringLiteral("infEvento Id=\"") + ev.Id + QLatin1Char('"'));
        if (ev.Id.size() < 54)
            g.wAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), QString(), QStringLiteral("ID de Evento inválido"));
        g.wCampo(tcInt, QStringLiteral("HP08"), QStringLiteral("cOrgao"), 1, 2, 1, ev.cOrgao());
        g.wCampo(tcStr, QStringLiteral("HP09"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(ev.tpAmb),
                 QStringLiteral("Identificação do Ambiente"));
        // An event without an author is taken to come from the issuer, whose document is part of
        // the access key.
        QString autor = digitos(ev.CNPJ);
        if (autor.isEmpty())
            autor = ExtrairCNPJCPFChaveAcesso(chave);
        const int serie = ExtrairSerieChaveAcesso(chave);
        // Series 910 to 969 belong to notes whose issuer is identified by CPF. Such a CPF stands
        // in the 14-digit field with three zeros in front, so dropping 3 digits leaves the 11 that
        // make wCNPJouCPF write a CPF tag. Recipient events are excluded because their author is
        // not the issuer.
        if (autor.size() == 14 && serie >= 910 && serie <= 969 && !ehManifestacao(ev.tpEvento))
            autor = autor.mid(3, 11);
        wCNPJouCPF(g, QStringLiteral("HP11"), QStringLiteral("HP10"), autor);
        g.wCampo(tcStr, QStringLiteral("HP12"), QStringLiteral("chNFe"), 44, 44, 1, chave,
                 QStringLiteral("Chave do DFe"));
        if (!ValidarChave(chave))
            g.wAlerta(QStringLiteral("HP12"), QStringLiteral("chNFe"), QStringLiteral("Chave do DFe"),
                      QStringLiteral("Chave de NFe inválida"));
        // Uses the effective organ, so an event without a set organ still gets the offset of the
        // state in its key.
        g.wCampo(tcStr, QStringLiteral("HP13"), QStringLiteral("dhEvento"), 1, 50, 1, comFuso(ev.dhEvento, ev.cOrgao()));
        g.wCampo(tcStr, QStringLiteral("HP14"), QStringLiteral("tpEvento"), 6, 6, 1, ev.TipoEvento());
        g.wCampo(tcInt, QStringLiteral("HP15"), QStringLiteral("nSeqEvento"), 1, 2, 1, ev.nSeqEvento);
        g.wCampo(tcStr, QStringLiteral("HP16"), QStringLiteral("verEvento"), 1, 4, 1, versao);
        g.wGrupo(QStringLiteral("detEvento versao=\"") + versao + QLatin1Char('"'));
        g.wCampo(tcStr, QStringLiteral("HP19"), QStringLiteral("descEvento"), 4, 60, 1, ev.DescEvento());
        GerarDetEvento(ev);
        // The groups evento, infEvento and detEvento have been opened but not closed in this loop;
        // this call has to come after the last detail tag and receives the item's signature.
        FecharEventoDFe(g, item.signature, QStringLiteral("evento"));
    }
    g.wGrupo(QStringLiteral("/envEvento"));
    return g.ListaDeAlertas().isEmpty();
}

bool TEventoNFe::LerXML(const QString &CaminhoArquivo)
{
    QFile f(CaminhoArquivo);
    // A file that cannot be opened adds nothing to Evento, unlike a text that is read but cannot
    // be parsed.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Passes on raw bytes, as the encoding has to be determined from the content before there is
    // any text.
    return LerXMLFromString(CodificacaoXML::Decodificar(f.readAll()));
}

bool TEventoNFe::LerXMLFromString(const QString &AXML)
{
    // A temporary reader does the parsing, so this object's own fields stay untouched and only the
    // results are copied over.
    TRetEventoNFe ret;
    ret.Leitor().SetArquivo(AXML);
    const bool ok = ret.LerXml();
    // Reading appends: two calls leave two items. The item is added with its source text even when
    // parsing failed, so ok and not the count tells success.
    TInfEventoCollectionItem &item = Evento.New();
    item.XML = AXML;
    TInfEvento &e = item.InfEvento;
    e.CopiarDe(ret.InfEvento);
    // CopiarDe leaves these two out, so they follow by hand.
    e.Id = ret.InfEvento.Id;
    e.tpAmb = ret.InfEvento.tpAmb;
    item.signature.Assign(ret.signature);
    // An item has room for one answer, so only the first is taken; a text with an event alone has
    // none.
    if (ret.retEvento.Count() > 0)
        item.RetInfEvento.CopiarDe(ret.retEvento[0].RetInfEvento);
    return ok;
}

QString TEventoNFe::ObterNomeArquivo(TpcnTpEvento tpEvento) const
{
    const QString lote = QString::number(idLote);
    // Taken from the first event; without events the names based on the key consist of the suffix
    // alone.
    const QString chave = Evento.Count() > 0 ? Evento[0].InfEvento.chNFe : QString();
    switch (tpEvento) {
    // Corrections, cancellations and recipient events are named after the batch: batch 7 with
    // teCancSubst gives "7-can-eve.xml". EPEC and extension requests are named after the access
    // key instead.
    case teCCe: return lote + QStringLiteral("-cce.xml");
    case teCancelamento:
    case teCancSubst: return lote + QStringLiteral("-can-eve.xml");
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada: return lote + QStringLiteral("-man-des.xml");
    case teEPECNFe: return chave + QStringLiteral("-ped-epec.xml");
    case tePedProrrog1:
    case tePedProrrog2: return chave + QStringLiteral("-ped-prorr.xml");
    case teCanPedProrrog1:
    case teCanPedProrrog2: return chave + QStringLiteral("-can-prorr.xml");
    // Any type not listed throws rather than getting a made-up name, so a caller has to expect
    // EventoException, for example for teComprEntregaNFe.
    default: throw EventoException(QStringLiteral("Obter nome do arquivo de Evento não Implementado!"));
    }
}

// ---------------------------------------------------------------------------------------------------

namespace {

// This and the next readers look in the group last selected on the TLeitor with rExtrai, so a read
// depends on the extraction before it.
QString texto(TLeitor &l, const QString &tag) { return l.rCampo(tcStr, tag).toString(); }
int inteiro(TLeitor &l, const QString &tag) { return l.rCampo(tcInt, tag).toInt(); }
TDateTime dataHora(TLeitor &l, const QString &tag) { return l.rCampo(tcDatHor, tag).value<TDateTime>(); }
TpcnTipoAmbiente ambiente(const QString &s)
{
    bool ok = false;
    const TpcnTipoAmbiente a = StrToTpAmb(ok, s);
    // An unreadable environment counts as the test one, so missing data is never taken for
    // production.
    return ok ? a : taHomologacao;
}

QByteArray comDeclaracao(const QString &xml)
{
    QByteArray b = xml.toUtf8();
    // An extracted fragment starts at its own tag and gets a declaration to stand as a document;
    // text that already has one is left alone.
    if (!b.startsWith("<?xml"))
        b.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    return b;
}

} // namespace

bool TRetEventoNFe::LerXml()
{
    // Set once an event has been read, so a text with an event but no answer still succeeds. With
    // neither part the method returns false.
    bool resultado = false;
    try {
        TLeitor &l = FLeitor;
        // Both levels have to be found, because the fields are read from infEvento and not from
        // evento.
        if (!l.rExtrai(1, QStringLiteral("evento")).isEmpty() && !l.rExtrai(2, QStringLiteral("infEvento")).isEmpty()) {
            temEvento = true;
            InfEvento.Id = l.rAtributo(QStringLiteral("Id"));
            InfEvento.SetcOrgao(inteiro(l, QStringLiteral("cOrgao")));
            InfEvento.tpAmb = ambiente(texto(l, QStringLiteral("tpAmb")));
            InfEvento.CNPJ = texto(l, QStringLiteral("CNPJ"));
            // Both kinds of document share one field; when the event is written again, the length
            // tells them apart.
            if (InfEvento.CNPJ.isEmpty())
                InfEvento.CNPJ = texto(l, QStringLiteral("CPF"));
            InfEvento.chNFe = texto(l, QStringLiteral("chNFe"));
            InfEvento.dhEvento = dataHora(l, QStringLiteral("dhEvento"));
            InfEvento.tpEvento = TpEventoNFeDeCodigo(texto(l, QStringLiteral("tpEvento")));
            InfEvento.nSeqEvento = inteiro(l, QStringLiteral("nSeqEvento"));
            bool okv = false;
            const double ver = texto(l, QStringLiteral("verEvento")).toDouble(&okv);
            // Passing through a number normalises the version: "1.00" becomes "1". Text that is
            // not a number leaves the field empty.
            InfEvento.versaoEvento = okv ? QString::number(ver) : QString();
            const QString det = l.rExtrai(3, QStringLiteral("detEvento"));
            if (!det.isEmpty()) {
                TDetEvento &d = InfEvento.detEvento;
                d.versao = l.rAtributo(QStringLiteral("versao"));
                d.descEvento = texto(l, QStringLiteral("descEvento"));
                d.xCorrecao = texto(l, QStringLiteral("xCorrecao"));
                d.SetxCondUso(texto(l, QStringLiteral("xCondUso")));
                d.nProt = texto(l, QStringLiteral("nProt"));
                d.xJust = texto(l, QStringLiteral("xJust"));
                d.cOrgaoAutor = inteiro(l, QStringLiteral("cOrgaoAutor"));
                bool ok = false;
                const TpcnTipoAutor ta = StrToTipoAutor(ok, texto(l, QStringLiteral("tpAutor")));
                // An unknown or absent code keeps the value the detail already had, instead of the
                // converter's first row. tpNF and tpAutorizacao below follow the same rule.
                if (ok)
                    d.tpAutor = ta;
                d.verAplic = texto(l, QStringLiteral("verAplic"));
                d.dhEmi = dataHora(l, QStringLiteral("dhEmi"));
                const TpcnTipoNFe tn = StrToTpNF(ok, texto(l, QStringLiteral("tpNF")));
                if (ok)
                    d.tpNF = tn;
                d.dhEntrega = dataHora(l, QStringLiteral("dhEntrega"));
                d.nDoc = texto(l, QStringLiteral("nDoc"));
                d.xNome = texto(l, QStringLiteral("xNome"));
                d.latGPS = l.rCampo(tcDe6, QStringLiteral("latGPS")).toDouble();
                d.longGPS = l.rCampo(tcDe6, QStringLiteral("longGPS")).toDouble();
                d.hashComprovante = texto(l, QStringLiteral("hashComprovante"));
                d.dhHashComprovante = dataHora(l, QStringLiteral("dhHashComprovante"));
                d.nProtEvento = texto(l, QStringLiteral("nProtEvento"));
                const TAutorizacao au = StrToAutorizacao(ok, texto(l, QStringLiteral("tpAutorizacao")));
                if (ok)
                    d.tpAutorizacao = au;
                // the recipient's IE is inside dest; the issuer's is the first IE before it
                const qsizetype pDest = det.indexOf(QStringLiteral("<dest"));
                // A separate reader searches the part before dest, so l keeps detEvento as its
                // current group. Without a dest the whole detail is searched.
                TLeitor antes;
                antes.SetArquivo(pDest >= 0 ? det.left(pDest) : det);
                // Nothing has been extracted with this reader, so the group to search is set to
                // the whole text by hand.
                antes.SetGrupo(antes.Arquivo());
                d.IE = texto(antes, QStringLiteral("IE"));
                // From here on l is positioned inside dest, which is why the fields outside it
                // were read beforehand.
                if (!l.rExtrai(4, QStringLiteral("dest")).isEmpty()) {
                    d.dest.UF = texto(l, QStringLiteral("UF"));
                    d.dest.CNPJCPF = l.rCampoCNPJCPF();
                    d.dest.idEstrangeiro = texto(l, QStringLiteral("idEstrangeiro"));
                    d.dest.IE = texto(l, QStringLiteral("IE"));
                    d.vNF = l.rCampoCurrency(tcDe2, QStringLiteral("vNF"));
                    d.vICMS = l.rCampoCurrency(tcDe2, QStringLiteral("vICMS"));
                    d.vST = l.rCampoCurrency(tcDe2, QStringLiteral("vST"));
                } else {
                    // Selects detEvento again after the search for dest, so that the totals are
                    // looked up directly in the detail.
                    l.rExtrai(3, QStringLiteral("detEvento"));
                    d.vNF = l.rCampoCurrency(tcDe2, QStringLiteral("vNF"));
                    d.vICMS = l.rCampoCurrency(tcDe2, QStringLiteral("vICMS"));
                }
                // Occurrences are counted from 1, and the first empty extraction ends the loop.
                for (int n = 1;; ++n) {
                    if (l.rExtrai(4, QStringLiteral("autXML"), QString(), n).isEmpty())
                        break;
                    d.autXML.New().CNPJCPF = l.rCampoCNPJCPF();
                }
            }
            if (!l.rExtrai(2, QStringLiteral("Signature")).isEmpty()) {
                if (!l.rExtrai(3, QStringLiteral("Reference")).isEmpty())
                    signature.URI = l.rAtributo(QStringLiteral("URI"));
                // Reading the URI narrowed the reader to Reference, but the signature value and
                // the certificate lie outside it, so Signature is selected again.
                l.rExtrai(2, QStringLiteral("Signature"));
                signature.DigestValue = texto(l, QStringLiteral("DigestValue"));
                signature.SignatureValue = texto(l, QStringLiteral("SignatureValue"));
                signature.X509Certificate = texto(l, QStringLiteral("X509Certificate"));
            }
            resultado = true;
        }

        // A batch answer has retEnvEvento as its root, while a single answer has only retEvento;
        // the same header fields are then read from whichever was found.
        QString raiz = l.rExtrai(1, QStringLiteral("retEnvEvento"));
        if (raiz.isEmpty())
            raiz = l.rExtrai(1, QStringLiteral("retEvento"));
        // Without an answer the outcome is that of the event part alone.
        if (raiz.isEmpty())
            return resultado;
        versao = l.rAtributo(QStringLiteral("versao"));
        idLote = l.rCampo(tcInt64, QStringLiteral("idLote")).toLongLong();
        tpAmb = ambiente(texto(l, QStringLiteral("tpAmb")));
        verAplic = texto(l, QStringLiteral("verAplic"));
        cOrgao = inteiro(l, QStringLiteral("cOrgao"));
        cStat = inteiro(l, QStringLiteral("cStat"));
        xMotivo = texto(l, QStringLiteral("xMotivo"));
        for (int n = 1;; ++n) {
            const QString inf = l.rExtrai(2, QStringLiteral("infEvento"), QString(), n);
            if (inf.isEmpty())
                break;
            TRetInfEvento &r = retEvento.New().RetInfEvento;
            // Keeps this answer's own fragment, so it can be used apart from the batch.
            r.XML = comDeclaracao(inf);
            r.Id = l.rAtributo(QStringLiteral("Id"));
            r.tpAmb = ambiente(texto(l, QStringLiteral("tpAmb")));
            r.verAplic = texto(l, QStringLiteral("verAplic"));
            r.cOrgao = inteiro(l, QStringLiteral("cOrgao"));
            r.cStat = inteiro(l, QStringLiteral("cStat"));
            r.xMotivo = texto(l, QStringLiteral("xMotivo"));
            r.chNFe = texto(l, QStringLiteral("chNFe"));
            // A code outside the table becomes teNaoMapeado and does not stop the reading.
            r.tpEvento = TpEventoNFeDeCodigo(texto(l, QStringLiteral("tpEvento")));
            r.xEvento = texto(l, QStringLiteral("xEvento"));
            r.nSeqEvento = inteiro(l, QStringLiteral("nSeqEvento"));
            r.CNPJDest = texto(l, QStringLiteral("CNPJDest"));
            // A recipient identified by CPF comes under another tag but lands in the same field.
            if (r.CNPJDest.isEmpty())
                r.CNPJDest = texto(l, QStringLiteral("CPFDest"));
            r.emailDest = texto(l, QStringLiteral("emailDest"));
            r.cOrgaoAutor = inteiro(l, QStringLiteral("cOrgaoAutor"));
            r.dhRegEvento = dataHora(l, QStringLiteral("dhRegEvento"));
            r.nProt = texto(l, QStringLiteral("nProt"));
            for (int m = 1;; ++m) {
                const QString p = l.rExtrai(3, QStringLiteral("chNFePend"), QString(), m);
                if (p.isEmpty())
                    break;
                r.chNFePend.New().ChavePend = l.rCampo(tcStr, QStringLiteral("chNFePend")).toString();
                // Extracting chNFePend narrowed the reader, so the n-th infEvento is selected
                // again before the next search; otherwise it would look inside the key just read.
                l.rExtrai(2, QStringLiteral("infEvento"), QString(), n);
            }
        }
        // True means the answer was read, not that the event was accepted; acceptance has to be
        // judged by cStat.
        return true;
    } catch (const std::exception &) {
        // Fields and list items filled before the exception stay as they are, so after false the
        // contents may be partial.
        return false;
    }
}
