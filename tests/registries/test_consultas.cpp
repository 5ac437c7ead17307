// The look-ups against local stand-ins: the public CNPJ service (line-per-field and compact JSON,
// the value rule, no name, 429, a time-out), the credit-bureau relay (the query's order and encoding,
// the password in no message nor file, both readers over the person and company answers) and the map's
// address.
#include "apoio.h"
#include "https_standin.h"
#include "test_certs.h"

#include "platform/segredos.h"
#include "platform/settings.h"
#include "registries/consultas/cnpj.h"
#include "registries/consultas/mapa.h"
#include "registries/consultas/spc.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <functional>

using namespace registries;

namespace {

// Runs the look-ups end to end against a local HTTPS server whose answers are queued in advance.
// SetUp starts the server and writes its address and CA file into the settings, so the look-ups
// reach it through their ordinary configuration. A test queues an answer, calls the look-up, then
// compares the returned fields, the messages told and the requests received. The answer has to be
// queued first because the look-up returns its result directly. The two bureau readers are also
// tested alone, on fixed XML with no server. The certificates come from one folder per process,
// used by server and client alike.
const qvrtest::TestCerts& certsConsultas()
{
    // The process id in the name keeps two test runs going at once out of each other's folder.
    // Being static, the name is built once and each call passes the same folder.
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-consultas-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

// Fixture that holds the server for one test. The server's certificate and the CA given to the
// look-ups come from the same set; with a CA from another set the TLS handshake would fail.
class Consultas : public apoio::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        qvrtest::StandinOptions o;
        o.certFile = certsConsultas().serverCert;
        o.keyFile = certsConsultas().serverKey;
        servidor = std::make_unique<qvrtest::HttpsStandin>(o);
        servidor->start();
        const QString ca = QString::fromStdString(certsConsultas().caCert);
        // Read after start(), so the address written to the settings is that of a running server.
        const QString base = QString::fromStdString(servidor->baseUrl());
        // Only the start of the address is configured. The look-up adds the rest: "/api/" becomes
        // "/api/v1/cnpj/11222333000181", and the relay's "/relay/" becomes
        // "/relay/spc/consulta.php?...".
        platform::Settings::setValue(kGrupoConsultaCNPJ, kChaveEnderecoCNPJ, base + QStringLiteral("/api/"));
        platform::Settings::setValue(kGrupoConsultaCNPJ, kChaveCACNPJ, ca);
        platform::Settings::setValue(kGrupoSPC, QStringLiteral("Endereco"), base + QStringLiteral("/relay/"));
        platform::Settings::setValue(kGrupoSPC, QStringLiteral("ArquivoCA"), ca);
    }
    void TearDown() override
    {
        // Reverse of SetUp: the server stops before the base fixture is taken down.
        servidor->stop();
        Base::TearDown();
    }
    // Queues one JSON answer for one coming request. With a delay the server holds the answer
    // back, which is how the time-out is provoked.
    void responder(int status, const std::string& corpo, std::chrono::milliseconds atraso = {})
    {
        qvrtest::StandinReply r;
        r.status = status;
        r.body = corpo;
        r.delay = atraso;
        r.headers = {{"Content-Type", "application/json"}};
        servidor->enqueue(r);
    }
    std::unique_ptr<qvrtest::HttpsStandin> servidor;
};

// Lower-case values, commas inside the name and the complement, and a dotted CEP exercise the
// value rule. It has no "cnpj" field, so there is no number to compare with the one asked, and the
// answer is accepted for whichever CNPJ a test asks.
const std::string kCnpjLinhas = "{\n  \"nome\": \"Empresa Teste, Ltda\",\n  \"tipo\": \"MATRIZ\",\n  \"abertura\": \"01/02/2003\",\n"
                                "  \"fantasia\": \"teste\",\n  \"logradouro\": \"rua das flores\",\n  \"numero\": \"10\",\n"
                                "  \"complemento\": \"sala 1, fundos\",\n  \"bairro\": \"centro\",\n  \"municipio\": \"sao paulo\",\n"
                                "  \"uf\": \"SP\",\n  \"cep\": \"01.001-000\",\n  \"situacao\": \"ATIVA\",\n"
                                "  \"email\": \"a@b.com\",\n  \"telefone\": \"(11) 3333-4444\"\n}";

