#include "products/foto.h"

#include "shell/funcoes_sql.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <cfenv>
#include <cmath>

namespace foto {

QSize TamanhoAjustado(QSize original, QSize caixa)
{
    if (original.width() <= 0 || original.height() <= 0) return {};
    const float r = static_cast<float>(original.width()) / static_cast<float>(original.height());
    const float rc = static_cast<float>(caixa.width()) / static_cast<float>(caixa.height());
    std::fesetround(FE_TONEAREST);  // halves to even
    if (rc < r) {
        const float h = static_cast<float>(caixa.width()) / r;
        return QSize(caixa.width(), std::max(1, static_cast<int>(std::nearbyint(h))));
    }
    const float w = r * static_cast<float>(caixa.height());
    return QSize(std::max(1, static_cast<int>(std::nearbyint(w))), caixa.height());
}

namespace {

QByteArray codificar(const QImage& imagem, QSize alvo, QString* erro)
{
    const QImage pronta =
        imagem.scaled(alvo, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    QByteArray saida;
    QBuffer buf(&saida);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "jpeg");
    if (!w.write(pronta)) {
        if (erro) *erro = w.errorString();
        return {};
    }
    return saida;
}

}  // namespace

QByteArray RedimensionaImagem(const QImage& imagem, QSize caixa)
{
    if (imagem.isNull()) return {};
    return codificar(imagem, TamanhoAjustado(imagem.size(), caixa), nullptr);
}

QByteArray RedimensionaFoto(const QString& arquivo, QString* erro)
{
    QImageReader leitor(arquivo);
    const QByteArray formato = leitor.format();
    if (formato != "jpeg" && formato != "jpg" && formato != "png") {
        if (erro) *erro = QStringLiteral("O arquivo \"%1\" não é uma imagem JPEG ou PNG.").arg(arquivo);
        return {};
    }
    // Large pictures are decoded at a fraction of their size: the box is small.
    const QSize original = leitor.size();
    const QSize alvo = TamanhoAjustado(original);
    if (alvo.isValid()) {
        const double s = std::min(double(original.width()) / alvo.width(), double(original.height()) / alvo.height());
        const int k = static_cast<int>(std::floor(s));
        const int div = k >= 8 ? 8 : k >= 4 ? 4 : k >= 2 ? 2 : 1;
        if (div > 1) leitor.setScaledSize(QSize(original.width() / div, original.height() / div));
    }
    const QImage img = leitor.read();
    if (img.isNull()) {
        if (erro) *erro = QStringLiteral("Não foi possível ler a imagem \"%1\": %2").arg(arquivo, leitor.errorString());
        return {};
    }
    // scaled decoding may change the ratio by a pixel: fit by the original's size
    return codificar(img, alvo, erro);
}

void GravarImagemProduto(QSqlDatabase db, qint64 codigo, const QByteArray& jpeg)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET imagem = :img WHERE codigo = :wCOD"),
                        {{":img", jpeg}, {":wCOD", codigo}}, db);
}

int IncluirImagemGaleria(QSqlDatabase db, qint64 codigo, const QByteArray& foto)
{
    int numero = 0;
    funcoes::EmTransacao(db, [&] {
        funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('qvr.produtos_imagens'), CAST(:c AS integer))"),
                            {{":c", static_cast<int>(codigo % 2147483647)}}, db);
        numero = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MAX(codigo_imagem), 0) + 1 FROM produtos_imagens "
                                                  "WHERE codigo_produto = :c"),
                                   {{":c", codigo}}, db)
                     .toInt();
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos_imagens (codigo_produto, codigo_imagem, foto) VALUES "
                                           "(:c, :n, :f)"),
                            {{":c", codigo}, {":n", numero}, {":f", foto}}, db);
    });
    return numero;
}

}  // namespace foto
