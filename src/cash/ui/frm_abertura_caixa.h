#pragma once
// "Abertura De Caixa": opens the station's register for the current shift with its opening amounts,
// prints the opening voucher and closes.

#include "cash/ui/campos.h"

class QLabel;

namespace UFuncoesCaixa {

class TFrmAberturaCaixa : public FormCaixa {
    Q_OBJECT
public:
    explicit TFrmAberturaCaixa(QSqlDatabase db, QWidget* parent = nullptr);
    ~TFrmAberturaCaixa() override;

    CampoValor* valores[6];
    CampoValor* total;
    CampoValor* fechamentoAnterior;
    QLabel *numero, *data, *caixa, *turno;

    // False when the form closed itself (a user without a seller in point-of-sale mode).
    bool Preparar();
    void ConfirmarClick();

private:
    void imprimirAbertura(int numero);
    int codigoVendedor_ = 0;
    QString nomeVendedor_;
};

extern TFrmAberturaCaixa* FrmAberturaCaixa;

}  // namespace UFuncoesCaixa
