/*
 * Posts, reverses and deletes the movements of the book and answers the inventory registry's
 * questions about repeated lines. Lancar and Estornar both run executar, which differs by movement
 * type only through the row of kMovimentos and by direction only through the flag lancar. Inside
 * one transaction it locks, groups the items by registry number and lot, checks, moves the stock
 * and sets the flag, and an ERecusaLivro thrown on the way ends the work before stock or flag is
 * touched. The checks and the stock update rely on the rows locked before them, so the order of
 * the steps matters.
 */
#include "pharmacy/livro/lancamento_livro.h"

#include "shell/funcoes_sql.h"

#include <QMap>
#include <QSqlQuery>
#include <QVariant>

#include <utility>

namespace farmacia {

const QString kMsgAlteradoOutraEstacao = QStringLiteral(
    "Este lançamento foi alterado em outra estação (lançado ou estornado); consulte-o novamente antes de prosseguir.");
const QString kMsgNaoEncontrado = QStringLiteral("Lançamento não encontrado!");
// The longest accepted lot has exactly this many characters.
const int kLoteMaximo = 20;

namespace {

// The rows of the Parts' forms: messages as the user reads them.
const DescricaoMovimento kMovimentos[] = {
    {Movimento::Entrada, "entrada1_sngpc", "entrada2_sngpc", "quantidade", +1, true, false, true,
     "Está entrada não contem  nenhum produto!", "",
     "Impossivel prosseguir! Já existe uma saida deste medicamento, verifique!", "Lancado com sucesso!",
     "Estornado com sucesso!", "Entrada lançada, impossivel excluir!"},
    {Movimento::Venda, "vendas1_sngpc", "vendas2_sngpc", "qtd", -1, false, true, false,
     "Está entrada não contem  nenhum produto!",
     "Impossível lançar, quantidade de saída maior que a do inventário!", "", "Lancado com sucesso!",
     "Estornado com sucesso!", "Entrada lançada, impossivel excluir!"},
    {Movimento::Perda, "perdas", nullptr, "qtd", -1, false, false, false, "", "", "", "Lancado com sucesso!",
     "Lancado com sucesso!", "Perda lançada, impossivel excluir! Estorne-a antes de excluir."},
};

// The messages hold accented letters, so they are read as UTF-8; a nullptr gives an empty string.
QString txt(const char* s) { return QString::fromUtf8(s); }

struct Par {
    QString nrm;
    QString lote;
    // This order is also the order in which travarLinhas locks the stock. Two postings that share
    // pairs meet them in the same sequence, so neither holds a pair the other needs while waiting
    // for an earlier one.
    bool operator<(const Par& o) const { return std::pair(nrm, lote) < std::pair(o.nrm, o.lote); }
};

struct LinhaEstoque {
    int pk = 0;
    Decimal quantidade;
};

// The check and the stock update work on this sum, not on single items, since several items of a
// movement may name the same pair.
struct Grupo {
    QList<ItemLivro> itens;
    Decimal total;             // the items' quantities summed
    QList<LinhaEstoque> linhas;  // the stock lines of the pair, locked
};

Decimal decimal(const QVariant& v)
{
    // A null quantity counts as zero.
    if (v.isNull()) return {};
    return Decimal::fromString(v.toString());
}

// The text is meant for a NUMERIC cast in SQL, so it keeps the default separator; RecusaQuantidade
// asks for a comma because its text goes to the user.
QString textoQtd(Decimal d) { return d.toShortString(); }

// Step 1: the movement's flag read again under a row lock; it must still be what the list showed.
void travarCabecalho(QSqlDatabase db, const DescricaoMovimento& d, int lancamento, bool lancar)
{
    // When two stations post the same movement, the second waits here for the first to commit,
    // then reads "S" where it expects "N" and is refused. This keeps the stock from being moved
    // twice.
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT COALESCE(lancado, 'N') FROM %1 WHERE lancamento = :pLANC FOR UPDATE")
                         .arg(txt(d.tabela)),
                     {{QStringLiteral(":pLANC"), lancamento}});
    if (!q.next()) throw ERecusaLivro(kMsgNaoEncontrado);
    const QString esperado = lancar ? QStringLiteral("N") : QStringLiteral("S");
    if (q.value(0).toString().trimmed() != esperado) throw ERecusaLivro(kMsgAlteradoOutraEstacao);
}

// Step 2: the items (locked with the header they belong to).
QList<ItemLivro> lerItens(QSqlDatabase db, const DescricaoMovimento& d, int lancamento, bool travar)
{
    // Each variant of the query yields the same ten columns in the same order, with nulls or 0
    // where a table lacks one, so a single loop reads them all. For a sale it becomes "SELECT pk,
    // nrm, lote, qtd, descricao, apresentacao, NULL::integer, un, NULL::date, 0 FROM
    // vendas2_sngpc".
    QString sql;
    if (d.tabelaItens) {
        const bool entrada = d.tipo == Movimento::Entrada;
        sql = QStringLiteral("SELECT pk, nrm, lote, %1, %2, apresentacao, %3, un, %4, %5 FROM %6 "
                             "WHERE lancamento = :pLANC ORDER BY pk")
                  .arg(txt(d.colunaQtd), entrada ? QStringLiteral("nome_produto") : QStringLiteral("descricao"),
                       entrada ? QStringLiteral("classe_terapeutica") : QStringLiteral("NULL::integer"),
                       entrada ? QStringLiteral("validade") : QStringLiteral("NULL::date"),
                       entrada ? QStringLiteral("COALESCE(codigo_barra, 0)") : QStringLiteral("0"),
                       txt(d.tabelaItens));
    } else {
        // A loss is its own single item, so its lancamento stands in as the pk.
        sql = QStringLiteral("SELECT lancamento, nrm, lote, qtd, NULL::text, NULL::text, NULL::integer, un, NULL::date, 0 "
                             "FROM perdas WHERE lancamento = :pLANC");
    }
    if (travar) sql += QStringLiteral(" FOR UPDATE");
    QSqlQuery q(db);
    funcoes::Executa(q, sql, {{QStringLiteral(":pLANC"), lancamento}});
    QList<ItemLivro> itens;
    while (q.next()) {
        ItemLivro i;
        i.pk = q.value(0).toInt();
        i.nrm = q.value(1).toString();
        i.lote = q.value(2).toString();
        i.quantidade = decimal(q.value(3));
        i.descricao = q.value(4).toString();
        i.apresentacao = q.value(5).toString();
        i.classeTerapeutica = q.value(6);
        i.un = q.value(7);
        i.validade = q.value(8);
        i.codigoBarra = q.value(9).toLongLong();
        itens.append(i);
    }
    return itens;
}

// Step 3: the items by pair, each pair's stock lines locked in key order (the pairs sorted).
QMap<Par, Grupo> travarLinhas(QSqlDatabase db, const QList<ItemLivro>& itens)
{
    QMap<Par, Grupo> grupos;
    for (const ItemLivro& i : itens) {
        // The first item of a pair creates its group and later ones add to it: quantities 2 and 3
        // of the same lot give one group with two items and a total of 5.
        Grupo& g = grupos[Par{i.nrm, i.lote}];
        g.itens.append(i);
        g.total += i.quantidade;
    }
    QSqlQuery q(db);
    // Walks the map in key order, which fixes the lock order. A pair without stock lines keeps an
    // empty list and locks nothing.
    for (auto it = grupos.begin(); it != grupos.end(); ++it) {
        funcoes::Executa(q,
                         QStringLiteral("SELECT pk, quantidade FROM inventario WHERE nrm = :pNRM AND lote = :pLOTE "
                                        "ORDER BY pk FOR UPDATE"),
                         {{QStringLiteral(":pNRM"), it.key().nrm}, {QStringLiteral(":pLOTE"), it.key().lote}});
        while (q.next()) it->linhas.append(LinhaEstoque{q.value(0).toInt(), decimal(q.value(1))});
    }
    return grupos;
}

// Step 4: every refusal, before anything changes.
void conferir(const DescricaoMovimento& d, const QMap<Par, Grupo>& grupos, bool lancar)
{
    for (auto it = grupos.cbegin(); it != grupos.cend(); ++it) {
        // Holds for each movement type and in both directions, because the later steps use only
        // the first line of the pair.
        if (it->linhas.size() > 1)
            throw ERecusaLivro(QStringLiteral("O medicamento de registro %1, lote %2, tem %3 linhas no inventário. "
                                              "Deixe uma só linha deste lote no inventário antes de prosseguir.")
                                   .arg(it.key().nrm, it.key().lote)
                                   .arg(it->linhas.size()));
        // Asked only when an entry is posted, as that is what can create a stock line; a reversal
        // is not held up by the text of a lot.
        if (d.tipo == Movimento::Entrada && lancar) {
            if (it.key().nrm.trimmed().isEmpty())
                throw ERecusaLivro(QStringLiteral("Nº Reg. medicamento não foi Preenchido!"));
            if (const QString r = RecusaLote(it.key().lote); !r.isEmpty()) throw ERecusaLivro(r);
        }
        const bool confere = lancar ? d.confereLancar : d.confereEstornar;
        if (!confere) continue;
        // A pair without a line counts as zero stock, so a checked movement that takes stock out
        // of it is refused.
        const Decimal estoque = it->linhas.isEmpty() ? Decimal() : it->linhas.first().quantidade;
        // Two sale items of 3 and 4 from one lot give 7 * -1 = -7. Against a stock of 5 that
        // leaves -2 and the sale is refused, although each item alone would have fitted.
        const Decimal movimento = lancar ? it->total * d.sinal : it->total * -d.sinal;
        if ((estoque + movimento).isNegative())
            throw ERecusaLivro(txt(lancar ? d.msgSaldoLancar : d.msgSaldoEstornar));
    }
}

// Step 5: the stock moved relatively; a pair without a line gets one when the movement makes it.
void moverEstoque(QSqlDatabase db, const DescricaoMovimento& d, const QMap<Par, Grupo>& grupos, bool lancar)
{
    QSqlQuery q(db);
    for (auto it = grupos.cbegin(); it != grupos.cend(); ++it) {
        // Has to match the amount conferir tested. An entry of 10 moves +10 when posted and 10 *
        // -1 = -10 when reversed, so the two cancel out.
        const Decimal movimento = lancar ? it->total * d.sinal : it->total * -d.sinal;
        if (!it->linhas.isEmpty()) {
            // The sum is made in the database on the line locked by travarLinhas, so the change is
            // added to the stored stock instead of overwriting it with a value read earlier.
            funcoes::Executa(q, QStringLiteral("UPDATE inventario SET quantidade = quantidade + CAST(:pQTD AS NUMERIC) "
                                               "WHERE pk = :pPK"),
                             {{QStringLiteral(":pQTD"), textoQtd(movimento)},
                              {QStringLiteral(":pPK"), it->linhas.first().pk}});
        } else if (lancar && d.criaLinha) {
            // The items come in pk order, so the first recorded item of the pair describes the new
            // line, while the quantity is the total of the group. Only Entrada has criaLinha set;
            // in the other cases a pair without a line moves no stock.
            const ItemLivro& i = it->itens.first();
            funcoes::Executa(
                q,
                QStringLiteral("INSERT INTO inventario (nrm, descricao, quantidade, lote, classe_terapeutica, apresentacao, "
                               "un, validade, codigo_barra) VALUES (:pNRM, :pDES, CAST(:pQTD AS NUMERIC), :pLOTE, :pCT, "
                               ":pAP, :pUN, :pVAL, :pCOD)"),
                {{QStringLiteral(":pNRM"), i.nrm},
                 {QStringLiteral(":pDES"), i.descricao},
                 {QStringLiteral(":pQTD"), textoQtd(movimento)},
                 {QStringLiteral(":pLOTE"), i.lote},
                 {QStringLiteral(":pCT"), i.classeTerapeutica},
                 {QStringLiteral(":pAP"), i.apresentacao},
                 {QStringLiteral(":pUN"), i.un},
                 {QStringLiteral(":pVAL"), i.validade},
                 {QStringLiteral(":pCOD"), i.codigoBarra}});
        }
    }
}

// Step 6: the movement's new state.
void marcar(QSqlDatabase db, const DescricaoMovimento& d, int lancamento, bool lancar)
{
    // Written in the transaction that moves the stock, so flag and stock change together. Both
    // travarCabecalho and marcado depend on this value.
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("UPDATE %1 SET lancado = :pLANCADO WHERE lancamento = :pLANC").arg(txt(d.tabela)),
                     {{QStringLiteral(":pLANCADO"), lancar ? QStringLiteral("S") : QStringLiteral("N")},
                      {QStringLiteral(":pLANC"), lancamento}});
}

