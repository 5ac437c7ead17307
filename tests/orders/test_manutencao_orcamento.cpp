// The budget maintenance list: the period and sale filters, the profit over cost with each
// discount counted once, the row states, and the window's commands by keys.
#include "orders/apoio_orders.h"
#include "orders/budgets/manutencao_orcamento.h"
#include "orders/ui/frm_manutencao_orcamento.h"
#include "platform/messagebox.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace teste_manutencao_orcamento {

using namespace orders::orcamentos;
using namespace qvrtest::orders;

class ManutencaoOrcamentoTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override
    {
        PrepararBase();
        // 1: finalised, unsold, cost 20 for a net cash total of 27 (a discount of 3 already taken);
        // 2: open and sold, no cost; 3: finalised, old.
        Executar(QStringLiteral(
            "INSERT INTO orcamentos1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
            "total_vista, total_prazo, lancado, venda) VALUES (1, '2026-03-09', 1, 'ANA', 1, 'JOAO', 27, 30, 'S', 'N'), "
            "(2, '2026-03-10', 1, 'ANA', 1, 'JOAO', 10, 11, 'N', 'S'), (3, '2025-01-01', 1, 'ANA', 1, 'JOAO', 5, 5, 'S', 'N');"
            "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, qtd, custo_un, valor_un_vista, desconto, "
            "valor_total_vista) VALUES (1, 101, 'CAFE', 2, 10, 15, 3, 27), (2, 101, 'CAFE', 1, 0, 10, 0, 10)"));
    }
    platform::ScriptedMessageBox caixas;
};

QString numeros(const std::vector<LinhaManutencaoOrcamento>& v)
{
    QStringList s;
    for (const auto& l : v) s << QString::number(l.numero) + QLatin1Char(':') + l.lucro.toString(2);
    return s.join(QLatin1Char(' '));
}

TEST_F(ManutencaoOrcamentoTeste, PeriodoFiltroELucro)
{
    const QDate de = kHojeOrders.addDays(-15);
    struct Caso {
        std::optional<QDate> de;
        FiltroOrcamentos filtro;
        const char* esperado;
    };
    for (const Caso& c : {Caso{de, FiltroOrcamentos::Todos, "1:35.00 2:0.00"}, Caso{de, FiltroOrcamentos::Finalizados, "2:0.00"},
                          Caso{de, FiltroOrcamentos::EmAberto, "1:35.00"},
                          Caso{std::nullopt, FiltroOrcamentos::EmAberto, "1:35.00 3:0.00"}})
        EXPECT_EQ(numeros(ListarOrcamentos(Banco(), c.de, kHojeOrders, c.filtro)), QString::fromLatin1(c.esperado));
}

TEST_F(ManutencaoOrcamentoTeste, TelaPorTeclas)
{
    SessaoOrcamento s;
    s.estacao = 1;
    s.hoje = kHojeOrders;
    orders::ui::FrmManutencaoOrcamentos f(Banco(), s);
    f.impressao = std::make_unique<ImpressaoOrcamento>();
    int aberturas = 0;
    f.abrirInclusao = [&] { ++aberturas; };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.lista->rowCount(), 2);
    // The cursor on the newest budget, open: no reversal, print refused.
    EXPECT_EQ(f.Atual()->numero, 2);
    EXPECT_EQ(f.lista->item(1, 0)->background().color(), QColor(255, 128, 128));
    EXPECT_FALSE(f.estornar->isEnabled());
    QTest::keyClick(f.lista, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Impossível imprimir Orçamento! não Foi Finalizado!"));
    f.lista->setCurrentCell(0, 0);
    EXPECT_TRUE(f.estornar->isEnabled());
    EXPECT_EQ(f.lista->item(0, 17)->text(), QStringLiteral(" 35,00%"));
    // Duplicate: asked, copied into the work tables, the entry screen opened, the list closed.
    caixas.answer(true);
    QTest::keyClick(f.lista, Qt::Key_F2);
    EXPECT_EQ(caixas.shown()[caixas.count() - 2].text, QStringLiteral("Deseja duplicar o orcamento de nº 1 selecionada?"));
    EXPECT_EQ(aberturas, 1) << caixas.last().text.toStdString();
    EXPECT_EQ(TabelasOrcamento(1).Linhas(Banco(), kItens), 1);
    EXPECT_FALSE(f.isVisible());
}

}  // namespace teste_manutencao_orcamento
