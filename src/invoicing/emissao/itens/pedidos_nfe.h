#pragma once
// The pick of posted sales ("pedidos") to invoice on an NF-e: the lists of sales and of their
// items with the quantity earlier authorised NF-e already invoiced, under the filters the user
// chose (fixed conditions, values bound; no filter, no rows), and the station's selection in
// IMPORTAPEDIDOS_NFE. Each station deletes, writes and reads only its own rows (ESTACAO), so two
// stations picking at once keep their own picks.

#include "platform/currency.h"
#include "platform/decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace nfeitens {

struct FiltroPedidos {
    enum class TipoVenda { Todas, Vista, Prazo };
    enum class TipoEmissao { Todas, Fiscal, NaoFiscal };
    qint64 cliente = 0;  // 0: every customer
    QDate de, ate;       // both or none
    TipoVenda tipoVenda = TipoVenda::Todas;
    TipoEmissao tipoEmissao = TipoEmissao::Todas;
    QString numeroPedido;  // digits, or empty
};

struct PedidoNFe {
    qint64 numero = 0;
    QDate emissao;
    qint64 codigoCliente = 0;
    QString nomeCliente;
    Currency total;
};

struct ItemPedidoNFe {
    qint64 numero = 0;
    qint64 pk = 0;
    qint64 codigoProduto = 0;
    QString nomeProduto;
    Decimal qtd;
    Currency valorTotal;
    Decimal qtdNfe;  // invoiced by authorised NF-e
};

class ImportaPedidosNFe {
public:
    // controlarSaldo: CONTROLAR_SALDO_VENDA; only sales with an item not wholly invoiced are listed.
    ImportaPedidosNFe(QSqlDatabase db, int estacao, bool controlarSaldo);

    // On show: the station's earlier picks are deleted.
    void Abrir();
    static bool AlgumFiltro(const FiltroPedidos& f);
    std::vector<PedidoNFe> Pedidos(const FiltroPedidos& f) const;
    std::vector<ItemPedidoNFe> Itens(const FiltroPedidos& f) const;
    // The customer's name; nothing when the code is unknown ("Código não encontrado").
    std::optional<QString> NomeCliente(qint64 codigo) const;

    // "Pedido já foi importado." when the sale is already picked; empty when added.
    QString Adicionar(const PedidoNFe& p);
    void Remover(qint64 numeroPedido);
    std::vector<PedidoNFe> Selecao() const;
    Currency TotalSelecao() const;
    // "Nenhum pedido selecionado!" with an empty selection; empty when the import may go on.
    QString Importar();
    bool Confirmou() const { return m_confirmou; }

    // The station's picks to import (IMPORTAR true), in the order they were added.
    static std::vector<PedidoNFe> PedidosEscolhidos(QSqlDatabase db, int estacao);

private:
    QSqlDatabase m_db;
    int m_estacao;
    bool m_controlarSaldo;
    bool m_confirmou = false;
};

// The entry form's import of the picked orders (its header from the first pick's customer, then
// each order), reached through this interface; the default imports nothing and says so.
class ImportadorPedidosNFe {
public:
    virtual ~ImportadorPedidosNFe() = default;
    // False with the text to show when the import failed (rolled back whole).
    virtual bool ImportarPedidos(const std::vector<PedidoNFe>& pedidos, QString* erro)
    {
        (void)pedidos;
        if (erro) *erro = QStringLiteral("Importação de pedidos não disponível nesta versão.");
        return false;
    }
};

}  // namespace nfeitens
