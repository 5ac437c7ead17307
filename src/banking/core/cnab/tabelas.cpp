/*
 * Turns tab-separated text into lookup tables between a bank's codes and the program's occurrence
 * members, with motives, channels and title kinds alongside, and answers queries on them. Carregar
 * parses the rows into hashes, starting from a copy of the parent when the text inherits one, and
 * then builds arrays over codes 0 to 999 so that common queries need no hash. Queries try the
 * layout's rows, then the common ones, then the defaults. Keys must be normalised the same way
 * when loaded and when looked up, and the arrays go stale if the hashes change after the final
 * indexing. Embutida loads tables from the Qt resources and shares them, read-only, through a
 * locked cache.
 */
#include "banking/core/cnab/tabelas.h"

#include <algorithm>
#include <QFile>
#include <QMutex>
#include <QStringList>

namespace {

// The position of a name here is the number compared with the Tipo enumerators and used to index
// m_linhas and m_padrao, so both orders must change together. The array padroes in Valor follows
// the same order.
const char *const kTipos[] = {"retorno", "retorno-cod", "remessa", "comando", "descricao", "especie", "canal"};
// Positions double as layout indexes: the first two must equal the values of c400 and c240, and
// "comum" must stay at kComum.
const char *const kLayouts[] = {"c400", "c240", "comum"};
constexpr int kComum = 2;

// Default values of the tables, when a table names none.
QString padraoBase(int tipo)
{
    // Occurrence defaults are given by member name and become ordinals in Valor; the remittance
    // default is already a code.
    switch (tipo) {
    case TabelaCodigos::tRetorno:
    case TabelaCodigos::tComando:
        return QStringLiteral("toRemessaRegistrar");
    case TabelaCodigos::tRemessa:
        return QStringLiteral("01");
    default:
        return {};
    }
}

// Gives the member's ordinal; callers take a negative result as an unknown name.
int ocorrenciaValida(const QString &nome)
{
    return MembroPorNome<RIDOzTipoOcorrencia>(nome);
}

// Loading and lookup both pass codes through here, which is what makes them meet: " 02 " becomes
// "2", "a1" becomes "A1", and an empty code stays empty.
QString normalizarCodigo(const QString &codigo)
{
    // "2" and "02" are the same numeric code.
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? QString::number(n) : codigo.trimmed().toUpper();
}

}  // namespace

int TabelaCodigos::layoutDe(const QString &texto)
{
    for (int i = 0; i < 3; ++i)
        if (texto == QLatin1String(kLayouts[i])) return i;
    return -1;
}

