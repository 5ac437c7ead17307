// The frame of the reading: bounds, decoding, the one safe parse and its checks, the tree walk with
// its record of what was read, the envelope, the protocol and the signature.

#include "fiscal/transport/cte/xml/pctecter.h"
#include "fiscal/transport/cte/xml/pctecter_grupos.h"

#include "fiscal/framework/codificacaoxml.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/xmlseguro.h"
#include "platform/exception.h"

#include <libxml/tree.h>

#include <QRegularExpression>

#include <functional>
#include <memory>

namespace cte {

namespace {

const char *const kNsCTe = "http://www.portalfiscal.inf.br/cte";

QString nomeDe(const xmlNode *n) { return QString::fromUtf8(reinterpret_cast<const char *>(n->name)); }

bool ehElemento(const xmlNode *n) { return n && n->type == XML_ELEMENT_NODE; }

// The first text longer than any field of the layout, by its element; empty when none is.
QString textoLongo(const xmlNode *n)
{
    for (const xmlNode *c = n; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            const qsizetype tam = c->content ? qsizetype(xmlStrlen(c->content)) : 0;
            if (tam > kCTeMaxCampo)
                return QStringLiteral("O campo <%1> passa de %2 caracteres").arg(c->parent ? nomeDe(c->parent) : QString()).arg(kCTeMaxCampo);
        }
        if (c->children) {
            const QString r = textoLongo(c->children);
            if (!r.isEmpty())
                return r;
        }
    }
    return QString();
}

void marcarTudo(Leitura &l, const xmlNode *n)
{
    l.marcar(n);
    for (const xmlNode *c = n->children; c; c = c->next)
        if (ehElemento(c))
            marcarTudo(l, c);
}

void naoLidos(const Leitura &l, const xmlNode *n, const QString &caminho, QStringList &saida)
{
    for (const xmlNode *c = n->children; c; c = c->next) {
        if (!ehElemento(c))
            continue;
        // the path is built only where it is needed: below an element read, or for one not read
        if (l.lido(c)) {
            bool grupo = false;
            for (const xmlNode *f = c->children; f && !grupo; f = f->next)
                grupo = ehElemento(f);
            if (grupo)
                naoLidos(l, c, caminho + QLatin1Char('/') + nomeDe(c), saida);
        } else {
            saida << caminho + QLatin1Char('/') + nomeDe(c);
        }
    }
}

struct Documento {
    const xmlNode *raiz = nullptr;      // CTe, CTeOS or GTVe
    const xmlNode *envelope = nullptr;  // cteProc, cteOSProc or GTVeProc
    const xmlNode *protocolo = nullptr; // protCTe of the envelope
};

bool nomeDeDocumento(const QString &n) { return n == QLatin1String("CTe") || n == QLatin1String("CTeOS") || n == QLatin1String("GTVe"); }
bool nomeDeEnvelope(const QString &n)
{
    return n == QLatin1String("cteProc") || n == QLatin1String("cteOSProc") || n == QLatin1String("GTVeProc");
}

bool doCTe(const xmlNode *n)
{
    return n->ns && n->ns->href && xmlStrcmp(n->ns->href, reinterpret_cast<const xmlChar *>(kNsCTe)) == 0;
}

// The document element and envelope of the tree, or the reason it holds no one CT-e.
QString localizar(const xmlNode *topo, Documento &d)
{
    const QString nome = nomeDe(topo);
    if (!doCTe(topo))
        return QStringLiteral("O XML não é um CT-e, CT-e OS ou GTV-e (elemento <%1> fora do namespace do CT-e)").arg(nome);
    if (nomeDeDocumento(nome)) {
        d.raiz = topo;
        return QString();
    }
    if (!nomeDeEnvelope(nome))
        return QStringLiteral("O XML não é um CT-e, CT-e OS ou GTV-e (elemento raiz <%1>)").arg(nome);
    d.envelope = topo;
    int documentos = 0;
    for (const xmlNode *c = topo->children; c; c = c->next) {
        if (!ehElemento(c))
            continue;
        if (nomeDeDocumento(nomeDe(c)) && doCTe(c)) {
            ++documentos;
            d.raiz = c;
        } else if (nomeDe(c) == QLatin1String("protCTe") && !d.protocolo) {
            d.protocolo = c;
        }
    }
    if (documentos == 0)
        return QStringLiteral("O envelope <%1> não contém o documento").arg(nome);
    if (documentos > 1)
        return QStringLiteral("O envelope <%1> contém %2 documentos; informe um por vez").arg(nome).arg(documentos);
    return QString();
}

// The exact text of the envelope's protCTe, as the authority sent it.
QString textoDoProtocolo(const QString &texto, const QString &raiz)
{
    const qsizetype fimDoc = texto.lastIndexOf(QStringLiteral("</") + raiz + QLatin1Char('>'));
    const qsizetype ini = texto.indexOf(QLatin1String("<protCTe"), fimDoc < 0 ? 0 : fimDoc);
    if (ini < 0)
        return QString();
    const QString fecha = QStringLiteral("</protCTe>");
    const qsizetype fim = texto.indexOf(fecha, ini);
    return fim < 0 ? QString() : texto.mid(ini, fim + fecha.size() - ini);
}

void lerProtocolo(Leitura &l, const xmlNode *prot, const QString &textoProt, TProcCTe &p)
{
    Grupo g(&l, prot);
    p.Versao = g.atributo("versao");
    Grupo inf = g.g("infProt");
    p.Id = inf.atributo("Id");
    p.tpAmb = inf.K(StrToTpAmb, "tpAmb");
    p.verAplic = inf.S("verAplic");
    p.chCTe = inf.S("chCTe");
    p.dhRecbto = inf.DH("dhRecbto");
    p.nProt = inf.S("nProt");
    p.digVal = inf.S("digVal");
    p.cStat = inf.I("cStat");
    p.xMotivo = inf.S("xMotivo");
    Grupo fisco = g.g("infFisco");
    p.cMsg = fisco.I("cMsg");
    p.xMsg = fisco.S("xMsg");
    // its own signature and anything else stay in its bytes, embedded unchanged while nProt matches
    marcarTudo(l, prot);
    p.XML_prot = textoProt;
}

void lerAssinatura(Leitura &l, const xmlNode *raiz, TSignature &s)
{
    const xmlNode *sig = nullptr;
    for (const xmlNode *c = raiz->children; c; c = c->next)
        if (ehElemento(c) && nomeDe(c) == QLatin1String("Signature"))
            sig = c;
    s.Clear();
    if (!sig)
        return;
    marcarTudo(l, sig);
    // the values by name anywhere in the signature element
    std::function<void(const xmlNode *)> visitar = [&](const xmlNode *n) {
        for (const xmlNode *c = n->children; c; c = c->next) {
            if (!ehElemento(c))
                continue;
            const QString nome = nomeDe(c);
            Grupo g(&l, c);
            if (nome == QLatin1String("Reference"))
                s.URI = g.atributo("URI");
            else if (nome == QLatin1String("DigestValue"))
                s.DigestValue = g.conteudo();
            else if (nome == QLatin1String("SignatureValue"))
                s.SignatureValue = g.conteudo();
            else if (nome == QLatin1String("X509Certificate"))
                s.X509Certificate = g.conteudo();
            else if (nome == QLatin1String("SignatureMethod"))
                s.SignatureMethod = g.atributo("Algorithm");
            else if (nome == QLatin1String("DigestMethod"))
                s.DigestMethod = g.atributo("Algorithm");
            visitar(c);
        }
    };
    visitar(sig);
    if (s.SignatureMethod == QLatin1String("http://www.w3.org/2000/09/xmldsig#rsa-sha1"))
        s.SignatureMethod.clear();
    if (s.DigestMethod == QLatin1String("http://www.w3.org/2000/09/xmldsig#sha1"))
        s.DigestMethod.clear();
}

} // namespace

