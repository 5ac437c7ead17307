#pragma once
// The station and the business clock the receivables windows' cases run on (station 1, 31/03/2026
// 09:00), set by each of their suites before its first case, so other suites of the same program keep
// their own.
#include "cash/contexto_caixa.h"
#include "shell/estacao.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

class EstacaoEDiaDoReceber : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        funcoes::vParametrosEstacao = QStringLiteral("1");
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(QDate(2026, 3, 31), QTime(9, 0)); });
    }
};
