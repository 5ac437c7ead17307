// The desk's window offscreen: the period's notes and the pending ones in their colours, the
// buttons of the focused note, a transmission and the settling driven through the buttons, the
// answers in the message host.

#include "gerencia_fixture.h"

#include "fiscal/mail/dfemailsmtp.h"
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/print/vinculo/impressaodanfe.h"
#include "invoicing/nfe/ui/frm_carta_correcao_nfe.h"
#include "invoicing/nfe/ui/frm_consulta_nfe.h"
#include "invoicing/nfe/ui/frm_gerenciar_nfe.h"
#include "platform/messagebox.h"
#include "platform/report/saida.h"
#include "shell/bancodados.h"
#include "shell/ui/frmerro.h"
#include "shell/ui/modal.h"
#include "support/balconista.h"
#include "support/smtp/smtp_standin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QTabWidget>
#include <QKeyEvent>
#include <QApplication>
#include <QTableWidget>
#include <QComboBox>
#include <QTest>
#include <QTimer>

namespace {

using namespace nfedesk;

// Adds nothing to the base fixture; the name gathers the tests that drive the desk through its
// widgets into one suite.
class GerenciaNFeJanela : public gerenciatest::Gerencia {};

TEST_F(GerenciaNFeJanela, ListaBotoesTransmissaoEPendencias)
{
    gerada(4151, 1, 95959595);
    // Leaves 4152 pending in the name of station 2. While d2 lives, that station counts as present
    // and its row cannot be settled from here; the reset near the end of the test lets go of it.
    auto d2 = pendenteAntiga(4152, 1, 96969696, 40);

    // Takes the place of real message boxes, which would wait for a click. Answers are queued with
    // answer() before the action that asks, and what was shown is read back afterwards.
    platform::ScriptedMessageBox caixas;
    auto m = gerencia(*nfe);
    TFrmGerenciarNFE janela(m, ListaNFe(db, LojaNFe{1}), ParametrosGerenciaNFe{1, QStringLiteral("12345678000195"), 35});
    janela.SetPeriodo(QDate::currentDate().addDays(-15), QDate::currentDate());
    // it fits the counter's 1366 wide screen, "Resolver pendências" within it
    EXPECT_LE(janela.minimumSizeHint().width(), 1340);
    EXPECT_LE(janela.sizeHint().width(), 1340);
    ASSERT_EQ(janela.Grade()->rowCount(), 2);
    EXPECT_EQ(janela.Grade()->item(1, 0)->text(), QStringLiteral("4152"));
    // The background marks the pending note, and the last column says which operation is pending
    // and which station started it.
    EXPECT_EQ(janela.Grade()->item(1, 0)->background().color(), QColor(255, 191, 0));
    EXPECT_TRUE(janela.Grade()->item(1, 7)->text().startsWith(QStringLiteral("Autorização, estação 2")));

    // a generated note: transmit, not cancel
    janela.Grade()->setCurrentCell(0, 0);
    // The buttons follow the focused row, here 4151 in row 0; the same two are checked again after
    // the transmission, when their states have swapped.
    EXPECT_TRUE(janela.Botao(bTransmitir)->isEnabled());
    EXPECT_FALSE(janela.Botao(bCancelar)->isEnabled());
    janela.Botao(bTransmitir)->click();
    // An ASSERT, because last() below needs at least one box to have been shown.
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nota Fiscal Transmitida com Sucesso"));
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information) << "good news, not a warning";
    // Row 0 is read again without a new search: the desk refreshed its list by itself after the
    // transmission.
    EXPECT_EQ(janela.Grade()->item(0, 5)->text(), kStatusAutorizada);
    EXPECT_EQ(janela.Grade()->item(0, 0)->background().color(), QColor(192, 220, 192));
    EXPECT_FALSE(janela.Botao(bTransmitir)->isEnabled());
    EXPECT_TRUE(janela.Botao(bCancelar)->isEnabled());

    // the cancellation asks, then takes the justification typed
    caixas.answer(true);
    // Stands in for the justification prompt. Both it and the queued yes must be in place before
    // the click, since the whole cancellation runs inside click().
    janela.SetPedirTexto([](const QString &, const QString &) { return std::optional<QString>(QStringLiteral("Erro na emissao da nota")); });
    janela.Botao(bCancelar)->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nota Fiscal Cancelada Com Sucesso"));
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information) << "a success, not a warning";
    EXPECT_EQ(caixas.last().caption, QStringLiteral("Sucesso!"));
    EXPECT_EQ(coluna(4151, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));

    // the held row is named; once its station is gone it is settled
    janela.BotaoResolver()->click();
    // The first attempt meets a row whose station is still there, so it is left alone and the
    // station is named to the clerk.
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("estação 2"))) << qPrintable(caixas.last().text);
    // Releasing station 2's object is the one change between the two attempts; the second click
    // then settles the row.
    d2.reset();
    janela.BotaoResolver()->click();
    EXPECT_EQ(abertas(), 0) << qPrintable(caixas.last().text);
    // 4152 was listed for its pending operation, so once that is settled it leaves the grid and
    // 4151 remains alone.
    EXPECT_EQ(janela.Grade()->rowCount(), 1);
}

// What the clerk types right behind the click on the letter's and the cancellation's buttons, before
// their windows have the focus: the correction reaches the letter's text and is sent; the
// justification reaches its box, whose Enter cancels the note.
TEST_F(GerenciaNFeJanela, TextoDigitadoAtrasDoBotaoChegaACartaEAoCancelamento)
{
    gerada(4181, 1, 41814181);
    platform::ScriptedMessageBox caixas;
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4181).tipo, ResultadoNFe::Tipo::Autorizada);
    TFrmGerenciarNFE janela(m, ListaNFe(db, LojaNFe{1}), ParametrosGerenciaNFe{1, cnpj, 35});
    janela.SetPeriodo(QDate::currentDate().addDays(-1), QDate::currentDate());
    janela.show();
    QApplication::setActiveWindow(&janela);
    // Keystrokes go to the active window, and windowHandle() below needs a window that has really
    // been shown, so the test does not go on before both hold.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    janela.Localizar(4181);
    // The click is posted, not made here: it opens a modal window and would not return until that
    // closed. Posted, it runs once Digitar() processes events, and the typing can follow right
    // behind it.
    QTimer::singleShot(0, janela.Botao(bCartaCorrecao), &QPushButton::click);
    qvrtest::Balconista carta(janela.windowHandle(),
                              QStringLiteral("ENDERECO Space DO Space DESTINATARIO Space RUA Space DAS Space FLORES"));
    QString digitada;
    // Runs while the letter window is still open. The desk creates that window itself, so it is
    // found among the application's visible top-level widgets; its text is copied before sending,
    // then sent through its own button.
    carta.antesDeFechar = [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<TFrmCartaCorrecaoNfe *>(w); c && c->isVisible()) {
                digitada = c->correcao->toPlainText();
                c->transmitir->click();
            }
    };
    ASSERT_TRUE(carta.Digitar());
    // Each Space in the script is a key press, so "ENDERECO Space DO" must arrive as "ENDERECO
    // DO". A key lost while the window was still opening would show as missing letters at the
    // start.
    EXPECT_EQ(digitada, QStringLiteral("ENDERECO DO DESTINATARIO RUA DAS FLORES"));
    // The text offered for the next letter is that of the last one registered, so this match shows
    // that the letter was sent and not just typed.
    EXPECT_EQ(m.TextoInicialCarta(4181), QStringLiteral("ENDERECO DO DESTINATARIO RUA DAS FLORES"));

    caixas.answer(true);  // "Tem Certeza que Deseja Cancelar a nota Selecionada?"
    janela.Localizar(4181);
    QTimer::singleShot(0, janela.Botao(bCancelar), &QPushButton::click);
    // The script ends with Return, which must reach the justification box and confirm it; no
    // button of that box is clicked by the test.
    qvrtest::Balconista cancela(janela.windowHandle(),
                                QStringLiteral("ERRO Space NA Space EMISSAO Space DA Space NOTA Return ~100"));
    ASSERT_TRUE(cancela.Digitar());
    // An empty list means that no window was left waiting when the typing ended.
    EXPECT_EQ(cancela.abertasAoFim, QStringList());
    EXPECT_EQ(coluna(4181, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));
    janela.hide();
}

