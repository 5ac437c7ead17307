/*
 * Asks the tax authority's distribution service for fiscal documents and unpacks what it returns.
 * The request picks one of three queries: a given NSU, a document key, or everything after the
 * last NSU received. The answer's docZip items are decoded from base64, inflated and parsed by
 * LerDocumento into summaries, documents or events. A damaged item keeps its place with the reason
 * in Erro, so one bad document does not stop the rest. LerDocZips is a lighter route that only
 * unpacks and does not touch the object's fields.
 */
#include "fiscal/nfe/mensagens/distdfe.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/exception.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <zlib.h>

#include <exception>

namespace {

const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

using leitura::data;
using leitura::dataHora;
using leitura::inteiro;
using leitura::texto;

// The CNPJ wins when both are present; the result is empty when neither is. It reads from the
// group currently selected in the reader.
QString cnpjOuCpf(TLeitor &l)
{
    const QString cnpj = texto(l, QStringLiteral("CNPJ"));
    return cnpj.isEmpty() ? texto(l, QStringLiteral("CPF")) : cnpj;
}

// A number of up to 15 digits written with 15; anything else counts as 0.
QString nsu15(const QString &valor)
{
    // "123" becomes "000000000000123". Empty text, letters and numbers of 16 digits or more become
    // fifteen zeros instead of raising an error.
    bool ok = false;
    const qulonglong n = valor.trimmed().toULongLong(&ok);
    return QStringLiteral("%1").arg(ok && n <= 999999999999999ULL ? n : 0ULL, 15, 10, QLatin1Char('0'));
}

// An extracted element normally starts at its own tag, so the declaration is put in front to make
// the stored text a complete document; text that already has one is not given a second.
QString comDeclaracao(const QString &elemento)
{
    return elemento.startsWith(QLatin1String("<?xml")) ? elemento : kDeclaracao + elemento;
}

// A code the table does not know becomes teNaoMapeado. Callers keep the raw code in
// tpEventoCodigo, so such an event can still be identified.
TpcnTpEvento tipoEvento(const QString &codigo, const QString &tpDFe)
{
    bool ok = false;
    const TpcnTpEvento t = StrToTpEventoDFe(ok, codigo, tpDFe);
    return ok ? t : teNaoMapeado;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

TDistDFeInt::TDistDFeInt(const QString &AVersao, bool AGerarcUFAutor, const QString &AtagchDFe,
                         const QString &AtagconsChDFe, const QString &AtagGrupoMsg, const QString &ANameSpace)
    : Versao(AVersao), NameSpace(ANameSpace), tagGrupoMsg(AtagGrupoMsg), tagconsChDFe(AtagconsChDFe),
      tagchDFe(AtagchDFe), GerarcUFAutor(AGerarcUFAutor)
{
}

bool TDistDFeInt::GerarXML()
{
    TGerador &g = FGerador;
    g.SetArquivoFormatoXML(QString());
    g.ListaDeAlertas().clear();
    // The outer group is optional: an empty tagGrupoMsg leaves distDFeInt as the root, and the
    // same test at the end decides whether the closing tag is written.
    if (!tagGrupoMsg.isEmpty())
        g.wGrupo(tagGrupoMsg);
    QString raiz = QStringLiteral("distDFeInt");
    // NameSpace is attribute text placed inside the opening tag, hence the blank before it. The
    // closing tag uses the bare name.
    if (!NameSpace.trimmed().isEmpty())
        raiz += QLatin1Char(' ') + NameSpace.trimmed();
    g.wGrupo(raiz + QStringLiteral(" versao=\"") + Versao + QLatin1Char('"'));
    g.wCampo(tcStr, QStringLiteral("A03"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
             QStringLiteral("Identificação do Ambiente"));
    if (GerarcUFAutor)
        g.wCampo(tcInt, QStringLiteral("A04"), QStringLiteral("cUFAutor"), 2, 2, 0, cUFAutor,
                 QStringLiteral("Sigla da UF"));
    g.wCampoCNPJCPF(QStringLiteral("A05"), QStringLiteral("A06"), CNPJCPF);
    // The order is a priority: a filled NSU hides Chave, and a filled Chave hides ultNSU. A caller
    // reusing the object must empty the earlier field to reach a later query.
    if (!NSU.trimmed().isEmpty()) {
        g.wGrupo(QStringLiteral("consNSU"));
        g.wCampo(tcStr, QStringLiteral("A10"), QStringLiteral("NSU"), 1, 15, 1, nsu15(NSU),
                 QStringLiteral("NSU específico"));
        g.wGrupo(QStringLiteral("/consNSU"));
    } else if (!Chave.trimmed().isEmpty()) {
        g.wGrupo(tagconsChDFe);
        g.wCampo(tcStr, QStringLiteral("A12"), tagchDFe, 44, 44, 1, Chave.trimmed(), QStringLiteral("Chave do DFe"));
        // An invalid key does not stop the writing; the alert makes the method return false while
        // the generated text is still complete.
        if (!ValidarChave(Chave.trimmed()))
            g.wAlerta(QStringLiteral("A12"), tagchDFe, QStringLiteral("Chave do DFe"),
                      QStringLiteral("Chave do DFe inválida"));
        g.wGrupo(QLatin1Char('/') + tagconsChDFe);
    } else {
        g.wGrupo(QStringLiteral("distNSU"));
        g.wCampo(tcStr, QStringLiteral("A08"), QStringLiteral("ultNSU"), 1, 15, 1, nsu15(ultNSU),
                 QStringLiteral("Último NSU recebido pela Empresa"));
        g.wGrupo(QStringLiteral("/distNSU"));
    }
    g.wGrupo(QStringLiteral("/distDFeInt"));
    if (!tagGrupoMsg.isEmpty())
        g.wGrupo(QLatin1Char('/') + tagGrupoMsg);
    return g.ListaDeAlertas().isEmpty();
}

// The stamp is local time to the second, so names repeat for calls within one second.
QString TDistDFeInt::ObterNomeArquivo() const
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("-con-dist-dfe.xml");
}

// ---------------------------------------------------------------------------------------------------

TRetDistDFeInt::TRetDistDFeInt(const QString &AtpDFe) : FtpDFe(AtpDFe) {}

// LerXml returns true even when items failed to unpack, so this count is how a caller learns that
// part of the answer could not be read.
int TRetDistDFeInt::ItensComErro() const
{
    int n = 0;
    for (int i = 0; i < FdocZip.Count(); ++i)
        n += FdocZip[i].Erro.isEmpty() ? 0 : 1;
    return n;
}

QList<TRetDistDFeInt::DocZipLido> TRetDistDFeInt::LerDocZips(const QString &AResposta)
{
    // Works on the raw text and not through the reader. It needs at least one attribute after
    // docZip and content free of nested tags; a prefixed tag name does not match.
    static const QRegularExpression docZip(QStringLiteral("<docZip ([^>]*)>([^<]*)</docZip>"));
    static const QRegularExpression atributo(QStringLiteral("(NSU|schema)=\"([^\"]*)\""));
    QList<DocZipLido> r;
    for (auto it = docZip.globalMatch(AResposta); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        DocZipLido d;
        for (auto a = atributo.globalMatch(m.captured(1)); a.hasNext();) {
            // The pattern captures only NSU or schema, so whatever is not NSU is the schema, and
            // the two may come in either order.
            const QRegularExpressionMatch v = a.next();
            (v.captured(1) == QLatin1String("NSU") ? d.NSU : d.schema) = v.captured(2);
        }
        // The failure is stored in the item, whose NSU and schema are already filled, and the next
        // match is processed as usual.
        try {
            d.XML = Descompactar(m.captured(2).trimmed());
        } catch (const std::exception &e) {
            d.Erro = QString::fromUtf8(e.what());
        }
        r.append(d);
    }
    return r;
}

// Returns the whole inflated content or throws; partial output is never handed back. ALimite is in
// bytes and applies to the inflated size, since a small input can expand enormously.
QByteArray TRetDistDFeInt::Descompactar(const QString &ABase64, qsizetype ALimite)
{
    QByteArray limpo = ABase64.toLatin1();
    // Base64 in XML may be wrapped or indented, and the strict decoding below would reject those
    // blanks and line breaks.
    limpo.replace(' ', "").replace('\r', "").replace('\n', "").replace('\t', "");
    const auto dec = QByteArray::fromBase64Encoding(limpo, QByteArray::AbortOnBase64DecodingErrors);
    // Valid base64 that decodes to nothing is refused as well, so zlib always gets some input.
    if (!dec || dec.decoded.isEmpty())
        throw Exception(QStringLiteral("Conteúdo base64 inválido."));
    const QByteArray &zip = dec.decoded;
    // Zeroing the structure leaves the allocator pointers null, which makes zlib use its default
    // ones.
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) // gzip or zlib header, detected
        throw Exception(QStringLiteral("Erro ao descompactar o documento."));
    QByteArray saida;
    char buf[65536];
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zip.constData()));
    z.avail_in = static_cast<uInt>(zip.size());
    int r = Z_OK;
    // Each pass yields at most 65536 bytes: an output of 200000 takes three full buffers and a
    // last one of 3392. Z_OK means there is more to do; the end of the stream or an error leaves
    // the loop.
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buf);
        z.avail_out = sizeof buf;
        r = inflate(&z, Z_NO_FLUSH);
        const qsizetype n = static_cast<qsizetype>(sizeof buf - z.avail_out);
        // Tested before appending, so saida never grows past the limit. The zlib state has to be
        // released by hand here because the exception skips the inflateEnd after the loop.
        if (saida.size() + n > ALimite) {
            inflateEnd(&z);
            throw Exception(QStringLiteral("Documento descompactado maior que o limite de %1 MB.")
                                .arg(ALimite / (1024 * 1024)));
        }
        saida.append(buf, n);
        if (r == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    // Only Z_STREAM_END shows that the stream was complete and its checksum matched. Truncated
    // input runs out earlier and ends here as an error.
    if (r != Z_STREAM_END)
        throw Exception(QStringLiteral("Conteúdo compactado danificado."));
    return saida;
}

