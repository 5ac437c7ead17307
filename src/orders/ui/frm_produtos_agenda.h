#pragma once
// The appointment's products and services: two pages of lines, each written at once; "Incluir" (F2)
// adds a line of quantity 1 on the visible page with the cursor in its code, "Excluir" (F3) deletes
// the current one; codes by hand or by the F6 look-up, quantities whole.

#include "orders/agenda/produtos_agenda.h"

#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <optional>

class QTabWidget;
class QTableWidget;

namespace orders::ui {

class RefrescoAdiado;

class FrmProdutosAgenda : public QDialog {
    Q_OBJECT
public:
    struct Servicos {
        std::function<std::optional<QString>(QWidget*)> pesquisarProduto, pesquisarServico;
    };
    FrmProdutosAgenda(QSqlDatabase db, int codigoAgenda, int estacao, Servicos s = {}, QWidget* parent = nullptr);

    int CodigoAgenda() const { return m_->CodigoAgenda(); }
    void Incluir();
    void Excluir();
    void Pesquisar();
    void Mostrar();

    QTabWidget* paginas = nullptr;
    QTableWidget* produtos = nullptr;
    QTableWidget* servicos = nullptr;

    enum ColunaProduto { PCodigo, PProduto, PUn, PCusto, PValorUn, PQtd, PValorTotal, PPerfil, PCfop, PNcm, PColunas };
    enum ColunaServico { SCodigo, SServico, SValor, SQtd, SValorTotal, SColunas };

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void editada(bool produto, int linha, int coluna);

    QSqlDatabase db_;
    Servicos s_;
    std::unique_ptr<agenda::ProdutosAgenda> m_;
    RefrescoAdiado* refresco_ = nullptr;
    bool mostrando_ = false;
};

}  // namespace orders::ui
