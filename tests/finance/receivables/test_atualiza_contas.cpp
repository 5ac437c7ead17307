// The stored computation of interest on a real database: the work columns of every open receivable
// of the grouped customers agree with the counter's screen on the same titles and with an
// independent computation in Python's decimal arithmetic.
#include "cash/recebimento/conta.h"
#include "finance/receivables/atualiza_contas.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <thread>

using namespace ContasReceber;

namespace {

// Every due date and day count is taken from this fixed day, so the results don't depend on the
// machine's clock. Ten days back from it is 2026-03-21, the date the two later tests write
// directly in their SQL.
const QDate kHojeAtualiza(2026, 3, 31);

// The connection is opened on the first call and then shared by the tests here. Rows left by one
// test are visible to the next, which is why each test begins by deleting them.
QSqlDatabase conexaoAtualiza()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("atualiza_teste"));
    return db;
}

struct TituloFixture {
    const char* valor;
    // Days past the due date; a negative number puts the due date ahead, so -3 gives 2026-04-03.
    int atraso;
    int parcialHaDias;  // -1: none; else data_parc = today - n
    // Goes to tmp_valor2 and to the script's fourth field; "0" in the titles without a partial.
    const char* resto;
};

// Titles of every kind: before and after the due date, graces, partials before and after it,
// amounts whose interest falls on half cents.
const TituloFixture kTitulosAtualiza[] = {
    {"100,00", 10, -1, "0"},  {"100,00", 7, -1, "0"},   {"100,00", 8, -1, "0"},    {"100,00", 11, -1, "0"},
    {"100,00", 0, -1, "0"},   {"100,00", -3, -1, "0"},  {"12,34", 45, -1, "0"},    {"12,35", 1, -1, "0"},
    {"12,36", 400, -1, "0"},  {"12,99", 31, -1, "0"},   {"10,05", 15, -1, "0"},    {"1000,00", 30, -1, "0"},
    {"60,00", 10, 4, "50,00"}, {"60,00", 10, 20, "55,00"}, {"987654,32", 99, -1, "0"}, {"0,17", 3, -1, "0"},
};

struct RegraFixture {
    const char* jm;
    int dc;
    const char* multa;
    int dcm;
    char tipo;
    bool arredondar;
};

}  // namespace

