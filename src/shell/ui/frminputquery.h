#pragma once
// The typed input dialog: one labelled editor per value (1 whole number, 2 money amount, 3 date),
// the first editor has the focus, Enter moves to the next editor and presses a focused button,
// Escape cancels. A refused key or value says why: a letter in a number is named under the fields,
// and "Confirmar" with a value missing or invalid names its field and keeps the dialog open.

#include <QDialog>
#include <QStringList>
#include <QVector>

class QKeyEvent;
class QLabel;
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
    // The kinds and decimals "Confirmar" checks the values with (none set: it accepts as it is).
    void DefinirConferencia(const QVector<int>& tipos, int casas);
    // The line under the fields that says why a key was refused.
    QLabel* Aviso() const { return aviso_; }

    QWidget* PanelPrincipal = nullptr;

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The index of the first value lerValores would stop at, -1 when all are good.
    int primeiroInvalido(const QVector<int>& tipos, QStringList* valores, int casas) const;
    QVBoxLayout* painel_ = nullptr;
    QLabel* aviso_ = nullptr;
    QLineEdit* primeiro_ = nullptr;
    QVector<int> tipos_;
    int casas_ = 2;
};

namespace funcoes {
bool InputQueryForm(const QString& caption, const QStringList& prompts, const QString& mascara, int casas,
                    QStringList& valores, const QVector<int>& tipos);
// One prompt, "#,##0.00" and 2 decimals.
bool InputQueryForm(const QString& caption, const QString& prompt, int tipo, QString& valor);
}  // namespace funcoes
