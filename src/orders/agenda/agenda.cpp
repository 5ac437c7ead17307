/*
 * Keeps the sellers' appointment book in the agenda table, where a slot is a row that AbrirDia
 * makes in advance and booking, blocking or moving fills or empties its columns. Row changes run
 * in EmTransacaoConferida, most with a second function that reads the table to tell whether a
 * commit without an answer took effect. Their statements also send a notification, which
 * EscutarMudancas turns into a callback at the other stations. Readers share one column list and
 * one row parser. Repeating goes in order: AlvosRepeticao finds the dates, the caller settles the
 * occupied ones, and Repetir checks each again under the day's lock.
 */
#include "orders/agenda/agenda.h"

#include "orders/tables/valores_sql.h"
#include "platform/pg/escuta.h"
#include "shell/funcoes_sql.h"

#include <QPointer>
#include <QLocale>

namespace orders::agenda {

// A block is this text in nome_cliente, not a flag of its own. It is compared exactly, so changing
// it would turn blocks already stored into ordinary names.
const QString kBloqueado = QStringLiteral("HORÁRIO BLOQUEADO");

namespace {

using namespace orders::sqlv;

// The lock class of a day's generation; the key is the seller and the date.
constexpr int kClasseDiaAgenda = 0x51564147;

// Other values fall back to 60: 10 gives 60, and so does 0. The result is thus never zero and
// divides the 1440 minutes of a day exactly.
int IntervaloEfetivo(int intervalo) { return intervalo == 5 || intervalo == 15 || intervalo == 30 ? intervalo : 60; }

// LerLinhaAgenda reads these by position, so a column added or moved here must be moved there too.
// codigo stays first because AbrirDia sorts its union by column 1.
const QString kColunasAgenda = QStringLiteral(
    "codigo, COALESCE(codigo_cliente, 0), nome_cliente, telefone, COALESCE(codigo_vendedor, 0), nome_vendedor, data, "
    "hora, obs, COALESCE(codigo_tipo_servico, 0), COALESCE(codigo_studio, 0), nome_modelo, tipo_servico, "
    "COALESCE(codigo_status, 0), COALESCE(codigo_parceiro, 0), nome_parceiro");

// "HH:MM:SS" as the server sends a time (a day of 288 × 20 rows reads 5760 of them).
QTime HoraAgenda(const QString& t)
{
    // A shorter text, such as an empty one, gives an invalid time instead of reading past its end.
    // "07:30:00" is read at positions 0, 3 and 6 as 7, 30 and 0; whatever follows the eighth
    // character is ignored.
    if (t.size() < 8) return QTime();
    const auto dois = [&](int i) { return (t[i].unicode() - '0') * 10 + (t[i + 1].unicode() - '0'); };
    return QTime(dois(0), dois(3), dois(6));
}

// Takes one row in the order of kColunasAgenda. A null date or time becomes an invalid QDate or
// QTime, which callers can test with isValid.
LinhaAgenda LerLinhaAgenda(const std::vector<Valor>& l)
{
    LinhaAgenda a;
    a.codigo = I(l[0]);
    a.codigoCliente = I(l[1]);
    a.nomeCliente = T(l[2]);
    a.telefone = T(l[3]);
    a.codigoVendedor = I(l[4]);
    a.nomeVendedor = T(l[5]);
    a.data = l[6] ? QDate::fromString(*l[6], Qt::ISODate) : QDate();
    a.hora = l[7] ? HoraAgenda(*l[7]) : QTime();
    a.obs = T(l[8]);
    a.codigoTipoServico = I(l[9]);
    a.codigoStudio = I(l[10]);
    a.nomeModelo = T(l[11]);
    a.tipoServico = T(l[12]);
    a.codigoStatus = I(l[13]);
    a.codigoParceiro = I(l[14]);
    a.nomeParceiro = T(l[15]);
    return a;
}

std::vector<LinhaAgenda> LinhasAgenda(const pgdireto::Resultado& r)
{
    std::vector<LinhaAgenda> out;
    out.reserve(r.linhas.size());
    for (const auto& l : r.linhas) out.push_back(LerLinhaAgenda(l));
    return out;
}

// Writes the audit entry of one row, as an inclusion or a change. The callers here run it inside
// the transaction of the change itself and on the same connection.
void Auditar(QSqlDatabase db, int codigo, const Autor& autor, bool inclusao)
{
    funcoes::AuditTabelas(QStringLiteral("agenda"), QStringLiteral("codigo"), codigo, autor.formulario,
                          inclusao ? QStringLiteral("NOVO REGISTRO") : QStringLiteral("ALTERAÇÃO DE REGISTRO"),
                          inclusao ? QStringLiteral("I") : QStringLiteral("U"), db, autor.usuario);
}

// The notification of a changed row, sent at commit (a RETURNING item of the row's own statement:
// no round trip of its own; the same day told twice in one transaction reaches the stations once).
const QString kCanal = QStringLiteral("agenda");
// Builds an SQL expression, not a message: for seller 12 the payload is "12:" and the day as
// YYYY-MM-DD, the form EscutarMudancas takes apart. t must be the name the statement knows the row
// by, so an UPDATE with the alias d passes "d".
QString AvisoDaLinha(const QString& t = QStringLiteral("agenda"))
{
    return QStringLiteral("pg_notify('%1', %2.codigo_vendedor::text || ':' || to_char(%2.data, 'YYYY-MM-DD'))").arg(kCanal, t);
}

// The status of a rescheduled appointment, as the status table names it; the row's own when the
// table has none.
QString StatusRemarcado(const QString& atual)
{
    // Gives an SQL expression; atual is a column name put into it, not a value. min makes one code
    // of several matching names, and ILIKE accepts any letter case.
    return QStringLiteral("COALESCE((SELECT min(codigo) FROM tab_status_agenda WHERE nome ILIKE 'remarcado%'), %1)").arg(atual);
}

// An invalid date becomes a null parameter, not an empty text that the server could not read as a
// date.
Valor DiaAgenda(const QDate& d) { return d.isValid() ? Valor(d.toString(Qt::ISODate)) : std::nullopt; }

}  // namespace

// Calls aviso with the seller and the day for each change told by another session. The returned
// listener is created with pai as its parent; once it is destroyed, its session restoration is
// unregistered too.
QObject* EscutarMudancas(QSqlDatabase db, QObject* pai, std::function<void(int vendedor, const QDate& data)> aviso)
{
    auto* escuta = new pgdireto::Escuta(
        db, kCanal,
        [aviso = std::move(aviso)](const QString& carga, bool propria) {
            // Changes made through this same connection are skipped, as is everything when no
            // callback was given.
            if (propria || !aviso) return;
            const int dois = carga.indexOf(u':');
            bool ok = false;
            const int vendedor = carga.left(dois).toInt(&ok);
            const QDate data = QDate::fromString(carga.mid(dois + 1), Qt::ISODate);
            // The colon must follow at least one character, and both halves must parse. "12"
            // without a colon gives dois = -1 and is dropped, as is ":" followed by a date.
            if (dois > 0 && ok && data.isValid()) aviso(vendedor, data);
        },
        pai);
    // the connection lost and opened again: its new session listens too
    QPointer<pgdireto::Escuta> viva(escuta);
    const int restauracao = funcoes::RegistrarRestauracaoSessao(db.connectionName(), [viva](QSqlDatabase) {
        if (viva) viva->Retomar();
    });
    // Takes the restoration out when the listener goes, so closed windows do not pile up
    // registrations. The QPointer above covers a call that comes when the listener is already
    // gone.
    QObject::connect(escuta, &QObject::destroyed, [restauracao] { funcoes::RemoverRestauracaoSessao(restauracao); });
    return escuta;
}

// 60 minutes give 24 slots, 15 give 96 and 5 give 288; an interval not accepted counts as 60.
int SlotsPorDia(int intervalo) { return 24 * 60 / IntervaloEfetivo(intervalo); }

// Lists the slot times in the order AbrirDia generates them, from the same start and step, so both
// must change together.
std::vector<QTime> HorariosDoDia(int intervalo)
{
    std::vector<QTime> out;
    const int passo = IntervaloEfetivo(intervalo);
    // The day starts at 07:00 and QTime wraps at midnight: with 60 minutes, s = 17 gives 00:00 and
    // the last slot, s = 23, gives 06:00.
    for (int s = 0; s < SlotsPorDia(intervalo); ++s) out.push_back(QTime(7, 0).addSecs(s * passo * 60));
    return out;
}

// Returns the seller's rows of the day, making them first if there are none. Any row of that
// seller on that date counts as a day already made, so the slots are generated whole or not at
// all. The rows made here are neither audited nor notified.
std::vector<LinhaAgenda> AbrirDia(QSqlDatabase db, int vendedor, const QString& nomeVendedor, const QDate& data,
                                  int intervalo, int repeticoes)
{
    if (vendedor <= 0 || !data.isValid())
        throw EAgenda(QStringLiteral("Para iniciar a Agenda é  necessario Cadastrar um Funcionario primeiro"));
    const int passo = IntervaloEfetivo(intervalo);
    // Rows made for each time: 0 or less becomes 1, and more than 20 becomes 20.
    const int vezes = std::clamp(repeticoes, 1, 20);
    std::vector<LinhaAgenda> out;
    // one trip: the lock (held to the end of this implicit transaction), then the insert that sees
    // every day committed before it, its rows read back as they are written; a day already made
    // inserts nothing and is read instead (the statement's one snapshot does not see its own rows)
    pgdireto::Lote lote(db);
    // The key is the text seller:date hashed by the server. jaNoHorario must build it in the same
    // way, or the opening of a day and a repetition into it would no longer wait for each other.
    lote.AdicionarPreparado(QStringLiteral("SELECT pg_advisory_xact_lock($1::integer, hashtext($2 || ':' || $3))"),
                            {N(kClasseDiaAgenda), N(vendedor), DiaAgenda(data)});
    // The cross join makes slots × repetitions: step 15 and 2 repetitions give 96 × 2 = 192 rows.
    // The final SELECT has two halves that exclude each other: the rows just inserted, or, when
    // novo is empty, those already stored. The server's time addition wraps at midnight as
    // HorariosDoDia does, so the hours after 00:00 keep the same date.
    lote.AdicionarPreparado(
        QStringLiteral("WITH novo AS (INSERT INTO agenda (data, hora, codigo_vendedor, nome_vendedor) SELECT $1::date, time "
                       "'07:00' + make_interval(mins => s * $4::integer), $2::integer, $3 FROM generate_series(0, $5::integer "
                       "- 1) s CROSS JOIN generate_series(1, $6::integer) r WHERE NOT EXISTS (SELECT 1 FROM agenda WHERE data "
                       "= $1::date AND codigo_vendedor = $2::integer) ORDER BY s, r RETURNING ") +
            kColunasAgenda + QStringLiteral(") SELECT * FROM novo UNION ALL SELECT ") + kColunasAgenda +
            QStringLiteral(" FROM agenda WHERE data = $1::date AND codigo_vendedor = $2::integer AND NOT EXISTS (SELECT "
                           "1 FROM novo) ORDER BY 1"),
        {DiaAgenda(data), N(vendedor), Txt(nomeVendedor.left(45)), N(passo), N(24 * 60 / passo), N(vezes)},
        [&](const pgdireto::Resultado& r) { out = LinhasAgenda(r); });
    lote.Enviar();
    return out;
}

// Covers all sellers and dates, in order of codigo, which need not be the order of the
// appointments.
std::vector<LinhaAgenda> LinhasDoCliente(QSqlDatabase db, int cliente)
{
    return LinhasAgenda(pgdireto::Executa(
        db, QStringLiteral("SELECT ") + kColunasAgenda + QStringLiteral(" FROM agenda WHERE codigo_cliente = $1::integer ORDER BY codigo"),
        {N(cliente)}));
}

// Empty when the row no longer exists. The confirming functions below use it to see what a commit
// left behind.
std::optional<LinhaAgenda> Linha(QSqlDatabase db, int codigo)
{
    const auto r = pgdireto::Executa(db, QStringLiteral("SELECT ") + kColunasAgenda + QStringLiteral(" FROM agenda WHERE codigo = $1::integer"),
                                     {N(codigo)});
    if (r.vazio()) return std::nullopt;
    return LerLinhaAgenda(r.linhas[0]);
}

// Adds one row outside the generated slots, at 00:00, and returns its code. No customer is set;
// the caller fills the row afterwards.
int NovaLinha(QSqlDatabase db, int vendedor, const QString& nomeVendedor, const QDate& data, const Autor& autor)
{
    int codigo = 0;
    // a row whose commit's answer was lost is found by its code: a second one is never added
    funcoes::EmTransacaoConferida(
        db,
        [&] {
            const auto r = pgdireto::Executa(db,
                                             QStringLiteral("INSERT INTO agenda (codigo_vendedor, nome_vendedor, data, hora) "
                                                            "VALUES ($1::integer, $2, $3::date, '00:00') RETURNING codigo, ") +
                                                 AvisoDaLinha(),
                                             {Chave(vendedor), Txt(nomeVendedor.left(45)), DiaAgenda(data)});
            // Kept outside the transaction's function because the confirming one looks the row up
            // by it.
            codigo = I(r.linhas[0][0]);
            Auditar(db, codigo, autor, true);
        },
        [&] { return Linha(db, codigo).has_value(); });
    return codigo;
}

// Writes the given columns of one row, with audit and notification; a nullopt value stores null.
// An empty list returns before any transaction, so it leaves no audit entry. The setters of
// customer, partner and block go through here.
void GravarCampos(QSqlDatabase db, int codigo, const std::vector<CampoAgenda>& campos, const Autor& autor)
{
    if (campos.empty()) return;
    QStringList sets, iguais;
    // The row's code is $1, so the fields start at $2: nome_cliente and telefone give
    // "nome_cliente = $2,telefone = $3". The value is pushed before the size is read, which makes
    // the size its parameter number.
    std::vector<Valor> p{N(codigo)};
    for (const auto& [coluna, valor] : campos) {
        const QString c = QString::fromLatin1(coluna);
        // A column name cannot be a bound parameter and goes into the SQL text itself, so it must
        // first pass as an identifier.
        if (!funcoes::IdentificadorValido(c)) throw EAgenda(QStringLiteral("Coluna inválida: %1").arg(c));
        p.push_back(valor);
        sets << QStringLiteral("%1 = $%2").arg(c).arg(p.size());
        // IS NOT DISTINCT FROM treats null as equal to null. With a plain "=", a cleared column
        // would not be found again and the confirmation would fail.
        iguais << QStringLiteral("%1 IS NOT DISTINCT FROM $%2").arg(c).arg(p.size());
    }
    // A change whose commit's answer was lost is found by the row holding what it wrote: tried again,
    // a toggle (the block) would undo itself.
    funcoes::EmTransacaoConferida(
        db,
        [&] {
            const auto r = pgdireto::Executa(
                db, QStringLiteral("UPDATE agenda SET %1 WHERE codigo = $1::integer RETURNING %2").arg(sets.join(u','), AvisoDaLinha()),
                p);
            // No row updated means it was deleted meanwhile; the exception comes before the audit
            // entry is written.
            if (r.afetadas == 0) throw EAgenda(QStringLiteral("O agendamento não existe mais: a agenda será lida de novo."));
            Auditar(db, codigo, autor, false);
        },
        [&] {
            return !pgdireto::Executa(db,
                                      QStringLiteral("SELECT 1 FROM agenda WHERE codigo = $1::integer AND %1")
                                          .arg(iguais.join(QStringLiteral(" AND "))),
                                      p)
                        .vazio();
        });
}

namespace {

// Who holds a slot, as the desk reads it.
QString Ocupante(const QString& nomeCliente, int codigoCliente)
{
    // A customer without a name is shown by code, for example "agendado para 42".
    if (nomeCliente == kBloqueado) return QStringLiteral("bloqueado");
    return QStringLiteral("agendado para %1").arg(nomeCliente.isEmpty() ? QString::number(codigoCliente) : nomeCliente);
}

// A slot as it stands, read under its row lock.
struct HorarioTravado {
    // 0 stands for no customer. The slot is free when nome is not the block text either, so both
    // fields have to be looked at.
    int cliente = 0;
    QString nome;
    QString hora;  // "HH:mm"