// For each rule the same titles go through three computations: AtualizaContas in the database, the
// counter's screen in memory and the Python script. The script's output is the reference the other
// two are compared with, row by row.
TEST(AtualizaContasJuros, ColunasGuardadasConferemComATelaEComDecimalDoPython)
{
    QSqlDatabase db = conexaoAtualiza();
    // The graces of 7 and 10 days meet titles 7, 8, 10 and 11 days late, so both sides of each
    // limit are exercised. The last rule has a rate with four decimals and turns on the rounding
    // of the last place.
    const RegraFixture regras[] = {{"3", 0, "2", 0, 'A', false},
                                   {"3", 7, "2", 10, 'A', false},
                                   {"2,5", 5, "2", 3, 'N', false},
                                   {"3,3333", 0, "1,5", 0, 'A', true}};
    for (const auto& rf : regras) {
        // Receivables go before customers and customers before groups, so no row is deleted while
        // another still refers to it. Customer 41 has a group and 42 has none.
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM receber; DELETE FROM clientes WHERE codigo IN (41, 42); DELETE "
                                           "FROM grupos_clientes WHERE codigo = 9; INSERT INTO grupos_clientes (codigo, "
                                           "nome) VALUES (9, 'VAREJO'); INSERT INTO clientes (codigo, nome, codigo_grupo) "
                                           "VALUES (41, 'COM GRUPO', 9), (42, 'SEM GRUPO', NULL)"),
                            db);
        QString entrada;
        for (const auto& t : kTitulosAtualiza) {
            const QDate venc = kHojeAtualiza.addDays(-t.atraso);
            const std::optional<QDate> parc =
                t.parcialHaDias < 0 ? std::nullopt : std::optional<QDate>(kHojeAtualiza.addDays(-t.parcialHaDias));
            // Both customers get identical titles, so 42 serves as the control that must stay
            // untouched. The -1 in tmp_valor and the 'T' in tmp_tiporec are marks that show
            // whether the computation wrote the row. A missing partial date is bound as a null of
            // date type.
            for (int cliente : {41, 42})
                funcoes::ExecuteSQL(
                    QStringLiteral("INSERT INTO receber (codigo_cliente, vencimento, documento_vendas, abc, valor, "
                                   "recebido, data_parc, tmp_valor2, tmp_valor, tmp_tiporec) VALUES (:c, :v, 1, 'A', :x, "
                                   "'N', :p, :r, -1, 'T')"),
                    {{QStringLiteral(":c"), cliente},
                     {QStringLiteral(":v"), venc},
                     {QStringLiteral(":x"), C(t.valor).toString(2)},
                     {QStringLiteral(":p"), parc ? QVariant(*parc) : QVariant(QMetaType(QMetaType::QDate))},
                     {QStringLiteral(":r"), C(t.resto).toString(2)}},
                    db);
            // One line per title in insertion order, with "-" where there is no partial. The
            // script's answers are later matched to the rows by position alone.
            entrada += QStringLiteral("%1 %2 %3 %4\n")
                           .arg(C(t.valor).toString(2), venc.toString(Qt::ISODate),
                                parc ? parc->toString(Qt::ISODate) : QStringLiteral("-"), C(t.resto).toString(2));
        }
        Financeiro::RegraJuros regra;
        regra.jurosMensal = D(rf.jm);
        regra.diasCarencia = rf.dc;
        regra.jurosMulta = D(rf.multa);
        regra.diasCarenciaMulta = rf.dcm;
        regra.tipoRecParc = QChar::fromLatin1(rf.tipo);
        regra.arredondarUltimaCasa = rf.arredondar;

        // Only the customer with a group may be selected; the list is then passed on as it came.
        const auto clientes = ClientesParaAtualizar(db, std::nullopt);
        ASSERT_EQ(clientes, std::vector<int>{41});
        // The return value counts titles: 16 for customer 41, not the 32 inserted.
        EXPECT_EQ(AtualizaContas(db, clientes, regra, kHojeAtualiza), static_cast<int>(std::size(kTitulosAtualiza)));

        QProcess py;
        py.start(QStringLiteral("python3"),
                 {QDir(qEnvironmentVariable("QVR_SOURCE_DIR")).filePath(QStringLiteral("tests/finance/receivables/juros_decimal.py")),
                  kHojeAtualiza.toString(Qt::ISODate), D(rf.jm).toShortString(), QString::number(rf.dc),
                  D(rf.multa).toShortString(), QString::number(rf.dcm), QString(QChar::fromLatin1(rf.tipo)),
                  rf.arredondar ? QStringLiteral("S") : QStringLiteral("N")});
        ASSERT_TRUE(py.waitForStarted());
        py.write(entrada.toUtf8());
        // Closing the channel gives the script its end of input; a script reading to the end would
        // otherwise wait on, and waitForFinished would time out.
        py.closeWriteChannel();
        ASSERT_TRUE(py.waitForFinished());
        const QStringList esperadas = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // Must stop the test on a mismatch, because the loop below indexes this list without
        // checking; the script's error output is shown to explain it.
        ASSERT_EQ(esperadas.size(), static_cast<qsizetype>(std::size(kTitulosAtualiza))) << py.readAllStandardError().data();

        QSqlQuery q(db);
        // Numeric columns arrive as text instead of passing through a double, so cents compare
        // exactly.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        funcoes::Executa(q, QStringLiteral("SELECT tmp_dias::int, tmp_valor, tmp_juros, valor, tmp_tiporec, tmp_parcial FROM "
                                           "receber WHERE codigo_cliente = 41 ORDER BY lancamento"));
        auto tela = RecebimentoConta::LerTitulos(db, 41);
        RecebimentoConta::CalculaTitulos(tela, regra, kHojeAtualiza, true);
        // The screen's list is put in the same order as the query and the script's lines, so index
        // i means the same title in all three.
        std::sort(tela.begin(), tela.end(), [](const auto& a, const auto& b) { return a.lancamento < b.lancamento; });
        int i = 0;
        while (q.next()) {
            // Field 0 is the days and field 1 the updated amount.
            const QStringList py_ = esperadas[i].split(u' ');
            const QString caso = QStringLiteral("regra %1/%2 título %3").arg(QLatin1String(rf.jm)).arg(rf.dc).arg(i);
            EXPECT_EQ(q.value(0).toInt(), py_[0].toInt()) << caso.toStdString();
            EXPECT_EQ(Currency::fromString(q.value(1).toString()), Currency::fromString(py_[1])) << caso.toStdString();
            // The stored interest must be the updated amount less the title's value: 101.00 on a
            // title of 100.00 gives 1.00.
            EXPECT_EQ(Currency::fromString(q.value(2).toString()),
                      Currency::fromString(py_[1]) - Currency::fromString(q.value(3).toString()))
                << caso.toStdString();
            EXPECT_EQ(q.value(4).toString(), QStringLiteral(" ")) << caso.toStdString();
            EXPECT_EQ(tela[static_cast<size_t>(i)].atual.valor, Currency::fromString(py_[1])) << caso.toStdString();
            ++i;
        }
        // Without this, a query returning too few rows would end the loop early and pass.
        EXPECT_EQ(i, static_cast<int>(std::size(kTitulosAtualiza)));
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM receber WHERE codigo_cliente = 42 AND tmp_valor = "
                                                   "-1"),
                                    {}, db)
                      .toInt(),
                  static_cast<int>(std::size(kTitulosAtualiza)));
    }
}

