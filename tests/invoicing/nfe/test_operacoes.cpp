// The desk's journal of requests (nfe_operacoes): one open row per store and number, held by the
// station whose request is out, each answer recorded once whatever path settles it; the voiding of
// a range of the station's series.

#include "gerencia_fixture.h"

#include "invoicing/nfe/edicao_nfe.h"
#include "invoicing/nfe/ferramentas/numeracao_nfe.h"
#include "invoicing/nfe/lista_nfe.h"

#include <QSqlError>

#include <stdexcept>

namespace {

using comptest::errosAssinatura;
using comptest::errosEsquema;
using nfedesk::OperacaoNFe;
using nfedesk::ResultadoNFe;
using nfedesk::TipoOperacao;
using qvrtest::Roteiro;

const QString kCNPJGerenciaOperacoes = QStringLiteral("12345678000195");
const QString kJustificativaGerenciaOperacoes = QStringLiteral("Numeracao pulada por falha do sistema");

class GerenciaNFeOperacoes : public gerenciatest::Gerencia {
protected:
    OperacaoNFe operacao(int loja, int numero, TipoOperacao tipo = TipoOperacao::Autorizacao)
    {
        OperacaoNFe o;
        o.loja = loja;
        o.numero = numero;
        o.tipo = tipo;
        return o;
    }
    QString estadoDe(int numero, const QString &tipo)
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT string_agg(estado, ',' ORDER BY pk) FROM nfe_operacoes "
                                                "WHERE numero = :pN AND tipo = :pT"),
                                 {{QStringLiteral(":pN"), numero}, {QStringLiteral(":pT"), tipo}}, db)
            .toString();
    }
    // The authority's next answer of `servico` as `tipo` scripts it.
    void roteirar(const char* servico, Roteiro::Tipo tipo)
    {
        Roteiro r;
        r.servico = servico;
        r.tipo = tipo;
        aut->roteiro(r);
    }
    // The authority's answers to consultations lost, n times.
    void consultasPerdidas(int n)
    {
        Roteiro r;
        r.servico = "consulta";
        r.tipo = Roteiro::Tipo::ResetAntes;
        for (int i = 0; i < n; ++i)
            aut->roteiro(r);
    }
};

TEST_F(GerenciaNFeOperacoes, UmaLinhaAbertaPorLojaENumero)
{
    auto d2 = outroDiario(2);
    OperacaoNFe a = operacao(1, 4001);
    diario->Abrir(a);
    EXPECT_GT(a.pk, 0);

    // the lock of station 1 names it; once given back, the open row still holds the number
    OperacaoNFe b = operacao(1, 4001);
    try {
        d2->Abrir(b);
        ADD_FAILURE() << "aberta duas vezes";
    } catch (const nfedesk::EOperacaoOcupada &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("A nota 4001 está sendo processada na estação 1."));
        EXPECT_EQ(e.Estacao(), 1);
    }
    diario->Liberar(1, 4001);
    try {
        d2->Abrir(b);
        ADD_FAILURE() << "aberta duas vezes";
    } catch (const nfedesk::EOperacaoOcupada &e) {
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("A nota 4001 tem uma operação pendente (Autorização, estação 1)")))
            << qPrintable(e.Mensagem());
    }
    // the same number of the other store, and a voiding beside the range, are free
    OperacaoNFe c = operacao(2, 4001);
    d2->Abrir(c);
    OperacaoNFe v = operacao(1, 4002, TipoOperacao::Inutilizacao);
    v.numeroFinal = 4005;
    d2->Abrir(v);
    OperacaoNFe dentro = operacao(1, 4004);
    EXPECT_THROW(diario->Abrir(dentro), nfedesk::EOperacaoOcupada);
    EXPECT_EQ(diario->Abertas(1).size(), 2u);
    EXPECT_EQ(diario->Abertas().size(), 3u);

    // the key allows no second open row, even written by hand
    QSqlQuery q(db);
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO nfe_operacoes (loja, numero, tipo) VALUES (1, 4001, 'cce')")));
    EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("23505"));

    // closed in a recording's transaction: the number is free again, the closed row kept
    funcoes::EmTransacao(db, [&] {
        EXPECT_EQ(nfedesk::DiarioOperacoes::Fechar(db, 1, 4001, TipoOperacao::Autorizacao, nfedesk::kOperacaoGravada), 1);
    });
    d2->Abrir(b);
    EXPECT_EQ(estadoDe(4001, QStringLiteral("autorizacao")), QStringLiteral("gravada,enviando,enviando"));
}

