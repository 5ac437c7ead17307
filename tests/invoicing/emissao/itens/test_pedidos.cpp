// The order pick: balances from authorised NF-e only, the filters, and each station's own picks.

#include "itens_fixture.h"

#include "invoicing/emissao/itens/ui/itens_pedidos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using namespace itenstest;
using namespace nfeitens;

// Adds three orders of client 801 to the database fixture. 9001 has no balance left, 9002 still
// has 6 of its 10, and 9003, with lancado 'N' and no lines, is expected in none of the lists.
class PedidosItens : public BancoItens {
protected:
    void SetUp() override
    {
        BancoItens::SetUp();
        // The numbers are fixed, so rows already stored under them would collide with the inserts
        // or add to the balances; the lines go before their headers.
        for (const char* sql : {"DELETE FROM vendas2 WHERE numero IN (9001, 9002, 9003)", "DELETE FROM vendas1 WHERE numero IN (9001, 9002, 9003)"})
            funcoes::ExecuteSQL(QString::fromLatin1(sql), db);
        // 9001 and 9002 differ in both tipo and np, which lets the sale and emission filters below
        // each pick out a single order.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas1 (numero, emissao, codigo_cliente, nome_cliente, total, lancado, tipo, np) VALUES "
                                           "(9001, '2026-12-01', 801, 'CLIENTE TO', 100, 'S', 'V', 'S'), "
                                           "(9002, '2026-12-02', 801, 'CLIENTE TO', 100, 'S', 'P', 'P'), "
                                           "(9003, '2026-12-03', 801, 'CLIENTE TO', 100, 'N', 'V', 'S')"),
                            db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas2 (pk, numero, codigo_produto, nome_produto, qtd, valor_total) VALUES "
                                           "(990001, 9001, 7001, 'PARAFUSO', 10, 100), (990002, 9002, 7001, 'PARAFUSO', 10, 100)"),
                            db);
        // 9001: all 10 invoiced by authorised notes; 9002: 4 authorised, 6 in a note not authorised.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, status) VALUES (61, 1, 'Autorizado o uso da NF-e'), "
                                           "(62, 1, 'Autorizado o uso da NF-e'), (63, 1, 'Gerada'), (64, 1, 'NFe - Cancelada')"),
                            db);
        // Note 62 serves both orders, so quantities must be summed by order line, not by note.
        // 9001 reaches 6 + 4 = 10. For 9002 only the 4 of note 62 count; with notes 63 and 64 the
        // sum would be 16, more than was ordered.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota2 (pk, loja, numero, codigo_produto, qtd, numero_vendas1, pk_vendas2) VALUES "
                                           "(1, 1, 61, 7001, 6, 9001, 990001), (2, 1, 62, 7001, 4, 9001, 990001), "
                                           "(3, 1, 62, 7001, 4, 9002, 990002), (4, 1, 63, 7001, 6, 9002, 990002), "
                                           "(5, 1, 64, 7001, 6, 9002, 990002)"),
                            db);
    }
};

// Keeps the order and any repeats, so the comparisons also check the sequence and that an order
// with several notes is listed once.
std::vector<qint64> numerosPedidos(const std::vector<PedidoNFe>& l)
{
    std::vector<qint64> n;
    for (const auto& p : l) n.push_back(p.numero);
    return n;
}

TEST_F(PedidosItens, SaldoPorNotasAutorizadas)
{
    FiltroPedidos f;
    f.cliente = 801;
    // The last argument keeps only orders with a balance: 9001 drops out at 10 − 10 = 0, while
    // 9002 stays with 10 − 4 = 6.
    ImportaPedidosNFe comSaldo(db, 1, true);
    EXPECT_EQ(numerosPedidos(comSaldo.Pedidos(f)), (std::vector<qint64>{9002}));
    ImportaPedidosNFe todos(db, 1, false);
    EXPECT_EQ(numerosPedidos(todos.Pedidos(f)), (std::vector<qint64>{9001, 9002}));
    const auto itens = todos.Itens(f);
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0].qtdNfe, D("10"));
    // qtdNfe is what authorised notes have already taken, not what is left, hence 4 and not 6.
    EXPECT_EQ(itens[1].qtdNfe, D("4"));
    // A filter with nothing set lists nothing, rather than every order.
    EXPECT_TRUE(todos.Pedidos(FiltroPedidos{}).empty());
    FiltroPedidos vista;
    vista.tipoVenda = FiltroPedidos::TipoVenda::Vista;
    EXPECT_EQ(numerosPedidos(todos.Pedidos(vista)), (std::vector<qint64>{9001}));
    FiltroPedidos naoFiscal;
    naoFiscal.tipoEmissao = FiltroPedidos::TipoEmissao::NaoFiscal;
    // All three orders fall within these dates, so it is the emission kind that leaves 9002 alone.
    naoFiscal.de = QDate(2026, 12, 1);
    naoFiscal.ate = QDate(2026, 12, 31);
    EXPECT_EQ(numerosPedidos(todos.Pedidos(naoFiscal)), (std::vector<qint64>{9002}));
    FiltroPedidos numero;
    numero.numeroPedido = QStringLiteral("9001");
    EXPECT_EQ(numerosPedidos(todos.Pedidos(numero)), (std::vector<qint64>{9001}));
    EXPECT_FALSE(todos.NomeCliente(999).has_value());
}

