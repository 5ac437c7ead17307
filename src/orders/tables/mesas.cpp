/*
 * Keeps a restaurant's table orders in PostgreSQL: a header row in mesa1, its items in mesa2 and
 * its advances in mesa3. Header totals come from SQL fragments shared by the header save and the
 * recalculation, so both use one formula. GravarCabecalho detects a change from another station by
 * comparing row versions; clearing, transfer and advance lock the header first and then compare
 * its date and time with what the window read. Those four run through EmTransacaoConferida with
 * two lambdas, one doing the work and one looking in the database for proof that it was already
 * committed. Refusals the user must read are thrown as EMesa, except in RegraFechamento and
 * DesfazerAdiantamento, which return theirs.
 */
#include "orders/tables/mesas.h"

#include "orders/tables/valores_sql.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "cash/lancamentos_caixa.h"
#include "platform/pg/pgdireto.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

namespace orders::mesas {

// Constants at namespace scope are internal to their unit by default; the extern declarations in
// the header included above are what let other units link to these texts.
const QString kMsgAguardaPagamento =
    QStringLiteral("A mesa aguarda pagamento: volte-a para Ocupada para incluir itens.");
const QString kMsgAlteradaOutra =
    QStringLiteral("A mesa foi alterada em outra estação: os dados foram lidos de novo, confira e repita a alteração.");
const QString kMsgFechadaOutra =
    QStringLiteral("A mesa foi fechada em outra estação: os dados foram lidos de novo, confira antes de incluir itens.");
const QString kMsgItemAusente = QStringLiteral(
    "O item não existe mais: foi excluído ou transferido em outra estação. Os itens foram lidos de novo, confira e "
    "digite de novo.");
const QString kMsgItemDisputado = QStringLiteral(
    "O item foi alterado em outra estação enquanto era gravado. Os itens foram lidos de novo, confira e digite de "
    "novo.");
const QString kMsgItemPreenchido = QStringLiteral(
    "A linha foi preenchida com um produto em outra estação e não foi excluída. Os itens foram lidos de novo, confira.");
const QString kMsgAdicioneProdutos = QStringLiteral("Adicione produtos para continuar !");
const QString kMsgAtualizacaoPendente = QStringLiteral("Atualização de mesa pendente, irá atualizar agora!");

namespace {

using namespace orders::sqlv;

// Values travel apart from the SQL text: the first entry of p is $1, the second $2, and
// std::nullopt is how this unit sends NULL.
pgdireto::Resultado QMesa(QSqlDatabase db, const QString& sql, const std::vector<Valor>& p = {})
{
    return pgdireto::Executa(db, sql, p);
}

// The header's columns as every statement of this unit reads them.
const QString kColunasMesa1 = QStringLiteral(
    "m.numero, m.data, m.hora, COALESCE(m.codigo_vendedor, 0), m.nome_vendedor, COALESCE(m.comissao, 0), "
    "COALESCE(m.sub_total, 0), COALESCE(m.total, 0), COALESCE(m.total_dividido, 0), COALESCE(m.total_pessoas, 0), "
    "COALESCE(m.status, 0), m.obs_mesa, m.xmin::text");

// Reads by position, so the indexes 0 to 12 must follow the order of kColunasMesa1. A column added
// in the middle of that list shifts every index after it, here and in each statement that returns
// the list.
CabecalhoMesa LerLinhaCabecalho(const std::vector<Valor>& l)
{
    CabecalhoMesa c;
    c.numero = I(l[0]);
    // A NULL date or time becomes an invalid QDate or QTime. Two invalid values compare equal, so
    // a table freed by a transfer, which has neither, still matches itself in ConferirAbertura.
    c.data = l[1] ? QDate::fromString(*l[1], Qt::ISODate) : QDate();
    // Cutting to 8 characters drops fractions of a second: "12:30:45.123" would not parse with
    // this format, "12:30:45" does.
    c.hora = l[2] ? QTime::fromString(l[2]->left(8), QStringLiteral("HH:mm:ss")) : QTime();
    c.codigoVendedor = I(l[3]);
    c.nomeVendedor = T(l[4]);
    c.comissao = C(l[5]);
    c.subTotal = C(l[6]);
    c.total = C(l[7]);
    c.totalDividido = C(l[8]);
    c.totalPessoas = I(l[9]);
    c.status = I(l[10]);
    c.obs = T(l[11]);
    // The xmin of the row changes with every transaction that updates it, even when the values
    // stay the same, which makes it usable as a version.
    c.versao = T(l[12]);
    return c;
}

// The items' sum (s), the advances' (a) and the count of items (n) of table $1, as every write of
// the header takes them.
QString SqlSomasMesa()
{
    // The sum s takes in lines without a product, while n leaves them out; both skip cancelled
    // lines and treat a NULL excluido as not cancelled. The outer COALESCE is needed because SUM
    // over no rows gives NULL, which would turn the whole total into NULL.
    return QStringLiteral(
        "SELECT COALESCE((SELECT SUM(COALESCE(valor_total, 0)) FROM mesa2 WHERE numero_mesa = $1::integer AND NOT "
        "COALESCE(excluido, false)), 0) AS s, COALESCE((SELECT SUM(COALESCE(valor, 0)) FROM mesa3 WHERE numero_mesa = "
        "$1::integer), 0) AS a, (SELECT count(*) FROM mesa2 WHERE numero_mesa = $1::integer AND codigo_produto IS NOT NULL "
        "AND NOT COALESCE(excluido, false)) AS n");
}

// The amount due from a sum, a service percentage and the advances, and its share per person.
QString SqlTotal(const QString& comissao)
{
    // The argument is an SQL expression, not a value, and the text expects the sums under the
    // alias t. Service is charged on the items before the advances are taken off: items 200,
    // service 10 and advances 50 give 200 + 20 - 50 = 170.
    return QStringLiteral("(t.s + CASE WHEN %1 > 0 THEN ROUND(t.s * %1 / 100, 4) ELSE 0 END - t.a)").arg(comissao);
}
QString SqlPorPessoa(const QString& comissao, const QString& pessoas)
{
    // GREATEST keeps a table with no number of people from dividing by zero: it shows the full
    // total as the share. With 170 due, 3 people give 56.67 and 0 people give 170.00.
    return QStringLiteral("ROUND(%1 / GREATEST(%2, 1), 2)").arg(SqlTotal(comissao), pessoas);
}

// The header's row lock, the table as it is under it.
CabecalhoMesa TravarMesa(QSqlDatabase db, int numero)
{
    // The lock lasts until the transaction ends, so the caller must already be inside one;
    // otherwise it is gone as soon as this statement finishes. A station that finds the row locked
    // waits here and then reads what the other one committed.
    const auto r = QMesa(db, QStringLiteral("SELECT ") + kColunasMesa1 + QStringLiteral(" FROM mesa1 m WHERE m.numero = $1::integer FOR UPDATE"),
                     {N(numero)});
    if (r.vazio()) throw EMesa(QStringLiteral("Mesa não encontrada!"));
    return LerLinhaCabecalho(r.linhas[0]);
}

// The table under its lock is still the opening the window read: every close, clearing and transfer
// stamps the header's date and time anew.
void ConferirAbertura(const CabecalhoMesa& travada, const CabecalhoMesa* lido)
{
    // A null lido skips the check. Adding items does not trip it, because SqlTotaisMesa leaves the
    // date and time alone, but a change of state saved by GravarCabecalho does. The state under
    // the lock picks the message: a free table was closed elsewhere, a taken one was changed or
    // opened again.
    if (lido && (travada.data != lido->data || travada.hora != lido->hora))
        throw EMesa(travada.status == kLivre ? kMsgFechadaOutra : kMsgAlteradaOutra);
}

}  // namespace

// The subquery t has exactly one row, so the UPDATE returns the header, or nothing when the table
// does not exist. The state moves in one direction here: free with items becomes 1, while 2 stays
// and a table whose items are gone is not freed. The alias m is required by kColunasMesa1.
QString SqlTotaisMesa()
{
    // a table with items is taken, whoever serves it: it never shows free on the map
    const QString comissao = QStringLiteral("COALESCE(m.comissao, 0)");
    return QStringLiteral("UPDATE mesa1 m SET sub_total = t.s, total = ") + SqlTotal(comissao) +
           QStringLiteral(", total_dividido = ") + SqlPorPessoa(comissao, QStringLiteral("COALESCE(m.total_pessoas, 0)")) +
           QStringLiteral(", status = CASE WHEN COALESCE(m.status, 0) = 0 AND t.n > 0 THEN 1 ELSE m.status END FROM (") +
           SqlSomasMesa() + QStringLiteral(") t WHERE m.numero = $1::integer RETURNING ") + kColunasMesa1;
}

QString NomeStatus(int status)
{
    switch (status) {
    case kOcupada: return QStringLiteral("Ocupada");
    case kAguardandoPagamento: return QStringLiteral("Aguardando Pagamento");
    // A state outside the enum also reads as "Livre".
    default: return QStringLiteral("Livre");
    }
}

ParametrosMesa LerParametrosMesa(QSqlDatabase db, int estacao)
{
    ParametrosMesa p;
    const auto r = QMesa(db,
                     QStringLiteral("SELECT COALESCE(total_mesas, 0), COALESCE(tamanho_mesas, 0) FROM parametros_mesa "
                                    "WHERE estacao = $1::integer"),
                     {N(estacao)});
    // The flag existe tells a station with no settings row from one that saved zero tables; the
    // numbers are 0 in both cases.
    if (r.vazio()) return p;
    p.existe = true;
    p.totalMesas = I(r.linhas[0][0]);
    p.tamanho = I(r.linhas[0][1]);
    return p;
}

void GravarParametrosMesa(QSqlDatabase db, int estacao, int totalMesas, int tamanho)
{
    // ON CONFLICT needs a unique key on estacao, and with it the first save and later ones are the
    // same statement. A negative count is stored as 0 and the size is held to 0..2, the indexes
    // TamanhoBotao tells apart.
    QMesa(db,
      QStringLiteral("INSERT INTO parametros_mesa (estacao, total_mesas, tamanho_mesas) VALUES ($1::integer, "
                     "$2::integer, $3::integer) ON CONFLICT (estacao) DO UPDATE SET total_mesas = EXCLUDED.total_mesas, "
                     "tamanho_mesas = EXCLUDED.tamanho_mesas"),
      {N(estacao), N(std::max(0, totalMesas)), N(std::clamp(tamanho, 0, 2))});
}

void CriarMesas(QSqlDatabase db, int total, const QDateTime& agora)
{
    if (total <= 0) return;
    // Existing rows are left as they are, so orders in progress survive. With tables 1 to 3
    // present, a total of 5 adds 4 and 5; a smaller total later removes nothing.
    QMesa(db,
      QStringLiteral("INSERT INTO mesa1 (numero, status, data, hora) SELECT g, 0, $2::date, $3::time FROM "
                     "generate_series(1, $1::integer) g ON CONFLICT (numero) DO NOTHING"),
      {N(total), agora.date().toString(Qt::ISODate), agora.time().toString(QStringLiteral("HH:mm:ss"))});
}

// A number without a row in mesa1 gives no entry, so callers must go by numero and not by the
// position in the vector.
std::vector<EstadoMesa> EstadosMesas(QSqlDatabase db, int ate)
{
    std::vector<EstadoMesa> out;
    const auto r = pgdireto::ExecutaPreparado(db,
                                              QStringLiteral("SELECT numero, COALESCE(status, 0) FROM mesa1 WHERE numero "
                                                             "BETWEEN 1 AND $1::integer ORDER BY numero"),
                                              {N(ate)});
    out.reserve(r.linhas.size());
    for (const auto& l : r.linhas) out.push_back({I(l[0]), I(l[1])});
    return out;
}

int TamanhoBotao(int indice)
{
    switch (indice) {
    case 0: return 90;
    case 1: return 156;
    default: return 285;
    }
}

std::vector<Posicao> Layout(int largura, int tamanho, int total)
{
    std::vector<Posicao> out;
    // a page narrower than one button still starts on the first row, one button per row
    const int colunas = std::max(1, largura / (tamanho + 7));
    int r = 1, k = 1;
    for (int i = 1; i <= total; ++i) {
        // True once i passes the last cell of row r. With 8 columns, button 9 finds 8 * 1 < 9 and
        // opens row 2, at top 96 and left 3.
        if (colunas * r < i) {
            ++r;
            k = 1;
        }
        out.push_back({3 + (r - 1) * (tamanho + 3), 3 + (k - 1) * (tamanho + 3)});
        ++k;
    }
    return out;
}

// Takes no lock, so the header may be out of date as soon as it returns. Its versao lets
// GravarCabecalho find that out later.
std::optional<CabecalhoMesa> LerCabecalho(QSqlDatabase db, int numero)
{
    const auto r = QMesa(db, QStringLiteral("SELECT ") + kColunasMesa1 + QStringLiteral(" FROM mesa1 m WHERE m.numero = $1::integer"),
                     {N(numero)});
    if (r.vazio()) return std::nullopt;
    return LerLinhaCabecalho(r.linhas[0]);
}

// No lock is held between reading and saving: the UPDATE matches only while the row's xmin is
// still lido.versao. Any update of the row in between counts as a change, including a
// recalculation of totals that altered no value, so a window must keep the header returned by its
// latest call.
bool GravarCabecalho(QSqlDatabase db, const CabecalhoMesa& lido, const CabecalhoMesa& novo, const QDateTime& agora,
                     CabecalhoMesa* atual)
{
    // Checked only on the way into awaiting payment, so a table already in that state can still
    // have its other fields saved. It throws before anything is written.
    if (novo.status == kAguardandoPagamento && lido.status != kAguardandoPagamento &&
        Contar(db, lido.numero).itens == 0)
        throw EMesa(kMsgAdicioneProdutos);
    // The fields are normalised once here because the UPDATE and the search for a lost commit must
    // use identical values; otherwise a finished save would not be recognised.
    const Currency comissao = novo.comissao < Currency() ? Currency() : novo.comissao;
    // Without a waiter code the name is stored as NULL, whatever novo carries.
    const Valor vendedor = novo.codigoVendedor > 0 ? Valor(novo.nomeVendedor) : std::nullopt;
    // An empty note is stored as NULL and a long one is cut to 100 characters.
    const Valor obs = novo.obs.isEmpty() ? std::nullopt : Valor(novo.obs.left(100));
    pgdireto::Resultado r;
    // A save whose commit's answer was lost is found by the row holding what it wrote in a version
    // after the one it was written over: told as saved with that version, so the next save of the
    // window is not refused as a change of another station.
    funcoes::EmTransacaoConferida(db, [&] {
        // In an UPDATE, m.comissao and m.total_pessoas would still be the old values, so the
        // totals are built from the parameters $4 and $5 instead. The date and time change only
        // together with the state: editing the note or the waiter keeps the opening that other
        // windows compare against.
        r = QMesa(db,
                  QStringLiteral("UPDATE mesa1 m SET codigo_vendedor = NULLIF($2::integer, 0), nome_vendedor = $3, "
                                 "comissao = $4::numeric, total_pessoas = GREATEST($5::integer, 0), obs_mesa = $6, "
                                 "status = $7::integer, data = CASE WHEN COALESCE(m.status, 0) <> $7::integer THEN "
                                 "$8::date ELSE m.data END, hora = CASE WHEN COALESCE(m.status, 0) <> $7::integer THEN "
                                 "$9::time ELSE m.hora END, sub_total = t.s, total = ") +
                      SqlTotal(QStringLiteral("$4::numeric")) + QStringLiteral(", total_dividido = ") +
                      SqlPorPessoa(QStringLiteral("$4::numeric"), QStringLiteral("$5::integer")) +
                      QStringLiteral(" FROM (") + SqlSomasMesa() +
                      QStringLiteral(") t WHERE m.numero = $1::integer AND m.xmin::text = $10 RETURNING ") + kColunasMesa1,
                  {N(lido.numero), N(novo.codigoVendedor), vendedor, M(comissao), N(novo.totalPessoas), obs,
                   N(novo.status), agora.date().toString(Qt::ISODate), agora.time().toString(QStringLiteral("HH:mm:ss")),
                   lido.versao});
    }, [&] {
        // The test on xmin matters when the user saves without changing anything: the old row
        // already holds those values and would pass for a finished save. IS NOT DISTINCT FROM lets
        // a NULL waiter or note match itself. The row found goes into r, taking the place of the
        // one RETURNING would have given.
        r = QMesa(db,
                  QStringLiteral("SELECT ") + kColunasMesa1 +
                      QStringLiteral(" FROM mesa1 m WHERE m.numero = $1::integer AND m.xmin::text <> $8 AND "
                                     "m.codigo_vendedor IS NOT DISTINCT FROM NULLIF($2::integer, 0) AND m.nome_vendedor "
                                     "IS NOT DISTINCT FROM $3 AND m.comissao = $4::numeric AND m.total_pessoas = "
                                     "GREATEST($5::integer, 0) AND m.obs_mesa IS NOT DISTINCT FROM $6 AND m.status = "
                                     "$7::integer"),
                  {N(lido.numero), N(novo.codigoVendedor), vendedor, M(comissao), N(novo.totalPessoas), obs,
                   N(novo.status), lido.versao});
        return !r.vazio();
    }, 5, funcoes::Isolamento::LeituraConfirmada);
    // A row here comes either from the UPDATE or from the search for a lost commit, and both carry
    // the new version.
    if (!r.vazio()) {
        if (atual) *atual = LerLinhaCabecalho(r.linhas[0]);
        return true;
    }
    // The version no longer matched. The current header is read for the caller to show, or an
    // exception is raised if the row itself is gone.
    if (atual) {
        const auto c = LerCabecalho(db, lido.numero);
        if (!c) throw EMesa(QStringLiteral("Mesa não encontrada!"));
        *atual = *c;
    }
    return false;
}

std::vector<std::pair<int, QString>> Garcons(QSqlDatabase db)
{
    std::vector<std::pair<int, QString>> r;
    for (const auto& l : QMesa(db, QStringLiteral("SELECT codigo, nome FROM vendedores ORDER BY nome")).linhas)
        r.emplace_back(I(l[0]), T(l[1]));
    return r;
}

Currency ComissaoVendedor(QSqlDatabase db, int codigo)
{
    const auto r = QMesa(db, QStringLiteral("SELECT COALESCE(comissao, 0) FROM vendedores WHERE codigo = $1::integer"), {N(codigo)});
    // An unknown waiter code gives 0, which means no service charge.
    return r.vazio() ? Currency() : C(r.linhas[0][0]);
}

// Lock and recalculation go in one batch but stay two statements: under read committed, the second
// takes its snapshot after the wait for the lock and so sees items committed meanwhile. The update
// gives the row a new xmin, making headers read earlier stale for GravarCabecalho.
CabecalhoMesa RecalcularTotais(QSqlDatabase db, int numero)
{
    CabecalhoMesa c;
    pgdireto::Lote lote(db);
    lote.Adicionar(QStringLiteral("SELECT numero FROM mesa1 WHERE numero = $1::integer FOR UPDATE"), {N(numero)});
    lote.Adicionar(SqlTotaisMesa(), {N(numero)}, [&](const pgdireto::Resultado& r) {
        if (!r.vazio()) c = LerLinhaCabecalho(r.linhas[0]);
    });
    lote.Enviar();
    // When the UPDATE returns no row the callback leaves c untouched, so its default number 0
    // stands for a missing table.
    if (c.numero == 0) throw EMesa(QStringLiteral("Mesa não encontrada!"));
    return c;
}

// Four subqueries without an outer FROM give exactly one row, even for a table that does not
// exist, so linhas[0] is there and holds zeros. One statement also means one snapshot for all four
// numbers. A line with a value but no product adds to somaItens and not to itens.
ContagemMesa Contar(QSqlDatabase db, int numero)
{
    const auto r = QMesa(db,
                     QStringLiteral("SELECT (SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = $1::integer AND codigo_produto "
                                    "IS NOT NULL AND NOT COALESCE(excluido, false)), (SELECT COUNT(*) FROM mesa3 WHERE "
                                    "numero_mesa = $1::integer), (SELECT COALESCE(SUM(valor_total), 0) FROM mesa2 WHERE "
                                    "numero_mesa = $1::integer AND NOT COALESCE(excluido, false)), (SELECT "
                                    "COALESCE(SUM(valor), 0) FROM mesa3 WHERE numero_mesa = $1::integer)"),
                     {N(numero)});
    ContagemMesa c;
    c.itens = I(r.linhas[0][0]);
    c.adiantamentos = I(r.linhas[0][1]);
    c.somaItens = C(r.linhas[0][2]);
    c.somaAdiantamentos = C(r.linhas[0][3]);
    return c;
}

void LimparMesa(QSqlDatabase db, int numero, const QDateTime& agora, const CabecalhoMesa* lido)
{
    // Fixed once, outside the lambdas, because the second one recognises the clearing by this
    // exact date and time, to the second.
    const QString dia = agora.date().toString(Qt::ISODate), hora = agora.time().toString(QStringLiteral("HH:mm:ss"));
    // a clearing whose commit's answer was lost is found by the table free and empty under its stamp
    funcoes::EmTransacaoConferida(db, [&] {
        // The lock comes before the comparison, so the opening checked cannot change until the
        // transaction ends.
        ConferirAbertura(TravarMesa(db, numero), lido);
        const auto a = QMesa(db, QStringLiteral("SELECT COUNT(*) FROM mesa3 WHERE numero_mesa = $1::integer"), {N(numero)});
        // Refused before the DELETE, so the order is still whole when the user reads the message.
        if (I(a.linhas[0][0]) > 0)
            throw EMesa(QStringLiteral("A mesa tem adiantamentos registrados no caixa: ela só é liberada pela venda, "
                                       "que leva os adiantamentos."));
        QMesa(db, QStringLiteral("DELETE FROM mesa2 WHERE numero_mesa = $1::integer"), {N(numero)});
        // The new date and time make windows still showing the previous party fail
        // ConferirAbertura.
        QMesa(db,
          QStringLiteral("UPDATE mesa1 SET total_pessoas = 0, codigo_vendedor = NULL, nome_vendedor = NULL, comissao = "
                         "0, sub_total = 0, total = 0, status = 0, data = $2::date, hora = $3::time WHERE numero = "
                         "$1::integer"),
          {N(numero), dia, hora});
    }, [&] {
        return !QMesa(db,
                      QStringLiteral("SELECT 1 FROM mesa1 m WHERE numero = $1::integer AND COALESCE(status, 0) = 0 AND data = "
                                     "$2::date AND hora = $3::time AND NOT EXISTS (SELECT 1 FROM mesa2 WHERE numero_mesa = "
                                     "m.numero)"),
                      {N(numero), dia, hora})
                    .vazio();
    });
}

void TransferirMesa(QSqlDatabase db, int origem, int destino, const CabecalhoMesa* lido)
{
    const QString ocupada = QStringLiteral("A  nova mesa Já Está Ocupada \r Escolha Outra mesa para Efetuar a Transferencia");
    // A table cannot be moved onto itself: the later steps would copy the header over itself and
    // then free it with its items still there.
    if (origem == destino) throw EMesa(ocupada);
    // what the transfer moved, by key: a transfer whose commit's answer was lost is found done by it
    QString movidos;
    funcoes::EmTransacaoConferida(db, [&] {
        // Emptied at the start so that, if the work runs again, keys from an attempt that was
        // rolled back do not remain.
        movidos.clear();
        // both rows locked in number order, so two crossed transfers queue instead of deadlocking
        const auto r = QMesa(db,
                         QStringLiteral("SELECT numero, COALESCE(status, 0), (SELECT COUNT(*) FROM mesa2 WHERE numero_mesa "
                                        "= m.numero AND codigo_produto IS NOT NULL) + (SELECT COUNT(*) FROM mesa3 WHERE "
                                        "numero_mesa = m.numero) FROM mesa1 m WHERE numero IN ($1::integer, $2::integer) "
                                        "ORDER BY numero FOR UPDATE"),
                         {N(origem), N(destino)});
        bool temOrigem = false, temDestino = false;
        for (const auto& l : r.linhas) {
            if (I(l[0]) == origem) temOrigem = true;
            if (I(l[0]) == destino) {
                temDestino = true;
                // Being marked free is not enough: product lines, cancelled ones included, and
                // advances also refuse the destination. Lines without a product do not.
                if (I(l[1]) != kLivre || I(l[2]) > 0) throw EMesa(ocupada);
            }
        }
        if (!temOrigem || !temDestino) throw EMesa(QStringLiteral("Mesa não encontrada!"));
        // Dereferencing is sound because temOrigem has just shown that the row exists, and it is
        // locked.
        if (lido) ConferirAbertura(*LerCabecalho(db, origem), lido);
        // The opening's date and time go along with the order, so it keeps its original stamp at
        // the new table. This must come before the old header is reset below, or blanks would be
        // copied.
        QMesa(db,
          QStringLiteral("UPDATE mesa1 d SET data = o.data, hora = o.hora, codigo_vendedor = o.codigo_vendedor, "
                         "nome_vendedor = o.nome_vendedor, total_pessoas = o.total_pessoas, comissao = o.comissao, "
                         "sub_total = o.sub_total, total_dividido = o.total_dividido, total = o.total, status = o.status, "
                         "obs_mesa = o.obs_mesa FROM mesa1 o WHERE o.numero = $1::integer AND d.numero = $2::integer"),
          {N(origem), N(destino)});
        // Both updates run inside one statement and hand back the keys they moved as array text.
        // The COALESCE gives {} when nothing moved, which can still be cast to an integer array
        // later.
        const auto itens = QMesa(db,
                                 QStringLiteral("WITH i AS (UPDATE mesa2 SET numero_mesa = $2::integer WHERE numero_mesa = "
                                                "$1::integer RETURNING pk), a AS (UPDATE mesa3 SET numero_mesa = $2::integer "
                                                "WHERE numero_mesa = $1::integer RETURNING pk) SELECT (SELECT "
                                                "COALESCE(array_agg(pk), '{}') FROM i)::text, (SELECT COALESCE(array_agg(pk), "
                                                "'{}') FROM a)::text"),
                                 {N(origem), N(destino)});
        // Items 12 and 15 with advance 7 give "{12,15}|{7}"; an order with neither gives "{}|{}",
        // so the bar is present once the move has run.
        movidos = T(itens.linhas[0][0]) + QLatin1Char('|') + T(itens.linhas[0][1]);
        // The date is set to NULL, unlike in LimparMesa, which stamps the moment. The check below
        // relies on this to recognise a table freed by a transfer.
        QMesa(db,
          QStringLiteral("UPDATE mesa1 SET status = 0, codigo_vendedor = NULL, nome_vendedor = NULL, data = NULL, hora = "
                         "NULL, obs_mesa = NULL, comissao = 0, total = 0, sub_total = 0 WHERE numero = $1::integer"),
          {N(origem)});
    }, [&] {
        // the old table freed by a transfer (no date) and every moved row at the new one
        const int barra = movidos.indexOf(QLatin1Char('|'));
        // No bar means the work did not get as far as moving rows, so there is nothing to find.
        if (barra < 0) return false;
        // The final count is needed because rows deleted since would satisfy both NOT EXISTS
        // tests. For "{12,15}|{7}", 2 items and 1 advance must still be found to equal 2 + 1.
        const auto r = QMesa(db,
                             QStringLiteral("SELECT (SELECT COALESCE(status, 0) = 0 AND data IS NULL FROM mesa1 WHERE numero = "
                                            "$1::integer) AND NOT EXISTS (SELECT 1 FROM mesa2 WHERE pk = ANY($3::integer[]) "
                                            "AND numero_mesa IS DISTINCT FROM $2::integer) AND NOT EXISTS (SELECT 1 FROM "
                                            "mesa3 WHERE pk = ANY($4::integer[]) AND numero_mesa IS DISTINCT FROM "
                                            "$2::integer) AND (SELECT count(*) FROM mesa2 WHERE pk = ANY($3::integer[])) + "
                                            "(SELECT count(*) FROM mesa3 WHERE pk = ANY($4::integer[])) = "
                                            "cardinality($3::integer[]) + cardinality($4::integer[])"),
                             {N(origem), N(destino), movidos.left(barra), movidos.mid(barra + 1)});
        // PostgreSQL writes a true boolean as "t" in text form.
        return !r.vazio() && T(r.linhas[0][0]) == QLatin1String("t");
    });
}

bool ConferirPagamento(QSqlDatabase db, const CabecalhoMesa& lido, CabecalhoMesa* atual)
{
    const ContagemMesa c = Contar(db, lido.numero);
    // Compared at 2 decimals, so 30.0040 and 30.00 agree. On a difference the totals are
    // recalculated and stored, and atual brings the new version along with them. This comes before
    // the test for items, so an emptied table whose subtotal is out of date first returns false
    // and is refused on the next call.
    if (c.somaItens.roundABNT(2) != lido.subTotal.roundABNT(2)) {
        const CabecalhoMesa r = RecalcularTotais(db, lido.numero);
        if (atual) *atual = r;
        return false;
    }
    if (c.itens == 0) throw EMesa(kMsgAdicioneProdutos);
    if (atual) *atual = lido;
    return true;
}

// Touches no database: it only tells the caller what to store. Occupied without items gives state
// 0 and is allowed even without a waiter. Free with items and no waiter gives state 1 but
// permitido false, with the message filled in. The waiter is also required while awaiting payment.
FechamentoJanela RegraFechamento(int status, bool temItens, int codigoVendedor)
{
    FechamentoJanela f;
    f.status = status;
    if (status == kLivre && temItens) f.status = kOcupada;
    else if (status == kOcupada && !temItens) f.status = kLivre;
    if (temItens && codigoVendedor <= 0) {
        f.permitido = false;
        f.mensagem = QStringLiteral("Garçom não foi informado, selecione para continuar!");
    }
    return f;
}

int RegistrarAdiantamento(QSqlDatabase db, int numero, Currency dinheiro, Currency cartao, int turno, const CabecalhoMesa* lido)
{
    // Rounded before the tests, so 0.004 becomes 0.00 and is refused as no money at all.
    dinheiro = dinheiro.roundTo(2);
    cartao = cartao.roundTo(2);
    // Either amount may be zero but not both, and a negative one is refused even when the sum is
    // positive, as in 50 and -20.
    if (dinheiro < Currency() || cartao < Currency() || (dinheiro + cartao) <= Currency())
        throw EMesa(QStringLiteral("Informe o valor do adiantamento: ele deve ser maior que zero."));
    const int estacao = funcoes::NumeroEstacao();
    const int caixa = UFuncoesCaixa::NumeroCaixaAberto(db, estacao);
    if (caixa == 0) throw EMesa(UFuncoesCaixa::kCaixaNaoAberto);
    int lancamento = 0;
    // an advance whose commit's answer was lost is found by its movement, so a second press takes no money twice
    funcoes::EmTransacaoConferida(db, [&] {
        // The second lambda looks for the movement by this key, so a key from an attempt that was
        // rolled back must not stay here.
        lancamento = 0;
        const CabecalhoMesa c = TravarMesa(db, numero);
        ConferirAbertura(c, lido);
        // The total read under the lock is already net of earlier advances. With 170 due, 170 is
        // refused and 169.99 accepted: something must remain for the sale to collect.
        if (c.total <= dinheiro + cartao)
            throw EMesa(QStringLiteral("Valor de Adiantamento não pode ser maior ou igual ao Total devedor da mesa"));
        UFuncoesCaixa::DadosMovimento m;
        m.operacao = u'A';
        m.numeroCaixa = caixa;
        m.turno = turno;
        m.data = UFuncoesCaixa::RelogioNegocio::Hoje();
        m.valores[0] = dinheiro;
        m.valores[3] = cartao;
        m.historico = QStringLiteral("ADIANTAMENTO MESA");
        // the money taken, shown by the reversal and the register's lists; the closing counts it by its kinds
        m.total = dinheiro + cartao;
        // The movement is written first because the mesa3 rows store its key, which
        // DesfazerAdiantamento later uses to find them.
        lancamento = UFuncoesCaixa::LancarMovimento(db, m);
        // One row per kind of payment, 0 for cash and 1 for card, and the filter drops a kind with
        // no amount. Cash 30 and card 0 give a single row.
        QMesa(db,
          QStringLiteral("INSERT INTO mesa3 (numero_mesa, valor, forma_pagto, lanc_caimov1) SELECT $1::integer, v, f, "
                         "$4::integer FROM (VALUES ($2::numeric, 0), ($3::numeric, 1)) x (v, f) WHERE v > 0"),
          {N(numero), M(dinheiro), M(cartao), N(lancamento)});
        // Runs after the insert so that the new rows are counted: with 170 due, an advance of 30
        // leaves 140.
        QMesa(db, SqlTotaisMesa(), {N(numero)});
    }, [&] { return MovimentoGravado(db, lancamento); });
    return lancamento;
}

// An empty string means done; a text means refused. DISTINCT is there because an advance paid in
// cash and card has two rows under one movement.
QString DesfazerAdiantamento(QSqlDatabase db, int lancamento)
{
    const auto mesas = QMesa(db,
                             QStringLiteral("SELECT DISTINCT numero_mesa FROM mesa3 WHERE lanc_caimov1 = $1::integer ORDER "
                                            "BY numero_mesa"),
                             {N(lancamento)});
    // The tables are locked in number order, as in TransferirMesa, so the two queue instead of
    // deadlocking. This loop finishes before the DELETE, so a refusal leaves the advances
    // untouched.
    for (const auto& l : mesas.linhas) {
        const CabecalhoMesa c = TravarMesa(db, I(l[0]));
        if (c.status == kAguardandoPagamento)
            return QStringLiteral("O adiantamento é da mesa nº %1, que está aguardando pagamento: conclua ou cancele a "
                                  "venda da mesa antes de estorná-lo.")
                .arg(I(l[0]));
    }
    QMesa(db, QStringLiteral("DELETE FROM mesa3 WHERE lanc_caimov1 = $1::integer"), {N(lancamento)});
    // Recalculated after the DELETE, so the amount goes back into what is owed: 140 due and 30
    // taken back give 170 again.
    for (const auto& l : mesas.linhas) QMesa(db, SqlTotaisMesa(), {N(I(l[0]))});
    return {};
}

// An advance paid partly in cash and partly by card comes back as two entries with the same
// lancamento.
std::vector<AdiantamentoMesa> Adiantamentos(QSqlDatabase db, int numero)
{
    std::vector<AdiantamentoMesa> out;
    const auto r = QMesa(db,
                     QStringLiteral("SELECT pk, COALESCE(forma_pagto, 0), COALESCE(valor, 0), COALESCE(lanc_caimov1, 0) "
                                    "FROM mesa3 WHERE numero_mesa = $1::integer ORDER BY pk"),
                     {N(numero)});
    for (const auto& l : r.linhas) out.push_back({I(l[0]), I(l[1]), C(l[2]), I(l[3])});
    return out;
}

}  // namespace orders::mesas
