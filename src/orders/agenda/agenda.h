#pragma once
// The appointment agenda: one seller's day of fixed slots, made once by one statement under a
// transaction lock keyed by seller and date (two stations opening the same empty day make it once),
// read back in the same round trip. A booking takes its slot under the row's lock against what the
// station showed, so of two stations booking one slot one wins and the other is told who holds it;
// a rebooking moves the appointment to a free slot of the new time. Every change of a row and its
// audit copy go in one transaction;
// the weekly repetition asks before it replaces another appointment of the row's seller and writes
// every date in one transaction. Every change of a row tells the stations at commit which seller's
// day changed, so an open view reads that day again. Colours, models and the slot times are pure
// functions.

#include "platform/exception.h"

#include <QColor>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

class QObject;

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orders::agenda {

class EAgenda : public Exception {
public:
    using Exception::Exception;
};

extern const QString kBloqueado;  // "HORÁRIO BLOQUEADO"

// The day's slots by the interval (5, 15, 30; anything else is an hour): from 07:00 round the clock.
int SlotsPorDia(int intervalo);
std::vector<QTime> HorariosDoDia(int intervalo);

struct LinhaAgenda {
    int codigo = 0;
    int codigoCliente = 0;
    QString nomeCliente, telefone;
    int codigoVendedor = 0;
    QString nomeVendedor;
    QDate data;
    QTime hora;
    QString obs;
    int codigoTipoServico = 0, codigoStudio = 0;
    QString nomeModelo, tipoServico;
    int codigoStatus = 0;
    int codigoParceiro = 0;
    QString nomeParceiro;
};

// The changes of other stations to the agenda's rows, told as they commit (seller, date of the row
// changed) in the event loop, while the returned listener (owned by `pai`) lives. Nothing is told on
// a connection that cannot listen.
QObject* EscutarMudancas(QSqlDatabase db, QObject* pai, std::function<void(int vendedor, const QDate& data)> aviso);

// The day of the seller, made when the seller has no row on it (interval and repetitions of the
// station's agenda settings), and its rows in generation order: one round trip.
std::vector<LinhaAgenda> AbrirDia(QSqlDatabase db, int vendedor, const QString& nomeVendedor, const QDate& data,
                                  int intervalo, int repeticoes);
// Every row of a customer (the customer view), of every seller and day.
std::vector<LinhaAgenda> LinhasDoCliente(QSqlDatabase db, int cliente);
std::optional<LinhaAgenda> Linha(QSqlDatabase db, int codigo);

// Who writes and from where: the audit copy's user and window caption.
struct Autor {
    int usuario = 0;
    QString formulario;
};

// A new row of the day ("00:00") with its audit copy; its code.
int NovaLinha(QSqlDatabase db, int vendedor, const QString& nomeVendedor, const QDate& data, const Autor& autor);
// The row's fields as given (the program's own column names), with its audit copy, one transaction.
using CampoAgenda = std::pair<const char*, std::optional<QString>>;  // nullopt: NULL
void GravarCampos(QSqlDatabase db, int codigo, const std::vector<CampoAgenda>& campos, const Autor& autor);

// The customer of a row: code, name and phone copied; false (fields cleared) when no customer has
// the code. Code 0 clears them. With `mostrado` (the customer code the station's view showed in the
// slot, 0 free) the slot is taken under its row lock: a slot booked or blocked meanwhile by another
// station is refused (EAgenda naming who holds it) and nothing is overwritten.
bool DefinirCliente(QSqlDatabase db, int codigo, int cliente, const Autor& autor,
                    std::optional<int> mostrado = std::nullopt);
// The question before a customer is typed over the one the view shows in the slot.
QString PerguntaSubstituirCliente(const LinhaAgenda& l);
// The partner likewise ("0" or empty clears); false when none has the code.
bool DefinirParceiro(QSqlDatabase db, int codigo, int parceiro, const Autor& autor);
// The block mark toggles; the rescheduled mark replaces the note and sets the status that
// `tab_status_agenda` names for a rescheduling (its first "Remarcado…" by code; none: unchanged).
void AlternarBloqueio(QSqlDatabase db, int codigo, const Autor& autor);
// The block asked from what the station's view showed (`mostradoBloqueado`: the slot shown blocked,
// so the mark is lifted; else it is set), under the row's lock: a slot already as asked is left so
// (another station did the same), one booked meanwhile is refused naming who holds it (EAgenda).
void AlternarBloqueio(QSqlDatabase db, int codigo, const Autor& autor, bool mostradoBloqueado);
void MarcarRemarcado(QSqlDatabase db, int codigo, const Autor& autor);
// Rebooking: the appointment moves to its seller's slot at that date and time (the day made when it
// has none yet), the first free row of that time; both rows locked in code order; the new slot
// marked "REMARCADO" with the rescheduled status, the old one freed; the appointment's products,
// services and sale go with it. A slot held by another appointment or blocked is refused
// naming who holds it, nothing moved. The code of the row moved to.
int Remarcar(QSqlDatabase db, int codigo, const QDate& data, const QTime& hora, int intervalo, int repeticoes,
             const Autor& autor);

// The registries the agenda window lists.
using Opcao = std::pair<int, QString>;
std::vector<Opcao> Vendedores(QSqlDatabase db);  // by name
std::vector<Opcao> Estudios(QSqlDatabase db);    // by name
std::vector<Opcao> StatusAgenda(QSqlDatabase db);  // by code
std::optional<QString> NomeTipoServico(QSqlDatabase db, int codigo);

// ---- weekly repetition ----
struct AlvoRepeticao {
    QDate data;
    int codigoExistente = 0;  // the first row of the row's seller at that date and time (0: none)
    QString clienteExistente; // its customer when it holds an appointment
    bool substituir = false;  // set by the caller after asking
};
// The same weekday from the day after the row's date up to `ate`; empty when none (the caller warns
// "O período seleciona é inválido, verifique!"). Nothing when `ate` is not after the row's date.
std::vector<AlvoRepeticao> AlvosRepeticao(QSqlDatabase db, int codigo, const QDate& ate);
// The question for a target whose slot holds another appointment.
QString PerguntaSubstituir(const AlvoRepeticao& a, const QTime& hora);
// The copies (every field but the code and the status): a free or missing slot gets a new row, an
// occupied one is replaced only when `substituir`. The rows written.
int Repetir(QSqlDatabase db, int codigo, const std::vector<AlvoRepeticao>& alvos, const Autor& autor);

// ---- the grid ----
struct TipoServico {
    int codigo = 0;
    QString nome;
};
// The service types offered on the date's weekday (those not blocked on it).
std::vector<TipoServico> TiposDoDia(QSqlDatabase db, const QDate& data);

struct CorLinha {
    bool bloqueado = false;
    QColor fundo;   // invalid: the default drawing
    QColor fonte;
    bool negrito = false;
};
CorLinha CorDaLinha(const QString& nomeCliente, int codigoStatus, int codigoStudio);

struct Modelo {
    int codigo = 0;  // 0 the customer, 1..4 the dependents
    QString nome;
    bool aniversario = false;  // has a birth date: may be booked
};
std::vector<Modelo> ModelosDoCliente(QSqlDatabase db, int cliente);

struct LinhaLog {
    QDateTime quando;
    QString acao, detalhe;
    int usuario = 0;
    QString nomeCliente, obs;
};
std::vector<LinhaLog> LogDaLinha(QSqlDatabase db, int codigo);

// The appointment sheet's values: the company is this station's (parametros_nota of `estacao`).
struct FichaAgenda {
    QString empresa, logradouro, numeroEndereco, cidade, telefone, cnpj, dataExtenso;
    QString cliente, modelo, vendedor, tipoServico, obs, parceiro, cpf, rg, endereco, bairro, cep, celular;
    QString numeroCliente, cidadeCliente, telefoneCliente, telefoneEmpresa;
    QDate data, nascimento;
    QDate nascimentoModelo;  // of the dependent booked as the model
    bool temCliente = false;
};
FichaAgenda LerFicha(QSqlDatabase db, int codigo, int estacao, const QDate& hoje);

}  // namespace orders::agenda