TEST_F(GerenciaNFeOperacoes, CadaRespostaGravadaUmaVez)
{
    const QString chave = gerada(4010, 1, 21212121);
    auto m = gerencia(*nfe);
    Roteiro rej;
    rej.servico = "autorizacao";
    rej.cStat = 228;
    rej.xMotivo = QStringLiteral("Rejeicao: Data de Emissao muito atrasada");
    aut->roteiro(rej);
    EXPECT_EQ(m.Transmitir(4010).tipo, ResultadoNFe::Tipo::Rejeitada);
    ASSERT_EQ(m.Transmitir(4010).tipo, ResultadoNFe::Tipo::Autorizada);
    EXPECT_EQ(estadoDe(4010, QStringLiteral("autorizacao")), QStringLiteral("recusada,gravada"));
    EXPECT_EQ(abertas(), 0);
    const QString resposta = funcoes::ValorSQL(QStringLiteral("SELECT resposta FROM nfe_operacoes WHERE estado = 'gravada'"),
                                               {}, db)
                                 .toString();
    EXPECT_EQ(errosEsquema(resposta.toUtf8(), QStringLiteral("procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT cstat FROM nfe_operacoes WHERE estado = 'gravada'"), {}, db).toInt(),
              100);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT chave FROM nfe_operacoes WHERE estado = 'gravada'"), {}, db).toString(),
              chave);
}

TEST_F(GerenciaNFeOperacoes, PendenciasResolvidasComUmEnvioSo)
{
    // a: the answer lost after the authority stored it; b: the recording fails with the answer kept;
    // c: the request never reached the authority; d: another station's request is out
    const QString chaveA = gerada(4021, 1, 31313131);
    const QString chaveB = gerada(4022, 1, 32323232);
    const QString chaveC = gerada(4023, 1, 34343434);
    gerada(4024, 1, 35353535);
    auto m = gerencia(*nfe);

    Roteiro perdida;
    perdida.servico = "autorizacao";
    perdida.tipo = Roteiro::Tipo::ResetDepois;
    aut->roteiro(perdida);
    consultasPerdidas(2);
    EXPECT_EQ(m.Transmitir(4021).tipo, ResultadoNFe::Tipo::Rejeitada);

    m.Gravacao().AntesDeConfirmar = [] { throw std::runtime_error("queda do banco"); };
    EXPECT_EQ(m.Transmitir(4022).tipo, ResultadoNFe::Tipo::NaoGravada);
    m.Gravacao().AntesDeConfirmar = nullptr;

    Roteiro semEnvio;
    semEnvio.servico = "autorizacao";
    semEnvio.tipo = Roteiro::Tipo::ResetAntes;
    aut->roteiro(semEnvio);
    EXPECT_EQ(m.Transmitir(4023).tipo, ResultadoNFe::Tipo::Rejeitada);

    auto d2 = outroDiario(2);
    OperacaoNFe fora = operacao(1, 4024);
    d2->Abrir(fora);

    EXPECT_EQ(abertas(), 4);
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT estado FROM nfe_operacoes WHERE numero = 4022"), {}, db).toString(),
              nfedesk::kOperacaoRespondida);

    // a station that did not send them settles them all, the held one named
    RIDOzNFe outra;
    configurar(outra, moNFe);
    auto m2 = gerencia(outra, 1, d2.get());
    d2->Liberar(1, 4024);
    diario->Travar(1, 4024);
    EXPECT_EQ(aut->enviosDaChave(chaveA), 1);
    EXPECT_EQ(aut->enviosDaChave(chaveB), 1);
    aut->limparPedidos();
    const auto resolvidas = m2.ResolverPendencias();
    ASSERT_EQ(resolvidas.size(), 4u);
    std::map<int, nfedesk::TransmissaoNFe::PendenciaResolvida> por;
    for (const auto &p : resolvidas)
        por[p.operacao.numero] = p;
    EXPECT_TRUE(por[4021].fechada) << qPrintable(por[4021].resultado.mensagem);
    EXPECT_EQ(por[4021].resultado.tipo, ResultadoNFe::Tipo::Atualizada);
    EXPECT_TRUE(por[4022].fechada) << qPrintable(por[4022].resultado.mensagem);
    EXPECT_TRUE(por[4023].fechada) << qPrintable(por[4023].resultado.mensagem);
    EXPECT_EQ(por[4023].resultado.cStat, 217);
    EXPECT_FALSE(por[4024].fechada);
    // station 2's own pending row, held by station 1: station 2 is not told it is "station 2"
    EXPECT_EQ(por[4024].resultado.mensagem, QStringLiteral("A nota 4024 está sendo processada agora em outra janela ou estação "
                                                           "(o pedido pendente é desta estação): aguarde o fim e tente de novo."));
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 0);
    // the kept answer needed no question at all
    EXPECT_EQ(aut->pedidosDe("consulta"), 2);

    for (int n : {4021, 4022})
        EXPECT_EQ(coluna(n, 1, QStringLiteral("status")).toString(), nfedesk::kStatusAutorizada) << n;
    EXPECT_EQ(estoque(801), QStringLiteral("6.00"));
    EXPECT_EQ(movimentos(), 2);
    EXPECT_EQ(estadoDe(4023, QStringLiteral("autorizacao")), nfedesk::kOperacaoNaoEnviada);
    EXPECT_EQ(coluna(4023, 1, QStringLiteral("status")).toString(), QStringLiteral("Gerada"));

    // the note never received goes now; the held one is refused naming the station
    diario->Liberar(1, 4024);
    d2->Travar(1, 4024);
    const ResultadoNFe c = m.Transmitir(4023);
    EXPECT_EQ(c.tipo, ResultadoNFe::Tipo::Autorizada) << qPrintable(c.mensagem);
    EXPECT_EQ(aut->enviosDaChave(chaveC), 1);
    const ResultadoNFe d = m.Transmitir(4024);
    EXPECT_EQ(d.tipo, ResultadoNFe::Tipo::Pendente);
    EXPECT_EQ(d.mensagem, QStringLiteral("A nota 4024 está sendo processada na estação 2."));
    EXPECT_EQ(abertas(), 1);
}

