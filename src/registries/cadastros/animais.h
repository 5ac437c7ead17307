#pragma once
// The animal registry and its activity diary. The diary belongs to the animal on screen: its rows
// are saved one by one, each carrying the animal's code; an animal not yet saved has none.

#include "registries/cadastros/cadastros.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QVariantMap>

#include <functional>

namespace registries {

RegistroDeclaracao CadastroAnimais();
// The registration date an include takes (the workstation's date; tests set it).
std::function<QDate()>& HojeAnimais();

// The search column chosen by the user, kept between runs (per login).
int ColunaPesquisaAnimais(const QString& usuario);
void GuardarColunaPesquisaAnimais(const QString& usuario, int opcao);

// The diary rows of an animal, oldest first.
QList<QVariantMap> DiarioAnimal(const QVariant& animal, QSqlDatabase db);
// Saves a diary row (a new one without `pk`) for the animal; texts in upper case. Returns its key.
QVariant GravarDiarioAnimal(const QVariant& animal, const QVariantMap& linha, QSqlDatabase db);

}  // namespace registries
