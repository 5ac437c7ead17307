/*
 * Gives a program one object through which it loads a digital certificate, signs and verifies XML
 * and computes hashes, and passes the work to exchangeable crypt, XML signature and HTTP
 * back-ends. The setters record a certificate source and a password and unload the current
 * certificate when these change; the crypt back-end reads the source back from the facade and
 * loads it at the first call that needs it. The back-end base classes raise for operations they do
 * not provide, so a facade with no library chosen fails with a message. The signature base class
 * also holds the text work around signing: placing the signature element, tidying the signed XML
 * and reading its algorithm.
 */
#include "fiscal/framework/ssl/dfessl.h"

#include "fiscal/framework/ssl/dfessl_libxml2.h"
#include "fiscal/framework/ssl/dfessl_openssl.h"
#include "fiscal/framework/signature.h"
#include "fiscal/framework/ssl/dfessl_wincrypt.h"
#include "platform/validador.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <openssl/rand.h>

namespace {

// Keeps ASCII digits alone: "06.157.250/0001-16" becomes "06157250000116". Digits of other scripts
// are dropped, although QChar::isDigit would accept them.
QString somenteNumeros(const QString &s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r.append(c);
    return r;
}

// The password is kept scrambled in memory: XOR with a key stream drawn from a key made anew each
// time the password is set.
QByteArray embaralhar(const QByteArray &dados, const QByteArray &chave)
{
    // XOR undoes itself, so the same call with the same key both scrambles and restores; the
    // length does not change.
    QByteArray r = dados;
    QByteArray bloco;
    for (qsizetype i = 0; i < r.size(); ++i) {
        // Each 32 bytes use a fresh SHA-256 of the key followed by the block number in decimal.
        // Byte 40, for example, takes offset 8 of the hash made with number 1.
        if (i % 32 == 0)
            bloco = QCryptographicHash::hash(chave + QByteArray::number(i / 32), QCryptographicHash::Sha256);
        r[i] = static_cast<char>(r[i] ^ bloco[i % 32]);
    }
    return r;
}

// Hexadecimal comes out in upper case. Binary leaves the switch and shares the final return, which
// hands the bytes over unchanged.
AnsiString formatarSaida(const QByteArray &bytes, TSSLHashOutput modo)
{
    switch (modo) {
    case outHexa:
        return AnsiString(bytes.toHex().toUpper());
    case outBase64:
        return AnsiString(bytes.toBase64().trimmed());
    case outBinary:
        break;
    }
    return AnsiString(bytes);
}

// The last line gets its CRLF too, so the list "a", "b" becomes "a\r\nb\r\n". CalcHash and
// ValidarHash both build their bytes here; another separator would change the hash of any
// non-empty list.
QByteArray textoDaLista(const QStringList &lista)
{
    QByteArray r;
    for (const QString &linha : lista) {
        r.append(linha.toUtf8());
        r.append("\r\n");
    }
    return r;
}

} // namespace

// The enumerator's value is the index into the table, so the names must stay in the order of
// TSSLDgst with dgstSHA512 last. A value above that gives its number as text instead of reading
// past the end.
QString TSSLDgstToName(TSSLDgst d)
{
    static const char *const nomes[] = {"dgstMD2", "dgstMD4", "dgstMD5", "dgstRMD160",
                                        "dgstSHA", "dgstSHA1", "dgstSHA256", "dgstSHA512"};
    return d <= dgstSHA512 ? QString::fromLatin1(nomes[d]) : QString::number(int(d));
}

// Indexed like TSSLDgstToName: the order must follow TSSLType, and LT_SSHv2 marks the last valid
// position.
QString TSSLTypeToName(TSSLType t)
{
    static const char *const nomes[] = {"LT_all",     "LT_SSLv2",   "LT_SSLv3",   "LT_TLSv1",
                                        "LT_TLSv1_1", "LT_TLSv1_2", "LT_TLSv1_3", "LT_SSHv2"};
    return t <= LT_SSHv2 ? QString::fromLatin1(nomes[t]) : QString::number(int(t));
}

// ---------------------------------------------------------------------------------------------------
// TDadosCertificado

void TDadosCertificado::SetSubjectName(const QString &value)
{
    // The same text again leaves RazaoSocial and CNPJ untouched; a new text empties both before it
    // is parsed, so nothing of the former subject remains.
    if (value == FSubjectName)
        return;
    FSubjectName = value;
    RazaoSocial.clear();
    CNPJ.clear();
    // Without a "CN=" the subject is stored but the name and the number stay empty.
    const qsizetype cn = value.indexOf(QLatin1String("CN="));
    if (cn < 0)
        return;
    const qsizetype ini = cn + 3;
    const qsizetype doisPontos = value.indexOf(QLatin1Char(':'), ini);
    if (doisPontos >= 0) {
        RazaoSocial = value.mid(ini, doisPontos - ini);
        // For "CN=EMPRESA LTDA:06157250000116" the name ends at the colon and the next 14
        // characters hold the number. With an 11-digit CPF followed by ",OU=", the three extra
        // characters ",OU" are not digits and fall away.
        const QString numero = somenteNumeros(value.mid(doisPontos + 1, 14));
        // The validators return an empty text for a good number, so CNPJ holds either a valid CNPJ
        // or CPF or nothing.
        if (VIRaValidador::ValidarCNPJ(numero).isEmpty() || VIRaValidador::ValidarCPF(numero).isEmpty())
            CNPJ = numero;
        return;
    }
    // With no colon the name runs to the next comma, or to the end of the subject when there is
    // none.
    const qsizetype virgula = value.indexOf(QLatin1Char(','), ini);
    RazaoSocial = virgula >= 0 ? value.mid(ini, virgula - ini) : value.mid(ini);
    // a common name that is only a formatted CNPJ or CPF ("06.157.250/0001-16", "904.839.260-86")
    bool soNumero = !RazaoSocial.trimmed().isEmpty();
    // A blank name starts as false and the loop can only turn the flag off, so blanks alone never
    // count as a number.
    for (QChar c : RazaoSocial)
        soNumero = soNumero && (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-')
                                || c == QLatin1Char(' '));
    if (soNumero) {
        const QString numero = somenteNumeros(RazaoSocial);
        // The length picks the validator here, 14 digits for a CNPJ and 11 for a CPF; a name such
        // as "2024" passes the loop but is left out.
        if ((numero.size() == 14 && VIRaValidador::ValidarCNPJ(numero).isEmpty())
            || (numero.size() == 11 && VIRaValidador::ValidarCPF(numero).isEmpty()))
            CNPJ = numero;
    }
}

