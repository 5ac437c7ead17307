// The SNGPC sendings at the stand-in service: the success prefix decides the log row; the period
// chain after the inventory; the inventory's confirmation writes its row and the station's state
// together; a refusal or a lost service writes nothing; two stations sending report two periods;
// the validation answer read in memory; the environment chooses the address; no password is told.
#include "apoio_farmacia.h"
#include "pharmacy/sngpc/envio_sngpc.h"
#include "pharmacy/sngpc/mensagem_sngpc.h"
#include "pharmacy/sngpc/monitor_sngpc.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/ferramentas/ferramentas.h"
#include "support/farmacia/standin_sngpc.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace farmacia::sngpc;

using namespace farmaciatest;

namespace {


// Kept in plain text here so the tests can compare it with what the service received and look for
// it in the clerk's log lines; the station's row holds it only in protected form.
const QString kSenha = QStringLiteral("segredo-123");

// GoogleTest builds a new fixture for each test, so the service and the folder start fresh, while
// the database connection is shared by the whole run. What one test leaves in the tables is
// therefore visible to the next unless SetUp or the test itself removes it.
class Envio : public ::testing::Test {
protected:
    // Brings the tables to a known state: two stations of the same shop, an open inventory of two
    // lots and an empty log. Rows of stations other than 91 and 92 are not touched, so a test that
    // adds one has to delete it.
    void SetUp() override
    {
        // The service starts before its address is stored, so the setting holds the address of the
        // running service; clients built later read it from there.
        servico.start();
        platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("SNGPCHomologacao"), servico.url());
        sql(QStringLiteral("DELETE FROM log_transmissao_sngpc; DELETE FROM entrada2_sngpc; DELETE FROM entrada1_sngpc; "
                           "DELETE FROM vendas2_sngpc; DELETE FROM vendas1_sngpc; DELETE FROM perdas; DELETE FROM inventario; "
                           "DELETE FROM parametros_nota WHERE estacao IN (91, 92)"));
        // Both stations belong to shop 2 and use environment H, the one whose address was just
        // set. The e-mail has blanks around it and the CNPJ has its punctuation, as a clerk might
        // type them; a later test checks that the blanks do not reach the service.
        for (int estacao : {91, 92})
            sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, cpf_responsavel, email_transmissao, "
                               "senha_transmissao, sngpc_ambiente, situacao_inventario) VALUES (:e, 2, '11.222.333/0001-81', "
                               "'123.456.789-09', ' farmaceutico@exemplo.com.br ', :s, 'H', 'A')"),
                {{QStringLiteral(":e"), estacao}, {QStringLiteral(":s"), platform::Segredos::proteger(kSenha)}});
        // One lot has stock and the other has zero. Neither line has a counting day, so the
        // inventory's day has to come from the log or from the caller.
        sql(QStringLiteral("INSERT INTO inventario (nrm, lote, quantidade, classe_terapeutica, un) VALUES "
                           "('1004701250013', 'L1', 10, 1, 1), ('1004701250014', 'L2', 0, 1, 1)"));
    }

    // The inventory sent on 05/12/2026 (next date 12/12/2026).
    void inventarioEnviado()
    {
        // The next date is the inventory's day plus 7. The message is left out, which sets this
        // row apart from the one written when an inventory is merely opened.
        sql(QStringLiteral("INSERT INTO log_transmissao_sngpc (de, ate, proxima_data_transmissao, hash, inventario) "
                           "VALUES ('2026-12-05', '2026-12-05', '2026-12-12', 'H0', 'S')"));
    }

    // The address is read from the settings at each call, so this works only after SetUp has
    // stored it.
    ClienteSNGPC cliente() { return ClienteSNGPC(EnderecoDoAmbiente(QStringLiteral("H"))); }
    // The day is left at the structure's own default; a test whose expected period depends on
    // today sets hoje on the returned copy.
    DestinoEnvio destino(int estacao = 91) { return DestinoEnvio{estacao, 2, pasta.path()}; }

    qvrtest::StandinSNGPC servico;
    QTemporaryDir pasta;
};

// The answer counts as success when it begins with the exact phrase: text after it is allowed, as
// in the protocol case, but a lower-case first letter or one missing final letter makes it a
// refusal. The test checks both the stand-alone predicate and the whole sending, so the two cannot
// drift apart.
TEST_F(Envio, OPrefixoDeSucessoDecideORegistro)
{
    const std::pair<const char*, bool> casos[] = {
        {"Arquivo recebido com sucesso", true},
        {"Arquivo recebido com sucesso. Protocolo 77", true},
        {"arquivo recebido com sucesso", false},
        {"Arquivo recebido com sucess", false},
        {"", false},
        {"Hash já recebido anteriormente", false},
    };
    for (const auto& [resposta, aceito] : casos) {
        SCOPED_TRACE(resposta);
        sql(QStringLiteral("DELETE FROM log_transmissao_sngpc"));
        // Each case begins with the inventory row alone. A row left by an accepted case would move
        // the proposed period and spoil the count of 2 below.
        inventarioEnviado();
        servico.setRespostaEnvio(QString::fromUtf8(resposta));
        // Taken after the case's own setup, so that a refused sending can be compared with a
        // database in which nothing else has changed.
        const auto antes = qvrtest::Retratar(conexao());
        ClienteSNGPC c = cliente();
        const ResultadoEnvio r = EnviarMovimento(conexao(), c, destino(), std::nullopt);
        EXPECT_EQ(r.enviado, aceito);
        EXPECT_EQ(RecebidoComSucesso(QString::fromUtf8(resposta)), aceito);
        EXPECT_EQ(r.resposta, QString::fromUtf8(resposta));
        if (aceito) {
            EXPECT_EQ(r.registro.last(), QStringLiteral("Arquivo Enviado com sucesso."));
            // The inventory row plus the row of this sending.
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM log_transmissao_sngpc")).toInt(), 2);
        } else {
            EXPECT_EQ(r.aviso, QStringLiteral("ATENÇÃO!! Arquivo  NÃO foi Enviado, verifique."));
            // The comparison covers the whole snapshot, not just the log, so a refusal that
            // touched a station or stock row would also show up here.
            EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(conexao())), QStringList());
        }
    }
    EXPECT_EQ(servico.erros(), QStringList());
}

