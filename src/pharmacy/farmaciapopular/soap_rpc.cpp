/*
 * Builds and reads the SOAP envelopes exchanged with the service, both sides driven by one table
 * of message types. CodificadorFP walks an ObjetoFP field by field as its type declares and emits
 * a libxml2 tree; DecodificadorFP indexes the ids of a received tree, follows the references and
 * turns elements back into ObjetoFP values holding plain text. The free functions at the end pair
 * the two classes with the operation's element names. A type or field must be in the table to
 * travel: an undeclared type throws, and an undeclared field is left out when writing and skipped
 * when reading. Failures surface as ECodificacaoFP.
 */
#include "pharmacy/farmaciapopular/soap_rpc.h"

#include "fiscal/framework/xmlseguro.h"

#include <libxml/tree.h>

#include <map>
#include <memory>

namespace farmacia::popular {

namespace {

using T = TipoCampo;

// One list of fields serves the medicine in every message, request or answer. Whatever a given
// message doesn't set goes out as a nil element, so a field added here appears in all of them.
const CampoFP kMedicamento[] = {
    {"coCodigoBarra", T::Texto},          {"dsUnidApresentacao", T::Texto},
    {"inAutorizacaoEstorno", T::Texto},   {"inAutorizacaoMedicamento", T::Texto},
    {"qtAutorizada", T::Double},          {"qtDevolvida", T::Double},
    {"qtEstornada", T::Double},           {"qtPrescrita", T::Double},
    {"qtSolicitada", T::Double},          {"statusTransacao", T::Texto},
    {"vlPrecoSubsidiadoMS", T::Double},   {"vlPrecoSubsidiadoPaciente", T::Double},
    {"vlPrecoSubsidiadoPacientePosEstorno", T::Double}, {"vlPrecoVenda", T::Double},
    {"vlrSubsidiadoMSPosEstorno", T::Double},           {"vlrTotalVendaPosEstorno", T::Double},
};

// A Lista field must name its estrutura: the encoder puts it in the arrayType and the decoder
// takes it as the type of each item when the item declares none.
const CampoFP kArrMed = {"arrMedicamentoDTO", T::Lista, "MedicamentoDTO"};

// The names here are the element names on the wire, matched exactly and case-sensitively, and the
// encoder writes the fields in the order listed.
const std::vector<TipoFP>& tipos()
{
    // Built on the first call and never changed afterwards, so the pointers TipoDeclarado hands
    // out into this vector stay valid while the program runs.
    static const std::vector<TipoFP> t = {
        {"MedicamentoDTO", QList<CampoFP>(std::begin(kMedicamento), std::end(kMedicamento))},
        {"UsuarioFarmaciaDTO",
         {{"senhaFarmacia", T::Texto}, {"senhaVendedor", T::Texto}, {"usuarioFarmacia", T::Texto}, {"usuarioVendedor", T::Texto}}},
        {"SolicitacaoDTO",
         {kArrMed, {"coSolicitacaoFarmacia", T::Texto}, {"dnaEstacao", T::Texto}, {"dtEmissaoReceita", T::DataHora},
          {"nuCnpj", T::Texto}, {"nuCpf", T::Texto}, {"nuCrm", T::Texto}, {"sgUfCrm", T::Texto}}},
        {"AutorizacaoDTO",
         {kArrMed, {"coSolicitacaoFarmacia", T::Texto}, {"descMensagemErro", T::Texto}, {"inAutorizacaoSolicitacao", T::Texto},
          {"noPessoa", T::Texto}, {"nuAutorizacao", T::Texto}}},
        {"ConfirmacaoDTO",
         {{"coSolicitacaoFarmacia", T::Texto}, {"descMensagem", T::Texto}, {"nuAutorizacao", T::Texto}, {"nuCupomFiscal", T::Texto}}},
        {"ConfirmacaoAutorizacaoDTO",
         {kArrMed, {"coSolicitacaoFarmacia", T::Texto}, {"descMensagemErro", T::Texto}, {"inAutorizacaoSolicitacao", T::Texto},
          {"noPessoa", T::Texto}, {"nuAutorizacao", T::Texto}, {"nuCupomFiscal", T::Texto}, {"statusConfirmacao", T::Texto}}},
        {"RecebimentoDTO", {kArrMed, {"nuAutorizacao", T::Texto}, {"nuCupomFiscal", T::Texto}}},
        {"ConfirmacaoRecebimentoDTO",
         {kArrMed, {"codigoRetorno", T::Texto}, {"cupomVinculado", T::Texto}, {"mensagemRetorno", T::Texto},
          {"nuAutorizacao", T::Texto}, {"statusRecebimento", T::Texto}}},
        {"EstornoDTO", {kArrMed, {"nuAutorizacao", T::Texto}, {"nuCnpj", T::Texto}}},
        {"ConfirmacaoEstornoDTO",
         {kArrMed, {"descMensagemErro", T::Texto}, {"inSituacaoEstorno", T::Texto}, {"nuEstorno", T::Texto}}},
        {"PesquisaDTO",
         {{"dataFim", T::DataHora}, {"dataInicio", T::DataHora}, {"nuCnpj", T::Texto}, {"nuCnpjMatriz", T::Texto},
          {"numeroPagina", T::Inteiro}, {"statusTransacao", T::Texto}}},
    };
    return t;
}

// A child without a namespace (a child made by xmlNewChild would take its parent's).
xmlNodePtr novoFilho(xmlNodePtr pai, const char* nome, const QString* texto = nullptr)
{
    xmlNodePtr n = xmlNewDocNode(pai->doc, nullptr, BAD_CAST nome, nullptr);
    // xmlNodeAddContent takes raw text and the dump escapes it, so a value such as "A & B" arrives
    // whole. The content argument of xmlNewDocNode would instead be read for entity references,
    // which is why it is null above.
    if (texto) xmlNodeAddContent(n, BAD_CAST texto->toUtf8().constData());
    return xmlAddChild(pai, n);
}

constexpr const char* kEnv = "http://schemas.xmlsoap.org/soap/envelope/";
// Used both as the soapenc namespace and as the value of the encodingStyle attributes.
constexpr const char* kEnc = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
// The decoder looks up type and nil by this URI, not by prefix, so an answer may bind it to a
// prefix other than xsi.
constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";

// The prefix is part of the attribute's value, so it only has meaning because envelope() declares
// xsd on the root. Texto falls to the default.
const char* tipoXsd(T t)
{
    switch (t) {
    case T::Double: return "xsd:double";
    case T::Inteiro: return "xsd:int";
    case T::DataHora: return "xsd:dateTime";
    default: return "xsd:string";
    }
}

// Copies the text and leaves ownership with the caller; a null pointer gives a null QString, so
// the result of a missing attribute can be passed straight in.
QString txt(const xmlChar* c) { return c ? QString::fromUtf8(reinterpret_cast<const char*>(c)) : QString(); }

// xmlNodeGetContent joins the text of the node and all its descendants into a buffer of its own,
// which has to be released with xmlFree once copied.
QString conteudo(xmlNodePtr n)
{
    xmlChar* c = xmlNodeGetContent(n);
    const QString s = txt(c);
    if (c) xmlFree(c);
    return s;
}

// Drops the prefix of a qualified name: "ns1:EstornoDTO" gives "EstornoDTO", and a name without a
// colon comes back unchanged.
QString local(const QString& qnome) { return qnome.section(QLatin1Char(':'), -1); }

}  // namespace

// The documents of the coder and decoder (named: the classes holding them are the header's friends).
struct LiberarDocFP {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, LiberarDocFP>;

const TipoFP* TipoDeclarado(const QString& nome)
{
    for (const TipoFP& t : tipos())
        if (nome == QLatin1String(t.nome)) return &t;
    return nullptr;
}

// Setters append without looking for an earlier entry, and the getters return the first match, so
// set each field once per object. An empty valor still counts as present: the encoder writes an
// empty element for it, and nil only for a field that was never set.
ObjetoFP& ObjetoFP::texto(const QString& campo, const QString& valor)
{
    escalares_.append({campo, valor});
    return *this;
}
ObjetoFP& ObjetoFP::numero(const QString& campo, const Decimal& valor) { return texto(campo, valor.toShortString()); }
ObjetoFP& ObjetoFP::inteiro(const QString& campo, qint64 valor) { return texto(campo, QString::number(valor)); }
// The text has milliseconds but no zone offset: 5 March 2024 at 14:07:09 becomes
// "2024-03-05T14:07:09.000", in whatever time spec valor carries. To send a null date, leave the
// call out.
ObjetoFP& ObjetoFP::dataHora(const QString& campo, const QDateTime& valor)
{
    return texto(campo, valor.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
}
ObjetoFP& ObjetoFP::lista(const QString& campo, QList<ObjetoFP> itens)
{
    listas_.append({campo, std::move(itens)});
    return *this;
}
// Gives a null string for an absent field, the same as for one holding no text; use tem() to tell
// them apart.
QString ObjetoFP::texto(const QString& campo) const
{
    for (const auto& [n, v] : escalares_)
        if (n == campo) return v;
    return {};
}
Decimal ObjetoFP::numero(const QString& campo) const { return Decimal::fromString(texto(campo)); }
QList<ObjetoFP> ObjetoFP::lista(const QString& campo) const
{
    for (const auto& [n, v] : listas_)
        if (n == campo) return v;
    return {};
}
// Looks in both stores, so a list that was set counts as present even when it is empty.
bool ObjetoFP::tem(const QString& campo) const
{
    for (const auto& [n, v] : escalares_)
        if (n == campo) return true;
    for (const auto& [n, v] : listas_)
        if (n == campo) return true;
    return false;
}

// Builds a single envelope per instance. The xmlNs and node pointers point into doc_ and are good
// only while that document lives; if an undeclared type throws midway, doc_ frees the half-built
// tree.
class CodificadorFP {
public:
    explicit CodificadorFP(const QString& ns) : ns_(ns.toUtf8()) {}

    QByteArray envelope(const QString& elemento, const std::vector<std::pair<const char*, const ObjetoFP*>>& partes)
    {
        doc_.reset(xmlNewDoc(BAD_CAST "1.0"));
        xmlNodePtr env = xmlNewDocNode(doc_.get(), nullptr, BAD_CAST "Envelope", nullptr);
        xmlDocSetRootElement(doc_.get(), env);
        nsEnv_ = xmlNewNs(env, BAD_CAST kEnv, BAD_CAST "soapenv");
        xmlSetNs(env, nsEnv_);
        nsEnc_ = xmlNewNs(env, BAD_CAST kEnc, BAD_CAST "soapenc");
        // The returned pointer isn't kept because no element or attribute lives in this namespace;
        // the prefix only has to be declared for the xsd:... type values.
        xmlNewNs(env, BAD_CAST kXsd, BAD_CAST "xsd");
        nsXsi_ = xmlNewNs(env, BAD_CAST kXsi, BAD_CAST "xsi");
        // The prefix must stay "ns1", since the type and arrayType values spell it out as text.
        nsServ_ = xmlNewNs(env, BAD_CAST ns_.constData(), BAD_CAST "ns1");
        corpo_ = xmlNewChild(env, nsEnv_, BAD_CAST "Body", nullptr);
        // The operation goes under the body before any multiRef, and without an id, which is how
        // primeiro() tells it from the referenced values.
        xmlNodePtr op = xmlNewChild(corpo_, nsServ_, BAD_CAST elemento.toUtf8().constData(), nullptr);
        xmlNewNsProp(op, nsEnv_, BAD_CAST "encodingStyle", BAD_CAST kEnc);
        for (const auto& [nome, obj] : partes) referencia(novoFilho(op, nome), *obj);
        xmlChar* buf = nullptr;
        int tam = 0;
        // Format 0 adds no indentation to the output. The buffer belongs to libxml2, so it is
        // copied into the QByteArray before being freed.
        xmlDocDumpFormatMemoryEnc(doc_.get(), &buf, &tam, "UTF-8", 0);
        QByteArray r(reinterpret_cast<const char*>(buf), tam);
        xmlFree(buf);
        return r;
    }

private:
    // The element refers to the object, written once as a multiRef under the body.
    void referencia(xmlNodePtr el, const ObjetoFP& o)
    {
        // Ids are handed out in the order objects are met, parents before their items. For a call
        // whose in0 lists two medicines, in0 is id0, the medicines id1 and id2, and in1 is id3.
        const QByteArray id = "id" + QByteArray::number(proximo_++);
        xmlNewProp(el, BAD_CAST "href", BAD_CAST("#" + id).constData());
        // Hung under the body and not under el, so nested objects end up side by side however deep
        // the recursion goes.
        xmlNodePtr m = novoFilho(corpo_, "multiRef");
        xmlNewProp(m, BAD_CAST "id", BAD_CAST id.constData());
        xmlNewNsProp(m, nsEnc_, BAD_CAST "root", BAD_CAST "0");
        xmlNewNsProp(m, nsEnv_, BAD_CAST "encodingStyle", BAD_CAST kEnc);
        xmlNewNsProp(m, nsXsi_, BAD_CAST "type", BAD_CAST("ns1:" + o.tipo().toUtf8()).constData());
        const TipoFP* t = TipoDeclarado(o.tipo());
        if (!t) throw ECodificacaoFP(QStringLiteral("Tipo não declarado: ") + o.tipo());
        for (const CampoFP& c : t->campos) {
            const QString nome = QLatin1String(c.nome);
            if (c.tipo == T::Lista) {
                const QList<ObjetoFP> itens = o.lista(nome);
                xmlNodePtr a = novoFilho(m, c.nome);
                xmlNewNsProp(a, nsXsi_, BAD_CAST "type", BAD_CAST "soapenc:Array");
                // The size is part of the type: two medicines give "ns1:MedicamentoDTO[2]". A list
                // that was never set is written as an empty array with [0], not as nil.
                const QByteArray tipoArr = "ns1:" + QByteArray(c.estrutura) + "[" + QByteArray::number(itens.size()) + "]";
                xmlNewNsProp(a, nsEnc_, BAD_CAST "arrayType", BAD_CAST tipoArr.constData());
                for (const ObjetoFP& i : itens) referencia(novoFilho(a, "item"), i);
            } else if (!o.tem(nome)) {
                xmlNodePtr e = novoFilho(m, c.nome);
                xmlNewNsProp(e, nsXsi_, BAD_CAST "type", BAD_CAST tipoXsd(c.tipo));
                xmlNewNsProp(e, nsXsi_, BAD_CAST "nil", BAD_CAST "true");
            } else {
                const QString valor = o.texto(nome);
                xmlNodePtr e = novoFilho(m, c.nome, &valor);
                xmlNewNsProp(e, nsXsi_, BAD_CAST "type", BAD_CAST tipoXsd(c.tipo));
            }
        }
    }

    QByteArray ns_;
    Doc doc_;
    xmlNsPtr nsEnv_ = nullptr, nsEnc_ = nullptr, nsXsi_ = nullptr, nsServ_ = nullptr;
    xmlNodePtr corpo_ = nullptr;
    int proximo_ = 0;
};

// Holds the parsed document and hands out raw nodes of it, so these must not outlive the decoder.
// The objects from objeto() copy their text and may.
class DecodificadorFP {
public:
    explicit DecodificadorFP(const QByteArray& bytes)
    {
        TXmlSeguro x = LerXmlSeguro(bytes.constData(), int(bytes.size()));
        // Ownership is taken before the checks, so a document that came back with an error is
        // freed when the constructor throws.
        doc_.reset(x.doc);
        if (!doc_ || !x.bemFormado) throw ECodificacaoFP(QStringLiteral("Resposta ilegível do serviço Farmácia Popular."));
        xmlNodePtr env = xmlDocGetRootElement(doc_.get());
        // libxml2 keeps the prefix apart from the name, so the body is found whatever prefix the
        // sender chose.
        for (xmlNodePtr n = env ? env->children : nullptr; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST "Body") == 0) corpo_ = n;
        if (!corpo_) throw ECodificacaoFP(QStringLiteral("Resposta do serviço Farmácia Popular sem corpo SOAP."));
        indexar(corpo_);
    }

    // Skips elements with an id, which are referenced values, so the operation is found even if
    // the sender wrote those first. Returns null when nothing else is in the body.
    xmlNodePtr primeiro() const
    {
        for (xmlNodePtr n = corpo_->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE && !xmlHasProp(n, BAD_CAST "id")) return n;
        return nullptr;
    }

    // Keeps elements only; blanks and line breaks between tags are text nodes and would otherwise
    // be counted as arguments or list items.
    static QList<xmlNodePtr> filhos(xmlNodePtr n)
    {
        QList<xmlNodePtr> r;
        for (xmlNodePtr f = n ? n->children : nullptr; f; f = f->next)
            if (f->type == XML_ELEMENT_NODE) r << f;
        return r;
    }

    // The element a reference points at (the element itself when it holds its value).
    xmlNodePtr resolver(xmlNodePtr n) const
    {
        // Stops after 16 steps, so references that lead to each other end in an exception and not
        // an endless loop. A null node also ends there.
        for (int guarda = 0; n && guarda < 16; ++guarda) {
            xmlChar* h = xmlGetProp(n, BAD_CAST "href");
            if (!h) return n;
            // Removes the leading '#': "#id3" is looked up as "id3".
            const QString ref = txt(h).mid(1);
            xmlFree(h);
            const auto it = ids_.find(ref);
            if (it == ids_.end()) throw ECodificacaoFP(QStringLiteral("Referência sem destino: #") + ref);
            n = it->second;
        }
        throw ECodificacaoFP(QStringLiteral("Referências em ciclo na resposta."));
    }

    QString tipoXsi(xmlNodePtr n) const
    {
        xmlChar* t = xmlGetNsProp(n, BAD_CAST "type", BAD_CAST kXsi);
        const QString s = txt(t);
        if (t) xmlFree(t);
        return local(s);
    }

    ObjetoFP objeto(xmlNodePtr n, QString tipo, int profundidade = 0) const
    {
        // resolver() catches references that point straight at each other; this limit catches an
        // object that contains itself through its lists.
        if (profundidade > 8) throw ECodificacaoFP(QStringLiteral("Resposta aninhada demais."));
        n = resolver(n);
        // The element's own xsi:type wins over the expected type, but only if it is declared; an
        // unknown one is ignored and the caller's type stands.
        if (const QString x = tipoXsi(n); !x.isEmpty() && TipoDeclarado(x)) tipo = x;
        const TipoFP* t = TipoDeclarado(tipo);
        if (!t) throw ECodificacaoFP(QStringLiteral("Tipo não declarado: ") + tipo);
        ObjetoFP o(tipo);
        for (xmlNodePtr f : filhos(n)) {
            const QString nome = txt(f->name);
            const CampoFP* c = nullptr;
            for (const CampoFP& k : t->campos)
                if (nome == QLatin1String(k.nome)) c = &k;
            if (!c) continue;  // a field of a later version of the service
            xmlNodePtr v = resolver(f);
            xmlChar* nil = xmlGetNsProp(v, BAD_CAST "nil", BAD_CAST kXsi);
            const bool nulo = nil && (xmlStrcmp(nil, BAD_CAST "true") == 0 || xmlStrcmp(nil, BAD_CAST "1") == 0);
            if (nil) xmlFree(nil);
            // A nil field is left out of the object, so tem() answers false for it, mirroring how
            // the encoder writes an absent scalar. The check runs on the resolved element, so nil
            // is honoured there too.
            if (nulo) continue;
            if (c->tipo == T::Lista) {
                QList<ObjetoFP> itens;
                for (xmlNodePtr i : filhos(v)) itens << objeto(i, QLatin1String(c->estrutura), profundidade + 1);
                o.lista(nome, itens);
            } else {
                o.texto(nome, conteudo(v));
            }
        }
        return o;
    }

private:
    // Recurses into children and loops over siblings, so the depth of the calls follows the
    // nesting and not the number of elements. If an id occurs twice, the later element replaces
    // the earlier.
    void indexar(xmlNodePtr n)
    {
        for (; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE) continue;
            if (xmlChar* id = xmlGetProp(n, BAD_CAST "id")) {
                ids_[txt(id)] = n;
                xmlFree(id);
            }
            indexar(n->children);
        }
    }

