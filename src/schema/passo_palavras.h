#pragma once
// The late-word step: what lets a name search find a text anywhere in a product's name in the grid's
// order without sorting every match, kept beside the names' copy (produtos_nomes) and made by no
// program but this step. Each name has an order bucket (produtos_nomes.faixa, from the stored bucket
// boundaries); a GIN index holds each position's two characters with the name's coarse bucket, and a
// table (produtos_nomes_pares) the pairs present at each position in each coarse bucket; triggers on
// the copy keep both as names are inserted and renamed. The search itself is one function
// (produtos_nomes_palavra), run with the JIT off.

#include "schema/migracao.h"

#include <QString>
#include <QStringList>

namespace esquema {

class PassoPalavras : public EtapaMigracao {
public:
    // The unit that makes the functions, tables, triggers and index (the boundaries and pairs rebuilt).
    static QStringList Objetos();
    // The unit that takes the buckets again from the names there, then the pairs and the index.
    static QStringList Reparticao();

    bool Pendente(ContextoMigracao& ctx, QStringList* motivos) override;
    void Executar(ContextoMigracao& ctx) override;

    // The rule for taking the buckets again, on what the database holds (see the .cpp).
    static bool Desequilibrada(double nomes, int faixas, double maiorAgora, double maiorAoFazer);

private:
    enum class Falta { Nada, Objetos, Faixas };
    Falta falta(ContextoMigracao& ctx) const;
};

}  // namespace esquema
