// qvr-nfe distribuicao [--nsu <n> | --chave <chave> | --ult-nsu <n>] [--cnpj <cnpj/cpf>] [--uf-autor <código>]
//   The documents and events that name the company at the national distribution, after the last NSU
//   received (0 by default), one NSU or one key; each decoded document and event is saved into the
//   folder, and the answer's ultNSU printed, to go on from it next time.
// qvr-nfe cadastro <UF> --cnpj <cnpj> | --ie <ie> | --cpf <cpf>
//   The registration records of a taxpayer at a state's registry.
// qvr-nfe csc listar | novo | revogar <id> [--raiz <8 dígitos>]
//   The NFC-e security codes of the company (CNPJ root of the certificate by default). The code to
//   revoke is read from the file named by --codigo-arquivo or from QVR_NFE_CSC, never from the
//   command line. Nothing is written to the folder: the codes are printed only.

#include "fiscal/nfe/tool/servicos_dfe.h"

#include "platform/virautil.h"
#include "fiscal/nfe/component/servicosdfe.h"
#include "fiscal/nfe/component/vira_nfe.h"

#include <QFile>

#include <cstdio>

namespace {

void linha(const QString &t)
{
    std::fputs(t.toLocal8Bit().constData(), stdout);
    std::fputs("\n", stdout);
}

int usoConsultas()
{
    std::fputs("Uso: qvr-nfe -c <configuração.ini> -p <pasta> distribuicao [--nsu <n> | --chave <chave> |"
               " --ult-nsu <n>] [--cnpj <cnpj>] [--uf-autor <código>]\n"
               "     qvr-nfe -c <configuração.ini> -p <pasta> cadastro <UF> --cnpj <cnpj> | --ie <ie> | --cpf <cpf>\n"
               "     qvr-nfe -c <configuração.ini> -p <pasta> csc listar | novo | revogar <id>"
               " [--codigo-arquivo <arquivo>] [--raiz <8 dígitos>]\n",
               stderr);
    return 2;
}

// The value of a switch ("--nsu 5"), empty when absent.
QString opcao(const QStringList &args, const char *nome)
{
    const int i = args.indexOf(QLatin1String(nome));
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

int distribuicao(RIDOzNFe &nfe, const QStringList &a)
{
    TConfiguracoesNFe &c = nfe.Configuracoes();
    c.Geral().SetModeloDF(moNFe);
    c.Arquivos().DownloadDFe.PathDownload = c.Arquivos().PathSalvar();
    c.Arquivos().SalvarEvento = true;
    QString cnpj = opcao(a, "--cnpj");
    if (cnpj.isEmpty())
        cnpj = nfe.SSL().CertCNPJ();
    const QString uf = opcao(a, "--uf-autor");
    const int cUF = uf.isEmpty() ? c.WebServices().UFCodigo() : uf.toInt();
    const QString nsu = opcao(a, "--nsu"), chave = opcao(a, "--chave");
    QString ult = opcao(a, "--ult-nsu");
    if (nsu.isEmpty() && chave.isEmpty() && ult.isEmpty())
        ult = QStringLiteral("0");
    TDistribuicaoDFe &s = nfe.WebServices().DistribuicaoDFe();
    s.cUFAutor = cUF;
    s.CNPJCPF = cnpj;
    s.ultNSU = ult;
    s.NSU = nsu;
    s.chNFe = chave;
    const bool ok = s.Executar();
    const TRetDistDFeInt &r = s.retDistDFeInt();
    linha(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo));
    linha(QStringLiteral("ultNSU: %1 maxNSU: %2").arg(r.ultNSU, r.maxNSU));
    for (int i = 0; i < r.docZip().Count(); ++i) {
        const TdocZipCollectionItem &d = r.docZip()[i];
        linha(QStringLiteral("%1 %2: %3").arg(d.NSU, d.schemaTexto, d.Erro.isEmpty() ? d.NomeArq : QStringLiteral("ERRO ") + d.Erro));
    }
    return ok ? 0 : 1;
}

int cadastro(RIDOzNFe &nfe, const QStringList &a)
{
    if (a.size() < 2)
        return usoConsultas();
    TNFeConsultaCadastro &s = nfe.WebServices().ConsultaCadastro();
    s.UF = a[1].toUpper();
    if (!opcao(a, "--ie").isEmpty())
        s.SetIE(opcao(a, "--ie"));
    else if (!opcao(a, "--cnpj").isEmpty())
        s.SetCNPJ(opcao(a, "--cnpj"));
    else if (!opcao(a, "--cpf").isEmpty())
        s.SetCPF(opcao(a, "--cpf"));
    else
        return usoConsultas();
    const bool ok = s.Executar();
    linha(QStringLiteral("%1 - %2").arg(s.cStat).arg(s.xMotivo));
    if (ok)
        for (int i = 0; i < s.RetConsCad().InfCad().Count(); ++i) {
            const TInfCadCollectionItem &c = s.RetConsCad().InfCad()[i];
            linha(QStringLiteral("IE %1 %2 %3 situação %4: %5")
                      .arg(c.IE, c.CNPJ.isEmpty() ? c.CPF : c.CNPJ, c.UF)
                      .arg(c.cSit)
                      .arg(c.xNome));
        }
    return ok ? 0 : 1;
}

int csc(RIDOzNFe &nfe, const QStringList &a)
{
    if (a.size() < 2)
        return usoConsultas();
    TConfiguracoesNFe &c = nfe.Configuracoes();
    c.Geral().SetModeloDF(moNFCe);
    QString raiz = opcao(a, "--raiz");
    if (raiz.isEmpty())
        raiz = VIRaUtil::OnlyNumber(nfe.SSL().CertCNPJ()).left(8);
    TAdministrarCSCNFCe &s = nfe.WebServices().AdministrarCSCNFCe();
    s.RaizCNPJ = raiz;
    s.idCsc = 0;
    s.codigoCsc.clear();
    if (a[1] == QLatin1String("listar"))
        s.indOP = ioConsultaCSC;
    else if (a[1] == QLatin1String("novo"))
        s.indOP = ioNovoCSC;
    else if (a[1] == QLatin1String("revogar") && a.size() > 2) {
        s.indOP = ioRevogaCSC;
        s.idCsc = a[2].toInt();
        const QString arq = opcao(a, "--codigo-arquivo");
        QByteArray codigo = qgetenv("QVR_NFE_CSC");
        if (!arq.isEmpty()) {
            QFile f(arq);
            if (!f.open(QIODevice::ReadOnly))
                throw ERIDOzNFeException(QStringLiteral("Não foi possível ler o arquivo: ") + arq);
            codigo = f.readAll().trimmed();
        }
        if (codigo.isEmpty())
            throw ERIDOzNFeException(QStringLiteral("Informe o código a revogar em --codigo-arquivo ou em QVR_NFE_CSC."));
        s.codigoCsc = QString::fromUtf8(codigo);
    } else
        return usoConsultas();
    const bool ok = s.Executar();
    TRetAdmCSCNFCe &r = s.retAdmCSCNFCe();
    linha(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo));
    if (ok)
        for (int i = 0; i < r.dadosCsc().Count(); ++i)
            if (r.dadosCsc()[i].idCsc > 0)
                linha(QStringLiteral("%1 %2").arg(r.dadosCsc()[i].idCsc, 6, 10, QLatin1Char('0')).arg(r.dadosCsc()[i].codigoCsc));
    return ok ? 0 : 1;
}

} // namespace

int ExecutarConsultasDFe(RIDOzNFe &ANFe, const QStringList &args)
{
    const QString cmd = args.value(0);
    if (cmd == QLatin1String("distribuicao"))
        return distribuicao(ANFe, args);
    if (cmd == QLatin1String("cadastro"))
        return cadastro(ANFe, args);
    if (cmd == QLatin1String("csc"))
        return csc(ANFe, args);
    return -1;
}
