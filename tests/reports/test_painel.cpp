// The dashboard over a small week of its own (March 2024, far from the generated sales): the
// posted sales per day, the six payment forms in their order with the movements added, the best
// products without returned items, instalments only, the best sellers and their captions; the
// design captions of an empty week; the payment forms equal to the closing's on one register's day; the start-up flag handed back on close; the boxes' widths.
#include "apoio_declarados.h"

#include "cash/funcoes_caixa.h"
#include "finance/reports/dashboard.h"
#include "finance/reports/ui/frm_dashboard.h"
#include "shell/principal/acesso/formularios.h"
#include "support/durante_transacao.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

using namespace apoio_declarados;
using relatorios_financeiro::TFrmDashboard;

namespace {

const QDate kHojePainel(2024, 3, 10);

void prepararPainel()
{
    prepararDeclarados();
    static bool feito = false;
    if (feito) return;
    feito = true;
    executar(QStringLiteral("INSERT INTO vendedores (codigo, nome) VALUES (9601, 'PAINEL UM'), (9602, 'PAINEL DOIS')"));
    // a cash sale of money and cheque (the pre-dated amount empty), a credit sale, one never
    // posted, one of another kind of document, one before the window
    executar(QStringLiteral(
        "INSERT INTO vendas1 (numero, emissao, tipo, np, codigo_vendedor, nome_vendedor, total, dinheiro, cheque_bom, cheque_pre, cartao, "
        "ticket, outros, vale_compra, desconto, lancado) VALUES "
        "(960001, '2024-03-09', 'V', 'P', 9601, 'PAINEL UM', 100.00, 60.00, 40.00, NULL, 0, 0, 0, 0, 1.00, 'S'), "
        "(960002, '2024-03-09', 'P', 'N', 9602, 'PAINEL DOIS', 50.00, 0, 0, 0, 0, 0, 0, 0, NULL, 'S'), "
        "(960003, '2024-03-09', 'V', 'P', 9602, 'PAINEL DOIS', 900.00, 900.00, 0, 0, 0, 0, 0, 0, 0, 'N'), "
        "(960004, '2024-03-09', 'V', 'X', 9602, 'PAINEL DOIS', 800.00, 800.00, 0, 0, 0, 0, 0, 0, 0, 'S'), "
        "(960005, '2024-03-02', 'V', 'P', 9602, 'PAINEL DOIS', 700.00, 700.00, 0, 0, 0, 0, 0, 0, 0, 'S'), "
        "(960006, '2024-03-03', 'V', 'S', 9602, 'PAINEL DOIS', 20.00, 0, 0, 0, 5.00, 7.00, 3.00, 5.00, 0, 'S')"));
    inserirItem(960001, 9001, "7", "10", "0", "70.00", "4");
    inserirItem(960001, 9002, "6", "5", "0", "30.00", "2");
    inserirItem(960002, 9003, "5", "10", "0", "50.00", "3");
    inserirItem(960002, 9004, "5", "100", "0", "500.00", "50", "S");  // returned
    inserirItem(960003, 9004, "9", "100", "0", "900.00", "50");       // never posted
    // a receipt and a reversed one
    executar(QStringLiteral("INSERT INTO caimov1 (data, operacao, total, dinheiro, cheque_bom, cheque_pre, cartao, ticket, outros, vale_compra, "
                            "troco, estornado) VALUES ('2024-03-08', 'R', 15.00, 10.00, NULL, 2.00, 3.00, NULL, NULL, NULL, 0, 'N'), "
                            "('2024-03-08', 'R', 999.00, 999.00, 0, 0, 0, 0, 0, 0, 0, 'S')"));
    // an instalment half received; a cash title (due on its emission day) is none
    executar(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, valor, valor_recebido, recebido) VALUES "
                            "(901, 'C', '2024-02-01', '2024-03-08', 30.00, 10.00, 'N'), (901, 'C', '2024-03-05', '2024-03-05', 99.00, 99.00, 'S'), "
                            "(901, 'C', '2024-02-01', '2024-03-04', 12.00, NULL, 'N')"));
}

