/*
 * Keeps the extra stock movements: drafts are edited field by field, then posted to the stock,
 * reversed or deleted. All edits go through gravarRascunho, whose WHERE clause refuses a posted
 * row, so the figures behind a stock movement cannot change until it is reversed. Lanca and
 * Estorna read the row first to answer simple cases, then hand over to mover, which flips the
 * lancado mark and moves the stock in one transaction. That mark is the shared state between
 * stations: whoever flips it moves the stock, and a later attempt finds no row to change. Refusals
 * reach the user either through the interlocutor with a false result or as an EEstoque exception.
 */
#include "products/movimentos/extra.h"

#include "platform/pg/pgdireto.h"
#include "shell/limites_colunas.h"

#include <QSqlQuery>

namespace movimentos {
namespace {

Decimal decimalExtra(const QVariant& v)
{
    // A null figure reads as 0, so a draft without quantity or value can still be multiplied and
    // checked.
    return v.isNull() ? Decimal() : Decimal::fromString(v.toString());
}

QVariant numeroExtra(Decimal d) { return d.toShortString(); }

// A figure over its column's digits (a code read into the price, the total it makes) is named by its
// field here, not refused by the server as a numeric overflow.
void conferirColuna(QSqlDatabase db, const char* coluna, Decimal valor, const char* rotulo)
{
    // The limit is taken from the column in the database, and an empty answer means the value
    // fits.
    const QString recusa = funcoes::ConferirLimite(funcoes::LimiteDe(db, QStringLiteral("produtos_extra"), QString::fromLatin1(coluna)),
                                                   numeroExtra(valor), QString::fromUtf8(rotulo));
    if (!recusa.isEmpty()) throw UFuncoesProdutos::EEstoque(recusa);
}

}  // namespace

MovimentosExtra::MovimentosExtra(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, UFuncoesProdutos::Configuracao cfg)
    : m_db(db), m_sessao(std::move(sessao)), m_cfg(cfg)
{
    // The audit is prepared only when this connection has no transaction open; an object built
    // inside one skips the step.
    if (funcoes::ProfundidadeTransacao(db) == 0) UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
}

QString MovimentosExtra::MotivoLancamento(int lancamento)
{
    return QStringLiteral("Movimentação Extra de Estoque  nº ") + QString::number(lancamento);
}

QString MovimentosExtra::MotivoEstorno(int lancamento)
{
    return QStringLiteral("ESTORNO de mov. Extra de Estoque  nº ") + QString::number(lancamento);
}

// The number comes back from the INSERT itself, so it cannot be confused with a row another
// station adds at the same moment. Because the type starts as NULL, Lanca refuses the draft until
// InformarTipo has been called.
int MovimentosExtra::Incluir(const QDate& hoje, const QString& nomeUsuario)
{
    // No type is taken for the user: an entry posted as an exit by default moves the stock the wrong way twice.
    return funcoes::ValorSQL(QStringLiteral("INSERT INTO produtos_extra (data, lancado, nome_usuario, saida_entrada) "
                                            "VALUES (:pD, 'N', :pU, NULL) RETURNING lancamento"),
                             {{QStringLiteral(":pD"), hoje}, {QStringLiteral(":pU"), nomeUsuario.left(100)}}, m_db)
        .toInt();
}

namespace {
// The column order is tied to the indexes in movimentoDaLinha. A null mark counts as a draft, here
// and in the guarded updates, and the closing space lets callers append their clause directly.
const char kSelecaoExtra[] =
    "SELECT lancamento, codigo_produto, nome_produto, un, data, valor_un, qtd, valor_total, saida_entrada, motivo, "
    "COALESCE(lancado, 'N') = 'S', nome_usuario FROM produtos_extra ";

MovimentoExtra movimentoDaLinha(const QSqlQuery& q)
{
    MovimentoExtra m;
    m.lancamento = q.value(0).toInt();
    // A missing product stays empty instead of becoming code 0, which is how Lanca recognises it.
    if (!q.value(1).isNull()) m.codigo = q.value(1).toLongLong();
    m.nome = q.value(2).toString();
    m.un = q.value(3).toString();
    m.data = q.value(4).toDate();
    m.valorUn = decimalExtra(q.value(5));
    m.qtd = decimalExtra(q.value(6));
    m.valorTotal = decimalExtra(q.value(7));
    m.tipo = q.value(8).toString();
    m.motivo = q.value(9).toString();
    m.lancado = q.value(10).toBool();
    m.usuario = q.value(11).toString();
    return m;
}
}  // namespace

std::vector<MovimentoExtra> MovimentosExtra::Todos() const
{
    QSqlQuery q(m_db);
    funcoes::Executa(q, QLatin1String(kSelecaoExtra) + QStringLiteral("ORDER BY lancamento"));
    std::vector<MovimentoExtra> r;
    while (q.next()) r.push_back(movimentoDaLinha(q));
    return r;
}

// The row is read without a lock, so it may change before the caller writes; the guards in
// gravarRascunho and mover cover that gap.
std::optional<MovimentoExtra> MovimentosExtra::Ler(int lancamento) const
{
    QSqlQuery q(m_db);
    funcoes::Executa(q, QLatin1String(kSelecaoExtra) + QStringLiteral("WHERE lancamento = :pL"),
                     {{QStringLiteral(":pL"), lancamento}});
    if (!q.next()) return std::nullopt;
    return movimentoDaLinha(q);
}

// The text in `set` goes into the SQL as it is, so it must hold only fixed column expressions;
// what the user typed belongs in `valores`.
void MovimentosExtra::gravarRascunho(int lancamento, const QString& set, const funcoes::Parametros& valores)
{
    funcoes::Parametros p = valores;
    p.emplace_back(QStringLiteral(":wLANC"), lancamento);
    QSqlQuery q(m_db);
    funcoes::Executa(q,
                     QStringLiteral("UPDATE produtos_extra SET %1 WHERE lancamento = :wLANC AND COALESCE(lancado, 'N') = 'N'")
                         .arg(set),
                     p);
    // No row changed means the movement is posted or does not exist. The two cases are not told
    // apart, hence the wording of the message.
    if (q.numRowsAffected() == 0)
        throw UFuncoesProdutos::EEstoque(
            QStringLiteral("A movimentação nº %1 está lançada (ou não existe): estorne-a antes de alterá-la.").arg(lancamento));
}

bool MovimentosExtra::InformarCodigo(int lancamento, const QString& texto)
{
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty()) {
        // Value, quantity and total keep their figures; only the product's identity is cleared.
        gravarRascunho(lancamento, QStringLiteral("codigo_produto = NULL, nome_produto = NULL, un = NULL"), {});
        return true;
    }
    bool numero = false;
    // The whole text must be a number: "12" is looked up, while "12a" sets the flag to false and
    // no query is run.
    const qint64 c = codigo.toLongLong(&numero);
    QSqlQuery q(m_db);
    if (numero)
        funcoes::Executa(q, QStringLiteral("SELECT codigo FROM produtos WHERE codigo = :nCod AND ativo = true"),
                         {{QStringLiteral(":nCod"), c}});
    // The order of the test matters: for text that is not a number the query was never executed,
    // and next() must not be reached.
    if (!numero || !q.next()) {
        // The row is cleared before the warning, so a posted movement raises its own exception and
        // the user does not see the "not found" alert.
        gravarRascunho(lancamento, QStringLiteral("codigo_produto = NULL, nome_produto = NULL, un = NULL"), {});
        interlocutor().alerta(QStringLiteral("Código não encontrado!"));
        return false;
    }
    // The filter on active products is applied only above, since EscolherProduto accepts inactive
    // ones too.
    EscolherProduto(lancamento, c);
    return true;
}

