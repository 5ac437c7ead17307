// The command-line tools' file writer: a file the disk cannot take whole is a failure naming it, and
// the file written before stays as it was.
#include "fiscal/framework/component/ferramentadfe.h"
#include "fiscal/framework/dfeexception.h"
#include "platform/gravacao_inteira.h"
#include "support/disco_cheio.h"
#include "support/imprime_qstring.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

QByteArray ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ilegível)");
}

TEST(FerramentaDFe, ArquivoQueODiscoNaoComportaEDitoEOAnteriorFica)
{
    QTemporaryDir dir;
    QFile ocupa(dir.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    ocupa.close();
    // larger than the file's buffer: written at once, and a disk that takes only part of it gives no error
    const QByteArray xml = "<?xml version=\"1.0\"?><CTe>" + QByteArray(60000, 'x') + "</CTe>";
    const struct {
        const char *nome;
        bool discoCheio;
    } casos[] = {{"cte-assinado.xml", true}, {"ocupado/cte-assinado.xml", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString destino = dir.filePath(QString::fromLatin1(c.nome));
        if (c.discoCheio) ASSERT_TRUE(platform::GravarInteiro(destino, "assinado antes"));
        QString erro;
        try {
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.discoCheio) cheio.emplace(20000);
            ferramentadfe::Gravar(destino, xml);
        } catch (const DURIvOReDedodadur &e) {
            erro = e.Message();
        }
        EXPECT_EQ(erro, platform::MensagemNaoGravado(destino));
        if (c.discoCheio) EXPECT_EQ(ler(destino), "assinado antes");
    }
    // with room, the whole file
    const QString destino = dir.filePath(QStringLiteral("cte-assinado.xml"));
    ferramentadfe::Gravar(destino, xml);
    EXPECT_EQ(ler(destino), xml);
}

}  // namespace
