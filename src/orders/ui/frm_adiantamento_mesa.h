#pragma once
// A table's part payment before it closes: the cash and card amounts typed, F2 registers them as one
// cash movement of the open register and the table's advance rows, then clears them (a second F2
// registers nothing twice), the advances of the table listed below; Esc or "Fechar" closes.

#include "orders/tables/mesas.h"

#include <QDialog>
#include <QSqlDatabase>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace funcoes {
class EditorValor;
}

namespace orders::ui {

class FrmAdiantamentoMesa : public QDialog {
    Q_OBJECT
public:
    // `lido`: the table as the order window read it, so an advance on a table closed or moved on
    // another station since is refused.
    FrmAdiantamentoMesa(QSqlDatabase db, int numero, int turno, const orders::mesas::CabecalhoMesa& lido,
                        QWidget* parent = nullptr);

    // Registers the typed amounts; false (nothing written) when refused.
    bool Registrar();
    // Run after each advance registered, with the table as it now stands (its amount due lowered).
    std::function<void(const orders::mesas::CabecalhoMesa&)> aoRegistrar;

    QLabel* mesa = nullptr;
    funcoes::EditorValor* dinheiro = nullptr;
    funcoes::EditorValor* cartao = nullptr;
    QPushButton* incluir = nullptr;
    QPushButton* fechar = nullptr;
    QTableWidget* grade = nullptr;  // "Adiantamentos Registrados"

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool registrar();
    void mostrarAdiantamentos();

    QSqlDatabase db_;
    int numero_;
    int turno_;
    orders::mesas::CabecalhoMesa cab_;
};

}  // namespace orders::ui
