// The service commands of qvr-cte: the CT-e component with the company's certificate, writing every
// message exchanged (request, SOAP envelope, answer) and every signed document into the folder given.
//
//   qvr-cte -c <configuração.ini> -p <pasta> status
//   qvr-cte -c <configuração.ini> -p <pasta> assinar <cte.xml>
//   qvr-cte -c <configuração.ini> -p <pasta> enviar <cte.xml>
//   qvr-cte -c <configuração.ini> -p <pasta> consultar <chave>
//   qvr-cte -c <configuração.ini> -p <pasta> evento cancelamento <chave> <justificativa>
//   qvr-cte -c <configuração.ini> -p <pasta> evento cce <chave> <sequência> <grupo> <campo> <valor>
//   qvr-cte -c <configuração.ini> -p <pasta> pendentes
//   qvr-cte -c <configuração.ini> -p <pasta> inutilizar <CNPJ> <ano> <série> <inicial> <final> <justificativa>
//   qvr-cte -c <configuração.ini> -p <pasta> distribuicao <CNPJ ou CPF> <último NSU>
//   qvr-cte -c <configuração.ini> -p <pasta> cadastro <UF> <CNPJ>
//
// The settings file ([CTe] section): pfx (the PKCS#12 file), senha_arquivo (a file holding its
// password; or the QVR_CTE_SENHA variable), uf, ambiente (1 production, 2 homologation), modelo (57,
// 67 or 64), tabela (the endpoint table), ca (the authorities' CA bundle), schemas, timeout (ms), versao
// (the layout of the voiding: "3.00" or earlier; 4.00 refuses it). No password is read from the settings
// file itself.

#include "fiscal/transport/cte/tool/servicos.h"

#include "fiscal/framework/component/ferramentadfe.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "platform/virautil.h"

#include <QFileInfo>

namespace {

using ferramentadfe::Escrever;
using ferramentadfe::Gravar;

const char *const kUso =
    "Uso: qvr-cte -c <configuração.ini> -p <pasta> status\n"
    "     qvr-cte -c <configuração.ini> -p <pasta> assinar <cte.xml>\n"
    "     qvr-cte -c <configuração.ini> -p <pasta> enviar <cte.xml>\n"
    "     qvr-cte -c <configuração.ini> -p <pasta> consultar <chave>\n"
    "     qvr-cte -c <configuração.ini> -p <pasta> evento cancelamento <chave> <justificativa>\n"
    "     qvr-cte -c <configuração.ini> -p <pasta> evento cce <chave> <sequência> <grupo> <campo> <valor>\n"
    "     qvr-cte -c <configuração.ini> -p <pasta> pendentes\n"
    "     qvr-cte -c <configuração.ini> -p <pasta> inutilizar <CNPJ> <ano> <série> <inicial> <final> <justificativa>\n"
    "     qvr-cte -c <configuração.ini> -p <pasta> distribuicao <CNPJ ou CPF> <último NSU>\n"
    "     qvr-cte -c <configuração.ini> -p <pasta> cadastro <UF> <CNPJ>\n"
    "     qvr-cte resumo <arquivo>\n"
    "     qvr-cte reescrever <arquivo> <pasta>\n";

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
    Gravar(destino, k.XMLAssinado());
    Escrever(QStringLiteral("Chave: %1\nArquivo: %2").arg(k.NumID(), destino));
    return 0;
}

bool argumentosValidos(const QStringList &r)
{
    const QString &c = r[0];
    if (c == QLatin1String("status") || c == QLatin1String("pendentes"))
        return r.size() == 1;
    if (c == QLatin1String("assinar") || c == QLatin1String("enviar") || c == QLatin1String("consultar"))
        return r.size() == 2;
    if (c == QLatin1String("inutilizar"))
        return r.size() == 7;
    if (c == QLatin1String("distribuicao") || c == QLatin1String("cadastro"))
        return r.size() == 3;
    if (c == QLatin1String("evento") && r.size() >= 2) {
        if (r[1] == QLatin1String("cancelamento"))
            return r.size() == 4;
        if (r[1] == QLatin1String("cce"))
            return r.size() == 7;
    }
    return false;
}

// Sends the document of the file (signed first when it is not) and writes the authorised envelope into
// the folder as <chave>-cte.xml; its journal entry is closed once the file is written.
int enviar(RIDOzCTe &cte, const QString &arquivo, const QString &pasta)
{
    Conhecimento &k = ferramentadfe::DocumentoDoArquivo<ERIDOzCTeException>(cte.Conhecimentos(), arquivo,
                                                                            QStringLiteral("CT-e"));
    cte.Configuracoes().Geral().SetModeloDF(modeloDoCodigo(k.CTe().ide.modelo));
    cte.Enviar(QStringLiteral("1"));
    return ferramentadfe::ConcluirEnvio(cte, k, k.CTe().procCTe.nProt, pasta, QStringLiteral("-cte.xml"));
}

