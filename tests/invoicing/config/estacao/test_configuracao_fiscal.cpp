// The station's fiscal parameters driving the background NFC-e component (the status probe, against
// a local authority) and the SAT device of "Consultar SAT" (on the device simulator).
#include "shell/principal/apoio.h"
#include "support/autoridade/autoridade.h"
#include "support/imprime_qstring.h"

#include "fiscal/framework/ssl/http_reqresp.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "platform/acesso/controle_acesso.h"
#include "platform/messagebox.h"
#include "platform/segredos.h"
#include "invoicing/config/estacao/configuracao_nfce.h"
#include "invoicing/config/estacao/configuracao_sat.h"
#include "invoicing/config/estacao/inutilizacao_nfce.h"
#include "invoicing/config/estacao/servicos_menu.h"
#include "invoicing/config/estacao/sonda_nfce.h"
#include "invoicing/numbering/numeracao_nfce.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/tarefas/tarefas.h"
#include "shell/principal/ui/frmmenu.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace fiscalconfig;
using namespace shell;

namespace {

QString fonte(const QString& relativo) { return qEnvironmentVariable("QVR_SOURCE_DIR") + QLatin1Char('/') + relativo; }

const qvrtest::TestCerts& certs()
{
    static const std::string d =
        (QDir::tempPath() + QStringLiteral("/qvr-shell-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(d);
}

// A secret protected under this program's installation key, its private folder set up first: a
// test run alone protects it with the key the station reads it with.
QString protegido(const QString& segredo)
{
    apoio::pasta();
    return platform::Segredos::proteger(segredo);
}

void linhaFiscal(const QString& atribuicoes)
{
    // a row made here starts as limparFiscal leaves one (the column's own default is contingency), so
    // the cases do not depend on whether an earlier test of the program made the row
    apoio::sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, nfce_formaemissao) SELECT 1, 1, NULL WHERE NOT "
                              "EXISTS (SELECT 1 FROM parametros_nota WHERE estacao = 1 AND loja = 1)"));
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET %1 WHERE estacao = 1 AND loja = 1").arg(atribuicoes));
}

void limparFiscal()
{
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET webservice_uf = NULL, emitente_uf = NULL, nfce_ambiente = NULL, "
                              "nfce_formaemissao = NULL, certificado_caminho = NULL, certificado_senha = NULL, "
                              "nfce_esquemas = NULL, csc_nfce = NULL, nfce_idcsc = NULL, proxy_host = NULL, "
                              "proxy_porta = NULL, proxy_user = NULL, proxy_pass = NULL, sat_dll = NULL, "
                              "sat_codigo_ativacao = NULL, sat_modelo = NULL, utilizar_sat = 'N'"));
}

// The local authority, the station's row pointing at it in homologation, and the parameter module
// registered as the station's NFC-e configuration; the installation adds the authority's CA and its
// endpoint table.
struct EstacaoComAutoridade {
    QTemporaryDir dir;
    qvrtest::AutoridadeFiscal aut{certs(), fonte(QStringLiteral("data/schemas/nfe-PL_009_V4"))};
    QString tabela = dir.filePath(QStringLiteral("VIRaServicosNFe.ini"));
    TDMGerais dm;

    EstacaoComAutoridade()
    {
        RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
        aut.start();
        aut.escreverTabela(fonte(QStringLiteral("data/endpoints/VIRaServicosNFe.ini")), tabela);
        limparFiscal();
        linhaFiscal(QStringLiteral("webservice_uf = 'SP', nfce_ambiente = 1, certificado_caminho = '%1', "
                                   "certificado_senha = '%2', nfce_esquemas = '%3'")
                        .arg(QString::fromStdString(certs().clientPfx),
                             protegido(QString::fromStdString(certs().clientPfxPassword)),
                             fonte(QStringLiteral("data/schemas/nfe-PL_009_V4"))));
        dm.DataModuleCreate(apoio::db(), 1);
        dm.janelaPrincipalExiste = [] { return true; };
        RegistrarConfiguracaoNFCe(dm, [this](RIDOzNFe& nfe) {
            nfe.SSL().SetArquivoCA(QString::fromStdString(certs().caCert));
            nfe.Configuracoes().Arquivos().SetIniServicos(tabela);
            // the documents and the send journal stay in the test's own folder
            nfe.Configuracoes().Arquivos().SetPathSalvar(dir.filePath(QStringLiteral("Docs")));
            nfe.Configuracoes().WebServices().SetTimeOut(5000);
        });
    }
    ~EstacaoComAutoridade()
    {
        aut.stop();
        DefinirConfiguracaoNFCe(ParametrosNFCe{});
        limparFiscal();
    }
};

}  // namespace

