#include "invoicing/config/aplicar.h"

#include "fiscal/transport/mdfe/component/vira_mdfe.h"

namespace fiscalconfig {

void AplicarMDFe(const ConfiguracaoFiscal& c, const ConfigTransporte& t, RIDOzMDFe& mdfe)
{
    if (!c.erro.isEmpty()) throw DURIvOReDedodadur(c.erro);
    AplicarMDFe(t, mdfe);
}

void AplicarMDFe(const ConfigTransporte& t, RIDOzMDFe& mdfe)
{
    TConfiguracoesMDFe& k = mdfe.Configuracoes();
    if (k.Geral().SSLLib() != libWinCrypt) k.Geral().SetSSLLib(libWinCrypt);
    mdfe.SSL().SetSSLType(LT_TLSv1_2);
    if (!t.uf.isEmpty()) k.WebServices().SetUF(t.uf);
    k.WebServices().SetAmbiente(t.ambiente);
    TArquivosConfMDFe& a = k.Arquivos();
    a.SetPathSchemas(t.pathSchemas);
    if (!t.pathDocumentos.isEmpty()) {
        a.SetPathSalvar(t.pathDocumentos);
        a.PathMDFe = t.pathDocumentos;
    }
    a.EmissaoPathMDFe = true;
    a.SepararPorAno = true;
    a.SetSepararPorMes(true);
    if (!t.iniServicos.isEmpty()) a.SetIniServicos(t.iniServicos);
    mdfe.SSL().SetArquivoCA(t.arquivoCA);
    // The setters keep a certificate loaded when its settings did not change.
    TCertificadosConf& cert = k.Certificados();
    if (cert.ArquivoPFX() != t.certificado.arquivoPFX) cert.SetArquivoPFX(t.certificado.arquivoPFX);
    if (cert.NumeroSerie() != t.certificado.numeroSerie) cert.SetNumeroSerie(t.certificado.numeroSerie);
    cert.SetSenha(AnsiString(t.certificado.senha.toUtf8()));
}

}  // namespace fiscalconfig
