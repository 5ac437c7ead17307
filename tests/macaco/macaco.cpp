#include "macaco.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMessageBox>
#include <QMutex>
#include <QRegularExpression>
#include <QTest>  // qt_handleKeyEvent: the window system's delivery of a key, shortcuts first
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace macaco {

namespace {

// One draw of the generator below n: the same on every library (no distribution object, whose
// results the standard leaves to each library).
quint32 sortear(std::mt19937& g, quint32 n) { return static_cast<quint32>(g() % n); }

Tecla letra(quint32 i, Qt::KeyboardModifiers m = Qt::NoModifier) { return {int(Qt::Key_A + i), m}; }
Tecla algarismo(quint32 i) { return {int(Qt::Key_0 + i), Qt::NoModifier}; }

QString textoDa(const Tecla& t)
{
    const int k = t.tecla;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) {
        if (t.modificadores & Qt::ControlModifier) return QString(QChar(k - Qt::Key_A + 1));
        return QString(QChar(u'a' + (k - Qt::Key_A)));
    }
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return QString(QChar(u'0' + (k - Qt::Key_0)));
    switch (k) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Delete: return QString(QChar(127));
    default: return {};
    }
}

struct Nomeada {
    const char* nome;
    int tecla;
};
constexpr Nomeada kNomes[] = {
    {"Return", Qt::Key_Return}, {"Escape", Qt::Key_Escape}, {"Tab", Qt::Key_Tab},       {"BackSpace", Qt::Key_Backspace},
    {"Delete", Qt::Key_Delete}, {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},     {"Left", Qt::Key_Left},
    {"Right", Qt::Key_Right},
};

}  // namespace

