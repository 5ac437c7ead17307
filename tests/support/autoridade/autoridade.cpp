/*
 * Answers over HTTPS, as a tax authority would, the requests that a fiscal client sends, so that
 * tests can run whole exchanges. Each request goes through Impl::responder, which unpacks the
 * message, recognises its service, takes at most one script queued for that service, builds the
 * answer and records the request; CT-e, MDF-e and distribution messages are passed on to their own
 * modules. Documents, batches, events and voided ranges stay in Impl, so what one request stores
 * changes the answer to a later one. The lists and maps shared by the handler and the test are
 * guarded by one mutex, which the helpers of Impl expect to be held already. start() must come
 * before baseUrl() and escreverTabela(), and a script must be queued before the request it is
 * meant for.
 */
#include "support/autoridade/autoridade.h"
#include "support/autoridade/autoridade_cte.h"

#include <QDir>

#include "fiscal/framework/ssl/dfessl.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <openssl/ssl.h>
#include <zlib.h>

#include <algorithm>
#include <deque>
#include <stdexcept>

namespace qvrtest {

namespace {

// Finds the first element named tag at or after de by plain text search and returns it whole, from
// its opening to its closing tag. The result is empty when there is no such element or no closing
// tag. The element ends at the first closing tag of that name, so a tag nested in itself would be
// cut short. Names with a namespace prefix are not matched.
QByteArray elemento(const QByteArray &x, const QByteArray &tag, qsizetype de = 0)
{
    qsizetype p = de;
    for (;;) {
        p = x.indexOf("<" + tag, p);
        if (p < 0)
            return QByteArray();
        const qsizetype q = p + 1 + tag.size();
        // The character after the name tells a full match from a longer name: a search for
        // nfeDadosMsg must not stop at nfeDadosMsgZip. At the end of the text a null character
        // stands in, which matches none of the accepted ones.
        const char c = q < x.size() ? x[q] : '\0';
        if (c == '>' || c == ' ' || c == '/')
            break;
        // Steps past this '<'; without it indexOf would return the same place for ever.
        ++p;
    }
    const QByteArray fecha = "</" + tag + ">";
    const qsizetype f = x.indexOf(fecha, p);
    return f < 0 ? QByteArray() : x.mid(p, f + fecha.size() - p);
}

// Text between the opening and closing tags of the first such element. A missing element and an
// empty one both give an empty array, so callers cannot tell them apart.
QByteArray conteudo(const QByteArray &x, const QByteArray &tag)
{
    const QByteArray el = elemento(x, tag);
    if (el.isEmpty())
        return QByteArray();
    const qsizetype gt = el.indexOf('>');
    // Besides the name, the closing tag has three characters: "</" and ">". For <mod>55</mod>, 13
    // bytes with the first '>' at 4, the length is 13 - 4 - 1 - 3 - 3 = 2, which gives 55.
    return el.mid(gt + 1, el.size() - gt - 1 - tag.size() - 3);
}

// Unpacks a whole gzip stream held in memory. Truncated or corrupt data gives an empty array and
// not the part that was read, so the caller sees it as a message with no content.
QByteArray gunzip(const QByteArray &dados)
{
    z_stream z{};
    // 31 is zlib's largest window, 15, plus 16, which tells it to expect a gzip header and trailer
    // instead of a zlib one.
    if (inflateInit2(&z, 31) != Z_OK)
        return QByteArray();
    QByteArray saida;
    char buf[65536];
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData()));
    z.avail_in = static_cast<uInt>(dados.size());
    int r = Z_OK;
    // Each turn offers a fresh 64 KiB buffer and inflate goes on from where it stopped. The loop
    // ends on Z_STREAM_END or on an error; input that runs out early ends it too, because a call
    // that makes no progress returns Z_BUF_ERROR.
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buf);
        z.avail_out = sizeof buf;
        r = inflate(&z, Z_NO_FLUSH);
        // avail_out is what was left unused, so the difference is what this turn wrote; the last
        // turn seldom fills the buffer.
        saida.append(buf, static_cast<qsizetype>(sizeof buf - z.avail_out));
    }
    inflateEnd(&z);
    return r == Z_STREAM_END ? saida : QByteArray();
}

// Current time at the fixed offset -03:00, computed from UTC so that the time zone of the machine
// running the tests has no effect. 12:00:00 UTC comes out as 09:00:00-03:00.
QByteArray agora()
{
    return QDateTime::currentDateTimeUtc().addSecs(-3 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
        + "-03:00";
}

QByteArray escapar(const QByteArray &s)
{
    // The ampersand has to go first: done last, it would turn the &lt; just written into &amp;lt;.
    QByteArray r = s;
    r.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    return r;
}

// A document held by the authority, stored under its key. The default status is 100; a scripted
// outcome may store another one and a registered cancellation turns it into 101. envios is 1 when
// the document is first stored by a submission and grows with each repeat answered 204; a document
// put in by registrarAutorizada starts at 0.
struct Documento {
    QString chave, cnpj, nProt, digVal, dhRecbto;
    int modelo = 0, serie = 0, numero = 0;
    int cStat = 100;
    QByteArray xMotivo = "Autorizado o uso da NF-e";
    int envios = 0;
};

// An event that was accepted. Both the element as it was sent and the answer to it are kept, since
// a later query returns the two side by side in a procEventoNFe.
struct EventoRegistrado {
    QByteArray tpEvento, digest, nProt, dhRegEvento, evento, retEvento;
    int nSeq = 0;
};

// The envelope schema of each event type.
const char *esquemaDoEvento(const QByteArray &tp)
{
    static const std::map<QByteArray, const char *> m = {
        {"110110", "envCCe_v1.00.xsd"},
        {"110111", "envEventoCancNFe_v1.00.xsd"},
        {"110112", "envEventoCancSubst_v1.00.xsd"},
        {"110130", "envEventoEntregaNFe_v1.00.xsd"},
        {"110131", "envEventoCancEntregaNFe_v1.00.xsd"},
        {"110140", "envEPEC_v1.00.xsd"},
        {"110150", "envEventoAtorInteressado_v1.00.xsd"},
        {"111500", "envPProrrogNFe_v1.0.xsd"},
        {"111501", "envPProrrogNFe_v1.0.xsd"},
        {"111502", "envCancelPProrrogNFe_v1.0.xsd"},
        {"111503", "envCancelPProrrogNFe_v1.0.xsd"},
        {"210200", "envConfRecebto_v1.00.xsd"},
        {"210210", "envConfRecebto_v1.00.xsd"},
        {"210220", "envConfRecebto_v1.00.xsd"},
        {"210240", "envConfRecebto_v1.00.xsd"},
    };
    // An unknown type gives a null pointer, which receberEventos answers like a schema failure.
    auto it = m.find(tp);
    return it == m.end() ? nullptr : it->second;
}

// An asynchronous batch waiting under its receipt number. Its protocols are already final when it
// is stored; processando is how many queries will still be told that the batch is being processed
// before they are handed over.
struct Lote {
    QStringList chaves;
    QByteArray protocolos;
    int processando = 0;
};

} // namespace

// State that outlives single requests, with the steps that work on it. responder takes the mutex
// once for the whole request and the other methods here run under that lock; std::mutex is not
// recursive, so none of them may lock again or call a public method that does.
struct AutoridadeFiscal::Impl {
    TestCerts certs;
    QString schemas, csc, idCSC;
    std::unique_ptr<HttpsStandin> servidor;
    // Mutable so that the const query methods can lock it.
    mutable std::mutex mutex;
    // Scripts in the order they were queued; tomar removes each one as it is used.
    std::deque<Roteiro> roteiros;
    // Grows and is cleared together with chegadas: index i in both is the same request.
    std::vector<PedidoRecebido> pedidos;
    std::vector<std::chrono::steady_clock::time_point> chegadas; // of each request in `pedidos`
    std::map<QString, Documento> documentos;
    std::map<QString, Lote> lotes;
    std::map<QString, std::vector<EventoRegistrado>> eventos; // by key
    std::map<QString, QString> eventosMisturados;             // key -> the other key whose events its query carries
    std::map<QString, QString> consultasTrocadas;             // key -> the other key its query is answered as
    // A single counter for protocols and receipts alike, raised before use, so the numbers made
    // from it do not repeat between documents, events, voidings and batches.
    qint64 contador = 0;
    // Checks schemas and verifies signatures; it is given no certificate of its own, unlike
    // assinador.
    std::unique_ptr<TDFeSSL> ssl;
    std::unique_ptr<TDFeSSL> assinador; // the authority's own key, for the protocols it signs
    std::unique_ptr<AutoridadeDFe> dfe;
    std::unique_ptr<AutoridadeCTe> cte;
    std::unique_ptr<AutoridadeMDFe> mdfe;
    QString pastaTemporaria;

