// A process of the key race: protects the secrets given as arguments and prints each stored form
// on a line of its own.
#include "platform/segredos.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        for (const QString& s : QCoreApplication::arguments().mid(1))
            std::printf("%s\n", platform::Segredos::proteger(s).toLatin1().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
