// The popular-pharmacy programme at its stand-in: the RPC/encoded wire (multi-reference objects,
// arrays), the request's figures and refusals, the confirmation only with the sale's number (a
// refusal writes no row, a failed row is told), the reversal codes, the coupon's bytes on the
// capture printer, and no password in what the user reads.
#include "apoio_farmacia.h"
#include "pharmacy/farmaciapopular/autorizacao_fp.h"
#include "pharmacy/farmaciapopular/estorno_fp.h"
#include "platform/printers.h"
#include "platform/rawprinter.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "support/farmacia/standin_fp.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/testdb.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace farmacia::popular;

using namespace farmaciatest;

namespace {


// The "today" handed to the code under test instead of the clock, so the expected dates are
// constants: ten days before it is 30/11/2026, and the confirmed row carries 2026-12-10.
const QDate kHoje(2026, 12, 10);

class Popular : public ::testing::Test {
protected:
    void SetUp() override
    {
        servico.credenciais(QStringLiteral("farm01"), QStringLiteral("fp-senha"));
        servico.start();
        platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("FPHomologacao"), servico.url());
        platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("FPCnpjTeste"), QStringLiteral("99888777000166"));
        // the station-signature program: its arguments back
        programa = pasta.filePath(QStringLiteral("assina.sh"));
        // A shell script in place of the signature program. It prints its six arguments between
        // bars, with blanks at both ends, so a test can see which arguments were passed, in which
        // order, and that the output is trimmed before it is sent.
        QFile f(programa);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\necho \"  DNA|$1|$2|$3|$4|$5|$6  \"\n");
        f.close();
        // A file created by QFile is not executable. setPermissions replaces the whole set of
        // permissions, so reading and writing are listed again beside execution.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        platform::Settings::setValue(QStringLiteral("Farmacia"), QStringLiteral("FPProgramaAssinatura"), programa);
        // The rows with fixed keys are removed before being inserted again, or a second test would
        // collide with the first. Emptying the counter makes the first request of each test take
        // code 1, which the request test expects.
        sql(QStringLiteral("DELETE FROM farmacia_popular; DELETE FROM farmacia_popular_contador; "
                           "DELETE FROM parametros_nota WHERE estacao = 91; DELETE FROM vendas2 WHERE numero = 4321; "
                           "DELETE FROM vendas1 WHERE numero = 4321; DELETE FROM vendedores WHERE codigo IN (9101, 9102)"));
        sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, farmaciapopular_modo, farmaciapopular_usuario, "
                           "farmaciapopular_senha) VALUES (91, 2, '11.222.333/0001-81', 'H', ' farm01 ', :s)"),
            {{QStringLiteral(":s"), platform::Segredos::proteger(QStringLiteral("fp-senha"))}});
        // Two sellers with the same password: 9101 can make a request, while 9102 has no CPF and
        // serves the refusal case.
        sql(QStringLiteral("INSERT INTO vendedores (codigo, nome, cpf, senhafp) VALUES (9101, 'ANA', '529.982.247-25', :s), "
                           "(9102, 'SEM CPF', NULL, :s)"),
            {{QStringLiteral(":s"), platform::Segredos::proteger(QStringLiteral("vend-1"))}});
    }

    // A request that passes every check, which the tests then spoil one field at a time. The
    // patient's CPF has punctuation and the CRM has blanks, so the tests also show that both are
    // cleaned before they go on the wire.
    Solicitacao solicitacao()
    {
        Solicitacao s;
        s.estacao = 91;
        s.loja = 2;
        s.codigoVendedor = 9101;
        s.cpfPaciente = QStringLiteral("111.444.777-35");
        s.crm = QStringLiteral(" 12345 ");
        s.ufCrm = QStringLiteral("SP");
        s.dataReceita = kHoje.addDays(-10);
        ItemSolicitacao a;
        a.codigoBarra = QStringLiteral("7891234567895");
        // Two units and 60 tablets are separate figures: the price is divided by the units, and
        // the reversal gives back tablets. With valorFp at 24.00 for the whole item, each unit
        // costs 12.00.
        a.qtd = Decimal::fromInt(2);
        a.comprimidos = Decimal::fromInt(60);
        a.prescrita = Decimal::fromInt(60);
        a.valorFp = Decimal::fromString(u"24.00");
        ItemSolicitacao b = a;
        b.codigoBarra = QStringLiteral("7890000000017");
        s.itens = {a, b};
        return s;
    }

    ClienteFP cliente() { return ClienteFP(EnderecoDoModo(QStringLiteral("H"))); }

    qvrtest::StandinFP servico;
    // Holds the signature script, and is deleted with it when the test ends.
    QTemporaryDir pasta;
    QString programa;
};

