#pragma once
// The main window with every form the program registers, logged in as a manager on the program's
// fresh database, for the tests that walk the menu: the forms and the cash register's entries
// registered as the program does, the lock screen off (a long run passes the idle minutes).
#include "app/formularios_programa.h"
#include "app/gerencia_nfe_programa.h"
#include "cash/funcoes_caixa.h"
#include "invoicing/config/estacao/configurador.h"
#include "platform/acesso/controle_acesso.h"
#include "platform/messagebox.h"
#include "shell/estacao.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/protecao_tela.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/menu/menu.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/ui/frmmenu.h"
#include "shell/ui/modal.h"
#include "support/testdb.h"
#include "support/usuario_teste.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qvrtest {

inline QSqlDatabase bancoDoPrograma()
{
    static QTemporaryDir pasta;
    static const bool feito = [] {
        qputenv("QVR_DATA_DIR", pasta.path().toUtf8());
        qputenv("QVR_SETTINGS_DIR", (pasta.path() + QStringLiteral("/cfg")).toUtf8());
        return true;
    }();
    (void)feito;
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("programa"));
    return db;
}

inline void processarEventos()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The menu entries that open a window: those of a registered form, and the cash register's commands
// (and the older conditional return, which opens the return by product).
inline QStringList entradasComJanela(const shell::TFrmMenu& janela)
{
    QStringList entradas;
    for (const shell::LinhaMenu& m : shell::MenuPrincipal()) {
        if (m.classes.isEmpty()) continue;
        const bool comando = janela.comandos.count(m.componente) > 0;
        if ((comando && (m.pai == QLatin1String("Caixa1") || m.componente == QLatin1String("DevoluoDeCondicional1"))) ||
            (!comando && shell::Formularios().Tem(m.classes.front())))
            entradas << m.componente;
    }
    return entradas;
}

struct ProgramaTeste : ::testing::Test {
    platform::ControleAcesso uc{bancoDoPrograma()};
    shell::TDMGerais dm;
    std::unique_ptr<fiscalconfig::TConfiguradorFiscal> configurador;
    std::unique_ptr<shell::TFrmMenu> janela;
    std::unique_ptr<programa::MenuPrincipalCaixa> caixa;
    platform::ScriptedMessageBox caixas;

    void SetUp() override
    {
        const QSqlDatabase banco = bancoDoPrograma();
        funcoes::vParametrosEstacao = QStringLiteral("1");
        platform::ControleAcesso::CriarTabelas(banco);
        if (!uc.UsuarioPorLogin(QStringLiteral("gerente")))
            qvrtest::UsuarioDeTeste(banco, QStringLiteral("gerente"), QStringLiteral("senha-gerente"), true);
        ASSERT_EQ(uc.Entrar(QStringLiteral("gerente"), QStringLiteral("senha-gerente")), platform::ResultadoLogin::Aceito);
        UFuncoesUsuarios::Iniciar(&uc, banco);
        shell::DefinirControleAcesso(&uc);
        UFuncoesCaixa::DataModuleCreate(banco);
        dm.DataModuleCreate(banco, 1);
        shell::DefinirDMGerais(&dm);
        programa::RegistrarFormularios([] { return bancoDoPrograma(); }, 1, [] { return 1; });
        configurador = std::make_unique<fiscalconfig::TConfiguradorFiscal>(dm);
        programa::RegistrarGerenciaNFe([] { return bancoDoPrograma(); }, configurador.get());
        janela = std::make_unique<shell::TFrmMenu>(uc, &dm);
        janela->ProtecaoTela()->Ativo = false;
        programa::RegistrarComandosPrograma(*janela);
        caixa = std::make_unique<programa::MenuPrincipalCaixa>(janela.get());
        programa::RegistrarMenuCaixaPrograma(*caixa, [] { return bancoDoPrograma(); });
        // modal dialogs opened by a form are closed at once
        funcoes::gExecutarModal = [](QDialog&) { return int(QDialog::Rejected); };
    }
    void TearDown() override
    {
        funcoes::gExecutarModal = nullptr;
        for (QMdiSubWindow* s : janela->Area()->subWindowList()) s->close();
        // and the windows of their own an entry opened, so the next test opens them anew
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != janela.get() && w->isVisible()) w->close();
        processarEventos();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        janela->PermiteFecharSemPerguntar = true;
        janela.reset();
        configurador.reset();
        shell::DefinirDMGerais(nullptr);
        shell::DefinirControleAcesso(nullptr);
        uc.Logoff();
    }
};

}  // namespace qvrtest