void TDadosCertificado::SetIssuerName(const QString &value)
{
    if (value == FIssuerName)
        return;
    FIssuerName = value;
    Certificadora.clear();
    const qsizetype cn = value.indexOf(QLatin1String("CN="));
    if (cn < 0)
        return;
    const qsizetype ini = cn + 3;
    // The authority's name ends at "RFB" if that follows, else at the comma, else at the end.
    // "CN=AC EXEMPLO RFB G5, O=X" gives "AC EXEMPLO" once trimmed.
    qsizetype fim = value.indexOf(QLatin1String("RFB"), ini);
    if (fim < 0)
        fim = value.indexOf(QLatin1Char(','), ini);
    Certificadora = (fim >= 0 ? value.mid(ini, fim - ini) : value.mid(ini)).trimmed();
}

void TDadosCertificado::Clear()
{
    ThumbPrint.clear();
    Certificadora.clear();
    CNPJ.clear();
    DataVenc = TDateTime();
    DataInicio = TDateTime();
    NumeroSerie.clear();
    RazaoSocial.clear();
    // The raw names must be emptied along with the values taken from them. Otherwise setting the
    // same subject or issuer again would hit the early return of its setter and leave those values
    // blank.
    FSubjectName.clear();
    FIssuerName.clear();
    Tipo = tpcDesconhecido;
    DERBase64.clear();
}

// The list owns the new entry. The pointer stays good while the entry is in the list, since growth
// moves the unique_ptr and not the object.
TDadosCertificado *TListaCertificados::New()
{
    FItens.push_back(std::make_unique<TDadosCertificado>());
    return FItens.back().get();
}

// ---------------------------------------------------------------------------------------------------
// TDFeSSLCryptClass

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL &ADFeSSL) : FpDFeSSL(ADFeSSL) {}

TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

// Raises in every case. Overrides that must return a value rely on this and on FalharNaoSuportado,
// and so have no return statement.
void TDFeSSLCryptClass::FalharNaoImplementado(const QString &operacao) const
{
    throw DURIvOReDedodadur(QLatin1Char('"') + operacao + QStringLiteral("\" não implementado em: ") + ClassName());
}

void TDFeSSLCryptClass::FalharNaoSuportado(const QString &operacao) const
{
    throw DURIvOReDedodadur(QLatin1Char('"') + operacao + QStringLiteral("\" não suportado em: ") + ClassName());
}

// The base has no Windows certificate context, so a caller must be ready for null.
const TDFeCertContext *TDFeSSLCryptClass::GetCertContextWinApi() { return nullptr; }

// Returns what the facade holds, which for a file source is empty until
// CarregarCertificadoDeArquivoPFX has read the file.
AnsiString TDFeSSLCryptClass::GetCertPFXData() { return FpDFeSSL.DadosPFX(); }

// Turns the file source into the data source, so that a back-end which loads from bytes also
// handles files.
void TDFeSSLCryptClass::CarregarCertificadoDeArquivoPFX()
{
    const QString arquivo = FpDFeSSL.ArquivoPFX();
    QFile f(arquivo);
    if (!QFileInfo::exists(arquivo) || !f.open(QIODevice::ReadOnly))
        throw DURIvOReDedodadur(QStringLiteral("Arquivo: ") + arquivo + QStringLiteral(" não encontrado"));
    // SetDadosPFX empties ArquivoPFX and unloads the certificate, so it has to come before the
    // load. A later reload then uses these bytes and does not open the file again.
    FpDFeSSL.SetDadosPFX(AnsiString(f.readAll()));
    CarregarCertificadoDeDadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX() { FalharNaoImplementado(QStringLiteral("CarregarCertificadoDeDadosPFX")); }

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() { FalharNaoSuportado(QStringLiteral("CarregarCertificadoDeNumeroSerie")); }

// Called by CarregarCertificado after the source is loaded and before the certificate counts as
// read; the base has nothing to extract.
void TDFeSSLCryptClass::LerInfoCertificadoCarregado() {}

// Empties the data but leaves FpCertificadoLido as it is; DescarregarCertificado is the one that
// also lowers the flag.
void TDFeSSLCryptClass::Clear()
{
    FpDadosCertificado.Clear();
    FpListaCertificados.Clear();
}

QString TDFeSSLCryptClass::Versao() { return QString(); }

AnsiString TDFeSSLCryptClass::CalcHash(QIODevice *, TSSLDgst, bool) { FalharNaoSuportado(QStringLiteral("CalcHash")); }

bool TDFeSSLCryptClass::ValidarHash(QIODevice *, TSSLDgst, const AnsiString &, bool)
{
    FalharNaoSuportado(QStringLiteral("ValidarHash"));
}

// With the flag down, the next CarregarCertificadoSeNecessario loads from the configured source
// again.
void TDFeSSLCryptClass::DescarregarCertificado()
{
    Clear();
    FpCertificadoLido = false;
}

QString TDFeSSLCryptClass::SelecionarCertificado() { FalharNaoSuportado(QStringLiteral("SelecionarCertificado")); }

void TDFeSSLCryptClass::LerCertificadosStore() { FalharNaoSuportado(QStringLiteral("LerCertificadosStore")); }

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const QString &)
{
    FalharNaoSuportado(QStringLiteral("CarregarCertificadoPublico"));
}

