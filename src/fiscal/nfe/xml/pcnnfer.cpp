/*
 * Turns the XML of an NF-e into the TNFe model. A LerXml overload checks the structure of the text
 * and makes sure FLeitor holds it, then lerVerificado runs a Leitura over a scratch model and
 * hands the result to the caller's document once the reading has ended without an exception.
 * Leitura takes the Id and the version from the infNFe start tag first, because the version
 * decides which fields the later steps read. The reader keeps a current group: a field call looks
 * in the group selected last, so the order of group selections and field reads is part of the
 * logic. Each item is read through a second reader set on its det element, with tables of the
 * names the document holds so that absent ones are not searched for again.
 */
#include "fiscal/nfe/xml/pcnnfer.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"
#include "fiscal/nfe/model/icmscampos.h"
#include "fiscal/nfe/xml/pcnnfer_grupos.h"
#include "platform/exception.h"

#include <QRegularExpression>

#include <memory>

#include <array>
#include <type_traits>
#include <iterator>

#include <emmintrin.h>

namespace {

// A tag as a view: a UTF-16 literal as it stands (a fixed tag of the reader), an ASCII one (the
// groups the TXT reader shares) widened by NomeTag.
inline NomeTag vista(const char *tag) { return NomeTag(tag); }
// N counts the terminating zero, so the view has N - 1 units: u"ide" has N = 4 and gives a view of
// 3. The view keeps the literal's own address, which Presentes uses as its key.
template <size_t N>
TLeitor::TagFixa vista(const char16_t (&tag)[N])
{
    return TLeitor::TagFixa{QStringView(tag, qsizetype(N - 1))};
}

// Whether a field may be found in a group of one name of a document (TLeitor::TemNomeEmGrupo), asked
// once per field: the tags are literals, known by their address.
class Presentes {
public:
    // Keeps a reference to the document and a view of the group name, so both must outlive this
    // object. The answers hold for that document alone; another text needs a new table.
    Presentes(const TLeitor &documento, QStringView grupo) : R(documento), G(grupo) {}
    // Looks the address up in a fixed table of 64 places with linear probing, and asks the reader
    // only on a miss. The same tag written as two literals at different addresses is just asked
    // for twice, with the same answer.
    bool tem(QStringView campo)
    {
        const QChar *chave = campo.data();
        // The multiplication spreads the address bits, and the shift by 58 keeps the top six,
        // giving a starting place from 0 to 63.
        size_t i = size_t((uint64_t(reinterpret_cast<uintptr_t>(chave)) * 0x9e3779b97f4a7c15ull) >> 58);
        // The mask wraps place 63 round to 0. The loop ends because at most 48 of the 64 places
        // are ever filled, so a free one is met sooner or later.
        for (;; i = (i + 1) & 63) {
            if (posicoes[i].chave == chave)
                return posicoes[i].tem;
            // Entries are never removed, so a free place proves that the key is not stored further
            // along. The loop leaves i on that place, where the new entry goes.
            if (!posicoes[i].chave)
                break;
        }
        const bool r = R.TemNomeEmGrupo(campo, G);
        // Beyond 48 entries the answer is worked out on each call and not stored, which keeps 16
        // places free and the probing above finite.
        if (usadas < 48) {
            posicoes[i] = Posicao{chave, r};
            ++usadas;
        }
        return r;
    }

private:
    const TLeitor &R;
    QStringView G;
    struct Posicao {
        // Null marks a free place; the address of a literal is never null.
        const QChar *chave = nullptr;
        bool tem = false;
    } posicoes[64];
    int usadas = 0;
};

// Field reading over one TLeitor: the first element of a name in the current group. With `presentes`
// (of the reader's document and the name of the group read), a literal tag that no such group of the
// document holds is not looked for: it reads as an absent field does (where no hook may supply it).
struct Campos {
    // The current group lives in the reader and not here, so several Campos over one reader all
    // see the group that any of them selected last.
    TLeitor &L;
    Presentes *presentes = nullptr;
    // True only when the field is known to be absent; false means that it has to be looked for.
    // With comGancho set, an installed hook makes the answer false, since the hook might supply
    // the value. The amount and decimal readers pass false and so rely on the table alone.
    template <class Tg> bool ausente(const Tg &tag, bool comGancho)
    {
        // Only a literal keeps its array type and a stable address to serve as a key. A tag passed
        // as a pointer takes the other branch and is looked for each time.
        if constexpr (std::is_array_v<Tg>)
            return presentes && !(comGancho && TLeitor::TemGancho()) && !presentes->tem(vista(tag));
        else
            return false;
    }
    template <class Tg> QString S(const Tg &tag) { return ausente(tag, true) ? QString() : L.rCampoTexto(vista(tag)); }
    template <class Tg> QString E(const Tg &tag) { return ausente(tag, true) ? QString() : L.rCampoBruto(vista(tag)); }
    template <class Tg> int I(const Tg &tag) { return ausente(tag, true) ? 0 : L.rCampoInteiro(vista(tag)); }
    template <class Tg> Currency C(const Tg &tag, TpcnTipoCampo t = tcDe2)
    {
        return ausente(tag, false) ? Currency() : L.rCampoCurrency(t, vista(tag));
    }
    // Parses straight from the reader's text when it can give a view of the number, and otherwise
    // from a text the reader builds. An absent field gives the decimal 0.
    template <class Tg> Decimal D(const Tg &tag)
    {
        if (ausente(tag, false))
            return Decimal::fromString(u"0");
        QStringView v;
        if (L.rCampoDecimalVista(vista(tag), v))
            return Decimal::fromString(v);
        return Decimal::fromString(L.rCampoDecimalTexto(vista(tag)));
    }
    // The type of rCampo's result depends on Tg here, so the word template is required before
    // value. The date readers do not consult the presence table.
    template <class Tg> TDateTime Dat(const Tg &tag) { return L.rCampo(tcDat, vista(tag)).template value<TDateTime>(); }
    template <class Tg> TDateTime DH(const Tg &tag) { return L.rCampo(tcDatHor, vista(tag)).template value<TDateTime>(); }
    template <class Tg> TDateTime Hor(const Tg &tag) { return L.rCampo(tcHor, vista(tag)).template value<TDateTime>(); }
    QString CNPJCPF() { return L.rCampoCNPJCPF(); }
    // The code converters only compare the text: a field read in place is handed over without a copy.
    template <class T, class Tg>
    T K(T (*conv)(bool &, const QString &), const Tg &tag)
    {
        bool ok = false;
        QStringView v;
        // fromRawData makes a string over the reader's own memory, so it is good only for the
        // length of this call. A converter that kept the string would be left pointing into a text
        // that may change.
        if (!ausente(tag, true) && L.rCampoTextoVista(vista(tag), v))
            return conv(ok, QString::fromRawData(v.data(), v.size()));
        return conv(ok, S(tag));
    }
    // For codes that are compared as plain integers: the field is read as an int and written out
    // again. An absent field gives 0, so the converter then receives "0" and not an empty text.
    template <class T, class Tg>
    T KInt(T (*conv)(bool &, const QString &), const Tg &tag)
    {
        bool ok = false;
        return conv(ok, QString::number(I(tag)));
    }
    // Whether the group was found (its text is not copied); texto() when the text is wanted.
    struct Achado {
        bool ok;
        // Named like the string test so that a group check reads the same whether it comes from
        // grupo or from texto.
        bool isEmpty() const { return !ok; }
    };
    // Selects the group as well as reporting it: after a hit, the field calls read inside it.
    // Repeated groups are numbered from 1, and the loops ask for 1, 2, 3 and so on until one is
    // not found.
    template <class Tg> Achado grupo(int nivel, const Tg &tag, int item = 1)
    {
        return Achado{L.rGrupo(nivel, vista(tag), QStringView(), item)};
    }
    // Selects the group like grupo does, but returns a copy of its text, for callers that need the
    // element itself.
    QString texto(int nivel, const char *tag, int item = 1)
    {
        return L.rExtrai(nivel, QString::fromLatin1(tag), QString(), item);
    }
};

// The group holding the address must be selected already. With padraoPais the country code and
// name are filled in separately: cPais 0 with xPais "Brasil" ends as 1058 and "Brasil", because
// only what is missing is replaced.
void lerEndereco(Campos &c, TEnderecoNFe &e, bool padraoPais)
{
    nfeleitura::LerEndereco(c, e);
    if (padraoPais) {
        if (e.cPais == 0)
            e.cPais = 1058;
        if (e.xPais.isEmpty())
            e.xPais = QStringLiteral("BRASIL");
    }
}

// The address fields stand directly in the retirada or entrega group, so no inner group is
// selected and l itself is passed as the address. No default country is set here.
void lerLocal(Campos &c, TLocalNFe &l)
{
    l.CNPJCPF = c.CNPJCPF();
    l.xNome = c.S(u"xNome");
    lerEndereco(c, l, false);
    l.Email = c.S(u"email");
    l.IE = c.S(u"IE");
}

// For numbers that must be there: where the integer reader would give 0 for an absent field, this
// one throws. The message quotes the text as received, before trimming, and oque names the field
// for the user.
int inteiroEstrito(const QString &texto, const QString &oque)
{
    const QString t = texto.trimmed();
    bool ok = !t.isEmpty() && VIRaUtil::StrIsNumber(t);
    // toInt overwrites ok, so digits that do not fit an int are refused too: "99999999999" is
    // above 2147483647 and throws.
    const int v = ok ? t.toInt(&ok) : 0;
    if (!ok)
        throw EConvertError(QStringLiteral("%1 inválido: \"%2\"").arg(oque, texto));
    return v;
}

// The value of attribute `nome` in the start tag `tag` (either quote); null when absent.
QString atributoDaTag(QStringView tag, QStringView nome)
{
    // Example with nItem in <det nItem="1">: the name is found at 5, so q is 10, where the '='
    // stands. The quote is at 11 and its partner at 13, so one unit is taken from position 12,
    // giving "1".
    qsizetype p = 0;
    while ((p = tag.indexOf(nome, p)) >= 0) {
        const qsizetype q = p + nome.size();
        // The unit before the name must be a blank or a control character. Without this test a
        // search for Id would also stop at the end of a longer name such as xId.
        const bool inicio = p > 0 && tag[p - 1].unicode() <= 32;
        qsizetype r = q;
        while (r < tag.size() && tag[r].unicode() <= 32)
            ++r;
        if (inicio && r < tag.size() && tag[r] == QLatin1Char('=')) {
            ++r;
            while (r < tag.size() && tag[r].unicode() <= 32)
                ++r;
            // The closing quote must be the same character as the opening one, so a value in
            // double quotes may hold an apostrophe and the other way round.
            if (r < tag.size() && (tag[r] == QLatin1Char('"') || tag[r] == QLatin1Char('\''))) {
                const QChar aspa = tag[r];
                const qsizetype f = tag.indexOf(aspa, r + 1);
                if (f > r)
                    return tag.mid(r + 1, f - r - 1).toString();
            }
            // The name was followed by '=' but by no complete quoted value. The search ends here,
            // and later occurrences of the name are not tried.
            return QString(QLatin1String(""));
        }
        // That occurrence was part of another name or of a value. Going on from its end makes p
        // grow on each turn, so the loop finishes.
        p = q;
    }
    return QString();
}

// The first place at or after `de` in `t` where mark `a` or mark `b` starts (ASCII marks of three or
// more characters, both starting with '<'; 0 <= de <= t.size()), -1 when neither does; `qual` tells
// which (0 for a). The places where a mark's first three characters stand are found eight units at a
// time, and the rest compared there. With an empty `b`, QString::indexOf(QLatin1String(a), de).
qsizetype procurarMarcas(QStringView t, qsizetype de, QLatin1StringView a, QLatin1StringView b, int *qual = nullptr)
{
    const auto *u = reinterpret_cast<const char16_t *>(t.data());
    const qsizetype n = t.size();
    const bool duas = !b.isEmpty();
    // Compares the whole mark at i. The length test comes first, because a candidate near the end
    // may have room for the shorter mark and not for the longer one.
    auto casa = [&](qsizetype i, QLatin1StringView m) {
        if (n - i < m.size())
            return false;
        for (qsizetype k = 0; k < m.size(); ++k)
            if (u[i + k] != char16_t(m[k].unicode()))
                return false;
        return true;
    };
    // Mark a is tried before b, so it wins if both fit at one place. The output qual is written
    // only on a hit; the caller has to give it a starting value.
    auto achou = [&](qsizetype i) {
        if (casa(i, a)) {
            if (qual)
                *qual = 0;
            return true;
        }
        if (duas && casa(i, b)) {
            if (qual)
                *qual = 1;
            return true;
        }
        return false;
    };
    // The shorter length bounds the scan, so no place where either mark could still fit is left
    // out. For "<det" and "</infNFe>" it is 4, and casa refuses the longer mark where it would run
    // past the end.
    const qsizetype m = duas ? std::min(a.size(), b.size()) : a.size();
    const __m128i c0 = _mm_set1_epi16(short('<'));
    const __m128i a1 = _mm_set1_epi16(short(a[1].unicode())), a2 = _mm_set1_epi16(short(a[2].unicode()));
    // Without a second mark these repeat the characters of a, so the second comparison adds no
    // candidates and the loop needs no separate form.
    const __m128i b1 = _mm_set1_epi16(short((duas ? b : a)[1].unicode())),
                  b2 = _mm_set1_epi16(short((duas ? b : a)[2].unicode()));
    qsizetype i = de;
    // blocks whose every start position has the shorter mark inside the text
    for (; i + 8 + m - 1 <= n; i += 8) {
        // Three loads, each shifted by one unit, so that lane k of v0, v1 and v2 holds the first,
        // second and third character of a mark starting at i + k. They are unaligned loads because
        // i may be any position.
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i + 1));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i + 2));
        const __m128i emA = _mm_and_si128(_mm_cmpeq_epi16(v1, a1), _mm_cmpeq_epi16(v2, a2));
        const __m128i emB = _mm_and_si128(_mm_cmpeq_epi16(v1, b1), _mm_cmpeq_epi16(v2, b2));
        unsigned bits = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(v0, c0), _mm_or_si128(emA, emB))));
        while (bits != 0) {
            // movemask gives two bits for each 16-bit unit, so the bit number is halved: a
            // candidate in lane 3 sets bits 6 and 7, ctz gives 6 and j is i + 3. The lowest bit
            // comes first, which keeps the hits in text order.
            const qsizetype j = i + (__builtin_ctz(bits) >> 1);
            if (achou(j))
                return j;
            bits &= bits - 1; // the two bits of that unit
            bits &= bits - 1;
        }
    }
    // The starts left over after the last full block, or all of them when the text is too short
    // for one block.
    for (; i + m <= n; ++i)
        if (u[i] == u'<' && achou(i))
            return i;
    return -1;
}

