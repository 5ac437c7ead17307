// The pharmacy's windows over their rooms: the movement sending proposes the period and closes once
// the service took it; the monitor colours the log, says an inventory row is checked on the site,
// and accepts the inventory only with the SNGPC password; the reversal lists the last week newest
// first and reverses at the service; the reprint sends the coupon to the printer; the classes are
// registered by name.
#include "apoio_farmacia.h"
#include "pharmacy/ui/cabecalho_saida.h"
#include "pharmacy/ui/cadastro_inventario.h"
#include "pharmacy/ui/farmacia_popular_venda.h"
#include "pharmacy/ui/frm_consulta_movimentacao.h"
#include "pharmacy/ui/frm_farmacia_popular.h"
#include "pharmacy/ui/frm_sngpc.h"
#include "pharmacy/livro/itens_livro.h"
#include "pharmacy/ui/itens_movimento.h"
#include "pharmacy/ui/lista_movimentos.h"
#include "pharmacy/ui/registro_farmacia.h"
#include "pharmacy/sngpc/cliente_sngpc.h"
#include "pharmacy/sngpc/monitor_sngpc.h"
#include "platform/messagebox.h"
#include "registries/controlador.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/ferramentas/ferramentas.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/modal.h"
#include "support/farmacia/standin_fp.h"
#include "support/farmacia/standin_sngpc.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace farmacia::ui;

using namespace farmaciatest;

namespace {


// Runs five rounds of the event loop, because an event handled in one round can post another for
// the next. Tests call it after a click or a close, before they look at what the window did.
void processa()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Searches the children at every depth and compares the text exactly, so the "&" of a shortcut
// belongs in the argument. Null means that no button has the text; the reversal test asserts the
// pointer before it clicks.
QPushButton* botao(QWidget* w, const QString& texto)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == texto) return b;
    return nullptr;
}

// Written encrypted to the station's parameters by SetUp, as the transmission password of the
// SNGPC login.
const QString kSenhaServico = QStringLiteral("segredo-123");

class JanelasSngpc : public ::testing::Test {
protected:
    void SetUp() override
    {
        servico.start();
        platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("SNGPCHomologacao"), servico.url());
        // Item tables are emptied before their headers, an order that also holds under a foreign
        // key. Of the parameters just station 93 is deleted; the other stations' rows stay.
        sql(QStringLiteral("DELETE FROM log_transmissao_sngpc; DELETE FROM entrada2_sngpc; DELETE FROM entrada1_sngpc; "
                           "DELETE FROM vendas2_sngpc; DELETE FROM vendas1_sngpc; DELETE FROM perdas; DELETE FROM inventario; "
                           "DELETE FROM parametros_nota WHERE estacao = 93"));
        // The inventory starts unconfirmed ('N'), which lets the monitor test see the acceptance
        // turn it to 'S'. Both passwords are bound already encrypted by Segredos::proteger, so the
        // windows have to decrypt what they compare or send.
        sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, cpf_responsavel, email_transmissao, "
                           "senha_transmissao, sngpc_ambiente, situacao_inventario, inventario_confirmado, senha_inventario) "
                           "VALUES (93, 2, '11.222.333/0001-81', '123.456.789-09', 'farmaceutico@exemplo.com.br', :s, 'H', 'S', "
                           "'N', :i)"),
            {{QStringLiteral(":s"), platform::Segredos::proteger(kSenhaServico)},
             {QStringLiteral(":i"), platform::Segredos::proteger(QStringLiteral("inv-77"))}});
        // The whole history at the start of each test: one inventory on 5 December, the next
        // sending due on the 12th. The period proposed comes from this row, and the counts of the
        // log are measured against it.
        sql(QStringLiteral("INSERT INTO log_transmissao_sngpc (de, ate, proxima_data_transmissao, hash, inventario) "
                           "VALUES ('2026-12-05', '2026-12-05', '2026-12-12', 'H0', 'S')"));
    }

    // Today is pinned to 20 December 2026, so the checks on dates do not depend on the day the
    // tests run. The password function captures the fixture and reads the field when it is called:
    // a test may change `senha` with the window already open.
    ContextoSNGPC contexto()
    {
        ContextoSNGPC c;
        c.db = conexao();
        c.destino = {93, 2, pasta.path()};
        c.hoje = [] { return QDate(2026, 12, 20); };
        c.senha = [this] { return senha; };
        return c;
    }

    qvrtest::StandinSNGPC servico;
    // Folder given to the windows in `destino`; QTemporaryDir removes it with its content when the
    // fixture is destroyed.
    QTemporaryDir pasta;
    // Takes the place of the real message boxes: a test queues the reply with answer() and reads
    // what was shown with last(), count() or shown(). clear() before a step keeps the boxes of
    // earlier steps out of its checks.
    platform::ScriptedMessageBox caixas;
    // What the password prompt returns. Empty until a test sets it.
    QString senha;
};

// Four tries through the same window: an end date in the future, a refusal by the service, a
// database that gives up, and a sending accepted. The log stays at its one seeded row through the
// first three and reaches two with the last.
TEST_F(JanelasSngpc, EnvioProporOPeriodoEFechaQuandoAceito)
{
    // The QPointer turns null by itself when the window is destroyed. That is how the test tells a
    // window left open after a refusal from one closed after success, without touching freed
    // memory.
    QPointer<TFrmGeraSngpc> f = new TFrmGeraSngpc(contexto());
    f->show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório"));
    // From the seeded row, which ends on 5 December and has its next sending on the 12th, the
    // window proposes 5 to 11 December: the last day is the one before the due date.
    EXPECT_EQ(f->De()->date(), QDate(2026, 12, 5));
    EXPECT_EQ(f->Ate()->date(), QDate(2026, 12, 11));
    // an end after today is refused by the window before anything is sent
    f->Ate()->setDate(QDate(2026, 12, 25));
    // 25 December is after the context's today, the 20th. The empty list of received files below
    // shows that the refusal came before the service was called.
    botao(f, QStringLiteral("&Confirmar"))->click();
    processa();
    ASSERT_TRUE(f);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Período incorreto!"))) << caixas.last().text.toStdString();
    EXPECT_TRUE(servico.recebidos().empty());
    // Back to the proposed end, so that the next refusal can come from the service alone.
    f->Ate()->setDate(QDate(2026, 12, 11));
    // refused by the service: the pane says it, a box too, the window stays, nothing written
    servico.setRespostaEnvio(QStringLiteral("Hash já recebido anteriormente"));
    botao(f, QStringLiteral("&Confirmar"))->click();
    processa();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Registro()->toPlainText().contains(QStringLiteral("Hash já recebido anteriormente")));
    // The whole sentence is compared, with its two spaces after "Arquivo"; a change to the
    // window's wording must be made here too.
    EXPECT_EQ(caixas.last().text, QStringLiteral("ATENÇÃO!! Arquivo  NÃO foi Enviado, verifique."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM log_transmissao_sngpc")).toInt(), 1);
    // The good answer is set before the database step, which leaves the held lock as the sole
    // cause of the failure there.
    servico.setRespostaEnvio(QStringLiteral("Arquivo recebido com sucesso"));
    // the database failing on the way (another station's sending holds the store, this one gives up
    // at once): said in Portuguese, the server's words only as the detail; nothing sent or written
    {
        // A second connection is needed because a PostgreSQL advisory lock belongs to a session:
        // the same session could take it again without waiting. The key's second part, 2, is the
        // store in the context's destination.
        QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("formularios_sngpc_outra"));
        funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_lock(:c, 2)"), {{QStringLiteral(":c"), farmacia::sngpc::kFilaEnvioSNGPC}},
                            outra);
        // PostgreSQL reads the bare number as milliseconds. Lock holder and clicking window share
        // this one thread, so without a limit the click would wait for an unlock that comes after
        // it.
        sql(QStringLiteral("SET lock_timeout = 1"));
        caixas.clear();
        const size_t recebidos = servico.recebidos().size();
        botao(f, QStringLiteral("&Confirmar"))->click();
        processa();
        // Timeout and lock are undone before the assertions: an ASSERT leaves the test at once,
        // and a lock still held would then get in the way of later work.
        sql(QStringLiteral("RESET lock_timeout"));
        funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_unlock_all()"), {}, outra);
        ASSERT_TRUE(f);
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("O banco de dados não completou a operação.\r\rDetalhe técnico: ")))
            << caixas.last().text.toStdString();
        EXPECT_EQ(servico.recebidos().size(), recebidos);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM log_transmissao_sngpc")).toInt(), 1);
    }
    // The same window and the same period once more, now with the lock free and the service
    // accepting: the failed tries left nothing behind that stops a new one.
    botao(f, QStringLiteral("&Confirmar"))->click();
    processa();
    EXPECT_FALSE(f);  // closed and freed
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM log_transmissao_sngpc")).toInt(), 2);
    // The period sent ended on 11 December and the new row is due on the 19th, eight days after
    // that end. The highest pk picks the row just written, not the seeded one.
    EXPECT_EQ(valor(QStringLiteral("SELECT proxima_data_transmissao FROM log_transmissao_sngpc ORDER BY pk DESC LIMIT 1")).toDate(),
              QDate(2026, 12, 19));
}

// "Confirmar Inventário" shows the open inventory's lines that will be sent (those with stock).
TEST_F(JanelasSngpc, ConfirmarInventarioListaAsLinhas)
{
    // Quantities of 10, 0 and 4.5: the line with zero drops out, so the grid has two rows and its
    // second one is ZOLPIDEM. The half unit also shows that this list displays fractions.
    sql(QStringLiteral("INSERT INTO inventario (nrm, descricao, lote, validade, quantidade, classe_terapeutica, un) VALUES "
                       "('1004701250013', 'CLONAZEPAM 2MG', 'L1', '2027-06-30', 10, 1, 1), "
                       "('1004701250014', 'DIAZEPAM 10MG', 'L2', '2027-01-31', 0, 1, 1), "
                       "('1004701250015', 'ZOLPIDEM 10MG', 'L3', '2027-03-31', 4.5, 1, 1)"));
    QPointer<TFrmGerainventario> f = new TFrmGerainventario(contexto());
    f->show();
    QTableWidget* g = f->Linhas();
    // An ASSERT and not an EXPECT, since item() returns null for a row that is not there and the
    // next lines use the result directly.
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("CLONAZEPAM 2MG"));
    EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("30/06/2027"));
    EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("1004701250015"));
    // Shown the Brazilian way, with a comma and two decimals: 4.5 becomes "4,50", just as the ISO
    // date above becomes "30/06/2027".
    EXPECT_EQ(g->item(1, 4)->text(), QStringLiteral("4,50"));
    f->close();
}

// Opens the monitor over three log rows, then accepts the pending inventory with a wrong and with
// the right password, and last consults a movement row. The order matters: the refusal is checked
// while the inventory is still unconfirmed.
TEST_F(JanelasSngpc, MonitorColoreDizOInventarioNoSiteEAceitaComASenha)
{
    // With the seeded H0 these make three rows: H1, a movement already accepted, and H2, an
    // inventory still waiting. H2 is the last, so the monitor opens on it.
    sql(QStringLiteral("INSERT INTO log_transmissao_sngpc (de, ate, proxima_data_transmissao, hash, inventario, aceito) "
                       "VALUES ('2026-12-06', '2026-12-11', '2026-12-19', 'H1', 'N', 'S'), "
                       "('2026-12-20', '2026-12-20', '2026-12-27', 'H2', 'S', 'N')"));
    auto* f = new TFrmStatusTransmissao(contexto());
    f->show();
    processa();
    QTableWidget* g = f->Grade();
    ASSERT_EQ(g->rowCount(), 3);
    // The last row of the three, the pending inventory. The message checked further down depends
    // on this first selection.
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("H1"));
    EXPECT_EQ(g->item(1, 5)->text(), QStringLiteral("Sim"));
    EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("06/12/2026"));
    // Green marks the accepted H1. The waiting H2 is pink and bold, checked on another column to
    // show that the colour is not limited to the first.
    EXPECT_EQ(g->item(1, 0)->background().color(), QColor(192, 220, 192));
    EXPECT_EQ(g->item(2, 3)->background().color(), QColor(255, 202, 202));
    EXPECT_TRUE(g->item(2, 3)->font().bold());
    // opened on an inventory row: checked on the agency's site, at once
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, farmacia::sngpc::kMsgInventarioNoSite);
    // The message took the place of the consultation: no request was counted for the inventory
    // row.
    EXPECT_EQ(f->Consultas(), 0);
    // the acceptance: a wrong password changes nothing
    caixas.clear();
    // Queues a "yes" for the question that comes before the password. The password itself comes
    // from the context's function, which reads `senha` at that moment.
    caixas.answer(true);
    senha = QStringLiteral("errada");
    f->AceitarInventario();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Senha incorreta, Operação Cancelada!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT inventario_confirmado FROM parametros_nota WHERE estacao = 93")).toString(),
              QStringLiteral("N"));
    // Queued again for the second try, each acceptance asking anew.
    caixas.answer(true);
    // The clear text of what SetUp stored encrypted in senha_inventario, so the comparison has to
    // go through decryption.
    senha = QStringLiteral("inv-77");
    f->AceitarInventario();
    // An acceptance shows in three places, checked in turn: the log row, the station's
    // inventario_confirmado and the "Sim" in the grid, which the window refreshed without being
    // opened again.
    EXPECT_EQ(valor(QStringLiteral("SELECT aceito FROM log_transmissao_sngpc WHERE hash = 'H2'")).toString(), QStringLiteral("S"));
    EXPECT_EQ(valor(QStringLiteral("SELECT inventario_confirmado FROM parametros_nota WHERE estacao = 93")).toString(),
              QStringLiteral("S"));
    EXPECT_EQ(f->Grade()->item(2, 5)->text(), QStringLiteral("Sim"));
    // a movement row is consulted at the service
    f->Grade()->setCurrentCell(1, 0);
    f->Consultar();
    EXPECT_EQ(f->Consultas(), 1);
    EXPECT_EQ(servico.operacoes().last(), QStringLiteral("ConsultaDadosArquivoSNGPC"));
    funcoes::CapturarJanela(*f, QStringLiteral("farmacia-MonitorColoreDizOInventarioNoSiteEAceitaComASenha-1.png"));
    f->close();
    processa();
}

