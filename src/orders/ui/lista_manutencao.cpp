/*
 * Builds the list window and drives its reloads. A derived class adds its buttons with Botao, may
 * call Lembrar, then calls Iniciar, which connects the signals and makes the first Carregar. From
 * then on a changed date or a clicked filter calls Carregar again, De and Ate give the period as
 * optional bounds, and Preencher puts rows in the list and has the buttons updated. Keys reach
 * Tecla through the preview, and both served keys and clicked buttons end in Retomar.
 */
#include "orders/ui/lista_manutencao.h"

#include "orders/ui/grade_rascunho.h"
#include "platform/settings.h"
#include "shell/ui/janela_mdi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders::ui {

// No reload is connected here: Carregar and AtualizarBotoes are pure virtual, and the derived
// object does not exist until this constructor has returned.
ListaManutencao::ListaManutencao(const QStringList& filtros, const QStringList& colunas, const QDate& hoje, QWidget* parent)
    : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    barra_ = new QHBoxLayout;
    auto* periodo = new QGroupBox(QStringLiteral("Periodo de trabalho"), this);
    auto* hp = new QHBoxLayout(periodo);
    ini = new QDateEdit(periodo);
    fim = new QDateEdit(periodo);
    for (QDateEdit* d : {ini, fim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // Qt shows this text in place of the minimum date, so 01/01/1900 looks blank and De and
        // Ate read it as no bound. It has to be a space because an empty string turns the feature
        // off.
        d->setSpecialValueText(QStringLiteral(" "));
        d->setMinimumDate(QDate(1900, 1, 1));
        hp->addWidget(d);
    }
    // With hoje at 20/03 the period opens as 05/03 to 20/03.
    ini->setDate(hoje.addDays(-15));
    fim->setDate(hoje);
    auto* caixaFiltro = new QGroupBox(QStringLiteral("Filtrar"), this);
    auto* hf = new QHBoxLayout(caixaFiltro);
    filtro = new QButtonGroup(caixaFiltro);
    for (int i = 0; i < filtros.size(); ++i) {
        auto* b = new QRadioButton(filtros[i], caixaFiltro);
        b->setFocusPolicy(Qt::NoFocus);
        // The id is the position in filtros, and Lembrar stores that id, so reordering filtros
        // changes what a saved choice selects.
        filtro->addButton(b, i);
        hf->addWidget(b);
    }
    // Needs at least one entry in filtros, since button(0) is null for an empty group.
    filtro->button(0)->setChecked(true);
    auto* topo = new QHBoxLayout;
    topo->addLayout(barra_);
    topo->addStretch();
    topo->addWidget(periodo);
    topo->addWidget(caixaFiltro);
    v->addLayout(topo);
    lista = new QTableWidget(0, int(colunas.size()), this);
    lista->setHorizontalHeaderLabels(colunas);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->verticalHeader()->hide();
    v->addWidget(lista, 1);
    previa_ = new PreviaTeclas(this, [this](QKeyEvent* e) {
        const bool servida = Tecla(e);
        if (servida) Retomar();
        return servida;
    });
    resize(1366, 700);
}

// The button takes no focus, so a click leaves the keys where they were. It must be created before
// Iniciar, which connects Retomar only to the buttons collected by then.
QPushButton* ListaManutencao::Botao(const QString& texto)
{
    auto* b = new QPushButton(texto, this);
    b->setFocusPolicy(Qt::NoFocus);
    barra_->addWidget(b);
    botoes_.push_back(b);
    return b;
}

void ListaManutencao::Iniciar()
{
    connect(ini, &QDateEdit::dateChanged, this, [this] { Carregar(); });
    connect(fim, &QDateEdit::dateChanged, this, [this] { Carregar(); });
    // idClicked answers the user's clicks only, so the setChecked in Lembrar does not cause a
    // load.
    connect(filtro, &QButtonGroup::idClicked, this, [this] { Carregar(); });
    connect(lista, &QTableWidget::currentCellChanged, this, [this] { AtualizarBotoes(); });
    // connected after the window's own commands, so that it runs once they have
    for (QPushButton* b : botoes_) connect(b, &QPushButton::clicked, this, [this] { Retomar(); });
    Carregar();
}

