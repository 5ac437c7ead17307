#include "shell/mensagens.h"

#include "platform/messagebox.h"

using platform::MessageKind;
using platform::MessageRequest;

namespace {

bool mostrar(MessageKind kind, const QString& texto, const QString& titulo, int flags, bool defaultYes = true)
{
    MessageRequest r;
    r.kind = kind;
    r.text = texto;
    r.caption = titulo;
    r.flags = flags;
    r.defaultYes = defaultYes;
    return platform::showMessage(r);
}

}  // namespace

namespace UFuncoesMensagens {

void Erro(const QString& texto) { mostrar(MessageKind::Error, texto, QStringLiteral("Erro"), 16); }
void Aviso(const QString& texto) { mostrar(MessageKind::Information, texto, QStringLiteral("Aviso"), 64); }
void Aviso(const QString& texto, const QString& titulo) { mostrar(MessageKind::Information, texto, titulo, 64); }
void Alerta(const QString& texto) { mostrar(MessageKind::Warning, texto, QStringLiteral("Atenção"), 48); }
void Alerta(const QString& texto, const QString& titulo) { mostrar(MessageKind::Warning, texto, titulo, 48); }
bool Pergunta(const QString& texto) { return mostrar(MessageKind::Question, texto, QStringLiteral("Pergunta"), 36); }
bool Pergunta(const QString& texto, const QString& titulo) { return mostrar(MessageKind::Question, texto, titulo, 36); }

}  // namespace UFuncoesMensagens

namespace funcoes {

bool perguntaSim(const QString& texto)
{
    return mostrar(MessageKind::Question, texto, QStringLiteral("Pergunta"), 36, true);
}

bool perguntaNao(const QString& texto)
{
    return mostrar(MessageKind::Question, texto, QStringLiteral("Pergunta"), 292, false);
}

}  // namespace funcoes
