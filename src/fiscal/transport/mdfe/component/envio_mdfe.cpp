// The send of a manifest and of an event through the send journals: never issued twice.

#include "fiscal/transport/mdfe/component/vira_mdfe.h"

#include "fiscal/framework/component/enviodocumento.h"
#include "fiscal/framework/component/envioevento.h"
#include "platform/virautil.h"

using namespace mdfe;

TDiarioEnvio &RIDOzMDFe::Diario()
{
    return FDiarios.Documentos(Configuracoes().Arquivos().GetPathPendentes());
}

TDiarioEnvio &RIDOzMDFe::DiarioEventos()
{
    return FDiarios.Eventos(Configuracoes().Arquivos().GetPathPendentes());
}

// Queries one key and lets the journal settle its entry from the answer. Callers take true as this
// manifest's authorisation; false leaves them to go on or to fail. Events are switched off, so a
// query made for a send writes no event files.
bool RIDOzMDFe::ConsultarChave(Manifesto &AItem, const QString &AChave)
{
    TMDFeConsulta &q = WebServices().Consulta();
    q.MDFeChave = AChave;
    q.ExtrairEventos = false;
    q.Executar();
    // AnexarProtocolo also returns true for a denial, so Anexado alone does not prove an
    // authorisation: the item must also carry the queried key and a confirmed status before its
    // XML goes to the journal.
    return Diario().AssentarConsulta(AChave, q.cStat, q.Anexado && AItem.NumID() == AChave && AItem.Confirmado(),
                                     AItem.XMLOriginal());
}

namespace {

// A processed batch that confirmed none of the manifests: one line for each, as its protocol left it
// (number -> code - reason), so the clerk sees which manifest the authority refused and why.
QString NaoConfirmados(TManifestos &ALista)
{
    QString msg = QStringLiteral("Manifesto(s) não confirmado(s):\r\n");
    for (int i = 0; i < ALista.Count(); ++i) {
        Manifesto &m = ALista[i];
        // A manifest numbered 12 with status 301 gives "12->301-" and then its reason.
        if (!m.Confirmado())
            msg += QString::number(m.MDFe().Ide.nMDF) + QStringLiteral("->") + QString::number(m.cStat()) + QLatin1Char('-') +
                   m.Msg() + QStringLiteral("\r\n");
    }
    return msg;
}

} // namespace

// Asks for the batch's result by its receipt. True means authorised and stored; false means still
// in process (105), or a 204 whose key query settled nothing; other outcomes end in Falhar, which
// must throw because no return follows it. Callers tell the two false cases apart by the cStat of
// Retorno().
bool RIDOzMDFe::ConsultarRecibo(Manifesto &AItem, const QString &AChave, const QString &ARecibo)
{
    TMDFeRetRecepcao &r = WebServices().Retorno();
    r.Recibo = ARecibo;
    r.Executar();
    TDiarioEnvio &d = Diario();
    // The result of Executar is not used: TMDFeRetRecepcao::TratarResposta has put the protocol
    // into the manifest with the matching key, so the manifest's own status decides.
    if (AItem.Confirmado()) {
        d.GravarProcessado(AChave, AItem.XMLOriginal());
        return true;
    }
    if (r.cStat == 105)
        return false; // still in process: the entry keeps its receipt
    // an answer without a protocol is about the batch itself (its code and reason); one with a
    // protocol processed the batch and confirmed no manifest
    const QString motivo =
        r.XMLprotMDFe.isEmpty() ? QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo) : NaoConfirmados(Manifestos());
    if (r.cStat == 301 || r.cStat == 302) {
        // denied: the key is used up, its protocol kept in the model without an envelope
        d.AtualizarEstado(AChave, kEstadoRejeitado, ARecibo);
        Falhar(motivo);
    }
    // For 204 the entry is not marked rejected; the situation of the key itself decides.
    if (r.cStat == 204)
        return ConsultarChave(AItem, AChave);
    d.AtualizarEstado(AChave, kEstadoRejeitado, ARecibo);
    Falhar(motivo);
}