// Prints the events too.
class ImpressaoComEventosJanela : public comptest::ImpressaoGravada {
public:
    // Counts each call and, when a component is set, notes the sequence of the first event it
    // holds at that moment. The test can then tell which letter was printed and not just that one
    // was. The Count() check keeps an empty event list from being indexed.
    void ImprimirEVENTO(NotaFiscal *) override
    {
        ++eventos;
        if (componente && componente->EventoNFe().Evento.Count() > 0)
            sequencias << componente->EventoNFe().Evento[0].InfEvento.nSeqEvento;
    }
    int eventos = 0;
    // Left null by the tests that need just the count; sequencias then stays empty.
    RIDOzNFe *componente = nullptr;  // the sequence of each event printed, read from it
    QList<int> sequencias;
};

TEST_F(GerenciaNFeJanela, AcoesDaNotaPelosBotoes)
{
    const QString chave = gerada(4161, 1, 41614161);
    // A note in typing written straight to the tables, with one row in nota2 and one in nota3, so
    // that the deletion further down has dependent rows to remove.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, status) VALUES (4162, 1, current_date, "
                                       "'Em Digitação'); INSERT INTO nota2 (numero, loja, codigo_produto, qtd, cfop) VALUES "
                                       "(4162, 1, 801, 1, 5102); INSERT INTO nota3 (numero, loja, vencimento, valor) VALUES "
                                       "(4162, 1, current_date, 10)"),
                        db);
    ImpressaoComEventosJanela impressao;
    // A raw pointer to a local object; it is set back to nullptr as the last step, since nfe
    // belongs to the fixture and outlives it.
    nfe->DANFE = &impressao;
    platform::ScriptedMessageBox caixas;
    auto m = gerencia(*nfe);
    TFrmGerenciarNFE janela(m, ListaNFe(db, LojaNFe{1}), ParametrosGerenciaNFe{1, cnpj, 35});
    // The desk gets its numbering from this callback. With 4161 and 4162 in store 1, the copy made
    // later takes 4163.
    janela.SetGeraSequencia([this](const QString &t, const QString &c, int l) { return TBancoDados::GeraSequencia(db, t, c, l); });
    const QString pasta = dir.filePath(QStringLiteral("exportadas"));
    QDir().mkpath(pasta);
    QStringList pastasPdf;
    // Replaces the folder dialog for both the PDF and the XML actions, so the files' place is
    // known in advance.
    janela.SetPedirPasta([&](const QString &) { return pasta; });
    // Records the folder the desk passes on for its PDFs; it must be the one chosen in the prompt,
    // passed once.
    janela.SetDefinirPastaPDF([&](const QString &p) { pastasPdf << p; });
    janela.SetPeriodo(QDate::currentDate().addDays(-1), QDate::currentDate());
    ASSERT_EQ(janela.Grade()->rowCount(), 2);

    // the generated note's preview, then its transmission and cancellation
    janela.Localizar(4161);
    janela.Botao(bPreVisualizar)->click();
    // The preview goes through the same recorder as a real print, so it counts as one printed
    // note.
    EXPECT_EQ(impressao.impressas.size(), 1);
    janela.Botao(bTransmitir)->click();
    ASSERT_EQ(coluna(4161, 1, QStringLiteral("status")).toString(), kStatusAutorizada);
    // The note is searched for again after an action that refreshes the list, so the next button
    // does not depend on where the cursor was left.
    janela.Localizar(4161);
    janela.Botao(bSalvarPDF)->click();
    EXPECT_EQ(pastasPdf, QStringList{pasta});
    EXPECT_EQ(caixas.last().text, QStringLiteral("PDF Gerado Com Sucesso!"));
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information) << "a success, not a warning";
    EXPECT_EQ(caixas.last().caption, QStringLiteral("Atenção"));
    caixas.answer(true);
    janela.SetPedirTexto([](const QString &, const QString &) { return std::optional<QString>(QStringLiteral("Erro na emissao da nota")); });
    janela.Localizar(4161);
    janela.Botao(bCancelar)->click();
    ASSERT_EQ(coluna(4161, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));
    janela.Localizar(4161);
    ASSERT_TRUE(janela.Botao(bImprimirCancelamento)->isEnabled());
    janela.Botao(bImprimirCancelamento)->click();
    // The cancellation is printed as an event, through ImprimirEVENTO, and not as another DANFE.
    EXPECT_EQ(impressao.eventos, 1);

    // the export writes the authorised XML as it is stored
    janela.Botao(bExportarXML)->click();
    QFile exportado(QDir(pasta).filePath(coluna(4161, 1, QStringLiteral("nome_arquivo")).toString()));
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    EXPECT_EQ(exportado.readAll(), coluna(4161, 1, QStringLiteral("arquivo_transmitido")).toString().toUtf8());

    // the consultation window of the note (answered before it shows)
    std::optional<QString> statusConsulta;
    // The window is the desk's own and is gone when the click returns, so the hook runs the
    // consultation and copies the status text out.
    janela.aoAbrirConsulta = [&](TFrmConsultaNFe &c) {
        c.Executar();
        statusConsulta = c.Status()->text();
    };
    janela.Botao(bConsultaSefaz)->click();
    // Tells a hook that was not called from one that read an empty text; the next line rules out
    // the second.
    ASSERT_TRUE(statusConsulta);
    EXPECT_FALSE(statusConsulta->isEmpty());

    // the cancelled note duplicated under the next number, the list on the copy
    caixas.answer(true);
    janela.Acao(QStringLiteral("Duplicar Nota"))->click();
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nota1 WHERE numero = 4163 AND loja = 1"), {}, db).toInt(), 1);
    // Linhas() and the grid share their order, so the current row indexes both; the cursor must
    // have moved from 4161 to the copy.
    EXPECT_EQ(janela.Linhas()[size_t(janela.Grade()->currentRow())].numero, 4163);

    // a note not on credit has no trade bill; one on credit goes to the report's output
    janela.Localizar(4161);
    janela.Acao(QStringLiteral("Gerar Duplicata"))->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Esta nota não é a prazo, impossivel gerar duplicata!"));
    // With tipo set to 1 the note counts as on credit. 4161 also needs a due date, which the
    // insert below gives it.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET tipo = 1 WHERE numero = 4162; UPDATE nota1 SET tipo = 1 WHERE numero = 4161"),
                        db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota3 (numero, loja, vencimento, valor) VALUES (4161, 1, current_date, 25)"), db);
    {
        // Receives the report in place of a viewer while this block lasts, so the trade bill can
        // be counted without a window opening.
        report::HostSaidaRoteiro saida;
        const int antes = caixas.count();
        janela.Acao(QStringLiteral("Gerar Duplicata"))->click();
        // An unchanged count means that neither a refusal nor an error was shown on the way to the
        // report.
        EXPECT_EQ(caixas.count(), antes);
        EXPECT_EQ(saida.visualizados.size(), 1u);
    }

    // only a note in typing is deleted, with its rows
    janela.Localizar(4161);
    const int perguntas = caixas.count();
    janela.Acao(QStringLiteral("Excluir Nota"))->click();
    // 4161 is cancelled, not in typing: the click must not even put the question, let alone
    // delete.
    EXPECT_EQ(caixas.count(), perguntas);
    caixas.answer(true);
    janela.Localizar(4162);
    janela.Acao(QStringLiteral("Excluir Nota"))->click();
    // The question is still the last box shown, so the deletion itself ends without a further
    // message.
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja realmente excluir essa nota que está em digitação?"));
    // The note has a row in each of the three tables; one left in nota2 or nota3 would be an
    // orphan of the deleted number.
    for (const char *t : {"nota1", "nota2", "nota3"})
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE numero = 4162").arg(QLatin1String(t)), {}, db)
                      .toInt(),
                  0)
            << t;
    // 4161 and its copy 4163 remain.
    EXPECT_EQ(janela.Grade()->rowCount(), 2);

    // a print error is shown
    impressao.falhar = true;
    // The copy starts without a status or XML. It is given the status of a generated note, and the
    // list is reloaded so that the preview button is judged by the new one.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET status = 'Gerada' WHERE numero = 4163"), db);
    janela.Recarregar();
    janela.Localizar(4163);
    // Borrows the XML of 4161, since the copy has none to preview; the failure then comes from the
    // printer and not from a lack of content.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET arquivo_gerado = (SELECT arquivo_gerado FROM nota1 WHERE numero = 4161) "
                                       "WHERE numero = 4163"),
                        db);
    janela.Botao(bPreVisualizar)->click();
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("impressora sem papel"))) << qPrintable(caixas.last().text);
    nfe->DANFE = nullptr;
}

} // namespace

