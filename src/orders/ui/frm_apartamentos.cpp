/*
 * Draws the hotel's rooms as a map of coloured buttons refreshed by a timer, and opens the clicked
 * room as a modal stay record with its guest, dates, service, advance and consumption. The dialog
 * keeps the stay last read in e_; a field left goes through gravar, which hands that copy and the
 * changed one to the database and then shows what is stored. Consumption lines are written one by
 * one through itens_, and the grid is rebuilt afterwards through refresco_, so the cell being
 * typed is not pulled away. mostrando_ silences the field and cell handlers while code fills the
 * widgets. Payment leaves by accept and tells the map to open the sale; the other way out, reject,
 * first applies the closing rule that settles the room's status.
 */
#include "orders/ui/frm_apartamentos.h"

#include "orders/hotel/reservas.h"

#include "orders/ui/frm_reservas.h"
#include "orders/ui/grade_rascunho.h"
#include "orders/ui/refresco_grade.h"
#include "orders/ui/uma_vez.h"

#include "cash/funcoes_caixa.h"
#include "orders/comum/origem_venda.h"
#include "platform/data_digitada.h"
#include "shell/ui/modal.h"
#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"
#include "shell/principal/acesso/formularios.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QGroupBox>
#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

// The picture is 96 by 96, the size the map gives its buttons' icons, and the coloured square
// leaves 8 pixels free on each side (8 + 80 = 88). The status name is centred over the whole
// picture, so it falls in the middle of the square.
QIcon IconeQuarto(int status)
{
    QPixmap p(96, 96);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(CorEstadoQuarto(status));
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(8, 8, 80, 80), 12, 12);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPixelSize(12);
    f.setBold(true);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, hotel::NomeStatus(status));
    return QIcon(p);
}

// The order must match the header labels of montarGrade and the text array of mostrarItens, both
// filled by position; eColunas is the number of columns, not a column.
enum ColunaEstadia { eCodigo, eProduto, eUn, eValorUn, eQtd, eValorTotal, eColunas };

}  // namespace

// A status without a case of its own, the free room included, falls to green.
QColor CorEstadoQuarto(int status)
{
    switch (status) {
    case hotel::kOcupada: return QColor(0xC8, 0x32, 0x32);
    case hotel::kReservado: return QColor(0x80, 0x30, 0xA0);
    case hotel::kLimpando: return QColor(0x96, 0x96, 0x96);
    default: return QColor(0x3C, 0xA0, 0x3C);
    }
}

// ---- the map ----

FrmApartamentos::FrmApartamentos(QSqlDatabase db, Servicos servicos, QWidget* parent)
    : QWidget(parent), db_(db), s_(std::move(servicos))
{
    setObjectName(QStringLiteral("FrmControleApartamentos"));
    setWindowTitle(QStringLiteral("Controle de Apartamentos"));
    // Atualizar calls hoje without testing it, so an empty one is replaced here by the business
    // clock's date.
    if (!s_.hoje) s_.hoje = [] { return UFuncoesCaixa::RelogioNegocio::Hoje(); };
    auto* l = new QVBoxLayout(this);
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    conteudo_ = new QWidget;
    auto* grade = new QGridLayout(conteudo_);
    grade->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    area->setWidget(conteudo_);
    l->addWidget(area);
    timer = new QTimer(this);
    // Only the interval is set here: the timer starts in showEvent, so a map built but not yet
    // shown asks nothing of the database.
    timer->setInterval(2000);
    connect(timer, &QTimer::timeout, this, &FrmApartamentos::Atualizar);
    resize(900, 600);
}

// Null means the room has no button yet, which is how Atualizar knows it must create one.
QToolButton* FrmApartamentos::Botao(int numero) const
{
    const auto it = botoes_.find(numero);
    return it == botoes_.end() ? nullptr : it->second;
}

// Gives the status last painted on the button, not a fresh reading; -1 when the room has no
// button.
int FrmApartamentos::StatusMostrado(int numero) const
{
    const QToolButton* b = Botao(numero);
    return b ? b->property("status").toInt() : -1;
}

// Runs at each tick, when the window is shown and after a stay is closed. Buttons are kept by room
// number between runs and only their place, text and icon are renewed, so a click connection is
// made once per room.
void FrmApartamentos::Atualizar()
{
    try {
        // The day's reservations are marked before the rooms are read, so a room marked now
        // already shows its new status in this same pass.
        hotel::MarcarReservados(db_, s_.hoje());
        auto* grid = static_cast<QGridLayout*>(conteudo_->layout());
        int i = 0;
        for (const hotel::Apartamento& a : hotel::Apartamentos(db_)) {
            QToolButton* b = Botao(a.numero);
            if (!b) {
                b = new QToolButton(conteudo_);
                b->setObjectName(QStringLiteral("Apartamento%1").arg(a.numero));
                b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                b->setIconSize(QSize(96, 96));
                b->setFixedSize(150, 140);
                // The click runs long after this loop has ended, so it captures a copy of the
                // number and not the loop's reference.
                const int n = a.numero;
                connect(b, &QToolButton::clicked, this, [this, n] { abrir(n); });
                botoes_[a.numero] = b;
            }
            // Five rooms to a row: the eighth (i = 7) goes to row 1, column 2. Adding a button
            // that is already in the layout moves it, so a room that changes place in the list
            // follows the list's order.
            grid->addWidget(b, i / 5, i % 5);
            ++i;
            b->setText(QStringLiteral("%1 - %2").arg(a.numero).arg(a.nome));
            // A property never set reads as 0 through toInt, so validity is tested first; a new
            // button whose status is 0 would otherwise stay without an icon. An unchanged status
            // skips the drawing.
            if (!b->property("status").isValid() || b->property("status").toInt() != a.status) {
                b->setProperty("status", a.status);
                b->setIcon(IconeQuarto(a.status));
            }
        }
    } catch (const std::exception&) {
        // Stopped before the message, or a lasting failure would raise it again every two seconds.
        // Opening a room or showing the window again starts the timer anew.
        timer->stop();
        funcoes::Aviso(QStringLiteral("Ocorreu um erro no momento de atualizar o status dos apartamentos!"));
    }
}

