// The authorised envelope of a CT-e, CT-e OS or GTV-e: the signed document element followed by the
// authority's protCTe, named by the model digits of the key.
//
// The protocol embedded always belongs to the document: a protCTe of an answer is taken as the
// authority sent it, one is rebuilt only when the answer carries none, and every case that would
// leave the envelope without a document or without a protocol is an alert, with the result false and
// the output empty (callers store what comes out, so a half envelope must never look like success).

#include "fiscal/transport/cte/model/pcteprocte.h"

#include "fiscal/framework/codificacaoxml.h"
#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/envelopedfe.h"

#include <QFile>

namespace {

const QString kNamespaceCTe = QStringLiteral("http://www.portalfiscal.inf.br/cte");
const QString kSemValor = QStringLiteral("Nenhum valor informado");
const QString kSemArquivo = QStringLiteral("Arquivo não encontrado");

bool lerArquivoTexto(const QString &caminho, QString &texto)
{
    if (caminho.trimmed().isEmpty())
        return false;
    QFile f(caminho);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    texto = CodificacaoXML::Decodificar(f.readAll());
    return true;
}

// The position of the first start tag `tag` (not a longer name sharing its start); -1 when none.
qsizetype inicioDoElemento(const QString &texto, const QString &tag, qsizetype de = 0)
{
    const QString abre = QLatin1Char('<') + tag;
    qsizetype p = de;
    while ((p = texto.indexOf(abre, p)) >= 0) {
        const qsizetype q = p + abre.size();
        if (q < texto.size() && (texto[q] == QLatin1Char('>') || texto[q].isSpace() || texto[q] == QLatin1Char('/')))
            return p;
        p = q;
    }
    return -1;
}

// The whole first element `tag` from `de` (start tag to end tag); empty when absent.
QString elementoInteiro(const QString &texto, const QString &tag, qsizetype de = 0, qsizetype *fimOut = nullptr)
{
    const qsizetype p = inicioDoElemento(texto, tag, de);
    if (p < 0)
        return QString();
    const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype fim = texto.indexOf(fecha, p);
    if (fim < 0)
        return QString();
    if (fimOut)
        *fimOut = fim + fecha.size();
    return texto.mid(p, fim + fecha.size() - p);
}

// The content of the first element `tag`, its escapes decoded.
QString conteudo(const QString &texto, const QString &tag)
{
    const QString e = elementoInteiro(texto, tag);
    const qsizetype gt = e.indexOf(QLatin1Char('>'));
    if (e.isEmpty() || gt < 0 || e[gt - 1] == QLatin1Char('/'))
        return QString();
    QString r;
    DecodificarEntidadesXML(QStringView(e).mid(gt + 1, e.size() - gt - 1 - tag.size() - 3), r);
    return r;
}

// The value of the attribute `nome` of the start tag at `p`.
QString atributo(const QString &texto, qsizetype p, const QString &nome)
{
    const qsizetype gt = texto.indexOf(QLatin1Char('>'), p);
    const QString tagInteira = texto.mid(p, gt < 0 ? -1 : gt - p);
    for (const QChar aspa : {QLatin1Char('"'), QLatin1Char('\'')}) {
        const QString marca = QLatin1Char(' ') + nome + QLatin1Char('=') + aspa;
        const qsizetype i = tagInteira.indexOf(marca);
        if (i < 0)
            continue;
        const qsizetype ini = i + marca.size();
        const qsizetype fim = tagInteira.indexOf(aspa, ini);
        return fim < 0 ? QString() : tagInteira.mid(ini, fim - ini);
    }
    return QString();
}

// The key of the document's infCte Id ("CTe" + 44 digits), in either quote.
QString chaveDoTexto(const QString &n)
{
    const qsizetype p = inicioDoElemento(n, QStringLiteral("infCte"));
    if (p < 0)
        return QString();
    const QString id = atributo(n, p, QStringLiteral("Id"));
    return id.startsWith(QLatin1String("CTe")) ? id.mid(3) : QString();
}

} // namespace

