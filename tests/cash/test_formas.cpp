// The cash forms offscreen, driven from the menu as a new user would: open, withdraw, supply and
// close; vouchers in the spool folder, the closing's e-mail at the stand-in.
#include "apoio_caixa.h"
#include "apoio_email.h"

#include "cash/ui/frm_abertura_caixa.h"
#include "cash/ui/frm_fechamento_caixa.h"
#include "cash/ui/frm_movimento_caixa.h"
#include "cash/ui/menu_caixa.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "shell/email/enviaemail.h"
#include "shell/funcoes_ambiente.h"
#include "shell/ui/janela_mdi.h"
#include "shell/ui/modal.h"
#include "support/balconista.h"
#include "support/caixas_vistas.h"
#include "support/proxy_commit.h"

#include <QApplication>
#include <QClipboard>
#include <QSqlQuery>
#include <QTest>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <optional>

using namespace cashtest;
using namespace UFuncoesCaixa;

namespace {

const auto* const kAmbiente_formas = ::testing::AddGlobalTestEnvironment(new Ambiente);


struct Menu : MenuCaixa {
    std::map<QString, std::function<void()>> entradas;
    void Adicionar(const QString& e, std::function<void()> a) override { entradas[e] = std::move(a); }
    void clicar(const QString& e) { entradas.at(e)(); }
};

struct Usuario : HostCaixa {
    int fechamentos = 0;
    QString barra;
    int UsuarioId() override { return 5; }
    QString UsuarioLogin() override { return s("ana"); }
    void AtualizarBarraStatus(const QString& t) override { barra = t; }
    void FecharTelaVendas() override { ++fechamentos; }
};

void digita(CampoValor* c, const char* v)
{
    c->setText(s(v));
    emit c->textEdited(c->text());
}

void processa()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

struct Formas : ::testing::Test {
    QTemporaryDir spool;
    std::unique_ptr<platform::SpoolFolderSink> destino;
    platform::FixedPrinterProvider impressoras{{s("Recibo")}, s("Recibo")};
    Usuario usuario;
    Menu menu;
    std::unique_ptr<qvrtest::SmtpStandin> servidor;

    void SetUp() override
    {
        limpar();
        relogio();
        destino = std::make_unique<platform::SpoolFolderSink>(spool.path());
        platform::RawPrinter::setSink(destino.get());
        platform::Printers::setProvider(&impressoras);
        funcoes::vImpressoraPadrao = s("Recibo");
        DefinirHost(&usuario);
        vTurno = 1;
        vNumeroCaixa = 0;
        servidor = servidorEmail(conexao());
        funcoes::ExecuteSQL(s("DELETE FROM parametros_caixa; DELETE FROM receitas; DELETE FROM vendedores"), conexao());
        funcoes::ExecuteSQL(s("INSERT INTO parametros_caixa (estacao, impressora, porta, imprimir_abertura, "
                              "nao_imprime_sangria_suprimento, possui_gaveta, fechamento_email, email_enviar_fechamento, "
                              "seta_impressora_padrao, numero_linhas_pular, fechamento_simples) VALUES (1, "
                              "'04 - Genérico', '01 - Normal', TRUE, TRUE, 'S', TRUE, 'gerente@example.com', FALSE, 2, "
                              "'N')"),
                            conexao());
        funcoes::ExecuteSQL(s("INSERT INTO receitas (codigo, nome) VALUES (7, 'VENDA DE SUCATA')"), conexao());
        qvrtest::comoAdministrador(s("INSERT INTO vendedores (codigo, nome, ucuserid) VALUES (3, 'ANA SOUZA', 5)"), conexao());
        RegistrarMenuCaixa(menu, [] { return conexao(); });
    }
    void TearDown() override
    {
        EXPECT_TRUE(UFuncoesGerais::AguardarEnvios(20000));
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        processa();
        platform::RawPrinter::setSink(nullptr);
        platform::Printers::setProvider(nullptr);
        DefinirHost(nullptr);
    }
    QStringList vales() const
    {
        // one file per job in the printer's folder, numbered in the order of the jobs
        std::map<int, QString> porOrdem;
        for (const QFileInfo& f : QDir(spool.filePath(s("Recibo"))).entryInfoList(QDir::Files)) {
            QFile a(f.filePath());
            a.open(QIODevice::ReadOnly);
            porOrdem[f.completeBaseName().section(u'-', -1).toInt()] = QString::fromLatin1(a.readAll());
        }
        QStringList r;
        for (const auto& [n, t] : porOrdem) r << t;
        return r;
    }
    // The register opened with `dinheiro` and the supply's form from the menu (null if it did not open).
    TFrmMovimentoCaixa* suprimentoAberto(const char* dinheiro)
    {
        EXPECT_GT(abrir(dinheiro), 0);
        menu.clicar(kMenuSuprimento);
        return FrmSuprimentoCaixa;
    }
    // A supply of 30,00 typed on a register opened with 100,00, its window active, the focus in the
    // account's code (null if it did not open).
    TFrmMovimentoCaixa* suprimentoDeTrintaNaConta()
    {
        TFrmMovimentoCaixa* suprimento = suprimentoAberto("100,00");
        if (!suprimento) return nullptr;
        QApplication::setActiveWindow(suprimento);
        EXPECT_TRUE(QTest::qWaitForWindowActive(suprimento));
        QTest::keyClicks(suprimento->valores[0], s("30"));
        suprimento->codigoConta->setFocus();
        return suprimento;
    }
    int abrir(const char* dinheiro)
    {
        menu.clicar(kMenuAbertura);
        EXPECT_NE(FrmAberturaCaixa, nullptr);
        if (!FrmAberturaCaixa) return 0;
        EXPECT_EQ(FrmAberturaCaixa->windowTitle(), s("Abertura De Caixa"));
        digita(FrmAberturaCaixa->valores[0], dinheiro);
        FrmAberturaCaixa->confirmar->click();
        processa();
        return valor(s("SELECT MAX(numero) FROM caixa WHERE fechado = 'N'")).toInt();
    }
};

}  // namespace

