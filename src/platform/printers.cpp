/*
 * Answers which printers exist and which one is current, from a replaceable provider and a choice
 * kept in memory. A single mutex guards the provider pointer and the choice, and the public
 * methods take it themselves.
 */
#include "platform/printers.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <mutex>

namespace platform {
namespace {

class SystemProvider : public PrinterProvider {
public:
    QStringList installed() override { return QPrinterInfo::availablePrinterNames(); }
    QString systemDefault() override { return QPrinterInfo::defaultPrinterName(); }
};

SystemProvider g_system;
PrinterProvider* g_provider = nullptr;
QString g_current;
bool g_currentSet = false;
std::mutex g_mutexImpressoras;

// Call with the mutex held. A replacement is not owned here and must outlive its use.
PrinterProvider* provider()
{
    return g_provider ? g_provider : &g_system;
}

}  // namespace

QStringList Printers::installed()
{
    std::lock_guard<std::mutex> lock(g_mutexImpressoras);
    return provider()->installed();
}

QString Printers::systemDefault()
{
    std::lock_guard<std::mutex> lock(g_mutexImpressoras);
    return provider()->systemDefault();
}

QString Printers::current()
{
    std::lock_guard<std::mutex> lock(g_mutexImpressoras);
    const QStringList names = provider()->installed();
    // A chosen printer that is gone gives way to the default, but the choice is kept and applies
    // again if the printer returns.
    if (g_currentSet && names.contains(g_current))
        return g_current;
    const QString def = provider()->systemDefault();
    if (!def.isEmpty() && names.contains(def))
        return def;
    return names.isEmpty() ? QString() : names.first();
}

bool Printers::setCurrent(const QString& name)
{
    std::lock_guard<std::mutex> lock(g_mutexImpressoras);
    for (const QString& n : provider()->installed()) {
        if (n.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            // Stores the list's own spelling, since current() looks it up with regard to case.
            g_current = n;
            g_currentSet = true;
            return true;
        }
    }
    return false;
}

void Printers::chooseWithDialog()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QPrinter printer;
    // No lock is held here: current() and setCurrent() each take the mutex, which is not
    // recursive.
    const QString atual = current();
    if (!atual.isEmpty()) printer.setPrinterName(atual);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() == QDialog::Accepted) setCurrent(printer.printerName());
}

void Printers::setProvider(PrinterProvider* p)
{
    std::lock_guard<std::mutex> lock(g_mutexImpressoras);
    g_provider = p;
    g_current.clear();
    g_currentSet = false;
}

}  // namespace platform