    QString Recusa() const  // taken by another station
    {
        // For a blocked slot at 14:30 the sentence reads "O horário das 14:30 já está bloqueado
        // por outra estação".
        return QStringLiteral("O horário das %1 já está %2 por outra estação: escolha outro horário.").arg(hora, Ocupante(nome, cliente));
    }
};

// Must run inside a transaction: FOR UPDATE holds the row until it ends, so what is returned stays
// true while the caller decides and writes. Throws when the row is gone.
HorarioTravado TravarHorario(QSqlDatabase db, int codigo)
{
    const auto r = pgdireto::Executa(db,
                                     QStringLiteral("SELECT COALESCE(codigo_cliente, 0), COALESCE(nome_cliente, ''), hora "
                                                    "FROM agenda WHERE codigo = $1::integer FOR UPDATE"),
                                     {N(codigo)});
    if (r.vazio()) throw EAgenda(QStringLiteral("O agendamento não existe mais: a agenda será lida de novo."));
    return {I(r.linhas[0][0]), T(r.linhas[0][1]), HoraAgenda(T(r.linhas[0][2])).toString(QStringLiteral("HH:mm"))};
}

// The slot as the view showed it, read again under its row lock: a booking or a block since is
// refused (a slot freed since may still be booked; clearing what the view showed clears a block).
void ConferirHorario(QSqlDatabase db, int codigo, int mostrado, int cliente)
{
    const HorarioTravado h = TravarHorario(db, codigo);
    // Passes when the customer is still the one shown. The exception is a slot shown as free, now
    // blocked, that is to be booked: mostrado 0, cliente 42 and the block text fall through both
    // tests and are refused as "bloqueado". With cliente 0 the same slot passes, and the block is
    // cleared.
    if (h.cliente == mostrado && (h.nome != kBloqueado || mostrado != 0 || cliente <= 0)) return;
    if (h.cliente == 0 && h.nome != kBloqueado) return;  // freed meanwhile: still free to book
    throw EAgenda(h.Recusa());
}

}  // namespace

// Returns true when the customer was set or cleared, and false when the code is not in clientes.
// With mostrado the slot is first locked and compared with what the view showed; without it the
// write goes ahead whatever the slot holds.
bool DefinirCliente(QSqlDatabase db, int codigo, int cliente, const Autor& autor, std::optional<int> mostrado)
{
    if (mostrado) {
        bool ok = false;
        // A booking whose commit's answer was lost is found by the slot holding what it wrote; tried
        // again, the view still shows the slot free and would take it for another station's.
        funcoes::EmTransacaoConferida(
            db,
            [&] {
                ConferirHorario(db, codigo, *mostrado, cliente);
                // This call leaves mostrado out, so it takes the plain path below and goes no
                // deeper. ok outlives the function because the confirmation needs it.
                ok = DefinirCliente(db, codigo, cliente, autor);
            },
            [&] {
                const auto l = Linha(db, codigo);
                // Expects the customer if one was found and 0 otherwise: an unknown code 42 leaves
                // ok false, so a slot without a customer confirms the write.
                return l && l->codigoCliente == (ok && cliente > 0 ? cliente : 0);
            });
        return ok;
    }
    if (cliente <= 0) {
        // Clears these three columns alone; the note, service and status stay. Since a block is
        // held in nome_cliente, this lifts it too.
        GravarCampos(db, codigo, {{"codigo_cliente", std::nullopt}, {"nome_cliente", std::nullopt}, {"telefone", std::nullopt}},
                     autor);
        return true;
    }
    const auto c = pgdireto::Executa(db, QStringLiteral("SELECT nome, telefone FROM clientes WHERE codigo = $1::integer"),
                                     {N(cliente)});
    // An unknown customer empties the slot as well as returning false, so a previous booking is
    // not kept.
    if (c.vazio()) {
        GravarCampos(db, codigo, {{"codigo_cliente", std::nullopt}, {"nome_cliente", std::nullopt}, {"telefone", std::nullopt}},
                     autor);
        return false;
    }
    // Name and phone are copied into the row, cut to 100 and 14 characters. The lists read these
    // copies, so a later change in clientes does not show in them.
    GravarCampos(db, codigo,
                 {{"codigo_cliente", N(cliente)}, {"nome_cliente", Txt(T(c.linhas[0][0]).left(100))},
                  {"telefone", Txt(T(c.linhas[0][1]).left(14))}},
                 autor);
    return true;
}

bool DefinirParceiro(QSqlDatabase db, int codigo, int parceiro, const Autor& autor)
{
    if (parceiro <= 0) {
        GravarCampos(db, codigo, {{"codigo_parceiro", std::nullopt}, {"nome_parceiro", std::nullopt}}, autor);
        return true;
    }
    const auto c = pgdireto::Executa(db, QStringLiteral("SELECT nome FROM parceiros WHERE codigo = $1::integer"), {N(parceiro)});
    // Unlike an unknown customer, an unknown partner leaves the row as it was.
    if (c.vazio()) return false;
    GravarCampos(db, codigo, {{"codigo_parceiro", N(parceiro)}, {"nome_parceiro", Txt(T(c.linhas[0][0]).left(100))}}, autor);
    return true;
}

// Flips the block according to what the table holds at the moment of reading. Unblocking sets
// nome_cliente to null and touches no other column.
void AlternarBloqueio(QSqlDatabase db, int codigo, const Autor& autor)
{
    const auto l = Linha(db, codigo);
    if (!l) throw EAgenda(QStringLiteral("O agendamento não existe mais: a agenda será lida de novo."));
    GravarCampos(db, codigo, {{"nome_cliente", l->nomeCliente == kBloqueado ? std::nullopt : Valor(kBloqueado)}}, autor);
}

// Flips the block only if the slot still stands as the view showed it, with the row locked from
// the check to the write.
void AlternarBloqueio(QSqlDatabase db, int codigo, const Autor& autor, bool mostradoBloqueado)
{
    // a toggle whose commit's answer was lost is found by the slot standing as asked
    funcoes::EmTransacaoConferida(
        db,
        [&] {
            const HorarioTravado h = TravarHorario(db, codigo);
            const bool bloqueado = h.nome == kBloqueado;
            // Example: the view shows the slot open, but another station has just blocked it.
            // bloqueado is true and mostradoBloqueado false, so the wish is already met and
            // nothing is written.
            if (bloqueado != mostradoBloqueado) return;  // already as asked: a toggle now would undo it
            // Blocking would overwrite the customer's name while leaving the code, so a slot with
            // a customer is refused.
            if (!bloqueado && h.cliente > 0) throw EAgenda(h.Recusa());
            GravarCampos(db, codigo, {{"nome_cliente", bloqueado ? std::nullopt : Valor(kBloqueado)}}, autor);
        },
        [&] {
            const auto l = Linha(db, codigo);
            // The slot must now stand opposite to what was shown, which also holds when the body
            // found nothing to do.
            return l && (l->nomeCliente == kBloqueado) != mostradoBloqueado;
        });
}

// A name of blanks counts as missing and the customer's code takes its place in the question.
QString PerguntaSubstituirCliente(const LinhaAgenda& l)
{
    return QStringLiteral("O horário das %1 está agendado para %2. Substituir?")
        .arg(l.hora.toString(QStringLiteral("HH:mm")), l.nomeCliente.trimmed().isEmpty() ? QString::number(l.codigoCliente) : l.nomeCliente.trimmed());
}

// Marks the appointment where it stands: the customer stays in the slot, and the former note is
// replaced by the mark. Moving to another slot is done by Remarcar.
void MarcarRemarcado(QSqlDatabase db, int codigo, const Autor& autor)
{
    // a mark whose commit's answer was lost is found on the row
    funcoes::EmTransacaoConferida(
        db,
        [&] {
            const auto r = pgdireto::Executa(db,
                                             QStringLiteral("UPDATE agenda SET obs = 'REMARCADO', codigo_status = %1 WHERE codigo "
                                                            "= $1::integer RETURNING %2")
                                                 .arg(StatusRemarcado(QStringLiteral("codigo_status")), AvisoDaLinha()),
                                             {N(codigo)});
            if (r.afetadas == 0) throw EAgenda(QStringLiteral("O agendamento não existe mais: a agenda será lida de novo."));
            Auditar(db, codigo, autor, false);
        },
        [&] {
            const auto l = Linha(db, codigo);
            return l && l->obs == QLatin1String("REMARCADO");
        });
}

// Moves an appointment to the same seller's slot at another date and time and returns the code of
// the new row. The rows themselves do not move: the contents are copied to a free row and the old
// one is emptied. All checks that can change meanwhile are made again under the row locks.
int Remarcar(QSqlDatabase db, int codigo, const QDate& data, const QTime& hora, int intervalo, int repeticoes,
             const Autor& autor)
{
    const auto origem = Linha(db, codigo);
    if (!origem) throw EAgenda(QStringLiteral("O agendamento não existe mais: a agenda será lida de novo."));
    // A blocked slot is refused even if it still holds a customer's code, since its name is the
    // block text.
    if (origem->codigoCliente <= 0 || origem->nomeCliente == kBloqueado)
        throw EAgenda(QStringLiteral("Este horário não tem agendamento para remarcar."));
    if (!data.isValid() || !hora.isValid()) throw EAgenda(QStringLiteral("Informe a data e a hora do novo horário."));
    // the new day exists before the locks are taken
    AbrirDia(db, origem->codigoVendedor, origem->nomeVendedor, data, intervalo, repeticoes);
    const QString hhmm = hora.toString(QStringLiteral("HH:mm"));
    int destino = 0;
    // A move whose commit's answer was lost is found by the appointment standing in the new slot and
    // the old one free: tried again, the old slot would say it has nothing to move.
    const auto movido = [&] {
        // Both halves are needed: the customer and the mark in the new slot, and no customer in
        // the old one.
        const auto d = Linha(db, destino);
        const auto o = Linha(db, codigo);
        return d && o && d->codigoCliente == origem->codigoCliente && d->obs == QLatin1String("REMARCADO") &&
               o->codigoCliente == 0;
    };
    funcoes::EmTransacaoConferida(db, [&] {
        // One statement locks the old row and every row at the new time. Taking them in order of
        // codigo gives two stations that swap appointments the same lock order, so neither waits
        // for the other in a circle.
        const auto r = pgdireto::Executa(
            db,
            QStringLiteral("SELECT codigo, COALESCE(codigo_cliente, 0), COALESCE(nome_cliente, '') FROM agenda WHERE "
                           "codigo = $1::integer OR (codigo_vendedor = $2::integer AND data = $3::date AND hora = "
                           "$4::time) ORDER BY codigo FOR UPDATE"),
            {N(codigo), N(origem->codigoVendedor), DiaAgenda(data), hhmm + QStringLiteral(":00")});
        bool temOrigem = false;
        QString ocupante;
        for (const auto& l : r.linhas) {
            const int c = I(l[0]);
            if (c == codigo) {
                // The customer must still be the one read before the transaction. The continue
                // keeps the old row from being its own target when the new time equals the old.
                temOrigem = I(l[1]) == origem->codigoCliente;
                continue;
            }
            const QString nome = T(l[2]);
            // A time can have several rows, one per repetition. With the first booked and the
            // second and third free, the second becomes the target; ocupante is used in the
            // message only if no row is free.
            if (I(l[1]) == 0 && nome != kBloqueado) {
                if (!destino) destino = c;
            } else if (ocupante.isEmpty()) {
                ocupante = Ocupante(nome, I(l[1]));
            }
        }
        if (!temOrigem) throw EAgenda(QStringLiteral("O agendamento foi alterado em outra estação: a agenda será lida de novo."));
        if (!destino) {
            // No occupant means that no row exists at that time, for example 14:10 in a day of
            // 15-minute slots.
            if (ocupante.isEmpty()) throw EAgenda(QStringLiteral("Não há horário das %1 na agenda de %2.").arg(hhmm, data.toString(QStringLiteral("dd/MM/yyyy"))));
            throw EAgenda(QStringLiteral("O horário das %1 de %2 já está %3: escolha outro horário.")
                              .arg(hhmm, data.toString(QStringLiteral("dd/MM/yyyy")), ocupante));
        }
        // Copies from o, the old row, so it must run before the old row is emptied. Date, time and
        // seller of d stay its own, and the old note is not carried over because obs takes the
        // mark.
        pgdireto::Executa(
            db,
            QStringLiteral("UPDATE agenda d SET codigo_cliente = o.codigo_cliente, nome_cliente = o.nome_cliente, telefone = "
                           "o.telefone, codigo_tipo_servico = o.codigo_tipo_servico, codigo_studio = o.codigo_studio, "
                           "codigo_modelo = o.codigo_modelo, nome_modelo = o.nome_modelo, tipo_servico = o.tipo_servico, codigo_status = ") +
                StatusRemarcado(QStringLiteral("o.codigo_status")) +
                QStringLiteral(", codigo_parceiro = o.codigo_parceiro, nome_parceiro = o.nome_parceiro, obs = 'REMARCADO' FROM "
                               "agenda o WHERE o.codigo = $1::integer AND d.codigo = $2::integer RETURNING ") + AvisoDaLinha(QStringLiteral("d")),
            {N(codigo), N(destino)});
        // Empties the old row but keeps it, with its date, time and seller, as a free slot that
        // can be booked again.
        pgdireto::Executa(db,
                          QStringLiteral("UPDATE agenda SET codigo_cliente = NULL, nome_cliente = NULL, telefone = NULL, "
                                         "codigo_tipo_servico = NULL, codigo_studio = NULL, codigo_modelo = NULL, nome_modelo = NULL, tipo_servico "
                                         "= NULL, codigo_status = NULL, codigo_parceiro = NULL, nome_parceiro = NULL, obs = "
                                         "NULL WHERE codigo = $1::integer RETURNING ") + AvisoDaLinha(),
                          {N(codigo)});
        // The appointment's products and services and the sale made of it belong to the appointment,
        // not to the slot: left behind, the new slot would be sold again without them and the next
        // customer of the old one would get them, or be told it was sold already. A sale of an
        // earlier appointment of the new slot keeps it sold; this one's then stays where it was.
        pgdireto::Executa(db,
                          QStringLiteral("UPDATE tab_produtos_agenda SET codigo_agenda = $2::integer WHERE codigo_agenda = "
                                         "$1::integer"),
                          {N(codigo), N(destino)});
        pgdireto::Executa(db,
                          QStringLiteral("UPDATE tab_servicos_agenda SET codigo_agenda = $2::integer WHERE codigo_agenda = "
                                         "$1::integer"),
                          {N(codigo), N(destino)});
        pgdireto::Executa(db,
                          QStringLiteral("UPDATE vendas1 SET codigo_agenda = $2::integer WHERE codigo_agenda = $1::integer AND "
                                         "NOT EXISTS (SELECT 1 FROM vendas1 WHERE codigo_agenda = $2::integer)"),
                          {N(codigo), N(destino)});
        // Two rows changed, so each gets its own audit entry.
        Auditar(db, codigo, autor, false);
        Auditar(db, destino, autor, false);
    }, movido);
    return destino;
}

std::vector<Opcao> Vendedores(QSqlDatabase db)
{
    return CodigosNomes(db, QStringLiteral("SELECT codigo, nome FROM vendedores ORDER BY nome"));
}

std::vector<Opcao> Estudios(QSqlDatabase db)
{
    return CodigosNomes(db, QStringLiteral("SELECT codigo, nome FROM tab_studios_agenda ORDER BY nome"));
}

std::vector<Opcao> StatusAgenda(QSqlDatabase db)
{
    return CodigosNomes(db, QStringLiteral("SELECT codigo, nome FROM tab_status_agenda ORDER BY codigo"));
}

std::optional<QString> NomeTipoServico(QSqlDatabase db, int codigo)
{
    const auto n = pgdireto::Executa(db, QStringLiteral("SELECT nome FROM tab_tipos_servicos_agenda WHERE codigo = $1::integer"),
                                     {N(codigo)});
    // A missing type and a type with a null name both come back empty.
    if (n.vazio() || !n.linhas[0][0]) return std::nullopt;
    return *n.linhas[0][0];
}

// Lists the later dates up to ate that fall on the row's weekday: from the 6th with ate on the
// 27th come the 13th, 20th and 27th. Nothing is written; the caller sets substituir where a
// customer is to be replaced and passes the list to Repetir.
std::vector<AlvoRepeticao> AlvosRepeticao(QSqlDatabase db, int codigo, const QDate& ate)
{
    std::vector<AlvoRepeticao> out;
    const auto l = Linha(db, codigo);
    // A missing row, an invalid end or an end not after the row's own day gives an empty list, not
    // an error.
    if (!l || !ate.isValid() || ate <= l->data) return out;
    // the first row of the row's own seller at each same weekday and time
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral(
            "SELECT g::date, COALESCE(a.codigo, 0), COALESCE(a.codigo_cliente, 0), COALESCE(a.nome_cliente, '') FROM "
            "generate_series($1::date + 1, $2::date, interval '1 day') g LEFT JOIN LATERAL (SELECT codigo, "
            "codigo_cliente, nome_cliente FROM agenda WHERE data = g::date AND hora = $3::time AND codigo_vendedor = "
            "$4::integer ORDER BY codigo LIMIT 1) a ON true WHERE EXTRACT(DOW FROM g) = EXTRACT(DOW FROM $1::date) "
            "ORDER BY g"),
        {DiaAgenda(l->data), DiaAgenda(ate), l->hora.toString(QStringLiteral("HH:mm:ss")), N(l->codigoVendedor)});
    for (const auto& x : r.linhas) {
        AlvoRepeticao a;
        a.data = QDate::fromString(T(x[0]).left(10), Qt::ISODate);
        // 0 when the seller has no row at that date and time: the left join keeps such a date in
        // the list.
        a.codigoExistente = I(x[1]);
        // Filled where a customer holds the slot. Repetir reads an empty name as not occupied.
        if (I(x[2]) > 0) a.clienteExistente = T(x[3]);
        out.push_back(a);
    }
    return out;
}

