/*
 * Runs the product form's side queries: the product row, price tables, sizes and colours, new
 * batches and the record page's lists. The functions share no changing state and take the
 * connection on each call. The lists are driven by one constant table that gives each Lista value
 * its SELECT, its table and its key. Callers get the SELECT as text and bind :nCOD themselves,
 * while deletions go through ExcluirDaLista, which takes only the key's value from outside.
 */
#include "products/paginas_cadastro.h"

#include "platform/exception.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace paginas_cadastro {

std::optional<QSqlRecord> LerProduto(QSqlDatabase db, qint64 codigo)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT * FROM produtos WHERE codigo = :c"), {{QStringLiteral(":c"), codigo}});
    if (!q.next()) return std::nullopt;
    // The record holds field values, not just column names, because next() has placed the query on
    // a row; it remains usable after the query is gone.
    return q.record();
}

QStringList NomesTabelasPreco(QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT nome FROM nome_tabela_preco ORDER BY nome"), {});
    QStringList r;
    while (q.next()) r << q.value(0).toString();
    return r;
}

std::vector<PrecoTabela> PrecosDasTabelas(QSqlDatabase db, qint64 produto)
{
    QSqlQuery q(db);
    // Has to be set before the query runs. NUMERIC values then arrive as text; read as doubles, a
    // price with many digits could lose its last ones.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, QStringLiteral("SELECT pk, tabela, preco, qtd FROM tabela_preco_produtos WHERE codigo_produto = :c "
                                       "ORDER BY pk"),
                     {{QStringLiteral(":c"), produto}});
    std::vector<PrecoTabela> r;
    while (q.next()) {
        // Keeps NULL apart from empty text, since toString() on a NULL would give "". A NULL qtd
        // becomes an invalid QVariant and 1.50 becomes the text "1.50".
        const auto texto = [&](int c) { return q.value(c).isNull() ? QVariant() : QVariant(q.value(c).toString()); };
        r.push_back({q.value(0), q.value(1).toString(), texto(2), texto(3)});
    }
    return r;
}

namespace {

// The statement must give the code first and the name second, and the picture third when comImagem
// is true. Without that flag column 2 is not read, so a two-column SELECT is enough.
std::vector<Opcao> opcoes(QSqlDatabase db, const QString& sql, bool comImagem)
{
    QSqlQuery q(db);
    funcoes::Executa(q, sql);
    std::vector<Opcao> r;
    while (q.next()) r.push_back({q.value(0), q.value(1).toString(), comImagem ? q.value(2).toByteArray() : QByteArray()});
    return r;
}

struct DeclaracaoLista {
    const char* consulta;
    const char* tabela;  // "" when the list deletes nothing
    const char* chave;
};

// The enum value is the index into the table, unchecked, so the entries must stay in the order of
// Lista: Historico is 2 and picks the third entry, produtos_estoque. A value added to the enum
// needs its entry at the same position, or the later lists would read, and delete from, the wrong
// table. The table is static, so the returned reference stays valid.
const DeclaracaoLista& declaracao(Lista l)
{
    static const DeclaracaoLista d[] = {
        {"SELECT pk, codigo_fornecedor, nome_fornecedor, codigo_produto_fornecedor FROM produto_fornecedor "
         "WHERE codigo_produto = :nCOD",
         "produto_fornecedor", "pk"},
        {"SELECT chave, un_entrada, qtd_entrada, un, qtd, operacao FROM produtos_conversao_un WHERE codigo_produto = :nCOD",
         "produtos_conversao_un", "chave"},
        {"SELECT lancamento, data, qtd_antiga, qtd_nova, motivo, nome_usuario, cupom, justificativa FROM produtos_estoque "
         "WHERE codigo_produto = :nCOD",
         "", "lancamento"},
        {"SELECT codigo, codigo_imagem, data FROM produtos_imagens WHERE codigo_produto = :nCOD", "produtos_imagens", "codigo"},
        {"SELECT pg.pk, pg.codigo_tamanho, pg.qtd, pg.codigo_cor, pg.codigo_barras, (SELECT nome FROM cores WHERE codigo = "
         "pg.codigo_cor) AS nome FROM produto_grade pg WHERE pg.codigo_produto = :nCOD",
         "", "pk"},
        {"SELECT pk, lote, validade, qtd FROM produto_lote WHERE codigo_produto = :nCOD", "", "pk"},
        {"SELECT pk, codigo_produto_kit, nome_produto_kit, custo, custo_total, qtd, ml, preco_vista, preco_vista_total, juros, "
         "preco_prazo, preco_prazo_total FROM produtos_kit WHERE codigo_produto = :nCOD",
         "", "pk"},
    };
    return d[static_cast<int>(l)];
}

}  // namespace

std::vector<Opcao> Tamanhos(QSqlDatabase db)
{
    return opcoes(db, QStringLiteral("SELECT codigo, nome FROM tamanhos ORDER BY codigo"), false);
}

std::vector<Opcao> Cores(QSqlDatabase db)
{
    return opcoes(db, QStringLiteral("SELECT codigo, nome, imagem FROM cores ORDER BY codigo"), true);
}

// The quantity travels as decimal text and is cast to NUMERIC by the server, so it never passes
// through a double. A batch without an expiry date binds a null that still has the date type.
// Nothing is validated here.
void IncluirLote(QSqlDatabase db, const grade::Lote& l)
{
    // its answer lost, the batch is found by its new key and not written twice (its quantity then
    // counted twice against the product's stock)
    funcoes::InsereConferido(db,
                             QStringLiteral("INSERT INTO produto_lote (codigo_produto, lote, validade, qtd) VALUES (:c, :l, :v, "
                                            "CAST(:q AS NUMERIC)) RETURNING pk"),
                             {{QStringLiteral(":c"), l.produto},
                              {QStringLiteral(":l"), l.lote},
                              {QStringLiteral(":v"), l.validade ? QVariant(*l.validade) : QVariant(QMetaType(QMetaType::QDate))},
                              {QStringLiteral(":q"), l.qtd.toShortString()}},
                             QStringLiteral("produto_lote"), QStringLiteral("pk"));
}

QString ConsultaDaLista(Lista l) { return QString::fromUtf8(declaracao(l).consulta); }
QString TabelaDaLista(Lista l) { return QString::fromLatin1(declaracao(l).tabela); }
// The key is given even for lists that delete nothing: Historico answers "lancamento" here while
// its table is "". Test the table, not the key, to know whether a list can delete.
QString ChaveDaLista(Lista l) { return QString::fromLatin1(declaracao(l).chave); }

void ExcluirDaLista(QSqlDatabase db, Lista l, const QVariant& chave)
{
    const DeclaracaoLista& d = declaracao(l);
    // The table name is never a null pointer, so its first character is tested. Without this stop
    // the statement below would be built with no table name.
    if (!*d.tabela) throw Exception(QStringLiteral("Esta lista não exclui registros."));
    // Table and column names cannot be bound as parameters, so they are put into the text, from
    // the constant table alone; the key's value is bound. Galeria with key 15 runs "DELETE FROM
    // produtos_imagens WHERE codigo = :k" with 15 as :k.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :k").arg(QString::fromLatin1(d.tabela), QString::fromLatin1(d.chave)),
                        {{QStringLiteral(":k"), chave}}, db);
}

}  // namespace paginas_cadastro
