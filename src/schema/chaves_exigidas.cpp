/*
 * Turns the table definitions into a flat list of required keys, finds those a catalog lacks, and
 * asks the database which rows stand in the way of making one. ChavesExigidas builds the list,
 * ChavesAusentes filters it through ChavePresente, and LinhasQueImpedem and MensagemChaveImpedida
 * explain a key that cannot be made. Column names are lowered and the station put in place of '*'
 * while the list is built, so the later steps use the names as they stand. No state is kept
 * between calls apart from the compiled expressions.
 */
#include "schema/chaves_exigidas.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace esquema {

namespace {

// Keeps order and duplicates: the position matters for foreign keys, whose columns are later
// paired with the referred ones by index.
QStringList colunasMinusculas(const QStringList& l)
{
    QStringList o;
    for (const QString& s : l) o << s.trimmed().toLower();
    return o;
}

// Replaces every '*' in its own copy of the text. A text without one comes back unchanged, and an
// empty station simply drops the star.
QString trocaAsterisco(QString texto, const QString& estacao) { return texto.replace(QLatin1Char('*'), estacao); }

// compiled once: the list asks them of every column of every table
bool ehChavePrimaria(const QString& clausula)
{
    static const QRegularExpression re(QStringLiteral("\\bPRIMARY\\s+KEY\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(clausula).hasMatch();
}
bool ehUnica(const QString& clausula)
{
    static const QRegularExpression re(QStringLiteral("\\bUNIQUE\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(clausula).hasMatch();
}

// Reads the name from the KEY text because leChave stores it for foreign keys only. "CONSTRAINT
// pk_a PRIMARY KEY (a)" gives pk_a; a text that opens with PRIMARY KEY gives an empty name, and
// Clausula then writes no CONSTRAINT part.
QString nomeDaRestricao(const ChaveDef& k)
{
    static const QRegularExpression re(QStringLiteral("^CONSTRAINT\\s+(\\S+)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(k.texto.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

// One added column is enough to mark a key of several columns. A name the table does not define is
// passed over.
bool naColunaDaMigracao(const TabelaDef& t, const QStringList& colunas)
{
    for (const QString& c : colunas)
        if (const ColunaDef* d = t.coluna(c); d && d->adicionadaPelaMigracao()) return true;
    return false;
}

QString textoLinhas(qlonglong n) { return n == 1 ? QStringLiteral("1 linha") : QStringLiteral("%1 linhas").arg(n); }

QSqlQuery leituraLinhas(QSqlDatabase db, const QString& tabela, const QString& sql)
{
    QSqlQuery q(db);
    // Has to be set before exec. The callers read each row once from first to last, so no result
    // needs to be cached.
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        QString m = q.lastError().databaseText().trimmed();
        // The database's own words are preferred; the general text covers failures that carry
        // none, such as a connection that is not open.
        if (m.isEmpty()) m = q.lastError().text();
        throw std::runtime_error(QStringLiteral("as linhas de %1 não puderam ser lidas: %2").arg(tabela, m).toStdString());
    }
    return q;
}

}  // namespace

QString ChaveExigida::Descricao() const
{
    const QString cols = colunas.join(QStringLiteral(", "));
    switch (tipo) {
    case Tipo::Primaria: return QStringLiteral("chave primária de %1 (%2)").arg(tabela, cols);
    case Tipo::Unica: return QStringLiteral("chave única de %1 (%2)").arg(tabela, cols);
    case Tipo::Estrangeira: return QStringLiteral("referência de %1 (%2) a %3").arg(tabela, cols, tabelaAlvo);
    }
    return {};
}

QString ChaveExigida::Clausula() const
{
    if (tipo == Tipo::Estrangeira) return referencia.Clausula();
    const QString n = nome.isEmpty() ? QString() : QStringLiteral("CONSTRAINT %1 ").arg(nome);
    return n + (tipo == Tipo::Primaria ? QStringLiteral("PRIMARY KEY (%1)") : QStringLiteral("UNIQUE (%1)"))
                   .arg(colunas.join(QStringLiteral(", ")));
}

QList<ChaveExigida> ChavesExigidas(const Definicoes& d, const QString& estacao)
{
    QList<ChaveExigida> out;
    for (const TabelaDef& t : d.Tabelas()) {
        // A station table enters the list only when a station was given and the creation order
        // names the table. Base and created tables enter in either case, audit and legacy tables
        // in neither.
        const bool estacaoCriada = t.tipo == TipoTabela::Estacao && !estacao.isEmpty() && d.NaOrdemCriacao(t.nome);
        if (t.tipo != TipoTabela::Base && t.tipo != TipoTabela::Criada && !estacaoCriada) continue;
        ChaveExigida base;
        base.tipoTabela = t.tipo;
        base.tabela = t.NomeBanco(estacao);
        base.tabelaSql = t.estacao() ? trocaAsterisco(t.nome, estacao) : t.nome;
        // Copies what is common to the table and fills in one primary or unique key. The migration
        // flag is looked up with the names as defined, which works because coluna() ignores case.
        auto chave = [&](ChaveExigida::Tipo tipo, const QString& nome, const QStringList& colunas) {
            ChaveExigida k = base;
            k.tipo = tipo;
            k.nome = trocaAsterisco(nome, estacao);
            k.colunas = colunasMinusculas(colunas);
            k.daMigracao = naColunaDaMigracao(t, colunas);
            out << k;
        };
        // A work table's own keys are the key step's, which empties it first; its references are kept.
        if (!t.estacao()) {
            for (const ColunaDef& c : t.colunas) {
                // A column whose clause holds both PRIMARY KEY and UNIQUE gives one entry, the
                // primary key. The clause without its REFERENCES part is searched, as the
                // reference is listed separately below.
                if (ehChavePrimaria(c.clausulaSemReferencia)) chave(ChaveExigida::Tipo::Primaria, {}, {c.nome});
                else if (ehUnica(c.clausulaSemReferencia)) chave(ChaveExigida::Tipo::Unica, {}, {c.nome});
            }
            for (const ChaveDef& k : t.chaves)
                if (k.tipo == ChaveDef::Primaria || k.tipo == ChaveDef::Unica)
                    chave(k.tipo == ChaveDef::Primaria ? ChaveExigida::Tipo::Primaria : ChaveExigida::Tipo::Unica,
                          nomeDaRestricao(k), k.colunas);
        }
        for (const Referencia& r : t.Referencias()) {
            ChaveExigida k = base;
            k.tipo = ChaveExigida::Tipo::Estrangeira;
            k.referencia = r;
            k.referencia.nome = trocaAsterisco(r.nome, estacao);
            k.nome = k.referencia.nome;
            k.colunas = colunasMinusculas(r.colunas);
            const TabelaDef* alvo = d.Tabela(r.tabela);
            // A referred table that is not defined keeps its written name in lower case, so the
            // key is still listed.
            k.tabelaAlvo = alvo ? alvo->NomeBanco(estacao) : r.tabela.toLower();
            // "REFERENCES produtos" names no column, so the primary key of produtos is taken, say
            // codigo. If that table is undefined the list stays empty, and LinhasQueImpedem then
            // stops at its size check.
            k.colunasAlvo = colunasMinusculas(r.colunasAlvo.isEmpty() && alvo ? alvo->ChavePrimaria() : r.colunasAlvo);
            k.daMigracao = naColunaDaMigracao(t, r.colunas);
            out << k;
        }
    }
    return out;
}

bool ChavePresente(const TabelaCatalogo& t, const ChaveExigida& k)
{
    switch (k.tipo) {
    case ChaveExigida::Tipo::Primaria: {
        // Both lists are sorted as copies, so a primary key on (b, a) counts as the one asked for
        // on (a, b).
        QStringList tem = t.chavePrimaria(), quer = k.colunas;
        tem.sort();
        quer.sort();
        return tem == quer;
    }
    case ChaveExigida::Tipo::Unica: return t.temChaveUnica(k.colunas);
    case ChaveExigida::Tipo::Estrangeira: return t.temEstrangeira(k.colunas, k.tabelaAlvo);
    }
    return true;
}

QList<ChaveExigida> ChavesAusentes(const Catalogo& cat, const QList<ChaveExigida>& chaves)
{
    QList<ChaveExigida> out;
    for (const ChaveExigida& k : chaves) {
        const TabelaCatalogo* t = cat.tabela(k.tabela);
        if (!t) continue;
        bool colunas = true;
        // Every column of the key has to be in the catalog; one missing column leaves the whole
        // key out of the result.
        for (const QString& c : k.colunas) colunas = colunas && t->temColuna(c);
        if (!colunas) continue;
        if (k.tipo == ChaveExigida::Tipo::Estrangeira && !cat.temTabela(k.tabelaAlvo)) continue;
        if (!ChavePresente(*t, k)) out << k;
    }
    return out;
}

// Each kind of key has its own obstacle: a foreign key has values without a referred row, a
// primary key has nulls or repeated values, a unique key has repeated values. The column lists
// built first give the three queries their conditions.
QStringList LinhasQueImpedem(QSqlDatabase db, const ChaveExigida& k)
{
    const QString cols = k.colunas.join(QStringLiteral(", "));
    QStringList preenchidas, vazias, daLinha;
    for (const QString& c : k.colunas) {
        daLinha << QStringLiteral("x.%1").arg(c);
        preenchidas << QStringLiteral("x.%1 IS NOT NULL").arg(c);
        vazias << QStringLiteral("x.%1 IS NULL").arg(c);
    }
    QStringList r;
    if (k.tipo == ChaveExigida::Tipo::Estrangeira) {
        // The loop below indexes both lists with one counter, so lists of different length return
        // here, before any query.
        if (k.colunasAlvo.size() != k.colunas.size()) return r;
        QStringList liga;
        for (int i = 0; i < k.colunas.size(); ++i) liga << QStringLiteral("a.%1 = x.%2").arg(k.colunasAlvo[i], k.colunas[i]);
        // Rows with a null in any of the columns are left out, as a simple-match foreign key does
        // not check them. GROUP BY 2 and ORDER BY 2 mean the second output, the joined values, so
        // each group is one combination of values with its row count.
        QSqlQuery q = leituraLinhas(db, k.tabela, QStringLiteral("SELECT count(*), concat_ws(', ', %1) FROM %2 x WHERE %3 AND NOT EXISTS "
                                                  "(SELECT 1 FROM %4 a WHERE %5) GROUP BY 2 ORDER BY 2 LIMIT 5")
                                       .arg(daLinha.join(QStringLiteral(", ")), k.tabela, preenchidas.join(QStringLiteral(" AND ")), k.tabelaAlvo,
                                            liga.join(QStringLiteral(" AND "))));
        while (q.next())
            r << QStringLiteral("%1 com %2 = %3 sem %4").arg(textoLinhas(q.value(0).toLongLong()), cols, q.value(1).toString(), k.tabelaAlvo);
        return r;
    }
    if (k.tipo == ChaveExigida::Tipo::Primaria) {
        // A single null among the columns bars a primary key, hence OR here where the other
        // queries join their conditions with AND.
        QSqlQuery q = leituraLinhas(db, k.tabela, QStringLiteral("SELECT count(*) FROM %1 x WHERE %2").arg(k.tabela, vazias.join(QStringLiteral(" OR "))));
        if (q.next() && q.value(0).toLongLong() > 0) r << QStringLiteral("%1 sem %2").arg(textoLinhas(q.value(0).toLongLong()), cols);
    }
    // Reached by primary and unique keys alike. Rows with a null are skipped because nulls do not
    // collide in a unique key, and a primary key has counted them above. Two rows with codigo = 1
    // give the text "2 linhas com codigo = 1".
    QSqlQuery q = leituraLinhas(db, k.tabela, QStringLiteral("SELECT count(*), concat_ws(', ', %1) FROM %2 x WHERE %3 GROUP BY %1 "
                                              "HAVING count(*) > 1 ORDER BY 2 LIMIT 5")
                                   .arg(cols, k.tabela, preenchidas.join(QStringLiteral(" AND "))));
    while (q.next()) r << QStringLiteral("%1 com %2 = %3").arg(textoLinhas(q.value(0).toLongLong()), cols, q.value(1).toString());
    return r;
}

QString MensagemChaveImpedida(const ChaveExigida& k, const QStringList& linhas)
{
    return QStringLiteral("A %1 não pôde ser refeita: %2. Corrija essas linhas para que ela seja refeita.")
        .arg(k.Descricao(), linhas.join(QStringLiteral("; ")));
}

}  // namespace esquema
