#pragma once
// The service commands of qvr-mdfe (servicos.cpp): the MDF-e component against the authority's services.

#include <QStringList>

// Runs "-c <configuração.ini> -p <pasta> <comando> ..."; the exit status of the program.
int ExecutarServicosMDFe(const QStringList &args);
