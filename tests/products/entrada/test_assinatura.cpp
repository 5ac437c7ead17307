// The import's checks of signer and authorisation on notes signed here, at test time, with
// certificates made by openssl (self-signed, subject "RAZAO SOCIAL:CNPJ").
#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/ssl/confianca.h"
#include "../../fiscal/nfe/component/componente_fixture.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/nfe/tool/nfearquivo.h"
#include "support/certificados.h"
#include "support/https/test_certs.h"
#include "fiscal/nfe/fixtures/nfe_fixtures.h"
#include "products/entrada/importacao.h"
#include "shell/funcoes_sql.h"
#include "support/nfe_componente.h"
#include "support/testdb.h"
#include "support/usuario_teste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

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

// The trust folder of these tests: the given certificates copied in, each pinned as a root (the
// self-signed ones stand for roots of their own), made the process's default.
void confiarAss(const QTemporaryDir& dir, const QStringList& pems)
{
    confianca::Pasta p{dir.filePath(QStringLiteral("confianca")), confianca::RaizesIcpBrasil()};
    confianca::PrepararPasta(p);
    for (const QString& pem : pems) {
        QFile::copy(pem, QDir(p.caminho).filePath(QFileInfo(pem).fileName()));
        p.fixadas << confianca::ImpressaoDigital(qvrtest::DerDoPem(pem));
    }
    confianca::DefinirPastaPadrao(p);
}

QByteArray semDeclaracao(QByteArray x)
{
    if (x.startsWith("<?xml")) x = x.mid(x.indexOf("?>") + 2);
    return x.trimmed();
}

struct NotaAss {
    QByteArray assinado;  // the signed NFe element
    QString chave;
};

