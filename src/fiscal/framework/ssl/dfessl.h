#pragma once

// Certificate and signing facade of the fiscal layer.
//
// TDFeSSL is the one object through which a fiscal component reaches the company certificate, XML
// signing, schema validation, digests and the HTTPS exchange. It keeps the settings and delegates to
// three exchangeable back-ends:
//   crypto       TDFeSSLCryptClass   (dfessl_openssl.h: TDFeOpenSSL; dfessl_wincrypt.h: TDFeWinCrypt)
//   XML signing  TDFeSSLXmlSignClass (dfessl_libxml2.h: TDFeSSLXmlSignLibXml2, TDFeSSLXmlSignMsXml)
//   HTTP         TDFeSSLHttpClass    (http*.h)
//
// Split of the implementation:
//   dfessl.cpp       the facade, the certificate record and list, the crypto and XML-signing bases,
//                    and the trivial base behaviour of TDFeSSLHttpClass (so that the facade can hold the
//                    "no HTTP library" back-end);
//   dfessl_http.cpp  the send path: TDFeSSLHttpClass::Enviar / HTTPMethod, TDFeSSL::Enviar /
//                    HTTPMethod / HTTPGet / HTTPPost, TDFeSSL::SetSSLHttpLib (which creates the HTTP
//                    back-ends) and the send thread. Those members are declared here and defined there.
//
// XML contents are AnsiString: UTF-8 bytes, one byte per character, as they are signed and sent.
// Every failure is raised as DURIvOReDedodadur with its Portuguese message.

#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/ssldgst.h"
#include "platform/ansistring.h"
#include "platform/datetime.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QIODevice;
struct x509_st;
struct evp_pkey_st;
struct stack_st_X509;

// ---------------------------------------------------------------------------------------------------
// Enumerations. The ordinals are stored in the settings: never reorder.

enum TSSLLib : std::uint8_t { libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap, libWinCrypt, libCustom };
enum TSSLCryptLib : std::uint8_t { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum TSSLHttpLib : std::uint8_t { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib : std::uint8_t { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
// TSSLDgst (dgstMD2 ... dgstSHA512) is in fiscal/framework/ssldgst.h.
enum TSSLHashOutput : std::uint8_t { outHexa, outBase64, outBinary };
enum TSSLStoreLocation : std::uint8_t { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
enum TSSLTipoCertificado : std::uint8_t { tpcDesconhecido, tpcA1, tpcA3 };
enum TSSLType : std::uint8_t { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };

// Names of the values as written in messages ("dgstRMD160", "LT_TLSv1_3", ...).
QString TSSLDgstToName(TSSLDgst d);
QString TSSLTypeToName(TSSLType t);

// ---------------------------------------------------------------------------------------------------
// Data of one certificate. Setting SubjectName derives RazaoSocial and CNPJ (also from a common
// name that is only a formatted CNPJ or CPF); setting IssuerName derives Certificadora.

class TDadosCertificado {
public:
    QString ThumbPrint;     // SHA-1 of the DER, upper-case hexadecimal
    QString Certificadora;  // derived from IssuerName
    QString CNPJ;           // digits only (CNPJ, or CPF of a person)
    TDateTime DataVenc;     // end of validity, local time; zero when unknown
    TDateTime DataInicio;   // start of validity, local time; zero when unknown
    QString NumeroSerie;    // upper-case hexadecimal, most significant byte first
    QString RazaoSocial;    // derived from SubjectName
    TSSLTipoCertificado Tipo = tpcDesconhecido;
    QString DERBase64;      // the certificate's DER in Base64

    const QString &SubjectName() const { return FSubjectName; }
    void SetSubjectName(const QString &value);
    const QString &IssuerName() const { return FIssuerName; }
    void SetIssuerName(const QString &value);

