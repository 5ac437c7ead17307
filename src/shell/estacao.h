#pragma once
// The station number of this workstation: the environment variable ESTACAO, a whole number from 1
// to 999999999 in decimal digits. It becomes part of table names, so nothing but digits is ever
// accepted, and one station has one spelling: blanks around and leading zeros are dropped ("01"
// is station 1). Every program of the system reads it by these rules and ends with the same
// status when it is wrong (shell/saida.h).

#include <QString>

namespace funcoes {

// This workstation's station number as read at start-up, normalised ("1", "2", ...).
extern QString vParametrosEstacao;

enum class SituacaoEstacao {
    NaoDefinida,   // unset, empty or blanks only: the first start of the workstation
    Valida,
    NaoNumerica,   // anything but digits
    Zero,          // 0 (or zeros only)
    GrandeDemais,  // more than 999999999
};

struct Estacao {
    SituacaoEstacao situacao = SituacaoEstacao::NaoDefinida;
    QString numero;  // the normalised number when valid, else empty
    QString lida;    // the text as read
};

// The value judged by the station rule.
Estacao AvaliaEstacao(const QString& valor);
// ESTACAO of the process; when it is unset or blank, the value stored for the user at the first
// start (tbGetEnvVar's store), so an empty variable never hides the stored station.
QString LerEstacao();

// The station stored for the user (settings group "Environment", key "ESTACAO"; the file is
// platform::Settings::fileName()): the one place that reads and writes it.
QString EstacaoGuardada();
// Stores the station for the user and sets ESTACAO of this process; false when it did not stick.
bool GuardarEstacao(const QString& numero);

// The normalised station number, or empty when the value is not a valid station number.
QString NormalizaEstacao(const QString& valor);
// The station number as a whole number; 0 when vParametrosEstacao is not a station number.
int NumeroEstacao();
// The name of this station's work table: prefix followed by the station number. Throws
// std::invalid_argument when the station number is not valid.
QString TabelaEstacao(const QString& prefixo);

// The message shown for a value that is set but not a station number (empty for a valid or
// unset one).
QString MensagemEstacao(const Estacao& estacao);
QString MensagemEstacaoInvalida(const QString& valor);

}  // namespace funcoes