TEST_F(GerenciaNFeOperacoes, CancelamentoGravadoPelaRespostaGuardada)
{
    gerada(4030, 1, 36363636);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4030).tipo, ResultadoNFe::Tipo::Autorizada);
    m.Gravacao().AntesDeConfirmar = [] { throw std::runtime_error("queda do banco"); };
    EXPECT_EQ(m.Cancelar(4030, QStringLiteral("Erro na emissao da nota")).tipo, ResultadoNFe::Tipo::NaoGravada);
    m.Gravacao().AntesDeConfirmar = nullptr;
    EXPECT_EQ(estadoDe(4030, QStringLiteral("cancelamento")), nfedesk::kOperacaoRespondida);
    aut->limparPedidos();
    const auto r = m.ResolverPendencias();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].resultado.tipo, ResultadoNFe::Tipo::Cancelada) << qPrintable(r[0].resultado.mensagem);
    EXPECT_TRUE(aut->pedidos().empty());
    EXPECT_EQ(coluna(4030, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));
    EXPECT_FALSE(coluna(4030, 1, QStringLiteral("protocolo_cancelamento_nfe")).toString().isEmpty());
    EXPECT_NE(coluna(4030, 1, QStringLiteral("protocolo_cancelamento_nfe")).toString(),
              coluna(4030, 1, QStringLiteral("protocolo_nfe")).toString());
    EXPECT_EQ(estoque(801), QStringLiteral("10.00"));
    EXPECT_EQ(estadoDe(4030, QStringLiteral("cancelamento")), nfedesk::kOperacaoGravada);
}

// The kept answer recorded by "Resolver pendências" whose commit's answer is lost, the connection
// then not made again (the server out of reach): not known, and said so with the protocol.
TEST_F(GerenciaNFeOperacoes, CancelamentoGuardadoDeDesfechoIncerto)
{
    gerada(4031, 1, 36313631);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4031).tipo, ResultadoNFe::Tipo::Autorizada);
    m.Gravacao().AntesDeConfirmar = [] { throw std::runtime_error("queda do banco"); };
    ASSERT_EQ(m.Cancelar(4031, QStringLiteral("Erro na emissao da nota")).tipo, ResultadoNFe::Tipo::NaoGravada);
    m.Gravacao().AntesDeConfirmar = nullptr;
    qvrtest::ProxyCommit proxy;
    comCommitPerdido(proxy, true, [&](nfedesk::TransmissaoNFe& p) {
        const auto r = p.ResolverPendencias();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].resultado.tipo, ResultadoNFe::Tipo::NaoGravada);
        EXPECT_TRUE(r[0].resultado.mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o cancelamento "
                                                                      "da nota nº 4031 era gravado e não pôde ser refeita: não se "
                                                                      "sabe se a nota foi atualizada. A SEFAZ já respondeu")))
            << qPrintable(r[0].resultado.mensagem);
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    EXPECT_EQ(coluna(4031, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));
}

// The same for a kept voiding: its range recorded by "Resolver pendências" whose commit's answer is
// lost, the connection not made again: not known, and said so with the protocol, the server having
// recorded it.
TEST_F(GerenciaNFeOperacoes, InutilizacaoGuardadaDeDesfechoIncerto)
{
    gerada(4033, 1, 36333633);
    auto m = gerencia(*nfe);
    m.Gravacao().AntesDeConfirmar = [] { throw std::runtime_error("queda do banco"); };
    ASSERT_EQ(m.Inutilizar(4032, 4033, kJustificativaGerenciaOperacoes, 7, kCNPJGerenciaOperacoes).tipo,
              ResultadoNFe::Tipo::NaoGravada);
    m.Gravacao().AntesDeConfirmar = nullptr;
    EXPECT_EQ(estadoDe(4032, QStringLiteral("inutilizacao")), nfedesk::kOperacaoRespondida);
    EXPECT_EQ(coluna(4033, 1, QStringLiteral("inutilizado")).toString(), QStringLiteral("N"));
    aut->limparPedidos();
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("pendencia_inutilizacao_incerta"), [&](QSqlDatabase c) {
        nfedesk::TransmissaoNFe p(c, *diario, *nfe, nfedesk::LojaNFe{1}, {QStringLiteral("TESTE"), 1, QStringLiteral("NFe")});
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        const auto r = p.ResolverPendencias();
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].resultado.tipo, ResultadoNFe::Tipo::NaoGravada);
        EXPECT_TRUE(r[0].resultado.mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a inutilização "
                                                                      "dos números 4032 a 4033 era gravada e não pôde ser refeita: "
                                                                      "não se sabe se ela foi gravada. A SEFAZ já respondeu "
                                                                      "(protocolo ")))
            << qPrintable(r[0].resultado.mensagem);
    });
    EXPECT_TRUE(aut->pedidos().empty());
    EXPECT_EQ(coluna(4033, 1, QStringLiteral("inutilizado")).toString(), QStringLiteral("S"));
}

