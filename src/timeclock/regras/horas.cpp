/*
 * Reads time texts into seconds or minutes, adds and subtracts them, and writes them back as text.
 * Texts enter through Hora::Ler, which answers nothing when it cannot read, or Hora::Exigir, which
 * throws instead; SomaHoras has a reader of its own because its hours may pass 23. Balances are
 * added as total minutes and split again by Saldo::DeMinutos, which keeps one sign on both parts.
 */
#include "timeclock/regras/horas.h"

#include <QRegularExpression>

#include <cstdlib>

namespace ponto {

// The three texts go in by a single arg call, so a "%1" inside the refused value is not taken for
// a place to fill.
ETextoHora::ETextoHora(const QString& f, const QString& c, const QString& v)
    : Exception(QStringLiteral("Horário inválido%1 em \"%2\": \"%3\" não é uma hora (HH:MM:SS).")
                    .arg(f.trimmed().isEmpty() ? QString() : QStringLiteral(" do funcionário ") + f.trimmed(), c, v)),
      funcionario(f), coluna(c), valor(v)
{
}

ESomaHoras::ESomaHoras()
    : Exception(QStringLiteral("A Função SomaHoras 1.0 só suporta até\ncentenas de horas para Adição\ne dezenas de horas para "
                               "subtração!"))
{
}

std::optional<Hora> Hora::Ler(const QString& texto)
{
    // The groups are nested, so seconds need minutes before them. "8" reads as 28800 seconds and
    // "8:5" as 29100; "24:00" matches but is refused by the range test below.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})(?::(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const auto m = re.match(texto.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const int h = m.captured(1).toInt();
    const int mi = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    return DeSegundos(h * 3600 + mi * 60 + s);
}

Hora Hora::Exigir(const QVariant& texto, const Origem& origem)
{
    // NULL turns into an empty text and so throws; callers for whom a missing time is normal ask
    // HoraPresente first.
    const auto h = Ler(texto.toString());
    if (!h) throw ETextoHora(origem.funcionario, origem.coluna, texto.toString());
    return *h;
}

QString Hora::Texto() const
{
    // The second remainder brings negative values into the day: -1800 gives 84600, written
    // 23:30:00, and 90000 gives 01:00:00.
    const int d = ((s_ % 86400) + 86400) % 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(d / 3600, 2, 10, QLatin1Char('0'))
        .arg(d / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(d % 60, 2, 10, QLatin1Char('0'));
}

QString corrigeDoisPontos(const QString& texto)
{
    return texto.trimmed() == QLatin1String(":") ? QString() : texto;
}

bool HoraPresente(const QVariant& texto)
{
    return !texto.isNull() && !corrigeDoisPontos(texto.toString()).trimmed().isEmpty();
}

bool PeriodoFechado(const QVariant& fim)
{
    return HoraPresente(fim) && fim.toString().trimmed() != QLatin1String("00:00:00");
}

int DuracaoPeriodo(const QVariant& inicio, const QVariant& fim, const QString& funcionario)
{
    // With either end missing, or the period open, nothing is read, so a bad text at the other end
    // does not raise.
    if (!HoraPresente(inicio) || !PeriodoFechado(fim)) return 0;
    const Hora i = Hora::Exigir(inicio, {funcionario, QStringLiteral("horai")});
    const Hora f = Hora::Exigir(fim, {funcionario, QStringLiteral("horas")});
    // Seconds are dropped after the subtraction, not at each end: 08:00:30 to 09:00:00 is 3570
    // seconds, 59 minutes.
    return std::abs(f.Segundos() - i.Segundos()) / 60;
}

void Acumula(Saldo& soma, int minutosPeriodo)
{
    soma = Saldo::DeMinutos(soma.total() + minutosPeriodo);
}

void AcumulaSaldo(Saldo& soma, int horas, int minutos)
{
    // Both parts must carry the sign: adding (-1, -30) to 0:20 gives 20 - 90 = -70, kept as (-1,
    // -10).
    soma = Saldo::DeMinutos(soma.total() + horas * 60 + minutos);
}

QString TextoSaldo(const Saldo& s)
{
    // The sign is taken from the total because the hours alone lose it: at -30 minutes they are 0.
    const int t = s.total();
    return (t < 0 ? QStringLiteral("-") : QString()) + QString::number(std::abs(t) / 60) + u':'
           + QStringLiteral("%1").arg(std::abs(t) % 60, 2, 10, QLatin1Char('0'));
}

QString TextoHorasMinutos(int minutos)
{
    const int a = std::abs(minutos);
    return (minutos < 0 ? QStringLiteral("-") : QString())
           + QStringLiteral("%1:%2:00").arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0'));
}

namespace {

// An operand of SomaHoras in minutes.
int operandoSomaHoras(const QString& texto, const Origem& origem)
{
    static const QRegularExpression re(QStringLiteral("^(\\d+):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = re.match(texto.trimmed());
    if (!m.hasMatch() || m.captured(2).toInt() > 59 || (!m.captured(3).isEmpty() && m.captured(3).toInt() > 59))
        throw ETextoHora(origem.funcionario, origem.coluna, texto);
    // The limit counts digits, leading zeros included, so "0100:00" is refused too. The format is
    // tested first: "1000:75" raises ETextoHora.
    if (m.captured(1).size() > 3) throw ESomaHoras();
    return m.captured(1).toInt() * 60 + m.captured(2).toInt();
}

}  // namespace

QString SomaHoras(const QString& primeiro, const QString& segundo, bool menos, const Origem& origem)
{
    const int a = operandoSomaHoras(primeiro, origem);
    const int b = operandoSomaHoras(segundo, origem);
    // For example, 100:30 less 8:45 is 6030 - 525 = 5505 minutes, written 91:45:00.
    return TextoHorasMinutos(menos ? a - b : a + b);
}

QString SomaHoraDuracao(const Hora& hora, const Hora& duracao)
{
    return Hora::DeSegundos(hora.Segundos() + duracao.Segundos()).Texto();
}

}  // namespace ponto
