#pragma once
// The slip settings dialog "Gerar Boletos" over its row source (read only for a posted sale's
// slips; a confirmation without an account is refused and writes nothing), and the slip creation
// window "Criar Boletos": the open receivables off any slip, the list moved by double clicks, the
// settings asked first and the run made only once they are confirmed.

#include "finance/slips/ajustes_boleto.h"
#include "finance/slips/criacao_boletos.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTableWidget;

namespace funcoes {
class EditorValor;
}

namespace Boletos {

class TFrmConfiguracaoBoleto : public QDialog {
    Q_OBJECT
public:
    TFrmConfiguracaoBoleto(QSqlDatabase db, int estacao, FonteAjustesBoleto& fonte, QWidget* parent = nullptr);

    QComboBox *conta, *aceite, *modalidade, *tipoDiasProtesto, *layout;
    QLineEdit *localPagamento, *especie, *moeda, *carteira, *instrucao1, *instrucao2, *instrucao3;
    funcoes::EditorValor *jurosMora, *multa, *desconto, *abatimento;
    QSpinBox *diasProtesto, *diasDesconto, *diasAbatimento, *diasMulta;
    QPlainTextEdit* mensagem;
    QCheckBox* descontoEmReais;
    QPushButton *confirmar, *cancelar;

    void ConfirmarClick();

protected:
    // Enter moves to the next control (on a button it presses that button): a field's Enter never
    // confirms the dialog. Esc closes it without writing.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void mostrar();
    ConfiguracaoBoleto cfg_;
};

class TFrmCriaListaBoletos : public QWidget {
    Q_OBJECT
public:
    TFrmCriaListaBoletos(QSqlDatabase db, int estacao, std::function<QDate()> hoje, QWidget* parent = nullptr);

    QDateEdit *de, *ate, *vencimento;
    QLineEdit *cliente, *nomeCliente;  // F6 looks the customer up; the name shows "TODOS" when none
    QCheckBox* receitasFixas;           // enables the department and its fixed revenues' state
    QLineEdit *departamento, *nomeDepartamento;
    QRadioButton *fixasTodas, *fixasAtivas, *fixasDesativas;
    QRadioButton *porEmissao, *porVencimento;  // which date the period reads
    QPushButton *filtrar, *criar, *cancelar;
    QRadioButton *umBoleto, *cadaVencimento;
    // the date choice: every open receivable (the window opens on it), due up to today, or De/Até
    QRadioButton *todas, *vencidas, *periodo;
    QTableWidget *contas, *lista;
    QLabel* total;
    QStatusBar* status;  // "Tecle [F6] Para Pesquisar" while the customer code has the focus

    void Filtrar();
    void PesquisarCliente();
    void PesquisarDepartamento();
    void ClienteEditado();
    void DepartamentoEditado();
    void AdicionarLinha(int linha);
    void RemoverLinha(int linha);
    void CriarClick();
    // The settings the run will use: the dialog's answer (nullopt: not confirmed). Tests replace it.
    std::function<std::optional<AjustesBoleto>()> pedirAjustes;

protected:
    // Esc closes the window; Enter moves to the next control (from a code, by leaving it: the code is
    // looked up and, not found, keeps the focus).
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostrar();
    QSqlDatabase db_;
    int estacao_;
    std::function<QDate()> hoje_;
    std::vector<ReceberCandidato> candidatos_, escolhidos_;
};

}  // namespace Boletos
