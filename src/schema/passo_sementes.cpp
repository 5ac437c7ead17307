/*
 * Fills tables with their starting rows, as directed by the records of sementes.txt. LerSementes
 * turns the records into an ordered list of seeds, with progress bar positions held in the same
 * list. Executar walks that list: Sondar counts a table's rows, Semear compares the count with the
 * seed's condition, and Semeia writes the rows, mostly through insereLinhas. The order of the file
 * matters, since each table is counted just before its own seed and so shows what earlier seeds
 * wrote.
 */
#include "schema/passo_sementes.h"

#include "schema/passo_comum.h"
#include "schema/passo_referencia.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace esquema {

namespace {

// "limite 5", "menos 3": the word and its number.
bool palavraNumero(const QString& campo, const char* palavra, int* numero)
{
    // The number is written as soon as the word matches, so a false return may still have changed
    // it: "limite -2" stores -2, and leSemente then throws because no other probe fits.
    const QStringList p = campo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (p.size() != 2 || p[0] != QLatin1String(palavra)) return false;
    bool ok = false;
    *numero = p[1].toInt(&ok);
    return ok && *numero >= 0;
}

// Fields 1 to 4 are the table, the probe, the condition and the type, and from field 5 on come the
// columns. For example `cores`, `limite 5`, `menos 3`, `linhas`, `codigo`, `nome` counts at most
// five rows of cores and seeds its two columns when fewer than three are there. A word outside the
// known ones throws with the record's line.
void leSemente(const RegistroDados& r, const QString& arquivo, Semente* s)
{
    auto erro = [&](const QString& m) { return ErroDefinicao(arquivo, r.linha, m); };
    s->tabela = r.campo(1);
    ExigeIdentificador(s->tabela, false, arquivo, r.linha);
    const QString sonda = r.campo(2);
    // palavraNumero accepts zero, but a probe limited to zero rows would find every table empty,
    // so it is refused here.
    if (palavraNumero(sonda, "limite", &s->limite) && s->limite > 0) s->sonda = Semente::Sonda::Limite;
    else if (sonda == QLatin1String("tabela")) s->sonda = Semente::Sonda::Tabela;
    else if (sonda == QLatin1String("contagem")) s->sonda = Semente::Sonda::Contagem;
    else throw erro(QStringLiteral("sonda desconhecida: \"%1\"").arg(sonda));
    const QString condicao = r.campo(3);
    if (condicao == QLatin1String("vazia")) s->condicao = Semente::Condicao::Vazia;
    else if (palavraNumero(condicao, "menos", &s->limiar)) s->condicao = Semente::Condicao::MenosDe;
    else if (palavraNumero(condicao, "ate", &s->limiar)) s->condicao = Semente::Condicao::AteN;
    else throw erro(QStringLiteral("condição desconhecida: \"%1\"").arg(condicao));
    const QString tipo = r.campo(4);
    if (tipo == QLatin1String("linhas")) s->tipo = Semente::Tipo::Linhas;
    else if (tipo == QLatin1String("faltantes")) s->tipo = Semente::Tipo::Faltantes;
    else if (palavraNumero(tipo, "numeros", &s->quantidade) && s->quantidade > 0) s->tipo = Semente::Tipo::Numeros;
    else if (tipo == QLatin1String("municipios")) s->tipo = Semente::Tipo::Municipios;
    else if (tipo == QLatin1String("cfop")) s->tipo = Semente::Tipo::Cfop;
    else throw erro(QStringLiteral("tipo de semente desconhecido: \"%1\"").arg(tipo));
    s->colunas = r.campos.mid(5);
    for (const QString& c : s->colunas) ExigeIdentificador(c, false, arquivo, r.linha);
    const bool comColunas = s->tipo == Semente::Tipo::Linhas || s->tipo == Semente::Tipo::Faltantes;
    // Row seeds need at least one column and a number seed exactly one. The municipality and CFOP
    // seeds must name none, because Semeia supplies theirs.
    if (comColunas ? s->colunas.isEmpty() : (s->tipo == Semente::Tipo::Numeros ? s->colunas.size() != 1 : !s->colunas.isEmpty()))
        throw erro(QStringLiteral("colunas a mais ou a menos para este tipo de semente"));
}

// The rows as one JSON array of objects keyed by the columns' names in the database.
QString linhasJson(const QStringList& colunas, const QList<QStringList>& linhas)
{
    // PostgreSQL folds unquoted names to lower case and json_populate_recordset matches keys
    // exactly, so the keys are lowered. Values go in as JSON strings, and "7" reaches an integer
    // column through that type's own text conversion.
    QJsonArray a;
    for (const QStringList& l : linhas) {
        QJsonObject o;
        for (int i = 0; i < colunas.size(); ++i) o.insert(colunas[i].toLower(), l.value(i));
        a.append(o);
    }
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// One insert of every row, each value bound inside one JSON parameter and read by the table's own
// row type. With faltantes, only the rows whose first column no row of the table has.
void insereLinhas(ContextoMigracao& ctx, const QString& tabela, const QStringList& colunas, const QList<QStringList>& linhas,
                  bool faltantes)
{
    if (linhas.isEmpty()) return;
    QStringList x;
    for (const QString& c : colunas) x << QStringLiteral("x.") + c;
    QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM json_populate_recordset(CAST(NULL AS %1), CAST(:pLinhas AS json)) x")
                      .arg(tabela, colunas.join(QStringLiteral(", ")), x.join(QStringLiteral(", ")));
    // The first column acts as the key. The test sees the table as it was before the statement, so
    // it does not catch a first value repeated within the seed's own rows.
    if (faltantes) sql += QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM %1 y WHERE y.%2 = x.%2)").arg(tabela, colunas.first());
    ++ctx.comandos;
    funcoes::ExecuteSQL(sql, {{QStringLiteral(":pLinhas"), linhasJson(colunas, linhas)}}, ctx.db);
    // Rows seeded with their serial key move its sequence past them, or the first row a user adds
    // would take a code already used.
    for (const QString& c : colunas) {
        // pg_get_serial_sequence takes the column name literally, without folding its case, hence
        // toLower. A column without a sequence gives NULL, which becomes an empty string here and
        // is skipped.
        const QString seq = funcoes::ValorSQL(QStringLiteral("SELECT pg_get_serial_sequence(:pT, :pC)"),
                                              {{QStringLiteral(":pT"), tabela.toLower()}, {QStringLiteral(":pC"), c.toLower()}},
                                              ctx.db)
                                .toString();
        // The maximum is taken over the whole table, not only the seeded rows: with 27 as the
        // highest code, the next one drawn is 28. A column holding only nulls leaves its sequence
        // alone.
        if (!seq.isEmpty())
            funcoes::ValorSQL(QStringLiteral("SELECT setval(CAST(:pS AS regclass), m) FROM (SELECT MAX(%2) AS m FROM %1) v "
                                             "WHERE m IS NOT NULL").arg(tabela, c),
                              {{QStringLiteral(":pS"), seq}}, ctx.db);
    }
}

}  // namespace

