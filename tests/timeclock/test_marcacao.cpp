// The punch over the database with a clock the test sets.
#include "apoio_ponto.h"

#include "platform/interlocutor.h"
#include "support/durante_transacao.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"
#include "timeclock/regras/cadastros_ponto.h"
#include "timeclock/regras/manutencao.h"
#include "timeclock/regras/marcacao.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace apoio_ponto;
using ponto::ResultadoPonto;

namespace {

class PontoMarcacao : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        relogio = std::make_shared<RelogioFixo>();
        p = std::make_unique<ponto::Ponto>(banco(), relogio);
        p->aoIdentificar = [this](const QString& n, const QString& s) {
            nome = n;
            saldo = s;
        };
        // the question comes right after the row is shown
        p->mostrar = [this](const ponto::Marcacao& m) {
            mostradas << m.horai + u'-' + m.horas;
            caixas->answer(sim);
        };
        funcionario(921, QStringLiteral("CARLA PONTO"), QStringLiteral("4321"));
    }
    // Wednesday 4 February 2026 at the time given.
    ResultadoPonto bater(const char* hora, bool sim = true, const QString& senha = QStringLiteral("4321"))
    {
        relogio->agora = QDateTime(QDate(2026, 2, 4), QTime::fromString(QString::fromLatin1(hora), QStringLiteral("HH:mm:ss")));
        this->sim = sim;
        return p->Registrar(senha);
    }
    QStringList dia()
    {
        return linhas(QStringLiteral("select status, horai, horas, horai_real, horas_real, nome_vendedor from horas "
                                     "where codigo_vendedor = 921 order by lancamento"));
    }
    std::shared_ptr<RelogioFixo> relogio;
    std::unique_ptr<ponto::Ponto> p;
    QString nome, saldo;
    bool sim = true;
    QStringList mostradas;
};

TEST_F(PontoMarcacao, QuatroMomentosDoDia)
{
    sql(QStringLiteral("insert into parametros_ponto (minutos_carencia) values ('00:15:00')"));
    EXPECT_EQ(bater("07:40:00"), ResultadoPonto::Bloqueado);
    EXPECT_EQ(mensagens().last(), QStringLiteral("Cartão temporariamente Bloqueado !!\nAguarde: 00:05:00"));
    EXPECT_EQ(bater("07:50:00", false), ResultadoPonto::Cancelado);  // No: nothing written
    EXPECT_TRUE(dia().isEmpty());
    EXPECT_EQ(mensagens().last(), QStringLiteral("Dados Cancelados !"));
    EXPECT_EQ(bater("07:50:00"), ResultadoPonto::Confirmado);
    EXPECT_EQ(nome, QStringLiteral("CARLA PONTO"));
    EXPECT_EQ(bater("12:01:30"), ResultadoPonto::Confirmado);
    EXPECT_EQ(bater("13:00:00"), ResultadoPonto::Confirmado);
    EXPECT_EQ(bater("17:02:00"), ResultadoPonto::Confirmado);
    EXPECT_EQ(mensagens().last(), QStringLiteral("Dados Confirmados !"));
    const int perguntas = caixas->count();
    EXPECT_EQ(bater("17:03:00"), ResultadoPonto::FimExpediente);
    EXPECT_EQ(caixas->count(), perguntas + 1);  // the warning only
    EXPECT_EQ(dia(), (QStringList{QStringLiteral("A|07:50:00|12:01:30|07:50:00|12:01:30|CARLA PONTO"),
                                  QStringLiteral("P|13:00:00|17:02:00|13:00:00|17:02:00|CARLA PONTO")}));
    EXPECT_EQ(mostradas.mid(1), (QStringList{QStringLiteral("07:50:00-00:00:00"), QStringLiteral("07:50:00-12:01:30"),
                                             QStringLiteral("13:00:00-00:00:00"), QStringLiteral("13:00:00-17:02:00")}));
}