TEST(ConfiguracaoFiscal, LinhaDaEstacaoViraConfiguracaoDaNFCe)
{
    limparFiscal();
    struct Caso {
        const char* atribuicoes;
        const char* uf;
        TpcnTipoAmbiente ambiente;
        TpcnTipoEmissao forma;
    } casos[] = {
        // The table's defaults: homologation, normal emission; the emitter's state without WEBSERVICE_UF.
        {"emitente_uf = 'mg'", "MG", taHomologacao, teNormal},
        {"webservice_uf = 'PR', emitente_uf = 'MG', nfce_ambiente = 0", "PR", taProducao, teNormal},
        {"webservice_uf = 'RS', nfce_ambiente = 1, nfce_formaemissao = 1", "RS", taHomologacao, teOffLine},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.atribuicoes);
        limparFiscal();
        linhaFiscal(QLatin1String(k.atribuicoes));
        TDMGerais dm;
        dm.DataModuleCreate(apoio::db(), 1);
        const ParametrosNFCe p = LerParametrosNFCe(dm.ParametrosNFE());
        EXPECT_TRUE(p.erro.isEmpty()) << p.erro.toStdString();
        RIDOzNFe nfe;
        nfe.Presets(RIDOzNFe::TInstancia::NFCeConsultas);
        AplicarParametrosNFCe(p, nfe);
        EXPECT_EQ(nfe.Configuracoes().WebServices().UF(), QLatin1String(k.uf));
        EXPECT_EQ(nfe.Configuracoes().WebServices().Ambiente(), k.ambiente);
        EXPECT_EQ(nfe.Configuracoes().Geral().FormaEmissao(), k.forma);
        EXPECT_EQ(nfe.Configuracoes().Geral().ModeloDF(), moNFCe);
    }
    // The secrets come through the protector; the proxy and the certificate as stored.
    limparFiscal();
    linhaFiscal(QStringLiteral("certificado_caminho = '/cert/loja.pfx', certificado_senha = '%1', csc_nfce = '%2', "
                               "nfce_idcsc = '2', proxy_host = 'proxy.local', proxy_porta = 3128, proxy_user = 'u', "
                               "proxy_pass = '%3'")
                    .arg(protegido(QStringLiteral("senha-pfx")),
                         protegido(QStringLiteral("CSC-SECRETO")),
                         protegido(QStringLiteral("senha-proxy"))));
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 1);
    const ParametrosNFCe p = LerParametrosNFCe(dm.ParametrosNFE());
    RIDOzNFe nfe;
    AplicarParametrosNFCe(p, nfe);
    TConfiguracoesNFe& c = nfe.Configuracoes();
    EXPECT_EQ(c.Certificados().ArquivoPFX(), QStringLiteral("/cert/loja.pfx"));
    EXPECT_EQ(QString::fromUtf8(c.Certificados().Senha().bytes()), QStringLiteral("senha-pfx"));
    EXPECT_EQ(c.Geral().CSC(), QStringLiteral("CSC-SECRETO"));
    EXPECT_EQ(c.Geral().IdCSC(), QStringLiteral("000002"));
    EXPECT_EQ(c.WebServices().ProxyHost(), QStringLiteral("proxy.local"));
    EXPECT_EQ(c.WebServices().ProxyPort(), QStringLiteral("3128"));
    EXPECT_EQ(c.WebServices().ProxyPass(), QStringLiteral("senha-proxy"));
    // A value protected with another installation's key: the probe says what to fix.
    limparFiscal();
    linhaFiscal(QStringLiteral("certificado_senha = 'enc:v1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA'"));
    dm.ParametrosNFE().Abrir(apoio::db(), 1);
    const ParametrosNFCe ruim = LerParametrosNFCe(dm.ParametrosNFE());
    EXPECT_TRUE(ruim.erro.contains(QStringLiteral("CERTIFICADO_SENHA"))) << ruim.erro.toStdString();
    DefinirConfiguracaoNFCe(ruim);
    const QString m = VerificaStatusNFCe(ConfiguracaoNFCeConsultas());
    EXPECT_TRUE(m.startsWith(QStringLiteral("NFCe sem comunicação! Erro: "))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("CERTIFICADO_SENHA"))) << m.toStdString();
    limparFiscal();
}

