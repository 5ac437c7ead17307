// The RPS text file: golden bytes of an identified taker (38 fields) and of the consumer (30) read
// back through iconv from Windows-1252, invoices left out with their problems (a cancelled one too),
// the trailer and the header over the invoices written, the counter overflow and the options' refusals.
#include "invoicing/nfse/rps.h"

#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "support/testdb.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The connection is opened under a fixed name once per process and reused by each later fixture,
// so rows written by one test are still there when the next one starts.
QSqlDatabase bancoRps()
{
    const QString nome = QStringLiteral("nfse_rps");
    if (!QSqlDatabase::contains(nome)) qvrtest::openConnection(nome);
    return QSqlDatabase::database(nome);
}

// Each test gets a fresh fixture with new temporary folders, while the database behind it is
// shared. SetUp therefore empties the invoice tables and builds options that pass the checks, and
// a test changes only what it wants to see refused.
class ArquivoRps : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // the layout's own format, whatever the locale
        // Lines and invoices both go, because the tests reuse the numbers 1 to 5 and the last one
        // relies on finding no invoice at all. Takers are kept, which is why their codes are taken
        // as max + 1.
        sql("delete from notaservico2");
        sql("delete from notaservico");
        // The punctuation and the house number '0' are deliberate: the file must carry
        // 12345678909, 13010000 and S/NUMERO instead.
        identificado = funcoes::ValorSQL(QStringLiteral(
            "insert into clientes (codigo, nome, pessoa, cpf, tipo_endereco, endereco, numero, bairro, nome_cidade, nome_estado, cep, email) "
            "values ((select coalesce(max(codigo), 0) + 1 from clientes), 'JOSÉ DA SILVA', 'F', '123.456.789-09', 'RUA', 'RUA DAS FLORES', '0', 'CENTRO', 'CAMPINAS', 'SP', "
            "'13010-000', 'jose@exemplo.com') returning codigo"), {}, db).toInt();
        // No CPF, street or city: the CPF field is expected to hold the word CONSUMIDOR and the
        // city S/CIDADE. The number '0' comes out blank here, unlike the identified taker's
        // S/NUMERO.
        consumidor = funcoes::ValorSQL(QStringLiteral(
            "insert into clientes (codigo, nome, pessoa, numero, nome_estado) values ((select coalesce(max(codigo), 0) + 1 from clientes), 'CONSUMIDOR', 'F', '0', 'SP') returning codigo"), {}, db).toInt();
        // Selection is by number, 1 to 9, so every invoice the tests insert falls inside the range
        // and one missing from the file was left out by a check.
        opcoes.porNumero = true;
        opcoes.numeroInicial = 1;
        opcoes.numeroFinal = 9;
        opcoes.pasta = pasta.path();
        opcoes.pastaDados = dados.path();
        opcoes.cnpjEmitente = QStringLiteral("08.723.218/0001-86");
        opcoes.tipoTributacao = 6;
        opcoes.aliquotaIssEmitente = Currency::fromString(u"2.5");
        opcoes.localServico = {QStringLiteral("AV"), QStringLiteral("BRASIL"), QStringLiteral("100"), QString(), QStringLiteral("JARDIM"),
                               QStringLiteral("CAMPINAS"), QStringLiteral("SP"), QStringLiteral("13020000")};
    }
    void sql(const char* t) { funcoes::ExecuteSQL(QString::fromUtf8(t), db); }
    // Inserts one invoice of 100.00 with its taxes. Some stored values must not reach the file:
    // serie '1' is written as A, and the deduction text 'NAO VAI' leaves its field empty, the
    // deduction being 0.
    void nota(int numero, int cliente, const char* emissao, bool comLinha = true, const char* codigoLinha2 = nullptr)
    {
        funcoes::ExecuteSQL(QStringLiteral(
            "insert into notaservico (numero, serie, tipo, natureza_operacao, emissao, codigo_cliente, iss_retido, codigo_servico_municipio, "
            "valor_total_nfse, valor_deducoes, discriminacao_deducao, valor_base_calculo, aliquota_iss, valor_iss, valor_iss_retido, cofins, "
            "valor_cofins, ir, valor_ir, pis, valor_pis, obs1) values (:n, '1', 'RPS', 'TRIBUTACAO NO MUNICIPIO', :e, :c, 'N', '0107', "
            "100.00, 0, 'NAO VAI', 100.00, 2.50, 2.50, 0, 3.00, 3.00, 1.50, 1.50, 0.65, 0.65, 'OBS UM')"),
            {{QStringLiteral(":n"), numero}, {QStringLiteral(":e"), QDate::fromString(QString::fromLatin1(emissao), Qt::ISODate)}, {QStringLiteral(":c"), cliente}}, db);
        if (!comLinha) return;
        // 12.50 x 8 = 100.00, so the line agrees with the invoice total.
        funcoes::ExecuteSQL(QStringLiteral("insert into notaservico2 (numero_servico, nome_servico, codigo_servico_municipio, valor, qtd, valor_total) "
                                           "values (:n, 'MANUTENÇÃO', '0107', 12.50, 8, 100.00)"),
                            {{QStringLiteral(":n"), numero}}, db);
        // A second line with its own service code. It is reached only when comLinha is true, since
        // the return above skips both lines.
        if (codigoLinha2)
            funcoes::ExecuteSQL(QStringLiteral("insert into notaservico2 (numero_servico, nome_servico, codigo_servico_municipio, valor, qtd, valor_total) "
                                               "values (:n, 'OUTRO', :c, 1, 1, 1)"),
                                {{QStringLiteral(":n"), numero}, {QStringLiteral(":c"), QString::fromLatin1(codigoLinha2)}}, db);
    }
    // The file read back from Windows-1252 by iconv.
    QString porIconv(const QString& arquivo)
    {
        // An outside decoder checks the encoding independently of Qt. Had the file been written in
        // UTF-8, each accented letter would come back as two characters and the golden comparison
        // would fail. The iconv program must be on the path.
        QProcess p;
        p.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1252"), QStringLiteral("-t"), QStringLiteral("UTF-8"), arquivo});
        EXPECT_TRUE(p.waitForFinished());
        EXPECT_EQ(p.exitCode(), 0);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QSqlDatabase db = bancoRps();
    QTemporaryDir pasta, dados;
    nfse::OpcoesRps opcoes;
    int identificado = 0, consumidor = 0;
};