    // The protocol with the tags' attributes in single quotes, signed with the server's key.
    QByteArray assinarProtocolo(const QByteArray &prot)
    {
        // Takes the output of protocolo with its double quotes, signs it, and only then changes
        // the quotes. The signature covers the canonical form of infProt, where attributes are
        // written in double quotes whatever the source used, so it still holds afterwards.
        QByteArray p = prot;
        // Once in the answer, protNFe inherits the namespace from its parent; here it stands alone
        // and has to declare it, otherwise the digest would be taken over elements in no
        // namespace.
        p.replace("<protNFe versao=", "<protNFe xmlns=\"" + kNsNFeAutoridade + "\" versao=");
        const QByteArray assinado = assinador->Assinar(AnsiString(p), QStringLiteral("protNFe"), QStringLiteral("infProt")).bytes();
        // Drops whatever the signer put before the element, such as an XML declaration, since the
        // result goes inside another document.
        QByteArray r = assinado.mid(assinado.indexOf("<protNFe"));
        // End of the opening tag of infProt. Quotes are changed only up to here, which covers the
        // attributes of protNFe and infProt and leaves the contents and the signature block as
        // they were.
        const qsizetype fimTag = r.indexOf('>', r.indexOf("<infProt"));
        QByteArray cabeca = r.left(fimTag);
        cabeca.replace('"', '\'');
        return cabeca + r.mid(fimTag);
    }

    // Takes the oldest script queued for this service and removes it, so a script acts on one
    // request only. Scripts of other services keep their places, and r is left untouched when
    // there is none.
    bool tomar(const std::string &servico, Roteiro &r)
    {
        for (auto it = roteiros.begin(); it != roteiros.end(); ++it)
            if (it->servico == servico) {
                r = *it;
                roteiros.erase(it);
                return true;
            }
        return false;
    }

    // Empty for a message that passes, otherwise the first 200 bytes of the validator's text. The
    // callers look only at whether it is empty and answer with a fixed rejection.
    QByteArray validar(const QByteArray &xml, const QString &xsd)
    {
        QString msg;
        if (ssl->Validar(AnsiString(xml), schemas + QLatin1Char('/') + xsd, msg))
            return QByteArray();
        return msg.toUtf8().left(200);
    }

    StandinReply responder(const StandinRequest &req);
    QByteArray receberEventos(const QByteArray &msg, const Roteiro *rot, int &cStat);
    QByteArray inutilizar(const QByteArray &msg, const Roteiro *rot, int &cStat);
    std::map<QByteArray, QByteArray> faixasInutilizadas; // range (infInut Id) -> protocol
    // The registered events of a key as procEventoNFe elements.
    QByteArray procEventos(const QString &chave) const
    {
        // Events come out in the order of their registration; a key with none gives an empty
        // array, which adds nothing to the answer.
        QByteArray r;
        auto it = eventos.find(chave);
        if (it == eventos.end())
            return r;
        for (const EventoRegistrado &e : it->second)
            r += "<procEventoNFe versao=\"1.00\">" + e.evento + e.retEvento + "</procEventoNFe>";
        return r;
    }
    QByteArray autorizar(const QByteArray &nfe, const QByteArray &tpAmbLote, const Roteiro *rot, int &cStat,
                         QByteArray &xMotivo);
    // Builds the protNFe for an accepted document and for a refused one. A refusal passes an empty
    // nProt and digVal, which leaves out the Id attribute and both elements. motivo is inserted as
    // it is, so it has to be valid XML text already.
    QByteArray protocolo(const QString &chave, int cStat, const QByteArray &motivo, const QString &nProt,
                         const QString &digVal, const QString &dh, bool aspasSimples = false) const
    {
        const char q = aspasSimples ? '\'' : '"';
        QByteArray r = QByteArray("<protNFe versao=") + q + "4.00" + q + "><infProt";
        if (!nProt.isEmpty())
            r += QByteArray(" Id=") + q + "ID" + nProt.toLatin1() + q;
        r += "><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic><chNFe>" + chave.toLatin1() + "</chNFe><dhRecbto>"
            + dh.toLatin1() + "</dhRecbto>";
        if (!nProt.isEmpty())
            r += "<nProt>" + nProt.toLatin1() + "</nProt>";
        if (!digVal.isEmpty())
            r += "<digVal>" + digVal.toLatin1() + "</digVal>";
        r += "<cStat>" + QByteArray::number(cStat) + "</cStat><xMotivo>" + motivo + "</xMotivo></infProt></protNFe>";
        return r;
    }
};

// Prepares two signing objects, one to check what arrives and one that holds the authority's key,
// and the modules for the other services. The server itself is made only in start().
AutoridadeFiscal::AutoridadeFiscal(const TestCerts &certs, QString pastaSchemas, QString csc, QString idCSC)
    : d(std::make_unique<Impl>())
{
    d->certs = certs;
    d->schemas = pastaSchemas;
    d->csc = csc;
    d->idCSC = idCSC;
    d->ssl = std::make_unique<TDFeSSL>();
    d->ssl->SetSSLCryptLib(cryOpenSSL);
    d->ssl->SetSSLXmlSignLib(xsLibXml2);

    // a PFX of the server's certificate and key: the authority signs with it
    d->pastaTemporaria = QString::fromStdString(certs.dir);
    const QString pfx = d->pastaTemporaria + QStringLiteral("/autoridade.pfx");
    // The PFX lives in the certificates' folder, so a later instance that uses the same folder
    // finds it there and does not run openssl again.
    if (!QFile::exists(pfx)) {
        QProcess p;
        p.start(QStringLiteral("openssl"),
                {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"),
                 QString::fromStdString(certs.serverCert), QStringLiteral("-inkey"),
                 QString::fromStdString(certs.serverKey), QStringLiteral("-passout"), QStringLiteral("pass:autoridade"),
                 QStringLiteral("-out"), pfx + QStringLiteral(".tmp")});
        p.waitForFinished(60000);
        // openssl writes under the .tmp name and the file takes its final name after the wait, so
        // that the existence test above does not meet one that is still being written.
        // QFile::rename does not overwrite: if the final name exists by now, that file stays.
        QFile::rename(pfx + QStringLiteral(".tmp"), pfx);
    }
    d->assinador = std::make_unique<TDFeSSL>();
    d->assinador->SetSSLCryptLib(cryOpenSSL);
    d->assinador->SetSSLXmlSignLib(xsLibXml2);
    d->assinador->SetArquivoPFX(pfx);
    d->assinador->SetSenha(AnsiString("autoridade"));
    // Gets the csc as well, since this module also answers the csc service.
    d->dfe = std::make_unique<AutoridadeDFe>(pastaSchemas, csc);
    // the CT-e set sits beside the NF-e one
    d->cte = std::make_unique<AutoridadeCTe>(QDir(pastaSchemas).absoluteFilePath(QStringLiteral("../cte-PL_CTe_400")));
    // Found relative to the NF-e schema folder: the sets must be sibling directories with these
    // names.
    d->mdfe = std::make_unique<AutoridadeMDFe>(QDir(pastaSchemas).absoluteFilePath(QStringLiteral("../mdfe-PL_MDFe_300a")));
}

// The object belongs to Impl and ends with it, so the reference must not be kept longer than the
// authority. No lock is taken here.
AutoridadeDFe &AutoridadeFiscal::dfe()
{
    return *d->dfe;
}

AutoridadeCTe &AutoridadeFiscal::cte()
{
    return *d->cte;
}

AutoridadeMDFe &AutoridadeFiscal::mdfe()
{
    return *d->mdfe;
}