// The map stands still while the stay is open, and the status is read at once on return without
// waiting for the next tick. The sale opens only after the stay's window has closed, and only when
// that window ended in payment; with no abrirEstadia given, pagar stays false and no sale opens.
void FrmApartamentos::abrir(int numero)
{
    timer->stop();
    const bool pagar = s_.abrirEstadia && s_.abrirEstadia(numero);
    if (pagar && s_.abrirVenda) s_.abrirVenda(numero);
    Atualizar();
    timer->start();
}

void FrmApartamentos::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// The first reading is made here, so the map does not appear empty for the timer's first two
// seconds.
void FrmApartamentos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    Atualizar();
    timer->start();
}

// ---- the stay ----

FrmEstadia::FrmEstadia(QSqlDatabase db, int numero, Servicos servicos, QWidget* parent)
    : QDialog(parent), db_(db), numero_(numero), s_(std::move(servicos))
{
    setObjectName(QStringLiteral("FrmEstadia"));
    setWindowTitle(QStringLiteral("Inclusão de Produtos no Apartamento"));
    // Comes first because the steps below count on the filled callbacks: abrirEstadia, at the end
    // of this constructor, already asks for today's date.
    completarServicos();
    auto* raiz = new QVBoxLayout(this);
    apartamento = new QLabel(this);
    QFont grande = apartamento->font();
    grande.setPointSize(grande.pointSize() * 2);
    grande.setBold(true);
    apartamento->setFont(grande);
    raiz->addWidget(apartamento);
    raiz->addLayout(montarFicha());
    raiz->addLayout(montarTotais(grande));
    raiz->addLayout(montarBotoes());
    raiz->addWidget(montarGrade(), 1);
    // Needs the grid to exist, so it follows montarGrade.
    refresco_ = new RefrescoAdiado({grade});
    resize(900, 600);
    ligarCampos();
    // Last, since it fills every widget built above. It throws for a room that is not registered,
    // and the exception leaves the constructor; AbrirEstadiaModal catches it and tells the user.
    abrirEstadia();
}

// What the window asks and opens, where its caller gave nothing.
void FrmEstadia::completarServicos()
{
    if (!s_.pesquisarProduto) s_.pesquisarProduto = [this](QWidget* pai) { return orders::ui::PesquisarProduto(db_, pai); };
    if (!s_.hoje) s_.hoje = [] { return UFuncoesCaixa::RelogioNegocio::Hoje(); };
    if (!s_.pesquisarCliente) s_.pesquisarCliente = [this] { return orders::ui::PesquisarCliente(db_, this, true); };
    if (!s_.pesquisarServico) s_.pesquisarServico = [this] { return orders::ui::PesquisarServico(db_, this); };
    // Gives 0 when the dialog is cancelled, which Transferir takes as nothing to do.
    if (!s_.transferir)
        s_.transferir = [this](int origem) {
            FrmTransferenciaApartamento t(db_, origem, this, e_);
            // opened by F8: the choice typed right behind it is the dialog's
            return funcoes::ExecutarModalDigitado(t) == QDialog::Accepted ? t.Destino() : 0;
        };
    if (!s_.perguntarAdiantamento)
        s_.perguntarAdiantamento = [this]() -> std::optional<std::pair<Currency, hotel::FormaAdiantamento>> {
            // An amount that fails its check gives the same nullopt as a cancelled question, so
            // Adiantamento registers nothing.
            if (!funcoes::ConferirValores({adiantamento})) return std::nullopt;
            // The ids come from the order of the labels in montarFicha: 0 Dinheiro, 1 Deposito, 2
            // Cartão. Moving a label there without changing this choice would register the advance
            // under another form of payment.
            const int f = formaPagto->checkedId();
            return std::make_pair(adiantamento->Valor(), f == 2   ? hotel::FormaAdiantamento::Cartao
                                                         : f == 1 ? hotel::FormaAdiantamento::Deposito
                                                                  : hotel::FormaAdiantamento::Dinheiro);
        };
}

