// The receipt of accounts window offscreen, as a cashier works it with the keyboard: the account
// opened by code, a partial receipt with a new due date and a title in full, the payment dialog,
// the receipt and its reprint on the receipt printer; bad input named in Portuguese with nothing lost.
#include "apoio_recebimento.h"

#include "cash/funcoes_caixa.h"
#include "finance/receivables/recibo_lancamento.h"
#include "platform/report/saida.h"
#include "sales/receipts/ui/frm_pagamento_recebimento.h"
#include "finance/cheques/baixa_cheques.h"
#include "sales/payment/ui/frm_inclusao_vendas3.h"
#include "sales/receipts/ui/frm_recebimento_conta.h"
#include "sales/receipts/ui/menu_recebimento.h"
#include "cash/recebimento/ui/frm_venda_titulo.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/janela_mdi.h"
#include "shell/ui/editor_valor.h"
#include "shell/ui/modal.h"

#include <QSqlQueryModel>
#include <QTimer>
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "shell/funcoes_ambiente.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/teclas_atras.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include "shell/ui/editor_valor.h"
#include <functional>
#include <memory>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>

using namespace recebimentoteste;
using namespace RecebimentoConta;
using ContasReceber::kComoEscolherImpressora;

namespace {

const auto* const kAmbienteFormas = ::testing::AddGlobalTestEnvironment(new AmbienteRec);

struct MenuFormas : UFuncoesCaixa::MenuCaixa {
    std::map<QString, std::function<void()>> entradas;
    QMdiArea* area = nullptr;  // the main window's area, where a test gives one
    void Adicionar(const QString& e, std::function<void()> a) override { entradas[e] = std::move(a); }
    void MostrarForm(QWidget* f) override
    {
        if (area) funcoes::MostrarNaAreaMdi(area, f);
        else UFuncoesCaixa::MenuCaixa::MostrarForm(f);
    }
};

struct CaixaFormas : UFuncoesCaixa::HostCaixa {
    int UsuarioId() override { return 5; }
    QString UsuarioLogin() override { return QStringLiteral("ana"); }
};

void capturaTela(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

void teclas(QWidget* w, const char* texto)
{
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    QTest::keyClicks(w, QString::fromUtf8(texto));
}

}  // namespace

class FormasRecebimento : public ::testing::Test {
protected:
    platform::FixedPrinterProvider impressoras{{QStringLiteral("Recibo")}, QStringLiteral("Recibo")};
    CaixaFormas host;
    MenuFormas menu;
    void SetUp() override
    {
        limparRec();
        UFuncoesCaixa::DefinirHost(&host);
        platform::Printers::setProvider(&impressoras);
        funcoes::vImpressoraPadrao = QStringLiteral("Recibo");
        funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET impressora = '04 - Genérico', porta = '01 - "
                                           "Normal', pergunta_imprime_recibo = 'S', recibo_parcela = 'S', "
                                           "seta_impressora_padrao = FALSE, controlar_cartoes = 'N', "
                                           "selecionar_vendedor = 'N', pedir_senha_recebimento_conta = FALSE, "
                                           "perguntar_calcular_juros = FALSE WHERE estacao = 1"),
                            conexaoRec());
        UFuncoesCaixa::vNumeroCaixa = caixaAberto();
        UFuncoesCaixa::vTurno = 1;
        clienteRec(1);
        tituloRec(1, 501, "1/2", "100,00", 10);
        tituloRec(1, 501, "2/2", "50,00", -20);
        RegistrarMenuRecebimento(menu, [] { return conexaoRec(); });
    }
    // The window opened by the menu, shown and in front as the cashier has it (null when none opened).
    TFrmRecebimentoConta* abrirNaFrente()
    {
        menu.entradas.at(kMenuRecebimento)();
        TFrmRecebimentoConta* f = FrmRecebimentoConta;
        if (!f) return nullptr;
        f->show();
        QApplication::setActiveWindow(f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
    // The window opened by the menu, customer 1's account open and its first title marked in full.
    TFrmRecebimentoConta* primeiroTituloMarcado()
    {
        menu.entradas.at(kMenuRecebimento)();
        TFrmRecebimentoConta* f = FrmRecebimentoConta;
        EXPECT_NE(f, nullptr);
        if (!f) return nullptr;
        teclas(f->codigo_cliente, "1");
        f->abrir_conta->click();
        f->GridReceber->setCurrentIndex(f->GridReceber->model()->index(0, 0));
        f->baixar_total->click();
        return f;
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
        delete FrmRecebimentoConta;
        platform::Printers::setProvider(nullptr);
        UFuncoesCaixa::DefinirHost(nullptr);
    }
};

TEST_F(FormasRecebimento, TelaDeVendaAbrePelaClasse)
{
    // the sale screen's "Recebimento de contas": the receipt window by its class, in front of the
    // screen; asked again, the same window comes forward
    ASSERT_TRUE(shell::Formularios().Tem(QStringLiteral("TFrmRecebimentoConta")));
    shell::AbrirForm(QStringLiteral("TFrmRecebimentoConta"), nullptr, QStringLiteral("Recebimento de contas"), {}, true);
    TFrmRecebimentoConta* f = FrmRecebimentoConta;
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(f->isMaximized());
    EXPECT_EQ(shell::FormAberto(QStringLiteral("TFrmRecebimentoConta")), f);
    shell::AbrirForm(QStringLiteral("TFrmRecebimentoConta"), nullptr, QStringLiteral("Recebimento de contas"), {}, true);
    EXPECT_EQ(FrmRecebimentoConta, f);
    // it works as from the menu: the customer's account opens
    teclas(f->codigo_cliente, "1");
    QTest::keyClick(f->codigo_cliente, Qt::Key_Return);
    f->abrir_conta->click();
    EXPECT_EQ(f->GridReceber->model()->rowCount(), 2);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FrmRecebimentoConta, nullptr);
    EXPECT_EQ(shell::FormAberto(QStringLiteral("TFrmRecebimentoConta")), nullptr);
}

TEST_F(FormasRecebimento, MaximizadaNaAreaDaJanelaPrincipal)
{
    // from the main menu: its child window fills the area (the form alone was shown at its small
    // first size, the titles' grid hidden behind scroll bars)
    QMdiArea area;
    area.resize(1200, 650);
    area.show();
    menu.area = &area;
    menu.entradas.at(kMenuRecebimento)();
    ASSERT_NE(FrmRecebimentoConta, nullptr);
    QMdiSubWindow* janela = funcoes::JanelaMdiDe(FrmRecebimentoConta);
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isMaximized());
    QApplication::processEvents();
    EXPECT_GE(janela->height(), area.viewport()->height() - 2);
    EXPECT_GE(janela->width(), area.viewport()->width() - 2);
    janela->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    menu.area = nullptr;
}

