// The MDF-e entry window offscreen, driven by F2, F3 and F4: the checks shown on their tab, the lists
// written from the fields (drivers, trailer with its owner, documents and their counter), generated
// once on the desk's worker, again after "Alterar"; the MDF-e management desk offering "Emitir" and
// its "Tipo Documento" search. PNGs in QVR_CAPTURAS.

#include "apoio_transporte.h"
#include "component/mdfe_componente_apoio.h"
#include "mdfe_apoio.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/transport/mdfe/component/vira_mdfe.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "invoicing/transport/gerencia_cte.h"
#include "invoicing/transport/gerencia_mdfe.h"
#include "invoicing/transport/ui/entrada_na_gerencia.h"
#include "invoicing/transport/ui/dlg_encerramento_mdfe.h"
#include "invoicing/transport/ui/frm_emitir_cte.h"
#include "invoicing/transport/ui/frm_emitir_mdfe.h"
#include "invoicing/transport/ui/frm_mdfe_encerrados.h"
#include "invoicing/transport/ui/frm_gerenciar_transporte.h"
#include "platform/messagebox.h"
#include "shell/funcoes_sql.h"
#include "shell/ui/janela_mdi.h"
#include "support/autoridade/autoridade.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QPointer>

#include <gtest/gtest.h>

using namespace transportdesk;

