#pragma once
// The mirror step: narrow copies of a few columns of a table (data/schema/alteracoes/espelhos.txt),
// kept by a trigger on the table so that no program writes them. The trigger and the copy's filling
// go in one unit; the step is behind while the trigger is missing or its function is not the one the
// file describes, so a changed record brings every database in line at its next run.

#include "schema/migracao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace esquema {

struct EspelhoDef {
    QString espelho;      // the copy: PRODUTOS_NOMES
    QString origem;       // the table it copies: PRODUTOS
    QStringList colunas;  // the columns copied, the key first
    int linha = 0;

    // The trigger and its function: <copy>_espelho, lower case.
    QString Gatilho() const { return espelho.toLower() + QStringLiteral("_espelho"); }
};

// Reads espelhos.txt. Throws ErroDefinicao.
QList<EspelhoDef> LerEspelhos(const QString& arquivo);

class PassoEspelhos : public EtapaMigracao {
public:
    explicit PassoEspelhos(QList<EspelhoDef> espelhos);
    static std::shared_ptr<PassoEspelhos> Carregar(const QString& pasta);

    const QList<EspelhoDef>& Espelhos() const { return espelhos_; }
    // The body of the trigger's function, as the catalog keeps it (compared to know the step done).
    static QString CorpoFuncao(const EspelhoDef& e);
    // The unit that makes the trigger and fills the copy from the table.
    static QStringList Lote(const EspelhoDef& e);

    bool Pendente(ContextoMigracao& ctx, QStringList* motivos) override;
    void Executar(ContextoMigracao& ctx) override;

private:
    QList<const EspelhoDef*> faltantes(ContextoMigracao& ctx) const;
    QList<EspelhoDef> espelhos_;
};

}  // namespace esquema
