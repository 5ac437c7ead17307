#pragma once
// "Sangria De Caixa" and "Suprimento De Caixa": one form over a descriptor of what tells them apart.
// Each confirmation posts one movement into the open register, prints its voucher and kicks the drawer.

#include "cash/ui/campos.h"

#include <QDate>

class QLabel;

namespace UFuncoesCaixa {

struct DescritorMovimento {
    QChar operacao;                  // 'G' or 'U'
    const char* titulo;              // form caption
    const char* nomeForm;
    const char* colunaConta;         // "despesa" / "receita" (codigo_ and nome_ columns)
    const char* rotuloConta;         // "Despesa" / "Receita"
    const char* tabelaConta;         // look-up table
    const char* tituloPesquisa;
    const char* sucesso;
    const char* erroLancamento;
    const char* erroImpressao;
    bool impressoraDaVenda;          // printer switch from the sale settings instead of the cash ones
    const char* tituloComprovante;
    const char* linhaConta;          // "Despesa: "
    const char* gravando;            // "a sangria era gravada": the commit's answer lost, said with
    const char* efeito;              // "ela foi lançada no caixa", the outcome unknown
};

extern const DescritorMovimento kSangria;
extern const DescritorMovimento kSuprimento;

class TFrmMovimentoCaixa : public FormCaixa {
    Q_OBJECT
public:
    TFrmMovimentoCaixa(const DescritorMovimento& descritor, QSqlDatabase db, QWidget* parent = nullptr);
    ~TFrmMovimentoCaixa() override;

    const DescritorMovimento& descritor;
    CampoValor* valores[6];
    CampoValor* total;
    QLineEdit* historico;
    QLineEdit* codigoConta;
    QLineEdit* nomeConta;
    QPushButton* pesquisar;
    QLabel* status;
    bool pFechar = false;  // the sale screen's entry: close after one movement

    void Iniciar();  // a fresh movement
    void ConfirmarClick();
    void PesquisarClick();
    void CodigoEditado();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void imprimir();
};

extern TFrmMovimentoCaixa* FrmSangriaCaixa;
extern TFrmMovimentoCaixa* FrmSuprimentoCaixa;

}  // namespace UFuncoesCaixa