namespace {

// Keeps together what one desk needs for its whole life. The desk is built from the other two
// members, so the declaration order matters: C++ destroys members in reverse, which ends
// `gerencia` first, then the journal, then the component. Moving `gerencia` up would leave it
// alive after the objects it was given.
struct GerenciaMDFeDaJanela {
    std::unique_ptr<RIDOzMDFe> mdfe;
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
    std::unique_ptr<GerenciaMDFe> gerencia;
};

// A fresh base holding the manifest `numero` as the fixture stores it, its load city listed.
void baseComManifesto(QSqlDatabase db, int numero)
{
    transporttest::PrepararBase(db);
    // ON CONFLICT DO NOTHING accepts a row that is already there, so the helper works whether or
    // not an earlier test listed CAMPINAS. The city is put in place before the manifest that
    // refers to it.
    transporttest::Executar(db, QStringLiteral("INSERT INTO cidades (codigo_estado, sigla_estado, nome_uf, codigo_cidade, nome_cidade) "
                                               "VALUES (35, 'SP', 'SAO PAULO', '3509502', 'CAMPINAS') ON CONFLICT DO NOTHING"));
    transporttest::InserirMDFe(db, numero);
}

// The path is computed once per process and carries the process id, so two test programs running
// at the same time do not write their certificates into the same folder. Each call passes that
// same path to testCerts, and so the authority and the desks work from one set of certificates.
const qvrtest::TestCerts& certsJanelaMDFe()
{
    static const std::string d =
        (QDir::tempPath() + QStringLiteral("/qvr-janela-mdfe-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(d);
}

// The MDF-e desk on the worker against the loopback authority of that address table.
std::function<std::shared_ptr<GerenciaTransporte>()> gerenciaDaAutoridade(const QString& nome, const QString& tabela, const QString& pasta)
{
    // The three strings are captured by value because the factory runs later, when the worker
    // builds its desk. By then the caller's temporaries, such as the path made by
    // `pasta.filePath(nome)` in gerenciaDoFio, no longer exist.
    return [nome, tabela, pasta]() -> std::shared_ptr<GerenciaTransporte> {
        auto h = std::make_shared<GerenciaMDFeDaJanela>();
        h->mdfe = std::make_unique<RIDOzMDFe>();
        transporttest::ConfigurarMDFe(*h->mdfe, certsJanelaMDFe(), tabela, pasta);
        // Both connections are opened inside the factory, not handed in by the test: Qt allows a
        // QSqlDatabase connection to be used only by the thread that created it. The journal gets
        // a name of its own ("_diario" appended) and so a session apart from the desk's.
        QSqlDatabase fio = qvrtest::openConnection(nome);
        h->diario = std::make_unique<nfedesk::DiarioOperacoes>(qvrtest::openConnection(nome + QStringLiteral("_diario")), 1,
                                                               QStringLiteral("TESTE"));
        // The result of LerEmitente is dereferenced at once, so the base must already hold the
        // issuer for kEstacao when the factory runs. That is why the tests call PrepararBase
        // before they construct the Trabalhador.
        h->gerencia = std::make_unique<GerenciaMDFe>(fio, *h->diario, *h->mdfe, *LerEmitente(fio, transporttest::kEstacao));
        // Aliasing constructor of shared_ptr: the caller sees a GerenciaTransporte pointer, but
        // the reference count is that of the whole holder `h`. Returning a plain pointer to the
        // desk would let the journal, the component and the desk itself die at the end of this
        // lambda.
        return std::shared_ptr<GerenciaTransporte>(h, h->gerencia.get());
    };
}

// The MDF-e desk on the worker's own connections (`nome` and its journal's), against one loopback
// authority for the whole program (a generated manifest reopened by "Alterar" is asked about first).
std::function<std::shared_ptr<GerenciaTransporte>()> gerenciaDoFio(const QString& nome)
{
    // Declared ahead of `tabela` because the address table is written into this folder. Statics
    // are destroyed in reverse order of their completion, so the folder is removed last, after the
    // authority that is built during the initialisation of `tabela`.
    static QTemporaryDir pasta;
    // The initialiser runs on the first call and never again, so the desks made through
    // gerenciaDoFio share one authority and one address table. Later calls differ just in `nome`,
    // which gives the connection names and also the document folder, keeping the files of one test
    // away from those of another.
    static const QString tabela = [] {
        static qvrtest::AutoridadeFiscal aut(certsJanelaMDFe(), transporttest::RaizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
        aut.start();
        const QString t = pasta.filePath(QStringLiteral("VIRaServicosMDFe.ini"));
        aut.escreverTabela(transporttest::RaizFontes() + QStringLiteral("/data/endpoints/VIRaServicosMDFe.ini"), t);
        return t;
    }();
    return gerenciaDaAutoridade(nome, tabela, pasta.filePath(nome));
}

// A manifest left open at the authority: "Consulta Não Encerradas" of the MDF-e desk opens the
// window, which lists it from the authority's answer (once, however often it is asked); Enter on
// its row asks where and when the trip ended (the manifest's unloading municipality and today
// offered) and closes it there with one event: the manifest and the listed row closed, the list
// empty; asked again, nothing comes back.
TEST(JanelasTransporte, NaoEncerradosListadosDaSefazEEncerradosPelaJanela)
{
    // An authority of its own, not the one shared through gerenciaDoFio: this test compares exact
    // numbers of requests, and a shared authority could already have counted those of other tests.
    qvrtest::AutoridadeFiscal aut(certsJanelaMDFe(), transporttest::RaizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    aut.start();
    QTemporaryDir dir;
    const QString tabela = dir.filePath(QStringLiteral("VIRaServicosMDFe.ini"));
    aut.escreverTabela(transporttest::RaizFontes() + QStringLiteral("/data/endpoints/VIRaServicosMDFe.ini"), tabela);
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_mdfe_abertos"));
    transporttest::PrepararBase(db);
    // Both municipalities are needed: RIO DE JANEIRO is the one the closing dialog proposes,
    // CAMPINAS the one the test types over it. The dialog turns codes into names and names into
    // codes, and the checks below follow both directions.
    transporttest::Executar(db, QStringLiteral("INSERT INTO cidades (codigo_estado, sigla_estado, nome_uf, codigo_cidade, nome_cidade) VALUES "
                                               "(35, 'SP', 'SAO PAULO', '3509502', 'CAMPINAS'), "
                                               "(33, 'RJ', 'RIO DE JANEIRO', '3304557', 'RIO DE JANEIRO') ON CONFLICT DO NOTHING"));
    // Starts the list of open manifests empty, because the row counts below are exact and a key
    // left by another run would add to them.
    transporttest::Executar(db, QStringLiteral("DELETE FROM mdfe_nao_encerrados"));
    transporttest::InserirMDFe(db, 42);
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(gerenciaDaAutoridade(QStringLiteral("janela_mdfe_abertos_fio"), tabela,
                                                                      dir.filePath(QStringLiteral("Docs"))));
    // Generates and then transmits manifest 42 on the worker; the order matters because an open
    // manifest at the authority must first have been generated and sent. Either result kind is
    // accepted at either step, so a refusal or an error stops the test here, with its message, and
    // not later in the window's checks.
    for (auto passo : {&GerenciaTransporte::Gerar, &GerenciaTransporte::Transmitir}) {
        const auto r = trabalhador.Executar<ResultadoTransporte>([passo](GerenciaTransporte& m) { return (m.*passo)(42); });
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->tipo == ResultadoTransporte::Tipo::Gerado || r->tipo == ResultadoTransporte::Tipo::Autorizado)
            << r->mensagem.toStdString();
    }
    // Reads a single value through the test's own connection, apart from the worker's. What it
    // returns is therefore what the worker has really committed, not what a window happens to
    // show.
    const auto coluna = [&](const QString& sql) { return funcoes::ValorSQL(sql, {}, db).toString(); };
    const QString chave = coluna(QStringLiteral("SELECT chave_mdfe FROM mdfe WHERE numero = 42"));
    ASSERT_EQ(chave.size(), 44);

    // a manifest listed open by an earlier query and closed elsewhere since: the authority no
    // longer lists it, and neither does the window
    transporttest::Executar(db, QStringLiteral("INSERT INTO mdfe_nao_encerrados (chave_mdfe, protocolo, encerrado) VALUES "
                                               "('35261212345678000195580010000009991000009990', '958260000000999', 'N')"));
    platform::ScriptedMessageBox caixas;
    TFrmGerenciarTransporte gerenciar(DescritorMDFe(), db, trabalhador);
    // The smallest width the layout accepts has to stay inside the 1366 pixels at which the
    // capture below is taken; the actual width is printed when the limit is passed.
    EXPECT_LE(gerenciar.minimumSizeHint().width(), 1340) << gerenciar.minimumSizeHint().width();
    gerenciar.Listar();
    ASSERT_NE(gerenciar.Botao(QStringLiteral("Consulta Não Encerradas")), nullptr);
    gerenciar.Botao(QStringLiteral("Consulta Não Encerradas"))->click();
    // dynamic_cast gives null both when the click opened nothing and when it opened a window of
    // another type, so the one ASSERT below covers the two cases before the pointer is used.
    auto* janela = dynamic_cast<TFrmMDFeEncerrados*>(gerenciar.naoEncerradas.data());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Consulta MDFes não encerrados"));
    EXPECT_LE(janela->minimumSizeHint().width(), 1340);
    // Keeps the event loop turning for up to 10 seconds until the answer is in the grid. Exactly
    // one row is required: if the stale key inserted above were listed beside manifest 42 the
    // count would be 2 and the wait would run out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return janela->Grade()->rowCount() == 1; }, 10000));
    EXPECT_EQ(janela->Grade()->item(0, 0)->text(), chave);
    EXPECT_EQ(janela->Grade()->item(0, 1)->text(), QStringLiteral("42"));
    if (const QString pasta = qEnvironmentVariable("QVR_CAPTURAS"); !pasta.isEmpty()) {
        QDir().mkpath(pasta);
        gerenciar.resize(1366, 700);
        gerenciar.grab().save(QDir(pasta).filePath(QStringLiteral("gerenciar-mdfe.png")));
        janela->grab().save(QDir(pasta).filePath(QStringLiteral("mdfe-nao-encerrados.png")));
    }
    janela->Consultar();  // asked again: the key kept once
    EXPECT_EQ(janela->Grade()->rowCount(), 1);
    EXPECT_EQ(coluna(QStringLiteral("SELECT count(*) FROM mdfe_nao_encerrados WHERE chave_mdfe = '%1'").arg(chave)), QStringLiteral("1"));
    // Two requests: one made when the window opened and one by the explicit Consultar() above. The
    // second query reached the authority again, yet it added neither a grid row nor a table row
    // for the same key.
    EXPECT_EQ(aut.pedidosDe("mdfe-naoenc"), 2);

    // the trip ended yesterday at Campinas: typed into the question
    std::vector<LocalEncerramento> propostos;
    janela->pedirLocal = [&](int numero, const LocalEncerramento& proposto) -> std::optional<LocalEncerramento> {
        EXPECT_EQ(numero, 42);
        propostos.push_back(proposto);
        TDlgEncerramentoMDFe d(db, proposto, janela);
        // The proposal carries just the code 3304557; the dialog must have found the state and the
        // municipality's name for it before anyone touches a field.
        EXPECT_EQ(d.Estado()->currentText(), QStringLiteral("RJ"));
        EXPECT_EQ(d.Municipio()->currentText(), QStringLiteral("RIO DE JANEIRO"));
        d.Estado()->setFocus();
        // The state is changed before the municipality is typed, as CAMPINAS belongs to SP and the
        // dialog opened on RJ. The name is then typed in lower case; that it was recognised shows
        // below, where the event carries 3509502.
        d.Estado()->setCurrentIndex(d.Estado()->findText(QStringLiteral("SP")));
        d.Municipio()->setFocus();
        d.Municipio()->clearEditText();
        QTest::keyClicks(d.Municipio(), QStringLiteral("campinas"));
        d.Data()->setDate(QDate::currentDate().addDays(-1));
        // No mkpath here: the earlier capture block, run under the same variable, has already
        // created the folder.
        if (const QString pasta = qEnvironmentVariable("QVR_CAPTURAS"); !pasta.isEmpty())
            d.grab().save(QDir(pasta).filePath(QStringLiteral("mdfe-encerramento.png")));
        // accept() is virtual in QDialog, so the call through the base reference still runs the
        // dialog's own override if it has one. The result is then read back: a dialog that refused
        // its fields is not Accepted, and the question counts as cancelled.
        static_cast<QDialog&>(d).accept();
        if (d.result() != QDialog::Accepted) return std::nullopt;
        return d.Local();
    };
    // Sets the authority's request record back to zero, so the count of closing events below
    // starts from this point.
    aut.limparPedidos();
    janela->Grade()->setFocus();
    // The key press runs the whole closing before it returns: the question, the event sent on the
    // worker, the message and the new list. That is why the checks that follow need no waiting.
    QTest::keyClick(janela->Grade(), Qt::Key_Return);
    ASSERT_EQ(propostos.size(), 1u);
    // The first date and place offered are the manifest's unloading municipality and today. They
    // are checked apart from what the test typed, since the event must carry the typed values and
    // not these.
    EXPECT_EQ(propostos[0].codigoMunicipio, 3304557);
    EXPECT_EQ(propostos[0].data, QDate::currentDate());
    EXPECT_EQ(caixas.last().text, QStringLiteral("MDFe Encerrado com Sucesso"));
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information);
    // the count shown follows the list, no longer the authority's answer from before the closing
    const QLabel* situacao = janela->findChild<QLabel*>(QStringLiteral("situacao"));
    ASSERT_NE(situacao, nullptr);
    EXPECT_EQ(situacao->text(), QStringLiteral("Nenhum MDF-e em aberto na lista."));
    EXPECT_EQ(aut.pedidosDe("mdfe-evento"), 1);
    EXPECT_EQ(coluna(QStringLiteral("SELECT encerrado || '/' || status FROM mdfe WHERE numero = 42")), QStringLiteral("S/MDFe - Encerrado"));
    const QString evento = coluna(QStringLiteral("SELECT arquivo_encerrado FROM mdfe WHERE numero = 42"));
    // The event must follow the typed answer, not the proposal: municipality 3509502 instead of
    // 3304557, and yesterday instead of today. The state code goes with it: 35, the first two
    // digits of 3509502, where the proposal would have given 33.
    EXPECT_TRUE(evento.contains(QStringLiteral("<cMun>3509502</cMun>"))) << evento.toStdString();
    EXPECT_TRUE(evento.contains(QStringLiteral("<cUF>35</cUF>")));
    EXPECT_TRUE(evento.contains(QStringLiteral("<dtEnc>%1</dtEnc>").arg(QDate::currentDate().addDays(-1).toString(Qt::ISODate))));
    EXPECT_EQ(coluna(QStringLiteral("SELECT encerrado FROM mdfe_nao_encerrados WHERE chave_mdfe = '%1'").arg(chave)), QStringLiteral("S"));
    EXPECT_EQ(janela->Grade()->rowCount(), 0);
    // the authority holds nothing open now; Esc closes the window and the desk lists again
    janela->Consultar();
    EXPECT_EQ(janela->Grade()->rowCount(), 0);
    EXPECT_EQ(aut.pedidosDe("mdfe-evento"), 1);
    QTest::keyClick(janela, Qt::Key_Escape);
    // A window closed with deletion requested is destroyed by a DeferredDelete event, which waits
    // for an event loop this test does not run. Sending these events by hand lets the deletion
    // happen now; otherwise the tracked pointer could still be set in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gerenciar.naoEncerradas.isNull());

    // the desk's "Encerrar" asks the same: cancelled, nothing sent; answered, closed there
    transporttest::InserirMDFe(db, 43);
    // Manifest 43 goes through the same two steps as 42. The assertion asks just that the worker
    // gave a result; that the manifest got far enough to be closed is shown later by the enabled
    // "Encerrar" button.
    for (auto passo : {&GerenciaTransporte::Gerar, &GerenciaTransporte::Transmitir})
        ASSERT_TRUE(trabalhador.Executar<ResultadoTransporte>([passo](GerenciaTransporte& m) { return (m.*passo)(43); }));
    // Index 0 depends on the order in which the window's date fields are found, so a date field
    // placed ahead of this one would change which date is set. It is set before Listar() because
    // the loop below must find manifest 43 in the list.
    gerenciar.findChildren<QDateEdit*>()[0]->setDate(QDate(2026, 12, 1));
    gerenciar.Listar();
    // Relies on Linhas() and the grid having the same order: the index of the entry with number 43
    // is used as the grid row. Should 43 not be listed, no row is selected here, and the number
    // compared inside pedirEncerramento would show it.
    for (int i = 0; i < int(gerenciar.Linhas().size()); ++i)
        if (gerenciar.Linhas()[size_t(i)].numero == 43) gerenciar.Grade()->setCurrentCell(i, 0);
    ASSERT_TRUE(gerenciar.Botao(QStringLiteral("Encerrar"))->isEnabled());
    // Starts empty, which is how a cancelled question answers. The lambda captures it by
    // reference, so filling it between the two clicks changes the answer: on the first click the
    // event count stays at 1, on the second it goes to 2.
    std::optional<LocalEncerramento> resposta;
    gerenciar.pedirEncerramento = [&](int numero, const LocalEncerramento& proposto) {
        EXPECT_EQ(numero, 43);
        EXPECT_EQ(proposto.codigoMunicipio, 3304557);
        return resposta;
    };
    gerenciar.Botao(QStringLiteral("Encerrar"))->click();
    EXPECT_EQ(aut.pedidosDe("mdfe-evento"), 1);
    resposta = LocalEncerramento{QDate::currentDate(), 3509502};
    gerenciar.Botao(QStringLiteral("Encerrar"))->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("MDFe Encerrado com Sucesso"));
    EXPECT_EQ(aut.pedidosDe("mdfe-evento"), 2);
    EXPECT_TRUE(coluna(QStringLiteral("SELECT arquivo_encerrado FROM mdfe WHERE numero = 43")).contains(QStringLiteral("<cMun>3509502</cMun>")));
    aut.stop();
}

// The closing's place and date: a future date, one before the emission, a code that is no
// municipality's refused; the manifest's day and today pass.
TEST(JanelasTransporte, LocalEDataDoEncerramento)
{
    const QDate hoje = QDate::currentDate(), emissao = hoje.addDays(-3);
    // Each case holds a date, a municipality code and the start of the refusal expected, an empty
    // text meaning accepted. The two accepted rows are the limits of the valid range: today, and
    // the emission day itself three days earlier. One day beyond either limit is refused.
    const struct {
        QDate data;
        int municipio;
        const char* recusa;
    } casos[] = {
        {hoje, 3509502, ""},
        {emissao, 3304557, ""},
        {hoje.addDays(1), 3509502, "A data do encerramento não pode ser posterior a hoje."},
        {emissao.addDays(-1), 3509502, "A data do encerramento não pode ser anterior à emissão do MDF-e"},
        {QDate(), 3509502, "Informe a data do encerramento."},
        {hoje, 0, "Informe o município onde o MDF-e foi encerrado."},
        {hoje, 350950, "Informe o município onde o MDF-e foi encerrado."},
        {hoje, 9909502, "Informe o município onde o MDF-e foi encerrado."},
    };
    // The codes cover three ways of being no municipality: 0 for nothing chosen, 350950 with six
    // digits instead of seven, and 9909502 with the right length but beginning with 99, which is
    // no state's code.
    for (const auto& c : casos) {
        const QString r = RecusaEncerramento({c.data, c.municipio}, emissao);
        // The accepted cases need the separate isEmpty() branch, because every string starts with
        // an empty one and a wrong refusal would pass unseen. The refusals are compared by their
        // beginning, since the message for a date before the emission goes on after the part given
        // in the table.
        EXPECT_TRUE(QString::fromUtf8(c.recusa).isEmpty() ? r.isEmpty() : r.startsWith(QString::fromUtf8(c.recusa)))
            << c.municipio << " " << r.toStdString();
    }
}

// A window's "Novo", typed into as a clerk does, closed with Esc; the entry's number.
template <class Janela>
int novoEFechar(const std::function<Janela*()>& abrir, const QString& rntrc, bool gerar)
{
    // Opens the window through the caller's factory, presses F2, types the RNTRC if one is given,
    // presses F4 if asked, and closes with Esc. The factory returns a raw pointer; the unique_ptr
    // takes it over and destroys the window on return, so the next call starts with a new one.
    std::unique_ptr<Janela> j(abrir());
    j->show();
    j->activateWindow();
    // The keys below go to whatever widget has the focus, and without an active window there is
    // none. If the window never becomes active, -1 is returned, which cannot be an entry's number
    // and so fails the callers' comparisons.
    if (!QTest::qWaitForWindowActive(j.get())) return -1;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // Read while the entry is still open, as Esc further down ends it.
    const int numero = j->Entrada().Numero();
    // An empty `rntrc` leaves the field alone altogether: the row must stay as F2 made it for its
    // number to be offered again.
    if (!rntrc.isEmpty()) {
        auto* campo = qobject_cast<QLineEdit*>(j->Campo(QStringLiteral("rntrc")));
        campo->setFocus();
        QTest::keyClicks(campo, rntrc);
    }
    if (gerar) QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);  // refused by the form's checks
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(j->isVisible());
    return numero;
}

// A number whose row holds nothing never reached a document: a "Novo" refused by the form's own
// checks and closed leaves its row (its number, "Em Digitação"), and the next "Novo" takes that
// number again instead of drawing one; a row another station has open, or one with something
// typed, is passed over.
TEST(JanelasTransporte, NumeroQueNaoChegouAoDocumentoTomadoDeNovo)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_numero_vazio"));
    transporttest::PrepararBase(db);
    transporttest::PrepararTabelasEntrada(db);
    // A second database session playing another station. The entry it opens has to be held by a
    // session other than the window's, or the window would not meet a number that somebody else is
    // using.
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("janela_numero_vazio_2"));
    QTemporaryDir dir;
    // the forms' checks stop every generation here: the desks only give the windows their lists
    nfedesk::Trabalhador<GerenciaTransporte> trabalhadorCTe([&]() -> std::shared_ptr<GerenciaTransporte> {
        // The same arrangement as GerenciaMDFeDaJanela for the CT-e, with the component as a
        // direct member. The desk comes last so that it is destroyed before the journal and the
        // component it was built from.
        struct Desk {
            RIDOzCTe cte;
            std::unique_ptr<nfedesk::DiarioOperacoes> diario;
            std::unique_ptr<GerenciaCTe> gerencia;
        };
        auto h = std::make_shared<Desk>();
        transporttest::ConfigurarCTe(h->cte, certsJanelaMDFe(), dir.filePath(QStringLiteral("VIRaServicosCTe.ini")),
                                     dir.filePath(QStringLiteral("Docs")));
        QSqlDatabase fio = qvrtest::openConnection(QStringLiteral("janela_numero_vazio_fio"));
        h->diario = std::make_unique<nfedesk::DiarioOperacoes>(qvrtest::openConnection(QStringLiteral("janela_numero_vazio_diario")), 1,
                                                               QStringLiteral("TESTE"));
        h->gerencia = std::make_unique<GerenciaCTe>(fio, *h->diario, h->cte, *LerEmitente(fio, transporttest::kEstacao));
        return std::shared_ptr<GerenciaTransporte>(h, h->gerencia.get());
    });
    nfedesk::Trabalhador<GerenciaTransporte> trabalhadorMDFe(gerenciaDoFio(QStringLiteral("janela_numero_vazio_mdfe")));
    platform::ScriptedMessageBox caixas;
    // One scenario run for both documents. `abrir` makes the window, `outraEstacao` an entry on
    // the second session, and `checagem` is the first refusal the form gives on an empty entry.
    // Being a generic lambda, it is compiled once for the CT-e types and once for the MDF-e types.
    const auto caso = [&](const Descritor& d, auto abrir, auto outraEstacao, const QString& checagem) {
        SCOPED_TRACE(d.tabela);
        const auto linha = [&](int n) {
            // The COALESCE matters: in SQL, joining a NULL to a text gives NULL, so an untouched
            // RNTRC would hide the status as well. With it, an untouched row reads as the status
            // followed by a bare "/".
            return funcoes::ValorSQL(QStringLiteral("SELECT status || '/' || COALESCE(rntrc, '') FROM %1 WHERE numero = :pN").arg(d.Tabela()),
                                     {{QStringLiteral(":pN"), n}}, db)
                .toString();
        };
        const int n = novoEFechar(abrir, QString(), true);
        // An ASSERT inside a lambda leaves just that lambda, so a failure here ends this
        // document's scenario while the other one still runs.
        ASSERT_GT(n, 0);
        EXPECT_EQ(caixas.last().text, checagem);
        EXPECT_EQ(linha(n), kStatusEmDigitacao + QStringLiteral("/"));
        // The second round starts from the empty row the first one left and must come back with
        // the same number, not with the next one.
        EXPECT_EQ(novoEFechar(abrir, QString(), true), n);
        // another station's entry: a number of its own while this one has n
        auto estacao2 = outraEstacao();
        // The window type is taken from what `abrir` returns: for a factory returning
        // TFrmEmitirMDFe* this becomes unique_ptr<TFrmEmitirMDFe>, so the code serves both forms.
        // The window stays open on `n` while the other station asks for a number.
        std::unique_ptr<std::remove_pointer_t<decltype(abrir())>> j(abrir());
        j->show();
        QTest::keyClick(j.get(), Qt::Key_F2);
        EXPECT_EQ(j->Entrada().Numero(), n);
        // `n` is empty but in use by the window, so the other station must be given a higher
        // number. `m` stays open on that station until Fechar() further down.
        const int m = estacao2->Novo(QDate::currentDate());
        EXPECT_GT(m, n);
        j->close();
        j.reset();
        // something typed: the row is the clerk's, its number kept for it
        EXPECT_EQ(novoEFechar(abrir, QStringLiteral("12345678"), false), n);
        EXPECT_EQ(linha(n), kStatusEmDigitacao + QStringLiteral("/12345678"));
        // Neither existing row may be taken: `n` now has a text in it and `m` is open elsewhere. A
        // new number `k` above both is the one correct outcome, and its row is left empty and
        // free.
        const int k = novoEFechar(abrir, QString(), false);
        EXPECT_GT(k, m);  // n typed into, m open on the other station
        estacao2->Fechar();
        // With the other station closed there are two empty free rows, `m` and `k`. Getting `m`
        // shows that the lower number is taken first.
        EXPECT_EQ(novoEFechar(abrir, QString(), false), m);
        // Seven requests for a number were made since the scenario began, six from windows and one
        // from the other station, and they leave three rows: `n`, `m` and `k`. The condition
        // numero >= n keeps rows that were there before out of the count.
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE numero >= :pN").arg(d.Tabela()), {{QStringLiteral(":pN"), n}}, db)
                      .toInt(),
                  3);
    };
    // The factory is wrapped in a std::function explicitly because novoEFechar deduces the window
    // type from std::function<Janela*()>; a bare lambda gives the compiler nothing to deduce from.
    caso(
        DescritorCTe(), std::function<TFrmEmitirCTe*()>([&] { return new TFrmEmitirCTe(db, trabalhadorCTe); }),
        [&] { return std::make_unique<EntradaCTe>(outra); }, QStringLiteral("Favor informar o Campo RNTRC"));
    caso(
        DescritorMDFe(), std::function<TFrmEmitirMDFe*()>([&] { return new TFrmEmitirMDFe(db, trabalhadorMDFe, true); }),
        [&] { return std::make_unique<EntradaMDFe>(outra, true); },
        QStringLiteral("É Necessario Inserir ao menos um CTe na Aba Documentos"));
}