// The fixture's NF-e issued at `emissao`, signed with the certificate given (its password when not
// the default one), changed by `mudar` before it is written; `outraChave`, when given, puts another
// key (and its check digit) into the written note before it is signed.
NotaAss assinarAss(const QString& pfx, int numero, const TDateTime& emissao, const QString& senha = QString(),
                   const std::function<void(TNFe&)>& mudar = {},
                   const std::function<QString(const QString&)>& outraChave = {})
{
    RIDOzNFe c;
    configurarAss(c, pfx);
    if (!senha.isEmpty()) c.Configuracoes().Certificados().SetSenha(AnsiString(senha.toUtf8()));
    NotaFiscal& n = c.NotasFiscais().Add();
    nfefix::montar(n.NFe(), QStringLiteral("nfe-simples"));
    n.NFe().Ide.nNF = numero;
    n.NFe().Ide.dEmi = emissao;
    n.NFe().Ide.dSaiEnt = emissao;
    if (mudar) mudar(n.NFe());
    QByteArray xml = n.GerarXML();
    NotaAss r;
    r.chave = n.NumID();
    if (outraChave) {
        const QString k = outraChave(r.chave);
        xml.replace("Id=\"NFe" + r.chave.toLatin1() + '"', "Id=\"NFe" + k.toLatin1() + '"');
        xml.replace("<cDV>" + r.chave.right(1).toLatin1() + "</cDV>", "<cDV>" + k.right(1).toLatin1() + "</cDV>");
        r.chave = k;
    }
    r.assinado = semDeclaracao(c.SSL().Assinar(AnsiString(xml), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes());
    return r;
}

QByteArray conteudoAss(const QByteArray& x, const char* tag)
{
    const qsizetype a = x.indexOf(QByteArray("<") + tag + '>'), b = x.indexOf(QByteArray("</") + tag + '>');
    return a < 0 || b < a ? QByteArray() : x.mid(a + qstrlen(tag) + 2, b - a - qstrlen(tag) - 2);
}

// The note in an nfeProc whose protocol carries `digVal` (the signature's own digest when empty).
QString arquivoAss(const QTemporaryDir& dir, const QString& nome, const NotaAss& n, const QString& chaveProt, int cStat,
                   bool comProtocolo = true, QByteArray digVal = QByteArray())
{
    if (digVal.isEmpty()) digVal = conteudoAss(n.assinado, "DigestValue");
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    if (comProtocolo) {
        x += "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + n.assinado +
             "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" +
             chaveProt.toLatin1() + "</chNFe><dhRecbto>2026-03-01T10:00:00-03:00</dhRecbto><nProt>135260000000001" +
             "</nProt><digVal>" + digVal + "</digVal><cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" +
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
    // `liberado`: released by a manager's session, or (`porGerente` false) by a user who is none.
    QString importar(const QString& arquivo, bool liberado = false, bool porGerente = true,
                     const QString& empresa = kEmpresaAss)
    {
        RIDOzNFe c;
        configurarAss(c, QString());
        OpcoesImportacao o;
        o.cnpjEmpresa = empresa;
        o.automatico = true;
        if (liberado && porGerente) o.gerente = qvrtest::GerenteDeTeste(bancoAss());
        if (liberado && !porGerente) {
            qvrtest::UsuarioDeTeste(bancoAss(), QStringLiteral("caixa1"), QStringLiteral("senha-caixa1"));
            o.gerente = platform::ControleAcesso(bancoAss()).Conferir(QStringLiteral("caixa1"), QStringLiteral("senha-caixa1"));
        }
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
    confiarAss(dir, {dir.filePath(QStringLiteral("fornecedor.pem")), dir.filePath(QStringLiteral("filial.pem")),
                     dir.filePath(QStringLiteral("outra empresa.pem"))});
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
    // issued a minute after the certificate's start, written at three hours west of UTC: its wall
    // clock may stand before the start on this machine's clock, the moment does not
    const NotaAss outroFuso = assinarAss(
        proprio, 7008, TDateTime::fromQDateTime(QDateTime::currentDateTime().addSecs(60)).atOffset(-3 * 3600));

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
         "não conferem com os itens", "não conferem com os itens"},
        {"protocolo de outra chave", arquivoAss(dir, "outra.xml", negada, boa.chave, 100), "é de outra nota",
         "é de outra nota"},
        {"uso denegado", arquivoAss(dir, "negada.xml", negada, negada.chave, 302), "não foi autorizada", "não foi autorizada"},
        {"sem protocolo", arquivoAss(dir, "semprot.xml", semProt, semProt.chave, 100, false), "liberação do gerente", ""},
        {"emitida em outro fuso horario", arquivoAss(dir, "fuso.xml", outroFuso, outroFuso.chave, 100), "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString sem = importar(c.arquivo);
        if (*c.sem == 0)
            EXPECT_EQ(sem, QString());
        else
            EXPECT_TRUE(sem.contains(QString::fromUtf8(c.sem))) << sem.toStdString();
        if (*c.sem == 0) continue;
        // a release stands only from a manager, whatever let the user through
        EXPECT_TRUE(importar(c.arquivo, true, false).contains(QString::fromUtf8(*c.com ? c.com : c.sem)));
        const QString com = importar(c.arquivo, true);
        if (*c.com == 0)
            EXPECT_EQ(com, QString());
        else
            EXPECT_TRUE(com.contains(QString::fromUtf8(c.com))) << com.toStdString();
    }
    // Imported: the two signed by the issuer's company, the one of another offset and the one
    // without protocol (released).
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM entrad1"), {}, bancoAss()).toInt(), 4);
    confianca::DefinirPastaPadrao({});
}

// A note signed by its issuer and authorised under a key that does not name it (another number,
// series, model or issuer than the note's; the note's cDV following the key): the entry would carry
// the key of another document. Refused, with the release too, naming the part; nothing written.
TEST_F(AssinaturaEntrada, ChaveQueNaoNomeiaANotaEhRecusada)
{
    const QString proprio = certificadoAss(dir, QStringLiteral("fornecedor"), kEmitenteAss);
    confiarAss(dir, {dir.filePath(QStringLiteral("fornecedor.pem"))});
    const TDateTime agora = TDateTime::fromQDateTime(QDateTime::currentDateTime().addSecs(60));
    // the key with digits [ini, ini + texto.size()) replaced and its check digit made again
    const auto trocar = [](int ini, const QString& texto) {
        return [ini, texto](const QString& k) {
            QString base = k.left(43);
            base.replace(ini, texto.size(), texto);
            int dv = 0;
            GerarDigito(dv, base);
            return base + QString::number(dv);
        };
    };
    struct Caso {
        const char* nome;
        std::function<QString(const QString&)> chave;
        const char* recusa;  // part of the refusal; empty: imported
    };
    const Caso casos[] = {
        {"a propria", {}, ""},
        {"outro numero", trocar(25, QStringLiteral("000007999")), "número 000007999 na chave e 000007202 na nota"},
        {"outra serie", trocar(22, QStringLiteral("009")), "série 009 na chave e 001 na nota"},
        {"outro emitente", trocar(6, QStringLiteral("11222333000181")),
         "CNPJ/CPF do emitente 11222333000181 na chave e 12345678000195 na nota"},
        {"outro modelo", trocar(20, QStringLiteral("65")), "modelo 65 na chave e 55 na nota"},
    };
    int numero = 7200;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const NotaAss nota = assinarAss(proprio, ++numero, agora, QString(), {}, c.chave);
        const QString arquivo = arquivoAss(dir, QStringLiteral("chave%1.xml").arg(numero), nota, nota.chave, 100);
        const int antes = funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM entrad1"), {}, bancoAss()).toInt();
        const QString sem = importar(arquivo);
        if (*c.recusa == 0) {
            EXPECT_EQ(sem, QString());
            EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT chave_nfe FROM entrad1 WHERE documento = %1").arg(numero), {},
                                        bancoAss())
                          .toString(),
                      nota.chave);
            continue;
        }
        EXPECT_TRUE(sem.contains(QStringLiteral("A chave de acesso %1 não confere com a nota").arg(nota.chave)) &&
                    sem.contains(QString::fromUtf8(c.recusa)))
            << sem.toStdString();
        // no release makes it the note its key names
        const QString com = importar(arquivo, true);
        EXPECT_TRUE(com.contains(QString::fromUtf8(c.recusa))) << com.toStdString();
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM entrad1"), {}, bancoAss()).toInt(), antes);
    }
    confianca::DefinirPastaPadrao({});
}