TEST_F(Consultas, CnpjAnswersOneFieldALineOrCompactWithTheValueRule)
{
    // the compact answer names the CNPJ asked, as the service may
    const std::string compacto =
        "{\"cnpj\":\"11.222.333/0001-81\",\"nome\":\"Compacta, SA\",\"cep\":\"12.345-678\",\"complemento\":\"a,b\",\"uf\":\"RJ\"}";
    for (const std::string& corpo : {kCnpjLinhas, compacto}) {
        responder(200, corpo);
        const auto d = ConsultarCNPJ(QStringLiteral("11.222.333/0001-81"));
        // The text after << is evaluated only when the assertion fails, so on success the messages
        // are still there to be compared below.
        ASSERT_TRUE(d) << mensagens().join(QLatin1Char('|')).toStdString();
        // The mask has to go, since the slash in 11.222.333/0001-81 would split the path.
        EXPECT_EQ(servidor->requests().back().target, "/api/v1/cnpj/11222333000181");
        // Reading mensagens() also empties it; otherwise the second pass of the loop would find
        // the notice twice.
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Essa consulta não é a \"oficial\" pode ser que exista dados divergentes.")});
        if (corpo == compacto) {
            EXPECT_EQ(d->nome, QStringLiteral("COMPACTA SA"));
            EXPECT_EQ(d->cep, QStringLiteral("12345-678"));
            // A comma is dropped, not turned into a space: "a,b" gives "AB", while "sala 1,
            // fundos" keeps the space it already had.
            EXPECT_EQ(d->complemento, QStringLiteral("AB"));
        } else {
            EXPECT_EQ(d->nome, QStringLiteral("EMPRESA TESTE LTDA"));
            EXPECT_EQ(d->complemento, QStringLiteral("SALA 1 FUNDOS"));
            EXPECT_EQ(d->cep, QStringLiteral("01001-000"));
            EXPECT_EQ(d->municipio, QStringLiteral("SAO PAULO"));
            // The full stop stays in an e-mail, though the CEP loses its own: "01.001-000" becomes
            // "01001-000".
            EXPECT_EQ(d->email, QStringLiteral("A@B.COM"));
            // Campos() gives the street under "endereco", while the service calls it "logradouro".
            EXPECT_EQ(d->Campos().value(QStringLiteral("endereco")).toString(), QStringLiteral("RUA DAS FLORES"));
        }
    }
}

TEST_F(Consultas, CnpjFailuresAreToldAndGiveNothing)
{
    // One second, so that the last case, answered after 3000 ms, runs out of time without making
    // the test long.
    platform::Settings::setValue(kGrupoConsultaCNPJ, QStringLiteral("SegundosLimite"), 1);
    // Only the start of each message is compared, so what follows the prefix, such as the error's
    // own detail, is left open. The first case shows that a 200 with valid JSON but no name counts
    // as not found.
    const struct { int status; std::string corpo; int atrasoMs; const char* inicio; } casos[] = {
        {200, "{\"tipo\":\"MATRIZ\"}", 0, "CNPJ não encontrado, verifique!\rEssa consulta não é a \"oficial\""},
        {429, "{}", 0, "Você excedeu o máximo de 3 consultas por minuto. Tente novamente mais tarde."},
        {500, "", 0, "Ocorreu o seguinte erro ao consultar o CNPJ: \r\n"},
        {200, "não é json", 0, "Ocorreu o seguinte erro ao consultar o CNPJ: \r\n"},
        // an answer about another company (meant for another request) would fill this customer with it
        {200, "{\"cnpj\":\"99.888.777/0001-66\",\"nome\":\"Outra Empresa\"}", 0,
         "Ocorreu o seguinte erro ao consultar o CNPJ: \r\nA resposta do serviço é do CNPJ 99.888.777/0001-66, não do consultado"},
        {200, kCnpjLinhas, 3000, "Ocorreu o seguinte erro ao consultar o CNPJ: \r\no servidor não respondeu a tempo"},
    };
    for (const auto& k : casos) {
        responder(k.status, k.corpo, std::chrono::milliseconds(k.atrasoMs));
        EXPECT_FALSE(ConsultarCNPJ(QStringLiteral("11222333000181")));
        const QStringList m = mensagens();
        // ASSERT and not EXPECT, because the next line reads m[0].
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m[0].startsWith(QString::fromUtf8(k.inicio))) << m[0].toStdString();
    }
    EXPECT_FALSE(ConsultarCNPJ(QStringLiteral("  .   .   /    -  ")));  // blank: no request, no message
    EXPECT_TRUE(mensagens().isEmpty());
    // Raises the limit again, so the one second does not stay in the settings.
    platform::Settings::setValue(kGrupoConsultaCNPJ, QStringLiteral("SegundosLimite"), 10);
}

