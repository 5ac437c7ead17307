// qvr-sat against the simulator, used as a new user would.

#include "sat_apoio.h"
#include "sat_simulador.h"

#include "fiscal/print/sat/extrato.h"
#include "fiscal/print/sat/extratomodelo.h"
#include "fiscal/sat/pcncfecanc.h"
#include "fiscal/sat/textoxml.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

using namespace satteste;

namespace {

// Holds the result of one run of the qvr-sat program, its exit code and all that it printed. The
// tests start the real program as a separate process, with the simulator as its SAT library where
// a device is needed, and judge it by this result, by the files it leaves and by the simulator's
// counters. Within a test the steps build on each other: a sale leaves the coupon that is later
// cancelled and printed.
struct Saida {
    int codigo;
    QString texto;
};

// Runs the program to its end, with entrada as what the user would type. The build folder comes
// from QVR_BINARY_DIR, which has to be set for the program to be found.
Saida qvrSat(const QStringList &args, const QByteArray &entrada = QByteArray())
{
    QProcess p;
    p.start(qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/src/fiscal/sat/qvrsat/qvr-sat"), args);
    p.waitForStarted();
    p.write(entrada);
    // Closing the input gives the program an end of file, so a read past the given text returns
    // instead of waiting.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    // Standard output comes first and errors after it, whatever order they were printed in, so a
    // test can look for a message without knowing which stream carried it.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

} // namespace

// Follows one sale through its life: refusals first, then the sale, its cancellation and the
// receipts of both. Later steps use the files that earlier ones saved, so the steps cannot be
// reordered.
TEST(QvrSat, ComoUmUsuarioNovo)
{
    AmbienteSimulador amb;
    const QStringList base = {QStringLiteral("--biblioteca"), Simulador(), QStringLiteral("--pasta"), amb.dir()};

    // With no arguments the program shows its usage and exits with 2, the code that the other
    // refusals of this kind also give.
    Saida s = qvrSat({});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("Uso: qvr-sat"))) << s.texto.toStdString();

