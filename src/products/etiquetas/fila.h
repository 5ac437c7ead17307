#pragma once
// The queue of the label printers' form: a TEMP table of the connection (no other station sees it,
// and it goes with the session), one row per product with its copies. Rows come from the form's
// inclusion, the import by registration date, a supplier's products and a posted goods receipt
// (FilaEtiquetas). The copies of a print are made in memory (impressao.h); the queue is emptied only
// after a print that ended.

#include "platform/decimal.h"
#include "products/etiquetas/regras.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace etiquetas {

struct LinhaFila {
    int pk = 0;  // the queue's own order (0: not stored yet)
    qint64 codigo = 0;
    QString nome, nome2, nome3;
    int qtdCopias = 1;
    Decimal preco;
    QString tamanho, data, validade, valorUn, quantidade, receita, codigoBarra, un;
    std::optional<QDate> dataFabricacao, dataValidade;
};

// What the form's fields give to an inclusion.
struct Inclusao {
    qint64 codigo = 0;
    QString nome;
    QString un;
    Decimal valorUn;
    Decimal quantidade = Decimal::fromInt(1);
    Decimal valorTotal;
    int qtdCopias = 1;
    int diasValidade = 0;
    std::optional<QDate> dataFabricacao;
    QString receita;
    int casasQtd = 3;
    int casasValorUn = 2;
};
// The queue row of an inclusion (texts of the date, validity, unit price, quantity and the scale's
// barcode). EEtiqueta for an empty code ("Codigo Não Informado !"), copies below 1 ("QTD Cópias
// Inválida !") or a barcode past its positions.
LinhaFila LinhaDeInclusao(const Inclusao& i, const BalancaEtiqueta& balanca, const QDate& hoje);

// A product as the form reads it when its code is typed.
struct ProdutoEtiqueta {
    qint64 codigo = 0;
    QString nome, un, receita;
    bool balanca = false;
    PrecosProduto precos;
};
// The active product by code, else by one of its references.
std::optional<ProdutoEtiqueta> ProcurarProdutoEtiqueta(QSqlDatabase db, const QString& texto);
// The supplier's trade name.
std::optional<QString> NomeFornecedorEtiqueta(QSqlDatabase db, int codigo);

// The units of measure of the registry, in order.
QStringList UnidadesMedida(QSqlDatabase db);

// EEtiqueta "A Entrada não está lançada!" unless the goods receipt is posted.
void ExigirEntradaLancada(QSqlDatabase db, int numero);

class FilaEtiquetas {
public:
    // Makes the queue anew (TEMP table named after the form and the station).
    FilaEtiquetas(QSqlDatabase db, int estacao);

    QSqlDatabase Banco() const { return db_; }
    const QString& Tabela() const { return tabela_; }

    int Incluir(const LinhaFila& l);
    // The rows appended in their order by one statement, whatever their number; their keys.
    std::vector<int> IncluirLista(const std::vector<LinhaFila>& linhas);
    std::vector<LinhaFila> Linhas() const;
    bool Vazia() const;
    void Excluir(int pk);
    void Limpar();
    // Grid edits of a row: copies and size.
    void DefinirCopias(int pk, int copias);
    void DefinirTamanho(int pk, const QString& tamanho);
    // The size names of the grade rows of the queued products.
    QStringList Tamanhos() const;

    // Active products registered that day that never had labels printed; the queue is emptied first.
    int ImportarPorCadastro(const QDate& dia, bool prazo);
    // The active products of a supplier (its code in the registry or a supplier link); 0 when none.
    int ImportarFornecedor(int fornecedor, bool prazo, const QDate& hoje);
    // The items of a posted goods receipt; EEtiqueta "A Entrada não está lançada!" otherwise.
    int ImportarEntrada(int numero);

    // After a print that ended: the printed codes recorded once, the queue emptied.
    void RegistrarImpressas();

private:
    QSqlDatabase db_;
    QString tabela_;
};

}  // namespace etiquetas
