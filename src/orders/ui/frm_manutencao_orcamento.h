#pragma once
// "Manutenção de Orçamentos": the list of the budgets of a period over the headless list, with its
// commands: F6 search, Alt+F finalise, Ctrl+E reverse (a finalised row), Ctrl+I print, F8 the
// lines, F2 duplicate into the entry screen, F10 the options menu, Esc close.

#include "orders/budgets/finalizacao_orcamento.h"
#include "orders/budgets/manutencao_orcamento.h"
#include "orders/ui/lista_manutencao.h"

#include <functional>
#include <memory>

class QMenu;
class QPushButton;

namespace orders::ui {

class FrmManutencaoOrcamentos : public ListaManutencao {
    Q_OBJECT
public:
    FrmManutencaoOrcamentos(QSqlDatabase db, orcamentos::SessaoOrcamento sessao, QWidget* parent = nullptr);

    QPushButton *pesquisar = nullptr, *estornar = nullptr, *imprimir = nullptr, *opcoes = nullptr;
    QMenu* menu = nullptr;
    std::unique_ptr<orcamentos::ImpressaoOrcamento> impressao;
    // Opens the entry screen on the duplicated work tables (the default: the form opener).
    std::function<void()> abrirInclusao;

    void Carregar() override;
    const orcamentos::LinhaManutencaoOrcamento* Atual() const;
    void IrPara(int numero);
    void Finalizar();
    void Estornar();
    void Imprimir();
    void EnviarEmail();
    void Duplicar();
    void Pesquisar();
    // The item dialog of the row's budget, then the totals recomputed (when alterations are allowed).
    void Produtos();

protected:
    bool Tecla(QKeyEvent* e) override;
    void AtualizarBotoes() override;

private:
    QSqlDatabase db_;
    orcamentos::SessaoOrcamento sessao_;
    std::vector<orcamentos::LinhaManutencaoOrcamento> linhas_;
};

}  // namespace orders::ui