TEST(ConfiguracaoFiscal, SondaConsultaAAutoridadeDaLinhaDaEstacao)
{
    EstacaoComAutoridade e;
    qvrtest::AutoridadeFiscal& aut = e.aut;
    TDMGerais& dm = e.dm;
    struct Caso {
        int cStat;
        const char* xMotivo;
        const char* esperado;
    } casos[] = {{107, "Serviço em Operação", "NFCe em operação!"},
                 // the code decides, however the authority words it
                 {107, "Servico em Operacao", "NFCe em operação!"},
                 {108, "Serviço Paralisado Momentaneamente (curto prazo)", "Serviço Paralisado Momentaneamente (curto prazo)"}};
    for (const Caso& k : casos) {
        qvrtest::Roteiro r;
        r.tipo = qvrtest::Roteiro::Tipo::Status;
        r.servico = "status";
        r.cStat = k.cStat;
        r.xMotivo = QString::fromUtf8(k.xMotivo);
        aut.roteiro(r);
        TSondaNFCe s;
        s.consulta = [] { return VerificaStatusNFCe(ConfiguracaoNFCeConsultas()); };
        ASSERT_TRUE(s.Iniciar());
        s.Aguardar();
        EXPECT_EQ(s.Mensagem(), QString::fromUtf8(k.esperado));
    }
    EXPECT_EQ(aut.pedidosDe("status"), 3);
    // A change of the row (a post of the parameters) reaches the next probe: production is refused.
    dm.ParametrosNFE().Definir(QStringLiteral("NFCe_ambiente"), 0);
    dm.ParametrosNFE().Post();
    const QString m = VerificaStatusNFCe(ConfiguracaoNFCeConsultas());
    EXPECT_NE(m, QStringLiteral("NFCe em operação!"));
    EXPECT_EQ(aut.pedidosDe("status"), 4);
}

// The probe's pass settles the station's send journal: an NFC-e sent whose answer never came and
// that the authority does not know may go again.
TEST(ConfiguracaoFiscal, SondaResolveODiarioDeEnvioDaEstacao)
{
    EstacaoComAutoridade e;
    RIDOzNFe estacao;
    estacao.Presets(RIDOzNFe::TInstancia::NFCeConsultas);
    ConfiguracaoNFCeConsultas()(estacao);
    TEntradaDiario entrada;
    entrada.Chave = QStringLiteral("35240112345678000195650010000042011000042015");
    entrada.Lote = QStringLiteral("12");
    entrada.Estado = kEstadoEnviando;
    entrada.CNPJ = QStringLiteral("12345678000195");
    entrada.Modelo = 65;
    entrada.Serie = 1;
    entrada.Numero = 4201;
    estacao.Diario().RegistrarEnvio(entrada, QByteArrayLiteral("<NFe/>"));

    qvrtest::Roteiro r;
    r.tipo = qvrtest::Roteiro::Tipo::Status;
    r.servico = "status";
    r.cStat = 107;
    r.xMotivo = QStringLiteral("Serviço em Operação");
    e.aut.roteiro(r);
    EXPECT_EQ(VerificaStatusNFCe(ConfiguracaoNFCeConsultas()), QStringLiteral("NFCe em operação!"));
    EXPECT_EQ(e.aut.pedidosDe("consulta"), 1);
    TEntradaDiario lida;
    ASSERT_TRUE(estacao.Diario().Ler(entrada.Chave, lida));
    EXPECT_EQ(lida.Estado, kEstadoNaoRecebido);
    // settled: the next pass asks nothing about it
    VerificaStatusNFCe(ConfiguracaoNFCeConsultas());
    EXPECT_EQ(e.aut.pedidosDe("consulta"), 1);
}

namespace {

// A station takes the series' next number while the voiding's request is out.
class VendaDuranteAInutilizacao : public ComponenteInutilizacao {
public:
    std::function<void()> duranteOPedido;
    Resposta resposta{102, QStringLiteral("Inutilizacao homologada"), QStringLiteral("135260000009"), QStringLiteral("<xml/>")};
    Resposta Inutilizar(const QString&, const QString&, int, int, int, qint64, qint64) override
    {
        duranteOPedido();
        return resposta;
    }
};

}  // namespace

