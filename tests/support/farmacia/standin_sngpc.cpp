/*
 * Answers three SOAP operations over plain HTTP and checks each call strictly before replying.
 * atender() parses the envelope, compares operation, headers, namespace and arguments with what is
 * expected, and for a file upload also opens the zip and checks its hash. Any mismatch becomes a
 * SOAP fault that is also kept for the test. The replies and records are shared between the test's
 * thread and the server's threads under trava_, which is taken in short stretches rather than for
 * the whole call.
 */
#include "support/farmacia/standin_sngpc.h"

#include <QCryptographicHash>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <map>

namespace qvrtest {

namespace {

// The argument names each operation must carry, in order. atender() compares the whole list, so a
// missing, extra, repeated or swapped argument is refused. An operation absent from this table is
// unknown to the service.
const std::map<QString, QStringList> kArgumentos = {
    {QStringLiteral("ValidarUsuario"), {QStringLiteral("Email"), QStringLiteral("Senha")}},
    {QStringLiteral("EnviaArquivoSNGPC"),
     {QStringLiteral("Email"), QStringLiteral("Senha"), QStringLiteral("Arq"), QStringLiteral("Hashidentificacao")}},
    {QStringLiteral("ConsultaDadosArquivoSNGPC"),
     {QStringLiteral("Email"), QStringLiteral("Senha"), QStringLiteral("CNPJ"), QStringLiteral("Hash")}},
};

// libxml2 keeps the prefix apart from the name, so soap:Body and s:Body both give Body.
QString nome(xmlNodePtr n) { return QString::fromUtf8(reinterpret_cast<const char*>(n->name)); }

// xmlNodeGetContent returns a new string with entities already decoded, which the caller must
// release with xmlFree.
QString texto(xmlNodePtr n)
{
    xmlChar* c = xmlNodeGetContent(n);
    QString s = c ? QString::fromUtf8(reinterpret_cast<const char*>(c)) : QString();
    if (c) xmlFree(c);
    return s;
}

// Starts at the node given, not after it: pass children for the first child element and next for
// the following sibling. Null is accepted and gives null.
xmlNodePtr primeiroElemento(xmlNodePtr n)
{
    for (; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) return n;
    return nullptr;
}

std::string escapar(const QString& s)
{
    QString r = s;
    // The ampersand must be replaced first; done last, it would turn a fresh &lt; into &amp;lt;.
    r.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return r.toStdString();
}

// The reason goes into the faultstring escaped, because it can quote text taken from the request.
StandinReply falha(const QString& motivo)
{
    return StandinReply::soap("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/"
                              "soap/envelope/\"><soap:Body><soap:Fault><faultcode>soap:Client</faultcode><faultstring>" +
                                  escapar(motivo) + "</faultstring></soap:Fault></soap:Body></soap:Envelope>",
                              500);
}

}  // namespace

StandinSNGPC::StandinSNGPC(QString namespaceServico) : ns_(std::move(namespaceServico))
{
    StandinOptions o;
    o.tls = false;
    servidor_ = std::make_unique<HttpsStandin>(o);
    servidor_->setHandler([this](const StandinRequest& r) { return atender(r); });
}

// The serving threads must be joined before the mutex and the lists go, as those are destroyed
// ahead of servidor_.
StandinSNGPC::~StandinSNGPC() { stop(); }

void StandinSNGPC::start() { servidor_->start(); }
void StandinSNGPC::stop() { servidor_->stop(); }
QString StandinSNGPC::url() const { return QString::fromStdString(servidor_->baseUrl()) + QStringLiteral("/sngpc/webservice/sngpc.asmx"); }

void StandinSNGPC::setRespostaEnvio(const QString& r) { std::lock_guard l(trava_); respostaEnvio_ = r; }
void StandinSNGPC::setRespostaConsulta(const QString& r) { std::lock_guard l(trava_); respostaConsulta_ = r; }
void StandinSNGPC::setRespostaUsuario(const QString& r) { std::lock_guard l(trava_); respostaUsuario_ = r; }

std::vector<ArquivoSNGPC> StandinSNGPC::recebidos() const { std::lock_guard l(trava_); return recebidos_; }
QStringList StandinSNGPC::erros() const { std::lock_guard l(trava_); return erros_; }
QStringList StandinSNGPC::operacoes() const { std::lock_guard l(trava_); return operacoes_; }

StandinReply StandinSNGPC::atender(const StandinRequest& r)
{
    // Takes trava_ itself, so it must never be called with the lock already held.
    auto recusar = [this](const QString& motivo) {
        std::lock_guard l(trava_);
        erros_ << motivo;
        return falha(motivo);
    };
    xmlDocPtr doc = xmlReadMemory(r.body.data(), int(r.body.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    if (!doc) return recusar(QStringLiteral("corpo não é XML"));
    // Frees the document on every return below. The node pointers env, corpo, op and a all point
    // into it.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> guarda(doc, xmlFreeDoc);
    xmlNodePtr env = xmlDocGetRootElement(doc);
    xmlNodePtr corpo = env ? primeiroElemento(env->children) : nullptr;
    xmlNodePtr op = corpo ? primeiroElemento(corpo->children) : nullptr;
    // A non-null op implies that env and corpo were found, so testing it first makes the two name
    // checks valid.
    if (!op || nome(env) != QLatin1String("Envelope") || nome(corpo) != QLatin1String("Body")) return recusar(QStringLiteral("envelope inválido"));
    const QString operacao = nome(op);
    const auto args = kArgumentos.find(operacao);
    if (args == kArgumentos.end()) return recusar(QStringLiteral("operação desconhecida: ") + operacao);
    // The header value must include the double quotes. Namespace and operation are joined with
    // nothing between them, so with the default namespace the expected text is
    // "urn:sngpc-webservice/ValidarUsuario", and a custom namespace must bring its own trailing
    // separator.
    if (QString::fromStdString(r.header("SOAPAction")) != QLatin1Char('"') + ns_ + operacao + QLatin1Char('"'))
        return recusar(QStringLiteral("SOAPAction errada: ") + QString::fromStdString(r.header("SOAPAction")));
    if (!op->ns || QString::fromUtf8(reinterpret_cast<const char*>(op->ns->href)) != ns_)
        return recusar(QStringLiteral("namespace errado em ") + operacao);
    if (!QString::fromStdString(r.header("Content-Type")).startsWith(QStringLiteral("text/xml")))
        return recusar(QStringLiteral("Content-Type errado"));
    std::map<QString, QString> valores;
    QStringList nomes;
    for (xmlNodePtr a = primeiroElemento(op->children); a; a = primeiroElemento(a->next)) {
        // The list keeps order and repeats, which the map loses; the map only serves lookups once
        // the list has matched.
        nomes << nome(a);
        valores[nome(a)] = texto(a);
    }
    if (nomes != args->second) return recusar(QStringLiteral("argumentos de %1: %2").arg(operacao, nomes.join(QLatin1Char(','))));
    QString resposta;
    {
        std::lock_guard l(trava_);
        // Noted before the zip is examined, so an upload refused for its contents appears in
        // operacoes() and erros() but not in recebidos().
        operacoes_ << operacao;
        resposta = operacao == QLatin1String("ValidarUsuario") ? respostaUsuario_
                   : operacao == QLatin1String("EnviaArquivoSNGPC") ? respostaEnvio_
                                                                     : respostaConsulta_;
    }
    if (operacao == QLatin1String("EnviaArquivoSNGPC")) {
        ArquivoSNGPC a{valores[QStringLiteral("Email")], valores[QStringLiteral("Senha")], valores[QStringLiteral("Hashidentificacao")],
                       QByteArray::fromBase64(valores[QStringLiteral("Arq")].toLatin1()), {}, {}};
        zip_error_t ze;
        zip_error_init(&ze);
        // The 0 tells libzip not to free the buffer: it still belongs to a.zip, which must stay
        // unchanged until the archive is closed.
        zip_source_t* fonte = zip_source_buffer_create(a.zip.constData(), zip_uint64_t(a.zip.size()), 0, &ze);
        zip_t* z = fonte ? zip_open_from_source(fonte, ZIP_RDONLY, &ze) : nullptr;
        if (!z) {
            // zip_open_from_source takes over the source only when it succeeds; after a failure it
            // is still ours to free.
            if (fonte) zip_source_free(fonte);
            return recusar(QStringLiteral("Arq não é um zip"));
        }
        zip_stat_t st;
        // st is filled only when there is exactly one entry, so every later use of it depends on
        // uma.
        const bool uma = zip_get_num_entries(z, 0) == 1 && zip_stat_index(z, 0, 0, &st) == 0;
        if (uma) {
            // The name in st belongs to the archive and is copied here, before zip_close.
            a.entrada = QString::fromUtf8(st.name);
            a.xml.resize(qsizetype(st.size));
            zip_file_t* f = zip_fopen_index(z, 0, 0);
            zip_fread(f, a.xml.data(), st.size);
            zip_fclose(f);
        }
        const bool deflate = uma && st.comp_method == ZIP_CM_DEFLATE;
        zip_close(z);
        if (!uma || !deflate || a.entrada.contains(QLatin1Char('/'))) return recusar(QStringLiteral("Arq: uma entrada Deflate de nome simples"));
        // Upper-case hexadecimal, and the comparison below is case-sensitive, so the same digest
        // in lower case is refused.
        auto md5 = [](const QByteArray& b) { return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex().toUpper()); };
        if (a.hash != md5(a.zip) && a.hash != md5(a.xml) && a.hash != md5(a.zip.toBase64())) return recusar(QStringLiteral("hash não confere: ") + a.hash);
        // Locked only now, after the last possible refusal, because recusar takes the same mutex.
        std::lock_guard l(trava_);
        recebidos_.push_back(a);
    }
    // The answer is escaped and travels as text inside the Result element. The default
    // consultation answer is itself XML, so the client must read the text and parse it a second
    // time.
    return StandinReply::soap("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/"
                              "soap/envelope/\"><soap:Body><" +
                              operacao.toStdString() + "Response xmlns=\"" + ns_.toStdString() + "\"><" + operacao.toStdString() +
                              "Result>" + escapar(resposta) + "</" + operacao.toStdString() + "Result></" + operacao.toStdString() +
                              "Response></soap:Body></soap:Envelope>");
}

}  // namespace qvrtest
