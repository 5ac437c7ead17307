#pragma once
// Customer address labels on A4 label sheets: the list a filter loads (one row per customer, each
// ticked to print or not), the two sheet models and their layout over the report engine's label
// geometry (labels across, the used labels of the first sheet skipped from the first free position).
// No work table: the ticked rows are the labels, in list order.

#include "platform/report/relatorio.h"
#include "platform/report/saida.h"
#include "products/etiquetas/regras.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace etiquetas_clientes {

// Refused inputs throw etiquetas::EEtiqueta with the form's message.

struct ClienteEtiqueta {
    qint64 codigo = 0;
    QString cliente, endereco, numero, bairro, cidade, estado, cep;
    bool imprimir = true;
};

enum class FiltroClientes { Todos = 0, Aniversariantes = 1, ContasEmAtraso = 2, ReceitasFixas = 3 };

struct PedidoClientes {
    FiltroClientes filtro = FiltroClientes::Todos;
    std::optional<qint64> cliente;  // a chosen customer overrides the filter
    int mes = 1;                    // 0: "Selecione o Mês" (no birthday matches)
    std::optional<int> departamento;
};
// The customers of the filter. EEtiqueta "Favor Selecione o Departamento" for fixed revenues
// without a department.
std::vector<ClienteEtiqueta> CarregarClientes(QSqlDatabase db, const PedidoClientes& p);
// The customer's name by code.
std::optional<QString> NomeCliente(QSqlDatabase db, qint64 codigo);
// The departments (code, name) the fixed revenues are filed under.
std::vector<std::pair<QVariant, QString>> Departamentos(QSqlDatabase db);

struct ModeloEtiquetaCliente {
    const char* legenda;
    double larguraMm, alturaMm;  // the label area on the page
    int colunas;
    double alturaEtiquetaMm, larguraColunaMm, espacoMm;
    double pontosNome, pontosEndereco, pontosDemais;
};
// "Pimaco 2 Colunas " (0) and "Pimaco 3 Colunas" (1).
const std::vector<ModeloEtiquetaCliente>& ModelosEtiquetaCliente();

struct OpcoesEtiquetaCliente {
    int modelo = 0;
    int linha = 1, coluna = 1;                   // the first free label of the first sheet
    double margemEsquerda = 1, margemSuperior = 1;  // mm
};
// The label rows (fields nome, endereco, linha3, linha4) of the ticked customers, in list order.
std::shared_ptr<report::VisaoDados> LinhasEtiquetaCliente(const std::vector<ClienteEtiqueta>& lista);
std::unique_ptr<report::Relatorio> MontarEtiquetasClientes(const std::vector<ClienteEtiqueta>& lista,
                                                           const OpcoesEtiquetaCliente& o);
// EEtiqueta "Nenhum Cliente Encontrado!" for an empty list.
report::ResultadoSaida ImprimirEtiquetasClientes(const std::vector<ClienteEtiqueta>& lista,
                                                 const OpcoesEtiquetaCliente& o, const report::ConfiguracaoSaida& cfg);

// The first-sheet row and column and the margins, remembered for the user between runs.
OpcoesEtiquetaCliente OpcoesLembradas();
void LembrarOpcoes(const OpcoesEtiquetaCliente& o);

}  // namespace etiquetas_clientes
