/*
 * Builds one button per table inside a scroll area and keeps its picture in step with the state in
 * the database. ExibirMesas deletes the buttons and makes them again on showing, resizing and
 * saving; AtualizarMesas then changes just those whose state differs, on a 2 s timer that
 * AbrirMesa pauses. A click and the search by number both end in AbrirMesa, which may lead on to
 * the sale. A second timer prints the pending department tickets while its box is checked.
 * RegistrarFormularioMesas connects the map to the order window and the sale screen.
 */
#include "orders/ui/frm_mesas.h"

#include "cash/funcoes_caixa.h"
#include "orders/comum/origem_venda.h"
#include "orders/ui/frm_mesa2.h"
#include "orders/tables/mesas.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/ui/modal.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

// The picture of a table's state at the button's size.
QIcon IconeMesa(int status, int lado)
{
    static const QColor cores[] = {QColor(0x3C, 0xA0, 0x3C), QColor(0xC8, 0x32, 0x32), QColor(0xE6, 0xA0, 0x1E)};
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A state outside 0 to 2 takes the colour of the nearest end, so 5 is painted like 2 instead
    // of reading past the array.
    g.setBrush(cores[std::clamp(status, 0, 2)]);
    g.setPen(Qt::NoPen);
    // The margin is a tenth of the side, so the circle scales with the picture: at 64 px it spans
    // 6.4 to 57.6.
    g.drawEllipse(QRectF(lado * 0.1, lado * 0.1, lado * 0.8, lado * 0.8));
    g.setPen(Qt::white);
    QFont f = g.font();
    // A sixth of the side, at least 8 px: 64 gives 10, 128 gives 21 and 256 gives 42.
    f.setPixelSize(std::max(8, lado / 6));
    f.setBold(true);
    g.setFont(f);
    // Just the first word of the state's name goes inside the circle; definirStatus puts the whole
    // name in the tooltip.
    g.drawText(p.rect(), Qt::AlignCenter, orders::mesas::NomeStatus(status).section(u' ', 0, 0));
    return QIcon(p);
}

// Side of the drawn picture for a button of the given side: up to 90 gives 64, 91 to 156 gives
// 128, more gives 256. ExibirMesas shows it at three quarters (48, 96 or 192 px).
int LadoIcone(int tamanho) { return tamanho <= 90 ? 64 : tamanho <= 156 ? 128 : 256; }

}  // namespace

