// The national NFS-e standard on the desk, over a real database and the national service's stand-in
// (mTLS with the test certificates): an invoice typed in the entry becomes a signed DPS valid against
// DPS_v1.00.xsd (xmllint, xmlsec1), is authorised, its NFS-e stored byte for byte with its key,
// printed with it, cancelled by the pedRegEvento event; a refusal is told; a lost answer is asked
// about before anything is sent again, never sent twice.
#include "fiscal/framework/ssl/dfessl_wincrypt.h"
#include "support/certificados.h"
#include "fiscal/mail/dfemailsmtp.h"
#include "fiscal/framework/ssl/http_reqresp.h"
#include "invoicing/nfse/desk.h"
#include "invoicing/nfse/diario_nfse.h"
#include "invoicing/nfse/nacional/servico_nacional.h"
#include "invoicing/nfse/ui/frmemitirnfse.h"
#include "invoicing/nfse/ui/frmgerenciarnfse.h"

#include "platform/messagebox.h"
#include "platform/report/saida.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "support/leitura_pdf.h"
#include "support/nfse/servico_nacional.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"
#include "smtp_standin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <QTimeZone>

#include <filesystem>
#include <functional>
#include <thread>

namespace {

// This code is used throughout: the service table, the provider's registration, the emitter's
// parameters, the place of service and the DPS id. A change here must keep the state code "35"
// given in digitada() in step with it.
const QString kMunicipioNacional = QStringLiteral("3509502");
// SetUp writes the same station as a literal 43 in its SQL, and later tests update "estacao = 43";
// change them together, or the desk finds no parameters.
const int kEstacaoNacional = 43;

// Opens the named connection on the first call and hands out the same one afterwards. Qt allows a
// connection to be used only in the thread that made it, which is why the two-station test opens
// another inside its thread.
QSqlDatabase dbNacional()
{
    const QString nome = QStringLiteral("nfse_nacional");
    if (!QSqlDatabase::contains(nome)) qvrtest::openConnection(nome);
    return QSqlDatabase::database(nome);
}

// These two run on the direct connection. In the tests that put ProxyCommit between desk and
// database, they therefore still read the rows after the relayed connection has been cut.
void sqlNacional(const QString& s, const funcoes::Parametros& p = {}) { funcoes::ExecuteSQL(s, p, dbNacional()); }
QVariant valorNacional(const QString& s, const funcoes::Parametros& p = {}) { return funcoes::ValorSQL(s, p, dbNacional()); }

// The folder name is fixed on the first call and carries the process id, so every call in one run
// gets the same folder and two runs at once do not write over each other's certificates.
const qvrtest::TestCerts& certsNacional()
{
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-nfse-nacional-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

// QVR_FONTES_NFSE has to be defined by the build as a quoted string: the compiler joins it with
// the literal beside it into one path.
QString schemasNacional() { return QStringLiteral(QVR_FONTES_NFSE "/data/schemas/nfse-nacional-v1.00"); }

// An outside checker's verdict on the bytes ("" when it accepts them).
QString rodarNacional(const QString& programa, QStringList argumentos, const QByteArray& xml)
{
    // The folder must outlive the checker, since it is deleted with its contents when this object
    // goes; waiting for the process below keeps that order.
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("doc.xml"));
    QFile f(arq);
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    // Closing flushes the bytes to disk before the checker opens the file by name.
    f.close();
    // The document goes last, after the options the caller gave, where both xmllint and xmlsec1
    // expect it.
    argumentos << arq;
    QProcess p;
    qvrtest::PrepararProcesso(p, programa);
    p.start(programa, argumentos);
    p.waitForFinished(30000);
    // The exit code decides, not the presence of output, because xmllint writes a line to its
    // error stream for a valid document too. On a non-zero code the text of both streams is
    // returned, so a failed comparison with an empty QString prints the checker's reasons.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString()
                                                                         : QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput());
}

// xsd is a bare file name inside the schemas folder; it is passed with its full path, so that the
// schemas it includes by relative name are found beside it.
QString errosEsquemaNacional(const QByteArray& xml, const QString& xsd)
{
    return rodarNacional(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schemasNacional() + QLatin1Char('/') + xsd}, xml);
}

// elemento names the signed node, such as infDPS. The signature refers to it by its Id, and
// without a DTD xmlsec1 does not know that this attribute is an identifier, so --id-attr has to
// say it. The chain is checked against the test CA alone.
QString errosAssinaturaNacional(const QByteArray& xml, const QString& elemento)
{
    return rodarNacional(QStringLiteral("xmlsec1"),
                         {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), QString::fromStdString(certsNacional().caCert),
                          QStringLiteral("--id-attr:Id"), elemento},
                         xml);
}

// openssl prints one line such as "serial=0A1B"; the part after the equals sign, "0A1B", is
// returned as hexadecimal text. With no output the result is empty, which SetUp turns into a
// failure before the serial is stored in the parameters.
QString serieDoCertificado(const std::string& pem)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-serial"), QStringLiteral("-in"),
                                        QString::fromStdString(pem)});
    p.waitForFinished(30000);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed().section(QLatin1Char('='), 1);
}

