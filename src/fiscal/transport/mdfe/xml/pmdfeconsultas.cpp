// The MDF-e query messages: two requests written through TGerador, three answers read over the safe
// intake.

#include "fiscal/transport/mdfe/xml/pmdfeconsultas.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/transport/cte/xml/pctecter_grupos.h"
#include "platform/exception.h"
#include "platform/virautil.h"

#include <libxml/tree.h>

namespace mdfe {

namespace {

// Stops inside the open quote of versao; abrir adds the escaped version and the closing quote,
// giving for version 3.00 a tag that ends in versao="3.00".
const QString kXmlnsMDFe = QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"");
const cte::TLimitesLeitura kLimitesResposta{16 * 1024 * 1024, 16000, QStringLiteral("uma resposta do MDF-e")};

// The answer's root: the document element itself or its first element of that name below it (an
// answer may come inside the body of its envelope).
const xmlNode *raizDe(const xmlNode *n, const char *tag)
{
    // Depth first in document order: each element is tested before its children, and its children
    // before its next sibling, so the outermost match on a branch wins. A null node ends the
    // search with nullptr.
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (cte::NomeDe(n) == QLatin1String(tag))
            return n;
        if (const xmlNode *r = raizDe(n->children, tag))
            return r;
    }
    return nullptr;
}

// Opens the answer and finds its root; throws with the reason.
struct Resposta {
    // Owns the parsed tree. raiz points into it and every Grupo made by grupo() holds the address
    // of l, so this object must outlive the groups taken from it; ler keeps it on its stack while
    // resto runs.
    cte::TDocumentoXml doc{nullptr, xmlFreeDoc};
    QByteArray utf8;
    const xmlNode *raiz = nullptr;
    cte::Leitura l;
    Resposta(const QString &texto, const char *tag)
    {
        QString erro;
        doc = cte::AbrirDocumentoFiscal(texto, kLimitesResposta, utf8, erro);
        if (!doc)
            throw Exception(erro);
        raiz = raizDe(xmlDocGetRootElement(doc.get()), tag);
        if (!raiz)
            throw Exception(QStringLiteral("O XML não contém o elemento %1").arg(QLatin1String(tag)));
    }
    cte::Grupo grupo() { return cte::Grupo(&l, raiz); }
};

// The n-th element `tag` of a text, whole, as received (its bytes are what a stored file keeps).
QString elementoN(const QString &texto, const QString &tag, int n)
{
    // Counts from 0 and searches the raw text instead of serialising the parsed node, which could
    // change bytes covered by a signature. Returns an empty string when there are fewer than n + 1
    // such elements.
    const QString abre = QLatin1Char('<') + tag, fecha = QStringLiteral("</") + tag + QLatin1Char('>');
    qsizetype de = 0;
    for (int i = 0;; ++i) {
        qsizetype p = texto.indexOf(abre, de);
        // The name must end right after the match: searching for "evento" has to skip
        // "<eventoMDFe", so the next character must be a bracket, a slash or white space.
        while (p >= 0 && p + abre.size() < texto.size() && !QString(QLatin1String("> /\r\n\t")).contains(texto.at(p + abre.size())))
            p = texto.indexOf(abre, p + 1);
        if (p < 0)
            return QString();
        // Pairs the opening tag with the first closing tag after it, so an element nested in
        // another of the same name is not supported.
        const qsizetype f = texto.indexOf(fecha, p);
        if (f < 0)
            return QString();
        if (i == n)
            return texto.mid(p, f + fecha.size() - p);
        // Resumes after the closing tag, so counted elements never overlap.
        de = f + fecha.size();
    }
}

} // namespace

TPedidoMDFe::TPedidoMDFe() : FGerador(std::make_unique<TGerador>()) {}
TPedidoMDFe::~TPedidoMDFe() = default;