// Numbers past the last one used voided while the sales go on: a number a station takes while the
// request is out is past the range (it took the range's first number, which the authority then
// voided under its sale); a refusal gives the range's numbers back to the series.
TEST(ConfiguracaoFiscal, VendaDuranteAInutilizacaoNaoTomaUmNumeroDaFaixa)
{
    const QString cnpj = QStringLiteral("12345678000195");
    const int serie = 7;
    apoio::sql(QStringLiteral("DELETE FROM nfce_documentos WHERE cnpj = '%1' AND serie = %2").arg(cnpj).arg(serie));
    apoio::sql(QStringLiteral("DELETE FROM numeracao_inutilizada_nfce WHERE numero_inicio BETWEEN 801 AND 899"));
    apoio::sql(QStringLiteral("INSERT INTO nfce_documentos (cnpj, modelo, serie, numero, situacao) VALUES ('%1', 65, %2, 800, "
                              "'FECHADO')")
                   .arg(cnpj)
                   .arg(serie));
    const QString nome = QStringLiteral("inutilizacao_outra_estacao");
    std::vector<int> tomados;
    {
        QSqlDatabase outra = qvrtest::openConnection(nome);
        VendaDuranteAInutilizacao comp;
        comp.duranteOPedido = [&] { tomados.push_back(VendaFiscal::ReservarNumeroNFCe(outra, cnpj, serie, 1, 2, 0).numero); };
        const auto inutilizar = [&](const char* ini, const char* fim) {
            return InutilizarNumeracao(apoio::db(), apoio::db(), comp, QLatin1String(ini), QLatin1String(fim),
                                       QStringLiteral("Numeracao pulada por falha do sistema"), cnpj, serie, 2026);
        };
        const auto situacoes = [&](int de, int ate) {
            return apoio::valor(QStringLiteral("SELECT string_agg(numero || ':' || situacao, ',' ORDER BY numero) FROM "
                                               "nfce_documentos WHERE cnpj = '%1' AND serie = %2 AND numero BETWEEN %3 AND %4")
                                    .arg(cnpj)
                                    .arg(serie)
                                    .arg(de)
                                    .arg(ate))
                .toString();
        };
        EXPECT_EQ(inutilizar("801", "803"), QStringLiteral("Inutilizado com sucesso!"));
        EXPECT_EQ(situacoes(801, 804), QStringLiteral("801:INUTILIZADO,802:INUTILIZADO,803:INUTILIZADO,804:RESERVADO"));
        comp.resposta = {241, QStringLiteral("Rejeicao: Um numero da faixa ja foi utilizado"), {}, {}};
        EXPECT_TRUE(inutilizar("805", "806").contains(QStringLiteral("241")));
        EXPECT_EQ(situacoes(805, 808), QStringLiteral("807:RESERVADO"));
        outra.close();
    }
    QSqlDatabase::removeDatabase(nome);
    EXPECT_EQ(tomados, (std::vector<int>{804, 807}));
    apoio::sql(QStringLiteral("DELETE FROM nfce_documentos WHERE cnpj = '%1' AND serie = %2").arg(cnpj).arg(serie));
}

namespace {

// The requests that reached the authority, by range.
class PedidosContados : public ComponenteInutilizacao {
public:
    std::function<void()> duranteOPedido;
    std::vector<std::pair<qint64, qint64>> pedidos;
    Resposta resposta{102, QStringLiteral("Inutilizacao homologada"), QStringLiteral("135260000010"), QStringLiteral("<xml/>")};
    Resposta Inutilizar(const QString&, const QString&, int, int, int, qint64 inicio, qint64 fim) override
    {
        pedidos.emplace_back(inicio, fim);
        if (duranteOPedido) duranteOPedido();
        return resposta;
    }
};

}  // namespace

