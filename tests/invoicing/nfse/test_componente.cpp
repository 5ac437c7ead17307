// Our NFS-e component over a real database: the RPS document of an invoice (valid against its
// schema for xmllint, read back the same), its PDF, and the desk's flow on the recording provider:
// transmission, an answer without protocol, a refusal, the cancellation, the municipality without
// provider, the mail of the document and its PDF to the SMTP stand-in, the search and the tables.
#include "fiscal/mail/dfemailsmtp.h"
#include "invoicing/nfse/componente.h"
#include "invoicing/nfse/desk.h"
#include "invoicing/nfse/impressao_rps.h"
#include "invoicing/nfse/ui/frmemitirnfse.h"
#include "invoicing/nfse/ui/frmgerenciarnfse.h"

#include "platform/messagebox.h"
#include "platform/report/saida.h"
#include "platform/settings.h"
#include "platform/segredos.h"
#include "shell/funcoes_sql.h"
#include "support/leitura_pdf.h"
#include "support/nfse/provedor_gravador.h"
#include "support/testdb.h"
#include "smtp_standin.h"
#include "test_certs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The connection is opened on the first call and found again by name afterwards, so all the tests
// share one database and rows outlive a test. SetUp has to clear what it relies on.
QSqlDatabase dbComponente()
{
    const QString nome = QStringLiteral("nfse_componente");
    if (!QSqlDatabase::contains(nome)) qvrtest::openConnection(nome);
    return QSqlDatabase::database(nome);
}

void sqlComponente(const QString& s, const funcoes::Parametros& p = {}) { funcoes::ExecuteSQL(s, p, dbComponente()); }
QVariant valorComponente(const QString& s) { return funcoes::ValorSQL(s, {}, dbComponente()); }

// xmllint's verdict of the bytes against our schema ("" when valid).
QString xmllintComponente(const QByteArray& xml)
{
    // The folder and the file in it are deleted when the function returns, so the process has to
    // end before that.
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("rps.xml"));
    QFile f(arq);
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    // Closing flushes the buffered bytes; xmllint, a separate process, could otherwise read a
    // truncated file.
    f.close();
    QProcess p;
    // Arguments go as a list with no shell between, so a path with spaces needs no quoting. The
    // schema is taken from the source tree through a macro joined to the literal at compile time.
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                        QStringLiteral(QVR_FONTES_NFSE "/data/fiscal/nfse/rps.xsd"), arq});
    p.waitForFinished(30000);
    // The validator's own error text is returned, so a comparison with an empty QString prints the
    // reason when a document does not match the schema.
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

// One code serves the issuer's city in the parameters, the city of service on the invoices and the
// registration of the recording provider. Changing it in just one of these places would break the
// match between them.
const QString kMunicipioComponente = QStringLiteral("3550308");

}  // namespace

