/*
 * Runs the hotel's reservation windows: a calendar of rooms by nights, the dialog that makes or
 * cancels a reservation, and the transfer of a stay to another room. The calendar loads a period
 * into dados_ and paints one cell per room and night; a click is turned back into a room and a
 * date through that same dados_, and the grid is read again afterwards. The dialogs leave the
 * writing to the hotel functions, whose exceptions become warnings while the dialog stays open.
 * The last function puts the calendar in the shell's form registry and connects it to the stay and
 * sale windows.
 */
#include "orders/ui/frm_reservas.h"

#include "cash/funcoes_caixa.h"
#include "orders/comum/origem_venda.h"
#include "orders/ui/frm_apartamentos.h"
#include "orders/ui/grade_rascunho.h"
#include "orders/ui/uma_vez.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/modal.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/ui/letras_da_janela.h"
#include "platform/data_digitada.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

// the map's colours, so a reserved room reads the same on the board and in the legend
QColor CorPintura(hotel::Pintura p)
{
    // Livre leaves the switch instead of returning, so a value outside the enumeration also gets
    // the free colour.
    switch (p) {
    case hotel::Pintura::Ocupado: return CorEstadoQuarto(hotel::kOcupada);
    case hotel::Pintura::Reservado: return CorEstadoQuarto(hotel::kReservado);
    case hotel::Pintura::Livre: break;
    }
    return CorEstadoQuarto(hotel::kLivre);
}

// Gives the text for the cells, their tooltips and the legend, so the three agree.
QString NomePintura(hotel::Pintura p)
{
    switch (p) {
    case hotel::Pintura::Ocupado: return QStringLiteral("Ocupado");
    case hotel::Pintura::Reservado: return QStringLiteral("Reservado");
    case hotel::Pintura::Livre: break;
    }
    return QStringLiteral("Livre");
}

// A click puts the cursor inside a part of the date without selecting it, and then no digit typed
// there fits: the part clicked (day, month or year) is selected, so the date is typed over it.
class SelecaoAoClicar : public QObject {
public:
    // The filter is a child of the date edit and goes away with it, so d_ does not outlive its
    // target.
    explicit SelecaoAoClicar(QDateEdit* d) : QObject(d), d_(d) {}
    // Acts on the release, when the press has already placed the cursor, and returns false so that
    // the line edit still handles the event itself.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* l = qobject_cast<QLineEdit*>(o);
            // A selection made by dragging or double-clicking is left as the user made it.
            if (l && !l->hasSelectedText()) {
                const int pos = l->cursorPosition();
                // Positions follow dd/MM/yyyy: in 25/12/2030, 0 to 2 touch the day, 3 to 5 the
                // month and 6 onwards the year. Another display format would need other limits.
                d_->setSelectedSection(pos <= 2   ? QDateTimeEdit::DaySection
                                       : pos <= 5 ? QDateTimeEdit::MonthSection
                                                  : QDateTimeEdit::YearSection);
            }
        }
        return false;
    }

private:
    QDateEdit* d_;
};

QDateEdit* NovaData(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    // The clicks reach the line edit inside the date edit, so the filter is installed there and
    // not on the date edit.
    if (auto* l = d->findChild<QLineEdit*>()) l->installEventFilter(new SelecaoAoClicar(d));
    platform::DigitacaoDeData(d);
    return d;
}

// Night cells carry their painting in Qt::UserRole; the selected one is drawn lighter with its
// state's name so the desk reads what it is about to open.
class PinturaNoite : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the whole cell without the base class; the two pixels left white on each side separate
    // neighbouring nights.
    void paint(QPainter* g, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const auto p = static_cast<hotel::Pintura>(i.data(Qt::UserRole).toInt());
        const bool selecionada = o.state & QStyle::State_Selected;
        g->save();
        g->fillRect(o.rect, Qt::white);
        QColor c = CorPintura(p);
        // Selection replaces the state's colour, so on the selected cell only the name still tells
        // the state.
        if (selecionada) c = QColor(148, 199, 255);
        g->fillRect(o.rect.adjusted(2, 2, -2, -2), c);
        QFont f = o.font;
        f.setBold(selecionada);
        g->setFont(f);
        g->setPen(selecionada ? Qt::black : Qt::white);
        g->drawText(o.rect, Qt::AlignCenter, NomePintura(p));
        g->restore();
    }
};

}  // namespace

