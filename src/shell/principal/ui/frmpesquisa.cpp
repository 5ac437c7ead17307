/*
 * Runs a look-up dialog over a database query and hands back the record the user picked.
 * ExecutarPesquisa builds the query source and the form, runs it modally and reads the choice. In
 * the form, typed text becomes a statement through p_, abrir loads it into the model, and the grid
 * shows it through a sorting proxy. The simple form searches on each text change; the advanced one
 * adds a field selector and waits for a pause or F6.
 */
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/modal.h"
#include "shell/funcoes_sql.h"

#include "shell/mensagens.h"
#include "platform/exception.h"
#include "shell/ui/funcoes_grade.h"
#include "shell/ui/tgrade.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFontMetrics>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

FrmPesquisa::FrmPesquisa(TPesquisaDados& p, QWidget* parent) : QDialog(parent), p_(p)
{
    const ConfigPesquisa& c = p.Config();
    const bool avancada = c.tipo == TPesquisaDadosTipoPesquisa::pdAvancada;
    setObjectName(avancada ? QStringLiteral("FrmPesquisaAvancada") : QStringLiteral("FrmPesquisaSimples"));
    setWindowTitle(c.titulo);
    // Here comprimento is the width and largura the height; zero or a negative value takes 900 by
    // 560.
    resize(c.comprimento > 0 ? c.comprimento : 900, c.largura > 0 ? c.largura : 560);
    auto* l = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    if (avancada) {
        colunas_ = new QComboBox(this);
        colunas_->setObjectName(QStringLiteral("Colunas"));
        const QStringList e = p.Entradas();
        // Items keep the order of Entradas because Pesquisar passes the selected index, not the
        // caption, to Avancada. A missing or blank description falls back to the entry itself.
        for (int i = 0; i < e.size(); ++i)
            colunas_->addItem(i < c.descricoes.size() && !c.descricoes[i].trimmed().isEmpty() ? c.descricoes[i] : e[i]);
        h->addWidget(colunas_);
    }
    campo_ = new QLineEdit(this);
    campo_->setObjectName(QStringLiteral("Pesquisa"));
    h->addWidget(campo_, 1);
    l->addLayout(h);
    dados_ = new TGrade(this);
    dados_->setObjectName(QStringLiteral("GradeDados"));
    dados_->setAgrupamentoPermitido(false);   // a look-up grid: no grouping
    grade_ = dados_->view();
    grade_->setObjectName(QStringLiteral("Grade"));
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    modelo_ = new ModeloPesquisa(this);
    dados_->setModel(modelo_);
    // Rows in the statement's order until the user (or a stored layout) sorts a column.
    grade_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    dados_->proxy()->sort(-1);
    l->addWidget(dados_, 1);
    status_ = new QLabel(this);
    l->addWidget(status_);
    auto* b = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&Confirmar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    b->addStretch();
    b->addWidget(ok);
    b->addWidget(cancelar);
    l->addLayout(b);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grade_, &QTableView::doubleClicked, this, &QDialog::accept);
    if (avancada) {
        timer_ = new QTimer(this);
        // Each text change restarts the single shot, so the query runs once, a second after the
        // last one: changes at 0, 400 and 900 ms give one search at 1900 ms.
        timer_->setSingleShot(true);
        timer_->setInterval(1000);
        connect(timer_, &QTimer::timeout, this, [this] {
            if (campo_->text().trimmed().isEmpty()) abrir(p_.Vazia());
            else Pesquisar();
        });
        connect(campo_, &QLineEdit::textChanged, timer_, qOverload<>(&QTimer::start));
        auto* f6 = new QAction(this);
        f6->setShortcut(Qt::Key_F6);
        connect(f6, &QAction::triggered, this, &FrmPesquisa::Pesquisar);
        addAction(f6);
    } else {
        connect(campo_, &QLineEdit::textChanged, this, &FrmPesquisa::Pesquisar);
    }
    campo_->installEventFilter(this);
    // Run before the layout is restored, since the grid has no columns to apply it to until a
    // statement has been opened.
    abrir(p_.Vazia());
    // The grid's stored layout, per storage name (the same look-up opened from two forms keeps two).
    funcoes::RestauraConfiguracoesGrid(*dados_, NomeLayout(), true);
    campo_->setFocus();
}

// The key under which the layout is stored; constructor and done must use the same one. With the
// name X it is PAX_grid for the advanced form and PSX for the simple one; without a name the table
// stands in.
QString FrmPesquisa::NomeLayout() const
{
    const ConfigPesquisa& c = p_.Config();
    const bool avancada = c.tipo == TPesquisaDadosTipoPesquisa::pdAvancada;
    const QString nome = c.nome.isEmpty() ? c.tabela : c.nome;
    return (avancada ? QStringLiteral("PA") : QStringLiteral("PS")) + nome + (avancada ? QStringLiteral("_grid") : QString());
}

// Accept and reject both end here, so the layout is saved on cancel too.
void FrmPesquisa::done(int r)
{
    funcoes::GravaConfiguracoesGrid(*dados_, NomeLayout(), true);
    QDialog::done(r);
}

