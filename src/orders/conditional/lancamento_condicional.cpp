/*
 * Moves a conditional between typed, posted and reversed, keeping its stored rows and the stock in
 * step. Every operation hands a closure to a shared closing or copying helper, which may run it
 * more than once, so the closures keep their effects inside the database and overwrite whatever
 * they set outside it. Reversal and posting again follow one path: a first look at the header
 * without a lock, then the same test under the row lock, the stock movement and last the change of
 * `lancado`. Line balances come from one query, which also locks the lines.
 */
#include "orders/conditional/lancamento_condicional.h"

#include "products/estoque.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"

#include <QDateTime>

#include <algorithm>

namespace orders::condicionais {

namespace {

namespace sqlv = UFuncoesVendas::sql;

// Passed as the first member of the FormaFechamento built here and to the duplication, so all
// operations of this unit share one limit.
constexpr int kTentativasCondicional = 12;
// First key of the advisory lock pair, with 1 and 2 as second keys. Changing it would let a
// station that runs the new value post beside one that still uses the old value.
constexpr int kTravaLancamentoCondicional = 610203;

// Tells the session's hook which step is starting. An exception from the hook is not caught here,
// so it leaves the posting's closure like any other failure.
void passoCondicional(const SessaoCondicional& s, const char* nome)
{
    // The hook is empty by default, and calling an empty std::function would throw
    // std::bad_function_call.
    if (s.aoPasso) s.aoPasso(nome);
}

// One line as the stock movement needs it. `saldo` is kept positive for goods that are out; the
// direction comes from the caller's sign and never from this value.
struct LinhaCondicional {
    int pk = 0;
    qint64 codigo = 0;
    Decimal saldo;
};

// Moves each line's quantity (negative: out) in product order, one history row and audit copy each.
void moverEstoqueCondicional(UFuncoesProdutos::ServicoEstoque& servico, std::vector<LinhaCondicional> linhas, int sinal,
                             const QString& motivo, const QString& detalhe, int numero, std::optional<QDate> saida)
{
    // A common product order makes two transactions that touch the same products reach them in the
    // same sequence, so neither holds one product while waiting for the other's. The sort is
    // stable, so several lines of one product keep the order they were read in.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaCondicional& a, const LinhaCondicional& b) { return a.codigo < b.codigo; });
    for (const LinhaCondicional& l : linhas) {
        // A line fully returned or sold has nothing left to move. With quantity 5, 2 returned and
        // 3 sold the balance is 0 and no history row is asked for.
        if (l.saldo.isZero()) continue;
        UFuncoesProdutos::Movimento m;
        m.codigo = l.codigo;
        // The sign of the variation is the direction: a balance of 4 gives -4 when the goods go
        // out and 4 when they come back.
        m.variacao = sinal < 0 ? -l.saldo : l.saldo;
        m.motivo = motivo;
        m.detalhe = detalhe;
        m.cupom = numero;
        m.ultimaSaida = saida;
        servico.Movimentar(m);
    }
}

// Reads what is still out on each line, which is neither the quantity first taken nor the quantity
// sold. Must run inside the caller's transaction, because the row locks it takes last only until
// that transaction ends.
std::vector<LinhaCondicional> linhasDoCondicional(QSqlDatabase db, int numero)
{
    // Quantity 10 with 3 returned and 2 sold gives a balance of 5. FOR UPDATE makes a sold
    // quantity being changed at another station wait, or be waited for, so the balance cannot
    // change between this reading and the stock movement. Lines without a product are left out, as
    // they have no stock to move.
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT pk, codigo_produto, COALESCE(qtd, 0) - COALESCE(qtd_devolvida, 0) - "
                                          "COALESCE(qtd_vendida, 0) FROM condicional2 WHERE numero = $1::integer AND "
                                          "codigo_produto IS NOT NULL ORDER BY pk FOR UPDATE"),
                           {QString::number(numero)});
    std::vector<LinhaCondicional> v;
    for (const auto& l : r.linhas) v.push_back({sqlv::Int(l[0]), sqlv::Txt(l[1]).toLongLong(), sqlv::Dec(l[2])});
    return v;
}

