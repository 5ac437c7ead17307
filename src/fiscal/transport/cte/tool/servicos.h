#pragma once
// The service commands of qvr-cte (servicos.cpp): the CT-e component against the authority's services.

#include <QStringList>

// Runs "-c <configuração.ini> -p <pasta> <comando> ..."; the exit status of the program.
int ExecutarServicosCTe(const QStringList &args);