namespace {

// The correction-letter window from the desk's button: a short text refused, two letters sent and
// printed, the note's letters listed, and one mailed to the SMTP stand-in with its XML.
TEST_F(GerenciaNFeJanela, CartaDeCorrecaoListaEEnviaPorEmail)
{
    const QString chave = gerada(4171, 1, 41714171);
    // The delete comes first so that a customer already stored under this code cannot make the
    // insert fail. The row supplies the tax number, name and address that the window and the mail
    // prompt are expected to show.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE codigo = 4171; INSERT INTO clientes (codigo, nome, "
                                       "pessoa, cnpj, email) VALUES (4171, 'MERCADO BOM PRECO LTDA', 'J', '11.222.333/0001-81', "
                                       "'compras@example.com'); "
                                       "UPDATE nota1 SET codigo_cliente = 4171 WHERE numero = 4171"),
                        db);
    ImpressaoComEventosJanela impressao;
    nfe->DANFE = &impressao;
    platform::ScriptedMessageBox caixas;
    // the desk over the store's NF-e folder, where the letters' event files go
    const QString pastaNFe = dir.filePath(QStringLiteral("nfe_cce"));
    TransmissaoNFe m(db, *diario, *nfe, LojaNFe{1}, {QStringLiteral("TESTE"), 1, QStringLiteral("NFe")}, pastaNFe);
    ASSERT_EQ(m.Transmitir(4171).tipo, ResultadoNFe::Tipo::Autorizada);
    ParametrosGerenciaNFe p{1, cnpj, 35};
    // These three are followed to the end of the test: the subject into the mail's header, the
    // message into its HTML part, and the support address into its second recipient.
    p.assunto = QStringLiteral("Carta de correcao");
    p.mensagem = QStringLiteral("Segue a carta.");
    p.copiaSuporte = QStringLiteral("suporte@example.com");
    TFrmGerenciarNFE janela(m, ListaNFe(db, LojaNFe{1}), p);
    janela.SetPeriodo(QDate::currentDate().addDays(-1), QDate::currentDate());
    janela.Localizar(4171);
    QString oferecido;
    // Answers just the prompt for the destination and cancels any other with nullopt. The blanks
    // around the address are deliberate: the server must receive it trimmed. What the desk
    // proposed is kept apart, as the reply replaces it.
    janela.SetPedirTextoInicial([&oferecido](const QString &, const QString &rotulo, const QString &inicial) {
        if (rotulo == QStringLiteral("Email de destino")) oferecido = inicial;
        return rotulo == QStringLiteral("Email de destino") ? std::optional<QString>(QStringLiteral(" cliente@example.com "))
                                                            : std::nullopt;
    });

    gerenciatest::CorreioGerencia correio;
    auto& srv = correio.srv;
    TDFeMailSmtp mail(correio.conta);

    QStringList cabecalho, lista;
    // Runs in place of the modal loop, so the whole life of the letter window passes inside this
    // function while the click further down waits. The cast by reference throws if the desk opens
    // a dialog of another type.
    funcoes::gExecutarModal = [&](QDialog &d) {
        auto &c = dynamic_cast<TFrmCartaCorrecaoNfe &>(d);
        d.show();
        // Copied before anything is typed, so the sequence in it is the one offered on opening, 1.
        cabecalho << c.windowTitle() << c.sequencia->text() << c.numeroNota->text() << c.chave->text()
                  << c.cpfCnpj->text() << c.razaoSocial->text();
        // Five characters, under the minimum of 15: refused with the text kept. It must not use up
        // a sequence either, as the table is later expected to hold just 1 and 2.
        c.correcao->insertPlainText(QStringLiteral("curta"));
        c.transmitir->click();
        EXPECT_EQ(caixas.last().text, QStringLiteral("O Texto da Correção deve terino mínimo 15 caracteres"));
        EXPECT_EQ(c.correcao->toPlainText(), QStringLiteral("curta")) << "the text stays";
        EXPECT_FALSE(c.regra->text().isEmpty()) << "the window says a new letter replaces the earlier";
        // Each text is inserted after a clear(), because the box keeps the letter just accepted
        // and the new one would otherwise be joined to it.
        for (const char *t : {"Endereco do destinatario: Rua das Flores, 10", "Volume transportado: 3 caixas"}) {
            c.correcao->clear();
            c.correcao->insertPlainText(QString::fromUtf8(t));
            c.transmitir->click();
            // the next letter starts from the one just accepted
            EXPECT_EQ(c.correcao->toPlainText(), QString::fromUtf8(t)) << qPrintable(caixas.last().text);
            EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information) << "a registered letter is good news";
        }
        EXPECT_EQ(m.TextoInicialCarta(4171), QStringLiteral("Volume transportado: 3 caixas"));
        // Letters 1 and 2 are registered, so the window already shows the number the next would
        // take.
        EXPECT_EQ(c.sequencia->text(), QStringLiteral("3"));
        // Pictures are saved just when QVR_CAPTURAS names a folder; without it the test leaves
        // none behind.
        if (const QString pasta = qEnvironmentVariable("QVR_CAPTURAS"); !pasta.isEmpty()) {
            QDir().mkpath(pasta);
            c.grab().save(QDir(pasta).filePath(QStringLiteral("carta_correcao_nova.png")));
        }
        EXPECT_EQ(impressao.eventos, 2) << "each letter printed once sent";
        c.paginas->setCurrentIndex(1);
        // Joins columns 0, 1, 3 and 4 of each row with a bar, so that one comparison covers the
        // row; column 2 is not compared.
        for (int r = 0; r < c.correcoes->rowCount(); ++r)
            lista << c.correcoes->item(r, 0)->text() + u'|' + c.correcoes->item(r, 1)->text() + u'|' +
                         c.correcoes->item(r, 3)->text() + u'|' + c.correcoes->item(r, 4)->text();
        if (const QString pasta = qEnvironmentVariable("QVR_CAPTURAS"); !pasta.isEmpty())
            c.grab().save(QDir(pasta).filePath(QStringLiteral("carta_correcao_lista.png")));
        // the first letter mailed (its PDF by the report print)
        {
            // Mailing needs a real PDF, which the recorder does not supply, so the report print
            // serves the component for the length of this block. Of the two, vinculo is destroyed
            // first.
            RIDOzNFeDANFeRL danfe;
            danfe.SetPathPDF(dir.filePath(QStringLiteral("pdf_cce")));
            TImpressaoDANFe vinculo(*nfe, danfe);
            nfe->MAIL = &mail;
            c.correcoes->setCurrentCell(0, 0);
            c.enviarEmail->click();
            // The mail object is attached for this one click; the letters sent above went out
            // without any mail.
            nfe->MAIL = nullptr;
        }
        // The report print used for the mail is gone with its block, so the recorder is put back
        // before the printing checks that follow.
        nfe->DANFE = &impressao;
        EXPECT_EQ(caixas.last().text, QStringLiteral("Email Enviado!"));
        EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information) << "a mail sent is good news";
        // The caption and the enabled state must be the usual ones again once the sending is over.
        EXPECT_EQ(c.enviarEmail->text(), QStringLiteral("Enviar Email"));
        EXPECT_TRUE(c.enviarEmail->isEnabled());
        // a letter whose row lost its XML prints from its event file; without the file it is named
        funcoes::ExecuteSQL(QStringLiteral("UPDATE correcao_nfe SET arquivo_transmitido = NULL WHERE numero_nota = 4171"),
                            db);
        // Both rows have just lost their XML. The first letter was mailed, which wrote its event
        // file, so it still prints; the second was not, so nothing is left to print it from and
        // the count must stay where it was.
        const int impressos = impressao.eventos;
        c.correcoes->setCurrentCell(0, 0);
        c.imprimir->click();
        EXPECT_EQ(impressao.eventos, impressos + 1) << qPrintable(caixas.last().text);
        c.correcoes->setCurrentCell(1, 0);
        c.imprimir->click();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Arquivo não encontrado, favor entre em contato com o seu programador"));
        EXPECT_EQ(impressao.eventos, impressos + 1);
        // Sent straight to the window, so the result does not depend on which widget has the
        // focus.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&c, &esc);
        EXPECT_FALSE(c.isVisible()) << "Esc closes";
        return int(QDialog::Accepted);
    };
    janela.Botao(bCartaCorrecao)->click();
    // The hook is global and captures this test's locals by reference; left set, it would be
    // called by a later dialog after they are gone.
    funcoes::gExecutarModal = nullptr;
    nfe->DANFE = nullptr;

    EXPECT_EQ(cabecalho, (QStringList{QStringLiteral("Carta de Correção da NFe"), QStringLiteral("1"), QStringLiteral("4171"),
                                      chave, QStringLiteral("11.222.333/0001-81"), QStringLiteral("MERCADO BOM PRECO LTDA")}));
    EXPECT_EQ(lista, (QStringList{QStringLiteral("1|11.222.333/0001-81|Autorizado o uso da CC-e|Endereco do destinatario: "
                                                 "Rua das Flores, 10"),
                                  QStringLiteral("2|11.222.333/0001-81|Autorizado o uso da CC-e|Volume transportado: 3 "
                                                 "caixas")}));
    // Read in sequence order as one text, "1,2": a row for the refused short letter or a letter
    // registered twice would change it.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT string_agg(seq_evento::text, ',' ORDER BY seq_evento) FROM "
                                               "correcao_nfe WHERE numero_nota = 4171 AND loja = 1"),
                                {}, db)
                  .toString(),
              QStringLiteral("1,2"));
    ASSERT_EQ(srv.messages().size(), 1u);
    const auto msg = srv.messages()[0];
    // Order matters in this comparison: the address typed, without its blanks, then the support
    // copy.
    EXPECT_EQ(msg.rcptTo, (std::vector<std::string>{"cliente@example.com", "suporte@example.com"}));
    // Built from the event type of a correction letter, the note's key and the sequence in two
    // digits, here 01 for the first letter.
    const std::string nome = "110110" + chave.toStdString() + "01-procEventoNFe.xml";
    EXPECT_NE(msg.data.find(nome), std::string::npos);
    // the event file written beside the notes' files when mailed, and sent with it, in the folder of the
    // letter's month (its row's date, the business day's: the computer's own date differs around midnight)
    const QString mes = funcoes::ValorSQL(QStringLiteral("SELECT to_char(emissao, 'YYYYMM') FROM correcao_nfe WHERE "
                                                         "numero_nota = 4171 AND seq_evento = 1 AND loja = 1"),
                                          {}, db)
                            .toString();
    // The expected path is CartaCorrecao, then the year and month as six digits, then the file
    // name, under the folder given to the desk.
    const QString arquivo = QDir(pastaNFe).filePath(QStringLiteral("CartaCorrecao/") + mes + u'/' + QString::fromStdString(nome));
    EXPECT_TRUE(QFileInfo::exists(arquivo)) << qPrintable(arquivo);
    EXPECT_EQ(oferecido, QStringLiteral("compras@example.com")) << "the customer's address offered";
    // each file once: the event XML and its PDF
    const auto contar = [&](const std::string &texto) {
        // Counts matches that do not overlap, moving on by the length of the text each time, so
        // the text must not be empty.
        int n = 0;
        for (size_t i = msg.data.find(texto); i != std::string::npos; i = msg.data.find(texto, i + texto.size())) ++n;
        return n;
    };
    // Counting, and not just finding, catches a file attached twice; the next check does the same
    // for the XML's name.
    EXPECT_EQ(contar("Content-Disposition: attachment"), 2);
    EXPECT_EQ(contar("filename=\"" + nome + "\""), 1);
    EXPECT_EQ(qvrtest::headerOf(msg.data, "Subject"), "Carta de correcao");
    EXPECT_EQ(qvrtest::partOf(msg.data, "text/html"), "Segue a carta.");
    const std::string xml = qvrtest::partOf(msg.data, "application/xml");
    // The text is that of letter 1, the row selected, and not of letter 2, which was the last one
    // sent.
    EXPECT_NE(xml.find("<xCorrecao>Endereco do destinatario"), std::string::npos) << xml.substr(0, 600);
    // A PDF begins with these five characters, which is enough to know that the attachment is a
    // document and not an empty part.
    EXPECT_EQ(qvrtest::partOf(msg.data, "application/pdf").substr(0, 5), "%PDF-");
}