TEST_F(GerenciaNFeOperacoes, InutilizacaoNaSerieDaEstacao)
{
    gerada(4041, 1, 37373737);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4041).tipo, ResultadoNFe::Tipo::Autorizada);
    gerada(4043, 1, 38383838);
    gerada(4043, 2, 39393939);
    aut->limparPedidos();

    // over a used number, over a pending one, or with a short justification: nothing sent
    const ResultadoNFe usada = m.Inutilizar(4040, 4044, kJustificativaGerenciaOperacoes, 7, kCNPJGerenciaOperacoes);
    EXPECT_EQ(usada.tipo, ResultadoNFe::Tipo::Recusada);
    EXPECT_EQ(usada.mensagem, QStringLiteral("Um numero da faixa ja foi utilizado!\rVerfique se não existe nenhuma nota "
                                             "transmitida, inutilizada ou cancelada nesta faixa!"));
    auto d2 = outroDiario(2);
    OperacaoNFe fora = operacao(1, 4046);
    d2->Abrir(fora);
    EXPECT_EQ(m.Inutilizar(4042, 4046, kJustificativaGerenciaOperacoes, 7, kCNPJGerenciaOperacoes).tipo,
              ResultadoNFe::Tipo::Pendente);
    EXPECT_EQ(m.Inutilizar(4042, 4045, QStringLiteral("12345678901234"), 7, kCNPJGerenciaOperacoes).tipo,
              ResultadoNFe::Tipo::Recusada);
    // a note issued in contingency (printed and handed over, to be sent) or sent with its batch
    // receipt kept stands as a document: its number is not voided
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, status, cstat) VALUES "
                                       "(4047, 1, CURRENT_DATE, 'FS-DA', 0), (4048, 1, CURRENT_DATE, 'DPEC', 0)"),
                        db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, status, cstat, recibo_nfe) VALUES "
                                       "(4049, 1, CURRENT_DATE, 'Gerada', 0, '351000000000049')"),
                        db);
    for (int n : {4047, 4048, 4049}) {
        const ResultadoNFe emitida = m.Inutilizar(n, n, kJustificativaGerenciaOperacoes, 7, kCNPJGerenciaOperacoes);
        EXPECT_EQ(emitida.tipo, ResultadoNFe::Tipo::Recusada) << n;
        EXPECT_EQ(emitida.mensagem, usada.mensagem) << n;
        EXPECT_EQ(coluna(n, 1, QStringLiteral("inutilizado")).toString(), QStringLiteral("N")) << n;
    }
    EXPECT_TRUE(aut->pedidos().empty());

    // the answer lost after the authority voided it: settled by sending again (563)
    roteirar("inutilizacao", Roteiro::Tipo::ResetDepois);
    const ResultadoNFe r = m.Inutilizar(4042, 4045, kJustificativaGerenciaOperacoes, 7, kCNPJGerenciaOperacoes);
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Rejeitada) << qPrintable(r.mensagem);
    EXPECT_EQ(coluna(4043, 1, QStringLiteral("inutilizado")).toString(), QStringLiteral("N"));
    EXPECT_EQ(estadoDe(4042, QStringLiteral("inutilizacao")), nfedesk::kOperacaoEnviando);
    const auto pedidos = aut->pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(errosEsquema(pedidos[0].xml, QStringLiteral("inutNFe_v4.00.xsd")), QString());
    EXPECT_EQ(errosAssinatura(pedidos[0].xml, QStringLiteral("infInut")), QString());
    EXPECT_TRUE(pedidos[0].xml.contains("<serie>7</serie>")) << pedidos[0].xml.constData();
    EXPECT_TRUE(pedidos[0].xml.contains("<nNFIni>4042</nNFIni><nNFFin>4045</nNFFin>")) << pedidos[0].xml.constData();

    const auto resolvidas = m.ResolverPendencias();
    ASSERT_EQ(resolvidas.size(), 2u);
    const auto &inut = resolvidas[0].operacao.numero == 4042 ? resolvidas[0] : resolvidas[1];
    EXPECT_EQ(inut.resultado.tipo, ResultadoNFe::Tipo::Inutilizada) << qPrintable(inut.resultado.mensagem);
    EXPECT_EQ(inut.resultado.cStat, 563);
    EXPECT_EQ(inut.resultado.mensagem, nfedesk::kMensagemInutilizacaoJaPedida);
    EXPECT_EQ(coluna(4043, 1, QStringLiteral("inutilizado")).toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna(4043, 1, QStringLiteral("status")).toString(), nfedesk::kStatusInutilizada);
    // the other store's note of the same number, and the authorised one, are untouched
    EXPECT_EQ(coluna(4043, 2, QStringLiteral("inutilizado")).toString(), QStringLiteral("N"));
    EXPECT_EQ(coluna(4041, 1, QStringLiteral("status")).toString(), nfedesk::kStatusAutorizada);
    EXPECT_EQ(estadoDe(4042, QStringLiteral("inutilizacao")), nfedesk::kOperacaoGravada);

    // a note of the range a form is typing at another station: nothing sent, the journal row closed
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, status) VALUES (4055, 1, CURRENT_DATE, 'Iniciada')"),
                        db);
    {
        nfedesk::EdicaoNFe formulario(qvrtest::openConnection(QStringLiteral("gerencia_inut_form")), 5, QStringLiteral("JOSE"));
        ASSERT_TRUE(formulario.Tomar(1, 4055));
        const size_t antes = aut->pedidos().size();
        const ResultadoNFe digitada = m.Inutilizar(4054, 4056, kJustificativaGerenciaOperacoes, 7, kCNPJGerenciaOperacoes);
        EXPECT_EQ(digitada.tipo, ResultadoNFe::Tipo::Recusada);
        EXPECT_EQ(digitada.mensagem,
                  QStringLiteral("A nota 4055 está sendo alterada na estação 5 (usuário JOSE). A faixa não foi inutilizada."));
        EXPECT_EQ(aut->pedidos().size(), antes);
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nfe_operacoes WHERE numero = 4054 AND aberta = 'S'"), {}, db)
                      .toInt(),
                  0);
        EXPECT_EQ(coluna(4055, 1, QStringLiteral("inutilizado")).toString(), QStringLiteral("N"));
    }

    // a range accepted at once: its protocol written
    gerada(4051, 1, 40404040);
    const ResultadoNFe ok = m.Inutilizar(4050, 4051, kJustificativaGerenciaOperacoes, 7, kCNPJGerenciaOperacoes);
    EXPECT_EQ(ok.tipo, ResultadoNFe::Tipo::Inutilizada) << qPrintable(ok.mensagem);
    EXPECT_EQ(ok.mensagem, QStringLiteral("Inutilizado com sucesso!"));
    EXPECT_EQ(ok.cStat, 102);
    EXPECT_EQ(coluna(4051, 1, QStringLiteral("inutilizado")).toString(), QStringLiteral("S"));
    EXPECT_FALSE(coluna(4051, 1, QStringLiteral("protocolo_inutilizado")).toString().isEmpty());
    EXPECT_FALSE(coluna(4051, 1, QStringLiteral("status")).toString().isEmpty());
    EXPECT_EQ(estadoDe(4050, QStringLiteral("inutilizacao")), nfedesk::kOperacaoGravada);
}

} // namespace

