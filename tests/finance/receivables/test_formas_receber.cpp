// The receivables windows offscreen: the maintenance's grid written cell by cell (refused over a row
// received meanwhile, the list read again), a receivable added only whole by keys, the delete asked and refused while a receipt holds the
// receivable; the receipt of a posting printed again, or the station told that nothing was printed.
#include "finance/receivables/recibo_lancamento.h"
#include "finance/receivables/ui/frm_impressao_recibo.h"
#include "finance/receivables/ui/frm_manutencao_receber.h"
#include "cash/contexto_caixa.h"
#include "finance/payables/ui/frm_manutencao_pagar.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/report/saida.h"
#include "platform/rawprinter.h"
#include "shell/estacao.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/pesquisa_aberta.h"
#include "support/teclas_atras.h"
#include "support/testdb.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/modal.h"
#include "ambiente_receber.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColor>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace ContasReceber;

namespace {

QSqlDatabase conexaoFormasReceber()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("formas_receber"));
    return db;
}

void exec(const char* sql) { funcoes::ExecuteSQL(QString::fromUtf8(sql), conexaoFormasReceber()); }
QString texto(const char* sql) { return funcoes::ValorSQL(QString::fromUtf8(sql), {}, conexaoFormasReceber()).toString(); }

void capturaReceber(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

int coluna(const QAbstractItemModel* m, const char* titulo)
{
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(titulo)) return c;
    return -1;
}

void fixtureFormasReceber()
{
    exec("DELETE FROM caimov2; DELETE FROM caimov1; DELETE FROM receber; DELETE FROM parametros_caixa WHERE estacao = 1; "
         "INSERT INTO parametros_caixa (estacao, impressora, porta, outra_impressora, parcela_referente) VALUES (1, "
         "'04 - Genérico', '01 - Normal', 'Recibo', 'S'); "
         "INSERT INTO receber (lancamento, codigo_cliente, nome_cliente, vencimento, documento_vendas, abc, valor, "
         "recebido) VALUES (1, 1, 'MARIA', '2026-03-25', 10, '1/2', 50, 'N'), (2, 1, 'MARIA', '2026-03-28', 10, '2/2', "
         "50, 'S'); "
         "INSERT INTO caimov1 (lancamento, operacao, estornado, data, codigo_cliente, nome_cliente, total, dinheiro) "
         "VALUES (70, 'R', 'N', '2026-03-30', 1, 'MARIA', 50, 50); "
         "INSERT INTO caimov2 (lancamento, lanc_receber, documento, abc, valor, tmp_valor) VALUES (70, 2, 10, '2/2', 50, "
         "50)");
}

}  // namespace

class FormasReceber : public EstacaoEDiaDoReceber {};

