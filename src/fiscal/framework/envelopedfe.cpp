/*
 * Cuts elements out of fiscal XML by plain text search, without a parser, and joins them into
 * envelopes. MontarEnvelopeDFe wraps a document with the protocol received, and
 * ProtocoloDosValoresDFe writes a protocol from its separate values. In the other direction,
 * CortarDocumentos splits a text into its documents and ProcEventoRegistrado picks one event out
 * of a list. The functions keep no state between calls, and a search that finds nothing gives an
 * empty result instead of an exception, so callers must test for it.
 */
#include "fiscal/framework/envelopedfe.h"

#include "platform/virautil.h"

#include <vector>

namespace {

// Single quotes of the attributes of the tag starting at `ini` made double.
void aspasDuplas(QByteArray &p, qsizetype ini)
{
    if (ini < 0)
        return;
    const qsizetype gt = p.indexOf('>', ini);
    // One character replaces one, so offsets after the tag stay valid. The range ends at the first
    // '>', which leaves the element's content alone.
    if (gt > ini)
        p.replace(ini, gt - ini, p.mid(ini, gt - ini).replace('\'', '"'));
}

// The value is escaped here, so callers pass it raw; escaping it earlier would do it twice.
QString el(const QString &nome, const QString &valor)
{
    return QLatin1Char('<') + nome + QLatin1Char('>') + VIRaUtil::EscapeXml(valor) + QStringLiteral("</") + nome +
           QLatin1Char('>');
}

} // namespace

QByteArray ExtrairElemento(const QByteArray &x, const QByteArray &tag, qsizetype inicio)
{
    qsizetype p = inicio;
    for (;;) {
        p = x.indexOf("<" + tag, p);
        if (p < 0)
            return QByteArray();
        // The name must end here: a search for NFe has to pass over <NFeProc>. The end of the text
        // counts as no match.
        const char c = p + 1 + tag.size() < x.size() ? x[p + 1 + tag.size()] : '\0';
        if (c == '>' || c == ' ' || c == '/' || c == '\t' || c == '\r' || c == '\n')
            break;
        ++p;
    }
    const QByteArray fecha = "</" + tag + ">";
    // Ends at the first closing tag, so an element nested in another of the same name would cut
    // the outer one short. Without a closing tag the result is empty.
    const qsizetype f = x.indexOf(fecha, p);
    if (f < 0)
        return QByteArray();
    return x.mid(p, f + fecha.size() - p);
}

QString ElementoComNamespace(const QString &x, const QString &tag)
{
    // Matches only when xmlns is the first attribute, one space after the name.
    const qsizetype ini = x.indexOf(QLatin1Char('<') + tag + QStringLiteral(" xmlns"));
    const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype fim = ini < 0 ? -1 : x.indexOf(fecha, ini);
    return fim < 0 ? QString() : x.mid(ini, fim + fecha.size() - ini);
}

QByteArray MontarEnvelopeDFe(const TFormaEnvelope &f, const QByteArray &doc, const QByteArray &prot)
{
    QByteArray p = prot;
    // only the tags' own attributes are quoted: the values are left as the authority sent them
    aspasDuplas(p, 0);
    const qsizetype gi = p.indexOf("<infProt");
    // Position 0 is already covered by the call above, and a protocol without infProt is left as
    // it is.
    if (gi > 0)
        aspasDuplas(p, gi);
    QByteArray r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + f.Envelope + " versao=\"" +
                   VIRaUtil::EscapeXml(f.Versao).toUtf8() + "\" xmlns=\"" + f.NameSpace.toUtf8() + "\">";
    // Takes only the document element, which leaves its XML declaration behind, so the envelope
    // has just one. If the element is not found, the envelope holds the protocol alone.
    r += ExtrairElemento(doc, f.Documento);
    r += p;
    r += "</" + f.Envelope + ">";
    return r;
}

// Unlike MontarEnvelopeDFe, it inserts both texts untouched, so they must come without an XML
// declaration of their own.
QString MontarEnvelopeTexto(const TFormaEnvelope &f, const QString &doc, const QString &prot)
{
    const QString env = QString::fromUtf8(f.Envelope);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + env + QStringLiteral(" versao=\"") +
           VIRaUtil::EscapeXml(f.Versao) + QStringLiteral("\" xmlns=\"") + f.NameSpace + QStringLiteral("\">") +
           doc + prot + QStringLiteral("</") + env + QLatin1Char('>');
}

