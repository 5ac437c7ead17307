#pragma once
// The schema check of every start and the migration run: the table-creation pass and the column pass
// built from the table definitions, and the later steps (type changes, seed rows, obsolete columns,
// keys, data corrections, defaults, renames, trigger-kept copies, indexes) as replaceable steps that do nothing by default. Runs
// without a window: what a window shows comes through Progresso.

#include "schema/catalogo.h"
#include "schema/definicoes.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace esquema {

// What the splash window (or the console) shows while the check and the run go on.
class Progresso {
public:
    virtual ~Progresso() = default;
    virtual void Rotulo(const QString& texto) { (void)texto; }
    // Bar range and position (a reset is Barra(0, 100, 0)).
    virtual void Barra(int minimo, int maximo, int posicao) { (void)minimo, (void)maximo, (void)posicao; }
    virtual void Avancar() {}
    virtual void Ocultar() {}
};

// Sends the migration's commands. The default sends each on the connection, outside any
// transaction, so that each commits on its own (a batch as one unit); tests put a failing one in.
class Executor {
public:
    virtual ~Executor() = default;
    virtual void Executar(QSqlDatabase db, const QString& sql);
};

struct ContextoMigracao {
    ContextoMigracao(const Definicoes& d, QSqlDatabase b, QString e) : definicoes(d), db(b), estacao(std::move(e)) {}

    const Definicoes& definicoes;
    QSqlDatabase db;
    QString estacao;    // this station's number: digits only
    Catalogo catalogo;  // kept in step with the statements that succeeded
    Progresso* progresso = nullptr;
    Executor* executor = nullptr;
    // A warning that does not stop the run ("Erro ao Criar Coluna na Tabela LOG").
    std::function<void(const QString&)> alerta;
    int comandos = 0;  // commands sent by this run

    // Sends one command (a statement or a batch) and counts it; errors reach the caller.
    void Executar(const QString& sql);
    // The name of a definition's table in the database for this station.
    QString NomeBanco(const TabelaDef& t) const { return t.NomeBanco(estacao); }
    Progresso& Tela() { return *progresso; }
};

// A step of the run after the column pass. Pendente answers, on the catalog read by the check,
// whether the step has work left (the schema check migrates when any step has); Executar does it
// and raises the first database error that it does not handle itself.
class EtapaMigracao {
public:
    virtual ~EtapaMigracao() = default;
    virtual bool Pendente(ContextoMigracao& ctx, QStringList* motivos)
    {
        (void)ctx, (void)motivos;
        return false;
    }
    virtual void Executar(ContextoMigracao& ctx) { (void)ctx; }
};

// The later steps, in the order of the run. Each does nothing until its subsystem replaces it.
struct EtapasMigracao {
    std::shared_ptr<EtapaMigracao> alterarTipoColunas = std::make_shared<EtapaMigracao>();
    std::shared_ptr<EtapaMigracao> inserindoDadosNasTabelas = std::make_shared<EtapaMigracao>();
    std::shared_ptr<EtapaMigracao> apagaColunasObsoletas = std::make_shared<EtapaMigracao>();
    std::shared_ptr<EtapaMigracao> criaConstraint = std::make_shared<EtapaMigracao>();
    std::shared_ptr<EtapaMigracao> atualizarDadosNasTabelas = std::make_shared<EtapaMigracao>();
    std::shared_ptr<EtapaMigracao> adicionaValorDefault = std::make_shared<EtapaMigracao>();
    std::shared_ptr<EtapaMigracao> renomearColuna = std::make_shared<EtapaMigracao>();
    std::shared_ptr<EtapaMigracao> criaEspelhos = std::make_shared<EtapaMigracao>();
    std::shared_ptr<EtapaMigracao> criaIndices = std::make_shared<EtapaMigracao>();
    std::shared_ptr<EtapaMigracao> criaPalavras = std::make_shared<EtapaMigracao>();
};

struct Verificacao {
    bool atrasado = false;
    QStringList diferencas;  // what the check found, one line each
    // Keys of the definitions the database lacks that its rows keep out (repeated values, rows that
    // refer to nothing), one message each naming the rows: they wait for the rows to be corrected and
    // do not keep the schema behind. The caller tells them once the schema's lock is free (a run
    // tells them through the alert at its end).
    QStringList chavesImpedidas;
};

class Migracao {
public:
    // estacao: this station's number; anything but 1 to 9 digits is refused (std::invalid_argument).
    Migracao(const Definicoes& definicoes, QSqlDatabase db, const QString& estacao);
    ~Migracao();

    // The schema check: reads the catalog, runs the two statements of every start (the rename of
    // id_group_forma_pagamento and the drop of a work table's SITUACAO of another type), and compares
    // the catalog with the definitions and with every step's own test.
    Verificacao Verificar();
    // The run: every step in order; the first error ends it and reaches the caller. Afterwards the
    // catalog is read again and anything still behind is an error as well.
    void Executar();

    EtapasMigracao etapas;
    // Optional; the defaults show nothing, send commands on the connection and drop warnings.
    void DefinirProgresso(Progresso* p);
    void DefinirExecutor(Executor* e);
    void DefinirAlerta(std::function<void(const QString&)> alerta);

    ContextoMigracao& Contexto() { return ctx_; }
    int Comandos() const { return ctx_.comandos; }

    // The two passes, public for the steps that follow and for tests.
    void CriandoTabelas();
    void CriandoColunas();
    // Foreign keys that had to wait (their table or key did not exist yet) and can now be made.
    void CriandoReferencias();
    // The primary and unique keys of the definitions that the database lost and can have again.
    void CriandoChaves();

private:
    struct Impl;
    ContextoMigracao ctx_;
    Progresso semTela_;
    Executor executorPadrao_;
    std::unique_ptr<Impl> impl_;
    QStringList diferencas(bool comEtapas);
};

// A database advisory lock held while a station checks and migrates: two stations that start
// together never migrate at the same time; the second waits and then finds the schema current.
class TravaEsquema {
public:
    static constexpr qint64 kChave = 0x5156520053434845LL;  // fixed for the whole system
    explicit TravaEsquema(QSqlDatabase db);
    ~TravaEsquema();
    void Liberar();

private:
    QSqlDatabase db_;
    bool presa_ = false;
};

// The message shown when a run fails; `usuario`, the connection's, names the owner to migrate with
// when the run lacked the owner's rights.
QString MensagemErroMigracao(const QString& erro, const QString& usuario = QString());
// The text of an error of the check or the run (the message of the program's exceptions).
QString TextoDoErro(const std::exception& e);

}  // namespace esquema