// One reading of one document into the model it is given. An exception can leave that model half
// filled, which is why lerVerificado passes a scratch one.
class Leitura {
public:
    // c gets no presence table, so the fields at document level are always looked for.
    Leitura(TLeitor &l, TNFe &n) : L(l), c{l}, nfe(n) {}

    // The order matters in two places: V must be set before any group is read, and lerIde must run
    // before lerItens, because the default CST of an item's IPI depends on Ide.tpNF.
    void ler()
    {
        const QString texto = L.Arquivo();
        // The attributes of the first infNFe start tag (the group itself is the whole document: it is
        // not cut out).
        const qsizetype ini = texto.indexOf(QLatin1String("<infNFe"));
        // A missing tag or a missing '>' carries on as -1 and ends in an empty start tag. The Id
        // is then absent, and the exception below reports it.
        const qsizetype gt = ini < 0 ? -1 : texto.indexOf(QLatin1Char('>'), ini);
        const QStringView inicio = gt < 0 ? QStringView() : QStringView(texto).mid(ini, gt - ini);
        nfe.infNFe.ID = atributoDaTag(inicio, u"Id");
        if (nfe.infNFe.ID.isNull())
            throw Exception(QStringLiteral("Não encontrei o atributo: Id"));
        // Compiled once for all readings. A missing Id and a malformed one have separate messages;
        // an Id with 43 digits, for instance, gets the second.
        static const QRegularExpression kId(QStringLiteral("^NFe[0-9]{44}$"));
        if (!kId.match(nfe.infNFe.ID).hasMatch())
            throw Exception(QStringLiteral("Atributo Id de infNFe inválido: \"%1\" (deve ser NFe seguido dos 44 "
                                           "dígitos da chave de acesso)").arg(nfe.infNFe.ID));
        // A comma is accepted as the decimal mark: "4,00" becomes "4.00" and gives 4.0.
        QString versao = atributoDaTag(inicio, u"versao").trimmed();
        versao.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = versao.toDouble(&ok);
        if (!ok || versao.isEmpty() || !(versao[0].isDigit() || versao[0] == QLatin1Char('-')))
            throw Exception(QStringLiteral("Não encontrei o atributo: versao"));
        nfe.infNFe.SetVersao(v);
        // Read back from the model and not taken from v, so that the version tests below go by the
        // value the model holds.
        V = nfe.infNFe.Versao();

        lerIde();
        lerEmit();
        lerAvulsa();
        lerDest();
        lerRetiradaEntrega();
        lerAutXML();
        lerItens(texto);
        lerTotal();
        lerTransp();
        lerCobr();
        lerPag();
        lerFechamento();
        lerAssinatura();
        lerSupl();
        lerProtocolo();
    }

private:
    TLeitor &L;
    Campos c;
    TNFe &nfe;
    // Replaced in ler before the first group is read, so the starting value decides nothing there.
    double V = 2.0;

    // The small margin keeps a version that is stored a hair below its value from failing the
    // test. Version 3.10 passes desde(3.0) and fails desde(4.0).
    bool desde(double v) const { return V + 1e-9 >= v; }

