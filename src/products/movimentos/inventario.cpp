/*
 * Runs stock counts from schedule to finalisation: a count is scheduled, entries are typed into it
 * from several stations, and finalising hands the summed quantities to the stock service. Adding,
 * deleting and finalising share one path: wait in the count's queue, open a transaction, lock and
 * check the count's row through `travar`, then write. The status column steers everything: 1 is
 * set on creation, 3 closes the count, and the pending list shows due counts that are not 3. Where
 * a commit's answer may be lost, a second function looks in the database for what the first one
 * wrote. The two grid models only read, and are filled again by each call to `Recarregar`.
 */
#include "products/movimentos/inventario.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"
#include "shell/limites_colunas.h"

#include <QSqlQuery>

namespace movimentos {

// The entries and the finalisation of one count queue for it before their transactions open (the
// count's row, updated by each, would otherwise fail the one that waited for it on a serializable
// conflict, again and again while counters keep typing).
constexpr int kFilaContagemInventario = 0x51565002;

Inventario::Inventario(QSqlDatabase db, UFuncoesProdutos::Sessao sessao) : m_db(db), m_sessao(std::move(sessao))
{
    // The audit preparation runs only when the connection has no transaction open; built inside a
    // caller's transaction, the object skips it.
    if (funcoes::ProfundidadeTransacao(db) == 0) UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
}

// The text is also a search key: `Finalizar` passes it to the stock service and, after a lost
// commit answer, counts the `produtos_estoque` rows whose `motivo` equals it. Number 12 with
// description LOJA gives "Inventário de Produtos - (12 - LOJA)". The number keeps two counts with
// the same description apart.
QString Inventario::Motivo(int id, const QString& descricao)
{
    // The description goes in last, so a "%1" typed in it stays as text and is not taken for a
    // placeholder.
    return QStringLiteral("Inventário de Produtos - (%1 - %2)").arg(id).arg(descricao);
}

// Goes with `Motivo` to the stock service, but carries the number alone, and the check after a
// lost commit does not use it.
QString Inventario::Detalhe(int id) { return QStringLiteral("LANÇAMENTO DE inventÁRIO - Nº %1").arg(id); }

int Inventario::Programar(const QString& descricao, const QDateTime& programado)
{
    // Blanks alone count as empty. The trimmed text serves only this test: the description is
    // stored with its outer blanks.
    if (descricao.trimmed().isEmpty()) throw UFuncoesProdutos::EEstoque(QStringLiteral("Informe uma descrição."));
    if (!programado.isValid()) throw UFuncoesProdutos::EEstoque(QStringLiteral("Informe a data da programação."));
    // a commit whose answer was lost is found by the new count's number, not scheduled twice
    return funcoes::InsereConferido(m_db,
                                    QStringLiteral("INSERT INTO tab_programacao_inventario (descricao, data_programado, "
                                                   "id_status, id_usuario) VALUES (:pD, :pP, 1, :pU) RETURNING id"),
                                    {{QStringLiteral(":pD"), descricao.toUpper().left(45)},
                                     {QStringLiteral(":pP"), programado},
                                     {QStringLiteral(":pU"), m_sessao.idUsuario}},
                                    QStringLiteral("tab_programacao_inventario"), QStringLiteral("id"))
        .toInt();
}

std::vector<ProgramacaoInventario> Inventario::Pendentes() const
{
    // The same two conditions as in `travar`: start strictly before the server's `now()` and
    // status other than 3. If they drift apart, the list would offer counts that refuse every
    // entry. A count without a start is left out, since a comparison with NULL is not true.
    QSqlQuery q(m_db);
    funcoes::Executa(q, QStringLiteral("SELECT id, descricao, data, data_programado, id_status, id_usuario FROM "
                                       "tab_programacao_inventario WHERE data_programado < now() AND id_status <> 3 ORDER BY id"));
    std::vector<ProgramacaoInventario> r;
    // Values are taken by position and fill the struct in its field order, so the SELECT list and
    // `ProgramacaoInventario` must change together.
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDateTime(), q.value(3).toDateTime(),
                     q.value(4).toInt(), q.value(5).toInt()});
    return r;
}

