#pragma once
// Small pieces the cash forms share: the amount editor ("#,##0.00"), a read-only amount label, the
// form frame (title, top-left placement, Enter moves on, Esc cancels) and the account look-up.

#include "platform/currency.h"
#include "shell/ui/editor_valor.h"

#include <QDialog>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QWidget>

#include <optional>

class QFormLayout;
class QPushButton;

namespace UFuncoesCaixa {

// The register's six forms of money in the order the cash forms list them: caption and column.
inline constexpr const char* kRotulosFormasCaixa[6] = {"Dinheiro", "Cheque-Bom", "Cheque-Pré", "Cartão", "PIX", "Outros"};
inline constexpr const char* kColunasFormasCaixa[6] = {"dinheiro", "cheque_bom", "cheque_pre", "cartao", "ticket", "outros"};

// The program's amount editor (whole text selected on focus, "50" typed is 50,00).
using CampoValor = funcoes::EditorValor;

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

// Enter in a cash window: a focused button is pressed, any other field hands the focus on. True
// when the key was Enter (handled).
bool EnterNoFormulario(QWidget* form, QKeyEvent* e);

// The simple incremental look-up of an account table (code and name); the chosen row.
struct ContaEscolhida {
    QString codigo, nome;
};
std::optional<ContaEscolhida> PesquisarConta(QSqlDatabase db, const QString& tabela, const QString& titulo,
                                             QWidget* parent);

}  // namespace UFuncoesCaixa
