/*
 * Looks up stock lines and products for the item windows, and adds or deletes the items of a
 * movement. The lookups take no lock and return nullopt when no row matches. Both writes first
 * call prenderAberto inside their own transaction, which locks the movement's header row, the same
 * row that posting and reversal lock. Table names come from Descricao, so the item functions need
 * a movement type that has an items table, which Perda has not.
 */
#include "pharmacy/livro/itens_livro.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace farmacia {

namespace {

// The movement is still unposted, held against a posting meanwhile.
void prenderAberto(QSqlDatabase db, Movimento tipo, int lancamento)
{
    // Reads the flag and locks the row in one statement, so a posting that wants the same header
    // waits until this transaction ends. It has to be called inside a transaction, since the lock
    // would otherwise end with the statement.
    const QVariant l = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(lancado, 'N') FROM %1 WHERE lancamento = :pL FOR UPDATE")
                                             .arg(QString::fromLatin1(Descricao(tipo).tabela)),
                                         {{QStringLiteral(":pL"), lancamento}}, db);
    // A header that no longer exists yields an empty text, which is not "N" either, so it is
    // refused with the same message.
    if (l.toString() != QLatin1String("N")) throw ERecusaLivro(kMsgAlteradoOutraEstacao);
}

}  // namespace

std::optional<LinhaDoCodigo> LinhaInventarioDoCodigo(QSqlDatabase db, qint64 codigo)
{
    QSqlQuery q(db);
    // Several lots can share a product code; the one with the lowest pk is taken.
    funcoes::Executa(q, QStringLiteral("SELECT codigo_barra, nrm, descricao, classe_terapeutica, apresentacao, un FROM inventario "
                                       "WHERE codigo_barra = :nCod ORDER BY pk LIMIT 1"),
                     {{QStringLiteral(":nCod"), codigo}});
    if (!q.next()) return std::nullopt;
    return LinhaDoCodigo{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                         q.value(5).toString()};
}

QString UnidadeDoInventario(const QString& unidadeProduto)
{
    // Trimmed and upper-cased first, so " cx" also gives "1".
    const QString u = unidadeProduto.trimmed().toUpper();
    if (u == QLatin1String("CX")) return QStringLiteral("1");
    if (u == QLatin1String("FR")) return QStringLiteral("2");
    return {};
}

namespace {

// The stock line by one key, else the active product by the same key (one statement).
std::optional<MedicamentoCompra> medicamentoPor(QSqlDatabase db, const QString& colunaInventario, const QString& colunaProduto,
                                                const QVariant& chave)
{
    // Both sources are joined with a rank: origem 0 for a stock line, 1 for a product. Sorting by
    // it before LIMIT 1 makes a product count only when no stock line has the key. The casts to
    // text give both halves of the UNION matching column types. The column names are spliced in,
    // so callers pass fixed names only.
    QSqlQuery q(db);
    funcoes::Executa(
        q,
        QStringLiteral("SELECT * FROM (SELECT 0 AS origem, i.pk AS ordem, COALESCE(i.codigo_barra, 0), i.nrm, i.descricao, "
                       "i.classe_terapeutica::text, i.apresentacao, i.un::text FROM inventario i WHERE i.%1 = :pK "
                       "UNION ALL SELECT 1, p.codigo, p.codigo, p.nrm, p.nome, p.classe_terapeutica::text, p.apresentacao, "
                       "p.un FROM produtos p WHERE p.%2 = :pK2 AND p.ativo = true) m ORDER BY origem, ordem LIMIT 1")
            .arg(colunaInventario, colunaProduto),
        {{QStringLiteral(":pK"), chave}, {QStringLiteral(":pK2"), chave}});
    if (!q.next()) return std::nullopt;
    MedicamentoCompra m;
    m.codigo = q.value(2).toLongLong();
    m.nrm = q.value(3).toString();
    m.descricao = q.value(4).toString();
    m.classeTerapeutica = q.value(5).toString();
    m.apresentacao = q.value(6).toString();
    // A stock line already holds the inventory's unit code and is taken as it is; a product holds
    // unit text such as "CX" and has to be translated to "1".
    m.un = q.value(0).toInt() == 0 ? q.value(7).toString() : UnidadeDoInventario(q.value(7).toString());
    return m;
}

}  // namespace

std::optional<MedicamentoCompra> MedicamentoDoCodigo(QSqlDatabase db, qint64 codigo)
{
    // A posted entry without a product code leaves 0 in the codigo_barra of the stock line it
    // makes, so a search for 0 would bring up an unrelated medicine.
    if (codigo <= 0) return std::nullopt;
    return medicamentoPor(db, QStringLiteral("codigo_barra"), QStringLiteral("codigo"), codigo);
}

