/*
 * Shows payables and receivables side by side above the bank balances and the cash. The
 * constructor takes today's date once and reads one snapshot with lerAlertaContas, which fills the
 * summaries, the due lists, the balances and the cash. The two lists of coming days are filled by
 * lerFuturas, at the end of construction and again whenever either day count changes. relatorio()
 * builds its pages from the labels, fields and grid models already on the form, not from the
 * database, so the paper agrees with the screen.
 */
#include "frm_alerta_contas.h"
#include "finance/reports/declaracoes_financeiro.h"

#include "platform/report/mascara.h"
#include "platform/report/saida.h"
#include "shell/mensagens.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace relatorios_financeiro {

namespace {

// The view does not take ownership of the model, which is a member of the form. Calling definir on
// that model later is enough to change what the grid shows, as lerFuturas does.
QTableView* gradeAlerta(relatorios::ModeloGrade& modelo, QWidget* pai)
{
    auto* t = new QTableView(pai);
    t->setModel(&modelo);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// The range keeps the count at one day or more, so the queries never get zero or a negative
// number. The starting value is set before the constructor connects valueChanged, so it triggers
// no reading by itself.
QSpinBox* diasAlerta(QWidget* pai, QVBoxLayout* v)
{
    auto* h = new QHBoxLayout;
    auto* s = new QSpinBox(pai);
    s->setRange(1, 3650);
    s->setValue(30);
    h->addWidget(new QLabel(QStringLiteral("Lançamentos futuros próximos"), pai));
    h->addWidget(s);
    h->addWidget(new QLabel(QStringLiteral("dias"), pai));
    h->addStretch();
    v->addLayout(h);
    return s;
}

}  // namespace

TFrmAlertaContas::TFrmAlertaContas(QSqlDatabase db, std::function<QDate()> hoje, QWidget* parent)
    : QWidget(parent), db_(db), hoje_(hoje ? hoje() : QDate::currentDate())
{
    setObjectName(QStringLiteral("FrmAlertaContas"));
    setWindowTitle(QStringLiteral("Contas Vencendo"));
    const AlertaContas a = lerAlertaContas(db_, hoje_);
    auto* v = new QVBoxLayout(this);
    auto* metades = new QHBoxLayout;
    // Eight lines are expected, four for payables and then four for receivables. The index is lado
    // * 4 + i, so the third receivables line (lado 1, i 2) is entry 6. resumo_ keeps the same
    // order, and relatorio() depends on it.
    const QStringList linhas = linhasResumoAlerta(a);
    for (int lado = 0; lado < 2; ++lado) {
        auto* g = new QGroupBox(lado == 0 ? QStringLiteral("CONTAS A PAGAR ") : QStringLiteral("CONTAS A RECEBER"), this);
        auto* gv = new QVBoxLayout(g);
        for (int i = 0; i < 4; ++i) {
            auto* l = new QLabel(linhas[lado * 4 + i], g);
            resumo_.push_back(l);
            gv->addWidget(l);
        }
        relatorios::ModeloGrade& vencendo = lado == 0 ? pagarVencendo : receberVencendo;
        relatorios::ModeloGrade& futuras = lado == 0 ? pagarFuturas : receberFuturas;
        vencendo.definir(lado == 0 ? a.pagarVencendo : a.receberVencendo, lado == 0 ? colunasPagarAlerta() : colunasReceberAlerta());
        // Both grids of a half get stretch 1 and share its height equally, while the row with the
        // day count between them keeps its natural height.
        gv->addWidget(gradeAlerta(vencendo, g), 1);
        (lado == 0 ? diasPagar : diasReceber) = diasAlerta(g, gv);
        gv->addWidget(gradeAlerta(futuras, g), 1);
        metades->addWidget(g, 1);
    }
    v->addLayout(metades, 2);
    auto* baixo = new QHBoxLayout;
    auto* saldos = new QGroupBox(QStringLiteral("Saldos bancários"), this);
    auto* sv = new QVBoxLayout(saldos);
    bancos.definir(a.bancos, colunasBancosAlerta());
    sv->addWidget(gradeAlerta(bancos, saldos));
    baixo->addWidget(saldos, 3);
    auto* caixa = new QGroupBox(QStringLiteral("Caixa"), this);
    auto* cf = new QFormLayout(caixa);
    // Makes one read-only amount and records it in caixa_ with its label. The order of the calls
    // below is therefore the order on the form and also on the printed page.
    const auto caixaAlerta = [&](const QString& rotulo, const Decimal& valor) {
        auto* e = new QLineEdit(report::formatarNumero(valor, kDinheiroFinanceiro), caixa);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        cf->addRow(rotulo, e);
        caixa_.emplace_back(rotulo, e);
        return e;
    };
    caixaAlerta(QStringLiteral("Dinheiro"), a.dinheiro);
    caixaAlerta(QStringLiteral("Cheque Bom"), a.chequeBom);
    caixaAlerta(QStringLiteral("Cheque pré"), a.chequePre);
    caixaAlerta(QStringLiteral("Cartão"), a.cartao);
    // The total goes through the same helper, so it is also the last entry of caixa_ and the last
    // cash line printed. The pointer is kept as well, to reach the field directly.
    total = caixaAlerta(QStringLiteral("Total"), a.totalCaixa());
    baixo->addWidget(caixa, 1);
    v->addLayout(baixo, 1);
    auto* barra = new QHBoxLayout;
    naoMostrar = new QCheckBox(QStringLiteral("Não Mostrar  mais esta Janela ao iniciar"), this);
    barra->addWidget(naoMostrar);
    barra->addStretch();
    imprimir = new QPushButton(QStringLiteral("Versão Para Impressão"), this);
    imprimir->setObjectName(QStringLiteral("btnImprimir"));
    barra->addWidget(imprimir);
    v->addLayout(barra);
    connect(imprimir, &QPushButton::clicked, this, &TFrmAlertaContas::imprimirClick);
    // Connected only once both spin boxes exist, because lerFuturas reads the two of them
    // whichever one changed.
    connect(diasPagar, &QSpinBox::valueChanged, this, [this] { lerFuturas(); });
    connect(diasReceber, &QSpinBox::valueChanged, this, [this] { lerFuturas(); });
    lerFuturas();
    setWindowState(windowState() | Qt::WindowMaximized);
}

QStringList TFrmAlertaContas::linhasResumo() const
{
    QStringList r;
    for (const QLabel* l : resumo_) r << l->text();
    return r;
}

// The caller gets the first report, which owns the second through proximo, and so on down the
// chain. With the summary page and five lists that makes six reports, all released with the first.
std::unique_ptr<report::Relatorio> TFrmAlertaContas::relatorio() const
{
    using namespace report;
    // the first page: each half's summary lines, then the day's cash, one line each
    auto linhas = std::make_shared<VisaoDados>(QStringList{QStringLiteral("secao"), QStringLiteral("texto"), QStringLiteral("valor")});
    // The section is told from the position alone: entries 0 to 3 are payables and the rest
    // receivables, so entry 5 is the second receivables line.
    for (size_t i = 0; i < resumo_.size(); ++i)
        linhas->adicionar({i < 4 ? QStringLiteral("CONTAS A PAGAR") : QStringLiteral("CONTAS A RECEBER"), resumo_[i]->text(), QString()});
    for (const auto& [rotulo, e] : caixa_) linhas->adicionar({QStringLiteral("CAIXA"), rotulo, e->text()});
    auto r = std::make_unique<Relatorio>();
    r->titulo = windowTitle();
    r->papel = Papel::a4();
    r->setDados(linhas);
    const double largura = mm(200);
    Banda& cab = r->adicionarBanda(PapelBanda::CabecalhoPagina, QStringLiteral("titulo"), mm(10));
    cab.texto(QStringLiteral("titulo"), QRectF(0, 0, largura, mm(7)), windowTitle(), Fonte::arial(14, true), Alinhamento::Centro);
    cab.campo(QStringLiteral("data"), QRectF(0, 0, largura, mm(7)), QStringLiteral("Report.DateShort"), Fonte::arial(9), Alinhamento::Direita);
    Banda& secao = r->adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("secao"), mm(9));
    // The rows were added section by section, so those with the same secao are adjacent, as
    // grouping on this field needs.
    secao.campoGrupo = QStringLiteral("secao");
    secao.campo(QStringLiteral("secao"), QRectF(0, mm(2), largura, mm(6)), QStringLiteral("secao"), Fonte::arial(11, true));
    secao.linha(QStringLiteral("regra"), QPointF(0, mm(8.5)), QPointF(largura, mm(8.5)));
    Banda& det = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("linha"), mm(5.5));
    det.campo(QStringLiteral("texto"), QRectF(0, mm(0.5), mm(150), mm(5)), QStringLiteral("texto"), Fonte::arial(10));
    // The text column is 150 mm wide and the amount starts at 150 mm and takes 50 mm, which
    // together fill the 200 mm of largura.
    det.campo(QStringLiteral("valor"), QRectF(mm(150), mm(0.5), mm(50), mm(5)), QStringLiteral("valor"), Fonte::arial(10), Alinhamento::Direita);
    // then every list as its grid prints it, each a report of its own in the chain
    Relatorio* ultimo = r.get();
    // The titles take the day counts from the spin boxes at this moment, so 30 gives "Contas a
    // Pagar Próximos 30 dias". The models are referred to by pointer and not copied.
    for (const auto& [titulo, modelo] : std::vector<std::pair<QString, const relatorios::ModeloGrade*>>{
             {QStringLiteral("Contas a Pagar Vencendo"), &pagarVencendo},
             {QStringLiteral("Contas a Pagar Próximos %1 dias").arg(diasPagar->value()), &pagarFuturas},
             {QStringLiteral("Contas a Receber Vencendo"), &receberVencendo},
             {QStringLiteral("Contas a Receber Próximos %1 dias").arg(diasReceber->value()), &receberFuturas},
             {QStringLiteral("Saldos bancários"), &bancos}}) {
        // ultimo owns nothing and points at the tail. Each new report is first stored in the
        // tail's proximo, which keeps it alive, and only then becomes the new tail.
        ultimo->proximo = std::shared_ptr<Relatorio>(relatorios::relatorioDaGrade(*modelo, titulo).release());
        ultimo = ultimo->proximo.get();
    }
    return r;
}

void TFrmAlertaContas::imprimirClick()
{
    auto r = relatorio();
    const report::ResultadoSaida s = report::executar(*r, report::ConfiguracaoSaida{});
    if (!s.erro.isEmpty()) funcoes::Erro(s.erro);
}

void TFrmAlertaContas::lerFuturas()
{
    pagarFuturas.definir(lerPagarFuturasAlerta(db_, hoje_, diasPagar->value()), colunasPagarAlerta());
    // Coming receivables have a column set of their own, unlike the payables, whose two lists
    // share colunasPagarAlerta.
    receberFuturas.definir(lerReceberFuturasAlerta(db_, hoje_, diasReceber->value()), colunasReceberFuturasAlerta());
}

// The callback is tested first because calling an empty std::function throws. The window closes
// whether or not the box is ticked.
void TFrmAlertaContas::closeEvent(QCloseEvent* e)
{
    // the alert can only switch itself off
    if (naoMostrar->isChecked() && naoMostrarMais) naoMostrarMais();
    QWidget::closeEvent(e);
}

void TFrmAlertaContas::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Esc goes through close(), so closeEvent still runs and a ticked box is honoured as with
        // any other way of closing.
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace relatorios_financeiro
