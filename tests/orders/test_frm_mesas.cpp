// The table map and the table's order window driven by keys offscreen against the migrated database:
// the buttons and their states, the search, the transfer's refusals, F7 saving the settings, Esc; the
// order window's waiter, F2 and a code typed in the grid, F3, the header changed on another station,
// Alt+P and the closing rule.
#include "cash/funcoes_caixa.h"
#include "orders/apoio_orders.h"
#include "orders/tables/mesas.h"
#include "orders/ui/frm_adiantamento_mesa.h"
#include "orders/ui/frm_mesa2.h"
#include "orders/ui/frm_mesas.h"
#include "platform/messagebox.h"
#include "shell/ui/editor_valor.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "platform/report/saida.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/balconista.h"
#include "support/testdb.h"
#include "shell/principal/acesso/formularios.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace teste_frm_mesas {

using namespace orders::mesas;
using namespace qvrtest::orders;

const QDateTime kAgoraTela(kHojeOrders, QTime(20, 15, 30));

void CapturaMesas(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

// Events run until cond holds or two seconds pass; cond's last value.
template <typename F>
bool Esperar(F cond)
{
    for (int i = 0; i < 200 && !cond(); ++i) QTest::qWait(10);
    return cond();
}

QSqlDatabase OutraEstacao()
{
    if (!QSqlDatabase::contains(QStringLiteral("frm_mesas2"))) return qvrtest::openConnection(QStringLiteral("frm_mesas2"));
    return QSqlDatabase::database(QStringLiteral("frm_mesas2"));
}

class TelaMesas : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepararPrograma();
        PrepararBase();
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return kAgoraTela; });
        Executar(QStringLiteral(
            "DELETE FROM mesa3; DELETE FROM mesa2; DELETE FROM mesa1; DELETE FROM caimov1; DELETE FROM caixa;"
            "DELETE FROM parametros_mesa; DELETE FROM parametros_departamentos;"
            "UPDATE produtos SET preco_vista = 10, custo = 4, codigo_departamento = 5;"
            "UPDATE vendedores SET comissao = 10;"
            "UPDATE parametros_venda SET permitir_produto_sem_estoque = 'S';"
            "INSERT INTO parametros_mesa (estacao, total_mesas, tamanho_mesas) VALUES (1, 12, 0)"));
    }
    void TearDown() override { UFuncoesCaixa::RelogioNegocio::DefinirFonte({}); }

    // Table 6 holding yesterday evening's order of 550,00.
    static void PedidoDeOntem()
    {
        Executar(QStringLiteral("INSERT INTO mesa1 (numero, data, hora, status, codigo_vendedor, nome_vendedor, comissao, "
                                "sub_total, total) VALUES (6, CURRENT_DATE - 1, '19:00:00', 1, 1, 'JOAO', 10, 500, 550); "
                                "INSERT INTO mesa2 (numero_mesa, codigo_produto, codigo_string, nome_produto, un, qtd, "
                                "valor_un, valor_total) VALUES (6, 101, '101', 'CAFE', 'UN', 50, 10, 500)"));
    }

    platform::ScriptedMessageBox caixas;
};

// The kitchen's department printer (department 5) and the station's current printer "Recibo", where
// the bill goes; what is printed captured. Put back as it was when it goes.
struct ImpressorasDaMesa {
    platform::CaptureSink sink;
    platform::FixedPrinterProvider impressoras{{QStringLiteral("Recibo")}, QStringLiteral("Recibo")};
    ImpressorasDaMesa()
    {
        Executar(QStringLiteral("INSERT INTO parametros_departamentos (estacao, codigo_departamento, impressora) VALUES "
                                "(1, 5, 'COZINHA')"));
        platform::Printers::setProvider(&impressoras);
    }
    ~ImpressorasDaMesa() { platform::Printers::setProvider(nullptr); }
};

