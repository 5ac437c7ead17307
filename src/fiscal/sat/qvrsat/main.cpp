// qvr-sat: runs one command of the SAT device through the maker's library and prints the answer.
// The activation code is read from standard input or from a file only the user can read, never
// from the command line (which other users of the machine can see). Commands that change the
// device, or issue or cancel a coupon, run only with --confirmar. Every file goes into --pasta.

#include "fiscal/print/sat/extrato.h"
#include "fiscal/sat/ridozsat.h"
#include "fiscal/sat/textoxml.h"
#include "platform/despejo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace {

const char *kUso = R"(Uso: qvr-sat --biblioteca ARQUIVO.so --pasta PASTA [opções] COMANDO [argumentos]

Opções:
  --biblioteca ARQ      biblioteca do SAT do fabricante para Linux (caminho completo do .so)
  --pasta PASTA         pasta onde ficam o log e os XML enviados e recebidos
  --codigo-arquivo ARQ  arquivo com o código de ativação (permissão 0600); sem ele o código é
                        lido da entrada padrão (primeira linha)
  --utf8                respostas do SAT em UTF-8 (o padrão é Windows-1252)
  --confirmar           necessário nos comandos que alteram o SAT ou emitem/cancelam cupom

Comandos de consulta:
  testar                    carrega a biblioteca e consulta o SAT (antes da primeira venda)
  consultar                 ConsultarSAT
  status                    ConsultarStatusOperacional
  sessao NUMERO             ConsultarNumeroSessao
  ultima-sessao             ConsultarUltimaSessaoFiscal
  logs                      ExtrairLogs (grava sat-logs.txt na pasta)
  teste-fim-a-fim XML       TesteFimAFim com o XML de venda
  extrato XML               grava na pasta o extrato (HTML e ESC/POS) de um CF-e salvo; não usa
                            o SAT nem a biblioteca
  extrato CANC VENDA        o extrato de um cancelamento, com os dados do CF-e de venda cancelado
Comandos que exigem --confirmar:
  venda XML                 EnviarDadosVenda com o XML de venda (forma do aplicativo)
  cancelar XML              CancelarUltimaVenda do CF-e salvo no arquivo
  ativar CNPJ CUF           AtivarSAT (subcomando 1)
  associar CNPJ ASSINATURA  AssociarAssinatura
  rede [XML]                ConfigurarInterfaceDeRede
  atualizar | bloquear | desbloquear
  certificado ARQ           ComunicarCertificadoICPBRASIL
  trocar-codigo OPCAO       TrocarCodigoDeAtivacao (o novo código vem na linha seguinte da entrada
                            padrão, ou na segunda linha do arquivo do código)
)";

