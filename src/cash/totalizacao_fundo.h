#pragma once
// The background totalisation of the idle lock screen: one worker thread with a connection of its
// own (from the main connection's settings) that totals the open register once. Its error box is
// shown on the main thread; the worker touches nothing the main thread owns.

#include "platform/interlocutor.h"
#include "shell/bancodados.h"

#include <QSqlDatabase>

#include <thread>

namespace UFuncoesCaixa {

// Starts the run for the register; the thread is the caller's to join or detach. Its errors are told
// to quem, which must outlive the thread.
std::thread IniciarTotalizacaoFundo(const ConfiguracaoConexao& configuracao, int numero, int estacao,
                                    platform::Interlocutor& quem = platform::caixas());

// The lock screen's step: when the station totals automatically and a register is open, starts one
// detached run. True when a run was started.
bool ProtecaoTelaExecute(QSqlDatabase db, const ConfiguracaoConexao& configuracao);

}  // namespace UFuncoesCaixa
