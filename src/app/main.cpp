// The program's entry: the application object, then the start-up sequence.
#include "schema/passo_etapas.h"
#include "schema/splash/inicializacao_esquema.h"
#include "shell/funcoes_ambiente.h"
#include "shell/inicializacao.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    // The updater asks a downloaded program its version this way: no window, no database.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--versao") == 0) {
            std::printf("%s\n", funcoes::GetBuildInfo().toUtf8().constData());
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QVR"));
    QApplication::setApplicationDisplayName(QStringLiteral("QVR - Quorvel"));
    QApplication::setOrganizationName(QStringLiteral("QVR"));

    std::unique_ptr<QMainWindow> janela;
    PassosInicializacao passos;
    passos.criarJanelaPrincipal = [&](TBancoDados&) {
        janela = std::make_unique<QMainWindow>();
        janela->setWindowTitle(QStringLiteral("QVR - Quorvel"));
        janela->setCentralWidget(new QMdiArea);
        janela->resize(1024, 700);
        janela->show();
        return true;
    };
    passos.liberarJanelaPrincipal = [&] { janela.reset(); };
    passos.lacoMensagens = [] { return QApplication::exec(); };

    // Splash window, schema check and migration run.
    esquema::OpcoesInicializacao opcoes;
    opcoes.argumentos = QApplication::arguments();
    esquema::InstalarPassos(opcoes.etapas);
    esquema::LigarInicializacao(passos, opcoes);

    return inicializacao::Executar(QApplication::arguments(), passos);
}