// Each test gets station 41's parameters, two services, a new customer and one invoice not yet
// generated. Tests change the parameters by UPDATE and then build a new component, because the
// configuration is read when the component is made.
class ComponenteNFSe : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // Invoice items go before their invoices. Both invoice tables are emptied whole, which
        // lets the search and desk tests expect exact row counts, while parameters and services
        // lose only the rows this fixture inserts again.
        for (const char* s : {"DELETE FROM notaservico2", "DELETE FROM notaservico", "DELETE FROM parametros_nota WHERE estacao = 41",
                              "DELETE FROM servicos WHERE codigo IN (9301, 9302)",
                              "INSERT INTO servicos (codigo, nome, valor, codigo_servico_municipio) VALUES "
                              "(9301, 'SUPORTE TÉCNICO', 120, '0107'), (9302, 'INSTALAÇÃO', 80.5, '0107')"})
            sqlComponente(QString::fromUtf8(s));
        // The CNPJ is stored with punctuation on purpose: the document must carry digits only. The
        // password goes in already protected, as the configuration expects to find it, and
        // environment 1 must be read as not being production.
        sqlComponente(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, emitente_razaosocial, emitente_im, "
                                     "emitente_cod_cidade, emitente_uf, nfse_pathnfse, nfse_numero_serie_certificado, "
                                     "nfse_senha_certificado, nfse_webservice_ambiente) VALUES (41, 1, '11.222.333/0001-81', "
                                     "'LOJA DE TESTE LTDA', '12345', :pMun, 'SP', :pPasta, '0A1B', :pSenha, 1)"),
                      {{QStringLiteral(":pMun"), kMunicipioComponente},
                       {QStringLiteral(":pPasta"), pasta.path()},
                       {QStringLiteral(":pSenha"), platform::Segredos::proteger(QStringLiteral("senha-do-pfx"))}});
        // Customers are not deleted between tests, so the code is the highest one plus 1, returned
        // by the same statement that inserts it. The ampersand in the name forces escaping in the
        // XML.
        cliente = valorComponente(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cnpj, endereco, numero, bairro, "
                                                 "nome_cidade, nome_estado, cep, email) VALUES ((SELECT coalesce(max(codigo), 0) + 1 "
                                                 "FROM clientes), 'CLIENTE & FILHOS', 'J', '45.723.174/0001-10', 'RUA A', '10', "
                                                 "'CENTRO', 'SÃO PAULO', 'SP', '01001-000', 'cliente@example.com') RETURNING codigo"))
                      .toLongLong();
        // Comes last because the invoice refers to the customer just created.
        numero = novaNota(cliente);
    }

    // A codigoCliente of 0 is stored as NULL, an invoice without a registered customer. The new
    // invoice is not generated yet: it has no file name, and gerado() does that step for the
    // fixture's numero only.
    int novaNota(qint64 codigoCliente)
    {
        // With the table just emptied the first invoice gets 1; coalesce covers max() being NULL
        // there. A second call in the same test gets the next number.
        const int n = valorComponente(QStringLiteral("SELECT coalesce(max(numero), 0) + 1 FROM notaservico")).toInt();
        // The amounts are written ready-made and not calculated here, so they have to agree by
        // hand: 281 x 2.5% = 7.025, stored as 7.03, and with the ISS not retained the total stays
        // 281. The angle brackets in obs1 test escaping in the text.
        sqlComponente(QStringLiteral("INSERT INTO notaservico (numero, emissao, serie, tipo, natureza_operacao, "
                                     "regime_especial_tributacao, status_rps, codigo_estado_servico, codigo_cidade_servico, "
                                     "codigo_cliente, nome_cliente, codigo_servico_municipio, pis, cofins, ir, valor_total_servicos, "
                                     "valor_base_calculo, aliquota_iss, valor_iss, iss_retido, valor_iss_retido, valor_total_nfse, "
                                     "obs1) VALUES (:pNum, '2026-12-10', 'A1', '0 - RPS', 'Tributação No Múnicipio', "
                                     "'1 - Micro empresa Municipal', '0', '35', :pMun, :pCli, 'CLIENTE & FILHOS', '0107', 0.65, 3, "
                                     "1.5, 281, 281, 2.5, 7.03, 'N', 0, 281, 'PRIMEIRA <OBS>')"),
                      {{QStringLiteral(":pNum"), n}, {QStringLiteral(":pMun"), kMunicipioComponente}, {QStringLiteral(":pCli"), codigoCliente ? QVariant(codigoCliente) : QVariant()}});
        // The items add up to the invoice's 281: 2 x 120 = 240, plus 41. The second item costs 41
        // although the service is registered at 80.5, so a document that took the price from the
        // register would be noticed.
        sqlComponente(QStringLiteral("INSERT INTO notaservico2 (numero_servico, codigo_servico, nome_servico, valor, qtd, valor_total) "
                                     "VALUES (:pNum, 9301, 'SUPORTE TÉCNICO', 120, 2, 240), (:pNum, 9302, 'INSTALAÇÃO', 41, 1, 41)"),
                      {{QStringLiteral(":pNum"), n}});
        return n;
    }

    // The invoice's document generated as the entry's save does.
    nfse::TNFSeComponente gerado()
    {
        // The configuration is read at this moment; a parameter changed later does not reach this
        // component.
        nfse::TNFSeComponente c(nfse::LerConfiguracaoNFSe(dbComponente(), 41));
        const QString arquivo = c.GerarNFSe(dbComponente(), numero);
        // Only the bare file name is stored. The folder comes from the parameters each time the
        // document is looked up, so the row does not depend on where the folder is.
        sqlComponente(QStringLiteral("UPDATE notaservico SET nome_arquivo = :pArq, status = 'Gerado' WHERE numero = :pNum"),
                      {{QStringLiteral(":pArq"), QFileInfo(arquivo).fileName()}, {QStringLiteral(":pNum"), numero}});
        return c;
    }

    // Packs status, status_rps and protocol into one text, so one comparison covers all three.
    // Each needs its coalesce because in SQL a NULL operand makes the whole concatenation NULL; a
    // generated invoice without protocol reads "Gerado/0/".
    QString statusDa(int n)
    {
        return valorComponente(QStringLiteral("SELECT coalesce(status, '') || '/' || coalesce(status_rps, '') || '/' || "
                                              "coalesce(protocolo_nfse, '') FROM notaservico WHERE numero = %1")
                                   .arg(n))
            .toString();
    }

    // Documents, PDFs, logos and logs go in here. As a member it lives as long as the test and is
    // deleted with it.
    QTemporaryDir pasta;
    qint64 cliente = 0;
    // gerado() works on this number, so a test that moves on to another invoice has to assign it
    // first.
    int numero = 0;
    // Takes the place of the print dialog: tests read how often it was shown and choose the
    // destination it answers with.
    report::HostSaidaRoteiro host;
};

TEST_F(ComponenteNFSe, DocumentoRpsValidoNoEsquemaELidoDeVolta)
{
    nfse::TNFSeComponente c(nfse::LerConfiguracaoNFSe(dbComponente(), 41));
    EXPECT_FALSE(c.Configuracoes().producao);
    // The password stays protected in the configuration held in memory; it appears in plain form
    // only in what the provider receives, as the transmission test shows.
    EXPECT_TRUE(platform::Segredos::protegido(c.Configuracoes().senhaCertificado));
    const QString arquivo = c.GerarNFSe(dbComponente(), numero);
    EXPECT_EQ(QFileInfo(arquivo).fileName(), QStringLiteral("RPS-A1-%1.xml").arg(numero));
    EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QFileInfo(pasta.path()).absoluteFilePath());
    // Generating also leaves the document loaded in the component, ready to print or send without
    // reading the file again.
    ASSERT_EQ(c.Count(), 1);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_EQ(xmllintComponente(xml), QString());
    // The stored password itself begins with this word, so the search catches the plain value as
    // well as an element named after it.
    EXPECT_FALSE(xml.contains("senha")) << "no secret in the document";

    // The reader returns normalised values, not the columns as stored: "0 - RPS" comes back as
    // "0", the regime as "1", and CNPJ and CEP without punctuation.
    const nfse::DadosRps d = nfse::LerRpsXml(xml);
    EXPECT_EQ(d.numero, numero);
    EXPECT_EQ(d.serie, QStringLiteral("A1"));
    EXPECT_EQ(d.tipo, QStringLiteral("0"));
    EXPECT_EQ(d.regime, QStringLiteral("1"));
    EXPECT_EQ(d.natureza, QStringLiteral("Tributação No Múnicipio"));
    EXPECT_EQ(d.prestador.cnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(d.prestador.codigoMunicipio, kMunicipioComponente);
    EXPECT_EQ(d.tomador.cnpj, QStringLiteral("45723174000110"));
    EXPECT_EQ(d.tomador.razaoSocial, QStringLiteral("CLIENTE & FILHOS"));
    EXPECT_EQ(d.tomador.cep, QStringLiteral("01001000"));
    ASSERT_EQ(d.itens.size(), 2u);
    EXPECT_EQ(d.itens[0].descricao, QStringLiteral("SUPORTE TÉCNICO"));
    EXPECT_EQ(d.itens[0].quantidade.toString(2), QStringLiteral("2.00"));
    EXPECT_EQ(d.itens[1].valorTotal.toString(2), QStringLiteral("41.00"));
    EXPECT_EQ(d.valores.iss.toString(2), QStringLiteral("7.03"));
    EXPECT_EQ(d.valores.aliquota.toString(2), QStringLiteral("2.50"));
    EXPECT_EQ(d.aliquotaPis.toString(2), QStringLiteral("0.65"));
    EXPECT_FALSE(d.valores.retido);
    EXPECT_EQ(d.observacoes, QStringList{QStringLiteral("PRIMEIRA <OBS>")});
    // Written again from what was read: the same bytes.
    EXPECT_EQ(nfse::EscreverRpsXml(d), xml);

    // A consumer without document, and a loaded file that is no RPS.
    const int consumidor = novaNota(0);
    sqlComponente(QStringLiteral("UPDATE notaservico SET codigo_cliente = NULL, nome_cliente = 'CONSUMIDOR' WHERE numero = %1").arg(consumidor));
    QFile g(c.GerarNFSe(dbComponente(), consumidor));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(xmllintComponente(g.readAll()), QString());
    // Emptied first, so that the count of 0 at the end shows that neither failed load left an item
    // behind.
    c.Clear();
    EXPECT_THROW(c.LoadFromFile(pasta.filePath(QStringLiteral("falta.xml"))), std::exception);
    QFile outro(pasta.filePath(QStringLiteral("outro.xml")));
    outro.open(QIODevice::WriteOnly);
    // Well-formed XML with another root: it has to be refused for what it is, not for a parsing
    // error.
    outro.write("<NFe/>");
    outro.close();
    EXPECT_THROW(c.LoadFromFile(outro.fileName()), std::exception);
    EXPECT_EQ(c.Count(), 0);
}