// Encodes a call, checks pieces of the XML, then decodes it and expects the same values back, so
// the writer and the reader are tested against each other and against fixed text.
TEST(FioRpc, ObjetosPorReferenciaEListas)
{
    // The ampersand and the angle brackets are reserved in XML: they must be escaped when written
    // and come back unchanged when read.
    const ObjetoFP m1 = ObjetoFP(QStringLiteral("MedicamentoDTO")).texto(QStringLiteral("coCodigoBarra"), QStringLiteral("789 & <1>"))
                            .numero(QStringLiteral("qtSolicitada"), Decimal::fromString(u"30"));
    const ObjetoFP m2 = ObjetoFP(QStringLiteral("MedicamentoDTO")).texto(QStringLiteral("coCodigoBarra"), QStringLiteral("790"));
    // nuCnpj is left unset here. The wire must still carry it, marked as nil, and the decoder must
    // report it as absent rather than as an empty text.
    const ObjetoFP in0 = ObjetoFP(QStringLiteral("EstornoDTO")).lista(QStringLiteral("arrMedicamentoDTO"), {m1, m2})
                             .texto(QStringLiteral("nuAutorizacao"), QStringLiteral("A1"));
    const ObjetoFP in1 = ObjetoFP(QStringLiteral("UsuarioFarmaciaDTO")).texto(QStringLiteral("usuarioFarmacia"), QStringLiteral("u"));
    const QByteArray b = CodificarChamada(QStringLiteral("urn:x"), QStringLiteral("executarEstorno"), in0, in1);
    // Objects are numbered in the order they are reached: in0 is id0, its two medicines are id1
    // and id2, and so in1 is id3. Each piece is looked for by itself, and a failure prints the
    // piece and the whole envelope.
    for (const char* trecho : {"<ns1:executarEstorno soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><in0 href=\"#id0\"/>"
                               "<in1 href=\"#id3\"/></ns1:executarEstorno>",
                               "<multiRef id=\"id0\" soapenc:root=\"0\"", "xsi:type=\"ns1:EstornoDTO\"",
                               "<arrMedicamentoDTO xsi:type=\"soapenc:Array\" soapenc:arrayType=\"ns1:MedicamentoDTO[2]\">"
                               "<item href=\"#id1\"/><item href=\"#id2\"/></arrMedicamentoDTO>",
                               "<coCodigoBarra xsi:type=\"xsd:string\">789 &amp; &lt;1&gt;</coCodigoBarra>",
                               "<qtSolicitada xsi:type=\"xsd:double\">30</qtSolicitada>",
                               "<nuCnpj xsi:type=\"xsd:string\" xsi:nil=\"true\"/>"})
        EXPECT_TRUE(b.contains(trecho)) << trecho << "\n" << b.toStdString();
    const auto [op, args] = DecodificarChamada(b);
    EXPECT_EQ(op, QStringLiteral("executarEstorno"));
    // ASSERT and not EXPECT, because the lines below index the list and would read past its end if
    // it were empty.
    ASSERT_EQ(args.first.lista(QStringLiteral("arrMedicamentoDTO")).size(), 2);
    EXPECT_EQ(args.first.lista(QStringLiteral("arrMedicamentoDTO"))[0].texto(QStringLiteral("coCodigoBarra")), QStringLiteral("789 & <1>"));
    EXPECT_EQ(args.first.lista(QStringLiteral("arrMedicamentoDTO"))[0].numero(QStringLiteral("qtSolicitada")), Decimal::fromInt(30));
    EXPECT_FALSE(args.first.tem(QStringLiteral("nuCnpj")));
    EXPECT_EQ(args.second.texto(QStringLiteral("usuarioFarmacia")), QStringLiteral("u"));
    // a fault is an error, not an answer
    EXPECT_THROW(DecodificarResposta("<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><e:Fault>"
                                     "<faultstring>x</faultstring></e:Fault></e:Body></e:Envelope>",
                                     QStringLiteral("executarEstorno"), QStringLiteral("ConfirmacaoEstornoDTO")),
                 ECodificacaoFP);
}

