// The desk's transmission and consultation of stored notes against the loopback authority and a
// real database: two stores holding the same note number, items of a CFOP that takes stock and of
// one that does not.

#include "gerencia_fixture.h"

#include "support/proxy_commit.h"

#include <stdexcept>

namespace {

using comptest::errosAssinatura;
using comptest::errosEsquema;
using nfedesk::ResultadoNFe;
using qvrtest::Roteiro;

class GerenciaNFeTransmissao : public gerenciatest::Gerencia {};

TEST_F(GerenciaNFeTransmissao, AutorizaANotaDaLojaEscolhida)
{
    const QString chave1 = gerada(3001, 1, 11111111);
    gerada(3001, 2, 22222222);
    auto m = gerencia(*nfe, 1);
    const ResultadoNFe r = m.Transmitir(3001);
    ASSERT_EQ(r.tipo, ResultadoNFe::Tipo::Autorizada) << qPrintable(r.mensagem);
    EXPECT_EQ(r.mensagem, QStringLiteral("Nota Fiscal Transmitida com Sucesso"));
    conferirAutorizada(3001, 1, chave1);
    EXPECT_FALSE(coluna(3001, 1, QStringLiteral("recibo_nfe")).toString().isEmpty());
    EXPECT_EQ(coluna(3001, 2, QStringLiteral("status")).toString(), QStringLiteral("Gerada"));

    // consulting it again records nothing and takes no stock
    const ResultadoNFe c = m.Consultar(3001);
    EXPECT_EQ(c.tipo, ResultadoNFe::Tipo::SemAlteracao) << qPrintable(c.mensagem);
    EXPECT_EQ(estoque(801), QStringLiteral("8.00"));
    // nor can it be sent again
    EXPECT_EQ(m.Transmitir(3001).tipo, ResultadoNFe::Tipo::Recusada);
    EXPECT_EQ(aut->enviosDaChave(chave1), 1);
}

TEST_F(GerenciaNFeTransmissao, DenegadaSemEstoqueERejeitadaSegueGerada)
{
    const QString chave = gerada(3002, 1, 33333333);
    auto m = gerencia(*nfe);
    Roteiro rej;
    rej.servico = "autorizacao";
    rej.tipo = Roteiro::Tipo::Rejeitar;
    rej.cStat = 228;
    rej.xMotivo = QStringLiteral("Rejeicao: Data de Emissao muito atrasada");
    aut->roteiro(rej);
    const ResultadoNFe r = m.Transmitir(3002);
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Rejeitada) << qPrintable(r.mensagem);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu um erro na transmissão: "))) << qPrintable(r.mensagem);
    EXPECT_EQ(coluna(3002, 1, QStringLiteral("status")).toString(), QStringLiteral("Gerada"));
    EXPECT_TRUE(coluna(3002, 1, QStringLiteral("arquivo_transmitido")).isNull());
    EXPECT_EQ(movimentos(), 0);

    // sent again after the rejection: denied this time
    Roteiro den = rej;
    den.cStat = 301;
    den.xMotivo = QStringLiteral("Uso Denegado: Irregularidade fiscal do emitente");
    aut->roteiro(den);
    const ResultadoNFe d = m.Transmitir(3002);
    ASSERT_EQ(d.tipo, ResultadoNFe::Tipo::Denegada) << qPrintable(d.mensagem);
    EXPECT_EQ(d.mensagem, QStringLiteral("Nota Fiscal Denegada, está nota não pode ser impressa nem Cancelada"));
    EXPECT_EQ(coluna(3002, 1, QStringLiteral("status")).toString(), den.xMotivo);
    EXPECT_EQ(coluna(3002, 1, QStringLiteral("cstat")).toInt(), 301);
    EXPECT_EQ(coluna(3002, 1, QStringLiteral("chave_nfe")).toString(), chave);
    EXPECT_FALSE(coluna(3002, 1, QStringLiteral("arquivo_transmitido")).toString().isEmpty());
    EXPECT_EQ(coluna(3002, 1, QStringLiteral("estoque_baixado")).toString(), QStringLiteral("N"));
    EXPECT_EQ(estoque(801), QStringLiteral("10.00"));
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(m.Transmitir(3002).tipo, ResultadoNFe::Tipo::Recusada);
}