namespace {

// A voiding answered as homologated for another range (an answer meant for another request) left
// this range's numbers marked voided, under the other range's protocol, though the authority never
// voided them. The answer is not taken: the range stays as it was and its request open, and the
// pending requests' resolution sends it again and records its own answer.
TEST_F(GerenciaNFeOperacoes, InutilizacaoRespondidaPorOutraFaixaNaoInutilizaEsta)
{
    gerada(4071, 1, 42424242);
    auto m = gerencia(*nfe);
    roteirar("inutilizacao", Roteiro::Tipo::OutraFaixa);
    const ResultadoNFe r = m.Inutilizar(4070, 4072, kJustificativaGerenciaOperacoes, 7, kCNPJGerenciaOperacoes);
    EXPECT_NE(r.tipo, ResultadoNFe::Tipo::Inutilizada) << qPrintable(r.mensagem);
    EXPECT_EQ(coluna(4071, 1, QStringLiteral("inutilizado")).toString(), QStringLiteral("N"));
    EXPECT_TRUE(coluna(4071, 1, QStringLiteral("COALESCE(protocolo_inutilizado, '')")).toString().isEmpty());
    EXPECT_EQ(estadoDe(4070, QStringLiteral("inutilizacao")), nfedesk::kOperacaoEnviando);

    const auto resolvidas = m.ResolverPendencias();
    ASSERT_EQ(resolvidas.size(), 1u);
    EXPECT_EQ(resolvidas[0].resultado.tipo, ResultadoNFe::Tipo::Inutilizada) << qPrintable(resolvidas[0].resultado.mensagem);
    EXPECT_EQ(resolvidas[0].resultado.cStat, 102);
    EXPECT_EQ(coluna(4071, 1, QStringLiteral("inutilizado")).toString(), QStringLiteral("S"));
    EXPECT_FALSE(coluna(4071, 1, QStringLiteral("protocolo_inutilizado")).toString().isEmpty());
}

TEST_F(GerenciaNFeOperacoes, InutilizacaoQueNaoSaiFechaSuaLinha)
{
    gerada(4061, 1, 41414141);
    // a station without its certificate file: the request is never signed nor sent
    RIDOzNFe semCertificado;
    configurar(semCertificado, moNFe);
    semCertificado.Configuracoes().Certificados().SetArquivoPFX(QStringLiteral("/nao/existe/certificado.pfx"));
    aut->limparPedidos();
    auto m = gerencia(semCertificado);
    const ResultadoNFe r = m.Inutilizar(4060, 4061, kJustificativaGerenciaOperacoes, 7, kCNPJGerenciaOperacoes);
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Rejeitada) << qPrintable(r.mensagem);
    EXPECT_TRUE(aut->pedidos().empty());
    EXPECT_EQ(estadoDe(4060, QStringLiteral("inutilizacao")), nfedesk::kOperacaoNaoEnviada);
    EXPECT_EQ(abertas(), 0);
    EXPECT_EQ(coluna(4061, 1, QStringLiteral("inutilizado")).toString(), QStringLiteral("N"));