AutoridadeFiscal::~AutoridadeFiscal()
{
    // The handler given to the server uses d, so the server has to stop before the members are
    // destroyed.
    stop();
}

// Makes a new server on each call. Documents, scripts and recorded requests live in Impl and not
// in the server, so they survive a stop and a new start.
void AutoridadeFiscal::start(int porta)
{
    StandinOptions o;
    o.certFile = d->certs.serverCert;
    o.keyFile = d->certs.serverKey;
    o.clientCaFile = d->certs.caCert;
    // The subject of the client's certificate is needed later: an authorisation is refused when it
    // does not contain the issuer's CNPJ.
    o.clientCert = ClientCertMode::Required;
    o.minTlsVersion = TLS1_2_VERSION;
    // Connections stay open between requests; a FecharDepois script is the exception, made through
    // closeAfter.
    o.keepAlive = true;
    d->servidor = std::make_unique<HttpsStandin>(o);
    (void)porta;
    // Set before start() so that the first connection already finds it. It captures this, which
    // ties the server's life to that of this object.
    d->servidor->setHandler([this](const StandinRequest &r) { return d->responder(r); });
    d->servidor->start();
}

void AutoridadeFiscal::liberarAtrasados()
{
    // Before start() there is no server and nothing to release.
    if (d->servidor) d->servidor->releaseDelays();
}

// Zero before start(). After stop() the server object is still there, so the count can still be
// read; the next start() puts a new object in its place.
int AutoridadeFiscal::handshakes() const
{
    return d->servidor ? d->servidor->handshakes() : 0;
}

long long AutoridadeFiscal::cpuNs() const
{
    return d->servidor ? d->servidor->cpuNs() : 0;
}

// Stops the server but keeps the object. A test may call it and the destructor calls it again.
void AutoridadeFiscal::stop()
{
    if (d->servidor)
        d->servidor->stop();
}

// Needs start() to have run, since it asks the server for its address.
std::string AutoridadeFiscal::baseUrl() const
{
    return d->servidor->baseUrl();
}

// Copies an endpoint table with its addresses turned to this server, so that the client under test
// reads it like the real one. It needs a started server, and throws when either file cannot be
// opened.
void AutoridadeFiscal::escreverTabela(const QString &tabelaOriginal, const QString &arquivo) const
{
    QFile f(tabelaOriginal);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no endpoint table " + tabelaOriginal.toStdString());
    QByteArray saida;
    const QByteArray base = QByteArray::fromStdString(baseUrl());
    for (QByteArray linha : f.readAll().split('\n')) {
        const qsizetype eq = linha.indexOf('=');
        // Only lines with a name before '=' and an https value are changed; section headers, other
        // values and names starting with URL- are copied as they are. The 8 is the length of the
        // scheme with its slashes. What followed it, host and path, goes after the base, so the
        // original host becomes the first part of the path and shows in the caminho of a recorded
        // request.
        if (eq > 0 && !linha.startsWith("URL-") && linha.mid(eq + 1).trimmed().startsWith("https://"))
            linha = linha.left(eq + 1) + base + "/" + linha.mid(eq + 1 + 8).trimmed();
        saida += linha + "\n";
    }
    QFile o(arquivo);
    if (!o.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + arquivo.toStdString());
    o.write(saida);
}

// Queues a script for the next unscripted request of its service. Two scripts for the same service
// act on two successive requests, in the order they were given.
void AutoridadeFiscal::roteiro(Roteiro r)
{
    std::lock_guard<std::mutex> g(d->mutex);
    d->roteiros.push_back(std::move(r));
}

// Returns a copy taken under the lock, so the test can go through it while new requests arrive.
std::vector<PedidoRecebido> AutoridadeFiscal::pedidos() const
{
    std::lock_guard<std::mutex> g(d->mutex);
    return d->pedidos;
}

int AutoridadeFiscal::pedidosDe(const std::string &servico) const
{
    std::lock_guard<std::mutex> g(d->mutex);
    int n = 0;
    for (const auto &p : d->pedidos)
        n += p.servico == servico ? 1 : 0;
    return n;
}

// Counts requests and not outcomes: one that was rejected, or cut off by a reset, is in the count
// too. A request counts once even if its batch names the key twice.
int AutoridadeFiscal::enviosDaChave(const QString &chave) const
{
    std::lock_guard<std::mutex> g(d->mutex);
    int n = 0;
    // xml is the message after unpacking, so compressed submissions are found as well. The closing
    // quote in the pattern makes the key match whole.
    for (const auto &p : d->pedidos)
        if (p.servico == "autorizacao" && p.xml.contains("Id=\"NFe" + chave.toLatin1() + "\""))
            ++n;
    return n;
}

// Both lists are emptied together to keep their indexes aligned. Documents, events, batches and
// queued scripts stay.
void AutoridadeFiscal::limparPedidos()
{
    std::lock_guard<std::mutex> g(d->mutex);
    d->pedidos.clear();
    d->chegadas.clear();
}

// Pairs the two lists by index. The times are taken under the same lock that orders the requests,
// so they never go backwards.
std::vector<std::chrono::steady_clock::time_point> AutoridadeFiscal::chegadasDe(const std::string &servico) const
{
    std::lock_guard<std::mutex> g(d->mutex);
    std::vector<std::chrono::steady_clock::time_point> r;
    for (size_t i = 0; i < d->pedidos.size(); ++i)
        if (d->pedidos[i].servico == servico)
            r.push_back(d->chegadas[i]);
    return r;
}

// True for status 100 alone: a cancelled document, 101, or one stored by a script under another
// status is held but does not count here.
bool AutoridadeFiscal::autorizada(const QString &chave) const
{
    std::lock_guard<std::mutex> g(d->mutex);
    auto it = d->documentos.find(chave);
    return it != d->documentos.end() && it->second.cStat == 100;
}

// Keys come sorted, because the map is ordered by key, and not in the order of authorisation.
QStringList AutoridadeFiscal::autorizadas() const
{
    std::lock_guard<std::mutex> g(d->mutex);
    QStringList r;
    for (const auto &[chave, doc] : d->documentos)
        if (doc.cStat == 100)
            r << chave;
    return r;
}

// A query for chave then carries its own events followed by those of outra. It has an effect only
// while chave itself is a held document.
void AutoridadeFiscal::misturarEventos(const QString &chave, const QString &outra)
{
    std::lock_guard<std::mutex> g(d->mutex);
    d->eventosMisturados[chave] = outra;
}

// The key is exchanged before the lookup, so the whole answer, its protocol and events included,
// is about outra; if that one is not held, the answer is 217 under its key.
void AutoridadeFiscal::responderConsultaComoOutra(const QString &chave, const QString &outra)
{
    std::lock_guard<std::mutex> g(d->mutex);
    d->consultasTrocadas[chave] = outra;
}

// Stores a document as authorised with no request, signature or schema check, and nothing is added
// to the recorded requests. The status stays at the default 100, so a later submission of the same
// key gets 204. An entry already under the key is replaced.
void AutoridadeFiscal::registrarAutorizada(const QString &chave, const QString &cnpj, int modelo, int serie, int numero,
                                           const QString &digVal)
{
    std::lock_guard<std::mutex> g(d->mutex);
    Documento doc;
    doc.chave = chave;
    doc.cnpj = cnpj;
    doc.modelo = modelo;
    doc.serie = serie;
    doc.numero = numero;
    doc.digVal = digVal;
    // The fixed prefix 1352 and the counter padded with zeros to 11 digits, 15 digits in all: a
    // counter of 7 gives 1352 followed by 00000000007.
    doc.nProt = QStringLiteral("1352%1").arg(++d->contador, 11, 10, QLatin1Char('0'));
    doc.dhRecbto = QString::fromLatin1(agora());
    d->documentos[chave] = doc;
}

