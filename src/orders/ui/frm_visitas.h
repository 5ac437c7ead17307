#pragma once
// "Visita de Cliente" (enter, change, delete and print one visit) and "Consultar Ficha de Visitas"
// (the visits by period, customer, seller and state; Enter or a double click loads one back). Keys:
// F2 new visit, F3 look up, F5 save, F6 print, Alt+A change, Esc closes.

#include "orders/service/visitas_os.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimeEdit;

namespace orders::ui {

class FrmConsultaFichaVisita;

class FrmCadastroVisitaCliente : public QWidget {
    Q_OBJECT
public:
    FrmCadastroVisitaCliente(QSqlDatabase db, std::function<QDateTime()> agora = {}, QWidget* parent = nullptr);

    QLineEdit *cxNumeroVisita = nullptr, *cxCodigoCliente = nullptr, *cxCliente = nullptr, *cxCodigoVendedor = nullptr,
              *cxVendedor = nullptr;
    QDateEdit* cxData = nullptr;
    QTimeEdit* cxHora = nullptr;
    QRadioButton *lancadoSim = nullptr, *lancadoNao = nullptr;
    QPushButton *btnNovaVisita = nullptr, *btnGravar = nullptr, *btnAlterar = nullptr, *btnExcluir = nullptr,
                *btnPesquisar = nullptr, *btnImprimir = nullptr, *btnCliente = nullptr, *btnVendedor = nullptr;
    // The sheet's print (the report engine by default).
    std::function<bool(int numero)> imprimir;

    void NovaVisita();
    bool Gravar();
    void Alterar();
    void Excluir();
    void Pesquisar();
    void Imprimir();
    void Carregar(const servico::Visita& v);
    servico::FaseFicha Fase() const { return fase_; }
    FrmConsultaFichaVisita* Consulta() const { return consulta_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setFase(servico::FaseFicha f);
    void conferirCliente();
    void conferirVendedor();
    servico::Visita visita() const;
    QSqlDatabase db_;
    std::function<QDateTime()> agora_;
    servico::FaseFicha fase_ = servico::FaseFicha::Ociosa;
    servico::Visita carregada_;
    bool incerta_ = false;  // the last save's outcome was not known (its connection not made again)
    FrmConsultaFichaVisita* consulta_ = nullptr;
};

class FrmConsultaFichaVisita : public QDialog {
    Q_OBJECT
public:
    FrmConsultaFichaVisita(QSqlDatabase db, QWidget* parent = nullptr);

    QDateEdit *cxDe = nullptr, *cxAte = nullptr;
    QLineEdit *cxCliente = nullptr, *cxFuncionario = nullptr;
    QRadioButton *statusSim = nullptr, *statusNao = nullptr, *statusTodos = nullptr;
    QTableWidget* grade = nullptr;

    // Every filled filter narrows the list; the period counts once both of its dates are given.
    void Filtrar();
    void Limpar();
    const std::vector<servico::Visita>& Visitas() const { return visitas_; }
    std::function<void(const servico::Visita&)> aoEscolher;
    void Escolher(int linha);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
    std::vector<servico::Visita> visitas_;
};

}  // namespace orders::ui