// Walks one manifest through its whole life at the keyboard. F4 is pressed again and again on an
// incomplete form, and each message shows which check comes next; the missing data is then
// entered. After the generation the form must be locked, a second F4 idle, F3 must reopen it, and
// the management desk must find it.
TEST(JanelasTransporte, EmissaoMDFePeloTecladoGeraUmaVez)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_mdfe"));
    transporttest::PrepararBase(db);
    // The carrier is deleted and inserted again so that its data are surely these. The vehicle is
    // inserted if absent and then updated, which gives the same values whether or not it existed.
    // The blank at the end of 'Truck ' is wanted: the list's item has it too.
    for (const char* sql :
         {"INSERT INTO cidades (codigo_estado, sigla_estado, nome_uf, codigo_cidade, nome_cidade) VALUES "
          "(35, 'SP', 'SAO PAULO', '3509502', 'CAMPINAS'), (33, 'RJ', 'RIO DE JANEIRO', '3304557', 'RIO DE JANEIRO') "
          "ON CONFLICT DO NOTHING",
          "DELETE FROM transportadoras WHERE codigo = 901",
          "INSERT INTO transportadoras (codigo, nome, cpf, cnpj) VALUES (901, 'JOSE CONDUTOR', '111.444.777-35', '')",
          "INSERT INTO veiculos (codigo) VALUES (7) ON CONFLICT DO NOTHING",
          "UPDATE veiculos SET placa = 'ABC-1234', tipo_carroceria = 'Fechada', tipo_rodado = 'Truck ' WHERE codigo = 7"})
        transporttest::Executar(db, QString::fromUtf8(sql));
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(gerenciaDoFio(QStringLiteral("janela_mdfe_fio")));
    platform::ScriptedMessageBox caixas;
    TFrmEmitirMDFe janela(db, trabalhador, true);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Emissão de MDF-e (Manifesto de documentos fiscais Eletrônico)"));
    EXPECT_LE(janela.minimumSizeHint().width(), 1340);
    EXPECT_LE(janela.minimumSizeHint().height(), 740);
    // Before F2 there is no row to write to, so neither saving nor the lists are offered.
    EXPECT_FALSE(janela.BotaoSalvar()->isEnabled());
    EXPECT_FALSE(janela.BotaoIncluir(ListaMDFe::Condutores)->isEnabled());

    QTest::keyClick(&janela, Qt::Key_F2);
    const int numero = janela.Entrada().Numero();
    ASSERT_GT(numero, 0);
    // Binds the number of this entry for every query, so the checks read the row the window is
    // working on. The row exists as soon as F2 is pressed, which the next check uses.
    const auto coluna = [&](const QString& sql) { return funcoes::ValorSQL(sql, {{QStringLiteral(":pN"), numero}}, db).toString(); };
    EXPECT_EQ(coluna(QStringLiteral("SELECT status || '/' || tipo_modal FROM mdfe WHERE numero = :pN")), kStatusEmDigitacao + QStringLiteral("/RODOVIÁRIO"));
    EXPECT_TRUE(janela.BotaoSalvar()->isEnabled());
    EXPECT_FALSE(janela.BotaoNovo()->isEnabled());
    const auto campo = [&](const char* nome) { return qobject_cast<QLineEdit*>(janela.Campo(QString::fromLatin1(nome))); };
    const auto lista = [&](const char* nome) { return qobject_cast<QComboBox*>(janela.Campo(QString::fromLatin1(nome))); };
    // The signal is emitted by hand: QLineEdit sends editingFinished on Enter or when it loses the
    // focus, and keys sent straight to the widget do neither. The look-ups by code checked below,
    // for the driver and the vehicle, would not be set off without it.
    const auto digitar = [&](const char* nome, const QString& texto) {
        QLineEdit* e = campo(nome);
        e->clear();
        QTest::keyClicks(e, texto);
        emit e->editingFinished();
    };
    // findText wants the exact text, upper case and trailing blanks included. A missing item gives
    // -1, which clears the selection, and the assertion then names the field; it ends this lambda,
    // not the test.
    const auto escolher = [&](const char* nome, const QString& texto) {
        QComboBox* b = lista(nome);
        b->setCurrentIndex(b->findText(texto));
        ASSERT_GE(b->currentIndex(), 0) << nome;
    };

    // F4 from a list (where F4 would open its popup): the first check, its tab shown
    QTest::keyClick(lista("codigo_estado_inicio"), Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("É Necessario Inserir ao menos um CTe na Aba Documentos"));
    EXPECT_EQ(janela.Paginas()->tabText(janela.Paginas()->currentIndex()), QStringLiteral("Documentos"));
    EXPECT_EQ(campo("tipo_documento")->text(), QStringLiteral("CTE"));
    // masked fields left blank are stored blank, not as their separators
    EXPECT_EQ(coluna(QStringLiteral("SELECT COALESCE(placa_veiculo, '') || '/' || COALESCE(cep_local_carga, '') FROM mdfe WHERE numero = :pN")),
              QStringLiteral("/"));

    escolher("codigo_estado_inicio", QStringLiteral("SP"));
    escolher("codigo_estado_fim", QStringLiteral("RJ"));
    escolher("cidade_carregamento", QStringLiteral("CAMPINAS"));
    janela.BotaoIncluir(ListaMDFe::Carregamento)->click();
    // Just names were chosen on the screen; the stored row also has the code 3509502, so the
    // window looked the municipality up when the item was added.
    EXPECT_EQ(coluna(QStringLiteral("SELECT nome_estado || '/' || codigo_cidade || '/' || nome_cidade FROM mdfe_carregamento WHERE numero = :pN")),
              QStringLiteral("SP/3509502/CAMPINAS"));
    const QString chave =
        GerarChaveAcesso(35, TDateTime::encodeDate(2024, 12, 2), QStringLiteral("12345678000195"), 1, 5, 1, 10000005, 57);
    // Drops the last of the 44 digits. With the city already chosen, the length is the one thing
    // left to refuse, and nothing may be added to the list.
    digitar("chave_documento", chave.left(43));
    escolher("cidade", QStringLiteral("RIO DE JANEIRO"));
    janela.BotaoIncluir(ListaMDFe::Documentos)->click();
    EXPECT_EQ(caixas.last().text, kChaveTamanho);
    digitar("chave_documento", chave);
    // a city is typed with its blanks, in any case
    lista("cidade")->setCurrentIndex(0);
    lista("cidade")->setFocus();
    QTest::keyClicks(lista("cidade"), QStringLiteral("rio de janeiro"));
    janela.BotaoIncluir(ListaMDFe::Documentos)->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Documento Inserido Com Sucesso"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT tipo_documento || '/' || uf || '/' || codigo_cidade || '/' || cidade FROM mdfe_documentos WHERE numero = :pN")),
              QStringLiteral("CTE/RJ/3304557/RIO DE JANEIRO"));
    // The counter, the grid and the emptied key field are three separate effects of one addition:
    // the count goes from 0 to 1, the row is shown, and the field is ready for the next document.
    EXPECT_EQ(campo("quantidade_cte")->text(), QStringLiteral("1"));
    EXPECT_EQ(janela.Grade(ListaMDFe::Documentos)->rowCount(), 1);
    EXPECT_TRUE(campo("chave_documento")->text().isEmpty());

    // The same key gives a different refusal now that a document exists: the checks run in a fixed
    // order and stop at the first that fails, turning to the tab where the data are missing.
    QTest::keyClick(campo("chave_documento"), Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("É Necessario Inserir ao menos um Condutor na Aba Modal/Condutores"));
    EXPECT_EQ(janela.Paginas()->tabText(janela.Paginas()->currentIndex()), QStringLiteral("Modal"));
    // An unknown code is reported as soon as the field is left, not first at the generation. The
    // known code 901 after it fills in the name.
    digitar("codigo_condutor", QStringLiteral("999"));
    EXPECT_EQ(caixas.last().text, CondutorNaoEncontrado(QStringLiteral("999")));
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Transportadoras")));
    digitar("codigo_condutor", QStringLiteral("901"));
    EXPECT_EQ(campo("nome_condutor")->text(), QStringLiteral("JOSE CONDUTOR"));
    janela.BotaoIncluir(ListaMDFe::Condutores)->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Condutor Incluído Com Sucesso"));
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information);  // a success is no warning
    digitar("contratantes_cnpj", QStringLiteral("98.765.432/0001-98"));
    janela.BotaoIncluir(ListaMDFe::Contratantes)->click();
    // the vehicle by its code; the trailer of another owner, its tab enabled by the tick
    digitar("rntrc", QStringLiteral("12345678"));
    // Code 7 alone brings the plate and the types from the vehicle's registration. The wheel type
    // is compared with its trailing blank, as the list's item is written.
    digitar("codigo_veiculo", QStringLiteral("7"));
    EXPECT_EQ(campo("placa_veiculo")->text(), QStringLiteral("ABC-1234"));
    EXPECT_EQ(lista("tipo_rodado_veiculo")->currentText(), QStringLiteral("Truck "));
    // This refusal also confirms what came before it: the documents and the driver are accepted by
    // now, and the next thing asked for is the vehicle's licensing state.
    QTest::keyClick(&janela, Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("É Necessario informar a UF de Licenciamento do Veiculo na Aba Modal/Veiculo de Tração"));
    escolher("uf_licenciamento_veiculo", QStringLiteral("SP"));
    // The first element is spelled out as std::pair so that the braced list has a type; the others
    // convert to it. The amounts are typed with a decimal comma, as a clerk does, and their stored
    // form is checked after the generation.
    for (auto [c, v] : {std::pair{"tara", "8000"}, {"capacidadekg", "12000"}, {"capacidadem3", "60"}, {"valor_total", "35000,00"},
                        {"peso_kg", "1250,5"}, {"produto_predominante", "PECAS AUTOMOTIVAS"}, {"ncm", "87089990"}})
        digitar(c, QString::fromUtf8(v));
    escolher("un_medida", QStringLiteral("KG"));
    escolher("tipo_carga", QStringLiteral("Carga Geral"));
    digitar("tara_reboque", QStringLiteral("5000"));
    QTest::keyClicks(campo("placa_reboque"), QStringLiteral("XYZ9876"));
    auto* dono = qobject_cast<QCheckBox*>(janela.Campo(QStringLiteral("reboque_proprio")));
    // Climbs from the field to its tab page, from there to the stack that QTabWidget keeps its
    // pages in, and then to the QTabWidget itself. The three steps depend on the field being a
    // direct child of the page; with other nesting the cast gives null and the assertion stops the
    // test.
    auto* abasReboque = qobject_cast<QTabWidget*>(campo("proprietario_nome")->parentWidget()->parentWidget()->parentWidget());
    ASSERT_NE(abasReboque, nullptr);
    EXPECT_FALSE(abasReboque->isTabEnabled(1));
    // The tick says that the trailer belongs to somebody else, although the field is called
    // reboque_proprio: it enables the owner's tab, makes the owner's data required, and is stored
    // as true together with them.
    dono->click();
    EXPECT_TRUE(abasReboque->isTabEnabled(1));
    janela.BotaoIncluir(ListaMDFe::Reboques)->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Por Favor Preencher o CPF/CNPJ do Proprietário do Reboque"));
    digitar("proprietario_cpfcnpj", QStringLiteral("11.222.333/0001-81"));
    digitar("proprietario_rntrc", QStringLiteral("87654321"));
    digitar("proprietario_nome", QStringLiteral("DONO DO REBOQUE LTDA"));
    digitar("proprietario_ie", QStringLiteral("ISENTO"));
    escolher("proprietario_uf", QStringLiteral("SP"));
    janela.BotaoIncluir(ListaMDFe::Reboques)->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Reboque Inserido Com Sucesso"));
    // The plate was typed as XYZ9876 and is stored as XYZ-9876, the dash coming from the field's
    // mask. The test never chooses the body type, so "Aberta" is what the form itself supplied.
    EXPECT_EQ(coluna(QStringLiteral("SELECT placa || '/' || tara || '/' || reboque_proprio || '/' || nome_proprietario || '/' || uf_proprietario || '/' || "
                                    "tipo_carroceria FROM mdfe_reboque WHERE numero = :pN")),
              QStringLiteral("XYZ-9876/5000/true/DONO DO REBOQUE LTDA/SP/Aberta"));

    QTest::keyClick(&janela, Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Mdfe Gerado com sucesso!"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT status FROM mdfe WHERE numero = :pN")), kStatusGerado);
    const QString xml = coluna(QStringLiteral("SELECT arquivo_gerado FROM mdfe WHERE numero = :pN"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<qCTe>1</qCTe>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<xNome>DONO DO REBOQUE LTDA</xNome>")));
    // The typed numbers change form on the way to the row: "35000,00" becomes 35000.00 and
    // "1250,5" becomes 1250.500, filled up to the three decimals of that column.
    EXPECT_EQ(coluna(QStringLiteral("SELECT valor_total || '/' || peso_kg || '/' || un_medida FROM mdfe WHERE numero = :pN")),
              QStringLiteral("35000.00/1250.500/KG"));
    EXPECT_FALSE(janela.BotaoSalvar()->isEnabled());
    EXPECT_TRUE(janela.BotaoAlterar()->isEnabled());
    EXPECT_FALSE(janela.BotaoExcluir(ListaMDFe::Documentos)->isEnabled());
    // The count is compared, not the last text, because a second generation would show the very
    // same message. The stored file is compared too, so a silent regeneration with any difference
    // would be seen.
    const int antes = caixas.count();
    QTest::keyClick(&janela, Qt::Key_F4);  // no second generation
    EXPECT_EQ(caixas.count(), antes);
    EXPECT_EQ(coluna(QStringLiteral("SELECT arquivo_gerado FROM mdfe WHERE numero = :pN")), xml);

    QTest::keyClick(&janela, Qt::Key_F3);
    EXPECT_TRUE(janela.BotaoSalvar()->isEnabled());
    // The '-' appears just when the column is NULL, so this shows that "Alterar" really removed
    // the generated file. An empty text in its place would end in "/" alone.
    EXPECT_EQ(coluna(QStringLiteral("SELECT status || '/' || COALESCE(arquivo_gerado, '-') FROM mdfe WHERE numero = :pN")),
              kStatusEmDigitacao + QStringLiteral("/-"));
    // a removal asks first; the counter follows
    janela.Grade(ListaMDFe::Documentos)->setCurrentCell(0, 0);
    // The answer is prepared before the click, as the confirmation is asked and answered while the
    // click is being handled. The row has to be selected first, since the removal acts on the
    // current one.
    caixas.answer(true);
    janela.BotaoExcluir(ListaMDFe::Documentos)->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Confirma Exclusão do Item Selecionado?"));
    EXPECT_EQ(janela.Entrada().Contar(ListaMDFe::Documentos), 0);
    EXPECT_EQ(campo("quantidade_cte")->text(), QStringLiteral("0"));
    // The key is typed again because the field is emptied after an addition. The manifest,
    // complete once more, must then generate a second time, which the locked state before F3 did
    // not allow.
    digitar("chave_documento", chave);
    escolher("cidade", QStringLiteral("RIO DE JANEIRO"));
    janela.BotaoIncluir(ListaMDFe::Documentos)->click();
    QTest::keyClick(&janela, Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Mdfe Gerado com sucesso!"));
    // Reopened so that Esc closes a window that is being edited: the row must then be left in "Em
    // Digitação" and not go back to generated.
    QTest::keyClick(&janela, Qt::Key_F3);
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        janela.resize(1366, 740);
        janela.Paginas()->setCurrentIndex(0);
        janela.grab().save(QDir(pasta).filePath(QStringLiteral("emitir-mdfe.png")));
        janela.Paginas()->setCurrentIndex(2);
        janela.grab().save(QDir(pasta).filePath(QStringLiteral("emitir-mdfe-modal.png")));
    }
    QTest::keyClick(&janela, Qt::Key_Escape);  // closed while being entered
    EXPECT_EQ(coluna(QStringLiteral("SELECT status FROM mdfe WHERE numero = :pN")), kStatusEmDigitacao);

    // the management desk: "Emitir" and the double-click open the entry; "Tipo Documento" searches the modal
    TFrmGerenciarTransporte gerenciar(DescritorMDFe(), db, trabalhador);
    std::vector<std::optional<int>> aberturas;
    // Records the requests instead of opening windows. An empty optional stands for a new entry, a
    // number for an existing one; the test compares the two recorded values below.
    gerenciar.abrirEmissao = [&](std::optional<int> n) { aberturas.push_back(n); };
    gerenciar.Listar();
    ASSERT_NE(gerenciar.Botao(QStringLiteral("Emitir")), nullptr);
    EXPECT_FALSE(gerenciar.Botao(QStringLiteral("Emitir"))->isHidden());
    gerenciar.Botao(QStringLiteral("Emitir"))->click();
    auto* por = gerenciar.findChild<QComboBox*>();
    ASSERT_NE(por, nullptr);
    // Index 1 picks the field to search by, so its place in the list is part of what this test
    // expects. The word typed next is compared with the manifest's modal type.
    por->setCurrentIndex(1);
    auto* valor = gerenciar.findChild<QLineEdit*>();
    valor->setText(QStringLiteral("aéreo"));
    gerenciar.Listar();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Não Existe  nenhum Registro Com Esses Parametros"));
    EXPECT_TRUE(gerenciar.Linhas().empty());
    // The row holds "RODOVIÁRIO" and is found by "rodoviário", so the search ignores case for the
    // accented letter as well. The word tried before it had to find nothing and show the message
    // with an empty list.
    valor->setText(QStringLiteral("rodoviário"));
    gerenciar.Listar();
    ASSERT_EQ(gerenciar.Linhas().size(), 1u);
    // The signal is emitted directly for row 0, the single row listed, so no mouse position in the
    // grid has to be worked out.
    emit gerenciar.Grade()->cellDoubleClicked(0, 0);
    ASSERT_EQ(aberturas.size(), 2u);
    EXPECT_FALSE(aberturas[0].has_value());
    EXPECT_EQ(aberturas[1], std::optional<int>(numero));
    // reopened from the desk: "Alterar" offered, nothing editable until then
    TFrmEmitirMDFe reaberta(db, trabalhador, true);
    ASSERT_TRUE(reaberta.Abrir(numero));
    EXPECT_TRUE(reaberta.BotaoAlterar()->isEnabled());
    EXPECT_FALSE(reaberta.BotaoSalvar()->isEnabled());
    EXPECT_EQ(qobject_cast<QLineEdit*>(reaberta.Campo(QStringLiteral("rntrc")))->text(), QStringLiteral("12345678"));
    EXPECT_EQ(reaberta.Grade(ListaMDFe::Reboques)->rowCount(), 1);
}

// The look-up buttons of the document key (CT-e for a carrier, else NF-e), the driver and the
// vehicle, the dialog scripted: each fills its fields as the typed code does and the rows follow;
// off (and F8 idle) while the manifest is not being edited; a carrier without CPF gives its CNPJ,
// one without either the message.
TEST(JanelasTransporte, PesquisasDaEmissaoMDFe)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_mdfe_pesquisas"));
    transporttest::PrepararBase(db);
    // Three carriers for the three situations: 911 has both documents, 912 a CPF holding one blank
    // and a CNPJ, 913 an empty CPF and a NULL CNPJ. The blank, the empty text and the NULL must
    // all count as no CPF.
    for (const char* sql :
         {"INSERT INTO cidades (codigo_estado, sigla_estado, nome_uf, codigo_cidade, nome_cidade) VALUES "
          "(33, 'RJ', 'RIO DE JANEIRO', '3304557', 'RIO DE JANEIRO') ON CONFLICT DO NOTHING",
          "DELETE FROM transportadoras WHERE codigo IN (911, 912, 913)",
          "INSERT INTO transportadoras (codigo, nome, cpf, cnpj) VALUES (911, 'MARIA CONDUTORA', '529.982.247-25', '11.222.333/0001-81'), "
          "(912, 'TRANSPORTES SEM CPF LTDA', ' ', '11.222.333/0001-81'), (913, 'SEM DOCUMENTO', '', NULL)",
          "INSERT INTO veiculos (codigo) VALUES (8) ON CONFLICT DO NOTHING",
          "UPDATE veiculos SET placa = 'DEF-5678', tipo_carroceria = 'Sider', tipo_rodado = 'CavaloMecanico' WHERE codigo = 8"})
        transporttest::Executar(db, QString::fromUtf8(sql));
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(gerenciaDoFio(QStringLiteral("janela_mdfe_pesquisas_fio")));
    platform::ScriptedMessageBox caixas;
    const QString chave =
        GerarChaveAcesso(35, TDateTime::encodeDate(2024, 12, 2), QStringLiteral("12345678000195"), 1, 5, 1, 10000007, 57);
    // Keeps each search request the window makes, so the test can check what would have been shown
    // as well as how the answer was used.
    std::vector<shell::ConfigPesquisa> pedidas;
    QSqlRecord escolhido;
    // Builds the record the scripted search will return: a single column, named and typed after
    // the value. The window therefore gets little more than a key, and the names, documents and
    // plates checked later have to come from its own reading of the registry.
    const auto escolher = [&](const char* coluna, const QVariant& valor) {
        escolhido.clear();
        escolhido.append(QSqlField(QString::fromLatin1(coluna), valor.metaType()));
        escolhido.setValue(0, valor);
    };
    // Stands in for the search dialog. It returns the record as it is at that moment, so each call
    // of `escolher` decides the next answer. The request's filter is recorded but not applied,
    // which is how carriers 912 and 913 can be chosen below.
    const auto roteiro = [&](const shell::ConfigPesquisa& c) {
        pedidas.push_back(c);
        return std::optional<QSqlRecord>(escolhido);
    };

    // The whole sequence runs twice, as a carrier and as a company that is none; the constructor's
    // third argument is the one thing that differs. It decides between searching CT-e and NF-e and
    // between the types CTE and NFE on the stored document.
    for (const bool transportadora : {true, false}) {
        SCOPED_TRACE(transportadora);
        TFrmEmitirMDFe janela(db, trabalhador, transportadora);
        janela.pesquisar = roteiro;
        const auto campo = [&](const char* nome) { return qobject_cast<QLineEdit*>(janela.Campo(QString::fromLatin1(nome))); };
        const char* const comBotao[] = {"chave_documento", "codigo_condutor", "codigo_veiculo"};
        // not being edited: the buttons off, F8 opens nothing
        for (const char* c : comBotao) {
            ASSERT_NE(janela.BotaoPesquisa(QString::fromLatin1(c)), nullptr) << c;
            EXPECT_FALSE(janela.BotaoPesquisa(QString::fromLatin1(c))->isEnabled()) << c;
            // F8 is tried as well as the button's state, because the key has a path of its own: a
            // disabled button does not by itself stop a shortcut handled by the form.
            QTest::keyClick(campo(c), Qt::Key_F8);
        }
        EXPECT_TRUE(pedidas.empty());
        QTest::keyClick(&janela, Qt::Key_F2);
        const int numero = janela.Entrada().Numero();
        ASSERT_GT(numero, 0);
        for (const char* c : comBotao) EXPECT_TRUE(janela.BotaoPesquisa(QString::fromLatin1(c))->isEnabled()) << c;
        const auto coluna = [&](const QString& sql) { return funcoes::ValorSQL(sql, {{QStringLiteral(":pN"), numero}}, db).toString(); };

        // the document key: CT-e for a carrier, NF-e otherwise
        escolher(transportadora ? "chave_cte" : "chave_nfe", chave);
        QTest::keyClick(campo("chave_documento"), Qt::Key_F8);
        // Exactly one request, on the second pass of the loop too, because `pedidas` is emptied
        // before the pass ends. An F8 let through before F2 would have been noticed above already.
        ASSERT_EQ(pedidas.size(), 1u);
        // A reference into the vector, good just until the next search: adding another request may
        // move the elements. Its checks are therefore done here, before the next button is
        // pressed, and the later references follow the same rule.
        const shell::ConfigPesquisa& doc = pedidas.back();
        EXPECT_EQ(doc.titulo, transportadora ? QStringLiteral("Pesquisa de Cte") : QStringLiteral("Pesquisa de NFe"));
        EXPECT_EQ(doc.tabela, transportadora ? QStringLiteral("cte") : QStringLiteral("nota1"));
        EXPECT_EQ(doc.tipo, shell::TPesquisaDadosTipoPesquisa::pdAvancada);
        EXPECT_EQ(doc.colunaPesquisa, transportadora ? QStringLiteral("nome_destinatario") : QStringLiteral("nome_cliente"));
        EXPECT_EQ(doc.chave, QStringLiteral("numero"));
        EXPECT_EQ(doc.colunas, transportadora ? QStringLiteral("numero,emissao,nome_destinatario,chave_cte")
                                              : QStringLiteral("numero,emissao,nome_cliente,chave_nfe"));
        // A condition that is always true: the document search limits nothing, unlike the driver
        // search below, which filters on the CPF.
        EXPECT_EQ(doc.filtro, QStringLiteral("1 = 1"));
        EXPECT_EQ(campo("chave_documento")->text(), chave);
        auto* ufDescarga = qobject_cast<QComboBox*>(janela.Campo(QStringLiteral("codigo_estado_fim")));
        ufDescarga->setCurrentIndex(ufDescarga->findText(QStringLiteral("RJ")));
        auto* cidade = qobject_cast<QComboBox*>(janela.Campo(QStringLiteral("cidade")));
        cidade->setCurrentIndex(cidade->findText(QStringLiteral("RIO DE JANEIRO")));
        janela.BotaoIncluir(ListaMDFe::Documentos)->click();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Documento Inserido Com Sucesso"));
        EXPECT_EQ(coluna(QStringLiteral("SELECT tipo_documento || '/' || chave_documento FROM mdfe_documentos WHERE numero = :pN")),
                  (transportadora ? QStringLiteral("CTE/") : QStringLiteral("NFE/")) + chave);

        // the driver: a person of the registry (a CPF filled), its code, name and CPF; a company's
        // CNPJ is no driver's document: the message, no CPF
        escolher("codigo", 911);
        // The driver is searched once by the button and, with the next carrier, once by F8, so
        // both ways into the same search are used.
        janela.BotaoPesquisa(QStringLiteral("codigo_condutor"))->click();
        const shell::ConfigPesquisa& car = pedidas.back();
        EXPECT_EQ(car.titulo, QStringLiteral("Pesquisa De Condutores"));
        // trim turns the blank of carrier 912 into an empty text and COALESCE does the same for a
        // NULL, so one comparison leaves out all carriers without a CPF.
        EXPECT_EQ(car.filtro, QStringLiteral("COALESCE(trim(cpf), '') <> ''"));
        EXPECT_EQ(car.tabela, QStringLiteral("transportadoras"));
        EXPECT_EQ(car.tipo, shell::TPesquisaDadosTipoPesquisa::pdSimples);
        EXPECT_EQ(car.colunaPesquisa, QStringLiteral("nome"));
        EXPECT_EQ(car.chave, QStringLiteral("codigo"));
        EXPECT_EQ(car.colunas, QStringLiteral("codigo,nome,cpf"));
        EXPECT_EQ(car.descricoes, (QStringList{QStringLiteral("Código"), QStringLiteral("Condutor"), QStringLiteral("CPF")}));
        EXPECT_EQ(campo("codigo_condutor")->text(), QStringLiteral("911"));
        EXPECT_EQ(campo("nome_condutor")->text(), QStringLiteral("MARIA CONDUTORA"));
        // Carrier 911 has a CNPJ as well; the CPF is the one that goes into the driver's field
        // and, below, into the stored row.
        EXPECT_EQ(campo("cpf_condutor")->text(), QStringLiteral("529.982.247-25"));
        janela.BotaoIncluir(ListaMDFe::Condutores)->click();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Condutor Incluído Com Sucesso"));
        EXPECT_EQ(coluna(QStringLiteral("SELECT codigo_condutor || '/' || nome_condutor || '/' || cpf_condutor FROM mdfe_condutores WHERE numero = :pN")),
                  QStringLiteral("911/MARIA CONDUTORA/529.982.247-25"));
        escolher("codigo", 912);
        QTest::keyClick(campo("codigo_condutor"), Qt::Key_F8);
        // Carrier 912 has a CNPJ but no CPF. The field must be emptied, which also shows that the
        // CPF of 911 does not stay behind under another carrier's name.
        EXPECT_TRUE(campo("cpf_condutor")->text().isEmpty());
        EXPECT_EQ(caixas.last().text, kTransportadoraSemDocumento);
        // Carrier 913 brings the same message as 912, so the text alone could be the earlier one.
        // The count going up by exactly one shows that the message was shown again, and just once.
        const int antes = caixas.count();
        escolher("codigo", 913);
        janela.BotaoPesquisa(QStringLiteral("codigo_condutor"))->click();
        ASSERT_EQ(caixas.count(), antes + 1);
        EXPECT_EQ(caixas.last().text, kTransportadoraSemDocumento);
        EXPECT_EQ(campo("nome_condutor")->text(), QStringLiteral("SEM DOCUMENTO"));
        EXPECT_TRUE(campo("cpf_condutor")->text().isEmpty());

        // the vehicle: code, plate, body and wheel type, on the row at once
        escolher("codigo", 8);
        janela.BotaoPesquisa(QStringLiteral("codigo_veiculo"))->click();
        const shell::ConfigPesquisa& vei = pedidas.back();
        EXPECT_EQ(vei.tabela, QStringLiteral("veiculos"));
        EXPECT_EQ(vei.tipo, shell::TPesquisaDadosTipoPesquisa::pdSimples);
        EXPECT_EQ(vei.colunaPesquisa, QStringLiteral("placa"));
        EXPECT_EQ(vei.chave, QStringLiteral("codigo"));
        EXPECT_EQ(vei.colunas, QStringLiteral("codigo,placa,tipo_carroceria,tipo_rodado"));
        EXPECT_EQ(vei.descricoes, (QStringList{QStringLiteral("Código"), QStringLiteral("Placa "), QStringLiteral("Tipo  de Carroceria "),
                                               QStringLiteral("Tipo  de Rodado")}));
        EXPECT_EQ(campo("codigo_veiculo")->text(), QStringLiteral("8"));
        EXPECT_EQ(campo("placa_veiculo")->text(), QStringLiteral("DEF-5678"));
        EXPECT_EQ(qobject_cast<QComboBox*>(janela.Campo(QStringLiteral("tipo_carroceria_veiculo")))->currentText(), QStringLiteral("Sider"));
        EXPECT_EQ(qobject_cast<QComboBox*>(janela.Campo(QStringLiteral("tipo_rodado_veiculo")))->currentText(), QStringLiteral("CavaloMecanico"));
        // Read from the database with no saving in between: the choice of a vehicle is written to
        // the manifest's row straight away.
        EXPECT_EQ(coluna(QStringLiteral("SELECT codigo_veiculo || '/' || placa_veiculo || '/' || tipo_carroceria_veiculo || '/' || tipo_rodado_veiculo "
                                        "FROM mdfe WHERE numero = :pN")),
                  QStringLiteral("8/DEF-5678/Sider/CavaloMecanico"));
        // a cancelled dialog changes nothing
        pedidas.clear();
        // Now the search answers with nothing, as when the dialog is cancelled. The request is
        // still recorded, so the check can tell a cancelled search from one that never opened.
        janela.pesquisar = [&](const shell::ConfigPesquisa& c) {
            pedidas.push_back(c);
            return std::optional<QSqlRecord>();
        };
        janela.BotaoPesquisa(QStringLiteral("codigo_veiculo"))->click();
        EXPECT_EQ(pedidas.size(), 1u);
        EXPECT_EQ(campo("placa_veiculo")->text(), QStringLiteral("DEF-5678"));

        // reopened from the management desk: nothing to look up until "Alterar"
        pedidas.clear();
        janela.close();
        // A new window on the same number, given the earlier script again. The script would answer
        // if asked, so the empty `pedidas` below means that the window did not ask.
        TFrmEmitirMDFe reaberta(db, trabalhador, transportadora);
        reaberta.pesquisar = roteiro;
        ASSERT_TRUE(reaberta.Abrir(numero));
        for (const char* c : comBotao) {
            EXPECT_FALSE(reaberta.BotaoPesquisa(QString::fromLatin1(c))->isEnabled()) << c;
            QTest::keyClick(qobject_cast<QLineEdit*>(reaberta.Campo(QString::fromLatin1(c))), Qt::Key_F8);
        }
        EXPECT_TRUE(pedidas.empty());
    }
}