// Loads a statement and dresses the grid for it. On an exception the user gets a message and the
// column setup below is skipped.
void FrmPesquisa::abrir(const TPesquisaDados::Consulta& c)
{
    try {
        modelo_->Abrir(p_.Conexao(), c);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    // The grid learns its columns from the model when they change (the first statement sets them).
    const bool colunasNovas = modelo_->columnCount() != colunasGrade_;
    if (colunasNovas) {
        colunasGrade_ = modelo_->columnCount();
        dados_->setModel(modelo_);
    }
    const ConfigPesquisa& cfg = p_.Config();
    const int campos = modelo_->columnCount();
    const QSqlRecord registro = modelo_->record();
    if (colunasNovas) {
        // A text column without a configured width is as wide as its declared size (up to 50
        // characters), so names are not cut at the grid's default width; a stored layout still wins.
        const QFontMetrics fm = grade_->fontMetrics();
        for (int i = 0; i < campos; ++i) {
            if (i < cfg.tamanhos.size() && cfg.tamanhos[i] > 0) continue;
            const QSqlField f = registro.field(i);
            if (f.metaType().id() != QMetaType::QString || f.length() <= 0) continue;
            // About two thirds of an M per character plus 12 pixels. With an M of 12 pixels, a
            // field of 30 gives 8 * 30 + 12 = 252, and one of 200 is capped at 50 characters, 412.
            // The column is only ever widened.
            const int w = fm.horizontalAdvance(QLatin1Char('M')) * 2 / 3 * std::min(f.length(), 50) + 12;
            if (w > grade_->columnWidth(i)) grade_->setColumnWidth(i, w);
        }
    }
    // Fields past numeroColunas are hidden, not dropped: with 8 fields and a value of 3, columns 3
    // to 7 disappear from view but remain in the record Escolhido returns. A value outside 1 to
    // the field count shows them all.
    const int n = cfg.numeroColunas >= 1 && cfg.numeroColunas <= campos ? cfg.numeroColunas : campos;
    for (int i = 0; i < campos; ++i) {
        grade_->setColumnHidden(i, i >= n);
        // The column keeps the field's name as its own (the stored layout finds it by that name).
        modelo_->setHeaderData(i, Qt::Horizontal, registro.fieldName(i), Qt::UserRole);
        if (i < cfg.descricoes.size() && !cfg.descricoes[i].trimmed().isEmpty())
            modelo_->setHeaderData(i, Qt::Horizontal, cfg.descricoes[i]);
        if (i < cfg.tamanhos.size() && cfg.tamanhos[i] > 0) grade_->setColumnWidth(i, cfg.tamanhos[i] * 4);
    }
    if (modelo_->rowCount() > 0) grade_->selectRow(0);
}

void FrmPesquisa::Pesquisar()
{
    // The selector exists only in the advanced form, so its absence marks the simple one.
    if (!colunas_) {
        abrir(p_.Simples(campo_->text()));
        return;
    }
    // F6 may come while the pause is still running; without this stop the same search would run
    // again when it ends.
    if (timer_) timer_->stop();
    const TPesquisaDados::Consulta c = p_.Avancada(colunas_->currentIndex(), campo_->text());
    if (!c.erro.isEmpty()) {
        funcoes::Alerta(c.erro);
        abrir(c);
        campo_->setFocus();
        return;
    }
    abrir(c);
    status_->setText(QStringLiteral("Total de registros: %1").arg(modelo_->rowCount()));
}

std::optional<QSqlRecord> FrmPesquisa::Escolhido() const
{
    // The grid may be sorted, so the current index is translated to the model's row before the
    // record is read.
    const int linha = dados_->linhaDaFonte(grade_->currentIndex());
    if (linha < 0) return std::nullopt;
    const QSqlRecord r = modelo_->record(linha);
    QString chave = p_.Config().chave;
    // The key may be qualified, but record fields carry bare names: a.codigo is looked up as
    // codigo.
    if (chave.contains(QLatin1Char('.'))) chave = chave.mid(chave.indexOf(QLatin1Char('.')) + 1);
    // A configured key that is absent or null in the row counts as no choice; with no key
    // configured, whatever row is current is accepted.
    if (!chave.isEmpty() && (r.indexOf(chave) < 0 || r.value(chave).isNull())) return std::nullopt;
    return r;
}

// Lets the user move through the results without leaving the search field.
bool FrmPesquisa::eventFilter(QObject* o, QEvent* e)
{
    if (o == campo_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int linhas = modelo_->rowCount();
        int atual = grade_->currentIndex().row();
        if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) {
            if (linhas == 0) return true;
            // Ctrl jumps to the last or first row. Otherwise the step is clamped: with no current
            // row (-1), Down gives 0 and Up gives -2, held at 0.
            if (k->modifiers() & Qt::ControlModifier) atual = k->key() == Qt::Key_Down ? linhas - 1 : 0;
            else atual = std::clamp(atual + (k->key() == Qt::Key_Down ? 1 : -1), 0, linhas - 1);
            grade_->selectRow(atual);
            return true;
        }
        // Enter moves the focus on and is consumed, so it doesn't reach the dialog and press its
        // default button.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// An empty result means either a cancelled dialog or a confirmation without a usable row. An
// invalid connection throws before any window appears.
std::optional<QSqlRecord> ExecutarPesquisa(QSqlDatabase db, const ConfigPesquisa& c, QWidget* parent, bool digitada)
{
    if (!db.isValid()) throw Exception(QStringLiteral("Propriedade Connection Não Definida !"));
    // Declared before the form, which keeps using it, so that it is destroyed after it.
    TPesquisaDados p(db, c);
    FrmPesquisa f(p, parent);
    if ((digitada ? funcoes::ExecutarModalDigitado(f) : f.exec()) != QDialog::Accepted) return std::nullopt;
    return f.Escolhido();
}

}  // namespace shell