// The names are the keys under which the shell looks windows up. They are compared as spelled, the
// doubled "l" and the odd capitals included, so a tidied spelling on one side alone would no
// longer be found.
TEST(JanelasFarmacia, ClassesRegistradasPeloNome)
{
    // Registration takes a function that returns the connection, not the connection itself, along
    // with the station number.
    RegistrarFormulariosFarmacia([] { return conexao(); }, 93);
    for (const char* c : {"TFrmImportaArquivoABCFarma", "TFrmCadastrOinventario", "TFrmConsulltaMovimentacao", "TFrmManutencaoEntradasMedicamentos", "TFrmManutencaoSaidaMedicamentos", "TFrmManutencaoPerdas", "TFrmGeraSngpc", "TFrmGerainventario", "TFrmStatusTransmissao", "TFrmEstornoFP", "TFrmReimprimeCupomFP"})
        EXPECT_TRUE(shell::Formularios().Tem(QLatin1String(c))) << c;
}

class JanelasFP : public ::testing::Test {
protected:
    void SetUp() override
    {
        servico.credenciais(QStringLiteral("farm01"), QStringLiteral("fp-senha"));
        servico.start();
        platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("FPHomologacao"), servico.url());
        // The transactions are emptied whole because the tests count the rows of the table. Sales
        // and seller are deleted by number, leaving the others of the test database alone.
        sql(QStringLiteral("DELETE FROM farmacia_popular; DELETE FROM parametros_nota WHERE estacao = 93; "
                           "DELETE FROM vendas2 WHERE numero IN (4401, 4402, 4403); DELETE FROM vendas1 WHERE numero IN (4401, 4402, 4403); "
                           "DELETE FROM vendedores WHERE codigo = 9301"));
        sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, farmaciapopular_modo, farmaciapopular_usuario, "
                           "farmaciapopular_senha) VALUES (93, 2, '11.222.333/0001-81', 'H', 'farm01', :s)"),
            {{QStringLiteral(":s"), platform::Segredos::proteger(QStringLiteral("fp-senha"))}});
        // The seller has a password of his own, different from the station's, also stored
        // encrypted. The three sales below point to him.
        sql(QStringLiteral("INSERT INTO vendedores (codigo, nome, cpf, senhafp) VALUES (9301, 'ANA', '529.982.247-25', :s)"),
            {{QStringLiteral(":s"), platform::Segredos::proteger(QStringLiteral("vend-1"))}});
        sql(QStringLiteral("INSERT INTO vendas1 (numero, codigo_vendedor) VALUES (4401, 9301), (4402, 9301), (4403, 9301)"));
        // Sale 4402 alone has an item marked for the programme, one box of 30 tablets. It is the
        // sale that the tests reverse and reprint.
        sql(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, qtd, fp, qtd_comprimidos) VALUES (4402, 7891234567895, 1, 'S', 30)"));
        // 4401 is already reversed, 4402 is recent and open, 4403 is old and has an empty coupon.
        // The "@" in the coupon of 4402 separates the lines to be printed.
        sql(QStringLiteral("INSERT INTO farmacia_popular (numero_cupom, autorizada, estornada, data_emissao, numero_autorizacao, "
                           "cupom_vinculado) VALUES (4401, 'S', 'S', '2026-12-01', 'A1', 'VELHO'), "
                           "(4402, 'S', 'N', '2026-12-09', 'A2', 'FARMACIA@AUT A2'), (4403, 'S', 'N', '2026-11-20', 'A3', '')"));
    }

    // Takes the station's context and replaces two parts of it: today becomes 10 December 2026,
    // and printing goes to the fixture's list. Both the rows and the fixture must be there while a
    // window uses it.
    ContextoFP contexto()
    {
        ContextoFP c = ContextoFPDaEstacao(conexao(), 93, 2);
        c.hoje = [] { return QDate(2026, 12, 10); };
        c.imprimir = [this](const QStringList& linhas, const QString& titulo) {
            // Keeps title and lines in place of paper and answers true, which the window takes as
            // printed.
            impressos.push_back({titulo, linhas});
            return true;
        };
        return c;
    }

    qvrtest::StandinFP servico;
    platform::ScriptedMessageBox caixas;
    // One entry for each print: the title first, then the lines.
    std::vector<std::pair<QString, QStringList>> impressos;
};

TEST_F(JanelasFP, EstornoDaSemanaMaisRecentePrimeiro)
{
    auto* f = new TFrmEstornoFP(contexto());
    f->show();
    QTableWidget* g = f->Lista()->Grade();
    // Today, 10 December, less seven days. Of the three dates just 9 December falls inside.
    EXPECT_EQ(f->De()->date(), QDate(2026, 12, 3));
    ASSERT_EQ(g->rowCount(), 1);  // 01/12 and 20/11 are before the week
    // Changing the date is enough to reload the list; no search button is pressed.
    f->De()->setDate(QDate(2026, 11, 1));
    // Newest first gives 4402 of 9 December, 4401 of the 1st and 4403 of 20 November. Red marks
    // the reversed 4401 and green the open 4402.
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("4402"));
    EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("4401"));
    EXPECT_EQ(g->item(1, 0)->background().color(), QColor(0xFF, 0x80, 0x80));
    EXPECT_EQ(g->item(0, 0)->background().color(), QColor(0xC0, 0xDC, 0xC0));
    // The button acts on the grid's current row, so 4402 is selected before the click.
    g->setCurrentCell(0, 0);
    servico.codigoEstorno(QStringLiteral("01E"));
    QPushButton* b = botao(f, QStringLiteral("Estornar Venda no DataSus"));
    // Asserted because botao() gives null for a text that no button has, and the pointer is used
    // from here to the end.
    ASSERT_TRUE(b);
    b->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Estorno Efetuado com Sucesso"));
    EXPECT_EQ(valor(QStringLiteral("SELECT estornada FROM farmacia_popular WHERE numero_cupom = 4402")).toString(),
              QStringLiteral("S"));
    // The button is ready again with its own text once the call has ended, whatever it showed
    // during it.
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(b->text(), QStringLiteral("Estornar Venda no DataSus"));
    // The reversed row is repainted in the place it had; `g` is the same grid, so the list was
    // refreshed and not built anew.
    EXPECT_EQ(g->item(0, 0)->background().color(), QColor(0xFF, 0x80, 0x80));
    funcoes::CapturarJanela(*f, QStringLiteral("farmacia-EstornoDaSemanaMaisRecentePrimeiro-1.png"));
    f->close();
}

// The list's cells are written as they are typed over: a row marked reversed by hand turns red, a
// value that does not fit its column is refused and the cell shows what the row holds; no row is
// deleted from here.
TEST_F(JanelasFP, TransacaoCorrigidaNaGrade)
{
    auto* f = new TFrmReimprimeCupomFP(contexto());
    f->show();
    f->activateWindow();
    // Keys are sent to QApplication::focusWidget(), which is null while no window of the program
    // is active. Without this wait the first key would have nowhere to go.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTableWidget* g = f->Lista()->Grade();
    ASSERT_EQ(g->item(0, 0)->text(), QStringLiteral("4402"));
    // Each case gives the grid column, the text typed, what the table must hold afterwards and the
    // message expected, empty when the value is accepted. The order counts: the impossible date
    // comes before the valid one, because its check expects the cell to show 09/12/2026 still.
    const struct {
        int coluna;
        QString digitado, gravado, mensagem;
    } casos[] = {
        {2, QStringLiteral("S"), QStringLiteral("S"), {}},
        {4, QStringLiteral("529.982.247-25"), QStringLiteral("529.982.247-25"), {}},
        {5, QString(31, QLatin1Char('9')), QStringLiteral("A2"), QStringLiteral("\"Numero da Autorização\" aceita até 30 caractere(s).")},
        {3, QStringLiteral("31/02/2026"), QStringLiteral("2026-12-09"), QStringLiteral("Valor inválido para \"Emissão\": 31/02/2026")},
        {3, QStringLiteral("08/12/2026"), QStringLiteral("2026-12-08"), {}},
    };
    // Indexed by the grid's column, so it must follow the grid's order. The date is cast to text
    // to be compared in ISO form, as "2026-12-08".
    const char* colunas[] = {"numero_cupom", "autorizada", "estornada", "data_emissao::text", "cpf_paciente", "numero_autorizacao"};
    for (const auto& c : casos) {
        caixas.clear();
        g->setCurrentCell(0, c.coluna);
        QTest::keyClick(g, Qt::Key_F2);  // the cell's editor, its text selected
        QWidget* editor = QApplication::focusWidget();
        // Had the editor not opened, the focus would still be on the grid and the typing would
        // test nothing.
        ASSERT_NE(editor, g);
        // Selects the old content, so what is typed replaces it and is not added to its end.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, c.digitado);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits the editor in a later turn of the loop; the table is read after that.
        QCoreApplication::processEvents();
        // Reads the table and not the grid. For the 31 nines, one more than the 30 allowed, it
        // must still find "A2".
        EXPECT_EQ(valor(QStringLiteral("SELECT %1 FROM farmacia_popular WHERE numero_cupom = 4402").arg(QLatin1String(colunas[c.coluna])))
                      .toString(),
                  c.gravado)
            << c.digitado.toStdString();
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(caixas.count(), 0) << c.digitado.toStdString();
        } else {
            ASSERT_EQ(caixas.count(), 1) << c.digitado.toStdString();
            EXPECT_EQ(caixas.last().text, c.mensagem);
            // A refused cell shows the stored value again. The date column needs its own text
            // because the grid writes 09/12/2026 where the table gives 2026-12-09.
            EXPECT_EQ(g->item(0, c.coluna)->text(), c.coluna == 3 ? QStringLiteral("09/12/2026") : c.gravado);
        }
    }
    // Still red from the first case, which typed "S" into the reversed column: the later edits did
    // not lose the mark.
    EXPECT_EQ(g->item(0, 0)->background().color(), QColor(0xFF, 0x80, 0x80));
    // The Delete key on the grid leaves all three transactions in the table.
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM farmacia_popular")).toInt(), 3);
    f->close();
}

TEST_F(JanelasFP, ReimpressaoDoUltimoCupom)
{
    auto* f = new TFrmReimprimeCupomFP(contexto());
    f->show();
    QTableWidget* g = f->Lista()->Grade();
    // Three rows without touching a date: the reprint list is not cut to the last week as the
    // reversal list is. The newest comes selected, ready to print.
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("4402"));
    ASSERT_TRUE(f->Reimprimir());
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(impressos[0].first, QStringLiteral("Reimpressão de Cupom Vinculado "));
    // The stored coupon "FARMACIA@AUT A2" is split at the "@", giving two printed lines.
    EXPECT_EQ(impressos[0].second, (QStringList{QStringLiteral("FARMACIA"), QStringLiteral("AUT A2")}));
    EXPECT_EQ(botao(f, QStringLiteral("Reimprimir Cupom Vinculado"))->isEnabled(), true);
    funcoes::CapturarJanela(*f, QStringLiteral("farmacia-ReimpressaoDoUltimoCupom-1.png"));
    f->close();
}

// Ground for the movement lists, their items and the inventory registry. It uses the database
// alone, with no service, and starts with the movements and the inventory empty, so many checks
// can read a table without a filter.
class Listas : public ::testing::Test {
protected:
    void SetUp() override
    {
        sql(QStringLiteral("DELETE FROM entrada2_sngpc; DELETE FROM entrada1_sngpc; DELETE FROM vendas2_sngpc; "
                           "DELETE FROM vendas1_sngpc; DELETE FROM perdas; DELETE FROM inventario"));
    }
    // Passed to the lists as the function that gives today's date. Being static it needs no
    // fixture object and fits a plain function pointer.
    static QDate hoje() { return QDate(2026, 12, 10); }
    platform::ScriptedMessageBox caixas;
};

