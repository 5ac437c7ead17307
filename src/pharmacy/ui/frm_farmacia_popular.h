#pragma once
// The popular-pharmacy windows on farmacia_popular: the reversal ("Estorno Farmacia popular": the
// period's sales, newest first, reversed at the service) and the linked coupon's reprint
// ("Reimpressão de Cupom Vinculado"). The work is the farmaciapopular room's.

#include "pharmacy/farmaciapopular/cliente_fp.h"
#include "pharmacy/farmaciapopular/transacoes_fp.h"

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <memory>

class QDateEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace farmacia::ui {

struct ContextoFP {
    QSqlDatabase db;
    int estacao = 1;
    int loja = 1;
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };
    // The client of the station's mode (parametros_nota.farmaciapopular_modo).
    std::function<std::unique_ptr<popular::ClienteFP>()> cliente;
    // The raw print of the coupon's lines (the PORTA of the station's sale parameters).
    std::function<bool(const QStringList& linhas, const QString& titulo)> imprimir;
};

// The station's client and printer.
ContextoFP ContextoFPDaEstacao(QSqlDatabase db, int estacao, int loja);

// The list both windows show; a cell typed over is written at once (no row is deleted here).
class ListaTransacoesFP : public QWidget {
    Q_OBJECT
public:
    explicit ListaTransacoesFP(QSqlDatabase db, QWidget* parent = nullptr);
    QTableWidget* Grade() const { return grade_; }
    void Carregar(const std::vector<popular::TransacaoFP>& transacoes);
    int PkAtual() const;

private:
    void aoMudarCelula(QTableWidgetItem* item);
    void colorir(int linha);
    QSqlDatabase db_;
    QTableWidget* grade_;
    bool carregando_ = false;
};

class TFrmEstornoFP : public QWidget {
    Q_OBJECT
public:
    explicit TFrmEstornoFP(ContextoFP contexto, QWidget* parent = nullptr);
    QDateEdit* De() const { return de_; }
    QDateEdit* Ate() const { return ate_; }
    ListaTransacoesFP* Lista() const { return lista_; }
    void Carregar();
    void Estornar();  // the current row

private:
    ContextoFP c_;
    QDateEdit *de_, *ate_;
    ListaTransacoesFP* lista_;
    QPushButton* estornar_;
};

class TFrmReimprimeCupomFP : public QWidget {
    Q_OBJECT
public:
    explicit TFrmReimprimeCupomFP(ContextoFP contexto, QWidget* parent = nullptr);
    ListaTransacoesFP* Lista() const { return lista_; }
    bool Reimprimir();  // the current row's coupon

private:
    ContextoFP c_;
    ListaTransacoesFP* lista_;
    QPushButton* imprimir_;
};

}  // namespace farmacia::ui