// Must run inside the caller's transaction, as its first step: the lock lasts until that
// transaction ends. Returns the count's description, which `Finalizar` needs for the history text;
// the other callers ignore it.
QString Inventario::travar(int contagem)
{
    // Setting the status to itself changes no data, but it is a real update: it locks the row and
    // makes a concurrent serializable transaction on the same count conflict, which a plain SELECT
    // would not do. RETURNING gives the values as they stand once the lock is held.
    const pgdireto::Resultado r = pgdireto::Executa(
        m_db,
        QStringLiteral("UPDATE tab_programacao_inventario SET id_status = id_status WHERE id = $1::integer RETURNING "
                       "id_status, data_programado < now(), COALESCE(descricao, '')"),
        {QString::number(contagem)});
    // No row updated means that the number does not exist.
    if (r.vazio()) throw UFuncoesProdutos::EEstoque(QStringLiteral("Inventário nº %1 não encontrado.").arg(contagem));
    // Results arrive as text, so the status is compared with "3" and the boolean with "t". The
    // finished state is tested first, so a closed count is reported as finished whatever its start
    // date.
    if (r.linhas[0][0] == QStringLiteral("3"))
        throw UFuncoesProdutos::EEstoque(QStringLiteral("O inventário nº %1 já foi finalizado.").arg(contagem));
    if (r.linhas[0][1] != QStringLiteral("t"))
        throw UFuncoesProdutos::EEstoque(QStringLiteral("O inventário nº %1 ainda não começou.").arg(contagem));
    return r.linhas[0][2].value_or(QString());
}

