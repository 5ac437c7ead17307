#pragma once
// The posting of a receipt of accounts: one cash header, a line per settled title, the card and
// cheque instalments, the declared cheques, the titles and the customer, in one transaction. Every
// answer (manager release, seller, turning the change into purchase credit) comes in the request,
// asked before; nothing waits on the cashier while rows are locked. The register is read again
// under a lock (a receipt lands only in a register still open), the titles are checked against what
// was shown, and the customer's credit moves by a relative update that never goes below zero. The
// pre-dated cheques the payment dialog gathers for it are kept by ChequesRecebimento (below).

#include "cash/contas/baixa.h"
#include "cash/contexto_caixa.h"
#include "platform/acesso/controle_acesso.h"
#include "platform/interlocutor.h"
#include "sales/payment/pagamento_aberto.h"
#include "sales/payment/parcelas.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace RecebimentoConta {

// A pre-dated cheque instalment with its cheque data (a caimov5 row).
struct ParcelaCheque {
    QDate vencimento;
    Currency valor;
    std::optional<int> comp, numeroBanco, agencia, c1, numeroConta, c2, numeroCheque, c3;
    QString nomeBanco, serie, titular, nomeCliente, cpfCnpjTitular, telefoneTitular, celularTitular, cpfCnpjCliente,
        telefoneCliente, celularCliente, obs;
    bool dados = false;  // the cheque data were confirmed
};

// A cheque declared in the cheque entry (a cheques_pre row and its caimov3 link).
struct ChequeDeclarado {
    QString titular, cpfCnpj;
    std::optional<qint64> banco, agencia, conta, cheque;
    Currency valor;
    QDate dataPre;
};

// What the payment dialog confirmed.
struct Pagamento {
    Currency total, juros, desconto;
    Currency dinheiro, chequeBom, chequePre, cartao, ticket, outros;
    QString descricaoOutros;
    Currency creditoCompra;  // the customer's whole credit, put into the payment when usarCreditoCompra
    bool usarCreditoCompra = false;
    Currency troco;
    QString tipoCartao, tipoCartaoCredito, descricaoCartao, bandeira;  // letters of the card choices
    bool antecipacao = false;
    std::vector<PagamentoVenda::Parcela> parcelasCartao;
    std::vector<ParcelaCheque> parcelasCheque;
    std::vector<ChequeDeclarado> cheques;
    // The manager who released a discount over the allowed share (DescontoPedeGerente).
    std::optional<platform::SessaoUsuario> gerenteDesconto;
};

struct PedidoRecebimento {
    int estacao = 0;
    int numeroCaixa = 0;
    int turno = 1;
    QDate hoje;
    QTime hora;
    int codigoCliente = 0;
    QString nomeCliente;
    std::optional<int> codigoVendedor;  // with seller selection only
    QString nomeVendedor;
    int codigoUsuario = 0;
    QString nomeUsuario;
    QChar tipoRecParc = u'A';
    bool controlarCartoes = true;
    bool gerarCreditoComTroco = false;  // the answer to "Gerar credito de Compra utilizando o troco?"
    std::vector<Financeiro::TituloMarcado> titulos;
    Pagamento pagamento;
    // The manager who released the receipt where the station asks for it (RecebimentoPedeGerente).
    std::optional<platform::SessaoUsuario> gerente;
    // Who receives, for the manager log (a checked session; else codigoUsuario).
    std::optional<platform::SessaoUsuario> sessao;
};

// The manager's releases a receipt needs, by the station's register parameters: the receipt itself
// (PEDIR_SENHA_RECEBIMENTO_CONTA, when something is received) and a discount above the allowed share
// of the amount received (TOTAL_DESCONTO_PERMITIDO, 10% when not set). The windows ask for them; the
// receipt refuses without them and writes each release into the manager log.
bool RecebimentoPedeGerente(const UFuncoesCaixa::LinhaParametros& parametros, Currency recebido);
bool DescontoPedeGerente(const UFuncoesCaixa::LinhaParametros& parametros, Currency subTotal, Currency desconto);
extern const QString kRecebimentoSemGerente;

