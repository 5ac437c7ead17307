#include "invoicing/config/estacao/configuracao_nfce.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "shell/principal/parametros/dmgerais.h"

namespace fiscalconfig {

namespace {
fiscalconfig::ConfiguracaoFiscal configuracaoDaLinha(const ConjuntoParametros& p)
{
    fiscalconfig::LinhasEstacao l;
    l.estacao = p.Inteiro(QStringLiteral("estacao"));
    if (!p.Vazio()) l.nota = TLinhaParametros(p.Registro());
    return fiscalconfig::MontarConfiguracao(l, fiscalconfig::InstalacaoFiscal::Ler());
}
}  // namespace

fiscalconfig::ConfiguracaoFiscal LerConfiguracaoFiscal(const ConjuntoParametros& p) { return configuracaoDaLinha(p); }

ParametrosNFCe LerParametrosNFCe(const ConjuntoParametros& p)
{
    ParametrosNFCe r;
    if (p.Vazio()) {
        r.erro = QStringLiteral("esta estação não tem parâmetros fiscais para a loja escolhida.");
        return r;
    }
    // A view of the station's configuration value: one reader of the row.
    const fiscalconfig::ConfiguracaoFiscal c = configuracaoDaLinha(p);
    const fiscalconfig::ConfigNFe& n = c.nfce;
    r.uf = n.uf;
    r.ambiente = n.ambiente;
    r.formaEmissao = n.formaEmissao;
    r.arquivoPFX = n.certificado.arquivoPFX;
    r.senhaPFX = n.certificado.senha;
    r.numeroSerie = n.certificado.numeroSerie;
    r.proxyHost = n.proxyHost;
    r.proxyPorta = n.proxyPorta;
    r.proxyUsuario = n.proxyUsuario;
    r.proxySenha = n.proxySenha;
    r.pastaSchemas = n.pathSchemas;
    r.pastaSalvar = n.pathSalvar;
    r.idCSC = n.idCSC;
    r.csc = n.csc;
    r.erro = c.erro;
    return r;
}

void AplicarParametrosNFCe(const ParametrosNFCe& p, RIDOzNFe& nfe)
{
    if (!p.erro.isEmpty()) throw std::runtime_error(p.erro.toStdString());
    TConfiguracoesNFe& c = nfe.Configuracoes();
    c.Geral().SetSSLCryptLib(cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(xsLibXml2);
    c.Geral().SetSSLHttpLib(httpWinHttp);
    c.Geral().SetModeloDF(moNFCe);
    c.Geral().SetFormaEmissao(p.formaEmissao);
    c.Geral().SetIdCSC(p.idCSC);
    c.Geral().SetCSC(p.csc);
    // The probe keeps no files of its own.
    c.Geral().Salvar = false;
    c.Arquivos().Salvar = false;
    if (!p.uf.isEmpty()) c.WebServices().SetUF(p.uf);
    c.WebServices().SetAmbiente(p.ambiente);
    c.WebServices().SetProxyHost(p.proxyHost);
    c.WebServices().SetProxyPort(p.proxyPorta);
    c.WebServices().SetProxyUser(p.proxyUsuario);
    c.WebServices().SetProxyPass(p.proxySenha);
    if (!p.arquivoPFX.isEmpty()) c.Certificados().SetArquivoPFX(p.arquivoPFX);
    if (!p.numeroSerie.isEmpty()) c.Certificados().SetNumeroSerie(p.numeroSerie);
    c.Certificados().SetSenha(AnsiString(p.senhaPFX.toUtf8()));
    if (!p.pastaSchemas.isEmpty()) c.Arquivos().SetPathSchemas(p.pastaSchemas);
    if (!p.pastaSalvar.isEmpty()) c.Arquivos().SetPathSalvar(p.pastaSalvar);
}

void DefinirConfiguracaoNFCe(const ParametrosNFCe& p, AjusteInstalacaoNFCe ajuste)
{
    auto lease = ArrendamentoNFCe().Tomar();
    ConfiguracaoNFCeConsultas() = [p, ajuste](RIDOzNFe& nfe) {
        AplicarParametrosNFCe(p, nfe);
        if (ajuste) ajuste(nfe);
    };
}

void RegistrarConfiguracaoNFCe(TDMGerais& dm, AjusteInstalacaoNFCe ajuste)
{
    dm.RegistrarAtualizacao([ajuste](TDMGerais& d) { DefinirConfiguracaoNFCe(LerParametrosNFCe(d.ParametrosNFE()), ajuste); });
    DefinirConfiguracaoNFCe(LerParametrosNFCe(dm.ParametrosNFE()), ajuste);
}

}  // namespace fiscalconfig