// The opening typed at once, as the cashier does: the digits replace the "0,00" the form shows.
TEST_F(Formas, TheOpeningAmountTypedAtOnceReplacesTheZero)
{
    platform::ScriptedMessageBox caixas;
    menu.clicar(kMenuAbertura);
    ASSERT_NE(FrmAberturaCaixa, nullptr);
    TFrmAberturaCaixa* f = FrmAberturaCaixa;
    QWidget* alvo = f->focusWidget();
    ASSERT_EQ(alvo, f->valores[0]);
    QTest::keyClicks(alvo, s("100"));
    EXPECT_EQ(f->valores[0]->text(), s("100"));
    EXPECT_EQ(f->total->Valor(), R("100"));
    // Enter moves on to the next amount, whose "0,00" is replaced the same way
    QTest::keyClick(alvo, Qt::Key_Return);
    processa();
    ASSERT_EQ(f->focusWidget(), f->valores[1]);
    QTest::keyClicks(f->focusWidget(), s("5,5"));
    EXPECT_EQ(f->total->Valor(), R("105.50"));
    f->confirmar->click();
    processa();
    const int n = valor(s("SELECT MAX(numero) FROM caixa WHERE fechado = 'N'")).toInt();
    ASSERT_GT(n, 0);
    EXPECT_EQ(Moeda(valor(s("SELECT abertura_dinheiro FROM caixa WHERE numero = :n"), {{s(":n"), n}})), R("100"));
    EXPECT_EQ(Moeda(valor(s("SELECT abertura_total FROM caixa WHERE numero = :n"), {{s(":n"), n}})), R("105.50"));
}

// The cash sales' and the receipts' totals show in two groups of the closing: each figure is the
// same in both, the one the rows add up to.
TEST_F(Formas, TheClosingShowsEachTotalTheSameWherever)
{
    platform::ScriptedMessageBox caixas;
    const int n = abrir("100");
    ASSERT_GT(n, 0);
    funcoes::ExecuteSQL(s("INSERT INTO vendas1 (emissao, tipo, lancado, numero_caixa, estacao, total, dinheiro) VALUES "
                          "(:d, 'V', 'S', :n, 1, 152.42, 152.42)"),
                        {{s(":d"), kHoje}, {s(":n"), n}}, conexao());
    funcoes::ExecuteSQL(s("INSERT INTO caimov1 (numero, data, operacao, estacao, estornado, total, dinheiro) VALUES "
                          "(:n, :d, 'R', 1, 'N', 10, 10)"),
                        {{s(":d"), kHoje}, {s(":n"), n}}, conexao());
    menu.clicar(kMenuFechamento);
    ASSERT_NE(FrmFechamentoCaixa, nullptr);
    std::map<QString, QStringList> mostrados;
    for (CampoValor* c : FrmFechamentoCaixa->findChildren<CampoValor*>()) mostrados[c->objectName()] << c->text();
    EXPECT_EQ(mostrados[s("venda_total")], (QStringList{s("152,42"), s("152,42")}));
    EXPECT_EQ(mostrados[s("receb_total")], (QStringList{s("10,00"), s("10,00")}));
    EXPECT_EQ(Moeda(valor(s("SELECT venda_total FROM caixa WHERE numero = :n"), {{s(":n"), n}})), R("152.42"));
    EXPECT_EQ(Moeda(valor(s("SELECT receb_total FROM caixa WHERE numero = :n"), {{s(":n"), n}})), R("10"));
}

