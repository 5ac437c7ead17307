// The tax-estimate reader on a small file made to the layout, and the import that replaces ncm as a
// whole or not at all.
#include "invoicing/config/tabelas/ibpt.h"
#include "invoicing/config/tabelas/atualizador.h"
#include "invoicing/config/tabelas/importacao_ncm.h"

#include "platform/cp1252.h"
#include "platform/exception.h"
#include "shell/funcoes_sql.h"
#include "support/memoria.h"
#include "support/testdb.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using fiscalconfig::LerTabelaIbpt;
using fiscalconfig::RegistroIbpt;
using fiscalconfig::TabelaIbpt;

namespace {

// A fixture that cannot be opened marks the test as failed and yields no bytes; the test itself
// goes on, since EXPECT does not stop it.
QByteArray fixtureIbpt(const char* nome = "ibpt_pequena.csv")
{
    QFile f(QStringLiteral(QVR_FIXTURES_TABELAS "/") + QString::fromLatin1(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A table file of the codes 10000000 + i for i in [0, n) but those in `fora`.
QByteArray arquivoIbpt(int n, const QSet<int>& fora = {})
{
    QByteArray b = "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;"
                   "vigenciafim;chave;versao;fonte\r\n";
    for (int i = 0; i < n; ++i)
        if (!fora.contains(i))
            b += QStringLiteral("%1;;0;PRODUTO %2;13.45;15.45;18.00;0.00;01/01/2026;30/06/2026;K;26.1.A;IBPTax\r\n")
                     .arg(10000000 + i)
                     .arg(i)
                     .toUtf8();
    return b;
}

// The connection has a name of its own, opened on the first call and reused by later fixtures.
QSqlDatabase bancoIbpt()
{
    const QString nome = QStringLiteral("tabelas_ibpt");
    if (!QSqlDatabase::contains(nome)) qvrtest::openConnection(nome);
    return QSqlDatabase::database(nome);
}

// A generated table of n NCM codes (and a service code that is never loaded).
TabelaIbpt geradaIbpt(int n)
{
    // The table is built without the reader, so problemas stays empty and the import's check for
    // damaged files lets it through.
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
    // A four-character code is no NCM code, so a table of n has n + 1 records but loads n rows;
    // geradaIbpt(0) has a record and nothing to load.
    RegistroIbpt s;
    s.codigo = QStringLiteral("0101");
    t.registros.append(s);
    return t;
}

int contaNcm(QSqlDatabase db) { return funcoes::ValorSQL(QStringLiteral("select count(*) from ncm"), {}, db).toInt(); }

// Starts each test with one marker row, so an import that was refused or rolled back shows as a
// count of 1 with code 99999999 still there.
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

// Covers both the records kept and the problems noted beside them: the reader does not throw on a
// bad line, it goes on and leaves the refusal to the import.
TEST(LeitorIbpt, ReadsTheLayoutsRecordsAndSkipsTheRest)
{
    const TabelaIbpt t = LerTabelaIbpt(fixtureIbpt());
    EXPECT_EQ(t.versao, QStringLiteral("26.1.A"));
    ASSERT_EQ(t.registros.size(), 5);  // the short line and the one without table type are skipped
    EXPECT_EQ(t.registros[0].codigo, QStringLiteral("01012100"));
    // The description contains the field separator itself, so cutting the line at each semicolon
    // would not give this value.
    EXPECT_EQ(t.registros[0].descricao, QStringLiteral("Cavalos reprodutores; de raca pura"));
    EXPECT_EQ(t.registros[0].nacional.toString(2), QStringLiteral("13.45"));
    EXPECT_EQ(t.registros[0].estadual.toString(2), QStringLiteral("18.00"));
    EXPECT_EQ(t.registros[1].excecao, QStringLiteral("01"));
    EXPECT_EQ(t.registros[1].descricao, QStringLiteral("Outros cavalos d'agua"));
    EXPECT_EQ(t.registros[2].codigo, QStringLiteral("0102210010"));
    EXPECT_EQ(t.registros[3].descricao, QStringLiteral("Bovinos \"puros\" prenhes"));
    // The record is kept with a zero rate, which alone would look like a real zero; the entry in
    // problemas below is what tells the two apart.
    EXPECT_EQ(t.registros[3].nacional.toString(2), QStringLiteral("0.00"));  // "x" is no number
    EXPECT_EQ(t.registros[3].municipal.toString(2), QStringLiteral("2.50"));
    EXPECT_EQ(t.registros[3].linha, 7);
    // only the 8-character codes become rows
    EXPECT_EQ(fiscalconfig::RegistrosNcm(t).size(), 3);
    // the whole-file check names what the skipped and zeroed values hid
    EXPECT_EQ(t.problemas, QStringList({QStringLiteral("Linha 4: 4 campos, o leiaute tem 13."),
                                        QStringLiteral("Linha 7: a alíquota \"x\" não é um número.")}));
    EXPECT_EQ(LerTabelaIbpt(fixtureIbpt("ibpt_inteira.csv")).problemas, QStringList());
}

// Header, field counts, rates and version are checked on every line; a file cut anywhere, past the
// size bound or of two versions is never imported, and the table stays as it was.
TEST(LeitorIbpt, TheWholeFileIsCheckedBeforeAnything)
{
    const QByteArray inteiro = arquivoIbpt(20);
    EXPECT_EQ(LerTabelaIbpt(inteiro).problemas, QStringList());
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QString problema;
    };
    QByteArray duasVersoes = inteiro;
    duasVersoes.replace(QByteArray("10000007;;0;PRODUTO 7;13.45;15.45;18.00;0.00;01/01/2026;30/06/2026;K;26.1.A"),
                        QByteArray("10000007;;0;PRODUTO 7;13.45;15.45;18.00;0.00;01/01/2026;30/06/2026;K;25.2.B"));
    QByteArray negativa = inteiro;
    negativa.replace(QByteArray("10000007;;0;PRODUTO 7;13.45;"), QByteArray("10000007;;0;PRODUTO 7;-13.45;"));
    const Caso casos[] = {
        {"cortado no meio da linha", inteiro.left(inteiro.size() - 40), QStringLiteral("Linha 21: 8 campos, o leiaute tem 13.")},
        {"alíquota negativa", negativa, QStringLiteral("Linha 9: a alíquota \"-13.45\" é negativa.")},
        {"sem cabeçalho", inteiro.mid(inteiro.indexOf('\n') + 1),
         QStringLiteral("A primeira linha não é o cabeçalho da tabela IBPT (codigo;ex;tipo;descricao;...).")},
        {"duas versões", duasVersoes, QStringLiteral("Linha 9: versão 25.2.B, diferente da versão 26.1.A da tabela.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // value(0) gives an empty string when no problem was found, so a missed case fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(LerTabelaIbpt(c.bytes).problemas.value(0), c.problema);
    }
    QByteArray ruim;
    // Fifteen short lines give ten messages and one summary for the other 15 - 10 = 5. The header
    // with just its first four names is accepted; otherwise it would add a problem of its own.
    for (int i = 0; i < 15; ++i) ruim += "1;2\n";
    const QStringList muitos = LerTabelaIbpt("codigo;ex;tipo;descricao\n" + ruim).problemas;
    ASSERT_EQ(muitos.size(), 11);  // ten named, the rest counted
    EXPECT_EQ(muitos.back(), QStringLiteral("... e mais 5 linhas com problemas."));

    QTemporaryDir pasta;
    QFile f(pasta.filePath(QStringLiteral("t.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inteiro);
    f.close();
    EXPECT_EQ(fiscalconfig::LerArquivoTabelaIbpt(f.fileName()).registros.size(), 20);
    try {
        // The optional second argument lowers the size limit: the file has 1815 bytes, above 1000.
        // ADD_FAILURE is reached only if no exception came.
        fiscalconfig::LerArquivoTabelaIbpt(f.fileName(), 1000);
        ADD_FAILURE() << "lido";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O arquivo tem %1 bytes, acima do limite de 1000 bytes da tabela IBPT; a "
                                              "tabela não foi alterada.")
                                   .arg(inteiro.size()));
    }
    // A table of 172 MB (sparse: its size is all there is of it) is refused under the shipped bound
    // from its size, in bounded memory.
    QFile grande(pasta.filePath(QStringLiteral("grande.csv")));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    grande.write(inteiro);
    // Growing the file with resize moves its end without writing the data between, so the test
    // needs little disk space for a file of 180355072 bytes.
    ASSERT_TRUE(grande.resize(172 * 1024 * 1024));
    grande.close();
    QString recusa;
    // The peak must stay under 8 MB, so loading the file before looking at its size would fail
    // here. The text is kept in recusa and compared afterwards, because a run that threw nothing
    // would also use little memory.
    EXPECT_LT(qvrtest::PicoDe("tabela IBPT de 172 MB", [&] {
                  try {
                      fiscalconfig::LerArquivoTabelaIbpt(grande.fileName());
                  } catch (const Exception& e) {
                      recusa = e.Message();
                  }
              }),
              8 * 1024)
        << "kB";
    EXPECT_EQ(recusa, QStringLiteral("O arquivo tem %1 bytes, acima do limite de %2 bytes da tabela IBPT; a tabela não foi "
                                     "alterada.")
                          .arg(172 * 1024 * 1024)
                          .arg(fiscalconfig::kTamanhoMaximoIbpt));
}

TEST(LeitorIbpt, DecodesUtf8OrWindows1252)
{
    // The header "h" is not the real one, but records are still read after a bad header, and this
    // test looks at the description alone.
    const QString linha = QStringLiteral("h\n01012100;;0;Açúcar;1;2;3;4;a;b;c;1.0;d\n");
    EXPECT_EQ(LerTabelaIbpt(linha.toUtf8()).registros.value(0).descricao, QStringLiteral("Açúcar"));
    // In Windows-1252 the letters çú are the bytes E7 FA, which is not valid UTF-8, so the reader
    // can tell that the bytes need the other decoding.
    EXPECT_EQ(LerTabelaIbpt(Cp1252::encode(linha)).registros.value(0).descricao, QStringLiteral("Açúcar"));
}

TEST_F(ImportacaoNcm, ReplacesTheTableInBatchesOf1500)
{
    // The sizes sit around the batch limit: 1500 and 3000 fill their batches without an extra
    // empty one, and 3001 needs a third batch for a single row.
    for (const auto& [n, lotes] : {std::pair{1500, 1}, std::pair{3000, 2}, std::pair{3001, 3}}) {
        SCOPED_TRACE(n);
        std::vector<int> passos;
        // The callback runs once per batch, and its total counts the rows to load, so the service
        // code among the records is not in it.
        const auto r = fiscalconfig::ImportarNcm(db, geradaIbpt(n), [&](int feitos, int total) {
            passos.push_back(feitos);
            EXPECT_EQ(total, n);
        });
        EXPECT_EQ(r.inseridos, n);
        EXPECT_EQ(r.lotes, lotes);
        EXPECT_EQ(static_cast<int>(passos.size()), lotes);
        // The rounds share the table, so a count of n and not the running sum shows that each
        // import removed the rows of the one before.
        EXPECT_EQ(contaNcm(db), n);
    }
    // The stored values differ from the file's: version 26.1.A loses its dots, an empty exception
    // becomes 0, and the rate 18 reads back with two decimals.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select versao || '|' || ex || '|' || aliq_nac || '|' || paliq_est from ncm where ncm = '10000000'"), {}, db)
                  .toString(),
              QStringLiteral("261A|0|13.45|18.00"));
}

TEST_F(ImportacaoNcm, TheFixtureKeepsApostrophesAndExceptions)
{
    // with its short line and its rate that is no number the file is refused, naming them
    try {
        // The refusal happens before the table is touched: the marker row is still the only one
        // below, and the message joins the reader's problems with carriage returns.
        fiscalconfig::ImportarNcm(db, LerTabelaIbpt(fixtureIbpt()));
        ADD_FAILURE() << "importada";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O arquivo da tabela IBPT está incompleto ou danificado; a tabela não foi "
                                              "alterada.\rLinha 4: 4 campos, o leiaute tem 13.\rLinha 7: a alíquota "
                                              "\"x\" não é um número."));
    }
    EXPECT_EQ(contaNcm(db), 1);
    fiscalconfig::ImportarNcm(db, LerTabelaIbpt(fixtureIbpt("ibpt_inteira.csv")));
    EXPECT_EQ(contaNcm(db), 3);
    // The exception "01" is stored as the number 1, and the apostrophe in the description comes
    // back unchanged.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select descricao || '|' || ex from ncm where ncm = '01012900'"), {}, db).toString(),
              QStringLiteral("Outros cavalos d'agua|1"));
}

// Two stations import at once: the second waits for the first and then replaces its table, so the
// table is one file's codes, never both files' rows.
TEST_F(ImportacaoNcm, TwoStationsAtOnceLeaveOneTable)
{
    std::atomic<bool> esperou{false};
    std::thread segunda;
    // A third connection does the watching. The first one is inside its transaction, where
    // PostgreSQL can keep showing the same activity snapshot, so polling through it might never
    // see the second import waiting.
    QSqlDatabase vigia = qvrtest::openConnection(QStringLiteral("ncm_vigia"));
    funcoes::EmTransacao(db, [&] {
        // This import runs inside the outer transaction, so its locks last until the lambda
        // returns; that keeps the second station waiting long enough to be seen.
        fiscalconfig::ImportarNcm(db, geradaIbpt(1600));
        // The transaction body may run again after a failure. Assigning a new thread to one that
        // is still joinable would end the program, so a repeat does the import alone.
        if (segunda.joinable()) return;  // a retry of this station's own import
        segunda = std::thread([] {
            {
                // A Qt connection belongs to the thread that creates it, so this one is opened,
                // used and closed here. The inner braces destroy the object before removeDatabase,
                // which must not run while a copy still exists.
                QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("ncm_segunda"));
                fiscalconfig::ImportarNcm(outra, geradaIbpt(700));
                outra.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("ncm_segunda"));
        });
        // Waits up to 1000 rounds of 5 ms, about 5 seconds plus the queries, until some session
        // waits for a lock. Then the body ends and its transaction can commit.
        for (int i = 0; i < 1000 && !esperou; ++i) {
            esperou = funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                                       "current_database() AND wait_event_type = 'Lock'"),
                                        {}, vigia)
                          .toInt() > 0;
            if (!esperou) QThread::msleep(5);
        }
    });
    // The join has to come after the transaction: inside it, this thread would wait for the second
    // import while that one waits for the lock held here.
    segunda.join();
    EXPECT_TRUE(esperou);
    EXPECT_EQ(contaNcm(db), 700);
    // The codes of both tables start at 10000000 and overlap. Rows of both together would count
    // 2300 with 1600 distinct codes; 700 in both queries means the second table alone.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(DISTINCT ncm) FROM ncm"), {}, db).toInt(), 700);
}

