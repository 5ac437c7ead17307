#pragma once
// The payment of the open sale, headless: the state the payment dialog binds (the page by sale type,
// the amounts per payment form with their rows, the change, the instalment plan with the entry of a
// sale on credit, the card with its fee and instalments, the pre-dated cheques), its confirmation
// checks and closing rules, and the screen's payment command around it, which checks the sale, asks
// what the posting needs before it starts, writes the payment to the work tables and posts.
// On the credit page the amounts are those of the entry (the instalment due on the sale day).

#include "platform/currency.h"
#include "platform/interlocutor.h"
#include "platform/pg/pgdireto.h"
#include "sales/payment/parcelas.h"
#include "sales/payment/totais_pagamento.h"
#include "sales/posting/lancamento.h"
#include "sales/screen/venda_aberta.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace PagamentoVenda {

enum class Pagina { Vista, Prazo };

// Which control a refused confirmation puts the cursor on.
enum class CampoPagamento {
    Nenhum, Dinheiro, Cartao, ListaParcelas, Confirmar, TipoCartao, Bandeira, TipoCartaoCredito,
    ListaParcelasCartao, ListaParcelasCheque, Cheques
};

// A pre-dated cheque; `dados` once its holder was entered.
struct ChequePagamento {
    QDate vencimento;
    Currency valor;
    bool dados = false;
    int numeroBanco = 0, agencia = 0, numeroConta = 0, numeroCheque = 0;
    QString titular, cpfCnpjTitular, telefoneTitular;
    // The clearing-house code and the check digits printed on the cheque, its series and bank.
    int comp = 0, c1 = 0, c2 = 0, c3 = 0;
    QString serie, nomeBanco, celularTitular;
    // Who handed the cheque over, and a note.
    QString nomeCliente, cpfCnpjCliente, telefoneCliente, celularCliente, obs;
};

// Where a refused cheque holder puts the cursor.
enum class CampoCheque { Nenhum, Titular, CpfCnpjTitular, Vencimento };

// The station's card fees (parametros_cartao) and the stored instalment plans (parcelas).
ParametrosCartao CarregarParametrosCartao(QSqlDatabase db, int estacao);
std::vector<Plano> CarregarPlanos(QSqlDatabase db);

// The holder data of a list of pre-dated cheques, for the cheque-holder dialog: the sale screen's
// payment and a listed sale's payment change keep their cheques through these rules.
class CadastroCheques {
public:
    virtual ~CadastroCheques() = default;
    virtual void CadastrarCheque(int indice, const ChequePagamento& dados, bool completo = true) = 0;
    virtual ChequePagamento PrepararCheque(int indice) = 0;
    virtual bool ConfirmarCheque(int indice, const ChequePagamento& dados, CampoCheque* campo = nullptr) = 0;
};

// The columns of a cheque row (the work table's and vendas5's) and a cheque's values in their order.
const QString& ColunasCheque();
std::vector<pgdireto::Valor> ValoresCheque(const ChequePagamento& c);

// The rules themselves, over the list of cheques and the sale's customer; quem is asked and told.
void CadastrarChequeNaLista(std::vector<ChequePagamento>& cheques, int indice, const ChequePagamento& dados, bool completo);
ChequePagamento PrepararChequeDaLista(const std::vector<ChequePagamento>& cheques, int indice, QSqlDatabase db,
                                      int codigoCliente, platform::Interlocutor& quem = platform::caixas());
bool ConfirmarChequeDaLista(std::vector<ChequePagamento>& cheques, int indice, const ChequePagamento& dados,
                            CampoCheque* campo, platform::Interlocutor& quem = platform::caixas());

class PagamentoAberto : public CadastroCheques {
public:
    explicit PagamentoAberto(TelaVenda::VendaAberta& venda);

