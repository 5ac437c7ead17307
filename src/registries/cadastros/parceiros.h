#pragma once
// The partner registry and the coupon quotas granted to a partner. A quota is one row written at
// once with the database's moment and the user who entered it; nothing sums or merges them.

#include "platform/interlocutor.h"
#include "registries/cadastros/cadastros.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariantMap>

namespace registries {

RegistroDeclaracao CadastroParceiros();

class ParceiroCupom {
public:
    explicit ParceiroCupom(QSqlDatabase db) : db_(db) {}

    // The partner typed (as text): its quotas, or one row with the partner alone when it has none.
    // A code that is not a number or that no partner has: "Parceiro não encontrado!", nothing kept.
    bool Carregar(const QString& codigo);
    void Limpar();
    const QString& NomeParceiro() const { return nome_; }
    QVariant CodigoParceiro() const { return codigo_; }
    const QList<QVariantMap>& Linhas() const { return linhas_; }

    // A quota of the loaded partner, granted now by the user; the notices of a missing quantity or
    // partner.
    bool Incluir(const QString& quantidade, int usuario);
    // Deletes the quota of the row (after the question); a row without a quota is refused.
    bool Excluir(int linha);

    // Whom its refusals are told and its questions asked: the program's boxes unless the caller
    // hands another.
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }

private:
    void recarregar();
    QSqlDatabase db_;
    QVariant codigo_;
    QString nome_;
    QList<QVariantMap> linhas_;
    platform::Interlocutor* interlocutor_ = &platform::caixas();
};

}  // namespace registries
