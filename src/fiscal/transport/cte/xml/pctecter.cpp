// The frame of the reading: bounds, decoding, the one safe parse and its checks, the tree walk with
// its record of what was read, the envelope, the protocol and the signature.

#include "fiscal/transport/cte/xml/pctecter.h"
#include "fiscal/transport/cte/xml/pctecter_grupos.h"

#include "fiscal/framework/pcnauxiliar.h"
#include "platform/exception.h"

#include <libxml/tree.h>

#include <QRegularExpression>

#include <memory>

namespace cte {

namespace {

// Turns the parsed tree of one transport document into the model. localizar first finds the
// document element and, when there is an envelope, the envelope and its protocol. TCTeR::ler then
// checks the Id and layout version, fills a scratch TCTe through LerInfCte, adds the QR code,
// signature and protocol, and lists the elements nobody marked. The marks live in one Leitura
// shared by all the groups, so that list has to be taken after the last read. The caller's model
// is touched only after all of this succeeded.
const char *const kNsCTe = "http://www.portalfiscal.inf.br/cte";

QString nomeDe(const xmlNode *n) { return NomeDe(n); }

bool ehElemento(const xmlNode *n) { return n && n->type == XML_ELEMENT_NODE; }

// The pointers are borrowed from the xmlDoc being read and die with it. For a bare document,
// envelope and protocolo stay null and raiz is the root of the tree.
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

// Compares the namespace URI, not the prefix, so a prefixed element of the namespace passes too;
// an element without a namespace does not.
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
    // Documents are counted to the end instead of stopping at the first, so that an envelope with
    // two is refused rather than read in part. For the protocol the first one found is kept.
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
    return TextoDoElementoApos(texto, raiz, QStringLiteral("protCTe"));
}

void lerProtocolo(Leitura &l, const xmlNode *prot, const QString &textoProt, TProcCTe &p)
{
    // A protocol without infProt or infFisco is no error here: their texts read as empty and their
    // numbers as 0.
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
    MarcarTudo(l, prot);
    p.XML_prot = textoProt;
}

} // namespace

TCTeR::TCTeR(TCTe *AOwner) : TLeitorFiscal(kCTeMaxTamanho, kCTeMaxCampo, QStringLiteral("um CT-e")), FCTe(AOwner) {}

bool TCTeR::ler(xmlDoc *doc, const QByteArray &utf8)
{
    const xmlNode *topo = xmlDocGetRootElement(doc);
    Documento d;
    FErro = localizar(topo, d);
    if (!FErro.isEmpty())
        return false;

    try {
        Leitura l;
        l.marcar(topo);
        // Inside an envelope the document is a child of topo; unmarked, it would be reported whole
        // as one unread element. In a bare document this marks the same node again.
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
        // The length test holds the text to the four characters of "4.00": "4.0" and "4.000" parse
        // to the same number but are refused.
        if (!ok || versaoTexto.size() != 4)
            throw Exception(QStringLiteral("Versão do leiaute inválida: \"%1\"").arg(versaoTexto.left(20)));

        // Everything is read into this scratch object, so a throw halfway leaves the caller's
        // model alone.
        auto novo = std::make_unique<TCTe>();
        TCTe &c = *novo;
        c.infCTe.Id = id;
        c.infCTe.versao = versao;
        const QString nomeRaiz = nomeDe(d.raiz);
        // The expected model follows from the element name and steers the reading of ide. It is
        // compared with mod only afterwards: a CTeOS element whose mod says 57 is read as 67 and
        // then refused.
        const int modelo = nomeRaiz == QLatin1String("CTeOS") ? 67 : nomeRaiz == QLatin1String("GTVe") ? 64 : 57;
        LerInfCte(infCte, c, modelo, vCTe);
        if (c.ide.modelo != modelo)
            throw Exception(QStringLiteral("O modelo %1 de ide não é o do elemento <%2>").arg(c.ide.modelo).arg(nomeRaiz));
        Grupo supl = raiz.g("infCTeSupl");
        c.infCTeSupl.qrCodCTe = supl.S("qrCodCTe");
        LerAssinatura(l, d.raiz, c.signature);
        // The protocol needs the original text as well as the tree, since its bytes are kept as
        // they came. It must be read before NaoLidos runs, or all of protCTe would be listed as
        // unread.
        if (d.protocolo)
            lerProtocolo(l, d.protocolo, textoDoProtocolo(QString::fromUtf8(utf8), nomeRaiz), c.procCTe);
        NaoLidos(l, topo, QStringLiteral("/") + nomeDe(topo), FNaoLidos);
        FEnvelopado = d.envelope != nullptr;
        // the documents carried are most of a large CT-e: their lists are moved in, not copied
        TInfDoc &docs = c.infCTeNorm.infDoc;
        // With the three lists taken out, Assign copies them empty; they are moved into the
        // caller's model after it, as an earlier move would be overwritten.
        RIDOzObjectList<TInfNFCollectionItem> nf(std::move(docs.infNF));
        RIDOzObjectList<TInfNFeCollectionItem> nfe(std::move(docs.infNFe));
        RIDOzObjectList<TInfOutrosCollectionItem> outros(std::move(docs.infOutros));
        FCTe->Assign(c);
        TInfDoc &destino = FCTe->infCTeNorm.infDoc;
        // The cast selects the move assignment of the base list, which is the type of the
        // temporary.
        static_cast<RIDOzObjectList<TInfNFCollectionItem> &>(destino.infNF) = std::move(nf);
        static_cast<RIDOzObjectList<TInfNFeCollectionItem> &>(destino.infNFe) = std::move(nfe);
        static_cast<RIDOzObjectList<TInfOutrosCollectionItem> &>(destino.infOutros) = std::move(outros);
    } catch (const Exception &e) {
        FErro = e.Message();
        FNaoLidos.clear();
        return false;
    }
    return true;
}

} // namespace cte
