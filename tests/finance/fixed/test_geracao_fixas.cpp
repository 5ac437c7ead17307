// The monthly transfer of fixed expenses on a real database: the due day kept within the month, the
// annual and ended expenses, a second run and two stations at once inserting each payable once, and
// an expense without dates stopping the run with nothing written; the window's code of the expense
// typed as a clerk types it.
#include "finance/fixed/cadastro_despesas_fixas.h"
#include "duas_estacoes.h"
#include "finance/fixed/geracao_fixas.h"
#include "finance/payables/escolha_pagar.h"
#include "finance/payables/pagamento_contas.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "registries/controlador.h"
#include "registries/ui/formregistro.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>


using namespace Fixas;

namespace {

// The static connection is opened on the first call and later calls hand out copies of the same
// QSqlDatabase, which refer to one underlying connection. The fixture's cleanup, the inserts of
// the helpers and the reads after a run therefore share a session. The tests that cut a commit
// give the transfer another connection and still check its rows through this one.
QSqlDatabase conexaoFixas()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("geracao_fixas"));
    return db;
}

void execFixas(const QString& sql) { funcoes::ExecuteSQL(sql, conexaoFixas()); }
QString textoFixas(const QString& sql) { return funcoes::ValorSQL(sql, {}, conexaoFixas()).toString(); }

// The payables generated, "id:vencimento" in order.
QString geradas()
{
    // string_agg gives NULL over no rows, hence the COALESCE to an empty text. The order is by
    // expense id first and due date second, so expected lists are grouped by expense, not by
    // calendar.
    return textoFixas(QStringLiteral("SELECT COALESCE(string_agg(id_despesafixa || ':' || to_char(vencimento, 'DD/MM/YYYY'), "
                                     "' ' ORDER BY id_despesafixa, vencimento), '') FROM pagar"));
}

// Inserts one fixed expense of 1500 under code 40 and returns its id. The defaults make it
// monthly, active, not hidden and without an end month. The day is a text turned into a number, so
// "0" is how a test gets an expense with an unusable day.
int despesa(const char* dia, bool anual = false, int mes = 0, const char* fim = "", const char* ativo = "S",
            const char* ocultar = "N")
{
    // A month of 0 is bound as a typed null, so the column holds NULL instead of a month 0. The
    // supplier columns are left out and stay unset until a test fills them. The 70 letters of
    // historico are longer than the 60 characters RegrasDoMesEUmaVezSo expects in the payable.
    return funcoes::ValorSQL(QStringLiteral("INSERT INTO despesasfixas (codigo_despesa, nome_despesa, valor, dia_vencimento, "
                                            "anual, mes, mes_ano, ativo, ocultar, historico) VALUES (40, 'ALUGUEL', 1500, :d, "
                                            ":a, :m, :f, :at, :oc, :h) RETURNING id"),
                             {{QStringLiteral(":d"), QString::fromLatin1(dia).toInt()},
                              {QStringLiteral(":a"), anual},
                              {QStringLiteral(":m"), mes ? QVariant(mes) : QVariant(QMetaType(QMetaType::Int))},
                              {QStringLiteral(":f"), QString::fromLatin1(fim)},
                              {QStringLiteral(":at"), QString::fromLatin1(ativo)},
                              {QStringLiteral(":oc"), QString::fromLatin1(ocultar)},
                              {QStringLiteral(":h"), QString(70, u'H')}},
                             conexaoFixas())
        .toInt();
}

}  // namespace

class GeracaoFixasTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Payables carry the id of their expense and are deleted before despesasfixas, with the
        // payment and cash rows before them, so that a reference between the tables does not stop
        // the cleanup. The despesas table is not emptied, so code 40 may still be there from an
        // earlier test, and the insert tolerates that.
        execFixas(QStringLiteral("DELETE FROM caimov2; DELETE FROM caimov1; DELETE FROM pagamentos3; DELETE FROM pagamentos2; "
                                 "DELETE FROM pagamentos1; DELETE FROM pagar; DELETE FROM despesasfixas; INSERT INTO despesas "
                                 "(codigo, nome) VALUES (40, 'ALUGUEL') ON CONFLICT DO NOTHING"));
    }
};

