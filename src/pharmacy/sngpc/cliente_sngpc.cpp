/*
 * Calls the SNGPC service and turns each failure of the exchange into EServicoSNGPC. The three
 * public operations go through `chamar`, which builds the envelope with libxml2, posts it, parses
 * the answer and returns the text of the operation's result element. EnderecoDoAmbiente supplies
 * the address a ClienteSNGPC is built with, and the client keeps no state between calls beyond it.
 * A consultation needs a second step: the text returned is itself XML, which
 * LeRetornoConsultaSNGPC parses again.
 */
#include "pharmacy/sngpc/cliente_sngpc.h"

#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/framework/xmlseguro.h"
#include "platform/settings.h"

#include <libxml/tree.h>

#include <memory>

namespace farmacia::sngpc {

const QString kMsgProblemaConexao = QStringLiteral("ATENÇÃO!! Problema ao conectar com o serviço Anvisa");

namespace {

constexpr const char* kEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";

QString ajuste(const char* chave, const QString& padrao = QString())
{
    // A stored value that is empty counts as missing, so it yields the default too.
    const QString v = platform::Settings::value(QStringLiteral("Farmacia"), QLatin1String(chave)).toString();
    return v.isEmpty() ? padrao : v;
}

struct LiberaDocSoap {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocSoap = std::unique_ptr<xmlDoc, LiberaDocSoap>;

QString texto(xmlNodePtr n)
{
    // xmlNodeGetContent joins the text of all descendants with entities resolved, in a copy that
    // the caller must release with xmlFree.
    xmlChar* c = xmlNodeGetContent(n);
    const QString s = c ? QString::fromUtf8(reinterpret_cast<const char*>(c)) : QString();
    if (c) xmlFree(c);
    return s;
}

// The first element of that local name under n (n included), depth first.
xmlNodePtr procurar(xmlNodePtr n, const char* nome)
{
    // The loop also visits the siblings after n, so passing a first child searches that whole
    // list. Names are compared without their namespace, so the prefix the service picks does not
    // matter.
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (xmlStrcmp(n->name, BAD_CAST nome) == 0) return n;
        if (xmlNodePtr f = procurar(n->children, nome)) return f;
    }
    return nullptr;
}

xmlNodePtr filho(xmlNodePtr pai, const char* nome)
{
    // Direct children only, unlike `procurar`. A null `pai` gives null, which lets callers pass
    // the root of a document without checking it.
    for (xmlNodePtr n = pai ? pai->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST nome) == 0) return n;
    return nullptr;
}

DocSoap ler(const QByteArray& bytes, const char* codificacao = nullptr)
{
    TXmlSeguro x = LerXmlSeguro(bytes.constData(), int(bytes.size()), codificacao);
    // The pointer owns the tree before the checks, so a tree rejected as not well formed is still
    // freed.
    DocSoap doc(x.doc);
    if (!doc || !x.bemFormado) return nullptr;
    return doc;
}

}  // namespace

EnderecoSNGPC EnderecoDoAmbiente(const QString& sngpcAmbiente)
{
    const bool producao = sngpcAmbiente == QLatin1String("P");
    EnderecoSNGPC e;
    e.url = producao ? ajuste("SNGPCProducao") : ajuste("SNGPCHomologacao");
    e.namespaceServico = ajuste("SNGPCNamespace", QStringLiteral("urn:sngpc-webservice/"));
    e.arquivoCA = ajuste("SNGPCArquivoCA");
    // Only the address is compulsory: the namespace has a default, and an empty CA file has a
    // meaning of its own.
    if (e.url.isEmpty())
        // the message says where the address goes: no window edits it
        throw EServicoSNGPC(QStringLiteral("O endereço do serviço SNGPC de %1 não está configurado: é a chave \"%2\" do grupo "
                                           "\"Farmacia\" das configurações desta estação (%3).")
                                .arg(producao ? QStringLiteral("produção") : QStringLiteral("homologação"),
                                     producao ? QStringLiteral("SNGPCProducao") : QStringLiteral("SNGPCHomologacao"),
                                     platform::Settings::fileName()));
    return e;
}

ClienteSNGPC::ClienteSNGPC(EnderecoSNGPC endereco) : endereco_(std::move(endereco)) {}

