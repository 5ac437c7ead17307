#pragma once

// Generic code-table converter of the fiscal layer.
//
// A code table is a constant, ordered list of rows, each pairing one code text with one value of an
// enumeration. Tables are written as constexpr arrays of `CodeRow<E>` (one row per line, in table order)
// and converted by the two generic routines below; every named pair of the fiscal code tables
// (`TpAmbToStr` / `StrToTpAmb`, ...) is a thin wrapper over them.
//
// Rules (the same for every table):
//   value to text: every row is visited; the LAST row holding the value gives the text; a value in no
//                  row gives the empty text;
//   text to value: every row is visited; the text is compared with each code without regard to letter
//                  case and without trimming; the LAST matching row gives the value; `ok` is true when
//                  some row matched, else false and the value of the table's FIRST row is returned.
//
// A value may stand in several rows, and a text in several rows; the empty text is a valid code.
// Enumerations have an 8-bit underlying type, so a row may also carry the ordinal 255, which is no
// member of its enumeration and marks the absence of a value (see `kAusente`).

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <span>

// The ordinal that stands for "no value" in the enumerations that have no member for it.
inline constexpr std::uint8_t kOrdinalAusente = 255;

template <typename E>
inline constexpr E kAusente = static_cast<E>(kOrdinalAusente);

template <typename E>
struct CodeRow {
    E value;
    QStringView code;
};

namespace codetable {

// Last row whose `value` equals the given one, or nullptr. `Row` is any row type with a `value` member.
template <typename Row, typename V>
constexpr const Row* findLastByValue(std::span<const Row> rows, V value)
{
    const Row* found = nullptr;
    for (const Row& r : rows) {
        if (r.value == value)
            found = &r;
    }
    return found;
}

// Text of the last row holding `value` (through the text member `text`), or the empty text.
template <typename Row, typename V>
QString toStr(std::span<const Row> rows, V value, QStringView Row::*text)
{
    const Row* r = findLastByValue(rows, value);
    return r ? (r->*text).toString() : QString();
}

// Qt's case-free comparison, out of line: what igualSemCaixa hands over outside ASCII.
bool igualSemCaixaUnicode(QStringView s, QStringView code);

// `s` equals `code` ignoring letter case (as QStringView::compare with Qt::CaseInsensitive): texts
// of different lengths never do; ASCII letters are folded in place (a table's codes are short), a
// unit outside ASCII hands the whole comparison to Qt.
inline bool igualSemCaixa(QStringView s, QStringView code)
{
    if (s.size() != code.size())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t a = s[i].unicode(), b = code[i].unicode();
        if (a == b)
            continue;
        if (a >= 0x80 || b >= 0x80)
            return igualSemCaixaUnicode(s, code);
        if (a >= 'a' && a <= 'z')
            a = char16_t(a - 32);
        if (b >= 'a' && b <= 'z')
            b = char16_t(b - 32);
        if (a != b)
            return false;
    }
    return true;
}

// Value of the last row whose text (member `text`) equals `s` ignoring letter case; when none does,
// `ok` is false and the first row's value is returned. A table is never empty.
template <typename Row>
auto strTo(bool& ok, QStringView s, std::span<const Row> rows, QStringView Row::*text)
    -> decltype(rows[0].value)
{
    const Row* found = nullptr;
    for (const Row& r : rows) {
        if (igualSemCaixa(s, r.*text))
            found = &r;
    }
    ok = found != nullptr;
    return found ? found->value : rows.front().value;
}

} // namespace codetable

// Value to code text over a table of `CodeRow`s.
template <typename E>
QString EnumeradoToStr(E value, std::span<const CodeRow<E>> rows)
{
    return codetable::toStr(rows, value, &CodeRow<E>::code);
}

// Code text to value over a table of `CodeRow`s; sets `ok`.
template <typename E>
E StrToEnumerado(bool& ok, QStringView s, std::span<const CodeRow<E>> rows)
{
    return codetable::strTo(ok, s, rows, &CodeRow<E>::code);
}

// Text at the position given by the ordinal (a table indexed by ordinal, one text per member).
// An ordinal outside the list gives the empty text.
QString EnumeradoToStr2(int ordinal, std::span<const QStringView> texts);

// Declares the pair `QString ToStrFn(Enum)` and `Enum StrToFn(bool& ok, const QString&)`.
#define QVR_CODE_PAIR_DECL(Enum, ToStrFn, StrToFn)                                                   \
    QString ToStrFn(Enum value);                                                                   \
    Enum StrToFn(bool& ok, const QString& s)

// Defines that pair over a constexpr table of `CodeRow<Enum>`.
#define QVR_CODE_PAIR_DEF(Enum, ToStrFn, StrToFn, table)                                             \
    QString ToStrFn(Enum value) { return EnumeradoToStr<Enum>(value, table); }                     \
    Enum StrToFn(bool& ok, const QString& s) { return StrToEnumerado<Enum>(ok, s, table); }
