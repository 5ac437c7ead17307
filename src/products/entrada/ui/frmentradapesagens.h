#pragma once
// "Pesagens": the weighings of one goods receipt (description and weight), typed in a grid whose
// last row adds one; rows are not deleted here. Each accepted cell is written at once, only while
// the entry is unposted.

#include "shell/ui/frmpadraolayout.h"

#include <QSqlDatabase>

#include <vector>

class QTableWidget;
class QTableWidgetItem;

namespace Entrada {

class TFrmEntradaPesagens : public TFrmPadraoLayout {
    Q_OBJECT
public:
    TFrmEntradaPesagens(QSqlDatabase db, int numero, QWidget* parent = nullptr);
    QTableWidget* Grade() const { return grade_; }
    void Recarregar();

private:
    void celulaAlterada(QTableWidgetItem* celula);

    QSqlDatabase db_;
    int numero_;
    bool lancada_ = false;
    bool preenchendo_ = false;
    std::vector<int> pks_;
    QTableWidget* grade_;
};

}  // namespace Entrada
