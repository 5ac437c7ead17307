// The finance, stock, pharmacy and fiscal declarations over a small fixture of September 2025:
// every figure printed is checked to the cent against the fixture written here, each mended rule
// shown by its row (customers of the rows listed, the punctuality against the form's clock, equal
// expenses summed, the suggestion over posted sales, invoices of this store's exits by number and
// store, a product's stock once per group).
#include "apoio_declarados.h"

#include "finance/reports/ui/frm_alerta_contas.h"
#include "reports/formdeclarado.h"
#include "reports/movimento/ui/frm_ordens_servico.h"

#include "support/imprime_qstring.h"
#include "support/leitura_zip.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include "platform/messagebox.h"
#include "platform/report/mascara.h"
#include "platform/report/pintor.h"
#include "platform/report/saida.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QSpinBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTableView>

#include <QMap>

#include <algorithm>

using namespace relatorios;
using namespace apoio_declarados;

namespace {

// Runs the report declarations in this process over a fixture of known rows and compares rows,
// printed totals, colours, messages and forms with figures worked out from those rows. The first
// test that needs it inserts the fixture, once per process; rodarGestao() then installs the
// store's parameters, runs the declaration with this fixed "today" and hands back the execution,
// which coluna() and totalImpresso() read. The tests share one database, so most extra rows use
// their own codes and far-off years, and the tests that would disturb others delete what they
// added. Changing a fixture amount changes figures in several tests.
const QDate kHojeGestao(2025, 9, 15);

// Stands in for the store's fiscal parameters while a report runs. The reports reach it through
// the pointer set by setParametrosNFE, so the answers don't depend on what the database holds for
// the issuer.
class LojaGestao : public ParametrosNFE {
public:
    QVariant campo(const QString& nome) const override
    {
        // Store 1 is what separates the invoices in the fixture: number 99001 exists in stores 1
        // and 2, and the invoice reports must pick the first.
        if (nome == QLatin1String("loja")) return 1;
        if (nome == QLatin1String("responsavel")) return QStringLiteral("FARMACEUTICA TESTE");
        // These fields are joined into the establishment and address lines of the notification
        // form, which FarmaciaLotesECfop compares word for word.
        static const QMap<QString, QString> emitente{{QStringLiteral("emitente_razaosocial"), QStringLiteral("DROGARIA TESTE LTDA")},
                                                     {QStringLiteral("emitente_logradouro"), QStringLiteral("RUA DAS FLORES")},
                                                     {QStringLiteral("emitente_bairro"), QStringLiteral("CENTRO")},
                                                     {QStringLiteral("emitente_numero"), QStringLiteral("10")},
                                                     {QStringLiteral("emitente_cidade"), QStringLiteral("CAMPINAS")},
                                                     {QStringLiteral("emitente_uf"), QStringLiteral("SP")}};
        if (emitente.contains(nome)) return emitente.value(nome);
        // A field not listed answers with an invalid QVariant, which reads as an empty text or a
        // zero.
        return {};
    }
};

// The static flag lets every test call this without inserting the rows twice. It is raised before
// the first INSERT, so the statements are attempted at most once even if one of them fails.
void prepararGestao()
{
    prepararDeclarados();
    static bool feito = false;
    if (feito) return;
    feito = true;
    executar(QStringLiteral("INSERT INTO clientes (codigo, nome) VALUES (9101, 'FIXTURE RECEBER'), (9102, 'FIXTURE OUTRO')"));
    // receivables: one emitted before the period and due in it; one received three days late; one
    // without invoice; one due "today"; one of another customer
    executar(QStringLiteral(
        "INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, documento, abc, valor, recebido, data_recebimento, "
        "valor_recebido, historico, possui_nota) VALUES "
        "(9101, 'FIXTURE RECEBER', '2025-05-20', '2025-09-05', 11, 'A', 100.00, 'N', NULL, NULL, 'ANTES', 'S'), "
        "(9101, 'FIXTURE RECEBER', '2025-09-01', '2025-09-05', 12, 'A', 50.25, 'N', NULL, NULL, 'DIA 5', 'S'), "
        "(9101, 'FIXTURE RECEBER', '2025-09-01', '2025-09-10', 13, 'A', 30.00, 'S', '2025-09-13', 30.00, 'ATRASO', 'S'), "
        "(9101, 'FIXTURE RECEBER', '2025-09-01', '2025-09-06', 14, 'A', 20.00, 'N', NULL, NULL, 'SEM NOTA', 'N'), "
        "(9101, 'FIXTURE RECEBER', '2025-09-01', '2025-09-15', 15, 'A', 10.00, 'N', NULL, NULL, 'HOJE', 'S'), "
        "(9102, 'FIXTURE OUTRO', '2025-09-01', '2025-09-20', 16, 'A', 7.77, 'N', NULL, NULL, 'OUTRO', 'S')"));
    // One open payable due on the 5th, one already paid due on the 6th and one open across the
    // year end. The first gives the 70.00 of the cash flow and of the alert, and the last is what
    // the year-end run and the 120-day window look for.
    executar(QStringLiteral("INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, emissao, vencimento, valor, pago) VALUES "
                            "(1, 'F', '2025-09-01', '2025-09-05', 70.00, 'N'), (1, 'F', '2025-09-01', '2025-09-06', 40.00, 'S'), "
                            "(1, 'F', '2025-12-01', '2026-01-01', 5.00, 'N')"));
    executar(QStringLiteral("INSERT INTO contas (codigo, nome_conta) VALUES (9901, 'FIXTURE CONTA')"));
    // Three ways of being or not being an open cheque: number 123 is open and counts, 124 is
    // settled, and the last has number 0, so it is no cheque at all although it is open.
    executar(QStringLiteral("INSERT INTO lancamentos_banco (codigo_conta, nome_conta, data, data_cheque, cheque, baixa, valor) VALUES "
                            "(9901, 'C', '2025-09-01', '2025-09-05', 123, 'N', 15.50), (9901, 'C', '2025-09-01', '2025-09-05', 124, 'S', 99.00), "
                            "(9901, 'C', '2025-09-01', '2025-09-06', 0, 'N', 88.00)"));
    // The two equal ALUGUEL rows are there to be summed into one line of 50.00; the unpaid AGUA
    // shows the difference between the paid list and the full one.
    executar(QStringLiteral("INSERT INTO outras_despesas (data, data_vencimento, descricao_despesa, valor, pago) VALUES "
                            "('2025-09-02', '2025-09-10', 'ALUGUEL', 25.00, 'S'), ('2025-09-02', '2025-09-10', 'ALUGUEL', 25.00, 'S'), "
                            "('2025-09-03', '2025-09-10', 'LUZ', 12.34, 'S'), ('2025-09-03', '2025-09-10', 'AGUA', 5.00, 'N')"));
    executar(QStringLiteral("INSERT INTO fornecedores (codigo, nome) VALUES (9201, 'FIXTURE FORNECEDOR'), (9211, 'A FORNECEDOR'), "
                            "(9212, 'B FORNECEDOR')"));
    // The supplier names sort the other way round from the insertion order, so a list by supplier
    // has to put INTERNET before ALUGUEL. OCULTA is active but hidden and must not show under
    // either selection.
    executar(QStringLiteral("INSERT INTO despesasfixas (nome_despesa, codigo_fornecedor, nome_fornecedor, dia_vencimento, valor, ativo, ocultar) "
                            "VALUES ('ALUGUEL', 9212, 'B FORNECEDOR', 5, 1000.00, 'S', 'N'), ('INTERNET', 9211, 'A FORNECEDOR', 10, 99.90, 'N', 'N'), "
                            "('OCULTA', 9211, 'A FORNECEDOR', 10, 5.00, 'S', 'S')"));
    // products and sales of the suggestion: sold 10 with stock 4, sold 3 with stock 5, one not sold,
    // one sold only in an unposted sale, one returned item
    executar(QStringLiteral("INSERT INTO grupo (codigo, nome) VALUES (9301, 'FIXTURE GRUPO')"));
    // Stocks are chosen for several tests at once: 4 and 5 feed the purchase suggestion and the
    // group's stock of 9, 2 and 0 fall below the typed limit of 3, and the inactive product at -3
    // belongs in the out-of-stock list but not among the negatives.
    executar(QStringLiteral(
        "INSERT INTO produtos (codigo, nome, un, custo, estoque, ativo, codigo_fornecedor, codigo_grupo, grupo) VALUES "
        "(9501, 'FIX A', 'UN', 10, 4, true, 9201, 9301, 'FIXTURE GRUPO'), (9502, 'FIX B', 'UN', 15, 5, true, 9201, 9301, 'FIXTURE GRUPO'), "
        "(9503, 'FIX C', 'UN', 1, 2, true, 9201, NULL, NULL), (9504, 'FIX D', 'UN', 1, 0, true, 9201, NULL, NULL), "
        "(9505, 'FIX INATIVO', 'UN', 1, -3, false, 9201, NULL, NULL)"));
    const QDate dia(2025, 9, 4);
    inserirVenda(909001, dia, "P", "S", "100.00");
    // After the sale and the product come quantity, unit price, discount, line total and unit
    // cost: 6 x 10 less 0 is 60.00, at cost 10. With the 4 of the next sale, product 9501 has sold
    // 10.
    inserirItem(909001, 9501, "6", "10", "0", "60.00", "10");
    inserirItem(909001, 9502, "3", "10", "0", "30.00", "15");
    inserirItem(909001, 9502, "2", "10", "0", "20.00", "15", "S");  // returned
    inserirVenda(909002, dia, "P", "S", "40.00");
    inserirItem(909002, 9501, "4", "10", "0", "40.00", "10");
    inserirVenda(909003, dia, "P", "N", "90.00");                   // never posted
    inserirItem(909003, 9504, "9", "10", "0", "90.00", "1");
    // issued invoices: number 1 in two stores, a cancelled one, an entry
    executar(QStringLiteral(
        "INSERT INTO nota1 (numero, loja, emissao, tipo_se, cancela, codigo_cliente, nome_cliente, valor_nota) VALUES "
        "(99001, 1, '2025-09-04', 'S', 'N', 9101, 'FIXTURE RECEBER', 100.00), (99001, 2, '2025-09-04', 'S', 'N', 9101, 'FIXTURE RECEBER', 999.00), "
        "(99002, 1, '2025-09-04', 'S', 'S', 9101, 'FIXTURE RECEBER', 30.00), (99003, 1, '2025-09-05', 'E', 'N', 9101, 'FIXTURE RECEBER', 45.00), "
        "(99004, 1, '2025-09-05', 'S', 'N', 9101, 'FIXTURE RECEBER', 12.50)"));
    // Without the cancelled invoice, the entry and store 2, product 9501 leaves with 2 + 1 = 3
    // units for 72.50 and product 9502 with 1 unit for 40.00. That is the 112.50 the invoice tests
    // look for, at a cost of 3 x 10 + 15 = 45.00.
    executar(QStringLiteral(
        "INSERT INTO nota2 (numero, loja, codigo_produto, nome_produto, un, qtd, custo_un, valor_total) VALUES "
        "(99001, 1, 9501, 'FIX A', 'UN', 2, 10, 60.00), (99001, 1, 9502, 'FIX B', 'UN', 1, 15, 40.00), "
        "(99001, 2, 9501, 'FIX A', 'UN', 7, 10, 999.00), (99002, 1, 9501, 'FIX A', 'UN', 1, 10, 30.00), "
        "(99003, 1, 9501, 'FIX A', 'UN', 3, 10, 45.00), (99004, 1, 9501, 'FIX A', 'UN', 1, 10, 12.50)"));
    // goods received: two equal lines of one entry print as two
    executar(QStringLiteral("INSERT INTO entrad1 (numero, emissao, data_atual_entrada, codigo_fornecedor, nome_fornecedor) VALUES "
                            "(99101, '2025-09-02', '2025-09-03', 9201, 'FIXTURE FORNECEDOR')"));
    // The three lines add up to 21.00 + 21.00 + 4.00 = 46.00. The last one is 3 x 1.333 = 3.999,
    // stored rounded to cents, so a report that multiplies again has to round to arrive at the
    // same sum.
    executar(QStringLiteral("INSERT INTO entrad2 (numero, codigo_produto, nome_produto, un, qtd, custo_un, custo_total) VALUES "
                            "(99101, 9501, 'FIX A', 'UN', 2, 10.50, 21.00), (99101, 9501, 'FIX A', 'UN', 2, 10.50, 21.00), "
                            "(99101, 9502, 'FIX B', 'UN', 3, 1.333, 4.00)"));
}

Execucao rodarGestao(const QString& classe, const QString& de, const QString& ate, const QMap<QString, QString>& filtros = {})
{
    // Preparing here means a test can start with its first run and needs no call of its own,
    // unless it inserts rows that lean on the fixture beforehand.
    prepararGestao();
    static LojaGestao loja;
    // The parameters are global, so they are installed for the length of the run and taken away
    // again; `loja` is static and therefore valid however long the pointer is held. Tests that
    // open forms set their own when they need them.
    setParametrosNFE(&loja);
    Execucao e = rodarDeclarado(classe, de, ate, filtros, kHojeGestao);
    setParametrosNFE(nullptr);
    return e;
}

// Expected amounts are written as text, so 150.25 is compared as an exact decimal and not through
// a double.
Decimal dec(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }

// The printed total of a column: also the sum of its printed details.
Decimal totalImpresso(const Execucao& e, const QString& campo)
{
    // Works on the laid-out pages and not on the rows: the column is found by its field name in
    // the variant that ran, and the total printed under it must equal the sum of the details
    // printed above it. A rounding difference between the two fails here, before the caller
    // compares the amount.
    const SomasImpressas s = somasDaColuna(paginasDeclaradas(e), colunaDe(*e.variante, campo));
    EXPECT_TRUE(s.total) << campo.toStdString();
    // No total was printed. The check above has already failed, and returning zero keeps the empty
    // optional from being read.
    if (!s.total) return {};
    EXPECT_EQ(*s.total, s.detalhes) << campo.toStdString();
    return *s.total;
}

QStringList coluna(const Execucao& e, const QString& campo)
{
    // Row order is kept, so comparing the returned list checks the order of the report as well as
    // its content.
    QStringList r;
    for (int i = 0; i < e.dados.front()->quantidade(); ++i) r << e.dados.front()->valor(i, campo).toString();
    return r;
}

}  // namespace

TEST(RelatoriosFinanceiro, FluxoDeCaixaPorDia)
{
    // The period ends on the 6th, so the receivables due on the 10th, 15th and 20th stay out of
    // all the figures below.
    const Execucao e = rodarGestao(QStringLiteral("TFrmRelatorioFluxoCaixa"), QStringLiteral("01/09/2025"), QStringLiteral("06/09/2025"));
    ASSERT_EQ(e.dados.front()->quantidade(), 6);  // a day with nothing due still has its row
    EXPECT_EQ(coluna(e, QStringLiteral("dia")), (QStringList{"1", "2", "3", "4", "5", "6"}));
    const auto& d = *e.dados.front();
    // Row 4 is the 5th of September. The two open titles due then give 100.00 + 50.25 = 150.25;
    // the first was issued in May, so it is the due date that places a title on a day.
    EXPECT_EQ(d.valor(4, QStringLiteral("receber")).value<Decimal>(), dec("150.25"));   // the open ones, invoice or not
    EXPECT_EQ(d.valor(4, QStringLiteral("pagar")).value<Decimal>(), dec("70.00"));
    EXPECT_EQ(d.valor(4, QStringLiteral("cheque_pre")).value<Decimal>(), dec("15.50"));  // open cheques only
    // 150.25 to receive, less 70.00 to pay, less the cheque of 15.50, leaves 64.75.
    EXPECT_EQ(d.valor(4, QStringLiteral("saldo")).value<Decimal>(), dec("64.75"));
    EXPECT_EQ(d.valor(5, QStringLiteral("saldo")).value<Decimal>(), dec("20.00"));       // paid payable and a non-cheque out
    // The 150.25 of the 5th plus the 20.00 of the 6th; with the balances 64.75 + 20.00 the last
    // column closes at 84.75.
    EXPECT_EQ(totalImpresso(e, QStringLiteral("receber")), dec("170.25"));
    EXPECT_EQ(totalImpresso(e, QStringLiteral("pagar")), -dec("70.00"));  // printed in parentheses
    EXPECT_EQ(totalImpresso(e, QStringLiteral("saldo")), dec("84.75"));
    const QStringList textos = paginasDeclaradas(e).textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("P E R Í O D O   D E   01/09/2025   A T É   06/09/2025")));
    // across a year end: December to January, the payable of 01/01
    const Execucao ano = rodarGestao(QStringLiteral("TFrmRelatorioFluxoCaixa"), QStringLiteral("30/12/2025"), QStringLiteral("02/01/2026"));
    EXPECT_EQ(coluna(ano, QStringLiteral("ano")), (QStringList{"2025", "2025", "2026", "2026"}));
    // Row 2 is 1 January 2026, whose one movement is the payable of 5.00, so the balance goes
    // below zero and gives the colour check a negative figure.
    EXPECT_EQ(ano.dados.front()->valor(2, QStringLiteral("saldo")).value<Decimal>(), -dec("5.00"));
    // payables red, receivables blue, each balance by its sign; the cheques' sum red, the balances' black
    const auto cores = [](const report::Documento& doc, const QString& item) {
        // Gathers the colour of each text drawn for one item, in page order and then drawing
        // order, so the list lines up with the days of the report.
        QStringList r;
        for (const report::PaginaModelo& p : doc.paginas)
            for (const report::Primitiva& pr : p.itens)
                if (pr.tipo == report::TipoPrimitiva::Texto && pr.item == item) r << pr.cor.name();
        return r;
    };
    // Colours are compared by their hexadecimal names, the form in which they are gathered.
    const QString vermelho = QColor(Qt::red).name(), azul = QColor(Qt::blue).name(), preto = QColor(Qt::black).name();
    const report::Documento paginas = paginasDeclaradas(ano);
    // The third day, at -5.00, is the red one. Days with a zero balance print in blue like
    // positive ones, so the rule is "below zero", not "not above zero".
    EXPECT_EQ(cores(paginas, QStringLiteral("col6")), (QStringList{azul, azul, vermelho, azul}));
    EXPECT_EQ(cores(paginas, QStringLiteral("col3")).value(0), vermelho);
    EXPECT_EQ(cores(paginas, QStringLiteral("col4")).value(0), azul);
    EXPECT_EQ(cores(paginas, QStringLiteral("total_col3")), QStringList{vermelho});
    EXPECT_EQ(cores(paginas, QStringLiteral("total_col5")), QStringList{vermelho});
    EXPECT_EQ(cores(paginas, QStringLiteral("total_col6")), QStringList{preto});
}