// Tag names are matched with their case, as XML requires, so the odd "infoRMANTE" has to stay as
// it is. The values are chosen to tell results apart: two cheque rows with quantities 2 and 3, and
// two debts of which one has a blank informant.
const char kSpcPessoa[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<RESPOSTA>
 <RESPOSTA-RETORNO><STATUS-RESPOSTA>0</STATUS-RESPOSTA></RESPOSTA-RETORNO>
 <REGISTRO-ACSP-CHQ>
  <CHQ-250-SINTESE-PF><CHQ-250-DADOS><CHQ-250-NOME>JOSE DA SILVA</CHQ-250-NOME><CHQ-250-CPF>52998224725</CHQ-250-CPF>
   <CHQ-250-NASCIMENTO>5031980</CHQ-250-NASCIMENTO><CHQ-251-MAE>MARIA</CHQ-251-MAE><CHQ-250-TITULO>123</CHQ-250-TITULO></CHQ-250-DADOS></CHQ-250-SINTESE-PF>
  <CHQ-242-DEVOLUCAO>
   <CHQ-242-CCF-BACEN><CHQ-242-BANCO>001</CHQ-242-BANCO><CHQ-242-AGENCIA>1234</CHQ-242-AGENCIA><CHQ-242-ULTIMO12>20250110</CHQ-242-ULTIMO12><CHQ-242-MOTIVO12>2</CHQ-242-MOTIVO12></CHQ-242-CCF-BACEN>
   <CHQ-242-CCF-BACEN><CHQ-242-BANCO>237</CHQ-242-BANCO><CHQ-242-AGENCIA>55</CHQ-242-AGENCIA><CHQ-242-ULTIMO12>20250211</CHQ-242-ULTIMO12><CHQ-242-MOTIVO12>3</CHQ-242-MOTIVO12></CHQ-242-CCF-BACEN>
  </CHQ-242-DEVOLUCAO>
 </REGISTRO-ACSP-CHQ>
 <REGISTRO-ACSP-SPC>
  <SPC-122-DADOS>
   <SPC-125-DEBITO><SPC-125-infoRMANTE>LOJA A</SPC-125-infoRMANTE><SPC-125-CONTRATO>C1</SPC-125-CONTRATO><SPC-125-OCORRENCIA>20240315</SPC-125-OCORRENCIA><SPC-125-DISPONIVEL>20240401</SPC-125-DISPONIVEL><SPC-125-VALOR>12345</SPC-125-VALOR></SPC-125-DEBITO>
   <SPC-125-DEBITO><SPC-125-infoRMANTE>  </SPC-125-infoRMANTE><SPC-125-VALOR>1</SPC-125-VALOR></SPC-125-DEBITO>
  </SPC-122-DADOS>
 </REGISTRO-ACSP-SPC>
</RESPOSTA>)";

