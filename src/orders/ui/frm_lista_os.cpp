/*
 * Keeps one button per service order in botoes_, keyed by order number, while quadro_ decides
 * which cards are new, where they go and which have left. ListarOs applies that difference: it
 * first runs from the constructor's timer, then on activation and when the entry screen saves or
 * is destroyed. Existing buttons are left as they are, so a changed status reaches a card through
 * AtualizaImgStatus. Clicks go straight to AbrirOs, and the shared context menu acts on the number
 * stored in menuNumero_ when it pops up.
 */
#include "orders/ui/frm_lista_os.h"

#include "orders/service/tabelas_os.h"
#include "orders/ui/dialogos_os.h"
#include "orders/ui/frm_inclusao_os.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/ui/modal.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orders::ui {

FrmListaOS::FrmListaOS(QSqlDatabase db, int estacao, QWidget* parent) : QWidget(parent), db_(db), estacao_(estacao)
{
    setObjectName(QStringLiteral("FrmListaOS"));
    setWindowTitle(QStringLiteral("Acompanhamento de Ordem de Serviço"));
    // Read once per window: the caption choice holds for every card this board creates, whatever
    // is configured later.
    placa_ = servico::ConfigOs::Ler(db, estacao).placaNaListagem;
    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    novaOs = new QPushButton(QStringLiteral("NovaOS"), this);
    novaOs->setObjectName(QStringLiteral("BtnNovaOS"));
    manutencao = new QPushButton(QStringLiteral("Manutenção de OS"), this);
    manutencao->setObjectName(QStringLiteral("BtnManutencaoDeOS"));
    fichaVisita = new QPushButton(QStringLiteral("Ficha de Visitas"), this);
    fichaVisita->setObjectName(QStringLiteral("btnFichaVisita"));
    fichaVisita->setVisible(servico::TrabalhaComVisitas(db));
    barra->addWidget(novaOs);
    barra->addWidget(manutencao);
    barra->addWidget(fichaVisita);
    progresso = new QProgressBar(this);
    progresso->setObjectName(QStringLiteral("progresso"));
    progresso->setFormat(QStringLiteral("Carregando ordens de serviços"));
    progresso->setTextVisible(true);
    // A range of 0 to 0 would turn the bar into Qt's moving busy indicator, so the idle bar has
    // one step left undone.
    progresso->setRange(0, 1);
    progresso->setValue(0);
    barra->addWidget(progresso, 1);
    v->addLayout(barra);
    area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("ScrollBox1"));
    // This widget has no layout: cards sit at absolute positions, and ListarOs must enlarge it by
    // hand for the scroll area to reach them.
    cartoes_ = new QWidget(area);
    area->setWidget(cartoes_);
    v->addWidget(area, 1);
    menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pm1"));
    // The number is read when the action fires, so one menu serves all the cards.
    menu->addAction(QStringLiteral("&Abrir Ordem de Serviço"), this, [this] { AbrirOs(menuNumero_); });
    menu->addAction(QStringLiteral("&Alterar Status da OS"), this, [this] { AlterarStatus(menuNumero_); });
    menu->addAction(QStringLiteral("Exportar para Venda"), this, [this] { ExportarParaVenda(menuNumero_); });
    // Zero stands for a new order here and in the entry screen's vNumOsCarregada.
    connect(novaOs, &QPushButton::clicked, this, [this] { AbrirOs(0); });
    connect(manutencao, &QPushButton::clicked, this, [] {
        shell::AbrirForm(QStringLiteral("TFrmManutencaoOS"), shell::vUserControl(), QStringLiteral("Manutenção de OS"));
    });
    connect(fichaVisita, &QPushButton::clicked, this, [] {
        shell::AbrirForm(QStringLiteral("TfrmCadastrarVisitaCliente"), shell::vUserControl(), QStringLiteral("Ficha de Visitas"));
    });
    const QScreen* tela = QGuiApplication::primaryScreen();
    // The row length is fixed here from the screen's width, not the window's, so resizing the
    // board does not move cards. With no screen, 1366 pixels are assumed.
    quadro_ = std::make_unique<servico::QuadroOs>(servico::CartoesPorLinha(tela ? tela->availableGeometry().width() : 1366));
    // the empty board paints before the first listing
    QTimer::singleShot(300, this, &FrmListaOS::ListarOs);
    resize(1366, 700);
}