// LerXml parses whatever FLeitor holds, so the file has to be loaded first; the result is LerXml's
// own.
bool TRetDistDFeInt::LerXMLFromFile(const QString &ACaminho)
{
    FLeitor.CarregarArquivo(ACaminho);
    return LerXml();
}

bool TRetDistDFeInt::LerXml()
{
    XML = FLeitor.Arquivo();
    // Cleared before the root is looked for, so a false result leaves an empty list and not the
    // items of an earlier answer.
    FdocZip.Clear();
    if (!FLeitor.rGrupo(1, QStringLiteral("retDistDFeInt")))
        return false;
    versao = FLeitor.rAtributo(QStringLiteral("versao"));
    bool ok = false;
    tpAmb = StrToTpAmb(ok, texto(FLeitor, QStringLiteral("tpAmb")));
    verAplic = texto(FLeitor, QStringLiteral("verAplic"));
    cStat = inteiro(FLeitor, QStringLiteral("cStat"));
    xMotivo = texto(FLeitor, QStringLiteral("xMotivo"));
    dhResp = dataHora(FLeitor, QStringLiteral("dhResp"));
    ultNSU = texto(FLeitor, QStringLiteral("ultNSU"));
    maxNSU = texto(FLeitor, QStringLiteral("maxNSU"));

    // Numbers the docZip elements from 1 and stops when none is extracted, so the items keep the
    // order of the answer. rExtrai also selects the element, which is why the attributes can be
    // read straight after it.
    for (int n = 1;; ++n) {
        const QString el = FLeitor.rExtrai(1, QStringLiteral("docZip"), QString(), n);
        if (el.isEmpty())
            break;
        TdocZipCollectionItem &item = FdocZip.New();
        item.NSU = FLeitor.rAtributo(QStringLiteral("NSU"));
        item.schemaTexto = FLeitor.rAtributo(QStringLiteral("schema"));
        const qsizetype gt = el.indexOf(QLatin1Char('>'));
        const qsizetype fim = el.lastIndexOf(QLatin1String("</docZip"));
        // Takes what lies between the first > and the last closing tag: with those at 15 and 20,
        // mid(16, 4) gives the four characters of content. An element without a closing tag gives
        // empty text, which Descompactar then refuses.
        item.InfZip = gt >= 0 && fim > gt ? el.mid(gt + 1, fim - gt - 1).trimmed() : QString();
        // The try covers a single item, so its failure is recorded and the loop goes on with the
        // next docZip.
        try {
            item.schema = StrToSchemaDFe(item.schemaTexto);
            const QString doc = QString::fromUtf8(Descompactar(item.InfZip));
            // The trimmed copy serves only this check; the document is parsed as it was unpacked.
            const QString inicio = doc.trimmed();
            if (!inicio.startsWith(QLatin1Char('<')))
                throw Exception(QStringLiteral("O documento descompactado não é XML."));
            LerDocumento(item, doc);
            // LerDocumento reports no result of its own. XML still empty means that no root it
            // knows was found, and this turns that into a visible error.
            if (item.XML.isEmpty())
                throw Exception(QStringLiteral("Nenhum documento do esquema \"%1\" no conteúdo.").arg(item.schemaTexto));
        } catch (const Exception &e) {
            item.Erro = e.Message();
            // Text set before the failure is dropped, so an item with Erro filled carries no XML.
            // Parsed fields that were already set are not reset.
            item.XML.clear();
        } catch (const std::exception &e) {
            item.Erro = QString::fromUtf8(e.what());
            item.XML.clear();
        }
    }
    return true;
}