TEST(DataReceita, CentoEOitentaDias)
{
    // The limit is inclusive: with today at 10/12/2026, a prescription of 13/06/2026 (180 days)
    // passes and one of 12/06/2026 (181 days) is refused. A date not filled in yields two
    // messages, not one.
    EXPECT_TRUE(RecusasDataReceita(kHoje.addDays(-180), kHoje).isEmpty());
    EXPECT_EQ(RecusasDataReceita(kHoje.addDays(-181), kHoje), QStringList{QStringLiteral("A Data da Receita não pode Superar 180 Dias!")});
    EXPECT_EQ(RecusasDataReceita(QDate(), kHoje).size(), 2);
}

// With no address of the programme's service the station is told where it goes.
TEST_F(Popular, SemEnderecoDizOnde)
{
    // Undoes just this key of what SetUp saved, so the missing address is the one thing wrong.
    platform::Settings::remove(QStringLiteral("Farmacia"), QStringLiteral("FPHomologacao"));
    try {
        EnderecoDoModo(QStringLiteral("H"));
        // Without this line a call that throws nothing would let the test pass. The other try
        // blocks of this file do the same.
        ADD_FAILURE() << "sem endereço";
    } catch (const EServicoFP& e) {
        // The message must name the key, the group and the settings file of this station, so the
        // file name is taken from Settings and not written here.
        EXPECT_EQ(e.Message(), QStringLiteral("O endereço do serviço Farmácia Popular de homologação não está configurado: é a "
                                              "chave \"FPHomologacao\" do grupo \"Farmacia\" das configurações desta estação (%1).")
                                   .arg(platform::Settings::fileName()));
    }
}

TEST_F(Popular, SolicitacaoComFigurasEAssinatura)
{
    ClienteFP c = cliente();
    // Refuses the second medicine alone: the request as a whole is still authorised, and each item
    // has to show its own outcome.
    servico.recusarMedicamento(QStringLiteral("7890000000017"));
    Solicitacao s = solicitacao();
    Solicitar(conexao(), c, s, kHoje);
    EXPECT_TRUE(s.autorizada);
    EXPECT_EQ(s.nuAutorizacao, QStringLiteral("0000123"));
    EXPECT_EQ(s.coSolicitacao, QStringLiteral("1"));
    EXPECT_EQ(s.itens[0].autorizacao, QStringLiteral("Pré Autorizado"));
    EXPECT_EQ(s.itens[1].autorizacao, QStringLiteral("Não Autorizado"));
    // 24,00 over 2 units: 12,00 sent as the sale price; the stand-in's programme pays 90% of it
    EXPECT_EQ(s.itens[0].valorDatasus, Decimal::fromString(u"10.8"));
    // The patient pays what is left of the unit price: 12.00 less 10.80 is 1.20. Both figures are
    // per unit, not for the two units.
    EXPECT_EQ(s.itens[0].valorPaciente, Decimal::fromString(u"1.2"));
    // Kept in a local variable because in0 below is a reference into it.
    const auto chamadas = servico.chamadas();
    ASSERT_EQ(chamadas.size(), 1u);
    const ObjetoFP& in0 = chamadas[0].in0;
    EXPECT_EQ(in0.texto(QStringLiteral("nuCpf")), QStringLiteral("11144477735"));
    EXPECT_EQ(in0.texto(QStringLiteral("nuCnpj")), QStringLiteral("99888777000166"));  // homologation: the test CNPJ
    EXPECT_EQ(in0.texto(QStringLiteral("nuCrm")), QStringLiteral("12345"));
    // Ten days before 10/12/2026. The service gets the date in ISO form with a fixed time, while
    // the signature program below gets the same date as 30/11/2026.
    EXPECT_EQ(in0.texto(QStringLiteral("dtEmissaoReceita")), QStringLiteral("2026-11-30T01:00:00.000"));
    // The script's echo without the blanks at its ends. The arguments are the cleaned values, the
    // same ones sent in the request: if the signature were made over the typed CPF or CRM, it
    // would not match the fields beside it.
    EXPECT_EQ(in0.texto(QStringLiteral("dnaEstacao")), QStringLiteral("DNA|--solicitacao|11144477735|99888777000166|12345|SP|30/11/2026"));
    EXPECT_EQ(in0.lista(QStringLiteral("arrMedicamentoDTO"))[0].numero(QStringLiteral("vlPrecoVenda")), Decimal::fromInt(12));
    // The seller is identified by the CPF of the register, digits only, and by the password of the
    // register after its protection is undone.
    EXPECT_EQ(chamadas[0].in1.texto(QStringLiteral("usuarioVendedor")), QStringLiteral("52998224725"));
    EXPECT_EQ(chamadas[0].in1.texto(QStringLiteral("senhaVendedor")), QStringLiteral("vend-1"));
    EXPECT_FALSE(s.texto.contains(QStringLiteral("vend-1")));
    EXPECT_FALSE(s.texto.contains(QStringLiteral("fp-senha")));
    EXPECT_TRUE(s.texto.contains(QStringLiteral("Medicamento : 00SM - AUTORIZADO")));
    // a second request takes the next code of the counter
    Solicitacao outra = solicitacao();
    // The same client serves a second request, and the new code comes from the counter in the
    // database, not from the client.
    Solicitar(conexao(), c, outra, kHoje);
    EXPECT_EQ(outra.coSolicitacao, QStringLiteral("2"));
}