TEST_F(Envio, CadeiaDePeriodosDepoisDoInventario)
{
    inventarioEnviado();
    // With no movement sent yet, the first week begins on the inventory's own day and ends the day
    // before the row's next date: 05/12 to 11/12, seven days with both ends counted.
    auto p = ProporPeriodo(conexao(), QDate(2026, 12, 20));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->de, QDate(2026, 12, 5));
    EXPECT_EQ(p->ate, QDate(2026, 12, 11));
    ClienteSNGPC c = cliente();
    DestinoEnvio d = destino();
    d.hoje = QDate(2026, 12, 20);
    ResultadoEnvio r = EnviarMovimento(conexao(), c, d, std::nullopt);
    ASSERT_TRUE(r.enviado) << r.registro.join(QLatin1Char('\n')).toStdString();
    // The name joins both ends of the period as day, month and two-digit year with an "a" between
    // them.
    EXPECT_EQ(QFileInfo(r.arquivoZip).fileName(), QStringLiteral("sngpc_051226a111226.zip"));
    // The highest pk is the row just written. Its next date is the period's end plus 8, 11/12 to
    // 19/12, so that the day before it closes the following week.
    EXPECT_EQ(valor(QStringLiteral("SELECT proxima_data_transmissao FROM log_transmissao_sngpc ORDER BY pk DESC LIMIT 1")).toDate(),
              QDate(2026, 12, 19));
    EXPECT_EQ(valor(QStringLiteral("SELECT hash FROM log_transmissao_sngpc ORDER BY pk DESC LIMIT 1")).toString(), r.hash);
    // For a movement the stored hash is that of the zip; the inventory's confirmation uses the XML
    // file instead.
    EXPECT_EQ(r.hash, MD5Arquivo(r.arquivoZip));
    // After a movement the start is the day after its end, not the end itself, so no day is
    // reported twice: 11/12 leads to 12/12.
    p = ProporPeriodo(conexao(), QDate(2026, 12, 20));
    EXPECT_EQ(p->de, QDate(2026, 12, 12));
    EXPECT_EQ(p->ate, QDate(2026, 12, 18));
    // what the service took: the zip as written, the user without blanks, the password revealed
    const auto recebidos = servico.recebidos();
    // An ASSERT, because the lines below index the first element and must not run on an empty
    // list.
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(recebidos[0].entrada, QStringLiteral("sngpc_051226a111226.xml"));
    EXPECT_EQ(recebidos[0].email, QStringLiteral("farmaceutico@exemplo.com.br"));
    EXPECT_EQ(recebidos[0].senha, kSenha);
    // The lines are checked by position, so their order is part of what the clerk sees: file saved
    // first, user validated at index 2, hash at index 3. A line inserted among them changes these
    // indexes.
    EXPECT_EQ(r.registro.first(), QStringLiteral("Arquivo Gerado e salvo na pasta - arquivos_Enviados/sngpc_051226a111226.xml"));
    EXPECT_EQ(r.registro.at(2), QStringLiteral("Usuário e Senha: Usuário validado com sucesso"));
    EXPECT_EQ(r.registro.at(3), QStringLiteral("Hash do arquivo: ") + r.hash);
    for (const QString& linha : r.registro) EXPECT_FALSE(linha.contains(kSenha));
    // The user is validated before the file goes out, and nothing else is asked of the service.
    EXPECT_EQ(servico.operacoes(), (QStringList{QStringLiteral("ValidarUsuario"), QStringLiteral("EnviaArquivoSNGPC")}));
    EXPECT_EQ(servico.erros(), QStringList());
}

// With an empty log and lot lines that have no day, the day passed in becomes the inventory's day.
// The log row then has that day as both ends and the day plus 7 as its next date.
TEST_F(Envio, InventarioConfirmadoComOEstadoDaEstacao)
{
    ClienteSNGPC c = cliente();
    const ResultadoEnvio r = ConfirmarInventario(conexao(), c, destino(), QDate(2026, 12, 5));
    ASSERT_TRUE(r.enviado);
    EXPECT_EQ(r.hash, MD5Arquivo(r.arquivoXml));
    // The clerk's line shows the hash in lower case while the log row stores it as it was
    // computed, so the two are compared in different forms.
    EXPECT_EQ(r.registro.at(3), QStringLiteral("Hash do arquivo: ") + r.hash.toLower());
    QSqlQuery q(conexao());
    funcoes::Executa(q, QStringLiteral("SELECT de, ate, proxima_data_transmissao, hash, inventario FROM log_transmissao_sngpc"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDate(), QDate(2026, 12, 5));
    EXPECT_EQ(q.value(1).toDate(), QDate(2026, 12, 5));
    EXPECT_EQ(q.value(2).toDate(), QDate(2026, 12, 12));
    EXPECT_EQ(q.value(3).toString(), r.hash);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("S"));
    // Exactly one row: the confirmation must not write a second one beside it.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(valor(QStringLiteral("SELECT situacao_inventario FROM parametros_nota WHERE estacao = 91")).toString(), QStringLiteral("S"));
    // Station 92 is in the same shop but keeps its open state, because the inventory's situation
    // is changed for the sending station alone. The later acceptance by password works by shop
    // instead.
    EXPECT_EQ(valor(QStringLiteral("SELECT situacao_inventario FROM parametros_nota WHERE estacao = 92")).toString(), QStringLiteral("A"));
    ASSERT_EQ(servico.recebidos().size(), 1u);
    EXPECT_EQ(servico.recebidos()[0].entrada, QStringLiteral("sngpc_inventario_inicial051226.xml"));
    EXPECT_EQ(servico.erros(), QStringList());
}

TEST_F(Envio, ServicoForaDoArNadaEscrito)
{
    inventarioEnviado();
    // The settings still hold the stopped service's address, so the client is built normally and
    // fails when it tries to connect. The inventory row above gives the sending a period, so the
    // failure does not come from a missing one.
    servico.stop();
    const auto antes = qvrtest::Retratar(conexao());
    ClienteSNGPC c = cliente();
    const ResultadoEnvio r = EnviarMovimento(conexao(), c, destino(), std::nullopt);
    EXPECT_FALSE(r.enviado);
    EXPECT_EQ(r.aviso, QStringLiteral("ATENÇÃO!! Problema ao conectar com o serviço Anvisa"));
    // The inventory's confirmation goes through the same lost service, and the snapshot taken
    // before both attempts covers the two together.
    const ResultadoEnvio i = ConfirmarInventario(conexao(), c, destino(), QDate(2026, 12, 5));
    EXPECT_FALSE(i.enviado);
    EXPECT_EQ(i.aviso, r.aviso);
    EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(conexao())), QStringList());
}

TEST_F(Envio, PeriodoEmBrancoRecusado)
{
    inventarioEnviado();
    ClienteSNGPC c = cliente();
    try {
        // A period typed with its start left blank arrives as a null QDate, which is not the same
        // as passing no period: nullopt would ask for the proposed one.
        EnviarMovimento(conexao(), c, destino(), Periodo{QDate(), QDate(2026, 12, 11)});
        ADD_FAILURE();
    } catch (const ERecusaEnvio& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Período incorreto!"));
    }
    // The refusal comes before any contact with the service, so not even the user's validation was
    // called.
    EXPECT_TRUE(servico.operacoes().isEmpty());
}