// Meant for a target whose clienteExistente is filled; the name goes into the question as it is.
QString PerguntaSubstituir(const AlvoRepeticao& a, const QTime& hora)
{
    return QStringLiteral("Existe um agendamento programado na data %1 ás %2 para %3 .\rDeseja substituir o agendamento "
                          "para o atual?")
        .arg(a.data.toString(QStringLiteral("dd/MM/yyyy")), hora.toString(QStringLiteral("HH:mm:ss")), a.clienteExistente);
}

namespace {

// A target's slot read again under the day's lock (the one the day's opening takes), its rows
// held: true when it already holds the appointment's customer (another station repeated the same
// appointment at the same moment: a second copy is not made); the slot taken or freed since the
// targets were read and the question asked is an error, nothing repeated.
bool jaNoHorario(QSqlDatabase db, const AlvoRepeticao& a, bool ocupado, int cliente, const QString& hora,
                 const QString& vendedor)
{
    // The lock comes before the read, so a day being generated or another repetition into it is
    // finished and visible first.
    pgdireto::Executa(db, QStringLiteral("SELECT pg_advisory_xact_lock($1::integer, hashtext($2 || ':' || $3))"),
                      {N(kClasseDiaAgenda), vendedor, DiaAgenda(a.data)});
    const auto r = pgdireto::Executa(db,
                                     QStringLiteral("SELECT codigo, COALESCE(codigo_cliente, 0), COALESCE(nome_cliente, '') "
                                                    "FROM agenda WHERE data = $1::date AND hora = $2::time AND "
                                                    "codigo_vendedor = $3::integer ORDER BY codigo FOR UPDATE"),
                                     {DiaAgenda(a.data), hora, vendedor});
    // Looks at every row of that time, not just the first, because the copy of another station may
    // stand beside the original slot.
    for (const auto& l : r.linhas)
        if (cliente > 0 && I(l[1]) == cliente) return true;
    // Judged by the row with the lowest codigo, the same one AlvosRepeticao picked with LIMIT 1;
    // another choice here would report changes that did not happen.
    const bool ocupadoAgora = !r.vazio() && I(r.linhas[0][1]) > 0;
    // When occupied, the row must also be the one the question was about, since its code is what
    // Repetir overwrites.
    if (ocupadoAgora != ocupado || (ocupado && I(r.linhas[0][0]) != a.codigoExistente))
        throw EAgenda(QStringLiteral("O horário das %1 de %2 mudou em outra estação: nada foi repetido. Repita o agendamento "
                                     "outra vez.")
                          .arg(hora.left(5), a.data.toString(QStringLiteral("dd/MM/yyyy"))));
    return false;
}

}  // namespace

