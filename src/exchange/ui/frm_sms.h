#pragma once
// "Envio de SMS": one message to a typed number, one message to up to twenty marked customers, and
// the log. The recipients and their marks are the store's list tmp_sms (exchange/sms ListaSMS),
// refilled as the window opens.

#include "exchange/sms/sms.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimeEdit;

namespace exchange {

class TFrmSMS : public QWidget {
    Q_OBJECT
public:
    TFrmSMS(QSqlDatabase db, std::function<ContaSMS()> conta, QWidget* parent = nullptr);

    QTabWidget* cxPageControl1;
    QPlainTextEdit* mensagem;
    QLabel* lblMensagem;
    QLineEdit* celular;
    QRadioButton* rbImediato;
    QRadioButton* rbAgendado;
    QGroupBox* agendamento;
    QDateEdit* data_agendada;
    QTimeEdit* hora_agendada;
    QPushButton* Button1;

    QRadioButton* rbTodos;
    QRadioButton* rbAniversariantes;
    QRadioButton* rbAtraso;
    QRadioButton* rbPesquisar;
    QComboBox* CbMesNiver;
    QSpinBox* dias_atraso;
    QLineEdit* Pesquisa;
    QTableWidget* grade;
    QRadioButton* rbImediato2;
    QRadioButton* rbAgendado2;
    QGroupBox* agendamento2;
    QDateEdit* data_agendada2;
    QTimeEdit* hora_agendada2;
    QPlainTextEdit* cxMemo1;
    QPushButton* Button2;

    QTableWidget* log;

    bool Button1Click();
    int Button2Click();  // messages accepted
    void CarregarLista();
    void AbrirLog();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;  // Enter goes to the next field

private:
    QWidget* paginaUnica();
    QWidget* paginaMultipla();
    QWidget* paginaLog();
    void ligar();
    void preencherGrade();
    void ajustarPagina(int pagina);
    RespostaSMS enviar(const MensagemSMS& m, bool* falhou);

    QSqlDatabase db_;
    std::function<ContaSMS()> conta_;
    ListaSMS lista_;
    bool preenchendo_ = false;
};

}  // namespace exchange