// Gives exit status 2, for a request that could not be carried out. main returns 1 when the device
// answered with anything but success, and 0 on success, so a script can tell the cases apart.
int falha(const QString &msg)
{
    std::cerr << msg.toStdString() << std::endl;
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Called before the arguments and the code are read, so that it is in force by the time the
    // code is in memory.
    platform::SemDespejoDeMemoria();  // the activation code
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString biblioteca, pasta, arqCodigo;
    bool confirmar = false, utf8 = false;
    QStringList resto;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes the next argument as the option's value and moves the loop index past it. The
        // value is not examined: `--pasta --utf8` makes the folder `--utf8` and leaves the UTF-8
        // switch off.
        auto valor = [&](QString &destino) {
            if (i + 1 >= args.size())
                return false;
            destino = args[++i];
            return true;
        };
        if (a == QLatin1String("--biblioteca")) {
            if (!valor(biblioteca)) return falha(QStringLiteral("Informe o arquivo depois de --biblioteca."));
        } else if (a == QLatin1String("--pasta")) {
            if (!valor(pasta)) return falha(QStringLiteral("Informe a pasta depois de --pasta."));
        } else if (a == QLatin1String("--codigo-arquivo")) {
            if (!valor(arqCodigo)) return falha(QStringLiteral("Informe o arquivo depois de --codigo-arquivo."));
        } else if (a == QLatin1String("--confirmar")) {
            confirmar = true;
        } else if (a == QLatin1String("--utf8")) {
            utf8 = true;
        } else if (a == QLatin1String("--codigo") || a.startsWith(QLatin1String("--codigo="))) {
            // Both spellings, with a blank and with an equals sign, are caught by name. Without
            // this branch they would land in `resto`, where the first entry is taken for the
            // command.
            return falha(QStringLiteral("O código de ativação não é aceito na linha de comando: use a entrada padrão "
                                        "ou --codigo-arquivo (permissão 0600)."));
        } else if (a == QLatin1String("--ajuda") || a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::cout << kUso;
            return 0;
        } else {
            // Everything that is not an option is kept in order: first the command, then its
            // arguments. A mistyped option ends up here too, and when it comes first it is
            // reported as an unknown command.
            resto << a;
        }
    }
    // Handled ahead of the check for --biblioteca because it works on saved files alone. Without
    // --pasta the condition fails and the usage text is shown further down.
    if (!resto.isEmpty() && resto[0] == QLatin1String("extrato") && !pasta.isEmpty()) {
        // The count includes the command word itself: 2 is one file, 3 is a cancellation followed
        // by its sale.
        if (resto.size() < 2 || resto.size() > 3)
            return falha(QStringLiteral("Uso: qvr-sat --pasta PASTA extrato CFE.xml, ou extrato CANCELAMENTO.xml VENDA.xml"));
        try {
            const QByteArray xml = satxml::LerArquivo(resto[1]);
            pcnCFe::TCFe cfe;
            TCFeCanc canc;
            RIDOzSATExtrato extrato;
            extrato.Filtro = fiHTML;
            extrato.PathPDF = pasta;
            ExtratoModelo m;
            // The kind of document is decided by a search in the raw bytes, before parsing,
            // because each kind is loaded into a different class.
            if (xml.contains("<CFeCanc")) {
                canc.SetXMLString(xml);
                // The key is checked before it becomes part of the output file's name below.
                if (!ChaveCFeValida(canc.infCFe.ID))
                    return falha(QStringLiteral("Erro: ") + MensagemChaveCFeInvalida(canc.infCFe.ID));
                // the cancelled sale's date, total and QR code are in its own coupon
                if (resto.size() < 3)
                    return falha(QStringLiteral("Informe também o CF-e de venda cancelado: "
                                                "qvr-sat --pasta PASTA extrato CANCELAMENTO.xml VENDA.xml"));
                cfe.SetXMLString(satxml::LerArquivo(resto[2]));
                if (!ChaveCFeValida(cfe.infCFe.ID))
                    return falha(QStringLiteral("Erro: ") + MensagemChaveCFeInvalida(cfe.infCFe.ID));
                // infCFe.ID is held without the CFe prefix while chCanc carries it, so the prefix
                // is put in front before comparing. The message takes at most 60 characters of
                // chCanc, since that text comes from the file and has not been checked.
                if (QStringLiteral("CFe") + cfe.infCFe.ID != canc.infCFe.chCanc)
                    return falha(QStringLiteral("O CF-e de venda %1 não é o cancelado (chCanc %2).")
                                     .arg(cfe.infCFe.ID, canc.infCFe.chCanc.left(60)));
                extrato.NomeDocumento = QDir(pasta).filePath(QStringLiteral("ADC") + canc.infCFe.ID);
                extrato.ImprimirExtratoCancelamento(&cfe, &canc);
                // The printing call above writes the HTML; the ESC/POS renderer needs the model
                // itself, so it is built here with the same settings and the column count of the
                // printer.
                m = MontarExtratoCancelamento(cfe, canc, extrato.Config, extrato.EscPos.colunas);
            } else {
                if (resto.size() > 2)
                    return falha(QStringLiteral("O CF-e de venda só acompanha um cancelamento: extrato CANCELAMENTO.xml VENDA.xml"));
                cfe.SetXMLString(xml);
                if (!ChaveCFeValida(cfe.infCFe.ID))
                    return falha(QStringLiteral("Erro: ") + MensagemChaveCFeInvalida(cfe.infCFe.ID));
                extrato.NomeDocumento = QDir(pasta).filePath(QStringLiteral("AD") + cfe.infCFe.ID);
                extrato.ImprimirExtrato(&cfe);
                m = MontarExtratoVenda(cfe, extrato.Config, false, extrato.EscPos.colunas);
            }
            // The binary goes beside the printed file under the same base name. With ArquivoPDF at
            // /tmp/AD1.html the result is /tmp/AD1-escpos.bin. It is read after printing, when the
            // name of the output is known.
            const QString bruto = QFileInfo(extrato.ArquivoPDF).path() + u'/' + QFileInfo(extrato.ArquivoPDF).completeBaseName() +
                                  QStringLiteral("-escpos.bin");
            satxml::GravarArquivo(bruto, RenderizarEscPos(m, extrato.EscPos));
            std::cout << "Extrato: " << extrato.ArquivoPDF.toStdString() << "\nESC/POS: " << bruto.toStdString() << std::endl;
            return 0;
        } catch (const Exception &e) {
            return falha(QStringLiteral("Erro: ") + e.Message());
        }
    }
    if (resto.isEmpty() || biblioteca.isEmpty() || pasta.isEmpty()) {
        std::cerr << kUso;
        return 2;
    }
    // The command is removed from the list, so index 0 in `arg` below is the first argument after
    // it.
    const QString comando = resto.takeFirst();
    // This list decides what needs --confirmar, and `conhecidos` is built on top of it. A new
    // command that changes the device belongs here; put in the other list it would run without
    // confirmation.
    static const QStringList alteram = {QStringLiteral("venda"), QStringLiteral("cancelar"), QStringLiteral("ativar"),
                                        QStringLiteral("associar"), QStringLiteral("rede"), QStringLiteral("atualizar"),
                                        QStringLiteral("bloquear"), QStringLiteral("desbloquear"),
                                        QStringLiteral("certificado"), QStringLiteral("trocar-codigo")};
    // Names missing from this list are refused before the code is asked for, the folder created or
    // the library loaded. `extrato` is not in it because it has already returned above.
    static const QStringList conhecidos = QStringList(alteram)
                                          << QStringLiteral("testar") << QStringLiteral("consultar") << QStringLiteral("status")
                                          << QStringLiteral("sessao") << QStringLiteral("ultima-sessao")
                                          << QStringLiteral("logs") << QStringLiteral("teste-fim-a-fim");
    if (!conhecidos.contains(comando))
        return falha(QStringLiteral("Comando desconhecido: %1 (veja qvr-sat --ajuda).").arg(comando));
    if (alteram.contains(comando) && !confirmar)
        return falha(QStringLiteral("O comando \"%1\" altera o SAT ou emite/cancela cupom: repita com --confirmar.").arg(comando));

    // the activation code (and, for trocar-codigo, the new one)
    QList<QByteArray> linhas;
    // These two send ConsultarSAT, which goes to the device without an activation code, so none is
    // asked for.
    if (comando != QLatin1String("testar") && comando != QLatin1String("consultar")) {
        if (!arqCodigo.isEmpty()) {
            const QFileInfo fi(arqCodigo);
            if (!fi.exists())
                return falha(QStringLiteral("Arquivo do código de ativação não encontrado: ") + arqCodigo);
            // A single read or write bit for the group or for others is enough to refuse the file:
            // 0640 fails, while 0600 and 0400 pass.
            if (fi.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))
                return falha(QStringLiteral("O arquivo do código de ativação deve ter permissão 0600: ") + arqCodigo);
            QFile f(arqCodigo);
            if (!f.open(QIODevice::ReadOnly))
                return falha(QStringLiteral("Não foi possível ler o arquivo do código de ativação: ") + arqCodigo);
            linhas = f.readAll().split('\n');
        } else {
            // The prompt appears only when a person is typing, and on standard error, so standard
            // output carries nothing but the answer.
            if (isatty(STDIN_FILENO))
                std::cerr << "Código de ativação do SAT: " << std::flush;
            QFile in;
            in.open(stdin, QIODevice::ReadOnly);
            linhas << in.readLine().trimmed();
            // Asked for by this command alone; for the others a second read would leave the user
            // waiting at the terminal for a line nobody needs.
            if (comando == QLatin1String("trocar-codigo"))
                linhas << in.readLine().trimmed();
        }
        // Removes blanks and the carriage return of a file saved with CRLF, which would otherwise
        // be sent as part of the code.
        for (QByteArray &l : linhas)
            l = l.trimmed();
        if (linhas.isEmpty() || linhas[0].isEmpty())
            return falha(QStringLiteral("Código de ativação não informado."));
    }

    // The folder must exist before the first log line: DoLog opens its file without creating
    // folders and passes over a failure in silence.
    QDir().mkpath(pasta);
    RIDOzSAT sat;
    try {
        // The order matters: SetModelo refuses a change once the component is initialised, and
        // Inicializar is what hands the library's name to the worker.
        sat.SetModelo(satDinamico_cdecl);
        sat.SetNomeDLL(biblioteca);
        sat.ArqLOG = QDir(pasta).filePath(QStringLiteral("sat.log"));
        RIDOzSATConfigArquivos &a = sat.ConfigArquivos();
        a.SetPastaEnvio(QDir(pasta).filePath(QStringLiteral("Enviado")));
        a.SetPastaCFeVenda(QDir(pasta).filePath(QStringLiteral("Vendas")));
        a.SetPastaCFeCancelamento(QDir(pasta).filePath(QStringLiteral("Cancelamentos")));
        a.SalvarCFe = a.SalvarCFeCanc = a.SalvarEnvio = true;
        if (utf8)
            sat.Config().SetEhUTF8(true);
        const QByteArray codigo = linhas.isEmpty() ? QByteArray() : linhas[0];
        // The callback holds its own copy of the code and is asked again whenever a command that
        // uses the code is opened.
        sat.OnGetcodigoDeAtivacao = [codigo] { return codigo; };
        sat.Inicializar();

        // A missing argument throws, so the catch at the end reports it and the program ends with
        // status 2. The arguments are evaluated before the command's method is entered, so that
        // command is not sent.
        auto arg = [&](int i) -> QString {
            if (i >= resto.size())
                throw ERIDOzSATErro(QStringLiteral("Faltam argumentos para o comando \"%1\" (veja qvr-sat --ajuda).").arg(comando));
            return resto[i];
        };
        auto lerXml = [&](int i) { return satxml::LerArquivo(arg(i)); };
        QString r;
        if (comando == QLatin1String("testar") || comando == QLatin1String("consultar")) r = sat.ConsultarSAT();
        else if (comando == QLatin1String("status")) r = sat.ConsultarStatusOperacional();
        else if (comando == QLatin1String("sessao")) r = sat.ConsultarNumeroSessao(arg(0).toInt());
        else if (comando == QLatin1String("ultima-sessao")) r = sat.ConsultarUltimaSessaoFiscal();
        else if (comando == QLatin1String("teste-fim-a-fim")) r = sat.TesteFimAFim(lerXml(0));
        else if (comando == QLatin1String("venda")) r = sat.EnviarDadosVenda(lerXml(0));
        else if (comando == QLatin1String("cancelar")) {
            // The overload without arguments derives both the key and the cancellation XML from
            // the coupon held by the component, so the coupon has to be loaded first.
            sat.CFe().SetXMLString(lerXml(0));
            r = sat.CancelarUltimaVenda();
        } else if (comando == QLatin1String("ativar")) r = sat.AtivarSAT(1, arg(0).toLatin1(), arg(1).toInt());
        else if (comando == QLatin1String("associar")) r = sat.AssociarAssinatura(arg(0).toLatin1(), arg(1).toLatin1());
        else if (comando == QLatin1String("rede")) r = sat.ConfigurarInterfaceDeRede(resto.isEmpty() ? QByteArray() : lerXml(0));
        else if (comando == QLatin1String("atualizar")) r = sat.AtualizarSoftwareSAT();
        else if (comando == QLatin1String("bloquear")) r = sat.BloquearSAT();
        else if (comando == QLatin1String("desbloquear")) r = sat.DesbloquearSAT();
        else if (comando == QLatin1String("certificado")) r = sat.ComunicarCertificadoICPBRASIL(lerXml(0));
        else if (comando == QLatin1String("trocar-codigo")) {
            if (linhas.size() < 2 || linhas[1].isEmpty())
                throw ERIDOzSATErro(QStringLiteral("Novo código de ativação não informado."));
            // The old code is passed as an argument, which makes the component leave its own
            // stored code out of this command.
            r = sat.TrocarCodigoDeAtivacao(linhas[0], arg(0).toInt(), linhas[1]);
        } else if (comando == QLatin1String("logs")) {
            // ExtrairLogs returns the decoded log, not the answer, so the answer's text is fetched
            // separately. An empty log writes no file and leaves an existing sat-logs.txt as it
            // was.
            const QByteArray log = sat.ExtrairLogs();
            r = sat.RespostaComando();
            if (!log.isEmpty())
                satxml::GravarArquivo(QDir(pasta).filePath(QStringLiteral("sat-logs.txt")), log);
        }
        // This is the last answer the component parsed. For a recovered sale it is the answer
        // fetched for the earlier session, not that of a new one.
        const RIDOzSATResposta &resp = sat.Resposta();
        std::cout << "Sessão: " << sat.numeroSessao() << "\nCódigo de retorno: " << resp.codigoDeRetorno()
                  << "\nMensagem: " << resp.mensagemRetorno().left(200).toStdString() << std::endl;
        if (resp.codigoSEFAZ() > 0 || !resp.mensagemSEFAZ().isEmpty())
            std::cout << "SEFAZ: " << resp.codigoSEFAZ() << " " << resp.mensagemSEFAZ().toStdString() << std::endl;
        // The ID is there because the component loaded the XML returned by the device when it
        // handled this success code.
        if (comando == QLatin1String("venda") && resp.codigoDeRetorno() == 6000)
            std::cout << "CF-e: " << sat.CFe().infCFe.ID.toStdString() << std::endl;
        if (comando == QLatin1String("cancelar") && resp.codigoDeRetorno() == 7000)
            std::cout << "CF-e de cancelamento: " << sat.CFeCanc().infCFe.ID.toStdString() << std::endl;
        Q_UNUSED(r);
        // Success codes are multiples of 1000, so 6000 and 10000 give status 0 while 6010 gives 1.
        // The test for more than zero is needed because 0 would pass the remainder test as well.
        return resp.codigoDeRetorno() % 1000 == 0 && resp.codigoDeRetorno() > 0 ? 0 : 1;
    } catch (const Exception &e) {
        return falha(QStringLiteral("Erro: ") + e.Message());
    }
}
