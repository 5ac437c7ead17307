#pragma once
// A unit run with no screen: while a SemCaixas lives, any box raised fails the test (what the unit
// says must go through the interlocutor it was handed); Falas lists what a scripted interlocutor
// was told and asked, "<kind>:<text>" each ("erro", "aviso", "alerta", "pergunta"), in order, so a
// test compares it in one assertion.

#include "platform/interlocutor.h"
#include "platform/messagebox.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace qvrtest {

class SemCaixas : public platform::MessageBoxHost {
public:
    SemCaixas() { platform::setMessageBoxHost(this); }
    ~SemCaixas() override { platform::setMessageBoxHost(nullptr); }
    SemCaixas(const SemCaixas&) = delete;
    SemCaixas& operator=(const SemCaixas&) = delete;
    bool show(const platform::MessageRequest& r) override
    {
        ADD_FAILURE() << "caixa mostrada fora do interlocutor: " << r.text.toStdString();
        return false;
    }
};

inline QString Fala(const platform::InterlocutorRoteiro::Fala& f)
{
    using T = platform::Interlocutor::Tipo;
    const char* tipo = f.tipo == T::Erro ? "erro" : f.tipo == T::Aviso ? "aviso" : f.tipo == T::Alerta ? "alerta" : "pergunta";
    return QString::fromLatin1(tipo) + QLatin1Char(':') + f.texto;
}

inline QStringList Falas(const platform::InterlocutorRoteiro& quem)
{
    QStringList r;
    for (const auto& f : quem.falas()) r << Fala(f);
    return r;
}

}  // namespace qvrtest
