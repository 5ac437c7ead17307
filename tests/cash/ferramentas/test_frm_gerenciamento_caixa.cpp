// "Gerenciamento de Caixa" and "Ajusta Turno" offscreen: the manager's release, the question for a
// day without a register, the messages, and the shift fix from its button, asserted on the rows.
#include "cash/apoio_caixa.h"
#include "cash/ferramentas/gerenciamento_caixa.h"
#include "cash/ferramentas/ui/frm_gerenciamento_caixa.h"
#include "cash/lancamentos_caixa.h"
#include "platform/messagebox.h"
#include "shell/principal/acesso/usuarios.h"
#include "support/proxy_commit.h"
#include "support/usuario_teste.h"
#include "shell/ui/janela_mdi.h"

#include <QApplication>
#include <QDateEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace cashtest;
using namespace UFuncoesCaixa;

class FrmGerenciamentoCaixaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        funcoes::vParametrosEstacao = QStringLiteral("1");
        relogio();
        limpar();
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM log"), conexao());
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
        UFuncoesUsuarios::DialogoGerente() = nullptr;
        AposFechamento();
    }
    QStringList textos() const
    {
        QStringList r;
        for (const auto& m : caixas.shown()) r << m.text;
        return r;
    }
    platform::ScriptedMessageBox caixas;
};

TEST_F(FrmGerenciamentoCaixaTeste, SemGerenteNadaMudaComGerentePerguntaEAbre)
{
    auto* f = new TFrmGerenciamentodeCaixa(conexao());
    f->show();
    EXPECT_EQ(f->data->date(), kHoje);
    f->data->setDate(kHoje.addDays(-2));
    UFuncoesUsuarios::DialogoGerente() = [] { return false; };
    QTest::mouseClick(f->abrir, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Senha Inválida")});
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM caixa")).toInt(), 0);

    caixas.clear();
    // the manager's password typed: the dialog hands over the checked session
    UFuncoesUsuarios::DialogoGerente() = [] {
        UFuncoesUsuarios::sessao_gerente() = qvrtest::GerenteDeTeste(conexao());
        return true;
    };
    caixas.answer(true);
    QTest::mouseClick(f->abrir, Qt::LeftButton);
    EXPECT_EQ(textos(), (QStringList{kPerguntaSemAbertura, QStringLiteral("Caixa Aberto com Sucesso!"),
                                     QStringLiteral("A data do caixa foi alterada para 08/03/2026 !")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT data::text || turno || fechado FROM caixa")).toString(),
              QStringLiteral("2026-03-081N"));
    EXPECT_EQ(RelogioNegocio::Hoje(), kHoje.addDays(-2));
}

// The reopening whose commit's answer is lost, the connection then not made again (the server out of
// reach), the server having opened the register: the manager reads that whether it was opened is not
// known and what to check, never "Erro ao abrir o caixa!".
TEST_F(FrmGerenciamentoCaixaTeste, ReaberturaDeDesfechoIncertoNaoEDitaErro)
{
    UFuncoesUsuarios::DialogoGerente() = [] {
        UFuncoesUsuarios::sessao_gerente() = qvrtest::GerenteDeTeste(conexao());
        return true;
    };
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("reabertura_incerta"), [&](QSqlDatabase db) {
        TFrmGerenciamentodeCaixa f(db);
        f.show();
        f.data->setDate(kHoje.addDays(-2));
        caixas.answer(true);  // the day without a register: a new one
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        QTest::mouseClick(f.abrir, Qt::LeftButton);
        proxy.RecusarLigacoes(false);
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    const QStringList t = textos();
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(t[1].startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o caixa de 08/03/2026 era aberto e "
                                               "não pôde ser refeita: não se sabe se ele foi aberto.")))
        << t.join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT data::text || turno || fechado FROM caixa")).toString(), QStringLiteral("2026-03-081N"));
}

TEST_F(FrmGerenciamentoCaixaTeste, AjustaTurnoPeloBotao)
{
    registro(kHoje, 2, "S");
    registro(kHoje, 3, "N");
    auto* f = new TFrmAjustaTurno(conexao());
    f->show();
    f->data_caixa->setDate(kHoje);
    f->estacao->setValue(1);
    EXPECT_EQ(f->caixas->model()->rowCount(), 2);
    QTest::mouseClick(f->ajustar, Qt::LeftButton);
    EXPECT_EQ(caixas.last().text, kTurnoCorrigido);
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(DISTINCT turno::text, ',') FROM caixa")).toString(),
              QStringLiteral("1"));
    EXPECT_TRUE(f->ajustar->isEnabled());
}

// "Ajusta Turno" already open, behind the main window where the manager went back to "Gerenciamento
// de Caixa" (a child window): its "Ajustar Turnos" brings it in front, and the key typed next is its
// own, the date of the first window untouched.
TEST_F(FrmGerenciamentoCaixaTeste, AjustaTurnoAbertoAtrasVemParaAFrente)
{
    QMdiArea area;
    area.resize(1000, 650);
    area.show();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    auto* f = new TFrmGerenciamentodeCaixa(conexao());
    funcoes::MostrarNaAreaMdi(&area, f);
    QTest::mouseClick(f->ajustarTurnos, Qt::LeftButton);
    QPointer<TFrmAjustaTurno> ajuste = FrmAjustaTurno;
    ASSERT_NE(ajuste, nullptr);
    ajuste->estacao->setFocus();
    QApplication::processEvents();
    // the manager back at the first window
    QApplication::setActiveWindow(&area);
    f->data->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &area);
    QTest::mouseClick(f->ajustarTurnos, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(FrmAjustaTurno, ajuste.data());
    EXPECT_EQ(QApplication::activeWindow(), ajuste.data());
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClick(foco, Qt::Key_Up);
    EXPECT_EQ(ajuste->estacao->value(), 2);
    EXPECT_EQ(f->data->date(), kHoje);
}
