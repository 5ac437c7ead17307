// The XML mailing of a period: the NF-e, SAT and NFC-e lists, their files and archives, the
// missing-files question, the reports beside or inside the archive, the exports, and the windows
// driven offscreen by their menu classes.
#include "invoicing/envioxml/envio_xml.h"
#include "invoicing/envioxml/ui/frm_envia_xmls.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/email/enviaemail.h"
#include "shell/email/ui/frm_envia_promocao_email.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/formularios.h"
#include "smtp_standin.h"
#include "support/leitura_zip.h"
#include "support/testdb.h"
#include "test_certs.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QKeyEvent>

#include <gtest/gtest.h>
#include <zip.h>

using namespace envioxml;

namespace {

// The function-local static opens the connection on the first call. QSqlDatabase is a shared
// handle, so the copies given to the context and to the windows all reach this one connection, and
// rows a test inserts are visible to the code it drives.
QSqlDatabase dbEnvio()
{
    static QSqlDatabase c = qvrtest::openConnection(QStringLiteral("envioxml"));
    return c;
}

// ASSERT_TRUE needs a void function and returns from this helper alone. A failed statement
// therefore marks the test as failed while the test body carries on with its next line, so the
// first failure printed is the one to read.
void sqlEnvio(const QString& s)
{
    QSqlQuery q(dbEnvio());
    ASSERT_TRUE(q.exec(s)) << s.toStdString() << " " << q.lastError().text().toStdString();
}

// The members of an archive, each checked to be a bare name compressed with Deflate.
QStringList membrosZip(const QString& zip)
{
    QStringList r;
    int erro = 0;
    // An archive that cannot be opened gives an empty list, so a missing file shows up as a failed
    // comparison of member names. encodeName turns the path into the bytes the file system
    // expects.
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &erro);
    if (!z) return r;
    // Entries are read by index, in the order the archive stores them. Tests that compare the list
    // without sorting it therefore also fix the order in which the documents were added.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        // The name belongs to the open archive, so it is copied into a QString before zip_close.
        const QString nome = QString::fromUtf8(st.name);
        EXPECT_FALSE(nome.contains(u'/')) << nome.toStdString();
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << nome.toStdString();
        r << nome;
    }
    zip_close(z);
    return r;
}

// The lone dash makes pdftotext write to standard output, and -layout keeps the columns of a
// report on one line. If the tool cannot run, the text is empty and a check that something is
// absent would pass by itself, so pair such a check with one for text that must be present.
QString textoPdfEnvio(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Does nothing unless QVR_CAPTURAS names a folder, so ordinary runs leave no images. grab()
// renders the widget itself and needs no visible screen.
void capturarEnvio(QWidget* w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

struct DespachoEnvio {
    QString destinatarios, assunto, mensagem;
    QStringList anexos;
    bool dialogo = false;
    int vezes = 0;
};

// Every test gets fresh temporary folders and a context whose dispatch writes into despacho. The
// dispatch captures this fixture, so a copy of ctx, such as the one handed to a window, must not
// be used after the test ends.
struct EnvioXml : ::testing::Test {
    QTemporaryDir programa, satLog, nfceLogs;
    platform::ScriptedMessageBox caixas;
    DespachoEnvio despacho;
    ContextoEnvio ctx;

    void SetUp() override
    {
        // The station matches the estacao of the parametros_nota row inserted below.
        funcoes::vParametrosEstacao = QStringLiteral("1");
        // The connection and its tables outlive a single test, so rows left by an earlier one
        // would enter the lists and change the expected archives. Tables not named here must be
        // cleared by the test that uses them, as the transport test does.
        sqlEnvio(QStringLiteral("DELETE FROM nota1"));
        sqlEnvio(QStringLiteral("DELETE FROM vendas2"));
        sqlEnvio(QStringLiteral("DELETE FROM vendas1"));
        sqlEnvio(QStringLiteral("DELETE FROM numeracao_inutilizada_nfce"));
        sqlEnvio(QStringLiteral("DELETE FROM parametros_nota"));
        QSqlQuery q(dbEnvio());
        // The subject is stored with blanks around it and the NF-e test expects it to be mailed
        // without them. The two log folders point to temporary directories, so the SAT and NFC-e
        // files written by a test disappear with it.
        q.prepare(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, contador_email, email_assunto, email_mensagem, "
                                 "emitente_nomefantasia, sat_log, nfce_logs, email_permitealterar_assunto) VALUES (1, 1, "
                                 "'contador@escritorio.com', ' Xmls do mês ', ' Segue ', 'Mercado Boa Vista', :s, :n, 'N')"));
        q.bindValue(QStringLiteral(":s"), satLog.path());
        q.bindValue(QStringLiteral(":n"), nfceLogs.path());
        ASSERT_TRUE(q.exec());
        ctx.db = dbEnvio();
        ctx.pastaPrograma = programa.path();
        // The parameters are read once, after the row exists. A test that changes parametros_nota
        // later has to read them again, or the context keeps the old values.
        ctx.parametros = LerParametrosEnvio(dbEnvio());
        // A fixed clock makes generated names predictable: 18/12/2026 at 10:00:00 becomes
        // RelatorioNFCE18122026100000.pdf in the NFC-e tests.
        ctx.agora = QDateTime(QDate(2026, 12, 18), QTime(10, 0));
        // Stands in for the mail dispatch: it records the call and returns true, so a result with
        // enviado set means here that the dispatch was reached, not that a message left. The old
        // count is read while the new value is being built, before the assignment replaces it.
        ctx.despachar = [this](const QString& d, const QString& a, const QString& m, const QStringList& anexos, int, bool dialogo) {
            despacho = {d, a, m, anexos, dialogo, despacho.vezes + 1};
            return true;
        };
    }
    // December 2026 with the given status and no store or customer set. A test that needs one sets
    // loja or cliente on the returned copy.
    FiltroEnvio periodo(StatusNotas s) const
    {
        FiltroEnvio f;
        f.de = QDate(2026, 12, 1);
        f.ate = QDate(2026, 12, 31);
        f.status = s;
        return f;
    }
};

}  // namespace

