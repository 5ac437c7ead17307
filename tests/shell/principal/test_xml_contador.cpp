// The monthly XML archives to the accountant: the files of each kind, the archive, the mail hand-off
// and the month's bookkeeping.
#include "apoio.h"
#include "support/disco_cheio.h"
#include "support/imprime_qstring.h"

#include "platform/messagebox.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/estacao.h"
#include "shell/principal/tarefas/xml_contador.h"
#include "smtp_standin.h"
#include "test_certs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <thread>

#include <zip.h>

using namespace UFuncoesGerais;

namespace {

// Reads the member names in the archive's directory order, which is why the tests can compare the
// whole list and so check the order of writing as well. An archive that can't be opened gives an
// empty list instead of a failure here, so the mismatch shows up in the caller's comparison.
QStringList nomesNoZip(const QString& arquivo)
{
    QStringList r;
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z) return r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) r << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    return r;
}

// One call to the mail sender as the tests record it. The sender's fifth argument, an int, is
// dropped because no test looks at it.
struct Envio {
    QString destinatario, assunto, corpo, anexo;
};

// Looks the member up by its exact name and returns its unpacked bytes. An archive that can't be
// opened or a name that isn't in it gives an empty array, so a comparison with real text fails in
// the caller.
QByteArray lerNoZip(const QString& arquivo, const QString& nome)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z) return {};
    QByteArray r;
    zip_stat_t st;
    if (zip_stat(z, nome.toUtf8().constData(), 0, &st) == 0) {
        // Checked on each read, so every content check made through this helper also proves that
        // the member was compressed, not merely stored.
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
        if (zip_file_t* f = zip_fopen(z, nome.toUtf8().constData(), 0)) {
            // The buffer must have the unpacked size before the read, because zip_fread writes
            // straight into it.
            r.resize(qsizetype(st.size));
            zip_fread(f, r.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(z);
    return r;
}

// Every member of an archive in its directory's order, as a reader sees it.
struct MembroZip {
    QString nome;
    // Differs from Deflate, so a member whose method was not filled in can't pass the method
    // checks.
    int metodo = -1;
    QByteArray conteudo;
    // The memberwise comparison lets two whole archives be compared as vectors: the same members
    // in the same order with equal name, method and bytes.
    bool operator==(const MembroZip&) const = default;
};
// Stricter than the two helpers above: ZIP_CHECKCONS makes the opening fail when the directory and
// the members' own headers disagree. Such an archive comes back as an empty vector, so callers
// must also check the count, or two broken archives would compare equal.
std::vector<MembroZip> membrosDoZip(const QString& arquivo)
{
    std::vector<MembroZip> r;
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
    if (!z) return r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        MembroZip m{QString::fromUtf8(st.name), st.comp_method, {}};
        m.conteudo.resize(qsizetype(st.size));
        if (zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0)) {
            // A short read is replaced by a marker, so a damaged member shows up as such and isn't
            // compared through a half-filled buffer.
            if (zip_fread(f, m.conteudo.data(), st.size) != zip_int64_t(st.size)) m.conteudo = "(ilegível)";
            zip_fclose(f);
        }
        r.push_back(m);
    }
    zip_close(z);
    return r;
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MembroZip. It prints the size in place of the bytes, which keeps a failed comparison readable
// when a member holds thousands of them.
void PrintTo(const MembroZip& m, std::ostream* os) { *os << m.nome.toStdString() << " (" << m.metodo << ", " << m.conteudo.size() << " bytes)"; }

// The process id in the folder name keeps two test processes running at once from sharing
// certificate files. The path is worked out on the first call and stays the same for the rest of
// the process, so the server's certificate and the CA given to the client come from the same set.
const qvrtest::TestCerts& certsContador()
{
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-contador-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

// The stand-in as the station's account.
struct ServidorContador {
    // The options are built in a lambda inside the initializer because the server takes them at
    // construction, before the constructor's body could fill them in.
    qvrtest::SmtpStandin servidor{[] {
        qvrtest::SmtpStandinOptions o;
        o.certFile = certsContador().serverCert;
        o.keyFile = certsContador().serverKey;
        return o;
    }()};
    ServidorContador()
    {
        // Started before the account is stored, because the row below holds the port the server
        // reports.
        servidor.start();
        // Has to match the estacao value of the row inserted below, which holds this station's
        // mail account.
        funcoes::vParametrosEstacao = QStringLiteral("1");
        // The account uses TLS (email_ssl = 1), so the mail code is given the test CA to check the
        // server's certificate against.
        platform::Settings::setValue(QStringLiteral("Email"), QStringLiteral("ArquivoCA"),
                                     QString::fromStdString(certsContador().caCert));
        // Removes a row that an interrupted run may have left, so that station 1 has just the
        // account inserted next.
        apoio::sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 1"));
        QSqlQuery q(apoio::db());
        q.prepare(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, email_host, email_user, email_pass, email_port, "
                                 "email_ssl, emitente_nomefantasia) VALUES (1, 1, '127.0.0.1', 'loja@example.com', :s, :p, 1, "
                                 "'Mercado Boa Vista')"));
        // The password is stored in its protected form, as the result of Segredos::proteger, and
        // not as the plain word.
        q.bindValue(QStringLiteral(":s"), platform::Segredos::proteger(QStringLiteral("segredo")));
        q.bindValue(QStringLiteral(":p"), servidor.port());
        EXPECT_TRUE(q.exec());
    }
    // The account row goes before the server stops, so a later test can't pick up an account that
    // points to a closed port.
    ~ServidorContador()
    {
        apoio::sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 1"));
        servidor.stop();
    }
};

// Clears the rows shared by the tests that archive December 2030: sales 92000 to 92999, voided
// numbers 9200 to 9299 and the bookkeeping of January 2031. The bookkeeping range is January
// because data_geracao holds the day of the run, not the month archived. Tests call it first,
// against leftovers of an interrupted run, and again at the end. New test rows must stay inside
// these ranges; nota1 isn't touched here.
void limparDezembro()
{
    apoio::sql(QStringLiteral("DELETE FROM relatorio_automatico WHERE data_geracao BETWEEN '2031-01-01' AND '2031-01-31'"));
    apoio::sql(QStringLiteral("DELETE FROM vendas1 WHERE numero BETWEEN 92000 AND 92999"));
    apoio::sql(QStringLiteral("DELETE FROM numeracao_inutilizada_nfce WHERE numero_inicio BETWEEN 9200 AND 9299"));
}

}  // namespace