// The item text is laid out in padded columns: the name takes 10 + 41 = 51 characters, the unit
// value 5 + 7 = 12 and the quantity 1 + 13 = 14, with the total following unpadded. The escapes
// stand for two backslashes before the item and two before the observation.
const QString kItemRps = QStringLiteral("\\\\MANUTENÇÃO") + QString(41, QLatin1Char(' ')) + QStringLiteral("12,50") + QString(7, QLatin1Char(' ')) +
                         QStringLiteral("8") + QString(13, QLatin1Char(' ')) + QStringLiteral("100,00") + QStringLiteral("\\\\OBS UM");

}  // namespace

TEST_F(ArquivoRps, GoldenBytesOfAnIdentifiedTakerAndOfTheConsumer)
{
    nota(1, identificado, "2026-03-02");
    nota(2, consumidor, "2026-03-05");
    // The clock is passed in, so the result does not depend on the day the test runs.
    const nfse::ResultadoRps r = nfse::GerarArquivoRps(db, opcoes, QDateTime(QDate(2026, 3, 10), QTime(9, 8, 7)));
    ASSERT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
    // The name takes the range asked for, 1 to 9, not the numbers found, 1 and 2.
    EXPECT_EQ(r.arquivo, pasta.filePath(QStringLiteral("ArquivoNFSe_1_9.txt")));
    // This part is the same for both takers, as it depends only on the invoice. The decimal commas
    // must appear even though the default locale is US English.
    const QString corpo20 = QStringLiteral("|") + nfse::DiscriminacaoTituloRps() + kItemRps +
                            QStringLiteral("|100,00|0,00||100,00|2,50|2,50|0,00|");
    // Five tax records follow each invoice, zero ones included. CSLL and INSS are not among the
    // inserted columns and still get their 0,00 record.
    const QString r30 = QStringLiteral("30|COFINS|3,00|3,00|\r\n30|CSLL|0,00|0,00|\r\n30|INSS|0,00|0,00|\r\n30|IR|1,50|1,50|\r\n30|PIS|0,65|0,65|\r\n");
    // The header dates are the first and last issue dates written. The trailer sums two invoices:
    // 2 x 100,00, 2 x 2,50 of ISS, 2 x 5 = 10 tax records, and 2 x (3,00 + 1,50 + 0,65) = 10,30.
    const QString esperado =
        QStringLiteral("10|08723218000186|02/03/2026|05/03/2026|6||2,50|2.00\r\n") +
        QStringLiteral("20|RPS|1|A|02/03/2026|NAO|0107") + corpo20 +
        QStringLiteral("12345678909|JOSÉ DA SILVA|RUA|RUA DAS FLORES|S/NUMERO||CENTRO|CAMPINAS|SP|13010000|||AV|BRASIL|100||JARDIM|CAMPINAS|SP|13020000|jose@exemplo.com|||\r\n") +
        r30 + QStringLiteral("20|RPS|2|A|05/03/2026|NAO|0107") + corpo20 +
        QStringLiteral("CONSUMIDOR|CONSUMIDOR||||||S/CIDADE|SP|||||||\r\n") + r30 +
        QStringLiteral("90|00002|200,00|5,00|0,00|0,00|00010|10,30|\r\n");
    const QString lido = porIconv(r.arquivo);
    EXPECT_EQ(lido.toStdString(), esperado.toStdString());
    const QStringList linhas = lido.split(QStringLiteral("\r\n"));
    EXPECT_EQ(linhas[1].count(QLatin1Char('|')), 38);  // every field followed by "|"
    // Index 7 is the second invoice: header at 0, first invoice at 1, its five tax records at 2 to
    // 6. The consumer's record is 8 fields shorter because the place of service is left out.
    EXPECT_EQ(linhas[7].count(QLatin1Char('|')), 30);
    // the consumer's blank city is written with its placeholder and reported
    EXPECT_EQ(r.problemas, QStringList{QStringLiteral("Nota sem cidade do destinatario, nota  nº: 2")});
    // Both are marked, so a reported problem does not by itself keep an invoice out of the file.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select count(*) from notaservico where status = 'Gerada'"), {}, db).toInt(), 2);
    // Nothing else may land in the output folder; the list of problems goes to the data folder.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("ArquivoNFSe_1_9.txt")});
}

