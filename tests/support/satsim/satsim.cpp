// A SAT device simulator for the tests and for trying the program without a device: a shared
// library exporting the sixteen functions of a device maker's library, answering in the device's
// layout ("|"-separated fields; field 0 the session, field 1 the return code).
//
// State lives in the folder named by QVR_SATSIM_DIR (default: the system's temporary folder
// + "/qvr-satsim"), so it survives reloads and other processes: estado.json (activation, serial,
// last sale, the answers of the last 100 sessions, wrong-code count, lock), chave.pem / cert.pem
// (made on first use; the coupons are signed with them), chamadas.log (one line per call: function,
// session, thread), argumentos.log (the arguments of the activations, associations and network configurations). The
// activation code is kept as its SHA-256 only; the initial code is "12345678".
//
// Knobs, read from knobs.json in that folder at every call:
//   atraso_ms            delay before answering
//   travar               hang before doing anything, until the file "liberar" appears
//   depois_de_registrar  "travar", "falhar" (answer 06099), "embaralhar" (a garbled answer) after a
//                        sale or cancellation was registered
//   outra_sessao         answer with another session number
//   responder_anterior   a sale is registered and answered with the coupon issued before it
//   valor_unitario_trocado  a sale is issued with this unit price in its first item, not the one sent
//   cancelamento_de_outro  the last coupon is cancelled and the answer names another coupon (chCanc)
//   codigos              {"EnviarDadosVenda": "06010", ...}: forced return codes
//   codificacao          "cp1252" (default) or "utf8" for the answers' texts
//   campos_status        27 or 28 (default) fields in the status answer
//   mac_vazio, dh_cfe_antigo   status answer details
//   dh_cfe_dias          the last transmission that many days before the device's current date
//   ver_layout           the layout version in the status answer (default "00.08")
//
// Codes of every command: xx000 success, xx001 wrong activation code, xx097 locked after three
// wrong codes, xx098 busy, xx099 unknown error; 06010 / 07010 invalid data; 07007 coupon not the
// last one or already cancelled; 11003 no such session.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringList>
#include <QThread>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <mutex>
#include <string>

// C linkage keeps the function names unmangled, so a program that loads the library can look them
// up by name. The visibility attribute exports them even when the library is built with hidden
// symbols.
#define SATSIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Held by an exported function from before it reads estado.json until its answer is ready, so two
// threads cannot take the same coupon number. It stays held during the waits of the knobs, so a
// call that hangs makes the calls of other threads wait too. It is not recursive: a function that
// holds it must not call simples.
std::mutex g_mutex;
// Owns the bytes behind the pointer an exported function returns. The pointer is good until the
// next call on the same thread; the caller copies the text and does not free it.
thread_local std::string g_resposta;

// The folder of the call in progress on this thread: a call that hangs keeps the folder it began
// with, whatever the environment says meanwhile.
thread_local QString t_pasta;

// Reads the environment afresh at each call, so a test can point the simulator at another folder
// without reloading the library. The folder is made when it is missing.
QString pastaDoAmbiente()
{
    QString p = qEnvironmentVariable("QVR_SATSIM_DIR");
    if (p.isEmpty())
        p = QDir::tempPath() + QStringLiteral("/qvr-satsim");
    QDir().mkpath(p);
    return p;
}

// Before the first call on a thread has set t_pasta, the environment decides.
QString pasta() { return t_pasta.isEmpty() ? pastaDoAmbiente() : t_pasta; }

QString arquivo(const char *nome) { return pasta() + QLatin1Char('/') + QString::fromLatin1(nome); }

// A missing file, broken JSON or a root that is not an object all give an empty object. For the
// knobs that means the defaults, and for the state that of a new device.
QJsonObject lerJson(const char *nome)
{
    QFile f(arquivo(nome));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

void gravarJson(const char *nome, const QJsonObject &o)
{
    // written before the answer leaves, so another process (or a reload) sees it; over the old
    // bytes and cut to its length, as a file emptied first makes ext4 flush it at every close
    QFile f(arquivo(nome));
    // ReadWrite opens without emptying the file. With 900 bytes written over 1000, the last 100
    // old bytes would stay behind the new object and the next read would fail to parse, hence the
    // resize. A file that cannot be opened is passed over silently.
    if (f.open(QIODevice::ReadWrite)) {
        const QByteArray dados = QJsonDocument(o).toJson(QJsonDocument::Compact);
        if (f.write(dados) == dados.size())
            f.resize(dados.size());
    }
}

// A null code hashes as the empty text. The result is lower-case hex, the form kept in codigoHash
// and compared as text.
QString hash(const char *codigo)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray(codigo ? codigo : ""), QCryptographicHash::Sha256).toHex());
}

// What one call carries from its opening to its answer. The state here is a copy: a change to it
// is lost unless the call ends in concluir or writes it with gravarJson.
struct Chamada {
    QString funcao;
    // The number the program sent, even when the outra_sessao knob makes the answer carry another.
    int sessao;
    QJsonObject knobs;
    QJsonObject estado;
    QString prefixo; // two digits of the command's codes
};

// argumentos.log: one line per activation, association or network configuration with what the program sent.
void registrarArgumentos(const QString &linha)
{
    // Appends, so the lines of successive calls stay in order. Callers must put no line break in
    // the text, or one call would take several lines.
    QFile f(arquivo("argumentos.log"));
    if (f.open(QIODevice::Append)) f.write((linha + QLatin1Char('\n')).toUtf8());
}

// The thread id lets a test see from which thread each call came. It is the thread of the caller,
// as the simulator starts none of its own.
void registrarChamada(const QString &funcao, int sessao)
{
    QFile f(arquivo("chamadas.log"));
    if (f.open(QIODevice::Append)) {
        f.write(QStringLiteral("%1;%2;%3\n")
                    .arg(funcao)
                    .arg(sessao)
                    .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()))
                    .toUtf8());
    }
}

// Gives up after 60000 turns of 10 ms, about ten minutes. The file "liberar" is not removed here,
// so while it exists later waits in the same folder end at once.
void esperarLiberacao()
{
    // a folder that is gone (its test ended) releases the call too
    for (int i = 0; i < 60000 && !QFile::exists(arquivo("liberar")) && QDir(pasta()).exists(); ++i)
        QThread::msleep(10);
}

QJsonObject estadoInicial()
{
    // The defaults are filled in when there is no codigoHash, and reach the disk when a caller
    // next saves the state. A state file prepared by a test with its own codigoHash must bring its
    // serie too, as a missing one reads as 0.
    QJsonObject e = lerJson("estado.json");
    if (!e.contains(QStringLiteral("codigoHash"))) {
        e[QStringLiteral("codigoHash")] = hash("12345678");
        e[QStringLiteral("serie")] = 900004019;
        e[QStringLiteral("ultimoNCFe")] = 0;
        e[QStringLiteral("errosCodigo")] = 0;
    }
    return e;
}

QString ajustarSessao(const Chamada &c, int sessao)
{
    // The replacement differs from the number sent and stays within six digits: 5 becomes 6,
    // 999998 becomes 1 and 999999 becomes 2.
    const int s = c.knobs.value(QStringLiteral("outra_sessao")).toBool() ? (sessao % 999998) + 1 : sessao;
    return QString::number(s);
}

const char *responder(const Chamada &c, const QString &texto)
{
    // Any value of the knob but "utf8" gives Latin-1 bytes. The accented letters of the messages
    // have the same bytes there as in cp1252.
    const bool utf8 = c.knobs.value(QStringLiteral("codificacao")).toString() == QLatin1String("utf8");
    g_resposta = utf8 ? texto.toUtf8().toStdString() : texto.toLatin1().toStdString();
    return g_resposta.c_str();
}

