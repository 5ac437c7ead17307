// The collection notices: the customers overdue for more than N days held in memory with their
// marks, the search by code or name, the place filters, the notice's lists at the counter's current
// value (10 and 11 days late: 103,00 and 103,10) and nominal for what falls due later, the texts
// under the totals (the fine's line removed by its setting), and the window driven offscreen.
#include "finance/receivables/cobranca/cobranca.h"
#include "finance/receivables/cobranca/negativacao.h"
#include "finance/receivables/cobranca/ui/frm_cobranca.h"
#include "finance/receivables/cobranca/ui/frm_negativacao_spc.h"
#include "finance/receivables/cobranca/ui/frm_situacao_crediario.h"
#include "finance/receivables/cobranca/situacao_crediario.h"

#include "platform/messagebox.h"
#include "platform/report/saida.h"
#include "reports/campos.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace ContasReceber;

namespace {

// The day from which lateness is counted. The due dates in the fixture are fixed, so changing it
// changes the days and amounts in nearly every expectation.
const QDate kHojeCobranca(2026, 3, 31);

QSqlDatabase conexaoCobranca()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("cobranca"));
    return db;
}

void execCobranca(const char* sql) { funcoes::ExecuteSQL(QString::fromUtf8(sql), conexaoCobranca()); }

// Loads the customers and receivables once for the whole program. The cases can share them because
// none pays or changes a receivable.
void fixtureCobranca()
{
    // The customers are inserted without being deleted first, so a second run would add them
    // again. The flag makes later calls return at once.
    static bool feito = false;
    if (feito) return;
    feito = true;
    funcoes::vParametrosEstacao = QStringLiteral("1");
    // Counted from 31/03, customer 8801 has receivables 10, 11 and 4 days late, one due in 10 days
    // and one already paid. Customer 8802 has one 30 days late, and 8803 only one due in 5 days.
    // The rule is 3% interest a month with 7 days of grace and a 2% fine with 10.
    execCobranca("DELETE FROM receber; DELETE FROM parametros_caixa WHERE estacao = 1; "
                 "INSERT INTO parametros_caixa (estacao, juros_mensal, dias_carencia, juros_multa, dias_carencia_multa, tipo_rec_parc, "
                 "arredondar_ultima_casa) VALUES (1, 3, 7, 2, 10, 'A', 'N'); "
                 "INSERT INTO clientes (codigo, nome, endereco, numero, bairro, nome_cidade, nome_estado, cep, telefone, telefone_empresa, celular) "
                 "VALUES (8801, 'ANA COBRANCA', 'RUA A', '1', 'CENTRO', 'CAMPINAS', 'SP', '13000000', '1111', '2222', '9999'), "
                 "(8802, 'BRUNO COBRANCA', 'RUA B', '2', 'ALTO', 'NITEROI', 'RJ', '24000000', '3333', NULL, NULL), "
                 "(8803, 'CARLA EM DIA', 'RUA C', '3', 'CENTRO', 'CAMPINAS', 'SP', NULL, NULL, NULL, NULL); "
                 "INSERT INTO receber (lancamento, codigo_cliente, nome_cliente, emissao, vencimento, abc, valor, recebido) VALUES "
                 "(8801, 8801, 'ANA COBRANCA', '2026-02-01', '2026-03-21', '1/3', 100.00, 'N'), "
                 "(8802, 8801, 'ANA COBRANCA', '2026-02-01', '2026-03-20', '2/3', 100.00, 'N'), "
                 "(8803, 8801, 'ANA COBRANCA', '2026-02-01', '2026-03-27', '3/3', 100.00, 'N'), "
                 "(8804, 8801, 'ANA COBRANCA', '2026-02-01', '2026-04-10', 'A', 50.00, 'N'), "
                 "(8805, 8801, 'ANA COBRANCA', '2026-02-01', '2026-03-01', 'B', 70.00, 'S'), "
                 "(8806, 8802, 'BRUNO COBRANCA', '2026-01-01', '2026-03-01', 'A', 200.00, 'N'), "
                 "(8807, 8803, 'CARLA EM DIA', '2026-03-01', '2026-04-05', 'A', 30.00, 'N')");
}