bool mesmosItens(const QList<ItemLivro>& a, const QList<ItemLivro>& b)
{
    // Compares only what decides the stock movement: pair and quantity, position by position. A
    // change to another column does not count as a difference.
    if (a.size() != b.size()) return false;
    for (qsizetype k = 0; k < a.size(); ++k)
        if (a[k].nrm != b[k].nrm || a[k].lote != b[k].lote || a[k].quantidade != b[k].quantidade) return false;
    return true;
}

// The movement's flag is the one the posting or the reversal leaves (read after a commit whose
// answer was lost).
bool marcado(QSqlDatabase db, const DescricaoMovimento& d, int lancamento, bool lancar)
{
    // Must look for the same value that marcar writes for this direction.
    return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(lancado, 'N') FROM %1 WHERE lancamento = :pLANC").arg(txt(d.tabela)),
                             {{QStringLiteral(":pLANC"), lancamento}}, db)
               .toString()
               .trimmed() == (lancar ? QLatin1String("S") : QLatin1String("N"));
}

QString executar(QSqlDatabase db, Movimento tipo, int lancamento, bool lancar)
{
    // Refers to a row of the constant table, so both lambdas can capture it by reference.
    const DescricaoMovimento& d = Descricao(tipo);
    // a commit whose answer was lost is read back by the movement's flag: told as done, the clerk
    // neither posts again (refused as changed elsewhere) nor reverses what went through
    funcoes::EmTransacaoConferida(db, [&] {
        QList<ItemLivro> itens;
        QMap<Par, Grupo> grupos;
        if (d.tabelaItens) {
            // header, items, then the stock lines
            travarCabecalho(db, d, lancamento, lancar);
            // Read after the header is locked; IncluirItem and ExcluirItem take that same lock, so
            // they cannot change the list until this transaction ends.
            itens = lerItens(db, d, lancamento, true);
            if (itens.isEmpty()) throw ERecusaLivro(txt(d.msgSemItens));
            grupos = travarLinhas(db, itens);
        } else {
            // a loss locks the stock line first and then itself; what it moves is read again under its lock
            itens = lerItens(db, d, lancamento, false);
            // The loss is its own item, so an empty result means that the movement itself is gone.
            if (itens.isEmpty()) throw ERecusaLivro(kMsgNaoEncontrado);
            grupos = travarLinhas(db, itens);
            travarCabecalho(db, d, lancamento, lancar);
            // Between the first read and the header lock another station may have edited the loss.
            // The groups were built from the first read, so a different pair or quantity would
            // move the wrong stock.
            if (!mesmosItens(itens, lerItens(db, d, lancamento, false))) throw ERecusaLivro(kMsgAlteradoOutraEstacao);
        }
        // Runs after the locks, so the balances it checks cannot change before moverEstoque uses
        // them.
        conferir(d, grupos, lancar);
        moverEstoque(db, d, grupos, lancar);
        marcar(db, d, lancamento, lancar);
    }, [&] { return marcado(db, d, lancamento, lancar); });
    return txt(lancar ? d.msgLancado : d.msgEstornado);
}

}  // namespace

