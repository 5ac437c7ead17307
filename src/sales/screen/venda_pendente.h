#pragma once
// The station's open sale as the main window sees it at a logoff: what it holds and whose it is
// (the user the sale screen wrote in its header), and its drop on the leaving user's behalf, logged
// as the sale screen logs a pending sale dropped. Headless: the question is the main window's.

#include "platform/currency.h"
#include "platform/interlocutor.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace TelaVenda {

struct VendaPendente {
    int itens = 0;
    int servicos = 0;
    Currency total;
    QString usuario;  // the user who entered it (empty for a sale written before the user was kept)
};

// Nothing when the station's work tables hold no item and no service (or do not exist yet).
std::optional<VendaPendente> LerVendaPendente(QSqlDatabase db, int estacao);
// Drops it as the logged-in user: its items in the removal log and the drop in the sale log, in one
// transaction, and the work tables emptied. False (after saying why, to `quem`) when it could not be.
bool DescartarVendaPendente(QSqlDatabase db, int estacao, platform::Interlocutor& quem = platform::caixas());
// The logoff's texts.
QString PerguntaFinalizarPendente(const VendaPendente& v);
QString PerguntaGuardarPendente(const VendaPendente& v);
// What another user meets at the sale screen when the station's open sale was kept for its user.
QString MensagemPendenteDeOutro(const VendaPendente& v);
// The logoff's two questions, asked through `quem` as the sale screen asks its own: finish it
// first (Voltar), else keep it for its user (Guardar) or drop it (Descartar).
enum class DestinoPendente { Nenhuma, Voltar, Guardar, Descartar };
DestinoPendente PerguntarDestinoPendente(QSqlDatabase db, int estacao,
                                         platform::Interlocutor& quem = platform::caixas());

}  // namespace TelaVenda