    // the range is free: voided at once with the certificate, and a second request of the same
    // range (answered 563) says it was asked before
    auto ok = gerencia(*nfe);
    const ResultadoNFe feito = ok.Inutilizar(4060, 4061, kJustificativaGerenciaOperacoes, 7, kCNPJGerenciaOperacoes);
    ASSERT_EQ(feito.tipo, ResultadoNFe::Tipo::Inutilizada) << qPrintable(feito.mensagem);
    EXPECT_EQ(feito.mensagem, QStringLiteral("Inutilizado com sucesso!"));
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET inutilizado = 'N' WHERE numero BETWEEN 4060 AND 4061"), db);
    const ResultadoNFe de_novo = ok.Inutilizar(4060, 4061, kJustificativaGerenciaOperacoes, 7, kCNPJGerenciaOperacoes);
    EXPECT_EQ(de_novo.cStat, 563) << qPrintable(de_novo.mensagem);
    EXPECT_EQ(de_novo.mensagem, nfedesk::kMensagemInutilizacaoJaPedida);
}

// A voiding the authority accepted whose recording commit's answer is lost, the connection then not
// made again (the server out of reach), the server having recorded it: the clerk reads that whether
// it was recorded is not known, that the authority answered under its protocol and what to check.
TEST_F(GerenciaNFeOperacoes, InutilizacaoDeDesfechoIncertoNaoEDitaProblema)
{
    gerada(4071, 1, 47147147);
    qvrtest::ProxyCommit proxy;
    comCommitPerdido(proxy, true, [&](nfedesk::TransmissaoNFe& m) {
        const ResultadoNFe r = m.Inutilizar(4070, 4071, kJustificativaGerenciaOperacoes, 7, kCNPJGerenciaOperacoes);
        EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::NaoGravada);
        EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a inutilização dos números "
                                                         "4070 a 4071 era gravada e não pôde ser refeita: não se sabe se ela foi "
                                                         "gravada. A SEFAZ já respondeu (protocolo ")))
            << qPrintable(r.mensagem);
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    EXPECT_EQ(coluna(4071, 1, QStringLiteral("inutilizado")).toString(), QStringLiteral("S"));
}

// A voided number never comes back: each number of an accepted range gets its voided row (the
// numbers above the store's last note, and a gap below it), the next note's number steps past
// them, the desk lists them as voided, and the other store's numbering is its own.
TEST_F(GerenciaNFeOperacoes, NumeroInutilizadoNuncaVoltaNaNumeracao)
{
    gerada(4100, 1, 51515151);
    gerada(4120, 2, 52525252);
    auto m = gerencia(*nfe);
    struct Caso {
        int de, ate, proximo;
    };
    const Caso casos[] = {{4101, 4101, 4102}, {4102, 4104, 4105}, {4095, 4096, 4105}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.de);
        const ResultadoNFe r = m.Inutilizar(c.de, c.ate, kJustificativaGerenciaOperacoes, 1, kCNPJGerenciaOperacoes);
        ASSERT_EQ(r.tipo, ResultadoNFe::Tipo::Inutilizada) << qPrintable(r.mensagem);
        for (int n = c.de; n <= c.ate; ++n) {
            EXPECT_EQ(coluna(n, 1, QStringLiteral("inutilizado")).toString(), QStringLiteral("S")) << n;
            EXPECT_FALSE(coluna(n, 1, QStringLiteral("protocolo_inutilizado")).toString().isEmpty()) << n;
        }
        EXPECT_EQ(nfeferramentas::ProximoNumeroNFe(db, 1), c.proximo);
        // the same range again is refused before anything leaves: its numbers are used
        EXPECT_EQ(m.Inutilizar(c.de, c.ate, kJustificativaGerenciaOperacoes, 1, kCNPJGerenciaOperacoes).tipo,
                  ResultadoNFe::Tipo::Recusada);
    }
    EXPECT_EQ(nfeferramentas::ProximoNumeroNFe(db, 2), 4121);
    EXPECT_FALSE(coluna(4101, 2, QStringLiteral("numero")).isValid());
    // the desk's list of today shows them voided, the buttons of a voided row
    nfedesk::ListaNFe lista(db, nfedesk::LojaNFe{1});
    int vistas = 0;
    for (const nfedesk::LinhaNFe& l : lista.Periodo(QDate::currentDate(), QDate::currentDate())) {
        if (l.numero < 4101 || l.numero > 4104) continue;
        ++vistas;
        EXPECT_EQ(l.situacao, nfedesk::Situacao::Inutilizada) << l.numero;
        EXPECT_FALSE(nfedesk::BotoesDaNota(l).Ligado(nfedesk::bTransmitir)) << l.numero;
    }
    EXPECT_EQ(vistas, 4);
    EXPECT_EQ(abertas(), 0);
}