QString ClienteSNGPC::chamar(const char* operacao, const std::initializer_list<std::pair<const char*, QString>>& argumentos)
{
    DocSoap doc(xmlNewDoc(BAD_CAST "1.0"));
    xmlNodePtr env = xmlNewDocNode(doc.get(), nullptr, BAD_CAST "Envelope", nullptr);
    xmlDocSetRootElement(doc.get(), env);
    // A namespace declaration hangs on a node, so the root is created first without one and then
    // put into it.
    xmlNsPtr soap = xmlNewNs(env, BAD_CAST kEnvelope, BAD_CAST "soap");
    xmlSetNs(env, soap);
    xmlNodePtr corpo = xmlNewChild(env, soap, BAD_CAST "Body", nullptr);
    xmlNodePtr op = xmlNewChild(corpo, nullptr, BAD_CAST operacao, nullptr);
    const QByteArray ns = endereco_.namespaceServico.toUtf8();
    xmlNsPtr nsOp = xmlNewNs(op, BAD_CAST ns.constData(), nullptr);
    // xmlNewChild with a null namespace gives the element its parent's, here the envelope's. This
    // moves the operation into the service's namespace, written without a prefix.
    xmlSetNs(op, nsOp);
    // xmlNewTextChild escapes the markup characters, so a password "a&b" travels as "a&amp;b";
    // xmlNewChild would read the "&" as the start of an entity.
    for (const auto& [nome, valor] : argumentos) xmlNewTextChild(op, nsOp, BAD_CAST nome, BAD_CAST valor.toUtf8().constData());
    xmlChar* buf = nullptr;
    int tam = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &buf, &tam, "UTF-8", 0);
    AnsiString pedido(QByteArray(reinterpret_cast<const char*>(buf), tam));
    xmlFree(buf);

    QByteArray resposta;
    try {
        TDFeSSL ssl;
        ssl.SetSSLHttpLib(httpWinHttp);
        ssl.SetUseCertificateHTTP(false);
        if (!endereco_.arquivoCA.isEmpty()) ssl.SetArquivoCA(endereco_.arquivoCA);
        // The action is joined with no separator: "urn:sngpc-webservice/" and "ValidarUsuario"
        // give "urn:sngpc-webservice/ValidarUsuario".
        resposta = ssl.Enviar(pedido, endereco_.url, endereco_.namespaceServico + QLatin1String(operacao),
                              QStringLiteral("text/xml; charset=utf-8"))
                       .bytes();
    } catch (const std::exception& e) {
        throw EServicoSNGPC(QString::fromUtf8(e.what()));
    }
    DocSoap r = ler(resposta);
    if (!r) throw EServicoSNGPC(QStringLiteral("Resposta ilegível do serviço SNGPC."));
    xmlNodePtr raiz = xmlDocGetRootElement(r.get());
    // Looked for before the result, so the service's own explanation is reported rather than a
    // missing element. Without a `faultstring`, the whole fault's text is used.
    if (xmlNodePtr falha = procurar(raiz, "Fault")) {
        xmlNodePtr t = procurar(falha->children, "faultstring");
        throw EServicoSNGPC(QStringLiteral("Falha do serviço SNGPC: ") + (t ? texto(t) : texto(falha)));
    }
    const QByteArray nomeResultado = QByteArray(operacao) + "Result";
    xmlNodePtr res = procurar(raiz, nomeResultado.constData());
    // A missing result element is an error, but one that is present and empty returns an empty
    // string.
    if (!res) throw EServicoSNGPC(QStringLiteral("O serviço SNGPC respondeu sem %1.").arg(QString::fromLatin1(nomeResultado)));
    return texto(res);
}

QString ClienteSNGPC::ValidarUsuario(const QString& email, const QString& senha)
{
    return chamar("ValidarUsuario", {{"Email", email.trimmed()}, {"Senha", senha.trimmed()}});
}

QString ClienteSNGPC::EnviaArquivoSNGPC(const QString& email, const QString& senha, const QByteArray& arquivo,
                                        const QString& hash)
{
    // The Base64 text is plain ASCII, so fromLatin1 loses nothing. The hash goes exactly as the
    // caller gives it, letter case included.
    return chamar("EnviaArquivoSNGPC", {{"Email", email.trimmed()},
                                        {"Senha", senha.trimmed()},
                                        {"Arq", QString::fromLatin1(arquivo.toBase64())},
                                        {"Hashidentificacao", hash}});
}

QString ClienteSNGPC::ConsultaDadosArquivoSNGPC(const QString& email, const QString& senha, const QString& cnpj,
                                                const QString& hash)
{
    return chamar("ConsultaDadosArquivoSNGPC",
                  {{"Email", email.trimmed()}, {"Senha", senha.trimmed()}, {"CNPJ", cnpj}, {"Hash", hash}});
}

bool RecebidoComSucesso(const QString& resposta) { return resposta.startsWith(QStringLiteral("Arquivo recebido com sucesso")); }

QString TiraAcentos(const QString& texto)
{
    // The two strings are matched by position and must keep the same length and order: "ç" is at
    // index 23 of the first, and index 23 of the second is "c".
    static const QString de = QStringLiteral("áéíóúàèìòùâêîôûäëïöüãõñçÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕÑÇ");
    static const QString para = QStringLiteral("aeiouaeiouaeiouaeiouaoncAEIOUAEIOUAEIOUAEIOUAONC");
    QString r = texto;
    for (QChar& c : r)
        if (const qsizetype i = de.indexOf(c); i >= 0) c = para.at(i);
    return r;
}

RetornoConsulta LeRetornoConsultaSNGPC(const QString& resposta)
{
    RetornoConsulta r;
    // The accents go before parsing, so the date and message read below come out without them. The
    // bytes are UTF-8 whatever the text's own declaration says, hence the explicit encoding.
    DocSoap doc = ler(TiraAcentos(resposta).toUtf8(), "UTF-8");
    if (!doc) throw EServicoSNGPC(QStringLiteral("A resposta da consulta do SNGPC não é um XML legível."));
    xmlNodePtr cab = filho(xmlDocGetRootElement(doc.get()), "cabecalho");
    if (!cab) return r;
    r.temCabecalho = true;
    // Both fields are optional: an absent element leaves its string null while temCabecalho stays
    // true.
    if (xmlNodePtr d = filho(cab, "DATAVALIDACAO")) r.dataValidacao = texto(d);
    if (xmlNodePtr m = filho(cab, "MENSAGEMVALIDACAO")) r.mensagem = texto(m).replace(QStringLiteral("[NOVA_LINHA]"), QStringLiteral("\r\n"));
    return r;
}

}  // namespace farmacia::sngpc
