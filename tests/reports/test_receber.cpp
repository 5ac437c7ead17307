// The receivables, receipts and commission declarations over a small fixture of April 2024 (the
// form's day 15/04/2024, the station's rule 3 % a month after 7 days, fine 2 % from 10 days): every
// figure checked to the cent against the fixture written here, each mended rule shown by its row
// (the counter's rule for the current value, each late receipt counted, a first instalment by the
// part before "/", a cancelled fiscal document left out, the reversed cash movement never listed).
#include "apoio_declarados.h"

#include "reports/formdeclarado.h"
#include "reports/grade.h"
#include "shell/ui/grafico.h"
#include "shell/estacao.h"
#include "support/leitura_zip.h"

#include "platform/messagebox.h"
#include "platform/report/pintor.h"
#include "platform/report/saida.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace relatorios;
using namespace apoio_declarados;

namespace {

// Today's date is handed to the forms instead of being read from the clock, so the days overdue
// stay the same whenever the tests run: an instalment due on 08/04 is 7 days late, one due on
// 05/04 is 10. Moving this date changes most interest figures below.
const QDate kHojeReceber(2024, 4, 15);
// The default period is April, as the text a user would type into the form. The partly received
// instalment 97006 fell due on 01/03, so a test that wants it listed by due date passes an earlier
// start.
const QString kDeReceber = QStringLiteral("01/04/2024"), kAteReceber = QStringLiteral("30/04/2024");

// Loads the rows shared by the tests of this suite. Nothing removes them afterwards, so a test
// that needs more sales uses sellers and months of its own (June 2024, May 2031) and leaves the
// April figures as they are. Any row added here for April changes sums in several tests at once.
void prepararReceber()
{
    prepararDeclarados();
    // The flag lives as long as the process, so the inserts below run once however many tests call
    // in. A second pass would insert the same codes again and double the sums.
    static bool feito = false;
    if (feito) return;
    feito = true;
    // The interest rule is stored per station, so this text has to name the same station as the
    // parametros_caixa row inserted below.
    funcoes::vParametrosEstacao = QStringLiteral("1");
    executar(QStringLiteral("DELETE FROM parametros_caixa WHERE estacao = 1"));
    // At 3 % a month an instalment earns 0,1 % a day. Up to 7 days late it earns nothing; from the
    // 8th day the interest counts from the due date, not from the end of the grace, so 8 days on
    // 100,00 give 0,80. At 10 days the 2 % fine joins: 1,00 + 2,00 = 103,00.
    executar(QStringLiteral("INSERT INTO parametros_caixa (estacao, juros_mensal, dias_carencia, juros_multa, dias_carencia_multa, tipo_rec_parc, "
                            "arredondar_ultima_casa) VALUES (1, 3, 7, 2, 10, 'A', 'N')"));
    // Seller 9701 earns 5 % on cash sales and has 3 % for credit sales; the reports fall back on
    // these rates when a sale has no commission stored. Seller 9702 has a linked customer but no
    // sale, which the summary per seller must show with zeros.
    executar(QStringLiteral("INSERT INTO vendedores (codigo, nome, comissao, comissao_prazo) VALUES (9701, 'VEND RECEBER', 5, 3), "
                            "(9702, 'VEND SEM VENDA', 4, 2)"));
    // The second collector's percentage is NULL: the instalments of that collector's customer
    // enter the sum of values but add nothing to the commission.
    executar(QStringLiteral("INSERT INTO cobradores (codigo, nome, comissao) VALUES (9701, 'COBRADOR UM', 10), (9702, 'COBRADOR DOIS', NULL)"));
    executar(QStringLiteral(
        "INSERT INTO clientes (codigo, nome, endereco, numero, bairro, nome_cidade, cpf, telefone, telefone_empresa, celular, spc, "
        "vincula_vendedor, nome_vendedor, codigo_cobrador) VALUES "
        "(9701, 'EXTRATO CLIENTE', 'RUA A', '10', 'CENTRO', 'CIDADE', '11144477735', '1111', '2222', '9999', 'N', 9701, 'VEND RECEBER', 9701), "
        "(9702, 'SPC CLIENTE', 'RUA B', '20', 'ALTO', 'CIDADE', NULL, '3333', NULL, NULL, 'S', 9702, 'VEND SEM VENDA', 9702), "
        "(9703, 'CLIENTE ENTRADA', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'N', NULL, NULL, NULL)"));
    // the places: the statement's customer in ZZ/CIDADE, the other in ZY/OUTRA
    inserirCidadesDeclarados();
    // Setting the state makes the customer selectable by state and city. Customer 9703 gets
    // neither, so it never matches a state filter.
    executar(QStringLiteral("UPDATE clientes SET nome_estado = 'ZZ' WHERE codigo = 9701"));
    executar(QStringLiteral("UPDATE clientes SET nome_estado = 'ZY', nome_cidade = 'OUTRA' WHERE codigo = 9702"));
    // the customer reports: birthdays, a dependent, a group, the last purchases
    executar(QStringLiteral("INSERT INTO grupos_clientes (codigo, nome) VALUES (9701, 'GRUPO RECEBER')"));
    // The birthdays are spread so that a range can cut between them: 25/01 here, 05/02 and 15/02
    // for the next two customers. The last purchase of April keeps this customer out of the list
    // of those who have not bought since January.
    executar(QStringLiteral("UPDATE clientes SET nascimento = '1980-01-25', ultima_compra = '2024-04-03', codigo_grupo = 9701, "
                            "nome_dependente1 = 'FILHO A', nascimento_dependente1 = '2010-04-05' WHERE codigo = 9701"));
    executar(QStringLiteral("UPDATE clientes SET nascimento = '1990-02-05', ultima_compra = '2023-12-01', codigo_grupo = 9701 WHERE codigo = 9702"));
    executar(QStringLiteral("UPDATE clientes SET nascimento = '1985-02-15', fantasia = 'LOJINHA' WHERE codigo = 9703"));
    executar(QStringLiteral("INSERT INTO departamentos (codigo, nome) VALUES (9701, 'DEPTO RF')"));
    // Receivable 97004 points to this fixed revenue through id_receitafixa. That link, with the
    // department and the active mark, is what the check_rf cases filter on.
    executar(QStringLiteral("INSERT INTO receitasfixas (id, codigo_cliente, nome_cliente, valor, codigo_departamento, ativo) "
                            "VALUES (9701, 9701, 'EXTRATO CLIENTE', 100, 9701, 'S')"));
    // Services carry their own rate, apart from the seller's: 12,5 % of the 40,00 sold below is
    // 5,00.
    executar(QStringLiteral("INSERT INTO servicos (codigo, nome, comissao) VALUES (9701, 'SERVICO RECEBER', 12.5)"));
    // sales of seller 9701 to customer 9701: a cash sale with 0 stored, a credit sale with its
    // commission stored, store credit and a returned item, a negative stored commission, a posted
    // sale whose fiscal document was cancelled, one never posted
    const QDate dia(2024, 4, 2);
    // The last two arguments are the customer and the seller; both are 9701 here, while later
    // tests pass different codes. The sixth one marks a sale whose fiscal document was cancelled.
    inserirVenda(970001, dia, "P", "S", "100.00", false, 9701, 9701);
    inserirVenda(970002, dia, "P", "S", "200.00", false, 9701, 9701);
    inserirVenda(970003, dia.addDays(1), "P", "S", "50.00", false, 9701, 9701);
    // Its 40,00 counts in the plain commission report and drops out when fiscal reversals are
    // validated, so the two runs differ by this row.
    inserirVenda(970004, dia.addDays(1), "N", "S", "40.00", true, 9701, 9701);
    // Never posted, so the commission reports leave its 70,00 out; the list of best customers
    // still counts it, which is why that one reaches 460,00 and not 390,00.
    inserirVenda(970005, dia.addDays(2), "P", "N", "70.00", false, 9701, 9701);
    // A stored 0 means "no commission recorded", not "no commission": the itemised report then
    // applies the seller's rate, 5 % of 100,00 = 5,00 for sale 970001. The update has to come
    // before the three below, which give single sales their own values.
    executar(QStringLiteral("UPDATE vendas1 SET documento = numero, valor_comissao = 0, valor_comissao_prazo = 0 WHERE numero BETWEEN 970001 AND 970005"));
    // The stored 8,00 is 200,00 at the sale's own 4 %. The seller's 3 % would give 6,00, so the
    // expected 8,00 shows that the stored value wins.
    executar(QStringLiteral("UPDATE vendas1 SET tipo = 'P', valor_comissao_prazo = 8, comissao_prazo = 4, vale_compra = 10 WHERE numero = 970002"));
    // A negative value means the sale earns nothing: the itemised report prints a blank, without
    // falling back on the 5 % rate. The summary per seller still adds the -1 as stored.
    executar(QStringLiteral("UPDATE vendas1 SET valor_comissao = -1 WHERE numero = 970003"));
    executar(QStringLiteral("UPDATE vendas1 SET valor_comissao = 2 WHERE numero = 970004"));
    inserirItem(970001, 9001, "2", "50", "0", "100.00", "4");
    // The lines of 970002 add up to 195,00 against a sale total of 200,00, so a report that sums
    // items cannot be taken for one that sums sale totals.
    inserirItem(970002, 9001, "3", "40", "0", "120.00", "4");
    inserirItem(970002, 9002, "1", "50", "0", "50.00", "2");
    inserirItem(970002, 9003, "1", "30", "5.00", "25.00", "3", "S");  // returned: 25,00, net of its discount
    inserirItem(970003, 9001, "1", "50", "0", "50.00", "4");
    // Services are kept in vendas6, apart from the product lines, and the commission per item
    // reads them only when its "Servicos" filter is on.
    executar(QStringLiteral("INSERT INTO vendas6 (numero, codigo_servico, servico, qtd, valor_total) VALUES (970001, 9701, 'SERVICO RECEBER', 1, 40.00)"));
    // the open receivables: 7, 8, 10 and 11 days late (100,00, 100,80, 103,00, 103,10), one of
    // another customer still to fall due, one after a partial receipt (40,00 + 10 days of interest)
    executar(QStringLiteral(
        "INSERT INTO receber (lancamento, codigo_cliente, nome_cliente, emissao, vencimento, documento, abc, valor, recebido, historico, "
        "documento_vendas, id_receitafixa, data_parc, tmp_valor2, data_recebimento, valor_recebido, dias_atraso) VALUES "
        "(97001, 9701, 'EXTRATO CLIENTE', '2024-03-01', '2024-04-08', 9701, '1/4', 100.00, 'N', 'CREDIARIO', 970001, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(97002, 9701, 'EXTRATO CLIENTE', '2024-03-01', '2024-04-07', 9702, '2/4', 100.00, 'N', 'CREDIARIO', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(97003, 9701, 'EXTRATO CLIENTE', '2024-03-01', '2024-04-05', 9703, '3/4', 100.00, 'N', 'CREDIARIO', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(97004, 9701, 'EXTRATO CLIENTE', '2024-03-01', '2024-04-04', 9704, '4/4', 100.00, 'N', 'FIXA', NULL, 9701, NULL, NULL, NULL, NULL, NULL), "
        "(97005, 9702, 'SPC CLIENTE', '2024-04-10', '2024-04-20', 9705, 'A', 50.00, 'N', 'CREDIARIO', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(97006, 9701, 'EXTRATO CLIENTE', '2024-03-01', '2024-03-01', 9706, 'B', 40.00, 'N', 'PARCIAL', NULL, NULL, '2024-04-05', 40.00, NULL, NULL, NULL), "
        // received: in full (3 days late), partly (still open, due later), in full through a
        // reversed movement, by a reversing line, two equal receipts of one day
        "(97011, 9701, 'EXTRATO CLIENTE', '2024-03-01', '2024-04-07', 9711, 'A', 80.00, 'S', 'CREDIARIO', NULL, NULL, NULL, NULL, '2024-04-10', 82.00, 3), "
        "(97012, 9702, 'SPC CLIENTE', '2024-01-01', '2024-06-01', 9712, 'A', 70.00, 'N', 'CREDIARIO', NULL, NULL, '2024-04-11', 70.00, NULL, NULL, NULL), "
        "(97013, 9701, 'EXTRATO CLIENTE', '2024-03-01', '2024-04-07', 9713, 'B', 25.00, 'S', 'CREDIARIO', NULL, NULL, NULL, NULL, '2024-04-12', 25.00, 5), "
        "(97014, 9702, 'SPC CLIENTE', '2024-03-01', '2024-04-12', 9714, 'A', 15.00, 'S', 'CREDIARIO', NULL, NULL, NULL, NULL, '2024-04-12', 15.00, 0), "
        "(97015, 9701, 'EXTRATO CLIENTE', '2024-03-01', '2024-04-07', 9715, 'C', 25.00, 'S', 'CREDIARIO', NULL, NULL, NULL, NULL, '2024-04-12', 25.00, 5), "
        // first instalments of sales: "1/3" and "A" count, "10/12" does not
        "(97021, 9703, 'CLIENTE ENTRADA', '2024-04-02', '2024-04-10', 970001, '1/3', 33.00, 'S', 'VENDA - CREDIARIO', 970001, NULL, NULL, NULL, '2024-04-10', 33.00, NULL), "
        "(97022, 9703, 'CLIENTE ENTRADA', '2024-04-02', '2024-04-10', 970001, '10/12', 33.00, 'S', 'VENDA - CREDIARIO', 970001, NULL, NULL, NULL, '2024-04-10', 33.00, NULL), "
        "(97023, 9703, 'CLIENTE ENTRADA', '2024-04-02', '2024-04-12', 970002, 'A', 50.00, 'S', 'VENDA - CREDIARIO', 970002, NULL, NULL, NULL, '2024-04-12', 50.00, NULL)"));
    // The stored current value is 101,50, on purpose not the 100,00 that the rule gives at 7 days
    // late. A report that reads the stored column can so be told from one that computes the value.
    executar(QStringLiteral("UPDATE receber SET tmp_valor = 101.50 WHERE lancamento = 97001"));
    // Two cash movements, both of seller 9701: the first stands, the second was reversed, so the
    // receipt of 25,00 hanging on it must not be listed among the receipts.
    executar(QStringLiteral("INSERT INTO caimov1 (lancamento, estacao, numero, data, operacao, total, estornado, codigo_vendedor) VALUES "
                            "(97001, 1, 97001, '2024-04-10', 'R', 97.00, 'N', 9701), (97002, 1, 97002, '2024-04-12', 'R', 25.00, 'S', 9701)"));
    // Each cash line ties a movement to an instalment through lanc_receber. The "*" marks a
    // partial receipt, 30,00 with 70,00 still open, and the negative line undoes a receipt.
    // Instalment 97015 gets no cash line, so the report of receipts does not show it, though its
    // own row says it was received.
    executar(QStringLiteral("INSERT INTO caimov2 (lancamento, data, operacao, documento, abc, valor, lanc_receber, tmp_valor) VALUES "
                            "(97001, '2024-04-10', 'R', 9711, 'A', 82.00, 97011, NULL), (97001, '2024-04-11', 'R', 9712, '*', 30.00, 97012, 70.00), "
                            "(97002, '2024-04-12', 'R', 9713, 'B', 25.00, 97013, NULL), (97001, '2024-04-12', 'R', 9714, 'A', -15.00, 97014, NULL)"));
}

// Loads the fixture before running the declaration, so a test that goes through here needs no
// preparation of its own. Filters not given keep the declaration's defaults.
Execucao rodarReceber(const QString& classe, const QMap<QString, QString>& filtros = {}, const QString& de = kDeReceber,
                      const QString& ate = kAteReceber)
{
    prepararReceber();
    return rodarDeclarado(classe, de, ate, filtros, kHojeReceber);
}

// Takes the point as decimal separator, unlike the typed filters and printed figures, which use a
// comma. Exact decimals let the sums be compared without a tolerance.
Decimal decReceber(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }

// The printed total of a column, also the sum of its printed details (each group footer checked).
Decimal totalReceber(const Execucao& e, const char* campo)
{
    // The sum is read from the laid-out pages, not from the query, so a row lost or repeated by
    // the layout makes the total and the details differ.
    const SomasImpressas s = somasDaColuna(paginasDeclaradas(e), colunaDe(*e.variante, QString::fromLatin1(campo)));
    EXPECT_TRUE(s.total) << campo;
    // The failure above does not stop the test, so this return keeps an absent total from being
    // read. The caller then compares with a default value and fails as well.
    if (!s.total) return {};
    EXPECT_EQ(*s.total, s.detalhes) << campo;
    return *s.total;
}

// Gives one text per row in the query's order, so a single comparison checks the values, their
// order and the number of rows. The index picks the result set when a report has more than one.
QStringList colunaReceber(const Execucao& e, const char* campo, int consulta = 0)
{
    QStringList r;
    for (int i = 0; i < e.dados[size_t(consulta)]->quantidade(); ++i) {
        // A null gives an empty text and a zero gives "0.00", so expected lists can tell "none"
        // from "nothing owed". Decimals are cut to two places here; a test about fractions of a
        // cent has to read the values themselves.
        const QVariant v = e.dados[size_t(consulta)]->valor(i, QString::fromLatin1(campo));
        r << (v.isNull() ? QString() : v.typeId() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toString(2) : v.toString());
    }
    return r;
}

}  // namespace

