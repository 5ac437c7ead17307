/*
 * Lets the user enter quantities for container types and turn them into a numbered voucher, with a
 * second tab for maintaining the types. The quantity model keeps the full list and, apart from it,
 * the positions that pass the filter, so filtering changes what is seen and not what was typed. An
 * edit sends dataChanged, from which the form recomputes the total. Printing saves the voucher
 * first and then builds the receipt from the items read back by its number. Going back to the
 * first tab loads the types afresh.
 */
#include "products/movimentos/ui/frmvasilhame.h"
#include "products/movimentos/ui/teclas_movimentos.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace movimentos_ui {

// Replaces the list, quantities included, and makes each item visible. m_visiveis holds positions
// in m_todos, so it must be rebuilt whenever that list changes; old positions could point past its
// end.
void ModeloVasilhames::Definir(std::vector<movimentos::ItemVasilhame> todos)
{
    beginResetModel();
    m_todos = std::move(todos);
    m_visiveis.clear();
    for (size_t i = 0; i < m_todos.size(); ++i) m_visiveis.push_back(i);
    endResetModel();
}

// Matches the filtered items to m_todos by code and stores their positions. With codes 10, 20 and
// 30 and a filter that keeps 30, m_visiveis becomes {2}, so grid row 0 reads and edits m_todos[2].
// The quantities stay in m_todos and return when the filter is lifted.
void ModeloVasilhames::Filtrar(const QString& texto)
{
    const std::vector<movimentos::ItemVasilhame> mostrados = movimentos::FiltrarVasilhames(m_todos, texto);
    beginResetModel();
    m_visiveis.clear();
    for (size_t i = 0; i < m_todos.size(); ++i)
        for (const movimentos::ItemVasilhame& m : mostrados)
            if (m.codigo == m_todos[i].codigo) m_visiveis.push_back(i);
    endResetModel();
}

void ModeloVasilhames::Zerar()
{
    // Goes through the full list, so quantities of rows hidden by the filter are cleared as well.
    for (movimentos::ItemVasilhame& i : m_todos) i.qtd = 0;
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

QVariant ModeloVasilhames::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // A grid row is never a direct index into m_todos; it goes through m_visiveis first, here and
    // in setData.
    const movimentos::ItemVasilhame& v = m_todos[m_visiveis[size_t(i.row())]];
    switch (i.column()) {
    case 0: return v.qtd;
    case 1: return v.codigo;
    default: return v.nome;
    }
}

QVariant ModeloVasilhames::headerData(int s, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return s == 0 ? QStringLiteral("QTD") : s == 1 ? QStringLiteral("Código") : QStringLiteral("Nome");
}

Qt::ItemFlags ModeloVasilhames::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    return i.column() == 0 ? f | Qt::ItemIsEditable : f;
}

bool ModeloVasilhames::setData(const QModelIndex& i, const QVariant& v, int role)
{
    if (!i.isValid() || i.column() != 0 || role != Qt::EditRole) return false;
    bool ok = false;
    const int q = v.toString().trimmed().toInt(&ok);
    // Accepts whole numbers from 0 up. "2,5", "-1" and an empty cell are refused with an alert,
    // and the previous quantity stays.
    if (!ok || q < 0) {
        funcoes::Alerta(QStringLiteral("Quantidade inválida!"));
        return false;
    }
    m_todos[m_visiveis[size_t(i.row())]].qtd = q;
    // Besides repainting the cell, this signal is what makes the form recompute the total.
    emit dataChanged(i, i);
    return true;
}

