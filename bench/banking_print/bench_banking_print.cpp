// Speed of the slip prints on one core: 1,000 (and 10) titles of three banks as one PDF in lPadrao,
// lCarne and lFaturaDetal, in slips per second of the thread's user time (the median of alternating runs), each beside
// what it is compared with in the same run:
// the painting floor (the same pages' primitives drawn straight into QPdfWriter, no engine between)
// plus the slips' bare computation (barcode, digitable line and boxes). Aim: the print within 1.5x
// of floor + computation, and the time per title at 1,000 within 1.2x of that at 10.
#include "apoio/curto.h"
#include "banking/core/boleto.h"
#include "banking/print/boletofcfortes.h"
#include "platform/report/fontes.h"
#include "platform/report/pintor.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <memory>
#include <vector>

namespace {

struct Banco {
    RIDOzTipoCobranca tipo;
    const char *agencia, *conta, *codigo, *convenio, *carteira;
};
const Banco kBancosMedida[] = {{cobBradesco, "1234", "12345", "", "", "09"},
                               {cobBancoDoBrasil, "3333", "5555", "", "1234", "18"},
                               {cobBancoMercantil, "1234", "12345", "123456789", "", "1"}};

struct Lote {
    RIDOzBoleto boleto;
    RIDOzBoletoFCFortes motor;
};

std::vector<std::unique_ptr<Lote>> lotes(int titulos, RIDOzBolLayOut layout)
{
    std::vector<std::unique_ptr<Lote>> r;
    for (const Banco &b : kBancosMedida) {
        auto l = std::make_unique<Lote>();
        l->boleto.setVIRaBoletoFC(&l->motor);
        l->boleto.Banco().setTipoCobranca(b.tipo);
        RIDOzCedente &c = l->boleto.Cedente();
        c.Nome = QStringLiteral("Loja Modelo Ltda");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        c.setAgencia(QString::fromLatin1(b.agencia));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QString::fromLatin1(b.conta));
        c.ContaDigito = QStringLiteral("6");
        c.CodigoCedente = QString::fromLatin1(b.codigo);
        c.Convenio = QString::fromLatin1(b.convenio);
        l->motor.LayOut = layout;
        l->motor.Hoje = [] { return QDate(2024, 5, 2); };
        r.push_back(std::move(l));
    }
    for (int i = 0; i < titulos; ++i) {
        Lote &l = *r[size_t(i % 3)];
        RIDOzTitulo &t = *l.boleto.CriarTituloNaLista();
        t.setCarteira(QString::fromLatin1(kBancosMedida[i % 3].carteira));
        t.setNossoNumero(QString::number(i + 1));
        t.setVencimento(TDateTime::encodeDate(2024, 5, 10).addDays(i % 300));
        t.setValorDocumento(Currency::fromInt(100 + i));
        t.DataDocumento = TDateTime::encodeDate(2024, 5, 2);
        t.NumeroDocumento = QStringLiteral("NF-%1").arg(i + 1);
        t.Sacado().NomeSacado = QStringLiteral("Pagador %1").arg(i + 1);
        t.Sacado().CNPJCPF = QStringLiteral("12345678909");
        t.Mensagem = QStringList{QStringLiteral("Referente à nota %1").arg(i + 1)};
        t.Detalhamento = QStringList{QStringLiteral("Item A  10,00"), QStringLiteral("Item B  20,00")};
    }
    return r;
}

// The engine's run: pages of the three banks laid out and written as one PDF.
QByteArray imprimir(std::vector<std::unique_ptr<Lote>> &ls, report::Documento *paginas)
{
    report::Documento doc;
    for (auto &l : ls) {
        report::Documento d = l->motor.Preparar();
        for (auto &p : d.paginas) doc.paginas.push_back(std::move(p));
    }
    QByteArray pdf = report::pdfEmBytes(doc);
    if (paginas) *paginas = std::move(doc);
    return pdf;
}

