#pragma once
// Small pieces the cash forms share: the amount editor ("#,##0.00"), a read-only amount label, the
// form frame (title, top-left placement, Enter moves on, Esc cancels) and the account look-up.

#include "platform/currency.h"

#include <QDialog>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QWidget>

#include <optional>

class QFormLayout;
class QPushButton;

namespace UFuncoesCaixa {

class CampoValor : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoValor(const QString& nome, QWidget* parent = nullptr, bool somenteLeitura = false);
    Currency Valor() const;
    void DefinirValor(Currency v);

signals:
    void valorAlterado();
};

// The frame of every cash form.
class FormCaixa : public QWidget {
    Q_OBJECT
public:
    FormCaixa(const QString& titulo, const QString& nome, QSqlDatabase db, QWidget* parent = nullptr);

    QPushButton* confirmar = nullptr;
    QPushButton* cancelar = nullptr;

protected:
    QFormLayout* formulario() const { return form_; }
    void adicionarBotoes();
    void keyPressEvent(QKeyEvent* e) override;
    QSqlDatabase db_;

private:
    QFormLayout* form_;
};

// The simple incremental look-up of an account table (code and name); the chosen row.
struct ContaEscolhida {
    QString codigo, nome;
};
std::optional<ContaEscolhida> PesquisarConta(QSqlDatabase db, const QString& tabela, const QString& titulo,
                                             QWidget* parent);

}  // namespace UFuncoesCaixa