// Two stations voiding numbers of one series at once: while the first's request is out the second's
// is refused, saying so, and sends nothing (the same range went to the authority twice; and a
// refusal of either gave back to the sales numbers that the other's voiding took). Once the first
// is over the range is found voided, another series is free all along, and the next voiding of the
// series goes.
TEST(ConfiguracaoFiscal, InutilizacaoDaMesmaSerieEmDuasEstacoesVaiUmaVez)
{
    const QString cnpj = QStringLiteral("12345678000195");
    const int serie = 8;
    apoio::sql(QStringLiteral("DELETE FROM nfce_documentos WHERE cnpj = '%1' AND serie IN (8, 9)").arg(cnpj));
    apoio::sql(QStringLiteral("DELETE FROM numeracao_inutilizada_nfce WHERE numero_inicio BETWEEN 901 AND 999"));
    const QString nome = QStringLiteral("inutilizacao_segunda_estacao");
    PedidosContados primeira, segunda;
    QString respostaSegunda, outraSerie;
    {
        QSqlDatabase outra = qvrtest::openConnection(nome);
        const auto inutilizar = [&](QSqlDatabase db, ComponenteInutilizacao& comp, const char* ini, const char* fim, int s) {
            return InutilizarNumeracao(db, db, comp, QLatin1String(ini), QLatin1String(fim),
                                       QStringLiteral("Numeracao pulada por falha do sistema"), cnpj, s, 2026);
        };
        primeira.duranteOPedido = [&] {
            respostaSegunda = inutilizar(outra, segunda, "901", "903", serie);
            outraSerie = inutilizar(outra, segunda, "950", "950", serie + 1);
        };
        EXPECT_EQ(inutilizar(apoio::db(), primeira, "901", "903", serie), QStringLiteral("Inutilizado com sucesso!"));
        EXPECT_EQ(respostaSegunda, QStringLiteral("Uma inutilização de números da série 8 está em andamento em outra "
                                                  "estação: aguarde o seu fim e confira se a faixa já foi inutilizada "
                                                  "antes de pedi-la de novo."));
        EXPECT_EQ(outraSerie, QStringLiteral("Inutilizado com sucesso!"));
        EXPECT_EQ(segunda.pedidos, (std::vector<std::pair<qint64, qint64>>{{950, 950}}));
        EXPECT_EQ(primeira.pedidos, (std::vector<std::pair<qint64, qint64>>{{901, 903}}));
        // over: the range stands voided, and the series takes the next voiding
        EXPECT_TRUE(inutilizar(outra, segunda, "902", "902", serie).startsWith(QStringLiteral("Um numero da faixa já foi utilizado!")));
        EXPECT_EQ(inutilizar(outra, segunda, "904", "904", serie), QStringLiteral("Inutilizado com sucesso!"));
        outra.close();
    }
    QSqlDatabase::removeDatabase(nome);
    EXPECT_EQ(segunda.pedidos.size(), 2u);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT string_agg(numero || ':' || situacao, ',' ORDER BY numero) FROM "
                                          "nfce_documentos WHERE cnpj = '%1' AND serie = %2")
                               .arg(cnpj)
                               .arg(serie))
                  .toString(),
              QStringLiteral("901:INUTILIZADO,902:INUTILIZADO,903:INUTILIZADO,904:INUTILIZADO"));
    apoio::sql(QStringLiteral("DELETE FROM nfce_documentos WHERE cnpj = '%1' AND serie IN (8, 9)").arg(cnpj));
}

