#pragma once
// Posting of the budget typed in a station's work tables and the duplicate of a stored budget back
// into them. A posting is one serializable transaction, retried on a serialization failure or a
// deadlock: the header (its number from the sequence), the item and service lines copied by name
// as set statements, the length suffix, the stock the budget takes, and the emptying of the work
// tables, so a posted budget is never offered again. The print question comes after the commit.

#include "orders/budgets/tabelas_orcamento.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace orders::orcamentos {

struct SessaoOrcamento {
    int estacao = 0;
    QString usuario;     // stock-history user text
    int idUsuario = 0;
    QString login;       // the logged user: the budget's NOME_USUARIO and the manager log
    QString formulario = QStringLiteral("Inclusão de Orçamento");
    QDate hoje = QDate::currentDate();
    // Called at the posting's named steps inside the transaction ("cabecalho", "itens", "estoque",
    // "servicos", "limpeza"); an exception thrown there rolls it back.
    std::function<void(const char*)> aoPasso;
};

struct ResultadoOrcamento {
    bool ok = false;
    int numero = 0;
    int tentativas = 0;
    QString mensagem;  // what was told
    // the commit's answer was lost and the connection not made again: whether it went through is
    // not known (so the message says); nothing more is read over that connection
    bool incerto = false;
};

// The print that follows a posting or a finalisation (asks "Imprimir orçamento?" itself). The
// default prints nothing.
class ImpressaoOrcamento {
public:
    virtual ~ImpressaoOrcamento() = default;
    virtual void Imprimir(int numero) { (void)numero; }
    // The budget mailed as a PDF (the maintenance list's "Enviar Email").
    virtual void Enviar(int numero) { (void)numero; }
};

// The length suffix of a line sold by length: " - *(2,50x4,00)*".
QString SufixoComprimento(Decimal comprimento, Decimal pecas);

// The success and any failure are told to `quem`.
ResultadoOrcamento Lancar(QSqlDatabase db, const SessaoOrcamento& sessao, const ConfigOrcamento& cfg,
                          ImpressaoOrcamento* impressao = nullptr, platform::Interlocutor& quem = platform::caixas());
bool LimparTabelasTMP(QSqlDatabase db, int estacao);
// Fills the station's work tables from stored budget `numero` (new line keys, the plain names).
ResultadoOrcamento Duplicar(QSqlDatabase db, int numero, const SessaoOrcamento& sessao,
                            platform::Interlocutor& quem = platform::caixas());

}  // namespace orders::orcamentos