// Covers two kinds of refusal. What the pharmacy itself finds wrong throws EServicoFP before any
// call is made; what the service refuses comes back as a normal result, with autorizada false and
// the reason in the text.
TEST_F(Popular, SolicitacaoRecusada)
{
    ClienteFP c = cliente();
    // One refusal: the change that spoils a good request, and the exact message the user must
    // read.
    struct Caso {
        std::function<void(Solicitacao&)> ajuste;
        const char* mensagem;
    };
    const Caso casos[] = {
        {[](Solicitacao& s) { s.cpfPaciente.clear(); },
         "Para Solicitar um medicamento Pelo Programa Farmacia popular o CPF do Paciente é Obrigatório"},
        {[](Solicitacao& s) { s.codigoVendedor = 9102; }, "Favor verificar o CPF do Vendedor no Cadastro de Vendedores"},
        {[](Solicitacao& s) { s.itens.clear(); }, "Nenhum Produto incluido Está marcado como Participante do Programa Farmacia popular"},
    };
    for (const Caso& k : casos) {
        Solicitacao s = solicitacao();
        k.ajuste(s);
        try {
            Solicitar(conexao(), c, s, kHoje);
            ADD_FAILURE();
        } catch (const EServicoFP& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(k.mensagem));
        }
    }
    // None of the three cases reached the service. This has to be checked before the request
    // below, which does make a call.
    EXPECT_TRUE(servico.chamadas().empty());
    // the service refuses the pharmacy's user: not authorised, its code shown
    sql(QStringLiteral("UPDATE parametros_nota SET farmaciapopular_usuario = 'outro' WHERE estacao = 91"));
    Solicitacao s = solicitacao();
    Solicitar(conexao(), c, s, kHoje);
    EXPECT_FALSE(s.autorizada);
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("Codigo retornado : 99S\rMensagem         : USUARIO OU SENHA INVALIDOS")));
}

