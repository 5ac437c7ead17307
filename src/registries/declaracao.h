#pragma once
// A registry declared as data over the one registry-form mechanism: its class and caption, table,
// key policy, search and grid columns, fields with their editors, flags and hooks. A registry is
// a value of RegistroDeclaracao; nothing of the mechanism is copied into it.
//
// Rules of the hooks: `validar` runs before the save's transaction (questions may be asked there)
// and gives the first refusal with its focus; `naTransacao` runs inside the save's transaction
// after the row was written, with the row's key; no hook asks anything inside the transaction.
// A field whose column the table lacks is form state (a printer chosen beside the row): it is
// edited like a column and never written by the mechanism itself.

#include "registries/consulta.h"
#include "platform/exception.h"
#include "registries/servicos_shell.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

#include <functional>
#include <optional>

namespace registries {

class ControladorRegistro;

enum class Editor {
    Texto,          // line edit (upper case unless told otherwise)
    Inteiro,        // whole numbers only
    Decimal,        // exact decimal, ',' typed
    Valor,          // money: the program's amount editor
    Data,           // dd/MM/yyyy
    DataHora,       // dd/MM/yyyy HH:mm, with the buttons clear, now and today
    Memo,           // several lines
    Caixa,          // check box of a boolean column
    CaixaSN,        // check box of an 'S'/'N' column
    Escolhas,       // fixed choices: value and text
    ListaConsulta,  // drop-down over a query (key column, shown column), reloaded when `depende` changes
    CodigoNome,     // a code with its look-up dialog; the name goes into `colunaNome`
    Sugestoes,      // an editable box with suggested texts (`escolhas`)
    Impressora,     // an editable box listing the installed printers
    Imagem,         // a picture (JPEG bytes), display only
    Rotulo,         // read-only display
    Senha,          // a masked line edit: what is typed is never shown, nor the stored value
};

struct Escolha {
    QVariant valor;
    QString texto;
};

struct CampoDeclarado {
    QString coluna;  // lower case
    QString rotulo;
    Editor editor = Editor::Texto;
    bool maiusculas = true;
    int limite = 0;        // characters typed at most (within the column's length); 0: the column's length
    QString mascara;       // a mask of consulta.h, when the field has one
    bool somenteLeitura = false;
    QList<Escolha> escolhas;
    // ListaConsulta: a fixed statement; with `depende`, its one parameter :pDEP takes the shown text
    // of that field (the cities of the chosen state).
    QString consulta;
    QString consultaChave;
    QString consultaExibe;
    QString depende;
    // CodigoNome: the look-up dialog and the column (or empty) that takes the chosen name.
    DefinicaoPesquisa pesquisa;
    QString colunaNome;
    QString pagina;  // inner page of the record page; empty: the first
    // The field opens a new column of its page, beside the one before: a page of many fields is
    // read whole on the counter's screen instead of scrolling.
    bool novaColuna = false;
    bool somenteDigitos = false;  // only 0-9 are typed
    // The caption of the box the field sits in on its page (consecutive fields of one caption share it).
    QString grupo;
};

struct Recusa {
    QString mensagem;  // shown as a warning; empty: refused silently (the hook already spoke)
    QString foco;      // the field that takes the focus
};

// A refusal found inside the save's transaction (a uniqueness checked under its lock): thrown by
// `naTransacao`, it rolls the save back and is shown as a warning with its focus.
class ERecusaRegistro : public Exception {
public:
    explicit ERecusaRegistro(Recusa r) : Exception(r.mensagem), recusa(std::move(r)) {}
    Recusa recusa;
};

struct ColunaGrade {
    QString coluna;
    QString legenda;
};

// Rows of another table that hold a record: while one exists the record is not deleted (the
// schema's keys would delete some of them with it, or refuse with a bare message).
struct Dependente {
    QString tabela;     // as the statements write it
    QString coluna;     // the column holding the record's key
    QString descricao;  // what the refusal names ("vendas", "agendamentos")
};

struct RegistroDeclaracao {
    QString classe;   // the form's class name in the shell's form registry
    QString titulo;   // the window caption
    QString tabela;   // as the statements write it
    QString chave;    // key column, lower case
    bool chaveDigitada = false;  // the key is typed (a price table's name), not taken from a sequence
    QStringList colunasPesquisa;  // empty: every column, in column order
    QList<ColunaGrade> colunasGrade;  // empty: every column, captioned from its name
    QList<CampoDeclarado> campos;
    bool pesquisaAoSair = false;   // leaving the search box with text runs the search
    bool abreMinimizado = false;
    bool mascarasGenericas = true;  // the date and CEP masks by column
    bool estilo = false;           // the skin step on showing
    QString focoInclusao = QStringLiteral("nome");
    QString focoAlteracao = QStringLiteral("nome");
    QString mensagemFalhaExclusao;  // empty: the database's message
    QString mensagemFalhaGravacao;  // a failed save's message, the database's below it (empty: only the database's)
    QString avisoExclusao;          // a warning shown before the delete's question (empty: none)
    // Told when the previous record is asked for on the first one, or the next on the last (the
    // cursor stays; empty: nothing is said).
    QString avisoInicio;
    QString avisoFim;
    bool exclusao = true;           // false: the registry keeps every row (no delete)
    // No alteration button (F4 does nothing): typing into a field of the current row starts its
    // alteration.
    bool alteracaoAoDigitar = false;
    // The abandon button's caption, where a registry words it its own way (the key stays F8).
    QString legendaAbandonar = QStringLiteral("[F8] - A&bandonar");
    QList<Dependente> dependentes;  // looked for before a delete, in the delete's transaction
    QStringList paginasExtras;      // pages the form adds (built by the ui layer by name)

    std::function<QString()> tituloAoAbrir;
    std::function<void(ControladorRegistro&)> aoIncluir;
    std::function<bool(ControladorRegistro&)> antesAlterar;
    std::function<void(ControladorRegistro&)> aoAlterar;
    std::function<std::optional<Recusa>(ControladorRegistro&)> validar;
    // Inside the save's transaction before the record is written (locks the save must take before
    // the record's own, in the order other writers take them).
    std::function<void(ControladorRegistro&, QSqlDatabase)> antesDeGravar;
    std::function<void(ControladorRegistro&, QSqlDatabase, const QVariant& chave)> naTransacao;
    std::function<void(ControladorRegistro&)> aposSalvar;
    // Inside the delete's transaction, with the record held: a refusal keeps the record and is shown
    // as a warning (rows that the schema would delete along with it, named as the registry says).
    std::function<std::optional<Recusa>(ControladorRegistro&, QSqlDatabase, const QVariant& chave)> recusaExclusao;
    std::function<void(ControladorRegistro&)> aoMudarLinha;
    // A panel of the member's own, built once with the form and shown under the fields of its page
    // "Dados" (it follows the record through the hooks above); unset: none.
    std::function<QWidget*(ControladorRegistro&)> painelDados;
    std::function<void(ControladorRegistro&, const QString& coluna)> aoMudarValor;
    std::function<std::optional<ConsultaPesquisa>(const ColunaInfo&, const QString& chave)> pesquisaEspecial;
    // Whether a field's editor is enabled (during an insert or change) or shown; unset: always.
    std::function<bool(const ControladorRegistro&, const QString& coluna)> habilitado;

    const CampoDeclarado* campo(const QString& coluna) const
    {
        for (const auto& c : campos)
            if (c.coluna.compare(coluna, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }
};

}  // namespace registries
