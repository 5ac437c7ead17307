/*
 * Renames the columns that the run's catalog still lists under their old names, following the list
 * read from renomes.txt. aRenomear is the one test behind Pendente, Lote and Executar, so what is
 * reported as pending is also what gets renamed. After the batch, Executar repeats the renames in
 * the in-memory catalog to keep it in step with the tables.
 */
#include "schema/passo_renomes.h"

#include "schema/passo_comum.h"

#include <QDir>

namespace esquema {

QList<RenomeColuna> LerRenomes(const QString& arquivo)
{
    QList<RenomeColuna> out;
    for (const RegistroDados& r : LerRegistros(arquivo)) {
        if (r.campos.size() != 3) throw ErroDefinicao(arquivo, r.linha, QStringLiteral("esperados tabela, nome antigo e nome novo"));
        RenomeColuna n{r.campo(0), r.campo(1), r.campo(2), r.linha};
        ExigeIdentificador(n.tabela, true, arquivo, r.linha);
        ExigeIdentificador(n.antigo, false, arquivo, r.linha);
        ExigeIdentificador(n.novo, false, arquivo, r.linha);
        out << n;
    }
    return out;
}

PassoRenomes::PassoRenomes(QList<RenomeColuna> renomes) : renomes_(std::move(renomes)) {}

std::shared_ptr<PassoRenomes> PassoRenomes::Carregar(const QString& pasta)
{
    return std::make_shared<PassoRenomes>(LerRenomes(QDir(pasta).filePath(QStringLiteral("renomes.txt"))));
}

// The pointers lead into renomes_, so they hold only while this step lives and its list is
// unchanged. An entry whose old column is not in the catalog is passed over, which lets the list
// keep renames already made.
QList<const RenomeColuna*> PassoRenomes::aRenomear(const ContextoMigracao& ctx) const
{
    QList<const RenomeColuna*> out;
    for (const RenomeColuna& r : renomes_)
        if (ColunaCatalogada(ctx, r.tabela, r.antigo)) out << &r;
    return out;
}

QStringList PassoRenomes::Lote(const ContextoMigracao& ctx) const
{
    QStringList lote;
    for (const RenomeColuna* r : aRenomear(ctx))
        lote << QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3;").arg(NomeTabelaSql(r->tabela, ctx.estacao), r->antigo, r->novo);
    return lote;
}

bool PassoRenomes::Pendente(ContextoMigracao& ctx, QStringList* motivos)
{
    const QList<const RenomeColuna*> l = aRenomear(ctx);
    if (motivos)
        for (const RenomeColuna* r : l)
            *motivos << QStringLiteral("coluna %1.%2 ainda não se chama %3").arg(NomeTabelaSql(r->tabela, ctx.estacao), r->antigo, r->novo);
    return !l.isEmpty();
}

void PassoRenomes::Executar(ContextoMigracao& ctx)
{
    // Taken before the catalog changes, so it matches the list Lote works out for itself. The
    // catalog is touched only after the batch, so an exception from the batch leaves the old names
    // in it.
    const QList<const RenomeColuna*> l = aRenomear(ctx);
    if (l.isEmpty()) return;
    ExecutaLote(ctx, Lote(ctx));
    for (const RenomeColuna* r : l) ctx.catalogo.renomearColuna(NomeTabelaBanco(r->tabela, ctx.estacao), r->antigo, r->novo);
}

}  // namespace esquema