TCTeR::TCTeR(TCTe *AOwner) : FCTe(AOwner) {}

QStringList TCTeR::Alertas() const
{
    QStringList r;
    for (const QString &p : FNaoLidos)
        r << QStringLiteral("Elemento não lido (o modelo não o contém; mantido só nos bytes do documento): ") + p;
    return r;
}

bool TCTeR::LerXml(const QByteArray &bytes)
{
    FErro.clear();
    FNaoLidos.clear();
    if (bytes.size() > kCTeMaxTamanho) {
        FErro = QStringLiteral("O arquivo tem %1 bytes, acima do limite de %2 bytes de um CT-e").arg(bytes.size()).arg(kCTeMaxTamanho);
        return false;
    }
    // UTF-8 without a mark, declared so or not declared, and valid as such: parsed as it came
    const QByteArray declarado = CodificacaoXML::EncodingDeclarado(bytes);
    if (!bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFE\xFF") && !bytes.startsWith("\xFF\xFE") &&
        (declarado.isEmpty() || declarado == "utf-8") && CodificacaoXML::PrimeiroByteInvalidoUtf8(bytes) < 0)
        return lerUtf8(bytes);
    QString texto;
    try {
        texto = CodificacaoXML::DecodificarEstrito(bytes);
    } catch (const Exception &e) {
        FErro = e.Message();
        return false;
    }
    return LerXml(texto);
}

