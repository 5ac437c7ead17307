/*
 * Builds two windows and turns their clicks into calls to the cash-day rules, showing the outcome
 * or the failure as a message. The first asks for a manager, reads the chosen day, puts the
 * question if the day has no register, then reopens it for this machine's station and closes. The
 * second lists a day of a chosen station in three tables and renumbers its shifts. Each window
 * records itself in a global pointer while it lives and deletes itself on closing, so those
 * pointers tell whether one is open.
 */
#include "cash/ferramentas/ui/frm_gerenciamento_caixa.h"

#include "cash/contexto_caixa.h"
#include "cash/ferramentas/gerenciamento_caixa.h"
#include "cash/funcoes_caixa.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/ui/janela_mdi.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace UFuncoesCaixa {

TFrmGerenciamentodeCaixa* FrmGerenciamentodeCaixa = nullptr;
TFrmAjustaTurno* FrmAjustaTurno = nullptr;

namespace {

// The view does not take the model over: the model needs an owner of its own, here the window it
// was given as parent.
QTableView* gradeGerenciamento(QWidget* pai, const char* nome, QAbstractItemModel* modelo)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

}  // namespace

TFrmAjustaTurno::TFrmAjustaTurno(QSqlDatabase db, QWidget* parent) : QWidget(parent, Qt::Window), db_(db)
{
    FrmAjustaTurno = this;
    setObjectName(QStringLiteral("FrmAjustaTurno"));
    setWindowTitle(QStringLiteral("Ajusta Turno"));
    setAttribute(Qt::WA_DeleteOnClose);
    mCaixas_ = new ModeloTurno(ModeloTurno::Lista::Caixas, this);
    mMovimentos_ = new ModeloTurno(ModeloTurno::Lista::Movimentos, this);
    mVendas_ = new ModeloTurno(ModeloTurno::Lista::Vendas, this);
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    data_caixa = new QDateEdit(this);
    data_caixa->setObjectName(QStringLiteral("data_caixa"));
    data_caixa->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data_caixa->setCalendarPopup(true);
    data_caixa->setDate(RelogioNegocio::Hoje());
    estacao = new QSpinBox(this);
    estacao->setObjectName(QStringLiteral("estacao"));
    estacao->setRange(1, 999);
    estacao->setValue(1);
    f->addRow(QStringLiteral("Data do Caixa"), data_caixa);
    f->addRow(QStringLiteral("nº Caixa"), estacao);
    l->addLayout(f);
    caixas = gradeGerenciamento(this, "caixas", mCaixas_);
    movimentos = gradeGerenciamento(this, "movimentos", mMovimentos_);
    vendas = gradeGerenciamento(this, "vendas", mVendas_);
    l->addWidget(caixas);
    l->addWidget(movimentos);
    l->addWidget(vendas);
    ajustar = new QPushButton(QStringLiteral("Ajustar Turnos"), this);
    ajustar->setObjectName(QStringLiteral("abandonar"));
    l->addWidget(ajustar);
    // Connected after the starting values are set, so filling the fields runs no query; the call
    // at the end loads the three lists once.
    connect(data_caixa, &QDateEdit::dateChanged, this, &TFrmAjustaTurno::ListarCaixas);
    connect(estacao, qOverload<int>(&QSpinBox::valueChanged), this, &TFrmAjustaTurno::ListarCaixas);
    connect(ajustar, &QPushButton::clicked, this, &TFrmAjustaTurno::AjustarClick);
    ListarCaixas();
}

TFrmAjustaTurno::~TFrmAjustaTurno()
{
    // Cleared when it still names this window; if a newer one has taken the pointer, it stays.
    if (FrmAjustaTurno == this) FrmAjustaTurno = nullptr;
}

void TFrmAjustaTurno::ListarCaixas()
{
    // Date and station are read once for the three lists, so they all show the same day of the
    // same station.
    const QDate d = data_caixa->date();
    const int e = estacao->value();
    for (ModeloTurno* m : {mCaixas_, mMovimentos_, mVendas_}) m->Listar(db_, d, e);
}

void TFrmAjustaTurno::AjustarClick()
{
    // Off while the change and its message run, so a second click does not start it again. The
    // catch takes std::exception, so the line that turns the button back on is reached after such
    // a failure too.
    ajustar->setEnabled(false);
    try {
        AjustarTurnos(db_, data_caixa->date(), estacao->value());
        funcoes::Alerta(kTurnoCorrigido);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Erro ao corrigir o turno!\n") + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("os turnos do dia eram corrigidos"), QStringLiteral("eles foram corrigidos"),
             QStringLiteral("os turnos listados"), QStringLiteral("corrigir de novo"), {}}));
    }
    ajustar->setEnabled(true);
}

