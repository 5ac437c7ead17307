#pragma once
// The self-updater: the schedule of the checks, the version comparison and the check itself (the
// worker's work, headless): HEAD on the program file, "Version.txt" beside it, the download into
// "temp.exe", its size and signature ("<file>.sig", RSA SHA-256, checked against the key built into
// the program), the downloaded program's own --versao, then the swap with "BKP_" + the program's
// name, each step checked and undone on a failure. The window (ui/frmatualizador) only shows it.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace platform {
class ClienteDownload;
}

struct TDiasHorarios {
    bool Executar = true;
    bool p1Domingo = false;
    bool p2Segunda = true;
    bool p3Terca = true;
    bool p4Quarta = true;
    bool p5Quinta = true;
    bool p6Sexta = true;
    bool p7Sabado = false;
    QString p8HoraInicio = QStringLiteral("08:00");
    QString p9HoraFim = QStringLiteral("16:00");
};

struct TProxy {
    bool Ativo = false;
    QString ServidorProxy;
    int PortaProxy = 0;
    QString UsuarioProxy;
    QString SenhaProxy;
};

namespace atualizacao {

// Compares two versions part by part as numbers ("1.2.10" > "1.3.0" is false); missing parts are 0.
// ok: false when a part is not a number.
int CompararVersoes(const QString& a, const QString& b, bool* ok = nullptr);
// Whether a scheduled check may run at that moment (both ends of the hours count).
bool DentroDoHorario(const TDiasHorarios& d, const QDateTime& agora);
// Removes every character of the set from the text.
QString RetirarCaracteres(const QString& texto, const QString& caracteres);
// The address of "Version.txt" beside the program file.
QString EnderecoVersao(const QString& arquivoServidor);

// The key the downloads are verified with, built into the program (empty: a build without one).
QByteArray ChavePublicaEmbutida();

enum class Resultado { Abandonada = 0, SemAtualizacao = 1, Atualizada = 2 };

// What the check shows while it works; called on the worker thread.
class Progresso {
public:
    virtual ~Progresso() = default;
    virtual void servidorRespondeu() {}
    virtual void inicioTransferencia(qint64 total) {}
    virtual void recebidos(qint64 bytes) {}
    virtual void fimTransferencia() {}
};

struct Configuracao {
    QString arquivoServidor;     // https address of the program file
    QString versaoSistema;       // installed version
    bool forcaAtualizacao = false;
    TProxy proxy;
    QString arquivoCA;           // CA bundle for the server; empty: the system's
};

// What a check needs from its surroundings; the defaults are the running program's.
struct Ambiente {
    QString programa;            // the running executable
    QByteArray chavePublica;     // PEM
    int esperaSemAtualizacaoMs = 500;
    // Renames a file (the swap); replaceable to exercise a failure.
    std::function<bool(const QString& de, const QString& para)> renomear;
    // Whether the program's folder can be written (a package install cannot).
    std::function<bool(const QString& pasta)> podeGravar;
    // The version the downloaded program prints with --versao ("" when it cannot be run).
    std::function<QString(const QString& programa)> versaoDoPrograma;
    static Ambiente padrao();
};

// One check. executar() runs on the worker thread; abandonar() from any thread.
class Verificacao {
public:
    Verificacao(Configuracao c, Ambiente a, Progresso* p = nullptr);
    ~Verificacao();

    Resultado executar();
    void abandonar();

    // After executar(): a warning for the user ("" when none), and whether the installed version was
    // found up to date (a forced check then says so).
    const QString& aviso() const { return aviso_; }
    bool jaAtualizado() const { return jaAtualizado_; }
    QString arquivo() const;     // the program's file name
    QString diretorio() const;   // its folder, with the final separator
    qint64 tamanhoExecutavel() const { return tamanho_; }

private:
    Resultado semAtualizacao(const QString& aviso);
    Resultado trocarPrograma(const QString& temp);

    Configuracao c_;
    Ambiente a_;
    Progresso* p_;
    std::unique_ptr<platform::ClienteDownload> cliente_;
    std::atomic<bool> abandonada_{false};
    QString aviso_;
    bool jaAtualizado_ = false;
    qint64 tamanho_ = -1;
};

// Writes "Data" = texto into "atualizacoes.ini" of the folder.
void GravaIni(const QString& pasta, const QString& texto);

}  // namespace atualizacao

// The updater component of the main window.
class TAtualizador {
public:
    QString URLArquivoServidor;
    QString VersaoSistema;
    bool Ativo = true;
    TDiasHorarios DiasHorarios;
    TProxy Proxy;
    QString ArquivoCA;

    // Replaceable for tests: the clock, the program's folder, its path and arguments, how the
    // check window is shown (answers the outcome), how the program is started again and ended.
    std::function<QDateTime()> relogio = [] { return QDateTime::currentDateTime(); };
    QString programa;            // empty: the running executable
    QStringList argumentos;      // the program's own arguments (without the program)
    std::function<atualizacao::Resultado(const atualizacao::Configuracao&, bool* jaAtualizado)> mostrarJanela;
    std::function<bool(const QString& programa, const QStringList& argumentos)> iniciar;
    // ends the program as its exit asks; false when a window kept it open (the new file then runs
    // at the next start, and no second program is started beside this one)
    std::function<bool()> encerrar;

    TAtualizador();

    // The main window's updater: checks on, Monday to Thursday from 08:00 to 16:00, the server's
    // address, the CA bundle and the proxy from the installation's settings (group "Atualizador":
    // URLArquivoServidor, ArquivoCA, ProxyServidor, ProxyPorta, ProxyUsuario, ProxySenha, the
    // password stored protected).
    static TAtualizador DaJanelaPrincipal();

    // Scheduled (false) or forced (true) check. Returns whether a check window was opened.
    bool Execute(bool forcaAtualizacao);
    // The start's scheduled check (the main window's creation): Execute(false), except that an
    // installation given no update address has no server to ask: its start goes on without the
    // component's warning, which the forced check of the menu still shows.
    bool ExecutarNaPartida();
    atualizacao::Resultado VerificaAtualizacao(bool forcaAtualizacao);
    void GravaIni(const QString& texto) const;
    static QString GetBuildInfo();

    QString programaEmUso() const;
    QString pastaPrograma() const;
    QString arquivoIni() const;

private:
    // "atualizacoes.ini" made with yesterday's date when the folder has none (a scheduled check's first step)
    void criarIniSeFaltar(const QDateTime& agora) const;
};
