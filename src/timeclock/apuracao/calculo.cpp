/*
 * Computes one employee's month in memory by walking its days and settling each week on its
 * Sunday. ApurarMes builds a Mes over the input and calls Apurar, which marks the worked days,
 * looks back at the end of the month before, runs dia for each date and then totals. Absences
 * clear the rest flags and holidays wait in lists until a Sunday pays or drops them. Generated
 * rows gather in geradas_, which total reads, so it must run after the day loop. The flags and
 * lists carry over between calls, so one Mes serves one Apurar.
 */
#include "timeclock/apuracao/calculo.h"

#include <QSet>

#include <algorithm>

namespace ponto {

// Zero-padded, as in "03/2024". The run uses this text as a key in apuracao_horas and in its lock,
// so a new format would no longer match stored results.
QString TextoMesAno(int ano, int mes)
{
    return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano, 4, 10, QLatin1Char('0'));
}

// Seven days cover the furthest day semanaAnterior can ask for: six before the last day of the
// previous month.
QDate InicioSemanaAnterior(int ano, int mes)
{
    return QDate(ano, mes, 1).addDays(-7);
}

QString TextoMarcacaoIncompleta(const QDate& dia, const QString& funcionario)
{
    return QStringLiteral("Marcação incompleta em %1 de %2").arg(dia.toString(QStringLiteral("dd/MM")), funcionario.trimmed());
}

namespace {

// One employee's month: the day loop's state and the rows it writes.
class Mes {
public:
    explicit Mes(const EntradaMes& e) : e_(e), nome_(e.funcionario.nome.trimmed()) {}

    SaidaMes Apurar()
    {
        const QDate primeiro(e_.ano, e_.mes, 1);
        const QDate ultimo = primeiro.addDays(primeiro.daysInMonth() - 1);
        for (const LinhaHoras& l : e_.linhasMes)
            if (HoraPresente(l.horas)) trabalhados_.insert(l.data);
        // Must precede the loop: it sets direitoAnterior_ and feriadosAnterior_, which the first
        // Sunday consumes.
        semanaAnterior(primeiro.addDays(-1));
        for (QDate d = primeiro; d <= ultimo; d = d.addDays(1)) dia(d);
        SaidaMes s;
        s.geradas = geradas_;
        s.resultado = total(primeiro, ultimo);
        // Several open periods on one day give a single date.
        for (const LinhaHoras& l : e_.linhasMes)
            if (HoraPresente(l.horai) && !PeriodoFechado(l.horas) && !s.incompletas.contains(l.data)) s.incompletas << l.data;
        std::sort(s.incompletas.begin(), s.incompletas.end());
        return s;
    }

private:
    static bool sabado(const QDate& d) { return d.dayOfWeek() == Qt::Saturday; }
    static bool domingo(const QDate& d) { return d.dayOfWeek() == Qt::Sunday; }

    // The pointer leads into the input's list and is null when the date is no holiday.
    const Feriado* feriado(const QDate& d) const
    {
        for (const Feriado& f : e_.feriados)
            if (f.data == d) return &f;
        return nullptr;
    }

    Hora exigir(const QVariant& v, const char* coluna) const
    {
        return Hora::Exigir(v, {nome_, QString::fromLatin1(coluna)});
    }

    // The workload of a day of leave: Saturday's, Friday's an hour short, the daily one otherwise.
    Hora cargaAfastamento(const QDate& d) const
    {
        if (sabado(d)) return exigir(e_.funcionario.cargaSabado, "carga_horario_sabado");
        if (d.dayOfWeek() == Qt::Friday) {
            const QString sexta = SomaHoras(e_.funcionario.cargaDiaria.toString(), QStringLiteral("01:00"), true,
                                            {nome_, QStringLiteral("carga_horario_diaria")});
            return exigir(sexta, "carga_horario_diaria");
        }
        return exigir(e_.funcionario.cargaDiaria, "carga_horario_diaria");
    }

