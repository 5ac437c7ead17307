#pragma once
// The bank's return file of one account: read by the slip engine configured for that account (a
// file of another bank or another beneficiary is refused before anything), then, in one
// transaction, each liquidated title settles the receivables of the account's live slip that
// carries its title number (the bank class maps the number its file gives back to the stored one;
// else, for a sale's slip, the document-instalment "1234-2"; a number two slips carry, by the
// carteira the file gives, else neither is settled and the title is listed): the receivable at the amount the
// customer paid (not the bank's net credit), a list slip's receivables at their values with the
// last taking the difference and the bank's tariff (a payment that leaves the last nothing settles none
// of them, listed; so is a slip one of whose receivables was received in part at the register after the
// slip went to the bank, which still collects the amount sent). A title already received, or named twice in
// the file, is listed and not settled (a list slip's receivables still open beside one received
// since are listed as open, for the clerk); other occurrences and titles paid with zero change nothing.
// What the reader skipped or mended comes back with the result: such a file never reads as a
// plain success.

#include "banking/core/boleto.h"
#include "platform/currency.h"
#include "platform/exception.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Boletos {

class ERetornoBoleto : public Exception {
public:
    using Exception::Exception;
};

// A line of the settled list.
struct LinhaRetorno {
    QString cliente, documento, abc, nossoNumero;
    Currency valor, valorRecebido;
    Currency tarifa;  // the bank's tariff of the title (on the last receivable of a list slip)
    QDate dataRecebimento;
    bool baixada = false;
    QString situacao;  // why it was not settled
};

struct ResultadoRetorno {
    std::vector<LinhaRetorno> linhas;
    int baixadas = 0;   // receivables settled
    int ignorados = 0;  // titles of other occurrences or paid with zero
    QStringList avisos; // the lines the reader skipped or mended, with the reason
    int desconhecidos = 0;  // paid titles no slip of the account carries
    int ambiguos = 0;       // paid titles whose number two slips of the account carry, left unsettled
    int pendentes = 0;      // open receivables of a paid list slip beside one received since, left unsettled
    int abaixo = 0;         // paid list slips whose amount leaves their last receivable nothing, left unsettled
    int emParte = 0;        // paid slips with a receivable received in part at the register after their
                            // remittance, left unsettled
    // True when every paid title was settled and no line was skipped.
    bool Completo() const;
};

// What the window says after an import: plain success only when every paid title was settled and
// no line was skipped; otherwise the counts, the unknown titles and every skipped line.
QString MensagemDoRetorno(const ResultadoRetorno& r);

// Whether an occurrence of the return is a liquidation (the only kind that settles).
bool EhLiquidacao(RIDOzTipoOcorrencia tipo);

class RetornoBoletos {
public:
    RetornoBoletos(QSqlDatabase db, int estacao);
    ~RetornoBoletos();

    // The component set for the account: bank, beneficiary. ERetornoBoleto when it cannot be.
    void ConfigurarConta(int conta);
    int Conta() const { return m_conta; }
    // Reads the file into the component's titles. ERetornoBoleto without an account, for a missing
    // or empty file and a file without titles (naming it), for a file whose header states another
    // registered account of the bank (naming it), or with "Arquivo retorno inválido." and the
    // engine's reason.
    void LerArquivo(const QString& caminho);
    int Titulos() const;
    // What the read skipped or mended, by line.
    QStringList Avisos() const;
    // Settles what the file reports paid; a commit whose answer was lost is asked for by its
    // transaction and, done, reported as settled.
    ResultadoRetorno Confirmar(const QDate& hoje);

    RIDOzBoleto& Componente() { return *m_boleto; }

private:
    QSqlDatabase m_db;
    int m_estacao;
    int m_conta = 0;
    bool m_lido = false;
    std::unique_ptr<RIDOzBoleto> m_boleto;
};

}  // namespace Boletos
