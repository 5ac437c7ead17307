// The station's configuration run over a real database: defaults written once and a second run that
// writes nothing, the station without a row, the NF-e component talking to the local authority,
// the row's mail account reaching the SMTP stand-in, the probes started once for twenty scrolls, and
// the certificate watch on a moved clock.
#include "apoio_config.h"

#include "fiscal/framework/ssl/http_reqresp.h"
#include "fiscal/mail/dfemailsmtp.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "fiscal/transport/mdfe/component/vira_mdfe.h"
#include "invoicing/config/estacao/configurador.h"
#include "invoicing/config/estacao/vencimento.h"
#include "invoicing/config/ui/frmparametrosnfe.h"
#include "platform/segredos.h"
#include "shell/principal/parametros/dmgerais.h"
#include "platform/acesso/controle_acesso.h"
#include "shell/principal/tarefas/tarefas.h"
#include "shell/principal/ui/frmmenu.h"
#include "support/autoridade/autoridade.h"
#include "support/https/test_certs.h"
#include "support/imprime_qstring.h"
#include "support/smtp/smtp_standin.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QAction>
#include <QCheckBox>
#include <QPushButton>

using namespace fiscalconfig;
using apoioconfig::sql;
using apoioconfig::valor;

namespace {

const qvrtest::TestCerts& certsConfig()
{
    static const std::string d =
        (QDir::tempPath() + QStringLiteral("/qvr-config-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(d);
}

struct HostTeste : HostConfiguracaoFiscal {
    QStringList alertas, avisos, errosSAT;
    QString msgSAT;
    int sondas = 0, monitor = 0, aparencias = 0;
    shell::TSondaNFCe* sonda = nullptr;
    void Alerta(const QString& t) override { alertas << t; }
    void Aviso(const QString& t) override { avisos << t; }
    void ErroSAT(const QString& t) override { errosSAT << t; }
    void MensagemSAT(const QString& t) override { msgSAT = t; }
    void IniciarSondaNFCe() override
    {
        ++sondas;
        if (sonda) sonda->Iniciar();
    }
    void LigarMonitorNFe() override { ++monitor; }
    void AplicarAparencia(const Aparencia&) override { ++aparencias; }
};

// Station 1's rows as a fresh station would have them, with the fiscal columns given.
void linhaEstacao(const QString& atribuicoes)
{
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) SELECT 1, 1 WHERE NOT EXISTS (SELECT 1 FROM "
                       "parametros_nota WHERE estacao = 1 AND loja = 1)"));
    sql(QStringLiteral("UPDATE parametros_nota SET geral_pathschema = NULL, nfce_logs = NULL, nfce_gerados = NULL, "
                       "nfce_esquemas = NULL, utilizar_nfce = 'N', utilizar_sat = 'N', certificado_numserie = NULL, "
                       "certificado_caminho = NULL, certificado_senha = NULL, monitorar_importacao_nfe = false, "
                       "emitente_cidade = 'SAO PAULO', emitente_uf = 'SP' WHERE estacao = 1"));
    if (!atribuicoes.isEmpty()) sql(QStringLiteral("UPDATE parametros_nota SET %1 WHERE estacao = 1").arg(atribuicoes));
}

QString certificadoNaLinha()
{
    return QStringLiteral("certificado_caminho = '%1', certificado_senha = '%2', webservice_uf = 'SP', "
                          "webservice_ambiente = 1, nfce_ambiente = 1")
        .arg(QString::fromStdString(certsConfig().clientPfx),
             apoioconfig::protegido(QString::fromStdString(certsConfig().clientPfxPassword)));
}

struct Estacao {
    shell::TDMGerais dm;
    HostTeste host;
    std::unique_ptr<TConfiguradorFiscal> cfg;
    InstalacaoFiscal inst = apoioconfig::Instalacao();
    void iniciar()
    {
        dm.DataModuleCreate(apoioconfig::db(), 1);
        dm.janelaPrincipalExiste = [] { return true; };
        cfg = std::make_unique<TConfiguradorFiscal>(dm, &host);
        cfg->instalacao = [this] { return inst; };
        cfg->Registrar();
    }
};

}  // namespace

