/*
 * Lists one employee's time records over a period and writes a supervisor's corrections straight
 * to the database. Avancar checks what was typed and sets the employee and the period; Ler,
 * Incluir and the refresh after a lost row depend on those members, so it has to succeed first.
 * The list in memory follows the table: Alterar and Apagar touch it after the database has changed
 * a row, and when no row was hit it is read again. Typed dates and times pass through DataDigitada
 * and HoraDigitada before any statement is built.
 */
#include "timeclock/regras/manutencao.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"
#include "timeclock/regras/cadastros_ponto.h"
#include "timeclock/regras/horas.h"

namespace ponto {

using pgdireto::Valor;

std::optional<QDate> DataDigitada(const QString& texto)
{
    const QString t = texto.trimmed();
    // An emptied mask still holds its slashes and blanks, so they are removed before the text is
    // judged empty.
    if (t.isEmpty() || t == QLatin1String("/  /") || QString(t).remove(u'/').trimmed().isEmpty()) return std::nullopt;
    // A date outside the calendar, such as 31/02/2024, comes back invalid. Callers get the same
    // nothing for an empty edit and for a bad date, and cannot tell one from the other.
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<QString> HoraDigitada(const QString& texto, const QString& campo, QString* erro)
{
    // Cleared at the start of each call, so a caller may reuse one string over several fields and
    // trust that a filled one means this field was refused.
    if (erro) erro->clear();
    QString t = texto;
    // Blanks go from the middle too. "08:00:  " becomes "08:00:", then "08:00" once the last colon
    // is cut, and is returned as "08:00:00"; an empty mask leaves colons alone and returns
    // nothing, with no error.
    t.remove(u' ');
    if (t.isEmpty() || QString(t).remove(u':').isEmpty()) return std::nullopt;
    // a masked edit leaves "08:00:" for a time typed without its seconds
    while (t.endsWith(u':')) t.chop(1);
    const auto h = Hora::Ler(t);
    if (!h) {
        if (erro) *erro = QStringLiteral("%1: \"%2\" não é uma hora válida (HH:MM:SS).").arg(campo, texto.trimmed());
        return std::nullopt;
    }
    return h->Texto();
}

std::optional<QString> ManutencaoHoras::BuscarFuncionario(const QString& codigo)
{
    const QString c = codigo.trimmed();
    // An empty code is not an error here and shows no warning.
    if (c.isEmpty()) return std::nullopt;
    bool ok = false;
    const int n = c.toInt(&ok);
    // A text that is no number, or one too large for an int, skips the query and ends in the same
    // warning as a code no seller has.
    const std::optional<QString> nome = ok ? NomeFuncionario(db_, n) : std::nullopt;
    if (!nome) interlocutor().alerta(QStringLiteral("Funcionario não encontrado !"));
    return nome;
}

bool ManutencaoHoras::Avancar(const QString& codigo, const QString& dataIni, const QString& dataFim, QString* foco)
{
    // Shows the warning, names the field to focus and returns false, so that each check below can
    // leave in a single statement.
    auto recusar = [this, foco](const QString& msg, const char* campo) {
        interlocutor().alerta(msg);
        if (foco) *foco = QString::fromLatin1(campo);
        return false;
    };
    bool ok = false;
    const int c = codigo.trimmed().toInt(&ok);
    if (codigo.trimmed().isEmpty() || !ok) return recusar(QStringLiteral("Codigo Vendedor nvalido !"), "codigo");
    const auto de = DataDigitada(dataIni);
    if (!de) return recusar(QStringLiteral("Data inicial nvalida !"), "dataini");
    const auto ate = DataDigitada(dataFim);
    if (!ate) return recusar(QStringLiteral("Data Final nvalida !"), "datafim");
    // Equal dates pass, as a period of one day.
    if (*ate < *de) return recusar(QStringLiteral("Periodo nvalido !"), "dataini");
    const std::optional<QString> nome = NomeFuncionario(db_, c);
    if (!nome) return recusar(QStringLiteral("Funcionario não encontrado !"), "codigo");
    // The members are set once every check has passed: a refused call leaves the former employee,
    // period and rows as they were.
    codigo_ = c;
    nome_ = *nome;
    de_ = *de;
    ate_ = *ate;
    Ler();
    return true;
}

void ManutencaoHoras::Ler()
{
    // Uses the employee and period kept by Avancar. Both end dates are included in the reading,
    // and rows come in order of lancamento.
    linhas_.clear();
    const auto r = pgdireto::Executa(db_,
                                     QStringLiteral("select lancamento, data, horai, horas, descricao, status from horas "
                                                    "where codigo_vendedor = $1 and data between $2 and $3 order by lancamento"),
                                     {QString::number(codigo_), de_.toString(Qt::ISODate), ate_.toString(Qt::ISODate)});
    // NULL texts become empty ones in the list, so a period without an end and one with an empty
    // end look alike there.
    for (const auto& l : r.linhas)
        linhas_ << LinhaManutencao{l[0]->toInt(), QDate::fromString(l[1].value_or(QString()), Qt::ISODate), l[2].value_or(QString()),
                                   l[3].value_or(QString()), l[4].value_or(QString()), l[5].value_or(QString())};
}

bool ManutencaoHoras::Alterar(int lancamento, const QString& coluna, const QString& valor)
{
    // Stays without a value when a time is cleared, and that is what the update then receives; a
    // date has no such case, since an empty one is refused.
    Valor novo;
    if (coluna == QLatin1String("data")) {
        const auto d = DataDigitada(valor);
        if (!d) {
            interlocutor().alerta(QStringLiteral("Data: \"%1\" não é uma data válida (dd/mm/aaaa).").arg(valor.trimmed()));
            return false;
        }
        novo = d->toString(Qt::ISODate);
    } else if (coluna == QLatin1String("horai") || coluna == QLatin1String("horas")) {
        QString erro;
        const auto h = HoraDigitada(valor, coluna == QLatin1String("horai") ? QStringLiteral("Hora Entrada")
                                                                           : QStringLiteral("Hora Saida"),
                                    &erro);
        if (!erro.isEmpty()) {
            interlocutor().alerta(erro);
            return false;
        }
        if (h) novo = *h;
    } else {
        // Any other column is turned away without a message, which limits the name put into the
        // statement below to the three handled above.
        return false;
    }
    // the column is one of the three names above, never typed text
    if (pgdireto::Executa(db_, QStringLiteral("update horas set %1 = $1 where lancamento = $2").arg(coluna),
                          {novo, QString::number(lancamento)})
            .afetadas == 0) {
        apagadoMeioTempo();
        return false;
    }
    // The list is changed after the update has hit its row. A date moved outside the period stays
    // listed until the next Ler.
    for (LinhaManutencao& l : linhas_)
        if (l.lancamento == lancamento) {
            if (coluna == QLatin1String("data")) l.data = QDate::fromString(*novo, Qt::ISODate);
            else (coluna == QLatin1String("horai") ? l.horai : l.horas) = novo.value_or(QString());
        }
    return true;
}

void ManutencaoHoras::Apagar(int lancamento)
{
    if (pgdireto::Executa(db_, QStringLiteral("delete from horas where lancamento = $1"), {QString::number(lancamento)})
            .afetadas == 0) {
        apagadoMeioTempo();
        return;
    }
    // removeAt shifts the next row into the freed place, so the index steps back to look at that
    // place again.
    for (int i = 0; i < linhas_.size(); ++i)
        if (linhas_[i].lancamento == lancamento) linhas_.removeAt(i--);
}

// The row the list showed is gone (another station deleted it, or the month's computation wrote
// its generated rows again): said, and the list read again, so that nothing reads as saved.
void ManutencaoHoras::apagadoMeioTempo()
{
    interlocutor().alerta(QStringLiteral("Este registro não existe mais (apagado em outra estação ou refeito pela apuração "
                                         "do mês): nada foi gravado. A lista foi lida de novo."));
    // The list is replaced as a whole, so positions taken from the former one no longer hold.
    Ler();
}

// Works in stages: all the texts are read, pairs already recorded are told and dropped, and the
// rest are inserted under a lock in one transaction. It needs the employee set by Avancar, but the
// day may lie outside the listed period.
bool ManutencaoHoras::Incluir(const QString& data, const QString& inicio, const QString& saidaAlmoco,
                              const QString& retornoAlmoco, const QString& fim)
{
    const auto dia = DataDigitada(data);
    if (!dia) {
        interlocutor().alerta(QStringLiteral("Data nvalida !"));
        return false;
    }
    struct Par {
        QString status;
        std::optional<QString> ini, fim;
    };
    QString erro;
    // The order is fixed: the first two texts form the "A" pair and the last two the "P" pair,
    // picked by position below.
    const std::pair<const QString*, QString> campos[] = {{&inicio, QStringLiteral("Inicio Expediente")},
                                                         {&saidaAlmoco, QStringLiteral("Hora Ent. Almoço")},
                                                         {&retornoAlmoco, QStringLiteral("Hora Sai. Almoço")},
                                                         {&fim, QStringLiteral("Fim Expediente")}};
    std::optional<QString> lidas[4];
    for (int i = 0; i < 4; ++i) {
        // All four are read before anything is written, so a bad last time does not leave half a
        // day recorded.
        lidas[i] = HoraDigitada(*campos[i].first, campos[i].second, &erro);
        if (!erro.isEmpty()) {
            interlocutor().alerta(erro);
            return false;
        }
    }
    QList<Par> pares;
    for (const Par& p : {Par{QStringLiteral("A"), lidas[0], lidas[1]}, Par{QStringLiteral("P"), lidas[2], lidas[3]}}) {
        // The start decides: 08:00 with no end makes a row still without one, while a pair with no
        // start makes none.
        if (!p.ini) continue;
        // A first look, without the lock, to warn early and drop the pair; the insert looks again
        // once it holds the lock, and that answer is the one that counts.
        const QVariant existe = funcoes::ValorSQL(
            QStringLiteral("select lancamento from horas where codigo_vendedor = :nCod and data = :dData and status = :cStatus"),
            {{QStringLiteral(":nCod"), codigo_}, {QStringLiteral(":dData"), *dia}, {QStringLiteral(":cStatus"), p.status}}, db_);
        if (existe.isValid()) {
            interlocutor().alerta(QStringLiteral("Registro já incluido !!!"));
            continue;
        }
        pares << p;
    }
    // Nothing left to write is not a refusal, so the answer is true, and the list needs no new
    // reading.
    if (pares.isEmpty()) return true;
    // The punch's lock: a punch of the same employee meanwhile is not doubled by the row added here;
    // a pair such a punch wrote meanwhile is told as already there, as the check above tells it.
    const QString inclusao = QStringLiteral(
        "insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status, horai_real, horas_real, descricao) "
        "select $1::int, $2::text, $3::date, $4::text, $5::text, $6::text, $4::text, $5::text, "
        "'informação incluida Manualmente' where not exists (select 1 from horas where codigo_vendedor = $1::int "
        "and data = $3::date and status = $6::text)");
    int jaIncluidos = 0;
    QStringList status;
    for (const Par& p : pares) status << p.status;
    // a commit whose answer was lost is read back by the day's rows of those statuses: told as not
    // written, the supervisor would include the day again and read that it already was
    funcoes::EmTransacaoConferida(
        db_,
        [&] {
            // Counted afresh at each run of this body, so a repeated run would not add to the
            // count of the one before.
            jaIncluidos = 0;
            // The employee's code is the second part of the key, so inclusions for different
            // employees do not wait on one another. The lock lasts until the transaction ends.
            pgdireto::Executa(db_, QStringLiteral("select pg_advisory_xact_lock(hashtext('qvr_ponto_marcacao'), $1::int)"),
                              {QString::number(codigo_)});
            for (const Par& p : pares)
                if (pgdireto::Executa(db_, inclusao,
                                      {QString::number(codigo_), nome_, dia->toString(Qt::ISODate), p.ini, p.fim, p.status})
                        .afetadas == 0)
                    ++jaIncluidos;
        },
        [&] {
            const auto r = pgdireto::Executa(db_,
                                             QStringLiteral("select count(distinct status) from horas where codigo_vendedor = $1::int "
                                                            "and data = $2::date and status = any(string_to_array($3, ','))"),
                                             {QString::number(codigo_), dia->toString(Qt::ISODate), status.join(u',')});
            // With "A" and "P" to include, two distinct statuses must be found; one alone means
            // the day is not complete. Rows that were there beforehand count as well, since the
            // pair is then present either way.
            return !r.vazio() && r.linhas[0][0] && r.linhas[0][0]->toInt() == int(pares.size());
        });
    // Told after the transaction, so a box waiting for an answer does not hold the lock against
    // the employee's punch.
    for (int i = 0; i < jaIncluidos; ++i) interlocutor().alerta(QStringLiteral("Registro já incluido !!!"));
    Ler();
    return true;
}

}  // namespace ponto
