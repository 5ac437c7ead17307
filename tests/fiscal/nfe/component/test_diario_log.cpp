// The send journal's log: one sync for a batch sent and one for each answer stored, the files a
// crash lost or left old written again from it when the journal opens, a closed entry never back.

#include "fiscal/framework/component/diarioenvio.h"
#include "platform/exception.h"
#include "support/memoria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEntradaDiario entrada(const QString &chave)
{
    TEntradaDiario e;
    e.Chave = chave;
    e.Lote = QStringLiteral("7");
    e.Estado = kEstadoEnviando;
    e.Digest = QStringLiteral("q83vEjRWeJq83vEjRWeJq83vEjQ=");
    e.CNPJ = QStringLiteral("12345678000195");
    e.Modelo = 65;
    e.Serie = 1;
    e.Numero = chave.right(3).toInt();
    return e;
}

QString chave(int n)
{
    return QStringLiteral("3526011234567800019565001000000%1").arg(n, 13, 10, QLatin1Char('0'));
}

QByteArray xml(int n)
{
    return "<NFe><infNFe Id=\"NFe" + chave(n).toLatin1() + "\"/></NFe>";
}

} // namespace

TEST(DiarioLog, UmaSincroniaPorLoteEUmaPorResposta)
{
    QTemporaryDir dir;
    TDiarioEnvio d(dir.path());
    int antes = TDiarioEnvio::GravacoesDuraveis();
    const int aberturas = TDiarioEnvio::AberturasDoLog();
    {
        TGrupoDiario grupo(d);
        for (int n = 1; n <= 3; ++n)
            d.RegistrarEnvio(entrada(chave(n)), xml(n));
        EXPECT_EQ(TDiarioEnvio::GravacoesDuraveis(), antes);
        grupo.Concluir();
    }
    EXPECT_EQ(TDiarioEnvio::GravacoesDuraveis(), antes + 1);
    // the batch's records (each document's bytes, digest copy and state) through one opening
    EXPECT_EQ(TDiarioEnvio::AberturasDoLog() - aberturas, 1);
    // the log is not held locked between them: another journal on the folder writes in a group's midst
    {
        TGrupoDiario grupo(d);
        d.RegistrarEnvio(entrada(chave(7)), xml(7));
        TDiarioEnvio outro(dir.path());
        outro.AtualizarEstado(chave(7), kEstadoRecibo, QStringLiteral("351000000000007"));
        d.AtualizarEstado(chave(7), kEstadoEnviando);
        grupo.Concluir();
    }
    TEntradaDiario lida;
    ASSERT_TRUE(TDiarioEnvio(dir.path()).Ler(chave(7), lida));
    EXPECT_EQ(lida.Estado, kEstadoEnviando);
    d.Fechar(chave(7));
    antes = TDiarioEnvio::GravacoesDuraveis();
    d.RegistrarEnvio(entrada(chave(4)), xml(4));
    EXPECT_EQ(TDiarioEnvio::GravacoesDuraveis(), antes + 1);

    antes = TDiarioEnvio::GravacoesDuraveis();
    d.AtualizarEstado(chave(1), kEstadoRecibo, QStringLiteral("351000000000001"));
    EXPECT_EQ(TDiarioEnvio::GravacoesDuraveis(), antes);
    for (int n = 1; n <= 3; ++n)
        d.GravarProcessado(chave(n), "<nfeProc>" + xml(n) + "</nfeProc>");
    EXPECT_EQ(TDiarioEnvio::GravacoesDuraveis(), antes + 3);
    d.Fechar(chave(1));
    EXPECT_EQ(TDiarioEnvio::GravacoesDuraveis(), antes + 3);

    // a group left by an exception syncs nothing
    antes = TDiarioEnvio::GravacoesDuraveis();
    {
        TGrupoDiario grupo(d);
        d.RegistrarEnvio(entrada(chave(5)), xml(5));
    }
    EXPECT_EQ(TDiarioEnvio::GravacoesDuraveis(), antes);
    d.RegistrarEnvio(entrada(chave(6)), xml(6));
    EXPECT_EQ(TDiarioEnvio::GravacoesDuraveis(), antes + 1);
}