std::vector<Tecla> SequenciaAleatoria(quint32 semente, int n)
{
    std::mt19937 g(semente);
    std::vector<Tecla> r;
    static constexpr Qt::Key kSetas[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
    static constexpr Qt::Key kControle[] = {Qt::Key_A, Qt::Key_E, Qt::Key_S, Qt::Key_P};
    while (int(r.size()) < n) {
        // the shares of the sweeps at the counter: mostly text, a key of a function in ten, Alt+letter
        // in nine, a scanned code in thirty
        const quint32 c = sortear(g, 100);
        if (c < 30) r.push_back(letra(sortear(g, 26)));
        else if (c < 48) r.push_back(algarismo(sortear(g, 10)));
        else if (c < 58) r.push_back({int(Qt::Key_F1 + sortear(g, 12)), Qt::NoModifier});
        else if (c < 63) r.push_back({Qt::Key_Return, Qt::NoModifier});
        else if (c < 66) r.push_back({Qt::Key_Escape, Qt::NoModifier});
        else if (c < 71) r.push_back({Qt::Key_Tab, Qt::NoModifier});
        else if (c < 79) r.push_back({kSetas[sortear(g, 4)], Qt::NoModifier});
        else if (c < 81) r.push_back({Qt::Key_Delete, Qt::NoModifier});
        else if (c < 83) r.push_back({Qt::Key_Backspace, Qt::NoModifier});
        else if (c < 86) r.push_back({kControle[sortear(g, 4)], Qt::ControlModifier});
        else if (c < 97) r.push_back(letra(sortear(g, 26), Qt::AltModifier));
        else {
            for (int i = 0; i < 13; ++i) r.push_back(algarismo(sortear(g, 10)));
            r.push_back({Qt::Key_Return, Qt::NoModifier});
        }
    }
    r.resize(n);
    return r;
}

std::vector<Tecla> LerSequencia(const QString& texto)
{
    std::vector<Tecla> r;
    static const QRegularExpression branco(QStringLiteral("\\s+"));
    for (const QString& nome : texto.split(branco, Qt::SkipEmptyParts)) {
        Tecla t;
        QString base = nome;
        if (base.startsWith(QLatin1String("ctrl+"))) {
            t.modificadores = Qt::ControlModifier;
            base = base.mid(5);
        } else if (base.startsWith(QLatin1String("alt+"))) {
            t.modificadores = Qt::AltModifier;
            base = base.mid(4);
        }
        if (base.size() == 1 && base.at(0).isDigit()) t.tecla = Qt::Key_0 + base.at(0).digitValue();
        else if (base.size() == 1 && base.at(0) >= u'a' && base.at(0) <= u'z') t.tecla = Qt::Key_A + (base.at(0).unicode() - u'a');
        else if (base.size() >= 2 && base.at(0) == u'F' && base.mid(1).toInt() >= 1 && base.mid(1).toInt() <= 12)
            t.tecla = Qt::Key_F1 + base.mid(1).toInt() - 1;
        else
            for (const Nomeada& n : kNomes)
                if (base == QLatin1String(n.nome)) t.tecla = n.tecla;
        if (!t.tecla) throw std::runtime_error("tecla desconhecida: " + nome.toStdString());
        r.push_back(t);
    }
    return r;
}

QString NomeDaTecla(const Tecla& t)
{
    QString base;
    if (t.tecla >= Qt::Key_A && t.tecla <= Qt::Key_Z) base = QChar(u'a' + (t.tecla - Qt::Key_A));
    else if (t.tecla >= Qt::Key_0 && t.tecla <= Qt::Key_9) base = QChar(u'0' + (t.tecla - Qt::Key_0));
    else if (t.tecla >= Qt::Key_F1 && t.tecla <= Qt::Key_F12) base = QStringLiteral("F%1").arg(t.tecla - Qt::Key_F1 + 1);
    else
        for (const Nomeada& n : kNomes)
            if (t.tecla == n.tecla) base = QLatin1String(n.nome);
    if (t.modificadores & Qt::ControlModifier) return QStringLiteral("ctrl+") + base;
    if (t.modificadores & Qt::AltModifier) return QStringLiteral("alt+") + base;
    return base;
}

QWidget* JanelaDaTecla(QWidget* principal)
{
    if (QWidget* p = QApplication::activePopupWidget()) return p;
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    if (QWidget* a = QApplication::activeWindow()) return a;
    return principal;
}

namespace {

// A key pressed and let go as the window system hands them: the press to the window in front, the
// release to whichever is in front once the press was handled (the press may have closed its window).
void digitar(QWidget* principal, const Tecla& t)
{
    QWidget* alvo = JanelaDaTecla(principal);
    if (!alvo) return;
    // No window active (a dialog of the toolkit's closed with none handed the keys back: offscreen
    // there is no window manager): the window under it takes them, as the window manager gives them
    // to it, and what was kept for the next window in front reaches it before this key.
    if (alvo == principal && !QApplication::activeWindow() && principal->isVisible()) {
        principal->activateWindow();
        QApplication::setActiveWindow(principal);
    }
    QPointer<QWindow> janela = alvo->window()->windowHandle();
    if (!janela) return;
    const QString texto = textoDa(t);
    static const bool eco = qEnvironmentVariableIsSet("QVR_MACACO_ECO");
    if (eco) {
        QWidget* foco = QApplication::focusWidget();
        std::fprintf(stderr, "  %s -> %s \"%s\" (foco %s %s)\n", NomeDaTecla(t).toUtf8().constData(), alvo->metaObject()->className(),
                     alvo->window()->windowTitle().toUtf8().constData(), foco ? foco->metaObject()->className() : "-",
                     foco ? foco->objectName().toUtf8().constData() : "");
    }
    qt_handleKeyEvent(janela, QEvent::KeyPress, t.tecla, t.modificadores, texto);
    QWidget* depois = JanelaDaTecla(principal);
    if (QWindow* w = depois ? depois->window()->windowHandle() : nullptr)
        qt_handleKeyEvent(w, QEvent::KeyRelease, t.tecla, t.modificadores, texto);
}

}  // namespace

void DigitarEm(QWidget* alvo, const Tecla& t)
{
    QPointer<QWindow> janela = alvo ? alvo->window()->windowHandle() : nullptr;
    if (!janela) return;
    const QString texto = textoDa(t);
    qt_handleKeyEvent(janela, QEvent::KeyPress, t.tecla, t.modificadores, texto);
    if (janela) qt_handleKeyEvent(janela, QEvent::KeyRelease, t.tecla, t.modificadores, texto);
}

namespace {

QString nomeDe(const QWidget* w)
{
    // a menu has no title of its own: its name
    const QString titulo = w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), titulo);
}

}  // namespace

std::atomic<long>& Digitador::progresso()
{
    static std::atomic<long> p{0};
    return p;
}

Digitador::Digitador(QWidget* principal, std::vector<Tecla> teclas, quint32 semente, int intervaloMs)
    : principal_(principal), teclas_(std::move(teclas)), estado_(semente * 2654435761u + 1u), intervaloMs_(intervaloMs)
{
}

void Digitador::iniciar(std::function<void()> terminou, std::function<bool()> ocupado)
{
    terminou_ = std::move(terminou);
    ocupado_ = std::move(ocupado);
    agendar(&Digitador::proxima);
}

// Each step a timer of its own: a key that opens a modal window does not return until it closes, and
// the next keys must reach that window from inside its loop, as typed keys do.
void Digitador::agendar(void (Digitador::*passo)())
{
    // at least a millisecond: a timer of no wait is a posted event, and one posted while a posted
    // event is handled (this key, which opened a box) waits for that one's end, not for the box's
    int espera = 1;
    if (intervaloMs_ > 1) {
        estado_ = estado_ * 1103515245u + 12345u;
        espera = 1 + int((estado_ >> 16) % quint32(intervaloMs_));
    }
    QTimer::singleShot(espera, Qt::PreciseTimer, this, passo);
}

void Digitador::proxima()
{
    ++progresso();
    if (enviadas_ >= int(teclas_.size())) {
        fechar();
        return;
    }
    const Tecla t = teclas_[size_t(enviadas_++)];
    agendar(&Digitador::proxima);
    if (principal_) digitar(principal_, t);
}

