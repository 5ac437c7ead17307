#include "platform/data_digitada.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

namespace platform {

std::optional<QDate> LerDataDigitada(QStringView digitos, const QDate& hoje)
{
    for (QChar c : digitos)
        if (!c.isDigit()) return std::nullopt;
    const auto parte = [&](int i, int n) { return digitos.mid(i, n).toInt(); };
    int ano = 0;
    switch (digitos.size()) {
    case 8: ano = parte(4, 4); break;
    case 6: ano = 2000 + parte(4, 2); break;
    case 4: ano = hoje.year(); break;
    default: return std::nullopt;
    }
    const QDate d(ano, parte(2, 2), parte(0, 2));
    if (!d.isValid()) return std::nullopt;
    return d;
}

namespace {

// The digits typed since the box took the first one, shown in the box's own layout as they come.
class DigitacaoData : public QObject {
public:
    DigitacaoData(QDateEdit* caixa, QLineEdit* linha) : QObject(caixa), caixa_(caixa), linha_(linha) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::FocusOut) return false;
        if (o != caixa_ && o != linha_) return false;
        if (e->type() == QEvent::FocusOut) {
            concluir();
            return false;
        }
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Alt with a key is a button's or a menu's key (it reaches here only when none took it):
        // never a character of the date
        if ((k->modifiers() & Qt::AltModifier) && !(k->modifiers() & Qt::ControlModifier)) return !k->text().isEmpty();
        if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
        // Tab leaves the box whole (it does not walk day, month and year), the date typed taken first
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            concluir();
            caixa_->setCurrentSectionIndex(k->key() == Qt::Key_Tab ? caixa_->sectionCount() - 1 : 0);
            return false;
        }
        const QString t = k->text();
        if (t.size() == 1 && t[0].isDigit()) {
            if (digitos_.isEmpty()) anterior_ = caixa_->date();
            digitos_ += t;
            if (digitos_.size() == 8) concluir();
            else mostrar();
            return true;
        }
        if (digitos_.isEmpty()) return false;
        // the separators a clerk may type between day, month and year are the box's own
        if (t == QLatin1String("/") || t == QLatin1String(".") || t == QLatin1String("-")) return true;
        switch (k->key()) {
        case Qt::Key_Backspace:
            digitos_.chop(1);
            if (digitos_.isEmpty()) restaurar();
            else mostrar();
            return true;
        case Qt::Key_Escape:
            restaurar();
            return true;
        default:
            // Enter, Tab or any other key: the date as typed first, then the key does its work
            concluir();
            return false;
        }
    }

private:
    void mostrar()
    {
        // dd/MM/yyyy filled from the left as the digits come
        QString texto = QStringLiteral("__/__/____");
        static const int posicoes[] = {0, 1, 3, 4, 6, 7, 8, 9};
        for (int i = 0; i < digitos_.size() && i < 8; ++i) texto[posicoes[i]] = digitos_[i];
        if (QLineEdit* l = linha_) {
            const QSignalBlocker b(l);
            l->setText(texto);
            l->setCursorPosition(posicoes[std::min<qsizetype>(digitos_.size(), 7)] + (digitos_.size() >= 8 ? 1 : 0));
        }
    }

    void restaurar()
    {
        digitos_.clear();
        caixa_->setDate(anterior_);
    }

    void concluir()
    {
        if (digitos_.isEmpty()) return;
        const auto d = LerDataDigitada(digitos_, QDate::currentDate());
        digitos_.clear();
        if (d && *d >= caixa_->minimumDate() && *d <= caixa_->maximumDate()) caixa_->setDate(*d);
        else caixa_->setDate(anterior_);
    }

    QDateEdit* caixa_;
    QPointer<QLineEdit> linha_;
    QString digitos_;
    QDate anterior_;
};

}  // namespace

void DigitacaoDeData(QDateEdit* caixa)
{
    static const char* const kMarca = "qvr_digitacao_data";
    if (!caixa || caixa->property(kMarca).toBool() || caixa->displayFormat() != QLatin1String("dd/MM/yyyy")) return;
    caixa->setProperty(kMarca, true);
    auto* linha = caixa->findChild<QLineEdit*>();
    auto* filtro = new DigitacaoData(caixa, linha);
    caixa->installEventFilter(filtro);
    // keys sent to the box's text itself (a caller that reaches it directly) are taken the same way
    if (linha) linha->installEventFilter(filtro);
}

namespace {

// A date box made anywhere in the program gets the typing when it is first shown.
class TodasAsCaixas : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Polish)
            if (auto* d = qobject_cast<QDateEdit*>(o); d && !qobject_cast<QDateTimeEdit*>(o->parent())) DigitacaoDeData(d);
        return false;
    }
};

}  // namespace

void DigitacaoDeDataEmTodasAsCaixas()
{
    static TodasAsCaixas* filtro = nullptr;
    if (filtro || !qApp) return;
    filtro = new TodasAsCaixas(qApp);
    qApp->installEventFilter(filtro);
}

}  // namespace platform
