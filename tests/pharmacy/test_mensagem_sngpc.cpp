// The health agency's messages from a real database: the exact bytes of a small period and of an
// initial inventory, each passing xmllint with the shipped schema set; the file names; the zip read
// back (one Deflate entry under the bare name); the hashes equal md5sum's; what the set refuses is
// refused before anything is written, naming the movement.
#include "apoio_farmacia.h"
#include "pharmacy/sngpc/mensagem_sngpc.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "support/disco_cheio.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <optional>

using namespace farmacia::sngpc;

using namespace farmaciatest;

namespace {


// Fills the pharmacy tables with known movements or stock, builds a message from them and compares
// the result with literals and with what outside programs say. Data runs one way: sql() sets up
// the rows, MontarMovimento or MontarInventario turns them into a Mensagem, and Gravar writes its
// XML and zip into a temporary folder. The tests share one database, so those that build a message
// first empty the tables, directly or through periodo(). The small helpers below run a command or
// open an archive, so that the written files are judged by something other than the code that
// wrote them.
void limparSngpc()
{
    // Item rows go before their header rows, an order that holds even where a foreign key ties the
    // two. Only station 91 is removed from parametros_nota, so settings of other stations survive.
    sql(QStringLiteral("DELETE FROM entrada2_sngpc; DELETE FROM entrada1_sngpc; DELETE FROM vendas2_sngpc; "
                       "DELETE FROM vendas1_sngpc; DELETE FROM perdas; DELETE FROM inventario; "
                       "DELETE FROM parametros_nota WHERE estacao = 91"));
    // The CNPJ and CPF are stored with punctuation on purpose: the expected messages carry digits
    // only, so 11.222.333/0001-81 has to come out as 11222333000181.
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, cpf_responsavel, email_transmissao) "
                       "VALUES (91, 2, '11.222.333/0001-81', '123.456.789-09', 'farmaceutico@exemplo.com.br')"));
}

// Station 91 and store 2 must match the row limparSngpc() inserts, so call this only after it or
// after periodo().
Emitente emitente() { return LerEmitente(conexao(), 91, 2); }

// A period of each kind: one posted entry of two items, one recorded; a sale with a patient and one
// without; a posted loss, one recorded and one after the period.
void periodo()
{
    limparSngpc();
    // The rows sit on the edges of 1 to 7 December. Entry 10 has an invoice of 30 November but was
    // received on the 1st, so the receipt date decides; sale 57 is on the 7th, so both ends are
    // included; loss 5, on the 8th, falls outside. Entry 11 and loss 4 have lancado 'N' and stay
    // out. That leaves one entry, two sales and one loss. Changing a row here means changing
    // kMovimento too.
    sql(QStringLiteral(
        "INSERT INTO entrada1_sngpc (lancamento, numeronotafiscal, datanotafiscal, cnpj, dta_recebe, lancado) VALUES "
        "(10, 4567, '2026-11-30', '22.333.444/0001-90', '2026-12-01', 'S'), "
        "(11, 4568, '2026-12-02', '22.333.444/0001-90', '2026-12-03', 'N');"
        "INSERT INTO entrada2_sngpc (lancamento, nrm, lote, quantidade, un, classe_terapeutica) VALUES "
        "(10, '1.0047.0125.001-3', 'AB-12/3', 10, 1, 1), (10, '1004701260014', 'L2', 2, 2, 2), "
        "(11, '1004701260014', 'L2', 5, 2, 2);"
        "INSERT INTO vendas1_sngpc (lancamento, tipo_receita, numero_receita, data_prescricao, nome_prescritor, "
        "nro_reg_profissional, conselho_profissional, uf_conselho, uso_medicamento, nome_comprador, tipo_doc_comprador, "
        "nro_doc_comprador, orgao_exp_docto, uf_emissao_docto, data_venda, lancado, paciente, idade, unidade_idade, sexo, "
        "cid10) VALUES "
        "(57, 5, 'R-99', '2026-12-05', 'JOSÉ DA SILVA', 12345, 'CRM', 'SP', 1, 'MARIA CONCEIÇÃO', 2, '12.345.678-9', "
        "'SSP', 'SP', '2026-12-07', 'S', 'MARIA CONCEIÇÃO', 30, 1, 2, 'J01'), "
        "(58, 1, 'R-100', '2026-12-01', 'ANA €', 777, 'CRO', 'RJ', 1, 'PEDRO', 2, '999', 'SSP', 'RJ', '2026-12-02', 'S', "
        "NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO vendas2_sngpc (lancamento, nrm, lote, qtd, uso_prolongado, un) VALUES "
        "(57, '1.0047.0125.001-3', 'AB-12/3', 1, 'N', 1), (58, '1004701260014', 'L2', 2, 'S', 2);"
        "INSERT INTO perdas (lancamento, nrm, lote, qtd, data_perda, motivo_perda, lancado, un) VALUES "
        "(3, '1004701250013', 'AB-12/3', 1, '2026-12-04', 2, 'S', 1), "
        "(4, '1004701250013', 'AB-12/3', 1, '2026-12-04', 2, 'N', 1), "
        "(5, '1004701250013', 'AB-12/3', 1, '2026-12-08', 3, 'S', 1)"));
}

