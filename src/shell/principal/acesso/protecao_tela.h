#pragma once
// The idle watcher: an application-wide input filter notes the last key or mouse input; a 250 ms
// tick compares the idle time with the minutes set and, once the main window has been active,
// fires OnExecute and opens the screen saver. The clock is injectable.

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace shell {

class TProtecaoTela : public QObject {
    Q_OBJECT
public:
    explicit TProtecaoTela(QString nomeDono, QObject* parent = nullptr);
    int Minutos = 1;
    bool Ativo = true;
    QString Cabecalho = QStringLiteral("CAIXA LIVRE");
    std::function<void()> OnExecute;
    // Opens the screen saver and waits for it to close.
    std::function<void()> abrirProtecao;
    // A lock screen is up (the watcher then does nothing).
    std::function<bool()> bloqueioAberto = [] { return false; };
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
    std::function<QString()> formAtivo;  // name of the active form

    void Executar();  // starts the 250 ms tick
    void Tick();
    void Entrada();   // an input was seen
    bool Armado() const { return armado_; }
    qint64 OciosoMs() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString dono_;
    bool armado_ = false;
    bool abrindo_ = false;
    QDateTime ultima_;
    QTimer* timer_ = nullptr;
};

}  // namespace shell