// Copies one appointment to the given dates in a single transaction and returns how many rows were
// written. Skipped targets are not counted, so the result can be smaller than the list. An error
// on one date leaves none of them repeated.
int Repetir(QSqlDatabase db, int codigo, const std::vector<AlvoRepeticao>& alvos, const Autor& autor)
{
    // every column but the key and the status, copied by name
    static const QString kCopia = QStringLiteral(
        "codigo_cliente, nome_cliente, telefone, codigo_vendedor, nome_vendedor, hora, obs, codigo_responsavel, "
        "responsavel, codigo_tipo_servico, codigo_studio, codigo_modelo, nome_modelo, status, tipo_servico, "
        "codigo_parceiro, nome_parceiro");
    int escritas = 0;
    QStringList escritos;  // the rows written, which hold the row's appointment once committed
    // A repetition whose commit's answer was lost is found by its rows: tried again, it would ask to
    // replace the copies it made itself.
    const auto gravado = [&] {
        // Counts the written rows that hold the source's customer and time. If three were written
        // and two still match, the commit is not confirmed; with none written, 0 equals 0 and it
        // is.
        const auto r = pgdireto::Executa(db,
                                         QStringLiteral("SELECT count(*) FROM agenda d, agenda o WHERE o.codigo = $1::integer "
                                                        "AND d.codigo = ANY ($2::integer[]) AND d.codigo_cliente IS NOT "
                                                        "DISTINCT FROM o.codigo_cliente AND d.hora IS NOT DISTINCT FROM o.hora"),
                                         {N(codigo), QLatin1Char('{') + escritos.join(u',') + QLatin1Char('}')});
        return I(r.linhas[0][0]) == int(escritos.size());
    };
    funcoes::EmTransacaoConferida(db, [&] {
        // The function can run again after a failed commit; without the reset the rows of the
        // first try would be counted and looked for too.
        escritas = 0;
        escritos.clear();
        // FOR SHARE keeps the source from being changed or deleted until the commit, so every date
        // receives the same appointment.
        const auto origem = pgdireto::Executa(db,
                                              QStringLiteral("SELECT COALESCE(codigo_cliente, 0), hora, codigo_vendedor FROM "
                                                             "agenda WHERE codigo = $1::integer FOR SHARE"),
                                              {N(codigo)});
        if (origem.vazio()) throw EAgenda(QStringLiteral("O agendamento foi excluído em outra estação: nada foi repetido."));
        const int cliente = I(origem.linhas[0][0]);
        for (const AlvoRepeticao& a : alvos) {
            const bool ocupado = a.codigoExistente > 0 && !a.clienteExistente.isEmpty();
            // An occupied date without the user's consent is left as it is, and the others go on.
            if (ocupado && !a.substituir) continue;
            if (jaNoHorario(db, a, ocupado, cliente, T(origem.linhas[0][1]), T(origem.linhas[0][2]))) continue;
            int alvo = 0;
            if (ocupado) {
                QStringList sets;
                // Turns each name into "nome_cliente = o.nome_cliente" and so on. The separator
                // must match the one in kCopia exactly, or names would keep a stray blank or stay
                // joined.
                for (const QString& c : kCopia.split(QStringLiteral(", "))) sets << QStringLiteral("%1 = o.%1").arg(c);
                // codigo_status is not in the copied list, so a replaced row keeps its own status
                // code; the date comes from the target, not from the source.
                pgdireto::Executa(db,
                                  QStringLiteral("UPDATE agenda d SET %1, data = $3::date FROM agenda o WHERE o.codigo = "
                                                 "$1::integer AND d.codigo = $2::integer RETURNING %2")
                                      .arg(sets.join(QStringLiteral(", ")), AvisoDaLinha(QStringLiteral("d"))),
                                  {N(codigo), N(a.codigoExistente), DiaAgenda(a.data)});
                alvo = a.codigoExistente;
            } else {
                // Without a customer to replace, a new row is added even if a free one exists at
                // that time. Its codigo_status is left to the column's default.
                const auto r = pgdireto::Executa(db,
                                                 QStringLiteral("INSERT INTO agenda (%1, data) SELECT %1, $2::date FROM "
                                                                "agenda WHERE codigo = $1::integer RETURNING codigo, %2")
                                                     .arg(kCopia, AvisoDaLinha()),
                                                 {N(codigo), DiaAgenda(a.data)});
                alvo = I(r.linhas[0][0]);
            }
            // A replaced row is audited as a change and a new one as an inclusion.
            Auditar(db, alvo, autor, !ocupado);
            escritos << QString::number(alvo);
            ++escritas;
        }
    }, gravado);
    return escritas;
}