// Refusals and failures come back in `mensagem` with `gravada` false instead of as exceptions once
// the write begins. The checks on product and quantity run before the queue is taken, so a wrong
// scan does not hold up the other counters.
EntradaInventario Inventario::Lancar(int contagem, const QString& texto, Decimal qtd, const QDateTime& momento)
{
    EntradaInventario e;
    const QString t = texto.trimmed();
    bool numero = false;
    // The whole text must be a number: "0123" becomes code 123, while "12A" is looked up as a
    // reference. Digits are never tried as a reference.
    const qint64 c = t.toLongLong(&numero);
    if (numero) {
        e.codigo = c;
    } else {
        // Several products may share a reference; the one with the lowest code is taken, so the
        // same text gives the same product each time.
        const QVariant v = funcoes::ValorSQL(
            QStringLiteral("SELECT codigo FROM produtos WHERE referencia1 = :pRef ORDER BY codigo LIMIT 1"),
            {{QStringLiteral(":pRef"), t}}, m_db);
        if (!v.isValid() || v.isNull()) {
            e.mensagem = QStringLiteral("Produto não encontrado pelo código ou referência \"%1\"!").arg(t);
            return e;
        }
        e.codigo = v.toLongLong();
    }
    // Counts only products marked inactive. A code with no product gives 0 and goes on to be
    // stored, and so does a product whose `ativo` is NULL.
    if (funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = :pCod AND ativo = false"),
                          {{QStringLiteral(":pCod"), e.codigo}}, m_db)
            .toInt() > 0) {
        e.mensagem = QStringLiteral("Produto está desativado, verifique!");
        return e;
    }
    // A quantity over the column (a bar code read into the quantity field) is named, not refused by
    // the server as a number out of range.
    if (const QString recusa = funcoes::ConferirLimite(
            funcoes::LimiteDe(m_db, QStringLiteral("tab_programacao_inventario_itens"), QStringLiteral("qtd")),
            qtd.toShortString(), QStringLiteral("Quantidade"));
        !recusa.isEmpty()) {
        e.mensagem = recusa;
        return e;
    }
    try {
        // Taken inside the try, so a failure to queue also becomes a message. It is declared
        // before the transaction and outlives it, so the next station starts only after this
        // commit and its check are over.
        const funcoes::FilaPostagem fila(m_db, kFilaContagemInventario, {contagem});
        // The order is that of $1 to $5 in both the insert and the check below. Values travel as
        // text and the casts in the SQL give them their types; the moment is written to the
        // millisecond, without a time zone.
        const std::vector<pgdireto::Valor> valores{QString::number(contagem), QString::number(e.codigo),
                                                   qtd.toShortString(),
                                                   momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                                   QString::number(m_sessao.idUsuario)};
        // A commit whose answer was lost is looked for by the entry's number and all it holds (another
        // counter may have taken the same number had this one not been written): found, it is counted,
        // and the counter does not scan the product again to count it twice.
        funcoes::EmTransacaoConferida(
            m_db,
            [&] {
                // The function may run again after a conflict. Clearing the number keeps the check
                // from searching with one left by an earlier attempt.
                e.id = 0;
                travar(contagem);
                // The next number is the highest one in this count plus one: with entries 1, 2 and
                // 5 it is 6, and in an empty count COALESCE turns NULL into 0 and gives 1. An
                // aggregate without GROUP BY yields one row even over no rows, so the insert has a
                // row to write and the result has one to read. Two stations cannot read the same
                // maximum because `travar` already holds the count's row.
                const pgdireto::Resultado r = pgdireto::Executa(
                    m_db,
                    QStringLiteral("INSERT INTO tab_programacao_inventario_itens (id_programacao_inventario, id, "
                                   "codigo_produto, qtd, data, id_usuario) SELECT $1::integer, COALESCE(MAX(id), 0) + 1, "
                                   "$2::bigint, $3::numeric, $4::timestamp, $5::integer FROM "
                                   "tab_programacao_inventario_itens WHERE id_programacao_inventario = $1::integer "
                                   "RETURNING id"),
                    valores);
                e.id = r.linhas.at(0).at(0)->toInt();
            },
            [&] {
                // The number is added as $6 after the five values of the insert. It must be above
                // 0: an attempt that ended before its insert has no entry to look for.
                std::vector<pgdireto::Valor> chave = valores;
                chave.push_back(QString::number(e.id));
                return e.id > 0 &&
                       !pgdireto::Executa(m_db,
                                          QStringLiteral("SELECT 1 FROM tab_programacao_inventario_itens WHERE "
                                                         "id_programacao_inventario = $1::integer AND id = $6::integer AND "
                                                         "codigo_produto = $2::bigint AND qtd = $3::numeric AND data = "
                                                         "$4::timestamp AND id_usuario = $5::integer"),
                                          chave)
                            .vazio();
            });
        // Reached only when the transaction is known to be stored, whether by its commit or by the
        // check.
        e.gravada = true;
    } catch (const std::exception& ex) {
        // an entry that may stand is named, to be looked for in the list, never scanned again blind
        e.incerta = funcoes::DesfechoIncerto(ex);
        // `gravada` stays false even when the outcome is uncertain, so callers must look at
        // `incerta` to tell an entry that may exist from one that failed.
        e.mensagem = funcoes::MensagemFalhaGravacao(
            ex, QStringLiteral("Ocorreu um erro ao processar o produto, tente  novamente!!!\r\n") + funcoes::MensagemErroUsuario(ex),
            {QStringLiteral("a contagem do produto %1 (quantidade %2) era gravada").arg(e.codigo).arg(qtd.toShortString(u',')),
             QStringLiteral("ela entrou no inventário"), QStringLiteral("a lista de produtos inventariados"),
             QStringLiteral("lançar o produto de novo"), {}});
    }
    return e;
}