TEST(DiaNoMesFixas, UltimoDiaQuandoOMesEMaisCurto)
{
    struct Caso {
        int dia, ano, mes;
        QDate esperado;
    };
    // A day beyond the month falls on its last day: 31 gives 29 in the leap February of 2024, 28
    // in 2025 and 30 in April. Day 10 exists in April and stays as it is.
    for (const Caso& c : {Caso{31, 2024, 2, QDate(2024, 2, 29)}, Caso{31, 2025, 2, QDate(2025, 2, 28)},
                          Caso{31, 2025, 4, QDate(2025, 4, 30)}, Caso{10, 2025, 4, QDate(2025, 4, 10)}})
        EXPECT_EQ(DiaNoMes(c.dia, c.ano, c.mes), c.esperado) << c.dia << '/' << c.mes << '/' << c.ano;
    // Day 0 is not moved into the month as 31 is: the result tests false, with no date in it.
    // DiaInvalidoNaoGravaNada runs a whole transfer with such an expense.
    EXPECT_FALSE(DiaNoMes(0, 2025, 4));
}

TEST_F(GeracaoFixasTeste, RegrasDoMesEUmaVezSo)
{
    const int mensal = despesa("31");
    const int anual = despesa("5", true, 3);
    // The end month is inclusive: with "05/2025" the run of May still generates this expense and
    // the run of June does not.
    const int termina = despesa("31", false, 0, "05/2025");
    // Neither this inactive expense nor the hidden one below may produce a payable. Their ids are
    // not kept, because a payable of theirs would already upset the counts and the list.
    despesa("10", false, 0, "", "N");
    despesa("10", false, 0, "", "S", "S");
    // Gerar returns how many payables it inserted. In February these are the monthly and the
    // ending expense, both on the 28th; the annual one waits for its month, 3. March adds it,
    // which makes three.
    EXPECT_EQ(Gerar(conexaoFixas(), DespesasFixas(), QDate(2025, 2, 14)), 2);
    EXPECT_EQ(Gerar(conexaoFixas(), DespesasFixas(), QDate(2025, 2, 20)), 0);
    EXPECT_EQ(Gerar(conexaoFixas(), DespesasFixas(), QDate(2025, 3, 1)), 3);
    // No run is made in April, and the list below has no April date: a month without a run is not
    // made up by the next one.
    EXPECT_EQ(Gerar(conexaoFixas(), DespesasFixas(), QDate(2025, 5, 2)), 2);
    EXPECT_EQ(Gerar(conexaoFixas(), DespesasFixas(), QDate(2025, 6, 2)), 1);
    const auto g = [](int id, const char* d) { return QString::number(id) + u':' + QString::fromLatin1(d); };
    EXPECT_EQ(geradas(), QStringList({g(mensal, "28/02/2025"), g(mensal, "31/03/2025"), g(mensal, "31/05/2025"),
                                      g(mensal, "30/06/2025"), g(anual, "05/03/2025"), g(termina, "28/02/2025"),
                                      g(termina, "31/03/2025"), g(termina, "31/05/2025")})
                             .join(u' '));
    // Only the monthly expense falls due on 30/06, so DISTINCT yields one row. It shows the
    // history cut from 70 to 60 characters, the payable unpaid, no supplier, and the issue date
    // equal to the day of the run, not the due date.
    EXPECT_EQ(textoFixas(QStringLiteral("SELECT DISTINCT length(historico) || '|' || pago || '|' || "
                                        "COALESCE(codigo_fornecedor::text, '-') || '|' || emissao FROM pagar WHERE "
                                        "vencimento = '2025-06-30'")),
              QStringLiteral("60|N|-|2025-06-02"));
}

