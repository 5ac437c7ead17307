/*
 * Stands between one NF-e component and one of its prints: it passes print orders on with the NF-e
 * model taken from the component's item, and answers the print from the component's documents,
 * settings and addresses. The print's link may become null and is checked at each use, while the
 * component is held by reference. Events and the voiding are converted into records kept here and
 * refreshed when the print reads them, so the pointers it gets lead into this object.
 */
#include "fiscal/print/vinculo/impressaodanfe.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/nfe/component/inutilizacao.h"

// The component is bound by reference for this object's whole life and is used again in the
// destructor, so it has to outlive this object.
TImpressaoDANFe::TImpressaoDANFe(RIDOzNFe &ANFe, RIDOzDFeDANFeReport &ADANFe) : FNFe(ANFe)
{
    FNFe.DANFE = this;
    SetDANFE(&ADANFe);
}

TImpressaoDANFe::~TImpressaoDANFe()
{
    // Leaves the component alone when its DANFE already leads to another hook.
    if (FNFe.DANFE == this)
        FNFe.DANFE = nullptr;
}

RIDOzDFeDANFeReport &TImpressaoDANFe::impressao() const
{
    RIDOzDFeDANFeReport *d = INFeImpressao::DANFE();
    // The name in the message is built from the component's model name, so it follows the model
    // that the component reports.
    if (!d)
        throw ERIDOzNFeException(QStringLiteral("Componente DA") + FNFe.GetNomeModeloDFe() + QStringLiteral(" não associado."));
    return *d;
}

void TImpressaoDANFe::ImprimirDANFE(NotaFiscal *ANota) { impressao().ImprimirDANFE(doc(ANota)); }
void TImpressaoDANFe::ImprimirDANFEPDF(NotaFiscal *ANota) { impressao().ImprimirDANFEPDF(doc(ANota)); }
void TImpressaoDANFe::ImprimirEVENTO(NotaFiscal *ANota) { impressao().ImprimirEVENTO(doc(ANota)); }
void TImpressaoDANFe::ImprimirEVENTOPDF(NotaFiscal *ANota) { impressao().ImprimirEVENTOPDF(doc(ANota)); }
void TImpressaoDANFe::ImprimirINUTILIZACAO(NotaFiscal *ANota) { impressao().ImprimirINUTILIZACAO(doc(ANota)); }
void TImpressaoDANFe::ImprimirINUTILIZACAOPDF(NotaFiscal *ANota) { impressao().ImprimirINUTILIZACAOPDF(doc(ANota)); }

QString TImpressaoDANFe::ArquivoPDF() const
{
    // Bypasses impressao() so that a missing print gives an empty name instead of an exception.
    const RIDOzDFeDANFeReport *d = INFeImpressao::DANFE();
    return d ? d->ArquivoPDF() : QString();
}

int TImpressaoDANFe::QuantidadeNotas() const { return FNFe.NotasFiscais().Count(); }
TNFe *TImpressaoDANFe::Nota(int i) const { return &FNFe.NotasFiscais()[i].NFe(); }
QString TImpressaoDANFe::GetNomeModeloDFe() const { return FNFe.GetNomeModeloDFe(); }
bool TImpressaoDANFe::EmissaoPathNFe() const { return FNFe.Configuracoes().Arquivos().EmissaoPathNFe; }
bool TImpressaoDANFe::AdicionarLiteral() const { return FNFe.Configuracoes().Arquivos().AdicionarLiteral; }

QString TImpressaoDANFe::GetPath(const QString &pasta, const QString &literal, const QString &cnpj, const QString &ie,
                                 const TDateTime &data, const QString &modelo) const
{
    return FNFe.Configuracoes().Arquivos().GetPath(pasta, literal, cnpj, ie, data, modelo);
}

QString TImpressaoDANFe::GerarChaveContingencia(const TNFe &nfe) const { return FNFe.GerarChaveContingencia(nfe); }

QString TImpressaoDANFe::GetURLQRCode(int cUF, TpcnTipoAmbiente tpAmb, const QString &chave,
                                      const QString &destinatario, const TDateTime &dhEmi, Currency vNF,
                                      Currency vICMS, const QString &digestValue, double versao) const
{
    // the emission as the document's writer writes it (the same moment, in the state's zone)
    const QString emissao = DateTimeWithTimeZone(dhEmi, CodigoParaUF(cUF), FNFe.Configuracoes().WebServices().TimeZoneConf());
    // The component takes the emission as text, not as a TDateTime, hence the conversion above.
    return FNFe.GetURLQRCode(cUF, tpAmb, chave, destinatario, emissao, vNF, vICMS, digestValue, versao);
}

