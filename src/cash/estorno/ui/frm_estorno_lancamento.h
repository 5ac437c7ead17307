#pragma once
// "Estorno De Lançamento": the cashier types a posting number, opens it to see what it is and
// confirms. The window only binds its fields; the checks and the reversal are EstornoCaixa's, and
// the manager's release is asked before the reversal's transaction opens.

#include "cash/estorno/estorno_lancamento.h"
#include "cash/ui/campos.h"
#include "cash/ui/menu_caixa.h"

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace EstornoCaixa {

extern const QString kMenuEstorno;  // "&Estorno De Lançamento"

class TFrmEstornoLancamento : public UFuncoesCaixa::FormCaixa {
    Q_OBJECT
public:
    explicit TFrmEstornoLancamento(QSqlDatabase db, QWidget* parent = nullptr);
    ~TFrmEstornoLancamento() override;

    QRadioButton* tipoLancamentos;
    QRadioButton* tipoPagamentos;
    QLineEdit* lancamento;
    QPushButton* abrir_lancamento;
    QPushButton* fechar_lancamento;
    QLineEdit* numero_data;
    QLabel* cxLabel3;
    QLineEdit* cliente_historico;
    QLineEdit* operacao;
    UFuncoesCaixa::CampoValor* valor;

    void AbrirLancamentoClick();
    void FecharLancamentoClick();
    void ConfirmarClick();

private:
    TipoEstorno tipo() const;
    void tipoAlterado();
    std::optional<LancamentoAberto> aberto_;
};

extern TFrmEstornoLancamento* FrmEstornoLancamento;

// Opens the window (or brings it forward) while the station's register is open.
void AbrirEstornoLancamento(UFuncoesCaixa::MenuCaixa& menu, QSqlDatabase db);
void RegistrarMenuEstorno(UFuncoesCaixa::MenuCaixa& menu, std::function<QSqlDatabase()> db);

}  // namespace EstornoCaixa
