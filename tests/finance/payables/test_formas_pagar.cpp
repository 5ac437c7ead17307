// The payables windows offscreen: an account opened by the supplier's code, marked by an amount
// spread down the list and by a double click, then paid partly by a settled bank line through the
// payment dialog; the batch, the ledger and the settles read back. A refusal keeps the dialog open
// and writes nothing. The maintenance grid writes a cell only over the row as shown and refuses
// deletes while a payment or a goods receipt names the payable.
#include "cash/contexto_caixa.h"
#include "finance/payables/ui/frm_pagamento_contas.h"
#include "finance/payables/manutencao_pagar.h"
#include "finance/payables/ui/frm_manutencao_categorias.h"
#include "finance/payables/ui/frm_manutencao_pagar.h"
#include "finance/payables/ui/frm_pagamento_contas2.h"
#include "platform/messagebox.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/ui/modal.h"
#include "support/balconista.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/teclas_atras.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace PagamentoContas;

namespace {

QSqlDatabase conexaoFormasPagar()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("formas_pagar"));
    return db;
}

void execPagar(const char* sql) { funcoes::ExecuteSQL(QString::fromUtf8(sql), conexaoFormasPagar()); }
QString textoPagar(const char* sql)
{
    return funcoes::ValorSQL(QString::fromUtf8(sql), {}, conexaoFormasPagar()).toString();
}

void capturaPagar(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

void digitar(QLineEdit* e, const char* texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QString::fromUtf8(texto));
    QTest::keyClick(e, Qt::Key_Return);
}

// The supplier's account shown and its first payable marked in full, ready to be paid.
void marcarPrimeira(TFrmPagamentoContas& f)
{
    f.show();
    digitar(f.codigo_fornecedor, "7");
    f.abrir_conta->click();
    f.Focar(0);
    f.BaixarTotalClick();
}

void fixtureFormasPagar()
{
    execPagar("DELETE FROM caimov2; DELETE FROM caimov1; DELETE FROM lancamentos_banco; DELETE FROM pagamentos3; "
              "DELETE FROM pagamentos2; DELETE FROM pagamentos1; DELETE FROM pagar; DELETE FROM contas; DELETE FROM "
              "caixa; DELETE FROM fornecedores WHERE codigo = 7; DELETE FROM parametros_caixa WHERE estacao = 1; "
              "INSERT INTO parametros_caixa (estacao, habilitar_pagamento_bancario) VALUES (1, 'S'); "
              "INSERT INTO fornecedores (codigo, nome) VALUES (7, 'DISTRIBUIDORA SOL'); "
              "INSERT INTO contas (codigo, nome_conta, saldo_incial, saldo_atual) VALUES (1, 'CONTA MOVIMENTO', 1000, "
              "1000); "
              "INSERT INTO caixa (data, turno, fechado, estacao, abertura_total) VALUES ('2026-04-15', 1, 'N', 1, 0); "
              "INSERT INTO pagar (lancamento, codigo_fornecedor, nome_fornecedor, emissao, vencimento, documento, valor, "
              "pago, abc, tmp_valor) VALUES (1, 7, 'DISTRIBUIDORA SOL', '2026-03-01', '2026-04-01', 301, 100, 'N', 'A', "
              "100), (2, 7, 'DISTRIBUIDORA SOL', '2026-03-01', '2026-04-10', 301, 50, 'N', 'B', 50), (3, 7, "
              "'DISTRIBUIDORA SOL', '2026-03-01', '2026-04-20', 301, 80, 'N', 'C', 80); "
              "SELECT setval(pg_get_serial_sequence('pagar', 'lancamento'), 100)");
}

// The first payable marked and paid through the dialog, which `digitar` drives (the Yes to "Efetuar
// o pagamento?" given): the dialog is left open and nothing is written.
void recusadoNoDialogo(platform::ScriptedMessageBox& caixas, const std::function<void(TFrmPagamentoContas2&)>& digitar)
{
    TFrmPagamentoContas f(conexaoFormasPagar());
    marcarPrimeira(f);
    bool aberto = false;
    f.mostrarPagamento = [&](TFrmPagamentoContas2& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        digitar(d);
        aberto = d.isVisible();
        return false;
    };
    caixas.answer(true);  // "Efetuar o pagamento?"
    f.fechar_conta->click();
    EXPECT_TRUE(aberto);
    for (const char* tabela : {"pagamentos1", "pagamentos2", "caimov1", "caimov2", "lancamentos_banco"})
        EXPECT_EQ(textoPagar(qPrintable(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabela)))),
                  QStringLiteral("0"))
            << tabela;
    EXPECT_EQ(textoPagar("SELECT string_agg(pago, '' ORDER BY lancamento) FROM pagar"), QStringLiteral("NNN"));
}

