/*
 * Indexes an XML text in one tolerant pass and answers reads of groups and typed fields from that
 * index, with no tree of nodes. A shared document holds the text, the element table in document
 * order and the name tables; the root, the levels and the current group are views on it, a stretch
 * of text plus a range of element indices. rGrupo narrows the view of the level above to one
 * element and makes it the current group, and the field readers search inside that group, so a
 * group has to be chosen before its fields are read. Lookups mark the elements they find, and
 * ElementosNaoLidos reports from those marks what was left unread. A process-wide hook, when set,
 * sends the text, integer and raw readers through rCampo, where it may supply the value.
 */
#include "fiscal/framework/leitor.h"

#include "fiscal/framework/codificacaoxml.h"
#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"
#include "platform/cp1252.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/exception.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <atomic>
#include <vector>

#include <cmath>
#include <cstring>
#include <mutex>

using VIRaUtil::UpperAscii;

// The element index's name tables (a named namespace: TLeitor::Doc holds them).
namespace leitorindice {
// Folds a to z and nothing else, so names that differ in the case of an accented letter stay
// different names.
inline char16_t maiuscula(char16_t u) { return (u >= 'a' && u <= 'z') ? char16_t(u - 32) : u; }

// Element names are short: they are hashed four UTF-16 units at a time, each word multiplied and its
// high half folded into the low one (the tables index by the low bits). Without regard to case, every
// unit has its 0x20 bit set first, so the two cases of an ASCII letter hash alike (and a few other
// pairs, which then only share a bucket).
template <bool semCaixa>
[[gnu::always_inline]] inline size_t hashDeNome(QStringView s)
{
    constexpr uint64_t dobra = semCaixa ? 0x0020002000200020ull : 0;
    constexpr uint64_t k = 0xff51afd7ed558ccdull;
    const char16_t *p = s.utf16();
    qsizetype n = s.size();
    // The length seeds the hash, so a short last word, padded with zeros, does not hash like a
    // longer name that really holds those units.
    uint64_t h = 0x9e3779b97f4a7c15ull ^ uint64_t(n);
    for (; n >= 4; p += 4, n -= 4) {
        uint64_t x;
        // Copied with memcpy because a view may start at an address aligned for two bytes but not
        // for eight; reading it through a uint64_t pointer would be undefined.
        std::memcpy(&x, p, sizeof x);
        h = (h ^ (x | dobra)) * k;
        h ^= h >> 32;
    }
    // One to three units remain. A name of six units is hashed as one word of four and one word
    // holding the last two in its low half.
    if (n > 0) {
        uint64_t x = p[0];
        if (n > 1)
            x |= uint64_t(p[1]) << 16;
        if (n > 2)
            x |= uint64_t(p[2]) << 32;
        h = (h ^ (x | dobra)) * k;
        h ^= h >> 32;
    }
    return size_t(h);
}
inline size_t hashNome(QStringView s) { return hashDeNome<false>(s); }
inline size_t hashNomeSemCaixa(QStringView s) { return hashDeNome<true>(s); }
// Element names are short: compared unit by unit in place.
[[gnu::always_inline]] inline bool mesmasUnidades(QStringView a, QStringView b)
{
    // Reads a.size() units from both sides, so b must hold at least as many; the callers compare
    // the sizes or cut the view first.
    const char16_t *x = a.utf16(), *y = b.utf16();
    for (qsizetype i = 0, n = a.size(); i < n; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}
inline bool igualExato(QStringView a, QStringView b)
{
    return a.size() == b.size() && mesmasUnidades(a, b);
}
inline bool igualSemCaixa(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    if (mesmasUnidades(a, b))
        return true; // as written, the usual case
    // Reached when the sizes agree but some unit differs: the names are compared again with ASCII
    // letters folded.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (maiuscula(a[i].unicode()) != maiuscula(b[i].unicode()))
            return false;
    return true;
}

// The elements of a document by name, each distinct name interned once: a name's number, and the
// elements of each number in document order, in one array (no list per name). Two numberings: the
// exact names, and the names without regard to ASCII case (each exact one belongs to one of those).
class TabelaNomes {
public:
    // The elements of one name, in document order.
    struct Lista {
        // A borrowed range of element indices in ascending order. It is valid while the array it
        // points into is neither changed nor destroyed.
        const int *b = nullptr, *e = nullptr;
        const int *begin() const { return b; }
        const int *end() const { return e; }
        qsizetype size() const { return e - b; }
        bool isEmpty() const { return b == e; }
        int at(qsizetype i) const { return b[i]; }
    };

    // `nomes(k)` is the name of element k, for k in [0, n).
    template <class F>
    void montar(int n, F nomes)
    {
        // Names get their numbers in order of first appearance: the elements a, b, a receive 0, 1,
        // 0.
        numeroDe.resize(size_t(n));
        for (int k = 0; k < n; ++k)
            numeroDe[size_t(k)] = inserir<false>(exatos, tabExatos, nomes(k));
        completar(n);
    }
    // montar with each element's exact number given (equal names, equal numbers, from 0 in order of
    // first appearance): only the first element of each number is hashed. A numbering that does not
    // hold over the names is dropped and the names numbered by montar.
    template <class F>
    void montarNumerados(int n, F nomes, std::vector<int> &&numeros)
    {
        numeroDe = std::move(numeros);
        bool vale = numeroDe.size() == size_t(n);
        int proximo = 0;
        for (int k = 0; k < n && vale; ++k) {
            const int id = numeroDe[size_t(k)];
            // A number equal to proximo claims a new name, and inserir must then return that same
            // number. For a, b, a the numbers 0, 1, 0 hold; with 0, 1, 2 the third insertion finds
            // "a" already interned as 0, the test fails and the numbering is dropped.
            if (id == proximo)
                vale = inserir<false>(exatos, tabExatos, nomes(k)) == proximo++;
            else
                vale = id >= 0 && id < proximo && igualExato(exatos[size_t(id)].nome, nomes(k));
        }
        if (!vale) {
            // The failed check has already interned some names, so both tables are emptied before
            // numbering again; montar overwrites numeroDe itself.
            exatos.clear();
            tabExatos.clear();
            montar(n, nomes);
            return;
        }
        completar(n);
    }
    // The numbers without regard to case and the element lists, once every element has its number.
    void completar(int n)
    {
        semCaixaDe.resize(exatos.size());
        for (size_t id = 0; id < exatos.size(); ++id)
            semCaixaDe[id] = inserir<true>(semCaixa, tabSemCaixa, exatos[id].nome);
        distribuir(n, exatos.size(), [&](int k) { return numeroDe[size_t(k)]; }, iniExato, elemExato);
        // The names were inserted in order of their exact number, so equal counts mean that every
        // insertion made a new entry and semCaixaDe maps each number to itself.
        if (semCaixa.size() == exatos.size()) {
            // no two names differ only in case: each number without case is the exact one
            iniSemCaixa = iniExato;
            elemSemCaixa = elemExato;
        } else {
            // An element reaches its number without case in two steps: element to exact number,
            // then exact number to the one without case. "Item" and "item" thus share one list,
            // still in document order.
            distribuir(n, semCaixa.size(), [&](int k) { return semCaixaDe[size_t(numeroDe[size_t(k)])]; },
                       iniSemCaixa, elemSemCaixa);
        }
    }
    // The number of an exact name, -1 when no element has it.
    int exato(QStringView nome) const { return procurar<false>(exatos, tabExatos, nome); }
    int semCaixaNum(QStringView nome) const { return procurar<true>(semCaixa, tabSemCaixa, nome); }
    Lista listaExata(int id) const { return lista(iniExato, elemExato, id); }
    Lista listaSemCaixa(int id) const { return lista(iniSemCaixa, elemSemCaixa, id); }
    // A name that is absent gives -1, which lista turns into an empty range, so callers need no
    // separate test.
    Lista porNome(QStringView nome) const { return listaExata(exato(nome)); }
    Lista porNomeSemCaixa(QStringView nome) const { return listaSemCaixa(semCaixaNum(nome)); }
    int quantosExatos() const { return int(exatos.size()); }
    // The exact number of element k's name.
    int numeroDoElemento(int k) const { return numeroDe[size_t(k)]; }
    QStringView nomeExato(int id) const { return exatos[size_t(id)].nome; }

private:
    // One interned name. The hash is kept so that the table can grow without reading the names
    // again and a probe can reject most mismatches before comparing text. The view requires the
    // document's text to stay alive and unchanged.
    struct Entrada {
        QStringView nome;
        size_t hash;
    };
    std::vector<Entrada> exatos, semCaixa;  // by number: a spelling of the name (a view into the text)
    std::vector<int> tabExatos, tabSemCaixa; // open addressing: number + 1, 0 when free
    std::vector<int> numeroDe;               // exact number of each element
    std::vector<int> semCaixaDe;             // the number without case of each exact one
    // The elements of number id are elem[ini[id]] up to, but not including, elem[ini[id + 1]]; ini
    // therefore has one entry more than there are names.
    std::vector<int> iniExato, elemExato, iniSemCaixa, elemSemCaixa;

    template <bool semCaixaB>
    static size_t hashDe(QStringView s)
    {
        return semCaixaB ? hashNomeSemCaixa(s) : hashNome(s);
    }
    template <bool semCaixaB>
    [[gnu::always_inline]] static int procurar(const std::vector<Entrada> &ents, const std::vector<int> &tab, QStringView nome)
    {
        // Before the first insertion there is no table, and the mask computed from its size would
        // wrap around.
        if (tab.empty())
            return -1;
        const size_t h = hashDe<semCaixaB>(nome), mascara = tab.size() - 1;
        // The probe ends because inserir keeps at least half of the slots free, so a search for an
        // absent name meets a zero. The mask works because the size is a power of two.
        for (size_t i = h & mascara;; i = (i + 1) & mascara) {
            const int v = tab[i];
            if (v == 0)
                return -1;
            const Entrada &e = ents[size_t(v - 1)];
            if (e.hash == h && (semCaixaB ? igualSemCaixa(e.nome, nome) : igualExato(e.nome, nome)))
                return v - 1;
        }
    }
    template <bool semCaixaB>
    static int inserir(std::vector<Entrada> &ents, std::vector<int> &tab, QStringView nome)
    {
        // Grows before the table would be more than half full: 64 slots take 32 names, and the
        // next call finds 64 < 2 * 33 and doubles to 128. Sizes start at 64 and double, which
        // keeps them powers of two.
        if (tab.size() < 2 * (ents.size() + 1)) {
            std::vector<int> nova(std::max<size_t>(64, tab.size() * 2), 0);
            const size_t m = nova.size() - 1;
            for (size_t id = 0; id < ents.size(); ++id) {
                // The entries are known to be distinct, so they are placed by their stored hash
                // with no comparison of names.
                size_t i = ents[id].hash & m;
                while (nova[i] != 0)
                    i = (i + 1) & m;
                nova[i] = int(id + 1);
            }
            tab.swap(nova);
        }
        const size_t h = hashDe<semCaixaB>(nome), mascara = tab.size() - 1;
        size_t i = h & mascara;
        for (;; i = (i + 1) & mascara) {
            const int v = tab[i];
            if (v == 0)
                break;
            const Entrada &e = ents[size_t(v - 1)];
            if (e.hash == h && (semCaixaB ? igualSemCaixa(e.nome, nome) : igualExato(e.nome, nome)))
                return v - 1;
        }
        // The probe stopped at the free slot i, where the name belongs. The slot receives the
        // number plus one, since zero stands for free.
        ents.push_back(Entrada{nome, h});
        tab[i] = int(ents.size());
        return int(ents.size()) - 1;
    }
    template <class F>
    static void distribuir(int n, size_t nomes, F numero, std::vector<int> &ini, std::vector<int> &elem)
    {
        // A counting sort by name number. For the numbers 0, 1, 0 the counts are {0, 2, 1}, the
        // running sums turn them into the bounds {0, 2, 3}, and elem becomes {0, 2, 1}: elements 0
        // and 2 for the first name, element 1 for the second.
        ini.assign(nomes + 1, 0);
        for (int k = 0; k < n; ++k)
            ++ini[size_t(numero(k)) + 1];
        for (size_t id = 0; id < nomes; ++id)
            ini[id + 1] += ini[id];
        elem.resize(size_t(n));
        // The write positions are a copy, because ini must keep the bounds. Elements are placed in
        // ascending order, and the binary searches over the lists depend on that.
        std::vector<int> pos(ini.begin(), ini.end() - 1);
        for (int k = 0; k < n; ++k)
            elem[size_t(pos[size_t(numero(k))]++)] = k;
    }
    static Lista lista(const std::vector<int> &ini, const std::vector<int> &elem, int id)
    {
        if (id < 0)
            return Lista();
        const int *base = elem.data();
        return Lista{base + ini[size_t(id)], base + ini[size_t(id) + 1]};
    }
};
} // namespace leitorindice
using leitorindice::TabelaNomes;
using leitorindice::maiuscula;
using leitorindice::mesmasUnidades;

namespace {

// Guards g_hook, which is read and replaced as a whole under this lock.
std::mutex g_hookMutex;
TLeitorLerValorCampoHook g_hook;
// Mirrors whether g_hook is set, so that a field read without a hook costs one atomic load and no
// lock.
std::atomic<bool> g_temHook{false};

// The tag is named in upper case, as the field formats name it.
[[noreturn]] void conteudoInvalido(QStringView tag, const QString &conteudo)
{
    throw EConvertError(
        QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(UpperAscii(tag.trimmed().toString()), conteudo));
}

// Reads len digits at a fixed position. A text that ends too early yields a shorter piece and
// counts as invalid, like a piece with other characters. An optional piece gives 0 instead of the
// exception, as for the seconds missing from "2024-01-31T10:20".
int campoNumerico(QStringView tag, const QString &c, qsizetype pos, qsizetype len, bool opcional = false,
                  bool *presente = nullptr)
{
    const QString s = c.mid(pos, len);
    if (s.size() != len || !VIRaUtil::StrIsNumber(s)) {
        if (opcional) {
            if (presente) *presente = false;
            return 0;
        }
        conteudoInvalido(tag, c);
    }
    if (presente) *presente = true;
    return s.toInt();
}

// Digits can be well formed and still name no date, such as day 31 of February; a combination the
// encoder refuses is reported with the whole content of the tag.
TDateTime montar(QStringView tag, const QString &c, int a, int m, int d, int h = 0, int n = 0, int s = 0)
{
    TDateTime out;
    if (!TDateTime::tryEncodeDateTime(a, m, d, h, n, s, 0, out))
        conteudoInvalido(tag, c);
    return out;
}

// "1.234,56" -> "1234.56": the last separator is the decimal one, the others are dropped.
bool decimalSimples(QStringView t);

// Returns false for a text that is no finite number and writes out only on success, so a caller
// has to test the result before using out.
bool normalizarDecimal(const QString &in, QString &out)
{
    const QString t = in.trimmed();
    // A plain decimal shorter than 300 characters cannot exceed the range of a double (about
    // 1.8e308), so it needs no overflow test. Longer texts go on to the parser below, which checks
    // that the value is finite.
    if (t.size() < 300 && decimalSimples(t)) {
        out = t; // already in the normal form
        return true;
    }
    // The last mark counts as the decimal one even when both marks are the same character:
    // "1.234.567" becomes "1234.567".
    qsizetype last = -1;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))
            last = i;
    QString n;
    n.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch == QLatin1Char('.') || ch == QLatin1Char(',')) {
            if (i == last) n.append(QLatin1Char('.'));
            continue;
        }
        n.append(ch);
    }
    // digits with an optional sign, decimal point and exponent: "inf" and "nan" are not numbers
    bool digito = false;
    for (const QChar ch : n) {
        if (ch.unicode() >= '0' && ch.unicode() <= '9')
            digito = true;
        else if (ch != QLatin1Char('.') && ch != QLatin1Char('+') && ch != QLatin1Char('-') &&
                 ch != QLatin1Char('e') && ch != QLatin1Char('E'))
            return false;
    }
    if (!digito)
        return false;
    // A plain decimal ("-12.50", "3") is a number; other forms are left to the double parser.
    if (n.size() < 300) {
        // The text is tested again after the separators were rewritten: "1.234,56" failed the
        // first test, but its copy "1234.56" passes here and avoids the double parser.
        qsizetype k = 0;
        if (n[0] == QLatin1Char('+') || n[0] == QLatin1Char('-'))
            ++k;
        // digits, or digits "." digits
        bool simples = k < n.size();
        qsizetype ponto = -1;
        for (const qsizetype ini = k; k < n.size(); ++k) {
            const QChar ch = n[k];
            // A point is accepted here when digits stand on both sides of it, so ".5" and "5." are
            // not plain and go on to the double parser, as does an exponent form such as "1e3".
            if (ch == QLatin1Char('.') && ponto < 0 && k > ini && k + 1 < n.size()) {
                ponto = k;
            } else if (ch.unicode() < '0' || ch.unicode() > '9') {
                simples = false;
                break;
            }
        }
        if (simples) {
            out = n;
            return true;
        }
    }
    bool ok = false;
    // The double serves to validate the text. The caller receives the text itself, so digits
    // beyond the precision of a double are kept.
    const double v = n.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = n;
    return true;
}

