#pragma once
// The sale posting's floor: the posting's own statements, recorded from one posting and replayed
// through bare libpq as the program sent them, over the same open sale, so that they find and
// write the same rows the posting does. Shared by the bench and by the floor's own test.

#include "apoio/apoio_bench.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/tabelas_venda.h"

#include <QSqlDatabase>

#include <functional>
#include <map>
#include <vector>

namespace qvrbench::venda {

// The bench's seeds on a migrated database: 200 products with stock, customer 1, seller 1, CFOP 1,
// register 1 open on station 1 and the station's work tables; and, for the floor, the right of the
// connection's role to set the sales' number sequence (granted by the run's administrator).
void Semear(QSqlDatabase db);

// The bench's open sale on the station's work tables: a cash sale to customer 1 of `itens` lines
// of one unit of products 1, 2, … at 2.50, its lines keyed 1, 2, … (every posting of the bench and
// every replay start from the same keys).
void AbrirVenda(QSqlDatabase db, const UFuncoesVendas::TabelasVenda& t, int itens);

// One posting recorded: its statements, and the number and protocol code its sale took.
struct Gravada {
    std::vector<Instrucao> instrucoes;
    int numero = 0;
    qint64 protocolo = 0;
};

// Opens the sale and posts it with its statements recorded; its rows then go (Apagar), so that the
// replays find its keys free as the posting found them.
Gravada Gravar(QSqlDatabase db, const UFuncoesVendas::PedidoLancamento& pedido, int itens);

// Removes what the recorded sale, or a replay of it, wrote under its number: the header, lines,
// receivable and stock history rows. The products' audit rows stay, as the postings' own do (the
// stations' role may not delete the audit trail); the stock taken stays taken.
void Apagar(QSqlDatabase db, const Gravada& g);

// One replay, ms (-1, said on stderr, when a statement failed). Untimed before: the open sale made
// again (the same keys), and the sales' number sequence set so that the header's insert, replayed,
// takes the recorded number as the posting took its own. Timed: the statements as PisoInstrucoes
// replays them, each COMMIT durable. Untimed after: the sequence set back and the replay's rows
// removed. `preparadas`: the prepared statements kept for the run (see PisoInstrucoes); null
// prepares them again at each replay. `viagens`: the timed part's round trips, from libpq's trace;
// `antesDeApagar` runs (untimed) before the replay's rows go.
double Repetir(QSqlDatabase db, const Gravada& g, const UFuncoesVendas::TabelasVenda& t, int itens,
               std::map<QString, QByteArray>* preparadas, int* viagens = nullptr,
               const std::function<void()>& antesDeApagar = {});

// The least a posting of the same rows sends: the recorded statements that write (the day's
// counter and the sale's number, the transaction's statements with the queue's locks, the work
// tables emptied), at the same isolation, in one transaction committed durably and two round trips:
// all of them up to the commit in one pipeline, then the commit (with the queue's unlock, for a
// recording that takes its queue before its transaction). The open sale's reads (the posting's first
// trip), which a posting written by hand as INSERT … SELECT from the work tables would not need, are
// left out. Replayed with Repetir, as the recorded posting is.
Gravada Minima(const Gravada& g);

}  // namespace qvrbench::venda