TEST_F(EnvioXml, NFeAllStatusesArchiveBothStoredXmls)
{
    // Row 1 is authorised and its XML has blanks around it, which must be gone in the archive. Row
    // 2 is cancelled and has both XMLs stored. Row 3 belongs to store 2 and its file name climbs
    // out of its folder.
    sqlEnvio(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, status, cancela, nome_arquivo, arquivo_transmitido, "
                       "arquivo_cancelado) VALUES "
                       "(1, 1, '2026-12-05', 'Autorizado o uso da NF-e', 'N', '3526-nfe.xml', ' <nfeProc>1</nfeProc> ', NULL), "
                       "(2, 1, '2026-12-06', 'NFe - Cancelada', 'S', '3527-nfe.xml', '<nfeProc>2</nfeProc>', '<procEvento>2</procEvento>'), "
                       "(3, 2, '2026-12-07', 'Autorizado o uso da NF-e', 'N', '../../fora-nfe.xml', '<nfeProc>3</nfeProc>', NULL)"));
    FiltroEnvio f = periodo(StatusNotas::Todas);
    f.loja = nfedesk::LojaNFe{1};
    const ResultadoEnvio r = EnviarXmlsNFe(ctx, f, QStringLiteral(" contador@escritorio.com "));
    ASSERT_TRUE(r.enviado) << r.recusa.toStdString();
    // The archive name carries both ends of the period as day, month and year: 01/12/2026 to
    // 31/12/2026 gives De_01122026ate_31122026.
    EXPECT_EQ(r.arquivo, QDir(programa.path()).filePath(QStringLiteral("NFe/ArquivosNFE_De_01122026ate_31122026.zip")));
    EXPECT_EQ(membrosZip(r.arquivo), (QStringList{QStringLiteral("3526-nfe.xml"), QStringLiteral("3527-nfe.xml")}));
    EXPECT_EQ(qvrtest::lerDoZip(r.arquivo, QStringLiteral("3526-nfe.xml")), QStringLiteral("<nfeProc>1</nfeProc>"));
    // For the cancelled note the member holds the cancellation event and not the authorised XML,
    // although the name is still the one in nome_arquivo.
    EXPECT_EQ(qvrtest::lerDoZip(r.arquivo, QStringLiteral("3527-nfe.xml")), QStringLiteral("<procEvento>2</procEvento>"));
    EXPECT_EQ(despacho.destinatarios, QStringLiteral("contador@escritorio.com"));
    EXPECT_EQ(despacho.assunto, QStringLiteral("Xmls do mês"));
    EXPECT_EQ(despacho.anexos, QStringList{r.arquivo});
    // the store's filter: store 2 alone, its name with folders kept inside the tree
    f.loja = nfedesk::LojaNFe{2};
    const ResultadoEnvio r2 = EnviarXmlsNFe(ctx, f, QStringLiteral("contador@escritorio.com"));
    EXPECT_EQ(membrosZip(r2.arquivo), QStringList{QStringLiteral("fora-nfe.xml")});
    // The folder part of ../../fora-nfe.xml is dropped. The file lands in the folder of its month
    // of issue, 202612 for 07/12/2026, and nothing appears in the program folder itself.
    EXPECT_FALSE(QFile::exists(QDir(programa.path()).filePath(QStringLiteral("fora-nfe.xml"))));
    EXPECT_TRUE(QFile::exists(QDir(programa.path()).filePath(QStringLiteral("Envio/NFe/gerados/202612/fora-nfe.xml"))));
    // "Exportar Xmls": each stored name once with its own extension, and the closing text spelt right
    QTemporaryDir pasta;
    // Back to store 1, because the export reads the same filter and would otherwise write the
    // document of store 2.
    f.loja = nfedesk::LojaNFe{1};
    caixas.clear();
    ExportarXmlsNFe(ctx, f, pasta.path());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Arquivos Gerados com Sucesso"));
    // The export tells the kinds apart by a prefix to the stored name. The cancelled note gives a
    // single file here, whereas a cancelled SAT sale exports two.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("NFeCancelada-3527-nfe.xml"), QStringLiteral("NFeTransmitida-3526-nfe.xml")}));
}

