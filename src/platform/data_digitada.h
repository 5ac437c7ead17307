#pragma once
// A date box takes a date typed whole, as the amount editor takes an amount: digits only, from
// wherever the cursor stands (the box's day, month and year sections never split what is typed):
// "29122026" is 29/12/2026, "291226" the same (a two-digit year is of this century), "2912" the
// 29th of December of this year; a '/', '.' or '-' typed between the parts is skipped. Backspace
// takes the last digit typed back; Esc, or leaving with a date that does not exist or is out of
// the box's range, keeps the date the box had. A key with Alt is never typed into the box (it is a
// button's or a menu's key); Ctrl keys stay the window's.

#include <QDate>
#include <QStringView>
#include <QTime>

#include <optional>

class QDateEdit;
class QTimeEdit;

namespace platform {

// The digits as a date (8: ddMMyyyy, 6: ddMMyy, 4: ddMM of `hoje`'s year); nothing otherwise.
std::optional<QDate> LerDataDigitada(QStringView digitos, const QDate& hoje);

// The box takes dates typed whole from now on (the filter is owned by the box). Only a box shown
// as day, month and year ("dd/MM/yyyy") takes them: another layout keeps its own typing.
void DigitacaoDeData(QDateEdit* caixa);
// Every date box of the program, as each is first shown (the application keeps the filter).
void DigitacaoDeDataEmTodasAsCaixas();

// A time box ("HH:mm") takes its time typed whole the same way: "0930" is 09:30 wherever the cursor
// stands; a digit no time can have there ("25" hours, "61" minutes) is refused with a sound, and the
// box keeps its time unless four digits of a time were typed.
std::optional<QTime> LerHoraDigitada(QStringView digitos);
void DigitacaoDeHora(QTimeEdit* caixa);

}  // namespace platform