TEST_F(Formas, ANewUsersDayFromTheMenu)
{
    platform::ScriptedMessageBox caixas;
    const int n = abrir("100,00");
    ASSERT_GT(n, 0);
    EXPECT_EQ(FrmAberturaCaixa, nullptr) << "the form closes after the opening";
    EXPECT_EQ(usuario.barra, s("Usuário: ana Caixa: 1 Turno: 1"));
    EXPECT_EQ(caixas.last().text, s("Caixa Aberto !"));
    EXPECT_EQ(valor(s("SELECT codigo_vendedor FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toInt(), 3);
    EXPECT_EQ(Moeda(valor(s("SELECT abertura_total FROM caixa WHERE numero = :n"), {{s(":n"), n}})), R("100"));
    ASSERT_EQ(vales().size(), 1);
    EXPECT_TRUE(vales()[0].contains(s("ABERTURA")));
    // the menu refuses a second opening
    caixas.clear();
    menu.clicar(kMenuAbertura);
    EXPECT_EQ(FrmAberturaCaixa, nullptr);
    EXPECT_EQ(caixas.last().text, kCaixaAberto);

    menu.clicar(kMenuSangria);
    ASSERT_NE(FrmSangriaCaixa, nullptr);
    TFrmMovimentoCaixa* sangria = FrmSangriaCaixa;
    caixas.clear();
    digita(sangria->valores[0], "0,004");
    sangria->confirmar->click();
    EXPECT_EQ(caixas.last().text, s("Valor inválido !"));
    digita(sangria->valores[0], "20");
    digita(sangria->valores[1], "5,50");
    EXPECT_EQ(sangria->total->Valor(), R("25.50"));
    sangria->historico->setText(s("TROCO PARA O BANCO"));
    sangria->confirmar->click();
    EXPECT_EQ(caixas.last().text, s("Sangria efetuada com sucesso!"));
    EXPECT_EQ(FrmSangriaCaixa, sangria) << "from the menu the form stays for the next one";
    EXPECT_EQ(sangria->total->Valor(), Currency());

    menu.clicar(kMenuSuprimento);
    ASSERT_NE(FrmSuprimentoCaixa, nullptr);
    TFrmMovimentoCaixa* suprimento = FrmSuprimentoCaixa;
    digita(suprimento->valores[0], "30");
    suprimento->codigoConta->setText(s("99"));
    caixas.clear();
    suprimento->CodigoEditado();
    EXPECT_EQ(caixas.last().text, s("Código não encontrado!"));
    EXPECT_TRUE(suprimento->codigoConta->text().isEmpty());
    suprimento->codigoConta->setText(s("7"));
    suprimento->CodigoEditado();
    EXPECT_EQ(suprimento->nomeConta->text(), s("VENDA DE SUCATA"));
    suprimento->confirmar->click();
    EXPECT_EQ(caixas.last().text, s("Suprimento efetuada com sucesso!"));
    EXPECT_EQ(valor(s("SELECT nome_receita FROM caimov1 WHERE operacao = 'U'")).toString(), s("VENDA DE SUCATA"));
    const QStringList v = vales();
    // opening, withdrawal and its drawer kick, supply and its drawer kick
    ASSERT_EQ(v.size(), 5);
    EXPECT_TRUE(v[1].contains(s("SANGRIA DE CAIXA")));
    EXPECT_TRUE(v[2].endsWith(QString::fromLatin1("\x1B\x70\x00\x40\xF0", 5)));
    EXPECT_TRUE(v[3].contains(s("SUPRIMENTO DE CAIXA")));
    EXPECT_TRUE(v[3].contains(s("7 - VENDA DE SUCATA")));

    menu.clicar(kMenuFechamento);
    ASSERT_NE(FrmFechamentoCaixa, nullptr);
    TFrmFechamentoCaixa* fechamento = FrmFechamentoCaixa;
    EXPECT_EQ(fechamento->campos.at(s("fechamento"))->Valor(), R("104.50"));
    EXPECT_EQ(fechamento->campos.at(s("dinheiro"))->Valor(), R("110"));
    fechamento->DescricaoOutros->setText(s("Vale"));
    EXPECT_EQ(fechamento->legendaOutrosVendas->text(), s("Vale"));
    caixas.clear();
    caixas.answer(false);
    fechamento->confirmar->click();
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("N"));
    caixas.answer(true);
    RelogioNegocio::DefinirDataForcada(kHoje);  // as the reopening tool leaves it
    fechamento->confirmar->click();
    processa();
    EXPECT_FALSE(RelogioNegocio::DataForcada().has_value());
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("S"));
    EXPECT_EQ(vTurno, 2);
    EXPECT_EQ(usuario.fechamentos, 1);
    EXPECT_EQ(FrmSangriaCaixa, nullptr);
    EXPECT_EQ(FrmSuprimentoCaixa, nullptr);
    EXPECT_EQ(FrmFechamentoCaixa, nullptr);
    ASSERT_EQ(vales().size(), 6);
    EXPECT_TRUE(vales()[5].contains(s("Vale...............:")));
    ASSERT_TRUE(UFuncoesGerais::AguardarEnvios(20000));
    ASSERT_EQ(servidor->messages().size(), 1u);
    EXPECT_NE(qvrtest::htmlPartOf(servidor->messages()[0].data).find("104,50"), std::string::npos);
    // the caption of "others" is remembered for the next closing
    abrir("10");
    menu.clicar(kMenuFechamento);
    ASSERT_NE(FrmFechamentoCaixa, nullptr);
    EXPECT_EQ(FrmFechamentoCaixa->DescricaoOutros->text(), s("Vale"));
}

// The drawer is counted, not confirmed: the counted field starts empty, the difference to the
// register's cash shows as it is typed and is told before closing; the register keeps its figure.
TEST_F(Formas, TheClosingAsksTheCountedCashAndShowsTheDifference)
{
    platform::ScriptedMessageBox caixas;
    const int n = abrir("100");
    ASSERT_GT(n, 0);
    funcoes::ExecuteSQL(s("INSERT INTO vendas1 (emissao, tipo, lancado, numero_caixa, estacao, total, dinheiro, troco) "
                          "VALUES (:d, 'V', 'S', :n, 1, 59.80, 100, 40.20)"),
                        {{s(":d"), kHoje}, {s(":n"), n}}, conexao());
    menu.clicar(kMenuFechamento);
    ASSERT_NE(FrmFechamentoCaixa, nullptr);
    TFrmFechamentoCaixa* f = FrmFechamentoCaixa;
    EXPECT_EQ(f->campos.at(s("dinheiro"))->Valor(), R("159.80"));
    EXPECT_TRUE(f->contado->text().isEmpty());
    EXPECT_EQ(f->diferenca->text(), s("Conte o dinheiro da gaveta e informe-o acima."));
    // confirmed without counting: asked, "Não" closes nothing
    caixas.clear();
    caixas.answer(false);
    f->confirmar->click();
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, s("O dinheiro contado na gaveta não foi informado. Deseja fechar o caixa sem conferir?"));
    EXPECT_FALSE(caixas.last().defaultYes);
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("N"));
    // a short drawer: the difference shown as typed and told before closing
    f->contado->setFocus();
    QTest::keyClicks(f->contado, s("134,90"));
    EXPECT_EQ(f->diferenca->text(), s("-24,90 (falta na gaveta)"));
    caixas.clear();
    caixas.answer(false);
    f->confirmar->click();
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(s("O dinheiro contado (134,90) difere do dinheiro do caixa (159,80): faltam 24,90.")))
        << caixas.last().text.toStdString();
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("N"));
    // the drawer agrees: only the closing's own question
    f->contado->selectAll();
    QTest::keyClicks(f->contado, s("159,80"));
    EXPECT_EQ(f->diferenca->text(), s("0,00 (confere com o dinheiro do caixa)"));
    caixas.clear();
    caixas.answer(true);
    f->confirmar->click();
    processa();
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.shown().front().text, s("Deseja realmente fechar o caixa?"));
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("S"));
    EXPECT_EQ(Moeda(valor(s("SELECT dinheiro FROM caixa WHERE numero = :n"), {{s(":n"), n}})), R("159.80"));
}