TEST_F(GerenciaNFeTransmissao, RespostaPerdidaResolvidaPelaConsulta)
{
    const QString chave = gerada(3003, 1, 44444444);
    auto m = gerencia(*nfe);
    // the authority stores the batch, the answer never arrives, nor do the consultations' answers
    Roteiro perdida;
    perdida.servico = "autorizacao";
    perdida.tipo = Roteiro::Tipo::ResetDepois;
    aut->roteiro(perdida);
    Roteiro semConsulta;
    semConsulta.servico = "consulta";
    semConsulta.tipo = Roteiro::Tipo::ResetAntes;
    for (int i = 0; i < 2; ++i)
        aut->roteiro(semConsulta);
    const ResultadoNFe r = m.Transmitir(3003);
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Rejeitada) << qPrintable(r.mensagem);
    // told in Portuguese that the authority did not answer and what the note's state is, the
    // transport's own error only as the detail
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("A SEFAZ não respondeu ao envio da nota 3003 "))) << qPrintable(r.mensagem);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("A nota ficou pendente nesta estação"))) << qPrintable(r.mensagem);
    EXPECT_EQ(coluna(3003, 1, QStringLiteral("status")).toString(), QStringLiteral("Gerada"));
    EXPECT_EQ(movimentos(), 0);

    const ResultadoNFe s = m.Transmitir(3003);
    ASSERT_EQ(s.tipo, ResultadoNFe::Tipo::Atualizada) << qPrintable(s.mensagem);
    EXPECT_EQ(s.mensagem, QStringLiteral("Dados Atualizados na NFe!"));
    conferirAutorizada(3003, 1, chave);
}

TEST_F(GerenciaNFeTransmissao, GravacaoQueFalhaResolvidaPorOutraEstacao)
{
    const QString chave = gerada(3004, 1, 55555555);
    auto m = gerencia(*nfe);
    m.Gravacao().AntesDeConfirmar = [] { throw std::runtime_error("queda do banco"); };
    const ResultadoNFe r = m.Transmitir(3004);
    ASSERT_EQ(r.tipo, ResultadoNFe::Tipo::NaoGravada) << qPrintable(r.mensagem);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu o Seguinte Erro na Transmissão da nota: ")));
    EXPECT_EQ(coluna(3004, 1, QStringLiteral("status")).toString(), QStringLiteral("Gerada"));
    EXPECT_EQ(coluna(3004, 1, QStringLiteral("estoque_baixado")).toString(), QStringLiteral("N"));
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(nfe->Diario().Pendentes().size(), 1);

    // a second station sharing the journal folder presses "Transmitir"
    RIDOzNFe outra;
    configurar(outra, moNFe);
    auto m2 = gerencia(outra);
    const ResultadoNFe s = m2.Transmitir(3004);
    ASSERT_EQ(s.tipo, ResultadoNFe::Tipo::Atualizada) << qPrintable(s.mensagem);
    conferirAutorizada(3004, 1, chave);
}

TEST_F(GerenciaNFeTransmissao, AutorizadaNaAutoridadeNaoEhEnviada)
{
    const QString chave = gerada(3005, 2, 66666666);
    aut->registrarAutorizada(chave, cnpj, 55, serie, 3005, digest[chave]);
    auto m = gerencia(*nfe, 2);
    const ResultadoNFe r = m.Transmitir(3005);
    ASSERT_EQ(r.tipo, ResultadoNFe::Tipo::Atualizada) << qPrintable(r.mensagem);
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 0);
    EXPECT_EQ(coluna(3005, 2, QStringLiteral("status")).toString(), nfedesk::kStatusAutorizada);
    EXPECT_EQ(coluna(3005, 2, QStringLiteral("estoque_baixado")).toString(), QStringLiteral("S"));
    EXPECT_EQ(estoque(801), QStringLiteral("8.00"));
    EXPECT_EQ(movimentos(), 1);
}