// Unlike the person's answer, this one carries no status block and is still read. The second
// JUR-016-ESTADO-SP has an empty type, to show that such a row is skipped.
const char kSpcEmpresa[] = R"(<RESPOSTA><REGISTRO-ACSP-JUR>
 <JUR-005-SINTESE><JUR-005-CNPJ>11222333000181</JUR-005-CNPJ><JUR-005-RAZAO>EMPRESA X</JUR-005-RAZAO><JUR-005-CIDADE>CAMPINAS</JUR-005-CIDADE><JUR-005-UF>SP</JUR-005-UF><JUR-005-FUNDACAO>19990102</JUR-005-FUNDACAO><JUR-005-SITUACAO>I</JUR-005-SITUACAO></JUR-005-SINTESE>
 <JUR-002-RM-ATIVIDADE><JUR-002-CODIGO>47</JUR-002-CODIGO><JUR-002-DESCRICAO>VAREJO</JUR-002-DESCRICAO></JUR-002-RM-ATIVIDADE>
 <JUR-016-DESABONOS><JUR-015-TOTAIS><JUR-015-TP-TOTAL>1</JUR-015-TP-TOTAL><JUR-015-VLACUMULADO>150000</JUR-015-VLACUMULADO></JUR-015-TOTAIS>
  <JUR-016-ESTADO-SP><JUR-016-TIPO>PROTESTO</JUR-016-TIPO><JUR-016-DATA>20240102</JUR-016-DATA><JUR-017-CREDOR>BANCO Y</JUR-017-CREDOR><JUR-016-VALOR>150000</JUR-016-VALOR></JUR-016-ESTADO-SP>
  <JUR-016-ESTADO-SP><JUR-016-TIPO></JUR-016-TIPO></JUR-016-ESTADO-SP></JUR-016-DESABONOS>
 <JUR-026-CONSULTA><JUR-026-TOTAIS><JUR-027-PASSAGEM><JUR-027-infoRMANTE>LOJA B</JUR-027-infoRMANTE><JUR-027-DATA>20240505</JUR-027-DATA></JUR-027-PASSAGEM></JUR-026-TOTAIS></JUR-026-CONSULTA>
</REGISTRO-ACSP-JUR></RESPOSTA>)";