void TDFeSSLCryptClass::CarregarCertificado()
{
    // Unloading first means that a load that raises leaves the flag false and no data of the
    // previous certificate behind.
    DescarregarCertificado();
    Clear();
    // The first source that is not empty wins: URL, then bytes, then file, then serial number. The
    // facade's setters empty competing sources with this order in mind.
    if (!FpDFeSSL.URLPFX().isEmpty())
        CarregarCertificadoDeURLPFX();
    else if (!FpDFeSSL.DadosPFX().isEmpty())
        CarregarCertificadoDeDadosPFX();
    else if (!FpDFeSSL.ArquivoPFX().isEmpty())
        CarregarCertificadoDeArquivoPFX();
    else if (!FpDFeSSL.NumeroSerie().isEmpty())
        CarregarCertificadoDeNumeroSerie();
    else
        throw DURIvOReDedodadur(QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
    // The details are read before the flag is raised, so an exception here still leaves the
    // certificate marked as not loaded.
    LerInfoCertificadoCarregado();
    FpCertificadoLido = true;
}

void TDFeSSLCryptClass::CarregarCertificadoSeNecessario()
{
    if (!FpCertificadoLido)
        CarregarCertificado();
}

// Tests the serial number before the flag: details already filled in are served without touching
// the configured source, and a loaded certificate without a serial number is not loaded again.
void TDFeSSLCryptClass::CarregarCertificadoSeVazio()
{
    if (FpDadosCertificado.NumeroSerie.isEmpty())
        CarregarCertificadoSeNecessario();
}

// This getter and those below may load the certificate on first use, so a simple read can raise
// when no source is set or the load fails.
QString TDFeSSLCryptClass::GetCertNumeroSerie() { CarregarCertificadoSeVazio(); return FpDadosCertificado.NumeroSerie; }
QString TDFeSSLCryptClass::GetCertSubjectName() { CarregarCertificadoSeVazio(); return FpDadosCertificado.SubjectName(); }
QString TDFeSSLCryptClass::GetCertRazaoSocial() { CarregarCertificadoSeVazio(); return FpDadosCertificado.RazaoSocial; }
QString TDFeSSLCryptClass::GetCertCNPJ() { CarregarCertificadoSeVazio(); return FpDadosCertificado.CNPJ; }
QString TDFeSSLCryptClass::GetCertIssuerName() { CarregarCertificadoSeVazio(); return FpDadosCertificado.IssuerName(); }
QString TDFeSSLCryptClass::GetCertCertificadora() { CarregarCertificadoSeVazio(); return FpDadosCertificado.Certificadora; }
TSSLTipoCertificado TDFeSSLCryptClass::GetCertTipo() { CarregarCertificadoSeVazio(); return FpDadosCertificado.Tipo; }
TDateTime TDFeSSLCryptClass::GetCertDataVenc() { CarregarCertificadoSeVazio(); return FpDadosCertificado.DataVenc; }

// ---------------------------------------------------------------------------------------------------
// TDFeSSLXmlSignClass

TDFeSSLXmlSignClass::TDFeSSLXmlSignClass(TDFeSSL &ADFeSSL) : FpDFeSSL(ADFeSSL) {}

TDFeSSLXmlSignClass::~TDFeSSLXmlSignClass() = default;

// Signing needs a derived back-end; the base raises and does not return the text unsigned.
AnsiString TDFeSSLXmlSignClass::Assinar(const AnsiString &, const QString &, const QString &, const QString &,
                                        const QString &, const QString &, const QString &)
{
    throw DURIvOReDedodadur(ClassName() + QStringLiteral(".Assinar, não implementado"));
}

bool TDFeSSLXmlSignClass::Validar(const AnsiString &, const QString &, QString &MsgErro)
{
    // Cleared before raising, so that the caller's variable does not keep the message of an
    // earlier call.
    MsgErro.clear();
    throw DURIvOReDedodadur(QStringLiteral("\"Validar\" não suportado em: ") + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const AnsiString &, QString &MsgErro, const QString &, const QString &,
                                              const QString &, const QString &, const QString &)
{
    MsgErro.clear();
    throw DURIvOReDedodadur(QStringLiteral("\"ValidarAssinatura\" não suportado em: ") + ClassName());
}

void TDFeSSLXmlSignClass::VerificarValidadeCertificado()
{
    // The dates exist only once the certificate is loaded; without this call both could be zero
    // and the two checks below would be skipped.
    FpDFeSSL.CarregarCertificadoSeNecessario();
    const TDadosCertificado &dados = FpDFeSSL.DadosCertificado();
    // One reading of the facade's clock serves both comparisons.
    const TDateTime agora = FpDFeSSL.Agora();
    // A zero date means that the limit is not known and is not checked. A moment equal to either
    // limit is still accepted, since both comparisons are strict.
    if (!dados.DataVenc.isZero() && agora > dados.DataVenc)
        throw DURIvOReDedodadur(QStringLiteral("Data de Validade do Certificado já expirou: ")
                                + dados.DataVenc.toString(QStringLiteral("dd/MM/yyyy")));
    if (!dados.DataInicio.isZero() && agora < dados.DataInicio)
        throw DURIvOReDedodadur(QStringLiteral("Certificado ainda não é válido: validade a partir de ")
                                + dados.DataInicio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

AnsiString TDFeSSLXmlSignClass::AdicionarSignatureElement(const AnsiString &ConteudoXML, bool AddX509Data,
                                                          const QString &docElement, const QString &IdSignature,
                                                          const QString &IdAttr)
{
    const QString xml = ConteudoXML.toRawChars();
    // The reference is looked up in the text before anything is inserted, so it comes from the
    // document's own element.
    const QString uri = EncontrarURI(xml, docElement, IdAttr);
    const QString fechamento = QStringLiteral("</") + docElement + QLatin1Char('>');
    // The last closing tag is taken, so the signature becomes the last child of docElement:
    // "<A><B/></A>" turns into "<A><B/>", the signature, then "</A>". The tag must match exactly;
    // a prefix or a blank inside it makes the method raise.
    const qsizetype pos = xml.lastIndexOf(fechamento);
    if (pos < 0)
        throw DURIvOReDedodadur(QStringLiteral("Não encontrei final do elemento: ") + fechamento);
    const QString assinatura = SignatureElement(uri, AddX509Data, IdSignature, FpDFeSSL.SSLDgst());
    return AnsiString::fromRawChars(xml.left(pos) + assinatura + xml.mid(pos));
}

AnsiString TDFeSSLXmlSignClass::AjustarXMLAssinado(const AnsiString &ConteudoXML, const AnsiString &X509DER)
{
    QByteArray xml = ConteudoXML.bytes();

    // 1. a declaration that does not name UTF-8 goes away
    if (xml.startsWith("<?")) {
        // A declaration that names no encoding is removed as well. One that is never closed by
        // "?>" is left in place.
        const qsizetype fimDecl = xml.indexOf("?>");
        if (fimDecl >= 0 && !xml.left(fimDecl).toLower().contains("utf-8"))
            xml.remove(0, fimDecl + 2);
    }
    // 2. line breaks
    xml.replace("\n", "");
    // Breaks leave the whole text, the signed group included, so a group digested with breaks in
    // it would no longer match its DigestValue.
    xml.replace("\r", "");

    // The last signature value is the anchor of the steps below; a text without one is returned
    // after the first two steps.
    qsizetype posSig = xml.lastIndexOf("<SignatureValue>");
    if (posSig >= 0) {
        if (!X509DER.isEmpty()) {
            // 4. the certificate element holds the given certificate
            const qsizetype iniX = xml.indexOf("<X509Data>", posSig);
            // The end is searched from the back of the text, so several certificate elements
            // inside the block are replaced together by the given one.
            const qsizetype fimX = xml.lastIndexOf("</X509Data>");
            if (iniX >= 0 && fimX > iniX) {
                // sizeof counts the closing null as well: the tag has 10 characters and sizeof
                // gives 11, hence the 1 taken off.
                const qsizetype ini = iniX + qsizetype(sizeof("<X509Data>") - 1);
                xml.replace(ini, fimX - ini, "<X509Certificate>" + X509DER.bytes() + "</X509Certificate>");
            } else {
                // With no complete X509Data block, the whole content of KeyInfo is replaced; with
                // no KeyInfo either, the certificate is not inserted.
                const qsizetype iniK = xml.indexOf("<KeyInfo>", posSig);
                const qsizetype fimK = xml.lastIndexOf("</KeyInfo>");
                if (iniK >= 0 && fimK > iniK) {
                    const qsizetype ini = iniK + qsizetype(sizeof("<KeyInfo>") - 1);
                    xml.replace(ini, fimK - ini,
                                "<X509Data><X509Certificate>" + X509DER.bytes() + "</X509Certificate></X509Data>");
                }
            }
        } else {
            // 5. only the last certificate element stays
            const qsizetype primeiro = xml.indexOf("<X509Certificate>", posSig);
            const qsizetype ultimo = xml.lastIndexOf("<X509Certificate>");
            // With certificates A, B and C, the cut runs from the start of A to the start of C,
            // which leaves C whole. A single certificate has equal positions and stays.
            if (primeiro >= 0 && ultimo > primeiro)
                xml.remove(primeiro, ultimo - primeiro);
        }
        // 6. no blanks between the signature value and the end of the key information
        posSig = xml.lastIndexOf("<SignatureValue>");
        const qsizetype fimK = xml.indexOf("</KeyInfo>", posSig);
        if (fimK > posSig) {
            QByteArray trecho = xml.mid(posSig, fimK - posSig);
            // Base64 text has no spaces of its own, so removing them does not change the decoded
            // signature or certificate.
            trecho.replace(" ", "");
            xml.replace(posSig, fimK - posSig, trecho);
        }
    }
    return AnsiString(xml);
}

// Reads the digest from the signature method of the signed XML, not from the facade's settings, so
// a verifier can follow whatever the document was signed with.
TSSLDgst TDFeSSLXmlSignClass::GetSignDigestAlgorithm(const AnsiString &XmlAssinado)
{
    const QByteArray &xml = XmlAssinado.bytes();
    QByteArray fragmento;
    const qsizetype metodo = xml.indexOf("SignatureMethod");
    if (metodo >= 0) {
        const qsizetype alg = xml.indexOf("Algorithm=", metodo);
        const qsizetype fimTag = xml.indexOf('>', metodo);
        // The attribute must come before the tag's closing bracket, or an Algorithm of a later
        // element would be read. "Algorithm=" has 10 characters, so the quote sits at alg + 10,
        // and the size test keeps that read within the text.
        if (alg >= 0 && (fimTag < 0 || alg < fimTag) && alg + 10 < xml.size()) {
            const char aspa = xml.at(alg + 10);
            // The closing quote must be of the kind that opened the value, single or double; when
            // it is missing, fim is -1 and the value is not read.
            const qsizetype fim = xml.indexOf(aspa, alg + 11);
            if (fim > alg) {
                // With alg at 100 and the closing quote at 150, the value starts at 111 and has
                // 150 - 100 - 11 = 39 characters.
                const QByteArray valor = xml.mid(alg + 11, fim - alg - 11);
                // The RSA identifiers are spread over two XML Signature namespaces: SHA-1 is in
                // the first, SHA-256 and SHA-512 in the second. What follows the prefix is
                // compared in lower case.
                for (const char *ns : {"http://www.w3.org/2000/09/xmldsig#", "http://www.w3.org/2001/04/xmldsig-more#"}) {
                    if (valor.startsWith(ns)) {
                        fragmento = valor.mid(qsizetype(qstrlen(ns))).toLower();
                        break;
                    }
                }
            }
        }
    }
    // Reached with nothing when the element, the attribute or a known namespace is missing; a
    // known namespace with another algorithm gets the message at the end.
    if (fragmento.isEmpty())
        throw DURIvOReDedodadur(QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
    if (fragmento == "rsa-sha1")
        return dgstSHA1;
    if (fragmento == "rsa-sha256")
        return dgstSHA256;
    if (fragmento == "rsa-sha512")
        return dgstSHA512;
    throw DURIvOReDedodadur(QStringLiteral("Digest Algorithm, \"") + QString::fromLatin1(fragmento)
                            + QStringLiteral("\" não suportado"));
}

// ---------------------------------------------------------------------------------------------------
// HTTP back-end base (the send operations are in dfessl_http.cpp)

void TDFeHttpHeader::AddHeader(const QString &name, const QString &value)
{
    const QString linha = name + QStringLiteral(": ") + value;
    // The colon is part of the prefix, so "Content" does not match a "Content-Type" line. A header
    // already present is replaced in its position, whatever its letter case.
    const QString prefixo = name + QLatin1Char(':');
    for (QString &l : Linhas) {
        if (l.startsWith(prefixo, Qt::CaseInsensitive)) {
            l = linha;
            return;
        }
    }
    Linhas.append(linha);
}

// Returns the first match without surrounding blanks. An empty result means either no such header
// or one with no value.
QString TDFeHttpHeader::GetHeaderValue(const QString &name) const
{
    const QString prefixo = name + QLatin1Char(':');
    for (const QString &l : Linhas)
        if (l.startsWith(prefixo, Qt::CaseInsensitive))
            return l.mid(prefixo.size()).trimmed();
    return QString();
}

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL &ADFeSSL) : FpDFeSSL(ADFeSSL) {}

TDFeSSLHttpClass::~TDFeSSLHttpClass() = default;

// Resets what the previous request left, so that an old response or status is not taken for the
// new one; the request data is kept for sending.
void TDFeSSLHttpClass::ConfigConnection()
{
    DataResp.clear();
    HTTPResultCode = 0;
    InternalErrorCode = 0;
}

QString TDFeSSLHttpClass::GetLastErrorDesc() { return QString(); }

// The base sends nothing and ends with an empty response and a zero result code.
void TDFeSSLHttpClass::Execute() { ConfigConnection(); }

void TDFeSSLHttpClass::Abortar() {}

// Unlike ConfigConnection, this also drops the request: body, headers, address and method.
void TDFeSSLHttpClass::Clear()
{
    DataResp.clear();
    DataReq.clear();
    HeaderReq.Clear();
    HeaderResp.Clear();
    HTTPResultCode = 0;
    InternalErrorCode = 0;
    URL.clear();
    Method.clear();
    SoapAction.clear();
    MimeType.clear();
}

// ---------------------------------------------------------------------------------------------------
// TDFeSSL

TDFeSSL::TDFeSSL() { Clear(); }

TDFeSSL::~TDFeSSL()
{
    // The back-ends hold a reference to this object, so the certificate is unloaded and they are
    // destroyed here, while all the fields are still alive.
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
    FSSLCryptClass.reset();
    FSSLHttpClass.reset();
    FSSLHttpThreadClass.reset();
    FSSLXmlSignClass.reset();
}

// The constructor runs this too, so the values set here are the defaults of a new object.
void TDFeSSL::Clear()
{
    FArquivoPFX.clear();
    FDadosPFX.clear();
    FURLPFX.clear();
    FNumeroSerie.clear();
    // Overwrites the scrambled bytes before they are released, as clear() alone does not wipe
    // them.
    FSenha.fill('\0');
    FSenha.clear();
    FSenhaChave.clear();
    FNameSpaceURI.clear();
    FProxyHost.clear();
    FProxyPort.clear();
    FProxyUser.clear();
    FProxyPass.clear();
    FArquivoCA.clear();
    FSSLType = LT_TLSv1_2;
    FSSLDgst = dgstSHA1;
    FStoreLocation = slCurrentUser;
    FStoreName = QStringLiteral("My");
    FTimeOut = 5000;
    FTimeOutPorThread = false;
    FUseCertificateHTTP = true;

    // The library fields must agree with the objects created below, because SetSSLCryptLib and
    // SetSSLXmlSignLib do nothing when the value is equal. The base objects keep the pointers from
    // being null.
    FSSLCryptLib = cryNone;
    FSSLHttpLib = httpNone;
    FSSLXmlSignLib = xsNone;
    FSSLCryptClass.reset(); // its destructor unloads the certificate
    FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
    FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(*this);
    FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this);
}

void TDFeSSL::SetNumeroSerie(const QString &value)
{
    if (value == FNumeroSerie)
        return;
    // The number is stored without spaces and in upper case: "1a 2b 3c" becomes "1A2B3C".
    QString s = value;
    s.remove(QLatin1Char(' '));
    FNumeroSerie = s.toUpper().trimmed();
    // An empty value clears this field alone: the other sources and a loaded certificate stay.
    if (!FNumeroSerie.isEmpty()) {
        FArquivoPFX.clear();
        FDadosPFX.clear();
        FURLPFX.clear();
        DescarregarCertificado();
    }
}

void TDFeSSL::SetArquivoPFX(const QString &value)
{
    if (value == FArquivoPFX)
        return;
    FArquivoPFX = value;
    if (!value.isEmpty()) {
        FNumeroSerie.clear();
        // Old bytes have to go, because CarregarCertificado prefers DadosPFX to ArquivoPFX and
        // would load the former certificate.
        FDadosPFX.clear();
        DescarregarCertificado();
    }
}

void TDFeSSL::SetURLPFX(const QString &value)
{
    if (value == FURLPFX)
        return;
    FURLPFX = value;
    if (!value.isEmpty()) {
        FNumeroSerie.clear();
        FDadosPFX.clear();
        DescarregarCertificado();
    }
}

void TDFeSSL::SetDadosPFX(const AnsiString &value)
{
    if (value == FDadosPFX)
        return;
    FDadosPFX = value;
    if (!value.isEmpty()) {
        // Bytes become the sole source. This also runs in the middle of a file load, when
        // CarregarCertificadoDeArquivoPFX hands over what it read.
        FArquivoPFX.clear();
        FURLPFX.clear();
        FNumeroSerie.clear();
        DescarregarCertificado();
    }
}

AnsiString TDFeSSL::Senha() const
{
    // An empty key means that no password was set since the last Clear. A password set as empty
    // gives the same result.
    if (FSenhaChave.isEmpty())
        return AnsiString();
    return AnsiString(embaralhar(FSenha, FSenhaChave));
}

void TDFeSSL::SetSenha(const AnsiString &value)
{
    // The new password is scrambled with the current key and compared in that form, so the stored
    // one need not be restored. An equal password keeps the key and the loaded certificate.
    if (!FSenhaChave.isEmpty() && embaralhar(value.bytes(), FSenhaChave) == FSenha)
        return;
    QByteArray chave(32, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(chave.data()), int(chave.size())) != 1)
        chave = QCryptographicHash::hash(QTime::currentTime().toString(QStringLiteral("hhmmsszzz")).toLatin1()
                                             + QByteArray::number(quintptr(this)),
                                         QCryptographicHash::Sha256);
    // Key and scrambled bytes must change together; Senha would return garbage from an old key
    // with new bytes.
    FSenhaChave = chave;
    FSenha.fill('\0');
    FSenha = embaralhar(value.bytes(), FSenhaChave);
    // The next use then opens the certificate source with the new password.
    DescarregarCertificado();
}

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib value)
{
    if (value == FSSLCryptLib)
        return;
    // Refused before the reset, so the back-end in use and its certificate survive the exception.
    if (value == cryCapicom)
        throw DURIvOReDedodadur(QStringLiteral("Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"));
    FSSLCryptClass.reset(); // unloads its certificate
    switch (value) {
    case cryOpenSSL:
        FSSLCryptClass = std::make_unique<TDFeOpenSSL>(*this);
        break;
    case cryWinCrypt:
        FSSLCryptClass = std::make_unique<TDFeWinCrypt>(*this);
        break;
    // Any other value, cryNone included, gets the base class, which raises when asked to work. The
    // source fields are not touched by the change, so a new back-end can load the same
    // certificate.
    default:
        FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
        break;
    }
    FSSLCryptLib = value;
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib value)
{
    if (value == FSSLXmlSignLib)
        return;
    // As with the crypt library, the refusals come before the reset and leave the present back-end
    // in place.
    if (value == xsXmlSec)
        throw DURIvOReDedodadur(QStringLiteral("Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou {$DEFINE DFE_SEM_XMLSEC}"));
    if (value == xsMsXmlCapicom)
        throw DURIvOReDedodadur(QStringLiteral("Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de compilação {$DEFINE DFE_SEM_CAPICOM}"));
    FSSLXmlSignClass.reset();
    switch (value) {
    case xsMsXml:
        FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignMsXml>(*this);
        break;
    case xsLibXml2:
        FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignLibXml2>(*this);
        break;
    default:
        FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this);
        break;
    }
    FSSLXmlSignLib = value;
}