void MovimentosExtra::EscolherProduto(int lancamento, qint64 codigo)
{
    // Without this check a code not in the register would make the subselect below return no row,
    // and PostgreSQL would then set all six columns to NULL.
    if (funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = :nCod"), {{QStringLiteral(":nCod"), codigo}},
                          m_db)
            .toInt() == 0)
        throw UFuncoesProdutos::EEstoque(QStringLiteral("Produto %1 não encontrado no cadastro.").arg(codigo));
    // Any earlier value and quantity are overwritten. With quantity 1 the total equals the cost: a
    // product costing 7.50 gets unit value 7.50 and total 7.50.
    gravarRascunho(lancamento,
                   QStringLiteral("(codigo_produto, nome_produto, un, valor_un, qtd, valor_total) = (SELECT codigo, nome, un, "
                                  "custo, 1, custo FROM produtos WHERE codigo = :pCOD)"),
                   {{QStringLiteral(":pCOD"), codigo}});
}

bool MovimentosExtra::InformarQuantidade(int lancamento, Decimal qtd)
{
    const std::optional<MovimentoExtra> m = Ler(lancamento);
    // A missing movement gives false without a message, unlike the other edits, which raise an
    // exception from gravarRascunho.
    if (!m) return false;
    if (!UFuncoesProdutos::ValidaQtdUnidadeMedida(m_cfg, m->un, qtd, interlocutor())) return false;
    // Both the quantity and the total it produces are checked before anything is written, as a
    // small quantity can still push the total over its column.
    conferirColuna(m_db, "qtd", qtd, "QTD");
    conferirColuna(m_db, "valor_total", m->valorUn * qtd, "Valor Total");
    // The total is worked out by the server from the unit value stored at that moment: 2.50 times
    // 4 gives 10.00.
    gravarRascunho(lancamento, QStringLiteral("qtd = CAST(:pQ AS NUMERIC), valor_total = valor_un * CAST(:pQ AS NUMERIC)"),
                   {{QStringLiteral(":pQ"), numeroExtra(qtd)}});
    return true;
}

