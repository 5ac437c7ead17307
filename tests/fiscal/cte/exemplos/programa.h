#pragma once
// The command line the sample writers share (qvr-cte-exemplos, qvr-mdfe-exemplos): `<programa>
// <pasta>` writes the samples into <pasta> and lists them, one "Gravado: " line per file and one
// "Alerta: " line per alert of the writer. Exit status: 0 done, 1 a file could not be written, 2
// wrong arguments.

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <exception>
#include <functional>

namespace exemplostest {

inline int Executar(int argc, char **argv, const char *programa,
                    const std::function<QStringList(const QString &pasta, QStringList &alertas)> &gravar)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (a.size() != 2) {
        err << "Uso: " << programa << " <pasta>\n";
        return 2;
    }
    try {
        QStringList alertas;
        const QStringList gravados = gravar(a[1], alertas);
        for (const QString &g : gravados)
            out << "Gravado: " << g << "\n";
        for (const QString &al : alertas)
            out << "Alerta: " << al << "\n";
        return 0;
    } catch (const std::exception &e) {
        err << "Erro: " << a[1] << ": " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}

}  // namespace exemplostest
