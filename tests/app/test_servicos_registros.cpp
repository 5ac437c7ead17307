// The registries' services as the program sets them: the customer history's "Reimprimir Venda"
// reaches the sale's own print.
#include "app/servicos_registros.h"
#include "platform/acesso/controle_acesso.h"
#include "platform/messagebox.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

TEST(ServicosRegistros, ReimpressaoDoHistoricoPelaImpressaoDaVenda)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("servicos_registros"));
    platform::ControleAcesso::CriarTabelas(db);
    platform::ControleAcesso uc(db);
    programa::ServicosRegistros servicos(uc, [db] { return db; });
    platform::ScriptedMessageBox caixas;
    servicos.ReimprimirVenda(987654);
    ASSERT_EQ(caixas.count(), 1);
    // the sale print's own answer, not the notice of a feature not available
    EXPECT_EQ(caixas.last().text, QStringLiteral("Venda de nº 987654 não foi localizada, verifique!"));
}