// Alt+C on the dialog: one box, saying `mensagem`.
void confirmarRecusado(TFrmPagamentoContas2& d, platform::ScriptedMessageBox& caixas, const char* mensagem)
{
    caixas.clear();
    qvrtest::Balconista confirma(d.windowHandle(), QStringLiteral("Alt+C ~300"));
    EXPECT_NO_THROW(EXPECT_TRUE(confirma.Digitar()));
    EXPECT_EQ(caixas.shown().size(), 1u);
    if (!caixas.shown().empty()) EXPECT_EQ(caixas.last().text, QString::fromUtf8(mensagem));
}

}  // namespace

// The station and the business clock of these cases, set before the first of them runs (only for them:
// the program holds other suites too).
class FormasPagar : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        funcoes::vParametrosEstacao = QStringLiteral("1");
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(QDate(2026, 4, 15), QTime(10, 0)); });
    }
};

TEST_F(FormasPagar, ContaMarcadaEPagaEmParteNoBanco)
{
    fixtureFormasPagar();
    platform::ScriptedMessageBox caixas;
    TFrmPagamentoContas f(conexaoFormasPagar());
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);  // the main window holds it maximised
    f.resize(1000, 700);
    f.show();
    QApplication::setActiveWindow(&f);
    f.abrir_conta->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código Do Fornecedor não Foi informado !"));
    // the supplier code's hint on the window's status bar while the code has the focus
    f.codigo_fornecedor->setFocus();
    EXPECT_EQ(f.status->currentMessage(), QStringLiteral("Tecle [F6] Para Pesquisar"));
    f.De->setFocus();
    EXPECT_EQ(f.status->currentMessage(), QString());
    digitar(f.codigo_fornecedor, "7");
    EXPECT_EQ(f.nome_fornecedor->text(), QStringLiteral("DISTRIBUIDORA SOL"));
    f.abrir_conta->click();
    ASSERT_EQ(f.GridPagar->model()->rowCount(), 3);
    EXPECT_FALSE(f.codigo_fornecedor->isEnabled());

    // 120 spread: the first in full, 20 of the second; the third marked by a double click, then unmarked.
    digitar(f.valor_baixar, "500");
    f.baixar_valor->click();
    EXPECT_EQ(caixas.last().text, kBaixarInvalido);
    digitar(f.valor_baixar, "120");
    f.baixar_valor->click();
    EXPECT_EQ(f.total_pago->Valor(), Currency::fromInt(120));
    EXPECT_EQ(f.total_pagar->Valor(), Currency::fromInt(110));
    f.Focar(2);
    f.CelulaDuploClique();
    EXPECT_EQ(f.total_pago->Valor(), Currency::fromInt(200));
    f.CelulaDuploClique();
    EXPECT_EQ(f.GridPagar->model()->index(1, 5).data().toString(), QStringLiteral("P  20,00"));
    // Marks stay in the window: the shared rows are untouched.
    EXPECT_EQ(textoPagar("SELECT count(*) FROM pagar WHERE COALESCE(tmp_tiporec, '') <> ''"), QStringLiteral("0"));
    capturaPagar(&f, "pagamento_contas");

    // The dialog: 60 by a settled bank line, 60 in "Outros", 60 in cash; a first try refused for the
    // line still being typed.
    int dialogos = 0;
    f.mostrarPagamento = [&](TFrmPagamentoContas2& d) {
        ++dialogos;
        EXPECT_EQ(d.sub_total->Valor(), Currency::fromInt(120));
        EXPECT_TRUE(d.pagamentoBancario->isVisibleTo(&d));
        d.show();
        QApplication::setActiveWindow(&d);
        d.incluir->click();
        // the expense's and the account's codes: their hint while each has the focus
        for (QLineEdit* codigo : {d.codigo_despesa, d.codigo_conta}) {
            codigo->setFocus();
            EXPECT_EQ(d.status->currentMessage(), QStringLiteral("Tecle [F6] Para Pesquisar")) << codigo->objectName().toStdString();
            d.HISTORICO->setFocus();
            EXPECT_EQ(d.status->currentMessage(), QString());
        }
        digitar(d.codigo_conta, "1");
        EXPECT_EQ(d.nome_conta->text(), QStringLiteral("CONTA MOVIMENTO"));
        digitar(d.valor_linha, "60");
        d.baixar->setChecked(true);
        d.confirmar->click();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Salve o lançamento para continuar!"));
        d.salvar->click();
        EXPECT_EQ(d.GridPagamentos->model()->rowCount(), 1);
        digitar(d.outros, "60");
        EXPECT_EQ(d.DebitoTroco->text(), QStringLiteral("Débito"));
        digitar(d.dinheiro, "60");
        EXPECT_EQ(d.DebitoTroco->text(), QStringLiteral("Troco"));
        capturaPagar(&d, "pagamento_contas2");
        caixas.answer(true);  // the bank lines below the total: go on
        d.confirmar->click();
        return d.result() == QDialog::Accepted;
    };
    caixas.answer(true);  // "Efetuar o pagamento?"
    f.fechar_conta->click();
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(caixas.last().text, kSucesso);
    EXPECT_TRUE(f.codigo_fornecedor->isEnabled());
    EXPECT_TRUE(f.TmpPagamentos.empty());

    EXPECT_EQ(textoPagar("SELECT string_agg(lancamento || ':' || pago || ':' || valor::text, ',' ORDER BY lancamento) "
                         "FROM pagar"),
              QStringLiteral("1:S:100.00,2:N:30.00,3:N:80.00"));
    EXPECT_EQ(textoPagar("SELECT string_agg(lanc_pagar || ':' || tipo_rec_parc || ':' || valor::text, ',' ORDER BY "
                         "lanc_pagar) FROM pagamentos2"),
              QStringLiteral("1:T:100.00,2:P:20.00"));
    EXPECT_EQ(textoPagar("SELECT debito_credito || ':' || baixa || ':' || valor::text || ':' || saldo_contabil::text "
                         "FROM lancamentos_banco"),
              QStringLiteral("D:S:60.00:940.00"));
    EXPECT_EQ(textoPagar("SELECT saldo_atual::text FROM contas WHERE codigo = 1"), QStringLiteral("940.00"));
    EXPECT_EQ(textoPagar("SELECT outros::text || '|' || total::text FROM caimov1"), QStringLiteral("60.00|60.00"));
    EXPECT_EQ(textoPagar("SELECT count(*) FROM caimov2"), QStringLiteral("2"));
}

