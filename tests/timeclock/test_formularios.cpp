// The clock's windows opened through their menu classes, driven by keys and scripted boxes, their
// rows asserted in the database. PNGs of each step go to QVR_CAPTURAS when it is set.
#include "apoio_ponto.h"

#include "platform/report/saida.h"
#include "registries/controlador.h"
#include "registries/ui/formregistro.h"
#include "reports/campos.h"
#include "reports/servicos.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/parametros/dmgerais.h"
#include "support/leitura_pdf.h"
#include "support/proxy_commit.h"
#include "timeclock/regras/cadastros_ponto.h"
#include "timeclock/ui/formularios_ponto.h"
#include "timeclock/ui/frm_ponto.h"
#include "timeclock/ui/relatorios_ponto.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace apoio_ponto;

namespace {

// Answers one field, whose text the report prints as its first header line; the others read as
// null.
class ParametrosTeste : public relatorios::ParametrosNFE {
public:
    QVariant campo(const QString& nome) const override
    {
        return nome == QLatin1String("emitente_nomefantasia") ? QVariant(QStringLiteral("Loja do Ponto")) : QVariant();
    }
};

// Each test gets a scripted print output and the boxes of Base; its windows are closed before the
// objects they use go away.
class PontoFormularios : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        // The registration lasts for the whole process while SetUp runs for each test, hence the
        // static flag. The lambda asks for the connection when called instead of keeping one.
        static bool registrado = false;
        if (!registrado) ponto::RegistrarFormulariosPonto([] { return banco(); });
        registrado = true;
        // Handed over as a pointer to a member of the fixture, so TearDown must set it back to
        // null before the fixture is destroyed.
        relatorios::setParametrosNFE(&parametros);
        saida = std::make_unique<report::HostSaidaRoteiro>();
    }
    void TearDown() override
    {
        // The windows close first, as they may still use the print output, the parameters and the
        // boxes released below.
        for (const QString& c : ponto::ClassesFormulariosPonto()) shell::FecharForm(c);
        // a closed window goes at the next turn of the loop: the next test opens a new one
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        saida.reset();
        relatorios::setParametrosNFE(nullptr);
        Base::TearDown();
    }
    // Opens the class through the shell and returns the window as T, or null when it is not one.
    // The checks are EXPECT because the function returns a value, so a failure here does not stop
    // the test; an ASSERT in the caller does.
    template <typename T>
    T* abrir(const QString& classe)
    {
        EXPECT_TRUE(shell::AbrirForm(classe, nullptr, classe));
        auto* f = qobject_cast<T*>(shell::FormAberto(classe));
        EXPECT_TRUE(f) << classe.toStdString();
        return f;
    }
    void capturar(QWidget* w, const QString& nome)
    {
        const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
        if (pasta.isEmpty() || !w) return;
        QDir().mkpath(pasta);
        w->grab().save(QDir(pasta).filePath(QStringLiteral("ponto_") + nome + QStringLiteral(".png")));
    }
    ParametrosTeste parametros;
    std::unique_ptr<report::HostSaidaRoteiro> saida;
};

TEST_F(PontoFormularios, QuatroBatidasPeloTeclado)
{
    funcionario(941, QStringLiteral("GIL TECLADO"), QStringLiteral("2468"));
    // Replaces the 08:00 entry hours set by funcionario with midnight, since the test punches at
    // whatever hour it runs and expects the punched and the real time to be equal.
    sql(QStringLiteral("update vendedores set hora_entrada_antes = '00:00:00', hora_entrada_sabado = '00:00:00' where codigo = 941"));
    auto* f = abrir<ponto::TFrmInclusaoHorasN>(QStringLiteral("TFrmInclusaoHorasN"));
    ASSERT_TRUE(f);
    // the password asked is the employee's identification: the window says where a new one gets it
    EXPECT_TRUE(f->dicaSenha->isVisibleTo(f));
    EXPECT_TRUE(f->dicaSenha->text().contains(QStringLiteral("Cadastro De Vendedores, campo \"Senha identificador\"")));
    f->show();
    for (int i = 0; i < 4; ++i) {
        // The answer is queued before the keys, because the confirmation box asks for it while the
        // Return is being handled.
        caixas->answer(true);
        f->codigo->setFocus();
        // The number typed is the identification stored by funcionario, not the code 941.
        QTest::keyClicks(f->codigo, QStringLiteral("2468"));
        QTest::keyClick(f->codigo, Qt::Key_Return);
        EXPECT_EQ(mensagens().last(), QStringLiteral("Dados Confirmados !"));
        // The field is left empty, so the next employee, here the next turn, can type at once.
        EXPECT_TRUE(f->codigo->text().isEmpty());
        capturar(f, QStringLiteral("batida%1").arg(i + 1));
    }
    // Four punches complete the day. A fifth is refused without a question, so no answer is queued
    // for it.
    QTest::keyClicks(f->codigo, QStringLiteral("2468"));
    QTest::keyClick(f->codigo, Qt::Key_Return);
    EXPECT_EQ(mensagens().last(), QStringLiteral("Fim de expediente !!"));
    // Two rows hold the four punches: the first opens A and the second closes it, the third opens
    // P and the fourth closes it. An end other than 00:00:00 shows the period closed.
    const QStringList dia = linhas(QStringLiteral("select status, horai = horai_real, horas = horas_real, horas <> '00:00:00' "
                                                  "from horas where codigo_vendedor = 941 order by lancamento"));
    EXPECT_EQ(dia, (QStringList{QStringLiteral("A|true|true|true"), QStringLiteral("P|true|true|true")}));
    // letters never enter the number
    QTest::keyClicks(f->codigo, QStringLiteral("a1b"));
    EXPECT_EQ(f->codigo->text(), QStringLiteral("1"));
}

