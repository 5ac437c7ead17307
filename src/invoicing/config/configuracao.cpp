/*
 * Turns a station's parameter rows and the installation's settings into one ConfiguracaoFiscal
 * value. MontarConfiguracao runs a series of helpers that fill parts of the same result, queueing
 * missing defaults in gravacoes and folders in pastas instead of writing them. The NF-e part has
 * to come first, since the CT-e, MDF-e and NFC-e parts copy values from it. A secret that cannot
 * be revealed comes back empty and the first such failure stays in erro. InstalacaoFiscal and
 * EnderecosServicos read the "Fiscal" settings group, and EnderecosServicos::Gravar stores two of
 * its keys.
 */
#include "invoicing/config/configuracao.h"
#include "fiscal/framework/regime_tributario.h"

#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_texto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace fiscalconfig {

namespace {

// Gives a folder "/" separators and a trailing one, so a file or subfolder name can be appended
// directly: "C:\dados" becomes "C:/dados/". An empty folder stays empty; adding the slash would
// turn it into the root.
QString comBarraConfig(QString pasta)
{
    pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    return pasta;
}

// The opposite form, for callers that append "/..." themselves. Repeated trailing slashes all go,
// but the size test keeps a lone "/" as the root: "/dados//" becomes "/dados", "/" stays "/".
QString semBarraConfig(QString pasta)
{
    pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (pasta.size() > 1 && pasta.endsWith(QLatin1Char('/'))) pasta.chop(1);
    return pasta;
}

QString dadosFiscaisPadrao(const QString& sub) { return PastaDadosFiscais(sub, QCoreApplication::applicationDirPath()); }

// Reveals a protected column; the first failure names the column in `erro`.
QString revelarConfig(const TLinhaParametros& l, const char* coluna, QString& erro)
{
    try {
        // The exception stops here, so the remaining columns are still read. The caller gets an
        // empty text, the same as for a secret that reveals as empty; only erro tells the two
        // apart.
        return platform::Segredos::revelar(l.Aparado(QLatin1String(coluna)));
    } catch (const std::exception&) {
        if (erro.isEmpty())
            erro = QStringLiteral("o valor protegido de %1 não pode ser lido nesta estação (chave da instalação "
                                  "ausente ou outra).")
                       .arg(QString::fromLatin1(coluna).toUpper());
        return {};
    }
}

// 0 production; anything else homologation (the form stores 0 Produção, 1 Homologação).
TpcnTipoAmbiente ambienteConfig(const TLinhaParametros& l, const char* coluna)
{
    return l.Inteiro(QLatin1String(coluna)) != 0 ? taHomologacao : taProducao;
}

// Strips the CNPJ's punctuation: "00.000.000/0001-00" becomes "00000000000100". Other characters
// inside the text are kept, and nothing checks the length.
QString digitosCnpjConfig(const QString& s)
{
    QString r = s;
    for (const QChar c : {QLatin1Char('.'), QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char('-')}) r.remove(c);
    return r.trimmed();
}

// A serial number without a readable password is dropped, while a PFX path is kept even then. The
// password is stored only beside one of the two, so a certificate for which Vazio() is true
// carries no password.
CertificadoFiscal certificadoConfig(const TLinhaParametros& l, QString& erro)
{
    CertificadoFiscal c;
    const QString serie = l.Aparado(QStringLiteral("certificado_numserie"));
    const QString senha = revelarConfig(l, "certificado_senha", erro);
    // The serial with its password, as the store finds it; a PFX file named in the row is opened
    // with the same password.
    if (!serie.isEmpty() && !senha.isEmpty()) c.numeroSerie = serie;
    c.arquivoPFX = l.Aparado(QStringLiteral("certificado_caminho"));
    if (!c.numeroSerie.isEmpty() || !c.arquivoPFX.isEmpty()) c.senha = senha;
    return c;
}

// Fills r.nfe, whose uf, certificate, proxy and service addresses are copied later by
// transporteConfig and nfceConfig. `dados` must end in "/", because the subfolder names are
// appended to it directly.
void nfeConfig(const TLinhaParametros& l, const InstalacaoFiscal& inst, ConfiguracaoFiscal& r, const QString& dados)
{
    ConfigNFe& n = r.nfe;
    n.modelo = moNFe;
    n.uf = l.Aparado(QStringLiteral("webservice_UF")).toUpper();
    n.ambiente = ambienteConfig(l, "webservice_ambiente");
    n.pathSalvar = dados + QStringLiteral("NFe/arquivos/logs/");
    n.pathSchemas = comBarraConfig(inst.pastaSchemas);
    n.pathNFe = dados + QStringLiteral("NFe/arquivos/gerados/");
    n.pathPDF = dados + QStringLiteral("NFe/arquivos/PDF/");
    n.pathInu = dados + QStringLiteral("NFe/arquivos/inutilizadas/");
    n.pathEvento = dados + QStringLiteral("NFe/arquivos/Eventos/");
    const QString versao = l.Aparado(QStringLiteral("webservice_versao"));
    // The field starts as true in ConfigNFe, so it is cleared here for the three older layouts.
    // Any text other than "2.00", "3.00" or "3.10", a blank one included, selects 4.00 and turns
    // TLS 1.2 back on.
    n.tls12 = false;
    if (versao == QLatin1String("2.00")) n.versao = ve200;
    else if (versao == QLatin1String("3.00")) n.versao = ve300;
    else if (versao == QLatin1String("3.10")) n.versao = ve310;
    else {
        n.versao = ve400;
        n.tls12 = true;
    }
    n.salvarGeral = true;
    n.proxyHost = l.Aparado(QStringLiteral("proxy_host"));
    // A port that reads as 0 is passed on as an empty text, not as "0".
    n.proxyPorta = l.Inteiro(QStringLiteral("proxy_porta")) == 0 ? QString() : l.Aparado(QStringLiteral("proxy_porta"));
    n.proxyUsuario = l.Aparado(QStringLiteral("proxy_user"));
    n.proxySenha = revelarConfig(l, "proxy_pass", r.erro);
    n.certificado = certificadoConfig(l, r.erro);
    n.iniServicos = inst.pastaEndpoints + QStringLiteral("/VIRaServicosNFe.ini");
    n.arquivoCA = inst.arquivoCA;
    r.pastas.push_back({dados + QStringLiteral("NFe/arquivos"), dados + QStringLiteral("NFe/arquivos/logs"),
                        dados + QStringLiteral("NFe/arquivos/gerados"), dados + QStringLiteral("NFe/arquivos/PDF"),
                        dados + QStringLiteral("NFe/arquivos/Eventos"), dados + QStringLiteral("NFe/arquivos/inutilizadas")});
    // The schema path stands for the three columns: when it differs from the installation's, all
    // three are queued together. A difference in geral_pathnfe or geral_pathsalvar alone queues
    // nothing. The comparison includes the trailing slash that comBarraConfig adds.
    if (l.Aparado(QStringLiteral("geral_pathschema")) != n.pathSchemas) {
        r.gravacoes.push_back({QStringLiteral("ParametrosNFE"), QStringLiteral("geral_pathschema"), n.pathSchemas});
        r.gravacoes.push_back({QStringLiteral("ParametrosNFE"), QStringLiteral("geral_pathnfe"), n.pathNFe});
        r.gravacoes.push_back({QStringLiteral("ParametrosNFE"), QStringLiteral("geral_pathsalvar"), n.pathSalvar});
    }
}

// Needs nfeConfig to have run, since both transport components take their state and certificate
// from r.nfe. The schema checks look at the disk directly, not through the `existe` function given
// to MontarConfiguracao.
void transporteConfig(const TLinhaParametros& l, const InstalacaoFiscal& inst, ConfiguracaoFiscal& r, const QString& dados)
{
    r.cte.pathSchemas = dados + QStringLiteral("CTe/SchemasCTe");
    r.cte.ambiente = ambienteConfig(l, "cte_ambiente");
    r.mdfe.pathSchemas = dados + QStringLiteral("MDFe/SchemasMDFe");
    r.mdfe.pathDocumentos = dados + QStringLiteral("MDFe/arquivos");
    r.mdfe.ambiente = ambienteConfig(l, "MDFE_AMBIENTE");
    for (ConfigTransporte* t : {&r.cte, &r.mdfe}) {
        t->uf = r.nfe.uf;
        t->certificado = r.nfe.certificado;
    }
    // An empty schema folder of the station: the shipped set, not a validation refused for lack of it.
    const QString esquemasCTe = r.cte.pathSchemas;
    // A missing folder lists no files either, so it also falls back to the shipped schemas. One
    // .xsd file is enough to keep the station's folder.
    if (QDir(esquemasCTe).entryList({QStringLiteral("*.xsd")}, QDir::Files).isEmpty())
        r.cte.pathSchemas = dadosFiscaisPadrao(QStringLiteral("schemas/cte-PL_CTe_400"));
    r.cte.pathSchemas = comBarraConfig(r.cte.pathSchemas);
    r.cte.pathDocumentos = dados + QStringLiteral("CTe/arquivos");
    r.cte.iniServicos = inst.pastaEndpoints + QStringLiteral("/VIRaServicosCTe.ini");
    r.cte.arquivoCA = inst.arquivoCA;
    // The station's own schema folder is queued even when the shipped set is in use, so there is a
    // place to put schemas that a later run will then prefer.
    r.pastas.push_back({esquemasCTe, r.cte.pathDocumentos});
    const QString esquemasMDFe = r.mdfe.pathSchemas;
    if (QDir(esquemasMDFe).entryList({QStringLiteral("*.xsd")}, QDir::Files).isEmpty())
        r.mdfe.pathSchemas = dadosFiscaisPadrao(QStringLiteral("schemas/mdfe-PL_MDFe_300a"));
    r.mdfe.pathSchemas = comBarraConfig(r.mdfe.pathSchemas);
    r.mdfe.iniServicos = inst.pastaEndpoints + QStringLiteral("/VIRaServicosMDFe.ini");
    r.mdfe.arquivoCA = inst.arquivoCA;
    r.pastas.push_back({dados + QStringLiteral("MDFe/arquivos"), esquemasMDFe});
}

// Always run by MontarConfiguracao, which afterwards drops the queued writes and folders if the
// station does not use the NFC-e. Proxy, certificate and service addresses come from r.nfe, so
// nfeConfig has to run before it.
void nfceConfig(const TLinhaParametros& l, const InstalacaoFiscal& inst, ConfiguracaoFiscal& r, const QString& dados)
{
    r.sistemaNFCe = inst.nomeVersao;
    r.pastas.push_back({dados + QStringLiteral("NFCe"), dados + QStringLiteral("NFCe/GERADOS"),
                        dados + QStringLiteral("NFCe/TRANSMITIDAS"), dados + QStringLiteral("NFCe/CANCELADAS"),
                        dados + QStringLiteral("NFCe/LOGS"), dados + QStringLiteral("NFCe/SCHEMAS")});
    // The folder defaults, written once: the next run finds them set.
    auto padrao = [&](const char* coluna, const QString& valor) {
        // Reads the original row `l`, while the default goes both to gravacoes and to the copy in
        // r.linha, so print configurators see it before anything is saved. The value is stored as
        // given; only the returned text loses its trailing slash.
        QString v = l.Aparado(QLatin1String(coluna));
        if (v.isEmpty()) {
            v = valor;
            r.gravacoes.push_back({QStringLiteral("ParametrosNFE"), QLatin1String(coluna), v});
            r.linha.Definir(QLatin1String(coluna), v);
        }
        return semBarraConfig(v);
    };
    // Called just for the default it may queue; the returned folder is not needed here.
    padrao("nfce_logs", dados + QStringLiteral("NFCe/LOGS"));
    const QString gerados = padrao("nfce_gerados", dados + QStringLiteral("NFCe/GERADOS"));
    // Without a folder of its own the NFC-e uses the installation's NF-e schemas.
    const QString esquemas = padrao("NFCe_esquemas", semBarraConfig(inst.pastaSchemas));

    ConfigNFe& n = r.nfce;
    n.modelo = moNFCe;
    // The stored value is inverted: "0" turns the saving of requests and answers on, and anything
    // else, a blank included, leaves it off.
    n.salvarGeral = l.Aparado(QStringLiteral("geral_salvar")) == QLatin1String("0");
    n.pathSalvar = comBarraConfig(gerados + QStringLiteral("/GERADOS"));
    n.pathSchemas = comBarraConfig(esquemas);
    // The authority's state: the web-service column, else the emitter's.
    n.uf = l.Aparado(QStringLiteral("webservice_UF")).toUpper();
    if (n.uf.isEmpty()) n.uf = l.Aparado(QStringLiteral("emitente_uf")).toUpper();
    // A missing value is the column's default: homologation.
    n.ambiente = !l.Valor(QStringLiteral("nfce_ambiente")).isNull() && l.Inteiro(QStringLiteral("nfce_ambiente")) == 0
                     ? taProducao
                     : taHomologacao;
    n.versao = ve400;
    n.tls12 = true;
    // 0 normal, 1 contingency (offline for the NFC-e), 2 SCAN, 3 DPEC.
    switch (l.Inteiro(QStringLiteral("NFCe_formaemissao"))) {
    case 1: n.formaEmissao = teOffLine; break;
    case 2: n.formaEmissao = teSCAN; break;
    case 3: n.formaEmissao = teDPEC; break;
    default: n.formaEmissao = teNormal; break;
    }
    n.idCSC = l.Aparado(QStringLiteral("nfce_idcsc"));
    n.csc = revelarConfig(l, "csc_nfce", r.erro);
    // `gerados` has no trailing slash, so the separator belongs to the appended part:
    // "/d/NFCe/GERADOS" gives "/d/NFCe/GERADOS/Transmitidas/".
    n.pathNFe = comBarraConfig(gerados + QStringLiteral("/Transmitidas"));
    n.pathEvento = comBarraConfig(gerados + QStringLiteral("/Canceladas"));
    n.pathInu = comBarraConfig(gerados + QStringLiteral("/inutilizados"));
    n.pathPDF = comBarraConfig(gerados + QStringLiteral("/PDF"));
    n.proxyHost = r.nfe.proxyHost;
    n.proxyPorta = r.nfe.proxyPorta;
    n.proxyUsuario = r.nfe.proxyUsuario;
    n.proxySenha = r.nfe.proxySenha;
    n.certificado = r.nfe.certificado;
    // certificadoConfig leaves the password out when the row names neither serial nor file. It is
    // revealed again here so that it is at hand for a certificate chosen later. A second failure
    // does not replace the message already in erro.
    if (n.certificado.senha.isEmpty()) n.certificado.senha = revelarConfig(l, "certificado_senha", r.erro);
    n.iniServicos = r.nfe.iniServicos;
    n.arquivoCA = r.nfe.arquivoCA;
    // Looks at the raw columns, not at n.certificado: a serial whose password could not be read
    // counts as a certificate already named, so none is asked for.
    r.pedirCertificado = l.Aparado(QStringLiteral("certificado_numserie")).isEmpty() &&
                         l.Aparado(QStringLiteral("certificado_caminho")).isEmpty();
}

}  // namespace