// Sends one event of the key; the protocol and the issuer come from the query of the key.
int evento(RIDOzCTe &cte, const QStringList &r, const QString &pasta)
{
    const QString chave = VIRaUtil::OnlyNumber(r[2]);
    TCTeConsulta &q = cte.WebServices().Consulta();
    q.CTeChave = chave;
    const QString protocolo = ferramentadfe::ProtocoloConsultado<ERIDOzCTeException>(q);
    cte.Conhecimentos().Clear();
    cte::TInfEvento &e = ferramentadfe::EventoUnico(cte.EventoCTe().Evento);
    e.chCTe = chave;
    e.CNPJ = chave.mid(6, 14);
    if (r[1] == QLatin1String("cancelamento")) {
        e.tpEvento = teCancelamento;
        e.detEvento.nProt = protocolo;
        e.detEvento.xJust = r[3];
    } else {
        e.tpEvento = teCCe;
        e.nSeqEvento = r[3].toInt();
        cte::TInfCorrecaoCollectionItem *c = e.detEvento.infCorrecao.New();
        c->grupoAlterado = r[4];
        c->campoAlterado = r[5];
        c->valorAlterado = r[6];
    }
    cte.EnviarEvento(1);
    TCTeEnvEvento &env = cte.WebServices().EnvEvento();
    return ferramentadfe::ConcluirEvento(env, env.ProcEventoCTe, cte.DiarioEventos(), pasta,
                                         QStringLiteral("-procEventoCTe.xml"));
}

// The journal's open entries: documents and events whose outcome a later send settles.
int pendentes(RIDOzCTe &cte)
{
    int n = 0;
    for (TDiarioEnvio *d : {&cte.Diario(), &cte.DiarioEventos()})
        for (const TEntradaDiario &e : d->Pendentes()) {
            Escrever(QStringLiteral("%1 %2 %3").arg(e.Chave, e.Estado, e.Hora));
            ++n;
        }
    Escrever(QStringLiteral("%1 pendente(s)").arg(n));
    return 0;
}

int executar(const ferramentadfe::Chamada &ch)
{
    const QString &cmd = ch.Comando();
    const QStringList &resto = ch.Resto;
    const QString &pasta = ch.Pasta;
    RIDOzCTe cte;
    ferramentadfe::Configurar(cte, ch);
    TConfiguracoesCTe &c = cte.Configuracoes();
    c.Arquivos().PathCTe = pasta;
    c.Arquivos().PathEvento = pasta;
    c.Arquivos().PathInu = pasta;
    c.Geral().SetModeloDF(modeloDoCodigo(ch.Config.value(QStringLiteral("modelo"), 57).toInt()));

    bool ok = false;
    if (cmd == QLatin1String("status"))
        return ferramentadfe::StatusServico(cte.WebServices().StatusServico());
    if (cmd == QLatin1String("enviar"))
        return enviar(cte, resto[1], pasta);
    if (cmd == QLatin1String("consultar")) {
        TCTeConsulta &q = cte.WebServices().Consulta();
        q.CTeChave = resto[1];
        const bool ok = q.Executar();
        Escrever(QStringLiteral("%1 - %2\nProtocolo: %3").arg(q.cStat).arg(q.XMotivo, q.Protocolo));
        for (const QByteArray &p : q.ProcEventos) {
            const qsizetype i = p.indexOf("Id=\"ID");
            Escrever(QStringLiteral("Evento: ") + VIRaUtil::OnlyNumber(QString::fromUtf8(p.mid(i + 4, 60))).left(55));
        }
        return ok ? 0 : 1;
    }
    if (cmd == QLatin1String("evento"))
        return evento(cte, resto, pasta);
    if (cmd == QLatin1String("pendentes"))
        return pendentes(cte);
    if (cmd == QLatin1String("inutilizar")) {
        c.Geral().VersaoDF = StrToVersaoCTe(ok, ch.Config.value(QStringLiteral("versao"), QStringLiteral("4.00")).toString());
        TCTeInutilizacao &i = cte.WebServices().Inutilizacao();
        i.CNPJ = resto[1];
        i.Ano = resto[2].toInt();
        i.Serie = resto[3].toInt();
        i.NumeroInicial = resto[4].toInt();
        i.NumeroFinal = resto[5].toInt();
        i.Modelo = c.Geral().ModeloDFCodigo();
        i.SetJustificativa(resto[6]);
        const bool feito = i.Executar();
        Escrever(QStringLiteral("%1 - %2\nProtocolo: %3\nArquivo: %4").arg(i.cStat).arg(i.xMotivo, i.Protocolo, i.NomeArquivo));
        return feito ? 0 : 1;
    }
    if (cmd == QLatin1String("distribuicao")) {
        TCTeDistribuicaoDFe &d = cte.WebServices().DistribuicaoDFe();
        d.CNPJCPF = resto[1];
        d.ultNSU = resto[2];
        const bool feito = d.Executar();
        Escrever(QStringLiteral("%1 - %2\nÚltimo NSU: %3").arg(d.cStat).arg(d.xMotivo, d.ultNSURetorno));
        for (const TCTeDistribuicaoDFe::Documento &doc : d.Documentos)
            Escrever(doc.Erro.isEmpty() ? QStringLiteral("NSU %1: %2").arg(doc.NSU, doc.Arquivo.isEmpty() ? doc.schema : doc.Arquivo)
                                        : doc.Erro);
        return feito ? 0 : 1;
    }
    if (cmd == QLatin1String("cadastro")) {
        TCTeConsultaCadastro &k = cte.WebServices().ConsultaCadastro();
        k.UF = resto[1].toUpper();
        k.SetCNPJ(resto[2]);
        const bool feito = k.Executar();
        Escrever(QStringLiteral("%1 - %2").arg(k.cStat).arg(k.xMotivo));
        return feito ? 0 : 1;
    }
    return assinar(cte, resto[1], pasta);
}

} // namespace

int ExecutarServicosCTe(const QStringList &args)
{
    return ferramentadfe::Executar(
        args, {QStringLiteral("CTe"), QByteArrayLiteral("QVR_CTE_SENHA"), kUso, argumentosValidos, executar});
}
