#pragma once
// The movement query ("Consulta de Movimentação"): the entries (by invoice date), the sales (by
// sale date) or the losses (by loss date) of a period, coloured by posted state; a double click
// opens the kind's movement list showing only that movement; "Imprimir" prints the grid as shown.

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QDateEdit;
class QTableWidget;

namespace report {
class VisaoDados;
}

namespace farmacia::ui {

class TFrmConsulltaMovimentacao : public QWidget {
    Q_OBJECT
public:
    explicit TFrmConsulltaMovimentacao(QSqlDatabase db, QDate hoje = QDate::currentDate(), QWidget* parent = nullptr);
    QButtonGroup* Escolha() const { return escolha_; }
    QDateEdit* De() const { return de_; }
    QDateEdit* Ate() const { return ate_; }
    QTableWidget* Grade() const { return grade_; }
    void Consultar();
    void Imprimir();
    // The kind's list class and the launch number of a row, for the double click.
    QString ClasseDaLista() const;
    int LancamentoDaLinha(int linha) const;
    std::function<void(const QString& classe, int lancamento)> abrirLista;

private:
    QSqlDatabase db_;
    QButtonGroup* escolha_;
    QDateEdit *de_, *ate_;
    QTableWidget* grade_;
    std::shared_ptr<report::VisaoDados> dados_;
};

}  // namespace farmacia::ui