// The floor: the same primitives drawn straight into a QPdfWriter.
QByteArray piso(const report::Documento &doc)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    w.setResolution(96);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF());
    QPainter p(&w);
    report::Fonte ultima;
    bool temFonte = false;
    for (size_t i = 0; i < doc.paginas.size(); ++i) {
        if (i) w.newPage();
        for (const report::Primitiva &x : doc.paginas[i].itens) {
            switch (x.tipo) {
            case report::TipoPrimitiva::Texto: {
                // the pages' own fonts (a font built another way is another font, with other
                // glyphs to embed), made only when it changes, as any painter of these pages would
                if (!temFonte || !(ultima == x.fonte)) {
                    p.setFont(report::qfont(x.fonte, 96.0));
                    ultima = x.fonte;
                    temFonte = true;
                }
                p.drawText(x.origem, x.texto);
                break;
            }
            case report::TipoPrimitiva::Linha: p.drawLine(x.ret.topLeft(), x.ret.bottomRight()); break;
            case report::TipoPrimitiva::Retangulo: p.drawRect(x.ret); break;
            case report::TipoPrimitiva::Imagem: p.drawImage(x.ret, x.imagem); break;
            case report::TipoPrimitiva::Modulos:
                for (const QRectF &m : x.modulos) p.fillRect(m, Qt::black);
                break;
            }
        }
    }
    p.end();
    return bytes;
}

// The bare computation of every slip: barcode, digitable line and the three boxes.
int calcular(std::vector<std::unique_ptr<Lote>> &ls)
{
    int n = 0;
    for (auto &l : ls) {
        const RIDOzBanco &b = l->boleto.Banco();
        for (int i = 0; i < l->boleto.ListadeBoletos().Count(); ++i) {
            const RIDOzTitulo &t = *l->boleto.ListadeBoletos()[i];
            const QString cb = b.MontarCodigoBarras(t);
            n += int(b.MontarLinhaDigitavel(cb, &t).size() + b.MontarCampoNossoNumero(t).size() + b.MontarCampoCodigoCedente(t).size() +
                     b.MontarCampoCarteira(t).size());
        }
    }
    return n;
}

// The user time of this thread: on a machine shared with other work the wall clock measures the
// queue for a core, and the system time the kernel's page work for the growing buffers (which the
// machine's other work makes vary by several times); the user time is what the run itself costs.
double cpuDaThread()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) / 1e6;
}

template <typename F>
double segundos(F f)
{
    const double antes = cpuDaThread();
    f();
    return cpuDaThread() - antes;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("%-13s %7s %11s %11s %11s %9s %12s\n", "layout", "títulos", "boletos/s", "piso (s)", "cálculo (s)", "razão", "1000 / 10");
    for (RIDOzBolLayOut layout : {lPadrao, lCarne, lFaturaDetal}) {
        double porTitulo10 = 0;
        for (int n : qvrbench::Curto() ? std::vector<int>{10} : std::vector<int>{10, 1000}) {
            auto ls = lotes(n, layout);
            report::Documento paginas;
            imprimir(ls, &paginas);  // warm-up, and the pages of the floor
            // Print and floor run in turns, so a slower moment of the machine weighs on both; the
            // figures are the medians of the turns, the ratio the median of each turn's ratio.
            const int voltas = qvrbench::Curto() ? 1 : n == 10 ? 21 : 5;
            std::vector<double> vt, vp, vc, vl, vw, razoes;
            volatile int soma = 0;
            for (int v = 0; v < voltas; ++v) {
                vt.push_back(segundos([&] { imprimir(ls, nullptr); }));
                vp.push_back(segundos([&] { piso(paginas); }));
                vc.push_back(segundos([&] { soma = soma + calcular(ls); }));
                vl.push_back(segundos([&] { for (auto &l : ls) soma = soma + l->motor.Preparar().quantidadePaginas(); }));
                vw.push_back(segundos([&] { soma = soma + int(report::pdfEmBytes(paginas).size()); }));
                razoes.push_back(vt.back() / (vp.back() + vc.back()));
            }
            const double t = mediana(vt), tp = mediana(vp), tc = mediana(vc), tl = mediana(vl), tw = mediana(vw);
            std::printf("  (%s %d: páginas %.4f s, PDF %.4f s)\n", NomeMembro(layout).toUtf8().constData(), n, tl, tw);
            const double porTitulo = t / n;
            if (n == 10) porTitulo10 = porTitulo;
            std::printf("%-13s %7d %11.0f %11.4f %11.4f %9.2f %12s\n", NomeMembro(layout).toUtf8().constData(), n, n / t, tp, tc,
                        mediana(razoes), n == 10 ? "" : QByteArray::number(porTitulo / porTitulo10, 'f', 2).constData());
        }
    }
    return 0;
}
