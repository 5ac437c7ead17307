// The workshop order's windows driven by keys and clicks: the entry screen (F2 new line, F3 delete,
// Shift+F3 notes, Alt+F finish, Esc close), the status dialog refusing no choice, and the board's
// cards.
#include "cash/funcoes_caixa.h"
#include "orders/apoio_orders.h"
#include "orders/service/tabelas_os.h"
#include "orders/ui/dialogos_os.h"
#include "orders/ui/frm_inclusao_os.h"
#include "orders/ui/formularios_os.h"
#include "orders/ui/frm_lista_os.h"
#include "orders/ui/frm_manutencao_os.h"
#include "orders/ui/grade_rascunho.h"
#include "platform/messagebox.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/ui/janela_mdi.h"
#include "sales/screen/ui/frm_pesquisa_oroscos.h"
#include "shell/principal/pesquisa/pesquisa.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "support/proxy_commit.h"
#include "support/teclas_atras.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/esperas.h"

namespace teste_inclusao_os {

using namespace orders::servico;
using namespace qvrtest::orders;
using orders::ui::FrmInclusaoOS;

class TelasOs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override
    {
        Executar(QStringLiteral(
            "DELETE FROM osmec; DELETE FROM os_anexos; DELETE FROM os3; DELETE FROM os2; DELETE FROM os1; DELETE FROM os"));
        PrepararBase();
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 30)); });
        Executar(QStringLiteral(
            "DELETE FROM veiculos; DELETE FROM parametros_os; DELETE FROM caimov1; DELETE FROM caixa;"
            "INSERT INTO parametros_os (estacao, incluir_mecanico, qtd_dias_validade_precos) VALUES (1, 'N', 7);"
            "UPDATE produtos SET preco_vista = 5, preco_prazo = 6, custo = 3 WHERE codigo = 101"));
        const orders::Rascunho t = TabelasOrdemServico(1);
        ASSERT_TRUE(t.CriarTabelas(Banco()).isEmpty());
        t.Limpar(Banco());
    }
    platform::ScriptedMessageBox caixas;
};

void abrirCaixa()
{
    Executar(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total) VALUES ('2026-03-10', 1, 'N', 1, 0)"));
}

SessaoOs sessaoTela()
{
    SessaoOs s;
    s.estacao = 1;
    s.usuario = QStringLiteral("MARIA");
    s.imprimir = [](int) {};
    return s;
}

// The dialog of that kind on screen: the entry screen runs the ones a key opens without making them
// Qt's modal window, so that the keys typed behind the key reach them.
template <class Dialogo>
Dialogo* Aberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialogo*>(w); d && d->isVisible()) return d;
    return nullptr;
}

void digitarNaCelula(const QString& texto)
{
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
}

