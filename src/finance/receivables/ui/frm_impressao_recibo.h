#pragma once
// "Impressão De Recibo": the receipt of one posting of the receipt of accounts printed again.

#include <QSqlDatabase>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ContasReceber {

class TFrmImpressaoRecibo : public QWidget {
    Q_OBJECT
public:
    explicit TFrmImpressaoRecibo(QSqlDatabase db, QWidget* parent = nullptr);

    QLineEdit* lancamento;
    QLabel *codigo, *cliente, *data, *valor;
    QPushButton *confirmar, *cancelar;

    void LancamentoEditado();
    void ConfirmarClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
};

}  // namespace ContasReceber