// ---- the reservation dialog ----

FrmReservaApartamento::FrmReservaApartamento(QSqlDatabase db, const hotel::QuartoCalendario& quarto, const QDate& noite,
                                             Servicos s, QWidget* parent)
    : QDialog(parent), db_(db), numero_(quarto.numero), s_(std::move(s))
{
    setObjectName(QStringLiteral("FrmReservaApartamentos"));
    setWindowTitle(QStringLiteral("Reservar Apartamento"));
    // Fills in the usual customer search when the caller gave none, so PesquisarCliente() can call
    // it without a test.
    if (!s_.pesquisarCliente) s_.pesquisarCliente = [this](QWidget* pai) { return orders::ui::PesquisarCliente(db_, pai, false); };
    auto* raiz = new QVBoxLayout(this);
    lblApartamento = new QLabel(QStringLiteral("%1 - %2").arg(quarto.numero).arg(quarto.nome), this);
    lblApartamento->setObjectName(QStringLiteral("lblApartamento"));
    QFont grande = lblApartamento->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    lblApartamento->setFont(grande);
    raiz->addWidget(lblApartamento);

    auto* periodo = new QGroupBox(QStringLiteral("Período Reserva"), this);
    auto* lp = new QHBoxLayout(periodo);
    de = NovaData(this, "de");
    ate = NovaData(this, "ate");
    lp->addWidget(new QLabel(QStringLiteral("De"), this));
    lp->addWidget(de);
    lp->addWidget(new QLabel(QStringLiteral("Até"), this));
    lp->addWidget(ate);
    raiz->addWidget(periodo);

    auto* hospede = new QGroupBox(QStringLiteral("Dados do Hospede"), this);
    auto* lh = new QFormLayout(hospede);
    auto* linhaCodigo = new QHBoxLayout;
    codigoCliente = new QLineEdit(this);
    codigoCliente->setObjectName(QStringLiteral("codigo_cliente"));
    auto* reticencias = new QToolButton(this);
    reticencias->setText(QStringLiteral("..."));
    reticencias->setToolTip(QStringLiteral("[F6] Pesquisar cliente"));
    // the search is F6's by key: Tab goes from the guest's code on to the amount paid
    reticencias->setFocusPolicy(Qt::NoFocus);
    connect(reticencias, &QToolButton::clicked, this, &FrmReservaApartamento::PesquisarCliente);
    linhaCodigo->addWidget(codigoCliente);
    linhaCodigo->addWidget(reticencias);
    lh->addRow(QStringLiteral("Código"), linhaCodigo);
    nomeCliente = new QLabel(this);
    nomeCliente->setObjectName(QStringLiteral("nome_cliente"));
    lh->addRow(QStringLiteral("Cliente"), nomeCliente);
    adiantamento = new funcoes::EditorValor(QStringLiteral("adiantamento"), this);
    adiantamento->DefinirRotulo(QStringLiteral("Valor Pago Adiantado"));
    lh->addRow(QStringLiteral("Valor Pago Adiantado"), adiantamento);
    auto* forma = new QGroupBox(QStringLiteral("Forma de Pagto do Adiantamento"), this);
    auto* lf = new QHBoxLayout(forma);
    dinheiro = new QRadioButton(QStringLiteral("Dinheiro"), forma);
    deposito = new QRadioButton(QStringLiteral("Deposito"), forma);
    cartao = new QRadioButton(QStringLiteral("Cartão"), forma);
    // Radio buttons under one parent exclude each other, so starting with one checked means a form
    // of payment is chosen from the beginning.
    dinheiro->setChecked(true);
    lf->addWidget(dinheiro);
    lf->addWidget(deposito);
    lf->addWidget(cartao);
    lh->addRow(forma);
    raiz->addWidget(hospede);

    auto* botoes = new QHBoxLayout;
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    confirmar = new QPushButton(QStringLiteral("&Confirmar Reserva"), this);
    confirmar->setObjectName(QStringLiteral("Confirmar"));
    excluir = new QPushButton(QStringLiteral("Excluir Reserva"), this);
    excluir->setObjectName(QStringLiteral("BtnExcluirReserva"));
    for (QPushButton* b : {excluir, cancelar, confirmar}) {
        // An auto-default button with the focus would take Enter as a click; here Enter is meant
        // to move to the next field.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmar, &QPushButton::clicked, this, &FrmReservaApartamento::Confirmar);
    connect(excluir, &QPushButton::clicked, this, &FrmReservaApartamento::ExcluirReserva);
    connect(codigoCliente, &QLineEdit::editingFinished, this, [this] { clienteDigitado(); });
    // "&Confirmar Reserva" and "C&ancelar" answer their letters from any field, never typed into it
    funcoes::LetrasDaJanela(this);

    excluir->hide();
    // The night opened decides the dialog's mode: an existing reservation can only be cancelled, a
    // night within a stay is only shown, and any other night starts a new reservation.
    reserva_ = hotel::ReservaDaNoite(db_, numero_, noite);
    if (reserva_) {
        de->setDate(reserva_->de);
        ate->setDate(reserva_->ate);
        codigoCliente->setText(QString::number(reserva_->cliente));
        nomeCliente->setText(reserva_->nomeCliente);
        // No advance shows as an empty field rather than as zero.
        adiantamento->setText(reserva_->credito > Currency() ? reserva_->credito.toStringBR() : QString());
        adiantamento->setEnabled(false);
        codigoCliente->setEnabled(false);
        de->setEnabled(false);
        ate->setEnabled(false);
        excluir->show();
        // Hiding the button also closes the way through Confirmar(), which does nothing while it
        // is hidden.
        confirmar->hide();
    } else if (quarto.status == hotel::kOcupada && quarto.entrada.isValid() && quarto.saida.isValid() &&
               noite >= quarto.entrada && noite <= quarto.saida) {
        // Both ends of the stay count: with entry on the 10th and exit on the 12th, the nights of
        // the 10th, 11th and 12th come here. The stay is read for its guest and credit, while the
        // dates come from the calendar's room.
        const auto estadia = hotel::LerEstadia(db_, numero_);
        de->setDate(quarto.entrada);
        ate->setDate(quarto.saida);
        if (estadia) {
            // A stay without a customer code, held as 0, leaves the field empty.
            codigoCliente->setText(estadia->codigoCliente ? QString::number(estadia->codigoCliente) : QString());
            nomeCliente->setText(estadia->nomeCliente);
            adiantamento->setText(estadia->credito.toStringBR());
        }
        // Nothing can be changed for a stay from here, and the delete button remains hidden
        // because there is no reservation to cancel.
        for (QWidget* w : std::initializer_list<QWidget*>{de, ate, confirmar, codigoCliente, adiantamento})
            w->setEnabled(false);
    } else {
        // Proposes one night: clicking the 10th gives the 10th to the 11th.
        de->setDate(noite);
        ate->setDate(noite.addDays(1));
    }
    resize(560, 380);
}

// Looks the typed code up and shows the guest's name, returning true only when the customer was
// found. It runs on leaving the field, after a search and once more before a reservation is
// written.
bool FrmReservaApartamento::clienteDigitado()
{
    const QString t = codigoCliente->text().trimmed();
    // An empty code is no error while the user moves between fields; confirmarReserva() has its
    // own message for it.
    if (t.isEmpty()) {
        nomeCliente->clear();
        return false;
    }
    bool ok = false;
    const int c = t.toInt(&ok);
    // Text that is not a whole number skips the database and ends in the same "not found" answer.
    const auto nome = ok ? hotel::NomeCliente(db_, c) : std::nullopt;
    if (!nome) {
        // Removes the previous guest's name, which would otherwise stand beside a code it does not
        // belong to.
        nomeCliente->clear();
        funcoes::Aviso(QStringLiteral("Código não encontrado!"));
        codigoCliente->setFocus();
        codigoCliente->selectAll();
        return false;
    }
    nomeCliente->setText(*nome);
    return true;
}

void FrmReservaApartamento::PesquisarCliente()
{
    // F6 reaches the dialog even when the code is disabled, so a reservation or stay on display
    // must not have its guest replaced here.
    if (!codigoCliente->isEnabled()) return;
    const auto c = s_.pesquisarCliente(this);
    if (!c) return;
    codigoCliente->setText(*c);
    // Setting the text by program does not emit editingFinished, so the lookup is called directly.
    clienteDigitado();
}

void FrmReservaApartamento::Confirmar()
{
    // The slot can be reached by other ways than a click, so a hidden button is checked for here
    // too.
    if (!confirmar->isVisible()) return;
    UmaVez(confirmar, [this] { confirmarReserva(); });
}

// Checks the guest, then the amount, and only then writes; each refusal returns with the dialog
// open and its fields as typed.
void FrmReservaApartamento::confirmarReserva()
{
    if (codigoCliente->text().trimmed().isEmpty()) {
        funcoes::Aviso(QStringLiteral("Informe o Hospede que deseja Reservar o apartamento!"));
        codigoCliente->setFocus();
        return;
    }
    // Looks the code up again in case it changed since the last check. This also refreshes the
    // name copied below and assures that the later toInt() succeeds.
    if (!clienteDigitado()) return;
    hotel::PedidoReserva p;
    p.apartamento = numero_;
    p.cliente = codigoCliente->text().trimmed().toInt();
    p.nomeCliente = nomeCliente->text();
    p.de = de->date();
    p.ate = ate->date();
    // Has to pass before Valor() is read, so that an amount the check refuses does not go into the
    // request.
    if (!funcoes::ConferirValores({adiantamento})) return;
    p.adiantamento = adiantamento->Valor();
    // Cash is what remains when neither of the other two is checked.
    p.forma = cartao->isChecked()     ? hotel::FormaAdiantamento::Cartao
              : deposito->isChecked() ? hotel::FormaAdiantamento::Deposito
                                      : hotel::FormaAdiantamento::Dinheiro;
    try {
        hotel::Reservar(db_, p, s_.turno);
    } catch (const std::exception& x) {
        // a reservation that may stand is never told failed: confirmed again, its advance would be taken twice
        funcoes::Aviso(funcoes::MensagemFalhaGravacao(
            x, QString::fromUtf8(x.what()),
            {QStringLiteral("a reserva era gravada"), QStringLiteral("ela foi feita"),
             QStringLiteral("o calendário do apartamento, o crédito do hóspede e o caixa"), QStringLiteral("reservar de novo"),
             QStringLiteral("Os dados digitados continuam na tela.")}));
        return;
    }
    // reserved: the advance is not there to be taken a second time
    adiantamento->DefinirValor(Currency());
    // Tests the request's copy, because the field itself has just been set to zero.
    if (p.adiantamento > Currency())
        funcoes::Aviso(QStringLiteral("O Valor de Adiantamento foi Gerado como Credito para o Hospede Selecionado!"));
    funcoes::Aviso(QStringLiteral("Reserva Efetuada com Sucesso!"));
    accept();
}

void FrmReservaApartamento::ExcluirReserva()
{
    // Only a dialog opened on an existing reservation has reserva_ filled, and everything below
    // dereferences it.
    if (!reserva_ || !excluir->isVisible()) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja cancelar a reserva do apartamento de %1 a %2?")
                               .arg(reserva_->de.toString(QStringLiteral("dd/MM/yyyy")),
                                    reserva_->ate.toString(QStringLiteral("dd/MM/yyyy")))))
        return;
    // the advance comes back off the guest's credit only when the desk says so
    const bool estornar =
        reserva_->credito > Currency() &&
        funcoes::Pergunta(QStringLiteral("Estornar o adiantamento de %1 do crédito do hóspede?").arg(reserva_->credito.toStringBR()));
    int noites = 0;
    Currency estornado;
    try {
        // Returns the number of nights removed and puts the amount taken back into estornado; both
        // are needed to choose the messages below.
        noites = hotel::CancelarReserva(db_, *reserva_, estornar, &estornado);
    } catch (const std::exception& x) {
        funcoes::Aviso(funcoes::MensagemFalhaGravacao(
            x, QString::fromUtf8(x.what()),
            {QStringLiteral("a reserva era cancelada"), QStringLiteral("ela foi cancelada"),
             QStringLiteral("o calendário do apartamento e o crédito do hóspede"), QStringLiteral("cancelar de novo"), {}}));
        return;
    }
    if (noites == 0) {
        // another station's dialog got there first: nothing removed here, no credit given back
        funcoes::Aviso(QStringLiteral("A reserva já havia sido cancelada em outra estação."));
        accept();
        return;
    }
    // Goes by the amount really taken back, not by the answer given: a yes with nothing reversed
    // shows no credit message.
    if (estornado > Currency())
        funcoes::Aviso(QStringLiteral("O Valor de Adiantamento foi Extornado da conta do Hospede Selecionado!"));
    funcoes::Aviso(QStringLiteral("Reserva Cancelada com Sucesso!"));
    accept();
}

