// The send of a CT-e through the send journal: never issued twice.

#include "fiscal/transport/cte/component/vira_cte.h"

#include "fiscal/framework/component/envioevento.h"
#include "fiscal/framework/envelopedfe.h"
#include "platform/virautil.h"

#include <QDateTime>
#include <QDir>

namespace {

QString conteudoDe(const QByteArray &x, const char *tag)
{
    const QByteArray abre = QByteArray("<") + tag + ">";
    const QByteArray fecha = QByteArray("</") + tag + ">";
    const qsizetype a = x.indexOf(abre);
    const qsizetype f = a < 0 ? -1 : x.indexOf(fecha, a);
    return f < 0 ? QString() : QString::fromUtf8(x.mid(a + abre.size(), f - a - abre.size())).trimmed();
}

// The key a 539 names ("[chCTe:...]"), digits only.
QString chaveNomeada(const QString &xMotivo)
{
    const qsizetype p = xMotivo.indexOf(QLatin1String("chCTe:"));
    return p < 0 ? QString() : VIRaUtil::OnlyNumber(xMotivo.mid(p + 6, 44));
}

} // namespace

TDiarioEnvio &RIDOzCTe::Diario()
{
    const QString pasta = Configuracoes().Arquivos().GetPathPendentes();
    if (!FDiario || FPastaDiario != pasta) {
        FDiario = std::make_unique<TDiarioEnvio>(pasta, QStringLiteral("-cte.xml"));
        FPastaDiario = pasta;
    }
    return *FDiario;
}

TDiarioEnvio &RIDOzCTe::DiarioEventos()
{
    const QString pasta = Configuracoes().Arquivos().GetPathPendentes() + QStringLiteral("eventos/");
    if (!FDiarioEventos || FPastaDiarioEventos != pasta) {
        QDir().mkpath(pasta);
        FDiarioEventos = std::make_unique<TDiarioEnvio>(pasta, QStringLiteral("-evento.xml"));
        FPastaDiarioEventos = pasta;
    }
    return *FDiarioEventos;
}

bool RIDOzCTe::ConsultarChave(Conhecimento &AItem, const QString &AChave)
{
    TCTeConsulta &q = WebServices().Consulta();
    q.CTeChave = AChave;
    q.Executar();
    TDiarioEnvio &d = Diario();
    if (q.cStat == 217) {
        d.AtualizarEstado(AChave, kEstadoNaoRecebido);
        return false;
    }
    if (q.Anexado && AItem.NumID() == AChave && AItem.Processado()) {
        d.GravarProcessado(AChave, AItem.XMLOriginal());
        return true;
    }
    return false;
}

bool RIDOzCTe::Enviar(const QString &ALote, bool Imprimir)
{
    const int n = Conhecimentos().Count();
    if (n == 0)
        Falhar(QStringLiteral("ERRO: Nenhum CT-e adicionado ao Lote"));
    if (n > 1)
        Falhar(QStringLiteral("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: %1").arg(n));
    Conhecimento &k = Conhecimentos()[0];
    if (k.CTe().ide.tpAmb != Configuracoes().WebServices().Ambiente())
        Falhar(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                              "(Configuracoes.WebServices.Ambiente)"));
    if (!k.EstaAssinado())
        k.Assinar();
    k.Validar();
    const QString chave = k.NumID();
    TDiarioEnvio &d = Diario();
    if (!d.Travar(chave))
        Falhar(QStringLiteral("O CT-e %1 está sendo enviado por outra instância.").arg(chave));
    TChaveTravada trava{d, chave};

    // What a send before this one left open is settled first.
    TEntradaDiario aberta;
    if (d.Ler(chave, aberta) && aberta.Aberta() && ConsultarChave(k, chave))
        return true;
    TEntradaDiario minha;
    minha.Chave = chave;
    minha.Lote = VIRaUtil::OnlyNumber(ALote);
    minha.Hora = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    minha.Estado = kEstadoEnviando;
    minha.Digest = conteudoDe(k.XMLAssinado(), "DigestValue");
    minha.CNPJ = VIRaUtil::OnlyNumber(k.CTe().Emit.CNPJ);
    minha.Modelo = k.CTe().ide.modelo;
    minha.Serie = k.CTe().ide.serie;
    minha.Numero = k.CTe().ide.nCT;
    TEntradaDiario outra;
    if (d.OutraChaveDoNumero(minha, outra)) {
        // the number went out under another key whose outcome is open: that key decides
        TCTeConsulta &q = WebServices().Consulta();
        q.CTeChave = outra.Chave;
        q.Executar();
        if (cStatProcessado(q.cStat))
            Falhar(QStringLiteral("O número %1 da série %2 já foi autorizado sob a chave %3.")
                       .arg(minha.Numero)
                       .arg(minha.Serie)
                       .arg(outra.Chave));
        if (q.cStat == 217)
            d.AtualizarEstado(outra.Chave, kEstadoNaoRecebido);
    }
    {
        TGrupoDiario g(d);
        d.RegistrarEnvio(minha, k.XMLAssinado());
        g.Concluir();
    }

    TCTeRecepcao &r = WebServices().Enviar();
    r.Lote = minha.Lote;
    bool ok = false;
    try {
        ok = r.Executar();
    } catch (...) {
        const TResultadoEnvio resultado = r.ResultadoEnvio();
        if (resultado == TResultadoEnvio::NaoEnviado) {
            d.AtualizarEstado(chave, kEstadoNaoEnviado);
            throw;
        }
        if (resultado == TResultadoEnvio::RespostaDesconhecida) {
            // the request may have been authorised: one query decides; failing, the entry stays open
            if (ConsultarChave(k, chave))
                return true;
        }
        throw;
    }
    if (ok) {
        if (k.Processado())
            d.GravarProcessado(chave, k.XMLOriginal());
        if (Imprimir && DACTE() && k.Confirmado())
            k.Imprimir();
        return true;
    }
    switch (r.cStat) {
    case 204:
        if (ConsultarChave(k, chave))
            return true;
        break;
    case 539:
        d.AtualizarEstado(chave, kEstadoRejeitado);
        Falhar(QStringLiteral("%1 - %2\r\nNúmero já usado pela chave %3").arg(r.cStat).arg(r.xMotivo, chaveNomeada(r.xMotivo)));
    case 656:
        d.AtualizarEstado(chave, kEstadoNaoEnviado);
        break;
    default:
        d.AtualizarEstado(chave, kEstadoRejeitado);
        break;
    }
    Falhar(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo));
}