// A punch whose commit's answer is lost, the connection not made again (the server out of reach),
// the server having written it: the employee reads that whether it was recorded is not known and
// what to check, never an error that had him punch again (his next moment recorded at once).
TEST_F(PontoFormularios, BatidaDeDesfechoIncertoNaoEDitaFalha)
{
    funcionario(942, QStringLiteral("GIL INCERTO"), QStringLiteral("1357"));
    sql(QStringLiteral("update vendedores set hora_entrada_antes = '00:00:00', hora_entrada_sabado = '00:00:00' where codigo = 942"));
    qvrtest::ProxyCommit proxy;
    // The window is built here on the proxy's connection instead of through abrir, whose windows
    // use banco(); the clock reads over the same connection.
    proxy.ComConexao(QStringLiteral("ponto_incerto"), [&](QSqlDatabase db) {
        ponto::TFrmInclusaoHorasN f(db, std::make_shared<ponto::RelogioBanco>(db));
        f.show();
        caixas->answer(true);
        f.codigo->setFocus();
        QTest::keyClicks(f.codigo, QStringLiteral("1357"));
        // Both are set just before the Return: the commit loses its answer and the attempt to
        // connect again is refused. Set earlier, the cut could fall on another commit.
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        QTest::keyClick(f.codigo, Qt::Key_Return);
        proxy.RecusarLigacoes(false);
    });
    // Shows that the cut did take place, so the message is the answer to it.
    EXPECT_EQ(proxy.Cortes(), 1);
    EXPECT_TRUE(mensagens().last().startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a marcação era "
                                                             "gravada e não pôde ser refeita: não se sabe se ela foi "
                                                             "registrada.")))
        << mensagens().last().toStdString();
    // Read over banco(), outside the proxy: the morning row is there, which is why the message may
    // not call the punch lost.
    EXPECT_EQ(linhas(QStringLiteral("select status from horas where codigo_vendedor = 942")), QStringList{QStringLiteral("A")});
}

TEST_F(PontoFormularios, StatusDoDiaDoServidor)
{
    for (int c : {951, 952, 953, 954}) funcionario(c, QStringLiteral("FUNC %1").arg(c));
    // The rows carry the server's current_date, the day the window looks at. 951 closed the
    // morning, 952 worked to 17:30 in one period, 953 closed a short afternoon, and 954 has a last
    // period still open.
    sql(QStringLiteral("insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status) values "
                       "(951, 'FUNC 951', current_date, '08:00:00', '12:00:00', 'A'), "
                       "(952, 'FUNC 952', current_date, '08:00:00', '17:30:00', 'A'), "
                       "(953, 'FUNC 953', current_date, '08:00:00', '12:00:00', 'A'), (953, 'FUNC 953', current_date, '13:00:00', '15:00:00', 'P'), "
                       "(954, 'FUNC 954', current_date, '08:00:00', '10:00:00', 'A'), (954, 'FUNC 954', current_date, '10:00:00', '11:00:00', 'P'), "
                       "(954, 'FUNC 954', current_date, '11:00:00', '00:00:00', 'P')"));
    auto* f = abrir<ponto::TFrmStatusFuncionario>(QStringLiteral("TFrmStatusFuncionario"));
    ASSERT_TRUE(f);
    QStringList l;
    for (int i = 0; i < f->lista->count(); ++i) l << f->lista->item(i)->text();
    // Names are filled up to 45 characters; FUNC 951 has 8, which leaves 37 spaces.
    const QString p = QString(45 - 8, u' ');
    // The employee with the open period is missing from the list. 953 is shown at lunch although
    // the closed period is his afternoon one.
    EXPECT_EQ(l, (QStringList{QStringLiteral("FUNC 951") + p + QStringLiteral(" Almoço"),
                              QStringLiteral("FUNC 952") + p + QStringLiteral(" Fim Expediente"),
                              QStringLiteral("FUNC 953") + p + QStringLiteral(" Almoço")}));
    capturar(f, QStringLiteral("status"));
}

