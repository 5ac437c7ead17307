#include "frm_alerta_contas.h"
#include "reports/financeiro/declaracoes_financeiro.h"

#include "platform/report/mascara.h"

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
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace relatorios_financeiro {

namespace {

QTableView* gradeAlerta(relatorios::ModeloGrade& modelo, QWidget* pai)
{
    auto* t = new QTableView(pai);
    t->setModel(&modelo);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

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
    const auto caixaAlerta = [&](const QString& rotulo, const Decimal& valor) {
        auto* e = new QLineEdit(report::formatarNumero(valor, kDinheiroFinanceiro), caixa);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        cf->addRow(rotulo, e);
        return e;
    };
    caixaAlerta(QStringLiteral("Dinheiro"), a.dinheiro);
    caixaAlerta(QStringLiteral("Cheque Bom"), a.chequeBom);
    caixaAlerta(QStringLiteral("Cheque pré"), a.chequePre);
    caixaAlerta(QStringLiteral("Cartão"), a.cartao);
    total = caixaAlerta(QStringLiteral("Total"), a.totalCaixa());
    baixo->addWidget(caixa, 1);
    v->addLayout(baixo, 1);
    naoMostrar = new QCheckBox(QStringLiteral("Não Mostrar  mais esta Janela ao iniciar"), this);
    v->addWidget(naoMostrar);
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

void TFrmAlertaContas::lerFuturas()
{
    pagarFuturas.definir(lerPagarFuturasAlerta(db_, hoje_, diasPagar->value()), colunasPagarAlerta());
    receberFuturas.definir(lerReceberFuturasAlerta(db_, hoje_, diasReceber->value()), colunasReceberFuturasAlerta());
}

void TFrmAlertaContas::closeEvent(QCloseEvent* e)
{
    // the alert can only switch itself off
    if (naoMostrar->isChecked() && naoMostrarMais) naoMostrarMais();
    QWidget::closeEvent(e);
}

void TFrmAlertaContas::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace relatorios_financeiro
