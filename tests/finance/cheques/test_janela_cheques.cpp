// The cheque settlement desk as a cashier types its period: each digit typed into a date moves the
// date through days that are no period (the start past the end), which must not stop the typing
// with a warning; the period is loaded once it is whole, and a period left inverted is still told
// when the focus leaves the two dates.
#include "finance/cheques/ui/frm_baixa_cheque.h"
#include "platform/messagebox.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "support/pesquisa_aberta.h"
#include "support/proxy_commit.h"
#include "support/teclas_atras.h"
#include "support/testdb.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QSqlDatabase bancoJanelaCheque()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("cheques_janela_teste"));
    return db;
}

void digitar(QDateEdit* d, const char* digitos)
{
    d->setFocus();
    d->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(d, QString::fromLatin1(digitos));
}

// The cheque entry on screen, if any.
QDialog* entradaAberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == QLatin1String("EntradaCheque")) return d;
    return nullptr;
}

}  // namespace

TEST(JanelaCheques, PeriodoDigitadoSemAvisoNoMeioEInvertidoAvisado)
{
    QSqlDatabase db = bancoJanelaCheque();
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caimov5 WHERE pk BETWEEN 7101 AND 7103; INSERT INTO caimov1 (lancamento) "
                                       "VALUES (310) ON CONFLICT DO NOTHING; INSERT INTO caimov5 (pk, lancamento, vencimento, valor, "
                                       "numero_cheque, baixa) VALUES (7101, 310, '2027-01-28', 50.00, 1001, 'N'), (7102, 310, "
                                       "'2027-02-27', 50.00, 1002, 'N'), (7103, 310, '2027-03-29', 50.00, 1003, 'N')"),
                        db);
    platform::ScriptedMessageBox caixas;
    Cheques::TFrmBaixaCheque janela(db, [] { return QDate(2026, 12, 29); });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    digitar(janela.de, "01012027");
    digitar(janela.ate, "31032027");
    EXPECT_EQ(janela.de->date(), QDate(2027, 1, 1));
    EXPECT_EQ(janela.ate->date(), QDate(2027, 3, 31));
    EXPECT_TRUE(caixas.shown().empty()) << caixas.last().text.toStdString();
    int nossos = 0;
    for (int r = 0; r < janela.grade->rowCount(); ++r)
        if (const QTableWidgetItem* i = janela.grade->item(r, 0); i && i->text().startsWith(QLatin1String("100"))) ++nossos;
    EXPECT_EQ(nossos, 3);

    // the start typed past the end and left there: told when the focus leaves the dates
    digitar(janela.de, "01042027");
    EXPECT_TRUE(caixas.shown().empty());
    janela.grade->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Período incorreto!"));
    // told once: the focus back on a date and gone again (the box's closing gives it back, another
    // window takes it) tells nothing more; the box came again and again, without a key
    for (int i = 0; i < 3; ++i) {
        janela.de->setFocus();
        janela.grade->setFocus();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(caixas.count(), 1);
    // another inverted period is told again
    digitar(janela.ate, "15032027");
    janela.grade->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(caixas.count(), 2);
}

