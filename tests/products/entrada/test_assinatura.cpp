// The import's checks of signer and authorisation on notes signed here, at test time, with
// certificates made by openssl (self-signed, subject "RAZAO SOCIAL:CNPJ").
#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/nfe/fixtures/nfe_fixtures.h"
#include "products/entrada/importacao.h"
#include "shell/funcoes_sql.h"
#include "support/nfe_componente.h"
#include "support/testdb.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Entrada;

namespace {

const QString kEmitenteAss = QStringLiteral("12345678000195");  // the fixture's issuer
const QString kEmpresaAss = QStringLiteral("98765432000198");   // the fixture's recipient

QSqlDatabase bancoAss() { return QSqlDatabase::database(QStringLiteral("assinatura")); }

bool rodarOpenssl(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// A PKCS#12 file of a new self-signed certificate, valid from now for a year.
QString certificadoAss(const QTemporaryDir& dir, const QString& nome, const QString& cnpj)
{
    const QString base = dir.filePath(nome);
    EXPECT_TRUE(rodarOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                              QStringLiteral("rsa:2048"), QStringLiteral("-sha256"), QStringLiteral("-nodes"),
                              QStringLiteral("-keyout"), base + QStringLiteral(".key"), QStringLiteral("-out"),
                              base + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("365"),
                              QStringLiteral("-subj"), QStringLiteral("/CN=%1:%2").arg(nome.toUpper(), cnpj)}));
    EXPECT_TRUE(rodarOpenssl({QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"),
                              base + QStringLiteral(".pem"), QStringLiteral("-inkey"), base + QStringLiteral(".key"),
                              QStringLiteral("-out"), base + QStringLiteral(".pfx"), QStringLiteral("-passout"),
                              QStringLiteral("pass:teste")}));
    return base + QStringLiteral(".pfx");
}

void configurarAss(RIDOzNFe& c, const QString& pfx) { qvrtest::ConfigurarNFeDosTestes(c, pfx); }

QByteArray semDeclaracao(QByteArray x)
{
    if (x.startsWith("<?xml")) x = x.mid(x.indexOf("?>") + 2);
    return x.trimmed();
}

struct NotaAss {
    QByteArray assinado;  // the signed NFe element
    QString chave;
};

// The fixture's NF-e issued at `emissao`, signed with the certificate given.
NotaAss assinarAss(const QString& pfx, int numero, const TDateTime& emissao)
{
    RIDOzNFe c;
    configurarAss(c, pfx);
    NotaFiscal& n = c.NotasFiscais().Add();
    nfefix::montar(n.NFe(), QStringLiteral("nfe-simples"));
    n.NFe().Ide.nNF = numero;
    n.NFe().Ide.dEmi = emissao;
    n.NFe().Ide.dSaiEnt = emissao;
    const QByteArray xml = n.GerarXML();
    NotaAss r;
    r.assinado = semDeclaracao(c.SSL().Assinar(AnsiString(xml), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes());
    r.chave = n.NumID();
    return r;
}

QString arquivoAss(const QTemporaryDir& dir, const QString& nome, const NotaAss& n, const QString& chaveProt, int cStat,
                   bool comProtocolo = true)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    if (comProtocolo) {
        x += "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + n.assinado +
             "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" +
             chaveProt.toLatin1() + "</chNFe><dhRecbto>2026-03-01T10:00:00-03:00</dhRecbto><nProt>135260000000001" +
             "</nProt><digVal>AAAA</digVal><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" +
             (cStat == 100 ? QByteArray("Autorizado o uso da NF-e") : QByteArray("Uso Denegado")) +
             "</xMotivo></infProt></protNFe></nfeProc>";
    } else {
        x += n.assinado;
    }
    const QString caminho = dir.filePath(nome);
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(x);
    return caminho;
}

}  // namespace