const DescricaoMovimento& Descricao(Movimento tipo)
{
    // Searches by type, so the order of the rows is free, except that a type without a row falls
    // back to the first one, Entrada. A new Movimento therefore needs its own row in kMovimentos.
    for (const DescricaoMovimento& d : kMovimentos)
        if (d.tipo == tipo) return d;
    return kMovimentos[0];
}

QString RecusaLote(const QString& lote)
{
    if (lote.trimmed().isEmpty()) return QStringLiteral("Lote não foi Preenchido!");
    // The trim above serves only the test for emptiness; the length counts spaces too. With the
    // limit of 20, a lot of 20 characters passes and one of 21 is refused.
    if (lote.size() > kLoteMaximo)
        return QStringLiteral("O lote %1 tem mais de %2 caracteres, o que o SNGPC não aceita!").arg(lote).arg(kLoteMaximo);
    return {};
}

QString RecusaQuantidade(const QString& texto)
{
    bool ok = false;
    const Decimal q = Decimal::fromString(texto.trimmed(), &ok);
    // "1,5" cut to no decimals is 1, which differs from 1.5, so it is refused. A text that is no
    // number returns empty as well, so an empty answer does not prove that a number was typed.
    if (!ok || q == q.truncateTo(0)) return {};
    return QStringLiteral("A quantidade %1 não é inteira; o SNGPC aceita apenas quantidades inteiras!")
        .arg(q.toShortString(QLatin1Char(',')));
}

