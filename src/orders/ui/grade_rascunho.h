#pragma once
// What the desks' entry windows share: a grid over work-table rows (one row per line, the line's
// key kept on its first cell, cells editable by column, refilled without signalling edits), the
// key preview of a window (the window sees F-keys, Alt and Esc before its controls; Esc inside a
// cell being edited stays with the cell), and the seller and customer look-ups.

#include "platform/decimal.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class QLineEdit;
class QToolButton;

class QKeyEvent;
class QWidget;

namespace orders::ui {

// A grid's column widths kept under a window's name ("larguras", comma-separated), restored when
// it opens and written when it closes.
void RestaurarLarguras(QTableWidget& grade, const QString& nome);
void GuardarLarguras(const QTableWidget& grade, const QString& nome);

class GradeRascunho : public QTableWidget {
    Q_OBJECT
public:
    GradeRascunho(const QStringList& titulos, QWidget* parent = nullptr);
    ~GradeRascunho() override;

    // The columns' widths kept in the user's settings under `nome` (the form's name and the grid's):
    // restored now, saved when the grid goes with its window.
    void Lembrar(const QString& nome);

    // Refills the grid; `celula(linha, coluna)` gives each cell's text, `chave(linha)` its key.
    void Preencher(int linhas, const std::function<int(int)>& chave,
                   const std::function<QString(int, int)>& celula);
    void DefinirEditaveis(std::set<int> colunas) { editaveis_ = std::move(colunas); }
    bool Editavel(int coluna) const { return editaveis_.count(coluna) > 0; }
    int Chave(int linha) const;
    int ChaveAtual() const { return Chave(currentRow()); }
    int LinhaDaChave(int chave) const;
    // Puts the cell in the current position and opens its editor.
    void Editar(int linha, int coluna);
    // The next editable column after `coluna`, -1 past the last.
    int ProximaEditavel(int coluna) const;
    bool Editando() const { return state() == QAbstractItemView::EditingState; }
    // Writes the open editor's text into its cell (signalled as typed) and closes it.
    void ConfirmarEdicao();

signals:
    // A cell's text was typed (the row's key, the column, the text).
    void celulaDigitada(int chave, int coluna, const QString& texto);

protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica) override;
    void commitData(QWidget* editor) override;

private:
    std::set<int> editaveis_;
    bool preenchendo_ = false;
    QString lembrar_;
};

// The window's key preview, installed on the application while the window lives. Its Alt+letter
// keys are served before the main window's menu mnemonics and shortcuts.
class PreviaTeclas : public QObject {
public:
    PreviaTeclas(QWidget* janela, std::function<bool(QKeyEvent*)> tratar);
    ~PreviaTeclas() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* janela_;
    std::function<bool(QKeyEvent*)> tratar_;
    int teclaServida_ = 0;
};

// The keys every entry window serves: Alt+F finish, F2 new line, F3 delete, F6 search, F9 the
// discount field, Esc (nothing inside a cell being edited; close when the entry is empty, else
// finish), Enter on the header's fields. A command first takes what the cell being edited holds;
// an action left empty is not served.
struct TeclasInclusao {
    std::vector<GradeRascunho*> grades;
    std::function<void()> finalizar, incluir, excluir, pesquisar, desconto;
    std::function<bool()> vazia;
    std::function<bool()> enter;  // true when Enter moved on from a header field
};
bool TratarTeclaInclusao(QWidget* janela, QKeyEvent* e, const TeclasInclusao& t);

// The look-ups of the entry screens; the chosen code, nullopt when cancelled.
std::optional<QString> PesquisarVendedor(QSqlDatabase db, QWidget* pai);
std::optional<QString> PesquisarCliente(QSqlDatabase db, QWidget* pai, bool avancada);
std::optional<QString> PesquisarProduto(QSqlDatabase db, QWidget* pai);
// The conditional screens' product look-up, its columns ordered by coluna_pesquisa_padrao_produto.
std::optional<QString> PesquisarProdutoCondicional(QSqlDatabase db, QWidget* pai, int colunaPadrao);
std::optional<QString> PesquisarServico(QSqlDatabase db, QWidget* pai);

// The "?" beside a customer code: with no code the notice `semCodigo` and the focus back on the
// code; else the customer's card (`cartao`, by default the card opened from the main window).
QToolButton* BotaoConsultaCliente(QWidget* pai);
void ConsultarCadastroCliente(QSqlDatabase db, QLineEdit* codigo, const QString& semCodigo,
                              const std::function<void(int)>& cartao);
// The sellers' and the services' look-ups those two open.
shell::ConfigPesquisa PesquisaVendedores();
shell::ConfigPesquisa PesquisaServicos();

// A numeric cell's typed text (empty: no value); false, said, when it is no number.
bool LerNumeroDaCelula(const QString& texto, std::optional<Decimal>& valor);

// The notes dialog ("Observação"): four lines of at most 40 characters, Enter to the next,
// "&Confirmar" and "C&ancelar"; what was typed is left in `obs` either way, true when confirmed.
// Read only: the lines and "&Confirmar" disabled.
bool DialogoObservacoes(QWidget* pai, QString (&obs)[4], bool somenteLeitura = false);

// "Tecle [F6] Para Pesquisar"
QString DicaPesquisa();
// The debt face's text: "Débito: faixa N" for 1 to 4, empty for none.
QString TextoFaceDebito(int face);

}  // namespace orders::ui