// A plain decimal as normalizarDecimal leaves it unchanged: an optional sign, digits, and at most one
// '.' between digits. Such a text is read as it stands, with no normalised copy.
bool decimalSimples(QStringView t)
{
    qsizetype k = 0;
    if (!t.isEmpty() && (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')))
        ++k;
    const qsizetype ini = k;
    // Refuses the empty text and a sign with nothing after it.
    if (k >= t.size())
        return false;
    bool ponto = false;
    for (; k < t.size(); ++k) {
        const char16_t u = t[k].unicode();
        // "12.5" passes; "12.", ".5" and "1.2.3" do not, because the point needs a digit before
        // it, another character after it, and no earlier point.
        if (u == '.' && !ponto && k > ini && k + 1 < t.size())
            ponto = true;
        else if (u < '0' || u > '9')
            return false;
    }
    return true;
}

// A plain decimal (decimalSimples) read as Currency::fromString reads it: four places, the fifth
// rounding the magnitude half up. False, nothing read, when its whole part is longer than this short
// way takes.
bool currencySimples(QStringView v, Currency &out)
{
    // The text must be non-empty and already accepted by decimalSimples: the first character is
    // read without a test, and what follows the sign is taken as digits and one point.
    qsizetype k = 0;
    bool neg = false;
    if (v[0] == QLatin1Char('-') || v[0] == QLatin1Char('+')) {
        neg = v[0] == QLatin1Char('-');
        k = 1;
    }
    int64_t unidades = 0;
    for (int inteiros = 0; k < v.size() && v[k] != QLatin1Char('.'); ++k) {
        // With four decimal places, fourteen whole digits stay below 10^18 and fit in int64_t.
        // Leading zeros count towards the fourteen; a longer whole part is left to
        // Currency::fromString.
        if (++inteiros > 14)
            return false;
        unidades = unidades * 10 + (v[k].unicode() - '0');
    }
    int64_t fracao = 0;
    int casas = 0, arredonda = -1;
    if (k < v.size()) {
        for (++k; k < v.size(); ++k) {
            const int d = v[k].unicode() - '0';
            // For "-12.34567" the whole part is 12, fracao becomes 3456 and the fifth digit, 7, is
            // set aside. 123456 is then rounded up to 123457 and the sign gives -123457 units,
            // that is -12.3457. Digits after the fifth have no effect.
            if (casas < Currency::kScale) {
                fracao = fracao * 10 + d;
                ++casas;
            } else if (arredonda < 0) {
                arredonda = d;
            }
        }
    }
    // Missing places are filled with zeros: for "1.5" fracao goes from 5 to 5000, giving 15000
    // units.
    for (; casas < Currency::kScale; ++casas)
        fracao *= 10;
    int64_t r = unidades * Currency::kOne + fracao;
    if (arredonda >= 5)
        ++r;
    // The sign is applied after rounding, so halves move away from zero for negative values too.
    out = Currency::fromRaw(neg ? -r : r);
    return true;
}

// Reads a whole number whose last casas digits are the decimals. With two places "1234" gives
// "12.34", and "5" is first padded to "005" and gives "0.05". The padding guarantees one digit
// before the point.
QString decimalDeInteiro(const QString &c, int casas)
{
    QString dig = VIRaUtil::OnlyNumber(c);
    bool neg = c.trimmed().startsWith(QLatin1Char('-'));
    if (dig.size() < casas + 1)
        dig = QString(casas + 1 - dig.size(), QLatin1Char('0')) + dig;
    return (neg ? QStringLiteral("-") : QString()) + dig.left(dig.size() - casas) + QLatin1Char('.') + dig.right(casas);
}

} // namespace

void SetOnLeitorLerValorCampo(TLeitorLerValorCampoHook hook)
{
    std::lock_guard<std::mutex> g(g_hookMutex);
    g_hook = std::move(hook);
    // Taken from g_hook, because the parameter has just been moved from. Passing an empty hook
    // switches the detour off again.
    g_temHook = bool(g_hook);
}

// ---------------------------------------------------------------------------------------------------
// The element index of a document: one pass over the text.

struct TLeitor::Doc {
    using Elem = TLeitor::ElementoXml;
    // One attribute of a start tag. The name is a view and the value a pair of offsets into the
    // document's text; the value is as written, with its entities not decoded.
    struct Atributo {
        QStringView nome;
        qsizetype valorIni = 0, valorFim = 0; // the value between its quotes
    };

    Doc();
    ~Doc();
    Doc(const Doc &) = delete;
    Doc &operator=(const Doc &) = delete;
    static QVector<Elem> &reserva();

    // Names, offsets and views refer to this text, so it must not change once the document has
    // been indexed.
    QString text;
    // Ordered by start tag, so ini ascends and the descendants of element k are exactly k + 1 to
    // its ultimoDesc. The binary searches by position and the skipping of whole subtrees rely on
    // this order.
    QVector<Elem> elems;
    // The fixed-tag places hold raw pointers into a document's name table and recognise the
    // document by this number. An address would not do, as a new document can be created where an
    // old one was freed.
    quint64 serie = proximaSerie(); // one per document made in the process (fixed tags' places)
    static quint64 proximaSerie()
    {
        static std::atomic<quint64> n{0};
        return ++n;
    }
    TabelaNomes nomes;      // elements by exact name and by name without regard to ASCII case
    // Filled by assinaturas with element indices; nomesCobertos holds the names of those same
    // elements, so rGrupo can pass over most names with one lookup.
    QSet<int> cobertos;                        // elements an enveloped signature covers
    QSet<QString> nomesCobertos;
    QSet<QString> nomesRecusados;              // a signed element with a second one of its name beside it
    bool temPrefixos = false;                  // some element name has a namespace prefix
    // Mutable because documents are shared as const while readers still leave marks. Readers that
    // share a document share its marks. It stays empty until the first mark.
    mutable std::vector<char> lidos;           // elements a group or field reading found

    [[gnu::always_inline]] void marcarLido(int i) const
    {
        // The usual path stores one byte. It is taken once the table has the size of elems; the
        // first mark goes through marcarLidoSemTabela, which creates the table.
        if (size_t(i) < lidos.size() && lidos.size() == size_t(elems.size())) {
            lidos[size_t(i)] = 1;
            return;
        }
        marcarLidoSemTabela(i);
    }
    void marcarLidoSemTabela(int i) const
    {
        if (lidos.size() != size_t(elems.size()))
            lidos.resize(size_t(elems.size()));
        if (i >= 0 && size_t(i) < lidos.size())
            lidos[size_t(i)] = 1;
    }

    // (an element's name lies inside the text and is never empty: a view made in place)
    QStringView nome(int i) const
    {
        // The name starts right after the '<' at ini and ends at nomeFim, so a namespace prefix is
        // part of it.
        const Elem &e = elems[i];
        return QStringView(text.constData() + e.ini + 1, e.nomeFim - e.ini - 1);
    }
    QVector<Atributo> atributos(int i) const;
    QString valorAtributo(int i, QStringView nome) const; // raw, empty when absent
    QString bruto(int i) const;                           // the content as written, trimmed
    QString dados(int i) const;                           // the character data, trimmed
    // The content, trimmed, as a view when it is plain text (no markup, no entity): then it is its
    // own character data. False when dados() must decode it.
    bool dadosSimples(int i, QStringView &v) const;
    void indexar();
    void indexarNomes(std::vector<int> *numeros = nullptr);
    void assinaturas();
};

namespace {
// TrimCtlView, in place for the usual text that has nothing to trim.
[[gnu::always_inline]] inline QStringView aparado(QStringView t)
{
    // Characters up to 32 count as blanks, so looking at the two ends is enough to know that
    // nothing has to be cut.
    if (t.isEmpty() || (t.front().unicode() > 32 && t.back().unicode() > 32))
        return t;
    return VIRaUtil::TrimCtlView(t);
}
inline bool branco(QChar c) { return c.unicode() == ' ' || c.unicode() == '\t' || c.unicode() == '\r' || c.unicode() == '\n'; }
// A wider test than branco: control characters also end a name, while branco accepts just the four
// XML blanks.
inline bool fimDeNome(QChar c) { return c.unicode() <= 32 || c == QLatin1Char('>') || c == QLatin1Char('/'); }

// Where the '>' that ends a tag or a declaration is, from k on, over quoted values (and the brackets
// of an internal subset in a declaration); a '<' outside quotes ends a start tag early.
qsizetype fimDaMarcacao(const QString &t, qsizetype k, bool declaracao)
{
    // Returns the position of the closing '>', the position of a '<' that cuts a start tag short,
    // or the length of the text when neither comes. Callers must tell these three cases apart.
    const qsizetype n = t.size();
    int colchetes = 0;
    QChar aspa;
    for (; k < n; ++k) {
        const QChar c = t[k];
        // Inside quotes nothing but the same quote counts, so the '>' in a="x>y" does not end the
        // tag, and an apostrophe inside double quotes is plain text.
        if (!aspa.isNull()) {
            if (c == aspa) aspa = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspa = c;
        } else if (declaracao && c == QLatin1Char('[')) {
            ++colchetes;
        } else if (declaracao && c == QLatin1Char(']')) {
            --colchetes;
        } else if (c == QLatin1Char('>') && colchetes <= 0) {
            break;
        } else if (!declaracao && c == QLatin1Char('<')) {
            break;
        }
    }
    return k;
}

QStringView localDe(QStringView nome)
{
    // "ds:Signature" gives "Signature"; a name without a colon is returned whole.
    const qsizetype p = nome.indexOf(QLatin1Char(':'));
    return p < 0 ? nome : nome.mid(p + 1);
}
} // namespace

// The element table of the last document a thread let go is kept for the next one: a document of a
// few hundred kilobytes would otherwise take and give back its largest block on every read.
QVector<TLeitor::Doc::Elem> &TLeitor::Doc::reserva()
{
    // One table per thread, so it is handed over without a lock.
    thread_local QVector<Elem> r;
    return r;
}

TLeitor::Doc::Doc() = default;

TLeitor::Doc::~Doc()
{
    constexpr qsizetype kGuardar = qsizetype(1) << 16; // elements (about 3.5 MB)
    QVector<Elem> &r = reserva();
    // The table replaces the kept one when it is larger, so the best capacity survives, and the
    // upper limit stops one huge document from holding its memory for the rest of the thread's
    // life.
    if (elems.capacity() > r.capacity() && elems.capacity() <= kGuardar) {
        elems.clear();
        // The smaller table that was kept until now goes into elems and is released with this
        // document.
        r.swap(elems);
    }
}

void TLeitor::Doc::indexar()
{
    const QString &t = text;
    const qsizetype n = t.size();
    // Indices of the elements still open, outermost first; the last one is the parent of the next
    // start tag.
    QVector<int> pilha;
    // One element per 24 characters is an estimate of the capacity. A wrong guess costs memory or
    // a reallocation but does not change the index.
    if (elems.capacity() < n / 24) {
        if (reserva().capacity() >= n / 24)
            elems.swap(reserva());
        else
            elems.reserve(n / 24);
    }
    qsizetype i = t.indexOf(QLatin1Char('<'));
    // At each turn i stands on a '<', and each branch sets prox beyond it, which makes the loop
    // end. Text between two marks is passed over by the search for the next '<'.
    while (i >= 0 && i < n) {
        const QStringView resto = QStringView(t).mid(i);
        qsizetype prox = i + 1;
        const char16_t seg = i + 1 < n ? t[i + 1].unicode() : 0; // what follows '<' tells the markup
        if (seg == '!' && resto.startsWith(QLatin1String("<!--"))) {
            // Tags inside a comment must not become elements, so the search goes straight to its
            // end; an unterminated comment takes the rest of the text.
            const qsizetype e = t.indexOf(QLatin1String("-->"), i + 4);
            prox = e < 0 ? n : e + 3;
        } else if (seg == '!' && resto.startsWith(QLatin1String("<![CDATA["))) {
            // The content of a CDATA section is data: a '<' inside it opens no element.
            const qsizetype e = t.indexOf(QLatin1String("]]>"), i + 9);
            prox = e < 0 ? n : e + 3;
        } else if (seg == '?') {
            const qsizetype e = t.indexOf(QLatin1String("?>"), i + 2);
            prox = e < 0 ? n : e + 2;
        } else if (seg == '!') {
            // a declaration (DOCTYPE): to its '>', over quoted texts and an internal subset
            const qsizetype k = fimDaMarcacao(t, i + 2, true);
            prox = k < n ? k + 1 : n;
        } else if (seg == '/') {
            qsizetype k = i + 2;
            while (k < n && !fimDeNome(t[k])) ++k;
            const QStringView nomeFecha = QStringView(t).mid(i + 2, k - i - 2);
            while (k < n && branco(t[k])) ++k;
            if (k >= n || t[k] != QLatin1Char('>')) {
                prox = k; // not an end tag: text
            } else {
                prox = k + 1;
                int alvo = -1;
                // The end tag closes the innermost open element of exactly that name. In
                // "<a><b></a>" it skips b and finds a; b then ends where "</a>" begins, without
                // fechado, and the readers treat it as having no content. An end tag that matches
                // nothing open is ignored.
                for (int p = int(pilha.size()) - 1; p >= 0; --p) {
                    if (nome(pilha[p]) == nomeFecha) {
                        alvo = p;
                        break;
                    }
                }
                if (alvo >= 0) {
                    // elements left open inside it end where it ends, unclosed
                    while (int(pilha.size()) > alvo + 1) {
                        const int aberto = pilha.takeLast();
                        Elem &e = elems[aberto];
                        e.iniFecha = i;
                        e.fim = i;
                        e.ultimoDesc = int(elems.size()) - 1;
                    }
                    const int fechado = pilha.takeLast();
                    Elem &e = elems[fechado];
                    // The content ends before the '<' of the end tag, while the element itself
                    // ends after its '>'. The last element added so far is the last descendant.
                    e.iniFecha = i;
                    e.fim = prox;
                    e.fechado = true;
                    e.ultimoDesc = int(elems.size()) - 1;
                }
            }
        } else {
            qsizetype k = i + 1;
            while (k < n && !fimDeNome(t[k])) ++k;
            if (k == i + 1) {
                prox = i + 1; // "<" followed by a blank or '>': text
            } else {
                Elem e;
                e.ini = i;
                e.nomeFim = k;
                k = fimDaMarcacao(t, k, false); // attributes: quoted values may hold '>'
                if (k >= n || t[k] == QLatin1Char('<')) {
                    // The scan resumes at the '<' that cut the tag short, so the markup starting
                    // there is still indexed.
                    prox = k; // an unterminated start tag is no element
                } else {
                    e.fimAbre = k + 1;
                    // fimDaMarcacao stepped over quoted values, so a '/' right before the '>'
                    // belongs to the tag and not to an attribute value.
                    e.vazio = t[k - 1] == QLatin1Char('/');
                    e.pai = pilha.isEmpty() ? -1 : pilha.last();
                    const int idx = int(elems.size());
                    if (e.vazio) {
                        // An element closed in its own tag has an empty content range, is its own
                        // last descendant and does not go on the stack.
                        e.iniFecha = e.fimAbre;
                        e.fim = e.fimAbre;
                        e.fechado = true;
                        e.ultimoDesc = idx;
                        elems.append(e);
                    } else {
                        // Appended before its end is known: its index must precede those of its
                        // children, and the end fields are filled in when the end tag, or the end
                        // of the text, is reached.
                        elems.append(e);
                        pilha.append(idx);
                    }
                    prox = k + 1;
                }
            }
        }
        i = prox < n ? t.indexOf(QLatin1Char('<'), prox) : -1;
    }
    // Elements still open when the text runs out end there without being marked closed; rGrupo
    // skips them when it counts items.
    while (!pilha.isEmpty()) {
        Elem &e = elems[pilha.takeLast()];
        e.iniFecha = n;
        e.fim = n;
        e.ultimoDesc = int(elems.size()) - 1;
    }
    indexarNomes();
}

void TLeitor::Doc::indexarNomes(std::vector<int> *numeros)
{
    if (numeros)
        nomes.montarNumerados(int(elems.size()), [this](int k) { return nome(k); }, std::move(*numeros));
    else
        nomes.montar(int(elems.size()), [this](int k) { return nome(k); });
    // Each distinct name is looked at once rather than each element, and the loop stops at the
    // first prefix. The flag lets rGrupo skip its search by prefix in a document without prefixes.
    for (int id = 0; id < nomes.quantosExatos() && !temPrefixos; ++id)
        temPrefixos = nomes.nomeExato(id).contains(QLatin1Char(':'));
}

QVector<TLeitor::Doc::Atributo> TLeitor::Doc::atributos(int i) const
{
    // Parses the start tag anew on each call; nothing is cached, so loops over many elements pay
    // for it each time.
    QVector<Atributo> r;
    const Elem &e = elems[i];
    // The position of the tag's '>', which the scan must not pass.
    const qsizetype fim = e.fimAbre - 1;
    qsizetype k = e.nomeFim;
    while (k < fim) {
        while (k < fim && (branco(text[k]) || text[k] == QLatin1Char('/'))) ++k;
        const qsizetype ini = k;
        while (k < fim && !branco(text[k]) && text[k] != QLatin1Char('=') && text[k] != QLatin1Char('/')) ++k;
        // No name starts here, as with a stray '='. One character is skipped so that the loop
        // advances.
        if (k == ini) {
            ++k;
            continue;
        }
        Atributo a;
        a.nome = QStringView(text).mid(ini, k - ini);
        while (k < fim && branco(text[k])) ++k;
        if (k >= fim || text[k] != QLatin1Char('='))
            continue; // a name without a value
        ++k;
        while (k < fim && branco(text[k])) ++k;
        // A value without quotes is not recorded; its text is then scanned as if it were a name
        // without a value.
        if (k >= fim || (text[k] != QLatin1Char('"') && text[k] != QLatin1Char('\'')))
            continue;
        const QChar aspa = text[k];
        const qsizetype f = text.indexOf(aspa, k + 1);
        // Without a matching quote before the end of the tag the rest cannot be split reliably, so
        // the attributes found so far are returned.
        if (f < 0 || f > fim)
            break;
        a.valorIni = k + 1;
        a.valorFim = f;
        r.append(a);
        k = f + 1;
    }
    return r;
}

QString TLeitor::Doc::valorAtributo(int i, QStringView nomeAtrib) const
{
    for (const Atributo &a : atributos(i))
        if (a.nome == nomeAtrib)
            return text.mid(a.valorIni, a.valorFim - a.valorIni);
    return QString();
}

QString TLeitor::Doc::bruto(int i) const
{
    const Elem &e = elems[i];
    // Elements closed in their own tag and elements left open both read as empty; the callers
    // cannot tell the two apart from the result.
    if (e.vazio || !e.fechado)
        return QString();
    return VIRaUtil::TrimCtl(QStringView(text).mid(e.fimAbre, e.iniFecha - e.fimAbre));
}

bool TLeitor::Doc::dadosSimples(int i, QStringView &v) const
{
    const Elem &e = elems[i];
    // True with a null view means there is nothing to read, so true alone does not prove that the
    // element has text. A non-empty view points into the document and lives as long as it does.
    if (e.vazio || !e.fechado) {
        v = QStringView();
        return true;
    }
    const QStringView c(text.constData() + e.fimAbre, e.iniFecha - e.fimAbre);
    for (QChar ch : c)
        if (ch == QLatin1Char('<') || ch == QLatin1Char('&'))
            return false;
    v = aparado(c);
    return true;
}

QString TLeitor::Doc::dados(int i) const
{
    const Elem &e = elems[i];
    if (e.vazio || !e.fechado)
        return QString();
    const QStringView c = QStringView(text).mid(e.fimAbre, e.iniFecha - e.fimAbre);
    bool marcacao = false, entidade = false; // one pass over the (short) content
    for (QChar ch : c) {
        // Markup settles which path is taken, so the scan can stop; an entity does not, since a
        // '<' may still follow.
        if (ch == QLatin1Char('<')) {
            marcacao = true;
            break;
        }
        if (ch == QLatin1Char('&'))
            entidade = true;
    }
    if (!marcacao) {
        if (!entidade)
            return aparado(c).toString();
        QString out;
        // Trimmed after decoding, so blanks that entities produce at the ends are removed as well.
        DecodificarEntidadesXML(c, out);
        return VIRaUtil::TrimCtl(out);
    }
    // character data: text decoded, CDATA as written, comments and processing instructions left
    // out; the markup of child elements stays as written
    QString out;
    const qsizetype n = c.size();
    qsizetype k = 0;
    // Each turn decodes the text up to the next '<' and then handles one piece of markup. The loop
    // relies on DecodificarEntidadesXML appending to out. "x<b>1 &amp; 2</b>" becomes "x<b>1 &
    // 2</b>".
    while (k < n) {
        qsizetype lt = c.indexOf(QLatin1Char('<'), k);
        if (lt < 0) lt = n;
        DecodificarEntidadesXML(c.mid(k, lt - k), out);
        if (lt >= n)
            break;
        const QStringView resto = c.mid(lt);
        if (resto.startsWith(QLatin1String("<!--"))) {
            const qsizetype f = c.indexOf(QLatin1String("-->"), lt + 4);
            k = f < 0 ? n : f + 3;
        } else if (resto.startsWith(QLatin1String("<![CDATA["))) {
            const qsizetype f = c.indexOf(QLatin1String("]]>"), lt + 9);
            // CDATA is copied without decoding: "<![CDATA[a&amp;b]]>" gives "a&amp;b". An
            // unterminated section gives everything up to the end of the content.
            out.append(c.mid(lt + 9, (f < 0 ? n : f) - lt - 9));
            k = f < 0 ? n : f + 3;
        } else if (resto.startsWith(QLatin1String("<?"))) {
            const qsizetype f = c.indexOf(QLatin1String("?>"), lt + 2);
            k = f < 0 ? n : f + 2;
        } else {
            const qsizetype f = c.indexOf(QLatin1Char('>'), lt);
            const qsizetype ate = f < 0 ? n : f + 1;
            out.append(c.mid(lt, ate - lt));
            k = ate;
        }
    }
    return VIRaUtil::TrimCtl(out);
}

// Enveloped signatures: the element each Reference names by its Id is covered; a second element of
// the covered name under the signed element's envelope makes that name refused.
void TLeitor::Doc::assinaturas()
{
    // Pairs of indices: a Signature element followed by the first Reference inside it, which is
    // why the loop below advances by two.
    QVector<int> refs;
    // Walks the distinct names and not the elements, so a document without signatures is dismissed
    // cheaply, and names with any prefix are recognised by their local part.
    for (int id = 0; id < nomes.quantosExatos(); ++id) {
        if (localDe(nomes.nomeExato(id)) != QLatin1String("Signature"))
            continue;
        for (int sig : nomes.listaExata(id)) {
            for (int k = sig + 1; k <= elems[sig].ultimoDesc; ++k) {
                if (localDe(nome(k)) == QLatin1String("Reference")) {
                    refs.append(sig);
                    refs.append(k);
                    break;
                }
            }
        }
    }
    // The Id table below parses the attributes of every element, so it is built only when some
    // signature holds a Reference.
    if (refs.isEmpty())
        return;
    QHash<QString, int> porId;
    for (int k = 0; k < elems.size(); ++k) {
        for (const Atributo &a : atributos(k)) {
            if (a.nome == QLatin1String("Id") || a.nome == QLatin1String("id") || a.nome == QLatin1String("ID")) {
                porId.insert(text.mid(a.valorIni, a.valorFim - a.valorIni).trimmed(), k);
                break;
            }
        }
    }
    for (qsizetype r = 0; r + 1 < refs.size(); r += 2) {
        const int sig = refs[r];
        const QString uri = valorAtributo(refs[r + 1], u"URI").trimmed();
        // References of the form "#Id" are followed; others mark nothing in this document.
        if (!uri.startsWith(QLatin1Char('#')))
            continue;
        const auto it = porId.constFind(uri.mid(1));
        if (it == porId.cend())
            continue;
        const int coberto = it.value();
        cobertos.insert(coberto);
        const QString nm = nome(coberto).toString();
        nomesCobertos.insert(nm);
        int envelope = elems[sig].pai;
        // The envelope is the parent of the Signature when the covered element lies inside it.
        // Otherwise, or when the Signature is the outermost element, the parent of the covered
        // element is used.
        if (envelope < 0 || coberto < envelope || coberto > elems[envelope].ultimoDesc)
            envelope = elems[coberto].pai;
        if (envelope < 0)
            continue;
        int mesmos = 0;
        const TabelaNomes::Lista lista = nomes.porNome(nm);
        if (lista.isEmpty())
            continue;
        for (int k : lista)
            if (k >= envelope && k <= elems[envelope].ultimoDesc)
                ++mesmos;
        // The covered element is itself in the count, so two are needed before the name is
        // refused. rGrupo throws when it is asked for such a name.
        if (mesmos > 1)
            nomesRecusados.insert(nm);
    }
}

std::shared_ptr<const TLeitor::Doc> TLeitor::makeDoc(const QString &texto)
{
    auto d = std::make_shared<Doc>();
    // The order matters: the index reads the text, the name table holds views into it, and the
    // signatures are looked up through that name table.
    d->text = texto;
    d->indexar();
    d->assinaturas();
    return d;
}

std::shared_ptr<const TLeitor::Doc> TLeitor::makeDoc(const QString &texto, QVector<ElementoXml> &&elementos,
                                                    std::vector<int> *numeros)
{
    auto d = std::make_shared<Doc>();
    d->text = texto;
    // The table is taken over as it stands, so it must describe exactly this text, in the order of
    // the start tags. The name numbers are optional, and montarNumerados compares them with the
    // names.
    d->elems = std::move(elementos);
    d->indexarNomes(numeros);
    d->assinaturas();
    return d;
}

QVector<TLeitor::ElementoXml> TLeitor::IndiceDoTexto(const QString &texto)
{
    return makeDoc(texto)->elems;
}

QVector<TLeitor::ElementoXml> TLeitor::IndiceVazio()
{
    QVector<ElementoXml> r;
    // Hands out the thread's kept table, emptied, so a caller that fills it and passes it to
    // SetArquivoIndexado reuses its memory. The table is offered back when that document is
    // destroyed.
    r.swap(Doc::reserva());
    r.clear();
    return r;
}

void TLeitor::SetArquivoIndexado(const QString &texto, QVector<ElementoXml> &&elementos)
{
    FArquivo = makeDoc(texto, std::move(elementos), nullptr);
    FRaiz = wholeView(FArquivo);
}

void TLeitor::SetArquivoIndexado(const QString &texto, QVector<ElementoXml> &&elementos,
                                 std::vector<int> &&numerosDosNomes)
{
    FArquivo = makeDoc(texto, std::move(elementos), &numerosDosNomes);
    FRaiz = wholeView(FArquivo);
}

TLeitor::View TLeitor::wholeView(const std::shared_ptr<const Doc> &doc)
{
    // The end of the text is exclusive while the last element is inclusive. A document without
    // elements gets the range 0 to -1, over which the loops do not run.
    return View{doc, 0, doc->text.size(), 0, int(doc->elems.size()) - 1};
}

QString TLeitor::View::text() const
{
    if (empty())
        return QString();
    // A view of the whole text returns the shared string, with no copy of its characters.
    if (begin == 0 && end == doc->text.size())
        return doc->text;
    return doc->text.mid(begin, end - begin);
}

// Levels run from 0, the root, to 10. The empty document means that FArquivo is not null before a
// text is set.
TLeitor::TLeitor() : FArquivo(makeDoc(QString())), FNivel(11), FItemCache(11)
{
    FRaiz = wholeView(FArquivo);
}

TLeitor::~TLeitor() = default;

QString TLeitor::Arquivo() const { return FRaiz.begin == 0 && FRaiz.end == FArquivo->text.size() ? FArquivo->text : FRaiz.text(); }

void TLeitor::SetArquivo(const QString &texto)
{
    FArquivo = makeDoc(texto);
    FRaiz = wholeView(FArquivo);
}

bool TLeitor::SetArquivoElemento(const TLeitor &origem, qsizetype inicio)
{
    const std::shared_ptr<const Doc> &d = origem.FArquivo;
    const auto it = std::lower_bound(d->elems.cbegin(), d->elems.cend(), inicio,
                                     [](const Doc::Elem &e, qsizetype p) { return e.ini < p; });
    // The position is counted from the start of the whole document, not from the root of origem,
    // and must be exactly where a closed element starts. On failure the reader keeps its present
    // state.
    if (it == d->elems.cend() || it->ini != inicio || !it->fechado)
        return false;
    const int k = int(it - d->elems.cbegin());
    // The document is shared, not copied or parsed again, so the marks of elements read are shared
    // with origem too. The group is dropped because it referred to the former text.
    FArquivo = d;
    FRaiz = View{d, it->ini, it->fim, k, it->ultimoDesc};
    FGrupo = View();
    return true;
}

void TLeitor::SetArquivoTrecho(const TLeitor &origem, qsizetype inicio, qsizetype fim)
{
    const std::shared_ptr<const Doc> &d = origem.FArquivo;
    // Here the positions are relative to the root of origem. They are clamped to that root, and an
    // end before the start gives an empty stretch.
    const qsizetype ini = std::clamp(origem.FRaiz.begin + inicio, origem.FRaiz.begin, origem.FRaiz.end);
    const qsizetype ate = std::clamp(origem.FRaiz.begin + fim, ini, origem.FRaiz.end);
    auto primeiroEm = [&](qsizetype p) {
        return int(std::lower_bound(d->elems.cbegin(), d->elems.cend(), p,
                                    [](const Doc::Elem &e, qsizetype q) { return e.ini < q; }) -
                   d->elems.cbegin());
    };
    FArquivo = d;
    // The range covers elements whose start tag begins inside the stretch: from the first one at
    // or after ini to the last one before ate.
    FRaiz = View{d, ini, ate, primeiroEm(ini), primeiroEm(ate) - 1};
    FGrupo = View();
}

bool TLeitor::TrechoDoGrupo(qsizetype &inicio, qsizetype &fim) const
{
    // The group can belong to another document, for instance after SetGrupo with a different text
    // or after a new SetArquivo; it then has no position in the root, and the two outputs are left
    // untouched.
    if (FGrupo.empty() || FGrupo.doc != FArquivo || FGrupo.begin < FRaiz.begin || FGrupo.end > FRaiz.end)
        return false;
    inicio = FGrupo.begin - FRaiz.begin;
    fim = FGrupo.end - FRaiz.begin;
    return true;
}

QString TLeitor::Grupo() const { return FGrupo.text(); }

void TLeitor::SetGrupo(const QString &texto)
{
    // A group equal to the root's text reuses the existing index. Another text is parsed into a
    // document of its own, whose marks do not count in the ElementosNaoLidos of this one.
    if (QStringView(FArquivo->text).mid(FRaiz.begin, FRaiz.end - FRaiz.begin) == texto) {
        FGrupo = FRaiz;
        return;
    }
    FGrupo = wholeView(makeDoc(texto));
}

QString TLeitor::Nivel(int nivel) const
{
    if (nivel == 0)
        return Arquivo();
    if (nivel < 0 || nivel >= FNivel.size())
        return QString();
    return FNivel[nivel].text();
}

bool TLeitor::CarregarArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, f.errorString()));
    const QString texto = CodificacaoXML::Decodificar(f.readAll());
    // TStringList.LoadFromFile + Text: every line ended by CR LF
    QString out;
    out.reserve(texto.size() + 16);
    qsizetype start = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        // CR, LF and CR LF each count as one line end: "a\nb" becomes "a\r\nb\r\n". Offsets
        // reported later therefore refer to this rewritten text and not to the bytes of the file.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out += QStringView(texto).mid(start, i - start);
            out += QLatin1String("\r\n");
            if (c == QLatin1Char('\r') && i + 1 < n && texto[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // A last line without a line end receives one too; an empty file stays empty.
    if (start < n) {
        out += QStringView(texto).mid(start);
        out += QLatin1String("\r\n");
    }
    SetArquivo(out);
    return true;
}

bool TLeitor::CarregarArquivo(QTextStream &stream)
{
    // Unlike reading by path, the line ends of a stream are kept as readAll delivers them.
    SetArquivo(stream.readAll());
    return true;
}

QString TLeitor::rExtrai(int nivel, const QString &tagInicio, const QString &tagFim, int item)
{
    return rGrupo(nivel, tagInicio, tagFim, item) ? FGrupo.text() : QString();
}

bool TLeitor::rGrupo(int nivel, const QString &tagInicio, const QString &tagFim, int item)
{
    return rGrupo(nivel, QStringView(tagInicio), QStringView(tagFim), item);
}

bool TLeitor::rGrupo(int nivel, QStringView tagInicio, QStringView tagFim, int item)
{
    // Level 0 is the root and cannot be chosen by a tag, so the accepted levels are 1 to 10.
    if (nivel < 1 || nivel >= FNivel.size())
        return false;
    const QStringView ini = aparado(tagInicio);
    // The end tag names the element that is counted; the start tag text may hold more than a name
    // and is matched later against the markup. A blank end tag means the same text as the start.
    const QStringView fimTexto = aparado(tagFim).isEmpty() ? ini : aparado(tagFim);

    // Level 0 is refreshed on each call, since the root may have been replaced since the previous
    // one.
    atribuir(FNivel[0], FRaiz);
    const View &base = FNivel[nivel - 1]; // not the level written below (nivel >= 1)
    // Emptied before the search, so that after a search that fails, field reads find nothing
    // instead of answering from the previous group.
    esvaziar(FGrupo);
    if (base.empty() || ini.isEmpty() || item < 1)
        return false;
    const Doc &d = *base.doc;

    // Keeps the name up to the first blank: "det nItem" searches for elements named "det".
    qsizetype b = 0;
    while (b < fimTexto.size() && !branco(fimTexto[b])) ++b;
    const QStringView fimNome = fimTexto.left(b);
    if (!d.nomesRecusados.isEmpty() && d.nomesRecusados.contains(fimNome.toString()))
        throw DURIvOReDedodadur(QStringLiteral("XML recusado: mais de um grupo <%1> junto ao grupo assinado").arg(fimNome));

    // Candidates for the end tag: elements of that name, or of that prefix ("</soap:"), in the base.
    std::vector<int> prefixados;
    TabelaNomes::Lista lista = d.nomes.porNome(fimNome);
    const bool porPrefixo = lista.isEmpty();
    if (porPrefixo && d.temPrefixos) {
        const QString prefixo = fimNome.toString() + QLatin1Char(':');
        for (int k = base.elo; k <= base.ehi; ++k)
            if (d.nome(k).startsWith(prefixo))
                prefixados.push_back(k);
        // The list points into prefixados, so that vector must stay alive and unchanged until the
        // search is over.
        lista = TabelaNomes::Lista{prefixados.data(), prefixados.data() + prefixados.size()};
    }
    // Where a signature covers elements of this name in the base, only those are read.
    bool soCobertos = false;
    if (!d.nomesCobertos.isEmpty() && d.nomesCobertos.contains(fimNome.toString())) {
        for (int k : lista)
            if (k >= base.elo && k <= base.ehi && d.cobertos.contains(k)) {
                soCobertos = true;
                break;
            }
    }

    // Items before the one asked: continue from the previous call when it read the item before.
    // (The cache's document is compared by owner: a weak reference keeps its owner's identity.)
    ItemCache &cache = FItemCache[nivel];
    const bool mesmoDoc = !cache.doc.owner_before(base.doc) && !base.doc.owner_before(cache.doc);
    // Lists hold the elements of the whole document; the search starts at the first one inside the
    // base.
    qsizetype pos = std::lower_bound(lista.begin(), lista.end(), base.elo) - lista.begin();
    // The last element index already consumed by earlier items. Candidates up to it are
    // descendants of a counted item and are not items themselves.
    int depoisDe = base.elo - 1;
    int feitos = 0;
    // The cache holds the state just before the cached item was accepted. After item 2, a request
    // for item 3 starts at the position of item 2 with feitos at 1, counts it and takes the next,
    // so a loop over the items does not restart each time. Another base, tag or document, or an
    // earlier item, starts from the beginning.
    if (item > 1 && mesmoDoc && cache.elo == base.elo && cache.ehi == base.ehi
        && cache.tagFim == fimTexto && cache.item <= item && cache.item >= 1 && !porPrefixo) {
        pos = cache.posLista;
        depoisDe = cache.depoisDe;
        feitos = cache.item - 1;
    }
    int achado = -1;
    for (; pos < lista.size(); ++pos) {
        const int k = lista.at(pos);
        if (k > base.ehi)
            break;
        if (k <= depoisDe || !d.elems[k].fechado || (soCobertos && !d.cobertos.contains(k)))
            continue; // nested in the previous item, unclosed, or not the signed one
        if (feitos + 1 == item) {
            achado = k;
            break;
        }
        ++feitos;
        // Skips the whole subtree of a counted item: in "<a><a/></a><a/>" the second item is the
        // last element, not the nested one.
        depoisDe = d.elems[k].ultimoDesc;
    }
    if (achado < 0) {
        // Loops usually end with a failed call, so the cache is cleared and the next one starts
        // afresh; item 0 marks it as empty.
        if (cache.item != 0)
            cache = ItemCache();
        return false;
    }
    // The cached fields are compared before being written, which spares copies and reference
    // counts when successive items of one group are read.
    if (!(cache.tagFim == fimTexto))
        cache.tagFim.guardar(fimTexto);
    if (!mesmoDoc)
        cache.doc = base.doc;
    cache.elo = base.elo;
    cache.ehi = base.ehi;
    cache.item = item;
    cache.posLista = pos;
    cache.depoisDe = depoisDe;

    // The start: the first element from the end of the previous item whose start tag begins with
    // "<" + the start tag text.
    auto casaInicio = [&](int k) {
        const QStringView s(d.text.constData() + d.elems[k].ini, d.elems[k].fimAbre - d.elems[k].ini);
        if (s.size() <= ini.size() || s[0] != QLatin1Char('<') || !mesmasUnidades(s.sliced(1, ini.size()), ini))
            return false;
        // The character after the given text must end a name or an attribute, so "det" matches
        // "<det nItem" but not "<detalhe". A colon is accepted, for groups chosen by prefix.
        const QChar c = s.size() > ini.size() + 1 ? s[ini.size() + 1] : QChar();
        return c == QLatin1Char('>') || c == QLatin1Char(':') || c == QLatin1Char('/') || branco(c);
    };
    int inicio = -1;
    if (casaInicio(achado)) {
        inicio = achado;
    } else {
        // Used when the start and end tags differ. The search begins after the previous item and
        // may stop at an element before or around achado, or inside it.
        for (int k = std::max(depoisDe + 1, base.elo); k <= d.elems[achado].ultimoDesc; ++k) {
            if (casaInicio(k)) {
                inicio = k;
                break;
            }
        }
    }
    if (inicio < 0)
        return false;
    // The start and end elements may be different, so the group reaches to the later of the two
    // ends, in text and in elements alike.
    const qsizetype limite = std::max(d.elems[achado].fim, d.elems[inicio].fim);
    qsizetype fimGrupo = limite;
    // A start element that was left unclosed may end in blanks, which are cut off; the walk stops
    // at its '<'.
    while (fimGrupo > d.elems[inicio].ini && d.text[fimGrupo - 1].unicode() <= 32)
        --fimGrupo;
    const int ultimo = std::max(d.elems[achado].ultimoDesc, d.elems[inicio].ultimoDesc);
    d.marcarLido(inicio);
    d.marcarLido(achado);
    View &nv = FNivel[nivel];
    if (nv.doc != base.doc)
        nv.doc = base.doc;
    nv.begin = d.elems[inicio].ini;
    nv.end = fimGrupo;
    nv.elo = inicio;
    nv.ehi = ultimo;
    atribuir(FGrupo, nv);
    return true;
}

bool TLeitor::TemElemento(QStringView nome) const
{
    if (FGrupo.empty())
        return false;
    const TabelaNomes::Lista l = FGrupo.doc->nomes.porNome(nome);
    // Looks for the name exactly as written and leaves no mark, so asking whether an element
    // exists does not count as reading it.
    const int *p = std::lower_bound(l.begin(), l.end(), FGrupo.elo);
    return p != l.end() && *p <= FGrupo.ehi;
}

bool TLeitor::TemNomeNoDocumento(QStringView nome) const
{
    // Searches the whole document, even when the root covers just a part of it, and without regard
    // to case, as the field readers do.
    return !FArquivo->nomes.porNomeSemCaixa(VIRaUtil::TrimCtlView(nome)).isEmpty();
}

bool TLeitor::TemNomeEmGrupo(QStringView nome, QStringView grupo) const
{
    const Doc &d = *FArquivo;
    const TabelaNomes::Lista campos = d.nomes.porNomeSemCaixa(VIRaUtil::TrimCtlView(nome));
    if (campos.isEmpty())
        return false;
    // A cheap test made before reading: false is definite, true means "perhaps". With prefixes a
    // group can be chosen by its prefix, which the exact lookup below would miss, so the answer
    // stays true.
    if (d.temPrefixos)
        return true;
    for (int g : d.nomes.porNome(VIRaUtil::TrimCtlView(grupo))) {
        // Finds the first field element at or after the group element and checks that it lies
        // within the group's subtree.
        const int *p = std::lower_bound(campos.begin(), campos.end(), g);
        if (p != campos.end() && *p <= d.elems[g].ultimoDesc)
            return true;
    }
    return false;
}

// Relaxed order is enough, because the flag merely decides whether to take the lock; rCampo reads
// the hook itself under the mutex.
bool TLeitor::TemGancho() { return g_temHook.load(std::memory_order_relaxed); }

bool TLeitor::PodeTerGrupo(QStringView nome) const
{
    // As in rGrupo, a group may also match by prefix, so a document with prefixes cannot rule out
    // a name.
    return FArquivo->temPrefixos || !FArquivo->nomes.porNome(VIRaUtil::TrimCtlView(nome)).isEmpty();
}

int TLeitor::elementoCampo(QStringView tagIn, QStringView tagParada) const
{
    if (FGrupo.empty())
        return -1;
    const Doc &d = *FGrupo.doc;
    // the first element of the name in the group: most names asked are in no element of the document
    auto primeiro = [&](QStringView tag) -> int {
        const TabelaNomes::Lista l = d.nomes.porNomeSemCaixa(tag);
        const int *p = l.begin();
        // Short lists are walked and longer ones searched by halves; both give the first element
        // not before the group.
        if (l.size() > 8)
            p = std::lower_bound(l.begin(), l.end(), FGrupo.elo);
        else
            while (p != l.end() && *p < FGrupo.elo)
                ++p;
        return p != l.end() && *p <= FGrupo.ehi ? *p : -1;
    };
    const QStringView tag = aparado(tagIn);
    if (tag.isEmpty())
        return -1;
    // The first match in document order wins, at any depth and with the group's own element
    // included. A field that repeats in child groups is best read after narrowing to the right
    // one.
    const int el = primeiro(tag);
    if (el < 0)
        return -1;
    if (!tagParada.isEmpty() && !VIRaUtil::TrimCtlView(tagParada).isEmpty()) {
        const int parada = primeiro(VIRaUtil::TrimCtlView(tagParada));
        // With the stop tag at element 7, a field at 5 is read and one at 9 is treated as absent.
        // A stop tag that the group does not contain has no effect.
        if (parada >= 0 && parada < el)
            return -1; // the field lies after the stop tag
    }
    d.marcarLido(el);
    return el;
}

int TLeitor::elementoCampo(TagFixa fixa) const
{
    if (FGrupo.empty())
        return -1;
    const Doc &d = *FGrupo.doc;
    // Created at the first use. The size must be a power of two, since the mask below is derived
    // from it.
    if (FCamposFixos.empty())
        FCamposFixos.resize(512);
    // The key is the address and length of the tag, and the characters are not compared. A TagFixa
    // therefore needs text that stays in place and unchanged while the reader is in use, as a
    // literal does.
    const QChar *chave = fixa.tag.data();
    const size_t mascara = FCamposFixos.size() - 1;
    size_t i = size_t((uint64_t(reinterpret_cast<uintptr_t>(chave)) * 0x9e3779b97f4a7c15ull) >> 40) & mascara;
    int tentativas = 0;
    while (FCamposFixos[i].chave && (FCamposFixos[i].chave != chave || FCamposFixos[i].n != fixa.tag.size())) {
        i = (i + 1) & mascara;
        // Places are not freed, so crowded ones would mean long probes; after 16 steps the tag
        // goes through the ordinary lookup with the same result.
        if (++tentativas > 16)
            return elementoCampo(fixa.tag, {}); // a full neighbourhood: looked up as any tag
    }
    CampoFixo &c = FCamposFixos[i];
    // A place that is new or was filled for another document is set up again. The series is
    // compared before the stored pointers are used, since the list they point into may be gone.
    if (!c.chave || c.serie != d.serie) {
        const QStringView tag = aparado(fixa.tag);
        const TabelaNomes::Lista l = tag.isEmpty() ? TabelaNomes::Lista() : d.nomes.porNomeSemCaixa(tag);
        c = CampoFixo{chave, fixa.tag.size(), d.serie, l.begin(), l.end(), l.begin()};
    }
    // the first element of the name at or after the group's first: from the last place when all
    // before it lie before the group
    const int *p = c.cursor;
    // The cursor is usable when the element before it lies before the group; otherwise the reader
    // has moved back and the whole list is searched. With the name at 5, 20 and 35, going from
    // group 4..18 to group 19..33 takes one step, and returning to the first takes the binary
    // search.
    if (p != c.b && p[-1] >= FGrupo.elo) {
        p = std::lower_bound(c.b, c.e, FGrupo.elo);
    } else {
        for (int passos = 0; p != c.e && *p < FGrupo.elo; ++p)
            if (++passos > 8) {
                p = std::lower_bound(p, c.e, FGrupo.elo);
                break;
            }
    }
    // Kept even when the group lacks the field, so that the next group continues from here.
    c.cursor = p;
    if (p == c.e || *p > FGrupo.ehi)
        return -1;
    d.marcarLido(*p);
    return *p;
}

QString TLeitor::conteudoDe(int el) const
{
    return el < 0 ? QString() : FGrupo.doc->dados(el);
}

bool TLeitor::simplesDe(int el, QStringView &v) const
{
    if (el < 0) {
        // An absent element counts as read, with an empty value, so callers handle absence and
        // empty content alike.
        v = QStringView();
        return true;
    }
    return FGrupo.doc->dadosSimples(el, v);
}

QString TLeitor::conteudoCampo(QStringView tag, QStringView tagParada) const
{
    return conteudoDe(elementoCampo(tag, tagParada));
}

bool TLeitor::conteudoSimples(QStringView tag, QStringView tagParada, QStringView &v) const
{
    return simplesDe(elementoCampo(tag, tagParada), v);
}

QVariant TLeitor::rCampo(TpcnTipoCampo tipo, const QString &tag, const QString &tagParada)
{
    return rCampo(tipo, QStringView(tag), QStringView(tagParada));
}

QString TLeitor::rCampoTexto(QStringView tag, QStringView tagParada)
{
    // With a hook the call goes through rCampo, so that the hook sees the field; without one the
    // QVariant is avoided.
    if (g_temHook.load(std::memory_order_relaxed))
        return rCampo(tcStr, tag, tagParada).toString();
    return conteudoCampo(tag, tagParada);
}

int TLeitor::rCampoInteiro(QStringView tag, QStringView tagParada)
{
    if (g_temHook.load(std::memory_order_relaxed))
        return rCampo(tcInt, tag, tagParada).toInt();
    return inteiroDe(elementoCampo(tag, tagParada), tag, tagParada);
}

int TLeitor::rCampoInteiro(TagFixa tag)
{
    if (g_temHook.load(std::memory_order_relaxed))
        return rCampo(tcInt, tag.tag).toInt();
    return inteiroDe(elementoCampo(tag), tag.tag, {});
}

QString TLeitor::rCampoTexto(TagFixa tag)
{
    if (g_temHook.load(std::memory_order_relaxed))
        return rCampo(tcStr, tag.tag).toString();
    return conteudoDe(elementoCampo(tag));
}

int TLeitor::inteiroDe(int el, QStringView tag, QStringView tagParada)
{
    QStringView v;
    // Content with entities or markup is not a view, and rCampo decodes it. The tags are passed
    // along because rCampo looks the element up again.
    if (!simplesDe(el, v))
        return rCampo(tcInt, tag, tagParada).toInt();
    if (v.isEmpty())
        return 0;
    // digits with an optional sign, within int: anything else is refused as rCampo refuses it
    bool ok = false;
    const int r = v.toInt(&ok);
    // Both tests are needed: toInt refuses what does not fit, such as "3000000000", and the loop
    // refuses anything but digits after the sign. rCampo then raises the exception with the tag
    // and content.
    qsizetype k = (v[0] == QLatin1Char('-') || v[0] == QLatin1Char('+')) ? 1 : 0;
    bool digitos = k < v.size();
    for (; k < v.size(); ++k)
        if (v[k].unicode() < '0' || v[k].unicode() > '9')
            digitos = false;
    if (!ok || !digitos)
        return rCampo(tcInt, tag, tagParada).toInt();
    return r;
}

QVariant TLeitor::rCampo(TpcnTipoCampo tipo, QStringView tagIn, QStringView tagParada)
{
    const int el = elementoCampo(tagIn, tagParada);
    if (g_temHook.load(std::memory_order_relaxed)) {
        // The hook is copied under the lock and called after its release, so it may run for long,
        // or replace the hook itself, without a deadlock.
        TLeitorLerValorCampoHook hook;
        {
            std::lock_guard<std::mutex> g(g_hookMutex);
            hook = g_hook;
        }
        if (hook) {
            // The hook receives the content as written, entities included. If it leaves tratado
            // false, its value is ignored and the normal reading goes on.
            bool tratado = false;
            QVariant r;
            hook(tipo, tagIn.toString(), el < 0 ? QString() : FGrupo.doc->bruto(el), tratado, r);
            if (tratado)
                return r;
        }
    }
    // This type returns the content as written, children and entities included, while the types
    // below work on the decoded text.
    if (tipo == tcEsp)
        return el < 0 ? QString() : FGrupo.doc->bruto(el);
    const QString c = el < 0 ? QString() : FGrupo.doc->dados(el);
    // An absent or empty field yields the neutral value of its type and raises nothing. The four
    // types excluded here have no reading in this method and reach the exception at the end even
    // when empty.
    if (c.isEmpty() && tipo != tcBoolStr && tipo != tcStrOrig && tipo != tcNumStr && tipo != tcDe1) {
        switch (tipo) {
        case tcStr: return c;
        case tcInt: return QVariant(0);
        case tcInt64: return QVariant(qlonglong(0));
        case tcDat: case tcDatCFe: case tcDatVcto: case tcDatBol: case tcHor: case tcHorCFe: case tcDatHorCFe:
        case tcDatHor: return QVariant::fromValue(TDateTime());
        default: return 0.0;
        }
    }
    const QStringView tag = tagIn.trimmed();

    switch (tipo) {
    case tcStr:
    case tcEsp:
        return c;
    case tcInt:
    case tcInt64: {
        if (c.isEmpty())
            return tipo == tcInt ? QVariant(0) : QVariant(qlonglong(0));
        QString t = c.trimmed();
        // The sign is set aside because the digit test does not cover it; the conversion below
        // still reads it.
        const bool sinal = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'));
        if (!VIRaUtil::StrIsNumber(QStringView(t).mid(sinal ? 1 : 0)))
            conteudoInvalido(tag, c);
        bool ok = false;
        if (tipo == tcInt) {
            const int v = t.toInt(&ok);
            if (!ok) conteudoInvalido(tag, c);
            return v;
        }
        const qlonglong v = t.toLongLong(&ok);
        if (!ok) conteudoInvalido(tag, c);
        return v;
    }
    case tcDe2: case tcDe3: case tcDe4: case tcDe5: case tcDe6: case tcDe7: case tcDe8: case tcDe10: {
        if (c.isEmpty())
            return 0.0;
        // In this mode the digits carry implied decimals: with two places "1234" is read as 12.34.
        if (FloatIsIntString)
            return decimalDeInteiro(c, CasasDecimais(tipo)).toDouble();
        QString n;
        // Text that is no decimal gives 0.0 and raises nothing, unlike the integer and date types.
        if (!normalizarDecimal(c, n))
            return 0.0;
        return n.toDouble();
    }
    case tcDat:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        // Year first with separators, "2024-01-31": the digits are taken from places 0, 5 and 8.
        return QVariant::fromValue(montar(tag, c, campoNumerico(tag, c, 0, 4), campoNumerico(tag, c, 5, 2),
                                          campoNumerico(tag, c, 8, 2)));
    case tcDatCFe:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        // Year first without separators: "20240131".
        return QVariant::fromValue(montar(tag, c, campoNumerico(tag, c, 0, 4), campoNumerico(tag, c, 4, 2),
                                          campoNumerico(tag, c, 6, 2)));
    case tcDatVcto:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        // Day first with separators: "31/01/2024".
        return QVariant::fromValue(montar(tag, c, campoNumerico(tag, c, 6, 4), campoNumerico(tag, c, 3, 2),
                                          campoNumerico(tag, c, 0, 2)));
    case tcDatBol:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        // Day first without separators: "31012024".
        return QVariant::fromValue(montar(tag, c, campoNumerico(tag, c, 4, 4), campoNumerico(tag, c, 2, 2),
                                          campoNumerico(tag, c, 0, 2)));
    case tcHor:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        // A time alone, "10:20:30", is placed on 30 December 1899, the day zero of a Delphi
        // TDateTime, so its date part is zero.
        return QVariant::fromValue(montar(tag, c, 1899, 12, 30, campoNumerico(tag, c, 0, 2),
                                          campoNumerico(tag, c, 3, 2), campoNumerico(tag, c, 6, 2)));
    case tcHorCFe:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        return QVariant::fromValue(montar(tag, c, 1899, 12, 30, campoNumerico(tag, c, 0, 2),
                                          campoNumerico(tag, c, 2, 2), campoNumerico(tag, c, 4, 2)));
    case tcDatHorCFe:
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        // All digits joined: "20240131102030" is 31 January 2024, 10:20:30.
        return QVariant::fromValue(montar(tag, c, campoNumerico(tag, c, 0, 4), campoNumerico(tag, c, 4, 2),
                                          campoNumerico(tag, c, 6, 2), campoNumerico(tag, c, 8, 2),
                                          campoNumerico(tag, c, 10, 2), campoNumerico(tag, c, 12, 2)));
    case tcDatHor: {
        if (c.isEmpty()) return QVariant::fromValue(TDateTime());
        int a, m, d, h, n, s;
        // A slash anywhere selects the day-first form; otherwise the year comes first.
        if (c.contains(QLatin1Char('/'))) {
            d = campoNumerico(tag, c, 0, 2);
            m = campoNumerico(tag, c, 3, 2);
            a = campoNumerico(tag, c, 6, 4);
            // The time may follow the date directly: the hour is at 11 in "31/01/2024 10:20:30"
            // and at 10 in "31/01/202410:20:30". Seconds may be missing in both forms.
            const bool separado = c.size() > 10 && (c[10] == QLatin1Char('T') || c[10] == QLatin1Char(' '));
            const qsizetype base = separado ? 11 : 10;
            h = campoNumerico(tag, c, base, 2);
            n = campoNumerico(tag, c, base + 3, 2);
            s = campoNumerico(tag, c, base + 6, 2, true);
        } else {
            a = campoNumerico(tag, c, 0, 4);
            m = campoNumerico(tag, c, 5, 2);
            d = campoNumerico(tag, c, 8, 2);
            h = campoNumerico(tag, c, 11, 2);
            n = campoNumerico(tag, c, 14, 2);
            s = campoNumerico(tag, c, 17, 2, true);
        }
        TDateTime r = montar(tag, c, a, m, d, h, n, s);
        // the moment it states: the offset written after the time stays with the value
        int fuso = 0;
        // The offset is looked for in the year-first form alone: "2024-01-31T10:20:30-03:00" keeps
        // its three hours behind UTC.
        if (!c.contains(QLatin1Char('/')) && LerFusoDataHora(c, fuso))
            r = r.withOffset(fuso);
        return QVariant::fromValue(r);
    }
    case tcBoolStr: case tcStrOrig: case tcNumStr: case tcDe1:
        throw Exception(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(UpperAscii(tag.toString()), c));
    }
    return QVariant();
}

Currency TLeitor::rCampoCurrency(TpcnTipoCampo tipo, const QString &tag, const QString &tagParada)
{
    return rCampoCurrency(tipo, QStringView(tag), QStringView(tagParada));
}

Currency TLeitor::rCampoCurrency(TpcnTipoCampo tipo, QStringView tag, QStringView tagParada)
{
    // Currency reads go straight to the element and do not consult the hook.
    return currencyDe(elementoCampo(tag, tagParada), tipo);
}

Currency TLeitor::rCampoCurrency(TpcnTipoCampo tipo, TagFixa tag)
{
    return currencyDe(elementoCampo(tag), tipo);
}

Currency TLeitor::currencyDe(int el, TpcnTipoCampo tipo) const
{
    QStringView v;
    // The common case is converted straight from the view, with no copy and no double. Absent,
    // empty and unreadable contents come out as a default Currency, not as an exception.
    if (!FloatIsIntString && simplesDe(el, v) && (v.isEmpty() || decimalSimples(v))) {
        if (v.isEmpty())
            return Currency();
        Currency r;
        // Fails when the whole part has more than fourteen digits; fromString then decides on the
        // same text.
        if (currencySimples(v, r))
            return r;
        bool ok = false;
        r = Currency::fromString(v, &ok);
        return ok ? r : Currency();
    }
    // Reached for entities or markup, for separators such as "1.234,56", and in the mode of
    // implied decimals.
    const QString c = conteudoDe(el);
    if (c.isEmpty())
        return Currency();
    QString n;
    // A type without decimal places has nothing to imply, so its text is read as an ordinary
    // decimal.
    if (FloatIsIntString && CasasDecimais(tipo) > 0)
        n = decimalDeInteiro(c, CasasDecimais(tipo));
    else if (!normalizarDecimal(c, n))
        return Currency();
    bool ok = false;
    const Currency valor = Currency::fromString(n, &ok);
    return ok ? valor : Currency();
}

QString TLeitor::rCampoDecimalTexto(const QString &tag, const QString &tagParada)
{
    return rCampoDecimalTexto(QStringView(tag), QStringView(tagParada));
}

QString TLeitor::rCampoDecimalTexto(QStringView tag, QStringView tagParada)
{
    QStringView v;
    // The text keeps the digits as written, beyond what Currency or a double would hold:
    // "1.234,5678901" gives "1234.5678901". Absent or unreadable content gives "0".
    if (conteudoSimples(tag, tagParada, v)) {
        if (v.isEmpty())
            return QStringLiteral("0");
        if (v.size() < 300 && decimalSimples(v))
            return v.toString();
    }
    const QString c = conteudoCampo(tag, tagParada);
    QString n;
    if (c.isEmpty() || !normalizarDecimal(c, n))
        return QStringLiteral("0");
    return n;
}

bool TLeitor::rCampoTextoVista(QStringView tag, QStringView &v)
{
    // False means the view cannot serve, because a hook is set or the content needs decoding, and
    // the caller has to read the text another way. True with an empty view covers an absent field.
    return !g_temHook.load(std::memory_order_relaxed) && conteudoSimples(tag, {}, v);
}

bool TLeitor::rCampoTextoVista(TagFixa tag, QStringView &v)
{
    return !g_temHook.load(std::memory_order_relaxed) && simplesDe(elementoCampo(tag), v);
}

bool TLeitor::rCampoDecimalVista(QStringView tag, QStringView &v)
{
    return decimalDe(elementoCampo(tag, {}), v);
}

bool TLeitor::rCampoDecimalVista(TagFixa tag, QStringView &v)
{
    return decimalDe(elementoCampo(tag), v);
}

bool TLeitor::decimalDe(int el, QStringView &v) const
{
    if (!simplesDe(el, v))
        return false;
    if (v.isEmpty()) {
        // The literal has static storage, so this view stays valid just as one into the document
        // does while the document lives.
        v = u"0";
        return true;
    }
    // False leaves the decision to the caller: separators such as "1.234,56" or an exponent need
    // normalising before the text is a plain decimal.
    return v.size() < 300 && decimalSimples(v);
}

QString TLeitor::rCampoBruto(QStringView tag)
{
    if (g_temHook.load(std::memory_order_relaxed))
        return rCampo(tcEsp, tag).toString();
    return brutoDe(elementoCampo(tag, {}));
}

QString TLeitor::rCampoBruto(TagFixa tag)
{
    if (g_temHook.load(std::memory_order_relaxed))
        return rCampo(tcEsp, tag.tag).toString();
    return brutoDe(elementoCampo(tag));
}

QString TLeitor::brutoDe(int el) const
{
    return el < 0 ? QString() : FGrupo.doc->bruto(el);
}

QString TLeitor::rCampoCNPJCPF(const QString &tagParada)
{
    const QString cnpj = rCampoTexto(u"CNPJ", tagParada);
    // A CNPJ element that is present but blank counts as missing, so the CPF is read in its place.
    if (!cnpj.trimmed().isEmpty())
        return cnpj;
    return rCampoTexto(u"CPF", tagParada);
}

QString TLeitor::rAtributo(const QString &atributo, const QString &tag)
{
    if (atributo.isEmpty() || FGrupo.empty())
        return QString();
    const Doc &d = *FGrupo.doc;
    QString nome = atributo.trimmed();
    // The name may be given as written in the markup, with its equals sign: "Id=" and "Id" are the
    // same request.
    if (nome.endsWith(QLatin1Char('=')))
        nome.chop(1);
    nome = nome.trimmed();
    auto procurar = [&](int de, QString &valor) -> int {
        // Returns the first element from de to the end of the group that carries the attribute, or
        // -1, in which case valor is not written.
        for (int k = de; k <= FGrupo.ehi; ++k) {
            for (const Doc::Atributo &a : d.atributos(k)) {
                if (a.nome == nome) {
                    valor = d.text.mid(a.valorIni, a.valorFim - a.valorIni);
                    return k;
                }
            }
        }
        return -1;
    };
    QString valor;
    int el = procurar(FGrupo.elo, valor);
    if (!tag.trimmed().isEmpty()) {
        QString t = tag.trimmed();
        if (!t.startsWith(QLatin1Char('<')))
            t.prepend(QLatin1Char('<'));
        for (int k = FGrupo.elo; k <= FGrupo.ehi; ++k) {
            if (QStringView(d.text).mid(d.elems[k].ini).startsWith(t)) {
                // The attribute must belong to the tagged element or a later one. If it occurs at
                // elements 2 and 6 and the tag is at 4, the first search stops at 2 and this one
                // finds 6. A tag that is not in the group leaves the first result standing.
                if (k > el) {
                    valor.clear();
                    el = procurar(k, valor);
                }
                break;
            }
        }
    }
    if (el < 0)
        return QString();
    return ReverterFiltroTextoXML(valor.trimmed());
}

QStringList TLeitor::ElementosNaoLidos(const QStringList &inteiros) const
{
    QStringList r;
    if (FRaiz.empty())
        return r;
    const Doc &d = *FRaiz.doc;
    const int n = int(d.elems.size());
    std::vector<int> antes(size_t(n) + 1, 0); // read elements before each index
    // Running counts give the number of marks in a subtree by one subtraction. With element 2 read
    // out of four, antes is {0, 0, 0, 1, 1}, and the subtree 2..3 holds antes[4] - antes[2] = 1.
    // The marks may be missing altogether when nothing was read.
    for (int i = 0; i < n; ++i)
        antes[size_t(i) + 1] = antes[size_t(i)] + (size_t(i) < d.lidos.size() && d.lidos[size_t(i)] ? 1 : 0);
    // an element named in `inteiros` (its local name compared in place), once per distinct name
    std::vector<signed char> inteiroPorNome(size_t(d.nomes.quantosExatos()), -1);
    auto lidoInteiro = [&](int i) {
        // Remembers the answer for each distinct name: -1 not yet asked, 0 no, 1 yes. The type is
        // signed char because plain char may be unsigned, and -1 would then be lost.
        signed char &r = inteiroPorNome[size_t(d.nomes.numeroDoElemento(i))];
        if (r < 0) {
            const QStringView local = localDe(d.nome(i));
            r = std::any_of(inteiros.cbegin(), inteiros.cend(), [&](const QString &s) { return s == local; }) ? 1 : 0;
        }
        return r == 1;
    };
    auto caminho = [&](int i) {
        QStringList partes;
        // Climbs through the parents but stops at the root's first element, so the path starts at
        // the root of this reader even when it covers just part of the document.
        for (int k = i; k >= FRaiz.elo && k >= 0; k = d.elems[k].pai)
            partes.prepend(localDe(d.nome(k)).toString());
        return partes.join(QLatin1Char('/'));
    };
    for (int k = FRaiz.elo; k <= FRaiz.ehi && k < n;) {
        // Keeps the last descendant between k and the end of the table, so the indices below stay
        // in range and the walk advances.
        const int ultimo = std::min(std::max(d.elems[k].ultimoDesc, k), n - 1);
        const bool algumLido = antes[size_t(ultimo) + 1] - antes[size_t(k)] > 0;
        if (!algumLido) {
            // One path stands for the whole subtree: if neither c nor its child d was read, the
            // list gets "a/c" and no entry for d.
            r << caminho(k);
            k = ultimo + 1;
        } else if (ultimo > k && lidoInteiro(k)) {
            // The caller declared this name as read in one piece, so its children are not reported
            // although they carry no marks.
            k = ultimo + 1;
        } else {
            ++k; // a leaf read, or an element whose children are looked at one by one
        }
    }
    return r;
}

int TLeitor::PosLast(const QString &subStr, const QString &texto)
{
    return VIRaUtil::PosLast(subStr, texto);
}

void TLeitor::GroupStore()
{
    // FGroup is a stack of saved views of the current group, FGrupo. A saved view holds its
    // document, so it stays readable after the reader moves to another text.
    FGroup.append(FGrupo);
}

void TLeitor::GroupRestore(bool remover)
{
    if (FGroup.isEmpty()) {
        // With nothing stored the reader falls back to the whole root, not to an empty group.
        FGrupo = FRaiz;
        return;
    }
    FGrupo = FGroup.last();
    // Without remover the entry stays on top, so the same group can be restored again.
    if (remover)
        FGroup.removeLast();
}
