/*
 * Runs a stock count in two pages of one window: the list of scheduled counts, and the entry page
 * of the count opened from it. Opening a row sets m_contagem, which the later actions pass to
 * m_regras: a code is posted with its quantity, an item can be removed, and the whole count can be
 * finalised. The rules object does the writing, while the two models are reloaded from the
 * database to show the result. The list is read on construction, on each show and on return from
 * the entry page.
 */
#include "products/movimentos/ui/frmlancamentoinventario.h"
#include "products/movimentos/ui/teclas_movimentos.h"

#include "products/ui/servicos.h"
#include "shell/mensagens.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace movimentos_ui {
namespace {

// Builds a grid through the shared NovaGrade and lets its last column take the spare width; both
// pages use it.
QTableView* gradeInventario(QWidget* pai, QAbstractItemModel* m, const char* nome)
{
    QTableView* g = produtos_ui::NovaGrade(pai, m, nome);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

}  // namespace

TFrmLancamentoProdutosinventario::TFrmLancamentoProdutosinventario(QSqlDatabase db, UFuncoesProdutos::Sessao sessao,
                                                                   std::function<QDateTime()> agora, QWidget* parent)
    : QWidget(parent), m_db(db), m_regras(db, std::move(sessao)), m_agora(std::move(agora))
{
    setObjectName(QStringLiteral("FrmLancamentoProdutosinventario"));
    setWindowTitle(QStringLiteral("Lançamento de produtos inventário"));
    Paginas = new QStackedWidget(this);
    m_programacoes = new movimentos::ModeloPendentesInventario(this);
    m_itens = new movimentos::ModeloItensInventario(this);

    auto* inventario = new QWidget(Paginas);
    inventario->setObjectName(QStringLiteral("Inventario"));
    Programacoes = gradeInventario(inventario, m_programacoes, "Programacoes");
    Abrir = new QPushButton(QStringLiteral("Abrir"), inventario);
    Abrir->setObjectName(QStringLiteral("Abrir"));
    auto* vi = new QVBoxLayout(inventario);
    vi->addWidget(new QLabel(QStringLiteral("Lista de Programação Inventário"), inventario));
    vi->addWidget(Programacoes, 1);
    vi->addWidget(Abrir);

    auto* lancamentos = new QWidget(Paginas);
    lancamentos->setObjectName(QStringLiteral("Lancamentos"));
    Informacoes = new QLabel(lancamentos);
    Informacoes->setObjectName(QStringLiteral("Informacoes"));
    SEQtd = new QLineEdit(QStringLiteral("1"), lancamentos);
    SEQtd->setObjectName(QStringLiteral("SEQtd"));
    EDTCodigoProduto = new QLineEdit(lancamentos);
    EDTCodigoProduto->setObjectName(QStringLiteral("EDTCodigoProduto"));
    Itens = gradeInventario(lancamentos, m_itens, "Itens");
    TotalQtd = new QLabel(lancamentos);
    TotalQtd->setObjectName(QStringLiteral("TotalQtd"));
    ExcluirItem = new QPushButton(QStringLiteral("Excluir produto"), lancamentos);
    ExcluirItem->setObjectName(QStringLiteral("ExcluirItem"));
    Voltar = new QPushButton(QStringLiteral("&Voltar"), lancamentos);
    Voltar->setObjectName(QStringLiteral("Voltar"));
    Finalizar = new QPushButton(QStringLiteral("&Finalizar"), lancamentos);
    Finalizar->setObjectName(QStringLiteral("Finalizar"));
    auto* vl = new QVBoxLayout(lancamentos);
    vl->addWidget(Informacoes);
    auto* campos = new QHBoxLayout;
    campos->addWidget(new QLabel(QStringLiteral("Inserir a quantidade"), lancamentos));
    campos->addWidget(SEQtd);
    campos->addWidget(new QLabel(QStringLiteral("Inserir o codigo do produto"), lancamentos));
    campos->addWidget(EDTCodigoProduto, 1);
    vl->addLayout(campos);
    vl->addWidget(new QLabel(QStringLiteral("Lista de Produtos Inventáriados"), lancamentos));
    vl->addWidget(Itens, 1);
    vl->addWidget(TotalQtd);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ExcluirItem);
    botoes->addStretch();
    botoes->addWidget(Voltar);
    botoes->addWidget(Finalizar);
    vl->addLayout(botoes);