TEST_F(FormasRecebimento, ParcialComNovoVencimentoETotalPeloTeclado)
{
    platform::ScriptedMessageBox caixas;
    platform::CaptureSink impressos;
    menu.entradas.at(kMenuRecebimento)();
    TFrmRecebimentoConta* f = FrmRecebimentoConta;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Recebimento De Conta"));

    // No customer: named, and the account stays closed.
    f->abrir_conta->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código Do Cliente não Foi informado !"));
    teclas(f->codigo_cliente, "1");
    QTest::keyClick(f->codigo_cliente, Qt::Key_Return);
    EXPECT_EQ(f->nome_cliente->text(), QStringLiteral("MARIA DAS DORES"));
    f->abrir_conta->click();
    ASSERT_EQ(f->GridReceber->model()->rowCount(), 2);
    EXPECT_EQ(f->GridReceber->model()->index(0, 7).data().toString(), QStringLiteral("103,00"));
    EXPECT_EQ(f->total_receber->Valor(), C("153,00"));

    // A partial of 0 is refused; then 40,00 due again on 30/04/2026, and the second in full.
    caixas.clear();
    f->GridReceber->setCurrentIndex(f->GridReceber->model()->index(0, 0));
    f->baixar_parcial->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Valor Parcial inválido !"));
    teclas(f->valor_parcial, "40");
    teclas(f->novo_vencimento, "31022026");
    f->baixar_parcial->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Data inválida !"));
    EXPECT_EQ(f->valor_parcial->Valor(), C("40,00")) << "the amount typed stays";
    teclas(f->novo_vencimento, "30042026");
    f->baixar_parcial->click();
    EXPECT_EQ(f->titulos[0].marca, u'P');
    EXPECT_EQ(f->titulos[0].novoVencimento, QDate(2026, 4, 30));
    f->GridReceber->setCurrentIndex(f->GridReceber->model()->index(1, 0));
    f->baixar_total->click();
    EXPECT_EQ(f->total_recebido->Valor(), C("90,00"));
    capturaTela(f, "recebimento_conta");

    // The dialog: cash below the total is a debt and is refused; 100,00 gives 10,00 of change.
    f->mostrarPagamento = [&](TFrmRecebimentoConta2& d) {
        EXPECT_EQ(d.sub_total->Valor(), C("90,00"));
        // it fits the counter's 1366x768 screen (title bar and task bar aside)
        EXPECT_LE(d.sizeHint().height(), 700);
        EXPECT_LE(d.sizeHint().width(), 1366);
        teclas(d.dinheiro, "50");
        d.ConfirmarClick();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Impossível Deixar Débito no Recebimento !"));
        EXPECT_EQ(d.DebitoTroco->text(), QStringLiteral("Débito"));
        teclas(d.dinheiro, "100");
        EXPECT_EQ(d.troco->Valor(), C("10,00"));
        capturaTela(&d, "recebimento_pagamento");
        d.ConfirmarClick();
        return d.Confirma;
    };
    f->mostrarPagamento = [&, anterior = f->mostrarPagamento](TFrmRecebimentoConta2& d) {
        // Pre-dated 30 days ahead: the 50,00 in full and the 40,00 in part earn 3 % a month, 2,70.
        teclas(d.DataPre, "30042026");
        d.DataPreAlterada();
        EXPECT_EQ(d.Valor_adicional->Valor(), C("2,70"));
        d.DataPre->clear();
        d.DataPreAlterada();
        EXPECT_EQ(d.Valor_adicional->Valor(), Currency());
        return anterior(d);
    };
    caixas.answer(true);  // "Deseja imprimir o Recibo?"
    caixas.answer(true);  // reprint
    f->fechar_conta->click();
    EXPECT_EQ(valorRec(QStringLiteral("SELECT count(*) FROM caimov1 WHERE operacao = 'R'")).toInt(), 1);
    EXPECT_EQ(valorRec(QStringLiteral("SELECT dinheiro::text || '/' || troco::text FROM caimov1")).toString(),
              QStringLiteral("100.00/10.00"));
    EXPECT_EQ(valorRec(QStringLiteral("SELECT vencimento::text || '/' || valor::text FROM receber WHERE abc = '1/2'"))
                  .toString(),
              QStringLiteral("2026-04-30/63.00"));
    EXPECT_EQ(valorRec(QStringLiteral("SELECT recebido FROM receber WHERE abc = '2/2'")).toString(), QStringLiteral("S"));
    const auto jobs = impressos.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(jobs[0].data.contains("RECIBO DE PAGAMENTO"));
    EXPECT_TRUE(jobs[0].data.contains("501/*"));
    EXPECT_TRUE(jobs[0].data.contains("Parcela(s) Restante(s):"));
    EXPECT_TRUE(jobs[1].data.contains("RECIBO DE PAGAMENTO"));
    // Back to an empty screen for the next customer.
    EXPECT_TRUE(f->abrir_conta->isEnabled());
    EXPECT_TRUE(f->codigo_cliente->text().isEmpty());
}

// A receipt whose commit's answer is lost, the connection then not made again (the server out of
// reach), the server having written it: the cashier reads that whether it was received is not known
// and what to check, never "Recebimento não foi efetuado!"; the marked titles stay on the screen and
// no receipt is printed.
TEST_F(FormasRecebimento, DesfechoIncertoNaoSeDizNaoEfetuado)
{
    platform::ScriptedMessageBox caixas;
    platform::CaptureSink impressos;
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("recebimento_incerto"), [&](QSqlDatabase db) {
        TFrmRecebimentoConta f(db);
        f.show();
        teclas(f.codigo_cliente, "1");
        f.abrir_conta->click();
        f.GridReceber->setCurrentIndex(f.GridReceber->model()->index(1, 0));
        f.baixar_total->click();
        f.mostrarPagamento = [&](TFrmRecebimentoConta2& d) {
            teclas(d.dinheiro, "50");
            d.ConfirmarClick();
            return d.Confirma;
        };
        caixas.clear();
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        f.fechar_conta->click();
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(f.codigo_cliente->text(), QStringLiteral("1")) << "the account stays on the screen";
        EXPECT_EQ(f.titulos[1].marca, u'T');
    });
    ASSERT_FALSE(caixas.shown().empty());
    const QString m = caixas.last().text;
    EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o recebimento era gravado e não "
                                            "pôde ser refeita: não se sabe se ele foi efetuado.")))
        << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("não foi efetuado"))) << m.toStdString();
    EXPECT_EQ(valorRec(QStringLiteral("SELECT count(*) FROM caimov1 WHERE operacao = 'R'")).toInt(), 1);
    EXPECT_EQ(valorRec(QStringLiteral("SELECT recebido FROM receber WHERE abc = '2/2'")).toString(), QStringLiteral("S"));
    EXPECT_TRUE(impressos.jobs().empty());
}

