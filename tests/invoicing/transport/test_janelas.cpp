// The transport windows offscreen: the CT-e management desk over its worker (the desk built on the
// worker's thread with connections of its own, the loopback authority answering), its colours and
// buttons by situation; the numbering window refusing and confirming. PNGs in QVR_CAPTURAS.

#include "apoio_transporte.h"
#include "cte_apoio.h"

#include "fiscal/framework/ssl/dfessl_wincrypt.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "fiscal/print/dacte/dacterl.h"
#include "fiscal/print/vinculo/impressaodacte.h"
#include "invoicing/transport/certificado_transporte.h"
#include "invoicing/transport/impressao_gerencia.h"
#include "invoicing/transport/entrada_cte.h"
#include "invoicing/transport/gerencia_cte.h"
#include "invoicing/transport/ui/frm_altera_num_transporte.h"
#include "invoicing/transport/ui/frm_consulta_transporte.h"
#include "invoicing/transport/manifestacao_cte.h"
#include "invoicing/transport/ui/frm_gerenciar_transporte.h"
#include "invoicing/transport/ui/entrada_na_gerencia.h"
#include "invoicing/transport/ui/frm_emitir_cte.h"
#include "invoicing/transport/ui/frm_manifestacao_cte.h"
#include "invoicing/transport/ui/frm_status_transporte.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "platform/report/pintor.h"
#include "platform/report/saida.h"
#include "support/leitura_pdf.h"
#include "shell/funcoes_sql.h"
#include "support/autoridade/autoridade.h"
#include "support/testdb.h"
#include "shell/ui/janela_mdi.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QSqlField>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

using namespace transportdesk;

