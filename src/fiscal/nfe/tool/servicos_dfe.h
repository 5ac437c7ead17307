#pragma once
// The qvr-nfe commands over the national and state queries: distribuicao, cadastro and csc.

#include <QString>
#include <QStringList>

class RIDOzNFe;

// Runs `args[0]` when it is one of these commands: its exit status (0 done, 1 the call failed, 2
// wrong arguments); -1 when the command is none of them.
int ExecutarConsultasDFe(RIDOzNFe &ANFe, const QStringList &args);