// The voiding tool over the real component configured from the station's row, against the local
// authority: a 102 recorded with its protocol and ProcInutNFe, a range the authority already voided
// (563) and a used number (241) shown and not recorded, a request that cannot go out shown as the
// tool's error; the component keeps its own time-out after each.
TEST(ConfiguracaoFiscal, InutilizacaoPeloComponenteDaLinhaDaEstacao)
{
    EstacaoComAutoridade e;
    qvrtest::AutoridadeFiscal& aut = e.aut;
    apoio::sql(QStringLiteral("DELETE FROM numeracao_inutilizada_nfce WHERE numero_inicio >= 700"));
    RIDOzNFe nfe;
    ConfigurarInutilizacaoNFCe(nfe);
    EXPECT_EQ(nfe.Configuracoes().Geral().ModeloDF(), moNFCe);
    InutilizacaoNFCe comp(nfe);
    EXPECT_EQ(comp.timeoutMs, 5000);
    const QString cnpj = QStringLiteral("12345678000195");
    auto inutilizar = [&](const char* ini, const char* fim, const QString& doc = QStringLiteral("12345678000195")) {
        return InutilizarNumeracao(apoio::db(), apoio::db(), comp, QLatin1String(ini), QLatin1String(fim),
                                   QStringLiteral("Numeracao pulada por falha do sistema"), doc, 1, 2026);
    };
    auto gravado = [](int inicio) {
        return apoio::valor(QStringLiteral("SELECT protocolo FROM numeracao_inutilizada_nfce WHERE numero_inicio = %1")
                                .arg(inicio));
    };

    EXPECT_EQ(inutilizar("700", "702"), QStringLiteral("Inutilizado com sucesso!"));
    EXPECT_TRUE(gravado(700).toString().startsWith(QStringLiteral("1352"))) << gravado(700).toString().toStdString();
    const QString xml = apoio::valor(QStringLiteral("SELECT xml FROM numeracao_inutilizada_nfce WHERE numero_inicio = 700"))
                            .toString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<ProcInutNFe"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<nNFIni>700</nNFIni>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<mod>65</mod>"))) << xml.toStdString();
    EXPECT_EQ(nfe.Configuracoes().WebServices().TimeOut(), 5000);
    EXPECT_EQ(comp.timeoutMs, 5000);
    EXPECT_EQ(aut.pedidosDe("inutilizacao"), 1);
    // each number of the range is the series' voided row, and the next NFC-e steps past them
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT string_agg(numero || ':' || situacao, ',' ORDER BY numero) FROM "
                                          "nfce_documentos WHERE cnpj = '12345678000195' AND serie = 1 AND numero BETWEEN 700 "
                                          "AND 702"))
                  .toString(),
              QStringLiteral("700:INUTILIZADO,701:INUTILIZADO,702:INUTILIZADO"));
    {
        const VendaFiscal::NumeroNFCe proximo = VendaFiscal::ReservarNumeroNFCe(apoio::db(), cnpj, 1, 1, 1, 0);
        EXPECT_GT(proximo.numero, 702);
        apoio::sql(QStringLiteral("DELETE FROM nfce_documentos WHERE id = %1").arg(proximo.id));
    }

    // The authority already voided the range, the record is gone: shown, nothing recorded.
    apoio::sql(QStringLiteral("DELETE FROM numeracao_inutilizada_nfce WHERE numero_inicio = 700"));
    QString m = inutilizar("700", "702");
    EXPECT_TRUE(m.contains(QStringLiteral("563"))) << m.toStdString();
    EXPECT_FALSE(gravado(700).isValid());

    qvrtest::Roteiro r;
    r.servico = "inutilizacao";
    r.cStat = 241;
    r.xMotivo = QStringLiteral("Rejeicao: Um numero da faixa ja foi utilizado");
    aut.roteiro(r);
    m = inutilizar("710", "711");
    EXPECT_TRUE(m.contains(QStringLiteral("241 - Rejeicao: Um numero da faixa ja foi utilizado"))) << m.toStdString();
    EXPECT_FALSE(gravado(710).isValid());
    EXPECT_EQ(aut.pedidosDe("inutilizacao"), 3);

    // A document number that fails its check digits never leaves the station.
    m = inutilizar("720", "721", cnpj.left(12) + QStringLiteral("00"));
    EXPECT_TRUE(m.startsWith(QStringLiteral("Ocorreu Algum Problema na inutilização!\rErro: CNPJ: "))) << m.toStdString();
    EXPECT_EQ(nfe.Configuracoes().WebServices().TimeOut(), 5000);
    EXPECT_EQ(aut.pedidosDe("inutilizacao"), 3);

    // A number a sale took stands as a document in every state of its row but refused: not voided,
    // nothing sent, the row as it was. A refused number, or another series' or CNPJ's, is voided.
    struct Caso {
        int numero;
        const char* situacao;
        int serie;
        const char* doc;
        bool inutiliza;
    } casos[] = {
        {730, "CONTINGENCIA", 1, "12345678000195", false}, {731, "SEM_RESPOSTA", 1, "12345678000195", false},
        {732, "ENVIANDO", 1, "12345678000195", false},     {733, "AUTORIZADO", 1, "12345678000195", false},
        {734, "RESERVADO", 1, "12345678000195", false},    {735, "FECHADO", 1, "12345678000195", false},
        {736, "DUPLICADO", 1, "12345678000195", false},    {737, "RECUSADO", 1, "12345678000195", true},
        {738, "CONTINGENCIA", 2, "12345678000195", true},  {739, "CONTINGENCIA", 1, "11222333000181", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        apoio::sql(QStringLiteral("INSERT INTO nfce_documentos (cnpj, modelo, serie, numero, situacao) VALUES ('%1', 65, %2, %3, '%4')")
                       .arg(QLatin1String(c.doc))
                       .arg(c.serie)
                       .arg(c.numero)
                       .arg(QLatin1String(c.situacao)));
        const int pedidos = aut.pedidosDe("inutilizacao");
        const QString n = QString::number(c.numero);
        m = InutilizarNumeracao(apoio::db(), apoio::db(), comp, n, n, QStringLiteral("Numeracao pulada por falha do sistema"),
                                cnpj, 1, 2026);
        EXPECT_EQ(m, c.inutiliza ? QStringLiteral("Inutilizado com sucesso!")
                                 : QStringLiteral("Um numero da faixa já foi utilizado!\rVerfique se não existe nenhuma nota "
                                                  "transmitida, inutilizada ou cancelada nesta faixa!"));
        EXPECT_EQ(aut.pedidosDe("inutilizacao") - pedidos, c.inutiliza ? 1 : 0);
        EXPECT_EQ(apoio::valor(QStringLiteral("SELECT situacao FROM nfce_documentos WHERE cnpj = '%1' AND serie = %2 AND numero = %3")
                                   .arg(QLatin1String(c.doc))
                                   .arg(c.serie)
                                   .arg(c.numero))
                      .toString(),
                  QLatin1String(c.inutiliza && QLatin1String(c.situacao) == QLatin1String("RECUSADO") ? "INUTILIZADO" : c.situacao));
    }
}