// Appends without looking for the same number, so a session used twice is there twice; the queries
// search from the end and find the newer answer. Past 100 entries the oldest goes, and a query for
// it then gets 11003.
void guardarSessao(QJsonObject &estado, int sessao, const QString &resposta)
{
    QJsonArray s = estado.value(QStringLiteral("sessoes")).toArray();
    QJsonObject o;
    o[QStringLiteral("n")] = sessao;
    o[QStringLiteral("r")] = resposta;
    s.append(o);
    while (s.size() > 100)
        s.removeFirst();
    estado[QStringLiteral("sessoes")] = s;
}

// Keeps the answer of the session, saves the state and answers.
// The device keeps the answer under the session it belongs to, whatever number it answered with.
const char *concluir(Chamada &c, int sessao, const QString &r)
{
    // Puts the true session number in place of whatever comes before the first separator. With
    // outra_sessao, session 5 answers "6|06010|..." but is kept as "5|06010|...", so a later query
    // for 5 gets an answer that names 5.
    guardarSessao(c.estado, sessao, QString::number(sessao) + r.mid(r.indexOf(QLatin1Char('|'))));
    gravarJson("estado.json", c.estado);
    return responder(c, r);
}

// The opening of every call: journal, knobs, activation code. Returns an answer when the call
// ends here.
const char *abrir(Chamada &c, const char *funcao, const char *prefixo, int sessao, const char *codigo, bool usaCodigo)
{
    // Must come first: every file read or written below is looked up through t_pasta.
    t_pasta = pastaDoAmbiente();
    c.funcao = QString::fromLatin1(funcao);
    c.sessao = sessao;
    c.prefixo = QString::fromLatin1(prefixo);
    c.knobs = lerJson("knobs.json");
    c.estado = estadoInicial();
    // Logged before the delay and the hang, so a test can see that a call has arrived while it is
    // still waiting.
    registrarChamada(c.funcao, sessao);
    const int atraso = c.knobs.value(QStringLiteral("atraso_ms")).toInt();
    if (atraso > 0)
        QThread::msleep(static_cast<unsigned long>(atraso));
    if (c.knobs.value(QStringLiteral("travar")).toBool())
        esperarLiberacao();
    const QString s = ajustarSessao(c, sessao);
    if (usaCodigo) {
        const qint64 agora = QDateTime::currentSecsSinceEpoch();
        // A lock refuses even the right code, and its answer is not kept among the sessions. The
        // time is in seconds since the epoch; a state without it reads as 0, which is not locked.
        if (c.estado.value(QStringLiteral("bloqueadoAte")).toInteger() > agora)
            return responder(c, s + QStringLiteral("|") + c.prefixo + QStringLiteral("097|0000|SAT bloqueado por código de ativação inválido||"));
        if (hash(codigo) != c.estado.value(QStringLiteral("codigoHash")).toString()) {
            // The count is of wrong codes in a row. The first two are just counted; the third sets
            // the lock for 600 seconds and returns the count to zero, so three new tries are
            // allowed when it ends. The state is saved here because the call ends without
            // concluir.
            const int erros = c.estado.value(QStringLiteral("errosCodigo")).toInt() + 1;
            c.estado[QStringLiteral("errosCodigo")] = erros;
            if (erros >= 3) {
                c.estado[QStringLiteral("bloqueadoAte")] = agora + 600;
                c.estado[QStringLiteral("errosCodigo")] = 0;
            }
            gravarJson("estado.json", c.estado);
            return responder(c, s + QStringLiteral("|") + c.prefixo + QStringLiteral("001|0000|Código de ativação inválido.||"));
        }
        // Changes the copy of the state; it reaches estado.json if the call goes on to save it.
        c.estado[QStringLiteral("errosCodigo")] = 0;
    }
    // Looked up by the exported function's name, after the code was checked and before the command
    // does anything. A sale with a forced code therefore takes no coupon number, but its answer is
    // kept and can be queried by its session.
    const QString forcado = c.knobs.value(QStringLiteral("codigos")).toObject().value(c.funcao).toString();
    if (!forcado.isEmpty()) {
        return concluir(c, sessao, s + QStringLiteral("|%1|0000|Código forçado pelo simulador.||").arg(forcado));
    }
    return nullptr;
}

const char *simples(const char *funcao, const char *prefixo, int sessao, const char *codigo, bool usaCodigo,
                    const QString &mensagem, const QString &extra = QString())
{
    // The whole of a command that has no effect on the device: opening, success code, answer kept.
    // For ConsultarSAT in session 123 the answer is "123|08000|SAT em operação||". The extra text
    // follows the last separator, so it must begin with "|" to be a field of its own.
    std::lock_guard<std::mutex> lock(g_mutex);
    Chamada c;
    if (const char *r = abrir(c, funcao, prefixo, sessao, codigo, usaCodigo))
        return r;
    const QString r = ajustarSessao(c, sessao) + QStringLiteral("|") + c.prefixo + QStringLiteral("000|") + mensagem + QStringLiteral("||") + extra;
    return concluir(c, sessao, r);
}

// ---------------------------------------------------------------------------------------------------
// Decimal arithmetic on texts, in ten-thousandths

qint64 dec(const QString &s)
{
    // Turns "12.34567" into 123457: 12 times 10000, plus the first four decimals 3456, plus one as
    // the fifth is 5 or more. The padding with zeros makes short fractions such as "0.5" count as
    // 5000. An empty text gives 0, which is how absent optional elements enter the sums.
    const QString t = s.trimmed();
    const qsizetype p = t.indexOf(QLatin1Char('.'));
    QString inteira = p < 0 ? t : t.left(p);
    QString frac = p < 0 ? QString() : t.mid(p + 1);
    while (frac.size() < 10)
        frac += QLatin1Char('0');
    // ten-thousandths, rounding the rest half up
    qint64 v = inteira.toLongLong() * 10000 + frac.left(4).toLongLong();
    if (frac.mid(4, 1).toInt() >= 5)
        v += 1;
    return v;
}

QString txtDec(qint64 v, int casas)
{
    // Cuts the digits past the wanted places, it does not round: 123456 to two places is "12.34".
    // Amounts that come from produto2 are already whole cents and lose nothing. The fraction is
    // padded on the left, so 10500 gives "1.05" and not "1.5". Works for two, three or four
    // places.
    qint64 div = 1;
    for (int i = casas; i < 4; ++i)
        div *= 10;
    const qint64 r = v / div;
    QString s = QString::number(r / (casas == 4 ? 10000 : casas == 3 ? 1000 : 100));
    QString f = QString::number(r % (casas == 4 ? 10000 : casas == 3 ? 1000 : 100)).rightJustified(casas, QLatin1Char('0'));
    return s + QLatin1Char('.') + f;
}

// Product of a ten-thousandth value and a decimal text (up to four places), to two places:
// rounded (A) or truncated (T).
qint64 produto2(qint64 a, const QString &b, bool truncar)
{
    // Two factors in ten-thousandths give a product in 10^-8 units, which would overflow 64 bits
    // from about 92 billion on. Example: 1.5 times 3.333 is 15000 * 33330 = 499950000, that is 499
    // cents and a remainder of 950000; rounded it gives 5.00, truncated 4.99.
    const __int128 prod = static_cast<__int128>(a) * dec(b); // 10^-8
    const qint64 unidade = 1000000;                          // 10^-8 -> 10^-2
    qint64 centavos = static_cast<qint64>(prod / unidade);
    // Half a cent or more goes up; the remainder is doubled to compare without fractions.
    if (!truncar && (prod % unidade) * 2 >= unidade)
        centavos += 1;
    // Back from cents to ten-thousandths, the unit of dec and of the totals.
    return centavos * 100;
}

// ---------------------------------------------------------------------------------------------------
// XML helpers

xmlNodePtr filho(xmlNodePtr pai, const char *nome)
{
    // Looks among the direct children and compares the local name, whatever the namespace. A null
    // parent gives null, so lookups can be chained and checked once at the end.
    for (xmlNodePtr n = pai ? pai->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST nome) == 0)
            return n;
    return nullptr;
}