TEST_F(FormasReceber, ManutencaoGravaCelulaERecusaSobreLinhaAlterada)
{
    fixtureFormasReceber();
    platform::ScriptedMessageBox caixas;
    TFrmManutencaoContasReceber f(conexaoFormasReceber());
    f.resize(1000, 600);
    f.show();
    EXPECT_EQ(f.Ini->text(), QStringLiteral("24/03/2026"));
    f.filtro->button(0)->click();
    ASSERT_EQ(f.modelo->rowCount(), 2);
    const int cValor = coluna(f.modelo, "Valor"), cHist = coluna(f.modelo, "Histórico");
    // The window's status bar: the customer code's cell says F6 looks it up, another cell nothing.
    f.GridReceber->setCurrentIndex(f.modelo->index(0, coluna(f.modelo, "Código")));
    EXPECT_EQ(f.status->currentMessage(), QStringLiteral("Tecle [F6] Para Pesquisar"));
    f.GridReceber->setCurrentIndex(f.modelo->index(0, cValor));
    EXPECT_EQ(f.status->currentMessage(), QString());
    // Typed in the grid's editor: the history in upper case.
    f.GridReceber->setCurrentIndex(f.modelo->index(0, cHist));
    f.GridReceber->edit(f.modelo->index(0, cHist));
    auto* editor = f.GridReceber->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("renegociado"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the grid commits the editor's text queued
    EXPECT_EQ(texto("SELECT historico FROM receber WHERE lancamento = 1"), QStringLiteral("RENEGOCIADO"));
    // A date that is no date is named, nothing written.
    EXPECT_FALSE(f.modelo->setData(f.modelo->index(0, coluna(f.modelo, "Vencimento")), QStringLiteral("31/02/2026"),
                                   Qt::EditRole));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Data inválida em \"Vencimento\" !"));
    // Received at the counter since it was listed: refused, and the list shows it as it is now.
    exec("UPDATE receber SET recebido = 'S', valor_recebido = 50 WHERE lancamento = 1");
    EXPECT_FALSE(f.modelo->setData(f.modelo->index(0, cValor), QStringLiteral("10,00"), Qt::EditRole));
    EXPECT_EQ(caixas.last().text, kLinhaAlterada);
    EXPECT_EQ(texto("SELECT valor::text FROM receber WHERE lancamento = 1"), QStringLiteral("50.00"));
    EXPECT_EQ(f.modelo->index(0, coluna(f.modelo, "Recebido")).data().toString(), QStringLiteral("S"));
    capturaReceber(&f, "manutencao_receber");

    // Delete: asked; refused while the receipt 70 holds the receivable.
    f.GridReceber->setCurrentIndex(f.modelo->index(1, 0));
    caixas.answer(true);
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("recebimento 70"))) << caixas.last().text.toStdString();
    EXPECT_EQ(texto("SELECT count(*) FROM receber"), QStringLiteral("2"));
    // Corrected at another station since listed: refused naming it, kept, and shown as it is now.
    exec("UPDATE receber SET historico = 'OUTRA ESTACAO' WHERE lancamento = 1");
    f.GridReceber->setCurrentIndex(f.modelo->index(0, 0));
    caixas.answer(true);
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("O lançamento 1 ")) &&
                caixas.last().text.contains(QStringLiteral("foi alterado em outra estação")))
        << caixas.last().text.toStdString();
    EXPECT_EQ(texto("SELECT count(*) FROM receber"), QStringLiteral("2"));
    EXPECT_EQ(f.modelo->Lancamento(f.GridReceber->currentIndex().row()), 1);
    EXPECT_EQ(f.modelo->index(f.GridReceber->currentIndex().row(), cHist).data().toString(), QStringLiteral("OUTRA ESTACAO"));
    caixas.answer(true);
    f.excluir->click();
    EXPECT_EQ(texto("SELECT count(*) FROM receber"), QStringLiteral("1"));
}

// F2 in either maintenance, and the customer's or supplier's code typed right behind it while the
// window system still hands the keys to the maintenance: they land in the new account's first field
// instead of being dropped; given up, nothing is written.
TEST_F(FormasReceber, TeclasDigitadasAoAbrirANovaContaChegamAEla)
{
    fixtureFormasReceber();
    platform::ScriptedMessageBox caixas;
    TFrmManutencaoContasReceber receber(conexaoFormasReceber());
    ManutencaoPagar::TFrmManutencaoContasPagar pagar(conexaoFormasReceber());
    const std::pair<QWidget*, const char*> janelas[] = {{&receber, "receber"}, {&pagar, "pagar"}};
    for (const auto& [janela, tabela] : janelas) {
        SCOPED_TRACE(tabela);
        const QString antes = texto(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabela)).toLatin1().constData());
        janela->show();
        QApplication::setActiveWindow(janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        QString lido = QStringLiteral("(não abriu)");
        qvrtest::TeclasAtras(janela, {Qt::Key_1, Qt::Key_2}, [&](QDialog& d) {
            lido = dynamic_cast<ManutencaoPagar::TFrmNovaConta&>(d).Pessoa->text();
        });
        QTest::keyClick(janela, Qt::Key_F2);
        EXPECT_EQ(lido, QStringLiteral("12"));
        EXPECT_EQ(texto(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabela)).toLatin1().constData()), antes);
        janela->hide();
    }
}

// F9 and Esc right behind it, while the window system still hands the keys to the maintenance: the
// Esc closes the sale's products, and the maintenance stays open.
TEST_F(FormasReceber, EscDigitadoAoAbrirOsProdutosFechaOsProdutos)
{
    fixtureFormasReceber();
    exec("UPDATE receber SET documento = 1");
    platform::ScriptedMessageBox caixas;
    TFrmManutencaoContasReceber f(conexaoFormasReceber());
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_GT(f.modelo->rowCount(), 0);
    f.GridReceber->setCurrentIndex(f.modelo->index(0, 0));
    QString produtos = QStringLiteral("(não abriu)");
    qvrtest::TeclasAtras(&f, {Qt::Key_Escape}, [&](QDialog& d) {
        produtos = d.isVisible() ? QStringLiteral("aberta") : QStringLiteral("fechada");
    });
    QTest::keyClick(&f, Qt::Key_F9);
    EXPECT_EQ(produtos, QStringLiteral("fechada"));
    EXPECT_TRUE(f.isVisible());
}

