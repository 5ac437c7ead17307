// The kit report laid out on the report engine from the kit's datasets.
#include "products/kits.h"
#include "products/ui/relatorio_kit.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using funcoes::ExecuteSQL;

namespace {
// Looks the connection up by name, so the test must have opened "kit" before calling it.
QSqlDatabase bancoKit() { return QSqlDatabase::database(QStringLiteral("kit")); }
}  // namespace

TEST(RelatorioKit, KitComponentesETotaisNaPagina)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("kit"));
    // Rows already in the table could add to the totals checked below.
    ExecuteSQL(QStringLiteral("DELETE FROM produtos_kit"), {}, db);
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un) VALUES (501, 'KIT FIXACAO', 'KT'), "
                              "(502, 'PARAFUSO 6MM', 'UN'), (503, 'BUCHA 6MM', 'UN')"),
               {}, db);
    // The third row puts a component under product 502. Its totals of 1 appear nowhere in kit 501,
    // so a printed 1,00 would show that the filter by kit had failed.
    ExecuteSQL(QStringLiteral("INSERT INTO produtos_kit (codigo_produto, codigo_produto_kit, nome_produto_kit, qtd, "
                              "preco_vista_total, preco_prazo_total, custo_total) VALUES "
                              "(501, 502, 'PARAFUSO 6MM', 10, 5.00, 5.50, 2.00), (501, 503, 'BUCHA 6MM', 10, 10.00, 10.50, 8.00), "
                              "(502, 503, 'BUCHA 6MM', 1, 1, 1, 1)"),
               {}, db);
    ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_nomefantasia) VALUES (1, 1, 'LOJA KIT')"),
               {}, db);
    const kits::RelatorioKit dados = kits::DadosRelatorioKit(bancoKit(), 501);
    EXPECT_EQ(dados.empresa, QStringLiteral("LOJA KIT"));
    std::unique_ptr<report::Relatorio> r = produtos_ui::MontarRelatorioKit(bancoKit(), dados);
    EXPECT_EQ(r->parametro(QStringLiteral("Pcabecalho")), QStringLiteral("Relatório De Kit de Produto"));
    EXPECT_EQ(r->parametro(QStringLiteral("Pempresa")), QStringLiteral("LOJA KIT"));
    const report::Documento d = report::gerar(*r);
    // Must stop the test here, since the next line indexes the first page.
    ASSERT_EQ(d.paginas.size(), 1u);
    const QStringList t = d.paginas[0].textos();
    // Quantities print with three decimals and amounts with two, both with a comma. The totals add
    // up the two components: 5.00 + 10.00 = 15,00 at the cash price and 5.50 + 10.50 = 16,00 in
    // instalments.
    for (const char* esperado : {"LOJA KIT", "Relatório De Kit de Produto", "Kit: 501 - KIT FIXACAO (KT)", "PARAFUSO 6MM",
                                 "BUCHA 6MM", "10,000", "5,00", "10,50", "15,00", "16,00", "10,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.join(QLatin1Char('|')).toStdString();
    // Only this kit's components: the other kit's line (1,00) is not there.
    EXPECT_FALSE(t.contains(QStringLiteral("1,00")));
    // An unknown kit prints an empty page, never fails.
    std::unique_ptr<report::Relatorio> vazio = produtos_ui::MontarRelatorioKit(bancoKit(), kits::DadosRelatorioKit(bancoKit(), 777));
    EXPECT_NO_THROW(report::gerar(*vazio));
    // Run as the form runs it: to the preview the user chose.
    report::HostSaidaRoteiro host;
    // The host is not passed in. Constructing it is enough for the output to reach it, so it has
    // to exist before this call and stay alive until its previews are counted.
    const report::ResultadoSaida s = produtos_ui::ImprimirRelatorioKit(bancoKit(), dados);
    EXPECT_TRUE(s.executado);
    EXPECT_TRUE(s.erro.isEmpty()) << s.erro.toStdString();
    EXPECT_EQ(host.visualizados.size(), 1u);
}