// An event batch: both schemas (the envelope and the type's), each signature, the registration of
// each event by key, type and sequence (573 for a repeated one, 218 for a second cancellation).
QByteArray AutoridadeFiscal::Impl::receberEventos(const QByteArray &msg, const Roteiro *rot, int &cStat)
{
    // Left open inside cOrgao; the lambda below closes it, so each answer of this method has the
    // same beginning.
    const QByteArray cab = "<retEnvEvento xmlns=\"" + kNsNFeAutoridade + "\" versao=\"1.00\"><idLote>" + conteudo(msg, "idLote")
        + "</idLote><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic><cOrgao>";
    // Ends the answer and sets cStat to the status of the batch. The result of each event is
    // inside itens and may differ: a batch answered 128 can hold an event answered 573.
    auto lote = [&](int c, const QByteArray &m, const QByteArray &orgao, const QByteArray &itens = QByteArray()) {
        cStat = c;
        return cab + orgao + "</cOrgao><cStat>" + QByteArray::number(c) + "</cStat><xMotivo>" + m + "</xMotivo>"
            + itens + "</retEnvEvento>";
    };
    // The type of the first event chooses the schema for the whole batch.
    const QByteArray tp = conteudo(msg, "tpEvento");
    const QByteArray orgao0 = conteudo(msg, "cOrgao").isEmpty() ? QByteArray("35") : conteudo(msg, "cOrgao");
    const char *esq = esquemaDoEvento(tp);
    // The esq test must stand before the last validation, which builds a string from that pointer.
    if (!validar(msg, QStringLiteral("envEvento_v1.00.xsd")).isEmpty() || !esq
        || !validar(msg, QString::fromLatin1(esq)).isEmpty())
        return lote(215, "Rejeicao: Falha no esquema XML", orgao0);
    if (conteudo(msg, "tpAmb") == "1")
        return lote(252, "Rejeicao: Ambiente informado diverge do Ambiente de recebimento", orgao0);
    QList<QByteArray> itens;
    qsizetype p = 0;
    int n = 0;
    for (;;) {
        const QByteArray ev = elemento(msg, "evento", p);
        if (ev.isEmpty())
            break;
        // Moves past this event. Looking for it from p and not from the start keeps two identical
        // events apart, so the second is processed too and gets its own answer.
        p = msg.indexOf(ev, p) + ev.size();
        ++n;
        const QByteArray chave = conteudo(ev, "chNFe");
        const QByteArray tpe = conteudo(ev, "tpEvento");
        const int seq = conteudo(ev, "nSeqEvento").toInt();
        const QByteArray orgao = conteudo(ev, "cOrgao");
        const QByteArray digest = conteudo(ev, "DigestValue");
        const QByteArray dh = agora();
        int c = 135;
        QByteArray m = "Evento registrado e vinculado a NF-e";
        QByteArray nProt;
        QString erro;
        // Creates an empty list for a key seen for the first time, which procEventos later shows
        // as nothing. mesmo and cancelamento point into this list, so they may be used only before
        // the push_back below, which can move its contents.
        std::vector<EventoRegistrado> &doChave = eventos[QString::fromLatin1(chave)];
        const EventoRegistrado *mesmo = nullptr;
        const EventoRegistrado *cancelamento = nullptr;
        // Goes through the whole list because two things are looked for: the same type and
        // sequence, and an earlier cancellation.
        for (const EventoRegistrado &r : doChave) {
            if (r.tpEvento == tpe && r.nSeq == seq)
                mesmo = &r;
            if (r.tpEvento == "110111")
                cancelamento = &r;
        }
        // The order of the tests decides the code. After a cancellation with sequence 1, the same
        // one again gives 573, while one with sequence 2 gets past that test and gives 218. A
        // scripted rejection comes after these, so it acts only on a first event that would
        // otherwise have passed them.
        if (!ssl->VerificarAssinatura(AnsiString(ev), erro, QStringLiteral("infEvento"))) {
            c = 297;
            m = "Rejeicao: Assinatura difere do calculado";
        } else if (mesmo) {
            c = 573;
            m = "Rejeicao: Duplicidade de Evento";
        } else if (tpe == "110111" && cancelamento) {
            c = 218;
            m = "Rejeicao: NF-e ja esta cancelada na base de dados da SEFAZ [nProt:" + cancelamento->nProt + "]";
        } else if (rot && rot->tipo == Roteiro::Tipo::Rejeitar && n == 1) {
            c = rot->cStat;
            m = rot->xMotivo.toUtf8();
        } else {
            auto doc = documentos.find(QString::fromLatin1(chave));
            // The protocol is compared only when the document is held here. An event for an
            // unknown key is registered all the same, with 135.
            if (tpe == "110111" && doc != documentos.end() && conteudo(ev, "nProt") != doc->second.nProt.toLatin1()) {
                c = 222;
                m = "Rejeicao: Protocolo de Autorizacao de Uso difere do cadastrado";
            } else {
                // From here on a filled nProt is what marks the event as accepted: it decides on
                // the Id, the nProt element and the storage below.
                nProt = "1352" + QByteArray::number(++contador).rightJustified(11, '0');
                if (tpe == "110111" && doc != documentos.end()) {
                    // The document stays in the map with its protocol, so a query answers 101 for
                    // it and autorizada() turns false.
                    doc->second.cStat = 101;
                    doc->second.xMotivo = "Cancelamento de NF-e homologado";
                }
            }
        }
        QByteArray inf = "<retEvento versao=\"1.00\"><infEvento" + (nProt.isEmpty() ? QByteArray() : " Id=\"ID" + nProt + "\"")
            + "><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic><cOrgao>" + orgao + "</cOrgao><cStat>"
            + QByteArray::number(c) + "</cStat><xMotivo>" + m + "</xMotivo><chNFe>" + chave + "</chNFe><tpEvento>" + tpe
            + "</tpEvento><xEvento>" + conteudo(ev, "descEvento") + "</xEvento><nSeqEvento>" + QByteArray::number(seq)
            + "</nSeqEvento><dhRegEvento>" + dh + "</dhRegEvento>"
            + (nProt.isEmpty() ? QByteArray() : "<nProt>" + nProt + "</nProt>") + "</infEvento></retEvento>";
        // Rejected events are answered but not kept, so the same type and sequence can be sent
        // again and accepted.
        if (!nProt.isEmpty()) {
            EventoRegistrado r;
            r.tpEvento = tpe;
            r.nSeq = seq;
            r.digest = digest;
            r.nProt = nProt;
            r.dhRegEvento = dh;
            // The element exactly as received, signature included, because a query has to give it
            // back unchanged.
            r.evento = ev;
            r.retEvento = inf;
            doChave.push_back(r);
        }
        itens << inf;
    }
    // The answers then no longer follow the order in which the events were sent; each still names
    // its chNFe, tpEvento and nSeqEvento, by which it can be matched.
    if (rot && rot->tipo == Roteiro::Tipo::OrdemInversa)
        std::reverse(itens.begin(), itens.end());
    return lote(128, "Lote de Evento Processado", orgao0, itens.join());
}

