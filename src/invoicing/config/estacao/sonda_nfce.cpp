#include "invoicing/config/estacao/sonda_nfce.h"

#include "fiscal/nfe/component/vira_nfe.h"

namespace fiscalconfig {

TArrendamentoNFCe& ArrendamentoNFCe()
{
    static TArrendamentoNFCe a;
    return a;
}

ConfiguradorNFCe& ConfiguracaoNFCeConsultas()
{
    static ConfiguradorNFCe c;
    return c;
}

QString VerificaStatusNFCe(const ConfiguradorNFCe& configurar)
{
    const QString kSemComunicacao = QStringLiteral("NFCe sem comunicação! Erro: ");
    auto lease = ArrendamentoNFCe().Tomar();
    try {
        if (!configurar)
            return kSemComunicacao + QStringLiteral("a configuração da NFC-e desta estação não foi carregada.");
        RIDOzNFe nfe;
        nfe.Presets(RIDOzNFe::TInstancia::NFCeConsultas);
        configurar(nfe);
        TNFeStatusServico& st = nfe.WebServices().StatusServico();
        const bool ok = st.Executar();
        if (ok) ResolverPendentesNFCe(nfe);
        // The code decides: authorities word the reason differently (with or without accents).
        if (ok && st.cStat == 107) return QStringLiteral("NFCe em operação!");
        if (!ok && st.xMotivo.isEmpty()) return kSemComunicacao + QStringLiteral("o serviço não respondeu.");
        return st.xMotivo;
    } catch (const std::exception& e) {
        return kSemComunicacao + QString::fromUtf8(e.what());
    } catch (...) {
        return kSemComunicacao + QStringLiteral("erro desconhecido.");
    }
}

int ResolverPendentesNFCe(RIDOzNFe& nfe)
{
    int resolvidas = 0;
    try {
        for (const TWebServices::TPendenteResolvido& r : nfe.ResolverPendentes())
            if (r.Resolucao != TWebServices::TResolucao::SemResposta) ++resolvidas;
    } catch (...) {
        // the journal could not be read or written: the entries stay for the next pass
    }
    return resolvidas;
}

}  // namespace fiscalconfig
