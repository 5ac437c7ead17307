// SMS at the gateway stand-in on 127.0.0.1: the keys in order, the phone as digits, the message's
// blanks as '+', the log only for an accepted message, the store's one list with its 21st mark
// refused, and a station's marks lost to a refill elsewhere told instead of sent.
#include "exchange/sms/sms.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "apoio_exchange.h"
#include "support/https/https_standin.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace exchange;
using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {


// Sets the phone and the text only; the other fields keep their defaults. The first test relies on
// that: a message built here goes out with enviarimediato=S and an empty data.
MensagemSMS mensagemSms(const QString& celular, const QString& texto)
{
    MensagemSMS m;
    m.celular = celular;
    m.texto = texto;
    return m;
}

// Looks the connection up by name, so it works only after SetUpTestSuite has opened it; each call
// gives a handle to that same connection.
QSqlDatabase bancoSms() { return QSqlDatabase::database(QStringLiteral("sms")); }

// Both values go into the XML as they are, with no escaping, so a caller must pass text without
// '<' or '&'.
std::string resposta(const char* sucesso, const char* msg)
{
    return std::string("<?xml version=\"1.0\"?><retorno><ind_sucesso>") + sucesso + "</ind_sucesso><msg_retorno>" + msg +
           "</msg_retorno></retorno>";
}

qvrtest::StandinReply fechaSemResposta()
{
    qvrtest::StandinReply r;
    r.action = qvrtest::StandinReply::Action::CloseSilently;
    return r;
}

// The connection is opened once for the suite, while gateway and conta are built anew for each
// test. The gateway's recorded requests therefore count from 0 in each test, but database rows
// outlive a test unless something deletes them.
class Sms : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("sms")); }
    void SetUp() override
    {
        gateway.start();
        conta.endereco = QString::fromStdString(gateway.baseUrl());
        conta.usuario = QStringLiteral("loja@exemplo.com.br");
        // The '&', the blank and the '+' each mean something in a query string: sent raw, the '&'
        // would end the value and the '+' could be read as a blank.
        conta.senha = QStringLiteral("s&nh a+1");
        conta.codigo = QStringLiteral("778");
        // tmp_sms and parametros_sms are not emptied here; the tests that use them delete their
        // own rows first.
        ExecuteSQL(QStringLiteral("delete from smsenviados; delete from receber; delete from clientes"), bancoSms());
    }
    qvrtest::HttpsStandin gateway{exchange_teste::SemTls()};
    ContaSMS conta;
};