// Read from the parameters of station 1 that the fixture stores, so the amounts expected here
// follow from that row.
Financeiro::RegraJuros regraCobranca() { return Financeiro::RegraJuros::Ler(conexaoCobranca(), 1); }

// Takes one column of a view as texts, in row order. Decimals are written with two places so that
// 50 and 50.00 compare alike; other values use their own text, which for a date is year-month-day.
QStringList colunaCobranca(const report::VisaoDados& v, const char* campo)
{
    QStringList r;
    for (int i = 0; i < v.quantidade(); ++i) {
        const QVariant x = v.valor(i, QString::fromLatin1(campo));
        r << (x.typeId() == qMetaTypeId<Decimal>() ? x.value<Decimal>().toString(2) : x.toString());
    }
    return r;
}

}  // namespace

TEST(Cobranca, ListaPesquisaEAvisoPelaRegraDoBalcao)
{
    fixtureCobranca();
    std::vector<ClienteCobranca> lista = ClientesEmAtraso(conexaoCobranca(), kHojeCobranca, 10);
    // 8803 is missing because nothing of hers is overdue. The two others start marked.
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].codigo, 8801);
    EXPECT_TRUE(lista[0].gerar && lista[1].gerar);
    // The longest delay is 30 days, so a limit of 31 leaves nobody.
    EXPECT_EQ(ClientesEmAtraso(conexaoCobranca(), kHojeCobranca, 31).size(), 0u);
    struct Busca {
        const char* texto;
        std::vector<int> posicoes;
    };
    // The result is positions in the list, not codes. An empty text finds everyone, letter case is
    // ignored, and a name matches on a word in its middle as well.
    for (const Busca& b : std::vector<Busca>{{"", {0, 1}}, {"bru", {1}}, {"8801", {0}}, {"COBRANCA", {0, 1}}, {"9", {}}})
        EXPECT_EQ(PesquisaCobranca(lista, QString::fromLatin1(b.texto)), b.posicoes) << b.texto;
    // Unmarking acts on the list in memory, and the codes taken from it are what the notice is
    // built for.
    lista[1].gerar = false;
    EXPECT_EQ(MarcadosCobranca(lista), std::vector<int>{8801});

    // overdue by 11 and 10 days at the current value, the instalment 4 days late on neither list,
    // what falls due later at its nominal value with the days left
    OpcoesAviso o;
    // The empty place means no filter, and 10 is the least delay for a receivable to enter the
    // overdue list.
    const auto linhas = LinhasAvisoCobranca(conexaoCobranca(), MarcadosCobranca(lista), {}, regraCobranca(), kHojeCobranca, 10, o);
    EXPECT_EQ(colunaCobranca(*linhas, "lancamento"), (QStringList{"8802", "8801", "8804"}));
    // On 100.00 the interest is 0.10 a day and the fine 2.00: 11 days give 103.10 and 10 days
    // 103.00. The last one is not yet due and keeps its 50.00.
    EXPECT_EQ(colunaCobranca(*linhas, "valor"), (QStringList{"103.10", "103.00", "50.00"}));
    // The same column counts days late for the first two and days left for the third, so the
    // caption checked next is what tells them apart.
    EXPECT_EQ(colunaCobranca(*linhas, "dias"), (QStringList{"11", "10", "10"}));
    EXPECT_EQ(colunaCobranca(*linhas, "legenda_dias"), (QStringList{"Dias Atraso", "Dias Atraso", "Dias Faltantes"}));
    // the place: a district of the other customer, a city only with its state
    const auto alto = LinhasAvisoCobranca(conexaoCobranca(), {8801, 8802}, {{}, {}, QStringLiteral("ALTO")}, regraCobranca(), kHojeCobranca, 10, o);
    // 200.00 at 30 days late takes 6.00 of interest and 4.00 of fine.
    EXPECT_EQ(colunaCobranca(*alto, "valor"), QStringList{"210.00"});
    const auto semUf = LinhasAvisoCobranca(conexaoCobranca(), {8801, 8802}, {{}, QStringLiteral("NITEROI"), {}}, regraCobranca(), kHojeCobranca, 10, o);
    // A city without its state filters nothing, so the three lines of 8801 come along with the one
    // of 8802.
    EXPECT_EQ(semUf->quantidade(), 4);
    // A customer with nothing overdue gets no notice, even with a receivable still to fall due.
    EXPECT_EQ(LinhasAvisoCobranca(conexaoCobranca(), {8803}, {}, regraCobranca(), kHojeCobranca, 10, o)->quantidade(), 0);

    // the texts, the fine's line removed by its setting
    const EmitenteAviso loja{QStringLiteral("LOJA"), QStringLiteral("3333-0000"), QStringLiteral("RUA DA LOJA"), QStringLiteral("CENTRO"),
                             QStringLiteral("100"), QStringLiteral("CAMPINAS"), QStringLiteral("SP")};
    QStringList textos = TextosAviso(regraCobranca(), o, loja);
    // The 7 and the 10 are the days of grace from the rule. Spacing and letters are compared
    // exactly as printed.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("* VENCIMENTOS SUPERIORES A 7 DIAS, ESTARÃO ACRESCIDOS DE JUROS"),
                                   QStringLiteral("* VENCIMENTOS SUPERIORES A 10  DIAS, ESTARÃO SUJEITAS  A  imULTAS"),
                                   QStringLiteral("* EXTRATO PARA SIMPLES CONFERÊNCIA"),
                                   QStringLiteral("* CASO JÁ TENHA PAGO, FAVOR DESCONSIDERAR ESTE AVISO"),
                                   QStringLiteral("* QUALQUER DÚVIDA ENTRE EM CONTATO:"), QStringLiteral("LOJA - TEL: 3333-0000"),
                                   QStringLiteral("RUA DA LOJA"), QStringLiteral("CENTRO  nº: 100 CAMPINAS - SP")}));
    o.retirarMulta = true;
    // The removed line becomes an empty text and keeps its place, so the lines after it do not
    // move up.
    EXPECT_EQ(TextosAviso(regraCobranca(), o, loja)[1], QString());
    o.exibirJuros = false;
    // Without the interest the first three lines are blank, the third included.
    EXPECT_EQ(TextosAviso(regraCobranca(), o, loja).mid(0, 3), (QStringList{QString(), QString(), QString()}));

    // the notice: subtotals per list, the customer's total, the texts; the phones hidden but the mobile
    auto r = RelatorioAvisoCobranca(linhas, textos, QStringLiteral("LOJA"));
    // The report's clock is fixed, so the printed output does not depend on the day the test runs.
    r->relogio = [] { return QDateTime(kHojeCobranca, QTime(9, 0)); };
    const QStringList impresso = report::gerar(*r).textos();
    // The overdue subtotal is 103.10 plus 103.00, which is 206,10; the 50.00 still to fall due
    // brings the customer's total to 256,10.
    for (const char* t : {"Títulos Vencidos", "TÍtulos a Vencer", "Subtotal", "206,10", "Total Geral:", "256,10", "103,10", "Dias Faltantes",
                          "RUA DA LOJA", "Fone Res.: 1111   Fone Com.: 2222   Celular: 9999"})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(t))) << t << "\n" << impresso.join(QLatin1Char('|')).toStdString();
    OpcoesAviso semFone;
    semFone.exibirTelefone = false;
    // With the phones turned off the captions remain and only the home and business numbers go
    // blank. The mobile is still printed.
    auto r2 = RelatorioAvisoCobranca(LinhasAvisoCobranca(conexaoCobranca(), {8801}, {}, regraCobranca(), kHojeCobranca, 10, semFone), textos,
                                     QStringLiteral("LOJA"));
    EXPECT_TRUE(report::gerar(*r2).textos().contains(QStringLiteral("Fone Res.:    Fone Com.:    Celular: 9999")));
}