// The cases are the ones where simple month arithmetic goes wrong: January goes back to December
// of the year before (2031-01-15 gives 2030-12-01 to 2030-12-31), and 31 March goes back to a
// month without a day 31, ending on 29 February in the leap year 2024.
TEST(XmlContador, PeriodoDoMesAnterior)
{
    struct Caso {
        QDate hoje, inicio, fim;
    } casos[] = {{QDate(2026, 4, 5), QDate(2026, 3, 1), QDate(2026, 3, 31)},
                 {QDate(2031, 1, 15), QDate(2030, 12, 1), QDate(2030, 12, 31)},
                 {QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)}};
    for (const Caso& c : casos) {
        const PeriodoXml p = PeriodoMesAnterior(c.hoje);
        EXPECT_EQ(p.inicio, c.inicio);
        EXPECT_EQ(p.fim, c.fim);
    }
    // Both dates are written day, month, year without separators. The tag becomes part of folder
    // and file names, so changing it would change where archives are found.
    EXPECT_EQ(TagPeriodoXml({QDate(2026, 3, 1), QDate(2026, 3, 31)}), QStringLiteral("_De_01032026_Ate_31032026"));
}

// Takes the job through five runs over the same data: an unusable address, a normal month, the
// same month again, a sender that refuses, and a month without documents. The runs depend on each
// other through the rows in relatorio_automatico, so their order matters.
TEST(XmlContador, UmArquivoPorTipoUmaVezPorMes)
{
    // Catches the message boxes, so the test can assert at its end that none of the runs showed
    // one.
    platform::ScriptedMessageBox caixas;
    apoio::sql(QStringLiteral("DELETE FROM relatorio_automatico WHERE data_geracao BETWEEN '2019-05-01' AND '2019-05-31'"));
    apoio::sql(QStringLiteral("DELETE FROM vendas1 WHERE numero BETWEEN 91000 AND 91999"));
    apoio::sql(QStringLiteral("DELETE FROM nota1 WHERE numero BETWEEN 91000 AND 91999"));
    apoio::sql(QStringLiteral("DELETE FROM numeracao_inutilizada_nfce WHERE numero_inicio BETWEEN 9000 AND 9999"));
    // SAT: one without a coupon number (named by the sale), one reversed with its cancellation, one
    // of another month.
    apoio::sql(QStringLiteral(
        "INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_transmitido, xml_cancelado) VALUES "
        "(91001, 'S', NULL, '2019-04-02', 2, 'S', '  <CFe>a</CFe>  ', NULL), "
        "(91002, 'S', 555, '2019-04-30', 1, 'N', '<CFe>b</CFe>', '<CFeCanc>b</CFeCanc>'), "
        "(91003, 'S', 556, '2019-05-01', 1, 'S', '<CFe>c</CFe>', NULL), "
        // NFC-e: sent, cancelled, generated only, and one whose number was voided
        "(91011, 'N', 9020, '2019-04-10', 1, 'S', '<nfeProc>20</nfeProc>', NULL), "
        "(91012, 'N', 9021, '2019-04-11', 1, 'N', '<nfeProc>21</nfeProc>', '<procEvento>21</procEvento>'), "
        "(91013, 'N', 9022, '2019-04-12', 1, 'S', NULL, NULL), "
        "(91014, 'N', 9030, '2019-04-13', 1, 'S', NULL, NULL)"));
    // Gives both sales a generated document but no transmitted one. Number 9022 must then be
    // absent from the archive altogether, while 9030 appears through its voided range inserted
    // below.
    apoio::sql(QStringLiteral("UPDATE vendas1 SET xml_gerado = '<NFe>22</NFe>' WHERE numero IN (91013, 91014)"));
    // The first range, 9010 to 9015, belongs to no sale; the second covers the single number 9030,
    // which sale 91014 also carries. Both kinds of voiding must reach the archive.
    apoio::sql(QStringLiteral("INSERT INTO numeracao_inutilizada_nfce (numero_inicio, numero_fim, xml, data) VALUES "
                              "(9010, 9015, '<procInutNFe>10</procInutNFe>', '2019-04-20 10:00'), "
                              "(9030, 9030, '<procInutNFe>30</procInutNFe>', '2019-04-13 10:00')"));
    // NF-e: a name with folders stays a bare name inside the base folder.
    apoio::sql(QStringLiteral("INSERT INTO nota1 (numero, emissao, cancela, nome_arquivo, arquivo_transmitido, "
                              "arquivo_cancelado) VALUES (91021, '2019-04-15', 'N', '../../fora-nfe.xml', '<nfe/>', NULL), "
                              "(91022, '2019-04-16', 'S', '3519-nfe.xml', '<nfe/>', '<canc/>')"));

    QTemporaryDir base;
    std::vector<Envio> envios;
    bool aceitar = true;
    // Captures by reference, so changing aceitar later changes what the sender answers without
    // building a new one. Its return value decides whether a kind is recorded as sent.
    auto enviar = [&](const QString& d, const QString& a, const QString& c, const QString& anexo, int) {
        envios.push_back({d, a, c, anexo});
        return aceitar;
    };
    const QDate hoje(2019, 5, 5);
    // "abc" isn't a mail address, so the run stops without calling the sender. The full run that
    // follows on the same day also shows that this one recorded nothing.
    EXPECT_TRUE(ExecutarEnvioContador(apoio::db(), QStringLiteral("abc"), hoje, base.path(), enviar).empty());
    EXPECT_TRUE(envios.empty());

    // The blanks around the address are part of the test: the sender must get it trimmed, as the
    // check on the recipient below proves.
    const std::vector<int> feitos =
        ExecutarEnvioContador(apoio::db(), QStringLiteral(" contador@escritorio.com.br "), hoje, base.path(), enviar);
    // The kinds come back in the order they were sent: 1 is SAT, 2 is NF-e and 3 is NFC-e, as the
    // subjects below show.
    EXPECT_EQ(feitos, (std::vector<int>{1, 2, 3}));
    // Has to be an ASSERT, since the lines below index the three entries.
    ASSERT_EQ(envios.size(), 3u);
    const QString tag = QStringLiteral("_De_01042019_Ate_30042019");
    EXPECT_EQ(envios[0].destinatario, QStringLiteral("contador@escritorio.com.br"));
    EXPECT_EQ(envios[0].assunto, QStringLiteral("Arquivos SAT"));
    EXPECT_EQ(envios[0].corpo, QStringLiteral("Arquivos XMLs SAT, período de 01/04/2019 Até 30/04/2019"));
    EXPECT_EQ(envios[1].assunto, QStringLiteral("Arquivos NFe"));
    EXPECT_EQ(envios[2].assunto, QStringLiteral("Arquivos NFCe"));
    EXPECT_EQ(envios[0].anexo, base.filePath(QStringLiteral("ArquivosXML_SAT") + tag + QStringLiteral(".zip")));
    EXPECT_NE(envios[1].anexo, envios[2].anexo);  // NF-e and NFC-e never share an archive
    // Sale 91001 has no coupon number, so its own number is used, with its station 2 in the
    // prefix. Sale 91002 gives two members, the coupon and its cancellation. Sale 91003 is dated 1
    // May, one day past the period, and is left out.
    EXPECT_EQ(nomesNoZip(envios[0].anexo), (QStringList{QStringLiteral("Caixa2_CFe-91001.xml"), QStringLiteral("Caixa1_CFe-555.xml"),
                                                       QStringLiteral("Caixa1_CFeCancelado-555.xml")}));
    // The folders in '../../fora-nfe.xml' are dropped and the NFe- prefix goes before the bare
    // name. Unlike a reversed SAT coupon, the cancelled note 91022 contributes its cancellation
    // and not its transmitted document.
    EXPECT_EQ(nomesNoZip(envios[1].anexo),
              (QStringList{QStringLiteral("NFe-fora-nfe.xml"), QStringLiteral("NFeCancelada-3519-nfe.xml")}));
    // Voided ranges are placed among the notes by number (9010, 9020, 9021, 9030) and not
    // collected at one end. The cancelled note 9021 goes as its cancellation alone.
    EXPECT_EQ(nomesNoZip(envios[2].anexo),
              (QStringList{QStringLiteral("CFeInutilizada-9010_9015.xml"), QStringLiteral("CFe-9020.xml"),
                           QStringLiteral("CFeCancelado-9021.xml"), QStringLiteral("CFeInutilizada-9030_9030.xml")}));
    // The loose files stay on disk after packing, under a folder for the kind, the state and the
    // period, so they can be checked apart from the archive.
    QFile sat(base.filePath(QStringLiteral("SAT/Transmitidas/") + tag + QStringLiteral("/Caixa2_CFe-91001.xml")));
    ASSERT_TRUE(sat.open(QIODevice::ReadOnly));
    EXPECT_EQ(sat.readAll(), QByteArray("<CFe>a</CFe>"));  // trimmed
    EXPECT_TRUE(QDir(base.filePath(QStringLiteral("NFCe/Inutilizadas/") + tag)).exists());
    EXPECT_TRUE(QDir(base.filePath(QStringLiteral("SAT/Canceladas/") + tag)).exists());
    EXPECT_FALSE(QFile::exists(base.filePath(QStringLiteral("../fora-nfe.xml"))));
    // nome holds the kind, and mes_referencia the month archived: a run on 5 May records month 4.
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT string_agg(nome || ':' || mes_referencia, ',' ORDER BY nome) FROM "
                                          "relatorio_automatico WHERE data_geracao = '2019-05-05'"))
                  .toString(),
              QStringLiteral("1:4,2:4,3:4"));

    // The same month again: nothing more.
    envios.clear();
    // Run on 20 May, not 5 May, to show that the repeat is recognised by the month archived and
    // not by the day of the run.
    EXPECT_TRUE(ExecutarEnvioContador(apoio::db(), QStringLiteral("contador@escritorio.com.br"), QDate(2019, 5, 20), base.path(),
                                      enviar)
                    .empty());
    EXPECT_TRUE(envios.empty());

    // A mail that could not be handed on is not recorded: the next start tries again.
    apoio::sql(QStringLiteral("DELETE FROM relatorio_automatico WHERE data_geracao BETWEEN '2019-05-01' AND '2019-05-31'"));
    // The bookkeeping rows were deleted just above; with them in place the kinds would be skipped
    // and the refusing sender would not be called.
    aceitar = false;
    EXPECT_TRUE(ExecutarEnvioContador(apoio::db(), QStringLiteral("contador@escritorio.com.br"), hoje, base.path(), enviar).empty());
    // Three calls show that a refusal for one kind doesn't stop the others from being tried.
    EXPECT_EQ(envios.size(), 3u);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM relatorio_automatico WHERE data_geracao BETWEEN '2019-05-01' "
                                          "AND '2019-05-31'"))
                  .toInt(),
              0);
    // A month without documents sends nothing and says nothing.
    envios.clear();
    // A run in August covers July 2019, for which nothing was inserted. The sender still refuses
    // at this point, but with no document it isn't reached.
    EXPECT_TRUE(ExecutarEnvioContador(apoio::db(), QStringLiteral("contador@escritorio.com.br"), QDate(2019, 8, 5), base.path(),
                                      enviar)
                    .empty());
    EXPECT_TRUE(envios.empty());
    // Holds for all five runs, the refused sends included: the run itself shows no box when a
    // sender returns false. The error box in the tests further down comes with the real mail
    // sender.
    EXPECT_EQ(caixas.count(), 0);
    apoio::sql(QStringLiteral("DELETE FROM vendas1 WHERE numero BETWEEN 91000 AND 91999"));
    apoio::sql(QStringLiteral("DELETE FROM nota1 WHERE numero BETWEEN 91000 AND 91999"));
    apoio::sql(QStringLiteral("DELETE FROM numeracao_inutilizada_nfce WHERE numero_inicio BETWEEN 9000 AND 9999"));
}