QString Lancar(QSqlDatabase db, Movimento tipo, int lancamento) { return executar(db, tipo, lancamento, true); }

QString Estornar(QSqlDatabase db, Movimento tipo, int lancamento) { return executar(db, tipo, lancamento, false); }

void Excluir(QSqlDatabase db, Movimento tipo, int lancamento)
{
    const DescricaoMovimento& d = Descricao(tipo);
    funcoes::EmTransacao(db, [&] {
        QSqlQuery q(db);
        // The lock keeps a posting from slipping in between the test of the flag and the deletes.
        funcoes::Executa(q,
                         QStringLiteral("SELECT COALESCE(lancado, 'N') FROM %1 WHERE lancamento = :pLANC FOR UPDATE")
                             .arg(txt(d.tabela)),
                         {{QStringLiteral(":pLANC"), lancamento}});
        if (!q.next()) throw ERecusaLivro(QStringLiteral("Nenhum registro selecionado para exclusão!"));
        if (q.value(0).toString().trimmed() == QLatin1String("S")) throw ERecusaLivro(txt(d.msgExcluirLancado));
        // Items and header go in one transaction, so neither is left without the other. A loss has
        // no items table and skips this step.
        if (d.tabelaItens)
            funcoes::Executa(q, QStringLiteral("DELETE FROM %1 WHERE lancamento = :pLANC").arg(txt(d.tabelaItens)),
                             {{QStringLiteral(":pLANC"), lancamento}});
        funcoes::Executa(q, QStringLiteral("DELETE FROM %1 WHERE lancamento = :pLANC").arg(txt(d.tabela)),
                         {{QStringLiteral(":pLANC"), lancamento}});
    });
}