// The detailed cash flow over March 2024 (and a year end): every day figure to the cent, each
// mended rule by its row: the opening amount of the first register day, card money on the day the
// bank pays it (an anticipated credit on its next day less both fees, a kind without a fee on its
// date whole, instalments on their due date), cleared cheques of both kinds, the profit of posted
// sales; a reversed movement and an unposted sale count nowhere.
TEST(RelatoriosFinanceiro, FluxoDeCaixaDetalhado)
{
    // The fixture comes first because the rows below refer to its customer 9101 and supplier 9201.
    prepararGestao();
    // the fixture's open titles and registers leave with the test (the alert reads every open title)
    struct Limpeza {
        // Done in a destructor because an ASSERT leaves the test by returning: cleaning at the end
        // of the body would be skipped after a failure, and the open titles would then change the
        // figures of the alert test.
        ~Limpeza()
        {
            executar(QStringLiteral("DELETE FROM receber WHERE codigo_cliente = 9101 AND documento IN (91, 92); "
                                    "DELETE FROM pagar WHERE codigo_fornecedor = 9201 AND documento = 93; "
                                    "DELETE FROM caixa WHERE data IN ('2024-03-02', '2024-03-04', '2024-12-31')"));
        }
    } limpeza;
    // Card rates are kept per station, so they have to be written for the station this process
    // runs as. Old rates are deleted first, since this test and the next one each bring their own.
    const int estacao = funcoes::NumeroEstacao();
    executar(QStringLiteral("DELETE FROM parametros_cartao WHERE estacao = :e"), {{":e", estacao}});
    // Brand V debit pays after 1 day less 2 %, brand M single credit after 2 days less 3 %, and
    // anticipation costs another 3 %. An anticipated credit of 100.00 therefore yields 100 x 0.97
    // x 0.97 = 94.09 on the next day, while a debit of 100.00 yields 98.00.
    executar(QStringLiteral("INSERT INTO parametros_cartao (estacao, visa_debito_juro, visa_debito_dias_reembolso, master_credito_juro_avista, "
                            "master_credito_reembolso, antecipacao_juro) VALUES (:e, 2, 1, 3, 2, 3)"),
             {{":e", estacao}});
    // Two stations open the first register day with 60.00 and 40.00, hence the opening 100.00. The
    // 999.00 of the 4th must not be added again, because by then the balance is carried from day
    // to day.
    executar(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total) VALUES ('2024-03-02', 1, 'S', 1, 60.00), "
                            "('2024-03-02', 1, 'S', 2, 40.00), ('2024-03-04', 1, 'S', 1, 999.00), ('2024-12-31', 1, 'S', 1, 10.00)"));
    // sales: number, date, type, posted, total, money, change, card, card kind, credit kind, brand, anticipated
    executar(QStringLiteral(
        "INSERT INTO vendas1 (numero, emissao, tipo, lancado, total, dinheiro, troco, cartao, tipo_cartao, tipo_cartao_credito, bandeira, "
        "antecipacao) VALUES "
        "(950001, '2024-03-03', 'V', 'S', 50.00, 60.00, 10.00, 0, NULL, NULL, NULL, 'N'), "
        "(950002, '2024-03-03', 'V', 'S', 100.00, 0, 0, 100.00, 'D', NULL, 'V', 'N'), "       // 98 % on the 4th
        "(950003, '2024-03-02', 'V', 'S', 100.00, 0, 0, 100.00, 'C', 'V', 'M', 'S'), "        // anticipated: 94,09 on the 3rd
        "(950004, '2024-03-05', 'V', 'S', 10.00, 0, 0, 10.00, 'D', NULL, 'V', 'N'), "          // paid after the period
        "(950005, '2024-03-01', 'V', 'S', 20.00, 0, 0, 20.00, 'C', '', 'O', 'N'), "            // no fee for it: on its date
        "(950006, '2024-03-01', 'P', 'S', 300.00, 0, 0, 0, NULL, NULL, NULL, 'N'), "
        "(950007, '2024-03-03', 'V', 'N', 500.00, 500.00, 0, 0, NULL, NULL, NULL, 'N'), "      // never posted
        "(950008, '2024-12-31', 'V', 'S', 50.00, 0, 0, 50.00, 'D', NULL, 'V', 'N')"));
    // Five units at cost 4 against 50.00 sold leave the profit of 30.00 checked at the end. The
    // item of the unposted sale would add 499.00 if it were counted.
    inserirItem(950001, 9001, "5", "10", "0", "50.00", "4");
    inserirItem(950007, 9001, "1", "500", "0", "500.00", "1");
    // The instalment of the sale on credit: 25.00 enters on the 5th, its due date, although the
    // sale itself counts 300.00 on the 1st.
    executar(QStringLiteral("INSERT INTO vendas4 (numero, vencimento, valor) VALUES (950006, '2024-03-05', 25.00)"));
    // Due on the 10th but cleared on the 4th, so it tells the clearing date from the due date: the
    // 15.00 must appear on the 4th, and the due date is outside the period anyway.
    executar(QStringLiteral("INSERT INTO vendas5 (numero, vencimento, valor, baixa, data_baixa) VALUES (950001, '2024-03-10', 15.00, 'S', '2024-03-04')"));
    // cash movements: receipts (one reversed), a supply, a supplier payment, a withdrawal
    executar(QStringLiteral(
        "INSERT INTO caimov1 (lancamento, numero, data, operacao, total, dinheiro, troco, cheque_pre, cheque_bom, ticket, outros, cartao, "
        "tipo_cartao, bandeira, antecipacao, estornado, codigo_fornecedor, nome_fornecedor, codigo_despesa, nome_despesa, codigo_receita, "
        "nome_receita, historico) VALUES "
        "(950101, 1, '2024-03-02', 'R', 55.00, 40.00, 5.00, 10.00, 5.00, 2.00, 3.00, 0, NULL, NULL, 'N', 'N', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(950102, 1, '2024-03-02', 'R', 50.00, 0, 0, 0, 0, 0, 0, 50.00, 'D', 'V', 'N', 'N', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(950103, 1, '2024-03-02', 'R', 1000.00, 1000.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 'N', 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(950104, 1, '2024-03-04', 'U', 36.00, 20.00, 0, 7.00, 3.00, 0, 1.00, 5.00, NULL, NULL, 'N', 'N', NULL, NULL, NULL, NULL, 1, 'TROCO', 'SUPRIMENTO'), "
        "(950105, 1, '2024-03-03', 'G', 30.00, 30.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 'N', 'N', 9201, 'FIXTURE FORNECEDOR', 7, 'COMPRAS', NULL, NULL, 'NF 1'), "
        "(950106, 1, '2024-03-05', 'G', 12.00, 12.00, 0, 0, 0, 0, 0, 0, NULL, NULL, 'N', 'N', NULL, NULL, 8, 'LANCHE', NULL, NULL, 'SANGRIA')"));
    // A cheque still open, received on the 2nd and due on the 5th. It belongs to what is to be
    // received that day and adds nothing to the balance.
    executar(QStringLiteral("INSERT INTO caimov5 (lancamento, vencimento, valor, baixa) VALUES (950101, '2024-03-05', 8.00, 'N')"));
    // The open title of 70.00 shows in the receivable column of the 5th; the 999.00 already
    // received must not. Neither takes part in the day's movement.
    executar(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, documento, valor, recebido) VALUES "
                            "(9101, 'FIXTURE RECEBER', '2024-03-01', '2024-03-05', 91, 70.00, 'N'), "
                            "(9101, 'FIXTURE RECEBER', '2024-03-01', '2024-03-05', 92, 999.00, 'S')"));
    executar(QStringLiteral("INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, emissao, vencimento, documento, valor, pago) VALUES "
                            "(9201, 'FIXTURE FORNECEDOR', '2024-03-01', '2024-03-04', 93, 40.00, 'N')"));

    const Execucao e = rodarGestao(QStringLiteral("TFrmRelatorioFluxoCaixaDetalhado"), QStringLiteral("01/03/2024"), QStringLiteral("05/03/2024"));
    // One row per day of the period, including days on which nothing happened; the checks below
    // index the rows by day.
    ASSERT_EQ(e.dados.front()->quantidade(), 5);
    EXPECT_EQ(coluna(e, QStringLiteral("dia")), (QStringList{"1", "2", "3", "4", "5"}));
    // The columns obey two sums: movimento is vista plus prazo less pago, and final is inicial
    // plus movimento. cartaoPrazo is the card share inside prazo, not an amount on top of it.
    struct Dia {
        const char *inicial, *vista, *prazo, *cartaoPrazo, *pago, *movimento, *final, *vendas, *recebimento;
    };
    // The 3rd, traced: at sight 60.00 less 10.00 change = 50.00; card money 94.09 from the
    // anticipated credit of the 2nd plus 49.00 from that day's debit receipt (50.00 less 2 %) =
    // 143.09; 30.00 paid. The movement is 163.09 and 158.00 becomes 321.09. On the 4th the supply
    // brings 36.00, the debit sale 98.00 and the cleared cheque 15.00, so 149.00 moves. The
    // payable of 40.00 due then is shown but not deducted, as it is still open.
    const std::vector<Dia> dias{
        {"100.00", "0", "20.00", "20.00", "0", "20.00", "120.00", "320.00", "0"},
        {"120.00", "0", "38.00", "0", "0", "38.00", "158.00", "100.00", "105.00"},
        {"158.00", "50.00", "143.09", "143.09", "30.00", "163.09", "321.09", "150.00", "0"},
        {"321.09", "36.00", "113.00", "98.00", "0", "149.00", "470.09", "0", "0"},
        {"470.09", "0", "25.00", "25.00", "0", "25.00", "495.09", "10.00", "0"},
    };
    const auto& d = *e.dados.front();
    const auto valor = [&](int i, const char* c) { return d.valor(i, QString::fromLatin1(c)).value<Decimal>(); };
    for (int i = 0; i < int(dias.size()); ++i) {
        // Names the day in the failure text, since all five days run through the same checks.
        SCOPED_TRACE(i + 1);
        const Dia& x = dias[size_t(i)];
        EXPECT_EQ(valor(i, "saldo_inicial"), dec(x.inicial));
        EXPECT_EQ(valor(i, "total_entrada_vista"), dec(x.vista));
        EXPECT_EQ(valor(i, "total_entrada_prazo"), dec(x.prazo));
        EXPECT_EQ(valor(i, "total_cartao_entrada_prazo"), dec(x.cartaoPrazo));
        EXPECT_EQ(valor(i, "pago"), dec(x.pago));
        EXPECT_EQ(valor(i, "movimento_dia"), dec(x.movimento));
        EXPECT_EQ(valor(i, "saldo_final"), dec(x.final));
        EXPECT_EQ(valor(i, "total_vendas"), dec(x.vendas));
        EXPECT_EQ(valor(i, "total_recebimento"), dec(x.recebimento));
        // The chain between days: a row that computed its opening on its own could be right by
        // itself and still break the carry-over.
        if (i > 0) EXPECT_EQ(valor(i, "saldo_inicial"), valor(i - 1, "saldo_final"));
    }
    // the day's split: sales by form, receipts by form, supplies into the desk's entries
    EXPECT_EQ(valor(2, "total_cartao_vendas_vista"), dec("100.00"));  // the debit sale counts in the sales of its day
    // Cash counts less the change given: 60.00 handed over and 10.00 returned make 50.00.
    EXPECT_EQ(valor(2, "total_dinheiro_vendas_vista"), dec("50.00"));
    EXPECT_EQ(valor(0, "total_vendas_prazo"), dec("300.00"));
    EXPECT_EQ(valor(1, "recebido"), dec("38.00"));
    // Both cheque kinds of the receipt together, 10.00 pre-dated and 5.00 at sight.
    EXPECT_EQ(valor(1, "total_cheque_recebimento"), dec("15.00"));
    // The receipt counts whole on its own day here; net of the fee it shows as 49.00 in the card
    // money of the next day.
    EXPECT_EQ(valor(1, "total_cartao_recebimento"), dec("50.00"));
    // The supply's two cheque kinds, 7.00 and 3.00, enter the desk at once, whereas the 15.00 on
    // the next line is the sale's cheque cleared on this day.
    EXPECT_EQ(valor(3, "total_cheque_entrada_vista"), dec("10.00"));
    EXPECT_EQ(valor(3, "total_cheque_entrada_prazo"), dec("15.00"));
    EXPECT_EQ(valor(3, "pagar"), dec("40.00"));
    EXPECT_EQ(valor(4, "receber"), dec("70.00"));
    EXPECT_EQ(valor(4, "total_cheque_receber"), dec("8.00"));
    // the detail lists: the cheque as both kinds, money less change
    ASSERT_EQ(e.dados[1]->quantidade(), 1);
    // The first data set holds the days; the next three hold the supplies, the payments to
    // suppliers and the other withdrawals, one row each in this fixture.
    EXPECT_EQ(e.dados[1]->valor(0, QStringLiteral("cheque")).value<Decimal>(), dec("10.00"));
    EXPECT_EQ(e.dados[1]->valor(0, QStringLiteral("nome_receita")).toString(), QStringLiteral("TROCO"));
    ASSERT_EQ(e.dados[2]->quantidade(), 1);
    EXPECT_EQ(e.dados[2]->valor(0, QStringLiteral("nome_fornecedor")).toString(), QStringLiteral("FIXTURE FORNECEDOR"));
    ASSERT_EQ(e.dados[3]->quantidade(), 1);
    EXPECT_EQ(e.dados[3]->valor(0, QStringLiteral("nome_despesa")).toString(), QStringLiteral("LANCHE"));
    // the closing block
    EXPECT_EQ(totalImpresso(e, QStringLiteral("movimento_dia")), dec("395.09"));
    EXPECT_EQ(totalImpresso(e, QStringLiteral("total_entrada_vista")), dec("86.00"));
    EXPECT_EQ(totalImpresso(e, QStringLiteral("total_entrada_prazo")), dec("339.09"));
    EXPECT_EQ(totalImpresso(e, QStringLiteral("total_vendas")), dec("580.00"));
    EXPECT_EQ(totalImpresso(e, QStringLiteral("pagar")), dec("40.00"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("saldo_final")), QStringLiteral("R$ 495,09"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("lucro_liquido")), QStringLiteral("R$ 30,00"));  // posted sales only
    EXPECT_EQ(e.parametros.value(QStringLiteral("suprimentos")), QStringLiteral("R$ 36,00"));
    // The two movements with operation G are told apart by their supplier: the one with a supplier
    // is an outgoing payment of 30.00, the one with just an expense is a withdrawal of 12.00. On
    // the 5th the column of amounts paid stays at zero despite that withdrawal.
    EXPECT_EQ(e.parametros.value(QStringLiteral("saidas")), QStringLiteral("R$ 30,00"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("sangrias")), QStringLiteral("R$ 12,00"));
    // the period's sales and receipts by form, each the sum of its day column, printed under their captions
    const auto somaDias = [&](const char* c) {
        // Adds one day column and formats the sum in the same currency form as the closing
        // parameters, so the two can be compared as texts.
        Decimal t;
        for (int i = 0; i < d.quantidade(); ++i) t = t + valor(i, c);
        return report::formatarNumero(t, QStringLiteral("R$ #,##0.00;-R$ #,##0.00"));
    };
    const report::Documento fechamento = paginasDeclaradas(e);
    const QStringList impressosFechamento = fechamento.textos();
    // Each line ties a printed caption to its closing parameter and to the day column it sums. A
    // null `valor` means that just the agreement with the days is checked; the amounts given are
    // those traced above.
    const struct {
        const char *legenda, *parametro, *campo, *valor;  // valor: the figure the fixture gives, when known
    } formas[] = {{"LUCRO BRUTO", "fechamento_total_vendas", "total_vendas", "R$ 580,00"},
                  {"VENDAS DINHEIRO", "fechamento_total_dinheiro_vendas_vista", "total_dinheiro_vendas_vista", nullptr},
                  {"VENDAS CARTAO", "fechamento_total_cartao_vendas_vista", "total_cartao_vendas_vista", nullptr},
                  {"VENDAS CHEQUE", "fechamento_total_cheque_vendas_vista", "total_cheque_vendas_vista", nullptr},
                  {"VENDAS PIX", "fechamento_total_ticket_vendas_vista", "total_ticket_vendas_vista", nullptr},
                  {"VENDAS OUTROS", "fechamento_total_outros_vendas_vista", "total_outros_vendas_vista", nullptr},
                  {"TOTAL VENDAS À VISTA", "fechamento_total_vendas_vista", "total_vendas_vista", nullptr},
                  {"TOTAL VENDAS À PRAZO", "fechamento_total_vendas_prazo", "total_vendas_prazo", nullptr},
                  {"RECEBTO DINHEIRO", "fechamento_total_dinheiro_recebimento", "total_dinheiro_recebimento", nullptr},
                  {"RECEBTO CARTAO", "fechamento_total_cartao_recebimento", "total_cartao_recebimento", "R$ 50,00"},
                  {"RECEBTO CHEQUE", "fechamento_total_cheque_recebimento", "total_cheque_recebimento", "R$ 15,00"},
                  {"RECEBTO PIX", "fechamento_total_ticket_recebimento", "total_ticket_recebimento", nullptr},
                  {"RECEBTO OUTROS", "fechamento_total_outros_recebimento", "total_outros_recebimento", nullptr},
                  {"TOTAL RECEBTO", "fechamento_total_recebimento", "total_recebimento", "R$ 105,00"}};
    for (const auto& f : formas) {
        SCOPED_TRACE(f.legenda);
        const QString impresso = e.parametros.value(QString::fromLatin1(f.parametro));
        // Compares two independent routes to the same figure: the closing parameter the report
        // computed and the sum of its own day rows.
        EXPECT_EQ(impresso, somaDias(f.campo));
        if (f.valor) EXPECT_EQ(impresso, QString::fromUtf8(f.valor));
        EXPECT_TRUE(impressosFechamento.contains(QString::fromUtf8(f.legenda)));
    }
    // The letter here carries a grave accent; the caption has to be spelled without it, as in the
    // table above.
    EXPECT_FALSE(impressosFechamento.contains(QStringLiteral("PÌX")));
    const QStringList textos = paginasDeclaradas(e).textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("P E R Í O D O   D E   01/03/2024   A T É   05/03/2024")));
    EXPECT_TRUE(textos.contains(QStringLiteral("R$ 495,09")));
    // under each day line its entries, its lists (a heading only on a day with rows) and its sales
    // and receipts, before the next day's line
    const report::Documento doc = paginasDeclaradas(e);
    // All the texts in drawing order, as pairs of item and text. The position in this list stands
    // for the position on paper, across page breaks too.
    std::vector<std::pair<QString, QString>> impressos;
    for (const report::PaginaModelo& p : doc.paginas)
        for (const report::Primitiva& pr : p.itens)
            if (pr.tipo == report::TipoPrimitiva::Texto) impressos.emplace_back(pr.item, pr.texto);
    const QString colunaDia = QStringLiteral("col%1").arg(colunaDe(*e.variante, QStringLiteral("dia")));
    // Finds the first text drawn for that item with exactly that content. When there is none the
    // check fails and the size of the list is returned, so the comparisons after it still have a
    // number to work with.
    const auto posicao = [&](const QString& item, const QString& texto) {
        const auto it = std::find(impressos.begin(), impressos.end(), std::pair<QString, QString>(item, texto));
        EXPECT_NE(it, impressos.end()) << item.toStdString() << " " << texto.toStdString();
        return int(it - impressos.begin());
    };
    const auto quantos = [&](const QString& item) {
        return std::count_if(impressos.begin(), impressos.end(), [&](const auto& i) { return i.first == item; });
    };
    // Positions of the five day lines, the borders between which the lists below have to fall.
    std::vector<int> linhaDia;
    for (const char* d : {"1", "2", "3", "4", "5"}) linhaDia.push_back(posicao(colunaDia, QString::fromLatin1(d)));
    EXPECT_TRUE(std::is_sorted(linhaDia.begin(), linhaDia.end()));
    // A detail expected under the line of day `dia` and before the line of the following day.
    struct NoDia {
        const char* item;
        const char* texto;
        int dia;
    };
    // For instance "TROCO" must come after the line of day 4 and before that of day 5. The figures
    // are the days' own: 150.00 sold on the 3rd, 105.00 received on the 2nd, 98.00 of card money
    // on the 4th.
    for (const NoDia& n : {NoDia{"saidas_nome_fornecedor", "FIXTURE FORNECEDOR", 3}, NoDia{"saidas_total", "R$ 30,00", 3},
                           NoDia{"suprimentos_nome_receita", "TROCO", 4}, NoDia{"suprimentos_cheque", "R$ 10,00", 4},
                           NoDia{"sangrias_nome_despesa", "LANCHE", 5}, NoDia{"sangrias_historico", "SANGRIA", 5},
                           NoDia{"entradas_total_dinheiro_entrada_vista_5", "R$ 36,00", 4},
                           NoDia{"entradas_total_dinheiro_entrada_prazo_1", "R$ 98,00", 4},
                           NoDia{"vendas_total_dinheiro_vendas_vista_7", "R$ 150,00", 3},
                           NoDia{"recebimentos_total_dinheiro_recebimento_5", "R$ 105,00", 2}}) {
        SCOPED_TRACE(n.item);
        const int i = posicao(QString::fromLatin1(n.item), QString::fromUtf8(n.texto));
        EXPECT_GT(i, linhaDia[size_t(n.dia - 1)]);
        // Day 5 has no following line, so for it the lower border is all there is to check.
        if (n.dia < 5) {
            EXPECT_LT(i, linhaDia[size_t(n.dia)]);
        }
    }
    // Each of these lists has rows on a single day, so its heading may appear once in the whole
    // print; the entries and receipts below are printed for all five days, zero or not.
    EXPECT_EQ(quantos(QStringLiteral("suprimentos_titulo")), 1);
    EXPECT_EQ(quantos(QStringLiteral("saidas_titulo")), 1);
    EXPECT_EQ(quantos(QStringLiteral("sangrias_titulo")), 1);
    EXPECT_EQ(quantos(QStringLiteral("entradas_total_dinheiro_entrada_vista")), 5);
    EXPECT_EQ(quantos(QStringLiteral("recebimentos_total_dinheiro_recebimento_5")), 5);
    // a year end: December into January, the debit sale of the 31st paid on the 1st
    const Execucao ano = rodarGestao(QStringLiteral("TFrmRelatorioFluxoCaixaDetalhado"), QStringLiteral("31/12/2024"), QStringLiteral("01/01/2025"));
    EXPECT_EQ(coluna(ano, QStringLiteral("ano")), (QStringList{"2024", "2025"}));
    // On the 31st the balance is just the register's opening 10.00: the debit sale of 50.00 is
    // sold but not yet paid. Less 2 % it brings 49.00 on 1 January, and the year closes into
    // 59.00.
    EXPECT_EQ(ano.dados.front()->valor(0, QStringLiteral("saldo_final")).value<Decimal>(), dec("10.00"));
    EXPECT_EQ(ano.dados.front()->valor(1, QStringLiteral("saldo_inicial")).value<Decimal>(), dec("10.00"));
    EXPECT_EQ(ano.dados.front()->valor(1, QStringLiteral("total_cartao_entrada_prazo")).value<Decimal>(), dec("49.00"));
    EXPECT_EQ(ano.dados.front()->valor(1, QStringLiteral("saldo_final")).value<Decimal>(), dec("59.00"));
    // a first day after the last: no rows, zero totals
    const Execucao vazio = rodarGestao(QStringLiteral("TFrmRelatorioFluxoCaixaDetalhado"), QStringLiteral("05/03/2024"), QStringLiteral("01/03/2024"));
    // The end lies before the start, so the series of days is empty; the closing figures still
    // have to print as zero and not as blanks.
    EXPECT_EQ(vazio.dados.front()->quantidade(), 0);
    EXPECT_EQ(vazio.parametros.value(QStringLiteral("saldo_final")), QStringLiteral("R$ 0,00"));
}