    void Clear();

private:
    QString FSubjectName;
    QString FIssuerName;
};

// Owning list of certificate records (the store listing).
class TListaCertificados {
public:
    TDadosCertificado *New();
    TDadosCertificado *Add() { return New(); }
    TDadosCertificado *Objects(int index) const { return FItens.at(static_cast<std::size_t>(index)).get(); }
    int Count() const { return static_cast<int>(FItens.size()); }
    void Clear() { FItens.clear(); }

private:
    std::vector<std::unique_ptr<TDadosCertificado>> FItens;
};

// What the crypto back-end holds for the loaded certificate: the certificate, its private key (none
// for a public certificate) and the chain that came with it. Owned by the back-end; valid until the
// certificate is unloaded. This is what CertContextWinApi hands to the HTTP back-end (client
// certificate) and to the XML-signing back-end.
struct TDFeCertContext {
    x509_st *Certificado = nullptr;
    evp_pkey_st *ChavePrivada = nullptr;
    stack_st_X509 *Cadeia = nullptr;
    bool ChaveEmToken = false; // the key lives on a token (A3): used there, never exported
};

class TDFeSSL;

// ---------------------------------------------------------------------------------------------------
// Crypto back-end base. A back-end that lacks an operation fails naming the operation and its class.

class TDFeSSLCryptClass {
public:
    explicit TDFeSSLCryptClass(TDFeSSL &ADFeSSL);
    virtual ~TDFeSSLCryptClass();
    TDFeSSLCryptClass(const TDFeSSLCryptClass &) = delete;
    TDFeSSLCryptClass &operator=(const TDFeSSLCryptClass &) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDFeSSLCryptClass"); }

    virtual const TDFeCertContext *GetCertContextWinApi();
    virtual AnsiString GetCertPFXData();
    virtual void CarregarCertificadoDeArquivoPFX();
    virtual void CarregarCertificadoDeURLPFX();
    virtual void CarregarCertificadoDeDadosPFX();
    virtual void CarregarCertificadoDeNumeroSerie();
    virtual void LerInfoCertificadoCarregado();
    virtual void Clear();
    virtual QString Versao();
    // Raw digest of the whole stream, or its RSA PKCS #1 v1.5 signature with the loaded private key.
    virtual AnsiString CalcHash(QIODevice *AStream, TSSLDgst Digest, bool Assina);
    // Signed: Hash is a valid signature of the stream. Not signed: Hash equals the stream's digest.
    virtual bool ValidarHash(QIODevice *AStream, TSSLDgst Digest, const AnsiString &Hash, bool Assinado);
    virtual void DescarregarCertificado();
    virtual QString SelecionarCertificado();
    virtual void LerCertificadosStore();
    virtual bool CarregarCertificadoPublico(const QString &DadosX509Base64);

    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();
    void CarregarCertificadoSeVazio();

    QString GetCertNumeroSerie();
    QString GetCertSubjectName();
    QString GetCertRazaoSocial();
    QString GetCertCNPJ();
    QString GetCertIssuerName();
    QString GetCertCertificadora();
    TSSLTipoCertificado GetCertTipo();
    TDateTime GetCertDataVenc();

    bool CertificadoLido() const { return FpCertificadoLido; }
    TDadosCertificado &DadosCertificado() { return FpDadosCertificado; }
    TListaCertificados &ListaCertificados() { return FpListaCertificados; }

protected:
    [[noreturn]] void FalharNaoImplementado(const QString &operacao) const;
    [[noreturn]] void FalharNaoSuportado(const QString &operacao) const;

    TDFeSSL &FpDFeSSL;
    TDadosCertificado FpDadosCertificado;
    TListaCertificados FpListaCertificados;
    bool FpCertificadoLido = false;
};

// ---------------------------------------------------------------------------------------------------
// XML-signing back-end base.

class TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL &ADFeSSL);
    virtual ~TDFeSSLXmlSignClass();
    TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass &) = delete;
    TDFeSSLXmlSignClass &operator=(const TDFeSSLXmlSignClass &) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDFeSSLXmlSignClass"); }

    virtual AnsiString Assinar(const AnsiString &ConteudoXML, const QString &docElement, const QString &infElement,
                               const QString &SignatureNode, const QString &SelectionNamespaces,
                               const QString &IdSignature, const QString &IdAttr);
    virtual bool Validar(const AnsiString &ConteudoXML, const QString &ArqSchema, QString &MsgErro);
    virtual bool VerificarAssinatura(const AnsiString &ConteudoXML, QString &MsgErro, const QString &infElement,
                                     const QString &SignatureNode, const QString &SelectionNamespaces,
                                     const QString &IdSignature, const QString &IdAttr);

