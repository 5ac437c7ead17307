// The service commands of qvr-mdfe: the MDF-e component with the company's certificate, writing every
// message exchanged and every signed or authorised document into the folder given.
//
//   qvr-mdfe -c <configuração.ini> -p <pasta> status
//   qvr-mdfe -c <configuração.ini> -p <pasta> enviar <mdfe.xml> [--sincrono]
//   qvr-mdfe -c <configuração.ini> -p <pasta> recibo <número do recibo>
//   qvr-mdfe -c <configuração.ini> -p <pasta> consultar <chave>
//   qvr-mdfe -c <configuração.ini> -p <pasta> evento cancelamento <chave> <justificativa>
//   qvr-mdfe -c <configuração.ini> -p <pasta> evento encerramento <chave> <código da UF> <código do município>
//   qvr-mdfe -c <configuração.ini> -p <pasta> evento condutor <chave> <nome> <CPF>
//   qvr-mdfe -c <configuração.ini> -p <pasta> nao-encerrados <CNPJ ou CPF>
//
// The settings file ([MDFe] section): pfx (the PKCS#12 file), senha_arquivo (a file holding its
// password; or the QVR_MDFE_SENHA variable), uf, ambiente (1 production, 2 homologation), tabela (the
// endpoint table), ca (the authorities' CA bundle), schemas, timeout (ms). No password is read from
// the settings file itself.

#include "fiscal/transport/mdfe/tool/servicos.h"

#include "fiscal/transport/mdfe/component/vira_mdfe.h"
#include "platform/exception.h"
#include "platform/virautil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>

using namespace mdfe;

namespace {

void escrever(const QString &t)
{
    std::fputs(t.toLocal8Bit().constData(), stdout);
    std::fputs("\n", stdout);
}

int uso()
{
    std::fputs("Uso: qvr-mdfe -c <configuração.ini> -p <pasta> status\n"
               "     qvr-mdfe -c <configuração.ini> -p <pasta> enviar <mdfe.xml> [--sincrono]\n"
               "     qvr-mdfe -c <configuração.ini> -p <pasta> recibo <número do recibo>\n"
               "     qvr-mdfe -c <configuração.ini> -p <pasta> consultar <chave>\n"
               "     qvr-mdfe -c <configuração.ini> -p <pasta> evento cancelamento <chave> <justificativa>\n"
               "     qvr-mdfe -c <configuração.ini> -p <pasta> evento encerramento <chave> <cUF> <cMun>\n"
               "     qvr-mdfe -c <configuração.ini> -p <pasta> evento condutor <chave> <nome> <CPF>\n"
               "     qvr-mdfe -c <configuração.ini> -p <pasta> nao-encerrados <CNPJ ou CPF>\n"
               "     qvr-mdfe resumo <arquivo>\n"
               "     qvr-mdfe reescrever <arquivo> <pasta>\n",
               stderr);
    return 2;
}

QByteArray lerSegredo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ERIDOzMDFeException(QStringLiteral("Não foi possível ler o arquivo: ") + arquivo);
    return f.readAll().trimmed();
}

void gravar(const QString &destino, const QByteArray &xml)
{
    QFile o(destino);
    if (!o.open(QIODevice::WriteOnly | QIODevice::Truncate) || o.write(xml) < 0 || !o.flush())
        throw ERIDOzMDFeException(QStringLiteral("Não foi possível gravar o arquivo: ") + destino);
}

bool argumentosValidos(const QStringList &r)
{
    const QString &c = r[0];
    if (c == QLatin1String("status"))
        return r.size() == 1;
    if (c == QLatin1String("enviar"))
        return r.size() == 2 || (r.size() == 3 && r[2] == QLatin1String("--sincrono"));
    if (c == QLatin1String("recibo") || c == QLatin1String("consultar") || c == QLatin1String("nao-encerrados"))
        return r.size() == 2;
    if (c == QLatin1String("evento") && r.size() >= 2) {
        if (r[1] == QLatin1String("cancelamento"))
            return r.size() == 4;
        if (r[1] == QLatin1String("encerramento") || r[1] == QLatin1String("condutor"))
            return r.size() == 5;
    }
    return false;
}