void MovimentosExtra::InformarValorUn(int lancamento, Decimal valor)
{
    conferirColuna(m_db, "valor_un", valor, "Valor Un.");
    // A missing movement only skips this check; gravarRascunho then reports it.
    if (const std::optional<MovimentoExtra> m = Ler(lancamento)) conferirColuna(m_db, "valor_total", valor * m->qtd, "Valor Total");
    // The new value is repeated in the total because expressions in an UPDATE see the row as it
    // was, so valor_un there would still be the old price.
    gravarRascunho(lancamento, QStringLiteral("valor_un = CAST(:pV AS NUMERIC), valor_total = CAST(:pV AS NUMERIC) * qtd"),
                   {{QStringLiteral(":pV"), numeroExtra(valor)}});
}

void MovimentosExtra::InformarTipo(int lancamento, const QString& tipo)
{
    // The match is exact, so a lower-case "e" is refused. This keeps the column to the two letters
    // mover can turn into a direction.
    if (tipo != QLatin1String("E") && tipo != QLatin1String("S"))
        throw UFuncoesProdutos::EEstoque(QStringLiteral("Tipo de movimentação inválido: \"%1\".").arg(tipo));
    gravarRascunho(lancamento, QStringLiteral("saida_entrada = :pT"), {{QStringLiteral(":pT"), tipo}});
}

void MovimentosExtra::InformarMotivo(int lancamento, const QString& motivo)
{
    // Cut after the upper-casing, since some letters grow when capitalised ("ß" becomes "SS") and
    // could exceed 100 characters.
    gravarRascunho(lancamento, QStringLiteral("motivo = :pM"), {{QStringLiteral(":pM"), motivo.toUpper().left(100)}});
}

