#pragma once
// The start-up sequence of the program and its first run on a new workstation. The steps that
// belong to later layers (splash and schema check, migration, data modules, main window, message
// loop) are hooks with do-nothing defaults that the program fills in.

#include <QString>
#include <QStringList>

#include <functional>

class TBancoDados;

struct PassosInicializacao {
    // Called on the new connection module before it connects (tests replace how it ends the process).
    std::function<void(TBancoDados&)> configurarBanco = [](TBancoDados&) {};
    // Splash window shown (step 4).
    std::function<void(TBancoDados&)> mostrarSplash = [](TBancoDados&) {};
    // Schema check (step 5): true when the schema is behind.
    std::function<bool(TBancoDados&)> verificarEstrutura = [](TBancoDados&) { return false; };
    // Migration run (step 6), ending with the restart of the program or its failure message.
    std::function<void(TBancoDados&)> atualizarEstrutura = [](TBancoDados&) {};
    // The exit status the schema step leaves (shell/saida.h): not zero when the check or the run failed.
    std::function<int()> statusEstrutura = [] { return 0; };
    // Splash filled, hidden and released (steps 6 and 7).
    std::function<void()> liberarSplash = [] {};
    // The data modules (step 9).
    std::function<void(TBancoDados&)> criarModulosDados = [](TBancoDados&) {};
    std::function<void()> liberarModulosDados = [] {};
    // The main window (step 10); false when it could not be created (the login was cancelled).
    std::function<bool(TBancoDados&)> criarJanelaPrincipal = [](TBancoDados&) { return false; };
    std::function<void()> liberarJanelaPrincipal = [] {};
    // The message loop (step 12): its exit status.
    std::function<int()> lacoMensagens = [] { return 0; };
};

namespace inicializacao {

extern bool vAtualizarEstrutura;

// The whole sequence; returns the process's exit status. The connection module is created on the
// way and freed at the end. args: the program's arguments, the program itself first.
int Executar(const QStringList& args, PassosInicializacao& passos, const QString& pastaDados = QString());

// First run on a workstation without a station number: stores "1" for the user and asks whether
// to restart now. Returns the exit status (0).
int PrimeiraExecucao();

extern const QString kTituloReinicializacao;
extern const QString kTextoReinicializacao;

}  // namespace inicializacao
