// The updater against a local HTTPS stand-in: the NCM table online, a refused certificate, a
// missing file, and the schema packages extracted apart and swapped in whole (bad archives refused
// with the folder intact).
#include "invoicing/config/tabelas/atualizador.h"
#include "invoicing/config/tabelas/esquemas.h"

#include "https_standin.h"
#include "test_certs.h"
#include "shell/funcoes_sql.h"
#include "support/disco_cheio.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <zip.h>

using fiscalconfig::AtualizadorTabelas;
using fiscalconfig::PacoteEsquemas;
using fiscalconfig::ResultadoAtualizacao;

namespace {

// The folder name carries the process id, so two test processes running at once do not share
// certificate files; the static works it out on the first call and later calls reuse it.
const qvrtest::TestCerts& certsAtualizador()
{
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-atualizador-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

// The named connection is opened on the first call and looked up afterwards, so the fixtures of
// later tests work on the same session instead of opening one per test.
QSqlDatabase bancoAtualizador()
{
    const QString nome = QStringLiteral("tabelas_atualizador");
    if (!QSqlDatabase::contains(nome)) qvrtest::openConnection(nome);
    return QSqlDatabase::database(nome);
}

// A file that cannot be opened reads as empty, the same as an empty file, so callers compare
// against known non-empty content to tell a missing file apart.
QByteArray lerAtualizador(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One archive member; with link set, conteudo is the path the symbolic link points to rather than
// file data.
struct EntradaZip {
    std::string nome;
    std::string conteudo;
    bool link = false;
};

// Builds an archive from scratch, truncating one of the same name. The ASSERT lines return from
// this helper alone: a failure here is recorded, but the calling test goes on.
void zipAtualizador(const QString& arquivo, const std::vector<EntradaZip>& entradas)
{
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    ASSERT_NE(z, nullptr);
    for (const EntradaZip& e : entradas) {
        // The last argument 0 leaves the buffer with the caller, and libzip reads it in zip_close
        // rather than here. The strings in entradas must therefore outlive the close, which the
        // reference parameter ensures.
        zip_source_t* s = zip_source_buffer(z, e.conteudo.data(), e.conteudo.size(), 0);
        const zip_int64_t i = zip_file_add(z, e.nome.c_str(), s, ZIP_FL_OVERWRITE);
        ASSERT_GE(i, 0) << zip_strerror(z);
        // For Unix entries the file mode sits in the upper 16 bits of the external attributes,
        // hence the shift; S_IFLNK there is what makes an extractor see a link instead of a
        // regular file.
        if (e.link) zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    // The archive reaches the disk here, so a failure in this call means there is no usable file,
    // whatever the additions above returned.
    ASSERT_EQ(zip_close(z), 0);
}

// Gives each test a fresh folder, a fresh server and an ncm table of one known row. The database
// connection is shared, so whatever a test writes to tables other than ncm stays for the next one.
class Atualizador : public ::testing::Test {
protected:
    void SetUp() override
    {
        qvrtest::StandinOptions o;
        o.certFile = certsAtualizador().serverCert;
        o.keyFile = certsAtualizador().serverKey;
        servidor = std::make_unique<qvrtest::HttpsStandin>(o);
        servidor->start();
        const QString base = QString::fromStdString(servidor->baseUrl());
        // The ncm address has no trailing slash and the schema address has one; the targets
        // asserted below, /ncm/Version.txt and /schemas/SchemasNFe.zip, show that both forms give
        // a single slash.
        enderecos = {base + QStringLiteral("/ncm"), base + QStringLiteral("/schemas/"), QString::fromStdString(certsAtualizador().caCert)};
        funcoes::ExecuteSQL(QStringLiteral("delete from ncm"), db);
        // This marker row tells the outcomes apart: a count of 1 means the table was left alone,
        // while an import of the two-row sample gives 2, not 3, because the old row goes.
        funcoes::ExecuteSQL(QStringLiteral("insert into ncm (ncm, versao) values ('99999999', 'ANT')"), db);
    }
    void TearDown() override { servidor->stop(); }
    // Queues one answer. An online NCM update uses up two, the version and then the table, so
    // tests queue them in that order before calling the updater.
    void responder(int status, const std::string& corpo)
    {
        qvrtest::StandinReply r;
        r.status = status;
        r.body = corpo;
        servidor->enqueue(r);
    }
    // A new updater on each call, so what carries over between two updates is the folder and the
    // database, not the object's own state.
    AtualizadorTabelas atualizador() { return AtualizadorTabelas(db, pasta.path(), enderecos); }
    int contaNcm() { return funcoes::ValorSQL(QStringLiteral("select count(*) from ncm"), {}, db).toInt(); }

    QSqlDatabase db = bancoAtualizador();
    QTemporaryDir pasta;
    fiscalconfig::EnderecosAtualizacao enderecos;
    std::unique_ptr<qvrtest::HttpsStandin> servidor;
};

// Two records with eight-character codes under the header, so a successful import leaves exactly
// two rows in ncm.
const std::string kTabelaAtualizador =
    "codigo;ex;tipo;descricao;nac;imp;est;mun;ini;fim;chave;versao;fonte\r\n"
    "01012100;;0;Cavalos;13.45;15.45;18.00;0.00;01/01/2026;30/06/2026;K;26.1.A;IBPTax\r\n"
    "01012900;;0;Outros;13.45;15.45;18.00;0.00;01/01/2026;30/06/2026;K;26.1.A;IBPTax\r\n";

}  // namespace

// The state is passed as "sp" and the version ends in a line break, yet the file asked for is
// TabelaIBPTaxSP26.1.A.csv: the state is put in capitals and the version trimmed before the name
// is formed.
TEST_F(Atualizador, DownloadsTheVersionAndTheStatesTable)
{
    for (int vez = 0; vez < 2; ++vez) {  // a second update with the same version replaces the local file
        responder(200, "26.1.A\r\n");
        responder(200, kTabelaAtualizador);
        const ResultadoAtualizacao r = atualizador().AtualizarNcmOnline(QStringLiteral("sp"));
        EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
        EXPECT_EQ(r.mensagem, QStringLiteral("Tabela Atualizada com Sucesso"));
    }
    const auto pedidos = servidor->requests();
    // Two updates of two requests each; the second update asks for the table again although its
    // version is unchanged.
    ASSERT_EQ(pedidos.size(), 4u);
    EXPECT_EQ(pedidos[0].target, "/ncm/Version.txt");
    EXPECT_EQ(pedidos[1].target, "/ncm/TabelaIBPTaxSP26.1.A.csv");
    EXPECT_EQ(lerAtualizador(pasta.filePath(QStringLiteral("TabelaNCM/TabelaIBPTaxSP26.1.A.csv"))).toStdString(), kTabelaAtualizador);
    EXPECT_EQ(contaNcm(), 2);
    EXPECT_EQ(QDir(pasta.filePath(QStringLiteral("TabelaNCM"))).entryList(QDir::Files).size(), 2);  // no temporary left
}

// A fresh database's empty NCM table is named at the start, with where to import it.
TEST_F(Atualizador, AnEmptyNcmTableIsSaidWithWhereToImportIt)
{
    // The marker row from SetUp is enough for the notice to stay empty; it appears once the delete
    // below has run.
    EXPECT_EQ(fiscalconfig::AvisoTabelaNcmVazia(db), QString());
    funcoes::ExecuteSQL(QStringLiteral("delete from ncm"), db);
    const QString aviso = fiscalconfig::AvisoTabelaNcmVazia(db);
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("A tabela NCM está vazia"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("Utilitários > Atualizar Tabelas"))) << aviso.toStdString();
}

// Runs the failures one after another on the same folder and table, so the final count of 1 covers
// them all. The first two cases queue no answer because no request is expected to use one up; a
// leftover answer would be taken by the next case.
TEST_F(Atualizador, FailedDownloadsChangeNothing)
{
    // a server whose certificate the configured bundle does not trust: the version never arrives
    auto e = enderecos;
    // The server keeps its own certificate, and the client is given an unrelated one as its trust
    // file, so the connection fails while the version is being asked for.
    e.arquivoCA = QString::fromStdString(certsAtualizador().otherCert);
    const ResultadoAtualizacao recusado = AtualizadorTabelas(db, pasta.path(), e).AtualizarNcmOnline(QStringLiteral("SP"));
    EXPECT_FALSE(recusado.ok);
    EXPECT_EQ(recusado.caixa, ResultadoAtualizacao::Caixa::Alerta);
    EXPECT_TRUE(recusado.mensagem.startsWith(QStringLiteral("Não foi possível consultar a versão da tabela NCM em ")))
        << recusado.mensagem.toStdString();
    EXPECT_TRUE(recusado.mensagem.endsWith(QStringLiteral("escolha \"Selecionar Arquivo\".")));
    // no address configured: said so, with the other way to the table
    auto semEndereco = enderecos;
    semEndereco.ncm.clear();
    const ResultadoAtualizacao semServidor =
        AtualizadorTabelas(db, pasta.path(), semEndereco).AtualizarNcmOnline(QStringLiteral("SP"));
    EXPECT_FALSE(semServidor.ok);
    EXPECT_EQ(semServidor.caixa, ResultadoAtualizacao::Caixa::Alerta);
    EXPECT_TRUE(semServidor.mensagem.contains(QStringLiteral("EnderecoTabelaNCM"))) << semServidor.mensagem.toStdString();
    // the table missing on the server
    responder(200, "26.1.A");
    // The version arrives and the table does not, which gives the download message rather than the
    // one about consulting the version.
    responder(404, "nao ha");
    const ResultadoAtualizacao faltando = atualizador().AtualizarNcmOnline(QStringLiteral("SP"));
    EXPECT_EQ(faltando.caixa, ResultadoAtualizacao::Caixa::Alerta);
    EXPECT_TRUE(faltando.mensagem.startsWith(QStringLiteral("Não foi possível efetuar o download")));
    // an empty version, and one that would name a file elsewhere
    for (const char* versao : {"  \r\n", "../../x\r\n"}) {
        responder(200, versao);
        const ResultadoAtualizacao r = atualizador().AtualizarNcmOnline(QStringLiteral("SP"));
        EXPECT_EQ(r.mensagem, QStringLiteral("Não existe o arquivo no servidor para atualização, verificar com o suporte!"));
    }
    // an answer that is no tax-estimate table is not kept
    responder(200, "26.1.A");
    // Status 200 alone does not make the body a table: the content is checked before the file gets
    // its final name, so neither the file nor new rows appear.
    responder(200, "<html>erro</html>");
    EXPECT_FALSE(atualizador().AtualizarNcmOnline(QStringLiteral("SP")).ok);
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("TabelaNCM/TabelaIBPTaxSP26.1.A.csv"))));
    EXPECT_EQ(contaNcm(), 1);
}