// "Efetuar o pagamento?" answered and the cash typed right behind the answer, while the window
// system still hands the keys to the payment window: the amount lands in the dialog's cash, which
// holds the cursor as it opens, instead of being dropped; given up, nothing is paid.
TEST_F(FormasPagar, DinheiroDigitadoAoAbrirOPagamentoChegaAEle)
{
    fixtureFormasPagar();
    platform::ScriptedMessageBox caixas;
    TFrmPagamentoContas f(conexaoFormasPagar());
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    digitar(f.codigo_fornecedor, "7");
    f.abrir_conta->click();
    f.Focar(0);
    f.BaixarTotalClick();
    QString dinheiro = QStringLiteral("(não abriu)");
    qvrtest::TeclasAtras(&f, {Qt::Key_1, Qt::Key_0, Qt::Key_0}, [&](QDialog& d) {
        dinheiro = dynamic_cast<TFrmPagamentoContas2&>(d).dinheiro->Valor().toString(2);
    });
    caixas.answer(true);  // "Efetuar o pagamento?"
    f.fechar_conta->click();
    EXPECT_EQ(dinheiro, QStringLiteral("100.00"));
    EXPECT_EQ(textoPagar("SELECT count(*) FROM pagamentos1"), QStringLiteral("0"));
}

TEST_F(FormasPagar, RecusaNoDialogoNaoEscreveNada)
{
    fixtureFormasPagar();
    platform::ScriptedMessageBox caixas;
    TFrmPagamentoContas f(conexaoFormasPagar());
    marcarPrimeira(f);
    // Paid at another station after it was shown: the dialog names it and stays open.
    execPagar("UPDATE pagar SET pago = 'S' WHERE lancamento = 1");
    bool aberto = false;
    f.mostrarPagamento = [&](TFrmPagamentoContas2& d) {
        d.show();
        d.incluir->click();
        digitar(d.codigo_conta, "1");
        digitar(d.valor_linha, "150");
        d.salvar->click();
        digitar(d.dinheiro, "100");
        d.confirmar->click();
        EXPECT_EQ(caixas.last().text, kBancoMaior);
        d.GridPagamentos->setCurrentIndex(d.GridPagamentos->model()->index(0, 0));
        caixas.answer(true);
        d.excluir_linha->click();
        d.confirmar->click();
        EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Documento 301/A já foi paga")))
            << caixas.last().text.toStdString();
        aberto = d.isVisible();
        return d.result() == QDialog::Accepted;
    };
    caixas.answer(true);
    f.fechar_conta->click();
    EXPECT_TRUE(aberto);
    EXPECT_FALSE(f.codigo_fornecedor->isEnabled());  // the account stays open with its marks
    EXPECT_EQ(textoPagar("SELECT count(*) FROM pagamentos1"), QStringLiteral("0"));
    EXPECT_EQ(textoPagar("SELECT count(*) FROM lancamentos_banco"), QStringLiteral("0"));
    // Answered No: every mark cleared, the account closed.
    caixas.answer(false);
    f.fechar_conta->click();
    EXPECT_TRUE(f.codigo_fornecedor->isEnabled());
}

