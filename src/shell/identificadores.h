#pragma once
// The check of every identifier a form takes (CPF, CNPJ, either, RENAVAM, vehicle plate, state
// registration), one rule each, shared by the registries and the fiscal forms so that a document
// never signs what the customer registry refuses. Each check gives the error text, empty when valid;
// an empty value is the caller's concern (a required field says so itself).

#include <QString>

namespace funcoes {

enum class Identificador { CPF, CNPJ, CPFouCNPJ, RENAVAM, Placa, IE };

// CPF and CNPJ with their check digits (the punctuation ". - /" ignored, any other character an
// error; a CPF-or-CNPJ by its number of digits), a RENAVAM of 9 to 11 digits only, a plate of three
// letters and four characters in the old or the common form (AAA9999, AAA9A99; a hyphen and the
// case ignored), a state registration by the state's rule (`uf` its state's abbreviation).
QString ErroIdentificador(Identificador tipo, const QString& valor, const QString& uf = QString());

}  // namespace funcoes
