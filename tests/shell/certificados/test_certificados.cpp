// The certificate picker over the fiscal framework's store, filled with the test script's
// certificates: expired ones and those without a CNPJ are left out.
#include "support/imprime_qstring.h"
#include "test_certs.h"

#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/framework/ssl/dfessl_wincrypt.h"
#include "shell/certificados_dfe/fonte_store.h"
#include "shell/ui/frmselecionarcertificado.h"
#include "shell/ui/modal.h"
#include "shell/ui/tgrade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Gives each test a certificate store of its own under a temporary directory, holding six
// certificates that share one password. Four are copied ready-made and two are packed here from a
// certificate and its key.
class Picker : public ::testing::Test {
protected:
    QTemporaryDir raiz;
    QString certs, senha, store;

    void SetUp() override
    {
        // The process id in the folder name keeps test processes running at the same time from
        // sharing generated certificates.
        certs = QString::fromStdString(qvrtest::testCerts((QDir::tempPath() + QStringLiteral("/qvr-certs-picker-%1")
                                                                .arg(QCoreApplication::applicationPid())).toStdString()).dir);
        senha = QString::fromUtf8(qvrtest::readFile((certs + QStringLiteral("/pfx-senha.txt")).toStdString()).c_str());
        // The root has to be redirected before PastaStore is asked for the path, so that the files
        // land in the temporary directory.
        TDFeCertStore::SetPastaRaiz(raiz.path());
        store = TDFeCertStore::PastaStore(slCurrentUser, QStringLiteral("My"));
        QDir().mkpath(store);
        for (const char* n : {"empresa.pfx", "outra.pfx", "venc10.pfx", "venc20.pfx"})
            colocar(certs + u'/' + QString::fromUtf8(n), QString::fromUtf8(n));
        // Expired with a CNPJ, and one with no CNPJ at all.
        exportar(QStringLiteral("antigo"), QStringLiteral("antigo.pfx"));
        exportar(QStringLiteral("server"), QStringLiteral("sem-cnpj.pfx"));
    }
    // The root is static and would otherwise keep pointing at a directory that is removed along
    // with the fixture.
    void TearDown() override { TDFeCertStore::SetPastaRaiz(QString()); }

    // A failed ASSERT leaves only this helper, not SetUp, though the test is still marked as
    // failed.
    void colocar(const QString& origem, const QString& nome)
    {
        const QString destino = store + u'/' + nome;
        ASSERT_TRUE(QFile::copy(origem, destino)) << origem.toStdString();
        ::chmod(QFile::encodeName(destino).constData(), 0600);
    }
    // Uses the same password as the ready-made files, because the test sets just one on the SSL
    // object. The arguments go as a list, so no shell interprets the paths or the password.
    void exportar(const QString& base, const QString& nome)
    {
        const QString destino = store + u'/' + nome;
        QProcess p;
        p.start(QStringLiteral("openssl"), {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"),
                                            certs + u'/' + base + QStringLiteral(".pem"), QStringLiteral("-inkey"),
                                            certs + u'/' + base + QStringLiteral(".key"), QStringLiteral("-passout"),
                                            QStringLiteral("pass:") + senha, QStringLiteral("-out"), destino});
        // Also false when openssl cannot be started, not only after 30 seconds.
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        ::chmod(QFile::encodeName(destino).constData(), 0600);
    }
};

TEST_F(Picker, SoOsValidosComCnpjOrdenadosPeloNome)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetSenha(AnsiString(senha.toStdString().c_str()));
    // FonteDoStore returns a callable, and the second pair of parentheses runs it. The password
    // must already be set by then.
    const std::vector<CertificadoDisponivel> todos = FonteDoStore(ssl)();
    // The source returns all six, including the expired one and the one without a CNPJ;
    // CertificadosSelecionaveis does the filtering.
    EXPECT_EQ(todos.size(), 6u);

    // The reference date is a parameter, so expiry is tested by moving it forward: four
    // certificates qualify today and three in 15 days.
    struct Caso { int diasAdiante; std::vector<const char*> series; } casos[] = {
        {0, {"8A2F00C31D4E5B6A", "3002", "3001", "2002"}},   // EMPRESA TESTE (three) before OUTRA EMPRESA
        {15, {"8A2F00C31D4E5B6A", "3001", "2002"}},           // venc10 has expired by then
    };
    for (const Caso& c : casos) {
        const auto lista = CertificadosSelecionaveis(todos, QDate::currentDate().addDays(c.diasAdiante));
        QStringList series, esperadas;
        for (const auto& x : lista)
            series << x.numeroSerie;
        for (const char* s : c.series)
            esperadas << QString::fromUtf8(s);
        // Both sides are sorted because the order among certificates of the same name is left
        // open. The position of OUTRA EMPRESA at the end is checked separately on the unsorted
        // list.
        series.sort();
        esperadas.sort();
        EXPECT_EQ(series, esperadas) << c.diasAdiante;
        ASSERT_FALSE(lista.empty());
        EXPECT_EQ(lista.back().razaoSocial, QStringLiteral("OUTRA EMPRESA SA"));
        EXPECT_EQ(lista.back().cnpj, QStringLiteral("98765432000198"));
    }

    QString serie = QStringLiteral("antes");
    int linhas = -1;
    // Replaces the modal loop, so the dialog is worked directly and its result returned. The cast
    // relies on BuscarCertificadoDigital opening this dialog type and no other.
    funcoes::gExecutarModal = [&](QDialog& d) {
        auto& f = static_cast<TFrmSelecionarCertificado&>(d);
        linhas = f.grade->proxy()->rowCount();
        EXPECT_EQ(f.grade->caption(0), QStringLiteral("Num. Série"));
        EXPECT_EQ(f.grade->textoValor(3, f.grade->proxy()->index(0, 3).data()).size(), 10);   // dd/mm/yyyy
        f.grade->setPesquisa(QStringLiteral("outra"));
        EXPECT_EQ(f.grade->proxy()->rowCount(), 1);
        // The index comes from the proxy, so row 0 is the first row left by the search, not the
        // first certificate loaded.
        f.grade->view()->setCurrentIndex(f.grade->proxy()->index(0, 1));
        funcoes::CapturarJanela(f, QStringLiteral("certificados.png"));
        return int(QDialog::Accepted);
    };
    funcoes::BuscarCertificadoDigital(FonteDoStore(ssl), serie);
    EXPECT_EQ(linhas, 4);
    EXPECT_EQ(serie, QStringLiteral("2002"));

    funcoes::gExecutarModal = [](QDialog&) { return int(QDialog::Rejected); };
    funcoes::BuscarCertificadoDigital(FonteDoStore(ssl), serie);
    // Cancelling empties the serial and does not keep the 2002 chosen before.
    EXPECT_TRUE(serie.isEmpty());
    funcoes::gExecutarModal = nullptr;
}

}  // namespace
