#pragma once
// The clock's registries declared over the registry mechanism: holidays (for everybody), days off
// and vacations of an employee (his code typed or looked up, his name copied). A day off is whole
// ("I") or partial ("P", its two times enabled only then) and may take a reason of `justificativa`,
// whose name is copied. Times are read by the clock's value type before a save.

#include "registries/declaracao.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace ponto {

registries::RegistroDeclaracao CadastroFeriados();
registries::RegistroDeclaracao CadastroFolgas();
registries::RegistroDeclaracao CadastroFerias();

// Every one above by its form class.
QStringList ClassesCadastrosPonto();
registries::RegistroDeclaracao CadastroPontoDaClasse(const QString& classe);

// The employee's name (trimmed) by his seller code; nothing when no seller has that code.
std::optional<QString> NomeFuncionario(QSqlDatabase db, int codigo);

// The settings row of the clock, made when there is none (tolerance "0"); true when one was made.
bool GarantirParametrosPonto(QSqlDatabase db);
// The statement the settings window's parameter set opens with: the clock's one settings row.
QString ConsultaParametrosPonto();

}  // namespace ponto
