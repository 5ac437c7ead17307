#pragma once
// The credit analysis dialog: the limit, the situation and the information of the analysis, and
// the confirmation that writes them. RodarAnaliseCredito runs it for a customer: the figures are
// read, the dialog shown, and on Confirmar the four columns written (the registry and the sale
// screen call it alike).

#include "registries/clientes/analise_credito.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace registries {

class DialogoAnaliseCredito : public QDialog {
    Q_OBJECT
public:
    explicit DialogoAnaliseCredito(const AnaliseCredito& analise, QWidget* parent = nullptr);
    bool blConfirma = false;

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    QLabel* informacao_;
    QLabel* situacao_;
    QLabel* limite_;
};

// True when the analysis was confirmed and written.
bool RodarAnaliseCredito(int codigoCliente, const QDate& hoje, QSqlDatabase db, QWidget* parent = nullptr);

}  // namespace registries
