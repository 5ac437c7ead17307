/*
 * Carries out three commands: sending one event about a document, voiding a range of numbers, and
 * signing an XML file. A wrong argument list ends a command with a usage text and status 2 before
 * it starts its work. The event and voiding commands work on the caller's ANFe and then read the
 * outcome back from its web service objects, so the printing has to come after the call. Signing
 * needs no ANFe: it sets up its own signer from the command line and writes the signed text into
 * the folder.
 */
#include "fiscal/nfe/tool/servicos_eventos.h"

#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/nfe/component/inutilizacao.h"
#include "fiscal/nfe/component/nfeevento.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "platform/gravacao_inteira.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

void escreverEventos(const QString &t)
{
    std::fputs(t.toLocal8Bit().constData(), stdout);
    std::fputs("\n", stdout);
}

// Hands the status back, so a caller can print and leave in a single return statement.
int erro(const QString &t, int rc)
{
    std::fputs(t.toLocal8Bit().constData(), stderr);
    std::fputs("\n", stderr);
    return rc;
}

int usoEvento()
{
    return erro(QStringLiteral("Uso: qvr-nfe -c <configuração.ini> -p <pasta> evento cancelamento <chave> <protocolo> "
                               "<justificativa>\n"
                               "     qvr-nfe -c <configuração.ini> -p <pasta> evento cce <chave> <correção> [--seq <n>]\n"
                               "     qvr-nfe -c <configuração.ini> -p <pasta> evento manifestacao confirmacao|ciencia|"
                               "desconhecimento|nao-realizada <chave> <CNPJ> [<justificativa>]"),
                2);
}

// The value of a switch (removed from the list with it); `padrao` when absent.
QString opcao(QStringList &args, const QString &nome, const QString &padrao = QString())
{
    // Taking the switch out together with its value lets the callers check the positional
    // arguments by plain count. A switch that stands last has no value: it stays in the list,
    // counts as a positional argument, and the default is returned.
    const qsizetype i = args.indexOf(nome);
    if (i < 0 || i + 1 >= args.size())
        return padrao;
    const QString v = args[i + 1];
    args.remove(i, 2);
    return v;
}

// Accepts whole numbers from zero up, with blanks around them. On false the caller must not use v:
// text such as "abc" leaves 0 in it and "-5" leaves -5.
bool inteiro(const QString &s, int &v)
{
    bool ok = false;
    v = s.trimmed().toInt(&ok);
    return ok && v >= 0;
}

} // namespace

int ComandoEvento(RIDOzNFe &ANFe, const QStringList &AArgs, const QString &ALote)
{
    // A copy, because opcao removes what it finds and the argument list is const.
    QStringList a = AArgs;
    const QString seqTexto = opcao(a, QStringLiteral("--seq"), QStringLiteral("1"));
    int seq = 0;
    // a[0] is the command's own name, so three entries are the least that lets a[1] and a[2] be
    // read below. The sequence must lie in 1 to 20 and is 1 without the switch; "--seq 0" and
    // "--seq x" both end in the usage text.
    if (a.size() < 3 || !inteiro(seqTexto, seq) || seq < 1 || seq > 20)
        return usoEvento();
    const QString tipo = a[1];
    TEventoNFe &lote = ANFe.EventoNFe();
    // The batch belongs to ANFe and outlives this call. Clearing it first leaves exactly one event
    // in it, which is what the reading of lote.Evento[0] after the sending relies on.
    lote.Evento.Clear();
    TInfEvento &e = lote.Evento.New().InfEvento;
    e.dhEvento = TDateTime::now();
    e.nSeqEvento = seq;
    // Counts are exact, so a justification of several words must arrive as one quoted argument:
    // the command, the kind, the key, the protocol and the justification make 5.
    if (tipo == QLatin1String("cancelamento") && a.size() == 5) {
        e.chNFe = a[2];
        e.tpEvento = teCancelamento;
        e.detEvento.nProt = a[3];
        e.detEvento.xJust = a[4];
    } else if (tipo == QLatin1String("cce") && a.size() == 4) {
        e.chNFe = a[2];
        e.tpEvento = teCCe;
        e.detEvento.xCorrecao = a[3];
        e.detEvento.SetxCondUso(QString());
    } else if (tipo == QLatin1String("manifestacao") && (a.size() == 5 || a.size() == 6)) {
        // Here a[2] holds the kind of manifestation, which moves the key to a[3] and the CNPJ to
        // a[4]. The justification is optional for three of the kinds, but "nao-realizada" with
        // only 5 entries falls through to the usage text.
        const QString m = a[2];
        if (m == QLatin1String("confirmacao"))
            e.tpEvento = teManifDestConfirmacao;
        else if (m == QLatin1String("ciencia"))
            e.tpEvento = teManifDestCiencia;
        else if (m == QLatin1String("desconhecimento"))
            e.tpEvento = teManifDestDesconhecimento;
        else if (m == QLatin1String("nao-realizada") && a.size() == 6)
            e.tpEvento = teManifDestOperNaoRealizada;
        else
            return usoEvento();
        e.chNFe = a[3];
        e.CNPJ = a[4];
        e.SetcOrgao(91); // the national environment registers the recipient's manifestation
        if (a.size() == 6)
            e.detEvento.xJust = a[5];
    } else
        return usoEvento();
    // The event is described by the arguments alone, so documents loaded earlier in ANFe are
    // dropped before the sending.
    ANFe.NotasFiscais().Clear();
    bool ok = false;
    bool lido = false;
    // Text that is not a number, the empty one included, makes the batch number 1. An Exception
    // raised by the sending is not caught here and reaches the caller.
    const qint64 numLote = ALote.toLongLong(&lido);
    ok = ANFe.EnviarEvento(lido ? numLote : 1);
    // Two answers are printed: first the one about the batch as a whole, then the one about the
    // single event in it. The batch can be accepted while its event is refused, so both are needed
    // to see what happened.
    TNFeEnvEvento &s = ANFe.WebServices().EnvEvento();
    escreverEventos(QStringLiteral("%1 - %2").arg(s.cStat).arg(s.xMotivo));
    const TRetInfEvento &r = lote.Evento[0].RetInfEvento;
    escreverEventos(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo));
    if (!r.nProt.isEmpty())
        escreverEventos(QStringLiteral("Protocolo: %1").arg(r.nProt));
    if (!r.NomeArquivo.isEmpty())
        escreverEventos(QStringLiteral("Arquivo: %1").arg(r.NomeArquivo));
    // A successful sending is not enough for status 0: the event's own cStat must also be one of
    // these three codes. With ok true and any other cStat the command still returns 1.
    return ok && (r.cStat == 135 || r.cStat == 136 || r.cStat == 155) ? 0 : 1;
}

