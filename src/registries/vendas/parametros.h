#pragma once
// The loyalty points programme (one row for all stations) and this station's agenda settings, the
// rows the parameter module keeps open. A form edits a copy; only "Salvar Configurações" or
// "&Confirmar" writes it, then the module's set is read again. Closing without saving discards the
// copy: nothing stays pending in the shared set.

#include "platform/decimal.h"
#include "platform/interlocutor.h"

#include <QSqlDatabase>

namespace registries {

struct ProgramaPontos {
    Decimal valor;   // reais of purchases
    int pontos = 0;  // points earned for that amount
    bool ativo = false;
};

ProgramaPontos LerProgramaPontos(QSqlDatabase db);
// Writes the one row (made when missing) and reopens the module's set.
void GravarProgramaPontos(const ProgramaPontos& p, QSqlDatabase db, platform::Interlocutor& quem = platform::caixas());
// Every customer's points back to 0 (after the question); the programme row is left.
bool ReiniciarPontosClientes(QSqlDatabase db, platform::Interlocutor& quem = platform::caixas());

struct ParametrosAgenda {
    int minutosIntervalo = 60;  // 5, 15, 30 or 60
    int vezesRepetir = 1;       // 1 to 20
    bool iniciarAutomaticamente = false;
    bool configurada = false;  // the station has its row
};

// The radio item of a stored interval: 5, 15 and 30 are the first three; anything else the fourth.
int ItemIntervaloAgenda(const QVariant& minutos);
int MinutosDoItemAgenda(int item);

ParametrosAgenda LerParametrosAgenda(int estacao, QSqlDatabase db);
// Writes the station's row (made when missing) and reopens the module's set.
void GravarParametrosAgenda(int estacao, const ParametrosAgenda& p, QSqlDatabase db);

}  // namespace registries