TEST_F(GerenciaNFeTransmissao, NotaSemCfopQueBaixaNaoSeDizBaixada)
{
    // every item of a CFOP that moves no stock: authorised, and the row does not claim stock taken
    const QString chave = gerada(3006, 1, 77777777);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota2 SET cfop = 5949 WHERE numero = 3006"), db);
    auto m = gerencia(*nfe, 1);
    const ResultadoNFe r = m.Transmitir(3006);
    ASSERT_EQ(r.tipo, ResultadoNFe::Tipo::Autorizada) << qPrintable(r.mensagem);
    EXPECT_EQ(coluna(3006, 1, QStringLiteral("status")).toString(), nfedesk::kStatusAutorizada);
    EXPECT_EQ(coluna(3006, 1, QStringLiteral("chave_nfe")).toString(), chave);
    EXPECT_EQ(coluna(3006, 1, QStringLiteral("estoque_baixado")).toString(), QStringLiteral("N"));
    EXPECT_EQ(estoque(801), QStringLiteral("10.00"));
    EXPECT_EQ(movimentos(), 0);
    // consulting it again moves nothing either
    EXPECT_EQ(m.Consultar(3006).tipo, ResultadoNFe::Tipo::SemAlteracao);
    EXPECT_EQ(estoque(801), QStringLiteral("10.00"));
}

TEST_F(GerenciaNFeTransmissao, RecusasAntesDoEnvio)
{
    gerada(3006, 1, 77777777);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET arquivo_gerado = NULL, nome_arquivo = 'x.xml' WHERE numero = 3006"), db);
    gerada(3007, 1, 88888888);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET status = 'Em Digitação' WHERE numero = 3007"), db);
    gerada(3008, 1, 99999999);
    // a duplicate never generated: no status and no XML
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao) VALUES (3010, 1, current_date)"), db);
    struct Caso {
        int numero;
        int forma;
        const char *inicio;
    } casos[] = {
        {3006, 1, "Arquivo XML não encontrado, Favor verificar se o mesmo foi gerado corretamente"},
        {3007, 1, "Esta NFe não pode ser transmitida: Em Digitação"},
        {3008, 3, "Para Transmitir a NFe você tem que voltar o Sistema Para o modo de Envio normal"},
        {3008, 4, "Para Transmitir a NFe você tem que voltar o Sistema Para o modo de Envio normal"},
        {3009, 1, "Nota 3009 não encontrada."},
        {3010, 1, "A nota 3010 ainda não foi gerada: abra-a no formulário da NF-e e gere-a com \"Salvar e Gerar - [F4]\" antes de "
                  "transmiti-la."},
    };
    auto m = gerencia(*nfe);
    for (const Caso &c : casos) {
        const ResultadoNFe r = m.Transmitir(c.numero, c.forma);
        EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Recusada) << c.numero;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.inicio)) << c.numero;
    }
    EXPECT_EQ(aut->pedidos().size(), 0u);
    EXPECT_EQ(movimentos(), 0);
}