TEST_F(Popular, ConfirmacaoSoComONumeroDaVenda)
{
    ClienteFP c = cliente();
    Solicitacao s = solicitacao();
    // Confirming needs what the request filled in: the authorised flag, the request code and the
    // authorisation number.
    Solicitar(conexao(), c, s, kHoje);
    const Confirmacao r = Confirmar(conexao(), c, s, 4321, kHoje);
    EXPECT_TRUE(r.confirmada);
    EXPECT_EQ(r.erroRegistro, QString());
    EXPECT_EQ(r.cupom, (QStringList{QStringLiteral("FARMACIA POPULAR"), QStringLiteral("AUTORIZACAO 0000123"), QStringLiteral("OBRIGADO")}));
    const auto chamadas = servico.chamadas();
    // The request, its confirmation and the notice of delivery, in this order. The last one
    // follows a confirmation that was accepted.
    ASSERT_EQ(chamadas.size(), 3u);
    EXPECT_EQ(chamadas[1].operacao, QStringLiteral("confirmarAutorizacao"));
    // The sale's number travels as the fiscal coupon's number, and the request code ties the
    // confirmation to the request made before.
    EXPECT_EQ(chamadas[1].in0.texto(QStringLiteral("nuCupomFiscal")), QStringLiteral("4321"));
    EXPECT_EQ(chamadas[1].in0.texto(QStringLiteral("coSolicitacaoFarmacia")), s.coSolicitacao);
    EXPECT_EQ(chamadas[2].operacao, QStringLiteral("confirmarRecebimento"));
    // Joins the columns into one text, so a single comparison covers them all. In SQL a null
    // joined with || makes the whole result null, so a column left unfilled fails the test too.
    EXPECT_EQ(valor(QStringLiteral("SELECT numero_cupom || autorizada || data_emissao || cpf_paciente || numero_autorizacao "
                                   "FROM farmacia_popular")).toString(),
              QStringLiteral("4321S2026-12-101114447773500001 23").remove(QLatin1Char(' ')));
    // The coupon is also kept in a file for the station, its lines separated by CR LF with none
    // after the last.
    QFile f(ArquivoCupomFP(91));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("FARMACIA POPULAR\r\nAUTORIZACAO 0000123\r\nOBRIGADO"));

    // a refused confirmation: no row
    sql(QStringLiteral("DELETE FROM farmacia_popular"));
    servico.codigoConfirmacao(QStringLiteral("05A"));
    const Confirmacao n = Confirmar(conexao(), c, s, 4322, kHoje);
    EXPECT_FALSE(n.confirmada);
    EXPECT_TRUE(n.texto.contains(QStringLiteral("ERRO: Solicitação não Confirmada!")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM farmacia_popular")).toInt(), 0);

    // the row that does not fit is told, not ignored
    servico.codigoConfirmacao(QStringLiteral("00A"));
    // Forty digits are more than the row accepts, so the insert fails after the programme has
    // already confirmed. The result must then say both things: confirmada stays true, and
    // erroRegistro tells that the record is missing.
    servico.numeroAutorizacao(QString(40, QLatin1Char('9')));
    const Confirmacao e = Confirmar(conexao(), c, s, 4323, kHoje);
    EXPECT_TRUE(e.confirmada);
    EXPECT_TRUE(e.erroRegistro.startsWith(QStringLiteral("A venda 4323 foi autorizada pelo Farmácia Popular, mas o registro"))) << e.erroRegistro.toStdString();

    // a request not authorised is never confirmed
    Solicitacao recusada = s;
    // Everything else in the copy is still good, number and code included, so the flag alone must
    // stop the confirmation.
    recusada.autorizada = false;
    const size_t antes = servico.chamadas().size();
    EXPECT_FALSE(Confirmar(conexao(), c, recusada, 4324, kHoje).confirmada);
    EXPECT_EQ(servico.chamadas().size(), antes);
}

// An answer that is not this request's (another request code, the medicines of another
// prescription at the items' places) authorises nothing: the items keep no figures, nothing is
// kept to confirm; a confirmation's answer for another request confirms nothing and no delivery
// is sent.
TEST_F(Popular, RespostaDeOutraSolicitacaoNaoAutoriza)
{
    ClienteFP c = cliente();
    const struct {
        const char* nome;
        std::function<void()> ajuste;
        QString mensagem;
    } casos[] = {
        {"outro código", [this] { servico.outraSolicitacao(QStringLiteral("777")); },
         QStringLiteral("A resposta do Farmácia Popular é de outra solicitação (777; enviada: %1): nada foi autorizado. "
                        "Solicite novamente.")},
        {"medicamentos trocados", [this] { servico.medicamentosTrocados(true); },
         QStringLiteral("A resposta do Farmácia Popular traz o medicamento 7890000000017 no lugar de 7891234567895 da "
                        "solicitação %1: nada foi autorizado. Solicite novamente.")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        k.ajuste();
        Solicitacao s = solicitacao();
        try {
            Solicitar(conexao(), c, s, kHoje);
            ADD_FAILURE() << "resposta aceita";
        } catch (const EServicoFP& e) {
            // The code is already in s although Solicitar threw: it is taken before the call, and
            // the user needs it to know which request failed.
            EXPECT_EQ(e.Message(), k.mensagem.arg(s.coSolicitacao));
        }
        // s was passed by reference, so a refusal halfway could leave figures in it. Nothing of
        // the wrong answer may remain, or a later confirmation would use it.
        EXPECT_FALSE(s.autorizada);
        EXPECT_TRUE(s.nuAutorizacao.isEmpty());
        for (const ItemSolicitacao& i : s.itens) {
            EXPECT_TRUE(i.autorizacao.isEmpty());
            EXPECT_TRUE(i.valorDatasus.isZero());
        }
        // Both switches are set back at the end of each turn, so the next case meets its own wrong
        // answer and not the previous one.
        servico.outraSolicitacao(QString());
        servico.medicamentosTrocados(false);
    }
    Solicitacao s = solicitacao();
    Solicitar(conexao(), c, s, kHoje);
    ASSERT_TRUE(s.autorizada);
    // Set after the request was authorised: set earlier, the request itself would be refused and
    // the confirmation never tried.
    servico.outraSolicitacao(QStringLiteral("777"));
    const Confirmacao r = Confirmar(conexao(), c, s, 4321, kHoje);
    EXPECT_FALSE(r.confirmada);
    EXPECT_TRUE(r.texto.contains(QStringLiteral("ERRO: a resposta da confirmação é de outra solicitação (777; enviada: %1).")
                                     .arg(s.coSolicitacao)))
        << r.texto.toStdString();
    EXPECT_TRUE(r.texto.endsWith(QStringLiteral("ERRO: Solicitação não Confirmada!")));
    // The last call is still the confirmation, which shows that no notice of delivery followed it.
    EXPECT_EQ(servico.chamadas().back().operacao, QStringLiteral("confirmarAutorizacao"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM farmacia_popular")).toInt(), 0);
}

TEST_F(Popular, EstornoPelosCodigos)
{
    sql(QStringLiteral("INSERT INTO vendas1 (numero, codigo_vendedor) VALUES (4321, 9101)"));
    // a medicine registered under a code of the store's own, its EAN beside it: reversed by the EAN
    sql(QStringLiteral("DELETE FROM produtos WHERE codigo = 94011; "
                       "INSERT INTO produtos (codigo, nome, codigo_ean) VALUES (94011, 'DIPIRONA', '7896004700014')"));
    // Three items for three paths: one whose product code is already the bar code, one outside the
    // programme (fp 'N') that must not be sent, and one under a store code that must be sent by
    // its EAN.
    sql(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, qtd, fp, qtd_comprimidos) VALUES "
                       "(4321, 7891234567895, 2, 'S', 60), (4321, 7899999999999, 1, 'N', 0), (4321, 94011, 1, 'S', 10)"));
    const std::tuple<const char*, bool, const char*, bool> casos[] = {
        {"00E", true, "Estorno Efetuado com Sucesso", false},
        {"01E", true, "Estorno Efetuado com Sucesso", false},
        {"03E", false, "Código do erro: 03E\rMensagem Erro: AUTORIZACAO JA ESTORNADA", false},
        {"00E", false, "Ocorreu Algum Problema Durante o Estorno", true},
    };
    for (const auto& [codigo, estornado, mensagem, falha] : casos) {
        SCOPED_TRACE(mensagem);
        // One row per turn: the check below reads the table without a WHERE, and the mark of the
        // previous case must not carry over.
        sql(QStringLiteral("DELETE FROM farmacia_popular"));
        const int pk = funcoes::ValorSQL(QStringLiteral("INSERT INTO farmacia_popular (numero_cupom, autorizada, data_emissao, "
                                                        "numero_autorizacao) VALUES (4321, 'S', '2026-12-09', 'A77') RETURNING pk"),
                                         {}, conexao())
                           .toInt();
        // Both the code and the failure are set in each turn, so no case inherits them from the
        // one before.
        servico.codigoEstorno(QString::fromLatin1(codigo));
        servico.falhar(falha);
        ClienteFP c = cliente();
        const ResultadoEstornoFP r = EstornarFP(conexao(), c, 91, 2, pk);
        EXPECT_EQ(r.estornado, estornado);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(mensagem));
        // The insert leaves estornada unfilled, so a row not reversed may hold null; COALESCE
        // reads that as 'N'.
        EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(estornada, 'N') FROM farmacia_popular")).toString(),
                  estornado ? QStringLiteral("S") : QStringLiteral("N"));
    }
    const qvrtest::ChamadaFP ultima = servico.chamadas().back();
    EXPECT_EQ(ultima.in0.texto(QStringLiteral("nuAutorizacao")), QStringLiteral("A77"));
    // The reversal sends the CNPJ of the station's parameters, without punctuation, while the
    // request test above expects the test CNPJ.
    EXPECT_EQ(ultima.in0.texto(QStringLiteral("nuCnpj")), QStringLiteral("11222333000181"));
    const QList<farmacia::popular::ObjetoFP> meds = ultima.in0.lista(QStringLiteral("arrMedicamentoDTO"));
    ASSERT_EQ(meds.size(), 2);
    // The quantity given back is in tablets, 60, and not the 2 units sold.
    EXPECT_EQ(meds[0].numero(QStringLiteral("qtDevolvida")), Decimal::fromInt(60));
    EXPECT_EQ(meds[0].texto(QStringLiteral("coCodigoBarra")), QStringLiteral("7891234567895"));
    EXPECT_EQ(meds[1].texto(QStringLiteral("coCodigoBarra")), QStringLiteral("7896004700014"));
}