// The stay's record: the guest, the receptionist, the dates, the service, the advance and the notes.
QFormLayout* FrmEstadia::montarFicha()
{
    auto* form = new QFormLayout;
    auto* linhaCliente = new QHBoxLayout;
    codigoCliente = new QLineEdit(this);
    codigoCliente->setObjectName(QStringLiteral("codigo_cliente"));
    nomeCliente = new QLabel(this);
    linhaCliente->addWidget(codigoCliente);
    linhaCliente->addWidget(nomeCliente, 1);
    form->addRow(QStringLiteral("Hóspede"), linhaCliente);
    recepcionista = new QComboBox(this);
    recepcionista->setObjectName(QStringLiteral("codigo_vendedor"));
    // The blank entry with code 0 stands for no receptionist. It must stay first: mostrar falls
    // back to index 0 when the stay's code is not in the list.
    recepcionista->addItem(QString(), 0);
    for (const auto& [codigo, nome] : hotel::Recepcionistas(db_)) recepcionista->addItem(nome, codigo);
    form->addRow(QStringLiteral("Recepcionista"), recepcionista);
    entrada = new QDateEdit(this);
    entrada->setObjectName(QStringLiteral("data_entrada"));
    entrada->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    entrada->setCalendarPopup(true);
    saida = new QDateEdit(this);
    saida->setObjectName(QStringLiteral("data_saida"));
    saida->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    saida->setCalendarPopup(true);
    horaEntrada = new QTimeEdit(this);
    horaEntrada->setObjectName(QStringLiteral("hora_checkin"));
    horaEntrada->setDisplayFormat(QStringLiteral("HH:mm"));
    platform::DigitacaoDeHora(horaEntrada);
    auto* datas = new QHBoxLayout;
    datas->addWidget(entrada);
    datas->addWidget(new QLabel(QStringLiteral("Hora Check-in"), this));
    datas->addWidget(horaEntrada);
    datas->addWidget(new QLabel(QStringLiteral("Check-out"), this));
    datas->addWidget(saida);
    diarias = new QLabel(this);
    datas->addWidget(new QLabel(QStringLiteral("Diarias"), this));
    datas->addWidget(diarias);
    form->addRow(QStringLiteral("Check-in"), datas);
    auto* linhaServico = new QHBoxLayout;
    codigoServico = new QLineEdit(this);
    codigoServico->setObjectName(QStringLiteral("codigo_servico"));
    nomeServico = new QLabel(this);
    valorServico = new QLineEdit(this);
    valorServico->setObjectName(QStringLiteral("valor_servico"));
    linhaServico->addWidget(codigoServico);
    linhaServico->addWidget(nomeServico, 1);
    linhaServico->addWidget(new QLabel(QStringLiteral("Diária"), this));
    linhaServico->addWidget(valorServico);
    form->addRow(QStringLiteral("Serviço"), linhaServico);
    // the advance: its amount and how it was paid, registered by its button
    auto* linhaAdiantamento = new QHBoxLayout;
    adiantamento = new funcoes::EditorValor(QStringLiteral("adiantamento"), this);
    adiantamento->DefinirRotulo(QStringLiteral("Valor do Adiantamento"));
    adiantamento->DefinirValor(Currency());
    linhaAdiantamento->addWidget(adiantamento);
    auto* grupoForma = new QGroupBox(QStringLiteral("Forma de Pagto do Adiantamento"), this);
    grupoForma->setObjectName(QStringLiteral("formapagto"));
    auto* hf = new QHBoxLayout(grupoForma);
    formaPagto = new QButtonGroup(grupoForma);
    int idForma = 0;
    for (const char* t : {"Dinheiro", "Deposito", "Cartão"}) {
        auto* b = new QRadioButton(QString::fromUtf8(t), grupoForma);
        formaPagto->addButton(b, idForma++);
        hf->addWidget(b);
    }
    // One form is checked from the start, so checkedId has a choice to give even if the user
    // touches none.
    formaPagto->button(0)->setChecked(true);
    linhaAdiantamento->addWidget(grupoForma);
    registrarAdiantamento = new QPushButton(QStringLiteral("Registrar Adiantamento"), this);
    registrarAdiantamento->setObjectName(QStringLiteral("cxButton1"));
    // A push button in a QDialog is auto-default, so Enter pressed in a field could press it; with
    // this off, Enter only finishes the field. The buttons of montarBotoes do the same.
    registrarAdiantamento->setAutoDefault(false);
    connect(registrarAdiantamento, &QPushButton::clicked, this, &FrmEstadia::Adiantamento);
    linhaAdiantamento->addWidget(registrarAdiantamento);
    form->addRow(QStringLiteral("Valor do Adiantamento"), linhaAdiantamento);
    obs = new QLineEdit(this);
    obs->setObjectName(QStringLiteral("obsapartamento"));
    obs->setMaxLength(100);
    form->addRow(QStringLiteral("Observações"), obs);
    return form;
}

QHBoxLayout* FrmEstadia::montarTotais(const QFont& grande)
{
    auto* totais = new QHBoxLayout;
    credito = new QLabel(this);
    credito->setMinimumWidth(120);
    total = new QLabel(this);
    total->setFont(grande);
    totais->addWidget(new QLabel(QStringLiteral("Adiantamento:"), this));
    totais->addWidget(credito);
    totais->addStretch();
    totais->addWidget(new QLabel(QStringLiteral("Total:"), this));
    totais->addWidget(total);
    return totais;
}

QHBoxLayout* FrmEstadia::montarBotoes()
{
    auto* botoes = new QHBoxLayout;
    const auto botao = [&](const QString& texto, void (FrmEstadia::*fn)()) {
        auto* b = new QPushButton(texto, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, fn);
        botoes->addWidget(b);
    };
    botao(QStringLiteral("[F2] - Incluir"), &FrmEstadia::Incluir);
    botao(QStringLiteral("[F3] - Excluir"), &FrmEstadia::Excluir);
    botao(QStringLiteral("[F8] - Transferir"), &FrmEstadia::Transferir);
    botao(QStringLiteral("[Alt + P] - Pagto"), &FrmEstadia::Pagamento);
    return botoes;
}