// A hired truck: ticking "Veículo não pertence a empresa emitente do MDfe" shows the owner's tab,
// whose required fields are asked before the generation on that tab; the owner is stored on the
// manifest's row and written as veicTracao/prop of a manifest valid against the 3.00 set and signed.
TEST(JanelasTransporte, CaminhaoDeTerceiroComProprietario)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_mdfe_dono"));
    // Starts from a stored manifest complete enough to be generated, so the refusals below come
    // from the owner's data alone.
    baseComManifesto(db, 40);
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(gerenciaDoFio(QStringLiteral("janela_mdfe_dono_fio")));
    platform::ScriptedMessageBox caixas;
    TFrmEmitirMDFe janela(db, trabalhador, true);
    ASSERT_TRUE(janela.Abrir(40));
    QTest::keyClick(&janela, Qt::Key_F3);
    ASSERT_TRUE(janela.BotaoSalvar()->isEnabled());
    // The tab is looked for by its title in all the tab widgets of the form, as these are nested.
    // Both the widget and the index are kept, because the index has a meaning just within its own
    // widget.
    QTabWidget* abas = nullptr;
    int aba = -1;
    for (QTabWidget* t : janela.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == QStringLiteral("Dados do Proprietário")) abas = t, aba = i;
    ASSERT_NE(abas, nullptr);
    // This owner's tab is hidden, whereas the trailer's owner tab in the form is shown and
    // disabled; hence isTabVisible here and isTabEnabled there.
    EXPECT_FALSE(abas->isTabVisible(aba));
    // As with the trailer, the tick means that the vehicle is somebody else's, whatever the
    // field's name suggests: the row checked below holds true together with the owner's data. It
    // is set with the space bar, the way a clerk at the keyboard would.
    auto* terceiro = qobject_cast<QCheckBox*>(janela.Campo(QStringLiteral("veiculo_tracao_proprio")));
    terceiro->setFocus();
    QTest::keyClick(terceiro, Qt::Key_Space);
    EXPECT_TRUE(abas->isTabVisible(aba));

    QTest::keyClick(&janela, Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("É Necessario informar o CPF/CNPJ do Proprietário na Aba Modal/Dados do Proprietário"));
    // The refused generation also brings the owner's tab to the front, so the clerk sees where the
    // missing field is.
    EXPECT_EQ(abas->currentIndex(), aba);
    // Unlike the helper of the keyboard test, this one emits no editingFinished: F4 itself has to
    // gather what is in the fields.
    const auto digitar = [&](const char* nome, const QString& texto) {
        auto* e = qobject_cast<QLineEdit*>(janela.Campo(QString::fromLatin1(nome)));
        e->clear();
        QTest::keyClicks(e, texto);
    };
    digitar("prop_cpfcnpj", QStringLiteral("11.222.333/0001-81"));
    QTest::keyClick(&janela, Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("É Necessario informar o RNTRC do Proprietário na Aba Modal/Dados do Proprietário"));
    // RNTRC, name and state registration are typed together, so the next F4 goes straight on to
    // the missing state. The order in which name and registration are asked for is not tested
    // here.
    digitar("prop_rntrc", QStringLiteral("87654321"));
    digitar("prop_nome", QStringLiteral("TRANSPORTES DO DONO LTDA"));
    digitar("prop_ie", QStringLiteral("ISENTO"));
    QTest::keyClick(&janela, Qt::Key_F4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("É Necessario informar a UF do Proprietário na Aba Modal/Dados do Proprietário"));
    auto* uf = qobject_cast<QComboBox*>(janela.Campo(QStringLiteral("prop_uf")));
    uf->setCurrentIndex(uf->findText(QStringLiteral("SP")));
    auto* tipo = qobject_cast<QComboBox*>(janela.Campo(QStringLiteral("prop_tipo")));
    tipo->setCurrentIndex(tipo->findText(QStringLiteral("TAC Independente")));
    QTest::keyClick(&janela, Qt::Key_F4);
    ASSERT_EQ(caixas.last().text, QStringLiteral("Mdfe Gerado com sucesso!"));
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information);

    // The row keeps the document as typed, with its punctuation, while the XML further down has
    // the digits alone: 11.222.333/0001-81 against 11222333000181. The owner's type is stored as
    // its code, 1 for "TAC Independente", not as the text of the list.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT veiculo_tracao_proprio || '/' || cpfcnpj_proprietario || '/' || rntrc_proprietario "
                                               "|| '/' || nome_proprietario || '/' || ie_proprietario || '/' || uf_proprietario || '/' || "
                                               "tipo_proprietario FROM mdfe WHERE numero = 40"),
                                {}, db)
                  .toString(),
              QStringLiteral("true/11.222.333/0001-81/87654321/TRANSPORTES DO DONO LTDA/ISENTO/SP/1"));
    const QByteArray xml =
        funcoes::ValorSQL(QStringLiteral("SELECT arquivo_gerado FROM mdfe WHERE numero = 40"), {}, db).toString().toUtf8();
    // Cuts out the part between the opening and the closing tag of the tractor vehicle, so an
    // owner written elsewhere in the manifest cannot satisfy the check.
    const QByteArray tracao = xml.mid(xml.indexOf("<veicTracao>"), xml.indexOf("</veicTracao>") - xml.indexOf("<veicTracao>"));
    EXPECT_TRUE(tracao.contains("<prop><CNPJ>11222333000181</CNPJ><RNTRC>87654321</RNTRC><xNome>TRANSPORTES DO DONO LTDA</xNome>"
                                "<IE>ISENTO</IE><UF>SP</UF><tpProp>1</tpProp></prop>"))
        << tracao.toStdString();
    // These helpers return the errors found, so an empty string is the success. The road-transport
    // block is checked on its own against its own schema, in addition to the manifest as a whole.
    EXPECT_EQ(mdfetest::errosEsquema(xml, QStringLiteral("mdfe_v3.00.xsd")), QString());
    EXPECT_EQ(mdfetest::errosEsquema(mdfetest::blocoModal(QString::fromUtf8(xml)), QStringLiteral("mdfeModalRodoviario_v3.00.xsd")), QString());
    EXPECT_EQ(mdfetest::errosAssinatura(xml), QString());

    // reopened: the owner's tab shown with what was stored
    TFrmEmitirMDFe reaberta(db, trabalhador, true);
    ASSERT_TRUE(reaberta.Abrir(40));
    EXPECT_EQ(qobject_cast<QLineEdit*>(reaberta.Campo(QStringLiteral("prop_nome")))->text(), QStringLiteral("TRANSPORTES DO DONO LTDA"));
    EXPECT_EQ(qobject_cast<QComboBox*>(reaberta.Campo(QStringLiteral("prop_tipo")))->currentText(), QStringLiteral("TAC Independente"));
    // The tab is searched again because the earlier widget and index belong to the other window.
    // Here it must be visible without any click, from the stored tick alone.
    for (QTabWidget* t : reaberta.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == QStringLiteral("Dados do Proprietário")) EXPECT_TRUE(t->isTabVisible(i));
}

