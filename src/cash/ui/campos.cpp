/*
 * Gives the cash windows a common frame, a shared handling of Enter and an account search. A
 * derived form adds its rows through formulario(), then calls adicionarBotoes and connects
 * confirmar itself; cancelar is already tied to closing.
 */
#include "cash/ui/campos.h"

#include "cash/comprovantes.h"
#include "cash/lancamentos_caixa.h"
#include "shell/funcoes_sql.h"
#include "shell/ui/modal.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace UFuncoesCaixa {

// The row layout sits inside an outer vertical one, which leaves room for the buttons beneath it.
// Closing the window also deletes it, so nothing may use the form once the close has been handled.
FormCaixa::FormCaixa(const QString& titulo, const QString& nome, QSqlDatabase db, QWidget* parent)
    : QWidget(parent, Qt::Window), db_(db)
{
    setWindowTitle(titulo);
    setObjectName(nome);
    setAttribute(Qt::WA_DeleteOnClose);
    move(0, 0);
    auto* l = new QVBoxLayout(this);
    form_ = new QFormLayout;
    l->addLayout(form_);
}

// Call it after the fields are created: Qt's default tab order follows creation, and Enter should
// reach the buttons last.
void FormCaixa::adicionarBotoes()
{
    auto* h = new QHBoxLayout;
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("confirmar"));
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    h->addWidget(confirmar);
    h->addWidget(cancelar);
    // The cast relies on the constructor having installed a QVBoxLayout as the window's layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(h);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
}

void FormCaixa::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && cancelar) {
        // Esc goes through the button's click, so it does whatever is connected to cancelar.
        cancelar->click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (QWidget* f = focusWidget(); f == confirmar || f == cancelar) {
            static_cast<QPushButton*>(f)->click();
            return;
        }
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

// For windows that don't derive from FormCaixa as well: it needs just the form and the key event.
bool EnterNoFormulario(QWidget* form, QKeyEvent* e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    if (auto* b = qobject_cast<QPushButton*>(form->focusWidget())) {
        b->click();
        return true;
    }
    // As Tab would: the next field of the chain that takes the focus.
    QWidget* atual = form->focusWidget() ? form->focusWidget() : form;
    // The focus chain is a ring, so the walk ends on returning to its start. If no field qualifies
    // the focus stays put, and the key still counts as handled.
    for (QWidget* w = atual->nextInFocusChain(); w && w != atual; w = w->nextInFocusChain())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && form->isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    return true;
}

std::optional<ContaEscolhida> PesquisarConta(QSqlDatabase db, const QString& tabela, const QString& titulo,
                                             QWidget* parent)
{
    // The table name must be one of the two account tables; with another name no dialog opens.
    if (tabela != QLatin1String("despesas") && tabela != QLatin1String("receitas")) return std::nullopt;
    QDialog d(parent);
    d.setWindowTitle(titulo);
    d.setObjectName(QStringLiteral("PesquisaDados"));
    auto* l = new QVBoxLayout(&d);
    auto* busca = new QLineEdit(&d);
    busca->setObjectName(QStringLiteral("busca"));
    auto* lista = new QListWidget(&d);
    lista->setObjectName(QStringLiteral("resultado"));
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    l->addWidget(new QLabel(QStringLiteral("Nome"), &d));
    l->addWidget(busca);
    l->addWidget(lista);
    l->addWidget(botoes);
    // Runs once before the dialog opens and again at each change of the search text, rebuilding
    // the list from the database.
    auto carregar = [&] {
        lista->clear();
        for (const auto& [codigo, nome] : ContasCaixaPorNome(db, tabela, busca->text().trimmed())) {
            auto* it = new QListWidgetItem(codigo + QStringLiteral(" - ") + nome, lista);
            // Code and name are kept apart from the shown text, so a name that itself contains " -
            // " comes back whole without splitting the line.
            it->setData(Qt::UserRole, codigo);
            it->setData(Qt::UserRole + 1, nome);
        }
        // Preselecting the first match lets the dialog be accepted at once. With no match there is
        // no current item, and accepting returns nothing.
        if (lista->count() > 0) lista->setCurrentRow(0);
    };
    QObject::connect(busca, &QLineEdit::textChanged, &d, carregar);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(lista, &QListWidget::itemActivated, &d, &QDialog::accept);
    carregar();
    // opened by F6 in the account's code: the name typed right behind the key is the search's
    if (funcoes::ExecutarModalDigitado(d) != QDialog::Accepted || !lista->currentItem()) return std::nullopt;
    return ContaEscolhida{lista->currentItem()->data(Qt::UserRole).toString(),
                          lista->currentItem()->data(Qt::UserRole + 1).toString()};
}

}  // namespace UFuncoesCaixa
