#pragma once
// "Baixa de Cheques": the period's cheques of every origin in a grid over the desk's list; F2
// settles, F3 reverses, F6 finds a cheque by number (the grid keeps that number's cheques until the
// period changes), and the hand-registered ones are registered, corrected and deleted in a small
// entry dialog. Every question is asked before the rule runs.

#include "finance/cheques/baixa_cheques.h"
#include "shell/funcoes_sql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <utility>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace Cheques {

class TFrmBaixaCheque : public QWidget {
    Q_OBJECT
public:
    TFrmBaixaCheque(QSqlDatabase db, std::function<QDate()> hoje, QWidget* parent = nullptr);

    QDateEdit *de, *ate;
    QTableWidget* grade;
    QLabel* origem;
    QPushButton *baixa, *estornar, *pesquisar, *incluir, *alterar, *excluir;

    void Carregar();
    void BaixaClick();
    void EstornoClick();
    void PesquisarClick();
    void IncluirClick();
    void AlterarClick();
    void ExcluirClick();
    // The cheque of the focused row (nullptr: none).
    Cheque* Atual();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void linhaMudou();
    // The entry of a cheque registered by hand; Confirmar saves it (true: saved, `c` as saved).
    bool editar(Cheque& c);
    // A settlement's, reversal's or deletion's failure told (`i`: its unknown outcome); false when the
    // outcome is not known and the list must not be read again.
    bool falhaDaBaixa(const std::exception& e, const funcoes::Incerteza& i);
    QSqlDatabase db_;
    std::function<QDate()> hoje_;
    std::vector<Cheque> cheques_;
    int numeroPesquisado_ = 0;  // the number the search chose (0: the whole period)
    // the inverted period last told: told once, not again each time the focus comes back to a date
    // and leaves it (the box's closing gives the focus back, another window takes it again)
    std::pair<QDate, QDate> invertidoDito_;
};

}  // namespace Cheques
