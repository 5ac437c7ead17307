/*
 * Loads the key records of chaves.txt, compares them with the catalog in the run context and sends
 * the ALTER TABLE statements still owed, batch after batch in ascending number. Names and column
 * lists are checked while loading, because Comando later writes them into the SQL text as they
 * are. Faltantes decides what a batch still owes, both for Pendente, which reports it, and for
 * Executar, which carries it out. Executar refreshes the shared catalog after each batch it sends,
 * so the next batch is judged against the changed tables.
 */
#include "schema/passo_chaves.h"

#include "schema/passo_comum.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>

namespace esquema {

namespace {

// Works on its own copy of the text and replaces every '*', wherever it stands: "PK_ITENS*" for
// station 3 becomes "PK_ITENS3".
QString comEstacao(QString texto, const QString& estacao) { return texto.replace(QLatin1Char('*'), estacao); }

// Checks each column of a comma list by itself, trimmed: "NUMERO, LOJA" is tested as NUMERO and as
// LOJA. The false refuses the station '*' that a table name may carry.
void exigeColunas(const QString& colunas, const QString& arquivo, int linha)
{
    const QStringList l = colunas.split(QLatin1Char(','));
    for (const QString& c : l) ExigeIdentificador(c.trimmed(), false, arquivo, linha);
}

}  // namespace

QList<ItemChave> LerChaves(const QString& arquivo)
{
    // Splits "NOTA1 (NUMERO, LOJA)" into the table and, as group 2, the column list. The table
    // part admits no '*', so a foreign key cannot refer to a work table.
    static const QRegularExpression reReferida(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*\\(([^)]+)\\)$"));
    QList<ItemChave> out;
    for (const RegistroDados& r : LerRegistros(arquivo)) {
        ItemChave i;
        bool ok = false;
        // ok starts as the result of the number conversion, and each type below adds its exact
        // field count. Fields the record does not have read as empty text, so the count is what
        // catches a short record.
        i.lote = r.campo(0).toInt(&ok);
        i.tabela = r.campo(2);
        i.nome = r.campo(3);
        i.colunas = r.campo(4);
        i.referida = r.campo(5);
        i.linha = r.linha;
        const QString tipo = r.campo(1);
        if (tipo == QLatin1String("APAGA")) {
            i.tipo = ItemChave::Tipo::Apaga;
            ok = ok && r.campos.size() == 4;
        } else if (tipo == QLatin1String("PRIMARIA")) {
            i.tipo = ItemChave::Tipo::Primaria;
            ok = ok && r.campos.size() == 5;
        } else if (tipo == QLatin1String("UNICA")) {
            i.tipo = ItemChave::Tipo::Unica;
            ok = ok && r.campos.size() == 5;
        } else if (tipo == QLatin1String("ESTRANGEIRA")) {
            i.tipo = ItemChave::Tipo::Estrangeira;
            ok = ok && r.campos.size() == 6;
        } else {
            ok = false;
        }
        if (!ok) throw ErroDefinicao(arquivo, r.linha, QStringLiteral("registro desconhecido"));
        ExigeIdentificador(i.tabela, true, arquivo, r.linha);
        // A '*' is no identifier character, so the name is checked as it would look for station 1.
        ExigeIdentificador(comEstacao(i.nome, QStringLiteral("1")), false, arquivo, r.linha);
        if (i.tipo != ItemChave::Tipo::Apaga) exigeColunas(i.colunas, arquivo, r.linha);
        if (i.tipo == ItemChave::Tipo::Estrangeira) {
            const QRegularExpressionMatch m = reReferida.match(i.referida);
            if (!m.hasMatch()) throw ErroDefinicao(arquivo, r.linha, QStringLiteral("tabela referida inválida: \"%1\"").arg(i.referida));
            exigeColunas(m.captured(2), arquivo, r.linha);
        }
        out << i;
    }
    return out;
}

PassoChaves::PassoChaves(QList<ItemChave> itens) : itens_(std::move(itens)) {}

std::shared_ptr<PassoChaves> PassoChaves::Carregar(const QString& pasta)
{
    return std::make_shared<PassoChaves>(LerChaves(QDir(pasta).filePath(QStringLiteral("chaves.txt"))));
}

QList<int> PassoChaves::Lotes() const
{
    // Collects each number once and then sorts: items of batches 2, 1, 2 in the file give 1, 2.
    QList<int> l;
    for (const ItemChave& i : itens_)
        if (!l.contains(i.lote)) l << i.lote;
    std::sort(l.begin(), l.end());
    return l;
}

QList<const ItemChave*> PassoChaves::Faltantes(const ContextoMigracao& ctx, int lote) const
{
    // The pointers lead into itens_, so they hold only as long as this step lives.
    QList<const ItemChave*> out;
    for (const ItemChave& i : itens_) {
        if (i.lote != lote) continue;
        // Null when the catalog lacks the table, and also for a work table when the station number
        // is empty.
        const TabelaCatalogo* t = TabelaCatalogada(ctx, i.tabela);
        const QString nome = comEstacao(i.nome, ctx.estacao);
        if (i.tipo == ItemChave::Tipo::Apaga) {
            // A constraint that is already gone is not asked for again, so a repeated run does not
            // send a DROP that would fail.
            if (t && t->temRestricao(nome)) out << &i;
        } else if (i.estacao() || i.tipo == ItemChave::Tipo::Unica || i.tipo == ItemChave::Tipo::Estrangeira) {
            // A work table, a unique key and a reference are given their key only where the table
            // exists (a table of the shop that this database does not have yet gets it once made).
            if (t && !t->temRestricao(nome)) out << &i;
        } else if (!t || !t->temRestricao(nome)) {
            // Only primary keys of ordinary tables get here. Unlike the cases above, a table
            // absent from the catalog still counts as owing its key.
            out << &i;
        }
    }
    return out;
}

QString PassoChaves::Comando(const ItemChave& i, const QString& estacao)
{
    // Comes back empty for a work table without a station number. Faltantes does not return such
    // items, since their catalog lookup gives null.
    const QString tabela = NomeTabelaSql(i.tabela, estacao);
    const QString nome = comEstacao(i.nome, estacao);
    switch (i.tipo) {
    case ItemChave::Tipo::Apaga: return QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2 ;").arg(tabela, nome);
    case ItemChave::Tipo::Primaria:
        return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY( %3 ) ;").arg(tabela, nome, i.colunas);
    case ItemChave::Tipo::Unica:
        return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 UNIQUE ( %3 ) ;").arg(tabela, nome, i.colunas);
    case ItemChave::Tipo::Estrangeira:
        return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY ( %3 ) REFERENCES %4 ;").arg(tabela, nome, i.colunas, i.referida);
    }
    // Reached only with a value outside the four types, as every case returns.
    return QString();
}

QStringList PassoChaves::Repetidos(ContextoMigracao& ctx, const ItemChave& i)
{
    const QString tabela = NomeTabelaSql(i.tabela, ctx.estacao);
    QStringList nulos;
    // A PostgreSQL unique key by default lets rows with a null in one of its columns repeat, so
    // they must not count here. "A, B" becomes "A IS NOT NULL AND B IS NOT NULL".
    for (const QString& c : i.colunas.split(QLatin1Char(','))) nulos << c.trimmed() + QStringLiteral(" IS NOT NULL");
    QSqlQuery q(ctx.db);
    if (!q.exec(QStringLiteral("SELECT count(*), concat_ws(', ', %1) FROM %2 WHERE %3 GROUP BY %1 HAVING count(*) > 1 "
                               "ORDER BY 2 LIMIT 5")
                    .arg(i.colunas, tabela, nulos.join(QStringLiteral(" AND ")))))
        return {};
    // At most five groups come back. Three rows holding 12 and 1 in a two-column key read "3
    // linhas com 12, 1".
    QStringList r;
    while (q.next()) r << QStringLiteral("%1 linhas com %2").arg(q.value(0).toString(), q.value(1).toString());
    return r;
}

bool PassoChaves::Pendente(ContextoMigracao& ctx, QStringList* motivos)
{
    bool pendente = false;
    for (int lote : Lotes())
        for (const ItemChave* i : Faltantes(ctx, lote)) {
            // A unique key the stored rows break is not behind: it waits for the repeats to go.
            if (i->tipo == ItemChave::Tipo::Unica && !Repetidos(ctx, *i).isEmpty()) continue;
            pendente = true;
            // A null motivos asks for the yes or no alone, and the flag is already set at this
            // point.
            if (!motivos) continue;
            const QString nome = comEstacao(i->nome, ctx.estacao);
            *motivos << (i->tipo == ItemChave::Tipo::Apaga
                             ? QStringLiteral("chave antiga %1 de %2").arg(nome, NomeTabelaSql(i->tabela, ctx.estacao))
                             : QStringLiteral("chave %1 de %2 não existe").arg(nome, NomeTabelaSql(i->tabela, ctx.estacao)));
        }
    return pendente;
}

void PassoChaves::Executar(ContextoMigracao& ctx)
{
    for (int lote : Lotes()) {
        QStringList sql;
        // Unique keys are held back and join the batch after its other statements, which keep the
        // order of the file. A foreign key that relies on a unique key therefore needs that key in
        // an earlier batch.
        QList<const ItemChave*> unicas;
        for (const ItemChave* i : Faltantes(ctx, lote)) {
            if (i->tipo == ItemChave::Tipo::Unica) {
                unicas << i;
                continue;
            }
            // A work table loses its rows before it gets its key: an unsaved sale or budget there
            // may repeat a number.
            if (i->tipo == ItemChave::Tipo::Primaria && i->estacao())
                ctx.Executar(QStringLiteral("DELETE FROM %1").arg(NomeTabelaSql(i->tabela, ctx.estacao)));
            sql << Comando(*i, ctx.estacao);
        }
        // Each unique key on its own: repeats already stored are reported and the run goes on.
        for (const ItemChave* i : unicas) {
            const QStringList repetidos = Repetidos(ctx, *i);
            if (!repetidos.isEmpty()) {
                if (ctx.alerta)
                    ctx.alerta(QStringLiteral("A chave única %1 da tabela %2 não foi criada: há valores repetidos em "
                                              "%3 (%4).")
                                   .arg(comEstacao(i->nome, ctx.estacao), NomeTabelaSql(i->tabela, ctx.estacao),
                                        i->colunas, repetidos.join(QStringLiteral("; "))));
                continue;
            }
            sql << Comando(*i, ctx.estacao);
        }
        // Nothing is sent when the batch owes nothing or all it owed were unique keys with
        // repeats. The catalog then stays true and needs no new reading.
        if (sql.isEmpty()) continue;
        ExecutaLote(ctx, sql);
        // The catalog keeps no method for dropped keys: it is read again before the next batch.
        ctx.catalogo = Catalogo::Ler(ctx.db);
    }
}

}  // namespace esquema
