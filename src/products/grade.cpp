/*
 * Keeps a product's quantities by size and colour and by batch, and checks their sums against each
 * other. The deletions run their checks and the DELETE in one transaction body; a refusal leaves
 * that body as a thrown Recusada, which the outer catch turns into the returned text. The
 * alterations make the quantity the user saw a condition of the UPDATE, so a row changed meanwhile
 * is refused and not overwritten. Deleting or altering a cell also hands the difference to the
 * stock service inside the same body, while adding a cell and every batch operation leave the
 * product's stock alone.
 */
#include "products/grade.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

namespace grade {
namespace {

// An absent size or colour travels as SQL NULL and not as 0, so the IS NULL tests and the inserted
// columns see it as missing.
pgdireto::Valor opc(const std::optional<int>& v)
{
    return v ? pgdireto::Valor(QString::number(*v)) : std::nullopt;
}

}  // namespace

std::optional<QString> NumerosDocumentos(QSqlDatabase db, const QString& sql, const std::vector<pgdireto::Valor>& p)
{
    QStringList n;
    // Only the first column of the query is read. A NULL number becomes an empty entry and still
    // counts: the rows 12 and NULL give "12, ".
    for (const auto& l : pgdireto::Executa(db, sql, p).linhas) n << l[0].value_or(QString());
    if (n.isEmpty()) return std::nullopt;  // a document without a number still blocks
    return n.join(QStringLiteral(", "));
}

namespace {

// Carries a refusal's text out of a transaction body, skipping the statements that follow. It does
// not derive from std::exception, so the callers return its text untouched in one handler and keep
// the other for real failures.
struct Recusada {
    QString mensagem;
};

}  // namespace

std::optional<QString> BloqueioCelula(QSqlDatabase db, const pgdireto::Valor& produto, const pgdireto::Valor& tamanho,
                                      const pgdireto::Valor& cor, bool plural)
{
    // The placeholders take colour before size, while the arguments come size before colour. Both
    // integers have the same type, so a swap here would raise no error and would just search for
    // the wrong cell.
    const std::vector<pgdireto::Valor> p{produto, cor, tamanho};
    // IS NOT DISTINCT FROM matches NULL with NULL. With a plain = the comparison would yield NULL,
    // and a cell that has only a size would never find its documents.
    const QString cond = QStringLiteral(" WHERE codigo_produto = $1::bigint AND codigo_cor IS NOT DISTINCT FROM $2::integer "
                                        "AND codigo_tamanho IS NOT DISTINCT FROM $3::integer ORDER BY numero");
    const QString s = plural ? QStringLiteral("(s)") : QString();
    // Receipts are asked before sales, and the first hit decides: when both exist, only the
    // receipts are named. The numbers are appended after arg(), so a percent sign in them is not
    // read as a place marker.
    if (std::optional<QString> n = NumerosDocumentos(db, QStringLiteral("SELECT DISTINCT numero FROM entrad_grade") + cond, p))
        return QStringLiteral("Existe entrada(s) desta grade, impossivel excluir!\rPara continuar estorne e exclua a "
                              "entrada! Nº Entrada%1 .: ").arg(s) + *n;
    if (std::optional<QString> n = NumerosDocumentos(db, QStringLiteral("SELECT DISTINCT numero FROM vendas_grade") + cond, p))
        return QStringLiteral("Existe venda(s) desta grade, impossivel excluir!\rPara continuar estorne e exclua a "
                              "venda! Nº Venda%1 .: ").arg(s) + *n;
    return std::nullopt;
}

QString CodigoBarrasGrade(qint64 pk)
{
    // The first 10 is the width and the second the number base. The width is a minimum: an
    // eleven-digit key is not cut, and the code grows from 13 to 14 characters.
    return QStringLiteral("GRA") + QStringLiteral("%1").arg(pk, 10, 10, QLatin1Char('0'));
}

// Tries to add the quantity to an existing cell and inserts a new one only when the UPDATE
// returned no key. A cell holding 5 that receives 3 ends at 8, keeps its key and has its bar code
// left alone.
std::optional<qint64> IncluirCelula(QSqlDatabase db, const Celula& c)
{
    if (!c.tamanho && !c.cor) return std::nullopt;
    std::optional<qint64> pk;
    // its commit's answer lost, the inclusion is asked for by its transaction's number and told done:
    // included again, a cell already there would take its quantity twice
    funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
        // The product row is the lock of its cells: two stations adding one cell take turns.
        pgdireto::Executa(db, QStringLiteral("SELECT 1 FROM produtos WHERE codigo = $1::bigint FOR UPDATE"),
                          {QString::number(c.produto)});
        // Each form mentions both $2 and $3, because four values are bound whichever was chosen
        // and the server needs a place and a type for each. With only a size given the colour
        // column is not looked at, so a cell of that size that also has a colour can take the
        // quantity.
        QString cond;
        if (c.tamanho && c.cor) cond = QStringLiteral("codigo_tamanho = $2::integer AND codigo_cor = $3::integer");
        else if (c.tamanho) cond = QStringLiteral("codigo_tamanho = $2::integer AND $3::integer IS NULL");
        else cond = QStringLiteral("codigo_cor = $3::integer AND $2::integer IS NULL");
        // ORDER BY pk LIMIT 1 lets one row alone, the one with the lowest key, take the quantity
        // when several match. COALESCE is needed because NULL plus a number stays NULL, and the
        // addition would be lost.
        const pgdireto::Resultado somada = pgdireto::Executa(
            db, QStringLiteral("UPDATE produto_grade SET qtd = COALESCE(qtd, 0) + $4::numeric WHERE pk = (SELECT pk FROM "
                               "produto_grade WHERE codigo_produto = $1::bigint AND %1 ORDER BY pk LIMIT 1) RETURNING pk")
                    .arg(cond),
            {QString::number(c.produto), opc(c.tamanho), opc(c.cor), c.qtd.toShortString()});
        if (!somada.vazio()) {
            pk = somada.linhas[0][0]->toLongLong();
            return;
        }
        const pgdireto::Resultado nova = pgdireto::Executa(
            db, QStringLiteral("INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES "
                               "($1::bigint, $2::integer, $3::integer, $4::numeric) RETURNING pk"),
            {QString::number(c.produto), opc(c.tamanho), opc(c.cor), c.qtd.toShortString()});
        pk = nova.linhas[0][0]->toLongLong();
        // The bar code is built from the key, which is known only after the insertion, hence a
        // second statement in the same transaction. A cell with only a size or only a colour gets
        // none.
        if (c.tamanho && c.cor)
            pgdireto::Executa(db, QStringLiteral("UPDATE produto_grade SET codigo_barras = $2 WHERE pk = $1::integer"),
                              {QString::number(*pk), CodigoBarrasGrade(*pk)});
    });
    return pk;
}

