/*
 * Shows the extra stock movements in an editable grid and keeps each row in step with the rules
 * object that saves it. A cell edit goes from the view to the model's setData, on to the rules,
 * and back through a fresh read of that row; the resulting dataChanged makes the form update its
 * buttons and footer. Whole reloads reset the model and send no dataChanged, so the form refreshes
 * those parts itself. The model holds a reference to the form's rules object, which must therefore
 * be built first. A posted row cannot be edited until it is reversed.
 */
#include "products/movimentos/ui/frmmanutencaoextraestoque.h"

#include "products/ui/servicos.h"
#include "shell/mensagens.h"

#include <QHBoxLayout>
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace movimentos_ui {
namespace {

QString mostraExtra(Decimal d, int casas) { return d.toStringBR(casas, true); }

// Reads a number typed in Brazilian notation: "1.234,56" loses its dot, then the comma becomes the
// decimal point, giving "1234.56". The result of the conversion is left in ok, and the callers
// must test it before using the value.
Decimal lerExtra(const QVariant& v, bool* ok)
{
    QString t = v.toString().trimmed();
    t.remove(u'.');
    t.replace(u',', u'.');
    return Decimal::fromString(t, ok);
}

}  // namespace

ModeloMovimentosExtra::ModeloMovimentosExtra(movimentos::MovimentosExtra& regras, QObject* parent)
    : QAbstractTableModel(parent), m_regras(regras)
{
}

void ModeloMovimentosExtra::Recarregar()
{
    beginResetModel();
    m_linhas = m_regras.Todos();
    endResetModel();
}

// Reads one row again by its movement number. If the rules no longer find it, the old copy stays
// in place. dataChanged is sent in both cases, because the form relies on it to switch the buttons
// and recompute the totals.
void ModeloMovimentosExtra::RecarregarLinha(int linha)
{
    if (linha < 0 || linha >= rowCount()) return;
    if (auto m = m_regras.Ler(m_linhas[size_t(linha)].lancamento)) m_linhas[size_t(linha)] = *m;
    emit dataChanged(index(linha, 0), index(linha, NColunas - 1));
}

// Returns the grid row of a movement number, or -1 when it is not loaded. IrPara accepts that -1
// and leaves the current cell alone.
int ModeloMovimentosExtra::LinhaDe(int lancamento) const
{
    for (size_t i = 0; i < m_linhas.size(); ++i)
        if (m_linhas[i].lancamento == lancamento) return int(i);
    return -1;
}

QVariant ModeloMovimentosExtra::headerData(int s, Qt::Orientation o, int role) const
{
    // The titles follow the order of the Coluna enum, one for each value before NColunas. A column
    // added to the enum needs its title at the same position, or the lookup would read the wrong
    // entry or run past the array.
    static const char* const titulos[] = {"Lançamento", "Código", "Produto", "UN", "Data", "Valor Un.",
                                          "QTD", "Valor Total", "Tipo", "Motivo", "Lançado", "Usuário"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < NColunas) return QString::fromUtf8(titulos[s]);
    return {};
}

QVariant ModeloMovimentosExtra::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const movimentos::MovimentoExtra& m = m_linhas[size_t(i.row())];
    switch (i.column()) {
    case Lancamento: return m.lancamento;
    // A draft may still have no product, in which case the cell is empty rather than 0.
    case Codigo: return m.codigo ? QString::number(*m.codigo) : QString();
    case Produto: return m.nome;
    case Un: return m.un;
    case Data: return m.data.toString(QStringLiteral("dd/MM/yyyy"));
    case ValorUn: return mostraExtra(m.valorUn, 2);
    case Qtd: return m.qtd.toStringBR(2, true);
    case ValorTotal: return mostraExtra(m.valorTotal, 2);
    case Tipo:
        // The editor gets the stored letter while the grid shows a word: "E" appears as "Entrada"
        // and "S" as "Saída". Another value is shown unchanged.
        if (role == Qt::EditRole) return m.tipo;
        return m.tipo == QLatin1String("E") ? QStringLiteral("Entrada") : m.tipo == QLatin1String("S") ? QStringLiteral("Saída") : m.tipo;
    case Motivo: return m.motivo;
    case Lancado: return m.lancado ? QStringLiteral("Sim") : QStringLiteral("Não");
    case Usuario: return m.usuario;
    }
    return {};
}

// Cells can be edited only while the row is not posted, and only in the five columns that setData
// can save. The two switches must be kept in step: a column allowed only here would open an editor
// whose text setData refuses.
Qt::ItemFlags ModeloMovimentosExtra::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (!i.isValid() || m_linhas[size_t(i.row())].lancado) return f;
    switch (i.column()) {
    case Codigo:
    case ValorUn:
    case Qtd:
    case Tipo:
    case Motivo: return f | Qt::ItemIsEditable;
    default: return f;
    }
}

