// The central-server export against a second database of the cluster: the first run creates the
// tables (the stores' one too) and copies the day, the second refuses; a connection cut mid-copy
// leaves nothing and a rerun copies once; two runs of one day at once copy once; the CNPJ is trimmed for the
// look-up, the checks and the rows alike.
#include "exchange/central/exportacao.h"
#include "products/ferramentas/central.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace exchange;
using funcoes::ExecuteSQL;

namespace {

// Day that the fixture rows carry and exportar() sends. Several checks spell it out as
// '2024-03-05' or 05/03/2024, so a change here has to reach those literals too.
const QDate kDia(2024, 3, 5);
const QString kCnpj = QStringLiteral("12.345.678/0001-90");

// Looked up by name at each call instead of kept, so a connection opened again under the same name
// is the one the next call gets; the test that cuts the central connection depends on this.
QSqlDatabase local() { return QSqlDatabase::database(QStringLiteral("central_local")); }
QSqlDatabase remoto() { return QSqlDatabase::database(QStringLiteral("central_remoto")); }

// A query that fails, or returns no row, gives "<error text>" rather than an empty string, so a
// failed comparison prints the reason. One test uses the leading '<' to prove that a table does
// not exist. A null value comes back as an empty string.
QString valorC(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) return QStringLiteral("<%1>").arg(q.lastError().text());
    return q.value(0).toString();
}

// Counts under the bare CNPJ unless told otherwise. The "<...>" of a failed query converts to 0,
// so an expected 0 is met by an empty table and by an absent one alike.
int contar(const QString& tabela, const QString& cnpj = kCnpj)
{
    return valorC(remoto(), QStringLiteral("select count(*) from %1 where cnpj = '%2'").arg(tabela, cnpj)).toInt();
}

// Fixture with two databases: the local store and a central one that starts each test with only
// the stores' table and one store in it. The local day is rebuilt each time as 3 products, 1
// closed register, 2 sales with one item each and 1 register movement, and the counts expected in
// the tests come from these numbers.
class Central : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qvrtest::openConnection(QStringLiteral("central_local"));
        // The counter gives each run of the suite in one process its own database, central0 and
        // then central1, when GoogleTest repeats the tests.
        static int n = 0;
        banco = qvrtest::createDatabase(QStringLiteral("central%1").arg(n++), false);
    }
    void SetUp() override
    {
        // Opened for every test, since one of them ends the server process behind this connection.
        QSqlDatabase r = qvrtest::openConnection(QStringLiteral("central_remoto"), &banco);
        QSqlQuery q(r);
        // With the export's tables gone, the first export of a test has to create them, unless the
        // test calls CriarTabelasFaltantes itself.
        q.exec(QStringLiteral("drop table if exists loja, estoqueconsolidado, vendasconsolidado, itensconsolidado, "
                              "caimov1consolidado, caixaconsolidado"));
        ExecuteSQL(QStringLiteral("create table loja (codigo serial primary key, cnpj varchar(20))"), r);
        ExecuteSQL(QStringLiteral("insert into loja (cnpj) values (:c)"), {{":c", kCnpj}}, r);
        // Items go before their sales and stock rows before their products, an order that holds
        // even where a foreign key ties them.
        ExecuteSQL(QStringLiteral("delete from vendas2; delete from vendas1; delete from caimov1; delete from caixa; "
                                  "delete from produtos_estoque; delete from produtos"),
                   local());
        // Thirteen-digit codes do not fit a 32-bit integer, and the Ç does not fit ASCII, so a
        // narrow column or a wrong encoding on the central side shows up in the checks.
        for (int i = 1; i <= 3; ++i)
            ExecuteSQL(QStringLiteral("insert into produtos (codigo, nome, un, estoque, custo, preco_vista, preco_prazo) values "
                                      "(:c, :n, 'KG', 10.5, 2.25, 4.5, 5)"),
                       {{":c", 7890000000000LL + i}, {":n", QStringLiteral("PRODUTO Ç %1").arg(i)}}, local());
        // The day needs a register: without this row the export ends in SemCaixa, as
        // FalhasAntesDeCopiar shows.
        caixa(1, 1, kDia, QStringLiteral("S"));
        for (int v = 1; v <= 2; ++v) {
            ExecuteSQL(QStringLiteral("insert into vendas1 (numero, estacao, np, emissao, tipo, nome_cliente, nome_vendedor, total, "
                                      "sub_total) values (:n, 1, 'P', :d, 'V', 'JOÃO', 'ANA', 12.5, null)"),
                       {{":n", v}, {":d", kDia}}, local());
            // 2.5 at 5 gives the sale's 12.5, and the two sales together give the 25 of the
            // register movement below.
            ExecuteSQL(QStringLiteral("insert into vendas2 (numero, codigo_produto, nome_produto, un, custo_un, valor_un, valor_total, "
                                      "qtd) values (:n, 7890000000001, 'PRODUTO Ç 1', 'KG', 2.25, 5, 12.5, 2.5)"),
                       {{":n", v}}, local());
        }
        // The E'' string turns \t into a real tab, a character that a tab-separated transfer has
        // to escape to keep the columns apart.
        ExecuteSQL(QStringLiteral("insert into caimov1 (estacao, numero, data, operacao, total, historico) values "
                                  "(1, 1, :d, 'V', 25, E'linha\\tcom tab')"),
                   {{":d", kDia}}, local());
    }
    static void caixa(int numero, int estacao, const QDate& data, const QString& fechado)
    {
        ExecuteSQL(QStringLiteral("insert into caixa (numero, estacao, data, fechado, abertura_total) values (:n, :e, :d, :f, 100)"),
                   {{":n", numero}, {":e", estacao}, {":d", data}, {":f", fechado}}, local());
    }
    static ResultadoExportacao exportar(const QString& cnpj = kCnpj, HostExportacao h = {})
    {
        return ExportarDia(local(), remoto(), cnpj, kDia, h);
    }
    // Filled once by SetUpTestSuite and passed by address to each connection to the central
    // database, the ones opened inside threads included.
    static inline qvrtest::DbParams banco;
};

