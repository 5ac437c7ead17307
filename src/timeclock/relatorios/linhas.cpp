/*
 * Turns clock rows into report rows, adding in whole minutes and formatting at the end.
 * RelatorioDetalhado gathers each employee's rows and passes them to LinhasDetalhadas, which needs
 * no database; RelatorioTotais sums them directly. Both detect a new employee by a change of code
 * from one row to the next, so they depend on the order by of their queries. The two balance
 * reports read apuracao_horas instead of the punches. An absent employee code reaches each query
 * as null through codigoOuTodos.
 */
#include "timeclock/relatorios/linhas.h"

#include "platform/pg/pgdireto.h"

#include <cstdlib>

namespace ponto {

using pgdireto::Valor;

namespace {

QVariant varianteRelatorio(const Valor& v)
{
    return v ? QVariant(*v) : QVariant();
}

QString textoRelatorio(const QVariant& v)
{
    return v.toString();
}

// A period's end as printed: one never punched reads as such, not as a time of midnight.
QString textoFim(const QVariant& inicio, const QVariant& fim)
{
    // Without a start there is no period to call incomplete, so the end is printed as stored.
    if (HoraPresente(inicio) && !PeriodoFechado(fim)) return QStringLiteral("Incompleta");
    return textoRelatorio(fim);
}

// The time between two present times as HH:MM:SS, empty when either is missing.
QString diferenca(const QVariant& a, const QVariant& b, const QString& funcionario)
{
    if (!HoraPresente(a) || !HoraPresente(b)) return {};
    const Hora x = Hora::Exigir(a, {funcionario, QStringLiteral("horai")});
    const Hora y = Hora::Exigir(b, {funcionario, QStringLiteral("horas")});
    // The absolute value makes the order of the two times irrelevant: 12:00:00 and 13:00:00 give
    // 01:00:00 either way.
    return Hora::DeSegundos(std::abs(y.Segundos() - x.Segundos())).Texto();
}

QString duracaoTexto(const RegistroHoras& r, const QString& funcionario)
{
    // Stricter than diferenca, which asks only that the end be present: here the period must also
    // be closed, so an open one prints nothing.
    if (!HoraPresente(r.horai) || !PeriodoFechado(r.horas)) return {};
    return diferenca(r.horai, r.horas, funcionario);
}

// A code filter bound: NULL takes every employee.
Valor codigoOuTodos(std::optional<int> codigo)
{
    // With null, coalesce($1::int, column) compares the column with itself, which keeps every row
    // that has a code and drops those whose code is null.
    if (!codigo) return std::nullopt;
    return QString::number(*codigo);
}

}  // namespace

QString TextoTotal(int minutos)
{
    // 10565 minutes are 176 hours and 5 minutes, printed "176:05".
    return TextoSaldo(Saldo::DeMinutos(minutos));
}

namespace {

// What a generated row's line is: its own text, or (rows written before the text was kept) the
// kind of the row.
QString marcaDoRegistro(const RegistroHoras& r)
{
    // The row's own text wins; the status is consulted only when that text is blank. An "R" row
    // then depends on its date: Sunday is the weekly rest, any other day a holiday.
    if (!r.descricao.trimmed().isEmpty()) return r.descricao.trimmed();
    if (r.status == QLatin1String("R"))
        return r.data.dayOfWeek() == Qt::Sunday ? QStringLiteral("** D.S.R. **") : QStringLiteral("Feriado");
    if (r.status == QLatin1String("E")) return QStringLiteral("Ferias!");
    if (r.status == QLatin1String("I")) return QStringLiteral("INSS");
    if (r.status == QLatin1String("F")) return QStringLiteral("Folga");
    return {};
}

}  // namespace

// Goes over the same rows several times: worked periods, then "R" and "E" lines, then "F", then
// the vacation column. The last two look up lines by date, so they must follow the passes that
// create them.
Detalhado LinhasDetalhadas(const QList<RegistroHoras>& registros, const QString& funcionario, const QMap<QDate, QString>& feriados)
{
    Detalhado d;
    auto eh = [](const RegistroHoras& r, std::initializer_list<const char*> ss) {
        for (const char* s : ss)
            if (r.status == QLatin1String(s)) return true;
        return false;
    };
    // Worked periods (punched, manual and INSS rows), two to a line per day.
    QList<RegistroHoras> trabalhados;
    // A row with an empty status is left out of every pass, so it adds neither a line nor minutes.
    for (const RegistroHoras& r : registros)
        if (!r.status.isEmpty() && !eh(r, {"R", "F", "E"})) trabalhados << r;
    // Only the next row is examined for a pair, hence the need for date order. Three periods on
    // one day give two lines: the first two together, the third alone.
    for (int i = 0; i < trabalhados.size();) {
        const RegistroHoras& a = trabalhados[i];
        LinhaDetalhada l;
        l.data = a.data;
        l.funcionario = funcionario;
        // The first period of the pair decides the mark, and INSS takes precedence over a worked
        // holiday.
        if (a.status == QLatin1String("I")) l.marca = marcaDoRegistro(a);
        else if (const auto f = feriados.constFind(a.data); f != feriados.constEnd())
            l.marca = QStringLiteral("Feriado trabalhado: ") + f.value().trimmed();
        l.inicioExpediente = textoRelatorio(a.horai);
        l.inicioAlmoco = textoFim(a.horai, a.horas);
        int minutos = DuracaoPeriodo(a.horai, a.horas, funcionario);
        // 08:00 to 12:00 and 13:00 to 17:30 make one line of 240 + 270 = 510 minutes, with
        // 01:00:00 as the lunch between them.
        if (i + 1 < trabalhados.size() && trabalhados[i + 1].data == a.data) {
            const RegistroHoras& b = trabalhados[i + 1];
            l.fimAlmoco = textoRelatorio(b.horai);
            l.fimExpediente = textoFim(b.horai, b.horas);
            minutos += DuracaoPeriodo(b.horai, b.horas, funcionario);
            l.tempoAlmoco = diferenca(a.horas, b.horai, funcionario);
            i += 2;
        } else {
            ++i;
        }
        d.minutosTrabalhados += minutos;
        l.totalHoras = TextoHorasMinutos(minutos);
        d.linhas << l;
    }
    // Paid rest, holidays and vacations, a line each.
    for (const RegistroHoras& r : registros)
        if (eh(r, {"R", "E"})) {
            // Rest and vacation count as worked minutes. Their total is printed by diferenca, so
            // it carries seconds.
            d.minutosTrabalhados += DuracaoPeriodo(r.horai, r.horas, funcionario);
            LinhaDetalhada l;
            l.data = r.data;
            l.funcionario = funcionario;
            l.inicioExpediente = textoRelatorio(r.horai);
            l.inicioAlmoco = textoRelatorio(r.horas);
            l.totalHoras = diferenca(r.horai, r.horas, funcionario);
            l.marca = marcaDoRegistro(r);
            d.linhas << l;
        }
    auto ordenar = [&d] {
        // Stable, so that lines of the same date stay in the order written: worked periods ahead
        // of rest and vacation.
        std::stable_sort(d.linhas.begin(), d.linhas.end(),
                         [](const LinhaDetalhada& a, const LinhaDetalhada& b) { return a.data < b.data; });
    };
    ordenar();
    // Days off: on the day's lines, or a line of their own.
    for (const RegistroHoras& r : registros)
        if (eh(r, {"F"})) {
            // Days off have a total of their own and do not enter minutosTrabalhados.
            d.minutosFolgas += DuracaoPeriodo(r.horai, r.horas, funcionario);
            const QString folga = duracaoTexto(r, funcionario);
            bool achou = false;
            for (LinhaDetalhada& l : d.linhas)
                if (l.data == r.data) {
                    // Every line of the date gets the time off, but a mark already there, such as
                    // a worked holiday, is kept.
                    l.folga = folga;
                    if (l.marca.isEmpty()) l.marca = marcaDoRegistro(r);
                    achou = true;
                }
            if (!achou) {
                LinhaDetalhada l;
                l.data = r.data;
                l.funcionario = funcionario;
                l.inicioExpediente = textoRelatorio(r.horai);
                l.inicioAlmoco = textoRelatorio(r.horas);
                l.folga = folga;
                l.marca = marcaDoRegistro(r);
                d.linhas << l;
                // Sorted again at once, since the new line was appended at the end. A later "F"
                // row of the same date will find this line instead of adding another.
                ordenar();
            }
        }
    for (const RegistroHoras& r : registros)
        if (eh(r, {"E"})) {
            // These minutes were already added to minutosTrabalhados above, so minutosFerias is a
            // part of that total and must not be added to it: an 08:00 to 16:00 row puts 480 in
            // both.
            d.minutosFerias += DuracaoPeriodo(r.horai, r.horas, funcionario);
            const QString ferias = duracaoTexto(r, funcionario);
            for (LinhaDetalhada& l : d.linhas)
                if (l.data == r.data) l.ferias = ferias;
        }
    return d;
}

Detalhado RelatorioDetalhado(QSqlDatabase db, std::optional<int> codigo, const QDate& de, const QDate& ate)
{
    QMap<QDate, QString> feriados;
    // Keyed by date: of two holidays on the same day, only the last one read remains.
    for (const auto& l : pgdireto::Executa(db, QStringLiteral("select data, coalesce(descricao, '') from feriados where data between $1 and $2"),
                                           {de.toString(Qt::ISODate), ate.toString(Qt::ISODate)})
                             .linhas)
        feriados.insert(QDate::fromString(*l[0], Qt::ISODate), *l[1]);
    // every employee's rows together, by name: each employee's lines are made from his rows alone
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("select h.codigo_vendedor, h.data, h.horai, h.horas, coalesce(h.status, ''), "
                       "coalesce(nullif(trim(v.nome), ''), h.nome_vendedor, ''), coalesce(h.descricao, '') from horas h "
                       "left join vendedores v on v.codigo = h.codigo_vendedor "
                       "where h.codigo_vendedor = coalesce($1::int, h.codigo_vendedor) and h.data between $2 and $3 "
                       "order by 6, h.codigo_vendedor, h.data, h.lancamento"),
        {codigoOuTodos(codigo), de.toString(Qt::ISODate), ate.toString(Qt::ISODate)});
    Detalhado d;
    QList<RegistroHoras> registros;
    QString nome;
    // Closes the employee gathered so far: makes his lines, adds his totals and empties the list
    // for the next. With nothing gathered, as at the first row, it does nothing.
    const auto fechar = [&] {
        if (registros.isEmpty()) return;
        const Detalhado um = LinhasDetalhadas(registros, nome.trimmed(), feriados);
        d.linhas << um.linhas;
        d.minutosTrabalhados += um.minutosTrabalhados;
        d.minutosFolgas += um.minutosFolgas;
        d.minutosFerias += um.minutosFerias;
        registros.clear();
    };
    Valor anterior;
    for (const auto& l : r.linhas) {
        if (l[0] != anterior) {
            // Must run before nome is updated below, because nome still belongs to the employee
            // being closed.
            fechar();
            anterior = l[0];
        }
        registros << RegistroHoras{QDate::fromString(*l[1], Qt::ISODate), varianteRelatorio(l[2]), varianteRelatorio(l[3]), *l[4], *l[6]};
        nome = l[5].value_or(nome);
    }
    // No change of code follows the last employee, so he is closed here.
    fechar();
    return d;
}

