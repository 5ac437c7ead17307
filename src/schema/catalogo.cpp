/*
 * Loads the tables, columns and keys of a PostgreSQL database into memory, then answers questions
 * about them and applies changes to that copy alone, sending no SQL for a change. Ler runs two
 * queries in a fixed order: the first also builds a map from table oid to column names, which the
 * second needs to turn key column numbers into names. Lookups by table name go through a
 * lower-case index, so case does not matter. A change aimed at a table the catalog does not hold
 * is silently ignored.
 */
#include "schema/catalogo.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSet>

#include <atomic>
#include <stdexcept>

namespace esquema {

namespace {

// Shared by the whole process and atomic, so that reads on several threads are all counted. It
// goes up before the query runs, so a failed one counts too.
std::atomic<int> g_consultas{0};

QString minusculas(const QString& s) { return s.toLower(); }

// As a set, a column list loses order, letter case and repeats: "B, a" equals "A, b", but not "a"
// alone.
QSet<QString> conjunto(const QStringList& l)
{
    QSet<QString> s;
    for (const QString& x : l) s.insert(x.toLower());
    return s;
}

// Runs one catalog query or throws, so Ler never returns a half-filled catalog because a query was
// refused. Forward-only has to be set before exec; rows can then be read just once, in order,
// which is all Ler does.
QSqlQuery consulta(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    ++g_consultas;
    if (!q.exec(sql)) {
        QString m = q.lastError().databaseText().trimmed();
        if (m.isEmpty()) m = q.lastError().text();
        throw std::runtime_error(QStringLiteral("leitura do catálogo: %1").arg(m).toStdString());
    }
    return q;
}

// The left join on pg_attribute keeps a table that has no columns, as one row with a null column
// name. The order by table name matters: Ler starts a new table whenever the name changes. Dropped
// columns stay in pg_attribute and are filtered out here, so attribute numbers can have gaps.
const char* kTabelasEColunas =
    // The defaults taken from a sequence are only marked: writing them out (the sequence's name)
    // costs a look-up each on a new connection.
    "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
    "CASE WHEN d.adbin IS NULL THEN NULL WHEN a.attgenerated <> '' THEN pg_get_expr(d.adbin, d.adrelid) "
    "WHEN position(':funcid 1574 ' IN d.adbin::text) > 0 THEN 'nextval' ELSE pg_get_expr(d.adbin, 0) END, a.attnum, c.oid "
    "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
    "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
    "WHERE n.nspname = ANY (current_schemas(false)) AND c.relkind IN ('r', 'p') "
    "ORDER BY c.relname, a.attnum";

// Key columns come as attribute numbers ("1 2", "{1,2}"), named from the columns read before.
const char* kChaves =
    "SELECT x.indrelid, i.relname, 'u', x.indisprimary, x.indkey::text, 0::oid, '' "
    "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_namespace n ON n.oid = i.relnamespace "
    "WHERE n.nspname = ANY (current_schemas(false)) AND x.indisunique AND x.indpred IS NULL AND x.indexprs IS NULL "
    "UNION ALL "
    "SELECT con.conrelid, con.conname, 'f', false, con.conkey::text, con.confrelid, con.confkey::text "
    "FROM pg_constraint con JOIN pg_namespace n ON n.oid = con.connamespace "
    "WHERE n.nspname = ANY (current_schemas(false)) AND con.contype = 'f'";

}  // namespace

// The pointer leads into colunas and is good only until that list changes.
const ColunaCatalogo* TabelaCatalogo::coluna(const QString& n) const
{
    for (const ColunaCatalogo& c : colunas)
        if (c.nome.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Primary keys count as well, since the key query returns them among the unique indexes. A key on
// (a, b) does not answer for a alone.
bool TabelaCatalogo::temChaveUnica(const QStringList& cols) const
{
    const QSet<QString> alvo = conjunto(cols);
    for (const ChaveCatalogo& k : chaves)
        if (k.unica && conjunto(k.colunas) == alvo) return true;
    return false;
}

bool TabelaCatalogo::temEstrangeira(const QStringList& cols, const QString& tabelaAlvo) const
{
    const QSet<QString> alvo = conjunto(cols);
    // A key that is not unique is a foreign key: the catalog holds no other kind. The columns it
    // points to are not compared.
    for (const ChaveCatalogo& k : chaves)
        if (!k.unica && k.tabelaAlvo.compare(tabelaAlvo, Qt::CaseInsensitive) == 0 && conjunto(k.colunas) == alvo)
            return true;
    return false;
}

// Looks through index names and foreign key names together. Other constraints, such as checks, are
// not loaded by Ler and so are not found.
bool TabelaCatalogo::temRestricao(const QString& n) const
{
    for (const ChaveCatalogo& k : chaves)
        if (k.nome.compare(n, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList TabelaCatalogo::chavePrimaria() const
{
    for (const ChaveCatalogo& k : chaves)
        if (k.primaria) return k.colunas;
    // An empty list means the table has no primary key.
    return {};
}

int Catalogo::ConsultasFeitas() { return g_consultas.load(); }

Catalogo Catalogo::Ler(QSqlDatabase db)
{
    Catalogo cat;
    // Table oid -> its name and its columns by attribute number.
    QHash<quint32, std::pair<QString, QHash<int, QString>>> porOid;
    {
        QSqlQuery q = consulta(db, QString::fromLatin1(kTabelasEColunas));
        QHash<QString, TipoColuna> tipos;
        // Both pointers lead into containers that grow, tabelas_ and porOid. They are taken again
        // after each insertion and used only until the next table begins, because an insertion may
        // move the elements.
        TabelaCatalogo* atual = nullptr;
        std::pair<QString, QHash<int, QString>>* nomes = nullptr;
        while (q.next()) {
            const QString nome = q.value(0).toString();
            if (!atual || atual->nome != nome) {
                TabelaCatalogo t;
                t.nome = nome;
                cat.adicionarTabela(t);
                atual = cat.editar(nome);
                nomes = &porOid[q.value(6).toUInt()];
                nomes->first = nome;
            }
            // The table itself is already registered at this point, so it stays in the catalog
            // with an empty column list.
            if (q.isNull(1)) continue;  // a table without columns
            ColunaCatalogo c;
            c.nome = q.value(1).toString();
            // Few distinct types: each is read once.
            const QString tipo = q.value(2).toString();
            auto it = tipos.constFind(tipo);
            if (it == tipos.constEnd()) {
                TipoColuna t;
                // The raw text becomes the type's name, so an unknown type can still be told apart
                // and does not stop the read.
                if (!InterpretaTipo(tipo, &t)) t.nome = tipo;  // a type the schema does not use
                it = tipos.insert(tipo, t);
            }
            c.tipo = *it;
            c.naoNulo = q.value(3).toBool();
            c.padrao = q.value(4).toString();
            c.posicao = q.value(5).toInt();
            // Set on the column's own copy, after the cached type was taken: of two integer
            // columns sharing one cache entry, only the one with a sequence default becomes
            // serial.
            c.tipo.serial = c.padrao == QLatin1String("nextval");
            nomes->second.insert(c.posicao, c.nome);
            atual->colunas.append(c);
        }
    }
    {
        // Turns attribute numbers into names: "{1,2}" becomes "1 2", then the names of columns 1
        // and 2. The index form "1 2" passes through unchanged. Key order is kept.
        auto colunas = [&](quint32 tabela, QString numeros) {
            QStringList out;
            const auto t = porOid.constFind(tabela);
            numeros.remove(QLatin1Char('{')).remove(QLatin1Char('}')).replace(QLatin1Char(','), QLatin1Char(' '));
            for (const QString& n : numeros.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString nome = t == porOid.constEnd() ? QString() : t->second.value(n.toInt());
                // One unresolved number voids the whole list, since a partial list would pass for
                // a key on fewer columns.
                if (nome.isEmpty()) return QStringList();  // an expression, or a table outside the schema
                out << nome;
            }
            return out;
        };
        // The query leaves out partial indexes and those on expressions: neither guarantees that
        // the plain columns are unique over the whole table.
        QSqlQuery q = consulta(db, QString::fromLatin1(kChaves));
        while (q.next()) {
            const auto t = porOid.constFind(q.value(0).toUInt());
            // The key's table was not among those read by the first query.
            if (t == porOid.constEnd()) continue;
            ChaveCatalogo k;
            k.nome = q.value(1).toString();
            k.unica = q.value(2).toString() == QLatin1String("u");
            k.primaria = q.value(3).toBool();
            k.colunas = colunas(q.value(0).toUInt(), q.value(4).toString());
            if (k.colunas.isEmpty()) continue;
            if (!k.unica) {
                const auto alvo = porOid.constFind(q.value(5).toUInt());
                // A foreign key to a table not read above is dropped whole, so each one kept by
                // this read names its target.
                if (alvo == porOid.constEnd()) continue;
                k.tabelaAlvo = alvo->first;
                k.colunasAlvo = colunas(q.value(5).toUInt(), q.value(6).toString());
            }
            cat.adicionarChave(t->first, k);
        }
    }
    return cat;
}

// Returns null for an unknown table. The pointer leads into tabelas_, so it should not be held
// across a call that adds a table.
const TabelaCatalogo* Catalogo::tabela(const QString& nome) const
{
    const auto it = indice_.constFind(minusculas(nome));
    return it == indice_.constEnd() ? nullptr : &tabelas_[*it];
}

// The writable twin of tabela, used by the changes below; a renamed table would need its indice_
// entry changed as well, as nothing here does that.
TabelaCatalogo* Catalogo::editar(const QString& nome)
{
    const auto it = indice_.constFind(minusculas(nome));
    return it == indice_.constEnd() ? nullptr : &tabelas_[*it];
}

QStringList Catalogo::nomesTabelas() const
{
    QStringList l;
    for (const TabelaCatalogo& t : tabelas_) l << t.nome;
    return l;
}

int Catalogo::totalColunas() const
{
    int n = 0;
    for (const TabelaCatalogo& t : tabelas_) n += t.colunas.size();
    return n;
}

void Catalogo::adicionarTabela(const TabelaCatalogo& t)
{
    const QString chave = minusculas(t.nome);
    if (indice_.contains(chave)) {
        // A table already known is replaced whole, columns and keys included, and keeps its place,
        // so the positions stored in indice_ stay right.
        tabelas_[indice_.value(chave)] = t;
        return;
    }
    // The size before the append is the position the new table is about to take, so the index
    // entry comes first.
    indice_.insert(chave, tabelas_.size());
    tabelas_.append(t);
}

void Catalogo::adicionarColuna(const QString& tabela, const ColunaCatalogo& c)
{
    if (TabelaCatalogo* t = editar(tabela)) {
        // An existing column keeps its definition: c is not merged into it.
        if (t->temColuna(c.nome)) return;
        ColunaCatalogo n = c;
        // The position in c is ignored. The new column follows the last one: after positions 1, 2
        // and 4 it gets 5.
        n.posicao = t->colunas.isEmpty() ? 1 : t->colunas.last().posicao + 1;
        t->colunas.append(n);
    }
}

void Catalogo::removerColuna(const QString& tabela, const QString& coluna)
{
    TabelaCatalogo* t = editar(tabela);
    if (!t) return;
    for (int i = 0; i < t->colunas.size(); ++i)
        if (t->colunas[i].nome.compare(coluna, Qt::CaseInsensitive) == 0) {
            t->colunas.removeAt(i);
            break;
        }
    // Keys on the column go with it.
    for (int i = t->chaves.size() - 1; i >= 0; --i)
        for (const QString& c : t->chaves[i].colunas)
            if (c.compare(coluna, Qt::CaseInsensitive) == 0) {
                // The removal destroys the column list the inner loop is walking, so the break
                // must follow at once. Going from the last key to the first keeps the indexes
                // still to be visited valid.
                t->chaves.removeAt(i);
                break;
            }
}

void Catalogo::renomearColuna(const QString& tabela, const QString& de, const QString& para)
{
    TabelaCatalogo* t = editar(tabela);
    if (!t) return;
    for (ColunaCatalogo& c : t->colunas)
        if (c.nome.compare(de, Qt::CaseInsensitive) == 0) c.nome = para.toLower();
    // Keys hold column names, not references to columns, so they are renamed too; otherwise
    // temChaveUnica would not find the key under the new name.
    for (ChaveCatalogo& k : t->chaves)
        for (QString& c : k.colunas)
            if (c.compare(de, Qt::CaseInsensitive) == 0) c = para.toLower();
}

void Catalogo::alterarTipo(const QString& tabela, const QString& coluna, const TipoColuna& tipo)
{
    if (TabelaCatalogo* t = editar(tabela))
        for (ColunaCatalogo& c : t->colunas)
            if (c.nome.compare(coluna, Qt::CaseInsensitive) == 0) {
                // Serial comes from the column's default and not from its type, so it outlives the
                // change, whatever flag the given type carries.
                const bool serial = c.tipo.serial;
                c.tipo = tipo;
                c.tipo.serial = serial;
            }
}

void Catalogo::adicionarChave(const QString& tabela, const ChaveCatalogo& k)
{
    // Appended after the existing keys. The names in k are stored as given, so the caller supplies
    // them in lower case.
    if (TabelaCatalogo* t = editar(tabela)) t->chaves.append(k);
}

void Catalogo::definirNaoNulo(const QString& tabela, const QString& coluna, bool naoNulo)
{
    // Touches only the flag; type, default and keys stay as they are, and an unknown column
    // changes nothing.
    if (TabelaCatalogo* t = editar(tabela))
        for (ColunaCatalogo& c : t->colunas)
            if (c.nome.compare(coluna, Qt::CaseInsensitive) == 0) c.naoNulo = naoNulo;
}

}  // namespace esquema