TEST_F(Central, PrimeiraCriaSegundaCopiaTerceiraRecusa)
{
    // the first run on a new central database creates its tables and copies in the same run,
    // telling both
    QStringList etapas;
    HostExportacao h;
    // The two parts of a step are joined, so the check further down finds its text wherever the
    // export divides it.
    h.etapa = [&](const QString& a, const QString& b) { etapas << a + b; };
    ResultadoExportacao r;
    // The result leaves through the captured r, so one run yields both the count and the outcome;
    // a second call made just to get the result would be refused as already exported.
    const int viagens = qvrtest::Viagens(remoto(), [&] { r = exportar(kCnpj, h); });
    ASSERT_TRUE(r.Ok()) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, kMsgExportado + QStringLiteral("\rTabelas criadas no servidor central: Produtos, Vendas, Itens, "
                                                         "Movimentação, Caixa.\rRegistros copiados: Produtos: 3, Vendas: 2, "
                                                         "Itens: 2, Movimentação: 1, Caixa: 1."));
    EXPECT_EQ(r.linhas.at(QStringLiteral("EstoqueConsolidado")), 3);
    EXPECT_EQ(contar(QStringLiteral("estoqueconsolidado")), 3);
    EXPECT_EQ(contar(QStringLiteral("vendasconsolidado")), 2);
    EXPECT_EQ(contar(QStringLiteral("itensconsolidado")), 2);
    EXPECT_EQ(contar(QStringLiteral("caimov1consolidado")), 1);
    EXPECT_EQ(contar(QStringLiteral("caixaconsolidado")), 1);
    // quantities keep their decimals; codes as wide as the product key; text and nulls as they were
    EXPECT_EQ(valorC(remoto(), QStringLiteral("select qtd::text || '|' || codigo_produto from itensconsolidado limit 1")),
              QStringLiteral("2.500|7890000000001"));
    EXPECT_EQ(valorC(remoto(), QStringLiteral("select nome from estoqueconsolidado order by codigo limit 1")), QStringLiteral("PRODUTO Ç 1"));
    EXPECT_EQ(valorC(remoto(), QStringLiteral("select historico from caimov1consolidado")), QStringLiteral("linha\tcom tab"));
    // The fixture gives sub_total as null, and the central row is expected to read 0.00.
    EXPECT_EQ(valorC(remoto(), QStringLiteral("select sub_total::text from vendasconsolidado limit 1")), QStringLiteral("0.00"));
    EXPECT_EQ(valorC(remoto(), QStringLiteral("select count(*) from vendasconsolidado where data = '2024-03-05' and emissao = '2024-03-05'")),
              QStringLiteral("2"));
    EXPECT_TRUE(etapas.contains(QStringLiteral("Transferindo dados da Tabela Produtos")));
    // a statement per table and a few around them (the creations included), whatever the number of rows
    EXPECT_LE(viagens, 40);
    // The range runs one day to each side of the exported one, so a neighbouring date listed by
    // mistake would fail the comparison.
    EXPECT_EQ(ferramentas::DatasTransferidas(remoto(), kCnpj, kDia.addDays(-1), kDia.addDays(1)), QList<QDate>{kDia});

    // Same day and same store again: the refusal has to leave the counts of the first run as they
    // were.
    r = exportar();
    EXPECT_EQ(r.situacao, SituacaoExportacao::JaExportado);
    EXPECT_EQ(r.mensagem, kMsgJaExportado);
    EXPECT_EQ(contar(QStringLiteral("estoqueconsolidado")), 3);
    EXPECT_EQ(contar(QStringLiteral("vendasconsolidado")), 2);
}

