#pragma once
// "Relatório De Situação Do Crediário": four dates (before, the period, after), each required in
// that order, and the totals of the open receivables printed through the report output.

#include <QSqlDatabase>
#include <QWidget>

class QPushButton;

namespace relatorios {
class CampoData;
}

namespace ContasReceber {

class TFrmRelatorioSituacaoCrediario : public QWidget {
    Q_OBJECT
public:
    explicit TFrmRelatorioSituacaoCrediario(QSqlDatabase db, QWidget* parent = nullptr);

    relatorios::CampoData *tras, *de, *ate, *frente;
    QPushButton *confirmar, *cancelar;

    void ConfirmarClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
};

}  // namespace ContasReceber
