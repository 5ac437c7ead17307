// The authorised envelope nfeProc: the signed NFe element followed by the authority's protNFe.
//
// The protocol embedded is always one that belongs to the document and that the layout accepts: a
// protNFe of an answer is taken as the authority sent it (whatever its status), a protocol is rebuilt
// only when the answer carries none, and every case that would leave the envelope without a document
// or without a protocol is an alert, with the result false and the output empty (callers store what
// comes out, so a half envelope must never look like success).

#include "fiscal/nfe/model/pcnprocnfe.h"

#include "fiscal/framework/envelopedfe.h"
#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"
#include "fiscal/nfe/model/nfetexto.h"

#include <QFile>

namespace {

const QString kNamespaceNFeProc = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// A stored text file: UTF-8 (with or without its byte-order mark) or UTF-16 by its mark.
bool lerArquivoTexto(const QString &caminho, QString &texto)
{
    // A blank path counts as a missing file. On this and the other failure below, texto keeps what
    // it held.
    if (caminho.trimmed().isEmpty())
        return false;
    QFile f(caminho);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.readAll();
    // The byte-order mark decides first; text without one is taken as UTF-8.
    const std::optional<QString> marcado = TextoPelaMarca(b);
    texto = marcado ? *marcado : QString::fromUtf8(b);
    return true;
}

// The content of the first element `tag` of the text (between "<tag>" or "<tag ...>" and "</tag>");
// `achou` tells whether the element stands there at all.
QString conteudo(const QString &texto, const QString &tag, bool *achou = nullptr)
{
    // Cleared before the search, so every early return below reports the element as absent.
    if (achou)
        *achou = false;
    qsizetype p = 0;
    const QString abre = QLatin1Char('<') + tag;
    while ((p = texto.indexOf(abre, p)) >= 0) {
        const qsizetype q = p + abre.size();
        // The name must end here, otherwise a search for "prot" would stop at "<protNFe". On a
        // longer name the search goes on behind it.
        if (q < texto.size() && (texto[q] == QLatin1Char('>') || texto[q] == QLatin1Char(' ') ||
                                 texto[q] == QLatin1Char('/')))
            break;
        p = q;
    }
    if (p < 0)
        return QString();
    const qsizetype gt = texto.indexOf(QLatin1Char('>'), p);
    if (gt < 0)
        return QString();
    // An element closed in its own tag, such as "<xMsg/>", is present but empty, a difference only
    // achou can show.
    if (texto[gt - 1] == QLatin1Char('/')) {
        if (achou)
            *achou = true;
        return QString();
    }
    const qsizetype fim = texto.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), gt + 1);
    if (fim < 0)
        return QString();
    if (achou)
        *achou = true;
    // For "<cStat>100</cStat>" gt is 6 and fim is 10, so three characters from position 7 are
    // returned: "100".
    return texto.mid(gt + 1, fim - gt - 1);
}

// The whole first element `tag` (from its start tag to its end tag); empty when absent.
QString elementoInteiro(const QString &texto, const QString &tag)
{
    qsizetype p = 0;
    const QString abre = QLatin1Char('<') + tag;
    while ((p = texto.indexOf(abre, p)) >= 0) {
        const qsizetype q = p + abre.size();
        if (q < texto.size() && (texto[q] == QLatin1Char('>') || texto[q] == QLatin1Char(' ')))
            break;
        p = q;
    }
    if (p < 0)
        return QString();
    const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype fim = texto.indexOf(fecha, p);
    if (fim < 0)
        return QString();
    // The length includes the end tag, so the result can be embedded as it is.
    return texto.mid(p, fim + fecha.size() - p);
}

// Inserts the value without escaping it. GerarXML passes text cut out of XML, which is escaped
// already; a plain value would have to be escaped first.
QString el(const QString &nome, const QString &valor)
{
    return QLatin1Char('<') + nome + QLatin1Char('>') + valor + QStringLiteral("</") + nome + QLatin1Char('>');
}

