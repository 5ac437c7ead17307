// The component base: endpoint lookup (versions, "Usar", circular and missing sections, tables of
// WSDL and SOAP actions), the shipped tables, the schema lookup, saving files, log and e-mail.

#include "component_fixture.h"

#include "platform/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace comptest;

namespace {

class Endpoints : public ::testing::Test {
protected:
    // Runs before each test, so changes to the component or its folders never carry over. The
    // table is a copy of the fixture with the local address filled in; the lookup tests compare
    // addresses as text and open no connection.
    void SetUp() override
    {
        prepararComponente(dfe, dir);
        dfe.Configuracoes().Arquivos().SetIniServicos(tabelaDeTeste(dir, QStringLiteral("https://127.0.0.1:9")));
        // This name is what the failure messages quote as the file, without folder or extension.
        dfe.Configuracoes().WebServices().ResourceName = QStringLiteral("servicos_teste");
    }

    // Returns the message of the failed lookup, or an empty text when it succeeds. versao is taken
    // by value because the lookup writes the version it found into it.
    QString falha(const QString &uf, const QString &servico, double versao = 4.0)
    {
        QString url;
        try {
            dfe.LerServicoDeParams(QStringLiteral("NFe"), uf, taHomologacao, servico, versao, url);
        } catch (const DURIvOReDedodadur &e) {
            return e.Message();
        }
        return QString();
    }

    // Declared before the component so that it is destroyed after it: the folder still exists
    // while dfe is being torn down.
    QTemporaryDir dir;
    TDFeTeste dfe;
};

// A requested version with the address and the version that must be found for it.
struct CasoVersao {
    const char *uf;
    double pedida;
    const char *caminho;
    double achada;
};

// WithParamInterface adds only the parameter. TestWithParam would bring a second ::testing::Test
// base next to the one already in Endpoints.
class VersaoTest : public Endpoints, public ::testing::WithParamInterface<CasoVersao> {};

TEST_P(VersaoTest, AchaAChaveDaVersao)
{
    const CasoVersao &k = GetParam();
    // versao goes in as the version asked for and comes back as the version found, so it must be a
    // fresh variable for each lookup.
    double versao = k.pedida;
    QString url;
    // The service is written in lower case here and as NfeStatusServico elsewhere: the lookup must
    // ignore case.
    dfe.LerServicoDeParams(QStringLiteral("NFe"), QString::fromLatin1(k.uf), taHomologacao,
                           QStringLiteral("nfestatusservico"), versao, url);
    EXPECT_EQ(url, QStringLiteral("https://127.0.0.1:9") + QString::fromLatin1(k.caminho));
    EXPECT_DOUBLE_EQ(versao, k.achada);
}

// The highest version not above the one asked for wins: 3.50 gets 3.10 and 9.99 gets 4.00. The SP
// address for 2.00 comes from a path without a version suffix, and AC gets the address of the
// section it is redirected to.
INSTANTIATE_TEST_SUITE_P(Versoes, VersaoTest,
                         ::testing::Values(CasoVersao{"SP", 4.00, "/sp/status400", 4.00},
                                           CasoVersao{"SP", 3.50, "/sp/status310", 3.10},
                                           CasoVersao{"SP", 2.00, "/sp/status", 2.00},
                                           CasoVersao{"SP", 9.99, "/sp/status400", 4.00},
                                           CasoVersao{"AC", 4.00, "/svrs/status400", 4.00}));

TEST_F(Endpoints, TabelasDeWsdlESoapAction)
{
    double versao = 4.0;
    QString url, wsdl, acao;
    dfe.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taHomologacao, QStringLiteral("NfeStatusServico"),
                           versao, url, &wsdl, &acao);
    // The WSDL address is the service address with the query added, so both move together when a
    // server changes.
    EXPECT_EQ(wsdl, QStringLiteral("https://127.0.0.1:9/sp/status400?wsdl"));
    EXPECT_EQ(acao, QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF"));

    // through "Usar": the SOAP table of the section reached
    dfe.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("AC"), taHomologacao, QStringLiteral("NfeInutilizacao"),
                           versao, url, &wsdl, &acao);
    EXPECT_EQ(url, QStringLiteral("https://127.0.0.1:9/svrs/inutilizacao"));
    // wsdl still held the address of the first call. A service without a WSDL entry has to clear
    // it, or the caller would go on with the address of another service.
    EXPECT_EQ(wsdl, QString());
    EXPECT_EQ(acao, QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4/nfeInutilizacaoNF"));
    // These two shortcuts return one part of the same lookup, the address or the version. The
    // version is passed as a literal, so the one found reaches the caller only through
    // LerVersaoDeParams.
    EXPECT_EQ(dfe.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taHomologacao,
                                 QStringLiteral("NfeStatusServico"), 3.5),
              QStringLiteral("https://127.0.0.1:9/sp/status310"));
    EXPECT_DOUBLE_EQ(dfe.LerVersaoDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taHomologacao,
                                           QStringLiteral("NfeStatusServico"), 3.5),
                     3.10);
}

