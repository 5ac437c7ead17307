#pragma once
// The schema's part of the start-up: the splash window, the schema check under the database lock,
// the migration run when the schema is behind, and afterwards the restart of the program (after a
// successful run) or the error message (after a failed one, without a restart).

#include "schema/migracao.h"
#include "schema/reinicio.h"
#include "platform/interlocutor.h"

#include <QString>
#include <QStringList>

struct PassosInicializacao;

namespace esquema {

struct OpcoesInicializacao {
    QStringList argumentos;        // the program's arguments, the program itself first
    QString pastaDefinicoes;       // empty: Definicoes::PastaPadrao()
    bool janela = true;            // show TFrmSplash (needs a QApplication)
    Reinicio* reinicio = nullptr;  // empty: the default restart
    Executor* executor = nullptr;  // empty: the default
    EtapasMigracao etapas;         // the later steps of the run
    // who the failure and the warnings of the check are told to
    platform::Interlocutor* quem = &platform::caixas();
};

// Fills the splash, check and migration hooks of the start-up sequence.
void LigarInicializacao(PassosInicializacao& passos, OpcoesInicializacao opcoes);

}  // namespace esquema