QString texto(xmlNodePtr pai, const char *nome)
{
    // An absent element and an empty one both give an empty text; where the difference matters,
    // callers ask filho.
    xmlNodePtr n = filho(pai, nome);
    if (!n)
        return QString();
    // libxml2 hands over a copy here, which must be freed with xmlFree.
    xmlChar *c = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(c));
    xmlFree(c);
    return s;
}

xmlNodePtr novo(const char *nome, const QString &valor)
{
    // The node belongs to no document until it is linked into a tree, and from then on it is freed
    // with that tree. The value is taken as XML content, where "&" begins an entity reference, so
    // a text holding one would have to come escaped.
    xmlNodePtr n = xmlNewNode(nullptr, BAD_CAST nome);
    xmlNodeSetContent(n, BAD_CAST valor.toUtf8().constData());
    return n;
}

// Inserts after the last present of `depois` (in order), else as the first child.
void inserirApos(xmlNodePtr pai, std::initializer_list<const char *> depois, xmlNodePtr n)
{
    // The later name in the list wins: with {"IE", "IM"} the node goes after IM when there is one,
    // otherwise after IE. This keeps the order of the elements when optional ones are left out of
    // the form.
    xmlNodePtr ref = nullptr;
    for (const char *d : depois)
        if (xmlNodePtr r = filho(pai, d))
            ref = r;
    if (ref)
        xmlAddNextSibling(ref, n);
    else if (pai->children)
        xmlAddPrevSibling(pai->children, n);
    else
        xmlAddChild(pai, n);
}

QByteArray serializar(xmlDocPtr doc)
{
    // Written without indentation: the document is already signed, and spaces added inside infCFe
    // would change the text its digest was taken from. The trim removes the line break after the
    // root.
    xmlChar *buf = nullptr;
    int tam = 0;
    xmlDocDumpFormatMemoryEnc(doc, &buf, &tam, "UTF-8", 0);
    QByteArray r(reinterpret_cast<const char *>(buf), tam);
    xmlFree(buf);
    return r.trimmed();
}

// ---------------------------------------------------------------------------------------------------
// Keys and signatures

bool garantirCertificado()
{
    // Unless both files are there, both are made again, as a certificate is of use only with the
    // key it was issued for.
    if (QFile::exists(arquivo("chave.pem")) && QFile::exists(arquivo("cert.pem")))
        return true;
    EVP_PKEY *k = EVP_RSA_gen(2048);
    X509 *x = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), 0);
    X509_gmtime_adj(X509_getm_notAfter(x), 3650L * 86400);
    X509_set_pubkey(x, k);
    X509_NAME *nome = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("SAT SIMULADO:61585865000151"),
                               -1, -1, 0);
    // Issuer and subject are the same, a self-signed certificate. The signature comes after every
    // other field is set, as it covers them all.
    X509_set_issuer_name(x, nome);
    X509_sign(x, k, EVP_sha256());
    const QByteArray ck = QFile::encodeName(arquivo("chave.pem"));
    const QByteArray cc = QFile::encodeName(arquivo("cert.pem"));
    FILE *f = fopen(ck.constData(), "wb");
    if (f) {
        // Written without a passphrase, so assinarQR and assinar can load it without asking for
        // one.
        PEM_write_PrivateKey(f, k, nullptr, nullptr, 0, nullptr, nullptr);
        fclose(f);
    }
    f = fopen(cc.constData(), "wb");
    if (f) {
        PEM_write_X509(f, x);
        fclose(f);
    }
    X509_free(x);
    EVP_PKEY_free(k);
    return QFile::exists(arquivo("chave.pem"));
}

// RSA-SHA256 of the QR code's text, Base64: 344 characters for a 2048-bit key.
QString assinarQR(const QByteArray &dados)
{
    // An empty text comes back when the key file cannot be opened, so garantirCertificado has to
    // run before.
    const QByteArray ck = QFile::encodeName(arquivo("chave.pem"));
    FILE *f = fopen(ck.constData(), "rb");
    if (!f)
        return QString();
    EVP_PKEY *k = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
    fclose(f);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    size_t tam = 0;
    QByteArray sig;
    // With no output buffer, EVP_DigestSign just reports the room the signature may need. The
    // second call writes it and sets the length used, to which the array is then cut.
    if (EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, k) == 1 &&
        EVP_DigestSign(ctx, nullptr, &tam, reinterpret_cast<const unsigned char *>(dados.constData()), dados.size()) == 1) {
        sig.resize(static_cast<qsizetype>(tam));
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(sig.data()), &tam,
                       reinterpret_cast<const unsigned char *>(dados.constData()), dados.size());
        sig.resize(static_cast<qsizetype>(tam));
    }
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(k);
    return QString::fromLatin1(sig.toBase64());
}

// The library is set up once per process. The flag needs no lock of its own because every path to
// assinar holds g_mutex; after a failed start it stays false and the next signature tries again.
bool g_xmlsecPronto = false;

bool iniciarXmlsec()
{
    if (g_xmlsecPronto)
        return true;
    if (xmlSecInit() < 0 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
        return false;
    g_xmlsecPronto = true;
    return true;
}

// Enveloped signature of infCFe (by its Id), appended to the root.
bool assinar(xmlDocPtr doc, xmlNodePtr inf, const QString &id)
{
    if (!iniciarXmlsec())
        return false;
    // Without a DTD the parser does not know that "Id" is an identifier. Registering it lets the
    // reference "#CFe..." find infCFe, so the attribute must be set before this method is called.
    xmlAttrPtr a = xmlHasProp(inf, BAD_CAST "Id");
    xmlAddID(nullptr, doc, BAD_CAST id.toUtf8().constData(), a);
    // Builds an empty template: the digest, the signature value and the certificate are filled in
    // by xmlSecDSigCtxSign. It is linked under the root before that, as the signature is part of
    // the document it signs.
    xmlNodePtr sig = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha256Id, nullptr);
    xmlAddChild(xmlDocGetRootElement(doc), sig);
    const QByteArray uri = (QStringLiteral("#") + id).toUtf8();
    xmlNodePtr ref = xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha256Id, nullptr, BAD_CAST uri.constData(), nullptr);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId);
    xmlNodePtr ki = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    xmlSecTmplKeyInfoAddX509Data(ki);
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    const QByteArray ck = QFile::encodeName(arquivo("chave.pem"));
    const QByteArray cc = QFile::encodeName(arquivo("cert.pem"));
    // The context owns the key from here on and frees it when destroyed.
    ctx->signKey = xmlSecCryptoAppKeyLoad(ck.constData(), xmlSecKeyDataFormatPem, nullptr, nullptr, nullptr);
    // the library's line size is one setting of the whole process: a caller may have set it to 0
    const int linha = xmlSecBase64GetDefaultLineSize();
    if (linha <= 0)
        xmlSecBase64SetDefaultLineSize(XMLSEC_BASE64_LINESIZE);
    // The certificate is attached to the key so that the X509Data element of the template gets its
    // contents. A failure at any of the three steps gives false, and the callers then leave the
    // coupon's xml empty.
    bool ok = ctx->signKey && xmlSecCryptoAppKeyCertLoad(ctx->signKey, cc.constData(), xmlSecKeyDataFormatPem) >= 0 &&
              xmlSecDSigCtxSign(ctx, sig) >= 0;
    // Restored on success and on failure alike, so a caller that shares the library finds its own
    // setting again.
    xmlSecBase64SetDefaultLineSize(linha);
    xmlSecDSigCtxDestroy(ctx);
    return ok;
}