// The connection falls while the month's archive is being mailed (a long send): the mail went, so
// the month is recorded on the connection opened again; nobody is told to send it by hand, and the
// next start sends nothing more.
TEST(XmlContador, ConexaoQueCaiDuranteOEnvioNaoFazEnviarDeNovo)
{
    platform::ScriptedMessageBox caixas;
    apoio::sql(QStringLiteral("DELETE FROM relatorio_automatico WHERE data_geracao BETWEEN '2032-04-01' AND '2032-04-30'"));
    apoio::sql(QStringLiteral("DELETE FROM vendas1 WHERE numero = 93001"));
    apoio::sql(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_transmitido) VALUES "
                              "(93001, 'S', 931, '2032-03-15', 1, 'S', '<CFe>931</CFe>')"));
    // The job gets a connection of its own, so that it can be cut while apoio::db() stays up to do
    // the cutting and the checks.
    QSqlDatabase propria = qvrtest::openConnection(QStringLiteral("contador_queda"));
    // Read before the run, because it identifies the server process to end and can't be asked for
    // once the connection is gone.
    const int pid = funcoes::ValorSQL(QStringLiteral("SELECT pg_backend_pid()"), {}, propria).toInt();
    QTemporaryDir base;
    int envios = 0;
    auto enviar = [&](const QString&, const QString&, const QString&, const QString&, int) {
        // Cuts the connection in the first send only. The 5000 makes PostgreSQL wait up to five
        // seconds for the process to end, so the connection is really dead when the sender reports
        // success and the bookkeeping starts.
        if (envios++ == 0)
            funcoes::ValorSQL(QStringLiteral("SELECT pg_terminate_backend(:p, 5000)"), {{QStringLiteral(":p"), pid}}, apoio::db());
        return true;
    };
    EXPECT_EQ(ExecutarEnvioContador(propria, QStringLiteral("contador@example.com"), QDate(2032, 4, 10), base.path(), enviar),
              std::vector<int>{1});
    EXPECT_EQ(envios, 1);
    // Prints the text of the last box on failure. The count is tested first because there is no
    // last box when none was shown.
    EXPECT_EQ(caixas.count(), 0) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM relatorio_automatico WHERE nome = '1' AND data_geracao = "
                                          "'2032-04-10'"))
                  .toInt(),
              1);
    // Uses the same connection object again, which also shows that it works after the cut. The
    // date is another day of April, so March is still the month concerned.
    EXPECT_TRUE(ExecutarEnvioContador(propria, QStringLiteral("contador@example.com"), QDate(2032, 4, 20), base.path(), enviar)
                    .empty());
    EXPECT_EQ(envios, 1);
    apoio::sql(QStringLiteral("DELETE FROM vendas1 WHERE numero = 93001"));
}

