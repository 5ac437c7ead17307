#pragma once
// A product's supplier codes, purchase-unit conversions and container, as the registry's pages
// edit them; and the search page's stored choices in the data folder.

#include "platform/decimal.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace complementos {

// The supplier's name for a typed code; nullopt ("Código  não encontrado!") when there is none
// or the text is not a code.
std::optional<QString> NomeFornecedor(QSqlDatabase db, const QString& codigo);

// Whether a typed fiscal profile code names a row of the fiscal profiles (configuracao_cfop).
bool PerfilFiscalExiste(QSqlDatabase db, const QString& codigo);

// The classification registries a product's code fields name.
enum class Classificacao { Grupo, Subgrupo, Marca, Unidade };
// The name of a typed code (a unit by its "un"); a subgroup only of `grupo` when it is above 0.
// nullopt when none has it or the text is not a code.
std::optional<QString> NomeClassificacao(QSqlDatabase db, Classificacao c, const QString& codigo, int grupo = 0);

struct CodigoFornecedor {
    int pk = 0;
    qint64 produto = 0;
    int fornecedor = 0;
    QString nomeFornecedor;
    QString codigoNoFornecedor;
};
int GravarCodigoFornecedor(QSqlDatabase db, const CodigoFornecedor& c);

struct Conversao {
    int chave = 0;
    qint64 produto = 0;
    QString unEntrada;                // "COMPRO EM"
    std::optional<Decimal> qtdEntrada;
    QString un;                       // "VENDO EM"
    std::optional<Decimal> qtd;
    QString operacao = QStringLiteral("*");  // "*" or "/"
};
// The refusal text, or empty.
QString VerificaConversao(const Conversao& c);
int GravarConversao(QSqlDatabase db, const Conversao& c);

// A product's price in a named price table, a row of the grid edited in place.
struct PrecoTabela {
    int pk = 0;  // 0: a row not yet written
    qint64 produto = 0;
    QString tabela;
    std::optional<Decimal> preco;
    std::optional<Decimal> qtd;
};
// Writes the row at once (inserted when new, its key set); the refusal text, or empty. A row
// deleted meanwhile (at another station) is not written again: refused, its key set back to 0.
QString GravarPrecoTabela(QSqlDatabase db, PrecoTabela& t);
void ExcluirPrecoTabela(QSqlDatabase db, int pk);

// Clearing "Vasilhame ?" clears the container.
std::optional<int> Vasilhame(bool vasilhame, std::optional<int> codigo);

// "CampoPesquisaProduto.ini" in the data folder: the chosen search column's index.
int LerCampoPesquisa(const QString& pastaDados, int padrao = 1);
void GravarCampoPesquisa(const QString& pastaDados, int indice);
// "ConfgridProd.ini": the search grid's layout (the header's own state, as text).
QByteArray LerLayoutGrade(const QString& pastaDados);
void GravarLayoutGrade(const QString& pastaDados, const QByteArray& estado);

}  // namespace complementos
