#pragma once
// "Exportação de Dados ": the central-server export of a day (or, in the cash-and-sales mode, of a
// period) over exchange/central. The host comes from the field, the rest of the connection from
// the central settings. The daily timer opens it, runs it for today and learns whether it ended in
// a commit.

#include "exchange/central/exportacao.h"
#include "exchange/ui/frm_backup.h"
#include "products/ferramentas/central.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace exchange {

class TFrmExportaDados : public QWidget {
    Q_OBJECT
public:
    // configuracao: the central connection's settings (the host is taken from Edit1); cnpj: the
    // store's emitente_cnpj as stored; desligar: the station's shutdown command (the backup's, see
    // ComandoDesligar): without one the shutdown box stays disabled.
    TFrmExportaDados(QSqlDatabase local, ferramentas::ConfiguracaoCentral configuracao, QString cnpj,
                     ComandoDesligar desligar = {}, QWidget* parent = nullptr);
    ~TFrmExportaDados() override;

    QLineEdit* Edit1;
    QLabel* Label4;
    QDateEdit* data_exportacao;
    QLabel* Label6;
    QDateEdit* data_final;
    QLabel* Label2;
    QLabel* lblTabela;
    QProgressBar* ProgressBar1;
    QPushButton* Button1;
    QLabel* lblTempo;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QTimer* Timer1;
    // Called 200 ms after a committed export with the shutdown box ticked: the program closes and
    // the command runs once it has (the program sets it). The form closes 200 ms later.
    std::function<void(const ComandoDesligar&)> aoDesligar;
    // The store's CNPJ as the parameters hold it now, read at each run (one registered after this
    // station logged in counts); the CNPJ given stands when it is empty or unread.
    std::function<QString()> lerCnpj;

    // The export of the form's date(s); true when it ended in a commit.
    bool Button1Click();
    const ResultadoExportacao& Resultado() const { return resultado_; }
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };

private:
    void CheckBox2Click();
    QSqlDatabase local_;
    ferramentas::ConfiguracaoCentral cfg_;
    QString cnpj_;
    ComandoDesligar desligar_;
    QString nomeConexao_;
    ResultadoExportacao resultado_;
    QDateTime inicio_;
};

}  // namespace exchange