namespace {

const qvrtest::TestCerts& certsJanelas()
{
    static const std::string d =
        (QDir::tempPath() + QStringLiteral("/qvr-janelas-transporte-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(d);
}

void capturarJanela(QWidget& w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

// What the worker's desk holds, made and freed on the worker's thread.
struct GerenciaDoFio {
    std::unique_ptr<RIDOzCTe> cte;
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
    std::unique_ptr<GerenciaCTe> gerencia;
};

// A fresh base with the entry's tables and the CT-e `numero` as the fixture stores it.
void baseDaEntradaComCTe(QSqlDatabase db, int numero)
{
    transporttest::PrepararBase(db);
    transporttest::PrepararTabelasEntrada(db);
    transporttest::InserirCTe(db, numero);
}

// The CT-e desk on the worker's own connections (`fio` and its journal's `diario`), its component
// against the endpoint table and folder given.
std::function<std::shared_ptr<GerenciaTransporte>()> gerenciaCTeDoFio(const QString& tabela, const QString& pasta, const QString& fio,
                                                                      const QString& diario)
{
    return [tabela, pasta, fio, diario]() -> std::shared_ptr<GerenciaTransporte> {
        auto h = std::make_shared<GerenciaDoFio>();
        h->cte = std::make_unique<RIDOzCTe>();
        transporttest::ConfigurarCTe(*h->cte, certsJanelas(), tabela, pasta);
        QSqlDatabase db = qvrtest::openConnection(fio);
        h->diario = std::make_unique<nfedesk::DiarioOperacoes>(qvrtest::openConnection(diario), 1, QStringLiteral("TESTE"));
        h->gerencia = std::make_unique<GerenciaCTe>(db, *h->diario, *h->cte, *LerEmitente(db, transporttest::kEstacao));
        return std::shared_ptr<GerenciaTransporte>(h, h->gerencia.get());
    };
}

TEST(JanelasTransporte, GerenciarCTeTransmiteEColoreAsLinhas)
{
    qvrtest::AutoridadeFiscal aut(certsJanelas(), transporttest::RaizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    aut.start();
    QTemporaryDir dir;
    const QString tabela = dir.filePath(QStringLiteral("VIRaServicosCTe.ini"));
    aut.escreverTabela(transporttest::RaizFontes() + QStringLiteral("/data/endpoints/VIRaServicosCTe.ini"), tabela);
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_cte"));
    transporttest::PrepararBase(db);
    transporttest::InserirCTe(db, 10);
    transporttest::InserirCTe(db, 11);
    const QString pasta = dir.filePath(QStringLiteral("Docs"));
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(
        gerenciaCTeDoFio(tabela, pasta, QStringLiteral("janela_cte_fio"), QStringLiteral("janela_cte_fio_diario")));
    // generated on the worker's desk
    for (int n : {10, 11}) {
        const auto g = trabalhador.Executar<ResultadoTransporte>([n](GerenciaTransporte& m) { return m.Gerar(n); });
        ASSERT_TRUE(g);
        ASSERT_EQ(g->tipo, ResultadoTransporte::Tipo::Gerado) << g->mensagem.toStdString();
    }
    {
        platform::ScriptedMessageBox caixas;
        TFrmGerenciarTransporte janela(DescritorCTe(), db, trabalhador);
        EXPECT_LE(janela.minimumSizeHint().width(), 1340);
        // the CT-e desk opens on today's CT-e: both dates of the period are today
        EXPECT_EQ(janela.findChildren<QDateEdit*>()[0]->date(), QDate::currentDate());
        EXPECT_EQ(janela.findChildren<QDateEdit*>()[1]->date(), QDate::currentDate());
        janela.findChildren<QDateEdit*>()[0]->setDate(QDate(2026, 12, 1));
        janela.findChildren<QDateEdit*>()[1]->setDate(QDate(2026, 12, 3));
        janela.Listar();
        ASSERT_EQ(janela.Grade()->rowCount(), 2);
        janela.Grade()->setCurrentCell(0, 0);
        EXPECT_EQ(janela.Grade()->item(0, 3)->text(), kStatusGerado);
        EXPECT_EQ(janela.Grade()->item(0, 0)->foreground().color(), QColor(0, 0, 255));
        EXPECT_TRUE(janela.Botao(QStringLiteral("Transmitir"))->isEnabled());
        EXPECT_FALSE(janela.Botao(QStringLiteral("Exportar XML"))->isEnabled());
        capturarJanela(janela, QStringLiteral("gerenciar-cte-gerado"));
        janela.Botao(QStringLiteral("Transmitir"))->click();
        ASSERT_GE(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, QStringLiteral("CTE Transmitido com Sucesso"));
        EXPECT_EQ(janela.Grade()->item(0, 3)->text(), QStringLiteral("Autorizado o uso do CT-e"));
        EXPECT_EQ(janela.Grade()->item(0, 0)->background().color(), QColor(192, 220, 192));
        EXPECT_FALSE(janela.Botao(QStringLiteral("Transmitir"))->isEnabled());
        EXPECT_TRUE(janela.Botao(QStringLiteral("Exportar XML"))->isEnabled());
        capturarJanela(janela, QStringLiteral("gerenciar-cte-autorizado"));
        // the export asks for the folder and writes the authorised bytes
        QTemporaryDir saida;
        janela.SetPedirPasta([&](const QString&) { return saida.path(); });
        janela.Botao(QStringLiteral("Exportar XML"))->click();
        EXPECT_EQ(caixas.last().text, QStringLiteral("XML Gerado Com Sucesso!"));
        EXPECT_TRUE(QFile::exists(QDir(saida.path()).filePath(QStringLiteral("CTe_10.xml"))));
        // the DACTE as PDF (the print needs the program's windowing side), named by the key
        EXPECT_TRUE(janela.Botao(QStringLiteral("Salvar PDF"))->isEnabled());
        janela.Botao(QStringLiteral("Salvar PDF"))->click();
        EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("PDF gravado em "))) << caixas.last().text.toStdString();
        const auto pdf = trabalhador.Executar<ResultadoTransporte>([&](GerenciaTransporte& m) { return m.SalvarPDF(10, saida.path()); });
        ASSERT_TRUE(pdf);
        ASSERT_EQ(pdf->tipo, ResultadoTransporte::Tipo::Exportado) << pdf->mensagem.toStdString();
        const QString chave = funcoes::ValorSQL(QStringLiteral("SELECT chave_cte FROM cte WHERE numero = 10"), {}, db).toString();
        const QString arquivoPdf = QDir(saida.path()).filePath(chave + QStringLiteral("-cte.pdf"));
        ASSERT_TRUE(QFile::exists(arquivoPdf)) << pdf->mensagem.toStdString();
        const ctetest::Saida texto = ctetest::executar(QStringLiteral("pdftotext"), {arquivoPdf, QStringLiteral("-")});
        EXPECT_TRUE(texto.texto.contains("CAMPINAS")) << texto.texto.left(400).constData();
        const auto semXml = trabalhador.Executar<ResultadoTransporte>([&](GerenciaTransporte& m) { return m.SalvarPDF(11, saida.path()); });
        EXPECT_EQ(semXml->tipo, ResultadoTransporte::Tipo::Recusado);
        // "Imprimir DACTe": the row's authorised XML loaded into the main thread's component and
        // printed through its print hand-off: one job of the document, on the printer
        {
            platform::FixedPrinterProvider impressoras({QStringLiteral("LASER")}, QStringLiteral("LASER"));
            platform::Printers::setProvider(&impressoras);
            report::HostSaidaRoteiro host;
            host.destino = report::Destino::Impressora;
            report::CapturaImpressao captura;
            RIDOzCTe principal;
            RIDOzCTeDACTeRL dacte;
            dacte.MostraStatus = false;
            TImpressaoDACTe ligacao(principal, dacte);
            janela.Listar();  // the worker was called directly above: the buttons set again
            janela.Grade()->setCurrentCell(0, 0);
            EXPECT_FALSE(janela.Botao(QStringLiteral("Imprimir DACTe"))->isEnabled());  // no hand-off given
            janela.imprimir = [&](int n, bool previa) { return ImprimirCTe(db, n, ligacao, previa); };
            janela.Listar();
            janela.Grade()->setCurrentCell(0, 0);
            ASSERT_TRUE(janela.Botao(QStringLiteral("Imprimir DACTe"))->isEnabled());
            EXPECT_FALSE(janela.Botao(QStringLiteral("&Pré Visualizar DACTe"))->isEnabled());
            // with no printer on this computer: the Portuguese message naming what to set, nothing printed
            {
                platform::FixedPrinterProvider nenhuma({}, QString());
                platform::Printers::setProvider(&nenhuma);
                janela.Botao(QStringLiteral("Imprimir DACTe"))->click();
                EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhuma impressora definida para imprimir nesta estação!\rInstale uma "
                                                             "impressora neste computador e defina-a como a impressora padrão do "
                                                             "sistema para imprimir o DACTe."));
                EXPECT_EQ(caixas.last().text, MensagemSemImpressoraTransporte(QStringLiteral("DACTe")));
                EXPECT_TRUE(captura.jobs.empty());
                EXPECT_EQ(principal.Conhecimentos().Count(), 0);
                EXPECT_TRUE(janela.Botao(QStringLiteral("Imprimir DACTe"))->isEnabled());
                platform::Printers::setProvider(&impressoras);
            }
            const int caixasAntes = caixas.count();
            janela.Botao(QStringLiteral("Imprimir DACTe"))->click();
            EXPECT_EQ(caixas.count(), caixasAntes);  // nothing to say
            ASSERT_EQ(captura.jobs.size(), 1u);
            EXPECT_EQ(captura.jobs[0].trabalho.impressora, QStringLiteral("LASER"));
            EXPECT_TRUE(captura.jobs[0].pdf.startsWith("%PDF"));
            EXPECT_TRUE(qvrtest::TextoDoPdf(captura.jobs[0].pdf).contains(QStringLiteral("CAMPINAS")));
            EXPECT_TRUE(host.visualizados.empty());
            EXPECT_EQ(principal.Conhecimentos().Count(), 0);  // the list left clear
            EXPECT_EQ(janela.Botao(QStringLiteral("Imprimir DACTe"))->text(), QStringLiteral("Imprimir DACTe"));
            // the generated row: the preview takes the generated XML, to the preview window only
            janela.Grade()->setCurrentCell(1, 0);
            EXPECT_FALSE(janela.Botao(QStringLiteral("Imprimir DACTe"))->isEnabled());
            ASSERT_TRUE(janela.Botao(QStringLiteral("&Pré Visualizar DACTe"))->isEnabled());
            janela.Botao(QStringLiteral("&Pré Visualizar DACTe"))->click();
            EXPECT_EQ(host.visualizados.size(), 1u);
            EXPECT_EQ(captura.jobs.size(), 1u);
            // printing a row without the authorised XML is refused with the message, nothing printed
            janela.Imprimir(false);
            EXPECT_EQ(caixas.last().text, kSemXmlTransporte);
            EXPECT_EQ(captura.jobs.size(), 1u);
            const auto semXmlImpresso = ImprimirCTe(db, 99, ligacao, true);
            EXPECT_EQ(semXmlImpresso.mensagem, kSemXmlTransporte);
            janela.Grade()->setCurrentCell(0, 0);
            platform::Printers::setProvider(nullptr);
        }
        janela.Botao(QStringLiteral("Resolver pendências"))->click();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhuma pendência."));
        // "Consulta Sefaz" shows the authority's situation
        std::optional<SituacaoConsultada> vista;
        janela.mostrarSituacao = [&](int, const SituacaoConsultada& s) { vista = s; };
        janela.Botao(QStringLiteral("Consulta Sefaz"))->click();
        ASSERT_TRUE(vista);
        EXPECT_EQ(vista->cStat, 100);
        TFrmConsultaTransporte consulta(DescritorCTe(), 10, *vista);
        capturarJanela(consulta, QStringLiteral("consulta-cte"));
        // "Emitir" and a double-click open the entry desk: a new CT-e, or the row's
        std::vector<std::optional<int>> aberturas;
        janela.abrirEmissao = [&](std::optional<int> n) { aberturas.push_back(n); };
        janela.Listar();
        EXPECT_TRUE(janela.Botao(QStringLiteral("Emitir"))->isVisibleTo(&janela));
        janela.Botao(QStringLiteral("Emitir"))->click();
        janela.Grade()->setCurrentCell(0, 0);
        emit janela.Grade()->cellDoubleClicked(0, 0);
        ASSERT_EQ(aberturas.size(), 2u);
        EXPECT_FALSE(aberturas[0].has_value());
        EXPECT_EQ(aberturas[1], std::optional<int>(janela.Linhas()[0].numero));
        // "Cancelar CTe" asks for the justification; a short one is refused before any request
        janela.Grade()->setCurrentCell(0, 0);
        ASSERT_TRUE(janela.Botao(QStringLiteral("Cancelar CTe"))->isEnabled());
        janela.SetPedirTexto([](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("curta demais")); });
        janela.Botao(QStringLiteral("Cancelar CTe"))->click();
        EXPECT_EQ(caixas.last().text, kJustificativaCurta);
        EXPECT_EQ(aut.pedidosDe("cte-evento"), 0);
        janela.SetPedirTexto(
            [](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("Conhecimento emitido com erro")); });
        janela.Botao(QStringLiteral("Cancelar CTe"))->click();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Cte Cancelado com Sucesso"));
        EXPECT_EQ(janela.Grade()->item(0, 3)->text(), QStringLiteral("CTe - Cancelado"));
        EXPECT_FALSE(janela.Botao(QStringLiteral("Cancelar CTe"))->isEnabled());
        capturarJanela(janela, QStringLiteral("gerenciar-cte-cancelado"));
        // the first column duplicates its row (also Ctrl+D): asked first, "Não" copies nothing
        const int origem = janela.Linhas()[0].numero;
        const auto copias = [&] { return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM cte"), {}, db).toInt(); };
        const int antes = copias();
        const QString numeros = funcoes::ValorSQL(QStringLiteral("SELECT string_agg(numero::text, ',') FROM cte"), {}, db).toString();
        EXPECT_EQ(janela.Grade()->horizontalHeaderItem(0)->text(), QStringLiteral("Duplicar"));
        auto* duplicar = qobject_cast<QPushButton*>(janela.Grade()->cellWidget(0, 0));
        ASSERT_NE(duplicar, nullptr);
        EXPECT_EQ(duplicar->toolTip().left(26), QStringLiteral("Clique aqui para duplicar."));
        caixas.answer(false);
        duplicar->click();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja duplicar o CTe selecionado?"));
        EXPECT_EQ(copias(), antes);
        caixas.answer(true);
        janela.Grade()->setFocus();
        janela.Grade()->setCurrentCell(0, 1);
        QTest::keyClick(janela.Grade(), Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(copias(), antes + 1);
        // the number the table's sequence draws, none of those before
        const int copia = funcoes::ValorSQL(QStringLiteral("SELECT numero FROM cte WHERE NOT (numero::text = ANY(string_to_array(:pAntes, ',')))"),
                                            {{QStringLiteral(":pAntes"), numeros}}, db)
                              .toInt();
        EXPECT_GT(copia, 0);
        EXPECT_NE(copia, origem);
        EXPECT_EQ(caixas.last().text, QStringLiteral("CTe duplicado com o número %1.").arg(copia));
        EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information);
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(chave_cte, '') || '/' || COALESCE(protocolo_cte, '') || '/' || "
                                                   "COALESCE(recibo_cte, '') || '/' || COALESCE(arquivo_gerado, '') || '/' || "
                                                   "COALESCE(arquivo_transmitido, '') || '/' || cancelado || '/' || total_servico "
                                                   "FROM cte WHERE numero = :pN"),
                                    {{QStringLiteral(":pN"), copia}}, db)
                      .toString(),
                  funcoes::ValorSQL(QStringLiteral("SELECT '/////N/' || total_servico FROM cte WHERE numero = :pN"),
                                    {{QStringLiteral(":pN"), origem}}, db)
                      .toString());
        // the copy listed and focused, to be opened and generated as a new CT-e
        ASSERT_GE(janela.Grade()->currentRow(), 0);
        EXPECT_EQ(janela.Linhas()[size_t(janela.Grade()->currentRow())].numero, copia);
    }
    {
        // "Verificar Status" on the same worker
        TFrmStatusTransporte status(DescritorCTe(), trabalhador);
        status.Botao()->click();
        EXPECT_TRUE(status.Status().contains(QStringLiteral("Operacao"))) << status.Status().toStdString();
        EXPECT_TRUE(status.Botao()->isEnabled());
        capturarJanela(status, QStringLiteral("status-cte"));
    }
    aut.stop();
}

