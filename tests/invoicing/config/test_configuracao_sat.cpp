// The SAT part of the configuration value, its receipt, and the SAT status probe on the device
// simulator.
#include "apoio_config.h"

#include "invoicing/config/aplicar.h"
#include "invoicing/config/estacao/comandos_sat.h"
#include "invoicing/config/estacao/configurador.h"
#include "fiscal/print/sat/configuracao.h"
#include "invoicing/config/ui/frmparametrosnfe.h"
#include "fiscal/sat/ridozsat.h"
#include "platform/messagebox.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "support/imprime_qstring.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace fiscalconfig;

namespace {

// Builds the SAT settings for station 4 and follows them to the component, the receipt, the status
// probe and the window's commands. The device is a simulator library that shares a temporary
// folder with the test: the test writes its state and behaviour there as JSON, and reads back logs
// of the calls and their arguments. That folder is announced through an environment variable, so a
// SimuladorSAT must be built before the library is used and must stay alive until the logs are
// read. Checking the logs, and not just the returned text, is what shows that a refused command
// never reached the device.
ConfiguracaoFiscal satComLinha(const QVariantMap& colunas)
{
    LinhasEstacao l;
    l.estacao = 4;
    l.nota = TLinhaParametros(colunas);
    return MontarConfiguracao(l, apoioconfig::Instalacao(), [](const QString&) { return false; });
}

// The simulator in a folder of its own, activated with the row's code.
struct SimuladorSAT {
    QTemporaryDir dir;
    // Used twice, hashed in the simulator's state and protected in the row, so both sides always
    // agree on the code.
    QByteArray codigo = QByteArrayLiteral("codigo-da-loja-33");
    QString biblioteca = qEnvironmentVariable("QVR_BINARY_DIR") + QStringLiteral("/satsim/libsatsim_completo.so");
    SimuladorSAT()
    {
        // The variable belongs to the whole process: the simulator built last decides which folder
        // the library sees.
        qputenv("QVR_SATSIM_DIR", QFile::encodeName(dir.path()));
        QJsonObject e;
        // The state keeps only the SHA-256 of the code in hexadecimal, so it is the clear code
        // that must arrive from the row, after its protection is removed.
        e[QStringLiteral("codigoHash")] =
            QString::fromLatin1(QCryptographicHash::hash(codigo, QCryptographicHash::Sha256).toHex());
        e[QStringLiteral("serie")] = 900004019;
        e[QStringLiteral("ultimoNCFe")] = 0;
        e[QStringLiteral("errosCodigo")] = 0;
        escrever(QStringLiteral("estado.json"), e);
    }
    // The file is replaced as a whole, so a call also drops the knobs set by the one before it.
    void knobs(const QJsonObject& k) { escrever(QStringLiteral("knobs.json"), k); }
    // Returns void because ASSERT_TRUE needs that; a failure leaves this function but does not
    // stop the test that called it.
    void escrever(const QString& nome, const QJsonObject& o)
    {
        QFile f(dir.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(o).toJson());
    }
    // No log file yet means that no call was made, which counts as 0.
    int chamadas(const QString& funcao) const
    {
        QFile f(dir.filePath(QStringLiteral("chamadas.log")));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        int n = 0;
        // The semicolon is part of the match, so a function whose name merely begins with the one
        // asked for is not counted.
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith(funcao.toLatin1() + ';')) ++n;
        return n;
    }
    // The least a station needs to talk to the simulator; tests add to it or replace single
    // columns.
    QVariantMap linha() const
    {
        return {{"utilizar_sat", "S"},
                {"sat_modelo", "satDinamico_cdecl"},
                {"sat_dll", biblioteca},
                {"sat_codigo_ativacao", apoioconfig::protegido(QString::fromLatin1(codigo))}};
    }
};

}  // namespace

