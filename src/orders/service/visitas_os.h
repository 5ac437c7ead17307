#pragma once
// Customer visit records ("ficha_visita"): a visit names a customer, a seller, the day and hour of
// the call and the customer's last posted purchase. The list's filters combine: each filled one
// narrows it (customer, seller, a period of the call), every value bound. A visit loaded can be
// deleted; a new one not yet written cannot.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

#include "platform/interlocutor.h"
#include "platform/report/relatorio.h"

#include <memory>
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
    bool lancado = true;  // 'S' done, 'N' not yet
    // A new visit's number taken before it is written (NumeroNovaVisita), so that a save whose
    // outcome was not known is looked for by it when tried again; 0: the table's own.
    int reservado = 0;
};

struct FiltroVisitas {
    std::optional<int> cliente;
    std::optional<int> vendedor;
    QDate de, ate;  // either may be empty
    QString nomeCliente, nomeVendedor;  // a part of the name, any case; empty: any
    std::optional<bool> lancado;        // none: both
};

std::vector<Visita> ListarVisitas(QSqlDatabase db, const FiltroVisitas& filtro);
std::optional<Visita> LerVisita(QSqlDatabase db, int numero);
// The customer's name and last posted purchase (up to `ate` when given: a purchase after the visit
// is not its last one); nullopt when there is no such customer.
std::optional<Visita> VisitaDoCliente(QSqlDatabase db, int codigoCliente, const QDate& ate = {});
// A seller's name; nullopt when there is none of that code.
std::optional<QString> NomeVendedor(QSqlDatabase db, int codigo);
// A number for a new visit, from the table's sequence (never handed twice).
int NumeroNovaVisita(QSqlDatabase db);
// Inserts (numero 0) or updates; the number written. Refuses without a customer or a day, with
// the message shown. A new visit with its number reserved that stands already (a try whose
// commit's answer was lost) is not written again: its number is given back.
int GravarVisita(QSqlDatabase db, const Visita& v, platform::Interlocutor& quem = platform::caixas());
// Asks, then deletes; true when this call deleted it. One deleted elsewhere meanwhile is told.
bool ExcluirVisita(QSqlDatabase db, int numero, platform::Interlocutor& quem = platform::caixas());
// The buttons of the visit form over what it holds.
struct BotoesVisita {
    bool gravar = false;
    bool excluir = false;
};
BotoesVisita EstadoVisita(const Visita& v);

// The visit form's states: just opened; a new visit being typed; written or loaded (loaded can be
// changed or deleted); being changed.
enum class FaseFicha { Ociosa, Nova, Gravada, Carregada, Alterando };
struct ControlesFicha {
    bool dados = false, gravar = false, alterar = false, excluir = false, imprimir = false;
};
ControlesFicha ControlesDaFicha(FaseFicha fase);

// The visit sheet the employee takes along: store, seller, day and hour, the customer's address and
// telephone, the last purchase and a signature line. nullptr when the visit does not exist.
std::unique_ptr<report::Relatorio> MontarFichaVisita(QSqlDatabase db, int numero);
// Runs the sheet to the report engine's options (preview, printer or file); false after an error,
// which is shown.
bool ImprimirFichaVisita(QSqlDatabase db, int numero, platform::Interlocutor& quem = platform::caixas());

}  // namespace orders::servico
