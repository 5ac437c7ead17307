#pragma once
// The payment of a sale already in the permanent tables, changed from the sale list: its header's
// amounts, discount and surcharge, the instalment plan, the card and the pre-dated cheques, kept in
// memory with the payment dialog's money rules and written at confirmation in one transaction (the
// header, its instalments, card instalments and cheques together). Going back writes nothing. A
// posted sale is only shown. The confirmation writes only over the payment the dialog read: one
// changed meanwhile by another station (or the sale's totals by its items or services) is refused.

#include "sales/payment/parcelas.h"
#include "sales/payment/pagamento_aberto.h"
#include "sales/payment/totais_pagamento.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace UFuncoesVendas {

class PagamentoLancado : public PagamentoVenda::CadastroCheques {
public:
    // nullopt when the sale does not exist.
    static std::optional<PagamentoLancado> Abrir(QSqlDatabase db, int numero, int estacao);

    bool Editavel() const { return editavel_; }
    bool Prazo() const { return prazo_; }
    int Numero() const { return numero_; }
    int Estacao() const { return estacao_; }
    QSqlDatabase Banco() const { return db_; }
    // The sale is paid by bank slip (BOLETO 'S'): its slip settings may be looked at.
    bool Boleto() const { return boleto_; }

    // An amount of a column ("DINHEIRO", "CARTAO", "TICKET", "OUTROS", "CHEQUE_PRE", "CHEQUE_BOM");
    // on the credit page, the entry's. A card or cheque amount brought to zero drops its rows.
    void DefinirValor(const QString& coluna, Currency valor);
    Currency Valor(const QString& coluna) const;
    Currency SubTotal() const { return subTotal_; }
    Currency Desconto() const { return desconto_; }
    Currency Juros() const { return juros_; }
    Currency Total() const { return total_; }
    PagamentoVenda::Troco TrocoAtual() const;
    bool usarValeCompra = false;

    // The discount past what the station allows needs the manager; refused, it becomes zero.
    void DefinirDesconto(Currency desconto);
    void DefinirJuros(Currency juros);

    // Credit page: the plans and the chosen one (at most twelve instalments here).
    QStringList Planos() const;
    bool EscolherPlano(const QString& descricao);
    const std::vector<PagamentoVenda::Parcela>& Parcelas() const { return parcelas_; }
    bool TemEntrada() const { return temEntrada_; }

    // Card: kind 'D'/'C', brand 'V'/'M'/'O', credit kind 'V'/'P', instalment text, anticipation.
    void DefinirCartao(const QString& tipo, const QString& bandeira, const QString& tipoCredito, const QString& descricao,
                       bool antecipacao);
    QString TipoCartao() const { return tipoCartao_; }
    Currency TotalRecebeCartao() const { return totalRecebeCartao_; }
    const std::vector<PagamentoVenda::Parcela>& CartaoParcelas() const { return cartoes_; }

    // Pre-dated cheques a month apart from the sale day (1..12).
    void DefinirQuantidadeCheques(int quantidade);
    const std::vector<PagamentoVenda::ChequePagamento>& Cheques() const { return cheques_; }
    // The holder of a cheque (the cheque-holder dialog), by the sale screen's rules; written with the
    // rest at confirmation.
    void CadastrarCheque(int indice, const PagamentoVenda::ChequePagamento& dados, bool completo = true) override;
    PagamentoVenda::ChequePagamento PrepararCheque(int indice) override;
    bool ConfirmarCheque(int indice, const PagamentoVenda::ChequePagamento& dados,
                         PagamentoVenda::CampoCheque* campo = nullptr) override;

    // ConfirmarClick and the closing rules; on success everything is written. A refusal returns
    // its message (and writes nothing); a credit limit passed is asked through `pergunta`. A commit
    // whose answer was lost is read back: written, it is reported done.
    QString Confirmar(const std::function<bool(const QString&)>& pergunta);

private:
    PagamentoLancado() = default;
    void recalcularTotal();
    void recalcularCartao();

    QSqlDatabase db_;
    int numero_ = 0, estacao_ = 0;
    bool editavel_ = false, prazo_ = false, boleto_ = false;
    QDate emissao_;
    int codigoCliente_ = 0;
    QString nomeCliente_;
    Currency subTotal_, desconto_, juros_, total_, descontosItens_;
    Decimal descontoPermitido_;
    PagamentoVenda::Pagos pagos_;
    QString tipoCartao_, bandeira_, tipoCartaoCredito_, descricaoCartao_;
    bool antecipacao_ = false;
    Currency totalRecebeCartao_;
    std::vector<PagamentoVenda::Parcela> cartoes_;
    std::vector<PagamentoVenda::Plano> planos_;
    QString plano_;
    std::vector<PagamentoVenda::Parcela> parcelas_;
    bool temEntrada_ = false;
    PagamentoVenda::ParametrosParcelas parametrosParcelas_;
    PagamentoVenda::ParametrosCartao parametrosCartao_;
    int quantidadeCheques_ = 0;
    std::vector<PagamentoVenda::ChequePagamento> cheques_;
    bool obrigaCadastroCheque_ = false;
    bool parcelasMudaram_ = false, cartoesMudaram_ = false, chequesMudaram_ = false;
    // the payment as read (or last written here): header, instalments, card instalments, cheques
    QString assinatura_;
};

}  // namespace UFuncoesVendas
