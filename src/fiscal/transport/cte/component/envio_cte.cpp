// The send of a CT-e through the send journal: never issued twice.

#include "fiscal/transport/cte/component/vira_cte.h"

#include "fiscal/framework/component/enviodocumento.h"
#include "fiscal/framework/component/envioevento.h"
#include "platform/virautil.h"

#include <QDir>

#include <algorithm>

namespace {

// The key a 539 names ("[chCTe:...]"), digits only.
QString chaveNomeada(const QString &xMotivo)
{
    const qsizetype p = xMotivo.indexOf(QLatin1String("chCTe:"));
    // The marker is 6 characters long, and at most 44 more are taken, the length of a full key.
    // When the text ends sooner, a closing bracket caught in those 44 is dropped by the digit
    // filter. A message without the marker gives an empty string.
    return p < 0 ? QString() : VIRaUtil::OnlyNumber(xMotivo.mid(p + 6, 44));
}

} // namespace

// The pending folder is read from the configuration on each call. It has to stay the same during a
// send: Enviar and EnviarLote hold their own reference while ConsultarChave and
// ConsultarReciboDoLote ask for the journal again.
TDiarioEnvio &RIDOzCTe::Diario()
{
    return FDiarios.Documentos(Configuracoes().Arquivos().GetPathPendentes());
}

// Events are journaled apart from the documents, though from the same pending folder.
TDiarioEnvio &RIDOzCTe::DiarioEventos()
{
    return FDiarios.Eventos(Configuracoes().Arquivos().GetPathPendentes());
}

// Queries the key at the authority and lets the journal decide from the status whether its entry
// is settled. True means the caller has nothing left to send for this key.
bool RIDOzCTe::ConsultarChave(Conhecimento &AItem, const QString &AChave)
{
    TCTeConsulta &q = WebServices().Consulta();
    q.CTeChave = AChave;
    q.Executar();
    // Anexado alone says only that some loaded document took the protocol. The key and Processado
    // are tested too, so the XML of this item is reported as authorised only when it is the one
    // the answer belongs to.
    return Diario().AssentarConsulta(AChave, q.cStat, q.Anexado && AItem.NumID() == AChave && AItem.Processado(),
                                     AItem.XMLOriginal());
}

// The entry takes the signed bytes, so the document must be signed before this is called.
TEntradaDiario RIDOzCTe::EntradaDe(Conhecimento &AItem, const QString &ALote)
{
    const cte::TIde &ide = AItem.CTe().ide;
    return EntradaDeEnvio(AItem.NumID(), ALote, AItem.XMLAssinado(), AItem.CTe().Emit.CNPJ, ide.modelo, ide.serie, ide.nCT);
}

// Raises when the journal knows the same number under another key and the authority confirms that
// key as processed. It runs before the new entry is written and before the request goes out.
void RIDOzCTe::ConferirNumero(const TEntradaDiario &AEntrada)
{
    // Only the status is handed back. The query goes through the shared Consulta service, so
    // whatever an earlier query left there is replaced.
    auto consultar = [this](const QString &AChave) {
        TCTeConsulta &q = WebServices().Consulta();
        q.CTeChave = AChave;
        q.Executar();
        return q.cStat;
    };
    QString outra;
    if (NumeroAutorizadoSobOutraChave(Diario(), AEntrada, consultar, &RIDOzCTe::cStatProcessado, outra))
        Falhar(MsgNumeroAutorizado(AEntrada, outra));
}