// F2 pressed again on a blank entry opens no second header; what is typed goes to the cell being
// edited, and the entry once identified lets F2 open the next.
TEST_F(Listas, F2NumaEntradaEmBrancoNaoAbreOutra)
{
    auto* f = new ListaMovimentos(conexao(), ListaEntradas(), hoje);
    f->show();
    f->activateWindow();
    // Waits for the focus to be real: everything below goes to whichever widget has it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTableWidget* g = f->Grade();
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_EQ(g->rowCount(), 1);
    // Sent to the open cell editor, not to the grid, because that is where a clerk's second F2
    // would land.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM entrada1_sngpc")).toInt(), 1);
    // Taken again after the second F2, which may have closed one editor and opened another. A
    // pointer kept from before could be out of date.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, g);
    QTest::keyClicks(editor, QStringLiteral("11222333000181"));
    QTest::keyClick(editor, Qt::Key_F2);  // the typed CNPJ kept, then a new entry
    // The lowest number is the first entry. Finding the CNPJ there shows that F2 committed the
    // open editor before it started the new entry.
    EXPECT_EQ(valor(QStringLiteral("SELECT cnpj FROM entrada1_sngpc ORDER BY lancamento LIMIT 1")).toString(),
              QStringLiteral("11222333000181"));
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM entrada1_sngpc")).toInt(), 2);
    f->close();
}

// Two stations press F2 on the entries at the same moment: each gets a header of its own (the
// blank one the other just opened is not handed out again), and F2 again at the first still
// takes up its own blank one.
TEST_F(Listas, F2EmDuasEstacoesDuasEntradas)
{
    // A session of its own stands for the second station. The handle is static, so it is still
    // there for as long as the window `b` uses it.
    static QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("farmacia_outra_estacao"));
    auto* a = new ListaMovimentos(conexao(), ListaEntradas(), hoje);
    auto* b = new ListaMovimentos(outra, ListaEntradas(), hoje);
    a->Incluir();
    // Noted at once, since the last step compares with it after the other station has opened its
    // own entry.
    const int daPrimeira = a->LancamentoAtual();
    b->Incluir();
    const int daSegunda = b->LancamentoAtual();
    EXPECT_GT(daPrimeira, 0);
    EXPECT_NE(daSegunda, daPrimeira);
    // The first station's entry is still blank, so a new F2 goes back to it. The total stays at
    // two headers, one for each station.
    a->Incluir();
    EXPECT_EQ(a->LancamentoAtual(), daPrimeira);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM entrada1_sngpc")).toInt(), 2);
    a->close();
    b->close();
}

