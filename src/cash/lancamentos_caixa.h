#pragma once
// The postings of the cash register, each one transaction: opening, withdrawal and supply, the
// detailed and the simple closing. Questions, vouchers and mail stay with the caller, before or after.
// The register's state is read again under a row lock: a movement lands only in a register still open,
// and the closing holds the row while it totals and closes it.

#include "cash/funcoes_caixa.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace UFuncoesCaixa {

// The station's register, which must be open (ECaixa(kCaixaNaoAberto) otherwise), read under the lock
// given ("FOR SHARE" for a movement into it, "FOR UPDATE" for its closing).
RegistroCaixa registroAberto(QSqlDatabase db, int numero, int estacao, const QString& bloqueio);

struct DadosAbertura {
    QDate data;
    int turno = 1;
    Currency valores[6];  // cash, good cheques, pre-dated cheques, card, PIX, others
    Currency total;
    int codigoVendedor = 0;
    QString nomeVendedor;
};

// Inserts the register; its number, which becomes this session's register (vNumeroCaixa, vTurno).
// Two openings of one station at once end with one register: ECaixa(kCaixaAberto) for the other.
// An opening whose commit's answer was lost with the connection is read back and reported done.
int LancarAbertura(QSqlDatabase db, const DadosAbertura& dados);

struct DadosMovimento {
    QChar operacao;  // 'G' withdrawal, 'U' supply, 'A' advance (amounts per kind, no account; its total when given)
    int numeroCaixa = 0;
    int turno = 1;
    QDate data;
    Currency valores[6];
    Currency total;
    QString historico;
    QString codigoConta, nomeConta;  // expense (withdrawal) or income (supply) account; an advance has none
    int codigoUsuario = 0;
    QString nomeUsuario;
    int codigoCliente = 0;  // whose money it is (a guest's advance, an order's); 0: nobody's
    QString nomeCliente;
};

// Inserts the movement into its register, which must still be open (ECaixa(kCaixaNaoAberto)
// otherwise, nothing written); its key. Inside a caller's transaction it joins it, so a document
// posting its advance reads the register again under the same lock. On its own, a movement whose
// commit's answer was lost with the connection is read back and reported done, never posted twice.
int LancarMovimento(QSqlDatabase db, const DadosMovimento& dados);

enum class ResultadoFechamento {
    Fechado,   // closed with the totals shown
    Alterado,  // a movement came in since: the new totals are written and must be shown again
};

// The detailed closing: totals again under the row lock; when they equal the ones shown, closes the
// register with them on the shift given. *atuais: the totals the register has now.
ResultadoFechamento LancarFechamento(QSqlDatabase db, int numero, int estacao, const TotaisCaixa& mostrados, int turno,
                                     TotaisCaixa* atuais);

// The simple closing's totalisation of an open register (written, not closed); the discount total.
Currency TotalizarCaixaSimples(QSqlDatabase db, int numero, int estacao);
// The simple closing, likewise guarded.
ResultadoFechamento LancarFechamentoSimples(QSqlDatabase db, int numero, int estacao, const TotaisCaixa& mostrados,
                                            TotaisCaixa* atuais, Currency* desconto);

// What every closing does afterwards: the business clock's reopening override and the reopened flag
// are cleared.
void AposFechamento();

// The station's last closed register, which an opening may start from: its closing and its amounts
// per form of money in the forms' order (the card's left at 0: card money never stays in the drawer).
struct FechamentoAnterior {
    Currency fechamento;
    Currency valores[6];
};
std::optional<FechamentoAnterior> UltimoFechamento(QSqlDatabase db, int estacao);

// The salesperson linked to a user of the access control (code 0 and no name when none).
struct VendedorUsuario {
    int codigo = 0;
    QString nome;
};
VendedorUsuario VendedorDoUsuario(QSqlDatabase db, int idUsuario);

// The accounts (code, name) of "despesas" or "receitas" whose name starts with the text, by name,
// at most 200; none for any other table.
std::vector<std::pair<QString, QString>> ContasCaixaPorNome(QSqlDatabase db, const QString& tabela, const QString& inicio);

// The name of the account of that code in the look-up table of a movement's descriptor (a table
// the program names, never typed text); invalid when there is none.
QVariant NomeDaContaCaixa(QSqlDatabase db, const QString& tabela, int codigo);

}  // namespace UFuncoesCaixa