// A receipt posted whose printed receipt cannot be read back (the connection falls right after the
// commit and is not made again): the receipt stands, the cashier is told it was not printed and where
// to print it, and the screen is ready for the next customer; never the program's failure box over a
// screen still holding the titles just received.
TEST_F(FormasRecebimento, ReciboQueNaoSeLeDepoisDoRecebimentoSoNaoEImpresso)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET impressora = '05 - LX-300' WHERE estacao = 1"),
                        conexaoRec());
    platform::ScriptedMessageBox caixas;
    report::HostSaidaRoteiro saida;
    QTemporaryDir pasta;
    saida.destino = report::Destino::Arquivo;
    saida.arquivo = pasta.filePath(QStringLiteral("recibo.pdf"));
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("recebimento_recibo_perdido"), [&](QSqlDatabase db) {
        TFrmRecebimentoConta f(db);
        f.show();
        teclas(f.codigo_cliente, "1");
        f.abrir_conta->click();
        f.GridReceber->setCurrentIndex(f.GridReceber->model()->index(1, 0));
        f.baixar_total->click();
        f.mostrarPagamento = [&](TFrmRecebimentoConta2& d) {
            teclas(d.dinheiro, "50");
            d.ConfirmarClick();
            return d.Confirma;
        };
        caixas.clear();
        caixas.answer(true);  // "Deseja imprimir o Recibo?"
        proxy.CortarRespostaCom("JOIN caimov2 c2 ON c2.lancamento = c1.lancamento");
        proxy.RecusarLigacoesAoCortar();
        EXPECT_NO_THROW(f.fechar_conta->click());
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(f.abrir_conta->isEnabled()) << "the screen is ready for the next customer";
        EXPECT_TRUE(f.codigo_cliente->text().isEmpty());
        EXPECT_TRUE(f.titulos.empty());
    });
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_EQ(caixas.last().text,
              QStringLiteral("Não Foi Possível imprimir a Venda! Caso Deseje imprimir, acesse o imódulo imprimir Recibo!"));
    EXPECT_EQ(valorRec(QStringLiteral("SELECT count(*) FROM caimov1 WHERE operacao = 'R'")).toInt(), 1);
    EXPECT_EQ(valorRec(QStringLiteral("SELECT recebido FROM receber WHERE abc = '2/2'")).toString(), QStringLiteral("S"));
}

TEST_F(FormasRecebimento, F6PesquisaOClientePeloNome)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET pesquisa_rapida_recebimento = TRUE"), conexaoRec());
    menu.entradas.at(kMenuRecebimento)();
    TFrmRecebimentoConta* f = FrmRecebimentoConta;
    ASSERT_NE(f, nullptr);
    bool escolheu = false;
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<shell::FrmPesquisa*>(QApplication::activeModalWidget());
        if (!p) return;
        QTest::keyClicks(p->Campo(), QStringLiteral("MARIA"));
        p->Pesquisar();
        if (p->Modelo()->rowCount() > 0) {
            p->Grade()->setCurrentIndex(p->Modelo()->index(0, 0));
            escolheu = true;
            p->accept();
        } else {
            p->reject();
        }
    });
    f->PesquisarCliente();
    EXPECT_TRUE(escolheu);
    EXPECT_EQ(f->codigo_cliente->text(), QStringLiteral("1"));
    EXPECT_EQ(f->nome_cliente->text(), QStringLiteral("MARIA DAS DORES"));
}

// A letter typed into the customer's code is no code: it is swallowed, the code cleared and the
// customer search opened, and the name typed right behind it is the search's; the customer chosen
// fills the code and the name and the cursor goes to "Abrir Conta".
TEST_F(FormasRecebimento, LetraNoCodigoAbreAPesquisaDoCliente)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET pesquisa_rapida_recebimento = TRUE"), conexaoRec());
    platform::ScriptedMessageBox caixas;
    TFrmRecebimentoConta* f = abrirNaFrente();
    ASSERT_NE(f, nullptr);
    teclas(f->codigo_cliente, "7");
    QString procurado;
    int tentativas = 0;
    std::function<void()> escolher = [&] {
        shell::FrmPesquisa* p = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<shell::FrmPesquisa*>(w); d && d->isVisible()) p = d;
        if (!p) {
            if (++tentativas < 100) QTimer::singleShot(0, f, escolher);
            return;
        }
        // the rest of the name, as the window system still hands it to the receipt window
        for (char c : QByteArray("ARIA")) QTest::keyClick(f->windowHandle(), c);
        procurado = p->Campo()->text();
        p->Pesquisar();
        if (p->Modelo()->rowCount() == 0) {
            p->reject();
            return;
        }
        p->Grade()->setCurrentIndex(p->Modelo()->index(0, 0));
        p->accept();
    };
    QTimer::singleShot(0, f, escolher);
    QTest::keyClick(f->codigo_cliente, Qt::Key_M, Qt::ShiftModifier);
    EXPECT_EQ(procurado, QStringLiteral("ARIA"));
    EXPECT_EQ(f->codigo_cliente->text(), QStringLiteral("1"));
    EXPECT_EQ(f->nome_cliente->text(), QStringLiteral("MARIA DAS DORES"));
    EXPECT_EQ(QApplication::focusWidget(), f->abrir_conta);
    EXPECT_TRUE(caixas.shown().empty()) << caixas.last().text.toStdString();
}