// The header values that decide whether a conditional may be reversed or posted again. `existe`
// stays false when no row was found, and the other fields then keep their defaults.
struct CabecalhoCondicional {
    bool existe = false;
    QString lancado, venda, cliente, vendedor;
    int tipo = 0;
    Currency total;
    QDate emissao;
};

// With `travar` the row stays locked until the transaction ends, so the state tested is still the
// state when it is changed. Without it the answer is only a first look, good for an early refusal
// or for finding out whether a commit took effect.
CabecalhoCondicional lerCabecalhoCondicional(QSqlDatabase db, int numero, bool travar)
{
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT COALESCE(lancado, ''), COALESCE(venda, 'N'), COALESCE(tipo, 0), "
                                          "COALESCE(codigo_cliente::text, ''), COALESCE(codigo_vendedor::text, ''), "
                                          "COALESCE(total, 0), emissao FROM condicional1 WHERE numero = $1::integer") +
                               (travar ? QStringLiteral(" FOR UPDATE") : QString()),
                           {QString::number(numero)});
    // A missing conditional is not an error here: the caller gets `existe` false and chooses the
    // message.
    CabecalhoCondicional c;
    if (r.vazio()) return c;
    const auto& l = r.linhas[0];
    c.existe = true;
    // Trimmed and upper-cased so that a stored "s " compares equal to "S". A null is read as
    // empty, which counts as not posted.
    c.lancado = sqlv::Txt(l[0]).trimmed().toUpper();
    c.venda = sqlv::Txt(l[1]).trimmed().toUpper();
    c.tipo = sqlv::Int(l[2]);
    c.cliente = sqlv::Txt(l[3]).trimmed();
    c.vendedor = sqlv::Txt(l[4]).trimmed();
    c.total = sqlv::Moeda(l[5]);
    // Text that is not an ISO date gives an invalid QDate, so whoever passes the date on must test
    // isValid first.
    c.emissao = QDate::fromString(sqlv::Txt(l[6]), Qt::ISODate);
    return c;
}

// The first refusal of a reversal, as the state stands (empty: none).
QString recusaEstorno(QSqlDatabase db, int numero, const CabecalhoCondicional& c)
{
    // A conditional that was never posted, was already reversed or does not exist gets the same
    // refusal, since none of them has goods out to bring back.
    if (!c.existe || c.lancado != QLatin1String("S")) return QStringLiteral("Condicional  não lançado !");
    if (c.venda == QLatin1String("S"))
        return QStringLiteral("Condicional já possui venda, estorne a venda para continuar!");
    // For this type the sale is looked up by line: a line with a sold quantity, linked to a sale
    // that is itself posted, blocks the reversal. A link to a sale that is not posted does not
    // count.
    if (c.tipo == 1) {
        const auto r = sqlv::Q(db,
                               QStringLiteral("SELECT DISTINCT v2.numero FROM condicional2 c2 JOIN vendas2 v2 ON "
                                              "v2.pk_condicional2 = c2.pk AND v2.numero_condicional1 = c2.numero JOIN "
                                              "vendas1 v1 ON v1.numero = v2.numero AND v1.lancado = 'S' WHERE "
                                              "c2.numero = $1::integer AND COALESCE(c2.qtd_vendida, 0) > 0 ORDER BY 1"),
                               {QString::number(numero)});
        if (!r.vazio()) {
            // DISTINCT in the query names each sale once, however many lines it took, so the clerk
            // gets a plain list such as "120,135" of what to reverse first.
            QStringList vendas;
            for (const auto& l : r.linhas) vendas << sqlv::Txt(l[0]);
            return QStringLiteral("Não é possível estornar um condicional que já vou vendido na(s) venda(s): ") +
                   vendas.join(QLatin1Char(',')) + QStringLiteral(".\rÉ necessário estornar a(s) venda(s) para continuar.");
        }
    }
    return QString();
}

