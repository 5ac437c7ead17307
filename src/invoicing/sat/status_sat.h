#pragma once
// The SAT device's operational status as the lines of the status window: each label padded with
// dots to 15 characters, ": " and the value; date-times as dd/MM/yyyy HH:mm:ss, the certificate
// dates as dd/MM/yyyy.

#include "fiscal/sat/satconfig.h"

#include <QStringList>

QStringList LinhasStatusSAT(const RIDOzSATStatus& status);