// The programme confirmed (or reversed) and the commit of its row has its answer lost: the row is
// read back and the sale told as recorded (reversed), not as failed: the clerk would otherwise
// reverse again, and the programme refuse it as already reversed, the row never marked.
TEST_F(Popular, RespostaDoCommitPerdidaDepoisDoServico)
{
    sql(QStringLiteral("INSERT INTO vendas1 (numero, codigo_vendedor) VALUES (4321, 9101)"));
    qvrtest::ProxyCommit proxy;
    // The database connection goes through the proxy and the service calls do not, so the
    // programme answers normally while the commit is cut. An ASSERT inside the function leaves
    // that function alone: the check after it still runs.
    proxy.ComConexao(QStringLiteral("popular_proxy"), [&](QSqlDatabase db) {
        ClienteFP c = cliente();
        Solicitacao s = solicitacao();
        Solicitar(db, c, s, kHoje);
        ASSERT_TRUE(s.autorizada);
        // Armed after the request, so that the cut falls on the confirmation's commit and not on
        // one made while requesting.
        proxy.CortarProximoCommit();
        const Confirmacao r = Confirmar(db, c, s, 4321, kHoje);
        // Proves that the cut took place. Without it the test would also pass if the commit had
        // never gone through the proxy.
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(r.confirmada);
        EXPECT_EQ(r.erroRegistro, QString());
        // Looked up without the db of the proxy: the commit did reach the server, and just its
        // answer was lost.
        const int pk = valor(QStringLiteral("SELECT pk FROM farmacia_popular WHERE numero_cupom = 4321")).toInt();
        ASSERT_GT(pk, 0);
        proxy.CortarProximoCommit();
        const ResultadoEstornoFP e = EstornarFP(db, c, 91, 2, pk);
        EXPECT_EQ(proxy.Cortes(), 2);
        EXPECT_TRUE(e.estornado);
        EXPECT_EQ(e.mensagem, QStringLiteral("Estorno Efetuado com Sucesso"));
    });
    // string_agg would show a second row as "4321S,4321S", so this checks both that the row was
    // marked as reversed and that it was not written twice.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(numero_cupom || estornada, ',') FROM farmacia_popular")).toString(),
              QStringLiteral("4321S"));
}