// "Transmitir" with the automatic mail: an authorised note goes to its customer's address once,
// its XML and DANFE attached; with the setting off, a rejection, a denial or an address too short
// nothing is mailed; a mail the server refuses leaves the note authorised and says so.
TEST_F(GerenciaNFeJanela, TransmissaoEnviaEmailAutomatico)
{
    struct Caso {
        const char *nome;
        bool ligado;
        const char *email;
        int cStat;           // the authority's answer scripted (0: authorised)
        int recusaServidor;  // the mail server's code to the data (0: accepted)
        // The messages this one case adds, not the running total.
        int emails;
        const char *status;  // the note's status after
        // A nullptr here means that no message box may appear during the case.
        const char *caixa;   // the last message shown
        const char *erro;    // the start of the error window's text (nullptr: none)
    };
    // Each case departs from the first in one condition. Setting off, rejection, denial and short
    // address must stop before the destination is even asked for; in the last case the address is
    // asked for and the server then answers 554, so the note is authorised, nothing is delivered
    // and the error window opens.
    const Caso casos[] = {
        {"ligado", true, "cliente@example.com", 0, 0, 1, "Autorizado o uso da NF-e", "Nota Fiscal Transmitida com Sucesso", nullptr},
        {"desligado", false, "cliente@example.com", 0, 0, 0, "Autorizado o uso da NF-e", "Nota Fiscal Transmitida com Sucesso",
         nullptr},
        {"rejeitada", true, "cliente@example.com", 228, 0, 0, "Gerada", nullptr, "Ocorreu um erro na transmissão: "},
        {"denegada", true, "cliente@example.com", 301, 0, 0, "Uso Denegado: Irregularidade fiscal do emitente",
         "Nota Fiscal Denegada, está nota não pode ser impressa nem Cancelada", nullptr},
        {"endereco curto", true, "a@b", 0, 0, 0, "Autorizado o uso da NF-e", "Nota Fiscal Transmitida com Sucesso", nullptr},
        {"servidor recusa", true, "cliente@example.com", 0, 554, 0, "Autorizado o uso da NF-e", nullptr,
         "Ocorreu o Seguinte Erro na Transmissão da nota: "},
    };
    // the error window, read as it opens
    QStringList janelasErro;
    // Joins the screen's name and the message with a bar, so that one startsWith() checks both.
    // Any other dialog fails the test without hanging it, because the function still returns.
    funcoes::gExecutarModal = [&](QDialog &d) {
        if (auto *e = dynamic_cast<TFrmErro *>(&d))
            janelasErro << e->telaErro + u'|' + e->msgErro->toPlainText();
        else
            ADD_FAILURE() << "dialog not expected: " << d.windowTitle().toStdString();
        return int(QDialog::Accepted);
    };
    gerenciatest::CorreioGerencia correio;
    auto &srv = correio.srv;
    TDFeMailSmtp mail(correio.conta);
    RIDOzNFeDANFeRL danfe;
    danfe.SetPathPDF(dir.filePath(QStringLiteral("pdf_auto")));
    TImpressaoDANFe vinculo(*nfe, danfe);
    // Stays attached for the whole table, also where no mail is expected, so that a zero count
    // comes from the desk's decision and not from a lack of means to send.
    nfe->MAIL = &mail;
    platform::ScriptedMessageBox caixas;
    auto m = gerencia(*nfe);
    // Incremented at the start of each case, so the notes run from 4181 to 4186. The code passed
    // to gerada() and the customer's code derive from the same number: 41804181 and 4181 for the
    // first.
    int numero = 4180;
    size_t enviados = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ++numero;
        const QString chave = gerada(numero, 1, 41800000 + numero);
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE codigo = :pN"), {{QStringLiteral(":pN"), numero}}, db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, email) VALUES (:pN, 'CLIENTE', :pE)"),
                            {{QStringLiteral(":pN"), numero}, {QStringLiteral(":pE"), QString::fromUtf8(c.email)}}, db);
        funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET codigo_cliente = :pN WHERE numero = :pN"),
                            {{QStringLiteral(":pN"), numero}}, db);
        // With cStat 0 the authority is given no script and authorises the note. Otherwise the one
        // answer is queued before the click that will use it.
        if (c.cStat) {
            qvrtest::Roteiro r;
            r.servico = "autorizacao";
            r.tipo = qvrtest::Roteiro::Tipo::Rejeitar;
            r.cStat = c.cStat;
            // For 301 this reason is also the status expected on the note, so the two texts must
            // stay equal.
            r.xMotivo = c.cStat == 301 ? QStringLiteral("Uso Denegado: Irregularidade fiscal do emitente")
                                       : QStringLiteral("Rejeicao: Data de Emissao muito atrasada");
            aut->roteiro(r);
        }
        // A new script for each case, so a refusal code set for one does not carry over to the
        // next.
        qvrtest::SmtpScript roteiroSmtp;
        roteiroSmtp.refuseDataCode = c.recusaServidor;
        srv.setScript(roteiroSmtp);

        ParametrosGerenciaNFe p{1, cnpj, 35};
        p.assunto = QStringLiteral("Sua NF-e");
        p.mensagem = QStringLiteral("Segue a nota fiscal.");
        p.enviarAutomaticamente = c.ligado;
        // Built anew for each case, since the automatic setting reaches the window through p; the
        // desk m and the component are shared by them all.
        TFrmGerenciarNFE janela(m, ListaNFe(db, LojaNFe{1}), p);
        janelasErro.clear();
        // The scripted boxes are shared by the whole table, so each case is judged by the
        // difference from this count.
        const int caixasAntes = caixas.count();
        QStringList oferecidos;
        QStringList situacaoNaLista;  // what the list showed for the note while its address was asked
        // the clerk confirms the address offered
        janela.SetPedirTextoInicial([&](const QString &, const QString &rotulo, const QString &inicial) {
            oferecidos << rotulo + u'=' + inicial;
            // Looks at the list at the very moment the address is asked for: the clerk must
            // already see the note as authorised while the mail is still to be sent.
            for (int i = 0; i < janela.Grade()->rowCount(); ++i)
                if (janela.Grade()->item(i, 0)->text() == QString::number(numero))
                    situacaoNaLista << janela.Grade()->item(i, 5)->text();
            return std::optional<QString>(inicial);
        });
        janela.SetPeriodo(QDate::currentDate().addDays(-1), QDate::currentDate());
        janela.Localizar(numero);
        janela.Botao(bTransmitir)->click();
        // Where the prompt did not open, there was no such moment to check.
        if (!oferecidos.isEmpty()) {
            EXPECT_EQ(situacaoNaLista, QStringList{QStringLiteral("Autorizado o uso da NF-e")});
        }

        EXPECT_EQ(coluna(numero, 1, QStringLiteral("status")).toString(), QString::fromUtf8(c.status));
        // The server keeps the messages of all cases, so the total is compared with those seen so
        // far plus this case's. It is an ASSERT because back() below would otherwise read another
        // case's mail.
        ASSERT_EQ(srv.messages().size(), enviados + size_t(c.emails));
        if (c.caixa) {
            ASSERT_GT(caixas.count(), caixasAntes);
            EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.caixa));
        } else {
            EXPECT_EQ(caixas.count(), caixasAntes) << qPrintable(caixas.last().text);
        }
        if (c.erro) {
            // Just the start of the text is fixed; what follows it comes from the authority or the
            // mail server.
            ASSERT_EQ(janelasErro.size(), 1);
            EXPECT_TRUE(janelasErro[0].startsWith(QStringLiteral("Gerenciamento de NFe - Transmitindo NFe|") +
                                                  QString::fromUtf8(c.erro)))
                << qPrintable(janelasErro[0]);
        } else {
            EXPECT_TRUE(janelasErro.isEmpty()) << qPrintable(janelasErro.join(u','));
        }
        // The mail fails after the authorisation, so the stored XML must still be there and the
        // address must have been offered once.
        if (c.recusaServidor) {
            EXPECT_FALSE(coluna(numero, 1, QStringLiteral("arquivo_transmitido")).toString().isEmpty());
            EXPECT_EQ(oferecidos, QStringList{QStringLiteral("Email de destino=cliente@example.com")});
        }
        // Cases that deliver nothing end here. The prompt must not have opened in them either,
        // except where it was the server that refused.
        if (!c.emails) {
            if (!c.recusaServidor) {
                EXPECT_TRUE(oferecidos.isEmpty()) << qPrintable(oferecidos.join(u','));
            }
            continue;
        }
        EXPECT_EQ(oferecidos, QStringList{QStringLiteral("Email de destino=cliente@example.com")});
        const auto msg = srv.messages().back();
        // Moved forward before the content checks, ready for the total of the next case.
        enviados = srv.messages().size();
        EXPECT_EQ(msg.rcptTo, std::vector<std::string>{"cliente@example.com"});
        const auto contar = [&](const std::string &texto) {
            int n = 0;
            for (size_t i = msg.data.find(texto); i != std::string::npos; i = msg.data.find(texto, i + texto.size())) ++n;
            return n;
        };
        EXPECT_EQ(qvrtest::headerOf(msg.data, "Subject"), "Sua NF-e");
        EXPECT_EQ(qvrtest::partOf(msg.data, "text/html"), "Segue a nota fiscal.");
        // The XML and the DANFE; a third attachment would mean one repeated or one kept from an
        // earlier note on the shared component.
        EXPECT_EQ(contar("Content-Disposition: attachment"), 2);
        EXPECT_EQ(contar("filename=\"" + chave.toStdString() + "-nfe.xml\""), 1);
        // Compared with the stored column, so the customer gets the very text that the authority's
        // answer left in the table.
        EXPECT_EQ(qvrtest::partOf(msg.data, "application/xml"),
                  coluna(numero, 1, QStringLiteral("arquivo_transmitido")).toString().toStdString());
        EXPECT_EQ(qvrtest::partOf(msg.data, "application/pdf").substr(0, 5), "%PDF-");
    }
    // Both point at locals of this test and are cleared before those go out of scope.
    funcoes::gExecutarModal = nullptr;
    nfe->MAIL = nullptr;
}