// A plain TEST, without the fixture: the readers take bytes and return a structure, with no
// server, settings or database.
TEST(SpcLeitores, PersonAndCompanyAnswers)
{
    const RespostaSPC p = LerSPCPessoa(QByteArray(kSpcPessoa));
    ASSERT_TRUE(p.lida);
    EXPECT_EQ(p.nome, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(p.nascimento, QDate(1980, 3, 5));  // seven digits, one-digit day
    ASSERT_EQ(p.debitos.size(), 1);               // the empty informant skipped
    // Amounts come as whole cents: 12345 is 123.45.
    EXPECT_EQ(p.debitos[0].valor, Decimal::fromString(u"123.45"));
    // This date comes year first, 20240315, unlike the birth date above, which comes day first.
    EXPECT_EQ(p.debitos[0].debito, QDate(2024, 3, 15));
    // Counts the rows kept, not those received: two debts came and one was skipped.
    EXPECT_EQ(p.resumoSCPC.texto, QStringLiteral("1 Pendencias"));
    EXPECT_TRUE(p.resumoSCPC.vermelho);
    EXPECT_EQ(p.chequesCCF.size(), 2);
    // The sum of the rows' quantities, 2 + 3 = 5, and not the number of rows, which is 2.
    EXPECT_EQ(p.resumoCCF.texto, QStringLiteral("5 OCORRÊNCIA(S)"));
    // The answer has no section for this, so the summary says so in words, not in red, and is
    // marked not visible.
    EXPECT_EQ(p.resumoAnteriores.texto, QStringLiteral("NADA CONSTA"));
    EXPECT_FALSE(p.resumoAnteriores.vermelho);
    EXPECT_FALSE(p.resumoAnteriores.visivel);

    const RespostaSPC e = LerSPCEmpresa(QByteArray(kSpcEmpresa));
    // The kind of document is put before the bare digits.
    EXPECT_EQ(e.documento, QStringLiteral("CNPJ11222333000181"));
    EXPECT_EQ(e.cidade, QStringLiteral("CAMPINAS/SP"));
    EXPECT_EQ(e.condicao, QStringLiteral("INIBIDO"));
    EXPECT_EQ(e.fundacao, QDate(1999, 1, 2));
    EXPECT_EQ(e.ramoAtividade, QStringLiteral("47 - VAREJO"));
    // Text for display, with Brazilian separators: 150000 cents become "1.500,00".
    EXPECT_EQ(e.totalDesabonos, QStringLiteral("1.500,00"));
    ASSERT_EQ(e.desabonos.size(), 1);
    EXPECT_EQ(e.resumoDesabonos.texto, QStringLiteral("1 OCORRÊNCIA(S)"));
    EXPECT_EQ(e.resumoSustados.texto, QStringLiteral("NADA CONSTA"));  // no stopped-cheques section
    EXPECT_FALSE(e.resumoSustados.visivel);
    EXPECT_EQ(e.anteriores.size(), 1);
    EXPECT_EQ(e.resumoAnteriores.texto, QStringLiteral("CONSTAM infoRMAÇÕES"));

    // The status comes with spaces around the 9 and must be recognised all the same; the bureau's
    // own text is then handed on in mensagemStatus9.
    const RespostaSPC nove = LerSPCPessoa(
        "<RESPOSTA><RESPOSTA-RETORNO><STATUS-RESPOSTA> 9 </STATUS-RESPOSTA><MENSAGEM-RESPOSTA>CODIGO INVALIDO</MENSAGEM-RESPOSTA>"
        "</RESPOSTA-RETORNO></RESPOSTA>");
    EXPECT_EQ(nove.mensagemStatus9, QStringLiteral("CODIGO INVALIDO"));
    // An answer that declares a document type with an entity is reported as not read.
    EXPECT_FALSE(LerSPCPessoa("<!DOCTYPE x [<!ENTITY a \"b\">]><RESPOSTA/>").lida);
}

TEST_F(Consultas, RelayQueryInOrderEncodedAndThePasswordNowhere)
{
    // The @, the space and the & all need encoding. A bare & would end PASS and begin another
    // parameter.
    const QString senha = QStringLiteral("s3nh@ &x");
    // The password is stored protected, yet the request below must carry the real one, so the
    // look-up has to recover it. If station 3 already has a row, the conflict clause replaces its
    // password, which the expected query depends on.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_spc (estacao, codigo_acesso, senha_acesso, codigo_consulta) VALUES "
                                       "(3, 'U1', :pS, '757') ON CONFLICT (estacao) DO UPDATE SET senha_acesso = excluded.senha_acesso"),
                        {{QStringLiteral(":pS"), platform::Segredos::proteger(senha)}}, db());
    ConsultaSPC spc(db(), 3);
    // An answer left by an earlier test or run must not pass for this one in the file checks
    // below.
    QFile::remove(ConsultaSPC::ArquivoResposta());
    // The first member is false for a person (CPF) and true for a company (CNPJ); then come the
    // document, the name and the birth date.
    EntradaSPC e{false, QStringLiteral("529.982.247-25"), QStringLiteral("JOÃO DA SILVA"), QStringLiteral("05/03/1980")};
    servidor->enqueue(qvrtest::StandinReply::soap(kSpcPessoa));
    const auto r = spc.Consultar(e);
    ASSERT_TRUE(r) << mensagens().join(QLatin1Char('|')).toStdString();
    // Besides the order, this fixes the form of each value: JOÃO loses its accent, 05/03/1980
    // becomes 05031980, the CPF loses its mask, and a space is sent as %20, not as a plus sign.
    EXPECT_EQ(servidor->requests().back().target,
              "/relay/spc/consulta.php?COD=U1&PASS=s3nh%40%20%26x&CONSULT=757&NOME=JOAO%20DA%20SILVA&NASC=05031980&DOC=52998224725");
    EXPECT_EQ(servidor->requests().back().header("Content-Type"), "application/x-www-form-urlencoded");
    QFile f(ConsultaSPC::ArquivoResposta());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds a person's credit record, so neither the group nor others may read it, nor
    // others write it. The mask keeps just those three bits, and none may be set.
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther), QFileDevice::Permissions());
    EXPECT_FALSE(f.readAll().contains(senha.toUtf8()));
    // redone twice: the same rows, not doubled
    for (int i = 0; i < 2; ++i) EXPECT_EQ(spc.Refazer(false)->debitos.size(), 1);
    // a refused request: the result area stays empty, the message names no password
    qvrtest::StandinReply falha;
    falha.status = 403;
    servidor->enqueue(falha);
    EXPECT_FALSE(spc.Consultar(e));
    const QStringList m = mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("Não foi possível efetuar a consulta, tente novamente!\r")));
    // Searches for the part before the @, which is the same in the plain password and in its
    // encoded form s3nh%40..., so either would be found.
    EXPECT_FALSE(m[0].contains(QStringLiteral("s3nh")));
    EXPECT_TRUE(m[0].contains(QStringLiteral("****")));
    // invalid inputs send nothing
    const std::size_t antes = servidor->requestCount();
    // Each case fails on one check. 111.111.111-12 is wrong only in its last digit, which works
    // out at 1; the last CNPJ is valid, so the name made of one space gets as far as its own
    // check.
    const struct { EntradaSPC e; const char* msg; } invalidos[] = {
        {{false, QStringLiteral("111.111.111-12"), QStringLiteral("X"), {}}, "O CPF informado não é válido"},
        {{true, QString(), QStringLiteral("X"), {}}, "CNPJ Tem que ser Preenchido para Consultar"},
        {{true, QStringLiteral("11.222.333/0001-00"), QStringLiteral("X"), {}}, "O CNPJ informado não é válido"},
        {{true, QStringLiteral("11.222.333/0001-81"), QStringLiteral(" "), {}}, "Razão Social deve Ser Preenchida para Está Consulta"},
    };
    for (const auto& k : invalidos) {
        EXPECT_FALSE(spc.Consultar(k.e));
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(k.msg)});
    }
    // The messages alone would not show whether a request had gone out before the refusal.
    EXPECT_EQ(servidor->requestCount(), antes);
}

