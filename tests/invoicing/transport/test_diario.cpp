// The journal widened by model: an NF-e and a CT-e of one number are journalled at once, each held
// by its own lock; each desk lists its own open rows.

#include "apoio_transporte.h"

#include "invoicing/nfe/diario_operacoes.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using namespace nfedesk;

namespace {

TEST(DiarioTransporte, NFeECTeDoMesmoNumeroAoMesmoTempo)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("diario_modelo"));
    transporttest::PrepararBase(db);
    DiarioOperacoes nfe(qvrtest::openConnection(QStringLiteral("diario_modelo_1")), 1, QStringLiteral("UM"));
    DiarioOperacoes cte(qvrtest::openConnection(QStringLiteral("diario_modelo_2")), 2, QStringLiteral("DOIS"));
    OperacaoNFe a;
    a.numero = 10;
    nfe.Abrir(a);
    OperacaoNFe b;
    b.numero = 10;
    b.modelo = 57;
    cte.Abrir(b);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nfe_operacoes WHERE aberta = 'S' AND numero = 10"), {}, db).toInt(), 2);
    ASSERT_EQ(nfe.Abertas().size(), 1u);
    EXPECT_EQ(nfe.Abertas()[0].modelo, 55);
    ASSERT_EQ(cte.Abertas(std::nullopt, 57).size(), 1u);
    EXPECT_EQ(cte.Abertas(std::nullopt, 57)[0].estacao, 2);
    // a second CT-e request of the number is refused naming the station; the NF-e's lock is its own
    OperacaoNFe c;
    c.numero = 10;
    c.modelo = 57;
    try {
        nfe.Abrir(c);
        FAIL() << "aberta duas vezes";
    } catch (const EOperacaoOcupada& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O CT-e 10 está sendo processado na estação 2."));
    }
    EXPECT_FALSE(cte.Travar(1, 10, 55));
    EXPECT_TRUE(cte.Travar(1, 10, 57));
    EXPECT_EQ(DiarioOperacoes::Fechar(db, 1, 10, TipoOperacao::Autorizacao, kOperacaoGravada, 57), 1);
    EXPECT_EQ(nfe.Abertas().size(), 1u);
    EXPECT_TRUE(cte.Abertas(std::nullopt, 57).empty());
}

}  // namespace
