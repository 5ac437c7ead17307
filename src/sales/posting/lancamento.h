#pragma once
// Posting of a station's open sale: the work tables become one sale in vendas1, vendas2 and the
// payment tables, with its stock moves and receivables, in one serializable transaction that also
// empties the work tables. Every answer the posting needs travels in the request, taken before the
// transaction; numbers of the day come from counter rows taken before it too, so a retry after a
// serialization failure or deadlock keeps them.

#include "platform/currency.h"
#include "sales/posting/tabelas_venda.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace UFuncoesVendas {

// The fiscal document of a sale. This build emits none: the default refuses NFC-e and SAT sales
// with the station's pre-check messages before anything is written.
class FiscalEmitter {
public:
    virtual ~FiscalEmitter() = default;
    virtual bool NFCeAtiva() const { return false; }
    virtual bool SATAtivo() const { return false; }
};

// What NUMERO_MESA carries.
enum class TipoMesa { Nenhum, Mesa, Apartamento, PedidoWeb };

struct PedidoLancamento {
    int estacao = 0;
    int numeroCaixa = 0;      // the station's open register (vNumeroCaixa)
    int turno = 1;
    int idUsuario = 0;
    QString usuario;          // stock-history user text
    TipoMesa tipoMesa = TipoMesa::Nenhum;
    // "Gerar Crédito de Compra utilizando o troco?": asked before the posting when the sale uses
    // store credit and has change.
    bool gerarCreditoComTroco = false;
    const FiscalEmitter* fiscal = nullptr;  // nullptr: none
};

struct ResultadoLancamento {
    bool lancado = false;
    int numero = 0;
    qint64 protocolo = 0;
    int tentativas = 0;  // transactions started (1 when no conflict was retried)
    QString mensagem;    // the refusal or error shown to the user
};

// Posts the open sale of the request's station.
ResultadoLancamento Lancar(QSqlDatabase db, const PedidoLancamento& pedido);

// The next value of a day's counter ("PROTOCOLO", "SEQUENCIA_DIA"), committed at once.
int ProximoContadorDia(const QString& serie, const QDate& dia, QSqlDatabase db);

}  // namespace UFuncoesVendas