    void lerIde()
    {
        if (c.grupo(1, u"ide").isEmpty())
            return;
        TIde &i = nfe.Ide;
        i.cUF = c.I(u"cUF");
        i.cNF = c.I(u"cNF");
        // An absent cNF reads as 0 as well, so a missing number and a zero are both stored as -2.
        if (i.cNF == 0)
            i.cNF = -2;
        i.natOp = c.S(u"natOp");
        i.indPag = c.K(StrToIndpag, u"indPag");
        i.modelo = c.I(u"mod");
        i.serie = c.I(u"serie");
        i.nNF = c.I(u"nNF");
        // Before 3.0 the dates stand alone and the exit time has its own field. From 3.0 on, date
        // and time come together in dhEmi and dhSaiEnt, and hSaiEnt is not read.
        if (!desde(3.0)) {
            i.dEmi = c.Dat(u"dEmi");
            i.dSaiEnt = c.Dat(u"dSaiEnt");
            i.hSaiEnt = c.Hor(u"hSaiEnt");
        } else {
            i.dEmi = c.DH(u"dhEmi");
            i.dSaiEnt = c.DH(u"dhSaiEnt");
        }
        i.tpNF = c.K(StrToTpNF, u"tpNF");
        if (desde(3.0))
            i.idDest = c.K(StrToDestinoOperacao, u"idDest");
        i.cMunFG = c.I(u"cMunFG");
        i.tpImp = c.K(StrToTpImp, u"tpImp");
        i.tpEmis = c.K(StrToTpEmis, u"tpEmis");
        i.cDV = c.I(u"cDV");
        i.tpAmb = c.K(StrToTpAmb, u"tpAmb");
        i.finNFe = c.K(StrToFinNFe, u"finNFe");
        if (desde(3.0)) {
            i.indFinal = c.K(StrToConsumidorFinal, u"indFinal");
            i.indPres = c.K(StrToPresencaComprador, u"indPres");
        }
        if (desde(4.0))
            i.indIntermed = c.K(StrToIndIntermed, u"indIntermed");
        i.procEmi = c.K(StrToprocEmi, u"procEmi");
        i.verProc = c.S(u"verProc");
        i.dhCont = c.DH(u"dhCont");
        i.xJust = c.S(u"xJust");

        // The scratch model starts as a copy of the caller's document, so a list must be emptied
        // before it is filled or the earlier entries would remain.
        i.NFref.Clear();
        for (int k = 1; !c.grupo(2, u"NFref", k).isEmpty(); ++k) {
            TNFrefCollectionItem &r = *i.NFref.New();
            // The group's text is kept for the refECF test further down.
            const QString g = L.Grupo();
            r.refNFe = c.S(u"refNFe");
            r.refNFeSig = c.E(u"refNFeSig");
            // The raw content of refNF tells whether this kind of reference is present. Its fields
            // are then read from the NFref group as a whole, without selecting refNF, since a
            // field call finds the first element of the name inside the current group.
            if (!c.E(u"refNF").trimmed().isEmpty()) {
                r.RefNF.cUF = c.I(u"cUF");
                r.RefNF.AAMM = c.E(u"AAMM");
                r.RefNF.CNPJ = c.E(u"CNPJ");
                r.RefNF.modelo = c.I(u"mod");
                r.RefNF.serie = c.I(u"serie");
                r.RefNF.nNF = c.I(u"nNF");
            }
            if (!c.E(u"refNFP").trimmed().isEmpty()) {
                r.RefNFP.cUF = c.I(u"cUF");
                r.RefNFP.AAMM = c.E(u"AAMM");
                r.RefNFP.CNPJCPF = c.CNPJCPF();
                r.RefNFP.IE = c.E(u"IE");
                // The model is text in this structure and a number in RefNF. Going through the
                // integer gives it in plain decimal form.
                r.RefNFP.modelo = QString::number(c.I(u"mod"));
                r.RefNFP.serie = c.I(u"serie");
                r.RefNFP.nNF = c.I(u"nNF");
            }
            r.refCTe = c.E(u"refCTe");
            // Looking for the start tag as well makes a refECF with blank content count as
            // present.
            if (!c.E(u"refECF").trimmed().isEmpty() || g.contains(QLatin1String("<refECF"))) {
                r.RefECF.modelo = c.K(StrToECFModRef, u"mod");
                r.RefECF.nECF = c.S(u"nECF");
                r.RefECF.nCOO = c.S(u"nCOO");
            }
        }
    }

    void lerEmit()
    {
        if (c.grupo(1, u"emit").isEmpty())
            return;
        TEmit &e = nfe.Emit;
        e.CNPJCPF = c.CNPJCPF();
        e.xNome = c.S(u"xNome");
        e.xFant = c.S(u"xFant");
        e.IE = c.S(u"IE");
        e.IEST = c.S(u"IEST");
        e.IM = c.S(u"IM");
        e.CNAE = c.S(u"CNAE");
        e.CRT = c.K(StrToCRT, u"CRT");
        // The address comes last because selecting enderEmit moves the field calls into it. A
        // field of emit read after this point would be looked for in the address.
        if (!c.grupo(2, u"enderEmit").isEmpty())
            lerEndereco(c, e.EnderEmit, true);
    }

    void lerAvulsa()
    {
        if (c.grupo(1, u"avulsa").isEmpty())
            return;
        TAvulsa &a = nfe.Avulsa;
        a.CNPJ = c.S(u"CNPJ");
        a.xOrgao = c.S(u"xOrgao");
        a.matr = c.S(u"matr");
        a.xAgente = c.S(u"xAgente");
        a.fone = c.S(u"fone");
        a.UF = c.S(u"UF");
        a.nDAR = c.S(u"nDAR");
        a.dEmi = c.Dat(u"dEmi");
        a.vDAR = c.C(u"vDAR");
        a.repEmi = c.S(u"repEmi");
        a.dPag = c.Dat(u"dPag");
    }

    void lerDest()
    {
        TDest &d = nfe.Dest;
        // A document without a recipient still needs a definite indIEDest, so it is set here and
        // not left at whatever the model held.
        if (c.grupo(1, u"dest").isEmpty()) {
            d.indIEDest = inNaoContribuinte;
            return;
        }
        d.CNPJCPF = c.CNPJCPF();
        if (desde(3.0))
            d.idEstrangeiro = c.S(u"idEstrangeiro");
        d.xNome = c.S(u"xNome");
        // Older layouts lack this field. It is not read for them, and the model keeps its value.
        if (desde(3.0))
            d.indIEDest = c.K(StrToindIEDest, u"indIEDest");
        d.IE = c.S(u"IE");
        d.ISUF = c.S(u"ISUF");
        if (desde(3.0))
            d.IM = c.S(u"IM");
        d.Email = c.S(u"email");
        if (!c.grupo(2, u"enderDest").isEmpty())
            lerEndereco(c, d.EnderDest, true);
    }

    void lerRetiradaEntrega()
    {
        if (!c.grupo(1, u"retirada").isEmpty())
            lerLocal(c, nfe.Retirada);
        if (!c.grupo(1, u"entrega").isEmpty())
            lerLocal(c, nfe.Entrega);
    }

    void lerAutXML()
    {
        // The list is emptied at the first autXML found, so a document without any keeps the list
        // that the model already had.
        bool limpo = false;
        for (int k = 1; !c.grupo(1, u"autXML", k).isEmpty(); ++k) {
            if (!limpo) {
                nfe.autXML.Clear();
                limpo = true;
            }
            nfe.autXML.New()->CNPJCPF = c.CNPJCPF();
        }
    }

    // Each item is cut from its own det element; its fields are read by a reader over that text
    // alone, so the work per item does not grow with the items before it.
    void lerItens(const QString &texto)
    {
        nfe.Det.Clear();
        // The items stop at the first "</infNFe>" of the text: it is looked for in the same passes as
        // the items' marks (every place before the last item start is passed by one of them).
        const QLatin1StringView fimInfNFe("</infNFe>");
        qsizetype limite = -1; // where the first "</infNFe>" starts, once found
        // Gives the next place of marca at or after de. If "</infNFe>" comes first, its position
        // is noted in limite and the search goes on from the unit after it; from then on only
        // marca is searched for. The result may lie beyond limite, so the caller compares the two.
        auto procurar = [&](qsizetype de, QLatin1StringView marca) {
            for (;;) {
                int qual = 0;
                // qual starts at 0, the value for marca, and -1 is returned directly as well. Only
                // a hit on the closing tag leads to another turn.
                const qsizetype r = procurarMarcas(texto, de, marca, limite < 0 ? fimInfNFe : QLatin1StringView(), &qual);
                if (r < 0 || qual == 0)
                    return r;
                limite = r;
                de = r + 1;
            }
        };
        qsizetype p = 0;
        TLeitor item;
        // Built once for the document before the first item, so that lerItem can skip absent
        // groups without a search for each item.
        FPresenca = Presenca(L);
        FNoDet = std::make_unique<Presentes>(L, u"det");
        FNoProd = std::make_unique<Presentes>(L, u"prod");
        FNoImposto = std::make_unique<Presentes>(L, u"imposto");
        FNoPIS = std::make_unique<Presentes>(L, u"PIS");
        FNoCOFINS = std::make_unique<Presentes>(L, u"COFINS");
        // A det that starts after the end of infNFe is not an item of this document, so the loop
        // stops there even if the text goes on.
        while ((p = procurar(p, QLatin1StringView("<det"))) >= 0 && (limite < 0 || p < limite)) {
            const qsizetype q = p + 4;
            // "<det" is also how detPag and detExport begin. Only a blank, a control character or
            // '>' after it makes it an item; otherwise the search goes on behind these four
            // characters.
            if (q >= texto.size() || !(texto[q] == QLatin1Char(' ') || texto[q] == QLatin1Char('>') ||
                                       texto[q].unicode() < 32)) {
                p = q;
                continue;
            }
            const qsizetype gt = texto.indexOf(QLatin1Char('>'), q);
            // Searched from q with the same lambda, so an end of infNFe that lies before the next
            // "</det>" is noticed here too.
            const qsizetype fim = procurar(q, QLatin1StringView("</det>"));
            if (gt < 0 || fim < 0)
                throw Exception(QStringLiteral("Item sem o fim do elemento det"));
            const QStringView inicio = QStringView(texto).mid(p, gt - p);
            // Only the start tag is passed on, so an nItem written anywhere else in the item
            // cannot be taken for the attribute.
            const QString nItem = atributoDaTag(inicio, u"nItem");
            const int n = inteiroEstrito(nItem, QStringLiteral("Número do item (nItem)"));
            // The item reader is first asked to work on the element inside L's own document. If it
            // cannot, it gets a copy of the element's text, where 6 is the length of "</det>".
            // Which of the two happened decides in lerItem whether the presence tables are used.
            if (!item.SetArquivoElemento(L, p))
                item.SetArquivo(texto.mid(p, fim + 6 - p));
            TDetCollectionItem &d = *nfe.Det.New();
            d.Prod.nItem = n;
            lerItem(item, d);
            // Going on behind the end tag means the contents of an item already read are not
            // scanned for item marks again.
            p = fim + 6;
        }
    }