// The month's payable paid in part with its rest put off to a new due date: another transfer in the
// month does not generate it again; the next month's comes as always.
TEST_F(GeracaoFixasTeste, PagaEmParteComNovoVencimentoNaoEGeradaDeNovo)
{
    // The fixture does not clear caixa or fornecedores, so leftovers of station 1 and supplier 7
    // are removed here before they are inserted again.
    execFixas(QStringLiteral("DELETE FROM caixa WHERE estacao = 1; DELETE FROM fornecedores WHERE codigo = 7; INSERT INTO "
                             "fornecedores (codigo, nome) VALUES (7, 'IMOBILIARIA SOL')"));
    const int aluguel = despesa("10");
    // The payable is later opened by supplier 7, so the expense needs that supplier before the run
    // generates from it. No WHERE is needed, as this is the one expense in the table.
    execFixas(QStringLiteral("UPDATE despesasfixas SET codigo_fornecedor = 7, nome_fornecedor = 'IMOBILIARIA SOL'"));
    // The payment needs an open register of its station, and the number returned here goes into
    // the order as numeroCaixa.
    const int caixa = funcoes::ValorSQL(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total) "
                                                       "VALUES ('2025-03-12', 1, 'N', 1, 0) RETURNING numero"),
                                        {}, conexaoFixas())
                          .toInt();
    ASSERT_EQ(Gerar(conexaoFixas(), DespesasFixas(), QDate(2025, 3, 5)), 1);
    PagamentoContas::EscolhaPagar e;
    e.AbrirFornecedor(conexaoFixas(), 7);
    ASSERT_EQ(e.Contas().size(), 1u);
    // Of the 1500 due on 10/03, 500 is paid and the rest moves to 31/03. Once that is recorded, no
    // payable is left on the 10th, so a check by due date alone would take March as not yet
    // generated.
    e.BaixarParcial(0, C("500"), QDate(2025, 3, 31));
    PagamentoContas::PedidoPagamento p;
    p.estacao = 1;
    p.numeroCaixa = caixa;
    p.hoje = QDate(2025, 3, 12);
    p.hora = QTime(10, 30);
    p.codigoFornecedor = 7;
    p.nomeFornecedor = QStringLiteral("IMOBILIARIA SOL");
    p.codigoUsuario = 1;
    p.nomeUsuario = QStringLiteral("ADMIN");
    // The cash handed over equals the part chosen above, 500.
    p.formas.dinheiro = C("500");
    p.contas = e.Contas();
    PagamentoContas::PagarContas(conexaoFixas(), p);
    ASSERT_EQ(geradas(), QString::number(aluguel) + QStringLiteral(":31/03/2025"));
    EXPECT_EQ(Gerar(conexaoFixas(), DespesasFixas(), QDate(2025, 3, 20)), 0);
    EXPECT_EQ(Gerar(conexaoFixas(), DespesasFixas(), QDate(2025, 4, 2)), 1);
    // The rest is 1500 - 500 = 1000.00 on its new date, while April comes at the full 1500.00 on
    // the expense's own day, not on the 31st.
    EXPECT_EQ(textoFixas(QStringLiteral("SELECT string_agg(to_char(vencimento, 'DD/MM') || ' ' || valor, ', ' ORDER BY "
                                        "vencimento) FROM pagar")),
              QStringLiteral("31/03 1000.00, 10/04 1500.00"));
}

TEST_F(GeracaoFixasTeste, DuasEstacoesAoMesmoTempoInseremUmaVez)
{
    for (int i = 0; i < 20; ++i) despesa("15");
    // The lambda works on the connection it is handed, not on conexaoFixas(): a Qt database
    // connection belongs to the thread that created it, and two stations need two sessions.
    const auto inseridos = GerarEmDuasEstacoes(QStringLiteral("geracao_fixas"), [](QSqlDatabase db) { return Gerar(db, DespesasFixas(), QDate(2025, 7, 1)); });
    // How the twenty are shared out depends on timing, so just the sum is fixed: 20 and 0 is as
    // good as 12 and 8. The count in the table then confirms what the two runs reported.
    EXPECT_EQ(inseridos[0] + inseridos[1], 20);
    EXPECT_EQ(textoFixas(QStringLiteral("SELECT count(*) FROM pagar")), QStringLiteral("20"));
}

