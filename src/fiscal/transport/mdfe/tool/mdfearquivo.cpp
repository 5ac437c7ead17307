/*
 * Reads a stored manifest into the model, describes it as text and writes it back to a folder,
 * leaving the steps not specific to MDF-e to dfearquivo. Carregar fills both the model and a
 * Carregado, which holds the bytes read and the results of the signature and digest checks.
 * Resumo, FalhaAutenticidade and Reescrever depend on that Carregado, so it has to come from the
 * same load as the model passed with it. Reescrever may change the model it is given, while Resumo
 * only reads it.
 */
#include "fiscal/transport/mdfe/tool/mdfearquivo.h"

#include "fiscal/framework/codificacaoxml.h"
#include "fiscal/framework/ssl/dfearquivo.h"
#include "fiscal/framework/xmlseguro.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfer.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfew.h"
#include "platform/exception.h"
#include "platform/settings.h"
#include "platform/virautil.h"

#include <QDir>

namespace mdfearquivo {

using namespace mdfe;

qint64 TamanhoMaximoArquivo()
{
    constexpr qint64 kPadrao = kMDFeMaxTamanho;
    bool ok = false;
    const qint64 v =
        platform::Settings::value(QStringLiteral("MDFe"), QStringLiteral("TamanhoMaximoArquivo"), kPadrao).toLongLong(&ok);
    // Text that is not a number, zero and negative values all fall back to the default, so a bad
    // setting cannot switch the limit off.
    return ok && v > 0 ? v : kPadrao;
}

Carregado Carregar(const QString &caminho, TMDFe &mdfe, qint64 tamanhoMaximo)
{
    return dfearquivo::CarregarDocumento<TMDFeR>(
        caminho, tamanhoMaximo, QStringLiteral("MDFe/TamanhoMaximoArquivo"), mdfe, &TMDFe::procMDFe,
        [](const TMDFe &) { return QByteArrayLiteral("MDFe"); }, QStringLiteral("infMDFe"));
}

QString FalhaAutenticidade(const Carregado &c)
{
    // Judges by the results recorded at load time; changes made to the model afterwards do not
    // alter the answer.
    return dfearquivo::FalhaAutenticidade(c.falhaAssinatura, c.digValConfere);
}

namespace {

// Indexed by the numeric value of Ide.modal, so the entries must keep the order of the enum up to
// moFerroviario.
const char *const kModais[] = {"rodoviário", "aéreo", "aquaviário", "ferroviário"};

int documentos(const TMDFe &m)
{
    // Adds five document lists for each unloading municipality: one with 2 CT-e and 3 NF-e and
    // another with 1 MDF-e give 6.
    int n = 0;
    for (const TinfMunDescargaCollectionItem *d : m.infDoc.infMunDescarga)
        n += d->infCTe.Count() + d->infCT.Count() + d->infNFe.Count() + d->infNF.Count() + d->infMDFeTransp.Count();
    return n;
}

} // namespace

QString Resumo(const TMDFe &m, const Carregado &c)
{
    QStringList l;
    l << QStringLiteral("Arquivo: XML") + (c.envelopado ? QStringLiteral(" (com protocolo de autorização)") : QString());
    l << QStringLiteral("Modelo: 58 (MDF-e)");
    l << QStringLiteral("Layout: ") + QString::number(m.infMDFe.versao, 'f', 2);
    l << QStringLiteral("Chave: ") + VIRaUtil::OnlyNumber(m.infMDFe.Id);
    l << QStringLiteral("Número: %1  Série: %2").arg(m.Ide.nMDF).arg(m.Ide.serie);
    l << QStringLiteral("Emissão: ") + m.Ide.dhEmi.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // A modal past moFerroviario takes entry 0 instead of reading beyond the table.
    l << QStringLiteral("Modal: ") + QString::fromUtf8(kModais[m.Ide.modal <= moFerroviario ? m.Ide.modal : 0]);
    l << QStringLiteral("Percurso: %1 a %2").arg(m.Ide.UFIni, m.Ide.UFFim);
    l << QStringLiteral("Emitente: ") + m.Emit.CNPJCPF + QStringLiteral(" - ") + m.Emit.xNome;
    l << QStringLiteral("Documentos: %1 em %2 município(s) de descarga").arg(documentos(m)).arg(m.infDoc.infMunDescarga.Count());
    l << QStringLiteral("Valor da carga (vCarga): ") + m.tot.vCarga.toString(2);
    l << dfearquivo::LinhasDoEstado(c, m.procMDFe, m.signature);
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

Reescrito Reescrever(TMDFe &m, const Carregado &c, const QString &pasta)
{
    TMDFeW w(&m);
    // Copied before the writer runs, because the Id in the model may be recalculated while
    // writing; chaves compares the two afterwards. A manifest read without an Id gives no alert.
    const QString idLido = m.infMDFe.Id;
    const auto chaves = [&] {
        QStringList r;
        if (!idLido.isEmpty() && idLido != m.infMDFe.Id)
            r << QStringLiteral("A chave de acesso calculada da identificação (%1) difere da chave do manifesto lido "
                                "(%2): confira tpEmis, cMDF e cDV de ide")
                     .arg(VIRaUtil::OnlyNumber(m.infMDFe.Id), VIRaUtil::OnlyNumber(idLido));
        return r;
    };
    // Signature and protocol go together, since the protocol's digVal refers to the signed
    // content. XML_Prot is cleared along with the values so that the old protocol text cannot end
    // up in a new envelope.
    const auto retirar = [&] {
        m.signature.Clear();
        m.procMDFe.nProt.clear();
        m.procMDFe.XML_Prot.clear();
        m.procMDFe.digVal.clear();
        m.procMDFe.cStat = 0;
    };
    // The signed and protocol flags are computed before the call, so they describe the manifest as
    // loaded even if retirar clears those fields during it.
    const auto feito = dfearquivo::ReescreverDocumento(w, c.bytes, c.alertas, !m.signature.SignatureValue.isEmpty(),
                                                       !m.procMDFe.nProt.isEmpty(), "infMDFe",
                                                       QStringLiteral("manifesto"), chaves, retirar, pasta);
    return Reescrito{feito.first, feito.second};
}

QByteArray BlocoModal(const QString &xml)
{
    return dfearquivo::BlocoModal(xml, QStringLiteral("http://www.portalfiscal.inf.br/mdfe"));
}

} // namespace mdfearquivo