// Sends the single manifest of the list in a fixed order: take the key, settle an open entry,
// check the number under other keys, register the entry, then send. Moving the send ahead of one
// of these steps could issue the manifest twice.
bool RIDOzMDFe::Enviar(const QString &ALote, bool ASincrono, bool Imprimir)
{
    const int n = Manifestos().Count();
    if (n == 0)
        Falhar(MsgNenhumDocumento(QStringLiteral("MDF-e")));
    if (n > 1)
        Falhar(MsgDocumentosExcedidos(QStringLiteral("MDF-e"), n));
    Manifesto &m = Manifestos()[0];
    TDiarioEnvio &d = Diario();
    // The lock lives until the function returns, and chave below refers into it, so the object
    // must stay in this scope. The environment of the manifest is compared with the configured one
    // here, before any request.
    const TChaveTravada trava = AbrirEnvio(d, m, QStringLiteral("MDF-e"),
                                           m.MDFe().Ide.tpAmb == Configuracoes().WebServices().Ambiente(),
                                           [this](const QString &AMsg) { Falhar(AMsg); });
    const QString &chave = trava.Chave;

    // What a send before this one left open is settled first: a received batch by its receipt.
    TEntradaDiario aberta;
    if (d.Ler(chave, aberta) && aberta.Aberta()) {
        if (aberta.Estado == kEstadoRecibo && !aberta.Recibo.isEmpty()) {
            if (ConsultarRecibo(m, chave, aberta.Recibo))
                return true;
            // A false with 105 must stop here, since sending again would put a second batch beside
            // the one in process. With another code the old batch is no longer pending and the
            // send goes on.
            if (WebServices().Retorno().cStat == 105)
                Falhar(QStringLiteral("O lote do MDF-e %1 (recibo %2) ainda está em processamento.").arg(chave, aberta.Recibo));
        } else if (ConsultarChave(m, chave))
            return true;
    }
    const TEntradaDiario minha = EntradaDeEnvio(chave, ALote, m.XMLAssinado(), m.MDFe().Emit.CNPJCPF, 58,
                                                m.MDFe().Ide.serie, m.MDFe().Ide.nMDF);
    // Returns only the status of the other key and leaves the journal alone, unlike
    // ConsultarChave.
    auto consultar = [this](const QString &AOutra) {
        TMDFeConsulta &q = WebServices().Consulta();
        q.MDFeChave = AOutra;
        q.ExtrairEventos = false;
        q.Executar();
        return q.cStat;
    };
    auto autorizado = [](int ACStat) { return cStatProcessado(ACStat) || ACStat == 132; };
    QString outra;
    // The same series and number may have been authorised under a different key; if so, nothing is
    // registered or sent, and the other key goes into the message.
    if (NumeroAutorizadoSobOutraChave(d, minha, consultar, autorizado, outra))
        Falhar(MsgNumeroAutorizado(minha, outra));
    // The entry is written before the request, so an interrupted send leaves a trace that the next
    // call settles first.
    RegistrarEnvioPeloDiario(d, minha, m.XMLAssinado());

    TMDFeRecepcao &r = WebServices().Enviar();
    // The batch number comes from the entry, so the journal and the request agree.
    r.Lote = minha.Lote;
    r.Sincrono = ASincrono;
    // the batch may have been received: one query decides, never a second send; failing, the entry
    // stays open for the next send
    auto consultarChave = [&] { return ConsultarChave(m, chave); };
    const TDesfechoEnvio desfecho = ExecutarEnvioPeloDiario(d, chave, r, consultarChave);
    if (desfecho == TDesfechoEnvio::Assentado)
        return true;
    const bool ok = desfecho == TDesfechoEnvio::Aceito;
    // In this mode TMDFeRecepcao::TratarResposta accepts only 103: the batch was received, and
    // nothing is known yet of the manifest.
    if (ok && !ASincrono) {
        // The receipt is stored before the first query for the result. If that query throws, the
        // next send finds the receipt and resumes from it.
        d.AtualizarEstado(chave, kEstadoRecibo, r.Recibo);
        if (ConsultarRecibo(m, chave, r.Recibo)) {
            if (Imprimir && DAMDFE())
                m.Imprimir();
            return true;
        }
        Falhar(QStringLiteral("O lote do MDF-e %1 (recibo %2) ainda está em processamento.").arg(chave, r.Recibo));
    }
    // A synchronous answer can be processed without being an authorisation, so Confirmado is
    // tested as well; a denial falls through to the refusal below.
    if (ok && m.Confirmado()) {
        d.GravarProcessado(chave, m.XMLOriginal());
        if (Imprimir && DAMDFE())
            m.Imprimir();
        return true;
    }
    // A refusal may still concern a key that is already authorised, so the journal step is given
    // the query and can settle it as true.
    if (AssentarRecusaPeloDiario(d, chave, r.cStat, consultarChave))
        return true;
    Falhar(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo));
}

// With a key, the list is emptied first, so the answer has no loaded manifest to attach to.
// Without one, each loaded manifest is queried in turn and cStat ends as that of the last. True
// says only that the queries ran; the caller reads the situation from Consulta().
bool RIDOzMDFe::Consultar(const QString &AChave, bool AExtrairEventos)
{
    if (Manifestos().Count() == 0 && AChave.isEmpty())
        Falhar(QStringLiteral("ERRO: Nenhum MDF-e ou Chave Informada!"));
    TMDFeConsulta &q = WebServices().Consulta();
    if (!AChave.isEmpty()) {
        Manifestos().Clear();
        q.MDFeChave = AChave;
        q.ExtrairEventos = AExtrairEventos;
        q.Executar();
        return true;
    }
    for (int i = 0; i < Manifestos().Count(); ++i) {
        q.MDFeChave = Manifestos()[i].NumID();
        q.ExtrairEventos = AExtrairEventos;
        q.Executar();
    }
    return true;
}