// Two stations pressing "Confirmar" at once: the second waits for the first's log row and reports
// the period after it.
TEST_F(Envio, DuasEstacoesDoisPeriodos)
{
    inventarioEnviado();
    // Sized before the threads start. Each thread writes only its own element and the vector does
    // not grow, so no lock is needed.
    std::vector<Periodo> periodos(2);
    std::vector<std::thread> estacoes;
    for (int k = 0; k < 2; ++k)
        estacoes.emplace_back([&, k] {
            // A Qt database connection may be used only in the thread that created it, so each
            // station opens its own under a distinct name.
            const QString nome = QStringLiteral("envio_estacao_%1").arg(k);
            {
                // The inner block ends the life of the connection object before removeDatabase
                // runs; Qt warns and leaves queries unusable when a connection is removed while
                // still in use.
                QSqlDatabase db = qvrtest::openConnection(nome);
                ClienteSNGPC c(EnderecoDoAmbiente(QStringLiteral("H")));
                QTemporaryDir p;
                // No period is passed, so each station depends on the proposal made during the
                // sending. If both read the log before either wrote its row, both would report
                // 05/12 to 11/12.
                periodos[k] = EnviarMovimento(db, c, DestinoEnvio{91 + k, 2, p.path()}, std::nullopt).periodo;
            }
            QSqlDatabase::removeDatabase(nome);
        });
    for (auto& t : estacoes) t.join();
    // Either station may go first, so the periods are put in date order before being compared. The
    // vector is read only after both threads have been joined.
    std::sort(periodos.begin(), periodos.end(), [](const Periodo& a, const Periodo& b) { return a.de < b.de; });
    EXPECT_EQ(periodos[0].de, QDate(2026, 12, 5));
    EXPECT_EQ(periodos[0].ate, QDate(2026, 12, 11));
    EXPECT_EQ(periodos[1].de, QDate(2026, 12, 12));
    EXPECT_EQ(periodos[1].ate, QDate(2026, 12, 18));
    // The inventory row plus one row for each station.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM log_transmissao_sngpc")).toInt(), 3);
}

// Two stations opened the sending window on the same proposed week: the second one's send of that
// week, or of a week overlapping it, is refused before anything goes to the agency (sending a period
// again is the monitor's "Reenviar"); a period after it goes.
TEST_F(Envio, PeriodoJaEnviadoRecusado)
{
    inventarioEnviado();
    DestinoEnvio d = destino();
    d.hoje = QDate(2026, 12, 20);
    ClienteSNGPC c = cliente();
    // The inventory row just inserted is what gives a proposal to dereference here. This value
    // plays the part of the week both stations have on screen.
    const Periodo proposto = *ProporPeriodo(conexao(), d.hoje);
    ASSERT_TRUE(EnviarMovimento(conexao(), c, d, proposto).enviado);
    // The first two dates are those of the refused request, while the dates in brackets belong to
    // the period already sent, so a clerk who typed other days sees which sending is in the way.
    const QString kRecusa = QStringLiteral(
        "O período de %1 a %2 já foi enviado ao SNGPC (período de 05/12/2026 a 11/12/2026): nada foi enviado. Para enviá-lo "
        "de novo, use \"Reenviar\" no Status Transmissão SNGPC.");
    // The three ways of meeting the sent week 05/12 to 11/12: the same week, one that begins
    // inside it on 10/12, and one that touches it on a single day, 05/12. Both ends count, so
    // sharing one day is enough to be refused.
    const struct {
        Periodo periodo;
        const char* de;
        const char* ate;
    } recusados[] = {{proposto, "05/12/2026", "11/12/2026"},
                     {Periodo{QDate(2026, 12, 10), QDate(2026, 12, 16)}, "10/12/2026", "16/12/2026"},
                     {Periodo{QDate(2026, 12, 1), QDate(2026, 12, 5)}, "01/12/2026", "05/12/2026"}};
    const int operacoes = servico.operacoes().size();
    for (const auto& caso : recusados) {
        SCOPED_TRACE(caso.de);
        // Another client and station 92, so the refusal rests on the log and not on anything the
        // first station or its client remembers.
        ClienteSNGPC outra = cliente();
        try {
            EnviarMovimento(conexao(), outra, destino(92), caso.periodo);
            ADD_FAILURE() << "período enviado de novo";
        } catch (const ERecusaEnvio& e) {
            EXPECT_EQ(e.Message(), kRecusa.arg(QLatin1String(caso.de), QLatin1String(caso.ate)));
        }
    }
    // The count equals the one taken before the loop, so the refused requests did not even
    // validate the user.
    EXPECT_EQ(servico.operacoes().size(), operacoes);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM log_transmissao_sngpc")).toInt(), 2);
    // It starts the day after the sent week ends, so the two share no day.
    EXPECT_TRUE(EnviarMovimento(conexao(), c, d, Periodo{QDate(2026, 12, 12), QDate(2026, 12, 18)}).enviado);
    // the inventory opened again starts a new book: the old book's periods no longer count
    sql(QStringLiteral("INSERT INTO log_transmissao_sngpc (de, ate, proxima_data_transmissao, hash, mensagem, inventario, aceito) "
                       "VALUES ('2026-12-10', '2026-12-10', '2026-12-17', 'INVENTARIO ABERTO PARA LANÇAMENTOS', "
                       "'INVENTARIO ABERTO PARA LANÇAMENTOS', 'S', 'S')"));
    // 10/12 to 16/12 overlaps both weeks sent above, 05/12 to 11/12 and 12/12 to 18/12. It passes
    // because the newer inventory row separates them from the new book.
    EXPECT_TRUE(EnviarMovimento(conexao(), c, d, Periodo{QDate(2026, 12, 10), QDate(2026, 12, 16)}).enviado);
}

// The agency took the file and the log row's commit answer is lost: the row is read back by its
// hash and the sending told as done; sent again, the period is refused as already sent.
TEST_F(Envio, RespostaDoCommitDoLogPerdida)
{
    inventarioEnviado();
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("envio_proxy"), [&](QSqlDatabase db) {
        DestinoEnvio d = destino();
        d.hoje = QDate(2026, 12, 20);
        ClienteSNGPC c = cliente();
        // Armed just before the sending, so the cut falls on the commit of the log row and not on
        // an earlier one made over this connection.
        proxy.CortarProximoCommit();
        ResultadoEnvio r;
        EXPECT_NO_THROW(r = EnviarMovimento(db, c, d, std::nullopt));
        // Proves that the cut really happened; without it the test would also pass on an ordinary
        // sending.
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(r.enviado);
        // Read over the direct connection, which does not go through the proxy, so it shows what
        // the server really holds. One row means that the recovery did not insert it again.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM log_transmissao_sngpc WHERE hash = :h"), {{QStringLiteral(":h"), r.hash}})
                      .toInt(),
                  1);
        EXPECT_THROW(EnviarMovimento(db, c, d, r.periodo), ERecusaEnvio);
    });
    // The agency got one file: neither the recovery nor the refused second attempt sent another.
    EXPECT_EQ(servico.recebidos().size(), 1u);
}