// A file that cannot be opened and an empty file both give empty bytes. Callers that compare two
// documents should first make sure that one of them is not empty, as the main test does with the
// stored NFS-e.
QByteArray lerArquivoNacional(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Gives each test its own folder, certificate store and running service, and clears the invoices
// and the journal, so counts of requests and open entries start from zero. The provider's
// registration and the store's root belong to the whole process, so SetUp sets them anew for each
// test. The tests drive the desk through digitada() and focar() and judge the result from the row,
// the journal, the stored files and the requests received.
class NacionalNFSe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test's body from running, but TearDown still runs,
        // possibly with servico still null; resetting a null pointer there does nothing.
        ASSERT_TRUE(pasta.isValid());
        // The lookup of the user's proxy is replaced by one that answers an empty text, so the
        // result does not depend on how the machine running the tests is configured.
        RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
        const qvrtest::TestCerts& c = certsNacional();
        // The company certificate in the station's store, found by its serial number.
        const QString loja = pasta.filePath(QStringLiteral("certificados"));
        // The root is moved before the store's path is asked for, so the certificate lands under
        // the temporary folder and not in the store of the user running the test.
        TDFeCertStore::SetPastaRaiz(loja);
        const QString my = TDFeCertStore::PastaStore(slCurrentUser, QStringLiteral("My"));
        ASSERT_TRUE(QDir().mkpath(my));
        const QString pfx = QDir(my).filePath(QStringLiteral("empresa.pfx"));
        // QFile::copy refuses to overwrite, so this relies on the folder being new for each test.
        ASSERT_TRUE(QFile::copy(QString::fromStdString(c.clientPfx), pfx));
        // The copy takes over the permissions of its source. They are narrowed to the owner
        // because the file holds the company's private key.
        QFile::setPermissions(pfx, QFile::ReadOwner | QFile::WriteOwner);
        const QString serie = serieDoCertificado(c.clientCert);
        ASSERT_FALSE(serie.isEmpty());

        // The service runs before its table is written, and the table lists this one municipality.
        // The test CA goes into the options because no machine's own list of authorities holds it.
        servico = std::make_unique<qvrtest::ServicoNacionalNFSe>(c);
        servico->start();
        nfse::nacional::OpcoesNacional o;
        o.tabela = servico->EscreverTabela(pasta.path(), {kMunicipioNacional});
        o.arquivoCA = QString::fromStdString(c.caCert);
        o.pastaSchemas = schemasNacional();
        o.versaoAplicativo = QStringLiteral("QVR-teste");
        nfse::nacional::RegistrarPadraoNacional(o);
        // Emptied so that a municipality left in the settings by an earlier run does not decide
        // anything here.
        platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("nfse_codigo_municipio_arquivo"), QString());

        documentos = pasta.filePath(QStringLiteral("nfse"));
        // Invoices, lines and journal are emptied entirely, while parameters and services lose
        // only the rows inserted again below. The two services spell one municipal code in two
        // ways, "0107" and "01.07", so that an invoice with both lines shows whether they are
        // taken as the same code.
        for (const char* s : {"DELETE FROM nfse_operacoes", "DELETE FROM notaservico2", "DELETE FROM notaservico",
                              "DELETE FROM parametros_nota WHERE estacao = 43", "DELETE FROM servicos WHERE codigo IN (9401, 9402)",
                              "INSERT INTO servicos (codigo, nome, valor, codigo_servico_municipio, aliquota_pis, aliquota_cofins) VALUES "
                              "(9401, 'MANUTENÇÃO DE REDE', 150, '0107', 0.65, 3), (9402, 'CONFIGURAÇÃO', 60.25, '01.07', 0.65, 3)"})
            sqlNacional(QString::fromUtf8(s));
        // The environment value here is not the one in the document: nfse_webservice_ambiente 1
        // comes out as tpAmb 2 in the DPS. The certificate is named by its serial number and its
        // password is stored protected, as the desk expects to read it. The rate 2.5 reappears as
        // 2.50.
        sqlNacional(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, emitente_razaosocial, emitente_im, "
                                   "emitente_cod_cidade, emitente_uf, emitente_cidade, nfse_pathnfse, nfse_numero_serie_certificado, "
                                   "nfse_senha_certificado, nfse_webservice_ambiente, nfse_serie_padrao, aliquota_iss) VALUES (43, 1, "
                                   ":pCnpj, 'EMPRESA DE TESTE LTDA', '98765', :pMun, 'SP', 'CAMPINAS', :pPasta, :pSerie, :pSenha, 1, '1', 2.5)"),
                    {{QStringLiteral(":pCnpj"), QString::fromStdString(c.clientCnpj)},
                     {QStringLiteral(":pMun"), kMunicipioNacional},
                     {QStringLiteral(":pPasta"), documentos},
                     {QStringLiteral(":pSerie"), serie},
                     {QStringLiteral(":pSenha"), platform::Segredos::proteger(QString::fromStdString(c.clientPfxPassword))}});
        // Customers are not deleted between tests, so the code is the highest plus one, or 1 in an
        // empty table. The data is deliberately awkward for XML: an ampersand in the name, and
        // punctuation in the CNPJ and telephone that must be gone from the DPS.
        cliente = valorNacional(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cnpj, endereco, numero, bairro, nome_cidade, "
                                               "nome_estado, cep, telefone, email) VALUES ((SELECT coalesce(max(codigo), 0) + 1 FROM clientes), "
                                               "'TOMADOR & CIA', 'J', '45.723.174/0001-10', 'RUA B', '20', 'CENTRO', 'CAMPINAS', 'SP', "
                                               "'13010-000', '(19) 3232-1000', 'tomador@example.com') RETURNING codigo"))
                      .toLongLong();
    }

    void TearDown() override
    {
        // An empty provider removes the registration first, so nothing in the process still leads
        // to the service when it is destroyed on the next line.
        nfse::RegistrarProvedorNFSe(kMunicipioNacional, {});
        servico.reset();
    }

    // An invoice typed in the desk's entry and saved ("Gerado", its RPS document).
    int digitada(nfse::TFrmGerenciarNFSE& gerencia)
    {
        nfse::TFrmEmitirNFSE* e = gerencia.AbrirEntrada();
        nfse::TEditorNotaServico& ed = e->Editor();
        const int n = ed.Nova();
        // The state goes in beside the city and has to agree with it: 35 is also how the
        // municipality's code begins.
        ed.Definir(QStringLiteral("codigo_estado_servico"), QStringLiteral("35"));
        ed.Definir(QStringLiteral("codigo_cidade_servico"), kMunicipioNacional);
        ed.DefinirCliente(cliente);
        EXPECT_TRUE(ed.IncluirServico(QStringLiteral("9401")).isEmpty());
        // nullopt leaves the unit price as the service's own and changes the quantity alone. The
        // invoice is then worth 2 x 150 + 1 x 60.25 = 360.25, the vServ looked for in the DPS.
        ed.AlterarLinha(0, std::nullopt, Currency::fromInt(2));
        EXPECT_TRUE(ed.IncluirServico(QStringLiteral("9402")).isEmpty());
        ed.Definir(QStringLiteral("obs1"), QStringLiteral("CONTRATO 12/2026"));
        // Run after the last change to the lines and before saving, so the stored totals include
        // both of them.
        ed.Totalizar();
        const nfse::TEditorNotaServico::Resultado r = ed.Salvar();
        // An expectation and not an assertion: the fatal form returns without a value, which a
        // method returning int does not allow.
        EXPECT_TRUE(r.sucesso) << qPrintable(r.mensagem);
        // Refreshes the grid, without which focar() would not find the new number.
        gerencia.Listar();
        return n;
    }

    // Selects the invoice's row as a click would, so that the buttons follow its status. An
    // invoice that is not in the grid is recorded as a failure, and the test goes on with the
    // previous row current.
    void focar(nfse::TFrmGerenciarNFSE& gerencia, int numero)
    {
        for (int i = 0; i < gerencia.grade->rowCount(); ++i)
            if (gerencia.grade->item(i, 0)->text() == QString::number(numero)) {
                // Qt signals a change of current cell only when it really changes. Leaving the
                // grid without one first makes the selection count even if this row was already
                // current, as happens after a transmission.
                gerencia.grade->setCurrentCell(-1, -1);
                gerencia.grade->setCurrentCell(i, 0);
                return;
            }
        ADD_FAILURE() << "invoice " << numero << " not listed";
    }

    // Joins status, status_rps and protocolo_nfse with slashes: "Gerado/0/" before an
    // authorisation, "Autorizado/0/1" after it, "Cancelada/1/1" once cancelled. The coalesce is
    // needed because in SQL one null part would make the whole text null. Tests that do not care
    // about the protocol cut it off with section().
    QString situacao(int n)
    {
        return valorNacional(QStringLiteral("SELECT coalesce(status, '') || '/' || coalesce(status_rps, '') || '/' || coalesce(protocolo_nfse, '') "
                                            "FROM notaservico WHERE numero = :pNum"),
                             {{QStringLiteral(":pNum"), n}})
            .toString();
    }
    // Empty as long as no key is recorded, whether the column is null or blank; an authorised
    // invoice gives 50 characters.
    QString chave(int n)
    {
        return valorNacional(QStringLiteral("SELECT coalesce(chave_nfse, '') FROM notaservico WHERE numero = :pNum"), {{QStringLiteral(":pNum"), n}})
            .toString();
    }
    // Counts the journal entries of the invoice still waiting for an outcome. One means that a
    // request went out and its answer is not settled; zero means that it was recorded, refused or
    // never opened.
    int abertas(int n)
    {
        return valorNacional(QStringLiteral("SELECT count(*) FROM nfse_operacoes WHERE numero = :pNum AND aberta = 'S'"), {{QStringLiteral(":pNum"), n}})
            .toInt();
    }

    // Declared first and so destroyed last, after the members that work with files inside it.
    QTemporaryDir pasta;
    QString documentos;
    std::unique_ptr<qvrtest::ServicoNacionalNFSe> servico;
    qint64 cliente = 0;
    // Takes the place of the print dialog and counts how often it was shown, which is how the
    // tests know that something was printed.
    report::HostSaidaRoteiro host;
    platform::ScriptedMessageBox caixas;
};

