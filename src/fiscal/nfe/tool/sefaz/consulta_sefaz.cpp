/*
 * Builds an NF-e component from an INI file's [NFe] group and uses one to ask the authority about
 * a received document. The query depends on a verdict computed beforehand: it reads the signature
 * and chain results from it and changes only its sefaz member. Each query configures its own
 * component, so no settings carry over between documents.
 */
#include "fiscal/nfe/tool/sefaz/consulta_sefaz.h"

#include "fiscal/nfe/component/nfewebservices.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "platform/virautil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace nfearquivo {

namespace {
QByteArray lerSegredo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ERIDOzNFeException(QStringLiteral("Não foi possível ler o arquivo: ") + arquivo);
    // Trimming drops the line break an editor leaves at the end, which would otherwise become part
    // of the secret.
    return f.readAll().trimmed();
}
} // namespace

void ConfigurarDoArquivo(RIDOzNFe &nfe, const QString &config, const QString &pasta)
{
    if (!QFile::exists(config))
        throw ERIDOzNFeException(QStringLiteral("Arquivo de configuração não encontrado: ") + config);
    QSettings s(config, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("NFe"));
    const QString base = QFileInfo(config).absolutePath() + QLatin1Char('/');
    // Relative paths start at the settings file's folder, not the working directory: "cert.pfx" in
    // /loja/nfe.ini gives /loja/cert.pfx. A missing key stays empty instead of becoming that
    // folder, which the isEmpty() tests below rely on.
    auto caminho = [&](const char *chave) {
        const QString v = s.value(QString::fromLatin1(chave)).toString();
        return v.isEmpty() || QDir::isAbsolutePath(v) ? v : base + v;
    };
    TConfiguracoesNFe &c = nfe.Configuracoes();
    c.Geral().SetSSLCryptLib(cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(xsLibXml2);
    c.Geral().SetSSLHttpLib(httpWinHttp);
    c.Certificados().SetArquivoPFX(caminho("pfx"));
    QByteArray senha = qgetenv("QVR_NFE_SENHA");
    // The file is opened only when the variable is empty, so an unreadable one does not matter
    // while the variable is set.
    if (senha.isEmpty() && !caminho("senha_arquivo").isEmpty())
        senha = lerSegredo(caminho("senha_arquivo"));
    c.Certificados().SetSenha(AnsiString(senha));
    if (!caminho("ca").isEmpty())
        nfe.SSL().SetArquivoCA(caminho("ca"));
    c.Arquivos().SetIniServicos(caminho("tabela"));
    c.Arquivos().SetPathSchemas(caminho("schemas"));
    const bool salvar = !pasta.isEmpty();
    c.Arquivos().SetPathSalvar(pasta);
    c.Arquivos().Salvar = salvar;
    c.Arquivos().PathNFe = pasta;
    c.Arquivos().PathEvento = pasta;
    c.Arquivos().PathInu = pasta;
    c.Geral().Salvar = salvar;
    c.WebServices().Salvar = salvar;
    c.WebServices().SetUF(s.value(QStringLiteral("uf"), QStringLiteral("SP")).toString().toUpper());
    // Only 1 selects production; a missing key or text that is not a number (toInt() gives 0)
    // falls to homologation.
    c.WebServices().SetAmbiente(s.value(QStringLiteral("ambiente"), 2).toInt() == 1 ? taProducao : taHomologacao);
    c.WebServices().SetTimeOut(s.value(QStringLiteral("timeout"), 15000).toInt());
    c.WebServices().AguardarConsultaRet = 1000;
    c.Geral().SetModeloDF(s.value(QStringLiteral("modelo"), 55).toInt() == 65 ? moNFCe : moNFe);
    // Here the file wins over the variable, the reverse of the password's order.
    if (!caminho("csc_arquivo").isEmpty())
        c.Geral().SetCSC(QString::fromUtf8(lerSegredo(caminho("csc_arquivo"))));
    else if (!qEnvironmentVariableIsEmpty("QVR_NFE_CSC"))
        c.Geral().SetCSC(qEnvironmentVariable("QVR_NFE_CSC").trimmed());
    c.Geral().SetIdCSC(s.value(QStringLiteral("id_csc")).toString());
}

void ConsultarNaSefaz(Autenticidade &a, const TNFe &nfe, const QString &config)
{
    if (!a.PrecisaConsultaSefaz())
        return;
    if (config.isEmpty()) {
        a.sefaz.motivo = QStringLiteral("nenhuma configuração da estação informada (-c <configuração.ini> com o seu certificado)");
        return;
    }
    const QString chave = VIRaUtil::OnlyNumber(nfe.infNFe.ID);
    try {
        RIDOzNFe componente;
        ConfigurarDoArquivo(componente, config, QString());
        TNFeConsulta &q = componente.WebServices().Consulta();
        q.SetNFeChave(chave);
        q.Executar();
        // The result of Executar() is not used: cStat and the two digests, trimmed so that
        // surrounding blanks make no difference, decide.
        a.sefaz = AvaliarConsultaSefaz(chave, nfe.Emit.xNome, nfe.signature.DigestValue.trimmed(), q.cStat, q.XMotivo,
                                       q.Retorno().protNFe().digVal.trimmed());
    } catch (const std::exception &e) {
        // Clearing leaves confirmada false, so confiavel() stays false after a failed query.
        a.sefaz = {};
        a.sefaz.motivo = QString::fromUtf8(e.what());
    }
}

} // namespace nfearquivo