// Follows one entry through its life: included, typed, refused without items, posted, locked,
// reversed, and at the end posted behind the window's back. Each step starts from the state the
// one before left, so none can be moved alone.
TEST_F(Listas, EntradaIncluidaDigitadaLancadaEEstornada)
{
    auto* f = new ListaMovimentos(conexao(), ListaEntradas(), hoje);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTableWidget* g = f->Grade();
    EXPECT_EQ(g->rowCount(), 0);
    // With no row there is nothing to post or reverse, so both buttons start disabled.
    EXPECT_FALSE(f->BotaoLancar()->isEnabled());
    EXPECT_FALSE(f->BotaoEstornar()->isEnabled());
    f->Incluir();
    ASSERT_EQ(g->rowCount(), 1);
    const int l = f->LancamentoAtual();
    EXPECT_GT(l, 0);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Entrada de medicamentos,  nº Lancamento.: ") + QString::number(l));
    // Both dates of a new entry, the invoice's and the receipt's, are proposed as today, 10
    // December.
    EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("10/12/2026"));
    EXPECT_EQ(g->item(0, 4)->text(), QStringLiteral("10/12/2026"));
    // Pink marks an entry not yet posted. Its number column cannot be edited even now; the others
    // can until the posting.
    EXPECT_EQ(g->item(0, 0)->background().color(), QColor(0xFF, 0xCA, 0xCA));
    EXPECT_FALSE(g->item(0, 0)->flags() & Qt::ItemIsEditable);
    // typed straight in, saved as it changes
    g->item(0, 1)->setText(QStringLiteral("11.222.333/0001-81"));
    g->item(0, 2)->setText(QStringLiteral("557"));
    // One query for both columns: each cell reached the table when it changed, with no save in
    // between.
    EXPECT_EQ(valor(QStringLiteral("SELECT cnpj || '/' || numeronotafiscal FROM entrada1_sngpc")).toString(),
              QStringLiteral("11.222.333/0001-81/557"));
    // 31 February does not exist: the message names the column and repeats the text typed, and the
    // cell goes back to the date it had.
    g->item(0, 3)->setText(QStringLiteral("31/02/2026"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Valor inválido para \"Dta Nota Fiscal\": 31/02/2026"));
    EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("10/12/2026"));
    // a date typed whole over the cell's, as a clerk types it: kept and shown with its bars
    g->setFocus();
    // Starts one column to the left of the date, so that the Tab below enters it the way the
    // keyboard does.
    g->setCurrentCell(0, 2);
    g->editItem(g->item(0, 2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // from the note's number into the date, its text selected
    // Eight digits without bars, read as day, month and year: 09122026 is stored as 9 December
    // 2026 and shown as 09/12/2026.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("09122026"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(valor(QStringLiteral("SELECT datanotafiscal FROM entrada1_sngpc")).toDate(), QDate(2026, 12, 9));
    EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("09/12/2026"));
    // without items: refused, stays unposted
    f->Lancar();
    // The header alone cannot be posted; the list looks for items first.
    EXPECT_EQ(caixas.last().text, QStringLiteral("Está entrada não contem  nenhum produto!"));
    // The item goes straight into the table, without the items window, since this test is about
    // the header's list.
    sql(QStringLiteral("INSERT INTO entrada2_sngpc (lancamento, codigo_barra, nrm, quantidade, validade, lote, classe_terapeutica, "
                       "un, nome_produto, apresentacao) VALUES (:c, 789, '1004701250013', 5, '2027-05-31', 'L1', 1, 1, 'AMOX', 'CX')"),
        {{QStringLiteral(":c"), l}});
    // Ctrl+L on the grid does what the post button does; Ctrl+E further down does the reversal.
    QTest::keyClick(g, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Lancado com sucesso!"));
    // The inventory was empty, so the 5 units come wholly from this posting, under the item's
    // registry number.
    EXPECT_EQ(valor(QStringLiteral("SELECT quantidade FROM inventario WHERE nrm = '1004701250013'")).toInt(), 5);
    // A posted entry turns green and bold, its cells are locked and the two buttons change places:
    // nothing more to post, something to reverse.
    EXPECT_EQ(g->item(0, 0)->background().color(), QColor(0xC0, 0xDC, 0xC0));
    EXPECT_TRUE(g->item(0, 0)->font().bold());
    EXPECT_FALSE(g->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(f->BotaoLancar()->isEnabled());
    EXPECT_TRUE(f->BotaoEstornar()->isEnabled());
    // a posted entry is not deleted, and not asked about
    caixas.clear();
    f->Excluir();
    // Exactly one box, the refusal. A question asked before it would make two.
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Entrada lançada, impossivel excluir!"));
    QTest::keyClick(g, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Estornado com sucesso!"));
    // The 5 units that the posting added are taken off again: 5 - 5 = 0.
    EXPECT_EQ(valor(QStringLiteral("SELECT quantidade FROM inventario WHERE nrm = '1004701250013'")).toInt(), 0);
    EXPECT_TRUE(f->BotaoLancar()->isEnabled());
    // posted by another station meanwhile: the typed cell is refused, the list read again
    sql(QStringLiteral("UPDATE entrada1_sngpc SET lancado = 'S'"));
    // The window still shows the entry as open, so the cell accepts the text. The refusal has to
    // come from comparing with the database at the moment of writing.
    g->item(0, 1)->setText(QStringLiteral("99"));
    EXPECT_EQ(caixas.last().text, farmacia::kMsgAlteradoOutraEstacao);
    // The reload brings back the stored CNPJ and the posted state, which disables the post button.
    EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_FALSE(f->BotaoLancar()->isEnabled());
    funcoes::CapturarJanela(*f, QStringLiteral("farmacia-EntradaIncluidaDigitadaLancadaEEstornada-1.png"));
    f->close();
}

// A reversal that fails on the way: the clerk is told the movement was not reversed, and it was not
// (the stock and the posted mark as before).
TEST_F(Listas, EstornoQueFalhaDizQueNaoFoiFeito)
{
    // RETURNING hands back the number the database gave the entry; its items are tied to it below.
    const int l = valor(QStringLiteral("INSERT INTO entrada1_sngpc (numeronotafiscal, cnpj) VALUES (558, '11222333000181') "
                                       "RETURNING lancamento")).toInt();
    sql(QStringLiteral("INSERT INTO entrada2_sngpc (lancamento, codigo_barra, nrm, quantidade, validade, lote, classe_terapeutica, "
                       "un, nome_produto, apresentacao) VALUES (:c, 789, '1004701250013', 5, '2027-05-31', 'L1', 1, 1, 'AMOX', 'CX')"),
        {{QStringLiteral(":c"), l}});
    // Posted by the function itself, without a window, which puts 5 units in stock and leaves an
    // entry ready to be reversed.
    EXPECT_EQ(farmacia::Lancar(conexao(), farmacia::Movimento::Entrada, l), QStringLiteral("Lancado com sucesso!"));
    // another station holds the stock line; this one gives up waiting at once
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("formularios_farmacia_outra"));
    // The transaction is left open on purpose: the row locks of FOR UPDATE last until its
    // ROLLBACK.
    funcoes::ExecuteSQL(QStringLiteral("BEGIN; SELECT * FROM inventario FOR UPDATE"), {}, outra);
    // One millisecond of patience, on the session that will do the reversal. The lock is released
    // further down in this same thread, so an endless wait would never end.
    sql(QStringLiteral("SET lock_timeout = 1"));
    auto* f = new ListaMovimentos(conexao(), ListaEntradas(), hoje);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    ASSERT_TRUE(f->BotaoEstornar()->isEnabled());
    caixas.clear();
    QTest::keyClick(f->Grade(), Qt::Key_E, Qt::ControlModifier);
    // A copy of the boxes, taken before the clean-up. Timeout and lock are then undone first and
    // the assertions come last, so that a failed ASSERT leaves no lock behind.
    const auto vistas = caixas.shown();
    sql(QStringLiteral("RESET lock_timeout"));
    funcoes::ExecuteSQL(QStringLiteral("ROLLBACK"), {}, outra);
    // Two boxes, in this order: the error with its cause, then the plain statement that the entry
    // was not reversed.
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_TRUE(vistas[0].text.startsWith(QStringLiteral("Ocorreu um erro inesperado, contate o seu programador!")));
    // the server's own words only as the technical detail, after the clerk's
    EXPECT_TRUE(vistas[0].text.contains(QStringLiteral("O banco de dados não completou a operação.\r\rDetalhe técnico: ")))
        << vistas[0].text.toStdString();
    EXPECT_EQ(vistas[1].text, QStringLiteral("Entrada não foi estornada!"));
    // Still posted, still 5 in stock, and the reverse button still enabled: the clerk can try
    // again when the other station has finished.
    EXPECT_EQ(valor(QStringLiteral("SELECT lancado FROM entrada1_sngpc")).toString(), QStringLiteral("S"));
    EXPECT_EQ(valor(QStringLiteral("SELECT quantidade FROM inventario")).toInt(), 5);
    EXPECT_TRUE(f->BotaoEstornar()->isEnabled());
    f->close();

    // a sale's reversal the same way, in the sale list's words
    const int v = valor(QStringLiteral("INSERT INTO vendas1_sngpc (tipo_receita, numero_receita, data_prescricao, data_venda, "
                                       "uso_medicamento, nome_comprador) VALUES (5, 'R1', '2026-12-01', '2026-12-02', 2, 'JOSE') "
                                       "RETURNING lancamento")).toInt();
    sql(QStringLiteral("INSERT INTO vendas2_sngpc (lancamento, nrm, lote, qtd, un) VALUES (:v, '1004701250013', 'L1', 2, 1)"),
        {{QStringLiteral(":v"), v}});
    // The sale takes 2 of the 5 units, leaving 3. That is the stock the failed reversal must not
    // change.
    EXPECT_EQ(farmacia::Lancar(conexao(), farmacia::Movimento::Venda, v), QStringLiteral("Lancado com sucesso!"));
    auto* s = new ListaMovimentos(conexao(), ListaSaidas(), hoje);
    s->show();
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    ASSERT_TRUE(s->BotaoEstornar()->isEnabled());
    // The same lock again, held by the same second session after its earlier ROLLBACK.
    funcoes::ExecuteSQL(QStringLiteral("BEGIN; SELECT * FROM inventario FOR UPDATE"), {}, outra);
    sql(QStringLiteral("SET lock_timeout = 1"));
    caixas.clear();
    s->Estornar();
    const auto daVenda = caixas.shown();
    sql(QStringLiteral("RESET lock_timeout"));
    funcoes::ExecuteSQL(QStringLiteral("ROLLBACK"), {}, outra);
    ASSERT_EQ(daVenda.size(), 2u);
    EXPECT_TRUE(daVenda[0].text.startsWith(QStringLiteral("Ocorreu um erro inesperado, contate o seu programador!")));
    EXPECT_TRUE(daVenda[0].text.contains(QStringLiteral("O banco de dados não completou a operação.\r\rDetalhe técnico: ")))
        << daVenda[0].text.toStdString();
    EXPECT_EQ(daVenda[1].text, QStringLiteral("Entrada não foi lançada!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT lancado FROM vendas1_sngpc")).toString(), QStringLiteral("S"));
    // A reversal carried out would have given 5; the 3 shows that nothing moved.
    EXPECT_EQ(valor(QStringLiteral("SELECT quantidade FROM inventario")).toInt(), 3);

    // a posting that fails the same way says so in the clerk's words, and leaves the sale unposted
    EXPECT_EQ(farmacia::Estornar(conexao(), farmacia::Movimento::Venda, v), QStringLiteral("Estornado com sucesso!"));
    // The sale was reversed outside this window, which still shows it as posted. Reading the list
    // again enables the post button.
    s->Carregar();
    ASSERT_TRUE(s->BotaoLancar()->isEnabled());
    funcoes::ExecuteSQL(QStringLiteral("BEGIN; SELECT * FROM inventario FOR UPDATE"), {}, outra);
    sql(QStringLiteral("SET lock_timeout = 1"));
    caixas.clear();
    QTest::keyClick(s->Grade(), Qt::Key_L, Qt::ControlModifier);
    const auto doLancamento = caixas.shown();
    sql(QStringLiteral("RESET lock_timeout"));
    funcoes::ExecuteSQL(QStringLiteral("ROLLBACK"), {}, outra);
    // Here the count of boxes is left open: at least one is required, and the first must be the
    // message with the cause.
    ASSERT_FALSE(doLancamento.empty());
    EXPECT_TRUE(doLancamento[0].text.startsWith(QStringLiteral("O banco de dados não completou a operação.\r\rDetalhe técnico: ")))
        << doLancamento[0].text.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT lancado FROM vendas1_sngpc")).toString(), QStringLiteral("N"));
    // 3 + 2 = 5 from the reversal that went through, and the failed posting took nothing off
    // again.
    EXPECT_EQ(valor(QStringLiteral("SELECT quantidade FROM inventario")).toInt(), 5);
    s->close();
}

// A posting or reversal whose commit's answer is lost, the connection not made again (the server
// took it): the clerk reads that whether it went through is not known and what to check, never that
// it was not done (done again, the stock would move twice) nor the bare error.
TEST_F(Listas, LancamentoEEstornoDeDesfechoIncertoNaoSeDizemFalhos)
{
    // Ten units to start with. The entry below would add 5 to them and the sale take 2 off, so
    // each outcome leaves a stock of its own.
    sql(QStringLiteral("INSERT INTO inventario (nrm, lote, quantidade, classe_terapeutica, un, descricao) "
                       "VALUES ('1004701250013', 'L1', 10, 1, 1, 'AMOX')"));
    const int e = valor(QStringLiteral("INSERT INTO entrada1_sngpc (numeronotafiscal, cnpj) VALUES (559, '11222333000181') "
                                       "RETURNING lancamento")).toInt();
    sql(QStringLiteral("INSERT INTO entrada2_sngpc (lancamento, nrm, quantidade, validade, lote, classe_terapeutica, un, "
                       "nome_produto) VALUES (:c, '1004701250013', 5, '2027-05-31', 'L1', 1, 1, 'AMOX')"),
        {{QStringLiteral(":c"), e}});
    const int v = valor(QStringLiteral("INSERT INTO vendas1_sngpc (tipo_receita, numero_receita, data_prescricao, data_venda, "
                                       "uso_medicamento, nome_comprador) VALUES (5, 'R1', '2026-12-01', '2026-12-02', 2, 'JOSE') "
                                       "RETURNING lancamento")).toInt();
    sql(QStringLiteral("INSERT INTO vendas2_sngpc (lancamento, nrm, lote, qtd, un) VALUES (:v, '1004701250013', 'L1', 2, 1)"),
        {{QStringLiteral(":v"), v}});
    // One action under a cut connection: the list, its table, the key pressed with Ctrl, the state
    // and stock that the server must hold afterwards, and how the message begins.
    struct Caso {
        const DeclaracaoLista& lista;
        const char* tabela;
        Qt::Key tecla;
        const char* lancado;  // after the posting or reversal that went through
        int estoque;
        const char* inicio;   // of the box
    };
    // The cases run in order, each from the stock the one before left: 10 - 2 = 8, 8 + 2 = 10, 10
    // + 5 = 15, 15 - 5 = 10. Each reversal needs its posting just before it.
    const Caso casos[] = {
        {ListaSaidas(), "vendas1_sngpc", Qt::Key_L, "S", 8, "A conexão com o banco de dados caiu enquanto a saída era lançada"},
        {ListaSaidas(), "vendas1_sngpc", Qt::Key_E, "N", 10, "A conexão com o banco de dados caiu enquanto a saída era estornada"},
        {ListaEntradas(), "entrada1_sngpc", Qt::Key_L, "S", 15, "A conexão com o banco de dados caiu enquanto a entrada era lançada"},
        {ListaEntradas(), "entrada1_sngpc", Qt::Key_E, "N", 10, "A conexão com o banco de dados caiu enquanto a entrada era estornada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + (c.tecla == Qt::Key_L ? " lançar" : " estornar"));
        qvrtest::ProxyCommit proxy;
        // The window works through the proxy, while the checks after it use the ordinary
        // connection. That is how the test learns what the server really did.
        proxy.ComConexao(QStringLiteral("farmacia_lancamento_incerto"), [&](QSqlDatabase db) {
            auto* f = new ListaMovimentos(db, c.lista, hoje);
            f->show();
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            caixas.clear();
            // Armed after the list is loaded and just before the key, so the commit that is cut is
            // the one of the posting or reversal.
            proxy.CortarProximoCommit();
            proxy.RecusarLigacoesAoCortar();
            QTest::keyClick(f->Grade(), c.tecla, Qt::ControlModifier);
            const auto vistas = caixas.shown();
            // New connections are allowed again before the first assertion, as the failure has
            // been seen by then.
            proxy.RecusarLigacoes(false);
            // Shows that the cut happened, and once. Without it the case could pass with nothing
            // having gone wrong.
            EXPECT_EQ(proxy.Cortes(), 1);
            ASSERT_FALSE(vistas.empty());
            EXPECT_TRUE(vistas[0].text.startsWith(QString::fromUtf8(c.inicio))) << vistas[0].text.toStdString();
            // No box may claim either outcome: "não foi" would invite doing it again, "com
            // sucesso" would promise what the window cannot know.
            for (const auto& b : vistas) {
                EXPECT_FALSE(b.text.contains(QStringLiteral("não foi"))) << b.text.toStdString();
                EXPECT_FALSE(b.text.contains(QStringLiteral("com sucesso"))) << b.text.toStdString();
            }
            // Deleted directly, and inside the function, so that the window is gone before the
            // connection it was given.
            delete f;
        });
        // The server did commit: state and stock are those of an action carried out, though the
        // window never had the answer.
        EXPECT_EQ(valor(QStringLiteral("SELECT lancado FROM %1").arg(QLatin1String(c.tabela))).toString(), QLatin1String(c.lancado));
        EXPECT_EQ(valor(QStringLiteral("SELECT quantidade FROM inventario")).toInt(), c.estoque);
    }
}

// F6 finds an entry by its invoice: the look-up of the entries, the list on the first entry of it.
TEST_F(Listas, PesquisaDaEntradaPelaNota)
{
    // Four entries with fixed numbers, two of them, 9102 and 9103, with the same invoice 557. They
    // show which one the list picks when an invoice is repeated.
    sql(QStringLiteral("INSERT INTO entrada1_sngpc (lancamento, cnpj, numeronotafiscal, datanotafiscal, dta_recebe) VALUES "
                       "(9101, '1', 100, '2026-12-01', '2026-12-01'), (9102, '2', 557, '2026-12-02', '2026-12-02'), "
                       "(9103, '3', 557, '2026-12-03', '2026-12-03'), (9104, '4', 900, '2026-12-04', '2026-12-04')"));
    auto* f = new ListaMovimentos(conexao(), ListaEntradas(), hoje);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // The list opens on the last entry, so landing on 9102 later has to be the work of the
    // look-up.
    EXPECT_EQ(f->LancamentoAtual(), 9104);
    bool escolheu = false;
    // Set before F6, because the look-up is modal and the key call does not return until it
    // closes. The timer fires inside the dialog's own loop and plays the clerk.
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<shell::FrmPesquisa*>(QApplication::activeModalWidget());
        if (!p) return;
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Pesquisa De Entradas"));
        QTest::keyClicks(p->Campo(), QStringLiteral("557"));
        p->Pesquisar();
        if (p->Modelo()->rowCount() > 0) {
            // The last of the rows found is chosen, and the list still goes to 9102, the first
            // entry with that invoice.
            p->Grade()->setCurrentIndex(p->Modelo()->index(p->Modelo()->rowCount() - 1, 0));
            escolheu = true;
            p->accept();
        } else {
            // The dialog is closed on this path too; left open, it would hold the test in the F6
            // call.
            p->reject();
        }
    });
    QTest::keyClick(f->Grade(), Qt::Key_F6);
    EXPECT_TRUE(escolheu);
    EXPECT_EQ(f->LancamentoAtual(), 9102);
    funcoes::CapturarJanela(*f, QStringLiteral("farmacia-PesquisaDaEntradaPelaNota-1.png"));
    f->close();
    // the sales have no find
    ListaMovimentos saidas(conexao(), ListaSaidas(), hoje);
    // The button may exist in the sales list as long as it is hidden; what is refused is one the
    // clerk could see.
    for (QPushButton* b : saidas.findChildren<QPushButton*>())
        EXPECT_FALSE(b->text() == QStringLiteral("[F6] - Pesquisar") && !b->isHidden());
}

// F6 on a loss: the medicine from the inventory, its number, lot and unit, the quantity opened.
TEST_F(Listas, PerdaPelaPesquisaDeMedicamentos)
{
    // Two medicines that differ in number, lot, class and unit, so a value copied from the wrong
    // line would show.
    sql(QStringLiteral("INSERT INTO inventario (nrm, lote, quantidade, classe_terapeutica, un, descricao) VALUES "
                       "('1004701250013', 'L1', 10, 1, 1, 'AMOXICILINA'), ('1004701250099', 'L9', 4, 2, 2, 'DIAZEPAM')"));
    auto* f = new ListaMovimentos(conexao(), ListaPerdas(), hoje);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // The look-up fills the current loss, so one has to be open before F6.
    f->Incluir();
    QTableWidget* g = f->Grade();
    ASSERT_EQ(g->rowCount(), 1);
    QTimer::singleShot(0, [] {
        auto* p = qobject_cast<shell::FrmPesquisa*>(QApplication::activeModalWidget());
        if (!p) return;
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Pesquisa De Medicamentos"));
        QTest::keyClicks(p->Campo(), QStringLiteral("DIAZ"));
        p->Pesquisar();
        // Exactly one hit is expected for "DIAZ". With another count the dialog is cancelled and
        // the checks after F6 fail, in place of a test that hangs.
        if (p->Modelo()->rowCount() != 1) return p->reject();
        p->Grade()->setCurrentIndex(p->Modelo()->index(0, 0));
        p->accept();
    });
    QTest::keyClick(g, Qt::Key_F6);
    // Number, lot and unit are already in the table after the choice, without a save.
    EXPECT_EQ(valor(QStringLiteral("SELECT nrm || '|' || lote || '|' || un FROM perdas")).toString(),
              QStringLiteral("1004701250099|L9|2"));
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("DIAZEPAM"));
    // Column 5 is the quantity, the one thing the inventory cannot tell.
    EXPECT_EQ(g->currentColumn(), 5);
    // a posted loss is not changed by the look-up
    sql(QStringLiteral("UPDATE perdas SET lancado = 'S'"));
    // Marked as posted directly in the table, so the list is read again for the window to know it.
    f->Carregar();
    bool aberta = false;
    QTimer::singleShot(0, [&aberta] {
        if (auto* p = qobject_cast<shell::FrmPesquisa*>(QApplication::activeModalWidget())) {
            aberta = true;
            p->reject();
        }
    });
    f->Pesquisar();
    // Time for the timer to fire even though no dialog opened. It holds a reference to a local
    // variable and must run before the test ends.
    QTest::qWait(10);
    EXPECT_FALSE(aberta);
    funcoes::CapturarJanela(*f, QStringLiteral("farmacia-PerdaPelaPesquisaDeMedicamentos-1.png"));
    f->close();
}