    // Which optional groups of an item and which ICMS decimals the document holds at all: the others
    // are not looked for in each item (an absent name is in no group of the document).
    struct Presenca {
        // True means that the group has to be looked for, so the defaults skip nothing.
        bool NVE = true, DI = true, detExport = true, rastro = true, veicProd = true, med = true, arma = true,
             comb = true, ICMSUFDest = true, IPI = true, II = true, PISST = true, COFINSST = true, ISSQN = true,
             impostoDevol = true, obsItem = true;
        // Goes by index with kCamposDecimaisICMS: place j answers for entry j of that table.
        std::array<bool, std::size(kCamposDecimaisICMS)> icms;
        // fields of the ICMS group that most items lack (only where no hook may supply them)
        bool CSOSN = true, modBCST = true, UFST = true, motDesICMS = true, motDesICMSST = true, motRedAdRem = true,
             ICMSPart = true, ICMSST = true;
        // Everything counts as possibly present. The array has no initial value of its own, so it
        // must be filled here.
        Presenca() { icms.fill(true); }
        // Asks two kinds of question: f, whether a field name occurs inside some ICMS group, and
        // g, whether the document can hold a group of that name at all.
        explicit Presenca(const TLeitor &R)
        {
            auto f = [&R](QStringView nome) { return R.TemNomeEmGrupo(nome, u"ICMS"); };
            // When a hook is installed, the code and text fields count as present, since the hook
            // may supply a value that the document lacks. ICMSPart, ICMSST and the decimals go by
            // the document alone, as the amount reader in Campos does.
            const bool semGancho = !TLeitor::TemGancho();
            CSOSN = !semGancho || f(u"CSOSN"), modBCST = !semGancho || f(u"modBCST"), UFST = !semGancho || f(u"UFST");
            motDesICMS = !semGancho || f(u"motDesICMS"), motDesICMSST = !semGancho || f(u"motDesICMSST");
            motRedAdRem = !semGancho || f(u"motRedAdRem");
            ICMSPart = f(u"ICMSPart"), ICMSST = f(u"ICMSST");
            auto g = [&R](QStringView nome) { return R.PodeTerGrupo(nome); };
            NVE = g(u"NVE"), DI = g(u"DI"), detExport = g(u"detExport"), rastro = g(u"rastro");
            veicProd = g(u"veicProd"), med = g(u"med"), arma = g(u"arma"), comb = g(u"comb");
            ICMSUFDest = g(u"ICMSUFDest"), IPI = g(u"IPI"), II = g(u"II"), PISST = g(u"PISST");
            COFINSST = g(u"COFINSST"), ISSQN = g(u"ISSQN"), impostoDevol = g(u"impostoDevol");
            obsItem = g(u"obsItem");
            for (size_t j = 0; j < icms.size(); ++j)
                icms[j] = f(NomeTag(kCamposDecimaisICMS[j].tag));
        }
    };
    Presenca FPresenca;        // of L's document
    // Used when the item reader holds a separate text: each group and field is then looked for.
    const Presenca FTodos{};   // for an item read over a document of its own
    // the fields of the item's groups that L's document holds in some group of that name
    std::unique_ptr<Presentes> FNoDet, FNoProd, FNoImposto, FNoPIS, FNoCOFINS;

    void lerItem(TLeitor &IL, TDetCollectionItem &d);

    // Every field from the ICMS group as a whole, whichever inner group holds it; the partition and
    // repass groups then refine the CST to the values the writer writes them under.
    static void lerICMS(TLeitor &IL, Campos &k, TICMS &i, const Presenca &tem)
    {
        i.orig = k.K(StrToOrig, u"orig");
        i.CST = k.K(StrToCSTICMS, u"CST");
        bool ok = false;
        // The shortcut has to give what KInt gives for an absent field. That is the conversion of
        // "0", unlike the other codes below, which convert an empty text.
        i.CSOSN = tem.CSOSN ? k.KInt(StrToCSOSNIcms, u"CSOSN") : StrToCSOSNIcms(ok, QStringLiteral("0"));
        i.modBC = k.K(StrTomodBC, u"modBC");
        // The table gives the tag, the number type and the member to fill, so adding a decimal
        // field to it is enough for it to be read here. A field the document lacks is set to an
        // empty Currency without a search.
        for (size_t j = 0; j < std::size(kCamposDecimaisICMS); ++j) {
            const TCampoDecimalICMS &f = kCamposDecimaisICMS[j];
            i.*f.campo = tem.icms[j] ? k.C(f.tag, f.tipo) : Currency();
        }
        // a field no ICMS group of the document holds reads as the empty text
        i.modBCST = tem.modBCST ? k.K(StrTomodBCST, u"modBCST") : StrTomodBCST(ok, QString());
        i.UFST = tem.UFST ? k.S(u"UFST") : QString();
        i.motDesICMS = tem.motDesICMS ? k.K(StrTomotDesICMS, u"motDesICMS") : StrTomotDesICMS(ok, QString());
        i.motDesICMSST = tem.motDesICMSST ? k.K(StrTomotDesICMS, u"motDesICMSST") : StrTomotDesICMS(ok, QString());
        i.motRedAdRem = tem.motRedAdRem ? k.K(StrTomotRedAdRem, u"motRedAdRem") : StrTomotRedAdRem(ok, QString());
        auto temGrupo = [&IL](const char *nome) { return IL.TemElemento(NomeTag(nome)); };
        // Only the presence of the inner group tells these cases apart, because the CST field
        // carries the same code as in an ordinary item. With ICMSPart, cst10 becomes cstPart10 and
        // cst90 becomes cstPart90; any other CST stays as read.
        if (tem.ICMSPart && temGrupo("ICMSPart")) {
            if (i.CST == cst10)
                i.CST = cstPart10;
            else if (i.CST == cst90)
                i.CST = cstPart90;
        } else if (tem.ICMSST && temGrupo("ICMSST")) {
            // Reached only when ICMSPart was not found, so at most one of the two refinements
            // applies to an item.
            if (i.CST == cst41)
                i.CST = cstRep41;
            else if (i.CST == cst60)
                i.CST = cstRep60;
        }
    }