TGerador &TPedidoMDFe::abrir(const char *raiz)
{
    // Starts every request from an empty generator, then writes the root and tpAmb. The root is
    // left open: the caller adds its own fields and must close it with a wGrupo whose name starts
    // with a slash.
    TGerador &g = *FGerador;
    g.ListaDeAlertas().clear();
    g.SetArquivoFormatoXML(QString());
    g.wGrupo(QString::fromLatin1(raiz) + kXmlnsMDFe + VIRaUtil::EscapeXml(Versao) + QLatin1Char('"'));
    g.wCampo(tcStr, QLatin1String("CP03"), QLatin1String("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb), "Identificação do Ambiente");
    return g;
}

TRespostaMDFe::TRespostaMDFe() : FLeitor(std::make_unique<TLeitor>()) {}
TRespostaMDFe::~TRespostaMDFe() = default;

bool TRespostaMDFe::ler(const char *raiz, const std::function<void(const QString &, const cte::Grupo &)> &resto)
{
    // True means that the answer was parsed and its root found, not that the authority accepted
    // the request; that is in cStat. A failure raised as Exception becomes false with its reason
    // in FErro.
    FErro.clear();
    try {
        const QString texto = FLeitor->Arquivo();
        Resposta r(texto, raiz);
        const cte::Grupo g = r.grupo();
        // The common fields are filled before resto is called, because a reader may choose by
        // them, as TRetConsSitMDFe does with cStat.
        versao = g.atributo("versao");
        tpAmb = g.K(StrToTpAmb, "tpAmb");
        verAplic = g.S("verAplic");
        cStat = g.I("cStat");
        xMotivo = g.S("xMotivo");
        cUF = g.I("cUF");
        resto(texto, g);
    } catch (const Exception &e) {
        FErro = e.Message();
        return false;
    }
    return true;
}

bool TConsSitMDFe::GerarXML()
{
    TGerador &g = abrir("consSitMDFe");
    g.wCampo(tcStr, QLatin1String("CP04"), QLatin1String("xServ"), 9, 9, 1, QStringLiteral("CONSULTAR"), "Descrição do serviço");
    const QString digitos = VIRaUtil::OnlyNumber(chMDFe);
    // The field check covers the length of 44 digits; ValidarChave below is a separate check on
    // the key itself, so 44 digits can still raise an alert. The element is written either way and
    // only the return value tells whether it may be used.
    g.wCampo(tcEsp, QLatin1String("CP05"), QLatin1String("chMDFe"), 44, 44, 1, digitos, "Chave do MDFe");
    if (!ValidarChave(digitos))
        g.wAlerta(QStringLiteral("CP05"), QStringLiteral("chMDFe"), QStringLiteral("Chave do MDFe"),
                  QStringLiteral("Chave do MDFe inválida"));
    g.wGrupo(QStringLiteral("/consSitMDFe"));
    return g.ListaDeAlertas().isEmpty();
}

bool TConsMDFeNaoEnc::GerarXML()
{
    TGerador &g = abrir("consMDFeNaoEnc");
    // the service name is a fixed text of the layout, accent included: the accent option does not apply
    const bool retirar = g.Opcoes().RetirarAcentos;
    g.Opcoes().RetirarAcentos = false;
    // 24 is the exact length of this text, 9 + 1 + 3 + 1 + 10 characters, with the accented letter
    // counting as one.
    g.wCampo(tcStr, QLatin1String("CP04"), QLatin1String("xServ"), 24, 24, 1, QStringLiteral("CONSULTAR NÃO ENCERRADOS"),
             "Descrição do serviço");
    // Puts the caller's choice back, so later fields and messages from this generator follow it
    // again.
    g.Opcoes().RetirarAcentos = retirar;
    g.wCampoCNPJCPF(QStringLiteral("CP05"), QStringLiteral("CP05a"), VIRaUtil::OnlyNumber(CNPJCPF));
    g.wGrupo(QStringLiteral("/consMDFeNaoEnc"));
    return g.ListaDeAlertas().isEmpty();
}

TRetEventoMDFeCollectionItem::TRetEventoMDFeCollectionItem() : FRet(std::make_unique<TRetEventoMDFe>()) {}
TRetEventoMDFeCollectionItem::~TRetEventoMDFeCollectionItem() = default;

bool TRetConsSitMDFe::LerXml()
{
    return ler("retConsSitMDFe", [&](const QString &texto, const cte::Grupo &g) {
        // The protocol and procInfraSA are read only under these three statuses; the events
        // further down are read whatever the status.
        if (cStat == 100 || cStat == 101 || cStat == 132) {
            const cte::Grupo prot = g.g("protMDFe");
            if (prot) {
                // Kept as received, because GerarXML of TProcMDFe copies XML_Prot into the
                // envelope as text.
                XMLprotMDFe = elementoN(texto, QStringLiteral("protMDFe"), 0);
                const cte::Grupo inf = prot.g("infProt");
                protMDFe.tpAmb = inf.K(StrToTpAmb, "tpAmb");
                protMDFe.verAplic = inf.S("verAplic");
                protMDFe.chMDFe = inf.S("chMDFe");
                protMDFe.dhRecbto = inf.DH("dhRecbto");
                protMDFe.nProt = inf.S("nProt");
                protMDFe.digVal = inf.S("digVal");
                protMDFe.cStat = inf.I("cStat");
                protMDFe.xMotivo = inf.S("xMotivo");
                const cte::Grupo fisco = prot.g("infFisco");
                // The message pair comes from infFisco when that group is present, otherwise from
                // infProt, so both placements are read.
                protMDFe.cMsg = fisco ? fisco.I("cMsg") : inf.I("cMsg");
                protMDFe.xMsg = fisco ? fisco.S("xMsg") : inf.S("xMsg");
                protMDFe.XML_Prot = XMLprotMDFe;
                chMDFe = protMDFe.chMDFe;
            }
            const cte::Grupo infra = g.g("procInfraSA");
            if (infra) {
                procInfraSA.nProtDTe = infra.S("nProtDTe");
                procInfraSA.dhProt = infra.DH("dhProt");
            }
        }
        // Emptied first so that reading a second answer with the same object does not add to the
        // events of the first.
        procEventoMDFe.Clear();
        const QList<cte::Grupo> eventos = g.lista("procEventoMDFe");
        for (int n = 0; n < eventos.size(); ++n) {
            TRetEventoMDFe &e = procEventoMDFe.New()->RetEventoMDFe();
            // The n-th group and the n-th text must be the same event; this holds while both
            // follow document order, so the list must not be filtered or sorted before this loop.
            const QString xml = elementoN(texto, QStringLiteral("procEventoMDFe"), n);
            e.Leitor().SetArquivo(xml);
            // XML keeps the event exactly as received; the namespace added below goes only to the
            // reader's copy.
            e.XML = xml;
            // an event inherits the answer's namespace: read on its own it needs it declared
            if (!xml.contains(QLatin1String("xmlns=")))
                e.Leitor().SetArquivo(QString(xml).insert(15, QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"")));
            e.LerXml();
        }
    });
}

bool TRetConsMDFeNaoEnc::LerXml()
{
    return ler("retConsMDFeNaoEnc", [&](const QString &, const cte::Grupo &g) {
        // Cleared before filling, so the list holds just the manifests of this answer and is empty
        // when it names none.
        InfMDFe.Clear();
        for (const cte::Grupo &i : g.lista("infMDFe")) {
            TRetInfMDFeCollectionItem *n = InfMDFe.New();
            n->chMDFe = i.S("chMDFe");
            n->nProt = i.S("nProt");
        }
    });
}

bool TretEnvMDFe::LerXml()
{
    return ler("retEnviMDFe", [&](const QString &, const cte::Grupo &g) {
        // infRec is read without looking at cStat, so a caller should check the status before
        // relying on nRec.
        const cte::Grupo rec = g.g("infRec");
        infRec.nRec = rec.S("nRec");
        infRec.dhRecbto = rec.DH("dhRecbto");
        infRec.tMed = rec.I("tMed");
    });
}

} // namespace mdfe