// A central database with nothing in it: the stores' table is made with this store and the day is
// copied in that one run.
TEST_F(Central, ServidorNovoSemTabelaDeLojas)
{
    QSqlQuery(remoto()).exec(QStringLiteral("drop table loja"));
    // The blank at the end goes through the creation of the store's row as well. The string_agg
    // below joins every CNPJ in the table, so it catches an untrimmed value and a second row in
    // one comparison.
    const ResultadoExportacao r = exportar(kCnpj + QStringLiteral(" "));
    ASSERT_TRUE(r.Ok()) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Tabelas criadas no servidor central: Lojas, Produtos")))
        << r.mensagem.toStdString();
    EXPECT_EQ(valorC(remoto(), QStringLiteral("select string_agg(cnpj, ',') from loja")), kCnpj);
    EXPECT_EQ(contar(QStringLiteral("vendasconsolidado")), 2);
}

TEST_F(Central, FalhasAntesDeCopiar)
{
    ExecuteSQL(QStringLiteral("delete from caixa"), local());
    EXPECT_EQ(exportar().situacao, SituacaoExportacao::SemCaixa);
    // The register is still missing here, yet the answer is the unknown store: with both problems
    // present, LojaAusente is the one reported.
    EXPECT_EQ(exportar(QStringLiteral("99.999.999/0001-99")).situacao, SituacaoExportacao::LojaAusente);
    EXPECT_EQ(exportar(QStringLiteral("99.999.999/0001-99")).mensagem, kMsgLojaAusente);
}

TEST_F(Central, CnpjComBrancosUmValorSo)
{
    const QString comBrancos = kCnpj + QStringLiteral("   ");
    ASSERT_TRUE(exportar(comBrancos).Ok());
    // The day sent with blanks has to be recognised under both spellings; otherwise one of these
    // calls would copy it again and the count of 2 would grow.
    EXPECT_EQ(exportar(comBrancos).situacao, SituacaoExportacao::JaExportado);
    EXPECT_EQ(exportar(kCnpj).situacao, SituacaoExportacao::JaExportado);
    EXPECT_EQ(contar(QStringLiteral("vendasconsolidado")), 2);
}

TEST_F(Central, ConexaoCortadaNoMeioNadaFicaEONovoCopiaUmaVez)
{
    // The tables are made beforehand so that they outlive the cut; the counts below need them to
    // read "0" and not the "<...>" of a failed query.
    CriarTabelasFaltantes(remoto(), false, {});
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("central_corte"), &banco);
    // Identifies the server process of the very connection that the export will use, so it has to
    // be asked through that connection before the run.
    const QString pid = valorC(remoto(), QStringLiteral("select pg_backend_pid()"));
    HostExportacao h;
    h.aposTabela = [&](const QString& t) {
        // The comparison is case-sensitive, so the text must match the name that the export
        // passes. By then products, sales and items have been sent, which is why the loop below
        // looks for leftovers in those three tables.
        if (t == QLatin1String("ITENSCONSOLIDADO")) valorC(outra, QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    };
    const ResultadoExportacao r = exportar(kCnpj, h);
    EXPECT_EQ(r.situacao, SituacaoExportacao::Falha);
    EXPECT_TRUE(r.mensagem.startsWith(kMsgErroExportar)) << r.mensagem.toStdString();
    for (const char* t : {"estoqueconsolidado", "vendasconsolidado", "itensconsolidado"})
        EXPECT_EQ(valorC(outra, QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), QStringLiteral("0")) << t;
    // The old connection is dead; reopening it under the same name is enough, because exportar()
    // fetches it by name.
    qvrtest::openConnection(QStringLiteral("central_remoto"), &banco);
    ASSERT_TRUE(exportar().Ok());
    EXPECT_EQ(contar(QStringLiteral("itensconsolidado")), 2);
    EXPECT_EQ(contar(QStringLiteral("caixaconsolidado")), 1);
}

