#pragma once
// The fiscal registries' forms by class, for the shell's form registry: each a registry form over
// its declaration; the carrier's adds the company look-up button beside the CNPJ.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QWidget;

namespace fiscalconfig {

QStringList ClassesCadastrosFiscais();
// A new form of the class, or nullptr for a class that is not one of these registries.
QWidget* CriarCadastroFiscal(const QString& classe, QSqlDatabase db, QWidget* parent = nullptr);

}  // namespace fiscalconfig