// What the room consumed.
QTableWidget* FrmEstadia::montarGrade()
{
    grade = new QTableWidget(0, eColunas, this);
    grade->setObjectName(QStringLiteral("GridConsumo"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("UN"),
                                      QStringLiteral("Valor UN"), QStringLiteral("QTD"), QStringLiteral("Valor Total")});
    grade->horizontalHeader()->setSectionResizeMode(eProduto, QHeaderView::Stretch);
    return grade;
}

// Each field of the record, left, writes the stay at once (every station sees it).
void FrmEstadia::ligarCampos()
{
    // A blank field counts as code 0, no guest. A code that matches no customer is refused, and
    // mostrar puts the stay's own guest back in the field.
    connect(codigoCliente, &QLineEdit::editingFinished, this, [this] {
        const QString t = codigoCliente->text().trimmed();
        bool ok = true;
        const int c = t.isEmpty() ? 0 : t.toInt(&ok);
        // editingFinished comes with Enter and again when the focus leaves, so a code equal to the
        // stay's returns before any query or write.
        if (mostrando_ || c == e_.codigoCliente) return;
        const auto nome = ok ? hotel::NomeCliente(db_, c) : std::nullopt;
        if (c && !nome) {
            funcoes::Aviso(QStringLiteral("Hospede não encontrado!"));
            mostrar();
            return;
        }
        // a guest typed into a free or reserved room is its check-in: every station sees it occupied,
        // from the hour the guest arrived
        gravar([&](hotel::Estadia& x) {
            // Clearing the guest leaves the room's status as it is; the closing rule in reject
            // settles it when the window closes.
            x.codigoCliente = c;
            x.nomeCliente = nome.value_or(QString());
            if (c && x.status != hotel::kOcupada) {
                x.status = hotel::kOcupada;
                // An arrival hour already in the stay is kept. A new one comes from the business
                // clock with its seconds dropped, 14:37:52 becoming 14:37, as the edit shows hours
                // and minutes only.
                if (!x.horaEntrada.isValid()) {
                    const QTime agora = UFuncoesCaixa::RelogioNegocio::Agora().time();
                    x.horaEntrada = QTime(agora.hour(), agora.minute());
                }
            }
        });
    });
    // activated comes only from the user's choice, not from the setCurrentIndex in mostrar, so
    // this handler needs no mostrando_ test.
    connect(recepcionista, &QComboBox::activated, this, [this] {
        const int v = recepcionista->currentData().toInt();
        gravar([&](hotel::Estadia& x) {
            x.codigoVendedor = v;
            x.nomeVendedor = v ? recepcionista->currentText() : QString();
        });
    });
    // Shared by both date edits, because the two dates are checked and written as a pair.
    const auto datasMudaram = [this] {
        if (mostrando_) return;
        const QDate de = entrada->date(), ate = saida->date();
        // The check-out must be at least the day after: 10/05 to 10/05 is refused, 10/05 to 11/05
        // passes. To move a stay of 10/05 to 12/05 on to 15/05, the check-out has to be changed
        // first, or the new check-in is refused and the old dates come back.
        if (ate <= de) {
            funcoes::Aviso(QStringLiteral("A data de Check-out deve ser posterior à de Check-in, verifique!"));
            mostrar();
            return;
        }
        gravar([&](hotel::Estadia& x) {
            x.entrada = de;
            x.saida = ate;
        });
    };
    connect(entrada, &QDateEdit::editingFinished, this, datasMudaram);
    connect(horaEntrada, &QTimeEdit::editingFinished, this, [this] {
        const QTime h = horaEntrada->time();
        // Compared with the hour as shown, not as stored: a stay without an hour shows 00:00, and
        // merely passing through the field must not record an arrival at midnight.
        if (!mostrando_ && h != horaMostrada()) gravar([h](hotel::Estadia& x) { x.horaEntrada = h; });
    });
    connect(saida, &QDateEdit::editingFinished, this, datasMudaram);
    connect(codigoServico, &QLineEdit::editingFinished, this, [this] {
        const QString t = codigoServico->text().trimmed();
        bool ok = true;
        const int c = t.isEmpty() ? 0 : t.toInt(&ok);
        if (mostrando_ || c == e_.codigoServico) return;
        const auto sv = ok ? hotel::LerServico(db_, c) : std::nullopt;
        if (c && !sv) {
            funcoes::Aviso(QStringLiteral("Código de Servico não encontrado"));
            mostrar();
            return;
        }
        // The service's name, daily rate and cost are copied into the stay together, so choosing
        // another service replaces a rate typed by hand, and a blank code sets rate and cost to
        // zero.
        gravar([&](hotel::Estadia& x) {
            x.codigoServico = c;
            x.nomeServico = sv ? sv->nome : QString();
            x.valorServico = sv ? sv->valor : Currency();
            x.custoServico = sv ? sv->custo : Currency();
        });
    });
    connect(valorServico, &QLineEdit::editingFinished, this, [this] {
        if (mostrando_) return;
        bool ok = false;
        const Currency v = Currency::fromString(valorServico->text(), &ok);
        // Zero is accepted as a daily rate; a negative or unreadable one is refused and the stay's
        // rate shown again.
        if (!ok || v < Currency()) {
            funcoes::Aviso(QStringLiteral("Valor da diária inválido: digite o valor com vírgula, por exemplo 150,00."));
            mostrar();
            return;
        }
        if (v != e_.valorServico) gravar([v](hotel::Estadia& x) { x.valorServico = v; });
    });
    connect(obs, &QLineEdit::editingFinished, this, [this] {
        // The notes are stored in capitals, so the comparison is made in capitals too; text
        // differing only in case is not written again.
        if (!mostrando_ && obs->text().toUpper() != e_.obs)
            gravar([this](hotel::Estadia& x) { x.obs = obs->text().toUpper(); });
    });
    // cellChanged also fires when mostrarItens fills the cells; celulaEditada tells the two apart
    // by mostrando_.
    connect(grade, &QTableWidget::cellChanged, this, &FrmEstadia::celulaEditada);
}