// Sends the manifest of the file (signed first when it is not) and writes the authorised envelope into
// the folder as <chave>-mdfe.xml; its journal entry is closed once the file is written.
int enviar(RIDOzMDFe &mdfe, const QString &arquivo, bool sincrono, const QString &pasta)
{
    mdfe.Manifestos().LoadFromFile(arquivo);
    if (mdfe.Manifestos().Count() != 1)
        throw ERIDOzMDFeException(QStringLiteral("O arquivo deve conter um MDF-e: ") + arquivo);
    Manifesto &m = mdfe.Manifestos()[0];
    mdfe.Enviar(QStringLiteral("1"), sincrono);
    const QString destino = pasta + QLatin1Char('/') + m.NumID() + QStringLiteral("-mdfe.xml");
    gravar(destino, m.XMLOriginal());
    mdfe.FecharPendente(m.NumID());
    escrever(QStringLiteral("%1 - %2\nChave: %3\nProtocolo: %4\nArquivo: %5")
                 .arg(m.cStat())
                 .arg(m.Msg(), m.NumID(), m.MDFe().procMDFe.nProt, destino));
    return 0;
}

int evento(RIDOzMDFe &mdfe, const QStringList &r, const QString &pasta)
{
    const QString chave = VIRaUtil::OnlyNumber(r[2]);
    // the protocol and the issuer come from the situation of the key
    TMDFeConsulta &q = mdfe.WebServices().Consulta();
    q.MDFeChave = chave;
    q.Executar();
    if (q.Protocolo.isEmpty())
        throw ERIDOzMDFeException(QStringLiteral("%1 - %2").arg(q.cStat).arg(q.XMotivo));
    mdfe.Manifestos().Clear();
    mdfe.EventoMDFe().Evento.Clear();
    TInfEvento &e = mdfe.EventoMDFe().Evento.New()->InfEvento;
    e.chMDFe = chave;
    e.CNPJCPF = chave.mid(6, 14);
    e.dhEvento = TDateTime::now();
    e.nSeqEvento = 1;
    if (r[1] == QLatin1String("cancelamento")) {
        e.tpEvento = teCancelamento;
        e.detEvento.nProt = q.Protocolo;
        e.detEvento.xJust = r[3];
    } else if (r[1] == QLatin1String("encerramento")) {
        e.tpEvento = teEncerramento;
        e.detEvento.nProt = q.Protocolo;
        e.detEvento.dtEnc = TDateTime::today();
        e.detEvento.cUF = r[3].toInt();
        e.detEvento.cMun = r[4].toInt();
    } else {
        e.tpEvento = teInclusaoCondutor;
        e.detEvento.xNome = r[3];
        e.detEvento.CPF = VIRaUtil::OnlyNumber(r[4]);
    }
    mdfe.EnviarEvento(1);
    TMDFeEnvEvento &env = mdfe.WebServices().EnvEvento();
    const QString id = VIRaUtil::OnlyNumber(env.Id);
    const QString destino = pasta + QLatin1Char('/') + id + QStringLiteral("-procEventoMDFe.xml");
    gravar(destino, env.ProcEventoMDFe);
    mdfe.DiarioEventos().Fechar(id);
    escrever(QStringLiteral("%1 - %2\nProtocolo: %3\nArquivo: %4").arg(env.cStat).arg(env.xMotivo, env.nProt, destino));
    return 0;
}

} // namespace