TEST_F(Listas, PerdaNaGradeESaidaSoLeitura)
{
    sql(QStringLiteral("INSERT INTO inventario (nrm, lote, quantidade, classe_terapeutica, un, descricao) VALUES "
                       "('1004701250013', 'L1', 10, 1, 1, 'AMOXICILINA')"));
    auto* f = new ListaMovimentos(conexao(), ListaPerdas(), hoje);
    f->show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Manutenção de Perdas"));
    f->Incluir();
    QTableWidget* g = f->Grade();
    ASSERT_EQ(g->rowCount(), 1);
    // The date of the loss is proposed as today, like the dates of an entry.
    EXPECT_EQ(g->item(0, 6)->text(), QStringLiteral("10/12/2026"));
    g->item(0, 1)->setText(QStringLiteral("1004701250013"));
    // One character over the limit of 20 for a lot. The expected text comes from the same function
    // the window uses, so the wording is kept in one place.
    g->item(0, 3)->setText(QString(21, QLatin1Char('X')));
    EXPECT_EQ(caixas.last().text, farmacia::RecusaLote(QString(21, QLatin1Char('X'))));
    g->item(0, 3)->setText(QStringLiteral("L1"));
    g->item(0, 4)->setText(QStringLiteral("1"));
    g->item(0, 5)->setText(QStringLiteral("1,5"));
    EXPECT_EQ(caixas.last().text, farmacia::RecusaQuantidade(QStringLiteral("1,5")));
    // The refused 1,5 left the column null: neither rounded nor cut to 1.
    EXPECT_TRUE(valor(QStringLiteral("SELECT qtd FROM perdas")).isNull());
    // A whole number written with decimals is accepted; "3,00" counts as 3.
    g->item(0, 5)->setText(QStringLiteral("3,00"));
    g->item(0, 7)->setText(QStringLiteral("3"));
    f->Lancar();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Lancado com sucesso!"));
    // Ten in stock less the 3 lost leaves 7.
    EXPECT_EQ(valor(QStringLiteral("SELECT quantidade FROM inventario")).toInt(), 7);
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("AMOXICILINA"));
    // The title of the losses stays the same with a loss on screen, where entries and sales add
    // the number of the movement.
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Manutenção de Perdas"));
    funcoes::CapturarJanela(*f, QStringLiteral("farmacia-PerdaNaGradeESaidaSoLeitura-1.png"));
    f->close();

    sql(QStringLiteral("INSERT INTO vendas1_sngpc (tipo_receita, numero_receita, data_prescricao, data_venda, lancado, "
                       "uso_medicamento, nome_comprador) VALUES (5, 'R1', '2026-12-01', '2026-12-02', 'N', 1, 'JOSE')"));
    auto* s = new ListaMovimentos(conexao(), ListaSaidas(), hoje);
    s->show();
    ASSERT_EQ(s->Grade()->rowCount(), 1);
    EXPECT_EQ(s->Grade()->item(0, 2)->text(), QStringLiteral("JOSE"));
    // The sales list shows and posts but does not edit: the cell is locked although the sale is
    // still unposted.
    EXPECT_FALSE(s->Grade()->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(s->BotaoLancar()->isEnabled());
    EXPECT_TRUE(s->windowTitle().startsWith(QStringLiteral("Saida de medicamentos,  nº Lancamento.: ")));
    funcoes::CapturarJanela(*s, QStringLiteral("farmacia-PerdaNaGradeESaidaSoLeitura-2.png"));
    s->close();
}

TEST_F(Listas, ConsultaPorPeriodoUmaLinhaPorPerdaEAListaDoLancamento)
{
    // One registry number in two lots. Joining losses to the inventory by the number alone would
    // double each loss, which the row counts below would show.
    sql(QStringLiteral("INSERT INTO inventario (nrm, lote, quantidade, classe_terapeutica, un, descricao) VALUES "
                       "('1004701250013', 'L1', 10, 1, 1, 'AMOXICILINA'), ('1004701250013', 'L2', 4, 1, 1, 'AMOXICILINA')"));
    sql(QStringLiteral("INSERT INTO perdas (nrm, lote, qtd, data_perda, motivo_perda, lancado, un) VALUES "
                       "('1004701250013', 'L1', 2, '2026-12-05', 3, 'S', 1), ('1004701250013', 'L2', 1, '2026-10-05', 3, 'N', 1)"));
    // Each entry has one date inside the period and one outside: 11 by its invoice, 12 by its
    // receipt. Seeing 11 and not 12 proves which date filters.
    sql(QStringLiteral("INSERT INTO entrada1_sngpc (numeronotafiscal, datanotafiscal, cnpj, dta_recebe, lancado) VALUES "
                       "(11, '2026-12-01', 'A', '2026-10-01', 'N'), (12, '2026-10-01', 'B', '2026-12-01', 'S')"));
    // Opened with today as 10 December and no dates set: the default period takes in 1 and 5
    // December but not the dates in October.
    TFrmConsulltaMovimentacao f(conexao(), QDate(2026, 12, 10));
    QTableWidget* g = f.Grade();
    // entries by invoice date
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), QStringLiteral("Lançamento"));
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), QStringLiteral("Data Nota"));
    EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("11"));
    EXPECT_EQ(g->item(0, 5)->text(), QStringLiteral("NÃO"));
    EXPECT_EQ(g->item(0, 0)->background().color(), QColor(0xFF, 0xCA, 0xCA));
    // losses: the medicine's two lots give one row; the expiry reason by its text
    f.Escolha()->button(2)->click();
    // The loss of 5 December alone, though its number has two lines in the inventory. The other
    // loss, of 5 October, is outside the period.
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->columnCount(), 8);
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("AMOXICILINA"));
    EXPECT_EQ(g->item(0, 6)->text(), QStringLiteral("VENCIMENTO"));
    EXPECT_EQ(g->item(0, 0)->background().color(), QColor(0xC0, 0xDC, 0xC0));
    // Moving the start back runs the query again by itself and brings in the loss of October.
    f.De()->setDate(QDate(2026, 9, 1));
    EXPECT_EQ(g->rowCount(), 2);
    // a query the server refuses is told and leaves no rows of the earlier one
    qvrtest::comoAdministrador(QStringLiteral("ALTER TABLE perdas RENAME COLUMN data_perda TO data_perda_x"), conexao());
    // The change of date fires the query while the column has another name, which makes the server
    // refuse it.
    f.Ate()->setDate(QDate(2026, 12, 11));
    // The name is put back before anything is checked, since other tests need the table as it was.
    qvrtest::comoAdministrador(QStringLiteral("ALTER TABLE perdas RENAME COLUMN data_perda_x TO data_perda"), conexao());
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Não foi possível consultar as movimentações: "))) << caixas.last().text.toStdString();
    EXPECT_EQ(g->rowCount(), 0);
    // With the column back the same window works again: an error does not leave it unusable.
    f.Ate()->setDate(QDate(2026, 12, 10));
    EXPECT_EQ(g->rowCount(), 2);
    QString classe;
    int lancamento = 0;
    // Replaces the opening of the list by a note of what was asked for: the class name and the
    // movement's number.
    f.abrirLista = [&](const QString& c, int l) { classe = c, lancamento = l; };
    // The signal is emitted directly, in place of a double click that would need the cell's
    // position on screen.
    emit g->cellDoubleClicked(1, 0);
    EXPECT_EQ(classe, QStringLiteral("TFrmManutencaoPerdas"));
    EXPECT_EQ(lancamento, f.LancamentoDaLinha(1));
    auto* lista = new ListaMovimentos(conexao(), ListaPerdas(), hoje);
    EXPECT_EQ(lista->Grade()->rowCount(), 2);
    // Narrows the list from its two losses to the one asked for, the way the query window opens
    // it.
    lista->SomenteLancamento(lancamento);
    ASSERT_EQ(lista->Grade()->rowCount(), 1);
    EXPECT_EQ(lista->LancamentoAtual(), lancamento);
    funcoes::CapturarJanela(*lista, QStringLiteral("farmacia-ConsultaPorPeriodoUmaLinhaPorPerdaEAListaDoLancamento-1.png"));
    lista->close();
}

TEST_F(Listas, CadastroDeInventarioTrazOProdutoERecusaOParRepetido)
{
    // This fixture does not empty the products, so the three codes are deleted before they are
    // inserted again.
    sql(QStringLiteral("DELETE FROM produtos WHERE codigo IN (9301, 9302, 9303)"));
    sql(QStringLiteral("INSERT INTO produtos (codigo, nome, ativo, nrm, apresentacao, un, classe_terapeutica) VALUES "
                       "(9301, 'AMOXICILINA 500MG', true, '1004701250013', 'CX 21 CAPS', 'CX', 1), "
                       "(9302, 'INATIVO', false, '1', 'X', 'FR', 2), (9303, 'XAROPE', true, '2', 'FR 100ML', 'UN', 2)"));
    // The controller is driven without a window: SetValor stands for typing and FocoPedido tells
    // which field would get the cursor.
    registries::ControladorRegistro c(CadastroInventario(), conexao());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("data_inventario"));
    c.SetValor(QStringLiteral("codigo_barra"), 9301);
    EXPECT_EQ(c.Texto(QStringLiteral("nrm")), QStringLiteral("1004701250013"));
    EXPECT_EQ(c.Texto(QStringLiteral("descricao")), QStringLiteral("AMOXICILINA 500MG"));
    // The product's unit "CX" becomes 1 in the inventory; the class is copied as it is.
    EXPECT_EQ(c.Valor(QStringLiteral("un")).toInt(), 1);
    EXPECT_EQ(c.Valor(QStringLiteral("classe_terapeutica")).toInt(), 1);
    // an inactive product's code clears the identification
    c.SetValor(QStringLiteral("codigo_barra"), 9302);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    // The code itself is cleared too, so the line cannot keep the number of the product chosen
    // before.
    EXPECT_TRUE(c.Texto(QStringLiteral("nrm")).isEmpty());
    EXPECT_TRUE(c.Texto(QStringLiteral("codigo_barra")).isEmpty());
    // a unit neither CX nor FR leaves the choice
    c.SetValor(QStringLiteral("un"), 1);
    // Product 9303 has the unit "UN". The 1 set just before has to survive, because that unit has
    // no counterpart to put in its place.
    c.SetValor(QStringLiteral("codigo_barra"), 9303);
    EXPECT_EQ(c.Valor(QStringLiteral("un")).toInt(), 1);
    // Back to a valid product, so that the refusals below come from the other fields.
    c.SetValor(QStringLiteral("codigo_barra"), 9301);
    // the checks in order
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Preencha a data inventario!!"));
    c.SetValor(QStringLiteral("data_inventario"), QDate(2026, 12, 1));
    EXPECT_FALSE(c.Salvar());
    // Quantity and expiry are missing as well, but the lot is named first. Each call to Salvar
    // stops at the first thing wrong and shows one message.
    EXPECT_EQ(caixas.last().text, QStringLiteral("Preencha o  nº do Lote!!"));
    c.SetValor(QStringLiteral("lote"), QString(21, QLatin1Char('L')));
    c.SetValor(QStringLiteral("quantidade"), QStringLiteral("10"));
    // Filled in so that the lot of 21 characters is the one thing left to refuse.
    c.SetValor(QStringLiteral("validade"), QDate(2027, 5, 31));
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, farmacia::RecusaLote(QString(21, QLatin1Char('L'))));
    c.SetValor(QStringLiteral("lote"), QStringLiteral("L1"));
    c.SetValor(QStringLiteral("quantidade"), QStringLiteral("2,5"));
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, farmacia::RecusaQuantidade(QStringLiteral("2,5")));
    // A refused save leaves the line in editing with its values, so just the quantity has to be
    // typed again.
    EXPECT_TRUE(c.Editando());
    c.SetValor(QStringLiteral("quantidade"), QStringLiteral("10"));
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM inventario WHERE nrm = '1004701250013' AND lote = 'L1'")).toInt(), 1);
    // a second line of the pair is refused by name, nothing written
    ASSERT_TRUE(c.Incluir());
    c.SetValor(QStringLiteral("codigo_barra"), 9301);
    c.SetValor(QStringLiteral("data_inventario"), QDate(2026, 12, 1));
    c.SetValor(QStringLiteral("lote"), QStringLiteral("L1"));
    c.SetValor(QStringLiteral("quantidade"), QStringLiteral("3"));
    c.SetValor(QStringLiteral("validade"), QDate(2027, 5, 31));
    EXPECT_FALSE(c.Salvar());
    // Number and lot together identify a line. The expected text is built by the function that
    // does the check.
    EXPECT_EQ(caixas.last().text, farmacia::RecusaLinhaInventario(conexao(), QStringLiteral("1004701250013"), QStringLiteral("L1"), 0));
    EXPECT_TRUE(c.Editando());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM inventario")).toInt(), 1);
    // The same number with another lot is a new pair, so changing this one field is enough.
    c.SetValor(QStringLiteral("lote"), QStringLiteral("L2"));
    EXPECT_TRUE(c.Salvar());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM inventario")).toInt(), 2);
    // a save that fails in the database (the table held by another station past the wait): the
    // registry's message with the cause, the line left in editing, nothing written
    ASSERT_TRUE(c.Incluir());
    c.SetValor(QStringLiteral("codigo_barra"), 9301);
    c.SetValor(QStringLiteral("data_inventario"), QDate(2026, 12, 1));
    c.SetValor(QStringLiteral("lote"), QStringLiteral("L3"));
    c.SetValor(QStringLiteral("quantidade"), QStringLiteral("3"));
    c.SetValor(QStringLiteral("validade"), QDate(2027, 5, 31));
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("formularios_farmacia_inventario"));
    // ACCESS EXCLUSIVE blocks even plain reads of the table by others, so whichever statement of
    // the save comes first runs into the timeout.
    funcoes::ExecuteSQL(QStringLiteral("BEGIN; LOCK TABLE inventario IN ACCESS EXCLUSIVE MODE"), {}, outra);
    sql(QStringLiteral("SET lock_timeout = 1"));
    caixas.clear();
    // The result is kept and checked after the lock is gone, so a failed assertion leaves the
    // table free for the tests that follow.
    const bool salvou = c.Salvar();
    sql(QStringLiteral("RESET lock_timeout"));
    funcoes::ExecuteSQL(QStringLiteral("ROLLBACK"), {}, outra);
    EXPECT_FALSE(salvou);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("ocorreu um erro inesperado e a informação não foi salva!!\n\n")))
        << caixas.last().text.toStdString();
    // The fixed beginning is 59 characters long, so more than 60 means that the cause follows it.
    EXPECT_GT(caixas.last().text.size(), 60);
    EXPECT_TRUE(c.Editando());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM inventario")).toInt(), 2);
}