// F6 finds a sale's cheque by its number: the grid keeps only the period's cheques of that number
// (of any origin), one is settled there, and a change of period gives the whole list back.
TEST(JanelaCheques, F6PesquisaPeloNumeroEBaixa)
{
    QSqlDatabase db = bancoJanelaCheque();
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM vendas5 WHERE pk BETWEEN 7201 AND 7202; DELETE FROM caimov5 WHERE pk = 7203; "
                                       "INSERT INTO vendas1 (numero) VALUES (920) ON CONFLICT DO NOTHING; INSERT INTO caimov1 "
                                       "(lancamento) VALUES (320) ON CONFLICT DO NOTHING; INSERT INTO vendas5 (pk, numero, "
                                       "vencimento, valor, numero_cheque, titular, nome_cliente, baixa) VALUES (7201, 920, "
                                       "'2027-05-10', 70.00, 5551, 'JOAO TITULAR', 'JOAO', 'N'), (7202, 920, '2027-05-11', 30.00, "
                                       "5552, 'JOAO TITULAR', 'JOAO', 'N'); INSERT INTO caimov5 (pk, lancamento, vencimento, valor, "
                                       "numero_cheque, baixa) VALUES (7203, 320, '2027-05-12', 10.00, 5553, 'N')"),
                        db);
    platform::ScriptedMessageBox caixas;
    Cheques::TFrmBaixaCheque janela(db, [] { return QDate(2027, 5, 10); });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    janela.ate->setDate(QDate(2027, 5, 31));
    ASSERT_EQ(janela.grade->rowCount(), 3);
    QString titulo;
    QTimer::singleShot(0, [&] {
        auto* p = qvrtest::PesquisaAberta();
        if (!p) return;
        titulo = p->windowTitle();
        QTest::keyClicks(p->Campo(), QStringLiteral("5552"));
        p->Pesquisar();
        if (p->Modelo()->rowCount() > 0) p->Grade()->setCurrentIndex(p->Modelo()->index(0, 0));
        p->accept();
    });
    QTest::keyClick(janela.grade, Qt::Key_F6);
    EXPECT_EQ(titulo, QStringLiteral("Pesquisa De Cheque"));
    ASSERT_EQ(janela.grade->rowCount(), 1);
    EXPECT_EQ(janela.grade->item(0, 0)->text(), QStringLiteral("5552"));
    caixas.answer(true);
    QTest::keyClick(janela.grade, Qt::Key_F2);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT baixa FROM vendas5 WHERE pk = 7202"), {}, db).toString(), QStringLiteral("S"));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT baixa FROM vendas5 WHERE pk = 7201"), {}, db).toString(), QStringLiteral("N"));
    ASSERT_EQ(janela.grade->rowCount(), 1) << "the search's list stays after the settlement";
    EXPECT_EQ(janela.grade->item(0, 4)->text(), QStringLiteral("S"));
    janela.ate->setDate(QDate(2027, 5, 30));
    EXPECT_EQ(janela.grade->rowCount(), 3) << "the period's whole list";
}

// A cheque settled from the middle of the list keeps the cursor on it (the next one is a key away),
// and a bank's code is shown with its three digits.
TEST(JanelaCheques, BaixaMantemALinhaEBancoComTresDigitos)
{
    QSqlDatabase db = bancoJanelaCheque();
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caimov5 WHERE pk BETWEEN 7201 AND 7203; INSERT INTO caimov1 (lancamento) "
                                       "VALUES (320) ON CONFLICT DO NOTHING; INSERT INTO caimov5 (pk, lancamento, vencimento, valor, "
                                       "numero_cheque, numero_banco, baixa) VALUES (7201, 320, '2028-01-10', 50.00, 2001, 1, 'N'), "
                                       "(7202, 320, '2028-01-11', 50.00, 2002, 1, 'N'), (7203, 320, '2028-01-12', 50.00, 2003, 341, 'N')"),
                        db);
    platform::ScriptedMessageBox caixas;
    Cheques::TFrmBaixaCheque janela(db, [] { return QDate(2027, 12, 29); });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    digitar(janela.de, "01012028");
    digitar(janela.ate, "31012028");
    ASSERT_EQ(janela.grade->rowCount(), 3);
    EXPECT_EQ(janela.grade->item(0, 6)->text(), QStringLiteral("001"));
    EXPECT_EQ(janela.grade->item(2, 6)->text(), QStringLiteral("341"));
    janela.grade->setCurrentCell(1, 0);
    caixas.answer(true);  // "Deseja realmente dar baixa no cheque?"
    janela.baixa->click();
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT baixa FROM caimov5 WHERE pk = 7202"), {}, db).toString(), QStringLiteral("S"));
    EXPECT_EQ(janela.grade->currentRow(), 1);
    EXPECT_EQ(janela.grade->item(1, 0)->text(), QStringLiteral("2002"));
}

