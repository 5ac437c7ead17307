#pragma once
// "Venda Número": what the sale behind a title contained, read only: its header, products, services
// and instalments.

#include <QDialog>
#include <QSqlDatabase>

class QTableWidget;
class QLabel;

namespace RecebimentoConta {

class TFrmRecebimentoConta4 : public QDialog {
    Q_OBJECT
public:
    // numero: the sale's number (the title's documento).
    TFrmRecebimentoConta4(QSqlDatabase db, int numero, QWidget* parent = nullptr);

    QLabel *emissao, *sub_total, *desconto, *total, *vendedor;
    QTableWidget *produtos, *servicos, *parcelamento;
};

}  // namespace RecebimentoConta