// Sends the edited cell to the rules and then reads the row again, whether the save worked or not.
// The grid thus shows what is stored, including other columns the rules may have changed, and not
// the rejected text.
bool ModeloMovimentosExtra::setData(const QModelIndex& i, const QVariant& v, int role)
{
    if (!i.isValid() || role != Qt::EditRole) return false;
    const int l = m_linhas[size_t(i.row())].lancamento;
    bool feito = true;
    try {
        bool ok = true;
        switch (i.column()) {
        case Codigo: {
            QString t = v.toString();
            // Only digits and spaces are passed on. With "12a" the flag turns false, the alert is
            // shown and InformarCodigo is not called; the comma expression then yields false for
            // feito.
            for (const QChar c : t)
                if (!c.isDigit() && !c.isSpace()) ok = false;
            feito = ok ? m_regras.InformarCodigo(l, t) : (funcoes::Alerta(QStringLiteral("Código não encontrado!")), false);
            break;
        }
        case ValorUn: {
            const Decimal d = lerExtra(v, &ok);
            // Thrown so that a malformed number takes the same route as a refusal by the rules:
            // the catch below shows the message, and the row is still read again.
            if (!ok) throw UFuncoesProdutos::EEstoque(QStringLiteral("Valor inválido em \"Valor Un.\" !"));
            m_regras.InformarValorUn(l, d);
            break;
        }
        case Qtd: {
            const Decimal d = lerExtra(v, &ok);
            if (!ok) throw UFuncoesProdutos::EEstoque(QStringLiteral("Quantidade inválida em \"QTD\" !"));
            feito = m_regras.InformarQuantidade(l, d);
            break;
        }
        case Tipo: {
            // Only the first letter counts, in upper case, so "entrada", "Entrada" and "e" all
            // reach the rules as "E". Blank text reaches them as an empty string.
            const QString t = v.toString().trimmed().left(1).toUpper();
            m_regras.InformarTipo(l, t);
            break;
        }
        case Motivo: m_regras.InformarMotivo(l, v.toString()); break;
        default: return false;
        }
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        feito = false;
    }
    RecarregarLinha(i.row());
    return feito;
}

// Adds one column over the loaded rows, posted or not and whatever their type. A column other than
// ValorUn or Qtd gives the sum of valorTotal.
Decimal ModeloMovimentosExtra::Soma(Coluna c) const
{
    Decimal s;
    for (const movimentos::MovimentoExtra& m : m_linhas) s += c == ValorUn ? m.valorUn : c == Qtd ? m.qtd : m.valorTotal;
    return s;
}

