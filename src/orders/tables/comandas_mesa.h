#pragma once
// The tables' raw prints: the department tickets and the closing bill. A ticket claims its items in
// one statement (pending rows locked, skipping rows another station is claiming, and marked printed
// as they are returned), so an item goes on one ticket only; the ticket is a pure function of the
// claimed rows, sent as one raw job to the department's printer, and a job that fails puts exactly
// those rows back to pending.

#include "cash/comprovantes.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/report/relatorio.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

namespace orders::mesas {

struct ItemComanda {
    int pk = 0;
    int numeroMesa = 0;
    qint64 codigoProduto = 0;
    QString nome, obs;
    Decimal qtd;
    int codigoVendedor = 0;
    QString nomeVendedor;
};

struct DepartamentoEstacao {
    int departamento = 0;
    QString impressora;
};
// The departments this station prints (parametros_departamentos).
std::vector<DepartamentoEstacao> DepartamentosDaEstacao(QSqlDatabase db, int estacao);

// Claims the pending items of a department: all tables (mesa 0, the automatic print, items with a
// quantity only) or one table (the manual print). The department is the item's, else its product's.
std::vector<ItemComanda> ReivindicarItens(QSqlDatabase db, int departamento, int mesa);
// Puts the rows of a failed job back to pending.
void DevolverItens(QSqlDatabase db, const std::vector<ItemComanda>& itens);

// The bytes of the tickets ("porta" chooses the font of the automatic one).
UFuncoesCaixa::Escritas ComandaAutomatica(const std::vector<ItemComanda>& itens, const QDateTime& agora,
                                           const QString& porta, int linhasPular);
UFuncoesCaixa::Escritas ComandaManual(const std::vector<ItemComanda>& itens, const QDateTime& agora, int linhasPular);

struct ResultadoImpressao {
    int comandas = 0;  // jobs handed over
    int itens = 0;     // items printed
    QStringList erros; // the failed jobs, their items pending again
};
// The department timer's run: every department of this station, one ticket per table.
ResultadoImpressao ImprimirPendentes(QSqlDatabase db, int estacao, const QDateTime& agora);
// The order window's print: one ticket per department of this station for the table.
ResultadoImpressao ImprimirMesa(QSqlDatabase db, int estacao, int mesa, const QDateTime& agora);

struct LinhaFechamento {
    qint64 codigo = 0;
    QString nome;
    Decimal qtd, valorUn;
    Currency valorTotal;
};
struct DadosFechamento {
    UFuncoesCaixa::EmpresaComprovante empresa;
    int mesa = 0;
    int codigoVendedor = 0;
    QString nomeVendedor;
    std::vector<LinhaFechamento> itens;  // not cancelled
    Currency subTotal, comissao, adiantamentos, total;
    int pessoas = 0;
    int linhasPular = 0;
};
// The closing bill: the service line is the service amount itself, and the advances have their
// own line when there are any.
UFuncoesCaixa::Escritas ComprovanteFechamento(const DadosFechamento& d, const QDateTime& agora);
// The bill's lines as the slip prints them, and the same bill as a page for the preview, PDF and
// printers of the report engine.
QStringList LinhasFechamento(const DadosFechamento& d, const QDateTime& agora);
std::unique_ptr<report::Relatorio> RelatorioFechamento(const DadosFechamento& d, const QDateTime& agora);
DadosFechamento LerFechamento(QSqlDatabase db, int mesa, int linhasPular);

}  // namespace orders::mesas
