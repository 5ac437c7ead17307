#pragma once
// The registry forms by class name, for the shell's form registry: every declared registry and the
// customer registry. The shell shows the form as a child of its main window.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QWidget;

namespace registries {

// The classes this library makes forms for, in menu order.
QStringList ClassesFormularios();
// A new form of the class (nullptr for an unknown class); its caption is set.
QWidget* CriarFormulario(const QString& classe, QSqlDatabase db, QWidget* parent = nullptr);

}  // namespace registries
