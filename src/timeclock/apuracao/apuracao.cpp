/*
 * Reads one month's inputs from the database, has ApurarMes compute them and writes the outcome
 * back, employee by employee. ApurarMesBanco loads the employees and the holidays once, then calls
 * apurarFuncionario for each employee not marked inactive. That function opens the transaction,
 * takes the lock, fills an EntradaMes through lerHoras and lerAfastamentos, and passes the
 * computed rows and result to gravarLinhas and gravarResultado. The order matters: the lock comes
 * before the reads, and the reads before the delete. Values cross to SQL as optional strings,
 * where nullopt stands for NULL.
 */
#include "timeclock/apuracao/apuracao.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"
#include "timeclock/apuracao/calculo.h"

#include <QDate>

namespace ponto {

using pgdireto::Valor;

// Name and reason go in through one two-argument arg call, which substitutes in a single pass, so
// a "%1" inside the name is not taken for a placeholder.
EApuracao::EApuracao(int c, const QString& nome, const QString& motivo)
    : Exception(QStringLiteral("Não foi possível apurar o funcionário %1 - %2:\n%3").arg(c).arg(nome.trimmed(), motivo)),
      codigo(c)
{
}

// An empty text or a bare "/" returns no message but leaves `lido` untouched, so the caller must
// give it a starting value to tell "nothing typed" from a month that was read. `lido` may be null
// when only the check is wanted.
QString ValidarMesAno(const QString& texto, MesAno* lido)
{
    if (texto.trimmed() == QLatin1String("/") || texto.trimmed().isEmpty()) return {};
    bool okMes = false, okAno = false;
    // Fixed positions: "03/2024" gives 3 and 2024, while "3/2024" takes "3/" as the month, which
    // is no number, and is refused.
    const int mes = texto.mid(0, 2).trimmed().toInt(&okMes);
    const int ano = texto.mid(3, 4).trimmed().toInt(&okAno);
    if (!okMes || !okAno) return QStringLiteral("Informação Invalida");
    if (mes < 1 || mes > 12) return QStringLiteral("Mês Invalido !");
    if (ano < 1 || ano > 3000) return QStringLiteral("Ano Invalido !");
    if (lido) *lido = {mes, ano};
    return {};
}

namespace {

// A null variant becomes SQL NULL rather than an empty string; a generated row with no times or
// description relies on this.
Valor texto(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

Valor dataIso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

QVariant variante(const Valor& v)
{
    return v ? QVariant(*v) : QVariant();
}

// Without a code the coalesce compares codigo with itself, which holds for every row whose codigo
// is not null, so l[0] can be dereferenced. Inactive employees are returned too; ApurarMesBanco
// skips them.
QList<Funcionario> lerFuncionarios(QSqlDatabase db, std::optional<int> codigo)
{
    const QString sql = QStringLiteral("select codigo, nome, ativo, hora_entrada_antes, carga_horario_diaria, "
                                       "carga_horario_sabado, carga_horaria_mensal from vendedores "
                                       "where codigo = coalesce($1::int, codigo) order by codigo");
    const std::vector<Valor> p{codigo ? Valor(QString::number(*codigo)) : std::nullopt};
    QList<Funcionario> r;
    for (const auto& l : pgdireto::Executa(db, sql, p).linhas) {
        Funcionario f;
        f.codigo = l[0]->toInt();
        f.nome = l[1].value_or(QString());
        f.ativo = l[2].value_or(QString());
        f.horaEntrada = variante(l[3]);
        f.cargaDiaria = variante(l[4]);
        f.cargaSabado = variante(l[5]);
        f.cargaMensal = l[6] ? QVariant(l[6]->toInt()) : QVariant();
        r << f;
    }
    return r;
}

// The date filter lets l[0] be dereferenced. When two holidays share a date, the lower pk comes
// first and is the one the computation finds.
QList<Feriado> lerFeriados(QSqlDatabase db)
{
    QList<Feriado> r;
    for (const auto& l : pgdireto::Executa(db, QStringLiteral("select data, descricao from feriados where data is not null "
                                                             "order by data, pk")).linhas)
        r << Feriado{QDate::fromString(*l[0], Qt::ISODate), l[1].value_or(QString())};
    return r;
}

QDate ultimoDia(const EntradaMes& e)
{
    const QDate primeiro(e.ano, e.mes, 1);
    return primeiro.addDays(primeiro.daysInMonth() - 1);
}

// The employee's rows from the trailing week to the month's end, the month's generated rows left out.
void lerHoras(QSqlDatabase db, EntradaMes& e)
{
    const QDate primeiro(e.ano, e.mes, 1);
    const QDate ultimo = ultimoDia(e);
    // For March 2024 this reads from 23 February to 31 March. Before the 1st every status is read,
    // since a generated row there shows that its day is already accounted for. The coalesce keeps
    // rows with a NULL status, which "not in" alone would drop.
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("select lancamento, data, horai, horas, status, descricao from horas where codigo_vendedor = $1 "
                       "and data between $2 and $3 and (data < $4 or coalesce(status, '') not in ('R', 'F', 'E', 'G')) "
                       "order by data, lancamento"),
        {QString::number(e.funcionario.codigo), dataIso(InicioSemanaAnterior(e.ano, e.mes)), dataIso(ultimo), dataIso(primeiro)});
    for (const auto& l : r.linhas) {
        LinhaHoras h;
        h.lancamento = l[0]->toInt();
        h.data = QDate::fromString(*l[1], Qt::ISODate);
        h.horai = variante(l[2]);
        h.horas = variante(l[3]);
        h.status = l[4].value_or(QString());
        h.descricao = variante(l[5]);
        (h.data < primeiro ? e.linhasAnterior : e.linhasMes) << h;
    }
}

// Vacations, INSS leave and days off touching the trailing week or the month, in one statement.
void lerAfastamentos(QSqlDatabase db, EntradaMes& e)
{
    const QDate primeiro(e.ano, e.mes, 1);
    const QDate ultimo = ultimoDia(e);
    // The first column tags the source table and the nulls line up the three selects. Vacations
    // and leave match when they overlap the range, even if they began earlier; a day off must fall
    // inside it. Ordering by columns 1 and 8 keeps each kind in key order.
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("select 'E', data_inicio, data_final, null, null, null, null, chave from ferias "
                       "where codigo_funcionario = $1 and data_final >= $2 and data_inicio <= $3 "
                       "union all select 'I', data_inicio, data_final, null, null, null, null, chave from inss "
                       "where codigo_funcionario = $1 and data_final >= $2 and data_inicio <= $3 "
                       "union all select 'F', data_folga, null, hora_inicio, hora_final, tipo_folga, nome_justificativa, chave "
                       "from folga where codigo_funcionario = $1 and data_folga between $2 and $3 order by 1, 8"),
        {QString::number(e.funcionario.codigo), dataIso(InicioSemanaAnterior(e.ano, e.mes)), dataIso(ultimo)});
    for (const auto& l : r.linhas) {
        const QString tipo = *l[0];
        const QDate inicio = QDate::fromString(l[1].value_or(QString()), Qt::ISODate);
        if (tipo == QLatin1String("F")) {
            e.folgas << Folga{inicio, variante(l[3]), variante(l[4]), l[5].value_or(QString()), variante(l[6])};
        } else {
            const Afastamento a{inicio, QDate::fromString(l[2].value_or(QString()), Qt::ISODate)};
            (tipo == QLatin1String("E") ? e.ferias : e.inss) << a;
        }
    }
}

// The month's generated rows replaced by the new ones, in one statement.
void gravarLinhas(QSqlDatabase db, const EntradaMes& e, const QList<LinhaHoras>& geradas)
{
    // Generated rows can also be dated in the trailing week. The delete does not reach those, but
    // the next run reads them back through lerHoras and passes over their days, so they are not
    // written twice.
    const QDate primeiro(e.ano, e.mes, 1);
    const QDate ultimo = ultimoDia(e);
    std::vector<Valor> p{QString::number(e.funcionario.codigo), dataIso(primeiro), dataIso(ultimo)};
    QString sql = QStringLiteral("delete from horas where data between $2 and $3 and codigo_vendedor = $1 "
                                 "and status in ('R', 'F', 'E', 'G')");
    // With no rows the plain delete runs alone, because an insert needs at least one values group;
    // $4, the name, is added only for the insert.
    if (!geradas.isEmpty()) {
        p.push_back(e.funcionario.nome.trimmed());
        QStringList valores;
        for (const LinhaHoras& l : geradas) {
            // Parameters $1 to $4 are shared and each row adds five: the first row has n = 4 and
            // uses $5 to $9. The horai and horas parameters appear twice, filling horai_real and
            // horas_real as well. The five push_back calls below must keep this order.
            const int n = int(p.size());
            valores << QStringLiteral("($1::int, $4, $%1::date, $%2, $%3, $%4, $%2, $%3, $%5)")
                           .arg(n + 1).arg(n + 2).arg(n + 3).arg(n + 4).arg(n + 5);
            p.push_back(dataIso(l.data));
            p.push_back(texto(l.horai));
            p.push_back(texto(l.horas));
            p.push_back(l.status);
            p.push_back(texto(l.descricao));
        }
        sql = QStringLiteral("with apagadas as (") + sql
              + QStringLiteral(") insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status, horai_real, "
                               "horas_real, descricao) values ")
              + valores.join(QStringLiteral(", "));
    }
    pgdireto::Executa(db, sql, p);
}

// The "MM/YYYY" text is part of the key, so the delete finds the earlier result only while
// TextoMesAno keeps its format.
void gravarResultado(QSqlDatabase db, const EntradaMes& e, const ResultadoMes& r)
{
    pgdireto::Executa(
        db,
        QStringLiteral("with apagada as (delete from apuracao_horas where codigo_funcionario = $1 and mes_ano_apuracao = $3) "
                       "insert into apuracao_horas (codigo_funcionario, nome_funcionario, horas_trabalhadas, "
                       "minutos_trabalhados, mes_ano_apuracao, meta_horas, saldo_horas, saldo_minutos) "
                       "values ($1, $2, $4, $5, $3, $6, $7, $8)"),
        {QString::number(e.funcionario.codigo), e.funcionario.nome.trimmed(), TextoMesAno(e.ano, e.mes),
         QString::number(r.horasTrabalhadas), QString::number(r.minutosTrabalhados), QString::number(r.metaHoras),
         QString::number(r.saldoHoras), QString::number(r.saldoMinutos)});
}

QList<QDate> apurarFuncionario(QSqlDatabase db, const Funcionario& f, const QList<Feriado>& feriados, int ano, int mes)
{
    QList<QDate> incompletas;
    funcoes::EmTransacao(db, [&] {
        // A second run for the same employee and month waits here until the first transaction
        // ends, instead of reading rows about to be replaced. PostgreSQL releases the lock at
        // commit or rollback.
        pgdireto::Executa(db, QStringLiteral("select pg_advisory_xact_lock(hashtext('qvr_ponto_apuracao ' || $2), $1::int)"),
                          {QString::number(f.codigo), TextoMesAno(ano, mes)});
        EntradaMes e;
        e.funcionario = f;
        e.ano = ano;
        e.mes = mes;
        e.feriados = feriados;
        lerHoras(db, e);
        lerAfastamentos(db, e);
        const SaidaMes s = ApurarMes(e);
        gravarLinhas(db, e, s.geradas);
        if (s.resultado) gravarResultado(db, e, *s.resultado);
        incompletas = s.incompletas;
    });
    return incompletas;
}

}  // namespace