// The items of the room and the stay as the database holds it; a reservation of the night offered
// for check-in first.
void FrmEstadia::abrirEstadia()
{
    mesas::ServicosItens si;
    si.liberarGerente = [] { return false; };
    itens_ = std::make_unique<mesas::ItensMesa>(db_, numero_, hotel::DestinoApartamento(), si);
    itens_->usarInterlocutor(platform::caixas());
    // Alt+P is the window's, never a letter typed into the field that has the focus
    auto* pagto = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_P), this);
    connect(pagto, &QShortcut::activated, this, &FrmEstadia::Pagamento);
    auto lido = hotel::LerEstadia(db_, numero_);
    // Nothing can be shown without the room's record, so the window is given up here, before any
    // question about a reservation.
    if (!lido) throw hotel::EHotel(QStringLiteral("Apartamento %1 não cadastrado.").arg(numero_));
    // a guest arriving for a reservation: asked first, then its guest, dates and advance become the
    // stay's (the room looked at is not checked in by opening it)
    if (lido->codigoCliente == 0) {
        try {
            // Asked only when the room has no guest, so a stay in progress is not offered another
            // reservation's check-in.
            const auto r = hotel::ReservaDaNoite(db_, numero_, s_.hoje());
            if (r && r->cliente > 0 &&
                funcoes::Pergunta(QStringLiteral("Fazer o check-in da reserva de %1 (%2 a %3)?")
                                      .arg(r->nomeCliente, r->de.toString(QStringLiteral("dd/MM/yyyy")),
                                           r->ate.toString(QStringLiteral("dd/MM/yyyy"))))) {
                // while the question was up another station may have checked a guest in or put
                // another reservation in this one's place: only the one asked about is taken up
                if (!hotel::OcuparReserva(db_, numero_, s_.hoje(), &*r))
                    funcoes::Aviso(QStringLiteral("O check-in não foi feito: a reserva de %1 foi alterada ou o "
                                                  "apartamento foi ocupado em outra estação. Os dados foram lidos de "
                                                  "novo, confira.")
                                       .arg(r->nomeCliente));
                // Read again whether the check-in was made or refused: in one case it brings the
                // reservation's data into the stay, in the other what the other station left
                // there.
                lido = hotel::LerEstadia(db_, numero_);
            }
        } catch (const std::exception& x) {
            // A failure with the reservation is told but does not stop the opening; the window
            // goes on with the stay read earlier.
            funcoes::Aviso(QString::fromUtf8(x.what()));
        }
    }
    e_ = *lido;
    mostrar();
    mostrarItens();
}

void FrmEstadia::mostrar()
{
    // what the window shows is what its consumption writes are checked against
    if (itens_) itens_->Abertura(e_.entrada, e_.horaEntrada);
    // Raised while the widgets are filled from e_, so a handler that runs meanwhile does not write
    // the shown values back as if typed.
    mostrando_ = true;
    apartamento->setText(QStringLiteral("Apartamento %1").arg(numero_));
    codigoCliente->setText(e_.codigoCliente ? QString::number(e_.codigoCliente) : QString());
    nomeCliente->setText(e_.nomeCliente);
    const int iv = recepcionista->findData(e_.codigoVendedor);
    // A receptionist code missing from the list shows as the blank entry, while e_ keeps the code.
    recepcionista->setCurrentIndex(iv < 0 ? 0 : iv);
    // A stay without dates shows today to tomorrow as a proposal. On 10/05 the edits read 10/05
    // and 11/05, yet e_ stays without dates until a write takes them from the edits.
    entrada->setDate(e_.entrada.isValid() ? e_.entrada : s_.hoje());
    horaEntrada->setTime(horaMostrada());
    saida->setDate(e_.saida.isValid() ? e_.saida : s_.hoje().addDays(1));
    codigoServico->setText(e_.codigoServico ? QString::number(e_.codigoServico) : QString());
    nomeServico->setText(e_.nomeServico);
    valorServico->setText(e_.valorServico.toStringBR(2));
    obs->setText(e_.obs);
    diarias->setText(QString::number(e_.diarias));
    credito->setText(e_.credito.toStringBR(2, true));
    total->setText(e_.total.toStringBR(2, true));
    mostrando_ = false;
}