// Over the generated sales of January and February 2026 (card sales and card receipts of every brand
// and kind, instalments, anticipated credit, cheques of both kinds cleared and open), each day's card
// money, cleared cheques and open cheques equal a plain statement of that day, written from the
// rules: each card document on the day the station's rates give (debit and single credit after
// their days, per brand, anticipated credit the next day, a brand outside the table on its own date), the
// instalments of posted sales on their due date, the cheques by their clearing and due dates. The
// rates carry no fee, so the day a document counts on is what is compared.
TEST(RelatoriosFinanceiro, FluxoDeCaixaDetalhadoSobreAsVendasGeradas)
{
    // The generated sales of 2026 come with the declared fixture, which this call prepares first.
    prepararGestao();
    const int estacao = funcoes::NumeroEstacao();
    executar(QStringLiteral("DELETE FROM parametros_cartao WHERE estacao = :e"), {{":e", estacao}});
    // Each pair of brand and kind gets a delay of its own (1, 30, 2, 3, 4 and 5 days), so using
    // the wrong rate would move the money to another day and show up as a difference. These rates
    // replace those of the previous test.
    executar(QStringLiteral("INSERT INTO parametros_cartao (estacao, visa_debito_juro, visa_debito_dias_reembolso, visa_credito_juro_avista, "
                            "visa_credito_reembolso, master_debito_juro, master_debito_dias_reembolso, master_credito_juro_avista, "
                            "master_credito_reembolso, outro_debito_juro, outro_debito_dias_reembolso, outro_credito_juro_avista, "
                            "outro_credito_reembolso, antecipacao_juro) VALUES (:e, 0, 1, 0, 30, 0, 2, 0, 3, 0, 4, 0, 5, 0)"),
             {{":e", estacao}});
    // the generated fixture has every case the rules tell apart
    const auto contar = [](const char* sql) { return decimalSQL(QString::fromLatin1(sql)); };
    // Four distinct brands mean that at least one is outside V, M and O, the three the rates know.
    EXPECT_EQ(contar("SELECT COUNT(DISTINCT bandeira) FROM vendas1 WHERE cartao > 0 AND emissao >= '2026-01-01'"), Decimal::fromInt(4));
    // Each case must occur among the posted sales and among the receipts. Without this a fixture
    // that lost a case would let the day-by-day comparison pass without having tested it.
    for (const char* caso : {"tipo_cartao = 'D'", "tipo_cartao_credito = 'V' AND antecipacao = 'N'", "tipo_cartao_credito = 'V' AND antecipacao = 'S'",
                             "tipo_cartao_credito = 'P'"}) {
        EXPECT_GT(decimalSQL(QStringLiteral("SELECT COUNT(*) FROM vendas1 WHERE cartao > 0 AND lancado = 'S' AND emissao >= '2026-01-01' AND ") +
                             QLatin1String(caso)),
                  Decimal())
            << caso;
        EXPECT_GT(decimalSQL(QStringLiteral("SELECT COUNT(*) FROM caimov1 WHERE cartao > 0 AND operacao = 'R' AND data >= '2026-01-01' AND ") +
                             QLatin1String(caso)),
                  Decimal())
            << caso;
    }
    EXPECT_GT(contar("SELECT COUNT(*) FROM vendas4 p JOIN vendas1 v ON v.numero = p.numero WHERE v.emissao >= '2026-01-01'"), Decimal());
    EXPECT_GT(contar("SELECT COUNT(*) FROM caimov4 p JOIN caimov1 c ON c.lancamento = p.lancamento WHERE c.data >= '2026-01-01'"), Decimal());
    // A cheque due after the sale is a pre-dated one, due on the day itself one at sight; each is
    // needed both cleared and open.
    for (const char* caso : {"c.vencimento > v.emissao AND c.baixa = 'S'", "c.vencimento > v.emissao AND c.baixa = 'N'",
                             "c.vencimento = v.emissao AND c.baixa = 'S'", "c.vencimento = v.emissao AND c.baixa = 'N'"})
        EXPECT_GT(decimalSQL(QStringLiteral("SELECT COUNT(*) FROM vendas5 c JOIN vendas1 v ON v.numero = c.numero WHERE v.lancado = 'S' "
                                            "AND v.emissao >= '2026-01-01' AND ") +
                             QLatin1String(caso)),
                  Decimal())
            << caso;

    const Execucao e = rodarGestao(QStringLiteral("TFrmRelatorioFluxoCaixaDetalhado"), QStringLiteral("01/01/2026"), QStringLiteral("01/03/2026"));
    const auto& d = *e.dados.front();
    // 31 days of January, 28 of February and 1 March.
    ASSERT_EQ(d.quantidade(), 60);
    // a single-payment card document: the day its money reaches the bank (the window reaches 30 days back)
    const QString cartoesDoDia = QStringLiteral(
        "SELECT SUM(cartao) FROM (SELECT emissao AS data, cartao, tipo_cartao AS tipo, COALESCE(tipo_cartao_credito, '') AS credito, bandeira, "
        "antecipacao FROM vendas1 WHERE tipo = 'V' AND cartao > 0 AND lancado = 'S' UNION ALL SELECT data, cartao, tipo_cartao, "
        "COALESCE(tipo_cartao_credito, ''), bandeira, antecipacao FROM caimov1 WHERE operacao = 'R' AND cartao > 0 AND estornado = 'N') x "
        "WHERE credito IN ('', 'V') AND data >= DATE '2026-01-01' - 30 AND data + CASE "
        "WHEN bandeira NOT IN ('V', 'M', 'O') THEN 0 "
        "WHEN tipo = 'C' AND credito = 'V' AND antecipacao = 'S' THEN 1 "
        "WHEN bandeira = 'V' AND tipo = 'D' THEN 1 WHEN bandeira = 'M' AND tipo = 'D' THEN 2 "
        "WHEN bandeira = 'O' AND tipo = 'D' THEN 4 "
        "WHEN bandeira = 'V' AND tipo = 'C' AND credito = 'V' THEN 30 WHEN bandeira = 'M' AND tipo = 'C' AND credito = 'V' THEN 3 "
        "WHEN bandeira = 'O' AND tipo = 'C' AND credito = 'V' THEN 5 "
        "ELSE 0 END = :d");
    // The tags 'V' and 'M' keep a sale and a cash movement with the same number apart. DISTINCT
    // then counts equal instalments of one document, same due date and same amount, once.
    // Anticipated documents are left out because their money has already been counted by the
    // statement above.
    const QString parcelasDoDia = QStringLiteral(
        "SELECT SUM(valor) FROM (SELECT DISTINCT 'V', p.numero, p.vencimento, p.valor FROM vendas4 p JOIN vendas1 v ON v.numero = p.numero "
        "WHERE v.lancado = 'S' AND v.antecipacao = 'N' AND p.vencimento = :d UNION SELECT DISTINCT 'M', p.lancamento, p.vencimento, p.valor "
        "FROM caimov4 p JOIN caimov1 c ON c.lancamento = p.lancamento WHERE c.antecipacao = 'N' AND c.estornado = 'N' AND p.vencimento = :d) x");
    // The condition stands in both halves of the statement; QString::arg replaces each occurrence
    // of %1, so one argument serves the cheques of the sales and those of the movements.
    const auto cheques = [](const char* condicao) {
        return QStringLiteral("SELECT SUM(valor) FROM (SELECT c.valor FROM vendas5 c JOIN vendas1 v ON v.numero = c.numero WHERE v.lancado = 'S' "
                              "AND %1 UNION ALL SELECT c.valor FROM caimov5 c JOIN caimov1 m ON m.lancamento = c.lancamento "
                              "WHERE m.estornado = 'N' AND %1) x")
            .arg(QLatin1String(condicao));
    };
    // Running sums over the whole period, kept to prove at the end that the comparisons were not
    // zero against zero.
    Decimal cartoes, baixados, abertos;
    for (int i = 0; i < d.quantidade(); ++i) {
        const QDate dia = d.valor(i, QStringLiteral("data")).toDate();
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        // The same day is bound to each statement, which names it once or twice as needed.
        const funcoes::Parametros p{{":d", dia}};
        const auto valor = [&](const char* c) { return d.valor(i, QString::fromLatin1(c)).value<Decimal>(); };
        // The card column joins two sources, single payments on the day the bank pays and
        // instalments on their due date, so the expected figure adds both statements.
        EXPECT_EQ(valor("total_cartao_entrada_prazo"), decimalSQL(cartoesDoDia, p) + decimalSQL(parcelasDoDia, p));
        EXPECT_EQ(valor("total_cheque_entrada_prazo"), decimalSQL(cheques("c.baixa = 'S' AND c.data_baixa = :d"), p));
        // Open cheques go by their due date, while the cleared ones in the line above go by the
        // date they were cleared.
        EXPECT_EQ(valor("total_cheque_receber"), decimalSQL(cheques("c.baixa = 'N' AND c.vencimento = :d"), p));
        cartoes += valor("total_cartao_entrada_prazo");
        baixados += valor("total_cheque_entrada_prazo");
        abertos += valor("total_cheque_receber");
    }
    // the comparison is not over empty days
    EXPECT_GT(cartoes, Decimal());
    EXPECT_GT(baixados, Decimal());
    EXPECT_GT(abertos, Decimal());
}