TEST(DiarioLog, ArquivosPerdidosVoltamEFechadasNao)
{
    QTemporaryDir dir;
    const QString p = dir.path() + QLatin1Char('/');
    const QByteArray proc = "<nfeProc>" + xml(1) + "<protNFe/></nfeProc>";
    {
        TDiarioEnvio d(dir.path());
        d.RegistrarEnvio(entrada(chave(1)), xml(1));
        d.GravarProcessado(chave(1), proc);
        d.RegistrarEnvio(entrada(chave(2)), xml(2));
        d.AtualizarEstado(chave(2), kEstadoRecibo, QStringLiteral("351000000000002"));
        d.RegistrarEnvio(entrada(chave(3)), xml(3));
        d.Fechar(chave(3));
    }
    const qint64 tamanho = QFileInfo(p + QStringLiteral("diario.log")).size();
    // what the power took: files never written, one left with its older bytes, one cut short
    QFile::remove(p + chave(1) + QStringLiteral("-procNFe.xml"));
    QFile::remove(p + chave(1) + QStringLiteral("-nfe.xml"));
    {
        QFile f(p + chave(2) + QStringLiteral(".estado"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("chave=" + chave(2).toLatin1() + "\nestado=enviando\n");
    }
    {
        QFile f(p + chave(2) + QStringLiteral("-nfe.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<NFe>");
    }
    // and the log's last record cut in the middle
    {
        QFile f(p + QStringLiteral("diario.log"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("QVRD W 60 5000\n3526");
    }

    TDiarioEnvio d(dir.path());
    TEntradaDiario e;
    ASSERT_TRUE(d.Ler(chave(1), e));
    EXPECT_EQ(e.Estado, kEstadoProcessado);
    EXPECT_EQ(d.NFeProc(chave(1)), proc);
    EXPECT_EQ(d.XMLEnviado(chave(1)), xml(1));
    ASSERT_TRUE(d.Ler(chave(2), e));
    EXPECT_EQ(e.Estado, kEstadoRecibo);
    EXPECT_EQ(e.Recibo, QStringLiteral("351000000000002"));
    EXPECT_EQ(e.Lote, QStringLiteral("7"));
    EXPECT_EQ(d.XMLEnviado(chave(2)), xml(2));
    EXPECT_EQ(d.XMLEnviadoComDigest(chave(2), entrada(chave(2)).Digest), xml(2));
    EXPECT_FALSE(d.Ler(chave(3), e));
    EXPECT_TRUE(d.XMLEnviado(chave(3)).isEmpty());
    EXPECT_EQ(d.Pendentes().size(), 2);

    // a key left empty closes nothing
    d.Fechar(QString());
    EXPECT_EQ(d.Pendentes().size(), 2);

    // the log rewritten with the open entries only; empty once they are closed
    EXPECT_LT(QFileInfo(p + QStringLiteral("diario.log")).size(), tamanho);
    d.Fechar(chave(1));
    d.Fechar(chave(2));
    TDiarioEnvio depois(dir.path());
    EXPECT_EQ(QFileInfo(p + QStringLiteral("diario.log")).size(), 0);
    EXPECT_TRUE(depois.Pendentes().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("diario.log")});
}

// A key's lock: refused while another process holds it, taken once that process is gone even when
// it ended without giving it back (its lock file left behind), and given back with the journal.
TEST(DiarioLog, TravaDeOutroProcessoValeEnquantoEleVive)
{
    QTemporaryDir dir;
    const QString k = chave(7);
    int pronto[2], seguir[2];
    ASSERT_EQ(::pipe(pronto), 0);
    ASSERT_EQ(::pipe(seguir), 0);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        TDiarioEnvio outro(dir.path());
        const char r = outro.Travar(k) ? '1' : '0';
        char c = 0;
        if (::write(pronto[1], &r, 1) != 1 || ::read(seguir[0], &c, 1) != 1)
            ::_exit(2);
        ::_exit(0); // no destructor: the lock is left as a crash leaves it
    }
    char r = 0;
    ASSERT_EQ(::read(pronto[0], &r, 1), 1);
    ASSERT_EQ(r, '1');
    TDiarioEnvio d(dir.path());
    EXPECT_FALSE(d.Travar(k));
    const char c = 'x';
    ASSERT_EQ(::write(seguir[1], &c, 1), 1);
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    const QString arquivo = d.Pasta() + k + QStringLiteral(".lock");
    EXPECT_TRUE(QFileInfo::exists(arquivo));
    EXPECT_TRUE(d.Travar(k));
    EXPECT_TRUE(d.Travar(k)); // held already by this journal
    {
        TDiarioEnvio outroAqui(dir.path());
        EXPECT_FALSE(outroAqui.Travar(k));
    }
    d.Destravar(k);
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    TDiarioEnvio outroAqui(dir.path());
    EXPECT_TRUE(outroAqui.Travar(k));
    for (int fd : {pronto[0], pronto[1], seguir[0], seguir[1]})
        ::close(fd);
}

// A key sent again after it was signed anew keeps each version's bytes under its digest; the bytes
// under the key are the last ones; a version rewritten from the log after a crash stays its own.
TEST(DiarioLog, CadaVersaoDoDigestGuardaSeusBytes)
{
    QTemporaryDir dir;
    const QString p = dir.path() + QLatin1Char('/');
    const QString k = chave(8);
    struct Versao {
        QString digest;
        QByteArray bytes;
    };
    const Versao versoes[] = {
        {QStringLiteral("q83vEjRWeJq83vEjRWeJq83vEjQ="), "<NFe><infNFe Id=\"NFe" + k.toLatin1() + "\"/>1</NFe>"},
        {QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhM="), "<NFe><infNFe Id=\"NFe" + k.toLatin1() + "\"/>22</NFe>"},
    };
    {
        TDiarioEnvio d(dir.path());
        for (const Versao &v : versoes) {
            TEntradaDiario e = entrada(k);
            e.Digest = v.digest;
            d.RegistrarEnvio(e, v.bytes);
        }
        EXPECT_EQ(d.XMLEnviado(k), versoes[1].bytes);
        for (const Versao &v : versoes)
            EXPECT_EQ(d.XMLEnviadoComDigest(k, v.digest), v.bytes) << qPrintable(v.digest);
    }
    // the first version's file lost, the key's file left with other bytes: both come back as they were
    QFile::remove(p + k + QLatin1Char('-') + DigestParaNome(versoes[0].digest) + QStringLiteral("-nfe.xml"));
    {
        QFile f(p + k + QStringLiteral("-nfe.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<NFe>");
    }
    TDiarioEnvio d(dir.path());
    EXPECT_EQ(d.XMLEnviado(k), versoes[1].bytes);
    for (const Versao &v : versoes)
        EXPECT_EQ(d.XMLEnviadoComDigest(k, v.digest), v.bytes) << qPrintable(v.digest);
    d.Fechar(k);
    EXPECT_TRUE(d.XMLEnviado(k).isEmpty());
    for (const Versao &v : versoes)
        EXPECT_TRUE(d.XMLEnviadoComDigest(k, v.digest).isEmpty());
}

// The open entries are the folder's ".estado" files (not folders, not hidden names, links to files
// included); closing a key removes its files and nothing of another key.
TEST(DiarioLog, PendentesSaoOsEstadosDaPasta)
{
    QTemporaryDir dir;
    const QString p = dir.path() + QLatin1Char('/');
    TDiarioEnvio d(dir.path());
    for (int n : {1, 2, 12})
        d.RegistrarEnvio(entrada(chave(n)), xml(n));
    ASSERT_TRUE(QDir().mkdir(p + chave(3) + QStringLiteral(".estado")));
    ASSERT_TRUE(QFile::copy(p + chave(1) + QStringLiteral(".estado"), p + QStringLiteral(".oculto.estado")));
    ASSERT_TRUE(QDir().mkdir(p + QStringLiteral("fora")));
    ASSERT_TRUE(QFile::rename(p + chave(2) + QStringLiteral(".estado"), p + QStringLiteral("fora/e")));
    ASSERT_TRUE(QFile::link(p + QStringLiteral("fora/e"), p + chave(2) + QStringLiteral(".estado")));
    QStringList chaves;
    for (const TEntradaDiario &e : d.Pendentes())
        chaves << e.Chave;
    chaves.sort();
    EXPECT_EQ(chaves, (QStringList{chave(1), chave(2), chave(12)}));

    // the other keys keep their files, the folder and the hidden file stay
    d.Fechar(chave(1));
    EXPECT_TRUE(d.XMLEnviado(chave(1)).isEmpty());
    EXPECT_EQ(d.XMLEnviado(chave(12)), xml(12));
    EXPECT_EQ(d.XMLEnviado(chave(2)), xml(2));
    EXPECT_TRUE(QFileInfo(p + chave(3) + QStringLiteral(".estado")).isDir());
    EXPECT_TRUE(QFileInfo::exists(p + QStringLiteral(".oculto.estado")));
    EXPECT_EQ(d.Pendentes().size(), 2);
}

// An entry's state past its bound (a damaged or planted file) is refused, named, never read whole.
TEST(DiarioLog, EstadoGrandeDemaisNaoELido)
{
    QTemporaryDir dir;
    TDiarioEnvio d(dir.path());
    d.RegistrarEnvio(entrada(chave(9)), xml(9));
    TEntradaDiario e;
    ASSERT_TRUE(d.Ler(chave(9), e));
    const QString estado = QDir(dir.path()).filePath(chave(9) + QStringLiteral(".estado"));
    ASSERT_TRUE(QFile::exists(estado));
    {
        QFile f(estado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write("hora=" + QByteArray(1024 * 1024, '9') + "\n");
        ASSERT_TRUE(f.resize(100 * 1024 * 1024));  // 100 MB, sparse: its size is all there is of it
    }
    EXPECT_LT(qvrtest::PicoDe("estado de 100 MB", [&] {
                  try {
                      d.Ler(chave(9), e);
                      ADD_FAILURE() << "lido";
                  } catch (const Exception &x) {
                      EXPECT_EQ(x.Message(), QStringLiteral("O arquivo do diário de envio %1 passa de 65536 bytes: está "
                                                            "danificado e não foi lido.")
                                                 .arg(estado));
                  }
              }),
              8 * 1024)
        << "kB";
}
