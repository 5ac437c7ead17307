#pragma once
// Small pure routines of the shell: columns of printed receipts and fixed-width file fields,
// character filters, amounts in words, check digits, state codes, rounding, date pieces and
// names, and the helpers of numeric edit boxes. They keep no state and touch no database.
// Positions are 1-based character positions; decimals are written with ','.

#include "platform/currency.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <optional>

class QWidget;

namespace funcoes {

// ---- Filling and alignment ---------------------------------------------------------------------

// n blanks (none when n <= 0).
QString Space(int n);
// The text repeated until it reaches n characters, cut to exactly n (empty for an empty text).
QString Replicate(const QString& texto, int n);
// Left-aligned column: the text without surrounding blanks, padded on the right and cut to width.
QString TextoAEsquerda(const QString& texto, int largura);
// Right-aligned column: the text without surrounding blanks, padded on the left to width; a longer
// text keeps its first width characters, or is kept whole when inteiro (a figure never loses digits).
QString TextoADireita(const QString& texto, int largura);
QString TextoADireita(const QString& texto, int largura, bool inteiro);
// Centred line: trunc((width - length) / 2) blanks in front, blanks after up to width; a longer
// text keeps its first width characters.
QString TextoAoCentro(const QString& texto, int largura);
// count characters from position inicio (1-based), padded with blanks on the right to count.
QString substrall(const QString& texto, int inicio, int quantidade);
// The number left-padded with '0' to width, the sign in front ("-005"); a number whose text is
// longer than width gives width asterisks.
QString StrZero(qint64 numero, int largura);
// The text left-padded with '0' to width; a longer text is returned unchanged.
QString StrZeroString(const QString& texto, int largura);
// The value with two decimals (half away from zero): the integer part padded with '0' to
// width - 3 (width - 3 asterisks when longer), ',' and the two decimals.
QString StrZerof(int largura, Currency valor);
// The value's digits with the given decimals (half away from zero) and no separator, left-padded
// with '0' to width; a negative value has its sign in front.
QString StrZeroff(int largura, int decimais, Currency valor);

// ---- Character filters -------------------------------------------------------------------------

// Without the thousands separator '.'.
QString TiraPonto(const QString& texto);
// Without any of the listed characters, compared without regard to case.
QString TiraLetra(const QString& texto, const QString& caracteres);
// Only the digits 0 to 9, in order; the scan stops at a NUL character.
QString RetornaSomenteNumeros(const QString& texto);
// True when some character is not a digit 0 to 9; an empty text gives false.
bool IsAphaNumerico(const QString& texto);
// True when every character is a digit 0 to 9; an empty text gives true.
bool VerificaNumero(const QString& texto);
// Position by position: "º" -> "o", "Ã" -> "A", "Í" -> "I", "É" -> "E", "€" -> "C", then a
// character equal to `caractere` becomes `troca`.
QString BuscaTroca(const QString& texto, QChar caractere, QChar troca);
// The text rotated left by one character: one step of a scrolling banner.
QString MovimentaTexto(const QString& texto);
// Without any '-'.
QString TiraTraco(const QString& texto);
// Without any '&'.
QString TiraEcomercial(const QString& texto);
// Every ',' replaced by '.'.
QString TrocaVigulaPonto(const QString& texto);
// Every '_' replaced by a blank.
QString TiraUnderline(const QString& texto);
// Every blank replaced by '_'.
QString ColocaUnderline(const QString& texto);
// Each word (begun at the start and after each blank) with its first letter upper-case and the
// others lower-case; only the letters A-Z and a-z change case.
QString PrimeiraLetraMaiscula(const QString& texto);
// Each word's first letter lower-case (A-Z only), the rest unchanged.
QString PrimeiraLetraMinuscula(const QString& texto);
// The characters that RetirarCaracteres removes by default.
QString CaracteresPadrao();
// Without any of the characters; with comPadrao, without the default set as well.
QString RetirarCaracteres(const QString& texto, const QString& caracteres, bool comPadrao);

// ---- Numbers -----------------------------------------------------------------------------------

// The value cut towards zero (truncar) or rounded with halves to the even neighbour, to the
// decimals, on decimal digits.
Currency Truncar(int decimais, bool truncar, Currency valor);
// The amount in Portuguese words with the currency, for receipts and promissory notes
// ("Mil E Duzentos Reais", "Um Real E Um Centavo"); empty for zero or a negative amount.
QString Extenso(Currency valor);
// The words, in capitals, of three digits "000" to "999" (empty for "000").
QString ExtCem(const QString& tresDigitos);
// The number in Portuguese words without currency; the decimals (two) read as a whole number and
// joined by "e" ("Doze e Cinquenta"); empty for zero or a negative number.
QString NumeroExtenso(double numero);
// The 12 digits followed by their EAN-13 check digit.
qint64 ian13(qint64 dozeDigitos);
// The next code of the day: "yyyymmdd" followed by a 4-digit counter, as a number.
qint64 GerarCodigo(qint64 anterior, const QDate& hoje = QDate::currentDate());
// The state's IBGE code (SP -> 35); anything else, lower case included, gives 0.
int UFToInt(const QString& uf);
// The default when the value is null, else the value.
QVariant Coalesce(const QVariant& valor, const QVariant& padrao);

// ---- Validation and edit helpers ---------------------------------------------------------------

bool ValidaCPF(const QString& texto);
bool ValidaCNPJ(const QString& texto);
// True when the text is a date written "dd/MM/yyyy".
bool ValidarData(const QString& texto);

// The state of a numeric edit box as the key filter sees it. A control without text and caret
// has no cursor: its text counts as empty and the caret tests pass.
struct CaixaNumerica {
    QString texto;
    std::optional<int> cursor;  // caret position, 0 = before the first character
};

// True when the text is not blank, the caret is not at its start and the text holds no ','.
bool ValidaQuebrado(const CaixaNumerica& caixa);
bool ValidaQuebrado(const QWidget* caixa);
// The key to let through, or QChar() (NUL) to swallow it. Backspace and digits pass; '.' and ','
// stand for ',' (an empty box becomes "0," with the caret at its end); '-' only at the start.
QChar ValidaQuebrado2(CaixaNumerica& caixa, QChar tecla);
QChar ValidaQuebrado2(QWidget* caixa, QChar tecla);
// Entry colour (pure blue) of edit boxes, memos and combo boxes when they take the focus, and the
// standard window colour when they lose it; other controls are not changed.
void CorEntrada(QWidget* controle);
void CorSaida(QWidget* controle);

// ---- Lists -------------------------------------------------------------------------------------

// The items as a sentence names them: "a", "a e b", "a, b e c" (empty for none).
QString ListaEmPortugues(const QStringList& itens);

// ---- Dates -------------------------------------------------------------------------------------

int UltimoDiaMes(const QDate& data);
// "yyyymmdd".
QString DataTexto(const QDate& data);
// "Domingo" ... "Sábado".
QString DiaExtenso2(const QDate& data);
// "Janeiro" ... "Dezembro"; empty outside 1 to 12.
QString MesExtenso(int mes);
int Dia(const QDate& data);
int Mes(const QDate& data);
int Ano(const QDate& data);

}  // namespace funcoes
