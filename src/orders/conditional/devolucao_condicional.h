#pragma once
// The return desk of a conditional: a scan gives back one unit of the product's first line with a
// balance (the balance itself when it is below one: 2.5 returns 1, 1 and 0.5), an undo gives back
// the whole returned quantity of the row clicked, and what is still out is handed to the sale
// screen. Each step is one transaction on the line read under its row lock, so two stations
// scanning one line return each unit once; DEVOLVIDO follows the balance. A conditional reversed
// (its goods back in stock) or sold takes no step.

#include "orders/conditional/lancamento_condicional.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"

#include <QDate>

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace orders::condicionais {

struct ResultadoDevolucao {
    bool ok = false;
    Decimal devolvido;  // the quantity the step moved
    QString mensagem;   // the refusal shown (empty after a return)
    bool incerto = false;  // whether it was written is not known (the connection fell at its commit)
};

// A code (digits) or a reference (referencia1) scanned for conditional `numero`; a refusal or an
// error is told to `quem`.
ResultadoDevolucao DevolverUnidade(QSqlDatabase db, int numero, const QString& entrada, const SessaoCondicional& sessao,
                                   platform::Interlocutor& quem = platform::caixas());
// Undoes the returns of line `pk` of conditional `numero`.
ResultadoDevolucao DesfazerDevolucao(QSqlDatabase db, int numero, int pk, const SessaoCondicional& sessao,
                                     platform::Interlocutor& quem = platform::caixas());

// Hands conditional `numero` to the sale screen: the station's register must be open, then the
// question; the screen opens through orders::AbrirVendaDaOrigem.
bool EnviarParaVenda(QSqlDatabase db, int numero, platform::Interlocutor& quem = platform::caixas());

// The older menu entry of conditional returns: the notice that it was turned off, the offer to open
// the return by product (abrirNova on Yes), and where to find it on No.
void DevolucaoDesativada(const std::function<void()>& abrirNova, platform::Interlocutor& quem = platform::caixas());

struct CondicionalCliente {
    int numero = 0;
    QDate emissao;
    QString tipo;  // "CONDICIONAL" or "COMODATO"
    Decimal qtdTotal, qtdDevolvida, qtdVendida;
    Currency total;
    QString vendedor;
    bool vendido = false;
};
// The posted conditionals of a customer: "T" all, "E" open, "F" finished (one definition).
std::vector<CondicionalCliente> CondicionaisDoCliente(QSqlDatabase db, int cliente, const QString& filtro);

// The customer's name, or nothing when the code typed is no number or no customer has it.
std::optional<QString> NomeClienteDevolucao(QSqlDatabase db, const QString& codigo);

// A conditional's product lines as the return desk lists them, by line.
struct LinhaDevolucao {
    int pk = 0;
    QString codigo, nome;
    Currency valorUn;
    Decimal qtd, qtdVendida, qtdDevolvida;
    QString referencia;   // the product's referencia1
    Currency valorTotal;  // the line's total as it went out
};
std::vector<LinhaDevolucao> LinhasDaDevolucao(QSqlDatabase db, int numero);

}  // namespace orders::condicionais
