#pragma once
// The clock's time texts and their arithmetic. A time text is hours, then optionally ":" minutes and
// ":" seconds (a lone number is hours): clock times are HH:MM:SS, workloads and tolerances the same
// notation. An end "00:00:00" is a period still open; ":" (a cleared masked edit), empty or NULL
// is no time. A text that does not read is an ETextoHora naming the employee, the column and the
// value, never a silent zero. Balances are signed pairs of hours and minutes carrying one sign.

#include "platform/exception.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace ponto {

class ETextoHora : public Exception {
public:
    ETextoHora(const QString& funcionario, const QString& coluna, const QString& valor);
    QString funcionario, coluna, valor;
};

// Where a text came from, for the error it may raise.
struct Origem {
    QString funcionario;
    QString coluna;
};

// A time text read: seconds from 00:00:00 (or of a duration). Hours, minutes and seconds as the
// clock's format takes them (hours 0-23, minutes and seconds 0-59).
class Hora {
public:
    Hora() = default;
    static Hora DeSegundos(int s) { Hora h; h.s_ = s; return h; }
    // The text read, or nothing when it does not read; "" and ":" do not read either.
    static std::optional<Hora> Ler(const QString& texto);
    // The text read, or ETextoHora.
    static Hora Exigir(const QVariant& texto, const Origem& origem);
    int Segundos() const { return s_; }
    int Minutos() const { return s_ / 60; }
    // HH:MM:SS within one day (a sum past midnight wraps, as a time of day does).
    QString Texto() const;

private:
    int s_ = 0;
};

// "" when the trimmed text is exactly ":", else the text unchanged.
QString corrigeDoisPontos(const QString& texto);
// A time is there: not NULL, not empty and not ":" once trimmed.
bool HoraPresente(const QVariant& texto);
// An end that closes its period: present and not "00:00:00".
bool PeriodoFechado(const QVariant& fim);

// The minutes a period counts: both ends present, the end not "00:00:00", the absolute difference of
// the two clock times in whole minutes; 0 otherwise. An end that is there and does not read raises.
int DuracaoPeriodo(const QVariant& inicio, const QVariant& fim, const QString& funcionario);

// A running pair of hours and minutes (the sign on both parts, truncating toward zero).
struct Saldo {
    int horas = 0;
    int minutos = 0;
    int total() const { return horas * 60 + minutos; }
    static Saldo DeMinutos(int total) { return {total / 60, total % 60}; }
};
// A period's minutes added to a running pair of worked time.
void Acumula(Saldo& soma, int minutosPeriodo);
// A signed balance (hours, minutes) added to a running pair.
void AcumulaSaldo(Saldo& soma, int horas, int minutos);
// "-" when negative, the absolute hours without leading zeros, ":", two-digit minutes (2:05, -0:30).
QString TextoSaldo(const Saldo& s);
// Hours with two digits at least, ":", two-digit minutes, ":00" (the lines' totals: 08:00:00).
QString TextoHorasMinutos(int minutos);

class ESomaHoras : public Exception {
public:
    ESomaHoras();
};
// Two hour texts added, or subtracted with `menos`: HH:MM, HHH:MM and the same with ":SS" (seconds
// dropped). The result "-" when negative, then two-digit (or three-digit) hours, ":", two-digit
// minutes and ":00". An operand over 999 hours raises ESomaHoras with the program's message; one
// that does not read raises ETextoHora for its origin.
QString SomaHoras(const QString& primeiro, const QString& segundo, bool menos, const Origem& origem);

// A clock time plus a duration, as HH:MM:SS.
QString SomaHoraDuracao(const Hora& hora, const Hora& duracao);

}  // namespace ponto
