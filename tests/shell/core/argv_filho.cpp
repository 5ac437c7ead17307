// A program that takes its password as the programs of the system do, says what it got and waits
// for its standard input to close, so that a test can look at its process from outside.
#include "shell/bancodados.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    TBancoDados::RecolherSenha(argc, argv);
    QCoreApplication app(argc, argv);
    const auto senha = TBancoDados::SenhaRecolhida();
    std::printf("%s|%s\n", QCoreApplication::arguments().mid(1).join(u' ').toUtf8().constData(),
                senha ? senha->toUtf8().constData() : "-");
    std::fflush(stdout);
    char linha[16];
    while (std::fgets(linha, sizeof linha, stdin)) {}
    return 0;
}
