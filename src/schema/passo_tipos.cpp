/*
 * Turns the list of column type changes into ALTER statements for the columns whose type in the
 * run's catalog still differs. aAlterar makes that selection for both the check (Pendente) and the
 * run (Executar), so the two agree on what is behind. Executar sends the changes and the creation
 * of vw_receitasfixas as one batch, then records the new types in the catalog. A missing
 * vw_receitasfixas makes the step pending even when no column differs.
 */
#include "schema/passo_tipos.h"

#include "schema/passo_comum.h"
#include "shell/funcoes_sql.h"

#include <QDir>

namespace esquema {

QList<AlteracaoTipo> LerAlteracoesTipo(const QString& arquivo)
{
    QList<AlteracaoTipo> out;
    for (const RegistroDados& r : LerRegistros(arquivo)) {
        if (r.campos.size() < 3) throw ErroDefinicao(arquivo, r.linha, QStringLiteral("esperados tabela, coluna e tipo"));
        AlteracaoTipo a;
        a.tabela = r.campo(0);
        a.coluna = r.campo(1);
        a.tipoEscrito = r.campo(2);
        // Fields from the fourth on are optional: a record with t, a, VARCHAR(100), b, c tests
        // column a and changes b and c along with it.
        a.junto = r.campos.mid(3);
        a.linha = r.linha;
        // The names are pasted into the ALTER text by Lote, where they cannot be bound as
        // parameters, so they are checked here, while the file and line are known for the error.
        ExigeIdentificador(a.tabela, true, arquivo, r.linha);
        ExigeIdentificador(a.coluna, false, arquivo, r.linha);
        for (const QString& j : a.junto) ExigeIdentificador(j, false, arquivo, r.linha);
        // Serial is refused too: PostgreSQL accepts it only when a column is created, not in ALTER
        // COLUMN TYPE.
        if (!InterpretaTipo(a.tipoEscrito, &a.tipo) || a.tipo.serial)
            throw ErroDefinicao(arquivo, r.linha, QStringLiteral("tipo desconhecido: \"%1\"").arg(a.tipoEscrito));
        out << a;
    }
    return out;
}

QString ComandoVisaoReceitasFixas()
{
    return QStringLiteral(
        "CREATE OR REPLACE VIEW vw_receitasfixas AS SELECT c.codigo, c.nome, c.endereco, c.numero, c.bairro, "
        "c.nome_cidade, c.nome_estado, c.cep, c.cnpj, c.ie, rf.valor, rf.descricao, re.emissao, re.vencimento, "
        "re.lancamento FROM receitasfixas rf, clientes c, receber re "
        "WHERE c.codigo = rf.codigo_cliente AND rf.ativo = 'S' AND re.id_receitafixa = rf.id");
}

bool VisaoExiste(QSqlDatabase db, const QString& nome)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM pg_views WHERE schemaname = 'public' AND viewname = lower(:wNome)"),
                             {{QStringLiteral(":wNome"), nome}}, db)
        .isValid();
}

PassoTipos::PassoTipos(QList<AlteracaoTipo> alteracoes) : alteracoes_(std::move(alteracoes)) {}

std::shared_ptr<PassoTipos> PassoTipos::Carregar(const QString& pasta)
{
    return std::make_shared<PassoTipos>(LerAlteracoesTipo(QDir(pasta).filePath(QStringLiteral("tipos.txt"))));
}

// The pointers lead into alteracoes_ and hold only while that list is unchanged. A column the
// catalog does not know is passed over, not reported.
QList<const AlteracaoTipo*> PassoTipos::aAlterar(const ContextoMigracao& ctx) const
{
    QList<const AlteracaoTipo*> out;
    for (const AlteracaoTipo& a : alteracoes_) {
        const ColunaCatalogo* c = ColunaCatalogada(ctx, a.tabela, a.coluna);
        if (c && TipoDifere(c->tipo, a.tipo)) out << &a;
    }
    return out;
}

QStringList PassoTipos::Lote(const ContextoMigracao& ctx) const
{
    QStringList lote;
    for (const AlteracaoTipo* a : aAlterar(ctx)) {
        const QString tabela = NomeTabelaSql(a->tabela, ctx.estacao);
        // Only coluna was compared; the junto columns follow it whatever their present type. An
        // entry with two of them gives three statements.
        for (const QString& coluna : QStringList{a->coluna} + a->junto)
            lote << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3;").arg(tabela, coluna, a->tipoEscrito);
    }
    return lote;
}

bool PassoTipos::Pendente(ContextoMigracao& ctx, QStringList* motivos)
{
    bool pendente = false;
    for (const AlteracaoTipo* a : aAlterar(ctx)) {
        pendente = true;
        // The looked-up column needs no null test here, since aAlterar kept only entries whose
        // column it found.
        if (motivos)
            *motivos << QStringLiteral("coluna %1.%2 de tipo %3, deveria ser %4")
                            .arg(NomeTabelaSql(a->tabela, ctx.estacao), a->coluna,
                                 ColunaCatalogada(ctx, a->tabela, a->coluna)->tipo.Texto(), a->tipo.Texto());
    }
    if (!VisaoExiste(ctx.db, QStringLiteral("vw_receitasfixas"))) {
        pendente = true;
        if (motivos) *motivos << QStringLiteral("visão vw_receitasfixas não existe");
    }
    return pendente;
}

void PassoTipos::Executar(ContextoMigracao& ctx)
{
    const QList<const AlteracaoTipo*> alterar = aAlterar(ctx);
    if (alterar.isEmpty()) {
        // Nothing to change: the view is still made when it is missing.
        if (!VisaoExiste(ctx.db, QStringLiteral("vw_receitasfixas"))) ctx.Executar(ComandoVisaoReceitasFixas());
        return;
    }
    // The views that stand on the columns go and come back in the same unit, so that a refused
    // change leaves the columns and the views as they were.
    QStringList lote{QStringLiteral("DROP VIEW IF EXISTS vw_receitasfixas"), QStringLiteral("DROP VIEW IF EXISTS periodocaixa"),
                     QStringLiteral("DROP VIEW IF EXISTS rel_vendas_vendedor")};
    // The drops come first because PostgreSQL refuses to change the type of a column that a view
    // uses.
    lote << Lote(ctx) << ComandoVisaoReceitasFixas();
    ExecutaLote(ctx, lote);
    // An exception from the batch skips this loop, so the catalog takes the new types only after
    // the statements have run.
    for (const AlteracaoTipo* a : alterar) {
        const QString tabela = NomeTabelaBanco(a->tabela, ctx.estacao);
        for (const QString& coluna : QStringList{a->coluna} + a->junto) ctx.catalogo.alterarTipo(tabela, coluna, a->tipo);
    }
}

}  // namespace esquema