// The closing's question as the cashier meets it, the program's real boxes. Read with Enter as each
// shows: the question, then "Caixa Fechado !", one after the other, the register closed and the form
// gone. An answer typed at the register's window as the question opens (before the window manager
// gives the box the focus) is no answer, and reaches no field under it: the question waits, the
// register stays open and the counted cash as typed.
TEST_F(Formas, TheClosingsQuestionAsARealBox)
{
    const struct {
        const char* teclas;
        bool lidas;           // each box read with Enter as it shows
        const char* fechado;
        const char* vistas;
    } casos[] = {{"Alt+C ~150", true, "S", "Deseja realmente fechar o caixa?|Caixa Fechado !"},
                 {"Alt+C ~150 S ~100 Return", false, "N", "Deseja realmente fechar o caixa?"},
                 {"Alt+C N ~150", false, "N", "Deseja realmente fechar o caixa?"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        const int n = abrir("100");
        ASSERT_GT(n, 0);
        menu.clicar(kMenuFechamento);
        ASSERT_NE(FrmFechamentoCaixa, nullptr);
        QPointer<TFrmFechamentoCaixa> f = FrmFechamentoCaixa;
        QApplication::setActiveWindow(f->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
        f->contado->setFocus();
        QTest::keyClicks(f->contado, s("100"));
        QStringList vistas;
        int sobrepostas = 0;
        {
            std::optional<qvrtest::CaixasVistas> lidas;
            if (c.lidas) lidas.emplace();
            platform::MessageBoxHost* anterior = platform::messageBoxHost();
            platform::setMessageBoxHost(platform::windowMessageBoxHost());
            qvrtest::Balconista caixa(f->window()->windowHandle(), s(c.teclas));
            // the box still waiting once the keys end: read, then Esc; boxes read as they show are
            // answered first, however late the reader gets its turn on a loaded machine
            caixa.antesDeFechar = [&] {
                if (lidas) (void)lidas->Respondidas();
                if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    vistas << b->text();
                    QTest::keyClick(b->windowHandle(), Qt::Key_Escape);
                }
            };
            EXPECT_TRUE(caixa.Digitar());
            EXPECT_EQ(caixa.abertasAoFim, QStringList());
            if (lidas) {
                EXPECT_TRUE(lidas->Respondidas());
                vistas = lidas->vistas;
                sobrepostas = lidas->sobrepostas;
            }
            platform::setMessageBoxHost(anterior);
        }
        // the closing's mail goes out in the background and says so when sent: its notice is this
        // case's, not a box over the next case's keys; asked by the mail's thread while this case's
        // boxes were real ones, it may come up as a real box while it is waited for (on one core, as
        // a rule): read with its Enter, or the wait never ends
        {
            qvrtest::CaixasVistas doEmail;
            EXPECT_TRUE(UFuncoesGerais::AguardarEnvios(20000));
            EXPECT_TRUE(doEmail.Respondidas());
        }
        EXPECT_EQ(vistas.join(u'|'), s(c.vistas));
        EXPECT_EQ(sobrepostas, 0);
        EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s(c.fechado));
        if (*c.fechado == 'N') {
            ASSERT_FALSE(f.isNull());
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->contado->text(), s("100,00"));
            f->close();
            processa();
            funcoes::ExecuteSQL(s("UPDATE caixa SET fechado = 'S' WHERE numero = :n"), {{s(":n"), n}}, conexao());
        } else {
            EXPECT_TRUE(f.isNull() || !f->isVisible());
        }
    }
}

TEST_F(Formas, AMovementSinceTheTotalsWereShownIsShownAgain)
{
    platform::ScriptedMessageBox caixas;
    const int n = abrir("100");
    menu.clicar(kMenuFechamento);
    ASSERT_NE(FrmFechamentoCaixa, nullptr);
    inserir(s("caimov1"), s("lancamento"), {{s("numero"), n}, {s("data"), kHoje}, {s("operacao"), s("U")},
                                           {s("estacao"), 1}, {s("estornado"), s("N")}, {s("total"), s("7")},
                                           {s("dinheiro"), s("7")}});
    caixas.clear();
    caixas.answer(true);
    FrmFechamentoCaixa->confirmar->click();
    EXPECT_EQ(caixas.last().text, kTotaisAlterados);
    EXPECT_EQ(FrmFechamentoCaixa->campos.at(s("fechamento"))->Valor(), R("107"));
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("N"));
    caixas.answer(true);
    FrmFechamentoCaixa->confirmar->click();
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("S"));
}

TEST_F(Formas, ARefusedMailLoginIsReportedAndTheRegisterStillCloses)
{
    qvrtest::SmtpScript r;
    r.refuseLogin = true;
    servidor->setScript(r);
    platform::ScriptedMessageBox caixas;
    const int n = abrir("50");
    menu.clicar(kMenuFechamento);
    ASSERT_NE(FrmFechamentoCaixa, nullptr);
    caixas.answer(true);
    FrmFechamentoCaixa->confirmar->click();
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("S"));
    ASSERT_TRUE(UFuncoesGerais::AguardarEnvios(20000));
    bool relatado = false;
    for (const auto& c : caixas.shown()) {
        relatado = relatado || c.text.startsWith(s("Erro na autenticação de usuário: "));
        EXPECT_FALSE(c.text.contains(s("segredo")));
    }
    EXPECT_TRUE(relatado);
    EXPECT_TRUE(servidor->messages().empty());
}

// A station whose receipt printer prints no cash vouchers, or a new one that has chosen none: the
// closing says it was not printed and where the printer is chosen, and prints nothing; "00 - Não
// Imprimir Recibo" says nothing.
TEST_F(Formas, AClosingNotPrintedIsSaidSo)
{
    struct Caso {
        const char* impressora;  // nullptr: none chosen
        const char* aviso;       // nullptr: no word of printing
    };
    const Caso casos[] = {
        {"01 - Padrão Windows",
         "O fechamento não foi impresso: a Impressora De Recibos desta estação (01 - Padrão Windows) não imprime os "
         "comprovantes do caixa. Escolha \"04 - Genérico\" nos parâmetros do Caixa."},
        {nullptr,
         "O fechamento não foi impresso: nenhuma Impressora De Recibos foi escolhida para esta estação. Escolha \"04 - "
         "Genérico\" nos parâmetros do Caixa."},
        {"00 - Não Imprimir Recibo", nullptr},
    };
    funcoes::ExecuteSQL(s("UPDATE parametros_caixa SET fechamento_simples = 'S'"), conexao());
    for (const Caso& c : casos) {
        funcoes::ExecuteSQL(s("UPDATE parametros_caixa SET impressora = :i"),
                            {{s(":i"), c.impressora ? QVariant(s(c.impressora)) : QVariant()}}, conexao());
        platform::ScriptedMessageBox caixas;
        abrir("80");
        const auto antes = vales().size();
        menu.clicar(kMenuFechamento);
        ASSERT_NE(FrmFechamentoCaixaSimples, nullptr);
        digita(FrmFechamentoCaixaSimples->contado, "80");  // the drawer counted
        FrmFechamentoCaixaSimples->confirmar->click();
        processa();
        QStringList textos;
        for (const auto& m : caixas.shown()) textos << m.text;
        if (c.aviso)
            EXPECT_TRUE(textos.contains(s(c.aviso))) << qPrintable(textos.join(u'|'));
        else
            EXPECT_FALSE(textos.join(u'|').contains(s("não foi impresso"))) << qPrintable(textos.join(u'|'));
        EXPECT_EQ(caixas.last().text, s("Caixa Fechado !"));
        EXPECT_EQ(vales().size(), antes);
    }
}