// Judges only the header it is given and reads nothing itself, so the same test serves the
// unlocked look and the locked one. The first reason found wins. Lines and total are tested later,
// in the transaction.
QString recusaLancarNovamente(const CabecalhoCondicional& c)
{
    if (!c.existe) return QStringLiteral("Condicional Sem Produtos !");
    if (c.lancado == QLatin1String("S")) return QStringLiteral("Condicional já lançado!");
    if (c.cliente.isEmpty()) return QStringLiteral("Código Do Cliente  não informado !");
    if (c.vendedor.isEmpty()) return QStringLiteral("Código Do Vendedor não informado !");
    return QString();
}

// A reversal or posting again in its transaction, the stock moved by the session's service; a
// refusal found there in an "Aviso". The outcome goes into `res`; true when it went through.
// A commit whose answer was lost is found done by the conditional standing in the state `lancado`
// the closing gives.
bool fechar(ResultadoCondicional& res, QSqlDatabase db, const SessaoCondicional& s, const char* lancado,
            const std::function<void(UFuncoesProdutos::ServicoEstoque&)>& passo, platform::Interlocutor& quem)
{
    // `res.numero` must be set before this function is called: the test below uses it to find the
    // conditional whose commit was left in doubt.
    FormaFechamento forma{kTentativasCondicional, true};
    forma.gravado = [&] { return lerCabecalhoCondicional(db, res.numero, false).lancado == QLatin1String(lancado); };
    const ResultadoFechamento f = FecharNoBanco(db, {s.usuario, s.idUsuario, s.formulario}, forma, passo, quem);
    res.ok = f.ok;
    res.tentativas = f.tentativas;
    res.incerto = f.incerto;
    // On success the message is left to the caller, which has its own wording for each operation.
    if (!f.ok) res.mensagem = f.mensagem;
    return f.ok;
}

}  // namespace