TFrmManutencaoExtraEstoque::TFrmManutencaoExtraEstoque(QSqlDatabase db, UFuncoesProdutos::Sessao sessao,
                                                       UFuncoesProdutos::Configuracao cfg, QString nomeUsuario, QDate hoje,
                                                       QWidget* parent)
    : QWidget(parent), m_db(db), m_regras(db, std::move(sessao), cfg), m_nomeUsuario(std::move(nomeUsuario)), m_hoje(hoje)
{
    setObjectName(QStringLiteral("FrmManutencaoExtraEstoque"));
    setWindowTitle(QStringLiteral("Manutenção Extra De Estoque"));
    m_regras.usarInterlocutor(platform::caixas());
    m_modelo = new ModeloMovimentosExtra(m_regras, this);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("Grade"));
    m_grade->setModel(m_modelo);
    // Cells, not whole rows, are selected, because the current column decides what F6 does and
    // when the status hint appears.
    m_grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    const auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    m_incluir = botao("incluir", QStringLiteral("[F2] - Incluir"));
    m_excluir = botao("excluir", QStringLiteral("[F3] - Excluir"));
    m_lancar = botao("Lancar", QStringLiteral("[Ctrl + L] - Lançar"));
    m_estornar = botao("Estornar", QStringLiteral("[Ctrl + E] - Estornar"));
    m_pesquisar = botao("Pesquisar", QStringLiteral("[F6] - Pesquisar"));
    m_rodape = new QLabel(this);
    m_rodape->setObjectName(QStringLiteral("Rodape"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    auto* acoes = new QHBoxLayout;
    for (QPushButton* b : {m_incluir, m_excluir, m_lancar, m_estornar, m_pesquisar}) acoes->addWidget(b);
    acoes->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(acoes);
    v->addWidget(m_grade, 1);
    v->addWidget(m_rodape);
    v->addWidget(m_status);
    connect(m_incluir, &QPushButton::clicked, this, &TFrmManutencaoExtraEstoque::Incluir);
    connect(m_excluir, &QPushButton::clicked, this, &TFrmManutencaoExtraEstoque::Excluir);
    connect(m_lancar, &QPushButton::clicked, this, [this] { Lancar(); });
    connect(m_estornar, &QPushButton::clicked, this, [this] { Estornar(); });
    connect(m_pesquisar, &QPushButton::clicked, this, &TFrmManutencaoExtraEstoque::PesquisarMovimento);
    const auto atalho = [this](QKeySequence k, auto fn) {
        auto* s = new QShortcut(k, this);
        // The shortcuts also work while a child such as the grid has the focus. F6 is left out of
        // them, since keyPressEvent has to tell an open cell editor from plain navigation.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, fn);
    };
    atalho(QKeySequence(Qt::Key_F2), [this] { Incluir(); });
    atalho(QKeySequence(Qt::Key_F3), [this] { Excluir(); });
    atalho(QKeySequence(Qt::CTRL | Qt::Key_L), [this] { Lancar(); });
    atalho(QKeySequence(Qt::CTRL | Qt::Key_E), [this] { Estornar(); });
    connect(m_modelo, &QAbstractItemModel::dataChanged, this, [this] {
        HabilitaBotoes();
        atualizarRodape();
    });
    m_modelo->Recarregar();
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would be to the one replaced.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& atual) {
        HabilitaBotoes();
        const bool codigo = atual.isValid() && atual.column() == ModeloMovimentosExtra::Codigo && !m_modelo->Linha(atual.row()).lancado;
        m_status->setText(codigo ? QStringLiteral("Tecle [F6] Para Pesquisar") : QString());
    });
    // Starts on the last row. With no rows the argument is -1, and IrPara then only sets the
    // buttons.
    IrPara(m_modelo->rowCount() - 1);
    atualizarRodape();
}

int TFrmManutencaoExtraEstoque::LinhaAtual() const { return m_grade->currentIndex().row(); }

void TFrmManutencaoExtraEstoque::IrPara(int linha)
{
    if (linha >= 0 && linha < m_modelo->rowCount()) m_grade->setCurrentIndex(m_modelo->index(linha, ModeloMovimentosExtra::Codigo));
    HabilitaBotoes();
}

// Keeps exactly one of the two buttons enabled: Estornar on a posted row, Lançar otherwise. With
// no current row Lançar is enabled, so Lancar checks the row itself.
void TFrmManutencaoExtraEstoque::HabilitaBotoes()
{
    const int l = LinhaAtual();
    const bool lancado = l >= 0 && m_modelo->Linha(l).lancado;
    m_lancar->setEnabled(!lancado);
    m_estornar->setEnabled(!m_lancar->isEnabled());
}

void TFrmManutencaoExtraEstoque::atualizarRodape()
{
    m_rodape->setText(QStringLiteral("Valor Un.: %1    QTD: %2    Valor Total: %3")
                          .arg(m_modelo->Soma(ModeloMovimentosExtra::ValorUn).toStringBR(2, true),
                               m_modelo->Soma(ModeloMovimentosExtra::Qtd).toStringBR(2, true),
                               m_modelo->Soma(ModeloMovimentosExtra::ValorTotal).toStringBR(2, true)));
}

// Runs an action and turns an exception into a message and a false result. The steps after a throw
// inside fn are skipped, so what must happen in either case belongs after the call.
template <typename Fn>
bool TFrmManutencaoExtraEstoque::executar(Fn&& fn)
{
    try {
        return fn();
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return false;
    }
}

void TFrmManutencaoExtraEstoque::Incluir()
{
    executar([this] {
        const int n = m_regras.Incluir(m_hoje, m_nomeUsuario);
        m_modelo->Recarregar();
        // The reload has cleared the current cell, so the new row is found by its number and made
        // current before the editor opens on its code cell.
        IrPara(m_modelo->LinhaDe(n));
        m_grade->edit(m_grade->currentIndex());
        return true;
    });
    atualizarRodape();
}

void TFrmManutencaoExtraEstoque::Excluir()
{
    const int l = LinhaAtual();
    if (l < 0) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    executar([&] {
        m_regras.Excluir(m_modelo->Linha(l).lancamento);
        return true;
    });
    m_modelo->Recarregar();
    // Stays at the same position, or on the new last row: deleting index 4 of five rows leaves
    // four, and min(4, 3) selects index 3. When the table becomes empty the result is -1 and no
    // cell is chosen.
    IrPara(std::min(l, m_modelo->rowCount() - 1));
    atualizarRodape();
}