// One verdict per file over genuine and altered notes, from the import, the summary ("qvr-nfe
// resumo") and the DANFE (qvr-danfe): the signer's chain through the trust folder, the protocol's
// digVal, the totals against the items, and the NFe inheriting the envelope's namespace.
TEST_F(AssinaturaEntrada, UmVereditoPorArquivoNaEntradaNoResumoENoDanfe)
{
    const auto& t = qvrtest::trustCerts();
    const auto tc = [&](const char* n) { return QString::fromStdString(t.path(n)); };
    const QString senha = QString::fromStdString(t.senha);
    confianca::Pasta pasta{dir.filePath(QStringLiteral("confianca")), confianca::RaizesIcpBrasil()};
    pasta.fixadas << QString::fromStdString(t.raizSha256);
    confianca::PrepararPasta(pasta);
    QFile::copy(tc("raiz.pem"), QDir(pasta.caminho).filePath(QStringLiteral("raiz.pem")));
    QFile::copy(tc("ac.pem"), QDir(pasta.caminho).filePath(QStringLiteral("ac.pem")));
    confianca::DefinirPastaPadrao(pasta);
    const TDateTime agora = TDateTime::fromQDateTime(QDateTime::currentDateTime().addSecs(60));

    int numero = 7100;
    const auto genuina = [&](const std::function<void(TNFe&)>& mudar = {}) {
        return assinarAss(tc("fornecedor.pfx"), ++numero, agora, senha, mudar);
    };
    // a note signed, then changed and signed again under the same key, number and date: the
    // protocol keeps the digest of the first
    struct Reassinada {
        NotaAss nota;
        QByteArray digValOriginal;
    };
    const auto reassinar = [&](const QString& pfx, const std::function<void(TNFe&)>& mudar) {
        const int n = ++numero;
        const NotaAss original = assinarAss(tc("fornecedor.pfx"), n, agora, senha);
        return Reassinada{assinarAss(pfx, n, agora, senha, mudar), conteudoAss(original.assinado, "DigestValue")};
    };
    const auto outraInformacao = [](TNFe& f) { f.InfAdic.infCpl = QStringLiteral("PEDIDO TROCADO DEPOIS DA AUTORIZACAO"); };
    const auto totalMenor = [](TNFe& f) { f.Total.ICMSTot.vNF = f.Total.ICMSTot.vNF - Currency::fromInt(1); };

    const NotaAss boa = genuina();
    NotaAss herdada = genuina();
    herdada.assinado.replace("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">", "<NFe>");
    NotaAss reindentada = genuina();
    reindentada.assinado.replace("</ide><emit>", "</ide>\n      <emit>");
    const Reassinada peloEmitente = reassinar(tc("fornecedor.pfx"), outraInformacao);
    const Reassinada totais = reassinar(tc("fornecedor.pfx"), totalMenor);
    const Reassinada pelaSosia = reassinar(tc("falsa.pfx"), outraInformacao);

    struct Caso {
        const char* nome;
        QString arquivo;
        const char* sem;      // the import without the release: empty = imported, else part of the refusal
        const char* com;      // with the release
        const char* resumo;   // part of the summary
        const char* danfe;    // part of qvr-danfe's refusal; empty: printed
        const char* empresa = nullptr;  // the recipient, when not the fixture's
    };
    // a real note of another issuer (tests/fiscal/nfe/fixtures/amostras, provenance in its README),
    // re-indented after it was signed
    const QString real = qEnvironmentVariable("QVR_SOURCE_DIR") +
                         QStringLiteral("/tests/fiscal/nfe/fixtures/amostras/41170706117473000150550010000463202612756525-procNFe.xml");
    const Caso casos[] = {
        {"genuina", arquivoAss(dir, "boa.xml", boa, boa.chave, 100), "", "", "Certificado do assinante: cadeia ICP-Brasil verificada",
         ""},
        {"namespace herdado do nfeProc", arquivoAss(dir, "herdada.xml", herdada, herdada.chave, 100), "", "",
         "Certificado do assinante: cadeia ICP-Brasil verificada", ""},
        {"reindentada", arquivoAss(dir, "reindentada.xml", reindentada, reindentada.chave, 100), "liberação do gerente", "",
         "ASSINATURA INVÁLIDA", "a assinatura digital não confere"},
        {"alterada e reassinada pelo emitente",
         arquivoAss(dir, "emitente.xml", peloEmitente.nota, peloEmitente.nota.chave, 100, true, peloEmitente.digValOriginal),
         "digVal do protocolo de autorização difere", "digVal do protocolo de autorização difere",
         "digVal do protocolo: NÃO CONFERE", "digVal do protocolo de autorização difere"},
        {"totais mudados e reassinada com o digVal editado", arquivoAss(dir, "totais.xml", totais.nota, totais.nota.chave, 100),
         "não conferem com os itens", "não conferem com os itens", "vNF", "não conferem com os itens"},
        {"reassinada pela sosia",
         arquivoAss(dir, "sosia.xml", pelaSosia.nota, pelaSosia.nota.chave, 100, true, pelaSosia.digValOriginal),
         "digVal do protocolo de autorização difere", "digVal do protocolo de autorização difere",
         "certificado não emitido por AC da ICP-Brasil", "digVal do protocolo de autorização difere"},
        {"reassinada pela sosia com o digVal editado",
         arquivoAss(dir, "sosia-digval.xml", pelaSosia.nota, pelaSosia.nota.chave, 100),
         "Assinatura não confiável", "", "assinatura não confiável: certificado não emitido por AC da ICP-Brasil",
         "assinatura não confiável (certificado não emitido por AC da ICP-Brasil"},
        {"real de outro emissor, reindentada depois de assinada", real, "liberação do gerente", "", "ASSINATURA INVÁLIDA",
         "a assinatura digital não confere", "27373722000148"},
    };
    const QString danfe = qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/src/fiscal/print/tools/qvr-danfe");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString empresa = c.empresa ? QString::fromLatin1(c.empresa) : kEmpresaAss;
        const QString sem = importar(c.arquivo, false, true, empresa);
        EXPECT_TRUE(*c.sem == 0 ? sem.isEmpty() : sem.contains(QString::fromUtf8(c.sem))) << sem.toStdString();
        if (*c.sem != 0) {
            const QString com = importar(c.arquivo, true, true, empresa);
            EXPECT_TRUE(*c.com == 0 ? com.isEmpty() : com.contains(QString::fromUtf8(c.com))) << com.toStdString();
            if (*c.com == 0) {
                const QString obs = funcoes::ValorSQL(QStringLiteral("SELECT observacoes_interna FROM entrad1 ORDER BY numero "
                                                                     "DESC LIMIT 1"),
                                                      {}, bancoAss())
                                        .toString();
                EXPECT_TRUE(obs.startsWith(QStringLiteral("LIBERADO PELO GERENTE SEM VERIFICAÇÃO"))) << obs.toStdString();
            }
        }
        TNFe nfe;
        const nfearquivo::Carregado l = nfearquivo::Carregar(c.arquivo, nfe);
        const QString resumo = nfearquivo::Resumo(nfe, l);
        EXPECT_TRUE(resumo.contains(QString::fromUtf8(c.resumo))) << resumo.toStdString();
        EXPECT_EQ(nfearquivo::FalhaAutenticidade(l).isEmpty(), *c.danfe == 0) << resumo.toStdString();
        QProcess p;
        p.start(danfe, {c.arquivo, dir.filePath(QStringLiteral("danfe.pdf")), QStringLiteral("--confianca"), pasta.caminho,
                        QStringLiteral("--raiz"), QString::fromStdString(t.raizSha256)});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString erro = QString::fromUtf8(p.readAllStandardError());
        if (*c.danfe == 0)
            EXPECT_EQ(p.exitCode(), 0) << erro.toStdString();
        else
            EXPECT_TRUE(p.exitCode() == 1 && erro.contains(QString::fromUtf8(c.danfe))) << erro.toStdString();
    }
    confianca::DefinirPastaPadrao({});
}

