#pragma once
// "Vasilhames": the quantities returned per container type and the credit voucher, and the
// registry of container types. The voucher is stored by the container rules and printed after
// their commit; the list is reset on every path.

#include "products/movimentos/vasilhame.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace movimentos_ui {

class ModeloVasilhames : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void Definir(std::vector<movimentos::ItemVasilhame> todos);
    void Filtrar(const QString& texto);
    void Zerar();
    const std::vector<movimentos::ItemVasilhame>& Todos() const { return m_todos; }
    int rowCount(const QModelIndex& = {}) const override { return int(m_visiveis.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 3; }
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int role) override;

private:
    std::vector<movimentos::ItemVasilhame> m_todos;
    std::vector<size_t> m_visiveis;  // indexes into m_todos
};

// How the voucher leaves: the station's voucher settings, the emitter and the printer job.
struct ImpressaoVasilhame {
    std::function<UFuncoesCaixa::ConfigComprovante()> configuracao = [] { return UFuncoesCaixa::ConfigComprovante{}; };
    std::function<UFuncoesCaixa::EmpresaComprovante()> empresa = [] { return UFuncoesCaixa::EmpresaComprovante{}; };
    std::function<void(const QString& titulo, const UFuncoesCaixa::Escritas&)> imprimir;
};

class TFrmVasilhame : public QWidget {
    Q_OBJECT
public:
    TFrmVasilhame(QSqlDatabase db, movimentos::NumeradorVasilhame numerador, ImpressaoVasilhame impressao,
                  QWidget* parent = nullptr);

    QTabWidget* Paginas;
    QLineEdit* ChavePesquisa;
    QTableView* Grade;
    QLabel* CalculaQTD;
    QPushButton *Imprimir, *Zerar, *Incluir, *Excluir;
    QTableView* GradeCadastro;
    ModeloVasilhames* Quantidades() const { return m_quantidades; }

    void CarregarQuantidades();
    void ImprimirClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void atualizarTotal();

    QSqlDatabase m_db;
    movimentos::NumeradorVasilhame m_numerador;
    ImpressaoVasilhame m_impressao;
    ModeloVasilhames* m_quantidades;
    movimentos::CadastroVasilhames* m_cadastro;
};

}  // namespace movimentos_ui