// The punch asks and tells through the interlocutor the window handed: a wrong number refused, the
// question answered No then Yes; no box is raised.
TEST_F(PontoMarcacao, PerguntaERecusasPeloInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    struct Caso {
        const char* senha;
        bool sim;
        ResultadoPonto resultado;
        std::vector<QString> ditos;
        Tipo ultimo;
        int linhas;
    } casos[] = {
        {"9999", true, ResultadoPonto::SenhaIncorreta, {QStringLiteral("Senha incorreta, verifique!")}, Tipo::Alerta, 0},
        {"4321", false, ResultadoPonto::Cancelado, {QStringLiteral("Confirmar ?"), QStringLiteral("Dados Cancelados !")}, Tipo::Aviso, 0},
        {"4321", true, ResultadoPonto::Confirmado, {QStringLiteral("Confirmar ?"), QStringLiteral("Dados Confirmados !")}, Tipo::Aviso, 1},
    };
    const int antes = caixas->count();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.senha);
        platform::InterlocutorRoteiro quem;
        p->usarInterlocutor(quem);
        quem.responder(c.sim);
        EXPECT_EQ(bater("08:05:00", true, QString::fromLatin1(c.senha)), c.resultado);
        EXPECT_EQ(quem.textos(), c.ditos);
        ASSERT_FALSE(quem.falas().empty());
        EXPECT_EQ(quem.falas().back().tipo, c.ultimo);
        if (c.ditos.size() == 2) EXPECT_EQ(quem.falas()[0].tipo, Tipo::Pergunta);
        EXPECT_EQ(dia().size(), c.linhas);
        p->usarInterlocutor(platform::caixas());
    }
    EXPECT_EQ(caixas->count(), antes);
}

// The corrections' refusals go to the interlocutor the window handed, naming the field to focus.
TEST_F(PontoMarcacao, ManutencaoRecusasPeloInterlocutor)
{
    ponto::ManutencaoHoras m(banco());
    platform::InterlocutorRoteiro quem;
    m.usarInterlocutor(quem);
    struct Caso {
        const char* codigo;
        const char* de;
        const char* ate;
        const char* dito;
        const char* foco;
    } casos[] = {
        {"abc", "01/02/2026", "28/02/2026", "Codigo Vendedor nvalido !", "codigo"},
        {"921", "31/02/2026", "28/02/2026", "Data inicial nvalida !", "dataini"},
        {"921", "10/02/2026", "01/02/2026", "Periodo nvalido !", "dataini"},
        {"777", "01/02/2026", "28/02/2026", "Funcionario não encontrado !", "codigo"},
    };
    const int antes = caixas->count();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dito);
        quem.limpar();
        QString foco;
        EXPECT_FALSE(m.Avancar(QString::fromLatin1(c.codigo), QString::fromLatin1(c.de), QString::fromLatin1(c.ate), &foco));
        EXPECT_EQ(quem.textos(platform::Interlocutor::Tipo::Alerta), std::vector<QString>{QString::fromUtf8(c.dito)});
        EXPECT_EQ(foco, QString::fromLatin1(c.foco));
    }
    EXPECT_EQ(caixas->count(), antes);
}

TEST_F(PontoMarcacao, SemParametrosGradeETresLinhas)
{
    // No settings row: no tolerance.
    EXPECT_EQ(bater("07:59:00"), ResultadoPonto::Bloqueado);
    EXPECT_TRUE(mensagens().last().endsWith(QStringLiteral("Aguarde: 00:01:00")));
    // The day's grid entry replaces the schedule.
    sql(QStringLiteral("insert into grade_horas (codigo_funcionario, data, hora_entrada) values (921, '2026-02-04', '10:00:00')"));
    EXPECT_EQ(bater("08:00:00"), ResultadoPonto::Bloqueado);
    EXPECT_TRUE(mensagens().last().endsWith(QStringLiteral("Aguarde: 02:00:00")));
    EXPECT_EQ(bater("10:00:00"), ResultadoPonto::Confirmado);
    // A third row added by hand: the day takes no punch, nothing asked.
    sql(QStringLiteral("insert into horas (codigo_vendedor, data, horai, horas, status) values "
                       "(921, '2026-02-04', '13:00:00', '14:00:00', 'P'), (921, '2026-02-04', '15:00:00', '00:00:00', 'P')"));
    const int antes = caixas->count();
    EXPECT_EQ(bater("18:00:00"), ResultadoPonto::FimExpediente);
    EXPECT_EQ(caixas->count(), antes + 1);
    EXPECT_EQ(mensagens().last(), QStringLiteral("Fim de expediente !!"));
    EXPECT_EQ(dia().size(), 3);
    // No entry time: refused on the first punch of a day.
    sql(QStringLiteral("update vendedores set hora_entrada_antes = null where codigo = 921"));
    sql(QStringLiteral("delete from horas; delete from grade_horas"));
    EXPECT_EQ(bater("09:00:00"), ResultadoPonto::EntradaInvalida);
    EXPECT_EQ(mensagens().last(), QStringLiteral("funcionario com data de entrada nvalida !!!\nHora não contabilizada !"));
    // ... but the later punches of a day whose first row was added by hand are taken.
    sql(QStringLiteral("insert into horas (codigo_vendedor, data, horai, horas, status) values (921, '2026-02-04', '08:00:00', '00:00:00', 'A')"));
    EXPECT_EQ(bater("12:00:00"), ResultadoPonto::Confirmado);
    EXPECT_EQ(dia(), QStringList{QStringLiteral("A|08:00:00|12:00:00|~|12:00:00|~")});
}