// What the keys left in front is closed as a clerk would, Escape first; a box that comes back on every
// answer, or a dialog that will not go, is named and hidden (which ends its loop) so the run goes on.
void Digitador::fechar()
{
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = QApplication::activeModalWidget();
    // a dialog run by a loop of its own without being modal (one that takes the keys typed at the
    // window under it) is in front as a modal one is
    if (!modal)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) && w->isVisible() && w != principal_) modal = w;
    // a step that waits in a loop of its own with nothing in front makes no progress: the watchdog
    // names it
    if (!popup && !modal && ocupado_ && ocupado_()) {
        agendar(&Digitador::fechar);
        return;
    }
    if (!popup && !modal) {
        // the caller's loop ends once the stack is back in it; a box that a key kept for later
        // (replayed by the window) raises before that is closed as well
        if (!feito_) {
            ++progresso();
            feito_ = true;
            if (terminou_) terminou_();
        }
        agendar(&Digitador::fechar);
        return;
    }
    ++progresso();
    ++tentativas_;
    QWidget* frente = popup ? popup : modal;
    constexpr int kComTeclas = 60;
    constexpr int kAteNomear = 120;
    // the next attempt first: what this one does may open another window with its own loop (the
    // dialog brought to the front takes the focus from a field whose leaving asks something)
    agendar(&Digitador::fechar);
    if (modal && !popup && JanelaDaTecla(principal_) != modal) {
        const QPointer<QWidget> ativado(modal);
        const long antes = progresso().load();
        modal->activateWindow();
        QApplication::setActiveWindow(modal);
        // what the activation opened was closed by the attempts run inside it, the dialog with it maybe
        if (!ativado || progresso().load() != antes) return;
    }
    if (popup) {
        // Escape, as a clerk closes a menu or a list (a press a level); one that does not answer it
        // traps the clerk: it is named, and closed from outside so the run goes on
        if (popup != menu_) {
            menu_ = popup;
            escapesNoMenu_ = 0;
        }
        constexpr int kEscapesNoMenu = 8;
        if (++escapesNoMenu_ <= kEscapesNoMenu) {
            digitar(principal_, {Qt::Key_Escape, Qt::NoModifier});
        } else {
            if (presa_.isEmpty()) presa_ = nomeDe(frente) + QStringLiteral(" (Esc não o fecha)");
            popup->close();
        }
    } else if (tentativas_ <= kComTeclas && tentativas_ % 3 != 0) {
        // Escape, and F8 now and then: a registry form refuses its close while an inclusion is in
        // progress, and its F8 abandons it, as the clerk who wants the window closed does
        const bool abandonar = !qobject_cast<QMessageBox*>(modal) && tentativas_ % 3 == 2;
        digitar(principal_, {abandonar ? Qt::Key_F8 : Qt::Key_Escape, Qt::NoModifier});
    } else if (auto* caixa = qobject_cast<QMessageBox*>(modal); caixa && !caixa->buttons().isEmpty() && tentativas_ <= kAteNomear) {
        // now and then the other answer: a question that Escape keeps asking (discard the changes?)
        // is answered yes, as the clerk who wants the window closed answers it
        QAbstractButton* outro = caixa->buttons().front();
        for (QAbstractButton* b : caixa->buttons())
            if (b != caixa->escapeButton()) outro = b;
        outro->click();
    } else if (tentativas_ <= kAteNomear) {
        modal->close();
    } else {
        if (presa_.isEmpty()) presa_ = nomeDe(frente);
        modal->hide();
    }
}

namespace {

QMutex g_descricao;
QString g_oQue;

}  // namespace

CaoDeGuarda::CaoDeGuarda(std::chrono::seconds limite) : limite_(limite)
{
    fio_ = std::thread([this] {
        long visto = Digitador::progresso().load();
        auto desde = std::chrono::steady_clock::now();
        while (!parar_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long agora = Digitador::progresso().load();
            if (agora != visto) {
                visto = agora;
                desde = std::chrono::steady_clock::now();
                continue;
            }
            if (std::chrono::steady_clock::now() - desde < limite_) continue;
            QString oQue;
            {
                QMutexLocker l(&g_descricao);
                oQue = g_oQue;
            }
            std::fprintf(stderr, "macaco: parado há %lld s, sem voltar ao laço de eventos: %s\n",
                         static_cast<long long>(limite_.count()), oQue.toUtf8().constData());
            std::fflush(stderr);
            std::abort();  // a debugger or a core file shows where the main thread waits
        }
    });
}

CaoDeGuarda::~CaoDeGuarda()
{
    parar_ = true;
    fio_.join();
}

void CaoDeGuarda::descrever(const QString& oQue)
{
    ++Digitador::progresso();
    QMutexLocker l(&g_descricao);
    g_oQue = oQue;
}

}  // namespace macaco
