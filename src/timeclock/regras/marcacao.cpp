/*
 * Takes a typed identification number through to a written row. Registrar wraps registrar, which
 * reads the server clock once, fetches employee, schedule, balance and today's rows in one query,
 * picks the moment into a Marcacao, asks, and writes. The rows read at the start serve twice: they
 * decide the moment and, as the text made by impressao, they are the condition of the write. The
 * callbacks run in the order aoIdentificar, mostrar, limpar, and the first two are skipped when an
 * earlier step refuses the punch.
 */
#include "timeclock/regras/marcacao.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"
#include "timeclock/regras/horas.h"

#include <QVariant>

namespace ponto {

using pgdireto::Valor;

QDateTime RelogioBanco::Agora()
{
    // The quoted T gives the form Qt::ISODate parses. The text carries no zone, so the server's
    // wall-clock date and time come through unshifted.
    const auto r = pgdireto::Executa(db_, QStringLiteral("select to_char(localtimestamp, 'YYYY-MM-DD\"T\"HH24:MI:SS')"));
    return QDateTime::fromString(*r.linhas.at(0).at(0), Qt::ISODate);
}

QString EntradaDoDia(const QDate& dia, const QString& entradaAntes, const QString& entradaSabado, const QVariant& grade)
{
    // Only a null grid falls back to the registry's two times. A grid text of spaces is returned
    // as it is, and registrar then refuses it as EntradaInvalida.
    if (!grade.isNull()) return grade.toString();
    return dia.dayOfWeek() == Qt::Saturday ? entradaSabado : entradaAntes;
}

Ponto::Ponto(QSqlDatabase db, std::shared_ptr<RelogioServidor> relogio) : db_(db), relogio_(std::move(relogio)) {}

ResultadoPonto Ponto::Registrar(const QString& senha)
{
    // Refusals and a cancelled question clear the window as well as a confirmed punch. Only an
    // empty number leaves it alone, and an exception passes through without clearing.
    const ResultadoPonto r = registrar(senha);
    if (r != ResultadoPonto::Nada && limpar) limpar();
    return r;
}

namespace {

// Today's rows as read: what the write checks again under the lock.
QString impressao(const std::vector<std::pair<QString, Valor>>& linhas)
{
    // Row 41 ended at 12:00:00 and row 57 with a null end give "41=12:00:00,57=~". The "~" keeps a
    // null end apart from a written "00:00:00". Separators, null mark and order by lancamento must
    // match kImpressaoSql exactly, or every punch on a day with rows would be refused.
    QStringList r;
    for (const auto& [lancamento, horas] : linhas) r << lancamento + u'=' + horas.value_or(QStringLiteral("~"));
    return r.join(u',');
}

// $1 and $2 are fixed here as employee and date, so a statement that embeds this text must bind
// those two first. The outer coalesce matters on a day without rows: string_agg then gives null,
// which equals nothing, and the first punch could not be inserted.
const QString kImpressaoSql = QStringLiteral(
    "(select coalesce(string_agg(lancamento::text || '=' || coalesce(horas, '~'), ',' order by lancamento), '') "
    "from horas where codigo_vendedor = $1::int and data = $2::date)");

}  // namespace

QString TextoDicaSenhaPonto()
{
    return QStringLiteral("Digite a sua senha de identificação. Funcionário novo: o gerente a define no Cadastro De "
                          "Vendedores, campo \"Senha identificador\".");
}

ResultadoPonto Ponto::registrar(const QString& digitada)
{
    const QString senha = digitada.trimmed();
    if (senha.isEmpty()) return ResultadoPonto::Nada;
    // Read once, so date and time belong to the same instant even around midnight. This is also
    // the time written, however long "Confirmar ?" waits for its answer.
    const QDateTime agora = relogio_->Agora();
    const QDate hoje = agora.date();
    const QString hora = Hora::DeSegundos(agora.time().msecsSinceStartOfDay() / 1000).Texto();

    // 1. Who, his schedule of today, his balance, the tolerance and today's rows: one statement.
    const auto consulta = UFuncoesUsuarios::ConsultaSenhaIdentificadora(senha);
    if (!consulta) {
        interlocutor().alerta(QStringLiteral("Senha incorreta, verifique!"));
        return ResultadoPonto::SenhaIncorreta;
    }
    // The text in com goes ahead of the SELECT, so its own parameters must travel with it and
    // :pHoje joins the same list.
    pgdireto::ParametrosNomeados p = consulta->parametros;
    p.emplace_back(QStringLiteral(":pHoje"), hoje);
    // The left join gives one line per row of today, or a single line with null h columns when
    // there is none. Columns 0 to 7 repeat on each line of an employee; 8 to 10 are the row's
    // lancamento, horas and horai. The indexes below depend on this order.
    const auto r = pgdireto::ExecutaNomeado(
        db_,
        consulta->com
            + QStringLiteral(
                "SELECT v.codigo, v.nome, v.hora_entrada_antes, v.hora_entrada_sabado, "
                "(SELECT g.hora_entrada FROM grade_horas g WHERE g.codigo_funcionario = v.codigo AND g.data = :pHoje "
                "ORDER BY g.chave LIMIT 1), "
                "(SELECT coalesce(sum(coalesce(a.saldo_horas, 0) * 60 + coalesce(a.saldo_minutos, 0)), 0) FROM apuracao_horas a "
                "WHERE a.codigo_funcionario = v.codigo), "
                "(SELECT count(*) FROM parametros_ponto), (SELECT t.minutos_carencia FROM parametros_ponto t LIMIT 1), "
                "h.lancamento, h.horas, h.horai "
                "FROM vendedores_senha s JOIN vendedores v ON v.codigo = s.codigo "
                "LEFT JOIN horas h ON h.codigo_vendedor = v.codigo AND h.data = :pHoje ORDER BY v.codigo, h.lancamento"),
        p);
    if (r.vazio()) {
        interlocutor().alerta(QStringLiteral("Senha incorreta, verifique!"));
        return ResultadoPonto::SenhaIncorreta;
    }
    // The lines are sorted by code, so comparing the first with the last finds a second employee
    // anywhere: 7, 7, 12 is refused, 7, 7 is not. This comes before aoIdentificar so that no name
    // is shown for a shared number.
    if (r.linhas.front()[0] != r.linhas.back()[0]) {
        interlocutor().alerta(QStringLiteral("Senha de identificação repetida: procure o gerente."));
        return ResultadoPonto::SenhaRepetida;
    }
    const auto& v = r.linhas.front();
    const int codigo = v[0]->toInt();
    const QString nome = v[1].value_or(QString()).trimmed();
    std::vector<std::pair<QString, Valor>> linhas;
    for (const auto& l : r.linhas)
        if (l[8]) linhas.emplace_back(*l[8], l[9]);
    if (aoIdentificar) aoIdentificar(nome, TextoSaldo(Saldo::DeMinutos(v[5]->toInt())));

    // 2. The moment, from today's rows.
    Marcacao m;
    m.data = hoje;
    m.horai = hora;
    m.horas = QStringLiteral("00:00:00");
    // No row opens "A"; one open row is completed; one closed row opens "P"; two rows with the
    // last open complete that one; two with the last closed end the day.
    if (linhas.empty()) {
        const QString entrada = EntradaDoDia(hoje, v[2].value_or(QString()), v[3].value_or(QString()),
                                             v[4] ? QVariant(*v[4]) : QVariant()).trimmed();
        if (entrada.isEmpty() || entrada == QLatin1String(":")) {
            interlocutor().erro(QStringLiteral("funcionario com data de entrada nvalida !!!\nHora não contabilizada !"));
            return ResultadoPonto::EntradaInvalida;
        }
        // The count tells a missing parameter row, which means no tolerance, from a row whose
        // tolerance is null.
        const QVariant carencia = v[6]->toInt() > 0 ? QVariant(v[7].value_or(QString())) : QVariant(QStringLiteral("00:00:00"));
        // Follows the same order of choice as EntradaDoDia, so that Hora::Exigir is given the
        // column the time really came from. The two must change together.
        const QString coluna = v[4] ? QStringLiteral("grade_horas.hora_entrada")
                                    : (hoje.dayOfWeek() == Qt::Saturday ? QStringLiteral("hora_entrada_sabado")
                                                                        : QStringLiteral("hora_entrada_antes"));
        const Hora inicio = Hora::Exigir(entrada, {nome, coluna});
        const Hora tolerancia = Hora::Exigir(carencia, {nome, QStringLiteral("minutos_carencia")});
        // Entry 08:00:00 (28800) with tolerance 00:10:00 (600) opens at 28200, or 07:50:00. A
        // punch at 07:45:00 (27900) is refused with a wait of 00:05:00; one at exactly 07:50:00
        // passes.
        const int libera = inicio.Segundos() - tolerancia.Segundos();
        const int agoraSeg = Hora::Ler(hora)->Segundos();
        if (agoraSeg < libera) {
            interlocutor().erro(QStringLiteral("Cartão temporariamente Bloqueado !!\nAguarde: ")
                                + Hora::DeSegundos(libera - agoraSeg).Texto());
            return ResultadoPonto::Bloqueado;
        }
        m.status = QStringLiteral("A");
    } else if (linhas.size() == 1 && PeriodoFechado(linhas[0].second ? QVariant(*linhas[0].second) : QVariant())) {
        m.status = QStringLiteral("P");
    } else if (linhas.size() <= 2) {
        const auto& ultima = linhas.back();
        if (linhas.size() == 2 && PeriodoFechado(ultima.second ? QVariant(*ultima.second) : QVariant())) {
            interlocutor().alerta(QStringLiteral("Fim de expediente !!"));
            return ResultadoPonto::FimExpediente;
        }
        m.inclusao = false;
        m.lancamento = ultima.first.toInt();
        m.horas = hora;
    } else {
        // A day of three rows or more (one added by hand) takes no punch.
        interlocutor().alerta(QStringLiteral("Fim de expediente !!"));
        return ResultadoPonto::FimExpediente;
    }
    // For display only: the update below writes horas and horas_real and leaves the start alone.
    if (!m.inclusao) {
        // The row completed keeps its start; shown as it will be.
        for (const auto& l : r.linhas)
            if (l[8] && l[8]->toInt() == m.lancamento) m.horai = l[10].value_or(QString());
    }
    if (mostrar) mostrar(m);

    // 3. Asked before anything is locked.
    if (!interlocutor().pergunta(QStringLiteral("Confirmar ?"))) {
        interlocutor().aviso(QStringLiteral("Dados Cancelados !"));
        return ResultadoPonto::Cancelado;
    }

    // 4. The write, checked against today's rows under the employee's lock. A write whose commit's
    // answer was lost is read back by its row: told as confirmed, the employee does not punch again
    // (a second punch would record his next moment at once).
    const QString lidas = impressao(linhas);
    // Both lambdas and the code after them share these two variables by reference: the write sets
    // them, the read-back and the final refusal use them.
    int escritas = 0;
    int lancamento = m.lancamento;
    funcoes::EmTransacaoConferida(
        db_,
        [&] {
            // Reset inside the body, so that a repeated run would not keep the count of an earlier
            // one.
            escritas = 0;
            // Held until the transaction ends and keyed by employee, so others need not wait. It
            // must come before the comparison: on a day without rows there is no row to lock, and
            // two stations could both find it empty and both insert.
            pgdireto::Executa(db_, QStringLiteral("select pg_advisory_xact_lock(hashtext('qvr_ponto_marcacao'), $1::int)"),
                              {QString::number(codigo)});
            if (m.inclusao) {
                // When the rows have changed, the select yields nothing: no insert, no error, and
                // escritas stays 0. The returned lancamento is what the read-back looks for.
                const auto r = pgdireto::Executa(
                    db_,
                    QStringLiteral("insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status, "
                                   "horai_real, horas_real) select $1::int, $3, $2::date, $4, '00:00:00', $5, $4, "
                                   "'00:00:00' where ")
                        + kImpressaoSql + QStringLiteral(" = $6 returning lancamento"),
                    {QString::number(codigo), hoje.toString(Qt::ISODate), nome, hora, m.status, lidas});
                escritas = r.afetadas;
                if (!r.vazio()) lancamento = r.linhas[0][0]->toInt();
            } else {
                escritas = pgdireto::Executa(db_,
                                             QStringLiteral("update horas set horas = $3, horas_real = $3 where lancamento = $4::int and ")
                                                 + kImpressaoSql + QStringLiteral(" = $5"),
                                             {QString::number(codigo), hoje.toString(Qt::ISODate), hora,
                                              QString::number(m.lancamento), lidas})
                               .afetadas;
            }
        },
        [&] {
            // The time is compared as well as the row, because a completed row existed before the
            // write and finding it would prove nothing.
            if (escritas == 0 || lancamento == 0) return false;
            const QString coluna = m.inclusao ? QStringLiteral("horai_real") : QStringLiteral("horas_real");
            return !pgdireto::Executa(db_,
                                      QStringLiteral("select 1 from horas where lancamento = $1::int and %1 = $2").arg(coluna),
                                      {QString::number(lancamento), hora})
                        .vazio();
        });
    // Reached when the condition failed: for example "41=~" was read, but another station has
    // since made it "41=12:00:00".
    if (escritas == 0) {
        interlocutor().alerta(QStringLiteral("O ponto deste funcionário foi registrado em outra estação; registre de novo."));
        return ResultadoPonto::OutraEstacao;
    }
    interlocutor().aviso(QStringLiteral("Dados Confirmados !"));
    return ResultadoPonto::Confirmado;
}

}  // namespace ponto