// What periodo() must yield, byte for byte. Registration and document numbers lose their
// punctuation, and numeroNotificacaoMedicamento carries the lancamento (57), not the prescription
// number R-99. Sale 57 precedes 58 although it was sold later. É is the single Latin-1 byte C9,
// while the euro sign, which ISO-8859-1 lacks, becomes &#8364;. Sale 58 has no patient, so the
// whole pacienteMedicamento element is absent. When editing, mind that a \x escape swallows any
// hex digits that follow it.
const char kMovimento[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<mensagemSNGPC xmlns=\"urn:sngpc-schema\"><cabecalho><cnpjEmissor>11222333000181</cnpjEmissor>"
    "<cpfTransmissor>12345678909</cpfTransmissor><dataInicio>2026-12-01</dataInicio><dataFim>2026-12-07</dataFim>"
    "</cabecalho><corpo><medicamentos>"
    "<entradaMedicamentos><notaFiscalEntradaMedicamento><numeroNotaFiscal>4567</numeroNotaFiscal>"
    "<tipoOperacaoNotaFiscal>1</tipoOperacaoNotaFiscal><dataNotaFiscal>2026-11-30</dataNotaFiscal>"
    "<cnpjOrigem>22333444000190</cnpjOrigem><cnpjDestino>11222333000181</cnpjDestino></notaFiscalEntradaMedicamento>"
    "<medicamentoEntrada><classeTerapeutica>1</classeTerapeutica><registroMSMedicamento>1004701250013</registroMSMedicamento>"
    "<numeroLoteMedicamento>AB-12/3</numeroLoteMedicamento><quantidadeMedicamento>10</quantidadeMedicamento>"
    "<unidadeMedidaMedicamento>1</unidadeMedidaMedicamento></medicamentoEntrada>"
    "<medicamentoEntrada><classeTerapeutica>2</classeTerapeutica><registroMSMedicamento>1004701260014</registroMSMedicamento>"
    "<numeroLoteMedicamento>L2</numeroLoteMedicamento><quantidadeMedicamento>2</quantidadeMedicamento>"
    "<unidadeMedidaMedicamento>2</unidadeMedidaMedicamento></medicamentoEntrada>"
    "<dataRecebimentoMedicamento>2026-12-01</dataRecebimentoMedicamento></entradaMedicamentos>"
    "<saidaMedicamentoVendaAoConsumidor><tipoReceituarioMedicamento>5</tipoReceituarioMedicamento>"
    "<numeroNotificacaoMedicamento>57</numeroNotificacaoMedicamento><dataPrescricaoMedicamento>2026-12-05"
    "</dataPrescricaoMedicamento><prescritorMedicamento><nomePrescritor>JOS\xc9 DA SILVA</nomePrescritor>"
    "<numeroRegistroProfissional>12345</numeroRegistroProfissional><conselhoProfissional>CRM</conselhoProfissional>"
    "<UFConselho>SP</UFConselho></prescritorMedicamento><usoMedicamento>1</usoMedicamento><compradorMedicamento>"
    "<nomeComprador>MARIA CONCEI\xc7\xc3O</nomeComprador><tipoDocumento>2</tipoDocumento><numeroDocumento>123456789"
    "</numeroDocumento><orgaoExpedidor>SSP</orgaoExpedidor><UFEmissaoDocumento>SP</UFEmissaoDocumento>"
    "</compradorMedicamento><pacienteMedicamento><nome>MARIA CONCEI\xc7\xc3O</nome><idade>30</idade>"
    "<unidadeIdade>1</unidadeIdade><sexo>2</sexo><cid>J01</cid></pacienteMedicamento><medicamentoVenda>"
    "<usoProlongado>N</usoProlongado><registroMSMedicamento>1004701250013</registroMSMedicamento>"
    "<numeroLoteMedicamento>AB-12/3</numeroLoteMedicamento><quantidadeMedicamento>1</quantidadeMedicamento>"
    "<unidadeMedidaMedicamento>1</unidadeMedidaMedicamento></medicamentoVenda><dataVendaMedicamento>2026-12-07"
    "</dataVendaMedicamento></saidaMedicamentoVendaAoConsumidor>"
    "<saidaMedicamentoVendaAoConsumidor><tipoReceituarioMedicamento>1</tipoReceituarioMedicamento>"
    "<numeroNotificacaoMedicamento>58</numeroNotificacaoMedicamento><dataPrescricaoMedicamento>2026-12-01"
    "</dataPrescricaoMedicamento><prescritorMedicamento><nomePrescritor>ANA &#8364;</nomePrescritor>"
    "<numeroRegistroProfissional>777</numeroRegistroProfissional><conselhoProfissional>CRO</conselhoProfissional>"
    "<UFConselho>RJ</UFConselho></prescritorMedicamento><usoMedicamento>1</usoMedicamento><compradorMedicamento>"
    "<nomeComprador>PEDRO</nomeComprador><tipoDocumento>2</tipoDocumento><numeroDocumento>999</numeroDocumento>"
    "<orgaoExpedidor>SSP</orgaoExpedidor><UFEmissaoDocumento>RJ</UFEmissaoDocumento></compradorMedicamento>"
    "<medicamentoVenda><usoProlongado>S</usoProlongado><registroMSMedicamento>1004701260014</registroMSMedicamento>"
    "<numeroLoteMedicamento>L2</numeroLoteMedicamento><quantidadeMedicamento>2</quantidadeMedicamento>"
    "<unidadeMedidaMedicamento>2</unidadeMedidaMedicamento></medicamentoVenda><dataVendaMedicamento>2026-12-02"
    "</dataVendaMedicamento></saidaMedicamentoVendaAoConsumidor>"
    "<saidaMedicamentoPerda><motivoPerdaMedicamento>2</motivoPerdaMedicamento><medicamentoPerda>"
    "<registroMSMedicamento>1004701250013</registroMSMedicamento><numeroLoteMedicamento>AB-12/3</numeroLoteMedicamento>"
    "<quantidadeMedicamento>1</quantidadeMedicamento><unidadeMedidaMedicamento>1</unidadeMedidaMedicamento>"
    "</medicamentoPerda><dataPerdaMedicamento>2026-12-04</dataPerdaMedicamento></saidaMedicamentoPerda>"
    "</medicamentos><insumos/></corpo></mensagemSNGPC>\n";

// Only the first of the four stock rows in the inventory test appears here. The header has a
// single date instead of a start and an end, and the entry has no invoice.
const char kInventario[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<mensagemSNGPCInventario xmlns=\"urn:sngpc-schema\"><cabecalho><cnpjEmissor>11222333000181</cnpjEmissor>"
    "<cpfTransmissor>12345678909</cpfTransmissor><data>2026-12-05</data></cabecalho><corpo><medicamentos>"
    "<entradaMedicamentos><medicamentoEntrada><classeTerapeutica>1</classeTerapeutica>"
    "<registroMSMedicamento>1004701250013</registroMSMedicamento><numeroLoteMedicamento>AB-12/3</numeroLoteMedicamento>"
    "<quantidadeMedicamento>12</quantidadeMedicamento><unidadeMedidaMedicamento>1</unidadeMedidaMedicamento>"
    "</medicamentoEntrada></entradaMedicamentos>"
    "</medicamentos><insumos/></corpo></mensagemSNGPCInventario>\n";

// Runs a command to its end and returns its trimmed output. A program that cannot start gives an
// empty string, which then fails the caller's comparison.
QString executar(const QString& programa, const QStringList& args, const QByteArray& entrada = {})
{
    QProcess p;
    // xmllint prints its verdict on standard error, so without merging the channels the result
    // would be lost.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    if (!entrada.isEmpty()) p.write(entrada);
    // Closing the input tells a program that reads standard input, such as md5sum without a file,
    // that the data has ended; otherwise it would wait until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAll()).trimmed();
}

// Returns the path followed by " validates" when the schema accepts the file, and the error text
// otherwise, so comparing the whole string also shows the reason in a failed test. --noout keeps
// the document itself out of the output.
QString xmllint(const QString& arquivo)
{
    return executar(QStringLiteral("xmllint"),
                    {QStringLiteral("--noout"), QStringLiteral("--schema"), QDir(PastaSchemas()).filePath(QStringLiteral("sngpc.xsd")),
                     arquivo});
}

// The defaults describe an archive that could not be read: no entries, and a method of -1, since 0
// would mean an entry stored without compression.
struct EntradaZip {
    int entradas = 0;
    QString nome;
    int metodo = -1;
    QByteArray bytes;
};

// Reads only the first entry; the count is returned beside it so the caller can check that there
// is no other.
EntradaZip lerZip(const QString& zip)
{
    EntradaZip r;
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &erro);
    if (!z) return r;
    r.entradas = int(zip_get_num_entries(z, 0));
    zip_stat_t st;
    if (r.entradas > 0 && zip_stat_index(z, 0, 0, &st) == 0) {
        // The name belongs to the open archive, so it is copied into a QString before zip_close.
        r.nome = QString::fromUtf8(st.name);
        r.metodo = st.comp_method;
        // st.size is the uncompressed size; the buffer must have that length before zip_fread
        // writes into it.
        r.bytes.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen_index(z, 0, 0);
        zip_fread(f, r.bytes.data(), st.size);
        zip_fclose(f);
    }
    zip_close(z);
    return r;
}

TEST(MensagemSNGPC, MovimentoDoPeriodoBytesArquivosEHashes)
{
    periodo();
    const Mensagem m = MontarMovimento(conexao(), emitente(), QDate(2026, 12, 1), QDate(2026, 12, 7));
    // The name joins both dates as ddMMyy with an "a" between: 1 December 2026 gives 011226 and
    // the 7th gives 071226.
    EXPECT_EQ(m.nomeBase, QStringLiteral("sngpc_011226a071226"));
    EXPECT_EQ(m.xml, QByteArray(kMovimento));
    // Counts movements, not items: one entry (with two items), two sales and one loss make 4.
    EXPECT_EQ(m.movimentos, 4);
    QTemporaryDir pasta;
    const ArquivosMensagem a = Gravar(m, pasta.path());
    EXPECT_EQ(QFileInfo(a.xml).fileName(), QStringLiteral("sngpc_011226a071226.xml"));
    EXPECT_EQ(QFileInfo(a.zip).fileName(), QStringLiteral("sngpc_011226a071226.zip"));
    EXPECT_EQ(xmllint(a.xml), a.xml + QStringLiteral(" validates"));
    const EntradaZip z = lerZip(a.zip);
    EXPECT_EQ(z.entradas, 1);
    EXPECT_EQ(z.nome, QStringLiteral("sngpc_011226a071226.xml"));
    EXPECT_EQ(z.metodo, ZIP_CM_DEFLATE);
    EXPECT_EQ(z.bytes, m.xml);
    // md5sum prints the hash, then the file name; the first field is kept and put in upper case to
    // match MD5Arquivo.
    EXPECT_EQ(MD5Arquivo(a.zip), executar(QStringLiteral("md5sum"), {a.zip}).section(QLatin1Char(' '), 0, 0).toUpper());
    QFile f(a.zip);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // -w0 keeps the text on one line. By default base64 breaks it every 76 characters, and those
    // line breaks would change the hash.
    const QString base64 = executar(QStringLiteral("base64"), {QStringLiteral("-w0"), a.zip});
    EXPECT_EQ(MD5Base64Arquivo(a.zip),
              executar(QStringLiteral("md5sum"), {}, base64.toLatin1()).section(QLatin1Char(' '), 0, 0).toUpper());
    EXPECT_EQ(MD5Arquivo(a.xml).size(), 32);
    // a second message of the period replaces the files
    Gravar(m, pasta.path());
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 2);
}

