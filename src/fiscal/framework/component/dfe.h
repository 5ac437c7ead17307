#pragma once

// Base of every fiscal-document component (unit VIRaDFe): the configuration tree, the certificate
// and transport facade, the schema lookup, the endpoint tables, saving XML files, e-mail and the
// raising of failures.
//
// Endpoint table: an INI text per document kind, one section per model, state (or shared
// authority) and environment ("NFe_SP_P", "NFCe_SVRS_H", "CTe_SVC-SP_P"), keys "<service>_<n.nn>"
// or "<service>", and "Usar" (the section used for what this one does not list), "WSDL" and
// "SoapAction" (tables by the same keys). It is read from the file of the IniServicos setting when
// that file exists, else from the program's own table "<ResourceName>.ini" in the endpoint folder.

#include "fiscal/framework/component/dfeconfiguracoes.h"
#include "fiscal/framework/component/dfemail.h"
#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/ssl/dfessl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

class TMemIniFile;

// Folder of the program's own endpoint tables. Default: $QVR_DATA_DIR/endpoints, else the
// "data/endpoints" folder beside or above the program.
QString PastaTabelasServicos();
void SetPastaTabelasServicos(const QString &APasta);

using TDFeGerarLog = std::function<void(const QString &ALogLine, bool &Tratado)>;

class RIDOzDFe {
public:
    RIDOzDFe();
    virtual ~RIDOzDFe();
    RIDOzDFe(const RIDOzDFe &) = delete;
    RIDOzDFe &operator=(const RIDOzDFe &) = delete;

    virtual QString ClassName() const { return QStringLiteral("RIDOzDFe"); }

    // Created on first use by CreateConfiguracoes, which the document kinds replace.
    TConfiguracoes &Configuracoes();
    TDFeSSL &SSL() { return *FSSL; }

    TDFeMail *MAIL = nullptr; // not owned
    TDFeGerarLog OnGerarLog;

    virtual void LerParamsIni(bool ApenasSeNaoLido = false);
    virtual QString NomeServicoToNomeSchema(const QString &NomeServico);
    virtual QString ExtrairVersaoNomeArquivoSchema(const QString &NomeArquivo);
    virtual QString VersaoSchemaDoubleToString(double AVersao);
    virtual double VersaoSchemaStringToDouble(const QString &AVersao);
    virtual void AchaArquivoSchema(const QString &NomeSchema, double &Versao, QString &ArqSchema);
    // The schema file of a service (its schema by NomeServicoToNomeSchema, found by AchaArquivoSchema);
    // empty when the service has none.
    QString NomeArqSchemaDoServico(const QString &NomeServico, double VersaoServico);
    // "<schemas folder><nome>_v<n.nn>.xsd"; empty for version 0.
    QString NomeArqSchemaVersao(const QString &NomeSchema, double VersaoServico);
    virtual QString GetNomeModeloDFe() { return QString(); }
    virtual QString GetNameSpaceURI() { return QString(); }
    virtual void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                             const QStringList &sCC = {}, const QStringList &Anexos = {},
                             const QByteArray *StreamDFe = nullptr, const QString &NomeArq = QString(),
                             const QStringList &sReplyTo = {}, const QStringList &sBCC = {});
    virtual double LerVersaoDeParams(const QString &ModeloDFe, const QString &UF, TpcnTipoAmbiente TipoAmbiente,
                                     const QString &NomeServico, double VersaoBase);
    virtual QString LerURLDeParams(const QString &ModeloDFe, const QString &UF, TpcnTipoAmbiente TipoAmbiente,
                                   const QString &NomeServico, double VersaoBase);

    // The endpoint lookup: address, and optionally the WSDL value and the SOAP action, of a service.
    void LerServicoDeParams(const QString &ModeloDFe, const QString &UF, TpcnTipoAmbiente TipoAmbiente,
                            const QString &NomeServico, double &Versao, QString &URL, QString *URLWSDL = nullptr,
                            QString *SoapAction = nullptr);

    // Saves an XML text; ConteudoEhUTF8 says the text holds UTF-8 bytes, one per character.
    bool Gravar(const QString &NomeArquivo, const QString &ConteudoXML, const QString &aPath = QString(),
                bool ConteudoEhUTF8 = true);

    void FazerLog(const QString &Msg, bool &Tratado);
    // Logs "ERRO: " + the text and raises it, unless the log hook handled it.
    void GerarException(const QString &Msg, const std::exception *E = nullptr);

    // The endpoint table as loaded (for inspection).
    TMemIniFile &IniParams() { return *FPIniParams; }

protected:
    virtual std::unique_ptr<TConfiguracoes> CreateConfiguracoes();

    // The versioned key of a section: the address, and V becomes the version found (0: none).
    void LerURLDaSecao(const QString &ASecao, const QString &NomeServico, double &V, QString &URL);

private:
    std::unique_ptr<TDFeSSL> FSSL;
    std::unique_ptr<TConfiguracoes> FPConfiguracoes;
    QStringList FListaDeSchemas;
    QString FPathSchemas;
    std::unique_ptr<TMemIniFile> FPIniParams;
    bool FPIniParamsCarregado = false;
    QString FPSeparadorVersaoSchema = QStringLiteral("_v");
};

// The current date-time in the component's time zone.
TDateTime DataHoraTimeZoneModoDeteccao(RIDOzDFe &AComponente);