TEST_F(PontoFormularios, ManutencaoEInclusao)
{
    funcionario(961, QStringLiteral("HELO MANUT"));
    sql(QStringLiteral("insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status, horai_real, horas_real) "
                       "values (961, 'HELO MANUT', '2026-02-04', '08:00:00', '12:00:00', 'A', '08:00:00', '12:00:00')"));
    auto* f = abrir<ponto::TManutencaoHorasN>(QStringLiteral("TManutencaoHorasN"));
    ASSERT_TRUE(f);
    f->show();
    f->activateWindow();
    // Focus events reach the fields only in an active window, and the hint checked below depends
    // on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // The focus goes to another field first, so that moving to the code is a real change of focus.
    f->dataIni->setFocus();
    f->codigo->setFocus();
    EXPECT_EQ(f->status->currentMessage(), QStringLiteral("Tecle F6 para pesquisar"));
    f->codigo->setText(QStringLiteral("961"));
    // setText does not emit editingFinished, so the test emits it to have the name looked up.
    emit f->codigo->editingFinished();
    EXPECT_EQ(f->funcionario->text(), QStringLiteral("HELO MANUT"));
    EXPECT_TRUE(f->status->currentMessage().isEmpty());  // cleared on leaving the code
    // The start is later than the end: the period is refused with a message before the valid one
    // is tried.
    f->dataIni->setText(QStringLiteral("05/02/2026"));
    f->dataFim->setText(QStringLiteral("01/02/2026"));
    f->avancarClick();
    EXPECT_EQ(mensagens().last(), QStringLiteral("Periodo nvalido !"));
    f->dataIni->setText(QStringLiteral("01/02/2026"));
    f->dataFim->setText(QStringLiteral("28/02/2026"));
    f->avancarClick();
    ASSERT_EQ(f->dados->rowCount(), 1);
    // the grid's time read by the value type; the first record kept
    f->dados->item(0, 1)->setText(QStringLiteral("99:99"));
    EXPECT_EQ(mensagens().last(), QStringLiteral("Hora Entrada: \"99:99\" não é uma hora válida (HH:MM:SS)."));
    // The seconds are added on saving, and the correction touches horai alone: horai_real keeps
    // the 08:00 recorded at first.
    f->dados->item(0, 1)->setText(QStringLiteral("07:55"));
    EXPECT_EQ(linhas(QStringLiteral("select horai, horai_real from horas where codigo_vendedor = 961")),
              QStringList{QStringLiteral("07:55:00|08:00:00")});
    // the inclusion dialog: the A pair exists, only P is written; an empty start writes nothing
    f->aoAbrirInclusao = [this](QDialog& d) {
        auto& i = static_cast<ponto::TmanutencaoHoras1N&>(d);
        i.data->setText(QStringLiteral("04/02/2026"));
        // The digits alone are typed; the field's mask puts in the colons, so 9999 reads 99:99: in
        // the message.
        QTest::keyClicks(i.horaEnt, QStringLiteral("080000"));
        QTest::keyClicks(i.horaSai, QStringLiteral("120000"));
        QTest::keyClicks(i.horaEnt1, QStringLiteral("9999"));
        i.confirmaClick();
        EXPECT_EQ(mensagens().last(), QStringLiteral("Hora Sai. Almoço: \"99:99:\" não é uma hora válida (HH:MM:SS)."));
        // Cleared before the retyping, or the new digits would meet the old ones in the mask.
        i.horaEnt1->clear();
        QTest::keyClicks(i.horaEnt1, QStringLiteral("130000"));
        QTest::keyClicks(i.horaSai1, QStringLiteral("170000"));
        capturar(&i, QStringLiteral("inclusao"));
        i.confirmaClick();
    };
    f->incluirClick();
    // The existing morning is refused on its own and does not hold back the afternoon, which is
    // saved with a description that marks it as entered by hand.
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Registro já incluido !!!")));
    EXPECT_EQ(linhas(QStringLiteral("select status, horai, horas, descricao from horas where codigo_vendedor = 961 order by lancamento")),
              (QStringList{QStringLiteral("A|07:55:00|12:00:00|~"),
                           QStringLiteral("P|13:00:00|17:00:00|informação incluida Manualmente")}));
    EXPECT_EQ(f->dados->rowCount(), 2);
    f->aoAbrirInclusao = [](QDialog& d) {
        auto& i = static_cast<ponto::TmanutencaoHoras1N&>(d);
        i.data->setText(QStringLiteral("05/02/2026"));
        QTest::keyClicks(i.horaSai, QStringLiteral("120000"));
        i.confirmaClick();
    };
    f->incluirClick();
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from horas where codigo_vendedor = 961")), QStringList{QStringLiteral("2")});
    capturar(f, QStringLiteral("manutencao"));
}

