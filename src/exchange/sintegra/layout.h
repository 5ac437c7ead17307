#pragma once
// Fixed-width lines as data: a layout is a constexpr list of fields (position, width, encoding, and
// how the value is read from the record), checked at compile time to run contiguous from position 1
// to the line's length. The Sintegra records and the scale files are written by it.

#include "platform/decimal.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>

namespace sintegra {

// The field encodings of the published layout:
//   C   the constant, blank-filled to the width       X   text left-aligned, blank-filled, cut
//   XT  trimmed, then X                               XP  punctuation removed, then X
//   XPT punctuation removed, trimmed, then X          Z   zero-filled on the left; a longer value stays whole
//   ZP  punctuation removed, then Z                   ZPL punctuation removed, Z, cut to the width
//   ZR  the last six characters, then Z               ZL  zero-filled on the left, cut to the width
//   I   integer (minus sign when negative), then Z    IL  integer, then ZL
//   IR  integer, Z to six, its last six               IU  integer without sign, then Z
//   V2  |value| in hundredths, digits only, then Z    V3  |value| in thousandths, then Z
//   D   yyyymmdd (a null date is 18991230)            D0  D for a date after 30/12/1899, else zeros
//   B   blanks                                        R   the value unchanged (the caller sized it)
//   T   the revenue kind's position plus one          N1  integer digits, not filled
//   G   the bar-code version code of 88EAN
// Punctuation is the seven characters blank ( ) , - . /
// A text holding a character beyond the basic plane (two UTF-16 units, one byte in the file) is
// first made one character per position (Cp1252::singleByteText), so every field keeps its width.
enum class Cod { C, X, XT, XP, XPT, Z, ZP, ZPL, ZR, ZL, I, IL, IR, IU, V2, V3, D, D0, B, R, T, N1, G };

// A field's value as read from its record: text, number, integer or date.
struct Valor {
    QString texto;
    Decimal numero;
    int64_t inteiro = 0;
    QDate data;

    Valor() = default;
    Valor(QString t) : texto(std::move(t)) {}
    Valor(Decimal d) : numero(d) {}
    Valor(int i) : inteiro(i) {}
    Valor(int64_t i) : inteiro(i) {}
    Valor(QDate d) : data(d) {}
};

template <class R>
struct Campo {
    int posicao;  // 1-based
    int largura;
    Cod cod;
    const char* constante;      // C only (UTF-8)
    Valor (*ler)(const R&);     // null for C and B
};

// The field's text in its width (or longer, where the encoding keeps a long value whole).
QString Codificar(Cod cod, int largura, const char* constante, const Valor& v);
// The same text added at the end of `saida`.
void AcrescentarCodificado(QString& saida, Cod cod, int largura, const char* constante, const Valor& v);

// The record's line in `s` (what it held replaced, its room kept: a writer of many lines reuses one).
template <class R, size_t N>
void LinhaEm(QString& s, const std::array<Campo<R>, N>& layout, const R& r)
{
    s.resize(0);
    const qsizetype comprimento = layout.back().posicao + layout.back().largura;
    if (s.capacity() < comprimento) s.reserve(comprimento);
    for (const Campo<R>& c : layout) AcrescentarCodificado(s, c.cod, c.largura, c.constante, c.ler ? c.ler(r) : Valor());
}

template <class R, size_t N>
QString Linha(const std::array<Campo<R>, N>& layout, const R& r)
{
    QString s;
    LinhaEm(s, layout, r);
    return s;
}

// True when the fields follow one another from position 1 and end at the line's length.
template <class R, size_t N>
constexpr bool Contiguo(const std::array<Campo<R>, N>& layout, int comprimento)
{
    int proxima = 1;
    for (const Campo<R>& c : layout) {
        if (c.posicao != proxima || c.largura <= 0) return false;
        proxima += c.largura;
    }
    return proxima - 1 == comprimento;
}

// Punctuation of the layout removed (only the seven characters; letters outside ASCII stay).
QString SemPontuacao(const QString& s);

}  // namespace sintegra