std::optional<MedicamentoCompra> MedicamentoDoRegistro(QSqlDatabase db, const QString& nrm)
{
    if (nrm.trimmed().isEmpty()) return std::nullopt;
    return medicamentoPor(db, QStringLiteral("nrm"), QStringLiteral("nrm"), nrm.trimmed());
}

std::optional<LinhaDoLote> LinhaInventarioDoLote(QSqlDatabase db, const QString& nrm, const QString& lote)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT descricao, apresentacao, un, classe_terapeutica FROM inventario "
                                       "WHERE nrm = :nN AND lote = :nL"),
                     {{QStringLiteral(":nN"), nrm}, {QStringLiteral(":nL"), lote}});
    // Only one row is read, as the book works with a single line per registry number and lot.
    if (!q.next()) return std::nullopt;
    return LinhaDoLote{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()};
}

std::optional<LoteDoRegistro> PrimeiroLoteDoRegistro(QSqlDatabase db, const QString& nrm)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT nrm, lote, un FROM inventario WHERE nrm = :nCod ORDER BY pk LIMIT 1"),
                     {{QStringLiteral(":nCod"), nrm}});
    if (!q.next()) return std::nullopt;
    return LoteDoRegistro{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

Decimal EstoqueDoLote(QSqlDatabase db, const QString& nrm, const QString& lote)
{
    // Adds up the lines of the pair where a posting would refuse more than one; COALESCE turns the
    // empty sum into 0.
    return Decimal::fromString(
        funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(SUM(quantidade), 0) FROM inventario WHERE nrm = :nN AND lote = :nL"),
                          {{QStringLiteral(":nN"), nrm}, {QStringLiteral(":nL"), lote}}, db)
            .toString());
}

std::vector<ItemGravado> ItensDoMovimento(QSqlDatabase db, Movimento tipo, const QStringList& colunas, int lancamento)
{
    // The column names become part of the SQL text, so they must be fixed names, and at least one
    // is needed for the statement to be valid.
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT pk, %1 FROM %2 WHERE lancamento = :pL ORDER BY pk")
                            .arg(colunas.join(QStringLiteral(", ")), QString::fromLatin1(Descricao(tipo).tabelaItens)),
                     {{QStringLiteral(":pL"), lancamento}});
    std::vector<ItemGravado> r;
    while (q.next()) {
        ItemGravado i{q.value(0).toInt(), {}};
        // The pk sits at position 0, so the asked column c is found at c + 1.
        for (int c = 0; c < colunas.size(); ++c) i.valores << q.value(c + 1);
        r.push_back(std::move(i));
    }
    return r;
}

void IncluirItem(QSqlDatabase db, Movimento tipo, int lancamento, const std::vector<ValorItem>& valores)
{
    // Columns, markers and parameters grow in step, with lancamento always first as :p0. A single
    // numeric column qtd gives "lancamento, qtd" and ":p0, CAST(:p1 AS NUMERIC)". The caller's
    // values must not name lancamento again.
    QStringList cols{QStringLiteral("lancamento")}, marcas{QStringLiteral(":p0")};
    funcoes::Parametros p{{QStringLiteral(":p0"), lancamento}};
    for (size_t i = 0; i < valores.size(); ++i) {
        const QString marca = QStringLiteral(":p%1").arg(i + 1);
        cols << valores[i].coluna;
        marcas << (valores[i].numerico ? QStringLiteral("CAST(%1 AS NUMERIC)").arg(marca) : marca);
        p.push_back({marca, valores[i].valor});
    }
    // its commit's answer may be lost: the row is then looked for by its key, so that a second try
    // does not book the medicine twice
    const QString tabela = QString::fromLatin1(Descricao(tipo).tabelaItens);
    // Declared outside both lambdas because the second one checks the key that the first one
    // received from RETURNING.
    QVariant pk;
    funcoes::EmTransacaoConferida(
        db,
        [&] {
            prenderAberto(db, tipo, lancamento);
            pk = funcoes::ValorSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING pk")
                                       .arg(tabela, cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                                   p, db);
        },
        [&] {
            // Without a key the INSERT never answered, so there is no row to look for.
            return pk.isValid() && !pk.isNull() &&
                   funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM %1 WHERE pk = :pPK").arg(tabela), {{QStringLiteral(":pPK"), pk}}, db)
                       .isValid();
        });
}

void ExcluirItem(QSqlDatabase db, Movimento tipo, int lancamento, int pk)
{
    funcoes::EmTransacao(db, [&] {
        prenderAberto(db, tipo, lancamento);
        // The condition on lancamento keeps the delete within the movement whose header is locked;
        // the pk of an item from another movement deletes nothing.
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE pk = :pPK AND lancamento = :pL")
                                .arg(QString::fromLatin1(Descricao(tipo).tabelaItens)),
                            {{QStringLiteral(":pPK"), pk}, {QStringLiteral(":pL"), lancamento}}, db);
    });
}

}  // namespace farmacia