// A code scanned into two amounts of the payment (figures the money type holds one by one, but not
// their sum): nothing is summed as they are typed, so the program's failure box never reaches the
// clerk; the change is not shown, and the confirmation names the field and writes nothing.
TEST_F(FormasPagar, CodigoLidoEmDoisValoresDizOCampoSemSomar)
{
    struct Caso {
        const char* dinheiro;
        const char* chequeBom;
        const char* mensagem;
    } casos[] = {
        {"600000000000000", "600000000000000", "Valor acima do permitido em \"Dinheiro\" (até 999.999.999.999,99) !"},
        {"12345678901234567", "12345678901234567", "Valor inválido em \"Dinheiro\" !"},
        {"5", "789012345678901", "Valor acima do permitido em \"Cheque Bom\" (até 999.999.999.999,99) !"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dinheiro);
        fixtureFormasPagar();
        platform::ScriptedMessageBox caixas;
        recusadoNoDialogo(caixas, [&](TFrmPagamentoContas2& d) {
            qvrtest::Balconista clerk(d.windowHandle(), QStringLiteral("%1 Return %2 Return ~100")
                                                            .arg(QString::fromLatin1(c.dinheiro),
                                                                 QString::fromLatin1(c.chequeBom)));
            EXPECT_NO_THROW(EXPECT_TRUE(clerk.Digitar()));
            for (const platform::MessageRequest& m : caixas.shown())
                EXPECT_FALSE(m.text.contains(QStringLiteral("limite dos valores monetários"))) << m.text.toStdString();
            EXPECT_EQ(d.troco->text(), QString()) << "no change shown over amounts not read";
            confirmarRecusado(d, caixas, c.mensagem);
            EXPECT_EQ(d.cheque_bom->text(), QString::fromLatin1(c.chequeBom)) << "what was typed stays";
            EXPECT_EQ(d.dinheiro->Valor(), funcoes::LerValorDigitado(QString::fromLatin1(c.dinheiro)).value_or(Currency()));
        });
    }
}

// Two amounts the columns hold one by one whose total or change does not fit the column it is
// written into (the server refused the row, and the clerk saw the program's failure box): the
// confirmation names the fields and the one they make, the dialog stays with what was typed, and
// nothing is written.
TEST_F(FormasPagar, SomaQueNaoCabeNaColunaDizOsCampos)
{
    struct Caso {
        const char* primeiro;  // the field the clerk starts at
        const char* teclas;
        const char* mensagem;
    } casos[] = {
        {"dinheiro", "600000000000 Return 600000000000 Return ~100",
         "Os valores de \"Dinheiro\" e \"Cheque Bom\" somam mais do que cabe em \"Troco\" (até 999.999.999.999,99) ! "
         "Corrija-os."},
        {"juros", "999999999999 Return ~100",
         "Os valores de \"Sub-Total\" e \"Juros\" somam mais do que cabe em \"Total\" (até 999.999.999.999,99) ! "
         "Corrija-os."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.primeiro);
        fixtureFormasPagar();
        platform::ScriptedMessageBox caixas;
        recusadoNoDialogo(caixas, [&](TFrmPagamentoContas2& d) {
            d.findChild<QWidget*>(QString::fromLatin1(c.primeiro))->setFocus();
            qvrtest::Balconista clerk(d.windowHandle(), QString::fromUtf8(c.teclas));
            EXPECT_NO_THROW(EXPECT_TRUE(clerk.Digitar()));
            confirmarRecusado(d, caixas, c.mensagem);
            EXPECT_EQ(QApplication::focusWidget(), d.findChild<QWidget*>(QString::fromLatin1(c.primeiro)));
        });
    }
}

// A new payable whose commit's answer is lost, the connection not made again (the server out of
// reach), the server having written it: the clerk reads that whether it was saved is not known and
// what to check, never the bare error that had it confirmed again (owed twice); the window keeps
// what was typed.
TEST_F(FormasPagar, ContaNovaDeDesfechoIncertoNaoEDitaFalha)
{
    fixtureFormasPagar();
    platform::ScriptedMessageBox caixas;
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("pagar_incerta"), [&](QSqlDatabase db) {
        ManutencaoPagar::TFrmNovaContaPagar n(db);
        n.show();
        QTest::keyClicks(n.Pessoa, QStringLiteral("7"));
        QTest::keyClicks(n.Documento, QStringLiteral("302"));
        QTest::keyClicks(n.Vencimento, QStringLiteral("30042026"));
        n.Valor->setFocus();
        QTest::keyClicks(n.Valor, QStringLiteral("150"));
        caixas.clear();
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        n.ConfirmarClick();
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(n.result(), QDialog::Rejected);
        EXPECT_EQ(n.Documento->text(), QStringLiteral("302")) << "what was typed stays";
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a conta era "
                                                             "gravada e não pôde ser refeita: não se sabe se ela foi "
                                                             "incluída. Confira as contas do fornecedor")))
        << caixas.last().text.toStdString();
    EXPECT_EQ(textoPagar("SELECT count(*) FROM pagar WHERE documento = 302"), QStringLiteral("1"));
}