TEST(ConfiguracaoFiscal, ConsultarSatNoDispositivoDaEstacao)
{
    const QByteArray codigo = QByteArrayLiteral("codigo-da-loja-77");
    QTemporaryDir sim;
    qputenv("QVR_SATSIM_DIR", QFile::encodeName(sim.path()));
    {
        QJsonObject e;
        e[QStringLiteral("codigoHash")] =
            QString::fromLatin1(QCryptographicHash::hash(codigo, QCryptographicHash::Sha256).toHex());
        e[QStringLiteral("serie")] = 900004019;
        e[QStringLiteral("ultimoNCFe")] = 0;
        e[QStringLiteral("errosCodigo")] = 0;
        QFile f(sim.filePath(QStringLiteral("estado.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(e).toJson());
    }
    const QString biblioteca = qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/satsim/libsatsim_completo.so");
    ASSERT_TRUE(QFile::exists(biblioteca)) << biblioteca.toStdString();
    struct Caso {
        QString atribuicoes;
        int codigo;
        const char* erro;  // part of the reason, when the request cannot be made
    } casos[] = {
        {QStringLiteral("sat_modelo = 'satDinamico_cdecl', sat_dll = '%1', sat_codigo_ativacao = '%2', utilizar_sat = 'S'")
             .arg(biblioteca, protegido(QString::fromLatin1(codigo))),
         8000, nullptr},
        {QStringLiteral("sat_modelo = 'satDinamico_cdecl', sat_dll = NULL"), 0, "SAT_DLL"},
        {QStringLiteral("sat_modelo = 'satNenhum', sat_dll = '%1'").arg(biblioteca), 0, "SAT_MODELO"},
        {QStringLiteral("sat_modelo = 'satDinamico_cdecl', sat_dll = '/nao/existe/libsat.so'"), 0, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.atribuicoes.toStdString());
        limparFiscal();
        linhaFiscal(k.atribuicoes);
        TDMGerais dm;
        dm.DataModuleCreate(apoio::db(), 1);
        QString erro;
        EXPECT_EQ(ConsultarSAT(LerParametrosSAT(dm.ParametrosNFE()), &erro), k.codigo);
        if (k.erro) EXPECT_TRUE(erro.contains(QLatin1String(k.erro))) << erro.toStdString();
        else EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        // The menu's command says it in the user's words.
        platform::ControleAcesso::CriarTabelas(apoio::db());
        platform::ControleAcesso uc(apoio::db());
        LigarServicosFiscaisMenu();
        TFrmMenu m(uc, &dm);
        m.PermiteFecharSemPerguntar = true;
        platform::ScriptedMessageBox caixas;
        m.comandos.at(QStringLiteral("ConsultarStatusOperacional1"))();
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_TRUE(caixas.last().text.startsWith(k.codigo == 8000 ? QStringLiteral("Sat Em Operação")
                                                                  : QStringLiteral("Falha na Comunicação com o SAT")))
            << caixas.last().text.toStdString();
    }
    // The device's files stay in the station's data folder, in the SAT folders of the configuration.
    EXPECT_TRUE(QDir(QDir(qEnvironmentVariable("QVR_DATA_DIR")).filePath(QStringLiteral("SAT/LOGS"))).exists());
    limparFiscal();
}