TEST_F(TelaMesas, MapByKeys)
{
    std::vector<int> abertas;
    QString destino;
    orders::ui::FrmMesas::Servicos s;
    s.abrirMesa = [&](int n) {
        abertas.push_back(n);
        return false;
    };
    s.perguntarDestino = [&]() -> std::optional<QString> { return destino; };
    s.agora = [] { return kAgoraTela; };
    orders::ui::FrmMesas f(Banco(), 1, s);
    f.resize(700, 500);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_NE(f.Botao(12), nullptr);
    EXPECT_EQ(f.Botao(13), nullptr);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa1")), 12);
    EXPECT_EQ(f.Botao(1)->width(), 90);
    EXPECT_EQ(f.Botao(1)->geometry().topLeft(), QPoint(3, 3));
    // another station takes table 3: the next refresh shows it
    Executar(QStringLiteral("UPDATE mesa1 SET status = 1 WHERE numero = 3"), OutraEstacao());
    f.AtualizarMesas();
    EXPECT_EQ(f.StatusMostrado(3), 1);
    EXPECT_EQ(f.StatusMostrado(4), 0);
    CapturaMesas(&f, "mesas_mapa");
    // a click opens the table; the search by number too, letters not taken
    QTest::mouseClick(f.Botao(5), Qt::LeftButton);
    QTest::keyClicks(f.pesquisar, QStringLiteral("1a2"));
    EXPECT_EQ(f.pesquisar->text(), QStringLiteral("12"));
    QTest::keyClick(f.pesquisar, Qt::Key_Return);
    EXPECT_EQ(abertas, (std::vector<int>{5, 12}));
    EXPECT_TRUE(f.pesquisar->text().isEmpty());
    QTest::keyClicks(f.pesquisar, QStringLiteral("99"));
    QTest::keyClick(f.pesquisar, Qt::Key_Return);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Mesa não encontrada!"));
    // the transfer: a target that is not a number, then an occupied one, change nothing
    destino = QStringLiteral("abc");
    f.Transferir(2);
    EXPECT_EQ(caixas.last().text, QStringLiteral("'abc' não é um número de mesa válido."));
    destino = QStringLiteral("3");
    Executar(QStringLiteral("UPDATE mesa1 SET status = 1, codigo_vendedor = 1 WHERE numero = 2"));
    f.Transferir(2);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Ocupada"))) << caixas.last().text.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || COALESCE(codigo_vendedor, 0) FROM mesa1 WHERE numero = 2")),
              QStringLiteral("1:1"));
    // F7 saves only after a change: 5 tables, medium
    EXPECT_FALSE(f.salvar->isEnabled());
    f.totalMesas->setValue(5);
    f.tamanho[1]->setChecked(true);
    EXPECT_TRUE(f.salvar->isEnabled());
    QTest::keyClick(&f, Qt::Key_F7);
    EXPECT_FALSE(f.salvar->isEnabled());
    EXPECT_EQ(Texto(QStringLiteral("SELECT total_mesas || ':' || tamanho_mesas FROM parametros_mesa WHERE estacao = 1")),
              QStringLiteral("5:1"));
    EXPECT_EQ(f.Botao(6), nullptr);
    EXPECT_EQ(f.Botao(5)->width(), 156);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa1")), 12);  // the rows stay
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// "Transferir" asked on table 6; while its box waits another station moves 6's order to 4 and a new
// party's order is opened on 6. The answer 7 moves nothing: the new party stays on 6, the old order
// on 4, and the clerk is told the table changed.
TEST_F(TelaMesas, TransferAskedOfAnOrderMovedMeanwhileMovesNoOtherOne)
{
    PedidoDeOntem();
    orders::ui::FrmMesas::Servicos s;
    s.agora = [] { return kAgoraTela; };
    s.perguntarDestino = [&]() -> std::optional<QString> {
        TransferirMesa(OutraEstacao(), 6, 4);
        orders::mesas::ItensMesa nova(OutraEstacao(), 6);
        EXPECT_EQ(nova.Produto(nova.NovoItem(), QStringLiteral("102")), orders::mesas::Entrada::Preenchida);
        return QStringLiteral("7");
    };
    orders::ui::FrmMesas f(Banco(), 1, s);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.Transferir(6);
    EXPECT_EQ(caixas.last().text, kMsgAlteradaOutra);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(numero_mesa || ':' || codigo_produto || ':' || qtd::numeric(14,0), ' ' "
                                   "ORDER BY numero_mesa) FROM mesa2")),
              QStringLiteral("4:101:50 6:102:1"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(numero || ':' || status, ' ' ORDER BY numero) FROM mesa1 WHERE numero "
                                   "IN (4, 6, 7)")),
              QStringLiteral("4:1 6:1 7:0"));
}

// The destination typed right behind the menu's "Transferir", before its box has the focus: the
// order moves to the table typed.
TEST_F(TelaMesas, DestinoDigitadoAtrasDaTransferencia)
{
    PedidoDeOntem();
    orders::ui::FrmMesas::Servicos s;
    s.agora = [] { return kAgoraTela; };
    orders::ui::FrmMesas f(Banco(), 1, s);
    f.resize(700, 500);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTimer::singleShot(0, &f, [&f] { f.Transferir(6); });
    qvrtest::Balconista garcom(f.windowHandle(), QStringLiteral("7 Return ~100"));
    ASSERT_TRUE(garcom.Digitar());
    EXPECT_EQ(garcom.abertasAoFim, QStringList());
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(numero_mesa || ':' || codigo_produto, ' ') FROM mesa2")),
              QStringLiteral("7:101"));
    f.hide();
}

// A figure no column of the order's line holds (a barcode read into the quantity or the price, or
// the total they make) is refused naming the field instead of the server's numeric overflow; the
// line keeps what it had.
TEST_F(TelaMesas, NumeroMaiorQueACelulaComportaDizOCampo)
{
    Executar(QStringLiteral("INSERT INTO mesa1 (numero, data, hora, status) VALUES (4, CURRENT_DATE, '19:00:00', 1)"));
    orders::mesas::ItensMesa m(Banco(), 4);
    const int pk = m.NovoItem();
    ASSERT_EQ(m.Produto(pk, QStringLiteral("101")), orders::mesas::Entrada::Preenchida);
    const auto linha = [] { return Texto(QStringLiteral("SELECT qtd::numeric(14,2) || '/' || valor_un::numeric(14,2) FROM mesa2")); };
    struct Caso {
        const char* preco;  // typed into "Valor UN"
        const char* qtd;    // then into "QTD" (nullptr: not typed)
        const char* recusa;
        const char* depois;
    };
    const Caso casos[] = {
        {nullptr, "9735587246445", "O campo \"QTD\" comporta no máximo 7 dígitos antes da vírgula.", "1.00/10.00"},
        {"7891234567895", nullptr, "O campo \"Valor UN\" comporta no máximo 9 dígitos antes da vírgula.", "1.00/10.00"},
        {"500000", "9000000", "O campo \"Valor Total\" comporta no máximo 12 dígitos antes da vírgula.", "1.00/500000.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.recusa);
        caixas.clear();
        if (c.preco) m.ValorUn(pk, QString::fromLatin1(c.preco));
        if (c.qtd) m.Quantidade(pk, QString::fromLatin1(c.qtd));
        ASSERT_GE(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.recusa));
        EXPECT_EQ(linha(), QString::fromLatin1(c.depois));
    }
}