// The period proposed from the log, as a table: {last message's end or inventory day, today}
// → De/Até, and the message sent for it. The proposal never skips the day after the last message nor ends after
// today; a typed end after today is refused; the inventory's message carries the inventory's day.
TEST_F(Envio, PeriodoPropostoPelaTabela)
{
    // A null date leaves that kind of row out of the log, so each case states the log's whole
    // content.
    struct Caso {
        const char* nome;
        QDate ultimaMensagem;  // the end of the last movement message (null: none)
        QDate inventario;      // the inventory's day (null: none)
        QDate hoje;
        QDate de, ate;
    };
    // Worked cases: a message ending 12/12 gives 13/12 to 19/12, a full week. One ending 24/12
    // would give 25/12 to 31/12, but today, 29/12, cuts it short. An inventory gives its own day
    // as the start, 19/12 to 25/12, unless a later message exists, which then sets the start to
    // the day after it.
    const Caso casos[] = {
        {"semana depois da mensagem", QDate(2026, 12, 12), {}, QDate(2026, 12, 29), QDate(2026, 12, 13), QDate(2026, 12, 19)},
        {"mensagem de ontem", QDate(2026, 12, 28), {}, QDate(2026, 12, 29), QDate(2026, 12, 29), QDate(2026, 12, 29)},
        {"semana ainda aberta", QDate(2026, 12, 24), {}, QDate(2026, 12, 29), QDate(2026, 12, 25), QDate(2026, 12, 29)},
        {"inventário de hoje", {}, QDate(2026, 12, 29), QDate(2026, 12, 29), QDate(2026, 12, 29), QDate(2026, 12, 29)},
        {"inventário há dez dias", {}, QDate(2026, 12, 19), QDate(2026, 12, 29), QDate(2026, 12, 19), QDate(2026, 12, 25)},
        {"mensagem depois do inventário", QDate(2026, 12, 25), QDate(2026, 12, 19), QDate(2026, 12, 29), QDate(2026, 12, 26),
         QDate(2026, 12, 29)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("DELETE FROM log_transmissao_sngpc"));
        if (c.inventario.isValid())
            sql(QStringLiteral("INSERT INTO log_transmissao_sngpc (de, ate, proxima_data_transmissao, hash, inventario) "
                               "VALUES (:d, :d, :p, 'HI', 'S')"),
                {{QStringLiteral(":d"), c.inventario}, {QStringLiteral(":p"), c.inventario.addDays(7)}});
        // Inserted after the inventory row, so it gets the higher pk and belongs to that
        // inventory's book. Its start and next date follow the same spacing as a real sending:
        // seven days covered, and the end plus 8.
        if (c.ultimaMensagem.isValid())
            sql(QStringLiteral("INSERT INTO log_transmissao_sngpc (de, ate, proxima_data_transmissao, hash) VALUES (:d, :a, :p, 'HM')"),
                {{QStringLiteral(":d"), c.ultimaMensagem.addDays(-6)},
                 {QStringLiteral(":a"), c.ultimaMensagem},
                 {QStringLiteral(":p"), c.ultimaMensagem.addDays(8)}});
        const auto p = ProporPeriodo(conexao(), c.hoje);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->de, c.de);
        EXPECT_EQ(p->ate, c.ate);
        DestinoEnvio d = destino();
        d.hoje = c.hoje;
        ClienteSNGPC cl = cliente();
        // Sent without a period, so the sending has to work out the same dates by itself; the file
        // is then read to check that they reached the message and not just the screen.
        const ResultadoEnvio r = EnviarMovimento(conexao(), cl, d, std::nullopt);
        ASSERT_TRUE(r.enviado) << r.registro.join(QLatin1Char('\n')).toStdString();
        QFile xml(r.arquivoXml);
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        const QByteArray texto = xml.readAll();
        EXPECT_TRUE(texto.contains("<dataFim>" + c.ate.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + "</dataFim>"))
            << texto.left(600).toStdString();
        EXPECT_TRUE(texto.contains("<dataInicio>" + c.de.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + "</dataInicio>"))
            << texto.left(600).toStdString();
    }
    // a typed end after today is refused before anything is sent
    DestinoEnvio d = destino();
    d.hoje = QDate(2026, 12, 29);
    ClienteSNGPC cl = cliente();
    const int antes = servico.operacoes().size();
    try {
        // This period also shares 29/12 with the week sent in the last case above. The text
        // expected below is the one for an incorrect period, so the check of the end against today
        // has to come before the check for a period already sent.
        EnviarMovimento(conexao(), cl, d, Periodo{QDate(2026, 12, 29), QDate(2027, 1, 4)});
        ADD_FAILURE() << "fim no futuro aceito";
    } catch (const ERecusaEnvio& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Período incorreto!"))) << e.Message().toStdString();
    }
    EXPECT_EQ(servico.operacoes().size(), antes);
}

TEST_F(Envio, InventarioComODiaEmQueFoiAberto)
{
    // opened on 20/12 by the main window, counted, confirmed on 23/12
    sql(QStringLiteral("INSERT INTO log_transmissao_sngpc (de, ate, proxima_data_transmissao, hash, mensagem, inventario) "
                       "VALUES ('2026-12-20', '2026-12-20', '2026-12-27', 'ABERTO', 'INVENTARIO ABERTO PARA LANÇAMENTOS', 'S')"));
    ClienteSNGPC c = cliente();
    // The confirmation is given 23/12, but the opening row in the log says 20/12, and that day
    // wins. Stock is declared as it stood when the inventory was opened, so movements from then on
    // can follow it.
    const ResultadoEnvio r = ConfirmarInventario(conexao(), c, destino(), QDate(2026, 12, 23));
    ASSERT_TRUE(r.enviado);
    QFile xml(r.arquivoXml);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray texto = xml.readAll();
    EXPECT_FALSE(texto.contains("2026-12-23")) << texto.left(600).toStdString();
    EXPECT_TRUE(texto.contains("2026-12-20")) << texto.left(600).toStdString();
    // The newest row is the one the confirmation wrote; it too has the opening day rather than the
    // day of the confirmation.
    EXPECT_EQ(valor(QStringLiteral("SELECT de FROM log_transmissao_sngpc ORDER BY pk DESC LIMIT 1")).toDate(), QDate(2026, 12, 20));
    // the movements from the inventory's day on come next
    const auto p = ProporPeriodo(conexao(), QDate(2026, 12, 23));
    ASSERT_TRUE(p);
    // The week from 20/12 would end on 26/12, but it is cut at the day given, 23/12.
    EXPECT_EQ(p->de, QDate(2026, 12, 20));
    EXPECT_EQ(p->ate, QDate(2026, 12, 23));
    // lines counted on a day of their own: that day is the inventory's
    sql(QStringLiteral("UPDATE inventario SET data_inventario = '2026-12-21'"));
    // A counting day on the lot lines comes before the log's day: 21/12 is returned although the
    // log still says 20/12.
    EXPECT_EQ(DiaDoInventario(conexao(), QDate(2026, 12, 23)), QDate(2026, 12, 21));
    // The same lines with an earlier day passed in: the counting day 21/12 would lie after it, so
    // the result is 20/12.
    EXPECT_EQ(DiaDoInventario(conexao(), QDate(2026, 12, 20)), QDate(2026, 12, 20));
}