TEST_F(Central, DuasExecucoesDoMesmoDiaUmaCopia)
{
    // Made before the threads start, so the two runs compete over copying the day and not over
    // creating tables.
    CriarTabelasFaltantes(remoto(), false, {});
    std::atomic<int> exportados{0}, repetidos{0};
    auto rodar = [&](int i) {
        // Qt allows a connection to be used only in the thread that created it, so each run opens
        // its own pair under its own names.
        const QString nl = QStringLiteral("par_local_%1").arg(i), nr = QStringLiteral("par_remoto_%1").arg(i);
        {
            QSqlDatabase l = qvrtest::openConnection(nl);
            QSqlDatabase r = qvrtest::openConnection(nr, &banco);
            const ResultadoExportacao x = ExportarDia(l, r, kCnpj, kDia, {});
            // A run that ends any other way raises neither counter, so the 1 and 1 expected below
            // also rule out a failure. Which thread wins does not matter.
            if (x.Ok()) ++exportados;
            else if (x.situacao == SituacaoExportacao::JaExportado) ++repetidos;
            l.close();
            r.close();
        }
        // Called after the inner block has destroyed the QSqlDatabase handles, since Qt warns
        // about a connection that is removed while still in use.
        QSqlDatabase::removeDatabase(nl);
        QSqlDatabase::removeDatabase(nr);
    };
    std::thread a(rodar, 1), b(rodar, 2);
    a.join();
    b.join();
    EXPECT_EQ(exportados.load(), 1);
    EXPECT_EQ(repetidos.load(), 1);
    EXPECT_EQ(contar(QStringLiteral("vendasconsolidado")), 2);
}

TEST_F(Central, CaixasAbertosSoAteADataEAntesDeHoje)
{
    const QDate hoje = kDia.addDays(1);
    // With today at 6 March and the export at 5 March, registers 2 (5 March) and 3 (2 March) may
    // be closed. Number 4 is today's and number 5 is dated 11 March, so both stay open.
    caixa(2, 2, kDia, QStringLiteral("N"));
    caixa(3, 1, kDia.addDays(-3), QStringLiteral("N"));
    caixa(4, 1, hoje, QStringLiteral("N"));
    caixa(5, 1, hoje.addDays(5), QStringLiteral("N"));
    // The refusal goes first because it leaves the registers open for the second pass; after a Yes
    // there would be nothing left to ask about.
    for (bool sim : {false, true}) {
        SCOPED_TRACE(sim);
        HostExportacao h;
        h.hoje = hoje;
        QStringList perguntas;
        h.pergunta = [&](const QString& p) {
            perguntas << p;
            return sim;
        };
        const ResultadoExportacao r = exportar(kCnpj, h);
        EXPECT_EQ(perguntas, QStringList{kPerguntaFecharCaixas});
        if (sim)
            EXPECT_EQ(r.caixasFechados, (QStringList{QStringLiteral("Caixa 3 da estação 1 de 02/03/2024"),
                                                     QStringLiteral("Caixa 2 da estação 2 de 05/03/2024")}));
        else EXPECT_TRUE(r.caixasFechados.isEmpty());
        EXPECT_EQ(valorC(local(), QStringLiteral("select string_agg(numero || fechado, ',' order by numero) from caixa")),
                  sim ? QStringLiteral("1S,2S,3S,4N,5N") : QStringLiteral("1S,2N,3N,4N,5N"));
    }
}

// Only today's register open (the one in use): the export asks nothing, since it would close none.
TEST_F(Central, SoOCaixaDeHojeAbertoNadaPergunta)
{
    caixa(2, 2, kDia, QStringLiteral("N"));
    HostExportacao h;
    // Today is the exported day itself, so the open register 2 is the one in use. The answer is
    // scripted as Yes: had the question been asked, the register would end as 2S.
    h.hoje = kDia;
    QStringList perguntas;
    h.pergunta = [&](const QString& p) {
        perguntas << p;
        return true;
    };
    const ResultadoExportacao r = exportar(kCnpj, h);
    EXPECT_TRUE(r.Ok()) << r.mensagem.toStdString();
    EXPECT_TRUE(perguntas.isEmpty()) << perguntas.join(u'|').toStdString();
    EXPECT_TRUE(r.caixasFechados.isEmpty());
    EXPECT_EQ(valorC(local(), QStringLiteral("select string_agg(numero || fechado, ',' order by numero) from caixa")),
              QStringLiteral("1S,2N"));
}

