// RIDOzNFe: sending the event batch.

#include "fiscal/nfe/component/nfeevento.h"
#include "fiscal/nfe/component/vira_nfe.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/virautil.h"

bool RIDOzNFe::EnviarEvento(qint64 idLote)
{
    TEventoNFe &lote = EventoNFe();
    if (lote.Evento.Count() <= 0)
        Falhar(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    if (lote.Evento.Count() > 20)
        Falhar(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: ")
               + QString::number(lote.Evento.Count()));
    for (int i = 0; i < lote.Evento.Count(); ++i) {
        TInfEvento &e = lote.Evento[i].InfEvento;
        e.tpAmb = Configuracoes().WebServices().Ambiente();
        if (e.CNPJ.trimmed().isEmpty())
            e.CNPJ = ExtrairCNPJCPFChaveAcesso(VIRaUtil::OnlyNumber(e.chNFe));
        if (e.nSeqEvento == 0)
            e.nSeqEvento = 1;
        if (e.tpEvento == teCancelamento && e.detEvento.nProt.trimmed().isEmpty()) {
            // the document's protocol, when it is loaded
            if (NotaFiscal *n = NotasFiscais().PorChave(VIRaUtil::OnlyNumber(e.chNFe)))
                e.detEvento.nProt = n->NFe().procNFe.nProt;
        }
    }
    TNFeEnvEvento &s = WebServices().EnvEvento();
    s.idLote = idLote;
    if (!s.Executar())
        Falhar(s.Msg());
    return true;
}

bool RIDOzNFe::EnviarCartaCorrecao(qint64 idLote)
{
    for (int i = 0; i < EventoNFe().Evento.Count(); ++i)
        if (EventoNFe().Evento[i].InfEvento.tpEvento != teCCe)
            Falhar(QStringLiteral("ERRO: o lote da Carta de Correção só leva eventos de Carta de Correção"));
    return EnviarEvento(idLote);
}
