#include "sales/payment/ui/frm_inclusao_vendas2.h"

#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "shell/ui/editor_valor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace PagamentoVenda {

namespace {

struct CampoDialogoPagamento {
    const char* coluna;
    const char* nome;
    const char* rotulo;
};
const CampoDialogoPagamento kCamposDialogoPagamento[] = {
    {"DINHEIRO", "dinheiro", "Dinheiro"},      {"CARTAO", "cartao", "Cartão"},
    {"TICKET", "ticket", "PIX"},               {"CHEQUE_BOM", "cheque_bom", "Cheque bom"},
    {"CHEQUE_PRE", "cheque_pre", "Cheque pré"}, {"OUTROS", "outros", "Outros"},
};

}  // namespace

TFrmInclusaoVendas2::TFrmInclusaoVendas2(PagamentoAberto& pagamento, QWidget* parent) : QDialog(parent), pag_(pagamento)
{
    setObjectName(QStringLiteral("FrmInclusaoVendas2"));
    setWindowTitle(QStringLiteral("Inclusão Vendas - Pagamentos"));
    auto* raiz = new QVBoxLayout(this);

    auto* topo = new QFormLayout;
    subTotal_ = new QLabel(this);
    subTotal_->setObjectName(QStringLiteral("sub_total"));
    desconto_ = new funcoes::EditorValor(QStringLiteral("desconto"), this);
    desconto_->DefinirRotulo(QStringLiteral("R$ Desconto"));
    desconto_->setEnabled(!pag_.descontoUN);
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("total"));
    topo->addRow(QStringLiteral("Sub-Total"), subTotal_);
    topo->addRow(QStringLiteral("R$ Desconto"), desconto_);
    topo->addRow(QStringLiteral("Total"), total_);
    raiz->addLayout(topo);

    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("Paginas"));
    auto* vista = new QWidget(paginas_);
    vista->setObjectName(QStringLiteral("Vista"));
    auto* fv = new QFormLayout(vista);
    for (const CampoDialogoPagamento& c : kCamposDialogoPagamento) {
        auto* e = new funcoes::EditorValor(QString::fromLatin1(c.nome), vista);
        e->DefinirRotulo(QString::fromUtf8(c.rotulo));
        e->DefinirValor(pag_.Valor(QString::fromLatin1(c.coluna)));
        fv->addRow(QString::fromUtf8(c.rotulo), e);
        campos_.emplace_back(QString::fromLatin1(c.coluna), e);
        connect(e, &funcoes::EditorValor::editingFinished, this, [this] {
            lerCampos();
            atualizar();
        });
    }
    tipoCartao_ = new QComboBox(vista);
    tipoCartao_->setObjectName(QStringLiteral("tipo_cartao"));
    tipoCartao_->addItem(QString(), QString());
    tipoCartao_->addItem(QStringLiteral("Débito"), QStringLiteral("D"));
    tipoCartao_->addItem(QStringLiteral("Crédito"), QStringLiteral("C"));
    bandeira_ = new QComboBox(vista);
    bandeira_->setObjectName(QStringLiteral("bandeira_cartao"));
    bandeira_->addItem(QString(), QString());
    bandeira_->addItem(QStringLiteral("Visa"), QStringLiteral("V"));
    bandeira_->addItem(QStringLiteral("Master"), QStringLiteral("M"));
    bandeira_->addItem(QStringLiteral("Outros"), QStringLiteral("O"));
    fv->addRow(QStringLiteral("Tipo cartão"), tipoCartao_);
    fv->addRow(QStringLiteral("Bandeira"), bandeira_);
    troco_ = new QLabel(vista);
    troco_->setObjectName(QStringLiteral("troco_x"));
    fv->addRow(QString(), troco_);
    paginas_->addTab(vista, QStringLiteral("A Vista"));

    auto* prazo = new QWidget(paginas_);
    prazo->setObjectName(QStringLiteral("Prazo"));
    auto* fp = new QVBoxLayout(prazo);
    listaParcelas_ = new QComboBox(prazo);
    listaParcelas_->setObjectName(QStringLiteral("ListaParcelas"));
    listaParcelas_->addItem(QString());
    listaParcelas_->addItems(pag_.Planos());
    parcelas_ = new QTableWidget(0, 2, prazo);
    parcelas_->setObjectName(QStringLiteral("GridTmpVendas3"));
    parcelas_->setHorizontalHeaderLabels({QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    parcelas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    parcelas_->horizontalHeader()->setStretchLastSection(true);
    fp->addWidget(listaParcelas_);
    fp->addWidget(parcelas_, 1);
    paginas_->addTab(prazo, QStringLiteral("A Prazo"));
    paginas_->setCurrentIndex(pag_.pagina() == Pagina::Prazo ? 1 : 0);
    raiz->addWidget(paginas_, 1);

    auto* botoes = new QHBoxLayout;
    confirmar_ = new QPushButton(QStringLiteral("&Confirmar Venda"), this);
    confirmar_->setObjectName(QStringLiteral("Confirmar"));
    retornar_ = new QPushButton(QStringLiteral("&Retornar a Venda"), this);
    retornar_->setObjectName(QStringLiteral("cxButton1"));
    retornar_->setToolTip(QStringLiteral("Abandonar a Inclusão"));
    confirmar_->setAutoDefault(false);
    retornar_->setAutoDefault(false);
    botoes->addStretch(1);
    botoes->addWidget(confirmar_);
    botoes->addWidget(retornar_);
    raiz->addLayout(botoes);

    connect(confirmar_, &QPushButton::clicked, this, &TFrmInclusaoVendas2::ConfirmarClick);
    connect(retornar_, &QPushButton::clicked, this, &TFrmInclusaoVendas2::RetornarClick);
    connect(desconto_, &funcoes::EditorValor::editingFinished, this, [this] {
        pag_.DefinirDesconto(desconto_->Valor());
        atualizar();
    });
    connect(paginas_, &QTabWidget::currentChanged, this, [this](int i) {
        if (mudandoPagina_) return;
        mudandoPagina_ = true;
        pag_.MudarPagina(i == 1 ? Pagina::Prazo : Pagina::Vista);
        paginas_->setCurrentIndex(pag_.pagina() == Pagina::Prazo ? 1 : 0);
        for (auto& [coluna, e] : campos_) e->DefinirValor(pag_.Valor(coluna));
        mudandoPagina_ = false;
        atualizar();
    });
    connect(listaParcelas_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!t.isEmpty()) pag_.EscolherPlano(t);
        atualizar();
    });
    for (auto& [coluna, e] : campos_) e->installEventFilter(this);
    atualizar();
}

