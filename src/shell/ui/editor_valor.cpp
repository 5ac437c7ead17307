#include "shell/ui/editor_valor.h"

#include "shell/funcoes_texto.h"
#include "shell/mensagens.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>

#include <algorithm>

namespace funcoes {

namespace {
bool SoDigitosValor(QStringView s)
{
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}
}  // namespace

std::optional<Currency> LerValorDigitado(QStringView texto, int casas, bool negativo)
{
    QString t = texto.trimmed().toString();
    if (t.startsWith(QLatin1String("R$"))) t = t.mid(2).trimmed();
    if (t.isEmpty()) return Currency();
    bool menos = false;
    if (t.startsWith(u'-')) {
        if (!negativo) return std::nullopt;
        menos = true;
        t = t.mid(1).trimmed();
    }
    static const QRegularExpression grupos(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
    QString inteiro, fracao;
    if (t.count(u',') > 1) return std::nullopt;
    if (const qsizetype virgula = t.indexOf(u','); virgula >= 0) {
        inteiro = t.left(virgula);
        fracao = t.mid(virgula + 1);
        if (inteiro.contains(u'.')) {
            if (!grupos.match(inteiro).hasMatch()) return std::nullopt;
            inteiro.remove(u'.');
        }
    } else if (grupos.match(t).hasMatch()) {
        inteiro = t.remove(u'.');
    } else if (t.count(u'.') == 1) {
        const qsizetype ponto = t.indexOf(u'.');
        inteiro = t.left(ponto);
        fracao = t.mid(ponto + 1);
    } else if (t.count(u'.') == 0) {
        inteiro = t;
    } else {
        return std::nullopt;
    }
    if ((inteiro.isEmpty() && fracao.isEmpty()) || !SoDigitosValor(inteiro) || !SoDigitosValor(fracao) ||
        fracao.size() > casas)
        return std::nullopt;
    bool ok = false;
    const Currency v = Currency::fromString(
        QString(inteiro.isEmpty() ? QStringLiteral("0") : inteiro) + u'.' + (fracao.isEmpty() ? QStringLiteral("0") : fracao), &ok);
    if (!ok) return std::nullopt;
    return menos ? -v : v;
}

EditorValor::EditorValor(const QString& nome, QWidget* parent, bool somenteLeitura, int casas)
    : QLineEdit(parent), casas_(qBound(0, casas, Currency::kScale))
{
    setObjectName(nome);
    setAlignment(Qt::AlignRight);
    setReadOnly(somenteLeitura);
    ajustarValidador();
    // wide enough for "999.999.999,99", not stretched over the form
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("9.999.999.999,99")) + 16);
    DefinirValor(Currency());
    FiguraInteira(this);
    connect(this, &QLineEdit::textEdited, this, &EditorValor::valorAlterado);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!Valido()) return;
        const QString antes = text();
        DefinirValor(Valor());
        if (text() != antes) emit valorAlterado();
    });
}

void EditorValor::ajustarValidador()
{
    // What a user may type or paste: digits, '.' groups and one ',' with at most the decimals shown.
    const QString padrao = QStringLiteral("^%1[0-9.]*(,[0-9]{0,%2})?$")
                               .arg(negativo_ ? QStringLiteral("-?") : QString())
                               .arg(casas_);
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), this));
}

void EditorValor::PermitirNegativo(bool sim)
{
    negativo_ = sim;
    ajustarValidador();
}

// Typing stops at the decimals shown; a value set with more (up to the money type's four) is still read.
Currency EditorValor::Valor() const
{
    return LerValorDigitado(text(), Currency::kScale, true).value_or(Currency());
}

namespace {

// The widest money column holds twelve figures before the comma: a larger amount (a code scanned
// into the field) could never be written, and the server's refusal would reach the clerk raw.
bool AcimaDoMaior(Currency v) { return v.abs() >= Currency::fromInt(1'000'000'000'000); }

}  // namespace

bool EditorValor::Valido() const
{
    const std::optional<Currency> v = LerValorDigitado(text(), Currency::kScale, negativo_);
    return v && !AcimaDoMaior(*v);
}

void EditorValor::DefinirValor(Currency v)
{
    // A form that fills its fields after showing them (the opening's amounts read once the window is
    // up) would leave the cursor after "0,00" in the field that already has the focus, and the
    // digits typed next would be refused: a field whose whole text was selected stays so.
    const bool inteiro = hasFocus() && (text().isEmpty() || selectedText() == text());
    setText(v.toStringBR(casas_, true));
    if (inteiro) selectAll();
}

