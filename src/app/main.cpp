// The program's entry: the application object, then the start-up sequence.
#include "cash/funcoes_caixa.h"
#include "cash/ui/menu_caixa.h"
#include "schema/passo_etapas.h"
#include "schema/splash/inicializacao_esquema.h"
#include "shell/bancodados.h"
#include "shell/inicializacao.h"
#include "shell/mensagens.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {
// The cash register's entries on the main window's menu bar.
class MenuPrincipalCaixa : public UFuncoesCaixa::MenuCaixa {
public:
    explicit MenuPrincipalCaixa(QMenu* menu) : menu_(menu) {}
    void Adicionar(const QString& entrada, std::function<void()> acao) override
    {
        QObject::connect(menu_->addAction(entrada), &QAction::triggered, menu_, std::move(acao));
    }

private:
    QMenu* menu_;
};
}  // namespace

int main(int argc, char** argv)
{
    // Before anything else reads the arguments: a password of -pw never stays in the process list.
    TBancoDados::RecolherSenha(argc, argv);
    // Without a display (a terminal, a service) the messages go to the console instead of windows,
    // and the start-up ends where the main window would open.
    const bool semTela = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
                         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (semTela) qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QVR"));
    QApplication::setApplicationDisplayName(QStringLiteral("QVR - Quorvel"));
    QApplication::setOrganizationName(QStringLiteral("QVR"));

    std::unique_ptr<QMainWindow> janela;
    std::unique_ptr<MenuPrincipalCaixa> menuCaixa;
    PassosInicializacao passos;
    passos.criarModulosDados = [](TBancoDados& banco) {
        try {
            UFuncoesCaixa::DataModuleCreate(banco.Conexao());
        } catch (const std::exception& e) {
            UFuncoesMensagens::Erro(QString::fromUtf8(e.what()));
        }
    };
    passos.criarJanelaPrincipal = [&](TBancoDados& banco) {
        if (semTela) {
            funcoes::Aviso(QStringLiteral("Não há tela para abrir a janela principal (as variáveis DISPLAY e "
                                          "WAYLAND_DISPLAY estão vazias). O banco de dados foi conferido; abra o "
                                          "programa numa sessão gráfica."));
            return false;
        }
        janela = std::make_unique<QMainWindow>();
        janela->setWindowTitle(QStringLiteral("QVR - Quorvel"));
        janela->setCentralWidget(new QMdiArea);
        menuCaixa = std::make_unique<MenuPrincipalCaixa>(janela->menuBar()->addMenu(QStringLiteral("&Caixa")));
        UFuncoesCaixa::RegistrarMenuCaixa(*menuCaixa, [&banco] { return banco.Conexao(); });
        janela->resize(1024, 700);
        janela->show();
        // QVR_FECHAR_AO_ABRIR: the scripted checks of an installation see the main window open and close it.
        if (!qEnvironmentVariableIsEmpty("QVR_FECHAR_AO_ABRIR"))
            QTimer::singleShot(0, janela.get(), [&] {
                std::fputs("Janela principal aberta.\n", stdout);
                std::fflush(stdout);
                janela->close();
            });
        return true;
    };
    passos.liberarJanelaPrincipal = [&] {
        menuCaixa.reset();
        janela.reset();
    };
    passos.lacoMensagens = [] { return QApplication::exec(); };

    // Splash window, schema check and migration run.
    esquema::OpcoesInicializacao opcoes;
    opcoes.argumentos = QApplication::arguments();
    esquema::InstalarPassos(opcoes.etapas);
    esquema::LigarInicializacao(passos, opcoes);

    return inicializacao::Executar(QApplication::arguments(), passos);
}