TEST_F(Sms, ChavesEmOrdemTelefoneEmDigitosBrancosComoMais)
{
    gateway.enqueue({200, "", {{"Content-Type", "text/xml"}}, resposta("S", "ok")});
    const MensagemSMS m = mensagemSms(QStringLiteral("(17)9912-3456"), QStringLiteral("Feliz aniversario, 10% off!"));
    const RespostaSMS r = EnviarSMS(conta, m);
    ASSERT_TRUE(r.respondeu) << r.mensagem.toStdString();
    EXPECT_TRUE(r.enviado);
    ASSERT_EQ(gateway.requestCount(), 1u);
    const std::string alvo = gateway.requests()[0].target;
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(alvo.rfind("/sms/views/getsmsc.do?", 0), 0u) << alvo;
    // The recorded target is just the path and query, so a dummy host is put before it to let QUrl
    // parse it.
    const QUrlQuery q(QUrl(QString::fromStdString("http://x" + alvo)));
    QStringList chaves;
    // queryItems keeps the order of the URL, so comparing the whole list catches a key that is
    // missing, extra or out of place.
    for (const auto& [k, v] : q.queryItems()) chaves << k;
    EXPECT_EQ(chaves, QStringLiteral("user password codpessoa to msg enviarimediato data hora").split(u' '));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("to")), QStringLiteral("1799123456"));
    // the other values percent-encoded whole: the password's blank and '+' arrive as they are
    EXPECT_NE(alvo.find("&password=s%26nh%20a%2B1&"), std::string::npos) << alvo;
    // QUrlQuery does not turn '+' into a blank. A password blank sent as '+' would come back as
    // '+' and fail here.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), conta.senha);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("enviarimediato")), QStringLiteral("S"));
    // An absent key gives an empty value too; it is the key list checked above that shows data is
    // present, with nothing in it.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("data")), QString());
    // the message: each blank a '+', then encoded, so the gateway's form decoding gives the text back
    const struct {
        const char* texto;
        // The value expected in the raw URL. Blanks are neither trimmed nor merged: "a  b " has
        // two in the middle and one at the end, giving "a++b+".
        const char* msg;
    } mensagens[] = {{"Feliz aniversario, 10% off!", "Feliz+aniversario%2C+10%25+off%21"},
                     {"a  b ", "a++b+"},
                     {"(17) 9912 #1*2/3;4:5.", "%2817%29+9912+%231%2A2%2F3%3B4%3A5."}};
    for (const auto& k : mensagens) {
        SCOPED_TRACE(k.texto);
        // UrlSMS builds the address without sending, so no reply is queued for these texts. The
        // value is cut out still encoded: all that follows "&msg=", up to the next '&'.
        const QString enviado = QString::fromLatin1(UrlSMS(conta, mensagemSms(QStringLiteral("(17)9912-3456"), QString::fromUtf8(k.texto)))
                                                        .toEncoded())
                                    .section(QStringLiteral("&msg="), 1)
                                    .section(u'&', 0, 0);
        EXPECT_EQ(enviado, QString::fromLatin1(k.msg));
        // Each '+' becomes a blank before the percent-decoding. In the other order, a '+' decoded
        // from %2B would be turned into a blank as well.
        EXPECT_EQ(QUrl::fromPercentEncoding(QString(enviado).replace(u'+', u' ').toLatin1()), QString::fromUtf8(k.texto));
    }
    EXPECT_NE(alvo.find("&msg=Feliz+aniversario%2C+10%25+off%21&"), std::string::npos) << alvo;

    gateway.enqueue({200, "", {}, resposta("S", "ok")});
    MensagemSMS agendada = mensagemSms(QStringLiteral("(17)9912-3456"), QStringLiteral("oi"));
    // With imediato off, the message's own date and time must appear in the request.
    agendada.imediato = false;
    agendada.data = QDate(2024, 3, 5);
    agendada.hora = QTime(9, 7);
    EnviarSMS(conta, agendada);
    const QUrlQuery q2(QUrl(QString::fromStdString("http://x" + gateway.requests()[1].target)));
    EXPECT_EQ(q2.queryItemValue(QStringLiteral("enviarimediato")), QStringLiteral("N"));
    // Day and month are padded to two digits, day first: 5 March gives 05/03. Decoding fully keeps
    // the check independent of whether the slashes travel percent-encoded.
    EXPECT_EQ(q2.queryItemValue(QStringLiteral("data"), QUrl::FullyDecoded), QStringLiteral("05/03/2024"));
    EXPECT_EQ(q2.queryItemValue(QStringLiteral("hora"), QUrl::FullyDecoded), QStringLiteral("09:07"));
}

TEST_F(Sms, RespostasDoGatewayENenhumaSenhaNaMensagem)
{
    struct Caso {
        qvrtest::StandinReply resposta;
        // respondeu tells that the gateway gave an answer that could be understood, enviado that
        // it accepted the message. A refusal for lack of credit is therefore true, false.
        bool respondeu, enviado;
        // A fragment looked for inside the reply's message, not the whole text.
        QString mensagem;
    };
    // The first row also shows that blanks around the indicator are ignored: " S " counts as
    // accepted. Status 200 alone is not enough, since an HTML page with that status is no answer.
    const std::vector<Caso> casos = {
        {{200, "", {}, resposta(" S ", "")}, true, true, QString()},
        {{200, "", {}, resposta("N", "Saldo insuficiente")}, true, false, QStringLiteral("Saldo insuficiente")},
        {{200, "", {}, "<html>erro</html>"}, false, false, QStringLiteral("inesperada")},
        {{500, "", {}, ""}, false, false, QStringLiteral("500")},
        // the request reached the gateway and its answer was lost: the message may have gone, and the
        // clerk who sends it again must know that
        {qvrtest::StandinReply::reset(), false, false, QStringLiteral("a mensagem pode ter sido enviada")},
        {fechaSemResposta(), false, false, QStringLiteral("a mensagem pode ter sido enviada")},
    };
    // a gateway that cannot be reached received nothing
    ContaSMS fora = conta;
    fora.endereco = QStringLiteral("http://127.0.0.1:1");
    const RespostaSMS r0 = EnviarSMS(fora, mensagemSms(QStringLiteral("(17)9912-3456"), QStringLiteral("x")));
    EXPECT_FALSE(r0.respondeu);
    EXPECT_TRUE(r0.mensagem.startsWith(QStringLiteral("Não foi possível contatar"))) << r0.mensagem.toStdString();
    for (const Caso& c : casos) {
        // One reply is queued for each send, so each case meets its own.
        gateway.enqueue(c.resposta);
        const RespostaSMS r = EnviarSMS(conta, mensagemSms(QStringLiteral("(17)9912-3456"), QStringLiteral("x")));
        EXPECT_EQ(r.respondeu, c.respondeu) << r.mensagem.toStdString();
        EXPECT_EQ(r.enviado, c.enviado);
        EXPECT_TRUE(r.mensagem.contains(c.mensagem)) << r.mensagem.toStdString();
        // A piece of the password as typed, which must not reach the text shown to the user.
        EXPECT_FALSE(r.mensagem.contains(QStringLiteral("nh a"))) << r.mensagem.toStdString();
        // A message quoting the request's URL would hold the password percent-encoded, which the
        // check above would not find; the page's name gives such a URL away.
        EXPECT_FALSE(r.mensagem.contains(QStringLiteral("getsmsc"))) << r.mensagem.toStdString();
    }
    // the log takes the accepted message only, with the phone as typed
    const MensagemSMS m = mensagemSms(QStringLiteral("(17)9912-3456"), QStringLiteral("ola"));
    // EnviarSMS is given no database: recording is a separate call, left to whoever saw the
    // message accepted.
    RegistrarSMS(bancoSms(), m, QStringLiteral("JOSE"), QDate(2024, 3, 5), QTime(10, 0));
    EXPECT_EQ(ValorSQL(QStringLiteral("select celular || '|' || mensagem from smsenviados"), {}, bancoSms()).toString(),
              QStringLiteral("(17)9912-3456|ola"));
}