    void lerTotal()
    {
        if (c.grupo(1, u"total").isEmpty())
            return;
        // The three inner groups are independent of each other. One that is missing leaves its
        // part of the model as it was.
        if (!c.grupo(2, u"ICMSTot").isEmpty()) {
            TICMSTot &t = nfe.Total.ICMSTot;
            t.vBC = c.C(u"vBC");
            t.vICMS = c.C(u"vICMS");
            t.vICMSDeson = c.C(u"vICMSDeson");
            t.vFCPUFDest = c.C(u"vFCPUFDest");
            t.vICMSUFDest = c.C(u"vICMSUFDest");
            t.vICMSUFRemet = c.C(u"vICMSUFRemet");
            t.vFCP = c.C(u"vFCP");
            t.vBCST = c.C(u"vBCST");
            t.vST = c.C(u"vST");
            t.vFCPST = c.C(u"vFCPST");
            t.vFCPSTRet = c.C(u"vFCPSTRet");
            t.qBCMono = c.C(u"qBCMono");
            t.vICMSMono = c.C(u"vICMSMono");
            t.qBCMonoReten = c.C(u"qBCMonoReten");
            t.vICMSMonoReten = c.C(u"vICMSMonoReten");
            t.qBCMonoRet = c.C(u"qBCMonoRet");
            t.vICMSMonoRet = c.C(u"vICMSMonoRet");
            t.vProd = c.C(u"vProd");
            t.vFrete = c.C(u"vFrete");
            t.vSeg = c.C(u"vSeg");
            t.vDesc = c.C(u"vDesc");
            t.vII = c.C(u"vII");
            t.vIPI = c.C(u"vIPI");
            t.vIPIDevol = c.C(u"vIPIDevol");
            t.vPIS = c.C(u"vPIS");
            t.vCOFINS = c.C(u"vCOFINS");
            t.vOutro = c.C(u"vOutro");
            t.vNF = c.C(u"vNF");
            t.vTotTrib = c.C(u"vTotTrib");
        }
        // vBC, vPIS, vCOFINS and vOutro exist in ICMSTot under the same names, so this group must
        // be selected before they are read, or the goods totals would end up in the services
        // totals.
        if (!c.grupo(2, u"ISSQNtot").isEmpty()) {
            TISSQNtot &t = nfe.Total.ISSQNtot;
            t.vServ = c.C(u"vServ");
            t.vBC = c.C(u"vBC");
            t.vISS = c.C(u"vISS");
            t.vPIS = c.C(u"vPIS");
            t.vCOFINS = c.C(u"vCOFINS");
            // The remaining service totals are read for layout 3.0 and later only.
            if (desde(3.0)) {
                t.dCompet = c.Dat(u"dCompet");
                t.vDeducao = c.C(u"vDeducao");
                t.vOutro = c.C(u"vOutro");
                t.vDescIncond = c.C(u"vDescIncond");
                t.vDescCond = c.C(u"vDescCond");
                t.vISSRet = c.C(u"vISSRet");
                t.cRegTrib = c.K(StrToRegTribISSQN, u"cRegTrib");
            }
        }
        if (!c.grupo(2, u"retTrib").isEmpty()) {
            TretTrib &t = nfe.Total.retTrib;
            t.vRetPIS = c.C(u"vRetPIS");
            t.vRetCOFINS = c.C(u"vRetCOFINS");
            t.vRetCSLL = c.C(u"vRetCSLL");
            t.vBCIRRF = c.C(u"vBCIRRF");
            t.vIRRF = c.C(u"vIRRF");
            t.vBCRetPrev = c.C(u"vBCRetPrev");
            t.vRetPrev = c.C(u"vRetPrev");
        }
    }

    void lerTransp()
    {
        if (c.grupo(1, u"transp").isEmpty())
            return;
        TTransp &t = nfe.Transp;
        t.modFrete = c.K(StrTomodFrete, u"modFrete");
        t.vagao = c.S(u"vagao");
        t.balsa = c.S(u"balsa");
        if (!c.grupo(2, u"transporta").isEmpty()) {
            t.Transporta.CNPJCPF = c.CNPJCPF();
            t.Transporta.xNome = c.S(u"xNome");
            t.Transporta.IE = c.S(u"IE");
            t.Transporta.xEnder = c.S(u"xEnder");
            t.Transporta.xMun = c.S(u"xMun");
            t.Transporta.UF = c.S(u"UF");
        }
        if (!c.grupo(2, u"retTransp").isEmpty()) {
            t.retTransp.vServ = c.C(u"vServ");
            t.retTransp.vBCRet = c.C(u"vBCRet");
            t.retTransp.pICMSRet = c.C(u"pICMSRet", tcDe4);
            t.retTransp.vICMSRet = c.C(u"vICMSRet");
            t.retTransp.CFOP = c.E(u"CFOP");
            // Read strictly, unlike most numbers here: a retTransp without a numeric cMunFG throws
            // and ends the whole reading.
            t.retTransp.cMunFG = inteiroEstrito(c.S(u"cMunFG"), QStringLiteral("Município (cMunFG) de retTransp"));
        }
        if (!c.grupo(2, u"veicTransp").isEmpty()) {
            t.veicTransp.placa = c.S(u"placa");
            t.veicTransp.UF = c.S(u"UF");
            t.veicTransp.RNTC = c.S(u"RNTC");
        }
        t.Reboque.Clear();
        for (int k = 1; !c.grupo(2, u"reboque", k).isEmpty(); ++k) {
            TreboqueCollectionItem &r = *t.Reboque.New();
            r.placa = c.S(u"placa");
            r.UF = c.S(u"UF");
            r.RNTC = c.S(u"RNTC");
        }
        t.Vol.Clear();
        // The fields of each vol are read before its lacres, because the inner loop moves the
        // current group into the seals. The next turn selects the following vol by its number at
        // level 2.
        for (int k = 1; !c.grupo(2, u"vol", k).isEmpty(); ++k) {
            TVolCollectionItem &v = *t.Vol.New();
            v.qVol = c.I(u"qVol");
            v.esp = c.S(u"esp");
            v.marca = c.S(u"marca");
            v.nVol = c.S(u"nVol");
            v.pesoL = c.C(u"pesoL", tcDe3);
            v.pesoB = c.C(u"pesoB", tcDe3);
            // One lacres element gives one seal, so the inner loop adds an entry for each.
            for (int j = 1; !c.grupo(3, u"lacres", j).isEmpty(); ++j)
                v.Lacres.New()->nLacre = c.S(u"nLacre");
        }
    }

    void lerCobr()
    {
        if (c.grupo(1, u"cobr").isEmpty())
            return;
        if (!c.grupo(2, u"fat").isEmpty()) {
            TFat &f = nfe.Cobr.Fat;
            f.nFat = c.S(u"nFat");
            f.vOrig = c.C(u"vOrig");
            f.vDesc = c.C(u"vDesc");
            f.vLiq = c.C(u"vLiq");
        }
        nfe.Cobr.Dup.Clear();
        // Duplicates are taken in the order of the text, one entry per dup element. Equal numbers
        // are not merged.
        for (int k = 1; !c.grupo(2, u"dup", k).isEmpty(); ++k) {
            TDupCollectionItem &d = *nfe.Cobr.Dup.New();
            d.nDup = c.S(u"nDup");
            d.dVenc = c.Dat(u"dVenc");
            d.vDup = c.C(u"vDup");
        }
    }

    void lerPag()
    {
        // Layouts before 3.0 have no payment group to read, and the model's list is left alone.
        if (!desde(3.0))
            return;
        nfe.pag.Clear();
        // The name of the repeated element depends on the layout. In 3.x each pag is one payment;
        // from 4.0 on, pag is a wrapper that holds vTroco and one detPag for each payment.
        const char *nome = "pag";
        if (desde(4.0)) {
            nome = "detPag";
            // vTroco belongs to the wrapper, so it is read before the loop selects a detPag.
            if (!c.grupo(1, u"pag").isEmpty())
                nfe.pag.vTroco = c.C(u"vTroco");
        }
        for (int k = 1; !c.grupo(1, nome, k).isEmpty(); ++k) {
            TpagCollectionItem &p = *nfe.pag.New();
            p.indPag = c.K(StrToIndpag, u"indPag");
            p.tPag = c.K(StrToFormaPagamento, u"tPag");
            p.xPag = c.S(u"xPag");
            p.vPag = c.C(u"vPag");
            // The card data form an inner group, so indPag, tPag, xPag and vPag have to be read
            // before it is selected.
            if (!c.grupo(2, u"card").isEmpty()) {
                p.tpIntegra = c.K(StrTotpIntegra, u"tpIntegra");
                p.CNPJ = c.S(u"CNPJ");
                p.tBand = c.K(StrToBandeiraCartao, u"tBand");
                p.cAut = c.S(u"cAut");
            }
        }
    }

    void lerObs(TObservacaoNFe &o)
    {
        // xCampo is an attribute of the selected element and not a child, so it is read with
        // rAtributo and passed through ReverterFiltroTextoXML before it is stored. The caller must
        // have selected the obsCont or obsFisco group.
        o.xCampo = ReverterFiltroTextoXML(L.rAtributo(QStringLiteral("xCampo")));
        o.xTexto = c.S(u"xTexto");
    }