// Rows are applied in text order and the first faulty one throws with its line number, so a partly
// loaded table is not returned. `herdada` supplies the text of a parent table by name; without it,
// or when it returns an empty text, a "herda" row fails.
TabelaCodigos TabelaCodigos::Carregar(const QString &nome, const QString &texto,
                                      const std::function<QString(const QString &)> &herdada)
{
    TabelaCodigos t;
    t.m_nome = nome;
    QSet<QString> vistas;  // keys of this text, for duplicates (inherited rows may be overridden)
    // A text column is trimmed; written between double quotes it is kept as it stands (blanks at
    // either end are part of some banks' texts).
    const auto textoDe = [](const QString &coluna) {
        const QString t = coluna.trimmed();
        // The size test leaves a lone quote character as it is, since it would otherwise count as
        // both opening and closing quote.
        return t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"') ? t.mid(1, t.size() - 2) : t;
    };
    const QStringList linhas = texto.split(u'\n');
    for (int n = 0; n < linhas.size(); ++n) {
        QString linha = linhas[n];
        // Files with CRLF endings leave a carriage return after the split. Just that is removed,
        // not trailing tabs, so an empty last column still counts towards the number of columns.
        if (linha.endsWith(u'\r')) linha.chop(1);
        if (linha.trimmed().isEmpty() || linha.trimmed().startsWith(u'#')) continue;
        const QStringList c = linha.split(u'\t');
        const auto erro = [&](const QString &msg) {
            return ETabelaCodigos(QStringLiteral("Tabela %1, linha %2: %3").arg(nome).arg(n + 1).arg(msg));
        };
        const QString tipo = c[0].trimmed();
        // Keys carry a prefix for their kind of row, so the same code may appear under different
        // kinds, layouts or groups.
        const auto duplicada = [&](const QString &chave) {
            if (vistas.contains(chave)) throw erro(QStringLiteral("chave repetida \"%1\"").arg(chave));
            vistas.insert(chave);
        };
        const auto membro = [&](const QString &m) {
            const int o = ocorrenciaValida(m.trimmed());
            if (o < 0) throw erro(QStringLiteral("ocorrência desconhecida \"%1\"").arg(m.trimmed()));
            return o;
        };
        if (tipo == QLatin1String("herda")) {
            if (c.size() != 2) throw erro(QStringLiteral("\"herda\" pede o nome de uma tabela"));
            // The parent replaces everything loaded so far, so rows read before it would be lost.
            // Blank lines and comments above it register no key and are accepted.
            if (n != 0 && !vistas.isEmpty()) throw erro(QStringLiteral("\"herda\" vem antes das linhas"));
            const QString base = herdada ? herdada(c[1].trimmed()) : QString();
            if (base.isEmpty()) throw erro(QStringLiteral("tabela herdada desconhecida \"%1\"").arg(c[1].trimmed()));
            // The parent is parsed in full, with its own ancestors, and copied. Its keys do not
            // enter `vistas`, which lets this text override them, and the copy brings its name
            // along, so the table's own name is put back.
            const TabelaCodigos pai = Carregar(c[1].trimmed(), base, herdada);
            const QString proprio = t.m_nome;
            t = pai;
            t.m_nome = proprio;
            continue;
        }
        if (tipo == QLatin1String("motivo")) {
            if (c.size() != 4) throw erro(QStringLiteral("\"motivo\" pede grupo, código e texto"));
            const QString grupo = c[1].trimmed(), codigo = normalizarCodigo(c[2]);
            duplicada(QStringLiteral("motivo|") + grupo + u'|' + codigo);
            t.m_motivos[grupo].insert(codigo, textoDe(c[3]));
            continue;
        }
        if (tipo == QLatin1String("motivo-padrao")) {
            if (c.size() != 3) throw erro(QStringLiteral("\"motivo-padrao\" pede grupo e texto"));
            duplicada(QStringLiteral("motivo-padrao|") + c[1].trimmed());
            t.m_motivoPadrao.insert(c[1].trimmed(), textoDe(c[2]));
            continue;
        }
        // "sem": a row the inherited table has and this one drops (its key given as in the row), or a
        // member taken out of its inherited motive group ("sem", "grupo", member).
        if (tipo == QLatin1String("sem")) {
            if (c.size() == 4 && c[1].trimmed() == QLatin1String("motivo")) {
                const QString grupo = c[2].trimmed(), codigo = normalizarCodigo(c[3]);
                if (!t.m_motivos.value(grupo).contains(codigo)) throw erro(QStringLiteral("\"sem\": motivo %1 do grupo %2 não herdado").arg(codigo, grupo));
                // Uses the key a "motivo" row would register, so one text cannot both drop and
                // define the same motive. Once dropped, the code reads as the group's fallback
                // text.
                duplicada(QStringLiteral("motivo|") + grupo + u'|' + codigo);
                t.m_motivos[grupo].remove(codigo);
                continue;
            }
            if (c.size() == 3 && c[1].trimmed() == QLatin1String("grupo")) {
                const int o = membro(c[2]);
                if (!t.m_grupoDe.contains(o)) throw erro(QStringLiteral("\"sem\": %1 sem grupo herdado").arg(c[2].trimmed()));
                duplicada(QStringLiteral("grupo|") + QString::number(o));
                // Without an entry of its own the member falls to the "*" group, if there is one.
                t.m_grupoDe.remove(o);
                continue;
            }
            int k = -1;
            // value(1) gives an empty text when the row has one column, so the size check below
            // can still report it.
            for (int i = 0; i < TotalTipos; ++i)
                if (c.value(1).trimmed() == QLatin1String(kTipos[i])) k = i;
            if (c.size() != 4 || k < 0) throw erro(QStringLiteral("\"sem\" pede tipo de linha, layout e chave"));
            const int layout = layoutDe(c[2].trimmed());
            if (layout < 0) throw erro(QStringLiteral("layout desconhecido \"%1\"").arg(c[2].trimmed()));
            QString chave = c[3].trimmed();
            // The key must be converted just as the switch further down converts it when storing a
            // row, or an inherited row would not be found.
            if (k == tRetornoCod || k == tRemessa) chave = QString::number(membro(chave));
            else if (k == tEspecie) chave = chave.toUpper();
            else chave = normalizarCodigo(chave);
            // Looks in the named layout alone: a row inherited under "comum" cannot be dropped for
            // c400. After a c400 row is dropped, a "comum" row with the same key answers in its
            // place.
            if (!t.m_linhas[k][layout].contains(chave)) throw erro(QStringLiteral("\"sem\": chave \"%1\" não herdada").arg(c[3].trimmed()));
            duplicada(QStringLiteral("%1|%2|").arg(k).arg(layout) + chave);
            t.m_linhas[k][layout].remove(chave);
            continue;
        }
        if (tipo == QLatin1String("grupo")) {
            if (c.size() != 3) throw erro(QStringLiteral("\"grupo\" pede nome e ocorrências"));
            const QString grupo = c[1].trimmed();
            for (const QString &m : c[2].split(u',', Qt::SkipEmptyParts)) {
                // "*" names the group of the members that no other row places, and may be given
                // once per text.
                if (m.trimmed() == QLatin1String("*")) {
                    duplicada(QStringLiteral("grupo|*"));
                    t.m_grupoResto = grupo;
                    continue;
                }
                const int o = membro(m);
                duplicada(QStringLiteral("grupo|") + QString::number(o));
                t.m_grupoDe.insert(o, grupo);
            }
            continue;
        }
        const bool padrao = tipo == QLatin1String("padrao");
        const QString nomeTabela = padrao ? (c.size() > 1 ? c[1].trimmed() : QString()) : tipo;
        int k = -1;
        for (int i = 0; i < TotalTipos; ++i)
            if (nomeTabela == QLatin1String(kTipos[i])) k = i;
        if (k < 0) throw erro(QStringLiteral("tipo de linha desconhecido \"%1\"").arg(nomeTabela));
        // A default row has one more leading column but no key, so both forms have four: "retorno,
        // c400, 02, member" has its layout in column 1, "padrao, retorno, c400, member" in column
        // 2. The value is in column 3 either way.
        const int base = padrao ? 2 : 1;
        if (c.size() != 4) throw erro(QStringLiteral("a linha pede quatro colunas separadas por tabulação"));
        const int layout = layoutDe(c[base].trimmed());
        if (layout < 0) throw erro(QStringLiteral("layout desconhecido \"%1\"").arg(c[base].trimmed()));
        QString chave = padrao ? QString() : c[base + 1].trimmed();
        QString valor = textoDe(c[padrao ? base + 1 : base + 2]);
        // Members are kept by ordinal, codes by their numeric form.
        switch (k) {
        case tRetorno:
        case tComando:
            if (!padrao) chave = normalizarCodigo(chave);
            // Applies to default rows too, because readers of these two kinds convert the value
            // with toInt.
            valor = QString::number(membro(valor));
            break;
        case tRetornoCod:
        case tRemessa:
            if (!padrao) chave = QString::number(membro(chave));
            break;
        case tDescricao:
        case tCanal:
            if (!padrao) chave = normalizarCodigo(chave);
            break;
        case tEspecie:
            // Not normalised as a number: "02" and "2" are different keys here, and Especie looks
            // them up the same way.
            chave = chave.toUpper();
            break;
        }
        if (padrao) {
            duplicada(QStringLiteral("padrao|%1|%2").arg(k).arg(layout));
            t.m_padrao[k].insert(layout, valor);
        } else {
            duplicada(QStringLiteral("%1|%2|").arg(k).arg(layout) + chave);
            t.m_linhas[k][layout].insert(chave, valor);
        }
    }
    // Must follow the last row. A table that inherits has also copied its parent's arrays, which
    // this rebuilds from the merged rows.
    t.indexarRetorno();
    return t;
}