// An answer that names another person or company than the one asked (a relay mixing two queries)
// is refused and shows nothing, the last answer kept for "Refazer"; it was shown, and kept, as this
// customer's record. The bureau's own padding of the number with zeros is the same document.
TEST_F(Consultas, SpcAnswerAboutAnotherDocumentIsRefused)
{
    // The password does not matter here, so a row already present for station 3 is left as it is.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_spc (estacao, codigo_acesso, senha_acesso, codigo_consulta) VALUES "
                                       "(3, 'U1', 'x', '757') ON CONFLICT (estacao) DO NOTHING"),
                        db());
    ConsultaSPC spc(db(), 3);
    QFile::remove(ConsultaSPC::ArquivoResposta());
    QByteArray preenchido(kSpcPessoa);
    // Pads the 11 digits of the CPF to 14 with three zeros, in a copy of the answer.
    preenchido.replace("<CHQ-250-CPF>52998224725", "<CHQ-250-CPF>00052998224725");
    servidor->enqueue(qvrtest::StandinReply::soap(preenchido.toStdString()));
    // Sets the answer that must survive the refusals below. The name asked, JOSE, differs from the
    // one answered, so the match rests on the document.
    ASSERT_TRUE(spc.Consultar({false, QStringLiteral("529.982.247-25"), QStringLiteral("JOSE"), {}}))
        << mensagens().join(QLatin1Char('|')).toStdString();
    // Discards what the accepted look-up told, so the loop compares only the refusals.
    mensagens();
    // Both documents asked are valid; otherwise the input checks would refuse them before any
    // request was sent.
    const struct {
        EntradaSPC e;
        const char* resposta;
        const char* respondido;
        const char* consultado;
    } outros[] = {
        {{false, QStringLiteral("111.444.777-35"), QStringLiteral("ANA"), {}}, kSpcPessoa, "52998224725", "11144477735"},
        {{true, QStringLiteral("11.444.777/0001-61"), QStringLiteral("EMPRESA Y"), {}}, kSpcEmpresa, "11222333000181",
         "11444777000161"},
    };
    for (const auto& o : outros) {
        SCOPED_TRACE(o.consultado);
        servidor->enqueue(qvrtest::StandinReply::soap(o.resposta));
        EXPECT_FALSE(spc.Consultar(o.e));
        EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Não foi possível efetuar a consulta, tente novamente!\rA resposta é do "
                                                          "documento %1, e não do consultado (%2).")
                                               .arg(QLatin1String(o.respondido), QLatin1String(o.consultado))});
        // Refazer reads the kept answer again. Still finding JOSE DA SILVA shows that the refused
        // answer did not overwrite it, after the company look-up too.
        EXPECT_EQ(spc.Refazer(false)->nome, QStringLiteral("JOSE DA SILVA"));
    }
}

