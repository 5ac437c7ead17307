// Archives that cannot be written (the disk takes only some of them, here the process's file-size
// limit; their folder is a file; a member is gone): told in Portuguese naming the file and what to
// check, by both writers, and no archive is left under the name.
#include "platform/zip/compactacao.h"
#include "support/disco_cheio.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using UFuncoesGerais::CompactarArquivos;
using UFuncoesGerais::ZipEmFluxo;

QString naoGravado(const QString& arquivo)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há permissão de gravação "
                          "nela e espaço livre no disco.")
        .arg(arquivo);
}

TEST(Compactacao, ArquivoQueNaoPodeSerGravadoDitoPeloNome)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // bytes that do not compress: the archive is as large as its member
    QByteArray aleatorio(40000, '\0');
    QRandomGenerator gerador(7);
    for (char& c : aleatorio) c = char(gerador.bounded(256));
    const QString membro = dir.filePath(QStringLiteral("membro.bin"));
    {
        QFile f(membro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(aleatorio), aleatorio.size());
    }
    const QString ocupado = dir.filePath(QStringLiteral("ocupado"));
    {
        QFile f(ocupado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString ausente = dir.filePath(QStringLiteral("ausente.xml"));
    struct Caso {
        const char* nome;
        bool emFluxo;   // ZipEmFluxo; otherwise CompactarArquivos
        QString zip;
        QString arquivo;
        rlim_t limite;  // 0: none
        QString erro;
    };
    const QString cortado = dir.filePath(QStringLiteral("cortado.zip"));
    const QString naPasta = ocupado + QStringLiteral("/x.zip");
    const QString semMembro = dir.filePath(QStringLiteral("sem_membro.zip"));
    const Caso casos[] = {
        {"disco cheio", false, cortado, membro, 8192, naoGravado(cortado)},
        {"pasta que é um arquivo", false, naPasta, membro, 0, naoGravado(naPasta)},
        {"membro que não existe", false, semMembro, ausente, 0,
         QStringLiteral("Não foi possível ler o arquivo %1 para compactá-lo. Verifique se ele existe.").arg(ausente)},
        {"em fluxo, disco cheio", true, cortado, membro, 8192, naoGravado(cortado)},
        {"em fluxo, pasta que é um arquivo", true, naPasta, membro, 0, naoGravado(naPasta)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString erro;
        bool gravado = true;
        {
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.limite) cheio.emplace(c.limite);
            if (c.emFluxo) {
                ZipEmFluxo z(c.zip);
                z.AdicionarArquivo(c.arquivo);
                gravado = z.Fechar(&erro);
            } else {
                gravado = CompactarArquivos(c.zip, {c.arquivo}, &erro);
            }
        }
        EXPECT_FALSE(gravado);
        EXPECT_EQ(erro, c.erro);
        EXPECT_FALSE(QFile::exists(c.zip));
        // nothing left beside it either
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("membro.bin"), QStringLiteral("ocupado")}));
    }
    // with room, the same archive is written
    QString erro;
    EXPECT_TRUE(CompactarArquivos(cortado, {membro}, &erro)) << erro.toStdString();
    EXPECT_GT(QFileInfo(cortado).size(), aleatorio.size());
}

}  // namespace
