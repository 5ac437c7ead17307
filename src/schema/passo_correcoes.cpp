/*
 * Repairs stored rows with a fixed sequence of updates: city names, product fiscal profiles,
 * web-service version, the zero rows, the loss reason and the payment lists. Most updates name the
 * old or missing value in their condition, so a second run finds nothing left to change. Pendente
 * looks only at the payment group versions and the loss reason; the other repairs are made
 * whenever Executar runs, but do not make the step pending. The payment lists are rewritten from
 * the tables built into TBancoDados, and only when a stored group has another version.
 */
#include "schema/passo_correcoes.h"

#include "schema/passo_comum.h"
#include "shell/bancodados.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QSqlQuery>

namespace esquema {

namespace {

// Takes the first built-in group to speak for all of them. The list must not be empty, and its
// groups must share one version, or rows just written would still count as outdated.
int versaoEmbutida() { return TBancoDados::QueryGruposFormasPagamentos().front().versao; }

// Updates the row of that id, or inserts it when there is none.
void gravaPorId(ContextoMigracao& ctx, const QString& atualiza, const QString& insere, const funcoes::Parametros& parametros)
{
    QSqlQuery q(ctx.db);
    ++ctx.comandos;
    funcoes::Executa(q, atualiza, parametros);
    // PostgreSQL counts the rows matched, even when the new values equal the old ones, so an
    // existing row never leads to an insert. Both statements get the same parameters and must use
    // the same placeholder names.
    if (q.numRowsAffected() > 0) return;
    ++ctx.comandos;
    funcoes::ExecuteSQL(insere, parametros, ctx.db);
}

}  // namespace

QList<CorrecaoCidade> LerCorrecoesCidades(const QString& arquivo)
{
    QList<CorrecaoCidade> out;
    for (const RegistroDados& r : LerRegistros(arquivo)) {
        CorrecaoCidade c{r.campo(0), r.campo(1), r.campo(2), r.campo(3) == QLatin1String("antes"), r.linha};
        // The damaged name is the one field that may be empty among the first three. A fourth
        // field is accepted only if it is the word "antes", so a misspelt mark stops the load
        // instead of moving the correction to the later pass.
        if (r.campos.size() < 3 || r.campos.size() > 4 || c.codigo.isEmpty() || c.correto.isEmpty() ||
            (r.campos.size() == 4 && !c.antes))
            throw ErroDefinicao(arquivo, r.linha, QStringLiteral("esperados código, nome danificado, nome correto e \"antes\""));
        out << c;
    }
    return out;
}

PassoCorrecoes::PassoCorrecoes(QList<CorrecaoCidade> cidades) : cidades_(std::move(cidades)) {}

std::shared_ptr<PassoCorrecoes> PassoCorrecoes::Carregar(const QString& pasta)
{
    return std::make_shared<PassoCorrecoes>(LerCorrecoesCidades(QDir(pasta).filePath(QStringLiteral("cidades.txt"))));
}

void PassoCorrecoes::CorrigeCidades(ContextoMigracao& ctx, bool antes) const
{
    for (const CorrecaoCidade& c : cidades_) {
        // Executar calls this twice, and each correction belongs to exactly one of the two passes.
        if (c.antes != antes) continue;
        ++ctx.comandos;
        // Without a damaged name, whatever differs from the correct one is replaced. IS DISTINCT
        // FROM also catches a null name, which a plain <> would pass over. With a damaged name,
        // only that exact text is replaced and other spellings stay.
        if (c.danificado.isEmpty())
            funcoes::ExecuteSQL(QStringLiteral("UPDATE CIDADES SET NOME_CIDADE = :pNome WHERE CODIGO_CIDADE = :wCodigo "
                                               "AND NOME_CIDADE IS DISTINCT FROM :wNome"),
                                {{QStringLiteral(":pNome"), c.correto},
                                 {QStringLiteral(":wCodigo"), c.codigo},
                                 {QStringLiteral(":wNome"), c.correto}},
                                ctx.db);
        else
            funcoes::ExecuteSQL(QStringLiteral("UPDATE CIDADES SET NOME_CIDADE = :pNome WHERE CODIGO_CIDADE = :wCodigo "
                                               "AND NOME_CIDADE = :wDanificado"),
                                {{QStringLiteral(":pNome"), c.correto},
                                 {QStringLiteral(":wCodigo"), c.codigo},
                                 {QStringLiteral(":wDanificado"), c.danificado}},
                                ctx.db);
    }
}

void PassoCorrecoes::CompletaPerfisFiscais(ContextoMigracao& ctx)
{
    // The order matters: the SAT profile first takes the product's own fiscal profile, and only
    // what is still null gets the lowest CODIGO. A product with profile 7 and no SAT profile gets
    // 7; run after the next statement, it would get the lowest code instead.
    ctx.Executar(QStringLiteral("UPDATE PRODUTOS SET codigo_perfil_fiscal_sat = codigo_perfil_fiscal "
                                "WHERE codigo_perfil_fiscal_sat IS NULL AND codigo_perfil_fiscal IS NOT NULL"));
    ctx.Executar(QStringLiteral("UPDATE PRODUTOS SET CODIGO_PERFIL_FISCAL_SAT = (SELECT MIN(CODIGO) FROM CONFIGURACAO_CFOP) "
                                "WHERE CODIGO_PERFIL_FISCAL_SAT IS NULL AND EXISTS (SELECT 1 FROM CONFIGURACAO_CFOP)"));
    // The fiscal profile is not taken from the SAT one: with SAT profile 5, none of its own and a
    // lowest code of 1, the product gets 1. EXISTS spares the update when there is no
    // configuration to choose from.
    ctx.Executar(QStringLiteral("UPDATE PRODUTOS SET CODIGO_PERFIL_FISCAL = (SELECT MIN(CODIGO) FROM CONFIGURACAO_CFOP) "
                                "WHERE CODIGO_PERFIL_FISCAL IS NULL AND EXISTS (SELECT 1 FROM CONFIGURACAO_CFOP)"));
}

void PassoCorrecoes::AtualizaVersaoWebservice(ContextoMigracao& ctx)
{
    // Matches the text '3.10' exactly; rows with another version are left as they are.
    ctx.Executar(QStringLiteral("UPDATE PARAMETROS_NOTA SET webservice_versao = '4.00' WHERE webservice_versao = '3.10';"));
}

void PassoCorrecoes::GaranteLinhaZero(ContextoMigracao& ctx)
{
    for (const char* tabela : {"CORES", "TAMANHOS"}) {
        const QString t = QString::fromLatin1(tabela);
        // The insert gives CODIGO alone, so the other columns of both tables must accept their
        // defaults.
        if (!funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM %1 WHERE CODIGO = 0").arg(t), {}, ctx.db).isValid())
            ctx.Executar(QStringLiteral("INSERT INTO %1 (CODIGO) VALUES (0)").arg(t));
    }
}

bool PassoCorrecoes::MotivoVencimentoAntigo(const ContextoMigracao& ctx)
{
    for (const char* tabela : {"TIPO_PERDA", "PERDAS"}) {
        // Either table may be absent from a database, and querying it would then fail. One match
        // in either is enough.
        if (!funcoes::TabelaExiste(QString::fromLatin1(tabela), ctx.db)) continue;
        const QString sql = QString::fromLatin1(tabela) == QLatin1String("PERDAS")
                                ? QStringLiteral("SELECT 1 FROM perdas WHERE motivo_perda = 39 LIMIT 1")
                                : QStringLiteral("SELECT 1 FROM tipo_perda WHERE valor = 39 LIMIT 1");
        if (funcoes::ValorSQL(sql, {}, ctx.db).isValid()) return true;
    }
    return false;
}

void PassoCorrecoes::CorrigeMotivoVencimento(ContextoMigracao& ctx)
{
    // Reasons and recorded losses change together, so a loss keeps pointing at its reason. The
    // tables and values tested here must match those of MotivoVencimentoAntigo, or the step would
    // stay pending after a run.
    if (funcoes::TabelaExiste(QStringLiteral("TIPO_PERDA"), ctx.db))
        ctx.Executar(QStringLiteral("UPDATE tipo_perda SET valor = 3 WHERE valor = 39"));
    if (funcoes::TabelaExiste(QStringLiteral("PERDAS"), ctx.db))
        ctx.Executar(QStringLiteral("UPDATE perdas SET motivo_perda = 3 WHERE motivo_perda = 39"));
}

bool PassoCorrecoes::FormasPagamentoDesatualizadas(const ContextoMigracao& ctx)
{
    const TabelaCatalogo* t = ctx.catalogo.tabela(QStringLiteral("tab_grupos_formas_pagamentos"));
    // Asked of the catalog first, because the query below would fail without the table or its
    // version column.
    if (!t || !t->temColuna(QStringLiteral("versao"))) return false;
    // A null version counts as 0 and so differs from any other built-in version. An empty table
    // has no row that differs and is not reported.
    return funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM TAB_GRUPOS_FORMAS_PAGAMENTOS WHERE COALESCE(VERSAO, 0) <> :wVersao LIMIT 1"),
                             {{QStringLiteral(":wVersao"), versaoEmbutida()}}, ctx.db)
        .isValid();
}

QList<int> PassoCorrecoes::SincronizaFormasPagamento(ContextoMigracao& ctx)
{
    QList<int> mantidas;
    if (!FormasPagamentoDesatualizadas(ctx)) return mantidas;
    // Groups are written before the methods, which carry the id of their group.
    for (const GrupoFormaPagamento& g : TBancoDados::QueryGruposFormasPagamentos())
        gravaPorId(ctx,
                   QStringLiteral("UPDATE TAB_GRUPOS_FORMAS_PAGAMENTOS SET DESCRICAO = :pDescricao, COLUNA = :pColuna, "
                                  "ATIVO = :pAtivo, VERSAO = :pVersao WHERE ID = :pId"),
                   QStringLiteral("INSERT INTO TAB_GRUPOS_FORMAS_PAGAMENTOS (ID, DESCRICAO, COLUNA, ATIVO, VERSAO) "
                                  "VALUES (:pId, :pDescricao, :pColuna, :pAtivo, :pVersao)"),
                   {{QStringLiteral(":pId"), g.id},
                    {QStringLiteral(":pDescricao"), g.descricao},
                    {QStringLiteral(":pColuna"), g.coluna},
                    {QStringLiteral(":pAtivo"), g.ativo},
                    {QStringLiteral(":pVersao"), g.versao}});
    // An update also clears FOTO, so a picture stored for a built-in method does not survive the
    // synchronisation.
    for (const FormaPagamento& f : TBancoDados::QueryFormasPagamentos())
        gravaPorId(ctx,
                   QStringLiteral("UPDATE TAB_FORMAS_PAGAMENTOS SET ID_GRUPO_FORMA_PAGAMENTO = :pGrupo, DESCRICAO = :pDescricao, "
                                  "FOTO = NULL, ATIVO = :pAtivo WHERE ID = :pId"),
                   QStringLiteral("INSERT INTO TAB_FORMAS_PAGAMENTOS (ID, ID_GRUPO_FORMA_PAGAMENTO, DESCRICAO, FOTO, ATIVO) "
                                  "VALUES (:pId, :pGrupo, :pDescricao, NULL, :pAtivo)"),
                   {{QStringLiteral(":pId"), f.id},
                    {QStringLiteral(":pGrupo"), f.idGrupo},
                    {QStringLiteral(":pDescricao"), f.descricao},
                    {QStringLiteral(":pAtivo"), f.ativo}});
    // Methods beyond the built-in list go, one by one: one that sales or cash movements still refer
    // to stays where it is, and the start goes on.
    const int ultima = TBancoDados::QueryFormasPagamentos().back().id;
    // The ids are gathered first and the query ends with its block, so no delete is sent while the
    // forward-only result is still being read. The limit is the id of the last built-in method, so
    // that list must end with its highest id; otherwise methods written just above would be
    // deleted here.
    QList<int> sobras;
    {
        QSqlQuery q(ctx.db);
        q.setForwardOnly(true);
        funcoes::Executa(q, QStringLiteral("SELECT ID FROM TAB_FORMAS_PAGAMENTOS WHERE ID > :wUltima ORDER BY ID"),
                         {{QStringLiteral(":wUltima"), ultima}});
        while (q.next()) sobras << q.value(0).toInt();
    }
    for (int id : sobras) {
        // Each delete must stand alone: inside an open transaction PostgreSQL would refuse
        // everything after the first failure. If the built-in list ends at 20 and 21 is still in
        // use, 21 is kept and returned while 22 is deleted.
        try {
            ++ctx.comandos;
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM TAB_FORMAS_PAGAMENTOS WHERE ID = :wId"), {{QStringLiteral(":wId"), id}},
                                ctx.db);
        } catch (const EDatabaseError& e) {
            if (e.SqlState() != QLatin1String("23503")) throw;  // foreign_key_violation: still referred to
            mantidas << id;
        }
    }
    return mantidas;
}

bool PassoCorrecoes::Pendente(ContextoMigracao& ctx, QStringList* motivos)
{
    bool pendente = false;
    // Both tests always run, so motivos receives every reason that applies; it may be null when
    // only the answer is wanted.
    if (FormasPagamentoDesatualizadas(ctx)) {
        pendente = true;
        if (motivos) *motivos << QStringLiteral("grupos de formas de pagamento de outra versão que a do programa");
    }
    if (MotivoVencimentoAntigo(ctx)) {
        pendente = true;
        if (motivos) *motivos << QStringLiteral("motivo de perda de medicamento 39 (vencimento) em vez de 3");
    }
    return pendente;
}

void PassoCorrecoes::Executar(ContextoMigracao& ctx)
{
    // The corrections marked "antes" come before the product profiles and the others after them.
    CorrigeCidades(ctx, true);
    CompletaPerfisFiscais(ctx);
    CorrigeCidades(ctx, false);
    AtualizaVersaoWebservice(ctx);
    GaranteLinhaZero(ctx);
    CorrigeMotivoVencimento(ctx);
    // The ids of the methods that had to stay are not used here; only direct callers see them.
    SincronizaFormasPagamento(ctx);
}

}  // namespace esquema
