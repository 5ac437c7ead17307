#pragma once
// Query building of the report forms: fixed fragments added line by line, a fragment per filter
// that is set, and every value bound (":wCOD", ":pDe"). Filters the user composes come from a
// whitelist of columns and operators. Work tables are TEMP tables of the form's connection under
// the report's name: two stations never meet, and every exit path drops them.

#include "platform/report/relatorio.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace relatorios {

class ConexaoLeitura;

// The <campo> of the row of <tabela> whose <chave> is the code (a code filter's name beside it);
// invalid when there is none. The table and columns are the form's own identifiers, never typed text.
QVariant NomeDoCodigo(QSqlDatabase db, const QString& tabela, const QString& campo, const QString& chave, qlonglong codigo);

class MontadorConsulta {
public:
    MontadorConsulta& add(const QString& fragmento);
    MontadorConsulta& bind(const QString& nome, const QVariant& valor);
    // A fragment that carries one bound value ("AND CODIGO_CLIENTE = :wCOD ").
    MontadorConsulta& filtro(const QString& fragmento, const QString& nome, const QVariant& valor);
    QString sql() const { return linhas_.join(QLatin1Char('\n')); }
    const funcoes::Parametros& parametros() const { return parametros_; }
    // Prepares and runs the statement on the query (throws EDatabaseError); NUMERIC values come as
    // their text, so money and quantities stay exact.
    void abrir(QSqlQuery& consulta) const;
    // Runs it and reads every row.
    std::shared_ptr<report::VisaoDados> ler(QSqlDatabase db) const;
    // Its rows a batch at a time, as a layout walks them: the plain statement streamed (so its plan
    // may be parallel) on a connection of its own (a copy of this one's settings and search path,
    // closed when the rows are let go) in one read-only transaction, so what the form's connection
    // does meanwhile never runs inside it. The statement runs once: the rows it brings are kept in a
    // temporary file beyond a megabyte, and a pass from the start reads them there, the same rows in
    // the same order (memory holds a batch, whatever the result's size). Not for statements over the
    // connection's TEMP tables. A connection libpq cannot take reads every row at once. The batch
    // holds a row per item of a catalogue of a couple of thousand (a curve, a list per product): such
    // a result is in memory whole after the first batch, for every pass.
    // With `foto` (a snapshot another transaction exported and still holds, see LeituraConjunta) the
    // stream's transaction reads in it, so its rows agree with the run's other statements.
    std::shared_ptr<report::VisaoDados> lerEmLotes(QSqlDatabase db, int porLote = kLinhasPorLote, const QString& foto = {}) const;
    // The same on a connection kept for the reads (see ConexaoLeitura): no log-in; its transaction
    // ends in the trip that sends the last row, and the connection is the view's until it lets its
    // rows go.
    std::shared_ptr<report::VisaoDados> lerEmLotes(const std::shared_ptr<ConexaoLeitura>& conexao, int porLote = kLinhasPorLote,
                                                   const QString& foto = {}) const;
    static constexpr int kLinhasPorLote = 2500;
    void limpar();

private:
    QStringList linhas_;
    funcoes::Parametros parametros_;
};

// The read-only connection a report form keeps for its reads while it is open: a copy of the form's
// connection (its settings, and the search path the form's connection has when it logs in), logged
// in once, so a Confirmar pays no log-in. Each read runs in a read-only transaction of its own on it
// (a fresh snapshot) that ends as its last row is sent, or when the read lets its rows go before
// (its statement then cancelled): between reads it holds no transaction. One the server dropped
// meanwhile is logged in again once, transparently, when a read starts on it. One read at a time: a
// second read while another holds it opens a connection of its own, as without it.
class ConexaoLeitura {
public:
    // Logs in; a failure is not raised here: the first read tries again and raises it. The statements
    // of `planejar` (the form's first read with its filters as it opens) are planned there and then,
    // not run: the first read does not plan in a session that has read nothing yet.
    explicit ConexaoLeitura(QSqlDatabase origem, const std::vector<MontadorConsulta>& planejar = {});
    ~ConexaoLeitura();
    ConexaoLeitura(const ConexaoLeitura&) = delete;
    ConexaoLeitura& operator=(const ConexaoLeitura&) = delete;
    QSqlDatabase origem() const;
    // The connection's name while it is open (empty once closed).
    const QString& nome() const { return nome_; }
    // Closes it (the form closed); a later read opens it again.
    void fechar();
    // For a read: the connection, logged in again where it is closed or libpq found it dropped, and
    // in `vez` the read's turn on it; an invalid one while another read holds it. Throws the log-in's
    // error.
    QSqlDatabase reservar(int& vez);
    // Whether the read of that turn still holds it (not closed nor handed to another read since).
    bool reservadaPor(int vez) const { return reservada_ && vez == vez_; }
    // The read of that turn is done: its transaction ended; with `perdida` (the server dropped it),
    // or when that fails, the connection is closed and the next read logs in again. Nothing for a
    // turn that no longer holds it.
    void devolver(int vez, bool perdida = false);
    // The search path a read sets in its first trip, where the connection does not have it yet (the
    // form's connection's, asked when it logged in); `definido` once that trip succeeded.
    std::optional<pgdireto::Valor> caminhoADefinir() const;
    void definido() { caminhoDefinido_ = caminho_; }

private:
    void abrir();
    QString origem_;
    QString nomeFixo_;
    QString nome_;
    bool reservada_ = false;
    int vez_ = 0;
    pgdireto::Valor caminho_;                         // the form's connection's search path
    std::optional<pgdireto::Valor> caminhoDefinido_;  // the search path set on it, when known
};

