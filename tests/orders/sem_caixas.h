#pragma once
// The order desks' units run with no screen: each case hands the unit a scripted interlocutor while
// a message host that fails the test on any box is installed, then compares what was said ("kind:
// text", in order) and what the answers made happen.

#include "platform/interlocutor.h"
#include "support/sem_caixas.h"
#include "support/imprime_qstring.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qvrtest::orders {

using qvrtest::SemCaixas;
using qvrtest::Fala;
using qvrtest::Falas;

struct CasoInterlocutor {
    const char* nome;
    std::vector<bool> respostas;  // the answers to the questions, in order (none: the default button)
    std::function<QString(platform::Interlocutor&)> agir;  // the unit's step; what it made happen
    QString resultado;
    QStringList falas;  // "erro:", "aviso:", "alerta:" or "pergunta:" and the text
};

inline void ConferirCasos(const std::vector<CasoInterlocutor>& casos)
{
    for (const CasoInterlocutor& c : casos) {
        SCOPED_TRACE(c.nome);
        SemCaixas semCaixas;
        platform::InterlocutorRoteiro quem;
        for (bool r : c.respostas) quem.responder(r);
        EXPECT_EQ(c.agir(quem), c.resultado);
        EXPECT_EQ(Falas(quem), c.falas);
    }
}

}  // namespace qvrtest::orders