// The window as drawn, in QVR_CAPTURAS when set.
void capturaPainel(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

QStringList valores(const GraficoBarras* g, size_t serie) { return g->SeriesDasCategorias()[serie].valores; }

}  // namespace

TEST(RelatoriosPainel, FigurasDaSemana)
{
    prepararPainel();
    TFrmDashboard f(bancoDeclarados(), true, [] { return kHojePainel; });
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Dashboard"));
    // sales per day: posted documents of the kinds counted, both kinds per day, by date
    const GraficoBarras* vendas = f.graficos[0];
    EXPECT_EQ(vendas->Titulo(), QStringLiteral("Vendas"));
    EXPECT_EQ(vendas->TipoGrafico(), GraficoBarras::Tipo::Linha);
    EXPECT_EQ(vendas->Categorias(), (QStringList{QStringLiteral("03/03/2024"), QStringLiteral("09/03/2024")}));
    EXPECT_EQ(valores(vendas, 0), (QStringList{QStringLiteral("R$ 20,00"), QStringLiteral("R$ 100,00")}));
    EXPECT_EQ(valores(vendas, 1), (QStringList{QStringLiteral("R$ 0,00"), QStringLiteral("R$ 50,00")}));
    // the six forms in their order; the movement's amounts added, empty ones as 0, the reversed none
    const GraficoBarras* formas = f.graficos[1];
    EXPECT_EQ(formas->TipoGrafico(), GraficoBarras::Tipo::ColunasEmpilhadas);
    EXPECT_EQ(formas->Categorias(), (QStringList{QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"), QStringLiteral("CARTÃO"),
                                                 QStringLiteral("PIX"), QStringLiteral("OUTROS"), QStringLiteral("VALE COMPRA")}));
    EXPECT_EQ(valores(formas, 0), (QStringList{QStringLiteral("R$ 70,00"), QStringLiteral("R$ 42,00"), QStringLiteral("R$ 8,00"),
                                               QStringLiteral("R$ 7,00"), QStringLiteral("R$ 3,00"), QStringLiteral("R$ 5,00")}));
    // the best products: returned and unposted items out; the caption is the best one
    const GraficoBarras* produtos = f.graficos[2];
    EXPECT_EQ(produtos->TipoGrafico(), GraficoBarras::Tipo::Pizza);
    EXPECT_EQ(produtos->Categorias(), (QStringList{QStringLiteral("FIXTURE 9001"), QStringLiteral("FIXTURE 9002"), QStringLiteral("FIXTURE 9003")}));
    EXPECT_EQ(valores(produtos, 0), (QStringList{QStringLiteral("R$ 70,00"), QStringLiteral("R$ 30,00"), QStringLiteral("R$ 50,00")}));
    EXPECT_EQ(f.legendaProduto->text(), QStringLiteral("FIXTURE 9001"));
    // instalments per due date, due and received
    const GraficoBarras* receber = f.graficos[3];
    EXPECT_EQ(receber->TipoGrafico(), GraficoBarras::Tipo::Barras);
    EXPECT_EQ(receber->Categorias(), (QStringList{QStringLiteral("04/03/2024"), QStringLiteral("08/03/2024")}));
    EXPECT_EQ(valores(receber, 0), (QStringList{QStringLiteral("R$ 12,00"), QStringLiteral("R$ 30,00")}));
    EXPECT_EQ(valores(receber, 1), (QStringList{QStringLiteral("R$ 0,00"), QStringLiteral("R$ 10,00")}));
    // the best sellers: 100,00 against 50,00 + 20,00
    ASSERT_EQ(f.dados().vendedores->quantidade(), 2);
    EXPECT_EQ(f.legendaVendedor->text(), QStringLiteral("PAINEL UM"));
    EXPECT_EQ(f.graficos[4]->Categorias(), (QStringList{QStringLiteral("PAINEL DOIS"), QStringLiteral("PAINEL UM")}));
    EXPECT_EQ(valores(f.graficos[4], 0), (QStringList{QStringLiteral("R$ 70,00"), QStringLiteral("R$ 100,00")}));
    EXPECT_EQ(f.dados().vendedores->valor(0, QStringLiteral("desconto")).value<Decimal>(), Decimal::fromInt(1));
    // the footer
    EXPECT_EQ(f.botaoSolicitar->text(), QStringLiteral("Solicitar Tolvi"));
    EXPECT_EQ(f.botaoSolicitar->toolTip(), QStringLiteral("Clique aqui para solicitar o sistema Tolvi."));
    int pedidos = 0;
    f.solicitar = [&] { ++pedidos; };
    f.botaoSolicitar->click();
    EXPECT_EQ(pedidos, 1);
    // every chart draws without a window manager
    f.resize(1366, 700);
    for (GraficoBarras* g : f.graficos) EXPECT_FALSE(g->grab().isNull());
    capturaPainel(&f, "dashboard");
}

