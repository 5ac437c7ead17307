// TNFeConsulta: bringing the consulted document of the list up to date (its protocol, its nfeProc,
// the document-and-events file) and saving the answer's events one file each.

#include "fiscal/nfe/component/leitura_retorno.h"
#include "fiscal/nfe/component/nfewebservices.h"

#include "platform/virautil.h"
#include "fiscal/nfe/component/vira_nfe.h"

#include <QRegularExpression>

namespace {

// The events of the answer: from the first procEventoNFe up to the end of the answer's content.
QString textoEventos(const QString &resposta)
{
    const qsizetype a = resposta.indexOf(QLatin1String("<procEventoNFe"));
    if (a < 0)
        return QString();
    const qsizetype f = resposta.indexOf(QLatin1String("</retConsSitNFe"), a);
    return resposta.mid(a, f < 0 ? -1 : f - a);
}

// The content of the nfeProc of a document's XML (UTF-8), without the element's own tags.
QByteArray conteudoNFeProc(const QByteArray &xml)
{
    const QByteArray proc = ExtrairElemento(xml, "nfeProc");
    const qsizetype gt = proc.indexOf('>');
    const qsizetype fim = proc.lastIndexOf("</nfeProc>");
    return gt < 0 || fim < gt ? QByteArray() : proc.mid(gt + 1, fim - gt - 1);
}

QString conteudoTag(const QString &xml, const QString &tag)
{
    static const QString abre = QStringLiteral("<%1>"), fecha = QStringLiteral("</%1>");
    const qsizetype a = xml.indexOf(abre.arg(tag));
    const qsizetype f = a < 0 ? -1 : xml.indexOf(fecha.arg(tag), a);
    return f < 0 ? QString() : xml.mid(a + tag.size() + 2, f - a - tag.size() - 2).trimmed();
}

} // namespace

void TNFeConsulta::AtualizarDocumento()
{
    TArquivosConfNFe &arq = FPConfiguracoesNFe.Arquivos();
    const QString eventos = textoEventos(FPRetWS);
    if (FNotas.Count() == 0) {
        if (ExtrairEventos && arq.Salvar && !eventos.isEmpty())
            SalvarEventos(eventos);
        return;
    }
    NotaFiscal *n = FNotas.PorChave(FNFeChave);
    if (!n)
        return;
    TProcNFe &prot = FRet->protNFe();
    const bool cancelada = CstatCancelada(cStat);
    const bool atualizarCancelado = FPConfiguracoesNFe.Geral().AtualizarXMLCancelado;
    bool atualizar = !FRet->XMLprotNFe.isEmpty();
    if (cancelada && !atualizarCancelado)
        atualizar = false;
    // A cancelled document whose XML is kept as it is only takes the cancelled status (below).
    if (!atualizar && CstatProcessado(prot.cStat) && !(cancelada && !atualizarCancelado))
        atualizar = true;

    if (prot.Versao.isEmpty())
        prot.Versao = FPVersaoServico;
    const QByteArray xmlProt = QString(FRet->XMLprotNFe).replace(QLatin1Char('\''), QLatin1Char('"')).toUtf8();
    // A digest that differs stops here, before the document changes (the authorised version, when
    // the journal holds it, is kept there first).
    const QString digestDoc = n->NFe().signature.DigestValue.trimmed().toUpper();
    if (FPConfiguracoes.Geral().ValidarDigest && !prot.digVal.isEmpty() && !digestDoc.isEmpty()
        && prot.digVal.trimmed().toUpper() != digestDoc) {
        if (CstatProcessado(prot.cStat) && !prot.nProt.isEmpty())
            n->AnexarProtocolo(prot, xmlProt, prot.Versao);
        throw ERIDOzNFeException(QStringLiteral("DigestValue do documento ") + FNFeChave
                                 + QStringLiteral(" não confere."));
    }

    n->NFe().procNFe.cStat = cStat;
    if (atualizar) {
        // The authorised document is kept as nfeProc of the signed XML and the protocol received,
        // so that it still verifies; a cancelled one then takes the cancellation's protocol.
        if (!prot.nProt.isEmpty())
            n->AnexarProtocolo(prot, xmlProt, prot.Versao);
        if (cancelada && atualizarCancelado) {
            TProcNFe &p = n->NFe().procNFe;
            p.tpAmb = TpAmb;
            p.verAplic = verAplic;
            p.chNFe = FNFeChave;
            p.dhRecbto = DhRecbto;
            p.nProt = Protocolo;
            p.digVal = prot.digVal;
            p.xMotivo = XMotivo;
            p.Versao = prot.Versao;
        }
        n->NFe().procNFe.cStat = cStat;
    }

    RetNFeDFe.clear();
    if (!eventos.isEmpty()) {
        const QByteArray v = versao.toLatin1();
        RetNFeDFe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
            + QString::fromUtf8("<NFeDFe><procNFe versao=\"" + v + "\">" + conteudoNFeProc(n->XMLOriginal())
                                + "</procNFe><procEventoNFe versao=\"" + v + "\">")
            + eventos + QStringLiteral("</procEventoNFe></NFeDFe>");
    }
    if (arq.Salvar && atualizar) {
        const TNFe &nf = n->NFe();
        const TDateTime data = arq.EmissaoPathNFe ? nf.Ide.dEmi : TDateTime::now();
        const QString pasta = arq.GetPathNFe(data, nf.Emit.CNPJCPF, nf.Emit.IE, nf.Ide.modelo);
        if (!RetNFeDFe.isEmpty())
            FPNFe.Gravar(pasta + FNFeChave + QStringLiteral("-NFeDFe.xml"), QString::fromLatin1(RetNFeDFe.toUtf8()));
        if (ExtrairEventos && !eventos.isEmpty())
            SalvarEventos(eventos);
    }
}