QString ExcluirCelula(UFuncoesProdutos::ServicoEstoque& servico, qint64 pk)
{
    // The transaction is opened on the service's own connection, because Movimentar is called
    // inside it.
    QSqlDatabase db = servico.Banco();
    try {
        // its commit's answer lost, the deletion is asked for by its transaction's number: told it
        // could not be done, the clerk would look for a cell that is gone and a stock that moved
        funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
            const pgdireto::Resultado cel = pgdireto::Executa(
                db, QStringLiteral("SELECT codigo_produto, codigo_tamanho, codigo_cor FROM produto_grade WHERE pk = $1::integer"),
                {QString::number(pk)});
            if (cel.vazio()) throw Recusada{QStringLiteral("Nenhum Registro Selecionado Para ExcluSão !")};
            const auto& l = cel.linhas[0];
            // The SELECT above lists product, size and colour in the order BloqueioCelula takes
            // them. Asked inside the transaction and before the DELETE, a refusal leaves both the
            // cell and the stock untouched.
            if (const std::optional<QString> bloqueio = BloqueioCelula(db, l[0], l[1], l[2], false))
                throw Recusada{*bloqueio};
            // The quantity comes from the DELETE itself and not from the earlier SELECT, so the
            // stock is lowered by what the row held when it was removed. A cell of 5 gives a
            // movement of -5, a NULL quantity one of 0.
            const pgdireto::Resultado apagada = pgdireto::Executa(
                db, QStringLiteral("DELETE FROM produto_grade WHERE pk = $1::integer RETURNING COALESCE(qtd, 0)"),
                {QString::number(pk)});
            UFuncoesProdutos::Movimento m;
            m.codigo = l[0]->toLongLong();
            m.variacao = -Decimal::fromString(*apagada.linhas[0][0]);
            m.motivo = QStringLiteral("Exclusão de grade - PK %1").arg(pk);
            servico.Movimentar(m);
        });
    } catch (const Recusada& r) {
        return r.mensagem;
    } catch (const std::exception& e) {
        return funcoes::MensagemFalhaGravacao(e, QStringLiteral("Não é Possível Excluir Este Registro !"),
                                              {QStringLiteral("a grade era excluída"),
                                               QStringLiteral("ela foi excluída e o estoque do produto baixado"),
                                               QStringLiteral("a grade e o estoque do produto"), QStringLiteral("excluir de novo"),
                                               {}});
    }
    return {};
}