TEST(Configurador, PadroesGravadosUmaVezESegundaRodadaNaoGrava)
{
    linhaEstacao(QStringLiteral("utilizar_nfce = 'S', monitorar_importacao_nfe = true, casas_decimais = 4, ") +
                 certificadoNaLinha());
    sql(QStringLiteral("DELETE FROM parametros_mesa WHERE estacao = 1"));
    sql(QStringLiteral("DELETE FROM aparencia WHERE estacao = 1"));
    Estacao e;
    e.iniciar();
    const QString dados = e.inst.pastaDados;
    EXPECT_EQ(valor(QStringLiteral("SELECT geral_pathschema FROM parametros_nota WHERE estacao = 1 AND loja = 1")).toString(),
              e.inst.pastaSchemas + QLatin1Char('/'));
    EXPECT_EQ(valor(QStringLiteral("SELECT nfce_gerados FROM parametros_nota WHERE estacao = 1 AND loja = 1")).toString(),
              dados + QStringLiteral("/NFCe/GERADOS"));
    EXPECT_EQ(valor(QStringLiteral("SELECT total_mesas FROM parametros_mesa WHERE estacao = 1")).toInt(), 50);
    EXPECT_EQ(valor(QStringLiteral("SELECT skin FROM aparencia WHERE estacao = 1")).toString(), QStringLiteral("BLACK"));
    for (const char* p : {"NFe/arquivos/gerados", "NFCe/LOGS", "NFCe/TRANSMITIDAS"})
        EXPECT_TRUE(QDir(dados + QLatin1Char('/') + QLatin1String(p)).exists()) << p;
    EXPECT_FALSE(QDir(dados + QStringLiteral("/SAT")).exists());  // the station does not use the SAT
    EXPECT_EQ(e.host.monitor, 1);
    EXPECT_EQ(e.host.sondas, 1);
    EXPECT_TRUE(EstacaoFiscal().vNFCe);
    EXPECT_FALSE(EstacaoFiscal().vSAT);
    EXPECT_EQ(EstacaoFiscal().vCidadeUF, QStringLiteral("Sao Paulo - SP"));
    EXPECT_EQ(EstacaoFiscal().vValorUnMask, QStringLiteral("#,####0.0000"));
    EXPECT_TRUE(e.host.alertas.isEmpty());

    // Every later run, by the module's hooks or directly, finds nothing to write nor to probe.
    const int gravadas = e.cfg->Gravacoes();
    e.cfg->Atualizar();
    e.dm.Atualizar();
    e.dm.ParametrosNFE().Abrir(apoioconfig::db(), 1);
    EXPECT_EQ(e.cfg->Gravacoes(), gravadas);
    EXPECT_EQ(e.host.sondas, 1);
    EXPECT_EQ(e.host.monitor, 1);

    // The sale's instance is configured from the same value, on its own component.
    RIDOzNFe venda;
    venda.Presets(RIDOzNFe::TInstancia::NFCeVenda);
    ConfigurarNFCeVenda(venda);
    EXPECT_EQ(venda.Configuracoes().Geral().ModeloDF(), moNFCe);
    EXPECT_EQ(venda.Configuracoes().WebServices().Ambiente(), taHomologacao);
    EXPECT_EQ(venda.Configuracoes().Arquivos().PathNFe, dados + QStringLiteral("/NFCe/GERADOS/Transmitidas/"));

    // A store this station has no row for: the warning, nothing written.
    e.dm.ParametrosNFE().AbrirCom(apoioconfig::db(),
                                  QStringLiteral("SELECT * FROM parametros_nota WHERE estacao = :wE AND loja = :wL"),
                                  {{QStringLiteral(":wE"), 1}, {QStringLiteral(":wL"), 77}});
    ASSERT_EQ(e.host.alertas.size(), 1);
    EXPECT_EQ(e.host.alertas.front(), QStringLiteral("Parametros gerais não setados para está estação, verificar em "
                                                     "configurações parametros gerais!"));
    EXPECT_EQ(e.cfg->Gravacoes(), gravadas);
}