// A consultation whose answer carries another note's events (its cancellation, its letter) does
// not cancel this note nor store the letter under it; that note's own consultation takes them.
TEST_F(GerenciaNFeOperacoes, EventosDeOutraNotaNaConsultaNaoSaoTomados)
{
    const QString a = gerada(4150, 1, 95959595);
    const QString b = gerada(4151, 1, 96969696);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4150).tipo, ResultadoNFe::Tipo::Autorizada);
    ASSERT_EQ(m.Transmitir(4151).tipo, ResultadoNFe::Tipo::Autorizada);
    ASSERT_EQ(m.EnviarCartaCorrecao(4151, QStringLiteral("Correcao do endereco de entrega"), kCNPJGerenciaOperacoes, 35).tipo,
              ResultadoNFe::Tipo::Corrigida);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM correcao_nfe"), db);
    RIDOzNFe outra;
    configurar(outra, moNFe);
    outra.NotasFiscais().LoadFromString(coluna(4151, 1, QStringLiteral("arquivo_transmitido")).toString().toUtf8());
    ASSERT_TRUE(outra.Cancelamento(QStringLiteral("Cancelada por outro programa"), 0));
    ASSERT_EQ(outra.EventoNFe().Evento[0].RetInfEvento.cStat, 135);
    const QString estoqueAntes = estoque(801);
    const int movimentosAntes = movimentos();

    aut->misturarEventos(a, b);
    EXPECT_EQ(m.Consultar(4150).tipo, ResultadoNFe::Tipo::SemAlteracao);
    EXPECT_EQ(coluna(4150, 1, QStringLiteral("COALESCE(cancela, 'N')")).toString(), QStringLiteral("N"));
    EXPECT_EQ(coluna(4150, 1, QStringLiteral("status")).toString(), nfedesk::kStatusAutorizada);
    EXPECT_EQ(estoque(801), estoqueAntes);
    EXPECT_EQ(movimentos(), movimentosAntes);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM correcao_nfe"), {}, db).toInt(), 0);

    EXPECT_EQ(m.Consultar(4151).tipo, ResultadoNFe::Tipo::Atualizada);
    EXPECT_EQ(coluna(4151, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM correcao_nfe WHERE numero_nota = 4151"), {}, db).toInt(), 1);
}

// The consultation that comes before a send answered about another note (its key, its protocol):
// the note was recorded as authorised under that other note's protocol and never sent. The answer
// is not taken; the note goes out and is authorised by its own.
TEST_F(GerenciaNFeOperacoes, ConsultaRespondidaPorOutraNotaNaoAutorizaEsta)
{
    const QString a = gerada(4160, 1, 97979797);
    const QString b = gerada(4161, 1, 98989898);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4161).tipo, ResultadoNFe::Tipo::Autorizada);
    const QString protocoloB = coluna(4161, 1, QStringLiteral("protocolo_nfe")).toString();
    ASSERT_FALSE(protocoloB.isEmpty());

    // as the program's instances are set (no digest compared in an answer)
    nfe->Configuracoes().Geral().ValidarDigest = false;
    aut->responderConsultaComoOutra(a, b);
    EXPECT_EQ(m.Transmitir(4160).tipo, ResultadoNFe::Tipo::Autorizada);
    EXPECT_TRUE(aut->autorizada(a));
    const QString protocoloA = coluna(4160, 1, QStringLiteral("protocolo_nfe")).toString();
    EXPECT_FALSE(protocoloA.isEmpty());
    EXPECT_NE(protocoloA, protocoloB);
    EXPECT_EQ(coluna(4160, 1, QStringLiteral("chave_nfe")).toString(), a);
    EXPECT_FALSE(coluna(4160, 1, QStringLiteral("arquivo_transmitido")).toString().contains(b));

    // asked about later, the answer for the other note leaves the authorised one as it is
    EXPECT_EQ(m.Consultar(4160).tipo, ResultadoNFe::Tipo::SemAlteracao);
    EXPECT_EQ(coluna(4160, 1, QStringLiteral("protocolo_nfe")).toString(), protocoloA);
}