TEST_F(Formas, TheSimpleClosingAndAClearedReopening)
{
    funcoes::ExecuteSQL(s("UPDATE parametros_caixa SET fechamento_simples = 'S'"), conexao());
    platform::ScriptedMessageBox caixas;
    const int n = abrir("80");
    RelogioNegocio::DefinirDataForcada(kHoje);
    menu.clicar(kMenuFechamento);
    EXPECT_EQ(FrmFechamentoCaixa, nullptr);
    ASSERT_NE(FrmFechamentoCaixaSimples, nullptr);
    EXPECT_EQ(FrmFechamentoCaixaSimples->campos.at(s("fechamento"))->Valor(), R("80"));
    EXPECT_TRUE(FrmFechamentoCaixaSimples->contado->text().isEmpty());
    digita(FrmFechamentoCaixaSimples->contado, "80");
    EXPECT_EQ(FrmFechamentoCaixaSimples->diferenca->text(), s("0,00 (confere com o dinheiro do caixa)"));
    FrmFechamentoCaixaSimples->confirmar->click();
    processa();
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("S"));
    EXPECT_EQ(caixas.last().text, s("Caixa Fechado !"));
    EXPECT_FALSE(RelogioNegocio::DataForcada().has_value());
    ASSERT_EQ(vales().size(), 2);
    EXPECT_TRUE(vales()[1].contains(QString::fromLatin1("\x1B\x77")));
    EXPECT_TRUE(servidor->messages().empty());
}

TEST_F(Formas, AFailedOpeningVoucherLeavesOneOpenRegisterAndNoForm)
{
    platform::CaptureSink falha;
    falha.failWith(s("impressora desligada"));
    platform::ScriptedMessageBox caixas;
    const int n = abrir("100");
    ASSERT_GT(n, 0);
    EXPECT_EQ(FrmAberturaCaixa, nullptr);
    EXPECT_EQ(valor(s("SELECT COUNT(*) FROM caixa WHERE fechado = 'N'")).toInt(), 1);
    bool erro = false;
    for (const auto& c : caixas.shown()) erro = erro || c.text.contains(s("impressora desligada"));
    EXPECT_TRUE(erro);
    EXPECT_EQ(platform::Printers::current(), s("Recibo"));
}

TEST_F(Formas, AUserWithoutASellerInPointOfSaleMode)
{
    funcoes::ExecuteSQL(s("DELETE FROM vendedores"), conexao());
    funcoes::ExecuteSQL(s("DELETE FROM parametros_venda"), conexao());
    funcoes::ExecuteSQL(s("INSERT INTO parametros_venda (estacao, modo_pdv) VALUES (1, TRUE)"), conexao());
    platform::ScriptedMessageBox caixas;
    menu.clicar(kMenuAbertura);
    processa();
    EXPECT_EQ(FrmAberturaCaixa, nullptr);
    EXPECT_EQ(caixas.last().text, s("Usuário não está vinculado a um vendedor, verifique!"));
    EXPECT_EQ(valor(s("SELECT COUNT(*) FROM caixa")).toInt(), 0);
    funcoes::ExecuteSQL(s("DELETE FROM parametros_venda"), conexao());
}

namespace {
// Keys as a user presses them, into the widget that has the focus.
QWidget* focado(QWidget* janela)
{
    janela->activateWindow();
    QApplication::setActiveWindow(janela);
    processa();
    return QApplication::focusWidget();
}
}  // namespace