// Copies the columns of every connection kind, whichever tipoLan was chosen, so fixed-address and
// PPPoE values can be present together. Both passwords go through revelarConfig, and `erro` keeps
// an earlier message if it has one.
TRede RedeSATDaLinha(const TLinhaParametros& l, QString& erro)
{
    TRede r;
    r.tipoInter = l.Inteiro(QStringLiteral("sat_tiporede")) == 1 ? infWIFI : infETHE;
    switch (l.Inteiro(QStringLiteral("sat_tipoip"))) {
    case 1: r.tipoLan = lanPPPoE; break;
    case 2: r.tipoLan = lanIPFIX; break;
    default: r.tipoLan = lanDHCP; break;
    }
    // The window offers the encryptions by their captions; the device takes its own texts.
    static const std::pair<const char*, TSegSemFio> kSeg[] = {
        {"WEP", segWEP}, {"WPA-PERSONAL", segWPA_PERSONAL}, {"WPA-ENTERPRISE", segWPA_ENTERPRISE}};
    const QString seg = l.Aparado(QStringLiteral("sat_redecriptografia")).toUpper();
    // A caption that matches none of the three, such as an empty one for an open network, leaves
    // r.seg as TRede initialises it. The column was upper-cased above, so "wpa-personal" matches
    // too.
    for (const auto& [texto, valor] : kSeg)
        if (seg == QLatin1String(texto)) r.seg = valor;
    r.SSID = l.Aparado(QStringLiteral("sat_ssid"));
    r.codigo = revelarConfig(l, "sat_senhawifi", erro);
    r.lanIP = l.Aparado(QStringLiteral("sat_ip"));
    r.lanMask = l.Aparado(QStringLiteral("sat_mask"));
    r.lanGW = l.Aparado(QStringLiteral("sat_gtw"));
    r.lanDNS1 = l.Aparado(QStringLiteral("sat_dns1"));
    r.lanDNS2 = l.Aparado(QStringLiteral("sat_dns2"));
    r.usuario = l.Aparado(QStringLiteral("sat_userpppoe"));
    r.senha = revelarConfig(l, "sat_senhapppoe", erro);
    return r;
}