TEST_F(Atualizador, SchemaPackagesAreSwappedInWhole)
{
    QTemporaryDir fontes;
    const QString bom = fontes.filePath(QStringLiteral("bom.zip"));
    // The archive has no entry for the folder sub itself, so the extraction has to create it for
    // tipos.xsd.
    zipAtualizador(bom, {{"nfe_v4.00.xsd", "<xs:schema/>"}, {"sub/tipos.xsd", "<xs:schema/>"}});
    const QString nfce = pasta.filePath(QStringLiteral("nfce"));
    QDir().mkpath(nfce);
    // A file the package does not contain; its absence afterwards shows that the folder is
    // replaced and not merged with the new files.
    QFile velho(nfce + QStringLiteral("/velho.xsd"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.close();
    responder(200, lerAtualizador(bom).toStdString());
    std::vector<int> passos;
    // One download serves two places: the NFe/SchemasNFe folder under the updater's own folder and
    // the extra folder given here. The callback receives percentages, ending at 100.
    const ResultadoAtualizacao r = atualizador().AtualizarEsquemas(PacoteEsquemas::NFe, nfce, [&](int p) { passos.push_back(p); });
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, QStringLiteral("Arquivos Extraidos com Sucesso"));
    EXPECT_EQ(passos, (std::vector<int>{0, 30, 80, 100}));
    EXPECT_EQ(servidor->requests().at(0).target, "/schemas/SchemasNFe.zip");
    for (const QString& d : {pasta.filePath(QStringLiteral("NFe/SchemasNFe")), nfce}) {
        EXPECT_TRUE(QFile::exists(d + QStringLiteral("/nfe_v4.00.xsd"))) << d.toStdString();
        EXPECT_TRUE(QFile::exists(d + QStringLiteral("/sub/tipos.xsd"))) << d.toStdString();
    }
    EXPECT_FALSE(QFile::exists(nfce + QStringLiteral("/velho.xsd")));
    // Nothing but the final folder may stay in NFe, so the downloaded archive and the working
    // folders must be gone by the time the call returns.
    EXPECT_EQ(QDir(pasta.filePath(QStringLiteral("NFe"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("SchemasNFe")});

    responder(404, "");
    EXPECT_EQ(atualizador().AtualizarEsquemas(PacoteEsquemas::CTe).mensagem,
              QStringLiteral("Impossivel Fazer o download das Atualizações agora, tente  novamente mais tarde!"));
}

// Downloads and schema files the disk cannot take (here the file-size limit) are told as such, the
// file named and what to check: the state's table cut at a line's end is not imported as the table,
// and a schema entry cut short is no "damaged update"; the table and the folder stay as they were.
TEST_F(Atualizador, ArquivosQueODiscoNaoComportaSaoDitos)
{
    constexpr rlim_t kLimite = 8192;
    // Makes one complete record whose code has eight digits, such as 01010007 for i = 7. With an
    // empty description it takes 75 bytes, which the padding below relies on.
    const auto linha = [](int i, const std::string& descricao) {
        char codigo[16];
        std::snprintf(codigo, sizeof codigo, "0101%04d", i);
        return std::string(codigo) + ";;0;" + descricao + ";13.45;15.45;18.00;0.00;01/01/2026;30/06/2026;K;26.1.A;IBPTax\r\n";
    };
    std::string tabela = "codigo;ex;tipo;descricao;nac;imp;est;mun;ini;fim;chave;versao;fonte\r\n";
    int i = 0;
    while (tabela.size() < kLimite - 300) tabela += linha(i++, "Cavalos");
    // the disk takes the file up to the end of this line
    tabela += linha(i, std::string(kLimite - tabela.size() - linha(i, "").size(), 'X'));
    ++i;
    // These 30 lines lie past the limit. What fits on the disk is then a file of whole, valid
    // records, so checking the lines cannot reveal the cut; the failed write has to.
    for (int k = 0; k < 30; ++k) tabela += linha(i++, "Outros");
    ASSERT_GT(tabela.size(), size_t(kLimite));
    responder(200, "26.1.A\r\n");
    responder(200, tabela);
    ResultadoAtualizacao r;
    {
        // The limit lasts for this block alone; the archive and the schema file created further
        // down need to be written without it.
        qvrtest::DiscoCheio cheio(kLimite);
        r = atualizador().AtualizarNcmOnline(QStringLiteral("SP"));
    }
    EXPECT_FALSE(r.ok);
    // The temporary name continues after "baixando-" with a part the test cannot predict, so the
    // message is matched by its beginning and its end.
    const QString inicio = QStringLiteral("Não foi possível efetuar o download do arquivo para atualização, tente novamente ou entre "
                                          "em contato com o suporte!\rNão foi possível gravar o arquivo %1/TabelaNCM/baixando-")
                               .arg(pasta.path());
    const QString fim = QStringLiteral(". Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.");
    EXPECT_TRUE(r.mensagem.startsWith(inicio) && r.mensagem.endsWith(fim)) << r.mensagem.toStdString();
    EXPECT_EQ(contaNcm(), 1);
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("TabelaNCM/TabelaIBPTaxSP26.1.A.csv"))));

    // a schema entry past the limit
    QTemporaryDir fontes;
    const QString pacote = fontes.filePath(QStringLiteral("grande.zip"));
    // The run of spaces compresses well, but the entry unpacks to 20023 bytes, more than twice the
    // limit, so it is the extraction that fails.
    zipAtualizador(pacote, {{"nfe_v4.00.xsd", "<xs:schema>" + std::string(20000, ' ') + "</xs:schema>"}});
    const QString alvo = pasta.filePath(QStringLiteral("NFe/SchemasNFe"));
    QDir().mkpath(alvo);
    QFile atual(alvo + QStringLiteral("/atual.xsd"));
    ASSERT_TRUE(atual.open(QIODevice::WriteOnly));
    atual.write("atual");
    atual.close();
    QString erro;
    {
        qvrtest::DiscoCheio cheio(kLimite);
        EXPECT_FALSE(fiscalconfig::ExtrairEsquemas(pacote, alvo, &erro));
    }
    // The file named is in a working folder beside the target, with a variable tail after
    // ".nova-": entries are written there first, which is why the current folder is still whole
    // when a write fails.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o arquivo %1.nova-").arg(alvo)) &&
                erro.endsWith(QStringLiteral("/nfe_v4.00.xsd") + fim))
        << erro.toStdString();
    EXPECT_EQ(QDir(alvo).entryList(QDir::Files), QStringList{QStringLiteral("atual.xsd")});
}