// 12345 titles leave a shorter last batch for any batch size that is a multiple of ten, so a lost
// remainder would show in the counts.
TEST(AtualizaContasJuros, MuitosTitulosEmLotesTodosGravados)
{
    QSqlDatabase db = conexaoAtualiza();
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM receber; DELETE FROM clientes WHERE codigo IN (41, 42); DELETE FROM "
                                       "grupos_clientes WHERE codigo = 9; INSERT INTO grupos_clientes (codigo, nome) "
                                       "VALUES (9, 'VAREJO'); INSERT INTO clientes (codigo, nome, codigo_grupo) VALUES "
                                       "(41, 'COM GRUPO', 9); INSERT INTO receber (codigo_cliente, vencimento, "
                                       "documento_vendas, abc, valor, recebido, tmp_valor) SELECT 41, DATE '2026-03-21', "
                                       "g, 'A', 100, 'N', -1 FROM generate_series(1, 12345) g"),
                        db);
    Financeiro::RegraJuros regra;
    // Only the monthly rate is set. Ten days at 3% a month on 100 is 100 × 0.03 × 10 / 30 = 1,
    // hence the 101 expected in each row.
    regra.jurosMensal = D("3");
    EXPECT_EQ(AtualizaContas(db, {41}, regra, kHojeAtualiza), 12345);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM receber WHERE tmp_valor = 101"), {}, db).toInt(), 12345);
}

// A title received in part at the counter while the computation runs: the computation read it
// before, waits on its lock, and then leaves the receipt's figures as the receipt wrote them.
TEST(AtualizaContasJuros, TituloRecebidoDuranteOCalculoFicaComoORecebimentoDeixou)
{
    QSqlDatabase caixa = conexaoAtualiza();
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM receber; DELETE FROM clientes WHERE codigo IN (41, 42); INSERT INTO "
                                       "clientes (codigo, nome) VALUES (41, 'COM GRUPO'); INSERT INTO receber "
                                       "(codigo_cliente, vencimento, documento_vendas, abc, valor, recebido, tmp_valor) "
                                       "VALUES (41, DATE '2026-03-21', 1, 'A', 100, 'N', 100)"),
                        caixa);
    // The transaction stays open so that the UPDATE keeps its row lock until the commit below.
    ASSERT_TRUE(caixa.transaction());
    funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET valor = 61, data_parc = DATE '2026-03-31', tmp_valor2 = 61, "
                                       "tmp_valor = 61, tmp_juros = 0, valor_t_parc = 39"),
                        caixa);
    // The computation needs its own session to be blocked by the first, and a Qt connection may
    // only be used in the thread that opened it.
    std::thread calculo([] {
        QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("atualiza_outra_estacao"));
        Financeiro::RegraJuros regra;
        regra.jurosMensal = D("3");
        AtualizaContas(outra, {41}, regra, kHojeAtualiza);
        outra.close();
    });
    EXPECT_TRUE(qvrtest::EsperaBloqueio(caixa));
    // The commit must come before the join: the thread is waiting for this lock, and joining first
    // would hang both.
    ASSERT_TRUE(caixa.commit());
    calculo.join();
    // Interest on the title as first read would have given 101; 61 and zero interest show that the
    // receipt's figures survived.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT valor || '|' || tmp_valor || '|' || tmp_juros FROM receber"), {}, caixa)
                  .toString(),
              QStringLiteral("61.00|61.00|0.00"));
}
