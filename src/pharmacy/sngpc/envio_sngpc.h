#pragma once
// The first sending of an SNGPC message: the movement message of a period (normally the week after
// the last one logged) and the initial inventory. A sending holds the store's advisory lock from the
// proposal of its period to its log row, so two stations sending at once report two periods; the
// log row (and, for the inventory, the station's situacao_inventario) is written in one transaction
// only after the service accepted the file. What the service answered is told line by line for the
// window's log pane.

#include "pharmacy/sngpc/cliente_sngpc.h"

#include "platform/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace farmacia::sngpc {

// A sending refused before anything was sent (the message for an Alerta).
class ERecusaEnvio : public Exception {
public:
    using Exception::Exception;
};

struct Periodo {
    QDate de;
    QDate ate;
};

// The period after the last logged one: from the inventory's day (the movements of that day come
// after the count), or from the day after the last period's end; a week at most, and never past
// `hoje` (today when null): a period not yet over would be reported before its movements exist.
// None when nothing is logged.
std::optional<Periodo> ProporPeriodo(QSqlDatabase db, QDate hoje = QDate());

// The day of the inventory being confirmed: the day its lines were counted (their latest
// data_inventario up to `hoje`), else the day the last inventory was opened, else `hoje`.
QDate DiaDoInventario(QSqlDatabase db, const QDate& hoje);

struct ResultadoEnvio {
    bool enviado = false;   // the service took the file and the log row is written
    QStringList registro;   // the lines of the log pane, in order
    QString resposta;       // the service's answer
    QString hash;
    QString arquivoXml;
    QString arquivoZip;
    Periodo periodo;
    QString aviso;          // the box to show when not sent (refusal or connection problem)
};

struct DestinoEnvio {
    int estacao = 1;
    int loja = 1;
    QString pasta;  // sending folder (empty: arquivos_Enviados of the data folder)
    QDate hoje;     // the day of the sending (null: today)
};

// The movement message of the period (nullopt: the proposal, taken under the lock). ERecusaEnvio
// ("Período incorreto!", an end after today, days a logged movement message already reported, an
// unconfigured address) before anything is sent; a message the schema set refuses throws
// EMensagemSNGPC naming the movement, nothing sent. A log row whose commit's answer was lost is read
// back by its hash.
ResultadoEnvio EnviarMovimento(QSqlDatabase db, ClienteSNGPC& cliente, const DestinoEnvio& destino,
                               std::optional<Periodo> periodo);

// The initial inventory (the lines with stock), dated the inventory's day (DiaDoInventario).
ResultadoEnvio ConfirmarInventario(QSqlDatabase db, ClienteSNGPC& cliente, const DestinoEnvio& destino, const QDate& hoje);

// The open inventory's lines that its message carries (those with stock), in their order.
struct LinhaInventario {
    QString nrm, descricao, lote;
    QDate validade;
    Decimal quantidade;
};
std::vector<LinhaInventario> LinhasDoInventario(QSqlDatabase db);

// The station's environment of the service (parametros_nota.sngpc_ambiente).
QString AmbienteSNGPC(QSqlDatabase db, const DestinoEnvio& destino);
// Before the store's first file is sent (no file logged yet: the row the inventory's opening writes
// sends none): which environment receives it and where the owner changes it; empty afterwards.
QString AvisoPrimeiroEnvio(QSqlDatabase db, const DestinoEnvio& destino);

// The transmission log's rows in key order (one row when pk > 0).
struct LinhaTransmissao {
    int pk = 0;
    QString hash;
    QDate de, ate;
    QDateTime envio;
    QDate validacao, proxima;
    QString executada, aceito, mensagem;
    bool inventario = false;
};
std::vector<LinhaTransmissao> ListarTransmissoes(QSqlDatabase db, int pk = 0);

// The log rows of a file's hash. Counted before a file's row is written, it tells after a commit
// whose answer was lost whether the row is in.
int TransmissoesDoHash(QSqlDatabase db, const QString& hash);
// Runs `gravar`, the log of a file the agency took (its own transaction, checked by the hash's rows);
// when whether it stands is not known (the commit's answer lost, the connection not made again),
// throws ERecusaEnvio saying that the agency received the file and what to check before sending it
// again; when it plainly failed (the connection fell before its commit), that the agency received
// the file, its hash and not to send it again. Never the bare database error.
void RegistrarRecebido(const ResultadoEnvio& r, const std::function<void()>& gravar);

// The text of the log row the inventory's opening writes (it sends no file; the rows before it
// are the old book's).
extern const QString kAberturaInventario;

// The advisory-lock class of the sendings (key: the store).
inline constexpr int kFilaEnvioSNGPC = 0x51565003;

}  // namespace farmacia::sngpc