// One register's day with a sale paid with change, a receipt with change, a cash refund, a supply
// and a withdrawal: what the dashboard adds for each payment form is what the register's closing
// counts for it, less the opening, the supply and the withdrawal (money moved, not paid).
TEST(RelatoriosPainel, FormasDePagamentoIguaisAoFechamento)
{
    prepararPainel();
    const QDate dia(2024, 6, 12);
    const auto formas = [&] {
        relatorios_financeiro::DadosDashboard d;
        relatorios_financeiro::lerDashboard(bancoDeclarados(), dia, d);
        std::map<QString, Currency> r;
        for (int i = 0; i < d.formas->quantidade(); ++i)
            r[d.formas->valor(i, QStringLiteral("forma_pagamento")).toString()] =
                Currency::fromString(d.formas->valor(i, QStringLiteral("total")).value<Decimal>().toString());
        return r;
    };
    const auto antes = formas();
    executar(QStringLiteral("INSERT INTO caixa (numero, data, turno, fechado, estacao, abertura_dinheiro) VALUES (9612, :d, 1, "
                            "'N', 77, 100.00)"),
             {{":d", dia}});
    executar(QStringLiteral("INSERT INTO vendas1 (numero, emissao, tipo, np, estacao, numero_caixa, total, dinheiro, troco, "
                            "cartao, lancado) VALUES (961201, :d, 'V', 'P', 77, 9612, 59.80, 100.00, 50.20, 10.00, 'S')"),
             {{":d", dia}});
    executar(QStringLiteral("INSERT INTO caimov1 (numero, estacao, data, operacao, total, dinheiro, troco, cheque_bom, estornado) "
                            "VALUES (9612, 77, :d, 'R', 35.00, 40.00, 10.00, 5.00, 'N'), (9612, 77, :d2, 'D', 24.90, 24.90, 0, "
                            "0, 'N'), (9612, 77, :d3, 'U', 50.00, 50.00, 0, 0, 'N'), (9612, 77, :d4, 'G', 20.00, 20.00, 0, 0, "
                            "'N')"),
             {{":d", dia}, {":d2", dia}, {":d3", dia}, {":d4", dia}});
    const auto depois = formas();
    const auto reg = UFuncoesCaixa::LerRegistro(bancoDeclarados(), 9612, 77);
    ASSERT_TRUE(reg);
    const UFuncoesCaixa::TotaisCaixa t = UFuncoesCaixa::CalcularTotais(bancoDeclarados(), *reg, dia);
    const auto fechamento = [&](std::initializer_list<const char*> colunas) {
        Currency v;
        for (const char* c : colunas) {
            const QString p = QString::fromLatin1(c);
            v += t[p] - reg->valores[QStringLiteral("abertura_") + p] - t[QStringLiteral("suprim_") + p] +
                 t[QStringLiteral("sangria_") + p];
        }
        return v;
    };
    const auto delta = [&](const char* forma) {
        const QString f = QString::fromUtf8(forma);
        return depois.at(f) - (antes.count(f) ? antes.at(f) : Currency());
    };
    EXPECT_EQ(delta("DINHEIRO"), Currency::fromString(u"54.90"));
    EXPECT_EQ(delta("DINHEIRO"), fechamento({"dinheiro"}));
    EXPECT_EQ(delta("CHEQUE"), fechamento({"cheque_bom", "cheque_pre"}));
    EXPECT_EQ(delta("CARTÃO"), fechamento({"cartao"}));
    EXPECT_EQ(delta("PIX"), fechamento({"ticket"}));
    EXPECT_EQ(delta("OUTROS"), fechamento({"outros"}));
    // a reservation's advance paid in cash: the register holds it (as a supply row naming the guest)
    // and the dashboard counts it as the guest's payment
    const auto suprimentos = t[QStringLiteral("suprim_dinheiro")];
    executar(QStringLiteral("INSERT INTO caimov1 (numero, estacao, data, operacao, total, dinheiro, troco, cheque_bom, estornado, "
                            "codigo_cliente, nome_cliente, historico) VALUES (9612, 77, :d, 'U', 150.00, 150.00, 0, 0, 'N', 1, "
                            "'ANA', 'ADIANTAMENTO  NA RESERVA')"),
             {{":d", dia}});
    const auto comReserva = formas();
    const UFuncoesCaixa::TotaisCaixa t2 = UFuncoesCaixa::CalcularTotais(bancoDeclarados(), *reg, dia);
    EXPECT_EQ(t2[QStringLiteral("suprim_dinheiro")] - suprimentos, Currency::fromInt(150));
    EXPECT_EQ(comReserva.at(QStringLiteral("DINHEIRO")) - depois.at(QStringLiteral("DINHEIRO")), Currency::fromInt(150));
    EXPECT_EQ(comReserva.at(QStringLiteral("CARTÃO")), depois.at(QStringLiteral("CARTÃO")));
    executar(QStringLiteral("DELETE FROM caimov1 WHERE numero = 9612; DELETE FROM vendas1 WHERE numero = 961201; DELETE FROM "
                            "caixa WHERE numero = 9612"));
}