// An answer that cannot be kept (a folder in the file's place) is told by the file and what to check.
TEST_F(Consultas, SpcAnswerThatCannotBeKeptIsTold)
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_spc (estacao, codigo_acesso, senha_acesso, codigo_consulta) VALUES "
                                       "(3, 'U1', 'x', '757') ON CONFLICT (estacao) DO NOTHING"),
                        db());
    ConsultaSPC spc(db(), 3);
    QFile::remove(ConsultaSPC::ArquivoResposta());
    // A folder cannot be made where a file stands, hence the removal just before. With the folder
    // there, opening the path for writing fails.
    ASSERT_TRUE(QDir().mkpath(ConsultaSPC::ArquivoResposta()));
    servidor->enqueue(qvrtest::StandinReply::soap(kSpcPessoa));
    // The answer is good and about the right person, but the look-up gives nothing when it cannot
    // be kept.
    EXPECT_FALSE(spc.Consultar({false, QStringLiteral("529.982.247-25"), QStringLiteral("JOSE"), {}}));
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Não foi possível efetuar a consulta, tente novamente!\rA resposta não foi gravada. "
                                                      "Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há "
                                                      "permissão de gravação nela e espaço livre no disco.")
                                           .arg(ConsultaSPC::ArquivoResposta())});
    // QFile::remove does not delete a folder, and one left here would make later look-ups fail to
    // keep their answers.
    QDir(ConsultaSPC::ArquivoResposta()).removeRecursively();
}

TEST_F(Consultas, MapAddressIsPercentEncoded)
{
    EXPECT_EQ(EnderecoMapa(QStringLiteral("SAO PAULO"), QStringLiteral("SP"), QStringLiteral("RUA DAS FLORES"), QStringLiteral("10")),
              QStringLiteral("SAO PAULO,SP,RUA DAS FLORES,10"));
    // Without a street the number is left out too, as it would mean nothing alone.
    EXPECT_EQ(EnderecoMapa(QStringLiteral("SANTOS"), QStringLiteral("SP"), QString(), QStringLiteral("10")), QStringLiteral("SANTOS,SP"));
    const QUrl u = UrlMapa(QStringLiteral("file:///opt/mapa/mapa.html?Address={endereco}"), QStringLiteral("SÃO PAULO,SP,RUA A & B,1"));
    // The & must become %26, or it would end the Address parameter. The commas stay as they are,
    // and Ã goes out as its two UTF-8 bytes, C3 83.
    EXPECT_EQ(u.toString(QUrl::FullyEncoded), QStringLiteral("file:///opt/mapa/mapa.html?Address=S%C3%83O%20PAULO,SP,RUA%20A%20%26%20B,1"));
    QUrl aberta;
    // Replaces the opener, so the test captures the address and no browser starts. AbrirMapa
    // returns true here, as the opener does.
    AbridorMapa() = [&](const QUrl& x) { aberta = x; return true; };
    platform::Settings::setValue(kGrupoMapa, kChaveModeloMapa, QStringLiteral("https://mapas.exemplo/?q={endereco}"));
    EXPECT_TRUE(AbrirMapa({{QStringLiteral("nome_cidade"), QStringLiteral("RIO CLARO")}, {QStringLiteral("nome_estado"), QStringLiteral("SP")}}));
    EXPECT_EQ(aberta.toString(QUrl::FullyEncoded), QStringLiteral("https://mapas.exemplo/?q=RIO%20CLARO,SP"));
    platform::Settings::setValue(kGrupoMapa, kChaveModeloMapa, QString());
    EXPECT_FALSE(AbrirMapa({}));
    EXPECT_EQ(mensagens().size(), 1);
    // The lambda refers to the local "aberta", so it must not stay installed after the test ends.
    AbridorMapa() = nullptr;
}

