#include "shell/aplicacao_protegida.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/segundo_disparo.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <QWindow>

#include <cstdio>

// Delivers a key as the window system does (the window's shortcuts, then its focus widget); Qt's GUI
// library exports it for its test library.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

namespace shell {

namespace {

// What the handler left open on this thread's connections is undone: the operation either wrote
// whole (committed) or not at all.
void desfazerTransacoesAbertas()
{
    for (const QString& nome : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        if (!db.isValid() || !db.isOpen() || !db.driver() || db.driver()->thread() != QThread::currentThread()) continue;
        try {
            for (int i = 0; i < 32 && funcoes::ProfundidadeTransacao(db) > 0; ++i) funcoes::CancelaTransaction(db);
        } catch (const std::exception&) {
            // a lost connection has nothing left to undo
        }
    }
}

// A menu the keys opened and moved off within one turn of the loop (Alt+U, then Right onto the bar's
// "Sair", which has no menu) may have its activation handed over by the window system once it has
// closed: Qt then holds that hidden menu as the active window and the window system's keys go to
// it, lost. The window the menu was opened from, which takes them back; none for any other window.
QWidget* donoDoMenuFechado(QObject* receptor)
{
    auto* janela = qobject_cast<QWindow*>(receptor);
    if (!janela || QApplication::activePopupWidget()) return nullptr;
    const QWidget* menu = QApplication::activeWindow();
    if (!menu || menu->windowHandle() != janela || menu->windowType() != Qt::Popup || menu->isVisible()) return nullptr;
    for (QWidget* p = menu->parentWidget(); p; p = p->parentWidget())
        if (p->window()->windowType() != Qt::Popup) return p->window()->isVisible() ? p->window() : nullptr;
    return nullptr;
}

}  // namespace

AplicacaoProtegida::AplicacaoProtegida(int& argc, char** argv) : QApplication(argc, argv) {}

QString AplicacaoProtegida::MensagemFalha(const std::exception* e)
{
    const QString causa = e ? funcoes::MensagemErroUsuario(*e) : QStringLiteral("Erro interno desconhecido.");
    // a commit whose answer was lost, the connection not made again: it may stand, and done again
    // on the word that nothing was written it would stand twice
    if (e && funcoes::DesfechoIncerto(*e))
        return funcoes::MensagemDesfechoIncerto({QStringLiteral("a operação era gravada"), QStringLiteral("ela foi gravada"),
                                                 QStringLiteral("o que ela grava (a janela aberta de novo)"),
                                                 QStringLiteral("repeti-la"),
                                                 QStringLiteral("O programa e as outras janelas continuam abertos.")}) +
               QStringLiteral("\r\r") + causa;
    return QStringLiteral("A operação não foi concluída e nada dela foi gravado.\r\r%1\r\r"
                          "O programa e as outras janelas continuam abertos: confira os dados informados e tente de novo. "
                          "Se o erro se repetir, anote esta mensagem e chame o suporte.")
        .arg(causa);
}

void AplicacaoProtegida::Falhou(const std::exception* e)
{
    desfazerTransacoesAbertas();
    const QString texto = MensagemFalha(e);
    std::fprintf(stderr, "qvr: falha não tratada num evento: %s\n", e ? e->what() : "(desconhecida)");
    // a failure while its own message is up is only logged: no stack of boxes
    if (m_mostrando || QThread::currentThread() != thread()) return;
    m_mostrando = true;
    try {
        if (mostrarFalha) mostrarFalha(texto);
        else UFuncoesMensagens::Erro(texto);
    } catch (...) {
    }
    m_mostrando = false;
}

bool AplicacaoProtegida::compressEvent(QEvent* evento, QObject* receptor, QPostEventList* lista)
{
    if (evento->type() == QEvent::DeferredDelete && funcoes::SegundoDisparo::PedindoExclusaoAdiada()) return false;
    return QApplication::compressEvent(evento, receptor, lista);
}

bool AplicacaoProtegida::notify(QObject* receptor, QEvent* evento)
{
    try {
        // a window is not freed under its own key's handling; a second trigger of a window whose
        // first is still being handled goes nowhere
        if (funcoes::SegundoDisparo::AdiarExclusao(receptor, evento)) return true;
        if ((evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease) && evento->spontaneous()) {
            if (QWidget* dono = donoDoMenuFechado(receptor)) {
                dono->activateWindow();
                QApplication::setActiveWindow(dono);
                const auto* k = static_cast<QKeyEvent*>(evento);
                if (QWindow* janela = dono->windowHandle()) {
                    funcoes::TeclaGuardadaEmEntrega digitada(k->timestamp(), k->keyCombination());
                    qt_handleKeyEvent(janela, k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(),
                                      ushort(k->count()));
                }
                return true;
            }
        }
        funcoes::SegundoDisparo disparo(receptor, evento);
        if (disparo.recusado()) return true;
        const QEvent::Type t = evento->type();
        // A menu opening (a menu bar's letter, a context menu) tells the focused field it lost the
        // focus in the middle of the toolkit's opening of that menu: a field or a grid's cell whose
        // leaving asks a question ran its loop there, the question closed the menu, and the toolkit
        // went on with the menu it no longer had (the program died). The field hears of its leaving
        // once that opening is done, from the event loop, unless the focus came back to it first.
        static int saidaAdiada = 0;
        if (t == QEvent::FocusOut && saidaAdiada == 0 && receptor->isWidgetType()) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
            if (motivo == Qt::PopupFocusReason || motivo == Qt::MenuBarFocusReason) {
                QPointer<QWidget> campo(static_cast<QWidget*>(receptor));
                QTimer::singleShot(0, this, [this, campo, motivo] {
                    if (!campo || QApplication::focusWidget() == campo) return;
                    QFocusEvent saida(QEvent::FocusOut, motivo);
                    ++saidaAdiada;
                    notify(campo, &saida);
                    --saidaAdiada;
                });
                return true;
            }
        }
        if (t == QEvent::FocusIn || t == QEvent::FocusOut || t == QEvent::FocusAboutToChange) {
            platform::NoticeAfterFocusChange depois;
            return QApplication::notify(receptor, evento);
        }
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        Falhou(&e);
    } catch (...) {
        Falhou(nullptr);
    }
    return false;
}

}  // namespace shell