// Follows one invoice through its whole life, each stage starting from the state the previous one
// left: typed, transmitted, printed, mailed, cancelled, and cancelled once more. The steps cannot
// be reordered or run apart, and the counts compared towards the end include the requests of the
// earlier ones.
TEST_F(NacionalNFSe, DigitadaAutorizadaImpressaCanceladaPorEvento)
{
    nfse::TFrmGerenciarNFSE gerencia(dbNacional(), kEstacaoNacional, QDate::currentDate());
    const int numero = digitada(gerencia);
    EXPECT_EQ(situacao(numero).section(QLatin1Char('/'), 0, 0), QStringLiteral("Gerado"));
    focar(gerencia, numero);
    ASSERT_TRUE(gerencia.transmitir->isEnabled());
    // "Logs Das NFSe": each request to the service and its answer kept in that folder.
    QTemporaryDir logs;
    gerencia.Componente().Configuracoes().pastaLogs = logs.path();
    // Taken before the click, so the later checks count only what this test prints.
    const int impressas = host.opcoesMostradas;
    gerencia.transmitir->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nota Fiscal Transmitida com Sucesso"));
    // Requests and answers are told apart by the ending of their names. Equal numbers show that no
    // request was logged without its answer.
    const QStringList enviados = QDir(logs.path()).entryList({QStringLiteral("*-env.json")}, QDir::Files);
    const QStringList respostas = QDir(logs.path()).entryList({QStringLiteral("*-ret.json")}, QDir::Files);
    EXPECT_FALSE(enviados.isEmpty());
    EXPECT_EQ(enviados.size(), respostas.size());
    for (const QString& a : enviados) {
        QFile f(QDir(logs.path()).filePath(a));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Searches the raw bytes of each request for the word "senha", so that a password field
        // written to the log would fail here.
        EXPECT_FALSE(f.readAll().contains("senha")) << qPrintable(a);
    }
    EXPECT_EQ(host.opcoesMostradas, impressas + 1) << "printed once authorised";

    // The DPS as the service received it: over mTLS with the company certificate, signed, valid.
    ASSERT_EQ(servico->Contar("recepcao"), 1);
    const qvrtest::PedidoNacional dps = servico->pedidos().front();
    EXPECT_NE(dps.certificado.find(certsNacional().clientCnpj), std::string::npos) << dps.certificado;
    EXPECT_EQ(errosEsquemaNacional(dps.documento, QStringLiteral("DPS_v1.00.xsd")), QString());
    EXPECT_EQ(errosAssinaturaNacional(dps.documento, QStringLiteral("infDPS")), QString());
    // The id is built from fixed widths: "DPS", 7 digits of municipality, "2", 14 of CNPJ, 5 of
    // series and 15 of number, 45 characters in all. Series 1 becomes 00001 and a number 12
    // becomes 000000000000012, whereas the serie element keeps the plain 1.
    const QString id = QStringLiteral("DPS") + kMunicipioNacional + QStringLiteral("2") + QString::fromStdString(certsNacional().clientCnpj) +
                       QStringLiteral("00001") + QString::number(numero).rightJustified(15, QLatin1Char('0'));
    EXPECT_TRUE(dps.documento.contains("Id=\"" + id.toUtf8() + "\"")) << dps.documento.constData();
    // These fragments trace typed values to the document: 360.25 is the sum of the two lines,
    // "0107" gains a final "01" to become 010701, the rate gets two decimals, and the customer's
    // CNPJ and telephone are reduced to digits.
    for (const char* parte : {"<tpAmb>2</tpAmb>", "<serie>1</serie>", "<cTribNac>010701</cTribNac>", "<CNPJ>45723174000110</CNPJ>",
                              "<vServ>360.25</vServ>", "<pAliq>2.50</pAliq>", "<tpRetISSQN>1</tpRetISSQN>", "<xInfComp>CONTRATO 12/2026</xInfComp>",
                              "<regEspTrib>3</regEspTrib>", "<fone>1932321000</fone>"})
        EXPECT_TRUE(dps.documento.contains(parte)) << parte << "\n" << dps.documento.constData();
    // The stored RPS document is the desk's own layout, untouched.
    EXPECT_TRUE(lerArquivoNacional(nfse::ArquivoRpsDaNota(dbNacional(), gerencia.Componente(), numero)).contains("urn:qvr:nfse:rps:1"));

    // Authorised: the key on the row, the NFS-e kept byte for byte, the journal closed.
    const QString k = chave(numero);
    // The key is asserted here because the file names and the XML fragments below are built from
    // it.
    ASSERT_EQ(k.size(), 50);
    EXPECT_EQ(servico->ChaveDoDps(id), k);
    EXPECT_EQ(situacao(numero), QStringLiteral("Autorizado/0/1"));
    const QByteArray nfse = lerArquivoNacional(QDir(documentos).filePath(QStringLiteral("NFSe-%1.xml").arg(k)));
    ASSERT_FALSE(nfse.isEmpty());
    // Equality of bytes, not of meaning: the NFS-e is a signed document, and rewriting it with
    // other spacing could break its signature.
    EXPECT_EQ(nfse, servico->NFSe(k));
    EXPECT_EQ(abertas(numero), 0);
    // One transmission leaves one journal row, so the query needs no order to pick the right one.
    EXPECT_EQ(valorNacional(QStringLiteral("SELECT estado FROM nfse_operacoes WHERE numero = :pNum"), {{QStringLiteral(":pNum"), numero}}).toString(),
              QStringLiteral("gravada"));
    // Consulted by key: the same document.
    nfse::nacional::OpcoesNacional o;
    // This provider is built apart from the registered one but reads the same table, the file that
    // EscreverTabela wrote in SetUp. The certificate still comes from the desk's configuration
    // passed to ConsultarChave.
    o.tabela = QDir(pasta.path()).filePath(QStringLiteral("VIRaServicosNFSe.ini"));
    o.arquivoCA = QString::fromStdString(certsNacional().caCert);
    o.pastaSchemas = schemasNacional();
    nfse::nacional::ProvedorNacional consulta(o);
    const nfse::RespostaNFSe porChave = consulta.ConsultarChave(gerencia.Componente().Configuracoes(), k);
    EXPECT_EQ(porChave.situacao, nfse::RespostaNFSe::Situacao::Autorizada);
    EXPECT_EQ(porChave.xml, nfse);
    EXPECT_EQ(porChave.numero, QStringLiteral("1"));

    // The desk's buttons of an authorised invoice; its PDF shows the NFS-e.
    focar(gerencia, numero);
    EXPECT_FALSE(gerencia.transmitir->isEnabled());
    EXPECT_TRUE(gerencia.imprimir->isEnabled());
    EXPECT_TRUE(gerencia.gerarPdf->isEnabled());
    EXPECT_TRUE(gerencia.enviarEmail->isEnabled());
    gerencia.gerarPdf->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("PDF GErado Com Sucesso"));
    // Extracted PDF text may break a line or double a space within the phrase; simplified()
    // reduces any run of white space to one space before the search.
    const QString texto = qvrtest::TextoDoPdf(lerArquivoNacional(QDir(documentos).filePath(QStringLiteral("RPS-1-%1.pdf").arg(numero))));
    EXPECT_TRUE(texto.simplified().contains(QStringLiteral("Chave de acesso: ") + k)) << qPrintable(texto);
    gerencia.imprimir->click();
    // Two more than at the start: one print on authorisation and one from this button. Generating
    // the PDF in between does not show the print options.
    EXPECT_EQ(host.opcoesMostradas, impressas + 2);

    // Mailed with its NFS-e beside the RPS and the PDF.
    {
        // The mail server uses the service's certificate, issued by the same test CA that
        // ConfigurarMailSmtp receives, so the encrypted connection is checked as well. Its port is
        // read after it has started.
        qvrtest::SmtpStandinOptions so;
        so.certFile = certsNacional().serverCert;
        so.keyFile = certsNacional().serverKey;
        qvrtest::SmtpStandin smtp(so);
        smtp.start();
        TDFeMailSmtp mail;
        ConfigurarMailSmtp(mail,
                           TLinhaParametros(QVariantMap{{QStringLiteral("email_host"), QStringLiteral("127.0.0.1")},
                                                        {QStringLiteral("email_port"), smtp.port()},
                                                        {QStringLiteral("email_user"), QStringLiteral("loja@example.com")},
                                                        {QStringLiteral("email_pass"), QStringLiteral("segredo")},
                                                        {QStringLiteral("email_ssl"), 1}}),
                           QString::fromStdString(certsNacional().caCert));
        const nfse::ResultadoNFSe m = nfse::EnviarNotaServicoPorEmail(dbNacional(), gerencia.Componente(), mail, numero,
                                                                     nfse::EmailDoTomador(dbNacional(), numero), QStringLiteral("NFS-e"),
                                                                     QStringLiteral("Segue a NFS-e."));
        EXPECT_TRUE(m.sucesso) << qPrintable(m.mensagem);
        ASSERT_EQ(smtp.messages().size(), 1u);
        // Looks for the attachments by name in the message as it was received; their contents are
        // not compared here.
        for (const QString& anexo : {QStringLiteral("NFSe-%1.xml").arg(k), QStringLiteral("RPS-1-%1.xml").arg(numero),
                                     QStringLiteral("RPS-1-%1.pdf").arg(numero)})
            EXPECT_NE(smtp.messages()[0].data.find(anexo.toStdString()), std::string::npos) << qPrintable(anexo);
    }

    // Sending it again sends nothing.
    EXPECT_EQ(nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), numero).mensagem,
              QStringLiteral("Ocorreu o Seguinte Erro na Transmissão da nota: A nota %1 já tem NFS-e autorizada.").arg(numero));
    EXPECT_EQ(servico->Contar("recepcao"), 1);

    // Cancelled by the event: signed, valid, the row "Cancelada"; a second cancellation is refused.
    caixas.answer(true);
    gerencia.cancelarNfse->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nota Cancelada com Sucesso!"));
    ASSERT_EQ(servico->Contar("evento"), 1);
    // back() is the cancellation because the event was the last request sent to the service;
    // another request placed before this line would change what is examined.
    const QByteArray pedido = servico->pedidos().back().documento;
    EXPECT_EQ(errosEsquemaNacional(pedido, QStringLiteral("pedRegEvento_v1.00.xsd")), QString());
    EXPECT_EQ(errosAssinaturaNacional(pedido, QStringLiteral("infPedReg")), QString());
    for (const QByteArray& parte : {QByteArray("<chNFSe>") + k.toUtf8() + "</chNFSe>", QByteArray("Id=\"PRE") + k.toUtf8() + "101101001\"",
                                   QByteArray("<cMotivo>1</cMotivo>"), QByteArray("<xDesc>Cancelamento de NFS-e</xDesc>")})
        EXPECT_TRUE(pedido.contains(parte)) << parte.constData();
    EXPECT_EQ(situacao(numero), QStringLiteral("Cancelada/1/1"));
    EXPECT_FALSE(lerArquivoNacional(QDir(documentos).filePath(QStringLiteral("Evento-%1-cancelamento.xml").arg(k))).isEmpty());
    // "Cancelar NFSE" again (its buttons stay as they were): nothing sent, said.
    caixas.answer(true);
    gerencia.cancelarNfse->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("A nota %1 já está cancelada.").arg(numero));
    // Still one event: the desk recognised the cancelled status by itself and did not ask the
    // service.
    EXPECT_EQ(servico->Contar("evento"), 1);
    // The row is put back to authorised by hand, so that the desk's own check lets the
    // cancellation pass and the refusal with code E0840 is reached. A refusal is a definite
    // answer, hence no journal entry stays open afterwards.
    sqlNacional(QStringLiteral("UPDATE notaservico SET status = 'Autorizado', status_rps = '0' WHERE numero = :pNum"), {{QStringLiteral(":pNum"), numero}});
    const nfse::ResultadoNFSe segunda = nfse::CancelarNotaServicoNaPrefeitura(dbNacional(), gerencia.Componente(), numero);
    EXPECT_FALSE(segunda.sucesso);
    EXPECT_TRUE(segunda.mensagem.startsWith(QStringLiteral("E0840"))) << qPrintable(segunda.mensagem);
    EXPECT_EQ(abertas(numero), 0);
}

