#include "invoicing/config/aplicar.h"

#include "fiscal/mail/dfemailsmtp.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/print/vinculo/configuracao.h"

namespace fiscalconfig {

namespace {
[[noreturn]] void falharConfig(const QString& erro) { throw DURIvOReDedodadur(erro); }
}  // namespace

void AplicarNFe(const ConfiguracaoFiscal& c, const ConfigNFe& n, RIDOzNFe& nfe)
{
    if (!c.erro.isEmpty()) falharConfig(c.erro);
    TConfiguracoesNFe& k = nfe.Configuracoes();
    if (n.tls12 && k.Geral().SSLLib() != libWinCrypt) k.Geral().SetSSLLib(libWinCrypt);
    if (n.tls12) nfe.SSL().SetSSLType(LT_TLSv1_2);
    k.Geral().SetModeloDF(n.modelo);
    k.Geral().VersaoDF = n.versao;
    k.Geral().SetFormaEmissao(n.formaEmissao);
    k.Geral().Salvar = n.salvarGeral;
    if (n.modelo == moNFCe) {
        k.Geral().SetIdCSC(n.idCSC);
        k.Geral().SetCSC(n.csc);
    }
    if (!n.uf.isEmpty()) k.WebServices().SetUF(n.uf);
    k.WebServices().SetAmbiente(n.ambiente);
    k.WebServices().SetProxyHost(n.proxyHost);
    k.WebServices().SetProxyPort(n.proxyPorta);
    k.WebServices().SetProxyUser(n.proxyUsuario);
    k.WebServices().SetProxyPass(n.proxySenha);
    TArquivosConfNFe& a = k.Arquivos();
    a.SetPathSalvar(n.pathSalvar);
    a.SetPathSchemas(n.pathSchemas);
    a.PathNFe = n.pathNFe;
    a.PathInu = n.pathInu;
    a.PathEvento = n.pathEvento;
    a.Salvar = true;
    a.EmissaoPathNFe = true;
    a.SetSepararPorMes(true);
    a.AdicionarLiteral = false;
    if (!n.iniServicos.isEmpty()) a.SetIniServicos(n.iniServicos);
    nfe.SSL().SetArquivoCA(n.arquivoCA);
    // The setters keep a certificate loaded when its settings did not change.
    TCertificadosConf& cert = k.Certificados();
    if (cert.ArquivoPFX() != n.certificado.arquivoPFX) cert.SetArquivoPFX(n.certificado.arquivoPFX);
    if (cert.NumeroSerie() != n.certificado.numeroSerie) cert.SetNumeroSerie(n.certificado.numeroSerie);
    cert.SetSenha(AnsiString(n.certificado.senha.toUtf8()));
}

void AplicarDANFe(const ConfiguracaoFiscal& c, RIDOzNFeDANFeRL& danfe)
{
    ConfigurarDANFeNFe(danfe, c.linha, QString());
    danfe.SetPathPDF(c.nfe.pathPDF);
}

void AplicarDANFCe(const ConfiguracaoFiscal& c, const QString& caminhoLogo, RIDOzNFeDANFCeFortes& d)
{
    ConfigurarDANFCe(d, c.linha, c.sistemaNFCe);
    const Logos& g = c.logos;
    if (!caminhoLogo.isEmpty() && g.nfceImprimir) {
        d.Logo = caminhoLogo.toUtf8();
        d.TamanhoLogoHeight = g.nfceAltura;
        d.TamanhoLogoWidth = g.nfceLargura;
        d.ExpandeLogoMarca = g.nfceEsticar;
        d.ExpandeLogoMarcaConfig().Esticar = g.nfceEsticar;
        d.ExpandeLogoMarcaConfig().Dimensionar = false;
        if (g.nfceEsticar) {
            d.ExpandeLogoMarcaConfig().Altura = g.nfceAltura;
            d.ExpandeLogoMarcaConfig().Largura = g.nfceLargura;
        }
        d.ImprimeNomeFantasia = false;
    } else {
        d.Logo.clear();
        d.ImprimeNomeFantasia = true;
    }
}

void AplicarMail(const ConfiguracaoFiscal& c, TDFeMailSmtp& mail) { ConfigurarMailSmtp(mail, c.linha, c.nfe.arquivoCA); }

}  // namespace fiscalconfig