// Seller and customer typed, F2 opens a product line in edit, its code and quantity typed; F3
// deletes a second line after Yes; Shift+F3 keeps the notes; Alt+F posts with the advance asked.
TEST_F(TelasOs, EntradaPorTeclas)
{
    abrirCaixa();
    FrmInclusaoOS f(Banco(), sessaoTela());
    int perguntas = 0;
    f.adiantamento = [&](Currency, Currency) -> std::optional<std::pair<Currency, Currency>> {
        ++perguntas;
        return std::make_pair(Currency(), Currency());
    };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.AbrirOrdem(0);
    f.codigo_vendedor->setFocus();
    QTest::keyClicks(f.codigo_vendedor, QStringLiteral("1"));
    QTest::keyClick(f.codigo_vendedor, Qt::Key_Return);
    f.codigo_cliente->setFocus();
    QTest::keyClicks(f.codigo_cliente, QStringLiteral("1"));
    QTest::keyClick(f.codigo_cliente, Qt::Key_Return);
    QTRY_COMPARE(f.nome_cliente->text(), QStringLiteral("ANA"));
    // Enter on a taken seller moves to the customer; the technician's and vehicle's panel is off
    f.codigo_vendedor->setFocus();
    QTest::keyClick(f.codigo_vendedor, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), f.codigo_cliente);
    EXPECT_FALSE(f.PanelMecanicoVeiculo->isVisible());
    f.paginas->setCurrentIndex(0);
    f.produtos->setFocus();
    QTest::keyClick(&f, Qt::Key_F2);
    ASSERT_EQ(f.produtos->rowCount(), 1);
    QTRY_VERIFY(f.produtos->Editando());
    digitarNaCelula(QStringLiteral("101"));
    QTRY_COMPARE(f.produtos->item(0, FrmInclusaoOS::PNome)->text(), QStringLiteral("CAFE"));
    QTRY_VERIFY(f.produtos->Editando() && f.produtos->currentColumn() == FrmInclusaoOS::PQtd);
    digitarNaCelula(QStringLiteral("2"));
    QTRY_COMPARE(f.total_vista->text(), QStringLiteral("10,00"));
    EXPECT_EQ(f.total_prazo->text(), QStringLiteral("12,00"));
    // a second, empty line deleted by F3 after Yes
    QTest::keyClick(&f, Qt::Key_F2);
    ASSERT_EQ(f.produtos->rowCount(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    f.produtos->setCurrentCell(1, FrmInclusaoOS::PCodigo);
    caixas.answer(true);
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja realmente excluir este registro?"));
    EXPECT_EQ(f.produtos->rowCount(), 1);
    // Shift+F3: the notes, kept on "Confirmar"
    QTimer::singleShot(0, [] {
        auto* d = Aberta<orders::ui::FrmInclusaoOSObservacoes>();
        ASSERT_NE(d, nullptr);
        d->avaliacao->setPlainText(QStringLiteral("TROCAR VELA"));
        d->confirmar->click();
    });
    QTest::keyClick(&f, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Texto(QStringLiteral("SELECT avaliacao_tecnica FROM ") + f.Edicao().Tabela(kCabecalho)),
              QStringLiteral("TROCAR VELA"));
    Capturar(&f, "os_entrada");
    QSignalSpy gravada(&f, &FrmInclusaoOS::ordemGravada);
    caixas.answer(true);  // "Confirma a Ordem de Serviço?"
    QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(perguntas, 1);
    ASSERT_EQ(gravada.count(), 1);
    const int n = gravada.at(0).at(0).toInt();
    EXPECT_GT(n, 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_cliente || '|' || total_vista || '|' || avaliacao_tecnica FROM os1 WHERE "
                                   "numero = %1")
                        .arg(n)),
              QStringLiteral("1|10.00|TROCAR VELA"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM os2 WHERE numero = %1").arg(n)), 1);
    // a fresh order on screen: Esc closes it untouched
    EXPECT_EQ(f.produtos->rowCount(), 0);
    EXPECT_TRUE(f.codigo_cliente->text().isEmpty());
    f.produtos->setFocus();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// The scheduled time typed from its hour: a figure no time of day has is refused as typed (never
// read as another time), a time of the day is kept as typed.
TEST_F(TelasOs, HoraAgendadaForaDoDiaRecusada)
{
    FrmInclusaoOS f(Banco(), sessaoTela());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    f.AbrirOrdem(0);
    struct Caso {
        const char* digitado;
        const char* hora;
    } casos[] = {{"0930", "09:30"}, {"2359", "23:59"}, {"25:00", "10:15"}, {"2500", "10:15"}, {"1275", "10:15"}};
    for (const Caso& c : casos)
        for (const int x : {4, f.hora_agendada->width() / 2, -1}) {
            SCOPED_TRACE(std::string(c.digitado) + " " + std::to_string(x));
            f.hora_agendada->setTime(QTime(10, 15));
            // clicked into its hours or minutes, or reached by the keyboard
            if (x < 0) f.hora_agendada->setFocus();
            else QTest::mouseClick(f.hora_agendada, Qt::LeftButton, {}, QPoint(x, f.hora_agendada->height() / 2));
            QTest::keyClicks(f.hora_agendada, QString::fromLatin1(c.digitado));
            QTest::keyClick(f.hora_agendada, Qt::Key_Tab);
            EXPECT_EQ(f.hora_agendada->time().toString(QStringLiteral("HH:mm")), QString::fromLatin1(c.hora));
        }
}

// A KM refused as text keeps the focus; the number typed after it is kept as it is typed.
TEST_F(TelasOs, KmRecusadoEDepoisGuardado)
{
    Executar(QStringLiteral("UPDATE parametros_os SET incluir_mecanico = 'S'"));
    FrmInclusaoOS f(Banco(), sessaoTela());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    f.AbrirOrdem(0);
    f.km->setFocus();
    QTest::keyClicks(f.km, QStringLiteral("ABC"));
    QTest::keyClick(f.km, Qt::Key_Return);
    EXPECT_EQ(caixas.last().text, QStringLiteral("KM inválido: digite só números, por exemplo 12500."));
    QTRY_COMPARE(QApplication::focusWidget(), f.km);
    f.km->selectAll();
    QTest::keyClicks(f.km, QStringLiteral("1200"));
    QTest::keyClick(f.km, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(km::text, '-') FROM ") + f.Edicao().Tabela(kCabecalho)),
              QStringLiteral("1200.00"));
    // an unknown plate kept on Yes leaves the km as typed
    caixas.answer(true);
    f.placa_veiculo->setFocus();
    QTest::keyClicks(f.placa_veiculo, QStringLiteral("XYZ1A23"));
    f.Edicao().DefinirPlaca(f.placa_veiculo->text());
    f.Carregar();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Veiculo não encontrado!\rDeseja Continuar?"));
    EXPECT_EQ(f.km->text(), QStringLiteral("1200"));
}

// The plate found fills km and model; passing by an empty "Frota" (twice) keeps them.
TEST_F(TelasOs, FrotaVaziaMantemPlacaKmEModelo)
{
    Executar(QStringLiteral("UPDATE parametros_os SET incluir_mecanico = 'S';"
                            "INSERT INTO veiculos (codigo, placa, km, modelo) VALUES (41, 'ABC1234', 5000, 'GOL')"));
    FrmInclusaoOS f(Banco(), sessaoTela());
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    f.AbrirOrdem(0);
    f.placa_veiculo->setFocus();
    QTest::keyClicks(f.placa_veiculo, QStringLiteral("ABC1234"));
    QTest::keyClick(f.placa_veiculo, Qt::Key_Tab);
    QTRY_COMPARE(f.modelo->text(), QStringLiteral("GOL"));
    for (int vez = 0; vez < 2; ++vez) {
        f.frota->setFocus();
        QTest::keyClick(f.frota, Qt::Key_X);
        QTest::keyClick(f.frota, Qt::Key_Backspace);
        QTest::keyClick(f.frota, Qt::Key_Tab);
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT placa_veiculo || '|' || km::text || '|' || modelo || '|' || codigo_veiculo || '|' || "
                                   "COALESCE(frota, '-') FROM ") +
                    f.Edicao().Tabela(kCabecalho)),
              QStringLiteral("ABC1234|5000.00|GOL|41|-"));
    EXPECT_EQ(f.placa_veiculo->text(), QStringLiteral("ABC1234"));
    EXPECT_EQ(f.modelo->text(), QStringLiteral("GOL"));
    EXPECT_FALSE(f.km->text().isEmpty());
}

// With the register closed the user is told before any advance is typed, and the order goes
// without one.
TEST_F(TelasOs, CaixaFechadoDitoAntesDoAdiantamento)
{
    FrmInclusaoOS f(Banco(), sessaoTela());
    int perguntas = 0;
    f.adiantamento = [&](Currency, Currency) -> std::optional<std::pair<Currency, Currency>> {
        ++perguntas;
        return std::make_pair(Currency::fromString(QStringLiteral("50")), Currency());
    };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    f.AbrirOrdem(0);
    f.Edicao().DefinirVendedor(QStringLiteral("1"));
    f.Edicao().DefinirCliente(QStringLiteral("1"));
    f.Carregar();
    caixas.clear();
    caixas.answer(true);  // "Confirma a Ordem de Serviço?"
    f.produtos->setFocus();
    QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(perguntas, 0);
    ASSERT_GE(caixas.count(), 2);
    EXPECT_EQ(caixas.shown().at(0).text, UFuncoesCaixa::kCaixaNaoAberto);
    EXPECT_EQ(caixas.shown().at(1).text, QStringLiteral("Confirma a Ordem de Serviço?"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(dinheiro, 0) || '|' || COALESCE(cartao, 0) FROM os1")), QStringLiteral("0.00|0.00"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM caimov1")), 0);
}

// Alt+F without a customer names it and puts the cursor there; nothing is posted.
TEST_F(TelasOs, FinalizarSemClienteVoltaAoCampo)
{
    FrmInclusaoOS f(Banco(), sessaoTela());
    f.adiantamento = [](Currency, Currency) { return std::optional<std::pair<Currency, Currency>>(); };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    f.AbrirOrdem(0);
    f.produtos->setFocus();
    QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código Do Cliente não informado !"));
    EXPECT_EQ(QApplication::focusWidget(), f.codigo_cliente);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM os1")), 0);
}