// --- events ------------------------------------------------------------------------------------------

void RIDOzCTe::CompletarEvento(cte::TInfEvento &inf)
{
    if (inf.nSeqEvento == 0)
        inf.nSeqEvento = 1;
    inf.tpAmb = Configuracoes().WebServices().Ambiente();
    if (Conhecimentos().Count() == 0)
        return;
    const QString digitos = VIRaUtil::OnlyNumber(inf.chCTe);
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
    const bool pedeProtocolo = inf.tpEvento == teCancelamento || inf.tpEvento == teComprEntrega
        || inf.tpEvento == teCancComprEntrega || inf.tpEvento == teInsucessoEntregaCTe
        || inf.tpEvento == teCancInsucessoEntregaCTe;
    if (pedeProtocolo && inf.detEvento.nProt.trimmed().isEmpty())
        inf.detEvento.nProt = k->CTe().procCTe.nProt;
}

bool RIDOzCTe::AssentarEvento(const QString &AId, const QString &AChave, const QString &ATpEvento, int ANSeq,
                              const QString &ADigest)
{
    TCTeConsulta &q = WebServices().Consulta();
    q.CTeChave = AChave;
    q.Executar();
    const QByteArray proc = q.ProcEvento(ATpEvento, ANSeq, ADigest);
    if (proc.isEmpty())
        return false;
    WebServices().EnvEvento().Assentar(proc);
    DiarioEventos().GravarProcEvento(AId, proc);
    return true;
}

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
        CompletarEvento(inf);
        e.Clear();
        e.idLote = idLote;
        e.Indice = i;
        e.Preparar();
        const QString id = VIRaUtil::OnlyNumber(e.Id);
        const QString chave = VIRaUtil::OnlyNumber(inf.chCTe);
        const QString tipo = inf.TipoEvento();
        const int seq = inf.nSeqEvento;
        TEnvioEvento envio;
        envio.Entrada.Chave = id;
        envio.Entrada.Lote = QString::number(idLote);
        envio.Entrada.Digest = e.Digest;
        envio.Entrada.CNPJ = VIRaUtil::OnlyNumber(inf.CNPJ);
        envio.Entrada.Modelo = chave.mid(20, 2).toInt();
        envio.Assinado = e.XMLAssinado;
        envio.Servico = &e;
        envio.Aceito = [&e] { return e.cStat == 135 || e.cStat == 136; };
        envio.ProcEvento = [&e] { return e.ProcEventoCTe; };
        envio.cStat = [&e] { return e.cStat; };
        envio.Assentar = [&](const QString &digest) { return AssentarEvento(id, chave, tipo, seq, digest); };
        switch (EnviarEventoPeloDiario(DiarioEventos(), envio)) {
        case TDesfechoEvento::Registrado: continue;
        case TDesfechoEvento::EmUso: Falhar(QStringLiteral("O evento %1 está sendo enviado por outra instância.").arg(e.Id));
        case TDesfechoEvento::Recusado: break;
        }
        Falhar(QStringLiteral("Evento %1: %2 - %3").arg(e.Id).arg(e.cStat).arg(e.xMotivo));
    }
    return true;
}
