#include "invoicing/config/aplicar.h"

#include "fiscal/transport/cte/component/vira_cte.h"

namespace fiscalconfig {

void AplicarCTe(const ConfiguracaoFiscal& c, const ConfigTransporte& t, RIDOzCTe& cte)
{
    if (!c.erro.isEmpty()) throw DURIvOReDedodadur(c.erro);
    AplicarCTe(t, cte);
}

void AplicarCTe(const ConfigTransporte& t, RIDOzCTe& cte)
{
    TConfiguracoesCTe& k = cte.Configuracoes();
    if (k.Geral().SSLLib() != libWinCrypt) k.Geral().SetSSLLib(libWinCrypt);
    cte.SSL().SetSSLType(LT_TLSv1_2);
    if (!t.uf.isEmpty()) k.WebServices().SetUF(t.uf);
    k.WebServices().SetAmbiente(t.ambiente);
    TArquivosConfCTe& a = k.Arquivos();
    a.SetPathSchemas(t.pathSchemas);
    if (!t.pathDocumentos.isEmpty()) {
        a.SetPathSalvar(t.pathDocumentos);
        a.PathCTe = t.pathDocumentos;
    }
    a.EmissaoPathCTe = true;
    a.SetSepararPorMes(true);
    if (!t.iniServicos.isEmpty()) a.SetIniServicos(t.iniServicos);
    cte.SSL().SetArquivoCA(t.arquivoCA);
    // The setters keep a certificate loaded when its settings did not change.
    TCertificadosConf& cert = k.Certificados();
    if (cert.ArquivoPFX() != t.certificado.arquivoPFX) cert.SetArquivoPFX(t.certificado.arquivoPFX);
    if (cert.NumeroSerie() != t.certificado.numeroSerie) cert.SetNumeroSerie(t.certificado.numeroSerie);
    cert.SetSenha(AnsiString(t.certificado.senha.toUtf8()));
}

}  // namespace fiscalconfig