    // Reads the groups that close infNFe. Each one is selected at level 1 and stands alone, so a
    // missing group changes nothing for the next.
    void lerFechamento()
    {
        if (!c.grupo(1, u"infIntermed").isEmpty()) {
            nfe.infIntermed.CNPJ = c.S(u"CNPJ");
            nfe.infIntermed.idCadIntTran = c.S(u"idCadIntTran");
        }
        if (!c.grupo(1, u"infAdic").isEmpty()) {
            TInfAdic &a = nfe.InfAdic;
            a.infAdFisco = c.S(u"infAdFisco");
            a.infCpl = c.S(u"infCpl");
            a.obsCont.Clear();
            for (int k = 1; !c.grupo(2, u"obsCont", k).isEmpty(); ++k)
                lerObs(*a.obsCont.New());
            a.obsFisco.Clear();
            for (int k = 1; !c.grupo(2, u"obsFisco", k).isEmpty(); ++k)
                lerObs(*a.obsFisco.New());
            a.procRef.Clear();
            for (int k = 1; !c.grupo(2, u"procRef", k).isEmpty(); ++k) {
                TprocRefCollectionItem &r = *a.procRef.New();
                r.nProc = c.S(u"nProc");
                r.indProc = c.K(StrToindProc, u"indProc");
                r.tpAto = c.K(StrTotpAto, u"tpAto");
            }
        }
        if (!c.grupo(1, u"exporta").isEmpty()) {
            nfe.exporta.UFembarq = c.S(u"UFEmbarq");
            nfe.exporta.xLocEmbarq = c.S(u"xLocEmbarq");
            nfe.exporta.UFSaidaPais = c.S(u"UFSaidaPais");
            nfe.exporta.xLocExporta = c.S(u"xLocExporta");
            nfe.exporta.xLocDespacho = c.S(u"xLocDespacho");
        }
        if (!c.grupo(1, u"compra").isEmpty()) {
            nfe.compra.xNEmp = c.S(u"xNEmp");
            nfe.compra.xPed = c.S(u"xPed");
            nfe.compra.xCont = c.S(u"xCont");
        }
        if (!c.grupo(1, u"cana").isEmpty()) {
            TCana &k = nfe.cana;
            // The cane fields at the top of the group are read before the two loops, which move
            // the current group into forDia and then into deduc.
            k.safra = c.S(u"safra");
            k.ref = c.S(u"ref");
            k.qTotMes = c.D(u"qTotMes");
            k.qTotAnt = c.D(u"qTotAnt");
            k.qTotGer = c.D(u"qTotGer");
            k.vFor = c.C(u"vFor");
            k.vTotDed = c.C(u"vTotDed");
            k.vLiqFor = c.C(u"vLiqFor");
            k.fordia.Clear();
            for (int j = 1; !c.grupo(2, u"forDia", j).isEmpty(); ++j) {
                TForDiaCollectionItem &f = *k.fordia.New();
                // The day is an attribute of forDia and is read strictly, so an entry without a
                // numeric dia stops the reading.
                f.dia = inteiroEstrito(L.rAtributo(QStringLiteral("dia")), QStringLiteral("Dia (dia) de forDia"));
                f.qtde = c.C(u"qtde", tcDe10);
            }
            k.deduc.Clear();
            for (int j = 1; !c.grupo(2, u"deduc", j).isEmpty(); ++j) {
                TDeducCollectionItem &d = *k.deduc.New();
                d.xDed = c.S(u"xDed");
                d.vDed = c.C(u"vDed");
            }
        }
        if (!c.grupo(1, u"infRespTec").isEmpty()) {
            TinfRespTec &r = nfe.infRespTec;
            r.CNPJ = c.S(u"CNPJ");
            r.xContato = c.S(u"xContato");
            r.email = c.S(u"email");
            r.fone = c.S(u"fone");
            r.idCSRT = c.I(u"idCSRT");
            r.hashCSRT = c.S(u"hashCSRT");
        }
    }

    void lerAssinatura()
    {
        // The text is needed because the URI is an attribute of the inner Reference element and is
        // cut out of its start tag below. The other values are read as ordinary fields of the
        // group that this call selected.
        const QString g = c.texto(1, "Signature");
        if (g.isEmpty())
            return;
        TSignature &s = nfe.signature;
        const qsizetype p = g.indexOf(QLatin1String("<Reference"));
        if (p >= 0) {
            const qsizetype gt = g.indexOf(QLatin1Char('>'), p);
            // Only the start tag is passed on. A length of -1 takes the rest of the text when no
            // '>' follows.
            s.URI = atributoDaTag(QStringView(g).mid(p, gt < 0 ? -1 : gt - p), u"URI");
        }
        s.DigestValue = c.S(u"DigestValue");
        s.SignatureValue = c.S(u"SignatureValue");
        s.X509Certificate = c.S(u"X509Certificate");
    }

    void lerSupl()
    {
        if (c.grupo(1, u"infNFeSupl").isEmpty())
            return;
        QString qr = c.S(u"qrCode");
        // The address may come wrapped in a CDATA section. The opening mark has 9 characters and
        // the closing one 3, so <![CDATA[abc]]> becomes abc; a text without the marks is stored as
        // it came.
        const qsizetype a = qr.indexOf(QLatin1String("<![CDATA["));
        if (a >= 0)
            qr.remove(a, 9);
        const qsizetype b = qr.indexOf(QLatin1String("]]>"));
        if (b >= 0)
            qr.remove(b, 3);
        nfe.infNFeSupl.qrCode = qr;
        nfe.infNFeSupl.urlChave = c.S(u"urlChave");
    }

    void lerProtocolo()
    {
        // Selects the protocol too, so tpAmb below is the one inside protNFe and not the one of
        // ide, which has the same name.
        const QString g = c.texto(1, "protNFe");
        if (g.isEmpty())
            return;
        TProcNFe &p = nfe.procNFe;
        p.tpAmb = c.K(StrToTpAmb, u"tpAmb");
        p.verAplic = c.S(u"verAplic");
        p.chNFe = c.S(u"chNFe");
        p.dhRecbto = c.DH(u"dhRecbto");
        p.nProt = c.S(u"nProt");
        p.digVal = c.S(u"digVal");
        p.cStat = c.I(u"cStat");
        p.xMotivo = c.S(u"xMotivo");
        p.cMsg = c.I(u"cMsg");
        p.xMsg = c.S(u"xMsg");
        // The element as the authority wrote it (its Id and signature included): re-writing the
        // document embeds it unchanged.
        p.XML_prot = g;
    }
};

