/*
 * Runs a command-line program around the fiscal component: Executar splits the arguments, opens
 * the settings section and hands a Chamada to the program's own function, which can call
 * Configurar to set up the component from it. Failures raised as Exception end as a message on
 * stderr and status 1.
 */
#include "fiscal/framework/component/ferramentadfe.h"

#include "fiscal/framework/dfeexception.h"
#include "platform/exception.h"
#include "platform/gravacao_inteira.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace ferramentadfe {

namespace {

QByteArray lerSegredo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw DURIvOReDedodadur(QStringLiteral("Não foi possível ler o arquivo: ") + arquivo);
    // Trimming drops the line break editors leave at the end of the file; it also means a password
    // cannot begin or end with white space here.
    return f.readAll().trimmed();
}

} // namespace

void Escrever(const QString &ATexto)
{
    std::fputs(ATexto.toLocal8Bit().constData(), stdout);
    std::fputs("\n", stdout);
}

void Gravar(const QString &ADestino, const QByteArray &AXML)
{
    // whole or not at all: a large write the disk cuts short returns fewer bytes, not an error
    if (!platform::GravarInteiro(ADestino, AXML))
        throw DURIvOReDedodadur(platform::MensagemNaoGravado(ADestino));
}

QString Chamada::Caminho(const char *AChave) const
{
    const QString v = Config.value(QString::fromLatin1(AChave)).toString();
    // An empty value comes back empty, which Configurar reads as "not set". With the settings in
    // /etc/qvr/a.ini, "certs/x.pfx" becomes /etc/qvr/certs/x.pfx, whatever the working directory.
    return v.isEmpty() || QDir::isAbsolutePath(v) ? v : QFileInfo(ArquivoConfig).absolutePath() + QLatin1Char('/') + v;
}

void Configurar(RIDOzDFe &AComponente, const Chamada &AChamada)
{
    TConfiguracoes &c = AComponente.Configuracoes();
    c.Geral().SetSSLCryptLib(cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(xsLibXml2);
    c.Geral().SetSSLHttpLib(httpWinHttp);
    c.Certificados().SetArquivoPFX(AChamada.Caminho("pfx"));
    // The environment variable wins; the password file is opened only when the variable is unset
    // or empty.
    QByteArray senha = qgetenv(AChamada.VariavelSenha.constData());
    if (senha.isEmpty() && !AChamada.Caminho("senha_arquivo").isEmpty())
        senha = lerSegredo(AChamada.Caminho("senha_arquivo"));
    c.Certificados().SetSenha(AnsiString(senha));
    if (!AChamada.Caminho("ca").isEmpty())
        AComponente.SSL().SetArquivoCA(AChamada.Caminho("ca"));
    if (!AChamada.Caminho("tabela").isEmpty())
        c.Arquivos().SetIniServicos(AChamada.Caminho("tabela"));
    c.Arquivos().SetPathSchemas(AChamada.Caminho("schemas"));
    // Unlike the paths from the settings, the folder comes from the command line and is used as
    // typed, so a relative one follows the working directory.
    c.Arquivos().SetPathSalvar(AChamada.Pasta);
    c.Arquivos().Salvar = true;
    c.Geral().Salvar = true;
    c.WebServices().Salvar = true;
    const QSettings &s = AChamada.Config;
    c.WebServices().SetUF(s.value(QStringLiteral("uf"), QStringLiteral("SP")).toString().toUpper());
    // Only the number 1 selects production. A missing key gives 2, and unreadable text converts to
    // 0; both end in homologation.
    c.WebServices().SetAmbiente(s.value(QStringLiteral("ambiente"), 2).toInt() == 1 ? taProducao : taHomologacao);
    c.WebServices().SetTimeOut(s.value(QStringLiteral("timeout"), 15000).toInt());
}

int Executar(const QStringList &AArgs, const Programa &APrograma)
{
    QString config, pasta;
    QStringList resto;
    for (int i = 0; i < AArgs.size(); ++i) {
        const QString &a = AArgs[i];
        // An option in last place has no value to take, so it falls through to the command's
        // words; a repeated option keeps its last value.
        if ((a == QLatin1String("-c") || a == QLatin1String("--config")) && i + 1 < AArgs.size())
            config = AArgs[++i];
        else if ((a == QLatin1String("-p") || a == QLatin1String("--pasta")) && i + 1 < AArgs.size())
            pasta = AArgs[++i];
        else
            resto << a;
    }
    // The program's check comes last, so it can count on at least one word, as Comando() does when
    // it reads Resto[0].
    if (config.isEmpty() || pasta.isEmpty() || resto.isEmpty() || !APrograma.ArgumentosValidos(resto)) {
        std::fputs(APrograma.Uso, stderr);
        return 2;
    }

    try {
        // QSettings opens a missing file without complaint and would yield only defaults, so its
        // existence is tested first.
        if (!QFile::exists(config))
            throw DURIvOReDedodadur(QStringLiteral("Arquivo de configuração não encontrado: ") + config);
        QSettings s(config, QSettings::IniFormat);
        // The keys read later, such as "pfx" or "uf", are relative to this group.
        s.beginGroup(APrograma.Secao);
        if (!QDir().mkpath(pasta))
            throw DURIvOReDedodadur(QStringLiteral("Não foi possível criar a pasta: ") + pasta);
        // Chamada refers to the local settings object, so it must not be kept after the command
        // returns.
        return APrograma.Executar(Chamada{s, pasta, resto, config, APrograma.VariavelSenha});
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
}

} // namespace ferramentadfe