// A movement row of the week 06/12 to 11/12 sent with hash H1.
int linhaMovimento(const char* mensagem = "")
{
    // RETURNING gives back the key of the new row, so a test can name the row directly even when
    // others are inserted later. The next date follows the usual rule, the end plus 8.
    return funcoes::ValorSQL(QStringLiteral("INSERT INTO log_transmissao_sngpc (de, ate, proxima_data_transmissao, hash, mensagem) "
                                            "VALUES ('2026-12-06', '2026-12-11', '2026-12-19', 'H1', :m) RETURNING pk"),
                             {{QStringLiteral(":m"), QString::fromUtf8(mensagem)}}, conexao())
        .toInt();
}

// The date and the message together decide what is stored. A date with an empty message means
// accepted, and a fixed text is written. A date with a message means validated but not accepted.
// No date means still pending, with the message kept. An impossible date, a missing header or text
// that is not XML changes nothing in the row.
TEST_F(Envio, ConsultaGuardaAValidacao)
{
    struct Caso {
        const char* resposta;
        bool alterado;
        const char* data;      // stored afterwards ("": null)
        const char* mensagem;  // stored afterwards
        const char* aceito;
        const char* executada;
    };
    const Caso casos[] = {
        {"<r><cabecalho><DATAVALIDACAO>07/12/2026</DATAVALIDACAO><MENSAGEMVALIDACAO></MENSAGEMVALIDACAO></cabecalho></r>", true,
         "2026-12-07", "ARQUIVO ACEITO COM SUCESSO!", "S", "S"},
        {"<r><cabecalho><DATAVALIDACAO>2026-12-08</DATAVALIDACAO><MENSAGEMVALIDACAO>Lote inválido[NOVA_LINHA]venda 57"
         "</MENSAGEMVALIDACAO></cabecalho></r>",
         true, "2026-12-08", "Lote invalido\r\nvenda 57", "N", "S"},
        {"<r><cabecalho><DATAVALIDACAO></DATAVALIDACAO><MENSAGEMVALIDACAO>Em processamento</MENSAGEMVALIDACAO></cabecalho></r>",
         true, "", "Em processamento", "N", "N"},
        {"<r><cabecalho><DATAVALIDACAO>31/02/2026</DATAVALIDACAO></cabecalho></r>", false, "", "nota antiga", "N", "N"},
        {"<r><semcabecalho/></r>", false, "", "nota antiga", "N", "N"},
        {"isto não é xml", false, "", "nota antiga", "N", "N"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta);
        sql(QStringLiteral("DELETE FROM log_transmissao_sngpc"));
        // The row begins with an old note, so a case that must change nothing can show that the
        // note survived.
        const int pk = linhaMovimento("nota antiga");
        servico.setRespostaConsulta(QString::fromUtf8(c.resposta));
        ClienteSNGPC cl = cliente();
        const ResultadoConsulta r = Consultar(conexao(), cl, destino(), pk);
        EXPECT_EQ(r.alterado, c.alterado);
        if (!c.alterado) {
            // When the row was not changed, the clerk must be told why; an empty notice would look
            // like a consultation that did nothing.
            EXPECT_FALSE(r.aviso.isEmpty());
        }
        QSqlQuery q(conexao());
        funcoes::Executa(q, QStringLiteral("SELECT data_validacao, mensagem, aceito, validacao_exeutada FROM log_transmissao_sngpc"));
        ASSERT_TRUE(q.next());
        // A null date is turned into an empty string so that one comparison serves both the
        // pending and the validated cases.
        EXPECT_EQ(q.value(0).isNull() ? QString() : q.value(0).toDate().toString(Qt::ISODate), QString::fromUtf8(c.data));
        EXPECT_EQ(q.value(1).toString(), QString::fromUtf8(c.mensagem).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n")));
        EXPECT_EQ(q.value(2).toString(), QString::fromLatin1(c.aceito));
        EXPECT_EQ(q.value(3).toString(), QString::fromLatin1(c.executada));
    }
    EXPECT_EQ(servico.erros(), QStringList());
    // an inventory row is looked at on the agency's site
    inventarioEnviado();
    const int inv = valor(QStringLiteral("SELECT MAX(pk) FROM log_transmissao_sngpc")).toInt();
    ClienteSNGPC cl = cliente();
    // An inventory row is refused by exception, unlike an unreadable answer, which comes back as a
    // result with a notice.
    EXPECT_THROW(Consultar(conexao(), cl, destino(), inv), ERecusaEnvio);
}

// The stand-in as the hand trial runs it (no answer set): the week consulted comes back validated today.
TEST_F(Envio, ConsultaSemRespostaDefinidaAceitaHoje)
{
    sql(QStringLiteral("DELETE FROM log_transmissao_sngpc"));
    const int pk = linhaMovimento("nota antiga");
    ClienteSNGPC cl = cliente();
    const ResultadoConsulta r = Consultar(conexao(), cl, destino(), pk);
    EXPECT_TRUE(r.alterado) << r.aviso.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT aceito FROM log_transmissao_sngpc WHERE pk = %1").arg(pk)).toString(), QStringLiteral("S"));
    EXPECT_EQ(valor(QStringLiteral("SELECT data_validacao FROM log_transmissao_sngpc WHERE pk = %1").arg(pk)).toDate(),
              QDate::currentDate());
}

TEST_F(Envio, ReenvioDoPeriodoEDoInventario)
{
    inventarioEnviado();
    const int inv = valor(QStringLiteral("SELECT MAX(pk) FROM log_transmissao_sngpc")).toInt();
    // With 990 characters already in the message, the resend's note cannot fit within the column's
    // 1000, which forces the trimming checked below.
    const int mov = linhaMovimento(std::string(990, 'x').c_str());
    ClienteSNGPC cl = cliente();
    ResultadoEnvio r = Reenviar(conexao(), cl, destino(), mov, QDate(2026, 12, 20));
    ASSERT_TRUE(r.enviado) << r.registro.join(QLatin1Char('\n')).toStdString();
    // A resend records the MD5 in Base64 form, whereas the first sending uses MD5Arquivo; a
    // comparison between the two kinds of row has to allow for that.
    EXPECT_EQ(r.hash, MD5Base64Arquivo(r.arquivoZip));
    EXPECT_EQ(r.registro.at(3), QStringLiteral("Hash do arquivo: ") + r.hash.toLower());
    // The note is written on the old row and ends with the new file's hash, which links it to the
    // row added for the resend.
    const QString nota = QStringLiteral(" |||||| - ARQUIVO FOI REEnviADO COM O Hashidentificação.: ") + r.hash;
    const QString mensagem = valor(QStringLiteral("SELECT mensagem FROM log_transmissao_sngpc WHERE pk = %1").arg(mov)).toString();
    // the old text no longer fits beside the note: it goes whole
    EXPECT_EQ(mensagem, nota);
    // The resend adds a row that repeats the old period, next date and kind, so the chain of
    // proposed periods does not move.
    EXPECT_EQ(valor(QStringLiteral("SELECT de || ' ' || ate || ' ' || proxima_data_transmissao || ' ' || inventario FROM "
                                   "log_transmissao_sngpc ORDER BY pk DESC LIMIT 1")).toString(),
              QStringLiteral("2026-12-06 2026-12-11 2026-12-19 N"));
    // notes gather while they fit; a text past the column drops its oldest part at a note's start
    EXPECT_EQ(AcrescentarNota(QString(950, u'y') + nota, nota), nota + nota);
    // The same row may be resent more than once. Here the message already holds the first note,
    // and the second is added after it because both fit.
    r = Reenviar(conexao(), cl, destino(), mov, QDate(2026, 12, 20));
    ASSERT_TRUE(r.enviado);
    const QString depois = valor(QStringLiteral("SELECT mensagem FROM log_transmissao_sngpc WHERE pk = %1").arg(mov)).toString();
    EXPECT_LE(depois.size(), 1000);
    EXPECT_TRUE(depois.startsWith(nota)) << depois.toStdString();
    // r now holds the second resend, so this checks that the latest note comes last while nota,
    // built from the first hash, still begins the text.
    EXPECT_TRUE(depois.endsWith(r.hash));

    r = Reenviar(conexao(), cl, destino(), inv, QDate(2026, 12, 20));
    ASSERT_TRUE(r.enviado);
    // the inventory sent again keeps its own day, not the day of the resend
    EXPECT_EQ(QFileInfo(r.arquivoXml).fileName(), QStringLiteral("sngpc_inventario_inicial051226.xml"));
    // Read from the original inventory row: it goes back to not accepted, N, is marked as
    // executed, S, and takes the day of the resend as its validation date, although the file keeps
    // the inventory's own day.
    EXPECT_EQ(valor(QStringLiteral("SELECT aceito || validacao_exeutada || data_validacao FROM log_transmissao_sngpc WHERE pk = %1")
                        .arg(inv)).toString(),
              QStringLiteral("NS2026-12-20"));
    EXPECT_EQ(servico.erros(), QStringList());

    // after a new opening of the inventory the old book is gone: its periods are not sent again
    sql(QStringLiteral("INSERT INTO log_transmissao_sngpc (de, ate, proxima_data_transmissao, hash, mensagem, inventario, aceito) "
                       "VALUES ('2026-12-21', '2026-12-21', '2026-12-28', 'INVENTARIO ABERTO PARA LANÇAMENTOS', "
                       "'INVENTARIO ABERTO PARA LANÇAMENTOS', 'S', 'S')"));
    // Taken after the new opening is inserted, so the comparison below sees only what the refused
    // resend might have written.
    const auto antes = qvrtest::Retratar(conexao());
    const size_t recebidos = servico.recebidos().size();
    // The row still exists in the log, but it is older than the latest inventory row, which is
    // enough to refuse it before the service is called.
    EXPECT_THROW(Reenviar(conexao(), cl, destino(), mov, QDate(2026, 12, 22)), ERecusaEnvio);
    EXPECT_EQ(servico.recebidos().size(), recebidos);
    EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(conexao())), QStringList());
}