namespace {

// Fills r.sat and the receipt's system lines. r.estacao must already be set, as it becomes the
// cash register number. The folder group queued here is removed by MontarConfiguracao when the
// station does not use the SAT.
void satConfig(const TLinhaParametros& l, const InstalacaoFiscal& inst, ConfiguracaoFiscal& r, const QString& dados)
{
    r.sistemaSAT = inst.nomeVersao;
    r.siteSAT = inst.siteSoftwareHouse;
    r.pastas.push_back({dados + QStringLiteral("SAT"), PastaSAT(inst.pastaDados, "TRANSMITIDAS"),
                        PastaSAT(inst.pastaDados, "CANCELADAS"), PastaSAT(inst.pastaDados, "LOGS")});
    ConfigSAT& s = r.sat;
    s.modelo = ModeloSATDoTexto(l.Texto(QStringLiteral("sat_modelo")));
    s.pastaVendas = PastaSAT(inst.pastaDados, "TRANSMITIDAS");
    s.pastaCancelamentos = PastaSAT(inst.pastaDados, "CANCELADAS");
    s.pastaEnvio = PastaSAT(inst.pastaDados, "LOGS");
    s.biblioteca = l.Aparado(QStringLiteral("SAT_DLL"));
    s.arquivoLog = l.Aparado(QStringLiteral("sat_log"));
    s.numeroCaixa = r.estacao;
    // Only 1 means homologation here, unlike ambienteConfig, where any value but 0 does: a stored
    // 2 would be production for the SAT and homologation for the NF-e.
    s.ambiente = l.Inteiro(QStringLiteral("sat_ambiente")) == 1 ? taHomologacao : taProducao;
    if (l.Inteiro(QStringLiteral("sat_ambiente")) == 1) {
        // The test environment's identities only: nothing of the row's emitter.
        s.ideCNPJ = digitosCnpjConfig(inst.satTesteCnpjSoftwareHouse);
        s.emitCNPJ = digitosCnpjConfig(inst.satTesteCnpjEmitente);
        s.emitIE = inst.satTesteIeEmitente.trimmed();
    } else {
        s.ideCNPJ = digitosCnpjConfig(inst.cnpjSoftwareHouse);
        s.emitCNPJ = digitosCnpjConfig(l.Texto(QStringLiteral("emitente_cnpj")));
        s.emitIE = l.Aparado(QStringLiteral("emitente_ie"));
    }
    s.emitIM = l.Aparado(QStringLiteral("emitente_im"));
    {
        bool ok = false;
        const QString regime = regimetributario::Codigo(regimetributario::Documento::SAT, int(l.Inteiro(QStringLiteral("geral_regimecrt"))));
        // A regime code with no SAT equivalent comes back empty and is treated as Simples
        // Nacional.
        s.regTrib = regime.isEmpty() ? RTSimplesNacional : StrToRegTrib(ok, regime);
    }
    // The column may hold a caption after the digit; only the first character counts. "3 - ..."
    // gives index 3, RTISSSociedadeProfissionais.
    const QString regime = l.Aparado(QStringLiteral("sat_RegTribISSQN")).left(1);
    static const TpcnRegTribISSQN kRegimes[] = {RTISSNenhum, RTISSMicroempresaMunicipal, RTISSEstimativa,
                                                RTISSSociedadeProfissionais, RTISSCooperativa, RTISSMEI, RTISSMEEPP};
    // The range test guards the table index: the seven entries answer to '0' to '6', in that
    // order. Anything else leaves the optional empty.
    if (regime.size() == 1 && regime[0] >= QLatin1Char('0') && regime[0] <= QLatin1Char('6'))
        s.regTribISSQN = kRegimes[regime[0].unicode() - '0'];
    s.ratISSQN = l.Aparado(QStringLiteral("sat_RatTribISSQN")).toUpper() == QLatin1String("S") ? irSim : irNao;
    s.paginaCodigo = l.Inteiro(QStringLiteral("sat_pag_cod"));
    s.utf8 = l.Booleano(QStringLiteral("sat_utf8"));
    s.versaoDadosEnt = VersaoSATDoTexto(l.Texto(QStringLiteral("sat_versao")));
    s.codigoAtivacao = revelarConfig(l, "sat_codigo_ativacao", r.erro).toUtf8();
    s.assinaturaSW = l.Aparado(QStringLiteral("SAT_assinaturaSW")).toUtf8();
    s.rede = RedeSATDaLinha(l, r.erro);
}

// Quantity and unit value are judged separately, so one may be set while the other stays empty. An
// empty mask from MascaraDecimais is the sign that the count is out of range; the optional is then
// left unset, not clamped.
void mascarasConfig(const TLinhaParametros& l, Mascaras& m)
{
    const int qtd = l.Inteiro(QStringLiteral("CASAS_DECIMAIS_QTD"));
    const int vun = l.Inteiro(QStringLiteral("CASAS_DECIMAIS"));
    if (!MascaraDecimais(qtd).isEmpty()) {
        m.casasQtd = qtd;
        m.mascaraQtd = MascaraDecimais(qtd);
    }
    if (!MascaraDecimais(vun).isEmpty()) {
        m.casasValorUn = vun;
        m.mascaraValorUn = MascaraDecimais(vun);
    }
}

void aparenciaConfig(const LinhasEstacao& e, Aparencia& a)
{
    // When the appearance rows could not be opened, nothing is known about them, so no row is
    // asked for and the defaults stay.
    if (!e.aparenciaAberta) return;
    // A row with CODIGO 0 counts as no row. The values set here are the ones for the new row, and
    // protecaoTempo and protecaoAtiva are filled as well.
    if (!e.aparencia || e.aparencia->Inteiro(QStringLiteral("CODIGO")) == 0) {
        a.criarLinha = true;
        a.skin = QStringLiteral("BLACK");
        a.skinAtiva = true;
        a.protecaoAtiva = true;
        a.protecaoTempo = 3;
        return;
    }
    const TLinhaParametros& l = *e.aparencia;
    a.skin = l.Aparado(QStringLiteral("SKIN"));
    a.skinAtiva = l.Sim(QStringLiteral("ATIVO"));
    // Both conditions are needed: "NENHUMA" with ATIVO other than "N" is kept as stored. The skin
    // name must match in upper case, while ATIVO may be in either.
    if (a.skin == QLatin1String("NENHUMA") && l.Aparado(QStringLiteral("ATIVO")).toUpper() == QLatin1String("N")) {
        a.corrigirSkin = true;
        a.skin = QStringLiteral("Black");
        a.skinAtiva = true;
    }
    // A null column leaves the optional empty, so the caller can tell "not set" from a stored 0 or
    // false.
    if (!l.Valor(QStringLiteral("PROTECAO_TELA_TEMPO")).isNull())
        a.protecaoTempo = l.Inteiro(QStringLiteral("PROTECAO_TELA_TEMPO"));
    if (!l.Valor(QStringLiteral("PROTECAO_TELA_ATIVA")).isNull())
        a.protecaoAtiva = l.Booleano(QStringLiteral("PROTECAO_TELA_ATIVA"));
}

// Only names the conversions; no image is read or written here. Source and destination are filled
// together, and only for a file that `existe` confirms, so an empty logoOrigem means there is
// nothing to convert. r.loja must be set before, as it is part of the name: store 2 gives
// "imagens/LogoEmpresa_loja2.bmp".
void logosConfig(const TLinhaParametros& l, ConfiguracaoFiscal& r, const QString& dados,
                 const std::function<bool(const QString&)>& existe)
{
    Logos& g = r.logos;
    const QString loja = QString::number(r.loja);
    const QString logo = l.Aparado(QStringLiteral("geral_logomarca"));
    if (!logo.isEmpty() && existe(logo)) {
        g.logoOrigem = logo;
        g.logoDestino = dados + QStringLiteral("imagens/LogoEmpresa_loja") + loja + QStringLiteral(".bmp");
    }
    const QString marca = l.Aparado(QStringLiteral("imagem_marcadagua"));
    if (!marca.isEmpty() && existe(marca)) {
        g.marcaOrigem = marca;
        g.marcaDestino = dados + QStringLiteral("imagens/MarcaDaguaEmpresa_loja") + loja + QStringLiteral(".bmp");
    }
    g.nfceImprimir = l.Booleano(QStringLiteral("NFCE_IMPRIMIR_LOGO"));
    g.nfceEsticar = l.Booleano(QStringLiteral("NFCE_ESTICAR_LOGO"));
    g.nfceAltura = l.Inteiro(QStringLiteral("NFCE_LOGO_ALTURA"));
    g.nfceLargura = l.Inteiro(QStringLiteral("NFCE_LOGO_LARGURA"));
    g.satImprimir = l.Booleano(QStringLiteral("SAT_IMPRIMIR_LOGO"));
    g.satEsticar = l.Booleano(QStringLiteral("SAT_ESTICAR_LOGO"));
    g.satAltura = l.Inteiro(QStringLiteral("SAT_LOGO_ALTURA"));
    g.satLargura = l.Inteiro(QStringLiteral("SAT_LOGO_LARGURA"));
}

}  // namespace