// F6 in either maintenance (its search of accounts) and in the new account's person (its search of
// customers or suppliers), and the name typed right behind the key while the window system still
// hands the keys to the window it was pressed in: the name lands in the search's field.
TEST_F(FormasReceber, TeclasDigitadasAoAbrirAsPesquisasChegamAElas)
{
    fixtureFormasReceber();
    platform::ScriptedMessageBox caixas;
    TFrmManutencaoContasReceber receber(conexaoFormasReceber());
    ManutencaoPagar::TFrmManutencaoContasPagar pagar(conexaoFormasReceber());
    const auto pesquisaDigitada = [](QWidget* janela, const std::function<void()>& abrir) {
        QString lido = QStringLiteral("(não abriu)");
        qvrtest::TeclasAtras(janela, {Qt::Key_M, Qt::Key_A}, [&](QDialog& d) {
            auto* p = qobject_cast<shell::FrmPesquisa*>(&d);
            lido = p ? p->Campo()->text() : QStringLiteral("(outra janela)");
        });
        abrir();
        return lido;
    };
    for (QWidget* janela : {static_cast<QWidget*>(&receber), static_cast<QWidget*>(&pagar)}) {
        SCOPED_TRACE(janela->objectName().toStdString());
        janela->show();
        QApplication::setActiveWindow(janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        EXPECT_EQ(pesquisaDigitada(janela, [&] { QTest::keyClick(janela, Qt::Key_F6); }).toUpper(), QStringLiteral("MA"));
        // F2, then F6 in the new account's first field
        QString naNovaConta = QStringLiteral("(não abriu)");
        funcoes::gExecutarModal = [&](QDialog& d) {
            funcoes::gExecutarModal = nullptr;
            auto& n = dynamic_cast<ManutencaoPagar::TFrmNovaConta&>(d);
            n.show();
            QApplication::setActiveWindow(&n);
            if (!QTest::qWaitForWindowActive(&n)) return int(QDialog::Rejected);
            n.Pessoa->setFocus();
            naNovaConta = pesquisaDigitada(&n, [&] { QTest::keyClick(n.Pessoa, Qt::Key_F6); });
            return int(QDialog::Rejected);
        };
        QTest::keyClick(janela, Qt::Key_F2);
        funcoes::gExecutarModal = nullptr;
        EXPECT_EQ(naNovaConta.toUpper(), QStringLiteral("MA"));
        janela->hide();
    }
}

// F2 as a user types it on a shop's first day: a customer not registered is refused naming where to
// register one, and a receivable is written only whole, listed and focused; Esc leaves nothing.
TEST_F(FormasReceber, ContaNovaSoInteiraPelasTeclas)
{
    fixtureFormasReceber();
    exec("DELETE FROM clientes WHERE codigo IN (1, 2); INSERT INTO clientes (codigo, nome, pessoa) VALUES (2, 'MARIA DA "
         "SILVA', 'F'); SELECT setval(pg_get_serial_sequence('receber', 'lancamento'), 2)");
    platform::ScriptedMessageBox caixas;
    TFrmManutencaoContasReceber f(conexaoFormasReceber());
    f.resize(1000, 600);
    f.show();
    f.Ini->setText(QStringLiteral("01/03/2026"));
    f.Fim->setText(QStringLiteral("30/04/2026"));
    f.AbrirQuery();
    QStringList avisos, focos;
    QString titulo;
    funcoes::gExecutarModal = [&](QDialog& d) {
        auto& n = dynamic_cast<ManutencaoPagar::TFrmNovaConta&>(d);
        titulo = n.windowTitle();
        n.show();
        n.activateWindow();
        QApplication::processEvents();
        auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        auto digita = [](const char* t) { QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(t)); };
        auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
        digita("joana");
        for (int i = 0; i < 6; ++i) tecla(Qt::Key_Return);
        avisos << caixas.last().text;
        focos << foco();
        n.Pessoa->selectAll();
        digita("maria");
        tecla(Qt::Key_Return);
        digita("10");
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);  // the emission: today's business date
        digita("25042026");
        tecla(Qt::Key_Return);
        digita("80,00");
        tecla(Qt::Key_Return);
        digita("entrada");
        tecla(Qt::Key_Return);
        return n.result();
    };
    QTest::keyClick(&f, Qt::Key_F2);
    funcoes::gExecutarModal = nullptr;
    EXPECT_EQ(titulo, QStringLiteral("Nova Conta A Receber"));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0], QStringLiteral("Nenhum cliente com o nome \"joana\". Tecle [F6] para pesquisar, ou cadastre-o em "
                                        "Cadastro > Clientes > Cadastro De Clientes."));
    EXPECT_EQ(focos[0], QStringLiteral("Cliente"));
    EXPECT_EQ(texto("SELECT string_agg(codigo_cliente || '|' || nome_cliente || '|' || documento_vendas || '|' || emissao || "
                    "'|' || vencimento || '|' || valor || '|' || recebido || '|' || historico || '|' || estacao, ',') FROM "
                    "receber WHERE lancamento > 2"),
              QStringLiteral("2|MARIA DA SILVA|10|2026-03-31|2026-04-25|80.00|N|ENTRADA|1"));
    const int novo = texto("SELECT max(lancamento) FROM receber").toInt();
    EXPECT_EQ(f.modelo->Lancamento(f.GridReceber->currentIndex().row()), novo);

    // Esc in the window: nothing written
    funcoes::gExecutarModal = [&](QDialog& d) {
        d.show();
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("maria"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        return d.result();
    };
    QTest::keyClick(&f, Qt::Key_F2);
    funcoes::gExecutarModal = nullptr;
    EXPECT_EQ(texto("SELECT count(*) FROM receber"), QStringLiteral("3"));
}