// Runs the real mail sender against the SMTP test server twice, with the same day and folder. The
// first run is refused and must leave no bookkeeping, because a row written too early would make
// the second run skip the month.
TEST(XmlContador, AKindIsRecordedOnlyOnceTheServerAcceptedIt)
{
    platform::ScriptedMessageBox caixas;
    ServidorContador s;
    limparDezembro();
    apoio::sql(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_transmitido) VALUES "
                              "(92001, 'S', 700, '2030-12-15', 1, 'S', '<CFe>700</CFe>')"));
    // a voided NFC-e range without a sale
    apoio::sql(QStringLiteral("INSERT INTO numeracao_inutilizada_nfce (numero_inicio, numero_fim, xml, data) VALUES "
                              "(9210, 9215, '<procInutNFe>10</procInutNFe>', '2030-12-20 10:00')"));
    QTemporaryDir base;
    const QDate janeiro(2031, 1, 10);
    qvrtest::SmtpScript recusa;
    // 554 is a permanent SMTP failure, given here at the message data. Login and recipients have
    // already been accepted by then, so the test covers a refusal at the last step.
    recusa.refuseDataCode = 554;
    s.servidor.setScript(recusa);
    EXPECT_TRUE(ExecutarEnvioContador(apoio::db(), QStringLiteral("contador@example.com"), janeiro, base.path(),
                                      EnviarPorEmail(apoio::db()))
                    .empty());
    EXPECT_TRUE(s.servidor.messages().empty());
    // At least one, because two kinds have documents and each may report its own failure.
    ASSERT_GE(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Erro no Envio do email : "))) << caixas.last().text.toStdString();
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM relatorio_automatico WHERE data_geracao = '2031-01-10'")).toInt(), 0);

    // the next start: accepted, recorded as December
    s.servidor.setScript({});
    // Kind 2 is missing because no NF-e was inserted for December 2030. Kind 3 is present on the
    // strength of the voided range alone.
    EXPECT_EQ(ExecutarEnvioContador(apoio::db(), QStringLiteral("contador@example.com"), janeiro, base.path(),
                                    EnviarPorEmail(apoio::db())),
              (std::vector<int>{1, 3}));
    ASSERT_EQ(s.servidor.messages().size(), 2u);
    EXPECT_EQ(s.servidor.messages()[0].rcptTo, std::vector<std::string>{"contador@example.com"});
    EXPECT_NE(qvrtest::headerOf(s.servidor.messages()[1].data, "Subject").find("Arquivos NFCe"), std::string::npos);
    // A run in January records 12, the month archived, and not 1 or 0.
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT string_agg(nome || ':' || mes_referencia, ',' ORDER BY nome) FROM "
                                          "relatorio_automatico WHERE data_geracao = '2031-01-10'"))
                  .toString(),
              QStringLiteral("1:12,3:12"));
    // ArquivoZipXML gives the path from the folder, the kind and the period, so the archive can be
    // found without catching the sender's attachment argument.
    const QString zip = ArquivoZipXML(base.path(), 3, PeriodoMesAnterior(janeiro));
    EXPECT_EQ(nomesNoZip(zip), QStringList{QStringLiteral("CFeInutilizada-9210_9215.xml")});
    EXPECT_EQ(lerNoZip(zip, QStringLiteral("CFeInutilizada-9210_9215.xml")), QByteArray("<procInutNFe>10</procInutNFe>"));
    limparDezembro();
}

// The server takes the month's mail and its answer is lost: the kind counts as sent (the user is told
// to make sure it arrived), so the next start does not mail the accountant the same archive again.
TEST(XmlContador, AMailWhoseAnswerWasLostIsNotSentAgain)
{
    platform::ScriptedMessageBox caixas;
    ServidorContador s;
    limparDezembro();
    apoio::sql(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_transmitido) VALUES "
                              "(92101, 'S', 701, '2030-12-15', 1, 'S', '<CFe>701</CFe>')"));
    QTemporaryDir base;
    const QDate janeiro(2031, 1, 11);
    qvrtest::SmtpScript perdida;
    // The server keeps the message and then drops the connection before answering. The client
    // can't tell this from a lost message, so the choice is between a possible duplicate and a
    // possible gap; the code avoids the duplicate and warns the user.
    perdida.drop = qvrtest::SmtpDrop::AfterData;
    s.servidor.setScript(perdida);
    // The kind is returned as sent in spite of the missing answer, and that is what makes the
    // second run below stay silent.
    EXPECT_EQ(ExecutarEnvioContador(apoio::db(), QStringLiteral("contador@example.com"), janeiro, base.path(),
                                    EnviarPorEmail(apoio::db())),
              std::vector<int>{1});
    ASSERT_EQ(s.servidor.messages().size(), 1u);
    ASSERT_GE(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("pode ter sido entregue e não será enviado de novo")))
        << caixas.last().text.toStdString();

    // the next start sends nothing more
    s.servidor.setScript({});
    // The server would now accept mail without trouble, so a count that stays at one is due to the
    // bookkeeping and not to a failed send.
    EXPECT_TRUE(ExecutarEnvioContador(apoio::db(), QStringLiteral("contador@example.com"), janeiro, base.path(),
                                      EnviarPorEmail(apoio::db()))
                    .empty());
    EXPECT_EQ(s.servidor.messages().size(), 1u);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT string_agg(nome || ':' || mes_referencia, ',' ORDER BY nome) FROM "
                                          "relatorio_automatico WHERE data_geracao = '2031-01-11'"))
                  .toString(),
              QStringLiteral("1:12"));
    limparDezembro();
}

// One of the accountant's addresses refused while the server took the other: the month counts as
// sent (the other has it), and the refused address is told.
TEST(XmlContador, AnAddressTheServerRefusedIsTold)
{
    platform::ScriptedMessageBox caixas;
    ServidorContador s;
    limparDezembro();
    apoio::sql(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_transmitido) VALUES "
                              "(92151, 'S', 702, '2030-12-15', 1, 'S', '<CFe>702</CFe>')"));
    QTemporaryDir base;
    const QDate janeiro(2031, 1, 12);
    qvrtest::SmtpScript recusa;
    recusa.refuseRcptContaining = "recusado";
    s.servidor.setScript(recusa);
    // The address field can hold several recipients separated by semicolons, with blanks around
    // them. They share one message, and its acceptance for one recipient is enough for the kind to
    // count as sent.
    EXPECT_EQ(ExecutarEnvioContador(apoio::db(), QStringLiteral("contador@example.com; antigo@recusado.example"), janeiro,
                                    base.path(), EnviarPorEmail(apoio::db())),
              std::vector<int>{1});
    ASSERT_EQ(s.servidor.messages().size(), 1u);
    EXPECT_EQ(s.servidor.messages()[0].rcptTo, std::vector<std::string>{"contador@example.com"});
    ASSERT_GE(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("recusou o(s) endereço(s) antigo@recusado.example:")))
        << caixas.last().text.toStdString();
    // The box names the mail by its subject, so the user can tell which archive the refused
    // address didn't get.
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("\"Arquivos SAT\""))) << caixas.last().text.toStdString();
    limparDezembro();
}