// The status dialog refuses "Alterar" with nothing chosen and stays open; a choice changes it.
TEST_F(TelasOs, SituacaoSemEscolhaERecusada)
{
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao) VALUES (5, 'N', 1)"));
    orders::ui::FrmAlteraStatusOS d(Banco(), 5);
    d.show();
    // the three windows of the maintenance under their own captions
    const orders::ui::FrmPgtoOS pgto{Currency(), Currency()};
    const orders::ui::FrmManutencaoOS manutencao(Banco(), 1, kHojeOrders);
    EXPECT_EQ(QStringList({d.windowTitle(), pgto.windowTitle(), manutencao.windowTitle()}),
              QStringList({QStringLiteral("Alteração de Status de OS"), QStringLiteral("Adiantamento de Valor"),
                           QStringLiteral("Manutenção de Ordens de Serviço")}));
    d.alterar->click();
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Selecione a situação da OS!"));
    Capturar(&d, "os_situacao");
    EXPECT_TRUE(d.fechouSemEditar);
    EXPECT_TRUE(d.isVisible());
    const int i = d.situacao->findData(3);
    ASSERT_GT(i, 0);
    d.situacao->setCurrentIndex(i);
    d.alterar->click();
    EXPECT_FALSE(d.fechouSemEditar);
    EXPECT_EQ(d.codigoEscolhido, 3);
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_situacao::text FROM os1 WHERE numero = 5")), QStringLiteral("3"));
}

// The status change's answer lost: with the connection made again the order is read back and the
// change told done (the dialog closes as on success); not made again, the clerk reads that whether it
// changed is not known and what to check, the dialog open with the status chosen.
TEST_F(TelasOs, SituacaoDeRespostaPerdidaLidaDeVoltaOuDitaIncerta)
{
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao) VALUES (987654, 'N', 1)"));
    qvrtest::ProxyCommit proxy;
    for (const bool volta : {true, false}) {
        SCOPED_TRACE(volta ? "connection made again" : "connection not made again");
        const int situacao = volta ? 3 : 7;
        caixas.clear();
        proxy.ComConexao(QStringLiteral("os_situacao_incerta"), [&](QSqlDatabase db) {
            orders::ui::FrmAlteraStatusOS d(db, 987654);
            d.show();
            const int i = d.situacao->findData(situacao);
            ASSERT_GT(i, 0);
            d.situacao->setCurrentIndex(i);
            proxy.CortarRespostaCom("987654");
            if (!volta) proxy.RecusarLigacoesAoCortar();
            d.alterar->click();
            proxy.RecusarLigacoes(false);
            ASSERT_EQ(caixas.count(), 1);
            if (volta) {
                EXPECT_EQ(caixas.last().text, QStringLiteral("Status Atualizado com sucesso!"));
                EXPECT_FALSE(d.fechouSemEditar);
            } else {
                EXPECT_TRUE(caixas.last().text.startsWith(
                    QStringLiteral("A conexão com o banco de dados caiu enquanto a situação da OS nº 987654 era alterada e "
                                   "não pôde ser refeita: não se sabe se ela foi alterada.")))
                    << caixas.last().text.toStdString();
                EXPECT_TRUE(d.fechouSemEditar);
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(d.situacao->currentData().toInt(), situacao);
            }
        });
        EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_situacao || lancado FROM os1 WHERE numero = 987654")),
                  volta ? QStringLiteral("3N") : QStringLiteral("7S"));
    }
    EXPECT_EQ(proxy.Cortes(), 2);
}