void ListaManutencao::Lembrar(const QString& nome)
{
    lembrar_ = nome;
    // The default -1, like a stored id that no longer exists, matches no button and leaves the
    // first filter checked.
    const int f = platform::Settings::value(nome, QStringLiteral("filtro.ItemIndex"), -1).toInt();
    if (QAbstractButton* b = filtro->button(f)) b->setChecked(true);
    const QByteArray g = platform::Settings::value(nome, QStringLiteral("janela")).toByteArray();
    if (!g.isEmpty()) restoreGeometry(g);
    RestaurarLarguras(*lista, nome);
    connect(filtro, &QButtonGroup::idClicked, this,
            [this](int id) { platform::Settings::setValue(lembrar_, QStringLiteral("filtro.ItemIndex"), id); });
}

void ListaManutencao::guardar() const
{
    if (lembrar_.isEmpty()) return;
    platform::Settings::setValue(lembrar_, QStringLiteral("janela"), saveGeometry());
    GuardarLarguras(*lista, lembrar_);
}

void ListaManutencao::closeEvent(QCloseEvent* e)
{
    guardar();
    QWidget::closeEvent(e);
}

void ListaManutencao::Retomar()
{
    // Queued with this as context, so the call is dropped if the command destroyed the window. A
    // command's dialog runs its own event loop and may deliver the call early, hence the test for
    // an active modal or popup.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
            // a command that brought another child window in front (the entry screen): what is typed
            // next is that window's
            if (QMdiSubWindow* janela = funcoes::JanelaMdiDe(this);
                janela && janela->mdiArea() && janela->mdiArea()->activeSubWindow() != janela)
                return;
            activateWindow();
            // Focus already inside the window stays there, so someone typing in a date field is
            // not moved to the list.
            if (QWidget* f = QApplication::focusWidget(); !f || (f != this && !isAncestorOf(f))) lista->setFocus();
        },
        Qt::QueuedConnection);
}

std::optional<QDate> ListaManutencao::De() const
{
    return ini->date() == ini->minimumDate() ? std::nullopt : std::optional<QDate>(ini->date());
}

std::optional<QDate> ListaManutencao::Ate() const
{
    return fim->date() == fim->minimumDate() ? std::nullopt : std::optional<QDate>(fim->date());
}

// estados needs an entry for each row, as it is indexed unchecked; texts beyond the last column
// are ignored.
void ListaManutencao::Preencher(const std::vector<QStringList>& linhas, const std::vector<QString>& estados)
{
    lista->setRowCount(int(linhas.size()));
    for (int r = 0; r < int(linhas.size()); ++r) {
        const bool fin = estados[size_t(r)] == QLatin1String("S"), aberto = estados[size_t(r)] == QLatin1String("N");
        for (int col = 0; col < linhas[size_t(r)].size() && col < lista->columnCount(); ++col) {
            auto* it = new QTableWidgetItem(linhas[size_t(r)][col]);
            if (fin || aberto) {
                it->setBackground(fin ? QColor(192, 220, 192) : QColor(255, 128, 128));
                it->setForeground(fin ? QColor(Qt::black) : QColor(Qt::white));
                QFont f = it->font();
                f.setBold(true);
                it->setFont(f);
            }
            lista->setItem(r, col, it);
        }
    }
    if (!linhas.empty()) lista->setCurrentCell(int(linhas.size()) - 1, 0);
    // Called directly because currentCellChanged stays silent when the cursor does not move, as
    // when five rows are reloaded as five and it is already on row 4.
    AtualizarBotoes();
}

QString SimNao(const QString& valor)
{
    if (valor == QLatin1String("S")) return QStringLiteral("Sim");
    if (valor == QLatin1String("N")) return QStringLiteral("Não");
    return valor;
}

}  // namespace orders::ui