// A resend the agency took whose log commit's answer is lost is read back and told as sent, its
// note and its new row written once.
TEST_F(Envio, RespostaDoCommitDoReenvioPerdida)
{
    inventarioEnviado();
    const int mov = linhaMovimento("");
    qvrtest::ProxyCommit proxy;
    // Declared outside the callback so its hash can be used after the proxied connection has been
    // closed.
    ResultadoEnvio r;
    proxy.ComConexao(QStringLiteral("reenvio_proxy"), [&](QSqlDatabase db) {
        ClienteSNGPC cl = cliente();
        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(r = Reenviar(db, cl, destino(), mov, QDate(2026, 12, 20)));
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(r.enviado);
    });
    // Counted over the direct connection: the lost answer must not lead to the new row being
    // inserted a second time.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM log_transmissao_sngpc WHERE hash = :h"), {{QStringLiteral(":h"), r.hash}}).toInt(),
              1);
    // The note on the old row and the new row belong to the same commit, so both have to be there
    // once it is found to have succeeded.
    EXPECT_TRUE(valor(QStringLiteral("SELECT mensagem FROM log_transmissao_sngpc WHERE pk = %1").arg(mov)).toString().endsWith(r.hash));
}

// The send and the resend the agency took whose log commit's answer is lost, the connection then not
// made again (the server out of reach), the server having written the log: the clerk reads that the
// agency received the file, that whether its log stands is not known and what to check, never the
// bare database error that would have the file sent again.
TEST_F(Envio, RegistroDeDesfechoIncertoDizQueOArquivoFoiRecebido)
{
    inventarioEnviado();
    const int mov = linhaMovimento("");
    qvrtest::ProxyCommit proxy;
    // Runs one action over a connection whose commit answer is lost and which cannot be made
    // again, and expects a refusal that reports an unknown outcome. The counts are taken first
    // because both the sending and the resend use the same proxy and service, so each run is
    // measured by its own increase.
    const auto semResposta = [&](const std::function<ResultadoEnvio(QSqlDatabase)>& acao) {
        const int cortes = proxy.Cortes();
        const size_t recebidos = servico.recebidos().size();
        proxy.ComConexao(QStringLiteral("envio_incerto"), [&](QSqlDatabase db) {
            proxy.CortarProximoCommit();
            // The connection handed to the callback is already open, so this affects just the
            // attempt to connect again. That attempt is what would have read the row back by its
            // hash.
            proxy.RecusarLigacoes(true);
            try {
                acao(db);
                ADD_FAILURE() << "dado como gravado";
            } catch (const ERecusaEnvio& e) {
                const QString m = e.Message();
                // Only the start is compared, since the file's hash follows and differs from one
                // sending to the next.
                EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o registro do envio era "
                                                        "gravado e não pôde ser refeita: não se sabe se ele foi gravado. O SNGPC "
                                                        "recebeu o arquivo (hash ")))
                    << m.toStdString();
            }
            // Lifted inside the callback so the next call of the helper can open its connection.
            proxy.RecusarLigacoes(false);
        });
        EXPECT_EQ(proxy.Cortes(), cortes + 1);
        // The file did reach the agency once, so the message that it was received is true, and no
        // second copy went out while the outcome was in doubt.
        EXPECT_EQ(servico.recebidos().size(), recebidos + 1);
    };
    semResposta([&](QSqlDatabase db) {
        DestinoEnvio d = destino();
        d.hoje = QDate(2026, 12, 20);
        ClienteSNGPC c = cliente();
        return EnviarMovimento(db, c, d, std::nullopt);
    });
    // The resend has to give the same message as the first sending, although it writes a note on
    // an old row as well as a new one.
    semResposta([&](QSqlDatabase db) {
        ClienteSNGPC c = cliente();
        return Reenviar(db, c, destino(), mov, QDate(2026, 12, 20));
    });
}