TEST_F(Formas, AmountsTypedFromTheKeyboardAreRecordedAsTheyRead)
{
    platform::ScriptedMessageBox caixas;
    menu.clicar(kMenuAbertura);
    ASSERT_NE(FrmAberturaCaixa, nullptr);
    ASSERT_EQ(focado(FrmAberturaCaixa), FrmAberturaCaixa->valores[0]);
    EXPECT_EQ(FrmAberturaCaixa->valores[0]->selectedText(), s("0,00")) << "the whole text is selected";
    QTest::keyClicks(QApplication::focusWidget(), s("200"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(FrmAberturaCaixa->valores[0]->text(), s("200,00"));
    EXPECT_EQ(QApplication::focusWidget(), FrmAberturaCaixa->valores[1]) << "Enter moves to the next field";
    FrmAberturaCaixa->confirmar->click();
    processa();
    EXPECT_EQ(FrmAberturaCaixa, nullptr);
    EXPECT_EQ(Moeda(valor(s("SELECT abertura_dinheiro FROM caixa WHERE fechado = 'N'"))), R("200"));

    menu.clicar(kMenuSangria);
    ASSERT_NE(FrmSangriaCaixa, nullptr);
    TFrmMovimentoCaixa* sangria = FrmSangriaCaixa;
    ASSERT_EQ(focado(sangria), sangria->valores[0]);
    // one field per way of typing: digits, a decimal, cents, a paste, a Backspace, letters refused
    struct Caso {
        const char* teclas;
        bool colar;
        bool apagarUltimo;
        const char* mostrado;
    } casos[] = {{"50", false, false, "50,00"},      {"50,5", false, false, "50,50"},
                 {"0,01", false, false, "0,01"},     {"1.234,56", true, false, "1.234,56"},
                 {"123", false, true, "12,00"},      {"abc", false, false, "0,00"}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(casos[i].teclas);
        QWidget* f = QApplication::focusWidget();
        ASSERT_EQ(f, sangria->valores[i]);
        if (casos[i].colar) {
            QApplication::clipboard()->setText(s(casos[i].teclas));
            QTest::keySequence(f, QKeySequence::Paste);
        } else {
            QTest::keyClicks(f, s(casos[i].teclas));
        }
        if (casos[i].apagarUltimo) QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClick(f, Qt::Key_Return);
        EXPECT_EQ(sangria->valores[i]->text(), s(casos[i].mostrado));
    }
    EXPECT_EQ(sangria->total->Valor(), R("1347.07"));
    // a text that is not an amount is named by its field and keeps the focus
    sangria->valores[1]->setText(s("1.2.3"));
    caixas.clear();
    sangria->confirmar->click();
    EXPECT_EQ(caixas.last().text, s("Valor inválido em \"Cheque-Bom\" !"));
    EXPECT_EQ(valor(s("SELECT COUNT(*) FROM caimov1")).toInt(), 0);
    sangria->valores[1]->setText(s("50,50"));
    sangria->confirmar->click();
    EXPECT_EQ(caixas.last().text, s("Sangria efetuada com sucesso!"));
    QSqlQuery q(conexao());
    ASSERT_TRUE(q.exec(s("SELECT dinheiro, cheque_bom, cheque_pre, cartao, ticket, outros, total FROM caimov1 "
                         "WHERE operacao = 'G'")));
    ASSERT_TRUE(q.next());
    const char* const gravados[] = {"50", "50.5", "0.01", "1234.56", "12", "0", "1347.07"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Moeda(q.value(i)), R(gravados[i])) << i;

    menu.clicar(kMenuSuprimento);
    ASSERT_NE(FrmSuprimentoCaixa, nullptr);
    ASSERT_EQ(focado(FrmSuprimentoCaixa), FrmSuprimentoCaixa->valores[0]);
    QTest::keyClicks(QApplication::focusWidget(), s("100"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    FrmSuprimentoCaixa->confirmar->click();
    EXPECT_EQ(Moeda(valor(s("SELECT total FROM caimov1 WHERE operacao = 'U'"))), R("100"));
}

// The account's search opened by F6 in the supply's code takes the name typed right behind the key,
// and its Enter: the supply confirmed is posted under the account found.
TEST_F(Formas, TheAccountSearchTakesTheNameTypedBehindItsKey)
{
    platform::ScriptedMessageBox caixas;
    TFrmMovimentoCaixa* suprimento = suprimentoDeTrintaNaConta();
    ASSERT_NE(suprimento, nullptr);
    qvrtest::Balconista caixa(suprimento->windowHandle(), s("F6 VENDA Return ~100"));
    ASSERT_TRUE(caixa.Digitar());
    EXPECT_EQ(caixa.abertasAoFim, QStringList());
    EXPECT_EQ(QApplication::focusWidget(), suprimento->confirmar);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(valor(s("SELECT codigo_receita || ':' || nome_receita || ':' || total FROM caimov1 WHERE operacao = 'U'"))
                  .toString(),
              s("7:VENDA DE SUCATA:30.00"));
}

// The Enter that confirms typed right behind the search's own, both waiting in the window system's
// queue as the search closes (handed to the supply's window in one turn, before the search has
// returned): the second reaches the button the search's choice focuses, not the account's code.
TEST_F(Formas, TheEnterTypedRightBehindTheSearchsOwnConfirms)
{
    platform::ScriptedMessageBox caixas;
    TFrmMovimentoCaixa* suprimento = suprimentoDeTrintaNaConta();
    ASSERT_NE(suprimento, nullptr);
    qvrtest::Balconista caixa(suprimento->windowHandle(), s("F6 VENDA"));
    caixa.antesDeFechar = [&] {
        for (int i = 0; i < 2; ++i) QTest::keyClick(suprimento->windowHandle(), Qt::Key_Return);
    };
    ASSERT_TRUE(caixa.Digitar());
    EXPECT_EQ(caixa.abertasAoFim, QStringList());
    EXPECT_TRUE(QTest::qWaitFor([&] { return valor(s("SELECT COUNT(*) FROM caimov1 WHERE operacao = 'U'")).toInt() > 0; }, 2000));
    EXPECT_EQ(valor(s("SELECT codigo_receita || ':' || nome_receita || ':' || total FROM caimov1 WHERE operacao = 'U'"))
                  .toString(),
              s("7:VENDA DE SUCATA:30.00"));
}

// The confirming key pressed twice in a burst, or once more while the success box is up (real
// boxes, each read as it shows): one supply is posted, and the window is ready for the next one.
TEST_F(Formas, AConfirmationPressedTwicePostsOneMovement)
{
    const char* const casos[] = {"Return Return ~150", "Alt+C Alt+C ~150", "Alt+C ~40 Alt+C ~150",
                                 "Return ~40 Return ~40 Return ~150"};
    for (const char* teclas : casos) {
        SCOPED_TRACE(teclas);
        funcoes::ExecuteSQL(s("DELETE FROM caimov1; UPDATE caixa SET fechado = 'S'"), conexao());
        platform::ScriptedMessageBox roteiro;
        TFrmMovimentoCaixa* suprimento = suprimentoDeTrintaNaConta();
        ASSERT_NE(suprimento, nullptr);
        suprimento->confirmar->setFocus();
        QStringList vistas;
        {
            qvrtest::CaixasVistas lidas;
            qvrtest::Balconista caixa(suprimento->windowHandle(), s(teclas));
            caixa.antesDeFechar = [&] { (void)lidas.Respondidas(); };
            EXPECT_TRUE(caixa.Digitar());
            EXPECT_EQ(caixa.abertasAoFim, QStringList());
            EXPECT_TRUE(lidas.Respondidas());
            vistas = lidas.vistas;
            EXPECT_EQ(lidas.sobrepostas, 0);
        }
        EXPECT_EQ(valor(s("SELECT COUNT(*) FROM caimov1 WHERE operacao = 'U'")).toInt(), 1);
        EXPECT_EQ(vistas.value(0), s("Suprimento efetuada com sucesso!"));
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        processa();
    }
}

// A withdrawal's and a supply's window left open while the register is closed (the simple closing
// leaves them open): the money typed goes into the register open when it is confirmed, not refused as
// "not open" for the one the window first saw; after the next opening, the window brought forward
// by the menu; after the manager's reopening of the first one (which says nothing to the windows),
// the window confirmed where it stands.
TEST_F(Formas, AWindowLeftOpenOverAClosingPostsIntoTheRegisterOpenAtItsConfirmation)
{
    struct Caso {
        const QString& menu;
        TFrmMovimentoCaixa* const& janela;
        const char* operacao;
        const char* sucesso;
    } casos[] = {{kMenuSangria, FrmSangriaCaixa, "G", "Sangria efetuada com sucesso!"},
                 {kMenuSuprimento, FrmSuprimentoCaixa, "U", "Suprimento efetuada com sucesso!"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operacao);
        platform::ScriptedMessageBox caixas;
        const int antigo = abrir("100");
        ASSERT_GT(antigo, 0);
        menu.clicar(c.menu);
        TFrmMovimentoCaixa* f = c.janela;
        ASSERT_NE(f, nullptr);
        const auto confirmar = [&](const char* valor) {
            EXPECT_EQ(focado(f), f->valores[0]);
            QTest::keyClicks(QApplication::focusWidget(), s(valor));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            caixas.clear();
            f->confirmar->click();
            EXPECT_EQ(caixas.last().text, s(c.sucesso)) << caixas.last().text.toStdString();
        };
        const auto movimentos = [&] {
            return valor(s("SELECT string_agg(numero || '/' || total, ',' ORDER BY lancamento) FROM caimov1 WHERE "
                           "operacao = :o"),
                         {{s(":o"), s(c.operacao)}})
                .toString();
        };
        funcoes::ExecuteSQL(s("UPDATE caixa SET fechado = 'S' WHERE numero = :n"), {{s(":n"), antigo}}, conexao());
        const int novo = abrir("50");
        ASSERT_GT(novo, antigo);
        menu.clicar(c.menu);
        ASSERT_EQ(c.janela, f);
        confirmar("20");
        EXPECT_EQ(valor(s("SELECT turno FROM caimov1 WHERE operacao = :o"), {{s(":o"), s(c.operacao)}}).toInt(), vTurno);
        EXPECT_EQ(movimentos(), QString::number(novo) + s("/20.00"));

        funcoes::ExecuteSQL(s("UPDATE caixa SET fechado = 'S' WHERE numero = :n"), {{s(":n"), novo}}, conexao());
        funcoes::ExecuteSQL(s("UPDATE caixa SET fechado = 'N' WHERE numero = :n"), {{s(":n"), antigo}}, conexao());
        confirmar("30");
        EXPECT_EQ(movimentos(), QString::number(novo) + s("/20.00,") + QString::number(antigo) + s("/30.00"));
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        processa();
        funcoes::ExecuteSQL(s("UPDATE caixa SET fechado = 'S'"), conexao());
    }
}

// A withdrawal or supply window already open from the main menu, behind another child window (the
// sale screen), asked again by the menu or by the sale screen's own command: it comes in front and
// the amount typed next is its own, none of it in the sale screen's field.
TEST_F(Formas, AWindowOpenBehindAnotherComesToTheFrontWhenAskedAgain)
{
    // the sale screen shows the register's forms modal over itself
    struct MenuTela : MenuCaixa {
        void Adicionar(const QString&, std::function<void()>) override {}
        void MostrarForm(QWidget* f) override
        {
            f->setAttribute(Qt::WA_DeleteOnClose);
            funcoes::MostrarModalDigitado(*f);
        }
    };
    struct MenuArea : Menu {
        QMdiArea* area = nullptr;
        void MostrarForm(QWidget* f) override { funcoes::MostrarNaAreaMdi(area, f); }
    };
    struct Caso {
        const char* nome;
        TFrmMovimentoCaixa* const& janela;
        std::function<void(MenuCaixa&, MenuCaixa&)> pedir;
    } casos[] = {
        {"sangria pelo menu", FrmSangriaCaixa, [](MenuCaixa& m, MenuCaixa&) { AbrirSangriaCaixa(m, conexao()); }},
        {"sangria pela tela de venda", FrmSangriaCaixa,
         [](MenuCaixa&, MenuCaixa& t) { AbrirSangriaCaixa(t, conexao(), true); }},
        {"suprimento pelo menu", FrmSuprimentoCaixa, [](MenuCaixa& m, MenuCaixa&) { AbrirSuprimentoCaixa(m, conexao()); }},
        {"suprimento pela tela de venda", FrmSuprimentoCaixa,
         [](MenuCaixa&, MenuCaixa& t) { AbrirSuprimentoCaixa(t, conexao(), true); }},
    };
    ASSERT_GT(abrir("100"), 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QMdiArea area;
        area.resize(1200, 650);
        area.show();
        QApplication::setActiveWindow(&area);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        MenuArea principal;
        principal.area = &area;
        MenuTela tela;
        c.pedir(principal, principal);
        TFrmMovimentoCaixa* f = c.janela;
        ASSERT_NE(f, nullptr);
        processa();
        auto* venda = new QWidget;
        auto* produto = new QLineEdit(venda);
        QMdiSubWindow* janelaVenda = funcoes::MostrarNaAreaMdi(&area, venda);
        produto->setFocus();
        processa();
        ASSERT_EQ(area.activeSubWindow(), janelaVenda);
        c.pedir(principal, tela);
        processa();
        EXPECT_EQ(c.janela, f);
        EXPECT_EQ(area.activeSubWindow(), funcoes::JanelaMdiDe(f));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), s("2"));
        EXPECT_EQ(focado(f), f->valores[0]);
        EXPECT_NE(f->valores[0]->text(), s("0,00"));
        EXPECT_EQ(produto->text(), QString());
        funcoes::JanelaMdiDe(f)->close();
        processa();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(c.janela, nullptr);
    }
}

// A code scanned into an amount, or amounts whose sum no money column holds: the field is named
// before anything is posted (the server's refusal never reaches the cashier), what was typed stays,
// and the largest amount a column holds is posted as typed.
TEST_F(Formas, AnAmountNoColumnHoldsIsNamedBeforeThePosting)
{
    platform::ScriptedMessageBox caixas;
    TFrmMovimentoCaixa* suprimento = suprimentoAberto("10");
    ASSERT_NE(suprimento, nullptr);
    struct Caso {
        const char* dinheiro;
        const char* chequeBom;
        const char* mensagem;  // nullptr: posted
    } casos[] = {
        {"1154030042732", "", "Valor acima do permitido em \"Dinheiro\" (até 999.999.999.999,99) !"},
        {"1.000.000.000.000,00", "", "Valor acima do permitido em \"Dinheiro\" (até 999.999.999.999,99) !"},
        {"5", "7890123456789", "Valor acima do permitido em \"Cheque-Bom\" (até 999.999.999.999,99) !"},
        {"600.000.000.000,00", "400.000.000.000,00",
         "Os valores de \"Dinheiro\" e \"Cheque-Bom\" somam mais do que cabe em \"Total\" (até 999.999.999.999,99) ! "
         "Corrija-os."},
        // both within the money type, their sum past it: the total is not summed as they are typed
        {"600000000000000", "400000000000000", "Valor acima do permitido em \"Dinheiro\" (até 999.999.999.999,99) !"},
        {"999.999.999.999,99", "", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dinheiro);
        ASSERT_EQ(focado(suprimento), suprimento->valores[0]);
        QTest::keyClicks(QApplication::focusWidget(), s(c.dinheiro));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), s(c.chequeBom));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const int antes = valor(s("SELECT COUNT(*) FROM caimov1 WHERE operacao = 'U'")).toInt();
        caixas.clear();
        // the button's letter presses it as a click does, a moment later
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QTest::qWaitFor([&] { return !caixas.shown().empty(); }, 5000);
        ASSERT_FALSE(caixas.shown().empty());
        if (!c.mensagem) {
            EXPECT_EQ(caixas.last().text, s("Suprimento efetuada com sucesso!"));
            EXPECT_EQ(Moeda(valor(s("SELECT total FROM caimov1 WHERE operacao = 'U'"))), R("999999999999.99"));
            continue;
        }
        EXPECT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.last().text, s(c.mensagem));
        EXPECT_EQ(valor(s("SELECT COUNT(*) FROM caimov1 WHERE operacao = 'U'")).toInt(), antes);
        EXPECT_EQ(suprimento->valores[0]->Valor(), funcoes::LerValorDigitado(s(c.dinheiro)).value_or(Currency())) << "what was typed stays";
        suprimento->Iniciar();
    }
}

