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
        janela = std::make_unique<QMainWindow>();
        janela->setWindowTitle(QStringLiteral("QVR - Quorvel"));
        janela->setCentralWidget(new QMdiArea);
        menuCaixa = std::make_unique<MenuPrincipalCaixa>(janela->menuBar()->addMenu(QStringLiteral("&Caixa")));
        UFuncoesCaixa::RegistrarMenuCaixa(*menuCaixa, [&banco] { return banco.Conexao(); });
        janela->resize(1024, 700);
        janela->show();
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