TEST(JanelasTransporte, NumeracaoRecusaEConfirma)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_num"));
    transporttest::PrepararBase(db);
    transporttest::InserirCTe(db, 40);
    platform::ScriptedMessageBox caixas;
    QStringList log;
    TFrmAlteraNumTransporte janela(
        DescritorCTe(), db, [](QString&) { return true; }, [&](const QString& s) { log << s; });
    EXPECT_EQ(janela.Valor()->text(), QStringLiteral("40"));
    capturarJanela(janela, QStringLiteral("numeracao-cte"));
    janela.Valor()->setText(QStringLiteral("30"));
    QTest::mouseClick(janela.findChildren<QPushButton*>()[0], Qt::LeftButton);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("não foi alterada")));
    janela.Valor()->setText(QStringLiteral("600"));
    janela.Confirmar();
    EXPECT_EQ(caixas.last().text, QStringLiteral("O Valor atual da Sequencia dos CTes foi alterado para 600"));
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information);  // a success is no warning
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT nextval(pg_get_serial_sequence('cte', 'numero'))"), {}, db).toInt(), 601);
}

}  // namespace

namespace {

// "Manifestação do Destinatário Cte": a CT-e issued to the company imported once, acknowledgement
// refused, the disagreement sent and the row coloured.
TEST(JanelasTransporte, ManifestacaoCTeImportaERegistraODesacordo)
{
    qvrtest::AutoridadeFiscal aut(certsJanelas(), transporttest::RaizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    aut.start();
    QTemporaryDir dir;
    const QString tabela = dir.filePath(QStringLiteral("VIRaServicosCTe.ini"));
    aut.escreverTabela(transporttest::RaizFontes() + QStringLiteral("/data/endpoints/VIRaServicosCTe.ini"), tabela);
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_manif"));
    transporttest::PrepararBase(db);
    for (const char* sql : {"DELETE FROM manifesto_destinatario_cte", "DELETE FROM eventos_manifesto_destinatario_cte",
                            "UPDATE clientes SET pessoa = 'J', cpf = '', cnpj = '12.345.678/0001-95', nome = 'TRANSPORTES TESTE LTDA' "
                            "WHERE codigo = 2"})
        transporttest::Executar(db, QString::fromLatin1(sql));
    transporttest::InserirCTe(db, 20);
    const QString pasta = dir.filePath(QStringLiteral("Docs"));
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(
        gerenciaCTeDoFio(tabela, pasta, QStringLiteral("janela_manif_fio"), QStringLiteral("janela_manif_fio_diario")));
    for (auto acao : {&GerenciaTransporte::Gerar, &GerenciaTransporte::Transmitir}) {
        const auto r = trabalhador.Executar<ResultadoTransporte>([acao](GerenciaTransporte& m) { return (m.*acao)(20); });
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->tipo == ResultadoTransporte::Tipo::Gerado || r->tipo == ResultadoTransporte::Tipo::Autorizado)
            << r->mensagem.toStdString();
    }
    const QString arquivo = dir.filePath(QStringLiteral("recebido-cte.xml"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(funcoes::ValorSQL(QStringLiteral("SELECT arquivo_transmitido FROM cte WHERE numero = 20"), {}, db).toString().toUtf8());
    }
    {
        platform::ScriptedMessageBox caixas;
        TFrmManifestacaoCTe janela(db, trabalhador);
        EXPECT_LE(janela.minimumSizeHint().width(), 1340);
        janela.pedirArquivo = [&] { return arquivo; };
        janela.BotaoImportar()->click();
        ASSERT_EQ(janela.Grade()->rowCount(), 1);
        EXPECT_EQ(janela.Grade()->item(0, 1)->text(), QStringLiteral("20"));
        EXPECT_EQ(janela.Grade()->item(0, 2)->text(), QStringLiteral("1500.00"));
        EXPECT_EQ(janela.Grade()->item(0, 9)->text(), QStringLiteral("XML Importado"));
        // "Download do XML": refused on a row not acknowledged or confirmed, nothing asked
        int pastasPedidas = 0;
        janela.pedirPasta = [&] {
            ++pastasPedidas;
            return dir.filePath(QStringLiteral("baixados"));
        };
        auto* baixar = qobject_cast<QPushButton*>(janela.Grade()->cellWidget(0, 8));
        ASSERT_NE(baixar, nullptr);
        baixar->click();
        EXPECT_EQ(caixas.last().text, kDownloadSemManifestacaoCTe);
        EXPECT_EQ(pastasPedidas, 0);
        janela.BotaoImportar()->click();
        EXPECT_EQ(caixas.last().text, kJaNaListaCTe);
        EXPECT_EQ(janela.Grade()->rowCount(), 1);
        janela.Escolha()->setCurrentIndex(static_cast<int>(EscolhaCTe::Ciencia));
        EXPECT_FALSE(janela.Justificativa()->isVisibleTo(&janela));
        janela.BotaoTransmitir()->click();
        EXPECT_EQ(caixas.last().text, kSemEventoCTe);
        janela.Escolha()->setCurrentIndex(static_cast<int>(EscolhaCTe::NaoRealizada));
        EXPECT_TRUE(janela.Justificativa()->isVisibleTo(&janela));
        janela.Justificativa()->setPlainText(QStringLiteral("Servico de transporte nao prestado"));
        janela.BotaoTransmitir()->click();
        bool sucesso = false;
        for (const platform::MessageRequest& c : caixas.shown()) sucesso = sucesso || c.text == QStringLiteral("Manifestação Efetuada Com Sucesso!");
        EXPECT_TRUE(sucesso) << caixas.last().text.toStdString();
        EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("tpEvento: 610110"))) << caixas.last().text.toStdString();
        EXPECT_EQ(janela.Grade()->item(0, 6)->text(), QStringLiteral("Operação não realizada"));
        EXPECT_EQ(janela.Grade()->item(0, 0)->background().color(), QColor(128, 0, 128));
        // a row acknowledged elsewhere (a file of an older list): the folder is asked, and the
        // distribution's answer that there is no query by a CT-e's key is shown
        transporttest::Executar(db, QStringLiteral("UPDATE manifesto_destinatario_cte SET status_manifestacao = 'Ciência da operação'"));
        janela.Listar();
        const int antes = aut.pedidos().size();
        qobject_cast<QPushButton*>(janela.Grade()->cellWidget(0, 8))->click();
        EXPECT_EQ(pastasPedidas, 1);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e."));
        EXPECT_EQ(aut.pedidos().size(), antes);  // nothing reached the authority
        EXPECT_TRUE(qobject_cast<QPushButton*>(janela.Grade()->cellWidget(0, 8))->isEnabled());
        capturarJanela(janela, QStringLiteral("manifestacao-cte"));
    }
    aut.stop();
}

}  // namespace

