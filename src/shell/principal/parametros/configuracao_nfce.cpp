#include "shell/principal/parametros/configuracao_nfce.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "platform/segredos.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/tarefas/tarefas.h"

namespace shell {

namespace {
QString segredo(const ConjuntoParametros& p, const QString& coluna, QString* erro)
{
    try {
        return platform::Segredos::revelar(p.Texto(coluna));
    } catch (const std::exception&) {
        if (erro->isEmpty())
            *erro = QStringLiteral("o valor protegido de %1 não pode ser lido nesta estação (chave da instalação "
                                   "ausente ou outra).")
                        .arg(coluna);
        return {};
    }
}

// 0 production, 1 homologation; a missing value is the table's default (homologation).
TpcnTipoAmbiente ambiente(const ConjuntoParametros& p, const QString& coluna)
{
    return !p.Valor(coluna).isNull() && p.Inteiro(coluna) == 0 ? taProducao : taHomologacao;
}
}  // namespace

ParametrosNFCe LerParametrosNFCe(const ConjuntoParametros& p)
{
    ParametrosNFCe r;
    if (p.Vazio()) {
        r.erro = QStringLiteral("esta estação não tem parâmetros fiscais para a loja escolhida.");
        return r;
    }
    r.uf = p.Texto(QStringLiteral("WEBSERVICE_UF")).trimmed().toUpper();
    if (r.uf.isEmpty()) r.uf = p.Texto(QStringLiteral("EMITENTE_UF")).trimmed().toUpper();
    r.ambiente = ambiente(p, QStringLiteral("NFCe_ambiente"));
    // 0 normal, 1 contingency (offline for the NFC-e), 2 SCAN, 3 DPEC.
    switch (p.Inteiro(QStringLiteral("NFCe_formaemissao"))) {
    case 1: r.formaEmissao = teOffLine; break;
    case 2: r.formaEmissao = teSCAN; break;
    case 3: r.formaEmissao = teDPEC; break;
    default: r.formaEmissao = teNormal; break;
    }
    r.arquivoPFX = p.Texto(QStringLiteral("CERTIFICADO_CAMINHO")).trimmed();
    r.numeroSerie = p.Texto(QStringLiteral("CERTIFICADO_NUMSERIE")).trimmed();
    r.senhaPFX = segredo(p, QStringLiteral("CERTIFICADO_SENHA"), &r.erro);
    r.proxyHost = p.Texto(QStringLiteral("PROXY_HOST")).trimmed();
    const QVariant porta = p.Valor(QStringLiteral("PROXY_PORTA"));
    r.proxyPorta = porta.isNull() || p.Inteiro(QStringLiteral("PROXY_PORTA")) == 0 ? QString() : porta.toString();
    r.proxyUsuario = p.Texto(QStringLiteral("PROXY_USER")).trimmed();
    r.proxySenha = segredo(p, QStringLiteral("PROXY_PASS"), &r.erro);
    r.pastaSchemas = p.Texto(QStringLiteral("NFCe_esquemas")).trimmed();
    if (r.pastaSchemas.isEmpty()) r.pastaSchemas = p.Texto(QStringLiteral("GERAL_PATHSCHEMA")).trimmed();
    r.pastaSalvar = p.Texto(QStringLiteral("NFCe_gerados")).trimmed();
    r.idCSC = p.Texto(QStringLiteral("nfce_idcsc")).trimmed();
    r.csc = segredo(p, QStringLiteral("csc_nfce"), &r.erro);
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

}  // namespace shell