// Looks for the event among those registered for the key, matched by type, sequence and digest.
// When found, its envelope goes to the event service, as if just answered, and to the journal;
// when not, nothing changes and false is returned.
bool RIDOzMDFe::AssentarEvento(const QString &AId, const QString &AChave, const QString &ATpEvento, int ANSeq,
                               const QString &ADigest)
{
    TMDFeConsulta &q = WebServices().Consulta();
    q.MDFeChave = AChave;
    q.ExtrairEventos = false;
    q.Executar();
    const QByteArray proc = q.ProcEvento(ATpEvento, ANSeq, ADigest);
    if (proc.isEmpty())
        return false;
    WebServices().EnvEvento().Assentar(proc);
    DiarioEventos().GravarProcEvento(AId, proc);
    return true;
}

bool RIDOzMDFe::EnviarEvento(qint64 idLote)
{
    TEventoMDFe &ev = EventoMDFe();
    const int n = ev.Evento.Count();
    if (n < 1)
        Falhar(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    if (n > 1)
        Falhar(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: %1").arg(n));
    TMDFeEnvEvento &e = WebServices().EnvEvento();
    // Drops the envelope of an earlier event, which the Aceito test below would otherwise read.
    e.Clear();
    e.idLote = idLote;
    TInfEvento &inf = ev.Evento.Items(0)->InfEvento;
    if (inf.nSeqEvento == 0)
        inf.nSeqEvento = 1;
    inf.tpAmb = Configuracoes().WebServices().Ambiente();
    // With manifests loaded, blank event fields are filled from the one named by the key, or from
    // the first when no key was given. With an empty list the caller's values stay as they are.
    if (Manifestos().Count() > 0) {
        const QString digitos = VIRaUtil::OnlyNumber(inf.chMDFe);
        Manifesto *m = &Manifestos()[0];
        if (!digitos.isEmpty()) {
            m = Manifestos().PorChave(digitos);
            if (!m)
                Falhar(QStringLiteral("Não existe MDFe com a chave [") + digitos + QStringLiteral("] carregado"));
        }
        if (inf.CNPJCPF.trimmed().isEmpty())
            inf.CNPJCPF = m->MDFe().Emit.CNPJCPF;
        // the key as the manifest's digits: one written with punctuation would go out invalid
        inf.chMDFe = digitos.isEmpty() ? m->NumID() : digitos;
        // A cancellation needs the authorisation protocol: the caller's value comes first, then
        // the manifest's, and only then a query of the key.
        if (inf.detEvento.nProt.trimmed().isEmpty() && inf.tpEvento == teCancelamento) {
            inf.detEvento.nProt = m->MDFe().procMDFe.nProt;
            if (inf.detEvento.nProt.trimmed().isEmpty()) {
                TMDFeConsulta &q = WebServices().Consulta();
                q.MDFeChave = inf.chMDFe;
                if (!q.Executar())
                    Falhar(q.Msg());
                inf.detEvento.nProt = q.Protocolo;
            }
        }
    }
    // Must come before the lines below: Id, Digest and XMLAssinado are its results, and the same
    // signed bytes are sent later.
    e.Preparar();
    const QString id = VIRaUtil::OnlyNumber(e.Id);
    const QString chave = VIRaUtil::OnlyNumber(inf.chMDFe);
    const QString tipo = inf.TipoEvento();
    const int seq = inf.nSeqEvento;
    TEnvioEvento envio = EnvioDeEvento(e, e.Id, idLote, e.Digest, inf.CNPJCPF, 58, e.XMLAssinado);
    // The functions read e when they are called, after the request, so they see the answer and not
    // the state of this moment.
    envio.Aceito = [&e] { return !e.ProcEventoMDFe.isEmpty() && (e.cStat == 135 || e.cStat == 136); };
    envio.ProcEvento = [&e] { return e.ProcEventoMDFe; };
    envio.cStat = [&e] { return e.cStat; };
    envio.Assentar = [&](const QString &digest) { return AssentarEvento(id, chave, tipo, seq, digest); };
    // EmUso has no break because Falhar throws; Recusado leaves the switch for the final error.
    switch (EnviarEventoPeloDiario(DiarioEventos(), envio)) {
    case TDesfechoEvento::Registrado: return true;
    case TDesfechoEvento::EmUso: Falhar(MsgEventoEmUso(e.Id));
    case TDesfechoEvento::Recusado: break;
    }
    Falhar(QStringLiteral("%1 - %2").arg(e.cStat).arg(e.xMotivo));
}
