#pragma once
// "Manutenção de condicionais": the posted conditionals of a period under the open/finished filter,
// with the commands: Ctrl+E reverse (a posted row), Ctrl+L post again (a reversed row), Ctrl+I
// print (then, as the parameters ask, the outsourced sellers' report), F6 search (the list becomes
// every conditional of the found one's customer until the period or filter changes), F2 duplicate
// into the entry screen, F9 the row's products, F10 the options menu, Esc close.

#include "orders/conditional/impressao_condicional.h"
#include "orders/conditional/manutencao_condicional.h"
#include "orders/ui/lista_manutencao.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPushButton;

namespace orders::ui {

class FrmManutencaoCondicional : public ListaManutencao {
    Q_OBJECT
public:
    FrmManutencaoCondicional(QSqlDatabase db, condicionais::SessaoCondicional sessao, QWidget* parent = nullptr);

    QPushButton *estornar = nullptr, *imprimir = nullptr, *pesquisar = nullptr, *opcoes = nullptr;
    QMenu* menu = nullptr;
    QAction* lancar = nullptr;
    std::unique_ptr<condicionais::ImpressaoCondicional> impressao;
    std::function<void()> abrirInclusao;  // the entry screen on the duplicated work tables
    // The outsourced sellers' report, modal, with the partner's code and the sale's commission filled.
    std::function<void(const condicionais::VendedoresTercerizadosCondicional&)> abrirRelatorioVendedores;

    void Carregar() override;
    const condicionais::LinhaManutencaoCondicional* Atual() const;
    void Estornar();
    void Lancar();
    void Imprimir();
    void Pesquisar();
    void Duplicar();
    void Produtos();
    void Observacao();  // Ctrl+O: the notes, changed only while the conditional is not posted

protected:
    bool Tecla(QKeyEvent* e) override;
    void AtualizarBotoes() override;

private:
    void irPara(int numero);
    QSqlDatabase db_;
    condicionais::SessaoCondicional sessao_;
    bool mostrarPrazo_ = false;
    std::vector<condicionais::LinhaManutencaoCondicional> linhas_;
    QString clientePesquisado_;  // the list of a search: that customer's conditionals
};

}  // namespace orders::ui
