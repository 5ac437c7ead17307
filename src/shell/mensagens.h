#pragma once
// The four kinds of message of the program: error, notice, warning and yes/no question.

#include <QString>

namespace UFuncoesMensagens {

void Erro(const QString& texto);
void Aviso(const QString& texto);
void Aviso(const QString& texto, const QString& titulo);
void Alerta(const QString& texto);
void Alerta(const QString& texto, const QString& titulo);
bool Pergunta(const QString& texto);
bool Pergunta(const QString& texto, const QString& titulo);

}  // namespace UFuncoesMensagens

namespace funcoes {

using UFuncoesMensagens::Alerta;
using UFuncoesMensagens::Aviso;
using UFuncoesMensagens::Erro;
using UFuncoesMensagens::Pergunta;
bool perguntaSim(const QString& texto);
bool perguntaNao(const QString& texto);  // No is the default button

}  // namespace funcoes
