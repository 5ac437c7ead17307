#pragma once
// The typed input dialog: one labelled editor per value (1 whole number, 2 money amount, 3 date),
// Enter moves to the next editor, Escape cancels.

#include <QDialog>
#include <QStringList>
#include <QVector>

class QLineEdit;
class QVBoxLayout;
class QWidget;

class TFrmInputQuery : public QDialog {
    Q_OBJECT
public:
    explicit TFrmInputQuery(QWidget* parent = nullptr);
    // Adds the prompt's label and the editor of its kind (named SPIN_i, CURRENCY_i or DATE_i).
    QLineEdit* adicionar(int i, const QString& prompt, int tipo, const QString& mascara, int casas);
    QLineEdit* editor(int i, int tipo) const;
    // Step after OK: the values in order; false at the first one empty or 0 (the rest are not read).
    bool lerValores(const QVector<int>& tipos, QStringList& valores, int casas) const;

    QWidget* PanelPrincipal = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QVBoxLayout* painel_ = nullptr;
};

namespace funcoes {
bool InputQueryForm(const QString& caption, const QStringList& prompts, const QString& mascara, int casas,
                    QStringList& valores, const QVector<int>& tipos);
// One prompt, "#,##0.00" and 2 decimals.
bool InputQueryForm(const QString& caption, const QString& prompt, int tipo, QString& valor);
}  // namespace funcoes