// Rebuilds the whole grid from the lines itens_ holds. The flag is up throughout, because each
// setItem fires cellChanged and would otherwise be handled as typing.
void FrmEstadia::mostrarItens()
{
    mostrando_ = true;
    const auto v = itens_->Itens();
    grade->setRowCount(int(v.size()));
    for (int r = 0; r < int(v.size()); ++r) {
        const mesas::ItemMesa& i = v[r];
        const QString t[eColunas] = {i.codigoString, i.nome, i.un, i.valorUn.toStringBR(itens_->Parametros().linha.casasValorUn),
                                     i.qtd.toStringBR(itens_->Parametros().casasQtd), i.valorTotal.toStringBR(2, true)};
        for (int c = 0; c < eColunas; ++c) {
            auto* it = new QTableWidgetItem(t[c]);
            // Only code, unit price and quantity can be typed, the three columns celulaEditada
            // writes; a column opened here needs its own step there.
            if (c == eProduto || c == eUn || c == eValorTotal) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            // The line's key travels in the code cell. The other methods find a line by this key
            // and not by its row, which can change when the grid is rebuilt.
            if (c == eCodigo) it->setData(Qt::UserRole, i.pk);
            grade->setItem(r, c, it);
        }
    }
    mostrando_ = false;
}

// The single way by which this window writes the stay's fields. The change is applied to a copy,
// and e_ goes along as the state it was based on, so a stay altered elsewhere is refused rather
// than overwritten. False means the change was not stored; Pagamento relies on it to stop before
// the sale.
bool FrmEstadia::gravar(const std::function<void(hotel::Estadia&)>& mudar)
{
    // a line written from its cell since the stay was read (its refresh still waiting) changed the
    // stay's totals and version: read again, this window's own write is not taken for another station's
    if (refresco_->Pendente())
        if (const auto l = hotel::LerEstadia(db_, numero_)) e_ = *l;
    hotel::Estadia novo = e_;
    mudar(novo);
    // Dates still missing are taken from the screen: a guest typed on 10/05 into a room without
    // dates is stored from 10/05 to 11/05, as the edits showed.
    if (!novo.entrada.isValid()) novo.entrada = entrada->date();
    if (!novo.saida.isValid()) novo.saida = saida->date();
    hotel::Estadia atual;
    bool ok = false;
    try {
        ok = hotel::GravarEstadia(db_, e_, novo, &atual);
        // Taken on refusal too, so the next write starts from what the other station stored and
        // not from the stale copy. The change typed here is then gone from the screen and has to
        // be typed again.
        e_ = atual;
        if (!ok) funcoes::Aviso(QStringLiteral("O apartamento foi alterado em outra estação: os dados foram relidos."));
    } catch (const std::exception& x) {
        funcoes::Aviso(QString::fromUtf8(x.what()));
        if (const auto l = hotel::LerEstadia(db_, numero_)) e_ = *l;
    }
    mostrar();
    return ok;
}

void FrmEstadia::celulaEditada(int linha, int coluna)
{
    if (mostrando_) return;
    // Read now and captured by the refresh below, which may run later, when this row no longer
    // holds the same line.
    const int pk = grade->item(linha, eCodigo)->data(Qt::UserRole).toInt();
    const QString texto = grade->item(linha, coluna)->text();
    try {
        if (coluna == eCodigo) itens_->Produto(pk, texto);  // a code not found is said by the line itself
        if (coluna == eQtd) itens_->Quantidade(pk, texto);
        if (coluna == eValorUn) itens_->ValorUn(pk, texto);
    } catch (const std::exception& x) {
        funcoes::Aviso(QString::fromUtf8(x.what()));
    }
    // Asked for after a failure as well, so a refused text gives way to the stored value. The stay
    // is recalculated first, because its total depends on the line just written.
    refresco_->Pedir([this, pk, coluna] {
        e_ = hotel::RecalcularEstadia(db_, numero_);
        mostrar();
        mostrarItens();
        // The rebuilt grid is searched for the line's key to put the cursor back; after a code the
        // cursor goes on to the quantity, otherwise it stays in the same column.
        for (int r = 0; r < grade->rowCount(); ++r)
            if (grade->item(r, eCodigo)->data(Qt::UserRole).toInt() == pk)
                grade->setCurrentCell(r, coluna == eCodigo ? eQtd : coluna);
    });
}

void FrmEstadia::Incluir()
{
    refresco_->Agora();
    try {
        // Blank lines go before the new one is made, so pressing F2 several times does not pile up
        // empty lines.
        itens_->RemoverVazias();
        const int pk = itens_->NovoItem();
        mostrarItens();
        for (int r = 0; r < grade->rowCount(); ++r)
            if (grade->item(r, eCodigo)->data(Qt::UserRole).toInt() == pk) {
                grade->setCurrentCell(r, eCodigo);
                // Opens the cell for typing, so the code can be entered right after F2.
                grade->editItem(grade->item(r, eCodigo));
            }
    } catch (const std::exception& x) {
        funcoes::Aviso(QString::fromUtf8(x.what()));
    }
}

void FrmEstadia::PesquisarProduto()
{
    PesquisarCodigoNaLinha(grade, eCodigo, *refresco_, [this] { Incluir(); }, [this] { return s_.pesquisarProduto(this); });
}

void FrmEstadia::Excluir()
{
    const int r = grade->currentRow();
    // With no current cell currentRow is -1, and there would be no key to read below.
    if (r < 0) {
        funcoes::Aviso(QStringLiteral("Nenhum registro selecionado para exclusão!"));
        return;
    }
    try {
        // the line asks "Deseja realmente excluir este registro?" itself
        itens_->Excluir(grade->item(r, eCodigo)->data(Qt::UserRole).toInt());
    } catch (const std::exception& x) {
        funcoes::Aviso(QString::fromUtf8(x.what()));
    }
    // Done after a failure too, so the lines and the total shown are the database's and not what
    // the window assumed.
    e_ = hotel::RecalcularEstadia(db_, numero_);
    mostrar();
    mostrarItens();
}