// Recognises the document by its root tag, not by the schema attribute, trying summary, event
// summary, full document and full event in turn. The tag names come from FtpDFe: "NFe" gives
// resNFe, nfeProc and procEventoNFe. Whichever form matches sets AItem.XML; with no match it stays
// untouched.
void TRetDistDFeInt::LerDocumento(TdocZipCollectionItem &AItem, const QString &ADoc)
{
    // A separate reader is needed because the loop in LerXml is still walking the answer with
    // FLeitor.
    TLeitor l;
    l.SetArquivo(ADoc);
    const QString ch = QStringLiteral("ch") + FtpDFe;

    // summary of a document
    const QString res = l.rExtrai(1, QStringLiteral("res") + FtpDFe);
    if (!res.isEmpty()) {
        AItem.XML = comDeclaracao(res);
        TresDFe &r = AItem.resDFe;
        r.chDFe = texto(l, ch);
        r.CNPJCPF = cnpjOuCpf(l);
        r.xNome = texto(l, QStringLiteral("xNome"));
        r.IE = texto(l, QStringLiteral("IE"));
        r.dhEmi = dataHora(l, QStringLiteral("dhEmi"));
        bool ok = false;
        r.tpNF = StrToTpNF(ok, texto(l, QStringLiteral("tpNF")));
        r.vNF = l.rCampoCurrency(tcDe2, QStringLiteral("vNF"));
        r.digVal = texto(l, QStringLiteral("digVal"));
        r.dhRecbto = dataHora(l, QStringLiteral("dhRecbto"));
        r.nProt = texto(l, QStringLiteral("nProt"));
        // The tag follows the document type, such as cSitNFe. An unknown value leaves cSitDFe at
        // its default.
        const TSituacaoDFe s = StrToSituacaoDFe(ok, texto(l, QStringLiteral("cSit") + FtpDFe));
        if (ok)
            r.cSitDFe = s;
    }

    // summary of an event
    const QString resEv = l.rExtrai(1, QStringLiteral("resEvento"));
    if (!resEv.isEmpty()) {
        AItem.XML = comDeclaracao(resEv);
        TresEvento &r = AItem.resEvento;
        r.cOrgao = inteiro(l, QStringLiteral("cOrgao"));
        r.CNPJCPF = cnpjOuCpf(l);
        r.chDFe = texto(l, ch);
        r.dhEvento = dataHora(l, QStringLiteral("dhEvento"));
        r.tpEventoCodigo = texto(l, QStringLiteral("tpEvento"));
        r.tpEvento = tipoEvento(r.tpEventoCodigo, FtpDFe);
        r.nSeqEvento = inteiro(l, QStringLiteral("nSeqEvento"));
        r.xEvento = texto(l, QStringLiteral("xEvento"));
        r.dhRecbto = dataHora(l, QStringLiteral("dhRecbto"));
        r.nProt = texto(l, QStringLiteral("nProt"));
    }

    // a full document
    const QString minusc = FtpDFe.toLower();
    // For "CTe" these are cteProc, cteOSProc and GTVeProc. The first one found is read and the
    // loop ends at the break.
    for (const QString &tag : {minusc + QStringLiteral("Proc"), minusc + QStringLiteral("OSProc"), QStringLiteral("GTVeProc")}) {
        const QString proc = l.rExtrai(1, tag);
        if (proc.isEmpty())
            continue;
        AItem.XML = comDeclaracao(proc);
        TresDFe &r = AItem.resDFe;
        // The CT-e group is spelled infCte, which joining "inf" and "CTe" would not give; other
        // types use their own spelling, as in infNFe.
        const QString inf = FtpDFe == QLatin1String("CTe") ? QStringLiteral("infCte") : QStringLiteral("inf") + FtpDFe;
        if (l.rGrupo(2, inf)) {
            const QString id = l.rAtributo(QStringLiteral("Id"));
            // The Id is the type followed by the key: for "NFe" the 44 characters start at
            // position 3. Without that prefix chDFe is not set.
            if (id.startsWith(FtpDFe))
                r.chDFe = id.mid(FtpDFe.size(), 44);
            if (l.rGrupo(3, QStringLiteral("emit"))) {
                r.CNPJCPF = cnpjOuCpf(l);
                r.xNome = texto(l, QStringLiteral("xNome"));
                r.IE = texto(l, QStringLiteral("IE"));
            }
            if (l.rGrupo(3, QStringLiteral("ide"))) {
                r.dhEmi = dataHora(l, QStringLiteral("dhEmi"));
                // Layouts that carry only the issue date have dEmi in place of dhEmi, so it is
                // tried when no date and time was read.
                if (r.dhEmi.isZero())
                    r.dhEmi = data(l, QStringLiteral("dEmi"));
                bool ok = false;
                r.tpNF = StrToTpNF(ok, texto(l, QStringLiteral("tpNF")));
            }
            if (l.rGrupo(3, QStringLiteral("total")))
                r.vNF = l.rCampoCurrency(tcDe2, QStringLiteral("vNF"));
            // The transport documents keep their value in vPrest. It is consulted only while vNF
            // is still zero, so a total already read is not overwritten.
            if (r.vNF == Currency() && l.rGrupo(3, QStringLiteral("vPrest")))
                r.vNF = l.rCampoCurrency(tcDe2, QStringLiteral("vTPrest"));
        }
        // Goes back to the root, because the protocol lies beside the document and not inside the
        // groups selected above.
        l.rGrupo(1, tag);
        if (l.rGrupo(2, QStringLiteral("infProt"))) {
            r.digVal = texto(l, QStringLiteral("digVal"));
            r.dhRecbto = dataHora(l, QStringLiteral("dhRecbto"));
            r.nProt = texto(l, QStringLiteral("nProt"));
            // The protocol's status code decides the situation; a code not listed leaves cSitDFe
            // as it was.
            switch (inteiro(l, QStringLiteral("cStat"))) {
            case 100: r.cSitDFe = snAutorizado; break;
            case 101: r.cSitDFe = snCancelado; break;
            case 110: r.cSitDFe = snDenegado; break;
            case 132: r.cSitDFe = snEncerrado; break;
            default: break;
            }
        }
        break;
    }

    // a full event
    const QString tagProcEv = QStringLiteral("procEvento") + FtpDFe;
    const QString procEv = l.rExtrai(1, tagProcEv);
    if (!procEv.isEmpty()) {
        AItem.XML = comDeclaracao(procEv);
        TprocEvento &p = AItem.procEvento;
        // Each level is searched within the one before, so infEvento is looked for only once
        // evento is found. If either is missing, the event's fields keep their defaults, though
        // XML is already set.
        if (l.rGrupo(2, QStringLiteral("evento")) && l.rGrupo(3, QStringLiteral("infEvento"))) {
            p.Id = l.rAtributo(QStringLiteral("Id"));
            p.cOrgao = inteiro(l, QStringLiteral("cOrgao"));
            p.tpAmb = texto(l, QStringLiteral("tpAmb"));
            p.CNPJ = cnpjOuCpf(l);
            p.chDFe = texto(l, ch);
            p.dhEvento = dataHora(l, QStringLiteral("dhEvento"));
            p.tpEventoCodigo = texto(l, QStringLiteral("tpEvento"));
            p.tpEvento = tipoEvento(p.tpEventoCodigo, FtpDFe);
            p.nSeqEvento = inteiro(l, QStringLiteral("nSeqEvento"));
            p.verEvento = texto(l, QStringLiteral("verEvento"));
            if (l.rGrupo(4, QStringLiteral("detEvento"))) {
                TprocEvento_DetEvento &d = p.detEvento;
                d.versao = l.rAtributo(QStringLiteral("versao"));
                d.nProt = texto(l, QStringLiteral("nProt"));
                d.xJust = texto(l, QStringLiteral("xJust"));
                d.xCorrecao = texto(l, QStringLiteral("xCorrecao"));
                d.descEvento = texto(l, QStringLiteral("descEvento"));
                d.tpAutor = inteiro(l, QStringLiteral("tpAutor"));
                d.verAplic = texto(l, QStringLiteral("verAplic"));
                // This group and the ones after it depend on the kind of event; those absent leave
                // their part of detEvento at its defaults.
                if (l.rGrupo(5, QStringLiteral("CTe"))) {
                    d.CTe.chCTe = texto(l, QStringLiteral("chCTe"));
                    d.CTe.modal = texto(l, QStringLiteral("modal"));
                    d.CTe.dhEmi = dataHora(l, QStringLiteral("dhEmi"));
                    d.CTe.nProt = texto(l, QStringLiteral("nProt"));
                    d.CTe.dhRecbto = dataHora(l, QStringLiteral("dhRecbto"));
                }
                if (l.rGrupo(5, QStringLiteral("emit"))) {
                    d.Emit.CNPJ = texto(l, QStringLiteral("CNPJ"));
                    d.Emit.IE = texto(l, QStringLiteral("IE"));
                    d.Emit.xNome = texto(l, QStringLiteral("xNome"));
                }
                for (int n = 1; l.rGrupo(5, QStringLiteral("itensAverbados"), QString(), n); ++n) {
                    // A new object for each pass, so a field missing in one item does not inherit
                    // the value of the previous one.
                    TitensAverbadosCollectionItem it;
                    it.dhEmbarque = dataHora(l, QStringLiteral("dhEmbarque"));
                    it.dhAverbacao = dataHora(l, QStringLiteral("dhAverbacao"));
                    it.nDue = texto(l, QStringLiteral("nDue"));
                    it.nItem = inteiro(l, QStringLiteral("nItem"));
                    it.nItemDue = inteiro(l, QStringLiteral("nItemDue"));
                    it.qItem = inteiro(l, QStringLiteral("qItem"));
                    it.motAlteracao = inteiro(l, QStringLiteral("motAlteracao"));
                    d.itensAverbados.push_back(it);
                }
            }
        }
        // Returns to the root, since the answer to the event is a sibling of evento and the reader
        // is still deep inside it.
        l.rGrupo(1, tagProcEv);
        // Accepts the plain name or the one with the type, such as retEventoNFe. The second is
        // tried only when the first fails, so the group found stays selected for the infEvento
        // lookup that follows.
        const bool ret = l.rGrupo(2, QStringLiteral("retEvento")) || l.rGrupo(2, QStringLiteral("retEvento") + FtpDFe);
        if (ret && l.rGrupo(3, QStringLiteral("infEvento"))) {
            TprocEvento_RetInfEvento &r = p.RetinfEvento;
            r.Id = l.rAtributo(QStringLiteral("Id"));
            r.tpAmb = texto(l, QStringLiteral("tpAmb"));
            r.verAplic = texto(l, QStringLiteral("verAplic"));
            r.cOrgao = texto(l, QStringLiteral("cOrgao"));
            r.cStat = texto(l, QStringLiteral("cStat"));
            r.xMotivo = texto(l, QStringLiteral("xMotivo"));
            r.chDFe = texto(l, ch);
            r.tpEvento = texto(l, QStringLiteral("tpEvento"));
            r.xEvento = texto(l, QStringLiteral("xEvento"));
            r.nSeqEvento = texto(l, QStringLiteral("nSeqEvento"));
            r.CNPJDest = texto(l, QStringLiteral("CNPJDest"));
            r.emailDest = texto(l, QStringLiteral("emailDest"));
            r.cOrgaoAutor = texto(l, QStringLiteral("cOrgaoAutor"));
            r.dhRegEvento = dataHora(l, QStringLiteral("dhRegEvento"));
            r.nProt = texto(l, QStringLiteral("nProt"));
        }
    }
}
