#pragma once
// Reservations of rooms, night by night: the nights [de, ate) written by one statement under the
// room's row lock with the overlap read there (the check-out day is no night), a unique index on
// (room, night) behind it; an advance a supply movement of the open register with the guest's store
// credit raised relatively in the same transaction. Cancelling removes the nights; the credit goes
// back only when the user says so, and never below 0. The calendar's painting is a pure function of
// what was read.

#include "orders/hotel/apartamentos.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace orders::hotel {

struct PedidoReserva {
    int apartamento = 0;
    int cliente = 0;
    QString nomeCliente;
    QDate de, ate;  // first night, check-out day
    Currency adiantamento;
    FormaAdiantamento forma = FormaAdiantamento::Dinheiro;
};
extern const QString kMsgReservaExiste;  // "Já xiste Reserva para Este Apartamento no periodo selecionado!"

// Reserves the nights; the number of nights. EHotel: no guest (or one no longer registered), no night,
// an overlap, an advance without an open register.
int Reservar(QSqlDatabase db, const PedidoReserva& p, int turno);

struct Reserva {
    int apartamento = 0;
    int cliente = 0;
    QString nomeCliente;
    QDate de, ate;
    Currency credito;
};
// The reservation holding that night of the room.
std::optional<Reserva> ReservaDaNoite(QSqlDatabase db, int apartamento, const QDate& noite);
// A reservation's nights in the period [de, ate) of the room (the stay's check on its dates).
bool ExisteReservaNoPeriodo(QSqlDatabase db, int apartamento, const QDate& de, const QDate& ate);

// Removes the reservation's nights; with estornarCredito, its advance comes off the guest's credit
// (never below 0). The nights removed (0: cancelled elsewhere already); *estornado: the credit
// actually taken off. The advance's supply keeps what of it was not taken off (left as credit, or
// spent by the guest), for its reversal at the register.
int CancelarReserva(QSqlDatabase db, const Reserva& r, bool estornarCredito, Currency* estornado = nullptr);

// The advance the register's supply `lancamento` took for a reservation given back by it, inside the
// register reversal's transaction: while the reservation holds it, off the guest's store credit and
// the reservation's nights. Once the reservation is cancelled, ended by the room's sale or carried into
// the stay, what of it the guest kept as credit or had spent before the stay took the rest (the
// supply's credito_reserva) comes off the guest's credit; the room gives back what the stay took.
// Refused (its message: what is spent, what the credit holds, the sale to reverse first) when the
// credit no longer holds it. Nothing to do for a supply no reservation names.
QString DesfazerAdiantamentoReserva(QSqlDatabase db, int lancamento);

// ---- the calendar ----
struct QuartoCalendario {
    int numero = 0;
    QString nome;
    int status = 0;
    QDate entrada, saida;
};
struct DadosCalendario {
    QDate de, ate;
    std::vector<QuartoCalendario> quartos;
    std::vector<std::pair<int, QDate>> noites;  // reserved (room, night) inside the period
};
// The rooms by number and every reserved night of the period, also of reservations that begin
// before it or end after it.
DadosCalendario LerCalendario(QSqlDatabase db, const QDate& de, const QDate& ate);
enum class Pintura { Livre, Ocupado, Reservado };
// A night of a room: occupied while a stay of state 1 covers it (check-out day excluded), else
// reserved when a night row holds it, else free.
Pintura PintarNoite(const DadosCalendario& d, int numero, const QDate& noite);

}  // namespace orders::hotel
