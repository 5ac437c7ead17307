#pragma once
// Environment, processes, printers and small file routines.

#include <QString>
#include <QStringList>

#include <functional>

namespace funcoes {

// The start-up printer, or the none text.
extern QString vImpressoraPadrao;
extern const QString kNenhumaImpressora;  // "Nenhuma impressora Padrão foi detectada"

QString tbGetEnvVar(const QString& nome);
bool SetGlobalEnvironment(const QString& nome, const QString& valor, bool usuarioAtual);
// Ends this process at once with the status given (after a fatal error). Only this process:
// other instances and other users' programs are never touched.
[[noreturn]] void MatarProcesso(int status = 1);
// Starts the program with its arguments (no shell), in the program's folder, and waits for it.
// True when it started (and has ended).
bool ExecAndWait(const QString& programa, const QStringList& argumentos, int* codigoSaida = nullptr);
// Plays a wave file without waiting (through the system's player, when one is installed); a path
// that names no existing file plays nothing.
void ExecutarAudioConfirmacao(const QString& arquivo);
// What plays the files instead of the system's player (tests record them); empty: the system's.
void DefinirTocadorAudio(std::function<void(const QString& arquivo)> tocador);
// The program's version as four numbers joined by dots.
QString GetBuildInfo();

QString GetImpressoraPadrao();
// Makes the named printer current. An empty name, the none text or the start-up printer change
// nothing (true). A printer that is not installed is reported and nothing changes (false).
bool SetImpressoraPadrao(const QString& nome);
void VoltatImpressoraPadrao();
bool ListaImpressorasWindows(QStringList& lista);

QStringList GetColumnNames(const QString& texto, const QString& delimitadores);

}  // namespace funcoes

namespace funcoes {
// The folder chooser: the chosen folder, or an empty text when cancelled (or without a display).
QString BrowseDialog(const QString& titulo, int flags = 0);
}  // namespace funcoes
