#pragma once
// Installed printers, the system default printer and the application's current printer
// (the printer that the program's print jobs go to).

#include <QString>
#include <QStringList>

namespace platform {

class PrinterProvider {
public:
    virtual ~PrinterProvider() = default;
    virtual QStringList installed() = 0;   // in the system's order
    virtual QString systemDefault() = 0;   // empty when none
};

class Printers {
public:
    static QStringList installed();
    static QString systemDefault();
    // The current printer's name; empty when there is none. Starts as the system default.
    static QString current();
    // Makes the installed printer of that name (compared without regard to case) current.
    // False, and nothing changes, when no installed printer has that name.
    static bool setCurrent(const QString& name);
    // The system print dialog; a confirmed choice becomes the current printer. Nothing happens
    // without a display.
    static void chooseWithDialog();
    // Tests replace the system's list; nullptr restores it. Resets the current printer.
    static void setProvider(PrinterProvider* provider);
};

// A fixed list, for tests and for machines without a print system.
class FixedPrinterProvider : public PrinterProvider {
public:
    FixedPrinterProvider(QStringList names, QString defaultName)
        : names_(std::move(names)), default_(std::move(defaultName)) {}
    QStringList installed() override { return names_; }
    QString systemDefault() override { return default_; }
    QStringList names_;
    QString default_;
};

}  // namespace platform