// Static and free of board state: both the listing and a status change call it, and they must pass
// the same caption and size for the card to keep its look.
QPixmap FrmListaOS::ImagemCartao(int status, const QString& legenda, int pontos)
{
    const servico::ImagemSituacao s = servico::ImagemDaSituacao(status);
    // Pale yellow remains for any picture name not matched below.
    QColor fundo(255, 250, 205);
    if (s.imagem == QLatin1String("encaminhada")) fundo = QColor(200, 200, 200);
    else if (s.imagem == QLatin1String("andamento")) fundo = Qt::white;
    else if (s.imagem == QLatin1String("retirada") || s.imagem == QLatin1String("entrega")) fundo = QColor(189, 252, 201);
    else if (s.imagem == QLatin1String("cartucho")) fundo = QColor(255, 165, 0);
    QPixmap p(75, 62);
    p.fill(fundo);
    QPainter g(&p);
    g.setPen(QColor(90, 90, 90));
    // The outline is drawn one pixel past the given width and height, so 74 x 61 puts it on the
    // last column and row of the 75 x 62 tile.
    g.drawRect(0, 0, 74, 61);
    QFont f = g.font();
    f.setPointSize(7);
    g.setFont(f);
    g.drawText(QRect(2, 44, 71, 16), Qt::AlignCenter | Qt::TextWordWrap, s.rotulo);
    // The caption (number or plate) over the picture, in black, made smaller until it fits: the
    // button fills the card, so a caption laid out beside its picture would be cut off.
    if (!legenda.isEmpty()) {
        // The caption box covers rows 2 to 43 and the status label starts at row 44, so the two do
        // not overlap.
        const QRect caixa(2, 2, 71, 42);
        QFont c = g.font();
        // Qt rejects a point size of zero or less, hence the floor of 1.
        c.setPointSize(std::max(1, pontos));
        // From 20 points it goes down 20, 19, 18 and so on until the text fits 71 pixels or
        // reaches 6 points. A size already at 6 or below is left alone.
        while (c.pointSize() > 6 && QFontMetrics(c).horizontalAdvance(legenda) > caixa.width())
            c.setPointSize(c.pointSize() - 1);
        g.setFont(c);
        g.setPen(Qt::black);
        // Text still too wide at the smallest size ends in an ellipsis.
        g.drawText(caixa, Qt::AlignCenter, QFontMetrics(c).elidedText(legenda, Qt::ElideRight, caixa.width()));
    }
    return p;
}

bool FrmListaOS::event(QEvent* e)
{
    // a window of its own brought forward; the first listing waits for its timer
    if (e->type() == QEvent::WindowActivate) listarAoVoltar();
    return QWidget::event(e);
}

void FrmListaOS::listarAoVoltar()
{
    // The zero timer lets the activation finish before cards are created or deleted.
    if (listou_) QTimer::singleShot(0, this, &FrmListaOS::ListarOs);
}

void FrmListaOS::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // inside the main window: its MDI window brought forward
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* janela = qobject_cast<QMdiSubWindow*>(p)) {
            // showEvent comes again after each hide, and the unique connection stops one
            // activation from listing several times. Qt can only check this for a member function,
            // not for a lambda.
            connect(janela, &QMdiSubWindow::aboutToActivate, this, &FrmListaOS::listarAoVoltar, Qt::UniqueConnection);
            break;
        }
}

QToolButton* FrmListaOS::Cartao(int numero) const
{
    const auto it = botoes_.find(numero);
    return it == botoes_.end() ? nullptr : it->second;
}

