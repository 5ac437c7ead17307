#pragma once
// The exit statuses of every program of the system (qvr, qvr-migrate and scripts/run.sh), so that
// a script or a desktop launcher can tell what to fix.

namespace saida {

constexpr int kOk = 0;            // done (also: the first start stored the station and ended)
constexpr int kBanco = 1;         // the database could not be reached, or its schema brought up to date
constexpr int kUso = 2;           // an unknown switch, or a switch without its value (qvr-migrate)
constexpr int kEstacao = 3;       // ESTACAO is set but is not a station number
constexpr int kConfiguracao = 4;  // BD.ini (or a switch) holds a value that cannot be used

}  // namespace saida