TEST_F(GeracaoFixasTeste, DiaInvalidoNaoGravaNada)
{
    // A good expense goes along with the bad one, so an empty table afterwards shows that the
    // whole run was undone and not just the failing row.
    despesa("10");
    despesa("0");
    platform::ScriptedMessageBox caixas;
    caixas.answer(true);
    // The failure does not leave as an exception: the transfer returns 0 and puts the reason in
    // the message box, where the text must mention the due day.
    EXPECT_EQ(TransferirDespesasFixas(conexaoFixas(), QDate(2025, 7, 1)), 0);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Ocorreru um erro inesperado!!\rErro: ")))
        << caixas.last().text.toStdString();
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("dia de vencimento"))) << caixas.last().text.toStdString();
    EXPECT_EQ(textoFixas(QStringLiteral("SELECT count(*) FROM pagar")), QStringLiteral("0"));
    // With the day set to 20 the same month generates both expenses, which shows that the failed
    // run left no trace that counts as done.
    execFixas(QStringLiteral("UPDATE despesasfixas SET dia_vencimento = 20 WHERE dia_vencimento = 0"));
    caixas.answer(true);
    EXPECT_EQ(TransferirDespesasFixas(conexaoFixas(), QDate(2025, 7, 1)), 2);
    EXPECT_EQ(caixas.last().text, kLancado);
}

// The transfer asks and tells through the interlocutor it is handed: declined, nothing; accepted, the
// payables and the notice.
TEST_F(GeracaoFixasTeste, TransferenciaPerguntaAQuemAChamou)
{
    despesa("10");
    despesa("20");
    struct Caso {
        bool sim;
        int lancados;
        std::vector<QString> ditos;
    };
    const Caso casos[] = {
        {false, 0, {kPerguntaTransferir}},
        {true, 2, {kPerguntaTransferir, kLancado}},
    };
    // The cases share the database and their order matters. The declined one leaves pagar empty,
    // so the accepted one inserts both; the other way round, the declined case would find two rows
    // where it expects none.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sim);
        platform::InterlocutorRoteiro quem;
        quem.responder(c.sim);
        EXPECT_EQ(TransferirDespesasFixas(conexaoFixas(), QDate(2025, 7, 1), quem), c.lancados);
        EXPECT_EQ(quem.textos(), c.ditos);
        EXPECT_EQ(textoFixas(QStringLiteral("SELECT count(*) FROM pagar")), QString::number(c.lancados));
    }
}

// At an inclusion, a barcode read into the expense's code (more figures than a code holds) is no
// expense: "Código não encontrado!", the code cleared and the focus back on it; the clerk's code then
// brings its name and the row is saved with it.
TEST_F(GeracaoFixasTeste, CodigoLidoDeBarrasNoCodigoDaDespesaNaoEncontrado)
{
    platform::ScriptedMessageBox caixas;
    registries::FormRegistro f(std::make_shared<registries::ControladorRegistro>(CadastroDespesasFixas(), conexaoFixas()));
    f.resize(1200, 700);
    f.show();
    f.activateWindow();
    // Keyboard focus exists only in an active window, so the test stops here if the window does
    // not become one; the focus checks below would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_F2);
    auto* codigo = f.findChild<QLineEdit*>(QStringLiteral("codigo_despesa"));
    ASSERT_TRUE(codigo);
    ASSERT_TRUE(codigo->hasFocus());
    // Thirteen figures exceed a 32-bit integer, whose largest value is 2147483647. The lookup runs
    // when Tab leaves the field, not while typing.
    QTest::keyClicks(codigo, QStringLiteral("7891234567895"));
    QTest::keyClick(codigo, Qt::Key_Tab);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    EXPECT_TRUE(codigo->text().isEmpty());
    EXPECT_TRUE(f.Controlador().Valor(QStringLiteral("nome_despesa")).toString().isEmpty());
    EXPECT_TRUE(codigo->hasFocus());
    QTest::keyClicks(codigo, QStringLiteral("40"));
    QTest::keyClick(codigo, Qt::Key_Tab);
    // The count is still 1: the valid code, the one SetUp inserts, raised no second message.
    EXPECT_EQ(caixas.count(), 1);
    EXPECT_EQ(f.Controlador().Valor(QStringLiteral("nome_despesa")).toString(), QStringLiteral("ALUGUEL"));
    QTest::keyClick(&f, Qt::Key_F7);
    EXPECT_FALSE(f.Controlador().Editando()) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
    EXPECT_EQ(textoFixas(QStringLiteral("SELECT string_agg(codigo_despesa || ' ' || nome_despesa, ',') FROM despesasfixas")),
              QStringLiteral("40 ALUGUEL"));
}