// Stores the typed conditional, takes its goods out of stock and empties the work tables in one
// transaction, then gives the notice and prints. A refusal thrown at any step inside leaves
// nothing written and the typed lines still in the work tables.
ResultadoCondicional LancarCondicional(QSqlDatabase db, const SessaoCondicional& s, ImpressaoCondicional* impressao,
                                       platform::Interlocutor& quem)
{
    // `res` is shared with the closure: each attempt overwrites the number, and the test after a
    // doubtful commit reads the last one. It is 0 until a header has been inserted, and the test
    // then answers no.
    ResultadoCondicional res;
    FormaFechamento forma{kTentativasCondicional, false};
    // The header's number comes from the sequence: only this posting wrote that row.
    forma.gravado = [&] { return res.numero > 0 && lerCabecalhoCondicional(db, res.numero, false).existe; };
    const ResultadoFechamento f = FecharNoBanco(
        db, DescritorCondicional(), s.estacao, {s.usuario, s.idUsuario, s.formulario}, forma,
        [&](const Rascunho& t, UFuncoesProdutos::ServicoEstoque& servico) {
            // Both locks belong to the transaction, so commit or rollback releases them and no
            // unlock is needed. They are taken before the first insert, so a second posting waits
            // here with nothing written yet.
            sqlv::Q(db, QStringLiteral("SELECT pg_advisory_xact_lock($1::integer, 1), pg_advisory_xact_lock($1::integer, "
                                       "2)"),
                    {QString::number(kTravaLancamentoCondicional)});
            passoCondicional(s, "cabecalho");
            // These columns are kept out of the copy for two reasons: the number has to come from
            // the stored table's own default, and `lancado` and `venda` are written by hand below,
            // where PostgreSQL would reject a column named twice. The remaining list serves as
            // both insert and select columns, which keeps them paired.
            const QStringList cab = sqlv::Comuns(db, t.Nome(kCabecalho), QStringLiteral("condicional1"),
                                                  {QStringLiteral("numero"), QStringLiteral("lancado"),
                                                   QStringLiteral("venda"), QStringLiteral("numero_venda")});
            const auto h = sqlv::Q(
                db,
                QStringLiteral("INSERT INTO condicional1 (%1lancado, venda) SELECT %1'S', 'N' FROM %2 LIMIT 1 "
                               "RETURNING numero, emissao")
                    .arg(cab.isEmpty() ? QString() : sqlv::Lista(cab) + QStringLiteral(", "), t.Nome(kCabecalho)));
            // No row came back, so the station's header work table was empty. Going on would store
            // lines with no conditional to belong to.
            if (h.vazio()) throw ERascunho(QStringLiteral("não há condicional em digitação nesta estação."));
            res.numero = sqlv::Int(h.linhas[0][0]);
            const QDate emissao = QDate::fromString(sqlv::Txt(h.linhas[0][1]), Qt::ISODate);
            // the goods go out to the customer typed: one deleted at another station while the
            // conditional was typed (none of it stood yet, so the deletion went through) would leave
            // them with nobody the shop can find
            const auto sumido = sqlv::Q(
                db,
                QStringLiteral("SELECT c1.codigo_cliente FROM condicional1 c1 WHERE c1.numero = $1::integer AND "
                               "COALESCE(c1.codigo_cliente, 0) > 0 AND NOT EXISTS (SELECT 1 FROM clientes c WHERE "
                               "c.codigo = c1.codigo_cliente)"),
                {QString::number(res.numero)});
            // Tested on the row just inserted, so the exception also takes that row back. A
            // customer code that is null or 0 does not come through here.
            if (!sumido.vazio())
                throw ERecusaDocumento(QStringLiteral("O cliente %1 não está mais no cadastro: foi excluído em outra "
                                                      "estação enquanto este condicional era digitado. Nada foi "
                                                      "gravado: informe o cliente novamente e confirme o condicional.")
                                           .arg(sqlv::Txt(sumido.linhas[0][0])));
            passoCondicional(s, "itens");
            // `pk` is left out so that the stored table numbers its own lines; the other three are
            // named in the insert itself and may not appear twice.
            const QStringList itens = sqlv::Comuns(db, t.Nome(kItens), QStringLiteral("condicional2"),
                                                    {QStringLiteral("pk"), QStringLiteral("numero"),
                                                     QStringLiteral("codigo_produto"), QStringLiteral("devolvido")});
            // Rows with no product are not carried over. Inserting by `pk` keeps the typed order,
            // and RETURNING gives the quantity as stored, so the stock moves by exactly what the
            // conditional now says.
            const auto r = sqlv::Q(
                db,
                QStringLiteral("INSERT INTO condicional2 (numero, codigo_produto, devolvido%1) SELECT $1::integer, "
                               "codigo_produto, 'N'%1 FROM %2 WHERE codigo_produto IS NOT NULL ORDER BY pk RETURNING "
                               "pk, codigo_produto, COALESCE(qtd, 0)")
                    .arg(itens.isEmpty() ? QString() : QStringLiteral(", ") + sqlv::Lista(itens), t.Nome(kItens)),
                {QString::number(res.numero)});
            std::vector<LinhaCondicional> linhas;
            for (const auto& l : r.linhas)
                linhas.push_back({sqlv::Int(l[0]), sqlv::Txt(l[1]).toLongLong(), sqlv::Dec(l[2])});
            // Nothing can have been returned or sold yet, so the whole quantity is the balance
            // here.
            passoCondicional(s, "estoque");
            // Out of stock whatever the sale settings say about stock control.
            moverEstoqueCondicional(servico, linhas, -1, QStringLiteral("Inclusão Condicional"),
                                    QStringLiteral("LANÇAMENTO DE CONDICIONAL - Nº %1").arg(res.numero), res.numero,
                                    emissao.isValid() ? std::optional<QDate>(emissao) : std::optional<QDate>(s.hoje));
            passoCondicional(s, "limpeza");
            // Emptied in the same transaction as the inserts: a commit cannot leave the typed
            // lines behind to be posted twice, and a rollback cannot lose them.
            t.Limpar(db);
        },
        quem);
    res.tentativas = f.tentativas;
    if (!f.ok) {
        // A number obtained by an attempt that failed must not reach the caller as if a
        // conditional stood under it.
        res.numero = 0;
        res.mensagem = f.mensagem;
        return res;
    }
    res.ok = true;
    res.mensagem = QStringLiteral("Condicional Lançado Com Sucesso !");
    quem.aviso(res.mensagem);
    // Printed after the commit and the notice, so no lock is held while the clerk answers and no
    // paper comes out for a posting that was taken back.
    if (impressao) impressao->Imprimir(res.numero);
    return res;
}