// With no box installed the look-ups tell through the interlocutor handed to them: the CNPJ found
// (with the notice that the service is not the official one), the service's refusal, a bureau input
// refused before any request, a map with no address configured.
TEST_F(Consultas, ToldThroughTheGivenInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    // Takes away the box set up by the base fixture, leaving the interlocutor as the one to be
    // told.
    caixas.reset();
    platform::InterlocutorRoteiro quem;
    ConsultaSPC spc(db(), 3);
    // The bureau look-up is given the interlocutor beforehand, the other two as an argument.
    // "quem" is declared before "spc" and so outlives it.
    spc.usarInterlocutor(quem);
    platform::Settings::setValue(kGrupoMapa, kChaveModeloMapa, QString());
    // Taken once, before the loop, so the expected request counts run on from case to case: 1, 2,
    // then 2 again for the two that send nothing.
    const std::size_t antes = servidor->requestCount();
    struct Caso {
        const char* nome;
        int status;  // the CNPJ service's answer queued first; 0: none
        std::function<bool()> acao;
        apoio::Falas falas;
        bool feito;
        std::size_t pedidos;  // requests the stand-in has received by then
    } casos[] = {
        {"CNPJ encontrado", 200, [&] { return ConsultarCNPJ(QStringLiteral("11.222.333/0001-81"), quem).has_value(); },
         {{Tipo::Aviso, QStringLiteral("Essa consulta não é a \"oficial\" pode ser que exista dados divergentes.")}}, true, 1},
        {"CNPJ, consultas demais", 429, [&] { return ConsultarCNPJ(QStringLiteral("11222333000181"), quem).has_value(); },
         {{Tipo::Erro, QStringLiteral("Você excedeu o máximo de 3 consultas por minuto. Tente novamente mais tarde.")}}, false, 2},
        {"SPC, CPF inválido", 0, [&] { return spc.Consultar({false, QStringLiteral("111.111.111-12"), QStringLiteral("X"), {}}).has_value(); },
         {{Tipo::Alerta, QStringLiteral("O CPF informado não é válido")}}, false, 2},
        {"mapa sem endereço", 0, [&] { return AbrirMapa({{QStringLiteral("nome_cidade"), QStringLiteral("SANTOS")}}, quem); },
         {{Tipo::Alerta, QStringLiteral("O endereço do mapa não está configurado (Mapa/ModeloEndereco).")}}, false, 2},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        quem.limpar();
        // Nothing is queued for a case that sends no request, since an unused answer would be left
        // for a later one.
        if (k.status) responder(k.status, k.status == 200 ? kCnpjLinhas : "{}");
        EXPECT_EQ(k.acao(), k.feito);
        EXPECT_EQ(apoio::falas(quem), k.falas);
        EXPECT_EQ(servidor->requestCount() - antes, k.pedidos);
    }
}

}  // namespace
