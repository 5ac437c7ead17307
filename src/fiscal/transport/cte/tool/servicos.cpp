// The service commands of qvr-cte: the CT-e component with the company's certificate, writing every
// message exchanged (request, SOAP envelope, answer) and every signed document into the folder given.
//
//   qvr-cte -c <configuração.ini> -p <pasta> status
//   qvr-cte -c <configuração.ini> -p <pasta> assinar <cte.xml>
//
// The settings file ([CTe] section): pfx (the PKCS#12 file), senha_arquivo (a file holding its
// password; or the QVR_CTE_SENHA variable), uf, ambiente (1 production, 2 homologation), modelo (57,
// 67 or 64), tabela (the endpoint table), ca (the authorities' CA bundle), schemas, timeout (ms). No
// password is read from the settings file itself.

#include "fiscal/transport/cte/tool/servicos.h"

#include "fiscal/transport/cte/component/vira_cte.h"
#include "platform/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>

namespace {

void escrever(const QString &t)
{
    std::fputs(t.toLocal8Bit().constData(), stdout);
    std::fputs("\n", stdout);
}

int uso()
{
    std::fputs("Uso: qvr-cte -c <configuração.ini> -p <pasta> status\n"
               "     qvr-cte -c <configuração.ini> -p <pasta> assinar <cte.xml>\n"
               "     qvr-cte resumo <arquivo>\n"
               "     qvr-cte reescrever <arquivo> <pasta>\n"
               "     qvr-cte exemplos <pasta>\n",
               stderr);
    return 2;
}

QByteArray lerSegredo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ERIDOzCTeException(QStringLiteral("Não foi possível ler o arquivo: ") + arquivo);
    return f.readAll().trimmed();
}

TModeloCTe modeloDoCodigo(int codigo)
{
    return codigo == 67 ? moCTeOS : codigo == 64 ? moGTVe : moCTe;
}

// Signs the document of the file (CT-e, CT-e OS or GTV-e, by its own model) with its QR-code group and
// writes it into the folder as <name>-assinado.xml.
int assinar(RIDOzCTe &cte, const QString &arquivo, const QString &pasta)
{
    cte.Conhecimentos().LoadFromFile(arquivo);
    if (cte.Conhecimentos().Count() == 0)
        throw ERIDOzCTeException(QStringLiteral("Nenhum CT-e encontrado no arquivo: ") + arquivo);
    Conhecimento &k = cte.Conhecimentos()[0];
    cte.Configuracoes().Geral().SetModeloDF(modeloDoCodigo(k.CTe().ide.modelo));
    k.Assinar();
    k.Validar();
    const QString destino = pasta + QLatin1Char('/') + QFileInfo(arquivo).completeBaseName() + QStringLiteral("-assinado.xml");
    QFile o(destino);
    const QByteArray xml = k.XMLAssinado();
    if (!o.open(QIODevice::WriteOnly | QIODevice::Truncate) || o.write(xml) < 0 || !o.flush())
        throw ERIDOzCTeException(QStringLiteral("Não foi possível gravar o arquivo: ") + destino);
    escrever(QStringLiteral("Chave: %1\nArquivo: %2").arg(k.NumID(), destino));
    return 0;
}

} // namespace

int ExecutarServicosCTe(const QStringList &args)
{
    QString config, pasta;
    QStringList resto;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if ((a == QLatin1String("-c") || a == QLatin1String("--config")) && i + 1 < args.size())
            config = args[++i];
        else if ((a == QLatin1String("-p") || a == QLatin1String("--pasta")) && i + 1 < args.size())
            pasta = args[++i];
        else
            resto << a;
    }
    if (config.isEmpty() || pasta.isEmpty() || resto.isEmpty())
        return uso();
    const QString cmd = resto[0];
    if (!(cmd == QLatin1String("status") && resto.size() == 1) && !(cmd == QLatin1String("assinar") && resto.size() == 2))
        return uso();

    try {
        if (!QFile::exists(config))
            throw ERIDOzCTeException(QStringLiteral("Arquivo de configuração não encontrado: ") + config);
        QSettings s(config, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("CTe"));
        const QString base = QFileInfo(config).absolutePath() + QLatin1Char('/');
        auto caminho = [&](const char *chave) {
            const QString v = s.value(QString::fromLatin1(chave)).toString();
            return v.isEmpty() || QDir::isAbsolutePath(v) ? v : base + v;
        };
        if (!QDir().mkpath(pasta))
            throw ERIDOzCTeException(QStringLiteral("Não foi possível criar a pasta: ") + pasta);
        RIDOzCTe cte;
        TConfiguracoesCTe &c = cte.Configuracoes();
        c.Geral().SetSSLCryptLib(cryOpenSSL);
        c.Geral().SetSSLXmlSignLib(xsLibXml2);
        c.Geral().SetSSLHttpLib(httpWinHttp);
        c.Certificados().SetArquivoPFX(caminho("pfx"));
        QByteArray senha = qgetenv("QVR_CTE_SENHA");
        if (senha.isEmpty() && !caminho("senha_arquivo").isEmpty())
            senha = lerSegredo(caminho("senha_arquivo"));
        c.Certificados().SetSenha(AnsiString(senha));
        if (!caminho("ca").isEmpty())
            cte.SSL().SetArquivoCA(caminho("ca"));
        if (!caminho("tabela").isEmpty())
            c.Arquivos().SetIniServicos(caminho("tabela"));
        c.Arquivos().SetPathSchemas(caminho("schemas"));
        c.Arquivos().SetPathSalvar(pasta);
        c.Arquivos().PathCTe = pasta;
        c.Arquivos().PathEvento = pasta;
        c.Arquivos().PathInu = pasta;
        c.Arquivos().Salvar = true;
        c.Geral().Salvar = true;
        c.WebServices().Salvar = true;
        c.WebServices().SetUF(s.value(QStringLiteral("uf"), QStringLiteral("SP")).toString().toUpper());
        c.WebServices().SetAmbiente(s.value(QStringLiteral("ambiente"), 2).toInt() == 1 ? taProducao : taHomologacao);
        c.WebServices().SetTimeOut(s.value(QStringLiteral("timeout"), 15000).toInt());
        c.Geral().SetModeloDF(modeloDoCodigo(s.value(QStringLiteral("modelo"), 57).toInt()));

        if (cmd == QLatin1String("status")) {
            TCTeStatusServico &st = cte.WebServices().StatusServico();
            const bool ok = st.Executar();
            escrever(QStringLiteral("%1 - %2").arg(st.cStat).arg(st.xMotivo));
            return ok ? 0 : 1;
        }
        return assinar(cte, resto[1], pasta);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
}