TEST_F(GerenciaNFeOperacoes, CancelamentoTrazidoPelaConsultaDevolveOEstoque)
{
    gerada(4140, 1, 94949494);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4140).tipo, ResultadoNFe::Tipo::Autorizada);
    EXPECT_EQ(estoque(801), QStringLiteral("8.00"));
    // another program cancels it at the authority
    RIDOzNFe outra;
    configurar(outra, moNFe);
    outra.NotasFiscais().LoadFromString(coluna(4140, 1, QStringLiteral("arquivo_transmitido")).toString().toUtf8());
    ASSERT_TRUE(outra.Cancelamento(QStringLiteral("Cancelada por outro programa"), 0));
    ASSERT_EQ(outra.EventoNFe().Evento[0].RetInfEvento.cStat, 135);

    const ResultadoNFe r = m.Consultar(4140);
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Atualizada) << qPrintable(r.mensagem);
    EXPECT_EQ(coluna(4140, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna(4140, 1, QStringLiteral("protocolo_cancelamento_nfe")).toString(),
              outra.EventoNFe().Evento[0].RetInfEvento.nProt);
    EXPECT_EQ(estoque(801), QStringLiteral("10.00"));
    EXPECT_EQ(m.Consultar(4140).tipo, ResultadoNFe::Tipo::SemAlteracao);
    EXPECT_EQ(movimentos(), 2);
}

// A note the authority authorised and then cancelled while this store's row still says "Gerada"
// (another program sent and cancelled it, or the database came back from a copy made before):
// "Transmitir" took the authorisation the authority held, sending nothing, recorded the note
// authorised, took its stock and told "Nota Fiscal Transmitida com Sucesso", for a note the
// authority holds cancelled. The cancellation the consultation brought is recorded with the
// authorisation: the note is cancelled, its stock given back, nothing sent.
TEST_F(GerenciaNFeOperacoes, CanceladaNaAutoridadeNaoFicaAutorizada)
{
    const QString chave = gerada(4170, 1, 41704170);
    aut->registrarAutorizada(chave, cnpj, 55, serie, 4170, digest[chave]);
    RIDOzNFe outra;
    configurar(outra, moNFe);
    outra.NotasFiscais().LoadFromString(coluna(4170, 1, QStringLiteral("arquivo_gerado")).toString().toUtf8());
    ASSERT_TRUE(outra.Cancelamento(QStringLiteral("Cancelada por outro programa"), 0));
    ASSERT_EQ(outra.EventoNFe().Evento[0].RetInfEvento.cStat, 135);
    aut->limparPedidos();
    auto m = gerencia(*nfe);
    const ResultadoNFe r = m.Transmitir(4170);
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Atualizada) << qPrintable(r.mensagem);
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 0);
    EXPECT_EQ(aut->pedidosDe("evento"), 0);
    EXPECT_EQ(coluna(4170, 1, QStringLiteral("status")).toString(), nfedesk::kStatusCancelada);
    EXPECT_EQ(coluna(4170, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna(4170, 1, QStringLiteral("protocolo_cancelamento_nfe")).toString(),
              outra.EventoNFe().Evento[0].RetInfEvento.nProt);
    EXPECT_EQ(estoque(801), QStringLiteral("10.00"));
    EXPECT_EQ(abertas(), 0);
}

// The same cancellation brought by the consultation, its recording's commit answer lost and the
// connection not made again (the server out of reach): not known, and said so with the protocol.
TEST_F(GerenciaNFeOperacoes, CancelamentoTrazidoPelaConsultaDeDesfechoIncerto)
{
    gerada(4141, 1, 94149414);
    ASSERT_EQ(gerencia(*nfe).Transmitir(4141).tipo, ResultadoNFe::Tipo::Autorizada);
    RIDOzNFe outra;
    configurar(outra, moNFe);
    outra.NotasFiscais().LoadFromString(coluna(4141, 1, QStringLiteral("arquivo_transmitido")).toString().toUtf8());
    ASSERT_TRUE(outra.Cancelamento(QStringLiteral("Cancelada por outro programa"), 0));
    qvrtest::ProxyCommit proxy;
    comCommitPerdido(proxy, true, [&](nfedesk::TransmissaoNFe& m) {
        const ResultadoNFe r = m.Consultar(4141);
        EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::NaoGravada);
        EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o cancelamento da nota nº "
                                                         "4141 era gravado e não pôde ser refeita: não se sabe se a nota foi "
                                                         "atualizada. A SEFAZ já respondeu (protocolo ")))
            << qPrintable(r.mensagem);
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    EXPECT_EQ(coluna(4141, 1, QStringLiteral("cancela")).toString(), QStringLiteral("S"));
}

} // namespace