TEST_F(PontoMarcacao, SaldoESenhas)
{
    struct Caso {
        QString linhas;
        const char* saldo;
    };
    const Caso casos[] = {{QStringLiteral("(0, -30)"), "-0:30"}, {QStringLiteral("(-1, -30)"), "-1:30"},
                          {QStringLiteral("(1, 10), (0, 55)"), "2:05"}, {QStringLiteral("(2, 0), (-1, -30), (0, -40)"), "-0:10"}};
    for (const Caso& c : casos) {
        sql(QStringLiteral("delete from apuracao_horas; delete from horas"));
        QString valores = c.linhas;
        valores.replace(u'(', QStringLiteral("(921, "));
        sql(QStringLiteral("insert into apuracao_horas (codigo_funcionario, saldo_horas, saldo_minutos) values ") + valores);
        bater("08:00:00", false);
        EXPECT_EQ(saldo, QString::fromLatin1(c.saldo));
    }
    // A number typed that nobody has; a number two sellers of an earlier release hold in clear.
    EXPECT_EQ(bater("08:00:00", true, QStringLiteral("9999")), ResultadoPonto::SenhaIncorreta);
    EXPECT_EQ(mensagens().last(), QStringLiteral("Senha incorreta, verifique!"));
    funcionario(922, QStringLiteral("DANI"));
    funcionario(923, QStringLiteral("EDU"));
    sql(QStringLiteral("update vendedores set senha = '0777' where codigo in (922, 923)"));
    EXPECT_EQ(bater("08:00:00", true, QStringLiteral("777")), ResultadoPonto::SenhaRepetida);
    EXPECT_EQ(mensagens().last(), QStringLiteral("Senha de identificação repetida: procure o gerente."));
    // One seller's number in clear: found, and stored keyed.
    sql(QStringLiteral("update vendedores set senha = null where codigo = 923"));
    sql(QStringLiteral("delete from horas"));
    EXPECT_EQ(bater("08:00:00", true, QStringLiteral("777")), ResultadoPonto::Confirmado);
    EXPECT_EQ(nome, QStringLiteral("DANI"));
    EXPECT_TRUE(linhas(QStringLiteral("select senha from vendedores where codigo = 922")).value(0).startsWith(QStringLiteral("hmac:")));
}

TEST_F(PontoMarcacao, DuasEstacoesAoMesmoTempo)
{
    // The other station punches while this one is asking "Confirmar ?".
    auto outraRelogio = std::make_shared<RelogioFixo>();
    outraRelogio->agora = QDateTime(QDate(2026, 2, 4), QTime(8, 0, 5));
    ponto::Ponto outra(outroBanco(), outraRelogio);
    bool uma = false;
    p->mostrar = [&](const ponto::Marcacao&) {
        caixas->answer(true);
        if (uma) return;
        uma = true;
        outra.mostrar = [&](const ponto::Marcacao&) { caixas->answer(true); };
        EXPECT_EQ(outra.Registrar(QStringLiteral("4321")), ResultadoPonto::Confirmado);
    };
    EXPECT_EQ(bater("08:00:00"), ResultadoPonto::OutraEstacao);
    EXPECT_EQ(mensagens().last(), QStringLiteral("O ponto deste funcionário foi registrado em outra estação; registre de novo."));
    EXPECT_EQ(dia(), QStringList{QStringLiteral("A|08:00:05|00:00:00|08:00:05|00:00:00|CARLA PONTO")});
}

