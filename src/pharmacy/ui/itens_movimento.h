#pragma once
// The items of an entry or a sale (F9 of their lists), one dialog over a declaration: the saved
// items read-only, one new item typed in its row at a time (Incluir, Salvar with the checks in the
// Part's order, Abandonar), a typed code or lot bringing the medicine's identification from the
// stock lines, F6 on a medicine's column its look-up; a posted movement's items only shown. Excluir deletes a saved item while the
// movement is unposted (the posting reads the items again under its lock).

#include "pharmacy/livro/lancamento_livro.h"

#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <vector>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace farmacia::ui {

class ItensMovimento;

// A coded column (unit, therapeutic class) is chosen from its list: the cell shows the choice's
// caption and keeps its code, which is what the item stores.
struct OpcaoItem {
    int codigo = 0;
    QString rotulo;
};
struct ColunaItem {
    enum Tipo { Texto, Inteiro, Numero, Data };
    QString rotulo;
    QString coluna;
    Tipo tipo = Texto;
    bool editavel = true;
    int limite = 0;  // characters kept (0: any)
    std::vector<OpcaoItem> opcoes = {};
};

struct DeclaracaoItens {
    Movimento tipo;
    std::vector<ColunaItem> colunas;
    // The save's checks in order: the column and its refusal; a choice column counts 0 as empty.
    std::vector<std::pair<QString, QString>> obrigatorias;
    // The column "Incluir" puts the cursor in.
    QString primeira;
    // A value typed into the new item's column (the look-ups and the early quantity check).
    std::function<void(ItensMovimento&, const QString& coluna)> aoDigitar;
    // F6 on the new item's column (the grid's ellipsis): the look-up that fills the medicine.
    std::function<void(ItensMovimento&, const QString& coluna)> pesquisar = {};
};

const DeclaracaoItens& ItensEntrada();
const DeclaracaoItens& ItensSaida();

class ItensMovimento : public QDialog {
    Q_OBJECT
public:
    ItensMovimento(QSqlDatabase db, const DeclaracaoItens& declaracao, int lancamento, bool lancado,
                   const QString& titulo, QWidget* parent = nullptr);
    QTableWidget* Grade() const { return grade_; }
    QSqlDatabase Banco() const { return db_; }
    bool Incluindo() const { return novo_ >= 0; }
    bool Incluir();
    bool Salvar();
    void Abandonar();
    bool Excluir();   // the current saved item (asked first)
    // F6: the look-up of the new item's current column, when it has one.
    bool Pesquisar();
    bool Sair();      // refused while an item is being included
    // The new item's cell (empty when none is being included); a choice column's code.
    QString Texto(const QString& coluna) const;
    // A choice column takes the code and shows its caption.
    void Definir(const QString& coluna, const QString& texto);
    void Focar(const QString& coluna);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void carregar();
    void botoes();
    void ajustarColunas();
    int indice(const QString& coluna) const;
    QSqlDatabase db_;
    const DeclaracaoItens& d_;
    int lancamento_;
    bool lancado_;
    QTableWidget* grade_;
    QPushButton *incluir_, *excluir_, *salvar_, *abandonar_, *sair_;
    int novo_ = -1;  // the row of the item being included
    bool definindo_ = false;
};

}  // namespace farmacia::ui