// The status dialog opened from the order list's menu and from the maintenance's button takes the
// arrow typed right behind the choice that opened it: the next status is the one chosen.
TEST_F(TelasOs, SituacaoTomaASetaDigitadaAtrasDaEscolha)
{
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao, emissao, nome_cliente) VALUES (5, 'N', 1, "
                            "'2026-03-10', 'ANA')"));
    orders::ui::FrmListaOS lista(Banco(), 1);
    orders::ui::FrmManutencaoOS manutencao(Banco(), 1, kHojeOrders);
    struct Caso {
        const char* nome;
        QWidget& janela;
        std::function<void()> abrir;
    };
    const Caso casos[] = {
        {"lista", lista, [&] { lista.AlterarStatus(5); }},
        {"manutencao", manutencao, [&] { manutencao.alterarStatus->click(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget& janela = c.janela;
        janela.show();
        QApplication::setActiveWindow(&janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        if (&janela == &manutencao) {
            manutencao.Carregar();
            ASSERT_EQ(manutencao.Atual(), 5);
        }
        int escolhida = -1;
        qvrtest::TeclasAtras(&janela, {Qt::Key_Down}, [&](QDialog& d) {
            if (auto* s = qobject_cast<orders::ui::FrmAlteraStatusOS*>(&d)) escolhida = s->situacao->currentIndex();
        });
        c.abrir();
        EXPECT_EQ(escolhida, 1);
        janela.hide();
    }
}

// The technicians of a service line, opened by its button: the code typed right behind the click is
// the dialog's own.
TEST_F(TelasOs, MecanicosTomamOCodigoDigitadoAtrasDoBotao)
{
    FrmInclusaoOS f(Banco(), sessaoTela());
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.AbrirOrdem(0);
    const int pk = f.Edicao().IncluirServico();
    f.Carregar();
    const int linha = f.servicos->LinhaDaChave(pk);
    ASSERT_GE(linha, 0);
    f.servicos->setCurrentCell(linha, 0);
    QString lido = QStringLiteral("(não abriu)");
    qvrtest::TeclasAtras(&f, {Qt::Key_7}, [&](QDialog& d) {
        if (auto* m = qobject_cast<orders::ui::FrmInclusaoOSMecanico*>(&d)) lido = m->codigo->text();
    });
    f.mecanicos->click();
    EXPECT_EQ(lido, QStringLiteral("7"));
}

// The plate's choice opened by the maintenance's "Placa" takes the arrow typed right behind the
// button: the next plate is the one chosen.
TEST_F(TelasOs, PlacaTomaASetaDigitadaAtrasDoBotao)
{
    Executar(QStringLiteral("INSERT INTO veiculos (codigo, placa, km, modelo) VALUES (41, 'ABC1234', 5000, 'GOL'), "
                            "(42, 'XYZ9876', 100, 'UNO')"));
    orders::ui::FrmManutencaoOS manutencao(Banco(), 1, kHojeOrders);
    manutencao.show();
    QApplication::setActiveWindow(&manutencao);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&manutencao));
    QString escolhida;
    qvrtest::TeclasAtras(&manutencao, {Qt::Key_Down}, [&](QDialog& d) {
        if (auto* i = qobject_cast<QInputDialog*>(&d)) escolhida = i->textValue();
    });
    manutencao.placa->click();
    EXPECT_EQ(escolhida, QStringLiteral("XYZ9876"));
    manutencao.hide();
}

// The black pixels of the card's caption area (above the status label): its number or plate as
// the user sees it on the button.
int pixelsDaLegenda(QToolButton* b)
{
    const QImage img = b->grab().toImage();
    int n = 0;
    for (int y = 4; y < 42 && y < img.height(); ++y)
        for (int x = 4; x < 71 && x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 50) ++n;
    return n;
}

// The board: one card per open order, a refresh adds only the new one, a card finished by status
// 7 leaves the board and the others keep their places.
TEST_F(TelasOs, QuadroCartoesPorOrdemAberta)
{
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao, placa_veiculo) VALUES (1, 'S', 1, 'AAA1111'), "
                            "(2, 'S', 2, 'BBB2222'), (3, 'S', 7, 'CCC3333')"));
    orders::ui::FrmListaOS q(Banco(), 1);
    q.resize(11 * 82 + 40, 400);
    q.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&q));
    q.ListarOs();
    ASSERT_NE(q.Cartao(1), nullptr);
    ASSERT_NE(q.Cartao(2), nullptr);
    EXPECT_EQ(q.Cartao(3), nullptr);
    const QPoint segundo = q.Cartao(2)->pos();
    // the number shows on the card, over its picture, also after a status change
    EXPECT_EQ(q.Cartao(2)->text(), QStringLiteral("2"));
    EXPECT_GT(pixelsDaLegenda(q.Cartao(2)), 20);
    q.AtualizaImgStatus(2, 3);
    EXPECT_GT(pixelsDaLegenda(q.Cartao(2)), 20);
    EXPECT_EQ(orders::ui::FrmListaOS::ImagemCartao(1, QStringLiteral("123456789")).size(), QSize(75, 62));
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao) VALUES (4, 'S', 1)"));
    q.ListarOs();
    ASSERT_NE(q.Cartao(4), nullptr);
    // the bar counted the one order listed
    EXPECT_EQ(q.progresso->format(), QStringLiteral("Carregando ordens de serviços"));
    EXPECT_EQ(q.progresso->maximum(), 1);
    EXPECT_EQ(q.progresso->value(), 1);
    EXPECT_EQ(q.Cartao(2)->pos(), segundo);
    Capturar(&q, "os_quadro");
    // the status dialog writes the status before the board takes the card off
    Executar(QStringLiteral("UPDATE os1 SET codigo_situacao = 7 WHERE numero = 1"));
    q.AtualizaImgStatus(1, 7);
    EXPECT_EQ(q.Cartao(1), nullptr);
    EXPECT_EQ(q.Cartao(2)->pos(), segundo);
    // order 4 sold at the sale screen: off the board at the next listing, the others in place
    Executar(QStringLiteral("INSERT INTO vendas1 (numero, lancado) VALUES (701, 'S');"
                            "INSERT INTO vendas2 (numero, codigo_produto, numero_os1, pk_os2) VALUES (701, 101, 4, 1)"));
    q.ListarOs();
    EXPECT_EQ(q.Cartao(4), nullptr);
    EXPECT_EQ(q.Cartao(2)->pos(), segundo);
    // that sale reversed: order 4 is open again and has a card again, after the last placed one
    const QPoint ultimo = q.Cartao(2)->pos();
    Executar(QStringLiteral("UPDATE vendas1 SET lancado = 'N' WHERE numero = 701"));
    q.ListarOs();
    ASSERT_NE(q.Cartao(4), nullptr);
    EXPECT_GT(q.Cartao(4)->pos().x() + 1000 * q.Cartao(4)->pos().y(), ultimo.x() + 1000 * ultimo.y());
    EXPECT_EQ(q.Cartao(2)->pos(), segundo);
    EXPECT_EQ(q.Cartao(1), nullptr);
    EXPECT_EQ(orders::ui::FrmListaOS::ImagemCartao(3).size(), QSize(75, 62));
}

// A card opens its order in the entry screen; another card is refused while the screen holds it,
// naming the order it holds; the same card brings the screen forward.
TEST_F(TelasOs, CartaoRecusadoComOutraOrdemNaTela)
{
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao, nome_cliente) VALUES (1, 'S', 1, 'ANA'), "
                            "(2, 'S', 2, 'BIA')"));
    orders::ui::RegistrarFormulariosOs([] { return Banco(); }, 1);
    orders::ui::FrmListaOS q(Banco(), 1);
    q.show();
    q.ListarOs();
    q.AbrirOs(1);
    auto* f = qobject_cast<FrmInclusaoOS*>(shell::FormAberto(QStringLiteral("TFrmInclusaoOS")));
    ASSERT_NE(f, nullptr);
    QTRY_COMPARE(f->vNumOsCarregada(), 1);
    QTRY_COMPARE(f->nome_cliente->text(), QStringLiteral("ANA"));
    EXPECT_EQ(caixas.count(), 0);
    q.AbrirOs(2);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, MensagemTelaOcupada(1));
    EXPECT_NE(caixas.last().text.indexOf(QStringLiteral("nº 1 ")), -1);
    EXPECT_EQ(f->vNumOsCarregada(), 1);
    q.AbrirOs(1);
    EXPECT_EQ(caixas.count(), 1);
    shell::FecharForm(QStringLiteral("TFrmInclusaoOS"));
}