    // Helpers for back-ends that insert the signature template first, and for verification.
    AnsiString AdicionarSignatureElement(const AnsiString &ConteudoXML, bool AddX509Data, const QString &docElement,
                                         const QString &IdSignature, const QString &IdAttr);
    static AnsiString AjustarXMLAssinado(const AnsiString &ConteudoXML, const AnsiString &X509DER);
    static TSSLDgst GetSignDigestAlgorithm(const AnsiString &XmlAssinado);

    // The certificate carried by the signature of the last verification (empty before one, or when
    // the signature carried none that could be read).
    const TDadosCertificado &DadosSignatario() const { return FpDadosSignatario; }

protected:
    // Loads the company certificate when needed and refuses one outside its validity period.
    void VerificarValidadeCertificado();

    TDFeSSL &FpDFeSSL;
    TDadosCertificado FpDadosSignatario;
};

// ---------------------------------------------------------------------------------------------------
// HTTP header list: one line per header, "Name: value"; adding a name that is present replaces it.

class TDFeHttpHeader {
public:
    void AddHeader(const QString &name, const QString &value);
    QString GetHeaderValue(const QString &name) const; // empty when absent; name compared without case
    void Clear() { Linhas.clear(); }
    int Count() const { return static_cast<int>(Linhas.size()); }
    QString Text() const { return Linhas.join(QStringLiteral("\r\n")); }

    QStringList Linhas;
};

// HTTP back-end base. ConfigConnection, GetLastErrorDesc, Execute, Abortar and Clear have their base
// behaviour in dfessl.cpp; Enviar and HTTPMethod are the send path in dfessl_http.cpp.
class TDFeSSLHttpClass {
public:
    explicit TDFeSSLHttpClass(TDFeSSL &ADFeSSL);
    virtual ~TDFeSSLHttpClass();
    TDFeSSLHttpClass(const TDFeSSLHttpClass &) = delete;
    TDFeSSLHttpClass &operator=(const TDFeSSLHttpClass &) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDFeSSLHttpClass"); }

    virtual QString GetLastErrorDesc();
    QString LastErrorDesc() { return GetLastErrorDesc(); }
    virtual void Execute();
    virtual void Abortar();
    void Clear();

    // dfessl_http.cpp
    AnsiString Enviar(const AnsiString &ConteudoXML, const QString &AURL, const QString &ASoapAction,
                      const QString &AMimeType = QString(), const QString &AAuthorizationHeader = QString(),
                      bool AValidateReturnCode = true);
    void HTTPMethod(const QString &AMethod, const QString &AURL);

    TDFeSSL &DFeSSL() const { return FpDFeSSL; }

    QByteArray DataResp;       // response body of the last exchange
    QByteArray DataReq;        // request body
    TDFeHttpHeader HeaderReq;  // extra request headers
    TDFeHttpHeader HeaderResp; // response headers of the last exchange
    QString URL;
    QString Method;
    QString MimeType;
    QString SoapAction;
    int HTTPResultCode = 0;
    int InternalErrorCode = 0;

protected:
    virtual void ConfigConnection();

    TDFeSSL &FpDFeSSL;
};

// ---------------------------------------------------------------------------------------------------
// The facade.

// Called before signing with a copy of the XML; a hook that changes the copy has signed it.
using TDFeSSLAntesDeAssinar = std::function<void(AnsiString &ConteudoXML, const QString &docElement,
                                                 const QString &infElement, const QString &SignatureNode,
                                                 const QString &SelectionNamespaces, const QString &IdSignature)>;

class TDFeSSL {
public:
    TDFeSSL();
    ~TDFeSSL();
    TDFeSSL(const TDFeSSL &) = delete;
    TDFeSSL &operator=(const TDFeSSL &) = delete;

    // Restores every setting (except the hook) and installs fresh base back-ends.
    void Clear();

