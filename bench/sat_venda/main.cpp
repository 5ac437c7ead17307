// bench_sat_venda: a sale of N items through the SAT simulator, the program's whole road against
// the simulator called bare from C with the same data. Aim: 500 items within 1.5x the floor, linear in
// items; the share of writing the CF-e is printed beside, and the minor page faults of the device call
// through the program (on its worker thread) and of the bare call.

#include "apoio/curto.h"
#include "fiscal/print/sat/escpos.h"
#include "fiscal/sat/ridozsat.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

extern "C" {
// Returns 1 when the library is open and EnviarDadosVenda was found in it, else 0. It must return
// 1 before bare_enviar is called, since that calls straight through the stored function pointer.
int bare_abrir(const char *arquivo);
const char *bare_enviar(int sessao, const char *codigo, const char *dados);
}

namespace {

// The same bytes go to three places that have to agree: the hash in estado.json, the activation
// callback and the bare call.
const QByteArray kCodigo = QByteArrayLiteral("codigo-do-bench");

// Writes estado.json with the SHA-256 of the code in hexadecimal, and points QVR_SATSIM_DIR at the
// folder that holds it.
void prepararSimulador(const QString &dir)
{
    qputenv("QVR_SATSIM_DIR", QFile::encodeName(dir));
    QJsonObject e;
    e[QStringLiteral("codigoHash")] = QString::fromLatin1(QCryptographicHash::hash(kCodigo, QCryptographicHash::Sha256).toHex());
    e[QStringLiteral("serie")] = 900004019;
    QFile f(dir + QStringLiteral("/estado.json"));
    f.open(QIODevice::WriteOnly);
    f.write(QJsonDocument(e).toJson());
}

// Runs once a round on the same RIDOzSAT, so it starts with InicializaCFe before adding items 1 to
// itens.
void preencher(RIDOzSAT &s, int itens)
{
    s.InicializaCFe();
    pcnCFe::TCFe &c = s.CFe();
    Currency total;
    for (int i = 1; i <= itens; ++i) {
        pcnCFe::TDetCollectionItem *d = c.Det.Add();
        d->nItem = i;
        d->Prod.cProd = QString::number(1000 + i);
        d->Prod.xProd = QStringLiteral("PRODUTO DE TESTE NUMERO %1").arg(i);
        d->Prod.CFOP = QStringLiteral("5102");
        d->Prod.uCom = QStringLiteral("UN");
        d->Prod.qCom = Currency::fromInt(2);
        d->Prod.vUnCom = Decimal::fromString(u"1.25");
        d->Imposto.ICMS.CSOSN = csosn102;
        d->Imposto.PIS.CST = pis49;
        d->Imposto.COFINS.CST = cof49;
        // 2 x 1.25 = 2.50, held as 25000 ten-thousandths. A change to the quantity or price above
        // must be carried here, or the payment no longer matches the items.
        total += Currency::fromRaw(25000);
    }
    // One payment covers the exact total: 500 items give 1250.00.
    c.Pagto.Add()->vMP = total;
}

// The count is cumulative and covers all threads of the process, so faults on a worker thread are
// included. Callers subtract two readings.
long faltasMenores()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Takes a copy, so the caller's samples keep their order. The vector must not be empty; with an
// even count the upper of the two middle values is returned.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    prepararSimulador(dir.path());
    RIDOzSAT s;
    s.SetModelo(satDinamico_cdecl);
    s.SetNomeDLL(QStringLiteral(QVR_SATSIM));
    s.OnGetcodigoDeAtivacao = [] { return kCodigo; };
    s.OnGetsignAC = [] { return QByteArrayLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"); };
    s.Config().ide_CNPJ = QStringLiteral("11222333000181");
    s.Config().emit_CNPJ = QStringLiteral("61585865000151");
    s.Config().emit_IE = QStringLiteral("111111111111");
    RIDOzSATConfigArquivos &a = s.ConfigArquivos();
    // Both folders lie under the temporary directory, so the saved files go away with it.
    a.SetPastaEnvio(dir.path() + QStringLiteral("/Enviado"));
    a.SetPastaCFeVenda(dir.path() + QStringLiteral("/Vendas"));
    a.SalvarCFe = a.SalvarEnvio = true;
    s.Inicializar();
    if (!bare_abrir(QVR_SATSIM)) {
        std::fprintf(stderr, "simulador nao carregou\n");
        return 1;
    }

    std::printf("itens  programa(ms)  simulador-direto(ms)  razao  ms/item  xml(ms)  faltas-programa  faltas-direto\n");
    // Seven rounds give a true middle value; in the short run the single round is its own median.
    const int rodadas = qvrbench::Curto(7, 1);
    for (int itens : qvrbench::Curto({100, 250, 500}, {10, 20})) {
        std::vector<double> prog, direto, xmls, faltasProg, faltasDireto;
        for (int r = 0; r < rodadas; ++r) {
            QElapsedTimer t;
            t.start();
            // The clock t already runs here, so the program's time covers filling the sale,
            // writing the XML, sending it and rendering the receipt.
            preencher(s, itens);
            QElapsedTimer tx;
            tx.start();
            // Timed by a second clock inside the first: xml(ms) is a part of programa(ms), not an
            // addition to it.
            const QByteArray xml = s.CFe().GerarXML(true);
            xmls.push_back(tx.nsecsElapsed() / 1e6);
            // Read right before the send, which keeps the faults of filling and XML writing out of
            // the count.
            const long f0 = faltasMenores();
            s.EnviarDadosVenda(xml);
            faltasProg.push_back(static_cast<double>(faltasMenores() - f0));
            if (s.Resposta().codigoDeRetorno() != 6000) {
                std::fprintf(stderr, "venda recusada: %s\n", qPrintable(s.RespostaComando().left(200)));
                return 1;
            }
            const QByteArray recibo = RenderizarEscPos(MontarExtratoVenda(s.CFe(), ExtratoConfig(), false, 48), EscPosConfig());
            if (recibo.isEmpty())
                return 1;
            // Taken before the bare call, which restarts the same clock.
            prog.push_back(t.nsecsElapsed() / 1e6);

            const long f1 = faltasMenores();
            t.restart();
            // Sends the XML the program has just sent, so both sides handle the same bytes.
            const char *resp = bare_enviar(100000 + r, kCodigo.constData(), xml.constData());
            direto.push_back(t.nsecsElapsed() / 1e6);
            faltasDireto.push_back(static_cast<double>(faltasMenores() - f1));
            // The reply is split at '|' and its second field compared as text, leading zero
            // included. value(1) gives an empty array when the field is absent, so a short reply
            // also ends the run.
            if (QByteArray(resp).split('|').value(1) != "06000")
                return 1;
        }
        const double p = mediana(prog), d = mediana(direto);
        std::printf("%5d  %12.2f  %20.2f  %5.2f  %7.4f  %7.2f  %15.0f  %13.0f\n", itens, p, d, p / d, p / itens, mediana(xmls),
                    mediana(faltasProg), mediana(faltasDireto));
    }
    // The aim is printed but not tested: exit status 0 means the sales were accepted and the
    // receipts were not empty, whatever the ratio.
    std::printf("meta: 500 itens dentro de 1,5x o piso, o simulador chamado direto; xml: a parte da escrita do CF-e; "
                "faltas: faltas de página menores do envio da venda (o programa inteiro) e da chamada direta\n");
    return 0;
}
