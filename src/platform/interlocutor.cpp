/*
 * Speaks and asks through one interface in two ways: InterlocutorCaixas passes everything to
 * showMessage, while InterlocutorRoteiro appends to falas_ and takes its answers from respostas_.
 * Both fill a null caption through ou with the same defaults, so a recorded titulo equals the
 * caption a box would get. Nothing here locks the script's containers.
 */
#include "platform/interlocutor.h"

#include "platform/messagebox.h"

namespace platform {

namespace {

// The Qt and console hosts decide by kind and defaultYes; flags only travels with the request.
bool mostrar(MessageKind kind, const QString& texto, const QString& titulo, int flags, bool simPadrao = true)
{
    MessageRequest r;
    r.kind = kind;
    r.text = texto;
    r.caption = titulo;
    r.flags = flags;
    r.defaultYes = simPadrao;
    return showMessage(r);
}

QString ou(const QString& titulo, const char* padrao)
{
    // Tests null, not empty: QString() takes the default, while "" is kept as a blank caption.
    return titulo.isNull() ? QString::fromUtf8(padrao) : titulo;
}

}  // namespace

// The flags are the ones the boxes were always asked with: 16 error, 64 notice, 48 warning, 36 a
// question with Sim first, 292 with Não first.
void InterlocutorCaixas::erro(const QString& texto)
{
    mostrar(MessageKind::Error, texto, QStringLiteral("Erro"), 16);
}

void InterlocutorCaixas::aviso(const QString& texto, const QString& titulo)
{
    mostrar(MessageKind::Information, texto, ou(titulo, "Aviso"), 64);
}

void InterlocutorCaixas::alerta(const QString& texto, const QString& titulo)
{
    mostrar(MessageKind::Warning, texto, ou(titulo, "Atenção"), 48);
}

bool InterlocutorCaixas::pergunta(const QString& texto, const QString& titulo, bool simPadrao)
{
    // simPadrao goes in twice, and both must agree: false gives 292 and defaultYes false.
    return mostrar(MessageKind::Question, texto, ou(titulo, "Pergunta"), simPadrao ? 36 : 292, simPadrao);
}

Interlocutor& caixas()
{
    static InterlocutorCaixas c;
    return c;
}

std::vector<QString> InterlocutorRoteiro::textos() const
{
    std::vector<QString> r;
    for (const auto& f : falas_) r.push_back(f.texto);
    return r;
}

std::vector<QString> InterlocutorRoteiro::textos(Tipo tipo) const
{
    std::vector<QString> r;
    for (const auto& f : falas_)
        if (f.tipo == tipo) r.push_back(f.texto);
    return r;
}

void InterlocutorRoteiro::erro(const QString& texto) { falas_.push_back({Tipo::Erro, texto, QStringLiteral("Erro")}); }

void InterlocutorRoteiro::aviso(const QString& texto, const QString& titulo)
{
    falas_.push_back({Tipo::Aviso, texto, ou(titulo, "Aviso")});
}

void InterlocutorRoteiro::alerta(const QString& texto, const QString& titulo)
{
    falas_.push_back({Tipo::Alerta, texto, ou(titulo, "Atenção")});
}

bool InterlocutorRoteiro::pergunta(const QString& texto, const QString& titulo, bool simPadrao)
{
    falas_.push_back({Tipo::Pergunta, texto, ou(titulo, "Pergunta")});
    // After one responder(false), two questions with simPadrao true return false, then true.
    // limpar() leaves queued answers in place.
    if (respostas_.empty()) return simPadrao;
    const bool r = respostas_.front();
    respostas_.pop_front();
    return r;
}

}  // namespace platform
