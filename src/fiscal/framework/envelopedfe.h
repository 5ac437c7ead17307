#pragma once

// The authorised envelope of a signed fiscal document (nfeProc, cteProc, ...): the document element
// copied byte for byte, followed by the authority's protocol, inside an envelope of the layout's
// version and namespace; and the insertion of a supplement group (the QR-code data) into signed bytes.
// Nothing inside the signed element moves; every value put into markup here is escaped.

#include "fiscal/framework/pcnauxiliar.h"
#include "fiscal/framework/pcnconversao.h"
#include "platform/datetime.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The element `tag` of a text, from "<tag" to its own closing tag; empty when absent.
QByteArray ExtrairElemento(const QByteArray &AXML, const QByteArray &ATag, qsizetype AInicio = 0);
// The document element of a text: from "<tag xmlns" to its first "</tag>"; empty when absent.
QString ElementoComNamespace(const QString &AXML, const QString &ATag);

// What names an envelope: its element, the document element it holds, its version and namespace.
struct TFormaEnvelope {
    QByteArray Envelope;  // "nfeProc", "cteProc", ...
    QByteArray Documento; // "NFe", "CTe", ...
    QString Versao;
    QString NameSpace;
};

// The envelope over a signed document and a protocol element (single quotes of the protocol's own
// start tag and of its infProt tag made double, the values untouched).
QByteArray MontarEnvelopeDFe(const TFormaEnvelope &AForma, const QByteArray &AXMLDocumento,
                             const QByteArray &AXMLProt);
// The same over text already cut: `ADocumento` is the document element, `AProt` the protocol.
QString MontarEnvelopeTexto(const TFormaEnvelope &AForma, const QString &ADocumento, const QString &AProt);

// The values of an authorisation protocol, for rebuilding its element when an answer carries none.
struct TValoresProtocolo {
    QString Protocolo;  // "protNFe", "protCTe", ...
    QString TagChave;   // "chNFe", "chCTe", ...
    QString Versao;
    QString Id;         // of infProt; no attribute when empty
    TpcnTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString Chave;
    QString dhRecbto;   // as it is to be written (with its offset where the layout asks for one)
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    int cMsg = 0;
    QString xMsg;
    // The message in a group of its own after infProt (CT-e) instead of at the end of infProt (NF-e).
    bool MensagemEmInfFisco = false;
    // digVal left out when empty (the layouts that take it as optional).
    bool DigValOpcional = false;
};
// The protocol element; cMsg and xMsg only when there is a message. Every value escaped.
QString ProtocoloDosValoresDFe(const TValoresProtocolo &AValores);

// The receipt time as a transport document's protocol writes it: with the offset of the state the
// key's first two digits name, under `AFuso`; empty for a zero time.
QString DhRecbtoDaChave(const TDateTime &ADh, const QString &AChave, const TTimeZoneConf &AFuso);

// The values of a transport document's protocol `p` (CT-e, MDF-e: the message in a group after
// infProt, digVal optional), its key `AChave` written under `ATagChave` in `AProtocolo`.
template <class Proc>
TValoresProtocolo ValoresDoProtocoloDeTransporte(const Proc &p, const QString &AProtocolo, const QString &ATagChave,
                                                const QString &AChave, const QString &AVersao)
{
    TValoresProtocolo v;
    v.Protocolo = AProtocolo;
    v.TagChave = ATagChave;
    v.Versao = AVersao;
    v.tpAmb = p.tpAmb;
    v.verAplic = p.verAplic;
    v.Chave = AChave;
    v.dhRecbto = DhRecbtoDaChave(p.dhRecbto, AChave, p.FusoHorario);
    v.nProt = p.nProt;
    v.digVal = p.digVal;
    v.cStat = p.cStat;
    v.xMotivo = p.xMotivo;
    v.cMsg = p.cMsg;
    v.xMsg = p.xMsg;
    v.MensagemEmInfFisco = true;
    v.DigValOpcional = true;
    return v;
}
// A kind of outer element a text of several documents may hold: its start tag ("<NFe", "<cteProc"), its
// end tag, and the end tag of the document it must contain.
struct TElementoExterno {
    QByteArray Abre, Fecha, Documento;
};
// The documents of a text, each cut at the close of its own outer element whatever kinds are mixed
// (a bare document beside an envelope is two documents, neither glued to the other nor dropped); the
// text's XML declaration, when it has one, is put before each. Stops at the first element left open.
QList<QByteArray> CortarDocumentos(const QByteArray &AXML, const QList<TElementoExterno> &ATipos);

// The trimmed text between the first "<tag>" and the "</tag>" after it, read without a parse; empty
// when either is missing. For the component's own signed bytes and the authority's answers, one value
// per tag name.
QString ConteudoDaTag(const QByteArray &AXML, const char *ATag);

// The first registered event envelope of `AProcEventos` whose event element `AElementoEvento`
// ("eventoCTe") is of the document `AChave` (its tag `ATagChave`, "chCTe"), of that type and
// sequence and, when `ADigest` is given, carries exactly that DigestValue (a case-different one is
// another signature); empty when none. An answer may carry another document's events.
QByteArray ProcEventoRegistrado(const QList<QByteArray> &AProcEventos, const QByteArray &AElementoEvento,
                                const char *ATagChave, const QString &AChave, const QString &ATpEvento, int ANSeq,
                                const QString &ADigest);

// Puts `AGrupo` (a whole element, named `ATagGrupo`) right after the first "</ATagDepois>" of signed
// bytes, dropping an earlier copy of that group; the text is returned unchanged when the tag is absent.
QByteArray InserirGrupoSuplementar(const QByteArray &AXMLAssinado, const QByteArray &ATagDepois,
                                   const QByteArray &ATagGrupo, const QByteArray &AGrupo);