namespace {

// "Emissão de CTe" by keyboard: F2 stores the row, F4 names the first missing field, then
// generates once; F4 again does nothing until F3.
TEST(JanelasTransporte, EmissaoCTePeloTecladoGeraUmaVez)
{
    QTemporaryDir dir;
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_emitir"));
    transporttest::PrepararBase(db);
    transporttest::PrepararTabelasEntrada(db);
    const QString pasta = dir.filePath(QStringLiteral("Docs"));
    const QString tabela = dir.filePath(QStringLiteral("VIRaServicosCTe.ini"));
    qvrtest::AutoridadeFiscal aut(certsJanelas(), transporttest::RaizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    aut.start();
    aut.escreverTabela(transporttest::RaizFontes() + QStringLiteral("/data/endpoints/VIRaServicosCTe.ini"), tabela);
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(
        gerenciaCTeDoFio(tabela, pasta, QStringLiteral("janela_emitir_fio"), QStringLiteral("janela_emitir_fio_diario")));
    platform::ScriptedMessageBox caixas;
    TFrmEmitirCTe janela(db, trabalhador);
    EXPECT_LE(janela.minimumSizeHint().width(), 1340);
    EXPECT_LE(janela.minimumSizeHint().height(), 700);
    janela.resize(1366, 700);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    EXPECT_FALSE(janela.BotaoSalvar()->isEnabled());
    QTest::keyClick(&janela, Qt::Key_F2);
    const int numero = janela.Entrada().Numero();
    ASSERT_GT(numero, 0);
    // typing starts at "Emissão", today's date; Enter moves on to the CFOP
    EXPECT_TRUE(janela.Campo(QStringLiteral("emissao"))->hasFocus());
    EXPECT_EQ(janela.Campo(QStringLiteral("emissao"))->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QTest::keyClick(janela.Campo(QStringLiteral("emissao")), Qt::Key_Return);
    EXPECT_TRUE(janela.Campo(QStringLiteral("cfop"))->hasFocus());
    EXPECT_FALSE(janela.Globalizado()->isHidden());  // an emitter of SP
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT status FROM cte WHERE numero = :pN"), {{QStringLiteral(":pN"), numero}}, db).toString(),
              kStatusEmDigitacao);
    EXPECT_TRUE(janela.BotaoSalvar()->isEnabled());
    QTest::keyClick(janela.Campo(QStringLiteral("rntrc")), Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Favor informar o Campo RNTRC"));
    // the complemented or substituted CT-e's key: only of those types, asked first then
    QLineEdit* referenciada = janela.Campo(QStringLiteral("chave_cte_referenciada"));
    EXPECT_FALSE(referenciada->isEnabled());
    janela.Lista(QStringLiteral("tipo_cte"))->setCurrentIndex(1);
    EXPECT_TRUE(referenciada->isEnabled());
    QTest::keyClick(janela.Campo(QStringLiteral("rntrc")), Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Favor informar a Chave do CTe Complementado ou Substituído"));
    EXPECT_TRUE(referenciada->hasFocus());
    janela.Lista(QStringLiteral("tipo_cte"))->setCurrentIndex(0);
    EXPECT_FALSE(referenciada->isEnabled());
    // typed as a user would, field by field
    const auto digitar = [&](const char* campo, const QString& texto) {
        QLineEdit* e = janela.Campo(QString::fromLatin1(campo));
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
        emit e->editingFinished();
    };
    digitar("rntrc", QStringLiteral("12345678"));
    digitar("produto_predominante", QStringLiteral("PECAS AUTOMOTIVAS"));
    digitar("data_previsao", QStringLiteral("05122026"));
    digitar("numero_averbacao_seguro", QStringLiteral("000777"));
    QTest::keyClick(&janela, Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Favor informar As informações da Carga"));
    digitar("un_carga", QStringLiteral("KG"));
    digitar("tipo_medida", QStringLiteral("PESO BRUTO"));
    digitar("qtd_carga", QStringLiteral("350"));
    janela.BotaoIncluirUnidade()->click();
    for (int i = 1; i <= 2; ++i) {
        digitar("chave_nfe", ctefix::chaveNFe(i));
        janela.BotaoIncluirNota()->click();
    }
    EXPECT_EQ(janela.Entrada().Contar(QStringLiteral("cte_notas_referenciadas")), 2);
    // "Globalizado" under five notes refused
    janela.Globalizado()->click();
    EXPECT_EQ(caixas.last().text, kGlobalizadoPoucasNotas);
    EXPECT_FALSE(janela.Globalizado()->isChecked());
    digitar("codigo_remetente", QStringLiteral("999"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Codigo  não encontrada"));
    janela.Campo(QStringLiteral("codigo_remetente"))->clear();
    digitar("codigo_remetente", QStringLiteral("1"));
    QTest::keyClick(&janela, Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Favor informar o Destinatário"));
    digitar("codigo_destinatario", QStringLiteral("2"));
    // the rest of the form typed: the operation and its CFOP, whose nature comes with it
    digitar("emissao", QStringLiteral("02122026"));
    digitar("cfop", QStringLiteral("5353"));
    EXPECT_EQ(janela.Campo(QStringLiteral("natureza_operacao"))->text(),
              QString::fromLatin1(transporttest::kDescricaoCfop5353).left(60));
    const auto descer = [&](const char* lista, int vezes) {
        QComboBox* c = janela.Lista(QString::fromLatin1(lista));
        c->setFocus();
        for (int i = 0; i < vezes; ++i) QTest::keyClick(c, Qt::Key_Down);
    };
    descer("tomador_servico", 3);  // "Destinatario"
    EXPECT_EQ(janela.Lista(QStringLiteral("tomador_servico"))->currentText(), QStringLiteral("Destinatario"));
    // the places: the state first, then its municipality
    EXPECT_FALSE(janela.Lista(QStringLiteral("codigo_cidade_ini"))->isEnabled());
    const auto local = [&](const char* sufixo, const QString& uf, const QString& cidade) {
        QComboBox* e = janela.Lista(QStringLiteral("estado_") + QString::fromLatin1(sufixo));
        e->setFocus();
        QTest::keyClicks(e, uf);
        ASSERT_EQ(e->currentText(), uf);
        QComboBox* c = janela.Lista(QStringLiteral("codigo_cidade_") + QString::fromLatin1(sufixo));
        ASSERT_TRUE(c->isEnabled());
        const int i = c->findText(cidade);
        ASSERT_GE(i, 0);
        c->setCurrentIndex(i);
    };
    local("ini", QStringLiteral("SP"), QStringLiteral("CAMPINAS"));
    // a municipality typed by its name, blanks included
    {
        QComboBox* uf = janela.Lista(QStringLiteral("estado_fim"));
        uf->setFocus();
        QTest::keyClicks(uf, QStringLiteral("RJ"));
        QComboBox* cidade = janela.Lista(QStringLiteral("codigo_cidade_fim"));
        cidade->lineEdit()->selectAll();
        QTest::keyClicks(cidade->lineEdit(), QStringLiteral("rio de janeiro"));
    }
    digitar("outras_caracteristicas", QStringLiteral("PALETIZADA"));
    // a second unit removed after the question, kept on no
    digitar("un_carga", QStringLiteral("UN"));
    digitar("qtd_carga", QStringLiteral("12"));
    // by the keyboard: Enter leaves the quantity for "+", Enter there adds the unit
    janela.Campo(QStringLiteral("qtd_carga"))->setFocus();
    QTest::keyClick(janela.Campo(QStringLiteral("qtd_carga")), Qt::Key_Return);
    ASSERT_TRUE(janela.BotaoIncluirUnidade()->hasFocus());
    QTest::keyClick(janela.BotaoIncluirUnidade(), Qt::Key_Return);
    EXPECT_TRUE(janela.Campo(QStringLiteral("un_carga"))->hasFocus());
    QTableWidget* unidades = janela.Grade(QStringLiteral("cte_unidades"));
    ASSERT_EQ(unidades->rowCount(), 2);
    EXPECT_EQ(unidades->item(1, 2)->text(), QStringLiteral("PESO BRUTO"));  // the measure kept from the unit before
    caixas.answer(false);
    qobject_cast<QAbstractButton*>(unidades->cellWidget(1, 0))->click();
    EXPECT_EQ(caixas.last().text, kConfirmaExclusao);
    EXPECT_EQ(unidades->rowCount(), 2);
    caixas.answer(true);
    qobject_cast<QAbstractButton*>(unidades->cellWidget(1, 0))->click();
    EXPECT_EQ(unidades->rowCount(), 1);
    EXPECT_EQ(janela.Entrada().Contar(QStringLiteral("cte_unidades")), 1);
    // parties: the insurer by the look-up, a shipper typed and emptied again
    QSqlRecord escolhido;
    escolhido.append(QSqlField(QStringLiteral("codigo"), QMetaType(QMetaType::Int)));
    escolhido.setValue(0, 5);
    QString pesquisado;
    janela.pesquisar = [&](const shell::ConfigPesquisa& c) {
        pesquisado = c.titulo;
        return std::optional<QSqlRecord>(escolhido);
    };
    janela.BotaoPesquisa(QStringLiteral("codigo_seguradora"))->click();
    EXPECT_EQ(pesquisado, QStringLiteral("Pesquisa De Clientes"));
    EXPECT_EQ(janela.Campo(QStringLiteral("codigo_seguradora"))->text(), QStringLiteral("5"));
    EXPECT_FALSE(janela.Campo(QStringLiteral("nome_seguradora"))->text().isEmpty());
    digitar("codigo_expedidor", QStringLiteral("3"));
    EXPECT_FALSE(janela.Campo(QStringLiteral("nome_expedidor"))->text().isEmpty());
    janela.Campo(QStringLiteral("codigo_expedidor"))->clear();
    emit janela.Campo(QStringLiteral("codigo_expedidor"))->editingFinished();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Codigo  não encontrada"));
    EXPECT_TRUE(janela.Campo(QStringLiteral("nome_expedidor"))->text().isEmpty());
    descer("responsavel_seguro", 3);  // "Destinatario"
    // values, a component and the ICMS (situation 000, its first item)
    digitar("total_carga", QStringLiteral("35.000,00"));
    digitar("componente", QStringLiteral("FRETE PESO"));
    digitar("valor_componente", QStringLiteral("1.200,00"));
    janela.BotaoIncluirComponente()->click();
    QTableWidget* componentes = janela.Grade(QStringLiteral("cte_componentes"));
    ASSERT_EQ(componentes->rowCount(), 1);
    EXPECT_EQ(componentes->item(0, 2)->text(), QStringLiteral("1.200,00"));
    EXPECT_TRUE(janela.Campo(QStringLiteral("componente"))->text().isEmpty());
    // the service's total is its components' sum, the ICMS its base times its rate
    EXPECT_EQ(janela.Campo(QStringLiteral("total_servico"))->text(), QStringLiteral("1.200,00"));
    digitar("componente", QStringLiteral("PEDAGIO"));
    digitar("valor_componente", QStringLiteral("300"));
    janela.BotaoIncluirComponente()->click();
    ASSERT_EQ(componentes->rowCount(), 2);
    EXPECT_EQ(janela.Campo(QStringLiteral("total_servico"))->text(), QStringLiteral("1.500,00"));
    digitar("valor_receber", QStringLiteral("1500"));
    digitar("bc_icms", QStringLiteral("1.500,00"));
    digitar("aliquota_icms", QStringLiteral("12"));
    EXPECT_EQ(janela.Campo(QStringLiteral("valor_icms"))->text(), QStringLiteral("180,00"));
    digitar("aliquota_icms", QStringLiteral("7"));
    EXPECT_EQ(janela.Campo(QStringLiteral("valor_icms"))->text(), QStringLiteral("105,00"));
    digitar("aliquota_icms", QStringLiteral("12"));
    EXPECT_EQ(janela.Campo(QStringLiteral("valor_icms"))->text(), QStringLiteral("180,00"));
    EXPECT_EQ(janela.Lista(QStringLiteral("cst_icms"))->currentText(), QStringLiteral("000 - TRIBUTADO INTEGRALMENTE"));
    janela.Texto(QStringLiteral("obs"))->setFocus();
    QTest::keyClicks(janela.Texto(QStringLiteral("obs")), QStringLiteral("ENTREGA AGENDADA"));
    janela.Paginas()->setCurrentIndex(2);
    capturarJanela(janela, QStringLiteral("emitir-cte-valores"));
    janela.Paginas()->setCurrentIndex(0);
    QTest::keyClick(&janela, Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("CTe Gerado com Sucesso!"));
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information);  // a success is no warning
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT status FROM cte WHERE numero = :pN"), {{QStringLiteral(":pN"), numero}}, db).toString(),
              kStatusGerado);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT numero_averbacao_seguro FROM cte WHERE numero = :pN"), {{QStringLiteral(":pN"), numero}}, db)
                  .toString(),
              QStringLiteral("000777"));
    // the row as typed, and its document
    const auto linha = [&](const char* c) {
        return funcoes::ValorSQL(QStringLiteral("SELECT %1 FROM cte WHERE numero = :pN").arg(QString::fromLatin1(c)),
                                 {{QStringLiteral(":pN"), numero}}, db);
    };
    EXPECT_EQ(linha("cfop").toInt(), 5353);
    EXPECT_EQ(linha("tomador_servico").toInt(), 3);
    EXPECT_EQ(linha("responsavel_seguro").toInt(), 3);
    EXPECT_EQ(linha("estado_ini").toString(), QStringLiteral("SP"));
    EXPECT_EQ(linha("codigo_cidade_ini").toInt(), 3509502);
    EXPECT_EQ(linha("nome_cidade_fim").toString(), QStringLiteral("RIO DE JANEIRO"));
    EXPECT_EQ(linha("cst_icms").toString(), QStringLiteral("000"));
    EXPECT_DOUBLE_EQ(linha("total_servico").toDouble(), 1500.0);
    EXPECT_DOUBLE_EQ(linha("total_carga").toDouble(), 35000.0);
    EXPECT_EQ(linha("obs").toString(), QStringLiteral("ENTREGA AGENDADA"));
    EXPECT_EQ(linha("emissao").toDate(), QDate(2026, 12, 2));
    const QString xml = linha("arquivo_gerado").toString();
    for (const char* trecho : {"<CFOP>5353</CFOP>", "<cMunIni>3509502</cMunIni>", "<UFFim>RJ</UFFim>", "<vTPrest>1500.00</vTPrest>"})
        EXPECT_TRUE(xml.contains(QString::fromLatin1(trecho))) << trecho;
    EXPECT_FALSE(janela.BotaoSalvar()->isEnabled());
    const int caixasAntes = caixas.count();
    QTest::keyClick(&janela, Qt::Key_F4);  // no second generation
    EXPECT_EQ(caixas.count(), caixasAntes);
    QTest::keyClick(&janela, Qt::Key_F3);
    EXPECT_TRUE(janela.BotaoSalvar()->isEnabled());
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT status FROM cte WHERE numero = :pN"), {{QStringLiteral(":pN"), numero}}, db).toString(),
              kStatusEmDigitacao);
    capturarJanela(janela, QStringLiteral("emitir-cte"));
    janela.close();
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT status FROM cte WHERE numero = :pN"), {{QStringLiteral(":pN"), numero}}, db).toString(),
              kStatusEmDigitacao);
    // a stored CT-e opened from the management desk shows its row, lists and grids
    transporttest::InserirCTe(db, 60);
    TFrmEmitirCTe aberto(db, trabalhador);
    ASSERT_TRUE(aberto.Abrir(60));
    EXPECT_EQ(aberto.Campo(QStringLiteral("cfop"))->text(), QStringLiteral("5353"));
    EXPECT_EQ(aberto.Lista(QStringLiteral("estado_ini"))->currentText(), QStringLiteral("SP"));
    EXPECT_EQ(aberto.Lista(QStringLiteral("codigo_cidade_ini"))->currentText(), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(aberto.Lista(QStringLiteral("codigo_cidade_fim"))->currentText(), QStringLiteral("RIO DE JANEIRO"));
    EXPECT_EQ(aberto.Lista(QStringLiteral("responsavel_seguro"))->currentIndex(), 4);
    EXPECT_EQ(aberto.Lista(QStringLiteral("cst_icms"))->currentText().left(3), QStringLiteral("000"));
    EXPECT_EQ(aberto.Campo(QStringLiteral("total_servico"))->text(), QStringLiteral("1.500,00"));
    EXPECT_EQ(aberto.Campo(QStringLiteral("codigo_seguradora"))->text(), QStringLiteral("5"));
    EXPECT_EQ(aberto.Grade(QStringLiteral("cte_notas_referenciadas"))->rowCount(), 2);
    EXPECT_EQ(aberto.Grade(QStringLiteral("cte_componentes"))->rowCount(), 3);
    EXPECT_EQ(aberto.Grade(QStringLiteral("cte_unidades"))->rowCount(), 2);
    EXPECT_TRUE(aberto.BotaoAlterar()->isEnabled());
    EXPECT_TRUE(aberto.Campo(QStringLiteral("rntrc"))->isReadOnly());
    // out of editing a grid's removal does nothing and asks nothing
    const int antesDaExclusao = caixas.count();
    qobject_cast<QAbstractButton*>(aberto.Grade(QStringLiteral("cte_unidades"))->cellWidget(0, 0))->click();
    EXPECT_EQ(caixas.count(), antesDaExclusao);
    EXPECT_EQ(aberto.Grade(QStringLiteral("cte_unidades"))->rowCount(), 2);
    QTest::keyClick(&aberto, Qt::Key_F3);
    EXPECT_FALSE(aberto.Campo(QStringLiteral("rntrc"))->isReadOnly());
    EXPECT_TRUE(aberto.Lista(QStringLiteral("codigo_cidade_ini"))->isEnabled());
    aut.stop();
}

// The CT-e entry opened by the management desk inside the main window's MDI area: a maximised child
// window; a second "Emitir" or a double-click brings the open one forward, its row kept; closing
// the child window (its X, Esc, the main window closing) runs the entry's close: the row stays "Em
// Digitação" with what was typed, and the desk lists again.
TEST(JanelasTransporte, EmissaoCTeMaximizadaNaAreaDaJanelaPrincipal)
{
    QTemporaryDir dir;
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_emitir_mdi"));
    baseDaEntradaComCTe(db, 60);
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(
        gerenciaCTeDoFio(dir.filePath(QStringLiteral("VIRaServicosCTe.ini")), dir.filePath(QStringLiteral("Docs")),
                         QStringLiteral("janela_emitir_mdi_fio"), QStringLiteral("janela_emitir_mdi_fio_diario")));
    platform::ScriptedMessageBox caixas;
    transporttest::JanelaPrincipalMdi principal;
    QMdiArea* area = principal.area;
    auto* gerenciar = new TFrmGerenciarTransporte(DescritorCTe(), db, trabalhador);
    gerenciar->setAttribute(Qt::WA_DeleteOnClose);
    gerenciar->abrirEmissao = [gerenciar, db, &trabalhador](std::optional<int> n) {
        AbrirEntradaDaGerencia<TFrmEmitirCTe>(gerenciar, [&] { return new TFrmEmitirCTe(db, trabalhador); }, n);
    };
    // a window opened before the desk (the area would give it the place when the entry closes)
    auto* anterior = new QWidget;
    anterior->setAttribute(Qt::WA_DeleteOnClose);
    anterior->setWindowTitle(QStringLiteral("Atualizar Tabelas"));
    funcoes::MostrarNaAreaMdi(area, anterior);
    funcoes::MostrarNaAreaMdi(area, gerenciar)->showMaximized();
    gerenciar->findChildren<QDateEdit*>()[0]->setDate(QDate(2026, 12, 1));  // CT-e 60 listed first
    gerenciar->Listar();
    ASSERT_EQ(gerenciar->Linhas().at(0).numero, 60);
    auto status = [&](int n) {
        return funcoes::ValorSQL(QStringLiteral("SELECT status || '/' || COALESCE(rntrc, '') FROM cte WHERE numero = :pN"),
                                 {{QStringLiteral(":pN"), n}}, db)
            .toString();
    };
    auto listada = [&](int n) {
        for (const LinhaListaTransporte& l : gerenciar->Linhas())
            if (l.numero == n) return true;
        return false;
    };
    // "Emitir", then "Novo" and a value typed
    auto emitir = [&](const QString& rntrc) -> TFrmEmitirCTe* {
        gerenciar->Botao(QStringLiteral("Emitir"))->click();
        auto* e = dynamic_cast<TFrmEmitirCTe*>(gerenciar->entradaAberta.data());
        if (!e) return nullptr;
        QTest::keyClick(e, Qt::Key_F2);
        e->Campo(QStringLiteral("rntrc"))->setText(rntrc);
        return e;
    };
    using transporttest::FechoMdi;
    for (const FechoMdi fecho : {FechoMdi::X, FechoMdi::XMinimizada, FechoMdi::Esc, FechoMdi::JanelaPrincipal}) {
        SCOPED_TRACE(int(fecho));
        const QString rntrc = QStringLiteral("1234567%1").arg(int(fecho));
        TFrmEmitirCTe* emissao = emitir(rntrc);
        ASSERT_NE(emissao, nullptr);
        const int numero = emissao->Entrada().Numero();
        ASSERT_GT(numero, 0);
        QMdiSubWindow* filho = funcoes::JanelaMdiDe(emissao);
        ASSERT_NE(filho, nullptr);
        EXPECT_EQ(filho->mdiArea(), area);
        EXPECT_TRUE(filho->isMaximized());
        EXPECT_EQ(area->activeSubWindow(), filho);
        EXPECT_FALSE(emissao->isWindow());
        ASSERT_EQ(area->subWindowList().size(), 3);
        if (fecho == FechoMdi::X) capturarJanela(principal.janela, QStringLiteral("emitir-cte-na-janela-principal"));
        // a second "Emitir" and a double-click on another row bring the open entry forward, its row kept
        area->setActiveSubWindow(funcoes::JanelaMdiDe(gerenciar));
        gerenciar->Botao(QStringLiteral("Emitir"))->click();
        EXPECT_EQ(gerenciar->entradaAberta.data(), emissao);
        EXPECT_EQ(area->activeSubWindow(), filho);
        EXPECT_EQ(emissao->Entrada().Numero(), numero);
        EXPECT_EQ(emissao->Campo(QStringLiteral("rntrc"))->text(), rntrc);
        gerenciar->Grade()->setCurrentCell(0, 0);
        emit gerenciar->Grade()->cellDoubleClicked(0, 0);
        EXPECT_EQ(gerenciar->entradaAberta.data(), emissao);
        EXPECT_EQ(emissao->Entrada().Numero(), numero);
        EXPECT_EQ(area->subWindowList().size(), 3);
        // closed: the entry's own close stores the row, and the desk lists again
        gerenciar->Grade()->setRowCount(0);
        transporttest::FecharNaAreaMdi(fecho, emissao, area);
        EXPECT_EQ(status(numero), kStatusEmDigitacao + QStringLiteral("/") + rntrc);
        if (fecho == FechoMdi::JanelaPrincipal) {
            EXPECT_TRUE(area->subWindowList().isEmpty());
            break;
        }
        EXPECT_TRUE(listada(numero));
        EXPECT_GT(gerenciar->Grade()->rowCount(), 0);
        EXPECT_TRUE(gerenciar->entradaAberta.isNull());
        EXPECT_EQ(area->subWindowList().size(), 2);
        EXPECT_EQ(area->activeSubWindow(), funcoes::JanelaMdiDe(gerenciar)) << "the desk comes back, not the other window";
        // a double-click opens the stored CT-e as a new child window, maximised
        gerenciar->Grade()->setCurrentCell(0, 0);
        emit gerenciar->Grade()->cellDoubleClicked(0, 0);
        auto* aberto = dynamic_cast<TFrmEmitirCTe*>(gerenciar->entradaAberta.data());
        ASSERT_NE(aberto, nullptr);
        EXPECT_EQ(aberto->Entrada().Numero(), gerenciar->Linhas()[0].numero);
        ASSERT_NE(funcoes::JanelaMdiDe(aberto), nullptr);
        EXPECT_TRUE(funcoes::JanelaMdiDe(aberto)->isMaximized());
        transporttest::FecharNaAreaMdi(FechoMdi::X, aberto, area);
        EXPECT_TRUE(gerenciar->entradaAberta.isNull());
        EXPECT_EQ(area->activeSubWindow(), funcoes::JanelaMdiDe(gerenciar));
    }
}

// "Verificar Status" of the CT-e on a station without a certificate serial: without the right to
// change the parameters nothing is asked or stored; with it the station's certificate is picked
// once, stored, logged and set on the desk's component, and the check runs with it; the next check
// asks nothing.
TEST(JanelasTransporte, StatusCTeEscolheOCertificadoUmaVez)
{
    QTemporaryDir dir, store;
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_status_cert"));
    transporttest::PrepararBase(db);
    transporttest::Executar(db, QStringLiteral("UPDATE parametros_nota SET certificado_numserie = NULL"));
    const QString tabela = dir.filePath(QStringLiteral("VIRaServicosCTe.ini"));
    qvrtest::AutoridadeFiscal aut(certsJanelas(), transporttest::RaizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    aut.start();
    aut.escreverTabela(transporttest::RaizFontes() + QStringLiteral("/data/endpoints/VIRaServicosCTe.ini"), tabela);
    // the station's store holds the company's certificate; its serial is what the picker gives
    QString serie;
    {
        RIDOzCTe leitura;
        transporttest::ConfigurarCTe(leitura, certsJanelas(), tabela, dir.filePath(QStringLiteral("Docs")));
        serie = leitura.SSL().CertNumeroSerie();
    }
    ASSERT_FALSE(serie.isEmpty());
    TDFeCertStore::SetPastaRaiz(store.path());
    const QString my = TDFeCertStore::PastaStore(slCurrentUser, QStringLiteral("My"));
    ASSERT_TRUE(QDir().mkpath(my));
    const QString pfx = my + QStringLiteral("/empresa.pfx");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(certsJanelas().clientPfx), pfx));
    QFile::setPermissions(pfx, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador([&]() -> std::shared_ptr<GerenciaTransporte> {
        auto h = std::make_shared<GerenciaDoFio>();
        h->cte = std::make_unique<RIDOzCTe>();
        transporttest::ConfigurarCTe(*h->cte, certsJanelas(), tabela, dir.filePath(QStringLiteral("Docs")));
        // as the station's parameters leave it: the store, no serial
        h->cte->Configuracoes().Geral().SetSSLCryptLib(cryWinCrypt);
        h->cte->Configuracoes().Certificados().SetArquivoPFX(QString());
        QSqlDatabase fio = qvrtest::openConnection(QStringLiteral("janela_status_cert_fio"));
        h->diario = std::make_unique<nfedesk::DiarioOperacoes>(qvrtest::openConnection(QStringLiteral("janela_status_cert_diario")), 1,
                                                               QStringLiteral("TESTE"));
        h->gerencia = std::make_unique<GerenciaCTe>(fio, *h->diario, *h->cte, *LerEmitente(fio, transporttest::kEstacao));
        return std::shared_ptr<GerenciaTransporte>(h, h->gerencia.get());
    });
    platform::ScriptedMessageBox caixas;
    int perguntas = 0;
    bool direito = false;
    QStringList registro;
    TFrmStatusTransporte janela(DescritorCTe(), trabalhador);
    janela.certificado = [&] {
        return CertificadoDoStatusCTe(
            db, transporttest::kEstacao, std::nullopt,
            [&] {
                ++perguntas;
                return serie;
            },
            [&](QString& mensagem) {
                if (!direito) mensagem = QStringLiteral("Usuário sem permissão para acessar esta opção.");
                return direito;
            },
            [&](const QString& texto) { registro << texto; });
    };
    const auto gravado = [&] {
        return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(certificado_numserie, '') FROM parametros_nota WHERE estacao = 1"), {}, db)
            .toString();
    };
    const auto mostrou = [&](const QString& texto) {
        for (const auto& c : caixas.shown())
            if (c.text.contains(texto)) return true;
        return false;
    };
    // no right: nothing asked, nothing stored, said in Portuguese
    janela.Botao()->click();
    EXPECT_EQ(perguntas, 0);
    EXPECT_EQ(gravado(), QString());
    EXPECT_TRUE(mostrou(QStringLiteral("o certificado não foi gravado")));
    EXPECT_TRUE(registro.isEmpty());
    EXPECT_TRUE(janela.Botao()->isEnabled());
    // the right: asked once, stored, logged, and the check runs on the certificate chosen
    direito = true;
    caixas.clear();
    janela.Botao()->click();
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(gravado(), serie);
    EXPECT_TRUE(mostrou(kCertificadoAlterado));
    ASSERT_EQ(registro.size(), 1);
    EXPECT_TRUE(registro[0].contains(serie));
    EXPECT_TRUE(janela.Status().contains(QStringLiteral("Operacao"))) << janela.Status().toStdString();
    // the next check asks nothing
    caixas.clear();
    janela.Botao()->click();
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(registro.size(), 1);
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_TRUE(janela.Status().contains(QStringLiteral("Operacao")));
    capturarJanela(janela, QStringLiteral("status-cte-certificado"));
    TDFeCertStore::SetPastaRaiz(QString());
    aut.stop();
}

}  // namespace

// CT-e rows "Em Digitação" are never stuck: one the checks refused is generated and sent from the
// desk once completed in the entry its "Alterar" opens; a duplicate is opened for editing by
// "Alterar" (the entry open on another row moved to it), generated with F4 and sent; another is
// generated and sent straight from the desk's "Transmitir".
TEST(JanelasTransporte, CTeEmDigitacaoEDuplicadoEditadosETransmitidos)
{
    qvrtest::AutoridadeFiscal aut(certsJanelas(), transporttest::RaizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    aut.start();
    QTemporaryDir dir;
    const QString tabela = dir.filePath(QStringLiteral("VIRaServicosCTe.ini"));
    aut.escreverTabela(transporttest::RaizFontes() + QStringLiteral("/data/endpoints/VIRaServicosCTe.ini"), tabela);
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_cte_digitacao"));
    baseDaEntradaComCTe(db, 30);
    transporttest::Executar(db, QStringLiteral("UPDATE cte SET rntrc = NULL WHERE numero = 30"));
    const QString pasta = dir.filePath(QStringLiteral("Docs"));
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(
        gerenciaCTeDoFio(tabela, pasta, QStringLiteral("janela_cte_digitacao_fio"), QStringLiteral("janela_cte_digitacao_fio_diario")));
    const auto status = [&](int n) {
        return funcoes::ValorSQL(QStringLiteral("SELECT status FROM cte WHERE numero = :pN"), {{QStringLiteral(":pN"), n}}, db).toString();
    };
    platform::ScriptedMessageBox caixas;
    auto* gerenciar = new TFrmGerenciarTransporte(DescritorCTe(), db, trabalhador);
    std::unique_ptr<TFrmGerenciarTransporte> dono(gerenciar);
    const auto criar = [&] { return new TFrmEmitirCTe(db, trabalhador); };
    gerenciar->abrirEmissao = [&](std::optional<int> n) { AbrirEntradaDaGerencia<TFrmEmitirCTe>(gerenciar, criar, n); };
    gerenciar->alterarEmissao = [&](int n) { AlterarEntradaDaGerencia<TFrmEmitirCTe>(gerenciar, criar, n); };
    gerenciar->findChildren<QDateEdit*>()[0]->setDate(QDate(2026, 12, 1));
    gerenciar->findChildren<QDateEdit*>()[1]->setDate(QDate(2026, 12, 3));
    gerenciar->Listar();
    const auto escolher = [&](int numero) {
        for (int i = 0; i < int(gerenciar->Linhas().size()); ++i)
            if (gerenciar->Linhas()[size_t(i)].numero == numero) gerenciar->Grade()->setCurrentCell(i, 1);
        ASSERT_EQ(gerenciar->NumeroAtual(), std::optional<int>(numero));
    };
    QPushButton* transmitir = gerenciar->Botao(QStringLiteral("Transmitir"));
    QPushButton* alterar = gerenciar->Botao(QStringLiteral("Alterar"));

    // being entered: both offered; the entry's checks refuse it, nothing sent
    escolher(30);
    EXPECT_TRUE(transmitir->isEnabled());
    EXPECT_TRUE(alterar->isEnabled());
    transmitir->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Favor informar o Campo RNTRC\n\nUse Alterar para completar o CT-e 30."));
    EXPECT_EQ(status(30), kStatusEmDigitacao);
    EXPECT_EQ(aut.pedidosDe("cte-recepcao"), 0);
    // "Alterar" opens it for editing; completed, F4 generates it and the desk sends it
    alterar->click();
    auto* entrada = dynamic_cast<TFrmEmitirCTe*>(gerenciar->entradaAberta.data());
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->Entrada().Numero(), 30);
    ASSERT_TRUE(entrada->Entrada().Editando());
    EXPECT_FALSE(entrada->Campo(QStringLiteral("rntrc"))->isReadOnly());
    entrada->Campo(QStringLiteral("rntrc"))->setFocus();
    QTest::keyClicks(entrada->Campo(QStringLiteral("rntrc")), QStringLiteral("123456789012345678"));
    EXPECT_EQ(entrada->Campo(QStringLiteral("rntrc"))->text(), QStringLiteral("12345678901234"));  // its column's 14
    entrada->Campo(QStringLiteral("rntrc"))->selectAll();
    QTest::keyClicks(entrada->Campo(QStringLiteral("rntrc")), QStringLiteral("12345678"));
    // a text its column cannot hold: named, nothing posted, still editing
    entrada->Texto(QStringLiteral("obs"))->setPlainText(QString(401, QLatin1Char('X')));
    QTest::keyClick(entrada->Lista(QStringLiteral("tipo_cte")), Qt::Key_F4);  // F4 on a list too
    EXPECT_EQ(caixas.last().text, QStringLiteral("O campo \"Observações Gerais\" comporta no máximo 400 caracteres (foram informados 401)."));
    EXPECT_EQ(status(30), kStatusEmDigitacao);
    EXPECT_TRUE(entrada->Entrada().Editando());
    EXPECT_TRUE(funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(rntrc, '') FROM cte WHERE numero = 30"), {}, db).toString().isEmpty());
    entrada->Texto(QStringLiteral("obs"))->setPlainText(QStringLiteral("ENTREGA AGENDADA"));
    QTest::keyClick(entrada->Lista(QStringLiteral("tipo_cte")), Qt::Key_F4);
    ASSERT_EQ(caixas.last().text, QStringLiteral("CTe Gerado com Sucesso!"));
    EXPECT_EQ(status(30), kStatusGerado);
    escolher(30);
    transmitir->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("CTE Transmitido com Sucesso"));
    EXPECT_EQ(status(30), QStringLiteral("Autorizado o uso do CT-e"));

    // a duplicate: "Em Digitação", opened for editing by "Alterar" (the open entry moved to it)
    caixas.answer(true);
    gerenciar->Duplicar(30);
    const std::optional<int> duplicado = gerenciar->NumeroAtual();
    ASSERT_TRUE(duplicado);
    ASSERT_NE(*duplicado, 30);
    EXPECT_EQ(caixas.last().text, QStringLiteral("CTe duplicado com o número %1.").arg(*duplicado));
    EXPECT_EQ(status(*duplicado), kStatusEmDigitacao);
    EXPECT_TRUE(transmitir->isEnabled());
    EXPECT_TRUE(alterar->isEnabled());
    alterar->click();
    EXPECT_EQ(gerenciar->entradaAberta.data(), entrada);
    EXPECT_EQ(entrada->Entrada().Numero(), *duplicado);
    ASSERT_TRUE(entrada->Entrada().Editando());
    EXPECT_EQ(entrada->Campo(QStringLiteral("rntrc"))->text(), QStringLiteral("12345678"));
    entrada->Texto(QStringLiteral("obs"))->setPlainText(QStringLiteral("SEGUNDA VIAGEM"));
    QTest::keyClick(entrada->Campo(QStringLiteral("rntrc")), Qt::Key_F4);
    ASSERT_EQ(caixas.last().text, QStringLiteral("CTe Gerado com Sucesso!"));
    escolher(*duplicado);
    transmitir->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("CTE Transmitido com Sucesso"));
    EXPECT_EQ(status(*duplicado), QStringLiteral("Autorizado o uso do CT-e"));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT obs FROM cte WHERE numero = :pN"), {{QStringLiteral(":pN"), *duplicado}}, db).toString(),
              QStringLiteral("SEGUNDA VIAGEM"));

    // another duplicate generated and sent straight from the desk
    entrada->close();
    caixas.answer(true);
    gerenciar->Duplicar(30);
    const std::optional<int> outro = gerenciar->NumeroAtual();
    ASSERT_TRUE(outro);
    ASSERT_NE(*outro, *duplicado);
    transmitir->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("CTE Transmitido com Sucesso"));
    EXPECT_EQ(status(*outro), QStringLiteral("Autorizado o uso do CT-e"));

