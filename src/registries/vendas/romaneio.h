#pragma once
// The packing list: a numbered load (plate, driver, loading date) kept over the registry mechanism
// without deletion, and its lines, each an order item put on the load. A line is added in one
// transaction: the list's row is locked, the order line's balance read under a lock keyed by order
// and product, and the line numbered there, so two stations never take one number nor both add an
// order's last quantity. Every question is asked before that transaction.

#include "platform/decimal.h"
#include "platform/interlocutor.h"
#include "registries/declaracao.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace registries {

RegistroDeclaracao CadastroRomaneio();

// The order choice of the NF-e desk, when that desk is present: the chosen orders, or nothing when
// the dialog was abandoned. Unset, the order number is typed.
std::function<std::optional<QList<int>>()>& EscolhaPedidosRomaneio();

struct LinhaRomaneio {
    int pedido = 0;
    qint64 produto = 0;
    QString nome;
    Decimal qtd;
};

class Romaneio {
public:
    explicit Romaneio(QSqlDatabase db) : db_(db) {}

    // The orders check the balance against what authorised NF-e invoiced (the NF-e setting).
    bool controlarSaldo = false;
    QString usuario;  // the history's user name
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };

    // The typed order is a posted sale; else the warning and false.
    bool PedidoValido(int pedido) const;
    // Adds one line to the list `numero` with its checks and messages; false when refused.
    bool Adicionar(int numero, const LinhaRomaneio& linha);
    // Adds every item line of the order not returned and with a quantity (one line each); the count added.
    int ImportarPedido(int numero, int pedido);
    // Removes the line after the question, with its notices (none found, several found, removed).
    bool Remover(int numero, int seq);

    // The lines of posted orders, by SEQ, with customer, address, city, group and unit.
    QList<QVariantMap> Linhas(int numero) const;
    // Per product of the posted orders' lines: group, code, name, quantity summed, unit.
    QList<QVariantMap> Separacao(int numero) const;

    // Whom its refusals are told and its questions asked: the program's boxes unless the caller
    // hands another.
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }
    QSqlDatabase Conexao() const { return db_; }

private:
    QSqlDatabase db_;
    platform::Interlocutor* interlocutor_ = &platform::caixas();
};

}  // namespace registries
