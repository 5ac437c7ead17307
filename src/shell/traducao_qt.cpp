#include "shell/traducao_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace funcoes {

QTranslator* InstalarTraducaoQt(QCoreApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* t = new QTranslator(&app);
    // qtbase_pt_BR.qm holds the widgets' texts; qt_pt_BR.qm is the meta-catalogue that also loads it.
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(QStringLiteral("qtbase_pt_BR"), pasta) && !t->load(QStringLiteral("qt_pt_BR"), pasta)) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    return t;
}

}  // namespace funcoes
