#pragma once
// The other expenses' list ("OUTRAS DESPESAS"): the rows of the working period ("De :", "Até:",
// today when shown) and of "Contas Pagas", edited in place and written at once (a new row when its
// first cell is typed; an edited one only while it is as read, else the list is read again with a
// message), " &Incluir - [F2] ", "&Excluir - [F3] " after a question, and "Relatório " (the declared
// report of the same period and choice).

#include "finance/reports/outras_despesas.h"

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <vector>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace relatorios_financeiro {

class Tfrmoutrasdespesas : public QWidget {
public:
    Tfrmoutrasdespesas(QSqlDatabase db, std::function<QDate()> hoje = {}, QWidget* parent = nullptr);

    QLineEdit *ini = nullptr, *fim = nullptr;
    QButtonGroup* pagas = nullptr;   // 0 Sim, 1 Não, 2 Todas
    QTableWidget* lista = nullptr;
    QPushButton *incluir = nullptr, *excluir = nullptr, *relatorio = nullptr;
    // The row's id (none for a row not yet written).
    QVariant idDaLinha(int linha) const;
    // Sets "Pago" of a row as its choice would.
    void escolherPago(int linha, bool pago);

    void incluirClick();
    void excluirClick();
    void relatorioClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void listar();
    void pagasMudou();
    void linhaEditada(int linha);
    void preencherLinha(int linha, const relatorios::LinhaLida& l);
    relatorios::LinhaLida linhaDigitada(int linha) const;
    QString valorPagas() const;

    QSqlDatabase db_;
    QDate hoje_;
    std::vector<relatorios::LinhaLida> lidas_;
    bool preenchendo_ = false;
};

}  // namespace relatorios_financeiro