InstalacaoFiscal InstalacaoFiscal::Ler()
{
    // A key stored as empty counts as missing and takes the default. Clearing the folder in
    // EnderecosServicos::Gravar relies on this to return to the shipped tables.
    auto s = [](const char* chave, const QString& padrao = QString()) {
        const QString v = platform::Settings::value(QStringLiteral("Fiscal"), QLatin1String(chave)).toString();
        return v.isEmpty() ? padrao : v;
    };
    InstalacaoFiscal i;
    i.pastaDados = semBarraConfig(platform::dataDir());
    i.pastaSchemas = semBarraConfig(s("PastaSchemas", dadosFiscaisPadrao(QStringLiteral("schemas/nfe-PL_009_V4"))));
    i.pastaEndpoints = semBarraConfig(s("PastaEndpoints", dadosFiscaisPadrao(QStringLiteral("endpoints"))));
    i.arquivoCA = s("ArquivoCA");
    i.nomeVersao = s("NomeVersao", QStringLiteral("QVR ") + funcoes::GetBuildInfo());
    i.cnpjSoftwareHouse = s("CNPJSoftwareHouse");
    i.siteSoftwareHouse = s("SiteSoftwareHouse");
    i.textoBoletos = s("TextoBoletos");
    i.satTesteCnpjSoftwareHouse = s("SATTesteCNPJSoftwareHouse");
    i.satTesteCnpjEmitente = s("SATTesteCNPJEmitente");
    i.satTesteIeEmitente = s("SATTesteIEEmitente");
    i.linkCompraCertificado = s("LinkCompraCertificado");
    i.respTecCnpj = s("RespTecCNPJ");
    i.respTecContato = s("RespTecContato");
    i.respTecEmail = s("RespTecEmail");
    i.respTecFone = s("RespTecFone");
    i.fonteIbpt = s("FonteIBPT");
    return i;
}

