#pragma once
// The workshop service-order desk's five work tables of a station (header, products, services,
// technicians of a service line, attachments) and the station's service-order settings. The header
// table is an empty copy of os1; the others have their own column lists, the posting copying them
// by name. A technician row names its work service line by OS3_PK.

#include "orders/comum/rascunho.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace orders::servico {

enum TabelaOs : size_t { kCabecalho = 0, kProdutos = 1, kServicos = 2, kMecanicos = 3, kAnexos = 4 };

const DescritorRascunho& DescritorOrdemServico();
Rascunho TabelasOrdemServico(int estacao);

// The walk-in customer of the registry: no vehicle is looked up for it.
inline const QString kConsumidor = QStringLiteral("CONSUMIDOR");

// The settings of a station's parametros_os row that the rules read.
struct ConfigOs {
    bool bloquearCliente = false;
    bool permiteAlterarPreco = false;        // PERMITE_ALTERAR_PRECO_UN 'S'
    bool permiteAlterarNomeProduto = false;  // PERMITIR_ALTERAR_NOME_PRODUTO 'S'
    bool permiteAlterarNomeServico = false;
    bool incluirMecanico = false;    // incluir_mecanico 'S'
    bool incluirEletricista = false;
    bool qtdServico = false;
    bool verificarVinculoMecanico = false;
    bool placaNaListagem = false;    // ALTERAR_NUMERO_PARA_PLACA_LISTAGEM
    // the vehicle search opened by itself: on a new order, after a customer is chosen; the product
    // search opened again on a new line after each product picked from it
    bool abrirPesquisaVeiculoNovaOs = false, pesquisaVeiculosAberta = false, pesquisaProdutosAberta = false;
    bool garantia = false, senhaCelular = false;
    int validadePrecos = 0;
    QString impressora, porta, outraImpressora;
    int linhasPular = 0;
    QStringList mensagens;           // mensagem1..6 as stored
    QString modoArredondamento;      // parametros_gerais_movimento.modo_arredondamento
    static ConfigOs Ler(QSqlDatabase db, int estacao);
};

}  // namespace orders::servico