// The entry screen already open behind the maintenance list (both child windows of the main window),
// asked again by the list's "Abrir OS", on its own order or on another one (told which it holds):
// it comes in front, and what is typed next is its own, not the list's.
TEST_F(TelasOs, AbrirOsComATelaAbertaAtrasATrazParaAFrente)
{
    struct Hospede : shell::HospedeFormularios {
        QMdiArea* area = nullptr;
        void MostrarFilho(QWidget* w) override { funcoes::MostrarNaAreaMdi(area, w); }
    };
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao, emissao, nome_cliente) VALUES "
                            "(1, 'S', 1, '2026-03-10', 'ANA'), (2, 'S', 1, '2026-03-10', 'BIA')"));
    orders::ui::RegistrarFormulariosOs([] { return Banco(); }, 1);
    shell::FecharForm(QStringLiteral("TFrmInclusaoOS"));
    QTRY_VERIFY(shell::FormAberto(QStringLiteral("TFrmInclusaoOS")) == nullptr);
    QMdiArea area;
    area.resize(1200, 700);
    area.show();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    Hospede hospede;
    hospede.area = &area;
    shell::DefinirHospede(&hospede);
    auto* manutencao = new orders::ui::FrmManutencaoOS(Banco(), 1, kHojeOrders);
    manutencao->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* janelaLista = funcoes::MostrarNaAreaMdi(&area, manutencao);
    manutencao->Carregar();
    const auto escolher = [&](int numero) {
        for (int r = 0; r < manutencao->lista->rowCount(); ++r)
            if (manutencao->lista->item(r, 0) && manutencao->lista->item(r, 0)->text() == QString::number(numero))
                manutencao->lista->setCurrentCell(r, 0);
        return manutencao->Atual() == numero;
    };
    ASSERT_TRUE(escolher(1));
    manutencao->abrir->click();
    auto* f = qobject_cast<FrmInclusaoOS*>(shell::FormAberto(QStringLiteral("TFrmInclusaoOS")));
    ASSERT_NE(f, nullptr);
    QTRY_COMPARE(f->nome_cliente->text(), QStringLiteral("ANA"));
    for (int numero : {1, 2}) {
        SCOPED_TRACE(numero);
        // the list in front again, the cursor on its rows
        area.setActiveSubWindow(janelaLista);
        manutencao->lista->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(area.activeSubWindow(), janelaLista);
        ASSERT_TRUE(escolher(numero));
        caixas.clear();
        manutencao->abrir->click();
        QApplication::processEvents();
        EXPECT_EQ(caixas.count(), numero == 1 ? 0 : 1);
        EXPECT_EQ(area.activeSubWindow(), funcoes::JanelaMdiDe(f));
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        EXPECT_TRUE(f->isAncestorOf(foco)) << foco->metaObject()->className() << " " << foco->objectName().toStdString();
        QTest::keyClick(foco, Qt::Key_Down);
        EXPECT_EQ(manutencao->Atual(), numero);
        EXPECT_EQ(f->vNumOsCarregada(), 1);
    }
    shell::FecharForm(QStringLiteral("TFrmInclusaoOS"));
    janelaLista->close();
    shell::DefinirHospede(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Abrir OS" of the maintenance list on an order a sale took (or one deleted meanwhile): the entry
// screen says so in its own words and does not stay open as an empty order; the order's rows are
// as the sale left them.
TEST_F(TelasOs, OrdemVendidaAbertaPelaManutencaoEDitaENaoFicaAberta)
{
    Executar(QStringLiteral(
        "INSERT INTO vendas1 (numero, lancado) VALUES (701, 'S');"
        "INSERT INTO os1 (numero, lancado, venda, numero_venda, codigo_situacao, emissao, nome_cliente, total_vista, "
        "total_prazo) VALUES (5, 'S', 'S', 701, 1, '2026-03-10', 'ANA', 99, 99), (6, 'S', 'N', NULL, 1, '2026-03-10', "
        "'BIA', 0, 0);"
        "INSERT INTO os2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, valor_total_vista, valor_un_prazo, "
        "valor_total_prazo) VALUES (5, 101, 'CAFE', 'UN', 2, 5, 10, 6, 12)"));
    orders::ui::RegistrarFormulariosOs([] { return Banco(); }, 1);
    shell::FecharForm(QStringLiteral("TFrmInclusaoOS"));
    QTRY_VERIFY(shell::FormAberto(QStringLiteral("TFrmInclusaoOS")) == nullptr);
    orders::ui::FrmManutencaoOS manutencao(Banco(), 1, kHojeOrders);
    manutencao.show();
    manutencao.Carregar();
    struct Caso {
        const char* nome;
        int numero;
        std::function<void()> antes;
        QString mensagem;
    };
    const Caso casos[] = {
        {"vendida", 5, [] {}, MensagemOrdemVendida(5, 701)},
        {"excluida em outra estacao", 6, [] { Executar(QStringLiteral("DELETE FROM os1 WHERE numero = 6")); },
         QStringLiteral("A ordem de serviço nº 6 não foi encontrada.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.clear();
        int linha = -1;
        for (int r = 0; r < manutencao.lista->rowCount(); ++r)
            if (manutencao.lista->item(r, 0) && manutencao.lista->item(r, 0)->text() == QString::number(c.numero)) linha = r;
        ASSERT_GE(linha, 0);
        manutencao.lista->setCurrentCell(linha, 0);
        ASSERT_EQ(manutencao.Atual(), c.numero);
        c.antes();
        manutencao.abrir->click();
        QTRY_COMPARE(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, c.mensagem);
        QTRY_VERIFY(shell::FormAberto(QStringLiteral("TFrmInclusaoOS")) == nullptr);
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT total_vista::numeric(10,2) || '|' || (SELECT count(*) FROM os2 WHERE numero = 5) "
                                   "FROM os1 WHERE numero = 5")),
              QStringLiteral("99.00|1"));
}

// F5 offers the customer's open budgets in the picker and brings the chosen one's lines at the
// budget's prices; a customer without one is told so.
TEST_F(TelasOs, PuxarOrcamentoPorF5)
{
    Executar(QStringLiteral(
        "DELETE FROM orcamentos2 WHERE numero = 601; DELETE FROM orcamentos1 WHERE numero = 601;"
        "INSERT INTO clientes (codigo, nome, pessoa, ativo) VALUES (3, 'CAIO', 'F', true);"
        "INSERT INTO orcamentos1 (numero, codigo_cliente, nome_cliente, lancado, venda, emissao, qtd_dias_validade_precos) "
        "VALUES (601, 1, 'ANA', 'S', 'N', '2026-03-10', 7);"
        "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, qtd, valor_un_vista, valor_total_vista, "
        "valor_un_prazo, valor_total_prazo) VALUES (601, 101, 'CAFE', 2, 1, 2, 1, 2)"));
    FrmInclusaoOS f(Banco(), sessaoTela());
    QStringList oferecidos, linhas;
    f.escolherOrcamento = [&](TelaVenda::TFrmPesquisaOrOsCo& d) {
        for (int r = 0; r < d.GridTmp()->rowCount(); ++r) oferecidos << d.GridTmp()->item(r, 0)->text();
        d.GridTmp()->setCurrentCell(0, 0);
        for (int r = 0; r < d.GridTmpItens()->rowCount(); ++r) linhas << d.GridTmpItens()->item(r, 1)->text();
        QTest::keyClick(d.GridTmp(), Qt::Key_Return);  // chosen by Enter
        return d.fechou ? d.Escolhido() : 0;
    };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.AbrirOrdem(0);
    f.Edicao().DefinirCliente(QStringLiteral("3"));
    f.Carregar();
    f.produtos->setFocus();
    QTest::keyClick(&f, Qt::Key_F5);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Este cliente não possui orçamento!"));
    EXPECT_TRUE(oferecidos.isEmpty());
    f.Edicao().DefinirCliente(QStringLiteral("1"));
    f.Carregar();
    caixas.answer(true);  // the products
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(oferecidos, QStringList{QStringLiteral("601")});
    EXPECT_EQ(linhas, QStringList{QStringLiteral("CAFE")});
    EXPECT_EQ(f.produtos->rowCount(), 1);
    EXPECT_EQ(f.total_vista->text(), QStringLiteral("2,00"));
}

// F5 on a reopened order whose pull's commit answer is lost with the connection not made again: the
// clerk reads one box, that whether the budget's lines were written is not known (the screen is not
// read again over the fallen connection, which told "nada dela foi gravado" besides); F5 again once
// the server answers says the pull was done and the order holds the budget's line once.
TEST_F(TelasOs, PuxarOrcamentoNaReabertaComARespostaPerdidaNaoDobra)
{
    Executar(QStringLiteral(
        "DELETE FROM orcamentos2 WHERE numero = 602; DELETE FROM orcamentos1 WHERE numero = 602;"
        "INSERT INTO orcamentos1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, lancado, venda, "
        "emissao, qtd_dias_validade_precos) VALUES (602, 1, 'ANA', 1, 'JOAO', 'S', 'N', '2026-03-10', 7);"
        "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, qtd, valor_un_vista, valor_total_vista, "
        "valor_un_prazo, valor_total_prazo) VALUES (602, 101, 'CAFE', 2, 1, 2, 1, 2);"
        "INSERT INTO os1 (numero, lancado, venda, codigo_situacao, codigo_cliente, nome_cliente, codigo_vendedor, "
        "nome_vendedor) VALUES (71, 'S', 'N', 3, 1, 'ANA', 1, 'JOAO')"));
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("os_tela_orcamento_incerto"), [&](QSqlDatabase db) {
        FrmInclusaoOS f(db, sessaoTela(), 71);
        f.escolherOrcamento = [](TelaVenda::TFrmPesquisaOrOsCo& d) {
            d.GridTmp()->setCurrentCell(0, 0);
            QTest::keyClick(d.GridTmp(), Qt::Key_Return);
            return d.fechou ? d.Escolhido() : 0;
        };
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.produtos->setFocus();
        caixas.answer(true);  // the products
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        QTest::keyClick(&f, Qt::Key_F5);
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        ASSERT_EQ(caixas.count(), 2);
        EXPECT_TRUE(caixas.last().text.startsWith(
            QStringLiteral("A conexão com o banco de dados caiu enquanto o orçamento nº 602 era puxado para a ordem de serviço "
                           "nº 71 e não pôde ser refeita: não se sabe se as linhas dele foram gravadas.")))
            << caixas.last().text.toStdString();
        QTest::keyClick(&f, Qt::Key_F5);
        ASSERT_EQ(caixas.count(), 3);
        EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("O orçamento nº 602 já tinha sido puxado para a ordem de "
                                                                 "serviço")))
            << caixas.last().text.toStdString();
        EXPECT_EQ(f.produtos->rowCount(), 1);
        EXPECT_EQ(f.total_vista->text(), QStringLiteral("2,00"));
    });
    EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) FROM os2 WHERE numero = 71 AND numero_orcamentos1 = 602")),
              QStringLiteral("1"));
}

