/*
 * Copies one stored sale into a station's work tables so that it can be finished there as another
 * sale. The source header is read first to tell whether the sale was reversed, which decides the
 * columns left out. Column lists are then built from what the source and work tables have in
 * common, and one transaction clears the work tables and fills them with INSERT ... SELECT, header
 * first, then items, then the side tables. The source rows are only read. Failures derived from
 * std::exception come back as text in the result, prefixed with the table being copied when they
 * are not an EVenda.
 */
#include "sales/posting/duplicacao.h"

#include "cash/contexto_caixa.h"
#include "platform/pg/pgdireto.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"

#include <QSet>

namespace UFuncoesVendas {

namespace {

// The work table's columns the source also has, less the excluded ones.
QStringList Copiadas(QSqlDatabase db, const QString& destino, const QString& origem, const QSet<QString>& fora)
{
    // The result follows the work table's column order. Callers use the same list for the INSERT
    // and the SELECT, so each value lands in the column of its own name even if the two tables
    // order theirs differently.
    const QStringList o = sql::Colunas(db, origem);
    QStringList r;
    for (const QString& c : sql::Colunas(db, destino))
        if (!fora.contains(c) && o.contains(c)) r << c;
    return r;
}

// Turns a comma-separated list into a set of trimmed, lower-case names: "PK, NUMERO" gives pk and
// numero. Set lookups are case-sensitive, so later removals must use lower case too.
QSet<QString> Nomes(const char* lista)
{
    QSet<QString> s;
    for (const QString& n : QString::fromLatin1(lista).split(QLatin1Char(','), Qt::SkipEmptyParts))
        s.insert(n.trimmed().toLower());
    return s;
}

}  // namespace

ResultadoDuplicacao Duplicar(QSqlDatabase db, int numero, int estacao, int numeroCaixa)
{
    ResultadoDuplicacao res;
    const QString n = QString::number(numero);
    // Names the source table being copied, for the error message; it stays empty until the first
    // INSERT is due.
    QString origem;
    try {
        const TabelasVenda t(estacao);
        const auto h = pgdireto::Executa(db, QStringLiteral("SELECT lancado FROM vendas1 WHERE numero = $1::integer"), {n});
        if (h.vazio()) throw EVenda(QStringLiteral("Venda de  nº ") + n + QStringLiteral(" não foi localizada, verifique!"));
        // Only 'N', trimmed and in either case, counts as reversed. A null, or the 'E' left by an
        // automatic reversal, takes the path that drops the origin links.
        const bool estornada = h.linhas[0][0] && h.linhas[0][0]->trimmed().toUpper() == QLatin1String("N");

        // NUMERO, ESTACAO, NUMERO_CAIXA, EMISSAO, HORA and LANCADO must stay listed: the header
        // INSERT names them itself, and PostgreSQL rejects a column named twice. The others are
        // left to the work table's defaults.
        QSet<QString> foraCab = Nomes("NUMERO, DOCUMENTO, EMISSAO, RECEBER, NOME_USUARIO, LANCADO, ESTACAO, "
                                      "NUMERO_PROTOCOLO, CREDITO_COMPRA_GERADO, HORA, XML_GERADO, POSSUI_NOTA, "
                                      "XML_TRANSMITIDO, XML_CANCELADO, PROTOCOLO_NFCE, CHAVE_NFCE, NUMERO_CFE, "
                                      "CHAVE_CFE, CODIGO_AGENDA, USAR_CASHBACK, NUMERO_CAIXA, SEQUENCIA_DIA, "
                                      // the table, room or web order the source settled: the copy
                                      // is a sale of the counter, which must not settle it again
                                      "NUMERO_MESA");
        // NOME_PRODUTO is here because the item INSERT computes it, not because it is dropped.
        QSet<QString> foraItens = Nomes(
            "PK, DEVOLVIDO, DATA_DEVOLUCAO, QTD_DEVOLVIDA, CREDITO_COMPRA_GERADO, ESTACAO, NUMERO_PEDIDO, "
            "NUMERO_ITEM_PEDIDO, CODIGO_CLIENTE_CREDITO_GERADO, ESTORNADO, DATA_ESTORNADO, NUM_ITEM, "
            "CODIGO_CREDITO_PDV, PK_ORCAMENTOS2, PUXOU_CONDICIONAL, PK_CONDICIONAL2, NUMERO_CONDICIONAL1, "
            "PUXOU_ORCAMENTO, NUMERO_CONDICIONAL, NUMERO_ORCAMENTOS1, RATEIO_DESCONTO, NUMERO_OS1, PK_OS2, "
            "DESCRICAO_COMPLETA_LINHA, NOME_PRODUTO, NUMERO, CREDITO_CARTAO_GERADO");
        // Must run before the column lists are built. NUMERO_PEDIDO, NUMERO_ITEM_PEDIDO and
        // NUMERO_CONDICIONAL stay out even for a reversed sale.
        if (estornada) {
            foraCab.remove(QStringLiteral("codigo_agenda"));
            for (const QString& c : Nomes("PK_ORCAMENTOS2, PUXOU_ORCAMENTO, PUXOU_CONDICIONAL, NUMERO_CONDICIONAL1, "
                                          "NUMERO_ORCAMENTOS1, NUMERO_OS1, PK_OS2, PK_CONDICIONAL2"))
                foraItens.remove(c);
        }
        const QStringList cab = Copiadas(db, t.vendas1, QStringLiteral("vendas1"), foraCab);
        const QStringList itens = Copiadas(db, t.vendas2, QStringLiteral("vendas2"), foraItens);
        struct Simples {
            QString destino, origem;
            QSet<QString> fora;
        };
        const QSet<QString> pk = Nomes("PK, NUMERO");
        const std::vector<Simples> simples = {
            {t.vendas3, QStringLiteral("VENDAS3"), pk},         {t.vendas4, QStringLiteral("VENDAS4"), pk},
            {t.vendas5, QStringLiteral("VENDAS5"), pk},         {t.vendas6, QStringLiteral("VENDAS6"), pk},
            {t.grade, QStringLiteral("VENDAS_GRADE"), pk},      {t.lote, QStringLiteral("VENDAS_LOTE"), Nomes("PK, NUMERO, ENTREGUE")},
        };
        // Runs parallel to simples: entry i holds the columns of table i, and the copy loop relies
        // on that.
        std::vector<QStringList> colsSimples;
        for (const auto& s : simples) colsSimples.push_back(Copiadas(db, s.destino, s.origem, s.fora));

        // Read once, so the copy's date and time come from the same instant of the business clock.
        const QString agora = UFuncoesCaixa::RelogioNegocio::Agora().toString(Qt::ISODate);
        // Clearing and copying belong together: a copy failing midway must not leave the station
        // with emptied or half-filled work tables.
        funcoes::EmTransacao(db, [&] {
            // Drops the label of an earlier pass should this body run again, so an error while
            // clearing is not blamed on a table.
            origem.clear();
            LimparTabelasTMP(t, db);
            origem = QStringLiteral("VENDAS1");
            pgdireto::Executa(db,
                              QStringLiteral("INSERT INTO ") + t.vendas1 + QStringLiteral(" (numero, estacao, numero_caixa, "
                                                                                          "emissao, hora, lancado, ") +
                                  cab.join(QStringLiteral(", ")) +
                                  QStringLiteral(") SELECT 0, $2::integer, $3::integer, $4::timestamp, $4::timestamp::time, "
                                                 "'N', ") +
                                  cab.join(QStringLiteral(", ")) + QStringLiteral(" FROM vendas1 WHERE numero = $1::integer"),
                              {n, QString::number(estacao), QString::number(numeroCaixa), agora});
            // With length and quantity both above zero, 'Corda - *(...' has its marker at position
            // 6, and left(..., 6) gives 'Corda ' with the blank. If either is null or zero, or the
            // marker is absent, the name is copied whole.
            origem = QStringLiteral("VENDAS2");
            // The length suffix the posting added to the name is cut back, its blank kept.
            pgdireto::Executa(db,
                              QStringLiteral("INSERT INTO ") + t.vendas2 + QStringLiteral(" (nome_produto, ") +
                                  itens.join(QStringLiteral(", ")) +
                                  QStringLiteral(") SELECT CASE WHEN COALESCE(comprimento, 0) > 0 AND "
                                                 "COALESCE(qtd_comprimento, 0) > 0 AND position(' - *(' IN nome_produto) "
                                                 "> 0 THEN left(nome_produto, position(' - *(' IN nome_produto)) ELSE "
                                                 "nome_produto END, ") +
                                  itens.join(QStringLiteral(", ")) +
                                  QStringLiteral(" FROM vendas2 WHERE numero = $1::integer ORDER BY pk"),
                              {n});
            for (size_t i = 0; i < simples.size(); ++i) {
                // With no shared columns the statement would have an empty column list, which is
                // invalid SQL and would fail the whole duplication.
                if (colsSimples[i].isEmpty()) continue;
                origem = simples[i].origem;
                const QString c = colsSimples[i].join(QStringLiteral(", "));
                pgdireto::Executa(db,
                                  QStringLiteral("INSERT INTO ") + simples[i].destino + QStringLiteral(" (") + c +
                                      QStringLiteral(") SELECT ") + c + QStringLiteral(" FROM ") + simples[i].origem +
                                      QStringLiteral(" WHERE numero = $1::integer ORDER BY pk"),
                                  {n});
            }
        });
        // Reached only once the transaction has returned without an exception; on every other path
        // the flag keeps its default of false.
        res.duplicada = true;
        res.mensagem = QStringLiteral("Venda de Nº ") + n + QStringLiteral(" foi duplicada com sucesso!\rAgora finalize a venda para concluir.");
    } catch (const EVenda& e) {
        res.mensagem = e.Message();
    } catch (const std::exception& e) {
        res.mensagem = QStringLiteral("Ocorreu um erro no momento de duplicar a venda de Nº ") + n + QStringLiteral(".\rErro: ") +
                       origem + QStringLiteral(" - ") + QString::fromUtf8(e.what());
    }
    return res;
}

}  // namespace UFuncoesVendas