// "Imprimir Extrato" answered Yes (the page printer): the statement as a report of the customer's open
// titles, each at its whole instalment value, under the shop and the customer, with their sum.
TEST_F(FormasRecebimento, ExtratoNaImpressoraMultifuncionalEUmRelatorio)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota; INSERT INTO parametros_nota (estacao, loja, "
                                       "emitente_nomefantasia, emitente_logradouro, emitente_numero, emitente_bairro, "
                                       "emitente_cidade, emitente_uf, emitente_telefone) VALUES (1, 1, 'LOJA DO ZE', 'RUA A', "
                                       "'10', 'CENTRO', 'LAGES', 'SC', '4933330000'); UPDATE receber SET valor_t_parc = 20 "
                                       "WHERE abc = '2/2'"),
                        conexaoRec());
    platform::ScriptedMessageBox caixas;
    report::HostSaidaRoteiro saida;
    menu.entradas.at(kMenuRecebimento)();
    TFrmRecebimentoConta* f = FrmRecebimentoConta;
    ASSERT_NE(f, nullptr);
    teclas(f->codigo_cliente, "1");
    f->abrir_conta->click();
    caixas.answer(true);
    f->imprimir_extrato->click();
    ASSERT_EQ(saida.visualizados.size(), 1u);
    const QStringList t = saida.visualizados[0].textos();
    for (const char* x : {"LOJA DO ZE", "EXTRATO DEBITO", "RUA A,10 - CENTRO - LAGES/SC", "4933330000", "1/2", "2/2", "100,00",
                          "70,00", "170,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(x))) << x << "\n" << t.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const QString& x) { return x.startsWith(QStringLiteral("Cliente: 1 - ")); }))
        << t.join(QLatin1Char('|')).toStdString();
    // answered No: the text voucher of the receipt printer, no report
    caixas.answer(false);
    f->imprimir_extrato->click();
    EXPECT_EQ(saida.visualizados.size(), 1u);
}

TEST_F(FormasRecebimento, OQueComprouMostraAVendaDoTitulo)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM vendas2; DELETE FROM vendas3; DELETE FROM vendas6; DELETE FROM vendas1 "
                                       "WHERE numero = 501; INSERT INTO vendas1 (numero, emissao, sub_total, desconto, "
                                       "total, codigo_vendedor, nome_vendedor) VALUES (501, '2026-02-19', 150, 0, 150, 3, "
                                       "'ANA'); INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, "
                                       "qtd, valor_total) VALUES (501, 101, 'CAFE', 'UN', 12.5, 12, 150); INSERT INTO "
                                       "vendas3 (numero, vencimento, valor) VALUES (501, '2026-03-21', 100), (501, "
                                       "'2026-04-20', 50); UPDATE receber SET documento = 501"),
                        conexaoRec());
    menu.entradas.at(kMenuRecebimento)();
    TFrmRecebimentoConta* f = FrmRecebimentoConta;
    ASSERT_NE(f, nullptr);
    teclas(f->codigo_cliente, "1");
    f->abrir_conta->click();
    f->GridReceber->setCurrentIndex(f->GridReceber->model()->index(0, 0));
    QString titulo, produto, parcela;
    funcoes::gExecutarModal = [&](QDialog& d) {
        auto& v = dynamic_cast<TFrmRecebimentoConta4&>(d);
        titulo = v.windowTitle();
        produto = v.produtos->item(0, 1)->text() + u' ' + v.produtos->item(0, 5)->text();
        parcela = v.parcelamento->item(1, 0)->text() + u' ' + v.parcelamento->item(1, 1)->text();
        return int(QDialog::Accepted);
    };
    f->OQueComprouClick();
    funcoes::gExecutarModal = nullptr;
    EXPECT_EQ(titulo, QStringLiteral("Venda Número 501"));
    EXPECT_EQ(produto, QStringLiteral("CAFE 150,00"));
    EXPECT_EQ(parcela, QStringLiteral("20/04/2026 50,00"));
}

TEST_F(FormasRecebimento, TituloRecebidoEmOutroCaixaNaoEPagoDuasVezes)
{
    platform::ScriptedMessageBox caixas;
    TFrmRecebimentoConta* f = primeiroTituloMarcado();
    ASSERT_NE(f, nullptr);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET recebido = 'S' WHERE abc = '1/2'"), conexaoRec());
    f->mostrarPagamento = [](TFrmRecebimentoConta2& d) {
        teclas(d.dinheiro, "103");
        d.ConfirmarClick();
        return d.Confirma;
    };
    f->fechar_conta->click();
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Recebimento não foi efetuado!")));
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Documento 501/1/2"))) << caixas.last().text.toStdString();
    EXPECT_EQ(valorRec(QStringLiteral("SELECT count(*) FROM caimov1")).toInt(), 0);
}