// A withdrawal's and a supply's commit answered to no one, the connection not made again (the
// server out of reach), the server having posted them: the cashier reads that whether the money
// was posted is not known and what to check, never the failure that had it posted again; the
// amounts stay typed.
TEST_F(Formas, AMovementWhoseOutcomeIsUnknownIsNotToldFailed)
{
    platform::ScriptedMessageBox caixas;
    ASSERT_GT(abrir("100"), 0);
    qvrtest::ProxyCommit proxy;
    for (const DescritorMovimento* d : {&kSangria, &kSuprimento}) {
        SCOPED_TRACE(d->titulo);
        proxy.ComConexao(s("caixa_incerto"), [&](QSqlDatabase db) {
            TFrmMovimentoCaixa f(*d, db);
            f.show();
            digita(f.valores[0], "20");
            caixas.clear();
            proxy.CortarProximoCommit();
            proxy.RecusarLigacoes(true);
            f.confirmar->click();
            proxy.RecusarLigacoes(false);
            ASSERT_EQ(caixas.shown().size(), 1u);
            EXPECT_TRUE(caixas.last().text.startsWith(s("A conexão com o banco de dados caiu enquanto ") +
                                                      QString::fromUtf8(d->gravando)))
                << caixas.last().text.toStdString();
            EXPECT_FALSE(caixas.last().text.contains(s("Ocorreu um erro"))) << caixas.last().text.toStdString();
            EXPECT_EQ(f.valores[0]->Valor(), R("20"));
        });
    }
    EXPECT_EQ(proxy.Cortes(), 2);
    EXPECT_EQ(valor(s("SELECT string_agg(operacao || '/' || total::text, ',' ORDER BY lancamento) FROM caimov1 WHERE "
                      "operacao IN ('G', 'U')"))
                  .toString(),
              s("G/20.00,U/20.00"));
}

