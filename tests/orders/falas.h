#pragma once
// What a unit said through a scripted interlocutor, one "<kind>: <text>" entry each, in order: a
// test compares it with the list it expects in one assertion.

#include "platform/interlocutor.h"

#include <QStringList>

namespace qvrtest::orders {

inline QStringList Falas(const platform::InterlocutorRoteiro& r)
{
    QStringList l;
    for (const auto& f : r.falas()) {
        const char* tipo = "";
        switch (f.tipo) {
        case platform::Interlocutor::Tipo::Erro: tipo = "Erro"; break;
        case platform::Interlocutor::Tipo::Aviso: tipo = "Aviso"; break;
        case platform::Interlocutor::Tipo::Alerta: tipo = "Alerta"; break;
        case platform::Interlocutor::Tipo::Pergunta: tipo = "Pergunta"; break;
        }
        l << QString::fromLatin1(tipo) + QStringLiteral(": ") + f.texto;
    }
    return l;
}

}  // namespace qvrtest::orders