QString AlterarCelula(UFuncoesProdutos::ServicoEstoque& servico, qint64 pk, Decimal vista, Decimal nova)
{
    QSqlDatabase db = servico.Banco();
    try {
        // its commit's answer lost, the alteration is asked for by its transaction's number: told it
        // could not be done, the clerk would alter again a cell whose stock already moved
        funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
            // Check and write are one statement, so no sale can slip in between them. If the user
            // saw 10 and typed 12 while a sale left 9, no row matches and the text names 9.
            // COALESCE lets a seen 0 match a stored NULL.
            const pgdireto::Resultado r = pgdireto::Executa(
                db, QStringLiteral("UPDATE produto_grade SET qtd = $3::numeric WHERE pk = $1::integer AND "
                                   "COALESCE(qtd, 0) = $2::numeric RETURNING codigo_produto"),
                {QString::number(pk), vista.toShortString(), nova.toShortString()});
            if (r.vazio()) {
                // An empty UPDATE has two causes, so the row is read again to tell a deleted cell
                // from a changed one. The comma separator is for the reader only; values sent to
                // the server are formatted without it.
                const pgdireto::Resultado atual = pgdireto::Executa(
                    db, QStringLiteral("SELECT COALESCE(qtd, 0) FROM produto_grade WHERE pk = $1::integer"),
                    {QString::number(pk)});
                if (atual.vazio()) throw Recusada{QStringLiteral("Esta grade foi excluída por outra estação.")};
                throw Recusada{QStringLiteral("A quantidade desta grade mudou para %1 desde que foi lida; confira e altere "
                                              "de novo.").arg(Decimal::fromString(*atual.linhas[0][0]).toShortString(QLatin1Char(',')))};
            }
            // The UPDATE has already run here, so a NULL quantity seen as 0 is now stored as 0.
            // With no difference there is no movement to record.
            if (nova == vista) return;
            UFuncoesProdutos::Movimento m;
            m.codigo = r.linhas[0][0]->toLongLong();
            // The movement is the difference and not the new quantity: from 10 to 12 gives 2, from
            // 10 to 7 gives -3.
            m.variacao = nova - vista;
            m.motivo = QStringLiteral("Alteração de grade - PK %1").arg(pk);
            servico.Movimentar(m);
        });
    } catch (const Recusada& r) {
        return r.mensagem;
    } catch (const std::exception& e) {
        return funcoes::MensagemFalhaGravacao(e, QStringLiteral("Não é Possível Alterar Este Registro !\r") + QString::fromUtf8(e.what()),
                                              {QStringLiteral("a quantidade da grade era alterada"),
                                               QStringLiteral("ela foi alterada e o estoque do produto movido"),
                                               QStringLiteral("a grade e o estoque do produto"), QStringLiteral("alterar de novo"),
                                               {}});
    }
    return {};
}

