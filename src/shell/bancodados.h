#pragma once
// The connection module: the program's one PostgreSQL connection of the main thread, its settings
// (command line over BD.ini over the installation's defaults), the keep-alive, the built-in
// payment-method lists, the next number of a column per store and the release of matured cashback.

#include <QObject>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QTimer;

struct ConfiguracaoConexao {
    QString servidor;
    QString banco;
    QString senha;
    QString usuario = QStringLiteral("postgres");
    int porta = 5432;
    // Set when BD.ini was written again from the embedded database's own copy of its settings:
    // the notice for the user.
    QString aviso;
    // Set when a setting cannot be used (BD.ini unreadable or damaged, a port that is not a port):
    // the message naming the file, the key and the value. Nothing is connected then.
    QString problema;
};

struct GrupoFormaPagamento {
    int id;
    QString descricao;
    QString coluna;
    bool ativo;
    int versao;
};

struct FormaPagamento {
    int id;
    int idGrupo;
    QString descricao;
    bool ativo;
};

struct ItemListaFormaPagamento {
    int id = 0;
    int idGrupo = 0;
    QString coluna;
    QString formasPagamentos;
};

class TBancoDados : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kNomeConexao = "qvr_principal";

    // args: the program's arguments (the first is the program itself). pasta: where BD.ini lives.
    explicit TBancoDados(QStringList args, QString pasta = QString(), QObject* parent = nullptr);
    ~TBancoDados() override;

    // The module's creation: station number, settings, connection, keep-alive. On a failed
    // connection shows the message and ends the process (through Encerrar) with status 1.
    // Returns whether the connection is open (false only when Encerrar was replaced).
    bool DataModuleCreate();

    QSqlDatabase Conexao() const;
    const ConfiguracaoConexao& Configuracao() const { return config_; }
    QString ArquivoBdIni() const;

    // Applies the command line and BD.ini (creating BD.ini, mode 0600, when missing) over the
    // installation's defaults. criouArquivo tells whether BD.ini was just written.
    //
    // Beside BD.ini, the file "pg-embutido" marks an installation whose database is the embedded
    // cluster of scripts/run.sh; it holds (owner-only) the [BancoDados] settings of that cluster.
    // There a missing, empty, unreadable or damaged BD.ini is written again from it (a damaged one
    // is kept as "BD.ini.danificado") and the notice is left in aviso.
    static ConfiguracaoConexao LerConfiguracao(const QStringList& args, const QString& arquivoBdIni,
                                               bool* criouArquivo = nullptr);
    static constexpr const char* kArquivoEmbutido = "pg-embutido";

    // Takes the value of "-pw" out of the process's arguments as soon as the program starts, so
    // that no other user reads it in the process list: the pair is removed from argv (argc is
    // lowered) and the value's bytes are wiped. A password handed over by the program's own
    // restart (kVariavelSenhaReinicio) is taken the same way. The password taken is used as if
    // it had been given with "-pw".
    static void RecolherSenha(int& argc, char** argv);
    // The password taken by RecolherSenha, when there was one.
    static std::optional<QString> SenhaRecolhida();
    static void EsquecerSenhaRecolhida();
    static constexpr const char* kVariavelSenhaReinicio = "QVR_SENHA_REINICIO";
    // The environment of a new instance of this program started by this one (a restart, the
    // program an update installed): this one's, with the password taken here, if any, under
    // kVariavelSenhaReinicio, which only this user can read.
    static QProcessEnvironment AmbienteDoReinicio();
    // The defaults supplied with the installation (settings group "BancoDadosPadrao"): no password
    // is built into the program.
    static ConfiguracaoConexao ConfiguracaoPadrao();

    // Before connect, connect, after connect. False with the error's message.
    bool Conectar(QString* erro);
    // The exit status of the last failure of Conectar (shell/saida.h).
    int StatusFalha() const { return statusFalha_; }
    // The cause of a connection error in Portuguese, then the driver's text on one line.
    static QString ExplicarErro(const QString& textoDriver, const ConfiguracaoConexao& c,
                                const QString& pastaDados = QString());
    // The keep-alive of every 10 seconds. A lost connection is said once in Portuguese and
    // reconnected at once; a server still away leaves the program up (the open sale stays in its
    // work tables) and each later tick tries again, saying so when the connection is back.
    void TimerTimer();
    bool SemServidor() const { return semServidor_; }
    // After a statement failed at the counter: the connection still answers (Viva), or it was lost
    // and is made again at once (Reaberta: the work may be tried again), or the server is away
    // (Fora, with the Portuguese message in *mensagem; the keep-alive goes on trying).
    enum class Retomada { Viva, Reaberta, Fora };
    Retomada RetomarConexao(QString* mensagem = nullptr);
    static const QString& MensagemReconectado();

    // What readies the connection for the user's first steps (statements prepared, the tables and
    // indexes they read known to the new server session): each step runs alone from the event loop
    // of the module's thread, one a turn and only while the connection is idle outside any
    // transaction, so that a window's first paint or a keystroke waits at most for one step. A step
    // that fails is passed over (what it readies says its own error when it is used); one that
    // returns true has more to do and is called again at a later turn. `passos` makes the steps of
    // one session: run for the open connection at once, then after every connect; a name given
    // again replaces its steps, an empty function takes them out.
    using PassoPreparo = std::function<bool(QSqlDatabase)>;
    void RegistrarPreparo(const QString& nome, std::function<std::vector<PassoPreparo>()> passos);
    // Whether the steps of this session have all run (also when there was none to run).
    bool Preparada() const { return !preparoPendente_ && proximoPasso_ >= passosPreparo_.size(); }