// Valor and the hashes are the source here; the arrays hold their answers worked out beforehand,
// with common rows and defaults already applied.
void TabelaCodigos::indexarRetorno()
{
    constexpr int kCodigos = 1000;
    for (int l : {static_cast<int>(c400), static_cast<int>(c240)}) {
        std::vector<qint16> &v = m_retornoIndexado[l];
        v.assign(kCodigos, 0);
        for (int codigo = 0; codigo < kCodigos; ++codigo) {
            bool achou = false;
            const int tipo = Valor(tRetorno, static_cast<RIDOzLayoutRemessa>(l), QString::number(codigo), &achou).toInt();
            // A default is stored as its bitwise complement, so the sign tells whether a row was
            // found: ordinal 5 is kept as 5 when found and as -6 when defaulted, and a default of
            // 0 still shows as -1.
            v[static_cast<size_t>(codigo)] = static_cast<qint16>(achou ? tipo : ~tipo);
        }
    }
    // Motive groups: every group a member names (or "*"), its numeric codes by number, each code
    // not in the group holding the group's fallback text.
    QHash<QString, int> indices;
    // Returns the group's position in m_motivoIndexado, building its texts at the first request
    // and reusing them for other members of the group; -1 stands for no group. Codes that are not
    // numbers from 0 to 999 stay in the hash alone.
    const auto indice = [&](const QString &grupo) {
        if (grupo.isEmpty()) return -1;
        const auto it = indices.constFind(grupo);
        if (it != indices.constEnd()) return *it;
        std::vector<QString> textos(kCodigos, m_motivoPadrao.value(grupo));
        const auto tabela = m_motivos.constFind(grupo);
        if (tabela != m_motivos.constEnd())
            for (auto m = tabela->constBegin(); m != tabela->constEnd(); ++m) {
                bool ok = false;
                const int n = m.key().toInt(&ok);
                if (ok && n >= 0 && n < kCodigos && m.key() == QString::number(n)) textos[static_cast<size_t>(n)] = m.value();
            }
        m_motivoIndexado.push_back(std::move(textos));
        indices.insert(grupo, static_cast<int>(m_motivoIndexado.size()) - 1);
        return static_cast<int>(m_motivoIndexado.size()) - 1;
    };
    // Drops the lists copied from a parent, since positions are handed out again from 0.
    m_motivoIndexado.clear();
    m_grupoRestoIndexado = indice(m_grupoResto);
    int maior = -1;
    for (auto it = m_grupoDe.constBegin(); it != m_grupoDe.constEnd(); ++it) maior = std::max(maior, it.key());
    // Members up to the highest one placed start with the "*" group, then the placed ones are
    // overwritten. With members 3 and 7 placed, the array has 8 entries and the other six keep the
    // "*" group. With none placed it is empty.
    m_grupoIndexado.assign(static_cast<size_t>(maior + 1), m_grupoRestoIndexado);
    for (auto it = m_grupoDe.constBegin(); it != m_grupoDe.constEnd(); ++it)
        if (it.key() >= 0) m_grupoIndexado[static_cast<size_t>(it.key())] = indice(it.value());
}