// A new station's row issues its NFC-e normally (not in offline contingency) until told otherwise.
TEST(Configurador, LinhaNovaEmiteNFCeNormal)
{
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 77"));
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) VALUES (77, 1)"));
    EXPECT_EQ(valor(QStringLiteral("SELECT nfce_formaemissao FROM parametros_nota WHERE estacao = 77")).toInt(), 0);
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 77"));
}

TEST(Configurador, NFeDaLinhaFalaComAAutoridadeEMailChegaAoServidor)
{
    RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
    qvrtest::AutoridadeFiscal aut(certsConfig(), apoioconfig::fonte(QStringLiteral("data/schemas/nfe-PL_009_V4")));
    aut.start();
    QTemporaryDir enderecos;
    aut.escreverTabela(apoioconfig::fonte(QStringLiteral("data/endpoints/VIRaServicosNFe.ini")),
                       enderecos.filePath(QStringLiteral("VIRaServicosNFe.ini")));

    qvrtest::SmtpStandinOptions o;
    o.implicitTls = true;
    o.certFile = certsConfig().serverCert;
    o.keyFile = certsConfig().serverKey;
    qvrtest::SmtpStandin smtp(o);
    smtp.start();
    linhaEstacao(certificadoNaLinha() +
                 QStringLiteral(", email_host = '127.0.0.1', email_port = %1, email_user = 'loja@example.com', "
                                "email_pass = '%2', email_ssl = 0, emitente_nomefantasia = 'LOJA CONFIG'")
                     .arg(smtp.port())
                     .arg(apoioconfig::protegido(QStringLiteral("segredo"))));
    Estacao e;
    e.inst.pastaEndpoints = enderecos.path();
    e.inst.arquivoCA = QString::fromStdString(certsConfig().caCert);
    e.iniciar();
    RIDOzNFe& nfe = e.cfg->NFe();
    nfe.Configuracoes().WebServices().SetTimeOut(5000);
    ASSERT_TRUE(nfe.WebServices().StatusServico().Executar());
    EXPECT_EQ(nfe.WebServices().StatusServico().cStat, 107);

    TDFeMailSmtp& mail = e.cfg->Mail();
    mail.Clear();
    mail.AddAddress(QStringLiteral("contador@example.com"));
    mail.SetSubject(QStringLiteral("XML do mês"));
    mail.SetBody(QStringLiteral("<p>Segue</p>"), QStringLiteral("Segue"));
    mail.Send();
    ASSERT_TRUE(smtp.waitForMessages(1, std::chrono::seconds(5)));
    const qvrtest::SmtpMessage m = smtp.messages().front();
    EXPECT_EQ(m.mailFrom, "loja@example.com");
    EXPECT_TRUE(m.session.tls);
    EXPECT_NE(qvrtest::headerOf(m.data, "From").find("LOJA CONFIG"), std::string::npos);
    // a worker's own mail component gets the same account from the configuration in force
    TDFeMailSmtp doFio;
    fiscalconfig::ConfigurarMail(doFio);
    EXPECT_EQ(doFio.Conta.servidor, mail.Conta.servidor);
    EXPECT_EQ(doFio.Conta.porta, smtp.port());
    EXPECT_EQ(doFio.Conta.usuario, QStringLiteral("loja@example.com"));
    EXPECT_TRUE(doFio.Conta.senha == QStringLiteral("segredo"));  // revealed for the server only
    EXPECT_TRUE(doFio.Conta.tlsImplicito);
    EXPECT_EQ(doFio.Conta.arquivoCA, mail.Conta.arquivoCA);
    EXPECT_EQ(doFio.FromName, QStringLiteral("LOJA CONFIG"));

    EXPECT_TRUE(e.cfg->ErroCertificado().isEmpty()) << e.cfg->ErroCertificado().toStdString();
    const int carregados = e.cfg->CarregamentosCertificado();
    e.cfg->Atualizar();
    EXPECT_EQ(e.cfg->CarregamentosCertificado(), carregados);  // unchanged: not opened again

    // A wrong password, posted from the parameters: told once, naming the certificate; the send fails.
    e.dm.ParametrosNFE().Definir(QStringLiteral("certificado_senha"), apoioconfig::protegido(QStringLiteral("errada")));
    e.dm.ParametrosNFE().Post();
    ASSERT_EQ(e.host.alertas.size(), 1);
    EXPECT_TRUE(e.host.alertas.front().contains(QString::fromStdString(certsConfig().clientPfx)))
        << e.host.alertas.front().toStdString();
    EXPECT_TRUE(e.host.alertas.front().contains(QStringLiteral("Senha informada está errada")));
    EXPECT_THROW(nfe.WebServices().StatusServico().Executar(), std::exception);
    aut.stop();
    smtp.stop();
}