    // The row's horas holds the end of the period, not its length: entry at 08:00 with a load of
    // 08:00 ends at 16:00. The entry time is therefore needed for every row made here.
    void gerar(const QDate& d, const Hora& carga, const QString& descricao, const QString& status)
    {
        const Hora entrada = exigir(e_.funcionario.horaEntrada, "hora_entrada_antes");
        LinhaHoras l;
        l.data = d;
        l.horai = e_.funcionario.horaEntrada.toString();
        l.horas = SomaHoraDuracao(entrada, carga);
        l.status = status;
        l.descricao = descricao;
        geradas_ << l;
    }

    // Both ends of the vacation count. It stops at the first match, so overlapping vacations still
    // give one row a day; true means the day is justified.
    bool verificaFerias(const QDate& d)
    {
        for (const Afastamento& a : e_.ferias)
            if (d >= a.inicio && d <= a.fim) {
                gerar(d, cargaAfastamento(d), QStringLiteral("Ferias!"), QStringLiteral("E"));
                return true;
            }
        return false;
    }

    bool verificaInss(const QDate& d)
    {
        for (const Afastamento& a : e_.inss)
            if (d >= a.inicio && d <= a.fim) {
                gerar(d, cargaAfastamento(d), QStringLiteral("INSS"), QStringLiteral("I"));
                return true;
            }
        return false;
    }

    // Only the first day off found for the date is used. Type "I" is a whole day here, unrelated
    // to the INSS status "I"; "P" copies its own times, and other types leave a row without times.
    // All of them justify the day.
    bool verificaFolga(const QDate& d)
    {
        for (const Folga& f : e_.folgas) {
            if (f.data != d) continue;
            const QString justificativa = f.justificativa.toString().trimmed();
            const QString tipo = f.tipo.trimmed();
            if (tipo == QLatin1String("I")) {
                gerar(d, cargaAfastamento(d), justificativa.isEmpty() ? QStringLiteral("Folga Integral") : justificativa,
                      QStringLiteral("F"));
            } else if (tipo == QLatin1String("P")) {
                LinhaHoras l;
                l.data = d;
                l.horai = f.horaInicio;
                l.horas = f.horaFinal;
                l.status = QStringLiteral("F");
                l.descricao = justificativa.isEmpty() ? QStringLiteral("Folga Parcial") : justificativa;
                geradas_ << l;
            } else {
                LinhaHoras l;
                l.data = d;
                l.status = QStringLiteral("F");
                geradas_ << l;
            }
            return true;
        }
        return false;
    }

    // The weekdays at the end of the month before, back to its last weekend.
    void semanaAnterior(const QDate& ultimoAnterior)
    {
        QSet<QDate> comLinha;
        for (const LinhaHoras& l : e_.linhasAnterior) comLinha.insert(l.data);
        // If the month opens on Wednesday 1 May 2024, this checks Tuesday 30 and Monday 29 April
        // and stops at Sunday the 28th.
        for (int i = 0; i <= 6; ++i) {
            const QDate d = ultimoAnterior.addDays(-i);
            if (sabado(d) || domingo(d)) break;
            // A row of any status settles the day, including one generated by an earlier run.
            if (comLinha.contains(d)) continue;
            if (feriado(d)) {
                feriadosAnterior_ << d;
                continue;
            }
            if (!verificaFerias(d) && !verificaFolga(d) && !verificaInss(d)) direitoAnterior_ = false;
        }
    }

    // Unlike the verifica methods it writes no row, so a Sunday can be tested without gaining a
    // vacation row beside its rest row.
    bool afastado(const QDate& d) const
    {
        for (const QList<Afastamento>* l : {&e_.ferias, &e_.inss})
            for (const Afastamento& a : *l)
                if (d >= a.inicio && d <= a.fim) return true;
        return false;
    }

