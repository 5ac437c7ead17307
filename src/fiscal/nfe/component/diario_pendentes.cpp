// The send journal's unsettled entries: consulted one key at a time, the answer written into the
// journal (an authorised document's nfeProc is kept and the entry retained until it is cancelled),
// and a sale held back from a new number while another of its keys is unsettled or authorised.

#include "fiscal/nfe/component/nfewebservices.h"

#include "fiscal/nfe/component/vira_nfe.h"

// Settles one open key: the consultation's cStat decides both the state written to the journal and
// the Resolucao handed back. The callers here lock the key first and release it afterwards; this
// method takes no lock of its own.
TWebServices::TPendenteResolvido TWebServices::ResolverPendente(const TEntradaDiario &AEntrada)
{
    TDiarioEnvio &diario = FOwner.Diario();
    const QString chave = AEntrada.Chave;
    TPendenteResolvido r;
    r.Entrada = AEntrada;
    // A consultation that throws becomes a result carrying the message, with nothing written to
    // the journal, so the entry stays open and ResolverPendentes can go on with the next key.
    try {
        FConsulta->SetNFeChave(chave);
        FConsulta->Executar();
    } catch (const Exception &e) {
        r.Msg = e.Message();
        return r;
    } catch (const std::exception &e) {
        r.Msg = QString::fromUtf8(e.what());
        return r;
    }
    const int c = FConsulta->cStat;
    r.Msg = FConsulta->Msg();
    if (CstatCancelada(c)) {
        diario.AtualizarEstado(chave, kEstadoCancelado);
        r.Resolucao = TResolucao::Cancelada;
    } else if (CstatProcessado(c)) {
        const QByteArray xml = diario.XMLEnviado(chave);
        const QByteArray prot = FConsulta->Retorno().XMLprotNFe.toUtf8();
        // The nfeProc needs both the bytes as sent and the protocol. With either one missing no
        // file is written, since half a document would still mark the entry as processed.
        if (!xml.isEmpty() && !prot.isEmpty())
            diario.GravarProcessado(chave, MontarNFeProc(xml, prot, FConsulta->VersaoServico()));
        // 100 and 150 authorise. Another code that CstatProcessado accepts is reported as Denegada
        // and the entry is not retained.
        const bool autorizada = c == 100 || c == 150;
        if (autorizada)
            diario.Reter(chave);
        r.Resolucao = autorizada ? TResolucao::Autorizada : TResolucao::Denegada;
    } else {
        // unknown to the authority (217) or refused: nothing of this key is authorised
        diario.AtualizarEstado(chave, kEstadoNaoRecebido);
        r.Resolucao = TResolucao::NaoRecebida;
    }
    // Read again so the caller sees the state and retention just written. If there is nothing to
    // read, the copy made at the start remains.
    diario.Ler(chave, r.Entrada);
    return r;
}