// The MDF-e entry opened by the management desk inside the main window's MDI area: a maximised
// child window, one at a time (a second "Emitir" brings it forward with its row); closing the child
// window (its X, Esc, the main window closing) runs the entry's close: the row stays "Em Digitação"
// with what was typed, and the desk lists again.
TEST(JanelasTransporte, EmissaoMDFeMaximizadaNaAreaDaJanelaPrincipal)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_mdfe_mdi"));
    transporttest::PrepararBase(db);
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(gerenciaDoFio(QStringLiteral("janela_mdfe_mdi_fio")));
    platform::ScriptedMessageBox caixas;
    transporttest::JanelaPrincipalMdi principal;
    QMdiArea* area = principal.area;
    // Created with new and deleted on closing: Qt owns the window once it is in the MDI area, and
    // the last round of the loop closes it together with the main window. The worker is declared
    // before the main window, so it outlives the windows that use it.
    auto* gerenciar = new TFrmGerenciarTransporte(DescritorMDFe(), db, trabalhador);
    gerenciar->setAttribute(Qt::WA_DeleteOnClose);
    // Hands over a factory and not a finished window, so a window need not be made when an entry
    // is already open. The database handle is copied into the lambda; the worker is held by
    // reference and must live as long as the desk.
    gerenciar->abrirEmissao = [gerenciar, db, &trabalhador](std::optional<int> n) {
        AbrirEntradaDaGerencia<TFrmEmitirMDFe>(gerenciar, [&] { return new TFrmEmitirMDFe(db, trabalhador, true); }, n);
    };
    funcoes::MostrarNaAreaMdi(area, gerenciar)->showMaximized();
    gerenciar->Listar();
    using transporttest::FechoMdi;
    // Closing the main window comes last because it takes the desk away too, and no further round
    // could start after it.
    for (const FechoMdi fecho : {FechoMdi::X, FechoMdi::XMinimizada, FechoMdi::Esc, FechoMdi::JanelaPrincipal}) {
        SCOPED_TRACE(int(fecho));
        // Each round types a different value, seven fixed digits and one taken from the way of
        // closing; for a value of 2 it is 76543212. The row found afterwards can therefore not be
        // mistaken for one of an earlier round.
        const QString rntrc = QStringLiteral("7654321%1").arg(int(fecho));
        gerenciar->Botao(QStringLiteral("Emitir"))->click();
        auto* emissao = dynamic_cast<TFrmEmitirMDFe*>(gerenciar->entradaAberta.data());
        ASSERT_NE(emissao, nullptr);
        QTest::keyClick(emissao, Qt::Key_F2);
        const int numero = emissao->Entrada().Numero();
        ASSERT_GT(numero, 0);
        // The text is set without leaving the field, so nothing has announced it as finished. Its
        // presence in the row afterwards shows that closing the window saves what is still in the
        // fields.
        qobject_cast<QLineEdit*>(emissao->Campo(QStringLiteral("rntrc")))->setText(rntrc);
        QMdiSubWindow* filho = funcoes::JanelaMdiDe(emissao);
        ASSERT_NE(filho, nullptr);
        EXPECT_EQ(filho->mdiArea(), area);
        EXPECT_TRUE(filho->isMaximized());
        EXPECT_EQ(area->activeSubWindow(), filho);
        // a second "Emitir" brings the open entry forward, its row kept
        area->setActiveSubWindow(funcoes::JanelaMdiDe(gerenciar));
        gerenciar->Botao(QStringLiteral("Emitir"))->click();
        EXPECT_EQ(gerenciar->entradaAberta.data(), emissao);
        EXPECT_EQ(area->activeSubWindow(), filho);
        EXPECT_EQ(emissao->Entrada().Numero(), numero);
        // Two child windows, the desk and the entry: the second click added none.
        ASSERT_EQ(area->subWindowList().size(), 2);
        // Empties the grid by hand, so that rows found after the closing can come just from a new
        // listing.
        gerenciar->Grade()->setRowCount(0);
        transporttest::FecharNaAreaMdi(fecho, emissao, area);
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT status || '/' || COALESCE(rntrc, '') FROM mdfe WHERE numero = :pN"),
                                    {{QStringLiteral(":pN"), numero}}, db)
                      .toString(),
                  kStatusEmDigitacao + QStringLiteral("/") + rntrc);
        // From here on `gerenciar` may no longer exist, since the main window closed its children.
        // The loop must end before the checks below, which use that pointer.
        if (fecho == FechoMdi::JanelaPrincipal) {
            EXPECT_TRUE(area->subWindowList().isEmpty());
            break;
        }
        EXPECT_TRUE(gerenciar->entradaAberta.isNull());
        EXPECT_EQ(area->subWindowList().size(), 1);
        ASSERT_GT(gerenciar->Grade()->rowCount(), 0);  // listed again
        // The last row of the new listing has to be the entry just closed: the newest number
        // stands at the end.
        EXPECT_EQ(gerenciar->Linhas().back().numero, numero);
    }
}

}  // namespace

