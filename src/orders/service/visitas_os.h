#pragma once
// Customer visit records ("ficha_visita"): a visit names a customer, a seller, the day and hour of
// the call and the customer's last posted purchase. The list's filters combine: each filled one
// narrows it (customer, seller, a period of the call), every value bound. A visit loaded can be
// deleted; a new one not yet written cannot.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace orders::servico {

struct Visita {
    int numero = 0;  // 0: not yet written
    int codigoCliente = 0;
    QString nomeCliente;
    int codigoVendedor = 0;
    QString nomeVendedor;
    QDate dataChamada;
    QTime horaChamada;
    QDate ultimaCompra;
};

struct FiltroVisitas {
    std::optional<int> cliente;
    std::optional<int> vendedor;
    QDate de, ate;  // either may be empty
};

std::vector<Visita> ListarVisitas(QSqlDatabase db, const FiltroVisitas& filtro);
std::optional<Visita> LerVisita(QSqlDatabase db, int numero);
// The customer's name and last posted purchase; nullopt when there is no such customer.
std::optional<Visita> VisitaDoCliente(QSqlDatabase db, int codigoCliente);
// Inserts (numero 0) or updates; the number written. Refuses without a customer or a day, with
// the message shown.
int GravarVisita(QSqlDatabase db, const Visita& v);
bool ExcluirVisita(QSqlDatabase db, int numero);
// The buttons of the visit form over what it holds.
struct BotoesVisita {
    bool gravar = false;
    bool excluir = false;
};
BotoesVisita EstadoVisita(const Visita& v);

}  // namespace orders::servico