// Unlike `Lancar`, failures leave here as exceptions. Finished counts are refused by `travar`, so
// entries already applied to the stock cannot be removed.
void Inventario::ExcluirItem(int contagem, int id, qint64 codigo, Decimal qtd)
{
    const funcoes::FilaPostagem fila(m_db, kFilaContagemInventario, {contagem});
    funcoes::EmTransacao(m_db, [&] {
        travar(contagem);
        // The number alone may name another counter's entry by now: deleted at another station, the
        // highest number is given again to the next product counted.
        const pgdireto::Resultado r = pgdireto::Executa(
            m_db,
            QStringLiteral("DELETE FROM tab_programacao_inventario_itens WHERE id_programacao_inventario = $1::integer "
                           "AND id = $2::integer AND codigo_produto = $3::bigint AND qtd = $4::numeric RETURNING id"),
            {QString::number(contagem), QString::number(id), QString::number(codigo), qtd.toShortString()});
        // Nothing matched. The exception ends the transaction with no change made, and the message
        // tells the user to check the list.
        if (r.vazio())
            throw UFuncoesProdutos::EEstoque(
                QStringLiteral("A contagem nº %1 (produto %2) do inventário nº %3 já foi excluída ou trocada por outra "
                               "estação; nada foi excluído. Confira a lista.")
                    .arg(id)
                    .arg(codigo)
                    .arg(contagem));
    });
}

// The sums, the stock change and the status change share one transaction, so the count is either
// wholly applied and closed or still open and untouched.
int Inventario::Finalizar(int contagem)
{
    // Both live outside the two functions because the check needs what the transaction found: the
    // description to rebuild the history text, and the product count to return.
    int n = 0;
    QString descricao;
    const funcoes::FilaPostagem fila(m_db, kFilaContagemInventario, {contagem});
    // A commit whose answer was lost is found done by the count's finished state and its history
    // rows (a count is finished once), and told done with as many products.
    funcoes::EmTransacaoConferida(m_db, [&] {
        descricao = travar(contagem);
        // One row per product code, however many entries it has. The LEFT JOIN keeps codes that no
        // product has, with "f" in the fifth column; an inner join would drop them silently.
        // `min(p.nome)` only serves to carry the name through the grouping.
        const pgdireto::Resultado r = pgdireto::Executa(
            m_db,
            QStringLiteral("SELECT i.codigo_produto, SUM(i.qtd), count(*), COALESCE(min(p.nome), ''), "
                           "bool_or(p.codigo IS NOT NULL) FROM "
                           "tab_programacao_inventario_itens i LEFT JOIN produtos p ON p.codigo = i.codigo_produto WHERE "
                           "i.id_programacao_inventario = $1::integer GROUP BY i.codigo_produto ORDER BY i.codigo_produto"),
            {QString::number(contagem)});
        // entries of one product that each fit but add up to more than the stock holds would end the
        // finalisation in the server's overflow: told by the product and its figures, nothing changed
        const std::optional<Decimal> limite = UFuncoesProdutos::LimiteEstoque(m_db);
        std::vector<std::pair<qint64, Decimal>> contados;
        contados.reserve(r.linhas.size());
        for (const auto& l : r.linhas) {
            // The sum passes through `QuantidadeEstoque` before the test, so the figure checked is
            // the very one handed to the service.
            const Decimal soma = UFuncoesProdutos::QuantidadeEstoque(Decimal::fromString(*l[1]));
            // The limit itself is already too much, hence `>=`, and the size is compared without
            // its sign. With a limit of 1000, two entries of 600 add up to 1200 and stop the
            // finalisation, though each fits alone; -1200 stops it too. Codes without a product
            // have no stock to overflow and are not tested, and without a limit nothing is.
            if (limite && l[4] == QStringLiteral("t") && (soma.isNegative() ? -soma : soma) >= *limite)
                throw UFuncoesProdutos::EEstoque(
                    QStringLiteral("O produto %1 (%2) tem %3 contagens no inventário nº %4 que somam %5, fora do limite do "
                                   "estoque (deve ser menor que %6); nada foi finalizado. Confira a lista.")
                        .arg(*l[0], l[3]->trimmed(), *l[2], QString::number(contagem), soma.toShortString(u','),
                             limite->toStringBR(0, true)));
            contados.emplace_back(l[0]->toLongLong(), soma);
        }
        UFuncoesProdutos::ServicoEstoque servico(m_db, m_sessao);
        n = servico.DefinirContagem(contados, Motivo(contagem, descricao), Detalhe(contagem));
        // Closes the count in the transaction that changed the stock. Done apart, a failure
        // between the two would leave an applied count open to be applied again.
        pgdireto::Executa(m_db, QStringLiteral("UPDATE tab_programacao_inventario SET id_status = 3 WHERE id = $1::integer"),
                          {QString::number(contagem)});
    }, [&] {
        // The outer query finds the count only when it is finished, and the inner one counts its
        // history rows. A finished count without history still gives one row holding 0, which
        // means done with 0 products.
        const pgdireto::Resultado r = pgdireto::Executa(
            m_db,
            QStringLiteral("SELECT (SELECT count(*) FROM produtos_estoque WHERE motivo = $2) FROM "
                           "tab_programacao_inventario WHERE id = $1::integer AND id_status = 3"),
            {QString::number(contagem), Motivo(contagem, descricao)});
        // No row means that the count is not finished, so the transaction did not take effect.
        if (r.vazio()) return false;
        n = r.linhas[0][0]->toInt();
        return true;
    });
    return n;
}