FrmMesas::FrmMesas(QSqlDatabase db, int estacao, Servicos servicos, QWidget* parent)
    : QWidget(parent), db_(db), estacao_(estacao), s_(std::move(servicos))
{
    setObjectName(QStringLiteral("FrmMesas"));
    setWindowTitle(QStringLiteral("Controle de Mesas"));
    // The clock and the input box get a default when the caller leaves them empty, so they are
    // called without a test; abrirMesa and abrirVenda get none and are tested in AbrirMesa.
    if (!s_.agora) s_.agora = [] { return QDateTime::currentDateTime(); };
    if (!s_.perguntarDestino)
        // the number typed right behind the menu's choice is the box's
        s_.perguntarDestino = [this] {
            return funcoes::PedirTextoDigitado(this, QStringLiteral("Nova mesa"),
                                               QStringLiteral("Mesa Para onde Deseja Enviar os dados da mesa Atual"));
        };
    // Without tracking, Qt reports mouse moves only while a button is held, and the settings bar
    // could not react to a plain hover.
    setMouseTracking(true);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("pnlBarra"));
    barra->setFixedHeight(85);
    auto* grupo = new QGroupBox(QStringLiteral("Configurações"), barra);
    auto* lb = new QHBoxLayout(barra);
    lb->addWidget(grupo);
    auto* lg = new QHBoxLayout(grupo);
    lg->addWidget(new QLabel(QStringLiteral("Total Mesas"), grupo));
    totalMesas = new QSpinBox(grupo);
    totalMesas->setObjectName(QStringLiteral("TotalMesas"));
    totalMesas->setRange(0, 9999);
    lg->addWidget(totalMesas);
    auto* gt = new QGroupBox(QStringLiteral("Tamanho"), grupo);
    auto* lt = new QHBoxLayout(gt);
    auto* bg = new QButtonGroup(this);
    const char* nomes[] = {"Pequena", "Média", "Grande"};
    for (int i = 0; i < 3; ++i) {
        tamanho[i] = new QRadioButton(QString::fromUtf8(nomes[i]), gt);
        bg->addButton(tamanho[i], i);
        lt->addWidget(tamanho[i]);
    }
    lg->addWidget(gt);
    imprimirDepartamento = new QCheckBox(QStringLiteral("Imprimir departamento automáticamente"), grupo);
    imprimirDepartamento->setObjectName(QStringLiteral("CBImprimirDepartamento"));
    lg->addWidget(imprimirDepartamento);
    salvar = new QPushButton(QStringLiteral("&Salvar - [F7]"), grupo);
    salvar->setObjectName(QStringLiteral("salvar"));
    salvar->setEnabled(false);
    lg->addWidget(salvar);
    lg->addStretch();
    barra->hide();
    raiz->addWidget(barra);

    pagina = new QScrollArea(this);
    pagina->setObjectName(QStringLiteral("Pagina"));
    // The content keeps the size ExibirMesas gives it, which is what makes the map scroll when the
    // tables don't fit.
    pagina->setWidgetResizable(false);
    conteudo_ = new QWidget;
    conteudo_->setMouseTracking(true);
    pagina->setWidget(conteudo_);
    pagina->viewport()->setMouseTracking(true);
    pagina->viewport()->installEventFilter(this);
    conteudo_->installEventFilter(this);
    raiz->addWidget(pagina, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Pesquisar mesa:"), this));
    pesquisar = new QLineEdit(this);
    pesquisar->setObjectName(QStringLiteral("pesquisar"));
    pesquisar->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pesquisar));
    rodape->addWidget(pesquisar);
    rodape->addStretch();
    raiz->addLayout(rodape);

    timer = new QTimer(this);
    timer->setInterval(2000);
    connect(timer, &QTimer::timeout, this, &FrmMesas::AtualizarMesas);
    timerDepartamento = new QTimer(this);
    timerDepartamento->setInterval(2000);
    connect(timerDepartamento, &QTimer::timeout, this, &FrmMesas::ImprimirDepartamentos);

    const auto alterado = [this] {
        if (!carregando_) salvar->setEnabled(true);
    };
    connect(totalMesas, &QSpinBox::valueChanged, this, alterado);
    // Changing the size toggles two radio buttons, the old one off and the new one on; reacting to
    // the one turned on counts the change once.
    connect(bg, &QButtonGroup::idToggled, this, [alterado](int, bool on) {
        if (on) alterado();
    });
    connect(salvar, &QPushButton::clicked, this, &FrmMesas::Salvar);
    // Takes effect at once and leaves the save button alone, since Salvar writes only the number
    // and size of the tables.
    connect(imprimirDepartamento, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            timerDepartamento->start();
        else
            timerDepartamento->stop();
    });
    connect(pesquisar, &QLineEdit::returnPressed, this, &FrmMesas::Pesquisar);

    // Loading the stored values emits the same signals as a change by the user; the flag keeps the
    // save button disabled meanwhile.
    carregando_ = true;
    const auto p = orders::mesas::LerParametrosMesa(db_, estacao_);
    totalMesas->setValue(p.totalMesas);
    tamanho[std::clamp(p.tamanho, 0, 2)]->setChecked(true);
    carregando_ = false;
}

int FrmMesas::tamanhoIndice() const
{
    for (int i = 0; i < 3; ++i)
        if (tamanho[i]->isChecked()) return i;
    return 0;
}

QToolButton* FrmMesas::Botao(int numero) const
{
    const auto it = botoes_.find(numero);
    return it == botoes_.end() ? nullptr : it->second;
}

int FrmMesas::StatusMostrado(int numero) const
{
    const QToolButton* b = Botao(numero);
    return b ? b->property("status").toInt() : -1;
}

// The state is kept as a property of the button, where StatusMostrado reads it back. An equal
// state returns early, so the periodic refresh redraws nothing for unchanged tables; a new button
// has no property yet and gets its picture even for state 0.
void FrmMesas::definirStatus(QToolButton* b, int status)
{
    if (b->property("status").isValid() && b->property("status").toInt() == status) return;
    b->setProperty("status", status);
    b->setIcon(IconeMesa(status, LadoIcone(b->width())));
    b->setToolTip(orders::mesas::NomeStatus(status));
}

