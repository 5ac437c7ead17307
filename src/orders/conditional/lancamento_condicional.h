#pragma once
// Posting of the conditional typed in a station's work tables, the duplicate of a posted one back
// into them, and the maintenance screen's reversal and posting again. Each is one serializable
// transaction, retried on a serialization failure or a deadlock: postings take the desk's two
// locks in order (what the table locks serialised: postings against each other), the header of a
// reversal or posting again is read again under its row lock and its state tested there, stock
// moves by the line's balance through the stock service in product order, and the work tables are
// emptied inside the posting. Questions and the manager's release come before the transaction.

#include "orders/conditional/tabelas_condicional.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace orders::condicionais {

struct SessaoCondicional {
    int estacao = 0;
    QString usuario;  // stock-history user text (30 characters of the user panel from its ninth)
    int idUsuario = 0;
    QString login;
    QString formulario = QStringLiteral("Inclusão De Condicional");
    QString audioConfirmacao;  // caminho_audio_confirmacao: played after each unit returned
    QDate hoje = QDate::currentDate();
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
    // Called at the posting's named steps inside the transaction ("cabecalho", "itens", "estoque",
    // "limpeza"); an exception thrown there rolls it back.
    std::function<void(const char*)> aoPasso;
};

struct ResultadoCondicional {
    bool ok = false;
    int numero = 0;
    int tentativas = 0;
    QString mensagem;
    bool incerto = false;  // whether it was written is not known (the connection fell at its commit)
};

// The printout that follows a posting (asks "Imprimir Condicional?" itself). Default: none.
class ImpressaoCondicional {
public:
    virtual ~ImpressaoCondicional() = default;
    virtual void Imprimir(int numero) { (void)numero; }
};

// The outcome's notice is told to `quem`.
ResultadoCondicional LancarCondicional(QSqlDatabase db, const SessaoCondicional& sessao,
                                       ImpressaoCondicional* impressao = nullptr,
                                       platform::Interlocutor& quem = platform::caixas());
bool LimparTabelasTMP(QSqlDatabase db, int estacao);
// Fills the station's work tables from stored conditional `numero`; the outcome is told to `quem`.
ResultadoCondicional Duplicar(QSqlDatabase db, int numero, const SessaoCondicional& sessao,
                             platform::Interlocutor& quem = platform::caixas());

// The maintenance screen's reversal (the goods still out come back) and posting again (they go out
// again), with the screen's checks and messages (told to `quem`).
ResultadoCondicional Estornar(QSqlDatabase db, int numero, const SessaoCondicional& sessao, const ConfigCondicional& cfg,
                              platform::Interlocutor& quem = platform::caixas());
ResultadoCondicional LancarNovamente(QSqlDatabase db, int numero, const SessaoCondicional& sessao,
                                     const ConfigCondicional& cfg, platform::Interlocutor& quem = platform::caixas());

// The item dialog's "QTD Vendida": after the manager's release (logged), a value from 0 to the
// line's QTD − QTD_DEVOLVIDA, written on the line read under its lock. False when refused (said to
// `quem`).
bool AlterarQtdVendida(QSqlDatabase db, int numero, int pk, Decimal valor, const SessaoCondicional& sessao,
                       platform::Interlocutor& quem = platform::caixas());

}  // namespace orders::condicionais