void FrmReservaApartamento::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F6) return PesquisarCliente();
    // Taken before QDialog sees it, whose own handling of Enter looks for a default button to
    // press. Escape still goes to the base class and closes the dialog.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- the calendar ----

FrmControleReservas::FrmControleReservas(QSqlDatabase db, Servicos s, QWidget* parent)
    : QWidget(parent), db_(db), s_(std::move(s))
{
    setObjectName(QStringLiteral("FrmControleReservas"));
    setWindowTitle(QStringLiteral("Mapa de Reservas"));
    // A caller may supply its own date; otherwise the calendar starts from the business clock.
    if (!s_.hoje) s_.hoje = [] { return UFuncoesCaixa::RelogioNegocio::Hoje(); };
    if (!s_.abrirReserva)
        s_.abrirReserva = [this](const hotel::QuartoCalendario& q, const QDate& noite) {
            FrmReservaApartamento::Servicos sr;
            // Only the shift is passed on, as Reservar() needs it; the dialog fills in the
            // customer search by itself.
            sr.turno = UFuncoesCaixa::vTurno;
            FrmReservaApartamento d(db_, q, noite, sr, this);
            // opened by a night of the calendar: what is typed right behind it is the reservation's
            funcoes::ExecutarModalDigitado(d);
        };
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* periodo = new QGroupBox(QStringLiteral("Período"), this);
    auto* lp = new QHBoxLayout(periodo);
    de = NovaData(this, "de");
    ate = NovaData(this, "ate");
    lp->addWidget(new QLabel(QStringLiteral("De"), this));
    lp->addWidget(de);
    lp->addWidget(new QLabel(QStringLiteral("Até"), this));
    lp->addWidget(ate);
    topo->addWidget(periodo);
    auto* legenda = new QGroupBox(QStringLiteral("Legenda"), this);
    auto* ll = new QHBoxLayout(legenda);
    // Uses the same colour and name functions as the cells, so the legend cannot drift from the
    // grid.
    for (hotel::Pintura p : {hotel::Pintura::Livre, hotel::Pintura::Ocupado, hotel::Pintura::Reservado}) {
        QPixmap px(26, 26);
        px.fill(CorPintura(p));
        auto* caixa = new QVBoxLayout;
        auto* figura = new QLabel(this);
        figura->setPixmap(px);
        auto* texto = new QLabel(NomePintura(p), this);
        texto->setStyleSheet(QStringLiteral("color: %1;").arg(CorPintura(p).name()));
        caixa->addWidget(figura, 0, Qt::AlignHCenter);
        caixa->addWidget(texto, 0, Qt::AlignHCenter);
        ll->addLayout(caixa);
    }
    topo->addWidget(legenda);
    topo->addStretch();
    raiz->addLayout(topo);
    grade = new QTableWidget(this);
    grade->setObjectName(QStringLiteral("CalendarGrid"));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setItemDelegate(new PinturaNoite(grade));
    grade->verticalHeader()->setDefaultSectionSize(64);
    grade->verticalHeader()->setMinimumWidth(100);
    grade->horizontalHeader()->setDefaultSectionSize(80);
    QFont titulo = grade->horizontalHeader()->font();
    titulo.setBold(true);
    grade->horizontalHeader()->setFont(titulo);
    grade->verticalHeader()->setFont(titulo);
    raiz->addWidget(grade, 1);
    connect(grade, &QTableWidget::cellClicked, this, &FrmControleReservas::ClicarNoite);
    connect(grade->verticalHeader(), &QHeaderView::sectionClicked, this, &FrmControleReservas::ClicarQuarto);

    const QDate hoje = s_.hoje();
    // Starts at yesterday and shows eleven nights: on the 10th the grid runs from the 9th to the
    // 19th.
    de->setDate(hoje.addDays(-1));
    ate->setDate(hoje.addDays(9));
    // Records the period about to be drawn, so that merely passing through the date fields does
    // not read the calendar again.
    periodoTratado_ = {de->date(), ate->date()};
    const auto mudou = [this](QDateEdit* d) {
        // The date edits finish editing at every loss of the focus, also to the box a warning shows
        // and back: only a period changed since the one drawn or refused is handled, so that a
        // period refused is told once and not again each time the focus goes by.
        const std::pair<QDate, QDate> periodo{de->date(), ate->date()};
        if (periodo == periodoTratado_) return;
        // Stored before the checks, so that a refused period counts as handled too.
        periodoTratado_ = periodo;
        if (!d->date().isValid()) {
            funcoes::Aviso(QStringLiteral("Informe Uma Data Válida!"));
            d->setFocus();
            return;
        }
        Desenhar();
    };
    connect(de, &QDateEdit::editingFinished, this, [this, mudou] { mudou(de); });
    connect(ate, &QDateEdit::editingFinished, this, [this, mudou] { mudou(ate); });
    resize(1300, 700);
    Desenhar();
}