int ApurarMesBanco(QSqlDatabase db, int ano, int mes, std::optional<int> codigo, const AvancoApuracao& avanco,
                   QStringList* incompletas)
{
    const QList<Funcionario> funcionarios = lerFuncionarios(db, codigo);
    const QList<Feriado> feriados = lerFeriados(db);
    int feitos = 0;
    for (int i = 0; i < funcionarios.size(); ++i) {
        const Funcionario& f = funcionarios[i];
        // Only "N" skips; a NULL or blank ativo is computed.
        if (f.ativo.trimmed() == QLatin1String("N")) continue;
        // The index and total count the whole list, skipped employees included: with the second of
        // three inactive, the calls carry 0 and 2 of 3, and the function returns 2.
        if (avanco.aoFuncionario) avanco.aoFuncionario(i, int(funcionarios.size()), f.nome.trimmed());
        try {
            const QList<QDate> abertas = apurarFuncionario(db, f, feriados, ano, mes);
            // Texts are appended without clearing the list, so those of the employees already done
            // remain if a later one throws.
            if (incompletas)
                for (const QDate& d : abertas) *incompletas << TextoMarcacaoIncompleta(d, f.nome);
        } catch (const std::exception& e) {
            throw EApuracao(f.codigo, f.nome, funcoes::MensagemErroUsuario(e));
        }
        ++feitos;
    }
    return feitos;
}

}  // namespace ponto