TEST_F(TelaMesas, OrderWindowByKeys)
{
    orders::ui::FrmMesa2::Servicos s;
    s.agora = [] { return kAgoraTela; };
    orders::ui::FrmMesa2 f(Banco(), 1, 4, s);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.mesa->text(), QStringLiteral("Mesa 4"));
    // F2: a line, the code typed in its cell
    QTest::keyClick(&f, Qt::Key_F2);
    ASSERT_EQ(f.grade->rowCount(), 1);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("3*101"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(Esperar([&] { return f.grade->item(0, 1)->text() == QStringLiteral("CAFE"); })) << f.grade->item(0, 1)->text().toStdString();
    EXPECT_EQ(f.total->text(), QStringLiteral("30,00"));
    // a code that is not a product: said once, the line stays blank
    QTest::keyClick(&f, Qt::Key_F2);
    editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QStringLiteral("555"));
    const int caixasAntes = caixas.count();
    QTest::keyClick(editor, Qt::Key_Return);
    // and the window shows the line again (the quantity's cell current), or the writes below would be
    // made while its own refresh still waits
    EXPECT_TRUE(Esperar([&] { return caixas.last().text == QStringLiteral("Código não encontrado!") && f.grade->currentColumn() == 4; }))
        << caixas.last().text.toStdString();
    EXPECT_EQ(caixas.count(), caixasAntes + 1);
    // Esc with items and no waiter: refused, the window stays
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    const QString recusa = caixas.last().text;
    EXPECT_FALSE(recusa.isEmpty());
    // the waiter: his service percentage, the table occupied, the total with the service
    f.codigoVendedor->setCurrentIndex(f.codigoVendedor->findText(QStringLiteral("JOAO")));
    emit f.codigoVendedor->activated(f.codigoVendedor->currentIndex());
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || codigo_vendedor || ':' || comissao || ':' || total FROM mesa1 "
                                   "WHERE numero = 4")),
              QStringLiteral("1:1:10.00:33.00"));
    CapturaMesas(&f, "mesas_pedido");
    // another station changes the notes: this window's next write is refused and re-read
    {
        CabecalhoMesa c = *LerCabecalho(OutraEstacao(), 4);
        CabecalhoMesa n = c;
        n.obs = QStringLiteral("JANELA");
        ASSERT_TRUE(GravarCabecalho(OutraEstacao(), c, n, kAgoraTela, &c));
    }
    f.numeroPessoas->setValue(3);
    emit f.numeroPessoas->editingFinished();
    EXPECT_EQ(caixas.last().text, kMsgAlteradaOutra);
    EXPECT_EQ(f.obs->text(), QStringLiteral("JANELA"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT total_pessoas FROM mesa1 WHERE numero = 4")), QStringLiteral("1"));
    // F3 on the product line: asked, then cancelled (struck through, out of the total)
    f.grade->setCurrentCell(0, 1);
    caixas.answer(true);
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) || ':' || bool_or(excluido) FROM mesa2 WHERE numero_mesa = 4 AND "
                                   "codigo_produto IS NOT NULL")),
              QStringLiteral("1:true"));
    EXPECT_TRUE(f.grade->item(0, 1)->font().strikeOut());
    // no item left: Alt+P refused
    QTest::keyClick(&f, Qt::Key_P, Qt::AltModifier);
    EXPECT_FALSE(f.Pagar());
    EXPECT_TRUE(f.isVisible());
    // a new item, Alt+P: closed to go to payment
    QTest::keyClick(&f, Qt::Key_F2);
    editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QStringLiteral("102"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(Esperar([&] { return f.total->text() == QStringLiteral("11,00"); })) << f.total->text().toStdString();
    QTest::keyClick(&f, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(f.Pagar());
    EXPECT_FALSE(f.isVisible());
}

// The table's order window opened from the map's search box takes what the waiter types right
// behind the number's Enter: F2 and the line's code reach its grid and the order is the table's.
TEST_F(TelaMesas, PedidoDigitadoAtrasDaPesquisaChegaAJanelaDaMesa)
{
    orders::ui::RegistrarFormularioMesas([] { return Banco(); }, 1);
    shell::Aberta a = shell::Formularios().Criar(QStringLiteral("TFrmMesas"));
    std::unique_ptr<QWidget> mapa(a.widget);
    auto* f = qobject_cast<orders::ui::FrmMesas*>(mapa.get());
    ASSERT_NE(f, nullptr);
    f->resize(700, 500);
    f->show();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->pesquisar->setFocus();
    QString linha;
    qvrtest::Balconista garcom(f->windowHandle(), QStringLiteral("4 Return F2 3*101 Return"));
    garcom.antesDeFechar = [&] {
        Esperar([&] {
            linha = Texto(QStringLiteral("SELECT codigo_produto || ':' || qtd::int FROM mesa2 WHERE numero_mesa = 4 AND "
                                         "codigo_produto IS NOT NULL"));
            return !linha.isEmpty();
        });
    };
    ASSERT_TRUE(garcom.Digitar());
    EXPECT_EQ(linha, QStringLiteral("101:3"));
    f->hide();
}

// A waiter's order by the keyboard: F2 pressed in the quantity's cell takes that quantity and opens
// a new line (never the same cell again); the table is taken as soon as it has an item, before a
// waiter is chosen; "Nº Pessoas" gives the amount per person.
TEST_F(TelaMesas, F2DepoisDaQuantidadeAbreOutraLinha)
{
    orders::ui::FrmMesa2::Servicos s;
    s.agora = [] { return kAgoraTela; };
    orders::ui::FrmMesa2 f(Banco(), 1, 5, s);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    QTest::keyClick(&f, Qt::Key_F2);
    const auto linha = [&](const char* codigo, const char* qtd) {
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QString::fromLatin1(codigo));
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(Esperar([&] { return f.grade->currentColumn() == 4 && !f.grade->item(f.grade->currentRow(), 1)->text().isEmpty(); }));
        f.grade->editItem(f.grade->item(f.grade->currentRow(), 4));
        editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromLatin1(qtd));
        QTest::keyClick(editor, Qt::Key_F2);  // the waiter's next item, the quantity not confirmed by Enter
    };
    linha("101", "3");
    ASSERT_TRUE(Esperar([&] { return f.grade->rowCount() == 2; }));
    linha("102", "2");
    ASSERT_TRUE(Esperar([&] { return f.grade->rowCount() == 3; }));
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,2) || ':' || valor_total, ',' ORDER BY pk) "
                                   "FROM mesa2 WHERE numero_mesa = 5 AND codigo_produto IS NOT NULL")),
              QStringLiteral("101:3.00:30.00,102:2.00:20.00"));
    EXPECT_EQ(f.grade->currentRow(), 2);
    // taken before any waiter
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || COALESCE(codigo_vendedor, 0) FROM mesa1 WHERE numero = 5")),
              QStringLiteral("1:0"));
    // split in two
    f.numeroPessoas->setValue(2);
    emit f.numeroPessoas->editingFinished();
    EXPECT_EQ(Texto(QStringLiteral("SELECT total_pessoas || ':' || total || ':' || total_dividido FROM mesa1 WHERE numero = 5")),
              QStringLiteral("2:50.00:25.00"));
    EXPECT_TRUE(f.porPessoa->text().endsWith(QStringLiteral("25,00"))) << f.porPessoa->text().toStdString();
    // the bill shown as the other prints are, with its share per person
    report::HostSaidaRoteiro saida;
    f.visualizarConta->click();
    ASSERT_EQ(saida.visualizados.size(), 1u);
    const QString textos = saida.visualizados[0].textos().join(u'\n');
    EXPECT_TRUE(textos.contains(QStringLiteral("Fechamento da mesa 5"))) << textos.toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Total Por Pessoa ->"))) << textos.toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("25,00"))) << textos.toStdString();
}

