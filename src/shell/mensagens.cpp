/*
 * Forwards each message to the box object that platform::caixas() returns, asked for again at
 * every call, so the code that shows a message does not know what displays or answers it.
 */
#include "shell/mensagens.h"

#include "platform/interlocutor.h"

using platform::caixas;

namespace UFuncoesMensagens {

void Erro(const QString& texto) { caixas().erro(texto); }
void Aviso(const QString& texto) { caixas().aviso(texto); }
void Aviso(const QString& texto, const QString& titulo) { caixas().aviso(texto, titulo); }
void Alerta(const QString& texto) { caixas().alerta(texto); }
void Alerta(const QString& texto, const QString& titulo) { caixas().alerta(texto, titulo); }
bool Pergunta(const QString& texto) { return caixas().pergunta(texto); }
bool Pergunta(const QString& texto, const QString& titulo) { return caixas().pergunta(texto, titulo); }

}  // namespace UFuncoesMensagens

namespace funcoes {

// The empty title only fills the place before the third argument, which chooses the default
// button: Yes here, No in perguntaNao.
bool perguntaSim(const QString& texto) { return caixas().pergunta(texto, QString(), true); }

bool perguntaNao(const QString& texto) { return caixas().pergunta(texto, QString(), false); }

}  // namespace funcoes