TEST_F(ComponenteNFSe, TransmissaoCancelamentoNoProvedorGravador)
{
    nfse::TNFSeComponente c = gerado();
    // Takes the municipality's place: it answers with the protocol or error set in gravacao() and
    // keeps each batch and cancellation it is handed.
    qvrtest::ProvedorGravadorRegistrado provedor(kMunicipioComponente);
    EXPECT_EQ(nfse::ArquivoRpsDaNota(dbComponente(), c, numero), QDir(pasta.path()).filePath(QStringLiteral("RPS-A1-%1.xml").arg(numero)));

    // An answer without protocol: nothing shown, nothing changed.
    provedor.gravacao().protocolo.clear();
    // This component has generated nothing itself, so the transmission has to find the document
    // through the file name stored in the row.
    nfse::TNFSeComponente semProtocolo(nfse::LerConfiguracaoNFSe(dbComponente(), 41));
    nfse::ResultadoNFSe r = nfse::TransmitirNotaServico(dbComponente(), semProtocolo, numero);
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.isEmpty());
    // Nothing after the last slash: no protocol was stored, and the invoice can be transmitted
    // again.
    EXPECT_EQ(statusDa(numero), QStringLiteral("Gerado/0/"));

    // A refusal: its text after the desk's words; the row unchanged.
    provedor.gravacao().erroEnvio = QStringLiteral("E160 - Assinatura inválida");
    nfse::TNFSeComponente recusa(nfse::LerConfiguracaoNFSe(dbComponente(), 41));
    r = nfse::TransmitirNotaServico(dbComponente(), recusa, numero);
    EXPECT_EQ(r.mensagem, QStringLiteral("Ocorreu o Seguinte Erro na Transmissão da nota: E160 - Assinatura inválida"));
    EXPECT_EQ(statusDa(numero), QStringLiteral("Gerado/0/"));

    // Accepted: protocol and "Autorizado"; the batch is the invoice's number and valid; printed.
    provedor.gravacao().erroEnvio.clear();
    provedor.gravacao().protocolo = QStringLiteral("20260000123");
    nfse::TNFSeComponente aceito(nfse::LerConfiguracaoNFSe(dbComponente(), 41));
    // The counter is noted here so that only the dialog opened by this transmission is measured.
    const int impressasAntes = host.opcoesMostradas;
    r = nfse::TransmitirNotaServico(dbComponente(), aceito, numero);
    EXPECT_TRUE(r.sucesso);
    EXPECT_EQ(r.mensagem, QStringLiteral("Nota Fiscal Transmitida com Sucesso"));
    EXPECT_EQ(r.titulo, QStringLiteral("Sucesso"));
    EXPECT_EQ(statusDa(numero), QStringLiteral("Autorizado/0/20260000123"));
    EXPECT_EQ(host.opcoesMostradas, impressasAntes + 1) << "sent with printing on";
    // The attempt without protocol and the refused one reached the provider too, so the accepted
    // batch is the third.
    ASSERT_EQ(provedor.gravacao().envios.size(), 3u);
    const auto& envio = provedor.gravacao().envios.back();
    EXPECT_EQ(envio.numeroLote, numero);
    // The provider gets the password in plain form, opened from the protected value in the
    // parameters.
    EXPECT_EQ(envio.senha, QStringLiteral("senha-do-pfx"));
    EXPECT_FALSE(envio.producao);
    EXPECT_EQ(xmllintComponente(envio.lote), QString());
    EXPECT_TRUE(envio.lote.contains("NumeroLote=\"" + QByteArray::number(numero) + "\""));
    // Sent again (a desk that still shows it "Gerado"): nothing goes to the municipality.
    r = nfse::TransmitirNotaServico(dbComponente(), semProtocolo, numero);
    // The component used here got no protocol on its own attempt, so the refusal can only come
    // from the protocol stored in the row. That keeps one invoice from being sent twice by two
    // desks.
    EXPECT_FALSE(r.sucesso);
    EXPECT_EQ(r.mensagem, QStringLiteral("Ocorreu o Seguinte Erro na Transmissão da nota: A nota %1 já foi transmitida "
                                         "(protocolo 20260000123).").arg(numero));
    // Still three: the repeated attempt stopped before the provider was called.
    EXPECT_EQ(provedor.gravacao().envios.size(), 3u);
    EXPECT_EQ(statusDa(numero), QStringLiteral("Autorizado/0/20260000123"));

    // Cancelled at the municipality with code "1": the row is "Cancelada" too.
    nfse::TNFSeComponente cancela(nfse::LerConfiguracaoNFSe(dbComponente(), 41));
    r = nfse::CancelarNotaServicoNaPrefeitura(dbComponente(), cancela, numero);
    EXPECT_TRUE(r.sucesso);
    EXPECT_EQ(r.mensagem, QStringLiteral("Nota Cancelada com Sucesso!"));
    ASSERT_EQ(provedor.gravacao().cancelamentos.size(), 1u);
    EXPECT_EQ(provedor.gravacao().cancelamentos[0].codigo, QStringLiteral("1"));
    EXPECT_EQ(provedor.gravacao().cancelamentos[0].numero, numero);
    // Cancelling changes both the status and status_rps, from 0 to 1, and keeps the protocol of
    // the authorisation.
    EXPECT_EQ(statusDa(numero), QStringLiteral("Cancelada/1/20260000123"));

    // A refused cancellation leaves the row as it was.
    const int outra = novaNota(cliente);
    // Needed before gerado(), which would otherwise generate the invoice just cancelled.
    numero = outra;
    nfse::TNFSeComponente c2 = gerado();
    provedor.gravacao().erroCancelamento = QStringLiteral("Nota já cancelada");
    r = nfse::CancelarNotaServicoNaPrefeitura(dbComponente(), c2, outra);
    EXPECT_FALSE(r.sucesso);
    // The provider's text stands alone here, while a refused transmission puts the desk's sentence
    // in front of it.
    EXPECT_EQ(r.mensagem, QStringLiteral("Nota já cancelada"));
    EXPECT_EQ(statusDa(outra), QStringLiteral("Gerado/0/"));

    // Authorised, then the print fails: the protocol is stored all the same, and the failure said.
    host.destino = report::Destino::Arquivo;
    host.arquivo.clear();
    r = nfse::TransmitirNotaServico(dbComponente(), c2, outra);
    // The result is still a success, because the municipality already has the invoice and a local
    // print error cannot undo that. Reporting failure would invite a second transmission. Just the
    // start of the message is compared, as the rest is the print error's own text.
    EXPECT_TRUE(r.sucesso);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Nota Fiscal Transmitida com Sucesso\nO RPS não pôde ser impresso: "))) << qPrintable(r.mensagem);
    EXPECT_EQ(statusDa(outra), QStringLiteral("Autorizado/0/20260000123"));
}