signals:
    // The connection is back after the server went away (the keep-alive's tick or a retake).
    void Reconectado();

public:
    QTimer* Timer() const { return timer_; }

    // The next number of the column among the store's rows, taken under a lock keyed by table,
    // column and store that lasts until the caller's transaction ends.
    int GeraSequencia(const QString& tabela, const QString& coluna, int loja);
    // The same on a connection the caller holds; without a store the number runs over the whole
    // table (the highest of every row + 1), under a lock of its own kept until the transaction ends.
    static int GeraSequencia(QSqlDatabase db, const QString& tabela, const QString& coluna, std::optional<int> loja);
    void GeraSaldoCashBackLiberado();
    // The same on a connection the caller holds (the main window runs it as it is shown).
    static void GeraSaldoCashBackLiberado(QSqlDatabase db);

    static const std::vector<GrupoFormaPagamento>& QueryGruposFormasPagamentos();
    static const std::vector<::FormaPagamento>& QueryFormasPagamentos();
    // The active payment methods with their group, as the payment dialog lists them.
    std::vector<ItemListaFormaPagamento> QueryListaFormasPagamentos() const;
    // Users of the user-access component (id, name), read after every connect.
    const std::vector<std::pair<int, QString>>& TabUsuario() const { return usuarios_; }

    // For tests and embedding: how the process ends after a failed first connection, and the
    // pause before the first reconnect.
    std::function<void(int)> Encerrar;
    int EsperaReconexaoMs = 5000;

private:
    static int geraSequencia(QSqlDatabase db, const QString& tabela, const QString& coluna, std::optional<int> loja,
                             bool* tabelaPronta);
    void aposConectar();
    void aplicarSessao();
    void iniciarPreparo();
    void passoPreparo();

    QStringList args_;
    QString pasta_;
    QString nomeConexao_;
    ConfiguracaoConexao config_;
    QTimer* timer_ = nullptr;
    QTimer* preparo_ = nullptr;
    std::map<QString, std::function<std::vector<PassoPreparo>()>> preparos_;
    std::vector<PassoPreparo> passosPreparo_;
    size_t proximoPasso_ = 0;
    bool preparoPendente_ = false;  // the steps are taken from the registered ones at the first turn
    std::vector<std::pair<int, QString>> usuarios_;
    bool sequenciasProntas_ = false;  // the table of number series is known to exist
    bool semServidor_ = false;        // the server went away and the keep-alive is reconnecting
    int statusFalha_ = 1;
};

// The one instance of the program (set by the start-up).
extern TBancoDados* BancoDados;

namespace funcoes {
// The connection of the main thread (BancoDados.Conexao).
QSqlDatabase vBancoDadosPostgres();

// The installation key's record kept in this database (table chave_instalacao), set for the secrets
// of the calling thread: a station without the key file is told to copy it once any station made one.
void RegistrarChaveInstalacao(QSqlDatabase db);
}