QString ProtocoloDosValoresDFe(const TValoresProtocolo &v)
{
    QString p = QLatin1Char('<') + v.Protocolo + QStringLiteral(" versao=\"") + VIRaUtil::EscapeXml(v.Versao) +
                QStringLiteral("\"><infProt");
    if (!v.Id.isEmpty())
        p += QStringLiteral(" Id=\"") + VIRaUtil::EscapeXml(v.Id) + QLatin1Char('"');
    p += QLatin1Char('>');
    p += el(QStringLiteral("tpAmb"), TpAmbToStr(v.tpAmb));
    p += el(QStringLiteral("verAplic"), v.verAplic);
    p += el(v.TagChave, v.Chave);
    p += el(QStringLiteral("dhRecbto"), v.dhRecbto);
    p += el(QStringLiteral("nProt"), v.nProt);
    // An empty digVal is still written as an empty element, unless the caller marked it optional.
    if (!v.DigValOpcional || !v.digVal.isEmpty())
        p += el(QStringLiteral("digVal"), v.digVal);
    p += el(QStringLiteral("cStat"), QString::number(v.cStat));
    p += el(QStringLiteral("xMotivo"), v.xMotivo);
    // Either a code or a text is enough to write the message, and then both elements go out, even
    // if one is 0 or empty.
    const bool mensagem = v.cMsg != 0 || !v.xMsg.isEmpty();
    QString msg;
    if (mensagem)
        msg = el(QStringLiteral("cMsg"), QString::number(v.cMsg)) + el(QStringLiteral("xMsg"), v.xMsg);
    // The same message goes either into its own infFisco group after infProt or into infProt as
    // its last elements.
    if (v.MensagemEmInfFisco) {
        p += QStringLiteral("</infProt>");
        if (mensagem)
            p += QStringLiteral("<infFisco>") + msg + QStringLiteral("</infFisco>");
    } else {
        p += msg + QStringLiteral("</infProt>");
    }
    p += QStringLiteral("</") + v.Protocolo + QLatin1Char('>');
    return p;
}

QByteArray InserirGrupoSuplementar(const QByteArray &x, const QByteArray &depois, const QByteArray &tagGrupo,
                                   const QByteArray &grupo)
{
    QByteArray r = x;
    const QByteArray abre = "<" + tagGrupo + ">";
    const QByteArray fechaGrupo = "</" + tagGrupo + ">";
    // An earlier group is removed first, so a second call replaces it instead of adding another.
    // It is found only when its start tag has no attributes.
    const qsizetype velho = r.indexOf(abre);
    if (velho >= 0) {
        const qsizetype f = r.indexOf(fechaGrupo, velho);
        if (f > velho)
            r.remove(velho, f + fechaGrupo.size() - velho);
    }
    const QByteArray fecha = "</" + depois + ">";
    const qsizetype p = r.indexOf(fecha);
    // Without the closing tag to insert after, the text comes back without the new group.
    if (p < 0)
        return r;
    r.insert(p + fecha.size(), grupo);
    return r;
}

QString DhRecbtoDaChave(const TDateTime &ADh, const QString &AChave, const TTimeZoneConf &AFuso)
{
    if (ADh.isZero())
        return QString();
    bool ok = false;
    const int codigo = AChave.left(2).toInt(&ok);
    // The key's first two digits are the state code, which selects the UTC offset appended to the
    // date; a key that does not start with a number passes 0 instead.
    return DateTimeTodh(ADh) + GetUTC(CodigoParaUF(ok ? codigo : 0), ADh, AFuso);
}

namespace {

// Where the start tag `<tag` (followed by a delimiter) is at or after `de`; -1 when nowhere.
qsizetype inicioElemento(const QByteArray &x, const QByteArray &abre, qsizetype de)
{
    for (qsizetype p = de;; ++p) {
        p = x.indexOf(abre, p);
        if (p < 0)
            return -1;
        const char c = p + abre.size() < x.size() ? x[p + abre.size()] : '\0';
        if (c == '>' || c == ' ' || c == '/' || c == '\t' || c == '\r' || c == '\n')
            return p;
    }
}

} // namespace