// Drives the window in one long sequence, where each step starts from the marks and the list the
// one before it left.
TEST(Cobranca, JanelaMarcaPesquisaEImprime)
{
    fixtureCobranca();
    // Stands in for the message boxes and keeps their texts, so a warning does not stop the test
    // to wait for a click.
    platform::ScriptedMessageBox caixas;
    report::HostSaidaRoteiro saida;
    // The day comes in as a function, which lets the window count the delays from the fixture's
    // date.
    TFrmRelatorioContasAReceberCobranca f(conexaoCobranca(), [] { return kHojeCobranca; });
    f.resize(900, 600);
    f.show();
    ASSERT_EQ(f.modelo.rowCount(), 2);
    EXPECT_EQ(f.modelo.index(1, 2).data().toString(), QStringLiteral("BRUNO COBRANCA"));
    QTest::keyClicks(f.pesquisa, QStringLiteral("bruno"));
    QTest::keyClick(f.pesquisa, Qt::Key_Return);
    // The search narrows the grid to the one match, so row 0 is now customer 8802 and the mark
    // cleared below is his.
    ASSERT_EQ(f.modelo.rowCount(), 1);
    EXPECT_TRUE(f.modelo.setData(f.modelo.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    f.confirmar->click();
    ASSERT_EQ(saida.visualizados.size(), 1u);
    // The notice follows the marks of the whole list and not the rows in view: 8801, hidden by the
    // search, is printed, and 8802, in view but unmarked, is not.
    EXPECT_TRUE(saida.visualizados[0].textos().contains(QStringLiteral("256,10")));
    EXPECT_FALSE(saida.visualizados[0].textos().contains(QStringLiteral("210,00")));
    EXPECT_EQ(f.modelo.rowCount(), 2);  // the whole list again
    // Saves a picture of the window only when the variable names a folder; otherwise this step
    // does nothing.
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        f.grab().save(QDir(pasta).filePath(QStringLiteral("cobranca.png")));
    }
    f.desmarcarTodos->click();
    f.confirmar->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Selecione pelo menos um cliente para gerar o Relatório de Cobrança!"));
    // Still one preview: the warning came in place of a report.
    EXPECT_EQ(saida.visualizados.size(), 1u);
    // a new day count lists and marks again
    f.dias->setValue(20);
    // Only 8802, 30 days late, passes the limit of 20; 8801 has 11 at most. His mark is back
    // although it had been cleared.
    ASSERT_EQ(f.modelo.rowCount(), 1);
    EXPECT_EQ(f.modelo.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    f.exibirTelefone->setChecked(false);
    f.confirmar->click();
    ASSERT_EQ(saida.visualizados.size(), 2u);
    EXPECT_TRUE(saida.visualizados[1].textos().contains(QStringLiteral("210,00")));
    // the letters: the period is required; the customers with a receivable due in it, by name, a page each
    f.carta->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Período incorreto!"));
    f.cartaDe->setText(QStringLiteral("01/04/2026"));
    f.cartaAte->setText(QStringLiteral("30/04/2026"));
    f.carta->click();
    // The letters follow the due dates in April and not the list: 8801 has one on 10/04 and 8803
    // on 05/04, though neither is in the grid now, while 8802 has none.
    ASSERT_EQ(saida.visualizados.size(), 3u);
    const report::Documento& cartas = saida.visualizados[2];
    EXPECT_EQ(cartas.paginas.size(), 2u);
    const QStringList t = cartas.textos();
    for (const char* x : {"Ao Sr(a) ANA COBRANCA", "Ao Sr(a) CARLA EM DIA", "RUA A Nº 1 - CAMPINAS/SP", "Prezado (a) Senhor (a)", "Respeitosamente,",
                          "Depto Financeiro"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(x))) << x << "\n" << t.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Ao Sr(a) BRUNO COBRANCA")));
    // A valid period in which nothing falls due, which gets its own message and no preview.
    f.cartaDe->setText(QStringLiteral("01/01/2020"));
    f.cartaAte->setText(QStringLiteral("02/01/2020"));
    f.carta->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum registro encontrado!"));
}

TEST(NegativacaoSPC, DebitosVencidosDoCliente)
{
    fixtureCobranca();
    // Fills the two fields this report prints. The rows are shared, so the change stays for the
    // cases that run later.
    execCobranca("UPDATE clientes SET sexo = 'F', filiacao2 = 'MAE DA ANA' WHERE codigo = 8801");
    platform::ScriptedMessageBox caixas;
    report::HostSaidaRoteiro saida;
    TFrmNegativacaoSPC f(conexaoCobranca(), [] { return kHojeCobranca; });
    f.show();
    f.confirmar->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Codigo não informado !"));
    // everything still to fall due: no debt, nothing printed
    QTest::keyClicks(f.codigo, QStringLiteral("8803"));
    QTest::keyClick(f.codigo, Qt::Key_Return);
    // Return on the code looks the customer up and shows the name, before anything is confirmed.
    EXPECT_EQ(f.cliente->text(), QStringLiteral("CARLA EM DIA"));
    f.confirmar->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Cliente não Possui Débito !"));
    EXPECT_TRUE(saida.visualizados.empty());
    // what is overdue, whatever the days, by due date; the total
    const auto linhas = LinhasNegativacao(conexaoCobranca(), 8801, kHojeCobranca);
    // The delays of 4, 10 and 11 days all count here, with no least number of days. The paid one
    // and the one still to fall due stay out.
    EXPECT_EQ(colunaCobranca(*linhas, "documento").size(), 3);
    EXPECT_EQ(colunaCobranca(*linhas, "vencimento").front(), QStringLiteral("2026-03-20"));
    // Three times 100.00: this report adds the nominal amounts, without interest or fine.
    EXPECT_EQ(TotalNegativacao(*linhas), Currency::fromString(QStringLiteral("300.00")));
    // The typed keys are added to what the field holds, so the earlier code has to go first.
    f.codigo->clear();
    QTest::keyClicks(f.codigo, QStringLiteral("8801"));
    QTest::keyClick(f.codigo, Qt::Key_Return);
    f.confirmar->click();
    ASSERT_EQ(saida.visualizados.size(), 1u);
    const QStringList t = saida.visualizados[0].textos();
    // The F stored for the customer is printed as FEM, and the amounts use the decimal comma.
    for (const char* x : {"ANA COBRANCA", "FEM", "MAE DA ANA", "300,00", "Apontamento ___/___/____", "DOCUMENTO N.:"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(x))) << x << "\n" << t.join(QLatin1Char('|')).toStdString();
}

TEST(SituacaoCrediario, AntesNoPeriodoEDepois)
{
    fixtureCobranca();
    // due 01/03 (200,00), 20/03, 21/03, 27/03 (100,00 each), 05/04 (30,00), 10/04 (50,00) open
    struct Caso {
        QDate tras, de, ate, frente;
        const char *antes, *periodo, *depois;
    };
    // In the first case only the 200.00 of 01/03 is before 20/03, the three of 100.00 are in the
    // period, and the one of 05/04 falls outside the later sum. In the second, 200.00 and 100.00
    // come before 21/03, April holds 30.00 and 50.00, and nothing is due after 10/04. The paid
    // 70.00 enters no sum.
    const std::vector<Caso> casos{
        // a receivable due on the first date is not before it, one due on the fourth not after it
        {QDate(2026, 3, 20), QDate(2026, 3, 20), QDate(2026, 3, 27), QDate(2026, 4, 5), "200.00", "300.00", "50.00"},
        {QDate(2026, 3, 21), QDate(2026, 4, 1), QDate(2026, 4, 30), QDate(2026, 4, 10), "300.00", "80.00", "0.00"}};
    for (const Caso& c : casos) {
        const SituacaoCrediario s = LerSituacaoCrediario(conexaoCobranca(), c.tras, c.de, c.ate, c.frente);
        EXPECT_EQ(s.tras, Currency::fromString(QString::fromLatin1(c.antes)));
        EXPECT_EQ(s.periodo, Currency::fromString(QString::fromLatin1(c.periodo)));
        EXPECT_EQ(s.frente, Currency::fromString(QString::fromLatin1(c.depois)));
    }
    platform::ScriptedMessageBox caixas;
    report::HostSaidaRoteiro saida;
    TFrmRelatorioSituacaoCrediario f(conexaoCobranca());
    f.show();
    f.tras->setText(QStringLiteral("20/03/2026"));
    f.de->setText(QStringLiteral("20/03/2026"));
    f.frente->setText(QStringLiteral("05/04/2026"));
    // The end of the period is still blank, so the window warns and prints nothing. Once it is
    // filled in below, the same dates as the first case give the same three sums.
    f.confirmar->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Período incorreto!"));
    EXPECT_TRUE(saida.visualizados.empty());
    f.ate->setText(QStringLiteral("27/03/2026"));
    f.confirmar->click();
    ASSERT_EQ(saida.visualizados.size(), 1u);
    const QStringList t = saida.visualizados[0].textos();
    for (const char* x : {"A Receber Para Trás De 20/03/2026:", "200,00", "300,00", "50,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(x))) << x << "\n" << t.join(QLatin1Char('|')).toStdString();
}