// Checks the current value three ways: against figures written by hand, against a separate
// computation in Python, and against the printed totals under each order and filter.
TEST(RelatoriosReceber, ValorAtualPelaRegraDoBalcao)
{
    // Starting on 01/03 brings in 97006, due that very day, and leaves out 97012, due on 01/06.
    const Execucao v = rodarReceber(QStringLiteral("TFrmRelatorioContasAReceber"), {}, QStringLiteral("01/03/2024"));
    ASSERT_TRUE(v.variante);
    EXPECT_EQ(v.obs, QStringLiteral("Período De: 01/03/2024   Até: 30/04/2024"));
    // Oldest due date first, from 01/03 to 20/04.
    EXPECT_EQ(colunaReceber(v, "lancamento"), (QStringList{"97006", "97004", "97003", "97002", "97001", "97005"}));
    // After a partial receipt, interest runs on the open 40,00 from the day of that receipt: 05/04
    // to 15/04 is 10 days, 40,00 x 0,1 % x 10 = 0,40. Instalment 97005 is not due yet and stays at
    // 50,00.
    EXPECT_EQ(colunaReceber(v, "valor_atual"), (QStringList{"40.40", "103.10", "103.00", "100.80", "100.00", "50.00"}));
    // The column counts from the due date even for the partly received instalment, 45 days from
    // 01/03, although its interest counts 10. A negative number means days still to go.
    EXPECT_EQ(colunaReceber(v, "dias_atraso"), (QStringList{"45", "11", "10", "8", "7", "-5"}));
    // the same values from the rule written apart with Python's decimal module
    QString entrada;
    // Builds one input line per instalment: value, due date, date of the partial receipt or "-",
    // open balance or 0. The placeholders keep four fields on each line, so the script can split
    // them by position.
    for (int i = 0; i < v.dados.front()->quantidade(); ++i) {
        const auto campo = [&](const char* c) { return v.dados.front()->valor(i, QString::fromLatin1(c)); };
        entrada += campo("valor").value<Decimal>().toShortString() + QLatin1Char(' ') + campo("vencimento").toDate().toString(Qt::ISODate) +
                   QLatin1Char(' ') + (campo("data_parc").toDate().isValid() ? campo("data_parc").toDate().toString(Qt::ISODate) : QStringLiteral("-")) +
                   QLatin1Char(' ') + (campo("tmp_valor2").isNull() ? QStringLiteral("0") : campo("tmp_valor2").value<Decimal>().toShortString()) +
                   QLatin1Char('\n');
    }
    QProcess py;
    // The arguments repeat the parametros_caixa row: 3 % a month after 7 days, 2 % from 10 days,
    // "A" and "N". Change the fixture and these must change too, or the two computations follow
    // different rules.
    py.start(QStringLiteral("python3"), {QDir(qEnvironmentVariable("QVR_SOURCE_DIR")).filePath(QStringLiteral("tests/finance/receivables/juros_decimal.py")),
                                         kHojeReceber.toString(Qt::ISODate), QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("2"),
                                         QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("N")});
    ASSERT_TRUE(py.waitForStarted());
    py.write(entrada.toUtf8());
    // Closing the channel tells the script that its input has ended; a script reading up to the
    // end would otherwise keep waiting, and so would the next step.
    py.closeWriteChannel();
    ASSERT_TRUE(py.waitForFinished());
    QStringList esperados;
    // The second field of each output line is the computed value, in the order the instalments
    // were written, so both lists compare row by row.
    for (const QString& l : QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) esperados << l.section(u' ', 1, 1);
    EXPECT_EQ(colunaReceber(v, "valor_atual"), esperados) << py.readAllStandardError().data();
    EXPECT_EQ(totalReceber(v, "valor"), decReceber("490.00"));
    // 40,40 + 103,10 + 103,00 + 100,80 + 100,00 + 50,00 = 497,30.
    EXPECT_EQ(totalReceber(v, "valor_atual"), decReceber("497.30"));
    // One run: the filters laid over the defaults, the instalments expected in order, then the two
    // printed totals.
    struct Caso {
        QMap<QString, QString> filtros;
        QStringList lancamentos;
        const char* valor;
        const char* atual;
    };
    // Customer 9702 owes just 97005 here, 50,00 with no interest, so the cases without it show
    // 490,00 - 50,00 = 440,00 and 497,30 - 50,00 = 447,30. By district, ALTO comes before CENTRO
    // and puts 97005 first.
    const std::vector<Caso> casos{
        // by customer, district and seller: the groups' footers checked by totalReceber
        {{{"ordenar_por", "C"}}, {"97006", "97004", "97003", "97002", "97001", "97005"}, "490.00", "497.30"},
        {{{"ordenar_por", "B"}}, {"97005", "97006", "97004", "97003", "97002", "97001"}, "490.00", "497.30"},
        // a seller is listed only when a customer of theirs owes an instalment of a sale
        {{{"ordenar_por", "E"}}, {"97006", "97004", "97003", "97002", "97001"}, "440.00", "447.30"},
        {{{"spc", "S"}}, {"97006", "97004", "97003", "97002", "97001"}, "440.00", "447.30"},
        {{{"codigo", "9702"}}, {"97005"}, "50.00", "50.00"},
        {{{"check_rf", "S"}, {"codigo_departamento", "9701"}}, {"97004"}, "100.00", "103.10"},
        {{{"check_rf", "S"}, {"selecionar", "A"}}, {"97004"}, "100.00", "103.10"},
        // what is due up to the form's day, whatever the dates
        {{{"vencidas", "S"}, {"codigo", "9701"}}, {"97006", "97004", "97003", "97002", "97001"}, "440.00", "447.30"},
        // the customer's state, then its city; a city without a state does not count
        {{{"estado", "ZZ"}}, {"97006", "97004", "97003", "97002", "97001"}, "440.00", "447.30"},
        {{{"estado", "ZZ"}, {"cidade", "CIDADE"}, {"ordenar_por", "C"}}, {"97006", "97004", "97003", "97002", "97001"}, "440.00", "447.30"},
        {{{"estado", "ZY"}}, {"97005"}, "50.00", "50.00"},
        {{{"cidade", "OUTRA"}}, {"97006", "97004", "97003", "97002", "97001", "97005"}, "490.00", "497.30"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lancamentos.join(QLatin1Char(',')).toStdString());
        const Execucao e = rodarReceber(QStringLiteral("TFrmRelatorioContasAReceber"), c.filtros, QStringLiteral("01/03/2024"));
        ASSERT_TRUE(e.variante);
        EXPECT_EQ(colunaReceber(e, "lancamento"), c.lancamentos);
        EXPECT_EQ(totalReceber(e, "valor"), decReceber(c.valor));
        EXPECT_EQ(totalReceber(e, "valor_atual"), decReceber(c.atual));
    }
    // The fixed revenue is marked active, so "A" finds its instalment and "D" finds nothing.
    EXPECT_TRUE(rodarReceber(QStringLiteral("TFrmRelatorioContasAReceber"), {{"check_rf", "S"}, {"selecionar", "D"}}, QStringLiteral("01/03/2024")).vazio());
    // Both open instalments of customer 9702, due on 20/04 and 01/06, fall after the form's day,
    // so nothing of theirs is overdue.
    EXPECT_TRUE(rodarReceber(QStringLiteral("TFrmRelatorioContasAReceber"), {{"vencidas", "S"}, {"codigo", "9702"}}).vazio());
    // State and city must both match: CIDADE belongs to the customer of ZZ, while the one of ZY
    // lives in OUTRA.
    EXPECT_TRUE(rodarReceber(QStringLiteral("TFrmRelatorioContasAReceber"), {{"estado", "ZY"}, {"cidade", "CIDADE"}}, QStringLiteral("01/03/2024")).vazio());
    // The filter's text has to be compared as a plain value: it matches no state, and the count
    // after it confirms that vendas1 still has its rows.
    EXPECT_TRUE(rodarReceber(QStringLiteral("TFrmRelatorioContasAReceber"), {{"estado", kMaliciosoDeclarados}}, QStringLiteral("01/03/2024")).vazio());
    EXPECT_GT(decimalSQL(QStringLiteral("SELECT COUNT(*) FROM vendas1")), Decimal());
    // the summary by issue date, neither the customer nor the interest
    const Execucao resumo = rodarReceber(QStringLiteral("TFrmRelatorioContasAReceber"), {{"CheckResumo", "S"}, {"codigo", "9701"}});
    // Filter 9701 was given and customer 9702 is listed: the summary ignores the customer. In
    // April only 97005 was issued, on 10/04.
    EXPECT_EQ(colunaReceber(resumo, "codigo_cliente"), QStringList{"9702"});
    EXPECT_EQ(totalReceber(resumo, "valor"), decReceber("50.00"));
    const Execucao marco = rodarReceber(QStringLiteral("TFrmRelatorioContasAReceber"), {{"CheckResumo", "S"}, {"ordenar_por", "C"}},
                                        QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"));
    // Issued up to 31/03 are 97001 to 97004 and 97006, worth 440,00 for one customer, and 97012,
    // worth 70,00 for the other. The latter is due in June, so the period clearly runs over the
    // issue date.
    EXPECT_EQ(colunaReceber(marco, "nome_cliente"), (QStringList{"EXTRATO CLIENTE", "SPC CLIENTE"}));
    EXPECT_EQ(colunaReceber(marco, "valor"), (QStringList{"440.00", "70.00"}));
    // the summary of one state and city
    const Execucao doEstado = rodarReceber(QStringLiteral("TFrmRelatorioContasAReceber"), {{"CheckResumo", "S"}, {"estado", "ZY"}, {"cidade", "OUTRA"}},
                                           QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(colunaReceber(doEstado, "nome_cliente"), QStringList{"SPC CLIENTE"});
    EXPECT_EQ(totalReceber(doEstado, "valor"), decReceber("70.00"));
}

// Drives the real forms instead of running the declaration directly: the city list depending on
// the state, then a typed warning that must survive from one form to the next.
TEST(RelatoriosReceber, FormularioDaUfCidadeEDaMensagem)
{
    prepararReceber();
    // Typed settings go to an empty temporary folder, so the warning is blank at first and the
    // test does not touch the user's own settings. The variable is cleared at the end, so that
    // later tests do not look in a folder that is gone.
    QTemporaryDir ajustes;
    qputenv("QVR_SETTINGS_DIR", ajustes.path().toUtf8());
    platform::ScriptedMessageBox caixas;
    report::HostSaidaRoteiro saida;
    // The form gets its date from the function passed in, so the interest it prints matches the
    // figures computed for 15/04.
    std::unique_ptr<QWidget> w(criarFormDeclarado(*Declaracoes().achar(QStringLiteral("TFrmRelatorioContasAReceber")), bancoDeclarados(),
                                                  [] { return kHojeReceber; }));
    auto* f = static_cast<FormDeclarado*>(w.get());
    f->show();
    auto* estado = f->findChild<QComboBox*>(QStringLiteral("estado"));
    auto* cidade = f->findChild<QComboBox*>(QStringLiteral("cidade"));
    ASSERT_TRUE(estado && cidade);
    // the city waits for a state; the states come from the cities' table after an empty choice
    EXPECT_FALSE(cidade->isEnabled());
    EXPECT_EQ(estado->itemText(0), QString());
    // Position 0 is the empty choice and -1 means not found, so only a result above 0 proves that
    // the state is listed.
    EXPECT_GT(estado->findText(QStringLiteral("ZZ")), 0);
    estado->setCurrentText(QStringLiteral("ZZ"));
    EXPECT_TRUE(cidade->isEnabled());
    QStringList cidades;
    for (int i = 0; i < cidade->count(); ++i) cidades << cidade->itemText(i);
    // The list is ordered, begins with an empty choice and holds the cities of ZZ alone; OUTRA,
    // the city of the customer in ZY, is absent.
    EXPECT_EQ(cidades, (QStringList{"", "ANTES", "CIDADE"}));
    cidade->setCurrentText(QStringLiteral("CIDADE"));
    f->de->setText(QStringLiteral("01/03/2024"));
    f->ate->setText(kAteReceber);
    f->confirmar->click();
    EXPECT_EQ(caixas.count(), 0);
    // The previews add up over the whole test: one after this report, two after the statement
    // further down. The size is asserted first because the checks after it read the execution this
    // click produced.
    ASSERT_EQ(saida.visualizados.size(), 1u);
    EXPECT_EQ(colunaReceber(f->execucao(), "lancamento"), (QStringList{"97006", "97004", "97003", "97002", "97001"}));
    EXPECT_EQ(totalReceber(f->execucao(), "valor_atual"), decReceber("447.30"));
    // a state cleared empties and disables the city
    estado->setCurrentIndex(0);
    // Both must happen: a city left behind in a disabled field would still be there the next time
    // a state is chosen.
    EXPECT_FALSE(cidade->isEnabled());
    EXPECT_EQ(cidade->currentText(), QString());
    // A picture of the form is saved when QVR_CAPTURAS names a folder; the result of the test does
    // not depend on it.
    if (!qEnvironmentVariableIsEmpty("QVR_CAPTURAS")) f->grab().save(qEnvironmentVariable("QVR_CAPTURAS") + QStringLiteral("/TFrmRelatorioContasAReceber.png"));

    // the statement's warning: typed, printed under the statement, there again the next time
    const Declaracao* extrato = Declaracoes().achar(QStringLiteral("TFrmRelatorioExtratoContasAReceberPorCliente"));
    const QString aviso = QStringLiteral("Evite juros: pague em dia");
    {
        std::unique_ptr<QWidget> x(criarFormDeclarado(*extrato, bancoDeclarados(), [] { return kHojeReceber; }));
        auto* e = static_cast<FormDeclarado*>(x.get());
        e->show();
        e->findChild<QLineEdit*>(QStringLiteral("codigo"))->setText(QStringLiteral("9701"));
        auto* mensagem = e->findChild<QLineEdit*>(QStringLiteral("mensagem"));
        ASSERT_TRUE(mensagem);
        EXPECT_TRUE(mensagem->text().isEmpty());
        // Real key strokes go through the field's editing signals, as a user's typing does, where
        // setText would bypass textEdited.
        QTest::keyClicks(mensagem, aviso);
        e->confirmar->click();
        EXPECT_EQ(caixas.count(), 0);
        ASSERT_EQ(saida.visualizados.size(), 2u);
        EXPECT_TRUE(paginasDeclaradas(e->execucao()).textos().contains(aviso));
        EXPECT_EQ(totalReceber(e->execucao(), "valor"), decReceber("440.00"));
    }
    // The first statement form was destroyed at the end of the block, so this one can have the
    // text only from the saved settings.
    std::unique_ptr<QWidget> x(criarFormDeclarado(*extrato, bancoDeclarados(), [] { return kHojeReceber; }));
    EXPECT_EQ(x->findChild<QLineEdit*>(QStringLiteral("mensagem"))->text(), aviso);
    qunsetenv("QVR_SETTINGS_DIR");
}

// Exports through the form's button and reads the workbook's XML parts back, then calls the export
// function directly for another order and for an empty period.
TEST(RelatoriosReceber, PlanilhaDasContasAReceber)
{
    prepararReceber();
    LojaPlanilha loja;
    setParametrosNFE(&loja);
    AreaPlanilha area;
    setAreaTrabalho(&area);
    QTemporaryDir dir;
    // The name has no extension on purpose: the file opened must be "contas.xlsx". The customers'
    // export below starts from a name that has one and must keep it unchanged.
    area.arquivo = dir.filePath(QStringLiteral("contas"));
    platform::ScriptedMessageBox caixas;
    {
        FormDeclarado f(*Declaracoes().achar(QStringLiteral("TFrmRelatorioContasAReceber")), bancoDeclarados(), [] { return kHojeReceber; });
        ASSERT_TRUE(f.planilhaBotao);
        EXPECT_EQ(f.planilhaBotao->text(), QStringLiteral("GERAR NO EXCEL"));
        f.de->setText(kDeReceber);
        f.ate->setText(kAteReceber);
        // only the period and the order count: neither the customer nor the credit-bureau mark
        f.findChild<QLineEdit*>(QStringLiteral("codigo"))->setText(QStringLiteral("9702"));
        // Either filter would change the rows: the customer alone leaves one, and the mark removes
        // customer 9702. All five April instalments must appear in the sheet all the same.
        f.findChild<QCheckBox*>(QStringLiteral("spc"))->setChecked(true);
        f.planilhaClick();
        EXPECT_EQ(caixas.count(), 0) << (caixas.count() ? caixas.last().text.toStdString() : "");
        // The button may be disabled or renamed while the export runs, so its state and its text
        // are checked once the work is over.
        EXPECT_TRUE(f.planilhaBotao->isEnabled());
        EXPECT_EQ(f.planilhaBotao->text(), QStringLiteral("GERAR NO EXCEL"));
    }
    EXPECT_EQ(area.sugerido, QStringLiteral("RELATORIO_CONTAS_A_RECEBER.xlsx"));
    const QString arq = area.arquivo + QStringLiteral(".xlsx");
    ASSERT_EQ(area.abertos, QStringList{arq});
    const QString textos = qvrtest::lerDoZip(arq, QStringLiteral("xl/sharedStrings.xml"));
    for (const QString& t : {QStringLiteral("Relatório de Contas a Receber"), QStringLiteral("LOJA PLANILHA"), QStringLiteral("Telefone: (19) 3333-4444"),
                             QStringLiteral("Cidade/Estado: CAMPINAS/SP"), QStringLiteral("Nº Venda"), QStringLiteral("VALOR COM JUROS"),
                             QStringLiteral("EXTRATO CLIENTE"), QStringLiteral("SPC CLIENTE"), QStringLiteral("11144477735"), QStringLiteral("4/4")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    // by due date from row 7: the current values of the counter's rule, as the report gives them
    const QString folha = qvrtest::lerDoZip(arq, QStringLiteral("xl/worksheets/sheet1.xml"));
    const Execucao relatorio = rodarReceber(QStringLiteral("TFrmRelatorioContasAReceber"));
    // 97006 fell due in March, so the April period has five rows and the sheet must have as many.
    EXPECT_EQ(colunaReceber(relatorio, "valor_atual"), (QStringList{"103.10", "103.00", "100.80", "100.00", "50.00"}));
    // The same values as above, but as numbers in the XML, without trailing zeros: 103.10 is
    // written 103.1.
    const QStringList atuais{"103.1", "103", "100.8", "100", "50"};
    for (int i = 0; i < atuais.size(); ++i) {
        // Data begin at row 7, so the first value is expected in M7 and the fifth in M11; column L
        // holds the nominal value of the same instalment.
        EXPECT_TRUE(folha.contains(QRegularExpression(QStringLiteral("<c r=\"M%1\"[^>]*><v>%2</v>").arg(7 + i).arg(atuais[i]))))
            << i << "\n" << folha.toStdString();
        EXPECT_TRUE(folha.contains(QRegularExpression(QStringLiteral("<c r=\"L%1\"[^>]*><v>(100|50)</v>").arg(7 + i)))) << i;
    }
    // Excel's date serials count days from 30/12/1899 for dates like these, so 04/04/2024 is
    // stored as 45386 and its look comes from the cell style.
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>%1</v>").arg(QDate(1899, 12, 30).daysTo(QDate(2024, 4, 4)))));  // K7 as a day number
    // Five instalments fill rows 7 to 11. A cell in A12 would mean a sixth one or something
    // written below the data.
    EXPECT_FALSE(folha.contains(QStringLiteral("r=\"A12\"")));
    const QString estilos = qvrtest::lerDoZip(arq, QStringLiteral("xl/styles.xml"));
    for (const QString& t : {QStringLiteral("formatCode=\"dd/mm/yyyy\""), QStringLiteral("R$ #,##0.00_);(R$ #,##0.00)")})
        EXPECT_TRUE(estilos.contains(t)) << t.toStdString();
    EXPECT_TRUE(qvrtest::lerDoZip(arq, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("Relatório de Contas a Receber")));
    // by district the other customer's instalment (ALTO) comes first; nothing in the period: said so, no file asked
    ValoresFiltros v = valoresPadrao(*Declaracoes().achar(QStringLiteral("TFrmRelatorioContasAReceber")), kHojeReceber);
    v.de = kDeReceber;
    v.ate = kAteReceber;
    v.valores[QStringLiteral("ordenar_por")] = QStringLiteral("B");
    // An empty text means success. The function asks for the target through the callback, which
    // gives the same path again, so the sheet read next is the one just rewritten.
    EXPECT_EQ(relatorios_financeiro::PlanilhaContasReceber(bancoDeclarados(), v, [&] { return arq; }), QString());
    EXPECT_TRUE(qvrtest::lerDoZip(arq, QStringLiteral("xl/worksheets/sheet1.xml"))
                    .contains(QRegularExpression(QStringLiteral("<c r=\"M7\"[^>]*><v>50</v>"))));
    v.de = v.ate = QStringLiteral("01/01/2040");
    int perguntas = 0;
    // The callback counts its calls: with no rows the function must return its message before
    // asking for a file name, so the count stays at 0.
    EXPECT_EQ(relatorios_financeiro::PlanilhaContasReceber(bancoDeclarados(), v, [&] { ++perguntas; return QString(); }),
              QStringLiteral("Nenhum Registro encontrado no periodo Selecionado"));
    EXPECT_EQ(perguntas, 0);
    // Both setters hold the address of objects local to this test. They are reset before the end,
    // or a later test would reach objects that no longer exist.
    setAreaTrabalho(nullptr);
    setParametrosNFE(nullptr);
}

// The spreadsheet belongs to one type of the customers' report, so its button has to appear and
// disappear with the chosen type.
TEST(RelatoriosReceber, PlanilhaDosClientesPorVendedor)
{
    prepararReceber();
    AreaPlanilha area;
    setAreaTrabalho(&area);
    QTemporaryDir dir;
    area.arquivo = dir.filePath(QStringLiteral("clientes.xlsx"));
    platform::ScriptedMessageBox caixas;
    {
        FormDeclarado f(*Declaracoes().achar(QStringLiteral("TFrmRelatorioClientes")), bancoDeclarados(), [] { return kHojeReceber; });
        ASSERT_TRUE(f.planilhaBotao);
        EXPECT_EQ(f.planilhaBotao->text(), QStringLiteral("Excel"));
        // only with the seller list
        EXPECT_TRUE(f.planilhaBotao->isHidden());
        // isHidden tells whether this button itself was hidden. isVisible would be false in both
        // states, because the form is never shown here.
        f.findChild<QButtonGroup*>(QStringLiteral("tipo"))->button(2)->setChecked(true);
        EXPECT_FALSE(f.planilhaBotao->isHidden());
        f.planilhaClick();
        EXPECT_EQ(caixas.count(), 0) << (caixas.count() ? caixas.last().text.toStdString() : "");
        f.findChild<QButtonGroup*>(QStringLiteral("tipo"))->button(0)->setChecked(true);
        EXPECT_TRUE(f.planilhaBotao->isHidden());
    }
    ASSERT_EQ(area.abertos, QStringList{area.arquivo});
    const QString textos = qvrtest::lerDoZip(area.arquivo, QStringLiteral("xl/sharedStrings.xml"));
    for (const QString& t : {QStringLiteral("TELEFONE"), QStringLiteral("codigo_cidade"), QStringLiteral("NOME_ESTADO"), QStringLiteral("CELULAR"),
                             QStringLiteral("VEND RECEBER"), QStringLiteral("EXTRATO CLIENTE"), QStringLiteral("VEND SEM VENDA"), QStringLiteral("RUA B")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    // the seller's row (code in A), then its customer from column B: code, name, birth as a date
    const QString folha = qvrtest::lerDoZip(area.arquivo, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(folha.contains(QStringLiteral("<row r=\"2\""))) << "the second row stays empty";
    // The row of seller 9701 depends on the sellers listed before, so it is looked up by its code
    // in column A instead of being fixed.
    const auto m = QRegularExpression(QStringLiteral("<c r=\"A(\\d+)\"[^>]*><v>9701</v>")).match(folha);
    ASSERT_TRUE(m.hasMatch()) << folha.left(2000).toStdString();
    // The customer follows one row below the seller and starts in column B. As seller and customer
    // both have code 9701, the column is what tells them apart, hence the check that A is empty on
    // this row.
    const int linha = m.captured(1).toInt() + 1;
    EXPECT_TRUE(folha.contains(QRegularExpression(QStringLiteral("<c r=\"B%1\"[^>]*><v>9701</v>").arg(linha))));
    // The birthday 25/01/1980 must be stored as the day number 29245, not as text, or the date
    // style would have no effect.
    EXPECT_TRUE(folha.contains(QRegularExpression(QStringLiteral("<c r=\"D%1\"[^>]*><v>%2</v>").arg(linha).arg(QDate(1899, 12, 30).daysTo(QDate(1980, 1, 25))))));
    EXPECT_FALSE(folha.contains(QStringLiteral("r=\"A%1\"").arg(linha)));
    EXPECT_TRUE(qvrtest::lerDoZip(area.arquivo, QStringLiteral("xl/styles.xml")).contains(QStringLiteral("formatCode=\"dd/mm/yyyy\"")));
    setAreaTrabalho(nullptr);
}

// Covers two views of money received: the receipts, which follow the cash lines, and the
// collectors' report, which follows the instalments.
TEST(RelatoriosReceber, ContasRecebidasECobradores)
{
    // full receipts by settlement date, the partial by its cash line, the reversing line negated,
    // the reversed movement never
    const Execucao porData = rodarReceber(QStringLiteral("TFrmRelatorioContasRecebidas"));
    // 9713 hangs on the reversed movement and 9715 has no cash line, so neither is listed,
    // although both instalments are marked as received.
    EXPECT_EQ(colunaReceber(porData, "documento"), (QStringList{"9711", "9712", "9714"}));
    EXPECT_EQ(colunaReceber(porData, "parcial"), (QStringList{"", "*", ""}));
    // 80,00 + 70,00 - 15,00 = 135,00: the nominal value of the instalment with the reversing line
    // is subtracted.
    EXPECT_EQ(totalReceber(porData, "valor"), decReceber("135.00"));
    // 82,00 + 15,00 = 97,00. The partial receipt leaves this column blank and shows its 30,00 in
    // the next one.
    EXPECT_EQ(totalReceber(porData, "valor_recebimento"), decReceber("97.00"));
    EXPECT_EQ(totalReceber(porData, "valor_parcial"), decReceber("30.00"));
    const Execucao doCliente = rodarReceber(QStringLiteral("TFrmRelatorioContasRecebidas"), {{"ordenar_por", "N"}, {"codigo", "9702"}});
    EXPECT_EQ(colunaReceber(doCliente, "documento"), (QStringList{"9712", "9714"}));
    EXPECT_EQ(totalReceber(doCliente, "valor_recebimento"), decReceber("15.00"));
    // The filter looks at the seller of the cash movement, 9701 on both. By the customer's linked
    // seller, 9702 would have found documents 9712 and 9714.
    EXPECT_TRUE(rodarReceber(QStringLiteral("TFrmRelatorioContasRecebidas"), {{"codigo_vendedor", "9702"}}).vazio());
    // the collectors: the commission on each instalment's nominal value, none without a percentage
    struct Caso {
        const char* contas;
        const char* valor;
        const char* comissao;
        const char* obs;
    };
    // Open and due in April are 400,00 for the first collector and 50,00 for the second, whose
    // rate is NULL: 10 % of 400,00 = 40,00. Received are 80,00 + 25,00 + 25,00 at 10 % = 13,00,
    // and 15,00 without commission. Customer 9703 has no collector, so its instalments do not
    // appear.
    for (const Caso& c : std::vector<Caso>{{"A", "450.00", "40.00", "A Receber"}, {"R", "145.00", "13.00", "Recebidas"},
                                           {"T", "595.00", "53.00", "Todas"}}) {
        SCOPED_TRACE(c.contas);
        const Execucao e = rodarReceber(QStringLiteral("TFrmRelatorioContasAReceberRecebidasPorCobrador"), {{"contas", c.contas}});
        EXPECT_EQ(totalReceber(e, "valor"), decReceber(c.valor));
        EXPECT_EQ(totalReceber(e, "comissao"), decReceber(c.comissao));
        EXPECT_EQ(e.obs, QStringLiteral("Período De: 01/04/2024   Até: 30/04/2024   -   Contas ") + QString::fromLatin1(c.obs));
    }
    // No "contas" filter is given: 400,00 is the open part alone, so the default is what is still
    // to be received.
    const Execucao um = rodarReceber(QStringLiteral("TFrmRelatorioContasAReceberRecebidasPorCobrador"), {{"codigo", "9701"}});
    EXPECT_EQ(totalReceber(um, "valor"), decReceber("400.00"));
}

// Where the rule gives a commission as its rate makes it (the collector's on each instalment, the
// seller's current rate on a sale stored without one, the partner's earnings), the line keeps its
// fraction of a cent and the sums add the exact figures: two of 0,005 make 0,01, not the 0,02 of
// each rounded first. The rows are the test's transaction's, undone after.
TEST(RelatoriosReceber, ComissoesDaTaxaSomadasInteiras)
{
    // The shared fixture must be loaded before the transaction opens. Loaded inside it, the
    // rollback would remove the rows while the flag still said "done", and the following tests
    // would run without them.
    prepararReceber();
    QSqlDatabase db = bancoDeclarados();
    ASSERT_TRUE(db.transaction());
    // At 0,5 % a sale of 1,00 earns 0,005. The collector below has 1 % on instalments of 0,50,
    // which gives the same half cent by another way.
    executar(QStringLiteral("INSERT INTO vendedores (codigo, nome, comissao, comissao_prazo) VALUES (9711, 'VEND FRACAO', 0.5, 0.5)"));
    executar(QStringLiteral("INSERT INTO cobradores (codigo, nome, comissao) VALUES (9711, 'COBRADOR FRACAO', 1)"));
    executar(QStringLiteral("INSERT INTO clientes (codigo, nome, codigo_cobrador) VALUES (9711, 'CLIENTE FRACAO', 9711)"));
    executar(QStringLiteral("INSERT INTO receber (lancamento, codigo_cliente, nome_cliente, emissao, vencimento, documento, abc, valor, recebido) "
                            "VALUES (97111, 9711, 'CLIENTE FRACAO', '2031-05-01', '2031-05-10', 97111, 'A', 0.50, 'N'), "
                            "(97112, 9711, 'CLIENTE FRACAO', '2031-05-01', '2031-05-11', 97111, 'B', 0.50, 'N')"));
    for (int n : {971101, 971102}) {
        inserirVenda(n, QDate(2031, 5, 2), "P", "S", "1.00", false, 9711, 9711);
        inserirItem(n, 9001, "1", "1", "0", "1.00", "0");
    }
    // With 0 stored, the report has to compute the commission from the seller's current rate, the
    // only path here that can yield a fraction of a cent.
    executar(QStringLiteral("UPDATE vendas1 SET valor_comissao = 0, valor_comissao_prazo = 0 WHERE numero IN (971101, 971102)"));
    const QString de = QStringLiteral("01/05/2031"), ate = QStringLiteral("31/05/2031");
    const Decimal meioCentavo = decReceber("0.005"), umCentavo = decReceber("0.01");
    // Returns the decimals themselves. The helper for text columns keeps two places and would hide
    // the half cent this test is about.
    const auto linhas = [](const Execucao& e, const char* campo) {
        std::vector<Decimal> r;
        for (int i = 0; i < e.dados.front()->quantidade(); ++i) r.push_back(e.dados.front()->valor(i, QString::fromLatin1(campo)).value<Decimal>());
        return r;
    };
    // the collector: 1 % of two instalments of 0,50, the collector's sum and the whole
    const Execucao cobrador = rodarDeclarado(QStringLiteral("TFrmRelatorioContasAReceberRecebidasPorCobrador"), de, ate, {{"codigo", "9711"}}, kHojeReceber);
    EXPECT_EQ(linhas(cobrador, "comissao"), (std::vector<Decimal>{meioCentavo, meioCentavo}));
    const SomasImpressas c = somasDaColuna(paginasDeclaradas(cobrador), colunaDe(*cobrador.variante, QStringLiteral("comissao")), false);
    // The group's sum has to add the exact values too: if it rounded each line first, it would
    // print 0,02 above a grand total of 0,01.
    EXPECT_EQ(c.grupos, std::vector<Decimal>{umCentavo});
    EXPECT_EQ(c.total, umCentavo);
    // the seller's current cash rate of 0,5 % on two cash sales of 1,00 stored without commission
    const Execucao vendedor = rodarDeclarado(QStringLiteral("TFrmRelatorioComissoesDescriminado"), de, ate, {{"codigo", "9711"}}, kHojeReceber);
    EXPECT_EQ(linhas(vendedor, "valor_comissao"), (std::vector<Decimal>{meioCentavo, meioCentavo}));
    for (const char* campo : {"valor_comissao", "total_comissoes"})
        EXPECT_EQ(somasDaColuna(paginasDeclaradas(vendedor), colunaDe(*vendedor.variante, QString::fromLatin1(campo)), false).total, umCentavo)
            << campo;
    // the partner's earnings at 0,5 % of the same sales
    const Execucao parceiro = rodarDeclarado(QStringLiteral("TFrmRelatorioVendedoresTercerizados"), de, ate,
                                             {{"btnEdtCodVendedor", "9711"}, {"comissao", "0,5"}}, kHojeReceber);
    // Without a variant there would be no grid columns to define below, and the next lines read
    // through it.
    ASSERT_TRUE(parceiro.variante);
    EXPECT_EQ(linhas(parceiro, "lucro"), (std::vector<Decimal>{meioCentavo, meioCentavo}));
    ModeloGrade m;
    m.definir(parceiro.dados.front(), parceiro.variante->grade);
    // The grid's footer is summed by the model, separately from the printed reports, so it needs
    // its own proof of 0,005 + 0,005 = 0,01.
    EXPECT_EQ(m.rodape(4), QStringLiteral("R$: 0,01"));
    db.rollback();
}

// The statements charge plain daily interest at the typed rate, with neither the 7 days of grace
// nor the fine of the station's rule.
TEST(RelatoriosReceber, ExtratosComJurosDiarios)
{
    // 3 % a month is 0,1 % a day from the day after the due date
    const Execucao e = rodarReceber(QStringLiteral("TFrmRelatorioExtratoContasAReceberPorCliente"), {{"codigo", "9701"}, {"juros", "3"}});
    // Seven days late already pay 0,70, where the counter's rule charges nothing. The partly
    // received instalment counts from its due date: 40,00 x 0,1 % x 45 days = 1,80, against 0,40
    // by the counter's rule.
    EXPECT_EQ(colunaReceber(e, "valor_juros"), (QStringList{"0.70", "0.80", "1.00", "1.10", "1.80"}));
    // The period passed is April, yet 97006, due in March, is included: the statement lists what
    // the customer owes whatever the dates.
    EXPECT_EQ(totalReceber(e, "valor"), decReceber("440.00"));
    EXPECT_EQ(totalReceber(e, "valor_juros"), decReceber("5.40"));
    EXPECT_EQ(totalReceber(e, "valor_com_juros"), decReceber("445.40"));
    EXPECT_EQ(e.obs, QStringLiteral("Cliente: EXTRATO CLIENTE Código: 9701 - % Juros Ao imês: 3,00"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("endereco_numero")), QStringLiteral("RUA A, 10 - CENTRO"));
    EXPECT_TRUE(paginasDeclaradas(e).textos().contains(QStringLiteral("RUA A, 10 - CENTRO")));
    // With no rate typed, the column with interest equals the nominal value, 440,00.
    const Execucao semJuros = rodarReceber(QStringLiteral("TFrmRelatorioExtratoContasAReceberPorCliente"), {{"codigo", "9701"}});
    EXPECT_EQ(totalReceber(semJuros, "valor_com_juros"), decReceber("440.00"));
    // the simplified statement: still to fall due at its nominal value, overdue with interest
    const Execucao s = rodarReceber(QStringLiteral("TFrmRelatorioExtratoSimplificado"), {{"codigo", "9702"}, {"juros", "3"}});
    EXPECT_EQ(colunaReceber(s, "situacao"), (QStringList{"A Vencer", "A Vencer"}));
    // 50,00 due on 20/04 plus 70,00 due on 01/06, both after the form's day, so the 3 % adds
    // nothing.
    EXPECT_EQ(totalReceber(s, "valor_com_juros"), decReceber("120.00"));
    EXPECT_EQ(s.obs, QStringLiteral("Cliente: 9702 - SPC CLIENTE"));
    EXPECT_EQ(s.titulo, QStringLiteral("Extrato  Simplificado"));
    // The rate is typed as "3,0" this time and must be read as the same 3 %: 440,00 + 5,40.
    const Execucao vencidas = rodarReceber(QStringLiteral("TFrmRelatorioExtratoSimplificado"), {{"codigo", "9701"}, {"juros", "3,0"}});
    EXPECT_EQ(totalReceber(vencidas, "valor_com_juros"), decReceber("445.40"));
    const Declaracao* d = Declaracoes().achar(QStringLiteral("TFrmRelatorioExtratoSimplificado"));
    ASSERT_TRUE(d);
    // The defaults have no customer, and the check must refuse them before a query runs.
    const auto recusa = verificar(*d, valoresPadrao(*d, kHojeReceber));
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->mensagem, QStringLiteral("Codigo não informado !"));
}

// Four reports look at the same sales: itemised, by first instalment received, summed per seller
// and per item. They treat stored, zero and negative commissions differently, so their sums do not
// have to agree.
TEST(RelatoriosReceber, ComissoesDeVendedores)
{
    // stored per sale: 0 stored takes the seller's rate, a negative one is none
    const Execucao d = rodarReceber(QStringLiteral("TFrmRelatorioComissoesDescriminado"), {{"codigo", "9701"}});
    EXPECT_EQ(colunaReceber(d, "numero"), (QStringList{"970002", "970001", "970003", "970004"}));
    // In this order: the credit sale has its commission in the other column, 970001 takes 5 % of
    // 100,00, the negative one prints blank and the last keeps its stored 2,00.
    EXPECT_EQ(colunaReceber(d, "valor_comissao"), (QStringList{"", "5.00", "", "2.00"}));
    EXPECT_EQ(totalReceber(d, "total"), decReceber("390.00"));
    EXPECT_EQ(totalReceber(d, "valor_comissao"), decReceber("7.00"));
    EXPECT_EQ(totalReceber(d, "valor_comissao_prazo"), decReceber("8.00"));
    // 7,00 on cash sales plus 8,00 on credit.
    EXPECT_EQ(totalReceber(d, "total_comissoes"), decReceber("15.00"));
    // fiscal reversals: the cancelled document out, store credit and returned items off the total
    const Execucao v = rodarReceber(QStringLiteral("TFrmRelatorioComissoesDescriminado"), {{"codigo", "9701"}, {"validaestornos", "S"}});
    // Sale 970002 counts 200,00 - 10,00 of store credit - 25,00 returned = 165,00, and 970004 is
    // gone with its cancelled document.
    EXPECT_EQ(colunaReceber(v, "total"), (QStringList{"100.00", "165.00", "50.00"}));
    EXPECT_EQ(totalReceber(v, "total_comissoes"), decReceber("7.00"));
    // the first instalments received: "1/3" and "A", never "10/12"
    const Execucao entrada = rodarReceber(QStringLiteral("TFrmRelatorioComissoesDescriminadoEntrada"), {{"codigo", "9701"}});
    EXPECT_EQ(colunaReceber(entrada, "documento"), (QStringList{"970001", "970002"}));
    // 100,00 + 200,00, the full totals of the two sales and not the instalments received. Counting
    // "10/12" as a first instalment would bring sale 970001 in a second time.
    EXPECT_EQ(totalReceber(entrada, "total"), decReceber("300.00"));
    EXPECT_EQ(totalReceber(entrada, "valor_comissao"), decReceber("8.00"));
    const Execucao meses = rodarReceber(QStringLiteral("TFrmRelatorioComissoesDescriminadoEntrada"),
                                        {{"codigo", "9701"}, {"MesesComissao", "S"}, {"QtdMeses", "0"}});
    EXPECT_TRUE(meses.vazio());
    // summed per seller: a seller without sales with zeros
    const Execucao n = rodarReceber(QStringLiteral("TFrmRelatorioComissoesNaoDescriminado"));
    const QStringList codigos = colunaReceber(n, "codigo");
    const int i1 = int(codigos.indexOf(QStringLiteral("9701"))), i2 = int(codigos.indexOf(QStringLiteral("9702")));
    // Other sellers may be in the table, so the two rows are found by code. A code not found gives
    // -1, which must stop the test before it is used as an index.
    ASSERT_GE(i1, 0);
    ASSERT_GE(i2, 0);
    EXPECT_EQ(colunaReceber(n, "total")[i1], QStringLiteral("390.00"));
    // This summary adds the stored values as they are, 0 + 0 - 1 + 2 = 1,00. It neither falls back
    // on the seller's rate nor drops the negative value, unlike the itemised report with its 7,00.
    EXPECT_EQ(colunaReceber(n, "valor_comissao")[i1], QStringLiteral("1.00"));
    EXPECT_EQ(colunaReceber(n, "valor_comissao_prazo")[i1], QStringLiteral("8.00"));
    EXPECT_EQ(colunaReceber(n, "atendimentos")[i1], QStringLiteral("4"));
    EXPECT_EQ(colunaReceber(n, "total")[i2], QStringLiteral("0.00"));
    EXPECT_EQ(colunaReceber(n, "atendimentos")[i2], QStringLiteral("0"));
    // per item: products at the seller's cash rate, services at the service's
    struct Caso {
        QMap<QString, QString> filtros;
        const char* total;
        const char* comissao;
    };
    // Products add 100,00 + 120,00 + 50,00 + 25,00 + 50,00 = 345,00, the returned line included,
    // and 5 % of that is 17,25. With the service, 385,00 and 17,25 + 5,00 = 22,25.
    for (const Caso& c : std::vector<Caso>{{{{"Produtos", "S"}, {"Servicos", "S"}, {"vendedor", "9701"}}, "385.00", "22.25"},
                                           {{{"Servicos", "S"}}, "40.00", "5.00"},
                                           {{{"Produtos", "S"}, {"tipo", "C"}, {"cliente", "9701"}}, "345.00", "17.25"}}) {
        const Execucao e = rodarReceber(QStringLiteral("TFrmRelatorioComissoes"), c.filtros);
        ASSERT_TRUE(e.variante);
        if (c.filtros.value(QStringLiteral("tipo")) == QLatin1String("C"))
            EXPECT_EQ(colunaReceber(e, "pessoa").front(),
                      QStringLiteral("9701 - EXTRATO CLIENTE   CPF: 11144477735   CNPJ:    Endereço: RUA A, 10"));
        EXPECT_EQ(totalReceber(e, "valor_total"), decReceber(c.total));
        EXPECT_EQ(totalReceber(e, "comissao"), decReceber(c.comissao));
    }
    const Execucao nenhum = rodarReceber(QStringLiteral("TFrmRelatorioComissoes"));
    ASSERT_TRUE(nenhum.variante);
    EXPECT_TRUE(nenhum.vazio());
    // Choosing neither products nor services still produces a variant, but an empty one, and its
    // "no records" message tells the user what to choose.
    EXPECT_EQ(nenhum.variante->mensagemSemRegistros, QStringLiteral("Você deve selecionar se deseja exibir produtos ou serviços ou ambos!"));
    const Declaracao* item = Declaracoes().achar(QStringLiteral("TFrmRelatorioComissoes"));
    ASSERT_TRUE(item);
    ValoresFiltros invertido = valoresPadrao(*item, kHojeReceber);
    // The default start is 7 days before the form's day. Setting it to 20/04 puts it after the
    // default end, which is the inverted period to be refused.
    EXPECT_EQ(invertido.de, QStringLiteral("08/04/2024"));
    invertido.de = QStringLiteral("20/04/2024");
    ASSERT_TRUE(verificar(*item, invertido));
    EXPECT_EQ(verificar(*item, invertido)->mensagem, QStringLiteral("O período selecionado é inválido."));
}

TEST(RelatoriosReceber, CobrancaEParceiros)
{
    // every late receipt counts, two equal ones of a customer on one day too; 2,5 % to the cent
    const Execucao c = rodarReceber(QStringLiteral("TFrmRelatorioComissoesCobranca"), {{"porcentagem", "2,5"}, {"dia_atraso", "2"}});
    // 2,5 % of 82,00 is 2,05 and of 25,00 is 0,625, rounded to 0,63 on each line. The report reads
    // the instalments, so 9713 counts although its cash movement was reversed.
    EXPECT_EQ(colunaReceber(c, "valor"), (QStringList{"2.05", "0.63", "0.63"}));
    EXPECT_EQ(colunaReceber(c, "parcela"), (QStringList{"Parc. A / Venc. 07/04/2024", "Parc. B / Venc. 07/04/2024", "Parc. C / Venc. 07/04/2024"}));
    EXPECT_EQ(totalReceber(c, "valor_recebido"), decReceber("132.00"));
    // The rounded lines are added, 2,05 + 0,63 + 0,63 = 3,31, where 2,5 % of the whole 132,00
    // would be 3,30. The collectors' commissions are summed the other way, unrounded.
    EXPECT_EQ(totalReceber(c, "valor"), decReceber("3.31"));
    EXPECT_EQ(c.titulo, QStringLiteral("Relatório De Comissão Cobrança"));
    // exactly the days given earns nothing
    const Execucao cinco = rodarReceber(QStringLiteral("TFrmRelatorioComissoesCobranca"), {{"porcentagem", "10"}, {"dia_atraso", "5"}});
    // The receipts are 3 and 5 days late at most, and the limit is exclusive: 5 days with a limit
    // of 5 do not count.
    EXPECT_TRUE(cinco.vazio());
    // the partner's sales: the earnings at the typed percentage, the quantities summed per sale
    EXPECT_FALSE(rodarReceber(QStringLiteral("TFrmRelatorioVendedoresTercerizados")).variante);
    // With neither partner nor percentage no variant is chosen at all, which differs from a report
    // that ran and found nothing.
    const Execucao p = rodarReceber(QStringLiteral("TFrmRelatorioVendedoresTercerizados"), {{"btnEdtCodVendedor", "9701"}, {"comissao", "10"}});
    ASSERT_TRUE(p.variante);
    EXPECT_EQ(colunaReceber(p, "numero"), (QStringList{"970001", "970002", "970003"}));
    // Sale 970002 sums its three lines, 3 + 1 + 1 = 5, the returned one included.
    EXPECT_EQ(colunaReceber(p, "qtd"), (QStringList{"2.00", "5.00", "1.00"}));
    ModeloGrade m;
    m.definir(p.dados.front(), p.variante->grade);
    EXPECT_EQ(m.rodape(0), QStringLiteral("Total: 3"));
    // (100,00 + 200,00 + 50,00) / 3 = 116,67. The earnings in the last footer are 10 % of the same
    // 350,00.
    EXPECT_EQ(m.rodape(2), QStringLiteral("Média V: 116,67"));
    EXPECT_EQ(m.rodape(3), QStringLiteral("Total: 8,00"));
    EXPECT_EQ(m.rodape(4), QStringLiteral("R$: 35,00"));

    // the form: the grid as "Colunas", the chart beside it with a group of bars per sale's day
    platform::ScriptedMessageBox caixas;
    FormGradeDeclarado f(*Declaracoes().achar(QStringLiteral("TFrmRelatorioVendedoresTercerizados")), bancoDeclarados(),
                         [] { return kHojeReceber; });
    f.show();
    ASSERT_TRUE(f.niveis && f.grafico);
    EXPECT_EQ(f.niveis->tabText(0), QStringLiteral("Colunas"));
    EXPECT_EQ(f.niveis->tabText(1), QStringLiteral("Gráfico"));
    // the partner put in by another window (the conditional maintenance) is named at once
    auto* parceiro = qobject_cast<QLineEdit*>(f.filtros().widget(QStringLiteral("btnEdtCodVendedor")));
    // Filling the code from outside must also trigger the look-up of the name, as typing it would.
    ASSERT_TRUE(f.preencherCodigo(parceiro, QStringLiteral("9701")));
    ASSERT_NE(parceiro->parentWidget()->findChild<QLineEdit*>(QStringLiteral("nome")), nullptr);
    // Code 9701 is both a seller, VEND RECEBER, and a customer, EXTRATO CLIENTE. The name shown
    // proves that this field looks the code up among the customers, despite the field's name.
    EXPECT_EQ(parceiro->parentWidget()->findChild<QLineEdit*>(QStringLiteral("nome"))->text(), QStringLiteral("EXTRATO CLIENTE"));
    qobject_cast<QLineEdit*>(f.filtros().widget(QStringLiteral("comissao")))->setText(QStringLiteral("10"));
    f.de->setText(kDeReceber);
    f.ate->setText(kAteReceber);
    f.consultarBotao->click();
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_EQ(f.grade->model()->rowCount(), 3);
    EXPECT_EQ(f.grafico->Categorias().size(), 3);
    // Asserted because the checks below index the series directly.
    ASSERT_EQ(f.grafico->SeriesDasCategorias().size(), 3u);
    EXPECT_EQ(f.grafico->SeriesDasCategorias()[0].nome, QStringLiteral("Total"));
    EXPECT_EQ(f.grafico->SeriesDasCategorias()[1].nome, QStringLiteral("Lucro"));
    EXPECT_EQ(f.grafico->SeriesDasCategorias()[2].valores, (QStringList{"2,00", "5,00", "1,00"}));
    Decimal lucro;
    // The chart keeps its values as printed text with a comma. Each is copied, since replace
    // changes the text in place, and turned to a point before it is added up.
    for (const QString& v : f.grafico->SeriesDasCategorias()[1].valores) lucro = lucro + Decimal::fromString(QString(v).replace(u',', u'.'));
    EXPECT_EQ(lucro, decReceber("35.00"));
    f.niveis->setCurrentIndex(1);
    if (!qEnvironmentVariableIsEmpty("QVR_CAPTURAS"))
        f.grab().save(qEnvironmentVariable("QVR_CAPTURAS") + QStringLiteral("/TFrmRelatorioVendedoresTercerizados.png"));
}

// Writes real PDF files and has pdftotext read them, so the test covers the step after the
// laid-out pages: text that is drawn but cannot be extracted would fail here.
TEST(RelatoriosReceber, PdfLidoDeVolta)
{
    prepararReceber();
    struct Caso {
        const char* classe;
        QMap<QString, QString> filtros;
        QStringList textos;
    };
    const std::vector<Caso> casos{
        {"TFrmRelatorioContasAReceber", {}, {"Relatório De Contas A Receber", "Valor Total Geral:", "103,10", "497,30"}},
        {"TFrmRelatorioContasRecebidas", {}, {"Relatório De Contas Recebidas", "* = Valor Recebido Parcial", "-15,00", "97,00"}},
        {"TFrmRelatorioExtratoContasAReceberPorCliente", {{"codigo", "9701"}, {"juros", "3"}}, {"Extrato De Contas A Receber Por Cliente", "445,40"}},
        {"TFrmRelatorioComissoesDescriminado", {{"codigo", "9701"}}, {"Vendas Total:", "390,00", "15,00"}},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.classe);
        // The period starts in March so that the total of receivables is the 497,30 checked
        // before.
        const Execucao e = rodarReceber(QString::fromLatin1(c.classe), c.filtros, QStringLiteral("01/03/2024"));
        const QString pdf = dir.filePath(QString::fromLatin1(c.classe) + QStringLiteral(".pdf"));
        ASSERT_TRUE(report::exportarPdf(paginasDeclaradas(e), pdf));
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(texto.waitForFinished(60000));
        // The layout option pads columns with runs of spaces, and simplified reduces each run to
        // one, so labels of several words can be searched as plain text.
        const QString lido = QString::fromUtf8(texto.readAllStandardOutput()).simplified();
        for (const QString& t : c.textos) EXPECT_TRUE(lido.contains(t)) << t.toStdString() << "\n" << lido.left(800).toStdString();
    }
}

TEST(RelatoriosReceber, RelatoriosDeClientes)
{
    // Customers of other fixtures may share the table, so only codes starting with "97" are kept.
    // The order of the report is preserved.
    const auto codigos = [](const Execucao& e) {
        QStringList r;
        for (const QString& c : colunaReceber(e, "codigo"))
            if (c.startsWith(QLatin1String("97"))) r << c;
        return r;
    };
    // birthdays from 20/01 to 10/02: one range of days and months
    const Execucao periodo = rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "4"}, {"porPeriodo", "S"}}, QStringLiteral("20/01/2024"),
                                          QStringLiteral("10/02/2024"));
    EXPECT_EQ(codigos(periodo), (QStringList{"9701", "9702"}));
    // The printed count is compared with the whole result, not with the filtered codes, because it
    // covers every customer listed.
    EXPECT_EQ(periodo.parametros.value(QStringLiteral("pTotal")), QString::number(periodo.dados.front()->quantidade()));
    const Execucao virada = rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "4"}, {"porPeriodo", "S"}, {"ordem", "D"}},
                                         QStringLiteral("01/12/2024"), QStringLiteral("26/01/2024"));
    // The start, 01/12, comes after the end, 26/01, so the range wraps over the new year: 25/01 is
    // inside, 05/02 and 15/02 are not. The year of birth plays no part.
    EXPECT_EQ(codigos(virada), QStringList{"9701"});
    const Execucao fevereiro = rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "4"}, {"mes", "2"}, {"ordem", "N"}}, {}, {});
    // By name, CLIENTE ENTRADA (15/02) comes before SPC CLIENTE (05/02); by day it would be the
    // other way round.
    EXPECT_EQ(codigos(fevereiro), (QStringList{"9703", "9702"}));
    EXPECT_EQ(fevereiro.obs, QStringLiteral("Mes De: Fevereiro"));
    const Execucao filhos = rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "5"}, {"mes", "4"}}, {}, {});
    EXPECT_TRUE(colunaReceber(filhos, "dependente").contains(QStringLiteral("FILHO A")));
    EXPECT_EQ(filhos.obs, QStringLiteral("Mês: Abril"));
    // the open receivables of a group at the stored current value
    const Execucao grupo = rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "7"}, {"grupo", "9701"}}, {}, {});
    EXPECT_EQ(codigos(grupo), (QStringList{"9701", "9702"}));
    EXPECT_EQ(totalReceber(grupo, "valor_receber"), decReceber("560.00"));
    // 560,00 plus the 1,50 by which the stored 101,50 of 97001 exceeds its value. Instalments with
    // nothing stored count at their nominal value. This has to be read before the next run, which
    // brings the values up to date.
    EXPECT_EQ(totalReceber(grupo, "valor_receber_juros"), decReceber("561.50"));
    // brought up to date first: the counter's rule for the group's customers (497,30 + 70,00 still to fall due)
    const Execucao atualizado = rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "7"}, {"grupo", "9701"}, {"atualizar", "S"}}, {}, {});
    EXPECT_EQ(totalReceber(atualizado, "valor_receber"), decReceber("560.00"));
    EXPECT_EQ(totalReceber(atualizado, "valor_receber_juros"), decReceber("567.30"));
    // without purchases since a date; the visit card; the seller's best customers (every sale row)
    EXPECT_EQ(codigos(rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "8"}}, QStringLiteral("01/01/2024"), QStringLiteral("01/01/2024"))),
              QStringList{"9702"});
    const Execucao visita = rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "9"}, {"cliente", "9703"}}, {}, {});
    // The visit card lists the customer asked for; without one, the next line expects an empty
    // report instead of everybody.
    EXPECT_EQ(codigos(visita), QStringList{"9703"});
    EXPECT_TRUE(rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "9"}}, {}, {}).vazio());
    const Execucao lista = rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "0"}, {"ordem", "C"}}, {}, {});
    // The trade name follows the customer's name in brackets when there is one.
    EXPECT_TRUE(colunaReceber(lista, "nome").contains(QStringLiteral("CLIENTE ENTRADA (LOJINHA)")));
    // by state and city: the lists and the visit card
    const Execucao doEstado = rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "1"}, {"estado", "ZY"}}, {}, {});
    EXPECT_EQ(colunaReceber(doEstado, "codigo"), QStringList{"9702"});
    EXPECT_EQ(colunaReceber(rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "0"}, {"estado", "ZZ"}, {"cidade", "CIDADE"}}, {}, {}),
                            "codigo"),
              QStringList{"9701"});
    EXPECT_TRUE(rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "0"}, {"estado", "ZZ"}, {"cidade", "OUTRA"}}, {}, {}).vazio());
    EXPECT_TRUE(rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "9"}, {"cliente", "9701"}, {"estado", "ZY"}}, {}, {}).vazio());
    const Execucao mais = rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "A"}, {"vendedor", "9701"}, {"ordem", "V"}});
    // 100,00 + 200,00 + 50,00 + 40,00 + 70,00 = 460,00 in 5 sales: the cancelled and the unposted
    // ones count here, unlike in the commission reports.
    EXPECT_EQ(colunaReceber(mais, "total"), QStringList{"460.00"});
    EXPECT_EQ(colunaReceber(mais, "qtd_compras"), QStringList{"5"});
    EXPECT_EQ(mais.titulo, QStringLiteral("Relatório de clientes que mais consumiram"));
    EXPECT_EQ(mais.obs, QStringLiteral("Período De 01/04/2024 Até 30/04/2024"));
    // the linked seller's customers under a heading per seller and group
    const Execucao porGrupo = rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "3"}}, {}, {});
    // Customer 9703 has no linked seller, so it has no heading to stand under and is left out.
    EXPECT_EQ(codigos(porGrupo), (QStringList{"9701", "9702"}));
    EXPECT_TRUE(colunaReceber(porGrupo, "vendedor_grupo").contains(QStringLiteral("9701 - VEND RECEBER   Grupo: 9701 - GRUPO RECEBER")));
    EXPECT_EQ(codigos(rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "3"}, {"vendedor", "9702"}, {"grupo", "9701"}}, {}, {})),
              QStringList{"9702"});
    // the collection letters: customers with a receivable due in the period, a letter each
    const Execucao cartas = rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "6"}}, QStringLiteral("01/04/2024"),
                                         QStringLiteral("30/04/2024"));
    EXPECT_EQ(codigos(cartas), (QStringList{"9703", "9701", "9702"}));  // by name
    const report::Documento impresso = paginasDeclaradas(cartas);
    // Three customers, three pages: each letter must start on a page of its own and fit there.
    EXPECT_EQ(impresso.paginas.size(), 3u);
    const QStringList textos = impresso.textos();
    for (const QString& t : {QStringLiteral("Ao Sr(a) EXTRATO CLIENTE"), QStringLiteral("Ao Sr(a) SPC CLIENTE"), QStringLiteral("Prezado (a) Senhor (a)"),
                             QStringLiteral("Depto Financeiro")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    EXPECT_EQ(codigos(rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "6"}, {"cliente", "9702"}}, QStringLiteral("01/04/2024"),
                                   QStringLiteral("10/04/2024"))),
              QStringList{});
    // Up to 10/04 the instalments of 9703 and 9701 still qualify, while those of 9702 begin on
    // 12/04.
    EXPECT_EQ(codigos(rodarReceber(QStringLiteral("TFrmRelatorioClientes"), {{"tipo", "6"}}, QStringLiteral("01/04/2024"), QStringLiteral("10/04/2024"))),
              (QStringList{"9703", "9701"}));
    // the letters need both dates (the other types take an empty period as everything)
    const relatorios::Declaracao* clientes = relatorios::Declaracoes().achar(QStringLiteral("TFrmRelatorioClientes"));
    relatorios::ValoresFiltros semPeriodo = relatorios::valoresPadrao(*clientes, kHojeReceber);
    semPeriodo.valores[QStringLiteral("tipo")] = QStringLiteral("6");
    semPeriodo.de = QStringLiteral("01/04/2024");
    const auto recusa = relatorios::verificar(*clientes, semPeriodo);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->mensagem, QStringLiteral("Período incorreto!"));
    // The refusal also names the field to go back to. The start date was given, so the focus goes
    // to the end date.
    EXPECT_EQ(recusa->foco, QStringLiteral("ate"));
    // Same half-filled period, another type: the requirement belongs to the letters and not to the
    // form as a whole.
    semPeriodo.valores[QStringLiteral("tipo")] = QStringLiteral("0");
    EXPECT_FALSE(relatorios::verificar(*clientes, semPeriodo));
    // the visit card needs its customer; the best customers need the period, then the seller
    const struct {
        // Each row names a type, a period, the codes filled in, and the refusal expected with its
        // field. A null message stands for input that must be accepted.
        const char* tipo;
        const char* de;
        const char* ate;
        QMap<QString, QString> codigos;
        const char* mensagem;  // nullptr: accepted
        const char* foco;
    } exigidos[] = {
        {"9", "", "", {}, "Selecione o Cliente", "cliente"},
        {"9", "", "", {{"cliente", "9703"}}, nullptr, ""},
        {"A", "", "30/04/2024", {{"vendedor", "9701"}}, "Informe o período para continuar", "de"},
        {"A", "01/04/2024", "", {{"vendedor", "9701"}}, "Informe o período para continuar", "ate"},
        {"A", "01/04/2024", "30/04/2024", {}, "Informe o vendedor para continuar.", "vendedor"},
        {"A", "01/04/2024", "30/04/2024", {{"vendedor", "9701"}}, nullptr, ""},
        {"2", "", "", {}, nullptr, ""},
    };
    for (const auto& k : exigidos) {
        relatorios::ValoresFiltros v = relatorios::valoresPadrao(*clientes, kHojeReceber);
        v.valores[QStringLiteral("tipo")] = QString::fromLatin1(k.tipo);
        // The codes are laid over the defaults, so a field not named in the row stays as the form
        // would open it.
        for (auto i = k.codigos.cbegin(); i != k.codigos.cend(); ++i) v.valores[i.key()] = i.value();
        v.de = QString::fromLatin1(k.de);
        v.ate = QString::fromLatin1(k.ate);
        const auto r = relatorios::verificar(*clientes, v);
        // A row that expects acceptance ends here; going on would read a refusal that is not
        // there.
        if (!k.mensagem) {
            EXPECT_FALSE(r) << k.tipo << " " << (r ? r->mensagem.toStdString() : std::string());
            continue;
        }
        ASSERT_TRUE(r) << k.tipo << " " << k.mensagem;
        // The messages hold accented letters and need UTF-8, while the field names are plain
        // ASCII.
        EXPECT_EQ(r->mensagem, QString::fromUtf8(k.mensagem));
        EXPECT_EQ(r->foco, QString::fromLatin1(k.foco));
    }
}