// Returns normally when no other key of the sale stands in the way; otherwise it ends in Falhar.
// Example: number 10 got no answer and the sale comes back as number 11. Key 10 is consulted
// first, and 11 goes out only if 10 turns out cancelled, denied or not received.
void TWebServices::ConferirVenda(const TEntradaDiario &AEntrada, const QList<TEntradaDiario> &APendentes)
{
    TDiarioEnvio &diario = FOwner.Diario();
    for (const TEntradaDiario &outra : TDiarioEnvio::OutrasDaVenda(APendentes, AEntrada)) {
        TEntradaDiario atual = outra;
        if (outra.Incerta()) {
            if (!diario.Travar(outra.Chave))
                FOwner.Falhar(QStringLiteral("A NFC-e de chave ") + outra.Chave
                              + QStringLiteral(" desta venda está sendo transmitida por outra instância. Aguarde e "
                                               "tente novamente."));
            // The lambda limits the lock to the consultation, so it is already released when a
            // failure is raised below.
            const TPendenteResolvido r = [&] {
                const TChaveTravada travada{diario, outra.Chave};
                return ResolverPendente(outra);
            }();
            // No answer is not a refusal: the other number may be authorised, and sending a new
            // one could leave the sale with two valid documents.
            if (r.Resolucao == TResolucao::SemResposta)
                FOwner.Falhar(QStringLiteral("A NFC-e de chave %1 (número %2) desta venda foi enviada e a SEFAZ ainda "
                                             "não confirmou se a autorizou; a consulta falhou: %3\r\nNenhum outro número "
                                             "foi enviado. Consulte as pendências (qvr-nfe pendentes) e tente "
                                             "novamente.")
                                  .arg(outra.Chave)
                                  .arg(outra.Numero)
                                  .arg(r.Msg));
            if (r.Resolucao != TResolucao::Autorizada)
                continue;
            atual = r.Entrada;
        }
        FOwner.Falhar(QStringLiteral("Esta venda já tem a NFC-e de chave %1 (número %2) autorizada pela SEFAZ; o "
                                     "documento de número %3 não foi enviado. Use a NFC-e autorizada ou cancele-a "
                                     "(qvr-nfe pendentes cancelar) antes de emitir outro número.")
                          .arg(atual.Chave)
                          .arg(atual.Numero)
                          .arg(AEntrada.Numero));
    }
}

// Entries locked by another instance are skipped without an error, so the result lists just the
// keys consulted in this call. The lock is tried after Incerta, which keeps settled entries from
// being locked at all.
QList<TWebServices::TPendenteResolvido> RIDOzNFe::ResolverPendentes()
{
    QList<TWebServices::TPendenteResolvido> r;
    TDiarioEnvio &diario = Diario();
    for (const TEntradaDiario &e : diario.Pendentes()) {
        if (!e.Incerta() || !diario.Travar(e.Chave))
            continue;
        const TChaveTravada travada{diario, e.Chave};
        r.append(WebServices().ResolverPendente(e));
    }
    return r;
}

// False means there was nothing to cancel: no entry, not processed, or no stored nfeProc. A
// refusal ends in Falhar instead. The loaded notes are replaced by this one document.
bool RIDOzNFe::CancelarPendente(const QString &AChave, const QString &AJustificativa)
{
    TDiarioEnvio &diario = Diario();
    TEntradaDiario e;
    if (!diario.Ler(AChave, e) || !e.Processada())
        return false;
    const QByteArray proc = diario.NFeProc(AChave);
    if (proc.isEmpty())
        return false;
    if (!diario.Travar(AChave))
        Falhar(QStringLiteral("A NF-e de chave ") + AChave
               + QStringLiteral(" está sendo transmitida por outra instância. Aguarde e tente novamente."));
    const TChaveTravada travada{diario, AChave};
    // Cancelamento cancels every loaded note, so the list must hold this one alone.
    NotasFiscais().Clear();
    NotasFiscais().LoadFromString(proc);
    Cancelamento(AJustificativa);
    // an event the authority refused cancels nothing: the entry stays authorised and retained
    const int cStat = EventoNFe().Evento.Count() > 0 ? EventoNFe().Evento[0].RetInfEvento.cStat : 0;
    // 135 and 155 are the codes of a registered cancellation. The consultation made inside
    // Cancelamento covers the document that was already cancelled, where no new event was sent.
    if (cStat != 135 && cStat != 155 && !CstatCancelada(WebServices().Consulta().cStat)) {
        const QString motivo = EventoNFe().Evento.Count() > 0 ? EventoNFe().Evento[0].RetInfEvento.xMotivo : QString();
        Falhar(QStringLiteral("A SEFAZ recusou o cancelamento da NF-e de chave ") + AChave + QStringLiteral(": ")
               + (cStat > 0 ? QString::number(cStat) + QStringLiteral(" - ") + motivo : QStringLiteral("sem resposta")));
    }
    // Written last, so a failure above leaves the entry authorised and retained.
    diario.AtualizarEstado(AChave, kEstadoCancelado);
    return true;
}