// A month past a megabyte stays in its file, not in memory: what Gravar writes from it is the
// whole valid message with every movement, and the hashes read it a block at a time.
TEST(MensagemSNGPC, MesGrandeGravadoDoArquivo)
{
    limparSngpc();
    // Row g gets a 13-digit registration, for example g = 7 gives 1004701200007, and a date of 1
    // December plus g % 7 days, so all 6000 losses fall from the 1st to the 7th.
    sql(QStringLiteral("INSERT INTO perdas (lancamento, nrm, lote, qtd, data_perda, motivo_perda, lancado, un) "
                       "SELECT g, '10047012' || lpad((g % 500)::text, 5, '0'), 'L' || (g % 40), 1, DATE '2026-12-01' + (g % 7), "
                       "2, 'S', 1 FROM generate_series(1, 6000) g"));
    const Mensagem m = MontarMovimento(conexao(), emitente(), QDate(2026, 12, 1), QDate(2026, 12, 7));
    EXPECT_EQ(m.movimentos, 6000);
    // Past the size limit the XML is held in arquivo and xml is left empty, so code that uses a
    // Mensagem must not take an empty xml for an empty message.
    EXPECT_TRUE(m.xml.isEmpty());
    ASSERT_TRUE(m.arquivo);
    QTemporaryDir pasta;
    const ArquivosMensagem a = Gravar(m, pasta.path());
    EXPECT_GT(QFileInfo(a.xml).size(), 1 << 20);
    EXPECT_EQ(xmllint(a.xml), a.xml + QStringLiteral(" validates"));
    QFile f(a.xml);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Each loss opens this element once, so the count shows that none was dropped or doubled.
    EXPECT_EQ(bytes.count("<saidaMedicamentoPerda>"), 6000);
    EXPECT_EQ(lerZip(a.zip).bytes, bytes);
    EXPECT_EQ(MD5Arquivo(a.xml), QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper()));
    // The expected value encodes the whole file at once. Encoding block by block agrees with it
    // only if each block before the last is a multiple of three bytes, since otherwise padding
    // would appear in the middle.
    EXPECT_EQ(MD5Base64Arquivo(a.xml),
              QString::fromLatin1(QCryptographicHash::hash(bytes.toBase64(), QCryptographicHash::Md5).toHex().toUpper()));
}