QString PastaDadosFiscais(const QString& sub, const QString& pastaPrograma)
{
    const QByteArray fonte = qgetenv("QVR_SOURCE_DIR");
    // The environment variable wins without a check that the folder exists, so a wrong value shows
    // up later as missing files.
    if (!fonte.isEmpty()) return QString::fromLocal8Bit(fonte) + QStringLiteral("/data/") + sub;
    // the installed tables, not the build machine's source path
    QDir dir(pastaPrograma);
    // Tries the program's folder and up to four above it. With the program in /opt/app/build/bin
    // and the data in /opt/app/data, the third pass finds it. An empty pastaPrograma skips the
    // search, which would otherwise start from the current directory.
    for (int i = 0; !pastaPrograma.isEmpty() && i < 5; ++i) {
        const QString aqui = dir.filePath(QStringLiteral("data/") + sub);
        if (QFileInfo(aqui).isDir()) return QDir::cleanPath(aqui);
        if (!dir.cdUp()) break;
    }
    // The last resort is also returned unchecked. The macro must expand to a string literal, since
    // it is joined to "/" at compile time.
    return QStringLiteral(QVR_DADOS_FISCAIS "/") + sub;
}

EnderecosServicos EnderecosServicos::Ler()
{
    // No default is put in here, unlike InstalacaoFiscal::Ler: an empty field has to stay visible
    // as empty, or saving it again would store the shipped path as if it had been chosen.
    auto s = [](const char* chave) {
        return platform::Settings::value(QStringLiteral("Fiscal"), QLatin1String(chave)).toString().trimmed();
    };
    return {s("PastaEndpoints"), s("ArquivoCA")};
}

