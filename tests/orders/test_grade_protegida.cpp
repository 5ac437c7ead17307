// The entry windows' grids under the program's own application object (its notify decides when a
// widget may be freed), where a window's cell handling meets the toolkit's later turns.
#include "orders/apoio_orders.h"
#include "orders/budgets/edicao_orcamento.h"
#include "orders/budgets/lancamento_orcamento.h"
#include "orders/budgets/tabelas_orcamento.h"
#include "orders/ui/frm_inclusao_orcamento.h"
#include "orders/ui/grade_rascunho.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace teste_grade_protegida {

using namespace orders::orcamentos;
using namespace qvrtest::orders;

class GradeNaAplicacao : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override
    {
        PrepararBase();
        Executar(QStringLiteral("UPDATE produtos SET preco_vista = 10, preco_prazo = 11, custo = 6, usa_tabela_preco = 'N' "
                                "WHERE codigo = 101; UPDATE parametros_orcamento SET permitir_produto_sem_estoque = true "
                                "WHERE estacao = 1"));
        TabelasOrcamento(1).CriarTabelas(Banco());
        TabelasOrcamento(1).Limpar(Banco());
    }
    static SessaoOrcamento sessao()
    {
        SessaoOrcamento s;
        s.estacao = 1;
        s.usuario = QStringLiteral("MARIA");
        s.login = QStringLiteral("maria");
        s.hoje = kHojeOrders;
        return s;
    }
    platform::ScriptedMessageBox caixas;
};

// A code no product has, typed in a new line's cell and confirmed by Enter: its "Código não
// encontrado!" is up while the grid is filled again with fewer rows (the window's refill, queued by
// an earlier cell, runs in the box's loop) and the loop frees what was let go. The editor the cell
// was written from is still being written from: it is freed after the write, never under it (the
// toolkit handed the freed editor its filter back, and the program died).
TEST_F(GradeNaAplicacao, CodigoRecusadoComAGradeRefeitaNaCaixaNaoLiberaOEditorEmUso)
{
    orders::ui::FrmInclusaoOrcamentos f(Banco(), sessao());
    f.impressao = std::make_unique<ImpressaoOrcamento>();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(f.Iniciar());
    QTest::keyClicks(f.codigo_vendedor, QStringLiteral("1"));
    QTest::keyClick(f.codigo_vendedor, Qt::Key_Return);
    f.codigo_cliente->setFocus();
    QTest::keyClicks(f.codigo_cliente, QStringLiteral("1"));
    QTest::keyClick(f.codigo_cliente, Qt::Key_Return);
    QTRY_VERIFY(f.itens->Editando());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("101"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(f.itens->item(0, orders::ui::FrmInclusaoOrcamentos::IProduto)->text(), QStringLiteral("CAFE"));
    QTest::keyClick(&f, Qt::Key_F2);
    QTRY_VERIFY(f.itens->rowCount() == 2 && f.itens->Editando() && f.itens->currentRow() == 1);
    QPointer<QWidget> editor = QApplication::focusWidget();
    ASSERT_NE(editor.data(), nullptr);
    QTest::keyClicks(editor, QStringLiteral("555"));

    struct CaixaQueRefazAGrade : platform::ScriptedMessageBox {
        std::function<void()> aoMostrar;
        bool show(const platform::MessageRequest& r) override
        {
            if (aoMostrar) std::exchange(aoMostrar, {})();
            return ScriptedMessageBox::show(r);
        }
    } caixa;
    bool vivoNaCaixa = false;
    caixa.aoMostrar = [&] {
        Executar(QStringLiteral("DELETE FROM %1 WHERE pk = (SELECT max(pk) FROM %1)").arg(TabelasOrcamento(1).Nome(kItens)));
        f.Carregar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vivoNaCaixa = !editor.isNull();
    };
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(caixa.count() == 1);
    EXPECT_EQ(caixa.last().text, QStringLiteral("Código não encontrado!"));
    EXPECT_TRUE(vivoNaCaixa);
    // let go once the write is over
    QTRY_VERIFY(editor.isNull());
    QTRY_COMPARE(f.itens->rowCount(), 1);
    EXPECT_EQ(f.itens->item(0, orders::ui::FrmInclusaoOrcamentos::IProduto)->text(), QStringLiteral("CAFE"));
}

}  // namespace teste_grade_protegida