QString TImpressaoDANFe::GetURLConsultaNFCe(int cUF, TpcnTipoAmbiente tpAmb, double versao) const
{
    return FNFe.GetURLConsultaNFCe(cUF, tpAmb, versao);
}

int TImpressaoDANFe::QuantidadeEventos() const
{
    const int n = FNFe.EventoNFe().Evento.Count();
    // Adds and removes slots only at the end, which leaves the other deque entries in place. If
    // the batch grows from 1 event to 3, a pointer to event 0 stays valid; if it shrinks from 3 to
    // 1, the pointers to events 1 and 2 don't.
    while (static_cast<int>(FEventos.size()) < n)
        FEventos.emplace_back();
    while (static_cast<int>(FEventos.size()) > n)
        FEventos.pop_back();
    return n;
}

const TEventoNFeImpressao *TImpressaoDANFe::Evento(int i) const
{
    // The call to QuantidadeEventos() also brings FEventos to the batch's size, without which the
    // slot written below might not exist.
    if (i < 0 || i >= QuantidadeEventos())
        return nullptr;
    // Refilled at each read, so an answer that reached the event after an earlier read is printed
    // as well.
    FEventos[static_cast<size_t>(i)] = EventoParaImpressao(FNFe.EventoNFe().Evento[i]);
    return &FEventos[static_cast<size_t>(i)];
}

// Joins the event as sent with the authority's answer: the status, reason, protocol and
// registration date come from the answer, the rest from the request.
TEventoNFeImpressao EventoParaImpressao(const TInfEventoCollectionItem &AEvento)
{
    const TInfEvento &e = AEvento.InfEvento;
    const TRetInfEvento &r = AEvento.RetInfEvento;
    TEventoNFeImpressao p;
    p.chNFe = e.chNFe;
    p.ID = e.Id;
    p.tpAmb = e.tpAmb;
    p.cOrgao = e.cOrgao();
    p.dhEvento = e.dhEvento;
    p.tpEvento = e.tpEvento;
    p.nSeqEvento = e.nSeqEvento;
    p.versaoEvento = e.versaoEvento;
    p.xCondUso = e.detEvento.xCondUso();
    p.xCorrecao = e.detEvento.xCorrecao;
    p.xJust = e.detEvento.xJust;
    p.chNFeRef = e.detEvento.chNFeRef;
    p.destCNPJCPF = e.detEvento.dest.CNPJCPF;
    p.vNF = e.detEvento.vNF;
    p.vICMS = e.detEvento.vICMS;
    p.vST = e.detEvento.vST;
    p.cStat = r.cStat;
    p.xMotivo = r.xMotivo;
    p.nProt = r.nProt;
    p.dhRegEvento = r.dhRegEvento;
    return p;
}

const TInutNFeImpressao *TImpressaoDANFe::InutNFe() const
{
    const QString &proc = FNFe.WebServices().Inutilizacao().XML_ProcInutNFe;
    // With no processed voiding in the component, the record already held is used, whether set by
    // hand or left from an earlier read.
    if (!proc.isEmpty()) {
        TinutNFe inut;
        // Parsed into a local object first, so a text that can't be read throws and leaves the
        // held record as it was.
        if (!inut.LerXMLFromString(proc))
            throw ERIDOzNFeException(QStringLiteral("A resposta da inutilização não pôde ser lida para a impressão."));
        Inutilizacao = InutilizacaoParaImpressao(inut);
    }
    // A record without an ID counts as no voiding at all.
    return Inutilizacao.ID.isEmpty() ? nullptr : &Inutilizacao;
}

// The number range and justification come from the request part, the status, protocol and receipt
// date from the answer part.
TInutNFeImpressao InutilizacaoParaImpressao(TinutNFe &AInut)
{
    const TRetInutNFe &r = AInut.RetInutNFe();
    TInutNFeImpressao p;
    p.ID = AInut.IDInutilizacao;
    p.cUF = AInut.cUF;
    p.tpAmb = AInut.tpAmb;
    p.ano = AInut.ano;
    p.Modelo = AInut.modelo;
    p.Serie = AInut.serie;
    p.nNFIni = AInut.nNFIni;
    p.nNFFin = AInut.nNFFin;
    p.xJust = AInut.xJust;
    p.cStat = r.cStat;
    p.xMotivo = r.xMotivo;
    p.nProt = r.nProt;
    p.dhRecbto = r.dhRecbto;
    return p;
}