TEST_F(ArquivoRps, InvoicesLeftOutAreListedAndOutOfTheTrailerAndHeader)
{
    nota(1, identificado, "2026-03-01", false);          // no line
    nota(2, identificado, "2026-03-04", true, "0999");   // two service codes
    nota(3, identificado, "2026-03-06");                 // written
    // This taker has no city either, yet only the equal CNPJ is expected in the list for invoice
    // 4.
    const int mesmo = funcoes::ValorSQL(QStringLiteral("insert into clientes (codigo, nome, pessoa, cnpj, nome_estado, cep) values ((select coalesce(max(codigo), 0) + 1 from clientes), 'EMITENTE', 'J', "
                                                       "'08.723.218/0001-86', 'SP', '13000-000') returning codigo"), {}, db).toInt();
    nota(4, mesmo, "2026-03-08");                        // the emitter's own CNPJ
    nota(5, identificado, "2026-03-09");                 // cancelled on the desk
    sql("update notaservico set status = 'Cancelada', status_rps = '1' where numero = 5");
    const nfse::ResultadoRps r = nfse::GerarArquivoRps(db, opcoes, QDateTime(QDate(2026, 3, 10), QTime(9, 8, 7)));
    EXPECT_EQ(r.problemas, (QStringList{QStringLiteral("Discriminação do Serviço não informada, nota  nº: 1"),
                                        QStringLiteral("Você não pode informar Dois Códigos distintos de Serviço na nota de serviço , nota  nº: 2"),
                                        QStringLiteral("Nota Contendo Cnpj igual do Destinatnatario e do emitente, nota  nº: 4"),
                                        QStringLiteral("Nota cancelada, nota  nº: 5")}));
    // The other four are inside the range too, so each was dropped by its own check.
    EXPECT_EQ(r.escritas, QList<int>{3});
    const QStringList linhas = porIconv(r.arquivo).split(QStringLiteral("\r\n"));
    // Both dates are those of invoice 3, although the invoices found run from 1 to 9 March.
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("10|08723218000186|06/03/2026|06/03/2026|"))) << linhas[0].toStdString();
    // One invoice and its five tax records put the trailer at index 7. The taxes add up to 3,00 +
    // 1,50 + 0,65 = 5,15.
    EXPECT_EQ(linhas[7], QStringLiteral("90|00001|100,00|2,50|0,00|0,00|00005|5,15|"));
    // The suffix is the given clock as day, month, year, hour, minute and second; 9:08:07 shows
    // that single digits are padded to 090807.
    EXPECT_EQ(r.arquivoProblemas, dados.filePath(QStringLiteral("ProblemasLayout10032026090807")));
    EXPECT_TRUE(QFile::exists(r.arquivoProblemas));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select count(*) from notaservico where status = 'Gerada'"), {}, db).toInt(), 1);
    // Generating the file must leave a cancelled invoice's two status columns as they were.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select status || '/' || status_rps from notaservico where numero = 5"), {}, db).toString(),
              QStringLiteral("Cancelada/1"));
}

