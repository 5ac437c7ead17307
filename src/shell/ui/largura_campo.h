#pragma once
// Fields drawn to the width of what they hold (codes and numbers short, names wide) instead of
// stretched over a whole form: a field still grows with its form, up to this width.

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace funcoes {

// What a field holds; text by its length in characters (0: unlimited).
enum class ConteudoCampo { Texto, Codigo, Numero, Data };

// The characters a field is drawn for: a code 14 digits, a number 14, a date 11, text its length
// between 4 and 60 (60 when unlimited).
inline int CaracteresDoCampo(ConteudoCampo c, int tamanho = 0)
{
    switch (c) {
    case ConteudoCampo::Codigo:
    case ConteudoCampo::Numero: return 14;
    case ConteudoCampo::Data: return 11;
    case ConteudoCampo::Texto: break;
    }
    return tamanho <= 0 ? 60 : std::clamp(tamanho, 4, 60);
}

// The widest the field is drawn: its characters (digits or capitals by what it holds) and the frame.
inline void AjustarLargura(QWidget* campo, ConteudoCampo c, int tamanho = 0)
{
    const QChar modelo = c == ConteudoCampo::Texto ? QLatin1Char('X') : QLatin1Char('9');
    const int n = CaracteresDoCampo(c, tamanho);
    campo->setMaximumWidth(campo->fontMetrics().horizontalAdvance(QString(n, modelo)) + 16);
}

}  // namespace funcoes