TEST_F(Central, SomenteCaixaEVendasUmDiaPorVez)
{
    HostExportacao h;
    // Gives the day after kDia a movement of its own, so the wider range has something new to
    // send.
    ExecuteSQL(QStringLiteral("insert into caimov1 (estacao, numero, data, operacao, total) values (1, 2, :d, 'V', 3)"),
               {{":d", kDia.addDays(1)}}, local());
    ResultadoExportacao r = ExportarCaixaVendas(local(), remoto(), kCnpj, kDia, kDia, h);
    ASSERT_TRUE(r.Ok()) << r.mensagem.toStdString();
    // The range covers 4, 5 and 6 March. The 5th went in the first run and is reported as present;
    // the 4th counts as copied although it has no rows.
    r = ExportarCaixaVendas(local(), remoto(), kCnpj + u' ', kDia.addDays(-1), kDia.addDays(1), h);
    ASSERT_TRUE(r.Ok()) << r.mensagem.toStdString();
    EXPECT_EQ(r.diasPresentes, QList<QDate>{kDia});
    EXPECT_EQ(r.diasCopiados, (QList<QDate>{kDia.addDays(-1), kDia.addDays(1)}));
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("05/03/2024")));
    EXPECT_EQ(contar(QStringLiteral("vendasconsolidado")), 2);
    // One movement from the 5th and one from the 6th; a second copy of the 5th would make it 3.
    EXPECT_EQ(contar(QStringLiteral("caimov1consolidado")), 2);
    // the stock snapshot is not part of this mode
    EXPECT_TRUE(valorC(remoto(), QStringLiteral("select count(*) from estoqueconsolidado")).startsWith(u'<'));
}

// A day without sales sent by the cash-and-sales export (its register movement and session), then
// exported whole: the day is already there, and its register rows are not copied a second time.
TEST_F(Central, DiaSemVendasDoCaixaEVendasNaoSeCopiaDeNovo)
{
    // Only the register and its movement remain, so the day has to be recognised without any sale
    // in the central database.
    ExecuteSQL(QStringLiteral("delete from vendas2; delete from vendas1"), local());
    HostExportacao h;
    ResultadoExportacao r = ExportarCaixaVendas(local(), remoto(), kCnpj, kDia, kDia, h);
    ASSERT_TRUE(r.Ok()) << r.mensagem.toStdString();
    ASSERT_EQ(contar(QStringLiteral("caimov1consolidado")), 1);
    ASSERT_EQ(contar(QStringLiteral("caixaconsolidado")), 1);
    r = exportar();
    EXPECT_EQ(r.situacao, SituacaoExportacao::JaExportado) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, kMsgJaExportado);
    EXPECT_EQ(contar(QStringLiteral("caimov1consolidado")), 1);
    EXPECT_EQ(contar(QStringLiteral("caixaconsolidado")), 1);
    EXPECT_EQ(contar(QStringLiteral("estoqueconsolidado")), 0);
}