QString EnderecosServicos::PastaPadrao() { return semBarraConfig(dadosFiscaisPadrao(QStringLiteral("endpoints"))); }

// Returns an empty text on success, otherwise the message to show. Both fields are checked before
// either is written, so a refusal leaves the stored pair unchanged. Empty fields pass the checks
// and are stored as empty.
QString EnderecosServicos::Gravar() const
{
    const QString pasta = semBarraConfig(pastaEndpoints.trimmed());
    const QString ca = arquivoCA.trimmed();
    if (!pasta.isEmpty() && !QFileInfo::exists(pasta + QStringLiteral("/VIRaServicosNFe.ini")))
        return QStringLiteral("Tabela de endereços dos serviços: a pasta %1 não tem o arquivo VIRaServicosNFe.ini.").arg(pasta);
    if (!ca.isEmpty() && !QFileInfo(ca).isFile())
        return QStringLiteral("Certificados da autoridade (CA): o arquivo %1 não existe.").arg(ca);
    platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("PastaEndpoints"), pasta);
    platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("ArquivoCA"), ca);
    return {};
}

// The count sets both the run of "#" and the run of decimal zeros: 2 gives "#,##0.00" and 3 gives
// "#,###0.000". The empty result outside the range is what mascarasConfig tests.
QString MascaraDecimais(int casas)
{
    if (casas < 2 || casas > 7) return {};
    return QStringLiteral("#,") + QString(casas, QLatin1Char('#')) + QStringLiteral("0.") +
           QString(casas, QLatin1Char('0'));
}

