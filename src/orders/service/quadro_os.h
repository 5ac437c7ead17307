#pragma once
// The open workshop orders and the board over them. An order is open while it is posted, its status
// is set and is none of cancelled, picked up or closed, and no posted sale took it: a workshop line
// of a sale carries the order's product key (PK_OS2) or is a service line; an optical order sold
// under the same number carries only the number, so it never takes a workshop order off. The board
// places cards by a pure rule; a refresh adds the orders it does not show yet and takes off those
// no longer open.

#include "platform/interlocutor.h"
#include "sales/drafts/ordem_aberta.h"

#include <QSqlDatabase>
#include <QString>

#include <set>
#include <vector>

namespace orders::servico {


struct CartaoOs {
    int numero = 0;
    int situacao = 0;  // 0 when NULL
    QString nomeCliente, placa;
};

// The open orders in key order, leaving out those in `conhecidas` (one round trip).
std::vector<CartaoOs> OrdensAbertas(QSqlDatabase db, const std::set<int>& conhecidas = {});

// Where card r (1-based, in placing order) goes with `porLinha` cards a row.
struct Posicao {
    int esquerda = 0, topo = 0;
    bool operator==(const Posicao&) const = default;
};
Posicao PosicaoCartao(int r, int porLinha);
// Cards a row for a work area this wide: the whole number nearest to (width − 24) / 82, at least 1.
int CartoesPorLinha(int largura);

// The picture of a status on the board: the statuses it shows have their own; any other listed
// status looks like the first. `imagem` names one of our tiles.
struct ImagemSituacao {
    QString dica, imagem, rotulo;
};
ImagemSituacao ImagemDaSituacao(int situacao);
// A status whose card stays on the board after a change to it (1 to 5 and 9).
bool SituacaoNoQuadro(int situacao);

// The board's cards: the ones it has placed, in placing order.
class QuadroOs {
public:
    explicit QuadroOs(int porLinha) : porLinha_(porLinha) {}
    // The orders not on the board yet, each with its place after the last placed card.
    struct Novo {
        CartaoOs cartao;
        Posicao posicao;
    };
    // In the same round trip, the shown orders that are no longer open (sold, or closed at another
    // station) are found: Saidos() after the call; their cards leave and their gaps stay. An order
    // open again after its card left is placed again, after the last placed card.
    std::vector<Novo> Atualizar(QSqlDatabase db);
    const std::vector<int>& Saidos() const { return saidos_; }
    // After a status change: false when the card leaves the board.
    bool MudarSituacao(int numero, int situacao);
    bool Tem(int numero) const { return numeros_.count(numero) > 0; }
    int Colocados() const { return colocados_; }

private:
    int porLinha_;
    int colocados_ = 0;
    std::set<int> numeros_;    // every order placed (removed ones too: their gap stays)
    std::set<int> mostrados_;  // the cards on the board now
    std::vector<int> saidos_;
};

// "Exportar para Venda": a number, the station's open register, then the sale screen opened for
// the order (its show handler pulls it). False when refused.
bool ExportarParaVenda(QSqlDatabase db, int numero, platform::Interlocutor& quem = platform::caixas());
// Whether some station works with customer visits (the board's "Ficha de Visitas").
bool TrabalhaComVisitas(QSqlDatabase db);

}  // namespace orders::servico