// The statement printed from the maintenance cuts the paper when the station's sale settings say so.
TEST_F(FormasReceber, ExtratoCortaOPapelConformeOsParametrosDaVenda)
{
    fixtureFormasReceber();
    platform::ScriptedMessageBox caixas;
    platform::FixedPrinterProvider impressoras{{QStringLiteral("Recibo")}, QStringLiteral("Recibo")};
    platform::Printers::setProvider(&impressoras);
    funcoes::vImpressoraPadrao = QStringLiteral("Recibo");
    const QByteArray corte("\x1B\x6D", 2);
    // the statement's own cut at its end stays; the setting adds the one between statement and note
    const struct {
        const char* cortar;  // NULL: no row for the station
        int cortes;
    } casos[] = {{"S", 2}, {"N", 1}, {nullptr, 1}};
    for (const auto& c : casos) {
        exec("DELETE FROM parametros_venda WHERE estacao = 1");
        if (c.cortar)
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_venda (estacao, cortar_papel) VALUES (1, :c)"),
                                {{QStringLiteral(":c"), QString::fromLatin1(c.cortar)}}, conexaoFormasReceber());
        platform::CaptureSink impressos;
        TFrmManutencaoContasReceber f(conexaoFormasReceber());
        f.show();
        f.GridReceber->setCurrentIndex(f.modelo->index(0, 0));
        f.imprimir->click();
        ASSERT_EQ(impressos.jobs().size(), 1u) << (c.cortar ? c.cortar : "-");
        EXPECT_EQ(impressos.jobs()[0].data.count(corte), c.cortes) << (c.cortar ? c.cortar : "-");
    }
    exec("DELETE FROM parametros_venda WHERE estacao = 1");
    platform::Printers::setProvider(nullptr);
}

