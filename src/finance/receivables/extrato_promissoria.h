#pragma once
// The statement slip of one receivable with its promissory note, on the 48-column receipt printer:
// company, customer (and address when the station prints it), the products of its sale, the due
// date and amount, and the note to be signed. A pure function of its values to the writes of one
// document, on the frame of the cash vouchers.

#include "cash/comprovantes.h"
#include "platform/decimal.h"

#include <QDate>

#include <optional>

namespace ContasReceber {

struct ItemExtrato {
    QString codigo, nome;
    Currency valorUn, valorTotal;
    Decimal qtd;
};

struct EnderecoExtrato {
    QString endereco, bairro, numero, cidade, uf, cep, telefone;
};

struct DadosExtratoReceber {
    int lancamento = 0;
    int codigoCliente = 0;
    QString nomeCliente, cpf;
    QDate emissao, vencimento;
    Currency valor;
    std::optional<EnderecoExtrato> endereco;  // only when the station prints the customer's address
    std::vector<ItemExtrato> itens;
};

struct EmpresaExtrato {
    UFuncoesCaixa::EmpresaComprovante empresa;
    QString cnpj;
};

UFuncoesCaixa::Escritas ExtratoPromissoria(const UFuncoesCaixa::ConfigComprovante& cfg, const EmpresaExtrato& empresa,
                                           const DadosExtratoReceber& d, bool cortarPapel);

// The slip's values read for one receivable (its customer, the sale's items); nullopt when it is gone.
std::optional<DadosExtratoReceber> LerExtratoReceber(QSqlDatabase db, int lancamento, bool comEndereco);

}  // namespace ContasReceber