// Two threads play two stations with separate connections and folders; what they share is the
// database and the mail server. A check for an earlier send followed later by the record would let
// both of them mail the same kind, so this test guards the claim on each kind.
TEST(XmlContador, TwoStationsStartingTogetherSendEachKindOnce)
{
    platform::ScriptedMessageBox caixas;
    ServidorContador s;
    limparDezembro();
    apoio::sql(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_transmitido) VALUES "
                              "(92001, 'S', 700, '2030-12-15', 1, 'S', '<CFe>700</CFe>'), "
                              "(92002, 'N', 9220, '2030-12-16', 1, 'S', '<nfeProc>9220</nfeProc>')"));
    QTemporaryDir a, b;
    const QDate janeiro(2031, 1, 5);
    // Each thread writes to its own element and the results are read after both joins, so no lock
    // is needed.
    std::vector<int> feitos[2];
    // Each thread opens its own connection, because Qt allows a database connection to be used
    // only in the thread that created it.
    auto estacao = [&](int i, const QString& pasta) {
        const QString nome = QStringLiteral("estacao-%1").arg(i);
        {
            // The inner block ends the life of this handle before removeDatabase is called below.
            // Removing a connection while a handle to it exists makes Qt warn and leaves that
            // handle unusable.
            QSqlDatabase c = qvrtest::openConnection(nome);
            feitos[i] = ExecutarEnvioContador(c, QStringLiteral("contador@example.com"), janeiro, pasta, EnviarPorEmail(c));
            c.close();
        }
        QSqlDatabase::removeDatabase(nome);
    };
    std::thread t1(estacao, 0, a.path()), t2(estacao, 1, b.path());
    t1.join();
    t2.join();
    // The sum is checked and not the share of each station: one may send both kinds, or each may
    // send one, depending on timing.
    EXPECT_EQ(feitos[0].size() + feitos[1].size(), 2u);
    EXPECT_EQ(s.servidor.messages().size(), 2u);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM relatorio_automatico WHERE data_geracao = '2031-01-05'")).toInt(), 2);
    limparDezembro();
}

// Replaces the lookup at the authority with four fixed answers, one for each sale: a newer copy,
// no answer, a cancellation with its event, and a cancellation without one.
TEST(XmlContador, TheAuthoritysNewerCopyIsArchivedAndStored)
{
    platform::ScriptedMessageBox caixas;
    limparDezembro();
    apoio::sql(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_transmitido, "
                              "xml_cancelado) VALUES (92011, 'N', 9230, '2030-12-10', 1, 'S', '<nfeProc>antigo</nfeProc>', NULL), "
                              "(92012, 'N', 9231, '2030-12-11', 1, 'S', '<nfeProc>31</nfeProc>', NULL), "
                              "(92013, 'N', 9232, '2030-12-12', 1, 'S', '<nfeProc>32</nfeProc>', NULL), "
                              "(92014, 'N', 9233, '2030-12-13', 1, 'S', '<nfeProc>33</nfeProc>', NULL)"));
    // the refresh writes through its own connection while the walk still reads
    int consultas = 0;
    // The hook is called for each note with a connection to write on, the current row and a place
    // for a remark. A returned value replaces the stored document, and its second field, if
    // filled, changes the state; nullopt keeps the stored copy.
    AtualizacaoXMLNFCe() = [&](QSqlDatabase escrita, const QSqlRecord& linha, QString* nota) -> std::optional<XmlAtualizado> {
        ++consultas;
        const int n = linha.value(QStringLiteral("numero_cfe")).toInt();
        if (n == 9231) {
            *nota = QStringLiteral("sem resposta");
            return std::nullopt;
        }
        // cancelled at the authority: with its event, and without one (left out, noted)
        if (n == 9232) return XmlAtualizado{QStringLiteral("<procEventoNFe>32</procEventoNFe>"), QStringLiteral("CANCELADA")};
        // An empty document with the state CANCELADA means that there is nothing to archive: the
        // stored note is no longer valid and its cancellation isn't available. Number 9233 must
        // therefore be missing under both names.
        if (n == 9233) {
            *nota = QStringLiteral("cancelada sem evento");
            return XmlAtualizado{QString(), QStringLiteral("CANCELADA")};
        }
        QSqlQuery q(escrita);
        q.prepare(QStringLiteral("UPDATE vendas1 SET xml_transmitido = :x WHERE numero = :n"));
        q.bindValue(QStringLiteral(":x"), QStringLiteral("<nfeProc>novo</nfeProc>"));
        q.bindValue(QStringLiteral(":n"), linha.value(QStringLiteral("numero")));
        EXPECT_TRUE(q.exec());
        return XmlAtualizado{QStringLiteral("<nfeProc>novo</nfeProc>"), {}};
    };
    QTemporaryDir base;
    QString anexo;
    auto enviar = [&](const QString&, const QString&, const QString&, const QString& a, int) {
        anexo = a;
        return true;
    };
    // An EXPECT and not an ASSERT, so the test goes on to the line that resets the hook even when
    // this fails.
    EXPECT_TRUE(GeraArquivosXML(apoio::db(), 3, 0, {QDate(2030, 12, 1), QDate(2030, 12, 31)}, QStringLiteral("c@x.com"),
                                base.path(), enviar));
    // The hook captures local variables of this test by reference and outlives it, so it must be
    // cleared before returning, or a later NFC-e run would call into dead variables.
    AtualizacaoXMLNFCe() = nullptr;
    // Four sales, four questions: each note is asked about once, even when the answer is missing.
    EXPECT_EQ(consultas, 4);
    EXPECT_EQ(lerNoZip(anexo, QStringLiteral("CFe-9230.xml")), QByteArray("<nfeProc>novo</nfeProc>"));
    EXPECT_EQ(lerNoZip(anexo, QStringLiteral("CFe-9231.xml")), QByteArray("<nfeProc>31</nfeProc>"));  // the stored copy
    // the note the authority holds cancelled goes as its cancellation, never as a valid note
    const QStringList nomes = nomesNoZip(anexo);
    EXPECT_FALSE(nomes.contains(QStringLiteral("CFe-9232.xml"))) << nomes.join(u' ').toStdString();
    EXPECT_EQ(lerNoZip(anexo, QStringLiteral("CFeCancelado-9232.xml")), QByteArray("<procEventoNFe>32</procEventoNFe>"));
    EXPECT_FALSE(nomes.contains(QStringLiteral("CFe-9233.xml"))) << nomes.join(u' ').toStdString();
    EXPECT_FALSE(nomes.contains(QStringLiteral("CFeCancelado-9233.xml"))) << nomes.join(u' ').toStdString();
    // The new copy must also be in the database, not just in the archive, so the next reading
    // starts from it.
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT xml_transmitido FROM vendas1 WHERE numero = 92011")).toString(),
              QStringLiteral("<nfeProc>novo</nfeProc>"));
    limparDezembro();
}