int digitoChave(const QString &k)
{
    // Modulo 11 with weights 2 to 9, repeated from the right. For "123": 3*2 + 2*3 + 1*4 = 16, the
    // remainder is 5 and the digit 6. Remainders 0 and 1 would give 11 and 10, which are not one
    // digit, and become 0.
    int soma = 0, peso = 2;
    for (qsizetype i = k.size() - 1; i >= 0; --i) {
        soma += k[i].digitValue() * peso;
        peso = peso < 9 ? peso + 1 : 2;
    }
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// Pads but does not cut: a number with more than n digits would lengthen the key and move the
// positions after it.
QString zeros(qint64 v, int n) { return QString::number(v).rightJustified(n, QLatin1Char('0')); }

// What an issue yields. An empty xml means there is no coupon, even if signing failed late and the
// other fields are already filled, so callers test xml first.
struct Emitido {
    QByteArray xml;
    // The key is the 44 digits without the "CFe" prefix, and qr is the Base64 signature, not the
    // picture's text. cpf holds the buyer's CNPJ when the form gives one, and is empty when there
    // is no buyer document.
    QString chave, qr, valor, cpf, timeStamp;
};

// Completes the application form into an issued coupon; empty xml when the data are invalid.
Emitido completarVenda(const QByteArray &dados, QJsonObject &estado)
{
    Emitido e;
    // NONET keeps the parser from fetching anything over the network. Broken XML gives a null
    // document, which the checks below turn into a refusal.
    xmlDocPtr doc = xmlReadMemory(dados.constData(), static_cast<int>(dados.size()), "venda.xml", nullptr, XML_PARSE_NONET);
    xmlNodePtr raiz = doc ? xmlDocGetRootElement(doc) : nullptr;
    xmlNodePtr inf = raiz ? filho(raiz, "infCFe") : nullptr;
    xmlNodePtr ide = filho(inf, "ide"), emi = filho(inf, "emit"), dest = filho(inf, "dest");
    xmlNodePtr total = filho(inf, "total"), pgto = filho(inf, "pgto");
    // One test covers the missing levels too, as filho passes null along. It comes before a number
    // is taken, so a form refused here leaves no gap in the sequence.
    if (!raiz || xmlStrcmp(raiz->name, BAD_CAST "CFe") || !ide || !emi || !total || !pgto || texto(ide, "signAC").isEmpty() ||
        texto(emi, "CNPJ").size() != 14 || !filho(inf, "det")) {
        if (doc)
            xmlFreeDoc(doc);
        return e;
    }
    // Runs from 1 to 999999 and starts again: 0 gives 1, 41 gives 42, 999999 gives 1. The new
    // value goes into the state that was passed in, and the caller decides whether it is saved.
    const int nCFe = estado.value(QStringLiteral("ultimoNCFe")).toInt() % 999999 + 1;
    estado[QStringLiteral("ultimoNCFe")] = nCFe;
    const int serie = estado.value(QStringLiteral("serie")).toInt();
    const QDateTime agora = QDateTime::currentDateTime();
    const int cNF = static_cast<int>(QRandomGenerator::global()->bounded(1000000));
    const QString cnpj = texto(emi, "CNPJ");
    // 43 digits: 2 for the state, 4 for year and month, 14 of CNPJ, 2 for the model, 9 of serial,
    // 6 of coupon number and 6 random ones. The check digit makes 44. The cancellation knob relies
    // on the coupon number being at positions 31 to 36, counted from 0.
    QString base = QStringLiteral("35") + agora.toString(QStringLiteral("yyMM")) + cnpj + QStringLiteral("59") + zeros(serie, 9) +
                   zeros(nCFe, 6) + zeros(cNF, 6);
    const int dv = digitoChave(base);
    e.chave = base + QString::number(dv);

    // identification
    xmlNodePtr primeiro = ide->children;
    const std::pair<const char *, QString> ides[] = {
        {"cUF", QStringLiteral("35")}, {"cNF", zeros(cNF, 6)}, {"mod", QStringLiteral("59")}, {"nserieSAT", zeros(serie, 9)},
        {"nCFe", zeros(nCFe, 6)}, {"dEmi", agora.toString(QStringLiteral("yyyyMMdd"))},
        {"hEmi", agora.toString(QStringLiteral("HHmmss"))}, {"cDV", QString::number(dv)}, {"tpAmb", QStringLiteral("2")},
    };
    // Each one goes just before the form's first element, so they end up in the order of the list
    // and ahead of what the program sent. That first element exists, since signAC was found not
    // empty.
    for (const auto &[nome, valor] : ides)
        xmlAddPrevSibling(primeiro, novo(nome, valor));
    // emitter
    inserirApos(emi, {"CNPJ"}, novo("xNome", QStringLiteral("EMPRESA DO SIMULADOR LTDA")));
    xmlNodePtr ender = novo("enderEmit", QString());
    xmlAddChild(ender, novo("xLgr", QStringLiteral("RUA DO SIMULADOR")));
    xmlAddChild(ender, novo("nro", QStringLiteral("100")));
    xmlAddChild(ender, novo("xBairro", QStringLiteral("CENTRO")));
    xmlAddChild(ender, novo("xMun", QStringLiteral("SAO PAULO")));
    xmlAddChild(ender, novo("CEP", QStringLiteral("01310100")));
    inserirApos(emi, {"xNome"}, ender);
    inserirApos(emi, {"IE", "IM"}, novo("cRegTrib", QStringLiteral("1")));

    // items
    qint64 tProd = 0, tDesc = 0, tOutro = 0, tItens = 0, tICMS = 0, tPIS = 0, tCOFINS = 0;
    for (xmlNodePtr det = inf->children; det; det = det->next) {
        if (det->type != XML_ELEMENT_NODE || xmlStrcmp(det->name, BAD_CAST "det"))
            continue;
        xmlNodePtr prod = filho(det, "prod");
        // The item says how its product is brought to cents: "T" cuts, anything else rounds.
        const bool truncar = texto(prod, "indRegra") == QLatin1String("T");
        const qint64 vProd = produto2(dec(texto(prod, "qCom")), texto(prod, "vUnCom").trimmed(), truncar);
        const qint64 vDesc = dec(texto(prod, "vDesc")), vOutro = dec(texto(prod, "vOutro"));
        // In ten-thousandths: 2 units at 10.00 with a discount of 1.50 give 200000 - 15000 =
        // 185000, written "18.50". A missing discount or surcharge counts as 0.
        const qint64 vItem = vProd - vDesc + vOutro;
        inserirApos(prod, {"vUnCom"}, novo("vProd", txtDec(vProd, 2)));
        inserirApos(prod, {"indRegra", "vDesc", "vOutro"}, novo("vItem", txtDec(vItem, 2)));
        tProd += vProd;
        tDesc += vDesc;
        tOutro += vOutro;
        tItens += vItem;
        xmlNodePtr imp = filho(det, "imposto");
        if (xmlNodePtr icms = filho(imp, "ICMS")) {
            for (xmlNodePtr g = icms->children; g; g = g->next) {
                if (g->type == XML_ELEMENT_NODE && filho(g, "pICMS")) {
                    // pICMS is a percentage, so it is divided by 100 first: "18.00" becomes
                    // "0.1800", and on an item of 18.50 the tax is 3.33. Groups without pICMS get
                    // no vICMS.
                    const qint64 v = produto2(vItem, txtDec(dec(texto(g, "pICMS")) / 100, 4), false);
                    inserirApos(g, {"pICMS"}, novo("vICMS", txtDec(v, 2)));
                    tICMS += v;
                }
            }
        }
        // Unlike pICMS, these rates are used as fractions: a base of 18.50 at 0.0165 gives 0.31. A
        // group without a rate is taxed by quantity, qBCProd times vAliqProd.
        for (const char *trib : {"PIS", "COFINS"}) {
            xmlNodePtr t = filho(imp, trib);
            const char *p = trib[0] == 'P' ? "pPIS" : "pCOFINS";
            const char *v = trib[0] == 'P' ? "vPIS" : "vCOFINS";
            for (xmlNodePtr g = t ? t->children : nullptr; g; g = g->next) {
                if (g->type != XML_ELEMENT_NODE)
                    continue;
                // Stands for a group that has neither form of calculation and gets no value
                // element. Zero cannot mark that, as a tax of 0.00 is still written.
                qint64 valor = -1;
                if (filho(g, p))
                    valor = produto2(dec(texto(g, "vBC")), texto(g, p), false);
                else if (filho(g, "qBCProd"))
                    valor = produto2(dec(texto(g, "qBCProd")), texto(g, "vAliqProd"), false);
                if (valor >= 0) {
                    xmlAddChild(g, novo(v, txtDec(valor, 2)));
                    (trib[0] == 'P' ? tPIS : tCOFINS) += valor;
                }
            }
        }
    }
    // totals
    xmlNodePtr icmsTot = novo("ICMSTot", QString());
    const std::pair<const char *, qint64> tots[] = {
        {"vICMS", tICMS}, {"vProd", tProd}, {"vDesc", tDesc}, {"vPIS", tPIS}, {"vCOFINS", tCOFINS},
        {"vPISST", 0}, {"vCOFINSST", 0}, {"vOutro", tOutro},
    };
    for (const auto &[nome, v] : tots)
        xmlAddChild(icmsTot, novo(nome, txtDec(v, 2)));
    xmlNodePtr da = filho(total, "DescAcrEntr");
    // The discount or surcharge on the subtotal is applied to the sum of the items and does not
    // change their taxes. Without DescAcrEntr both read as 0.
    const qint64 vCFe = tItens - dec(texto(da, "vDescSubtot")) + dec(texto(da, "vAcresSubtot"));
    xmlNodePtr vcfe = novo("vCFe", txtDec(vCFe, 2));
    // ICMSTot and vCFe go before whatever the form brought in total, such as DescAcrEntr.
    if (total->children) {
        xmlAddPrevSibling(total->children, icmsTot);
        xmlAddNextSibling(icmsTot, vcfe);
    } else {
        xmlAddChild(total, icmsTot);
        xmlAddChild(total, vcfe);
    }
    qint64 pago = 0;
    for (xmlNodePtr mp = pgto->children; mp; mp = mp->next)
        if (mp->type == XML_ELEMENT_NODE)
            pago += dec(texto(mp, "vMP"));
    // Change is what was paid above the total: 20.00 for 18.50 gives 1.50. A payment below the
    // total is not refused and gives 0.00.
    xmlAddChild(pgto, novo("vTroco", txtDec(pago - vCFe > 0 ? pago - vCFe : 0, 2)));

    // QR code signature and attributes
    e.valor = txtDec(vCFe, 2);
    QString doc2 = texto(dest, "CNPJ");
    if (doc2.isEmpty())
        doc2 = texto(dest, "CPF");
    e.cpf = doc2;
    e.timeStamp = agora.toString(QStringLiteral("yyyyMMddHHmmss"));
    // The signed text is key, time, value and buyer document, joined by "|". Without a buyer it
    // ends in "|". The values are those also given in the answer, so a test can rebuild the text
    // and check the signature.
    e.qr = assinarQR((e.chave + QLatin1Char('|') + e.timeStamp + QLatin1Char('|') + e.valor + QLatin1Char('|') + e.cpf).toUtf8());
    inserirApos(ide, {"signAC"}, novo("assinaturaQRCODE", e.qr));
    const QString dadosEnt = QString::fromUtf8(reinterpret_cast<const char *>(xmlGetProp(inf, BAD_CAST "versaoDadosEnt")));
    // Removed and set again because a new attribute goes to the end of the list: versao then comes
    // before versaoDadosEnt in the written XML.
    xmlUnsetProp(inf, BAD_CAST "versaoDadosEnt");
    xmlSetProp(inf, BAD_CAST "versao", BAD_CAST dadosEnt.toUtf8().constData());
    xmlSetProp(inf, BAD_CAST "versaoDadosEnt", BAD_CAST dadosEnt.toUtf8().constData());
    xmlSetProp(inf, BAD_CAST "versaoSB", BAD_CAST "010000");
    const QString id = QStringLiteral("CFe") + e.chave;
    xmlSetProp(inf, BAD_CAST "Id", BAD_CAST id.toUtf8().constData());
    // Last step on the tree: the QR signature, the totals and the Id all lie inside infCFe, and a
    // change after this would break its digest.
    if (assinar(doc, inf, id))
        e.xml = serializar(doc);
    xmlFreeDoc(doc);
    return e;
}

Emitido completarCancelamento(const QByteArray &venda, const QByteArray &dados, QJsonObject &estado)
{
    // Builds the cancellation in the tree of the program's form, taking from the stored sale what
    // the form leaves out. The two trees are separate documents and both are freed here on every
    // path.
    Emitido e;
    xmlDocPtr v = xmlReadMemory(venda.constData(), static_cast<int>(venda.size()), "v.xml", nullptr, XML_PARSE_NONET);
    xmlDocPtr c = xmlReadMemory(dados.constData(), static_cast<int>(dados.size()), "c.xml", nullptr, XML_PARSE_NONET);
    xmlNodePtr vinf = v ? filho(xmlDocGetRootElement(v), "infCFe") : nullptr;
    xmlNodePtr craiz = c ? xmlDocGetRootElement(c) : nullptr;
    xmlNodePtr cinf = craiz ? filho(craiz, "infCFe") : nullptr;
    if (!vinf || !cinf || xmlStrcmp(craiz->name, BAD_CAST "CFeCanc") || !filho(cinf, "ide")) {
        if (v) xmlFreeDoc(v);
        if (c) xmlFreeDoc(c);
        return e;
    }
    xmlNodePtr vide = filho(vinf, "ide"), vemit = filho(vinf, "emit");
    // A cancellation takes its number from the same counter as the sales: after sale 42 it is
    // coupon 43.
    const int nCFe = estado.value(QStringLiteral("ultimoNCFe")).toInt() % 999999 + 1;
    estado[QStringLiteral("ultimoNCFe")] = nCFe;
    const int serie = estado.value(QStringLiteral("serie")).toInt();
    const QDateTime agora = QDateTime::currentDateTime();
    const int cNF = static_cast<int>(QRandomGenerator::global()->bounded(1000000));
    const QString cnpj = texto(vemit, "CNPJ");
    const QString base = QStringLiteral("35") + agora.toString(QStringLiteral("yyMM")) + cnpj + QStringLiteral("59") +
                         zeros(serie, 9) + zeros(nCFe, 6) + zeros(cNF, 6);
    const int dv = digitoChave(base);
    e.chave = base + QString::number(dv);
    xmlNodePtr cide = filho(cinf, "ide");
    // These two, placed before ide, are the date and time of the sale being cancelled. The ones
    // put inside ide below are those of the cancellation itself.
    xmlAddPrevSibling(cide, novo("dEmi", texto(vide, "dEmi")));
    xmlAddPrevSibling(cide, novo("hEmi", texto(vide, "hEmi")));
    xmlNodePtr primeiro = cide->children;
    const std::pair<const char *, QString> ides[] = {
        {"cUF", QStringLiteral("35")}, {"cNF", zeros(cNF, 6)}, {"mod", QStringLiteral("59")}, {"nserieSAT", zeros(serie, 9)},
        {"nCFe", zeros(nCFe, 6)}, {"dEmi", agora.toString(QStringLiteral("yyyyMMdd"))},
        {"hEmi", agora.toString(QStringLiteral("HHmmss"))}, {"cDV", QString::number(dv)},
    };
    for (const auto &[nome, valor] : ides)
        xmlAddPrevSibling(primeiro, novo(nome, valor));
    xmlNodePtr cemit = filho(cinf, "emit");
    // Copied into the form's document, as a node linked straight from the sale would belong to two
    // trees. The tax regime elements are taken out of the copy, so the sale is not touched.
    xmlNodePtr copia = xmlDocCopyNode(vemit, c, 1);
    for (const char *fora : {"cRegTrib", "cRegTribISSQN", "indRatISSQN"})
        if (xmlNodePtr n = filho(copia, fora)) {
            xmlUnlinkNode(n);
            xmlFreeNode(n);
        }
    // Replacing a node just unlinks the old one, which has then to be freed by hand.
    xmlReplaceNode(cemit, copia);
    xmlFreeNode(cemit);
    xmlNodePtr cdest = filho(cinf, "dest");
    xmlNodePtr vdest = filho(vinf, "dest");
    // The buyer is copied when the form has an empty dest and the sale names one; a dest the
    // program filled stays as sent. The name is dropped, leaving the document.
    if (cdest && vdest && !cdest->children && vdest->children) {
        xmlNodePtr d = xmlDocCopyNode(vdest, c, 1);
        if (xmlNodePtr nome = filho(d, "xNome")) {
            xmlUnlinkNode(nome);
            xmlFreeNode(nome);
        }
        xmlReplaceNode(cdest, d);
        xmlFreeNode(cdest);
    }
    // The total is copied as text from the sale, not calculated again, so the two coupons agree to
    // the last digit.
    e.valor = texto(filho(vinf, "total"), "vCFe");
    if (xmlNodePtr t = filho(cinf, "total"))
        xmlAddChild(t, novo("vCFe", e.valor));
    e.timeStamp = agora.toString(QStringLiteral("yyyyMMddHHmmss"));
    // The same text as for a sale, but the place of the buyer document is left empty, even when
    // the sale had one. It is empty in the answer as well.
    e.qr = assinarQR((e.chave + QLatin1Char('|') + e.timeStamp + QLatin1Char('|') + e.valor + QLatin1Char('|')).toUtf8());
    inserirApos(filho(cinf, "ide"), {"signAC"}, novo("assinaturaQRCODE", e.qr));
    // Read before it is removed, then set again after versao and Id, which fixes the order of the
    // attributes in the written XML.
    const QString chCanc = QString::fromUtf8(reinterpret_cast<const char *>(xmlGetProp(cinf, BAD_CAST "chCanc")));
    xmlUnsetProp(cinf, BAD_CAST "chCanc");
    const QString versao = QString::fromUtf8(reinterpret_cast<const char *>(xmlGetProp(vinf, BAD_CAST "versao")));
    xmlSetProp(cinf, BAD_CAST "versao", BAD_CAST versao.toUtf8().constData());
    const QString id = QStringLiteral("CFe") + e.chave;
    xmlSetProp(cinf, BAD_CAST "Id", BAD_CAST id.toUtf8().constData());
    xmlSetProp(cinf, BAD_CAST "chCanc", BAD_CAST chCanc.toUtf8().constData());
    if (assinar(c, cinf, id))
        e.xml = serializar(c);
    xmlFreeDoc(v);
    xmlFreeDoc(c);
    return e;
}

QString decodificarDados(const char *dados)
{
    // The program's bytes are read as UTF-8 whatever the codificacao knob says, as that one rules
    // the answers. Null is taken as an empty text, which then fails to parse and is refused as
    // invalid data.
    return QString::fromUtf8(dados ? dados : "");
}

// After a sale or a cancellation was registered: the knob that loses its answer.
const char *depoisDeRegistrar(const Chamada &c, const QString &resposta)
{
    // Runs after the state was saved, so in all these modes the coupon exists and its true answer
    // can be had with ConsultarNumeroSessao. "travar" still gives the right answer once released,
    // "falhar" gives 06099 or 07099, and "embaralhar" gives a piece from the middle of the answer
    // behind some noise.
    const QString modo = c.knobs.value(QStringLiteral("depois_de_registrar")).toString();
    if (modo == QLatin1String("travar")) {
        esperarLiberacao();
    } else if (modo == QLatin1String("falhar")) {
        return responder(c, ajustarSessao(c, c.sessao) + QStringLiteral("|") + c.prefixo + QStringLiteral("099|0000|Erro desconhecido.||"));
    } else if (modo == QLatin1String("embaralhar")) {
        return responder(c, QStringLiteral("#@!%&*") + resposta.mid(resposta.size() / 2, 20));
    }
    return responder(c, resposta);
}

} // namespace