// Amounts the columns hold one by one whose sum passes the money type as they are typed (the
// program's failure box), or whose total or change does not fit the column it is written into (the
// server refused the receipt): the confirmation names the fields, the dialog stays with what was
// typed, and nothing is written.
TEST_F(FormasRecebimento, SomaQueNaoCabeNaColunaDizOsCampos)
{
    struct Caso {
        const char* campo1;
        const char* valor1;
        const char* campo2;
        const char* valor2;
        const char* mensagem;
    } casos[] = {
        {"dinheiro", "600000000000", "cheque_bom", "600000000000",
         "Os valores de \"Dinheiro\" e \"Cheque Bom\" somam mais do que cabe em \"Troco\" (até 999.999.999.999,99) ! "
         "Corrija-os."},
        {"juros", "999999999999", "dinheiro", "5",
         "Os valores de \"Sub-Total\" e \"Juros R$\" somam mais do que cabe em \"Total\" (até 999.999.999.999,99) ! "
         "Corrija-os."},
        {"dinheiro", "600000000000000", "cheque_bom", "600000000000000",
         "Valor acima do permitido em \"Dinheiro\" (até 999.999.999.999,99) !"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        platform::ScriptedMessageBox caixas;
        TFrmRecebimentoConta* f = primeiroTituloMarcado();
        ASSERT_NE(f, nullptr);
        bool mostrado = false;
        f->mostrarPagamento = [&](TFrmRecebimentoConta2& d) {
            mostrado = true;
            auto* primeiro = d.findChild<funcoes::EditorValor*>(QString::fromLatin1(c.campo1));
            auto* segundo = d.findChild<funcoes::EditorValor*>(QString::fromLatin1(c.campo2));
            teclas(primeiro, c.valor1);
            teclas(segundo, c.valor2);
            caixas.clear();
            d.ConfirmarClick();
            EXPECT_EQ(caixas.shown().size(), 1u);
            if (!caixas.shown().empty()) EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(primeiro->text(), QString::fromLatin1(c.valor1)) << "what was typed stays";
            EXPECT_EQ(segundo->text(), QString::fromLatin1(c.valor2));
            EXPECT_EQ(d.focusWidget(), primeiro);
            return d.Confirma;
        };
        f->fechar_conta->click();
        EXPECT_TRUE(mostrado);
        EXPECT_EQ(valorRec(QStringLiteral("SELECT count(*) FROM caimov1")).toInt(), 0);
        EXPECT_EQ(valorRec(QStringLiteral("SELECT count(*) FROM receber WHERE recebido = 'S'")).toInt(), 0);
        delete FrmRecebimentoConta;
    }
}

// The window left open while the register is closed and the next one opened, brought forward by
// the menu, and then over the manager's reopening of the first one: each receipt goes into the
// register open when it is confirmed, not refused as "not open" for the closed one.
TEST_F(FormasRecebimento, JanelaAbertaDeUmCaixaFechadoRecebeNoCaixaAbertoDepois)
{
    platform::ScriptedMessageBox caixas;
    menu.entradas.at(kMenuRecebimento)();
    TFrmRecebimentoConta* f = FrmRecebimentoConta;
    ASSERT_NE(f, nullptr);
    const int antigo = UFuncoesCaixa::vNumeroCaixa;
    funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'S' WHERE numero = :n"), {{QStringLiteral(":n"), antigo}},
                        conexaoRec());
    UFuncoesCaixa::vNumeroCaixa = caixaAberto();
    menu.entradas.at(kMenuRecebimento)();
    ASSERT_EQ(FrmRecebimentoConta, f);
    teclas(f->codigo_cliente, "1");
    f->abrir_conta->click();
    f->GridReceber->setCurrentIndex(f->GridReceber->model()->index(0, 0));
    f->baixar_total->click();
    f->mostrarPagamento = [](TFrmRecebimentoConta2& d) {
        teclas(d.dinheiro, "103");
        d.ConfirmarClick();
        return d.Confirma;
    };
    caixas.answer(false);  // "Deseja imprimir o Recibo?"
    f->fechar_conta->click();
    for (const auto& m : caixas.shown()) EXPECT_FALSE(m.text.startsWith(QStringLiteral("Recebimento não foi efetuado!")))
        << m.text.toStdString();
    const int novo = UFuncoesCaixa::vNumeroCaixa;
    EXPECT_NE(novo, antigo);
    EXPECT_EQ(valorRec(QStringLiteral("SELECT string_agg(numero::text, ',') FROM caimov1")).toString(),
              QString::number(novo));

    // the manager's reopening of the first one, which says nothing to the window: the next receipt,
    // confirmed where the window stands, goes into the register open then
    funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'S' WHERE numero = :n"), {{QStringLiteral(":n"), novo}},
                        conexaoRec());
    funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'N' WHERE numero = :n"), {{QStringLiteral(":n"), antigo}},
                        conexaoRec());
    caixas.clear();
    teclas(f->codigo_cliente, "1");
    f->abrir_conta->click();
    f->GridReceber->setCurrentIndex(f->GridReceber->model()->index(0, 0));
    f->baixar_total->click();
    f->mostrarPagamento = [](TFrmRecebimentoConta2& d) {
        teclas(d.dinheiro, "50");
        d.ConfirmarClick();
        return d.Confirma;
    };
    caixas.answer(false);  // "Deseja imprimir o Recibo?"
    f->fechar_conta->click();
    for (const auto& m : caixas.shown()) EXPECT_FALSE(m.text.startsWith(QStringLiteral("Recebimento não foi efetuado!")))
        << m.text.toStdString();
    EXPECT_EQ(valorRec(QStringLiteral("SELECT string_agg(numero::text, ',' ORDER BY lancamento) FROM caimov1")).toString(),
              QString::number(novo) + u',' + QString::number(antigo));
}