    // a third one that will not be used: its number voided from the desk, asked and confirmed
    caixas.answer(true);
    gerenciar->Duplicar(30);
    const std::optional<int> pulado = gerenciar->NumeroAtual();
    ASSERT_TRUE(pulado);
    QPushButton* inutilizar = gerenciar->Botao(QStringLiteral("Inutilizar"));
    ASSERT_NE(inutilizar, nullptr);
    EXPECT_TRUE(inutilizar->isEnabled());
    gerenciar->SetPedirTexto([](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("Numero nao sera utilizado")); });
    caixas.answer(true);
    inutilizar->click();
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Número %1 inutilizado").arg(*pulado))) << caixas.last().text.toStdString();
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information);
    EXPECT_EQ(status(*pulado), kStatusInutilizado);
    escolher(*pulado);
    EXPECT_FALSE(inutilizar->isEnabled());
    EXPECT_FALSE(transmitir->isEnabled());
    EXPECT_FALSE(alterar->isEnabled());
    aut.stop();
}

// A CT-e being entered (`numero`, complete) beside the loopback authority, the desk's worker against
// it, and the desk's period that lists it: what the tests of a row held by an entry share.
struct CTeEmDigitacaoComAutoridade {
    CTeEmDigitacaoComAutoridade(const QString& nome, int n)
        : aut(certsJanelas(), transporttest::RaizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4")), numero(n)
    {
        aut.start();
        const QString tabela = dir.filePath(QStringLiteral("VIRaServicosCTe.ini"));
        aut.escreverTabela(transporttest::RaizFontes() + QStringLiteral("/data/endpoints/VIRaServicosCTe.ini"), tabela);
        db = qvrtest::openConnection(nome);
        baseDaEntradaComCTe(db, numero);
        trabalhador = std::make_unique<nfedesk::Trabalhador<GerenciaTransporte>>(
            gerenciaCTeDoFio(tabela, dir.filePath(QStringLiteral("Docs")), nome + QStringLiteral("_fio"), nome + QStringLiteral("_fio_diario")));
    }
    ~CTeEmDigitacaoComAutoridade() { aut.stop(); }
    QString status() const
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT status FROM cte WHERE numero = :pN"), {{QStringLiteral(":pN"), numero}}, db).toString();
    }
    void listar(TFrmGerenciarTransporte& gerenciar) const
    {
        gerenciar.findChildren<QDateEdit*>()[0]->setDate(QDate(2026, 12, 1));
        gerenciar.findChildren<QDateEdit*>()[1]->setDate(QDate(2026, 12, 3));
        gerenciar.Listar();
    }
    qvrtest::AutoridadeFiscal aut;
    QTemporaryDir dir;
    QSqlDatabase db;
    int numero;
    std::unique_ptr<nfedesk::Trabalhador<GerenciaTransporte>> trabalhador;
};