// F6 opens the look-up of the field or grid in focus: the customer's, the seller's, the vehicle's
// (filtered by the order's customer) and the product line's; the chosen code fills the order.
TEST_F(TelasOs, PesquisasPorF6)
{
    Executar(QStringLiteral("INSERT INTO veiculos (codigo, placa, modelo, codigo_cliente) VALUES (41, 'BBB2222', 'UNO', 1)"));
    FrmInclusaoOS f(Banco(), sessaoTela());
    QStringList titulos, filtros;
    f.pesquisar = [&](const shell::ConfigPesquisa& c) -> std::optional<QString> {
        titulos << c.titulo;
        filtros << c.filtro;
        if (c.tabela == QLatin1String("clientes")) return QStringLiteral("1");
        if (c.tabela == QLatin1String("vendedores")) return QStringLiteral("1");
        if (c.tabela == QLatin1String("veiculos")) return QStringLiteral("BBB2222");
        if (c.tabela == QLatin1String("produtos")) return QStringLiteral("101");
        return std::nullopt;
    };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    f.AbrirOrdem(0);
    f.codigo_cliente->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(f.nome_cliente->text(), QStringLiteral("ANA"));
    EXPECT_EQ(QApplication::focusWidget(), f.codigo_vendedor);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(f.nome_vendedor->text(), QStringLiteral("JOAO"));
    f.placa_veiculo->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(f.placa_veiculo->text(), QStringLiteral("BBB2222"));
    EXPECT_EQ(f.modelo->text(), QStringLiteral("UNO"));
    f.paginas->setCurrentIndex(0);
    f.produtos->setFocus();
    QTest::keyClick(&f, Qt::Key_F2);
    QTRY_VERIFY(f.produtos->Editando());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QTRY_COMPARE(f.produtos->item(0, FrmInclusaoOS::PNome)->text(), QStringLiteral("CAFE"));
    QTRY_VERIFY(f.produtos->Editando() && f.produtos->currentColumn() == FrmInclusaoOS::PQtd);
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Pesquisa De Clientes"), QStringLiteral("Pesquisa De Vendedores"),
                                    QStringLiteral("Pesquisa De Veiculos"), QStringLiteral("Pesquisa De Produtos")}));
    EXPECT_EQ(filtros.value(2), QStringLiteral("codigo_cliente = 1"));
    EXPECT_TRUE(caixas.shown().empty()) << caixas.last().text.toStdString();
    Capturar(&f, "os_pesquisas");
}

