// The shared customer and plate look-ups: the dialogs' settings, the chosen code, and their
// queries on the real database (active customers only).

#include "invoicing/nfe/pesquisas_gerais.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QSqlField>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

using namespace UFuncoesGerais;

// Builds the one-column row that the fake dialogs below hand back as the user's choice. Only
// codigo is present, so the look-ups under test get nothing else to read from it.
QSqlRecord registroComCodigo(const QVariant& codigo)
{
    QSqlRecord r;
    QSqlField f(QStringLiteral("codigo"), QMetaType(QMetaType::LongLong));
    f.setValue(codigo);
    // The record keeps its own copy of the field, so the value has to be set before this append.
    r.append(f);
    return r;
}

TEST(PesquisasGerais, DialogosDeClientesEPlacas)
{
    const shell::ConfigPesquisa c = ConfigPesquisaClientes();
    EXPECT_EQ(c.titulo, QStringLiteral("Pesquisa de Clientes"));
    EXPECT_EQ(c.filtro, QStringLiteral("ATIVO = TRUE"));
    EXPECT_EQ(c.colunaPesquisa, QStringLiteral("nome"));
    EXPECT_EQ(c.tipo, shell::TPesquisaDadosTipoPesquisa::pdAvancada);
    // The whole list is compared, so a missing, extra or reordered caption fails here.
    EXPECT_EQ(c.descricoes, (QStringList{QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Cidade-UF"),
                                         QStringLiteral("CNPJ"), QStringLiteral("CPF")}));
    EXPECT_EQ(c.comprimento, 1040);
    EXPECT_EQ(c.largura, 720);
    const shell::ConfigPesquisa p = ConfigPesquisaPlacas();
    EXPECT_EQ(p.titulo, QStringLiteral("Pesquisa de Placa"));
    EXPECT_EQ(p.colunaPesquisa, QStringLiteral("nome_cliente"));
    EXPECT_EQ(p.descricoes.front(), QStringLiteral("Código,"));
    EXPECT_EQ(p.descricoes.back(), QStringLiteral("Nome"));

    // the chosen row's code; cancelled, no code or the typed kind: 0, the dialog not run for the typed kind
    int execucoes = 0;
    const auto escolhe = [&execucoes](QVariant codigo) {
        return ExecutorPesquisaGeral([&execucoes, codigo](const shell::ConfigPesquisa&) -> std::optional<QSqlRecord> {
            ++execucoes;
            if (!codigo.isValid())
                return std::nullopt;
            return registroComCodigo(codigo);
        });
    };
    EXPECT_EQ(PesquisarCliente(TTipoPesquisa::wPesquisaDados, escolhe(7)), 7);
    EXPECT_EQ(PesquisarPlacas(TTipoPesquisa::wPesquisaDados, escolhe(12)), 12);
    // QVariant() takes the cancelled path, while the 0 on the next line comes back inside a chosen
    // row; both must end as 0.
    EXPECT_EQ(PesquisarCliente(TTipoPesquisa::wPesquisaDados, escolhe(QVariant())), 0);
    EXPECT_EQ(PesquisarCliente(TTipoPesquisa::wPesquisaDados, escolhe(0)), 0);
    // One run for each of the four look-ups above. The same total after the next two calls shows
    // that their 0 did not come from the executor, which would have offered 7.
    EXPECT_EQ(execucoes, 4);
    EXPECT_EQ(PesquisarCliente(TTipoPesquisa::wPesquisaQuery, escolhe(7)), 0);
    EXPECT_EQ(PesquisarPlacas(TTipoPesquisa::wPesquisaQuery, escolhe(7)), 0);
    EXPECT_EQ(execucoes, 4);
}

TEST(PesquisasGerais, ConsultasNoBanco)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("pesquisas_gerais"));
    // Clears the fixed codes so that the inserts below do not meet rows left by an earlier run.
    // Vehicles go before the clients they refer to through codigo_cliente.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM veiculos WHERE codigo IN (9701, 9702)"), db);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE codigo IN (9701, 9702)"), db);
    // Both names begin with ZULMIRA and differ in ativo, so a search by name tells them apart only
    // if the active filter is applied.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, ativo, nome_cidade, nome_estado, cpf) VALUES "
                                       "(9701, 'ZULMIRA PESQUISADA', true, 'SANTOS', 'SP', '12345678909'), "
                                       "(9702, 'ZULMIRA INATIVA', false, 'SANTOS', 'SP', '')"),
                        db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO veiculos (codigo, placa, codigo_cliente, nome_cliente) VALUES "
                                       "(9701, 'ABC1D23', 9701, 'ZULMIRA PESQUISADA')"),
                        db);
    // each dialog's own query: by its first column searched, the typed value bound
    const auto achados = [&db](const shell::ConfigPesquisa& c, const QString& texto) {
        // The column searched comes from the settings' colunaPesquisa, turned into an index, so
        // each dialog is tried on its own default column.
        shell::TPesquisaDados p(db, c);
        const shell::TPesquisaDados::Consulta q = p.Avancada(p.IndiceColunaPesquisa(), texto);
        // The query's error text is printed on failure, and the run goes on to the statement
        // below.
        EXPECT_TRUE(q.erro.isEmpty()) << q.erro.toStdString();
        QSqlQuery s(db);
        funcoes::Executa(s, q.sql, q.parametros);
        QStringList linhas;
        // Each row becomes its codigo, a space and the third selected column, read by position, so
        // a change in the order of the selected columns shows up in the results.
        while (s.next())
            linhas << s.record().value(QStringLiteral("codigo")).toString() + QLatin1Char(' ') + s.value(2).toString();
        return linhas;
    };
    // Lower-case text must find the upper-case name. The full list is compared: 9702 must be
    // absent, and another active client matching zulmira would also fail this. City and state
    // arrive joined, SANTOS and SP giving SANTOS - SP.
    EXPECT_EQ(achados(ConfigPesquisaClientes(), QStringLiteral("zulmira")), QStringList{QStringLiteral("9701 SANTOS - SP")});
    EXPECT_EQ(achados(ConfigPesquisaPlacas(), QStringLiteral("zulmira")), QStringList{QStringLiteral("9701 9701")});
    // the products' dialog, simple or advanced: active products by name, every column it selects there
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo IN (970101, 970102)"), db);
    // The same pairing as for the clients: 970101 is active and 970102 is not, with different
    // units, so the expected 970101 UN can only be the active row.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, ativo) VALUES (970101, 'ZULMIRA CANETA', 'UN', "
                                       "true), (970102, 'ZULMIRA LAPIS', 'CX', false)"),
                        db);
    // Both modes must give the same single row; the flag is printed on failure to show which one
    // broke.
    for (const bool avancada : {false, true})
        EXPECT_EQ(achados(ConfigPesquisaProdutos(avancada), QStringLiteral("zulmira")), QStringList{QStringLiteral("970101 UN")})
            << avancada;
}

}  // namespace
