#pragma once
// The check window of the self-updater: heading, progress bar, status and counter, and
// "&Continuar sem atualizar" (enabled once the server has answered), over a check that runs on a
// worker thread. Closing it before the check ends abandons the check: nothing is moved.

#include "shell/atualizador.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

class TFrmAtualizador : public QDialog {
    Q_OBJECT
public:
    TFrmAtualizador(atualizacao::Configuracao c, atualizacao::Ambiente a, QWidget* parent = nullptr);
    ~TFrmAtualizador() override;

    // Starts the check (on show, or by hand in tests without exec()).
    void iniciar();
    // Abandons a running check and waits for its thread.
    void abandonar();
    atualizacao::Resultado threadConcluida() const { return resultado_; }
    bool jaAtualizado() const { return jaAtualizado_; }

    QLabel* lblStatus = nullptr;
    QLabel* lblContador = nullptr;
    QProgressBar* barra = nullptr;
    QPushButton* BTNIniciar = nullptr;

    // Opens the window modally for the check and answers its outcome (the default of TAtualizador).
    static atualizacao::Resultado Mostrar(const atualizacao::Configuracao& c, bool* jaAtualizado);

signals:
    void sinalServidor();
    void sinalInicio(qint64 total);
    void sinalRecebidos(qint64 n);
    void sinalFim();
    void concluida();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void terminou(atualizacao::Resultado r);

    std::unique_ptr<atualizacao::Progresso> progresso_;
    std::unique_ptr<atualizacao::Verificacao> verificacao_;
    QThread* thread_ = nullptr;
    atualizacao::Resultado resultado_ = atualizacao::Resultado::Abandonada;
    bool jaAtualizado_ = false;
    bool iniciada_ = false;
    bool fechando_ = false;
};
