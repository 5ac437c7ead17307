/*
 * Manages hotel rooms and the stay each one holds in its apartamentos1 row, with consumption lines
 * in apartamentos2, reserved nights in reservas and advances in caimov1. A reserved night is taken
 * up as a stay, which is then edited, given advances or moved to another room. A save is guarded
 * by the row version the window read, while advances and transfers lock the room and compare its
 * check-in. These writes run with a second function that looks for what was written, so a lost
 * commit answer is not mistaken for a failure. Refusals are thrown as EHotel, except in the
 * reversal of an advance, which returns a text.
 */
#include "orders/hotel/apartamentos.h"

#include "orders/hotel/reservas.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "cash/lancamentos_caixa.h"
#include "orders/tables/valores_sql.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

namespace orders::hotel {

namespace {

using namespace orders::sqlv;

// Gives the file's queries one way to run, with values bound by position as $1, $2 and so on.
pgdireto::Resultado QHotel(QSqlDatabase db, const QString& sql, const std::vector<Valor>& p = {})
{
    return pgdireto::Executa(db, sql, p);
}

// The order is a contract with LinhaEstadia, which reads by position from 0 to 19: a column added
// or moved here must be moved there too. The alias a is required, also in an UPDATE with
// RETURNING. The last column, xmin, is PostgreSQL's id of the transaction that wrote the row
// version, so it changes when another transaction updates the room.
const QString kColunasEstadia = QStringLiteral(
    "a.numero, COALESCE(a.status, 0), COALESCE(a.codigo_vendedor, 0), a.nome_vendedor, COALESCE(a.codigo_cliente, 0), "
    "a.nome_cliente, a.data_entrada, a.data_saida, a.hora_entrada, COALESCE(a.codigo_servico, 0), a.nome_servico, "
    "COALESCE(a.custo_servico, 0), COALESCE(a.valor_servico, 0), COALESCE(a.total_servico, 0), COALESCE(a.diarias, 0), "
    "COALESCE(a.credito_cliente, 0), COALESCE(a.subtotal, 0), COALESCE(a.total, 0), a.obsapartamento, a.xmin::text");

// Builds a stay from one row of kColunasEstadia; a row with fewer columns would be read past its
// end.
Estadia LinhaEstadia(const std::vector<Valor>& l)
{
    Estadia e;
    e.numero = I(l[0]);
    e.status = I(l[1]);
    e.codigoVendedor = I(l[2]);
    e.nomeVendedor = T(l[3]);
    e.codigoCliente = I(l[4]);
    e.nomeCliente = T(l[5]);
    // A null date becomes an invalid QDate, which Dia turns back into null on saving.
    e.entrada = l[6] ? QDate::fromString(*l[6], Qt::ISODate) : QDate();
    e.saida = l[7] ? QDate::fromString(*l[7], Qt::ISODate) : QDate();
    // Keeps the first 8 characters because the time can come with a fraction: "14:05:09.123456" is
    // cut to "14:05:09", which the format can parse.
    e.horaEntrada = l[8] ? QTime::fromString(l[8]->left(8), QStringLiteral("HH:mm:ss")) : QTime();
    e.codigoServico = I(l[9]);
    e.nomeServico = T(l[10]);
    e.custoServico = C(l[11]);
    e.valorServico = C(l[12]);
    e.totalServico = C(l[13]);
    e.diarias = I(l[14]);
    e.credito = C(l[15]);
    e.subtotal = C(l[16]);
    e.total = C(l[17]);
    e.obs = T(l[18]);
    e.versao = T(l[19]);
    return e;
}

// The stay's totals from its lodging and its lines, run after the room's lock.
const QString kTotaisEstadia = QStringLiteral(
    "UPDATE apartamentos1 a SET subtotal = COALESCE(a.total_servico, 0) + t.s, total = COALESCE(a.total_servico, 0) + "
    "t.s FROM (SELECT COALESCE(SUM(COALESCE(valor_total, 0)), 0) AS s FROM apartamentos2 WHERE numero_apartamento = "
    "$1::integer AND NOT COALESCE(excluido, false)) t WHERE a.numero = $1::integer");

// An invalid date goes to the database as NULL, not as an empty text that a ::date cast would
// reject.
Valor Dia(const QDate& d) { return d.isValid() ? Valor(d.toString(Qt::ISODate)) : std::nullopt; }

// The check-in columns as the window's stay is compared with them, read under the room's lock.
const QString kCheckin = QStringLiteral(
    "COALESCE(status, 0), COALESCE(data_entrada::text, ''), COALESCE(to_char(hora_entrada, 'HH24:MI:SS'), '')");

// The room locked is still the stay the window read (state, check-in date, check-in time as kCheckin
// reads them): its check-in is stamped anew when its sale or a transfer frees the room.
void ConferirCheckin(const Valor& status, const Valor& data, const Valor& hora, const Estadia* lido)
{
    // A caller that read no stay beforehand passes null and skips the comparison.
    if (!lido) return;
    // Both sides write a missing date or time as an empty text, so a room without check-in equals
    // a stay without one. The status is not compared; it only picks the message below.
    if (T(data) == (lido->entrada.isValid() ? lido->entrada.toString(Qt::ISODate) : QString()) &&
        T(hora) == (lido->horaEntrada.isValid() ? lido->horaEntrada.toString(QStringLiteral("HH:mm:ss")) : QString()))
        return;
    const mesas::DestinoItens d = DestinoApartamento();
    // A room now free was closed meanwhile; a room in another state with a different check-in
    // holds another stay. The two messages tell the user which happened.
    throw EHotel(I(status) == kLivre ? d.recusaFechada : d.recusaAlterada);
}

}  // namespace

// Zero and unknown codes both read as "Livre" through the default.
QString NomeStatus(int status)
{
    switch (status) {
    case kOcupada: return QStringLiteral("Ocupada");
    case kReservado: return QStringLiteral("Reservado");
    case kLimpando: return QStringLiteral("Limpando");
    default: return QStringLiteral("Livre");
    }
}

std::vector<Apartamento> Apartamentos(QSqlDatabase db)
{
    std::vector<Apartamento> out;
    for (const auto& l :
         QHotel(db, QStringLiteral("SELECT numero, COALESCE(nome, ''), COALESCE(status, 0) FROM apartamentos1 ORDER BY numero"))
             .linhas)
        out.push_back({I(l[0]), T(l[1]), I(l[2])});
    return out;
}

// Works both ways in one statement: a free room with a reservation for the day becomes 2, and a
// stale mark goes back to 0. Occupied rooms and rooms being cleaned match neither branch.
int MarcarReservados(QSqlDatabase db, const QDate& hoje)
{
    // "Reservado" is only ever this mark: a room left marked with no reservation for the day (its
    // nights gone by, or cancelled), no guest and no consumption is free again, and a transfer's choice
    const auto r = QHotel(
        db,
        QStringLiteral("UPDATE apartamentos1 a SET status = CASE WHEN COALESCE(a.status, 0) = 0 THEN 2 ELSE 0 END WHERE "
                       "(COALESCE(a.status, 0) = 0 AND EXISTS (SELECT 1 FROM reservas r WHERE r.numero_apartamento = "
                       "a.numero AND r.reservado = $1::date)) OR (a.status = 2 AND a.codigo_cliente IS NULL AND NOT EXISTS "
                       "(SELECT 1 FROM reservas r WHERE r.numero_apartamento = a.numero AND r.reservado = $1::date) AND NOT "
                       "EXISTS (SELECT 1 FROM apartamentos2 i WHERE i.numero_apartamento = a.numero)) RETURNING a.status"),
        {Dia(hoje)});
    int marcados = 0;
    // RETURNING gives the new status, so rooms just freed come back as 0 and are not counted.
    // Three rooms marked and one freed give 3; rooms that already had the mark are not among the
    // returned rows.
    for (const auto& l : r.linhas) marcados += I(l[0]) == kReservado;
    return marcados;
}

// Stores the name trimmed, in capitals and cut to 45 characters, and returns the number the
// database gave the room.
int CadastrarApartamento(QSqlDatabase db, const QString& nome, const QString& descricao)
{
    const auto r = QHotel(db,
                          QStringLiteral("INSERT INTO apartamentos1 (nome, descricao) VALUES ($1, $2) RETURNING numero"),
                          {Txt(nome.trimmed().toUpper().left(45)), Txt(descricao.trimmed().toUpper())});
    return I(r.linhas[0][0]);
}

// Reads without a lock, so the result may be out of date at once; its versao is what lets
// GravarEstadia notice. An unknown room gives nullopt.
std::optional<Estadia> LerEstadia(QSqlDatabase db, int numero)
{
    const auto r = QHotel(db, QStringLiteral("SELECT ") + kColunasEstadia +
                                  QStringLiteral(" FROM apartamentos1 a WHERE a.numero = $1::integer"),
                          {N(numero)});
    if (r.vazio()) return std::nullopt;
    return LinhaEstadia(r.linhas[0]);
}

// Counts nights, not calendar days touched: in on the 10th and out on the 13th gives 3. The same
// day in and out would be 0 nights and is refused, as is a missing date.
int Diarias(const QDate& entrada, const QDate& saida)
{
    if (!entrada.isValid() || !saida.isValid() || saida <= entrada)
        throw EHotel(QStringLiteral("A data de Check-out deve ser posterior à de Check-in, verifique!"));
    return static_cast<int>(entrada.daysTo(saida));
}

// Writes novo over the exact row version in lido. From lido come the room number, the version and
// the advance; the other values come from novo. Returns false, with nothing written, when the
// version no longer matches. On success atual receives the saved row with its new version, which
// the next save must use as lido.
bool GravarEstadia(QSqlDatabase db, const Estadia& lido, const Estadia& novo, Estadia* atual)
{
    // The stay's advance was paid by its guest and the room's sale deducts it: with the guest taken
    // away or replaced it would pay the next guest's bill. Written over the version read, so the
    // advance compared is the one the room holds.
    if (novo.codigoCliente != lido.codigoCliente && lido.credito > Currency())
        throw EHotel(QStringLiteral("O apartamento tem R$ %1 de adiantamento do hóspede atual: estorne o adiantamento no "
                                    "caixa antes de trocar ou retirar o hóspede.")
                         .arg(lido.credito.toStringBR(2, true)));
    // With both dates present the nights are counted again and novo.diarias is ignored; with
    // either one missing, the number given is kept.
    const bool datas = novo.entrada.isValid() && novo.saida.isValid();
    const int diarias = datas ? Diarias(novo.entrada, novo.saida) : novo.diarias;
    // Rounded to cents before it is stored and added to the lines: 120.50 for 3 nights gives
    // 361.50.
    const Currency totalServico = (novo.valorServico * diarias).roundTo(2);
    // The order is that of $1 to $16 in both statements below, so a value put in the middle
    // renumbers both. A seller or guest code of 0 also clears the name, leaving no name without
    // its code.
    const std::vector<Valor> valores{
        N(lido.numero), N(novo.status), Chave(novo.codigoVendedor),
        novo.codigoVendedor > 0 ? Txt(novo.nomeVendedor) : std::nullopt, Chave(novo.codigoCliente),
        novo.codigoCliente > 0 ? Txt(novo.nomeCliente.trimmed().toUpper().left(100)) : std::nullopt, Dia(novo.entrada),
        novo.horaEntrada.isValid() ? Valor(novo.horaEntrada.toString(QStringLiteral("HH:mm:ss"))) : std::nullopt,
        Dia(novo.saida), Chave(novo.codigoServico), Txt(novo.nomeServico), M(novo.valorServico), N(diarias),
        M(totalServico), Txt(novo.obs.left(100)), lido.versao};
    // Shared by the two functions: the write fills it from RETURNING and the check from its
    // SELECT, so the code after them handles either result the same way.
    pgdireto::Resultado r;
    // A save whose commit's answer was lost is found by the room holding what it wrote in a version
    // after the one it was written over: told as saved with that version, so the window's next save
    // is not refused as a change of another station.
    funcoes::EmTransacaoConferida(db, [&] {
        // The version test sits in the WHERE, so checking and writing are one step and no other
        // station can get in between. The totals are added up again from the lines in the same
        // statement, with the new lodging value.
        r = QHotel(
            db,
            QStringLiteral(
                "UPDATE apartamentos1 a SET status = $2::integer, codigo_vendedor = $3::integer, nome_vendedor = $4, "
                "codigo_cliente = $5::integer, nome_cliente = $6, data_entrada = $7::date, hora_entrada = $8::time, "
                "data_saida = $9::date, codigo_servico = $10::integer, nome_servico = $11, valor_servico = $12::numeric, "
                "diarias = $13::integer, total_servico = $14::numeric, obsapartamento = $15, subtotal = $14::numeric + "
                "(SELECT COALESCE(SUM(COALESCE(valor_total, 0)), 0) FROM apartamentos2 WHERE numero_apartamento = "
                "$1::integer AND NOT COALESCE(excluido, false)), total = $14::numeric + (SELECT "
                "COALESCE(SUM(COALESCE(valor_total, 0)), 0) FROM apartamentos2 WHERE numero_apartamento = $1::integer AND "
                "NOT COALESCE(excluido, false)) WHERE a.numero = $1::integer AND a.xmin::text = $16 RETURNING ") +
                kColunasEstadia,
            valores);
    }, [&] {
        // Nullable columns are compared with IS NOT DISTINCT FROM because NULL = NULL is not true
        // in SQL: a room saved without a guest would otherwise never be recognised as saved.
        r = QHotel(db,
                   QStringLiteral("SELECT ") + kColunasEstadia +
                       QStringLiteral(
                           " FROM apartamentos1 a WHERE a.numero = $1::integer AND a.xmin::text <> $16 AND a.status = "
                           "$2::integer AND a.codigo_vendedor IS NOT DISTINCT FROM $3::integer AND a.nome_vendedor IS NOT "
                           "DISTINCT FROM $4 AND a.codigo_cliente IS NOT DISTINCT FROM $5::integer AND a.nome_cliente IS "
                           "NOT DISTINCT FROM $6 AND a.data_entrada IS NOT DISTINCT FROM $7::date AND a.hora_entrada IS "
                           "NOT DISTINCT FROM $8::time AND a.data_saida IS NOT DISTINCT FROM $9::date AND "
                           "a.codigo_servico IS NOT DISTINCT FROM $10::integer AND a.nome_servico IS NOT DISTINCT FROM "
                           "$11 AND a.valor_servico = $12::numeric AND a.diarias = $13::integer AND a.total_servico = "
                           "$14::numeric AND a.obsapartamento IS NOT DISTINCT FROM $15"),
                   valores);
        return !r.vazio();
    }, 5, funcoes::Isolamento::LeituraConfirmada);
    // No row here means that another station changed the room first, or that the room does not
    // exist.
    if (!r.vazio()) {
        if (atual) *atual = LinhaEstadia(r.linhas[0]);
        return true;
    }
    if (atual) {
        // Hands back the room as it now stands, so the caller can show it and start again from its
        // version. Without atual, a missing room is simply reported as false.
        const auto e = LerEstadia(db, lido.numero);
        if (!e) throw EHotel(QStringLiteral("Apartamento não encontrado!"));
        *atual = *e;
    }
    return false;
}

// Adds the lines up again and returns the fresh stay. Lodging of 300.00 with lines of 25.00 and
// 15.00 gives a subtotal and total of 340.00; a line marked excluded adds nothing. The update
// changes the row version, so a copy read earlier can no longer be saved over the room.
Estadia RecalcularEstadia(QSqlDatabase db, int numero)
{
    pgdireto::Lote lote(db);
    // Queued ahead of the totals so that others who lock the room before changing its lines have
    // finished when the sum is made.
    lote.Adicionar(QStringLiteral("SELECT numero FROM apartamentos1 WHERE numero = $1::integer FOR UPDATE"), {N(numero)});
    lote.Adicionar(kTotaisEstadia, {N(numero)});
    lote.Enviar();
    // For an unknown room the lock and the update above touch no row without an error; this read
    // is what detects it.
    const auto e = LerEstadia(db, numero);
    if (!e) throw EHotel(QStringLiteral("Apartamento não encontrado!"));
    return *e;
}

// Turns a reserved night into a stay and carries the guest's advance into the room. With pedida,
// guest and both dates must match the reservation; without it, the first one found for that night
// is taken. Returns false, changing nothing, when the room already has a guest or no reservation
// with a guest fits.
bool OcuparReserva(QSqlDatabase db, int numero, const QDate& noite, const Reserva* pedida)
{
    // Left as NULL without a requested reservation, which switches off the guest and date test in
    // the query below.
    const Valor clientePedido = pedida ? N(pedida->cliente) : std::nullopt;
    const Valor dePedido = pedida ? Dia(pedida->de) : std::nullopt, atePedido = pedida ? Dia(pedida->ate) : std::nullopt;
    bool ocupou = false;
    // the guest and check-in taken up: a take-up whose commit's answer was lost is found by them in the room
    Valor hospede, entrada;
    funcoes::EmTransacaoConferida(db, [&] {
        // Cleared at the start of the body so that the result speaks of this run alone.
        ocupou = false;
        // The lock comes before the guest is looked at: of two stations taking up the same room,
        // the second waits and then finds it occupied.
        const auto quarto = QHotel(db,
                                   QStringLiteral("SELECT COALESCE(codigo_cliente, 0) FROM apartamentos1 WHERE numero = "
                                                  "$1::integer FOR UPDATE"),
                                   {N(numero)});
        if (quarto.vazio() || I(quarto.linhas[0][0]) > 0) return;
        const auto reserva = QHotel(db,
                                    QStringLiteral("SELECT COALESCE(codigo_cliente, 0), nome_cliente, data_entrada, "
                                                   "data_saida FROM reservas WHERE numero_apartamento = $1::integer AND "
                                                   "reservado = $2::date AND ($3::integer IS NULL OR (codigo_cliente = "
                                                   "$3::integer AND data_entrada = $4::date AND data_saida = $5::date)) "
                                                   "ORDER BY pk LIMIT 1"),
                                    {N(numero), Dia(noite), clientePedido, dePedido, atePedido});
        if (reserva.vazio() || I(reserva.linhas[0][0]) <= 0) return;
        const auto& r = reserva.linhas[0];
        const Valor cliente = r[0];
        // every night row records the whole advance: taken once, off all of them
        const auto noites = QHotel(db,
                                   QStringLiteral("WITH n AS (SELECT pk, COALESCE(credito_cliente, 0) AS c, lancamento_adiantamento AS l "
                                                  "FROM reservas "
                                                  "WHERE numero_apartamento = $1::integer AND codigo_cliente = $2::integer "
                                                  "AND data_entrada = $3::date AND data_saida = $4::date FOR UPDATE), u AS "
                                                  "(UPDATE reservas SET credito_cliente = 0 FROM n WHERE reservas.pk = n.pk) "
                                                  "SELECT COALESCE(MAX(c), 0), COALESCE(MAX(l), 0) FROM n"),
                                   {N(numero), cliente, r[2], r[3]});
        const Currency adiantamento = C(noites.linhas[0][0]);
        const int suprimento = I(noites.linhas[0][1]);
        // Stays at zero when there is no advance or the customer's row is gone; the room is then
        // occupied without credit.
        Currency levado;
        if (adiantamento > Currency()) {
            // Moves the advance out of the customer's credit, but no more than is left there: an
            // advance of 200.00 against a credit of 150.00 takes 150.00, and a negative credit
            // takes 0. The customer's row is locked while the amount is worked out, so the same
            // credit cannot be taken twice.
            const auto c = QHotel(db,
                                  QStringLiteral("WITH o AS (SELECT codigo, LEAST(GREATEST(COALESCE(credito_compra, 0), 0), "
                                                 "$2::numeric) AS m FROM clientes WHERE codigo = $1::integer FOR UPDATE) "
                                                 "UPDATE clientes SET credito_compra = COALESCE(clientes.credito_compra, 0) - "
                                                 "o.m FROM o WHERE clientes.codigo = o.codigo RETURNING o.m"),
                                  {cliente, M(adiantamento)});
            if (!c.vazio()) levado = C(c.linhas[0][0]);
        }
        // Prices the stay at the service value already set on the room: 3 nights at 120.00 give
        // 360.00. A check-in time present in the row is kept, and otherwise the current time is
        // used. The advance is added to the credit the room holds, not written over it.
        QHotel(db,
               QStringLiteral("UPDATE apartamentos1 a SET status = 1, codigo_cliente = $2::integer, nome_cliente = "
                              "COALESCE((SELECT left(nome, 100) FROM clientes WHERE codigo = $2::integer), $3), "
                              "data_entrada = $4::date, data_saida = $5::date, hora_entrada = COALESCE(a.hora_entrada, "
                              "LOCALTIME(0)), diarias = $5::date - $4::date, total_servico = ROUND(COALESCE(a.valor_servico, "
                              "0) * ($5::date - $4::date), 2), credito_cliente = COALESCE(a.credito_cliente, 0) + "
                              "$6::numeric WHERE a.numero = $1::integer"),
               {N(numero), cliente, r[1], r[2], r[3], M(levado)});
        // the supply that took the advance follows it into the stay: its reversal takes it back from the room
        if (levado > Currency() && suprimento > 0)
            VincularMovimento(db, suprimento, QStringLiteral("numero_apartamento"), numero);
        // what of it the guest had spent stays the supply's, which its reversal takes off the guest's credit
        if (levado < adiantamento && suprimento > 0)
            QHotel(db,
                   QStringLiteral("UPDATE caimov1 SET credito_reserva = $2::numeric WHERE lancamento = $1::integer AND "
                                  "COALESCE(estornado, 'N') = 'N'"),
                   {N(suprimento), M(adiantamento - levado)});
        // Has to follow the update above, since it reads the total_servico just written.
        QHotel(db, kTotaisEstadia, {N(numero)});
        // Kept outside the transaction for the check that follows, which recognises the take-up by
        // this guest and this check-in date.
        hospede = cliente;
        entrada = r[2];
        ocupou = true;
    }, [&] {
        // Nothing was taken up, so there is no write to look for.
        if (!ocupou) return false;
        const auto q = QHotel(db,
                              QStringLiteral("SELECT 1 FROM apartamentos1 WHERE numero = $1::integer AND status = 1 AND "
                                             "codigo_cliente = $2::integer AND data_entrada = $3::date"),
                              {N(numero), hospede, entrada});
        return !q.vazio();
    });
    return ocupou;
}

// Codes of zero or less mean no customer and are answered without a query. A customer whose name
// is null gives a value, unlike a code that is not found.
std::optional<QString> NomeCliente(QSqlDatabase db, int codigo)
{
    if (codigo <= 0) return std::nullopt;
    const auto r = QHotel(db, QStringLiteral("SELECT nome FROM clientes WHERE codigo = $1::integer"), {N(codigo)});
    if (r.vazio()) return std::nullopt;
    return T(r.linhas[0][0]).trimmed();
}

// The receptionists are the sellers' list, ordered by name.
std::vector<std::pair<int, QString>> Recepcionistas(QSqlDatabase db)
{
    return CodigosNomes(db, QStringLiteral("SELECT codigo, nome FROM vendedores ORDER BY nome"));
}

// Returns the name, price and cost of a service, with null amounts as 0; nullopt for a code of
// zero or less or one not found.
std::optional<ServicoHospedagem> LerServico(QSqlDatabase db, int codigo)
{
    if (codigo <= 0) return std::nullopt;
    const auto r = QHotel(db,
                          QStringLiteral("SELECT nome, COALESCE(valor, 0), COALESCE(custo, 0) FROM servicos WHERE codigo = "
                                         "$1::integer"),
                          {N(codigo)});
    if (r.vazio()) return std::nullopt;
    return ServicoHospedagem{T(r.linhas[0][0]), C(r.linhas[0][1]), C(r.linhas[0][2])};
}

// Describes the room as a destination for items in the terms of the mesas code: which table takes
// the lines, how to lock the header, how to total it and what to say on refusal. ConferirCheckin
// uses the same refusal texts, so both paths tell the user the same thing.
mesas::DestinoItens DestinoApartamento()
{
    mesas::DestinoItens d;
    d.tabelaItens = QStringLiteral("apartamentos2");
    d.colunaNumero = QStringLiteral("numero_apartamento");
    // Returns status, check-in date and check-in time in that order, with the time to the second
    // as in kCheckin. Unlike there, a missing date or time stays null.
    d.sqlTrava = QStringLiteral("SELECT COALESCE(status, 0), data_entrada::text, to_char(hora_entrada, 'HH24:MI:SS') "
                                "FROM apartamentos1 WHERE numero = $1::integer FOR UPDATE");
    d.sqlTotais = kTotaisEstadia;
    // the stay's check-in, stamped anew when its sale or a transfer frees the room
    d.tabelaCabecalho = QStringLiteral("apartamentos1");
    d.colunaData = QStringLiteral("data_entrada");
    d.colunaHora = QStringLiteral("hora_entrada");
    d.recusaFechada = QStringLiteral("O apartamento foi fechado em outra estação: os dados foram lidos de novo, confira "
                                     "antes de incluir itens.");
    d.recusaAlterada = QStringLiteral("O apartamento foi alterado em outra estação: os dados foram lidos de novo, confira "
                                      "e repita a alteração.");
    d.recusaAguardando = false;
    d.marcaExcluido = false;
    return d;
}

// Takes money from the guest of a room: posts a cash movement, ties it to the room and raises the
// room's credit, all in one transaction so that cash and credit cannot part. Returns the number of
// the movement.
int RegistrarAdiantamento(QSqlDatabase db, int numero, Currency valor, FormaAdiantamento forma, int turno, const Estadia* lido)
{
    // Rounded before the test, so 0.004 becomes 0.00 and is refused instead of posting an empty
    // movement.
    valor = valor.roundTo(2);
    if (valor <= Currency()) throw EHotel(QStringLiteral("Informe o valor do adiantamento: ele deve ser maior que zero."));
    // The money must enter a register open at this station; 0 means that there is none.
    const int caixa = UFuncoesCaixa::NumeroCaixaAberto(db, funcoes::NumeroEstacao());
    if (caixa == 0) throw EHotel(UFuncoesCaixa::kCaixaNaoAberto);
    int lancamento = 0;
    // an advance whose commit's answer was lost is found by its movement, so a second press takes no money twice
    funcoes::EmTransacaoConferida(db, [&] {
        // Lives outside the body because the check looks the movement up by this number; cleared
        // so that a number from an unfinished run is not looked up.
        lancamento = 0;
        const auto r = QHotel(db,
                              QStringLiteral("SELECT COALESCE(codigo_cliente, 0), nome_cliente, ") + kCheckin +
                                  QStringLiteral(" FROM apartamentos1 WHERE numero = $1::integer FOR UPDATE"),
                              {N(numero)});
        if (r.vazio()) throw EHotel(QStringLiteral("Apartamento não encontrado!"));
        // Done under the lock and before anything is posted: the room may have passed to another
        // guest since the window read it, and the money would be credited to the wrong stay.
        ConferirCheckin(r.linhas[0][2], r.linhas[0][3], r.linhas[0][4], lido);
        // An advance belongs to a guest, whose code and name go into the movement, so a room
        // without one cannot take it.
        if (I(r.linhas[0][0]) <= 0) throw EHotel(QStringLiteral("Informe o Hospede que deseja Reservar o apartamento!"));
        UFuncoesCaixa::DadosMovimento m;
        // TransferirApartamento looks for this letter, with 'U', when it moves a stay's advances
        // to the new room.
        m.operacao = u'A';
        m.numeroCaixa = caixa;
        m.turno = turno;
        m.data = UFuncoesCaixa::RelogioNegocio::Hoje();
        // Puts the whole amount in one slot by payment form: 0 for cash, 3 for card and 5 for any
        // other.
        m.valores[forma == FormaAdiantamento::Dinheiro ? 0 : forma == FormaAdiantamento::Cartao ? 3 : 5] = valor;
        m.historico = QStringLiteral("ADIANTAMENTO  NA RESERVA");
        m.codigoCliente = I(r.linhas[0][0]);
        m.nomeCliente = T(r.linhas[0][1]);
        // the money taken, shown by the reversal and the register's lists; the closing counts it by its kinds
        m.total = valor;
        lancamento = UFuncoesCaixa::LancarMovimento(db, m);
        VincularMovimento(db, lancamento, QStringLiteral("numero_apartamento"), numero);
        QHotel(db,
               QStringLiteral("UPDATE apartamentos1 SET credito_cliente = COALESCE(credito_cliente, 0) + $2::numeric "
                              "WHERE numero = $1::integer"),
               {N(numero), M(valor)});
    }, [&] { return MovimentoGravado(db, lancamento); });
    return lancamento;
}

// Takes a reversed advance back from the reservation and then from the room that holds it. An
// empty result means success, any other is the refusal to show. No transaction is opened here, so
// a caller that gets a refusal has to roll back what the reservation step wrote.
QString DesfazerAdiantamento(QSqlDatabase db, int lancamento)
{
    // a reservation's supply the stay took in part: the room gives back only what it took, the rest
    // (what the guest had spent) comes off the guest's credit with the reservation's part
    const auto m = QHotel(db,
                          QStringLiteral("SELECT numero_apartamento, COALESCE(dinheiro, 0) + COALESCE(cheque_bom, 0) + "
                                         "COALESCE(cheque_pre, 0) + COALESCE(cartao, 0) + COALESCE(ticket, 0) + "
                                         "COALESCE(outros, 0) - COALESCE(credito_reserva, 0) FROM caimov1 WHERE lancamento "
                                         "= $1::integer"),
                          {N(lancamento)});
    if (QString recusa = DesfazerAdiantamentoReserva(db, lancamento); !recusa.isEmpty()) return recusa;
    // A movement not tied to a room has nothing more to give back.
    if (m.vazio() || !m.linhas[0][0]) return {};
    const int numero = I(m.linhas[0][0]);
    // The test and the subtraction are one statement, so the credit cannot go below zero: with
    // 100.00 left in the room, taking back 150.00 matches no row and becomes the refusal below.
    const auto r = QHotel(db,
                          QStringLiteral("UPDATE apartamentos1 SET credito_cliente = credito_cliente - $2::numeric WHERE "
                                         "numero = $1::integer AND COALESCE(credito_cliente, 0) >= $2::numeric RETURNING "
                                         "numero"),
                          {N(numero), m.linhas[0][1]});
    if (r.vazio())
        return QStringLiteral("O apartamento nº %1 não tem mais este adiantamento: nada foi estornado.").arg(numero);
    return {};
}

namespace {

// A night still to come of the reservation the stay began with that the new room has reserved for
// another guest: the stay would take that guest's room, and the night, left at the old room, kept it
// reserved for the guest who had moved. Read under both rooms' locks, which a booking takes too.
void recusarNoiteReservada(QSqlDatabase db, int origem, int destino)
{
    // Finds the guest's reservation by customer and check-in date, and pairs each night from today
    // on with the same night in the new room. IS DISTINCT FROM also counts a night without a
    // customer code as someone else's, while a night held by the same guest is no conflict. The
    // earliest clash is the one reported.
    const auto r = QHotel(db,
                          QStringLiteral("SELECT x.reservado, COALESCE(x.nome_cliente, '') FROM apartamentos1 o JOIN reservas "
                                         "r ON r.numero_apartamento = o.numero AND r.codigo_cliente = o.codigo_cliente AND "
                                         "r.data_entrada = o.data_entrada JOIN reservas x ON x.numero_apartamento = "
                                         "$2::integer AND x.reservado = r.reservado AND x.codigo_cliente IS DISTINCT FROM "
                                         "r.codigo_cliente WHERE o.numero = $1::integer AND r.reservado >= $3::date ORDER "
                                         "BY x.reservado LIMIT 1"),
                          {N(origem), N(destino), Dia(UFuncoesCaixa::RelogioNegocio::Hoje())});
    if (r.vazio()) return;
    throw EHotel(QStringLiteral("O novo Apartamento está reservado para %1 na noite de %2, que a reserva do hóspede atual "
                                "também ocupa.\r Escolha Outro Apartamento para Efetuar a Transferencia")
                     .arg(T(r.linhas[0][1]).trimmed(),
                          QDate::fromString(T(r.linhas[0][0]), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"))));
}

}  // namespace

// Moves a whole stay: header, lines, reserved nights and advances go to the destination, and the
// old room is freed. The checks come first and under lock, and everything is in one transaction,
// so a refusal leaves both rooms as they were. With lido, the old room must still hold the stay
// the window read.
void TransferirApartamento(QSqlDatabase db, int origem, int destino, const Estadia* lido)
{
    const QString ocupado = QStringLiteral(
        "O novo Apartamento Já Está Ocupado \r Escolha Outro Apartamento para Efetuar a Transferencia");
    // Without this, the final step would wipe the very room that had just received the stay.
    if (origem == destino) throw EHotel(ocupado);
    // the guest and the lines the transfer moved: one whose commit's answer was lost is found done by them
    int hospede = 0;
    QString linhas;
    funcoes::EmTransacaoConferida(db, [&] {
        linhas.clear();
        // Both rooms are locked by one query in number order. Transfers from 3 to 7 and from 7 to
        // 3 at the same moment both lock 3 first, so one waits for the other instead of each
        // blocking the other.
        const auto r = QHotel(db,
                              QStringLiteral("SELECT numero, COALESCE(codigo_cliente, 0), ") + kCheckin +
                                  QStringLiteral(" FROM apartamentos1 WHERE numero IN ($1::integer, $2::integer) ORDER BY "
                                                 "numero FOR UPDATE"),
                              {N(origem), N(destino)});
        bool temOrigem = false, temDestino = false;
        for (const auto& l : r.linhas) {
            if (I(l[0]) == origem) {
                temOrigem = true;
                hospede = I(l[1]);
                ConferirCheckin(l[2], l[3], l[4], lido);
            }
            if (I(l[0]) == destino) {
                temDestino = true;
                // Any state but free is refused, so a room marked reserved or being cleaned cannot
                // receive a stay either.
                if (I(l[2]) != kLivre) throw EHotel(ocupado);
            }
        }
        // The query returns just the rooms that exist, so a missing number shows up as a flag
        // never set.
        if (!temOrigem || !temDestino) throw EHotel(QStringLiteral("Apartamento não encontrado!"));
        // Must run before the header is copied and cleared, since it reads the guest and check-in
        // from the old room.
        recusarNoiteReservada(db, origem, destino);
        // Copies the check-in date and time as well, so the stay keeps its identity for
        // ConferirCheckin in the new room. The statement on the reserved nights further down reads
        // guest and date from this copy.
        QHotel(db,
               QStringLiteral(
                   "UPDATE apartamentos1 d SET status = o.status, codigo_vendedor = o.codigo_vendedor, nome_vendedor = "
                   "o.nome_vendedor, codigo_cliente = o.codigo_cliente, nome_cliente = o.nome_cliente, data_entrada = "
                   "o.data_entrada, hora_entrada = o.hora_entrada, data_saida = o.data_saida, codigo_servico = "
                   "o.codigo_servico, nome_servico = o.nome_servico, custo_servico = o.custo_servico, valor_servico = "
                   "o.valor_servico, diarias = o.diarias, total_servico = o.total_servico, credito_cliente = "
                   "o.credito_cliente, subtotal = o.subtotal, total = o.total, obsapartamento = o.obsapartamento FROM "
                   "apartamentos1 o WHERE o.numero = $1::integer AND d.numero = $2::integer"),
               {N(origem), N(destino)});
        // Moves all the lines, excluded ones included, and returns their keys as a PostgreSQL
        // array text such as "{12,15}", or "{}" for a stay without consumption.
        const auto movidas = QHotel(db,
                                    QStringLiteral("WITH m AS (UPDATE apartamentos2 SET numero_apartamento = $2::integer "
                                                   "WHERE numero_apartamento = $1::integer RETURNING pk) SELECT "
                                                   "COALESCE(array_agg(pk), '{}')::text FROM m"),
                                    {N(origem), N(destino)});
        linhas = T(movidas.linhas[0][0]);
        // the nights of the guest's reservation the stay began with go with it (a night to come the new
        // room has reserved for another guest refused the transfer above): left behind they kept the
        // old room reserved, refused its bookings and offered its check-in again for the guest who had
        // moved
        QHotel(db,
               QStringLiteral("UPDATE reservas r SET numero_apartamento = $2::integer FROM apartamentos1 d WHERE d.numero = "
                              "$2::integer AND r.numero_apartamento = $1::integer AND r.codigo_cliente = d.codigo_cliente "
                              "AND r.data_entrada = d.data_entrada AND NOT EXISTS (SELECT 1 FROM reservas x WHERE "
                              "x.numero_apartamento = $2::integer AND x.reservado = r.reservado)"),
               {N(origem), N(destino)});
        // the advances the stay still holds go with it: their reversal takes them back from the new room
        QHotel(db,
               QStringLiteral("UPDATE caimov1 SET numero_apartamento = $2::integer WHERE numero_apartamento = $1::integer "
                              "AND operacao IN ('A', 'U') AND numero_venda IS NULL AND COALESCE(estornado, 'N') = 'N'"),
               {N(origem), N(destino)});
        // Comes after the copy, which needs the old values. The new check-in stamp makes a window
        // that still shows the departed stay fail the comparison in ConferirCheckin.
        QHotel(db,
               QStringLiteral("UPDATE apartamentos1 SET data_entrada = CURRENT_DATE, hora_entrada = CURRENT_TIME, "
                              "codigo_vendedor = NULL, nome_vendedor = NULL, codigo_cliente = NULL, nome_cliente = NULL, "
                              "credito_cliente = 0, subtotal = 0, status = 0, total = 0 WHERE numero = $1::integer"),
               {N(origem)});
    }, [&] {
        // the old room without its guest, the new one with him and every moved line
        const auto r = QHotel(db,
                              QStringLiteral("SELECT (SELECT codigo_cliente IS NULL AND COALESCE(status, 0) = 0 FROM "
                                             "apartamentos1 WHERE numero = $1::integer) AND (SELECT COALESCE(codigo_cliente, "
                                             "0) = $3::integer FROM apartamentos1 WHERE numero = $2::integer) AND (SELECT "
                                             "count(*) FROM apartamentos2 WHERE pk = ANY($4::integer[]) AND "
                                             "numero_apartamento = $2::integer) = cardinality($4::integer[])"),
                              {N(origem), N(destino), N(hospede), linhas});
        // An empty text means the body never reached the lines, so nothing can be confirmed; "{}"
        // is a transfer with no lines, where a count of 0 equals the array's length of 0. The
        // database writes true as "t".
        return !linhas.isEmpty() && !r.vazio() && T(r.linhas[0][0]) == QLatin1String("t");
    });
}

// Decides from the window's data alone, without the database, whether a stay may be closed and
// with which status. The checks run in a fixed order and the first that fails gives the message,
// so the user sees one problem at a time.
FechamentoEstadia RegraFechamento(const EntradaFechamento& e)
{
    FechamentoEstadia f;
    if (!e.temCliente) f.limparDatas = true;
    // Consumption needs someone to answer for it: lines without a seller block the closing, even
    // with a guest present.
    if (e.temItens && !e.temVendedor) {
        f.permitido = false;
        f.mensagem = QStringLiteral("Garçom não foi informado, selecione para continuar!");
        return f;
    }
    // A seller alone already makes the room occupied, and then a service price above zero and a
    // full period are required.
    if (e.temVendedor) {
        f.status = kOcupada;
        if (e.valorServico <= Currency()) {
            f.permitido = false;
            f.mensagem = QStringLiteral("Favor informar o Serviço");
            return f;
        }
        if (!e.entrada.isValid() || !e.saida.isValid()) {
            f.permitido = false;
            f.mensagem = QStringLiteral("Favor informar o Periodo de Estadia do Hospede");
            return f;
        }
        // The same rule as in Diarias, returned here as a message instead of thrown: in and out on
        // the same day is refused.
        if (e.saida <= e.entrada) {
            f.permitido = false;
            f.mensagem = QStringLiteral("A data de Check-out deve ser posterior à de Check-in, verifique!");
            return f;
        }
    }
    // A guest without a seller also occupies the room, and skips the service and period checks
    // above.
    if (e.temCliente) f.status = kOcupada;
    return f;
}

}  // namespace orders::hotel
