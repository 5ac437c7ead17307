#pragma once
// The station number of this workstation: the environment variable ESTACAO, a whole number in
// decimal digits. It becomes part of table names, so nothing but digits is ever accepted.

#include <QString>

namespace funcoes {

// This workstation's station number as read at start-up, trimmed ("1", "2", ...).
extern QString vParametrosEstacao;

// The value trimmed when it is a station number (decimal digits only, 1 to 9 of them);
// empty otherwise.
QString NormalizaEstacao(const QString& valor);
// The station number as a whole number; 0 when vParametrosEstacao is not a station number.
int NumeroEstacao();
// The name of this station's work table: prefix followed by the station number. Throws
// std::invalid_argument when the station number is not valid.
QString TabelaEstacao(const QString& prefixo);

// The message shown when ESTACAO holds something other than a station number.
QString MensagemEstacaoInvalida(const QString& valor);

}  // namespace funcoes