// Answers without loading anything, unlike the getters that follow, and tolerates an absent
// back-end.
bool TDFeSSL::CertificadoLido() const { return FSSLCryptClass && FSSLCryptClass->CertificadoLido(); }
QString TDFeSSL::CertNumeroSerie() { return FSSLCryptClass->GetCertNumeroSerie(); }
QString TDFeSSL::CertSubjectName() { return FSSLCryptClass->GetCertSubjectName(); }
QString TDFeSSL::CertRazaoSocial() { return FSSLCryptClass->GetCertRazaoSocial(); }
QString TDFeSSL::CertCNPJ() { return FSSLCryptClass->GetCertCNPJ(); }
QString TDFeSSL::CertIssuerName() { return FSSLCryptClass->GetCertIssuerName(); }
QString TDFeSSL::CertCertificadora() { return FSSLCryptClass->GetCertCertificadora(); }
TSSLTipoCertificado TDFeSSL::CertTipo() { return FSSLCryptClass->GetCertTipo(); }
TDateTime TDFeSSL::CertDataVenc() { return FSSLCryptClass->GetCertDataVenc(); }

const TDFeCertContext *TDFeSSL::CertContextWinApi()
{
    // Loading comes first, since the context belongs to a loaded certificate. The result is null
    // with a back-end that keeps the base's answer.
    FSSLCryptClass->CarregarCertificadoSeNecessario();
    return FSSLCryptClass->GetCertContextWinApi();
}