TEST(RelatoriosPainel, JanelaAbertaReleAoSerReaberta)
{
    // the dashboard opened at login, brought forward by the menu after a sale, shows the sale
    prepararPainel();
    TFrmDashboard f(bancoDeclarados(), true, [] { return kHojePainel; });
    const auto dinheiro = [&] {
        const auto& formas = f.dados().formas;
        for (int i = 0; i < formas->quantidade(); ++i)
            if (formas->valor(i, QStringLiteral("forma_pagamento")).toString() == QStringLiteral("DINHEIRO"))
                return Currency::fromString(formas->valor(i, QStringLiteral("total")).value<Decimal>().toString());
        return Currency();
    };
    const Currency antes = dinheiro();
    executar(QStringLiteral("INSERT INTO vendas1 (numero, emissao, tipo, np, estacao, numero_caixa, total, dinheiro, troco, lancado) "
                            "VALUES (961301, :d, 'V', 'P', 78, 9613, 12.50, 20.00, 7.50, 'S')"),
             {{":d", kHojePainel}});
    EXPECT_EQ(dinheiro(), antes);  // read once, when it opened
    QEvent reaberto(shell::EventoReaberto());
    QCoreApplication::sendEvent(&f, &reaberto);
    EXPECT_EQ(dinheiro() - antes, Currency::fromString(u"12.50"));
    executar(QStringLiteral("DELETE FROM vendas1 WHERE numero = 961301"));
}

TEST(RelatoriosPainel, SemanaVaziaEInicio)
{
    prepararPainel();
    struct Caso {
        bool ligado;
        bool marcar;
        bool gravado;
    };
    for (const Caso& c : {Caso{true, false, false}, Caso{false, true, true}, Caso{true, true, true}}) {
        std::optional<bool> gravado;
        {
            TFrmDashboard f(bancoDeclarados(), c.ligado, [] { return QDate(2023, 1, 10); });
            EXPECT_EQ(f.iniciar->text(), QStringLiteral("Iniciar automáticamente?"));
            EXPECT_EQ(f.iniciar->isChecked(), c.ligado);
            EXPECT_TRUE(f.graficos[0]->Categorias().isEmpty());
            EXPECT_EQ(f.graficos[1]->Categorias().size(), 6);
            EXPECT_EQ(valores(f.graficos[1], 0).front(), QStringLiteral("R$ 0,00"));
            EXPECT_EQ(f.legendaProduto->text(), QStringLiteral("Top 5 Produtos"));
            EXPECT_EQ(f.legendaVendedor->text(), QStringLiteral("Top 5 Vendedores"));
            f.gravarInicio = [&](bool v) { gravado = v; };
            f.iniciar->setChecked(c.marcar);
            f.close();
        }
        ASSERT_TRUE(gravado);
        EXPECT_EQ(*gravado, c.gravado);
    }
    // the boxes' widths: half the window plus 5 for the sales, a quarter each for the pies
    EXPECT_FALSE(relatorios_financeiro::largurasDashboard(1024));
    EXPECT_EQ(relatorios_financeiro::largurasDashboard(1025), (std::array<int, 3>{517, 256, 256}));
    EXPECT_EQ(relatorios_financeiro::largurasDashboard(1366), (std::array<int, 3>{688, 341, 341}));
}

