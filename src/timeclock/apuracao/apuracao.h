#pragma once
// The monthly run over the database: for one employee or every active one, in code order, each in a
// transaction of his own under a lock of employee and month: his inputs read (a fixed number of
// statements, not one per day), the month computed in memory (calculo.h), the month's generated rows
// (R, F, E, G) replaced in one statement and the month's result replaced. A failure rolls back only
// the failing employee's transaction and stops the run: the employees before stay done.

#include "platform/exception.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ponto {

class EApuracao : public Exception {
public:
    EApuracao(int codigo, const QString& nome, const QString& motivo);
    int codigo;
};

struct AvancoApuracao {
    // Before each employee: his place in the run (0-based), how many there are and his name.
    std::function<void(int indice, int total, const QString& nome)> aoFuncionario;
};

// The employees computed (those skipped as inactive not counted). Throws EApuracao naming the
// employee whose month failed, after the ones before him were committed. `incompletas`, when
// given, receives a text per period left open ("Marcação incompleta em 23/12 de CARLOS"), by
// employee in code order, then by day.
int ApurarMesBanco(QSqlDatabase db, int ano, int mes, std::optional<int> codigo, const AvancoApuracao& avanco = {},
                   QStringList* incompletas = nullptr);

// The month as typed ("MM/YYYY"): nothing when it does not read; the messages of the form.
struct MesAno {
    int mes = 0;
    int ano = 0;
};
// Empty when the text is fine (or nothing was typed); else the form's message.
QString ValidarMesAno(const QString& texto, MesAno* lido);

}  // namespace ponto
