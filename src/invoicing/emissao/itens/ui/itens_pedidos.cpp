/*
 * Runs the dialog that picks orders to import into an NF-e, and the loop that hands the picked
 * orders to the importer. A filter change runs queries through m_importa; the results stay in
 * m_lista and m_listaItens, and the tables show them row for row. The picked orders belong to
 * m_importa, so the right-hand table and its total are read from it again after each add or
 * remove. Once the dialog is confirmed, ExecutarImportarPedido obtains the chosen orders through
 * the connection and the station, not from the dialog object.
 */
#include "invoicing/emissao/itens/ui/itens_pedidos.h"

#include "shell/mensagens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nfeitens {

namespace {

// The new table belongs to pai and starts with no rows. Sorting stays off, because the click
// handlers use the table's row number as an index into the vector that filled it.
QTableWidget* tabelaPedidos(QWidget* pai, const QStringList& titulos)
{
    auto* t = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    return t;
}

void celulaPedidos(QTableWidget* t, int linha, int coluna, const QString& texto)
{
    // setItem takes ownership and deletes the item that was in the cell, so rows can be refilled
    // in place without clearing the table first.
    t->setItem(linha, coluna, new QTableWidgetItem(texto));
}

// Both order tables share this layout. Column 4 holds plain text that acts as a button: the
// cellClicked handlers in the constructor test for that number, so moving the column means
// changing them too.
void linhaPedido(QTableWidget* t, int linha, const PedidoNFe& p, const QString& botao)
{
    celulaPedidos(t, linha, 0, QString::number(p.numero));
    celulaPedidos(t, linha, 1, p.emissao.toString(QStringLiteral("dd/MM/yyyy")));
    celulaPedidos(t, linha, 2, p.nomeCliente);
    celulaPedidos(t, linha, 3, p.total.toStringBR(2, true));
    celulaPedidos(t, linha, 4, botao);
}

}  // namespace