TEST_F(ImportacaoNcm, AFailureOrAFileWithoutCodesLeavesTheTable)
{
    TabelaIbpt falha = geradaIbpt(3000);
    // Position 2200 falls in the second batch (1500 to 2999), so the old row is deleted and 1500
    // rows are inserted before the error; the marker row returns only if all of it is one
    // transaction.
    falha.registros[2200].nacional = Decimal::fromString(u"123456");  // too wide for the column: the second batch fails
    EXPECT_THROW(fiscalconfig::ImportarNcm(db, falha), Exception);
    TabelaIbpt semCodigos;
    // The single record left is the service code, so there is nothing to load; the import throws
    // instead of leaving ncm empty.
    semCodigos.registros = {geradaIbpt(0).registros};
    EXPECT_THROW(fiscalconfig::ImportarNcm(db, semCodigos), Exception);
    TabelaIbpt excecao = geradaIbpt(2);
    // An exception that is not a number stops the import as well, although the other record is
    // good.
    excecao.registros[1].excecao = QStringLiteral("A1");
    EXPECT_THROW(fiscalconfig::ImportarNcm(db, excecao), Exception);
    EXPECT_EQ(contaNcm(db), 1);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select ncm from ncm"), {}, db).toString(), QStringLiteral("99999999"));
}