// Lists the service types whose column for that weekday is false; true and null leave a type out.
// data must be valid, since dayOfWeek returns 0 for an invalid date and the index would be -1.
std::vector<TipoServico> TiposDoDia(QSqlDatabase db, const QDate& data)
{
    static const char* const kDias[] = {"segunda", "terca", "quarta", "quinta", "sexta", "sabado", "domingo"};
    // dayOfWeek counts from Monday = 1, so Wednesday, 3, takes index 2, "quarta". The name comes
    // from the fixed table above and can therefore go into the SQL text.
    const QString coluna = QString::fromLatin1(kDias[data.dayOfWeek() - 1]);
    std::vector<TipoServico> out;
    for (const auto& l : pgdireto::Executa(db,
                                           QStringLiteral("SELECT codigo, nome FROM tab_tipos_servicos_agenda WHERE %1 = "
                                                          "false ORDER BY codigo")
                                               .arg(coluna))
                             .linhas)
        out.push_back({I(l[0]), T(l[1])});
    return out;
}

// Later rules overwrite earlier ones: status 4 to 6 wins over the studio, and both win over the
// block's colours. A blocked row with status 5 is thus painted as the status asks, but bloqueado
// stays true, so callers should test the flag and not the colour.
CorLinha CorDaLinha(const QString& nomeCliente, int codigoStatus, int codigoStudio)
{
    CorLinha c;
    if (nomeCliente == kBloqueado) {
        c.bloqueado = true;
        c.fundo = QColor(0xC0, 0xDC, 0xC0);
        c.fonte = Qt::black;
        c.negrito = true;
    }
    const auto branco = [&](QColor fundo) {
        c.fundo = fundo;
        c.fonte = Qt::white;
        c.negrito = true;
    };
    if (codigoStatus >= 4 && codigoStatus <= 6) branco(QColor(0xFF, 0x80, 0x80));
    else if (codigoStudio == 1) branco(QColor(0x00, 0x80, 0x80));
    else if (codigoStudio == 2) branco(QColor(0xF4, 0xA4, 0x60));
    else if (codigoStudio == 3) branco(QColor(0x00, 0x80, 0x00));
    return c;
}