// ---------------------------------------------------------------------------------------------------

SATSIM_EXPORT const char *AtivarSAT(int numeroSessao, int subComando, const char *codigoDeAtivacao, const char *CNPJ, int cUF)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Chamada c;
    // Opens the call by hand instead of through abrir, as there is no earlier code to check. The
    // delay, the hang and the forced codes therefore do not act on an activation, while
    // outra_sessao and codificacao do.
    t_pasta = pastaDoAmbiente();
    c.funcao = QStringLiteral("AtivarSAT");
    c.sessao = numeroSessao;
    c.prefixo = QStringLiteral("04");
    c.knobs = lerJson("knobs.json");
    c.estado = estadoInicial();
    registrarChamada(c.funcao, numeroSessao);
    // the arguments, for the tests that check what the program sent
    registrarArgumentos(QStringLiteral("AtivarSAT;%1;%2;%3").arg(subComando).arg(QString::fromLatin1(CNPJ ? CNPJ : "")).arg(cUF));
    // activation takes the code the taxpayer chooses
    c.estado[QStringLiteral("codigoHash")] = hash(codigoDeAtivacao);
    c.estado[QStringLiteral("ativado")] = true;
    const QString r = ajustarSessao(c, numeroSessao) + QStringLiteral("|04000|Ativado corretamente|||CSR");
    return concluir(c, numeroSessao, r);
}