TEST(RelatoriosFinanceiro, ContasAReceber)
{
    const QString de = QStringLiteral("01/09/2025"), ate = QStringLiteral("30/09/2025");
    // the customers are those of the rows listed: the receivable emitted in May prints
    const Execucao todas = rodarGestao(QStringLiteral("TFrmRelatorioContasAReceberNota"), de, ate, {{QStringLiteral("nota"), QStringLiteral("S")}});
    EXPECT_EQ(todas.titulo, QStringLiteral("Relatório De Contas A Receber com ou sem nota"));
    // Sorted by customer name and then by due date, which puts 16 of FIXTURE OUTRO first. Number
    // 14, entered with possui_nota 'N', is not in this list.
    EXPECT_EQ(coluna(todas, QStringLiteral("documento")), (QStringList{"16", "11", "12", "13", "15"}));
    // 7.77 + 100.00 + 50.25 + 30.00 + 10.00 = 198.02; the received title is still part of it.
    EXPECT_EQ(totalImpresso(todas, QStringLiteral("valor")), dec("198.02"));
    // Three filters at once: without invoice, still open, one customer. Title 14 with 20.00 is the
    // single row that meets them.
    const Execucao aReceber = rodarGestao(QStringLiteral("TFrmRelatorioContasAReceberNota"), de, ate,
                                          {{QStringLiteral("nota"), QStringLiteral("N")}, {QStringLiteral("opcao"), QStringLiteral("A")},
                                           {QStringLiteral("codigo"), QStringLiteral("9101")}});
    EXPECT_EQ(aReceber.titulo, QStringLiteral("Relatório De Contas A Receber Sem nota"));
    EXPECT_EQ(totalImpresso(aReceber, QStringLiteral("valor")), dec("20.00"));
    // one customer's punctuality against the form's day
    const Execucao cliente = rodarGestao(QStringLiteral("TFrmRelatorioContasAReceberRecebidasPorCliente"), de, ate,
                                         {{QStringLiteral("codigo"), QStringLiteral("9101")}, {QStringLiteral("contas"), QStringLiteral("T")}});
    // Counted from the fixed day 15/09/2025: due on the 5th is 10 days overdue and due on the 6th
    // is 9. The title received on the 13th is measured against its own due date, the 10th, and so
    // reads 3 days late whatever today is.
    EXPECT_EQ(coluna(cliente, QStringLiteral("situacao")),
              (QStringList{"VENCIDO A 10 DIAS", "VENCIDO A 10 DIAS", "VENCIDO A 9 DIAS", "PAGTO COM ATRASO 3 DIAS", "VENCENDO HOJE"}));
    // All five titles of the customer, 100.00 + 50.25 + 20.00 + 30.00 + 10.00, of which just the
    // 30.00 has been received.
    EXPECT_EQ(totalImpresso(cliente, QStringLiteral("valor")), dec("210.25"));
    EXPECT_EQ(totalImpresso(cliente, QStringLiteral("valor_recebido")), dec("30.00"));
    EXPECT_EQ(cliente.obs, QStringLiteral("Período De: 01/09/2025   Até: 30/09/2025   -   Contas Todas"));
    const Execucao recebidas = rodarGestao(QStringLiteral("TFrmRelatorioContasAReceberRecebidasPorCliente"), de, ate,
                                           {{QStringLiteral("codigo"), QStringLiteral("9101")}, {QStringLiteral("contas"), QStringLiteral("R")}});
    // The document prints as number and letter, 13 and A, joined by a slash.
    EXPECT_EQ(coluna(recebidas, QStringLiteral("documento")), QStringList{QStringLiteral("13/A")});
    // the status is red on the overdue titles only (one not yet due added for the run)
    executar(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, documento, abc, valor, recebido) "
                            "VALUES (9101, 'FIXTURE RECEBER', '2025-09-01', '2025-09-25', 17, 'A', 1.00, 'N')"));
    const Execucao cores = rodarGestao(QStringLiteral("TFrmRelatorioContasAReceberRecebidasPorCliente"), de, ate,
                                       {{QStringLiteral("codigo"), QStringLiteral("9101")}, {QStringLiteral("contas"), QStringLiteral("T")}});
    // Removed as soon as the run has read it and before any check, so that a failure below can't
    // leave an extra title for other tests.
    executar(QStringLiteral("DELETE FROM receber WHERE codigo_cliente = 9101 AND documento = 17"));
    QStringList situacoes, corDaSituacao;
    // Drawn column texts are named "col" plus the index of the column in the variant, so the index
    // is looked up by field and not written down.
    const QString itemSituacao = QStringLiteral("col%1").arg(colunaDe(*cores.variante, QStringLiteral("situacao")));
    for (const report::PaginaModelo& p : paginasDeclaradas(cores).paginas)
        for (const report::Primitiva& pr : p.itens)
            if (pr.tipo == report::TipoPrimitiva::Texto && pr.item == itemSituacao) {
                // Text and colour are gathered side by side, which keeps the two lists aligned row
                // by row.
                situacoes << pr.texto;
                corDaSituacao << pr.cor.name();
            }
    const QString vermelho = QColor(Qt::red).name(), preto = QColor(Qt::black).name();
    EXPECT_EQ(situacoes, (QStringList{"VENCIDO A 10 DIAS", "VENCIDO A 10 DIAS", "VENCIDO A 9 DIAS", "PAGTO COM ATRASO 3 DIAS", "VENCENDO HOJE",
                                      "A VENCER"}));
    // Red depends on the title being overdue and open: the one paid 3 days late is black, and so
    // are the ones due today or later.
    EXPECT_EQ(corDaSituacao, (QStringList{vermelho, vermelho, vermelho, preto, preto, preto}));
}

TEST(RelatoriosFinanceiro, ExtratoBancarioECheques)
{
    // Two accounts, the second without entries, to see whether an account with nothing to show
    // keeps its heading in the cheques report.
    executar(QStringLiteral("INSERT INTO contas (codigo, nome_conta, nome_banco, n_conta) VALUES (9982, 'EXTRATO', 'BRADESCO', '777'), "
                            "(9983, 'SEM CHEQUES', 'ITAU', '888')"));
    // A settled credit of 100.00, an open cheque of 30.00 and a settled debit of 150.00 that is no
    // cheque. The mix lets the settled filter and the cheque filter each give a different result.
    executar(QStringLiteral("INSERT INTO lancamentos_banco (codigo_conta, nome_conta, data, data_cheque, cheque, baixa, valor, "
                            "debito_credito, saldo_anterior, saldo_contabil, saldo_bancario) VALUES "
                            "(9982, 'EXTRATO', '2025-10-01', '2025-10-05', 501, 'S', 100.00, 'C', 0, 100.00, 100.00), "
                            "(9982, 'EXTRATO', '2025-10-02', '2025-10-20', 502, 'N', 30.00, 'D', 100.00, 70.00, 100.00), "
                            "(9982, 'EXTRATO', '2025-10-03', '2025-10-03', 0, 'S', 150.00, 'D', 100.00, -50.00, -50.00)"));
    const QString de = QStringLiteral("01/10/2025"), ate = QStringLiteral("31/10/2025");
    const Execucao todos = rodarGestao(QStringLiteral("TFrmRelatorioLancamentoBanco"), de, ate, {{QStringLiteral("codigo"), QStringLiteral("9982")}});
    EXPECT_EQ(coluna(todos, QStringLiteral("cheque")), (QStringList{"501", "502", "0"}));
    // Debits 30.00 + 150.00 = 180.00 against credits of 100.00 leave -80.00.
    EXPECT_EQ(todos.parametros.value(QStringLiteral("D")), "180,00");
    EXPECT_EQ(todos.parametros.value(QStringLiteral("C")), "100,00");
    EXPECT_EQ(todos.parametros.value(QStringLiteral("S")), "-80,00");
    // only the settled entries count with "Lanc. Baixados"
    const Execucao baixados = rodarGestao(QStringLiteral("TFrmRelatorioLancamentoBanco"), de, ate,
                                          {{QStringLiteral("codigo"), QStringLiteral("9982")}, {QStringLiteral("opcoes"), QStringLiteral("S")}});
    // Without the open cheque the debits fall to 150.00, and 100.00 less 150.00 is -50.00.
    EXPECT_EQ(baixados.parametros.value(QStringLiteral("D")), "150,00");
    EXPECT_EQ(baixados.parametros.value(QStringLiteral("S")), "-50,00");
    // a period without entries: zeros
    const Execucao vazio = rodarGestao(QStringLiteral("TFrmRelatorioLancamentoBanco"), QStringLiteral("01/01/2030"),
                                       QStringLiteral("31/01/2030"), {{QStringLiteral("codigo"), QStringLiteral("9982")}});
    EXPECT_EQ(vazio.parametros.value(QStringLiteral("S")), "0,00");
    // the cheques by good-for date, every account with its heading
    const Execucao cheques = rodarGestao(QStringLiteral("TFrmRelatorioCheque"), de, ate, {{QStringLiteral("baixa"), QStringLiteral("N")}});
    // The report lists all accounts, including 9901 of the common fixture, so the rows are
    // narrowed to the two accounts of this test.
    QStringList daConta;
    for (int i = 0; i < cheques.dados.front()->quantidade(); ++i)
        if (cheques.dados.front()->valor(i, QStringLiteral("codigo_conta")).toInt() >= 9982)
            daConta << cheques.dados.front()->valor(i, QStringLiteral("codigo_conta")).toString() + u':' +
                           cheques.dados.front()->valor(i, QStringLiteral("cheque")).toString();
    EXPECT_EQ(daConta, (QStringList{"9982:502", "9983:0"}));  // the second account: its heading, no entry
    // every column caption of both reports fits its column, none cut
    for (const Execucao* e : {&todos, &cheques}) {
        // Counted per report, so that a print without captions can't pass the width check by
        // having nothing to measure.
        int legendas = 0;
        for (const report::PaginaModelo& p : paginasDeclaradas(*e).paginas)
            for (const report::Primitiva& t : p.itens)
                if (t.item.startsWith(QLatin1String("legenda_"))) {
                    ++legendas;
                    // `largura` is the width of the drawn text and `ret` the room it has; the
                    // hundredth allows for rounding in the layout.
                    EXPECT_LE(t.largura, t.ret.width() + 0.01) << t.texto.toStdString();
                }
        // A lower limit is enough here: captions may repeat on each page, and nine is the least
        // either report must show.
        EXPECT_GE(legendas, 9);
    }
    // the account's name beside its code: the statement's account is required (an empty code names
    // none), the cheques report's empty code means every account ("TODAS"); a code not found is
    // cleared back to that
    const struct {
        const char* classe;
        QString vazio;
    } formularios[] = {{"TFrmRelatorioLancamentoBanco", QString()}, {"TFrmRelatorioCheque", QStringLiteral("TODAS")}};
    for (const auto& k : formularios) {
        SCOPED_TRACE(k.classe);
        // Messages go to this scripted box and are counted, so no dialog waits for a click.
        platform::ScriptedMessageBox caixas;
        // The form takes its clock as a function, which fixes the default dates to the fixture's
        // day.
        FormDeclarado f(*Declaracoes().achar(QString::fromLatin1(k.classe)), bancoDeclarados(), [] { return kHojeGestao; });
        f.show();
        ASSERT_EQ(f.codigos().size(), 1u);
        FiltroCodigo& c = *f.codigos().front();
        EXPECT_EQ(c.nome->text(), k.vazio);
        // {typed, name shown, messages}
        const struct {
            // The three steps run on one form in this order: a code that exists, the field
            // emptied, a code that doesn't exist. The last must give one message and put the name
            // back to what an empty code shows.
            const char* digitado;
            QString nome;
            int avisos;
        } passos[] = {{"9982", QStringLiteral("EXTRATO"), 0}, {"", k.vazio, 0}, {"99899", k.vazio, 1}};
        for (const auto& p : passos) {
            c.codigo->setText(QString::fromLatin1(p.digitado));
            // Setting the text from code doesn't send editingFinished, which Qt emits on Enter or
            // on leaving the field, so the signal that starts the lookup is sent by hand.
            emit c.codigo->editingFinished();
            EXPECT_EQ(c.nome->text(), p.nome) << p.digitado;
            EXPECT_EQ(caixas.count(), p.avisos) << p.digitado;
            // Cleared after each step, so the expected count belongs to that step alone.
            caixas.clear();
        }
    }
    // Accounts left behind would appear in later reports that list every account, so entries and
    // accounts are both removed.
    executar(QStringLiteral("DELETE FROM lancamentos_banco WHERE codigo_conta IN (9982, 9983); DELETE FROM contas WHERE codigo IN (9982, 9983)"));
}

TEST(RelatoriosFinanceiro, ContasPagarPagasNaGrade)
{
    executar(QStringLiteral("INSERT INTO fornecedores (codigo, nome) VALUES (9291, 'FORNECEDOR GRADE')"));
    // Dates in 2031 keep the payables away from the common fixture. The paid one was due in
    // February but paid in March, which is what separates a search by due date from one by payment
    // date.
    executar(QStringLiteral("INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, emissao, vencimento, valor, pago, valor_pago, "
                            "data_pagto) VALUES (9291, 'G', '2031-01-01', '2031-02-05', 70.00, 'N', NULL, NULL), (9291, 'G', "
                            "'2031-01-01', '2031-02-01', 40.00, 'S', 40.00, '2031-03-01')"));
    // Two decimals are forced, so an amount compares the same whatever scale the database
    // returned.
    const auto valores = [](const Execucao& e) {
        QStringList r;
        for (int i = 0; i < e.dados.front()->quantidade(); ++i) r << e.dados.front()->valor(i, QStringLiteral("valor")).value<Decimal>().toString(2);
        return r;
    };
    const QString de = QStringLiteral("01/02/2031"), ate = QStringLiteral("28/02/2031");
    const Execucao todas = rodarGestao(QStringLiteral("TFrmRelatorioContasPagarPagas"), de, ate, {{QStringLiteral("fornecedor"), QStringLiteral("9291")}});
    // In the default order the title due on the 5th comes before the one due on the 1st, so the
    // order by due date asked for below has something to change.
    EXPECT_EQ(valores(todas), (QStringList{"70.00", "40.00"}));
    EXPECT_EQ(todas.variante->grade.size(), 10u);
    const Execucao aPagar = rodarGestao(QStringLiteral("TFrmRelatorioContasPagarPagas"), de, ate,
                                        {{QStringLiteral("fornecedor"), QStringLiteral("9291")}, {QStringLiteral("tipo"), QStringLiteral("A")}});
    EXPECT_EQ(valores(aPagar), QStringList{QStringLiteral("70.00")});
    // The open list drops the column for the amount paid, so its variant has one column less than
    // the full grid's ten.
    EXPECT_EQ(aPagar.variante->grade.size(), 9u);  // no "Valor Pago"
    // paid ones by due date in the period, whatever their payment date; ordered by due date
    const Execucao venc = rodarGestao(QStringLiteral("TFrmRelatorioContasPagarPagas"), de, ate,
                                      {{QStringLiteral("fornecedor"), QStringLiteral("9291")}, {QStringLiteral("ordem"), QStringLiteral("V")}});
    EXPECT_EQ(valores(venc), (QStringList{"40.00", "70.00"}));
    // what was paid per category, with its share
    executar(QStringLiteral("INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, emissao, vencimento, valor, pago, valor_pago, "
                            "data_pagto, codigo_despesa, nome_despesa) VALUES (9291, 'G', '2031-01-01', '2031-01-05', 60.00, 'S', "
                            "60.00, '2031-03-02', 7, 'LUZ'), (9291, 'G', '2031-01-01', '2031-01-06', 20.00, 'S', 20.00, "
                            "'2031-03-03', 8, 'AGUA')"));
    // This report goes by payment date: all three titles were paid in March, although their due
    // dates lie in January and February.
    const Execucao categorias = rodarGestao(QStringLiteral("TFrmRelatorioDespesasPagas"), QStringLiteral("01/03/2031"),
                                            QStringLiteral("31/03/2031"));
    QStringList parte;
    for (int i = 0; i < categorias.dados.front()->quantidade(); ++i)
        parte << categorias.dados.front()->valor(i, QStringLiteral("nome_despesa")).toString() + u':' +
                     categorias.dados.front()->valor(i, QStringLiteral("porc")).value<Decimal>().toString(2);
    // the paid one of February (paid in March) counts too: 40 + 60 + 20
    EXPECT_EQ(parte, (QStringList{"LUZ:50.00", "AGUA:16.67", ":33.33"}));
    executar(QStringLiteral("DELETE FROM pagar WHERE codigo_fornecedor = 9291; DELETE FROM fornecedores WHERE codigo = 9291"));
}