TEST_F(FormasReceber, ReciboDeUmLancamentoOuAvisoDeQueNadaFoiImpresso)
{
    fixtureFormasReceber();
    platform::ScriptedMessageBox caixas;
    platform::FixedPrinterProvider impressoras{{QStringLiteral("Recibo")}, QStringLiteral("Recibo")};
    platform::Printers::setProvider(&impressoras);
    funcoes::vImpressoraPadrao = QStringLiteral("Recibo");
    platform::CaptureSink impressos;
    TFrmImpressaoRecibo f(conexaoFormasReceber());
    f.show();
    f.confirmar->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Número Do Lançamento não informado !"));
    QTest::keyClicks(f.lancamento, QStringLiteral("99"));
    QTest::keyClick(f.lancamento, Qt::Key_Return);
    EXPECT_EQ(caixas.last().text, kLancamentoNaoAchado);
    f.lancamento->clear();
    QTest::keyClicks(f.lancamento, QStringLiteral("70"));
    QTest::keyClick(f.lancamento, Qt::Key_Return);
    EXPECT_EQ(f.cliente->text(), QStringLiteral("MARIA"));
    EXPECT_EQ(f.data->text(), QStringLiteral("30/03/2026"));
    f.confirmar->click();
    EXPECT_EQ(caixas.last().text, kImpressaoEnviada);
    ASSERT_EQ(impressos.jobs().size(), 1u);
    EXPECT_TRUE(impressos.jobs()[0].data.contains("10/2/2"));
    for (const char* tipo : {"00 - Não Imprimir Recibo", "02 - Bematech MP20MI", "05 - LX-300"}) {
        funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET impressora = :i"),
                            {{QStringLiteral(":i"), QString::fromUtf8(tipo)}}, conexaoFormasReceber());
        f.lancamento->setText(QStringLiteral("70"));
        f.confirmar->click();
        EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Nenhum recibo foi impresso"))) << tipo;
    }
    EXPECT_EQ(impressos.jobs().size(), 1u);
    // the graphic receipt: the documents paid, the payment, the customer's open receivables
    report::HostSaidaRoteiro saida;
    exec("UPDATE receber SET tmp_dias = 6, tmp_juros = 0.30, tmp_valor = 50.30 WHERE lancamento = 1");
    for (const char* tipo : {"01 - Padrão Windows", "03 - Outra Impressora"}) {
        funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET impressora = :i"),
                            {{QStringLiteral(":i"), QString::fromUtf8(tipo)}}, conexaoFormasReceber());
        f.lancamento->setText(QStringLiteral("70"));
        f.confirmar->click();
        EXPECT_EQ(caixas.last().text, kImpressaoEnviada) << tipo;
    }
    ASSERT_EQ(saida.visualizados.size(), 2u);
    const QStringList grafico = saida.visualizados[0].textos();
    for (const char* t : {"Recibo", "Cliente: 1 - MARIA", "Documentos Pagos", "10/2/2", "Total Pago", "Dinheiro: 50,00", "Contas em Aberto",
                          "Total de Juros / Total Devido", "0,30", "50,30"})
        EXPECT_TRUE(grafico.contains(QString::fromUtf8(t))) << t << "\n" << grafico.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(impressos.jobs().size(), 1u);
    // the store's logo heads it when its file is a picture; a missing file prints none
    const auto imagens = [](const report::Documento& d) {
        int n = 0;
        for (const auto& p : d.paginas)
            for (const auto& x : p.itens) n += x.tipo == report::TipoPrimitiva::Imagem;
        return n;
    };
    EXPECT_EQ(imagens(saida.visualizados[0]), 0);
    QTemporaryDir dir;
    QImage logo(60, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
    QString caminho = dir.filePath(QStringLiteral("logo.png"));
    CaminhoLogoRecibo() = [&caminho] { return caminho; };
    f.lancamento->setText(QStringLiteral("70"));
    f.confirmar->click();
    ASSERT_EQ(saida.visualizados.size(), 3u);
    EXPECT_EQ(imagens(saida.visualizados[2]), 1);
    caminho = dir.filePath(QStringLiteral("nao_existe.png"));
    f.lancamento->setText(QStringLiteral("70"));
    f.confirmar->click();
    ASSERT_EQ(saida.visualizados.size(), 4u);
    EXPECT_EQ(imagens(saida.visualizados[3]), 0);
    CaminhoLogoRecibo() = nullptr;
    platform::Printers::setProvider(nullptr);
}