QList<QByteArray> CortarDocumentos(const QByteArray &AXML, const QList<TElementoExterno> &ATipos)
{
    // One pass: each kind's next start is kept and looked for again only once the documents cut have
    // passed it.
    std::vector<qsizetype> proxima(static_cast<size_t>(ATipos.size()), -2); // -2: not looked for yet
    // The declaration is taken only when the text begins with one, and is then repeated before
    // each document cut.
    const qsizetype decl = AXML.indexOf("?>");
    const QByteArray declaracao = AXML.startsWith("<?xml") && decl > 0 ? AXML.left(decl + 2) : QByteArray();
    QList<QByteArray> docs;
    for (qsizetype p = 0;;) {
        qsizetype escolhido = -1;
        for (qsizetype i = 0; i < ATipos.size(); ++i) {
            qsizetype &pos = proxima[static_cast<size_t>(i)];
            // A kind not found stays at -1 and is not searched again, since nothing later in the
            // text could hold it.
            if (pos == -2 || (pos >= 0 && pos < p))
                pos = inicioElemento(AXML, ATipos[i].Abre, p);
            // The earliest start wins; on a tie the kind listed first in ATipos does, so the
            // list's order matters.
            if (pos >= 0 && (escolhido < 0 || pos < proxima[static_cast<size_t>(escolhido)]))
                escolhido = i;
        }
        if (escolhido < 0)
            break;
        const TElementoExterno &t = ATipos[escolhido];
        const qsizetype inicio = proxima[static_cast<size_t>(escolhido)];
        const qsizetype f = AXML.indexOf(t.Fecha, inicio);
        // An element without its closing tag ends the cutting, and the documents already cut are
        // returned.
        if (f < 0)
            break;
        const qsizetype fim = f + t.Fecha.size();
        QByteArray doc = AXML.mid(inicio, fim - inicio);
        if (!doc.contains(t.Documento))
            break;
        docs.append(declaracao + doc);
        // Going on after the closing tag keeps a document inside an outer element from being cut a
        // second time on its own.
        p = fim;
    }
    return docs;
}

QString ConteudoDaTag(const QByteArray &AXML, const char *ATag)
{
    // Only a start tag without attributes matches. The text is trimmed, but entities such as &amp;
    // are not decoded.
    const QByteArray abre = QByteArray("<") + ATag + ">";
    const QByteArray fecha = QByteArray("</") + ATag + ">";
    const qsizetype a = AXML.indexOf(abre);
    const qsizetype f = a < 0 ? -1 : AXML.indexOf(fecha, a);
    return f < 0 ? QString() : QString::fromUtf8(AXML.mid(a + abre.size(), f - a - abre.size())).trimmed();
}

QByteArray ProcEventoRegistrado(const QList<QByteArray> &AProcEventos, const QByteArray &AElementoEvento,
                                const char *ATagChave, const QString &AChave, const QString &ATpEvento, int ANSeq,
                                const QString &ADigest)
{
    const QString chave = VIRaUtil::OnlyNumber(AChave);
    for (const QByteArray &p : AProcEventos) {
        const QByteArray evento = ExtrairElemento(p, AElementoEvento);
        // An empty key matches no event; without this test it would equal the empty key of an
        // event that lacks the tag.
        if (chave.isEmpty() || VIRaUtil::OnlyNumber(ConteudoDaTag(evento, ATagChave)) != chave)
            continue;
        // The type is compared as text and the sequence as a number, so 01 in the XML equals 1.
        if (ConteudoDaTag(evento, "tpEvento") != ATpEvento || ConteudoDaTag(evento, "nSeqEvento").toInt() != ANSeq)
            continue;
        // The digest narrows the match only when the caller gives one.
        if (!ADigest.isEmpty() && ConteudoDaTag(evento, "DigestValue") != ADigest)
            continue;
        // The first match is returned whole, not just the event element inside it.
        return p;
    }
    return QByteArray();
}