// Builds the widgets first and connects them last, since the slots read the tables and filter
// fields. The order list stays empty until a filter is used; only the selection is shown at
// opening.
TFrmImportaPedidosNFe::TFrmImportaPedidosNFe(QSqlDatabase db, int estacao, bool controlarSaldo, QWidget* parent)
    : QDialog(parent), m_importa(db, estacao, controlarSaldo)
{
    setWindowTitle(QStringLiteral("Importação de Pedidos na NFe"));
    auto* raiz = new QVBoxLayout(this);
    auto* filtros = new QFormLayout;
    auto* linhaCliente = new QHBoxLayout;
    m_cliente = new QLineEdit(this);
    // The pattern also accepts an empty field, which matters because QLineEdit raises
    // editingFinished only for acceptable input: clearing the code still reaches ClienteDigitado.
    m_cliente->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_cliente));
    m_nomeCliente = new QLabel(QStringLiteral("TODOS"), this);
    linhaCliente->addWidget(m_cliente);
    linhaCliente->addWidget(m_nomeCliente, 1);
    filtros->addRow(QStringLiteral("Cliente"), linhaCliente);
    auto* linhaPeriodo = new QHBoxLayout;
    m_periodo = new QCheckBox(QStringLiteral("Período"), this);
    m_de = new QDateEdit(QDate::currentDate(), this);
    m_ate = new QDateEdit(QDate::currentDate(), this);
    m_de->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_ate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    linhaPeriodo->addWidget(m_periodo);
    linhaPeriodo->addWidget(m_de);
    linhaPeriodo->addWidget(m_ate);
    filtros->addRow(QString(), linhaPeriodo);
    m_tipoVenda = new QComboBox(this);
    m_tipoVenda->addItems({QStringLiteral("Todas"), QStringLiteral("à Vista"), QStringLiteral("à Prazo")});
    filtros->addRow(QStringLiteral("Tipo de Venda"), m_tipoVenda);
    m_tipoEmissao = new QComboBox(this);
    m_tipoEmissao->addItems({QStringLiteral("Todas"), QStringLiteral("Fiscal"), QStringLiteral("Não Fiscal")});
    filtros->addRow(QStringLiteral("Tipo de Emissão"), m_tipoEmissao);
    m_numero = new QLineEdit(this);
    m_numero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_numero));
    filtros->addRow(QStringLiteral("Nº Pedido"), m_numero);
    raiz->addLayout(filtros);

    auto* listas = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    m_pedidos = tabelaPedidos(this, {QStringLiteral("Número Pedido"), QStringLiteral("EMISSÃO"), QStringLiteral("CLIENTE"),
                                     QStringLiteral("TOTAL"), QString()});
    m_itens = tabelaPedidos(this, {QStringLiteral("ID"), QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("QTD"),
                                   QStringLiteral("Total"), QStringLiteral("QTD NFe's Feitas")});
    esquerda->addWidget(m_pedidos, 2);
    esquerda->addWidget(m_itens, 1);
    auto* direita = new QVBoxLayout;
    m_selecao = tabelaPedidos(this, {QStringLiteral("Número Pedido"), QStringLiteral("EMISSÃO"), QStringLiteral("CLIENTE"),
                                     QStringLiteral("TOTAL"), QString()});
    m_rodape = new QLabel(this);
    m_rodape->setAlignment(Qt::AlignRight);
    direita->addWidget(m_selecao);
    direita->addWidget(m_rodape);
    listas->addLayout(esquerda, 3);
    listas->addLayout(direita, 2);
    raiz->addLayout(listas);
    m_importar = new QPushButton(QStringLiteral("&Importar Pedidos"), this);
    // Push buttons in a QDialog are auto-default, so without this Enter in a filter field could
    // press the import button.
    m_importar->setAutoDefault(false);
    raiz->addWidget(m_importar, 0, Qt::AlignRight);

    connect(m_cliente, &QLineEdit::editingFinished, this, &TFrmImportaPedidosNFe::ClienteDigitado);
    // The two combos go through ClienteDigitado so the customer code is checked again before the
    // list reloads. activated fires only on a user's choice, not when code sets the index.
    connect(m_tipoVenda, &QComboBox::activated, this, &TFrmImportaPedidosNFe::ClienteDigitado);
    connect(m_tipoEmissao, &QComboBox::activated, this, &TFrmImportaPedidosNFe::ClienteDigitado);
    connect(m_periodo, &QCheckBox::toggled, this, &TFrmImportaPedidosNFe::CarregaGrid);
    connect(m_de, &QDateEdit::dateChanged, this, &TFrmImportaPedidosNFe::CarregaGrid);
    connect(m_ate, &QDateEdit::dateChanged, this, &TFrmImportaPedidosNFe::CarregaGrid);
    connect(m_numero, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!t.isEmpty()) CarregaGrid();
    });
    connect(m_pedidos, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 4) AdicionarPedido(linha);
    });
    connect(m_pedidos, &QTableWidget::currentCellChanged, this, [this] { mostrarItens(); });
    connect(m_selecao, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 4) RemoverSelecionado(linha);
    });
    connect(m_importar, &QPushButton::clicked, this, [this] {
        // An empty string means success. On an error the dialog stays open with the selection
        // still on view.
        const QString erro = m_importa.Importar();
        if (!erro.isEmpty()) {
            UFuncoesMensagens::Alerta(erro);
            return;
        }
        m_importar->setText(QStringLiteral("Importando..."));
        m_importar->setEnabled(false);
        accept();
        m_importar->setEnabled(true);
        m_importar->setText(QStringLiteral("Importar Pedidos"));
    });

    // Comes before mostrarSelecao, which reads the selection and its total from m_importa.
    m_importa.Abrir();
    mostrarSelecao();
}

FiltroPedidos TFrmImportaPedidosNFe::Filtro() const
{
    FiltroPedidos f;
    f.cliente = m_cliente->text().toLongLong();
    if (m_periodo->isChecked()) {
        f.de = m_de->date();
        f.ate = m_ate->date();
    }
    // The combo index is cast straight to the enum, so the order of the texts in the constructor
    // must follow the enum values: "à Vista" is index 1 and becomes the TipoVenda of value 1.
    f.tipoVenda = static_cast<FiltroPedidos::TipoVenda>(m_tipoVenda->currentIndex());
    f.tipoEmissao = static_cast<FiltroPedidos::TipoEmissao>(m_tipoEmissao->currentIndex());
    f.numeroPedido = m_numero->text();
    return f;
}

void TFrmImportaPedidosNFe::CarregaGrid()
{
    const FiltroPedidos f = Filtro();
    // Both lists are replaced before the table is touched: shrinking the row count can move the
    // current cell, which runs mostrarItens at once on these vectors.
    m_lista = m_importa.Pedidos(f);
    m_listaItens = m_importa.Itens(f);
    m_pedidos->setRowCount(static_cast<int>(m_lista.size()));
    for (size_t i = 0; i < m_lista.size(); ++i) linhaPedido(m_pedidos, static_cast<int>(i), m_lista[i], QStringLiteral("Adicionar"));
    mostrarItens();
}