// The provider's Simples option and cultural incentive travel in the RPS document from the
// parameters; the option follows the tax regime where the parameters hold it, and a "Optante Do
// Simples Nacional" that contradicts the regime writes no document.
TEST_F(ComponenteNFSe, OptanteDoSimplesEIncentivadorCulturalDosParametros)
{
    // An empty optante or incentivador means that the element is not expected in the document; a
    // filled erro means that no document is expected at all.
    struct Caso {
        const char* nome;
        QVariant regime, simples, incentivo;
        QString optante, incentivador, erro;
    };
    // An invalid QVariant is bound as SQL NULL, which stands for a parameter never filled in, as
    // opposed to "N".
    const QVariant nulo;
    // In the document "1" is yes and "2" is no. The regime decides when it is present: "3" with no
    // option gives "1". Without a regime the option counts as set, so "N" gives "2". Regime "2"
    // with option "S" is the contradiction that is refused.
    const Caso casos[] = {
        {"nothing informed: left out", nulo, nulo, nulo, {}, {}, {}},
        {"Simples Nacional and yes", "0", "S", "S", "1", "1", {}},
        {"Regime Normal and no", "2", "N", "N", "2", "2", {}},
        {"MEI, the option not set: the regime's", "3", nulo, "N", "1", "2", {}},
        {"no regime: the option as set (yes)", nulo, "S", nulo, "1", {}, {}},
        {"no regime: the option as set (no)", nulo, "N", "S", "2", "1", {}},
        {"Regime Normal but yes: refused", "2", "S", nulo, {}, {},
         "O parâmetro \"Optante Do Simples Nacional\" (Sim) não confere com o Regime Tributário - CRT (Regime Normal) dos "
         "parâmetros fiscais: corrija um dos dois antes de gerar a NFS-e."},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // All three columns are written in each round, NULL included, so nothing of the previous
        // case remains.
        sqlComponente(QStringLiteral("UPDATE parametros_nota SET geral_regimecrt = :pR, nfse_simplesnacional = :pS, "
                                     "nfse_incentivadorcultural = :pI WHERE estacao = 41"),
                      {{QStringLiteral(":pR"), k.regime}, {QStringLiteral(":pS"), k.simples}, {QStringLiteral(":pI"), k.incentivo}});
        nfse::TNFSeComponente c(nfse::LerConfiguracaoNFSe(dbComponente(), 41));
        if (!k.erro.isEmpty()) {
            // Caught by hand because the full text is compared, which EXPECT_THROW does not do.
            // ADD_FAILURE reports the case in which nothing is thrown.
            try {
                c.GerarNFSe(dbComponente(), numero);
                ADD_FAILURE() << "generated";
            } catch (const std::exception& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), k.erro);
            }
            // The refusal comes before anything is loaded, so no half-made document remains to be
            // printed or sent.
            EXPECT_EQ(c.Count(), 0);
            continue;
        }
        QFile f(c.GerarNFSe(dbComponente(), numero));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        EXPECT_EQ(xmllintComponente(xml), QString());
        const nfse::DadosRps d = nfse::LerRpsXml(xml);
        EXPECT_EQ(d.prestador.optanteSimples, k.optante);
        EXPECT_EQ(d.prestador.incentivadorCultural, k.incentivador);
        // After reading, an absent element and an empty one both give an empty text; only the raw
        // bytes show that the element was really left out.
        EXPECT_EQ(xml.contains("<OptanteSimplesNacional>"), !k.optante.isEmpty());
        EXPECT_EQ(nfse::EscreverRpsXml(d), xml);
    }
}