// A LINHA record belongs to the seed just before it, so it must follow a SEMENTE of type linhas or
// faltantes, with no BARRA between them. BARRA becomes an entry of its own, which keeps its place
// among the seeds.
QList<Semente> LerSementes(const QString& arquivo)
{
    QList<Semente> out;
    for (const RegistroDados& r : LerRegistros(arquivo)) {
        const QString tipo = r.campo(0);
        if (tipo == QLatin1String("SEMENTE")) {
            Semente s;
            s.linha = r.linha;
            leSemente(r, arquivo, &s);
            out << s;
        } else if (tipo == QLatin1String("LINHA")) {
            if (out.isEmpty() || (out.last().tipo != Semente::Tipo::Linhas && out.last().tipo != Semente::Tipo::Faltantes))
                throw ErroDefinicao(arquivo, r.linha, QStringLiteral("LINHA fora de uma semente de linhas"));
            QStringList valores = r.campos.mid(1);
            // Trailing values may be left out: with three columns and two values, the third is
            // filled with an empty string. Every stored row thus has as many values as the seed
            // has columns.
            if (valores.size() > out.last().colunas.size())
                throw ErroDefinicao(arquivo, r.linha, QStringLiteral("mais valores que colunas"));
            while (valores.size() < out.last().colunas.size()) valores << QString();
            out.last().linhas << valores;
        } else if (tipo == QLatin1String("BARRA")) {
            Semente s;
            s.tipo = Semente::Tipo::Barra;
            s.linha = r.linha;
            bool ok = false;
            s.quantidade = r.campo(1).toInt(&ok);
            if (!ok || r.campos.size() != 2 || s.quantidade < 0 || s.quantidade > 100)
                throw ErroDefinicao(arquivo, r.linha, QStringLiteral("posição da barra inválida"));
            out << s;
        } else {
            throw ErroDefinicao(arquivo, r.linha, QStringLiteral("registro desconhecido: \"%1\"").arg(tipo));
        }
    }
    return out;
}

PassoSementes::PassoSementes(QList<Semente> sementes, QString pastaReferencia)
    : sementes_(std::move(sementes)), pastaReferencia_(std::move(pastaReferencia))
{
}

