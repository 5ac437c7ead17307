#pragma once
// The 48-column vouchers of the receipt of accounts on the raw receipt printer: the customer's
// payment receipt (and its reprint) and the statement of open titles. Pure functions from their
// values to the writes of one document, on the frame of the cash vouchers.

#include "cash/comprovantes.h"
#include "cash/recebimento/conta.h"

#include <QDateTime>

namespace RecebimentoConta {

using UFuncoesCaixa::Escritas;

// The receipt as its query reads it: the header and one row per settled title.
struct DadosRecibo {
    int lancamento = 0;
    QDate data;
    int codigoCliente = 0;
    QString nomeCliente;
    Currency total, dinheiro, chequeBom, chequePre, cartao, ticket, outros, troco, desconto;
    struct Linha {
        int documento = 0;
        QString abc;
        QDate vencimento;
        Currency valor, tmpValor;
    };
    std::vector<Linha> linhas;

    static DadosRecibo Ler(QSqlDatabase db, int lancamento);
};

struct EmpresaRecibo {
    QString nomeFantasia, logradouro, numero, telefone, bairro, cidade;
    static EmpresaRecibo Ler(QSqlDatabase db);
};

// The receipt's settings of the station's cash row.
struct ConfigRecibo {
    UFuncoesCaixa::ConfigComprovante cfg;
    bool parcelaReferenteNominal = false;  // parcela_referente 'N': the amount received
    bool listarRestantes = false;          // recibo_parcela 'S'
    bool restantesNominal = false;         // recibo 'N'
    Financeiro::RegraJuros regra;          // tipo_rec_parc and the rates for the remaining partly paid
    bool imprimirTotalDevedor = false;
    QString mensagem1, mensagem2;
    static ConfigRecibo De(const UFuncoesCaixa::LinhaParametros& p);
};

// The amount in words in lines of 48 characters: always two lines at least, and as many as it takes.
std::vector<QString> ExtensoEmLinhas(Currency total);

// The three prints of one receipt: right after the posting, its reprint at the counter, and the
// receipt of a posting printed later from the menu (heavier head, no remaining titles, no cut).
enum class ModeloRecibo { Recebimento, Reimpressao, Lancamento };

// The payment receipt. restantes: the customer's titles after the receipt, with the screen's marks;
// totalAReceber: the screen's "Total A Receber". The reprint lists the remaining titles at their
// nominal value when restantesNominal and leaves out the remaining debt.
Escritas ComprovanteRecibo(const ConfigRecibo& c, const EmpresaRecibo& empresa, const DadosRecibo& d,
                           const std::vector<Titulo>& restantes, Currency totalAReceber, const QDateTime& agora,
                           ModeloRecibo modelo);

// The statement of the customer's open titles.
struct ConfigExtrato {
    UFuncoesCaixa::ConfigComprovante cfg;
    bool dadosCliente = false;  // extrato_cliente 'I'
    bool listarTitulos = true;  // recibo_extrato
    bool valorNominal = false;  // extrato "Imprime Valor Nominal"
    static ConfigExtrato De(const UFuncoesCaixa::LinhaParametros& p);
};
struct ClienteExtrato {
    int codigo = 0;
    QString nome, endereco, bairro, cidade, telefone;
};
Escritas ComprovanteExtrato(const ConfigExtrato& c, const EmpresaRecibo& empresa, const ClienteExtrato& cliente,
                            const std::vector<Titulo>& titulos, const QDateTime& agora);

}  // namespace RecebimentoConta
