// RIDOzNFe: the event batch printed, written to a stream and mailed, the status of a mail, and the
// voiding printed.

#include "fiscal/nfe/component/vira_nfe.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/virautil.h"

#include <QBuffer>
#include <QRegularExpression>

namespace {

// Being noreturn, it lets the callers use DANFE right after their test without an else.
[[noreturn]] void semDANFE()
{
    throw ERIDOzNFeException(QStringLiteral("Componente DANFE não associado."));
}

} // namespace

void RIDOzNFe::ImprimirEvento()
{
    if (!DANFE)
        semDANFE();
    DANFE->ImprimirEVENTO(nullptr);
}

void RIDOzNFe::ImprimirEventoPDF()
{
    if (!DANFE)
        semDANFE();
    DANFE->ImprimirEVENTOPDF(nullptr);
}

void RIDOzNFe::ImprimirInutilizacao()
{
    if (!DANFE)
        semDANFE();
    DANFE->ImprimirINUTILIZACAO(nullptr);
}

void RIDOzNFe::ImprimirInutilizacaoPDF()
{
    if (!DANFE)
        semDANFE();
    DANFE->ImprimirINUTILIZACAOPDF(nullptr);
}

// Writes the first source that has content: the registered procEventoNFe of the first event, that
// event's own stored file, then the XML of the batch. Failure ends in Falhar, so the return value
// is true whenever there is one.
bool RIDOzNFe::GravarStream(QIODevice &AStream)
{
    TEventoNFe &lote = EventoNFe();
    QByteArray xml;
    // A registered event is its procEventoNFe: the bytes signed and the authority's answer.
    if (lote.Evento.Count() > 0) {
        xml = lote.Evento[0].RetInfEvento.XML;
        // an event read from its stored file is that file
        if (xml.isEmpty() && lote.Evento[0].XML.contains(QLatin1String("<procEventoNFe")))
            xml = lote.Evento[0].XML.toUtf8();
    }
    if (xml.isEmpty()) {
        // XML already generated is reused; GerarXML runs only when the generator is empty.
        if (lote.Gerador().ArquivoFormatoXML().isEmpty())
            lote.GerarXML();
        xml = lote.Gerador().ArquivoFormatoXML().toUtf8();
    }
    if (!GravarEmStreamVazio(AStream, xml))
        Falhar(QStringLiteral("O XML do evento não foi gravado. ") + MotivoStreamNaoGravado(AStream));
    return true;
}

void RIDOzNFe::EnviarEmailEvento(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                                 const QStringList &sCC, const QStringList &Anexos, const QStringList &sReplyTo)
{
    if (!MAIL)
        GerarException(QStringLiteral("Componente VIRaMail não associado"));
    QStringList anexos = Anexos;
    QBuffer b;
    GravarStream(b);
    const QByteArray xml = b.data();
    // Must run before ArquivoPDF is read below, since the names of the files come from this
    // printing. It also stops here when no DANFE is set.
    ImprimirEventoPDF();
    // one file per event of the batch, a line each
    static const QRegularExpression linhas(QStringLiteral("[\r\n]+"));
    // "a.pdf\r\nb.pdf\r\n" gives two attachments; the empty piece after the last break is dropped.
    anexos << DANFE->ArquivoPDF().split(linhas, Qt::SkipEmptyParts);
    // The attachment is named after the first event, the one GravarStream looks at. OnlyNumber
    // strips the letters, so "ID110111..." gives "110111...-procEventoNFe.xml".
    const QString id = EventoNFe().Evento.Count() > 0 ? EventoNFe().Evento[0].InfEvento.Id : QString();
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, anexos, &xml,
                VIRaUtil::OnlyNumber(id) + QStringLiteral("-procEventoNFe.xml"), sReplyTo);
}

void RIDOzNFe::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                           const QStringList &sCC, const QStringList &Anexos, const QByteArray *StreamDFe,
                           const QString &NomeArq, const QStringList &sReplyTo, const QStringList &sBCC)
{
    SetStatus(stNFeEmail);
    // The status returns to idle on both ways out, and the bare throw passes the original
    // exception on with its type.
    try {
        RIDOzDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamDFe, NomeArq, sReplyTo, sBCC);
    } catch (...) {
        SetStatus(stIdle);
        throw;
    }
    SetStatus(stIdle);
}