QString EditorValor::MensagemInvalido() const
{
    if (const std::optional<Currency> v = LerValorDigitado(text(), Currency::kScale, negativo_); v && AcimaDoMaior(*v))
        return QStringLiteral("Valor acima do permitido em \"%1\" (até 999.999.999.999,99) !").arg(Rotulo());
    return QStringLiteral("Valor inválido em \"%1\" !").arg(Rotulo());
}

namespace {

// Watches one field: the focus taken selects everything; the first click after it (the click that
// gave the focus, or one landing while another field's edit moved the focus here) selects everything
// once the field has handled it (its press put the cursor where it landed). A key typed first, or a
// drag that selected part of the text, leaves the field as the user made it.
class SelecaoDaFigura : public QObject {
public:
    explicit SelecaoDaFigura(QLineEdit* campo) : QObject(campo), campo_(campo) { campo->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // the field's own handling is called directly (no filter sees it twice), then the selection
        if (o != campo_) return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            campo_->event(e);
            primeiroClique_ = true;
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::MouseFocusReason) campo_->selectAll();
            return true;
        case QEvent::FocusOut:
        case QEvent::KeyPress: primeiroClique_ = false; return false;
        case QEvent::MouseButtonRelease:
            if (!primeiroClique_) return false;
            primeiroClique_ = false;
            campo_->event(e);
            if (!campo_->hasSelectedText()) campo_->selectAll();
            return true;
        default: return false;
        }
    }

private:
    QLineEdit* campo_;
    bool primeiroClique_ = false;
};

}  // namespace

void FiguraInteira(QLineEdit* campo)
{
    static const char* const kMarca = "qvr_figura_inteira";
    if (!campo || campo->property(kMarca).toBool()) return;
    campo->setProperty(kMarca, true);
    new SelecaoDaFigura(campo);
}

void EditorValor::keyPressEvent(QKeyEvent* e)
{
    // Alt with a letter is a button's or a menu's key, never a character of the amount
    if ((e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier) && !e->text().isEmpty()) {
        e->ignore();
        return;
    }
    // A zero the cursor was put into (a click inside the field that had the focus) is replaced by
    // the figure typed, as when the field takes the focus: "10" is 10,00, never 100,00.
    if (!isReadOnly() && !hasSelectedText() && !e->text().isEmpty() &&
        (e->text().at(0).isDigit() || e->text() == QLatin1String(",")) && text() == Currency().toStringBR(casas_, true))
        selectAll();
    // the keypad's decimal key gives '.' on many layouts: here it is the decimal comma
    if ((e->modifiers() & Qt::KeypadModifier) && e->text() == QLatin1String(".")) {
        QKeyEvent virgula(e->type(), Qt::Key_Comma, e->modifiers(), QStringLiteral(","));
        QLineEdit::keyPressEvent(&virgula);
        e->setAccepted(virgula.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(e);
}

bool ConferirValores(std::initializer_list<const EditorValor*> editores)
{
    for (const EditorValor* e : editores) {
        if (!e || e->Valido()) continue;
        UFuncoesMensagens::Alerta(e->MensagemInvalido());
        auto* editavel = const_cast<EditorValor*>(e);
        editavel->setFocus();
        editavel->selectAll();
        return false;
    }
    return true;
}

bool TodosValidos(std::initializer_list<const EditorValor*> editores)
{
    return std::all_of(editores.begin(), editores.end(), [](const EditorValor* e) { return e->Valido(); });
}

bool ConferirSoma(const EditorValor* soma, std::initializer_list<EditorValor*> parcelas)
{
    if (soma->Valido()) return true;
    QStringList nomes;
    EditorValor* foco = nullptr;
    for (EditorValor* e : parcelas) {
        if (e->Valor() == Currency()) continue;
        nomes << u'"' + e->Rotulo() + u'"';
        if (!foco && !e->isReadOnly()) foco = e;
    }
    const QString quais = funcoes::ListaEmPortugues(nomes);
    UFuncoesMensagens::Alerta(
        QStringLiteral("Os valores de %1 somam mais do que cabe em \"%2\" (até 999.999.999.999,99) ! Corrija-os.")
            .arg(quais, soma->Rotulo()));
    if (foco) {
        foco->setFocus();
        foco->selectAll();
    }
    return false;
}

}  // namespace funcoes
