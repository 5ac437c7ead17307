#pragma once
// The punch: an employee's identification number names him, his running balance is shown, today's
// rows decide the moment (entry, lunch out, lunch back, end of the day) and, once "Confirmar ?" is
// answered, one short transaction under a lock of the employee writes it, today's rows checked again
// inside: rows changed meanwhile by another station are refused and nothing is written; a write whose
// commit's answer was lost is read back and told as confirmed. The date and
// time are the database server's, never the station's, asked through RelogioServidor. No question is
// asked while the transaction is open.

#include "platform/interlocutor.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

namespace ponto {

// The server's date and time.
class RelogioServidor {
public:
    virtual ~RelogioServidor() = default;
    virtual QDateTime Agora() = 0;
};
// One select of the server's local date and time, to the second.
class RelogioBanco : public RelogioServidor {
public:
    explicit RelogioBanco(QSqlDatabase db) : db_(db) {}
    QDateTime Agora() override;

private:
    QSqlDatabase db_;
};

// Where an employee's identification password comes from, for the punch window: a new employee
// has none until the manager sets it in his registry.
QString TextoDicaSenhaPonto();

// The row a punch writes or completes.
struct Marcacao {
    bool inclusao = true;  // a new row ("A" or "P"); false: the open row's end
    int lancamento = 0;    // the row completed
    QString status;
    QDate data;
    QString horai;
    QString horas;         // "00:00:00" for a new row
};

enum class ResultadoPonto {
    Nada,             // an empty number
    SenhaIncorreta,
    SenhaRepetida,    // two sellers hold the number
    EntradaInvalida,  // no scheduled entry for the first punch
    Bloqueado,        // too early for the first punch
    FimExpediente,
    Cancelado,
    Confirmado,
    OutraEstacao,     // today's rows changed meanwhile
};

class Ponto {
public:
    Ponto(QSqlDatabase db, std::shared_ptr<RelogioServidor> relogio);

    // The window's side: the employee found (name, balance as "-1:30"), the row about to be asked
    // for, and the clearing after each punch.
    std::function<void(const QString& nome, const QString& saldo)> aoIdentificar;
    std::function<void(const Marcacao&)> mostrar;
    std::function<void()> limpar;

    ResultadoPonto Registrar(const QString& senha);

    // Who the refusals, the question and its answer are told to (the program's boxes unless the
    // window hands another).
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }

private:
    ResultadoPonto registrar(const QString& senha);
    QSqlDatabase db_;
    std::shared_ptr<RelogioServidor> relogio_;
    platform::Interlocutor* interlocutor_ = &platform::caixas();
};

// The entry time of a day: Saturday's on a Saturday, the regular one otherwise, the day's grid
// entry when it has one.
QString EntradaDoDia(const QDate& dia, const QString& entradaAntes, const QString& entradaSabado, const QVariant& grade);

}  // namespace ponto
