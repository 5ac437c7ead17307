#pragma once
// The order desks' units run with no screen: each case hands the unit a scripted interlocutor while
// a message host that fails the test on any box is installed, then compares what was said ("kind:
// text", in order) and what the answers made happen.

#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "support/imprime_qstring.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qvrtest::orders {

// Any box raised while one lives fails the test.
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

struct CasoInterlocutor {
    const char* nome;
    std::vector<bool> respostas;  // the answers to the questions, in order (none: the default button)
    std::function<QString(platform::Interlocutor&)> agir;  // the unit's step; what it made happen
    QString resultado;
    QStringList falas;  // "erro:", "aviso:", "alerta:" or "pergunta:" and the text
};

inline QString Fala(const platform::InterlocutorRoteiro::Fala& f)
{
    using T = platform::Interlocutor::Tipo;
    const char* tipo = f.tipo == T::Erro ? "erro" : f.tipo == T::Aviso ? "aviso" : f.tipo == T::Alerta ? "alerta" : "pergunta";
    return QString::fromLatin1(tipo) + QLatin1Char(':') + f.texto;
}

inline void ConferirCasos(const std::vector<CasoInterlocutor>& casos)
{
    for (const CasoInterlocutor& c : casos) {
        SCOPED_TRACE(c.nome);
        SemCaixas semCaixas;
        platform::InterlocutorRoteiro quem;
        for (bool r : c.respostas) quem.responder(r);
        EXPECT_EQ(c.agir(quem), c.resultado);
        QStringList falas;
        for (const auto& f : quem.falas()) falas << Fala(f);
        EXPECT_EQ(falas, c.falas);
    }
}

}  // namespace qvrtest::orders