// The refresh of a line written through its cell runs once its editor has let go; when the next line
// is opened before it ran (a slow server, keys typed ahead), it runs first, and never over the new
// line's editor: the code typed there is kept, not put back to the blank line the refresh read.
TEST_F(TelaMesas, CodeTypedWhileTheLastLinesRefreshIsPending)
{
    orders::ui::FrmMesa2::Servicos s;
    s.agora = [] { return kAgoraTela; };
    orders::ui::FrmMesa2 f(Banco(), 1, 6, s);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.codigoVendedor->setCurrentIndex(f.codigoVendedor->findText(QStringLiteral("JOAO")));
    emit f.codigoVendedor->activated(f.codigoVendedor->currentIndex());
    QTest::keyClick(&f, Qt::Key_F2);
    ASSERT_EQ(f.grade->rowCount(), 1);
    // the first code written through its cell: its refresh waits for the event loop, which has not run
    f.grade->item(0, 0)->setText(QStringLiteral("101"));
    QTest::keyClick(&f, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("102"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(Esperar([&] { return f.total->text() == QStringLiteral("22,00"); })) << f.total->text().toStdString();
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto::text, ',' ORDER BY pk) FROM mesa2 WHERE numero_mesa = 6")),
              QStringLiteral("101,102"));
    // an editor opened by the user over a pending refresh keeps what is typed in it too
    f.grade->item(1, 6)->setText(QStringLiteral("SEM GELO"));
    f.grade->setCurrentCell(0, 6);
    f.grade->editItem(f.grade->item(0, 6));
    editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("QUENTE"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(Esperar([&] {
        return Texto(QStringLiteral("SELECT string_agg(COALESCE(obs, '-'), ',' ORDER BY pk) FROM mesa2 WHERE numero_mesa = 6")) ==
               QStringLiteral("QUENTE,SEM GELO");
    })) << Texto(QStringLiteral("SELECT string_agg(COALESCE(obs, '-'), ',' ORDER BY pk) FROM mesa2 WHERE numero_mesa = 6")).toStdString();
    EXPECT_TRUE(Esperar([&] { return f.grade->item(0, 6)->text() == QStringLiteral("QUENTE"); }));
}

// F6 opens the product search into the line (a new one when there is none), Ctrl+P prints the
// department's ticket once (a second time "Nenhum produto impresso !"), Ctrl+F the closing bill once
// "Imprimir Fechamento ?" is answered Yes, with the table then awaiting payment (a failed
// print said), and F2 then refused.
TEST_F(TelaMesas, SearchTicketAndBillByKeys)
{
    ImpressorasDaMesa impressoras;
    platform::CaptureSink& sink = impressoras.sink;
    orders::ui::FrmMesa2::Servicos s;
    s.agora = [] { return kAgoraTela; };
    s.pesquisarProduto = [](QWidget*) { return std::optional<QString>(QStringLiteral("101")); };
    bool direito = false;
    s.direitoStatus = [&] { return direito; };
    orders::ui::FrmMesa2 f(Banco(), 1, 7, s);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.codigoVendedor->setCurrentIndex(f.codigoVendedor->findText(QStringLiteral("JOAO")));
    emit f.codigoVendedor->activated(f.codigoVendedor->currentIndex());
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_TRUE(Esperar([&] { return f.total->text() == QStringLiteral("11,00"); })) << f.total->text().toStdString();
    // F6 again in a new line's editor: the search's code, not the editor's text
    QTest::keyClick(&f, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("55"));
    QTest::keyClick(editor, Qt::Key_F6);
    EXPECT_TRUE(Esperar([&] { return f.total->text() == QStringLiteral("22,00"); })) << f.total->text().toStdString();
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto::text, ',' ORDER BY pk) FROM mesa2 WHERE numero_mesa = 7")),
              QStringLiteral("101,101"));
    QTest::keyClick(&f, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(sink.jobs().size(), 1u);
    EXPECT_EQ(sink.jobs()[0].printer, QStringLiteral("COZINHA"));
    EXPECT_TRUE(QString::fromLatin1(sink.jobs()[0].data).contains(QStringLiteral("Pedido mesa 7")));
    QTest::keyClick(&f, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(sink.jobs().size(), 1u);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum produto impresso !"));
    // the closing bill asks first: No prints nothing and leaves the state
    caixas.answer(false);
    QTest::keyClick(&f, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Imprimir Fechamento ?"));
    EXPECT_EQ(sink.jobs().size(), 1u);
    EXPECT_EQ(Texto(QStringLiteral("SELECT status FROM mesa1 WHERE numero = 7")), QStringLiteral("1"));
    QTest::keyClick(&f, Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(sink.jobs().size(), 2u);
    EXPECT_EQ(sink.jobs()[1].printer, QStringLiteral("Recibo"));
    EXPECT_TRUE(QString::fromLatin1(sink.jobs()[1].data).contains(QStringLiteral("Fechamento da mesa 7")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT status FROM mesa1 WHERE numero = 7")), QStringLiteral("2"));
    CapturaMesas(&f, "mesas_fechamento");
    sink.failWith(QStringLiteral("sem papel"));
    QTest::keyClick(&f, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("O fechamento da mesa não foi impresso"))) << caixas.last().text.toStdString();
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_EQ(caixas.last().text, kMsgAguardaPagamento);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = 7")), 2);
    // back to "Ocupada" by hand: without the right the box shows the stored state again; with it the
    // state is written and items are taken again
    f.status->setCurrentIndex(orders::mesas::kOcupada);
    emit f.status->activated(orders::mesas::kOcupada);
    EXPECT_EQ(f.status->currentIndex(), int(orders::mesas::kAguardandoPagamento));
    EXPECT_EQ(Texto(QStringLiteral("SELECT status FROM mesa1 WHERE numero = 7")), QStringLiteral("2"));
    direito = true;
    f.status->setCurrentIndex(orders::mesas::kOcupada);
    emit f.status->activated(orders::mesas::kOcupada);
    EXPECT_EQ(Texto(QStringLiteral("SELECT status FROM mesa1 WHERE numero = 7")), QStringLiteral("1"));
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = 7")), 3);
}

// Ctrl+F, Ctrl+P or the number of people typed while a quantity is still in its cell: the quantity is
// written with the line, and the bill, the ticket and the people go with it; the table then awaits
// payment. The window's header, read before that line's write, was taken for another station's
// change: "A mesa foi alterada em outra estação" was said and the table was left occupied.
TEST_F(TelaMesas, ContaPedidaComAQuantidadeAindaNaCelula)
{
    ImpressorasDaMesa impressoras;
    platform::CaptureSink& sink = impressoras.sink;
    orders::ui::FrmMesa2::Servicos s;
    s.agora = [] { return kAgoraTela; };
    orders::ui::FrmMesa2 f(Banco(), 1, 8, s);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    f.codigoVendedor->setCurrentIndex(f.codigoVendedor->findText(QStringLiteral("JOAO")));
    emit f.codigoVendedor->activated(f.codigoVendedor->currentIndex());
    const auto quantidade = [&](const char* qtd) {
        f.grade->setCurrentCell(0, 4);
        f.grade->editItem(f.grade->item(0, 4));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromLatin1(qtd));
    };
    QTest::keyClick(&f, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("101"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(Esperar([&] { return f.total->text() == QStringLiteral("11,00"); })) << f.total->text().toStdString();
    quantidade("2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(sink.jobs().size(), 1u);
    // the number of people typed after a quantity left in its cell
    quantidade("4");
    f.numeroPessoas->setFocus();
    f.numeroPessoas->setValue(2);
    emit f.numeroPessoas->editingFinished();
    EXPECT_EQ(Texto(QStringLiteral("SELECT total_pessoas || ':' || total FROM mesa1 WHERE numero = 8")), QStringLiteral("2:44.00"));
    quantidade("3");
    caixas.answer(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(sink.jobs().size(), 2u);
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || total FROM mesa1 WHERE numero = 8")), QStringLiteral("2:33.00"));
    for (const auto& c : caixas.shown())
        EXPECT_NE(c.text, orders::mesas::kMsgAlteradaOutra);
}

// "Aguardando Pagamento" chosen right after the first code typed in its cell (not confirmed by Enter):
// the product is written and the table awaits its payment; the amount due read before that line was
// 0, so "Adicione produtos para continuar !" was said and the table put back to occupied.
TEST_F(TelaMesas, AguardandoPagamentoLogoDepoisDoPrimeiroCodigo)
{
    orders::ui::FrmMesa2::Servicos s;
    s.agora = [] { return kAgoraTela; };
    s.direitoStatus = [] { return true; };
    orders::ui::FrmMesa2 f(Banco(), 1, 9, s);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    f.codigoVendedor->setCurrentIndex(f.codigoVendedor->findText(QStringLiteral("JOAO")));
    emit f.codigoVendedor->activated(f.codigoVendedor->currentIndex());
    QTest::keyClick(&f, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("101"));
    f.status->setFocus();
    f.status->setCurrentIndex(orders::mesas::kAguardandoPagamento);
    emit f.status->activated(orders::mesas::kAguardandoPagamento);
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || total FROM mesa1 WHERE numero = 9")), QStringLiteral("2:11.00"));
    for (const auto& c : caixas.shown()) ADD_FAILURE() << c.text.toStdString();
}

// Opening a free table without a waiter on a station whose register has a seller: that seller serves
// it, with his service percentage, and a new line waits for its code; without one, the focus is on
// the waiter.
TEST_F(TelaMesas, OpeningTakesTheRegistersSellerAndStartsALine)
{
    orders::ui::FrmMesa2::Servicos s;
    s.agora = [] { return kAgoraTela; };
    s.vendedorCaixa = [] { return 1; };
    orders::ui::FrmMesa2 f(Banco(), 1, 8, s);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(Esperar([&] { return f.grade->rowCount() == 1; }));
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || codigo_vendedor || ':' || comissao FROM mesa1 WHERE numero = 8")),
              QStringLiteral("1:1:10.00"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("101"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(Esperar([&] { return f.total->text() == QStringLiteral("11,00"); })) << f.total->text().toStdString();

    orders::ui::FrmMesa2::Servicos sem;
    sem.agora = [] { return kAgoraTela; };
    sem.vendedorCaixa = [] { return 0; };
    orders::ui::FrmMesa2 g(Banco(), 1, 9, sem);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    EXPECT_TRUE(Esperar([&] { return QApplication::focusWidget() == g.codigoVendedor; }));
    EXPECT_EQ(g.grade->rowCount(), 0);
}

// A stale window: station 2 still shows the bill station 1 has just charged. Its F2 and the code typed
// are refused with the table said to be closed elsewhere, nothing is written, and the window shows the
// table as it is now; a line typed after that, on the table now seen free, is taken.
TEST_F(TelaMesas, ItemDeUmaJanelaAntigaRecusadoQuandoAMesaFoiFechadaEmOutraEstacao)
{
    PedidoDeOntem();
    orders::ui::FrmMesa2::Servicos s;
    s.agora = [] { return kAgoraTela; };
    orders::ui::FrmMesa2 f(Banco(), 1, 6, s);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.total->text(), QStringLiteral("550,00"));
    // station 1 charges the table: its posting leaves it free and empty, stamped with the moment
    Executar(QStringLiteral("DELETE FROM mesa2 WHERE numero_mesa = 6; UPDATE mesa1 SET status = 0, codigo_vendedor = NULL, "
                            "nome_vendedor = NULL, sub_total = 0, total = 0, data = CURRENT_DATE, hora = CURRENT_TIME "
                            "WHERE numero = 6"),
             OutraEstacao());
    f.grade->setFocus();
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_EQ(caixas.last().text, kMsgFechadaOutra);
    QWidget* foco = QApplication::focusWidget();
    if (foco) {
        QTest::keyClicks(foco, QStringLiteral("101"));
        QTest::keyClick(foco, Qt::Key_Return);
        QTest::keyClicks(foco, QStringLiteral("1"));
        QTest::keyClick(foco, Qt::Key_Return);
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = 6")), 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(status, 0) || ':' || COALESCE(total, 0) FROM mesa1 WHERE numero = 6")),
              QStringLiteral("0:0.00"));
    EXPECT_EQ(f.total->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f.grade->rowCount(), 0);
    // the table now seen free: a new order is the user's choice, taken
    QTest::keyClick(&f, Qt::Key_F2);
    ASSERT_EQ(f.grade->rowCount(), 1);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("101"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(Esperar([&] { return f.grade->item(0, 1) && f.grade->item(0, 1)->text() == QStringLiteral("CAFE"); }));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = 6 AND codigo_produto = 101")), 1);
}

// "Adiantamento" of the order window: refused with no open register; then the part-payment window,
// typed as a cashier does: 20,00 cash and 10,00 card of a table owing 50,00 registered by F2 (one
// cash movement, two advance rows listed, the order window's amount due lowered to 20,00, the amounts
// cleared), a second F2 registers nothing, the same amounts typed again refused (not below the 20,00
// still owed), Esc closes.
TEST_F(TelaMesas, AdiantamentoPorTeclas)
{
    Executar(QStringLiteral("UPDATE vendedores SET comissao = 0"));
    orders::ui::FrmMesa2::Servicos s;
    s.agora = [] { return kAgoraTela; };
    int aberturas = 0;
    QStringList vistos;
    s.mostrarAdiantamento = [&](orders::ui::FrmAdiantamentoMesa& d) {
        ++aberturas;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        vistos << d.windowTitle() << d.mesa->text() << QString::number(d.grade->rowCount());
        const auto foco = [&d]() -> QWidget* { QWidget* w = QApplication::focusWidget(); return w ? w : &d; };
        d.dinheiro->setFocus();
        QTest::keyClick(d.dinheiro, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.dinheiro, QStringLiteral("20"));
        QTest::keyClick(d.dinheiro, Qt::Key_Return);
        QWidget* w = foco();
        EXPECT_EQ(w, d.cartao);
        QTest::keyClick(d.cartao, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.cartao, QStringLiteral("10"));
        QTest::keyClick(foco(), Qt::Key_F2);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Adiantamento Registrado!"));
        EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(operacao || ' ' || historico || ' ' || dinheiro || ' ' || cartao, ';') "
                                       "FROM caimov1")),
                  QStringLiteral("A ADIANTAMENTO MESA 20.00 10.00"));
        EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(forma_pagto || ':' || valor, ' ' ORDER BY pk) FROM mesa3 "
                                       "WHERE numero_mesa = 4")),
                  QStringLiteral("0:20.00 1:10.00"));
        EXPECT_EQ(d.grade->rowCount(), 2);
        if (d.grade->rowCount() == 2) {
            EXPECT_EQ(d.grade->item(0, 0)->text() + QLatin1Char('=') + d.grade->item(0, 1)->text(), QStringLiteral("Dinheiro=20,00"));
            EXPECT_EQ(d.grade->item(1, 0)->text() + QLatin1Char('=') + d.grade->item(1, 1)->text(), QStringLiteral("Cartão=10,00"));
        }
        // registered: the amounts cleared, so a second press has nothing to take again
        EXPECT_EQ(d.dinheiro->Valor().toStringBR(2, false) + QLatin1Char('/') + d.cartao->Valor().toStringBR(2, false),
                  QStringLiteral("0,00/0,00"));
        // the order window behind already owes the rest
        EXPECT_EQ(Texto(QStringLiteral("SELECT total::text FROM mesa1 WHERE numero = 4")), QStringLiteral("20.00"));
        vistos << static_cast<orders::ui::FrmMesa2*>(d.parentWidget())->total->text();
        QTest::keyClick(foco(), Qt::Key_F2);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Informe o valor do adiantamento: ele deve ser maior que zero."));
        // the same amounts typed again: 30,00 is not below the 20,00 still owed
        d.dinheiro->setFocus();
        QTest::keyClicks(d.dinheiro, QStringLiteral("20"));
        d.cartao->setFocus();
        QTest::keyClicks(d.cartao, QStringLiteral("10"));
        QTest::keyClick(foco(), Qt::Key_F2);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Valor de Adiantamento não pode ser maior ou igual ao Total devedor da mesa"));
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM caimov1")), 1);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM mesa3")), 2);
        QTest::keyClick(foco(), Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    };
    orders::ui::FrmMesa2 f(Banco(), 1, 4, s);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(LinhaDigitada(&f, QStringLiteral("5*101")));
    ASSERT_TRUE(Esperar([&] { return f.total->text() == QStringLiteral("50,00"); })) << f.total->text().toStdString();
    // no register open on this station: the window does not open
    QTest::mouseClick(f.adiantamento, Qt::LeftButton);
    EXPECT_EQ(aberturas, 0);
    EXPECT_EQ(caixas.last().text, UFuncoesCaixa::kCaixaNaoAberto);
    Executar(QStringLiteral("INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, '%1', 'N', 1, 1)")
                 .arg(kHojeOrders.toString(Qt::ISODate)));
    QTest::mouseClick(f.adiantamento, Qt::LeftButton);
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Baixa Parcial da Mesa"), QStringLiteral("Mesa 4"), QStringLiteral("0"),
                                   QStringLiteral("20,00")}));
    EXPECT_EQ(f.total->text(), QStringLiteral("20,00"));
}