// The log row of a file the agency took, lost on the way before its commit (the connection fell
// under its insert): nothing of the row stands, and the clerk reads that the agency received the
// file, its hash and not to send it again, never a bare database failure that had it sent twice.
TEST_F(Envio, RegistroQueFalhaDepoisDoEnvioDizQueOArquivoFoiRecebido)
{
    inventarioEnviado();
    const int mov = linhaMovimento("");
    qvrtest::ProxyCommit proxy;
    // Each action builds its own client and runs on the connection it is given, so the same checks
    // can serve the sending and the resend.
    struct Caso {
        const char* nome;
        std::function<ResultadoEnvio(QSqlDatabase)> acao;
    } casos[] = {{"envio",
                  [&](QSqlDatabase db) {
                      DestinoEnvio d = destino();
                      d.hoje = QDate(2026, 12, 20);
                      ClienteSNGPC c = cliente();
                      return EnviarMovimento(db, c, d, std::nullopt);
                  }},
                 {"reenvio", [&](QSqlDatabase db) {
                      ClienteSNGPC c = cliente();
                      return Reenviar(db, c, destino(), mov, QDate(2026, 12, 20));
                  }}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int linhas = valor(QStringLiteral("SELECT COUNT(*) FROM log_transmissao_sngpc")).toInt();
        const size_t recebidos = servico.recebidos().size();
        proxy.ComConexao(QStringLiteral("envio_registro_perdido"), [&](QSqlDatabase db) {
            // The cut is tied to the text of the statement, not to the commit: the connection
            // falls while the row is being inserted. The transaction was not committed, so here
            // the outcome is known and the row does not exist.
            proxy.CortarRespostaCom("INSERT INTO log_transmissao_sngpc");
            try {
                c.acao(db);
                ADD_FAILURE() << "dado como gravado";
            } catch (const ERecusaEnvio& e) {
                const QString m = e.Message();
                EXPECT_TRUE(m.startsWith(QStringLiteral("O SNGPC recebeu o arquivo (hash "))) << m.toStdString();
                // As nothing was recorded, the log cannot stop a second sending; the text itself
                // has to tell the clerk not to repeat it.
                EXPECT_TRUE(m.contains(QStringLiteral("não o envie de novo"))) << m.toStdString();
            } catch (const std::exception& e) {
                // A database error that comes through unchanged is reported as a failure of this
                // case, and the loop still goes on to the next one.
                ADD_FAILURE() << e.what();
            }
        });
        EXPECT_EQ(servico.recebidos().size(), recebidos + 1);
        // Counted against the number taken before the case, so neither the sending nor the resend
        // left a part of its row behind.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM log_transmissao_sngpc")).toInt(), linhas);
    }
}

TEST_F(Envio, AceiteDoInventarioPelaSenhaSoDaLoja)
{
    // Both stations of shop 2 get the same inventory password in protected form. The flag is set
    // to N so that a later S can come only from the acceptance.
    sql(QStringLiteral("UPDATE parametros_nota SET senha_inventario = :s, inventario_confirmado = 'N' WHERE estacao IN (91, 92)"),
        {{QStringLiteral(":s"), platform::Segredos::proteger(QStringLiteral("inv-1"))}});
    // Removed first in case an earlier run stopped before its own cleanup. Station 93 belongs to
    // shop 3 and shows how far the acceptance reaches.
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 93"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, inventario_confirmado) VALUES (93, 3, 'N')"));
    inventarioEnviado();
    const int inv = valor(QStringLiteral("SELECT MAX(pk) FROM log_transmissao_sngpc")).toInt();
    const auto antes = qvrtest::Retratar(conexao());
    try {
        AceitarInventario(conexao(), destino(), inv, QStringLiteral("errada"));
        ADD_FAILURE();
    } catch (const ERecusaEnvio& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Senha incorreta, Operação Cancelada!"));
    }
    // A wrong password leaves both the log row and the stations as they were.
    EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(conexao())), QStringList());
    AceitarInventario(conexao(), destino(), inv, QStringLiteral("inv-1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT aceito FROM log_transmissao_sngpc WHERE pk = %1").arg(inv)).toString(), QStringLiteral("S"));
    // Accepting at station 91 also confirms 92, in the same shop, but not 93. The ORDER BY inside
    // string_agg keeps the text stable whatever order the rows are read in.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(estacao || inventario_confirmado, ',' ORDER BY estacao) FROM parametros_nota "
                                   "WHERE estacao IN (91, 92, 93)")).toString(),
              QStringLiteral("91S,92S,93N"));
    // An inventory already accepted is refused even with the right password.
    EXPECT_THROW(AceitarInventario(conexao(), destino(), inv, QStringLiteral("inv-1")), ERecusaEnvio);
    const int mov = linhaMovimento();
    // The password is right here too; the refusal comes from the row being a movement and not an
    // inventory.
    EXPECT_THROW(AceitarInventario(conexao(), destino(), mov, QStringLiteral("inv-1")), ERecusaEnvio);
    // SetUp clears just stations 91 and 92, so this row would otherwise stay for the following
    // tests.
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 93"));
}

TEST(NotasDoLog, AsMaisAntigasSaem)
{
    EXPECT_EQ(AcrescentarNota(QStringLiteral("abc"), QStringLiteral("def"), 10), QStringLiteral("abcdef"));
    // 8 + 3 characters exceed the limit of 10 by one, so the oldest one, "a", is dropped. There is
    // no note mark in the text to cut at, and the new note is kept whole.
    EXPECT_EQ(AcrescentarNota(QStringLiteral("abcdefgh"), QStringLiteral("XYZ"), 10), QStringLiteral("bcdefghXYZ"));
}