    // Who the payment's refusals are told and its questions asked (the boxes' unless handed one).
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }

    Pagina pagina() const { return pagina_; }
    TelaVenda::VendaAberta& Venda() { return venda_; }
    // The page follows the sale type; the credit page is refused for a customer who may not buy on
    // credit (said, and back to the cash page).
    void MudarPagina(Pagina p);

    // An amount of a column ("DINHEIRO", "CARTAO", "TICKET", "OUTROS", "CHEQUE_PRE", "CHEQUE_BOM").
    // "VALE_COMPRA" is read only: the store credit the page's box and the store-credit rows pay.
    void DefinirValor(const QString& coluna, Currency valor);
    Currency Valor(const QString& coluna) const;
    Currency Total() const { return total_; }
    Currency SubTotal() const { return subTotal_; }
    Currency Desconto() const { return desconto_; }
    void DefinirDesconto(Currency desconto);
    // The discount by percentage (a manager beyond the allowed percentage, logged; refused: none).
    void DefinirDescontoPorc(Decimal porc);
    Decimal DescontoPorc() const { return descontoPorc_; }
    // F9: the discount shown by percentage instead of by value, or back; both start again at zero.
    void AlternarDesconto();
    bool DescontoEmPorcentagem() const { return descontoPorPorc_; }
    // The surcharge by value or percentage (the one typed leads), F8 swapping them like F9.
    void DefinirAcrescimo(Currency juros);
    void DefinirAcrescimoPorc(Decimal porc);
    void AlternarAcrescimo();
    bool AcrescimoEmPorcentagem() const { return jurosPorPorc_; }
    Currency Juros() const { return juros_; }
    Decimal JurosPorc() const { return jurosPorc_; }
    // The commission percentage (a restaurant, or where the station enables it) in place of the
    // freight, and the freight; each typed recomputes the total like the surcharge.
    bool ComissaoVisivel() const { return comissaoVisivel_; }
    void DefinirComissao(Decimal comissao);
    Decimal Comissao() const { return comissao_; }
    void DefinirFrete(Currency frete);
    Currency Frete() const { return frete_; }
    Currency Adiantamento() const { return adiantamento_; }
    // "Gerar Boleto?": the sale's slips are made at posting from the settings of the station's
    // slip work table (the settings dialog writes them).
    bool gerarBoleto = false;
    // "Possui Nota?" ('S'/'N' of the sale), offered where the station shows it (BOTAO_COM_SEM_NOTA).
    bool possuiNota = false;
    // What the other payment is (DescricaoOutros, up to 20 letters; left empty it is "Outros"); a
    // cashback balance used is the other payment, "CashBack".
    QString descricaoOutros = QStringLiteral("Outros");
    bool MostrarPossuiNota() const { return mostrarPossuiNota_; }
    // The cursor starts on the discount where the station asks (foco_pagamento_desconto).
    bool FocoNoDesconto() const { return focoDesconto_; }
    Troco TrocoAtual() const;
    const std::vector<LinhaForma>& Formas() const { return formas_; }
    // The active payment methods, in the list's order.
    const std::vector<FormaPagamento>& FormasAtivas() const { return formasAtivas_; }

    // The several-payment-forms dialog, which writes the rows itself and rebuilds the amounts from
    // them. A row of method `idForma` (0 or unknown: the list's first) for `valor`; refused (said)
    // when the amount is not above zero, or for store credit on the cash page of a customer without
    // a balance.
    bool IncluirFormaPagamento(int idForma, Currency valor);
    // The row at `indice`, after "Deseja remover o pagamento selecionado?"; true when removed.
    bool RemoverFormaPagamento(int indice);
    StatusFormas StatusFormasPagamento() const { return StatusDasFormas(TrocoAtual()); }

    // Credit page: the plans and the chosen one's instalments.
    QStringList Planos() const;
    const QString& PlanoEscolhido() const { return plano_; }
    bool EscolherPlano(const QString& descricao);
    const std::vector<Parcela>& Parcelas() const { return parcelas_; }
    void DefinirParcelas(std::vector<Parcela> p) { parcelas_ = std::move(p); }

    // Credit page: whether the chosen plan has an entry due on the sale day, and that instalment.
    bool TemEntrada() const { return temEntrada_; }
    Currency ParcelaEntrada() const;
    // recalcular_parcelasClick on instalment `indice`; a refusal is shown and changes nothing.
    bool EditarParcela(int indice, const QDate& vencimento, Currency valor);

    // The card (of the cash page, or of the entry on the credit page): kind 'D'/'C', brand
    // 'V'/'M'/'O', credit kind 'V'/'P', instalment count (2..12, 0 none), anticipation. With the
    // station's card control on, the net amount and the card instalments follow every change.
    void DefinirCartao(const QString& tipo, const QString& bandeiraCartao, const QString& tipoCredito, int parcelas,
                       bool antecipacaoCartao);
    Currency TotalRecebeCartao() const { return totalRecebeCartao_; }
    const std::vector<Parcela>& CartaoParcelas() const { return cartoes_; }
    bool ControlarCartoes() const { return controlarCartoes_; }

    // Pre-dated cheques of the cash page, `quantidade` a month apart (1..12); the entry's cheque is
    // one due on the sale day.
    void DefinirQuantidadeCheques(int quantidade);
    int QuantidadeCheques() const { return quantidadeCheques_; }
    const std::vector<ChequePagamento>& Cheques() const { return cheques_; }
    // A cheque's value edited in the grid, the difference spread over the others.
    bool EditarCheque(int indice, Currency valor);
    // The holder's data of a cheque (the cheque-holder dialog); its value stays. `completo`: the
    // data were confirmed (else the cheque keeps what it was marked).
    void CadastrarCheque(int indice, const ChequePagamento& dados, bool completo = true) override;
    // The cheque as the holder dialog opens it: a cheque without a holder takes the bank, holder
    // and customer data of the sale's first cheque (its own date and value kept); an empty holder
    // or customer is offered the sale's customer (each asked).
    ChequePagamento PrepararCheque(int indice) override;
    // The holder dialog's confirmation: the holder, the holder's document and the date must be
    // filled (said); true when the cheque was recorded.
    bool ConfirmarCheque(int indice, const ChequePagamento& dados, CampoCheque* campo = nullptr) override;

    QString tipoCartao, bandeira, tipoCartaoCredito, descricaoCartao;  // 'D'/'C', 'V'/'M'/'O', 'V'/'P'
    bool antecipacao = false;
    // The customer's store credit, shown read only beside each page's "Vale Compra" box: the cash
    // page's and the entry's. A ticked box pays the whole credit (a store-credit row of the several
    // payment forms pays its own amount, ticked or not). Both boxes start ticked when the customer
    // has credit; the entry's is unticked when the page goes back to cash or the plan has no entry.
    Currency CreditoCompra() const { return creditoCompra_; }
    bool UsarValeCompra() const { return pagina_ == Pagina::Prazo ? usarValeCompraEntrada_ : usarValeCompra_; }
    // The active page's box; a customer without credit has nothing to tick.
    void DefinirUsarValeCompra(bool usar);
    Currency saldoCashBack;
    bool descontoUN = false;

    // ConfirmarClick and the closing rules: true when the dialog may close confirmed. Every refusal
    // is shown; `campo` tells where the cursor goes.
    bool Confirmar(CampoPagamento* campo = nullptr);
    // The cashier said to go on with the customer over the credit limit (the posting then does not
    // check it again).
    bool LimiteAceito() const { return limiteAceito_; }
    // "&Retornar a Venda".
    void Retornar() { continuarVenda = true; }
    bool continuarVenda = false;

    // The cashback the sale generates, recomputed with every total (the discount or surcharge spread
    // over the items), and its label's text (nullopt: hidden).
    const TelaVenda::CashBack& CashBackGerado() const { return cashBack_; }
    std::optional<QString> TextoCashBackGerado() const { return TelaVenda::TextoCashBack(cashBack_.total); }

    // Writes the confirmed payment into the header, the instalments, the payment-form rows and the
    // cashback rows of the items.
    void Gravar();

