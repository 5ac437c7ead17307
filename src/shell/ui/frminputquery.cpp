#include "shell/ui/frminputquery.h"

#include "platform/currency.h"
#include "shell/ui/editor_valor.h"
#include "shell/mensagens.h"
#include "shell/ui/modal.h"

#include <QDate>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QString nomeEditor(int i, int tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("SPIN_") + QString::number(i);
    case 2: return QStringLiteral("CURRENCY_") + QString::number(i);
    case 3: return QStringLiteral("DATE_") + QString::number(i);
    default: return {};
    }
}

}  // namespace

TFrmInputQuery::TFrmInputQuery(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Alteração "));
    auto* l = new QVBoxLayout(this);
    PanelPrincipal = new QWidget;
    painel_ = new QVBoxLayout(PanelPrincipal);
    painel_->setContentsMargins(0, 0, 0, 0);
    l->addWidget(PanelPrincipal);
    aviso_ = new QLabel;
    aviso_->setObjectName(QStringLiteral("aviso"));
    aviso_->setStyleSheet(QStringLiteral("color: #b00000"));
    aviso_->setWordWrap(true);
    l->addWidget(aviso_);
    l->addLayout(funcoes::BotoesConfirmarCancelar(*this));
    setFixedWidth(430);
}

QLineEdit* TFrmInputQuery::adicionar(int i, const QString& prompt, int tipo, const QString& mascara, int casas)
{
    auto* rotulo = new QLabel(prompt.trimmed());
    rotulo->setContentsMargins(5, 5, 5, 0);
    painel_->addWidget(rotulo);
    if (nomeEditor(i, tipo).isEmpty())
        return nullptr;
    QLineEdit* e = nullptr;
    if (tipo == 2) {
        // the program's amount editor, empty until something is typed
        auto* v = new funcoes::EditorValor(nomeEditor(i, tipo), nullptr, false, casas);
        v->PermitirNegativo(true);
        v->DefinirRotulo(prompt.trimmed());
        v->clear();
        v->setPlaceholderText(mascara);
        e = v;
    } else {
        e = new QLineEdit;
        e->setObjectName(nomeEditor(i, tipo));
    }
    if (tipo == 1)
        e->setValidator(new QIntValidator(1, 999999999, e));
    else if (tipo == 3)
        e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setProperty("rotulo", prompt.trimmed());
    e->setProperty("tipo", tipo);
    e->installEventFilter(this);
    painel_->addWidget(e);
    // the first value is typed at once, without a click
    if (!primeiro_) {
        primeiro_ = e;
        e->setFocus();
    }
    return e;
}

void TFrmInputQuery::DefinirConferencia(const QVector<int>& tipos, int casas)
{
    tipos_ = tipos;
    casas_ = casas;
}

void TFrmInputQuery::accept()
{
    if (!tipos_.isEmpty()) {
        const int i = primeiroInvalido(tipos_, nullptr, casas_);
        if (i >= 0) {
            QLineEdit* e = editor(i, tipos_[i]);
            const QString rotulo = e ? e->property("rotulo").toString() : QString();
            const QString texto = tipos_[i] == 3 ? QStringLiteral("Data inválida em \"%1\" !").arg(rotulo)
                                                 : QStringLiteral("Informe um valor maior que zero em \"%1\" !").arg(rotulo);
            aviso_->setText(texto);
            funcoes::Alerta(texto);
            if (e) {
                e->setFocus();
                e->selectAll();
            }
            return;
        }
    }
    QDialog::accept();
}

void TFrmInputQuery::keyPressEvent(QKeyEvent* e)
{
    // Enter on a focused button presses it, as the user reaching it by Enter expects
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) {
            b->click();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

QLineEdit* TFrmInputQuery::editor(int i, int tipo) const { return findChild<QLineEdit*>(nomeEditor(i, tipo)); }

bool TFrmInputQuery::lerValores(const QVector<int>& tipos, QStringList& valores, int casas) const
{
    return primeiroInvalido(tipos, &valores, casas) < 0;
}

int TFrmInputQuery::primeiroInvalido(const QVector<int>& tipos, QStringList* saida, int casas) const
{
    QStringList descarte;
    QStringList& valores = saida ? *saida : descarte;
    for (int i = 0; i < tipos.size(); ++i) {
        const QLineEdit* e = editor(i, tipos[i]);
        if (!e)
            continue;
        QString valor;
        if (tipos[i] == 1) {
            bool ok = false;
            const qlonglong n = e->text().trimmed().toLongLong(&ok);
            if (!ok || n == 0)
                return i;
            valor = e->text().trimmed();
        } else if (tipos[i] == 2) {
            const auto lido = funcoes::LerValorDigitado(e->text(), casas, true);
            if (!lido || *lido == Currency())
                return i;
            const Currency c = *lido;
            valor = c.toStringBR(casas, false);
        } else {
            const QDate d = QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                return i;
            valor = d.toString(QStringLiteral("dd/MM/yyyy"));
        }
        while (valores.size() <= i)
            valores << QString();
        valores[i] = valor;
    }
    return -1;
}

bool TFrmInputQuery::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(e);
        const int k = tecla->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // a letter in a number or an amount: refused, and said so
        const int tipo = o->property("tipo").toInt();
        const QString t = tecla->text();
        if ((tipo == 1 || tipo == 2) && t.size() == 1 && t[0].isLetter()) {
            aviso_->setText(QStringLiteral("Somente números são aceitos em \"%1\".").arg(o->property("rotulo").toString()));
            return true;
        }
        if (!t.isEmpty() && t[0].isPrint())
            aviso_->clear();
    }
    return QDialog::eventFilter(o, e);
}

namespace funcoes {

bool InputQueryForm(const QString& caption, const QStringList& prompts, const QString& mascara, int casas,
                    QStringList& valores, const QVector<int>& tipos)
{
    TFrmInputQuery f;
    f.setWindowTitle(caption);
    for (int i = 0; i < prompts.size(); ++i)
        f.adicionar(i, prompts[i], i < tipos.size() ? tipos[i] : 0, mascara, casas);
    f.DefinirConferencia(tipos.mid(0, prompts.size()), casas);
    f.adjustSize();
    // the value is typed right behind the key that asked it (quantity, discount at the counter)
    if (ExecutarModalDigitado(f) != QDialog::Accepted)
        return false;
    return f.lerValores(tipos.mid(0, prompts.size()), valores, casas);
}

bool InputQueryForm(const QString& caption, const QString& prompt, int tipo, QString& valor)
{
    QStringList valores{valor};
    const bool ok = InputQueryForm(caption, {prompt}, QStringLiteral("#,##0.00"), 2, valores, {tipo});
    if (ok)
        valor = valores.value(0);
    return ok;
}

}  // namespace funcoes