void FrmListaOS::ListarOs()
{
    // Set before the work, so an activation from here on may ask for a new listing.
    listou_ = true;
    // Hidden until the end, so the cards do not repaint one by one.
    area->hide();
    const auto novos = quadro_->Atualizar(db_);
    // one step per order listed
    progresso->setRange(0, std::max<int>(1, int(novos.size())));
    progresso->setValue(0);
    for (const servico::QuadroOs::Novo& n : novos) {
        progresso->setValue(progresso->value() + 1);
        auto* b = new QToolButton(cartoes_);
        b->setObjectName(QStringLiteral("b_%1").arg(n.cartao.numero));
        b->setGeometry(n.posicao.esquerda, n.posicao.topo, 75, 62);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(n.cartao.nomeCliente);
        b->setProperty("numero", n.cartao.numero);
        QFont f = b->font();
        f.setPointSize(placa_ ? 10 : 20);
        b->setFont(f);
        // Never shown as button text, but kept because AtualizaImgStatus reads it back to redraw
        // the caption.
        b->setText(placa_ ? n.cartao.placa : QString::number(n.cartao.numero));
        // the caption is drawn on the picture, which fills the button
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIcon(QIcon(ImagemCartao(n.cartao.situacao, b->text(), f.pointSize())));
        b->setIconSize(QSize(75, 62));
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        const int numero = n.cartao.numero;
        connect(b, &QToolButton::clicked, this, [this, numero] { AbrirOs(numero); });
        connect(b, &QToolButton::customContextMenuRequested, this, [this, b, numero](const QPoint& p) {
            menuNumero_ = numero;
            menu->popup(b->mapToGlobal(p));
        });
        // A child added after its parent was first shown stays hidden until it is shown itself.
        b->show();
        botoes_[numero] = b;
        // The surface only grows, leaving a margin of 7 pixels right and 6 below the card: one at
        // left 164, top 136 needs at least 246 x 204.
        cartoes_->resize(std::max(cartoes_->width(), n.posicao.esquerda + 82), std::max(cartoes_->height(), n.posicao.topo + 68));
    }
    // the orders sold or closed meanwhile leave; their gaps stay
    for (int numero : quadro_->Saidos())
        if (auto it = botoes_.find(numero); it != botoes_.end()) {
            // Deleting the button also takes it off the surface and drops its connections; the map
            // entry must go too, or Cartao would return a dangling pointer.
            delete it->second;
            botoes_.erase(it);
        }
    area->show();
}

void FrmListaOS::AtualizaImgStatus(int numero, int status)
{
    QToolButton* b = Cartao(numero);
    if (!b) return;
    // True means the order still belongs on the board under the new status; otherwise its card is
    // removed below.
    if (quadro_->MudarSituacao(numero, status)) {
        b->setIcon(QIcon(ImagemCartao(status, b->text(), b->font().pointSize())));
        return;
    }
    botoes_.erase(numero);
    delete b;  // the gap stays
}

void FrmListaOS::AbrirOs(int numero)
{
    if (QWidget* w = shell::FormAberto(QStringLiteral("TFrmInclusaoOS"))) {
        // the entry screen is not reloaded under another order: it would save rows that are not its own
        const auto* f = qobject_cast<FrmInclusaoOS*>(w);
        // A form of another class counts as holding order 0. With order 15 open, asking for 15
        // only brings the screen forward, while 20 or a new order warns first.
        const int aberta = f ? f->vNumOsCarregada() : 0;
        if (aberta != numero) funcoes::Alerta(servico::MensagemTelaOcupada(aberta));
        // shown again and brought to the front, wherever another window left it
        shell::AbrirForm(QStringLiteral("TFrmInclusaoOS"), shell::vUserControl(), QString());
        return;
    }
    shell::AbrirForm(QStringLiteral("TFrmInclusaoOS"), shell::vUserControl(), QStringLiteral("Acompanhamento de Ordem de Serviço"),
                     [numero](QWidget* w) { w->setProperty("vNumOsCarregada", numero); });
    // Looked up again because the form may not have opened, in which case there is nothing to
    // connect.
    if (auto* f = qobject_cast<FrmInclusaoOS*>(shell::FormAberto(QStringLiteral("TFrmInclusaoOS")))) {
        connect(f, &FrmInclusaoOS::ordemGravada, this, &FrmListaOS::ListarOs, Qt::UniqueConnection);
        // Closing the screen without saving also refreshes the board once the form is destroyed.
        connect(f, &QObject::destroyed, this, &FrmListaOS::ListarOs, Qt::UniqueConnection);
    }
}

void FrmListaOS::AlterarStatus(int numero)
{
    FrmAlteraStatusOS d(db_, numero, this);
    // the arrow or the status's letter typed right behind the menu's choice is the dialog's
    funcoes::ExecutarModalDigitado(d);
    // The card follows the dialog's chosen status without a new listing; leaving without editing
    // changes nothing.
    if (!d.fechouSemEditar) AtualizaImgStatus(numero, d.codigoEscolhido);
}

void FrmListaOS::ExportarParaVenda(int numero)
{
    // The card is not touched here: an exported order leaves at a later listing, when quadro_
    // reports it among those gone.
    servico::ExportarParaVenda(db_, numero, platform::caixas());
}

void FrmListaOS::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace orders::ui