bool LimparTabelasTMP(QSqlDatabase db, int estacao)
{
    // The namespace picks the general function that clears a set of work tables, not this one of
    // the same name.
    return orders::LimparTabelasTMP(db, TabelasCondicional(estacao));
}

// Copies a stored conditional into the station's work tables, where it is a new draft: the number
// is 0, the issue date is the session's day and the sale columns are not copied.
ResultadoCondicional Duplicar(QSqlDatabase db, int numero, const SessaoCondicional& s, platform::Interlocutor& quem)
{
    const QString n = QString::number(numero);
    const Duplicacao d = DuplicarNoRascunho(
        db, [&s] { return TabelasCondicional(s.estacao); }, numero, QStringLiteral("condicional"),
        QStringLiteral("condicional1"), kTentativasCondicional, [&](const Rascunho& t, QString& tabela) {
            const QStringList cab =
                sqlv::Comuns(db, QStringLiteral("condicional1"), t.Nome(kCabecalho),
                             {QStringLiteral("numero"), QStringLiteral("emissao"), QStringLiteral("venda"),
                              QStringLiteral("numero_venda")});
            const auto h = sqlv::Q(db,
                                   QStringLiteral("INSERT INTO %1 (numero, emissao%2) SELECT 0, $2::date%2 FROM "
                                                  "condicional1 WHERE numero = $1::integer RETURNING 1")
                                       .arg(t.Nome(kCabecalho),
                                            cab.isEmpty() ? QString() : QStringLiteral(", ") + sqlv::Lista(cab)),
                                   {n, s.hoje.toString(Qt::ISODate)});
            // The insert selects from the stored header, so no row means that the number does not
            // exist. Thrown before any line is copied.
            if (h.vazio()) throw ERascunho(QStringLiteral("o condicional não foi encontrado."));
            // The helper was started with condicional1 as the table in hand; from here on the copy
            // works on condicional2.
            tabela = QStringLiteral("condicional2");
            // Only `pk` is dropped, and the rows are inserted in its order, so the draft numbers
            // its lines afresh and shows them in the original sequence.
            const QStringList itens =
                sqlv::Comuns(db, QStringLiteral("condicional2"), t.Nome(kItens), {QStringLiteral("pk")});
            sqlv::Q(db,
                    QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM condicional2 WHERE numero = $1::integer ORDER BY "
                                   "pk")
                        .arg(t.Nome(kItens), sqlv::Lista(itens)),
                    {n});
        },
        quem);
    ResultadoCondicional res;
    res.ok = d.ok;
    // This is the number of the conditional copied from; the draft has none until it is posted.
    res.numero = d.ok ? numero : 0;
    res.tentativas = d.tentativas;
    res.mensagem = d.mensagem;
    return res;
}