// A range voiding: its schema, its signature over infInut, 563 for a range voided before, 241 when a
// number of the range belongs to a document it holds, else 102 with a protocol.
QByteArray AutoridadeFiscal::Impl::inutilizar(const QByteArray &msg, const Roteiro *rot, int &cStat)
{
    const QByteArray inf = elemento(msg, "infInut");
    const QByteArray cuf = conteudo(inf, "cUF");
    // The issuer may be identified by either element; CNPJ wins when it has content.
    const QByteArray doc = conteudo(inf, "CNPJ").isEmpty() ? conteudo(inf, "CPF") : conteudo(inf, "CNPJ");
    const int modelo = conteudo(inf, "mod").toInt();
    const int serie = conteudo(inf, "serie").toInt();
    const int ini = conteudo(inf, "nNFIni").toInt();
    const int fin = conteudo(inf, "nNFFin").toInt();
    const qsizetype pid = inf.indexOf("Id=\"");
    // Takes the value between the quotes, 4 being the length of Id=" before it. This Id is the
    // name under which the range is remembered.
    const QByteArray id = pid < 0 ? QByteArray() : inf.mid(pid + 4, inf.indexOf('"', pid + 4) - pid - 4);
    // Builds the answer for each outcome and sets cStat on the way. Only 102 and 563 repeat the
    // year, issuer and range; the other codes leave them out.
    auto resposta = [&](int c, const QByteArray &m, const QByteArray &nProt = QByteArray()) {
        cStat = c;
        QByteArray r = "<retInutNFe xmlns=\"" + kNsNFeAutoridade + "\" versao=\"4.00\"><infInut"
            + (nProt.isEmpty() ? QByteArray() : " Id=\"ID" + nProt + "\"")
            + "><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic><cStat>" + QByteArray::number(c) + "</cStat><xMotivo>"
            + m + "</xMotivo><cUF>" + (cuf.isEmpty() ? QByteArray("35") : cuf) + "</cUF>";
        if (c == 102 || c == 563) {
            r += "<ano>" + conteudo(inf, "ano") + "</ano>";
            if (!conteudo(inf, "CNPJ").isEmpty())
                r += "<CNPJ>" + conteudo(inf, "CNPJ") + "</CNPJ>";
            // an answer meant for another request names another range
            const int desvio = rot && rot->tipo == Roteiro::Tipo::OutraFaixa ? 1000 : 0;
            // With the OutraFaixa script a request for 10 to 12 is answered as 1010 to 1012.
            r += "<mod>" + conteudo(inf, "mod") + "</mod><serie>" + conteudo(inf, "serie") + "</serie><nNFIni>"
                + QByteArray::number(ini + desvio) + "</nNFIni><nNFFin>" + QByteArray::number(fin + desvio) + "</nNFFin>";
        }
        r += "<dhRecbto>" + agora() + "</dhRecbto>" + (nProt.isEmpty() ? QByteArray() : "<nProt>" + nProt + "</nProt>")
            + "</infInut></retInutNFe>";
        return r;
    };
    QString erro;
    const QString xsd = cuf == "51" ? QStringLiteral("MT_inutNFe_v4.00.xsd") : QStringLiteral("inutNFe_v4.00.xsd");
    if (!validar(msg, xsd).isEmpty())
        return resposta(215, "Rejeicao: Falha no esquema XML");
    if (!ssl->VerificarAssinatura(AnsiString(msg), erro, QStringLiteral("infInut")))
        return resposta(297, "Rejeicao: Assinatura difere do calculado");
    if (conteudo(inf, "tpAmb") == "1")
        return resposta(252, "Rejeicao: Ambiente informado diverge do Ambiente de recebimento");
    if (rot && rot->tipo == Roteiro::Tipo::Rejeitar)
        return resposta(rot->cStat, rot->xMotivo.toUtf8());
    // Comes before the lookups and stores nothing, so the range asked for is still free and a
    // second request for it can be accepted.
    if (rot && rot->tipo == Roteiro::Tipo::OutraFaixa)
        return resposta(102, "Inutilizacao de numero homologado", "1352" + QByteArray::number(++contador).rightJustified(11, '0'));
    // Compares the Id and not the numbers: two ranges that only overlap have different Ids and are
    // not caught here.
    if (faixasInutilizadas.count(id))
        return resposta(563, "Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa de inutilizacao");
    // Both ends belong to the range: for 10 to 12 a document numbered 12 refuses it and one
    // numbered 13 does not. The status of the document does not matter, so a cancelled one also
    // blocks its number.
    for (const auto &[k, d] : documentos)
        if (d.cnpj.toLatin1() == doc && d.modelo == modelo && d.serie == serie && d.numero >= ini && d.numero <= fin)
            return resposta(241, "Rejeicao: Um numero da faixa ja foi utilizado");
    const QByteArray nProt = "1352" + QByteArray::number(++contador).rightJustified(11, '0');
    // Stored only after all the checks have passed, so a refused range can be asked for again.
    faixasInutilizadas[id] = nProt;
    return resposta(102, "Inutilizacao de numero homologado", nProt);
}

// The document's checks and, when it passes, its storage; the protNFe to answer.
QByteArray AutoridadeFiscal::Impl::autorizar(const QByteArray &nfe, const QByteArray &tpAmbLote, const Roteiro *rot,
                                             int &cStat, QByteArray &xMotivo)
{
    const QByteArray inf = elemento(nfe, "infNFe");
    const qsizetype pid = inf.indexOf("Id=\"NFe");
    // Skips the 7 characters of Id="NFe and takes the 44 of the key. With no such Id the key is
    // empty.
    const QString chave = pid >= 0 ? QString::fromLatin1(inf.mid(pid + 7, 44)) : QString();
    const QByteArray ide = elemento(inf, "ide");
    const QByteArray emitente = elemento(inf, "emit");
    const QString cnpj = QString::fromLatin1(conteudo(emitente, "CNPJ"));
    const int modelo = conteudo(ide, "mod").toInt();
    const int serie = conteudo(ide, "serie").toInt();
    const int numero = conteudo(ide, "nNF").toInt();
    const QString digest = QString::fromLatin1(conteudo(nfe, "DigestValue"));
    const QString dh = QString::fromLatin1(agora());
    // Sets both outputs and gives a protocol with no number or digest. None of the paths through
    // it stores the document.
    auto rejeitar = [&](int c, const QByteArray &m) {
        cStat = c;
        xMotivo = m;
        return protocolo(chave, c, m, QString(), QString(), dh);
    };
    if (conteudo(ide, "tpAmb") == "1" || tpAmbLote == "1")
        return rejeitar(252, "Rejeicao: Ambiente informado diverge do Ambiente de recebimento");
    QString msg;
    if (!ssl->VerificarAssinatura(AnsiString(nfe), msg, QStringLiteral("infNFe")))
        return rejeitar(297, "Rejeicao: Assinatura difere do calculado");
    // Only model 65 carries a QR code with a hash made from the issuer's secret code, so other
    // models skip this.
    if (modelo == 65) {
        // p=chave|2|tpAmb|idToken|hash (online) or with the offline fields before the token
        const QString qr = QString::fromUtf8(conteudo(nfe, "qrCode")).remove(QStringLiteral("<![CDATA[")).remove(
            QStringLiteral("]]>"));
        const qsizetype p = qr.indexOf(QStringLiteral("?p="));
        const QString par = p >= 0 ? qr.mid(p + 3) : QString();
        // The hash is whatever follows the last bar. Cutting there serves both the online and the
        // offline form, which differ only in the fields before it.
        const qsizetype ultimo = par.lastIndexOf(QLatin1Char('|'));
        const QString semHash = ultimo > 0 ? par.left(ultimo) : QString();
        const QString hash = ultimo > 0 ? par.mid(ultimo + 1) : QString();
        // SHA-1 over the parameters, without the last bar, joined directly to csc, in upper-case
        // hexadecimal; a lower-case hash is refused. When there is no bar the received hash is
        // empty and never equals the expected one.
        const QString esperado = QString::fromLatin1(
            QCryptographicHash::hash((semHash + csc).toLatin1(), QCryptographicHash::Sha1).toHex().toUpper());
        if (hash != esperado)
            return rejeitar(464, "Rejeicao: Codigo de Hash no QR-Code difere do calculado");
    }
    // the certificate of the connection must be the issuer's (checked by the caller's subject)
    auto it = documentos.find(chave);
    // A held document answers before any script is looked at. The script was already taken from
    // the queue by responder, so it is used up by this request even though it had no effect.
    if (it != documentos.end() && it->second.cStat == 100) {
        ++it->second.envios;
        return rejeitar(204, "Rejeicao: Duplicidade de NF-e [nRec:" + it->second.nProt.toLatin1() + "]");
    }
    // Same issuer, model, series and number under a different key. Only documents with status 100
    // count, so the number of a cancelled one does not stop a new note here.
    for (const auto &[k, doc] : documentos)
        if (k != chave && doc.cStat == 100 && doc.cnpj == cnpj && doc.modelo == modelo && doc.serie == serie
            && doc.numero == numero)
            return rejeitar(539, "Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso [chNFe:" + k.toLatin1()
                                     + "]");
    // Scripted codes 110, 150, 301 and 302 pass on and are stored below with a protocol of their
    // own. Any other code is a plain refusal: nothing is kept, and the same note sent again
    // without a script can be authorised.
    if (rot && rot->tipo == Roteiro::Tipo::Rejeitar && rot->cStat != 110 && rot->cStat != 150 && rot->cStat != 301
        && rot->cStat != 302)
        return rejeitar(rot->cStat, rot->xMotivo.toUtf8());
    Documento doc;
    doc.chave = chave;
    doc.cnpj = cnpj;
    doc.modelo = modelo;
    doc.serie = serie;
    doc.numero = numero;
    doc.digVal = digest;
    doc.dhRecbto = dh;
    doc.envios = 1;
    doc.nProt = QStringLiteral("1352%1").arg(++contador, 11, 10, QLatin1Char('0'));
    if (rot && rot->tipo == Roteiro::Tipo::Rejeitar) {
        doc.cStat = rot->cStat;
        doc.xMotivo = rot->xMotivo.toUtf8();
    }
    // Replaces an entry held under this key with a status other than 100, which the duplicate test
    // above let through.
    documentos[chave] = doc;
    cStat = doc.cStat;
    xMotivo = doc.xMotivo;
    const QByteArray prot = protocolo(chave, doc.cStat, doc.xMotivo, doc.nProt, doc.digVal, dh);
    // Signed only for this script; other protocols go out unsigned.
    return rot && rot->tipo == Roteiro::Tipo::AspasSimples ? assinarProtocolo(prot) : prot;
}