// "Pesquisar Por:" as the clerk types it: by number (digits only), by customer name (typed in upper
// case), by customer code; an empty value empties the list and a date brings the period back. The
// selected notes are exported together, and Esc closes the desk.
TEST_F(GerenciaNFeJanela, PesquisaSelecaoEEsc)
{
    for (int n : {4191, 4192, 4193})
        gerada(n, 1, 41910000 + n);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE codigo IN (77, 78); INSERT INTO clientes (codigo, nome) VALUES "
                                       "(77, 'MERCADO CENTRAL'), (78, 'PADARIA SOL')"),
                        db);
    // 4192 is dated 60 days back, outside the 15-day period used below: it is absent from the
    // period's list and appears just when a search looks for it.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET nome_cliente = 'MERCADO CENTRAL', codigo_cliente = 77 WHERE numero IN (4191, 4193); "
                                       "UPDATE nota1 SET nome_cliente = 'PADARIA SOL', codigo_cliente = 78, emissao = current_date - 60 "
                                       "WHERE numero = 4192"),
                        db);
    platform::ScriptedMessageBox caixas;
    auto m = gerencia(*nfe);
    // 4192 stays untransmitted; the two sent here are the ones exported together at the end.
    for (int n : {4191, 4193})
        ASSERT_EQ(m.Transmitir(n).tipo, ResultadoNFe::Tipo::Autorizada);
    ParametrosGerenciaNFe semCertificado{1, cnpj, 35};
    semCertificado.semCertificado = true;
    TFrmGerenciarNFE janela(m, ListaNFe(db, LojaNFe{1}), semCertificado);
    // Counted before show(), as the notice about the certificate belongs to the window's
    // appearance; the events are processed so that a notice posted for later is seen too.
    const int caixasAntes = caixas.count();
    janela.show();
    QApplication::processEvents();
    ASSERT_EQ(caixas.count(), caixasAntes + 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum Certificado Configurado nos Parametros Gerais!"));
    EXPECT_EQ(caixas.last().caption, QStringLiteral("verificar!"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Gerenciamento de Notas Fiscais"));
    janela.SetPeriodo(QDate::currentDate().addDays(-15), QDate::currentDate());
    // The note numbers in grid order, so a comparison checks the order as well as the content.
    const auto numeros = [&] {
        QStringList l;
        for (int r = 0; r < janela.Grade()->rowCount(); ++r) l << janela.Grade()->item(r, 0)->text();
        return l.join(u',');
    };
    EXPECT_EQ(numeros(), QStringLiteral("4191,4193"));
    EXPECT_EQ(janela.PesquisarPor()->currentText(), QStringLiteral("Número"));
    QStringList colunas;
    for (int c = 0; c < janela.Grade()->columnCount(); ++c) colunas << janela.Grade()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(colunas.join(u'|'), QStringLiteral("Número|Emissão|Natureza|Código|Cliente|Situação|Total|Pendência"));
    EXPECT_EQ(janela.Grade()->item(0, 3)->text(), QStringLiteral("77"));
    EXPECT_EQ(janela.Grade()->item(0, 4)->text(), QStringLiteral("MERCADO CENTRAL"));
    EXPECT_EQ(janela.Grade()->item(0, 5)->text(), kStatusAutorizada);

    struct Caso {
        int coluna;           // index of "Pesquisar Por:"
        const char *digitado;
        const char *campo;    // the value as it stands after typing
        const char *linhas;
    };
    // The order of the rows matters. The first and third keep the column of the step before, so
    // they erase the old value by hand; the second, fourth and fifth change the column, which must
    // clear it.
    const Caso casos[] = {
        {0, "41a92", "4192", "4192"},                 // letters do not pass, a note out of the period is found
        {1, "mercado", "MERCADO", "4191,4193"},
        {1, "sol", "SOL", "4192"},
        {2, "78", "78", "4192"},
        {0, "", "", ""},                              // an empty value empties the list
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        if (janela.PesquisarPor()->currentIndex() != c.coluna) {
            janela.PesquisarPor()->setCurrentIndex(c.coluna);
            EXPECT_TRUE(janela.ValorPesquisa()->text().isEmpty()) << "the column chosen clears the value";
        } else {
            janela.ValorPesquisa()->selectAll();
            // Selecting and deleting with a key is what a clerk would do, and it passes through
            // the field's own handling, unlike a clear() from code.
            QTest::keyClick(janela.ValorPesquisa(), Qt::Key_Backspace);
        }
        QTest::keyClicks(janela.ValorPesquisa(), QString::fromUtf8(c.digitado));
        // Checks what the field let through before the search is run: "41a92" must stand as "4192"
        // and "mercado" as "MERCADO".
        EXPECT_EQ(janela.ValorPesquisa()->text(), QString::fromUtf8(c.campo));
        QTest::mouseClick(janela.BotaoBuscar(), Qt::LeftButton);
        EXPECT_EQ(numeros(), QString::fromUtf8(c.linhas));
    }
    // a customer code that is no number is refused
    janela.PesquisarPor()->setCurrentIndex(2);
    // Unlike the number, the code lets letters through, raised to upper case, so the refusal comes
    // from the search and quotes X7. The list is emptied and does not keep the previous result.
    QTest::keyClicks(janela.ValorPesquisa(), QStringLiteral("x7"));
    QTest::mouseClick(janela.BotaoBuscar(), Qt::LeftButton);
    EXPECT_EQ(numeros(), QString());
    EXPECT_EQ(caixas.last().text, QStringLiteral("'X7' não é um número inteiro válido"));

    // a date changed shows the period again; both notes selected are exported
    janela.SetPeriodo(QDate::currentDate().addDays(-15), QDate::currentDate());
    // The same 15 days as at the start, so 4192 is out of the list again.
    EXPECT_EQ(numeros(), QStringLiteral("4191,4193"));
    // The export must take the whole selection and not just the focused row, hence the two files
    // expected.
    janela.Grade()->selectAll();
    const QString pasta = dir.filePath(QStringLiteral("exportadas_pesquisa"));
    QDir().mkpath(pasta);
    janela.SetPedirPasta([&](const QString &) { return pasta; });
    janela.Botao(bExportarXML)->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("XML Gerado Com Sucesso!"));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 2);

    EXPECT_EQ(janela.Acao(QStringLiteral("Gerar Duplicata"))->toolTip(), QStringLiteral("Clique aqui para Gerar á Duplicata"));
    EXPECT_EQ(janela.Acao(QStringLiteral("Excluir Nota"))->toolTip(),
              QStringLiteral("Clique aqui para excluir a nota selecionada."));
    // Enter moves on from the value to the search button
    janela.activateWindow();
    // The focus is given after the window is activated, because focusWidget() reports a widget of
    // the active window.
    janela.ValorPesquisa()->setFocus();
    QTest::keyClick(janela.ValorPesquisa(), Qt::Key_Return);
    // Enter moves the focus and does not search by itself; the clerk's next key press acts on the
    // button.
    EXPECT_EQ(QApplication::focusWidget(), janela.BotaoBuscar());
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible()) << "Esc closes the desk";
}