TFrmVasilhame::TFrmVasilhame(QSqlDatabase db, movimentos::NumeradorVasilhame numerador, ImpressaoVasilhame impressao,
                             QWidget* parent)
    : QWidget(parent), m_db(db), m_numerador(std::move(numerador)), m_impressao(std::move(impressao))
{
    setObjectName(QStringLiteral("FrmVasilhame"));
    setWindowTitle(QStringLiteral("Vasilhames"));
    Paginas = new QTabWidget(this);
    auto* imprimir = new QWidget(Paginas);
    ChavePesquisa = new QLineEdit(imprimir);
    ChavePesquisa->setObjectName(QStringLiteral("ChavePesquisa"));
    m_quantidades = new ModeloVasilhames(this);
    Grade = new QTableView(imprimir);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setModel(m_quantidades);
    Grade->horizontalHeader()->setStretchLastSection(true);
    CalculaQTD = new QLabel(QStringLiteral("0"), imprimir);
    CalculaQTD->setObjectName(QStringLiteral("CalculaQTD"));
    Imprimir = new QPushButton(QStringLiteral("Imprimir Vasilhames"), imprimir);
    Zerar = new QPushButton(QStringLiteral("Zerar Quantidade"), imprimir);
    auto* vi = new QVBoxLayout(imprimir);
    vi->addWidget(ChavePesquisa);
    vi->addWidget(Grade, 1);
    auto* bi = new QHBoxLayout;
    bi->addWidget(new QLabel(QStringLiteral("Total:"), imprimir));
    bi->addWidget(CalculaQTD);
    bi->addStretch();
    bi->addWidget(Imprimir);
    bi->addWidget(Zerar);
    vi->addLayout(bi);

    auto* cadastro = new QWidget(Paginas);
    m_cadastro = new movimentos::CadastroVasilhames(db, this);
    m_cadastro->usarInterlocutor(platform::caixas());
    GradeCadastro = new QTableView(cadastro);
    GradeCadastro->setObjectName(QStringLiteral("GradeCadastro"));
    GradeCadastro->setModel(m_cadastro);
    GradeCadastro->horizontalHeader()->setStretchLastSection(true);
    Incluir = new QPushButton(QStringLiteral(" &Incluir - [F2] "), cadastro);
    Excluir = new QPushButton(QStringLiteral("&Excluir - [F3] "), cadastro);
    auto* vc = new QVBoxLayout(cadastro);
    vc->addWidget(GradeCadastro, 1);
    auto* bc = new QHBoxLayout;
    bc->addWidget(Incluir);
    bc->addWidget(Excluir);
    bc->addStretch();
    vc->addLayout(bc);

    Paginas->addTab(imprimir, QStringLiteral("Imprimir Vasilhame"));
    Paginas->addTab(cadastro, QStringLiteral("Cadastro de Vasilhame"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(Paginas);

    connect(ChavePesquisa, &QLineEdit::returnPressed, this, [this] { m_quantidades->Filtrar(ChavePesquisa->text()); });
    connect(m_quantidades, &QAbstractItemModel::dataChanged, this, &TFrmVasilhame::atualizarTotal);
    connect(Zerar, &QPushButton::clicked, this, [this] { m_quantidades->Zerar(); });
    connect(Imprimir, &QPushButton::clicked, this, &TFrmVasilhame::ImprimirClick);
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged; the first load is the explicit call at the end. Later, a return to tab 0
    // reads the types again, so changes made in the other tab show up, and the quantities start
    // over from that load.
    connect(Paginas, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0) CarregarQuantidades();
    });
    connect(Incluir, &QPushButton::clicked, this, [this] {
        // Incluir returns the row it added, whose column 1 is opened for typing.
        GradeCadastro->setCurrentIndex(m_cadastro->index(m_cadastro->Incluir(), 1));
        GradeCadastro->edit(GradeCadastro->currentIndex());
    });
    connect(Excluir, &QPushButton::clicked, this, [this] {
        const int l = GradeCadastro->currentIndex().row();
        // The row is tested first, so no question is asked when nothing is selected.
        if (l < 0 || !funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
        // The model reports failure as text instead of throwing; an empty result means there is
        // nothing to show.
        const QString erro = m_cadastro->Excluir(l);
        if (!erro.isEmpty()) funcoes::Erro(erro);
    });
    CarregarQuantidades();
}

// Loads the types and clears the search box, since Definir drops the filter. A model reset sends
// no dataChanged, so the total has to be updated by hand.
void TFrmVasilhame::CarregarQuantidades()
{
    m_quantidades->Definir(movimentos::TiposVasilhame(m_db));
    ChavePesquisa->clear();
    atualizarTotal();
}

void TFrmVasilhame::atualizarTotal() { CalculaQTD->setText(QString::number(movimentos::TotalVasilhames(m_quantidades->Todos()))); }

void TFrmVasilhame::ImprimirClick()
{
    if (!funcoes::Pergunta(QStringLiteral("Confirma os Vasilhames Gerados?"))) return;
    try {
        // The voucher is saved before its receipt is built, because n is needed to read the items
        // back. The printed lines therefore come from the saved voucher and not from the grid.
        const int n = movimentos::GerarVoucherVasilhame(m_db, m_quantidades->Todos(), m_numerador);
        const UFuncoesCaixa::Escritas e = movimentos::ComprovanteVasilhame(
            m_impressao.configuracao(), m_impressao.empresa(), n, movimentos::ItensVoucherVasilhame(m_db, n));
        // The print function may be left unset; the voucher is then generated without printing, as
        // calling an empty std::function would throw.
        if (m_impressao.imprimir) m_impressao.imprimir(windowTitle(), e);
    } catch (const std::exception& ex) {
        funcoes::Alerta(funcoes::MensagemFalhaGravacao(
            ex, funcoes::MensagemErroUsuario(ex),
            {QStringLiteral("o voucher de vasilhames era gerado"), QStringLiteral("o voucher foi gerado"),
             QStringLiteral("os vouchers de vasilhame de hoje"), QStringLiteral("gerar de novo"),
             QStringLiteral("Nenhum voucher foi impresso; as quantidades digitadas continuam na tela.")}));
        // a voucher that may stand keeps its quantities, to be checked before another is made
        if (funcoes::DesfechoIncerto(ex)) return;
    }
    m_quantidades->Filtrar(QString());
    ChavePesquisa->clear();
    m_quantidades->Zerar();
    // Called directly because Zerar sends its signal only when the grid has visible rows.
    atualizarTotal();
}

void TFrmVasilhame::keyPressEvent(QKeyEvent* e)
{
    // Keys that the shared handler does not take go on to the default handling.
    if (!TeclaFormMovimentos(this, e, false)) QWidget::keyPressEvent(e);
}

}  // namespace movimentos_ui