// A whole file that drops a large share of the rows (cut at a line's end), or a code sold in the last
// days, is asked about with the counts before and after; not confirmed, the table stays.
TEST_F(ImportacaoNcm, ATableThatShrinksIsAskedAboutFirst)
{
    fiscalconfig::ImportarNcm(db, LerTabelaIbpt(arquivoIbpt(1000)));
    ASSERT_EQ(contaNcm(db), 1000);
    // Sets up two sold codes: 10000500 three days ago and 10000600 ninety days ago. The check
    // looks back 30 days, so only the first may raise a question.
    funcoes::ExecuteSQL(QStringLiteral("delete from vendas2; delete from vendas1;"
                                       "insert into vendas1 (numero, emissao) values (900001, current_date - 3), "
                                       "(900002, current_date - 90);"
                                       "insert into vendas2 (numero, ncm) values (900001, '10000500'), (900002, "
                                       "'10000600')"),
                        db);
    QTemporaryDir pasta;
    // Overwrites the same t.csv for each case. The file object closes when the lambda returns, so
    // its content is on disk before the updater reads it.
    const auto gravar = [&](const QByteArray& bytes) {
        QFile f(pasta.filePath(QStringLiteral("t.csv")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QString pergunta;  // empty: imported without a question
        int linhas;
    };
    const QString fim = QStringLiteral("\rO arquivo pode estar incompleto. Deseja substituir a tabela atual mesmo assim?");
    // Eleven rows lack both sold codes, yet the question counts one, since the sale of 10000600 is
    // too old. In the second case a single missing row out of 1000 is enough to ask, because that
    // code was sold recently; the third loses a row too and asks nothing.
    const Caso casos[] = {
        {"cortada em 11 linhas", arquivoIbpt(11),
         QStringLiteral("A tabela nova tem 11 códigos NCM; a atual tem 1000.\r1 códigos NCM vendidos nos últimos 30 dias "
                        "não estão na tabela nova (10000500): as vendas com NFC-e ou SAT e as NF-e desses produtos serão "
                        "recusadas.") + fim,
         11},
        {"sem um código vendido", arquivoIbpt(1000, {500}),
         QStringLiteral("A tabela nova tem 999 códigos NCM; a atual tem 1000.\r1 códigos NCM vendidos nos últimos 30 dias "
                        "não estão na tabela nova (10000500): as vendas com NFC-e ou SAT e as NF-e desses produtos serão "
                        "recusadas.") + fim,
         999},
        {"sem um código vendido há 90 dias", arquivoIbpt(1000, {600}), QString(), 999},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // ImportarNcm itself asks nothing, so it can put back the full 1000 codes whatever the
        // case before left in the table.
        fiscalconfig::ImportarNcm(db, LerTabelaIbpt(arquivoIbpt(1000)));
        const QString caminho = gravar(c.bytes);
        // The refusal comes first: it leaves the 1000 rows in place, so the confirmed round starts
        // from the same state and gets the same question. A case without a question imports in the
        // first round and leaves the loop.
        for (const bool confirma : {false, true}) {
            QStringList perguntas;
            // Importing from a local file contacts no server, so the addresses can stay empty.
            fiscalconfig::AtualizadorTabelas a(db, pasta.path(), {});
            a.DefinirPergunta([&](const QString& p) {
                perguntas << p;
                return confirma;
            });
            const fiscalconfig::ResultadoAtualizacao r = a.AtualizarNcmArquivo(caminho);
            // Comparing the whole list also checks that the question is asked once and not
            // repeated.
            EXPECT_EQ(perguntas, c.pergunta.isEmpty() ? QStringList() : QStringList{c.pergunta});
            if (!confirma && !c.pergunta.isEmpty()) {
                EXPECT_FALSE(r.ok);
                EXPECT_EQ(r.mensagem, QStringLiteral("A tabela NCM não foi alterada."));
                EXPECT_EQ(contaNcm(db), 1000);
                continue;
            }
            EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
            EXPECT_EQ(contaNcm(db), c.linhas);
            break;
        }
    }
    // with no one to ask, such a table is not imported
    fiscalconfig::ImportarNcm(db, LerTabelaIbpt(arquivoIbpt(1000)));
    // No question function is set on this updater, and the missing answer counts as a refusal.
    EXPECT_FALSE(fiscalconfig::AtualizadorTabelas(db, pasta.path(), {}).AtualizarNcmArquivo(gravar(arquivoIbpt(11))).ok);
    EXPECT_EQ(contaNcm(db), 1000);
    // SetUp resets ncm alone, so the sales rows are removed here; left behind, they could raise
    // the question in a later test.
    funcoes::ExecuteSQL(QStringLiteral("delete from vendas2; delete from vendas1"), db);
}
