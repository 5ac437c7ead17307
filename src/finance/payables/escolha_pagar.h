#pragma once
// The choice of payables to pay: a supplier's (or one document's) open payables read once, and the
// user's marks on them kept here in memory with exact amounts, never in the shared rows. The payment
// then checks each chosen payable against what was read.

#include "finance/core/pagar.h"
#include "platform/exception.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace PagamentoContas {

// A mark refused ("Valor Parcial inválido !", "Valor Baixar inválido !").
class EEscolha : public Exception {
public:
    using Exception::Exception;
};

extern const QString kSemDebito;          // "Cliente não Possui Débito !"
extern const QString kDocumentoNaoAchado; // "Documento não encontrado ou já foi pago!"
extern const QString kParcialInvalido;    // "Valor Parcial inválido !"
extern const QString kBaixarInvalido;     // "Valor Baixar inválido !"

struct TotaisEscolha {
    Currency aPagar;  // "Total A Pagar": what stays open
    Currency pago;    // "Total Pago": what is chosen
};

class EscolhaPagar {
public:
    // The supplier's open payables (by due date, then key); EEscolha(kSemDebito) when none.
    void AbrirFornecedor(QSqlDatabase db, int codigoFornecedor);
    // The open payables of one document number; EEscolha(kDocumentoNaoAchado) when none.
    void AbrirDocumento(QSqlDatabase db, int documento);

    const std::vector<Financeiro::ContaMarcada>& Contas() const { return contas_; }
    std::vector<Financeiro::ContaMarcada>& Contas() { return contas_; }

    // Double click: a marked row becomes unmarked, an unmarked one marked in full.
    void Alternar(size_t i);
    void BaixarTotal(size_t i);
    // Above zero and below the payable's value, else EEscolha(kParcialInvalido).
    void BaixarParcial(size_t i, Currency valor, std::optional<QDate> novoVencimento = std::nullopt);
    // Spreads one amount over the rows in list order; above zero and not above "Total A Pagar".
    void BaixarValor(Currency valor);
    void LimparMarcas();
    TotaisEscolha Totais() const;

private:
    void ler(QSqlDatabase db, const QString& condicao, const QVariant& valor);
    std::vector<Financeiro::ContaMarcada> contas_;
};

}  // namespace PagamentoContas
