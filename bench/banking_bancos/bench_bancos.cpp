// Each bank class: slips per second (barcode, digitable line and printed fields) on the beneficiary of
// its fixture, and every return fixture of the bank grown to about 20 MB and read in MB/s beside two
// floors of the same run: the plain split of its lines, and a bare slicing of each line into the
// fields a reader keeps (the aim: 100 MB/s, within 3x the slicing). Times are the thread's CPU time,
// read and floor alike; the exit status is qvrbench::kMetaNaoCumprida when a reader misses an aim, 1
// when a bank's slips or return cannot be read. The short run (QVR_BENCH_CURTO) grows each file to
// 256 KB, reads it once and judges no aim. The machine's load is printed at the start and the end.
#include "apoio/curto.h"
#include "apoio/fatiamento_cnab.h"
#include "apoio/tempo_cpu.h"
#include "banking/core/boleto.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstdio>

namespace {

struct Banco {
    QString pasta;
    RIDOzTipoCobranca membro;
    QString carteira;
    int larguraNossoNumero = 0;          // as the fixture's row writes it (some banks take it whole)
    QHash<QString, QString> cedente;     // the row's beneficiary columns
};

QStringList linhasTsv(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

// The banks of the fixtures: each folder's boletos.tsv names the member, its beneficiary and a
// carteira; the first row its boletos-esperado.tsv does not refuse is the one measured.
QList<Banco> bancosDosFixtures()
{
    QList<Banco> r;
    const QDir raiz(QStringLiteral(QVR_FIXTURES));
    for (const QString &pasta : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QStringList linhas = linhasTsv(raiz.filePath(pasta + QStringLiteral("/boletos.tsv")));
        if (linhas.size() < 2) continue;
        const QStringList esperado = linhasTsv(raiz.filePath(pasta + QStringLiteral("/boletos-esperado.tsv")));
        const int erro = esperado.value(0).trimmed().split(u'\t').indexOf(QStringLiteral("Erro"));
        int escolhida = 1;
        for (int i = 1; i < linhas.size() && erro >= 0; ++i)
            if (!linhas[i].trimmed().isEmpty() && esperado.value(i).split(u'\t').value(erro).trimmed().isEmpty()) {
                escolhida = i;
                break;
            }
        const QStringList colunas = linhas[0].trimmed().split(u'\t'), valores = linhas[escolhida].trimmed().split(u'\t');
        const auto valor = [&](const char *coluna) { return valores.value(colunas.indexOf(QLatin1String(coluna))); };
        const QString tipo = valor("TipoCobranca");
        bool numero = false;
        const int banco = tipo.toInt(&numero);
        const int membro = numero ? RIDOzBoleto::GetTipoCobranca(banco) : MembroPorNome<RIDOzTipoCobranca>(tipo);
        if (membro <= 0) continue;
        Banco b{pasta, static_cast<RIDOzTipoCobranca>(membro), valor("Carteira"), static_cast<int>(valor("NossoNumero").size()), {}};
        for (const char *c : {"Nome", "CodigoCedente", "CodigoTransmissao", "Agencia", "AgenciaDigito", "Conta", "ContaDigito",
                              "Modalidade", "Convenio", "Operacao", "DigitoVerificadorAgenciaConta", "CNPJCPF", "ResponEmissao",
                              "TipoCarteira"})
            if (colunas.contains(QLatin1String(c))) b.cedente.insert(QLatin1String(c), valor(c));
        r.append(b);
    }
    return r;
}

void configurar(RIDOzBoleto &b, const Banco &banco)
{
    b.Relogio = [] { return TDateTime::encodeDateTime(2024, 5, 14, 10, 0); };
    b.Banco().setTipoCobranca(banco.membro);
    RIDOzCedente &c = b.Cedente();
    const auto campo = [&](const char *nome, const char *padrao) { return banco.cedente.value(QLatin1String(nome), QLatin1String(padrao)); };
    c.Nome = campo("Nome", "Medida");
    c.setCNPJCPF(campo("CNPJCPF", "11222333000181"));
    c.setAgencia(campo("Agencia", "1234"));
    c.AgenciaDigito = campo("AgenciaDigito", "5");
    c.setConta(campo("Conta", "12345"));
    c.ContaDigito = campo("ContaDigito", "6");
    c.CodigoCedente = campo("CodigoCedente", "123456");
    c.CodigoTransmissao = campo("CodigoTransmissao", "");
    c.Convenio = campo("Convenio", "123456");
    c.Modalidade = campo("Modalidade", "101");
    c.Operacao = campo("Operacao", "");
    c.DigitoVerificadorAgenciaConta = campo("DigitoVerificadorAgenciaConta", "");
    const int r = MembroPorNome<RIDOzResponEmissao>(campo("ResponEmissao", "").trimmed());
    if (r >= 0) c.ResponEmissao = static_cast<RIDOzResponEmissao>(r);
    const int k = MembroPorNome<RIDOzTipoCarteira>(campo("TipoCarteira", "").trimmed());
    if (k >= 0) c.TipoCarteira = static_cast<RIDOzTipoCarteira>(k);
}

double boletosPorSegundo(const Banco &banco)
{
    RIDOzBoleto b;
    configurar(b, banco);
    const int n = qvrbench::Curto(20000, 200);
    for (int i = 0; i < n; ++i) {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(banco.carteira);
        t.DataDocumento = TDateTime::encodeDate(2024, 5, 1);
        t.setNossoNumero(QString::number(1 + i % 99999).rightJustified(banco.larguraNossoNumero, u'0'));
        t.setVencimento(TDateTime::encodeDate(2024, 5, 10).addDays(i % 300));
        t.setValorDocumento(Currency::fromRaw(10000LL * (1 + i % 5000)));
    }
    const RIDOzBanco &f = b.Banco();
    qint64 soma = 0;
    const qint64 inicio = qvrbench::CpuNs();
    for (int i = 0; i < n; ++i) {
        const RIDOzTitulo &t = *b.ListadeBoletos()[i];
        const QString cb = f.MontarCodigoBarras(t);
        soma += cb.size() + f.MontarLinhaDigitavel(cb, &t).size() + f.MontarCampoNossoNumero(t).size() +
                f.MontarCampoCodigoCedente(t).size() + f.CalcularDigitoVerificador(t).size();
    }
    const double s = (qvrbench::CpuNs() - inicio) / 1e9;
    return soma > 0 ? n / s : 0;
}

// Header, the detail lines repeated up to `alvo` bytes, and the trailer.
QByteArray ampliar(const QByteArray &original, qint64 alvo)
{
    QList<QByteArray> l = original.split('\n');
    while (!l.isEmpty() && l.last().trimmed().isEmpty()) l.removeLast();
    if (l.size() < 3) return original;
    QByteArray corpo;
    for (int i = 1; i + 1 < l.size(); ++i) corpo += l[i] + '\n';
    QByteArray b = l.first() + '\n';
    b.reserve(alvo + corpo.size() + 1024);
    while (b.size() < alvo) b += corpo;
    return b + l.last() + '\n';
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 alvo = qvrbench::Curto(20LL * 1024 * 1024, 256LL * 1024);
    bool metas = true;
    bool falhou = false;
    // bench_banking_bancos [pasta...]: only the fixture folders named
    const QStringList escolhidos = app.arguments().mid(1);
    std::printf("carga da máquina no início (1, 5, 15 min): %s\n", qPrintable(qvrbench::CargaDaMaquina()));
    for (const Banco &banco : bancosDosFixtures()) {
        if (!escolhidos.isEmpty() && !escolhidos.contains(banco.pasta)) continue;
        double porSegundo = 0;
        try {
            porSegundo = boletosPorSegundo(banco);
        } catch (const std::exception &e) {
            std::printf("%s: %s\n", qPrintable(banco.pasta), e.what());
            falhou = true;
        }
        std::printf("%s: %.0f boletos/s\n", qPrintable(banco.pasta), porSegundo);
        const QDir dir(QStringLiteral(QVR_FIXTURES "/") + banco.pasta);
        for (const QString &nome : dir.entryList({QStringLiteral("*.ret")})) {
            QFile f(dir.filePath(nome));
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray bytes = ampliar(f.readAll(), alvo);
            // Five rounds (one in the short run), each a read and the slicing floor right after it: on a shared machine the
            // load drifts, and a floor taken beside each read sees the same load; the medians are
            // shown (the first read of the process also pays for the fresh heap's pages).
            const int rodadas = qvrbench::Curto(5, 1);
            QList<double> tempos, fatias;
            int titulos = 0;
            qint64 fatiado = 0;
            try {
                for (int k = 0; k < rodadas; ++k) {
                    {
                        RIDOzBoleto b;
                        configurar(b, banco);
                        b.LeCedenteRetorno = true;  // the fixture's beneficiary, whatever is configured here
                        QBuffer buf;
                        buf.setData(bytes);
                        buf.open(QIODevice::ReadOnly);
                        const qint64 inicio = qvrbench::CpuNs();
                        b.LerRetorno(&buf);
                        tempos.append((qvrbench::CpuNs() - inicio) / 1e9);
                        titulos = b.ListadeBoletos().Count();
                    }
                    const qint64 inicio = qvrbench::CpuNs();
                    fatiado += fatiamento::Fatiar(bytes);
                    fatias.append((qvrbench::CpuNs() - inicio) / 1e9);
                }
            } catch (const std::exception &e) {
                // a reader that cannot read its bank's file is a failure, not a slow reader
                std::printf("  %s: %s\n", qPrintable(nome), e.what());
                falhou = true;
                continue;
            }
            std::sort(tempos.begin(), tempos.end());
            std::sort(fatias.begin(), fatias.end());
            const qint64 inicio = qvrbench::CpuNs();
            const qsizetype linhas = bytes.split('\n').size();
            const double ts = (qvrbench::CpuNs() - inicio) / 1e9;
            const double mb = bytes.size() / 1048576.0;
            std::printf("  %s: %.1f MB, %d títulos, %.0f MB/s (mediana de %d leituras, a mais lenta %.0f; meta 100 MB/s); "
                        "divisão simples em %lld linhas: %.0f MB/s; fatiamento dos campos: %.0f MB/s (%lld caracteres), "
                        "leitura %.1fx o fatiamento (meta até 3x)\n",
                        qPrintable(nome), mb, titulos, mb / tempos[rodadas / 2], rodadas, mb / tempos.last(), static_cast<long long>(linhas),
                        mb / ts, mb / fatias[rodadas / 2], static_cast<long long>(fatiado / rodadas), tempos[rodadas / 2] / fatias[rodadas / 2]);
            metas = metas && mb / tempos[rodadas / 2] >= 100 && tempos[rodadas / 2] / fatias[rodadas / 2] <= 3;
        }
    }
    std::printf("carga da máquina ao fim (1, 5, 15 min): %s\n", qPrintable(qvrbench::CargaDaMaquina()));
    if (falhou) return 1;
    return qvrbench::StatusDasMetas(metas);
}