// Checks the query itself, without files or mail. Sale 9240 belongs to customer 7 and is dated
// December 2030, sale 9241 belongs to customer 8 and is dated November, and the voided range 9250
// is dated 2025, so each switch changes the result in its own way.
TEST(XmlContador, TheNFCeRowsTakeTheCustomerAndThePeriodSwitches)
{
    limparDezembro();
    apoio::sql(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, codigo_cliente, "
                              "xml_transmitido) VALUES (92021, 'N', 9240, '2030-12-10', 1, 'S', 7, '<a/>'), "
                              "(92022, 'N', 9241, '2030-11-10', 1, 'S', 8, '<b/>')"));
    apoio::sql(QStringLiteral("INSERT INTO numeracao_inutilizada_nfce (numero_inicio, numero_fim, xml, data) VALUES "
                              "(9250, 9251, '<i/>', '2025-01-01 10:00')"));
    // Customer 0 means no customer filter. Lifting the period for sales adds 9241 from November;
    // lifting it for voided ranges adds 9250 from 2025. Customer 8 with the period kept gives
    // nothing, because that customer's one sale is outside December.
    struct Caso {
        int cliente;
        bool semPeriodoVendas, semPeriodoInutilizadas;
        QStringList numeros;
    } casos[] = {{0, false, false, {QStringLiteral("9240")}},
                 {7, true, false, {QStringLiteral("9240")}},
                 {0, true, false, {QStringLiteral("9240"), QStringLiteral("9241")}},
                 {0, false, true, {QStringLiteral("9240"), QStringLiteral("9250")}},
                 {8, false, false, {}}};
    for (const Caso& c : casos) {
        QSqlQuery q(apoio::db());
        FiltroXml f;
        f.periodo = {QDate(2030, 12, 1), QDate(2030, 12, 31)};
        f.cliente = c.cliente;
        f.vendasSemPeriodo = c.semPeriodoVendas;
        f.inutilizadasSemPeriodo = c.semPeriodoInutilizadas;
        ConsultaXML(q, 3, f);
        QStringList numeros;
        // With a period lifted the query can reach rows that this test didn't insert, so just the
        // numbers 9200 to 9299 are compared. A voided range appears with its first number in
        // numero_cfe.
        while (q.next())
            if (q.value(QStringLiteral("numero_cfe")).toInt() >= 9200 && q.value(QStringLiteral("numero_cfe")).toInt() < 9300)
                numeros << q.value(QStringLiteral("numero_cfe")).toString();
        EXPECT_EQ(numeros, c.numeros) << c.cliente;
    }
    limparDezembro();
}

// The folder comes from a callback, so the test can answer in place of the dialog. No sender is
// passed and no mail account is set up: this route ends with the archive on disk.
TEST(XmlContador, AChosenFolderIsNotMailedAndACancelledChoiceUsesTheProgramsFolder)
{
    platform::ScriptedMessageBox caixas;
    limparDezembro();
    apoio::sql(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_transmitido) VALUES "
                              "(92031, 'S', 710, '2030-12-15', 1, 'S', '<CFe>710</CFe>')"));
    const PeriodoXml dezembro{QDate(2030, 12, 1), QDate(2030, 12, 31)};
    QTemporaryDir escolhida;
    // An empty answer stands for a cancelled dialog. It doesn't stop the job but falls back to
    // PastaEnvioXml(), so both cases expect the same archive in different places.
    struct Caso {
        QString escolha, base;
    } casos[] = {{escolhida.path(), escolhida.path()}, {QString(), PastaEnvioXml()}};
    for (const Caso& c : casos) {
        EXPECT_TRUE(GeraArquivosXMLNaPasta(apoio::db(), 1, 0, dezembro, [&] { return c.escolha; }));
        EXPECT_EQ(nomesNoZip(ArquivoZipXML(c.base, 1, dezembro)), QStringList{QStringLiteral("Caixa1_CFe-710.xml")});
    }
    EXPECT_EQ(caixas.count(), 0);
    limparDezembro();
}

