#pragma once
// The sale's observation dialog: the four note lines of the open sale's header. The lines are the
// header's own, as typed: closing the dialog by either button (or Esc) leaves them in the sale;
// `Confirma` tells which button closed it.

#include "sales/screen/venda_aberta.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

namespace TelaVenda {

class TFrmInclusaoVendasObs : public QDialog {
    Q_OBJECT
public:
    explicit TFrmInclusaoVendasObs(VendaAberta& venda, QWidget* parent = nullptr);
    QLineEdit* Linha(int i) const { return linhas_.at(size_t(i)); }  // 0..3: obs1..obs4
    QPushButton* Confirmar() const { return confirmar_; }
    bool Confirma = false;

    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    VendaAberta& venda_;
    std::array<QLineEdit*, 4> linhas_{};
    QPushButton* confirmar_ = nullptr;
};

}  // namespace TelaVenda