// "Logs Das NFSe": the batch sent and the protocol answered are kept in that folder; without it,
// nothing is written anywhere.
TEST_F(ComponenteNFSe, LogsDasNFSeNaPastaDosParametros)
{
    qvrtest::ProvedorGravadorRegistrado provedor(kMunicipioComponente);
    provedor.gravacao().protocolo = QStringLiteral("20260000777");
    const QString logs = pasta.filePath(QStringLiteral("logs"));
    // The round without the folder has to come first: files written by the other round would stay
    // in the folder and make the empty listing fail. The test does not create the folder itself.
    for (const bool ligado : {false, true}) {
        SCOPED_TRACE(ligado ? "with the folder" : "without the folder");
        sqlComponente(QStringLiteral("UPDATE parametros_nota SET nfse_pathsalvar = :pP WHERE estacao = 41"),
                      {{QStringLiteral(":pP"), ligado ? QVariant(logs) : QVariant()}});
        nfse::TNFSeComponente c(nfse::LerConfiguracaoNFSe(dbComponente(), 41));
        EXPECT_EQ(c.Configuracoes().pastaLogs, ligado ? logs : QString());
        c.GerarNFSe(dbComponente(), numero);
        // Called on the component directly and not through the desk's function, so the log files
        // are shown to be the component's own work.
        c.Enviar(numero, false);
        // A folder that does not exist gives an empty list, which is what the first round expects.
        const QStringList arquivos = QDir(logs).entryList(QDir::Files, QDir::Name);
        if (!ligado) {
            EXPECT_TRUE(arquivos.isEmpty()) << qPrintable(arquivos.join(u' '));
            continue;
        }
        ASSERT_EQ(arquivos.size(), 2) << qPrintable(arquivos.join(u' '));
        // Only the endings are compared, since the start of each name is not fixed by the test.
        // For invoice 1 they are "-1-env-lot.xml" and "-1-rec.txt".
        const QString lote = QStringLiteral("-%1-env-lot.xml").arg(numero), recibo = QStringLiteral("-%1-rec.txt").arg(numero);
        for (const QString& a : arquivos) {
            QFile f(QDir(logs).filePath(a));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // The logged batch must be byte for byte what the provider received, and the receipt
            // holds the protocol with nothing added.
            if (a.endsWith(lote))
                EXPECT_EQ(f.readAll(), provedor.gravacao().envios.back().lote);
            else if (a.endsWith(recibo))
                EXPECT_EQ(f.readAll(), QByteArray("20260000777"));
            else
                ADD_FAILURE() << qPrintable(a);
        }
    }
}