// An advance whose commit's answer is lost, the connection not made again (the server out of
// reach), the server having posted it: the cashier reads that whether it was registered is not
// known and what to check, never the bare error that had it registered again (taken twice); the
// amounts stay typed.
TEST_F(TelaMesas, AdiantamentoDeDesfechoIncertoNaoEDitoFalho)
{
    Executar(QStringLiteral("UPDATE vendedores SET comissao = 0"));
    Executar(QStringLiteral("INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, '%1', 'N', 1, 1)")
                 .arg(kHojeOrders.toString(Qt::ISODate)));
    {
        orders::ui::FrmMesa2::Servicos s;
        s.agora = [] { return kAgoraTela; };
        orders::ui::FrmMesa2 f(Banco(), 1, 4, s);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        ASSERT_TRUE(LinhaDigitada(&f, QStringLiteral("5*101")));
        ASSERT_TRUE(Esperar([&] { return f.total->text() == QStringLiteral("50,00"); })) << f.total->text().toStdString();
    }
    const auto lido = orders::mesas::LerCabecalho(Banco(), 4);
    ASSERT_TRUE(lido);
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("mesa_incerta"), [&](QSqlDatabase db) {
        orders::ui::FrmAdiantamentoMesa d(db, 4, 1, *lido);
        d.show();
        d.dinheiro->setFocus();
        QTest::keyClicks(d.dinheiro, QStringLiteral("20"));
        caixas.clear();
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        EXPECT_FALSE(d.Registrar());
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(d.dinheiro->Valor(), Currency::fromInt(20)) << "what was typed stays";
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    // what a window over the fallen connection reads afterwards may fail on its own
    QStringList falas;
    for (const platform::MessageRequest& m : caixas.shown()) falas << m.text;
    ASSERT_FALSE(falas.isEmpty());
    EXPECT_TRUE(falas[0].startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o adiantamento era gravado "
                                                   "e não pôde ser refeita: não se sabe se ele foi registrado.")))
        << falas.join(u'|').toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM caimov1")), 1);
}

