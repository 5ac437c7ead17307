// The trust folder with real OpenSSL over certificates made by make_trust_certs.sh: the chain
// verdicts of a signer's certificate, the import of a zip and a PKCS#7 bundle, and the TLS bundle
// that adds the folder's pinned roots to the system's.
#include "fiscal/framework/ssl/confianca.h"
#include "platform/exception.h"
#include "platform/zip/compactacao.h"
#include "support/certificados.h"
#include "support/disco_cheio.h"
#include "support/imprime_qstring.h"
#include "support/https/test_certs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

QString tc(const char *nome) { return QString::fromStdString(qvrtest::trustCerts().path(nome)); }

QByteArray derDe(const char *pem) { return qvrtest::DerDoPem(tc(pem)); }

// A folder of its own with the test root pinned and the given certificates copied in.
confianca::Pasta pastaCom(const QTemporaryDir &dir, const QStringList &arquivos, bool fixarTeste = true)
{
    confianca::Pasta p{dir.filePath(QStringLiteral("confianca")), confianca::RaizesIcpBrasil()};
    if (fixarTeste) p.fixadas << QString::fromStdString(qvrtest::trustCerts().raizSha256);
    confianca::PrepararPasta(p);
    for (const QString &a : arquivos) QFile::copy(tc(a.toUtf8().constData()), QDir(p.caminho).filePath(a));
    return p;
}

}  // namespace