TEST(Configurador, MDFeDaLinhaEmHomologacaoFalaComAAutoridade)
{
    RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
    qvrtest::AutoridadeFiscal aut(certsConfig(), apoioconfig::fonte(QStringLiteral("data/schemas/nfe-PL_009_V4")));
    aut.start();
    QTemporaryDir enderecos;
    aut.escreverTabela(apoioconfig::fonte(QStringLiteral("data/endpoints/VIRaServicosMDFe.ini")),
                       enderecos.filePath(QStringLiteral("VIRaServicosMDFe.ini")));
    linhaEstacao(certificadoNaLinha() + QStringLiteral(", mdfe_ambiente = 1"));
    struct HostMDFe : HostTeste {
        RIDOzMDFe mdfe;
        void ConfigurarMDFe(const ConfigTransporte& t) override { AplicarMDFe(t, mdfe); }
    };
    shell::TDMGerais dm;
    HostMDFe host;
    dm.DataModuleCreate(apoioconfig::db(), 1);
    dm.janelaPrincipalExiste = [] { return true; };
    TConfiguradorFiscal cfg(dm, &host);
    InstalacaoFiscal inst = apoioconfig::Instalacao();
    inst.pastaEndpoints = enderecos.path();
    inst.arquivoCA = QString::fromStdString(certsConfig().caCert);
    cfg.instalacao = [&inst] { return inst; };
    cfg.Registrar();
    EXPECT_EQ(host.mdfe.Configuracoes().WebServices().Ambiente(), taHomologacao);
    host.mdfe.Configuracoes().WebServices().SetTimeOut(5000);
    TMDFeStatusServico& st = host.mdfe.WebServices().StatusServico();
    ASSERT_TRUE(st.Executar()) << st.Msg().toStdString();
    EXPECT_EQ(st.cStat, 107);
    EXPECT_EQ(st.tpAmb, taHomologacao);
    ASSERT_EQ(aut.pedidosDe("mdfe-status"), 1);

    // a worker's own component, from the configuration in force
    RIDOzMDFe trabalhador;
    fiscalconfig::ConfigurarMDFe(trabalhador);
    trabalhador.Configuracoes().WebServices().SetTimeOut(5000);
    EXPECT_TRUE(trabalhador.WebServices().StatusServico().Executar());
    EXPECT_EQ(aut.pedidosDe("mdfe-status"), 2);
    aut.stop();
}