TEST_F(EnvioXml, NFeMissingFilesAskBeforeAnythingIsMailed)
{
    // Both rows have an empty arquivo_transmitido, so the database has no XML to offer and the
    // files on disk decide which note is missing.
    sqlEnvio(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, status, cancela, nome_arquivo, arquivo_transmitido) VALUES "
                       "(1, 1, '2026-12-05', 'Autorizado o uso da NF-e', 'N', '3526-nfe.xml', ''), "
                       "(2, 1, '2026-12-06', 'Autorizado o uso da NF-e', 'N', '3528-nfe.xml', '')"));
    // one of them is in the component's folder of its month: taken as it is
    const QString componente = QDir(programa.path()).filePath(QStringLiteral("NFe/arquivos/gerados/202612"));
    QDir().mkpath(componente);
    QFile f(QDir(componente).filePath(QStringLiteral("3528-nfe.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<nfeProc>do componente</nfeProc>");
    f.close();
    // The answer is queued before the call because the question is asked while EnviarXmlsNFe is
    // running; false declines to continue.
    caixas.answer(false);
    ResultadoEnvio r = EnviarXmlsNFe(ctx, periodo(StatusNotas::Todas), QStringLiteral("contador@escritorio.com"));
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(despacho.vezes, 0);
    ASSERT_EQ(caixas.count(), 2);
    // The notice names the full path where the file was looked for, one per line, each ending in a
    // line break. 3528 is not listed because it was found in that folder.
    EXPECT_EQ(caixas.shown()[0].text, kArquivosNaoEncontrados + u'\n' + QDir(componente).filePath(QStringLiteral("3526-nfe.xml")) + u'\n');
    EXPECT_EQ(caixas.shown()[1].text, kContinuar);
    // Yes: the rest goes
    caixas.clear();
    // The same rows with the question accepted: the note without a file is left out, and the
    // archive goes with the one that was found.
    caixas.answer(true);
    r = EnviarXmlsNFe(ctx, periodo(StatusNotas::Todas), QStringLiteral("contador@escritorio.com"));
    EXPECT_TRUE(r.enviado);
    EXPECT_EQ(membrosZip(r.arquivo), QStringList{QStringLiteral("3528-nfe.xml")});
    EXPECT_EQ(qvrtest::lerDoZip(r.arquivo, QStringLiteral("3528-nfe.xml")), QStringLiteral("<nfeProc>do componente</nfeProc>"));
}

// The context's interlocutor hears the refusal, the missing files and the question, and its answer
// decides the mailing; the boxes stay silent.
TEST_F(EnvioXml, TheContextsInterlocutorIsToldAndAsked)
{
    sqlEnvio(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, status, cancela, nome_arquivo, arquivo_transmitido) VALUES "
                            "(1, 1, '2026-12-05', 'Autorizado o uso da NF-e', 'N', '3526-nfe.xml', ''), "
                            "(2, 1, '2026-12-06', 'Autorizado o uso da NF-e', 'N', '3528-nfe.xml', '<nfeProc/>')"));
    using Tipo = platform::Interlocutor::Tipo;
    // tipos is the exact sequence of what the interlocutor must hear. A refused recipient ends the
    // run after one alert, so the yes prepared for that case is not asked for; a missing file
    // gives a notice and then the question.
    struct Caso {
        const char* nome;
        const char* destinatarios;
        bool sim;
        bool enviado;
        std::vector<Tipo> tipos;
    } casos[] = {
        {"recipients refused", "AB", true, false, {Tipo::Alerta}},
        {"missing file, declined", "contador@escritorio.com", false, false, {Tipo::Aviso, Tipo::Pergunta}},
        {"missing file, accepted", "contador@escritorio.com", true, true, {Tipo::Aviso, Tipo::Pergunta}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        platform::InterlocutorRoteiro quem;
        quem.responder(c.sim);
        // Each case works on a copy of the context, since the interlocutor lives for one iteration
        // and ctx must not keep a pointer to it.
        ContextoEnvio contexto = ctx;
        contexto.quem = &quem;
        // The dispatch count runs on across the cases, so each one compares it with its own
        // starting value.
        const int antes = despacho.vezes;
        const ResultadoEnvio r = EnviarXmlsNFe(contexto, periodo(StatusNotas::Todas), QString::fromLatin1(c.destinatarios));
        EXPECT_EQ(r.enviado, c.enviado);
        EXPECT_EQ(despacho.vezes - antes, c.enviado ? 1 : 0);
        std::vector<Tipo> tipos;
        for (const auto& f : quem.falas()) tipos.push_back(f.tipo);
        EXPECT_EQ(tipos, c.tipos);
        // A single utterance is the refusal of the recipients. Otherwise the question is the
        // second one, after the notice of the missing file.
        if (c.tipos.size() == 1) EXPECT_EQ(quem.textos(), std::vector<QString>{kEmailInvalido});
        else EXPECT_EQ(quem.falas()[1].texto, kContinuar);
    }
    EXPECT_EQ(caixas.count(), 0);
}

TEST_F(EnvioXml, RefusalsBeforeAnythingIsWritten)
{
    // Each case keeps its call in a lambda, so it runs inside the loop, after the boxes were
    // cleared, and the one box counted belongs to it. SetUp left the tables empty, so the
    // recipient cases also show that recipients are checked before the list.
    struct Caso {
        const char* nome;
        std::function<ResultadoEnvio()> correr;
        QString mensagem;
    } casos[] = {
        {"NF-e recipients", [&] { return EnviarXmlsNFe(ctx, periodo(StatusNotas::Todas), QStringLiteral("AB")); }, kEmailInvalido},
        {"NF-e empty list", [&] { return EnviarXmlsNFe(ctx, periodo(StatusNotas::Todas), QStringLiteral("a@b.com")); }, kNenhumaNota},
        {"SAT recipients", [&] { return EnviarXmlsSAT(ctx, periodo(StatusNotas::Todas), QStringLiteral("AB"), QStringLiteral("X")); },
         kEmailInvalido},
        {"SAT empty list",
         [&] { return EnviarXmlsSAT(ctx, periodo(StatusNotas::Todas), QStringLiteral("a@b.com"), QStringLiteral("X")); },
         kNenhumaNota},
        {"SAT folder missing",
         [&] {
             // The list is empty here too, yet the expected message is the one about the folder,
             // so the folder has to be checked before the rows are read. The copy keeps the
             // changed path out of the other cases.
             ContextoEnvio c = ctx;
             c.parametros.satLog = QDir(programa.path()).filePath(QStringLiteral("nao-existe"));
             return EnviarXmlsSAT(c, periodo(StatusNotas::Todas), QStringLiteral("a@b.com"), QStringLiteral("X"));
         },
         kSatLogAusente},
        {"NFC-e recipients", [&] { return EnviarXmlsNFCe(ctx, periodo(StatusNotas::Todas), QStringLiteral("AB"), {}); },
         kEmailInvalido},
        {"NFC-e empty list", [&] { return EnviarXmlsNFCe(ctx, periodo(StatusNotas::Todas), QStringLiteral("a@b.com"), {}); },
         kNenhumaNotaNFCe},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.clear();
        const ResultadoEnvio r = c.correr();
        EXPECT_FALSE(r.enviado);
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, c.mensagem);
    }
    EXPECT_EQ(despacho.vezes, 0);
}