// The archive fed by the walk holds, member for member, what packing the written files afterwards
// gave: names (bare, not ASCII too), order, bytes, Deflate; a name met again with other bytes (another
// document of that name, or the same bare name from another folder) as "<name> (2)", "(3)", so no
// document replaces another; a file taken from its origin; an empty file; a missing one left out.
TEST(XmlContador, TheArchiveFedByTheWalkHoldsWhatPackingTheWrittenFilesGave)
{
    // Notes 92900 to 92999 are cleared by the tests that use them, since limparDezembro leaves
    // nota1 alone.
    apoio::sql(QStringLiteral("DELETE FROM nota1 WHERE numero BETWEEN 92900 AND 92999"));
    apoio::sql(QStringLiteral(
        "INSERT INTO nota1 (numero, emissao, cancela, nome_arquivo, arquivo_transmitido, arquivo_cancelado) VALUES "
        "(92901, '2029-05-02', 'N', 'a-nfe.xml', '  <NFe>1</NFe>  ', NULL), "
        "(92902, '2029-05-03', 'S', 'b-nfe.xml', '<NFe>2</NFe>', '<evento>2</evento>'), "
        "(92903, '2029-05-04', 'N', 'a-nfe.xml', '<NFe>3, a mesma</NFe>', NULL), "
        "(92904, '2029-05-05', 'N', '../sub/Emissão-ç.xml', '<NFe>4</NFe>', NULL), "
        "(92905, '2029-05-06', 'N', 'vazia.xml', '   ', NULL), "
        "(92906, '2029-05-07', 'N', 'origem.xml', '', NULL), "
        "(92907, '2029-05-08', 'N', 'falta.xml', NULL, NULL), "
        "(92908, '2029-05-09', 'S', 'c-nfe.xml', '<NFe>8</NFe>', '  ')"));
    // Holds the origin folder, the written files and both archives, so everything goes away
    // together at the end.
    QTemporaryDir pasta;
    const QDir raiz(pasta.path());
    // Just origem.xml is created in here. falta.xml is left out on purpose, to be reported as
    // missing.
    raiz.mkpath(QStringLiteral("origem"));
    {
        QFile f(raiz.filePath(QStringLiteral("origem/origem.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(20000, 'x') + "<NFe>6</NFe>");
    }
    using C = CondicaoXml;
    // Shared by the rules below that need a file name in the row.
    const C nome{QStringLiteral("nome_arquivo"), C::Preenchida, {}};
    PlanoArquivosXml plano;
    // A rule applies when all its conditions hold, and one row can meet several: note 92902 meets
    // the last two and gives two files. Each rule then names the folder, the file name, the column
    // with the text and, where set, an origin folder. The first rule excludes 92906 and 92907 so
    // that these two are handled just by the rules with an origin.
    plano.regras = {
        {{{QStringLiteral("cancela"), C::Diferente, QStringLiteral("S")}, nome,
          {QStringLiteral("numero"), C::Diferente, QStringLiteral("92906")},
          {QStringLiteral("numero"), C::Diferente, QStringLiteral("92907")}},
         QStringLiteral("T/{tag}"),
         QStringLiteral("{nome_arquivo}"), QStringLiteral("arquivo_transmitido"), {}, false, false},
        {{{QStringLiteral("numero"), C::Igual, QStringLiteral("92906")}}, QStringLiteral("O"), QStringLiteral("{nome_arquivo}"),
         QStringLiteral("arquivo_transmitido"), raiz.filePath(QStringLiteral("origem")), false, false},
        {{{QStringLiteral("numero"), C::Igual, QStringLiteral("92907")}}, QStringLiteral("O"), QStringLiteral("{nome_arquivo}"),
         QStringLiteral("arquivo_transmitido"), raiz.filePath(QStringLiteral("origem")), false, false},
        {{{QStringLiteral("cancela"), C::Igual, QStringLiteral("S")}, nome}, QStringLiteral("C/{tag}"),
         QStringLiteral("{nome_arquivo}"), QStringLiteral("arquivo_cancelado"), {}, true, false},
        // the same bare name from another folder
        {{{QStringLiteral("numero"), C::Igual, QStringLiteral("92902")}}, QStringLiteral("C/{tag}"), QStringLiteral("a-nfe.xml"),
         QStringLiteral("arquivo_transmitido"), {}, false, false}};
    QSqlQuery q(apoio::db());
    // The rows can be read just once and forwards, so the walk has to do its writing and archiving
    // in a single pass.
    q.setForwardOnly(true);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT numero, cancela, nome_arquivo, arquivo_transmitido, arquivo_cancelado FROM nota1 "
                                      "WHERE numero BETWEEN 92900 AND 92999 ORDER BY numero")));
    const QString novo = raiz.filePath(QStringLiteral("novo.zip")), antigo = raiz.filePath(QStringLiteral("antigo.zip"));
    ZipEmFluxo zip(novo);
    // One pass both writes the files and feeds them to the archive. The list it returns is then
    // what the second archive is packed from, so the two are built from the same walk.
    const EscritaXml e = EscreverArquivosXML(q, plano, QStringLiteral("_P"), raiz.filePath(QStringLiteral("base")), &zip);
    QString erro;
    // Must come before the comparison, since novo.zip doesn't exist under its name until it is
    // closed.
    ASSERT_TRUE(zip.Fechar(&erro)) << erro.toStdString();
    ASSERT_TRUE(CompactarArquivos(antigo, e.arquivos, &erro)) << erro.toStdString();

    const std::vector<MembroZip> hoje = membrosDoZip(antigo), agora = membrosDoZip(novo);
    // Equality alone would also hold for two archives that failed to open, so the names and the
    // count below are checked against fixed values.
    EXPECT_EQ(agora, hoje);
    QStringList nomes;
    for (const MembroZip& m : agora) {
        nomes << m.nome;
        EXPECT_EQ(m.metodo, ZIP_CM_DEFLATE) << m.nome.toStdString();
    }
    // Note 92901 takes a-nfe.xml. Note 92902 gives its cancellation as b-nfe.xml and then, by the
    // last rule, another a-nfe.xml, which becomes "(2)"; note 92903 has the same name with other
    // bytes and becomes "(3)". The numbering follows the walk, so another row order would give
    // other names. Note 92908 is present although its cancellation is just blanks.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("a-nfe.xml"), QStringLiteral("b-nfe.xml"), QStringLiteral("a-nfe (2).xml"),
                                  QStringLiteral("a-nfe (3).xml"), QStringLiteral("Emissão-ç.xml"), QStringLiteral("vazia.xml"),
                                  QStringLiteral("origem.xml"), QStringLiteral("c-nfe.xml")}));
    ASSERT_EQ(agora.size(), 8u);
    EXPECT_EQ(agora[0].conteudo, QByteArray("<NFe>1</NFe>"));
    EXPECT_EQ(agora[2].conteudo, QByteArray("<NFe>2</NFe>"));  // the same bare name from another folder
    EXPECT_EQ(agora[3].conteudo, QByteArray("<NFe>3, a mesma</NFe>"));
    // A text of nothing but blanks is trimmed to an empty file and still archived; it isn't
    // dropped or treated as missing.
    EXPECT_EQ(agora[5].conteudo, QByteArray());
    // 20000 filler bytes plus the 12 of the element written after them: the file comes whole from
    // the origin folder, while the row's own column is empty.
    EXPECT_EQ(agora[6].conteudo.size(), 20012);
    // The missing file is reported with its full path in the origin folder and isn't counted as a
    // member.
    EXPECT_EQ(e.ausentes, QStringList{raiz.filePath(QStringLiteral("origem/falta.xml"))});
    EXPECT_EQ(zip.Membros(), 8);
    apoio::sql(QStringLiteral("DELETE FROM nota1 WHERE numero BETWEEN 92900 AND 92999"));
}

// A file the disk cuts short (here the file-size limit) is a failure of the walk, not a file written:
// neither listed nor archived.
TEST(XmlContador, ArquivoCortadoPeloDiscoEFalhaNaoEscrito)
{
    apoio::sql(QStringLiteral("DELETE FROM nota1 WHERE numero BETWEEN 92900 AND 92999"));
    apoio::sql(QStringLiteral("INSERT INTO nota1 (numero, emissao, cancela, nome_arquivo, arquivo_transmitido) VALUES "
                              "(92911, '2029-05-02', 'N', 'cortada-nfe.xml', '<NFe>' || repeat('x', 4000) || '</NFe>')"));
    using C = CondicaoXml;
    PlanoArquivosXml plano;
    // A single rule, so the one row can give just one file and the expected lists are either that
    // file or empty.
    plano.regras = {{{{QStringLiteral("nome_arquivo"), C::Preenchida, {}}}, QStringLiteral("T/{tag}"),
                     QStringLiteral("{nome_arquivo}"), QStringLiteral("arquivo_transmitido"), {}, false, false}};
    QSqlQuery q(apoio::db());
    q.setForwardOnly(true);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT numero, cancela, nome_arquivo, arquivo_transmitido, NULL AS arquivo_cancelado "
                                      "FROM nota1 WHERE numero BETWEEN 92900 AND 92999 ORDER BY numero")));
    QTemporaryDir pasta;
    const QString base = QDir(pasta.path()).filePath(QStringLiteral("base"));
    ZipEmFluxo zip(QDir(pasta.path()).filePath(QStringLiteral("x.zip")));
    // Declared outside the block, so the result outlives the size limit.
    EscritaXml e;
    {
        // The document is 4011 bytes long (5 + 4000 + 6) and the limit is 1024, so the write
        // starts and is then cut. The limit is lifted at the end of the block, before the checks.
        qvrtest::DiscoCheio cheio(1024);
        e = EscreverArquivosXML(q, plano, QStringLiteral("_P"), base, &zip);
    }
    // The failure is listed under the path that the file would have had, with {tag} replaced by
    // _P.
    EXPECT_EQ(e.falhas, QStringList{QDir(base).filePath(QStringLiteral("T/_P/cortada-nfe.xml"))});
    EXPECT_EQ(e.arquivos, QStringList());
    EXPECT_EQ(zip.Membros(), 0);
    apoio::sql(QStringLiteral("DELETE FROM nota1 WHERE numero BETWEEN 92900 AND 92999"));
}