int ComandoInutilizar(RIDOzNFe &ANFe, const QStringList &AArgs)
{
    int ano = 0, serie = 0, ini = 0, fin = 0;
    // Seven entries: the command, the CNPJ, four numbers and the justification. The checks run
    // from left to right and the size comes first, so no index is read past the end of a short
    // list.
    if (AArgs.size() != 7 || !inteiro(AArgs[2], ano) || !inteiro(AArgs[3], serie) || !inteiro(AArgs[4], ini)
        || !inteiro(AArgs[5], fin))
        return erro(QStringLiteral("Uso: qvr-nfe -c <configuração.ini> -p <pasta> inutilizar <CNPJ> <ano> <série> "
                                   "<inicial> <final> <justificativa>"),
                    2);
    TNFeInutilizacao &s = ANFe.WebServices().Inutilizacao();
    // Keeps the message of a failure until the service's answer has been printed. A refusal may
    // leave a status and a reason in the service object, and returning straight from the catch
    // would hide them.
    QString falha;
    try {
        // The order differs from the command line: the justification, last argument there, is the
        // second parameter here.
        ANFe.Inutilizar(AArgs[1], AArgs[6], ano, serie, ini, fin);
    } catch (const Exception &e) {
        falha = e.Message();
    }
    // A cStat of 0 is taken as no answer to show.
    if (s.cStat != 0)
        escreverEventos(QStringLiteral("%1 - %2").arg(s.cStat).arg(s.xMotivo));
    if (!s.Protocolo.isEmpty())
        escreverEventos(QStringLiteral("Protocolo: %1").arg(s.Protocolo));
    // The name alone does not prove that a file was written, so the path is printed only when the
    // file is there.
    if (!s.NomeArquivo.isEmpty() && QFile::exists(s.NomeArquivo))
        escreverEventos(QStringLiteral("Arquivo: %1").arg(s.NomeArquivo));
    // The exit status follows the caught message; the cStat printed above does not change it.
    if (!falha.isEmpty())
        return erro(falha, 1);
    return 0;
}

