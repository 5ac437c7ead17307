#pragma once
// The payment of the open sale, headless: the state the payment dialog binds (the page by sale type,
// the amounts per payment form with their rows, the change, the instalment plan), its confirmation
// checks and closing rules, and the screen's payment command around it, which checks the sale, asks
// what the posting needs before it starts, writes the payment to the work tables and posts.

#include "platform/currency.h"
#include "sales/payment/parcelas.h"
#include "sales/payment/totais_pagamento.h"
#include "sales/posting/lancamento.h"
#include "sales/screen/venda_aberta.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace PagamentoVenda {

enum class Pagina { Vista, Prazo };

// Which control a refused confirmation puts the cursor on.
enum class CampoPagamento { Nenhum, Dinheiro, Cartao, ListaParcelas, Confirmar };

class PagamentoAberto {
public:
    explicit PagamentoAberto(TelaVenda::VendaAberta& venda);

    Pagina pagina() const { return pagina_; }
    // The page follows the sale type; the credit page is refused for a customer who may not buy on
    // credit (said, and back to the cash page).
    void MudarPagina(Pagina p);

    // An amount of a column ("DINHEIRO", "CARTAO", "TICKET", "OUTROS", "CHEQUE_PRE", "CHEQUE_BOM").
    void DefinirValor(const QString& coluna, Currency valor);
    Currency Valor(const QString& coluna) const;
    Currency Total() const { return total_; }
    Currency SubTotal() const { return subTotal_; }
    Currency Desconto() const { return desconto_; }
    void DefinirDesconto(Currency desconto);
    Troco TrocoAtual() const;
    const std::vector<LinhaForma>& Formas() const { return formas_; }

    // Credit page: the plans and the chosen one's instalments.
    QStringList Planos() const;
    bool EscolherPlano(const QString& descricao);
    const std::vector<Parcela>& Parcelas() const { return parcelas_; }
    void DefinirParcelas(std::vector<Parcela> p) { parcelas_ = std::move(p); }

    QString tipoCartao, bandeira, tipoCartaoCredito, descricaoCartao;  // 'D'/'C', 'V'/'M'/'O', 'V'/'P'
    bool usarValeCompra = false;
    Currency saldoCashBack;
    bool descontoUN = false;

    // ConfirmarClick and the closing rules: true when the dialog may close confirmed. Every refusal
    // is shown; `campo` tells where the cursor goes.
    bool Confirmar(CampoPagamento* campo = nullptr);
    // "&Retornar a Venda".
    void Retornar() { continuarVenda = true; }
    bool continuarVenda = false;

    // Writes the confirmed payment into the header, the instalments and the payment-form rows.
    void Gravar();

private:
    void recalcular();

    TelaVenda::VendaAberta& venda_;
    Pagina pagina_ = Pagina::Vista;
    Pagos pagos_;
    Currency subTotal_, desconto_, total_;
    std::vector<FormaPagamento> formasAtivas_;
    std::vector<LinhaForma> formas_;
    std::vector<Plano> planos_;
    QString plano_;
    std::vector<Parcela> parcelas_;
    bool controlarCartoes_ = false;
    bool obrigaCadastroCheque_ = false;
};

// What the payment command needs besides the sale.
struct ContextoPagamento {
    const UFuncoesVendas::FiscalEmitter* fiscal = nullptr;
    UFuncoesVendas::TipoMesa tipoMesa = UFuncoesVendas::TipoMesa::Nenhum;
    QString usuario;
    // Shows the payment dialog over the state; returns when it closed (confirmed or not).
    std::function<void(PagamentoAberto&)> dialogo;
    // The drawer of a cash sale (default: the station's receipt printer).
    std::function<void()> abrirGaveta;
};

struct ResultadoPagamento {
    bool lancado = false;
    int numero = 0;
    QString mensagem;
};

// The screen's payment command: the checks of the sale, the limit question, the cashback balance,
// the item and group discounts, the dialog, the posting, the drawer and the next sale.
ResultadoPagamento PagtosClick(TelaVenda::VendaAberta& venda, const ContextoPagamento& c);

}  // namespace PagamentoVenda
