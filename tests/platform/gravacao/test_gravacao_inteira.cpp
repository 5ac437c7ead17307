// A file written whole or not at all. The process's file-size limit (SIGXFSZ ignored) cuts a write
// after its bound the way a full disk does: the cut write must fail and leave the earlier file as it was.
#include "platform/gravacao_inteira.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Runs `f` with writes cut after `limite` bytes (0: no limit).
template <typename F>
bool comLimite(rlim_t limite, F f)
{
    if (limite == 0)
        return f();
    rlimit antes{};
    getrlimit(RLIMIT_FSIZE, &antes);
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit cortado = antes;
    cortado.rlim_cur = limite;
    setrlimit(RLIMIT_FSIZE, &cortado);
    const bool r = f();
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinal);
    return r;
}

TEST(GravacaoInteira, GravaTudoOuDeixaOQueHaviaComoEstava)
{
    const QByteArray grande = "<nfeProc>" + QByteArray(9200, 'x') + "</nfeProc>";
    const QByteArray anterior("<nfeProc>anterior</nfeProc>");
    struct Caso {
        const char* nome;
        bool existe;            // an earlier file stands under the name
        bool porLink;           // the name is a symbolic link to the file
        const char* pasta;      // folder under the temporary one
        rlim_t limite;          // file-size limit while writing; 0: none
        bool gravado;
    };
    const Caso casos[] = {
        {"arquivo novo", false, false, "", 0, true},
        {"sobre o anterior", true, false, "", 0, true},
        {"por um link", true, true, "", 0, true},
        {"cortado, sem anterior", false, false, "", 4096, false},
        {"cortado, sobre o anterior", true, false, "", 4096, false},
        {"cortado, por um link", true, true, "", 4096, false},
        {"pasta que não existe", false, false, "nao/existe", 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString pasta = dir.filePath(QString::fromUtf8(c.pasta));
        const QString real = QDir(pasta).filePath(QStringLiteral("nota.xml"));
        const QString nome = c.porLink ? dir.filePath(QStringLiteral("link.xml")) : real;
        QFileDevice::Permissions permissoes;
        if (c.existe) {
            QFile f(real);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(anterior);
            f.close();
            ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            permissoes = QFile::permissions(real);
        }
        if (c.porLink) {
            ASSERT_TRUE(QFile::link(real, nome));
        }

        EXPECT_EQ(comLimite(c.limite, [&] { return platform::GravarInteiro(nome, grande); }), c.gravado);

        EXPECT_EQ(ler(real), c.gravado ? grande : c.existe ? anterior : QByteArray("<ausente>"));
        if (c.porLink) {
            EXPECT_TRUE(QFileInfo(nome).isSymLink());
        }
        if (c.existe) {
            EXPECT_EQ(QFile::permissions(real), permissoes);
        }
        // nothing is left beside it
        const QStringList ficou = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_EQ(ficou.size(), (c.gravado || c.existe ? 1 : 0) + (c.porLink ? 1 : 0)) << ficou.join(u' ').toStdString();
    }
}

// A save-file written in several writes and committed later: the cut write is seen before the commit.
TEST(GravacaoInteira, AosPedacosOCorteEVistoAntesDeConfirmar)
{
    const QByteArray pedaco(3000, 'x');
    for (const rlim_t limite : {rlim_t(0), rlim_t(4096)}) {
        SCOPED_TRACE(limite);
        QTemporaryDir dir;
        const QString nome = dir.filePath(QStringLiteral("remessa.txt"));
        QSaveFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const bool inteiro = comLimite(limite, [&] {
            for (int i = 0; i < 3; ++i) f.write(pedaco);
            return platform::TudoNoDisco(f);
        });
        EXPECT_EQ(inteiro, limite == 0);
        if (inteiro) {
            ASSERT_TRUE(f.commit());
            EXPECT_EQ(QFileInfo(nome).size(), 3 * pedaco.size());
        } else {
            f.cancelWriting();
        }
    }
}

}  // namespace