void TFrmImportaPedidosNFe::mostrarItens()
{
    const int linha = m_pedidos->currentRow();
    // With no valid current row the first order is used. For orders 10 and 20 and current row -1,
    // the items of 10 appear; with row 1, those of 20.
    const qint64 numero = linha >= 0 && linha < static_cast<int>(m_lista.size()) ? m_lista[static_cast<size_t>(linha)].numero
                          : m_lista.empty() ? 0 : m_lista.front().numero;
    m_itens->setRowCount(0);
    for (const ItemPedidoNFe& i : m_listaItens) {
        // m_listaItens holds the items for the whole filter, so moving between orders only picks
        // from memory and runs no query.
        if (i.numero != numero) continue;
        const int r = m_itens->rowCount();
        m_itens->insertRow(r);
        celulaPedidos(m_itens, r, 0, QString::number(i.pk));
        celulaPedidos(m_itens, r, 1, QString::number(i.codigoProduto));
        celulaPedidos(m_itens, r, 2, i.nomeProduto);
        celulaPedidos(m_itens, r, 3, i.qtd.toStringBR(2));
        celulaPedidos(m_itens, r, 4, i.valorTotal.toStringBR(2, true));
        celulaPedidos(m_itens, r, 5, i.qtdNfe.toStringBR(2));
    }
}

void TFrmImportaPedidosNFe::mostrarSelecao()
{
    const std::vector<PedidoNFe> s = m_importa.Selecao();
    m_selecao->setRowCount(static_cast<int>(s.size()));
    for (size_t i = 0; i < s.size(); ++i) linhaPedido(m_selecao, static_cast<int>(i), s[i], QStringLiteral("Remover"));
    m_rodape->setText(m_importa.TotalSelecao().toStringBR(2, true));
}

void TFrmImportaPedidosNFe::AdicionarPedido(int linha)
{
    if (linha < 0 || linha >= static_cast<int>(m_lista.size())) return;
    const QString erro = m_importa.Adicionar(m_lista[static_cast<size_t>(linha)]);
    if (!erro.isEmpty()) UFuncoesMensagens::Alerta(erro);
    // Runs after a refusal too, so the table shows what m_importa really holds.
    mostrarSelecao();
}

void TFrmImportaPedidosNFe::RemoverSelecionado(int linha)
{
    // This local copy keeps linha pointing at the same order while the question is open.
    const std::vector<PedidoNFe> s = m_importa.Selecao();
    if (linha < 0 || linha >= static_cast<int>(s.size())) return;
    if (!UFuncoesMensagens::Pergunta(QStringLiteral("Deseja remover o pedido selecionado?"))) return;
    m_importa.Remover(s[static_cast<size_t>(linha)].numero);
    mostrarSelecao();
}

// Empty or zero means every customer and reloads at once. Another code must have a name in
// m_importa; if it has none, the field is cleared and focused and the list is not reloaded.
void TFrmImportaPedidosNFe::ClienteDigitado()
{
    const QString t = m_cliente->text().trimmed();
    if (t.isEmpty() || t.toLongLong() == 0) {
        m_cliente->setText(QStringLiteral("0"));
        m_nomeCliente->setText(QStringLiteral("TODOS"));
        CarregaGrid();
        return;
    }
    const std::optional<QString> nome = m_importa.NomeCliente(t.toLongLong());
    if (!nome) {
        UFuncoesMensagens::Alerta(QStringLiteral("Código não encontrado"));
        m_cliente->clear();
        m_cliente->setFocus();
        return;
    }
    m_nomeCliente->setText(*nome);
    CarregaGrid();
}

// Returns true only when the importer succeeds. Cancelling returns false, an empty choice warns
// and opens a fresh dialog, and an importer error is shown and ends the loop without another try.
bool ExecutarImportarPedido(QSqlDatabase db, int estacao, bool controlarSaldo, ImportadorPedidosNFe& importador,
                            const std::function<bool(QDialog&)>& executar, QWidget* parent)
{
    for (;;) {
        TFrmImportaPedidosNFe dlg(db, estacao, controlarSaldo, parent);
        // Both tests must pass: executar reports how the dialog was closed, and confirmou is asked
        // of the dialog itself.
        if (!executar(dlg) || !dlg.confirmou()) return false;
        const std::vector<PedidoNFe> pedidos = ImportaPedidosNFe::PedidosEscolhidos(db, estacao);
        if (pedidos.empty()) {
            UFuncoesMensagens::Alerta(
                QStringLiteral("Não foi possível identificar os pedidos a serem importados, por favor tente novamente!"));
            continue;
        }
        QString erro;
        if (importador.ImportarPedidos(pedidos, &erro)) return true;
        UFuncoesMensagens::Alerta(erro);
        return false;
    }
}

}  // namespace nfeitens