// The payment of a payable whose commit's answer is lost, the connection then not made again (the
// server out of reach), the server having written it: the clerk reads that whether it was paid is not
// known and what to check, never "Ocorreu um erro inesperado"; the dialog stays with the amounts typed.
TEST_F(FormasPagar, PagamentoDeDesfechoIncertoNaoEDitoFalha)
{
    fixtureFormasPagar();
    platform::ScriptedMessageBox caixas;
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("pagamento_incerto"), [&](QSqlDatabase db) {
        TFrmPagamentoContas f(db);
        marcarPrimeira(f);
        bool aberto = false;
        f.mostrarPagamento = [&](TFrmPagamentoContas2& d) {
            d.show();
            digitar(d.dinheiro, "100");
            caixas.clear();
            proxy.CortarProximoCommit();
            proxy.RecusarLigacoes(true);
            d.confirmar->click();
            proxy.RecusarLigacoes(false);
            aberto = d.isVisible();
            EXPECT_EQ(d.dinheiro->Valor(), Currency::fromInt(100)) << "what was typed stays";
            return d.result() == QDialog::Accepted;
        };
        caixas.answer(true);  // "Efetuar o pagamento?"
        f.fechar_conta->click();
        EXPECT_TRUE(aberto);
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_FALSE(caixas.shown().empty());
    const QString m = caixas.shown().front().text;
    EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o pagamento era gravado e não pôde "
                                            "ser refeita: não se sabe se as contas foram pagas.")))
        << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("inesperado"))) << m.toStdString();
    EXPECT_EQ(textoPagar("SELECT string_agg(pago, '' ORDER BY lancamento) FROM pagar WHERE lancamento <= 3"),
              QStringLiteral("SNN"));
}