// The statements of one report run read in one snapshot of the database, some of them on
// connections of their own at the same time as the ones that go on on the run's connection: a long
// period-wide sum need not wait its turn. The first statement sent opens a read-only
// repeatable-read transaction on the run's connection and exports its snapshot; each statement
// sent runs on a copy of that connection (its settings and search path) whose transaction takes
// the same snapshot, so what the run's connection reads until `concluir` and what the copies read
// are the same data. A connection libpq cannot take, or one already inside a transaction (the
// caller's, which this must not end), reads each statement there and then, as `ler` would. Not for
// statements over the connection's TEMP tables. Gone before `concluir` (a statement raised), it
// rolls back and closes what it opened.
class LeituraConjunta {
public:
    explicit LeituraConjunta(QSqlDatabase db);
    ~LeituraConjunta();
    LeituraConjunta(const LeituraConjunta&) = delete;
    LeituraConjunta& operator=(const LeituraConjunta&) = delete;
    // Sends the statement (throws EDatabaseError); the number to receive it by.
    int enviar(const MontadorConsulta& m);
    // Its rows, as `ler` gives them, once the server is done (throws the statement's error).
    std::shared_ptr<report::VisaoDados> receber(int i);
    // Ends the transactions (what was not received is cancelled) and closes the copies.
    void concluir();
    // Opens the run's read-only repeatable-read transaction on the run's connection now (false inside
    // a transaction of the caller's, where each statement reads in its turn): every statement read on
    // that connection until `concluir` sees one snapshot, whose name `foto` gives for a stream to take.
    bool iniciar();
    QString foto() const { return aberta_ ? foto_ : QString(); }

private:
    struct Item {
        std::unique_ptr<pgdireto::Enviado> enviado;
        std::shared_ptr<report::VisaoDados> linhas;
    };
    QSqlDatabase db_;
    bool aberta_ = false, recusada_ = false;
    QString foto_;  // the exported snapshot's name
    pgdireto::Valor caminho_;  // the run's connection's search path, for the copies
    QStringList copias_;
    std::vector<Item> enviados_;
};

enum class Operador { Igual, Diferente, Maior, Menor, MaiorOuIgual, MenorOuIgual, Contem, ComecaCom };

struct ColunaPermitida {
    QString rotulo;   // what the user picks
    QString sql;      // the column as the statement names it
};

class FiltroComposto {
public:
    explicit FiltroComposto(std::vector<ColunaPermitida> colunas) : colunas_(std::move(colunas)) {}
    // Throws std::invalid_argument for a column outside the list.
    void adicionar(const QString& rotulo, Operador op, const QVariant& valor);
    // Appends "AND <column> <op> :wF<n>" lines with their values bound.
    void aplicar(MontadorConsulta& m) const;
    QStringList rotulos() const;

private:
    struct Condicao {
        int coluna;
        Operador op;
        QVariant valor;
    };
    std::vector<ColunaPermitida> colunas_;
    std::vector<Condicao> condicoes_;
};

// A work table of one report run.
class TabelaTrabalho {
public:
    // nome: a fixed prefix of the report (plus the station number, validated as digits, where the
    // report names it per station); colunas: the column list.
    TabelaTrabalho(QSqlDatabase db, const QString& nome, const QString& colunas);
    ~TabelaTrabalho();
    TabelaTrabalho(const TabelaTrabalho&) = delete;
    TabelaTrabalho& operator=(const TabelaTrabalho&) = delete;
    const QString& nome() const { return nome_; }
    void esvaziar();
    // The name of the table for this station: prefix + station number.
    static QString daEstacao(const QString& prefixo);

private:
    QSqlDatabase db_;
    QString nome_;
};

}  // namespace relatorios