    s = qvrSat(base + QStringList{QStringLiteral("testar")});
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains(QStringLiteral("Código de retorno: 8000"))) << s.texto.toStdString();

    // The activation code is refused as an argument even when it is the right one. The next run
    // gives the same code through standard input and is accepted.
    s = qvrSat(base + QStringList{QStringLiteral("--codigo"), QString::fromLatin1(kCodigoAtivacao), QStringLiteral("status")});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("não é aceito na linha de comando")));

    s = qvrSat(base + QStringList{QStringLiteral("status")}, kCodigoAtivacao + '\n');
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains(QStringLiteral("10000")));

    // a sale needs --confirmar
    pcnCFe::TCFe cfe;
    PrepararVenda(cfe);
    const QString venda = amb.dir() + QStringLiteral("/venda.xml");
    satxml::GravarArquivo(venda, cfe.GerarXML(true));
    // The code and the file are both good here, so the missing --confirmar is the one thing left
    // to refuse.
    s = qvrSat(base + QStringList{QStringLiteral("venda"), venda}, kCodigoAtivacao + '\n');
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("--confirmar")));

    // the code from a file that others can read is refused; from a 0600 file it is taken
    const QString arq = amb.dir() + QStringLiteral("/codigo.txt");
    satxml::GravarArquivo(arq, kCodigoAtivacao + '\n');
    // Only the read permission for others differs from the accepted case below.
    QFile::setPermissions(arq, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    s = qvrSat(base + QStringList{QStringLiteral("--codigo-arquivo"), arq, QStringLiteral("status")});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("0600")));
    QFile::setPermissions(arq, QFile::ReadOwner | QFile::WriteOwner);
    s = qvrSat(base + QStringList{QStringLiteral("--codigo-arquivo"), arq, QStringLiteral("--confirmar"),
                                  QStringLiteral("venda"), venda});
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    // The key of a coupon starts with the state's code, and 35 is São Paulo.
    EXPECT_TRUE(s.texto.contains(QStringLiteral("CF-e: 35"))) << s.texto.toStdString();

    // the coupon saved in the folder cancels
    QString salvo;
    // The saved file's place and name depend on the sale, so the folder is searched. One sale has
    // been made, so the last file found is that coupon.
    QDirIterator it(amb.dir() + QStringLiteral("/Vendas"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        salvo = it.next();
    ASSERT_FALSE(salvo.isEmpty());
    s = qvrSat(base + QStringList{QStringLiteral("--codigo-arquivo"), arq, QStringLiteral("--confirmar"),
                                  QStringLiteral("cancelar"), salvo});
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains(QStringLiteral("7000")));

    // the receipt of the saved coupon, without the device
    s = qvrSat({QStringLiteral("--pasta"), amb.dir() + QStringLiteral("/extratos"), QStringLiteral("extrato"), salvo});
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    // The receipt keeps the coupon's key as its name: the two letters before the key in the saved
    // name are dropped and AD is put in front.
    QFile html(amb.dir() + QStringLiteral("/extratos/AD") + QFileInfo(salvo).completeBaseName().mid(2) + QStringLiteral(".html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly)) << html.fileName().toStdString() << s.texto.toStdString();
    EXPECT_TRUE(html.readAll().contains("EXTRATO N° 000000 do CUPOM FISCAL ELETRÔNICO - SAT"));

    // the receipt of the cancellation carries the cancelled sale's data, taken from the sale coupon
    QString cancelamento;
    QDirIterator ic(amb.dir() + QStringLiteral("/Cancelamentos"), QDir::Files, QDirIterator::Subdirectories);
    while (ic.hasNext())
        cancelamento = ic.next();
    ASSERT_FALSE(cancelamento.isEmpty());
    const QString extratos = amb.dir() + QStringLiteral("/extratos");
    // A cancellation alone is not enough. The program asks for the coupon of the cancelled sale as
    // a second file.
    s = qvrSat({QStringLiteral("--pasta"), extratos, QStringLiteral("extrato"), cancelamento});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("CF-e de venda cancelado"))) << s.texto.toStdString();
    // This is the sale as it was sent, before the device issued it, so it is not the coupon that
    // the cancellation refers to.
    s = qvrSat({QStringLiteral("--pasta"), extratos, QStringLiteral("extrato"), cancelamento, venda});
    EXPECT_EQ(s.codigo, 2) << "a coupon that is not the cancelled one";
    s = qvrSat({QStringLiteral("--pasta"), extratos, QStringLiteral("extrato"), cancelamento, salvo});
    ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
    // Both files are read back so that the expected key, date and file name come from what was
    // really issued.
    pcnCFe::TCFe vendida;
    vendida.SetXMLString(satxml::LerArquivo(salvo));
    TCFeCanc canc;
    canc.SetXMLString(satxml::LerArquivo(cancelamento));
    QFile htmlCanc(extratos + QStringLiteral("/ADC") + canc.infCFe.ID + QStringLiteral(".html"));
    ASSERT_TRUE(htmlCanc.open(QIODevice::ReadOnly)) << htmlCanc.fileName().toStdString() << s.texto.toStdString();
    const QString pagina = QString::fromUtf8(htmlCanc.readAll());
    // Keeps just the part between the two headings. The cancellation has a key and a date of its
    // own, and without this cut they could be mistaken for those of the sale. If the first heading
    // is missing the part is empty and the checks below fail.
    const QString dados = pagina.section(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO"), 1)
                              .section(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"), 0, 0);
    EXPECT_TRUE(dados.contains(ChaveEmGrupos(vendida.infCFe.ID))) << dados.toStdString();
    EXPECT_TRUE(dados.contains(QStringLiteral("2,50"))) << dados.toStdString();
    EXPECT_TRUE(dados.contains(vendida.ide.dh.toString(QStringLiteral("dd/MM/yyyy")))) << dados.toStdString();
    // 30/12/1899 is day zero in serial dates, which is how a date that was never filled would
    // show.
    EXPECT_FALSE(pagina.contains(QStringLiteral("30/12/1899"))) << pagina.toStdString();

    // a Windows library path is refused naming the setting
    s = qvrSat({QStringLiteral("--biblioteca"), QStringLiteral("c:\\SAT\\SAT.dll"), QStringLiteral("--pasta"), amb.dir(),
                QStringLiteral("testar")});
    EXPECT_NE(s.codigo, 0);
    EXPECT_TRUE(s.texto.contains(QStringLiteral("SAT_DLL"))) << s.texto.toStdString();
}

// The record of a sale must not depend on the folder given in --pasta: a second till that sends
// the same file has to get the existing coupon, not issue another.
TEST(QvrSat, DuasPastasUmCupom)
{
    AmbienteSimulador amb;
    pcnCFe::TCFe cfe;
    PrepararVenda(cfe);
    const QString venda = amb.dir() + QStringLiteral("/venda.xml");
    satxml::GravarArquivo(venda, cfe.GerarXML(true));
    const QString codigo = amb.dir() + QStringLiteral("/codigo.txt");
    satxml::GravarArquivo(codigo, kCodigoAtivacao + '\n');
    // The program refuses a code file that others can read, so the permissions are narrowed before
    // it is used.
    QFile::setPermissions(codigo, QFile::ReadOwner | QFile::WriteOwner);
    // The two runs differ in the folder alone. The folder starts with a slash because it is joined
    // to the base path as it is.
    auto argumentos = [&](const QString &pasta) {
        return QStringList{QStringLiteral("--biblioteca"), Simulador(), QStringLiteral("--pasta"), amb.dir() + pasta,
                           QStringLiteral("--codigo-arquivo"), codigo, QStringLiteral("--confirmar"),
                           QStringLiteral("venda"), venda};
    };

    // the first run is killed once the device registered the sale, before its answer came back
    amb.knobs({{QStringLiteral("depois_de_registrar"), QStringLiteral("travar")}});
    // Started by hand because qvrSat() waits for the end, and this run has to be killed while it
    // hangs.
    QProcess primeiro;
    primeiro.start(qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/src/fiscal/sat/qvrsat/qvr-sat"),
                   argumentos(QStringLiteral("/caixa1")));
    ASSERT_TRUE(primeiro.waitForStarted());
    QElapsedTimer t;
    t.start();
    // Looks at the simulator's counter every 20 ms until the sale is registered, for at most 60
    // seconds.
    while (amb.estado().value(QStringLiteral("registros")).toInt() == 0 && t.elapsed() < 60000)
        QThread::msleep(20);
    primeiro.kill();
    primeiro.waitForFinished();
    // Killing the run earlier would make the test pointless, so it goes on only if exactly one
    // sale is registered.
    ASSERT_EQ(amb.estado().value(QStringLiteral("registros")).toInt(), 1);
    // Takes the hang away, or the second run would stop in the same place.
    amb.knobs({});

    // the same sale from another folder gets the coupon the device already issued
    const Saida s = qvrSat(argumentos(QStringLiteral("/caixa2")));
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains(QStringLiteral("CF-e: 35"))) << s.texto.toStdString();
    EXPECT_EQ(amb.estado().value(QStringLiteral("registros")).toInt(), 1);
    // The sale function was called once over both runs, so the second run found the coupon without
    // sending the sale again.
    EXPECT_EQ(amb.contar(QStringLiteral("EnviarDadosVenda")), 1);
}

// The receipt's file is named after the coupon's key: an identifier that is not "CFe" and 44 digits
// never becomes a file name, so no crafted one writes outside --pasta.
TEST(QvrSat, ExtratoRecusaIdForaDoPadrao)
{
    QTemporaryDir dir;
    pcnCFe::TCFe cfe;
    PrepararVenda(cfe);
    CompletarComoSAT(cfe);
    const QByteArray venda = cfe.GerarXML(false);
    const QByteArray id = "Id=\"CFe" + kChave.toLatin1() + '"';
    // Without this text in the XML the replacements below would change nothing, and the cases
    // would run with the good key.
    ASSERT_TRUE(venda.contains(id));
    // Three folders deep, so that a name climbing three levels still lands inside the temporary
    // folder, where the search at the end finds it.
    const QString pasta = dir.path() + QStringLiteral("/a/b/extratos");
    struct Caso {
        QByteArray id;
        bool cancelamento;
    };
    // Covers a path in place of the key, a path after 40 good digits, a path in a cancellation's
    // own identifier, and 45 digits with no path at all, which breaks only the length rule.
    const Caso casos[] = {
        {"CFe/../../../FORA1", false},
        {"CFe../../FORA2", false},
        {"CFe" + kChave.toLatin1().left(40) + "/../../../FORA3", false},
        {"CFe../../../FORA4", true},
        {"CFe" + kChave.toLatin1() + "0", false},
    };
    for (const Caso &c : casos) {
        QByteArray xml = QByteArray(venda).replace(id, "Id=\"" + c.id + '"');
        // The cancelled key in chCanc is a good one, so the cancellation's own identifier is the
        // only thing to refuse.
        if (c.cancelamento)
            xml = "<CFeCanc><infCFe Id=\"" + c.id + "\" chCanc=\"CFe" + kChave.toLatin1() + "\" versao=\"0.07\"><ide/></infCFe></CFeCanc>";
        const QString arq = GravarArquivo(dir.path(), QStringLiteral("cupom.xml"), xml);
        QStringList args{QStringLiteral("--pasta"), pasta, QStringLiteral("extrato"), arq};
        // The sale coupon is given as well, so that its absence cannot be the reason for the exit
        // code 2.
        if (c.cancelamento)
            args << GravarArquivo(dir.path(), QStringLiteral("venda.xml"), venda);
        const Saida s = qvrSat(args);
        EXPECT_EQ(s.codigo, 2) << c.id.toStdString() << s.texto.toStdString();
        EXPECT_TRUE(s.texto.contains(QStringLiteral("44 dígitos"))) << c.id.toStdString() << s.texto.toStdString();
    }
    // Hidden files are included because a name built from dots could give one.
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        EXPECT_FALSE(f.contains(QStringLiteral("FORA"))) << f.toStdString();
    }
    EXPECT_FALSE(QDir(pasta).exists()) << "nothing written for a refused coupon";

    // the library refuses it too when it names the file itself
    pcnCFe::TCFe forjado;
    // Calls the receipt component directly, without the program's own handling of the file in
    // between.
    forjado.SetXMLString(QByteArray(venda).replace(id, "Id=\"CFe../../FORA5\""));
    RIDOzSATExtrato extrato;
    extrato.Filtro = fiHTML;
    extrato.PathPDF = pasta;
    EXPECT_THROW(extrato.ImprimirExtrato(&forjado), ERIDOzSATErro);
    EXPECT_FALSE(QDir(pasta).exists());

    // a well-formed key still gives its receipt
    const Saida ok = qvrSat({QStringLiteral("--pasta"), pasta, QStringLiteral("extrato"),
                             GravarArquivo(dir.path(), QStringLiteral("bom.xml"), venda)});
    EXPECT_EQ(ok.codigo, 0) << ok.texto.toStdString();
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/AD") + kChave + QStringLiteral(".html")));
}