// An invoice authorised while another station's entry had it open for editing, and the entry
// opened on it afterwards: neither writes over it, so its row keeps the values and the status of
// its NFS-e (still cancellable on the desk) and its RPS document stays the one authorised.
TEST_F(NacionalNFSe, NotaTransmitidaNaoEAlteradaPelaEntrada)
{
    nfse::TFrmGerenciarNFSE gerencia(dbNacional(), kEstacaoNacional, QDate::currentDate());
    const int numero = digitada(gerencia);
    // An editor of its own over the same database plays the other station: it shares the rows with
    // the desk but not what the desk holds in memory.
    nfse::TEditorNotaServico aberta(dbNacional(), nfse::LerEmitenteNFSe(dbNacional(), kEstacaoNacional));
    // Lends the editor the desk's component for writing the RPS document. With it in place,
    // finding the document unchanged further down shows that saving was refused before the file
    // was touched. The lambda keeps a reference to gerencia, which is declared earlier and
    // therefore outlives the editor.
    aberta.gerarNFSe = [&](int n) { return gerencia.Componente().GerarNFSe(dbNacional(), n); };
    aberta.Abrir(numero);
    aberta.Alterar();
    // Editing has to begin before the transmission; an editor opened afterwards is refused at
    // once, which is the second case below.
    ASSERT_TRUE(aberta.Editando());
    ASSERT_TRUE(nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), numero).sucesso);
    const QString arquivo = nfse::ArquivoRpsDaNota(dbNacional(), gerencia.Componente(), numero);
    // Read after the authorisation, as the reference for the comparison once the late save has
    // been refused.
    const QByteArray rps = lerArquivoNacional(arquivo);
    const auto obs = [&] {
        return valorNacional(QStringLiteral("SELECT obs1 FROM notaservico WHERE numero = :pNum"), {{QStringLiteral(":pNum"), numero}}).toString();
    };

    aberta.Definir(QStringLiteral("obs1"), QStringLiteral("ALTERADA DEPOIS"));
    const auto linhas = [&] {
        // Gives the lines as one text in the order they were inserted, "9401x2.00 9402x1.00" for
        // the invoice typed here, so that a changed quantity, an added line or a removed one all
        // show in a single comparison.
        return valorNacional(QStringLiteral("SELECT string_agg(codigo_servico || 'x' || qtd::numeric(10,2), ' ' ORDER BY pk) FROM "
                                            "notaservico2 WHERE numero_servico = :pNum"),
                             {{QStringLiteral(":pNum"), numero}})
            .toString();
    };
    const QString linhasAutorizadas = linhas();
    EXPECT_TRUE(aberta.IncluirServico(QStringLiteral("9402")).contains(QStringLiteral("NFS-e autorizada")));
    aberta.AlterarLinha(0, std::nullopt, Currency::fromInt(5));
    aberta.ExcluirLinha(1);
    // One comparison covers the three attempts above: adding a service, changing a quantity and
    // removing a line have all left the table as it was.
    EXPECT_EQ(linhas(), linhasAutorizadas);
    aberta.Totalizar();
    const nfse::TEditorNotaServico::Resultado r = aberta.Salvar();
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("NFS-e autorizada"))) << qPrintable(r.mensagem);
    EXPECT_EQ(situacao(numero), QStringLiteral("Autorizado/0/1"));
    EXPECT_EQ(obs(), QStringLiteral("CONTRATO 12/2026"));
    EXPECT_EQ(lerArquivoNacional(arquivo), rps);

    nfse::TEditorNotaServico depois(dbNacional(), nfse::LerEmitenteNFSe(dbNacional(), kEstacaoNacional));
    depois.Abrir(numero);
    // Alterar() answers with the reason when it refuses. The empty state of Editando() is checked
    // too, since the reason alone would not show that editing had not begun.
    EXPECT_TRUE(depois.Alterar().contains(QStringLiteral("NFS-e autorizada")));
    EXPECT_FALSE(depois.Editando());

    // The entry window editing it when it was sent: closed with "Terminar mais tarde" it keeps
    // nothing of its own, says why, and closes.
    {
        const int aberto = digitada(gerencia);
        nfse::TFrmEmitirNFSE* janela = gerencia.AbrirEntrada(aberto);
        // The window is shown so that its being hidden after close() means something.
        janela->show();
        janela->AlterarNota();
        ASSERT_TRUE(janela->Editor().Editando());
        ASSERT_TRUE(nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), aberto).sucesso);
        caixas.answer(true);
        EXPECT_TRUE(janela->close());
        EXPECT_FALSE(janela->isVisible());
        EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("NFS-e autorizada"))) << qPrintable(caixas.last().text);
        EXPECT_EQ(situacao(aberto).section(QLatin1Char('/'), 0, 0), QStringLiteral("Autorizado"));
    }

    // A request whose answer was lost holds the invoice as firmly.
    const int outra = digitada(gerencia);
    // Here the service files the DPS and then drops the connection, so this invoice has no key on
    // its row, only an open journal entry, and the refusal to edit has to come from that entry.
    servico->Roteirizar({qvrtest::RoteiroNacional::Tipo::PerderResposta, "recepcao"});
    EXPECT_FALSE(nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), outra).sucesso);
    depois.Abrir(outra);
    EXPECT_TRUE(depois.Alterar().contains(QStringLiteral("aguarda a resposta"))) << qPrintable(depois.Alterar());
    EXPECT_FALSE(depois.Editando());

    // Once cancelled it is not typed over either.
    caixas.answer(true);
    // Other invoices were typed since, so the row to cancel is selected again by its number.
    focar(gerencia, numero);
    gerencia.cancelarNfse->click();
    ASSERT_EQ(caixas.last().text, QStringLiteral("Nota Cancelada com Sucesso!"));
    depois.Abrir(numero);
    EXPECT_FALSE(depois.Alterar().isEmpty());
    EXPECT_EQ(situacao(numero), QStringLiteral("Cancelada/1/1"));
}