QList<TotalFuncionario> RelatorioTotais(QSqlDatabase db, std::optional<int> codigo, const QDate& de, const QDate& ate)
{
    // The dates stand in the join condition, not in the where: an employee without rows in the
    // period still gets his line, which a where on h.data would remove.
    const auto r = pgdireto::Executa(db,
                                     QStringLiteral("select v.codigo, v.nome, h.horai, h.horas from vendedores v left join horas h "
                                                    "on h.codigo_vendedor = v.codigo and h.data between $1 and $2 "
                                                    "where v.codigo = coalesce($3::int, v.codigo) "
                                                    "order by v.nome, v.codigo, h.data, h.lancamento"),
                                     {de.toString(Qt::ISODate), ate.toString(Qt::ISODate), codigoOuTodos(codigo)});
    QList<TotalFuncionario> t;
    Valor anterior;
    Saldo soma;
    for (const auto& l : r.linhas) {
        if (l[0] != anterior) {
            // The sum is stored when the next code appears. On the first row anterior is null and
            // there is no last element to fill yet.
            if (anterior) t.last().horas = soma.horas, t.last().minutos = soma.minutos;
            t << TotalFuncionario{l[1].value_or(QString()).trimmed()};
            soma = {};
            anterior = l[0];
        }
        Acumula(soma, DuracaoPeriodo(varianteRelatorio(l[2]), varianteRelatorio(l[3]), t.last().funcionario));
    }
    // Stores the last employee's sum; the test also protects t.last() when the query returned
    // nothing.
    if (anterior) t.last().horas = soma.horas, t.last().minutos = soma.minutos;
    // The database sorted by its own collation and by untrimmed names; this orders the trimmed
    // ones by character code, so "Álvaro" comes after "Zeca". Being stable, it leaves namesakes in
    // code order.
    std::stable_sort(t.begin(), t.end(), [](const TotalFuncionario& a, const TotalFuncionario& b) { return a.funcionario < b.funcionario; });
    return t;
}