// A medicine included in an entry whose commit's answer is lost, the connection not made again
// (the server booked it): the clerk reads that whether it was included is not known and what to
// check, never the bare error that had it saved again (booked twice); the row typed stays.
TEST_F(Listas, ItemDeDesfechoIncertoNaoEDitoFalho)
{
    sql(QStringLiteral("INSERT INTO inventario (codigo_barra, nrm, lote, quantidade, classe_terapeutica, un, descricao, apresentacao) "
                       "VALUES (9302, '1004701250014', 'L1', 10, 1, 1, 'AMOXICILINA', 'CX 21')"));
    const int e = valor(QStringLiteral("INSERT INTO entrada1_sngpc (numeronotafiscal) VALUES (2) RETURNING lancamento")).toInt();
    qvrtest::ProxyCommit proxy;
    // The items window works through the proxy's connection; the count after it uses the ordinary
    // one, which was not cut.
    proxy.ComConexao(QStringLiteral("farmacia_item_incerto"), [&](QSqlDatabase db) {
        ItensMovimento f(db, ItensEntrada(), e, false, QStringLiteral("Entrada"));
        ASSERT_TRUE(f.Incluir());
        f.Grade()->item(0, 0)->setText(QStringLiteral("9302"));
        f.Definir(QStringLiteral("quantidade"), QStringLiteral("4"));
        f.Definir(QStringLiteral("lote"), QStringLiteral("L9"));
        f.Definir(QStringLiteral("validade"), QStringLiteral("31052027"));
        caixas.clear();
        // Armed after the fields are filled, because typing the code already reads the database.
        // The cut then falls on the commit made by Salvar.
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        // False although the server took the row: the window reports what it can confirm.
        EXPECT_FALSE(f.Salvar());
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o medicamento era "
                                                                 "incluído e não pôde ser refeita: não se sabe se ele foi incluído.")))
            << caixas.last().text.toStdString();
        // The row stays in inclusion with its lot, leaving the clerk to check first and then
        // decide.
        EXPECT_TRUE(f.Incluindo());
        EXPECT_EQ(f.Texto(QStringLiteral("lote")), QStringLiteral("L9"));
    });
    // One row, the item that the window could not confirm. Saved again without checking, it would
    // be there twice.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM entrada2_sngpc WHERE lancamento = %1").arg(e)).toInt(), 1);
}

// Takes an entry's items and then a sale's through the same class, told apart by the declaration
// passed to it. The entry is posted in between, and the sale then draws on the first lot.
TEST_F(Listas, ItensDaEntradaEDaSaida)
{
    sql(QStringLiteral("INSERT INTO inventario (codigo_barra, nrm, lote, quantidade, classe_terapeutica, un, descricao, apresentacao) "
                       "VALUES (9301, '1004701250013', 'L1', 10, 1, 1, 'AMOXICILINA', 'CX 21')"));
    const int e = valor(QStringLiteral("INSERT INTO entrada1_sngpc (numeronotafiscal) VALUES (1) RETURNING lancamento")).toInt();
    {
        // The fourth argument says whether the movement is already posted; it is true when the
        // same entry is opened again below.
        ItensMovimento f(conexao(), ItensEntrada(), e, false, QStringLiteral("Entrada"));
        ASSERT_TRUE(f.Incluir());
        // The code fills number, name and unit from the inventory line, which leaves quantity, lot
        // and expiry to be typed.
        f.Grade()->item(0, 0)->setText(QStringLiteral("9301"));
        EXPECT_EQ(f.Texto(QStringLiteral("nrm")), QStringLiteral("1004701250013"));
        EXPECT_EQ(f.Texto(QStringLiteral("nome_produto")), QStringLiteral("AMOXICILINA"));
        EXPECT_EQ(f.Texto(QStringLiteral("un")), QStringLiteral("1"));
        // The window refuses to close with an inclusion in progress, so a half-typed item is not
        // lost unnoticed.
        EXPECT_FALSE(f.Sair());
        EXPECT_EQ(caixas.last().text,
                  QStringLiteral("Não Foi Possível Executar A Operação Pois Existe uma inclusão que Está Em Andamento !"));
        EXPECT_FALSE(f.Salvar());
        EXPECT_EQ(caixas.last().text, QStringLiteral("QTD não foi Preenchida!"));
        // The fraction goes in here but is refused further down: missing fields are asked for
        // first, and the expiry is still empty.
        f.Definir(QStringLiteral("quantidade"), QStringLiteral("4,5"));
        f.Definir(QStringLiteral("lote"), QStringLiteral("L9"));
        EXPECT_FALSE(f.Salvar());
        EXPECT_EQ(caixas.last().text, QStringLiteral("Validade não foi Preenchida!"));
        f.Definir(QStringLiteral("validade"), QStringLiteral("31052027"));  // typed whole
        // the agency takes whole units: a fraction is refused where it is typed, the row kept
        EXPECT_FALSE(f.Salvar());
        EXPECT_EQ(caixas.last().text, farmacia::RecusaQuantidade(QStringLiteral("4,5")));
        EXPECT_EQ(caixas.last().text, QStringLiteral("A quantidade 4,5 não é inteira; o SNGPC aceita apenas quantidades inteiras!"));
        EXPECT_TRUE(f.Incluindo());
        EXPECT_EQ(f.Texto(QStringLiteral("lote")), QStringLiteral("L9"));
        // None of the refusals wrote a row.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM entrada2_sngpc")).toInt(), 0);
        f.Definir(QStringLiteral("quantidade"), QStringLiteral("4"));
        ASSERT_TRUE(f.Salvar());
        EXPECT_FALSE(f.Incluindo());
        EXPECT_EQ(f.Grade()->rowCount(), 1);
        // Read as text to show the column's two decimals: the 4 typed is stored as 4.00.
        EXPECT_EQ(valor(QStringLiteral("SELECT quantidade::text FROM entrada2_sngpc")).toString(), QStringLiteral("4.00"));
        EXPECT_EQ(valor(QStringLiteral("SELECT validade FROM entrada2_sngpc")).toDate(), QDate(2027, 5, 31));
        funcoes::CapturarJanela(f, QStringLiteral("farmacia-itens-entrada.png"));
        EXPECT_TRUE(f.Sair());
    }
    // Posting through the function lets the next block open the same entry as a posted one.
    EXPECT_EQ(farmacia::Lancar(conexao(), farmacia::Movimento::Entrada, e), QStringLiteral("Lancado com sucesso!"));
    {
        ItensMovimento f(conexao(), ItensEntrada(), e, true, QStringLiteral("Entrada"));
        EXPECT_FALSE(f.Incluir());  // a posted entry's items are only shown
        EXPECT_EQ(f.Grade()->rowCount(), 1);
    }
    const int v = valor(QStringLiteral("INSERT INTO vendas1_sngpc (tipo_receita, uso_medicamento) VALUES (5, 1) RETURNING lancamento")).toInt();
    ItensMovimento s(conexao(), ItensSaida(), v, false, QStringLiteral("Saida"));
    ASSERT_TRUE(s.Incluir());
    s.Grade()->item(0, 0)->setText(QStringLiteral("1004701250013"));
    // A lot that the inventory does not have is refused as it is typed and the cell emptied, so it
    // cannot be saved later.
    s.Grade()->item(0, 4)->setText(QStringLiteral("LX"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("O lote não foi encontrado !"));
    EXPECT_TRUE(s.Texto(QStringLiteral("lote")).isEmpty());
    s.Grade()->item(0, 4)->setText(QStringLiteral("L1"));
    // Number and lot together find the inventory line, and the description comes from it.
    // Prolonged use starts as "N".
    EXPECT_EQ(s.Texto(QStringLiteral("descricao")), QStringLiteral("AMOXICILINA"));
    EXPECT_EQ(s.Texto(QStringLiteral("uso_prolongado")), QStringLiteral("N"));
    // One more than the 10 in stock. As with the lot, the quantity is checked when typed and
    // cleared when refused.
    s.Grade()->item(0, 3)->setText(QStringLiteral("11"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Quantidade maior que a do inventario, impossivel prosseguir!"));
    EXPECT_TRUE(s.Texto(QStringLiteral("qtd")).isEmpty());
    s.Grade()->item(0, 3)->setText(QStringLiteral("3"));
    ASSERT_TRUE(s.Salvar());
    EXPECT_EQ(farmacia::Lancar(conexao(), farmacia::Movimento::Venda, v), QStringLiteral("Lancado com sucesso!"));
    // 10 - 3 = 7. The 4 units of the entry went in under lot L9 and do not count here.
    EXPECT_EQ(valor(QStringLiteral("SELECT quantidade FROM inventario WHERE lote = 'L1'")).toInt(), 7);
    // posted meanwhile: the dialog's delete is refused, nothing deleted
    s.Grade()->setCurrentCell(0, 0);
    // The "yes" to the question of the deletion. The dialog was opened before the posting and
    // still takes the sale as open, so the refusal comes from the database's state.
    caixas.answer(true);
    s.Excluir();
    EXPECT_EQ(caixas.last().text, farmacia::kMsgAlteradoOutraEstacao);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM vendas2_sngpc")).toInt(), 1);
}

// Keys typed into the grid's current cell as at the keyboard: the first opens the cell's editor,
// the rest go where the focus then is, Enter writes the cell (at the loop's next turn, as the
// view commits it).
void digitarNaCelula(QTableWidget* g, const QString& texto)
{
    // The text must not be empty and the current cell must be editable: if no editor opens, the
    // remaining keys go to the grid itself.
    QTest::keyClicks(g, texto.left(1));
    QTest::keyClicks(QApplication::focusWidget(), texto.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// "Comprar Medicamentos" as a clerk types it: F2 puts the cursor in "Código"; a product code of a
// medicine never bought (no stock line) fills the item from the product registry, a registry number
// the same; the unit is chosen from its list; the columns fit a CNPJ and a date.
TEST_F(Listas, CompraPreenchidaPeloCodigoDoProduto)
{
    // The inventory is empty in this test, so whatever fills the item has to come from these two
    // products.
    sql(QStringLiteral("DELETE FROM produtos WHERE codigo IN (9401, 9402)"));
    sql(QStringLiteral("INSERT INTO produtos (codigo, nome, un, ativo, nrm, classe_terapeutica, apresentacao) VALUES "
                       "(9401, 'CLONAZEPAM 2MG', 'CX', true, '1055300390012', 2, 'CX 30 COMP'), "
                       "(9402, 'AZITROMICINA 500MG', 'FR', true, '1004701250099', 1, 'FR 15 ML')"));
    // This list serves to create the entry and to measure its columns; its number is kept and the
    // window closed before the items are opened.
    auto* lista = new ListaMovimentos(conexao(), ListaEntradas(), hoje);
    lista->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lista));
    lista->Incluir();
    // Measured in the grid's own font, so the check holds whatever font the machine uses.
    const QFontMetrics fm(lista->Grade()->font());
    EXPECT_GE(lista->Grade()->columnWidth(1), fm.horizontalAdvance(QStringLiteral("00.000.000/0000-00")));
    EXPECT_GE(lista->Grade()->columnWidth(3), fm.horizontalAdvance(QStringLiteral("00/00/0000")));
    const int e = lista->LancamentoAtual();
    lista->close();

    ItensMovimento f(conexao(), ItensEntrada(), e, false, QStringLiteral("Entrada"));
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTableWidget* g = f.Grade();
    // F2 goes to the window and not to the grid, as the clerk may press it before choosing a cell.
    QTest::keyClick(&f, Qt::Key_F2);
    ASSERT_TRUE(f.Incluindo());
    EXPECT_EQ(g->currentColumn(), 0);  // "Código"
    digitarNaCelula(g, QStringLiteral("9401"));
    EXPECT_EQ(f.Texto(QStringLiteral("nrm")), QStringLiteral("1055300390012"));
    EXPECT_EQ(f.Texto(QStringLiteral("nome_produto")), QStringLiteral("CLONAZEPAM 2MG"));
    EXPECT_EQ(f.Texto(QStringLiteral("apresentacao")), QStringLiteral("CX 30 COMP"));
    EXPECT_EQ(f.Texto(QStringLiteral("classe_terapeutica")), QStringLiteral("2"));
    // The unit "CX" is stored as 1 and shown as "Caixas"; class 2 is likewise shown by its name.
    EXPECT_EQ(f.Texto(QStringLiteral("un")), QStringLiteral("1"));
    EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("Caixas"));
    EXPECT_EQ(g->item(0, 6)->text(), QStringLiteral("Sujeito Controle Especial"));
    // the unit from its list: "F" picks "Frascos"
    g->setCurrentCell(0, 3);
    // The key is pressed on the grid: it opens the cell's list and picks the entry that starts
    // with that letter.
    QTest::keyClick(g, Qt::Key_F);
    auto* lista2 = qobject_cast<QComboBox*>(QApplication::focusWidget());
    // The cast gives null when the focus is not on a list, which is the case if the cell opened as
    // plain text.
    ASSERT_NE(lista2, nullptr);
    QTest::keyClick(lista2, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.Texto(QStringLiteral("un")), QStringLiteral("2"));
    EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("Frascos"));
    // Drops the item without saving, so the query at the end finds one row for the entry.
    f.Abandonar();

    // by the registry number
    QTest::keyClick(&f, Qt::Key_F2);
    g->setCurrentCell(0, 1);
    digitarNaCelula(g, QStringLiteral("1004701250099"));
    // The look-up works both ways: the number typed brings the product's code, as the code brought
    // the number before. The unit "FR" gives 2.
    EXPECT_EQ(f.Texto(QStringLiteral("codigo_barra")), QStringLiteral("9402"));
    EXPECT_EQ(f.Texto(QStringLiteral("nome_produto")), QStringLiteral("AZITROMICINA 500MG"));
    EXPECT_EQ(f.Texto(QStringLiteral("un")), QStringLiteral("2"));
    f.Definir(QStringLiteral("quantidade"), QStringLiteral("3"));
    f.Definir(QStringLiteral("lote"), QStringLiteral("AZ1"));
    f.Definir(QStringLiteral("validade"), QStringLiteral("31/03/2028"));
    ASSERT_TRUE(f.Salvar());
    // Six columns in one string: what was filled from the product was saved and not just shown.
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_barra || '|' || nrm || '|' || nome_produto || '|' || un || '|' || "
                                   "classe_terapeutica || '|' || apresentacao FROM entrada2_sngpc WHERE lancamento = %1")
                        .arg(e))
                  .toString(),
              QStringLiteral("9402|1004701250099|AZITROMICINA 500MG|2|1|FR 15 ML"));
    EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("Frascos"));
    f.close();
}