// Returns the customer as number 0 and the named dependents as 1 to 4; an unknown customer gives
// an empty list. The last value of each entry tells whether a birth date is filled in.
std::vector<Modelo> ModelosDoCliente(QSqlDatabase db, int cliente)
{
    std::vector<Modelo> out;
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT nome, nascimento, nome_dependente1, nascimento_dependente1, nome_dependente2, "
                       "nascimento_dependente2, nome_dependente3, nascimento_dependente3, nome_dependente4, "
                       "nascimento_dependente4 FROM clientes WHERE codigo = $1::integer"),
        {N(cliente)});
    if (r.vazio()) return out;
    const auto& l = r.linhas[0];
    out.push_back({0, T(l[0]), l[1].has_value() && !l[1]->trimmed().isEmpty()});
    // Name and birth date come in pairs: dependent 2 is in columns 4 and 5. A null name is skipped
    // without renumbering, so dependents 1 and 3 keep those numbers.
    for (int i = 1; i <= 4; ++i)
        if (l[i * 2]) out.push_back({i, *l[i * 2], l[i * 2 + 1].has_value() && !l[i * 2 + 1]->trimmed().isEmpty()});
    return out;
}

std::vector<LinhaLog> LogDaLinha(QSqlDatabase db, int codigo)
{
    std::vector<LinhaLog> out;
    // Code 0 or less means no row is selected, which is an error for the user and not an empty
    // log.
    if (codigo < 1) throw EAgenda(QStringLiteral("Selecione um registro para abrir o Log!"));
    // Without the audit table there is no history to show, so the log is empty instead of the
    // query failing.
    if (!funcoes::TabelaExiste(QStringLiteral("tab_agenda_audit"), db)) return out;
    for (const auto& l : pgdireto::Executa(db,
                                           QStringLiteral("SELECT data_audit, acao_audit, detalhe_audit, "
                                                          "COALESCE(id_usuario_audit, 0), nome_cliente, obs FROM "
                                                          "tab_agenda_audit WHERE codigo = $1::integer ORDER BY id_audit"),
                                           {N(codigo)})
                             .linhas)
        out.push_back({QDateTime::fromString(T(l[0]).left(19), Qt::ISODate), T(l[1]), T(l[2]), I(l[3]), T(l[4]), T(l[5])});
    return out;
}

