#pragma once
// The windows of the sale-side registries, thin over their headless classes: the partner coupon
// quotas, the post-sale follow-up with its contact dialog, the cashback campaigns, the points
// programme and the agenda settings. Every question goes through the message-box host.

#include "registries/cadastros/parceiros.h"
#include "registries/vendas/cashback.h"
#include "registries/vendas/posvenda.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class QTableWidget;
class QToolButton;
class TGrade;

namespace registries {

class ModeloGrade;

// A window whose Esc closes it and whose Enter moves to the next field.
class JanelaRegistro : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void keyPressEvent(QKeyEvent* ev) override;
};

class TFrmParceiroCupom : public JanelaRegistro {
    Q_OBJECT
public:
    explicit TFrmParceiroCupom(QSqlDatabase db, QWidget* parent = nullptr);
    QLineEdit* EdtCodParceiro = nullptr;
    QLineEdit* EdtParceiro = nullptr;
    QLineEdit* EdtQtd = nullptr;
    QPushButton* Incluir = nullptr;
    QPushButton* Excluir = nullptr;
    QTableView* Grade = nullptr;
    ParceiroCupom& Cupons() { return cupons_; }
    std::function<int()> usuarioAtual = [] { return 0; };

private:
    void mostrar();
    ParceiroCupom cupons_;
    ModeloGrade* modelo_ = nullptr;
};

class TfrmControlePosVenda : public JanelaRegistro {
    Q_OBJECT
public:
    explicit TfrmControlePosVenda(QSqlDatabase db, QWidget* parent = nullptr);
    QButtonGroup* rbRelatorio = nullptr;
    QCheckBox* cbsomentecontactados = nullptr;
    QDateEdit* de = nullptr;
    QDateEdit* ate = nullptr;
    QPushButton* btnGerar = nullptr;
    TGrade* Grade = nullptr;
    // The contact of a row: the dialog, saved unless "C&ancelar".
    void RegistrarContato(int linha);
    // The dialog's answer (tests script it): false for "C&ancelar".
    std::function<bool(ContatoPosVenda&)> editarContato;
    void Listar(const FiltroPosVenda& f);
    void ListarOpcao();
    void ListarPeriodo();
    int Linhas() const;

private:
    QSqlDatabase db_;
    QStandardItemModel* modelo_ = nullptr;
};

// The contact dialog: "Contato efetuado?" and the customer's answer. "&Confirmar" and Esc keep what
// was typed; "C&ancelar" leaves the row as it was.
bool EditarContatoPosVenda(ContatoPosVenda& c, QWidget* parent);

class TFrmCashBackConfiguracoes : public JanelaRegistro {
    Q_OBJECT
public:
    explicit TFrmCashBackConfiguracoes(QSqlDatabase db, QWidget* parent = nullptr);
    QComboBox* Grupo = nullptr;
    QComboBox* SubGrupo = nullptr;
    QLineEdit* CodigoProduto = nullptr;
    QLineEdit* NomeProduto = nullptr;
    QDateTimeEdit* IniciaEM = nullptr;
    QDateTimeEdit* FinalizaEM = nullptr;
    QSpinBox* DiasLiberar = nullptr;
    QLineEdit* ValorCashBack = nullptr;
    QToolButton* BotaoProduto = nullptr;
    QPushButton* Lancar = nullptr;
    QPushButton* Limpar = nullptr;
    QTableWidget* Campanhas = nullptr;
    void Recarregar();
    void LimparCampos();
    bool ConferirProduto();
    // The product look-up (the button or F6 in the code), narrowed to the chosen group and subgroup.
    void PesquisarProduto();
    // The subgroup list narrowed to the group (with "TODOS"); no group leaves only "TODOS", disabled.
    void MostrarSubGrupos(int grupo, int subgrupo = 0);

private:
    QSqlDatabase db_;
    CampanhasCashback campanhas_;
    QList<SubGrupoCashback> subgrupos_;  // every subgroup, read once
    bool carregando_ = false;
};

class TFrmParametrosProgramaPontos : public JanelaRegistro {
    Q_OBJECT
public:
    explicit TFrmParametrosProgramaPontos(QSqlDatabase db, QWidget* parent = nullptr);
    QLineEdit* VALOR = nullptr;
    QSpinBox* PONTOS = nullptr;
    QCheckBox* ativar_promocao = nullptr;
    QPushButton* Salvar = nullptr;
    QPushButton* Reiniciar = nullptr;
};

class TFrmParametrosAgenda : public JanelaRegistro {
    Q_OBJECT
public:
    TFrmParametrosAgenda(QSqlDatabase db, int estacao, QWidget* parent = nullptr);
    QButtonGroup* Intervalo = nullptr;
    QSpinBox* Repeticoes = nullptr;
    QCheckBox* Iniciar = nullptr;
    QPushButton* Confirmar = nullptr;
    QPushButton* Cancelar = nullptr;
};

}  // namespace registries