// A note of the tax-reform layout (tests/products/entrada/fixtures/nfe-reforma, provenance in its
// README). As published its signature and totals are an example's: it reads and passes the schema
// check, and is refused as not authentic. Edited keeping its layout (totals made to add up, issued
// now, its key made of its issuer's CNPJ, signed by a test certificate of its issuer, the protocol's
// digVal that signature's digest), it is imported with the reform's groups named as kept and its XML
// stored byte for byte.
TEST_F(AssinaturaEntrada, NotaDaReformaLidaEImportada)
{
    const QString amostra =
        qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/products/entrada/fixtures/nfe-reforma/nfe_reforma_tributaria.xml");
    const QString empresa = QStringLiteral("00127912000129");
    const QString publicada = importar(amostra, true, true, empresa);
    EXPECT_TRUE(publicada.contains(QStringLiteral("não é autêntica como recebida"))) << publicada.toStdString();
    EXPECT_FALSE(publicada.contains(QStringLiteral("Falha na validação"))) << publicada.toStdString();

    QFile f(amostra);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray x = f.readAll();
    const qsizetype ini = x.indexOf("<ICMSTot>"), fim = x.indexOf("</ICMSTot>");
    QByteArray tot = x.mid(ini, fim - ini);
    for (const auto& [de, para] : std::vector<std::pair<const char*, const char*>>{
             {"<vProd>158106.35<", "<vProd>14.88<"}, {"<vDesc>45.80<", "<vDesc>1.40<"}, {"<vFrete>30.00<", "<vFrete>0.00<"},
             {"<vSeg>20.00<", "<vSeg>0.00<"}, {"<vOutro>50.00<", "<vOutro>0.00<"}, {"<vST>6640.46<", "<vST>2384.28<"},
             {"<vNF>164746.81<", "<vNF>2397.76<"}})
        tot.replace(de, para);
    x.replace(ini, fim - ini, tot);
    const QByteArray agora = QDateTime::currentDateTimeUtc().addSecs(60).toString(Qt::ISODate).left(19).toLatin1() + "-00:00";
    x.replace("2025-07-01T10:00:01-00:00", agora).replace("2025-07-01T10:00:02-00:00", agora);
    // the example's key carries another CNPJ than its issuer's: the key (and the protocol's) made of it
    const QByteArray chaveExemplo = "15231207933914000154550010006643501427015088";
    const QString base = QString::fromLatin1(chaveExemplo.left(43)).replace(6, 14, QStringLiteral("00127786000102"));
    int dv = 0;
    GerarDigito(dv, base);
    const QString chave = base + QString::number(dv);
    x.replace(chaveExemplo, chave.toLatin1());
    const qsizetype ass = x.indexOf("<ns1:Signature"), fimAss = x.indexOf("</ns1:Signature>") + 16;
    x.remove(ass, fimAss - ass);
    const qsizetype nfe = x.indexOf("<NFe>"), fimNfe = x.indexOf("</NFe>") + 6;
    const QByteArray semAssinatura = x.mid(nfe, fimNfe - nfe).replace("<NFe>", "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">");
    const QString pfx = certificadoAss(dir, QStringLiteral("contribuinte a"), QStringLiteral("00127786000102"));
    confiarAss(dir, {dir.filePath(QStringLiteral("contribuinte a.pem"))});
    RIDOzNFe assinador;
    configurarAss(assinador, pfx);
    const QByteArray assinada =
        semDeclaracao(assinador.SSL().Assinar(AnsiString(semAssinatura), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes());
    x.replace(nfe, fimNfe - nfe, assinada);
    x.replace("<digVal>7LucBm7aw0ntPgHh5Q79LeW6560=</digVal>", "<digVal>" + conteudoAss(assinada, "DigestValue") + "</digVal>");
    const QString arquivo = dir.filePath(QStringLiteral("reforma.xml"));
    QFile e(arquivo);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.write(x);
    e.close();

    ASSERT_EQ(importar(arquivo, false, true, empresa), QString());
    const auto linha = funcoes::ValorSQL(QStringLiteral("SELECT documento || '|' || chave_nfe || '|' || observacoes_interna FROM entrad1"),
                                         {}, bancoAss())
                           .toString();
    EXPECT_EQ(linha, QStringLiteral("664350|") + chave +
                         QStringLiteral("|GRUPOS NÃO ESCRITURADOS MANTIDOS NO XML DA NOTA: GCOMPRAGOV, IS, IBSCBS, ISTOT, IBSCBSTOT, VNFTOT."))
        << linha.toStdString();
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT arquivo_xml FROM entrad1"), {}, bancoAss()).toString().toUtf8(), x);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM entrad2"), {}, bancoAss()).toInt(), 1);
    EXPECT_EQ(PastaSchemasRecebimento(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/data/schemas/nfe-PL_009_V4/")),
              qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/data/schemas/nfe-PL_010_V1.30/"));

    // where the newest set shipped does not know the groups either (an installation with PL_009
    // only), the note fails on them alone: still read, the groups named
    const QString so009 = dir.filePath(QStringLiteral("schemas/nfe-PL_009_V4"));
    QDir().mkpath(so009);
    const QDir origem(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    for (const QString& n : origem.entryList(QDir::Files)) QFile::copy(origem.filePath(n), QDir(so009).filePath(n));
    EXPECT_EQ(PastaSchemasRecebimento(so009 + u'/'), so009 + u'/');
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrad2; DELETE FROM entrad3; DELETE FROM entrad1"), bancoAss());
    const auto importar009 = [&](const QString& a) {
        RIDOzNFe c;
        configurarAss(c, QString());
        c.Configuracoes().Arquivos().SetPathSchemas(so009);
        OpcoesImportacao o;
        o.cnpjEmpresa = empresa;
        o.automatico = true;
        return ImportarArquivo(bancoAss(), c, a, o);
    };
    const std::vector<ResultadoImportacao> r = importar009(arquivo);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].aviso.contains(QStringLiteral("mantidos no XML da nota: gCompraGov, IS, IBSCBS, ISTot, IBSCBSTot, vNFTot.")))
        << r[0].aviso.toStdString();
    // a fault outside those groups is still a refusal
    QByteArray quebrada = x;
    quebrada.replace("<procEmi>0</procEmi>", "<procEmi>0</procEmi><naoPrevisto>1</naoPrevisto>");
    QFile q(dir.filePath(QStringLiteral("quebrada.xml")));
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.write(quebrada);
    q.close();
    try {
        importar009(q.fileName());
        ADD_FAILURE() << "importada";
    } catch (const Exception& ex) {
        EXPECT_TRUE(ex.Message().contains(QStringLiteral("Falha na validação dos dados da nota: 664350"))) << ex.Message().toStdString();
    }
}