// The same with the connection then not made again (the server out of reach): the clerk reads that
// whether the row (the reversal's mark) was recorded is not known, that the programme did it and what
// to check, never that it was not recorded or a problem to reverse again.
TEST_F(Popular, DesfechoIncertoDepoisDoServicoNaoSeDizFalha)
{
    sql(QStringLiteral("DELETE FROM farmacia_popular; INSERT INTO vendas1 (numero, codigo_vendedor) VALUES (4322, 9101)"));
    qvrtest::ProxyCommit proxy;
    ClienteFP c = cliente();
    proxy.ComConexao(QStringLiteral("popular_incerta"), [&](QSqlDatabase db) {
        Solicitacao s = solicitacao();
        Solicitar(db, c, s, kHoje);
        ASSERT_TRUE(s.autorizada);
        proxy.CortarProximoCommit();
        // With new connections refused as well, the row cannot be read back after the cut, and the
        // outcome stays unknown. They are allowed again as soon as the call returns.
        proxy.RecusarLigacoes(true);
        const Confirmacao r = Confirmar(db, c, s, 4322, kHoje);
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(r.erroRegistro.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o registro da "
                                                             "autorização da venda 4322 era gravado e não pôde ser refeita: não "
                                                             "se sabe se ele foi gravado. A venda foi autorizada")))
            << r.erroRegistro.toStdString();
    });
    // The row is there although the clerk was told it was not known: the doubt was real, and a
    // message saying it was not recorded would have been false.
    const int pk = valor(QStringLiteral("SELECT pk FROM farmacia_popular WHERE numero_cupom = 4322")).toInt();
    ASSERT_GT(pk, 0);
    // A second connection, under another name, for the reversal. The proxy is the same and its
    // count goes on, hence the 2 below.
    proxy.ComConexao(QStringLiteral("popular_incerta_estorno"), [&](QSqlDatabase db) {
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        const ResultadoEstornoFP e = EstornarFP(db, c, 91, 2, pk);
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 2);
        // False here means not known to be recorded, not that the reversal failed: the last line
        // of the test finds the row marked, so the message is what tells the two apart.
        EXPECT_FALSE(e.estornado);
        EXPECT_TRUE(e.mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o estorno da transação era "
                                                         "gravado e não pôde ser refeita: não se sabe se ele foi gravado. O "
                                                         "Farmácia Popular já estornou a transação")))
            << e.mensagem.toStdString();
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT estornada FROM farmacia_popular WHERE pk = %1").arg(pk)).toString(), QStringLiteral("S"));
}