// The header columns that the answers decide.
struct CreditoRecebimento {
    Currency creditoCompra, creditoGerado, troco;
    Currency variacaoCliente;  // added to the customer's credito_compra
};
CreditoRecebimento CreditoDoRecebimento(const Pagamento& p, bool gerarCreditoComTroco);

// Whether the change-to-credit question is to be asked.
bool PerguntaCreditoTroco(const Pagamento& p);

// Posts the receipt; the header's lancamento. ECaixa(kRecebimentoSemGerente, or the manager
// message for the discount) without a release the station asks for. ECaixa(kCaixaNaoAberto) when the register is no longer
// open, Financeiro::ETituloAlterado for a title received or changed since shown, EDatabaseError
// otherwise; nothing is written then.
int RecebeConta(QSqlDatabase db, const PedidoRecebimento& pedido);

extern const QString kCreditoInsuficiente;

// The cheque holder's CPF or CNPJ as typed: empty when it is valid, else the message naming it. It is
// a CNPJ when it has more than eleven digits (so a CNPJ typed without its dots is one), a CPF
// otherwise.
QString ConferirDocumentoTitular(const QString& cpfCnpj);


// ---- the pre-dated cheques while the payment dialog is open ----
// The cheque instalments, each with the data of its own cheque (a caimov5 row apiece, settled one by
// one on the cheque desk), and the cheque declared in the cheque entry (a cheques_pre row). Nothing
// is written here: the posting writes what the dialog confirmed.
// Where a refused declared cheque puts the cursor.
enum class CampoDeclarado { Nenhum, Titular, Valor, DataPre };

class ChequesRecebimento : public PagamentoVenda::CadastroCheques {
public:
    ChequesRecebimento(QSqlDatabase db, int codigoCliente) : db_(db), codigoCliente_(codigoCliente) {}

    // Who the refusals are told (the boxes' unless handed one).
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }

    // ---- instalments ----
    // `quantidade` instalments of the pre-dated amount a month apart (the rounding rest on the last
    // when positive, else the first); every cheque datum typed before is dropped.
    void GerarParcelas(Currency chequePre, int quantidade, const QDate& hoje);
    void Limpar() { parcelas_.clear(); }
    const std::vector<PagamentoVenda::ChequePagamento>& Parcelas() const { return parcelas_; }
    // An instalment's value edited: the difference spread over the following ones (over the others
    // from the first when it is the last). Refused with its message (the value unchanged): false.
    bool EditarValor(int indice, Currency valor);
    // The first instalment whose cheque data were not confirmed; -1 when every one was.
    int PrimeiraSemDados() const;

    // The cheque data window's rules. Preparing an instalment without a holder copies the first
    // instalment's cheque data (not its date or value) and fills the holder and the customer who
    // handed it over from the receipt's customer.
    void CadastrarCheque(int indice, const PagamentoVenda::ChequePagamento& dados, bool completo = true) override;
    PagamentoVenda::ChequePagamento PrepararCheque(int indice) override;
    // Holder, CPF/CNPJ (valid) and due date required; each refusal said with its field.
    bool ConfirmarCheque(int indice, const PagamentoVenda::ChequePagamento& dados,
                         PagamentoVenda::CampoCheque* campo = nullptr) override;

    // ---- the cheque entry ----
    // A receipt takes one cheque through it: holder, a value above zero and the good-for date
    // required, each refusal said. False when refused (campo tells where).
    bool IncluirDeclarado(const ChequeDeclarado& c, CampoDeclarado* campo = nullptr);
    void ExcluirDeclarado(int indice);
    void LimparDeclarados() { declarados_.clear(); }
    const std::vector<ChequeDeclarado>& Declarados() const { return declarados_; }
    Currency TotalDeclarado() const;

    // The instalments as the posting writes them.
    std::vector<ParcelaCheque> ParcelasDoPagamento() const;

private:
    QSqlDatabase db_;
    int codigoCliente_;
    platform::Interlocutor* interlocutor_ = &platform::caixas();
    std::vector<PagamentoVenda::ChequePagamento> parcelas_;
    std::vector<ChequeDeclarado> declarados_;
};

extern const QString kChequeNaoCadastrado;    // "Cheque não cadastrado, Verifique!"
extern const QString kDiferencaChequesPre;    // the question when the declared cheques differ

}  // namespace RecebimentoConta