// The amount is cleared only after the registration returned. After a definite failure the stay is
// read again and the amount stays in its field, since mostrar does not touch it.
void FrmEstadia::Adiantamento()
{
    UmaVez(registrarAdiantamento, [this] {
        const auto v = s_.perguntarAdiantamento();
        if (!v) return;
        try {
            // The stay as shown goes along with the amount, so the registration can be checked
            // against what the user was looking at.
            hotel::RegistrarAdiantamento(db_, numero_, v->first, v->second, s_.turno, &e_);
            // registered: the amount is not there to be taken a second time
            adiantamento->DefinirValor(Currency());
        } catch (const std::exception& x) {
            // taken again over one that stands, the advance would be paid twice
            funcoes::Aviso(funcoes::MensagemFalhaGravacao(
                x, QString::fromUtf8(x.what()),
                {QStringLiteral("o adiantamento era gravado"), QStringLiteral("ele foi registrado"),
                 QStringLiteral("os adiantamentos da estadia e o caixa"), QStringLiteral("registrar de novo"),
                 QStringLiteral("O valor digitado continua na tela.")}));
            // With the outcome unknown the window is left untouched, amount included, so the user
            // can compare it with the records the message names.
            if (funcoes::DesfechoIncerto(x)) return;
        }
        if (const auto l = hotel::LerEstadia(db_, numero_)) e_ = *l;
        mostrar();
    });
}

void FrmEstadia::Transferir()
{
    if (e_.status != hotel::kOcupada) {
        funcoes::Aviso(QStringLiteral("Somente um apartamento ocupado pode ser transferido."));
        return;
    }
    const int destino = s_.transferir(numero_);
    if (destino <= 0) return;
    // Kept before closing, so the destination room can still be learnt from the dialog after it
    // ends.
    transferidoPara_ = destino;
    // the old room was reset by the transfer itself: no closing rule to run over it
    QDialog::reject();
}

// The checks run in order: the stay is still the one shown, it has a guest, the closing rule
// allows it, it has a receptionist, its total is above zero. The first that fails gives its
// message and leaves the window open.
void FrmEstadia::Pagamento()
{
    // Removed first, so that temItens below does not count a line without a product.
    itens_->RemoverVazias();
    // The sale loads the room's stay as it is now: one paid or moved at another station since this
    // window read it, and another guest's checked in, is not this window's to charge.
    if (const auto agora = hotel::LerEstadia(db_, numero_);
        agora && (agora->entrada != e_.entrada || agora->horaEntrada != e_.horaEntrada ||
                  agora->codigoCliente != e_.codigoCliente)) {
        const mesas::DestinoItens d = hotel::DestinoApartamento();
        // A room now free gets the message for a closed stay; one with another guest, date or hour
        // gets the message for a changed stay. Either way the new state is shown and the payment
        // has to be asked for again.
        funcoes::Aviso(agora->status == hotel::kLivre ? d.recusaFechada : d.recusaAlterada);
        e_ = *agora;
        mostrar();
        mostrarItens();
        return;
    }
    if (!e_.codigoCliente) {
        funcoes::Aviso(QStringLiteral("Informe o hóspede para continuar!"));
        return;
    }
    hotel::EntradaFechamento en;
    en.temCliente = true;
    en.temItens = !itens_->Itens().empty();
    en.temVendedor = e_.codigoVendedor != 0;
    en.valorServico = e_.valorServico;
    en.entrada = e_.entrada;
    en.saida = e_.saida;
    const auto regra = hotel::RegraFechamento(en);
    if (!regra.permitido || !en.temVendedor) {
        // The rule's own refusal is told before the missing receptionist, which is required here
        // even where the rule would let the window close.
        funcoes::Aviso(regra.permitido ? QStringLiteral("Informe o recepcionista para continuar!") : regra.mensagem);
        return;
    }
    // The closing rule does not look at the total, so a stay that adds up to nothing is stopped
    // here.
    if (e_.total <= Currency()) {
        funcoes::Aviso(QStringLiteral("Adicione produtos para continuar !"));
        return;
    }
    // The window closes into the sale as Esc would close it: the room is stored occupied first, or
    // the sale finds it free and refuses it.
    if (e_.status != regra.status && !gravar([&](hotel::Estadia& x) { x.status = regra.status; })) return;
    // Set only after all the checks and the status write have passed. accept does not go through
    // reject, so the closing rule is not applied a second time.
    pagar_ = true;
    accept();
}

// The check-in time as the minutes edit shows it (none shows as 00:00).
QTime FrmEstadia::horaMostrada() const
{
    // A stored 14:37:52 gives 14:37. The same value fills the edit and is compared with it in the
    // hour's handler, so seconds never look like a change.
    return e_.horaEntrada.isValid() ? QTime(e_.horaEntrada.hour(), e_.horaEntrada.minute()) : QTime(0, 0);
}

// F6 on the guest's or the service's code: the code chosen goes through the code's own step.
void FrmEstadia::PesquisarCodigo(QLineEdit* campo, const std::function<std::optional<QString>()>& pesquisar)
{
    // Nullopt is a cancelled search: the field keeps its text and nothing is written.
    const auto c = pesquisar();
    if (!c) return;
    campo->setText(*c);
    // setText does not emit editingFinished, so it is sent by hand; the field's handler then looks
    // the code up and writes it as if typed.
    emit campo->editingFinished();
}