// Only "N" makes an employee inactive; a null or blank ativo counts as active.
QList<SaldoFuncionario> RelatorioSaldos(QSqlDatabase db, std::optional<int> codigo)
{
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("select v.codigo, v.nome, (select coalesce(sum(coalesce(a.saldo_horas, 0) * 60 + coalesce(a.saldo_minutos, 0)), 0) "
                       "from apuracao_horas a where a.codigo_funcionario = v.codigo) from vendedores v "
                       "where coalesce(trim(v.ativo), '') <> 'N' and v.codigo = coalesce($1::int, v.codigo) order by v.codigo"),
        {codigoOuTodos(codigo)});
    QList<SaldoFuncionario> s;
    for (const auto& l : r.linhas) {
        // Months are added in minutes before being split: 2 h 10 min and -3 h -40 min are 130 -
        // 220 = -90. The sign must therefore be on both stored columns.
        const Saldo x = Saldo::DeMinutos(l[2]->toInt());
        s << SaldoFuncionario{l[0]->toInt(), l[1].value_or(QString()).trimmed(), x.horas, x.minutos};
    }
    return s;
}

QList<SaldoMes> RelatorioSaldosMensais(QSqlDatabase db, std::optional<int> codigo)
{
    // MM/YYYY sorted as text puts January of a year before February of the year before.
    const auto r = pgdireto::Executa(db,
                                     QStringLiteral("select codigo_funcionario, nome_funcionario, mes_ano_apuracao, saldo_horas, "
                                                    "saldo_minutos from apuracao_horas where ($1::int is null or codigo_funcionario = $1::int) "
                                                    "order by codigo_funcionario, substr(mes_ano_apuracao, 4, 4), "
                                                    "substr(mes_ano_apuracao, 1, 2), pk"),
                                     {codigoOuTodos(codigo)});
    // Unlike the other filters, this one tests the parameter for null, so with no code given rows
    // without an employee code are kept too and show code 0.
    QList<SaldoMes> s;
    for (const auto& l : r.linhas)
        s << SaldoMes{l[0].value_or(QStringLiteral("0")).toInt(), l[1].value_or(QString()).trimmed(), l[2].value_or(QString()),
                      l[3].value_or(QStringLiteral("0")).toInt(), l[4].value_or(QStringLiteral("0")).toInt()};
    return s;
}

}  // namespace ponto
