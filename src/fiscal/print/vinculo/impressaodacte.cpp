/*
 * Stands between one CT-e component and one DACTE print: the component's print calls go on to the
 * print with the CT-e model taken out of the component's item, and the print's questions are
 * answered from the component's current state. Both links are looked up again on each call, since
 * either may have become null. Print orders throw without their partner, while the counts and the
 * PDF name fall back to zero or empty. Events and the voiding are copied into print records that
 * this object holds, so the print gets pointers into it and owns nothing.
 */
#include "fiscal/print/vinculo/impressaodacte.h"

#include "fiscal/framework/pcnauxiliar.h"

#include <QDateTime>

namespace {

// "2024-05-02T10:20:30-03:00": the wall-clock time written, with its offset when it gives one.
TDateTime lerDataHora(const QString &texto)
{
    // The fixed format matches only 19 characters, so "2024-05-02T10:20:30-03:00" is parsed as
    // "2024-05-02T10:20:30"; with the offset left on, the parse would fail.
    const QString v = texto.trimmed();
    const QDateTime lido = QDateTime::fromString(v.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Empty or malformed text gives a default TDateTime, not an error, so a missing answer date
    // doesn't stop the print.
    if (!lido.isValid())
        return TDateTime();
    const TDateTime dt = TDateTime::fromQDateTime(lido);
    int fuso = 0;
    // The offset is looked for in the uncut text, because the 19 characters parsed above no longer
    // hold it.
    return LerFusoDataHora(v, fuso) ? dt.withOffset(fuso) : dt;
}

} // namespace

TImpressaoDACTe::TImpressaoDACTe(RIDOzCTe &ACTe, RIDOzCTeDACTEClass &ADACTE)
{
    // Two different links: the component's SetDACTE registers this object as its print, the
    // inherited one ties this object to the real print.
    ACTe.SetDACTE(this);
    SetDACTE(&ADACTE);
}

TImpressaoDACTe::~TImpressaoDACTe()
{
    // Unhooks only while the component still points here; if another hook has taken its place,
    // clearing the link would detach that one. A null component has already dropped the link.
    if (RIDOzCTe *c = CTe(); c && c->DACTE() == this)
        c->SetDACTE(nullptr);
}

// Turns a missing print into an exception, so the print orders below can use the reference without
// a check of their own.
RIDOzCTeDACTEClass &TImpressaoDACTe::impressao() const
{
    RIDOzCTeDACTEClass *d = ICTeImpressao::DACTE();
    if (!d)
        throw ERIDOzCTeException(QStringLiteral("Componente DACTE não associado."));
    return *d;
}

// For the getters that have no neutral answer without a component; those that have one test CTe()
// themselves.
RIDOzCTe &TImpressaoDACTe::componente() const
{
    RIDOzCTe *c = CTe();
    if (!c)
        throw ERIDOzCTeException(QStringLiteral("Componente CT-e não associado ao DACTE."));
    return *c;
}

// A null item is passed on as a null document by doc(), here and in the calls below.
void TImpressaoDACTe::ImprimirDACTe(::Conhecimento *AConhecimento) { impressao().ImprimirDACTe(doc(AConhecimento)); }
void TImpressaoDACTe::ImprimirDACTePDF(::Conhecimento *AConhecimento) { impressao().ImprimirDACTePDF(doc(AConhecimento)); }
void TImpressaoDACTe::ImprimirDACTePDF(QIODevice &AStream, ::Conhecimento *AConhecimento)
{
    impressao().ImprimirDACTePDF(&AStream, doc(AConhecimento));
}
void TImpressaoDACTe::ImprimirEVENTO(::Conhecimento *AConhecimento) { impressao().ImprimirEVENTO(doc(AConhecimento)); }
void TImpressaoDACTe::ImprimirEVENTOPDF(::Conhecimento *AConhecimento) { impressao().ImprimirEVENTOPDF(doc(AConhecimento)); }
void TImpressaoDACTe::ImprimirINUTILIZACAO(::Conhecimento *AConhecimento)
{
    impressao().ImprimirINUTILIZACAO(doc(AConhecimento));
}
void TImpressaoDACTe::ImprimirINUTILIZACAOPDF(::Conhecimento *AConhecimento)
{
    impressao().ImprimirINUTILIZACAOPDF(doc(AConhecimento));
}

QString TImpressaoDACTe::ArquivoPDF() const
{
    // Reads the link directly instead of through impressao(), so asking for the name with no print
    // linked gives an empty string, not an exception.
    const RIDOzCTeDACTEClass *d = ICTeImpressao::DACTE();
    return d ? d->ArquivoPDF() : QString();
}

int TImpressaoDACTe::QuantidadeConhecimentos() const
{
    RIDOzCTe *c = CTe();
    return c ? c->Conhecimentos().Count() : 0;
}

// Points into the component's own list, so what the print reads or changes is the component's
// document, not a copy.
cte::TCTe *TImpressaoDACTe::Conhecimento(int i) const { return &componente().Conhecimentos()[i].CTe(); }

void TImpressaoDACTe::DefinirNomeArqPDF(int i, const QString &arquivo)
{
    // An index outside the list is ignored. Without a component the count is 0, so the throwing
    // componente() isn't reached.
    if (i >= 0 && i < QuantidadeConhecimentos())
        componente().Conhecimentos()[i].NomeArqPDF = arquivo;
}

QString TImpressaoDACTe::GetNomeModeloDFe() const { return componente().GetNomeModeloDFe(); }
bool TImpressaoDACTe::EmissaoPathCTe() const { return componente().Configuracoes().Arquivos().EmissaoPathCTe; }
bool TImpressaoDACTe::AdicionarLiteral() const { return componente().Configuracoes().Arquivos().AdicionarLiteral; }

QString TImpressaoDACTe::GetPath(const QString &pasta, const QString &literal, const QString &cnpj, const QString &ie,
                                 const TDateTime &data, const QString &modelo) const
{
    return componente().Configuracoes().Arquivos().GetPath(pasta, literal, cnpj, ie, data, modelo);
}

// Works without a linked component, as the key comes from a static function given only the
// document.
QString TImpressaoDACTe::GerarChaveContingencia(const cte::TCTe &c) const { return RIDOzCTe::GerarChaveContingencia(c); }

int TImpressaoDACTe::QuantidadeEventos() const
{
    RIDOzCTe *c = CTe();
    const int n = c ? c->EventoCTe().Evento.Count() : 0;
    // Keeps one slot per event. Growing or shrinking a deque at its end leaves the other entries
    // in place, so pointers from Evento() stay valid for the events that remain.
    FEventos.resize(static_cast<size_t>(n));
    return n;
}

const TEventoCTeImpressao *TImpressaoDACTe::Evento(int i) const
{
    // This check also sizes FEventos, and the count is 0 without a component; both the slot and
    // CTe() used below depend on it.
    if (i < 0 || i >= QuantidadeEventos())
        return nullptr;
    // Copied again at each read, so later changes in the batch show up; an earlier pointer to the
    // same index then shows the new content too.
    FEventos[static_cast<size_t>(i)] = EventoCTeParaImpressao(*CTe()->EventoCTe().Evento[i]);
    return &FEventos[static_cast<size_t>(i)];
}

TEventoCTeImpressao EventoCTeParaImpressao(const cte::TInfEventoCollectionItem &AEvento)
{
    const cte::TInfEvento &e = AEvento.InfEvento;
    const cte::TDetEvento &d = e.detEvento;
    const cte::TRetInfEvento &r = AEvento.RetInfEvento;
    TEventoCTeImpressao p;
    p.Id = e.Id;
    p.chave = e.chCTe;
    p.dhEvento = e.dhEvento;
    p.tpEvento = e.tpEvento;
    p.nSeqEvento = e.nSeqEvento;
    p.tpAmbiente = e.tpAmb;
    p.cOrgao = e.cOrgao;
    // The protocol number from the event's detail; the one from the authority's answer goes to
    // retnProt below, and the two must not be mixed.
    p.nProt = d.nProt;
    p.xJust = d.xJust;
    p.vICMS = d.vICMS;
    p.vTPrest = d.vTPrest;
    p.vCarga = d.vCarga;
    p.UFIni = d.UFIni;
    p.UFFim = d.UFFim;
    p.xRegistro = d.xRegistro;
    p.nDoc = d.nDoc;
    p.xOBS = d.xOBS;
    for (int i = 0; i < d.infGTV.Count(); ++i)
        p.infGTV.append({d.infGTV[i]->nDoc, d.infGTV[i]->id});
    p.xNome = d.xNome;
    p.latitude = d.latitude.toDouble();
    p.longitude = d.longitude.toDouble();
    p.nProtCE = d.nProtCE;
    for (int i = 0; i < d.infCorrecao.Count(); ++i) {
        const cte::TInfCorrecaoCollectionItem &c = *d.infCorrecao[i];
        p.infCorrecao.append({c.grupoAlterado, c.campoAlterado, c.valorAlterado, c.nroItemAlterado});
    }
    p.cStat = r.cStat;
    p.xMotivo = r.xMotivo;
    p.retnProt = r.nProt;
    p.dhRegEvento = r.dhRegEvento;
    return p;
}

const TInutCTeImpressao *TImpressaoDACTe::InutCTe() const
{
    if (RIDOzCTe *c = CTe()) {
        const TCTeInutilizacao &inut = c->WebServices().Inutilizacao();
        // Replaces the held record only when the component's voiding has an ID; otherwise the
        // record last set, by hand or by an earlier read, stays and is what gets printed.
        if (!inut.ID.isEmpty())
            Inutilizacao = InutilizacaoCTeParaImpressao(inut, c->Configuracoes().WebServices().Ambiente());
    }
    return Inutilizacao.IDInutilizacao.isEmpty() ? nullptr : &Inutilizacao;
}

// The environment is a separate argument because InutCTe() takes it from the component's settings,
// not from the voiding itself.
TInutCTeImpressao InutilizacaoCTeParaImpressao(const TCTeInutilizacao &AInut, TpcnTipoAmbiente ATpAmb)
{
    TInutCTeImpressao p;
    p.IDInutilizacao = AInut.ID;
    p.tpAmb = ATpAmb;
    p.cUF = AInut.cUF;
    p.ano = AInut.Ano;
    p.Modelo = AInut.Modelo;
    p.Serie = AInut.Serie;
    p.nCTIni = AInut.NumeroInicial;
    p.nCTFin = AInut.NumeroFinal;
    p.cStat = AInut.cStat;
    p.xMotivo = AInut.xMotivo;
    p.nProt = AInut.Protocolo;
    p.dhRecbto = lerDataHora(AInut.dhRecbto);
    p.xJust = AInut.Justificativa();
    return p;
}