// A command typed while a code, quantity or price is still in its cell takes it first: the new line
// would otherwise remove the line being typed as blank, its product never charged.
void FrmEstadia::confirmarEdicao()
{
    // indexWidget gives the editor open in the current cell, or null when nothing is being typed,
    // and then there is nothing to take.
    if (QWidget* editor = grade->indexWidget(grade->currentIndex())) {
        // Both slots are protected in the view, hence the calls by name. The text must be
        // committed before the editor closes, as closing alone discards it; the commit reaches
        // celulaEditada through cellChanged.
        QMetaObject::invokeMethod(grade, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(grade, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

void FrmEstadia::keyPressEvent(QKeyEvent* e)
{
    // The cell is taken before the command runs, so F2, F3 and F8 act on lines that already hold
    // what was typed.
    if (e->key() == Qt::Key_F2 || e->key() == Qt::Key_F3 || e->key() == Qt::Key_F8) confirmarEdicao();
    if (e->key() == Qt::Key_F2) return Incluir();
    if (e->key() == Qt::Key_F3) return Excluir();
    // While a cell is being typed the focus is on its editor, a child of the grid, so testing the
    // grid's own focus alone would miss F6 there.
    if (e->key() == Qt::Key_F6 && (grade->hasFocus() || grade->isAncestorOf(QApplication::focusWidget())))
        return PesquisarProduto();
    if (e->key() == Qt::Key_F8) return Transferir();
    if (e->key() == Qt::Key_F6 && codigoCliente->hasFocus()) return PesquisarCodigo(codigoCliente, s_.pesquisarCliente);
    if (e->key() == Qt::Key_F6 && codigoServico->hasFocus()) return PesquisarCodigo(codigoServico, s_.pesquisarServico);
    // Esc is handled by QDialog, which calls the reject below.
    QDialog::keyPressEvent(e);
}

// Reached by Esc and by the window's close button. When the closing rule refuses, its message is
// shown and the window stays open.
void FrmEstadia::reject()
{
    itens_->RemoverVazias();
    hotel::EntradaFechamento en;
    en.temCliente = e_.codigoCliente != 0;
    en.temItens = !itens_->Itens().empty();
    en.temVendedor = e_.codigoVendedor != 0;
    en.valorServico = e_.valorServico;
    en.entrada = e_.entrada;
    en.saida = e_.saida;
    const auto regra = hotel::RegraFechamento(en);
    if (!regra.permitido) {
        funcoes::Aviso(regra.mensagem);
        return;
    }
    const bool reservado = e_.status == hotel::kReservado || e_.status == hotel::kLimpando;
    // A reserved or cleaning room looked at and left without a guest keeps its status, whatever
    // the rule says for an empty stay. In other cases the rule's status is written, and only when
    // it differs from the present one, so just looking costs no write.
    if (!(reservado && !en.temCliente) && regra.status != e_.status)
        gravar([&](hotel::Estadia& x) {
            x.status = regra.status;
            if (regra.limparDatas) {
                x.entrada = QDate();
                x.saida = QDate();
            }
        });
    QDialog::reject();
}

// True only when the window ended in Pagamento, which is the map's signal to open the sale. A
// failure, such as a room that is not registered, is told here and gives false, so no sale
// follows.
bool AbrirEstadiaModal(QSqlDatabase db, int numero)
{
    FrmEstadia::Servicos se;
    // The shift is copied at opening and goes with the advances registered in this window; the
    // callbacks left empty here are filled by completarServicos.
    se.turno = UFuncoesCaixa::vTurno;
    try {
        FrmEstadia f(db, numero, se, QApplication::activeWindow());
        // opened by the room's key or click on the map: what is typed right behind it is the stay's
        funcoes::ExecutarModalDigitado(f);
        return f.Pagar();
    } catch (const std::exception& x) {
        funcoes::Aviso(QString::fromUtf8(x.what()));
        return false;
    }
}

// The sale receives the room's number in the field used for tables, and tipoMesa tells it that the
// number is an apartment's.
void AbrirVendaApartamento(int numero)
{
    orders::OrigemVenda o;
    o.numeroMesa = numero;
    o.tipoMesa = QStringLiteral("Apartamento");
    o.legenda = QStringLiteral("Controle de Hospedagem");
    orders::AbrirVendaDaOrigem(o);
}

void RegistrarFormularioApartamentos(std::function<QSqlDatabase()> conexao, int estacao)
{
    Q_UNUSED(estacao);
    shell::Formularios().Registrar(QStringLiteral("TFrmControleApartamentos"), [conexao]() -> shell::Aberta {
        FrmApartamentos::Servicos s;
        // The connection is asked for at each room opened and not held from registration, so
        // conexao must remain callable for as long as the form can be opened.
        s.abrirEstadia = [conexao](int numero) { return AbrirEstadiaModal(conexao(), numero); };
        s.abrirVenda = [](int numero) { AbrirVendaApartamento(numero); };
        auto* f = new FrmApartamentos(conexao(), std::move(s));
        // The window frees itself on closing, so whoever opened it must not keep the pointer after
        // that.
        f->setAttribute(Qt::WA_DeleteOnClose);
        return shell::Aberta{f, true};
    });
    // The reservations form is registered along with the map, so a single call makes both
    // available.
    RegistrarFormularioReservas(conexao);
}

}  // namespace orders::ui
