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

#include "fiscal/framework/component/ferramentadfe.h"
#include "fiscal/framework/envelopedfe.h"
#include "fiscal/transport/mdfe/component/vira_mdfe.h"
#include "platform/virautil.h"

using namespace mdfe;

namespace {

using ferramentadfe::Escrever;

const char *const kUso =
    "Uso: qvr-mdfe -c <configuração.ini> -p <pasta> status\n"
    "     qvr-mdfe -c <configuração.ini> -p <pasta> enviar <mdfe.xml> [--sincrono]\n"
    "     qvr-mdfe -c <configuração.ini> -p <pasta> recibo <número do recibo>\n"
    "     qvr-mdfe -c <configuração.ini> -p <pasta> consultar <chave>\n"
    "     qvr-mdfe -c <configuração.ini> -p <pasta> evento cancelamento <chave> <justificativa>\n"
    "     qvr-mdfe -c <configuração.ini> -p <pasta> evento encerramento <chave> <cUF> <cMun>\n"
    "     qvr-mdfe -c <configuração.ini> -p <pasta> evento condutor <chave> <nome> <CPF>\n"
    "     qvr-mdfe -c <configuração.ini> -p <pasta> nao-encerrados <CNPJ ou CPF>\n"
    "     qvr-mdfe resumo <arquivo>\n"
    "     qvr-mdfe reescrever <arquivo> <pasta>\n";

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
    Manifesto &m = ferramentadfe::DocumentoDoArquivo<ERIDOzMDFeException>(mdfe.Manifestos(), arquivo,
                                                                          QStringLiteral("MDF-e"));
    mdfe.Enviar(QStringLiteral("1"), sincrono);
    return ferramentadfe::ConcluirEnvio(mdfe, m, m.MDFe().procMDFe.nProt, pasta, QStringLiteral("-mdfe.xml"));
}

int evento(RIDOzMDFe &mdfe, const QStringList &r, const QString &pasta)
{
    const QString chave = VIRaUtil::OnlyNumber(r[2]);
    // the protocol and the issuer come from the situation of the key
    TMDFeConsulta &q = mdfe.WebServices().Consulta();
    q.MDFeChave = chave;
    const QString protocolo = ferramentadfe::ProtocoloConsultado<ERIDOzMDFeException>(q);
    mdfe.Manifestos().Clear();
    TInfEvento &e = ferramentadfe::EventoUnico(mdfe.EventoMDFe().Evento);
    e.chMDFe = chave;
    e.CNPJCPF = chave.mid(6, 14);
    if (r[1] == QLatin1String("cancelamento")) {
        e.tpEvento = teCancelamento;
        e.detEvento.nProt = protocolo;
        e.detEvento.xJust = r[3];
    } else if (r[1] == QLatin1String("encerramento")) {
        e.tpEvento = teEncerramento;
        e.detEvento.nProt = protocolo;
        e.detEvento.dtEnc = TDateTime::today();
        e.detEvento.cUF = r[3].toInt();
        e.detEvento.cMun = r[4].toInt();
    } else {
        // Each driver is an event of its own, numbered after those registered: a second driver sent
        // as sequence 1 would be answered as a duplicate and settled as the first one's. A driver
        // already registered is not sent again.
        const QString cpf = VIRaUtil::OnlyNumber(r[4]);
        int seq = 1;
        for (QByteArray proc; !(proc = q.ProcEvento(QStringLiteral("110114"), seq)).isEmpty(); ++seq) {
            if (VIRaUtil::OnlyNumber(ConteudoDaTag(ExtrairElemento(proc, "detEvento"), "CPF")) != cpf)
                continue;
            Escrever(QStringLiteral("O condutor de CPF %1 já foi incluído neste MDF-e (sequência %2, protocolo %3): nada foi enviado.")
                         .arg(cpf)
                         .arg(seq)
                         .arg(ConteudoDaTag(ExtrairElemento(proc, "retEventoMDFe"), "nProt")));
            return 0;
        }
        e.nSeqEvento = seq;
        e.tpEvento = teInclusaoCondutor;
        e.detEvento.xNome = r[3];
        e.detEvento.CPF = cpf;
    }
    mdfe.EnviarEvento(1);
    TMDFeEnvEvento &env = mdfe.WebServices().EnvEvento();
    return ferramentadfe::ConcluirEvento(env, env.ProcEventoMDFe, mdfe.DiarioEventos(), pasta,
                                         QStringLiteral("-procEventoMDFe.xml"));
}

int executar(const ferramentadfe::Chamada &ch)
{
    const QString &cmd = ch.Comando();
    const QStringList &resto = ch.Resto;
    const QString &pasta = ch.Pasta;
    RIDOzMDFe mdfe;
    ferramentadfe::Configurar(mdfe, ch);
    TConfiguracoesMDFe &c = mdfe.Configuracoes();
    c.Arquivos().PathMDFe = pasta;
    c.Arquivos().PathEvento = pasta;

    if (cmd == QLatin1String("status"))
        return ferramentadfe::StatusServico(mdfe.WebServices().StatusServico());
    if (cmd == QLatin1String("enviar"))
        return enviar(mdfe, resto[1], resto.size() == 3, pasta);
    if (cmd == QLatin1String("recibo")) {
        TMDFeRetRecepcao &r = mdfe.WebServices().Retorno();
        r.Recibo = VIRaUtil::OnlyNumber(resto[1]);
        const bool ok = r.Executar();
        Escrever(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo));
        if (!r.XMLprotMDFe.isEmpty())
            Escrever(QString::fromUtf8(r.XMLprotMDFe));
        return ok ? 0 : 1;
    }
    if (cmd == QLatin1String("consultar")) {
        TMDFeConsulta &q = mdfe.WebServices().Consulta();
        mdfe.Configuracoes().Arquivos().PathEvento = pasta;
        q.MDFeChave = resto[1];
        q.ExtrairEventos = true;
        const bool ok = q.Executar();
        Escrever(QStringLiteral("%1 - %2\nProtocolo: %3").arg(q.cStat).arg(q.XMotivo, q.Protocolo));
        for (const QString &a : q.ArquivosEventos)
            Escrever(QStringLiteral("Evento: ") + a);
        for (const QString &e : q.EventosRecusados)
            Escrever(e);
        return ok ? 0 : 1;
    }
    if (cmd == QLatin1String("nao-encerrados")) {
        TMDFeConsNaoEnc &n = mdfe.WebServices().ConsMDFeNaoEnc();
        n.CNPJCPF = resto[1];
        const bool ok = n.Executar();
        Escrever(QStringLiteral("%1 - %2").arg(n.cStat).arg(n.xMotivo));
        for (int i = 0; i < n.Chaves.size(); ++i)
            Escrever(n.Chaves[i] + QStringLiteral(" ") + n.Protocolos.value(i));
        return ok ? 0 : 1;
    }
    return evento(mdfe, resto, pasta);
}

} // namespace

int ExecutarServicosMDFe(const QStringList &args)
{
    return ferramentadfe::Executar(
        args, {QStringLiteral("MDFe"), QByteArrayLiteral("QVR_MDFE_SENHA"), kUso, argumentosValidos, executar});
}