// The printed RPS is headed by the municipality's name and the two logos the parameters give; a
// logo file that is missing is left out and the print goes on.
TEST_F(ComponenteNFSe, CabecalhoDaPrefeituraNaImpressao)
{
    // A real picture is saved, so the logo can actually be loaded; "falta.bmp" in the third case
    // is never created.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    const QString logo = pasta.filePath(QStringLiteral("prefeitura.bmp"));
    ASSERT_TRUE(img.save(logo, "BMP"));
    struct Caso {
        const char* nome;
        QVariant prefeitura, logoPrefeitura, logoPrestador;
        bool banda;
        int imagens;
    };
    // The missing logo costs only itself: with one good path and one bad, the band remains, with
    // one picture and the name.
    const Caso casos[] = {
        {"nothing set: no heading", QVariant(), QVariant(), QVariant(), false, 0},
        {"name and both logos", QStringLiteral("PREFEITURA DE SÃO PAULO"), logo, logo, true, 2},
        {"a logo that is missing", QStringLiteral("PREFEITURA DE SÃO PAULO"), logo, pasta.filePath(QStringLiteral("falta.bmp")), true, 1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        sqlComponente(QStringLiteral("UPDATE parametros_nota SET nfse_nome_prefeitura = :pN, nfse_logoprefeitura = :pL, "
                                     "nfse_logomarca = :pM WHERE estacao = 41"),
                      {{QStringLiteral(":pN"), k.prefeitura}, {QStringLiteral(":pL"), k.logoPrefeitura}, {QStringLiteral(":pM"), k.logoPrestador}});
        const nfse::ConfiguracaoNFSe cfg = nfse::LerConfiguracaoNFSe(dbComponente(), 41);
        nfse::TNFSeComponente c(cfg);
        c.GerarNFSe(dbComponente(), numero);
        // The report is also built directly from the loaded data, since its bands and items can be
        // inspected there, which a finished PDF does not allow.
        const auto r = nfse::RelatorioRps(c.Item(0).dados, {cfg.nomePrefeitura, cfg.logoPrefeitura, cfg.logoPrestador});
        // A plain pointer into the report, which keeps ownership; it is valid only while r lives,
        // within this round.
        const report::Banda* banda = nullptr;
        for (const auto& b : r->bandas())
            if (b->nome == QLatin1String("Prefeitura")) banda = b.get();
        // An assertion that stops the test, because the lines below count on a band being present
        // exactly when one is expected.
        ASSERT_EQ(banda != nullptr, k.banda);
        if (banda) {
            int imagens = 0;
            QString nome;
            for (const report::Item& i : banda->itens()) {
                if (i.tipo == report::TipoItem::Imagem) ++imagens;
                if (i.nome == QLatin1String("prefeitura")) nome = i.texto;
            }
            EXPECT_EQ(imagens, k.imagens);
            EXPECT_EQ(nome, k.prefeitura.toString());
        }
        // The component's own PDF carries the heading.
        const QString pdf = c.ImprimirPDF();
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Only the name can be searched in the PDF's text; the logos were counted in the band
        // above.
        EXPECT_EQ(qvrtest::TextoDoPdf(f.readAll()).contains(QStringLiteral("PREFEITURA DE SÃO PAULO")), k.banda);
    }
}

TEST_F(ComponenteNFSe, SemProvedorNadaEnviadoEImpressaoLocal)
{
    // No provider is registered in this test, so the component finds none for the municipality.
    nfse::TNFSeComponente c = gerado();
    EXPECT_FALSE(c.TemProvedor());
    nfse::ResultadoNFSe r = nfse::TransmitirNotaServico(dbComponente(), c, numero);
    // Transmission puts its own sentence before the reason, while cancellation two lines below
    // shows the reason alone.
    EXPECT_EQ(r.mensagem, QStringLiteral("Ocorreu o Seguinte Erro na Transmissão da nota: ") + nfse::MensagemSemProvedor());
    r = nfse::CancelarNotaServicoNaPrefeitura(dbComponente(), c, numero);
    EXPECT_EQ(r.mensagem, nfse::MensagemSemProvedor());
    EXPECT_EQ(statusDa(numero), QStringLiteral("Gerado/0/"));

    // Print and PDF need no provider.
    r = nfse::ImprimirNotaServico(dbComponente(), c, numero);
    EXPECT_TRUE(r.sucesso) << qPrintable(r.mensagem);
    // Shows that the print really reached the host, beyond the success reported.
    ASSERT_FALSE(host.configuracoes.empty());
    r = nfse::GerarPdfNotaServico(dbComponente(), c, numero);
    EXPECT_EQ(r.mensagem, QStringLiteral("PDF GErado Com Sucesso"));
    QFile pdf(QDir(pasta.path()).filePath(QStringLiteral("RPS-A1-%1.pdf").arg(numero)));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QString texto = qvrtest::TextoDoPdf(pdf.readAll());
    // The printed page formats the values for reading: the document's bare CNPJ digits get their
    // punctuation back and 281.00 appears as "281,00".
    for (const char* t : {"RECIBO PROVISÓRIO DE SERVIÇOS - RPS", "CLIENTE & FILHOS", "SUPORTE TÉCNICO", "45.723.174/0001-10", "281,00", "7,03"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << qPrintable(texto);

    // A row whose document is gone: the fixed message of the PDF.
    QFile::remove(nfse::ArquivoRpsDaNota(dbComponente(), c, numero));
    EXPECT_EQ(nfse::GerarPdfNotaServico(dbComponente(), c, numero).mensagem,
              QStringLiteral("Não Foi Possivel Gerar o PDF, verifique e tente  novamente!"));
    // A stored name with folders is read from the documents folder only.
    EXPECT_EQ(c.ArquivoDaNota(QStringLiteral("../../etc/passwd")), QDir(pasta.path()).filePath(QStringLiteral("passwd")));
}

TEST_F(ComponenteNFSe, EmailDoDocumentoESeuPdf)
{
    // The process id in the path keeps test programs running at the same time from sharing
    // certificate files.
    const std::string dirCerts =
        (QDir::tempPath() + QStringLiteral("/qvr-nfse-mail-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    const qvrtest::TestCerts& certs = qvrtest::testCerts(dirCerts);
    qvrtest::SmtpStandinOptions o;
    o.certFile = certs.serverCert;
    o.keyFile = certs.serverKey;
    qvrtest::SmtpStandin srv(o);
    srv.start();
    nfse::TNFSeComponente c = gerado();
    EXPECT_EQ(nfse::EmailDoTomador(dbComponente(), numero), QStringLiteral("cliente@example.com"));
    TDFeMailSmtp mail;
    ConfigurarMailSmtp(mail,
                       TLinhaParametros(QVariantMap{{QStringLiteral("email_host"), QStringLiteral("127.0.0.1")},
                                                    {QStringLiteral("email_port"), srv.port()},
                                                    {QStringLiteral("email_user"), QStringLiteral("loja@example.com")},
                                                    {QStringLiteral("email_pass"), QStringLiteral("segredo")},
                                                    {QStringLiteral("email_ssl"), 1}}),
                       QString::fromStdString(certs.caCert));
    // The component already holds the XML; the PDF attached to the message is produced on the way,
    // as this test never asks for it separately.
    const nfse::ResultadoNFSe r = nfse::EnviarNotaServicoPorEmail(dbComponente(), c, mail, numero, QStringLiteral("cliente@example.com"),
                                                                 QStringLiteral("RPS"), QStringLiteral("Segue o RPS."));
    EXPECT_TRUE(r.sucesso) << qPrintable(r.mensagem);
    const auto recebidas = srv.messages();  // a copy: the stand-in hands its list by value
    ASSERT_EQ(recebidas.size(), 1u);
    const std::string& dados = recebidas[0].data;
    EXPECT_EQ(recebidas[0].rcptTo, std::vector<std::string>{"cliente@example.com"});
    // Attachment names are looked for in the raw message text, so this checks that both files are
    // named there and not what they contain.
    for (const std::string& anexo : {"RPS-A1-" + std::to_string(numero) + ".xml", "RPS-A1-" + std::to_string(numero) + ".pdf"})
        EXPECT_NE(dados.find(anexo), std::string::npos) << anexo;
    // No recipient: nothing sent.
    EXPECT_FALSE(nfse::EnviarNotaServicoPorEmail(dbComponente(), c, mail, numero, QStringLiteral(" "), {}, {}).sucesso);
    EXPECT_EQ(srv.messages().size(), 1u);

    // The server takes the message for one address and refuses the other: not told as sent, the
    // refused address and the one that has it named.
    qvrtest::SmtpScript recusa;
    recusa.refuseRcptContaining = "recusado";
    srv.setScript(recusa);
    const nfse::ResultadoNFSe parcial =
        nfse::EnviarNotaServicoPorEmail(dbComponente(), c, mail, numero, QStringLiteral("cliente@example.com; errado@recusado.example"),
                                        QStringLiteral("RPS"), QStringLiteral("Segue o RPS."));
    // One copy was delivered, yet the result is not a success. The message has to name both
    // addresses, so the user can write again to the refused one without sending the other a
    // duplicate.
    EXPECT_FALSE(parcial.sucesso);
    EXPECT_FALSE(parcial.mensagem.contains(QStringLiteral("sucesso"))) << qPrintable(parcial.mensagem);
    EXPECT_TRUE(parcial.mensagem.contains(QStringLiteral("recusou o(s) destinatário(s) errado@recusado.example;")))
        << qPrintable(parcial.mensagem);
    EXPECT_TRUE(parcial.mensagem.contains(QStringLiteral("entregue somente a cliente@example.com."))) << qPrintable(parcial.mensagem);
    const auto depois = srv.messages();
    ASSERT_EQ(depois.size(), 2u);
    // The accepted recipient alone is on the envelope; the refused address did not hold back the
    // delivery.
    EXPECT_EQ(depois[1].rcptTo, std::vector<std::string>{"cliente@example.com"});

    // The whole message went and the connection dropped before the server's answer: the failure
    // says the server may have it.
    qvrtest::SmtpScript queda;
    // A new script replaces the one before, so the refusal no longer applies. The drop comes after
    // the whole message has been sent.
    queda.drop = qvrtest::SmtpDrop::AfterData;
    srv.setScript(queda);
    const nfse::ResultadoNFSe perdida = nfse::EnviarNotaServicoPorEmail(dbComponente(), c, mail, numero, QStringLiteral("cliente@example.com"),
                                                                       QStringLiteral("RPS"), QStringLiteral("Segue o RPS."));
    EXPECT_FALSE(perdida.sucesso);
    // Without the final answer the sender cannot know whether the mail was taken. The text has to
    // say so, because sending again may deliver it twice.
    EXPECT_TRUE(perdida.mensagem.contains(QStringLiteral("ele pode tê-la recebido"))) << qPrintable(perdida.mensagem);
    EXPECT_EQ(srv.messages().size(), 3u);
}

TEST_F(ComponenteNFSe, BuscaTabelasDeBotoesECores)
{
    // Both invoices belong to the same customer; the name on the second is changed in the next
    // statement, so the search has to go by the name stored on the invoice.
    const int segunda = novaNota(cliente);
    sqlComponente(QStringLiteral("UPDATE notaservico SET nome_cliente = 'OUTRO TOMADOR' WHERE numero = %1").arg(segunda));
    struct Caso {
        nfse::PesquisaNFSe por;
        QString valor;
        std::vector<int> numeros;
    };
    // "filhos" finds "CLIENTE & FILHOS", so case is ignored. "  o" finds both names although
    // neither contains two spaces before an O, so the value is trimmed. A value of only spaces
    // finds nothing instead of matching all, and results come in order of number.
    const Caso casos[] = {{nfse::PesquisaNFSe::Numero, QString::number(segunda), {segunda}},
                          {nfse::PesquisaNFSe::Numero, QStringLiteral("999999"), {}},
                          {nfse::PesquisaNFSe::Cliente, QStringLiteral("filhos"), {numero}},
                          {nfse::PesquisaNFSe::Cliente, QStringLiteral("  o"), {numero, segunda}},
                          {nfse::PesquisaNFSe::Cliente, QStringLiteral("   "), {}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        std::vector<int> achados;
        for (const auto& n : nfse::BuscarNotasServico(dbComponente(), c.por, c.valor)) achados.push_back(n.numero);
        EXPECT_EQ(achados, c.numeros);
    }
    // "12a" is refused outright and not read as 12, which could show the wrong invoice.
    EXPECT_THROW(nfse::BuscarNotasServico(dbComponente(), nfse::PesquisaNFSe::Numero, QStringLiteral("12a")), std::exception);

    using namespace nfse;
    // ligados is a set of bits, one per button; conhecido says whether the status has an entry at
    // all.
    struct Botoes {
        const char* status;
        bool conhecido;
        unsigned ligados;
    };
    // The spelling counts: "Gerado" has an entry and "Gerada" has none, while the colours below do
    // know "Gerada". An unknown status gives no value, which differs from an entry with all
    // buttons off.
    const Botoes botoes[] = {{"Gerado", true, bnEmitir | bnTransmitir},
                             {"Autorizado", true, bnEmitir | bnImprimir | bnPdf | bnEmail | bnCancelar},
                             {"Gerada", false, 0},
                             {"", false, 0},
                             {"Cancelada", false, 0}};
    for (const Botoes& b : botoes) {
        SCOPED_TRACE(b.status);
        const auto e = BotoesDaNotaServico(QString::fromUtf8(b.status));
        ASSERT_EQ(e.has_value(), b.conhecido);
        if (e) {
            EXPECT_EQ(e->ligados, b.ligados);
            // Both known statuses cover the same six buttons, so a button absent from ligados is
            // one to switch off and not one left undecided.
            EXPECT_EQ(e->conhecidos, unsigned(bnEmitir | bnTransmitir | bnImprimir | bnPdf | bnEmail | bnCancelar));
        }
    }
    EXPECT_EQ(CoresDaNotaServico(QStringLiteral("Gerada"))->fundo, QColor(192, 220, 192));
    EXPECT_EQ(CoresDaNotaServico(QStringLiteral("Cancelada"))->fundo, QColor(255, 0, 0));
    EXPECT_TRUE(CoresDaNotaServico(QStringLiteral("Cancelada"))->negrito);
    EXPECT_FALSE(CoresDaNotaServico(QStringLiteral("Autorizado")).has_value());
}

TEST_F(ComponenteNFSe, GerenciaDoSalvarAteATransmissao)
{
    // Emptied so that a value left in the settings by an earlier run does not take part here.
    platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("nfse_codigo_municipio_arquivo"), QString());
    // Answers and records the message boxes in place of a user; without it a click that opens one
    // would block the test.
    platform::ScriptedMessageBox caixas;
    // Station 41 is the one SetUp prepares, and the invoice's issue date, two days before the date
    // given here, is among those the desk lists on opening.
    auto* f = new nfse::TFrmGerenciarNFSE(dbComponente(), 41, QDate(2026, 12, 12));
    ASSERT_EQ(f->grade->rowCount(), 1);
    // The desk's buttons act on the current row, so one has to be chosen first.
    f->grade->setCurrentCell(0, 0);

    // The entry's save goes through the desk's component: the document, "Gerado" and its name.
    nfse::TFrmEmitirNFSE* e = f->AbrirEntrada(numero);
    // The entry has to be put into editing before it can be saved, even with no field changed.
    e->Editor().Alterar();
    const nfse::TEditorNotaServico::Resultado salvo = e->Editor().Salvar();
    EXPECT_TRUE(salvo.sucesso) << qPrintable(salvo.mensagem);
    EXPECT_EQ(salvo.mensagem, QStringLiteral("Arquivo Gerado Com Sucesso!"));
    EXPECT_EQ(valorComponente(QStringLiteral("SELECT status || ' ' || nome_arquivo FROM notaservico WHERE numero = %1").arg(numero)).toString(),
              QStringLiteral("Gerado RPS-A1-%1.xml").arg(numero));
    // The document is unloaded after the save, so a later transmission starts from the file and
    // cannot pick up a previous invoice.
    EXPECT_EQ(f->Componente().Count(), 0);
    f->Listar();
    // Qt signals a change of the current cell only when it really changes. Leaving the grid and
    // coming back makes the desk work out the buttons for the new status.
    f->grade->setCurrentCell(-1, -1);
    f->grade->setCurrentCell(0, 0);
    // These three follow the entry for "Gerado": it can be transmitted, but printing and mail wait
    // for the authorisation.
    EXPECT_TRUE(f->transmitir->isEnabled());
    EXPECT_FALSE(f->imprimir->isEnabled());
    EXPECT_FALSE(f->enviarEmail->isEnabled());

    // No provider for the municipality: said, nothing changed.
    f->transmitir->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Ocorreu o Seguinte Erro na Transmissão da nota: ") + nfse::MensagemSemProvedor());
    EXPECT_EQ(statusDa(numero), QStringLiteral("Gerado/0/"));
    EXPECT_FALSE(f->lblMensagem->isVisible());

    {
        qvrtest::ProvedorGravadorRegistrado provedor(kMunicipioComponente);
        // A second desk, opened with the provider already registered; the first one stays open
        // with its own listing.
        auto* g = new nfse::TFrmGerenciarNFSE(dbComponente(), 41, QDate(2026, 12, 12));
        g->grade->setCurrentCell(0, 0);
        g->transmitir->click();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Nota Fiscal Transmitida com Sucesso"));
        // This test sets no protocol, so the number is the one the recording provider answers with
        // by default.
        EXPECT_EQ(statusDa(numero), QStringLiteral("Autorizado/0/123456789012345"));
        g->grade->setCurrentCell(0, 0);
        // Column 5 shows the status; the new text proves that the grid was refreshed by the
        // transmission itself, as the test does not call Listar here.
        EXPECT_EQ(g->grade->item(0, 5)->text(), QStringLiteral("Autorizado"));
        EXPECT_FALSE(g->transmitir->isEnabled());
        EXPECT_TRUE(g->imprimir->isEnabled());
        EXPECT_TRUE(g->cancelarNfse->isEnabled());
        // The mail prompt cancelled: nothing sent, nothing said.
        const int antes = caixas.count();
        // Replaces the question for the address. The customer's mail is offered as a suggestion,
        // and returning no value means cancelled, which is not the same as an empty address.
        g->pedirDestinatario = [](const QString& sugestao) -> std::optional<QString> {
            EXPECT_EQ(sugestao, QStringLiteral("cliente@example.com"));
            return std::nullopt;
        };
        g->enviarEmail->click();
        EXPECT_EQ(caixas.count(), antes);
        // The answer has to be ready before the click, because the cancellation asks for
        // confirmation while the click is still being handled.
        caixas.answer(true);
        g->cancelarNfse->click();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Nota Cancelada com Sucesso!"));
        EXPECT_EQ(statusDa(numero), QStringLiteral("Cancelada/1/123456789012345"));
        EXPECT_EQ(g->grade->item(0, 5)->text(), QStringLiteral("Cancelada"));
        // Deleted inside the block, so the desk is gone before the provider it used goes out of
        // scope.
        delete g;
    }

    // "Buscar NFSE" by customer and by number; a blank value lists nothing.
    f->pesquisaPor->setCurrentIndex(1);
    f->valorPesquisa->setText(QStringLiteral("filhos"));
    f->buscar->click();
    // The invoice is cancelled by now and is still found: the search does not filter by status.
    EXPECT_EQ(f->grade->rowCount(), 1);
    f->pesquisaPor->setCurrentIndex(0);
    f->valorPesquisa->setText(QStringLiteral(" "));
    f->buscar->click();
    // A blank number clears the grid, unlike "12a", which is an error; the row from the search
    // before does not stay on screen.
    EXPECT_EQ(f->grade->rowCount(), 0);
    f->valorPesquisa->setText(QString::number(numero));
    f->buscar->click();
    ASSERT_EQ(f->grade->rowCount(), 1);
    EXPECT_EQ(f->grade->item(0, 0)->text(), QString::number(numero));
    // The form was created without a parent, so nothing else deletes it.
    delete f;
}