// The windows the entry screen opens by a key take what is typed right behind it: the customer's
// digits behind F6 land in the search's field, the technician's text behind Shift+F3 in the notes,
// the arrow behind F5 moves in the budgets offered, the advance behind Alt+F lands in its cash field.
TEST_F(TelasOs, TeclasDigitadasAtrasDaTeclaChegamAJanelaQueElaAbre)
{
    abrirCaixa();
    Executar(QStringLiteral(
        "DELETE FROM orcamentos2 WHERE numero IN (601, 602); DELETE FROM orcamentos1 WHERE numero IN (601, 602);"
        "INSERT INTO orcamentos1 (numero, codigo_cliente, nome_cliente, lancado, venda, emissao, qtd_dias_validade_precos) "
        "VALUES (601, 1, 'ANA', 'S', 'N', '2026-03-10', 7), (602, 1, 'ANA', 'S', 'N', '2026-03-10', 7)"));
    struct Caso {
        const char* nome;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificador;
        std::vector<int> atras;
        std::function<QString(QDialog&)> ler;
        const char* esperado;
    };
    const Caso casos[] = {
        {"F6", Qt::Key_F6, Qt::NoModifier, {Qt::Key_3},
         [](QDialog& d) {
             auto* p = qobject_cast<shell::FrmPesquisa*>(&d);
             return p ? p->Campo()->text() : QString();
         },
         "3"},
        {"Shift+F3", Qt::Key_F3, Qt::ShiftModifier, {Qt::Key_O, Qt::Key_K},
         [](QDialog& d) {
             auto* n = qobject_cast<orders::ui::FrmInclusaoOSObservacoes*>(&d);
             return n ? n->avaliacao->toPlainText().toUpper() : QString();
         },
         "OK"},
        {"F5", Qt::Key_F5, Qt::NoModifier, {Qt::Key_Down},
         [](QDialog& d) {
             auto* p = qobject_cast<TelaVenda::TFrmPesquisaOrOsCo*>(&d);
             return p ? QString::number(p->GridTmp()->currentRow()) : QString();
         },
         "1"},
        {"Alt+F", Qt::Key_F, Qt::AltModifier, {Qt::Key_4, Qt::Key_0},
         [](QDialog& d) {
             auto* p = qobject_cast<orders::ui::FrmPgtoOS*>(&d);
             return p ? p->dinheiro->text().left(2) : QString();
         },
         "40"},
    };
    for (const Caso& c : casos) {
        FrmInclusaoOS f(Banco(), sessaoTela());
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.AbrirOrdem(0);
        f.Edicao().DefinirVendedor(QStringLiteral("1"));
        f.Edicao().DefinirCliente(QStringLiteral("1"));
        f.Carregar();
        caixas.clear();
        caixas.answer(false);  // "Confirma a Ordem de Serviço?"
        QWidget* foco = c.tecla == Qt::Key_F6 ? static_cast<QWidget*>(f.codigo_cliente) : f.produtos;
        foco->setFocus();
        QString digitado = QStringLiteral("-");
        qvrtest::TeclasAtras(&f, c.atras, [&](QDialog& d) { digitado = c.ler(d); });
        QTest::keyClick(foco, c.tecla, c.modificador);
        EXPECT_EQ(digitado, QString::fromLatin1(c.esperado)) << c.nome;
    }
}

// The three searches the order's parameters open by themselves, each off and on: a new order opens
// the vehicle search (only with the vehicle box); a customer chosen, by the search or typed, opens
// the vehicle search of that customer; a product picked from the search starts a new line and the
// search opens again until it is closed.
TEST_F(TelasOs, PesquisasAbertasPelosParametros)
{
    Executar(QStringLiteral("INSERT INTO veiculos (codigo, placa, modelo, codigo_cliente) VALUES (41, 'BBB2222', 'UNO', 1); "
                            "INSERT INTO clientes (codigo, nome, pessoa, ativo) VALUES (2, 'BIA', 'F', true)"));
    struct Caso {
        const char* nome;
        const char* parametros;
        bool mecanico;
        QStringList veiculosEsperados;  // the filters of the vehicle searches opened
        int linhasComProduto;
    } casos[] = {
        {"nada ligado", "", true, {}, 1},
        {"nova OS", "abrir_pesquisa_veiculo_nova_os = true", true, {QStringLiteral("1 = 1")}, 1},
        {"nova OS sem o quadro do veículo", "abrir_pesquisa_veiculo_nova_os = true", false, {}, 1},
        {"depois do cliente", "pesquisa_veiculos_aberta = true", true,
         {QStringLiteral("codigo_cliente = 1"), QStringLiteral("codigo_cliente = 2")}, 1},
        {"pesquisa de produtos aberta", "pesquisa_produtos_aberta = true", true, {}, 2},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Executar(QStringLiteral("UPDATE parametros_os SET incluir_mecanico = '%1', abrir_pesquisa_veiculo_nova_os = false, "
                                "pesquisa_veiculos_aberta = false, pesquisa_produtos_aberta = false")
                     .arg(k.mecanico ? QLatin1String("S") : QLatin1String("N")));
        if (*k.parametros) Executar(QStringLiteral("UPDATE parametros_os SET ") + QString::fromLatin1(k.parametros));
        TabelasOrdemServico(1).Limpar(Banco());
        FrmInclusaoOS f(Banco(), sessaoTela());
        QStringList veiculos;
        int produtosPedidos = 0;
        f.pesquisar = [&](const shell::ConfigPesquisa& c) -> std::optional<QString> {
            if (c.tabela == QLatin1String("clientes")) return QStringLiteral("1");
            if (c.tabela == QLatin1String("veiculos")) {
                veiculos << c.filtro;
                return std::nullopt;
            }
            if (c.tabela == QLatin1String("produtos") && produtosPedidos++ < 2) return produtosPedidos == 1 ? QStringLiteral("101") : QStringLiteral("102");
            return std::nullopt;
        };
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QApplication::setActiveWindow(&f);
        f.AbrirOrdem(0);
        QCoreApplication::processEvents();
        f.codigo_cliente->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCoreApplication::processEvents();
        // a customer typed over it
        f.codigo_cliente->setFocus();
        f.codigo_cliente->selectAll();
        QTest::keyClicks(f.codigo_cliente, QStringLiteral("2"));
        QTest::keyClick(f.codigo_cliente, Qt::Key_Tab);
        QCoreApplication::processEvents();
        f.paginas->setCurrentIndex(0);
        f.produtos->setFocus();
        QTest::keyClick(&f, Qt::Key_F2);
        QTRY_VERIFY(f.produtos->Editando());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCoreApplication::processEvents();
        EXPECT_EQ(veiculos, k.veiculosEsperados);
        EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) FROM ") + f.Edicao().Tabela(kProdutos) + QStringLiteral(" WHERE codigo_produto IS NOT NULL")),
                  QString::number(k.linhasComProduto));
        f.close();
    }
}

