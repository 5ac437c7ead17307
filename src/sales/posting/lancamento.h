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

#include <functional>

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

// The assignor data of a sale's bank-slip batch, for the slip component that prints the slips later.
struct CedenteBoleto {
    int lote = 0;  // boletos.LANCAMENTO
    QString cobranca, layout;  // "cob" + the bank's name without blanks, "l" + the layout
    bool pessoaFisica = true;
    QString agencia, conta, digitoConta, convenio, digitoAgencia, cidade, estado, cpfCnpj, bairro, cep, complemento,
        logradouro, nome, telefone;
};

// The slip component of the sale: takes the batch's assignor and empties its list of slips. This
// build prints no slips here: the default does nothing.
class ComponenteBoleto {
public:
    virtual ~ComponenteBoleto() = default;
    virtual void Preparar(const CedenteBoleto& cedente) { (void)cedente; }
};

// The sale's printing after the commit. The default prints nothing.
class ImpressaoVenda {
public:
    virtual ~ImpressaoVenda() = default;
    virtual void Imprimir(int numero) { (void)numero; }
};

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
    // "Este veículo não está cadastrado, deseja cadastrar?": asked before the posting when the
    // sale's plate or vehicle code finds no vehicle.
    bool cadastrarVeiculo = false;
    int ramoAtividade = 1;  // 3: restaurant (the service commission is a surcharge of the items)
    const FiscalEmitter* fiscal = nullptr;  // nullptr: none
    ComponenteBoleto* boletos = nullptr;    // nullptr: none
    ImpressaoVenda* impressao = nullptr;    // nullptr: none
    // Called at the posting's named steps inside the transaction ("itens", "recebimentos",
    // "origens", "commit"); an exception thrown there rolls the posting back. Called once more
    // after the commit ("lancada"), where an exception changes nothing.
    std::function<void(const char*)> aoPasso;
    // The station's last-posting note (ultima_venda.h), written with the protocol code before the
    // transaction opens; the caller clears it once it has shown the outcome. Empty: none.
    QString notaUltimaVenda;
};

struct ResultadoLancamento {
    bool lancado = false;
    int numero = 0;
    qint64 protocolo = 0;
    int tentativas = 0;  // transactions started (1 when no conflict was retried)
    QString mensagem;    // the refusal or error shown to the user
    // Shown after the commit: the conditional lines returned on their own.
    QString aviso;
    bool lidoAposQueda = false;  // the connection fell at the commit and the outcome was read back
};

// Transactions a posting or reversal may start before a serialization failure or deadlock is
// shown to the user: stations selling one hot product conflict often, and each conflict is cheap
// to retry, the pauses growing and random.
constexpr int kTentativasLancamento = 12;

// Posts the open sale of the request's station. A header whose totals are below zero, whose
// discount is outside 0 to the sub-total or whose surcharges are below zero is refused, naming
// the field, before any transaction starts.
ResultadoLancamento Lancar(QSqlDatabase db, const PedidoLancamento& pedido);

// The posted sale of a protocol code (0: none). Read after a connection lost at the commit.
int VendaDoProtocolo(QSqlDatabase db, qint64 protocolo);

// The protocol code of a sale: the day as yyyymmdd, the day's counter (four digits, more past
// 9,999) and the EAN check digit over both. Up to 9,999 sales a day it is the 13-digit code of
// the sales stored before; past that it grows a digit, so codes never repeat across days.
qint64 CodigoProtocolo(const QDate& dia, qint64 contador);

// The next value of a day's counter ("PROTOCOLO", "SEQUENCIA_DIA"), committed at once.
int ProximoContadorDia(const QString& serie, const QDate& dia, QSqlDatabase db);

}  // namespace UFuncoesVendas