TEST(ValorConfiguracaoSAT, VersaoRegimeEIdentidades)
{
    struct Versao {
        const char* texto;
        // raw() holds the number in ten-thousandths: "0,07" is 0.07 x 10000 = 700. An empty
        // version also gives 700.
        qint64 milesimos;
    } versoes[] = {{"0,07", 700}, {"0,08", 800}, {"0,09", 900}, {"", 700}};
    for (const Versao& v : versoes) {
        SCOPED_TRACE(v.texto);
        EXPECT_EQ(satComLinha({{"sat_versao", v.texto}}).sat.versaoDadosEnt.raw(), v.milesimos);
    }
    struct Regime {
        const char* texto;
        // The digit at the start decides and the description is optional, as "1" shows. An empty
        // text or an unknown digit gives no regime at all, not a default one.
        std::optional<TpcnRegTribISSQN> regime;
    } regimes[] = {{"0 - Nenhum", RTISSNenhum}, {"5 - MEI", RTISSMEI}, {"1", RTISSMicroempresaMunicipal},
                   {"", std::nullopt}, {"9 - outro", std::nullopt}};
    for (const Regime& r : regimes) {
        SCOPED_TRACE(r.texto);
        EXPECT_EQ(satComLinha({{"sat_RegTribISSQN", r.texto}}).sat.regTribISSQN, r.regime);
    }
    const QVariantMap emitente = {{"emitente_cnpj", "12.345.678/0001-95"}, {"emitente_ie", " 111.222 "},
                                  {"emitente_im", " 77 "}, {"geral_regimecrt", "2"}, {"sat_RatTribISSQN", "S"}};
    QVariantMap producao = emitente;
    producao.insert(QStringLiteral("sat_ambiente"), 0);
    ConfigSAT s = satComLinha(producao).sat;
    // The CNPJ is reduced to its digits, while the state registration below is only trimmed and
    // keeps its dot.
    EXPECT_EQ(s.emitCNPJ, QStringLiteral("12345678000195"));
    EXPECT_EQ(s.emitIE, QStringLiteral("111.222"));
    // This CNPJ appears nowhere in the row, unlike the emitter's.
    EXPECT_EQ(s.ideCNPJ, QStringLiteral("11222333000181"));
    EXPECT_EQ(s.regTrib, RTRegimeNormal);
    EXPECT_EQ(s.ratISSQN, irSim);
    EXPECT_EQ(s.ambiente, taProducao);
    // Homologation: the test environment's identities only, nothing of the row's emitter.
    QVariantMap teste = emitente;
    teste.insert(QStringLiteral("sat_ambiente"), 1);
    s = satComLinha(teste).sat;
    EXPECT_EQ(s.ambiente, taHomologacao);
    EXPECT_EQ(s.emitCNPJ, QStringLiteral("08723218000186"));
    EXPECT_EQ(s.emitIE, QStringLiteral("149.626.224.113"));
    EXPECT_EQ(s.ideCNPJ, QStringLiteral("16716114000172"));
    EXPECT_EQ(s.pastaVendas, apoioconfig::Instalacao().pastaDados + QStringLiteral("/SAT/TRANSMITIDAS"));
    EXPECT_EQ(ModeloSATDoTexto(QStringLiteral("satNenhum")), satNenhum);
    // An unknown model name falls back to the stdcall model; only the explicit satNenhum means no
    // device.
    EXPECT_EQ(ModeloSATDoTexto(QStringLiteral("outro")), satDinamico_stdcall);

    RIDOzSAT sat;
    AplicarSAT(satComLinha(teste), sat);
    EXPECT_EQ(sat.Config().emit_CNPJ, QStringLiteral("08723218000186"));
    // The cash register number sent to the SAT is the station's number, 4 here.
    EXPECT_EQ(sat.Config().ide_numeroCaixa, 4);
    EXPECT_EQ(sat.Config().infCFe_versaoDadosEnt.raw(), 700);
}

