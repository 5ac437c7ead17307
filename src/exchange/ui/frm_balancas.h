#pragma once
// The scale windows: the Filizola and Toledo product files (exchange/balancas) and the list of the
// scale products, to a workbook or printed.

#include "exchange/balancas/balancas.h"

#include <QSqlDatabase>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace relatorios {
class ModeloGrade;
}

namespace exchange {

// Esc closes, Enter goes to the next field (Enter on a button presses it).
class JanelaBalanca : public QWidget {
    Q_OBJECT
public:
    explicit JanelaBalanca(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void filtrarTeclas();
};

class TFrmExportaProdutosFilizolaSmartEditor : public JanelaBalanca {
    Q_OBJECT
public:
    explicit TFrmExportaProdutosFilizolaSmartEditor(QSqlDatabase db, QWidget* parent = nullptr);
    QLabel* lblPasta;
    QProgressBar* progresso;
    QPushButton* confirmar;
    QPushButton* cancelar;
    QString pasta;   // PastaFilizola() unless a caller sets another
    QDate hoje;      // today unless a caller sets another
    bool confirmarClick();

private:
    QSqlDatabase db_;
};

class TFrmExportaToledo : public JanelaBalanca {
    Q_OBJECT
public:
    explicit TFrmExportaToledo(QSqlDatabase db, QWidget* parent = nullptr);
    QLabel* lblPasta;
    QCheckBox* cbAmanha;
    QProgressBar* progresso;
    QPushButton* confirmar;
    QPushButton* cancelar;
    QString pasta;
    QDate hoje;
    bool confirmarClick();

private:
    QSqlDatabase db_;
};

class TFrmExposrtarListaProdutosBalanca : public JanelaBalanca {
    Q_OBJECT
public:
    explicit TFrmExposrtarListaProdutosBalanca(QSqlDatabase db, QWidget* parent = nullptr);
    ~TFrmExposrtarListaProdutosBalanca() override;
    QRadioButton* rbCodigo;
    QRadioButton* rbNome;
    QTableView* grade;
    QPushButton* btnConsultar;
    QPushButton* cxButton1;  // "GERAR NO EXCEL"
    QPushButton* cxButton2;  // "Imprimir"
    QString arquivoPlanilha; // where the workbook goes: the data folder's "ListaProdutosBalanca.xlsx" by default

    void CarregaTabela();
    QString cxButton1Click();  // the workbook written, empty when none
    void cxButton2Click();

private:
    QSqlDatabase db_;
    std::unique_ptr<relatorios::ModeloGrade> modelo_;
    std::vector<ProdutoBalanca> produtos_;
};

}  // namespace exchange