    // The order fixes the page numbers used elsewhere: 0 is the list, 1 is the entry page.
    // Swapping these two calls would make AbrirContagem show the list and Voltar the entries.
    Paginas->addWidget(inventario);
    Paginas->addWidget(lancamentos);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Paginas);

    connect(Abrir, &QPushButton::clicked, this, [this] { AbrirContagem(Programacoes->currentIndex().row()); });
    connect(Programacoes, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { AbrirContagem(i.row()); });
    connect(EDTCodigoProduto, &QLineEdit::returnPressed, this, &TFrmLancamentoProdutosinventario::LancarCodigo);
    // Return moves from the quantity to the code, and LancarCodigo sends the focus back to the
    // quantity, so a run of items can be entered from the keyboard alone.
    connect(SEQtd, &QLineEdit::returnPressed, this, [this] {
        EDTCodigoProduto->setFocus();
    });
    connect(ExcluirItem, &QPushButton::clicked, this, &TFrmLancamentoProdutosinventario::ExcluirItemAtual);
    connect(Voltar, &QPushButton::clicked, this, [this] {
        Paginas->setCurrentIndex(0);
        RecarregarProgramacoes();
    });
    connect(Finalizar, &QPushButton::clicked, this, &TFrmLancamentoProdutosinventario::BTNFinalizarClick);
    RecarregarProgramacoes();
}

void TFrmLancamentoProdutosinventario::showEvent(QShowEvent* e)
{
    RecarregarProgramacoes();
    QWidget::showEvent(e);
}

// Refreshes m_pendentes and the grid model as a pair, since AbrirContagem uses a grid row as an
// index into m_pendentes. The two must list the same counts in the same order; refreshing only one
// could open a count other than the row shown.
void TFrmLancamentoProdutosinventario::RecarregarProgramacoes()
{
    m_pendentes = m_regras.Pendentes();
    m_programacoes->Recarregar(m_db);
}

