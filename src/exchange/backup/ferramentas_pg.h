#pragma once
// The PostgreSQL client tools the backup and the restore run: found in the configured folder, else
// in the server version's own bin folder, else on PATH; each run through QProcess with an argument
// list, the password only in the child's environment (PGPASSWORD), never on a command line or in a
// file. A run reports its exit status and its error output; while it runs the caller's wait
// function is called, so a window keeps painting.

#include <QString>
#include <QStringList>

#include <functional>

namespace exchange {

// Where and as whom the tools connect.
struct ConexaoPg {
    QString host;
    int porta = 5432;
    QString usuario;
    QString senha;
    QString banco;
    // The connection arguments of pg_dump, pg_restore and psql (no password among them).
    QStringList Argumentos() const;
};

// The switches of pg_dump that leave out of a backup what must not come back with it, or what the
// stations' role, which makes the backups, may not read (scripts/protecao-loja.sql): the logins'
// sessions and the users' password hashes. The protection makes both tables again on a restored
// database, and the restore brings the hashes over from the database it replaces. Nor what the
// stations' role holds for itself, which it could make unreadable to every backup: its work tables
// (the schema of its name), what the protection set apart from the shop's schema, and large objects,
// which the program does not use. papelEstacoes: the stations' role (empty: none to leave out).
inline QStringList ExclusoesDoBackup(const QString& papelEstacoes = QString())
{
    QStringList a{QStringLiteral("--no-blobs"), QStringLiteral("--exclude-table=public.uctabsessoes"),
                  QStringLiteral("--exclude-table=public.uctabsenhas"), QStringLiteral("--exclude-schema=qvr_tentativas")};
    if (!papelEstacoes.isEmpty()) {
        // a pattern: the name in double quotes is taken as it is
        auto literal = [](QString n) { return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"'; };
        a << QStringLiteral("--exclude-schema=") + literal(papelEstacoes)
          << QStringLiteral("--exclude-schema=") + literal(papelEstacoes + QStringLiteral("_separado"));
    }
    return a;
}

struct ExecucaoFerramenta {
    bool iniciou = false;
    int status = -1;       // exit status; -1 when it did not start or crashed
    QString erros;         // its error output
    QString saida;         // its standard output (when not redirected to a file)
    bool Ok() const { return iniciou && status == 0; }
};

class FerramentasPg {
public:
    // pastaConfigurada: caminho_postgres (may be empty); versaoServidor: the server's major version
    // (0: unknown). The first of these folders that holds pg_dump wins, taken only when it and its
    // tools belong to the administrator (root) or to this account and nobody else may write them;
    // none: PATH.
    FerramentasPg(const QString& pastaConfigurada, int versaoServidor);
    // The folder found, empty when the tools come from PATH.
    QString Pasta() const { return pasta_; }
    // The full path of a tool, empty when it exists nowhere.
    QString Programa(const QString& nome) const;
    bool Disponivel() const { return !Programa(QStringLiteral("pg_dump")).isEmpty(); }

    // Runs a tool to its end. saidaArquivo: where its standard output goes (empty: kept in memory).
    // aguardar: called about every 50 ms while it runs.
    ExecucaoFerramenta Executar(const QString& nome, const QStringList& argumentos, const QString& senha,
                                const QString& saidaArquivo = QString(),
                                const std::function<void()>& aguardar = {}) const;

    static QString PastaDaVersao(int versaoServidor);

private:
    QString pasta_;
};

}  // namespace exchange