// "Validar Estornos Fiscais": a returned item's value is its line value, which the sale stores net
// of the line's discount; the discount is not taken off it a second time. A sale of 100,00 whose
// item of 30,00 less 5,00 came back counts 75,00.
TEST(RelatoriosReceber, ComissaoSemODescontoDuasVezesNaDevolucao)
{
    prepararReceber();
    // A seller of this test's own and a sale in June keep the April commission figures untouched,
    // since these rows stay in the database.
    executar(QStringLiteral("INSERT INTO vendedores (codigo, nome, comissao, comissao_prazo) VALUES (9703, 'VEND DEVOLUCAO', 5, 3)"));
    inserirVenda(970021, QDate(2024, 6, 20), "P", "S", "100.00", false, 9701, 9703);
    executar(QStringLiteral("UPDATE vendas1 SET documento = numero WHERE numero = 970021"));
    inserirItem(970021, 9001, "1", "75", "0", "75.00", "4");
    inserirItem(970021, 9003, "1", "30", "5.00", "25.00", "3", "S");
    const Execucao v = rodarReceber(QStringLiteral("TFrmRelatorioComissoesDescriminado"), {{"codigo", "9703"}, {"validaestornos", "S"}},
                                    QStringLiteral("01/06/2024"), QStringLiteral("30/06/2024"));
    // 100,00 - 25,00 = 75,00. Taking the 5,00 discount off the returned value again would subtract
    // 20,00 and give 80,00.
    EXPECT_EQ(colunaReceber(v, "total"), QStringList{QStringLiteral("75.00")});
}