SATSIM_EXPORT const char *ComunicarCertificadoICPBRASIL(int numeroSessao, const char *codigoDeAtivacao, const char *)
{
    // The certificate itself is neither checked nor kept.
    return simples("ComunicarCertificadoICPBRASIL", "05", numeroSessao, codigoDeAtivacao, true,
                   QStringLiteral("Certificado transmitido com sucesso"));
}

SATSIM_EXPORT const char *EnviarDadosVenda(int numeroSessao, const char *codigoDeAtivacao, const char *dadosVenda)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Chamada c;
    if (const char *r = abrir(c, "EnviarDadosVenda", "06", numeroSessao, codigoDeAtivacao, true))
        return r;
    const QString s = ajustarSessao(c, numeroSessao);
    // The key must be there before completarVenda, which signs twice with it.
    garantirCertificado();
    QByteArray dados = decodificarDados(dadosVenda).toUtf8();
    // a device that issues its coupon with another price than it was sent
    if (const QString trocado = c.knobs.value(QStringLiteral("valor_unitario_trocado")).toString(); !trocado.isEmpty()) {
        // The tag is 8 bytes long, so the price begins at a + 8 and has b - a - 8 bytes. It is
        // changed in the form, before the coupon is made, so the item, the taxes, the totals and
        // the QR signature all agree with the other price.
        const qsizetype a = dados.indexOf("<vUnCom>"), b = dados.indexOf("</vUnCom>");
        if (a >= 0 && b > a)
            dados.replace(a + 8, b - a - 8, trocado.toLatin1());
    }
    const Emitido e = completarVenda(dados, c.estado);
    // A signature that failed ends here too, as it leaves the xml empty.
    if (e.xml.isEmpty()) {
        const QString r = s + QStringLiteral("|06010|1999|Erro de validação do conteúdo.||");
        return concluir(c, numeroSessao, r);
    }
    // a device that answers with the coupon it issued before (its registration is this one's)
    const bool anterior = c.knobs.value(QStringLiteral("responder_anterior")).toBool() &&
                          !c.estado.value(QStringLiteral("ultimaVenda")).toString().isEmpty();
    // Just the XML and the key are of the earlier coupon; time, value, buyer and QR signature in
    // the same answer are of the new one. With no earlier sale the knob has no effect.
    const QString xmlResposta = anterior ? c.estado.value(QStringLiteral("ultimaVenda")).toString()
                                         : QString::fromLatin1(e.xml.toBase64());
    const QString chaveResposta = anterior ? c.estado.value(QStringLiteral("ultimaChave")).toString() : e.chave;
    // Built with the true session number, as this is the text kept for later queries. After the
    // message come two empty fields, so the XML is field 6 and the QR signature field 12.
    const QString r = QString::number(numeroSessao) + QStringLiteral("|06000|0000|Emitido com sucesso + conteúdo notas.|||") +
                      xmlResposta + QLatin1Char('|') + e.timeStamp + QLatin1Char('|') +
                      QString::number(c.estado.value(QStringLiteral("ultimoNCFe")).toInt()) + QStringLiteral("|CFe") +
                      chaveResposta + QLatin1Char('|') + e.valor + QLatin1Char('|') + e.cpf + QLatin1Char('|') + e.qr;
    // Only now does the new coupon become the last one: the responder_anterior knob above still
    // needed the one before. ultimaVenda keeps the whole signed XML, from which a cancellation is
    // built.
    c.estado[QStringLiteral("ultimaChave")] = e.chave;
    c.estado[QStringLiteral("ultimaVenda")] = QString::fromLatin1(e.xml.toBase64());
    c.estado[QStringLiteral("ultimaCancelada")] = false;
    c.estado[QStringLiteral("ultimaSessaoFiscal")] = numeroSessao;
    c.estado[QStringLiteral("registros")] = c.estado.value(QStringLiteral("registros")).toInt() + 1;
    guardarSessao(c.estado, numeroSessao, r);
    // Saved before the answer can be lost on purpose, so the sale stands whatever the program gets
    // to hear.
    gravarJson("estado.json", c.estado);
    QString enviada = r;
    if (s != QString::number(numeroSessao))
        enviada = s + r.mid(r.indexOf(QLatin1Char('|')));
    return depoisDeRegistrar(c, enviada);
}

