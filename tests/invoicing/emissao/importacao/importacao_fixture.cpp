/*
 * Prepares the database rows, certificates and NF-e files the import tests run on, and runs the
 * import itself. A document travels from a filled TNFe through XmlImp, which generates and perhaps
 * signs it, to ArquivoImp, which puts the bytes in a temporary folder whose path goes to importar.
 * Importacao adds cleaning of the sales, customers and products around the base fixture's own
 * set-up and tear-down. The note in m_nota and the questions in perguntas are state shared with
 * the test bodies, so a test that imports twice has to renew the one and expect the other to grow.
 */
#include "importacao_fixture.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/nfe/fixtures/nfe_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace importacaotest {

namespace {

// Built on first use and kept until the process ends, when QTemporaryDir removes the folder. Tests
// in one run therefore share its file names.
QTemporaryDir& pastaImp()
{
    static QTemporaryDir d;
    return d;
}

// False when the program cannot be started, takes over 60 seconds or exits with a code other than
// zero.
bool opensslImp(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// With an empty path no certificate is set, which is enough for generating XML without signing.
// The password has to match the one CertificadoImp exports with.
void configurarImp(RIDOzNFe& c, const QString& pfx)
{
    TConfiguracoesNFe& cf = c.Configuracoes();
    cf.Geral().SetSSLCryptLib(cryOpenSSL);
    cf.Geral().SetSSLXmlSignLib(xsLibXml2);
    cf.Arquivos().Salvar = false;
    cf.Geral().Salvar = false;
    cf.Geral().SetModeloDF(moNFe);
    cf.Geral().VersaoDF = ve400;
    if (!pfx.isEmpty()) {
        cf.Certificados().SetArquivoPFX(pfx);
        cf.Certificados().SetSenha(AnsiString("teste"));
    }
}

}  // namespace

QString CertificadoImp(const QString& nome, const QString& cnpj)
{
    const QString base = pastaImp().filePath(nome);
    // The cache goes by file name and does not look at the CNPJ: each company needs its own name,
    // or it gets the certificate made first.
    if (QFile::exists(base + QStringLiteral(".pfx")))
        return base + QStringLiteral(".pfx");
    // The key is left unencrypted (-nodes) so that the export below can read it without a prompt.
    // For "empresa" the subject becomes /CN=EMPRESA:12345678000195.
    EXPECT_TRUE(opensslImp({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                            QStringLiteral("-sha256"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), base + QStringLiteral(".key"),
                            QStringLiteral("-out"), base + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("365"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=%1:%2").arg(nome.toUpper(), cnpj)}));
    EXPECT_TRUE(opensslImp({QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"), base + QStringLiteral(".pem"),
                            QStringLiteral("-inkey"), base + QStringLiteral(".key"), QStringLiteral("-out"), base + QStringLiteral(".pfx"),
                            QStringLiteral("-passout"), QStringLiteral("pass:teste")}));
    return base + QStringLiteral(".pfx");
}

void DocumentoImp(TNFe& nfe, int numero)
{
    nfe.infNFe.SetVersao(4.00);
    nfefix::montarItens(nfe, 2);
    nfe.Ide.nNF = numero;
    nfe.Ide.dSaiEnt = nfe.Ide.dEmi;
    nfe.Ide.tpAmb = taProducao;  // the names as written (homologation replaces the recipient's)
    // A code with letters cannot be a numeric product code, so this second item exercises the
    // lookup by imported code.
    nfe.Det[1]->Prod.cProd = QStringLiteral("ABC-1");
    // The postcode is a number here, so 01310-100 loses its leading zero.
    nfe.Dest.EnderDest.CEP = 1310100;
    nfe.Dest.EnderDest.fone = QStringLiteral("1133334444");
    nfe.Transp.modFrete = mfContaEmitente;
    TVolCollectionItem& v = *nfe.Transp.Vol.New();
    v.qVol = 2;
    v.esp = QStringLiteral("CAIXA");
    v.marca = QStringLiteral("LOJA");
    v.pesoL = nfefix::C("3.500");
    v.pesoB = nfefix::C("4.000");
}

QByteArray XmlImp(const TNFe& nfe, const QString& pfx)
{
    RIDOzNFe c;
    configurarImp(c, pfx);
    NotaFiscal& n = c.NotasFiscais().Add();
    // The component works on its own copy; the caller's document stays as it was.
    n.NFe().Assign(nfe);
    const QByteArray xml = n.GerarXML();
    if (pfx.isEmpty())
        return xml;
    return c.SSL().Assinar(AnsiString(xml), QStringLiteral("NFe"), QStringLiteral("infNFe")).bytes();
}

QString ArquivoImp(const QString& nome, const QByteArray& bytes)
{
    const QString caminho = pastaImp().filePath(nome);
    QFile f(caminho);
    // Truncation lets a test write the same name again without leftovers of a longer earlier file.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return caminho;
}

void Importacao::SetUp()
{
    Emissao::SetUp();
    // Runs after the base set-up, sales before customers and products. Products with an imported
    // code go too, otherwise ABC-1 would already be registered from an earlier test.
    for (const char* sql : {"DELETE FROM vendas3 WHERE numero BETWEEN 9501 AND 9509", "DELETE FROM vendas2 WHERE numero BETWEEN 9501 AND 9509",
                            "DELETE FROM vendas1 WHERE numero BETWEEN 9501 AND 9509", "DELETE FROM importapedidos_nfe",
                            "DELETE FROM clientes WHERE codigo > 9009 OR codigo BETWEEN 9005 AND 9009",
                            "DELETE FROM produtos WHERE codigo IN (100001, 100002) OR codigo_importado IS NOT NULL OR codigo BETWEEN 7501 AND 7509"})
        funcoes::ExecuteSQL(QString::fromLatin1(sql), db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO configuracao_cfop (codigo, cfop, cst_icms, cst_pis, cst_cofins, cst_ipi, icms, pis, cofins) "
                                       "VALUES (1, 5102, '000', '01', '01', '', 18, 1.65, 7.60) ON CONFLICT DO NOTHING"),
                        db);
    servicos.geracao = emissaotest::ServicosTeste::Geracao::Gerada;
    servicos.transmitir = false;
    m_nota = nota();
}

void Importacao::TearDown()
{
    m_nota.reset();
    // IF EXISTS because most tests never install the trigger; left behind, it would make later
    // item updates fail.
    qvrtest::comoAdministrador(QStringLiteral("DROP TRIGGER IF EXISTS qvr_teste_falha_importacao ON nota2"), db);
    // the sales go before the next test deletes the customers they name
    for (const char* sql : {"DELETE FROM nota2", "DELETE FROM vendas3 WHERE numero BETWEEN 9501 AND 9509",
                            "DELETE FROM vendas2 WHERE numero BETWEEN 9501 AND 9509", "DELETE FROM vendas1 WHERE numero BETWEEN 9501 AND 9509"})
        funcoes::ExecuteSQL(QString::fromLatin1(sql), db);
    Emissao::TearDown();
}

nfeimportacao::ResultadoImportacaoArquivo Importacao::importar(const QString& arquivo, bool resposta)
{
    nfeimportacao::OpcoesImportacaoArquivo o;
    // Punctuated on purpose: the files carry the bare digits 12345678000195, and the two must
    // still match.
    o.cnpjEmitente = QStringLiteral("12.345.678/0001-95");
    // Each question is appended and never cleared here, so a test can check both how many were
    // asked and their text.
    o.perguntar = [this, resposta](const QString& t) {
        perguntas << t;
        return resposta;
    };
    // A fixed day keeps results independent of the clock.
    o.hoje = [] { return QDate(2026, 1, 20); };
    nfeimportacao::ImportacaoArquivoNFe imp(*m_nota, o);
    return imp.ImportarXmlTxt(arquivo);
}

// The condition is pasted into the function body as PL/pgSQL, so it must be a boolean expression
// on NEW. The trigger fires on UPDATE and lets plain inserts through. CREATE TRIGGER does not
// replace an existing one, which allows one call per test.
void Importacao::falharItem(const QString& condicao)
{
    qvrtest::comoAdministrador(QStringLiteral("CREATE OR REPLACE FUNCTION qvr_teste_falha_importacao() RETURNS trigger AS $$ "
                                              "BEGIN IF %1 THEN RAISE EXCEPTION 'falha injetada'; END IF; RETURN NEW; END $$ "
                                              "LANGUAGE plpgsql")
                                   .arg(condicao),
                               db);
    qvrtest::comoAdministrador(QStringLiteral("CREATE TRIGGER qvr_teste_falha_importacao BEFORE UPDATE ON nota2 FOR EACH ROW "
                                              "EXECUTE FUNCTION qvr_teste_falha_importacao()"),
                               db);
}

// A NULL or missing result reads as 0.
int Importacao::contar(const QString& sql, const funcoes::Parametros& p) { return funcoes::ValorSQL(sql, p, db).toInt(); }

}  // namespace importacaotest
