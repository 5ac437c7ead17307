#pragma once
// "Manutenção de Orçamentos": the list of the budgets of a period over the headless list, coloured
// by state (finalised green, open red), with its commands: F6 search, Alt+F finalise, Ctrl+E
// reverse (a finalised row), Ctrl+I print, F2 duplicate into the entry screen, F10 the options
// menu, Esc close.

#include "orders/budgets/finalizacao_orcamento.h"
#include "orders/budgets/manutencao_orcamento.h"

#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QDateEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace orders::ui {

class PreviaTeclas;

class FrmManutencaoOrcamentos : public QWidget {
    Q_OBJECT
public:
    FrmManutencaoOrcamentos(QSqlDatabase db, orcamentos::SessaoOrcamento sessao, QWidget* parent = nullptr);

    QDateEdit *ini = nullptr, *fim = nullptr;
    QButtonGroup* filtro = nullptr;  // "Todos", "Finalizados", "Em Aberto"
    QTableWidget* lista = nullptr;
    QPushButton *pesquisar = nullptr, *estornar = nullptr, *imprimir = nullptr, *opcoes = nullptr;
    QMenu* menu = nullptr;
    std::unique_ptr<orcamentos::ImpressaoOrcamento> impressao;
    // Opens the entry screen on the duplicated work tables (the default: the form opener).
    std::function<void()> abrirInclusao;

    void Carregar();
    const orcamentos::LinhaManutencaoOrcamento* Atual() const;
    void IrPara(int numero);
    void Finalizar();
    void Estornar();
    void Imprimir();
    void Duplicar();
    void Pesquisar();

private:
    bool tecla(QKeyEvent* e);
    void atualizarBotoes();

    QSqlDatabase db_;
    orcamentos::SessaoOrcamento sessao_;
    std::vector<orcamentos::LinhaManutencaoOrcamento> linhas_;
    PreviaTeclas* previa_ = nullptr;
    bool carregando_ = false;
};

}  // namespace orders::ui
