#pragma once
// "Fechamento de Caixa" (detailed) and "Fechamento De Caixa" (simple): show the open register's
// totals and close it. The closing totals again under its lock; when a movement came in since the
// totals were shown, they are shown again and the user confirms again. Voucher and e-mail follow the
// closing; the business clock's reopening override is cleared.

#include "cash/funcoes_caixa.h"
#include "cash/ui/campos.h"

#include <map>

class QLabel;
class QGridLayout;

namespace UFuncoesCaixa {

extern const QString kTotaisAlterados;

class TFrmFechamentoCaixa : public FormCaixa {
    Q_OBJECT
public:
    explicit TFrmFechamentoCaixa(QSqlDatabase db, QWidget* parent = nullptr);
    ~TFrmFechamentoCaixa() override;

    // Totals the register and shows it; false when the form closes (nothing to close).
    bool Preparar();
    void ConfirmarClick();

    QLineEdit* DescricaoOutros;
    QLabel* legendaOutrosVendas;
    QLabel* legendaOutrosReceb;
    QLabel* turno;
    std::map<QString, CampoValor*> campos;  // by column
    QLabel* farmaciaPopular;
    // The cash counted in the drawer (starts empty) and its difference to the register's cash.
    CampoValor* contado;
    QLabel* diferenca;

private:
    void mostrar(const RegistroCaixa& r);
    RegistroCaixa registro_;
};

class TFrmFechamentoCaixaSimples : public FormCaixa {
    Q_OBJECT
public:
    explicit TFrmFechamentoCaixaSimples(QSqlDatabase db, QWidget* parent = nullptr);
    ~TFrmFechamentoCaixaSimples() override;

    bool Preparar();
    void ConfirmarClick();

    std::map<QString, CampoValor*> campos;
    CampoValor* desconto;
    CampoValor* contado;
    QLabel* diferenca;

private:
    void mostrar(const RegistroCaixa& r, Currency desconto);
    RegistroCaixa registro_;
};

extern TFrmFechamentoCaixa* FrmFechamentoCaixa;
extern TFrmFechamentoCaixaSimples* FrmFechamentoCaixaSimples;

}  // namespace UFuncoesCaixa