SATSIM_EXPORT const char *CancelarUltimaVenda(int numeroSessao, const char *codigoDeAtivacao, const char *chave,
                                              const char *dadosCancelamento)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Chamada c;
    if (const char *r = abrir(c, "CancelarUltimaVenda", "07", numeroSessao, codigoDeAtivacao, true))
        return r;
    const QString s = ajustarSessao(c, numeroSessao);
    const QString ultima = c.estado.value(QStringLiteral("ultimaChave")).toString();
    // The key must come with its "CFe" prefix and be exactly that of the last sale. A second
    // cancellation of the same sale is refused too, until a new sale clears ultimaCancelada.
    if (ultima.isEmpty() || QString::fromLatin1(chave ? chave : "") != QStringLiteral("CFe") + ultima ||
        c.estado.value(QStringLiteral("ultimaCancelada")).toBool()) {
        const QString r = s + QStringLiteral("|07007|1218|Chave de acesso não corresponde ao último CF-e emitido ou ele já foi cancelado.||");
        return concluir(c, numeroSessao, r);
    }
    garantirCertificado();
    Emitido e = completarCancelamento(QByteArray::fromBase64(c.estado.value(QStringLiteral("ultimaVenda")).toString().toLatin1()),
                                      decodificarDados(dadosCancelamento).toUtf8(), c.estado);
    // Positions 31 to 36 of the key are the coupon number, replaced here by 999999. It is done on
    // the signed text, so the signature no longer matches infCFe; a program that checks it first
    // stops there, before comparing chCanc.
    if (c.knobs.value(QStringLiteral("cancelamento_de_outro")).toBool())
        e.xml.replace(("chCanc=\"CFe" + ultima).toUtf8(), ("chCanc=\"CFe" + ultima.left(31) + QStringLiteral("999999") + ultima.mid(37)).toUtf8());
    if (e.xml.isEmpty()) {
        const QString r = s + QStringLiteral("|07010|1999|Erro de validação do conteúdo.||");
        return concluir(c, numeroSessao, r);
    }
    // Unlike the answer to a sale there is no coupon number field: the key is field 8 right after
    // the time, the value field 9, the empty buyer field 10 and the QR signature field 11.
    const QString r = QString::number(numeroSessao) + QStringLiteral("|07000|0000|Cupom cancelado com sucesso + conteúdo CF-eSAT cancelado.|||") +
                      QString::fromLatin1(e.xml.toBase64()) + QLatin1Char('|') + e.timeStamp + QStringLiteral("|CFe") +
                      e.chave + QLatin1Char('|') + e.valor + QStringLiteral("||") + e.qr;
    // ultimaChave stays that of the cancelled sale, so trying again gets 07007 and not the key of
    // the cancellation.
    c.estado[QStringLiteral("ultimaCancelada")] = true;
    c.estado[QStringLiteral("ultimaSessaoFiscal")] = numeroSessao;
    guardarSessao(c.estado, numeroSessao, r);
    gravarJson("estado.json", c.estado);
    QString enviada = r;
    if (s != QString::number(numeroSessao))
        enviada = s + r.mid(r.indexOf(QLatin1Char('|')));
    return depoisDeRegistrar(c, enviada);
}

SATSIM_EXPORT const char *ConsultarSAT(int numeroSessao)
{
    // Asks for no code, so it answers even while the device is locked by wrong ones.
    return simples("ConsultarSAT", "08", numeroSessao, nullptr, false, QStringLiteral("SAT em operação"));
}

SATSIM_EXPORT const char *TesteFimAFim(int numeroSessao, const char *codigoDeAtivacao, const char *dadosVenda)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Chamada c;
    if (const char *r = abrir(c, "TesteFimAFim", "09", numeroSessao, codigoDeAtivacao, true))
        return r;
    garantirCertificado();
    QJsonObject copiaEstado = c.estado; // a test issues no coupon
    // The number advances in the copy, which is thrown away, so the next sale gets the number it
    // would have had. The answer is kept as for other commands, with "0" where a sale gives its
    // number.
    const Emitido e = completarVenda(decodificarDados(dadosVenda).toUtf8(), copiaEstado);
    const QString s = ajustarSessao(c, numeroSessao);
    const QString r = e.xml.isEmpty() ? s + QStringLiteral("|09010|Erro de validação do conteúdo.||")
                                      : s + QStringLiteral("|09000|Emitido com sucesso|||") + QString::fromLatin1(e.xml.toBase64()) +
                                            QLatin1Char('|') + e.timeStamp + QStringLiteral("|0|CFe") + e.chave;
    return concluir(c, numeroSessao, r);
}