// The look-up that opens next, answered as a clerk does: its title kept, the text typed, the first of
// the rows found chosen; `achadas` is the count of rows the search listed.
void escolherNaPesquisa(QString* titulo, const QString& texto, int* achadas)
{
    // Captured by value, since the function returns before the timer fires and references to its
    // parameters would dangle. The two pointers are copied, so the variables they point to must
    // live until the look-up has closed.
    QTimer::singleShot(0, [=] {
        auto* p = qobject_cast<shell::FrmPesquisa*>(QApplication::activeModalWidget());
        // With no look-up open both variables keep their values. That is why the callers clear the
        // title before a new search.
        if (!p) return;
        *titulo = p->windowTitle();
        QTest::keyClicks(p->Campo(), texto);
        p->Pesquisar();
        *achadas = p->Modelo()->rowCount();
        // Cancelled when nothing is found, which ends the modal loop and leaves the item as it
        // was.
        if (*achadas == 0) return p->reject();
        p->Grade()->setCurrentIndex(p->Modelo()->index(0, 0));
        p->accept();
    });
}

// F6 on the items' medicine columns: a purchase by its code brings the line and its lot, by its
// registry number one unit and no lot; a sale's look-up lists only the lots with stock and proposes
// the lot's whole stock, an antimicrobial's prolonged use "N".
TEST_F(Listas, PesquisasDosItensDaEntradaEDaSaida)
{
    // One lot with 10 units and one with none. A purchase may choose either; a sale must not be
    // offered the second.
    sql(QStringLiteral("INSERT INTO inventario (codigo_barra, nrm, lote, quantidade, classe_terapeutica, un, descricao, apresentacao) "
                       "VALUES (9301, '1004701250013', 'L1', 10, 1, 1, 'AMOXICILINA', 'CX 21'), "
                       "(9302, '1055300390012', 'C0', 0, 2, 2, 'CLONAZEPAM', 'FR 20 ML')"));
    const int e = valor(QStringLiteral("INSERT INTO entrada1_sngpc (numeronotafiscal) VALUES (1) RETURNING lancamento")).toInt();
    QString titulo;
    // A value that no search gives, so a count of 0 later means a search that ran and found
    // nothing.
    int achadas = -1;
    {
        ItensMovimento f(conexao(), ItensEntrada(), e, false, QStringLiteral("Entrada"));
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QTableWidget* g = f.Grade();
        // The hint on the header marks the columns where F6 has something to open; the third
        // column has none.
        EXPECT_EQ(g->horizontalHeaderItem(0)->toolTip(), QStringLiteral("[F6] - Pesquisar"));
        EXPECT_EQ(g->horizontalHeaderItem(1)->toolTip(), QStringLiteral("[F6] - Pesquisar"));
        EXPECT_TRUE(g->horizontalHeaderItem(2)->toolTip().isEmpty());
        QTest::keyClick(&f, Qt::Key_F2);
        ASSERT_EQ(g->currentColumn(), 0);  // "Código"
        escolherNaPesquisa(&titulo, QStringLiteral("9301"), &achadas);  // by its first column, the code
        QTest::keyClick(g, Qt::Key_F6);
        EXPECT_EQ(titulo, QStringLiteral("Pesquisa De Medicamento"));
        EXPECT_EQ(achadas, 1);
        EXPECT_EQ(f.Texto(QStringLiteral("codigo_barra")), QStringLiteral("9301"));
        EXPECT_EQ(f.Texto(QStringLiteral("nrm")), QStringLiteral("1004701250013"));
        EXPECT_EQ(f.Texto(QStringLiteral("nome_produto")), QStringLiteral("AMOXICILINA"));
        EXPECT_EQ(f.Texto(QStringLiteral("lote")), QStringLiteral("L1"));
        EXPECT_EQ(f.Texto(QStringLiteral("apresentacao")), QStringLiteral("CX 21"));
        EXPECT_EQ(g->item(0, 6)->text(), QStringLiteral("Antimicrobiano"));
        // Searched by code, the purchase brings the lot but proposes no quantity.
        EXPECT_TRUE(f.Texto(QStringLiteral("quantidade")).isEmpty());
        // Discards this first item, so that the search by number starts from an empty row.
        f.Abandonar();

        // by the registry number: one unit proposed, the lot left to be typed
        QTest::keyClick(&f, Qt::Key_F2);
        g->setCurrentCell(0, 1);
        titulo.clear();
        escolherNaPesquisa(&titulo, QStringLiteral("1055"), &achadas);  // by the registry number
        QTest::keyClick(g, Qt::Key_F6);
        EXPECT_EQ(titulo, QStringLiteral("Pesquisa De Medicamento"));
        EXPECT_EQ(f.Texto(QStringLiteral("nrm")), QStringLiteral("1055300390012"));
        EXPECT_EQ(f.Texto(QStringLiteral("nome_produto")), QStringLiteral("CLONAZEPAM"));
        EXPECT_EQ(f.Texto(QStringLiteral("quantidade")), QStringLiteral("1"));
        // The line found has lot C0, yet the lot is left blank: what is being bought will have a
        // lot of its own, C1 below.
        EXPECT_TRUE(f.Texto(QStringLiteral("lote")).isEmpty());
        EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("Frascos"));
        f.Definir(QStringLiteral("lote"), QStringLiteral("C1"));
        f.Definir(QStringLiteral("validade"), QStringLiteral("31/03/2028"));
        ASSERT_TRUE(f.Salvar());
        // F6 on a column without a look-up opens none
        QTest::keyClick(&f, Qt::Key_F2);
        // Row 1 because row 0 now holds the saved item. Column 4 has no look-up.
        g->setCurrentCell(1, 4);
        titulo.clear();
        escolherNaPesquisa(&titulo, QStringLiteral("A"), &achadas);
        QTest::keyClick(g, Qt::Key_F6);
        // Lets the waiting timer run with no dialog open, so that it does not answer a later one
        // by mistake.
        QCoreApplication::processEvents();
        EXPECT_TRUE(titulo.isEmpty());
        f.Abandonar();
        f.close();
    }
    // The saved row mixes the three sources: number, name, unit and class from the look-up, the
    // quantity proposed, the lot typed.
    EXPECT_EQ(valor(QStringLiteral("SELECT nrm || '|' || nome_produto || '|' || quantidade::int || '|' || lote || '|' || un || '|' || "
                                   "classe_terapeutica FROM entrada2_sngpc WHERE lancamento = %1")
                        .arg(e))
                  .toString(),
              QStringLiteral("1055300390012|CLONAZEPAM|1|C1|2|2"));

    const int v = valor(QStringLiteral("INSERT INTO vendas1_sngpc (tipo_receita, uso_medicamento) VALUES (5, 1) RETURNING lancamento")).toInt();
    ItensMovimento s(conexao(), ItensSaida(), v, false, QStringLiteral("Saida"));
    s.show();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    QTest::keyClick(&s, Qt::Key_F2);
    ASSERT_EQ(s.Grade()->currentColumn(), 0);  // "Nº Reg Medicamento"
    titulo.clear();
    // The sale's search is by lot, unlike the purchase's, so "L1" and not a code is typed.
    escolherNaPesquisa(&titulo, QStringLiteral("L1"), &achadas);  // by the lot
    QTest::keyClick(s.Grade(), Qt::Key_F6);
    EXPECT_EQ(titulo, QStringLiteral("Pesquisa De Produtos"));
    EXPECT_EQ(achadas, 1);
    EXPECT_EQ(s.Texto(QStringLiteral("nrm")), QStringLiteral("1004701250013"));
    EXPECT_EQ(s.Texto(QStringLiteral("descricao")), QStringLiteral("AMOXICILINA"));
    EXPECT_EQ(s.Texto(QStringLiteral("lote")), QStringLiteral("L1"));
    // The lot's whole stock of 10 is proposed; the clerk lowers it when selling less.
    EXPECT_EQ(s.Texto(QStringLiteral("qtd")), QStringLiteral("10"));
    EXPECT_EQ(s.Texto(QStringLiteral("uso_prolongado")), QStringLiteral("N"));
    EXPECT_EQ(s.Texto(QStringLiteral("un")), QStringLiteral("1"));
    ASSERT_TRUE(s.Salvar());
    EXPECT_EQ(valor(QStringLiteral("SELECT nrm || '|' || lote || '|' || qtd::int || '|' || uso_prolongado || '|' || un "
                                   "FROM vendas2_sngpc WHERE lancamento = %1")
                        .arg(v))
                  .toString(),
              QStringLiteral("1004701250013|L1|10|N|1"));
    // the lot without stock is not offered
    QTest::keyClick(&s, Qt::Key_F2);
    escolherNaPesquisa(&titulo, QStringLiteral("C0"), &achadas);
    QTest::keyClick(s.Grade(), Qt::Key_F6);
    // Lot C0 exists but has a stock of 0. The search ran, as the count shows, and the new item
    // stays empty.
    EXPECT_EQ(achadas, 0);
    EXPECT_TRUE(s.Texto(QStringLiteral("nrm")).isEmpty());
    s.Abandonar();
    funcoes::CapturarJanela(s, QStringLiteral("farmacia-PesquisasDosItensDaEntradaEDaSaida.png"));
    s.close();
}