TEST_F(GerenciaNFeTransmissao, CancelamentoDevolveOEstoqueUmaVez)
{
    gerada(3010, 1, 12121212);
    gerada(3010, 2, 13131313, 7);
    auto m = gerencia(*nfe, 1);
    ASSERT_EQ(m.Transmitir(3010).tipo, ResultadoNFe::Tipo::Autorizada);
    auto m2 = gerencia(*nfe, 2);
    ASSERT_EQ(m2.Transmitir(3010).tipo, ResultadoNFe::Tipo::Autorizada);
    EXPECT_EQ(estoque(801), QStringLiteral("6.00"));

    const ResultadoNFe curta = m.Cancelar(3010, QStringLiteral("12345678901234"));
    EXPECT_EQ(curta.tipo, ResultadoNFe::Tipo::Recusada);
    EXPECT_EQ(curta.mensagem, QStringLiteral("A Justificativa deve possuir no mínimo 15 caracteres"));

    Roteiro recusa;
    recusa.servico = "evento";
    recusa.tipo = Roteiro::Tipo::Rejeitar;
    recusa.cStat = 501;
    recusa.xMotivo = QStringLiteral("Rejeicao: Prazo de Cancelamento superior ao previsto na Legislacao");
    aut->roteiro(recusa);
    const ResultadoNFe r = m.Cancelar(3010, QStringLiteral("123456789012345"));
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Rejeitada) << qPrintable(r.mensagem);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Erro no momento de efetuar o cancelamento"))) << qPrintable(r.mensagem);
    EXPECT_EQ(coluna(3010, 1, QStringLiteral("cancela")).toString(), QString());
    EXPECT_EQ(estoque(801), QStringLiteral("6.00"));

    // registered, then the recording fails: the next try takes the registered event, sends nothing
    aut->limparPedidos();
    m.Gravacao().AntesDeConfirmar = [] { throw std::runtime_error("queda do banco"); };
    EXPECT_EQ(m.Cancelar(3010, QStringLiteral("Erro na emissao da nota")).tipo, ResultadoNFe::Tipo::NaoGravada);
    EXPECT_EQ(estoque(801), QStringLiteral("6.00"));
    m.Gravacao().AntesDeConfirmar = nullptr;
    const ResultadoNFe c = m.Cancelar(3010, QStringLiteral("Erro na emissao da nota"));
    ASSERT_EQ(c.tipo, ResultadoNFe::Tipo::Cancelada) << qPrintable(c.mensagem);
    EXPECT_EQ(c.mensagem, QStringLiteral("Nota Fiscal Cancelada Com Sucesso"));
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    EXPECT_EQ(coluna(3010, 1, QStringLiteral("status")).toString(), nfedesk::kStatusCancelada);
    EXPECT_EQ(coluna(3010, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna(3010, 1, QStringLiteral("estoque_baixado")).toString(), QStringLiteral("N"));
    EXPECT_FALSE(coluna(3010, 1, QStringLiteral("protocolo_cancelamento_nfe")).toString().isEmpty());
    const QByteArray evento = coluna(3010, 1, QStringLiteral("arquivo_cancelado")).toString().toUtf8();
    EXPECT_TRUE(evento.contains("110111")) << evento.left(200).constData();
    EXPECT_EQ(errosAssinatura(evento, QStringLiteral("infEvento")), QString());
    EXPECT_EQ(estoque(801), QStringLiteral("8.00"));
    EXPECT_EQ(movimentos(), 3);
    // the other store's note stays authorised; the cancelled one is not cancelled twice
    EXPECT_EQ(coluna(3010, 2, QStringLiteral("status")).toString(), nfedesk::kStatusAutorizada);
    EXPECT_EQ(m.Cancelar(3010, QStringLiteral("Erro na emissao da nota")).tipo, ResultadoNFe::Tipo::Recusada);
    EXPECT_EQ(m.Consultar(3010).tipo, ResultadoNFe::Tipo::SemAlteracao);
    EXPECT_EQ(estoque(801), QStringLiteral("8.00"));
}

// A note never authorised (a duplicate, whose status starts empty) is refused naming why, not with
// an empty reason; nothing is sent.
TEST_F(GerenciaNFeTransmissao, CancelamentoDeNotaNuncaAutorizadaDizPorque)
{
    gerada(3012, 1, 14141414);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET status = NULL, cstat = NULL, chave_nfe = NULL, arquivo_gerado = NULL "
                                       "WHERE numero = 3012"),
                        db);
    auto m = gerencia(*nfe);
    const ResultadoNFe r = m.Cancelar(3012, QStringLiteral("Nota duplicada por engano"));
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Recusada);
    EXPECT_EQ(r.mensagem, QStringLiteral("Esta NFe não pode ser cancelada: ela não foi autorizada."));
    EXPECT_EQ(aut->pedidos().size(), 0u);
}