// Reads the period and rebuilds the whole grid. When the dates are refused or the read fails it
// returns before touching the grid, so the cells and dados_ still describe the last period drawn.
void FrmControleReservas::Desenhar()
{
    const QDate d0 = de->date(), d1 = ate->date();
    if (!d0.isValid() || !d1.isValid()) return;
    if (d1 < d0) {
        funcoes::Aviso(QStringLiteral("A data \"Até\" deve ser igual ou posterior à data \"De\"."));
        return;
    }
    try {
        dados_ = hotel::LerCalendario(db_, d0, d1);
    } catch (const std::exception& x) {
        funcoes::Aviso(QString::fromUtf8(x.what()));
        return;
    }
    // Both dates have a column: from the 9th to the 19th daysTo() gives 10, hence 11 columns.
    const int dias = static_cast<int>(d0.daysTo(d1)) + 1;
    // Deletes the old items and headers but keeps the dimensions, which the next two lines set.
    grade->clear();
    grade->setRowCount(static_cast<int>(dados_.quartos.size()));
    grade->setColumnCount(dias);
    QStringList titulos;
    for (int c = 0; c < dias; ++c) titulos << d0.addDays(c).toString(QStringLiteral("dd/MM/yyyy"));
    grade->setHorizontalHeaderLabels(titulos);
    QStringList quartos;
    for (const auto& q : dados_.quartos) quartos << QStringLiteral("%1 - %2").arg(q.numero).arg(q.nome);
    grade->setVerticalHeaderLabels(quartos);
    for (int l = 0; l < grade->rowCount(); ++l)
        for (int c = 0; c < dias; ++c) {
            auto* it = new QTableWidgetItem;
            // Rows follow the order of dados_.quartos and columns count days from the first date;
            // the click handlers rely on this layout to find the room and night again.
            const auto p = hotel::PintarNoite(dados_, dados_.quartos[static_cast<size_t>(l)].numero, d0.addDays(c));
            // The delegate and Pintado() cast this number back to the enumeration.
            it->setData(Qt::UserRole, static_cast<int>(p));
            it->setToolTip(NomePintura(p));
            grade->setItem(l, c, it);
        }
}

