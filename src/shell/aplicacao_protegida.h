#pragma once
// The program's application object. An exception that an event handler lets escape (a button's
// slot, a key, a timer) would end the whole program with every open window; here it stops at the
// event loop: the user is told in Portuguese what failed and what to do, a transaction the handler
// left open on this thread's connections is rolled back, and the program goes on with its windows.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace shell {

class AplicacaoProtegida : public QApplication {
public:
    AplicacaoProtegida(int& argc, char** argv);

    bool notify(QObject* receptor, QEvent* evento) override;

    // The message of an escaped exception (`e` null: one that is no std::exception).
    static QString MensagemFalha(const std::exception* e);

    // How the failure is shown (the error message box when unset).
    std::function<void(const QString&)> mostrarFalha;

protected:
    // A window's freeing that waited for its key's delivery is asked again once it ends: that
    // request is never dropped as a repeat of the one the wait took.
    bool compressEvent(QEvent* evento, QObject* receptor, QPostEventList* lista) override;

private:
    void Falhou(const std::exception* e);
    bool m_mostrando = false;
};

}  // namespace shell