std::shared_ptr<PassoSementes> PassoSementes::Carregar(const QString& pastaAlteracoes, const QString& pastaReferencia)
{
    return std::make_shared<PassoSementes>(LerSementes(QDir(pastaAlteracoes).filePath(QStringLiteral("sementes.txt"))),
                                           pastaReferencia);
}

// A limited probe stops counting at its limit, so "limite 5" answers 5 for a table of a million
// rows. The limit must be high enough for the condition to fail: at least 3 for "menos 3", at
// least 4 for "ate 3". The other two probes count the whole table.
int PassoSementes::Sondar(const ContextoMigracao& ctx, const Semente& s)
{
    const QString sql = s.sonda == Semente::Sonda::Limite
                            ? QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT %2) s").arg(s.tabela).arg(s.limite)
                            : QStringLiteral("SELECT count(*) FROM %1").arg(s.tabela);
    return funcoes::ValorSQL(sql, {}, ctx.db).toInt();
}

// "menos 3" seeds at 0 to 2 rows and "ate 3" at 0 to 3.
bool PassoSementes::Semear(const Semente& s, int linhas)
{
    switch (s.condicao) {
    case Semente::Condicao::Vazia: return linhas == 0;
    case Semente::Condicao::MenosDe: return linhas < s.limiar;
    case Semente::Condicao::AteN: return linhas <= s.limiar;
    }
    return false;
}

// Row and municipality seeds add to what the table holds, while number and CFOP seeds empty it
// first.
void PassoSementes::Semeia(ContextoMigracao& ctx, const Semente& s) const
{
    switch (s.tipo) {
    case Semente::Tipo::Linhas:
    case Semente::Tipo::Faltantes: insereLinhas(ctx, s.tabela, s.colunas, s.linhas, s.tipo == Semente::Tipo::Faltantes); break;
    case Semente::Tipo::Numeros:
        // Existing numbers are removed so that none is repeated: "numeros 100" on a table holding
        // 1 to 40 leaves exactly 1 to 100.
        ctx.Executar(QStringLiteral("DELETE FROM %1").arg(s.tabela));
        ++ctx.comandos;
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) SELECT generate_series(1, :pQuantidade)").arg(s.tabela, s.colunas.first()),
                            {{QStringLiteral(":pQuantidade"), s.quantidade}}, ctx.db);
        break;
    case Semente::Tipo::Municipios: {
        const QStringList colunas{QStringLiteral("codigo_estado"), QStringLiteral("sigla_estado"), QStringLiteral("nome_uf"),
                                  QStringLiteral("codigo_cidade"), QStringLiteral("nome_cidade")};
        QList<QStringList> linhas;
        // Values are paired with `colunas` by position, so both lists must keep the same order.
        // The register is read to its end before anything is inserted, so a bad row stops the seed
        // with the table untouched.
        for (const Municipio& m : LerMunicipios(pastaReferencia_))
            linhas << QStringList{QString::number(m.codigoEstado), m.siglaEstado, m.nomeUf, m.codigo, m.nome};
        insereLinhas(ctx, s.tabela, colunas, linhas, false);
        break;
    }
    case Semente::Tipo::Cfop: {
        // Read before the table is emptied: a register that cannot be read leaves the table as it was.
        QList<QStringList> linhas;
        for (const OperacaoCfop& o : LerCfop(pastaReferencia_)) linhas << QStringList{QString::number(o.codigo), o.descricao};
        ctx.Executar(QStringLiteral("DELETE FROM %1;").arg(s.tabela));
        insereLinhas(ctx, s.tabela, {QStringLiteral("CFOP"), QStringLiteral("DESCRICAO")}, linhas, false);
        break;
    }
    // Executar handles bar entries before it reaches this switch; they have no table to write to.
    case Semente::Tipo::Barra: break;
    }
}

bool PassoSementes::Pendente(ContextoMigracao& ctx, QStringList* motivos)
{
    (void)ctx, (void)motivos;
    // Seeds never make the step pending by themselves, not even with empty tables; the conditions
    // are tested only in Executar.
    return false;
}

void PassoSementes::Executar(ContextoMigracao& ctx)
{
    Progresso& tela = ctx.Tela();
    tela.Barra(0, 100, 0);
    tela.Rotulo(QString::fromUtf8(kRotulo));
    for (const Semente& s : sementes_) {
        // A bar entry has no table, so it must be dealt with before Sondar builds its query.
        if (s.tipo == Semente::Tipo::Barra) {
            tela.Barra(0, 100, s.quantidade);
            continue;
        }
        if (Semear(s, Sondar(ctx, s))) Semeia(ctx, s);
    }
}

}  // namespace esquema