// Sends the single loaded document, or passes the list to EnviarLote. The steps run in a fixed
// order: lock the key, settle an open entry, check the number, journal the signed bytes, send,
// then record the outcome. Failures are raised; a return is always true.
bool RIDOzCTe::Enviar(const QString &ALote, bool Imprimir, bool ASincrono)
{
    const int n = Conhecimentos().Count();
    if (n == 0)
        Falhar(MsgNenhumDocumento(QStringLiteral("CT-e")));
    // a CT-e OS or a GTV-e always goes alone to its own service; from 4.00 every send is synchronous
    if (!ASincrono && Configuracoes().Geral().VersaoDF < TVersaoCTe::ve400 && Conhecimentos()[0].CTe().ide.modelo == 57)
        return EnviarLote(ALote, Imprimir);
    // Also reached with ASincrono false under layout 4.00, where a list of several documents is
    // refused and not sent as a batch.
    if (n > 1)
        Falhar(MsgDocumentosExcedidos(QStringLiteral("CT-e"), n));
    Conhecimento &k = Conhecimentos()[0];
    TDiarioEnvio &d = Diario();
    const TChaveTravada trava = AbrirEnvio(d, k, QStringLiteral("CT-e"),
                                           k.CTe().ide.tpAmb == Configuracoes().WebServices().Ambiente(),
                                           [this](const QString &AMsg) { Falhar(AMsg); });
    // A reference into trava, so it is valid only while that object lives, which is until the
    // method ends.
    const QString &chave = trava.Chave;

    // What a send before this one left open is settled first.
    TEntradaDiario aberta;
    // A settled key ends the send here with no new request. When the query does not settle it, the
    // send goes on.
    if (d.Ler(chave, aberta) && aberta.Aberta() && ConsultarChave(k, chave))
        return true;
    const TEntradaDiario minha = EntradaDe(k, ALote);
    ConferirNumero(minha);
    // The entry must exist before the request leaves: if the process stops in between, the next
    // call finds it open and queries the key first.
    RegistrarEnvioPeloDiario(d, minha, k.XMLAssinado());

    TCTeRecepcao &r = WebServices().Enviar();
    // The batch number comes from the entry, so the request and the journal carry the same one.
    r.Lote = minha.Lote;
    // the request may have been authorised: one query decides; failing, the entry stays open
    auto consultarChave = [&] { return ConsultarChave(k, chave); };
    switch (ExecutarEnvioPeloDiario(d, chave, r, consultarChave)) {
    case TDesfechoEnvio::Assentado:
        return true;
    case TDesfechoEnvio::Aceito:
        // The authorised XML replaces the open entry only when the document really holds its
        // protocol.
        if (k.Processado())
            d.GravarProcessado(chave, k.XMLOriginal());
        if (Imprimir && DACTE() && k.Confirmado())
            k.Imprimir();
        return true;
    case TDesfechoEnvio::Recusado:
        break;
    }
    // 539 means the number belongs to another key, so querying this key would settle nothing. The
    // entry is closed as rejected and the other key is shown to the user.
    if (r.cStat == 539) {
        d.AtualizarEstado(chave, kEstadoRejeitado);
        Falhar(QStringLiteral("%1 - %2\r\nNúmero já usado pela chave %3").arg(r.cStat).arg(r.xMotivo, chaveNomeada(r.xMotivo)));
    }
    // Any other refusal is recorded here, and consultarChave decides when the status calls for
    // asking the authority about the key. True means the document turned out to be authorised
    // after all.
    if (AssentarRecusaPeloDiario(d, chave, r.cStat, consultarChave))
        return true;
    Falhar(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo));
}

// --- batch of the layouts before 4.00 -----------------------------------------------------------------

