/*
 * Writes a folder of sample manifests from the test fixtures. Each fixture is generated twice,
 * once with an empty signature template and once without it for signing with a test certificate,
 * and its modal block is saved apart. The road fixture also yields an authorised document, built
 * from its signed bytes and a made-up protocol. Generation problems are collected as alerts.
 */
#include "fiscal/mdfe/exemplos/exemplos.h"

#include "fiscal/framework/ssl/dfearquivo.h"
#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/mdfe/fixtures/mdfe_fixtures.h"
#include "fiscal/cte/exemplos/exemplos.h"
#include "fiscal/transport/mdfe/tool/mdfearquivo.h"
#include "platform/exception.h"

#include <QDir>

namespace mdfeexemplos {

// Returns what the folder helper recorded as written. Messages are appended to alertas, and a
// fixture that raises one still has its files written.
QStringList GravarExemplos(const QString &pasta, QStringList &alertas)
{
    cteexemplos::PastaDeExemplos saida(pasta);
    TDFeSSL ssl;
    const QByteArray caPem = cteexemplos::CertificadoDeTeste(ssl);
    auto gravar = [&](const QString &nome, const QByteArray &bytes) { saida.gravar(nome, bytes); };
    for (const mdfefix::Fixture &f : mdfefix::fixtures()) {
        mdfe::TMDFe m;
        mdfefix::montar(m, f.nome);
        mdfe::TMDFeW w(&m);
        mdfefix::configurar(w);
        // the unsigned sample with its empty signature template, as the schema requires the element
        w.Opcoes().GerarTagAssinatura = taSempre;
        if (!w.GerarXml())
            alertas << QStringLiteral("%1: %2").arg(f.nome, w.Gerador().ListaDeAlertas().join(QStringLiteral("; ")));
        gravar(f.nome + QStringLiteral(".xml"), w.Gerador().ArquivoFormatoXML().toUtf8());
        // The signer gets a manifest without the empty template, as it adds a signature of its
        // own.
        w.Opcoes().GerarTagAssinatura = taNunca;
        w.GerarXml();
        const QString xml = w.Gerador().ArquivoFormatoXML();
        const QByteArray assinado = ssl.Assinar(AnsiString(xml.toUtf8()), QStringLiteral("MDFe"), QStringLiteral("infMDFe")).bytes();
        gravar(f.nome + QStringLiteral("-assinado.xml"), assinado);
        gravar(f.nome + QStringLiteral("-modal.xml"), mdfearquivo::BlocoModal(xml));
        if (f.nome == QLatin1String("mdfe-rodoviario")) {
            // an authorised sample: the signed manifest enveloped with a protocol of its digest
            mdfe::TProcMDFe p;
            p.tpAmb = taHomologacao;
            p.verAplic = QStringLiteral("QVR-TESTE");
            p.chMDFe = w.ChaveMDFe();
            p.dhRecbto = TDateTime::encodeDateTime(2024, 12, 2, 10, 5, 0);
            p.nProt = QStringLiteral("935240000000001");
            const QByteArray dv = dfearquivo::ElementoDosBytes(assinado, "DigestValue");
            // Drops the 13 characters of the opening tag and the 14 of the closing one: an element
            // of 55 bytes leaves a digest of 28.
            p.digVal = QString::fromUtf8(dv.mid(13, dv.size() - 13 - 14));
            p.cStat = 100;
            p.xMotivo = QStringLiteral("Autorizado o uso do MDF-e");
            p.Versao = QStringLiteral("3.00");
            p.FusoHorario.Assign(w.TimeZoneConf());
            p.XML_MDFe = QString::fromUtf8(assinado);
            // Built from the fields above, so it comes after all of them.
            p.XML_Prot = p.ProtocoloDosValores();
            if (!p.GerarXML())
                alertas << QStringLiteral("%1: %2").arg(f.nome, p.Gerador().ListaDeAlertas().join(QStringLiteral("; ")));
            gravar(QStringLiteral("mdfe-autorizado.xml"), p.Gerador().ArquivoFormatoXML().toUtf8());
        }
    }
    gravar(QStringLiteral("ca.pem"), caPem);
    return saida.gravados();
}

} // namespace mdfeexemplos