// Rebuilds the whole map, because the positions depend on the viewport's width and on the button
// size. With a total of 0 the map is left empty.
void FrmMesas::ExibirMesas()
{
    timer->stop();
    const int s = orders::mesas::TamanhoBotao(tamanhoIndice());
    const int total = totalMesas->value();
    // The map is emptied together with the buttons, or Botao would return pointers to deleted
    // ones.
    for (auto& [n, b] : botoes_) delete b;
    botoes_.clear();
    try {
        if (total > 0) orders::mesas::CriarMesas(db_, total, s_.agora());
        const auto pos = orders::mesas::Layout(pagina->viewport()->width(), s, total);
        int altura = 0, largura = 0;
        for (int i = 1; i <= total; ++i) {
            auto* b = new QToolButton(conteudo_);
            b->setObjectName(QStringLiteral("Mesa%1").arg(i));
            b->setText(QString::number(i));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            // Tables are numbered from 1, positions from 0. The geometry has to be set before
            // definirStatus, which derives the picture's size from the button's width.
            b->setGeometry(pos[i - 1].left, pos[i - 1].top, s, s);
            b->setIconSize(QSize(LadoIcone(s) * 3 / 4, LadoIcone(s) * 3 / 4));
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QToolButton::clicked, this, [this, i] { AbrirMesa(i); });
            connect(b, &QToolButton::customContextMenuRequested, this, [this, b, i](const QPoint& p) {
                QMenu m(this);
                QAction* t = m.addAction(QStringLiteral("Transferir"));
                if (m.exec(b->mapToGlobal(p)) == t) Transferir(i);
            });
            // State 0 is provisional, until AtualizarMesas below puts the one read from the
            // database.
            definirStatus(b, 0);
            // Qt leaves a child hidden when it is created under a parent already on screen, so it
            // must be shown explicitly.
            b->show();
            botoes_[i] = b;
            altura = std::max(altura, pos[i - 1].top + s + 3);
            largura = std::max(largura, pos[i - 1].left + s + 3);
        }
        conteudo_->resize(std::max(largura, pagina->viewport()->width()), std::max(altura, pagina->viewport()->height()));
        AtualizarMesas();
    } catch (const std::exception& e) {
        funcoes::Erro(QString::fromUtf8(e.what()));
    }
    timer->start();
}

// Stopping the timer before the warning keeps a failed read from repeating the message at each
// tick; the next ExibirMesas or AbrirMesa starts it again.
void FrmMesas::AtualizarMesas()
{
    try {
        // The total comes from the spin box, which may hold an unsaved number: with 20 buttons and
        // 30 typed, tables 21 to 30 have no button and are skipped.
        for (const auto& e : orders::mesas::EstadosMesas(db_, totalMesas->value()))
            if (QToolButton* b = Botao(e.numero)) definirStatus(b, e.status);
    } catch (const std::exception&) {
        timer->stop();
        funcoes::Aviso(QStringLiteral("Ocorreu um erro no momento de atualizar o status das mesas!"));
    }
}

// The refresh pauses while the order is open. When the order window returns true the sale follows,
// and the states are read only after it returns, so the map shows the outcome of both.
void FrmMesas::AbrirMesa(int numero)
{
    timer->stop();
    bool pagar = false;
    if (s_.abrirMesa) {
        pagar = s_.abrirMesa(numero);
    } else {
        funcoes::Aviso(QStringLiteral("A janela do pedido da mesa não está disponível nesta estação."));
    }
    if (pagar) {
        shell::FecharForm(QStringLiteral("TFrmManutencaoVendas"));
        if (s_.abrirVenda) s_.abrirVenda(numero);
    }
    AtualizarMesas();
    timer->start();
}

void FrmMesas::Transferir(int origem)
{
    // the order shown when the transfer is asked: another station may move it, or the table take
    // another party's order, while the box waits
    const auto lido = orders::mesas::LerCabecalho(db_, origem);
    const auto resposta = s_.perguntarDestino();
    if (!resposta) return;
    bool ok = false;
    const int destino = resposta->trimmed().toInt(&ok);
    // Blanks around the number are accepted, but " 12a" is refused here, before anything is
    // written.
    if (!ok) {
        funcoes::Erro(QStringLiteral("'%1' não é um número de mesa válido.").arg(*resposta));
        return;
    }
    try {
        // The header read before the question goes along with the request, or null when none was
        // found.
        orders::mesas::TransferirMesa(db_, origem, destino, lido ? &*lido : nullptr);
    } catch (const orders::mesas::EMesa& e) {
        funcoes::Aviso(e.Message());
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, QString::fromUtf8(e.what()),
            {QStringLiteral("o pedido da mesa %1 era transferido para a mesa %2").arg(origem).arg(destino),
             QStringLiteral("ele foi transferido"), QStringLiteral("as mesas %1 e %2").arg(origem).arg(destino),
             QStringLiteral("transferir de novo"), {}}));
        // the map is not read again over the fallen connection
        if (funcoes::DesfechoIncerto(e)) return;
    }
    AtualizarMesas();
}

