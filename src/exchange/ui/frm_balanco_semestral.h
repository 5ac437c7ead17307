#pragma once
// "Balanço Semestral": the year, the half and which sales count; "Gerar Relatório" writes the
// half-year workbook (exchange/planilhas/balanco_semestral) in the data folder and opens it.

#include <QSqlDatabase>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace exchange {

class TFrmBalancoSemestral : public QWidget {
    Q_OBJECT
public:
    explicit TFrmBalancoSemestral(QSqlDatabase db, QWidget* parent = nullptr);

    QLabel* cxLabel1;
    QComboBox* ano;
    QLabel* cxLabel2;
    QComboBox* semestre;
    QGroupBox* GrupoCupom;
    QRadioButton* opcoesCupom[3];  // "Todos", "Cupom Fiscal", "Cupom não Fiscal"
    QPushButton* cxButton1;

    QString pasta;  // where the workbook goes; the data folder when empty

    // Writes and opens the workbook; answers its path, empty when none was written.
    QString cxButton1Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
};

}  // namespace exchange