// The service answers a DPS with another invoice's NFS-e: its key is not recorded on this invoice
// (whose cancellation would then cancel the other's), the request stays open, and the next
// "Transmitir" asks the service by this DPS's id and records its own NFS-e, sending nothing again.
TEST_F(NacionalNFSe, NFSeDeOutraNotaNaRespostaNaoEGravada)
{
    nfse::TFrmGerenciarNFSE gerencia(dbNacional(), kEstacaoNacional, QDate::currentDate());
    const int primeira = digitada(gerencia);
    // The first invoice is authorised so that the service has another NFS-e to answer with when
    // the second one is sent.
    ASSERT_TRUE(nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), primeira).sucesso);
    const int numero = digitada(gerencia);
    servico->Roteirizar({qvrtest::RoteiroNacional::Tipo::OutraNFSe, "recepcao"});
    nfse::ResultadoNFSe r = nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), numero);
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("outro documento"))) << qPrintable(r.mensagem);
    EXPECT_EQ(situacao(numero), QStringLiteral("Gerado/0/"));
    EXPECT_EQ(chave(numero), QString());
    // The entry stays open although an answer did come, because that answer says nothing about
    // this invoice's own DPS.
    EXPECT_EQ(abertas(numero), 1);

    r = nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), numero);
    EXPECT_TRUE(r.sucesso) << qPrintable(r.mensagem);
    // Two in total are the first invoice's DPS and this one's. The second attempt adds none, which
    // shows that it found the NFS-e by asking.
    EXPECT_EQ(servico->Contar("recepcao"), 2);
    const QString k = chave(numero);
    ASSERT_EQ(k.size(), 50);
    EXPECT_NE(k, chave(primeira));
    EXPECT_EQ(lerArquivoNacional(nfse::ArquivoNFSeDaChave(gerencia.Componente().Configuracoes(), k)), servico->NFSe(k));
    EXPECT_EQ(abertas(numero), 0);

    // The same of a cancellation answered with another NFS-e's event: this one is not marked cancelled
    // on it, and the next "Cancelar NFSE" asks the service about its own event.
    ASSERT_TRUE(nfse::CancelarNotaServicoNaPrefeitura(dbNacional(), gerencia.Componente(), primeira).sucesso);
    servico->Roteirizar({qvrtest::RoteiroNacional::Tipo::OutraNFSe, "evento"});
    r = nfse::CancelarNotaServicoNaPrefeitura(dbNacional(), gerencia.Componente(), numero);
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("outro documento"))) << qPrintable(r.mensagem);
    EXPECT_EQ(situacao(numero).section(QLatin1Char('/'), 0, 0), QStringLiteral("Autorizado"));
    EXPECT_EQ(abertas(numero), 1);
    r = nfse::CancelarNotaServicoNaPrefeitura(dbNacional(), gerencia.Componente(), numero);
    EXPECT_TRUE(r.sucesso) << qPrintable(r.mensagem);
    // One event for each invoice; the repeated cancellation only asked.
    EXPECT_EQ(servico->Contar("evento"), 2);
    EXPECT_EQ(situacao(numero).section(QLatin1Char('/'), 0, 1), QStringLiteral("Cancelada/1"));
    const QByteArray evento = lerArquivoNacional(QDir(documentos).filePath(QStringLiteral("Evento-%1-cancelamento.xml").arg(k)));
    // The stored event must name this invoice's key, so keeping the event of the wrong answer
    // would fail here.
    EXPECT_TRUE(evento.contains("EVT" + k.toUtf8())) << evento.constData();
}