TEST(RelatoriosFinanceiro, PlanilhaContasPagarPintada)
{
    prepararGestao();
    // Three payables that differ in what drives the sheet: paid with a date and an invoice, open
    // without an issue date, and one whose `pago` is neither 'S' nor 'N'.
    executar(QStringLiteral(
        "INSERT INTO fornecedores (codigo, nome) VALUES (9292, 'FORN PLANILHA'), (9293, 'OUTRO PLANILHA'); "
        "INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, emissao, vencimento, documento, valor, pago, valor_pago, data_pagto, "
        "historico, possui_nota, codigo_despesa, nome_despesa) VALUES "
        "(9292, 'F', '2032-02-01', '2032-02-10', 11, 1234.50, 'S', 1234.50, '2032-02-10', 'PAGA', 'S', 7, 'LUZ'), "
        "(9292, 'F', NULL, '2032-02-11', 12, 10.00, 'N', NULL, NULL, 'ABERTA', 'N', 8, 'AGUA'), "
        "(9293, 'O', '2032-02-01', '2032-02-12', 13, 5.00, 'X', NULL, NULL, 'OUTRA', 'N', NULL, NULL)"));
    // The sheet's heading takes the store's name, telephone and city from these parameters, so
    // they must be installed before the button is pressed.
    LojaPlanilha loja;
    setParametrosNFE(&loja);
    AreaPlanilha area;
    // Gives the form a file name without asking anyone and records which files it opens, so the
    // test knows what was written and that it was offered to the user.
    setAreaTrabalho(&area);
    QTemporaryDir dir;
    // No extension here on purpose: the sheet must be opened under this name with .xlsx added, as
    // compared below.
    area.arquivo = dir.filePath(QStringLiteral("RELATORIO_CONTAS_A_PAGAR"));
    platform::ScriptedMessageBox caixas;
    {
        FormGradeDeclarado f(*Declaracoes().achar(QStringLiteral("TFrmRelatorioContasPagarPagas")), bancoDeclarados(),
                             [] { return kHojeGestao; });
        ASSERT_TRUE(f.planilhaBotao);
        EXPECT_EQ(f.planilhaBotao->text(), QStringLiteral("GERAR NO EXCEL"));
        f.de->setData(QDate(2032, 2, 1));
        f.ate->setData(QDate(2032, 2, 29));
        // the supplier chosen counts only for the grid
        qobject_cast<QLineEdit*>(f.filtros().widget(QStringLiteral("fornecedor")))->setText(QStringLiteral("9292"));
        // Starts the same routine as the button, without a mouse event.
        f.planilhaClick();
        // The button has to be usable again once the file is done.
        EXPECT_TRUE(f.planilhaBotao->isEnabled());
    }
    const QString arq = area.arquivo + QStringLiteral(".xlsx");
    // Exactly one file opened, and under the completed name.
    ASSERT_EQ(area.abertos, QStringList{arq});
    const QString textos = qvrtest::lerDoZip(arq, QStringLiteral("xl/sharedStrings.xml"));
    // Both suppliers are expected although the form had 9292 chosen. The expense reads as code and
    // name, "7 - LUZ".
    for (const QString& t : {QStringLiteral("Relatório de Contas a Pagar"), QStringLiteral("LOJA PLANILHA"), QStringLiteral("Telefone: (19) 3333-4444"),
                             QStringLiteral("Cidade/Estado: CAMPINAS/SP"), QStringLiteral("POSSUI  notA?"), QStringLiteral("9292-FORN PLANILHA"),
                             QStringLiteral("9293-OUTRO PLANILHA"), QStringLiteral("7 - LUZ")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    const QString folha = qvrtest::lerDoZip(arq, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Either spelling of the number is accepted, since a sheet may store the amount with or
    // without the trailing zero.
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>1234.50</v>")) || folha.contains(QStringLiteral("<v>1234.5</v>"))) << folha.toStdString();
    // Spreadsheets count days: 01/01/2032 is number 48214, and 31 days later comes 48245.
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>48245</v>")));  // 01/02/2032 as a day number
    // The heading takes the first rows, the data start at row 7, and three payables end at row 9;
    // a cell in row 10 would mean an extra line.
    EXPECT_TRUE(folha.contains(QStringLiteral("r=\"A9\"")));     // three rows from row 7
    EXPECT_FALSE(folha.contains(QStringLiteral("r=\"A10\"")));
    const QString estilos = qvrtest::lerDoZip(arq, QStringLiteral("xl/styles.xml"));
    // Colours are stored as alpha, red, green and blue, so these are opaque yellow, green and red,
    // together with the date and currency formats the cells use.
    for (const QString& t : {QStringLiteral("FFFFFF00"), QStringLiteral("FF008000"), QStringLiteral("FFFF0000"),
                             QStringLiteral("formatCode=\"dd/mm/yyyy\""), QStringLiteral("R$ #,##0.00_);(R$ #,##0.00)")})
        EXPECT_TRUE(estilos.contains(t)) << t.toStdString();
    EXPECT_TRUE(qvrtest::lerDoZip(arq, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("Relatório de Contas a Pagar")));
    // nothing in the period: said so, no file asked
    ValoresFiltros vazio = valoresPadrao(*Declaracoes().achar(QStringLiteral("TFrmRelatorioContasPagarPagas")), kHojeGestao);
    vazio.de = vazio.ate = QStringLiteral("01/01/2040");
    int perguntas = 0;
    // The callback that would ask for a file name counts its calls. With no rows the function must
    // return its message before reaching it, so the count stays at zero.
    EXPECT_EQ(relatorios_financeiro::PlanilhaContasPagar(bancoDeclarados(), vazio, [&] { ++perguntas; return QString(); }),
              QStringLiteral("Nenhum Registro encontrado no periodo Selecionado"));
    EXPECT_EQ(perguntas, 0);
    setAreaTrabalho(nullptr);
    setParametrosNFE(nullptr);
    executar(QStringLiteral("DELETE FROM pagar WHERE codigo_fornecedor IN (9292, 9293); DELETE FROM fornecedores WHERE codigo IN (9292, 9293)"));
}

TEST(RelatoriosFinanceiro, DespesasPagasEAPagar)
{
    prepararGestao();
    // The first payment has a total of 0 in its header and two documents worth 30.00 and 20.00.
    // The second is a withdrawal without supplier or documents, and the third is reversed. The
    // payables 993303 and 993304 are open.
    executar(QStringLiteral(
        "INSERT INTO fornecedores (codigo, nome) VALUES (9294, 'FORN DESP'); "
        "INSERT INTO despesas (codigo, nome) VALUES (9371, 'LUZ'), (9372, 'AGUA') ON CONFLICT DO NOTHING; "
        "INSERT INTO pagar (lancamento, codigo_fornecedor, nome_fornecedor, codigo_despesa, nome_despesa, emissao, vencimento, valor, pago, "
        "historico) VALUES (993301, 9294, 'FORN DESP', 9371, 'LUZ', '2033-02-01', '2033-03-01', 30.00, 'S', 'P1'), "
        "(993302, 9294, 'FORN DESP', 9372, 'AGUA', '2033-02-01', '2033-03-02', 20.00, 'S', 'P2'), "
        "(993303, 9294, 'FORN DESP', 9371, 'LUZ', '2033-02-01', '2033-03-10', 50.00, 'N', 'P3'), "
        "(993304, 9294, 'FORN DESP', 9372, 'AGUA', '2033-02-01', '2033-03-20', 5.00, 'N', 'P4'); "
        "INSERT INTO caimov1 (lancamento, data, operacao, estornado, total, codigo_fornecedor, nome_fornecedor, codigo_despesa, "
        "nome_despesa, historico, juros, desconto) VALUES "
        "(993311, '2033-03-05', 'G', 'N', 0, 9294, 'FORN DESP', 9371, 'LUZ', 'PAGAMENTO', 0, 0), "
        "(993312, '2033-03-06', 'G', 'N', 15.00, NULL, NULL, 9372, 'AGUA', 'SANGRIA', 0, 0), "
        "(993313, '2033-03-07', 'G', 'S', 99.00, 9294, 'FORN DESP', 9371, 'LUZ', 'ESTORNADO', 0, 0); "
        "INSERT INTO caimov2 (lancamento, valor, lanc_pagar) VALUES (993311, 30.00, 993301), (993311, 20.00, 993302)"));
    const QString classe = QStringLiteral("TFrmRelatorioContasPagarPagasDespesas"), de = QStringLiteral("01/03/2033"),
                  ate = QStringLiteral("31/03/2033");
    // Runs the simple report with the given filters added; the copy is needed because the map
    // comes in as const.
    const auto simples = [&](const QMap<QString, QString>& f) {
        QMap<QString, QString> v = f;
        v[QStringLiteral("relatorio")] = QStringLiteral("S");
        return rodarGestao(classe, de, ate, v);
    };
    // the payments: a header total of 0 at its documents' sum, never a reversed one
    const Execucao pagas = simples({});
    EXPECT_EQ(coluna(pagas, QStringLiteral("lancamento")), (QStringList{"993311", "993312"}));
    // The header's zero is replaced by the documents, 30.00 + 20.00, and the withdrawal adds its
    // own 15.00.
    EXPECT_EQ(totalImpresso(pagas, QStringLiteral("total")), dec("65.00"));
    // Hiding the withdrawals leaves the payment to the supplier.
    EXPECT_EQ(coluna(simples({{QStringLiteral("sangrias"), QStringLiteral("S")}}), QStringLiteral("lancamento")), QStringList{"993311"});
    // The filter looks at the expense in the payment's header: 993311 also settled a payable of
    // expense 9372, but its header says 9371, so it isn't listed.
    EXPECT_EQ(coluna(simples({{QStringLiteral("despesa"), QStringLiteral("9372")}}), QStringLiteral("lancamento")), QStringList{"993312"});
    EXPECT_EQ(coluna(simples({{QStringLiteral("ordem"), QStringLiteral("DT")}, {QStringLiteral("fornecedor"), QStringLiteral("9294")}}),
                     QStringLiteral("lancamento")),
              QStringList{"993311"});
    // the open ones; "Todos" lists the same
    const Execucao abertas = simples({{QStringLiteral("tipo"), QStringLiteral("A")}, {QStringLiteral("ordem"), QStringLiteral("VE")}});
    EXPECT_EQ(coluna(abertas, QStringLiteral("lancamento")), (QStringList{"993303", "993304"}));
    // The two open payables, 50.00 and 5.00.
    EXPECT_EQ(totalImpresso(abertas, QStringLiteral("valor")), dec("55.00"));
    EXPECT_EQ(coluna(simples({{QStringLiteral("tipo"), QStringLiteral("T")}}), QStringLiteral("lancamento")), (QStringList{"993303", "993304"}));
    // detailed: both sections, the open ones by supplier, or by expense when ordered by expense
    const Execucao tudo = rodarGestao(classe, de, ate, {{QStringLiteral("tipo"), QStringLiteral("T")}});
    // One row per settled document, then one per open title. The withdrawal has no document, so
    // its row carries 0 as the number.
    EXPECT_EQ(coluna(tudo, QStringLiteral("lanc")), (QStringList{"993301", "993302", "0", "993303", "993304"}));  // the withdrawal without documents: one row
    EXPECT_EQ(tudo.parametros.value(QStringLiteral("pPago")), QStringLiteral("65,00"));
    EXPECT_EQ(tudo.parametros.value(QStringLiteral("pAPagar")), QStringLiteral("55,00"));
    EXPECT_TRUE(coluna(tudo, QStringLiteral("grupo")).contains(QStringLiteral("Contas a pagar por fornecedor: 9294 - FORN DESP")));
    EXPECT_TRUE(coluna(tudo, QStringLiteral("grupo")).first().startsWith(QStringLiteral("Contas Pagas - Nº Lanc. 993311 - Data: 05/03/2033")));
    // printed in sections, each heading with its own columns and sums, each section with its total
    const QStringList impresso = paginasDeclaradas(tudo).textos();
    // Section titles, the sum of each section and a payable's history, all looked for as whole
    // printed texts.
    for (const QString& t : {QStringLiteral("Contas Pagas"), QStringLiteral("Contas a pagar por fornecedor"), QStringLiteral("Total Pago : "),
                             QStringLiteral("65,00"), QStringLiteral("Total a pagar por fornecedor: "), QStringLiteral("55,00"),
                             QStringLiteral("50,00"), QStringLiteral("P3")})
        EXPECT_TRUE(impresso.contains(t)) << t.toStdString() << "\n" << impresso.join(u'|').toStdString();
    EXPECT_EQ(impresso.count(QStringLiteral("Valor Pagar")), 2);  // the two payments' headings
    EXPECT_EQ(impresso.count(QStringLiteral("Vencimento")), 1);   // the one supplier's heading
    EXPECT_EQ(impresso.count(QStringLiteral("0")), 0);            // the payment without documents has no line
    const Execucao porDespesa = rodarGestao(classe, de, ate, {{QStringLiteral("tipo"), QStringLiteral("A")}, {QStringLiteral("ordem"), QStringLiteral("CD")}});
    // Ordered by expense, the grouping changes with it: each open title falls under its expense's
    // heading instead of the supplier's.
    EXPECT_EQ(coluna(porDespesa, QStringLiteral("grupo")),
              (QStringList{"Contas a pagar por despesas: 9371 - LUZ", "Contas a pagar por despesas: 9372 - AGUA"}));
    const QStringList porDespesaImpresso = paginasDeclaradas(porDespesa).textos();
    EXPECT_TRUE(porDespesaImpresso.contains(QStringLiteral("Total a pagar por despesas: ")));
    EXPECT_FALSE(porDespesaImpresso.contains(QStringLiteral("Contas Pagas")));
    // the form: "Não Exibir Sangrias" only with the simple report
    {
        FormDeclarado f(*Declaracoes().achar(classe), bancoDeclarados(), [] { return kHojeGestao; });
        auto* sangrias = qobject_cast<QCheckBox*>(f.filtros().widget(QStringLiteral("sangrias")));
        auto* relatorio = f.findChild<QButtonGroup*>(QStringLiteral("relatorio"));
        ASSERT_TRUE(sangrias && relatorio);
        // The form opens on the detailed report, so the box starts disabled. Button 0 is the
        // simple report and button 1 the detailed one, and the box must follow in both directions.
        EXPECT_FALSE(sangrias->isEnabled());
        relatorio->button(0)->click();
        EXPECT_TRUE(sangrias->isEnabled());
        relatorio->button(1)->click();
        EXPECT_FALSE(sangrias->isEnabled());
    }
    // With just the open titles asked for, the total paid must still be present, as zero.
    EXPECT_EQ(porDespesa.parametros.value(QStringLiteral("pPago")), QStringLiteral("0,00"));
    executar(QStringLiteral("DELETE FROM caimov2 WHERE lancamento BETWEEN 993311 AND 993313; DELETE FROM caimov1 WHERE lancamento BETWEEN 993311 AND "
                            "993313; DELETE FROM pagar WHERE lancamento BETWEEN 993301 AND 993304; DELETE FROM fornecedores WHERE codigo = 9294"));
}

TEST(RelatoriosFinanceiro, Despesas)
{
    // two equal expenses print once with their sum
    const Execucao pagas = rodarGestao(QStringLiteral("Tfrmoutrasdespesas"), QStringLiteral("01/09/2025"), QStringLiteral("30/09/2025"));
    // By default just the paid expenses are listed, so the unpaid AGUA is absent.
    EXPECT_EQ(coluna(pagas, QStringLiteral("descricao_despesa")), (QStringList{"ALUGUEL", "LUZ"}));
    EXPECT_EQ(pagas.dados.front()->valor(0, QStringLiteral("valor_total_despesas")).value<Decimal>(), dec("50.00"));
    // The two rents of 25.00 and the 12.34 of LUZ; with the unpaid 5.00 of AGUA the full list
    // below comes to 67.34.
    EXPECT_EQ(totalImpresso(pagas, QStringLiteral("valor_total_despesas")), dec("62.34"));
    const Execucao todas = rodarGestao(QStringLiteral("Tfrmoutrasdespesas"), QStringLiteral("01/09/2025"), QStringLiteral("30/09/2025"),
                                       {{QStringLiteral("pagas"), QStringLiteral("T")}});
    EXPECT_EQ(totalImpresso(todas, QStringLiteral("valor_total_despesas")), dec("67.34"));
    // the fixed expenses by supplier, never the hidden ones; "Todas" ignores the supplier's code
    const Execucao fixas = rodarGestao(QStringLiteral("TFrmRelatorioDespesasFixasLista"), {}, {}, {{QStringLiteral("codigo"), QStringLiteral("9212")}});
    // Both suppliers appear although 9212 was given, and they follow the supplier's name, not the
    // expense's.
    EXPECT_EQ(coluna(fixas, QStringLiteral("nome_despesa")), (QStringList{"INTERNET", "ALUGUEL"}));
    // 99.90 + 1000.00; the hidden expense of 5.00 would show here as a difference.
    EXPECT_EQ(totalImpresso(fixas, QStringLiteral("valor")), dec("1099.90"));
    const report::Documento fixasImpressas = paginasDeclaradas(fixas);
    EXPECT_TRUE(fixasImpressas.textos().contains(QStringLiteral("1.099,90")));
    // the names in blue, the values in red, the sum in black
    for (const auto& [item, cor] : std::vector<std::pair<const char*, QColor>>{{"col0", Qt::blue}, {"col4", Qt::red}, {"total_col4", Qt::black}})
        for (const report::PaginaModelo& p : fixasImpressas.paginas)
            for (const report::Primitiva& pr : p.itens)
                if (pr.tipo == report::TipoPrimitiva::Texto && pr.item == QLatin1String(item)) EXPECT_EQ(pr.cor.name(), cor.name()) << item;
    // Here the code does count: supplier 9211 has an inactive expense and a hidden one, so the
    // list of active ones is empty.
    const Execucao ativas = rodarGestao(QStringLiteral("TFrmRelatorioDespesasFixasLista"), {}, {},
                                        {{QStringLiteral("selecionar"), QStringLiteral("A")}, {QStringLiteral("codigo"), QStringLiteral("9211")}});
    EXPECT_TRUE(ativas.vazio());
    EXPECT_EQ(ativas.obs, QStringLiteral("Selecionar Ativas"));
}

TEST(RelatoriosFinanceiro, ReceitasFixasPorTipo)
{
    // The customers the rows below refer to come from the common fixture.
    prepararGestao();
    executar(QStringLiteral(
        "INSERT INTO tiporeceitafixa (codigo, nome, descricao) VALUES (9601, 'SUPORTE', ''), (9602, 'ALUGUEL', ''), (9603, 'SEM USO', ''); "
        "INSERT INTO departamentos (codigo, nome) VALUES (9611, 'DEP A'), (9612, 'DEP B') ON CONFLICT DO NOTHING; "
        "INSERT INTO receitasfixas (codigo_cliente, nome_cliente, valor, dia_vencimento, tipo_receitafixa, ativo, codigo_departamento) VALUES "
        "(9101, 'FIXTURE RECEBER', 100.00, 10, 9601, 'S', 9611), (9102, 'FIXTURE OUTRO', 50.50, 5, 9601, 'N', 9612), "
        "(9101, 'FIXTURE RECEBER', 700.00, 20, 9602, 'S', 9612), (9102, 'FIXTURE OUTRO', 9.99, 20, 9602, NULL, 9611), "
        "(9101, 'FIXTURE RECEBER', 1.00, 1, NULL, 'S', 9611)"));
    // by type then customer, each type summed; the row without type and the type without rows left out
    const Execucao todas = rodarGestao(QStringLiteral("TFrmRelatorioReceitasFixas"), {}, {});
    EXPECT_EQ(coluna(todas, QStringLiteral("tipo")), (QStringList{"9601 - SUPORTE", "9601 - SUPORTE", "9602 - ALUGUEL", "9602 - ALUGUEL"}));
    // 150.50 for type 9601 and 709.99 for type 9602. The row of 1.00 without a type would make it
    // 861.49.
    EXPECT_EQ(totalImpresso(todas, QStringLiteral("valor")), dec("860.49"));
    EXPECT_EQ(todas.obs, QStringLiteral("Selecionar Todas"));
    const QStringList impresso = paginasDeclaradas(todas).textos();
    for (const QString& t : {QStringLiteral("150,50"), QStringLiteral("709,99"), QStringLiteral("860,49"), QStringLiteral("Total Geral .:")})
        EXPECT_TRUE(impresso.contains(t)) << t.toStdString() << "\n" << impresso.join(u'|').toStdString();
    // "Desativas": 'N' only, an empty one is listed under "Todas" alone
    const Execucao desativas = rodarGestao(QStringLiteral("TFrmRelatorioReceitasFixas"), {}, {}, {{QStringLiteral("selecionar"), QStringLiteral("D")}});
    // The row whose `ativo` is empty, 9.99, must not be taken for an inactive one.
    EXPECT_EQ(totalImpresso(desativas, QStringLiteral("valor")), dec("50.50"));
    // customer and department together
    const Execucao ambos = rodarGestao(QStringLiteral("TFrmRelatorioReceitasFixas"), {}, {},
                                       {{QStringLiteral("selecionar"), QStringLiteral("A")}, {QStringLiteral("codigo"), QStringLiteral("9101")},
                                        {QStringLiteral("departamento"), QStringLiteral("9612")}});
    // Customer 9101 has an income in each department; the pair picks the 700.00 of department 9612
    // and leaves the 100.00 of 9611.
    EXPECT_EQ(totalImpresso(ambos, QStringLiteral("valor")), dec("700.00"));

    // the form: under "Todas" the customer code is off, empty and named "TODAS"; a code typed under
    // "Ativas" is dropped when "Todas" is chosen again, so the run lists every customer
    platform::ScriptedMessageBox caixas;
    // Takes the place of the preview window, so confirming the form below runs the whole report
    // without opening anything.
    report::HostSaidaRoteiro saida;
    FormDeclarado f(*Declaracoes().achar(QStringLiteral("TFrmRelatorioReceitasFixas")), bancoDeclarados(), [] { return kHojeGestao; });
    f.show();
    auto* codigo = qobject_cast<QLineEdit*>(f.filtros().widget(QStringLiteral("codigo")));
    ASSERT_TRUE(codigo);
    // The form has more than one code field, so the name that belongs to the customer is found by
    // comparing the field's pointer and not by position.
    QLineEdit* nome = nullptr;
    for (const auto& c : f.codigos())
        if (c->codigo == codigo) nome = c->nome;
    ASSERT_TRUE(nome);
    auto* grupo = f.findChild<QButtonGroup*>(QStringLiteral("selecionar"));
    ASSERT_TRUE(grupo);
    EXPECT_FALSE(codigo->isEnabled());
    EXPECT_EQ(nome->text(), QStringLiteral("TODAS"));
    grupo->button(1)->click();
    EXPECT_TRUE(codigo->isEnabled());
    EXPECT_EQ(nome->text(), QStringLiteral("TODOS"));
    codigo->setText(QStringLiteral("9102"));
    grupo->button(0)->click();
    EXPECT_FALSE(codigo->isEnabled());
    // The field must be emptied and not merely disabled, because a run reads the field's text.
    EXPECT_EQ(codigo->text(), QString());
    EXPECT_EQ(nome->text(), QStringLiteral("TODAS"));
    f.confirmar->click();
    EXPECT_EQ(caixas.count(), 0);
    // The full total of all customers shows that the 9102 typed earlier had no effect on the run.
    EXPECT_EQ(totalImpresso(f.execucao(), QStringLiteral("valor")), dec("860.49"));
    // Later tests that run this report would otherwise add these incomes to theirs.
    executar(QStringLiteral("DELETE FROM receitasfixas WHERE codigo_cliente IN (9101, 9102)"));
}

TEST(RelatoriosEstoque, SugestaoECompras)
{
    const QString de = QStringLiteral("01/09/2025"), ate = QStringLiteral("30/09/2025");
    // The default kind of report is the purchase suggestion for one supplier.
    const Execucao e = rodarGestao(QStringLiteral("TFrmRelatorioPedidoCompra"), de, ate, {{QStringLiteral("codigo"), QStringLiteral("9201")}});
    // sold 10 with stock 4 → 6; sold 3 (the returned 2 out) with stock 5 → 0; not sold: C and D (D's sale never posted)
    EXPECT_EQ(coluna(e, QStringLiteral("codigo")), (QStringList{"9501", "9502", "9503", "9504"}));
    // Suggested quantity is sold less stock, 10 - 4 = 6, and it stops at zero when the stock
    // covers the sales, as it does for 3 sold against 5.
    EXPECT_EQ(e.dados.front()->valor(0, QStringLiteral("qtd_compra")).value<Decimal>(), dec("6"));
    EXPECT_EQ(e.dados.front()->valor(1, QStringLiteral("qtd_compra")).value<Decimal>(), dec("0"));
    // The sale had 5 units on two lines, 2 of which came back.
    EXPECT_EQ(e.dados.front()->valor(1, QStringLiteral("qtd_vendida")).value<Decimal>(), dec("3"));
    // The first two rows are products that sold; the owner heading of the remaining two marks them
    // as unsold.
    EXPECT_EQ(coluna(e, QStringLiteral("dono")).mid(2), (QStringList{"Produtos não Vendidos", "Produtos não Vendidos"}));
    EXPECT_EQ(e.obs, QStringLiteral("Período De 01/09/2025 Até 30/09/2025  Fornecedor : 9201 - FIXTURE FORNECEDOR"));
    // the goods received: every line, the grand total
    const Execucao compras = rodarGestao(QStringLiteral("TFrmRelatorioPedidoCompra"), de, ate, {{QStringLiteral("tiporelatorio"), QStringLiteral("1")}});
    // Two lines of the entry are identical in all their columns, so a DISTINCT or a grouping
    // anywhere in the report would bring the count down to 2.
    EXPECT_EQ(compras.dados.front()->quantidade(), 3);
    EXPECT_EQ(totalImpresso(compras, QStringLiteral("custo_total")), dec("46.00"));
    // the supplier's purchases: the subtotal is quantity × unit cost
    const Execucao fornecedor = rodarGestao(QStringLiteral("TFrmRelatorioProdutosFornecedor"), de, ate, {{QStringLiteral("codigo"), QStringLiteral("9201")}});
    // The third line is 3 x 1.333 = 3.999 and must print as 4.00: totalImpresso compares the total
    // with the printed details, so both have to come to 46.00.
    EXPECT_EQ(totalImpresso(fornecedor, QStringLiteral("custo_linha")), dec("46.00"));
}

TEST(RelatoriosEstoque, NotasDestaLoja)
{
    const QString de = QStringLiteral("01/09/2025"), ate = QStringLiteral("30/09/2025");
    // this store's exits not cancelled: invoice 99001 of store 1 and 99004, never store 2's 99001
    const Execucao saida = rodarGestao(QStringLiteral("TFrmRelatorioSaidaProdutosNota"), de, ate);
    EXPECT_EQ(coluna(saida, QStringLiteral("codigo_produto")), (QStringList{"9501", "9502"}));
    // Two units on invoice 99001 and one on 99004. The 7 of store 2, the cancelled 1 and the 3 of
    // the entry are the quantities that must stay out.
    EXPECT_EQ(saida.dados.front()->valor(0, QStringLiteral("qtd")).value<Decimal>(), dec("3"));
    const Execucao valor = rodarGestao(QStringLiteral("TFrmRelatorioValorTotalNota"), de, ate);
    // 100.00 + 12.50, the two valid exits of this store.
    EXPECT_EQ(totalImpresso(valor, QStringLiteral("total")), dec("112.50"));
    const Execucao canceladas = rodarGestao(QStringLiteral("TFrmRelatorioNFECancelada"), de, ate);
    EXPECT_EQ(coluna(canceladas, QStringLiteral("numero")), QStringList{QStringLiteral("99002")});
    const Execucao cliente = rodarGestao(QStringLiteral("TFrmRelatorioNFe"), de, ate, {{QStringLiteral("codigo"), QStringLiteral("9101")}});
    // The customer is the same on all five invoices, so store, direction and cancellation still
    // have to be filtered here.
    EXPECT_EQ(coluna(cliente, QStringLiteral("numero")), (QStringList{"99001", "99004"}));
    EXPECT_EQ(totalImpresso(cliente, QStringLiteral("valor_nota")), dec("112.50"));
    // by group: the product's stock once, its exits summed
    const Execucao grupo = rodarGestao(QStringLiteral("TFrmRelatorioProdutosNota"), de, ate, {{QStringLiteral("grupo"), QStringLiteral("9301")}});
    EXPECT_EQ(coluna(grupo, QStringLiteral("codigo_produto")), (QStringList{"9501", "9502"}));
    // 4 + 5 = 9. Product 9501 is on two invoices, and adding its stock for each would give 13.
    EXPECT_EQ(totalImpresso(grupo, QStringLiteral("estoque")), dec("9.00"));
    // Three units at 10 and one at 15.
    EXPECT_EQ(totalImpresso(grupo, QStringLiteral("custo_total")), dec("45.00"));
    EXPECT_EQ(totalImpresso(grupo, QStringLiteral("valor_total")), dec("112.50"));
}

TEST(RelatoriosEstoque, ProdutosNegativosESemEstoque)
{
    // digitar=S puts the typed quantity in place of the report's own limit, so products with a
    // stock below 3 are listed.
    const Execucao negativos = rodarGestao(QStringLiteral("TFrmRelatorioProdutosNegativos"), QStringLiteral("01/09/2025"), QStringLiteral("30/09/2025"),
                                           {{QStringLiteral("digitar"), QStringLiteral("S")}, {QStringLiteral("qtd"), QStringLiteral("3")}});
    // The database holds other products too, so the list is narrowed to the codes of this fixture
    // before it is compared.
    QStringList fixture;
    for (const QString& c : coluna(negativos, QStringLiteral("codigo")))
        if (c.startsWith(QLatin1String("95"))) fixture << c;
    EXPECT_EQ(fixture, (QStringList{"9503", "9504"}));  // active, stock below 3
    // The printed count covers all the listed rows, not just the fixture's.
    EXPECT_EQ(negativos.parametros.value(QStringLiteral("Ptotal")), QString::number(negativos.dados.front()->quantidade()));
    const Execucao sem = rodarGestao(QStringLiteral("TFrmRelatorioProdutosSemEstoque"), {}, {}, {{QStringLiteral("ordem"), QStringLiteral("N")}});
    const QStringList nomes = coluna(sem, QStringLiteral("nome"));
    // FIX D has a stock of 0 and FIX INATIVO of -3, while FIX C still has 2 and stays out.
    EXPECT_TRUE(nomes.contains(QStringLiteral("FIX D")));
    EXPECT_TRUE(nomes.contains(QStringLiteral("FIX INATIVO")));  // active or not
    EXPECT_FALSE(nomes.contains(QStringLiteral("FIX C")));
}

// The products' taxation by their NF-e profile: "Apenas os Produtos Ativos" leaves the inactive
// ones out unless a product is chosen, which is listed whatever the mark says; on the form the mark
// cannot be ticked while a product is chosen, and the code's hint is this report's own.
TEST(RelatoriosEstoque, TributacaoAtivosEProdutoEscolhido)
{
    // The profile's code is generated by the database, so it is taken from RETURNING and used for
    // the products and for the clean-up.
    const int perfil = funcoes::ValorSQL(QStringLiteral("INSERT INTO configuracao_cfop (cfop, cst_icms, cst_ipi, cst_pis, cst_cofins, icms) "
                                                        "VALUES ('5102', '00', '99', '01', '01', 18) RETURNING codigo"),
                                         {}, bancoDeclarados())
                             .toInt();
    executar(QStringLiteral("INSERT INTO produtos (codigo, nome, ativo, codigo_perfil_fiscal) VALUES (9711, 'TRIB ATIVO', true, %1), "
                            "(9712, 'TRIB INATIVO', false, %1)")
                 .arg(perfil));
    // Keeps the two products of this test, whose codes start with 971.
    const auto nossos = [](const Execucao& e) {
        QStringList r;
        for (const QString& c : coluna(e, QStringLiteral("codigo")))
            if (c.startsWith(QLatin1String("971"))) r << c;
        return r;
    };
    // {filters, products listed}
    const std::pair<QMap<QString, QString>, QStringList> casos[] = {
        {{}, {"9711", "9712"}},
        {{{QStringLiteral("ativos"), QStringLiteral("S")}}, {"9711"}},
        {{{QStringLiteral("ativos"), QStringLiteral("S")}, {QStringLiteral("codigo"), QStringLiteral("9712")}}, {"9712"}},
    };
    // The filters' names go into the failure text, since all three cases run through this one
    // check.
    for (const auto& [filtros, esperados] : casos)
        EXPECT_EQ(nossos(rodarGestao(QStringLiteral("TFrmRelatorioTributacaoProdutos"), {}, {}, filtros)), esperados) << filtros.keys().join(u',').toStdString();

    platform::ScriptedMessageBox caixas;
    FormDeclarado f(*Declaracoes().achar(QStringLiteral("TFrmRelatorioTributacaoProdutos")), bancoDeclarados(), [] { return kHojeGestao; });
    f.show();
    // Focus takes effect in the active window only, and the hint in the status bar depends on the
    // code field having the focus.
    QApplication::setActiveWindow(&f);
    FiltroCodigo& c = *f.codigos().front();
    c.codigo->setFocus();
    EXPECT_EQ(f.status->currentMessage(), QStringLiteral("TECLE F6 PARA PESQUISAR!"));
    auto* ativos = f.findChild<QCheckBox*>(QStringLiteral("ativos"));
    ASSERT_TRUE(ativos);
    ativos->setChecked(true);
    // With no product chosen the mark must hold, which shows that the refusal further down is due
    // to the product.
    EXPECT_TRUE(ativos->isChecked());  // no product yet
    ativos->setChecked(false);
    c.codigo->setText(QStringLiteral("9711"));
    // Runs the lookup, as leaving the field would; from here on the form has a product chosen.
    emit c.codigo->editingFinished();
    EXPECT_EQ(c.nome->text(), QStringLiteral("TRIB ATIVO"));
    ativos->setChecked(true);
    // The mark is taken back at once and, as the next line checks, without a message.
    EXPECT_FALSE(ativos->isChecked());
    EXPECT_EQ(caixas.count(), 0);
    // The products refer to the profile, so they are deleted before it.
    executar(QStringLiteral("DELETE FROM produtos WHERE codigo IN (9711, 9712); DELETE FROM configuracao_cfop WHERE codigo = %1").arg(perfil));
}

TEST(RelatoriosEstoque, VerificacoesNaOrdem)
{
    prepararGestao();
    // One refusal: the values given, the message expected and the field that must receive the
    // focus.
    struct Caso {
        const char* classe;
        QMap<QString, QString> valores;
        const char* de;
        const char* mensagem;
        const char* foco;
    };
    // The two lines of TFrmRelatorioNFe show the order: with both code and date empty the code is
    // complained about, and once the code is given the empty date is. A different order of checks
    // would change the first message.
    const std::vector<Caso> casos{
        {"TFrmRelatorioContasAReceberRecebidasPorCliente", {}, "01/09/2025", "Codigo não informado !", "codigo"},
        {"TFrmRelatorioNFe", {}, "", "Codigo não informado !", "codigo"},
        {"TFrmRelatorioNFe", {{"codigo", "9101"}}, "", "Período incorreto!", "de"},
        {"TFrmRelatorioProdutosNota", {}, "", "Informe a Data", "de"},
        {"Tfrmoutrasdespesas", {}, "", "Informe o período!", "de"},
        {"TFrmRelatorioProdutosNegativos", {{"digitar", "S"}}, "01/09/2025", "Digite Algum Valor!", "qtd"},
        {"TFrmRelatorioOrcamentoClientePeriodo", {}, "01/09/2025", "Codigo não informado !", "codigo"},
    };
    for (const Caso& c : casos) {
        const Declaracao* d = Declaracoes().achar(QString::fromLatin1(c.classe));
        ASSERT_TRUE(d) << c.classe;
        // Starts from the defaults, as the form does, and then overwrites the start date and the
        // listed filters, so each case has just the gaps it means to have.
        ValoresFiltros v = valoresPadrao(*d, kHojeGestao);
        v.de = QString::fromLatin1(c.de);
        v.ate = QStringLiteral("30/09/2025");
        for (auto it = c.valores.begin(); it != c.valores.end(); ++it) v.valores[it.key()] = it.value();
        // Returns the first rule that fails, or nothing when the values are acceptable.
        const auto r = verificar(*d, v);
        ASSERT_TRUE(r) << c.classe;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem)) << c.classe;
        EXPECT_EQ(r->foco, QString::fromLatin1(c.foco)) << c.classe;
    }
    // the inventory opens under both spellings of its class
    EXPECT_TRUE(Declaracoes().achar(QStringLiteral("TFrmRelatorioPosicaoInventario")));
    // Both spellings have to be separate declarations in the list, so the count of classes with
    // the common prefix is two.
    int inventarios = 0;
    for (const Declaracao* d : Declaracoes().todas())
        if (d->classe.startsWith(QLatin1String("TFrmRelatorioPosica"))) ++inventarios;
    EXPECT_EQ(inventarios, 2);
}

namespace {

// Adds the pharmacy, budget, conditional and lot rows on top of the common fixture, also once per
// process. They are separate so that tests of finance and stock don't need them.
void prepararMovimentoGestao()
{
    prepararGestao();
    static bool feito = false;
    if (feito) return;
    feito = true;
    // notifications: type A is 4 (1 is not), type B is 2, another month
    executar(QStringLiteral("INSERT INTO vendas1_sngpc (lancamento, tipo_receita, data_venda, paciente, numero_receita) VALUES "
                            "(99401, 4, '2025-09-03', 'PACIENTE A', 'R1'), (99402, 1, '2025-09-03', 'PACIENTE UM', 'R2'), "
                            "(99403, 2, '2025-09-04', 'PACIENTE B', 'R3'), (99404, 4, '2025-10-01', 'PACIENTE OUTUBRO', 'R4')"));
    // One medicine for each notification, so a notification that should be left out would add a
    // visible row.
    executar(QStringLiteral("INSERT INTO vendas2_sngpc (lancamento, descricao, lote, qtd) VALUES (99401, 'MED A', 'L1', 2), "
                            "(99402, 'MED A', 'L1', 1), (99403, 'MED B', 'L2', 3), (99404, 'MED A', 'L1', 4)"));
    executar(QStringLiteral("INSERT INTO entrada1_sngpc (lancamento, dta_recebe, numeronotafiscal) VALUES (99401, '2025-09-05', 77)"));
    // 12 and 0.5 make the 12.5 expected of the acquisitions; the half unit shows that quantities
    // aren't cut to whole numbers.
    executar(QStringLiteral("INSERT INTO entrada2_sngpc (lancamento, nome_produto, quantidade) VALUES (99401, 'MED A', 12), (99401, 'MED B', 0.5)"));
    // a budget: one item priced only for cash, one for both
    executar(QStringLiteral("INSERT INTO orcamentos1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, "
                            "qtd_dias_validade_precos) VALUES (99201, '2025-09-02', 9101, 'FIXTURE RECEBER', 901, 'FIXTURE VENDEDOR', 10)"));
    // The item without a credit price has NULL there, so the two totals differ: 10.00 + 7.50 =
    // 17.50 in cash and 8.00 on credit.
    executar(QStringLiteral("INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, valor_total_vista, "
                            "valor_un_prazo, valor_total_prazo) VALUES (99201, 9501, 'FIX A', 'UN', 2, 5.00, 10.00, NULL, NULL), "
                            "(99201, 9502, 'FIX B', 'UN', 1, 7.50, 7.50, 8.00, 8.00)"));
    // conditionals: one item out and one returned; a loan all returned
    executar(QStringLiteral("INSERT INTO condicional1 (numero, codigo_cliente, nome_cliente, lancado, tipo, total) VALUES "
                            "(99301, 9101, 'FIXTURE RECEBER', 'S', 0, 30.00), (99302, 9101, 'FIXTURE RECEBER', 'S', 1, 15.00)"));
    // The returned item of 99301 and the whole of 99302 must not be listed as items, which leaves
    // 20.00 outstanding.
    executar(QStringLiteral("INSERT INTO condicional2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total, devolvido) VALUES "
                            "(99301, 9501, 'FIX A', 'UN', 10.00, 2, 20.00, 'N'), (99301, 9502, 'FIX B', 'UN', 10.00, 1, 10.00, 'S'), "
                            "(99302, 9501, 'FIX A', 'UN', 15.00, 1, 15.00, 'S')"));
    // lots (one expiring today), the controlled inventory, a posted and an unposted loss
    executar(QStringLiteral("INSERT INTO produto_lote (codigo_produto, lote, fabricacao, validade, qtd) VALUES "
                            "(9501, 'L1', '2025-01-01', '2025-09-15', 3), (9501, 'L2', '2025-02-01', '2026-01-01', 4)"));
    // MED B has a quantity of 0, so the inventory with stock must list MED A alone.
    executar(QStringLiteral("INSERT INTO inventario (codigo_barra, nrm, descricao, apresentacao, quantidade, lote) VALUES "
                            "(7890000000001, 'N1', 'MED A', '10MG', 5, 'L1'), (7890000000002, 'N2', 'MED B', '5MG', 0, 'L2')"));
    executar(QStringLiteral("INSERT INTO tipo_perda (codigo, perda) VALUES (99501, 'VENCIMENTO')"));
    // Just the first loss is posted, so the losses report has to stop at 2.5 and not reach 3.5.
    executar(QStringLiteral("INSERT INTO perdas (nrm, lote, qtd, data_perda, motivo_perda, lancado) VALUES "
                            "('N1', 'L1', 2.5, '2025-09-05', 99501, 'S'), ('N1', 'L1', 1, '2025-09-05', 99501, 'N')"));
}

// Same as rodarGestao with the movement rows in place first.
Execucao rodarMovimento(const QString& classe, const QString& de, const QString& ate, const QMap<QString, QString>& filtros = {})
{
    prepararMovimentoGestao();
    return rodarGestao(classe, de, ate, filtros);
}

}  // namespace

TEST(RelatoriosMovimento, OrcamentosECondicionais)
{
    const QString de = QStringLiteral("01/09/2025"), ate = QStringLiteral("30/09/2025");
    // The budget was issued on 02/09 with prices valid for 10 days, which is where the 12/09/2025
    // in the heading comes from.
    const Execucao todos = rodarMovimento(QStringLiteral("TFrmRelatorioOrcamentoClientePeriodo"), de, ate, {{QStringLiteral("codigo"), QStringLiteral("9101")}});
    EXPECT_EQ(totalImpresso(todos, QStringLiteral("valor_total_vista")), dec("17.50"));
    // The NULL credit price of the first item adds nothing and must not turn the total into an
    // empty one.
    EXPECT_EQ(totalImpresso(todos, QStringLiteral("valor_total_prazo")), dec("8.00"));
    // the heading's "Vencimento:" is the end of the price validity
    EXPECT_TRUE(todos.dados.front()->valor(0, QStringLiteral("orcamento")).toString().contains(QLatin1String("Vencimento: 12/09/2025")));
    const Execucao vista = rodarMovimento(QStringLiteral("TFrmRelatorioOrcamentoClientePeriodo"), de, ate,
                                          {{QStringLiteral("codigo"), QStringLiteral("9101")}, {QStringLiteral("mostrar"), QStringLiteral("V")}});
    // Checks the columns of the chosen variant themselves: in the cash view none may refer to a
    // credit price.
    for (const ColunaRelatorio& c : vista.variante->colunas) EXPECT_FALSE(c.expressao.contains(QLatin1String("prazo")));
    EXPECT_EQ(todos.titulo, QStringLiteral("Relatório Orçamentos Clientes/Período"));
    // a title of the user's own heads the print
    const Execucao titulado = rodarMovimento(QStringLiteral("TFrmRelatorioOrcamentoClientePeriodo"), de, ate,
                                             {{QStringLiteral("codigo"), QStringLiteral("9101")}, {QStringLiteral("titulo"), QStringLiteral("  Proposta Setembro ")}});
    // The blanks around the typed title are trimmed.
    EXPECT_EQ(titulado.titulo, QStringLiteral("Proposta Setembro"));
    // the typed due date reaches the print as pVencimento (a date or nothing)
    const Execucao vence = rodarMovimento(QStringLiteral("TFrmRelatorioOrcamentoClientePeriodo"), de, ate,
                                          {{QStringLiteral("codigo"), QStringLiteral("9101")}, {QStringLiteral("vencimento"), QStringLiteral("20/09/2025")}});
    EXPECT_EQ(vence.parametros.value(QStringLiteral("pVencimento")), QStringLiteral("20/09/2025"));
    // Without a typed date the parameter is there but empty.
    EXPECT_EQ(todos.parametros.value(QStringLiteral("pVencimento")), QString());
    // The due date is the last filter of the declaration; its type is checked first, so a filter
    // added after it would be noticed here.
    const FiltroDecl& vencimento = vence.declaracao->filtros.back();
    EXPECT_EQ(vencimento.tipo, TipoFiltro::Data);
    // Accepted are the empty text and an existing day written dd/mm/yyyy. 31 February has the
    // right form but isn't a day, and the year-first form is turned down even though it names one.
    for (const auto& [texto, aceito] : std::vector<std::pair<const char*, bool>>{{"", true}, {"20/09/2025", true}, {"31/02/2025", false}, {"2025-09-20", false}})
        EXPECT_EQ(valorAceito(vencimento, QString::fromLatin1(texto)), aceito) << texto;
    const report::Documento tituladas = paginasDeclaradas(titulado);
    EXPECT_TRUE(tituladas.textos().contains(QStringLiteral("Proposta Setembro")));
    // the grand totals in red
    int vermelhos = 0;
    for (const report::PaginaModelo& p : tituladas.paginas)
        for (const report::Primitiva& pr : p.itens)
            if (pr.tipo == report::TipoPrimitiva::Texto && pr.item.startsWith(QLatin1String("total_col"))) {
                EXPECT_EQ(pr.cor.name(), QColor(Qt::red).name()) << pr.item.toStdString();
                ++vermelhos;
            }
    // The two totals, cash and credit; the count keeps the colour check from passing over an empty
    // set.
    EXPECT_EQ(vermelhos, 2);
    // the conditional's open item; the loan all returned keeps its heading with no item
    const Execucao condicional = rodarMovimento(QStringLiteral("TFrmRelatorioCondicionalComodato"), {}, {}, {{QStringLiteral("tipo"), QStringLiteral("0")}});
    EXPECT_EQ(condicional.titulo, QStringLiteral("Relatório De Condicional"));
    QStringList itens;
    // Other fixtures may have conditionals too, so just numbers from 99301 on are looked at.
    for (int i = 0; i < condicional.dados.front()->quantidade(); ++i)
        if (condicional.dados.front()->valor(i, QStringLiteral("numero_condicional")).toInt() >= 99301) itens << coluna(condicional, QStringLiteral("produto"))[i];
    EXPECT_EQ(itens, QStringList{QStringLiteral("9501 - FIX A")});
    const Execucao ambos = rodarMovimento(QStringLiteral("TFrmRelatorioCondicionalComodato"), {}, {}, {{QStringLiteral("codigo"), QStringLiteral("9101")}});
    EXPECT_EQ(coluna(ambos, QStringLiteral("numero_condicional")), (QStringList{"99301", "99302"}));
    // The open item of 99301 alone; the loan's heading row adds nothing.
    EXPECT_EQ(totalImpresso(ambos, QStringLiteral("valor_total")), dec("20.00"));
}

TEST(RelatoriosEstoque, FarmaciaLotesECfop)
{
    // type A is prescription kind 4, of the month chosen
    const Execucao a = rodarMovimento(QStringLiteral("TFrmRelatorionotificacoes"), {}, {},
                                      {{QStringLiteral("tipo"), QStringLiteral("A")}, {QStringLiteral("mes"), QStringLiteral("9")},
                                       {QStringLiteral("ano"), QStringLiteral("2025")}});
    // Three rows have to be refused for this single name: kind 1, kind 2 and the kind 4 of
    // October.
    EXPECT_EQ(coluna(a, QStringLiteral("paciente")), QStringList{QStringLiteral("PACIENTE A")});
    EXPECT_TRUE(a.obs.startsWith(QStringLiteral("MÊS: SETEMBRO   EXERCÍCIO: 2025")));
    EXPECT_TRUE(a.obs.contains(QLatin1String("FARMACEUTICA TESTE")));
    // the authority's form: its heading once, the establishment on every page, the signature,
    // receipt and return lines at every page's foot
    const auto formulario = [](const Execucao& e, const char* item) {
        // Returns each text drawn for one named item over all the pages, so a block repeated by
        // mistake gives a longer list than expected.
        QStringList r;
        for (const report::PaginaModelo& p : paginasDeclaradas(e).paginas)
            for (const report::Primitiva& pr : p.itens)
                if (pr.tipo == report::TipoPrimitiva::Texto && pr.item == QLatin1String(item)) r << pr.texto;
        return r;
    };
    // The blocks of the form by item name. This print has one page, so each must occur exactly
    // once, and the parameters of LojaGestao supply the establishment and the address.
    const struct {
        const char *item, *texto;
    } blocos[] = {{"secretaria", "SECRETARIA DE SAÚDE:_____________________________"},
                  {"autoridade_sanitaria", "Autoridade Sanitária:_____________________________"},
                  {"licenca", "Nº DA LICENÇA DE FUNCIONAMENTO"},
                  {"carimbo", "CARIMBO DO C.N.P.J"},
                  {"estabelecimento", "NOME DO ESTABELECIMENTO: DROGARIA TESTE LTDA"},
                  {"endereco", "ENDEREÇO: RUA DAS FLORES, CENTRO, 10, CAMPINAS - SP"},
                  {"assinatura", "ASSINATURA DO RESPONSÁVEL TÉCNICO:"},
                  {"recebido0_0", "RECEBIDO POR:"},
                  {"recebido1_82", "RG:"},
                  {"recebido1_117", "ORGÃO/SETOR:"},
                  {"recebido0_167", "DATA:"},
                  {"devolvido", "DEVOLVIDO EM: ____/____/____"}};
    for (const auto& k : blocos) EXPECT_EQ(formulario(a, k.item), QStringList{QString::fromUtf8(k.texto)}) << k.item;
    // Optional: with a folder named in QVR_CAPTURAS the form is also written there as a PDF to
    // look at. Nothing is checked, and a normal run skips it.
    if (const QString pasta = qEnvironmentVariable("QVR_CAPTURAS"); !pasta.isEmpty())
        report::exportarPdf(paginasDeclaradas(a), pasta + QStringLiteral("/notificacao-receita-a.pdf"));
    const Execucao b = rodarMovimento(QStringLiteral("TFrmRelatorionotificacoes"), {}, {},
                                      {{QStringLiteral("tipo"), QStringLiteral("B")}, {QStringLiteral("mes"), QStringLiteral("9")},
                                       {QStringLiteral("ano"), QStringLiteral("2025")}});
    // Same month, the other kind.
    EXPECT_EQ(coluna(b, QStringLiteral("paciente")), QStringList{QStringLiteral("PACIENTE B")});
    const Execucao aquisicoes = rodarMovimento(QStringLiteral("TFrmRelatorionotificacoes"), {}, {},
                                               {{QStringLiteral("tipo"), QStringLiteral("Q")}, {QStringLiteral("de"), QStringLiteral("01/09/2025")},
                                                {QStringLiteral("ate"), QStringLiteral("30/09/2025")}});
    // 12 + 0.5 from the one entry received in the period.
    EXPECT_EQ(totalImpresso(aquisicoes, QStringLiteral("quantidade")), dec("12.5"));
    EXPECT_TRUE(aquisicoes.obs.startsWith(QStringLiteral("Período De 01/09/2025 Até 30/09/2025"))) << aquisicoes.obs.toStdString();
    // the acquisitions read their period, not the month: a period after the entry finds nothing
    EXPECT_TRUE(rodarMovimento(QStringLiteral("TFrmRelatorionotificacoes"), {}, {},
                               {{QStringLiteral("tipo"), QStringLiteral("Q")}, {QStringLiteral("de"), QStringLiteral("06/09/2025")},
                                {QStringLiteral("ate"), QStringLiteral("30/09/2025")}, {QStringLiteral("mes"), QStringLiteral("9")},
                                {QStringLiteral("ano"), QStringLiteral("2025")}})
                    .vazio());
    // each kind asks for its own dates: the month for the notifications, the period for the acquisitions
    const relatorios::Declaracao* notificacoes = relatorios::Declaracoes().achar(QStringLiteral("TFrmRelatorionotificacoes"));
    ASSERT_NE(notificacoes, nullptr);
    // The filter values of one case and the field at fault. The accepted years run from 2000 to
    // 2050: both ends have a passing case, and 1999 and 2051 have failing ones. The last case
    // passes with an impossible month because the acquisitions don't look at it.
    const struct {
        QMap<QString, QString> valores;
        const char* foco;  // nullptr: accepted
    } datas[] = {{{{"tipo", "A"}, {"mes", ""}, {"ano", "2025"}, {"de", "01/09/2025"}, {"ate", "30/09/2025"}}, "mes"},
                 {{{"tipo", "B"}, {"mes", "9"}, {"ano", "2025"}, {"de", ""}, {"ate", ""}}, nullptr},
                 {{{"tipo", "Q"}, {"mes", "9"}, {"ano", "2025"}, {"de", ""}, {"ate", "30/09/2025"}}, "de"},
                 {{{"tipo", "Q"}, {"mes", ""}, {"ano", ""}, {"de", "01/09/2025"}, {"ate", ""}}, "ate"},
                 {{{"tipo", "Q"}, {"mes", ""}, {"ano", ""}, {"de", "01/09/2025"}, {"ate", "30/09/2025"}}, nullptr},
                 // a month or year no date has (a code scanned into the month), refused before the statement
                 {{{"tipo", "A"}, {"mes", "883766"}, {"ano", "2025"}, {"de", ""}, {"ate", ""}}, "mes"},
                 {{{"tipo", "B"}, {"mes", "13"}, {"ano", "2025"}, {"de", ""}, {"ate", ""}}, "mes"},
                 {{{"tipo", "A"}, {"mes", "0"}, {"ano", "2025"}, {"de", ""}, {"ate", ""}}, "mes"},
                 {{{"tipo", "A"}, {"mes", "12"}, {"ano", "0"}, {"de", ""}, {"ate", ""}}, "ano"},
                 // a year past the reports' years: its month's end is past the server's timestamps
                 {{{"tipo", "A"}, {"mes", "12"}, {"ano", "300000"}, {"de", ""}, {"ate", ""}}, "ano"},
                 {{{"tipo", "B"}, {"mes", "1"}, {"ano", "999999"}, {"de", ""}, {"ate", ""}}, "ano"},
                 {{{"tipo", "A"}, {"mes", "1"}, {"ano", "2051"}, {"de", ""}, {"ate", ""}}, "ano"},
                 {{{"tipo", "A"}, {"mes", "1"}, {"ano", "1999"}, {"de", ""}, {"ate", ""}}, "ano"},
                 {{{"tipo", "A"}, {"mes", "1"}, {"ano", "2000"}, {"de", ""}, {"ate", ""}}, nullptr},
                 {{{"tipo", "B"}, {"mes", "12"}, {"ano", "2050"}, {"de", ""}, {"ate", ""}}, nullptr},
                 {{{"tipo", "A"}, {"mes", "12"}, {"ano", "2025"}, {"de", ""}, {"ate", ""}}, nullptr},
                 {{{"tipo", "Q"}, {"mes", "883766"}, {"ano", "0"}, {"de", "01/09/2025"}, {"ate", "30/09/2025"}}, nullptr}};
    for (const auto& k : datas) {
        relatorios::ValoresFiltros v = relatorios::valoresPadrao(*notificacoes, kHojeGestao);
        // Overwrites the defaults even with empty texts, since an empty field is what several
        // cases are about.
        for (auto i = k.valores.cbegin(); i != k.valores.cend(); ++i) v.valores[i.key()] = i.value();
        const auto recusa = relatorios::verificar(*notificacoes, v);
        // Accepted cases end here; the checks that follow need a refusal to read.
        if (!k.foco) {
            EXPECT_FALSE(recusa) << k.valores.value("tipo").toStdString();
            continue;
        }
        ASSERT_TRUE(recusa) << k.foco;
        EXPECT_EQ(recusa->mensagem, QStringLiteral("Período incorreto!"));
        EXPECT_EQ(recusa->foco, QString::fromLatin1(k.foco));
    }
    {
        // the form: choosing the acquisitions enables their period and disables the month and year
        FormDeclarado f(*notificacoes, bancoDeclarados(), [] { return kHojeGestao; });
        auto* tipo = f.findChild<QButtonGroup*>(QStringLiteral("tipo"));
        ASSERT_TRUE(tipo);
        const auto habilitados = [&] {
            QStringList r;
            // A filter without a widget counts as not enabled, so the list holds just fields the
            // user could really fill in.
            for (const char* n : {"mes", "ano", "de", "ate"})
                if (QWidget* w = f.filtros().widget(QString::fromLatin1(n)); w && w->isEnabled()) r << QString::fromLatin1(n);
            return r;
        };
        // The form opens on type A, which asks for month and year. Button 2 is the acquisitions
        // and button 1 is type B; going back must restore the first state.
        EXPECT_EQ(habilitados(), (QStringList{"mes", "ano"}));
        tipo->button(2)->click();
        EXPECT_EQ(habilitados(), (QStringList{"de", "ate"}));
        tipo->button(1)->click();
        EXPECT_EQ(habilitados(), (QStringList{"mes", "ano"}));
    }
    EXPECT_EQ(formulario(aquisicoes, "devolvido"), QStringList{QStringLiteral("DEVOLVIDO EM: ____/____/____")});
    EXPECT_EQ(formulario(aquisicoes, "estabelecimento"), QStringList{QStringLiteral("NOME DO ESTABELECIMENTO: DROGARIA TESTE LTDA")});
    // the lot expiring today is marked
    const Execucao lotes = rodarMovimento(QStringLiteral("TFrmRelatorioProdutoLoteValidade"), {}, {}, {{QStringLiteral("codigo"), QStringLiteral("9501")}});
    // L1 is valid until 15/09/2025, the fixture's today, and already counts as expired on that
    // day; L2 lasts into 2026.
    EXPECT_EQ(coluna(lotes, QStringLiteral("vencido")), (QStringList{"VENCIDO", ""}));
    // and its dates printed in red, the other lot's in black
    for (const char* item : {"col1", "col2"}) {
        // The date columns of the lots; in each, the first row is the expired lot.
        QStringList cores;
        for (const report::PaginaModelo& p : paginasDeclaradas(lotes).paginas)
            for (const report::Primitiva& pr : p.itens)
                if (pr.tipo == report::TipoPrimitiva::Texto && pr.item == QLatin1String(item)) cores << pr.cor.name();
        EXPECT_EQ(cores, (QStringList{QColor(Qt::red).name(), QColor(Qt::black).name()})) << item;
    }
    // the inventory with stock, under both spellings; the posted losses
    for (const char* classe : {"TFrmRelatorioPosicaoInventario", "TFrmRelatorioPosicaOinventario"}) {
        // Run once for each spelling, since either class may be the one the menu asks for.
        const Execucao inv = rodarMovimento(QString::fromLatin1(classe), {}, {});
        EXPECT_EQ(coluna(inv, QStringLiteral("medicamento")), QStringList{QStringLiteral("MED A - 10MG")}) << classe;
    }
    // a barcode typed in full finds its medicine's name
    {
        // The factory returns a plain QWidget, which the unique_ptr deletes; the cast is valid
        // because this declaration's form is a FormDeclarado.
        std::unique_ptr<QWidget> f(criarFormDeclarado(*Declaracoes().achar(QStringLiteral("TFrmRelatorioPosicaOinventario")), bancoDeclarados()));
        auto* form = static_cast<FormDeclarado*>(f.get());
        ASSERT_EQ(form->codigos().size(), 1u);
        // A 13-digit barcode is beyond the range of a 32-bit integer, so the lookup has to carry
        // the code in something wider.
        form->codigos().front()->codigo->setText(QStringLiteral("7890000000001"));
        emit form->codigos().front()->codigo->editingFinished();
        EXPECT_EQ(form->codigos().front()->nome->text(), QStringLiteral("MED A"));
    }
    const Execucao perdas = rodarMovimento(QStringLiteral("TFrmRelatorioPeriodoPerdas"), QStringLiteral("01/09/2025"), QStringLiteral("30/09/2025"));
    EXPECT_EQ(totalImpresso(perdas, QStringLiteral("qtd")), dec("2.50"));
    // The loss itself stores just the register number and the lot; the name has to be found
    // through the inventory.
    EXPECT_EQ(coluna(perdas, QStringLiteral("descricao")), QStringList{QStringLiteral("MED A")});
}

TEST(RelatoriosMovimento, ClientesComAgenda)
{
    prepararMovimentoGestao();
    // The kind of service both appointments refer to.
    executar(QStringLiteral("INSERT INTO tab_tipos_servicos_agenda (codigo, nome) VALUES (99801, 'CORTE')"));
    executar(QStringLiteral("INSERT INTO agenda (codigo, codigo_cliente, nome_cliente, data, codigo_tipo_servico, codigo_parceiro, nome_parceiro) "
                            "VALUES (99801, 9101, 'FIXTURE RECEBER', '2025-09-10', 99801, 1, 'PARCEIRO'), "
                            "(99802, 9102, 'FIXTURE OUTRO', '2025-09-11', 99801, 1, 'PARCEIRO')"));
    // The sale belongs to customer 9101 and is tied to the first appointment by the UPDATE below;
    // the second appointment stays without a sale.
    inserirVenda(909011, QDate(2025, 9, 10), "P", "S", "45.50", false, 9101);
    executar(QStringLiteral("UPDATE vendas1 SET codigo_agenda = 99801 WHERE numero = 909011"));
    const Execucao e = rodarGestao(QStringLiteral("TfrmClienteAgenda"), QStringLiteral("01/09/2025"), QStringLiteral("30/09/2025"));
    // Ordered by customer name, not by the date of the appointment, which would put them the other
    // way round.
    EXPECT_EQ(coluna(e, QStringLiteral("nome_cliente")), (QStringList{"FIXTURE OUTRO", "FIXTURE RECEBER"}));
    EXPECT_EQ(e.dados.front()->valor(0, QStringLiteral("total")).value<Decimal>(), dec("0"));  // no sale: 0
    EXPECT_EQ(e.dados.front()->valor(1, QStringLiteral("total")).value<Decimal>(), dec("45.50"));
    ModeloGrade g;
    // The grid's model is built by hand to read its footers, without opening a form.
    g.definir(e.dados.front(), e.variante->grade);
    // The first column's footer counts the rows, while column 6 sums the totals, 0 + 45.50.
    EXPECT_EQ(g.rodape(0), QStringLiteral("2"));
    EXPECT_EQ(g.rodape(6), QStringLiteral("45,50"));
    EXPECT_TRUE(rodarGestao(QStringLiteral("TfrmClienteAgenda"), QStringLiteral("01/01/2024"), QStringLiteral("02/01/2024")).vazio());
}

TEST(RelatoriosMovimento, ConsultaDeOrdensDeServico)
{
    prepararMovimentoGestao();
    executar(QStringLiteral("INSERT INTO situacao (codigo, situacao) VALUES (99601, 'EM ANDAMENTO')"));
    // Two orders for one customer in September and one for another in October, so the search by
    // customer and the search by period give different lists.
    executar(QStringLiteral("INSERT INTO os1 (numero, emissao, codigo_cliente, nome_cliente, codigo_situacao, total_vista) VALUES "
                            "(99701, '2025-09-02', 9101, 'FIXTURE RECEBER', 99601, 30.00), (99702, '2025-09-03', 9101, 'FIXTURE RECEBER', NULL, 5.00), "
                            "(99703, '2025-10-03', 9102, 'FIXTURE OUTRO', NULL, 1.00)"));
    // The older order has two products and a service, the newer one product and no service, which
    // makes the footers change when the current order does.
    executar(QStringLiteral("INSERT INTO os2 (numero, codigo_produto, nome_produto, qtd, valor_total_vista, valor_total_prazo) VALUES "
                            "(99701, 9501, 'FIX A', 2, 20.00, 22.00), (99701, 9502, 'FIX B', 1, 5.00, 5.50), (99702, 9501, 'FIX A', 1, 5.00, 5.00)"));
    executar(QStringLiteral("INSERT INTO os3 (numero, codigo_servico, nome_servico, valor_servico) VALUES (99701, 1, 'INSTALACAO', 5.00)"));
    platform::ScriptedMessageBox caixas;
    relatorios_movimento::TFrmRelatorioOrdemServicoPorPeridoCliente f(bancoDeclarados());
    f.show();
    // the customer alone: every order of theirs, newest first
    f.de->clear();
    f.ate->clear();
    f.cliente->codigo->setText(QStringLiteral("9101"));
    f.consultarBotao->click();
    ASSERT_EQ(f.modelo().rowCount(), 2);
    EXPECT_EQ(f.modelo().index(0, 0).data().toString(), QStringLiteral("99702"));
    // The newest order is current after the search, and its one product gives the 5.00; column 7
    // is the cash total.
    EXPECT_EQ(f.rodapeProdutos(7), QStringLiteral("R$ 5,00"));
    EXPECT_EQ(f.rodapeServicos(2), QStringLiteral("R$ 0,00"));  // no services: a zero sum
    // moving to the older order refreshes both pages
    f.grade->setCurrentIndex(f.modelo().index(1, 0));
    // 20.00 + 5.00 in cash, and below it 22.00 + 5.50 on credit.
    EXPECT_EQ(f.rodapeProdutos(7), QStringLiteral("R$ 25,00"));
    EXPECT_EQ(f.rodapeProdutos(8), QStringLiteral("R$ 27,50"));
    EXPECT_EQ(f.rodapeServicos(2), QStringLiteral("R$ 5,00"));
    // The order stores the code of its situation; the grid has to show the name.
    EXPECT_EQ(f.modelo().index(1, 19).data().toString(), QStringLiteral("EM ANDAMENTO"));
    // the period alone: every order issued in it
    f.cliente->codigo->clear();
    f.de->setText(QStringLiteral("01/10/2025"));
    f.ate->setText(QStringLiteral("31/10/2025"));
    f.consultarBotao->click();
    ASSERT_EQ(f.modelo().rowCount(), 1);
    EXPECT_EQ(f.modelo().index(0, 0).data().toString(), QStringLiteral("99703"));
    EXPECT_EQ(caixas.count(), 0);
}

TEST(RelatoriosFinanceiro, PdfNoPapelDeCadaRelatorio)
{
    prepararGestao();
    // `papel` is a piece of a regular expression matched after "Page size:", so one case can allow
    // decimals.
    struct Caso {
        const char* classe;
        QMap<QString, QString> filtros;
        const char* de;
        const char* papel;   // pdfinfo's page size
        QStringList textos;  // the title and the grand total
    };
    // 612 x 792 points is Letter and 595 x 842 is A4, either way up. The cash flow's 102.52 is the
    // open titles of September, 188.02, less the payable of 70.00 and the cheque of 15.50.
    const std::vector<Caso> casos{
        {"TFrmRelatorioFluxoCaixa", {}, "01/09/2025", "792 x 612", {"P E R Í O D O D E 01/09/2025 A T É 30/09/2025", "R$ 102,52"}},
        {"TFrmRelatorioDespesasFixasLista", {}, "", "612 x 792", {"Relatorio Despesas Fixas", "1.099,90"}},
        {"TFrmRelatorioContasAReceberNota", {{"nota", "S"}}, "01/09/2025", "595(\\.\\d+)? x 842", {"Total:............", "198,02"}},
        {"TFrmRelatorioPedidoCompra", {{"tiporelatorio", "1"}}, "01/09/2025", "842 x 595", {"Relatório De Compra de Produtos", "46,00"}},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.classe);
        const Execucao e = rodarGestao(QString::fromLatin1(c.classe), QString::fromLatin1(c.de), QStringLiteral("30/09/2025"), c.filtros);
        const QString pdf = dir.filePath(QString::fromLatin1(c.classe) + QStringLiteral(".pdf"));
        // The PDF must exist before the two programs are started on it.
        ASSERT_TRUE(report::exportarPdf(paginasDeclaradas(e), pdf));
        // Both only read the file, so they run side by side and are waited for together.
        QProcess info, texto;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(info.waitForFinished(60000) && texto.waitForFinished(60000));
        const QString tamanho = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(tamanho.contains(QRegularExpression(QStringLiteral("Page size:\\s+") + QString::fromLatin1(c.papel)))) << tamanho.toStdString();
        // simplified() folds the blanks, which is why the spaced-out heading of the cash flow is
        // written above with single blanks.
        const QString lido = QString::fromUtf8(texto.readAllStandardOutput()).simplified();
        for (const QString& t : c.textos) EXPECT_TRUE(lido.contains(t)) << t.toStdString() << "\n" << lido.left(800).toStdString();
    }
}