// Every field bounded by its column: a RENAVAM takes its 11 digits (the column widened for them) and
// the manifest is generated with it; a whole-number field takes digits only; a text longer than its
// column is refused naming the field, nothing written and the window still editing.
TEST(JanelasTransporte, RenavamDeOnzeDigitosECamposNoTamanhoDaColuna)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_mdfe_renavam"));
    baseComManifesto(db, 41);
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(gerenciaDoFio(QStringLiteral("janela_mdfe_renavam_fio")));
    platform::ScriptedMessageBox caixas;
    TFrmEmitirMDFe janela(db, trabalhador, true);
    janela.show();
    ASSERT_TRUE(janela.Abrir(41));
    QTest::keyClick(&janela, Qt::Key_F3);
    ASSERT_TRUE(janela.BotaoSalvar()->isEnabled());
    const auto campo = [&](const char* nome) { return qobject_cast<QLineEdit*>(janela.Campo(QString::fromLatin1(nome))); };
    // Selects the old content first, so the typed keys replace it. Typing after the stored text
    // would run into the field's length limit and test something else.
    const auto digitar = [&](const char* nome, const QString& texto) {
        QLineEdit* e = campo(nome);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    };
    // a twelfth digit does not fit; letters do not go into a number
    digitar("renavan", QStringLiteral("123456789012"));
    EXPECT_EQ(campo("renavan")->text(), QStringLiteral("12345678901"));
    digitar("tara", QStringLiteral("8A00B"));
    EXPECT_EQ(campo("tara")->text(), QStringLiteral("800"));
    // Fourteen digits are typed and the first nine stay, the limit for this whole-number field.
    // The next call puts 12000 in their place, the value that the row must hold after the
    // generation.
    digitar("capacidadekg", QStringLiteral("12345678901234"));
    EXPECT_EQ(campo("capacidadekg")->text(), QStringLiteral("123456789"));
    digitar("capacidadekg", QStringLiteral("12000"));
    // a memo has no length of its own: the rule refuses it, naming the field
    auto* memo = qobject_cast<QPlainTextEdit*>(janela.Campo(QStringLiteral("inf_adicionais")));
    ASSERT_NE(memo, nullptr);
    // One character over the limit of 1500. A QPlainTextEdit has no maximum length to stop it, so
    // the refusal has to come from the rule that runs before the row is written.
    memo->setPlainText(QString(1501, QLatin1Char('X')));
    QTest::keyClick(&janela, Qt::Key_F4);
    EXPECT_EQ(caixas.last().text,
              QStringLiteral("O campo \"Informações Adicionais\" comporta no máximo 1500 caracteres (foram informados 1501)."));
    // nothing of the refused post written: the RENAVAM as it was stored
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(renavan, '') || '/' || status FROM mdfe WHERE numero = 41"), {}, db).toString(),
              QStringLiteral("123456789/") + kStatusEmDigitacao);
    EXPECT_TRUE(janela.BotaoSalvar()->isEnabled());
    EXPECT_EQ(janela.BotaoSalvar()->text(), QStringLiteral("Salvar e Gerar - [F4]"));
    memo->setPlainText(QStringLiteral("CARGA PALETIZADA"));
    QTest::keyClick(&janela, Qt::Key_F4);
    ASSERT_EQ(caixas.last().text, QStringLiteral("Mdfe Gerado com sucesso!"));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT renavan || '/' || tara || '/' || capacidadekg FROM mdfe WHERE numero = 41"), {}, db).toString(),
              QStringLiteral("12345678901/800/12000"));
    const QByteArray xml =
        funcoes::ValorSQL(QStringLiteral("SELECT arquivo_gerado FROM mdfe WHERE numero = 41"), {}, db).toString().toUtf8();
    EXPECT_TRUE(xml.contains("<RENAVAM>12345678901</RENAVAM>")) << xml.toStdString();
    EXPECT_EQ(mdfetest::errosEsquema(xml, QStringLiteral("mdfe_v3.00.xsd")), QString());
    EXPECT_EQ(mdfetest::errosEsquema(mdfetest::blocoModal(QString::fromUtf8(xml)), QStringLiteral("mdfeModalRodoviario_v3.00.xsd")), QString());
    EXPECT_EQ(mdfetest::errosAssinatura(xml), QString());

    // the rule alone, as a tool or another window calls it: the column's bounds with the field's name
    EntradaMDFe e(db, true);
    ASSERT_TRUE(e.Abrir(41));
    ASSERT_EQ(e.Alterar([&](int n) {
        const auto r = trabalhador.Executar<ResultadoTransporte>([n](GerenciaTransporte& m) { return m.Alterar(n); });
        return *r;
    }),
              QString());
    EXPECT_EQ(e.Definir({{QStringLiteral("renavan"), QStringLiteral("123456789012")}}),
              QStringLiteral("O campo \"RENAVAN\" comporta no máximo 11 caracteres (foram informados 12)."));
    // Eleven digits against the nine allowed. The limit for numbers is stated in digits, for texts
    // in characters.
    EXPECT_EQ(e.Definir({{QStringLiteral("tara"), QStringLiteral("99999999999")}}),
              QStringLiteral("O campo \"Tara em KG\" comporta no máximo 9 dígitos."));
    // The points are thousands separators and do not count: before the comma there are the twelve
    // digits 123456789012, one more than the eleven allowed.
    EXPECT_EQ(e.Definir({{QStringLiteral("peso_kg"), QStringLiteral("123.456.789.012,5")}}),
              QStringLiteral("O campo \"Peso (KG)\" comporta no máximo 11 dígitos antes da vírgula."));
    // Compares the first 20 characters, which end inside the word after the field's name. The
    // field is thus checked while the length allowed for a seal is left open.
    EXPECT_EQ(e.Incluir(ListaMDFe::Lacres, {{QStringLiteral("lacre"), QString(200, QLatin1Char('9'))}}).mensagem.left(20),
              QStringLiteral("O campo \"Lacre\" comp"));
    // After four refusals the row still holds the values of the last accepted generation.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT renavan || '/' || tara FROM mdfe WHERE numero = 41"), {}, db).toString(),
              QStringLiteral("12345678901/800"));
}