TEST(Configurador, CTeDaLinhaEmHomologacaoFalaComAAutoridade)
{
    RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
    qvrtest::AutoridadeFiscal aut(certsConfig(), apoioconfig::fonte(QStringLiteral("data/schemas/nfe-PL_009_V4")));
    aut.start();
    QTemporaryDir enderecos;
    aut.escreverTabela(apoioconfig::fonte(QStringLiteral("data/endpoints/VIRaServicosCTe.ini")),
                       enderecos.filePath(QStringLiteral("VIRaServicosCTe.ini")));
    linhaEstacao(certificadoNaLinha() + QStringLiteral(", cte_ambiente = 1"));
    struct HostCTe : HostTeste {
        RIDOzCTe cte;
        void ConfigurarCTe(const ConfigTransporte& t) override { AplicarCTe(t, cte); }
    };
    shell::TDMGerais dm;
    HostCTe host;
    dm.DataModuleCreate(apoioconfig::db(), 1);
    dm.janelaPrincipalExiste = [] { return true; };
    TConfiguradorFiscal cfg(dm, &host);
    InstalacaoFiscal inst = apoioconfig::Instalacao();
    inst.pastaEndpoints = enderecos.path();
    inst.arquivoCA = QString::fromStdString(certsConfig().caCert);
    cfg.instalacao = [&inst] { return inst; };
    cfg.Registrar();
    EXPECT_EQ(host.cte.Configuracoes().WebServices().Ambiente(), taHomologacao);
    host.cte.Configuracoes().WebServices().SetTimeOut(5000);
    TCTeStatusServico& st = host.cte.WebServices().StatusServico();
    ASSERT_TRUE(st.Executar()) << st.Msg().toStdString();
    EXPECT_EQ(st.cStat, 107);
    ASSERT_EQ(aut.pedidosDe("cte-status"), 1);

    // a worker's own component, from the configuration in force
    RIDOzCTe trabalhador;
    fiscalconfig::ConfigurarCTe(trabalhador);
    trabalhador.Configuracoes().WebServices().SetTimeOut(5000);
    EXPECT_TRUE(trabalhador.WebServices().StatusServico().Executar());
    EXPECT_EQ(aut.pedidosDe("cte-status"), 2);

    // a wrong password, posted from the parameters: told naming the certificate; the request fails
    dm.ParametrosNFE().Definir(QStringLiteral("certificado_senha"), apoioconfig::protegido(QStringLiteral("errada")));
    dm.ParametrosNFE().Post();
    ASSERT_FALSE(host.alertas.empty());
    EXPECT_TRUE(host.alertas.back().contains(QString::fromStdString(certsConfig().clientPfx)))
        << host.alertas.back().toStdString();
    EXPECT_THROW(host.cte.WebServices().StatusServico().Executar(), std::exception);
    aut.stop();
}

