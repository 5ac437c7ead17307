#pragma once
// The hotel's rooms, each row both the registry entry and the current stay: the map shows one button
// per room row (rooms found by number, never by name), a free room reserved for today marked by a
// guarded update; the stay's header changed only over the version it was read with, nights and totals
// recomputed by every write; the stay's advance into the open register with the guest's credit raised
// relatively; a stay moved to a free room with its lines, the old room reset as the sale posting does.
// A reservation taken up carries its guest, dates and advance to the stay, where the room's sale
// deducts the advance once.

#include "orders/tables/itens_mesa.h"
#include "platform/currency.h"
#include "platform/exception.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace orders::hotel {

enum StatusApartamento { kLivre = 0, kOcupada = 1, kReservado = 2, kLimpando = 3 };
QString NomeStatus(int status);  // "Livre", "Ocupada", "Reservado", "Limpando"

struct Reserva;

class EHotel : public Exception {
public:
    using Exception::Exception;
};

struct Apartamento {
    int numero = 0;
    QString nome;
    int status = 0;  // a room never opened reads as free
};
// The map: every room row by number.
std::vector<Apartamento> Apartamentos(QSqlDatabase db);
// Free rooms with a reservation for the day become "Reservado" (a guarded update: a room taken
// meanwhile keeps its state), and rooms so marked that no longer have one (no guest, no consumption)
// "Livre" again; the rooms marked.
int MarcarReservados(QSqlDatabase db, const QDate& hoje);

// Adds a room to the registry; its number (the database's).
int CadastrarApartamento(QSqlDatabase db, const QString& nome, const QString& descricao);

struct Estadia {
    int numero = 0;
    int status = 0;
    int codigoVendedor = 0;
    QString nomeVendedor;
    int codigoCliente = 0;
    QString nomeCliente;
    QDate entrada, saida;
    QTime horaEntrada;
    int codigoServico = 0;
    QString nomeServico;
    Currency custoServico, valorServico, totalServico;
    int diarias = 0;
    Currency credito, subtotal, total;
    QString obs;
    QString versao;  // xmin when read
};
std::optional<Estadia> LerEstadia(QSqlDatabase db, int numero);

// The nights of a stay: from check-in up to the day before check-out. EHotel when check-out is not
// after check-in.
int Diarias(const QDate& entrada, const QDate& saida);

// The stay's fields written over the version `lido` was read with; nights, lodging total, subtotal
// and total recomputed from the rate, the dates and the lines. False when another station changed the
// room since: *atual holds it as it is now.
bool GravarEstadia(QSqlDatabase db, const Estadia& lido, const Estadia& novo, Estadia* atual);
// The totals again (after a line write of another window).
Estadia RecalcularEstadia(QSqlDatabase db, int numero);

// The stay taken up from the reservation holding the night, when the room has no guest yet: the
// guest, the reservation's dates and its advance carried to the room in one transaction under the
// room's lock. The advance leaves the guest's store credit (what is left of it) and becomes the
// stay's advance, which the room's sale deducts; the reservation keeps its nights with no advance
// left, so it is carried once. The room is occupied. False when nothing was taken up. `pedida`: the
// reservation the desk was asked about; one put in its place since (cancelled and booked again at
// another station) is not taken up for it.
bool OcuparReserva(QSqlDatabase db, int numero, const QDate& noite, const Reserva* pedida = nullptr);

// The registries the stay window reads.
std::optional<QString> NomeCliente(QSqlDatabase db, int codigo);
std::vector<std::pair<int, QString>> Recepcionistas(QSqlDatabase db);  // code, name by name
struct ServicoHospedagem {
    QString nome;
    Currency valor, custo;
};
std::optional<ServicoHospedagem> LerServico(QSqlDatabase db, int codigo);

// The lines of a room's consumption, entered as a table's items are.
mesas::DestinoItens DestinoApartamento();

enum class FormaAdiantamento { Dinheiro = 0, Deposito = 1, Cartao = 2 };
// The amount typed now, above 0, into the station's open register; the stay's credit raised by it in
// the same transaction. The movement's key. `lido`: the stay the window shows; one closed or moved
// elsewhere since (its check-in stamped anew) is refused before any movement, so an old window never
// puts money on the room's next stay.
int RegistrarAdiantamento(QSqlDatabase db, int numero, Currency valor, FormaAdiantamento forma, int turno,
                          const Estadia* lido = nullptr);

// The advance of the register's movement `lancamento` taken back from the room whose stay holds it
// (its credit lowered by the movement's amount), inside the caller's transaction: the reversal of
// that movement at the register. A stay's advances follow it to another room; the room's sale, which
// deducts them, marks their movements with the sale, whose reversal the register then refuses. Refused
// (its message) when the room no longer holds that much. Nothing to do for a movement no room holds.
// A reservation's advance (a supply) is given back by its reservation first (DesfazerAdiantamentoReserva),
// and from the room once carried into the stay.
QString DesfazerAdiantamento(QSqlDatabase db, int lancamento);

// The stay moves to a free room: both rows locked in number order, the stay's columns and lines
// moved, with the nights of the guest's reservation it began with, the old room reset as the sale
// posting does. Refused (EHotel, nothing moved) when the new room is reserved for another guest on a
// night to come of that reservation. `lido`: the stay the window shows, refused as
// the advance is when it was closed or moved elsewhere since.
void TransferirApartamento(QSqlDatabase db, int origem, int destino, const Estadia* lido = nullptr);

// The stay window's closing rule.
struct EntradaFechamento {
    bool temCliente = false, temItens = false, temVendedor = false;
    Currency valorServico;
    QDate entrada, saida;
};
struct FechamentoEstadia {
    bool permitido = true;
    QString mensagem;
    int status = kLivre;
    bool limparDatas = false;  // no guest: the dates go
};
FechamentoEstadia RegraFechamento(const EntradaFechamento& e);

}  // namespace orders::hotel