TEST_F(Sms, VinteMarcasNaListaDaLojaERecargaEmOutraEstacao)
{
    // Twenty-two customers cover the limit of 20, a 21st to be refused and a 22nd with no phone.
    // Odd numbers are born in March and even ones in April, 11 of each.
    for (int i = 1; i <= 22; ++i)
        ExecuteSQL(QStringLiteral("insert into clientes (codigo, nome, celular, nascimento) values (:c, :n, :f, :d)"),
                   {{":c", i},
                    {":n", QStringLiteral("CLIENTE %1").arg(i)},
                    {":f", i == 22 ? QString() : QStringLiteral("(17)9912-%1").arg(1000 + i)},
                    {":d", QDate(1980 + i, i % 2 ? 3 : 4, 10)}},
                   bancoSms());
    // Counts the rows of tmp_sms that meet a condition pasted into the SQL as it stands; "true"
    // counts them all.
    const auto tabela = [](const QString& onde) {
        return ValorSQL(QStringLiteral("select count(*) from tmp_sms where ") + onde, {}, bancoSms()).toInt();
    };
    // a mark left by an earlier opening goes with the refill; the list is every customer's copy
    ExecuteSQL(QStringLiteral("delete from tmp_sms; insert into tmp_sms (codigo, nome, celular, enviar) values (99, 'ANTIGO', '1', true)"),
               bancoSms());
    ListaSMS::Recarregar(bancoSms());
    // 22 and not 23: the row with code 99 is gone.
    EXPECT_EQ(tabela(QStringLiteral("true")), 22);
    EXPECT_EQ(tabela(QStringLiteral("enviar")), 0);
    EXPECT_EQ(ValorSQL(QStringLiteral("select nome || '|' || celular from tmp_sms where codigo = 3"), {}, bancoSms()).toString(),
              QStringLiteral("CLIENTE 3|(17)9912-1003"));

    // Two lists on one connection play two stations. They share the table, and differ only in what
    // each object remembers.
    ListaSMS estacao1, estacao2;
    estacao1.Carregar(bancoSms(), FiltroSMS::Todos);
    ASSERT_EQ(estacao1.Linhas().size(), 22u);
    // Marcar takes the row's position, not the customer's code: position 21 is customer 22, the
    // one without a phone. It returns an empty text when the mark is taken, otherwise the reason
    // it was not.
    EXPECT_EQ(estacao1.Marcar(bancoSms(), 21, true), kMsgSemCelular);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(estacao1.Marcar(bancoSms(), i, true), QString()) << i;
    EXPECT_EQ(tabela(QStringLiteral("enviar")), 19);  // each mark stored at once
    // one table for the store: the other station sees the marks, and the limit counts them all
    estacao2.Carregar(bancoSms(), FiltroSMS::Todos);
    EXPECT_TRUE(estacao2.Linhas()[0].enviar);
    EXPECT_EQ(estacao2.Marcar(bancoSms(), 19, true), QString());
    // This station has made only 19 marks, but customer 20, marked by the other one, brought the
    // table to 20, so customer 21 is refused.
    EXPECT_EQ(estacao1.Marcar(bancoSms(), 20, true), kMsgMaximoSms);
    EXPECT_EQ(tabela(QStringLiteral("enviar")), 20);
    // The refused mark was not written either.
    EXPECT_EQ(tabela(QStringLiteral("enviar and codigo = 21")), 0);
    // each station sends to the marks it made
    EXPECT_EQ(estacao1.Marcados(bancoSms()).size(), 19u);
    ASSERT_EQ(estacao2.Marcados(bancoSms()).size(), 1u);
    EXPECT_EQ(estacao2.Marcados(bancoSms())[0].celular, QStringLiteral("(17)9912-1020"));
    EXPECT_EQ(estacao1.Marcar(bancoSms(), 0, false), QString());
    EXPECT_EQ(tabela(QStringLiteral("enviar")), 19);
    // a mark stays when another list is shown
    estacao1.Carregar(bancoSms(), FiltroSMS::Aniversariantes, 3);
    // The customers born in month 3: 1, 3, 5 and so on up to 21.
    EXPECT_EQ(estacao1.Linhas().size(), 11u);
    EXPECT_FALSE(estacao1.Linhas()[0].enviar);  // customer 1, unmarked above
    // The second row of this list is customer 3, still marked from before.
    EXPECT_TRUE(estacao1.Linhas()[1].enviar);
    // The search ignores case and looks inside the name. "te 2" is found in "CLIENTE 20" but not
    // in "CLIENTE 12", where a 1 follows the blank.
    estacao1.Carregar(bancoSms(), FiltroSMS::Pesquisa, 0, 1, QStringLiteral("te 2"));
    EXPECT_EQ(estacao1.Linhas().size(), 4u);  // 2, 20, 21, 22
    // the window opened on another station refills the list: this station's marks are gone, and its
    // send says so instead of going to whatever is marked then
    ListaSMS::Recarregar(bancoSms());
    ListaSMS estacao3;
    estacao3.Carregar(bancoSms(), FiltroSMS::Todos);
    // Leaves one mark in the refilled table that estacao1 did not make, so a send going by the
    // table alone would pick up customer 21.
    EXPECT_EQ(estacao3.Marcar(bancoSms(), 20, true), QString());
    bool perdidos = false;
    EXPECT_TRUE(estacao1.Marcados(bancoSms(), &perdidos).empty());
    EXPECT_TRUE(perdidos);
    // perdidos is still true from the call before, so Marcados has to write false itself when
    // nothing was lost.
    EXPECT_EQ(estacao3.Marcados(bancoSms(), &perdidos).size(), 1u);
    EXPECT_FALSE(perdidos);
    for (QChar c : QStringLiteral("Az09 ()!#%*,./:;")) EXPECT_TRUE(CaractereAceito(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("ç?-@+\n")) EXPECT_FALSE(CaractereAceito(c)) << int(c.unicode());
}

TEST_F(Sms, ContaDaEstacaoComSenhaProtegida)
{
    QTemporaryDir dir;
    // Both variables are set before the first account call and stay until the last one, so that
    // writing and reading use the same temporary folder.
    qputenv("QVR_DATA_DIR", dir.path().toUtf8());
    qputenv("QVR_SETTINGS_DIR", dir.filePath(QStringLiteral("cfg")).toUtf8());
    ExecuteSQL(QStringLiteral("delete from parametros_sms where estacao = 9"), bancoSms());
    EXPECT_ANY_THROW(LerContaSMS(bancoSms(), 9));  // no account yet
    GravarContaSMS(bancoSms(), 9, QStringLiteral("loja@exemplo.com.br"), QStringLiteral("s3nh@"), QStringLiteral("778"));
    const QString guardada = ValorSQL(QStringLiteral("select senha from parametros_sms where estacao = 9"), {}, bancoSms()).toString();
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("enc:v1:")));
    EXPECT_FALSE(guardada.contains(QStringLiteral("s3nh@")));
    // The account's row exists by now, so what makes this fail is the address, which
    // GravarContaSMS does not take and which is kept in the settings.
    EXPECT_ANY_THROW(LerContaSMS(bancoSms(), 9));  // no gateway address
    platform::Settings::setValue(QStringLiteral("SMS"), QStringLiteral("Servidor"), conta.endereco);
    const ContaSMS c = LerContaSMS(bancoSms(), 9);
    // Unset before the checks, since the environment belongs to the whole process and later tests
    // would otherwise inherit a deleted folder.
    qunsetenv("QVR_DATA_DIR");
    qunsetenv("QVR_SETTINGS_DIR");
    // The stored form, checked above to differ from the typed password, is turned back into it on
    // reading.
    EXPECT_EQ(c.senha, QStringLiteral("s3nh@"));
    EXPECT_EQ(c.codigo, QStringLiteral("778"));
    EXPECT_EQ(c.endereco, conta.endereco);
}

}  // namespace