TEST_F(ArquivoRps, RefusalsAndTheCounterOverflow)
{
    // Six digits do not fit a width of 5, so the result is asterisks rather than a cut number that
    // would look valid.
    EXPECT_EQ(funcoes::StrZero(100000, 5), QStringLiteral("*****"));
    EXPECT_EQ(nfse::CurtoRps(Currency::fromString(u"12.50")), QStringLiteral("12,5"));
    EXPECT_EQ(nfse::DiscriminacaoTituloRps().size(), 85);
    EXPECT_EQ(nfse::DiscriminacaoTituloRps().indexOf(QStringLiteral("Valor UN")), 51);
    EXPECT_EQ(nfse::DiscriminacaoTituloRps().indexOf(QStringLiteral("QTD")), 64);
    // The changes are made on a copy, because the last check needs the fixture's valid options.
    auto o = opcoes;
    o.numeroFinal = 0;
    EXPECT_EQ(nfse::ConferirOpcoesRps(o).recusa, QStringLiteral("Número Final de nota incorreto!"));
    // The final number must be nonzero here, or the refusal above would be given instead of the
    // one for 2 > 1.
    o.numeroFinal = 1;
    o.numeroInicial = 2;
    EXPECT_EQ(nfse::ConferirOpcoesRps(o).recusa, QStringLiteral("Número inicial da nota não pode ser maior que o Final!"));
    o = opcoes;
    o.porNumero = false;
    o.dataInicial = QDate(2026, 3, 2);
    o.dataFinal = QDate(2026, 3, 1);
    EXPECT_EQ(nfse::ConferirOpcoesRps(o).recusa, QStringLiteral("Periodo nvalido !"));
    o = opcoes;
    // The subfolder is never created, so the refusal must point at the path field.
    o.pasta = pasta.filePath(QStringLiteral("nao-existe"));
    EXPECT_EQ(nfse::ConferirOpcoesRps(o).foco, QStringLiteral("Caminho"));
    // The options are valid and SetUp emptied the tables, so the refusal comes from the search
    // itself.
    EXPECT_EQ(nfse::GerarArquivoRps(db, opcoes, QDateTime::currentDateTime()).recusa,
              QStringLiteral("Nenhuma nota de Serviço encontrada no ntervalo informado"));
}