// A CT-e being typed in the entry at another station: the desk's "Transmitir" of it is refused
// before anything is generated or sent, and goes once that station closes its entry.
TEST(JanelasTransporte, CTeEmDigitacaoEmOutraEstacaoNaoETransmitido)
{
    CTeEmDigitacaoComAutoridade b(QStringLiteral("janela_cte_outra_estacao"), 31);
    auto& aut = b.aut;
    const auto status = [&] { return b.status(); };
    EntradaCTe outra(qvrtest::openConnection(QStringLiteral("janela_cte_outra_estacao_2")));
    ASSERT_TRUE(outra.Abrir(31));
    ASSERT_EQ(outra.Alterar([](int) { return ResultadoTransporte::De(ResultadoTransporte::Tipo::SemAlteracao, QString()); }), QString());
    platform::ScriptedMessageBox caixas;
    TFrmGerenciarTransporte gerenciar(DescritorCTe(), b.db, *b.trabalhador);
    b.listar(gerenciar);
    ASSERT_EQ(gerenciar.NumeroAtual(), std::optional<int>(31));
    gerenciar.Botao(QStringLiteral("Transmitir"))->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("O CT-e 31 está aberto na emissão em outra estação: feche-o lá antes de transmiti-lo."));
    gerenciar.SetPedirTexto([](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("Numero nao sera utilizado")); });
    gerenciar.Botao(QStringLiteral("Inutilizar"))->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("O CT-e 31 está aberto na emissão em outra estação: feche-o lá antes de inutilizá-lo."));
    EXPECT_EQ(status(), kStatusEmDigitacao);
    EXPECT_EQ(aut.pedidosDe("cte-recepcao"), 0);
    outra.Fechar();
    gerenciar.Botao(QStringLiteral("Transmitir"))->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("CTE Transmitido com Sucesso"));
    EXPECT_EQ(status(), QStringLiteral("Autorizado o uso do CT-e"));
    EXPECT_EQ(aut.pedidosDe("cte-recepcao"), 1);
    aut.stop();
}