// The transfer's commit reaches the server but its answer is lost: told done, not as an error.
TEST_F(GeracaoFixasTeste, TransferenciaCujoCommitSePerdeEDitaFeita)
{
    despesa("10");
    despesa("20");
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("despesas_proxy"), [&](QSqlDatabase rede) {
        platform::InterlocutorRoteiro quem;
        quem.responder(true);
        // Armed just before the transfer, so that the commit being cut is the transfer's own.
        proxy.CortarProximoCommit();
        EXPECT_EQ(TransferirDespesasFixas(rede, QDate(2025, 7, 1), quem), 2);
        // Without this check the test would also pass on an ordinary commit that was not cut at
        // all.
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(quem.textos().back(), kLancado);
    });
    EXPECT_EQ(textoFixas(QStringLiteral("SELECT count(*) FROM pagar")), QStringLiteral("2"));
}

// The same with the connection then not made again (the server out of reach): not known, and said so.
TEST_F(GeracaoFixasTeste, TransferenciaDeDesfechoIncertoNaoEDitaErro)
{
    despesa("10");
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("despesas_incertas"), [&](QSqlDatabase rede) {
        platform::InterlocutorRoteiro quem;
        quem.responder(true);
        proxy.CortarProximoCommit();
        // The commit is cut and new connections are refused as well, so the transfer cannot
        // reconnect to find out what became of it. The refusal is lifted before the block ends.
        proxy.RecusarLigacoes(true);
        EXPECT_EQ(TransferirDespesasFixas(rede, QDate(2025, 7, 1), quem), 0);
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(quem.textos().back().startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto as despesas "
                                                                   "fixas eram transferidas e não pôde ser refeita: não se "
                                                                   "sabe se as contas a pagar do mês foram geradas.")))
            << quem.textos().back().toStdString();
    });
    // The row is there although the transfer returned 0: in this case 0 means that the outcome is
    // unknown, not that nothing was generated.
    EXPECT_EQ(textoFixas(QStringLiteral("SELECT count(*) FROM pagar")), QStringLiteral("1"));
}

// A fixed expense whose payables a transfer generated is not deleted: refused naming them, the
// expense and its payables kept; one never transferred is deleted.
TEST_F(GeracaoFixasTeste, ExclusaoRecusadaComContasGeradas)
{
    const int gerada = despesa("10");
    ASSERT_EQ(Gerar(conexaoFixas(), DespesasFixas(), QDate(2025, 7, 1)), 1);
    // Inserted after the run, and inactive besides, so no payable refers to it.
    const int livre = despesa("12", false, 0, "", "N");
    platform::InterlocutorRoteiro quem;
    registries::ControladorRegistro c(CadastroDespesasFixas(), conexaoFixas());
    c.usarInterlocutor(quem);
    c.Abrir();
    ASSERT_TRUE(c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("nome_despesa")), QStringLiteral("ALUGUEL")));
    // Both expenses are called ALUGUEL, so the search lists two rows and the id tells them apart.
    // A false result stops the test through ASSERT_TRUE before Excluir could act on the wrong row.
    const auto irPara = [&c](int id) {
        for (int i = 0; i < c.Linhas(); ++i)
            if (c.Linha(i).value(QStringLiteral("id")).toInt() == id) {
                c.IrPara(i);
                return true;
            }
        return false;
    };
    ASSERT_EQ(c.Linhas(), 2);
    ASSERT_TRUE(irPara(gerada));
    // The yes to the confirmation comes first, so the refusal that follows is due to the payable
    // and not to the clerk's answer.
    quem.responder(true);
    EXPECT_FALSE(c.Excluir());
    EXPECT_EQ(quem.textos().back(), QStringLiteral("Não é possível excluir este registro: ele está em contas a pagar."));
    ASSERT_TRUE(irPara(livre));
    quem.responder(true);
    EXPECT_TRUE(c.Excluir());
    EXPECT_EQ(textoFixas(QStringLiteral("SELECT string_agg(id::text, ',') FROM despesasfixas")), QString::number(gerada));
    EXPECT_EQ(textoFixas(QStringLiteral("SELECT count(*) FROM pagar")), QStringLiteral("1"));
}
