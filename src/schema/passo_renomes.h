#pragma once
// The rename step: gives columns their current names (data/schema/alteracoes/renomes.txt), in one
// batch.

#include "schema/migracao.h"

#include <QList>
#include <QString>

#include <memory>

namespace esquema {

struct RenomeColuna {
    QString tabela;  // as written; a work table ends with '*'
    QString antigo;
    QString novo;
    int linha = 0;
};

// Reads renomes.txt. Throws ErroDefinicao.
QList<RenomeColuna> LerRenomes(const QString& arquivo);

class PassoRenomes : public EtapaMigracao {
public:
    explicit PassoRenomes(QList<RenomeColuna> renomes);
    static std::shared_ptr<PassoRenomes> Carregar(const QString& pasta);

    const QList<RenomeColuna>& Renomes() const { return renomes_; }
    // The RENAME statements that the catalog of the run asks for, in list order.
    QStringList Lote(const ContextoMigracao& ctx) const;

    bool Pendente(ContextoMigracao& ctx, QStringList* motivos) override;
    void Executar(ContextoMigracao& ctx) override;

private:
    QList<const RenomeColuna*> aRenomear(const ContextoMigracao& ctx) const;
    QList<RenomeColuna> renomes_;
};

}  // namespace esquema