// A text longer than the event takes (a justification of 256 characters, a correction of 1001):
// the request failed the schema check in the clerk's face in the library's English ("[facet
// 'maxLength'] The value has a length of '256'...") and its journal row stayed open; for the
// cancellation every later try sent that same justification again, so the note could never be
// cancelled. A voiding's was sent and refused as if a number of the range had been used. Each is
// refused before anything is asked, naming the limit; the next request with a text that fits goes
// out and is recorded. The longest text that fits is taken.
TEST_F(GerenciaNFeTransmissao, TextoMaiorQueOEventoComportaRecusadoAntesDoEnvio)
{
    auto m = gerencia(*nfe);
    const QString cnpj = QStringLiteral("12345678000195");
    const QString kJustificativaLonga = QStringLiteral("A Justificativa deve possuir no máximo 255 caracteres");
    struct Caso {
        const char* nome;
        std::function<ResultadoNFe(int numero, const QString& texto)> pedir;
        int maximo;
        QString recusa;
        ResultadoNFe::Tipo feito;
    };
    const Caso casos[] = {
        {"cancelamento", [&](int n, const QString& t) { return m.Cancelar(n, t); }, 255, kJustificativaLonga,
         ResultadoNFe::Tipo::Cancelada},
        {"carta de correção", [&](int n, const QString& t) { return m.EnviarCartaCorrecao(n, t, cnpj, 35); }, 1000,
         QStringLiteral("O Texto da Correção deve ter no máximo 1000 caracteres"), ResultadoNFe::Tipo::Corrigida},
        {"inutilização", [&](int n, const QString& t) { return m.Inutilizar(n, n + 1, t, 1, cnpj); }, 255, kJustificativaLonga,
         ResultadoNFe::Tipo::Inutilizada},
    };
    int numero = 3020;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.feito != ResultadoNFe::Tipo::Inutilizada) {
            gerada(numero, 1, 15151515 + numero);
            ASSERT_EQ(m.Transmitir(numero).tipo, ResultadoNFe::Tipo::Autorizada);
        }
        aut->limparPedidos();
        const ResultadoNFe longo = c.pedir(numero, QString(c.maximo + 1, QLatin1Char('x')));
        EXPECT_EQ(longo.tipo, ResultadoNFe::Tipo::Recusada) << qPrintable(longo.mensagem);
        EXPECT_EQ(longo.mensagem, c.recusa);
        EXPECT_TRUE(aut->pedidos().empty());
        EXPECT_EQ(abertas(), 0);
        const ResultadoNFe cabe = c.pedir(numero, QLatin1Char(' ') + QString(c.maximo, QLatin1Char('y')) + QLatin1Char(' '));
        EXPECT_EQ(cabe.tipo, c.feito) << qPrintable(cabe.mensagem);
        EXPECT_EQ(abertas(), 0);
        numero += 10;
    }
}

// A justification of 15 characters as typed that the event holds as 14 ("Nota duplicada ", its
// space dropped): it passes the desk's count and fails the event's own check before anything
// leaves. Its request stayed open, and every later cancellation, "Resolver pendências" too, sent
// that same justification again: the note could never be cancelled. The authority, consulted as
// the cancellation began, had none, and nothing went: the request closes, and the next
// cancellation goes out with its own justification.
TEST_F(GerenciaNFeTransmissao, CancelamentoQueNaoSaiNaoPrendeANota)
{
    gerada(3015, 1, 15151515);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(3015).tipo, ResultadoNFe::Tipo::Autorizada);
    aut->limparPedidos();
    const ResultadoNFe r = m.Cancelar(3015, QStringLiteral("Nota duplicada "));
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Rejeitada) << qPrintable(r.mensagem);
    EXPECT_EQ(aut->pedidosDe("evento"), 0);
    EXPECT_EQ(abertas(), 0);
    const ResultadoNFe c = m.Cancelar(3015, QStringLiteral("Nota duplicada por engano"));
    ASSERT_EQ(c.tipo, ResultadoNFe::Tipo::Cancelada) << qPrintable(c.mensagem);
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    EXPECT_EQ(coluna(3015, 1, QStringLiteral("status")).toString(), nfedesk::kStatusCancelada);
    EXPECT_EQ(abertas(), 0);
}

TEST_F(GerenciaNFeTransmissao, CancelamentoComRespostaPerdida)
{
    gerada(3011, 1, 14141414);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(3011).tipo, ResultadoNFe::Tipo::Autorizada);
    Roteiro perdida;
    perdida.servico = "evento";
    perdida.tipo = Roteiro::Tipo::ResetDepois;
    aut->roteiro(perdida);
    const ResultadoNFe c = m.Cancelar(3011, QStringLiteral("Erro na emissao da nota"));
    ASSERT_EQ(c.tipo, ResultadoNFe::Tipo::Cancelada) << qPrintable(c.mensagem);
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    EXPECT_EQ(coluna(3011, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));
    EXPECT_EQ(estoque(801), QStringLiteral("10.00"));
}