// The archive takes its name only when closed: one given up leaves the existing archive and no
// temporary file; one closed without members leaves no archive, as packing no file does; a month
// with more members than the short directory counts is read back whole.
TEST(XmlContador, AStreamedArchiveReplacesTheOldOneOnlyWhenClosed)
{
    QTemporaryDir pasta;
    const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("a.zip"));
    const QString membro = QDir(pasta.path()).filePath(QStringLiteral("m.xml"));
    {
        QFile m(membro);
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
        m.write("<m/>");
    }
    QString erro;
    // Puts a real archive in place first, so that a replacement by mistake would be noticed.
    ASSERT_TRUE(CompactarArquivos(caminho, {membro}, &erro));
    const QByteArray existente = [&] {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        // Goes out of scope without Fechar, which is how an archive is given up. The member added
        // must not reach a.zip.
        ZipEmFluxo z(caminho);
        EXPECT_TRUE(z.Adicionar(QStringLiteral("x.xml"), "<x/>"));
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares bytes and not just members, which would also reveal an archive rewritten with the
    // same content.
    EXPECT_EQ(f.readAll(), existente);
    f.close();
    // The full list of files shows that nothing else was left beside the two that the test made.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), (QStringList{QStringLiteral("a.zip"), QStringLiteral("m.xml")}));

    // Covers both ways to an empty result: packing an empty list, and closing a stream without
    // members. Each turn first puts an archive back, so its absence afterwards means that it was
    // removed and not that it had been missing before.
    for (const bool antigo : {true, false}) {
        ASSERT_TRUE(CompactarArquivos(caminho, {membro}, &erro));
        if (antigo) {
            ASSERT_TRUE(CompactarArquivos(caminho, {}, &erro));
        } else {
            ZipEmFluxo z(caminho);
            ASSERT_TRUE(z.Fechar(&erro));
        }
        EXPECT_FALSE(QFile::exists(caminho)) << antigo;
    }

    // The classic end record counts members in 16 bits, up to 65535. Cut to that width, 66000
    // would read as 464 (66000 - 65536), so the larger Zip64 records are needed.
    constexpr int kMembros = 66000;  // beyond what the short directory counts
    ZipEmFluxo grande(caminho);
    // Each member holds its own number, so reading the last one back shows that name and bytes
    // still belong together at the far end.
    for (int i = 0; i < kMembros; ++i) grande.Adicionar(QStringLiteral("CFe-%1.xml").arg(i), QByteArray::number(i));
    ASSERT_TRUE(grande.Fechar(&erro)) << erro.toStdString();
    int codigo = 0;
    // Opened with the consistency check, so a directory that disagrees with the members fails here
    // and not in the count.
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    ASSERT_NE(z, nullptr) << codigo;
    EXPECT_EQ(zip_get_num_entries(z, 0), kMembros);
    EXPECT_STREQ(zip_get_name(z, kMembros - 1, 0), "CFe-65999.xml");
    zip_close(z);
    EXPECT_EQ(lerNoZip(caminho, QStringLiteral("CFe-65999.xml")), QByteArray("65999"));
}

// A document is missing when null or nothing but spaces, however many spaces come before its text.
TEST(XmlContador, TheNFCeStatusCountsBlanksAsMissing)
{
    limparDezembro();
    // Long runs of blanks, so that a check looking just at the first characters of a text would
    // take it for empty. They go both before a real text and alone.
    const QString b64 = QString(64, u' '), b100 = QString(100, u' ');
    // An empty QVariant and a null QString are both stored as NULL. Cases 9261, 9263 and 9266 put
    // blanks where a higher state would come from, which must leave the lower state standing; 9264
    // and 9265 put text after the blanks, which must count. A note with no document at all has an
    // empty status.
    struct Caso {
        int numeroCfe;
        QVariant gerado, transmitido, cancelado, inutilizado;
        const char* status;
    } casos[] = {{9260, QStringLiteral("<g/>"), {}, {}, {}, "GERADA"},
                 {9261, QStringLiteral("<g/>"), b100, QString(), {}, "GERADA"},
                 {9262, {}, b100 + QStringLiteral("<t/>"), {}, {}, "TRANSMITIDA"},
                 {9263, {}, QStringLiteral("<t/>"), b64 + QStringLiteral("  "), {}, "TRANSMITIDA"},
                 {9264, {}, QStringLiteral("<t/>"), b64 + QStringLiteral("<c/>"), {}, "CANCELADA"},
                 {9265, {}, QStringLiteral("<t/>"), {}, b64 + QStringLiteral(" <i/>"), "INUTILIZADA"},
                 {9266, {}, QStringLiteral("<t/>"), {}, b100, "TRANSMITIDA"},
                 {9267, b100, QString(), {}, {}, ""}};
    for (const Caso& c : casos) {
        QSqlQuery q(apoio::db());
        q.prepare(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_gerado, "
                                 "xml_transmitido, xml_cancelado) VALUES (:n, 'N', :c, '2030-12-20', 1, 'S', :g, :t, :x)"));
        // Turns the coupon number into a sale number inside the cleaned range: 9260 gives 92260.
        q.bindValue(QStringLiteral(":n"), 92000 + c.numeroCfe - 9000);
        q.bindValue(QStringLiteral(":c"), c.numeroCfe);
        q.bindValue(QStringLiteral(":g"), c.gerado);
        q.bindValue(QStringLiteral(":t"), c.transmitido);
        q.bindValue(QStringLiteral(":x"), c.cancelado);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // An empty QVariant means that no voided range is inserted at all. Case 9266 does insert
        // one, with blanks for its document, to show that the row alone doesn't make the note
        // INUTILIZADA.
        if (c.inutilizado.isValid()) {
            q.prepare(QStringLiteral("INSERT INTO numeracao_inutilizada_nfce (numero_inicio, numero_fim, xml, data) VALUES "
                                     "(:c, :c2, :x, '2030-12-20 10:00')"));
            q.bindValue(QStringLiteral(":c"), c.numeroCfe);
            q.bindValue(QStringLiteral(":c2"), c.numeroCfe);
            q.bindValue(QStringLiteral(":x"), c.inutilizado);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    QSqlQuery q(apoio::db());
    FiltroXml f;
    f.periodo = {QDate(2030, 12, 1), QDate(2030, 12, 31)};
    ConsultaXML(q, 3, f);
    // Keyed by coupon number, so the comparison doesn't depend on the order in which the query
    // returns the rows.
    QMap<int, QString> status;
    while (q.next()) status[q.value(QStringLiteral("numero_cfe")).toInt()] = q.value(QStringLiteral("status")).toString();
    for (const Caso& c : casos) EXPECT_EQ(status.value(c.numeroCfe), QLatin1String(c.status)) << c.numeroCfe;
    limparDezembro();
}
