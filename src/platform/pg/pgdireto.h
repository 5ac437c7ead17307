#pragma once
// Bound statements sent straight through libpq on a connection of the SQL layer: one round trip
// each (no PREPARE/DEALLOCATE), for the paths run per item or per keystroke. Values travel as
// text parameters ($1, $2, ...); a null is std::nullopt. Errors raise EDatabaseError with the
// server's SQLSTATE, so a caller's retry rule sees serialization failures and deadlocks.

#include "platform/pg/erro_banco.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QByteArrayView>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct pg_result;  // libpq's result
struct pg_conn;    // and connection

namespace pgdireto {

// Named parameters (":pNOME") with their values, as the program's SQL toolkit takes them.
using ParametrosNomeados = std::vector<std::pair<QString, QVariant>>;

using Valor = std::optional<QString>;

struct Resultado {
    std::vector<std::vector<Valor>> linhas;
    std::vector<QString> colunas;  // the result's column names
    std::vector<unsigned> tipos;   // and their type OIDs
    int afetadas = 0;
    bool vazio() const { return linhas.empty(); }
};

// A result's values as the server sent them (UTF-8 text), read in place: for wide rows of which the
// caller reads some values, or reads them as numbers, without a string made for every value first.
// Read-only, shared by whoever keeps it; a result that came through the SQL layer is kept alike.
class Bruto {
public:
    explicit Bruto(::pg_result* r);  // takes it
    explicit Bruto(const Resultado& r);
    ~Bruto();
    Bruto(const Bruto&) = delete;
    Bruto& operator=(const Bruto&) = delete;
    int Linhas() const { return m_linhas; }
    const std::vector<QString>& Colunas() const { return *m_colunas; }
    // The same names, shared by the results of the thread whose columns are the same (a statement
    // run again hands the same list): a caller may know them by the list's address.
    const std::shared_ptr<const std::vector<QString>>& ColunasPartilhadas() const { return m_colunas; }
    bool Nulo(int linha, int coluna) const;
    // The value's bytes; false for a null (or a row or column the result lacks).
    bool Valor(int linha, int coluna, QByteArrayView& valor) const;

private:
    ::pg_result* m_r = nullptr;
    int m_linhas = 0;
    std::shared_ptr<const std::vector<QString>> m_colunas;
    std::vector<std::vector<std::optional<QByteArray>>> m_valores;  // without libpq's result
};
using ResultadoBruto = std::shared_ptr<const Bruto>;

Resultado Executa(QSqlDatabase db, const QString& sql, const std::vector<Valor>& parametros = {});
// The same for a statement run again and again on a connection: prepared on the connection the
// first time (a protocol-level prepare, not a round trip of its own on later runs), then only
// executed, so the server neither parses nor, once its plan settles, plans it again.
Resultado ExecutaPreparado(QSqlDatabase db, const QString& sql, const std::vector<Valor>& parametros = {});

// The same with named parameters (":pNOME"): each name becomes one $n, values as text.
Resultado ExecutaNomeado(QSqlDatabase db, const QString& sql, const ParametrosNomeados& parametros);
// Statements sent together: queued, then sent in a pipeline with one Sync for every kPorViagem of
// them, so a posting's per-item statements cost one round trip instead of one each. The server runs
// them in the order queued, exactly as if they had been sent one by one; each result is handed to
// the statement's callback, in order, once the trip is back. The first failing statement raises
// EDatabaseError (with its SQLSTATE) and the ones after it in that trip are not run; outside a
// transaction each trip's statements commit together. A connection libpq cannot take runs them one
// by one through the SQL layer.
class Lote {
public:
    using Retorno = std::function<void(const Resultado&)>;
    using RetornoBruto = std::function<void(const ResultadoBruto&)>;
    static constexpr size_t kPorViagem = 250;

