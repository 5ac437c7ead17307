#pragma once
// The look-up windows over TPesquisaDados: the simple one searches its column as the user types;
// the advanced one lets the user choose the column and searches a second after the last key (or
// at once with F6). Escape and the title bar cancel in both.

#include "shell/principal/pesquisa/modelo_pesquisa.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QDialog>
#include <QSqlRecord>

#include <optional>

class QLineEdit;
class QComboBox;
class QTableView;
class QTimer;
class QLabel;
class TGrade;

namespace shell {

class FrmPesquisa : public QDialog {
    Q_OBJECT
public:
    FrmPesquisa(TPesquisaDados& p, QWidget* parent = nullptr);
    QLineEdit* Campo() const { return campo_; }
    QComboBox* Colunas() const { return colunas_; }
    QTableView* Grade() const { return grade_; }
    ModeloPesquisa* Modelo() const { return modelo_; }
    void Pesquisar();
    std::optional<QSqlRecord> Escolhido() const;
    TGrade* GradeDados() const { return dados_; }
    // Where the grid's layout is stored: "PS" or "PA" + the look-up's name ("_grid" for the advanced).
    QString NomeLayout() const;
    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void abrir(const TPesquisaDados::Consulta& c);
    TPesquisaDados& p_;
    QLineEdit* campo_;
    QComboBox* colunas_ = nullptr;
    TGrade* dados_;
    int colunasGrade_ = 0;
    QTableView* grade_;
    ModeloPesquisa* modelo_;
    QTimer* timer_ = nullptr;
    QLabel* status_;
};

// Execute: the chosen row, or nothing when cancelled or nothing was chosen.
// digitada: opened by a key at the counter, the keys typed as it opens are its own (ExecutarModalDigitado).
std::optional<QSqlRecord> ExecutarPesquisa(QSqlDatabase db, const ConfigPesquisa& c, QWidget* parent = nullptr,
                                          bool digitada = false);

}  // namespace shell