// Handles one request from raw body to reply. The lock is held throughout, so requests are
// processed one at a time and a test never sees one half recorded. A delay is only noted in the
// reply and is not waited for here, so the lock is not held meanwhile.
StandinReply AutoridadeFiscal::Impl::responder(const StandinRequest &req)
{
    std::lock_guard<std::mutex> g(mutex);
    const auto chegada = std::chrono::steady_clock::now();
    PedidoRecebido ped;
    ped.corpo = QByteArray::fromStdString(req.body);
    ped.soapAction = req.header("SOAPAction");
    ped.caminho = req.target;
    // SOAP 1.2 has no SOAPAction header and carries the action as a parameter of the content type.
    // The text after action=, 7 characters, is taken to the end of the header, with its quotes if
    // it has them.
    const std::string ct = req.header("Content-Type");
    const auto pa = ct.find("action=");
    if (ped.soapAction.empty() && pa != std::string::npos)
        ped.soapAction = ct.substr(pa + 7);
    QByteArray msg = conteudo(ped.corpo, "nfeDadosMsgZip");
    if (!msg.isEmpty()) {
        ped.zipado = true;
        msg = gunzip(QByteArray::fromBase64(msg.trimmed()));
        // The services are recognised by how the message begins, so an XML declaration has to be
        // removed first; 2 is the length of its closing mark.
        const qsizetype decl = msg.indexOf("?>");
        if (msg.startsWith("<?xml") && decl > 0)
            msg = msg.mid(decl + 2);
    } else
        msg = conteudo(ped.corpo, "nfeDadosMsg");
    if (msg.isEmpty()) {
        msg = conteudo(ped.corpo, "cteDadosMsg");
        if (msg.isEmpty()) // an MDF-e message comes as a CT-e's does
            msg = conteudo(ped.corpo, "mdfeDadosMsg");
        // a CT-e document comes gzip-compressed in Base64
        if (!msg.isEmpty() && !msg.trimmed().startsWith('<')) {
            // A message that does not begin with '<' is taken as compressed; one sent as plain XML
            // skips this block and is used as it came.
            ped.zipado = true;
            msg = gunzip(QByteArray::fromBase64(msg.trimmed()));
            const qsizetype decl = msg.indexOf("?>");
            if (msg.startsWith("<?xml") && decl > 0)
                msg = msg.mid(decl + 2);
        }
    }
    // Recorded after unpacking, since enviosDaChave searches this text.
    ped.xml = msg;

    QByteArray resultado = "nfeResultMsg";
    QByteArray payload;
    std::string servico;
    QByteArray wsdl;
    // The CT-e and MDF-e modules are asked first and fill in the service, the wsdl name and the
    // result element when they know the message. The NF-e roots follow, and the distribution
    // module comes last. If none knows it, servico stays empty, which is the sign for the fault
    // further down.
    if (AutoridadeCTe::reconhecer(msg, servico, wsdl, resultado)) {
        // a CT-e message: its own module answers it
    } else if (AutoridadeMDFe::reconhecer(msg, servico, wsdl, resultado)) {
        // an MDF-e message: its own module answers it
    } else if (msg.startsWith("<consStatServ")) {
        servico = "status";
        wsdl = "NFeStatusServico4";
    } else if (msg.startsWith("<enviNFe")) {
        servico = "autorizacao";
        wsdl = "NFeAutorizacao4";
    } else if (msg.startsWith("<consReciNFe")) {
        servico = "retautorizacao";
        wsdl = "NFeRetAutorizacao4";
    } else if (msg.startsWith("<consSitNFe")) {
        servico = "consulta";
        wsdl = "NFeConsultaProtocolo4";
    } else if (msg.startsWith("<envEvento")) {
        servico = "evento";
        wsdl = "NFeRecepcaoEvento4";
    } else if (msg.startsWith("<inutNFe")) {
        servico = "inutilizacao";
        wsdl = "NFeInutilizacao4";
    } else
        AutoridadeDFe::reconhecer(msg, servico, wsdl, resultado);
    ped.servico = servico;
    Roteiro rot;
    // An unrecognised message uses up no script. Without a script rot holds only default values,
    // so each use of it below is tied to temRoteiro.
    const bool temRoteiro = !servico.empty() && tomar(servico, rot);
    // Every way out of this method calls it exactly once, after cStat is known. It copies ped, so
    // the fields must be filled before the call.
    auto registrar = [&](int c) {
        ped.cStat = c;
        pedidos.push_back(ped);
        chegadas.push_back(chegada);
    };
    // Nothing has been processed yet, so nothing is stored, yet the request is recorded, with
    // status 0. ResetDepois is the counterpart that drops the connection after the work is done.
    if (temRoteiro && rot.tipo == Roteiro::Tipo::ResetAntes) {
        registrar(0);
        return StandinReply::reset();
    }
    if (temRoteiro && rot.tipo == Roteiro::Tipo::Http500) {
        registrar(0);
        return StandinReply::soap("<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
                                  "<soap12:Body><soap12:Fault><soap12:Code><soap12:Value>soap12:Receiver</soap12:Value>"
                                  "</soap12:Code></soap12:Fault></soap12:Body></soap12:Envelope>",
                                  500);
    }
    // Begins with a space because it follows the name of the root element, and leaves that element
    // open for the rest of the answer.
    const QByteArray cab = " xmlns=\"" + kNsNFeAutoridade + "\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>QVR-AUT-1.0</verAplic>";
    int cStat = 0;
    QByteArray xMotivo;
    const QByteArray cUF = "<cUF>35</cUF>";
    const QByteArray dh = agora();

    if (servico.empty()) {
        registrar(0);
        return StandinReply::soap("<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
                                  "<soap12:Body><soap12:Fault><soap12:Code><soap12:Value>soap12:Sender</soap12:Value>"
                                  "</soap12:Code></soap12:Fault></soap12:Body></soap12:Envelope>",
                                  500);
    }
    // rfind from position 0 is a test for the prefix.
    if (servico.rfind("cte-", 0) == 0) {
        // a status script answers the status; a rejection script the reception
        const bool status = temRoteiro && (rot.tipo == Roteiro::Tipo::Status || rot.tipo == Roteiro::Tipo::Rejeitar);
        const bool consumo = temRoteiro && rot.tipo == Roteiro::Tipo::ConsumoIndevido;
        const int processando = temRoteiro && rot.tipo == Roteiro::Tipo::Processando ? rot.vezes : 0;
        // The module gets plain values instead of the script: a forced status, where 0 stands for
        // none, its text, and how many queries are to be told that the batch is still being
        // processed.
        QByteArray resposta = cte->responder(servico, msg, cStat, status ? rot.cStat : consumo ? 656 : 0,
                                             status ? rot.xMotivo : QString(), processando);
        if (temRoteiro && rot.tipo == Roteiro::Tipo::OutraChave) {
            // the document kept, its protocol answered under another key (the last digit changed)
            QByteArray chave = conteudo(resposta, "chCTe");
            if (!chave.isEmpty()) {
                const QByteArray era = "<chCTe>" + chave + "</chCTe>";
                // A key ending in 0 gets a 1 and any other ending becomes 0, so the new key always
                // differs from the real one.
                chave.back() = chave.back() == '0' ? '1' : '0';
                resposta.replace(era, "<chCTe>" + chave + "</chCTe>");
            }
        }
        // Recorded before the possible reset below, so the test can still see the request whose
        // answer was lost.
        registrar(cStat);
        if (temRoteiro && rot.tipo == Roteiro::Tipo::ResetDepois) // stored, the answer lost
            return StandinReply::reset();
        StandinReply r = StandinReply::soap(("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
                                             "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><"
                                             + resultado + " xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/" + wsdl + "\">"
                                             + resposta + "</" + resultado + "></soap12:Body></soap12:Envelope>")
                                                .toStdString());
        if (temRoteiro && rot.tipo == Roteiro::Tipo::Atrasar) // stored, the answer late
            r.delay = rot.atraso;
        return r;
    }
    if (servico.rfind("mdfe-", 0) == 0) {
        // This module receives the script itself, or null, and applies it, together with the
        // subject of the client's certificate.
        QByteArray resposta = mdfe->responder(servico, msg, req.clientCertSubject, cStat, temRoteiro ? &rot : nullptr);
        if (temRoteiro && rot.tipo == Roteiro::Tipo::OutraChave && servico == "mdfe-recepcao-sinc") {
            // the manifest kept, its protocol answered under another key (the last digit changed)
            QByteArray chave = conteudo(resposta, "chMDFe");
            if (!chave.isEmpty()) {
                const QByteArray era = "<chMDFe>" + chave + "</chMDFe>";
                chave.back() = chave.back() == '0' ? '1' : '0';
                resposta.replace(era, "<chMDFe>" + chave + "</chMDFe>");
            }
        }
        registrar(cStat);
        StandinReply r = StandinReply::soap(("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
                                             "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><"
                                             + resultado + " xmlns=\"http://www.portalfiscal.inf.br/mdfe/wsdl/" + wsdl + "\">"
                                             + resposta + "</" + resultado + "></soap12:Body></soap12:Envelope>")
                                                .toStdString());
        if (temRoteiro && rot.tipo == Roteiro::Tipo::Atrasar) // stored, the answer late
            r.delay = rot.atraso;
        if (temRoteiro && rot.tipo == Roteiro::Tipo::ResetDepois) // stored, the answer lost
            return StandinReply::reset();
        return r;
    }
    if (servico == "distribuicao" || servico == "cadastro" || servico == "csc") {
        const QByteArray resposta = dfe->responder(servico, msg, req.clientCertSubject, cStat);
        registrar(cStat);
        // The XML stays well formed; only the name of the element around the payload changes, so a
        // client that looks for the expected one does not find it.
        if (temRoteiro && rot.tipo == Roteiro::Tipo::Malformado) // the payload outside any result element
            resultado = "respostaDesconhecida";
        return StandinReply::soap(("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
                                   "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><"
                                   + resultado + " xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/" + wsdl + "\">"
                                   + resposta + "</" + resultado + "></soap12:Body></soap12:Envelope>")
                                      .toStdString());
    }
    // inutilizacao also falls into the last case, but its branch below comes before this result is
    // looked at, and inutilizar validates against its own schema. Events are validated again in
    // the same way.
    const char *xsd = servico == "status"           ? "consStatServ_v4.00.xsd"
                      : servico == "autorizacao"    ? "enviNFe_v4.00.xsd"
                      : servico == "retautorizacao" ? "consReciNFe_v4.00.xsd"
                      : servico == "evento"         ? "envEvento_v1.00.xsd"
                                                    : "consSitNFe_v4.00.xsd";
    const QByteArray erroEsquema = validar(msg, QString::fromLatin1(xsd));
    const char *raiz = servico == "status"           ? "retConsStatServ"
                       : servico == "autorizacao"    ? "retEnviNFe"
                       : servico == "retautorizacao" ? "retConsReciNFe"
                       : servico == "evento"         ? "retEnvEvento"
                                                     : "retConsSitNFe";
    // Short answer with a status and a reason in the root that fits the service. extra goes after
    // dhRecbto, the place where chNFe, protocols and similar parts belong.
    auto simples = [&](int c, const QByteArray &m, const QByteArray &extra = QByteArray()) {
        cStat = c;
        return QByteArray("<") + raiz + cab + "<cStat>" + QByteArray::number(c) + "</cStat><xMotivo>" + m
            + "</xMotivo>" + cUF + "<dhRecbto>" + dh + "</dhRecbto>" + extra + "</" + raiz + ">";
    };
    if (servico == "evento") {
        payload = receberEventos(msg, temRoteiro ? &rot : nullptr, cStat);
    } else if (servico == "inutilizacao") {
        payload = inutilizar(msg, temRoteiro ? &rot : nullptr, cStat);
    } else if (!erroEsquema.isEmpty()) {
        QByteArray m = "Rejeicao: Falha no esquema XML";
        // The three forms differ in structure: the receipt query has nRec before cStat, the
        // document query ends with chNFe, and the others need no more than simples gives.
        payload = servico == "retautorizacao"
            ? QByteArray("<retConsReciNFe") + cab + "<nRec>000000000000000</nRec><cStat>215</cStat><xMotivo>" + m
                + "</xMotivo>" + cUF + "<dhRecbto>" + dh + "</dhRecbto></retConsReciNFe>"
            : servico == "consulta" ? QByteArray("<retConsSitNFe") + cab + "<cStat>215</cStat><xMotivo>" + m
                    + "</xMotivo>" + cUF + "<dhRecbto>" + dh + "</dhRecbto><chNFe>" + QByteArray(44, '0')
                    + "</chNFe></retConsSitNFe>"
                                    : simples(215, m);
        // Needed because only the last of the three forms goes through simples, which sets it.
        cStat = 215;
    } else if (temRoteiro && rot.tipo == Roteiro::Tipo::ConsumoIndevido) {
        // This comes before the branches of the services, so a refused submission stores no
        // document and a refused receipt query does not lower the batch's counter.
        payload = servico == "consulta" ? simples(656, "Rejeicao: Consumo Indevido",
                                                  "<chNFe>" + conteudo(msg, "chNFe") + "</chNFe>")
                                        : simples(656, "Rejeicao: Consumo Indevido");
        if (servico == "consulta") // chNFe goes after dhRecbto; simples put it there
            ;
    } else if (servico == "status") {
        int c = 107;
        QByteArray m = "Servico em Operacao";
        QByteArray obs;
        int tMed = 1;
        QByteArray dhs = dh;
        if (conteudo(msg, "tpAmb") == "1") {
            // a homologation server refuses a production request
            c = 252;
            m = "Rejeicao: Ambiente informado diverge do Ambiente de recebimento";
        } else if (temRoteiro && rot.tipo == Roteiro::Tipo::Status) {
            // A scripted status replaces code and text and can add an observation and a mean time.
            // It applies only to a request for the test environment; tpAmb 1 has been refused
            // before it.
            c = rot.cStat;
            m = rot.xMotivo.toUtf8();
            obs = rot.xObs.toUtf8();
            tMed = rot.tMed;
            // Shifts the server's clock by rot.minutos: with 10 the offset is -10800 + 600 =
            // -10200 seconds, a local time ten minutes ahead. The text still says -03:00.
            dhs = QDateTime::currentDateTimeUtc()
                      .addSecs(-3 * 3600 + rot.minutos * 60)
                      .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                      .toLatin1()
                + "-03:00";
        }
        cStat = c;
        payload = "<retConsStatServ" + cab + "<cStat>" + QByteArray::number(c) + "</cStat><xMotivo>" + m + "</xMotivo>"
            + cUF + "<dhRecbto>" + dhs + "</dhRecbto><tMed>" + QByteArray::number(tMed) + "</tMed>"
            + (obs.isEmpty() ? QByteArray() : "<xObs>" + obs + "</xObs>") + "</retConsStatServ>";
    } else if (servico == "autorizacao") {
        const bool sinc = conteudo(msg, "indSinc") == "1";
        const QByteArray tpAmb = conteudo(elemento(msg, "ide"), "tpAmb");
        // the certificate's CNPJ must be the issuer's
        QByteArray protocolos;
        QStringList chaves;
        int ultimo = 0;
        QByteArray ultimoMotivo;
        qsizetype p = 0;
        bool cnpjOk = true;
        for (;;) {
            // Walks the notes of the batch in the same way as receberEventos walks its events.
            const QByteArray nfe = elemento(msg, "NFe", p);
            if (nfe.isEmpty())
                break;
            p = msg.indexOf(nfe, p) + nfe.size();
            const QByteArray cnpj = conteudo(elemento(nfe, "emit"), "CNPJ");
            // The subject has to contain the issuer's CNPJ. The first note that fails ends the
            // loop, and the whole batch is answered with 213 in place of any protocols.
            if (req.clientCertSubject.find(cnpj.toStdString()) == std::string::npos) {
                cnpjOk = false;
                break;
            }
            // a scripted change applies to the first document of the batch
            protocolos += autorizar(nfe, tpAmb, temRoteiro && chaves.isEmpty() ? &rot : nullptr, ultimo, ultimoMotivo);
            // The keys are collected in batch order. An empty list marks the first note, which is
            // why this comes after the call to autorizar that tests it.
            const qsizetype pid = nfe.indexOf("Id=\"NFe");
            chaves << QString::fromLatin1(nfe.mid(pid + 7, 44));
        }
        // ultimo holds the status of the last note only. If that is 656 the whole batch is
        // answered with it instead of with protocols.
        if (!cnpjOk)
            payload = simples(213, "Rejeicao: CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital");
        else if (ultimo == 656)
            payload = simples(656, "Rejeicao: Consumo Indevido");
        else if (sinc && !(temRoteiro && rot.tipo == Roteiro::Tipo::Recibo103)) {
            // The recorded status is that of the last note, while the answer itself says 104 for
            // the batch; a test that reads cStat from pedidos() sees the note's result.
            cStat = ultimo;
            if (temRoteiro && rot.tipo == Roteiro::Tipo::OutraChave && !chaves.isEmpty()) {
                // the note kept, its protocol answered under another key (the last digit changed)
                const QByteArray era = chaves.first().toLatin1();
                QByteArray outra = era;
                outra.back() = outra.back() == '0' ? '1' : '0';
                // Only the answer changes: the document is stored under its real key, and a query
                // for that key finds it.
                protocolos.replace("<chNFe>" + era + "</chNFe>", "<chNFe>" + outra + "</chNFe>");
            }
            payload = "<retEnviNFe" + cab + "<cStat>104</cStat><xMotivo>Lote processado</xMotivo>" + cUF + "<dhRecbto>"
                + dh + "</dhRecbto>" + protocolos + "</retEnviNFe>";
        } else {
            // Reached by asynchronous batches and by synchronous ones under the Recibo103 script.
            // The notes have already been judged and stored; what waits under the receipt is only
            // their protocols. The number is 3510 with the shared counter in 11 digits.
            const QString nRec = QStringLiteral("3510%1").arg(++contador, 11, 10, QLatin1Char('0'));
            Lote l;
            l.chaves = chaves;
            l.protocolos = protocolos;
            l.processando = 0;
            lotes[nRec] = l;
            cStat = 103;
            payload = "<retEnviNFe" + cab + "<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo>" + cUF
                + "<dhRecbto>" + dh + "</dhRecbto><infRec><nRec>" + nRec.toLatin1() + "</nRec><tMed>1</tMed></infRec>"
                + "</retEnviNFe>";
        }
    } else if (servico == "retautorizacao") {
        const QString nRec = QString::fromLatin1(conteudo(msg, "nRec"));
        auto it = lotes.find(nRec);
        const QByteArray cabRec = "<retConsReciNFe" + cab + "<nRec>" + nRec.toLatin1() + "</nRec>";
        // Sets how many queries get 105, this one included. With vezes 2, this query and the next
        // are told to wait and the third receives the protocols.
        if (temRoteiro && rot.tipo == Roteiro::Tipo::Processando && it != lotes.end())
            it->second.processando = rot.vezes;
        if (it == lotes.end()) {
            cStat = 106;
            payload = cabRec + "<cStat>106</cStat><xMotivo>Lote nao localizado</xMotivo>" + cUF + "<dhRecbto>" + dh
                + "</dhRecbto></retConsReciNFe>";
        } else if (it->second.processando > 0) {
            // Lowered only by a query that found the batch, so the wait is measured in queries and
            // not in time.
            --it->second.processando;
            cStat = 105;
            payload = cabRec + "<cStat>105</cStat><xMotivo>Lote em processamento</xMotivo>" + cUF + "<dhRecbto>" + dh
                + "</dhRecbto></retConsReciNFe>";
        } else {
            // The batch is not removed, so a repeated query gets the same protocols again.
            cStat = 104;
            payload = cabRec + "<cStat>104</cStat><xMotivo>Lote processado</xMotivo>" + cUF + "<dhRecbto>" + dh
                + "</dhRecbto>" + it->second.protocolos + "</retConsReciNFe>";
        }
    } else if (servico == "consulta") {
        QString chave = QString::fromLatin1(conteudo(msg, "chNFe"));
        // Done before the lookup, so that everything after it, the not-found answer included,
        // speaks of the other key.
        if (consultasTrocadas.count(chave)) chave = consultasTrocadas.at(chave);
        auto it = documentos.find(chave);
        if (it == documentos.end()) {
            cStat = 217;
            payload = "<retConsSitNFe" + cab + "<cStat>217</cStat><xMotivo>Rejeicao: NF-e nao consta na base de dados da "
                                               "SEFAZ</xMotivo>"
                + cUF + "<dhRecbto>" + dh + "</dhRecbto><chNFe>" + chave.toLatin1() + "</chNFe></retConsSitNFe>";
        } else {
            const Documento &doc = it->second;
            cStat = doc.cStat;
            // A cancelled document answers 101 outside, but its protNFe still says 100 with the
            // authorisation text and the original number and time: the protocol is that of the
            // authorisation, and the cancellation appears among the events after it.
            payload = "<retConsSitNFe" + cab + "<cStat>" + QByteArray::number(doc.cStat) + "</cStat><xMotivo>"
                + doc.xMotivo + "</xMotivo>" + cUF + "<dhRecbto>" + dh + "</dhRecbto><chNFe>" + chave.toLatin1()
                + "</chNFe>" + protocolo(chave, doc.cStat == 101 ? 100 : doc.cStat,
                                                      doc.cStat == 101 ? QByteArray("Autorizado o uso da NF-e") : doc.xMotivo,
                                                      doc.nProt, doc.digVal, doc.dhRecbto)
                + procEventos(chave)
                + (eventosMisturados.count(chave) ? procEventos(eventosMisturados.at(chave)) : QByteArray())
                + "</retConsSitNFe>";
        }
    }
    // Comes after the branches because they decide cStat, and before the reset at the end so that
    // a request whose answer is lost is still recorded.
    registrar(cStat);

    QByteArray corpoResultado = payload;
    // The payload then arrives as text inside the result element and not as child elements, so the
    // client has to unescape it before parsing.
    if (temRoteiro && rot.tipo == Roteiro::Tipo::Escapado)
        corpoResultado = escapar(payload);
    QByteArray envelope = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
                          "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><"
        + resultado + " xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/" + wsdl + "\">" + corpoResultado + "</"
        + resultado + "></soap12:Body></soap12:Envelope>";
    // Replaces the whole envelope with HTML whose tags are never closed, so it does not parse as
    // XML. The request has been processed and recorded by then.
    if (temRoteiro && rot.tipo == Roteiro::Tipo::Malformado)
        envelope = "<html><body>Servico indisponivel";
    StandinReply r = StandinReply::soap(envelope.toStdString());
    if (temRoteiro && rot.tipo == Roteiro::Tipo::Atrasar)
        r.delay = rot.atraso;
    // Whatever the request changed stays in force: a note sent again after this reset is answered
    // as a duplicate.
    if (temRoteiro && rot.tipo == Roteiro::Tipo::ResetDepois)
        return StandinReply::reset();
    // The answer goes out whole and the connection is closed after it, so a client that keeps
    // connections open has to make a new one for its next request.
    r.closeAfter = temRoteiro && rot.tipo == Roteiro::Tipo::FecharDepois;
    return r;
}

} // namespace qvrtest
