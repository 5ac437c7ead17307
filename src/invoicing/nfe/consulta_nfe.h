#pragma once
// ConsultaNFE: the consultation of one stored note at the authority, the answer the row does not
// hold yet recorded through the desk's recordings (an authorisation with its stock, a cancellation
// with the stock given back, the letters it lists), and what the authority answered, for the
// consultation window. Never raises: a failure comes back as false with its message.

#include "invoicing/nfe/transmissao_nfe.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class RIDOzNFe;

namespace nfedesk {

// The component's last consultation answer as the window shows it.
struct RespostaConsultaNFe {
    QString chave;
    int cStat = 0;
    QString xMotivo;
    QString mensagem;    // the component's message
    QString protocolo;
    QDateTime recebimento;
    QStringList eventos; // one line per registered event: its description, protocol and time

    // "STATUS": the code, " - " and the reason; empty without an answer.
    QString TextoStatus() const;
};

RespostaConsultaNFe UltimaConsulta(RIDOzNFe& nfe);

struct ConsultaFeita {
    bool atualizada = false;   // the row took the authority's answer
    QString mensagem;          // the code and reason of an answer without protocol, or the error
    ResultadoNFe resultado;    // what the recording gave
    RespostaConsultaNFe resposta;
};

// The time-out of the consultation on a worker's component: the authority may take long to answer
// a query of the past, and no window waits on it.
inline constexpr int kTempoConsultaLongaMs = 500000;

// The consultation of the note (only "Gerada", authorised or cancelled rows are consulted; any other
// is left without a call). `tempoLimiteMs` > 0 raises the component's time-out for this call only.
ConsultaFeita ConsultaNFE(TransmissaoNFe& gerencia, int numero, int tempoLimiteMs = 0);

}  // namespace nfedesk