// Under a dark theme the window's text colour is light: the charts' titles, legends and figures
// stay dark on their white ground, for every kind.
TEST(RelatoriosPainel, TextosEscurosSobreOFundoBranco)
{
    const auto escuros = [](const QImage& img, const QRect& faixa) {
        int n = 0;
        for (int y = faixa.top(); y <= faixa.bottom(); ++y)
            for (int x = faixa.left(); x <= faixa.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() < 90 && c.green() < 90 && c.blue() < 90) ++n;
            }
        return n;
    };
    for (const GraficoBarras::Tipo tipo : {GraficoBarras::Tipo::Barras, GraficoBarras::Tipo::Linha, GraficoBarras::Tipo::ColunasEmpilhadas,
                                           GraficoBarras::Tipo::Pizza}) {
        GraficoBarras g(QStringLiteral("Vendas"));
        QPalette claro = g.palette();
        for (const QPalette::ColorRole papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            claro.setColor(papel, QColor(235, 235, 235));
        g.setPalette(claro);
        g.resize(320, 220);
        g.DefinirTipo(tipo);
        g.DefinirCategorias({QStringLiteral("DINHEIRO"), QStringLiteral("CARTAO")},
                            {GraficoBarras::Serie{QStringLiteral("Total"), {QStringLiteral("R$ 10,00"), QStringLiteral("R$ 5,00")}}});
        const QImage img = g.grab().toImage();
        const int caso = int(tipo);
        EXPECT_GT(escuros(img, QRect(0, 0, 320, 20)), 0) << "title, kind " << caso;
        EXPECT_GT(escuros(img, QRect(31, 22, 160, 16)), 0) << "legend, kind " << caso;
    }
}

// A pie's legend names every slice: a name past the box's width goes to a second line.
TEST(RelatoriosPainel, LegendaDaPizzaEmMaisDeUmaLinha)
{
    GraficoBarras g(QStringLiteral("Top 5 Produtos"));
    g.resize(300, 220);
    g.DefinirTipo(GraficoBarras::Tipo::Pizza);
    g.DefinirCategorias({QStringLiteral("ETANOL HIDRATADO"), QStringLiteral("GASOLINA COMUM"), QStringLiteral("OLEO 2T")},
                        {GraficoBarras::Serie{QStringLiteral("Total"), {QStringLiteral("80"), QStringLiteral("209"), QStringLiteral("220")}}});
    const QImage img = g.grab().toImage();
    // the third slice's colour square is on the second line, inside the box (the circle below it)
    bool achou = false;
    for (int y = 38; y < 50 && !achou; ++y)
        for (int x = 0; x < img.width() && !achou; ++x) achou = img.pixelColor(x, y) == QColor(220, 140, 50);
    EXPECT_TRUE(achou);
}