// F6 as the clerk uses it: a receivable chosen by its number lists every receivable of its customer,
// whatever the period and state; F9 on it shows the products of its sale.
TEST_F(FormasReceber, PesquisaPorClienteEProdutosDaVenda)
{
    fixtureFormasReceber();
    exec("DELETE FROM vendas2 WHERE numero = 900; "
         "INSERT INTO receber (lancamento, codigo_cliente, nome_cliente, vencimento, documento, documento_vendas, abc, "
         "valor, recebido) VALUES (3, 1, 'MARIA', '2025-01-10', 900, 77, '1/1', 30, 'S'), (4, 2, 'JOSE', '2026-03-30', "
         "NULL, 78, '1/1', 20, 'N'); "
         "INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, valor_total) VALUES (900, 101, "
         "'CAFE', 'UN', 12.5, 2, 25), (900, 102, 'ACUCAR', 'KG', 5, 1, 5)");
    platform::ScriptedMessageBox caixas;
    TFrmManutencaoContasReceber f(conexaoFormasReceber());
    f.resize(1200, 600);
    f.show();
    EXPECT_EQ(f.modelo->rowCount(), 2) << "the open receivables of the week";
    QString tituloPesquisa;
    QTimer::singleShot(0, [&] {
        auto* p = qvrtest::PesquisaAberta();
        if (!p) return;
        tituloPesquisa = p->windowTitle();
        QTest::keyClicks(p->Campo(), QStringLiteral("3"));
        p->Pesquisar();
        if (p->Modelo()->rowCount() != 1) return p->reject();
        p->Grade()->setCurrentIndex(p->Modelo()->index(0, 0));
        p->accept();
    });
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_EQ(tituloPesquisa, QStringLiteral("Pesquisa De Contas A Receber"));
    QStringList lancamentos;
    for (int r = 0; r < f.modelo->rowCount(); ++r) lancamentos << QString::number(f.modelo->Lancamento(r));
    EXPECT_EQ(lancamentos, (QStringList{"1", "2", "3"})) << "every receivable of MARIA, the old received one too";
    EXPECT_EQ(f.modelo->Lancamento(f.GridReceber->currentIndex().row()), 3);
    EXPECT_EQ(f.rodape->text(), QStringLiteral("Valor: 130,00    Valor Recebido: R$ 0,00    Últ. Recebto Parcial: 0,00"));
    // a row whose password was fetched stands out in white on green
    exec("UPDATE receber SET buscou_senha = 'S' WHERE lancamento = 3");
    f.AbrirCliente(1, 3);
    const QModelIndex senha = f.modelo->index(f.modelo->LinhaDe(3), 0);
    EXPECT_EQ(senha.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(f.modelo->index(f.modelo->LinhaDe(1), 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

    QString titulo;
    QStringList linhas;
    funcoes::gExecutarModal = [&](QDialog& d) {
        auto& p = dynamic_cast<TFrmManutencaoContasReceber2&>(d);
        titulo = p.windowTitle();
        const QAbstractItemModel* m = p.GridProdutos->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList l;
            for (int c = 0; c < m->columnCount(); ++c) l << m->index(r, c).data().toString();
            linhas << l.join(u'|');
        }
        EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Valor Total"));
        return int(QDialog::Accepted);
    };
    QTest::keyClick(&f, Qt::Key_F9);
    EXPECT_EQ(titulo, QStringLiteral("Contas A Receber - Produtos - Cliente: MARIA"));
    EXPECT_EQ(linhas, (QStringList{"101|CAFE|UN|12,50|2,00|25,00", "102|ACUCAR|KG|5,00|1,00|5,00"}));
    // a receivable without a sale opens nothing
    titulo.clear();
    f.AbrirCliente(2, 4);
    f.produtos->click();
    funcoes::gExecutarModal = nullptr;
    EXPECT_TRUE(titulo.isEmpty());

    // F6 while typing the customer code: the customer chosen by name goes into the row with its name
    exec("DELETE FROM clientes WHERE codigo IN (1, 2); INSERT INTO clientes (codigo, nome) VALUES (2, 'JOSE SILVA')");
    const QModelIndex codigo = f.modelo->index(0, coluna(f.modelo, "Código"));
    f.GridReceber->setCurrentIndex(codigo);
    f.GridReceber->setFocus();
    f.GridReceber->edit(codigo);
    auto* editorCodigo = f.GridReceber->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editorCodigo, nullptr);
    f.activateWindow();
    editorCodigo->setFocus();
    QApplication::processEvents();
    QString tituloClientes;
    QTimer::singleShot(0, [&] {
        auto* p = qvrtest::PesquisaAberta();
        if (!p) return;
        tituloClientes = p->windowTitle();
        QTest::keyClicks(p->Campo(), QStringLiteral("JOSE"));
        p->Pesquisar();
        if (p->Modelo()->rowCount() != 1) return p->reject();
        p->Grade()->setCurrentIndex(p->Modelo()->index(0, 0));
        p->accept();
    });
    QTest::keyClick(editorCodigo, Qt::Key_F6);
    EXPECT_EQ(tituloClientes, QStringLiteral("Pesquisa De Clientes"));
    EXPECT_EQ(texto("SELECT codigo_cliente || '|' || nome_cliente FROM receber WHERE lancamento = 4"),
              QStringLiteral("2|JOSE SILVA"));
    EXPECT_EQ(f.modelo->index(0, coluna(f.modelo, "Cliente")).data().toString(), QStringLiteral("JOSE SILVA"));
}