// Another station's update of a shared schema folder, under way beside it, is left alone: its
// folders keep what it wrote, and this update still lands whole.
TEST_F(Atualizador, AnUpdateUnderWayBesideTheFolderIsLeftAlone)
{
    QTemporaryDir fontes;
    const QString bom = fontes.filePath(QStringLiteral("bom.zip"));
    zipAtualizador(bom, {{"nfe_v4.00.xsd", "<xs:schema/>"}});
    const QString alvo = pasta.filePath(QStringLiteral("compartilhada/SchemasNFCe"));
    // The target and two neighbours with the plain suffixes .nova and .antiga each get a file of
    // the other station, so reusing or clearing either neighbour would show.
    for (const QString& d : {alvo, alvo + QStringLiteral(".nova"), alvo + QStringLiteral(".antiga")}) {
        QDir().mkpath(d);
        QFile f(d + QStringLiteral("/outra.xsd"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("da outra estação");
    }
    QString erro;
    ASSERT_TRUE(fiscalconfig::ExtrairEsquemas(bom, alvo, &erro)) << erro.toStdString();
    // The target's own outra.xsd goes with the old folder, while the copies in the two neighbours
    // must keep their content.
    EXPECT_EQ(QDir(alvo).entryList(QDir::Files), QStringList{QStringLiteral("nfe_v4.00.xsd")});
    for (const QString& d : {alvo + QStringLiteral(".nova"), alvo + QStringLiteral(".antiga")})
        EXPECT_EQ(lerAtualizador(d + QStringLiteral("/outra.xsd")), QByteArray("da outra estação")) << d.toStdString();
    // Exactly the three folders from before remain, so this update's working folders need names of
    // their own and are removed at the end.
    EXPECT_EQ(QDir(pasta.filePath(QStringLiteral("compartilhada"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("SchemasNFCe"), QStringLiteral("SchemasNFCe.antiga"), QStringLiteral("SchemasNFCe.nova")}));
}

TEST_F(Atualizador, BadArchivesAreRefusedWithTheFolderIntact)
{
    QTemporaryDir fontes;
    const QString alvo = pasta.filePath(QStringLiteral("NFe/SchemasNFe"));
    QDir().mkpath(alvo);
    QFile atual(alvo + QStringLiteral("/atual.xsd"));
    ASSERT_TRUE(atual.open(QIODevice::WriteOnly));
    atual.write("atual");
    atual.close();
    // The first and third archives begin with a good entry, so extracting straight into the target
    // would leave ok.xsd there. The cases are a path climbing to the parent, an absolute path and
    // a symbolic link; one such entry refuses the whole archive.
    const std::vector<std::vector<EntradaZip>> ruins = {
        {{"ok.xsd", "x"}, {"../fora.xsd", "x"}},
        {{"/tmp/absoluto.xsd", "x"}},
        {{"ok.xsd", "x"}, {"link.xsd", "/etc/passwd", true}},
    };
    int n = 0;
    for (const auto& entradas : ruins) {
        const QString z = fontes.filePath(QStringLiteral("ruim%1.zip").arg(++n));
        zipAtualizador(z, entradas);
        QString erro;
        EXPECT_FALSE(fiscalconfig::ExtrairEsquemas(z, alvo, &erro)) << n;
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Arquivo de atualização recusado"))) << erro.toStdString();
        EXPECT_EQ(QDir(alvo).entryList(QDir::Files), QStringList{QStringLiteral("atual.xsd")});
        // From the target, or from a working folder beside it, "../fora.xsd" would land here in
        // NFe, so this is the place to look.
        EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("NFe/fora.xsd"))));
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/absoluto.xsd")));
    }
    // a download that is no archive at all
    const QString lixo = fontes.filePath(QStringLiteral("lixo.zip"));
    QFile l(lixo);
    ASSERT_TRUE(l.open(QIODevice::WriteOnly));
    l.write("isto nao e um zip");
    l.close();
    // The error text is optional: with a null pointer the refusal is still reported through the
    // return value.
    EXPECT_FALSE(fiscalconfig::ExtrairEsquemas(lixo, alvo, nullptr));
    EXPECT_EQ(QDir(alvo).entryList(QDir::Files), QStringList{QStringLiteral("atual.xsd")});
    EXPECT_EQ(QDir(pasta.filePath(QStringLiteral("NFe"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("SchemasNFe")});
}