// From 0 up the result is a position in m_motivoIndexado; -1 means no group, hence no text; -2
// sends the caller to the hashes.
int TabelaCodigos::grupoIndexado(RIDOzTipoOcorrencia tipo) const
{
    const int t = static_cast<int>(tipo);
    if (t >= 0 && static_cast<size_t>(t) < m_grupoIndexado.size()) return m_grupoIndexado[static_cast<size_t>(t)];
    return m_grupoDe.contains(t) ? -2 : m_grupoRestoIndexado;
}

// The layout's own row wins over the common one. The pointer leads into the hash, so it holds
// while the table lives unchanged.
const QString *TabelaCodigos::procurar(Tipo tipo, RIDOzLayoutRemessa layout, const QString &chave) const
{
    for (int l : {static_cast<int>(layout), kComum}) {
        const QHash<QString, QString> &h = m_linhas[tipo][l];
        if (h.isEmpty()) continue;
        const auto it = h.constFind(chave);
        if (it != h.constEnd()) return &*it;
    }
    return nullptr;
}

QString TabelaCodigos::Valor(Tipo tipo, RIDOzLayoutRemessa layout, const QString &chave, bool *achou) const
{
    if (const QString *v = procurar(tipo, layout, chave)) {
        if (achou) *achou = true;
        return *v;
    }
    if (achou) *achou = false;
    // Reached when neither layout nor common has a row, so a common row beats even the layout's
    // own default.
    for (int l : {static_cast<int>(layout), kComum}) {
        const auto it = m_padrao[tipo].constFind(l);
        if (it != m_padrao[tipo].constEnd()) return *it;
    }
    // Built once, at the first query that gets this far; occurrence defaults are ordinals in text
    // form, like the stored values.
    static const QString padroes[TotalTipos] = {QString::number(ocorrenciaValida(padraoBase(tRetorno))), padraoBase(tRetornoCod),
                                                padraoBase(tRemessa), QString::number(ocorrenciaValida(padraoBase(tComando))),
                                                padraoBase(tDescricao), padraoBase(tEspecie), padraoBase(tCanal)};
    return padroes[tipo];
}

