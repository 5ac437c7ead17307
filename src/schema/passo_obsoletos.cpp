/*
 * Drops tables, columns and constraints named in obsoletos.txt when the run's catalog still shows
 * them. LerObsoletos turns the records into typed items, and Executar works through them in file
 * order, keeping the catalog in line with what was dropped. An error inside that loop is stored in
 * ultimoErro_ and not passed on, so callers must ask UltimoErro to learn of it.
 */
#include "schema/passo_obsoletos.h"

#include "schema/passo_comum.h"
#include "shell/funcoes_sql.h"

#include <QDir>

#include <exception>

namespace esquema {

QList<ItemObsoleto> LerObsoletos(const QString& arquivo)
{
    QList<ItemObsoleto> out;
    for (const RegistroDados& r : LerRegistros(arquivo)) {
        ItemObsoleto i;
        i.linha = r.linha;
        i.tabela = r.campo(1);
        i.nome = r.campo(2);
        const QString tipo = r.campo(0);
        // Stays false for an unknown kind or a wrong number of fields, so both end in the same
        // error below.
        bool ok = false;
        if (tipo == QLatin1String("TABELA")) {
            i.tipo = ItemObsoleto::Tipo::Tabela;
            ok = r.campos.size() == 2;
        } else if (tipo == QLatin1String("COLUNA")) {
            i.tipo = ItemObsoleto::Tipo::Coluna;
            i.testaTabela = r.campo(3) == QLatin1String("tabela");
            // A COLUNA record has three fields, or four when the last is exactly "tabela"; any
            // other fourth field is refused.
            ok = r.campos.size() == 3 || (r.campos.size() == 4 && i.testaTabela);
        } else if (tipo == QLatin1String("RESTRICAO")) {
            i.tipo = ItemObsoleto::Tipo::Restricao;
            ok = r.campos.size() == 3;
        }
        if (!ok) throw ErroDefinicao(arquivo, r.linha, QStringLiteral("registro desconhecido"));
        ExigeIdentificador(i.tabela, true, arquivo, r.linha);
        if (i.tipo != ItemObsoleto::Tipo::Tabela) ExigeIdentificador(i.nome, false, arquivo, r.linha);
        out << i;
    }
    return out;
}

PassoObsoletos::PassoObsoletos(QList<ItemObsoleto> itens) : itens_(std::move(itens)) {}

std::shared_ptr<PassoObsoletos> PassoObsoletos::Carregar(const QString& pasta)
{
    return std::make_shared<PassoObsoletos>(LerObsoletos(QDir(pasta).filePath(QStringLiteral("obsoletos.txt"))));
}

QList<const ItemObsoleto*> PassoObsoletos::Presentes(const ContextoMigracao& ctx) const
{
    QList<const ItemObsoleto*> out;
    for (const ItemObsoleto& i : itens_) {
        const TabelaCatalogo* t = TabelaCatalogada(ctx, i.tabela);
        if (!t) continue;
        // A table item is present as soon as its table is found; the other kinds also need their
        // column or constraint on it.
        if (i.tipo == ItemObsoleto::Tipo::Tabela || (i.tipo == ItemObsoleto::Tipo::Coluna && t->temColuna(i.nome)) ||
            (i.tipo == ItemObsoleto::Tipo::Restricao && t->temRestricao(i.nome)))
            out << &i;
    }
    return out;
}

bool PassoObsoletos::Pendente(ContextoMigracao& ctx, QStringList* motivos)
{
    (void)ctx, (void)motivos;
    // Leftovers never start a run by themselves; they are dropped when the migration runs for
    // another reason.
    return false;
}

void PassoObsoletos::Executar(ContextoMigracao& ctx)
{
    Progresso& tela = ctx.Tela();
    tela.Barra(0, 100, 0);
    tela.Rotulo(QString::fromUtf8(kRotulo));
    // Cleared at the start so that the message belongs to this run and not to an earlier one.
    ultimoErro_.clear();
    bool tabelas = false;
    try {
        for (const ItemObsoleto& i : itens_) {
            // Two forms of the name are needed: sql goes into the statements and banco is the key
            // for the catalog. An empty sql means there is no usable table name, and the item is
            // treated as having no table.
            const QString sql = NomeTabelaSql(i.tabela, ctx.estacao);
            const QString banco = NomeTabelaBanco(i.tabela, ctx.estacao);
            const TabelaCatalogo* t = sql.isEmpty() ? nullptr : ctx.catalogo.tabela(banco);
            switch (i.tipo) {
            case ItemObsoleto::Tipo::Tabela:
                if (!t) break;
                ctx.Executar(QStringLiteral("DROP TABLE %1").arg(sql));
                tabelas = true;
                break;
            case ItemObsoleto::Tipo::Coluna:
                if (!t) {
                    if (i.testaTabela || sql.isEmpty()) break;
                    // The column is looked up on the table itself, which is missing: the step ends here.
                    throw EDatabaseError(QStringLiteral("a tabela %1 não existe").arg(banco));
                }
                if (!t->temColuna(i.nome)) break;
                ctx.Executar(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(sql, i.nome));
                // The catalog is corrected at once, so a second record for the same column finds
                // nothing to drop.
                ctx.catalogo.removerColuna(banco, i.nome);
                break;
            case ItemObsoleto::Tipo::Restricao:
                if (!t || !t->temRestricao(i.nome)) break;
                ctx.Executar(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(sql, i.nome));
                // Despite its name, the flag covers dropped constraints as well, since both need
                // the catalog read again.
                tabelas = true;
                break;
            }
        }
    } catch (const std::exception& e) {
        ultimoErro_ = QString::fromUtf8(e.what());
    } catch (...) {
        ultimoErro_ = QStringLiteral("erro desconhecido");
    }
    // The catalog keeps no method for dropped tables and keys: it is read again.
    if (tabelas) {
        // This also happens after a failed item, because earlier drops may have gone through. A
        // failure here is recorded only when no earlier error is held, so the first cause is kept.
        try {
            ctx.catalogo = Catalogo::Ler(ctx.db);
        } catch (const std::exception& e) {
            if (ultimoErro_.isEmpty()) ultimoErro_ = QString::fromUtf8(e.what());
        }
    }
    tela.Barra(0, 100, 100);
}

}  // namespace esquema