// Brings the goods still out back into stock and marks the conditional as not posted, keeping its
// rows so that it can be edited or posted again.
ResultadoCondicional Estornar(QSqlDatabase db, int numero, const SessaoCondicional& s, const ConfigCondicional& cfg,
                              platform::Interlocutor& quem)
{
    ResultadoCondicional res;
    res.numero = numero;
    // This first look spares the manager a release for a reversal that would be refused anyway. It
    // holds no lock, so its answer is not final.
    res.mensagem = recusaEstorno(db, numero, lerCabecalhoCondicional(db, numero, false));
    if (!res.mensagem.isEmpty()) {
        quem.aviso(res.mensagem);
        return res;
    }
    if (cfg.senhaManutencao) {
        // A denied release ends here with `ok` false and an empty message, and nothing more is
        // said by this function.
        if (!UFuncoesUsuarios::VerficaUsuarioGerente()) return res;
        const QDateTime agora = s.agora();
        UFuncoesUsuarios::LogGerente(QString::number(s.idUsuario) + QLatin1Char('-') + s.login,
                                     UFuncoesUsuarios::usuario_gerente(), agora.date(), agora,
                                     QStringLiteral("Manutenção de Condicional - Estornar Condicional"),
                                     QStringLiteral("Botão Estornar"), db);
    }
    if (!fechar(res, db, s, "N", [&](UFuncoesProdutos::ServicoEstoque& servico) {
            // The same test again, now with the header locked: another station may have reversed
            // the conditional or sold from it while the manager's password was awaited. Without it
            // the stock could come back twice.
            const QString recusa = recusaEstorno(db, numero, lerCabecalhoCondicional(db, numero, true));
            if (!recusa.isEmpty()) throw ERecusaDocumento(recusa);
            // Only the balance returns. With 10 taken, 3 returned and 2 sold, 5 go back to stock,
            // and no last-exit date is passed because nothing leaves.
            moverEstoqueCondicional(servico, linhasDoCondicional(db, numero), +1, QStringLiteral("Estorno de Condicional"),
                                    QStringLiteral("ESTORNO LANÇAMENTO DE CONDICIONAL - Nº %1").arg(numero), numero,
                                    std::nullopt);
            sqlv::Q(db, QStringLiteral("UPDATE condicional1 SET lancado = 'N' WHERE numero = $1::integer"),
                    {QString::number(numero)});
        }, quem))
        return res;
    res.mensagem = QStringLiteral("Condicional Estornado Com Sucesso !");
    quem.aviso(res.mensagem);
    return res;
}

// Sends a reversed conditional's goods out again under its old number. Unlike the reversal, the
// manager's release is asked before the first test, so a conditional that cannot be posted is
// refused only after it.
ResultadoCondicional LancarNovamente(QSqlDatabase db, int numero, const SessaoCondicional& s,
                                     const ConfigCondicional& cfg, platform::Interlocutor& quem)
{
    ResultadoCondicional res;
    res.numero = numero;
    if (cfg.senhaManutencao && !UFuncoesUsuarios::VerficaUsuarioGerente()) return res;
    res.mensagem = recusaLancarNovamente(lerCabecalhoCondicional(db, numero, false));
    if (!res.mensagem.isEmpty()) {
        quem.aviso(res.mensagem);
        return res;
    }
    if (!fechar(res, db, s, "S", [&](UFuncoesProdutos::ServicoEstoque& servico) {
            // Read under the lock, and kept because its total and issue date are used below. Of
            // two stations posting the same conditional, the second finds it posted and is
            // refused, so the stock goes out once.
            const CabecalhoCondicional c = lerCabecalhoCondicional(db, numero, true);
            const QString recusa = recusaLancarNovamente(c);
            if (!recusa.isEmpty()) throw ERecusaDocumento(recusa);
            // Blank lines left by the editing go before the lines are counted. If a later test
            // refuses, the rollback brings them back.
            sqlv::Q(db, QStringLiteral("DELETE FROM condicional2 WHERE numero = $1::integer AND codigo_produto IS NULL"),
                    {QString::number(numero)});
            const std::vector<LinhaCondicional> linhas = linhasDoCondicional(db, numero);
            // Counts lines and not balances: a conditional whose only line has quantity 2 and 2
            // sold passes here, though it then moves no stock.
            if (linhas.empty()) throw ERecusaDocumento(QStringLiteral("Condicional Sem Produtos !"));
            // Tested at the two decimals of a money total, so 0.0040 counts as no value. It is the
            // header's total, which the editing of the lines must have kept up to date.
            if (c.total.roundTo(2).isZero()) throw ERecusaDocumento(QStringLiteral("Condicional Sem Valor !"));
            moverEstoqueCondicional(servico, linhas, -1, QStringLiteral("Lancamento Condicional"),
                                    QStringLiteral("LANÇAMENTO DE CONDICIONAL - Nº %1").arg(numero), numero,
                                    c.emissao.isValid() ? std::optional<QDate>(c.emissao) : std::nullopt);
            sqlv::Q(db, QStringLiteral("UPDATE condicional1 SET lancado = 'S' WHERE numero = $1::integer"),
                    {QString::number(numero)});
        }, quem))
        return res;
    res.mensagem = QStringLiteral("Condicional lançado Com Sucesso !");
    quem.aviso(res.mensagem);
    return res;
}