TEST_F(EnvioXml, SATFilesReportAndTheSameListByCustomerOrPeriod)
{
    // Sale 501 has no CF-e number (0), so its file takes the sale number. 503 is cancelled, with
    // both XMLs stored. 504 is an NFC-e sale (np 'N') and must not appear in any SAT list, file or
    // report. All four belong to customer 7.
    sqlEnvio(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, codigo_cliente, nome_cliente, "
                       "total, xml_transmitido, xml_cancelado) VALUES "
                       "(501, 'S', 0, '2026-12-02', 2, 'S', 7, 'ANA', 10, '<CFe>501</CFe>', NULL), "
                       "(502, 'S', 880, '2026-12-03', 1, 'S', 7, 'ANA', 20, '<CFe>880</CFe>', NULL), "
                       "(503, 'S', 881, '2026-12-04', 1, 'N', 7, 'ANA', 30, '<CFe>881</CFe>', '<CFeCanc>881</CFeCanc>'), "
                       "(504, 'N', 77, '2026-12-04', 1, 'S', 7, 'ANA', 40, '<nfeProc/>', NULL)"));
    const ResultadoEnvio r =
        EnviarXmlsSAT(ctx, periodo(StatusNotas::Todas), QStringLiteral("contador@escritorio.com"),
                      QStringLiteral("Compactar e Enviar Xmls das NFe Por Email"));
    ASSERT_TRUE(r.enviado) << r.recusa.toStdString();
    // The names are compared character by character, including the blank in "Caixa 1CFe-880.xml",
    // which the exported file of the same sale does not have. The cancelled sale contributes its
    // cancellation alone.
    EXPECT_EQ(membrosZip(r.arquivo), (QStringList{QStringLiteral("Caixa2CFe-501.xml"), QStringLiteral("Caixa 1CFe-880.xml"),
                                              QStringLiteral("Caixa1CFeCancelado-881.xml")}));
    EXPECT_TRUE(QFile::exists(QDir(satLog.path()).filePath(QStringLiteral("Transmitidas/01122026ate_31122026/Caixa2CFe-501.xml"))));
    // The SAT mailing attaches the report beside the archive, so there are two attachments; the
    // NFC-e package carries its report as a member instead.
    ASSERT_EQ(despacho.anexos.size(), 2);
    EXPECT_EQ(despacho.anexos[1], QDir(programa.path()).filePath(QStringLiteral("RelatorioVendas_De_01122026ate_31122026.pdf")));
    const QString pdf = textoPdfEnvio(despacho.anexos[1]);
    EXPECT_TRUE(pdf.contains(QStringLiteral("Compactar e Enviar Xmls das NFe Por Email"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Período De: 01/12/2026"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("880")));
    // Absence is tested on values unique to the excluded sales: 881 is the number of the cancelled
    // one, and 40,00 the total of the NFC-e sale.
    EXPECT_FALSE(pdf.contains(QStringLiteral("881")));  // cancelled
    EXPECT_FALSE(pdf.contains(QStringLiteral("40,00")));  // an NFC-e sale is not a SAT one

    // one choice shows one list whatever reloaded it
    for (StatusNotas s : {StatusNotas::Transmitidas, StatusNotas::Canceladas, StatusNotas::Todas}) {
        // Every sale inserted belongs to customer 7, and 0 means no customer filter, so both lists
        // must hold the same numbers in the same order for each status.
        auto numeros = [&](int cliente) {
            FiltroEnvio f = periodo(s);
            f.cliente = cliente;
            QSqlQuery q(dbEnvio());
            ListaSAT(q, f);
            QStringList n;
            while (q.next()) n << q.value(QStringLiteral("numero")).toString();
            return n;
        };
        EXPECT_EQ(numeros(7), numeros(0));
    }
    // the export
    QTemporaryDir pasta;
    caixas.clear();
    ExportarXmlsSAT(ctx, periodo(StatusNotas::Todas), pasta.path());
    EXPECT_EQ(caixas.last().text, kArquivosGerados);
    // The export writes both XMLs of the cancelled sale, hence four files for three sales. The
    // name order is case-sensitive, which puts CFeCancelado before Caixa1CFe.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("CFeCancelado-881.xml"), QStringLiteral("Caixa1CFe-880.xml"),
                           QStringLiteral("Caixa1CFe-881.xml"), QStringLiteral("Caixa2CFe-501.xml")}));
}

TEST_F(EnvioXml, NFCeVoidedRangeReportAndExport)
{
    // The stored XMLs decide the status. 601 has a transmitted XML, 602 also a cancellation, and
    // 603 just the generated one, which is why it is listed as GERADA but has no file in the
    // package.
    sqlEnvio(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, codigo_cliente, nome_cliente, "
                       "xml_gerado, xml_transmitido, xml_cancelado) VALUES "
                       "(601, 'N', 90, '2026-12-02', 1, 'S', 0, '', '<NFe/>', '<nfeProc>90</nfeProc>', NULL), "
                       "(602, 'N', 91, '2026-12-03', 1, 'N', 0, '', '<NFe/>', '<nfeProc>91</nfeProc>', '<procEvento>91</procEvento>'), "
                       "(603, 'N', 92, '2026-12-03', 1, 'S', 0, '', '<NFe/>', NULL, NULL)"));
    sqlEnvio(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, qtd, valor_un, valor_total, cfop) VALUES "
                       "(601, 1, 'ARROZ', 1, 12.5, 12.5, '5102')"));
    sqlEnvio(QStringLiteral("INSERT INTO numeracao_inutilizada_nfce (numero_inicio, numero_fim, xml, data) VALUES "
                       "(101, 105, '<procInutNFe>101</procInutNFe>', '2026-12-10 09:00')"));
    QSqlQuery q(dbEnvio());
    ListaNFCe(q, periodo(StatusNotas::Todas));
    QStringList linhas;
    while (q.next())
        linhas << q.value(QStringLiteral("numero_cfe")).toString() + u'-' + q.value(QStringLiteral("numero_cfe_fim")).toString() +
                      u':' + q.value(QStringLiteral("status")).toString();
    // A sale has 0 as the end of its range, while a voided range shows both ends, as in 101-105.
    // The ranges come from their own table and follow the sales in the list.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("90-0:TRANSMITIDA"), QStringLiteral("91-0:CANCELADA"),
                                   QStringLiteral("92-0:GERADA"), QStringLiteral("101-105:INUTILIZADA")}));

    // the export: no recipient, nothing mailed, the report inside
    QTemporaryDir pasta;
    // An empty recipient together with a folder means export: the archive is written there and the
    // dispatch is not called, so enviado stays false even though the run succeeded.
    const ResultadoEnvio r = EnviarXmlsNFCe(ctx, periodo(StatusNotas::Todas), QString(), pasta.path());
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(despacho.vezes, 0);
    EXPECT_EQ(r.arquivo, QDir(pasta.path()).filePath(QStringLiteral("ArquivosNFCe_De_01122026ate_31122026.zip")));
    EXPECT_EQ(membrosZip(r.arquivo), (QStringList{QStringLiteral("CFe-90.xml"), QStringLiteral("CFeCancelado-91.xml"),
                                              QStringLiteral("CFeInutilizada-101_105.xml"),
                                              QStringLiteral("RelatorioNFCE18122026100000.pdf")}));
    EXPECT_EQ(qvrtest::lerDoZip(r.arquivo, QStringLiteral("CFeInutilizada-101_105.xml")), QStringLiteral("<procInutNFe>101</procInutNFe>"));
    const QString pdf = textoPdfEnvio(r.relatorio);
    // The report gets its figures from the items in vendas2: CFOP 5102 and 12.5, printed as 12,50.
    EXPECT_TRUE(pdf.contains(QStringLiteral("5102"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("12,50"))) << pdf.toStdString();
    // sending: the same archive in the program folder, mailed
    const ResultadoEnvio e = EnviarXmlsNFCe(ctx, periodo(StatusNotas::Inutilizadas), QStringLiteral("c@x.com"), {});
    EXPECT_TRUE(e.enviado);
    EXPECT_EQ(despacho.anexos, QStringList{QDir(programa.path()).filePath(QStringLiteral("ArquivosNFCe_De_01122026ate_31122026.zip"))});
    // The archive has the same file name for every status of a period, so its members are what
    // shows that the filter was applied: the voided range is in, the transmitted note is out.
    EXPECT_TRUE(membrosZip(e.arquivo).contains(QStringLiteral("CFeInutilizada-101_105.xml")));
    EXPECT_FALSE(membrosZip(e.arquivo).contains(QStringLiteral("CFe-90.xml")));
}