bool TFrmManutencaoExtraEstoque::Lancar()
{
    const int l = LinhaAtual();
    // The button state is tested here because Ctrl+L calls this method directly, even when the
    // button is disabled.
    if (l < 0 || !m_lancar->isEnabled()) return false;
    const bool r = executar([&] { return m_regras.Lanca(m_modelo->Linha(l).lancamento); });
    m_modelo->RecarregarLinha(l);
    // When posting fails on a row without a product, the code cell is opened so that it can be
    // filled in at once.
    if (!r && !m_modelo->Linha(l).codigo) {
        m_grade->setCurrentIndex(m_modelo->index(l, ModeloMovimentosExtra::Codigo));
        m_grade->edit(m_grade->currentIndex());
    }
    return r;
}

bool TFrmManutencaoExtraEstoque::Estornar()
{
    const int l = LinhaAtual();
    if (l < 0 || !m_estornar->isEnabled()) return false;
    const bool r = executar([&] { return m_regras.Estorna(m_modelo->Linha(l).lancamento); });
    // The new read sends dataChanged, which switches the two buttons to the row's present state.
    m_modelo->RecarregarLinha(l);
    return r;
}

void TFrmManutencaoExtraEstoque::PesquisarProduto()
{
    const int l = LinhaAtual();
    // Posted rows are left alone here too, since this path saves through the rules without going
    // by flags().
    if (l < 0 || m_modelo->Linha(l).lancado) return;
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("produtos");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = QStringLiteral("nome, codigo, un, custo");
    c.titulo = QStringLiteral("Pesquisa De Produtos");
    c.descricoes = {QStringLiteral("Nome"), QStringLiteral("Código")};
    c.tamanhos = {360, 115};
    const auto r = produtos_ui::servicos().pesquisar(this, m_db, c);
    if (!r) return;
    executar([&] {
        m_regras.EscolherProduto(m_modelo->Linha(l).lancamento, r->value(QStringLiteral("codigo")).toLongLong());
        return true;
    });
    // The product was saved outside setData, so the row has to be read again here. The quantity
    // cell is then opened as the next step.
    m_modelo->RecarregarLinha(l);
    m_grade->setCurrentIndex(m_modelo->index(l, ModeloMovimentosExtra::Qtd));
    m_grade->edit(m_grade->currentIndex());
}

void TFrmManutencaoExtraEstoque::PesquisarMovimento()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("produtos_extra");
    c.chave = QStringLiteral("lancamento");
    c.colunaPesquisa = QStringLiteral("lancamento");
    c.colunas = QStringLiteral("lancamento, codigo_produto, nome_produto, un, data, qtd, motivo, lancado, nome_usuario");
    c.titulo = QStringLiteral("Pesquisa Extra De Estoque");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    c.descricoes = {QStringLiteral("Lançamento"), QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("UN"),
                    QStringLiteral("Data"),       QStringLiteral("QTD"),    QStringLiteral("Motivo"),  QStringLiteral("Lançado"),
                    QStringLiteral("Usuário")};
    const auto r = produtos_ui::servicos().pesquisar(this, m_db, c);
    if (!r) return;
    // The search reads the table itself and may return a movement that was not yet loaded, so the
    // model is reloaded before the row is looked up.
    m_modelo->Recarregar();
    IrPara(m_modelo->LinhaDe(r->value(QStringLiteral("lancamento")).toInt()));
    atualizarRodape();
}

void TFrmManutencaoExtraEstoque::keyPressEvent(QKeyEvent* e)
{
    // An open cell editor keeps the keys it uses; F6 comes through it. In the "Código" cell it looks
    // up the product (the typing dropped), elsewhere the form searches the movements.
    QWidget* editor = m_grade->indexWidget(m_grade->currentIndex());
    const bool editando = editor != nullptr;
    if (e->key() == Qt::Key_F6 && editando) {
        if (m_grade->currentIndex().column() != ModeloMovimentosExtra::Codigo) return;
        // closeEditor is a protected slot of the view, so it is invoked by name. It runs before
        // the search, so that no open editor is left to write its text over the product chosen.
        QMetaObject::invokeMethod(m_grade, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
        PesquisarProduto();
    } else if (e->key() == Qt::Key_F6) {
        PesquisarMovimento();
    } else if (e->key() == Qt::Key_Escape && !editando) {
        close();
    } else {
        // Escape pressed during an edit lands here and does not close the form. The early return
        // skips accept(), so a key the base class ignores can still travel on to the parent.
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

}  // namespace movimentos_ui