bool MovimentosExtra::mover(int lancamento, bool lancar)
{
    // After a lost commit answer the server says whether this transaction committed: the mark alone
    // cannot tell this posting from another station's.
    funcoes::EmTransacaoConferidaPeloNumero(m_db, [&] {
        // The mark changes only from the state this posting expects: a second station posting the
        // same movement waits for the first and then finds nothing to do.
        const pgdireto::Resultado r = pgdireto::Executa(
            m_db,
            QStringLiteral("UPDATE produtos_extra SET lancado = $2 WHERE lancamento = $1::integer AND "
                           "COALESCE(lancado, 'N') = $3 RETURNING codigo_produto, qtd, saida_entrada"),
            {QString::number(lancamento), lancar ? QStringLiteral("S") : QStringLiteral("N"),
             lancar ? QStringLiteral("N") : QStringLiteral("S")});
        // No row means the movement already has the target mark or does not exist. Nothing is
        // moved, and the method still answers true.
        if (r.vazio()) return;
        const auto& l = r.linhas[0];
        // Product and type are tested again although Lanca did so, because another station may
        // have edited the draft since it was read. The values come from the row just marked, and
        // throwing here gives up the mark along with the movement.
        if (!l[0]) throw UFuncoesProdutos::EEstoque(QStringLiteral("Código Do Produto não infomado !"));
        const QString tipo = l[2].value_or(QString());
        if (tipo != QLatin1String("E") && tipo != QLatin1String("S"))
            throw UFuncoesProdutos::EEstoque(
                QStringLiteral("Tipo de movimentação inválido na movimentação nº %1: \"%2\".").arg(lancamento).arg(tipo));
        const Decimal qtd = l[1] ? Decimal::fromString(*l[1]) : Decimal();
        UFuncoesProdutos::Movimento mv;
        mv.codigo = l[0]->toLongLong();
        // The sign is positive when an entry is posted or an exit reversed, negative otherwise.
        // For a quantity of 5: entry posted +5, exit posted −5, entry reversed −5, exit reversed
        // +5.
        mv.variacao = (tipo == QLatin1String("E")) == lancar ? qtd : -qtd;
        mv.motivo = lancar ? MotivoLancamento(lancamento) : MotivoEstorno(lancamento);
        // a stock the column cannot hold would end in the server's overflow: told by the product and
        // its figures, nothing moved
        if (const auto fora = UFuncoesProdutos::EstoqueQueNaoCabe(m_db, {{mv.codigo, mv.variacao}}))
            throw UFuncoesProdutos::EEstoque(
                QStringLiteral("O produto %1 (%2) tem estoque %3 e a movimentação nº %4 %5 %6: o estoque passaria a %7, "
                               "fora do limite (deve ser menor que %8); nada foi %9.")
                    .arg(QString::number(fora->codigo), fora->nome.trimmed(), fora->atual.toShortString(u','),
                         QString::number(lancamento), fora->variacao.isNegative() ? QStringLiteral("retira") : QStringLiteral("traz"),
                         (fora->variacao.isNegative() ? -fora->variacao : fora->variacao).toShortString(u','),
                         fora->Novo().toShortString(u','), fora->limite.toStringBR(0, true),
                         lancar ? QStringLiteral("lançado") : QStringLiteral("estornado")));
        // The movement runs in the same transaction as the mark, so there is no posted row without
        // its stock change, nor the reverse.
        UFuncoesProdutos::ServicoEstoque servico(m_db, m_sessao);
        servico.Movimentar(mv);
    });
    return true;
}

bool MovimentosExtra::Lanca(int lancamento)
{
    const std::optional<MovimentoExtra> m = Ler(lancamento);
    if (!m) throw UFuncoesProdutos::EEstoque(QStringLiteral("Movimentação nº %1 não encontrada.").arg(lancamento));
    // Pressing the button again on a posted movement is a success, not an error.
    if (m->lancado) return true;
    // These early tests turn common omissions into a notice and a false result; the same
    // conditions met inside mover raise exceptions.
    if (!m->codigo) {
        interlocutor().aviso(QStringLiteral("Código Do Produto não infomado !"));
        return false;
    }
    if (m->tipo != QLatin1String("E") && m->tipo != QLatin1String("S")) {
        interlocutor().aviso(
            QStringLiteral("Informe o Tipo da movimentação nº %1 (Entrada ou Saída) antes de lançar!").arg(lancamento));
        return false;
    }
    return mover(lancamento, true);
}

bool MovimentosExtra::Estorna(int lancamento)
{
    const std::optional<MovimentoExtra> m = Ler(lancamento);
    // A movement that does not exist counts as nothing to reverse, whereas Lanca raises an
    // exception for it.
    if (!m || !m->lancado) return true;
    return mover(lancamento, false);
}

void MovimentosExtra::Excluir(int lancamento)
{
    funcoes::EmTransacao(m_db, [&] {
        const pgdireto::Resultado r = pgdireto::Executa(
            m_db,
            QStringLiteral("SELECT COALESCE(lancado, 'N') = 'S' FROM produtos_extra WHERE lancamento = $1::integer FOR UPDATE"),
            {QString::number(lancamento)});
        // The SELECT above locks the row, so no station can post or reverse it between this test
        // and the DELETE. A row that is already gone ends the work quietly.
        if (r.vazio()) return;
        // The server's boolean arrives as the text "t". The reversal comes before the DELETE
        // because mover needs the row to find product and quantity; if it throws, the movement is
        // not deleted.
        if (r.linhas[0][0] == QStringLiteral("t")) mover(lancamento, false);
        pgdireto::Executa(m_db, QStringLiteral("DELETE FROM produtos_extra WHERE lancamento = $1::integer"),
                          {QString::number(lancamento)});
    });
}

}  // namespace movimentos