    Doc doc_;
    xmlNodePtr corpo_ = nullptr;
    std::map<QString, xmlNodePtr> ids_;
};

QByteArray CodificarChamada(const QString& ns, const QString& operacao, const ObjetoFP& in0, const ObjetoFP& in1)
{
    CodificadorFP c(ns);
    return c.envelope(operacao, {{"in0", &in0}, {"in1", &in1}});
}

QByteArray CodificarResposta(const QString& ns, const QString& operacao, const ObjetoFP& retorno)
{
    CodificadorFP c(ns);
    // For executarEstorno this gives executarEstornoResponse holding executarEstornoReturn. The
    // temporary behind constData() lives until the whole return expression ends, so the pointer is
    // good throughout envelope().
    return c.envelope(operacao + QStringLiteral("Response"), {{(operacao + QStringLiteral("Return")).toUtf8().constData(), &retorno}});
}

ObjetoFP DecodificarResposta(const QByteArray& resposta, const QString& operacao, const QString& tipoResultado)
{
    DecodificadorFP d(resposta);
    xmlNodePtr op = d.primeiro();
    if (!op) throw ECodificacaoFP(QStringLiteral("Resposta vazia do serviço Farmácia Popular."));
    // Tested before the name check, so that the service's own reason reaches the caller and not
    // the general message about an unexpected answer.
    if (xmlStrcmp(op->name, BAD_CAST "Fault") == 0) {
        QString motivo;
        for (xmlNodePtr f : DecodificadorFP::filhos(op))
            if (xmlStrcmp(f->name, BAD_CAST "faultstring") == 0) motivo = conteudo(f);
        throw ECodificacaoFP(QStringLiteral("Falha do serviço Farmácia Popular: ") + motivo);
    }
    if (txt(op->name) != operacao + QStringLiteral("Response"))
        throw ECodificacaoFP(QStringLiteral("Resposta inesperada do serviço Farmácia Popular: ") + txt(op->name));
    const QList<xmlNodePtr> partes = DecodificadorFP::filhos(op);
    if (partes.isEmpty()) throw ECodificacaoFP(QStringLiteral("Resposta sem retorno do serviço Farmácia Popular."));
    // The return value is taken by position; its element name isn't compared.
    return d.objeto(partes.first(), tipoResultado);
}

std::pair<QString, std::pair<ObjetoFP, ObjetoFP>> DecodificarChamada(const QByteArray& pedido)
{
    // Gives the type of in0 for each operation, as in1 is the user in all of them. An operation
    // missing here is rejected as invalid.
    static const std::map<QString, QString> kTipoIn0 = {
        {QStringLiteral("executarSolicitacao"), QStringLiteral("SolicitacaoDTO")},
        {QStringLiteral("confirmarAutorizacao"), QStringLiteral("ConfirmacaoDTO")},
        {QStringLiteral("confirmarRecebimento"), QStringLiteral("RecebimentoDTO")},
        {QStringLiteral("pesquisarAutorizacoes"), QStringLiteral("PesquisaDTO")},
        {QStringLiteral("executarEstorno"), QStringLiteral("EstornoDTO")},
    };
    DecodificadorFP d(pedido);
    xmlNodePtr op = d.primeiro();
    if (!op) throw ECodificacaoFP(QStringLiteral("Pedido vazio."));
    const QString operacao = txt(op->name);
    const auto t = kTipoIn0.find(operacao);
    const QList<xmlNodePtr> partes = DecodificadorFP::filhos(op);
    // The count is tested before the names, which keeps partes[0] and partes[1] within the list.
    // The arguments must come in the order in0, in1.
    if (t == kTipoIn0.end() || partes.size() != 2 || txt(partes[0]->name) != QLatin1String("in0") ||
        txt(partes[1]->name) != QLatin1String("in1"))
        throw ECodificacaoFP(QStringLiteral("Pedido inválido: ") + operacao);
    return {operacao, {d.objeto(partes[0], t->second), d.objeto(partes[1], QStringLiteral("UsuarioFarmaciaDTO"))}};
}

}  // namespace farmacia::popular
