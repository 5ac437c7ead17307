// Speed of the slip engine on one core, each figure beside its floor measured in the same run:
// slips per second (free field, barcode, digitable line and the three boxes) beside the bare
// modulo-11 / modulo-10 arithmetic of the same digits (aim: 200,000 slips/s), and generated 50 MB
// CNAB 240 and 400 return files read in MB/s beside a plain split of their bytes into lines and the
// slicing of each line into the fields a reader keeps (aims: 100 MB/s, within 3x the slicing). The
// files are larger than the desk's bound on a return file: the bench raises it for its reads. Times
// are the thread's CPU time, read and floor alike, so that a busy machine's waits count in neither;
// the exit status is 3 when an aim is missed. The short run (QVR_BENCH_CURTO) reads 2 MB files and
// judges nothing.
#include "apoio/curto.h"
#include "apoio/fatiamento_cnab.h"
#include "apoio/tempo_cpu.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace {

std::shared_ptr<const DeclaracaoBanco> declaracao()
{
    auto d = std::make_shared<DeclaracaoBanco>();
    d->perfil.Classe = QStringLiteral("RIDOzBancoMedida");
    d->perfil.Numero = 999;
    d->perfil.Nome = QStringLiteral("Banco Medida");
    d->perfil.TamanhoMaximoNossoNum = 8;
    d->perfil.TamanhoCarteira = 2;
    d->perfil.TamanhoConta = 8;
    RegraDigito r;
    r.final = 7;
    r.porResto = {{1, QStringLiteral("P")}};
    d->digitoNossoNumero = r;
    // A code table as a bank has one, so that reading pays for its look-ups.
    d->tabela = std::make_shared<const TabelaCodigos>(TabelaCodigos::Carregar(
        QStringLiteral("medida"), QStringLiteral("retorno\tcomum\t02\ttoRetornoRegistroConfirmado\n"
                                                 "retorno\tcomum\t06\ttoRetornoLiquidado\n"
                                                 "retorno-cod\tcomum\ttoRetornoLiquidado\t06\n"
                                                 "grupo\tgeral\t*\nmotivo\tgeral\t00\tSem motivo\n")));
    d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        const RIDOzCedente &c = b.Cedente();
        return c.Agencia() + t->Carteira() + t->NossoNumero() + c.Conta() + QStringLiteral("000");
    };
    return d;
}

void configurar(RIDOzBoleto &b)
{
    b.Relogio = [] { return TDateTime::encodeDateTime(2024, 5, 14, 10, 0); };
    b.Banco().setBancoClass(std::make_unique<RIDOzBancoClass>(&b.Banco(), declaracao()), 900);
    b.Cedente().Nome = QStringLiteral("Medida");
    b.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
    b.Cedente().setAgencia(QStringLiteral("1234"));
    b.Cedente().setConta(QStringLiteral("12345678"));
    b.Cedente().CodigoCedente = QStringLiteral("123456");
    b.Cedente().AgenciaDigito = QStringLiteral("1");
    b.Cedente().ContaDigito = QStringLiteral("1");
}

QString campo(QString l, int pos, const QString &t) { return l.replace(pos - 1, t.size(), t); }

QByteArray gerar400(qint64 alvo)
{
    QByteArray b;
    QString h(400, u' ');
    h = campo(h, 1, QStringLiteral("02RETORNO01COBRANCA"));
    h = campo(h, 27, QStringLiteral("00000000000000123456"));
    h = campo(h, 77, QStringLiteral("999"));
    b += h.toLatin1() + "\r\n";
    for (int i = 0; b.size() < alvo; ++i) {
        QString d(400, u' ');
        d = campo(d, 1, QStringLiteral("102"));
        d = campo(d, 4, QStringLiteral("11222333000181"));
        d = campo(d, 22, QStringLiteral("009"));
        d = campo(d, 26, QStringLiteral("1234"));
        d = campo(d, 30, QStringLiteral("12345678"));
        d = campo(d, 71, QString::number(i % 99999999).rightJustified(8, u'0'));
        d = campo(d, 109, QStringLiteral("06130524"));
        d = campo(d, 147, QStringLiteral("1005240000000015075"));
        d = campo(d, 254, QStringLiteral("0000000015075"));
        d = campo(d, 296, QStringLiteral("140524"));
        b += d.toLatin1() + "\r\n";
    }
    b += QString(400, u' ').replace(0, 1, u'9').toLatin1() + "\r\n";
    return b;
}

QByteArray gerar240(qint64 alvo)
{
    QByteArray b;
    QString h(240, u' ');
    h = campo(h, 1, QStringLiteral("99900000"));
    h = campo(h, 18, QStringLiteral("211222333000181"));
    h = campo(h, 143, QStringLiteral("213052024"));
    b += h.toLatin1() + "\r\n";
    for (int i = 0; b.size() < alvo; ++i) {
        QString t(240, u' ');
        t = campo(t, 1, QStringLiteral("99900013"));
        t = campo(t, 14, QStringLiteral("T 06"));
        t = campo(t, 39, QStringLiteral("09"));
        t = campo(t, 46, QString::number(i % 99999999).rightJustified(8, u'0'));
        t = campo(t, 58, QStringLiteral("1"));
        t = campo(t, 74, QStringLiteral("10052024000000000015075"));
        QString u(240, u' ');
        u = campo(u, 1, QStringLiteral("99900013"));
        u = campo(u, 14, QStringLiteral("U"));
        u = campo(u, 78, QStringLiteral("000000000015075"));
        u = campo(u, 138, QStringLiteral("1305202414052024"));
        b += t.toLatin1() + "\r\n" + u.toLatin1() + "\r\n";
    }
    b += QString(240, u' ').replace(0, 8, QStringLiteral("99999999")).toLatin1() + "\r\n";
    return b;
}