int ExecutarServicosMDFe(const QStringList &args)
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
    if (config.isEmpty() || pasta.isEmpty() || resto.isEmpty() || !argumentosValidos(resto))
        return uso();
    const QString cmd = resto[0];

    try {
        if (!QFile::exists(config))
            throw ERIDOzMDFeException(QStringLiteral("Arquivo de configuração não encontrado: ") + config);
        QSettings s(config, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("MDFe"));
        const QString base = QFileInfo(config).absolutePath() + QLatin1Char('/');
        auto caminho = [&](const char *chave) {
            const QString v = s.value(QString::fromLatin1(chave)).toString();
            return v.isEmpty() || QDir::isAbsolutePath(v) ? v : base + v;
        };
        if (!QDir().mkpath(pasta))
            throw ERIDOzMDFeException(QStringLiteral("Não foi possível criar a pasta: ") + pasta);
        RIDOzMDFe mdfe;
        TConfiguracoesMDFe &c = mdfe.Configuracoes();
        c.Geral().SetSSLCryptLib(cryOpenSSL);
        c.Geral().SetSSLXmlSignLib(xsLibXml2);
        c.Geral().SetSSLHttpLib(httpWinHttp);
        c.Certificados().SetArquivoPFX(caminho("pfx"));
        QByteArray senha = qgetenv("QVR_MDFE_SENHA");
        if (senha.isEmpty() && !caminho("senha_arquivo").isEmpty())
            senha = lerSegredo(caminho("senha_arquivo"));
        c.Certificados().SetSenha(AnsiString(senha));
        if (!caminho("ca").isEmpty())
            mdfe.SSL().SetArquivoCA(caminho("ca"));
        if (!caminho("tabela").isEmpty())
            c.Arquivos().SetIniServicos(caminho("tabela"));
        c.Arquivos().SetPathSchemas(caminho("schemas"));
        c.Arquivos().SetPathSalvar(pasta);
        c.Arquivos().PathMDFe = pasta;
        c.Arquivos().PathEvento = pasta;
        c.Arquivos().Salvar = true;
        c.Geral().Salvar = true;
        c.WebServices().Salvar = true;
        c.WebServices().SetUF(s.value(QStringLiteral("uf"), QStringLiteral("SP")).toString().toUpper());
        c.WebServices().SetAmbiente(s.value(QStringLiteral("ambiente"), 2).toInt() == 1 ? taProducao : taHomologacao);
        c.WebServices().SetTimeOut(s.value(QStringLiteral("timeout"), 15000).toInt());

        if (cmd == QLatin1String("status")) {
            TMDFeStatusServico &st = mdfe.WebServices().StatusServico();
            const bool ok = st.Executar();
            escrever(QStringLiteral("%1 - %2").arg(st.cStat).arg(st.xMotivo));
            return ok ? 0 : 1;
        }
        if (cmd == QLatin1String("enviar"))
            return enviar(mdfe, resto[1], resto.size() == 3, pasta);
        if (cmd == QLatin1String("recibo")) {
            TMDFeRetRecepcao &r = mdfe.WebServices().Retorno();
            r.Recibo = VIRaUtil::OnlyNumber(resto[1]);
            const bool ok = r.Executar();
            escrever(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo));
            if (!r.XMLprotMDFe.isEmpty())
                escrever(QString::fromUtf8(r.XMLprotMDFe));
            return ok ? 0 : 1;
        }
        if (cmd == QLatin1String("consultar")) {
            TMDFeConsulta &q = mdfe.WebServices().Consulta();
            mdfe.Configuracoes().Arquivos().PathEvento = pasta;
            q.MDFeChave = resto[1];
            q.ExtrairEventos = true;
            const bool ok = q.Executar();
            escrever(QStringLiteral("%1 - %2\nProtocolo: %3").arg(q.cStat).arg(q.XMotivo, q.Protocolo));
            for (const QString &a : q.ArquivosEventos)
                escrever(QStringLiteral("Evento: ") + a);
            for (const QString &e : q.EventosRecusados)
                escrever(e);
            return ok ? 0 : 1;
        }
        if (cmd == QLatin1String("nao-encerrados")) {
            TMDFeConsNaoEnc &n = mdfe.WebServices().ConsMDFeNaoEnc();
            n.CNPJCPF = resto[1];
            const bool ok = n.Executar();
            escrever(QStringLiteral("%1 - %2").arg(n.cStat).arg(n.xMotivo));
            for (int i = 0; i < n.Chaves.size(); ++i)
                escrever(n.Chaves[i] + QStringLiteral(" ") + n.Protocolos.value(i));
            return ok ? 0 : 1;
        }
        return evento(mdfe, resto, pasta);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
}
