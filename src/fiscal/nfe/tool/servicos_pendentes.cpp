/*
 * Settles and lists the entries of the send journal, or cancels one authorised document by its
 * key. Listing first asks ANFe to resolve what is pending and only then reads the journal, so the
 * list shows what is still open after the consultation. The exit status comes from that second
 * reading and not from the single answers. Cancelling takes a separate path that ends before any
 * consultation.
 */
#include "fiscal/nfe/tool/servicos_pendentes.h"

#include "fiscal/nfe/component/nfeevento.h"
#include "fiscal/nfe/component/vira_nfe.h"

#include <cstdio>

namespace {

void escreverPendente(const QString &t)
{
    std::fputs(t.toLocal8Bit().constData(), stdout);
    std::fputs("\n", stdout);
}

QString textoResolucao(TWebServices::TResolucao r)
{
    // There is no default label, so a compiler can warn when a new value is added to the
    // enumeration; until it is handled, such a value reads as "sem resposta".
    switch (r) {
    case TWebServices::TResolucao::Autorizada: return QStringLiteral("autorizada (retida até ser cancelada)");
    case TWebServices::TResolucao::Denegada: return QStringLiteral("denegada");
    case TWebServices::TResolucao::Cancelada: return QStringLiteral("cancelada");
    case TWebServices::TResolucao::NaoRecebida: return QStringLiteral("não recebida pela SEFAZ (pode ser enviada de novo)");
    case TWebServices::TResolucao::SemResposta: break;
    }
    return QStringLiteral("sem resposta");
}

} // namespace

int ComandoPendentes(RIDOzNFe &ANFe, const QStringList &AArgs)
{
    if (AArgs.size() >= 2 && AArgs[1] == QLatin1String("cancelar")) {
        if (AArgs.size() != 4) {
            std::fputs("Uso: qvr-nfe -c <configuração.ini> -p <pasta> pendentes cancelar <chave> <justificativa>\n", stderr);
            return 2;
        }
        // False is reported as no authorised document under that key in the journal, with status
        // 1.
        if (!ANFe.CancelarPendente(AArgs[2], AArgs[3])) {
            std::fprintf(stderr, "A chave %s não tem NF-e autorizada no diário de envio.\n",
                         AArgs[2].toLocal8Bit().constData());
            return 1;
        }
        escreverPendente(QStringLiteral("%1: cancelada - %2").arg(AArgs[2], ANFe.WebServices().EnvEvento().Msg()));
        return 0;
    }
    if (AArgs.size() != 1) {
        std::fputs("Uso: qvr-nfe -c <configuração.ini> -p <pasta> pendentes [cancelar <chave> <justificativa>]\n", stderr);
        return 2;
    }
    bool incerta = false;
    // This has to run before the journal is read below, or entries it settles would still be
    // listed as open.
    for (const TWebServices::TPendenteResolvido &r : ANFe.ResolverPendentes())
        escreverPendente(QStringLiteral("Consultada %1: %2 - %3").arg(r.Entrada.Chave, textoResolucao(r.Resolucao), r.Msg));
    const QList<TEntradaDiario> abertas = ANFe.Diario().Pendentes();
    for (const TEntradaDiario &e : abertas) {
        // One uncertain entry is enough for status 1. Open entries for which Incerta() is false
        // are listed too, yet leave the status at 0.
        incerta = incerta || e.Incerta();
        escreverPendente(QStringLiteral("%1 modelo %2 série %3 número %4 lote %5: %6%7 (%8)")
                             .arg(e.Chave)
                             .arg(e.Modelo)
                             .arg(e.Serie)
                             .arg(e.Numero)
                             .arg(e.Lote, e.Estado, e.Retida ? QStringLiteral(", retida") : QString(), e.Hora));
    }
    if (abertas.isEmpty())
        escreverPendente(QStringLiteral("Nenhuma pendência no diário de envio."));
    return incerta ? 1 : 0;
}