// A CT-e being typed in this station's entry (opened by the desk's "Alterar"): the desk's
// "Transmitir" and "Inutilizar" of it wait until it is generated or the entry closed, so nothing
// typed afterwards lands in a sent or voided row.
TEST(JanelasTransporte, CTeDigitadoNaEmissaoDestaEstacaoNaoETransmitido)
{
    CTeEmDigitacaoComAutoridade b(QStringLiteral("janela_cte_digitado"), 32);
    auto& aut = b.aut;
    QSqlDatabase db = b.db;
    const auto status = [&] { return b.status(); };
    platform::ScriptedMessageBox caixas;
    auto* gerenciar = new TFrmGerenciarTransporte(DescritorCTe(), db, *b.trabalhador);
    std::unique_ptr<TFrmGerenciarTransporte> dono(gerenciar);
    const auto criar = [&] { return new TFrmEmitirCTe(db, *b.trabalhador); };
    gerenciar->abrirEmissao = [&](std::optional<int> n) { AbrirEntradaDaGerencia<TFrmEmitirCTe>(gerenciar, criar, n); };
    gerenciar->alterarEmissao = [&](int n) { AlterarEntradaDaGerencia<TFrmEmitirCTe>(gerenciar, criar, n); };
    b.listar(*gerenciar);
    ASSERT_EQ(gerenciar->NumeroAtual(), std::optional<int>(32));
    gerenciar->Botao(QStringLiteral("Alterar"))->click();
    auto* entrada = dynamic_cast<TFrmEmitirCTe*>(gerenciar->entradaAberta.data());
    ASSERT_NE(entrada, nullptr);
    ASSERT_TRUE(entrada->Entrada().Editando());
    const QString espera = QStringLiteral("O CT-e 32 está sendo digitado na emissão: gere-o ou feche a emissão antes de %1.");
    gerenciar->Botao(QStringLiteral("Transmitir"))->click();
    EXPECT_EQ(caixas.last().text, espera.arg(QStringLiteral("transmiti-lo")));
    gerenciar->SetPedirTexto([](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("Numero nao sera utilizado")); });
    gerenciar->Botao(QStringLiteral("Inutilizar"))->click();
    EXPECT_EQ(caixas.last().text, espera.arg(QStringLiteral("inutilizá-lo")));
    EXPECT_EQ(status(), kStatusEmDigitacao);
    EXPECT_EQ(aut.pedidosDe("cte-recepcao"), 0);
    // what the clerk types next is the row's
    entrada->Texto(QStringLiteral("obs"))->setPlainText(QStringLiteral("ENTREGA AGENDADA"));
    entrada->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gerenciar->Listar();
    ASSERT_EQ(gerenciar->NumeroAtual(), std::optional<int>(32));
    gerenciar->Botao(QStringLiteral("Transmitir"))->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("CTE Transmitido com Sucesso"));
    EXPECT_EQ(status(), QStringLiteral("Autorizado o uso do CT-e"));
    EXPECT_TRUE(funcoes::ValorSQL(QStringLiteral("SELECT arquivo_transmitido FROM cte WHERE numero = 32"), {}, db)
                    .toString()
                    .contains(QStringLiteral("ENTREGA AGENDADA")));
}

