/*
 * Sends one event through the journal and settles doubtful outcomes by query. EnvioDeEvento fills
 * the data part of a TEnvioEvento and the component adds the hooks; EnviarEventoPeloDiario then
 * locks, journals, runs the service and records the result. TValoresEvento holds the signed event
 * and its answer, from which the registered envelope is joined.
 */
#include "fiscal/framework/component/envioevento.h"

#include "fiscal/framework/envelopedfe.h"
#include "platform/virautil.h"

#include <QDateTime>

TDesfechoEvento EnviarEventoPeloDiario(TDiarioEnvio &d, const TEnvioEvento &e)
{
    const QString id = e.Entrada.Chave;
    if (!d.Travar(id))
        return TDesfechoEvento::EmUso;
    // From here on each exit, by return or by exception, releases the key through this guard.
    TChaveTravada trava{d, id};

    // an event sent before without an answer is settled by the query, by the digest it went with
    TEntradaDiario aberta;
    // The stored digest is used because the event in hand may have been signed anew since. When
    // the query does not settle it, the send goes on and registers the entry again.
    if (d.Ler(id, aberta) && aberta.Incerta() && e.Assentar(aberta.Digest))
        return TDesfechoEvento::Registrado;
    TEntradaDiario minha = e.Entrada;
    minha.Hora = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    minha.Estado = kEstadoEnviando;
    {
        // The block ends the group before the request starts, so the entry is already written if
        // the process dies while waiting.
        TGrupoDiario g(d);
        d.RegistrarEnvio(minha, e.Assinado);
        g.Concluir();
    }
    try {
        e.Servico->Executar();
    } catch (...) {
        const TResultadoEnvio resultado = e.Servico->ResultadoEnvio();
        if (resultado == TResultadoEnvio::NaoEnviado) {
            d.AtualizarEstado(id, kEstadoNaoEnviado);
            throw;
        }
        // the event may have been registered: one query decides, never a second request
        if (resultado == TResultadoEnvio::RespostaDesconhecida && e.Assentar(minha.Digest))
            return TDesfechoEvento::Registrado;
        // The entry stays as "sending" unless the query changed it, which lets the next call try
        // to settle it first.
        throw;
    }
    if (e.Aceito()) {
        d.GravarProcEvento(id, e.ProcEvento());
        return TDesfechoEvento::Registrado;
    }
    // a duplicate event: the one registered decides
    const int cStat = e.cStat();
    // No digest is given here: the registered event may come from another signing, and its digest
    // would differ from this one.
    if (cStat == e.cStatDuplicidade && e.Assentar(QString()))
        return TDesfechoEvento::Registrado;
    // A duplicate the query could not settle also ends here, as rejected; only 656 is kept as not
    // sent.
    d.AtualizarEstado(id, cStat == 656 ? kEstadoNaoEnviado : kEstadoRejeitado);
    return TDesfechoEvento::Recusado;
}

TEnvioEvento EnvioDeEvento(TDFeWebService &AServico, const QString &AId, qint64 AIdLote, const QString &ADigest,
                           const QString &ACNPJ, int AModelo, const QByteArray &AAssinado)
{
    // Hora and Estado are left for the send to fill. The four hooks start empty, and calling an
    // empty std::function raises, so they must be set before sending; the service is kept by
    // pointer and must outlive the send.
    TEnvioEvento envio;
    envio.Entrada.Chave = VIRaUtil::OnlyNumber(AId);
    envio.Entrada.Lote = QString::number(AIdLote);
    envio.Entrada.Digest = ADigest;
    envio.Entrada.CNPJ = VIRaUtil::OnlyNumber(ACNPJ);
    envio.Entrada.Modelo = AModelo;
    envio.Assinado = AAssinado;
    envio.Servico = &AServico;
    return envio;
}

QString MsgEventoEmUso(const QString &AId)
{
    return QStringLiteral("O evento %1 está sendo enviado por outra instância.").arg(AId);
}

void TValoresEvento::LimparRetorno()
{
    cStat = 0;
    xMotivo.clear();
    XMLRetorno.clear();
    nProt.clear();
}

void TValoresEvento::LerRetorno(const QByteArray &AXML, const char *ARetorno)
{
    XMLRetorno = ExtrairElemento(AXML, ARetorno);
    // Read from the extracted element, not from the whole answer, so a cStat outside it is not
    // picked up. Missing or non-numeric text gives 0.
    cStat = ConteudoDaTag(XMLRetorno, "cStat").toInt();
    xMotivo = ConteudoDaTag(XMLRetorno, "xMotivo");
}

QByteArray TValoresEvento::MontarProcEvento(const char *AProc, const char *AEvento, const QString &ANameSpace,
                                            const QString &AVersao) const
{
    const QByteArray proc(AProc);
    // Event and answer go in as the bytes held, without being rebuilt, since reformatting could
    // break the signature. LerRetorno must have run first to supply the answer.
    return "<" + proc + " xmlns=\"" + ANameSpace.toLatin1() + "\" versao=\"" + AVersao.toLatin1() + "\">"
        + ExtrairElemento(XMLAssinado, AEvento) + XMLRetorno + "</" + proc + ">";
}