// A signer's chain this machine cannot check (the trust folder has the root but not the issuing AC)
// is put to the loopback authority, which answers the protocol query with the genuine note's digVal:
// the genuine note is confirmed there and imported without a release; a forged one (item 1 at ten
// times the quantity and a tenth of the unit cost, every sum kept, re-signed by a self-made
// look-alike, its digVal the new digest) and a key the authority does not know are refused, release
// or not; only an authority that cannot be reached lets the manager's release stand, its reason kept.
class ConfirmacaoNaSefaz : public comptest::Componente {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("confirmacao")); }
    static QSqlDatabase banco() { return QSqlDatabase::database(QStringLiteral("confirmacao")); }
    void SetUp() override
    {
        Componente::SetUp();
        configurar(*nfe, moNFe);
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrad2; DELETE FROM entrad3; DELETE FROM entrad1; DELETE FROM "
                                           "produto_fornecedor; DELETE FROM produtos; DELETE FROM fornecedores WHERE "
                                           "cnpj IS NOT NULL"),
                            banco());
        const auto& t = qvrtest::trustCerts();
        pasta = {dir.filePath(QStringLiteral("confianca")), confianca::RaizesIcpBrasil()};
        pasta.fixadas << QString::fromStdString(t.raizSha256);
        confianca::PrepararPasta(pasta);
        QFile::copy(QString::fromStdString(t.path("raiz.pem")), QDir(pasta.caminho).filePath(QStringLiteral("raiz.pem")));
        confianca::DefinirPastaPadrao(pasta);
    }
    void TearDown() override
    {
        confianca::DefinirPastaPadrao({});
        Componente::TearDown();
    }
    QString importar(const QString& arquivo, bool liberado, std::vector<ResultadoImportacao>* feitos = nullptr)
    {
        OpcoesImportacao o;
        o.cnpjEmpresa = kEmpresaAss;
        o.automatico = true;
        if (liberado) o.gerente = qvrtest::GerenteDeTeste(banco());
        try {
            const auto r = ImportarArquivo(banco(), *nfe, arquivo, o);
            if (feitos) *feitos = r;
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }
    int entradas() { return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM entrad1"), {}, banco()).toInt(); }
    confianca::Pasta pasta;
};

TEST_F(ConfirmacaoNaSefaz, DigValDaSefazDecide)
{
    const auto& t = qvrtest::trustCerts();
    const QString senha = QString::fromStdString(t.senha);
    const TDateTime agora = TDateTime::fromQDateTime(QDateTime::currentDateTime().addSecs(60));
    const QString genuinoPfx = QString::fromStdString(t.path("fornecedor.pfx"));
    const NotaAss genuina = assinarAss(genuinoPfx, 7201, agora, senha);
    const QByteArray digValGenuino = conteudoAss(genuina.assinado, "DigestValue");
    const auto dezVezes = [](TNFe& f) {
        TProd& p = f.Det[0]->Prod;
        p.qCom = p.qCom * 10;
        p.qTrib = p.qTrib * 10;
        p.vUnCom = p.vUnCom / 10;
        p.vUnTrib = p.vUnTrib / 10;
    };
    const NotaAss forjada = assinarAss(QString::fromStdString(t.path("falsa.pfx")), 7201, agora, senha, dezVezes);
    ASSERT_EQ(forjada.chave, genuina.chave);
    ASSERT_NE(conteudoAss(forjada.assinado, "vProd"), QByteArray());
    EXPECT_EQ(conteudoAss(forjada.assinado, "vNF"), conteudoAss(genuina.assinado, "vNF"));
    const NotaAss desconhecida = assinarAss(genuinoPfx, 7202, agora, senha);
    aut->registrarAutorizada(genuina.chave, QStringLiteral("12345678000195"), 55, 1, 7201, QString::fromLatin1(digValGenuino));

    // the look-alike's note, with the genuine one's protocol edited to its digest: refused, release or not
    const QString arqForjada = arquivoAss(dir, "forjada.xml", forjada, forjada.chave, 100);
    for (bool liberado : {false, true}) {
        const QString m = importar(arqForjada, liberado);
        EXPECT_TRUE(m.contains(QStringLiteral("não é a autorizada pela SEFAZ"))) << m.toStdString();
    }
    // a key the authority does not know: refused, release or not
    const QString arqDesconhecida = arquivoAss(dir, "desconhecida.xml", desconhecida, desconhecida.chave, 100);
    for (bool liberado : {false, true})
        EXPECT_TRUE(importar(arqDesconhecida, liberado).contains(QStringLiteral("não consta na base de dados da SEFAZ")));
    EXPECT_EQ(entradas(), 0);

    // the genuine note: confirmed there, imported without a release
    std::vector<ResultadoImportacao> feitos;
    ASSERT_EQ(importar(arquivoAss(dir, "genuina.xml", genuina, genuina.chave, 100), false, &feitos), QString());
    ASSERT_EQ(feitos.size(), 1u);
    EXPECT_TRUE(feitos[0].aviso.contains(QStringLiteral("confirmada na SEFAZ"))) << feitos[0].aviso.toStdString();
    const QString obs = funcoes::ValorSQL(QStringLiteral("SELECT observacoes_interna FROM entrad1"), {}, banco()).toString();
    EXPECT_TRUE(obs.startsWith(QStringLiteral("NOTA %1 CONFIRMADA NA SEFAZ").arg(genuina.chave))) << obs.toStdString();
    EXPECT_EQ(entradas(), 1);

    // the summary and the DANFE ask the authority the same, with the station's settings file
    const QString senhaArq = dir.filePath(QStringLiteral("senha.txt"));
    {
        QFile sf(senhaArq);
        sf.open(QIODevice::WriteOnly);
        sf.write(comptest::certs().clientPfxPassword.c_str());
    }
    const QString config = dir.filePath(QStringLiteral("estacao.ini"));
    {
        QSettings ini(config, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("NFe"));
        ini.setValue(QStringLiteral("pfx"), QString::fromStdString(comptest::certs().clientPfx));
        ini.setValue(QStringLiteral("senha_arquivo"), senhaArq);
        ini.setValue(QStringLiteral("uf"), QStringLiteral("SP"));
        ini.setValue(QStringLiteral("ambiente"), 2);
        ini.setValue(QStringLiteral("tabela"), tabela);
        ini.setValue(QStringLiteral("ca"), QString::fromStdString(comptest::certs().caCert));
        ini.setValue(QStringLiteral("schemas"), comptest::pastaSchemas());
        ini.setValue(QStringLiteral("timeout"), comptest::kTempoLimite);
    }
    const QString bin = qEnvironmentVariable("QVR_BINARY_DIR");
    const QStringList confiancaArgs{QStringLiteral("--confianca"), pasta.caminho, QStringLiteral("--raiz"), QString::fromStdString(t.raizSha256)};
    const auto rodar = [&](const QString& programa, const QStringList& args, QString* saida) {
        QProcess p;
        p.start(bin + programa, args + confiancaArgs);
        p.waitForFinished(120000);
        *saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    };
    struct CasoFerramenta {
        const char* nome;
        QString arquivo;
        const char* resumo;  // part of the summary
        const char* danfe;   // part of qvr-danfe's refusal; empty: printed
    };
    const CasoFerramenta ferramentas[] = {
        {"genuina", dir.filePath(QStringLiteral("genuina.xml")), "Situação na SEFAZ: confirmada na SEFAZ", ""},
        {"forjada", arqForjada, "não é a autorizada pela SEFAZ", "não é a autorizada pela SEFAZ"},
        {"desconhecida", arqDesconhecida, "não consta na base de dados da SEFAZ", "não consta na base de dados da SEFAZ"},
    };
    for (const CasoFerramenta& c : ferramentas) {
        SCOPED_TRACE(c.nome);
        QString saida;
        EXPECT_EQ(rodar(QStringLiteral("/src/fiscal/nfe/tool/qvr-nfe"), {QStringLiteral("resumo"), c.arquivo, QStringLiteral("-c"), config},
                        &saida),
                  0);
        EXPECT_TRUE(saida.contains(QString::fromUtf8(c.resumo))) << saida.toStdString();
        const int rc = rodar(QStringLiteral("/src/fiscal/print/tools/qvr-danfe"),
                             {c.arquivo, dir.filePath(QStringLiteral("danfe.pdf")), QStringLiteral("-c"), config}, &saida);
        if (*c.danfe == 0)
            EXPECT_EQ(rc, 0) << saida.toStdString();
        else
            EXPECT_TRUE(rc == 1 && saida.contains(QString::fromUtf8(c.danfe))) << saida.toStdString();
    }
    // without the station's settings the summary says why the authority was not asked
    QString semConfig;
    rodar(QStringLiteral("/src/fiscal/nfe/tool/qvr-nfe"), {QStringLiteral("resumo"), dir.filePath(QStringLiteral("genuina.xml"))}, &semConfig);
    EXPECT_TRUE(semConfig.contains(QStringLiteral("Situação na SEFAZ: não consultada"))) << semConfig.toStdString();

    // the authority out of reach: only now does the manager's release stand, its reason recorded
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrad2; DELETE FROM entrad3; DELETE FROM entrad1"), banco());
    aut->stop();
    nfe = std::make_unique<RIDOzNFe>();  // no connection kept from before
    configurar(*nfe, moNFe);
    const QString genuinaArq = dir.filePath(QStringLiteral("genuina.xml"));
    const QString sem = importar(genuinaArq, false);
    EXPECT_TRUE(sem.contains(QStringLiteral("A SEFAZ não pôde ser consultada")) && sem.contains(QStringLiteral("liberação do gerente")))
        << sem.toStdString();
    ASSERT_EQ(importar(genuinaArq, true), QString());
    const QString liberada = funcoes::ValorSQL(QStringLiteral("SELECT observacoes_interna FROM entrad1"), {}, banco()).toString();
    EXPECT_TRUE(liberada.startsWith(QStringLiteral("LIBERADO PELO GERENTE SEM VERIFICAÇÃO")) &&
                liberada.contains(QStringLiteral("A SEFAZ NÃO PÔDE SER CONSULTADA")))
        << liberada.toStdString();
}