// Strips the XML declaration, picks the element to sign by the way the text begins, signs it and
// writes it under a fresh declaration. Messages of both exception types caught at the end become
// status 1.
int ComandoAssinar(const QStringList &AArgs, const QString &APasta)
{
    QStringList a = AArgs;
    // Both switches are taken out first, which leaves the command and the input file as the only
    // two entries.
    const QString pfx = opcao(a, QStringLiteral("--pfx"));
    const QString arquivoSenha = opcao(a, QStringLiteral("--senha-arquivo"));
    if (a.size() != 2 || pfx.isEmpty() || APasta.isEmpty())
        return erro(QStringLiteral("Uso: qvr-nfe -p <pasta> assinar <arquivo.xml> --pfx <arquivo.pfx> "
                                   "[--senha-arquivo <arquivo>]"),
                    2);
    try {
        // The variable is only the fallback: a password file, when given, replaces its value, and
        // one that cannot be read ends the command instead of falling back.
        QByteArray senha = qgetenv("QVR_NFE_SENHA");
        if (!arquivoSenha.isEmpty()) {
            QFile fs(arquivoSenha);
            if (!fs.open(QIODevice::ReadOnly))
                return erro(QStringLiteral("Não foi possível ler o arquivo: ") + arquivoSenha, 1);
            // Trimming drops the line break editors put at the end of a file, and with it any
            // blank at either end of the password.
            senha = fs.readAll().trimmed();
        }
        QFile f(a[1]);
        if (!f.open(QIODevice::ReadOnly))
            return erro(QStringLiteral("Não foi possível ler o arquivo: ") + a[1], 1);
        // The root element has to be the very first text, because the choice below tests only how
        // the text begins. The outer trim removes the line break that may follow the declaration.
        const QByteArray xml = TNFeEnvEvento::SemDeclaracao(f.readAll().trimmed()).trimmed();
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetSSLXmlSignLib(xsLibXml2);
        ssl.SetArquivoPFX(pfx);
        ssl.SetSenha(AnsiString(senha));
        // Signs one element and takes off any declaration in the result, so signed pieces can be
        // joined and the output gets just the one added at the writing. The second name is the
        // element inside the first that the signature is for.
        auto assinar = [&](const QByteArray &x, const char *doc, const char *inf) {
            return TNFeEnvEvento::SemDeclaracao(
                ssl.Assinar(AnsiString(x), QString::fromLatin1(doc), QString::fromLatin1(inf)).bytes());
        };
        QByteArray saida;
        if (xml.startsWith("<NFe")) {
            // an NFC-e needs its infNFeSupl from the station's CSC and the state's addresses
            if (xml.contains("<mod>65</mod>"))
                return erro(QStringLiteral("Para assinar uma NFC-e use qvr-nfe -c <configuração.ini> -p <pasta> assinar "
                                           "<nfce.xml> (CSC e endereços do QR Code da configuração)"),
                            1);
            saida = assinar(xml, "NFe", "infNFe");
        } else if (xml.startsWith("<inutNFe"))
            saida = assinar(xml, "inutNFe", "infInut");
        else if (xml.startsWith("<evento"))
            saida = assinar(xml, "evento", "infEvento");
        else if (xml.startsWith("<envEvento")) {
            // each event signed alone, the batch around them as it was
            qsizetype p = 0;
            // Copies what lies before each event unchanged and appends the event signed. For a
            // head, two events and a tail, the first turn adds the head and event 1, the second
            // whatever separates them and event 2, and the tail is added after the loop.
            for (;;) {
                // The blank after the name restricts the match to an opening tag with attributes;
                // it also keeps names that merely begin with "evento" from matching.
                const qsizetype ini = xml.indexOf("<evento ", p);
                if (ini < 0)
                    break;
                const qsizetype fim = xml.indexOf("</evento>", ini);
                if (fim < 0)
                    return erro(QStringLiteral("Evento sem fechamento em ") + a[1], 1);
                // The 9 is the length of "</evento>": the piece to sign includes its closing tag,
                // and the next search starts right after it.
                saida += xml.mid(p, ini - p) + assinar(xml.mid(ini, fim + 9 - ini), "evento", "infEvento");
                p = fim + 9;
            }
            // Each turn of the loop adds text, so an empty result means that no event was found.
            if (saida.isEmpty())
                return erro(QStringLiteral("Nenhum evento no lote: ") + a[1], 1);
            saida += xml.mid(p);
        } else
            return erro(QStringLiteral("O arquivo não é uma NF-e, evento, lote de eventos ou inutilização: ") + a[1], 1);
        // The result is not looked at here; if the folder could not be made, the writing below
        // fails and reports it.
        QDir().mkpath(APasta);
        // completeBaseName drops only the last extension: "nota.1.xml" becomes
        // "nota.1-assinado.xml". A file already there under that name is the target of the
        // writing.
        const QString destino = APasta + QLatin1Char('/') + QFileInfo(a[1]).completeBaseName()
            + QStringLiteral("-assinado.xml");
        // whole or not at all: a large write the disk cuts short returns fewer bytes, not an error
        if (!platform::GravarInteiro(destino, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + saida))
            return erro(platform::MensagemNaoGravado(destino), 1);
        escreverEventos(QStringLiteral("Arquivo: %1").arg(destino));
        return 0;
    } catch (const Exception &e) {
        // Two handlers because the message comes in different forms: a QString from Exception, and
        // bytes read as UTF-8 from the standard exceptions.
        return erro(e.Message(), 1);
    } catch (const std::exception &e) {
        return erro(QString::fromUtf8(e.what()), 1);
    }
}