// The same employee punching at two stations at the very same moment: the first has taken the
// employee's lock and is writing its row (held in the relay) when the second confirms and waits for
// that lock. One row is written, by the first; the second is told to punch again.
TEST_F(PontoMarcacao, DuasEstacoesNoMesmoInstante)
{
    qvrtest::ProxyCommit proxy;
    proxy.SegurarMensagemCom("insert into horas (codigo_vendedor");
    relogio->agora = QDateTime(QDate(2026, 2, 4), QTime(8, 0, 0));
    // each station its own script: "Confirmar ?" answered Sim
    platform::InterlocutorRoteiro falasA, falasB;
    falasA.responder(true);
    falasB.responder(true);
    ResultadoPonto primeira = ResultadoPonto::Nada, segunda = ResultadoPonto::Nada;
    std::atomic<bool> segundaTerminou{false};
    std::thread a([&] {
        proxy.ComConexao(QStringLiteral("ponto_primeira"), [&](QSqlDatabase db) {
            ponto::Ponto pelaRede(db, relogio);
            pelaRede.usarInterlocutor(falasA);
            primeira = pelaRede.Registrar(QStringLiteral("4321"));
        });
    });
    for (int i = 0; i < 2000 && !proxy.MensagemSegura(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(proxy.MensagemSegura());
    std::thread b([&] {
        {
            QSqlDatabase db = qvrtest::openConnection(QStringLiteral("ponto_segunda"));
            ponto::Ponto outra(db, relogio);
            outra.usarInterlocutor(falasB);
            segunda = outra.Registrar(QStringLiteral("4321"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("ponto_segunda"));
        segundaTerminou = true;
    });
    EXPECT_TRUE(qvrtest::EsperaBloqueio(banco(), 1, QStringLiteral("advisory"), [&] { return segundaTerminou.load(); }));
    proxy.SoltarMensagem();
    a.join();
    b.join();
    EXPECT_EQ(primeira, ResultadoPonto::Confirmado);
    EXPECT_EQ(segunda, ResultadoPonto::OutraEstacao);
    ASSERT_FALSE(falasB.textos().empty());
    EXPECT_EQ(falasB.textos().back(), QStringLiteral("O ponto deste funcionário foi registrado em outra estação; registre de novo."));
    EXPECT_EQ(dia(), QStringList{QStringLiteral("A|08:00:00|00:00:00|08:00:00|00:00:00|CARLA PONTO")});
}

// Two stations opening the clock's settings on an empty table: one row, made by the first; the second
// waits for it and finds it (a second row could come first for the readers once the first is saved).
TEST_F(PontoMarcacao, ParametrosAbertosEmDuasEstacoesFazemUmaLinha)
{
    sql(QStringLiteral("delete from parametros_ponto"));
    bool primeira = false, segunda = true;
    const QString falha = qvrtest::DuranteTransacao(
        QStringLiteral("ponto_parametros"), [&](QSqlDatabase db) { primeira = ponto::GarantirParametrosPonto(db); },
        [&](QSqlDatabase db) { segunda = ponto::GarantirParametrosPonto(db); });
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_TRUE(primeira);
    EXPECT_FALSE(segunda);
    EXPECT_EQ(linhas(QStringLiteral("select minutos_carencia from parametros_ponto")), QStringList{QStringLiteral("0")});
}

// The server commits the punch but its answer is lost on the way: the punch is read back and
// confirmed, so the employee does not punch again (which would record his next moment at once).
TEST_F(PontoMarcacao, RespostaDoCommitPerdida)
{
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("ponto_proxy"), [&](QSqlDatabase db) {
        ponto::Ponto pelaRede(db, relogio);
        pelaRede.mostrar = [this](const ponto::Marcacao&) { caixas->answer(true); };
        for (const char* hora : {"08:00:00", "12:00:00"}) {  // a new row, then the open row's end
            SCOPED_TRACE(hora);
            relogio->agora = QDateTime(QDate(2026, 2, 4), QTime::fromString(QString::fromLatin1(hora), QStringLiteral("HH:mm:ss")));
            const int cortes = proxy.Cortes();
            proxy.CortarProximoCommit();
            ResultadoPonto r = ResultadoPonto::Nada;
            EXPECT_NO_THROW(r = pelaRede.Registrar(QStringLiteral("4321")));
            EXPECT_EQ(proxy.Cortes(), cortes + 1);
            EXPECT_EQ(r, ResultadoPonto::Confirmado);
            EXPECT_EQ(mensagens().last(), QStringLiteral("Dados Confirmados !"));
        }
        // the supervisor's inclusion of a forgotten day the same way: read back, told as done once
        platform::InterlocutorRoteiro quem;
        ponto::ManutencaoHoras m(db);
        m.usarInterlocutor(quem);
        ASSERT_TRUE(m.Avancar(QStringLiteral("921"), QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026")));
        const int cortes = proxy.Cortes();
        proxy.CortarProximoCommit();
        bool incluiu = false;
        EXPECT_NO_THROW(incluiu = m.Incluir(QStringLiteral("05/02/2026"), QStringLiteral("08:00"), QStringLiteral("12:00"),
                                            QStringLiteral("13:00"), QStringLiteral("17:00")));
        EXPECT_EQ(proxy.Cortes(), cortes + 1);
        EXPECT_TRUE(incluiu);
        EXPECT_TRUE(quem.textos(platform::Interlocutor::Tipo::Alerta).empty());
        EXPECT_EQ(m.Linhas().size(), 3);
    });
    EXPECT_EQ(dia(), (QStringList{QStringLiteral("A|08:00:00|12:00:00|08:00:00|12:00:00|CARLA PONTO"),
                                  QStringLiteral("A|08:00:00|12:00:00|08:00:00|12:00:00|CARLA PONTO"),
                                  QStringLiteral("P|13:00:00|17:00:00|13:00:00|17:00:00|CARLA PONTO")}));
}

// A forgotten day added by hand while the employee's punch at another station writes that day's
// first period: the pair the punch wrote meanwhile is told as already there, not as added.
TEST_F(PontoMarcacao, InclusaoManualDuranteOPonto)
{
    platform::InterlocutorRoteiro quem;
    bool incluiu = false;
    const QString falha = qvrtest::DuranteTransacao(
        QStringLiteral("inclusao_ponto"),
        [](QSqlDatabase db) {
            funcoes::ExecuteSQL(QStringLiteral("select pg_advisory_xact_lock(hashtext('qvr_ponto_marcacao'), 921)"), db);
            // as the punch writes it: guarded by the day's rows it read
            funcoes::ExecuteSQL(QStringLiteral("insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status, "
                                               "horai_real, horas_real) select 921, 'CARLA PONTO', '2026-02-04', '08:03:00', "
                                               "'00:00:00', 'A', '08:03:00', '00:00:00' where not exists (select 1 from horas "
                                               "where codigo_vendedor = 921 and data = '2026-02-04')"),
                                db);
        },
        [&](QSqlDatabase db) {
            ponto::ManutencaoHoras m(db);
            m.usarInterlocutor(quem);
            ASSERT_TRUE(m.Avancar(QStringLiteral("921"), QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026")));
            incluiu = m.Incluir(QStringLiteral("04/02/2026"), QStringLiteral("08:00"), QStringLiteral("12:00"),
                                QStringLiteral("13:00"), QStringLiteral("17:00"));
        });
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_TRUE(incluiu);
    EXPECT_EQ(quem.textos(platform::Interlocutor::Tipo::Alerta), std::vector<QString>{QStringLiteral("Registro já incluido !!!")});
    EXPECT_EQ(dia(), (QStringList{QStringLiteral("A|08:03:00|00:00:00|08:03:00|00:00:00|CARLA PONTO"),
                                  QStringLiteral("P|13:00:00|17:00:00|13:00:00|17:00:00|CARLA PONTO")}));
}

TEST_F(PontoMarcacao, ViagensDaSenhaAoCommit)
{
    // With the clock injected: identification, then BEGIN, lock, write, COMMIT.
    relogio->agora = QDateTime(QDate(2026, 2, 4), QTime(8, 0, 0));
    const int v = qvrtest::Viagens(banco(), [&] {
        EXPECT_EQ(p->Registrar(QStringLiteral("4321")), ResultadoPonto::Confirmado);
    });
    EXPECT_LE(v, 5);
}

}  // namespace