void RIDOzCTe::ExigirEsquemasDoLote(Conhecimento &AItem)
{
    const double versao = AItem.CTe().infCTe.versao;
    const QString pasta = Configuracoes().Arquivos().PathSchemas();
    // Two decimals are forced to match the file names: version 3 gives "_v3.00.xsd".
    const QString sufixo = QStringLiteral("_v") + QString::number(versao, 'f', 2) + QStringLiteral(".xsd");
    QStringList exigidos{NomeServicoToNomeSchema(LayOutToServico(LayCTeRecepcao)) + sufixo};
    const cte::TIde &ide = AItem.CTe().ide;
    // Only these two types require the schema of the transport mode as well. When the mode cannot
    // be identified, just the batch schema is demanded.
    if (ide.tpCTe == tcNormal || ide.tpCTe == tcSubstituto) {
        const TSchemaCTe modal = IdentificaSchemaModal(QString::fromUtf8(AItem.XMLAssinado()));
        if (modal != TSchemaCTe::schErro)
            exigidos.append(SchemaCTeToStr(modal) + sufixo);
    }
    // The folder is listed once and names are compared without regard to case, so the check also
    // works on a case-sensitive file system. A folder that does not exist lists nothing, and the
    // first required schema is then reported as absent.
    const QStringList presentes = QDir(pasta).entryList(QDir::Files);
    for (const QString &nome : exigidos) {
        const bool achado = std::any_of(presentes.cbegin(), presentes.cend(), [&](const QString &a) {
            return a.compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (!achado)
            Falhar(QStringLiteral("O lote do layout %1 não pode ser validado: falta o schema \"%2\" na pasta de schemas "
                                  "\"%3\" (Configuracoes.Arquivos.PathSchemas). Coloque nela os schemas do layout %1 "
                                  "ou envie pelo layout 4.00.")
                       .arg(QString::number(versao, 'f', 2), nome, pasta));
    }
}

// Polls one receipt and carries the result to the journal. The answer stays in the Retorno
// service, where EnviarLote reads its cStat afterwards.
void RIDOzCTe::ConsultarReciboDoLote(const QString &ARecibo)
{
    TCTeRetRecepcao &ret = WebServices().Retorno();
    ret.Clear();
    ret.Recibo = ARecibo;
    ret.Executar();
    TDiarioEnvio &d = Diario();
    for (int i = 0; i < Conhecimentos().Count(); ++i) {
        Conhecimento &k = Conhecimentos()[i];
        TEntradaDiario e;
        // Entries of another receipt, or already settled, are left alone: the loaded list may mix
        // documents of several batches.
        if (!d.Ler(k.NumID(), e) || e.Recibo != ARecibo || !e.Incerta())
            continue;
        // A document that is neither processed nor given a status of its own in a 104 answer keeps
        // its entry open, as happens while the batch answers 105.
        if (k.Processado())
            d.GravarProcessado(k.NumID(), k.XMLOriginal());
        else if (ret.cStat == 104 && k.cStat() > 0)
            d.AtualizarEstado(k.NumID(), kEstadoRejeitado, ARecibo); // refused in the batch: may go again
    }
}

bool RIDOzCTe::EnviarLote(const QString &ALote, bool Imprimir)
{
    TConhecimentos &lista = Conhecimentos();
    const int n = lista.Count();
    if (n > 50)
        Falhar(QStringLiteral("ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: %1").arg(n));
    // The whole list is checked before anything is signed, so a wrong document at the end leaves
    // the earlier ones untouched.
    for (int i = 0; i < n; ++i) {
        Conhecimento &k = lista[i];
        if (k.CTe().ide.modelo != 57)
            Falhar(QStringLiteral("O documento %1 do lote não é um CT-e (modelo %2): o CT-e OS e a GTV-e vão sozinhos, "
                                  "cada um ao seu serviço.")
                       .arg(i + 1)
                       .arg(k.CTe().ide.modelo));
        if (k.CTe().ide.tpAmb != Configuracoes().WebServices().Ambiente())
            Falhar(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                  "(Configuracoes.WebServices.Ambiente)"));
    }
    // Signing, the schema check and validation are separate passes in this order.
    // ExigirEsquemasDoLote reads the signed bytes, and a schema absent from the folder is named
    // before Validar needs it. A failure up to here leaves no lock and no journal entry.
    for (int i = 0; i < n; ++i)
        if (!lista[i].EstaAssinado())
            lista[i].Assinar();
    for (int i = 0; i < n; ++i)
        ExigirEsquemasDoLote(lista[i]);
    for (int i = 0; i < n; ++i)
        lista[i].Validar();

    TDiarioEnvio &d = Diario();
    QStringList travadas;
    // Releases the locks on every way out, including the exceptions of Falhar. It refers to the
    // list, so keys added later are released too.
    struct Destravar {
        TDiarioEnvio &d;
        QStringList &chaves;
        ~Destravar()
        {
            for (const QString &c : chaves)
                d.Destravar(c);
        }
    } destravar{d, travadas};
    for (int i = 0; i < n; ++i) {
        const QString chave = lista[i].NumID();
        // Tested before Travar, so a repeated document is reported as a repetition and not as a
        // send by another instance.
        if (travadas.contains(chave))
            Falhar(QStringLiteral("O CT-e %1 está mais de uma vez no lote.").arg(chave));
        if (!d.Travar(chave))
            Falhar(QStringLiteral("O CT-e %1 está sendo enviado por outra instância.").arg(chave));
        // Added only once the lock is held; a key locked by another instance must never be
        // released from here.
        travadas.append(chave);
    }
    auto imprimir = [&] {
        if (Imprimir && DACTE())
            for (int i = 0; i < n; ++i)
                if (lista[i].Confirmado())
                    lista[i].Imprimir();
    };

    // 1. What a send before this one left open is settled first: a received batch by its receipt
    // (each receipt polled once), any other entry by one query of its key.
    QStringList recibos;
    for (int i = 0; i < n; ++i) {
        Conhecimento &k = lista[i];
        const QString chave = k.NumID();
        TEntradaDiario aberta;
        if (k.Processado() || !d.Ler(chave, aberta) || !aberta.Aberta())
            continue;
        if (aberta.Estado == kEstadoRecibo && !aberta.Recibo.isEmpty()) {
            // Fifty documents of one batch share a receipt and cost a single poll, since that poll
            // updates all of them.
            if (!recibos.contains(aberta.Recibo)) {
                recibos.append(aberta.Recibo);
                ConsultarReciboDoLote(aberta.Recibo);
            }
            if (k.Processado())
                continue;
            const TCTeRetRecepcao &ret = WebServices().Retorno();
            if (ret.cStat == 105)
                Falhar(QStringLiteral("O lote do CT-e %1 (recibo %2) ainda está em processamento.").arg(chave, aberta.Recibo));
            if (ret.cStat == 104 && k.cStat() > 0)
                continue; // refused in that batch: goes again below
        }
        // The result is not needed: the next pass looks at Processado to see what is still to be
        // sent.
        ConsultarChave(k, chave);
    }

    // 2. The number of each document under another key still open: that key decides.
    QList<TEntradaDiario> minhas;
    for (int i = 0; i < n; ++i) {
        Conhecimento &k = lista[i];
        if (k.Processado())
            continue;
        const TEntradaDiario e = EntradaDe(k, ALote);
        ConferirNumero(e);
        // With 10 documents of which 3 are processed, 7 entries are collected, and the send stops
        // below reporting 3 of 10.
        minhas.append(e);
    }
    if (minhas.isEmpty()) {
        imprimir();
        return true;
    }
    // the documents settled above stay out of the batch: the authority holds them already
    if (minhas.size() < n)
        Falhar(QStringLiteral("%1 dos %2 CT-e do lote já estavam autorizados; retire-os do lote e envie os demais.")
                   .arg(n - minhas.size())
                   .arg(n));

    // 3. All the signed bytes and states in one synced group before the batch leaves.
    QList<QPair<TEntradaDiario, QByteArray>> entradas;
    // The sizes are equal at this point, so entry i and document i are the same CT-e.
    for (int i = 0; i < n; ++i)
        entradas.append(qMakePair(minhas[i], lista[i].XMLAssinado()));
    RegistrarEnvioPeloDiario(d, entradas);
    auto estadoDeTodos = [&](const QString &estado, const QString &recibo = QString()) {
        for (int i = 0; i < n; ++i)
            if (!lista[i].Processado())
                d.AtualizarEstado(lista[i].NumID(), estado, recibo);
    };
    // After a lost answer or a duplicate: one query per key; true when all came out authorised.
    TChavesDoEnvio chaves;
    chaves.Marcar = [&](const QString &estado) { estadoDeTodos(estado); };
    chaves.Consultar = [&] {
        bool todos = true;
        // The query stands to the left of the && so that every key is asked. With the operands
        // swapped, the first failure would skip the remaining keys and leave their entries
        // unsettled.
        for (int i = 0; i < n; ++i)
            todos = ConsultarChave(lista[i], lista[i].NumID()) && todos;
        return todos;
    };

    TCTeRecepcao &r = WebServices().Enviar();
    r.Clear();
    r.Lote = VIRaUtil::OnlyNumber(ALote);
    // Selects the batch message answered with a receipt; the service's default is the synchronous
    // one.
    r.Sincrono = false;
    // the batch may have been received: the keys decide, never a second batch; failing, the entries
    // stay open for the next send
    const TDesfechoEnvio desfecho = ExecutarEnvioPeloDiario(r, chaves);
    if (desfecho == TDesfechoEnvio::Assentado) {
        imprimir();
        return true;
    }
    if (desfecho == TDesfechoEnvio::Recusado) {
        if (r.cStat == 539) {
            // The refusal covers the whole batch, so each entry not yet processed is closed, not
            // just that of the offending number.
            estadoDeTodos(kEstadoRejeitado);
            Falhar(QStringLiteral("%1 - %2\r\nNúmero já usado pela chave %3").arg(r.cStat).arg(r.xMotivo, chaveNomeada(r.xMotivo)));
        }
        // the batch refused: the authority holds none of them (a duplicate decided by the keys)
        if (AssentarRecusaPeloDiario(r.cStat, chaves)) {
            imprimir();
            return true;
        }
        Falhar(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo));
    }

    // 4. Received: the receipt in each entry, then polled.
    estadoDeTodos(kEstadoRecibo, r.Recibo);
    // The receipt has to be in the entries first: ConsultarReciboDoLote finds them by it, and if
    // polling is interrupted the next send resumes from it.
    ConsultarReciboDoLote(r.Recibo);
    const TCTeRetRecepcao &ret = WebServices().Retorno();
    // Collects everything not confirmed, whether refused or merely unanswered. The status of the
    // receipt, tested below, tells the two apart.
    QStringList recusados;
    for (int i = 0; i < n; ++i)
        if (!lista[i].Confirmado())
            recusados.append(QStringLiteral("%1: %2 - %3").arg(lista[i].NumID()).arg(lista[i].cStat()).arg(lista[i].Msg()));
    imprimir();
    // Every document was confirmed, so the status of the receipt no longer matters.
    if (recusados.isEmpty())
        return true;
    if (ret.cStat == 105)
        Falhar(QStringLiteral("O lote %1 (recibo %2) ainda está em processamento; o próximo envio consulta o recibo.")
                   .arg(r.Lote, r.Recibo));
    if (ret.cStat != 104) {
        // no protocols came: each key decides
        if (chaves.Consultar())
            return true;
        Falhar(QStringLiteral("Recibo %1: %2 - %3").arg(r.Recibo).arg(ret.cStat).arg(ret.xMotivo));
    }
    // Only a 104 reaches this point: the batch was processed, and each listed key carries its own
    // status and reason.
    Falhar(QStringLiteral("CT-e não autorizados no lote %1:\r\n%2").arg(r.Lote, recusados.join(QStringLiteral("\r\n"))));
}