bool TCTeR::LerXml(const QString &texto)
{
    FErro.clear();
    FNaoLidos.clear();
    const QByteArray utf8 = texto.toUtf8();
    if (utf8.size() > kCTeMaxTamanho) {
        FErro = QStringLiteral("O texto tem %1 bytes, acima do limite de %2 bytes de um CT-e").arg(utf8.size()).arg(kCTeMaxTamanho);
        return false;
    }
    return lerUtf8(utf8);
}

bool TCTeR::lerUtf8(const QByteArray &utf8)
{
    FErro.clear();
    FNaoLidos.clear();
    FEnvelopado = false;
    if (utf8.trimmed().isEmpty()) {
        FErro = QStringLiteral("O texto do XML está vazio");
        return false;
    }
    QString erroParse;
    const TXmlSeguro r = LerXmlSeguro(utf8.constData(), int(utf8.size()), "UTF-8", 0, [&](xmlParserCtxtPtr ctxt) {
        if (ctxt->wellFormed != 0)
            return;
        const xmlError *e = xmlCtxtGetLastError(ctxt);
        erroParse = QStringLiteral("O XML não está bem formado");
        if (e && e->message)
            erroParse += QStringLiteral(" (linha %1: %2)").arg(e->line).arg(QString::fromUtf8(e->message).trimmed());
    });
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(r.doc, xmlFreeDoc);
    if (!r.contexto) {
        FErro = QStringLiteral("Falha ao interpretar o XML");
        return false;
    }
    if (!r.limite.isEmpty()) {
        FErro = r.limite;
        return false;
    }
    if (r.doctype) {
        FErro = QStringLiteral("DOCTYPE não é permitido em documentos fiscais");
        return false;
    }
    if (!r.bemFormado || !doc) {
        FErro = erroParse.isEmpty() ? QStringLiteral("O XML não está bem formado") : erroParse;
        return false;
    }
    const xmlNode *topo = xmlDocGetRootElement(doc.get());
    if (!topo) {
        FErro = QStringLiteral("O XML não tem elemento");
        return false;
    }
    FErro = textoLongo(topo);
    if (!FErro.isEmpty())
        return false;
    Documento d;
    FErro = localizar(topo, d);
    if (!FErro.isEmpty())
        return false;

    try {
        Leitura l;
        l.marcar(topo);
        l.marcar(d.raiz);
        Grupo raiz(&l, d.raiz);
        const xmlNode *inf = raiz.filho("infCte");
        if (!inf)
            throw Exception(QStringLiteral("O documento não contém o grupo infCte"));
        Grupo infCte(&l, inf);
        const QString id = infCte.atributo("Id");
        static const QRegularExpression kId(QStringLiteral("^CTe[0-9]{44}$"));
        if (!kId.match(id).hasMatch())
            throw Exception(QStringLiteral("O Id de infCte (\"%1\") não é \"CTe\" seguido dos 44 dígitos da chave").arg(id.left(60)));
        const QString versaoTexto = infCte.atributo("versao");
        bool ok = false;
        const double versao = versaoTexto.toDouble(&ok);
        const TVersaoCTe vCTe = DblToVersaoCTe(ok, ok ? versao : 0);
        if (!ok || versaoTexto.size() != 4)
            throw Exception(QStringLiteral("Versão do leiaute inválida: \"%1\"").arg(versaoTexto.left(20)));

        auto novo = std::make_unique<TCTe>();
        TCTe &c = *novo;
        c.infCTe.Id = id;
        c.infCTe.versao = versao;
        const QString nomeRaiz = nomeDe(d.raiz);
        const int modelo = nomeRaiz == QLatin1String("CTeOS") ? 67 : nomeRaiz == QLatin1String("GTVe") ? 64 : 57;
        LerInfCte(infCte, c, modelo, vCTe);
        if (c.ide.modelo != modelo)
            throw Exception(QStringLiteral("O modelo %1 de ide não é o do elemento <%2>").arg(c.ide.modelo).arg(nomeRaiz));
        Grupo supl = raiz.g("infCTeSupl");
        c.infCTeSupl.qrCodCTe = supl.S("qrCodCTe");
        lerAssinatura(l, d.raiz, c.signature);
        if (d.protocolo)
            lerProtocolo(l, d.protocolo, textoDoProtocolo(QString::fromUtf8(utf8), nomeRaiz), c.procCTe);
        naoLidos(l, topo, QStringLiteral("/") + nomeDe(topo), FNaoLidos);
        FEnvelopado = d.envelope != nullptr;
        FCTe->Assign(c);
    } catch (const Exception &e) {
        FErro = e.Message();
        FNaoLidos.clear();
        return false;
    }
    return true;
}

} // namespace cte