TEST(CupomVinculado, BytesNaImpressora)
{
    // A local object whose address is handed to Printers, so it is taken out again at the end of
    // the test, before it ceases to exist.
    platform::FixedPrinterProvider provedor{{QStringLiteral("Recibo")}, QStringLiteral("Recibo")};
    platform::Printers::setProvider(&provedor);
    platform::CaptureSink captura;
    // The @ ends a line of the coupon. The second line starts with blanks and the third has 60
    // characters, to exercise the trimming and the cut at the paper's width.
    const QStringList linhas = LinhasCupomVinculado(QStringLiteral("FARMACIA@  AUT 1@") + QString(60, QLatin1Char('X')));
    ASSERT_TRUE(ImprimirCupomVinculado(linhas, QStringLiteral("02 - compacta"), QStringLiteral("Reimpressão de Cupom Vinculado ")));
    const auto jobs = captura.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    // ESC @ and then the print mode of model 02. The model is recognised with its description
    // after it here, and by its number alone in the checks further down.
    QByteArray esperado("\x1b@\x1b\x21\x01", 5);
    esperado += QByteArray(46, '-') + "\r\n\r\n";
    // Lines are centred in 48 columns: FARMACIA has 8 letters, so 20 blanks on each side.
    esperado += QByteArray(20, ' ') + "FARMACIA" + QByteArray(20, ' ') + "\r\n";
    // AUT 1 has 5 characters without its leading blanks, leaving 43 blanks: 21 before it and the
    // odd one after, 22.
    esperado += QByteArray(21, ' ') + "AUT 1" + QByteArray(22, ' ') + "\r\n";
    // 48 of the 60 letters are printed; the other 12 are dropped, not moved to a new line.
    esperado += QByteArray(48, 'X') + "\r\n";
    esperado += "\r\n\r\n\r\n\x1bm";
    EXPECT_EQ(jobs[0].data, esperado);
    EXPECT_EQ(jobs[0].printer, QStringLiteral("Recibo"));
    // Even with no lines the header is sent. Model 03 differs from 02 in the mode byte, and model
    // 01 sends no mode at all: the dashes come right after ESC @.
    EXPECT_EQ(BytesCupomVinculado({}, QStringLiteral("03")).left(5), QByteArray("\x1b@\x1b\x21\x09", 5));
    EXPECT_EQ(BytesCupomVinculado({}, QStringLiteral("01")).left(3), QByteArray("\x1b@-"));
    platform::Printers::setProvider(nullptr);
}

}  // namespace