TEST(RelatoriosFinanceiro, AlertaDeContasVencendo)
{
    prepararGestao();
    // The balance and the limit of the first account add up in the grid; the second account is
    // inactive and must not be listed.
    executar(QStringLiteral("INSERT INTO contas (codigo, nome_conta, saldo_atual, limite, ativo) VALUES (9902, 'CONTA LIMITE', 100.00, 50.00, 'S'), "
                            "(9903, 'INATIVA', 1.00, 0, 'N')"));
    // Two registers open on the fixture's day, the second with NULL in three of its four boxes.
    executar(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, dinheiro, cheque_bom, cheque_pre, cartao) VALUES "
                            "('2025-09-15', 1, 'N', 1, 10.00, 2.00, 3.00, 4.50), ('2025-09-15', 1, 'N', 2, 1.00, NULL, NULL, NULL)"));
    // Counts the calls of the "don't show again" callback over both forms of this test.
    int desligado = 0;
    {
        relatorios_financeiro::TFrmAlertaContas f(bancoDeclarados(), [] { return kHojeGestao; });
        f.naoMostrarMais = [&] { ++desligado; };
        // Overdue to receive are 100.00 + 50.25 + 20.00 = 170.25 and due today 10.00. To pay, the
        // 70.00 of the 5th is overdue and the 40.00 of the 6th was already paid. Open titles left
        // by another test would change these sentences.
        EXPECT_EQ(f.linhasResumo(), (QStringList{QStringLiteral("Você possui 0 Contas Vencendo hoje"),
                                                 QStringLiteral("Total de Contas a pagar hoje é de R$ 0,00"),
                                                 QStringLiteral("Você possui 1 Contas vencidas"),
                                                 QStringLiteral("Total de Contas vencidas é de R$ 70,00"),
                                                 QStringLiteral("Você possui 1 Contas a receber hoje"),
                                                 QStringLiteral("Total de Contas a receber hoje é de R$ 10,00"),
                                                 QStringLiteral("Você possui 3 Contas a receber"),
                                                 QStringLiteral("Total de Contas a receber é de R$ 170,25")}));
        // days late of the due receivables; the next 30 days filled at open, from tomorrow
        ASSERT_EQ(f.receberVencendo.rowCount(), 4);
        // Four rows: the three overdue ones and the one due today, by due date. Column 3 is the
        // number of days late, 10 for the 5th and 9 for the 6th.
        EXPECT_EQ(f.receberVencendo.index(0, 3).data().toString(), QStringLiteral("10"));
        EXPECT_EQ(f.receberVencendo.index(2, 3).data().toString(), QStringLiteral("9"));
        EXPECT_EQ(f.receberFuturas.rowCount(), 1);  // due in 5 days
        // Three days reach to the 18th, so the title due on the 20th drops out as soon as the
        // number changes.
        f.diasReceber->setValue(3);
        EXPECT_EQ(f.receberFuturas.rowCount(), 0);
        EXPECT_EQ(f.pagarFuturas.rowCount(), 0);
        // The payable of 01/01/2026 is outside the first 30 days; 120 days from 15/09/2025 reach
        // 13/01/2026 and take it in.
        f.diasPagar->setValue(120);
        EXPECT_EQ(f.pagarFuturas.rowCount(), 1);
        // balance plus limit; the cash total is its four boxes
        EXPECT_EQ(f.bancos.index(1, 5).data().toString(), QStringLiteral("150,00"));
        // The inactive account is left out, so the limit account is the second and last row.
        EXPECT_EQ(f.bancos.rowCount(), 2);
        // 10.00 + 2.00 + 3.00 + 4.50 from the first register and 1.00 from the second, with the
        // NULL boxes counted as zero.
        EXPECT_EQ(f.total->text(), QStringLiteral("20,50"));
        // the print version: the summaries and the cash on the first page, then each list as shown
        report::HostSaidaRoteiro saida;
        ASSERT_TRUE(f.imprimir);
        EXPECT_EQ(f.imprimir->text(), QStringLiteral("Versão Para Impressão"));
        // The output goes to the scripted host declared above, which must therefore exist before
        // the click; its stored document is read next.
        f.imprimir->click();
        ASSERT_EQ(saida.visualizados.size(), 1u);
        const QStringList impressos = saida.visualizados.front().textos();
        // "Próximos 120 dias" follows the number set on the form, so the print reflects what is on
        // screen and not the default of 30.
        for (const QString& t : {QStringLiteral("Contas Vencendo"), QStringLiteral("CONTAS A RECEBER"), QStringLiteral("Você possui 3 Contas a receber"),
                                 QStringLiteral("Total de Contas a receber é de R$ 170,25"), QStringLiteral("CAIXA"), QStringLiteral("20,50"),
                                 QStringLiteral("Contas a Receber Vencendo"), QStringLiteral("Contas a Pagar Próximos 120 dias"),
                                 QStringLiteral("Saldos bancários"), QStringLiteral("CONTA LIMITE"), QStringLiteral("150,00"),
                                 f.receberVencendo.index(0, 1).data().toString()})
            EXPECT_TRUE(impressos.contains(t)) << t.toStdString();
        // Closing with the box unticked must leave the callback alone.
        f.close();
        EXPECT_EQ(desligado, 0);
    }
    relatorios_financeiro::TFrmAlertaContas f(bancoDeclarados(), [] { return kHojeGestao; });
    f.naoMostrarMais = [&] { ++desligado; };
    // The tick by itself does nothing yet; it takes effect on closing, where the callback runs
    // once.
    f.naoMostrar->setChecked(true);
    f.close();
    EXPECT_EQ(desligado, 1);
}
