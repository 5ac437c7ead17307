#include "invoicing/config/estacao/vencimento.h"

#include "shell/principal/ui/frmmenu.h"

namespace fiscalconfig {

AvisoCertificado AvaliarVencimento(const QDateTime& vencimento, const QDate& hoje)
{
    if (!vencimento.isValid()) return AvisoCertificado::Nenhum;
    // Compared by calendar day: on the expiry day itself the certificate still "expires".
    const QDate dia = vencimento.date();
    if (dia < hoje.addDays(-100)) return AvisoCertificado::Nenhum;
    if (hoje > dia) return AvisoCertificado::Expirou;
    if (hoje >= dia.addDays(-15)) return AvisoCertificado::Expira;
    return AvisoCertificado::Nenhum;
}

AvisoCertificado VerificaVencimentoCertificado(const ConfiguracaoFiscal& c, const QDateTime& venc,
                                               const HostVencimento& host)
{
    if (!c.temLinha || (c.linha.Valor(QStringLiteral("certificado_numserie")).isNull() &&
                        c.linha.Aparado(QStringLiteral("certificado_caminho")).isEmpty()))
        return AvisoCertificado::Nenhum;
    const AvisoCertificado a = AvaliarVencimento(venc, host.hoje());
    if (a == AvisoCertificado::Nenhum) return a;
    const QString data = venc.date().toString(QStringLiteral("dd/MM/yyyy"));
    bool sim = false;
    if (a == AvisoCertificado::Expira) {
        sim = host.pergunta && host.pergunta(QStringLiteral("Seu Certificado Digital Expira dia %1.\nDeseja fazer um novo "
                                                            "certificado digital?")
                                                 .arg(data));
    } else {
        if (host.alerta) host.alerta(QStringLiteral("Seu Certificado digital expirou dia %1.").arg(data));
        sim = host.pergunta && host.pergunta(QStringLiteral("Deseja fazer um novo certificado digital?"));
    }
    if (sim && host.abrir && shell::TFrmMenu::EnderecoWeb(c.linkCompraCertificado))
        host.abrir(QUrl(c.linkCompraCertificado.trimmed()));
    return a;
}

}  // namespace fiscalconfig