hotel::Pintura FrmControleReservas::Pintado(int linha, int coluna) const
{
    const QTableWidgetItem* it = grade->item(linha, coluna);
    // A position without an item, such as one outside the grid, counts as free.
    return it ? static_cast<hotel::Pintura>(it->data(Qt::UserRole).toInt()) : hotel::Pintura::Livre;
}

void FrmControleReservas::ClicarNoite(int linha, int coluna)
{
    if (linha < 0 || linha >= static_cast<int>(dados_.quartos.size()) || coluna < 0) return;
    // A copy, because the modal dialog keeps processing events and a redraw meanwhile would
    // replace dados_ and leave a reference dangling.
    const auto quarto = dados_.quartos[static_cast<size_t>(linha)];
    try {
        // Counts from the period loaded, not from the date field, which may hold a refused date.
        // With the 9th as first day, column 3 is the 12th.
        s_.abrirReserva(quarto, dados_.de.addDays(coluna));
    } catch (const std::exception& x) {
        funcoes::Aviso(QString::fromUtf8(x.what()));
    }
    // Drawn again even after a dismissed or failed dialog, as another station may have changed the
    // rooms in the meantime.
    Desenhar();
}

void FrmControleReservas::ClicarQuarto(int linha)
{
    if (linha < 0 || linha >= static_cast<int>(dados_.quartos.size())) return;
    const int numero = dados_.quartos[static_cast<size_t>(linha)].numero;
    // The stay window answers whether to go on to the sale. Without abrirEstadia the answer is
    // false and the click only redraws.
    const bool pagar = s_.abrirEstadia && s_.abrirEstadia(numero);
    if (pagar && s_.abrirVenda) s_.abrirVenda(numero);
    Desenhar();
}