private:
    void recalcular(RegraTotal regra = RegraTotal::DescontoPorValor);
    void acrescimoMudou();
    void carregarCashBack();
    void gravarCashBack();
    void calcularParcelas();
    void recalcularCartao();
    void recalcularCheques();
    void colunasDasLinhas(const Pagos& antes);
    void cartaoMudou();
    void valeCompraMudou();
    bool paginaComValores() const { return pagina_ == Pagina::Vista || temEntrada_; }

    TelaVenda::VendaAberta& venda_;
    platform::Interlocutor* interlocutor_ = &platform::caixas();
    Pagina pagina_ = Pagina::Vista;
    Pagos pagos_;
    Currency creditoCompra_;
    bool usarValeCompra_ = false, usarValeCompraEntrada_ = false;
    Currency subTotal_, desconto_, total_;
    Decimal descontoPorc_;
    bool descontoPorPorc_ = false, jurosPorPorc_ = false;
    Currency juros_, frete_, adiantamento_;
    Decimal jurosPorc_, comissao_;
    bool comissaoVisivel_ = false;
    bool mostrarPossuiNota_ = false, focoDesconto_ = false;
    QString planoPadrao_;  // parcelamento_padrao: the plan a credit page starts with
    void planoPadrao();
    std::vector<FormaPagamento> formasAtivas_;
    std::vector<LinhaForma> formas_;
    std::vector<Plano> planos_;
    QString plano_;
    std::vector<Parcela> parcelas_;
    bool temEntrada_ = false;
    bool limiteAceito_ = false;
    ParametrosParcelas parametrosParcelas_;
    bool ajustarParcelas_ = false;
    ParametrosCartao parametrosCartao_;
    Currency totalRecebeCartao_;
    std::vector<Parcela> cartoes_;
    int quantidadeCheques_ = 0;
    std::vector<ChequePagamento> cheques_;
    bool controlarCartoes_ = false;
    bool obrigaCadastroCheque_ = false;
    std::vector<TelaVenda::ItemCashBack> itensCashBack_;
    std::vector<TelaVenda::CampanhaCashBack> campanhas_;
    TelaVenda::CashBack cashBack_;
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
    // What the program adds to the posting's request: its slip component and the print after the sale.
    std::function<void(UFuncoesVendas::PedidoLancamento&)> completarPedido;
};

struct ResultadoPagamento {
    bool lancado = false;
    int numero = 0;
    QString mensagem;
    TelaVenda::Foco foco = TelaVenda::Foco::Nenhum;  // a refused sale: the field to fill
    // The connection fell outside the posting's own statements (which say so themselves): nothing
    // was said yet, and `mensagem` tells what became of the sale (posted or still open on the station).
    bool conexaoPerdida = false;
};

// The screen's payment command: the checks of the sale, the limit question, the cashback balance,
// the item and group discounts, the dialog, the posting, the drawer and the next sale. Every
// question and refusal, the posting's and the payment's own, goes to quem.
ResultadoPagamento PagtosClick(TelaVenda::VendaAberta& venda, const ContextoPagamento& c,
                               platform::Interlocutor& quem = platform::caixas());
// What the counter keeps on screen once a sale posted: its number and the posting's own word (the
// fiscal document's), since the box that said it may be closed by the very key that paid.
QString TextoVendaLancada(const ResultadoPagamento& r);

}  // namespace PagamentoVenda