// A transfer whose commit's answer is lost, the connection then not made again (the server out of
// reach), the server having moved the order: the clerk reads that whether it was moved is not known
// and what to check, never the bare error; the map is not read again over the fallen connection.
TEST_F(TelaMesas, TransferenciaDeDesfechoIncertoNaoEDitaFalha)
{
    PedidoDeOntem();
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("mesas_transferencia_incerta"), [&](QSqlDatabase db) {
        orders::ui::FrmMesas::Servicos s;
        s.agora = [] { return kAgoraTela; };
        s.perguntarDestino = [&]() -> std::optional<QString> {
            proxy.CortarProximoCommit();
            proxy.RecusarLigacoes(true);
            return QStringLiteral("7");
        };
        orders::ui::FrmMesas f(db, 1, s);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        caixas.clear();
        f.Transferir(6);
        proxy.RecusarLigacoes(false);
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o pedido da mesa 6 era "
                                                             "transferido para a mesa 7 e não pôde ser refeita: não se sabe se ele "
                                                             "foi transferido.")))
        << caixas.last().text.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(numero_mesa || ':' || codigo_produto, ' ') FROM mesa2")), QStringLiteral("7:101"));
}

}  // namespace teste_frm_mesas

namespace teste_frm_mesas {

// The state box chosen by hand (the right granted): "Livre" on a table with items asks "Deseja limpar a
// mesa ?" (No keeps everything, Yes clears the items, the waiter and the service), "Aguardando
// Pagamento" with nothing due is refused back to "Ocupada", and Alt+P after another station added an
// item says the table is read again instead of going to payment.
TEST_F(TelaMesas, EstadoEscolhidoEPagamentoDesatualizado)
{
    orders::ui::FrmMesa2::Servicos s;
    s.agora = [] { return kAgoraTela; };
    s.direitoStatus = [] { return true; };
    s.vendedorCaixa = [] { return 1; };
    orders::ui::FrmMesa2 f(Banco(), 1, 5, s);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const auto escolher = [&f](int estado) {
        f.status->setCurrentIndex(estado);
        emit f.status->activated(estado);
    };
    // nothing due yet: awaiting payment refused
    escolher(orders::mesas::kAguardandoPagamento);
    EXPECT_EQ(caixas.last().text, kMsgAdicioneProdutos);
    EXPECT_EQ(Texto(QStringLiteral("SELECT status FROM mesa1 WHERE numero = 5")), QStringLiteral("1"));
    EXPECT_EQ(f.status->currentIndex(), int(orders::mesas::kOcupada));
    // an item typed
    QTest::keyClick(&f, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("101"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(Esperar([&] { return f.total->text() == QStringLiteral("11,00"); })) << f.total->text().toStdString();
    // another station adds an item: Alt+P reads the table again and stays
    Executar(QStringLiteral("INSERT INTO mesa2 (numero_mesa, codigo_produto, qtd, valor_un, valor_total, excluido) "
                            "VALUES (5, 102, 1, 10, 10, false)"));
    QTest::keyClick(&f, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(caixas.last().text, kMsgAtualizacaoPendente);
    EXPECT_FALSE(f.Pagar());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.total->text(), QStringLiteral("22,00"));
    // "Livre": No keeps the order, Yes clears it
    struct Caso {
        bool resposta;
        const char* esperado;  // status:items:waiter:service
    };
    for (const Caso& c : {Caso{false, "1:2:1:10.00"}, Caso{true, "0:0:-:0.00"}}) {
        caixas.answer(c.resposta);
        escolher(orders::mesas::kLivre);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja limpar a mesa ?"));
        EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || (SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = 5) || ':' || "
                                       "COALESCE(codigo_vendedor::text, '-') || ':' || comissao FROM mesa1 WHERE numero = 5")),
                  QString::fromLatin1(c.esperado));
        EXPECT_EQ(f.codigoVendedor, QApplication::focusWidget());
    }
}

