#pragma once
// The product searches: the registry's search page (a column of produtos chosen from the list the
// catalog gives, a key checked by the column's kind, one statement per kind with the key bound),
// the price look-up (contains, earliest position first), the search dialog (prefix) and the code
// searches. Typed "%" and "_" are matched literally, except the lone "%" that lists every product.
// No grid statement reads a picture column.

#include "shell/funcoes_sql.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace pesquisa {

enum class Tipo { Texto, Inteiro, Numero, Data, Desconhecido };

struct Coluna {
    QString nome;
    Tipo tipo = Tipo::Desconhecido;
    bool imagem = false;  // a picture (never fetched by a grid)
    int tamanho = 0;      // characters a text column holds (0: unlimited or not text)
};
// The columns of produtos in table order: the whitelist of the search page.
std::vector<Coluna> ColunasProdutos(QSqlDatabase db);
Tipo TipoDoBanco(const QString& dataType);

// "codigo_perfil_fiscal" <-> "Codigo Perfil Fiscal"
QString Legenda(const QString& coluna);
QString ColunaDaLegenda(const QString& legenda);

struct Consulta {
    QString sql;
    funcoes::Parametros valores;
    QString recusa;   // the warning text when the key is refused
    bool vazia = false;  // nothing to search: the grid is emptied
    QString desempate = QStringLiteral("codigo");  // the key that makes the order total, for paging
    bool preparada = false;  // a look-up by key: its first page runs as a prepared statement
    bool ok() const { return recusa.isEmpty() && !vazia; }
};

// "\", "%" and "_" escaped for LIKE ... ESCAPE '\'.
QString EscapaLike(const QString& texto);

// The registry's search page: the caption chosen in the list and the typed key.
Consulta MontaPesquisa(const std::vector<Coluna>& colunas, const QString& legenda, const QString& chave);

// The price look-up: by a part of the name, or by a typed or scanned number, looked up as the
// product's code, then as a reference, its barcode (GTIN) and a grade cell's barcode.
Consulta ConsultaPrecoPorNome(const QString& texto);
Consulta ConsultaPrecoPorCodigo(const QString& texto);
// The product search dialog: the product's columns (without the pictures, given the table's columns).
Consulta PesquisaPorNome(const QString& texto, const std::vector<Coluna>* colunas = nullptr);
Consulta PesquisaPorCodigo(const QString& texto, const std::vector<Coluna>* colunas = nullptr);
// The price tables of a product, for the picker.
Consulta TabelasDePreco(qint64 codigo);

// Runs a search into a query positioned before its first row.
void Executa(QSqlQuery& query, const Consulta& c);

// The one-second delay of the typed searches: each key stops the timer, each change of the text
// starts it, and when it fires the search runs once.
class Temporizador {
public:
    virtual ~Temporizador() = default;
    virtual void Iniciar(int ms, std::function<void()> disparo) = 0;
    virtual void Parar() = 0;
};
std::unique_ptr<Temporizador> TemporizadorQt();

class PesquisaAtrasada {
public:
    PesquisaAtrasada(std::unique_ptr<Temporizador> t, std::function<void()> acao, int ms = 1000);
    void Tecla();
    void TextoMudou();
    void Agora();  // Enter

private:
    std::unique_ptr<Temporizador> m_t;
    std::function<void()> m_acao;
    int m_ms;
};

}  // namespace pesquisa
