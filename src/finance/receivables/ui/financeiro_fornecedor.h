#pragma once
// The supplier registry's page "Financeiro": its payment batches, open and overdue payables in
// three read-only lists, enabled while a saved supplier is shown, opening on "Contas Pagas"; a
// double click on a row shows the supplier's record.

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class QTabWidget;
class QTableView;

namespace registries {
class FormRegistro;
class ModeloGrade;
}  // namespace registries

namespace ContasReceber {

class PaginaFinanceiroFornecedor : public QWidget {
    Q_OBJECT
public:
    // Adds itself to `form` as its page "Financeiro".
    PaginaFinanceiroFornecedor(registries::FormRegistro& form, std::function<QDate()> hoje);
    QTabWidget* abas = nullptr;
    QTableView* Grade(int aba) const { return grades_.value(aba); }
    // Reads the list of the sub-page for the supplier shown (nothing without a code).
    void Carregar(int aba);

private:
    registries::FormRegistro& form_;
    std::function<QDate()> hoje_;
    QList<QTableView*> grades_;
    QList<registries::ModeloGrade*> modelos_;
};

}  // namespace ContasReceber
