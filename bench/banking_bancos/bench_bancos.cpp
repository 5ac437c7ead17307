// Each bank class: slips per second (barcode, digitable line and printed fields), and every return
// fixture of the bank grown to about 20 MB and read in MB/s beside the plain split of its lines.
#include "banking/core/boleto.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

struct Banco {
    QString pasta;
    RIDOzTipoCobranca membro;
    QString carteira;
};

// The banks of the fixtures: each folder's boletos.tsv names the member and a carteira in its first row.
QList<Banco> bancosDosFixtures()
{
    QList<Banco> r;
    const QDir raiz(QStringLiteral(QVR_FIXTURES));
    for (const QString &pasta : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile f(raiz.filePath(pasta + QStringLiteral("/boletos.tsv")));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
        const QStringList colunas = linhas.value(0).trimmed().split(u'\t'), valores = linhas.value(1).trimmed().split(u'\t');
        const QString tipo = valores.value(colunas.indexOf(QStringLiteral("TipoCobranca")));
        bool numero = false;
        const int banco = tipo.toInt(&numero);
        const int membro = numero ? RIDOzBoleto::GetTipoCobranca(banco) : MembroPorNome<RIDOzTipoCobranca>(tipo);
        if (membro <= 0) continue;
        r.append({pasta, static_cast<RIDOzTipoCobranca>(membro), valores.value(colunas.indexOf(QStringLiteral("Carteira")))});
    }
    return r;
}

void configurar(RIDOzBoleto &b, RIDOzTipoCobranca membro)
{
    b.Relogio = [] { return TDateTime::encodeDateTime(2024, 5, 14, 10, 0); };
    b.Banco().setTipoCobranca(membro);
    RIDOzCedente &c = b.Cedente();
    c.Nome = QStringLiteral("Medida");
    c.setCNPJCPF(QStringLiteral("11222333000181"));
    c.setAgencia(QStringLiteral("1234"));
    c.AgenciaDigito = QStringLiteral("5");
    c.setConta(QStringLiteral("12345"));
    c.ContaDigito = QStringLiteral("6");
    c.CodigoCedente = QStringLiteral("123456");
    c.Convenio = QStringLiteral("123456");
    c.Modalidade = QStringLiteral("101");
}

double boletosPorSegundo(const Banco &banco)
{
    RIDOzBoleto b;
    configurar(b, banco.membro);
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(banco.carteira);
        t.DataDocumento = TDateTime::encodeDate(2024, 5, 1);
        t.setNossoNumero(QString::number(1 + i % 99999));
        t.setVencimento(TDateTime::encodeDate(2024, 5, 10).addDays(i % 300));
        t.setValorDocumento(Currency::fromRaw(10000LL * (1 + i % 5000)));
    }
    const RIDOzBanco &f = b.Banco();
    qint64 soma = 0;
    QElapsedTimer rel;
    rel.start();
    for (int i = 0; i < n; ++i) {
        const RIDOzTitulo &t = *b.ListadeBoletos()[i];
        const QString cb = f.MontarCodigoBarras(t);
        soma += cb.size() + f.MontarLinhaDigitavel(cb, &t).size() + f.MontarCampoNossoNumero(t).size() +
                f.MontarCampoCodigoCedente(t).size() + f.CalcularDigitoVerificador(t).size();
    }
    const double s = rel.nsecsElapsed() / 1e9;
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
    const qint64 alvo = 20LL * 1024 * 1024;
    for (const Banco &banco : bancosDosFixtures()) {
        double porSegundo = 0;
        try {
            porSegundo = boletosPorSegundo(banco);
        } catch (const std::exception &e) {
            std::printf("%s: %s\n", qPrintable(banco.pasta), e.what());
        }
        std::printf("%s: %.0f boletos/s\n", qPrintable(banco.pasta), porSegundo);
        const QDir dir(QStringLiteral(QVR_FIXTURES "/") + banco.pasta);
        for (const QString &nome : dir.entryList({QStringLiteral("*.ret")})) {
            QFile f(dir.filePath(nome));
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray bytes = ampliar(f.readAll(), alvo);
            RIDOzBoleto b;
            configurar(b, banco.membro);
            b.LeCedenteRetorno = true;  // the fixture's beneficiary, whatever is configured here
            QBuffer buf;
            buf.setData(bytes);
            buf.open(QIODevice::ReadOnly);
            QElapsedTimer t;
            t.start();
            try {
                b.LerRetorno(&buf);
            } catch (const std::exception &e) {
                std::printf("  %s: %s\n", qPrintable(nome), e.what());
                continue;
            }
            const double tl = t.nsecsElapsed() / 1e9;
            t.restart();
            const qsizetype linhas = bytes.split('\n').size();
            const double ts = t.nsecsElapsed() / 1e9;
            const double mb = bytes.size() / 1048576.0;
            std::printf("  %s: %.1f MB, %d títulos, %.0f MB/s (meta 100 MB/s); divisão simples em %lld linhas: %.0f MB/s\n",
                        qPrintable(nome), mb, b.ListadeBoletos().Count(), mb / tl, static_cast<long long>(linhas), mb / ts);
        }
    }
    return 0;
}
