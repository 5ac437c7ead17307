#pragma once
// The budget desk's work tables of a station (header, items, services) and the settings its
// postings read. The header table is an empty copy of orcamentos1 with NUMERO 0 as its key; the
// item and service tables have their own column lists, the posting copying them by name.

#include "orders/comum/rascunho.h"

#include <QSqlDatabase>
#include <QString>

namespace orders::orcamentos {

enum TabelaOrcamento : size_t { kCabecalho = 0, kItens = 1, kServicos = 2 };

const DescritorRascunho& DescritorOrcamento();
Rascunho TabelasOrcamento(int estacao);

// Settings of the station that the budget postings and pricing read.
struct ConfigOrcamento {
    int validadePadrao = 0;            // parametros_orcamento.QTD_DIAS_VALIDADE_PRECOS
    bool retirarEstoque = false;       // parametros_orcamento.RETIRAR_ESTOQUE
    bool senhaManutencao = false;      // parametros_orcamento.senha_manutencao_orcamento
    bool liberarAlteracao = false;     // parametros_orcamento.LIBERAR_ALTERACAO
    bool baixarEstoque = true;         // parametros_venda.BAIXAR_ESTOQUE
    bool controlarKits = false;        // parametros_venda.CONTROLAR_KITS
    bool trabalharComprimento = false; // parametros_gerais_movimento.TRABALHAR_COMPRIMENTO_VENDAS_ORCAMENTOS
    QString modoArredondamento;        // parametros_gerais_movimento.modo_arredondamento
    static ConfigOrcamento Ler(QSqlDatabase db, int estacao);
};

}  // namespace orders::orcamentos