// Case and outer spaces are ignored. An unknown or empty text selects satDinamico_stdcall, the
// same value ConfigSAT starts with.
RIDOzSATModelo ModeloSATDoTexto(const QString& texto)
{
    const QString n = texto.trimmed().toLower();
    if (n == QLatin1String("satnenhum")) return satNenhum;
    if (n == QLatin1String("satdinamico_cdecl")) return satDinamico_cdecl;
    if (n == QLatin1String("mfe_integrador_xml")) return mfe_Integrador_XML;
    return satDinamico_stdcall;
}

Currency VersaoSATDoTexto(const QString& texto)
{
    // Each offered text is its own layout version; anything else is the oldest one.
    const QString t = texto.trimmed();
    // The raw value counts ten-thousandths, so 0,08 is 800. The text must have the decimal comma:
    // "0.08" with a point falls through to 700, which is 0.07.
    if (t == QLatin1String("0,08")) return Currency::fromRaw(800);
    if (t == QLatin1String("0,09")) return Currency::fromRaw(900);
    return Currency::fromRaw(700);
}

// Accepts the data folder with or without a trailing slash: both "/d" and "/d/" with "LOGS" give
// "/d/SAT/LOGS".
QString PastaSAT(const QString& pastaDados, const char* sub)
{
    return semBarraConfig(pastaDados) + QStringLiteral("/SAT/") + QLatin1String(sub);
}