// A station whose receipt printer prints no receipts ("01 - Padrão Windows"): the cashier who asks
// for the receipt is told it was not printed and where to choose one, and is not asked to print it
// "again"; "00 - Não Imprimir Recibo" asks nothing at all.
// "Fechar Conta" opened by its key with the cash typed right behind it: the figure lands in
// "Dinheiro" and Esc confirms. Where no receipt printer prints it (none chosen, a kind that prints no
// receipt, the text kind with no printer installed) or the kind is the system's, the receipt is the
// graphic one, saved here as PDF, and the cashier is told how a receipt printer is set; never asked
// to print "again". "00" wants none.
TEST_F(FormasRecebimento, SemImpressoraDeReciboSalvaEmPdfEDizComoEscolher)
{
    struct Caso {
        const char* impressora;
        bool comImpressoraNoSistema;
        bool pergunta;
        bool pdf;
        bool dizComo;
        int jato = -1;  // "Deseja imprimir na Jato de Tinta/Laser ?" answered yes (1) or no (0); -1 not asked
    };
    platform::CaptureSink impressos;
    platform::FixedPrinterProvider semImpressoras{{}, QString()};
    QTemporaryDir pasta;
    for (const Caso c : {Caso{"01 - Padrão Windows", true, true, true, false, 1}, Caso{"03 - Outra Impressora", true, true, false, false, 0},
                         Caso{"", true, true, true, true},
                         Caso{"04 - Genérico", false, true, true, true}, Caso{"05 - LX-300", true, true, true, true},
                         Caso{"00 - Não Imprimir Recibo", true, false, false, false}}) {
        SCOPED_TRACE(c.impressora);
        limparRec();
        UFuncoesCaixa::vNumeroCaixa = caixaAberto();
        clienteRec(1);
        tituloRec(1, 501, "1/2", "100,00", 10);
        funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET impressora = :p WHERE estacao = 1"),
                            {{QStringLiteral(":p"), QString::fromUtf8(c.impressora)}}, conexaoRec());
        platform::Printers::setProvider(c.comImpressoraNoSistema ? static_cast<platform::PrinterProvider*>(&impressoras)
                                                                 : &semImpressoras);
        platform::ScriptedMessageBox caixas;
        report::HostSaidaRoteiro saida;
        saida.destino = report::Destino::Arquivo;
        saida.arquivo = pasta.filePath(QStringLiteral("recibo_%1.pdf").arg(QString::fromLatin1(c.impressora).left(2)));
        menu.entradas.at(kMenuRecebimento)();
        TFrmRecebimentoConta* f = FrmRecebimentoConta;
        ASSERT_NE(f, nullptr);
        f->show();
        QApplication::setActiveWindow(f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        teclas(f->codigo_cliente, "1");
        f->abrir_conta->click();
        f->GridReceber->setCurrentIndex(f->GridReceber->model()->index(0, 0));
        f->baixar_total->click();
        const Currency total = f->total_recebido->Valor();
        // the figure and Esc typed at once as the payment opens, to the window that has the focus
        QString digitado;
        const auto aberto = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<TFrmRecebimentoConta2*>(w) && w->isVisible()) return true;
            return false;
        };
        std::function<void()> rajada;
        int tentativas = 0;
        rajada = [&] {
            // the burst comes once the key has opened the payment (the modifier's own press comes first)
            if (!aberto()) {
                if (++tentativas < 100) QTimer::singleShot(0, f, rajada);
                return;
            }
            // the window manager has given the payment the focus
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<TFrmRecebimentoConta2*>(w) && w->isVisible()) EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            QWidget* alvo = QApplication::focusWidget();
            if (!alvo) return;
            QTest::keyClicks(alvo, total.toStringBR(2, false));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TFrmRecebimentoConta2*>(w); d && d->isVisible()) digitado = d->dinheiro->text();
            QTest::keyClick(alvo, Qt::Key_Escape);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TFrmRecebimentoConta2*>(w); d && d->isVisible()) d->reject();
        };
        QTimer::singleShot(0, f, rajada);
        caixas.answer(true);  // "Deseja imprimir o Recibo?"
        if (c.jato >= 0) caixas.answer(c.jato == 1);
        f->fechar_conta->click();
        QStringList textos;
        for (const auto& m : caixas.shown()) textos << m.text;
        EXPECT_EQ(textos.contains(QStringLiteral("Deseja imprimir na Jato de Tinta/Laser ?")), c.jato >= 0)
            << qPrintable(textos.join('|'));
        EXPECT_EQ(digitado, total.toStringBR(2, false));
        EXPECT_EQ(valorRec(QStringLiteral("SELECT count(*) FROM caimov1 WHERE operacao = 'R'")).toInt(), 1)
            << qPrintable(textos.join('|'));
        EXPECT_EQ(textos.contains(QStringLiteral("Deseja imprimir o Recibo?")), c.pergunta) << qPrintable(textos.join('|'));
        for (const QString& t : textos) EXPECT_FALSE(t.contains(QStringLiteral("novamente"))) << qPrintable(t);
        EXPECT_EQ(QFileInfo(saida.arquivo).size() > 0, c.pdf);
        if (c.pdf) {
            QFile pdf(saida.arquivo);
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
        }
        EXPECT_EQ(!textos.isEmpty() && textos.last().contains(kComoEscolherImpressora), c.dizComo)
            << qPrintable(textos.join('|'));
        EXPECT_TRUE(impressos.jobs().empty());
        f->close();
        QApplication::processEvents();
        delete FrmRecebimentoConta;  // the next case opens it afresh, on the register opened for it
    }
    platform::Printers::setProvider(&impressoras);
}