void ModeloPendentesInventario::Recarregar(QSqlDatabase db)
{
    QSqlQuery q(db);
    // The users' table may be absent. The query then leaves out the join and shows the user's
    // number; naming a missing table would make the whole list fail.
    const bool usuarios = funcoes::TabelaExiste(QStringLiteral("uctabusers"), db);
    // The column aliases become the grid's headers. The LEFT JOIN keeps a count whose user no
    // longer exists, and COALESCE shows that user's number in place of the name.
    funcoes::Executa(q,
                     QStringLiteral("SELECT p.id AS \"ID\", p.descricao AS \"Descrição\", p.data AS \"Data\", p.data_programado "
                                    "AS \"Inícia em\", %1 AS \"Usuário\" FROM tab_programacao_inventario p%2 WHERE "
                                    "p.data_programado < now() AND p.id_status <> 3 ORDER BY p.id")
                         .arg(usuarios ? QStringLiteral("COALESCE(u.ucusername, CAST(p.id_usuario AS VARCHAR))")
                                       : QStringLiteral("CAST(p.id_usuario AS VARCHAR)"),
                              usuarios ? QStringLiteral(" LEFT JOIN uctabusers u ON u.uciduser = p.id_usuario") : QString()));
    setQuery(std::move(q));
}

void ModeloItensInventario::Recarregar(QSqlDatabase db, int contagem)
{
    QSqlQuery q(db);
    // Newest first, with the entry number deciding between entries of the same moment, so the
    // order does not change from one reload to the next.
    funcoes::Executa(q,
                     QStringLiteral("SELECT i.id AS \"ID\", i.codigo_produto AS \"Código\", p.referencia1 AS \"Ref.\", p.nome AS "
                                    "\"Produto\", i.qtd AS \"QTD\", i.data AS \"Data\", i.id_usuario AS \"Usuário\" FROM "
                                    "tab_programacao_inventario_itens i JOIN produtos p ON p.codigo = i.codigo_produto WHERE "
                                    "i.id_programacao_inventario = :pID_PROGRAMACAO_INVENTARIO ORDER BY i.data DESC, i.id DESC"),
                     {{QStringLiteral(":pID_PROGRAMACAO_INVENTARIO"), contagem}});
    setQuery(std::move(q));
    // Uses the same join and count filter as the list, so the total covers the rows shown; change
    // both together. A count without rows gives 0 and not NULL.
    const QVariant total = funcoes::ValorSQL(
        QStringLiteral("SELECT COALESCE(SUM(i.qtd), 0) FROM tab_programacao_inventario_itens i JOIN produtos p ON p.codigo = "
                       "i.codigo_produto WHERE i.id_programacao_inventario = :pID"),
        {{QStringLiteral(":pID"), contagem}}, db);
    total_ = Decimal::fromString(total.toString());
}

}  // namespace movimentos