// A lookup that must fail and the exact message the user gets.
struct CasoFalha {
    const char *modelo, *uf, *servico;
    const char *mensagem;
};

class FalhaTest : public Endpoints, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(FalhaTest, FalhaComAMensagemDoCaso)
{
    const CasoFalha &k = GetParam();
    double versao = 4.0;
    QString url;
    try {
        dfe.LerServicoDeParams(QString::fromLatin1(k.modelo), QString::fromLatin1(k.uf), taHomologacao,
                               QString::fromLatin1(k.servico), versao, url);
        // Reached only when the lookup raised nothing; without it, a lookup that wrongly succeeds
        // would pass unnoticed.
        FAIL() << "no failure";
    } catch (const DURIvOReDedodadur &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(k.mensagem));
    }
}

// Empty model and empty state are refused first. AM ends in a redirection loop, which must be
// detected rather than followed for ever. RO points to a section that does not exist, and the
// message names that target, not RO. PA has its section but no address for the service. The
// section name is model, state and environment: NFe, SP and the test environment give "NFe_SP_H".
INSTANTIATE_TEST_SUITE_P(
    Falhas, FalhaTest,
    ::testing::Values(
        CasoFalha{"", "SP", "NfeStatusServico", "ModeloDFe não pode ser vazio"},
        CasoFalha{"NFe", "", "NfeStatusServico", "UF não pode ser vazia"},
        CasoFalha{"NFe", "AM", "NfeStatusServico",
                  "Redirecionamento circular detectado: Sessão \"NFe_AM_H\" no arquivo \"servicos_teste\""},
        CasoFalha{"NFe", "RO", "NfeStatusServico",
                  "Sessão \"NFe_INEXISTENTE_H\", não encontrada no arquivo \"servicos_teste\""},
        CasoFalha{"NFe", "PA", "NfeStatusServico",
                  "URL para o serviço \"NfeStatusServico\" não encontrada na sessão \"NFe_PA_H\" no arquivo "
                  "\"servicos_teste\""},
        CasoFalha{"CTe", "SP", "CTeStatusServico",
                  "Sessão \"CTe_SP_H\", não encontrada no arquivo \"servicos_teste\""}));

TEST_F(Endpoints, FalhaPassaPeloLogDoComponente)
{
    QStringList linhas;
    // The handler leaves its second argument alone, so the failure counts as not handled: it is
    // logged once, with the "ERRO: " prefix, and then still raised.
    dfe.OnGerarLog = [&](const QString &l, bool &) { linhas << l; };
    EXPECT_FALSE(falha(QStringLiteral("AM"), QStringLiteral("NfeStatusServico")).isEmpty());
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("ERRO: Redirecionamento circular detectado")));
}

TEST_F(Endpoints, ArquivoInexistenteUsaATabelaDoPrograma)
{
    // A second component is used because the one of the fixture already points to an existing
    // table.
    TDFeTeste outro;
    prepararComponente(outro, dir);
    outro.Configuracoes().Arquivos().SetIniServicos(dir.filePath(QStringLiteral("nao-existe.ini")));
    outro.Configuracoes().WebServices().ResourceName = QStringLiteral("VIRaServicosNFe");
    // The folder of the shipped tables is a setting of the whole process, so it is reset at the
    // end. The checks in between are EXPECT and not ASSERT, which would leave the test before the
    // reset.
    SetPastaTabelasServicos(fonte(QStringLiteral("data/endpoints")));
    double versao = 4.0;
    QString url;
    outro.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taHomologacao,
                             QStringLiteral("NfeStatusServico"), versao, url);
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://"))) << url.toStdString();
    // Only the domain is checked, so the table may change a server name or a path without breaking
    // this test.
    EXPECT_TRUE(url.contains(QStringLiteral("sp.gov.br"))) << url.toStdString();
    SetPastaTabelasServicos(QString());
}