QString VerificaLote(QSqlDatabase db, const Lote& l, bool modoSerie)
{
    // Trimmed and upper-cased for the comparison with upper(lote), so " ab1 " finds a stored "AB1"
    // or "ab1".
    const QString lote = l.lote.trimmed().toUpper();
    if (modoSerie) {
        // An empty serial skips the query and falls to the next test, which reports it as missing.
        // The first failing check decides the text, so the order of the tests is the order in
        // which the user is told.
        if (!lote.isEmpty() &&
            !pgdireto::Executa(db, QStringLiteral("SELECT 1 FROM produto_lote WHERE upper(lote) = $1 AND pk <> $2::integer"),
                               {lote, QString::number(l.pk)})
                 .vazio())
            return QStringLiteral("Esse  numero de Série já Foi Cadastrado.");
        if (lote.isEmpty()) return QStringLiteral("Lote  não foi informada!");
        if (l.qtd.isZero()) return QStringLiteral("Quantidade  não foi informada!");
        return {};
    }
    if (lote.isEmpty()) return QStringLiteral("Lote  não foi informada!");
    if (!l.validade) return QStringLiteral("Validade  não foi informada!");
    if (l.qtd.isZero()) return QStringLiteral("Quantidade  não foi informada!");
    return {};
}

QString ExcluirLote(QSqlDatabase db, int pk)
{
    try {
        // its commit's answer lost, the deletion is asked for by its transaction's number, not told
        // impossible for a batch that is gone
        funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
            const pgdireto::Resultado r = pgdireto::Executa(
                db, QStringLiteral("SELECT codigo_produto, lote FROM produto_lote WHERE pk = $1::integer"), {QString::number(pk)});
            if (r.vazio()) throw Recusada{QStringLiteral("Nenhum Registro Selecionado Para ExcluSão !")};
            // The document tables are searched by product and batch text, not by the batch's key.
            // The text is compared exactly as stored, without the upper-casing used by
            // VerificaLote.
            const std::vector<pgdireto::Valor> p{r.linhas[0][0], r.linhas[0][1]};
            const QString cond = QStringLiteral(" WHERE codigo_produto = $1::bigint AND lote = $2 ORDER BY numero");
            std::optional<QString> n = NumerosDocumentos(db, QStringLiteral("SELECT DISTINCT numero FROM entrad_lote") + cond, p);
            if (n)
                throw Recusada{QStringLiteral("Existe entrada(s) deste lote, impossivel excluir!\rPara continuar estorne e "
                                              "exclua a entrada! Nº Entrada .: ") + *n};
            n = NumerosDocumentos(db, QStringLiteral("SELECT DISTINCT numero FROM vendas_lote") + cond, p);
            if (n)
                throw Recusada{QStringLiteral("Existe venda(s) deste lote, impossivel excluir!\rPara continuar estorne e "
                                              "exclua a venda! Nº Venda .: ") + *n};
            pgdireto::Executa(db, QStringLiteral("DELETE FROM produto_lote WHERE pk = $1::integer"), {QString::number(pk)});
        });
    } catch (const Recusada& r) {
        return r.mensagem;
    } catch (const std::exception& e) {
        return funcoes::MensagemFalhaGravacao(e, QStringLiteral("Não é Possível Excluir Este Registro !"),
                                              {QStringLiteral("o lote era excluído"), QStringLiteral("ele foi excluído"),
                                               QStringLiteral("os lotes do produto"), QStringLiteral("excluir de novo"), {}});
    }
    return {};
}