// A row the grid shows is deleted meanwhile (at another station, or replaced by the month's
// computation): a cell typed over it is told as not saved and the grid is read again; the same for
// a row deleted twice.
TEST_F(PontoFormularios, ManutencaoDeRegistroApagadoEmOutraEstacao)
{
    funcionario(962, QStringLiteral("IVO MANUT"));
    sql(QStringLiteral("insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status, horai_real, horas_real) "
                       "values (962, 'IVO MANUT', '2026-02-04', '08:00:00', '12:00:00', 'A', '08:00:00', '12:00:00'), "
                       "(962, 'IVO MANUT', '2026-02-04', '13:00:00', '17:00:00', 'P', '13:00:00', '17:00:00'), "
                       "(962, 'IVO MANUT', '2026-02-08', '08:00:00', '16:00:00', 'R', '08:00:00', '16:00:00')"));
    auto* f = abrir<ponto::TManutencaoHorasN>(QStringLiteral("TManutencaoHorasN"));
    ASSERT_TRUE(f);
    f->show();
    f->codigo->setText(QStringLiteral("962"));
    emit f->codigo->editingFinished();
    f->dataIni->setText(QStringLiteral("01/02/2026"));
    f->dataFim->setText(QStringLiteral("28/02/2026"));
    f->avancarClick();
    ASSERT_EQ(f->dados->rowCount(), 3);
    const QString kApagado = QStringLiteral("Este registro não existe mais (apagado em outra estação ou refeito pela apuração do "
                                            "mês): nada foi gravado. A lista foi lida de novo.");
    // Deleted over the second connection, so the window's own rules do not know of it.
    sql(QStringLiteral("delete from horas where codigo_vendedor = 962 and status in ('P', 'R')"), outroBanco());
    // Row 1 is the afternoon and column 2 its exit, a row now gone from the table.
    f->dados->item(1, 2)->setText(QStringLiteral("17:30"));
    EXPECT_EQ(mensagens(), QStringList{kApagado});
    // Lets the events queued by the edit run, so that a reload put off until after the cell's own
    // signal has been done too.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->dados->rowCount(), 1);
    EXPECT_EQ(f->dados->item(0, 1)->text(), QStringLiteral("08:00:00"));
    // The rules hold the same single row as the grid, so the next edit finds the right record.
    EXPECT_EQ(f->Regras().Linhas().size(), 1);
    // the generated row, deleted since, taken from the rules as the grid had it
    ponto::ManutencaoHoras outra(banco());
    ASSERT_TRUE(outra.Avancar(QStringLiteral("962"), QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026")));
    sql(QStringLiteral("insert into horas (codigo_vendedor, data, horai, horas, status) values (962, '2026-02-09', '08:00:00', "
                       "'12:00:00', 'A')"));
    // Reads the new row into the list before it is deleted behind the rules' back; the row of
    // 09/02 comes last, which is how its number is found.
    outra.Ler();
    const int lancamento = outra.Linhas().last().lancamento;
    sql(QStringLiteral("delete from horas where lancamento = %1").arg(lancamento), outroBanco());
    // The box count before the two calls, so that mid shows just their messages.
    const int antes = caixas->count();
    EXPECT_FALSE(outra.Alterar(lancamento, QStringLiteral("data"), QStringLiteral("10/02/2026")));
    EXPECT_EQ(mensagens().mid(antes), QStringList{kApagado});
    outra.Apagar(lancamento);
    EXPECT_EQ(mensagens().mid(antes), (QStringList{kApagado, kApagado}));
    EXPECT_EQ(linhas(QStringLiteral("select status, horai, horas from horas where codigo_vendedor = 962 order by lancamento")),
              QStringList{QStringLiteral("A|08:00:00|12:00:00")});
}

TEST_F(PontoFormularios, RegistrosEParametros)
{
    funcionario(971, QStringLiteral("IVO FERIAS"));
    // SetUp does not empty this table. The day off further down takes the first item of the list
    // and expects this name in it.
    sql(QStringLiteral("insert into justificativa (nome) values ('CONSULTA MEDICA')"));
    for (const QString& c : ponto::ClassesCadastrosPonto()) EXPECT_TRUE(abrir<registries::FormRegistro>(c)) << c.toStdString();
    // the employee's code sits at its caption, the search button beside it, however wide the window
    for (const char* c : {"TFrmCadastroFerias", "TFrmCadastroFolgas"}) {
        auto* f = qobject_cast<registries::FormRegistro*>(shell::FormAberto(QString::fromLatin1(c)));
        ASSERT_TRUE(f) << c;
        f->resize(1200, 700);
        f->show();
        // Pages that were never shown have no final layout, so the last tab is brought to the
        // front and the events run before positions are read.
        for (QTabWidget* t : f->findChildren<QTabWidget*>()) t->setCurrentIndex(t->count() - 1);
        QApplication::processEvents();
        auto* codigo = f->findChild<QLineEdit*>(QStringLiteral("codigo_funcionario"));
        ASSERT_TRUE(codigo) << c;
        capturar(f, QString::fromLatin1(c));
        EXPECT_LE(codigo->geometry().left(), 2) << c;
        auto* botao = codigo->parentWidget()->findChild<QToolButton*>();
        ASSERT_TRUE(botao) << c;
        EXPECT_LE(botao->geometry().left() - codigo->geometry().right(), 12) << c;
    }

    // From here on the registrations are driven by their controller without a window: Abrir, then
    // Incluir, the values, and Salvar.
    registries::ControladorRegistro ferias(ponto::CadastroFerias(), banco());
    ferias.Abrir();
    ASSERT_TRUE(ferias.Incluir());
    // The unknown code is told and taken back to null; a known one fills in the name.
    ferias.SetValor(QStringLiteral("codigo_funcionario"), 99999);
    EXPECT_EQ(mensagens().last(), QStringLiteral("Código não encontrado!"));
    EXPECT_TRUE(ferias.Valor(QStringLiteral("codigo_funcionario")).isNull());
    ferias.SetValor(QStringLiteral("codigo_funcionario"), 971);
    EXPECT_EQ(ferias.Texto(QStringLiteral("nome_funcionario")), QStringLiteral("IVO FERIAS"));
    // The end on the 2nd precedes the start on the 10th. Salvar refuses and leaves the record
    // open, so correcting the one date is enough to save.
    ferias.SetValor(QStringLiteral("data_inicio"), QDate(2026, 2, 10));
    ferias.SetValor(QStringLiteral("data_final"), QDate(2026, 2, 2));
    EXPECT_FALSE(ferias.Salvar());
    EXPECT_TRUE(mensagens().last().startsWith(QStringLiteral("Data de Fim anterior")));
    ferias.SetValor(QStringLiteral("data_final"), QDate(2026, 2, 20));
    EXPECT_TRUE(ferias.Salvar());

    registries::ControladorRegistro folgas(ponto::CadastroFolgas(), banco());
    folgas.Abrir();
    ASSERT_TRUE(folgas.Incluir());
    EXPECT_EQ(folgas.Texto(QStringLiteral("tipo_folga")), QStringLiteral("I"));
    EXPECT_FALSE(folgas.Habilitado(QStringLiteral("hora_inicio")));
    folgas.SetValor(QStringLiteral("tipo_folga"), QStringLiteral("P"));
    EXPECT_TRUE(folgas.Habilitado(QStringLiteral("hora_final")));
    folgas.SetValor(QStringLiteral("codigo_funcionario"), 971);
    EXPECT_EQ(folgas.Texto(QStringLiteral("nome_funcionario")), QStringLiteral("IVO FERIAS"));
    folgas.SetValor(QStringLiteral("data_folga"), QDate(2026, 2, 11));
    // The mask's text with blank seconds, as an unfinished entry leaves it; the message shows it
    // without the trailing blanks.
    folgas.SetValor(QStringLiteral("hora_inicio"), QStringLiteral("99:99:  "));
    // The list gives the key; the row saved holds the justification's name as well.
    folgas.SetValor(QStringLiteral("codigo_justificativa"), folgas.ItensLista(QStringLiteral("codigo_justificativa")).value(0).valor);
    EXPECT_FALSE(folgas.Salvar());
    EXPECT_EQ(mensagens().last(), QStringLiteral("Hora Inicial: \"99:99:\" não é uma hora válida (HH:MM:SS)."));
    folgas.SetValor(QStringLiteral("hora_inicio"), QStringLiteral("08:00:00"));
    folgas.SetValor(QStringLiteral("hora_final"), QStringLiteral("10:00:00"));
    EXPECT_TRUE(folgas.Salvar()) << mensagens().last().toStdString();
    EXPECT_EQ(linhas(QStringLiteral("select nome_funcionario, tipo_folga, hora_inicio, hora_final, nome_justificativa from folga")),
              QStringList{QStringLiteral("IVO FERIAS|P|08:00:00|10:00:00|CONSULTA MEDICA")});
    EXPECT_EQ(linhas(QStringLiteral("select nome_funcionario, data_inicio, data_final from ferias")),
              QStringList{QStringLiteral("IVO FERIAS|2026-02-10|2026-02-20")});

    // The settings: a table without its row gets one with tolerance "0".
    shell::ConjuntoParametros conjunto(QStringLiteral("ParametrosCartaoPonto"), QStringLiteral("PARAMETROS_PONTO"),
                                       QStringLiteral("SELECT * FROM PARAMETROS_PONTO LIMIT 1"), false);
    {
        // SetUp emptied parametros_ponto, so the window opens on a table without a row. The
        // refused confirmation leaves it usable for the correction.
        ponto::TFrmParametrosPonto p(banco(), conjunto);
        EXPECT_EQ(p.minutos->text(), QStringLiteral("0"));
        p.minutos->setText(QStringLiteral("99:99"));
        p.confirmarClick();
        EXPECT_EQ(mensagens().last(), QStringLiteral("Minutos Carência: \"99:99\" não é uma hora válida (HH:MM:SS)."));
        p.minutos->setText(QStringLiteral("00:10"));
        p.horaServidor->setChecked(true);
        // typed past the column's eight characters (found by the keyboard monkey: the server's "value too
        // long" on closing): the field takes no more than the row holds
        p.minutosBloquear->clear();
        // Nine characters typed, eight kept: the w is dropped, as the row read below shows.
        QTest::keyClicks(p.minutosBloquear, QStringLiteral("amjvs62ew"));
        p.confirmarClick();
    }
    EXPECT_EQ(linhas(QStringLiteral("select minutos_carencia, hora_servidor, tempo_carencia_bloquear from parametros_ponto")),
              QStringList{QStringLiteral("00:10|true|amjvs62e")});
}

TEST_F(PontoFormularios, ApuracaoERelatorios)
{
    funcionario(981, QStringLiteral("JOAO APURA"));
    sql(QStringLiteral("insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status) values "
                       "(981, 'JOAO APURA', '2026-02-02', '08:00:00', '12:00:00', 'A'), "
                       "(981, 'JOAO APURA', '2026-02-02', '13:00:00', '17:00:00', 'P')"));
    auto* a = abrir<ponto::TFrmApuracao>(QStringLiteral("TFrmApuracao"));
    ASSERT_TRUE(a);
    a->codigo->setText(QStringLiteral("981"));
    a->codigoSaida();
    EXPECT_EQ(a->funcionario->text(), QStringLiteral("JOAO APURA"));
    // No month typed yet, and the window refuses before an answer is queued.
    a->apurarClick();
    EXPECT_EQ(mensagens().last(), QStringLiteral("Mês Ano Invalido !"));
    QTest::keyClicks(a->mesAno, QStringLiteral("022026"));
    caixas->answer(true);
    a->apurarClick();
    EXPECT_EQ(mensagens().last(), QStringLiteral("Mês Apurado com sucesso !!"));
    // 8 h worked on Monday 2 and 8 h of rest for Sunday 1, which has no missing weekday before it:
    // 16 h. The other weeks have absences and earn no rest; 16 - 176 = -160.
    EXPECT_EQ(linhas(QStringLiteral("select mes_ano_apuracao, horas_trabalhadas, saldo_horas, saldo_minutos from apuracao_horas "
                                    "where codigo_funcionario = 981")),
              QStringList{QStringLiteral("02/2026|16|-160|0")});
    capturar(a, QStringLiteral("apuracao"));

    // The detailed report of the employee, on the page model.
    auto* d = abrir<ponto::TRelatorioVendedor2N>(QStringLiteral("TRelatorioVendedor2N"));
    ASSERT_TRUE(d);
    // each report's own hint while its code has the focus
    const struct {
        QString classe, dica;
    } dicas[] = {{QStringLiteral("TRelatorioVendedor2N"), QStringLiteral("F6 Para Pesquisar!")},
                 {QStringLiteral("TRelatorioVendedor3N"), QStringLiteral("Tecle F6 para pesquisar")},
                 {QStringLiteral("TFrmRelatorioSaldoHoras"), QStringLiteral("F6 Para Pesquisar!")}};
    for (const auto& c : dicas) {
        auto* r = abrir<relatorios::ReportForm>(c.classe);
        ASSERT_TRUE(r) << c.classe.toStdString();
        r->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(r));
        // Focus is moved away first so that the code field receives it anew; a report without a
        // period field uses the confirm button.
        r->de ? r->de->setFocus() : r->confirmar->setFocus();
        QCoreApplication::processEvents();
        r->findChild<relatorios::CampoCodigo*>()->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(r->status->currentMessage(), c.dica) << c.classe.toStdString();
    }
    // a Sunday's paid rest of the month: printed with its mark beside its times
    sql(QStringLiteral("delete from horas where codigo_vendedor = 981 and data = '2026-02-08'; "
                       "insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status, descricao) values "
                       "(981, 'JOAO APURA', '2026-02-08', '08:00:00', '16:00:00', 'R', '** D.S.R. **')"));
    d = abrir<ponto::TRelatorioVendedor2N>(QStringLiteral("TRelatorioVendedor2N"));
    // the code left empty, "TODOS" beside it: every employee's days, each under his name
    EXPECT_EQ(d->codigo->nome->text(), QStringLiteral("TODOS"));
    d->de->setData(QDate(2026, 2, 1));
    d->ate->setData(QDate(2026, 2, 28));
    d->confirmarClick();
    // The preview goes to saida instead of the screen, one document for each confirmation.
    ASSERT_EQ(saida->visualizados.size(), 1u) << mensagens().join(u';').toStdString();
    EXPECT_TRUE(saida->visualizados.back().paginas.at(0).textosDaBanda(QStringLiteral("grupo")).contains(
        QStringLiteral("Funcionário: JOAO APURA")));
    d->codigo->codigo->setText(QStringLiteral("981"));
    d->confirmarClick();
    ASSERT_EQ(saida->visualizados.size(), 2u);
    const auto& pg = saida->visualizados.back().paginas.at(0);
    const QStringList topo = pg.textosDaBanda(QStringLiteral("cabecalho"));
    EXPECT_EQ(topo.value(0), QStringLiteral("Loja do Ponto"));
    EXPECT_TRUE(topo.contains(QStringLiteral("Relatorio Descriminado de Horas")));
    EXPECT_TRUE(topo.contains(QStringLiteral(" Periodo de 01/02/2026 a 28/02/2026")));
    const QStringList det = pg.textosDaBanda(QStringLiteral("detalhe"));
    EXPECT_TRUE(det.contains(QStringLiteral("02/02/2026")));
    EXPECT_TRUE(det.contains(QStringLiteral("17:00:00")));
    EXPECT_TRUE(det.contains(QStringLiteral("** D.S.R. **"))) << det.join(u'|').toStdString();

    // The monthly balances, to a PDF read back by pdftotext: months by year, then month.
    sql(QStringLiteral("insert into apuracao_horas (codigo_funcionario, nome_funcionario, mes_ano_apuracao, saldo_horas, saldo_minutos) "
                       "values (981, 'JOAO APURA', '01/2026', 2, 5), (981, 'JOAO APURA', '03/2025', -1, -30)"));
    QTemporaryDir pasta;
    // From here the output goes to a file in the temporary folder, which is removed with pasta at
    // the end of the test.
    saida->destino = report::Destino::Arquivo;
    saida->arquivo = pasta.filePath(QStringLiteral("saldos.pdf"));
    auto* m = abrir<ponto::TFrmRelatorioSaldoHorasDescriminado>(QStringLiteral("TFrmRelatorioSaldoHorasDescriminado"));
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->confirmar->isVisibleTo(m));
    EXPECT_FALSE(m->de->isVisibleTo(m));  // no period asked
    m->confirmarClick();
    QFile pdf(saida->arquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QString texto = qvrtest::TextoDoPdf(pdf.readAll());
    const int i1 = texto.indexOf(QStringLiteral("03/2025")), i2 = texto.indexOf(QStringLiteral("01/2026")),
              i3 = texto.indexOf(QStringLiteral("02/2026"));
    // indexOf gives -1 for a month not found, and the chain of comparisons fails in that case too.
    EXPECT_TRUE(i1 >= 0 && i1 < i2 && i2 < i3) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("-160"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("-30")));
}