// The key of the Id attribute of infNFe ("NFe" + 44 digits), in either quote.
QString chaveDoTexto(const QString &n)
{
    // The closing quote has to be of the same kind as the opening one. The result is what follows
    // "NFe", without that prefix, and is empty when the quote is never closed.
    for (const QChar aspa : {QLatin1Char('"'), QLatin1Char('\'')}) {
        const QString marca = QStringLiteral("Id=") + aspa + QStringLiteral("NFe");
        const qsizetype p = n.indexOf(marca);
        if (p < 0)
            continue;
        const qsizetype ini = p + marca.size();
        const qsizetype fim = n.indexOf(aspa, ini);
        return fim < 0 ? QString() : n.mid(ini, fim - ini);
    }
    return QString();
}

} // namespace

double TProcNFe::VersaoNumero() const
{
    // Accepts a decimal comma as well: "3,10" gives 3.1, while an empty text gives 0.
    QString v = Versao.trimmed();
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

QString TProcNFe::ProtocoloDosValores() const
{
    QString dh = dhRecbto.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    // From layout 3.10 on the time carries its UTC offset. The small margin keeps rounding of the
    // double from pushing 3.10 below the limit.
    if (VersaoNumero() + 1e-9 >= 3.10) {
        // The application version normally starts with the state of the authority. "SV" marks a
        // virtual authority, which is no state, so the state comes from the first two digits of
        // the key: 35 gives SP. An unreadable key gives code 0.
        QString uf = verAplic.left(2);
        if (uf == QLatin1String("SV")) {
            bool ok = false;
            const int codigo = chNFe.left(2).toInt(&ok);
            uf = CodigoParaUF(ok ? codigo : 0);
        }
        dh += GetUTC(uf, dhRecbto);
    }
    TValoresProtocolo v;
    v.Protocolo = QStringLiteral("protNFe");
    v.TagChave = QStringLiteral("chNFe");
    v.Versao = Versao;
    // An Id must not start with a digit, so "135" becomes "ID135"; a number that already contains
    // "ID" is left alone.
    v.Id = nProt.contains(QLatin1String("ID")) ? nProt : QStringLiteral("ID") + nProt;
    v.tpAmb = tpAmb;
    v.verAplic = verAplic;
    v.Chave = chNFe;
    v.dhRecbto = dh;
    v.nProt = nProt;
    v.digVal = digVal;
    v.cStat = cStat;
    v.xMotivo = xMotivo;
    v.cMsg = cMsg;
    v.xMsg = xMsg;
    return ProtocoloDosValoresDFe(v);
}

// First obtains the document and the protocol, collecting an alert for each problem, then writes
// only if no alert stands. On the way it updates the object's own fields: chNFe, XML_NFe, XML_prot
// and, from a receipt, nProt.
bool TProcNFe::GerarXML()
{
    TGerador &g = *FGerador;
    // Leftover alerts of an earlier call would block this one, since the list being empty is the
    // condition for writing.
    g.ListaDeAlertas().clear();
    g.SetArquivoFormatoXML(QString());
    auto alerta = [&g](const char *id, const QString &tag, const QString &desc, const QString &msg) {
        g.wAlerta(QString::fromLatin1(id), tag, desc, msg);
    };
    const QString kSemValor = QStringLiteral("Nenhum valor informado");
    const QString kSemArquivo = QStringLiteral("Arquivo não encontrado");

    // The files are read only when both texts are empty. One text without the other is refused at
    // the end of this chain and never completed from a file.
    if (XML_NFe.isEmpty() && XML_prot.isEmpty()) {
        QString n, p;
        if (!lerArquivoTexto(PathNFe, n))
            alerta("XR04", QStringLiteral("NFE"), QStringLiteral("NFE"), kSemArquivo);
        // The key always comes from the document here, replacing any set before. A file that could
        // not be read leaves n empty and so raises the alert for the key as well.
        chNFe = chaveDoTexto(n);
        if (chNFe.trimmed().isEmpty())
            alerta("XR01", QStringLiteral("ID/NFE"), QStringLiteral("Numero da chave da NFe"), kSemValor);

        const bool temRecibo = !PathRetConsReciNFe.isEmpty();
        const bool temSituacao = !PathRetConsSitNFe.isEmpty();
        // With two answers there would be no rule for which protocol wins, so the call is refused.
        if (temRecibo && temSituacao) {
            alerta("XR06", QStringLiteral("RECIBO/SITUAÇÃO"), QStringLiteral("RECIBO/SITUAÇÃO"),
                   QStringLiteral("Informe só um retorno (recibo ou situação)"));
        } else if (!temRecibo && !temSituacao) {
            // Without an answer file the protocol is rebuilt from the fields, which needs at least
            // nProt. With neither key nor number the missing file is reported; with a key alone,
            // the missing number.
            if (chNFe.isEmpty() && nProt.isEmpty())
                alerta("XR06", QStringLiteral("RECIBO/SITUAÇÃO"), QStringLiteral("RECIBO/SITUAÇÃO"), kSemArquivo);
            else if (nProt.trimmed().isEmpty())
                alerta("XR01", QStringLiteral("PROTOCOLO/NFe"), QStringLiteral("Numero do protocolo"), kSemValor);
            else
                p = ProtocoloDosValores();
        } else if (temRecibo) {
            QString r;
            if (!lerArquivoTexto(PathRetConsReciNFe, r)) {
                alerta("XR06", QStringLiteral("PROTOCOLO"), QStringLiteral("PROTOCOLO"), kSemArquivo);
            } else {
                TLeitor leitor;
                leitor.SetArquivo(r);
                // A receipt can answer for a batch of documents, so its protNFe groups are visited
                // one by one, counting from 1, until none is left.
                for (int i = 1;; ++i) {
                    const QString grupo = leitor.rExtrai(1, QStringLiteral("protNFe"), QString(), i);
                    if (grupo.isEmpty())
                        break;
                    if (leitor.rCampo(tcStr, QStringLiteral("chNFe")).toString() == chNFe)
                        nProt = leitor.rCampo(tcStr, QStringLiteral("nProt")).toString();
                    if (!nProt.trimmed().isEmpty()) {
                        p = elementoInteiro(grupo, QStringLiteral("protNFe"));
                        g.ListaDeAlertas().clear();
                        break;
                    }
                    alerta("XR01", QStringLiteral("PROTOCOLO/NFe"), QStringLiteral("Numero do protocolo"), kSemValor);
                }
                // An answer without any protNFe leaves the loop without an alert; this gives the
                // refusal a reason, and the test of the list avoids reporting it twice.
                if (p.isEmpty() && g.ListaDeAlertas().isEmpty())
                    alerta("XR01", QStringLiteral("PROTOCOLO/NFe"), QStringLiteral("Numero do protocolo"), kSemValor);
            }
        } else {
            QString s;
            if (!lerArquivoTexto(PathRetConsSitNFe, s)) {
                alerta("XR06", QStringLiteral("SITUAÇÃO"), QStringLiteral("SITUAÇÃO"), kSemArquivo);
            } else {
                p = elementoInteiro(s, QStringLiteral("protNFe"));
                p.replace(QLatin1Char('\''), QLatin1Char('"'));
                if (p.isEmpty()) {
                    // An answer without protNFe: the protocol is rebuilt from its infProt.
                    const QString inf = elementoInteiro(s, QStringLiteral("infProt"));
                    const QString np = conteudo(inf, QStringLiteral("nProt")).trimmed();
                    // Without a number p stays empty, and the check further down raises the alert.
                    if (!np.isEmpty()) {
                        p = QStringLiteral("<protNFe versao=\"") + VIRaUtil::EscapeXml(Versao) +
                            QStringLiteral("\"><infProt Id=\"ID") + np + QStringLiteral("\">");
                        // The elements are written in the order the layout requires, whatever
                        // their order in the answer.
                        for (const char *t : {"tpAmb", "verAplic", "chNFe", "dhRecbto", "nProt", "digVal", "cStat",
                                              "xMotivo"})
                            p += el(QString::fromLatin1(t), conteudo(inf, QString::fromLatin1(t)));
                        bool temCMsg = false, temXMsg = false;
                        const QString cm = conteudo(inf, QStringLiteral("cMsg"), &temCMsg);
                        const QString xm = conteudo(inf, QStringLiteral("xMsg"), &temXMsg);
                        // The message is written as a pair or not at all: both elements must be
                        // present and the code must not be blank.
                        if (temCMsg && temXMsg && !cm.trimmed().isEmpty())
                            p += el(QStringLiteral("cMsg"), cm) + el(QStringLiteral("xMsg"), xm);
                        p += QStringLiteral("</infProt></protNFe>");
                    }
                }
                // A protocol of another document would make a false envelope, so its key is
                // compared with the one from the document. An empty chNFe is not compared, as it
                // has raised its own alert already.
                const QString chProt = conteudo(p, QStringLiteral("chNFe")).trimmed();
                if (p.isEmpty() || conteudo(p, QStringLiteral("nProt")).trimmed().isEmpty())
                    alerta("XR01", QStringLiteral("PROTOCOLO/NFe"), QStringLiteral("Numero do protocolo"), kSemValor);
                else if (!chNFe.isEmpty() && chProt != chNFe)
                    alerta("XR01", QStringLiteral("PROTOCOLO/NFe"), QStringLiteral("Numero do protocolo"),
                           QStringLiteral("O protocolo é de outra chave: ") + chProt);
            }
        }
        // What was read stays in the object, so a later call with the same object takes these
        // texts and does not open the files again.
        XML_NFe = n;
        XML_prot = p;
    } else if (XML_NFe.isEmpty()) {
        alerta("XR01", QStringLiteral("NFE"), QStringLiteral("NFE"), kSemValor);
    } else if (XML_prot.isEmpty()) {
        alerta("XR01", QStringLiteral("PROTOCOLO/NFe"), QStringLiteral("Numero do protocolo"), kSemValor);
    }

    QString nfe;
    // The element is looked for only when nothing has failed so far, so an earlier problem is not
    // followed by a second, misleading alert.
    if (g.ListaDeAlertas().isEmpty() && !XML_NFe.isEmpty() && !XML_prot.isEmpty()) {
        nfe = ElementoComNamespace(XML_NFe, QStringLiteral("NFe"));
        if (nfe.isEmpty())
            alerta("XR01", QStringLiteral("NFE"), QStringLiteral("NFE"),
                   QStringLiteral("O texto não contém o elemento NFe"));
    }
    // The one gate before writing: nothing has gone to the output yet, so a refusal leaves no
    // partial envelope.
    if (!g.ListaDeAlertas().isEmpty() || nfe.isEmpty() || XML_prot.isEmpty()) {
        g.SetArquivoFormatoXML(QString());
        return false;
    }
    g.wGrupo(QStringLiteral("?xml version=\"1.0\" encoding=\"UTF-8\"?"), QString(), false);
    g.wGrupo(QStringLiteral("nfeProc versao=\"") + VIRaUtil::EscapeXml(Versao) + QStringLiteral("\" xmlns=\"") +
             kNamespaceNFeProc + QLatin1Char('"'));
    // The signed element goes in as whole text and is not rebuilt, because a change inside infNFe
    // would invalidate its signature. The protocol has to follow it in this order.
    g.wTexto(nfe);
    g.wTexto(XML_prot);
    g.wGrupo(QStringLiteral("/nfeProc"));
    // Looks at the list once more, so an alert raised during the writing also makes the result
    // false.
    return g.ListaDeAlertas().isEmpty();
}
