// The service commands of qvr-nfe: talk to the tax authority's NF-e services with the company's
// certificate, writing every message exchanged (request, SOAP envelope, answer) into the folder given.
//
//   qvr-nfe -c <configuração.ini> -p <pasta> status
//   qvr-nfe -c <configuração.ini> -p <pasta> enviar <nfe.xml> [--assincrono] [--lote <n>]
//   qvr-nfe -c <configuração.ini> -p <pasta> recibo <número do recibo>
//   qvr-nfe -c <configuração.ini> -p <pasta> consultar <chave>
//   qvr-nfe -c <configuração.ini> -p <pasta> pendentes [cancelar <chave> <justificativa>]
//   qvr-nfe -c <configuração.ini> -p <pasta> assinar <nfe.xml>   (an NF-e or NFC-e; the NFC-e gets its
//                                                           infNFeSupl from the station's CSC)
//
// The settings file ([NFe] section): pfx (the PKCS#12 file), senha_arquivo (a file holding its
// password; or the QVR_NFE_SENHA variable), uf, ambiente (1 production, 2 homologation), modelo (55
// or 65), tabela (the endpoint table), ca (the authorities' CA bundle), schemas, csc_arquivo and
// id_csc (NFC-e; or the QVR_NFE_CSC variable), timeout (ms). No password is read from the settings
// file itself.

#include "fiscal/nfe/tool/servicos.h"
#include "fiscal/nfe/tool/servicos_dfe.h"
#include "fiscal/nfe/tool/servicos_eventos.h"
#include "fiscal/nfe/tool/servicos_pendentes.h"
#include "fiscal/nfe/tool/sefaz/consulta_sefaz.h"

#include "fiscal/nfe/component/vira_nfe.h"

#include <QDir>
#include <QFile>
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
    std::fputs("Uso: qvr-nfe -c <configuração.ini> -p <pasta> status | enviar <nfe.xml> [--assincrono] [--lote <n>] |"
               " recibo <recibo> | consultar <chave>\n"
               "     qvr-nfe -c <configuração.ini> -p <pasta> evento cancelamento|cce|manifestacao ... |"
               " inutilizar <CNPJ> <ano> <série> <inicial> <final> <justificativa>\n"
               "     qvr-nfe -c <configuração.ini> -p <pasta> pendentes [cancelar <chave> <justificativa>]\n"
               "     qvr-nfe -p <pasta> assinar <arquivo.xml> --pfx <arquivo.pfx> [--senha-arquivo <arquivo>]\n"
               "     qvr-nfe -c <configuração.ini> -p <pasta> assinar <nfe.xml>\n"
               "     qvr-nfe resumo <arquivo>\n"
               "     qvr-nfe reescrever <arquivo> <pasta>\n",
               stderr);
    return 2;
}

// Signs the NF-e or NFC-e of the file with the company's certificate (an NFC-e with its infNFeSupl
// from the CSC) and writes it into the folder as <name>-assinado.xml.
int assinarDocumentoNFe(RIDOzNFe &nfe, const QString &arquivo, const QString &pasta)
{
    nfe.NotasFiscais().LoadFromFile(arquivo);
    if (nfe.NotasFiscais().Count() == 0)
        throw ERIDOzNFeException(QStringLiteral("Nenhuma NF-e encontrada no arquivo: ") + arquivo);
    NotaFiscal &n = nfe.NotasFiscais()[0];
    const bool nfce = n.NFe().Ide.modelo == 65;
    nfe.Configuracoes().Geral().SetModeloDF(nfce ? moNFCe : moNFe);
    if (nfce && (nfe.Configuracoes().Geral().CSC().isEmpty() || nfe.Configuracoes().Geral().IdCSC().isEmpty()))
        throw ERIDOzNFeException(QStringLiteral("Para assinar uma NFC-e informe o CSC da estação (csc_arquivo ou a "
                                                "variável QVR_NFE_CSC) e seu id_csc."));
    n.Assinar();
    const QString destino = pasta + QLatin1Char('/') + QFileInfo(arquivo).completeBaseName() + QStringLiteral("-assinado.xml");
    QFile o(destino);
    QByteArray xml = n.XMLAssinado();
    if (!xml.startsWith("<?xml"))
        xml.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    if (!o.open(QIODevice::WriteOnly | QIODevice::Truncate) || o.write(xml) < 0 || !o.flush())
        throw ERIDOzNFeException(QStringLiteral("Não foi possível gravar o arquivo: ") + destino);
    escrever(QStringLiteral("Arquivo: %1").arg(destino));
    return 0;
}

} // namespace

