#pragma once
// The pre-dated cheques of a receipt of accounts while the payment dialog is open: the cheque
// instalments, each with the data of its own cheque (a caimov5 row apiece, settled one by one on the
// cheque desk), and the cheque declared in the cheque entry (a cheques_pre row). Nothing is written
// here: the receipt's posting writes what the dialog confirmed.

#include "cash/recebimento/recebe_conta.h"
#include "sales/payment/pagamento_aberto.h"

#include <QSqlDatabase>

#include <vector>

namespace RecebimentoConta {

// Where a refused declared cheque puts the cursor.
enum class CampoDeclarado { Nenhum, Titular, Valor, DataPre };

class ChequesRecebimento : public PagamentoVenda::CadastroCheques {
public:
    ChequesRecebimento(QSqlDatabase db, int codigoCliente) : db_(db), codigoCliente_(codigoCliente) {}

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
    std::vector<PagamentoVenda::ChequePagamento> parcelas_;
    std::vector<ChequeDeclarado> declarados_;
};

extern const QString kChequeNaoCadastrado;    // "Cheque não cadastrado, Verifique!"
extern const QString kDiferencaChequesPre;    // the question when the declared cheques differ

}  // namespace RecebimentoConta