// A manifest saved and opened again shows the vehicle's kind of wheels it was saved with: the row
// keeps "Truck" without the blank its item carries, and the form neither empties it nor refuses the
// generation for it.
TEST(JanelasTransporte, TipoDeRodadoGravadoVoltaAoAbrirDeNovo)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_mdfe_rodado"));
    baseComManifesto(db, 43);
    // Writes the value straight into the row, without the blank that the list's item has, to
    // reproduce a row saved in that form.
    transporttest::Executar(db, QStringLiteral("UPDATE mdfe SET tipo_rodado_veiculo = 'Truck' WHERE numero = 43"));
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(gerenciaDoFio(QStringLiteral("janela_mdfe_rodado_fio")));
    platform::ScriptedMessageBox caixas;
    TFrmEmitirMDFe janela(db, trabalhador, true);
    janela.show();
    ASSERT_TRUE(janela.Abrir(43));
    QTest::keyClick(&janela, Qt::Key_F3);
    ASSERT_TRUE(janela.BotaoSalvar()->isEnabled());
    // The list shows its own item, with the blank, for the stored text without it. A plain exact
    // comparison of the two would have found no item and left the field empty.
    EXPECT_EQ(qobject_cast<QComboBox*>(janela.Campo(QStringLiteral("tipo_rodado_veiculo")))->currentText(), QStringLiteral("Truck "));
    QTest::keyClick(&janela, Qt::Key_F4);
    ASSERT_EQ(caixas.last().text, QStringLiteral("Mdfe Gerado com sucesso!"));
    // The generation writes the row again and must not bring the blank back: the list's "Truck "
    // is stored as "Truck", and the XML below carries the code 01 for it.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT tipo_rodado_veiculo FROM mdfe WHERE numero = 43"), {}, db).toString(),
              QStringLiteral("Truck"));
    const QByteArray xml =
        funcoes::ValorSQL(QStringLiteral("SELECT arquivo_gerado FROM mdfe WHERE numero = 43"), {}, db).toString().toUtf8();
    EXPECT_TRUE(xml.contains("<tpRod>01</tpRod>")) << xml.toStdString();
    EXPECT_EQ(mdfetest::errosEsquema(mdfetest::blocoModal(QString::fromUtf8(xml)), QStringLiteral("mdfeModalRodoviario_v3.00.xsd")), QString());
    EXPECT_EQ(mdfetest::errosAssinatura(xml), QString());
}