AnsiString TDFeSSL::Assinar(const AnsiString &ConteudoXML, const QString &docElement, const QString &infElement,
                            const QString &SignatureNode, const QString &SelectionNamespaces,
                            const QString &IdSignature, const QString &IdAttr)
{
    // 1. a UTF-8 declaration given by the caller is kept
    QByteArray declaracao;
    // The search covers the first 50 bytes in lower case, so "UTF-8" and "utf-8" are both found,
    // while the same words further into the document are ignored.
    const QByteArray inicio = ConteudoXML.bytes().left(50).toLower();
    const qsizetype enc = inicio.indexOf("encoding");
    if (enc >= 0 && inicio.indexOf("utf-8", enc) >= 0) {
        const qsizetype a = ConteudoXML.bytes().indexOf("<?");
        // For <?xml version="1.0" encoding="UTF-8"?> a is 0 and b is 36, so 38 bytes are kept, the
        // closing mark included.
        const qsizetype b = a >= 0 ? ConteudoXML.bytes().indexOf("?>", a) : -1;
        if (b > a)
            declaracao = ConteudoXML.bytes().mid(a, b - a + 2);
    }

    // 2. the hook may sign instead of the back-end
    if (FAntesDeAssinar) {
        // The hook works on a copy, and any change in it counts as the signed result: it is
        // returned as it stands, without the back-end or the declaration step. An unchanged copy
        // lets the normal signing go on.
        AnsiString copia = ConteudoXML;
        FAntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
        if (copia != ConteudoXML)
            return copia;
    }

    // 3. the back-end signs; the caller's declaration is put back
    QByteArray resultado = FSSLXmlSignClass
                               ->Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                         IdSignature, IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr)
                               .bytes();
    if (!declaracao.isEmpty()) {
        // A result without a declaration gets the caller's in front; one with a different
        // declaration has it replaced, so two never stand side by side.
        if (!resultado.startsWith("<?")) {
            resultado.prepend(declaracao);
        } else {
            const qsizetype fim = resultado.indexOf("?>");
            if (fim >= 0 && resultado.left(fim + 2) != declaracao)
                resultado.replace(0, fim + 2, declaracao);
        }
    }
    return AnsiString(resultado);
}

