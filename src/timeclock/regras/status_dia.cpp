/*
 * Cuts one day's rows, sorted by employee, into runs of equal code and turns each run of one or
 * two rows into a line.
 */
#include "timeclock/regras/status_dia.h"

#include "platform/pg/pgdireto.h"
#include "timeclock/regras/horas.h"

#include <QVariant>

namespace ponto {

QStringList StatusDoDia(QSqlDatabase db, const QDate& dia)
{
    const auto r = pgdireto::Executa(db,
                                     QStringLiteral("select codigo_vendedor, nome_vendedor, horas from horas where data = $1 "
                                                    "and codigo_vendedor is not null order by codigo_vendedor, lancamento"),
                                     {dia.toString(Qt::ISODate)});
    QStringList linhas;
    // Separates lunch from the end of the day: a last period closed at 12:00:00, or at exactly
    // 16:00:00, reads as lunch, and one closed at 16:00:01 as gone.
    const Hora almoco = *Hora::Ler(QStringLiteral("16:00:00"));
    for (size_t i = 0; i < r.linhas.size();) {
        // j stops one past the employee's last row, which relies on the query's order; row j - 1
        // is therefore his latest.
        size_t j = i;
        while (j < r.linhas.size() && r.linhas[j][0] == r.linhas[i][0]) ++j;
        const size_t n = j - i;
        if (n == 1 || n == 2) {
            const QString nome = r.linhas[i][1].value_or(QString());
            const auto& fim = r.linhas[j - 1][2];
            const QVariant horas = fim ? QVariant(*fim) : QVariant();
            QString onde;
            if (!PeriodoFechado(horas))
                onde = QStringLiteral(" Expediente");
            else if (Hora::Exigir(horas, {nome, QStringLiteral("horas")}).Segundos() <= almoco.Segundos())
                onde = QStringLiteral(" Almoço");
            else
                onde = QStringLiteral(" Fim Expediente");
            linhas << nome.left(45).leftJustified(45, u' ') + onde;
        }
        i = j;
    }
    return linhas;
}

}  // namespace ponto