// A loss typed by its registry number: the first line's lot and unit come with it and the quantity
// opens; an unknown number leaves the loss without a medicine and says so.
TEST_F(Listas, PerdaPeloNumeroDigitado)
{
    sql(QStringLiteral("INSERT INTO inventario (nrm, lote, quantidade, classe_terapeutica, un, descricao) VALUES "
                       "('1004701250099', 'L9', 4, 2, 2, 'DIAZEPAM')"));
    auto* f = new ListaMovimentos(conexao(), ListaPerdas(), hoje);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->Incluir();
    QTableWidget* g = f->Grade();
    ASSERT_EQ(g->rowCount(), 1);
    // The inclusion already opened the editor of this column, so the keys go straight to the
    // focused widget with no click before them.
    ASSERT_EQ(g->currentColumn(), 1);  // "Nº Reg Medicamento", opened for typing
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1004701250099"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    processa();
    EXPECT_EQ(valor(QStringLiteral("SELECT nrm || '|' || lote || '|' || un FROM perdas")).toString(),
              QStringLiteral("1004701250099|L9|2"));
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("DIAZEPAM"));
    // After the number the cursor jumps over the filled columns to the quantity and opens it, so
    // the "2" can be typed at once.
    EXPECT_EQ(g->currentColumn(), 5);  // "QTD"
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    processa();
    EXPECT_EQ(valor(QStringLiteral("SELECT qtd::int FROM perdas")).toInt(), 2);

    // Counted first, because last() would otherwise return a box of an earlier step and hide that
    // none was shown now.
    const int antes = caixas.count();
    g->setCurrentCell(0, 1);
    g->item(0, 1)->setText(QStringLiteral("999"));
    processa();
    ASSERT_GT(caixas.count(), antes);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nº Reg medicamento não encontrado!"));
    // In SQL a null joined to text gives null, so each column goes through COALESCE. Two bars
    // alone mean that number, lot and unit were all emptied.
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(nrm, '') || '|' || COALESCE(lote, '') || '|' || COALESCE(un::text, '') "
                                   "FROM perdas")).toString(),
              QStringLiteral("||"));
    EXPECT_TRUE(g->item(0, 1)->text().isEmpty());
    f->close();
}

// The programme's answer in its own group; "[ESC] &Continuar" closes it.
TEST_F(Listas, RetornoDaFarmaciaPopular)
{
    bool visto = false;
    // The answer window is modal and blocks the call below, so the checks are queued first and run
    // inside its loop.
    QTimer::singleShot(0, [&visto] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        // Noted and not asserted here: if no dialog opens, the function returns early and the
        // check after the call is what fails.
        visto = d->windowTitle() == QStringLiteral("Retorno Farmácia popular");
        auto* g = d->findChild<QGroupBox*>();
        EXPECT_TRUE(g && g->title() == QStringLiteral("Respostas do sistema Farmácia Popular"));
        auto* m = d->findChild<QPlainTextEdit*>(QStringLiteral("mmo1"));
        EXPECT_TRUE(m && m->toPlainText() == QStringLiteral("Autorização 123: Pré Autorizado"));
        funcoes::CapturarJanela(*d, QStringLiteral("farmacia-RetornoDaFarmaciaPopular.png"));
        QPushButton* b = botao(d, QStringLiteral("[ESC] &Continuar"));
        // Should the button not be found, the dialog is rejected by the other branch, so the call
        // below always returns.
        if (b) b->click();
        else d->reject();
    });
    MostrarRetornoFP(QStringLiteral("Autorização 123: Pré Autorizado"));
    EXPECT_TRUE(visto);
}

// Goes through the sale's header: which councils and fields each kind of prescription shows, how a
// prescriber is found, the order of the checks, and the saving for animal and for human use. The
// three headers opened in turn share one sale.
TEST_F(Listas, CabecalhoDaSaidaConselhosPrescritorEPaciente)
{
    sql(QStringLiteral("DELETE FROM medicos WHERE nome LIKE 'DR TESTE%'"));
    // One prescriber with a CRM alone, one with an RMS alone and one whose CRM is 0. Two states
    // are in small letters, to show that the header turns them into capitals.
    sql(QStringLiteral("INSERT INTO medicos (nome, uf, crm, rms) VALUES ('DR TESTE CRM', 'sp', 45678, NULL), "
                       "('DR TESTE RMS', 'MG', NULL, 777), ('DR TESTE ZERO', 'rj', 0, 888)"));
    // Number 0 opens a header not yet saved, with today's date and human use (1) proposed.
    // Lancamento() has the real number after the first save.
    CabecalhoSaida f(conexao(), 0, QDate(2026, 12, 10));
    EXPECT_EQ(f.Texto(QStringLiteral("data_venda")), QStringLiteral("10/12/2026"));
    EXPECT_EQ(f.Texto(QStringLiteral("uso_medicamento")), QStringLiteral("1"));
    EXPECT_EQ(f.Conselhos(), (QStringList{QStringLiteral("CRO"), QStringLiteral("CRM")}));
    EXPECT_FALSE(f.PacienteVisivel());
    // Prescription kind 5 adds CRMV and RMS to the councils and shows the patient. Changing the
    // use to 2, animal, takes the RMS away again.
    f.Definir(QStringLiteral("tipo_receita"), QStringLiteral("5"));
    EXPECT_EQ(f.Conselhos(), (QStringList{QStringLiteral("CRO"), QStringLiteral("CRM"), QStringLiteral("CRMV"), QStringLiteral("RMS")}));
    EXPECT_TRUE(f.PacienteVisivel());
    f.Definir(QStringLiteral("uso_medicamento"), QStringLiteral("2"));
    EXPECT_EQ(f.Conselhos(), QStringList{QStringLiteral("CRO")} << QStringLiteral("CRM") << QStringLiteral("CRMV"));
    // The size, the single "CRC" and the entry at index 33 pin the list of issuing bodies, so one
    // added, dropped or repeated will show here.
    EXPECT_EQ(CabecalhoSaida::OrgaosExpedidores().size(), 52);
    EXPECT_EQ(CabecalhoSaida::OrgaosExpedidores().count(QStringLiteral("CRC")), 1);
    EXPECT_EQ(CabecalhoSaida::OrgaosExpedidores().at(33), QStringLiteral("CRCI"));
    // the registration number: a CRM first, then an RMS, else cleared
    f.Definir(QStringLiteral("nro_reg_profissional"), QStringLiteral("777"));
    // No CRM has the number 777, so the search goes on to the RMS and finds the second prescriber.
    f.ProcurarPrescritor();
    EXPECT_EQ(f.Texto(QStringLiteral("nome_prescritor")), QStringLiteral("DR TESTE RMS"));
    EXPECT_EQ(f.Texto(QStringLiteral("uf_conselho")), QStringLiteral("MG"));
    f.Definir(QStringLiteral("nro_reg_profissional"), QStringLiteral("45678"));
    f.ProcurarPrescritor();
    EXPECT_EQ(f.Texto(QStringLiteral("nome_prescritor")), QStringLiteral("DR TESTE CRM"));
    // Stored as "sp" and shown as "SP".
    EXPECT_EQ(f.Texto(QStringLiteral("uf_conselho")), QStringLiteral("SP"));
    f.Definir(QStringLiteral("nro_reg_profissional"), QStringLiteral("1"));
    f.ProcurarPrescritor();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    // A number not found empties the name, so the header does not keep the prescriber found before
    // it.
    EXPECT_TRUE(f.Texto(QStringLiteral("nome_prescritor")).isEmpty());
    // by the look-up (keyed by the CRM): the RMS of a prescriber whose CRM is 0
    QTimer::singleShot(0, [] {
        auto* p = qobject_cast<shell::FrmPesquisa*>(QApplication::activeModalWidget());
        if (!p) return;
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Pesquisa De Médicos"));
        QTest::keyClicks(p->Campo(), QStringLiteral("DR TESTE ZERO"));
        p->Pesquisar();
        if (p->Modelo()->rowCount() != 1) return p->reject();
        p->Grade()->setCurrentIndex(p->Modelo()->index(0, 0));
        p->accept();
    });
    // Blocks until the timer above has answered the look-up.
    f.PesquisarPrescritor();
    EXPECT_EQ(f.Texto(QStringLiteral("nome_prescritor")), QStringLiteral("DR TESTE ZERO"));
    // With a CRM of 0 the header takes the RMS, 888, as the registration number.
    EXPECT_EQ(f.Texto(QStringLiteral("nro_reg_profissional")), QStringLiteral("888"));
    EXPECT_EQ(f.Texto(QStringLiteral("uf_conselho")), QStringLiteral("RJ"));
    // Name and number are emptied by hand, so the look-up's result does not help the checks that
    // follow.
    f.Definir(QStringLiteral("nome_prescritor"), QString());
    f.Definir(QStringLiteral("nro_reg_profissional"), QString());
    // the checks in order
    EXPECT_FALSE(f.Salvar());
    // Several fields are missing, but the prescription's number is the one asked for: the header
    // also stops at the first.
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nº receita não foi Preenchido!"));
    f.Definir(QStringLiteral("numero_receita"), QStringLiteral("R77"));
    f.Definir(QStringLiteral("conselho_profissional"), QStringLiteral("CRMV"));
    f.Definir(QStringLiteral("nro_reg_profissional"), QStringLiteral("45678"));
    f.ProcurarPrescritor();
    f.Definir(QStringLiteral("nome_comprador"), QStringLiteral("jose"));
    f.Definir(QStringLiteral("tipo_doc_comprador"), QStringLiteral("2"));
    f.Definir(QStringLiteral("nro_doc_comprador"), QStringLiteral("123"));
    f.Definir(QStringLiteral("orgao_exp_docto"), QStringLiteral("SSP"));
    EXPECT_FALSE(f.Salvar());
    // With a document given, its issuing state is required as well. The issuing body was filled in
    // above, so the state is what remains.
    EXPECT_EQ(caixas.last().text, QStringLiteral("UF Emissão Documento não foi Preenchido!"));
    f.Definir(QStringLiteral("uf_emissao_docto"), QStringLiteral("SP"));
    // kind 5 for animal use: no patient needed
    ASSERT_TRUE(f.Salvar());
    const int l = f.Lancamento();
    // The buyer was typed as "jose" and is stored in capitals; the sale starts unposted.
    EXPECT_EQ(valor(QStringLiteral("SELECT nome_comprador || '/' || uso_medicamento || '/' || lancado FROM vendas1_sngpc")).toString(),
              QStringLiteral("JOSE/2/N"));
    // the same sale for human use needs the patient
    CabecalhoSaida g(conexao(), l, QDate(2026, 12, 10));
    // Opened by its number, the header reads back what the first one saved.
    EXPECT_EQ(g.Texto(QStringLiteral("numero_receita")), QStringLiteral("R77"));
    g.Definir(QStringLiteral("uso_medicamento"), QStringLiteral("1"));
    EXPECT_FALSE(g.Salvar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Paciente não foi informado!"));
    g.Definir(QStringLiteral("paciente"), QStringLiteral("maria"));
    g.Definir(QStringLiteral("idade"), QStringLiteral("30"));
    // Name, age and unit of age are given at once, which leaves the sex as the next thing asked
    // for.
    g.Definir(QStringLiteral("unidade_idade"), QStringLiteral("1"));
    EXPECT_FALSE(g.Salvar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Sexo não foi Selecionado!"));
    g.Definir(QStringLiteral("sexo"), QStringLiteral("2"));
    ASSERT_TRUE(g.Salvar());
    // The same row was updated: the query has no filter and still reads one sale.
    EXPECT_EQ(valor(QStringLiteral("SELECT paciente || '/' || sexo FROM vendas1_sngpc")).toString(), QStringLiteral("MARIA/2"));
    funcoes::CapturarJanela(g, QStringLiteral("farmacia-cabecalho-saida.png"));
    // a posted sale's header only closes
    sql(QStringLiteral("UPDATE vendas1_sngpc SET lancado = 'S', paciente = 'X'"));
    // Opened after the sale was marked as posted, so this header knows from the start that it may
    // not write.
    CabecalhoSaida h(conexao(), l, QDate(2026, 12, 10));
    h.Definir(QStringLiteral("paciente"), QStringLiteral("OUTRA"));
    // True here means that the window may close, not that something was written: the patient in
    // the table is still "X".
    EXPECT_TRUE(h.Salvar());
    EXPECT_EQ(valor(QStringLiteral("SELECT paciente FROM vendas1_sngpc")).toString(), QStringLiteral("X"));
}

}  // namespace