    explicit Lote(QSqlDatabase db);
    // A lot whose statements left ahead (Adiantar) and was never sent ends their trip as it goes, its
    // answers read and dropped, so the connection takes statements again.
    ~Lote();
    Lote(Lote&& outro) noexcept;
    Lote& operator=(Lote&& outro) noexcept;
    Lote(const Lote&) = delete;
    Lote& operator=(const Lote&) = delete;
    void Adicionar(const QString& sql, std::vector<Valor> parametros = {}, Retorno retorno = {});
    // As ExecutaPreparado: prepared on the connection once (the prepare travels in the same trip).
    void AdicionarPreparado(const QString& sql, std::vector<Valor> parametros = {}, Retorno retorno = {});
    // The same, its result handed over as libpq received it (Bruto).
    void AdicionarPreparadoBruto(const QString& sql, std::vector<Valor> parametros, RetornoBruto retorno);
    QSqlDatabase Banco() const { return m_db; }
    // The answers of each trip waited for on the processor, the socket polled up to `limite` after the
    // trip left, then slept on as usual: for a short read whose caller works at once on what it brings
    // (a thread put to sleep for a fraction of a millisecond wakes late, to caches others have used).
    void EsperarAtivamente(std::chrono::microseconds limite) { m_espera = limite; }
    // Work of the caller's that needs none of the answers, done once the first trip has left and
    // before its answers are read: the server's time is then spent on both. What it raises is raised
    // by Enviar once the trip's answers are in (the connection idle again). A lot with nothing queued,
    // or on a connection libpq cannot take, runs it before its statements.
    void EnquantoEspera(std::function<void()> trabalho) { m_enquanto = std::move(trabalho); }
    // What is queued so far leaves now, ahead of the rest of the same trip: the server runs it while
    // the caller makes the statements that follow, and Enviar sends those and ends the trip (one
    // trip, the same statements in the same order, their answers read there). Until then the
    // connection belongs to the lot: a statement another call sends through this layer on it first
    // has the lot sent. A lot too long for one trip, or on a connection libpq cannot take or that is
    // busy, keeps its statements for Enviar.
    void Adiantar();
    // Whether statements of the lot left ahead and wait for Enviar.
    bool Adiantado() const { return m_conn != nullptr; }
    // Drops what is queued; the statements that left ahead end their trip, their answers dropped.
    void Abandonar() noexcept;
    // Sends what is queued and empties the queue (also when it raises). The callbacks run after the
    // whole queue was sent; one that raises stops the ones after it.
    void Enviar();

private:
    struct Item {
        QString sql;
        std::vector<Valor> parametros;
        Retorno retorno;
        bool preparado = false;
        RetornoBruto bruto;
    };
    // A statement that left ahead: its item, and whether its preparation travelled before it.
    struct Adiantada {
        size_t item;
        bool prepare;
    };
    void Concluir() noexcept;
    QSqlDatabase m_db;
    std::vector<Item> m_itens;
    std::chrono::microseconds m_espera{0};
    std::function<void()> m_enquanto;
    // The statements that left ahead: the first m_adiantados of m_itens, on m_conn, in its pipeline.
    ::pg_conn* m_conn = nullptr;
    int m_pid = 0;  // the server process of the session they went to
    size_t m_adiantados = 0;
    std::vector<Adiantada> m_enviadas;
    bool m_falhouEnvio = false;
    QString m_erroEnvio;
};

// Whether the connection's driver hands a libpq connection.
bool AceitaLibpq(QSqlDatabase db);
// A lot's statements sent ahead on the connection (Lote::Adiantar) and not sent yet: dropped, their
// trip ended, so that what the SQL layer sends next (a ROLLBACK) finds the connection free.
void AbandonarAdiantado(QSqlDatabase db) noexcept;
// Whether the connection is one libpq takes, idle and outside any transaction.
bool ForaDeTransacao(QSqlDatabase db);
// The reads of a run made while it lives see one picture of the rows (a read-only repeatable-read
// transaction, ended when it goes): rows posted meanwhile by other stations are in every read or in
// none. On a connection already inside a transaction that transaction's picture holds and nothing
// is begun.
class LeituraUnica {
public:
    explicit LeituraUnica(QSqlDatabase db);
    ~LeituraUnica();
    LeituraUnica(const LeituraUnica&) = delete;
    LeituraUnica& operator=(const LeituraUnica&) = delete;

private:
    QSqlDatabase m_db;
    bool m_propria = false;
};

// Whether libpq still holds the connection: false once a trip found it dropped (the server ended the
// backend) or when it is not one libpq takes.
bool Conectada(QSqlDatabase db);

// A statement sent on a connection without waiting for it: the server runs it while the caller goes
// on (with other connections); Receber waits for its outcome (EDatabaseError as Executa raises). The
// connection takes nothing else until then; one libpq cannot take is refused. One never received is
// cancelled when it goes.
class Enviado {
public:
    Enviado(QSqlDatabase db, const QString& sql, const std::vector<Valor>& parametros = {});
    // `preparado`: as ExecutaPreparado (prepared on the connection the first time, waiting for that).
    Enviado(QSqlDatabase db, const QString& sql, const std::vector<Valor>& parametros, bool preparado);
    ~Enviado();
    Enviado(const Enviado&) = delete;
    Enviado& operator=(const Enviado&) = delete;
    Resultado Receber();
    // For a caller that waits in its own event loop: the socket that turns readable as the answer
    // arrives, and whether it is all in (Receber then does not wait). A dropped connection counts
    // as in: Receber raises its error.
    int Socket() const;
    bool Pronto();

private:
    ::pg_conn* m_conn = nullptr;  // while the statement runs there
};

// A statement's rows read as the server sends them (libpq's single-row mode): the plan is the
// plain statement's (a parallel one where the server picks it), and what is held here is one row at
// a time, whatever the result's size. The statements `antes` and `depois` travel with it in the
// same trip (a pipeline), so a transaction around it costs no trip of its own. The connection takes
// nothing else until the stream ends (the last row read, or cancelled); one libpq cannot take is
// refused. Errors raise EDatabaseError (with the server's SQLSTATE) from the call that meets them,
// the connection then idle again.
class Fluxo {
public:
    using Instrucao = std::pair<QString, std::vector<Valor>>;
    Fluxo(QSqlDatabase db, const std::vector<Instrucao>& antes, const QString& sql, const std::vector<Valor>& parametros,
          const QStringList& depois = {});
    // One not read to its end is cancelled (see Cancelar).
    ~Fluxo();
    Fluxo(const Fluxo&) = delete;
    Fluxo& operator=(const Fluxo&) = delete;
    // The next row, in place until the next call; false after the last one, once `depois` ran (its
    // error raised).
    bool Proxima();
    bool Terminado() const { return !m_conn; }
    // The result's columns, known from the first call of Proxima on (also for a result without rows).
    int Colunas() const { return int(m_nomes.size()); }
    const QString& Nome(int coluna) const { return m_nomes[size_t(coluna)]; }
    unsigned Tipo(int coluna) const { return m_tipos[size_t(coluna)]; }
    // The current row: each value's bytes (UTF-8 text) and their length, -1 for a null.
    void Linha(std::vector<std::pair<const char*, int>>& valores) const;
    // The server stops the statement, and what it had sent already is read and dropped: the
    // connection is then idle, inside the transaction `antes` began (aborted) where there was one.
    void Cancelar();
    // The connection was closed under it: nothing is sent nor read any more.
    void Abandonar();

private:
    void lerComandoSimples();
    void terminar();
    [[noreturn]] void falhar(::pg_result* r);
    ::pg_conn* m_conn = nullptr;  // while the stream runs there
    int m_antes = 0, m_depois = 0;  // their outcomes not read yet
    bool m_principal = false;       // its rows are being read
    bool m_fimPrincipal = false;    // and its end was
    bool m_cancelando = false;
    ::pg_result* m_atual = nullptr;
    int m_linha = 0, m_linhasAtual = 0;
    std::vector<QString> m_nomes;
    std::vector<unsigned> m_tipos;
};

// For the benches' floors: every statement this unit sends (its text, parameters and whether it
// runs prepared) is first handed to the observer while one is set. Set and cleared on the thread
// that sends; an empty function clears it.
using Observador = std::function<void(const QString& sql, const std::vector<Valor>& parametros, bool preparado)>;
void ObservarInstrucoes(Observador observador);
// A transaction's own statement (its BEGIN with the level, COMMIT, ROLLBACK) sent by the SQL layer
// outside this unit, handed to the observer as this unit's statements are: a floor then replays the
// program's transactions where they began and ended.
void ObservarFronteira(const QString& sql);
// The same statements with how they travelled, for a floor that replays them as they were sent:
// `viagem` is shared by the statements sent together in one trip (a lot's pipeline up to its Sync,
// a stream's statements), 0 for one sent alone; `comando` marks a text the SQL layer sent as one
// simple command (no values; it may hold several statements), which only this observer is handed.
struct Envio {
    const QString& sql;
    const std::vector<Valor>& parametros;
    bool preparado = false;
    int viagem = 0;
    bool comando = false;
};
using ObservadorEnvio = std::function<void(const Envio&)>;
void ObservarEnvios(ObservadorEnvio observador);
// A simple command of the SQL layer (no values), handed to the observer of the sends.
void ObservarComando(const QString& sql);

// The statement ($1, $2, ... as ExecutaPreparado takes it) prepared on the connection now, as
// ExecutaPreparado prepares it the first time, so that its first run is only executed; nothing runs.
// Does nothing where it is prepared already or the connection is not one libpq takes.
void Preparar(QSqlDatabase db, const QString& sql, int parametros);

// Named parameters on a prepared statement (ExecutaPreparado): for a look-up by key run again and
// again, whose plan does not depend on the values.
Resultado ExecutaNomeadoPreparado(QSqlDatabase db, const QString& sql, const ParametrosNomeados& parametros);
// One row of a result read in place, valid during the call that hands it over: each value taken
// as it is needed, without a copy of the whole result first.
class LinhaDireta {
public:
    bool Nulo(int coluna) const;
    // The text (empty for null). With `anterior`, the same text as the last one kept there is
    // given as that string, shared, and a new one is kept there: for the repeated values of long lists.
    QString Texto(int coluna, QString* anterior = nullptr) const;
    int Inteiro(int coluna) const;  // 0 for null
    int Total() const;              // the rows of the whole result

private:
    friend void Percorrer(QSqlDatabase, const QString&, const std::vector<Valor>&, const std::function<void(const LinhaDireta&)>&);
    ::pg_result* m_r = nullptr;
    int m_i = 0;
    const std::vector<Valor>* m_valores = nullptr;  // through the SQL layer
    int m_total = 0;
};

// The statement's rows handed one by one to `linha`, read in place from libpq's result (the same
// round trip as Executa): for long lists read once.
void Percorrer(QSqlDatabase db, const QString& sql, const std::vector<Valor>& parametros,
               const std::function<void(const LinhaDireta&)>& linha);
// The named parameters (":pNOME") as $n, as ExecutaNomeado takes them.
std::pair<QString, std::vector<Valor>> ParaPosicionais(const QString& sql, const ParametrosNomeados& parametros);

// A value of a column of the result as the SQL layer would give it (bool, whole number, date,
// timestamp; numeric stays exact text).
QVariant Converter(const Valor& v, unsigned tipo);

}  // namespace pgdireto