QStringList ParesRepetidos(QSqlDatabase db)
{
    QSqlQuery q(db);
    // Lists the pairs that conferir would refuse for having more than one line. Nulls are left out
    // because GROUP BY would gather them into one group, while the posting's "nrm = :pNRM" never
    // matches a null.
    funcoes::Executa(q, QStringLiteral("SELECT nrm, lote FROM inventario WHERE nrm IS NOT NULL AND lote IS NOT NULL "
                                       "GROUP BY nrm, lote HAVING COUNT(*) > 1 ORDER BY nrm, lote"));
    QStringList pares;
    while (q.next()) pares << q.value(0).toString() + QStringLiteral(" / ") + q.value(1).toString();
    return pares;
}

QString RecusaLinhaInventario(QSqlDatabase db, const QString& nrm, const QString& lote, int pkProprio)
{
    // Leaving out the edited line's own pk lets it be saved again under its unchanged pair.
    const QVariant outra = funcoes::ValorSQL(
        QStringLiteral("SELECT pk FROM inventario WHERE nrm = :pNRM AND lote = :pLOTE AND pk <> :pPK LIMIT 1"),
        {{QStringLiteral(":pNRM"), nrm}, {QStringLiteral(":pLOTE"), lote}, {QStringLiteral(":pPK"), pkProprio}}, db);
    // An invalid value means that no other line holds the pair.
    if (!outra.isValid()) return {};
    return QStringLiteral("O lote %1 do medicamento de registro %2 já está no inventário!").arg(lote, nrm);
}

std::optional<ProdutoInventario> ProdutoParaInventario(QSqlDatabase db, qint64 codigo)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT codigo, nrm, nome, apresentacao, un, classe_terapeutica FROM produtos "
                                       "WHERE codigo = :nCod AND ativo = true"),
                     {{QStringLiteral(":nCod"), codigo}});
    if (!q.next()) return std::nullopt;
    // Position 0 is the code the caller already has. The values stay QVariants, so a null column
    // remains null, and un is the product's own unit text, not the code made by
    // UnidadeDoInventario.
    return ProdutoInventario{q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
}

}  // namespace farmacia
