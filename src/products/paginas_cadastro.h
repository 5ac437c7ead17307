#pragma once
// What the product form reads and writes beside the product row, as its pages show it: the row
// itself, the price tables' names and prices, the sizes and colours of the grade, a new batch, and
// the statements of the record page's lists (":nCOD" the product), whose rows a list deletes by
// its own key only (tables and keys named here, never taken from the window).

#include "products/grade.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace paginas_cadastro {

// The product's row (every column), or nullopt when there is none.
std::optional<QSqlRecord> LerProduto(QSqlDatabase db, qint64 codigo);

// The named price tables, by name.
QStringList NomesTabelasPreco(QSqlDatabase db);

// The product's prices in the named tables, in key order; preco and qtd as exact decimal text or null.
struct PrecoTabela {
    QVariant pk;
    QString tabela;
    QVariant preco, qtd;
};
std::vector<PrecoTabela> PrecosDasTabelas(QSqlDatabase db, qint64 produto);

// The grade's sizes and colours by code (a colour with its picture, when it has one).
struct Opcao {
    QVariant codigo;
    QString nome;
    QByteArray imagem;
};
std::vector<Opcao> Tamanhos(QSqlDatabase db);
std::vector<Opcao> Cores(QSqlDatabase db);

// A new batch of the product (its checks already made by grade::VerificaLote).
void IncluirLote(QSqlDatabase db, const grade::Lote& lote);

// The lists of the record page.
enum class Lista { Fornecedores, Conversoes, Historico, Galeria, Grade, Lotes, Kit };
QString ConsultaDaLista(Lista l);
// The table and key a list deletes its rows by (empty for a list that deletes nothing).
QString TabelaDaLista(Lista l);
QString ChaveDaLista(Lista l);
// Deletes the list's row of that key.
void ExcluirDaLista(QSqlDatabase db, Lista l, const QVariant& chave);

}  // namespace paginas_cadastro