// The shipped tables: every state has both environments, and every state's NF-e status service
// is found, directly or through "Usar".
TEST(TabelasDoPrograma, TodosOsEstadosEAmbientes)
{
    // The 26 states and the Federal District.
    const QStringList ufs = QStringLiteral("AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC "
                                           "SE SP TO")
                                .split(QLatin1Char(' '));
    // NFCe shares the resource of NFe but has sections of its own, so it needs its own row.
    struct Tabela {
        const char *recurso, *modelo, *servico;
        double versao;
    };
    SetPastaTabelasServicos(fonte(QStringLiteral("data/endpoints")));
    for (const Tabela t : {Tabela{"VIRaServicosNFe", "NFe", "NfeStatusServico", 4.0},
                           Tabela{"VIRaServicosNFe", "NFCe", "NfeAutorizacao", 4.0},
                           Tabela{"VIRaServicosCTe", "CTe", "CTeStatusServico", 4.0},
                           Tabela{"VIRaServicosMDFe", "MDFe", "MDFeStatusServico", 3.0}}) {
        // A new folder and component for each table, so that nothing loaded for one document kind
        // can answer for the next.
        QTemporaryDir dir;
        TDFeTeste dfe;
        prepararComponente(dfe, dir);
        dfe.Configuracoes().Arquivos().SetIniServicos(QString());
        // This file does not exist, which sends the lookup to the shipped table named by
        // ResourceName.
        dfe.Configuracoes().Arquivos().SetIniServicos(dir.filePath(QStringLiteral("nenhum.ini")));
        dfe.Configuracoes().WebServices().ResourceName = QString::fromLatin1(t.recurso);
        for (const QString &uf : ufs) {
            for (TpcnTipoAmbiente amb : {taProducao, taHomologacao}) {
                // Set again for each lookup: the previous one may have lowered it, and the next
                // state would then be asked for an older version.
                double versao = t.versao;
                QString url;
                // With 4 tables, 27 states and 2 environments this makes 216 lookups. EXPECT lets
                // the loop go on, so one run lists each state that fails, with its model.
                EXPECT_NO_THROW(dfe.LerServicoDeParams(QString::fromLatin1(t.modelo), uf, amb,
                                                       QString::fromLatin1(t.servico), versao, url))
                    << t.modelo << " " << uf.toStdString();
                EXPECT_TRUE(url.startsWith(QStringLiteral("https://"))) << t.modelo << " " << uf.toStdString();
            }
        }
    }
    SetPastaTabelasServicos(QString());
}

// ---------------------------------------------------------------------------------------------------
// Schemas