// Generated in the main window, the manifest's form keeps the keyboard: its fields closed for
// editing do not hand the focus to the main window's toolbar (where Enter would open another
// window), and Esc closes the form.
TEST(JanelasTransporte, EmissaoMDFeGeradaGuardaOTecladoNaJanela)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("janela_mdfe_foco"));
    baseComManifesto(db, 44);
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador(gerenciaDoFio(QStringLiteral("janela_mdfe_foco_fio")));
    platform::ScriptedMessageBox caixas;
    transporttest::JanelaPrincipalMdi principal;
    // Gives the main window something else that could take the focus. Without such a button the
    // test would pass even if the form lost the keyboard, because the focus would have nowhere to
    // go.
    auto* barra = principal.janela.addToolBar(QStringLiteral("Atalhos"));
    auto* atalho = new QPushButton(QStringLiteral("Consulta De Preço Produtos"));
    atalho->setFocusPolicy(Qt::StrongFocus);
    barra->addWidget(atalho);
    auto* janela = new TFrmEmitirMDFe(db, trabalhador, true);
    funcoes::MostrarNaAreaMdi(principal.area, janela)->showMaximized();
    principal.janela.activateWindow();
    // hasFocus() and focusWidget() say something just while the window is active, so the test
    // waits for that before opening the entry.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal.janela));
    ASSERT_TRUE(janela->Abrir(44));
    QTest::keyClick(janela, Qt::Key_F3);
    QWidget* emissao = janela->Campo(QStringLiteral("emissao"));
    ASSERT_TRUE(emissao->hasFocus());
    // The key goes to the field that has the focus, which the generation then closes for editing.
    // When a focused widget is disabled, Qt passes the focus on, and this is the moment the form
    // has to keep it.
    QTest::keyClick(emissao, Qt::Key_F4);
    ASSERT_EQ(caixas.last().text, QStringLiteral("Mdfe Gerado com sucesso!"));
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    // The focus may be on the form itself or on any widget inside it; either way Esc, sent to that
    // widget below, reaches the form. On a failure the class of the widget that took the focus is
    // printed.
    EXPECT_TRUE(foco == janela || janela->isAncestorOf(foco)) << foco->metaObject()->className();
    // The form may be deleted by its own closing, so it is followed through a QPointer, which
    // turns null with the object; the raw pointer could not be asked afterwards. A form that is
    // closed but not yet deleted counts as well, hence the second condition of the last check.
    QPointer<TFrmEmitirMDFe> aberta(janela);
    QTest::keyClick(foco, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(aberta.isNull() || !aberta->isVisible());
}