bool TDFeSSL::Validar(const AnsiString &ConteudoXML, const QString &ArqSchema, QString &MsgErro)
{
    MsgErro.clear();
    // A missing schema raises, so a false result comes from the back-end's validation and not from
    // a wrong path.
    if (ArqSchema.isEmpty())
        throw DURIvOReDedodadur(QStringLiteral("Arquivo de Schema não especificado"));
    if (!QFileInfo::exists(ArqSchema))
        throw DURIvOReDedodadur(QStringLiteral("Arquivo \r\n") + ArqSchema + QStringLiteral("\r\nNão encontrado"));
    return FSSLXmlSignClass->Validar(ConteudoXML, ArqSchema, MsgErro);
}

bool TDFeSSL::VerificarAssinatura(const AnsiString &ConteudoXML, QString &MsgErro, const QString &infElement,
                                  const QString &SignatureNode, const QString &SelectionNamespaces,
                                  const QString &IdSignature, const QString &IdAttr)
{
    MsgErro.clear();
    // IdAttr goes on as given, even when empty; the default "Id" is put in by Assinar alone.
    return FSSLXmlSignClass->VerificarAssinatura(ConteudoXML, MsgErro, infElement, SignatureNode,
                                                 SelectionNamespaces, IdSignature, IdAttr);
}