// Two stations' series (or two stores) reach the same NFC-e number: the package holds both documents,
// and a range voided twice goes once.
TEST_F(EnvioXml, NFCeOfOneNumberInTwoSeriesBothReachThePackage)
{
    // Numbers 15 and 16 each exist at stations 1 and 2 with different XML, once as transmitted
    // notes and once as cancelled ones, so both kinds of file name collide.
    sqlEnvio(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, codigo_cliente, nome_cliente, "
                       "xml_gerado, xml_transmitido, xml_cancelado) VALUES "
                       "(701, 'N', 15, '2026-12-02', 1, 'S', 0, '', '<NFe/>', '<nfeProc>serie1-15</nfeProc>', NULL), "
                       "(702, 'N', 15, '2026-12-02', 2, 'S', 0, '', '<NFe/>', '<nfeProc>serie2-15</nfeProc>', NULL), "
                       "(703, 'N', 16, '2026-12-03', 1, 'N', 0, '', '<NFe/>', '<nfeProc>serie1-16</nfeProc>', '<procEvento>s1-16</procEvento>'), "
                       "(704, 'N', 16, '2026-12-03', 2, 'N', 0, '', '<NFe/>', '<nfeProc>serie2-16</nfeProc>', '<procEvento>s2-16</procEvento>')"));
    sqlEnvio(QStringLiteral("INSERT INTO numeracao_inutilizada_nfce (numero_inicio, numero_fim, xml, data) VALUES "
                       "(101, 105, '<procInutNFe>101</procInutNFe>', '2026-12-10 09:00'), "
                       "(101, 105, '<procInutNFe>101</procInutNFe>', '2026-12-10 09:01')"));
    QTemporaryDir pasta;
    const ResultadoEnvio r = EnviarXmlsNFCe(ctx, periodo(StatusNotas::Todas), QString(), pasta.path());
    // enviado is false for an export, so the path of the archive is what tells whether there is
    // anything to inspect.
    ASSERT_FALSE(r.arquivo.isEmpty()) << r.recusa.toStdString();
    QStringList membros = membrosZip(r.arquivo);
    // Sorted because which of the two documents takes the plain name and which the " (2)" is not
    // fixed by this test. The contents are sorted below for the same reason: what matters is that
    // all four are there.
    membros.sort();
    EXPECT_EQ(membros, (QStringList{QStringLiteral("CFe-15 (2).xml"), QStringLiteral("CFe-15.xml"),
                                    QStringLiteral("CFeCancelado-16 (2).xml"), QStringLiteral("CFeCancelado-16.xml"),
                                    QStringLiteral("CFeInutilizada-101_105.xml"), QStringLiteral("RelatorioNFCE18122026100000.pdf")}));
    QStringList conteudos;
    for (const char* m : {"CFe-15.xml", "CFe-15 (2).xml", "CFeCancelado-16.xml", "CFeCancelado-16 (2).xml"})
        conteudos << qvrtest::lerDoZip(r.arquivo, QLatin1String(m));
    conteudos.sort();
    EXPECT_EQ(conteudos, (QStringList{QStringLiteral("<nfeProc>serie1-15</nfeProc>"), QStringLiteral("<nfeProc>serie2-15</nfeProc>"),
                                      QStringLiteral("<procEvento>s1-16</procEvento>"), QStringLiteral("<procEvento>s2-16</procEvento>")}));
    // the folder beside the archive holds the same two files, and a second run gives the same package
    EXPECT_EQ(QDir(nfceLogs.filePath(QStringLiteral("Transmitidas/01122026ate_31122026"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("CFe-15 (2).xml"), QStringLiteral("CFe-15.xml")}));
    // The files of the first run are still in the folder. They must not count as collisions, or
    // the second run would number the documents further and the package would change each time it
    // is made.
    const ResultadoEnvio de_novo = EnviarXmlsNFCe(ctx, periodo(StatusNotas::Todas), QString(), pasta.path());
    QStringList outra = membrosZip(de_novo.arquivo);
    outra.sort();
    EXPECT_EQ(outra, membros);
}