double lerRetorno(const QByteArray &bytes, int &titulos)
{
    RIDOzBoleto b;
    configurar(b);
    b.LimiteRetorno = std::max<qint64>(b.LimiteRetorno, bytes.size());
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    const qint64 inicio = qvrbench::CpuNs();
    b.LerRetorno(&buf);
    titulos = b.ListadeBoletos().Count();
    return (qvrbench::CpuNs() - inicio) / 1e9;
}

double divisaoSimples(const QByteArray &bytes, qint64 &linhas)
{
    const qint64 inicio = qvrbench::CpuNs();
    const QList<QByteArray> l = bytes.split('\n');
    linhas = l.size();
    return (qvrbench::CpuNs() - inicio) / 1e9;
}

double fatiamentoDosCampos(const QByteArray &bytes, qint64 &caracteres)
{
    const qint64 inicio = qvrbench::CpuNs();
    caracteres = fatiamento::Fatiar(bytes);
    return (qvrbench::CpuNs() - inicio) / 1e9;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An argument picks one measure: "boletos", "400" or "240".
    const QString so = app.arguments().value(1);
    bool metas = true;
    if (so.isEmpty() || so == QLatin1String("boletos")) {
    RIDOzBoleto b;
    configurar(b);
    const int n = qvrbench::Curto(100000, 2000);
    for (int i = 0; i < n; ++i) {
        RIDOzTitulo &t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("9"));
        t.setNossoNumero(QString::number(i));
        t.setVencimento(TDateTime::encodeDate(2024, 5, 10).addDays(i % 300));
        t.setValorDocumento(Currency::fromRaw(10000LL * (1 + i % 5000)));
    }
    const RIDOzBanco &banco = b.Banco();
    qint64 rel = qvrbench::CpuNs();
    qint64 soma = 0;
    for (int i = 0; i < n; ++i) {
        const RIDOzTitulo &t = *b.ListadeBoletos()[i];
        const QString cb = banco.MontarCodigoBarras(t);
        const QString ld = banco.MontarLinhaDigitavel(cb, &t);
        soma += cb.size() + ld.size() + banco.MontarCampoNossoNumero(t).size() + banco.MontarCampoCodigoCedente(t).size() +
                banco.MontarCampoCarteira(t).size() + banco.CalcularDigitoVerificador(t).size();
    }
    const double tBoletos = (qvrbench::CpuNs() - rel) / 1e9;
    // The floor: the bare arithmetic over the same digits (one modulo 11 of 43, three modulo 10).
    QStringList barras;
    for (int i = 0; i < n; ++i) barras << banco.MontarCodigoBarras(*b.ListadeBoletos()[i]);
    rel = qvrbench::CpuNs();
    for (const QString &cb : barras) {
        soma += CalcularDigito(QStringView(cb).left(4), 2, 9, 0, frModulo11).digito;
        soma += CalcularDigito(QStringView(cb).mid(5), 2, 9, 0, frModulo11).digito;
        soma += CalcularDigito(QStringView(cb).mid(19, 5), 1, 2, 2, frModulo10).digito;
        soma += CalcularDigito(QStringView(cb).mid(24, 10), 1, 2, 2, frModulo10).digito;
        soma += CalcularDigito(QStringView(cb).mid(34, 10), 1, 2, 2, frModulo10).digito;
    }
    const double tPiso = (qvrbench::CpuNs() - rel) / 1e9;
    std::printf("boletos: %.0f/s (meta 200000/s); aritmética pura dos mesmos dígitos: %.0f/s  [%lld]\n", n / tBoletos,
                n / tPiso, static_cast<long long>(soma));
    metas = metas && n / tBoletos >= 200000;
    }

    const qint64 alvo = qvrbench::Curto(50, 2) * 1024LL * 1024;
    for (const char *layout : {"400", "240"}) {
        if (!so.isEmpty() && so != QLatin1String(layout)) continue;
        const QString nome = QStringLiteral("CNAB ") + QLatin1String(layout);
        const QByteArray bytes = layout[0] == '4' ? gerar400(alvo) : gerar240(alvo);
        int titulos = 0;
        qint64 linhas = 0;
        qint64 caracteres = 0;
        // Three rounds (one in the short run), each read followed by its floor on the same bytes; the
        // medians are shown (the first read of the process also pays for fresh memory).
        const int rodadas = qvrbench::Curto(3, 1);
        QList<double> leituras, fatias;
        for (int k = 0; k < rodadas; ++k) {
            try {
                leituras.append(lerRetorno(bytes, titulos));
            } catch (const std::exception &e) {
                std::fprintf(stderr, "retorno %s: %s\n", qPrintable(nome), e.what());
                return 1;
            }
            fatias.append(fatiamentoDosCampos(bytes, caracteres));
        }
        std::sort(leituras.begin(), leituras.end());
        std::sort(fatias.begin(), fatias.end());
        const double tl = leituras[rodadas / 2], tf = fatias[rodadas / 2];
        const double ts = divisaoSimples(bytes, linhas);
        const double mb = bytes.size() / 1048576.0;
        std::printf("retorno %s: %.1f MB, %d títulos em %.2f s (mediana de %d leituras) = %.0f MB/s (meta 100 MB/s); divisão simples em linhas: %.0f MB/s; "
                    "fatiamento dos campos: %.0f MB/s (%lld caracteres), leitura %.1fx o fatiamento (meta até 3x)\n",
                    qPrintable(nome), mb, titulos, tl, rodadas, mb / tl, mb / ts, mb / tf, static_cast<long long>(caracteres), tl / tf);
        metas = metas && mb / tl >= 100 && tl / tf <= 3;
    }
    return qvrbench::StatusDasMetas(metas);
}
