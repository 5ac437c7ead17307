#pragma once
// The due-accounts alert read once when it opens, against the day given (the clock of the caller):
// payables and receivables due that day and overdue (count and total), the lists of what is due up
// to that day (receivables with their days late), the open payables and receivables of the next N
// days (tomorrow to the day + N), the active bank accounts with balance plus limit, and the day's
// cash of every register; the cash "Total" is the sum of its four boxes.

#include "reports/grade.h"

#include "platform/decimal.h"
#include "platform/report/relatorio.h"

#include <QDate>
#include <QSqlDatabase>

#include <memory>
#include <vector>

namespace relatorios_financeiro {

struct ResumoContasAlerta {
    qint64 quantidade = 0;
    Decimal total;
};

struct AlertaContas {
    ResumoContasAlerta pagarHoje, pagarVencidas, receberHoje, receberVencidas;
    std::shared_ptr<report::VisaoDados> pagarVencendo, receberVencendo, bancos;
    Decimal dinheiro, chequeBom, chequePre, cartao;
    Decimal totalCaixa() const { return dinheiro + chequeBom + chequePre + cartao; }
};

AlertaContas lerAlertaContas(QSqlDatabase db, const QDate& hoje);
std::shared_ptr<report::VisaoDados> lerPagarFuturasAlerta(QSqlDatabase db, const QDate& hoje, int dias);
std::shared_ptr<report::VisaoDados> lerReceberFuturasAlerta(QSqlDatabase db, const QDate& hoje, int dias);

// The summary lines as the alert writes them ("Você possui 2 Contas Vencendo hoje").
QStringList linhasResumoAlerta(const AlertaContas& a);

std::vector<relatorios::ColunaGrade> colunasPagarAlerta();
std::vector<relatorios::ColunaGrade> colunasReceberAlerta();
std::vector<relatorios::ColunaGrade> colunasReceberFuturasAlerta();
std::vector<relatorios::ColunaGrade> colunasBancosAlerta();

}  // namespace relatorios_financeiro