AnsiString TDFeSSL::CalcHash(QIODevice *AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    if (!AStream)
        throw DURIvOReDedodadur(QStringLiteral("Stream inválido"));
    // Empty input is refused, so the hash of an empty text or list cannot be had through any of
    // the overloads.
    if (AStream->size() == 0)
        throw DURIvOReDedodadur(QStringLiteral("Stream vazio"));
    // The back-end must return raw bytes, because the hexadecimal or Base64 form is applied here
    // once for all of them.
    return formatarSaida(FSSLCryptClass->CalcHash(AStream, Digest, Assina).bytes(), ModoSaida);
}

AnsiString TDFeSSL::CalcHash(const AnsiString &BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    // QBuffer needs a modifiable array that outlives it, hence the local copy declared before the
    // buffer.
    QByteArray dados = BinaryString.bytes();
    QBuffer buffer(&dados);
    buffer.open(QIODevice::ReadOnly);
    return CalcHash(&buffer, Digest, ModoSaida, Assina);
}

AnsiString TDFeSSL::CalcHash(const QStringList &AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    return CalcHash(AnsiString(textoDaLista(AStringList)), Digest, ModoSaida, Assina);
}

AnsiString TDFeSSL::CalcHashArquivo(const QString &NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    QFile f(NomeArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw DURIvOReDedodadur(QStringLiteral("Arquivo: ") + NomeArquivo + QStringLiteral(" não encontrado"));
    return CalcHash(&f, Digest, ModoSaida, Assina);
}

bool TDFeSSL::ValidarHash(QIODevice *AStream, TSSLDgst Digest, const AnsiString &Hash, bool Assinado)
{
    if (!AStream)
        throw DURIvOReDedodadur(QStringLiteral("Stream inválido"));
    if (AStream->size() == 0)
        throw DURIvOReDedodadur(QStringLiteral("Stream vazio"));
    // An empty hash raises and is not reported as a mismatch, so the caller can tell a missing
    // value from a wrong one.
    if (Hash.isEmpty())
        throw DURIvOReDedodadur(QStringLiteral("Hash vazio"));
    return FSSLCryptClass->ValidarHash(AStream, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const AnsiString &SourceString, TSSLDgst Digest, const AnsiString &Hash, bool Assinado)
{
    QByteArray dados = SourceString.bytes();
    QBuffer buffer(&dados);
    buffer.open(QIODevice::ReadOnly);
    return ValidarHash(&buffer, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const QStringList &AStringList, TSSLDgst Digest, const AnsiString &Hash, bool Assinado)
{
    // Joins the lines just as CalcHash does, so a hash computed from a list is checked against the
    // same bytes.
    return ValidarHash(AnsiString(textoDaLista(AStringList)), Digest, Hash, Assinado);
}

AnsiString TDFeSSL::CalcHMAC(const AnsiString &BinaryString, const AnsiString &AKey, TSSLDgst Digest)
{
    // RFC 2104 over the back-end's digest; the block is 128 bytes for SHA-512, 64 for the others.
    const qsizetype bloco = Digest == dgstSHA512 ? 128 : 64;
    QByteArray chave = AKey.bytes();
    // A key longer than the block is replaced by its digest: 100 bytes with SHA-256 become 32,
    // then 32 zeros fill the block of 64. This also keeps the padding length below from going
    // negative.
    if (chave.size() > bloco)
        chave = CalcHash(AnsiString(chave), Digest, outBinary, false).bytes();
    chave.append(QByteArray(bloco - chave.size(), '\0'));
    QByteArray ipad(bloco, '\0'), opad(bloco, '\0');
    for (qsizetype i = 0; i < bloco; ++i) {
        ipad[i] = static_cast<char>(chave[i] ^ 0x36);
        opad[i] = static_cast<char>(chave[i] ^ 0x5C);
    }
    // Both passes need the raw digest, as its hexadecimal text would give another result. The pad
    // in front means that an empty message does not trip the empty-stream check.
    const QByteArray interno = CalcHash(AnsiString(ipad + BinaryString.bytes()), Digest, outBinary, false).bytes();
    return CalcHash(AnsiString(opad + interno), Digest, outBinary, false);
}

// Loads anew even when a certificate is already loaded; CarregarCertificadoSeNecessario is the
// call that keeps the present one.
void TDFeSSL::CarregarCertificado() { FSSLCryptClass->CarregarCertificado(); }

void TDFeSSL::CarregarCertificadoSeNecessario() { FSSLCryptClass->CarregarCertificadoSeNecessario(); }

void TDFeSSL::DescarregarCertificado()
{
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSL::LerCertificadosStore() { FSSLCryptClass->LerCertificadosStore(); }

QString TDFeSSL::SelecionarCertificado()
{
    const QString serie = FSSLCryptClass->SelecionarCertificado();
    // An empty serial number means that nothing was chosen. Otherwise the load takes its source
    // from the facade's fields, not from this returned value.
    if (!serie.isEmpty())
        CarregarCertificado();
    return serie;
}

bool TDFeSSL::CarregarCertificadoPublico(const QString &DadosX509Base64)
{
    // The current certificate goes even when the argument is empty, so a false result from that
    // check leaves none loaded.
    DescarregarCertificado();
    if (DadosX509Base64.isEmpty())
        return false;
    return FSSLCryptClass->CarregarCertificadoPublico(DadosX509Base64);
}

void TDFeSSL::ValidarCNPJCertificado(const QString &CNPJDocumento)
{
    const QString doc = somenteNumeros(CNPJDocumento);
    // A document number that does not have 14 digits, such as a CPF, is not compared at all; the
    // same holds for the certificate's number below.
    if (doc.size() != 14)
        return;
    // Reading the certificate's number loads it if needed, so this check can also raise a load
    // error.
    const QString cert = somenteNumeros(CertCNPJ());
    if (cert.size() != 14)
        return;
    const QString erro = VIRaValidador::ValidarCNPJ(doc);
    if (!erro.isEmpty())
        throw DURIvOReDedodadur(QStringLiteral("Erro CNPJ Documento: ") + erro);
    // The first 8 digits identify the company and the next 4 the branch, so a certificate of
    // 06.157.250/0001-16 serves any document whose number starts with 06157250.
    if (doc.left(8) != cert.left(8))
        throw DURIvOReDedodadur(QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}