// The recording's COMMIT answer lost on the way (a relay cuts it): the authorisation and then the
// cancellation were committed, read back by their protocols and told as done, not as failures that
// would have the clerk issue the sale's note again.
TEST_F(GerenciaNFeTransmissao, RespostaDoCommitPerdidaEhConferida)
{
    const QString chave = gerada(4240, 1, 42404240);
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("gerencia_nfe_proxy"), [&](QSqlDatabase c) {
        nfedesk::TransmissaoNFe m(c, *diario, *nfe, nfedesk::LojaNFe{1}, {QStringLiteral("TESTE"), 1, QStringLiteral("NFe")});
        proxy.CortarProximoCommit();
        const ResultadoNFe r = m.Transmitir(4240);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Autorizada) << qPrintable(r.mensagem);
        EXPECT_EQ(r.mensagem, QStringLiteral("Nota Fiscal Transmitida com Sucesso"));
        conferirAutorizada(4240, 1, chave);
        EXPECT_EQ(abertas(), 0);

        proxy.CortarProximoCommit();
        const ResultadoNFe c2 = m.Cancelar(4240, QStringLiteral("Cancelamento de teste da nota"));
        EXPECT_EQ(proxy.Cortes(), 2);
        EXPECT_EQ(c2.tipo, ResultadoNFe::Tipo::Cancelada) << qPrintable(c2.mensagem);
        EXPECT_EQ(coluna(4240, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));
        EXPECT_EQ(estoque(801), QStringLiteral("10.00"));
        EXPECT_EQ(abertas(), 0);
    });
}

// The recording's COMMIT answer lost and the connection then not made again (the server out of
// reach), the server having recorded the authorisation: the clerk reads that whether the note was
// updated is not known, that the authority answered under its protocol and what to check, never that
// the transmission failed; pressed again once the server answers, nothing is sent nor taken twice.
TEST_F(GerenciaNFeTransmissao, GravacaoDeDesfechoIncertoNaoSeDizErroDeTransmissao)
{
    const QString chave = gerada(4241, 1, 42414241);
    qvrtest::ProxyCommit proxy;
    comCommitPerdido(proxy, true, [&](nfedesk::TransmissaoNFe& m) {
        const ResultadoNFe r = m.Transmitir(4241);
        EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::NaoGravada) << qPrintable(r.mensagem);
        EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a resposta da SEFAZ à nota "
                                                         "nº 4241 era gravada e não pôde ser refeita: não se sabe se a nota foi "
                                                         "atualizada. A SEFAZ já respondeu (protocolo ")))
            << qPrintable(r.mensagem);
        EXPECT_FALSE(r.mensagem.contains(nfedesk::kErroTransmissaoNota)) << qPrintable(r.mensagem);
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    // pressed again: the note stands authorised, with its key and its stock taken once, and is not sent again
    auto m = gerencia(*nfe);
    const ResultadoNFe s = m.Transmitir(4241);
    EXPECT_EQ(s.mensagem, QStringLiteral("Esta NFe não pode ser transmitida: Autorizado o uso da NF-e"));
    EXPECT_EQ(coluna(4241, 1, QStringLiteral("status")).toString(), nfedesk::kStatusAutorizada);
    EXPECT_EQ(coluna(4241, 1, QStringLiteral("chave_nfe")).toString(), chave);
    EXPECT_EQ(estoque(801), QStringLiteral("8.00"));
    EXPECT_EQ(movimentos(), 1);
}

TEST(GerenciaNFeSituacao, LidaDosTextosGuardados)
{
    using nfedesk::Situacao;
    struct Caso {
        const char *status;
        int cstat;
        const char *cancela, *inutilizado;
        Situacao esperada;
    } casos[] = {
        {"EM DIGITAÇÃO", 0, "", "", Situacao::EmDigitacao},
        {"Iniciada", 0, "N", "N", Situacao::EmDigitacao},
        {"gerada", 0, "", "", Situacao::Gerada},
        {"FS-DA", 0, "", "", Situacao::Contingencia},
        {"fs-da", 0, "", "", Situacao::Outra},
        {"AUTORIZADO O USO DA NF-E", 100, "", "", Situacao::Autorizada},
        {"Uso Denegado: Irregularidade fiscal do destinatario", 301, "", "", Situacao::Denegada},
        {"Autorizado o uso da NF-e", 100, "S", "", Situacao::Cancelada},
        {"Gerada", 0, "", "S", Situacao::Inutilizada},
        {"Rejeicao: qualquer", 228, "", "", Situacao::Outra},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(nfedesk::LerSituacao(QString::fromUtf8(c.status), c.cstat, QString::fromLatin1(c.cancela),
                                       QString::fromLatin1(c.inutilizado)),
                  c.esperada)
            << c.status;
}

} // namespace