class Schemas : public Endpoints {
protected:
    // Creates the named files in the schema folder that prepararComponente has made. Their content
    // is the same stub each time, because the lookup tests depend on the names alone.
    void criar(const QStringList &nomes)
    {
        for (const QString &n : nomes) {
            QFile f(dir.filePath(QStringLiteral("Schemas/") + n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<xs:schema/>");
        }
    }
};

// A requested schema version with the file and the version that must be found; a version of 0
// means none.
struct CasoSchema {
    double pedida;
    const char *arquivo; // empty: none found
    double achada;
};

class SchemaTest : public Schemas, public ::testing::WithParamInterface<CasoSchema> {};

TEST_P(SchemaTest, AchaOArquivoDaVersao)
{
    // leiaute.txt is no schema and must not disturb the search.
    criar({QStringLiteral("nfe_v3.10.xsd"), QStringLiteral("nfe_v4.00.xsd"), QStringLiteral("leiaute.txt")});
    const CasoSchema &k = GetParam();
    double versao = k.pedida;
    QString arquivo;
    dfe.AchaArquivoSchema(QStringLiteral("nfe"), versao, arquivo);
    const QString esperado = *k.arquivo ? dfe.Configuracoes().Arquivos().PathSchemas() + QString::fromLatin1(k.arquivo)
                                        : QString();
    EXPECT_EQ(arquivo, esperado);
    EXPECT_DOUBLE_EQ(versao, k.achada);
}

INSTANTIATE_TEST_SUITE_P(Schemas, SchemaTest,
                         ::testing::Values(CasoSchema{4.00, "nfe_v4.00.xsd", 4.00},
                                           CasoSchema{3.50, "nfe_v3.10.xsd", 3.10},
                                           CasoSchema{0, "", 0}, CasoSchema{2.00, "", 0}));

TEST_F(Schemas, SemVersaoAchaOArquivoSemSufixo)
{
    criar({QStringLiteral("nfe.xsd")});
    double versao = 0;
    QString arquivo;
    // Asked for in upper case, the file is still found, and the path returned has the spelling it
    // has on disk.
    dfe.AchaArquivoSchema(QStringLiteral("NFE"), versao, arquivo);
    EXPECT_EQ(arquivo, dfe.Configuracoes().Arquivos().PathSchemas() + QStringLiteral("nfe.xsd"));
}

TEST_F(Schemas, PastaVaziaFalha)
{
    const QString pasta = dfe.Configuracoes().Arquivos().PathSchemas();
    double versao = 4;
    QString arquivo;
    try {
        dfe.AchaArquivoSchema(QStringLiteral("nfe"), versao, arquivo);
        FAIL();
    } catch (const DURIvOReDedodadur &e) {
        // Unlike a version that is not found, a folder with no schema at all is a failure, since
        // it points to a wrong installation; the message shows the folder to look in.
        EXPECT_EQ(e.Message(), QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta);
    }
    // the endpoint lookup of a service with a schema fails the same way
    dfe.SchemaDaAutorizacao = QStringLiteral("nfe");
    // NfeAutorizacao is the one service to which the test component assigns a schema, so it is the
    // one whose lookup searches the folder.
    EXPECT_EQ(falha(QStringLiteral("SP"), QStringLiteral("NfeAutorizacao")),
              QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta);
}

TEST_F(Schemas, AVersaoDoSchemaPrevaleceNaConsulta)
{
    criar({QStringLiteral("nfe_v3.10.xsd")});
    dfe.SchemaDaAutorizacao = QStringLiteral("nfe");
    double versao = 4.0;
    QString url;
    // The schema version is settled first and the address is then looked up with it. Asked for
    // 4.00 with only the 3.10 schema present, the lookup goes on with 3.10 and returns the
    // matching address; otherwise a document checked against one layout would go to the service of
    // another.
    dfe.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taHomologacao, QStringLiteral("NfeAutorizacao"),
                           versao, url);
    EXPECT_EQ(url, QStringLiteral("https://127.0.0.1:9/sp/autorizacao"));
    EXPECT_DOUBLE_EQ(versao, 3.10);
}

TEST(VersoesDeSchema, TextoENumero)
{
    TDFeTeste dfe;
    // Two decimals and a point, the form used in the schema file names. Zero and negative numbers
    // mean "no version" and give an empty text.
    EXPECT_EQ(dfe.VersaoSchemaDoubleToString(4), QStringLiteral("4.00"));
    EXPECT_EQ(dfe.VersaoSchemaDoubleToString(0), QString());
    EXPECT_EQ(dfe.VersaoSchemaDoubleToString(-1), QString());
    // Comma and point are both accepted as decimal separator, and text that is no number gives 0
    // instead of failing.
    EXPECT_DOUBLE_EQ(dfe.VersaoSchemaStringToDouble(QStringLiteral("3,10")), 3.10);
    EXPECT_DOUBLE_EQ(dfe.VersaoSchemaStringToDouble(QStringLiteral("x")), 0);
    // The version is what stands between "_v" and the extension; a name without that suffix has
    // none.
    EXPECT_EQ(dfe.ExtrairVersaoNomeArquivoSchema(QStringLiteral("/a/nfe_v4.00.xsd")), QStringLiteral("4.00"));
    EXPECT_EQ(dfe.ExtrairVersaoNomeArquivoSchema(QStringLiteral("nfe.xsd")), QString());
}

// ---------------------------------------------------------------------------------------------------
// Saving, e-mail

QByteArray lerArquivoDoEndpoint(const QString &caminho)
{
    // A missing file gives a marker text, so a failed comparison tells it apart from an empty
    // file.
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

TEST_F(Endpoints, GravarNaPastaDeSalvarEComDeclaracao)
{
    const QString pasta = dfe.Configuracoes().Arquivos().PathSalvar();
    struct Caso {
        QString texto;
        // True means the text already holds UTF-8 bytes, one in each character. The letter ã
        // therefore arrives as the two characters C3 and A3 and must be written as those two
        // bytes; encoding them again would give four.
        bool utf8;
        QByteArray esperado;
    };
    const QByteArray decl("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // The first two cases reach the same bytes from both forms of text. The third has its own
    // declaration, which is kept as written and not doubled. The fourth shows that the "<->" marks
    // are removed before saving.
    for (const Caso &c : {Caso{QStringLiteral("<a>ã</a>"), false, decl + "<a>\xc3\xa3</a>"},
                          Caso{QStringLiteral("<a>\u00c3\u00a3</a>"), true, decl + "<a>\xc3\xa3</a>"},
                          Caso{QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>"), false,
                               "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>"},
                          Caso{QStringLiteral("<a><-><->b</a>"), true, decl + "<a>b</a>"}}) {
        ASSERT_TRUE(dfe.Gravar(QStringLiteral("nota.xml"), c.texto, QString(), c.utf8));
        EXPECT_EQ(lerArquivoDoEndpoint(pasta + QStringLiteral("nota.xml")), c.esperado);
    }
    // The third argument replaces the default folder, and this one does not exist yet: Gravar has
    // to create it.
    ASSERT_TRUE(dfe.Gravar(QStringLiteral("outra.xml"), QStringLiteral("<b/>"), dir.filePath(QStringLiteral("x"))));
    EXPECT_EQ(lerArquivoDoEndpoint(dir.filePath(QStringLiteral("x/outra.xml"))), decl + "<b/>");
}

// The file-size limit (SIGXFSZ ignored) cuts the write after 4096 bytes, the way a full disk does: the
// cut note is told as not saved, and the one saved before under its name stays whole.
TEST_F(Endpoints, GravarCortadoPeloDiscoFalhaEGuardaOAnterior)
{
    const QString pasta = dfe.Configuracoes().Arquivos().PathSalvar();
    const QByteArray decl("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    ASSERT_TRUE(dfe.Gravar(QStringLiteral("nota.xml"), QStringLiteral("<a/>"), QString(), true));
    // With its tags the text is 9207 bytes long, well beyond the limit of 4096, so the write is
    // sure to be cut.
    const QString grande = QStringLiteral("<a>") + QString(9200, u'x') + QStringLiteral("</a>");
    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    // Must come before the limit is lowered: by default SIGXFSZ ends the process, while ignored it
    // lets the write return an error that Gravar can report.
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit cheio = antes;
    // Only the soft limit goes down. A process without privileges could not raise a lowered hard
    // limit again.
    cheio.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cheio), 0);
    // The message is kept and compared later: a check inside the try could leave the test with the
    // limit still in force.
    QString erro;
    try {
        dfe.Gravar(QStringLiteral("nota.xml"), grande, QString(), true);
    } catch (const DURIvOReDedodadur &e) {
        erro = e.Message();
    }
    // The limit holds for every file the process writes, so it is lifted before any check, and
    // only then does the signal get its old handling back.
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinal);
    EXPECT_EQ(erro, QStringLiteral("Erro ao salvar.\r\nNão foi possível gravar o arquivo: ") + pasta +
                        QStringLiteral("nota.xml"));
    // The earlier note survives only if the new content is written elsewhere and put in place once
    // complete; opening nota.xml for writing would already have emptied it.
    EXPECT_EQ(lerArquivoDoEndpoint(pasta + QStringLiteral("nota.xml")), decl + "<a/>");
    // Hidden files are listed too, so a temporary file left behind by the failed write would be
    // seen.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("nota.xml")});
}

TEST_F(Endpoints, GravarSemNomeFalhaOuETratadoPeloLog)
{
    try {
        dfe.Gravar(QString(), QStringLiteral("<a/>"));
        FAIL();
    } catch (const DURIvOReDedodadur &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Erro ao salvar.\r\nNome de arquivo não informado"));
    }
    // A handler that marks the failure as handled turns the exception into a false result, so
    // callers with such a handler must check what Gravar returns.
    dfe.OnGerarLog = [](const QString &, bool &tratado) { tratado = true; };
    EXPECT_FALSE(dfe.Gravar(QString(), QStringLiteral("<a/>")));
}

// Records each call as a line of text instead of sending anything, which lets the test compare
// content and order in one list.
class MailDeTeste : public TDFeMail {
public:
    QStringList chamadas;
    void Clear() override { chamadas << QStringLiteral("Clear"); }
    void AddAddress(const QString &a) override { chamadas << QStringLiteral("To:") + a; }
    void SetSubject(const QString &s) override { chamadas << QStringLiteral("Subject:") + s; }
    void SetBody(const QString &b, const QString &alt) override
    {
        // One call leaves two entries, the HTML body and the plain alternative.
        chamadas << QStringLiteral("Body:") + b << QStringLiteral("Alt:") + alt;
    }
    void ClearAttachments() override { chamadas << QStringLiteral("ClearAttachments"); }
    void AddAttachment(const QByteArray &d, const QString &n) override
    {
        chamadas << QStringLiteral("Attach:") + n + QLatin1Char('=') + QString::fromLatin1(d);
    }
    void AddAttachmentFile(const QString &a) override { chamadas << QStringLiteral("File:") + a; }
    void AddCC(const QString &a) override { chamadas << QStringLiteral("CC:") + a; }
    void AddBCC(const QString &a) override { chamadas << QStringLiteral("BCC:") + a; }
    void AddReplyTo(const QString &a) override { chamadas << QStringLiteral("ReplyTo:") + a; }
    void Send() override { chamadas << QStringLiteral("Send"); }
};

TEST(Email, SemComponenteFalhaComEleEnvia)
{
    TDFeTeste dfe;
    try {
        // MAIL has not been set yet: the component has no mailer of its own and must say so rather
        // than return as if the message had gone out.
        dfe.EnviarEmail(QStringLiteral("a@b"), QStringLiteral("s"), {});
        FAIL();
    } catch (const DURIvOReDedodadur &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Componente VIRaMail não associado"));
    }
    MailDeTeste mail;
    dfe.MAIL = &mail;
    const QByteArray xml("<nfe/>");
    // In the argument list the reply address comes before the blind copy, but the mailer is called
    // the other way round. Each list holds a different address, so a swap would show.
    dfe.EnviarEmail(QStringLiteral("a@b"), QStringLiteral("NF-e"), {QStringLiteral("<b>Olá</b>")},
                    {QStringLiteral("c@d")}, {QStringLiteral("/tmp/danfe.pdf")}, &xml, QStringLiteral("nfe.xml"),
                    {QStringLiteral("r@s")}, {QStringLiteral("o@p")});
    // Clear and ClearAttachments have to come before the new data, or a reused mailer would carry
    // over addresses and files of the previous message. Send has to be last. The plain alternative
    // "Olá" is the body without its tags.
    EXPECT_EQ(mail.chamadas,
              (QStringList{QStringLiteral("Clear"), QStringLiteral("To:a@b"), QStringLiteral("Subject:NF-e"),
                           QStringLiteral("Body:<b>Olá</b>"), QStringLiteral("Alt:Olá"),
                           QStringLiteral("ClearAttachments"), QStringLiteral("Attach:nfe.xml=<nfe/>"),
                           QStringLiteral("File:/tmp/danfe.pdf"), QStringLiteral("CC:c@d"), QStringLiteral("BCC:o@p"),
                           QStringLiteral("ReplyTo:r@s"), QStringLiteral("Send")}));
}

TEST(HoraDoComponente, SistemaEManual)
{
    TDFeTeste dfe;
    const TDateTime antes = TDateTime::now();
    const TDateTime sistema = DataHoraTimeZoneModoDeteccao(dfe);
    // By default the component follows the system clock, so the two readings may differ only by
    // the time between the calls.
    EXPECT_LE(antes.msecsTo(sistema), 1000);
    dfe.Configuracoes().WebServices().TimeZoneConf().SetModoDeteccao(tzManual);
    dfe.Configuracoes().WebServices().TimeZoneConf().SetTimeZoneStr(QStringLiteral("+05:00"));
    const TDateTime manual = DataHoraTimeZoneModoDeteccao(dfe);
    const QDateTime agora = QDateTime::currentDateTime();
    // The shift is the manual offset less the local one. On a machine at -03:00 that is 5 + 3 = 8
    // hours, or 28,800,000 ms; at +05:00 it is zero. Taking the offset from the machine keeps the
    // test valid in any zone.
    const qint64 esperado = (5 * 3600 - agora.offsetFromUtc()) * 1000LL;
    // The clock is read twice, a moment apart, hence the tolerance of two seconds.
    EXPECT_NEAR(static_cast<double>(TDateTime::fromQDateTime(agora).msecsTo(manual)), static_cast<double>(esperado), 2000);
}

} // namespace