// "Carta de Correção da NFe" consults the note first: a letter another program sent is listed and
// the next letter takes the sequence after it.
TEST_F(GerenciaNFeJanela, CartaDeCorrecaoTrazAsDaAutoridade)
{
    const QString chave = gerada(4195, 1, 41954195);
    platform::ScriptedMessageBox caixas;
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4195).tipo, ResultadoNFe::Tipo::Autorizada);
    // From here the letter goes out through the component, not through the desk. The authority
    // then knows it while the correcao_nfe table does not, as if another program had sent it; the
    // lists are emptied first so that the request carries just this letter.
    nfe->NotasFiscais().Clear();
    TEventoNFe &cce = nfe->CartaCorrecao().CCe;
    cce.Evento.Clear();
    TInfEvento &e = cce.Evento.New().InfEvento;
    e.chNFe = chave;
    e.tpEvento = teCCe;
    e.nSeqEvento = 1;
    e.dhEvento = TDateTime::now();
    e.detEvento.xCorrecao = QStringLiteral("Correcao enviada por outro programa");
    e.detEvento.SetxCondUso(QString());
    ASSERT_TRUE(nfe->EnviarCartaCorrecao(9));
    // The table still offers sequence 1, so the 2 found in the window can come just from the
    // consultation made before it opens.
    ASSERT_EQ(m.ProximaSequenciaCCe(4195), 1) << "the table does not know it yet";

    TFrmGerenciarNFE janela(m, ListaNFe(db, LojaNFe{1}), ParametrosGerenciaNFe{1, cnpj, 35});
    janela.SetPeriodo(QDate::currentDate().addDays(-1), QDate::currentDate());
    janela.Localizar(4195);
    QString sequencia;
    QStringList lista;
    // Reads the window and closes it as rejected: this test sends nothing from it, so the list
    // shows just what the consultation brought.
    funcoes::gExecutarModal = [&](QDialog &d) {
        auto &c = dynamic_cast<TFrmCartaCorrecaoNfe &>(d);
        sequencia = c.sequencia->text();
        c.paginas->setCurrentIndex(1);
        for (int r = 0; r < c.correcoes->rowCount(); ++r)
            lista << c.correcoes->item(r, 0)->text() + u'|' + c.correcoes->item(r, 4)->text();
        return int(QDialog::Rejected);
    };
    janela.Botao(bCartaCorrecao)->click();
    funcoes::gExecutarModal = nullptr;
    EXPECT_EQ(sequencia, QStringLiteral("2"));
    EXPECT_EQ(lista, QStringList{QStringLiteral("1|Correcao enviada por outro programa")});
}