void TFrmLancamentoProdutosinventario::AbrirContagem(int linha)
{
    // The row is -1 when the grid has no current cell, so pressing Abrir with nothing chosen ends
    // here, as does a row past the loaded list.
    if (linha < 0 || linha >= int(m_pendentes.size())) return;
    const movimentos::ProgramacaoInventario& p = m_pendentes[size_t(linha)];
    m_contagem = p.id;
    // The id is filled in first, then the description and date in a single arg call. That call
    // replaces %2 and %3 in one pass, so a description that itself contains "%3" is shown as
    // written.
    Informacoes->setText(QStringLiteral("Informações: %1 - %2 - Inicia em %3")
                             .arg(p.id)
                             .arg(p.descricao, p.programado.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
    Paginas->setCurrentIndex(1);
    recarregarItens();
    SEQtd->setText(QStringLiteral("1"));
    EDTCodigoProduto->setFocus();
}

// Reloads the items of m_contagem, which must be set beforehand. The total comes from the model,
// so it is read after the reload; read earlier, it would still be the old sum.
void TFrmLancamentoProdutosinventario::recarregarItens()
{
    m_itens->Recarregar(m_db, m_contagem);
    TotalQtd->setText(m_itens->Total().toStringBR(2, true));
}

void TFrmLancamentoProdutosinventario::LancarCodigo()
{
    const QString codigo = EDTCodigoProduto->text().trimmed();
    // m_contagem is 0 until a count is opened. A blank code is ignored without a message and
    // leaves both fields as they are.
    if (codigo.isEmpty() || m_contagem == 0) return;
    QString q = SEQtd->text().trimmed();
    // Turns Brazilian notation into the form with a decimal point: "1.234,50" becomes "1234,50",
    // then "1234.50". The dots have to go first, or the new decimal point would be removed with
    // them.
    q.remove(u'.');
    q.replace(u',', u'.');
    bool ok = false;
    const Decimal qtd = Decimal::fromString(q, &ok);
    // A bad quantity keeps the typed code and selects the quantity, so only that has to be typed
    // again.
    if (!ok || q.isEmpty()) {
        funcoes::Alerta(QStringLiteral("Quantidade inválida!"));
        SEQtd->setFocus();
        SEQtd->selectAll();
        return;
    }
    const movimentos::EntradaInventario e = m_regras.Lancar(m_contagem, codigo, qtd, m_agora());
    // The list is reloaded only when the entry was saved. An uncertain outcome, or a message that
    // starts with "Ocorreu um erro", is shown as an error and other refusals as an alert; changing
    // that wording in the rules changes which box appears. The fields are then reset in each case.
    if (e.gravada) recarregarItens();
    else if (e.incerta || e.mensagem.startsWith(QStringLiteral("Ocorreu um erro"))) funcoes::Erro(e.mensagem);
    else funcoes::Alerta(e.mensagem);
    EDTCodigoProduto->clear();
    SEQtd->setText(QStringLiteral("1"));
    SEQtd->setFocus();
    SEQtd->selectAll();
}

void TFrmLancamentoProdutosinventario::ExcluirItemAtual()
{
    // The item's values are read before the question opens, by fixed model columns: 0 for the id,
    // 1 for the product code, 4 for the quantity. Reordering the model's columns would break this.
    const int linha = Itens->currentIndex().row();
    if (linha < 0) return;
    const int id = m_itens->data(m_itens->index(linha, 0)).toInt();
    const qint64 codigo = m_itens->data(m_itens->index(linha, 1)).toLongLong();
    // numeric(14,5), as the list holds it
    const Decimal qtd = Decimal::fromString(QString::number(m_itens->data(m_itens->index(linha, 4)).toDouble(), 'f', 5));
    if (funcoes::Pergunta(QStringLiteral("Deseja excluir o produto do inventário?"))) {
        try {
            m_regras.ExcluirItem(m_contagem, id, codigo, qtd);
        } catch (const std::exception& e) {
            funcoes::Erro(funcoes::MensagemErroUsuario(e));
        }
    }
    // Reached after a deletion, a refusal or a reported error alike, so the list and total match
    // the database again.
    recarregarItens();
    EDTCodigoProduto->clear();
    EDTCodigoProduto->setFocus();
}

void TFrmLancamentoProdutosinventario::BTNFinalizarClick()
{
    if (m_contagem == 0) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja finalizar o inventário?"))) return;
    if (!funcoes::Pergunta(QStringLiteral("O inventário será finalizado e todos os produtos teram seu estoque moDificado, "
                                          "deseja continuar?")))
        return;
    // Blocks input on the form while the rules run, so a second click cannot start another
    // finalisation. Both paths enable it again before their message; without that the form would
    // stay disabled after an error, or when shown again after close().
    setEnabled(false);
    try {
        m_regras.Finalizar(m_contagem);
        setEnabled(true);
        funcoes::Aviso(QStringLiteral("Inventário efetuado com sucesso!"));
        close();
    } catch (const std::exception& e) {
        setEnabled(true);
        funcoes::Erro(QStringLiteral("Erro no processamento do inventário!\r") + funcoes::MensagemErroUsuario(e));
    }
}

void TFrmLancamentoProdutosinventario::keyPressEvent(QKeyEvent* e)
{
    if (!TeclaFormMovimentos(this, e)) QWidget::keyPressEvent(e);
}

}  // namespace movimentos_ui