funcoes::EditorValor* TFrmInclusaoVendas2::Campo(const QString& coluna) const
{
    for (const auto& [c, e] : campos_)
        if (c == coluna) return e;
    return nullptr;
}

void TFrmInclusaoVendas2::lerCampos()
{
    for (auto& [coluna, e] : campos_)
        if (pag_.Valor(coluna) != e->Valor()) pag_.DefinirValor(coluna, e->Valor());
    pag_.tipoCartao = tipoCartao_->currentData().toString();
    pag_.bandeira = bandeira_->currentData().toString();
}

void TFrmInclusaoVendas2::atualizar()
{
    subTotal_->setText(pag_.SubTotal().toStringBR(2, true));
    desconto_->DefinirValor(pag_.Desconto());
    total_->setText(pag_.Total().toStringBR(2, true));
    const Troco t = pag_.TrocoAtual();
    troco_->setText(t.rotulo + QStringLiteral(": ") + t.trocoX.toStringBR(2, true));
    parcelas_->setRowCount(int(pag_.Parcelas().size()));
    for (int i = 0; i < int(pag_.Parcelas().size()); ++i) {
        const Parcela& p = pag_.Parcelas()[size_t(i)];
        parcelas_->setItem(i, 0, new QTableWidgetItem(p.vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
        parcelas_->setItem(i, 1, new QTableWidgetItem(p.valor.toStringBR(2, true)));
    }
}

void TFrmInclusaoVendas2::ConfirmarClick()
{
    if (!confirmar_->isEnabled()) return;
    lerCampos();
    confirmar_->setEnabled(false);
    retornar_->setEnabled(false);
    confirmar_->setText(QStringLiteral("Aguarde..."));
    CampoPagamento campo = CampoPagamento::Nenhum;
    const bool ok = pag_.Confirmar(&campo);
    confirmar_->setEnabled(true);
    retornar_->setEnabled(true);
    confirmar_->setText(QStringLiteral("&Confirmar Venda"));
    if (ok) {
        accept();
        return;
    }
    atualizar();
    if (campo == CampoPagamento::Dinheiro) Campo(QStringLiteral("DINHEIRO"))->setFocus();
    else if (campo == CampoPagamento::Cartao) Campo(QStringLiteral("CARTAO"))->setFocus();
    else if (campo == CampoPagamento::ListaParcelas) listaParcelas_->setFocus();
}

void TFrmInclusaoVendas2::RetornarClick()
{
    pag_.Retornar();
    QDialog::reject();
}

void TFrmInclusaoVendas2::reject()
{
    // Esc is the confirmation here (keyPressEvent); a window close goes back to the sale.
    RetornarClick();
}

void TFrmInclusaoVendas2::showEvent(QShowEvent* e)
{
    armado_ = false;
    QDialog::showEvent(e);
    if (pag_.pagina() == Pagina::Prazo) listaParcelas_->setFocus();
    else if (QWidget* d = Campo(QStringLiteral("DINHEIRO"))) d->setFocus();
}

void TFrmInclusaoVendas2::keyReleaseEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat()) armado_ = true;
    QDialog::keyReleaseEvent(e);
}

void TFrmInclusaoVendas2::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Held, repeated, or still the press that opened the dialog: nothing.
        if (!e->isAutoRepeat() && armado_) ConfirmarClick();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TFrmInclusaoVendas2::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat()) armado_ = true;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (auto* ed = qobject_cast<funcoes::EditorValor*>(o)) {
                lerCampos();
                atualizar();
                (void)ed;
            }
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace PagamentoVenda

namespace PagamentoVenda {

void LigarPagamento(TelaVenda::TFrmInclusaoVendas& tela, const UFuncoesVendas::FiscalEmitter* fiscal)
{
    tela.pagar = [fiscal](TelaVenda::TFrmInclusaoVendas& t) {
        ContextoPagamento c;
        c.fiscal = fiscal;
        if (t.vNumeroMesa > 0)
            c.tipoMesa = t.vPedidoWeb     ? UFuncoesVendas::TipoMesa::PedidoWeb
                         : t.vApartamento ? UFuncoesVendas::TipoMesa::Apartamento
                                          : UFuncoesVendas::TipoMesa::Mesa;
        c.dialogo = [&t](PagamentoAberto& p) {
            TFrmInclusaoVendas2 d(p, &t);
            d.exec();
        };
        PagtosClick(t.Venda(), c);
    };
}

}  // namespace PagamentoVenda