// Enter moves from each date to the next control, Esc closes the desk.
TEST(JanelaCheques, EnterAvancaEEscFecha)
{
    platform::ScriptedMessageBox caixas;
    Cheques::TFrmBaixaCheque janela(bancoJanelaCheque(), [] { return QDate(2027, 6, 1); });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QApplication::setActiveWindow(&janela);
    janela.de->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(janela.de, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela.ate);
    QTest::keyClick(janela.ate, Qt::Key_Return);
    QWidget* depois = QApplication::focusWidget();
    ASSERT_NE(depois, nullptr);
    EXPECT_NE(depois, janela.ate);
    EXPECT_NE(depois, janela.de);
    EXPECT_TRUE(janela.isVisible());
    QTest::keyClick(depois, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_TRUE(caixas.shown().empty());
}

// " &Incluir" as a cashier types the entry: every field of the cheque, text in upper case, Enter
// moving from field to field (it never confirms the entry half typed), the phones under their
// masks; Confirmar saves the cheque and lists it.
TEST(JanelaCheques, IncluirDigitandoTodosOsCampos)
{
    QSqlDatabase db = bancoJanelaCheque();
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM cheque WHERE numero_cheque = 7777"), db);
    platform::ScriptedMessageBox caixas;
    Cheques::TFrmBaixaCheque janela(db, [] { return QDate(2027, 8, 2); });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    // {field, typed}: in the entry's order, Enter after each (the due date kept as it opens)
    const std::pair<const char*, const char*> digitados[] = {
        {"comp", "18"},          {"numero_banco", "341"},           {"agencia", "1234"},          {"c1", "5"},
        {"numero_conta", "98765"}, {"c2", "6"},                      {"serie", "ab"},              {"numero_cheque", "7777"},
        {"c3", "7"},             {"valor", "150,25"},               {"titular", "maria souza"},   {"nome_banco", "itau"},
        {"nome_cliente", "joao"}, {"vencimento", nullptr},           {"telefone_titular", "1133334444"},
        {"celular_titular", "11999998888"}, {"cpf_cnpj_titular", "12345678909"}, {"telefone_cliente", ""},
        {"celular_cliente", ""}, {"cpf_cnpj_cliente", ""},          {"obs", "pre-datado"}};
    QStringList percurso, esperado;
    for (const auto& [campo, texto] : digitados) esperado << QString::fromLatin1(campo);
    bool aberta = false;
    QTimer::singleShot(0, [&] {
        QDialog* d = entradaAberta();
        if (!d) return;
        aberta = true;
        QApplication::setActiveWindow(d);
        // the entry opens on its first field; each Enter hands the cursor on
        for (const auto& [campo, texto] : digitados) {
            QWidget* f = d->focusWidget();
            if (!f) return;
            percurso << f->objectName();
            if (f->objectName() != QLatin1String(campo)) return;
            if (auto* e = qobject_cast<QLineEdit*>(f); e && texto) {
                if (e->inputMask().isEmpty()) e->selectAll();
                else e->setCursorPosition(0);
                QTest::keyClicks(e, QString::fromLatin1(texto));
            }
            if (f->objectName() != QLatin1String("obs")) QTest::keyClick(f, Qt::Key_Return);
        }
        EXPECT_TRUE(d->isVisible()) << "Enter confirmed the entry";
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("confirmar")), Qt::LeftButton);
    });
    QTest::mouseClick(janela.incluir, Qt::LeftButton);
    ASSERT_TRUE(aberta);
    EXPECT_EQ(percurso, esperado);
    EXPECT_TRUE(caixas.shown().empty()) << caixas.last().text.toStdString();
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT concat_ws('|', comp, numero_banco, agencia, c1, numero_conta, c2, serie, c3, "
                                               "valor, vencimento, nome_banco, titular, telefone_titular, celular_titular, "
                                               "cpf_cnpj_titular, nome_cliente, obs) FROM cheque WHERE numero_cheque = 7777"),
                                {}, db)
                  .toString(),
              QStringLiteral("18|341|1234|5|98765|6|AB|7|150.25|2027-08-02|ITAU|MARIA SOUZA|(11)3333-4444|(11)99999-8888|"
                             "12345678909|JOAO|PRE-DATADO"));
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM cheque WHERE numero_cheque = 7777"), db);
}

// A cheque registered by hand whose commit's answer is lost, the connection not made again (the
// server out of reach), the server having written it: the cashier reads that whether it was saved
// is not known and what to check, never the bare error that had it confirmed again (listed twice);
// the entry stays open with what was typed.
TEST(JanelaCheques, IncluirDeDesfechoIncertoNaoEDitoFalho)
{
    QSqlDatabase db = bancoJanelaCheque();
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM cheque WHERE numero_cheque = 7778"), db);
    platform::ScriptedMessageBox caixas;
    qvrtest::ProxyCommit proxy;
    bool aberta = false, ficou = false;
    QString numero;
    proxy.ComConexao(QStringLiteral("cheques_incerto"), [&](QSqlDatabase rede) {
        Cheques::TFrmBaixaCheque janela(rede, [] { return QDate(2027, 8, 2); });
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        QTimer::singleShot(0, [&] {
            QDialog* d = entradaAberta();
            if (!d) return;
            aberta = true;
            for (const auto& [campo, texto] : {std::pair{"numero_cheque", "7778"}, std::pair{"valor", "80"}}) {
                auto* e = d->findChild<QLineEdit*>(QString::fromLatin1(campo));
                if (!e) return;
                e->setFocus();
                if (e->inputMask().isEmpty()) e->selectAll();
                else e->setCursorPosition(0);
                QTest::keyClicks(e, QString::fromLatin1(texto));
            }
            proxy.CortarProximoCommit();
            proxy.RecusarLigacoes(true);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("confirmar")), Qt::LeftButton);
            proxy.RecusarLigacoes(false);
            ficou = d->isVisible();
            numero = d->findChild<QLineEdit*>(QStringLiteral("numero_cheque"))->text();
            d->reject();
        });
        QTest::mouseClick(janela.incluir, Qt::LeftButton);
    });
    ASSERT_TRUE(aberta);
    EXPECT_EQ(proxy.Cortes(), 1);
    EXPECT_TRUE(ficou);
    EXPECT_TRUE(numero.contains(QStringLiteral("7778"))) << numero.toStdString();
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o cheque era "
                                                             "gravado e não pôde ser refeita: não se sabe se ele foi "
                                                             "gravado.")))
        << caixas.last().text.toStdString();
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM cheque WHERE numero_cheque = 7778"), {}, db).toInt(), 1);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM cheque WHERE numero_cheque = 7778"), db);
}

