#pragma once
// Shared pieces of the bank fixtures: the slip cases run through qvr-boleto against their expected
// columns, fixed-width lines for hand-written return files, and the file variants of a read.

#include "bancoteste.h"

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>

inline QString CaminhoFixture(const QString &banco, const char *nome)
{
    return qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/banking/") + banco + u'/' + QLatin1String(nome);
}

inline QByteArray LerArquivo(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho;
    return f.readAll();
}

// `qvr-boleto calcular` on the bank's boletos.tsv writes the columns of its esperado.tsv.
inline void ConferirFixture(const QString &banco, int codigoSaida = 0)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/src/banking/boleto/qvr-boleto"),
            {QStringLiteral("calcular"), CaminhoFixture(banco, "boletos.tsv"), dir.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), codigoSaida) << p.readAllStandardOutput().constData();
    const QStringList obtido = QString::fromUtf8(LerArquivo(dir.filePath(QStringLiteral("calculo.tsv")))).split(u'\n');
    const QStringList esperado = QString::fromUtf8(LerArquivo(CaminhoFixture(banco, "esperado.tsv"))).split(u'\n');
    ASSERT_EQ(obtido.size(), esperado.size());
    for (int i = 0; i < esperado.size(); ++i) EXPECT_EQ(obtido[i], esperado[i]) << banco << " linha " << i + 1;
}

// A fixed-width line with texts placed at 1-based positions.
inline QString LinhaFixa(int largura, std::initializer_list<std::pair<int, QString>> campos)
{
    QString l(largura, u' ');
    for (const auto &[p, texto] : campos) l.replace(p - 1, texto.size(), texto);
    return l;
}

inline QByteArray Bytes(const QStringList &linhas, const char *fim = "\r\n")
{
    QByteArray b;
    for (const QString &l : linhas) b += l.toLatin1() + fim;
    return b;
}

inline void LerRetornoDe(RIDOzBoleto &boleto, const QByteArray &conteudo)
{
    QBuffer buf;
    buf.setData(conteudo);
    buf.open(QIODevice::ReadOnly);
    boleto.LerRetorno(&buf);
}

// The variants a return file comes in, each to give the same titles: lines right-trimmed, LF only,
// a UTF-8 mark, a trailing blank line, and a stray line inserted at `avulsaEm` (noted by the read).
struct VarianteRetorno {
    const char *nome;
    QByteArray conteudo;
    QString aviso;
};
inline QList<VarianteRetorno> VariantesRetorno(const QStringList &linhas, int avulsaEm, const QString &avulsa,
                                               const QString &avisoAvulsa)
{
    QStringList aparadas, comAvulsa = linhas;
    for (const QString &l : linhas) aparadas << QString(l).replace(QRegularExpression(QStringLiteral(" +$")), QString());
    comAvulsa.insert(avulsaEm, avulsa);
    return {
        {"aparadas", Bytes(aparadas), {}},
        {"LF", Bytes(linhas, "\n"), {}},
        {"BOM", "\xEF\xBB\xBF" + Bytes(linhas), QStringLiteral("UTF-8")},
        {"linha em branco no fim", Bytes(linhas) + "   \r\n", {}},
        {"registro avulso", Bytes(comAvulsa), avisoAvulsa},
    };
}