    // --- certificate source (exactly one is kept set) ---
    const QString &ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const QString &value);
    const AnsiString &DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const AnsiString &value);
    const QString &URLPFX() const { return FURLPFX; }
    void SetURLPFX(const QString &value);
    const QString &NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const QString &value);
    AnsiString Senha() const;            // unscrambled on reading
    void SetSenha(const AnsiString &value);

    // --- other settings ---
    const QString &NameSpaceURI() const { return FNameSpaceURI; }
    void SetNameSpaceURI(const QString &value) { FNameSpaceURI = value; }
    const QString &ProxyHost() const { return FProxyHost; }
    void SetProxyHost(const QString &value) { FProxyHost = value; }
    const QString &ProxyPort() const { return FProxyPort; }
    void SetProxyPort(const QString &value) { FProxyPort = value; }
    const QString &ProxyUser() const { return FProxyUser; }
    void SetProxyUser(const QString &value) { FProxyUser = value; }
    const QString &ProxyPass() const { return FProxyPass; }
    void SetProxyPass(const QString &value) { FProxyPass = value; }
    // PEM bundle of the certificate authorities that HTTPS servers are verified against (the PFX
    // download and the web services); empty: the system's bundle.
    const QString &ArquivoCA() const { return FArquivoCA; }
    void SetArquivoCA(const QString &value) { FArquivoCA = value; }

    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib value);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib value); // dfessl_http.cpp
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib value);
    TSSLType SSLType() const { return FSSLType; }
    void SetSSLType(TSSLType value) { FSSLType = value; }
    TSSLDgst SSLDgst() const { return FSSLDgst; }
    void SetSSLDgst(TSSLDgst value) { FSSLDgst = value; }
    TSSLStoreLocation StoreLocation() const { return FStoreLocation; }
    void SetStoreLocation(TSSLStoreLocation value) { FStoreLocation = value; }
    const QString &StoreName() const { return FStoreName; }
    void SetStoreName(const QString &value) { FStoreName = value; }
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int ms) { FTimeOut = ms; }
    bool TimeOutPorThread() const { return FTimeOutPorThread; }
    void SetTimeOutPorThread(bool value) { FTimeOutPorThread = value; }
    bool UseCertificateHTTP() const { return FUseCertificateHTTP; }
    void SetUseCertificateHTTP(bool value) { FUseCertificateHTTP = value; }
    const TDFeSSLAntesDeAssinar &AntesDeAssinar() const { return FAntesDeAssinar; }
    void SetAntesDeAssinar(TDFeSSLAntesDeAssinar hook) { FAntesDeAssinar = std::move(hook); }

    // --- certificate data (loading the certificate when the record has no serial number yet) ---
    bool CertificadoLido() const;
    QString CertNumeroSerie();
    QString CertSubjectName();
    QString CertRazaoSocial();
    QString CertCNPJ();
    QString CertIssuerName();
    QString CertCertificadora();
    TSSLTipoCertificado CertTipo();
    TDateTime CertDataVenc();
    const TDFeCertContext *CertContextWinApi(); // loads the certificate when not loaded
    TDadosCertificado &DadosCertificado() { return FSSLCryptClass->DadosCertificado(); }
    TListaCertificados &ListaCertificados() { return FSSLCryptClass->ListaCertificados(); }

    TDFeSSLCryptClass &SSLCryptClass() const { return *FSSLCryptClass; }
    TDFeSSLHttpClass &SSLHttpClass() const { return *FSSLHttpClass; }
    TDFeSSLXmlSignClass &SSLXmlSignClass() const { return *FSSLXmlSignClass; }

    // --- XML ---
    AnsiString Assinar(const AnsiString &ConteudoXML, const QString &docElement, const QString &infElement,
                       const QString &SignatureNode = QString(), const QString &SelectionNamespaces = QString(),
                       const QString &IdSignature = QString(), const QString &IdAttr = QString());
    bool Validar(const AnsiString &ConteudoXML, const QString &ArqSchema, QString &MsgErro);
    bool VerificarAssinatura(const AnsiString &ConteudoXML, QString &MsgErro, const QString &infElement,
                             const QString &SignatureNode = QString(), const QString &SelectionNamespaces = QString(),
                             const QString &IdSignature = QString(), const QString &IdAttr = QString());
    // Who signed the document of the last VerificarAssinatura (subject, CNPJ/CPF, serial, validity),
    // so that a received document's signer can be compared with its issuer.
    const TDadosCertificado &DadosSignatario() const { return FSSLXmlSignClass->DadosSignatario(); }

    // The clock that signing checks the certificate's validity against (the system clock by default).
    using TRelogio = std::function<TDateTime()>;
    void SetRelogio(TRelogio relogio) { FRelogio = std::move(relogio); }
    TDateTime Agora() const { return FRelogio ? FRelogio() : TDateTime::now(); }

    // Largest web-service answer or certificate download accepted, in bytes (16 MiB by default).
    qint64 TamanhoMaximoResposta() const { return FTamanhoMaximoResposta; }
    void SetTamanhoMaximoResposta(qint64 bytes) { FTamanhoMaximoResposta = bytes; }

    // --- digests and signatures ---
    AnsiString CalcHash(QIODevice *AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa, bool Assina = false);
    AnsiString CalcHash(const AnsiString &BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                        bool Assina = false);
    AnsiString CalcHash(const QStringList &AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                        bool Assina = false);
    AnsiString CalcHashArquivo(const QString &NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                               bool Assina = false);
    bool ValidarHash(QIODevice *AStream, TSSLDgst Digest, const AnsiString &Hash, bool Assinado = false);
    bool ValidarHash(const AnsiString &SourceString, TSSLDgst Digest, const AnsiString &Hash, bool Assinado = false);
    bool ValidarHash(const QStringList &AStringList, TSSLDgst Digest, const AnsiString &Hash, bool Assinado = false);
    AnsiString CalcHMAC(const AnsiString &BinaryString, const AnsiString &AKey, TSSLDgst Digest);

    // --- certificate ---
    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    void LerCertificadosStore();
    QString SelecionarCertificado();
    bool CarregarCertificadoPublico(const QString &DadosX509Base64);
    void ValidarCNPJCertificado(const QString &CNPJDocumento);

    // --- send path (dfessl_http.cpp) ---
    AnsiString Enviar(AnsiString &ConteudoXML, const QString &AURL, const QString &ASoapAction,
                      const QString &AMimeType = QString(), const QString &AAuthorizationHeader = QString(),
                      bool AValidateReturnCode = true);
    void HTTPMethod(const QString &AMethod, const QString &AURL);
    AnsiString HTTPGet(const QString &AURL);
    AnsiString HTTPPost(const AnsiString &ADataToSend, const QString &AURL);
    int HTTPResultCode() const { return FSSLHttpClass->HTTPResultCode; }
    int InternalErrorCode() const { return FSSLHttpClass->InternalErrorCode; }
    std::mutex &HttpSendCriticalSection() { return FHttpSendCriticalSection; }