// Fills one item from IL, which stands on its det element. The prod fields come first, then the
// taxes, then the returned tax and the item's notes; within each group the direct fields are read
// before an inner group is selected.
void Leitura::lerItem(TLeitor &IL, TDetCollectionItem &d)
{
    Campos k{IL};
    // False when the item was given to the reader as a separate text. The tables made for L's
    // document are then left out and nothing is skipped.
    const bool mesmo = IL.MesmoDocumento(L);
    const Presenca &tem = mesmo ? FPresenca : FTodos;
    // All of these share IL's current group and differ only in the table of names they consult.
    // Each one must be used only while its own group is selected; k has no table and serves for
    // all the others.
    Campos kd{IL, mesmo ? FNoDet.get() : nullptr}, kp{IL, mesmo ? FNoProd.get() : nullptr},
        ki{IL, mesmo ? FNoImposto.get() : nullptr}, kpis{IL, mesmo ? FNoPIS.get() : nullptr},
        kcof{IL, mesmo ? FNoCOFINS.get() : nullptr};
    // The reader is used again for each item, so the group left by the item before has to be
    // replaced. With the whole element selected, infAdProd is found as a field of det.
    IL.SetGrupoDocumento();
    d.infAdProd = kd.S(u"infAdProd");

    TProd &p = d.Prod;
    if (!k.grupo(1, u"prod").isEmpty()) {
        p.cProd = kp.S(u"cProd");
        p.cEAN = kp.S(u"cEAN");
        p.cBarra = kp.S(u"cBarra");
        p.xProd = kp.S(u"xProd");
        p.NCM = kp.S(u"NCM");
        p.CEST = kp.S(u"CEST");
        // The version comes from infNFe and was stored in V before the items were reached; an item
        // carries none of its own.
        if (desde(4.0)) {
            p.indEscala = kp.K(StrToIndEscala, u"indEscala");
            p.CNPJFab = kp.S(u"CNPJFab");
            p.cBenef = kp.S(u"cBenef");
        }
        p.EXTIPI = kp.S(u"EXTIPI");
        p.CFOP = kp.E(u"CFOP");
        p.uCom = kp.S(u"uCom");
        p.qCom = kp.C(u"qCom", tcDe4);
        // Unit prices go into a Decimal parsed from the digits in the text, while the amounts are
        // Currency values read with a number type.
        p.vUnCom = kp.D(u"vUnCom");
        p.vProd = kp.C(u"vProd");
        p.cEANTrib = kp.S(u"cEANTrib");
        p.cBarraTrib = kp.S(u"cBarraTrib");
        p.uTrib = kp.S(u"uTrib");
        p.qTrib = kp.C(u"qTrib", tcDe4);
        p.vUnTrib = kp.D(u"vUnTrib");
        p.vFrete = kp.C(u"vFrete");
        p.vSeg = kp.C(u"vSeg");
        p.vDesc = kp.C(u"vDesc");
        p.vOutro = kp.C(u"vOutro");
        {
            // Takes the text from the reader's decimal path and not through kp.K, so the presence
            // table is not asked. As in K, the string made over the view lives only for the call.
            bool ok = false;
            QStringView v;
            p.IndTot = IL.rCampoDecimalVista(u"indTot", v) ? StrToindTot(ok, QString::fromRawData(v.data(), v.size()))
                                                           : StrToindTot(ok, IL.rCampoDecimalTexto(u"indTot"));
        }
        p.xPed = kp.S(u"xPed");
        p.nItemPed = kp.S(u"nItemPed");
        p.nRECOPI = kp.S(u"nRECOPI");
        p.nFCI = kp.S(u"nFCI");

        // From here on the loops select inner groups of prod, so every direct field of prod has to
        // be read above this point.
        p.NVE.Clear();
        // The flag is tested before the search, so a document without NVE costs no lookup in any
        // item. The loops below work the same way.
        for (int j = 1; tem.NVE && !k.grupo(2, u"NVE", j).isEmpty(); ++j)
            p.NVE.New()->NVE = k.S(u"NVE");
        p.DI.Clear();
        for (int j = 1; tem.DI && !k.grupo(2, u"DI", j).isEmpty(); ++j) {
            TDICollectionItem &di = *p.DI.New();
            di.nDi = k.S(u"nDI");
            di.dDi = k.Dat(u"dDI");
            di.xLocDesemb = k.S(u"xLocDesemb");
            di.UFDesemb = k.S(u"UFDesemb");
            di.dDesemb = k.Dat(u"dDesemb");
            di.tpViaTransp = k.KInt(StrToTipoViaTransp, u"tpViaTransp");
            di.vAFRMM = k.C(u"vAFRMM");
            di.tpIntermedio = k.KInt(StrToTipoIntermedio, u"tpIntermedio");
            // Filled through the reader that serves the shared CNPJ and CPF fields, so the
            // member's name does not limit which of the two it holds.
            di.CNPJ = k.CNPJCPF();
            di.UFTerceiro = k.S(u"UFTerceiro");
            di.cExportador = k.S(u"cExportador");
            // The additions are an inner group of DI. The fields of the DI must be complete before
            // this loop, which leaves the last adi selected or searched for.
            for (int a = 1; !k.grupo(3, u"adi", a).isEmpty(); ++a) {
                TAdiCollectionItem &ad = *di.adi.New();
                ad.nAdicao = k.I(u"nAdicao");
                ad.nSeqAdi = k.I(u"nSeqAdic");
                ad.cFabricante = k.S(u"cFabricante");
                ad.vDescDI = k.C(u"vDescDI");
                ad.nDraw = k.S(u"nDraw");
            }
        }
        p.detExport.Clear();
        for (int j = 1; tem.detExport && !k.grupo(2, u"detExport", j).isEmpty(); ++j) {
            TdetExportCollectionItem &e = *p.detExport.New();
            e.nDraw = k.S(u"nDraw");
            // exportInd is optional inside detExport. nDraw belongs to the outer group and is read
            // before it.
            if (!k.grupo(3, u"exportInd").isEmpty()) {
                e.nRE = k.S(u"nRE");
                e.chNFe = k.S(u"chNFe");
                e.qExport = k.C(u"qExport", tcDe4);
            }
        }
        p.rastro.Clear();
        for (int j = 1; tem.rastro && !k.grupo(2, u"rastro", j).isEmpty(); ++j) {
            TRastroCollectionItem &r = *p.rastro.New();
            r.nLote = k.S(u"nLote");
            r.qLote = k.C(u"qLote", tcDe3);
            r.dFab = k.Dat(u"dFab");
            r.dVal = k.Dat(u"dVal");
            r.cAgreg = k.S(u"cAgreg");
        }
        if (tem.veicProd && !k.grupo(2, u"veicProd").isEmpty())
            nfeleitura::LerVeicProd(k, p.veicProd);
        p.med.Clear();
        for (int j = 1; tem.med && !k.grupo(2, u"med", j).isEmpty(); ++j) {
            TmedCollectionItem &m = *p.med.New();
            m.cProdANVISA = k.S(u"cProdANVISA");
            m.xMotivoIsencao = k.S(u"xMotivoIsencao");
            m.nLote = k.S(u"nLote");
            m.qLote = k.C(u"qLote", tcDe3);
            m.dFab = k.Dat(u"dFab");
            m.dVal = k.Dat(u"dVal");
            m.vPMC = k.C(u"vPMC");
        }
        p.arma.Clear();
        for (int j = 1; tem.arma && !k.grupo(2, u"arma", j).isEmpty(); ++j) {
            TarmaCollectionItem &a = *p.arma.New();
            a.tpArma = k.K(StrTotpArma, u"tpArma");
            a.nSerie = k.S(u"nSerie");
            a.nCano = k.S(u"nCano");
            a.descr = k.S(u"descr");
        }
        if (tem.comb && !k.grupo(2, u"comb").isEmpty()) {
            TComb &cb = p.comb;
            cb.cProdANP = k.I(u"cProdANP");
            cb.pMixGN = k.C(u"pMixGN", tcDe4);
            cb.descANP = k.S(u"descANP");
            cb.pGLP = k.C(u"pGLP", tcDe4);
            cb.pGNn = k.C(u"pGNn", tcDe4);
            cb.pGNi = k.C(u"pGNi", tcDe4);
            cb.vPart = k.C(u"vPart");
            cb.CODIF = k.E(u"CODIF");
            cb.qTemp = k.C(u"qTemp", tcDe4);
            cb.UFcons = k.S(u"UFCons");
            // The state is stored in two places from the same element. If an ICMSCons group
            // follows, its own UFCons replaces this second copy further down, while cb.UFcons
            // stays.
            cb.ICMSCons.UFcons = k.S(u"UFCons");
            cb.pBio = k.C(u"pBio", tcDe4);
            cb.origComb.Clear();
            for (int j = 1; !k.grupo(3, u"origComb", j).isEmpty(); ++j) {
                TorigCombCollectionItem &o = *cb.origComb.New();
                o.indImport = k.K(StrToindImport, u"indImport");
                o.cUFOrig = k.I(u"cUFOrig");
                o.pOrig = k.C(u"pOrig", tcDe4);
            }
            if (!k.grupo(3, u"CIDE").isEmpty()) {
                cb.CIDE.qBCProd = k.C(u"qBCProd", tcDe4);
                cb.CIDE.vAliqProd = k.C(u"vAliqProd", tcDe4);
                cb.CIDE.vCIDE = k.C(u"vCIDE");
            }
            if (!k.grupo(3, u"encerrante").isEmpty()) {
                cb.encerrante.nBico = k.I(u"nBico");
                cb.encerrante.nBomba = k.I(u"nBomba");
                cb.encerrante.nTanque = k.I(u"nTanque");
                cb.encerrante.vEncIni = k.C(u"vEncIni", tcDe3);
                cb.encerrante.vEncFin = k.C(u"vEncFin", tcDe3);
            }
            if (!k.grupo(3, u"ICMSComb").isEmpty()) {
                cb.ICMS.vBCICMS = k.C(u"vBCICMS");
                cb.ICMS.vICMS = k.C(u"vICMS");
                cb.ICMS.vBCICMSST = k.C(u"vBCICMSST");
                cb.ICMS.vICMSST = k.C(u"vICMSST");
            }
            if (!k.grupo(3, u"ICMSInter").isEmpty()) {
                cb.ICMSInter.vBCICMSSTDest = k.C(u"vBCICMSSTDest");
                cb.ICMSInter.vICMSSTDest = k.C(u"vICMSSTDest");
            }
            if (!k.grupo(3, u"ICMSCons").isEmpty()) {
                cb.ICMSCons.vBCICMSSTCons = k.C(u"vBCICMSSTCons");
                cb.ICMSCons.vICMSSTCons = k.C(u"vICMSSTCons");
                cb.ICMSCons.UFcons = k.S(u"UFCons");
            }
        }
    }

    TImposto &im = d.Imposto;
    // Kept in a variable because vTotTrib, a direct field of imposto, must be read before any of
    // the inner groups is selected.
    const bool temImposto = !k.grupo(1, u"imposto").isEmpty();
    im.vTotTrib = ki.C(u"vTotTrib");
    if (temImposto) {
        if (!k.grupo(2, u"ICMS").isEmpty())
            lerICMS(IL, k, im.ICMS, tem);
        // Selects imposto again, since the ICMS group was the last one selected, so that the
        // search for the next tax starts from the whole set of taxes.
        k.grupo(1, u"imposto");
        if (tem.ICMSUFDest && !k.grupo(2, u"ICMSUFDest").isEmpty()) {
            TICMSUFDest &u = im.ICMSUFDest;
            u.vBCUFDest = k.C(u"vBCUFDest");
            u.vBCFCPUFDest = k.C(u"vBCFCPUFDest");
            u.pFCPUFDest = k.C(u"pFCPUFDest", tcDe4);
            u.pICMSUFDest = k.C(u"pICMSUFDest", tcDe4);
            u.pICMSInter = k.C(u"pICMSInter", tcDe2);
            u.pICMSInterPart = k.C(u"pICMSInterPart", tcDe4);
            u.vFCPUFDest = k.C(u"vFCPUFDest");
            u.vICMSUFDest = k.C(u"vICMSUFDest");
            u.vICMSUFRemet = k.C(u"vICMSUFRemet");
        }
        // The copy of the text serves only to test for content. texto also selects the group,
        // which is what lets the fields below be read.
        const QString ipi = tem.IPI ? k.texto(2, "IPI") : QString();
        if (!ipi.isEmpty()) {
            TIPI &i = im.IPI;
            i.clEnq = k.S(u"clEnq");
            i.CNPJProd = k.S(u"CNPJProd");
            i.cSelo = k.S(u"cSelo");
            i.qSelo = k.I(u"qSelo");
            i.cEnq = k.S(u"cEnq");
            // The default for an IPI that has neither IPITrib nor IPINT: ipi53 for an incoming
            // document and ipi03 otherwise. Whichever of the two groups is found replaces it, and
            // if both were there IPINT would win, being read last.
            i.CST = nfe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
            if (!k.grupo(3, u"IPITrib").isEmpty()) {
                i.CST = k.K(StrToCSTIPI, u"CST");
                i.vBC = k.C(u"vBC");
                i.qUnid = k.C(u"qUnid", tcDe4);
                i.vUnid = k.C(u"vUnid", tcDe4);
                i.pIPI = k.C(u"pIPI", tcDe4);
                i.vIPI = k.C(u"vIPI");
            }
            // IPITrib may be the current group now, so IPI is selected again before its other
            // inner group is looked for.
            k.grupo(2, u"IPI");
            if (!k.grupo(3, u"IPINT").isEmpty())
                i.CST = k.K(StrToCSTIPI, u"CST");
        }
        if (tem.II && !k.grupo(2, u"II").isEmpty()) {
            im.II.vBc = k.C(u"vBC");
            im.II.vDespAdu = k.C(u"vDespAdu");
            im.II.vII = k.C(u"vII");
            im.II.vIOF = k.C(u"vIOF");
        }
        if (!k.grupo(2, u"PIS").isEmpty()) {
            // The inner group is not selected: a field call finds the first element of the name
            // inside PIS, whichever variant holds it. COFINS below is read in the same way.
            im.PIS.CST = kpis.K(StrToCSTPIS, u"CST");
            im.PIS.vBC = kpis.C(u"vBC");
            im.PIS.pPIS = kpis.C(u"pPIS", tcDe4);
            im.PIS.vPIS = kpis.C(u"vPIS");
            im.PIS.qBCProd = kpis.C(u"qBCProd", tcDe4);
            im.PIS.vAliqProd = kpis.C(u"vAliqProd", tcDe4);
        }
        if (tem.PISST && !k.grupo(2, u"PISST").isEmpty()) {
            im.PISST.vBc = k.C(u"vBC");
            im.PISST.pPis = k.C(u"pPIS", tcDe4);
            im.PISST.qBCProd = k.C(u"qBCProd", tcDe4);
            im.PISST.vAliqProd = k.C(u"vAliqProd", tcDe4);
            im.PISST.vPIS = k.C(u"vPIS");
            im.PISST.indSomaPISST = k.K(StrToindSomaPISST, u"indSomaPISST");
        }
        if (!k.grupo(2, u"COFINS").isEmpty()) {
            im.COFINS.CST = kcof.K(StrToCSTCOFINS, u"CST");
            im.COFINS.vBC = kcof.C(u"vBC");
            im.COFINS.pCOFINS = kcof.C(u"pCOFINS", tcDe4);
            im.COFINS.qBCProd = kcof.C(u"qBCProd", tcDe4);
            im.COFINS.vAliqProd = kcof.C(u"vAliqProd", tcDe4);
            im.COFINS.vCOFINS = kcof.C(u"vCOFINS");
        }
        if (tem.COFINSST && !k.grupo(2, u"COFINSST").isEmpty()) {
            im.COFINSST.vBC = k.C(u"vBC");
            im.COFINSST.pCOFINS = k.C(u"pCOFINS", tcDe4);
            im.COFINSST.qBCProd = k.C(u"qBCProd", tcDe4);
            im.COFINSST.vAliqProd = k.C(u"vAliqProd", tcDe4);
            im.COFINSST.vCOFINS = k.C(u"vCOFINS");
            im.COFINSST.indSomaCOFINSST = k.K(StrToindSomaCOFINSST, u"indSomaCOFINSST");
        }
        if (tem.ISSQN && !k.grupo(2, u"ISSQN").isEmpty()) {
            TISSQN &s = im.ISSQN;
            s.vBC = k.C(u"vBC");
            s.vAliq = k.C(u"vAliq", tcDe4);
            s.vISSQN = k.C(u"vISSQN");
            s.cMunFG = k.I(u"cMunFG");
            s.cListServ = k.S(u"cListServ");
            s.cSitTrib = k.K(StrToISSQNcSitTrib, u"cSitTrib");
            s.vDeducao = k.C(u"vDeducao");
            s.vOutro = k.C(u"vOutro");
            s.vDescIncond = k.C(u"vDescIncond");
            s.vDescCond = k.C(u"vDescCond");
            s.vISSRet = k.C(u"vISSRet");
            s.indISS = k.K(StrToindISS, u"indISS");
            s.cServico = k.S(u"cServico");
            s.cMun = k.I(u"cMun");
            s.cPais = k.I(u"cPais");
            s.nProcesso = k.S(u"nProcesso");
            s.indIncentivo = k.K(StrToindIncentivo, u"indIncentivo");
        }
    }
    // A sibling of imposto, hence level 1. The IPI inside it is a different group from the tax
    // read above, and its amount goes to the item itself.
    if (tem.impostoDevol && !k.grupo(1, u"impostoDevol").isEmpty()) {
        d.pDevol = k.C(u"pDevol");
        if (!k.grupo(2, u"IPI").isEmpty())
            d.vIPIDevol = k.C(u"vIPIDevol");
    }
    if (tem.obsItem && !k.grupo(1, u"obsItem").isEmpty()) {
        if (!k.grupo(2, u"obsCont").isEmpty()) {
            d.obsCont.xCampo = ReverterFiltroTextoXML(IL.rAtributo(QStringLiteral("xCampo")));
            d.obsCont.xTexto = k.S(u"xTexto");
        }
        // obsCont may have been selected, and both notes use the name xTexto, so obsItem is
        // selected again before obsFisco is looked for.
        k.grupo(1, u"obsItem");
        if (!k.grupo(2, u"obsFisco").isEmpty()) {
            d.obsFisco.xCampo = ReverterFiltroTextoXML(IL.rAtributo(QStringLiteral("xCampo")));
            d.obsFisco.xTexto = k.S(u"xTexto");
        }
    }
}

} // namespace