TEST_F(EnvioXml, TheWindowsByTheirMenuClasses)
{
    // Dated today because the windows open on the current day; the fixture's fixed clock does not
    // reach the date fields.
    sqlEnvio(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, codigo_cliente, nome_cliente, "
                       "xml_gerado, xml_transmitido, xml_cancelado) VALUES "
                       "(601, 'N', 90, CURRENT_DATE, 1, 'S', 0, '', '<NFe/>', '<nfeProc>90</nfeProc>', NULL), "
                       "(602, 'N', 91, CURRENT_DATE, 1, 'N', 0, '', '<NFe/>', '<nfeProc>91</nfeProc>', '<procEvento>91</procEvento>')"));
    sqlEnvio(QStringLiteral("INSERT INTO numeracao_inutilizada_nfce (numero_inicio, numero_fim, xml, data) VALUES "
                       "(101, 105, '<procInutNFe>101</procInutNFe>', CURRENT_TIMESTAMP)"));
    // The menu classes have to be registered before Criar can build them by name. The callback
    // hands each window the test connection.
    RegistrarFormulariosEnvioXml([] { return dbEnvio(); }, {});
    auto* w = qobject_cast<FrmEnviaXmls*>(shell::Formularios().Criar(QStringLiteral("TFrmEnviaXmlsNFCe")).widget);
    ASSERT_NE(w, nullptr);
    // The context is replaced before the window is shown, so its mailing and export use the
    // temporary folders and the recording dispatch.
    w->Contexto() = ctx;
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Compactar e Enviar Xmls das NFCe Por Email"));
    EXPECT_EQ(w->destinatarios->text(), QStringLiteral("CONTADOR@ESCRITORIO.COM"));
    EXPECT_EQ(w->cliente->text(), QStringLiteral("TODOS"));
    EXPECT_EQ(w->lista->rowCount(), 3);
    EXPECT_EQ(w->lista->item(2, 2)->text(), QStringLiteral("101"));
    EXPECT_EQ(w->lista->item(2, 3)->text(), QStringLiteral("105"));
    // Row 1 is the cancelled note, marked by a coloured background and bold type.
    EXPECT_EQ(w->lista->item(1, 0)->background().color(), QColor(255, 128, 128));
    EXPECT_TRUE(w->lista->item(1, 0)->font().bold());
    // The width is measured with the item's own font, as the bold text of the cancelled row needs
    // more room than the table's normal font would suggest.
    for (int c : {0, 6})  // the date and the status read whole
        EXPECT_GE(w->lista->columnWidth(c), QFontMetrics(w->lista->item(1, c)->font()).horizontalAdvance(w->lista->item(1, c)->text()))
            << c;
    capturarEnvio(w, QStringLiteral("envio_xml_nfce"));
    w->status->setCurrentText(QStringLiteral("Canceladas"));
    EXPECT_EQ(w->lista->rowCount(), 1);
    w->status->setCurrentText(QStringLiteral("Todas"));
    EXPECT_EQ(w->lista->rowCount(), 3);
    // Enter moves to the next control
    w->de->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the window, not to the date field, so the window's own handling must move
    // the focus.
    QCoreApplication::sendEvent(w, &enter);
    EXPECT_NE(w->focusWidget(), w->de);
    // the voided row is not consulted
    caixas.clear();
    w->ConsultarLinha(2);
    EXPECT_EQ(caixas.last().text, kInutilizadaSemConsulta);
    // a code that does not exist
    caixas.clear();
    w->codigo->setText(QStringLiteral("999999"));
    w->CodigoAlterado();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado"));
    // A failed search leaves the customer filter as it was, on everyone.
    EXPECT_EQ(w->cliente->text(), QStringLiteral("TODOS"));
    // "AB": refused, the focus on the recipients, the button enabled
    w->destinatarios->setText(QStringLiteral("AB"));
    caixas.clear();
    w->enviar->click();
    EXPECT_EQ(caixas.last().text, kEmailInvalido);
    EXPECT_TRUE(w->enviar->isEnabled());
    // the export through the folder chosen
    QTemporaryDir pasta;
    // The folder is supplied by a replaceable function, so the click runs without a dialog waiting
    // for a user. It reads pasta by reference, which must live until the click returns.
    w->escolherPasta = [&] { return pasta.path(); };
    w->exportar->click();
    EXPECT_EQ(w->exportar->text(), QStringLiteral("Exportar Xmls"));
    EXPECT_TRUE(QFile::exists(w->UltimoResultado().arquivo));
    QPointer<QWidget> vivo(w);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &esc);
    // Deferred deletions wait for an event loop, which a test does not run, so they are delivered
    // by hand. The QPointer becomes null once the window is really destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivo.isNull());  // freed on close

    // NF-e and SAT by their captions and statuses
    struct Caso {
        TipoEnvio tipo;
        QString caption, primeiro;
    } casos[] = {{TipoEnvio::NFe, QStringLiteral("Envio de XMLs por Email"), QStringLiteral("Transmitidas")},
                 {TipoEnvio::SAT, QStringLiteral("Compactar e Enviar Xmls das NFe Por Email"), QStringLiteral("Transmitidas")}};
    for (const Caso& c : casos) {
        auto* f = qobject_cast<FrmEnviaXmls*>(
            shell::Formularios().Criar(c.tipo == TipoEnvio::NFe ? QStringLiteral("TFrmEnviaXmlsNFe") : QStringLiteral("TFrmEnviaXmlsSAT")).widget);
        ASSERT_NE(f, nullptr);
        f->show();
        EXPECT_EQ(f->windowTitle(), c.caption);
        EXPECT_EQ(f->status->currentText(), c.primeiro);
        EXPECT_EQ(f->de->date(), QDate::currentDate());
        capturarEnvio(f, QStringLiteral("envio_xml_%1").arg(int(c.tipo)));
        f->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

const qvrtest::TestCerts& certsEnvio()
{
    // The process number in the path gives test programs running at the same time separate
    // certificate folders.
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-envioxml-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

struct ServidorEnvio {
    qvrtest::SmtpStandin s{[] {
        qvrtest::SmtpStandinOptions o;
        o.certFile = certsEnvio().serverCert;
        o.keyFile = certsEnvio().serverKey;
        return o;
    }()};
    ServidorEnvio()
    {
        // Started first, since the port it reports is written to the parameters below.
        s.start();
        // The client verifies the server's certificate, so the test authority that signed it is
        // set as the trusted one.
        platform::Settings::setValue(QStringLiteral("Email"), QStringLiteral("ArquivoCA"),
                                     QString::fromStdString(certsEnvio().caCert));
        QSqlQuery q(dbEnvio());
        q.prepare(QStringLiteral("UPDATE parametros_nota SET email_host = '127.0.0.1', email_user = 'loja@example.com', "
                                 "email_pass = :s, email_port = :p, email_ssl = 1"));
        // The password is stored in protected form, as the mailing code reads it from this column.
        q.bindValue(QStringLiteral(":s"), platform::Segredos::proteger(QStringLiteral("segredo")));
        q.bindValue(QStringLiteral(":p"), s.port());
        EXPECT_TRUE(q.exec());
    }
};

}  // namespace

TEST_F(EnvioXml, SATSendThroughTheDispatchAndItsButton)
{
    ServidorEnvio servidor;
    sqlEnvio(QStringLiteral("INSERT INTO vendas1 (numero, np, numero_cfe, emissao, estacao, lancado, xml_transmitido) VALUES "
                       "(501, 'S', 880, CURRENT_DATE, 1, 'S', '<CFe>880</CFe>')"));
    auto* w = new FrmEnviaXmls(TipoEnvio::SAT, dbEnvio());
    w->Contexto().pastaPrograma = programa.path();
    w->show();
    ASSERT_EQ(w->lista->rowCount(), 1);
    // refused by the server: the button comes back
    qvrtest::SmtpScript recusa;
    recusa.refuseDataCode = 554;
    servidor.s.setScript(recusa);
    w->enviar->click();
    // enviado is already true although the server will refuse the message: it says the mailing was
    // handed over. The outcome arrives later in a message box, which is why the test waits before
    // looking at the button and the text.
    EXPECT_TRUE(w->UltimoResultado().enviado);
    ASSERT_TRUE(UFuncoesGerais::AguardarEnvios(20000));
    EXPECT_TRUE(w->enviar->isEnabled());
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Erro no Envio do email : ")));
    // accepted: both attachments reach the server
    servidor.s.setScript({});
    w->enviar->click();
    ASSERT_TRUE(UFuncoesGerais::AguardarEnvios(20000));
    // The refused attempt is not counted as a message, so the accepted one is the first, at index
    // 0.
    ASSERT_TRUE(servidor.s.waitForMessages(1, std::chrono::seconds(10)));
    const std::string dados = servidor.s.messages().at(0).data;
    EXPECT_NE(dados.find("ArquivosSAT_De_"), std::string::npos);
    EXPECT_NE(dados.find("RelatorioVendas_De_"), std::string::npos);
    // the accountant is named in the header, not in the envelope alone; the typed text is plain text
    const QString cabecalhos = QString::fromStdString(dados.substr(0, dados.find("\r\n\r\n"))).toLower();
    ASSERT_EQ(servidor.s.messages().at(0).rcptTo.size(), 1u);
    // Compared in lower case because the recipients field shows the address in capitals.
    EXPECT_EQ(QString::fromStdString(servidor.s.messages().at(0).rcptTo[0]).toLower(), QStringLiteral("contador@escritorio.com"));
    EXPECT_TRUE(cabecalhos.contains(QStringLiteral("\r\nto: <contador@escritorio.com>"))) << dados.substr(0, 600);
    EXPECT_NE(dados.find("Content-Type: text/plain; charset=\"UTF-8\""), std::string::npos) << dados.substr(0, 900);
    EXPECT_EQ(dados.find("Content-Type: text/html"), std::string::npos);
    EXPECT_TRUE(w->enviar->isEnabled());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Email enviado com sucesso!"));
    w->close();

    // the promotion: "Selecione o Mês" finds nobody; three customers, one message with three blind copies
    sqlEnvio(QStringLiteral("DELETE FROM clientes WHERE codigo BETWEEN 94000 AND 94999"));
    // Clears the address of all other customers, so exactly the three inserted next can receive
    // the promotion.
    sqlEnvio(QStringLiteral("UPDATE clientes SET email = NULL"));
    sqlEnvio(QStringLiteral("INSERT INTO clientes (codigo, nome, email, nascimento) VALUES (94001, 'A', 'a@example.com', '1990-05-01'), "
                       "(94002, 'B', 'b@example.com', '1990-06-01'), (94003, 'C', 'c@example.com', '1990-07-01')"));
    auto* p = new UFuncoesGerais::TFrmEnviaPromocaoEmail(dbEnvio());
    p->show();
    EXPECT_EQ(p->assunto->text(), QStringLiteral("Promoção - Mercado Boa Vista"));
    EXPECT_FALSE(p->mes->isEnabled());
    p->aniversariantes->setChecked(true);
    EXPECT_TRUE(p->mes->isEnabled());
    // The month list is still on its prompt, so the birthday filter matches nobody and the button
    // must come back after the refusal.
    caixas.clear();
    p->enviar->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum Cliente com Email Cadastrado"));
    EXPECT_TRUE(p->enviar->isEnabled());
    p->todos->setChecked(true);
    // Attaches the report that the SAT mailing above left in the program folder, so this step
    // depends on that one having run. Its name carries today as both ends of the period, the dates
    // the window opened with.
    p->escolherAnexo = [&] { return QDir(programa.path()).filePath(QStringLiteral("RelatorioVendas_De_") + TextoPeriodo(QDate::currentDate(), QDate::currentDate()) + QStringLiteral(".pdf")); };
    p->inserirAnexo->click();
    EXPECT_EQ(p->anexos->count(), 1);
    capturarEnvio(p, QStringLiteral("promocao"));
    p->enviar->click();
    ASSERT_TRUE(UFuncoesGerais::AguardarEnvios(20000));
    ASSERT_TRUE(servidor.s.waitForMessages(2, std::chrono::seconds(10)));
    const auto m = servidor.s.messages().back();
    // All three addresses are in the envelope of one message, and the next check makes sure that
    // the data does not show them.
    EXPECT_EQ(m.rcptTo, (std::vector<std::string>{"a@example.com", "b@example.com", "c@example.com"}));
    EXPECT_EQ(m.data.find("<a@example.com>"), std::string::npos) << m.data.substr(0, 400);  // the customers stay blind to each other
    EXPECT_TRUE(p->enviar->isEnabled());
    EXPECT_EQ(caixas.last().text, UFuncoesGerais::TextoResultadoLotes(3, 0, {}));
    p->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(EnvioXml, TransportArchivesHoldExactlyTheListedDocumentsAndReachTheServer)
{
    // SetUp does not touch the CT-e tables, so they are emptied here, the dependent ones before
    // cte.
    sqlEnvio(QStringLiteral("DELETE FROM cte_notas_referenciadas"));
    sqlEnvio(QStringLiteral("DELETE FROM cte_componentes"));
    sqlEnvio(QStringLiteral("DELETE FROM cte_unidades"));
    sqlEnvio(QStringLiteral("DELETE FROM cte"));
    sqlEnvio(QStringLiteral("DELETE FROM clientes WHERE codigo IN (95001, 95002)"));
    sqlEnvio(QStringLiteral("INSERT INTO clientes (codigo, nome) VALUES (95001, 'REMETENTE'), (95002, 'EXPEDIDOR')"));
    // Row 1 is authorised, with blanks around its XML; row 2 is cancelled with both XMLs; row 3 is
    // generated and has none; row 4 was issued the day before the period begins. Only the first
    // two may reach the archive.
    sqlEnvio(QStringLiteral(
        "INSERT INTO cte (numero, emissao, status, cstat, cancelado, codigo_remetente, codigo_expedidor, arquivo_transmitido, "
        "arquivo_cancelado) VALUES "
        "(1, '2026-12-05', 'Autorizado o uso do CT-e', 100, 'N', 95001, NULL, ' <cteProc>1</cteProc> ', NULL), "
        "(2, '2026-12-06', 'CTe - Cancelado', 100, 'S', NULL, 95002, '<cteProc>2</cteProc>', '<procEventoCTe>2</procEventoCTe>'), "
        "(3, '2026-12-07', 'Gerado', 0, 'N', 95001, NULL, NULL, NULL), "
        "(4, '2026-11-30', 'Autorizado o uso do CT-e', 100, 'N', 95001, NULL, '<cteProc>4</cteProc>', NULL)"));
    const ResultadoEnvio r = EnviarXmlsTransporte(ctx, DocumentoTransporte::CTe, periodo(StatusNotas::Todas),
                                                  QStringLiteral("contador@escritorio.com"));
    ASSERT_TRUE(r.enviado) << r.recusa.toStdString();
    EXPECT_EQ(r.arquivo, QDir(programa.path()).filePath(QStringLiteral("ArquivosCTe_De_01122026ate_31122026.zip")));
    EXPECT_EQ(membrosZip(r.arquivo), (QStringList{QStringLiteral("CTe-1.xml"), QStringLiteral("CTeCancelado-2.xml")}));
    EXPECT_EQ(qvrtest::lerDoZip(r.arquivo, QStringLiteral("CTe-1.xml")), QStringLiteral("<cteProc>1</cteProc>"));
    EXPECT_TRUE(QFile::exists(QDir(programa.path()).filePath(QStringLiteral("CTe/Cancelados/01122026ate_31122026/CTeCancelado-2.xml"))));
    // a customer of a CT-e is any of its parties
    FiltroEnvio f = periodo(StatusNotas::Todas);
    // Customer 95002 is the expedidor of CT-e 2 and has no part in CT-e 1, so a filter on the
    // sender alone would find nothing.
    f.cliente = 95002;
    const ResultadoEnvio r2 = EnviarXmlsTransporte(ctx, DocumentoTransporte::CTe, f, QStringLiteral("contador@escritorio.com"));
    EXPECT_EQ(membrosZip(r2.arquivo), QStringList{QStringLiteral("CTeCancelado-2.xml")});
    // refusals: a recipient of two characters; an empty list
    EXPECT_EQ(EnviarXmlsTransporte(ctx, DocumentoTransporte::CTe, periodo(StatusNotas::Todas), QStringLiteral("ab")).recusa,
              kEmailInvalido);
    // Three characters are enough to pass the recipient check that stopped "ab", so this call gets
    // as far as the empty list.
    EXPECT_EQ(EnviarXmlsTransporte(ctx, DocumentoTransporte::MDFe, periodo(StatusNotas::Todas), QStringLiteral("abc")).recusa,
              kNenhumMDFe);
    // the window of the menu's class lists the same rows
    RegistrarFormulariosEnvioXml([] { return dbEnvio(); }, {});
    auto* w = qobject_cast<FrmEnviaXmls*>(shell::Formularios().Criar(QStringLiteral("TFrmEnviaXmlsCTe")).widget);
    ASSERT_NE(w, nullptr);
    w->de->setDate(QDate(2026, 12, 1));
    w->ate->setDate(QDate(2026, 12, 31));
    w->status->setCurrentText(QStringLiteral("Todas"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Compactar e Enviar Xmls dos CTes Por Email"));
    ASSERT_EQ(w->lista->rowCount(), 2);
    EXPECT_EQ(w->lista->item(1, 4)->text(), QStringLiteral("CTe - Cancelado"));
    // isHidden reports that the button was hidden explicitly. Testing isVisible would prove
    // nothing, since it is false for every child of a window not yet shown.
    EXPECT_TRUE(w->exportar->isHidden());
    capturarEnvio(w, QStringLiteral("envio_xml_cte"));
    w->close();

    // the MDF-e files under names of their own, mailed through the dispatch to the SMTP stand-in
    sqlEnvio(QStringLiteral("DELETE FROM mdfe_documentos"));
    sqlEnvio(QStringLiteral("DELETE FROM mdfe"));
    // A closed MDF-e is still a transmitted one: it must be found under Transmitidas.
    sqlEnvio(QStringLiteral("INSERT INTO mdfe (numero, emissao, status, cstat, cancelado, encerrado, arquivo_transmitido) VALUES "
                            "(7, '2026-12-10', 'MDFe - Encerrado', 100, 'N', 'S', '<mdfeProc>7</mdfeProc>')"));
    ServidorEnvio servidor;
    // The real dispatch takes the place of the recording one, and the parameters are read again
    // because ServidorEnvio has just changed the host, port and password in the table.
    ctx.despachar = DespachoPadrao(dbEnvio());
    ctx.parametros = LerParametrosEnvio(dbEnvio());
    const ResultadoEnvio m = EnviarXmlsTransporte(ctx, DocumentoTransporte::MDFe, periodo(StatusNotas::Transmitidas),
                                                  QStringLiteral("contador@escritorio.com"));
    ASSERT_TRUE(m.enviado) << m.recusa.toStdString();
    EXPECT_EQ(membrosZip(m.arquivo), QStringList{QStringLiteral("MDFe-7.xml")});
    ASSERT_TRUE(UFuncoesGerais::AguardarEnvios(20000));
    ASSERT_TRUE(servidor.s.waitForMessages(1, std::chrono::seconds(10)));
    EXPECT_NE(servidor.s.messages().at(0).data.find("ArquivosMDFe_De_01122026ate_31122026.zip"), std::string::npos);
}
