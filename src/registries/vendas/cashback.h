#pragma once
// Cashback campaigns: a percentage of the price given back for one product, one subgroup of a
// group, one group or every product, during a period. A campaign is born inactive; activating it
// checks it against the active campaigns it would overlap. Creation, activation and edits of the
// list each run in one transaction under a lock shared by every campaign that could conflict.

#include "platform/decimal.h"
#include "platform/interlocutor.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace registries {

struct CampanhaCashback {
    qint64 codigo = 0;
    int grupo = 0;        // 0: every group
    int subgrupo = 0;     // 0: every subgroup
    qint64 produto = 0;   // 0: every product
    QDateTime inicio, fim;
    Decimal valor;        // the percentage
    int diasLiberar = 30;
    bool ativo = false;
};

// The active campaigns the scope rule sets against a campaign of this scope (the same
// product; a group's or subgroup's campaigns; all products only against all products), whose period
// meets the other's at any instant, both ends included. Inactive campaigns and the campaign itself
// never conflict.
bool ConflitamCashback(const CampanhaCashback& campanha, const CampanhaCashback& outra);
bool TemConflitoCashback(const CampanhaCashback& campanha, const QList<CampanhaCashback>& outras);

inline const QString kConflitoCashback = QStringLiteral("Já existe uma campanha cadastrada com essas informações, verifique!");
inline const QString kPeriodoCashback = QStringLiteral("A data final deve ser maior que a data inicial!");

// The choices of the campaign form: groups and subgroups (each list with "TODOS" as code 0) and the
// product, which must belong to the group and subgroup chosen (0: any).
struct GrupoCashback {
    int codigo = 0;
    QString nome;
};
struct SubGrupoCashback {
    int codigo = 0;
    QString nome;
    int grupo = 0;
};
struct ProdutoCashback {
    qint64 codigo = 0;
    QString nome;
    int grupo = 0;
    int subgrupo = 0;
};

class CampanhasCashback {
public:
    explicit CampanhasCashback(QSqlDatabase db) : db_(db) {}

    QList<CampanhaCashback> Listar() const;
    // "Lançar": the period check, the conflict check and the insert (inactive) in one transaction;
    // the notice of success. The new code, or nothing when refused.
    std::optional<qint64> Lancar(const CampanhaCashback& campanha);
    // The active box: ticking activates only after the check under the lock; a conflict leaves the
    // campaign inactive (with the message) and gives false. Unticking needs no check.
    bool Ativar(qint64 codigo, bool ativo);
    // An edit of the list (dates, percentage, days): the period check, and for an active campaign
    // the conflict check, under the lock; a refused edit changes nothing.
    bool Alterar(const CampanhaCashback& campanha);

    QList<GrupoCashback> Grupos() const;        // by name
    QList<SubGrupoCashback> SubGrupos() const;  // by group, then name
    std::optional<ProdutoCashback> Produto(qint64 codigo, int grupo, int subgrupo) const;
    // The names of the products that have a campaign, in one statement.
    QHash<qint64, QString> ProdutosComCampanha() const;

    // Whom its refusals are told and its questions asked: the program's boxes unless the caller
    // hands another.
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }

private:
    void bloquear(const CampanhaCashback& c) const;
    QList<CampanhaCashback> ativas() const;
    QSqlDatabase db_;
    platform::Interlocutor* interlocutor_ = &platform::caixas();
};

}  // namespace registries