TEST(PastaConfianca, VeredictosDaCadeia)
{
    (void)qvrtest::trustCerts(); // made now: the moment of the checks comes after
    const QDateTime agora = QDateTime::currentDateTimeUtc().addSecs(5);
    struct Caso {
        const char *nome;
        QStringList pasta;
        bool fixar;
        const char *certificado;
        QDateTime momento;
        confianca::Resultado esperado;
        const char *detalhe; // part of the detail
    };
    const Caso casos[] = {
        {"cadeia completa", {"raiz.pem", "ac.pem"}, true, "fornecedor.pem", agora, confianca::Resultado::Verificada,
         "AC RAIZ TESTE"},
        {"sosia autoassinado", {"raiz.pem", "ac.pem"}, true, "falsa.pem", agora, confianca::Resultado::NaoIcp,
         "autoassinado"},
        {"intermediaria ausente", {"raiz.pem"}, true, "fornecedor.pem", agora, confianca::Resultado::AcAusente,
         "AC EMISSORA TESTE"},
        {"intermediaria vencida na emissao", {"raiz.pem", "ac-curta.pem"}, true, "fornecedor-curta.pem", agora.addDays(10),
         confianca::Resultado::NaoIcp, "AC CURTA TESTE"},
        {"raiz presente mas nao fixada", {"raiz.pem", "ac.pem"}, false, "fornecedor.pem", agora,
         confianca::Resultado::NaoIcp, "raiz não reconhecida"},
        {"raiz estranha", {"outra-raiz.pem", "ac-estranha.pem"}, true, "ac-estranha.pem", agora,
         confianca::Resultado::NaoIcp, "AC RAIZ ESTRANHA"},
        {"chave sem uso para assinaturas", {"raiz.pem", "ac.pem"}, true, "fornecedor-cifra.pem", agora,
         confianca::Resultado::NaoIcp, "não tem o uso de chave para assinaturas"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir dir;
        const confianca::Pasta p = pastaCom(dir, c.pasta, c.fixar);
        const confianca::Veredito v = confianca::VerificarCadeia(derDe(c.certificado), c.momento, p);
        EXPECT_EQ(int(v.resultado), int(c.esperado)) << v.texto().toStdString();
        EXPECT_TRUE(v.detalhe.contains(QString::fromUtf8(c.detalhe))) << v.texto().toStdString();
        const QString &texto = c.esperado == confianca::Resultado::Verificada ? confianca::kCadeiaVerificada
                               : c.esperado == confianca::Resultado::AcAusente ? confianca::kAcAusente
                                                                               : confianca::kNaoIcp;
        EXPECT_TRUE(v.texto().startsWith(texto)) << v.texto().toStdString();
    }
}

TEST(PastaConfianca, ImportaZipEP7bERecusaRaizNaoFixada)
{
    QTemporaryDir dir;
    const confianca::Pasta p = pastaCom(dir, {});
    // the shipped v5 root is there from the start, and pinned
    ASSERT_EQ(confianca::Listar(p).size(), 1u);
    EXPECT_EQ(confianca::Listar(p)[0].impressao, confianca::RaizesIcpBrasil()[0]);

    const QString zip = dir.filePath(QStringLiteral("ACcompactado.zip"));
    QString erro;
    ASSERT_TRUE(UFuncoesGerais::CompactarArquivos(
        zip, {tc("raiz.pem"), tc("ac.der"), tc("outra-raiz.pem"), tc("ac-estranha.pem"), tc("fornecedor.pem")}, &erro))
        << erro.toStdString();
    const confianca::Importacao r = confianca::Importar(zip, p);
    EXPECT_EQ(r.adicionados, (QStringList{QStringLiteral("AC RAIZ TESTE"), QStringLiteral("AC EMISSORA TESTE")}))
        << r.resumo().toStdString();
    ASSERT_EQ(r.recusados.size(), 3) << r.resumo().toStdString();
    const QString recusas = r.recusados.join(u'\n');
    EXPECT_TRUE(recusas.contains(QStringLiteral("AC RAIZ ESTRANHA: raiz não reconhecida"))) << recusas.toStdString();
    EXPECT_TRUE(recusas.contains(QStringLiteral("AC ESTRANHA: sem cadeia até uma raiz reconhecida (a cadeia termina em "
                                                "\"AC RAIZ ESTRANHA\", raiz não reconhecida)")))
        << recusas.toStdString();
    EXPECT_TRUE(recusas.contains(QStringLiteral("FORNECEDOR TESTE LTDA:12345678000195: não é certificado de AC")))
        << recusas.toStdString();
    EXPECT_TRUE(r.resumo().startsWith(QStringLiteral("Adicionados: 2\nJá presentes: 0\nRecusados: 3")))
        << r.resumo().toStdString();

    // the same chain as PKCS#7: already there
    const confianca::Importacao de7 = confianca::Importar(tc("cadeia.p7b"), p);
    EXPECT_TRUE(de7.adicionados.isEmpty());
    EXPECT_EQ(de7.ignorados.size(), 2);
    EXPECT_EQ(confianca::Listar(p).size(), 3u);
    // a signer under the imported chain now verifies
    EXPECT_TRUE(confianca::VerificarCadeia(derDe("fornecedor.pem"), QDateTime::currentDateTimeUtc(), p).verificada());

    // into an empty folder the bundle adds both; a file of no certificate is an error
    QTemporaryDir outro;
    const confianca::Pasta q = pastaCom(outro, {});
    EXPECT_EQ(confianca::Importar(tc("cadeia.p7b"), q).adicionados.size(), 2);
    EXPECT_THROW(confianca::Importar(tc("pfx-senha.txt"), q), Exception);

    // an AC whose issuer is nowhere names the AC missing
    QTemporaryDir vazia;
    const confianca::Importacao semRaiz = confianca::Importar(tc("ac-estranha.pem"), pastaCom(vazia, {}));
    ASSERT_EQ(semRaiz.recusados.size(), 1) << semRaiz.resumo().toStdString();
    EXPECT_EQ(semRaiz.recusados[0], QStringLiteral("AC ESTRANHA: sem cadeia até uma raiz reconhecida (falta a AC \"AC RAIZ "
                                                   "ESTRANHA\", emissora de \"AC ESTRANHA\")"));

    // an AC past its validity is taken for the notes signed while it was valid, counted apart: a
    // note of then verifies, one signed after it expired does not
    const confianca::Importacao vencida =
        confianca::Importar(tc("ac-curta.pem"), q, QDateTime::currentDateTimeUtc().addDays(10));
    EXPECT_TRUE(vencida.recusados.isEmpty()) << vencida.resumo().toStdString();
    ASSERT_EQ(vencida.vencidos.size(), 1) << vencida.resumo().toStdString();
    EXPECT_TRUE(vencida.vencidos[0].startsWith(QStringLiteral("AC CURTA TESTE: vencida em "))) << vencida.resumo().toStdString();
    EXPECT_EQ(vencida.adicionados, QStringList{QStringLiteral("AC CURTA TESTE")});
    EXPECT_TRUE(vencida.resumo().contains(QStringLiteral("Vencidos guardados (para notas assinadas enquanto eram válidos): 1")));
    EXPECT_TRUE(confianca::VerificarCadeia(derDe("fornecedor-curta.pem"), QDateTime::currentDateTimeUtc(), q).verificada());
    EXPECT_FALSE(
        confianca::VerificarCadeia(derDe("fornecedor-curta.pem"), QDateTime::currentDateTimeUtc().addDays(10), q).verificada());
    // an AC that never chained is refused, expired or not
    QTemporaryDir vazia2;
    EXPECT_EQ(confianca::Importar(tc("ac-curta.pem"), pastaCom(vazia2, {}), QDateTime::currentDateTimeUtc().addDays(10))
                  .recusados.size(),
              1);

    // the folder is written by its owner only
    const QFileDevice::Permissions modo = QFileInfo(q.caminho).permissions();
    EXPECT_TRUE(modo & QFileDevice::WriteOwner);
    EXPECT_FALSE(modo & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

// Zips inside the bundle: one that cannot be read is passed over (the others' certificates still
// enter), one that would expand past any bundle (a zip bomb) refuses the file from its directory.
// The shipped root that cannot be put in a new folder (the disk takes only some of it, here the
// file-size limit, while the chain's smaller files would fit; the folder is under a file): the
// import stops naming the root's file, not told as done with the root missing.
TEST(PastaConfianca, RaizQueNaoPodeSerGravadaEDita)
{
    QTemporaryDir dir;
    QFile ocupado(dir.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    const struct {
        const char *nome;
        const char *pasta;
        rlim_t limite; // 0: none
    } casos[] = {
        {"disco cheio", "confianca", 2000},
        {"pasta sob um arquivo", "ocupado/confianca", 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        confianca::Pasta p{dir.filePath(QString::fromLatin1(c.pasta)), confianca::RaizesIcpBrasil()};
        p.fixadas << QString::fromStdString(qvrtest::trustCerts().raizSha256);
        const QString raiz = QDir(p.caminho).filePath(QStringLiteral("ac-raiz-brasileira-v5.pem"));
        QString erro;
        try {
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.limite)
                cheio.emplace(c.limite);
            confianca::Importar(tc("cadeia.p7b"), p);
            ADD_FAILURE() << "importada sem a raiz";
        } catch (const Exception &e) {
            erro = e.Message();
        }
        EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há permissão de "
                                       "gravação nela e espaço livre no disco.")
                            .arg(raiz));
        EXPECT_FALSE(QFile::exists(raiz));
    }
    // with room, the root and the chain are there
    confianca::Pasta p{dir.filePath(QStringLiteral("confianca")), confianca::RaizesIcpBrasil()};
    p.fixadas << QString::fromStdString(qvrtest::trustCerts().raizSha256);
    confianca::Importar(tc("cadeia.p7b"), p);
    EXPECT_EQ(confianca::Listar(p).size(), 3u);
}

// A chain's certificate or the TLS bundle the disk cannot take is told by the file and what to check.
TEST(PastaConfianca, CertificadoEPacoteQueODiscoNaoComportaSaoDitos)
{
    const QString verifique = QStringLiteral(". Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.");
    QTemporaryDir dir;
    {
        confianca::Pasta p{dir.filePath(QStringLiteral("confianca")), confianca::RaizesIcpBrasil()};
        p.fixadas << QString::fromStdString(qvrtest::trustCerts().raizSha256);
        ASSERT_EQ(confianca::PrepararPasta(p), QString());  // the root is there: the chain's files are the ones cut
        QString erro;
        try {
            qvrtest::DiscoCheio cheio(100);
            confianca::Importar(tc("cadeia.p7b"), p);
            ADD_FAILURE() << "importada sem espaço";
        } catch (const Exception &e) {
            erro = e.Message();
        }
        const QString inicio = QStringLiteral("O certificado não foi gravado na pasta de confiança. Não foi possível gravar o arquivo ") +
                               p.caminho + u'/';
        EXPECT_TRUE(erro.startsWith(inicio) && erro.endsWith(QStringLiteral(".pem") + verifique)) << erro.toStdString();
    }
    const confianca::Pasta p = pastaCom(dir, {"raiz.pem"});
    QString erro;
    try {
        qvrtest::DiscoCheio cheio(100);
        confianca::PacoteTLS(p, QString());
        ADD_FAILURE() << "pacote gravado sem espaço";
    } catch (const Exception &e) {
        erro = e.Message();
    }
    EXPECT_EQ(erro, QStringLiteral("O pacote de certificados não foi gravado. Não foi possível gravar o arquivo ") +
                        QDir::cleanPath(p.caminho) + QStringLiteral("-tls.pem") + verifique);
}

TEST(PastaConfianca, ZipsAninhadosIlegiveisPuladosEBombaRecusada)
{
    QTemporaryDir dir;
    const confianca::Pasta p = pastaCom(dir, {});
    QString erro;
    const auto arquivo = [&](const QString& nome, const QByteArray& conteudo) {
        QFile f(dir.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return f.fileName();
    };
    const QString interno = dir.filePath(QStringLiteral("cadeia.zip"));
    ASSERT_TRUE(UFuncoesGerais::CompactarArquivos(interno, {tc("raiz.pem"), tc("ac.der")}, &erro)) << erro.toStdString();
    QStringList quebrados;
    for (int i = 0; i < 20; ++i)
        quebrados << arquivo(QStringLiteral("quebrado%1.zip").arg(i), QByteArray("PK\x03\x04 nao e um zip ") + QByteArray::number(i));
    const QString externo = dir.filePath(QStringLiteral("pacote.zip"));
    ASSERT_TRUE(UFuncoesGerais::CompactarArquivos(externo, quebrados + QStringList{interno}, &erro)) << erro.toStdString();
    const confianca::Importacao r = confianca::Importar(externo, p);
    EXPECT_EQ(r.adicionados, (QStringList{QStringLiteral("AC RAIZ TESTE"), QStringLiteral("AC EMISSORA TESTE")}))
        << r.resumo().toStdString();

    const QString zeros = arquivo(QStringLiteral("zeros.der"), QByteArray(4 * 1024 * 1024 - 1, '\0'));
    const QString bomba = dir.filePath(QStringLiteral("bomba.zip"));
    ASSERT_TRUE(UFuncoesGerais::CompactarArquivos(bomba, {zeros}, &erro)) << erro.toStdString();
    const QString comBomba = dir.filePath(QStringLiteral("com-bomba.zip"));
    ASSERT_TRUE(UFuncoesGerais::CompactarArquivos(comBomba, {bomba, tc("ac.der")}, &erro)) << erro.toStdString();
    try {
        confianca::Importar(comBomba, pastaCom(dir, {}));
        ADD_FAILURE() << "importado";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("recusado"))) << e.Message().toStdString();
    }
}

TEST(PastaConfianca, PacoteTlsSomaOSistemaEAsRaizesFixadas)
{
    QTemporaryDir dir;
    // a root nobody pinned, put in the folder by hand, stays out of the bundle
    const confianca::Pasta p = pastaCom(dir, {"raiz.pem", "ac.pem", "outra-raiz.pem"});
    const QString sistema = dir.filePath(QStringLiteral("sistema.pem"));
    QFile::copy(tc("ac-estranha.pem"), sistema);
    qputenv("SSL_CERT_FILE", QFile::encodeName(sistema));
    const QString pacote = confianca::PacoteTLS(p, tc("ac-curta.pem"));
    qunsetenv("SSL_CERT_FILE");
    EXPECT_EQ(QFileInfo(pacote).path(), QFileInfo(p.caminho).path());
    QFile f(pacote);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    const auto tem = [&](const char *pem) {
        QFile x(tc(pem));
        x.open(QIODevice::ReadOnly);
        const QByteArray t = x.readAll();
        const qsizetype a = t.indexOf("-----BEGIN CERTIFICATE-----");
        return b.contains(t.mid(a, t.indexOf("-----END CERTIFICATE-----") - a));
    };
    EXPECT_TRUE(tem("ac-estranha.pem"));  // the system's
    EXPECT_TRUE(tem("raiz.pem"));         // the folder's pinned root
    EXPECT_TRUE(tem("ac-curta.pem"));     // the store's own CA file
    EXPECT_FALSE(tem("outra-raiz.pem"));
    EXPECT_FALSE(tem("ac.pem"));          // intermediates are the server's to send
}
