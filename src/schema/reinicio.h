#pragma once
// Starting the program again after a migration run: the new instance checks the schema again and,
// finding it current, opens normally.

#include <QStringList>

namespace esquema {

class Reinicio {
public:
    virtual ~Reinicio() = default;
    // argumentos: the arguments the program was started with, the program itself first. The
    // default starts the running executable again, detached, with the same arguments (a password
    // of -pw goes to it outside its arguments).
    virtual void Reiniciar(const QStringList& argumentos);
};

}  // namespace esquema