// The COMMIT that records the NFS-e (and then its cancellation) on the invoice loses its answer (a
// relay cuts it): the invoice is read back and the clerk told it is done, not shown a failure.
TEST_F(NacionalNFSe, RespostaDoCommitDaGravacaoPerdida)
{
    nfse::TFrmGerenciarNFSE gerencia(dbNacional(), kEstacaoNacional, QDate::currentDate());
    const int numero = digitada(gerencia);
    qvrtest::ProxyCommit proxy;
    const qvrtest::DbParams params = proxy.Parametros();
    const QString nome = QStringLiteral("nfse_nacional_proxy");
    {
        QSqlDatabase db = qvrtest::openConnection(nome, &params);
        // Armed after the connection is open and just before the call, so the cut falls on a
        // COMMIT of the transmission.
        proxy.CortarProximoCommit();
        nfse::ResultadoNFSe r = nfse::TransmitirNotaServico(db, gerencia.Componente(), numero);
        // Shows that the cut took place; without it the success below would prove nothing about
        // the lost answer.
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(r.sucesso) << qPrintable(r.mensagem);
        // Read on the direct connection: the COMMIT had taken effect on the server and only its
        // confirmation was lost.
        EXPECT_EQ(situacao(numero).section(QLatin1Char('/'), 0, 0), QStringLiteral("Autorizado"));
        proxy.CortarProximoCommit();
        r = nfse::CancelarNotaServicoNaPrefeitura(db, gerencia.Componente(), numero);
        EXPECT_EQ(proxy.Cortes(), 2);
        EXPECT_TRUE(r.sucesso) << qPrintable(r.mensagem);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    EXPECT_EQ(situacao(numero).section(QLatin1Char('/'), 0, 1), QStringLiteral("Cancelada/1"));
    EXPECT_EQ(abertas(numero), 0);
    EXPECT_EQ(servico->Contar("recepcao"), 1);
    EXPECT_EQ(servico->Contar("evento"), 1);
}

// The same with the connection then not made again (the server out of reach): the clerk reads that
// whether the NFS-e (then its cancellation) was recorded is not known, that the service answered and
// what to check, never a failure of the transmission; each is sent once.
TEST_F(NacionalNFSe, GravacaoDeDesfechoIncertoNaoSeDizErroDeTransmissao)
{
    nfse::TFrmGerenciarNFSE gerencia(dbNacional(), kEstacaoNacional, QDate::currentDate());
    const int numero = digitada(gerencia);
    qvrtest::ProxyCommit proxy;
    // Runs one action through the relay, loses the confirmation of its COMMIT and checks the
    // message. gravando is the phrase naming what was being recorded, with %1 for the invoice's
    // number. It serves the transmission and the cancellation alike, so the count of cuts is
    // compared with its value on entry.
    const auto semResposta = [&](const std::function<nfse::ResultadoNFSe(QSqlDatabase)>& acao, const QString& gravando) {
        const int cortes = proxy.Cortes();
        proxy.ComConexao(QStringLiteral("nfse_nacional_incerta"), [&](QSqlDatabase db) {
            proxy.CortarProximoCommit();
            proxy.RecusarLigacoesAoCortar();  // the desk's journal has a connection of its own
            const nfse::ResultadoNFSe r = acao(db);
            // New connections are admitted again before anything is checked, so the next use of
            // the relay starts from a working state.
            proxy.RecusarLigacoes(false);
            EXPECT_FALSE(r.sucesso);
            EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto ") + gravando.arg(numero) +
                                              QStringLiteral(" e não pôde ser refeita: não se sabe se a nota foi atualizada. A "
                                                             "prefeitura já respondeu")))
                << qPrintable(r.mensagem);
        });
        EXPECT_EQ(proxy.Cortes(), cortes + 1);
    };
    semResposta([&](QSqlDatabase db) { return nfse::TransmitirNotaServico(db, gerencia.Componente(), numero); },
                QStringLiteral("a NFS-e da nota nº %1 era gravada"));
    // The row turns out to be authorised although the clerk was told that the outcome is unknown:
    // at that moment the desk had no means of reading it back. The cancellation can therefore
    // start from it.
    EXPECT_EQ(situacao(numero).section(QLatin1Char('/'), 0, 0), QStringLiteral("Autorizado"));
    semResposta([&](QSqlDatabase db) { return nfse::CancelarNotaServicoNaPrefeitura(db, gerencia.Componente(), numero); },
                QStringLiteral("o cancelamento da NFS-e da nota nº %1 era gravado"));
    EXPECT_EQ(situacao(numero).section(QLatin1Char('/'), 0, 1), QStringLiteral("Cancelada/1"));
    EXPECT_EQ(servico->Contar("recepcao"), 1);
    EXPECT_EQ(servico->Contar("evento"), 1);
}

// Two stations transmitting one invoice: the second read no key, and its journal's connection was
// slow to open while the first had the invoice authorised and recorded; once it holds the invoice's
// lock it reads the key again and sends nothing, instead of sending the DPS a second time (which
// the service refuses as a duplicate, told as a refusal of an authorised invoice).
TEST_F(NacionalNFSe, SegundaEstacaoQueLeuAntesDaAutorizacaoNaoEnviaDeNovo)
{
    nfse::TFrmGerenciarNFSE primeira(dbNacional(), kEstacaoNacional, QDate::currentDate());
    // Each station has its own desk window and component; both are built in the main thread, and
    // the second thread only uses the component.
    nfse::TFrmGerenciarNFSE segunda(dbNacional(), kEstacaoNacional, QDate::currentDate());
    const int numero = digitada(primeira);
    qvrtest::ProxyCommit proxy;
    const qvrtest::DbParams params = proxy.Parametros();
    const QString nome = QStringLiteral("nfse_nacional_segunda_estacao");
    nfse::ResultadoNFSe r;
    // The thread opens and removes its own connection, as Qt requires. It writes r, which the main
    // thread reads only after join(), so no lock is needed.
    std::thread estacao([&] {
        {
            QSqlDatabase db = qvrtest::openConnection(nome, &params);
            // Requested once the station's main connection is open, so that the next connection
            // held back is the one for its journal. By then the station has already read the
            // invoice without a key.
            proxy.SegurarProximaLigacao();
            r = nfse::TransmitirNotaServico(db, segunda.Componente(), numero);
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
    // Polls every 5 ms, 1000 times at most, so a station that never reaches the held connection
    // costs about five seconds and not an endless wait.
    for (int i = 0; i < 1000 && !proxy.LigacaoSegura(); ++i) QThread::msleep(5);
    // Expectations are used while the thread runs: an assertion would leave the test before
    // join(), and destroying a thread that was not joined ends the whole process.
    EXPECT_TRUE(proxy.LigacaoSegura()) << "the second station's journal connection";
    EXPECT_TRUE(nfse::TransmitirNotaServico(dbNacional(), primeira.Componente(), numero).sucesso);
    // Released only after the first station has finished, which gives the order under test: the
    // second reads, the first records, the second takes the lock.
    proxy.Soltar();
    estacao.join();
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("já tem NFS-e autorizada"))) << qPrintable(r.mensagem);
    EXPECT_EQ(servico->Contar("recepcao"), 1);
    EXPECT_EQ(situacao(numero).section(QLatin1Char('/'), 0, 0), QStringLiteral("Autorizado"));
    EXPECT_EQ(abertas(numero), 0);
}

// Three ways of losing an answer, which the desk cannot tell apart on the first attempt: the
// message, the row and the open journal entry are the same. They differ on the second, where the
// question by DPS id finds the NFS-e or does not. If it was filed, it is recorded and the DPS has
// gone out once; if not, it goes out again, two in all.
TEST_F(NacionalNFSe, RespostaPerdidaConsultadaAntesDeEnviarDeNovo)
{
    using T = qvrtest::RoteiroNacional::Tipo;
    struct Caso {
        const char* nome;
        T tipo;
        int recepcoes;  // the DPS sent, over both attempts
    };
    const Caso casos[] = {
        {"filed, answer lost", T::PerderResposta, 1},
        {"reset before filing", T::ResetAntes, 2},
        {"HTTP 500, nothing filed", T::Http500, 2},
    };
    nfse::TFrmGerenciarNFSE gerencia(dbNacional(), kEstacaoNacional, QDate::currentDate());
    // The service's counter runs on from case to case, so each case is measured by its difference
    // from the previous total.
    int recepcoesAntes = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int numero = digitada(gerencia);
        servico->Roteirizar({c.tipo, "recepcao"});
        nfse::ResultadoNFSe r = nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), numero);
        EXPECT_FALSE(r.sucesso);
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("não chegou"))) << qPrintable(r.mensagem);
        EXPECT_EQ(situacao(numero), QStringLiteral("Gerado/0/"));
        EXPECT_EQ(abertas(numero), 1) << "the request stays in sight";

        const int consultasAntes = servico->Contar("consulta-dps");
        r = nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), numero);
        EXPECT_TRUE(r.sucesso) << qPrintable(r.mensagem);
        // One more question in all three cases, including the two where nothing had been filed.
        EXPECT_EQ(servico->Contar("consulta-dps"), consultasAntes + 1) << "asked before anything is sent";
        EXPECT_EQ(servico->Contar("recepcao") - recepcoesAntes, c.recepcoes);
        recepcoesAntes = servico->Contar("recepcao");
        const QString k = chave(numero);
        ASSERT_EQ(k.size(), 50);
        EXPECT_EQ(situacao(numero).section(QLatin1Char('/'), 0, 0), QStringLiteral("Autorizado"));
        EXPECT_EQ(lerArquivoNacional(nfse::ArquivoNFSeDaChave(gerencia.Componente().Configuracoes(), k)), servico->NFSe(k));
        EXPECT_EQ(abertas(numero), 0);
    }
    // No service reachable while a request is open: nothing sent, the row still open.
    const int numero = digitada(gerencia);
    servico->Roteirizar({T::PerderResposta, "recepcao"});
    EXPECT_FALSE(nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), numero).sucesso);
    const int recepcoes = servico->Contar("recepcao");
    // The request was filed and its answer lost before the service stops, so the next attempt
    // cannot even ask. Sending blindly could duplicate the invoice; the entry is left open for a
    // later attempt.
    servico->stop();
    const nfse::ResultadoNFSe r = nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), numero);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Nada foi enviado de novo"))) << qPrintable(r.mensagem);
    EXPECT_EQ(abertas(numero), 1);
    EXPECT_EQ(servico->Contar("recepcao"), recepcoes);
}

