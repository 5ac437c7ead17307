#pragma once
// Posting of the service order typed in a station's work tables. Questions come first (the vehicle
// to register, the register that takes the advance), then one transaction: the header (its number
// from the sequence), the products, the services with their technicians re-keyed to the new lines
// in one statement, the attachments copied in the database, the advance as a cash movement into a
// register read again under its lock, the vehicle, and the work tables emptied. Message, print and
// the agenda offer come after the commit.

#include "orders/service/tabelas_os.h"
#include "platform/interlocutor.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace orders::servico {

struct SessaoOs {
    int estacao = 0;
    QString usuario;  // the logged user's name: NOME_USUARIO of a new order
    // Called at the posting's named steps inside the transaction ("cabecalho", "adiantamento",
    // "produtos", "servicos", "anexos", "veiculo", "limpeza"); an exception thrown there rolls it back.
    std::function<void(const char*)> aoPasso;
    // The print after the commit (it asks its own questions); none by default.
    std::function<void(int numero)> imprimir;
    // The agenda the posting offers when a service asks for it; by default the agenda form.
    std::function<void()> abrirAgenda;
};

struct ResultadoOs {
    bool ok = false;
    int numero = 0;
    QString mensagem;  // the message told
};

inline const QString kMensagemEnviada = QStringLiteral("Ordem de Serviço enviada com sucesso!");
inline const QString kPerguntaAgenda = QStringLiteral("Deseja abrir a agenda para remarcar o serviço realizado?");

// The messages and the agenda's question are told to `quem`.
ResultadoOs Lancar(QSqlDatabase db, const SessaoOs& sessao, const ConfigOs& cfg,
                   platform::Interlocutor& quem = platform::caixas());

}  // namespace orders::servico