// A failed write returns with the save button still enabled, so the user can try again; after a
// successful one the map is rebuilt with the new number and size.
void FrmMesas::Salvar()
{
    try {
        orders::mesas::GravarParametrosMesa(db_, estacao_, totalMesas->value(), tamanhoIndice());
    } catch (const std::exception& e) {
        funcoes::Erro(QString::fromUtf8(e.what()));
        return;
    }
    ExibirMesas();
    salvar->setEnabled(false);
}

void FrmMesas::Pesquisar()
{
    const QString t = pesquisar->text().trimmed();
    pesquisar->clear();
    if (t.isEmpty()) return;
    // A number too large for int converts to 0, and since buttons start at 1 it ends as not found,
    // like any other absent table.
    if (!Botao(t.toInt())) {
        funcoes::Aviso(QStringLiteral("Mesa não encontrada!"));
        return;
    }
    AbrirMesa(t.toInt());
}

// The timer stops during the run, so a slow printer or an open message can't start a second run
// over the first. It resumes only if the box is still checked by then.
void FrmMesas::ImprimirDepartamentos()
{
    timerDepartamento->stop();
    try {
        const auto r = orders::mesas::ImprimirPendentes(db_, estacao_, s_.agora());
        if (!r.erros.isEmpty()) funcoes::Aviso(r.erros.join(u'\n'));
    } catch (const std::exception& e) {
        funcoes::Erro(QString::fromUtf8(e.what()));
    }
    if (imprimirDepartamento->isChecked()) timerDepartamento->start();
}

void FrmMesas::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_F7) {
        if (salvar->isEnabled()) Salvar();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FrmMesas::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A resize that arrives before the window is visible is skipped; showEvent builds the map
    // then.
    if (isVisible()) ExibirMesas();
}

void FrmMesas::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    ExibirMesas();
}

// The bar appears when the pointer touches the top edge and stays while it is within the bar's
// height: with the bar open y = 60 keeps it, with the bar hidden y = 60 does not bring it up.
void FrmMesas::mouseMoveEvent(QMouseEvent* e)
{
    barra->setVisible(e->position().y() <= 0 || (barra->isVisible() && e->position().y() < barra->height()));
    QWidget::mouseMoveEvent(e);
}

// Watches the viewport and the content, so moving onto the map hides the bar. The event still goes
// on to its target.
bool FrmMesas::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove && barra->isVisible()) barra->hide();
    return QWidget::eventFilter(o, e);
}

void RegistrarFormularioMesas(std::function<QSqlDatabase()> conexao, int estacao)
{
    shell::Formularios().Registrar(QStringLiteral("TFrmMesas"), [conexao, estacao]() -> shell::Aberta {
        FrmMesas::Servicos s;
        // The connection and the shift are fetched each time a table is opened, not once when the
        // map is created.
        s.abrirMesa = [conexao, estacao](int mesa) {
            FrmMesa2::Servicos sm;
            sm.turno = UFuncoesCaixa::vTurno;
            FrmMesa2 f(conexao(), estacao, mesa, sm, QApplication::activeWindow());
            // opened by the search's Enter: the order typed right behind it is the table's
            funcoes::ExecutarModalDigitado(f);
            return f.Pagar();
        };
        s.abrirVenda = [](int mesa) {
            orders::OrigemVenda o;
            o.numeroMesa = mesa;
            o.tipoMesa = QStringLiteral("Mesa");
            o.legenda = QStringLiteral("Controle de Mesas");
            orders::AbrirVendaDaOrigem(o);
        };
        auto* f = new FrmMesas(conexao(), estacao, std::move(s));
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->setWindowState(Qt::WindowMaximized);
        return shell::Aberta{f, true};
    });
}

}  // namespace orders::ui
