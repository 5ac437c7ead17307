#include "platform/data_digitada.h"

#include <QApplication>
#include <QDateEdit>
#include <QTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <functional>
#include <utility>
#include <vector>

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

std::optional<QTime> LerHoraDigitada(QStringView digitos)
{
    for (QChar c : digitos)
        if (!c.isDigit()) return std::nullopt;
    if (digitos.size() != 4) return std::nullopt;
    const QTime t(digitos.mid(0, 2).toInt(), digitos.mid(2, 2).toInt());
    if (!t.isValid()) return std::nullopt;
    return t;
}

namespace {

// What a box takes typed whole: its picture filled from the left, where each digit goes in it, and
// how the digits are put into the box (false: not a value the box takes; it keeps its own).
struct FormatoDigitado {
    QString figura;
    std::vector<int> posicoes;
    std::function<bool(QDateTimeEdit* caixa, const QString& digitos)> aplicar;
    // the digits typed so far may still begin a value (a digit that cannot is refused with a sound)
    std::function<bool(const QString& digitos)> comecaValor = [](const QString&) { return true; };
};

// The digits typed since the box took the first one, shown in the box's own layout as they come.
class DigitacaoData : public QObject {
public:
    DigitacaoData(QDateTimeEdit* caixa, QLineEdit* linha, FormatoDigitado formato)
        : QObject(caixa), caixa_(caixa), linha_(linha), f_(std::move(formato))
    {
    }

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
            if (!f_.comecaValor(digitos_ + t)) {
                QApplication::beep();
                return true;
            }
            if (digitos_.isEmpty()) anterior_ = caixa_->dateTime();
            digitos_ += t;
            if (digitos_.size() == qsizetype(f_.posicoes.size())) concluir();
            else mostrar();
            return true;
        }
        if (digitos_.isEmpty()) return false;
        // the separators a clerk may type between day, month and year are the box's own
        if (t == QLatin1String("/") || t == QLatin1String(".") || t == QLatin1String("-") || t == QLatin1String(":")) return true;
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
        // the picture filled from the left as the digits come
        QString texto = f_.figura;
        const int n = int(f_.posicoes.size());
        for (int i = 0; i < digitos_.size() && i < n; ++i) texto[f_.posicoes[size_t(i)]] = digitos_[i];
        if (QLineEdit* l = linha_) {
            const QSignalBlocker b(l);
            l->setText(texto);
            l->setCursorPosition(f_.posicoes[size_t(std::min<qsizetype>(digitos_.size(), n - 1))] + (digitos_.size() >= n ? 1 : 0));
        }
    }

    void restaurar()
    {
        digitos_.clear();
        caixa_->setDateTime(anterior_);
    }

    void concluir()
    {
        if (digitos_.isEmpty()) return;
        const QString digitos = std::exchange(digitos_, QString());
        if (!f_.aplicar(caixa_, digitos)) caixa_->setDateTime(anterior_);
    }

    QDateTimeEdit* caixa_;
    QPointer<QLineEdit> linha_;
    FormatoDigitado f_;
    QString digitos_;
    QDateTime anterior_;
};

void instalarDigitacao(QDateTimeEdit* caixa, const char* marca, FormatoDigitado formato)
{
    caixa->setProperty(marca, true);
    auto* linha = caixa->findChild<QLineEdit*>();
    auto* filtro = new DigitacaoData(caixa, linha, std::move(formato));
    caixa->installEventFilter(filtro);
    // keys sent to the box's text itself (a caller that reaches it directly) are taken the same way
    if (linha) linha->installEventFilter(filtro);
}

}  // namespace

void DigitacaoDeData(QDateEdit* caixa)
{
    static const char* const kMarca = "qvr_digitacao_data";
    if (!caixa || caixa->property(kMarca).toBool() || caixa->displayFormat() != QLatin1String("dd/MM/yyyy")) return;
    FormatoDigitado f;
    f.figura = QStringLiteral("__/__/____");
    f.posicoes = {0, 1, 3, 4, 6, 7, 8, 9};
    f.aplicar = [](QDateTimeEdit* c, const QString& digitos) {
        const auto d = LerDataDigitada(digitos, QDate::currentDate());
        if (!d || *d < c->minimumDate() || *d > c->maximumDate()) return false;
        c->setDate(*d);
        return true;
    };
    instalarDigitacao(caixa, kMarca, std::move(f));
}

void DigitacaoDeHora(QTimeEdit* caixa)
{
    static const char* const kMarca = "qvr_digitacao_hora";
    if (!caixa || caixa->property(kMarca).toBool() || caixa->displayFormat() != QLatin1String("HH:mm")) return;
    FormatoDigitado f;
    f.figura = QStringLiteral("__:__");
    f.posicoes = {0, 1, 3, 4};
    f.aplicar = [](QDateTimeEdit* c, const QString& digitos) {
        const auto t = LerHoraDigitada(digitos);
        if (!t || *t < c->minimumTime() || *t > c->maximumTime()) return false;
        c->setTime(*t);
        return true;
    };
    // hours 00 to 23, minutes 00 to 59: "25" is no hour, "2" then "5" never becomes another time
    f.comecaValor = [](const QString& d) {
        const auto algarismo = [&](int i) { return d[i].digitValue(); };
        if (algarismo(0) > 2) return false;
        if (d.size() >= 2 && algarismo(0) * 10 + algarismo(1) > 23) return false;
        return d.size() < 3 || algarismo(2) <= 5;
    };
    instalarDigitacao(caixa, kMarca, std::move(f));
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
