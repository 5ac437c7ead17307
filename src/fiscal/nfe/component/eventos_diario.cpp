// RIDOzNFe: the events through the send journal. Each signed event is kept before it leaves and each
// registered event's procEventoNFe as soon as it is answered; an event whose entry is open is not
// sent blindly again: a processed entry gives its procEventoNFe, an entry whose answer was lost is
// settled by the consultation (the registered event of the same type, sequence and digest).

#include "fiscal/nfe/component/nfeevento.h"
#include "fiscal/nfe/component/vira_nfe.h"

#include "platform/virautil.h"

#include <QDir>

namespace {

QString idDoEvento(const TInfEvento &e)
{
    return e.TipoEvento() + VIRaUtil::OnlyNumber(e.chNFe) + QString::asprintf("%02d", e.nSeqEvento);
}

bool registrado(int cStat)
{
    return cStat == 135 || cStat == 136 || cStat == 155;
}

} // namespace

TDiarioEnvio &RIDOzNFe::DiarioEventos()
{
    const QString pasta = Configuracoes().Arquivos().GetPathPendentes() + QStringLiteral("eventos");
    if (!FDiarioEventos || FPastaDiarioEventos != pasta) {
        FDiarioEventos = std::make_unique<TDiarioEnvio>(pasta, QStringLiteral("-evento.xml"));
        FPastaDiarioEventos = pasta;
    }
    return *FDiarioEventos;
}

void RIDOzNFe::FecharEvento(const QString &AId)
{
    const QString id = VIRaUtil::OnlyNumber(AId);
    if (id.size() == 52)
        DiarioEventos().Fechar(id);
}

void RIDOzNFe::AnexarProcEvento(TInfEventoCollectionItem &AItem, const QByteArray &AProc)
{
    const QString id = idDoEvento(AItem.InfEvento);
    DiarioEventos().GravarProcEvento(id, AProc);
    TRetEventoNFe lido;
    lido.Leitor().SetArquivo(QString::fromUtf8(AProc));
    lido.LerXml();
    if (lido.retEvento.Count() > 0)
        AItem.RetInfEvento.CopiarDe(lido.retEvento[0].RetInfEvento);
    AItem.RetInfEvento.XML = AProc;
    AItem.InfEvento.Id = QStringLiteral("ID") + id;
    if (Configuracoes().Arquivos().Salvar) {
        const TInfEvento &e = AItem.InfEvento;
        const QString nome = Configuracoes().Arquivos().GetPathEvento(e.tpEvento, e.CNPJ, e.detEvento.IE) + id
            + QStringLiteral("-procEventoNFe.xml");
        Gravar(nome, QString::fromLatin1(AProc));
        AItem.RetInfEvento.NomeArquivo = nome;
        DiarioEventos().Fechar(id);
    }
}

RIDOzNFe::TRegistrado RIDOzNFe::TomarEventoRegistrado(TInfEventoCollectionItem &AItem, const QString &ADigest,
                                                     QString *AProtocolo)
{
    const TInfEvento &ev = AItem.InfEvento;
    TNFeConsulta &c = WebServices().Consulta();
    c.SetNFeChave(ev.chNFe);
    c.Executar();
    for (const auto &proc : c.Retorno().procEventoNFe) {
        if (proc->InfEvento.tpEvento != ev.tpEvento || proc->InfEvento.nSeqEvento != ev.nSeqEvento
            || proc->retEvento.Count() == 0)
            continue;
        const TRetInfEvento &r = proc->retEvento[0].RetInfEvento;
        if (!registrado(r.cStat))
            continue;
        if (AProtocolo)
            *AProtocolo = r.nProt;
        if (!ADigest.isEmpty() && proc->signature.DigestValue != ADigest)
            return TRegistrado::OutroDigest;
        QByteArray xml = proc->XML;
        // inside the answer the element takes the answer's namespace; alone it declares its own
        const qsizetype fimTag = xml.indexOf('>');
        if (xml.startsWith("<procEventoNFe") && fimTag > 0 && !xml.left(fimTag).contains("xmlns="))
            xml.insert(14, " xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
        if (!xml.startsWith("<?xml"))
            xml.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        AnexarProcEvento(AItem, xml);
        return TRegistrado::Tomado;
    }
    return TRegistrado::Nao;
}

bool RIDOzNFe::ResolverPeloDiario()
{
    TDiarioEnvio &diario = DiarioEventos();
    bool todos = true;
    for (int i = 0; i < EventoNFe().Evento.Count(); ++i) {
        TInfEventoCollectionItem &item = EventoNFe().Evento[i];
        const QString id = idDoEvento(item.InfEvento);
        TEntradaDiario e;
        if (!diario.Ler(id, e) || !e.Aberta()) {
            todos = false;
            continue;
        }
        if (e.Processada()) {
            const QByteArray proc = diario.ProcEvento(id);
            if (!proc.isEmpty()) {
                AnexarProcEvento(item, proc);
                continue;
            }
        }
        // sent before, answer never read: the authority says whether it registered it
        QString protocolo;
        switch (TomarEventoRegistrado(item, e.Digest, &protocolo)) {
        case TRegistrado::Tomado: continue;
        case TRegistrado::OutroDigest:
            Falhar(QStringLiteral("O evento ") + id + QStringLiteral(" já foi registrado por outro pedido (protocolo ")
                   + protocolo + QStringLiteral(")."));
        case TRegistrado::Nao:
            diario.AtualizarEstado(id, kEstadoNaoRecebido);
            todos = false;
            break;
        }
    }
    return todos;
}