// A period without movements is still a message, not an error: medicamentos becomes an empty
// element and the header stays complete.
TEST(MensagemSNGPC, PeriodoSemMovimentos)
{
    limparSngpc();
    const Mensagem m = MontarMovimento(conexao(), emitente(), QDate(2026, 12, 1), QDate(2026, 12, 7));
    EXPECT_EQ(m.xml, QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                "<mensagemSNGPC xmlns=\"urn:sngpc-schema\"><cabecalho><cnpjEmissor>11222333000181</cnpjEmissor>"
                                "<cpfTransmissor>12345678909</cpfTransmissor><dataInicio>2026-12-01</dataInicio>"
                                "<dataFim>2026-12-07</dataFim></cabecalho><corpo><medicamentos/><insumos/></corpo>"
                                "</mensagemSNGPC>\n"));
}

TEST(MensagemSNGPC, InventarioInicialSoComEstoque)
{
    limparSngpc();
    // Quantities of 0, -2 and NULL are all left out; only the row with 12 in stock is reported.
    sql(QStringLiteral("INSERT INTO inventario (nrm, lote, quantidade, classe_terapeutica, un) VALUES "
                       "('1.0047.0125.001-3', 'AB-12/3', 12, 1, 1), ('1004701260014', 'L2', 0, 2, 2), "
                       "('1004701260015', 'L3', -2, 2, 2), ('1004701260016', 'L4', NULL, 2, 2)"));
    const Mensagem m = MontarInventario(conexao(), emitente(), QDate(2026, 12, 5));
    EXPECT_EQ(m.nomeBase, QStringLiteral("sngpc_inventario_inicial051226"));
    EXPECT_EQ(m.xml, QByteArray(kInventario));
    QTemporaryDir pasta;
    const ArquivosMensagem a = Gravar(m, pasta.path());
    EXPECT_EQ(xmllint(a.xml), a.xml + QStringLiteral(" validates"));
    EXPECT_EQ(lerZip(a.zip).nome, QStringLiteral("sngpc_inventario_inicial051226.xml"));
}