// Writes the sold quantity of one line; no stock moves here. The release comes first and outside
// the transaction, so no row is locked while the manager types and a retry does not ask again.
bool AlterarQtdVendida(QSqlDatabase db, int numero, int pk, Decimal valor, const SessaoCondicional& s,
                       platform::Interlocutor& quem)
{
    if (!UFuncoesUsuarios::VerficaUsuarioGerente()) return false;
    const QDateTime agora = s.agora();
    // Logged before the value is tested, so the entry records the release itself, even when the
    // value is then refused.
    UFuncoesUsuarios::LogGerente(QString::number(s.idUsuario) + QLatin1Char('-') + s.login,
                                 UFuncoesUsuarios::usuario_gerente(), agora.date(), agora,
                                 QStringLiteral("Manutenção De Condicional - Produtos"),
                                 QStringLiteral("Alteração QTD Vendida"), db);
    FormaFechamento forma{kTentativasCondicional, false};
    // a value whose commit's answer was lost is found on the line: no second release, no second log
    forma.gravado = [&] {
        // Compared as numerics, so a typed 2 matches a stored 2.00.
        return !sqlv::Q(db,
                        QStringLiteral("SELECT 1 FROM condicional2 WHERE pk = $1::integer AND qtd_vendida = $2::numeric"),
                        {QString::number(pk), valor.toShortString()})
                    .vazio();
    };
    return FecharNoBanco(db, forma, [&] {
        // The lock keeps the returned quantity from changing between the test of the limit and the
        // update. Number and `pk` must both match, so a line of another conditional is treated as
        // missing.
        const auto l = sqlv::Q(db,
                               QStringLiteral("SELECT COALESCE(qtd, 0) - COALESCE(qtd_devolvida, 0) FROM "
                                              "condicional2 WHERE numero = $1::integer AND pk = $2::integer FOR "
                                              "UPDATE"),
                               {QString::number(numero), QString::number(pk)});
        if (l.vazio()) throw ERecusaDocumento(QStringLiteral("Nenhum registro selecionado!"));
        const Decimal limite = sqlv::Dec(l.linhas[0][0]);
        // Both ends are allowed: with quantity 10 and 3 returned, anything from 0 to 7 is accepted
        // and 7.5 is refused.
        if (valor < Decimal() || valor > limite)
            throw ERecusaDocumento(QStringLiteral("A quantidade vendida deve estar entre 0 e %1.")
                                   .arg(limite.toShortString(QLatin1Char(','))));
        sqlv::Q(db, QStringLiteral("UPDATE condicional2 SET qtd_vendida = $2::numeric WHERE pk = $1::integer"),
                {QString::number(pk), valor.toShortString()});
    }, quem).ok;
}

}  // namespace orders::condicionais
