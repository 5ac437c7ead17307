#pragma once
// The product searches: the registry's search page (a column of produtos chosen from the list the
// catalog gives, a key checked by the column's kind, one statement per kind with the key bound),
// the price look-up (contains, earliest position first), the search dialog (prefix) and the code
// searches. Typed "%" and "_" are matched literally, except the lone "%" that lists every product.
// No grid statement reads a picture column. A name search reads the names that start with the text
// through the name index, in the grid's order, before anything is sorted: the grid's first page of a
// prefix or of a "contains" search whose text starts many names never waits for a sort of every match.
// "Contains" then reads the names' narrow copy (produtos_nomes, kept by a trigger): the names that hold
// the text first at one of their first positions through one index per position, in the grid's order
// and cut at the page, and only then the rest: through the copy's late-word function (the pairs of
// characters at each position in each order bucket, src/schema/passo_palavras.h), also in the grid's
// order and cut at the page, or for a one-character text through the copy's trigrams.

#include "shell/funcoes_sql.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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
    // A search run per keystroke: each of its statements is prepared once for the connection's life.
    bool preparada = false;
    // Statements read after `sql` is exhausted, in order, with the same values and columns: the rows
    // of one order taken in parts, each part its own order (the grid appends the key to each).
    QStringList seguintes;
    // The one of its statements (among `seguintes`) that the server estimates alike whatever the
    // search's values: the connection keeps one plan for it after its first five runs.
    QString umPlano;
    bool ok() const { return recusa.isEmpty() && !vazia; }
};

// Whether the database orders names by their bytes (collation C, POSIX or C.UTF-8): then the names
// that start with a text are one range of the name index, read in the grid's order. Asked once per
// connection.
bool OrdemDeBytes(QSqlDatabase db);

// The values of `valores` that the statement names (a statement of a search takes only its own).
funcoes::Parametros ValoresDe(const QString& sql, const funcoes::Parametros& valores);

// "\", "%" and "_" escaped for LIKE ... ESCAPE '\'.
QString EscapaLike(const QString& texto);

// The registry's search grid: its columns in table order, their captions (empty: the column's
// name) and whether they are prices, shown with two decimals. Its search reads these alone; the
// form reads the rest of a product when it is chosen.
struct ColunaGrade {
    const char* coluna;
    const char* legenda;
    bool preco = false;
};
const std::vector<ColunaGrade>& ColunasGradeCadastro();
QStringList NomesGradeCadastro();

// The registry's search page: the caption chosen in the list and the typed key. `lidas` are the
// columns the grid reads, `codigo` always among them (none given: every column but pictures).
Consulta MontaPesquisa(const std::vector<Coluna>& colunas, const QString& legenda, const QString& chave,
                       bool ordemDeBytes = false, const QStringList& lidas = {});

// The late-word function's plan is made at its first call in a session, which the grid's page of no
// rows never reaches (its limit stops the statement before the function runs): this statement makes
// it, for a page of no rows, reading nothing.
QString PreparoDaPalavraTardia();

// The price look-up: by a part of the name, or by a typed or scanned number, looked up as the
// product's code, then as a reference, its barcode (GTIN) and a grade cell's barcode.
// `ordemDeBytes`: OrdemDeBytes of the connection that runs it (false is right on any database).
Consulta ConsultaPrecoPorNome(const QString& texto, bool ordemDeBytes = false);
Consulta ConsultaPrecoPorCodigo(const QString& texto);
// The product search dialog: the columns its grid shows (code and name); the chosen row's other
// columns are read by LinhaCompleta.
Consulta PesquisaPorNome(const QString& texto, bool ordemDeBytes = false);
Consulta PesquisaPorCodigo(const QString& texto);
// Every column of an active product but the pictures, given the table's columns.
Consulta LinhaCompleta(qint64 codigo, const std::vector<Coluna>& colunas);
// The price tables of a product, for the picker.
Consulta TabelasDePreco(qint64 codigo);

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
