// Speed of the slip prints on one core: 1,000 (and 10) titles of three banks as one PDF in lPadrao,
// lCarne and lFaturaDetal, in slips per second, each beside what it is compared with in the same run:
// the painting floor (the same pages' primitives drawn straight into QPdfWriter, no engine between)
// plus the slips' bare computation (barcode, digitable line and boxes). Aim: the print within 1.5x
// of floor + computation, and the time per title at 1,000 within 1.2x of that at 10.
#include "banking/core/boleto.h"
#include "banking/print/boletofcfortes.h"
#include "platform/report/pintor.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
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
        t.Sacado.NomeSacado = QStringLiteral("Pagador %1").arg(i + 1);
        t.Sacado.CNPJCPF = QStringLiteral("12345678909");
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
    for (size_t i = 0; i < doc.paginas.size(); ++i) {
        if (i) w.newPage();
        for (const report::Primitiva &x : doc.paginas[i].itens) {
            switch (x.tipo) {
            case report::TipoPrimitiva::Texto: {
                QFont f(x.fonte.familia);
                f.setPixelSize(qMax(1, qRound(x.fonte.alturaUnidades())));
                f.setBold(x.fonte.negrito);
                p.setFont(f);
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

template <typename F>
double segundos(int repeticoes, F f)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < repeticoes; ++i) f();
    return double(t.nsecsElapsed()) / 1e9 / repeticoes;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("%-13s %7s %11s %11s %11s %9s %12s\n", "layout", "títulos", "boletos/s", "piso (s)", "cálculo (s)", "razão", "1000 / 10");
    for (RIDOzBolLayOut layout : {lPadrao, lCarne, lFaturaDetal}) {
        double porTitulo10 = 0;
        for (int n : {10, 1000}) {
            auto ls = lotes(n, layout);
            report::Documento paginas;
            imprimir(ls, &paginas);  // warm-up, and the pages of the floor
            const int rep = n == 10 ? 20 : 2;
            const double t = segundos(rep, [&] { imprimir(ls, nullptr); });
            const double tp = segundos(rep, [&] { piso(paginas); });
            volatile int soma = 0;
            const double tc = segundos(rep, [&] { soma = soma + calcular(ls); });
            const double tl = segundos(rep, [&] { for (auto &l : ls) soma = soma + l->motor.Preparar().quantidadePaginas(); });
            const double tw = segundos(rep, [&] { soma = soma + int(report::pdfEmBytes(paginas).size()); });
            std::printf("  (%s %d: páginas %.4f s, PDF %.4f s)\n", NomeMembro(layout).toUtf8().constData(), n, tl, tw);
            const double porTitulo = t / n;
            if (n == 10) porTitulo10 = porTitulo;
            std::printf("%-13s %7d %11.0f %11.4f %11.4f %9.2f %12s\n", NomeMembro(layout).toUtf8().constData(), n, n / t, tp, tc,
                        t / (tp + tc), n == 10 ? "" : QByteArray::number(porTitulo / porTitulo10, 'f', 2).constData());
        }
    }
    return 0;
}