    void dia(const QDate& d)
    {
        if (domingo(d)) {
            // an absence at the end of the month before costs its own days' holidays and this
            // Sunday, never the vacation, leave or holidays of this month; a Sunday of vacation or
            // leave is rest whatever the week held
            const Hora carga = exigir(e_.funcionario.cargaDiaria, "carga_horario_diaria");
            if ((direito_ && direitoAnterior_) || afastado(d)) gerar(d, carga, QStringLiteral("** D.S.R. **"), QStringLiteral("R"));
            QList<QDate> creditados;
            // With an absence on 30 April and holidays on 29 April and 1 May 2024, Sunday 5 May
            // gives no rest row and drops the 29 April holiday, but still credits 1 May.
            if (direito_ && direitoAnterior_) creditados << feriadosAnterior_;
            if (direito_) creditados << feriadosSemana_;
            // Each date came from a list filled only when feriado found it, so the pointer is not
            // null. The row carries the holiday's own date, and the 25-character cut leaves 16 for
            // the description after the prefix.
            for (const QDate& f : creditados)
                gerar(f, carga, (QStringLiteral("Feriado: ") + feriado(f)->descricao.trimmed()).left(25), QStringLiteral("R"));
            feriadosSemana_.clear();
            feriadosAnterior_.clear();
            direito_ = direitoAnterior_ = true;
            return;
        }
        // A day off on a worked day still gets its row, so the result is ignored. A holiday that
        // was worked is not queued for credit.
        if (trabalhados_.contains(d)) {
            verificaFolga(d);
            return;
        }
        // Tested before vacation and leave: a holiday inside a vacation waits for Sunday instead
        // of getting a vacation row.
        if (feriado(d)) {
            feriadosSemana_ << d;
            return;
        }
        // The first match ends the chain, so a day gets at most one row. INSS leave writes nothing
        // on a Saturday.
        const bool justificado = verificaFerias(d) || verificaFolga(d) || (!sabado(d) && verificaInss(d));
        if (!justificado && !sabado(d)) direito_ = false;
    }

    std::optional<ResultadoMes> total(const QDate& primeiro, const QDate& ultimo) const
    {
        // Day-off rows (status F) add no time but still make the month have a result. Generated
        // rows dated in the month before are left out of both.
        bool algum = !e_.linhasMes.isEmpty();
        Saldo soma;
        auto somar = [&](const LinhaHoras& l) {
            if (l.status != QLatin1String("F")) Acumula(soma, DuracaoPeriodo(l.horai, l.horas, nome_));
        };
        for (const LinhaHoras& l : e_.linhasMes) somar(l);
        for (const LinhaHoras& l : geradas_)
            if (l.data >= primeiro && l.data <= ultimo) {
                algum = true;
                somar(l);
            }
        if (!algum) return std::nullopt;
        ResultadoMes r;
        r.horasTrabalhadas = soma.horas;
        r.minutosTrabalhados = soma.minutos;
        r.metaHoras = e_.funcionario.cargaMensal.isNull() ? 0 : e_.funcionario.cargaMensal.toInt();
        // Worked 170:30 against a target of 176 hours is 10230 - 10560 = -330 minutes, so a
        // shortfall is negative.
        const Saldo saldo = Saldo::DeMinutos(soma.total() - r.metaHoras * 60);
        r.saldoHoras = saldo.horas;
        r.saldoMinutos = saldo.minutos;
        return r;
    }

    // Held by reference, so the input must outlive this object.
    const EntradaMes& e_;
    const QString nome_;
    QSet<QDate> trabalhados_;
    bool direito_ = true;          // no unjustified absence this month in the week so far
    bool direitoAnterior_ = true;  // none in the days of the month before that open the first week
    QList<QDate> feriadosSemana_;
    QList<QDate> feriadosAnterior_;
    // In order of creation, not of date: a week's holidays follow its Sunday rest row.
    QList<LinhaHoras> geradas_;
};

}  // namespace

SaidaMes ApurarMes(const EntradaMes& e)
{
    return Mes(e).Apurar();
}

}  // namespace ponto