private:
    friend class TDFeSSLCryptClass;

    QString FArquivoPFX;
    AnsiString FDadosPFX;
    QString FURLPFX;
    QString FNumeroSerie;
    QByteArray FSenha;      // scrambled
    QByteArray FSenhaChave; // key of the scrambling, empty when no password was set
    QString FNameSpaceURI;
    QString FProxyHost, FProxyPort, FProxyUser, FProxyPass;
    QString FArquivoCA;
    TSSLCryptLib FSSLCryptLib = cryNone;
    TSSLHttpLib FSSLHttpLib = httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = xsNone;
    TSSLType FSSLType = LT_TLSv1_2;
    TSSLDgst FSSLDgst = dgstSHA1;
    TSSLStoreLocation FStoreLocation = slCurrentUser;
    QString FStoreName = QStringLiteral("My");
    int FTimeOut = 5000;
    bool FTimeOutPorThread = false;
    bool FUseCertificateHTTP = true;
    TDFeSSLAntesDeAssinar FAntesDeAssinar;
    TRelogio FRelogio;
    qint64 FTamanhoMaximoResposta = 16 * 1024 * 1024;

    std::mutex FHttpSendCriticalSection;
    std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
    std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
    // the send thread's back-end, kept between sends with its connections (TimeOutPorThread)
    std::shared_ptr<TDFeSSLHttpClass> FSSLHttpThreadClass;
    std::atomic<bool> FSSLHttpThreadEmUso{false};
    std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;
};
