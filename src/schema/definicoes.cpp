/*
 * Reads the table definitions, tab-separated .tbl files plus order.txt, into memory and answers
 * questions about them. Definicoes::Carregar reads each file line by line, has types, references
 * and keys parsed into structured form, indexes the tables by lower-case name and then reads the
 * order lists. A malformed line stops the load with an ErroDefinicao that carries file and line,
 * while Problemas checks a finished load for names that do not agree with each other and returns
 * texts instead of throwing. The remaining methods look tables and columns up or write their
 * definitions back as SQL text.
 */
#include "schema/definicoes.h"

#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace esquema {

namespace {

// Accepts letters of any script, but no digit in first place. A station name must lose its '*'
// before it is tested, and both readers cut it off first.
const QRegularExpression& reIdentificador()
{
    static const QRegularExpression re(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    return re;
}

// REFERENCES table [(cols)] [actions]: the table, the columns and the actions.
const QRegularExpression& reReferencia()
{
    // For "REFERENCES produtos (codigo) ON DELETE CASCADE" the captures are produtos, codigo and "
    // ON DELETE CASCADE". The columns and the actions may be absent and then come back empty.
    static const QRegularExpression re(
        QStringLiteral("\\bREFERENCES\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(?:\\(([^)]*)\\))?"
                       "((?:\\s+(?:ON\\s+(?:UPDATE|DELETE)\\s+(?:CASCADE|RESTRICT|NO\\s+ACTION|SET\\s+NULL|SET\\s+DEFAULT)"
                       "|MATCH\\s+(?:SIMPLE|FULL|PARTIAL)))*)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Blank entries are dropped, so "a, , b" gives a and b, and " , " gives an empty list, which
// leChave refuses.
QStringList listaColunas(const QString& texto)
{
    QStringList out;
    for (const QString& parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString nome = parte.trimmed();
        if (!nome.isEmpty()) out << nome;
    }
    return out;
}

QString simplifica(const QString& s) { return s.simplified(); }

// Splits a clause into its REFERENCES part and the rest.
void separaReferencia(const QString& clausula, Referencia* ref, QString* resto)
{
    // Most clauses have no reference; this plain search spares them the expression. *ref stays as
    // the caller passed it, which is how the callers learn that nothing was found.
    if (!clausula.contains(QLatin1String("REFERENCES"), Qt::CaseInsensitive)) {
        *resto = simplifica(clausula);
        return;
    }
    const QRegularExpressionMatch m = reReferencia().match(clausula);
    // The word is there but cannot be read as a reference. The text goes to *resto whole and *ref
    // is untouched; the COL reader turns exactly this case into an error.
    if (!m.hasMatch()) {
        *resto = simplifica(clausula);
        return;
    }
    // The referring columns and the constraint name are not known here. The COL reader and leChave
    // fill them in afterwards.
    ref->tabela = m.captured(1);
    ref->colunasAlvo = listaColunas(m.captured(2));
    ref->acoes = simplifica(m.captured(3));
    QString r = clausula;
    // Cutting the reference out of the middle leaves a gap that simplified() closes: "NOT NULL
    // REFERENCES a (b) UNIQUE" becomes "NOT NULL UNIQUE".
    r.remove(m.capturedStart(), m.capturedLength());
    *resto = simplifica(r);
}

TipoTabela leTipoTabela(const QString& s, bool* ok)
{
    *ok = true;
    if (s == QLatin1String("base")) return TipoTabela::Base;
    if (s == QLatin1String("created")) return TipoTabela::Criada;
    if (s == QLatin1String("station")) return TipoTabela::Estacao;
    if (s == QLatin1String("audit")) return TipoTabela::Auditoria;
    if (s == QLatin1String("legacy")) return TipoTabela::Legado;
    *ok = false;
    // A filler value: the caller has to look at *ok before using it.
    return TipoTabela::Criada;
}

// Parses a KEY text into kind, columns and, for a foreign key, its reference. "CONSTRAINT fk_a
// FOREIGN KEY (a) REFERENCES t (b)" gives the name fk_a, the columns a, and the rest from
// REFERENCES on. On false *chave may already be partly filled, so the caller must discard it.
bool leChave(const QString& texto, ChaveDef* chave)
{
    // The constraint name may hold one '*', the place of the station number. The keywords may be
    // in either case with any spacing between them.
    static const QRegularExpression re(
        QStringLiteral("^(?:CONSTRAINT\\s+([A-Za-z_][A-Za-z0-9_]*(?:\\*[A-Za-z0-9_]*)?)\\s+)?(PRIMARY\\s+KEY|UNIQUE|FOREIGN\\s+KEY)\\s*\\(([^)]*)\\)(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(texto.trimmed());
    if (!m.hasMatch()) return false;
    // Brings "primary   key" to "PRIMARY KEY", so the comparisons below need one spelling each.
    const QString tipo = m.captured(2).simplified().toUpper();
    chave->colunas = listaColunas(m.captured(3));
    if (chave->colunas.isEmpty()) return false;
    if (tipo == QLatin1String("PRIMARY KEY")) {
        chave->tipo = ChaveDef::Primaria;
    } else if (tipo == QLatin1String("UNIQUE")) {
        chave->tipo = ChaveDef::Unica;
    } else {
        chave->tipo = ChaveDef::Estrangeira;
        QString resto;
        separaReferencia(m.captured(4), &chave->referencia, &resto);
        // Anything left beside the reference, such as DEFERRABLE, makes the key unreadable;
        // otherwise it would be lost without notice when the clause is written back.
        if (!chave->referencia.valida() || !resto.isEmpty()) return false;
        chave->referencia.nome = m.captured(1);
        chave->referencia.colunas = chave->colunas;
    }
    // The same strictness for the other two kinds: text after the closing parenthesis is refused.
    if (chave->tipo != ChaveDef::Estrangeira && !m.captured(4).trimmed().isEmpty()) return false;
    return true;
}

}  // namespace

// A line of 0 marks an error of a whole file or folder and leaves the number out of the text:
// "a.tbl:12: message" against "a.tbl: message". The parts are also kept separately for callers
// that want them.
ErroDefinicao::ErroDefinicao(const QString& arquivo, int linha, const QString& mensagem)
    : std::runtime_error((linha > 0 ? QStringLiteral("%1:%2: %3").arg(arquivo).arg(linha).arg(mensagem)
                                    : QStringLiteral("%1: %2").arg(arquivo, mensagem))
                             .toStdString()),
      arquivo_(arquivo), linha_(linha), mensagem_(mensagem)
{
}

// Gives the normalized name with its modifiers. A length or precision of -1 means none was
// written, so "character varying" stands alone while a length of 40 gives "character varying(40)".
QString TipoColuna::Texto() const
{
    if (nome == QLatin1String("character varying") || nome == QLatin1String("character"))
        return tamanho >= 0 ? QStringLiteral("%1(%2)").arg(nome).arg(tamanho) : nome;
    if (nome == QLatin1String("numeric") && precisao >= 0)
        return QStringLiteral("numeric(%1,%2)").arg(precisao).arg(escala < 0 ? 0 : escala);
    return nome;
}

// Maps the spellings of a type to one name, so VARCHAR(40) and CHARACTER VARYING(40) give equal
// results. *tipo is written only on success, and a null pointer asks just whether the type is
// known.
bool InterpretaTipo(const QString& texto, TipoColuna* tipo)
{
    static const QRegularExpression re(QStringLiteral("^([A-Z ]+?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?$"));
    const QRegularExpressionMatch m = re.match(texto.simplified().toUpper());
    if (!m.hasMatch()) return false;
    const QString n = m.captured(1).trimmed();
    // The length of the capture tells an absent argument from a written 0. A number too large for
    // int converts to 0, so an oversized VARCHAR length fails the test for a positive one.
    const bool temArg = m.capturedLength(2) > 0;
    const int a = temArg ? m.captured(2).toInt() : -1;
    const bool temEscala = m.capturedLength(3) > 0;
    const int b = temEscala ? m.captured(3).toInt() : -1;
    TipoColuna t;
    // Sets the name and reports whether the type came without an argument, so INTEGER(4) is
    // refused. The name is set in both cases, which is harmless because a refused t is dropped.
    auto semArgumento = [&](const char* nome) {
        t.nome = QLatin1String(nome);
        return !temArg;
    };
    bool ok = false;
    if (n == QLatin1String("SERIAL") || n == QLatin1String("SERIAL4")) {
        ok = semArgumento("integer");
        // The name is that of the underlying integer type; this flag alone keeps the difference
        // from a plain INTEGER.
        t.serial = true;
    } else if (n == QLatin1String("BIGSERIAL") || n == QLatin1String("SERIAL8")) {
        ok = semArgumento("bigint");
        t.serial = true;
    } else if (n == QLatin1String("INTEGER") || n == QLatin1String("INT") || n == QLatin1String("INT4")) {
        ok = semArgumento("integer");
    } else if (n == QLatin1String("BIGINT") || n == QLatin1String("INT8")) {
        ok = semArgumento("bigint");
    } else if (n == QLatin1String("SMALLINT") || n == QLatin1String("INT2")) {
        ok = semArgumento("smallint");
    } else if (n == QLatin1String("VARCHAR") || n == QLatin1String("CHARACTER VARYING")) {
        t.nome = QStringLiteral("character varying");
        // Without an argument the length stays -1, no limit, whereas CHAR below takes 1 as SQL
        // defines it.
        t.tamanho = a;
        ok = !temEscala && (!temArg || a > 0);
    } else if (n == QLatin1String("CHAR") || n == QLatin1String("CHARACTER")) {
        t.nome = QStringLiteral("character");
        t.tamanho = temArg ? a : 1;
        ok = !temEscala && t.tamanho > 0;
    } else if (n == QLatin1String("NUMERIC") || n == QLatin1String("DECIMAL")) {
        t.nome = QStringLiteral("numeric");
        t.precisao = a;
        // NUMERIC(10) means scale 0 and bare NUMERIC has no scale, kept as -1. The test below
        // refuses NUMERIC(5,7), whose scale exceeds its precision.
        t.escala = temArg ? (temEscala ? b : 0) : -1;
        ok = !temArg || (a > 0 && t.escala <= a);
    } else if (n == QLatin1String("TEXT")) {
        ok = semArgumento("text");
    } else if (n == QLatin1String("DATE")) {
        ok = semArgumento("date");
    } else if (n == QLatin1String("TIME") || n == QLatin1String("TIME WITHOUT TIME ZONE")) {
        ok = semArgumento("time without time zone");
    } else if (n == QLatin1String("TIME WITH TIME ZONE") || n == QLatin1String("TIMETZ")) {
        ok = semArgumento("time with time zone");
    } else if (n == QLatin1String("TIMESTAMP") || n == QLatin1String("TIMESTAMP WITHOUT TIME ZONE")) {
        ok = semArgumento("timestamp without time zone");
    } else if (n == QLatin1String("TIMESTAMP WITH TIME ZONE") || n == QLatin1String("TIMESTAMPTZ")) {
        ok = semArgumento("timestamp with time zone");
    } else if (n == QLatin1String("BOOLEAN") || n == QLatin1String("BOOL")) {
        ok = semArgumento("boolean");
    } else if (n == QLatin1String("BYTEA")) {
        ok = semArgumento("bytea");
    } else if (n == QLatin1String("DOUBLE PRECISION") || n == QLatin1String("FLOAT8")) {
        ok = semArgumento("double precision");
    } else if (n == QLatin1String("REAL") || n == QLatin1String("FLOAT4")) {
        ok = semArgumento("real");
    }
    if (ok && tipo) *tipo = t;
    return ok;
}

// Writes the table-level form even for a reference that stood on a column, which is possible
// because the COL reader stores the column's name in it. With no target columns the list is
// omitted and the database takes the referred table's primary key.
QString Referencia::Clausula() const
{
    QString s;
    if (!nome.isEmpty()) s = QStringLiteral("CONSTRAINT %1 ").arg(nome);
    s += QStringLiteral("FOREIGN KEY (%1) REFERENCES %2").arg(colunas.join(QStringLiteral(", ")), tabela);
    if (!colunasAlvo.isEmpty()) s += QStringLiteral(" (%1)").arg(colunasAlvo.join(QStringLiteral(", ")));
    if (!acoes.isEmpty()) s += QLatin1Char(' ') + acoes;
    return s;
}

QString ColunaDef::Definicao(bool comReferencia) const
{
    // The clause without reference was simplified when it was split off; the full one is kept as
    // read apart from its outer blanks, so it is simplified here.
    const QString c = comReferencia ? clausula.simplified() : clausulaSemReferencia;
    return c.isEmpty() ? nome + QLatin1Char(' ') + tipo : nome + QLatin1Char(' ') + tipo + QLatin1Char(' ') + c;
}

// Starts at the type, without the column name, unlike Definicao. An addition text given in the
// file replaces both type and clause; it is stored whole, so its reference has to be cut out on
// each call.
QString ColunaDef::DefinicaoAdicao(bool comReferencia) const
{
    if (!adicao.isEmpty()) {
        if (comReferencia) return adicao;
        Referencia r;
        QString resto;
        separaReferencia(adicao, &r, &resto);
        return resto;
    }
    const QString c = comReferencia ? clausula.simplified() : clausulaSemReferencia;
    return c.isEmpty() ? tipo : tipo + QLatin1Char(' ') + c;
}

// With station 3, "Vendas_*" becomes "vendas_3". An empty station leaves the star in the name, and
// names without a star ignore the station.
QString TabelaDef::NomeBanco(const QString& estacao) const
{
    QString n = nome.toLower();
    if (estacao.isEmpty() || !n.endsWith(QLatin1Char('*'))) return n;
    n.chop(1);
    return n + estacao;
}

// Returns a pointer into the table's own list, good only while that list is unchanged. Case is
// ignored, matching the duplicate test of the COL reader.
const ColunaDef* TabelaDef::coluna(const QString& n) const
{
    for (const ColunaDef& c : colunas)
        if (c.nome.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// References on columns come first, in column order, followed by the foreign keys of the KEY
// lines.
QList<Referencia> TabelaDef::Referencias() const
{
    QList<Referencia> out;
    for (const ColunaDef& c : colunas)
        if (c.referencia.valida()) out << c.referencia;
    for (const ChaveDef& k : chaves)
        if (k.tipo == ChaveDef::Estrangeira) out << k.referencia;
    return out;
}

// A KEY line takes precedence over a PRIMARY KEY in a column's clause. Names come back as written,
// and the list is empty when the table has no primary key.
QStringList TabelaDef::ChavePrimaria() const
{
    for (const ChaveDef& k : chaves)
        if (k.tipo == ChaveDef::Primaria) return k.colunas;
    static const QRegularExpression re(QStringLiteral("\\bPRIMARY\\s+KEY\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const ColunaDef& c : colunas)
        if (re.match(c.clausulaSemReferencia).hasMatch()) return {c.nome};
    return {};
}

// The environment variable wins over the setting, and the setting over the search. The first two
// are returned without a look at the disk; a wrong path shows itself when Carregar opens it.
QString Definicoes::PastaPadrao()
{
    const QString fonte = qEnvironmentVariable("QVR_SOURCE_DIR");
    if (!fonte.isEmpty()) return QDir(fonte).filePath(QStringLiteral("data/schema"));
    const QString ajuste = platform::Settings::value(QStringLiteral("Geral"), QStringLiteral("PastaEsquema")).toString();
    if (!ajuste.isEmpty()) return ajuste;
    // Installed beside the program, or (in a build tree) in one of the folders above it.
    QDir dir(QCoreApplication::applicationDirPath());
    // Taken before the loop moves dir upward. It is the answer when the search finds nothing, so
    // the path returned is the one beside the program.
    const QString perto = dir.filePath(QStringLiteral("data/schema"));
    // Four tries are the program's own folder and the three above it. order.txt serves as the
    // mark, since a data/schema folder without it could not be loaded.
    for (int i = 0; i < 4; ++i) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("data/schema/order.txt")))) return dir.filePath(QStringLiteral("data/schema"));
        if (!dir.cdUp()) break;
    }
    return perto;
}

namespace {

QStringList leLinhas(const QString& caminho, const QString& nomeMsg)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) throw ErroDefinicao(nomeMsg, 0, QStringLiteral("não pode ser lido: %1").arg(f.errorString()));
    const QByteArray dados = f.readAll();
    QString texto = QString::fromUtf8(dados);
    // Invalid bytes are replaced during decoding, so encoding the text again no longer yields the
    // same bytes. This catches a file saved in another encoding before wrong names get in.
    if (texto.toUtf8() != dados) throw ErroDefinicao(nomeMsg, 0, QStringLiteral("não é texto UTF-8"));
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    QStringList linhas = texto.split(QLatin1Char('\n'));
    // Splitting at the newline leaves the carriage return of Windows endings on the last field,
    // where "base" would no longer equal the type keyword.
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return linhas;
}

// Reads one file as a sequence of records: TABLE opens a table, and COL, KEY and NOTE add to the
// one opened last. Tables are appended to the list shared by all files. A throw leaves earlier
// tables in that list, and Carregar then abandons the whole load.
void leArquivoTabelas(const QString& caminho, const QString& nomeArquivo, QList<TabelaDef>* tabelas,
                       QHash<QString, TipoColuna>* tipos)
{
    const QStringList linhas = leLinhas(caminho, nomeArquivo);
    TabelaDef* atual = nullptr;
    QSet<QString> colunasVistas;
    for (int i = 0; i < linhas.size(); ++i) {
        const int nl = i + 1;
        const QString& linha = linhas[i];
        // The '#' has to stand in the first position. With blanks before it the line is taken for
        // a record and refused as unknown; order.txt, which is trimmed first, is more lenient.
        if (linha.trimmed().isEmpty() || linha.startsWith(QLatin1Char('#'))) continue;
        // Empty fields are kept, so a blank clause between two tabs still holds its place and the
        // count checks below stay meaningful.
        const QStringList f = linha.split(QLatin1Char('\t'));
        const QString& registro = f[0];
        auto erro = [&](const QString& m) { return ErroDefinicao(nomeArquivo, nl, m); };
        if (registro == QLatin1String("TABLE")) {
            if (f.size() != 3) throw erro(QStringLiteral("TABLE pede nome e tipo"));
            TabelaDef t;
            t.nome = f[1];
            bool ok = false;
            t.tipo = leTipoTabela(f[2], &ok);
            if (!ok) throw erro(QStringLiteral("tipo de tabela desconhecido: \"%1\"").arg(f[2]));
            const bool asterisco = t.nome.endsWith(QLatin1String("_*"));
            QString base = t.nome;
            // Only the star goes: "vendas_*" is tested as "vendas_", which is a valid identifier.
            if (asterisco) base.chop(1);
            if (!reIdentificador().match(base).hasMatch())
                throw erro(QStringLiteral("nome de tabela inválido: \"%1\"").arg(t.nome));
            // Star and type have to agree in both directions: a starred name of another type is
            // refused, and so is a station table without the star.
            if (asterisco != t.estacao())
                throw erro(QStringLiteral("uma tabela da estação tem o tipo station e o nome terminado em \"_*\": \"%1\"").arg(t.nome));
            t.arquivo = nomeArquivo;
            t.linha = nl;
            tabelas->append(t);
            // Appending can move the list's elements, so the pointer is taken anew after each
            // append and none is held across it.
            atual = &tabelas->last();
            colunasVistas.clear();
        } else if (registro == QLatin1String("COL")) {
            if (!atual) throw erro(QStringLiteral("COL antes de TABLE"));
            // The count includes the record word, so five fields are the four required values and
            // seven add both optional ones.
            if (f.size() < 5 || f.size() > 7) throw erro(QStringLiteral("COL pede nome, tipo, cláusula, origem, [era], [adição]"));
            ColunaDef c;
            c.nome = f[1];
            c.tipo = f[2].trimmed();
            c.clausula = f[3].trimmed();
            c.tipoAnterior = f.size() > 5 ? f[5].trimmed() : QString();
            c.adicao = f.size() > 6 ? f[6].trimmed() : QString();
            c.linha = nl;
            if (!reIdentificador().match(c.nome).hasMatch())
                throw erro(QStringLiteral("nome de coluna inválido: \"%1\"").arg(c.nome));
            if (f[4] == QLatin1String("c")) c.origem = Origem::Criacao;
            else if (f[4] == QLatin1String("a")) c.origem = Origem::Adicionada;
            else if (f[4] == QLatin1String("b")) c.origem = Origem::Base;
            else throw erro(QStringLiteral("origem desconhecida: \"%1\"").arg(f[4]));
            if (c.origem == Origem::Base && atual->tipo != TipoTabela::Base && atual->tipo != TipoTabela::Estacao &&
                atual->tipo != TipoTabela::Legado)
                throw erro(QStringLiteral("origem b numa tabela que não é base nem da estação"));
            if (c.origem == Origem::Criacao && atual->tipo == TipoTabela::Base)
                throw erro(QStringLiteral("origem c numa tabela base"));
            // The cache is keyed by the type as written and is shared across files. Only
            // understood types get in, because an unknown one throws before the insert.
            if (auto it = tipos->constFind(c.tipo); it != tipos->constEnd()) {
                c.tipoFinal = *it;
            } else {
                if (!InterpretaTipo(c.tipo, &c.tipoFinal)) throw erro(QStringLiteral("tipo desconhecido: \"%1\"").arg(c.tipo));
                tipos->insert(c.tipo, c.tipoFinal);
            }
            if (!c.tipoAnterior.isEmpty() && !InterpretaTipo(c.tipoAnterior, nullptr))
                throw erro(QStringLiteral("tipo anterior desconhecido: \"%1\"").arg(c.tipoAnterior));
            if (!c.adicao.isEmpty()) {
                if (c.origem == Origem::Adicionada) throw erro(QStringLiteral("adição numa coluna de origem a"));
                const QStringList palavras = c.adicao.simplified().split(QLatin1Char(' '));
                bool temTipo = false;
                // Tries the longest run of words first and shortens it until a type is recognized.
                // "NUMERIC(10, 2) NOT NULL" has four words; with four and three it fails, with
                // two, "NUMERIC(10, 2)", it is accepted. The type therefore has to open the text.
                for (int k = palavras.size(); k >= 1 && !temTipo; --k)
                    temTipo = InterpretaTipo(palavras.mid(0, k).join(QLatin1Char(' ')), nullptr);
                if (!temTipo) throw erro(QStringLiteral("adição sem tipo conhecido: \"%1\"").arg(c.adicao));
            }
            separaReferencia(c.clausula, &c.referencia, &c.clausulaSemReferencia);
            if (c.referencia.valida()) {
                // A reference on a column does not name the column it belongs to. Storing it here
                // lets Referencia::Clausula and the key list treat it like one from a KEY line.
                c.referencia.colunas = {c.nome};
                if (c.referencia.colunasAlvo.size() > 1) throw erro(QStringLiteral("REFERENCES de coluna com mais de uma coluna alvo"));
            } else if (c.clausula.contains(QLatin1String("REFERENCES"), Qt::CaseInsensitive)) {
                throw erro(QStringLiteral("REFERENCES ilegível: \"%1\"").arg(c.clausula));
            }
            // Compared in lower case because coluna() ignores case; of "Codigo" and "codigo" it
            // could find just the first.
            const QString chave = c.nome.toLower();
            if (colunasVistas.contains(chave))
                throw erro(QStringLiteral("coluna repetida em %1: %2").arg(atual->nome, c.nome));
            colunasVistas.insert(chave);
            atual->colunas.append(c);
        } else if (registro == QLatin1String("KEY")) {
            if (!atual) throw erro(QStringLiteral("KEY antes de TABLE"));
            if (f.size() != 2) throw erro(QStringLiteral("KEY pede uma cláusula"));
            ChaveDef k;
            k.texto = f[1].trimmed();
            k.linha = nl;
            if (!leChave(k.texto, &k)) throw erro(QStringLiteral("chave ilegível: \"%1\"").arg(k.texto));
            if (k.texto.contains(QLatin1Char('*')) && !atual->estacao())
                throw erro(QStringLiteral("nome de chave com * fora de uma tabela da estação"));
            // The lookup sees the columns read so far, so a KEY line has to follow the COL lines
            // it cites.
            for (const QString& col : k.colunas)
                if (!atual->coluna(col)) throw erro(QStringLiteral("a chave cita a coluna %1, que %2 não tem").arg(col, atual->nome));
            atual->chaves.append(k);
        } else if (registro == QLatin1String("NOTE")) {
            if (!atual) throw erro(QStringLiteral("NOTE antes de TABLE"));
            // The note itself may contain tabs; joining the fields again restores them.
            atual->notas.append(f.mid(1).join(QLatin1Char('\t')));
        } else {
            throw erro(QStringLiteral("registro desconhecido: \"%1\"").arg(registro));
        }
    }
}

// Fills two lists of table names, each under its own section heading. A heading may occur again
// and then continues its list. Whether the names are defined is not asked here; Problemas reports
// that later.
void leOrdem(const QString& caminho, QStringList* criacao, QStringList* colunas)
{
    const QString nome = QStringLiteral("order.txt");
    const QStringList linhas = leLinhas(caminho, nome);
    QStringList* secao = nullptr;
    // One set for each section: a table may stand in both sections, but once in each, whatever the
    // case of its letters.
    QSet<QString> vistos[2];
    for (int i = 0; i < linhas.size(); ++i) {
        const QString l = linhas[i].trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
        if (l == QLatin1String("[creation]")) {
            secao = criacao;
            continue;
        }
        if (l == QLatin1String("[columns]")) {
            secao = colunas;
            continue;
        }
        if (!secao) throw ErroDefinicao(nome, i + 1, QStringLiteral("nome fora de uma seção"));
        QString base = l;
        if (base.endsWith(QLatin1String("_*"))) base.chop(1);
        if (!reIdentificador().match(base).hasMatch())
            throw ErroDefinicao(nome, i + 1, QStringLiteral("nome de tabela inválido: \"%1\"").arg(l));
        QSet<QString>& v = vistos[secao == criacao ? 0 : 1];
        if (v.contains(l.toLower())) throw ErroDefinicao(nome, i + 1, QStringLiteral("tabela repetida: %1").arg(l));
        v.insert(l.toLower());
        secao->append(l);
    }
}

}  // namespace

// Loads everything or throws; a partly filled object never reaches the caller. Tables are read
// before the order lists, and the result can still hold disagreements between the two, which
// Problemas reports.
Definicoes Definicoes::Carregar(const QString& pasta)
{
    Definicoes d;
    d.pasta_ = pasta;
    const QDir dir(QDir(pasta).filePath(QStringLiteral("tables")));
    if (!dir.exists()) throw ErroDefinicao(dir.path(), 0, QStringLiteral("pasta das definições não encontrada"));
    // Sorting by name makes the order of the tables, and which of two duplicates is reported,
    // independent of the file system.
    const QStringList arquivos = dir.entryList({QStringLiteral("*.tbl")}, QDir::Files, QDir::Name);
    if (arquivos.isEmpty()) throw ErroDefinicao(dir.path(), 0, QStringLiteral("nenhum arquivo .tbl"));
    QHash<QString, TipoColuna> tipos;  // each type written once is read once
    for (const QString& a : arquivos) {
        // Marks where this file's tables begin, so the loop below indexes just the new ones.
        const int antes = d.tabelas_.size();
        leArquivoTabelas(dir.filePath(a), a, &d.tabelas_, &tipos);
        for (int i = antes; i < d.tabelas_.size(); ++i) {
            const TabelaDef& t = d.tabelas_[i];
            const QString chave = t.nome.toLower();
            // Catches a second definition in the same file as well as in an earlier one, since
            // each table is indexed before the next is checked.
            if (d.indice_.contains(chave)) {
                const TabelaDef& outra = d.tabelas_[d.indice_.value(chave)];
                throw ErroDefinicao(a, t.linha, QStringLiteral("tabela %1 já definida em %2:%3").arg(t.nome, outra.arquivo).arg(outra.linha));
            }
            // The index holds positions, not pointers, because the list keeps growing while files
            // are read.
            d.indice_.insert(chave, i);
        }
    }
    leOrdem(QDir(pasta).filePath(QStringLiteral("order.txt")), &d.ordemCriacao_, &d.ordemColunas_);
    return d;
}

// Takes the name as defined, star included, in either case. The pointer leads into this object's
// list and must not outlive it.
const TabelaDef* Definicoes::Tabela(const QString& nome) const
{
    const auto it = indice_.constFind(nome.toLower());
    return it == indice_.constEnd() ? nullptr : &tabelas_[*it];
}

// The reverse of NomeBanco. For "vendas_3" and station 3, the name ends in "_3", loses the "3" and
// gains a star, and "vendas_*" is looked up. The underscore in the suffix keeps station 3 from
// matching "vendas_13".
const TabelaDef* Definicoes::TabelaDoBanco(const QString& nomeBanco, const QString& estacao) const
{
    const QString n = nomeBanco.toLower();
    // A direct hit counts for ordinary tables only: the literal name "vendas_*" is a definition,
    // not a table of the database, and gives null.
    if (const TabelaDef* t = Tabela(n)) return t->estacao() ? nullptr : t;
    const QString sufixo = QLatin1Char('_') + estacao;
    if (estacao.isEmpty() || !n.endsWith(sufixo)) return nullptr;
    const TabelaDef* t = Tabela(n.left(n.size() - estacao.size()) + QLatin1Char('*'));
    return t && t->estacao() ? t : nullptr;
}

bool Definicoes::NaOrdemCriacao(const QString& nome) const
{
    for (const QString& n : ordemCriacao_)
        if (n.compare(nome, Qt::CaseInsensitive) == 0) return true;
    return false;
}

int Definicoes::TotalColunas() const
{
    int n = 0;
    for (const TabelaDef& t : tabelas_) n += t.colunas.size();
    return n;
}

// Collects every finding, so one run shows them all; an empty list means that these checks found
// nothing.
QStringList Definicoes::Problemas() const
{
    QStringList p;
    for (const QString& n : ordemCriacao_) {
        const TabelaDef* t = Tabela(n);
        // The creation list may hold created and station tables. The reverse check below covers
        // created tables only, so a station table can be absent from it, and ChavesExigidas then
        // leaves it out.
        if (!t) p << QStringLiteral("order.txt [creation]: %1 não está definida").arg(n);
        else if (t->tipo == TipoTabela::Base || t->tipo == TipoTabela::Auditoria || t->tipo == TipoTabela::Legado)
            p << QStringLiteral("order.txt [creation]: %1 não é criada pela migração").arg(n);
    }
    for (const QString& n : ordemColunas_)
        if (!Tabela(n)) p << QStringLiteral("order.txt [columns]: %1 não está definida").arg(n);
    for (const TabelaDef& t : tabelas_) {
        const QString onde = QStringLiteral("%1:%2").arg(t.arquivo).arg(t.linha);
        if (t.tipo == TipoTabela::Criada && !NaOrdemCriacao(t.nome))
            p << QStringLiteral("%1: %2 é criada pela migração mas não está em [creation]").arg(onde, t.nome);
        if (t.colunas.isEmpty()) p << QStringLiteral("%1: %2 não tem colunas").arg(onde, t.nome);
        for (const Referencia& r : t.Referencias()) {
            const TabelaDef* alvo = Tabela(r.tabela);
            if (!alvo) {
                p << QStringLiteral("%1: %2 referencia %3, que não está definida").arg(onde, t.nome, r.tabela);
                // The remaining checks read the referred table, so they have to be skipped when
                // there is none.
                continue;
            }
            if (alvo->estacao() && !t.estacao())
                p << QStringLiteral("%1: %2 referencia a tabela da estação %3").arg(onde, t.nome, r.tabela);
            // Without named target columns the reference means the target's primary key. If that
            // key has two columns and the reference one, the sizes 2 and 1 differ and it is
            // reported; a target with no primary key gives 0 and is reported too.
            QStringList alvoCols = r.colunasAlvo.isEmpty() ? alvo->ChavePrimaria() : r.colunasAlvo;
            if (alvoCols.size() != r.colunas.size())
                p << QStringLiteral("%1: %2 referencia %3 com colunas que não casam").arg(onde, t.nome, r.tabela);
            for (const QString& c : alvoCols)
                if (!alvo->coluna(c)) p << QStringLiteral("%1: %2 referencia %3.%4, que não existe").arg(onde, t.nome, r.tabela, c);
        }
    }
    return p;
}

}  // namespace esquema