class AssinaturaEntrada : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("assinatura")); }
    void SetUp() override
    {
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrad2; DELETE FROM entrad3; DELETE FROM entrad1; DELETE FROM "
                                           "produto_fornecedor; DELETE FROM produtos; DELETE FROM fornecedores WHERE "
                                           "cnpj IS NOT NULL"),
                            bancoAss());
    }
    QString importar(const QString& arquivo, bool liberado = false)
    {
        RIDOzNFe c;
        configurarAss(c, QString());
        OpcoesImportacao o;
        o.cnpjEmpresa = kEmpresaAss;
        o.automatico = true;
        o.liberadoGerente = liberado;
        try {
            ImportarArquivo(bancoAss(), c, arquivo, o);
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }
    QTemporaryDir dir;
};

TEST_F(AssinaturaEntrada, CadaVeredito)
{
    const QString proprio = certificadoAss(dir, QStringLiteral("fornecedor"), kEmitenteAss);
    const QString filial = certificadoAss(dir, QStringLiteral("filial"), QStringLiteral("12345678000276"));
    const QString outro = certificadoAss(dir, QStringLiteral("outra empresa"), QStringLiteral("11222333000181"));
    const TDateTime agora = TDateTime::fromQDateTime(QDateTime::currentDateTime().addSecs(60));
    const TDateTime antes = TDateTime::fromQDateTime(QDateTime::currentDateTime().addDays(-30));

    const NotaAss boa = assinarAss(proprio, 7001, agora);
    const NotaAss daFilial = assinarAss(filial, 7002, agora);
    const NotaAss alheia = assinarAss(outro, 7003, agora);
    const NotaAss anterior = assinarAss(proprio, 7004, antes);
    NotaAss alterada = assinarAss(proprio, 7005, agora);
    alterada.assinado.replace("<vNF>", "<vNF>1");
    const NotaAss negada = assinarAss(proprio, 7006, agora);
    const NotaAss semProt = assinarAss(proprio, 7007, agora);

    struct Caso {
        const char* nome;
        QString arquivo;
        const char* sem;  // without the release: empty = imported, else part of the refusal
        const char* com;  // with the release
    };
    const Caso casos[] = {
        {"do proprio emitente", arquivoAss(dir, "boa.xml", boa, boa.chave, 100), "", ""},
        {"de uma filial (raiz do CNPJ)", arquivoAss(dir, "filial.xml", daFilial, daFilial.chave, 100), "", ""},
        {"de outro assinante", arquivoAss(dir, "alheia.xml", alheia, alheia.chave, 100), "OUTRA EMPRESA", "OUTRA EMPRESA"},
        {"certificado nao valido na emissao", arquivoAss(dir, "anterior.xml", anterior, anterior.chave, 100),
         "não era válido na emissão", "não era válido na emissão"},
        {"total mudado depois de assinar", arquivoAss(dir, "alterada.xml", alterada, alterada.chave, 100),
         "liberação do gerente", ""},
        {"protocolo de outra chave", arquivoAss(dir, "outra.xml", negada, boa.chave, 100), "é de outra nota",
         "é de outra nota"},
        {"uso denegado", arquivoAss(dir, "negada.xml", negada, negada.chave, 302), "não foi autorizada", "não foi autorizada"},
        {"sem protocolo", arquivoAss(dir, "semprot.xml", semProt, semProt.chave, 100, false), "liberação do gerente", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString sem = importar(c.arquivo);
        if (*c.sem == 0)
            EXPECT_EQ(sem, QString());
        else
            EXPECT_TRUE(sem.contains(QString::fromUtf8(c.sem))) << sem.toStdString();
        if (*c.sem == 0) continue;
        const QString com = importar(c.arquivo, true);
        if (*c.com == 0)
            EXPECT_EQ(com, QString());
        else
            EXPECT_TRUE(com.contains(QString::fromUtf8(c.com))) << com.toStdString();
    }
    // Imported: the two signed by the issuer's company, the altered one and the one without protocol (released).
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM entrad1"), {}, bancoAss()).toInt(), 4);
}