TEST_F(PedidosItens, SelecaoPorEstacao)
{
    ImportaPedidosNFe e1(db, 1, false), e2(db, 2, false);
    e1.Abrir();
    e2.Abrir();
    FiltroPedidos f;
    f.cliente = 801;
    const auto lista = e1.Pedidos(f);
    // Importar and Adicionar return the message to show, and an empty text means success.
    EXPECT_EQ(e1.Importar(), QStringLiteral("Nenhum pedido selecionado!"));
    EXPECT_TRUE(e1.Adicionar(lista[0]).isEmpty());
    EXPECT_EQ(e1.Adicionar(lista[0]), QStringLiteral("Pedido já foi importado."));
    EXPECT_TRUE(e2.Adicionar(lista[1]).isEmpty());
    // A station opening the dialog again clears only its own picks.
    ImportaPedidosNFe(db, 2, false).Abrir();
    // The picks are kept in the database by station, not in the object: a temporary object has
    // just cleared those of station 2, and e2's pick is gone while station 1 keeps 9001.
    EXPECT_EQ(numerosPedidos(ImportaPedidosNFe::PedidosEscolhidos(db, 1)), (std::vector<qint64>{9001}));
    EXPECT_TRUE(ImportaPedidosNFe::PedidosEscolhidos(db, 2).empty());
    EXPECT_TRUE(e1.Importar().isEmpty());
    EXPECT_TRUE(e1.Confirmou());
    // The repeated pick was refused, so 9001 counts once; twice would give 200.
    EXPECT_EQ(e1.TotalSelecao(), M("100"));
}

TEST_F(PedidosItens, DialogoDePedidos)
{
    platform::ScriptedMessageBox caixas;
    TFrmImportaPedidosNFe d(db, 1, true);
    d.resize(1000, 500);
    d.show();
    EXPECT_EQ(d.Pedidos()->rowCount(), 0);
    d.Cliente()->setText(QStringLiteral("999"));
    // setText does not end the editing of a field as a user would, so the handler is called
    // directly.
    d.ClienteDigitado();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado"));
    EXPECT_TRUE(d.Cliente()->text().isEmpty());
    d.Cliente()->setText(QStringLiteral("801"));
    d.ClienteDigitado();
    EXPECT_EQ(d.NomeCliente()->text(), QStringLiteral("CLIENTE TO"));
    // The dialog was built to show only orders with a balance, so 9001 is left out and row 0 is
    // 9002.
    ASSERT_EQ(d.Pedidos()->rowCount(), 1);
    EXPECT_EQ(d.Itens()->item(0, 5)->text(), QStringLiteral("4,00"));
    d.BotaoImportar()->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum pedido selecionado!"));
    d.AdicionarPedido(0);
    d.AdicionarPedido(0);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Pedido já foi importado."));
    EXPECT_EQ(d.Selecao()->rowCount(), 1);
    // The second AdicionarPedido(0) added nothing, so the footer shows the total of one order.
    EXPECT_EQ(d.Rodape()->text(), QStringLiteral("100,00"));
    d.BotaoImportar()->click();
    EXPECT_TRUE(d.confirmou());

    // The pick handed to the entry form's import; until it exists the default says so.
    ImportadorPedidosNFe semImportacao;
    // The callback receives the dialog and works it in the user's place, returning true as if
    // accepted. The cast is to a reference, so a dialog of another type throws instead of giving a
    // null pointer.
    const bool importou = ExecutarImportarPedido(db, 1, true, semImportacao, [](QDialog& dlg) {
        auto& p = dynamic_cast<TFrmImportaPedidosNFe&>(dlg);
        p.NumeroPedido()->setText(QStringLiteral("9002"));
        p.CarregaGrid();
        p.AdicionarPedido(0);
        p.BotaoImportar()->click();
        return true;
    });
    // False although the pick was confirmed, because the result also depends on the importer, and
    // the default one only gives its message.
    EXPECT_FALSE(importou);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Importação de pedidos não disponível nesta versão."));
}

}  // namespace
