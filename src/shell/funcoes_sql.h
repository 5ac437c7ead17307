#pragma once
// The program's small database toolkit: run a statement, probe the catalog, scratch tables,
// posting transactions and audit copies. Every value travels as a bound parameter.

#include "platform/pg/erro_banco.h"
#include "platform/pg/pgdireto.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QSqlQuery;

namespace funcoes {

using Parametros = std::vector<std::pair<QString, QVariant>>;

// The text a user reads for an error: a database error is told in Portuguese by its SQLSTATE, with
// the server's or driver's own sentence after it only as the technical detail; any other error
// keeps its own text.
QString MensagemErroUsuario(const std::exception& e);

// Prepares and runs a statement with its named parameters (":pNOME", ":wCOND"); throws
// EDatabaseError. The query is positioned before its first row.
void Executa(QSqlQuery& query, const QString& sql, const Parametros& parametros = {});
// Runs one statement (or several separated by ';', which the server runs as one unit when no
// transaction is open). Errors reach the caller.
void ExecuteSQL(const QString& sql, QSqlDatabase db);
void ExecuteSQL(const QString& sql, const Parametros& parametros, QSqlDatabase db);
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant ValorSQL(const QString& sql, const Parametros& parametros, QSqlDatabase db);

// The array literal a set statement binds for a list of keys ("{1,2,3}", "{}" for none).
QString ListaInteiros(const std::vector<qint64>& valores);
// The array literal of items that need no quoting (numbers, ISO dates): "{1.50,2.00}".
QString ListaArray(const QStringList& itens);
// The next code of a key column without a sequence (the highest + 1), taken under a lock named
// after the table that lasts until the caller's transaction ends, so two stations never take one
// code. `tabela` and `chave` are the program's own names; run inside the saving transaction.
qint64 ProximoCodigoTabela(const QString& tabela, const QString& chave, QSqlDatabase db);
// That lock alone, for a writer that brings its own code (an import): the code it writes is then
// never the one a station is taking as the next.
void TravarCodigosTabela(const QString& tabela, QSqlDatabase db);

bool TabelaExiste(const QString& tabela, QSqlDatabase db);
bool TabelaExisteZeosPG(const QString& tabela, QSqlDatabase db);
// Which of the tables exist (lower-case names, as TabelaExisteZeosPG judges each), asked in one
// round trip: for a window that makes its scratch tables, a question per table each time it opens
// would cost a trip each. The names are the program's own.
QStringList TabelasExistentes(const QStringList& tabelas, QSqlDatabase db);
// A window's scratch tables: each name with the statements that make it. The missing ones are made
// in one command (one trip and one commit for a station's first opening); should that fail, table
// by table, each in one command (made whole or not at all), so the others are still made. Returns
// one "Não foi possível criar a tabela …" for each that could not be made.
using DefinicaoTabela = std::pair<QString, QStringList>;
QStringList CriarTabelasQueFaltam(const std::vector<DefinicaoTabela>& tabelas, QSqlDatabase db);
QString TabelaTempZeosPG(const QString& definicaoColunas, QSqlDatabase db);
// The column exists. False when the table or the column is missing; any other error (lost
// connection, aborted transaction) reaches the caller. Runs no statement that could fail, so the
// caller's transaction is never aborted by the probe.
bool CampoExiste(const QString& tabela, const QString& coluna, QSqlDatabase db);
bool ConstraintExiste(const QString& tabela, const QString& constraint, QSqlDatabase db);
bool ConsultaTipoColunas(const QString& tabela, const QString& coluna, const QString& tipo, int tamanho, int escala,
                         QSqlDatabase db);
bool ConsultaTipoColunas(const QString& tabela, const QString& coluna, const QString& tipo, int tamanho,
                         QSqlDatabase db);

// Posting transactions. They nest: an inner AbreTransaction joins the open one (at the level the
// outermost chose); only the outermost SalvaTransaction commits. A CancelaTransaction at any depth
// rolls the whole posting back; the outer levels then fail on SalvaTransaction instead of
// committing what is left.
// LeituraConfirmada is for a posting that locks the rows it needs in key order and moves balances
// by relative updates: a station contending for a row waits for it instead of failing at commit.
enum class Isolamento { Serializavel, LeituraConfirmada };
void AbreTransaction(QSqlDatabase db, Isolamento isolamento = Isolamento::Serializavel);
// The same, the outermost BEGIN queued at the head of `lote` rather than sent on its own, so that the
// transaction's first statements travel with it: the caller sends the lot before any other statement
// of the transaction. Where the lot would not go as one pipeline the BEGIN is sent now.
void AbreTransaction(QSqlDatabase db, Isolamento isolamento, pgdireto::Lote& lote);
void SalvaTransaction(QSqlDatabase db);
void CancelaTransaction(QSqlDatabase db);
// The outermost level's COMMIT queued at the end of `lote`, the transaction's last trip, so that the
// commit costs no trip of its own: once that lot was sent without an error the transaction is
// committed, and SalvaTransaction sends nothing. A statement of the lot whose answer would refuse
// the posting must refuse on the server, failing the statement (SqlRecusa): the server then skips
// the rest of the trip, the COMMIT with it, and the rollback undoes it; the lot's callbacks run
// only after the commit. False, nothing queued, inside an inner level, in a transaction an inner
// level rolled back, or where the lot would not go as one pipeline.
bool ConfirmarNoLote(QSqlDatabase db, pgdireto::Lote& lote);
// Whether the open transaction's COMMIT was queued on a lot (ConfirmarNoLote).
bool ConfirmacaoNoLote(QSqlDatabase db);

// A refusal decided on the server, by the statement that finds it: an integer expression that fails
// the statement with an error carrying `chave` (letters and digits, the program's own) and the text of
// the SQL expression `valor`, for `CASE WHEN <refused> THEN <this> END`. The expression depends on
// `valor`, so the planner never evaluates it ahead of the condition; `valor` must not be a constant.
QString SqlRecusa(const QString& chave, const QString& valor);
// The key and the value of such a refusal, from the error of the statement that met it; nullopt
// for any other error.
std::optional<std::pair<QString, QString>> RecusaDoServidor(const EDatabaseError& e);
// Depth of the posting transaction open on the connection (0: none).
int ProfundidadeTransacao(QSqlDatabase db);
// The connection was lost and opened again: a posting that was open is failed (its work is gone
// with the old session); the statements that follow run in a transaction that will be refused.
void ConexaoReaberta(QSqlDatabase db);
// What a session holds beyond a transaction (an advisory lock kept while a screen is open) goes
// with a lost connection: its holder registers how to take it again on a connection's name, run
// by ConexaoReaberta after the reopening. The number returned removes it.
int RegistrarRestauracaoSessao(const QString& conexao, std::function<void(QSqlDatabase)> restaurar);
void RemoverRestauracaoSessao(int id);

// A short random pause before a posting is tried again, growing with the attempt.
void PausaNovaTentativa(int tentativa);

// Queue locks. Under SERIALIZABLE a lock waited for inside the transaction is waited for with a
// snapshot already taken, and the station ahead's commit then fails the waiting one. A queue lock is
// a session-level advisory lock (class, key) taken before BEGIN, in (class, key) order, and released
// after the COMMIT or ROLLBACK (a lost connection drops it with its session): the waiting station's
// snapshot is taken once the one ahead has committed, so the two never conflict.
//
// Takes the locks of the keys on the connection and holds them until the object goes (inside an
// open transaction it takes none). The keys of one class may repeat and come in any order.
class FilaPostagem {
public:
    FilaPostagem(QSqlDatabase db, int classe, const std::vector<int>& chaves);
    ~FilaPostagem();
    FilaPostagem(const FilaPostagem&) = delete;
    FilaPostagem& operator=(const FilaPostagem&) = delete;
    // Released now (after the commit), before the object goes.
    void Liberar();

private:
    QSqlDatabase m_db;
    int m_classe = 0;
    std::vector<int> m_chaves;  // held, in order
};

// The queue's locks of a READ COMMITTED posting, queued on the lot that opens its transaction, right
// after its BEGIN: each of its statements takes its own snapshot, so a lock waited for before the
// first of them is waited for before any snapshot that could conflict, as a queue lock taken before
// BEGIN is; being the transaction's, they go with its commit or rollback, with no trip of their own.
// The keys of one class may repeat and come in any order.
void FilaNoLote(pgdireto::Lote& lote, int classe, const std::vector<int>& chaves);

// A lock a transaction of the connection takes inside it (an advisory transaction lock): should
// the transaction fail on a conflict, its retry takes the same lock as a queue lock before BEGIN.
void FilaNaNovaTentativa(QSqlDatabase db, int classe, int chave);
// Before a retry: the queue locks the failed attempt asked for, taken (all of them again, in order).
void TomarFilaDaTentativa(QSqlDatabase db);
// After the outermost commit or rollback: those queue locks released and forgotten.
void LiberarFilaDaTentativa(QSqlDatabase db);

// Runs fn inside a posting transaction, retrying a bounded number of times on a serialization
// failure or deadlock when the transaction is the outermost one (fn must touch nothing outside the
// database before it commits). A retry waits in the queue of the locks the failed attempt took.
// An fn that takes a pgdireto::Lote& (and nothing else) is handed, at each attempt, the lot the
// transaction's BEGIN is queued on (AbreTransaction with a lot): it sends that lot before any other
// statement; one that returns with the BEGIN never sent fails before the commit.
template <typename Fn>
void EmTransacao(QSqlDatabase db, Fn&& fn, int tentativas = 5, Isolamento isolamento = Isolamento::Serializavel)
{
    constexpr bool comLote = std::is_invocable_v<Fn&, pgdireto::Lote&> && !std::is_invocable_v<Fn&>;
    for (int i = 1;; ++i) {
        const bool externa = ProfundidadeTransacao(db) == 0;
        pgdireto::Lote inicio(db);
        if constexpr (comLote)
            AbreTransaction(db, isolamento, inicio);
        else
            AbreTransaction(db, isolamento);
        try {
            if constexpr (comLote) {
                fn(inicio);
                if (externa && pgdireto::ForaDeTransacao(db) && !ConfirmacaoNoLote(db))
                    throw EDatabaseError(QStringLiteral("A transação não foi iniciada antes das suas instruções."));
            } else {
                fn();
            }
            SalvaTransaction(db);
            if (externa) LiberarFilaDaTentativa(db);
            return;
        } catch (const EDatabaseError& e) {
            CancelaTransaction(db);
            if (!externa || !e.IsRetryable() || i >= tentativas) {
                if (externa) LiberarFilaDaTentativa(db);
                throw;
            }
            PausaNovaTentativa(i);
            TomarFilaDaTentativa(db);
        } catch (...) {
            CancelaTransaction(db);
            if (externa) LiberarFilaDaTentativa(db);
            throw;
        }
    }
}

// The connection answers; when it fell, it is opened again (a posting open on it is failed, as by
// ConexaoReaberta). False when it cannot be opened.
bool ConexaoDeVolta(QSqlDatabase db);

// The commit's answer was lost and the connection could not be made again: the posting may stand
// in the database or not, and no one can say which until it is looked for (the error's text is the
// commit's). A window tells the clerk to check before doing it again, never that nothing changed.
class EDesfechoIncerto : public EDatabaseError {
public:
    explicit EDesfechoIncerto(const EDatabaseError& e) : EDatabaseError(e) {}
};

// What the clerk reads of a posting whose outcome is unknown: what was being saved, what may have
// changed, what to look at before doing it again (the window keeps what was typed). Each part is a
// fragment of one sentence: "A conexão ... caiu enquanto <gravando> e não pôde ser refeita: não se
// sabe se <efeito>.[ <alem>] Confira <conferir> antes de <repetir>."
struct Incerteza {
    QString gravando;  // "a transferência era gravada"
    QString efeito;    // "o estoque foi baixado"
    QString conferir;  // "o estoque e as transferências de hoje"
    QString repetir;   // "transferir de novo"
    QString alem;      // a sentence of its own, or empty ("O arquivo não foi criado.")
};
QString MensagemDesfechoIncerto(const Incerteza& i);
// Whether `e` is an unknown outcome (EDesfechoIncerto), which no window may tell as undone.
bool DesfechoIncerto(const std::exception& e);
// The text of a posting that failed with `e`: `falha` (the window's own text, error included), or,
// when the outcome is unknown, the uncertainty's text followed by the error's.
QString MensagemFalhaGravacao(const std::exception& e, const QString& falha, const Incerteza& i);

// EmTransacao for a posting whose commit's answer can be lost on the way (the server committed, the
// connection fell before its answer came): when fn ran to the commit and the outermost commit then
// failed, the connection is opened again and `gravado()` (outside any transaction, it reads what fn
// wrote by a key only fn's work holds) says whether the posting is in the database. True: it was
// recorded and nothing is thrown; false throws the commit's error; the connection not opened again,
// or the check failing, throws it as an EDesfechoIncerto.
template <typename Fn, typename Gravado>
void EmTransacaoConferida(QSqlDatabase db, Fn&& fn, Gravado&& gravado, int tentativas = 5,
                          Isolamento isolamento = Isolamento::Serializavel)
{
    const bool externa = ProfundidadeTransacao(db) == 0;
    bool noCommit = false;
    const auto conferir = [&]() -> bool {
        try {
            return gravado();
        } catch (const std::exception&) {
            return false;
        }
    };
    try {
        EmTransacao(db, [&] {
            noCommit = false;
            fn();
            noCommit = externa;
        }, tentativas, isolamento);
    } catch (const EDatabaseError& e) {
        if (!noCommit) throw;
        if (!ConexaoDeVolta(db)) throw EDesfechoIncerto(e);
        bool achado = false;
        try {
            achado = gravado();
        } catch (const std::exception&) {
            throw EDesfechoIncerto(e);
        }
        if (!achado) throw;
    } catch (const std::exception&) {
        if (!noCommit || !ConexaoDeVolta(db) || !conferir()) throw;
    }
}

// EmTransacaoConferida for a posting that leaves no key of its own to look for (a bulk update, a
// settlement over many rows): its transaction's number, taken inside it, is asked for when the
// commit's answer is lost, and the server says whether that transaction committed.
template <typename Fn>
void EmTransacaoConferidaPeloNumero(QSqlDatabase db, Fn&& fn, int tentativas = 5,
                                    Isolamento isolamento = Isolamento::Serializavel)
{
    QString transacao;
    EmTransacaoConferida(
        db,
        [&] {
            transacao = ValorSQL(QStringLiteral("SELECT txid_current()"), {}, db).toString();
            fn();
        },
        [&] {
            return !transacao.isEmpty() &&
                   ValorSQL(QStringLiteral("SELECT txid_status(CAST(:pTx AS bigint))"), {{QStringLiteral(":pTx"), transacao}},
                            db)
                           .toString() == QLatin1String("committed");
        },
        tentativas, isolamento);
}

// One INSERT ... RETURNING the new row's key (program text), written so that a lost answer never
// leaves it written twice by the clerk's second try: in a transaction of its own, and when the
// commit's answer is lost the row is looked for by that key (`tabela`.`chave`, program text; a
// sequence never hands a key twice, so the row found is this one). The key.
QVariant InsereConferido(QSqlDatabase db, const QString& sql, const Parametros& parametros, const QString& tabela,
                         const QString& chave);

// What to do when an object the migration makes (an audit copy, a function, a table) is missing:
// `objeto` names it ("A tabela de auditoria x"); a station never makes it itself.
QString MensagemObjetoDaMigracaoFaltando(const QString& objeto);
// What to do when an audit copy is missing.
QString MensagemAuditoriaFaltando(const QString& tabelaAuditoria);
// Keeps an audit copy of the row selected by the key condition: "tab_" + table + "_audit", which
// the migration makes (a copy still missing is an error naming it, never made by a station).
// The condition is given as a column and its value (bound), not as text.
void AuditTabelas(const QString& tabela, const QString& colunaChave, const QVariant& valorChave,
                  const QString& formulario, const QString& detalhe, const QString& acao, QSqlDatabase db,
                  int idUsuario);

// The database's name rules for identifiers the program builds (table and column names of its own
// lists and station tables): letters, digits and '_', starting with a letter or '_'.
bool IdentificadorValido(const QString& nome);

}  // namespace funcoes
