#pragma once
// TFrmImportaPedidosNFe ("Importação de Pedidos na NFe"): the filters, the posted sales with
// their items and invoiced quantities, and the station's selection with its footer sum, over
// ImportaPedidosNFe. ExecutarImportarPedido is the item page's "Importar Pedido": the dialog, its
// offer again when no pick can be read, and the picks handed to the entry form's import.

#include "invoicing/emissao/itens/pedidos_nfe.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace nfeitens {

class TFrmImportaPedidosNFe : public QDialog {
    Q_OBJECT
public:
    TFrmImportaPedidosNFe(QSqlDatabase db, int estacao, bool controlarSaldo, QWidget* parent = nullptr);

    ImportaPedidosNFe& Importacao() { return m_importa; }
    bool confirmou() const { return m_importa.Confirmou(); }

    QLineEdit* Cliente() const { return m_cliente; }
    QLabel* NomeCliente() const { return m_nomeCliente; }
    QComboBox* TipoVenda() const { return m_tipoVenda; }
    QComboBox* TipoEmissao() const { return m_tipoEmissao; }
    QLineEdit* NumeroPedido() const { return m_numero; }
    QCheckBox* Periodo() const { return m_periodo; }
    QDateEdit* De() const { return m_de; }
    QDateEdit* Ate() const { return m_ate; }
    QTableWidget* Pedidos() const { return m_pedidos; }
    QTableWidget* Itens() const { return m_itens; }
    QTableWidget* Selecao() const { return m_selecao; }
    QLabel* Rodape() const { return m_rodape; }
    QPushButton* BotaoImportar() const { return m_importar; }

    FiltroPedidos Filtro() const;
    // CarregaGrid: both lists again under the filters.
    void CarregaGrid();
    // Picks the listed sale of that row.
    void AdicionarPedido(int linha);
    void RemoverSelecionado(int linha);
    void ClienteDigitado();

private:
    void mostrarItens();
    void mostrarSelecao();

    ImportaPedidosNFe m_importa;
    std::vector<PedidoNFe> m_lista;
    std::vector<ItemPedidoNFe> m_listaItens;
    QLineEdit* m_cliente;
    QLabel* m_nomeCliente;
    QCheckBox* m_periodo;
    QDateEdit* m_de;
    QDateEdit* m_ate;
    QComboBox* m_tipoVenda;
    QComboBox* m_tipoEmissao;
    QLineEdit* m_numero;
    QTableWidget* m_pedidos;
    QTableWidget* m_itens;
    QTableWidget* m_selecao;
    QLabel* m_rodape;
    QPushButton* m_importar;
};

// Runs the order pick until the picks can be read or the user gives up, then hands them to the
// importer. The dialog is shown by `executar` (modally in the program). True when imported.
bool ExecutarImportarPedido(QSqlDatabase db, int estacao, bool controlarSaldo, ImportadorPedidosNFe& importador,
                            const std::function<bool(QDialog&)>& executar, QWidget* parent = nullptr);

}  // namespace nfeitens