TEST(Configurador, VinteRolagensUmaSondaDeCadaCanal)
{
    RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
    qvrtest::AutoridadeFiscal aut(certsConfig(), apoioconfig::fonte(QStringLiteral("data/schemas/nfe-PL_009_V4")));
    aut.start();
    QTemporaryDir enderecos;
    aut.escreverTabela(apoioconfig::fonte(QStringLiteral("data/endpoints/VIRaServicosNFe.ini")),
                       enderecos.filePath(QStringLiteral("VIRaServicosNFe.ini")));
    // The SAT simulator, activated with the row's code.
    QTemporaryDir sim;
    qputenv("QVR_SATSIM_DIR", QFile::encodeName(sim.path()));
    const QByteArray codigo = QByteArrayLiteral("codigo-rolagem-9");
    {
        QJsonObject est;
        est[QStringLiteral("codigoHash")] =
            QString::fromLatin1(QCryptographicHash::hash(codigo, QCryptographicHash::Sha256).toHex());
        est[QStringLiteral("serie")] = 900004019;
        QFile f(sim.filePath(QStringLiteral("estado.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(est).toJson());
    }
    sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja) SELECT 1, 2 WHERE NOT EXISTS (SELECT 1 FROM "
                       "parametros_nota WHERE estacao = 1 AND loja = 2)"));
    linhaEstacao(QStringLiteral("utilizar_nfce = 'S', utilizar_sat = 'S', sat_modelo = 'satDinamico_cdecl', sat_dll = "
                                "'%1', sat_codigo_ativacao = '%2', ")
                     .arg(qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/satsim/libsatsim_completo.so"),
                          apoioconfig::protegido(QString::fromLatin1(codigo))) +
                 certificadoNaLinha());
    Estacao e;
    e.inst.pastaEndpoints = enderecos.path();
    e.inst.arquivoCA = QString::fromStdString(certsConfig().caCert);
    shell::TSondaNFCe sonda;
    sonda.consulta = [] { return fiscalconfig::VerificaStatusNFCe(fiscalconfig::ConfiguracaoNFCeConsultas()); };
    e.host.sonda = &sonda;
    e.iniciar();
    ASSERT_EQ(e.dm.ParametrosNFE().Linhas(), 2);
    for (int i = 0; i < 20; ++i) e.dm.ParametrosNFE().Mover((i + 1) % 2);
    sonda.Aguardar();
    e.cfg->SondaSAT().Aguardar();
    QCoreApplication::processEvents();
    EXPECT_EQ(e.host.sondas, 1);
    EXPECT_EQ(aut.pedidosDe("status"), 1);
    EXPECT_EQ(sonda.Mensagem(), QStringLiteral("NFCe em operação!"));
    EXPECT_EQ(e.cfg->SondasSAT(), 1);
    EXPECT_EQ(e.host.msgSAT, QStringLiteral("SAT em operação! "));
    EXPECT_TRUE(EstacaoFiscal().vSAT);
    EXPECT_TRUE(QDir(e.inst.pastaDados + QStringLiteral("/SAT/TRANSMITIDAS")).exists());

    // A missing device library: the error box, the text, and the station stops emitting SAT.
    e.dm.ParametrosNFE().Definir(QStringLiteral("sat_dll"), QStringLiteral("/nao/existe/libsat.so"));
    e.dm.ParametrosNFE().Post();
    e.cfg->SondaSAT().Aguardar();
    QCoreApplication::processEvents();
    EXPECT_EQ(e.cfg->SondasSAT(), 2);
    EXPECT_FALSE(EstacaoFiscal().vSAT);
    EXPECT_TRUE(e.host.msgSAT.startsWith(QStringLiteral("SAT sem comunicação! Erro: "))) << e.host.msgSAT.toStdString();
    ASSERT_EQ(e.host.errosSAT.size(), 1);
    EXPECT_TRUE(e.host.errosSAT.front().startsWith(QStringLiteral("Ocorreu um erro no momento de iniciar o SAT !\n")));
    sql(QStringLiteral("UPDATE parametros_nota SET utilizar_sat = 'N', utilizar_nfce = 'N' WHERE estacao = 1"));
    aut.stop();
}

// NFC-e switched on in the parameters window of a running station: the confirm re-reads the row
// as the program does, and the run starts the probe against the authority, with no restart.
TEST(Configurador, NFCeLigadaNaJanelaIniciaASonda)
{
    RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
    qvrtest::AutoridadeFiscal aut(certsConfig(), apoioconfig::fonte(QStringLiteral("data/schemas/nfe-PL_009_V4")));
    aut.start();
    QTemporaryDir enderecos;
    aut.escreverTabela(apoioconfig::fonte(QStringLiteral("data/endpoints/VIRaServicosNFe.ini")),
                       enderecos.filePath(QStringLiteral("VIRaServicosNFe.ini")));
    sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 1 AND loja <> 1"));
    linhaEstacao(certificadoNaLinha());
    Estacao e;
    e.inst.pastaEndpoints = enderecos.path();
    e.inst.arquivoCA = QString::fromStdString(certsConfig().caCert);
    shell::TSondaNFCe sonda;
    sonda.consulta = [] { return fiscalconfig::VerificaStatusNFCe(fiscalconfig::ConfiguracaoNFCeConsultas()); };
    e.host.sonda = &sonda;
    e.iniciar();
    EXPECT_EQ(e.host.sondas, 0);
    EXPECT_FALSE(EstacaoFiscal().vNFCe);
    platform::ControleAcesso::CriarTabelas(apoioconfig::db());
    platform::ControleAcesso uc(apoioconfig::db());
    shell::TFrmMenu menu(uc, &e.dm);
    menu.AposLogin();
    QAction* menuNFCe = menu.Item(QStringLiteral("MnuNFCe"));
    ASSERT_NE(menuNFCe, nullptr);
    EXPECT_FALSE(menuNFCe->isVisible());

    auto reler = [&e] {
        e.dm.ParametrosNFE().AbrirCom(apoioconfig::db(),
                                      QStringLiteral("select * from parametros_nota where estacao = :wE and loja = :wL"),
                                      {{QStringLiteral(":wE"), 1}, {QStringLiteral(":wL"), 1}});
    };
    {
        TFrmParametrosNFE f(apoioconfig::db(), 1, 1, reler);
        auto* nfce = qobject_cast<QCheckBox*>(f.Campo(QStringLiteral("utilizar_nfce")));
        ASSERT_NE(nfce, nullptr);
        nfce->setChecked(true);
        f.findChild<QPushButton*>(QStringLiteral("Confirmar"))->click();
    }
    sonda.Aguardar();
    QCoreApplication::processEvents();
    EXPECT_TRUE(EstacaoFiscal().vNFCe);
    EXPECT_EQ(e.host.sondas, 1);
    EXPECT_EQ(aut.pedidosDe("status"), 1);
    EXPECT_EQ(sonda.Mensagem(), QStringLiteral("NFCe em operação!"));
    EXPECT_TRUE(menuNFCe->isVisible());

    // Switched off again in the window: the menu goes at once, and no probe is started.
    {
        TFrmParametrosNFE f(apoioconfig::db(), 1, 1, reler);
        qobject_cast<QCheckBox*>(f.Campo(QStringLiteral("utilizar_nfce")))->setChecked(false);
        f.findChild<QPushButton*>(QStringLiteral("Confirmar"))->click();
    }
    EXPECT_FALSE(EstacaoFiscal().vNFCe);
    EXPECT_FALSE(menuNFCe->isVisible());
    EXPECT_EQ(e.host.sondas, 1);
    sql(QStringLiteral("UPDATE parametros_nota SET utilizar_nfce = 'N' WHERE estacao = 1"));
    aut.stop();
}

TEST(VencimentoCertificado, AvisosPeloRelogio)
{
    linhaEstacao(certificadoNaLinha());
    Estacao e;
    e.iniciar();
    const ConfiguracaoFiscal& c = e.cfg->Atual();
    const int carregamentos = e.cfg->CarregamentosCertificado();
    const QDateTime venc = e.cfg->VencimentoCertificado();
    ASSERT_TRUE(venc.isValid());
    // the watch reads the certificate the configuration loaded: it is not opened again
    EXPECT_EQ(e.cfg->CarregamentosCertificado(), carregamentos);
    struct Caso {
        int diasAteVencer;
        AvisoCertificado aviso;
        int alertas, perguntas;
    } casos[] = {{16, AvisoCertificado::Nenhum, 0, 0}, {15, AvisoCertificado::Expira, 0, 1},
                 {0, AvisoCertificado::Expira, 0, 1},  {-10, AvisoCertificado::Expirou, 1, 1},
                 {-101, AvisoCertificado::Nenhum, 0, 0}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.diasAteVencer);
        QStringList alertas, perguntas;
        QList<QUrl> abertos;
        HostVencimento h;
        h.hoje = [&] { return venc.date().addDays(-k.diasAteVencer); };
        h.alerta = [&](const QString& t) { alertas << t; };
        h.pergunta = [&](const QString& t) {
            perguntas << t;
            return true;
        };
        h.abrir = [&](const QUrl& u) {
            abertos << u;
            return true;
        };
        EXPECT_EQ(VerificaVencimentoCertificado(c, venc, h), k.aviso);
        EXPECT_EQ(alertas.size(), k.alertas);
        EXPECT_EQ(perguntas.size(), k.perguntas);
        EXPECT_EQ(abertos.size(), k.perguntas);
        const QString data = venc.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (k.aviso == AvisoCertificado::Expira)
            EXPECT_EQ(perguntas.front(), QStringLiteral("Seu Certificado Digital Expira dia %1.\nDeseja fazer um novo "
                                                        "certificado digital?")
                                             .arg(data));
        if (k.aviso == AvisoCertificado::Expirou)
            EXPECT_EQ(alertas.front(), QStringLiteral("Seu Certificado digital expirou dia %1.").arg(data));
    }
    // Only an http or https link is opened; a station without a certificate sees nothing.
    ConfiguracaoFiscal outro = c;
    outro.linkCompraCertificado = QStringLiteral("file:///etc/passwd");
    int abertos = 0;
    HostVencimento h;
    h.hoje = [&] { return venc.date(); };
    h.pergunta = [](const QString&) { return true; };
    h.abrir = [&](const QUrl&) { return ++abertos > 0; };
    EXPECT_EQ(VerificaVencimentoCertificado(outro, venc, h), AvisoCertificado::Expira);
    EXPECT_EQ(abertos, 0);
    linhaEstacao(QString());
    e.dm.ParametrosNFE().Abrir(apoioconfig::db(), 1);
    EXPECT_EQ(VerificaVencimentoCertificado(e.cfg->Atual(), e.cfg->VencimentoCertificado(), h), AvisoCertificado::Nenhum);
}