// --- events ------------------------------------------------------------------------------------------

void RIDOzCTe::CompletarEvento(cte::TInfEvento &inf)
{
    // Zero counts as not filled and becomes the first sequence.
    if (inf.nSeqEvento == 0)
        inf.nSeqEvento = 1;
    // Overwritten even when the caller filled it, and also for an event whose CT-e is not loaded.
    inf.tpAmb = Configuracoes().WebServices().Ambiente();
    if (Conhecimentos().Count() == 0)
        return;
    const QString digitos = VIRaUtil::OnlyNumber(inf.chCTe);
    // An event without a key is taken to be about the first loaded document.
    Conhecimento *k = &Conhecimentos()[0];
    if (!digitos.isEmpty()) {
        k = Conhecimentos().PorChave(digitos);
        if (!k)
            return; // an event of a CT-e not loaded goes as it was filled
    }
    if (inf.CNPJ.trimmed().isEmpty())
        inf.CNPJ = k->CTe().Emit.CNPJ;
    // the key as the document's digits: one written with punctuation would go out invalid
    inf.chCTe = digitos.isEmpty() ? k->NumID() : digitos;
    // These five types carry the protocol of the CT-e. A blank one is filled from the loaded
    // document; a number given by the caller is kept.
    const bool pedeProtocolo = inf.tpEvento == teCancelamento || inf.tpEvento == teComprEntrega
        || inf.tpEvento == teCancComprEntrega || inf.tpEvento == teInsucessoEntregaCTe
        || inf.tpEvento == teCancInsucessoEntregaCTe;
    if (pedeProtocolo && inf.detEvento.nProt.trimmed().isEmpty())
        inf.detEvento.nProt = k->CTe().procCTe.nProt;
}

