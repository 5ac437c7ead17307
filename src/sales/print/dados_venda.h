#pragma once
// A posted sale with everything its prints read, and the station's print settings: read once per
// print from the database, or built by hand in tests. The prints are pure functions of these.

#include "cash/contexto_caixa.h"
#include "sales/print/registro.h"
#include "sales/print/texto_venda.h"

#include <QSqlDatabase>

#include <functional>
#include <vector>

namespace UFuncoesVendas {

struct DadosVenda {
    Registro venda;                      // vendas1
    std::vector<Registro> itens;         // vendas2 by pk_orcamentos2, num_item
    std::vector<Registro> servicos;      // vendas6
    std::vector<Registro> parcelas;      // vendas3 by vencimento
    std::vector<Registro> parcelasBanco; // vendas3 in the database's order (the optical order's note)
    std::vector<Registro> cartao;        // vendas4
    std::vector<Registro> cheques;       // vendas5
    std::vector<Registro> tickets;       // items of a ticket group: num_item, nome_produto, qtd
    Registro cliente;                    // clientes
    Currency debito;                     // the customer's open receivables
    QString marcaVeiculo;
    int numeroCaixa = 0;                 // the station's open register

    // False when the sale does not exist.
    static bool Ler(QSqlDatabase db, int numero, DadosVenda* dados);
};

// The settings rows the sale prints read (each "select * where estacao = this station").
struct AjustesImpressao {
    UFuncoesCaixa::LinhaParametros venda;        // parametros_venda
    UFuncoesCaixa::LinhaParametros caixa;        // parametros_caixa
    UFuncoesCaixa::LinhaParametros os;           // parametros_os
    UFuncoesCaixa::LinhaParametros pontos;       // parametros_pontos
    UFuncoesCaixa::LinhaParametros condicional;  // parametros_condicional
    texto::Empresa empresa;
    int ramoAtividade = 1;
    static AjustesImpressao Ler(QSqlDatabase db);
    // The first two characters of IMPRESSORA.
    QString Impressora() const { return venda.Texto(QStringLiteral("impressora")).left(2); }
};

// A question put to the user (Yes: true). The prints ask through it, so tests script the answers.
using Pergunta = std::function<bool(const QString&)>;

}  // namespace UFuncoesVendas