// Keeps the pointer without taking ownership; SetXMLString passes the very object it runs on. The
// model must outlive the reader.
TNFeR::TNFeR(TNFe *AOwner) : FNFe(AOwner) {}

TNFeR::~TNFeR() = default;

// Checks the structure before the reader receives the text, so a refused text leaves FLeitor with
// what it held. The same check fills the element index and the numbers, which saves the reader
// from building them again.
bool TNFeR::LerXml(const QString &texto)
{
    QVector<TLeitor::ElementoXml> indice = TLeitor::IndiceVazio();
    std::vector<int> numeros;
    const QString erro = VerificarEstruturaNFe(texto, &indice, &numeros);
    if (!erro.isEmpty())
        throw Exception(erro);
    // Three ways to load, from least to most known: no index at all, an index whose numbers do not
    // match it in count, and an index with exactly one number per element. The sizes are compared
    // before the vectors are moved away.
    if (indice.isEmpty())
        FLeitor.SetArquivo(texto);
    else if (numeros.size() == size_t(indice.size()))
        FLeitor.SetArquivoIndexado(texto, std::move(indice), std::move(numeros));
    else
        FLeitor.SetArquivoIndexado(texto, std::move(indice));
    return lerVerificado();
}

// For a text that was loaded into FLeitor beforehand. It goes through the same check, but no index
// is asked for.
bool TNFeR::LerXml()
{
    const QString texto = FLeitor.Arquivo();
    const QString erro = VerificarEstruturaNFe(texto);
    if (!erro.isEmpty())
        throw Exception(erro);
    return lerVerificado();
}

// Expects FLeitor to hold a text that has passed the structure check. If the reading throws, FNFe
// still has its earlier fields and items, because the result is assigned only at the end.
bool TNFeR::lerVerificado()
{
    // The items are read anew (the reading clears them first): they are not copied into the scratch
    // model, and the ones read are moved, not copied, into the document.
    TNFe rascunho;
    {
        // The items are set aside while the rest is copied and then given back, so the caller's
        // document is whole again before the reading starts.
        TDetCollection itens;
        itens.TakeItemsFrom(FNFe->Det);
        // Starting from a copy means that a field the reading does not touch keeps the value the
        // caller's document had.
        rascunho.Assign(*FNFe);
        FNFe->Det.TakeItemsFrom(itens);
    }
    Leitura(FLeitor, rascunho).ler();
    // the signature is written again from its values and the protocol embedded as it was read
    FNaoLidos = FLeitor.ElementosNaoLidos({QStringLiteral("Signature"), QStringLiteral("protNFe")});
    // The items read are taken out before Assign, which then copies a model without items; moving
    // them in afterwards avoids a second copy of each one.
    TDetCollection lidos;
    lidos.TakeItemsFrom(rascunho.Det);
    FNFe->Assign(rascunho);
    FNFe->Det.TakeItemsFrom(lidos);
    return true;
}

bool TNFe::SetXMLString(const QString &xml)
{
    // The reader lives for this one call, so its list of unread elements is gone afterwards.
    // Errors arrive as exceptions; the call returns true when the reading succeeds.
    TNFeR r(this);
    return r.LerXml(xml);
}
