#pragma once
// Printing labels: the rows of a print made in memory (one per copy), the model's layout built over
// the report engine (page, labels across with its columns, the used labels of a sheet skipped with
// its first free position, the items stacked in each label) and the run through the engine's
// destinations: preview, PDF or a job on the chosen printer; no printer language is sent.

#include "platform/report/relatorio.h"
#include "platform/report/saida.h"
#include "products/etiquetas/fila.h"
#include "products/etiquetas/modelos.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

namespace etiquetas {

// The fields of every label row (modelos.h).
const QStringList& CamposEtiqueta();

// What the user chose besides the model.
struct OpcoesEtiqueta {
    bool prazo = false;            // "Prazo": the term price
    double esquerda = 0;           // the form's margins, in tenths of an inch ("Esquerda", "Topo")
    double topo = 0;
    QString mensagens[3];          // the three message lines
    QString logo;                  // the logo file (empty: none)
    QString empresa;               // the company's trade name
    bool dataEmissao = true;       // "Data emissão?"
};

// The rows of a label-printer print: the queue's copies in queue order, or (registry models) the
// registry's name, price and reference of each queued product, in product-code order.
std::shared_ptr<report::VisaoDados> LinhasEtiquetas(QSqlDatabase db, const std::vector<LinhaFila>& fila,
                                                    const ModeloEtiqueta& m, bool prazo);
std::unique_ptr<report::Relatorio> MontarEtiquetas(const ModeloEtiqueta& m, std::shared_ptr<report::VisaoDados> linhas,
                                                   const OpcoesEtiqueta& o);

struct ResultadoEtiquetas {
    bool impresso = false;  // a print to a printer or a file that ended: the queue was recorded and emptied
    report::ResultadoSaida saida;
};
// Prints the queue. EEtiqueta "Nenhum Produto Informado Para Impressão !" when it is empty.
ResultadoEtiquetas ImprimirFila(FilaEtiquetas& fila, int modelo, const OpcoesEtiqueta& o,
                                const report::ConfiguracaoSaida& cfg);

// The label sheets' list row.
struct LinhaFolha {
    qint64 codigo = 0;
    QString produto;
    int qtdEtiqueta = 1;
    Decimal valorVista;  // the price chosen when the row was filled
    Decimal valorPrazo;
};
// The active product by code, else by reference, with the chosen price as valorVista.
std::optional<LinhaFolha> ProdutoFolha(QSqlDatabase db, const QString& texto, bool prazo);
// The items of a posted goods receipt (valorVista the item's cash price, its quantity as the labels);
// EEtiqueta "A Entrada não está lançada!" otherwise.
std::vector<LinhaFolha> LinhasFolhaDaEntrada(QSqlDatabase db, int numero);
// Every active product with stock, its stock as the number of labels.
std::vector<LinhaFolha> ProdutosComEstoque(QSqlDatabase db, bool prazo);

struct OpcoesFolha {
    int linha = 1;       // the first free label of the first sheet
    int coluna = 1;
    double margemEsquerda = 1;  // mm
    double margemSuperior = 1;
    QString empresa;
};
// The rows of a sheet print (one per label, with the first size of the product's grade).
std::shared_ptr<report::VisaoDados> LinhasFolha(QSqlDatabase db, const std::vector<LinhaFolha>& lista);
std::unique_ptr<report::Relatorio> MontarFolha(const ModeloFolha& m, std::shared_ptr<report::VisaoDados> linhas,
                                               const OpcoesFolha& o);
// EEtiqueta "Nenhum Produto informado !" for an empty list.
report::ResultadoSaida ImprimirFolha(QSqlDatabase db, const std::vector<LinhaFolha>& lista, int modelo,
                                     const OpcoesFolha& o, const report::ConfiguracaoSaida& cfg);

}  // namespace etiquetas