// A settlement whose commit's answer is lost, the connection not made again (the server settled it):
// the cashier reads that whether it was settled is not known and what to check, never the bare
// error, and the list is not read again over the fallen connection.
TEST(JanelaCheques, BaixaDeDesfechoIncertoNaoEDitaFalha)
{
    QSqlDatabase db = bancoJanelaCheque();
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM caimov5 WHERE pk = 7211; INSERT INTO caimov1 (lancamento) VALUES (321) ON "
                                       "CONFLICT DO NOTHING; INSERT INTO caimov5 (pk, lancamento, vencimento, valor, numero_cheque, "
                                       "numero_banco, baixa) VALUES (7211, 321, '2028-02-10', 50.00, 2011, 1, 'N')"),
                        db);
    platform::ScriptedMessageBox caixas;
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("cheques_baixa_incerta"), [&](QSqlDatabase rede) {
        Cheques::TFrmBaixaCheque janela(rede, [] { return QDate(2028, 1, 29); });
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        digitar(janela.de, "01022028");
        digitar(janela.ate, "28022028");
        ASSERT_EQ(janela.grade->rowCount(), 1);
        janela.grade->setCurrentCell(0, 0);
        caixas.answer(true);  // "Deseja realmente dar baixa no cheque?"
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        janela.baixa->click();
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(janela.grade->rowCount(), 1);
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a baixa do cheque era "
                                                             "gravada e não pôde ser refeita: não se sabe se ele foi baixado.")))
        << caixas.last().text.toStdString();
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT baixa FROM caimov5 WHERE pk = 7211"), {}, db).toString(), QStringLiteral("S"));
}

// The keys typed right behind the key that opens a window of the desk, while the window system still
// hands them to the desk, land in that window instead of being dropped: the entry's first field
// after Alt+I (whose button clicks a moment later), the search's field after F6. Nothing is saved.
TEST(JanelaCheques, TeclasDigitadasAoAbrirSuasJanelasChegamAElas)
{
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificador;
        std::vector<int> digitadas;
        QString esperado;
    };
    const Caso casos[] = {{Qt::Key_I, Qt::AltModifier, {Qt::Key_1, Qt::Key_8}, QStringLiteral("comp=18")},
                          {Qt::Key_F6, Qt::NoModifier, {Qt::Key_4, Qt::Key_2}, QStringLiteral("pesquisa=42")}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        platform::ScriptedMessageBox caixas;
        Cheques::TFrmBaixaCheque janela(bancoJanelaCheque(), [] { return QDate(2027, 8, 2); });
        janela.show();
        QApplication::setActiveWindow(&janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        QString lido = QStringLiteral("(não abriu)");
        const auto ler = [&](QDialog& d) {
            if (auto* p = qobject_cast<shell::FrmPesquisa*>(&d)) {
                lido = QStringLiteral("pesquisa=") + p->Campo()->text();
                return;
            }
            auto* campo = qobject_cast<QLineEdit*>(d.focusWidget());
            lido = campo ? campo->objectName() + u'=' + campo->text() : QStringLiteral("(sem campo)");
        };
        if (c.modificador == Qt::NoModifier) qvrtest::TeclasAtras(&janela, c.digitadas, ler);
        QTest::keyClick(janela.windowHandle(), c.tecla, c.modificador);
        if (c.modificador != Qt::NoModifier) qvrtest::TeclasAtras(&janela, c.digitadas, ler);
        QTest::qWaitFor([&] { return lido != QStringLiteral("(não abriu)"); }, 2000);
        EXPECT_EQ(lido, c.esperado);
    }
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM cheque WHERE comp = 18"), {}, bancoJanelaCheque()).toInt(), 0);
}