void TFrmAjustaTurno::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

TFrmGerenciamentodeCaixa::TFrmGerenciamentodeCaixa(QSqlDatabase db, QWidget* parent)
    : QWidget(parent, Qt::Window), db_(db)
{
    FrmGerenciamentodeCaixa = this;
    setObjectName(QStringLiteral("FrmGerenciamentodeCaixa"));
    setWindowTitle(QStringLiteral("Gerenciamento de Caixa"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(this);
    for (const char* t : {"Gerenciamento De Caixa: ", "Qualquer Procedimento efetuado nesse formulario é de ",
                          "Responsabilidade do Gerente!", "Selecione a Data para abrir ou Fechar o Caixa:"})
        l->addWidget(new QLabel(QString::fromUtf8(t), this));
    data = new QDateEdit(this);
    data->setObjectName(QStringLiteral("data"));
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setCalendarPopup(true);
    data->setDate(RelogioNegocio::Hoje());
    l->addWidget(data);
    auto* h = new QHBoxLayout;
    abrir = new QPushButton(QStringLiteral("&Abrir"), this);
    abrir->setObjectName(QStringLiteral("Abrir"));
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    ajustarTurnos = new QPushButton(QStringLiteral("Ajustar Turnos"), this);
    ajustarTurnos->setObjectName(QStringLiteral("abandonar"));
    h->addWidget(abrir);
    h->addWidget(cancelar);
    h->addWidget(ajustarTurnos);
    l->addLayout(h);
    // Taken after the last widget is in the layout, since the hint covers what the layout holds by
    // then.
    setFixedSize(sizeHint());
    connect(abrir, &QPushButton::clicked, this, &TFrmGerenciamentodeCaixa::AbrirClick);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(ajustarTurnos, &QPushButton::clicked, this, [this] {
        // An open window is reused, since a second one would take over FrmAjustaTurno. A new one
        // gets no parent, so it can outlive this window and is freed by its own closing.
        QWidget* w = FrmAjustaTurno ? static_cast<QWidget*>(FrmAjustaTurno) : new TFrmAjustaTurno(db_);
        // already open behind the main window: in front, what is typed next its own
        funcoes::TrazerAFrente(w);
    });
}

TFrmGerenciamentodeCaixa::~TFrmGerenciamentodeCaixa()
{
    if (FrmGerenciamentodeCaixa == this) FrmGerenciamentodeCaixa = nullptr;
}

// Several steps can end the click early: no manager, a No to the question, a refusal or a failure.
// The window closes when ReabrirDiaCaixa reports feito, after its messages have been shown in
// order.
void TFrmGerenciamentodeCaixa::AbrirClick()
{
    if (!UFuncoesUsuarios::VerficaUsuarioGerente()) {
        funcoes::Alerta(kSemGerenteReabertura);
        data->setFocus();
        return;
    }
    const QDate d = data->date();
    const int est = funcoes::NumeroEstacao();
    try {
        // The question comes before the posting, from a read of the day.
        bool abrirNovo = false;
        // This read takes no lock, and ReabrirDiaCaixa reads the day again. If a register appears
        // while the question is up, abrirNovo true is ignored and that register is reopened or
        // found open. If one disappears after this read, abrirNovo false opens nothing and this
        // window stays up without a message.
        if (LerDiaCaixa(db_, d, est).situacao == SituacaoDia::SemAbertura) {
            if (!funcoes::Pergunta(kPerguntaSemAbertura)) return;
            abrirNovo = true;
        }
        const ResultadoReabertura r = ReabrirDiaCaixa(db_, d, est, abrirNovo, UFuncoesUsuarios::sessao_gerente(),
                                                      Host().UsuarioId(), Host().UsuarioLogin());
        for (const QString& m : r.mensagens) funcoes::Alerta(m);
        if (r.feito) close();
    } catch (const ECaixa& e) {
        // The refusals of the rules, such as another day still open, carry the text to show, so
        // they bypass the wording for failed writes below.
        funcoes::Alerta(e.Message());
    } catch (const std::exception& e) {
        // a reopening that may stand is never told failed
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Erro ao abrir o caixa!\n") + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("o caixa de %1 era aberto").arg(d.toString(QStringLiteral("dd/MM/yyyy"))),
             QStringLiteral("ele foi aberto"), QStringLiteral("se o caixa desta estação está aberto e a data do caixa"),
             QStringLiteral("abrir de novo"), {}}));
    }
}

void TFrmGerenciamentodeCaixa::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter moves the focus on instead of confirming, so leaving the date does not reopen the day
    // by itself.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace UFuncoesCaixa