RIDOzTipoOcorrencia TabelaCodigos::CodOcorrenciaToTipo(RIDOzLayoutRemessa layout, int codigo, bool *achou) const
{
    if (layout == c400 || layout == c240) {
        const std::vector<qint16> &v = m_retornoIndexado[layout];
        if (codigo >= 0 && static_cast<size_t>(codigo) < v.size()) {
            const int n = v[static_cast<size_t>(codigo)];
            if (achou) *achou = n >= 0;
            // Undoes the complement: -6 gives back ordinal 5, with `achou` false.
            return static_cast<RIDOzTipoOcorrencia>(n >= 0 ? n : ~n);
        }
    }
    // Codes below 0 or from 1000 up are outside the array and go through the hashes, with the same
    // result rules.
    return static_cast<RIDOzTipoOcorrencia>(Valor(tRetorno, layout, QString::number(codigo), achou).toInt());
}

QString TabelaCodigos::TipoOcorrenciaToCod(RIDOzLayoutRemessa layout, RIDOzTipoOcorrencia tipo, bool *achou) const
{
    return Valor(tRetornoCod, layout, QString::number(static_cast<int>(tipo)), achou);
}

QString TabelaCodigos::TipoOcorrenciaToCodRemessa(RIDOzLayoutRemessa layout, RIDOzTipoOcorrencia tipo) const
{
    return Valor(tRemessa, layout, QString::number(static_cast<int>(tipo)));
}

RIDOzTipoOcorrencia TabelaCodigos::CodOcorrenciaToTipoRemessa(RIDOzLayoutRemessa layout, int codigo) const
{
    return static_cast<RIDOzTipoOcorrencia>(Valor(tComando, layout, QString::number(codigo)).toInt());
}

