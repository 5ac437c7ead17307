#pragma once
// The draft engine of the desks: a document being typed lives in work tables of the station (a
// prefix and the station number, built only from a validated number), described once per desk by
// their creation statements. Copies between a work table and a document table go by column name
// over the columns both have, so a work table made by an older release copies what it has. One
// screen at a time holds a station's draft (a session advisory lock per desk). A draft's posting and
// a stored document's closing (finalised, reversed, posted again) go through one retried transaction
// that tells what stopped them to the desk's interlocutor.

#include "platform/exception.h"
#include "platform/interlocutor.h"

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace UFuncoesProdutos {
struct Sessao;
class ServicoEstoque;
}  // namespace UFuncoesProdutos

namespace orders {

class ERascunho : public Exception {
public:
    using Exception::Exception;
};

struct TabelaRascunho {
    QString prefixo;   // "TmpOrcamentos1_"
    QString copiaDe;   // made as an empty copy of this table when set
    QString colunas;   // otherwise: the column list of the creation, "(pk serial primary key, ...)"
    QStringList depois;  // statements run after the creation; "%1" is the table's name
};

struct DescritorRascunho {
    QString documento;  // "orçamento", "condicional": named in the messages
    int chaveTrava = 0;  // the desk's advisory-lock class
    std::vector<TabelaRascunho> tabelas;
};

class Rascunho {
public:
    // ERascunho when estacao is not a station number.
    Rascunho(const DescritorRascunho& descritor, int estacao);

    int Estacao() const { return estacao_; }
    const QString& Nome(size_t i) const { return nomes_.at(i); }
    const QStringList& Nomes() const { return nomes_; }

    // Creates the missing tables, each whole or not at all; the messages of those that failed.
    QStringList CriarTabelas(QSqlDatabase db) const;
    // Empties every table in one round trip (in the caller's transaction when one is open).
    void Limpar(QSqlDatabase db) const;
    // Rows of table i (a table that is missing counts as empty).
    int Linhas(QSqlDatabase db, size_t i) const;

    // Holds the station's draft for this session; false when another screen holds it.
    bool Reservar(QSqlDatabase db) const;
    void Liberar(QSqlDatabase db) const;
    // "A inclusão de <documento> desta estação já está aberta em outra tela."
    QString MensagemOcupado() const;

private:
    const DescritorRascunho* descritor_;
    int estacao_;
    QStringList nomes_;
};

// Reservar for a screen that stays open: the hold is taken again on the connection made again after
// a loss (it goes with the lost session). 0 when another screen holds the draft; otherwise the
// number SoltarDaSessao takes.
int ReservarNaSessao(QSqlDatabase db, const Rascunho& tabelas);
void SoltarDaSessao(QSqlDatabase db, const Rascunho& tabelas, int reserva);

// "Limpar tabelas": every work table of the desk emptied; true.
bool LimparTabelasTMP(QSqlDatabase db, const Rascunho& tabelas);

// The outcome of a desk's "Duplicar".
struct Duplicacao {
    bool ok = false;
    int tentativas = 0;
    QString mensagem;  // what was told
};

// "Duplicar": document `numero` copied into the station's emptied work tables in one transaction,
// retried up to `tentativas` times. `copiar` runs the copies, naming in `tabela` the table it is
// copying (an error names it; it starts as `primeira`). What is told: "<Documento> de Nº n foi
// duplicado com sucesso!\rAgora finalize o <documento> para concluir." or "Ocorreu um erro no
// momento de duplicar o <documento> de Nº n.\rErro: <tabela> - <erro>", to `quem`; refused, nothing
// copied, while another screen holds the station's draft (MensagemOcupado).
Duplicacao DuplicarNoRascunho(QSqlDatabase db, const std::function<Rascunho()>& tabelas, int numero,
                              const QString& documento, const QString& primeira, int tentativas,
                              const std::function<void(const Rascunho&, QString& tabela)>& copiar,
                              platform::Interlocutor& quem = platform::caixas());

// A refusal a closing finds inside its transaction (the document changed since the screen read it):
// told as the desk's refusal, nothing written.
class ERecusaDocumento : public Exception {
public:
    using Exception::Exception;
};

// The customer and the seller of a draft's header (its table), still in the registry: one deleted at
// another station while the document was typed (none of it stood yet, so the deletion went through)
// is refused by name (ERecusaDocumento), instead of the database's refusal of a row that refers to
// nothing. `digitado`: "este orçamento era digitado"; `confirmar`: "confirme o orçamento".
void ConferirCadastrosDoCabecalho(QSqlDatabase db, const QString& tabela, const QString& digitado,
                                  const QString& confirmar);

// How a desk shows a closing that did not go through.
struct FormaFechamento {
    int tentativas = 12;           // tries of the transaction (serialization failures, deadlocks)
    bool recusaComoAviso = false;  // a refusal told as an "Aviso"; otherwise as an "Alerta"
    QString prefixoErro;           // put before an error's text
    // Asked when the commit's answer was lost (the connection made again, outside any transaction):
    // whether what the closing wrote is in the database. True: it went through, told as done.
    std::function<bool()> gravado;
};

struct ResultadoFechamento {
    bool ok = false;
    int tentativas = 0;
    QString mensagem;  // the refusal or the error shown; empty when it went through
    // The commit's answer was lost and the connection not made again: whether it went through is
    // not known (so the message says); the desk reads nothing more over that connection.
    bool incerto = false;
};

// `passo` in one transaction retried up to forma.tentativas times, each try counted (a commit whose
// answer was lost is found done by forma.gravado, when the desk gives one). An
// ERecusaDocumento is told to `quem` as the form says; any other failure as an error in the user's
// words (funcoes::MensagemErroUsuario). Nothing is asked here: the questions and the manager's
// release come before, the print and the success message after, from the caller.
ResultadoFechamento FecharNoBanco(QSqlDatabase db, const FormaFechamento& forma, const std::function<void()>& passo,
                                  platform::Interlocutor& quem = platform::caixas());
// The same for a closing that moves stock: the stock service of `sessao` is made first, outside the
// transaction, as every stock change wants it (its audit table checked before any lock is taken).
ResultadoFechamento FecharNoBanco(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao,
                                  const FormaFechamento& forma,
                                  const std::function<void(UFuncoesProdutos::ServicoEstoque&)>& passo,
                                  platform::Interlocutor& quem = platform::caixas());
// The posting of the draft `descritor` describes: the station's work tables named first (ERascunho
// for a station that is no number, shown as an error), then as above.
ResultadoFechamento FecharNoBanco(QSqlDatabase db, const DescritorRascunho& descritor, int estacao,
                                  const UFuncoesProdutos::Sessao& sessao, const FormaFechamento& forma,
                                  const std::function<void(const Rascunho&, UFuncoesProdutos::ServicoEstoque&)>& passo,
                                  platform::Interlocutor& quem = platform::caixas());

}  // namespace orders
