/*
 * Fits product pictures to size and stores them. Scaling is left to the platform functions; the
 * main picture overwrites a column of the product's row, while gallery pictures are added as
 * numbered rows.
 */
#include "products/foto.h"

#include "platform/foto.h"
#include "shell/funcoes_sql.h"

#include <QImageReader>
#include <QSqlQuery>

namespace foto {

QSize TamanhoAjustado(QSize original, QSize caixa) { return platform::TamanhoFoto(original, caixa); }

QByteArray RedimensionaImagem(const QImage& imagem, QSize caixa) { return platform::RedimensionaFoto(imagem, caixa); }

QByteArray RedimensionaFoto(const QString& arquivo, QString* erro)
{
    QImageReader leitor(arquivo);
    const QByteArray formato = leitor.format();
    // A missing or unreadable file has an empty format and is refused here with the same message.
    if (formato != "jpeg" && formato != "jpg" && formato != "png") {
        if (erro) *erro = QStringLiteral("O arquivo \"%1\" não é uma imagem JPEG ou PNG.").arg(arquivo);
        return {};
    }
    return platform::RedimensionaFoto(arquivo, QSize(206, 166), erro);
}

// The bytes are stored as given, so an empty result of RedimensionaFoto must be caught by the
// caller. An unknown code updates no row.
void GravarImagemProduto(QSqlDatabase db, qint64 codigo, const QByteArray& jpeg)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET imagem = :img WHERE codigo = :wCOD"),
                        {{":img", jpeg}, {":wCOD", codigo}}, db);
}

int IncluirImagemGaleria(QSqlDatabase db, qint64 codigo, const QByteArray& foto)
{
    int numero = 0;
    QVariant novo;
    // a photo whose commit's answer was lost is found by its row's key: added again, the gallery would
    // show it twice
    funcoes::EmTransacaoConferida(db, [&] {
        // Reset on each run, so a key from an earlier attempt cannot satisfy the check below.
        novo = QVariant();
        // Held until the transaction ends; without it two additions could read the same maximum.
        // The remainder keeps the key within an integer: 2147483650 becomes 3 and merely shares
        // product 3's lock.
        funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qvr.produtos_imagens'), CAST(:c AS integer))"),
                            {{":c", static_cast<int>(codigo % 2147483647)}}, db);
        // An empty gallery gives 1. Gaps are not refilled: after 1, 2 and 5 comes 6.
        numero = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MAX(codigo_imagem), 0) + 1 FROM produtos_imagens "
                                                  "WHERE codigo_produto = :c"),
                                   {{":c", codigo}}, db)
                     .toInt();
        novo = funcoes::ValorSQL(QStringLiteral("INSERT INTO produtos_imagens (codigo_produto, codigo_imagem, foto) VALUES "
                                                "(:c, :n, :f) RETURNING codigo"),
                                 {{":c", codigo}, {":n", numero}, {":f", foto}}, db);
    }, [&] {
        // No key means the INSERT never returned, so nothing was stored.
        return novo.isValid() &&
               funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM produtos_imagens WHERE codigo = :k"), {{":k", novo}}, db).isValid();
    });
    return numero;
}

std::vector<ImagemGaleria> ImagensGaleria(QSqlDatabase db, qint64 codigo)
{
    QSqlQuery q(db);
    // Rows sharing a number keep a fixed order through their key.
    funcoes::Executa(q, QStringLiteral("SELECT codigo, codigo_imagem, foto FROM produtos_imagens WHERE codigo_produto = :c "
                                       "ORDER BY codigo_imagem, codigo"),
                     {{QStringLiteral(":c"), codigo}});
    std::vector<ImagemGaleria> r;
    while (q.next()) r.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toByteArray()});
    return r;
}

}  // namespace foto