// Settles an event whose answer was lost by looking for it in the situation of its CT-e. False
// means the authority lists no such event, and neither the event nor the journal is changed.
bool RIDOzCTe::AssentarEvento(const QString &AId, const QString &AChave, const QString &ATpEvento, int ANSeq,
                              const QString &ADigest)
{
    TCTeConsulta &q = WebServices().Consulta();
    q.CTeChave = AChave;
    q.Executar();
    // The digest tells this event from another of the same type and sequence signed with different
    // content.
    const QByteArray proc = q.ProcEvento(ATpEvento, ANSeq, ADigest);
    if (proc.isEmpty())
        return false;
    WebServices().EnvEvento().Assentar(proc);
    DiarioEventos().GravarProcEvento(AId, proc);
    return true;
}

// Sends the events one by one, each in its own request and journal entry. The first one refused
// raises: those before it stay registered and those after it are not sent.
bool RIDOzCTe::EnviarEvento(qint64 idLote)
{
    cte::TEventoCTe &ev = EventoCTe();
    const int n = ev.Evento.Count();
    if (n < 1)
        Falhar(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    if (n > 20)
        Falhar(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: %1").arg(n));
    TCTeEnvEvento &e = WebServices().EnvEvento();
    for (int i = 0; i < n; ++i) {
        cte::TInfEvento &inf = ev.Evento.Items(i)->InfEvento;
        // Must come before Preparar, which signs the event: a field filled later would not be in
        // the signed bytes.
        CompletarEvento(inf);
        // One service object serves all the events, so the answer of the previous one is cleared
        // before the index and batch number are set.
        e.Clear();
        e.idLote = idLote;
        e.Indice = i;
        e.Preparar();
        const QString id = VIRaUtil::OnlyNumber(e.Id);
        const QString chave = VIRaUtil::OnlyNumber(inf.chCTe);
        const QString tipo = inf.TipoEvento();
        const int seq = inf.nSeqEvento;
        // Positions 20 and 21 of the key hold the document model, after 2 digits of state, 4 of
        // year and month and 14 of CNPJ: "57" gives 57.
        TEnvioEvento envio = EnvioDeEvento(e, e.Id, idLote, e.Digest, inf.CNPJ, chave.mid(20, 2).toInt(), e.XMLAssinado);
        envio.Aceito = [&e] { return e.cStat == 135 || e.cStat == 136; };
        envio.ProcEvento = [&e] { return e.ProcEventoCTe; };
        envio.cStat = [&e] { return e.cStat; };
        // Captures the locals of this iteration by reference, so envio must not be used beyond it.
        envio.Assentar = [&](const QString &digest) { return AssentarEvento(id, chave, tipo, seq, digest); };
        switch (EnviarEventoPeloDiario(DiarioEventos(), envio)) {
        // Continues the loop over the events, not the switch.
        case TDesfechoEvento::Registrado: continue;
        case TDesfechoEvento::EmUso: Falhar(MsgEventoEmUso(e.Id));
        case TDesfechoEvento::Recusado: break;
        }
        Falhar(QStringLiteral("Evento %1: %2 - %3").arg(e.Id).arg(e.cStat).arg(e.xMotivo));
    }
    return true;
}
