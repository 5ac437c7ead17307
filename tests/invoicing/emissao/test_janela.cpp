// The entry form offscreen: the browsing/editing table, the keys (F2, F3, F7 but not F4, Esc,
// Enter), the pages of the emission form, a note typed through its fields and closed mid-entry;
// pictures in QVR_CAPTURAS when set.

#include "emissao_fixture.h"

#include "invoicing/emissao/ui/frm_emitir_nfe.h"
#include "platform/messagebox.h"
#include "shell/ui/janela_mdi.h"
#include "support/balconista.h"
#include "support/proxy_commit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using namespace nfeemissao;

void capturarJanela(QWidget& w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    w.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

void teclaJanela(QWidget* w, int tecla)
{
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class EmissaoJanela : public emissaotest::Emissao {};

TEST_F(EmissaoJanela, BotoesTeclasPaginasEFechamento)
{
    platform::ScriptedMessageBox caixas;
    TFrmEmitirNFE f(nota(1));
    f.resize(1200, 800);
    f.show();
    // browsing: only the entry buttons
    for (const auto& c : f.TabelaBotoes())
        EXPECT_EQ(c.controle->isEnabled(), !c.ligadoEditando) << qPrintable(c.controle->objectName());
    EXPECT_EQ(f.Adicionais()->indexOf(f.Pagina(PaginaNFe::MotivoContingencia)), -1);
    capturarJanela(f, QStringLiteral("emitir_nfe_1_vazia"));

    teclaJanela(f.Campo(QStringLiteral("codigo_cliente")), Qt::Key_F2);
    ASSERT_TRUE(f.Nota().Editando());
    for (const auto& c : f.TabelaBotoes())
        EXPECT_EQ(c.controle->isEnabled(), c.ligadoEditando) << qPrintable(c.controle->objectName());
    auto* codigo = qobject_cast<QLineEdit*>(f.Campo(QStringLiteral("codigo_cliente")));
    codigo->setFocus();
    codigo->setText(QStringLiteral("9001"));
    codigo->setModified(true);
    teclaJanela(codigo, Qt::Key_Return);
    EXPECT_EQ(qobject_cast<QLineEdit*>(f.Campo(QStringLiteral("nome_cliente")))->text(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(f.Nota().Texto(QStringLiteral("codigo_cliente")), QStringLiteral("9001"));
    capturarJanela(f, QStringLiteral("emitir_nfe_2_cliente"));

    // F4 saves nothing; F7 does, and the posting check refuses the note without items
    teclaJanela(codigo, Qt::Key_F4);
    EXPECT_EQ(caixas.count(), 0);
    teclaJanela(codigo, Qt::Key_F7);
    ASSERT_GE(caixas.count(), 2);
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Nota Sem Produtos !"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Não Foi Possivel Executar A Operação !"));
    // F7 from a control made after the form (as the item grid's cell editor is) that keeps every key
    // it is given: the note is saved all the same
    struct Editor : QLineEdit {
        using QLineEdit::QLineEdit;
        void keyPressEvent(QKeyEvent* e) override { e->accept(); }
    };
    auto* editor = new Editor(f.Campo(QStringLiteral("codigo_cliente"))->parentWidget());
    editor->show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    editor->setFocus();
    caixas.clear();
    QTest::keyClick(editor, Qt::Key_F7);
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Nota Sem Produtos !"));
    delete editor;
    // the payment page rules
    f.Paginas()->setCurrentWidget(f.Pagina(PaginaNFe::Parcelas));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nota A Vista !"));
    EXPECT_EQ(f.Paginas()->currentWidget(), f.Pagina(PaginaNFe::AVista));

    // Esc asks; "Não" keeps it open, "Sim" keeps the note for later
    caixas.clear();
    caixas.answer(false);
    teclaJanela(codigo, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Termine de Preencher a nota e Clique em Salvar Para Gerar a NFe"));
    int fechou = -1;
    f.aoFechar = [&](int numero, std::optional<nfedesk::PedidoGerenciaNFe> pedido) {
        fechou = numero;
        EXPECT_FALSE(pedido);
    };
    caixas.answer(true);
    teclaJanela(codigo, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(fechou, f.Nota().Numero());
    EXPECT_EQ(cabecalho(f.Nota(), QStringLiteral("status")).toString(), kStatusEmDigitacao);
}

// "Nova Nota - [F2]" whose commit's answer is lost with the connection not made again (the server
// wrote the header), then Esc once the server answers: the header found is the form's new note and
// the closing asks about it as about any, "Não" keeping the form open on it and "Sim" keeping it
// "Em Digitação". It was left behind "Iniciada", its number taken and no one typing it.
TEST_F(EmissaoJanela, NovaNotaDeDesfechoIncertoPerguntadaAoFechar)
{
    platform::ScriptedMessageBox caixas;
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("emissao_janela_nova_incerta"), [&](QSqlDatabase c) {
        TFrmEmitirNFE f(nota(1, c));
        f.resize(1200, 800);
        f.show();
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        EXPECT_NO_THROW(teclaJanela(f.Campo(QStringLiteral("codigo_cliente")), Qt::Key_F2));
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_TRUE(caixas.last().text.startsWith(
            QStringLiteral("A conexão com o banco de dados caiu enquanto a nota 1 era criada e não pôde ser refeita")))
            << qPrintable(caixas.last().text);
        EXPECT_FALSE(f.Nota().Editando());
        caixas.clear();
        caixas.answer(false);
        EXPECT_NO_THROW(teclaJanela(f.Campo(QStringLiteral("codigo_cliente")), Qt::Key_Escape));
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(caixas.count(), 2);
        EXPECT_EQ(caixas.shown()[0].text,
                  QStringLiteral("Esta nota ainda não foi gerada, deseja salvá-la e terminá-la mais tarde?"));
        EXPECT_EQ(caixas.last().text, QStringLiteral("Termine de Preencher a nota e Clique em Salvar Para Gerar a NFe"));
        EXPECT_EQ(f.Nota().Numero(), 1);
        EXPECT_TRUE(f.Nota().Editando());
        caixas.answer(true);
        teclaJanela(f.Campo(QStringLiteral("codigo_cliente")), Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(numero || '|' || status, ',' ORDER BY numero) FROM nota1 WHERE loja = 1"))
                  .toString(),
              QStringLiteral("1|") + kStatusEmDigitacao);
}

// The customer's search opened by its button takes the name typed right behind the click, its F6
// and Alt+C, before the search window has the focus: the customer found is the note's.
TEST_F(EmissaoJanela, PesquisaDoClienteTomaONomeDigitadoAtrasDoBotao)
{
    platform::ScriptedMessageBox caixas;
    TFrmEmitirNFE f(nota(1));
    f.resize(1200, 800);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    teclaJanela(f.Campo(QStringLiteral("codigo_cliente")), Qt::Key_F2);
    ASSERT_TRUE(f.Nota().Editando());
    auto* busca = f.findChild<QPushButton*>(QStringLiteral("PesquisaCliente"));
    ASSERT_NE(busca, nullptr);
    QTimer::singleShot(0, busca, &QPushButton::click);
    qvrtest::Balconista balconista(f.windowHandle(), QStringLiteral("MARIA F6 Alt+C ~200"));
    ASSERT_TRUE(balconista.Digitar());
    EXPECT_EQ(balconista.abertasAoFim, QStringList());
    EXPECT_EQ(f.Nota().Texto(QStringLiteral("codigo_cliente")), QStringLiteral("9001"));
}

TEST_F(EmissaoJanela, ContingenciaMostraSuaPagina)
{
    parametros.formaEmissao = 3;
    platform::ScriptedMessageBox caixas;
    TFrmEmitirNFE f(nota(1));
    f.show();
    EXPECT_GE(f.Adicionais()->indexOf(f.Pagina(PaginaNFe::MotivoContingencia)), 0);
    f.Novo();
    f.Nota().DefinirCliente(QStringLiteral("9001"));
    item(f.Nota(), QStringLiteral("codigo_produto, p_s, cfop, valor_total, qtd"), QStringLiteral("801, 'P', 5102, 10, 1"));
    f.Botao(QStringLiteral("Salvar e Gerar - [F4]"))->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Para Emitir uma nota em Contingencia é preciso informar a Justificativa"));
    EXPECT_EQ(f.Adicionais()->currentWidget(), f.Pagina(PaginaNFe::MotivoContingencia));
    capturarJanela(f, QStringLiteral("emitir_nfe_3_contingencia"));
    caixas.answer(true);
    f.close();
}

TEST_F(EmissaoJanela, NaturezaCadastradaComAJanelaAbertaPodeSerEscolhida)
{
    platform::ScriptedMessageBox caixas;
    TFrmEmitirNFE f(nota(1));
    f.show();
    f.Novo();
    auto* natureza = qobject_cast<QComboBox*>(f.Campo(QStringLiteral("natureza")));
    ASSERT_TRUE(natureza);
    ASSERT_EQ(natureza->count(), 2);
    const QString escolhida = natureza->currentText();
    // another window registers a nature while this one is open
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO natureza (codigo, nome) VALUES (4, 'REMESSA PARA CONSERTO')"), db);
    auto entrar = [&](Qt::FocusReason motivo) {
        QFocusEvent e(QEvent::FocusIn, motivo);
        QApplication::sendEvent(natureza, &e);
    };
    auto clicar = [&] {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), natureza->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(natureza, &e);
        natureza->hidePopup();
    };
    // entered by the keyboard, clicked while it has the focus, and clicked from elsewhere (the
    // click gives the focus, then presses): the list is read once each time
    const struct {
        const char* gesto;
        std::function<void()> fazer;
    } gestos[] = {
        {"tab", [&] { entrar(Qt::TabFocusReason); }},
        {"clique com o foco", clicar},
        {"clique de fora", [&] { entrar(Qt::MouseFocusReason); clicar(); }},
    };
    for (const auto& g : gestos) {
        SCOPED_TRACE(g.gesto);
        natureza->clear();
        natureza->addItems({QStringLiteral("VENDAS MERCADORIA ADQUIRIDA DE TERCEIROS"), QStringLiteral("DEVOLUCAO")});
        natureza->setCurrentText(escolhida);
        EXPECT_EQ(qvrtest::Viagens(db, g.fazer), 1);
        // the list is read again and what was chosen stays chosen
        ASSERT_EQ(natureza->count(), 3);
        EXPECT_EQ(natureza->currentText(), escolhida);
    }
    const int i = natureza->findText(QStringLiteral("REMESSA PARA CONSERTO"));
    ASSERT_GE(i, 0);
    natureza->setCurrentIndex(i);
    emit natureza->activated(i);
    EXPECT_EQ(f.Nota().Texto(QStringLiteral("natureza")), QStringLiteral("REMESSA PARA CONSERTO"));
    caixas.answer(true);
    f.close();
}

// The nature the combo shows is the note's: a stored note opened again shows and keeps its own, one
// stored without a nature shows none (it showed the first name while the note held none, and the
// document went out with an empty natOp), and the name chosen by the keys is the note's.
TEST_F(EmissaoJanela, NaturezaMostradaEhADaNotaAoReabrir)
{
    platform::ScriptedMessageBox caixas;
    int numero = 0;
    {
        TFrmEmitirNFE f(nota(1));
        f.show();
        f.Novo();
        numero = f.Nota().Numero();
        auto* natureza = qobject_cast<QComboBox*>(f.Campo(QStringLiteral("natureza")));
        ASSERT_TRUE(natureza);
        EXPECT_EQ(natureza->currentText(), f.Nota().Texto(QStringLiteral("natureza")));
        EXPECT_FALSE(natureza->currentText().isEmpty());
        caixas.answer(true);
        f.close();
    }
    ASSERT_GT(numero, 0);
    const QString guardada = valor(QStringLiteral("SELECT natureza FROM nota1 WHERE numero = :n AND loja = 1"),
                                   {{QStringLiteral(":n"), numero}})
                                 .toString();
    ASSERT_FALSE(guardada.isEmpty());
    struct Caso {
        const char* nome;
        const char* sql;
        QString mostrada;
    } casos[] = {{"a sua", nullptr, guardada},
                 {"nenhuma", "UPDATE nota1 SET natureza = NULL WHERE numero = :n AND loja = 1", QString()}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.sql) funcoes::ExecuteSQL(QString::fromLatin1(c.sql), {{QStringLiteral(":n"), numero}}, db);
        TFrmEmitirNFE f(nota(1));
        f.show();
        ASSERT_TRUE(f.AbrirNota(numero));
        f.Alterar();
        ASSERT_TRUE(f.Nota().Editando());
        auto* natureza = qobject_cast<QComboBox*>(f.Campo(QStringLiteral("natureza")));
        ASSERT_TRUE(natureza);
        EXPECT_EQ(natureza->currentText(), c.mostrada);
        EXPECT_EQ(f.Nota().Texto(QStringLiteral("natureza")), c.mostrada);
        // chosen by the keys: the combo's name is the note's
        natureza->setFocus();
        QTest::keyClick(natureza, Qt::Key_Down);
        EXPECT_FALSE(natureza->currentText().isEmpty());
        EXPECT_EQ(f.Nota().Texto(QStringLiteral("natureza")), natureza->currentText());
        caixas.answer(true);
        f.close();
    }
}

}  // namespace

namespace {

// The desk as the form reaches it: what it heard.
class GerenciaEmissaoTeste : public nfedesk::GerenciaDoFormularioNFe {
public:
    std::vector<int> gravadas, fechadas;
    std::vector<nfedesk::PedidoGerenciaNFe> tomados;
    void NotaGravada(int numero) override { gravadas.push_back(numero); }
    void FormularioFechado(int numero) override
    {
        fechadas.push_back(numero);
        while (const auto p = Pedidos().Tomar())
            tomados.push_back(*p);
    }
};

TEST_F(EmissaoJanela, FormularioDaGerenciaDevolveOPedidoAoFechar)
{
    platform::ScriptedMessageBox caixas;
    servicos.geracao = emissaotest::ServicosTeste::Geracao::Gerada;
    GerenciaEmissaoTeste gerencia;
    std::vector<bool> barra;
    FormularioEmissaoNFe formulario([this] { return nota(1); }, [](QWidget* w) { w->show(); },
                                    [&barra](bool v) { barra.push_back(v); });
    formulario.DefinirGerencia(&gerencia);
    ASSERT_TRUE(formulario.AbrirVazio());
    TFrmEmitirNFE* f = formulario.Aberto();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(barra, std::vector<bool>{false});
    // one instance at a time
    formulario.AbrirVazio();
    EXPECT_EQ(formulario.Aberto(), f);
    f->Novo();
    const int numero = f->Nota().Numero();
    f->Nota().DefinirCliente(QStringLiteral("9001"));
    item(f->Nota(), QStringLiteral("codigo_produto, p_s, cfop, valor_total, qtd"), QStringLiteral("801, 'P', 5102, 10, 1"));
    f->Nota().AtualizaValores();
    f->Nota().DefinirPagamento(QStringLiteral("dinheiro"), Currency::fromInt(10));
    f->Botao(QStringLiteral("Salvar e Gerar - [F4]"))->click();
    EXPECT_EQ(gerencia.gravadas, std::vector<int>{numero});
    EXPECT_EQ(cabecalho(f->Nota(), QStringLiteral("status")).toString(), QStringLiteral("Gerada"));
    // the transmission wanted: the form closed itself, and closing it again hands nothing back twice
    EXPECT_FALSE(f->isVisible());
    f->close();
    QApplication::processEvents();
    EXPECT_EQ(gerencia.fechadas, std::vector<int>{numero});
    ASSERT_EQ(gerencia.tomados.size(), 1u);
    EXPECT_EQ(gerencia.tomados[0].acao, nfedesk::PedidoGerenciaNFe::Acao::Transmitir);
    EXPECT_EQ(gerencia.tomados[0].numero, numero);
    EXPECT_EQ(barra, (std::vector<bool>{false, true}));
    // the desk's "Editar Nota" on a generated note: browsing, then "Alterar"
    ASSERT_TRUE(formulario.AbrirNota(numero, 1, true));
    EXPECT_TRUE(formulario.Aberto()->Nota().Editando());
    caixas.answer(true);
    formulario.Aberto()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(formulario.Aberto(), nullptr);
}

// The one instance open behind the desk (both child windows of the main window), asked again by the
// desk's "Emitir": it comes in front, and the key typed next is its own, not the desk's.
TEST_F(EmissaoJanela, FormularioAbertoAtrasDaGerenciaVemParaAFrente)
{
    platform::ScriptedMessageBox caixas;
    QMdiArea area;
    area.resize(1200, 700);
    area.show();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    FormularioEmissaoNFe formulario([this] { return nota(1); },
                                    [&area](QWidget* w) {
                                        if (QMdiSubWindow* j = funcoes::MostrarNaAreaMdi(&area, w)) j->showMaximized();
                                    },
                                    [](bool) {});
    ASSERT_TRUE(formulario.AbrirVazio());
    TFrmEmitirNFE* f = formulario.Aberto();
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(funcoes::JanelaMdiDe(f));
    // the desk in front, its field with the cursor
    auto* gerencia = new QWidget;
    auto* campo = new QLineEdit(gerencia);
    gerencia->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* janelaGerencia = funcoes::MostrarNaAreaMdi(&area, gerencia);
    campo->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(area.activeSubWindow(), janelaGerencia);
    ASSERT_TRUE(formulario.AbrirVazio());
    QApplication::processEvents();
    EXPECT_EQ(formulario.Aberto(), f);
    EXPECT_EQ(area.activeSubWindow(), funcoes::JanelaMdiDe(f));
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClicks(foco, QStringLiteral("7"));
    EXPECT_EQ(campo->text(), QString());
    caixas.answer(true);
    janelaGerencia->close();
    funcoes::JanelaMdiDe(f)->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The one instance left hidden (its window closed around it, or hidden by the program) is shown again
// by the next opening instead of being handed back out of sight.
TEST_F(EmissaoJanela, FormularioEscondidoVoltaAAparecerNaProximaAbertura)
{
    platform::ScriptedMessageBox caixas;
    int mostrados = 0;
    FormularioEmissaoNFe formulario([this] { return nota(1); },
                                    [&mostrados](QWidget* w) {
                                        ++mostrados;
                                        w->show();
                                    },
                                    [](bool) {});
    ASSERT_TRUE(formulario.AbrirVazio());
    TFrmEmitirNFE* f = formulario.Aberto();
    ASSERT_NE(f, nullptr);
    f->hide();
    ASSERT_TRUE(formulario.AbrirVazio());
    EXPECT_EQ(formulario.Aberto(), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(mostrados, 2);
    caixas.answer(true);
    f->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