// A window left open on a table whose order was charged at another station, and a new party served
// there since: "Livre" chosen in the old window, Yes to "Deseja limpar a mesa ?", clears nothing of
// the new order; the window says the table changed and shows it as it is now.
TEST_F(TelaMesas, LimparDeUmaJanelaAntigaNaoApagaOPedidoNovo)
{
    PedidoDeOntem();
    orders::ui::FrmMesa2::Servicos s;
    s.agora = [] { return kAgoraTela; };
    s.direitoStatus = [] { return true; };
    orders::ui::FrmMesa2 f(Banco(), 1, 6, s);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.total->text(), QStringLiteral("550,00"));
    // charged at another station (freed and stamped), then the next party's order taken there
    Executar(QStringLiteral("DELETE FROM mesa2 WHERE numero_mesa = 6; UPDATE mesa1 SET status = 1, codigo_vendedor = 1, "
                            "nome_vendedor = 'JOAO', sub_total = 20, total = 20, data = CURRENT_DATE, hora = CURRENT_TIME "
                            "WHERE numero = 6; INSERT INTO mesa2 (numero_mesa, codigo_produto, codigo_string, nome_produto, "
                            "un, qtd, valor_un, valor_total) VALUES (6, 102, '102', 'SUCO', 'UN', 2, 10, 20)"),
             OutraEstacao());
    caixas.answer(true);
    f.status->setCurrentIndex(orders::mesas::kLivre);
    emit f.status->activated(orders::mesas::kLivre);
    EXPECT_EQ(caixas.last().text, kMsgAlteradaOutra);
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || (SELECT string_agg(codigo_produto::text, ',') FROM mesa2 WHERE "
                                   "numero_mesa = 6) || ':' || total FROM mesa1 WHERE numero = 6")),
              QStringLiteral("1:102:20.00"));
    EXPECT_EQ(f.total->text(), QStringLiteral("20,00"));
    EXPECT_EQ(f.grade->rowCount(), 1);
}

}  // namespace teste_frm_mesas