// The cases share one service, and its count of DPS received carries through: the refused one and
// its repetition make 2, the invoice locked by another station leaves it at 2 and makes it 3 once
// free, the emitter unlike the certificate makes 4, and the series with letters is stopped before
// sending, so it stays at 4. A case inserted between them shifts the numbers after it.
TEST_F(NacionalNFSe, RecusaDitaECancelamentoPerdidoConsultado)
{
    nfse::TFrmGerenciarNFSE gerencia(dbNacional(), kEstacaoNacional, QDate::currentDate());
    const int numero = digitada(gerencia);
    servico->Roteirizar({qvrtest::RoteiroNacional::Tipo::Recusar, "recepcao", QStringLiteral("E0312"),
                         QStringLiteral("Código de tributação nacional inexistente")});
    nfse::ResultadoNFSe r = nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), numero);
    EXPECT_EQ(r.mensagem, QStringLiteral("Ocorreu o Seguinte Erro na Transmissão da nota: E0312 - Código de tributação nacional inexistente"));
    EXPECT_EQ(situacao(numero), QStringLiteral("Gerado/0/"));
    // A refusal settles the request, so the entry is closed, unlike the case of an answer that did
    // not arrive.
    EXPECT_EQ(abertas(numero), 0);
    EXPECT_EQ(valorNacional(QStringLiteral("SELECT estado FROM nfse_operacoes WHERE numero = :pNum"), {{QStringLiteral(":pNum"), numero}}).toString(),
              QStringLiteral("recusada"));
    // Mended and sent again: no open request, so no question first.
    r = nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), numero);
    EXPECT_TRUE(r.sucesso) << qPrintable(r.mensagem);
    // Zero because the desk asks only when an open entry leaves the outcome in doubt.
    EXPECT_EQ(servico->Contar("consulta-dps"), 0);

    // A cancellation whose answer is lost: asked about, not sent again.
    servico->Roteirizar({qvrtest::RoteiroNacional::Tipo::PerderResposta, "evento"});
    r = nfse::CancelarNotaServicoNaPrefeitura(dbNacional(), gerencia.Componente(), numero);
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("não chegou"))) << qPrintable(r.mensagem);
    EXPECT_EQ(situacao(numero).section(QLatin1Char('/'), 0, 0), QStringLiteral("Autorizado"));
    r = nfse::CancelarNotaServicoNaPrefeitura(dbNacional(), gerencia.Componente(), numero);
    EXPECT_TRUE(r.sucesso) << qPrintable(r.mensagem);
    // One event sent and one question asked over the two attempts: the second recorded the
    // cancellation the service already had.
    EXPECT_EQ(servico->Contar("evento"), 1);
    EXPECT_EQ(servico->Contar("consulta-evento"), 1);
    EXPECT_EQ(situacao(numero).section(QLatin1Char('/'), 0, 1), QStringLiteral("Cancelada/1"));

    // Another station has the invoice's request out: nothing sent, said.
    {
        const int travada = digitada(gerencia);
        const QString nome = QStringLiteral("nfse_nacional_outra_estacao");
        qvrtest::openConnection(nome);
        {
            QSqlDatabase outra = QSqlDatabase::database(nome);
            // Takes the same PostgreSQL lock as the desk, keyed by the hash of the journal's table
            // name and the invoice's number; both parts must match or nothing is blocked. It needs
            // a separate connection because such a lock belongs to a session, and the session
            // holding it could take it again.
            funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_lock(hashtext('nfse_operacoes'), :pNum)"), {{QStringLiteral(":pNum"), travada}}, outra);
            r = nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), travada);
            EXPECT_EQ(r.mensagem, QStringLiteral("Ocorreu o Seguinte Erro na Transmissão da nota: A nota %1 está sendo transmitida por "
                                                 "outra estação.").arg(travada));
            EXPECT_EQ(servico->Contar("recepcao"), 2);
            // Ending the session releases the lock, since it was never unlocked explicitly. The
            // handle goes out of scope right after, before the connection is removed.
            outra.close();
        }
        QSqlDatabase::removeDatabase(nome);
        EXPECT_TRUE(nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), travada).sucesso) << "free once the other session ends";
    }
    // An emitter that is not the certificate's company: the service refuses it.
    sqlNacional(QStringLiteral("UPDATE parametros_nota SET emitente_cnpj = '11222333000181' WHERE estacao = 43"));
    const int alheia = digitada(gerencia);
    r = nfse::TransmitirNotaServico(dbNacional(), gerencia.Componente(), alheia);
    EXPECT_EQ(r.mensagem, QStringLiteral("Ocorreu o Seguinte Erro na Transmissão da nota: E0010 - CNPJ do certificado difere do emitente da DPS"));
    EXPECT_EQ(servico->Contar("recepcao"), 4);

    // What the layout cannot say is refused before anything leaves.
    sqlNacional(QStringLiteral("UPDATE parametros_nota SET nfse_serie_padrao = 'A1' WHERE estacao = 43"));
    // A new desk window is opened after the change, so that its component starts with the series
    // "A1".
    nfse::TFrmGerenciarNFSE letras(dbNacional(), kEstacaoNacional, QDate::currentDate());
    const int outra = digitada(letras);
    r = nfse::TransmitirNotaServico(dbNacional(), letras.Componente(), outra);
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("use de 1 a 5 dígitos"))) << qPrintable(r.mensagem);
    EXPECT_EQ(servico->Contar("recepcao"), 4);
    // Refused while the document was being written, so no request is left waiting in the journal.
    EXPECT_EQ(abertas(outra), 0);
}