// The network interface the shop set is what the device is configured with when the command is
// given no XML of its own: each kind of address and interface sends its own elements only, the
// secrets revealed for the device and masked in the log.
TEST(ValorConfiguracaoSAT, InterfaceDeRedeDaLinha)
{
    struct Caso {
        const char* nome;
        QVariantMap colunas;
        // Both lists are needed: an element that belongs to another kind of network is as wrong as
        // a missing one.
        QStringList presentes, ausentes;
    };
    // The PPPoE user and the SSID are left filled in on purpose, as after a change of network
    // type; with cable (0) and fixed IP (2) neither may reach the XML.
    const QVariantMap fixo{{"sat_tiporede", 0}, {"sat_tipoip", 2},        {"sat_ip", "192.168.0.50"},
                           {"sat_mask", "255.255.255.0"}, {"sat_gtw", "192.168.0.1"}, {"sat_dns1", "8.8.8.8"},
                           {"sat_dns2", "8.8.4.4"},        {"sat_userpppoe", "loja"}, {"sat_ssid", "LOJA-WIFI"}};
    const Caso casos[] = {
        {"sem ajustes: cabo e DHCP", {},
         {"<tipoInter>ETHE</tipoInter>", "<tipoLan>DHCP</tipoLan>"},
         {"<lanIP>", "<SSID>", "<usuario>"}},
        {"cabo, IP fixo", fixo,
         {"<tipoInter>ETHE</tipoInter>", "<tipoLan>IPFIX</tipoLan>", "<lanIP>192.168.0.50</lanIP>",
          "<lanMask>255.255.255.0</lanMask>", "<lanGW>192.168.0.1</lanGW>", "<lanDNS1>8.8.8.8</lanDNS1>",
          "<lanDNS2>8.8.4.4</lanDNS2>"},
         {"<SSID>", "<usuario>"}},
        {"sem fio, WPA pessoal, PPPoE",
         {{"sat_tiporede", 1}, {"sat_tipoip", 1}, {"sat_ssid", "LOJA-WIFI"}, {"sat_redecriptografia", "WPA-PERSONAL"},
          {"sat_senhawifi", apoioconfig::protegido(QStringLiteral("chave-wifi"))}, {"sat_userpppoe", "loja"},
          {"sat_senhapppoe", apoioconfig::protegido(QStringLiteral("senha-pppoe"))}, {"sat_ip", "10.0.0.9"}},
         {"<tipoInter>WIFI</tipoInter>", "<SSID>LOJA-WIFI</SSID>", "<seg>WPAPERSONAL</seg>",
          "<codigo>chave-wifi</codigo>", "<tipoLan>PPPoE</tipoLan>", "<usuario>loja</usuario>",
          "<senha>senha-pppoe</senha>"},
         {"<lanIP>"}},
        {"sem fio, sem criptografia",
         {{"sat_tiporede", 1}, {"sat_ssid", "ABERTA"}, {"sat_redecriptografia", "NENHUM"}},
         {"<tipoInter>WIFI</tipoInter>", "<SSID>ABERTA</SSID>", "<tipoLan>DHCP</tipoLan>"},
         {"<seg>"}},
    };
    // The column values are translated on the way: "WPA-PERSONAL" loses its hyphen, "NENHUM"
    // leaves the seg element out, and sat_tipoip 1 selects PPPoE while a missing one means DHCP.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A fresh simulator for each case keeps argumentos.log down to the single command of that
        // case.
        SimuladorSAT sim;
        QVariantMap colunas = sim.linha();
        // The case's columns go over the base row, which supplies the library, the model and the
        // activation code.
        for (auto i = k.colunas.cbegin(); i != k.colunas.cend(); ++i) colunas.insert(i.key(), i.value());
        const ConfiguracaoFiscal c = satComLinha(colunas);
        ASSERT_TRUE(c.erro.isEmpty()) << qPrintable(c.erro);
        RIDOzSAT sat;
        AplicarSAT(c, sat);
        sat.Inicializar();
        sat.ConfigurarInterfaceDeRede();
        EXPECT_EQ(sat.Resposta().codigoDeRetorno(), 12000);
        QFile f(sim.dir.filePath(QStringLiteral("argumentos.log")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray linha = f.readAll().trimmed();
        ASSERT_TRUE(linha.startsWith("ConfigurarInterfaceDeRede;"));
        // The log line is the function name, a semicolon and the XML in Base64, so what follows
        // the first semicolon is decoded before searching it.
        const QString xml = QString::fromUtf8(QByteArray::fromBase64(linha.mid(linha.indexOf(';') + 1)));
        for (const QString& p : k.presentes) EXPECT_TRUE(xml.contains(p)) << qPrintable(p) << "\n" << qPrintable(xml);
        for (const QString& a : k.ausentes) EXPECT_FALSE(xml.contains(a)) << qPrintable(a) << "\n" << qPrintable(xml);
    }
}

TEST(ValorConfiguracaoSAT, ReciboDoSAT)
{
    const ConfiguracaoFiscal c =
        satComLinha({{"sat_impressora_padrao", "CUPOM"}, {"sat_mostrar_preview", "N"}, {"sat_margen_topo", 4},
                     {"sat_margen_esquerda", 3}, {"SAT_IMPRIMIR_LOGO", true}, {"SAT_LOGO_ALTURA", 90},
                     {"SAT_LOGO_LARGURA", 70}});
    auto e = CriarExtratoSAT();
    AplicarExtratoSAT(c, QStringLiteral("/dados/imagens/LogoEmpresa_loja1.bmp"), *e);
    EXPECT_EQ(e->Impressora, QStringLiteral("CUPOM"));
    EXPECT_EQ(e->MargemSuperior, 4);
    EXPECT_EQ(e->MargemEsquerda, 3);
    EXPECT_EQ(e->Config.Sistema, QStringLiteral("QVR 1.2.3.4 - Acesse www.qvr.example"));
    EXPECT_TRUE(e->Config.LogoVisible);
    EXPECT_EQ(e->Config.LogoHeigth, 90);
    EXPECT_EQ(e->Config.Logo, QStringLiteral("/dados/imagens/LogoEmpresa_loja1.bmp"));
    // Applied again to the same receipt with no logo file: the earlier path must be cleared and
    // the logo hidden, although SAT_IMPRIMIR_LOGO is still true.
    AplicarExtratoSAT(c, QString(), *e);
    EXPECT_FALSE(e->Config.LogoVisible);
    EXPECT_TRUE(e->Config.Logo.isEmpty());
}

TEST(SondaSAT, TextosDoDispositivo)
{
    SimuladorSAT sim;
    const ConfiguracaoFiscal c = satComLinha(sim.linha());
    ASSERT_TRUE(c.erro.isEmpty()) << c.erro.toStdString();
    struct Caso {
        const char* nome;
        QJsonObject knobs;
        const char* inicio;
        // Without a warning the whole text must match, so nothing may follow it; with one, only
        // the beginning is compared. The warning starts at 5 days, and 4 days still pass silently.
        bool aviso;
    } casos[] = {
        {"4 days", QJsonObject{{"dh_cfe_dias", 4}}, "SAT em operação! ", false},
        {"5 days", QJsonObject{{"dh_cfe_dias", 5}}, "SAT em operação! O SAT Está sem transmitir dados a Sefaz à 5 dias.",
         true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        sim.knobs(k.knobs);
        // Starts as true so that the check below proves the probe itself cleared it; the failing
        // case further down starts from false for the same reason.
        bool falhou = true;
        const QString t = VerificaStatusSAT(c, &falhou);
        EXPECT_FALSE(falhou);
        if (k.aviso) EXPECT_TRUE(t.startsWith(QString::fromUtf8(k.inicio))) << t.toStdString();
        else EXPECT_EQ(t, QString::fromUtf8(k.inicio));
    }
    // No MAC address: not connected, and the consult command is not sent.
    sim.knobs(QJsonObject{{"mac_vazio", true}});
    // The earlier cases may already have consulted the device, so the count is compared with this
    // value and not with zero.
    const int antes = sim.chamadas(QStringLiteral("ConsultarSAT"));
    EXPECT_EQ(VerificaStatusSAT(c), QStringLiteral("SAT não está conectado no computador!"));
    EXPECT_EQ(sim.chamadas(QStringLiteral("ConsultarSAT")), antes);
    // A library that cannot be loaded: the error, and the caller clears vSAT.
    QVariantMap semBiblioteca = sim.linha();
    // Only the library path changes, so the failure comes from loading it and not from the rest of
    // the settings.
    semBiblioteca.insert(QStringLiteral("sat_dll"), QStringLiteral("/nao/existe/libsat.so"));
    bool falhou = false;
    const QString t = VerificaStatusSAT(satComLinha(semBiblioteca), &falhou);
    EXPECT_TRUE(falhou);
    EXPECT_TRUE(t.startsWith(QStringLiteral("SAT sem comunicação! Erro: "))) << t.toStdString();
    // A station without SAT says nothing.
    EXPECT_TRUE(VerificaStatusSAT(satComLinha({{"utilizar_sat", "N"}})).isEmpty());
}

TEST(ComandosSAT, AtivacaoEAssociacaoComOsArgumentosDaLinha)
{
    SimuladorSAT sim;
    const ConfiguracaoFiscal c = satComLinha(sim.linha());
    EXPECT_EQ(AtivarSATDaEstacao(c, QStringLiteral("12.345.678/0001-95"), QStringLiteral("SP")),
              QStringLiteral("SAT Ativado Com sucesso"));
    EXPECT_EQ(AssociarAssinaturaSAT(c, QStringLiteral("11.222.333/0001-81"), QStringLiteral("12.345.678/0001-95"),
                                    QStringLiteral(" ASSINATURA-AC ")),
              QStringLiteral("SAT Associado Com sucesso"));
    QFile f(sim.dir.filePath(QStringLiteral("argumentos.log")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Both CNPJs lose their punctuation, and SP becomes its numeric code 35. For the association
    // the software house's 14 digits come first and the emitter's 14 follow with no separator, 28
    // in all. The signature arrives without the spaces around it.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("AtivarSAT;1;12345678000195;35"),
                           QStringLiteral("AssociarAssinatura;1122233300018112345678000195;ASSINATURA-AC")}));
    // An answer other than the success code is reported with its code, never as success.
    sim.knobs(QJsonObject{{"codigos", QJsonObject{{"AssociarAssinatura", "13001"}}}});
    EXPECT_TRUE(AssociarAssinaturaSAT(c, QStringLiteral("11222333000181"), QStringLiteral("12345678000195"),
                                      QStringLiteral("X"))
                    .startsWith(QStringLiteral("Erro ao Efetuar Associação SAT: 13001")));
}

// The window's commands take the parameters as shown: the library and the code typed, not yet
// confirmed. No library, or no software house CNPJ for the association, is refused before the
// device is called; nothing is saved by the commands.
TEST(ComandosSAT, DaJanelaComOQueFoiDigitado)
{
    SimuladorSAT sim;
    // Station 6 may remain from an earlier run, so its row is removed before being inserted again.
    apoioconfig::sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 6"));
    apoioconfig::sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, emitente_uf, utilizar_sat) "
                                    "VALUES (6, 1, '12.345.678/0001-95', 'SP', 'S')"));
    // A software house CNPJ left in the settings would let the association go ahead and hide the
    // refusal tested below.
    platform::Settings::remove(QStringLiteral("Fiscal"), QStringLiteral("CNPJSoftwareHouse"));
    platform::ScriptedMessageBox caixas;
    TFrmParametrosNFE f(apoioconfig::db(), 6, 1, [] {});
    const auto clicar = [&](const char* botao) {
        // The answer has to be queued before the click, because the confirmation opens and the
        // whole command runs inside click(). The last box is therefore the result, not the
        // question.
        caixas.answer(true);  // "o CNPJ da Empresa deve estar configurado corretamente, deseja continuar?"
        f.findChild<QPushButton*>(QLatin1String(botao))->click();
        return caixas.last().text;
    };
    EXPECT_EQ(clicar("AtivarSAT"),
              QStringLiteral("Erro ao Ativar SAT: informe o caminho da biblioteca do fabricante do SAT (\"Caminho da DLL Do SAT\")."));
    EXPECT_EQ(sim.chamadas(QStringLiteral("AtivarSAT")), 0);

    qobject_cast<QComboBox*>(f.Campo(QStringLiteral("sat_modelo")))->setCurrentText(QStringLiteral("satDinamico_cdecl"));
    // This field is a composite with the line edit inside it, hence findChild; the others are the
    // edit widgets themselves.
    f.Campo(QStringLiteral("sat_dll"))->findChild<QLineEdit*>()->setText(sim.biblioteca);
    // Typed in clear, unlike the protected text a stored row carries; the command must accept it
    // in this form too.
    qobject_cast<QLineEdit*>(f.Campo(QStringLiteral("sat_codigo_ativacao")))->setText(QString::fromLatin1(sim.codigo));
    qobject_cast<QPlainTextEdit*>(f.Campo(QStringLiteral("sat_assinaturasw")))->setPlainText(QStringLiteral("ASSINATURA-AC"));
    EXPECT_EQ(clicar("AtivarSAT"), QStringLiteral("SAT Ativado Com sucesso"));
    // The message names the missing setting by section and key, and the zero below shows that the
    // refusal came before the device call.
    EXPECT_TRUE(clicar("AssociarSAT").contains(QStringLiteral("Fiscal/CNPJSoftwareHouse")));
    EXPECT_EQ(sim.chamadas(QStringLiteral("AssociarAssinatura")), 0);
    platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("CNPJSoftwareHouse"), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(clicar("AssociarSAT"), QStringLiteral("SAT Associado Com sucesso"));
    // Settings are shared beyond this test, so the value is taken out again.
    platform::Settings::remove(QStringLiteral("Fiscal"), QStringLiteral("CNPJSoftwareHouse"));
    QFile a(sim.dir.filePath(QStringLiteral("argumentos.log")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    // Four clicks but two lines: the two refused commands left nothing in the device's log.
    EXPECT_EQ(QString::fromUtf8(a.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("AtivarSAT;1;12345678000195;35"),
                           QStringLiteral("AssociarAssinatura;1122233300018112345678000195;ASSINATURA-AC")}));
    // The INSERT gave no sat_dll, so NULL shows that the path typed in the window was used without
    // being written to the row.
    EXPECT_TRUE(apoioconfig::valor(QStringLiteral("SELECT sat_dll FROM parametros_nota WHERE estacao = 6")).isNull());
}