// Another station sends a letter of the note while the window is open: the letter typed here takes
// the next sequence, and the letter printed once it is registered is this one, not the other's.
TEST_F(GerenciaNFeJanela, CartaDeCorrecaoImprimeAQueFoiEnviada)
{
    gerada(4196, 1, 41964196);
    ImpressaoComEventosJanela impressao;
    // Lets the recorder read the sequence of each event printed, which is what tells this
    // station's letter from the other's.
    impressao.componente = nfe.get();
    nfe->DANFE = &impressao;
    platform::ScriptedMessageBox caixas;
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4196).tipo, ResultadoNFe::Tipo::Autorizada);
    // The second station has its own component and journal but works on the same database and
    // store, so both desks number the letters of the same note.
    RIDOzNFe componente2;
    configurar(componente2, moNFe);
    auto diario2 = outroDiario(2);
    TransmissaoNFe estacao2(db, *diario2, componente2, LojaNFe{1}, {QStringLiteral("OUTRO"), 2, QStringLiteral("NFe")});

    TFrmGerenciarNFE janela(m, ListaNFe(db, LojaNFe{1}), ParametrosGerenciaNFe{1, cnpj, 35});
    janela.SetPeriodo(QDate::currentDate().addDays(-1), QDate::currentDate());
    janela.Localizar(4196);
    QString mostrada, depois;
    funcoes::gExecutarModal = [&](QDialog &d) {
        auto &c = dynamic_cast<TFrmCartaCorrecaoNfe &>(d);
        mostrada = c.sequencia->text();
        // Happens after the window has shown sequence 1 and before it sends, so the other station
        // takes that number from under it.
        const ResultadoNFe outra = estacao2.EnviarCartaCorrecao(4196, QStringLiteral("Correcao da outra estacao"), cnpj, 35);
        EXPECT_EQ(outra.tipo, ResultadoNFe::Tipo::Corrigida) << qPrintable(outra.mensagem);
        c.correcao->clear();
        c.correcao->insertPlainText(QStringLiteral("Correcao desta estacao, do endereco"));
        // The sequence must be settled at this moment and not taken from the label, which still
        // says 1; the letter goes out as 2.
        c.transmitir->click();
        depois = c.sequencia->text();
        return int(QDialog::Rejected);
    };
    janela.Botao(bCartaCorrecao)->click();
    funcoes::gExecutarModal = nullptr;
    EXPECT_EQ(mostrada, QStringLiteral("1"));
    // Asks for sequence 2 by name: had the desk reused 1, this row would be missing or would hold
    // another text.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT descricao FROM correcao_nfe WHERE numero_nota = 4196 AND seq_evento = 2"), {},
                                db)
                  .toString(),
              QStringLiteral("Correcao desta estacao, do endereco"));
    // One print with sequence 2. A list with 1 in it would mean that the other station's letter
    // was printed from here.
    EXPECT_EQ(impressao.sequencias, QList<int>{2});
    // Read after the sending: letters 1 and 2 exist by then, whoever sent them, so the window
    // moves on to 3.
    EXPECT_EQ(depois, QStringLiteral("3"));
}

}  // namespace