// Gathers the data of an appointment's printed form: the company from the station's parameters,
// the date in words, and the appointment with its customer. Each part is filled independently, so
// a form can come back with the company alone. hoje must be valid, as its month indexes the table
// of names.
FichaAgenda LerFicha(QSqlDatabase db, int codigo, int estacao, const QDate& hoje)
{
    FichaAgenda f;
    const auto e = pgdireto::Executa(db,
                                     QStringLiteral("SELECT emitente_nomefantasia, emitente_logradouro, emitente_numero, "
                                                    "emitente_cidade, emitente_telefone, emitente_cnpj FROM parametros_nota "
                                                    "WHERE estacao = $1::integer LIMIT 1"),
                                     {N(estacao)});
    if (!e.vazio()) {
        const auto& l = e.linhas[0];
        f.empresa = T(l[0]);
        f.logradouro = T(l[1]);
        f.numeroEndereco = T(l[2]);
        f.cidade = T(l[3]);
        f.telefone = T(l[4]);
        f.cnpj = T(l[5]);
    }
    static const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                         "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Gives, for example, "Recife, 5 de Março de" and the year. The city comes from the parameters
    // read above, so this has to follow that query; without them the text starts with the comma.
    f.dataExtenso = QStringLiteral("%1, %2 de %3 de %4")
                        .arg(f.cidade)
                        .arg(hoje.day())
                        .arg(QString::fromUtf8(kMeses[hoje.month() - 1]))
                        .arg(hoje.year());
    // The inner join on clientes drops an appointment without a known customer, while type and
    // studio are optional. The CASE compares the model's name with the four dependents to find
    // that dependent's birth date, and gives null when none matches, as when the customer is the
    // model.
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT a.nome_cliente, a.nome_modelo, a.nome_vendedor, COALESCE(t.nome, a.tipo_servico), "
                       "COALESCE(s.nome, '') || COALESCE(a.obs, ''), a.nome_parceiro, c.cpf, c.rg, c.endereco, c.bairro, "
                       "c.cep, c.celular, a.data, c.nascimento, c.numero, c.nome_cidade, c.telefone, c.telefone_empresa, "
                       "CASE a.nome_modelo WHEN c.nome_dependente1 THEN c.nascimento_dependente1 WHEN c.nome_dependente2 "
                       "THEN c.nascimento_dependente2 WHEN c.nome_dependente3 THEN c.nascimento_dependente3 WHEN "
                       "c.nome_dependente4 THEN c.nascimento_dependente4 END "
                       "FROM agenda a JOIN clientes c ON c.codigo = a.codigo_cliente "
                       "LEFT JOIN tab_tipos_servicos_agenda t ON t.codigo = a.codigo_tipo_servico LEFT JOIN "
                       "tab_studios_agenda s ON s.codigo = a.codigo_studio WHERE a.codigo = $1::integer"),
        {N(codigo)});
    // temCliente stays as it was initialised, and the form carries just the company and the date.
    if (r.vazio()) return f;
    const auto& l = r.linhas[0];
    f.temCliente = true;
    f.cliente = T(l[0]);
    f.modelo = T(l[1]);
    f.vendedor = T(l[2]);
    f.tipoServico = T(l[3]);
    f.obs = T(l[4]);
    f.parceiro = T(l[5]);
    f.cpf = T(l[6]);
    f.rg = T(l[7]);
    f.endereco = T(l[8]);
    f.bairro = T(l[9]);
    f.cep = T(l[10]);
    f.celular = T(l[11]);
    f.data = QDate::fromString(T(l[12]), Qt::ISODate);
    f.nascimento = QDate::fromString(T(l[13]).left(10), Qt::ISODate);
    f.numeroCliente = T(l[14]);
    f.cidadeCliente = T(l[15]);
    f.telefoneCliente = T(l[16]);
    f.telefoneEmpresa = T(l[17]);
    // Invalid unless the model is one of the dependents with a birth date; the customer's own date
    // is in nascimento.
    f.nascimentoModelo = QDate::fromString(T(l[18]).left(10), Qt::ISODate);
    return f;
}

}  // namespace orders::agenda