// "Validar Estornos Fiscais" over each kind of return, on the period's first and last days: what a
// return refunded in cash, or used up of the instalments on the sale's own day, already left the
// sale's total and is not taken off again; an item returned as store credit is (the total kept it);
// a return of an older release tells its refund by its movement; a refund the register reversed
// sold the item again.
TEST(RelatoriosReceber, ComissaoComDevolucaoTiradaDoTotalUmaVez)
{
    prepararReceber();
    // A separate seller, so the report returns the five sales of this test and none from the other
    // June sale.
    executar(QStringLiteral("INSERT INTO vendedores (codigo, nome, comissao, comissao_prazo) VALUES (9704, 'VEND ABATIDO', 5, 3)"));
    struct Caso {
        // Used as the failure text, since the figures alone would not tell which kind of return
        // went wrong.
        const char* nome;
        int numero;
        QDate emissao;
        const char *tipo, *total, *devolvido;  // header's total as the return left it, the returned line's value
        const char* abatido;                    // what the return wrote it took off the total (null: older release)
        const char* reembolso;                  // its refund movement (null: none)
        const char* estornado;                  // the refund reversed at the register
        const char* esperado;
    };
    // What the report takes off is the returned value less what already left the total. Instalment
    // used up: 150,00 - 100,00 = 50,00, and 100,00 - 50,00 = 50,00. Refund in cash: 40,00 - 40,00
    // = 0, so 60,00 stays. Store credit: 30,00 - 0,00, so 70,00. The dates alternate between the
    // first and the last day of June, to prove that both ends count.
    const Caso casos[] = {
        {"reembolso em dinheiro", 970031, QDate(2024, 6, 1), "V", "60.00", "40.00", "40.00", "40.00", "N", "60.00"},
        {"crédito de compra", 970032, QDate(2024, 6, 30), "V", "100.00", "30.00", "0.00", nullptr, "N", "70.00"},
        {"reembolso de versão anterior", 970033, QDate(2024, 6, 1), "V", "60.00", "40.00", nullptr, "40.00", "N", "60.00"},
        {"parcela consumida no dia", 970034, QDate(2024, 6, 30), "P", "100.00", "150.00", "100.00", nullptr, "N", "50.00"},
        {"reembolso estornado no caixa", 970035, QDate(2024, 6, 1), "V", "100.00", "40.00", "40.00", "40.00", "S", "100.00"},
    };
    for (const Caso& c : casos) {
        const QString devolvido = QString::fromLatin1(c.devolvido);
        // the line that stays sold: the sale's value less the returned line's
        Currency fica = Currency::fromString(QString::fromLatin1(c.total)) - Currency::fromString(devolvido);
        // Adds back what the return took off the total, so that the lines agree with the sale:
        // 60,00 - 40,00 + 40,00 = 60,00 in the first case. The older release has no such figure
        // and uses its refund. A reversed refund took nothing off in the end, so there the kept
        // line is 100,00 - 40,00 = 60,00.
        if (*c.estornado != 'S') fica += Currency::fromString(QString::fromLatin1(c.abatido ? c.abatido : c.reembolso));
        inserirVenda(c.numero, c.emissao, "P", "S", c.total, false, 9701, 9704);
        executar(QStringLiteral("UPDATE vendas1 SET tipo = :t WHERE numero = :n"), {{":t", QString::fromLatin1(c.tipo)}, {":n", c.numero}});
        // The pointers refer to temporaries that live until the end of this statement, so they
        // hold for the call; stored in a variable, they would dangle.
        inserirItem(c.numero, 9001, "1", fica.toString(2).toLatin1().constData(), "0", fica.toString(2).toLatin1().constData(), "1");
        inserirItem(c.numero, 9003, "1", c.devolvido, "0", c.devolvido, "1", "S", c.estornado);
        // A case without the figure binds a null of text type, which the cast turns into a numeric
        // NULL. That NULL is how a return of the older release is recognised, so it must not
        // become 0, which means "nothing was taken off", as for store credit.
        executar(QStringLiteral("UPDATE vendas2 SET total_abatido = CAST(:a AS numeric) WHERE numero = :n AND devolvido = 'S'"),
                 {{":a", c.abatido ? QVariant(QString::fromLatin1(c.abatido)) : QVariant(QMetaType(QMetaType::QString))}, {":n", c.numero}});
        // The item goes back on the sale as a normal line, so 60,00 kept plus 40,00 sold again
        // make up the 100,00 expected.
        if (*c.estornado == 'S') inserirItem(c.numero, 9003, "1", c.devolvido, "0", c.devolvido, "1");  // sold again
        // The movement is inserted by a select over the returned line, which gives it that line's
        // pk: the refund belongs to one item, not just to the sale. Each sale here has a single
        // returned line, so one movement results.
        if (c.reembolso)
            executar(QStringLiteral("INSERT INTO caimov1 (numero, data, operacao, total, dinheiro, estornado, numero_venda, "
                                    "numero_venda_produto, estacao) SELECT 0, :d, 'D', CAST(:r AS numeric), CAST(:r AS numeric), "
                                    ":e, :n, pk, 1 FROM vendas2 WHERE numero = :n AND devolvido = 'S'"),
                     {{":d", c.emissao}, {":r", QString::fromLatin1(c.reembolso)}, {":e", QString::fromLatin1(c.estornado)}, {":n", c.numero}});
    }
    const Execucao v = rodarReceber(QStringLiteral("TFrmRelatorioComissoesDescriminado"), {{"codigo", "9704"}, {"validaestornos", "S"}},
                                    QStringLiteral("01/06/2024"), QStringLiteral("30/06/2024"));
    const QStringList numeros = colunaReceber(v, "numero"), totais = colunaReceber(v, "total");
    // Checked before the totals are read: five rows prove that sales on 01/06 and 30/06 are both
    // inside the period and that none is repeated.
    ASSERT_EQ(numeros.size(), int(std::size(casos)));
    // Each total is found by the sale's number, so the report's order does not matter. A number
    // that is not listed gives index -1, for which value returns an empty text, and the case fails
    // under its name without reading out of range.
    for (const Caso& c : casos)
        EXPECT_EQ(totais.value(int(numeros.indexOf(QString::number(c.numero)))), QString::fromLatin1(c.esperado)) << c.nome;
}