// Tests the writing of the DPS by itself, without database, service or signature. Each case
// changes a copy of one valid invoice, then either expects a refusal containing a given text or
// checks the XML against the schema and for fragments that must or must not appear. The
// cancellation request is checked at the end in the same way.
TEST(DpsNacional, CasosDoLeiauteValidosNoEsquema)
{
    nfse::DadosRps base;
    base.numero = 77;
    base.serie = QStringLiteral("2");
    base.emissao = QDate(2026, 12, 10);
    base.natureza = QStringLiteral("Tributação No Múnicipio");
    // With no regimeCrt on the emitter, this regime alone leads to opSimpNac 3 and regEspTrib 0.
    // The two cases that fill regimeCrt show it taking precedence.
    base.regime = QStringLiteral("6");
    base.codigoCidadeServico = kMunicipioNacional;
    base.codigoServicoMunicipio = QStringLiteral("1401");
    base.prestador.cnpj = QStringLiteral("12345678000195");
    base.prestador.codigoMunicipio = kMunicipioNacional;
    base.tomador.cpf = QStringLiteral("12345678909");
    // The long dash tests the characters the layout does not take: it comes out as a question mark
    // while the accented letter stays, "JOSÉ ? DA SILVA".
    base.tomador.razaoSocial = QStringLiteral("JOSÉ – DA SILVA");
    base.itens.push_back({QStringLiteral("1"), QStringLiteral("CONSERTO"), Currency::fromInt(100), Currency::fromInt(1), Currency::fromInt(100)});
    base.valores.servicos = base.valores.baseCalculo = base.valores.liquido = Currency::fromInt(100);
    base.valores.aliquota = Currency::fromInt(5);
    // A fixed offset of three hours behind UTC, so the expected 2026-12-10T09:30:00-03:00 does not
    // change with the time zone of the machine.
    const nfse::nacional::ParametrosDps p{false, QDateTime(QDate(2026, 12, 10), QTime(9, 30), Qt::OffsetFromUTC, -3 * 3600),
                                          QStringLiteral("QVR-teste")};
    struct Caso {
        const char* nome;
        std::function<void(nfse::DadosRps&)> mudar;
        // Some fragments span two neighbouring elements, so they check the order as well as the
        // values.
        std::vector<const char*> contem, naoContem;
        const char* recusa;  // part of the refusal; nullptr: valid
    };
    // The first case changes nothing and shows the base invoice in full; its id reads 3509502, 2,
    // 12345678000195, 00002, 000000000000077. In the two cases after it, regimeCrt "3" gives
    // opSimpNac 2 and "2" gives 1: the codes are translated, not copied.
    const Caso casos[] = {
        {"person taker, ME/EPP", [](nfse::DadosRps&) {},
         {"<CPF>12345678909</CPF>", "<opSimpNac>3</opSimpNac><regEspTrib>0</regEspTrib>", "<cTribNac>140101</cTribNac>",
          "<dhEmi>2026-12-10T09:30:00-03:00</dhEmi>", "<pAliq>5.00</pAliq>", "JOSÉ ? DA SILVA", "<serie>2</serie>", "<nDPS>77</nDPS>",
          "Id=\"DPS350950221234567800019500002000000000000077\""},
         {"<tribFed>", "<vDescCondIncond>"}, nullptr},
        // the Simples option from the parameters' tax regime when they hold one
        {"emitter MEI by the parameters", [](nfse::DadosRps& d) { d.prestador.regimeCrt = QStringLiteral("3"); },
         {"<opSimpNac>2</opSimpNac>"}, {"<opSimpNac>3</opSimpNac>"}, nullptr},
        {"emitter of the normal regime by the parameters", [](nfse::DadosRps& d) { d.prestador.regimeCrt = QStringLiteral("2"); },
         {"<opSimpNac>1</opSimpNac>"}, {"<opSimpNac>3</opSimpNac>"}, nullptr},
        {"consumer without a document: no taker",
         [](nfse::DadosRps& d) { d.tomador = {}; },
         {"<tpRetISSQN>1</tpRetISSQN>"}, {"<toma>"}, nullptr},
        {"ISS and federal taxes retained, discounts and deductions",
         [](nfse::DadosRps& d) {
             // Retaining the ISS turns tpRetISSQN from 1 to 2, and the federal flag brings the
             // withheld amounts: inss 2 as vRetCP 2.00, ir 1 as vRetIRRF 1.00. No CSLL is given,
             // so its element must be missing and not written as zero.
             d.valores.retido = true;
             d.valores.reterFederais = true;
             d.valores.ir = Currency::fromInt(1);
             d.valores.inss = Currency::fromInt(2);
             // Parsed from text, so that 0.65 does not pass through a binary fraction on its way
             // to Currency.
             d.aliquotaPis = Currency::fromString(u"0.65");
             d.valores.pis = Currency::fromString(u"0.65");
             d.valores.descontoIncondicionado = Currency::fromInt(3);
             d.valores.deducoes = Currency::fromInt(4);
         },
         {"<tpRetISSQN>2</tpRetISSQN>", "<vRetCP>2.00</vRetCP><vRetIRRF>1.00</vRetIRRF>", "<tpRetPisCofins>1</tpRetPisCofins>",
          "<vDescIncond>3.00</vDescIncond>", "<vDR>4.00</vDR>"},
         {"<vRetCSLL>"}, nullptr},
        {"immune: no rate", [](nfse::DadosRps& d) { d.natureza = QStringLiteral("Imune"); }, {"<tribISSQN>4</tribISSQN>"}, {"<pAliq>"}, nullptr},
        {"exempt: refused", [](nfse::DadosRps& d) { d.natureza = QStringLiteral("Isento"); }, {}, {}, "não tem correspondente"},
        {"service code of five digits: refused", [](nfse::DadosRps& d) { d.codigoServicoMunicipio = QStringLiteral("12345"); }, {}, {},
         "item e subitem"},
        {"letters in the series: refused", [](nfse::DadosRps& d) { d.serie = QStringLiteral("A"); }, {}, {}, "de 1 a 5 dígitos"},
        {"no emitter's CNPJ: refused", [](nfse::DadosRps& d) { d.prestador.cnpj.clear(); }, {}, {}, "CNPJ do emitente"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh copy for each case, so that one change does not reach the next.
        nfse::DadosRps d = base;
        c.mudar(d);
        if (c.recusa) {
            try {
                nfse::nacional::EscreverDps(d, p);
                // Reached only if no exception was thrown. It records the failure and lets the
                // remaining cases run.
                ADD_FAILURE() << "not refused";
            } catch (const std::exception& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.recusa))) << e.what();
            }
            continue;
        }
        const QByteArray xml = nfse::nacional::EscreverDps(d, p);
        EXPECT_EQ(errosEsquemaNacional(xml, QStringLiteral("DPS_v1.00.xsd")), QString()) << xml.constData();
        for (const char* t : c.contem) EXPECT_TRUE(xml.contains(t)) << t << "\n" << xml.constData();
        for (const char* t : c.naoContem) EXPECT_FALSE(xml.contains(t)) << t;
    }
    // Any 50 digits serve as the key here, since nothing is looked up. The reason "2" is accepted
    // and gives a valid request.
    const QByteArray pedido = nfse::nacional::EscreverPedidoCancelamento(base, QString(50, QLatin1Char('1')), QStringLiteral("2"), p);
    EXPECT_EQ(errosEsquemaNacional(pedido, QStringLiteral("pedRegEvento_v1.00.xsd")), QString()) << pedido.constData();
    // The reason is checked before anything is written: "5" is refused with an exception, and no
    // document results.
    EXPECT_THROW(nfse::nacional::EscreverPedidoCancelamento(base, QString(50, QLatin1Char('1')), QStringLiteral("5"), p), std::exception);
}