TEST(MensagemSNGPC, PastaDeEnvioNaPastaDeDados)
{
    EXPECT_EQ(PastaEnviados(), QDir(platform::dataDir()).filePath(QStringLiteral("arquivos_Enviados")));
    // The folder must already exist when its path is returned.
    EXPECT_TRUE(QFileInfo(PastaEnviados()).isDir());
}

// What the schema set refuses never leaves: the failure names the movement.
TEST(MensagemSNGPC, RecusasNomeiamOMovimento)
{
    // ajuste is the SQL that spoils one row of periodo(); nomeia is text the refusal must contain.
    struct Caso {
        const char* ajuste;
        const char* nomeia;
    };
    const Caso casos[] = {
        {"UPDATE vendas1_sngpc SET conselho_profissional = 'COREN' WHERE lancamento = 58", "venda 58: "},
        {"UPDATE vendas2_sngpc SET qtd = 1.5 WHERE lancamento = 57", "venda 57: a quantidade 1,50 não é inteira"},
        {"UPDATE entrada2_sngpc SET lote = 'LOTE-DE-VINTE-E-UM-CA' WHERE nrm = '1004701260014' AND lancamento = 10",
         "entrada 10: "},
        {"UPDATE perdas SET motivo_perda = 39 WHERE lancamento = 3", "perda 3: "},
        {"UPDATE entrada1_sngpc SET cnpj = '123' WHERE lancamento = 10", "entrada 10: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        // The rows are rebuilt for each case, so the damage done by the previous one cannot cause
        // this refusal.
        periodo();
        sql(QString::fromUtf8(c.ajuste));
        try {
            MontarMovimento(conexao(), emitente(), QDate(2026, 12, 1), QDate(2026, 12, 7));
            // Reached only if the message was accepted. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "aceita";
        } catch (const EMensagemSNGPC& e) {
            // Only the start of the text is fixed for most cases, since what follows the
            // movement's name is the reason for the refusal.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.nomeia))) << e.Message().toStdString();
        }
    }
}

// The message's files that cannot be written (the disk takes only some of the XML, here the file-size
// limit; a folder stands under the archive's name): told naming the file and what to check, and the
// earlier XML stays as it was.
TEST(MensagemSNGPC, ArquivoQueNaoPodeSerGravadoDitoPeloNome)
{
    periodo();
    const Mensagem m = MontarMovimento(conexao(), emitente(), QDate(2026, 12, 1), QDate(2026, 12, 7));
    struct Caso {
        const char* nome;
        rlim_t limite;      // 0: none
        bool pastaNoZip;    // a folder under the archive's name
        const char* falha;  // the file named
    };
    // 256 bytes is far less than the message, so the XML write stops midway; in the second case
    // the XML can be written and the archive is what fails.
    const Caso casos[] = {
        {"disco cheio", 256, false, ".xml"},
        {"arquivo compactado", 0, true, ".zip"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        const QString xml = pasta.filePath(m.nomeBase + QStringLiteral(".xml"));
        {
            QFile f(xml);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        if (c.pastaNoZip) ASSERT_TRUE(QDir(pasta.path()).mkdir(m.nomeBase + QStringLiteral(".zip")));
        QString erro;
        try {
            // The optional lives only inside the try block, so the limit object is destroyed on
            // leaving it, by exception too, before the checks below open files.
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.limite) cheio.emplace(c.limite);
            Gravar(m, pasta.path());
            ADD_FAILURE() << "gravada";
        } catch (const EMensagemSNGPC& e) {
            erro = e.Message();
        }
        EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há permissão de "
                                       "gravação nela e espaço livre no disco.")
                            .arg(pasta.filePath(m.nomeBase + QString::fromLatin1(c.falha))));
        if (c.limite) {
            QFile f(xml);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("anterior"));
        }
        // Hidden files are counted too, so a temporary file left behind by the failed write would
        // show. The folder standing under the .zip name is not a file and does not count.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
            << QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
    }
}

}  // namespace
