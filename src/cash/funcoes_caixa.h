#pragma once
// The cash state of this station: the current shift, the open register, the drawer kick, the card
// money that reaches the bank today and the register's totals. Every rule takes the connection it
// runs on (the main thread's, or a worker's own) and reads "today" from the business clock.

#include "cash/contexto_caixa.h"
#include "platform/currency.h"
#include "platform/exception.h"
#include "platform/interlocutor.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace UFuncoesCaixa {

// A refused cash operation ("O caixa já está aberto!", "O caixa não está aberto, verifique!").
class ECaixa : public Exception {
public:
    using Exception::Exception;
};

extern const QString kCaixaAberto;     // "O caixa já está aberto!"
extern const QString kCaixaNaoAberto;  // "O caixa não está aberto, verifique!"

// Process-wide values of the main thread.
extern int vTurno;
extern int vNumeroCaixa;
extern int vCodigoVendedorCaixa;

// The shift the next register opened today on this station carries.
int GerarTurno(QSqlDatabase db);
// The start-up's data-module step: vTurno := GerarTurno.
void DataModuleCreate(QSqlDatabase db);
// Whether the station has an open register, read against the caller's purpose. Finds the station's
// open register whatever its date (only today's after a cash-day reopening); vTurno follows it.
// aMensagem: the refusal is told to quem.
bool StatusCaixaOk(bool aAbrindo, bool aMensagem, QSqlDatabase db, platform::Interlocutor& quem = platform::caixas());

// The four writes of the drawer kick.
std::vector<QByteArray> BytesGaveta();
void AbrirGavetaCaixa(QSqlDatabase db);
// The station's cash parameters name a drawer (a row, and "possui_gaveta" not 'N'). The menu's
// "Abrir Gaveta" says kSemGaveta otherwise, instead of doing nothing.
bool EstacaoTemGaveta(QSqlDatabase db);
extern const QString kSemGaveta;

// Amounts of a register row by lower-case column name.
class TotaisCaixa {
public:
    Currency operator[](const QString& coluna) const;
    Currency& operator[](const QString& coluna) { return v_[coluna]; }
    bool operator==(const TotaisCaixa& o) const { return v_ == o.v_; }
    // Equal on the given columns.
    bool Iguais(const TotaisCaixa& o, const std::vector<QString>& colunas) const;
    const std::map<QString, Currency>& Valores() const { return v_; }

private:
    std::map<QString, Currency> v_;
};

// The columns the detailed totalisation writes, and those the simple closing clears and writes.
const std::vector<QString>& ColunasTotais();
const std::vector<QString>& ColunasTotaisSimples();

// The register row the totals start from.
struct RegistroCaixa {
    int numero = 0;
    QDate data;
    int estacao = 0;
    int turno = 0;
    QString fechado;
    int codigoVendedor = 0;
    TotaisCaixa valores;  // every amount column of the row (the openings included)
};

// The number of the station's open register (the latest when more are open); 0 when none is open.
int NumeroCaixaAberto(QSqlDatabase db, int estacao);

// The station's register by number (any station's when estacao is 0); with bloqueio, the row is locked ("FOR SHARE"/"FOR UPDATE").
std::optional<RegistroCaixa> LerRegistro(QSqlDatabase db, int numero, int estacao, const QString& bloqueio = {});

// The card look-back window: the largest reimbursement period of the station's settings.
int JanelaCartao(QSqlDatabase db, int estacao);
// When and how much of one card operation reaches the bank, by the station's card settings: the
// operation's date plus its brand's reimbursement days, its card amount less the brand's fee; an
// anticipated credit on the day after the operation, less the anticipation fee as well. Nothing
// (nullopt) when the brand or kind has no fee in the settings (brand other than 'M', 'V', 'O',
// kind other than debit or single-payment credit).
struct ReembolsoCartao {
    QDate dia;
    Currency liquido;
};
std::optional<ReembolsoCartao> ReembolsoDoCartao(const LinhaParametros& cfg, const QString& bandeira, const QString& tipo,
                                                 const QString& credito, bool antecipado, const QDate& data, Currency cartao);
// Card money of single-payment operations of the station that reaches the bank today, net of fees.
Currency CalculaCartao(bool aMovimentos, int aJanela, QSqlDatabase db, int estacao, const QDate& hoje);
// The net of a fee in percent, rounded to two decimals half away from zero.
Currency LiquidoTaxa(Currency valor, Currency taxaPercentual);
// The net of a fee in percent, rounded to two decimals by ABNT NBR 5891.
Currency LiquidoTaxaABNT(Currency valor, Currency taxaPercentual);

// The totals of a register (detailed rules), from one snapshot of the connection.
TotaisCaixa CalcularTotais(QSqlDatabase db, const RegistroCaixa& registro, const QDate& hoje);
// The simple closing's totals; *desconto gets the discount of the register's receipts.
TotaisCaixa CalcularTotaisSimples(QSqlDatabase db, const RegistroCaixa& registro, Currency* desconto);
// Writes the totals into an open register (never touching fechado unless fechar); rows written.
int GravarTotais(QSqlDatabase db, int numero, const TotaisCaixa& totais, const std::vector<QString>& colunas,
                 bool fechar = false, std::optional<int> turno = std::nullopt);
// The register goes on the list of registers sent to the central server.
void MarcarSincronizar(QSqlDatabase db, int numero);

// The transaction of a posting that holds the register's row (FOR UPDATE) while it totals it. A sale
// posts into the register under that row's lock alone (FOR SHARE, no queue lock): the statements run
// under read committed, each after the lock it waited for, and count the sale that held it (a
// serializable snapshot is taken before that wait and would miss it). Every other posting into the
// register waits for the queue lock (BloqueioCaixa) before its transaction. With gravado, a commit
// whose answer was lost with the connection is read back by it (funcoes::EmTransacaoConferida).
void EmTransacaoDoRegistro(QSqlDatabase db, const std::function<void()>& fn,
                           const std::function<bool()>& gravado = {});

// A session lock of the register's postings, taken before the posting's transaction opens so that its
// snapshot is taken after the lock is granted: closings and totalisations exclusive, movements shared.
// Released when the object goes (or, taken inside a caller's transaction, when that one ends).
class BloqueioCaixa {
public:
    enum Classe { Abertura = 0x51565201, Registro = 0x51565202 };
    BloqueioCaixa(QSqlDatabase db, Classe classe, int chave, bool compartilhado = false);
    ~BloqueioCaixa();
    BloqueioCaixa(const BloqueioCaixa&) = delete;
    BloqueioCaixa& operator=(const BloqueioCaixa&) = delete;

private:
    QSqlDatabase db_;
    int classe_, chave_;
    bool compartilhado_;
    bool sessao_;
};

// Totals the register into its row in one transaction; false (after telling quem) on an error,
// false silently when the register is missing or already closed.
bool TotalizaCaixa(QSqlDatabase db, int numero, int estacao, platform::Interlocutor& quem = platform::caixas());
bool TotalizaCaixa(QSqlDatabase db);  // vNumeroCaixa of this station

}  // namespace UFuncoesCaixa