TEST(RelatoriosPainel, TextosCabemNaFaixaDeCadaColuna)
{
    // a text keeps its font where it fits, gets a smaller one where it does not, and is cut only
    // when even 6 pt is too wide
    QFont base;
    base.setPointSizeF(9);
    struct Caso {
        const char* texto;
        int largura;
        int menor, cortado;  // 1 yes, 0 no, -1 as the face's metrics give it
    };
    for (const Caso& c : {Caso{"PIX", 60, 0, 0}, Caso{"DINHEIRO", 46, -1, -1}, Caso{"R$ 120,00", 46, -1, -1},
                          Caso{"VALE COMPRA", 46, -1, -1}, Caso{"R$ 1.234.567,89", 20, 1, 1}}) {
        const auto [fonte, texto] = GraficoBarras::TextoQueCabe(base, QString::fromUtf8(c.texto), c.largura);
        EXPECT_LE(QFontMetrics(fonte).horizontalAdvance(texto), c.largura) << c.texto;
        if (c.menor >= 0) EXPECT_EQ(fonte.pointSizeF() < base.pointSizeF(), c.menor == 1) << c.texto;
        EXPECT_GE(fonte.pointSizeF(), 6.0) << c.texto;
        if (c.cortado >= 0) EXPECT_EQ(texto != QString::fromUtf8(c.texto), c.cortado == 1) << c.texto;
        // cut only after the font reached its least size
        if (texto != QString::fromUtf8(c.texto)) EXPECT_DOUBLE_EQ(fonte.pointSizeF(), 6.0) << c.texto;
    }
    // the payment forms at the chart's least width: no name or value runs into its neighbour's column
    GraficoBarras g(QStringLiteral("Formas de pagamentos"));
    g.resize(300, 200);
    g.DefinirTipo(GraficoBarras::Tipo::ColunasEmpilhadas);
    const QStringList formas{QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"), QStringLiteral("CARTÃO"),
                             QStringLiteral("PIX"),      QStringLiteral("OUTROS"), QStringLiteral("VALE COMPRA")};
    g.DefinirCategorias(formas, {GraficoBarras::Serie{QStringLiteral("Total"),
                                                      {QStringLiteral("R$ 120,00"), QStringLiteral("R$ 80,00"), QStringLiteral("R$ 50,00"),
                                                       QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00"), QStringLiteral("R$ 0,00")}}});
    const QImage img = g.grab().toImage();
    const int grupo = (300 - 20) / 6;
    for (int c = 1; c < 6; ++c) {
        const int x = 10 + c * grupo;
        int escuros = 0;
        for (int y = 30; y < img.height(); ++y)
            if (img.pixelColor(x, y).lightness() < 100) ++escuros;
        EXPECT_EQ(escuros, 0) << "between " << formas[c - 1].toStdString() << " and " << formas[c].toStdString();
    }
    capturaPainel(&g, "grafico_formas_estreito");
}

// A cash sale another station posts while the dashboard reads is in the day's sales and in the
// payment forms alike, or in neither: the sale is held uncommitted with a lock that only the
// payment forms' statement (the register's movements) waits for, so it commits between the reads.
TEST(RelatoriosPainel, FigurasNumaSoLeitura)
{
    const QDate dia(2022, 5, 20);
    Currency vista, dinheiro;
    const QString falha = qvrtest::DuranteTransacao(
        QStringLiteral("painel_leitura"),
        [&](QSqlDatabase outra) {
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas1 (numero, emissao, tipo, np, estacao, total, dinheiro, troco, lancado) "
                                               "VALUES (952001, :d, 'V', 'P', 78, 100.00, 100.00, 0, 'S')"),
                                {{":d", dia}}, outra);
            funcoes::ExecuteSQL(QStringLiteral("LOCK TABLE caimov1 IN ACCESS EXCLUSIVE MODE"), {}, outra);
        },
        [&](QSqlDatabase db) {
            relatorios_financeiro::DadosDashboard d;
            relatorios_financeiro::lerDashboard(db, dia, d);
            for (int i = 0; i < d.vendasDia->quantidade(); ++i)
                vista = vista + Currency::fromString(d.vendasDia->valor(i, QStringLiteral("total_vista")).value<Decimal>().toString());
            for (int i = 0; i < d.formas->quantidade(); ++i)
                if (d.formas->valor(i, QStringLiteral("forma_pagamento")).toString() == QLatin1String("DINHEIRO"))
                    dinheiro = Currency::fromString(d.formas->valor(i, QStringLiteral("total")).value<Decimal>().toString());
        });
    executar(QStringLiteral("DELETE FROM vendas1 WHERE numero = 952001"));
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_EQ(vista.toString(2), dinheiro.toString(2));
}
