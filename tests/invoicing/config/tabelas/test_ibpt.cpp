// The tax-estimate reader on a small file made to the layout, and the import that replaces ncm as a
// whole or not at all.
#include "invoicing/config/tabelas/ibpt.h"
#include "invoicing/config/tabelas/importacao_ncm.h"

#include "platform/cp1252.h"
#include "platform/exception.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QFile>

#include <gtest/gtest.h>

using fiscalconfig::LerTabelaIbpt;
using fiscalconfig::RegistroIbpt;
using fiscalconfig::TabelaIbpt;

namespace {

QByteArray fixtureIbpt()
{
    QFile f(QStringLiteral(QVR_FIXTURES_TABELAS "/ibpt_pequena.csv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QSqlDatabase bancoIbpt()
{
    const QString nome = QStringLiteral("tabelas_ibpt");
    if (!QSqlDatabase::contains(nome)) qvrtest::openConnection(nome);
    return QSqlDatabase::database(nome);
}

// A generated table of n NCM codes (and a service code that is never loaded).
TabelaIbpt geradaIbpt(int n)
{
    TabelaIbpt t;
    t.versao = QStringLiteral("26.1.A");
    for (int i = 0; i < n; ++i) {
        RegistroIbpt r;
        r.codigo = QStringLiteral("%1").arg(10000000 + i);
        r.descricao = QStringLiteral("PRODUTO %1").arg(i);
        r.nacional = Decimal::fromString(u"13.45");
        r.importado = Decimal::fromString(u"15.45");
        r.estadual = Decimal::fromString(u"18");
        r.municipal = Decimal();
        r.linha = i + 2;
        t.registros.append(r);
    }
    RegistroIbpt s;
    s.codigo = QStringLiteral("0101");
    t.registros.append(s);
    return t;
}

int contaNcm(QSqlDatabase db) { return funcoes::ValorSQL(QStringLiteral("select count(*) from ncm"), {}, db).toInt(); }

class ImportacaoNcm : public ::testing::Test {
protected:
    void SetUp() override
    {
        funcoes::ExecuteSQL(QStringLiteral("delete from ncm"), db);
        funcoes::ExecuteSQL(QStringLiteral("insert into ncm (ncm, versao, descricao) values ('99999999', 'ANT', 'ANTIGA')"), db);
    }
    QSqlDatabase db = bancoIbpt();
};

}  // namespace

TEST(LeitorIbpt, ReadsTheLayoutsRecordsAndSkipsTheRest)
{
    const TabelaIbpt t = LerTabelaIbpt(fixtureIbpt());
    EXPECT_EQ(t.versao, QStringLiteral("26.1.A"));
    ASSERT_EQ(t.registros.size(), 5);  // the short line and the one without table type are skipped
    EXPECT_EQ(t.registros[0].codigo, QStringLiteral("01012100"));
    EXPECT_EQ(t.registros[0].descricao, QStringLiteral("Cavalos reprodutores; de raca pura"));
    EXPECT_EQ(t.registros[0].nacional.toString(2), QStringLiteral("13.45"));
    EXPECT_EQ(t.registros[0].estadual.toString(2), QStringLiteral("18.00"));
    EXPECT_EQ(t.registros[1].excecao, QStringLiteral("01"));
    EXPECT_EQ(t.registros[1].descricao, QStringLiteral("Outros cavalos d'agua"));
    EXPECT_EQ(t.registros[2].codigo, QStringLiteral("0102210010"));
    EXPECT_EQ(t.registros[3].descricao, QStringLiteral("Bovinos \"puros\" prenhes"));
    EXPECT_EQ(t.registros[3].nacional.toString(2), QStringLiteral("0.00"));  // "x" is no number
    EXPECT_EQ(t.registros[3].municipal.toString(2), QStringLiteral("2.50"));
    EXPECT_EQ(t.registros[3].linha, 7);
    // only the 8-character codes become rows
    EXPECT_EQ(fiscalconfig::RegistrosNcm(t).size(), 3);
}

TEST(LeitorIbpt, DecodesUtf8OrWindows1252)
{
    const QString linha = QStringLiteral("h\n01012100;;0;Açúcar;1;2;3;4;a;b;c;1.0;d\n");
    EXPECT_EQ(LerTabelaIbpt(linha.toUtf8()).registros.value(0).descricao, QStringLiteral("Açúcar"));
    EXPECT_EQ(LerTabelaIbpt(Cp1252::encode(linha)).registros.value(0).descricao, QStringLiteral("Açúcar"));
}

TEST_F(ImportacaoNcm, ReplacesTheTableInBatchesOf1500)
{
    for (const auto& [n, lotes] : {std::pair{1500, 1}, std::pair{3000, 2}, std::pair{3001, 3}}) {
        SCOPED_TRACE(n);
        std::vector<int> passos;
        const auto r = fiscalconfig::ImportarNcm(db, geradaIbpt(n), [&](int feitos, int total) {
            passos.push_back(feitos);
            EXPECT_EQ(total, n);
        });
        EXPECT_EQ(r.inseridos, n);
        EXPECT_EQ(r.lotes, lotes);
        EXPECT_EQ(static_cast<int>(passos.size()), lotes);
        EXPECT_EQ(contaNcm(db), n);
    }
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select versao || '|' || ex || '|' || aliq_nac || '|' || paliq_est from ncm where ncm = '10000000'"), {}, db)
                  .toString(),
              QStringLiteral("261A|0|13.45|18.00"));
}

TEST_F(ImportacaoNcm, TheFixtureKeepsApostrophesAndExceptions)
{
    fiscalconfig::ImportarNcm(db, LerTabelaIbpt(fixtureIbpt()));
    EXPECT_EQ(contaNcm(db), 3);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select descricao || '|' || ex from ncm where ncm = '01012900'"), {}, db).toString(),
              QStringLiteral("Outros cavalos d'agua|1"));
}

TEST_F(ImportacaoNcm, AFailureOrAFileWithoutCodesLeavesTheTable)
{
    TabelaIbpt falha = geradaIbpt(3000);
    falha.registros[2200].nacional = Decimal::fromString(u"123456");  // too wide for the column: the second batch fails
    EXPECT_THROW(fiscalconfig::ImportarNcm(db, falha), Exception);
    TabelaIbpt semCodigos;
    semCodigos.registros = {geradaIbpt(0).registros};
    EXPECT_THROW(fiscalconfig::ImportarNcm(db, semCodigos), Exception);
    TabelaIbpt excecao = geradaIbpt(2);
    excecao.registros[1].excecao = QStringLiteral("A1");
    EXPECT_THROW(fiscalconfig::ImportarNcm(db, excecao), Exception);
    EXPECT_EQ(contaNcm(db), 1);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select ncm from ncm"), {}, db).toString(), QStringLiteral("99999999"));
}