// Three pre-dated cheques taken for three instalments at a station that controls cheques: each
// instalment keeps its own cheque (the first one's bank and holder offered to the next), the one
// cheque declared in the cheque entry, and on the cheque desk the three settled one by one.
TEST_F(FormasRecebimento, TresChequesParaTresParcelasSaoTresCheques)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET controlar_cartoes = 'S', pergunta_cheque_pre = 'S', "
                                       "obriga_cadastro_cheque = 'S', repete_cheque_pre = 'N' WHERE estacao = 1; "
                                       "UPDATE clientes SET cpf = '529.982.247-25', telefone = '(11)3333-4444' WHERE "
                                       "codigo = 1"),
                        conexaoRec());
    platform::ScriptedMessageBox caixas;
    menu.entradas.at(kMenuRecebimento)();
    TFrmRecebimentoConta* f = FrmRecebimentoConta;
    ASSERT_NE(f, nullptr);
    teclas(f->codigo_cliente, "1");
    QTest::keyClick(f->codigo_cliente, Qt::Key_Return);
    f->abrir_conta->click();
    for (int r = 0; r < 2; ++r) {
        f->GridReceber->setCurrentIndex(f->GridReceber->model()->index(r, 0));
        f->baixar_total->click();
    }
    ASSERT_EQ(f->total_recebido->Valor(), C("153,00"));

    // The cheque data windows, in the order they open: each types its cheque's number.
    QStringList titulos, titularesOferecidos, bancosOferecidos;
    int aberta = 0;
    funcoes::gExecutarModal = [&](QDialog& d) {
        auto& c = dynamic_cast<PagamentoVenda::TFrmInclusaoVendas3&>(d);
        EXPECT_EQ(c.objectName(), QStringLiteral("FrmRecebimentoConta5"));
        titulos << c.windowTitle();
        titularesOferecidos << c.Campo(QStringLiteral("TITULAR"))->text();
        bancosOferecidos << c.Campo(QStringLiteral("NUMERO_BANCO"))->text();
        const int n = aberta++;
        if (n == 0) {
            teclas(c.Campo(QStringLiteral("NUMERO_BANCO")), "1");
            teclas(c.Campo(QStringLiteral("AGENCIA")), "1234");
            teclas(c.Campo(QStringLiteral("NUMERO_CONTA")), "56789");
        }
        if (n == 1) {
            // a holder's CPF that is no CPF is named, the window stays
            teclas(c.Campo(QStringLiteral("CPF_CNPJ_TITULAR")), "111.111.111-12");
            c.Confirmar()->click();
            EXPECT_EQ(caixas.last().text, QStringLiteral("CPF do Titular inválido, Verifique!"));
            teclas(c.Campo(QStringLiteral("CPF_CNPJ_TITULAR")), "529.982.247-25");
        }
        teclas(c.Campo(QStringLiteral("NUMERO_CHEQUE")), QByteArray::number(1001 + n).constData());
        c.Confirmar()->click();
        return c.result();
    };
    int entradas = 0;
    f->mostrarPagamento = [&](TFrmRecebimentoConta2& d) {
        d.mostrarChequesDeclarados = [&](TFrmRecebimentoConta3& e) {
            ++entradas;
            EXPECT_EQ(e.valor->Valor(), C("153,00"));
            if (entradas == 1) {
                teclas(e.titular, "maria das dores");
                teclas(e.cpf_cnpj, "529.982.247-25");
                teclas(e.banco, "1x");
                teclas(e.cheque, "1001");
                EXPECT_EQ(e.banco->text(), QStringLiteral("1")) << "digits only";
                EXPECT_EQ(e.data_pre->text(), QStringLiteral("30/04/2026")) << "the first instalment's day offered";
                QTest::keyClick(&e, Qt::Key_F2);
                EXPECT_EQ(e.grade->rowCount(), 1);
                teclas(e.titular, "OUTRO");
                teclas(e.valor, "10");
                QTest::keyClick(&e, Qt::Key_F2);
                EXPECT_EQ(caixas.last().text, QStringLiteral("Apenas 1 cheque pode ser incluido !"));
                EXPECT_EQ(e.grade->rowCount(), 1);
                capturaTela(&e, "recebimento_cheque_declarado");
            }
            QTest::keyClick(&e, Qt::Key_Escape);  // Esc confirms
            return e.Confirma;
        };
        teclas(d.cheque_pre, "153");
        d.ListaParcelasCheque->setValue(3);
        EXPECT_EQ(d.GridCheques->rowCount(), 3);
        if (d.GridCheques->rowCount() != 3) return false;
        EXPECT_EQ(d.GridCheques->item(2, 1)->text(), QStringLiteral("51,00"));
        // the first instalment raised to 60,00: the two after it share the rest
        d.GridCheques->item(0, 1)->setText(QStringLiteral("60,00"));
        QApplication::processEvents();
        EXPECT_EQ(d.GridCheques->item(1, 1)->text() + u' ' + d.GridCheques->item(2, 1)->text(),
                  QStringLiteral("46,50 46,50"));
        // the first cheque by its button; then confirming asks for the cheque not registered
        qobject_cast<QPushButton*>(d.GridCheques->cellWidget(0, 2))->click();
        const size_t antes = caixas.shown().size();
        d.ConfirmarClick();
        QStringList ditas;
        for (size_t i = antes; i < caixas.shown().size(); ++i) ditas << caixas.shown()[i].text;
        EXPECT_TRUE(ditas.contains(kChequeNaoCadastrado)) << qPrintable(ditas.join(u'|'));
        EXPECT_FALSE(d.Confirma);
        qobject_cast<QPushButton*>(d.GridCheques->cellWidget(2, 2))->click();
        // with the card and cheque fields shown it still fits the counter's 1366x768 screen
        EXPECT_LE(d.sizeHint().height(), 700);
        EXPECT_LE(d.sizeHint().width(), 1366);
        d.resize(d.sizeHint());
        capturaTela(&d, "recebimento_cheques");
        d.ConfirmarClick();
        return d.Confirma;
    };
    caixas.answer(false);  // "Deseja imprimir o Recibo?"
    f->fechar_conta->click();
    funcoes::gExecutarModal = nullptr;
    EXPECT_EQ(entradas, 2);
    EXPECT_EQ(titulos, QStringList(3, QStringLiteral("Recebimento Conta / Cadastro Cheque")));
    EXPECT_EQ(titularesOferecidos, QStringList(3, QStringLiteral("MARIA DAS DORES")));
    EXPECT_EQ(bancosOferecidos, (QStringList{QString(), QStringLiteral("1"), QStringLiteral("1")}));

    EXPECT_EQ(valorRec(QStringLiteral("SELECT string_agg(numero_cheque || ':' || valor || ':' || numero_banco || ':' || "
                                      "numero_conta || ':' || titular || ':' || dados, ',' ORDER BY vencimento) FROM "
                                      "caimov5"))
                  .toString(),
              QStringLiteral("1001:60.00:1:56789:MARIA DAS DORES:S,1002:46.50:1:56789:MARIA DAS DORES:S,"
                             "1003:46.50:1:56789:MARIA DAS DORES:S"));
    EXPECT_EQ(valorRec(QStringLiteral("SELECT titular || ':' || banco || ':' || cheque || ':' || valor || ':' || data_pre "
                                      "|| ':' || (SELECT count(*) FROM caimov3 WHERE lanc_cheque = ch.lancamento) FROM "
                                      "cheques_pre ch"))
                  .toString(),
              QStringLiteral("MARIA DAS DORES:1:1001:153.00:2026-04-30:1"));

    // The cheque desk lists the three and settles them one by one.
    auto lista = Cheques::CarregarPeriodo(conexaoRec(), QDate(2026, 4, 1), QDate(2026, 12, 31));
    std::vector<Cheques::Cheque*> recebidos;
    for (auto& c : lista)
        if (c.origem == Cheques::Origem::Recebimento) recebidos.push_back(&c);
    ASSERT_EQ(recebidos.size(), 3u);
    Cheques::Baixar(conexaoRec(), *recebidos[1], kHojeRec);
    EXPECT_EQ(valorRec(QStringLiteral("SELECT string_agg(numero_cheque || ':' || COALESCE(baixa, 'N'), ',' ORDER BY "
                                      "vencimento) FROM caimov5"))
                  .toString(),
              QStringLiteral("1001:N,1002:S,1003:N"));
}

// The cheque entry opens as the payment is confirmed, and the holder's name typed right behind the
// key that confirmed it lands in "Titular"; the cheque data of an instalment opens by its button,
// and what is typed right behind the click lands in its first field. Neither is dropped while the
// window system still hands the keys to the payment.
TEST_F(FormasRecebimento, TeclasDigitadasAoAbrirAsJanelasDeChequeChegamAElas)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET controlar_cartoes = 'S', pergunta_cheque_pre = 'S', "
                                       "obriga_cadastro_cheque = 'N', repete_cheque_pre = 'N' WHERE estacao = 1"),
                        conexaoRec());
    platform::ScriptedMessageBox caixas;
    menu.entradas.at(kMenuRecebimento)();
    TFrmRecebimentoConta* f = FrmRecebimentoConta;
    ASSERT_NE(f, nullptr);
    teclas(f->codigo_cliente, "1");
    f->abrir_conta->click();
    f->GridReceber->setCurrentIndex(f->GridReceber->model()->index(0, 0));
    f->baixar_total->click();
    const Currency total = f->total_recebido->Valor();
    QString titular, primeiro;
    f->mostrarPagamento = [&](TFrmRecebimentoConta2& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        teclas(d.cheque_pre, total.toStringBR(2, false).toLatin1().constData());
        d.ListaParcelasCheque->setValue(1);
        if (d.GridCheques->rowCount() != 1) return false;
        qvrtest::TeclasAtras(&d, {Qt::Key_1, Qt::Key_2}, [&](QDialog& c) {
            auto* campo = qobject_cast<QLineEdit*>(c.focusWidget());
            primeiro = campo ? campo->text() : QString();
        });
        qobject_cast<QPushButton*>(d.GridCheques->cellWidget(0, 2))->click();
        qvrtest::TeclasAtras(&d, {Qt::Key_M, Qt::Key_A, Qt::Key_R, Qt::Key_I, Qt::Key_A},
                             [&](QDialog& c) { titular = dynamic_cast<TFrmRecebimentoConta3&>(c).titular->text(); });
        d.ConfirmarClick();
        d.reject();
        return false;
    };
    f->fechar_conta->click();
    EXPECT_EQ(primeiro, QStringLiteral("12"));
    EXPECT_EQ(titular, QStringLiteral("MARIA"));
    EXPECT_EQ(valorRec(QStringLiteral("SELECT count(*) FROM caimov1")).toInt(), 0);
}

