#pragma once
// The clock's windows, thin over the rules beside them: the punch (regras/marcacao.h), the status of
// the day (regras/status_dia.h), the maintenance of time records and its inclusion dialog
// (regras/manutencao.h), the monthly computation (apuracao/apuracao.h) and the settings row.

#include "timeclock/regras/manutencao.h"
#include "timeclock/regras/marcacao.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTimer;
class QWidget;

namespace shell {
class ConjuntoParametros;
}

namespace ponto {

// The clock's child windows: Esc closes, Enter moves to the next control (where enterAvanca says).
class JanelaPonto : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    virtual bool enterAvanca() const { return true; }
};

class TFrmInclusaoHorasN : public JanelaPonto {
    Q_OBJECT
public:
    TFrmInclusaoHorasN(QSqlDatabase db, std::shared_ptr<RelogioServidor> relogio, QWidget* parent = nullptr);
    QLineEdit* codigo = nullptr;
    QLabel* funcionario = nullptr;
    QLabel* dicaSenha = nullptr;
    QLabel* saldo = nullptr;
    QLabel* textoHora = nullptr;
    QLabel* horaEnt = nullptr;
    QLabel* horaSai = nullptr;
    QLabel* dataAtual = nullptr;
    QPushButton* fechar = nullptr;
    Ponto& Regras() { return ponto_; }
    void baterPonto();

protected:
    void showEvent(QShowEvent* e) override;

private:
    Ponto ponto_;
    QTimer* tempo_ = nullptr;
};

class TFrmStatusFuncionario : public JanelaPonto {
    Q_OBJECT
public:
    TFrmStatusFuncionario(QSqlDatabase db, const QDate& dia, QWidget* parent = nullptr);
    QListWidget* lista = nullptr;
};

class TManutencaoHorasN : public JanelaPonto {
    Q_OBJECT
public:
    explicit TManutencaoHorasN(QSqlDatabase db, QWidget* parent = nullptr);
    QLineEdit* codigo = nullptr;
    QLineEdit* funcionario = nullptr;
    QLineEdit* dataIni = nullptr;
    QLineEdit* dataFim = nullptr;
    QPushButton* avancar = nullptr;
    QWidget* painel = nullptr;
    QTableWidget* dados = nullptr;
    QPushButton* apagar = nullptr;
    QPushButton* incluir = nullptr;
    QPushButton* proximo = nullptr;
    QStatusBar* status = nullptr;
    ManutencaoHoras& Regras() { return regras_; }
    void avancarClick();
    void apagarClick();
    void incluirClick();
    void fecharPainel();
    // The inclusion dialog as the tests drive it (the window opens it modally).
    std::function<void(QDialog&)> aoAbrirInclusao;

protected:
    bool enterAvanca() const override;
    bool eventFilter(QObject* o, QEvent* e) override;  // the code's hint on the status bar

private:
    void preencher();
    ManutencaoHoras regras_;
    bool preenchendo_ = false;
};

class TmanutencaoHoras1N : public QDialog {
    Q_OBJECT
public:
    TmanutencaoHoras1N(ManutencaoHoras& regras, QWidget* parent = nullptr);
    QLineEdit* horaEnt = nullptr;
    QLineEdit* horaSai = nullptr;
    QLineEdit* horaEnt1 = nullptr;
    QLineEdit* horaSai1 = nullptr;
    QLineEdit* data = nullptr;
    QPushButton* confirma = nullptr;
    QPushButton* fechar = nullptr;
    void confirmaClick();

private:
    ManutencaoHoras& regras_;
};

class TFrmApuracao : public JanelaPonto {
    Q_OBJECT
public:
    explicit TFrmApuracao(QSqlDatabase db, QWidget* parent = nullptr);
    QLineEdit* codigo = nullptr;
    QLineEdit* funcionario = nullptr;
    QLineEdit* mesAno = nullptr;
    QPushButton* pesquisar = nullptr;
    QPushButton* apurar = nullptr;
    QProgressBar* progresso = nullptr;
    QLabel* lbFuncionario = nullptr;
    QPushButton* fecharForm = nullptr;
    QStatusBar* status = nullptr;
    void apurarClick();
    void pesquisarClick();
    void codigoSaida();
    void mesAnoSaida();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QSqlDatabase db_;
};

class TFrmParametrosPonto : public JanelaPonto {
    Q_OBJECT
public:
    TFrmParametrosPonto(QSqlDatabase db, shell::ConjuntoParametros& conjunto, QWidget* parent = nullptr);
    QLineEdit* minutos = nullptr;
    QCheckBox* bloquear = nullptr;
    QLineEdit* minutosBloquear = nullptr;
    QCheckBox* horaServidor = nullptr;
    QPushButton* confirmar = nullptr;
    QPushButton* cancelar = nullptr;
    void confirmarClick();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    shell::ConjuntoParametros& conjunto_;
    bool confirmado_ = false;
};

}  // namespace ponto