int ExecutarServicosNFe(const QStringList &args)
{
    QString config, pasta, lote = QStringLiteral("1");
    bool assincrono = false;
    QStringList resto;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if ((a == QLatin1String("-c") || a == QLatin1String("--config")) && i + 1 < args.size())
            config = args[++i];
        else if ((a == QLatin1String("-p") || a == QLatin1String("--pasta")) && i + 1 < args.size())
            pasta = args[++i];
        else if (a == QLatin1String("--lote") && i + 1 < args.size())
            lote = args[++i];
        else if (a == QLatin1String("--assincrono"))
            assincrono = true;
        else
            resto << a;
    }
    if (!resto.isEmpty() && resto[0] == QLatin1String("assinar") && config.isEmpty())
        return ComandoAssinar(resto, pasta);
    if (config.isEmpty() || pasta.isEmpty() || resto.isEmpty())
        return uso();

    try {
        QDir().mkpath(pasta);
        RIDOzNFe nfe;
        nfearquivo::ConfigurarDoArquivo(nfe, config, pasta);

        const QString cmd = resto[0];
        if (const int rc = ExecutarConsultasDFe(nfe, resto); rc >= 0)
            return rc;
        if (cmd == QLatin1String("status")) {
            TNFeStatusServico &st = nfe.WebServices().StatusServico();
            const bool ok = st.Executar();
            escrever(QStringLiteral("%1 - %2").arg(st.cStat).arg(st.xMotivo));
            return ok ? 0 : 1;
        }
        if (cmd == QLatin1String("enviar") && resto.size() > 1) {
            nfe.NotasFiscais().LoadFromFile(resto[1]);
            if (nfe.NotasFiscais().Count() == 0)
                throw ERIDOzNFeException(QStringLiteral("Nenhuma NF-e encontrada no arquivo: ") + resto[1]);
            NotaFiscal &n = nfe.NotasFiscais()[0];
            if (!n.EstaAssinada())
                throw ERIDOzNFeException(QStringLiteral("O arquivo não está assinado: assine o documento antes de "
                                                        "enviá-lo."));
            const bool ok = nfe.Enviar(lote, false, !assincrono, false);
            escrever(QStringLiteral("%1 - %2").arg(n.cStat()).arg(n.Msg()));
            if (ok && n.Processada())
                escrever(QStringLiteral("Protocolo: %1\nArquivo: %2").arg(n.NFe().procNFe.nProt, n.NomeArq));
            return ok ? 0 : 1;
        }
        if (cmd == QLatin1String("recibo") && resto.size() > 1) {
            TNFeRecibo &r = nfe.WebServices().Recibo();
            r.Recibo = resto[1];
            const bool ok = r.Executar();
            escrever(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo));
            for (int i = 0; i < r.NFeRetorno().ProtDFe().Count(); ++i) {
                const TProtDFeCollectionItem &p = r.NFeRetorno().ProtDFe()[i];
                escrever(QStringLiteral("%1: %2 - %3 %4").arg(p.chDFe).arg(p.cStat).arg(p.xMotivo, p.nProt));
            }
            return ok ? 0 : 1;
        }
        if (cmd == QLatin1String("consultar") && resto.size() > 1) {
            TNFeConsulta &q = nfe.WebServices().Consulta();
            q.SetNFeChave(resto[1]);
            const bool ok = q.Executar();
            escrever(QStringLiteral("%1 - %2").arg(q.cStat).arg(q.XMotivo));
            if (!q.Protocolo.isEmpty())
                escrever(QStringLiteral("Protocolo: %1").arg(q.Protocolo));
            return ok ? 0 : 1;
        }
        if (cmd == QLatin1String("assinar") && resto.size() == 2)
            return assinarDocumentoNFe(nfe, resto[1], pasta);
        if (cmd == QLatin1String("evento"))
            return ComandoEvento(nfe, resto, lote);
        if (cmd == QLatin1String("inutilizar"))
            return ComandoInutilizar(nfe, resto);
        if (cmd == QLatin1String("pendentes"))
            return ComandoPendentes(nfe, resto);
        return uso();
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.Message().toLocal8Bit().constData());
        return 1;
    }
}
