#pragma once
// The slip windows over the headless rules: the desk "Gerar Boletos" (remittance, repeated
// remittance, print, mail and deletion of a slip), the return file "Ler arquivo retorno boletos"
// and the paid-slip listing "Importação de Arquivo de Boletos". Every question is asked before the
// rule runs; the rules' refusals are shown as they come.

#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace Boletos {

class RetornoBoletos;

class TFrmGerarBoletos : public QWidget {
    Q_OBJECT
public:
    TFrmGerarBoletos(QSqlDatabase db, int estacao, QWidget* parent = nullptr);
    ~TFrmGerarBoletos() override;

    QTableWidget* grade;
    QLabel* naoGerados;
    // the view: slips the next remittance takes (the default), those sent already, all of them
    QRadioButton *exibirNaoGerados, *exibirGerados, *exibirTodos;
    QPushButton *confirmar, *gerarNovamente, *imprimir, *email, *excluir, *incluirBoletos, *cancelar;

    void Recarregar();
    void ConfirmarClick();
    void GerarRemessaNovamenteClick();
    void ImprimirClick();
    void EmailClick();
    void ExcluirClick();
    // Opens the slip creation window; the list is read again when it closes.
    void IncluirBoletosClick();
    // The slip of the current row (0: none).
    int BoletoAtual() const;

protected:
    // Esc closes the window; Enter moves to the next control.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
    int estacao_;
};

class TFrmLerArquivoRetornoBoletos : public QWidget {
    Q_OBJECT
public:
    TFrmLerArquivoRetornoBoletos(QSqlDatabase db, int estacao, QWidget* parent = nullptr);
    ~TFrmLerArquivoRetornoBoletos() override;

    QComboBox* banco;
    QLineEdit* caminho;
    QPushButton *procurar, *confirmar, *cancelar;
    QTableWidget* baixas;
    QLabel* total;

    void BancoEscolhido();
    void LerArquivo(const QString& arquivo);
    void ConfirmarClick();
    // The accounts as the database has them now, the chosen one kept while it exists (read when the
    // window is shown or activated and when the list is opened: an account made meanwhile is there).
    void RecarregarContas();

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
    int estacao_;
    std::unique_ptr<RetornoBoletos> retorno_;
};

class TFrmImportaArqBoletos : public QWidget {
    Q_OBJECT
public:
    TFrmImportaArqBoletos(QSqlDatabase db, QWidget* parent = nullptr);

    QLineEdit* arquivo;
    QPushButton *escolher, *importar, *conferido;
    QTableWidget* grade;

    void Recarregar();
    void ImportarClick();
    // Marks the current row reconciled.
    void ConferidoClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
};

}  // namespace Boletos