SATSIM_EXPORT const char *ConsultarStatusOperacional(int numeroSessao, const char *codigoDeAtivacao)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Chamada c;
    if (const char *r = abrir(c, "ConsultarStatusOperacional", "10", numeroSessao, codigoDeAtivacao, true))
        return r;
    const QDateTime agora = QDateTime::currentDateTime();
    const QString dh = agora.toString(QStringLiteral("yyyyMMddHHmmss"));
    QString dhCFe = c.knobs.value(QStringLiteral("dh_cfe_antigo")).toBool() ? QStringLiteral("20150101000000") : dh;
    // Comes second, so dh_cfe_dias wins when both knobs are set.
    if (c.knobs.contains(QStringLiteral("dh_cfe_dias")))
        dhCFe = agora.addDays(-c.knobs.value(QStringLiteral("dh_cfe_dias")).toInt()).toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString ultimo = c.estado.value(QStringLiteral("ultimaChave")).toString();
    // The order is the layout: 28 fields, 0 to 27. Before any sale, field 20 is "0" while field 22
    // is empty.
    QStringList f = {ajustarSessao(c, numeroSessao), QStringLiteral("10000"), QStringLiteral("Resposta com Sucesso."),
                     QString(), QString(), QString::number(c.estado.value(QStringLiteral("serie")).toInt()),
                     QStringLiteral("DHCP"), QStringLiteral("192.168.0.50"),
                     c.knobs.value(QStringLiteral("mac_vazio")).toBool() ? QString() : QStringLiteral("00:11:22:33:44:55"),
                     QStringLiteral("255.255.255.0"), QStringLiteral("192.168.0.1"), QStringLiteral("8.8.8.8"),
                     QStringLiteral("8.8.4.4"), QStringLiteral("CONECTADO"), QStringLiteral("ALTO"),
                     QStringLiteral("4 GB"), QStringLiteral("12 MB"), dh, QStringLiteral("01.00.00"),
                     c.knobs.contains(QStringLiteral("ver_layout")) ? c.knobs.value(QStringLiteral("ver_layout")).toString()
                                                                     : QStringLiteral("00.08"), ultimo.isEmpty() ? QStringLiteral("0") : ultimo,
                     QStringLiteral("000000000000000000000000000000000000000000000"), ultimo,
                     dhCFe, dh, QStringLiteral("20240101000000"), QStringLiteral("20290101000000"), QStringLiteral("0")};
    // Leaves out the second mention of the last key, so the last transmission moves from field 23
    // to 22 and those after it move too. A reader must look at the number of fields before taking
    // dates by position.
    if (c.knobs.value(QStringLiteral("campos_status")).toInt() == 27)
        f.removeAt(22);
    const QString r = f.join(QLatin1Char('|'));
    return concluir(c, numeroSessao, r);
}

SATSIM_EXPORT const char *ConsultarNumeroSessao(int numeroSessao, const char *codigoDeAtivacao, int cNumeroDeSessao)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Chamada c;
    if (const char *r = abrir(c, "ConsultarNumeroSessao", "11", numeroSessao, codigoDeAtivacao, true))
        return r;
    const QJsonArray s = c.estado.value(QStringLiteral("sessoes")).toArray();
    // From the newest back, so a session number used again gives its latest answer. The answer
    // goes out as it was kept, with the number of the session asked for and not that of this
    // query. Queries are not kept themselves, so repeating them does not push sales out of the
    // 100.
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QJsonObject o = s[i].toObject();
        if (o.value(QStringLiteral("n")).toInt() == cNumeroDeSessao)
            return responder(c, o.value(QStringLiteral("r")).toString());
    }
    return responder(c, ajustarSessao(c, numeroSessao) + QStringLiteral("|11003|Sessão não existe||"));
}

SATSIM_EXPORT const char *ConfigurarInterfaceDeRede(int numeroSessao, const char *codigoDeAtivacao, const char *dados)
{
    // The XML spans lines: logged as base64 to keep one line a call.
    registrarArgumentos(QStringLiteral("ConfigurarInterfaceDeRede;") + QString::fromLatin1(QByteArray(dados ? dados : "").toBase64()));
    // The arguments are logged before the code is checked, so a refused configuration is in
    // argumentos.log too.
    return simples("ConfigurarInterfaceDeRede", "12", numeroSessao, codigoDeAtivacao, true,
                   QStringLiteral("Rede Configurada com Sucesso"));
}

SATSIM_EXPORT const char *AssociarAssinatura(int numeroSessao, const char *codigoDeAtivacao, const char *CNPJvalue,
                                             const char *assinaturaCNPJs)
{
    {
        // The block ends before simples is called, which takes the same mutex: still holding it
        // would deadlock. The folder is set here because abrir, which normally does it, runs
        // inside simples.
        std::lock_guard<std::mutex> lock(g_mutex);
        t_pasta = pastaDoAmbiente();
        registrarArgumentos(QStringLiteral("AssociarAssinatura;%1;%2")
                                .arg(QString::fromLatin1(CNPJvalue ? CNPJvalue : ""),
                                     QString::fromLatin1(assinaturaCNPJs ? assinaturaCNPJs : "")));
    }
    return simples("AssociarAssinatura", "13", numeroSessao, codigoDeAtivacao, true,
                   QStringLiteral("Assinatura do AC Registrada"));
}

SATSIM_EXPORT const char *AtualizarSoftwareSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    // Just answers: the version in the status answer stays the same.
    return simples("AtualizarSoftwareSAT", "14", numeroSessao, codigoDeAtivacao, true,
                   QStringLiteral("Software atualizado com sucesso"));
}

SATSIM_EXPORT const char *ExtrairLogs(int numeroSessao, const char *codigoDeAtivacao)
{
    t_pasta = pastaDoAmbiente();
    QFile f(arquivo("chamadas.log"));
    // Read before simples logs this call, so the log returned does not hold the line of its own
    // extraction. With no log yet, the last field is empty.
    QByteArray log = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    return simples("ExtrairLogs", "15", numeroSessao, codigoDeAtivacao, true, QStringLiteral("Transferência completa"),
                   QStringLiteral("|") + QString::fromLatin1(log.toBase64()));
}

SATSIM_EXPORT const char *BloquearSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    // Answers without locking anything: bloqueadoAte belongs to the wrong-code count, and the
    // calls after this one go on as before.
    return simples("BloquearSAT", "16", numeroSessao, codigoDeAtivacao, true,
                   QStringLiteral("Equipamento SAT será bloqueado."));
}

SATSIM_EXPORT const char *DesbloquearSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    // Needs the code like the others, so during a lock from wrong codes it gets 17097 and does not
    // lift it.
    return simples("DesbloquearSAT", "17", numeroSessao, codigoDeAtivacao, true,
                   QStringLiteral("Equipamento SAT será desbloqueado."));
}

SATSIM_EXPORT const char *TrocarCodigoDeAtivacao(int numeroSessao, const char *codigoDeAtivacao, int opcao,
                                                 const char *novoCodigo, const char *confNovoCodigo)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Chamada c;
    Q_UNUSED(opcao);
    if (const char *r = abrir(c, "TrocarCodigoDeAtivacao", "18", numeroSessao, codigoDeAtivacao, true))
        return r;
    const QString s = ajustarSessao(c, numeroSessao);
    QString r;
    // abrir has already checked the current code. The new one must be the same in both arguments
    // and have at least 8 bytes; null counts as empty and is refused. On a refusal the old code
    // stays valid.
    if (QByteArray(novoCodigo ? novoCodigo : "") != QByteArray(confNovoCodigo ? confNovoCodigo : "") ||
        QByteArray(novoCodigo ? novoCodigo : "").size() < 8) {
        r = s + QStringLiteral("|18002|Código de ativação novo inválido.||");
    } else {
        c.estado[QStringLiteral("codigoHash")] = hash(novoCodigo);
        r = s + QStringLiteral("|18000|Código de ativação alterado com sucesso.||");
    }
    return concluir(c, numeroSessao, r);
}

SATSIM_EXPORT const char *ConsultarUltimaSessaoFiscal(int numeroSessao, const char *codigoDeAtivacao)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Chamada c;
    if (const char *r = abrir(c, "ConsultarUltimaSessaoFiscal", "19", numeroSessao, codigoDeAtivacao, true))
        return r;
    // The session of the last sale or cancellation that was registered; refused ones do not change
    // it. Before any there is -1, the loop is skipped and the answer is 11003, as it is when that
    // session has already left the last 100. A program that lost the answer to a sale can get it
    // back here without knowing its number.
    const int ultima = c.estado.value(QStringLiteral("ultimaSessaoFiscal")).toInt(-1);
    const QJsonArray s = c.estado.value(QStringLiteral("sessoes")).toArray();
    for (qsizetype i = s.size() - 1; i >= 0 && ultima >= 0; --i) {
        const QJsonObject o = s[i].toObject();
        if (o.value(QStringLiteral("n")).toInt() == ultima)
            return responder(c, o.value(QStringLiteral("r")).toString());
    }
    return responder(c, ajustarSessao(c, numeroSessao) + QStringLiteral("|11003|Sessão não existe||"));
}