namespace {

// "Inutilizar Faixa de Numeração" as a clerk answers its boxes: a number that is not one is told at
// its own box and asked there again, a short justification is asked again alone (the numbers kept);
// the accepted range is listed voided, told under the information icon, and the next note's number
// steps past it.
TEST_F(GerenciaNFeJanela, InutilizacaoPelasCaixasEProximoNumero)
{
    gerada(4200, 1, 42004200);
    platform::ScriptedMessageBox caixas;
    auto m = gerencia(*nfe);
    TFrmGerenciarNFE janela(m, ListaNFe(db, LojaNFe{1}), ParametrosGerenciaNFe{1, cnpj, 35});
    janela.SetPeriodo(QDate::currentDate().addDays(-1), QDate::currentDate());
    // Taken in order: "abc" is refused and 4201 accepted as the start; 0 is refused and 4202
    // accepted as the end, its blanks ignored; a justification of 12 characters is refused, under
    // the minimum of 15, and the longer one passes.
    QStringList respostas{QStringLiteral("abc"), QStringLiteral("4201"), QStringLiteral("0"), QStringLiteral(" 4202 "),
                          QStringLiteral("curta demais"), QStringLiteral("Numeracao pulada por falha do sistema")};
    QStringList rotulos;
    janela.SetPedirTexto([&](const QString &, const QString &rotulo) -> std::optional<QString> {
        rotulos << rotulo;
        // When the answers run out the prompt counts as cancelled, so a desk that asked once too
        // often would stop and fail the label check instead of asking for ever.
        if (respostas.isEmpty())
            return std::nullopt;
        return respostas.takeFirst();
    });
    janela.Botao(bInutilizar)->click();
    // The labels show the order of the questions: each one is repeated right after its bad answer,
    // and neither number is asked for again once the justification is reached.
    EXPECT_EQ(rotulos, (QStringList{QStringLiteral("Número inicial"), QStringLiteral("Número inicial"), QStringLiteral("Número Final"),
                                    QStringLiteral("Número Final"), QStringLiteral("Justificativa"), QStringLiteral("Justificativa")}));
    QStringList textos;
    for (const platform::MessageRequest &c : caixas.shown())
        textos << c.text;
    // These are all the boxes of the test, in order: one for each of the three bad answers, then
    // the success.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Número inválido."), QStringLiteral("Número inválido."),
                                   QStringLiteral("A Justificativa deve possuir no mínimo 15 caracteres"),
                                   QStringLiteral("Inutilizado com sucesso!")}));
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information) << "a success, not a warning";
    // Both ends of the range are marked; with 4201 and 4202 that is the whole of it.
    for (int n : {4201, 4202})
        EXPECT_EQ(coluna(n, 1, QStringLiteral("inutilizado")).toString(), QStringLiteral("S")) << n;
    // 4200 is the generated note and 4201 and 4202 are voided, so the next free number is 4203.
    EXPECT_EQ(TBancoDados::GeraSequencia(db, QStringLiteral("nota1"), QStringLiteral("numero"), 1), 4203);
    // Counts just the two voided numbers, since 4200 may stand in the same list.
    int inutilizadas = 0;
    for (int i = 0; i < janela.Grade()->rowCount(); ++i) {
        const int n = janela.Grade()->item(i, 0)->text().toInt();
        if (n == 4201 || n == 4202) ++inutilizadas;
    }
    EXPECT_EQ(inutilizadas, 2);
}

}  // namespace