QString TProcCTe::ProtocoloDosValores() const
{
    TValoresProtocolo v =
        ValoresDoProtocoloDeTransporte(*this, QStringLiteral("protCTe"), QStringLiteral("chCTe"), chCTe, Versao);
    v.Id = Id;
    return ProtocoloDosValoresDFe(v);
}

bool TProcCTe::GerarXML()
{
    TGerador &g = *FGerador;
    g.ListaDeAlertas().clear();
    g.SetArquivoFormatoXML(QString());
    auto alerta = [&g](const char *id, const QString &tag, const QString &desc, const QString &msg) {
        g.wAlerta(QString::fromLatin1(id), tag, desc, msg);
    };
    auto semProtocolo = [&](const QString &msg) {
        alerta("XR01", QStringLiteral("PROTOCOLO/CTe"), QStringLiteral("Numero do protocolo"), msg);
    };

    if (XML_CTe.isEmpty() && XML_prot.isEmpty()) {
        QString n, p;
        if (!lerArquivoTexto(PathCTe, n))
            alerta("XR04", QStringLiteral("CTe"), QStringLiteral("CTe"), kSemArquivo);
        chCTe = chaveDoTexto(n);
        if (chCTe.trimmed().isEmpty())
            alerta("XR01", QStringLiteral("ID/CTe"), QStringLiteral("Numero da chave do CTe"), kSemValor);

        const bool temRecibo = !PathRetConsReciCTe.isEmpty();
        const bool temSituacao = !PathRetConsSitCTe.isEmpty();
        if (temRecibo && temSituacao) {
            alerta("XR06", QStringLiteral("RECIBO/SITUAÇÃO"), QStringLiteral("RECIBO/SITUAÇÃO"),
                   QStringLiteral("Informe só um retorno (recibo ou situação)"));
        } else if (!temRecibo && !temSituacao) {
            if (chCTe.isEmpty() && nProt.isEmpty())
                alerta("XR06", QStringLiteral("RECIBO/SITUAÇÃO"), QStringLiteral("RECIBO/SITUAÇÃO"), kSemArquivo);
            else if (nProt.trimmed().isEmpty())
                semProtocolo(kSemValor);
            else
                p = ProtocoloDosValores();
        } else if (temRecibo) {
            QString r;
            if (!lerArquivoTexto(PathRetConsReciCTe, r)) {
                alerta("XR06", QStringLiteral("PROTOCOLO"), QStringLiteral("PROTOCOLO"), kSemArquivo);
            } else {
                const qsizetype alertasAntes = g.ListaDeAlertas().size();
                qsizetype de = 0, fim = 0;
                for (;;) {
                    const QString grupo = elementoInteiro(r, QStringLiteral("protCTe"), de, &fim);
                    if (grupo.isEmpty())
                        break;
                    de = fim;
                    if (conteudo(grupo, QStringLiteral("chCTe")).trimmed() != chCTe)
                        continue;
                    if (conteudo(grupo, QStringLiteral("nProt")).trimmed().isEmpty()) {
                        semProtocolo(kSemValor);
                        continue;
                    }
                    p = grupo;
                    while (g.ListaDeAlertas().size() > alertasAntes)
                        g.ListaDeAlertas().removeLast();
                    break;
                }
                if (p.isEmpty() && g.ListaDeAlertas().size() == alertasAntes)
                    semProtocolo(QStringLiteral("O retorno não traz protocolo da chave ") + chCTe);
            }
        } else {
            QString s;
            if (!lerArquivoTexto(PathRetConsSitCTe, s)) {
                alerta("XR06", QStringLiteral("SITUAÇÃO"), QStringLiteral("SITUAÇÃO"), kSemArquivo);
            } else {
                p = elementoInteiro(s, QStringLiteral("protCTe"));
                if (p.isEmpty()) {
                    // an answer without protCTe: the protocol is rebuilt from its infProt (or, for a
                    // cancelled document, from its infCanc)
                    const bool cancelado = conteudo(s, QStringLiteral("cStat")).trimmed() == QLatin1String("101");
                    QString fonte = cancelado ? elementoInteiro(s, QStringLiteral("infCanc")) : QString();
                    if (fonte.isEmpty())
                        fonte = elementoInteiro(s, QStringLiteral("infProt"));
                    if (!fonte.isEmpty() && !conteudo(fonte, QStringLiteral("nProt")).trimmed().isEmpty()) {
                        TValoresProtocolo v;
                        v.Protocolo = QStringLiteral("protCTe");
                        v.TagChave = QStringLiteral("chCTe");
                        v.Versao = Versao;
                        v.Id = atributo(fonte, 0, QStringLiteral("Id"));
                        bool ok = false;
                        v.tpAmb = StrToTpAmb(ok, conteudo(fonte, QStringLiteral("tpAmb")));
                        v.verAplic = conteudo(fonte, QStringLiteral("verAplic"));
                        v.Chave = conteudo(fonte, QStringLiteral("chCTe"));
                        v.dhRecbto = conteudo(fonte, QStringLiteral("dhRecbto"));
                        v.nProt = conteudo(fonte, QStringLiteral("nProt"));
                        v.digVal = conteudo(fonte, QStringLiteral("digVal"));
                        v.cStat = conteudo(fonte, QStringLiteral("cStat")).toInt();
                        v.xMotivo = conteudo(fonte, QStringLiteral("xMotivo"));
                        v.cMsg = conteudo(s, QStringLiteral("cMsg")).toInt();
                        v.xMsg = conteudo(s, QStringLiteral("xMsg"));
                        v.MensagemEmInfFisco = true;
                        v.DigValOpcional = true;
                        p = ProtocoloDosValoresDFe(v);
                    }
                }
                const QString chProt = conteudo(p, QStringLiteral("chCTe")).trimmed();
                if (p.isEmpty() || conteudo(p, QStringLiteral("nProt")).trimmed().isEmpty())
                    semProtocolo(kSemValor);
                else if (!chCTe.isEmpty() && chProt != chCTe)
                    semProtocolo(QStringLiteral("O protocolo é de outra chave: ") + chProt);
            }
        }
        XML_CTe = n;
        XML_prot = p;
    } else if (XML_CTe.isEmpty()) {
        alerta("XR01", QStringLiteral("CTe"), QStringLiteral("CTe"), kSemValor);
    } else if (XML_prot.isEmpty()) {
        semProtocolo(kSemValor);
    }

    if (!g.ListaDeAlertas().isEmpty())
        return false;

    const QString chave = chaveDoTexto(XML_CTe);
    bool ok = false;
    const int modelo = ExtrairModeloChaveAcesso(chave).toInt(&ok);
    TFormaEnvelope forma;
    forma.Versao = Versao;
    if (forma.Versao.trimmed().isEmpty()) {
        // no version given: the envelope takes the document's own
        const qsizetype inf = inicioDoElemento(XML_CTe, QStringLiteral("infCte"));
        forma.Versao = inf < 0 ? QString() : atributo(XML_CTe, inf, QStringLiteral("versao"));
    }
    forma.NameSpace = kNamespaceCTe;
    if (ok && modelo == 64) {
        forma.Envelope = "GTVeProc";
        forma.Documento = "GTVe";
    } else if (ok && modelo == 67) {
        forma.Envelope = "cteOSProc";
        forma.Documento = "CTeOS";
    } else {
        forma.Envelope = "cteProc";
        forma.Documento = "CTe";
    }
    const QString doc = ElementoComNamespace(XML_CTe, QString::fromLatin1(forma.Documento));
    if (doc.isEmpty()) {
        alerta("XR01", QStringLiteral("CTe"), QStringLiteral("CTe"),
               QStringLiteral("O texto não contém o elemento ") + QString::fromLatin1(forma.Documento));
        return false;
    }
    if (inicioDoElemento(XML_prot, QStringLiteral("protCTe")) != 0) {
        semProtocolo(QStringLiteral("O protocolo não é um elemento protCTe"));
        return false;
    }
    g.SetArquivoFormatoXML(MontarEnvelopeTexto(forma, doc, XML_prot));
    return true;
}
