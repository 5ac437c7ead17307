#include "products/entrada/ui/frmentradaprodutos4.h"

#include "products/entrada/ui/acoes_entrada.h"
#include "shell/mensagens.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Entrada {

const QString kSelecioneCodigoInterno = QStringLiteral("Você precisa Selecionar o Codigo interno do Produto");

namespace {

const QString kTextoImportar = QStringLiteral("Importar Produtos na Entrada [F2]");

// "Seu Código" takes digits only.
class DelegadoRevisao : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(pai, o, i);
        if (auto* le = qobject_cast<QLineEdit*>(w); le && i.column() == TFrmEntradaProdutos4::cSeuCodigo)
            le->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,14}")), le));
        return w;
    }
};

}  // namespace

TFrmEntradaProdutos4::TFrmEntradaProdutos4(QSqlDatabase db, int numero, std::vector<ItemRevisao> itens,
                                           const QString& fornecedor, bool converterUnidade, const QDate& hoje,
                                           PesquisaProdutoItem pesquisar, QWidget* parent, bool sobreDigitada)
    : QDialog(parent), db_(db), numero_(numero), itens_(std::move(itens)), converterUnidade_(converterUnidade),
      hoje_(hoje), sobreDigitada_(sobreDigitada), pesquisar_(std::move(pesquisar))
{
    setObjectName(QStringLiteral("FrmEntradaProdutos4"));
    setWindowTitle(QStringLiteral("Entrada De Produtos - Fornecedor: ") + fornecedor);
    if (sobreDigitada_) {
        digitados_ = ProdutosDaEntrada(db_, numero_);
        // the look-up over the entry's own items
        pesquisar_ = [this](QWidget* pai) -> std::optional<qint64> {
            const PesquisaEntrada p{QStringLiteral("entrad2"), QStringLiteral("nome_produto"),
                                    QStringLiteral("codigo_produto, nome_produto"), QStringLiteral("Pesquisa De Produtos"),
                                    QStringLiteral("EntradaProdutos4_itens"), {QStringLiteral("Código"), QStringLiteral("Nome")},
                                    false, QStringLiteral("codigo_produto")};
            const auto c = PesquisarCodigoEntrada(db_, p, pai, QStringLiteral("numero = ") + QString::number(numero_));
            return c ? std::optional<qint64>(c->toLongLong()) : std::nullopt;
        };
    }
    if (!pesquisar_) pesquisar_ = [this](QWidget* pai) { return PesquisarProdutoEntrada(db_, pai); };
    const bool lancada = LerCabecalho(db_, numero_).lancado;

    nomes_.resize(itens_.size());
    for (size_t i = 0; i < itens_.size(); ++i)
        if (itens_[i].codigoProduto > 0) {
            const auto p = produto(QString::number(itens_[i].codigoProduto));
            if (p && p->codigo == itens_[i].codigoProduto)
                nomes_[i] = p->nome;
            else
                itens_[i].codigoProduto = 0;
        }

    grade_ = new QTableWidget(0, kColunas, this);
    grade_->setObjectName(QStringLiteral("GridTmpProdutos"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("Seu Código"), QStringLiteral("Sua Descrição"),
                                       QStringLiteral("Código do Fornecedor"), QStringLiteral("Descrição do Fornecedor"),
                                       QStringLiteral("UN"), QStringLiteral("Custo"), QStringLiteral("Quantidade"),
                                       QStringLiteral("Total")});
    grade_->setItemDelegate(new DelegadoRevisao(grade_));
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(lancada ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    grade_->verticalHeader()->setVisible(false);
    grade_->horizontalHeader()->setSectionResizeMode(cSuaDescricao, QHeaderView::Stretch);
    grade_->horizontalHeader()->setSectionResizeMode(cDescricaoFornecedor, QHeaderView::Stretch);

    cadastrar_ = new QCheckBox(QStringLiteral("Cadastrar produtos sem vículo automáticamente."), this);
    cadastrar_->setObjectName(QStringLiteral("chkCadastrar"));
    cadastrar_->setChecked(true);
    importar_ = new QPushButton(kTextoImportar, this);
    importar_->setObjectName(QStringLiteral("btnImportar"));
    importar_->setEnabled(!lancada);
    naoImportar_ = new QPushButton(QStringLiteral("Não Importar Produtos, Incluir Manualmente depois [F3]"), this);
    naoImportar_->setObjectName(QStringLiteral("btnNaoImportar"));
    auto* cadastro = new QPushButton(QStringLiteral("Cadastro de Produtos"), this);
    cadastro->setObjectName(QStringLiteral("btnCadastroProdutos"));
    cadastro->setToolTip(kDicaCadastroProdutos);
    cadastro->setEnabled(!lancada);
    connect(cadastro, &QPushButton::clicked, this, [] { AbrirCadastroProdutos(); });
    cadastro->setVisible(!sobreDigitada_);
    rodape_ = new QLabel(this);
    rodape_->setObjectName(QStringLiteral("lblRodape"));
    auto* dica = new QLabel(QStringLiteral("Tecle [F6] em \"Seu Código\" Para Pesquisar"), this);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(cadastrar_);
    botoes->addWidget(cadastro);
    botoes->addStretch();
    botoes->addWidget(importar_);
    botoes->addWidget(naoImportar_);
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(grade_, 1);
    auto* pe = new QHBoxLayout;
    pe->addWidget(dica);
    pe->addStretch();
    pe->addWidget(rodape_);
    corpo->addLayout(pe);
    corpo->addLayout(botoes);
    resize(1200, 560);

    connect(importar_, &QPushButton::clicked, this, &TFrmEntradaProdutos4::Importar);
    connect(naoImportar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(grade_, &QTableWidget::itemChanged, this, &TFrmEntradaProdutos4::celulaAlterada);
    const auto atalho = [this](Qt::Key k, auto f) {
        auto* s = new QShortcut(QKeySequence(k), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, f);
    };
    atalho(Qt::Key_F2, [this] {
        if (importar_->isEnabled()) Importar();
    });
    atalho(Qt::Key_F3, [this] { reject(); });
    atalho(Qt::Key_F6, [this] { PesquisarProduto(); });
    mostrar();
}

void TFrmEntradaProdutos4::mostrar()
{
    preenchendo_ = true;
    grade_->setRowCount(static_cast<int>(itens_.size()));
    Currency total;
    for (int r = 0; r < grade_->rowCount(); ++r) {
        const ItemRevisao& i = itens_[static_cast<size_t>(r)];
        const QString textos[kColunas] = {
            i.codigoProduto > 0 ? QString::number(i.codigoProduto) : QString(),
            nomes_[static_cast<size_t>(r)],
            i.cProd,
            i.item.nomeProduto,
            i.item.un,
            i.item.custoUn.toStringBR(2, true),
            i.item.qtd.toStringBR(2, true),
            i.item.custoTotal.roundABNT(2).toStringBR(2, true),
        };
        total += i.item.custoTotal;
        for (int c = 0; c < kColunas; ++c) {
            QTableWidgetItem* cel = grade_->item(r, c);
            if (!cel) {
                cel = new QTableWidgetItem;
                grade_->setItem(r, c, cel);
            }
            cel->setText(textos[c]);
            cel->setFlags(c == cSeuCodigo ? cel->flags() | Qt::ItemIsEditable : cel->flags() & ~Qt::ItemIsEditable);
            if (c >= cCusto) cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    rodape_->setText(QStringLiteral("Total: ") + total.roundABNT(2).toStringBR(2, true));
    preenchendo_ = false;
}

std::optional<ProdutoVinculo> TFrmEntradaProdutos4::produto(const QString& texto) const
{
    std::optional<ProdutoVinculo> p = ProdutoParaVinculo(db_, texto);
    if (p && sobreDigitada_ && std::find(digitados_.begin(), digitados_.end(), p->codigo) == digitados_.end()) return std::nullopt;
    return p;
}

void TFrmEntradaProdutos4::vincular(int linha, const std::optional<ProdutoVinculo>& p)
{
    ItemRevisao& i = itens_.at(static_cast<size_t>(linha));
    i.codigoProduto = p ? p->codigo : 0;
    nomes_[static_cast<size_t>(linha)] = p ? p->nome : QString();
    i.cadastrar = false;
}

void TFrmEntradaProdutos4::celulaAlterada(QTableWidgetItem* celula)
{
    if (preenchendo_ || !celula || celula->column() != cSeuCodigo) return;
    const int r = celula->row();
    const QString texto = celula->text().trimmed();
    const bool vazio = texto.isEmpty();
    std::optional<ProdutoVinculo> p;
    ExecutarAcaoEntrada([&] { p = produto(texto); });
    vincular(r, p);
    QMetaObject::invokeMethod(this, [this] { mostrar(); }, Qt::QueuedConnection);
    if (!p && !vazio) funcoes::Alerta(QStringLiteral("Código não encontrado!"));
}

void TFrmEntradaProdutos4::PesquisarProduto()
{
    const int r = grade_->currentRow();
    if (r < 0 || !importar_->isEnabled()) return;
    const auto codigo = pesquisar_(this);
    if (!codigo) return;
    std::optional<ProdutoVinculo> p;
    ExecutarAcaoEntrada([&] { p = produto(QString::number(*codigo)); });
    if (!p) {
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        return;
    }
    vincular(r, p);
    mostrar();
    grade_->setCurrentCell(r, cCusto);
}

void TFrmEntradaProdutos4::Importar()
{
    std::vector<ItemRevisao> itens = itens_;
    for (ItemRevisao& i : itens) {
        if (i.codigoProduto > 0) continue;
        if (!cadastrar_->isChecked()) {
            funcoes::Alerta(kSelecioneCodigoInterno);
            return;
        }
        i.cadastrar = true;
    }
    importar_->setEnabled(false);
    importar_->setText(QStringLiteral("Aguarde Importando produtos..."));
    QApplication::processEvents();
    const bool ok =
        ExecutarAcaoEntrada([&] { IncluirRevisados(db_, numero_, itens, converterUnidade_, hoje_, sobreDigitada_); });
    importar_->setText(kTextoImportar);
    importar_->setEnabled(true);
    if (!ok) return;
    importado_ = true;
    accept();
}

void TFrmEntradaProdutos4::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        const int r = grade_->currentRow();
        if (r >= 0 && r + 1 < grade_->rowCount()) grade_->setCurrentCell(r + 1, cSeuCodigo);
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace Entrada