void FrmControleReservas::keyPressEvent(QKeyEvent* e)
{
    // A plain QWidget does not close on Escape as a QDialog does, so it is handled here.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // On the grid Enter opens the current night just as a click does; in any other field it
        // moves the focus on.
        if (grade->hasFocus() && grade->currentRow() >= 0) return ClicarNoite(grade->currentRow(), grade->currentColumn());
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- the transfer ----

FrmTransferenciaApartamento::FrmTransferenciaApartamento(QSqlDatabase db, int origem, QWidget* parent,
                                                         std::optional<hotel::Estadia> lido)
    : QDialog(parent), db_(db), origem_(origem), lido_(std::move(lido))
{
    setObjectName(QStringLiteral("FrmTransferenciaApartamento"));
    setWindowTitle(QStringLiteral("Transferir Apartamento"));
    auto* raiz = new QFormLayout(this);
    raiz->addRow(QStringLiteral("Apartamento atual"), new QLabel(QString::number(origem), this));
    destino = new QComboBox(this);
    destino->setObjectName(QStringLiteral("destino"));
    // Offers only free rooms other than the present one, so the list may end up empty;
    // Transferir() deals with that. The room number travels as item data and need not be parsed
    // from the text.
    for (const hotel::Apartamento& a : hotel::Apartamentos(db_))
        if (a.numero != origem && a.status == hotel::kLivre)
            destino->addItem(QStringLiteral("%1 - %2").arg(a.numero).arg(a.nome), a.numero);
    raiz->addRow(QStringLiteral("Transferir para"), destino);
    auto* botoes = new QHBoxLayout;
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    auto* transferir = new QPushButton(QStringLiteral("&Transferir"), this);
    transferir->setObjectName(QStringLiteral("Transferir"));
    cancelar->setAutoDefault(false);
    botoes->addWidget(cancelar);
    botoes->addWidget(transferir);
    raiz->addRow(botoes);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(transferir, &QPushButton::clicked, this, &FrmTransferenciaApartamento::Transferir);
    // the room's choice takes the keys from the start, also those typed as the dialog opens
    destino->setFocus();
}

void FrmTransferenciaApartamento::Transferir()
{
    // An empty list has the current index -1, and there would be no room number to read.
    if (destino->currentIndex() < 0) {
        funcoes::Aviso(QStringLiteral("Não há apartamento livre para a transferência."));
        return;
    }
    const int d = destino->currentData().toInt();
    if (!funcoes::Pergunta(QStringLiteral("Transferir a hospedagem do apartamento %1 para o %2?").arg(origem_).arg(d)))
        return;
    try {
        // Hands over the stay the caller had already read, or null when none was given. The
        // pointer refers to a member, so it stays valid throughout the call.
        hotel::TransferirApartamento(db_, origem_, d, lido_ ? &*lido_ : nullptr);
    } catch (const std::exception& x) {
        funcoes::Aviso(QString::fromUtf8(x.what()));
        // Leaves the dialog open after a failure, so another room can be chosen or the transfer
        // given up.
        return;
    }
    // Set only after the transfer succeeded and before accept(), so it is in place once the dialog
    // has closed.
    destino_ = d;
    accept();
}

void RegistrarFormularioReservas(std::function<QSqlDatabase()> conexao)
{
    shell::Formularios().Registrar(QStringLiteral("TFrmControleReservas"), [conexao]() -> shell::Aberta {
        // The date source and the reservation dialog are left empty here, and the calendar's
        // constructor supplies its defaults for them.
        FrmControleReservas::Servicos s;
        // Asks for a connection at each opening; the value returned is what ClicarQuarto() takes
        // as the sign to open the sale.
        s.abrirEstadia = [conexao](int numero) { return AbrirEstadiaModal(conexao(), numero); };
        s.abrirVenda = [](int numero) { AbrirVendaApartamento(numero); };
        auto* f = new FrmControleReservas(conexao(), std::move(s));
        // Closing the calendar, by Escape as well, then destroys it.
        f->setAttribute(Qt::WA_DeleteOnClose);
        return shell::Aberta{f, true};
    });
}

}  // namespace orders::ui