// A week of two employees, CARLOS's exit of 23/12 never punched: the close names it before it says
// the month is done, the hours stay as computed (the open period counts nothing) and the detailed
// report marks the exit.
TEST_F(PontoFormularios, MarcacaoIncompletaNomeadaNaApuracao)
{
    funcionario(982, QStringLiteral("CARLOS"));
    funcionario(983, QStringLiteral("DIANA"));
    QStringList valores;
    // Monday 21 to Thursday 24, with the morning whole for both; the exit 00:00:00 of the 23rd
    // leaves one afternoon open.
    for (int dia = 21; dia <= 24; ++dia)
        for (int c : {982, 983}) {
            const QString nome = c == 982 ? QStringLiteral("CARLOS") : QStringLiteral("DIANA");
            const QString saida = (c == 982 && dia == 23) ? QStringLiteral("00:00:00") : QStringLiteral("17:00:00");
            // arg replaces every occurrence of a marker, so code, name and day are given once for
            // both periods.
            valores << QStringLiteral("(%1, '%2', '2026-12-%3', '08:00:00', '12:00:00', 'A'), (%1, '%2', '2026-12-%3', '13:00:00', '%4', 'P')")
                           .arg(c).arg(nome).arg(dia).arg(saida);
        }
    sql(QStringLiteral("insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status) values ") + valores.join(u','));
    auto* a = abrir<ponto::TFrmApuracao>(QStringLiteral("TFrmApuracao"));
    ASSERT_TRUE(a);
    // The code stays empty, so the month is computed for both employees.
    QTest::keyClicks(a->mesAno, QStringLiteral("122026"));
    caixas->answer(true);
    QTest::mouseClick(a->apurar, Qt::LeftButton);
    const QStringList m = mensagens();
    ASSERT_GE(m.size(), 2) << m.join(u';').toStdString();
    // The warning is the box just before the last one: the month is still computed and reported as
    // done.
    EXPECT_EQ(m.at(m.size() - 2), QStringLiteral("Marcação incompleta em 23/12 de CARLOS")) << m.join(u';').toStdString();
    EXPECT_EQ(m.last(), QStringLiteral("Mês Apurado com sucesso !!"));
    // CARLOS: three whole days and a morning; DIANA: four whole days
    EXPECT_EQ(linhas(QStringLiteral("select codigo_funcionario, horas_trabalhadas, minutos_trabalhados from apuracao_horas "
                                    "where codigo_funcionario in (982, 983) order by 1")),
              (QStringList{QStringLiteral("982|28|0"), QStringLiteral("983|32|0")}));

    auto* d = abrir<ponto::TRelatorioVendedor2N>(QStringLiteral("TRelatorioVendedor2N"));
    ASSERT_TRUE(d);
    // each report's own hint while its code has the focus
    const struct {
        QString classe, dica;
    } dicas[] = {{QStringLiteral("TRelatorioVendedor2N"), QStringLiteral("F6 Para Pesquisar!")},
                 {QStringLiteral("TRelatorioVendedor3N"), QStringLiteral("Tecle F6 para pesquisar")},
                 {QStringLiteral("TFrmRelatorioSaldoHoras"), QStringLiteral("F6 Para Pesquisar!")}};
    for (const auto& c : dicas) {
        auto* r = abrir<relatorios::ReportForm>(c.classe);
        ASSERT_TRUE(r) << c.classe.toStdString();
        r->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(r));
        r->de ? r->de->setFocus() : r->confirmar->setFocus();
        QCoreApplication::processEvents();
        r->findChild<relatorios::CampoCodigo*>()->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(r->status->currentMessage(), c.dica) << c.classe.toStdString();
    }
    d = abrir<ponto::TRelatorioVendedor2N>(QStringLiteral("TRelatorioVendedor2N"));
    QTest::keyClicks(d->codigo->codigo, QStringLiteral("982"));
    d->de->setData(QDate(2026, 12, 21));
    d->ate->setData(QDate(2026, 12, 24));
    d->confirmarClick();
    ASSERT_EQ(saida->visualizados.size(), 1u);
    // Hides the helper linhas from here to the end of the test; its entries are one per day, with
    // index 2 for 23/12.
    const auto& linhas = d->ultimo.linhas;
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas.at(2).data, QDate(2026, 12, 23));
    EXPECT_EQ(linhas.at(2).fimExpediente, QStringLiteral("Incompleta"));
    // The day before shows the plain exit time, so the mark is tied to the open period.
    EXPECT_EQ(linhas.at(1).fimExpediente, QStringLiteral("17:00:00"));
    const QStringList det = saida->visualizados.back().paginas.at(0).textosDaBanda(QStringLiteral("detalhe"));
    EXPECT_TRUE(det.contains(QStringLiteral("Incompleta")));
}

}  // namespace