// A taxed freight whose base and amount to receive were left empty: the form shows, once generated,
// the base, the tax and the amount to receive the document carries, not empty boxes beside its tax.
TEST(JanelasTransporte, ICMSDoFreteCompletadoMostradoAoGerar)
{
    QTemporaryDir dir;
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_cte_icms"));
    baseDaEntradaComCTe(db, 62);
    for (const char* sql : {"DELETE FROM cte_componentes WHERE numero = 62",
                            "INSERT INTO cte_componentes (numero, componente, valor) VALUES (62, 'FRETE PESO', 150)",
                            "UPDATE cte SET total_servico = 150, bc_icms = NULL, valor_icms = NULL, valor_receber = NULL WHERE numero = 62"})
        transporttest::Executar(db, QString::fromLatin1(sql));
    // the document's endpoints (its QR code's address) from the authority's table
    const QString tabela = dir.filePath(QStringLiteral("VIRaServicosCTe.ini"));
    qvrtest::AutoridadeFiscal aut(certsJanelas(), transporttest::RaizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    aut.start();
    aut.escreverTabela(transporttest::RaizFontes() + QStringLiteral("/data/endpoints/VIRaServicosCTe.ini"), tabela);
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(gerenciaCTeDoFio(
        tabela, dir.filePath(QStringLiteral("Docs")), QStringLiteral("janela_cte_icms_fio"), QStringLiteral("janela_cte_icms_fio_diario")));
    platform::ScriptedMessageBox caixas;
    TFrmEmitirCTe janela(db, trabalhador);
    janela.show();
    ASSERT_TRUE(janela.Abrir(62));
    QTest::keyClick(&janela, Qt::Key_F3);
    ASSERT_TRUE(janela.BotaoSalvar()->isEnabled());
    EXPECT_EQ(janela.Campo(QStringLiteral("bc_icms"))->text(), QString());
    EXPECT_EQ(janela.Campo(QStringLiteral("valor_receber"))->text(), QString());
    QTest::keyClick(&janela, Qt::Key_F4);
    ASSERT_EQ(caixas.last().text, QStringLiteral("CTe Gerado com Sucesso!"));
    const struct {
        const char* campo;
        const char* texto;
    } mostrados[] = {{"total_servico", "150,00"}, {"bc_icms", "150,00"}, {"aliquota_icms", "12,00"}, {"valor_icms", "18,00"},
                     {"valor_receber", "150,00"}};
    for (const auto& m : mostrados)
        EXPECT_EQ(janela.Campo(QString::fromLatin1(m.campo))->text(), QString::fromLatin1(m.texto)) << m.campo;
    const QString xml =
        funcoes::ValorSQL(QStringLiteral("SELECT arquivo_gerado FROM cte WHERE numero = 62"), {}, db).toString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<vTPrest>150.00</vTPrest><vRec>150.00</vRec>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<vBC>150.00</vBC><pICMS>12.00</pICMS><vICMS>18.00</vICMS>"))) << xml.toStdString();
}