// A single UPDATE both checks and writes, so no transaction is opened. Only the expiry and the
// quantity are written, and an absent expiry is stored as NULL. Database errors are not turned
// into text here as they are in AlterarCelula: they reach the caller as exceptions.
QString AlterarLote(QSqlDatabase db, const Lote& l, Decimal vista)
{
    // the sales lower a batch by their own quantities: the typed one is written only over what was seen
    if (!pgdireto::Executa(db,
                           QStringLiteral("UPDATE produto_lote SET validade = $2::date, qtd = $3::numeric WHERE pk = $1::integer "
                                          "AND COALESCE(qtd, 0) = $4::numeric RETURNING pk"),
                           {QString::number(l.pk), l.validade ? pgdireto::Valor(l.validade->toString(Qt::ISODate)) : std::nullopt,
                            l.qtd.toShortString(), vista.toShortString()})
             .vazio())
        return {};
    const pgdireto::Resultado atual =
        pgdireto::Executa(db, QStringLiteral("SELECT COALESCE(qtd, 0) FROM produto_lote WHERE pk = $1::integer"), {QString::number(l.pk)});
    if (atual.vazio()) return QStringLiteral("Este lote foi excluído por outra estação.");
    return QStringLiteral("A quantidade deste lote mudou para %1 desde que foi lida; confira e altere de novo.")
        .arg(Decimal::fromString(*atual.linhas[0][0]).toShortString(QLatin1Char(',')));
}

// A stored NULL reads as 0, the same reading that AlterarCelula compares with, so the result can
// be handed back as its `vista`. Only a missing row gives nullopt.
std::optional<Decimal> QuantidadeCelula(QSqlDatabase db, qint64 pk)
{
    const pgdireto::Resultado r = pgdireto::Executa(
        db, QStringLiteral("SELECT COALESCE(qtd, 0) FROM produto_grade WHERE pk = $1::integer"), {QString::number(pk)});
    if (r.vazio()) return std::nullopt;
    return Decimal::fromString(*r.linhas[0][0]);
}

// The batch counterpart, reading NULL as 0 just as the condition in AlterarLote does.
std::optional<Decimal> QuantidadeLote(QSqlDatabase db, int pk)
{
    const pgdireto::Resultado r = pgdireto::Executa(
        db, QStringLiteral("SELECT COALESCE(qtd, 0) FROM produto_lote WHERE pk = $1::integer"), {QString::number(pk)});
    if (r.vazio()) return std::nullopt;
    return Decimal::fromString(*r.linhas[0][0]);
}

// When both controls are on and the sums differ, only the warning is filled: cells of 10 against
// batches of 8 set no stock. When both give 10, or when only one control is on, estoque takes the
// sum.
Conferencia ConferirQuantidades(QSqlDatabase db, qint64 produto, bool controlaGrade, bool controlaLote)
{
    Conferencia c;
    if (!controlaGrade && !controlaLote) return c;
    // A SELECT without FROM gives exactly one row, and COALESCE turns the NULL sum of no rows into
    // 0, so the result needs no test for emptiness. A controlled product without cells or batches
    // therefore gets a stock of 0.
    const pgdireto::Resultado r = pgdireto::Executa(
        db, QStringLiteral("SELECT (SELECT COALESCE(SUM(qtd), 0) FROM produto_grade WHERE codigo_produto = $1::bigint), "
                           "(SELECT COALESCE(SUM(qtd), 0) FROM produto_lote WHERE codigo_produto = $1::bigint)"),
        {QString::number(produto)});
    const Decimal g = Decimal::fromString(*r.linhas[0][0]);
    const Decimal l = Decimal::fromString(*r.linhas[0][1]);
    if (controlaGrade && controlaLote) {
        if (l < g) c.aviso = QStringLiteral("Quantidade Grade superior que Lote, Verifique!");
        else if (l > g) c.aviso = QStringLiteral("Quantidade Lote superior que Grade, Verifique!");
        else c.estoque = g;
        return c;
    }
    c.estoque = controlaGrade ? g : l;
    return c;
}

}  // namespace grade