QString TabelaCodigos::TipoOcorrenciaToDescricao(RIDOzLayoutRemessa layout, RIDOzTipoOcorrencia tipo) const
{
    bool proprio = false;
    const QString codigo = TipoOcorrenciaToCod(layout, tipo, &proprio);
    // A code that came from a default is not the member's own, and describing it would give the
    // text of some other occurrence.
    if (!proprio || codigo.isEmpty()) return {};
    // A code of its own without a text of its own: the table's default text, when it has one.
    return Valor(tDescricao, layout, normalizarCodigo(codigo));
}

QString TabelaCodigos::Motivo(RIDOzTipoOcorrencia tipo, int codigo) const
{
    const int g = grupoIndexado(tipo);
    if (g >= 0 && codigo >= 0 && static_cast<size_t>(codigo) < m_motivoIndexado[static_cast<size_t>(g)].size())
        return m_motivoIndexado[static_cast<size_t>(g)][static_cast<size_t>(codigo)];
    if (g == -1) return {};
    // Covers numbers outside the array and the -2 answer.
    return Motivo(tipo, QString::number(codigo));
}

QString TabelaCodigos::Motivo(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    {
        bool ok = false;
        const int n = QStringView(codigo).trimmed().toInt(&ok);
        // The limit must equal kCodigos in indexarRetorno, because the list is indexed below
        // without a size check.
        if (ok && n >= 0 && n < 1000) {
            const int g = grupoIndexado(tipo);
            if (g >= 0) return m_motivoIndexado[static_cast<size_t>(g)][static_cast<size_t>(n)];
            if (g == -1) return {};
        }
    }
    // Codes such as "A1" arrive here and are matched without regard to case; one the group lacks
    // gets the group's fallback text.
    const QString grupo = m_grupoDe.value(static_cast<int>(tipo), m_grupoResto);
    if (grupo.isEmpty()) return {};
    const auto tabela = m_motivos.constFind(grupo);
    if (tabela != m_motivos.constEnd()) {
        const auto it = tabela->constFind(normalizarCodigo(codigo));
        if (it != tabela->constEnd()) return *it;
    }
    return m_motivoPadrao.value(grupo);
}

QString TabelaCodigos::Canal(RIDOzLayoutRemessa layout, const QString &codigo) const
{
    bool achou = false;
    const QString t = Valor(tCanal, layout, normalizarCodigo(codigo), &achou);
    // An unknown channel gives an empty text even when the table declares a default for channels.
    return achou ? t : QString();
}

QString TabelaCodigos::Especie(RIDOzLayoutRemessa layout, const QString &sigla, bool *achou) const
{
    return Valor(tEspecie, layout, sigla.trimmed().toUpper(), achou);
}

namespace {

// An unreadable resource gives an empty text, which Carregar and Embutida both take as a table
// that does not exist.
QString textoEmbutido(const QString &nome)
{
    QFile f(QStringLiteral(":/banking/tabelas/%1.tbl").arg(nome));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

}  // namespace

std::shared_ptr<const TabelaCodigos> TabelaCodigos::Embutida(const QString &nome)
{
    static QMutex trava;
    static QHash<QString, std::shared_ptr<const TabelaCodigos>> cache;
    // Held through the parse, so two threads asking for the same table do not both load it. If
    // loading throws, the lock is released and nothing is cached, so a later call tries again.
    QMutexLocker l(&trava);
    const auto it = cache.constFind(nome);
    if (it != cache.constEnd()) return *it;
    const QString texto = textoEmbutido(nome);
    if (texto.isEmpty()) throw ETabelaCodigos(QStringLiteral("Tabela de códigos \"%1\" não encontrada").arg(nome));
    // Parents are fetched as text, not through Embutida: that would lock the same non-recursive
    // mutex again and hang.
    auto t = std::make_shared<const TabelaCodigos>(Carregar(nome, texto, textoEmbutido));
    cache.insert(nome, t);
    return t;
}

const TabelaCodigos &TabelaCodigos::Base()
{
    // The static pointer keeps the table alive, so the returned reference stays valid between
    // calls.
    static const std::shared_ptr<const TabelaCodigos> base = Embutida(QStringLiteral("base"));
    return *base;
}
