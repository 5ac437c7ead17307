#include "campos.h"

#include "shell/ui/letras_da_janela.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace relatorios {

namespace {

class FiltroDataCheia : public QObject {
public:
    explicit FiltroDataCheia(CampoData* caixa) : QObject(caixa), caixa_(caixa) {}

    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (o == caixa_ && ev->type() == QEvent::KeyPress) {
            const auto* e = static_cast<QKeyEvent*>(ev);
            const QString t = e->text();
            if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && t.size() == 1 &&
                t.at(0).isDigit() && !caixa_->hasSelectedText() && caixa_->text().trimmed().size() == 10 && caixa_->data())
                caixa_->clear();
        }
        return false;
    }

private:
    CampoData* caixa_;
};

}  // namespace

CampoData::CampoData(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(10);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]{0,10}")), this));
    auto* limpa = addAction(QIcon(), QLineEdit::TrailingPosition);
    limpa->setText(QStringLiteral("clear"));
    limpa->setObjectName(QStringLiteral("limpar"));
    connect(limpa, &QAction::triggered, this, &CampoData::limpar);
    auto* agora = addAction(QIcon(), QLineEdit::TrailingPosition);
    agora->setText(QStringLiteral("today"));
    agora->setObjectName(QStringLiteral("hoje"));
    connect(agora, &QAction::triggered, this, &CampoData::hoje);
    // A digit typed over a whole date starts the next one, wherever the cursor stands: the box is full,
    // and the digit would be dropped while the report ran on the date the box showed.
    auto* sobre = new FiltroDataCheia(this);
    installEventFilter(sobre);
    // a date typed without its bars ("01112026") is shown with them once the field is left
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (const auto d = data(); d && text().trimmed() != d->toString(QStringLiteral("dd/MM/yyyy"))) setData(*d);
    });
}

QLineEdit* editorData(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(110);
    return e;
}

std::optional<QDate> CampoData::data() const
{
    const QString t = text().trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid() && t.size() == 8 && !t.contains(u'/')) d = QDate::fromString(t, QStringLiteral("ddMMyyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

void CampoData::setData(const QDate& d)
{
    setText(d.toString(QStringLiteral("dd/MM/yyyy")));
}

void CampoData::hoje()
{
    setData(relogio ? relogio() : QDate::currentDate());
}

CampoCodigo::CampoCodigo(QWidget* parent) : QLineEdit(parent)
{
    setDigitos(9);
    setToolTip(QStringLiteral("[F6] - Pesquisar Código"));
    auto* busca = addAction(QIcon(), QLineEdit::TrailingPosition);
    busca->setText(QStringLiteral("..."));
    busca->setObjectName(QStringLiteral("pesquisar"));
    // a code typed and not yet left is checked as leaving it does: refused, its warning is told
    // alone, not over the search (the button inside the field leaves it the focus)
    connect(busca, &QAction::triggered, this, [this] {
        if (funcoes::SairDoCampo(this)) emit pesquisar();
    });
}

void CampoCodigo::setDigitos(int digitos)
{
    setMaxLength(digitos);
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digitos)), this));
}

void CampoCodigo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F6) {
        if (funcoes::SairDoCampo(this)) emit pesquisar();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        // pasted text keeps its digits only
        QString digitos;
        for (QChar c : QGuiApplication::clipboard()->text())
            if (c >= u'0' && c <= u'9') digitos += c;
        insert(digitos);
        return;
    }
    const QString t = e->text();
    const bool controle = e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Left
        || e->key() == Qt::Key_Right || e->key() == Qt::Key_Home || e->key() == Qt::Key_End || e->key() == Qt::Key_Tab
        || e->key() == Qt::Key_Backtab || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Copy)
        || e->matches(QKeySequence::SelectAll) || e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return
        || e->key() == Qt::Key_Enter;
    if (!controle && !t.isEmpty() && !(t.size() == 1 && t[0] >= u'0' && t[0] <= u'9')) return;  // dropped
    QLineEdit::keyPressEvent(e);
}

}  // namespace relatorios