// Beside the customer: "?" refuses an empty code and shows the card of a typed one; the debt face
// follows the overdue sum against the four thresholds (equal to one: its face; past the fourth:
// none); the status bar tells F6 while a code field has the focus; F12 opens the options menu,
// whose entries reach the notes and the budget import.
TEST_F(TelasOs, ClienteCartaoFaceStatusEOpcoes)
{
    Executar(QStringLiteral(
        "UPDATE parametros_os SET exibir_status_debito = 'S' WHERE estacao = 1;"
        "UPDATE parametros_gerais_movimento SET valor_debito_ate1 = 0, valor_debito_ate2 = 50, valor_debito_ate3 = 100,"
        " valor_debito_ate4 = 500 WHERE estacao = 1;"
        "INSERT INTO receber (codigo_cliente, valor, recebido, vencimento) VALUES (1, 60, 'N', '2026-03-01'),"
        " (1, 40, 'N', '2026-03-09'), (1, 900, 'N', '2026-03-10'), (1, 900, 'S', '2026-02-01')"));
    FrmInclusaoOS f(Banco(), sessaoTela());
    std::vector<int> cartoes;
    f.cartaoCliente = [&](int c) { cartoes.push_back(c); };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.AbrirOrdem(0);
    EXPECT_EQ(f.ImagemStatus->property("face").toInt(), 0);
    // "?" with no code
    f.consultaCliente->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não informado !"));
    EXPECT_TRUE(cartoes.empty());
    // the code field tells F6; the defect text does not
    f.codigo_cliente->setFocus();
    QTRY_COMPARE(f.StatusBar1->text(), QStringLiteral("Tecle [F6] Para Pesquisar"));
    QTest::keyClicks(f.codigo_cliente, QStringLiteral("1"));
    QTest::keyClick(f.codigo_cliente, Qt::Key_Return);
    QTRY_COMPARE(f.nome_cliente->text(), QStringLiteral("ANA"));
    // 60 + 40 due before the day: exactly the third threshold; the one due today and the one paid do not count
    EXPECT_EQ(f.ImagemStatus->property("face").toInt(), 3);
    EXPECT_EQ(f.ImagemStatus->text(), QStringLiteral("Débito: faixa 3"));
    f.consultaCliente->click();
    EXPECT_EQ(cartoes, std::vector<int>{1});
    f.descricao_defeito->setFocus();
    QTRY_COMPARE(f.StatusBar1->text(), QString());
    f.codigo_vendedor->setFocus();
    QTRY_COMPARE(f.StatusBar1->text(), QStringLiteral("Tecle [F6] Para Pesquisar"));
    // past the fourth threshold: no face
    Executar(QStringLiteral("INSERT INTO receber (codigo_cliente, valor, recebido, vencimento) VALUES (1, 400.01, 'N', '2026-03-02')"));
    f.codigo_cliente->setFocus();
    f.codigo_cliente->selectAll();
    QTest::keyClicks(f.codigo_cliente, QStringLiteral("1"));
    QTest::keyClick(f.codigo_cliente, Qt::Key_Return);
    QTRY_COMPARE(f.ImagemStatus->property("face").toInt(), 0);
    EXPECT_EQ(f.ImagemStatus->text(), QString());
    // F12: the options menu with its two entries and their keys
    QTest::keyClick(&f, Qt::Key_F12);
    QTRY_VERIFY(f.opcoes->isVisible());
    ASSERT_EQ(f.opcoes->actions().size(), 2);
    EXPECT_EQ(f.opcoes->actions()[0]->text(), QStringLiteral("&Observações"));
    EXPECT_EQ(f.opcoes->actions()[0]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    EXPECT_EQ(f.opcoes->actions()[1]->text(), QStringLiteral("Puxar o&rçamentos"));
    EXPECT_EQ(f.opcoes->actions()[1]->shortcut(), QKeySequence(Qt::Key_F5));
    Capturar(&f, "os_opcoes");
    // its "r" pulls the budgets: the customer has none
    QTest::keyClick(f.opcoes, Qt::Key_R);
    QTRY_VERIFY(!f.opcoes->isVisible());
    QTRY_COMPARE(caixas.last().text, QStringLiteral("Este cliente não possui orçamento!"));
    // its "o" opens the notes
    QTest::keyClick(&f, Qt::Key_F12);
    QTRY_VERIFY(f.opcoes->isVisible());
    bool notas = false;
    QTimer::singleShot(0, [&] {
        auto* d = Aberta<orders::ui::FrmInclusaoOSObservacoes>();
        notas = d != nullptr;
        if (d) d->reject();
    });
    QTest::keyClick(f.opcoes, Qt::Key_O);
    QTRY_VERIFY(notas);
}

// The board lists again when brought forward: an order posted while another window was in front
// shows its card when the board comes back.
TEST_F(TelasOs, QuadroListaDeNovoAoVoltarAFrente)
{
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao) VALUES (1, 'S', 1)"));
    QMdiArea area;
    area.resize(1200, 700);
    auto* q = new orders::ui::FrmListaOS(Banco(), 1);
    QMdiSubWindow* janelaQuadro = area.addSubWindow(q);
    auto* outra = new QWidget;
    QMdiSubWindow* janelaOutra = area.addSubWindow(outra);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    janelaQuadro->show();
    janelaOutra->show();
    area.setActiveSubWindow(janelaQuadro);
    QTRY_VERIFY(q->Cartao(1) != nullptr);
    area.setActiveSubWindow(janelaOutra);
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao) VALUES (2, 'S', 1)"));
    QTest::qWait(50);
    EXPECT_EQ(q->Cartao(2), nullptr);
    area.setActiveSubWindow(janelaQuadro);
    QTRY_VERIFY(q->Cartao(2) != nullptr);
    // a board in a window of its own: the same when that window is activated again
    orders::ui::FrmListaOS solto(Banco(), 1);
    solto.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&solto));
    QTRY_VERIFY(solto.Cartao(2) != nullptr);
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao) VALUES (3, 'S', 1)"));
    QEvent ativa(QEvent::WindowActivate);
    QApplication::sendEvent(&solto, &ativa);
    QTRY_VERIFY(solto.Cartao(3) != nullptr);
}

}  // namespace teste_inclusao_os