TEST(EnderecoSNGPC, OAmbienteEscolheOEndereco)
{
    // Different endings for the two addresses show which one was chosen; the test compares the
    // text and does not connect.
    platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("SNGPCProducao"), QStringLiteral("http://127.0.0.1:1/p"));
    platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("SNGPCHomologacao"), QStringLiteral("http://127.0.0.1:1/h"));
    EXPECT_EQ(EnderecoDoAmbiente(QStringLiteral("P")).url, QStringLiteral("http://127.0.0.1:1/p"));
    // Anything other than an exact "P", including an empty value and a lower-case "p", leads to
    // homologation, so an unclear setting does not send files to production.
    for (const char* a : {"H", "", "p"}) EXPECT_EQ(EnderecoDoAmbiente(QString::fromLatin1(a)).url, QStringLiteral("http://127.0.0.1:1/h"));
    platform::Settings::remove(QStringLiteral("Farmacia"), QStringLiteral("SNGPCProducao"));
    // The homologation address is still set at this point, and production must fail rather than
    // fall back on it.
    EXPECT_THROW(EnderecoDoAmbiente(QStringLiteral("P")), EServicoSNGPC);
    // with no address the station is told where it goes
    platform::Settings::remove(QStringLiteral("Farmacia"), QStringLiteral("SNGPCHomologacao"));
    try {
        EnderecoDoAmbiente(QStringLiteral("H"));
        ADD_FAILURE() << "sem endereço";
    } catch (const EServicoSNGPC& e) {
        // The message names the key, the group and the settings file, so the station can be put
        // right from the text alone. Removing the key does not disturb the fixture's tests, as
        // SetUp stores it again.
        EXPECT_EQ(e.Message(), QStringLiteral("O endereço do serviço SNGPC de homologação não está configurado: é a chave "
                                              "\"SNGPCHomologacao\" do grupo \"Farmacia\" das configurações desta estação (%1).")
                                   .arg(platform::Settings::fileName()));
    }
}

// The reader returns the date as the text it found, in either format, and leaves its conversion to
// the consultation. A missing message element reads as empty, the line marker becomes a line break
// and accents are removed. A missing header is reported by a flag, not by an exception.
TEST(RetornoConsulta, RespostasDaValidacao)
{
    struct Caso {
        const char* resposta;
        bool cabecalho;
        const char* data;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"<r><cabecalho><DATAVALIDACAO>07/12/2026</DATAVALIDACAO><MENSAGEMVALIDACAO>Arquivo validado[NOVA_LINHA]sem erros"
         "</MENSAGEMVALIDACAO></cabecalho></r>",
         true, "07/12/2026", "Arquivo validado\r\nsem erros"},
        {"<r><cabecalho><DATAVALIDACAO>2026-12-07</DATAVALIDACAO><MENSAGEMVALIDACAO>Validação concluída, não há "
         "inconsistências</MENSAGEMVALIDACAO></cabecalho></r>",
         true, "2026-12-07", "Validacao concluida, nao ha inconsistencias"},
        {"<r><cabecalho><DATAVALIDACAO>07/12/2026</DATAVALIDACAO></cabecalho></r>", true, "07/12/2026", ""},
        {"<r><cabecalho><DATAVALIDACAO></DATAVALIDACAO><MENSAGEMVALIDACAO></MENSAGEMVALIDACAO></cabecalho></r>", true, "", ""},
        {"<r><outro/></r>", false, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta);
        const RetornoConsulta r = LeRetornoConsultaSNGPC(QString::fromUtf8(c.resposta));
        EXPECT_EQ(r.temCabecalho, c.cabecalho);
        EXPECT_EQ(r.dataValidacao, QString::fromUtf8(c.data));
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
    }
    // An empty answer is treated as a failure of the service, unlike well-formed XML without the
    // header.
    EXPECT_THROW(LeRetornoConsultaSNGPC(QString()), EServicoSNGPC);
    EXPECT_EQ(TiraAcentos(QStringLiteral("ÁÉÍÓÚàèìòùâêîôûäëïöüãõñçÇ")), QStringLiteral("AEIOUaeiouaeiouaeiouaoncC"));
}

// A station's row as a new installation makes it: both environments in Homologação, no inventory
// password. The first file says where it goes; the acceptance says where the password is set.
TEST_F(Envio, InstalacaoNovaEmHomologacaoSemSenha)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 94"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) VALUES (94, 4)"));
    // The insert names just the station and the shop, so these values come from the table's
    // defaults. COALESCE is needed because joining a null with || would make the whole result
    // null.
    EXPECT_EQ(valor(QStringLiteral("SELECT sngpc_ambiente || farmaciapopular_modo || COALESCE(senha_inventario, '-') FROM "
                                   "parametros_nota WHERE estacao = 94")).toString(),
              QStringLiteral("HH-"));
    const DestinoEnvio nova{94, 4, pasta.path()};
    EXPECT_EQ(AmbienteSNGPC(conexao(), nova), QStringLiteral("H"));
    // the log empty, then holding the row of the inventory's opening (the menu's "Abrir Inventário",
    // which comes before any file): the first file is still to be sent
    struct Caso {
        // The opening row stands for an inventory that has been opened but not sent, so the notice
        // must appear just as it does with an empty log.
        bool inventarioAberto;
        const char* ambiente;
        const char* aviso;
    } casos[] = {{false, "H", "ambiente de Homologação"}, {false, "P", "ambiente de Produção"},
                 {true, "H", "ambiente de Homologação"},  {true, "P", "ambiente de Produção"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ambiente) + (c.inventarioAberto ? " inventário aberto" : " log vazio"));
        sql(QStringLiteral("DELETE FROM log_transmissao_sngpc"));
        if (c.inventarioAberto)
            sql(QStringLiteral("INSERT INTO log_transmissao_sngpc (de, ate, data_validacao, proxima_data_transmissao, hash, "
                               "validacao_exeutada, aceito, mensagem, inventario) VALUES ('2026-03-02', '2026-03-02', "
                               "'2026-03-02', '2026-03-09', :m, 'S', 'S', :m, 'S')"),
                {{QStringLiteral(":m"), QStringLiteral("INVENTARIO ABERTO PARA LANÇAMENTOS")}});
        // The environment is changed in the station's row between cases, so the notice has to read
        // it anew at each call.
        sql(QStringLiteral("UPDATE parametros_nota SET sngpc_ambiente = :a WHERE estacao = 94"),
            {{QStringLiteral(":a"), QString::fromLatin1(c.ambiente)}});
        EXPECT_TRUE(AvisoPrimeiroEnvio(conexao(), nova).contains(QString::fromUtf8(c.aviso)))
            << AvisoPrimeiroEnvio(conexao(), nova).toStdString();
    }
    // This row has a file's hash and no opening text, so it counts as something sent. The opening
    // row of the last case is still in the log, and the notice must stop even so.
    inventarioEnviado();
    EXPECT_TRUE(AvisoPrimeiroEnvio(conexao(), nova).isEmpty());  // said once, before the first file
    const int inv = valor(QStringLiteral("SELECT MAX(pk) FROM log_transmissao_sngpc")).toInt();
    try {
        // The password typed is empty and so is the one stored. The two must not count as a match:
        // the clerk gets the text for a password not yet set, not the one for a wrong password.
        AceitarInventario(conexao(), nova, inv, QString());
        ADD_FAILURE();
    } catch (const ERecusaEnvio& e) {
        EXPECT_EQ(e.Message(), shell::TextoSemSenhaSngpc());
    }
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 94"));
}

}  // namespace