// The order of the steps matters: estacao and loja are set before the parts that use them, and
// nfeConfig runs before the parts that copy from r.nfe. Callers must look at temLinha and erro
// first, since the result is filled as far as possible even when a secret failed.
ConfiguracaoFiscal MontarConfiguracao(const LinhasEstacao& e, const InstalacaoFiscal& inst,
                                      const std::function<bool(const QString&)>& existeDado)
{
    // Used for the bank folder and the two images, so a caller can answer for those without
    // touching the disk.
    const std::function<bool(const QString&)> existe =
        existeDado ? existeDado : [](const QString& c) { return QFileInfo::exists(c); };
    ConfiguracaoFiscal r;
    r.estacao = e.estacao;
    // Without a fiscal row only estacao is set; temLinha stays false and no writes or folders are
    // queued.
    if (!e.nota) return r;
    r.temLinha = true;
    const TLinhaParametros& l = *e.nota;
    // A copy, so later changes to r.linha do not affect `l`, which the helpers go on reading as
    // the row was stored.
    r.linha = l;
    const QString dados = comBarraConfig(inst.pastaDados);
    r.loja = l.Inteiro(QStringLiteral("loja"), 1);
    r.cidadeUF = funcoes::PrimeiraLetraMaiscula(l.Texto(QStringLiteral("EMITENTE_CIDADE"))) + QStringLiteral(" - ") +
                 l.Texto(QStringLiteral("EMITENTE_UF"));
    r.logoPdv = l.Valor(QStringLiteral("LOGO_PDV")).toByteArray();
    r.linkCompraCertificado = inst.linkCompraCertificado;

    nfeConfig(l, inst, r, dados);
    transporteConfig(l, inst, r, dados);
    r.usaNFCe = l.Aparado(QStringLiteral("UTILIZAR_NFCE")).toUpper() == QLatin1String("S");
    r.usaSAT = l.Aparado(QStringLiteral("UTILIZAR_SAT")).toUpper() == QLatin1String("S");
    // The NFC-e part is read whether or not the station emits NFC-e: the background queries and
    // the offline resend use it; its defaults are written only when the NFC-e is in use.
    {
        // The sizes before the call mark where the NFC-e entries begin, so cutting back to them
        // removes those and keeps what the NF-e and transport parts queued. Defaults already
        // placed in r.linha remain, and so does an error from csc_nfce.
        const size_t antes = r.gravacoes.size();
        const size_t pastasAntes = r.pastas.size();
        nfceConfig(l, inst, r, dados);
        if (!r.usaNFCe) {
            r.gravacoes.resize(antes);
            r.pastas.resize(pastasAntes);
            r.pedirCertificado = false;
        }
    }
    {
        // The SAT part likewise: its folders only when the station uses the SAT.
        const size_t pastasAntes = r.pastas.size();
        satConfig(l, inst, r, dados);
        // Only the folders are undone; r.sat stays filled, and a SAT secret that failed still
        // shows in r.erro.
        if (!r.usaSAT) r.pastas.resize(pastasAntes);
    }
    // The mail's password, revealed for the mail configurator.
    r.linha.Definir(QStringLiteral("email_pass"), revelarConfig(l, "email_pass", r.erro));
    mascarasConfig(l, r.mascaras);
    r.monitorarImportacao = l.Booleano(QStringLiteral("MONITORAR_IMPORTACAO_NFE"));
    aparenciaConfig(e, r.aparencia);
    if (e.boletos) {
        r.pastaBancos = e.boletos->Aparado(QStringLiteral("path_bancos"));
        // A folder that is named but no longer exists is replaced as well, and the new path is
        // queued over the old one. With no slip row at all, the whole step is skipped and
        // pastaBancos stays empty.
        if (r.pastaBancos.isEmpty() || !existe(r.pastaBancos)) {
            r.pastaBancos = dados + QStringLiteral("Bancos");
            r.gravacoes.push_back({QStringLiteral("ParametrosBoletos"), QStringLiteral("path_bancos"), r.pastaBancos});
            r.pastas.push_back({r.pastaBancos});
        }
        r.textoBoletos = inst.textoBoletos;
    }
    // Only the absence of the row counts; its contents are not read.
    r.criarMesas = !e.mesas;
    logosConfig(l, r, dados, existe);
    return r;
}

}  // namespace fiscalconfig
