// The configuration tree: defaults, corrections, SSL-library choices, hand-over to the facade,
// folders of documents, and the INI form with its protected secrets.

#include "component_fixture.h"

#include "fiscal/framework/component/segredos.h"
#include "platform/inifile.h"

#include <QTemporaryDir>

using namespace comptest;

namespace {

// Pins the values an installation gets before anything is configured. Changing a default changes
// the behaviour of every user who never set that option, so a failure here deserves thought before
// the number is adjusted.
TEST(Configuracoes, ValoresIniciais)
{
    TConfiguracoes c;
    EXPECT_EQ(c.WebServices().UF(), QStringLiteral("SP"));
    // 35 is the IBGE code of São Paulo, derived from the UF and not set on its own.
    EXPECT_EQ(c.WebServices().UFCodigo(), 35);
    EXPECT_EQ(c.WebServices().Ambiente(), taHomologacao);
    EXPECT_EQ(c.WebServices().AmbienteCodigo(), 2);
    EXPECT_EQ(c.WebServices().TimeOut(), 5000);
    EXPECT_EQ(c.WebServices().Tentativas(), 5);
    EXPECT_EQ(c.WebServices().IntervaloTentativas(), 1000u);
    EXPECT_EQ(c.WebServices().SSLType(), LT_TLSv1_2);
    EXPECT_EQ(c.WebServices().QuebradeLinha, QStringLiteral("|"));
    EXPECT_EQ(c.WebServices().ResourceName, QStringLiteral("VIRaServicos"));
    EXPECT_EQ(c.Geral().SSLLib(), libNone);
    EXPECT_EQ(c.Geral().FormaEmissao(), teNormal);
    EXPECT_EQ(c.Geral().FormaEmissaoCodigo(), 1);
    EXPECT_TRUE(c.Geral().Salvar);
    EXPECT_TRUE(c.Certificados().VerificarValidade);
    EXPECT_EQ(c.Geral().Name(), QStringLiteral("GeralConf"));
    EXPECT_EQ(c.WebServices().Name(), QStringLiteral("WebServicesConf"));
    EXPECT_EQ(c.Certificados().Name(), QStringLiteral("CertificadosConf"));
    EXPECT_EQ(c.Arquivos().Name(), QStringLiteral("ArquivosConf"));
    EXPECT_EQ(c.RespTec().Name(), QStringLiteral("RespTecConf"));
}

TEST(Configuracoes, CorrecoesDosValores)
{
    TConfiguracoes c;
    // Matching is exact: lower-case "sp" is treated like the unknown "XX", and "EX" is not
    // accepted as a state here. All four end as SP.
    for (const char *uf : {"XX", "sp", "", "EX"}) {
        c.WebServices().SetUF(QString::fromLatin1(uf));
        EXPECT_EQ(c.WebServices().UF(), QStringLiteral("SP")) << uf;
    }
    c.WebServices().SetUF(QStringLiteral("RS"));
    EXPECT_EQ(c.WebServices().UFCodigo(), 43);
    // 1000 is the lower bound of the interval: 500 is raised to it rather than refused.
    c.WebServices().SetIntervaloTentativas(500);
    EXPECT_EQ(c.WebServices().IntervaloTentativas(), 1000u);
    // Zero and negative counts both end as 5, so there can be no configuration that makes no
    // attempt at all.
    c.WebServices().SetTentativas(0);
    EXPECT_EQ(c.WebServices().Tentativas(), 5);
    c.WebServices().SetTentativas(-3);
    EXPECT_EQ(c.WebServices().Tentativas(), 5);
    // Serial numbers are often pasted with blanks and in lower case. The setter drops the inner
    // blanks as well as the outer ones and turns the letters to upper case, so later comparisons
    // can be exact.
    c.Certificados().SetNumeroSerie(QStringLiteral("  4a 3b  "));
    EXPECT_EQ(c.Certificados().NumeroSerie(), QStringLiteral("4A3B"));
    // Neither of these carries the %MSG% placeholder, and both give way to the default format. The
    // text with %MSG% below is kept as given.
    for (const char *formato : {"erro", ""}) {
        c.Geral().SetFormatoAlerta(QString::fromLatin1(formato));
        EXPECT_EQ(c.Geral().FormatoAlerta(), TGeralConf::FormatoAlertaPadrao());
    }
    c.Geral().SetFormatoAlerta(QStringLiteral("%MSG% apenas"));
    EXPECT_EQ(c.Geral().FormatoAlerta(), QStringLiteral("%MSG% apenas"));
    // Day folders live inside month folders, so the two flags are coupled: switching the day on
    // switches the month on, and switching the month off takes the day with it.
    c.Arquivos().SetSepararPorDia(true);
    EXPECT_TRUE(c.Arquivos().SepararPorMes());
    c.Arquivos().SetSepararPorMes(false);
    EXPECT_FALSE(c.Arquivos().SepararPorDia());
}

TEST(Configuracoes, SenhaSoEmbaralhadaNaMemoria)
{
    TConfiguracoes c;
    c.Certificados().SetSenha(AnsiString("segredo"));
    EXPECT_EQ(c.Certificados().Senha(), AnsiString("segredo"));
}

// One combined choice and the three single libraries it must select.
struct CasoSSLLib {
    TSSLLib lib;
    TSSLCryptLib cry;
    TSSLHttpLib http;
    TSSLXmlSignLib xs;
};

class SSLLibTest : public ::testing::TestWithParam<CasoSSLLib> {};

TEST_P(SSLLibTest, AEscolhaCombinadaDefineAsTres)
{
    TConfiguracoes c; // without owner: no facade refuses a choice
    const CasoSSLLib &k = GetParam();
    c.Geral().SetSSLLib(k.lib);
    EXPECT_EQ(c.Geral().SSLCryptLib(), k.cry);
    EXPECT_EQ(c.Geral().SSLHttpLib(), k.http);
    EXPECT_EQ(c.Geral().SSLXmlSignLib(), k.xs);
    // SSLLib has to recognise its own combination again after the three were set; any other mix
    // would read back as libCustom.
    EXPECT_EQ(c.Geral().SSLLib(), k.lib);
}

// libCapicom and libCapicomDelphiSoap share the crypto and signing libraries and differ only in
// HTTP, WinINet against Indy. That one field is what lets the combined value be told apart when it
// is read back.
INSTANTIATE_TEST_SUITE_P(Bibliotecas, SSLLibTest,
                         ::testing::Values(CasoSSLLib{libNone, cryNone, httpNone, xsNone},
                                           CasoSSLLib{libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
                                           CasoSSLLib{libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
                                           CasoSSLLib{libCapicomDelphiSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
                                           CasoSSLLib{libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2}));

TEST(Configuracoes, UmaEscolhaAvulsaTornaCustom)
{
    TConfiguracoes c;
    c.Geral().SetSSLLib(libOpenSSL);
    // The combined value follows the single choices. OpenSSL with WinCrypt crypto matches no known
    // combination and becomes libCustom; putting the crypto library back gives libOpenSSL again
    // without calling SetSSLLib.
    c.Geral().SetSSLCryptLib(cryWinCrypt);
    EXPECT_EQ(c.Geral().SSLLib(), libCustom);
    c.Geral().SetSSLCryptLib(cryOpenSSL);
    EXPECT_EQ(c.Geral().SSLLib(), libOpenSSL);
}

TEST(Configuracoes, ComDonoAsMudancasChegamAFachada)
{
    TDFeTeste dfe;
    // These settings belong to a component, so each setter must also reach its SSL facade. The
    // checks below read dfe.SSL() and not the settings, because a setter that only stored its
    // value would still look right from this side.
    TConfiguracoes &c = dfe.Configuracoes();
    c.Geral().SetSSLLib(libWinCrypt);
    c.WebServices().SetTimeOut(15000);
    c.WebServices().SetTimeOutPorThread(true);
    c.WebServices().SetSSLType(LT_all);
    c.WebServices().SetTamanhoMaximoResposta(4096);
    c.WebServices().SetProxyHost(QStringLiteral("proxy.local"));
    c.WebServices().SetProxyPort(QStringLiteral("3128"));
    c.Certificados().SetNumeroSerie(QStringLiteral("ab cd"));
    c.Certificados().SetSenha(AnsiString("1234"));
    EXPECT_EQ(dfe.SSL().SSLCryptLib(), cryWinCrypt);
    EXPECT_EQ(dfe.SSL().SSLHttpLib(), httpWinHttp);
    EXPECT_EQ(dfe.SSL().SSLXmlSignLib(), xsLibXml2);
    EXPECT_EQ(dfe.SSL().TimeOut(), 15000);
    EXPECT_TRUE(dfe.SSL().TimeOutPorThread());
    EXPECT_EQ(dfe.SSL().SSLType(), LT_all);
    EXPECT_EQ(dfe.SSL().TamanhoMaximoResposta(), 4096);
    EXPECT_EQ(dfe.SSL().ProxyHost(), QStringLiteral("proxy.local"));
    EXPECT_EQ(dfe.SSL().ProxyPort(), QStringLiteral("3128"));
    // The facade receives the serial number already normalised: "ab cd" was set, "ABCD" arrives.
    EXPECT_EQ(dfe.SSL().NumeroSerie(), QStringLiteral("ABCD"));
    EXPECT_EQ(dfe.SSL().Senha(), AnsiString("1234"));
    // a choice the facade refuses leaves the previous one
    EXPECT_THROW(c.Geral().SetSSLCryptLib(cryCapicom), DURIvOReDedodadur);
    // The refusal must not leave the settings saying Capicom while the facade still uses WinCrypt.
    EXPECT_EQ(c.Geral().SSLCryptLib(), cryWinCrypt);
}

TEST(Caminhos, PastaPorCNPJEMes)
{
    QTemporaryDir dir;
    TDFeTeste dfe;
    prepararComponente(dfe, dir);
    TArquivosConf &a = dfe.Configuracoes().Arquivos();
    a.SepararPorCNPJ = true;
    a.SetSepararPorMes(true);
    const QString base = a.PathSalvar();
    // PathSalvar ends in a slash even though the folder was set without one, so names can be
    // appended to it directly.
    EXPECT_EQ(base, dir.filePath(QStringLiteral("Docs")) + QLatin1Char('/'));
    // The CNPJ loses its punctuation before it becomes a folder name. With no year level, month
    // folders carry the year: 5 March 2024 gives 202403.
    const QString p = a.GetPath(QString(), QString(), QStringLiteral("12.345.678/0001-95"), QString(),
                                TDateTime::encodeDate(2024, 3, 5));
    EXPECT_EQ(p, base + QStringLiteral("12345678000195/202403/"));
    // GetPath also creates the folder, so callers may write into the result right away.
    EXPECT_TRUE(QDir(p).exists());
}

// One set of folder options and the path they must give. The rows below fill the fields by
// position, so the order of the flags matters; an empty esperado means the base folder itself.
struct CasoCaminho {
    bool cnpj, ie, modelo, ano, mes, dia, literal;
    const char *esperado; // below the base folder
};

class CaminhoTest : public ::testing::TestWithParam<CasoCaminho> {};

TEST_P(CaminhoTest, MontaOsNiveisNaOrdem)
{
    const CasoCaminho &k = GetParam();
    QTemporaryDir dir;
    TDFeTeste dfe;
    prepararComponente(dfe, dir);
    TArquivosConf &a = dfe.Configuracoes().Arquivos();
    a.SepararPorCNPJ = k.cnpj;
    a.SepararPorIE = k.ie;
    a.SepararPorModelo = k.modelo;
    a.SepararPorAno = k.ano;
    // The month is set before the day because switching the month off also switches the day off;
    // in the other order a day choice could be lost.
    a.SetSepararPorMes(k.mes);
    if (k.dia)
        a.SetSepararPorDia(true);
    a.AdicionarLiteral = k.literal;
    // The model level is not an argument: it comes from GetNomeModeloDFe of the component, "NFe"
    // in the test class. The IE arrives with dots and must appear as digits only.
    const QString p = a.GetPath(QString(), QStringLiteral("Evento"), QStringLiteral("12345678000195"),
                                QStringLiteral("110.042.490.114"), TDateTime::encodeDate(2024, 3, 5));
    EXPECT_EQ(p, a.PathSalvar() + QString::fromUtf8(k.esperado));
}

// The row with everything on fixes the order: CNPJ, IE, model, year, month, day, literal. It also
// shows the month shrinking to "03" below a year folder, while the fourth row, without a year, has
// "202403/05/".
INSTANTIATE_TEST_SUITE_P(
    Caminhos, CaminhoTest,
    ::testing::Values(CasoCaminho{false, false, false, false, false, false, false, ""},
                      CasoCaminho{true, true, true, true, true, true, true,
                                  "12345678000195/110042490114/NFe/2024/03/05/Evento/"},
                      CasoCaminho{false, false, true, true, false, false, false, "NFe/2024/"},
                      CasoCaminho{false, false, false, false, true, true, false, "202403/05/"},
                      CasoCaminho{false, false, false, false, false, false, true, "Evento/"}));

TEST(Caminhos, LiteralNaoSeRepeteEDownloads)
{
    QTemporaryDir dir;
    TDFeTeste dfe;
    prepararComponente(dfe, dir);
    TArquivosConf &a = dfe.Configuracoes().Arquivos();
    a.AdicionarLiteral = true;
    const QString base = a.PathSalvar();
    // The given path already ends in the literal, so it is not added a second time; only the
    // closing slash is.
    EXPECT_EQ(a.GetPath(base + QStringLiteral("Evento"), QStringLiteral("Evento")), base + QStringLiteral("Evento/"));
    a.DownloadDFe.SepararPorNome = true;
    // The name is made fit for a folder: the accent is dropped, and so are blanks, ampersand and
    // full stop.
    EXPECT_EQ(a.GetPathDownload(QStringLiteral("José & Filhos Ltda.")),
              base + QStringLiteral("JoseFilhosLtda/Down/"));
    // The test never sets PathDownload: the call has filled it in with the folder for saving.
    EXPECT_EQ(a.DownloadDFe.PathDownload, base);
    const QString ev = a.GetPathDownloadEvento(teCCe, QStringLiteral("Ana"));
    // Only the start is compared; the rest of the path depends on the event type and is left open
    // here.
    EXPECT_TRUE(ev.startsWith(base + QStringLiteral("Ana/Evento/"))) << ev.toStdString();
    EXPECT_TRUE(QDir(ev).exists());
}

// A protector of the tests: reversible and visibly different from the clear text.
class ProtetorDeTeste : public ISecretProtector {
public:
    // Puts the key in front of the secret, encodes both as Base64 and adds a marker. With key "k"
    // and secret "ab" the result is "enc:teste:a2Fi".
    QString Proteger(const AnsiString &s, const AnsiString &chave) const override
    {
        return QStringLiteral("enc:teste:") + QString::fromLatin1((chave + s).bytes().toBase64());
    }
    AnsiString Revelar(const QString &t, const AnsiString &chave) const override
    {
        // Text without the marker was never protected and is returned as it stands.
        if (!t.startsWith(QLatin1String("enc:teste:")))
            return AnsiString::fromText(t);
        // The marker is 10 characters long. After decoding, the key is skipped by its length,
        // which undoes the joining in Proteger; both calls therefore need a key of the same
        // length.
        return AnsiString(QByteArray::fromBase64(t.mid(10).toLatin1())).mid(chave.size());
    }
};

TEST(Ini, GravaELeTodasAsChavesComSegredosProtegidos)
{
    ProtetorDeTeste protetor;
    // The protector is registered for the whole process by pointer, and this one lives on the
    // stack. It must be taken out again before the test ends, or later tests would use a destroyed
    // object.
    SetProtetorDeSegredos(&protetor);
    TMemIniFile ini;
    {
        // Named session "NFe", without owner. The object lives only in this block, so whatever is
        // read later can come from nothing but the INI.
        auto c = TConfiguracoes::CreateNomearSessao(nullptr, QStringLiteral("NFe"));
        c->ChaveCryptINI = AnsiString("k");
        c->Geral().SetSSLLib(libWinCrypt);
        c->Geral().IdentarXML = true;
        c->WebServices().SetUF(QStringLiteral("MG"));
        c->WebServices().SetAmbiente(taProducao);
        c->WebServices().SetTimeOut(7000);
        c->WebServices().SetTamanhoMaximoResposta(32 * 1024 * 1024);
        c->WebServices().SetProxyUser(QStringLiteral("joao"));
        c->WebServices().SetProxyPass(QStringLiteral("senha-do-proxy"));
        c->Certificados().SetNumeroSerie(QStringLiteral("0A1B"));
        c->Certificados().SetSenha(AnsiString("senha-do-certificado"));
        // The explicit length 5 keeps the data binary: PFX content may hold any byte, a zero
        // included, and must not be cut as a C string would be.
        c->Certificados().SetDadosPFX(AnsiString("PFX\x01\x02", 5));
        c->Arquivos().SepararPorCNPJ = true;
        c->Arquivos().SetPathSalvar(QStringLiteral("/tmp/docs"));
        c->RespTec().IdCSRT = 1;
        c->RespTec().CSRT = QStringLiteral("codigo-csrt");
        c->GravarIni(ini);
    }
    const QString texto = ini.ToText();
    for (const char *segredo : {"senha-do-proxy", "senha-do-certificado", "codigo-csrt"})
        EXPECT_FALSE(texto.contains(QLatin1String(segredo))) << segredo;
    EXPECT_TRUE(ini.ReadString(QStringLiteral("DFe"), QStringLiteral("Senha"), QString()).startsWith(QStringLiteral("enc:teste:")));
    // The library is stored as the number of its enumerator, so reordering TSSLCryptLib would
    // change the meaning of saved files. The default -1 tells a missing key from a stored zero.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("DFe"), QStringLiteral("SSLCryptLib"), -1), cryWinCrypt);
    EXPECT_EQ(ini.ReadString(QStringLiteral("DFe"), QStringLiteral("UF"), QString()), QStringLiteral("MG"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Proxy"), QStringLiteral("Usuario"), QString()), QStringLiteral("joao"));
    // The timeout goes to the section named after the session, while UF, password and library are
    // in the common DFe section.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("NFe"), QStringLiteral("Timeout"), 0), 7000);
    // The certificate bytes are written as Base64, since control characters such as 0x01 would not
    // survive in a text file.
    EXPECT_EQ(ini.ReadString(QStringLiteral("DFe"), QStringLiteral("DadosPFX"), QString()), QStringLiteral("UEZYAQI="));

    auto lido = TConfiguracoes::CreateNomearSessao(nullptr, QStringLiteral("NFe"));
    // The key has to be in place before LerIni, because the secrets are revealed during the
    // reading.
    lido->ChaveCryptINI = AnsiString("k");
    lido->LerIni(ini);
    // Removed right after the reading: the secrets checked below are already in the settings and
    // no longer need the protector.
    SetProtetorDeSegredos(nullptr);
    EXPECT_EQ(lido->Geral().SSLLib(), libWinCrypt);
    EXPECT_TRUE(lido->Geral().IdentarXML);
    EXPECT_EQ(lido->WebServices().UF(), QStringLiteral("MG"));
    EXPECT_EQ(lido->WebServices().Ambiente(), taProducao);
    EXPECT_EQ(lido->WebServices().TimeOut(), 7000);
    EXPECT_EQ(lido->WebServices().TamanhoMaximoResposta(), 32 * 1024 * 1024);
    EXPECT_EQ(lido->WebServices().ProxyPass(), QStringLiteral("senha-do-proxy"));
    EXPECT_EQ(lido->Certificados().Senha(), AnsiString("senha-do-certificado"));
    EXPECT_EQ(lido->Certificados().DadosPFX(), AnsiString("PFX\x01\x02", 5));
    EXPECT_EQ(lido->Certificados().NumeroSerie(), QStringLiteral("0A1B"));
    EXPECT_TRUE(lido->Arquivos().SepararPorCNPJ);
    // Saved as "/tmp/docs", it comes back with the closing slash that PathSalvar guarantees.
    EXPECT_EQ(lido->Arquivos().PathSalvar(), QStringLiteral("/tmp/docs/"));
    EXPECT_EQ(lido->RespTec().IdCSRT, 1);
    EXPECT_EQ(lido->RespTec().CSRT, QStringLiteral("codigo-csrt"));
}

TEST(Ini, SemSessaoSoAsChavesComuns)
{
    TMemIniFile ini;
    TConfiguracoes c;
    c.GravarIni(ini);
    // Without a session name there is no third section: the keys that belong to a session are
    // simply not written.
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("DFe"), QStringLiteral("Proxy")}));
}

TEST(Ini, SenhaGravadaEmClaroPorVersaoAnteriorAindaELida)
{
    TMemIniFile ini;
    // The password is put into the INI directly, without any protector's marker, and must be read
    // as it stands so that existing installations keep working.
    ini.WriteString(QStringLiteral("DFe"), QStringLiteral("Senha"), QStringLiteral("antiga"));
    TConfiguracoes c;
    c.LerIni(ini);
    EXPECT_EQ(c.Certificados().Senha(), AnsiString("antiga"));
}

TEST(Copia, AssignCopiaCadaGrupo)
{
    // One value is set in each of four groups; a group forgotten in Assign would leave its default
    // in b.
    TConfiguracoes a, b;
    a.WebServices().SetUF(QStringLiteral("BA"));
    a.Geral().SetSSLLib(libOpenSSL);
    a.Certificados().SetArquivoPFX(QStringLiteral("/x.pfx"));
    a.RespTec().CSRT = QStringLiteral("c");
    b.Assign(a);
    EXPECT_EQ(b.WebServices().UF(), QStringLiteral("BA"));
    EXPECT_EQ(b.Geral().SSLLib(), libOpenSSL);
    EXPECT_EQ(b.Certificados().ArquivoPFX(), QStringLiteral("/x.pfx"));
    EXPECT_EQ(b.RespTec().CSRT, QStringLiteral("c"));
}

// A document kind replaces a group factory; the tree uses the replaced one.
class TWebServicesConfNFe : public TWebServicesConf {
public:
    // The base constructor runs first and sets the general name, which is then replaced by the one
    // of this document kind.
    explicit TWebServicesConfNFe(TConfiguracoes &c) : TWebServicesConf(c) { ResourceName = QStringLiteral("VIRaServicosNFe"); }
};

class TConfiguracoesNFe : public TConfiguracoes {
public:
    using TConfiguracoes::TConfiguracoes;

protected:
    // A virtual call made while the TConfiguracoes constructor runs would not reach this override.
    // The group therefore has to be created after construction, and a change that moves its
    // creation into the base constructor breaks the document kinds.
    std::unique_ptr<TWebServicesConf> CreateWebServicesConf() override
    {
        return std::make_unique<TWebServicesConfNFe>(*this);
    }
};

TEST(Fabrica, OGrupoDaEspecieEUsado)
{
    TConfiguracoesNFe c;
    EXPECT_EQ(c.WebServices().ResourceName, QStringLiteral("VIRaServicosNFe"));
    // No path was set, so the name of the endpoint file is derived from ResourceName; replacing
    // the group is enough to change it.
    EXPECT_TRUE(c.Arquivos().IniServicos().endsWith(QStringLiteral("VIRaServicosNFe.ini")));
}

} // namespace