// The customer's code and Enter: the cursor goes to "Abrir Conta", whose Enter opens the account.
TEST_F(FormasRecebimento, EnterDepoisDoClienteVaiParaAbrirConta)
{
    platform::ScriptedMessageBox caixas;
    TFrmRecebimentoConta* f = abrirNaFrente();
    ASSERT_NE(f, nullptr);
    teclas(f->codigo_cliente, "1");
    QTest::keyClick(f->codigo_cliente, Qt::Key_Return);
    EXPECT_EQ(f->nome_cliente->text(), QStringLiteral("MARIA DAS DORES"));
    ASSERT_EQ(QApplication::focusWidget(), f->abrir_conta);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->GridReceber->model()->rowCount(), 2);
    EXPECT_TRUE(caixas.shown().empty()) << caixas.last().text.toStdString();
}

// "P" on the titles, as the account opens with the cursor on them: an open title's partial amount
// is typed next, in "Valor Parcial" (the key itself typed nowhere); on a title marked in full the
// key does nothing.
TEST_F(FormasRecebimento, TeclaPNaGradeVaiParaOValorParcial)
{
    platform::ScriptedMessageBox caixas;
    TFrmRecebimentoConta* f = abrirNaFrente();
    ASSERT_NE(f, nullptr);
    teclas(f->codigo_cliente, "1");
    QTest::keyClick(f->codigo_cliente, Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(f->GridReceber->model()->rowCount(), 2);
    ASSERT_EQ(QApplication::focusWidget(), f->GridReceber);
    QTest::keyClick(f->GridReceber, Qt::Key_P);
    ASSERT_EQ(QApplication::focusWidget(), f->valor_parcial);
    EXPECT_EQ(f->valor_parcial->Valor(), Currency());
    f->valor_parcial->selectAll();
    QTest::keyClicks(f->valor_parcial, QStringLiteral("40"));
    f->baixar_parcial->click();
    EXPECT_EQ(f->titulos[0].marca, u'P');
    EXPECT_EQ(f->titulos[0].parcial, C("40,00"));
    // the next title, marked in full: "p" leaves the cursor on the titles
    f->baixar_total->click();
    EXPECT_EQ(f->titulos[1].marca, u'T');
    f->GridReceber->setFocus();
    f->GridReceber->setCurrentIndex(f->GridReceber->model()->index(1, 0));
    QTest::keyClick(f->GridReceber, Qt::Key_P);
    EXPECT_EQ(QApplication::focusWidget(), f->GridReceber);
    EXPECT_EQ(f->total_recebido->Valor(), C("90,00"));
    EXPECT_TRUE(caixas.shown().empty()) << caixas.last().text.toStdString();
}

// The window opened from the main menu and left behind another child window (the sale screen): the
// menu's item asked again, or the sale screen's "Recebimento de contas", brings it in front, and what
// the cashier types next (the customer's code) is its own, not the sale screen's.
TEST_F(FormasRecebimento, JanelaAbertaAtrasDeOutraVemParaAFrente)
{
    const struct {
        const char* nome;
        std::function<void()> pedir;
    } casos[] = {
        {"menu", [this] { menu.entradas.at(kMenuRecebimento)(); }},
        {"tela de venda",
         [] {
             shell::AbrirForm(QStringLiteral("TFrmRecebimentoConta"), nullptr, QStringLiteral("Recebimento de contas"), {},
                              true);
         }},
        // asked again from the sale screen, the window it already knows
        {"tela de venda de novo",
         [] {
             shell::AbrirForm(QStringLiteral("TFrmRecebimentoConta"), nullptr, QStringLiteral("Recebimento de contas"), {},
                              true);
             QWidget* f = FrmRecebimentoConta;
             QMdiArea* area = funcoes::JanelaMdiDe(f)->mdiArea();
             for (QMdiSubWindow* s : area->subWindowList())
                 if (s != funcoes::JanelaMdiDe(f)) area->setActiveSubWindow(s);
             for (QMdiSubWindow* s : area->subWindowList())
                 if (s != funcoes::JanelaMdiDe(f)) s->widget()->findChild<QLineEdit*>()->setFocus();
             QApplication::processEvents();
             shell::AbrirForm(QStringLiteral("TFrmRecebimentoConta"), nullptr, QStringLiteral("Recebimento de contas"), {},
                              true);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QMdiArea area;
        area.resize(1200, 650);
        area.show();
        QApplication::setActiveWindow(&area);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        menu.area = &area;
        menu.entradas.at(kMenuRecebimento)();
        TFrmRecebimentoConta* f = FrmRecebimentoConta;
        ASSERT_NE(f, nullptr);
        auto* tela = new QWidget;
        auto* produto = new QLineEdit(tela);
        QMdiSubWindow* janelaTela = funcoes::MostrarNaAreaMdi(&area, tela);
        produto->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(area.activeSubWindow(), janelaTela);
        c.pedir();
        QApplication::processEvents();
        EXPECT_EQ(FrmRecebimentoConta, f);
        EXPECT_EQ(area.activeSubWindow(), funcoes::JanelaMdiDe(f));
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClicks(foco, QStringLiteral("1"));
        EXPECT_EQ(f->codigo_cliente->text(), QStringLiteral("1"));
        EXPECT_TRUE(produto->text().isEmpty());
        menu.area = nullptr;
        funcoes::JanelaMdiDe(f)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(FrmRecebimentoConta, nullptr);
    }
}
