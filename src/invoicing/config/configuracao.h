#pragma once
// The station's fiscal configuration as one value: a pure function of the fiscal parameter row (with
// the appearance, slip and restaurant-table rows) and of the installation's settings. Every fiscal
// component and print is configured from this value alone, and the defaults the row lacks come out
// of it as writes for the caller to make. Secrets are revealed here and nowhere else; a secret this
// station cannot read is an error naming its column, and nothing is configured from that row.

#include "fiscal/framework/linhaparametros.h"
#include "fiscal/framework/pcnconversao.h"
#include "fiscal/nfe/model/pcnconversaonfe.h"
#include "fiscal/sat/ridozsat.h"
#include "platform/currency.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace fiscalconfig {

// What the installation keeps outside the database (settings group "Fiscal"); the tests and the
// program fill it the same way.
struct InstalacaoFiscal {
    QString pastaDados;       // the program's data folder, with "/" and no trailing separator
    QString pastaSchemas;     // the official schema set (default: the shipped data/schemas/nfe-PL_009_V4)
    QString pastaEndpoints;   // the authorities' address tables (default: the shipped data/endpoints)
    QString arquivoCA;        // CA bundle of the authorities' chains (empty: the system's)
    QString nomeVersao;       // the program's name and version, the receipts' system line
    QString cnpjSoftwareHouse, siteSoftwareHouse, textoBoletos;
    QString satTesteCnpjSoftwareHouse, satTesteCnpjEmitente, satTesteIeEmitente;
    QString linkCompraCertificado;
    // The technical responsible written in every NF-e, and the tax-table source named after " Fonte: IBPT/".
    QString respTecCnpj, respTecContato, respTecEmail, respTecFone;
    QString fonteIbpt;
    bool operator==(const InstalacaoFiscal&) const = default;

    // From the settings, with the defaults above.
    static InstalacaoFiscal Ler();
};

// The two settings of the authorities' addresses that the fiscal parameters window edits, as stored
// (empty: the shipped tables, the system's CA store). Saving refuses, naming the field, a folder
// without the NF-e table or a CA file that does not exist, and writes nothing then.
// The folder of the shipped fiscal data `sub` ("endpoints", "schemas/..."): the source tree's under
// QVR_SOURCE_DIR; else the one installed with the program (beside it or in a folder above it, as a
// build tree keeps it); else the one of the build's sources.
QString PastaDadosFiscais(const QString& sub, const QString& pastaPrograma);

struct EnderecosServicos {
    QString pastaEndpoints, arquivoCA;
    bool operator==(const EnderecosServicos&) const = default;
    static EnderecosServicos Ler();
    static QString PastaPadrao();
    QString Gravar() const;
};

struct CertificadoFiscal {
    QString numeroSerie, senha, arquivoPFX;
    bool operator==(const CertificadoFiscal&) const = default;
    bool Vazio() const { return numeroSerie.isEmpty() && arquivoPFX.isEmpty(); }
};

// An NF-e component's settings: table 1 (NF-e) or table 6 (both NFC-e instances).
struct ConfigNFe {
    TpcnModeloDF modelo = moNFe;
    QString uf;  // empty: the preset's
    TpcnTipoAmbiente ambiente = taHomologacao;
    TpcnVersaoDF versao = ve400;
    bool tls12 = true;  // 4.00: TLS 1.2 over the system's back-end
    TpcnTipoEmissao formaEmissao = teNormal;
    bool salvarGeral = false;  // requests and answers kept
    QString pathSalvar, pathSchemas, pathNFe, pathInu, pathEvento, pathPDF;
    QString idCSC, csc;
    QString proxyHost, proxyPorta, proxyUsuario, proxySenha;
    CertificadoFiscal certificado;
    QString iniServicos, arquivoCA;
    bool operator==(const ConfigNFe&) const = default;
};

// The CT-e and MDF-e components (tables 3 and 4).
struct ConfigTransporte {
    QString pathSchemas, pathDocumentos;
    TpcnTipoAmbiente ambiente = taProducao;
    QString uf;
    CertificadoFiscal certificado;
    QString iniServicos, arquivoCA;  // the authorities' address table and CA bundle (empty: shipped, system's)
    bool operator==(const ConfigTransporte&) const = default;
};