// An earlier day's register closed by the export while its station is posting a sale into it (the
// sale holds the register's row as the posting does, FOR SHARE, until its commit): the closing waits
// for the sale and its totals count it.
// A sale posted on another station while the day is being copied: the central day holds it whole
// (its sale, its items, its register entry) or not at all, never items of a sale it lacks.
TEST_F(Central, VendaLancadaDuranteACopiaInteiraOuFora)
{
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("central_outra_estacao"));
    HostExportacao h;
    h.hoje = kDia.addDays(1);
    h.aposTabela = [&](const QString& t) {
        // Runs between the copy of the sales and that of the items, the moment when a new sale
        // could leave its items without it.
        if (t != QLatin1String("VendasConsolidado")) return;
        // The sale, its item and its register entry are committed together, so the export can see
        // all three or none. An ASSERT that fails here leaves only the lambda.
        ASSERT_TRUE(outra.transaction());
        ExecuteSQL(QStringLiteral("insert into vendas1 (numero, estacao, np, emissao, tipo, total) values (3, 2, 'P', :d, 'V', 7)"),
                   {{":d", kDia}}, outra);
        ExecuteSQL(QStringLiteral("insert into vendas2 (numero, codigo_produto, nome_produto, un, custo_un, valor_un, valor_total, "
                                  "qtd) values (3, 7890000000002, 'PRODUTO Ç 2', 'KG', 2.25, 7, 7, 1)"),
                   outra);
        ExecuteSQL(QStringLiteral("insert into caimov1 (estacao, numero, data, operacao, total, historico) values "
                                  "(2, 3, :d, 'V', 7, 'venda 3')"),
                   {{":d", kDia}}, outra);
        ASSERT_TRUE(outra.commit());
    };
    const ResultadoExportacao r = exportar(kCnpj, h);
    outra.close();
    ASSERT_TRUE(r.Ok()) << r.mensagem.toStdString();
    EXPECT_EQ(valorC(remoto(), QStringLiteral("select count(*) from itensconsolidado i where not exists "
                                              "(select 1 from vendasconsolidado v where v.numero = i.numero and v.cnpj = i.cnpj)")),
              QStringLiteral("0"));
    // The counts are those of the fixture: sale 3 has to stay out entirely, its register entry
    // included.
    EXPECT_EQ(contar(QStringLiteral("vendasconsolidado")), 2);
    EXPECT_EQ(contar(QStringLiteral("itensconsolidado")), 2);
    EXPECT_EQ(contar(QStringLiteral("caimov1consolidado")), 1);
}

TEST_F(Central, CaixaFechadoNaExportacaoContaAVendaEmCurso)
{
    caixa(2, 2, kDia, QStringLiteral("N"));
    std::atomic<bool> segura{false}, esperou{false};
    std::thread venda([&] {
        {
            // Two connections: one holds the sale's transaction open, and the other watches the
            // server's activity from outside it.
            QSqlDatabase v = qvrtest::openConnection(QStringLiteral("central_venda"));
            QSqlDatabase vigia = qvrtest::openConnection(QStringLiteral("central_vigia"));
            QSqlQuery q(v);
            for (const char* sql :
                 {"BEGIN", "SELECT numero FROM caixa WHERE numero = 2 AND estacao = 2 AND fechado = 'N' FOR SHARE",
                  "INSERT INTO vendas1 (numero, estacao, np, emissao, tipo, numero_caixa, lancado, total, dinheiro) VALUES "
                  "(3, 2, 'P', '2024-03-05', 'V', 2, 'S', 9, 9)"})
                EXPECT_TRUE(q.exec(QString::fromLatin1(sql))) << q.lastError().text().toStdString();
            // Set only after the row is locked and the sale inserted; the main thread starts the
            // export when it sees this.
            segura = true;
            // Waits up to about 5 seconds (1000 turns of 5 ms) for some session of this database
            // to be blocked on a lock, the sign that the closing is waiting for the sale.
            for (int i = 0; i < 1000 && !esperou; ++i) {
                esperou = valorC(vigia, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                       "current_database() AND wait_event_type = 'Lock'"))
                              .toInt() > 0;
                if (!esperou) QThread::msleep(5);
            }
            // Commits whether or not the wait was seen, so the export is not left blocked; a wait
            // that never came fails the check on esperou.
            EXPECT_TRUE(q.exec(QStringLiteral("COMMIT")));
            v.close();
            vigia.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("central_venda"));
        QSqlDatabase::removeDatabase(QStringLiteral("central_vigia"));
    });
    while (!segura) QThread::msleep(2);
    HostExportacao h;
    h.hoje = kDia.addDays(1);
    h.pergunta = [](const QString&) { return true; };
    const ResultadoExportacao r = exportar(kCnpj, h);
    // Joined before the checks, so the sale's thread has finished with the flag and its
    // connections.
    venda.join();
    EXPECT_TRUE(esperou);
    EXPECT_EQ(r.caixasFechados, QStringList{QStringLiteral("Caixa 2 da estação 2 de 05/03/2024")});
    // The sale of 9, paid in cash, was uncommitted when the closing began. Totals of 9.00 show
    // that the closing read the sales after the commit.
    EXPECT_EQ(valorC(local(), QStringLiteral("select fechado || '|' || venda_total || '|' || fechamento from caixa where "
                                             "numero = 2")),
              QStringLiteral("S|9.00|9.00"));
}

}  // namespace