// The register's opening and closing whose commit's answer is lost, the connection then not made
// again (the server out of reach), the server having written them: the cashier reads that whether
// the register was opened (closed) is not known and what to check; the form stays with its amounts.
TEST_F(Formas, AnOpeningAndAClosingWhoseOutcomeIsUnknownAreNotToldFailed)
{
    platform::ScriptedMessageBox caixas;
    qvrtest::ProxyCommit proxy;
    // `acao` confirms after `cortar`: the next commit's answer is lost, the connection not made again
    const auto semResposta = [&](const std::function<void(QSqlDatabase, const std::function<void()>&)>& acao,
                                 const QString& gravando) {
        caixas.clear();
        proxy.ComConexao(s("caixa_abertura_incerta"), [&](QSqlDatabase db) {
            acao(db, [&] {
                caixas.clear();
                proxy.CortarProximoCommit();
                proxy.RecusarLigacoesAoCortar();
            });
            proxy.RecusarLigacoes(false);
        });
        ASSERT_FALSE(caixas.shown().empty());
        const QString m = caixas.shown().back().text;
        EXPECT_TRUE(m.startsWith(s("A conexão com o banco de dados caiu enquanto ") + gravando)) << m.toStdString();
        EXPECT_TRUE(m.contains(s(" Confira "))) << m.toStdString();
    };
    semResposta([&](QSqlDatabase db, const std::function<void()>& cortar) {
        TFrmAberturaCaixa f(db);
        f.show();
        digita(f.valores[0], "100");
        cortar();
        f.confirmar->click();
        EXPECT_EQ(f.valores[0]->Valor(), R("100"));  // the amount stays
    }, s("a abertura do caixa era gravada"));
    const int n = valor(s("SELECT MAX(numero) FROM caixa WHERE fechado = 'N'")).toInt();
    ASSERT_GT(n, 0);
    vNumeroCaixa = n;
    semResposta([&](QSqlDatabase db, const std::function<void()>& cortar) {
        TFrmFechamentoCaixa f(db);
        ASSERT_TRUE(f.Preparar());
        f.show();
        f.contado->setFocus();
        QTest::keyClicks(f.contado, s("100"));
        cortar();
        caixas.answer(true);  // "Deseja realmente fechar o caixa?"
        f.confirmar->click();
    }, s("o fechamento do caixa nº %1 era gravado").arg(n));
    EXPECT_EQ(proxy.Cortes(), 2);
    EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("S"));
}

TEST_F(Formas, AStationWithoutADrawerIsTold)
{
    EXPECT_TRUE(EstacaoTemGaveta(conexao()));
    for (const char* sql : {"UPDATE parametros_caixa SET possui_gaveta = 'N'", "DELETE FROM parametros_caixa"}) {
        funcoes::ExecuteSQL(s(sql), conexao());
        EXPECT_FALSE(EstacaoTemGaveta(conexao())) << sql;
    }
}