void TNFeConsulta::SalvarEventos(const QString &AEventos)
{
    static const QRegularExpression idEvento(QStringLiteral("^\\d{52}$"));
    for (qsizetype p = 0;;) {
        const qsizetype a = AEventos.indexOf(QLatin1String("<procEventoNFe"), p);
        if (a < 0)
            break;
        const qsizetype f = AEventos.indexOf(QLatin1String("</procEventoNFe>"), a);
        if (f < 0)
            break;
        p = f + 16;
        QString proc = AEventos.mid(a, p - a);
        const qsizetype fimTag = proc.indexOf(QLatin1Char('>'));
        // The element keeps its own version (its schema's); alone it declares the namespace.
        if (!proc.left(fimTag).contains(QLatin1String("xmlns=")))
            proc.insert(14, QStringLiteral(" xmlns=\"") + retorno_nfe::kNsNFe + QLatin1Char('"'));
        // The file is named by the event's Id (type, key and sequence): only when it is those digits.
        const qsizetype pid = proc.indexOf(QLatin1String("Id=\""));
        const QString id = pid < 0 ? QString() : proc.mid(pid + 6, 52);
        const QString tipo = conteudoTag(proc, QStringLiteral("tpEvento"));
        if (pid < 0 || proc.mid(pid + 4, 2) != QLatin1String("ID") || !idEvento.match(id).hasMatch()
            || proc.mid(pid + 58, 1) != QLatin1String("\"")) {
            EventosRecusados << (pid < 0 ? QStringLiteral("evento sem Id") : proc.mid(pid, 64));
            FPMsg += QStringLiteral("\r\nEvento não gravado: identificador inválido.");
            continue;
        }
        const TpcnTpEvento tp = TpEventoNFeDeCodigo(tipo);
        const QString pasta = FPConfiguracoesNFe.Arquivos().GetPathEvento(tp, conteudoTag(proc, QStringLiteral("CNPJ")));
        const QString nome = pasta + id + QStringLiteral("-procEventoNFe.xml");
        FPNFe.Gravar(nome, QString::fromLatin1("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + proc.toUtf8()));
        ArquivosEventos << nome;
    }
}
