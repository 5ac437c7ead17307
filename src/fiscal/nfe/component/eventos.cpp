// RIDOzNFe: sending the event batch, the correction letters and the cancellation.

#include "fiscal/nfe/component/nfeevento.h"
#include "fiscal/nfe/component/vira_nfe.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"

namespace {

// Takes the first DigestValue, or an empty string when a tag is missing. 13 is the length of the
// opening tag: with tags at 100 and 141, the 28 characters from 113 are returned.
QString digestDe(const QByteArray &xml)
{
    const qsizetype a = xml.indexOf("<DigestValue>");
    const qsizetype f = xml.indexOf("</DigestValue>", a);
    return a < 0 || f < 0 ? QString() : QString::fromLatin1(xml.mid(a + 13, f - a - 13));
}

} // namespace

// Completes the events from the loaded notes, lets the journal settle what it can, and only then
// sends. The batch must hold 1 to 20 events. Failures leave through Falhar or the rethrown
// exception, not through a false return.
bool RIDOzNFe::EnviarEvento(qint64 idLote)
{
    TEventoNFe &lote = EventoNFe();
    if (lote.Evento.Count() <= 0)
        Falhar(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    if (lote.Evento.Count() > 20)
        Falhar(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: ")
               + QString::number(lote.Evento.Count()));
    TNFeEnvEvento &s = WebServices().EnvEvento();
    s.idLote = idLote;
    for (int i = 0; i < lote.Evento.Count(); ++i) {
        TInfEvento &e = lote.Evento[i].InfEvento;
        if (e.nSeqEvento == 0)
            e.nSeqEvento = 1;
        // The configured environment replaces whatever the event carried, including the tpAmb
        // copied by EnviarCartaCorrecao.
        e.tpAmb = Configuracoes().WebServices().Ambiente();
        // With no notes loaded nothing is filled in below, so issuer, key and protocol must
        // already be in the event.
        if (NotasFiscais().Count() > 0) {
            const QString chave = VIRaUtil::OnlyNumber(e.chNFe);
            // An event without a key takes the first loaded note; one with a key must find its
            // note among those loaded.
            NotaFiscal *n = chave.isEmpty() ? &NotasFiscais()[0] : NotasFiscais().PorChave(chave);
            if (!n)
                Falhar(QStringLiteral("Não existe NFe com a chave [") + chave + QStringLiteral("] carregada"));
            if (e.CNPJ.trimmed().isEmpty())
                e.CNPJ = n->NFe().Emit.CNPJCPF;
            if (chave.isEmpty())
                e.chNFe = n->NumID();
            // A cancellation must quote the authorisation's protocol: the event's own is kept,
            // then the note's is tried, and the authority is consulted only when both are blank.
            if (e.tpEvento == teCancelamento && e.detEvento.nProt.trimmed().isEmpty()) {
                e.detEvento.nProt = n->NFe().procNFe.nProt;
                if (e.detEvento.nProt.trimmed().isEmpty()) {
                    TNFeConsulta &c = WebServices().Consulta();
                    c.SetNFeChave(e.chNFe);
                    if (!c.Executar())
                        Falhar(c.Msg());
                    e.detEvento.nProt = c.Protocolo;
                }
            }
        }
    }
    if (ResolverPeloDiario())
        return true;
    bool ok = false;
    try {
        ok = s.Executar();
    } catch (const DURIvOReDedodadur &) {
        // Events are marked as not sent only when that is known: all of them if nothing left,
        // otherwise those past the end of the signed list. With 3 events and 2 signed, only the
        // third is marked; the others keep their state, as the authority may have them. 52 digits
        // are type (6), key (44) and sequence (2).
        const TResultadoEnvio r = s.ResultadoEnvio();
        for (int i = 0; i < lote.Evento.Count(); ++i) {
            const QString id = VIRaUtil::OnlyNumber(lote.Evento[i].InfEvento.Id);
            if (r == TResultadoEnvio::NaoEnviado || (id.size() == 52 && i >= s.EventosAssinados().size()))
                DiarioEventos().AtualizarEstado(id, kEstadoNaoEnviado);
        }
        throw;
    }
    if (!ok)
        Falhar(s.Msg());
    return true;
}

// Replaces the current event batch with the letters held in CartaCorrecao, forcing each one's type
// to teCCe.
bool RIDOzNFe::EnviarCartaCorrecao(qint64 idLote)
{
    TEventoNFe &lote = EventoNFe();
    lote.Evento.Clear();
    const TEventoNFe &cce = CartaCorrecao().CCe;
    for (int i = 0; i < cce.Evento.Count(); ++i) {
        const TInfEvento &o = cce.Evento[i].InfEvento;
        TInfEvento &e = lote.Evento.New().InfEvento;
        e.CopiarDe(o);
        e.Id = o.Id;
        e.tpAmb = o.tpAmb;
        e.tpEvento = teCCe;
    }
    return EnviarEvento(idLote);
}

// Works on the first event of the batch, so the caller must have created it. True means the
// registered cancellation was taken, false that none was found; one with another digest ends in
// Falhar with its protocol.
bool RIDOzNFe::TomarCancelamentoRegistrado(const QString &AChave, const QString &ADigest)
{
    TInfEventoCollectionItem &item = EventoNFe().Evento[0];
    item.InfEvento.chNFe = AChave;
    QString protocolo;
    switch (TomarEventoRegistrado(item, ADigest, &protocolo)) {
    case TRegistrado::Tomado: return true;
    case TRegistrado::OutroDigest:
        Falhar(QStringLiteral("A NF-e ") + AChave + QStringLiteral(" foi cancelada por outro evento (protocolo ")
               + protocolo + QStringLiteral(")."));
    case TRegistrado::Nao: break;
    }
    return false;
}

// Goes note by note, each with a batch of its own, so afterwards EventoNFe holds just the last
// note's event. A failure stops the loop, and the notes before it stay cancelled.
bool RIDOzNFe::Cancelamento(const QString &AJustificativa, qint64 ALote)
{
    if (NotasFiscais().Count() == 0)
        Falhar(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"));
    for (int i = 0; i < NotasFiscais().Count(); ++i) {
        NotaFiscal &n = NotasFiscais()[i];
        const QString chave = n.NumID();
        TNFeConsulta &c = WebServices().Consulta();
        c.SetNFeChave(chave);
        // This consultation supplies the protocol to quote and tells whether the document is
        // already cancelled.
        if (!c.Executar())
            Falhar(c.Msg());
        const QString protocolo = c.Protocolo;
        const bool jaCancelada = CstatCancelada(c.cStat);
        EventoNFe().Evento.Clear();
        TInfEvento &e = EventoNFe().Evento.New().InfEvento;
        e.CNPJ = n.NFe().Emit.CNPJCPF;
        // The key's first two digits are the issuer's state code: a key beginning 35 gives 35,
        // used for the event's time as well.
        e.SetcOrgao(chave.left(2).toInt());
        e.dhEvento = AgoraNaUF(chave.left(2).toInt());
        e.chNFe = chave;
        e.tpEvento = teCancelamento;
        e.nSeqEvento = 1;
        e.detEvento.nProt = protocolo;
        e.detEvento.xJust = AJustificativa;
        // "ID", type 110111, the 44-digit key and the sequence, 54 characters in all; the final 01
        // has to agree with nSeqEvento.
        e.Id = QStringLiteral("ID110111") + chave + QStringLiteral("01");
        // a document already cancelled is not cancelled again: its registered cancellation is taken
        if (jaCancelada) {
            TomarCancelamentoRegistrado(chave, QString());
            continue;
        }
        TNFeEnvEvento &s = WebServices().EnvEvento();
        try {
            EnviarEvento(ALote);
        } catch (const std::exception &ex) {
            const QString transporte = QString::fromUtf8(ex.what());
            // The request may have arrived although its answer was lost. The digest of the bytes
            // signed here tells this event from somebody else's; if it is found registered, the
            // note counts as cancelled.
            if (s.ResultadoEnvio() == TResultadoEnvio::RespostaDesconhecida) {
                const QString digest = s.EventosAssinados().isEmpty() ? QString() : digestDe(s.EventosAssinados()[0]);
                if (TomarCancelamentoRegistrado(chave, digest))
                    continue;
            }
            // the transport's own text and code stay; the authority's reason is added when there is one
            QString msg = transporte;
            // The internal code wins over the HTTP one: HTTP 500 with internal code 0 shows 500,
            // with internal code 7 it shows 7.
            if (s.HTTPResultCode() != 0 || s.InternalErrorCode() != 0)
                msg += QStringLiteral(" (código %1)").arg(s.InternalErrorCode() != 0 ? s.InternalErrorCode()
                                                                                      : s.HTTPResultCode());
            if (!s.xMotivo.isEmpty() && !msg.contains(s.xMotivo))
                msg += QStringLiteral(" - ") + s.xMotivo;
            Falhar(msg);
        }
        const int cStat = EventoNFe().Evento[0].RetInfEvento.cStat;
        // Both codes say a cancellation already exists (573 duplicate event, 218 document already
        // cancelled), so the registered one is looked up. Other codes stay in RetInfEvento for the
        // caller to judge, as CancelarPendente does.
        if (cStat == 573 || cStat == 218) {
            const QString digest = s.EventosAssinados().isEmpty() ? QString() : digestDe(s.EventosAssinados()[0]);
            TomarCancelamentoRegistrado(chave, digest);
        }
    }
    return true;
}