// The SAT component (table 8).
struct ConfigSAT {
    RIDOzSATModelo modelo = satDinamico_stdcall;
    QString biblioteca;
    QByteArray codigoAtivacao, assinaturaSW;  // secrets: handed to the device only
    int numeroCaixa = 0;
    TpcnTipoAmbiente ambiente = taProducao;
    QString ideCNPJ, emitCNPJ, emitIE, emitIM;
    TpcnRegTrib regTrib = RTSimplesNacional;
    std::optional<TpcnRegTribISSQN> regTribISSQN;  // none: the component's own
    TpcnindRatISSQN ratISSQN = irNao;
    int paginaCodigo = 0;
    bool utf8 = false;
    Currency versaoDadosEnt = Currency::fromRaw(700);
    QString pastaVendas, pastaCancelamentos, pastaEnvio;
    QString arquivoLog;
    // The device's network interface as the shop set it: what ConfigurarInterfaceDeRede sends when
    // given no XML of its own. The wireless key and the PPPoE password are secrets, revealed here.
    TRede rede;
    bool operator==(const ConfigSAT&) const = default;
};

// Table 10: decimals and the masks of quantities and unit values; none when the count is outside 2-7.
struct Mascaras {
    std::optional<int> casasQtd, casasValorUn;
    QString mascaraQtd, mascaraValorUn;
    bool operator==(const Mascaras&) const = default;
};
QString MascaraDecimais(int casas);  // empty outside 2-7

// Step list A: what the station's appearance asks.
struct Aparencia {
    bool criarLinha = false;   // no row for the station: one is inserted
    bool corrigirSkin = false; // "NENHUMA" and inactive: "Black", active
    QString skin;
    bool skinAtiva = false;
    std::optional<int> protecaoTempo;
    std::optional<bool> protecaoAtiva;
    bool operator==(const Aparencia&) const = default;
};

// Lists B and C: the company logo and the watermark converted to bitmaps, and the receipts' logos.
struct Logos {
    QString logoOrigem, logoDestino, marcaOrigem, marcaDestino;
    bool nfceImprimir = false, nfceEsticar = false;
    int nfceAltura = 0, nfceLargura = 0;
    bool satImprimir = false, satEsticar = false;
    int satAltura = 0, satLargura = 0;
    bool operator==(const Logos&) const = default;
};

// A column to write into a row of the station (the defaults the row lacks).
struct Gravacao {
    QString tabela;  // the parameter set: "ParametrosNFE", "ParametrosBoletos"
    QString coluna;
    QVariant valor;
    bool operator==(const Gravacao&) const = default;
};

struct ConfiguracaoFiscal {
    bool temLinha = false;  // false: the station has no fiscal row (step 2)
    QString erro;           // why the row cannot configure the components; empty when it can
    int estacao = 0, loja = 0;
    QString cidadeUF;
    QByteArray logoPdv;

    ConfigNFe nfe;
    ConfigTransporte cte, mdfe;
    bool usaNFCe = false, usaSAT = false;
    ConfigNFe nfce;
    bool pedirCertificado = false;  // NFC-e without a certificate: the picker is offered (main thread)
    ConfigSAT sat;
    QString sistemaNFCe, sistemaSAT, siteSAT;
    Mascaras mascaras;
    bool monitorarImportacao = false;
    Aparencia aparencia;
    QString pastaBancos;  // the slip print's bank folder
    QString textoBoletos;
    bool criarMesas = false;
    Logos logos;
    QString linkCompraCertificado;

    // The row as the print configurators read it (DANFE, NFC-e and SAT receipts, mail), with the
    // mail's password already revealed.
    TLinhaParametros linha;
    std::vector<Gravacao> gravacoes;
    // Folders the run creates (each with its parents) when the first of them is missing.
    std::vector<std::vector<QString>> pastas;
};

// The input rows; a row that is absent is nullopt.
struct LinhasEstacao {
    int estacao = 0;
    std::optional<TLinhaParametros> nota, aparencia, boletos, mesas;
    bool aparenciaAberta = true;
};

// Tables 1 to 10 and lists A to C. `existe` answers whether a folder or a file exists (the folder
// defaults depend on it); by default the file system is asked.
ConfiguracaoFiscal MontarConfiguracao(const LinhasEstacao& linhas, const InstalacaoFiscal& instalacao,
                                      const std::function<bool(const QString&)>& existe = {});

// Text of sat_modelo and sat_versao as the component takes them.
RIDOzSATModelo ModeloSATDoTexto(const QString& texto);
Currency VersaoSATDoTexto(const QString& texto);
// The SAT's network interface from sat_tiporede, sat_tipoip and the columns of the chosen kind.
TRede RedeSATDaLinha(const TLinhaParametros& l, QString& erro);
// The SAT folders under the data folder (table 8).
QString PastaSAT(const QString& pastaDados, const char* sub);

}  // namespace fiscalconfig