TEST_F(FormasPagar, ManutencaoGravaCelulaSobreALinhaComoMostradaERecusaExclusoes)
{
    fixtureFormasPagar();
    execPagar("UPDATE parametros_caixa SET habilitar_pagamento_mcp = 'S' WHERE estacao = 1; "
              "INSERT INTO despesas (codigo, nome) VALUES (40, 'ALUGUEL') ON CONFLICT DO NOTHING");
    platform::ScriptedMessageBox caixas;
    ManutencaoPagar::TFrmManutencaoContasPagar f(conexaoFormasPagar());
    f.resize(1100, 600);
    f.show();
    EXPECT_EQ(f.Ini->text(), QStringLiteral("08/04/2026"));
    f.Ini->setText(QStringLiteral("01/04/2026"));
    f.Ate->setText(QStringLiteral("30/04/2026"));
    f.AbrirPeriodo();
    auto* m = f.modelo;
    ASSERT_EQ(m->rowCount(), 3);
    const auto celula = [&](int linha, const char* coluna) { return m->index(linha, m->Coluna(coluna)); };
    // The window's status bar: the supplier's and the expense's code cells say F6 looks them up.
    for (const auto& [coluna, dica] : {std::pair{"codigo_fornecedor", "Tecle [F6] Para Pesquisar"},
                                       std::pair{"codigo_despesa", "Tecle [F6] Para Pesquisar"}, std::pair{"historico", ""}}) {
        f.GridPagar->setCurrentIndex(celula(0, coluna));
        EXPECT_EQ(f.status->currentMessage(), QString::fromLatin1(dica)) << coluna;
    }
    // Typed in the grid's editor: the history in upper case.
    f.GridPagar->setCurrentIndex(celula(0, "historico"));
    f.GridPagar->edit(celula(0, "historico"));
    auto* editor = f.GridPagar->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("nota 301"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(textoPagar("SELECT historico FROM pagar WHERE lancamento = 1"), QStringLiteral("NOTA 301"));
    // A code writes its name; one no row has is named and nothing is written.
    EXPECT_FALSE(m->setData(celula(0, "codigo_despesa"), QStringLiteral("99"), Qt::EditRole));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    EXPECT_TRUE(m->setData(celula(0, "codigo_despesa"), QStringLiteral("40"), Qt::EditRole));
    EXPECT_EQ(celula(0, "nome_despesa").data().toString(), QStringLiteral("ALUGUEL"));
    // The payment's date and amount only on a paid row; "Não" clears them.
    EXPECT_FALSE(m->flags(celula(1, "data_pagto")) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->setData(celula(1, "pago"), QStringLiteral("Sim"), Qt::EditRole));
    EXPECT_TRUE(m->flags(celula(1, "data_pagto")) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->setData(celula(1, "valor_pago"), QStringLiteral("50,00"), Qt::EditRole));
    EXPECT_EQ(celula(1, "pago").data(Qt::BackgroundRole).value<QColor>(), QColor(192, 220, 192));
    EXPECT_TRUE(m->setData(celula(1, "pago"), QStringLiteral("Não"), Qt::EditRole));
    EXPECT_EQ(textoPagar("SELECT pago || ':' || COALESCE(valor_pago::text, '-') FROM pagar WHERE lancamento = 2"),
              QStringLiteral("N:-"));
    // Paid at another station since listed: refused, and the list shows the row as it is now.
    execPagar("UPDATE pagar SET pago = 'S', valor_pago = 80, data_pagto = '2026-04-15' WHERE lancamento = 3");
    EXPECT_FALSE(m->setData(celula(2, "valor"), QStringLiteral("10,00"), Qt::EditRole));
    EXPECT_EQ(caixas.shown()[caixas.count() - 1].text, ManutencaoPagar::kLinhaAlterada);
    EXPECT_EQ(textoPagar("SELECT valor::text FROM pagar WHERE lancamento = 3"), QStringLiteral("80.00"));
    EXPECT_EQ(celula(2, "pago").data().toString(), QStringLiteral("S"));
    capturaPagar(&f, "manutencao_pagar");

    // Deletes refused while a valid cash movement, a valid batch (paid by bank alone) or a goods
    // receipt names the payable; a reversed batch frees it.
    execPagar("INSERT INTO pagamentos1 (lancamento, data, total, estornado) VALUES (50, '2026-04-15', 100, 'N'); "
              "INSERT INTO pagamentos2 (lancamento, lanc_pagar, valor, tipo_rec_parc) VALUES (50, 1, 100, 'T'); "
              "INSERT INTO caimov1 (lancamento, operacao, estornado, data, total) VALUES (70, 'G', 'N', '2026-04-15', "
              "80); INSERT INTO caimov2 (lancamento, lanc_pagar, valor) VALUES (70, 3, 80); "
              "INSERT INTO entrad1 (numero, pagar) VALUES (90, 2)");
    struct Caso {
        int linha;
        const char* motivo;
    };
    for (const Caso& c : {Caso{0, "nº Lote : 50"}, Caso{2, "nº Lançamento : 70"}, Caso{1, "nº Entrada: 90"}}) {
        f.GridPagar->setCurrentIndex(m->index(c.linha, 0));
        QTest::keyClick(&f, Qt::Key_F3);
        EXPECT_TRUE(caixas.last().text.contains(QString::fromUtf8(c.motivo))) << caixas.last().text.toStdString();
    }
    EXPECT_EQ(textoPagar("SELECT count(*) FROM pagar"), QStringLiteral("3"));
    execPagar("UPDATE pagamentos1 SET estornado = 'S' WHERE lancamento = 50");
    f.GridPagar->setCurrentIndex(m->index(0, 0));
    caixas.answer(true);
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja realmente excluir este registro?"));
    EXPECT_EQ(textoPagar("SELECT count(*) FROM pagar WHERE lancamento = 1"), QStringLiteral("0"));
    // F2 given up: nothing written (a payable is written only whole, by its own window).
    funcoes::gExecutarModal = [](QDialog&) { return int(QDialog::Rejected); };
    QTest::keyClick(&f, Qt::Key_F2);
    funcoes::gExecutarModal = nullptr;
    EXPECT_EQ(textoPagar("SELECT count(*) FROM pagar"), QStringLiteral("2"));
}

// F2 in the maintenance: the new payable's window, typed as a user types it. Enter walks the fields;
// a payable missing its supplier or with a document that is no number is refused naming the field,
// the window kept and nothing written; the supplier found by the start of its name, the dates typed
// as digits only. In the grid a name in the supplier's code, a due date without slashes, and no
// emptying of what a payable needs; Ctrl+A inside the grid reaches no entry of the window around.
TEST_F(FormasPagar, ContaNovaSoInteiraPelasTeclasEAGradeGuardaOQueAContaPrecisa)
{
    fixtureFormasPagar();
    platform::ScriptedMessageBox caixas;
    ManutencaoPagar::TFrmManutencaoContasPagar f(conexaoFormasPagar());
    f.resize(1100, 600);
    f.show();
    f.Ini->setText(QStringLiteral("01/04/2026"));
    f.Ate->setText(QStringLiteral("30/04/2026"));
    f.AbrirPeriodo();
    QStringList avisosNoDialogo;
    QString focoAposRecusa1, focoAposRecusa2;
    QString textoEmissao;
    funcoes::gExecutarModal = [&](QDialog& d) {
        auto& n = dynamic_cast<ManutencaoPagar::TFrmNovaContaPagar&>(d);
        n.show();
        n.activateWindow();
        QApplication::processEvents();
        auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        auto digita = [](const char* t) { QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(t)); };
        // Enter down every field, all empty: refused at the last, the supplier named.
        for (int i = 0; i < 6; ++i) tecla(Qt::Key_Return);
        avisosNoDialogo << caixas.last().text;
        focoAposRecusa1 = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        digita("distrib");
        tecla(Qt::Key_Return);
        digita("NF301");
        tecla(Qt::Key_Return);
        textoEmissao = n.Emissao->text();
        tecla(Qt::Key_Return);
        digita("30042026");
        tecla(Qt::Key_Return);
        digita("150,00");
        tecla(Qt::Key_Return);
        digita("nota 301");
        tecla(Qt::Key_Return);
        avisosNoDialogo << caixas.last().text;
        focoAposRecusa2 = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        n.Documento->selectAll();
        digita("301");
        n.Confirmar->setFocus();
        tecla(Qt::Key_Return);
        return n.result();
    };
    QTest::keyClick(&f, Qt::Key_F2);
    funcoes::gExecutarModal = nullptr;
    ASSERT_EQ(avisosNoDialogo.size(), 2);
    EXPECT_EQ(avisosNoDialogo[0], QStringLiteral("Informe o fornecedor !"));
    EXPECT_EQ(focoAposRecusa1, QStringLiteral("Fornecedor"));
    EXPECT_TRUE(avisosNoDialogo[1].contains(QStringLiteral("Documento"))) << qPrintable(avisosNoDialogo[1]);
    EXPECT_EQ(focoAposRecusa2, QStringLiteral("Documento"));
    EXPECT_EQ(textoEmissao, QStringLiteral("15/04/2026"));
    EXPECT_EQ(textoPagar("SELECT count(*) FROM pagar"), QStringLiteral("4"));
    EXPECT_EQ(textoPagar("SELECT string_agg(codigo_fornecedor || '|' || nome_fornecedor || '|' || documento || '|' || "
                         "emissao || '|' || vencimento || '|' || valor || '|' || pago || '|' || historico, ',') FROM pagar "
                         "WHERE lancamento > 3"),
              QStringLiteral("7|DISTRIBUIDORA SOL|301|2026-04-15|2026-04-30|150.00|N|NOTA 301"));
    auto* m = f.modelo;
    const int novo = textoPagar("SELECT max(lancamento) FROM pagar").toInt();
    EXPECT_EQ(m->Lancamento(f.GridPagar->currentIndex().row()), novo);

    // The grid: a supplier's name in the code's cell, a date typed without slashes, and what a payable
    // needs cannot be emptied.
    const int r = m->LinhaDe(novo);
    const auto celula = [&](const char* coluna) { return m->index(r, m->Coluna(coluna)); };
    execPagar("INSERT INTO fornecedores (codigo, nome) VALUES (8, 'ATACADO LUA') ON CONFLICT DO NOTHING");
    EXPECT_TRUE(m->setData(celula("codigo_fornecedor"), QStringLiteral("atacado lua"), Qt::EditRole));
    EXPECT_EQ(textoPagar("SELECT codigo_fornecedor || '|' || nome_fornecedor FROM pagar WHERE lancamento = (SELECT "
                         "max(lancamento) FROM pagar)"),
              QStringLiteral("8|ATACADO LUA"));
    f.GridPagar->setCurrentIndex(celula("vencimento"));
    f.GridPagar->edit(celula("vencimento"));
    auto* editor = f.GridPagar->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("05052026"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(textoPagar("SELECT vencimento FROM pagar WHERE lancamento = (SELECT max(lancamento) FROM pagar)"),
              QStringLiteral("2026-05-05"));
    for (const char* coluna : {"valor", "codigo_fornecedor", "documento", "vencimento"}) {
        EXPECT_FALSE(m->setData(m->index(m->LinhaDe(novo), m->Coluna(coluna)), QString(), Qt::EditRole)) << coluna;
        EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Uma conta a pagar precisa de fornecedor"))) << coluna;
    }
    EXPECT_EQ(textoPagar("SELECT count(*) FROM pagar WHERE valor IS NULL OR codigo_fornecedor IS NULL OR documento IS "
                         "NULL OR vencimento IS NULL"),
              QStringLiteral("0"));

    // Ctrl+A inside the grid: none of the window's entries bound to it runs.
    int disparos = 0;
    QAction atalho(QStringLiteral("Vendas"), &f);
    atalho.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    f.addAction(&atalho);
    QObject::connect(&atalho, &QAction::triggered, [&disparos] { ++disparos; });
    f.activateWindow();
    f.GridPagar->setFocus();
    QApplication::processEvents();
    QTest::keyClick(f.GridPagar, Qt::Key_A, Qt::ControlModifier);
    f.GridPagar->edit(m->index(m->LinhaDe(novo), m->Coluna("historico")));
    if (auto* e = f.GridPagar->viewport()->findChild<QLineEdit*>()) QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(disparos, 0);
    // Outside the grid the entry still runs.
    f.pesquisar->setFocus();
    QApplication::processEvents();
    QTest::keyClick(f.pesquisar, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(disparos, 1);
}

// The station's sale settings hide the with/without invoice column when the button is turned off.
TEST_F(FormasPagar, ColunaComSemNotaSegueOsParametrosDaVendaDaEstacao)
{
    fixtureFormasPagar();
    const struct {
        const char* botao;  // NULL: no row for the station
        bool oculta;
    } casos[] = {{"N", true}, {"S", false}, {nullptr, false}};
    for (const auto& c : casos) {
        execPagar("DELETE FROM parametros_venda WHERE estacao = 1");
        if (c.botao)
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_venda (estacao, botao_com_sem_nota) VALUES (1, :b)"),
                                {{QStringLiteral(":b"), QString::fromLatin1(c.botao)}}, conexaoFormasPagar());
        ManutencaoPagar::TFrmManutencaoContasPagar f(conexaoFormasPagar());
        EXPECT_EQ(f.GridPagar->isColumnHidden(f.modelo->Coluna("possui_nota")), c.oculta) << (c.botao ? c.botao : "-");
    }
    execPagar("DELETE FROM parametros_venda WHERE estacao = 1");
}

TEST_F(FormasPagar, CategoriasIncluiNomeiaEExcluiSoSemUso)
{
    fixtureFormasPagar();
    execPagar("DELETE FROM despesasfixas; UPDATE pagar SET codigo_despesa = NULL; DELETE FROM despesas WHERE codigo IN "
              "(9040, 9041); INSERT INTO despesas (codigo, nome) VALUES (9040, 'ALUGUEL'), (9041, 'LUZ'); UPDATE pagar "
              "SET codigo_despesa = 9040 WHERE lancamento = 1");
    platform::ScriptedMessageBox caixas;
    Categorias::TFrmManutencaoCategorias f(conexaoFormasPagar(), Categorias::Despesas());
    f.show();
    const int antes = f.modelo->rowCount();
    QTest::keyClick(&f, Qt::Key_F2);
    ASSERT_EQ(f.modelo->rowCount(), antes + 1);
    auto* editor = f.Grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("agua"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    const int nova = f.modelo->Lancamento(f.Grid->currentIndex().row());
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT nome FROM despesas WHERE codigo = :c"), {{QStringLiteral(":c"), nova}},
                                conexaoFormasPagar())
                  .toString(),
              QStringLiteral("AGUA"));
    // Named by a payable: kept, the use named; unused: deleted.
    f.Focar(9040);
    caixas.answer(true);
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("contas a pagar"))) << caixas.last().text.toStdString();
    f.Focar(9041);
    caixas.answer(true);
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(textoPagar("SELECT string_agg(codigo::text, ',' ORDER BY codigo) FROM despesas WHERE codigo IN (9040, 9041)"),
              QStringLiteral("9040"));
}

// A code read into a new category's name (longer than the name holds) is refused naming the
// column, as the grid refuses a bad date, instead of the server's error; nothing is written.
TEST_F(FormasPagar, CategoriaComNomeMaiorQueOCampoDizOCampo)
{
    fixtureFormasPagar();
    platform::ScriptedMessageBox caixas;
    Categorias::TFrmManutencaoCategorias f(conexaoFormasPagar(), Categorias::Despesas());
    f.show();
    QTest::keyClick(&f, Qt::Key_F2);
    const int nova = f.modelo->Lancamento(f.Grid->currentIndex().row());
    auto* editor = f.Grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("7891234567895 7891234567895"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("O campo \"Nome\" comporta no máximo 25 caracteres (foram informados 27)."));
    EXPECT_TRUE(funcoes::ValorSQL(QStringLiteral("SELECT nome FROM despesas WHERE codigo = :c"), {{QStringLiteral(":c"), nova}},
                                  conexaoFormasPagar())
                    .isNull());
}
