#include "invoicing/emissao/itens/ui/itens_grade.h"

#include "invoicing/emissao/itens/ui/impostos_nfe.h"
#include "invoicing/emissao/itens/ui/itens_dialogos.h"
#include "shell/estacao.h"
#include "shell/mensagens.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <string_view>

namespace nfeitens {

namespace {

using EdicaoGradeItens = EdicaoColunaItens;
using AcaoGradeItens = AcaoColunaItens;

const std::vector<ColunaGradeItens> kColunasProdutosGrade = {
    {"Seq.", "", EdicaoGradeItens::Nunca, AcaoGradeItens::Nenhuma},
    {"Código", "codigo_produto", EdicaoGradeItens::Codigo, AcaoGradeItens::PesquisaCodigo},
    {"Produto", "nome_produto", EdicaoGradeItens::Nunca, AcaoGradeItens::Nenhuma},
    {"UN", "un", EdicaoGradeItens::Nunca, AcaoGradeItens::Nenhuma},
    {"Valor Un.", "valor_un", EdicaoGradeItens::ValorUnitario, AcaoGradeItens::Nenhuma},
    {"QTD", "qtd", EdicaoGradeItens::Quantidade, AcaoGradeItens::Nenhuma},
    {"Valor Total", "valor_total", EdicaoGradeItens::Nunca, AcaoGradeItens::Nenhuma},
    {"Perfil", "codigo_cfop", EdicaoGradeItens::Perfil, AcaoGradeItens::PesquisaPerfil},
    {"CFOP", "cfop", EdicaoGradeItens::Nunca, AcaoGradeItens::Nenhuma},
    {"NCM", "ncm", EdicaoGradeItens::Nunca, AcaoGradeItens::Nenhuma},
    {"CEST", "cest", EdicaoGradeItens::Nunca, AcaoGradeItens::PesquisaCest},
    {"Impostos", "", EdicaoGradeItens::Nunca, AcaoGradeItens::Impostos},
    {"Outros", "", EdicaoGradeItens::Nunca, AcaoGradeItens::Pedido, "Clique aqui para informar o número do pedido do cliente!"},
    {"Outros", "", EdicaoGradeItens::Nunca, AcaoGradeItens::Arma, "Clique aqui para informar os dados da arma de fogo!"},
    {"Outros", "", EdicaoGradeItens::Nunca, AcaoGradeItens::Importacao, "Clique aqui para informar os dados de importação!"},
};

const std::vector<ColunaGradeItens> kColunasServicosGrade = {
    {"Código", "codigo_produto", EdicaoGradeItens::Codigo, AcaoGradeItens::PesquisaCodigo},
    {"Produto", "nome_produto", EdicaoGradeItens::Nunca, AcaoGradeItens::Nenhuma},
    {"Valor Un.", "valor_un", EdicaoGradeItens::ValorUnitario, AcaoGradeItens::Nenhuma},
    {"QTD", "qtd", EdicaoGradeItens::Quantidade, AcaoGradeItens::Nenhuma},
    {"Valor Total", "valor_total", EdicaoGradeItens::Nunca, AcaoGradeItens::Nenhuma},
    {"Perfil", "codigo_cfop", EdicaoGradeItens::Perfil, AcaoGradeItens::PesquisaPerfil},
    {"CFOP", "cfop", EdicaoGradeItens::Nunca, AcaoGradeItens::Nenhuma},
    {"NCM", "ncm", EdicaoGradeItens::Nunca, AcaoGradeItens::Nenhuma},
    {"Impostos", "", EdicaoGradeItens::Nunca, AcaoGradeItens::Impostos},
    {"Cód. Serviço", "codigo_servico", EdicaoGradeItens::Nunca, AcaoGradeItens::Nenhuma},
};

const char* textoBotaoGrade(AcaoGradeItens a)
{
    switch (a) {
    case AcaoGradeItens::Impostos: return "Impostos";
    case AcaoGradeItens::Pedido: return "Pedido";
    case AcaoGradeItens::Arma: return "Arma";
    case AcaoGradeItens::Importacao: return "DI";
    default: return "";
    }
}

// Decimals shown with at least two places and as many as the value holds.
QString textoDecimalGrade(Decimal d)
{
    int casas = 2;
    while (casas < 6 && d.round(casas, Decimal::Rounding::HalfUp) != d) ++casas;
    return d.toStringBR(casas);
}

}  // namespace

const std::vector<ColunaGradeItens>& ColunasGrade(TipoGradeItens tipo)
{
    return tipo == TipoGradeItens::Produtos ? kColunasProdutosGrade : kColunasServicosGrade;
}

ModeloItensNFe::ModeloItensNFe(LancamentoItens& lancamento, TipoGradeItens tipo, QObject* parent)
    : QAbstractTableModel(parent), m_lancamento(lancamento), m_tipo(tipo)
{
}

void ModeloItensNFe::Recarregar()
{
    beginResetModel();
    m_itens = ItensDaNota(m_lancamento.Conexao(), m_lancamento.Nota(),
                          m_tipo == TipoGradeItens::Produtos ? QStringLiteral("P") : QStringLiteral("S"));
    endResetModel();
}

int ModeloItensNFe::Linha(qint64 pk) const
{
    for (size_t i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].pk == pk) return static_cast<int>(i);
    return -1;
}

int ModeloItensNFe::ColunaDe(EdicaoColunaItens e) const
{
    const auto& c = ColunasGrade(m_tipo);
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].edicao == e) return static_cast<int>(i);
    return -1;
}

int ModeloItensNFe::ColunaDe(AcaoColunaItens a) const
{
    const auto& c = ColunasGrade(m_tipo);
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].acao == a) return static_cast<int>(i);
    return -1;
}

int ModeloItensNFe::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_itens.size());
}

int ModeloItensNFe::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ColunasGrade(m_tipo).size());
}

QVariant ModeloItensNFe::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ColunaGradeItens& c = Coluna(index.column());
    if (role == Qt::ToolTipRole && c.dica) return QString::fromUtf8(c.dica);
    if (role == Qt::TextAlignmentRole && c.acao != AcaoGradeItens::Nenhuma && !*c.coluna) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const ItemNota& item = m_itens[static_cast<size_t>(index.row())];
    if (!*c.coluna) return c.acao == AcaoGradeItens::Nenhuma ? QVariant(index.row() + 1) : QVariant(QString::fromLatin1(textoBotaoGrade(c.acao)));
    const ColunaItem* col = ColunaPorNome(QString::fromLatin1(c.coluna));
    const std::optional<QString> v = ValorColuna(item, *col);
    if (!v) return QString();
    if (std::holds_alternative<Currency ItemNota::*>(col->membro)) return (item.*std::get<Currency ItemNota::*>(col->membro)).toStringBR(2);
    if (std::holds_alternative<Decimal ItemNota::*>(col->membro)) return textoDecimalGrade(item.*std::get<Decimal ItemNota::*>(col->membro));
    return *v;
}

QVariant ModeloItensNFe::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
    return QString::fromUtf8(Coluna(section).titulo);
}

Qt::ItemFlags ModeloItensNFe::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid()) return f;
    switch (Coluna(index.column()).edicao) {
    case EdicaoGradeItens::Codigo: if (m_celulasEditaveis) f |= Qt::ItemIsEditable; break;
    case EdicaoGradeItens::Perfil: if (m_celulasEditaveis && m_emEdicao) f |= Qt::ItemIsEditable; break;
    case EdicaoGradeItens::Quantidade:
    case EdicaoGradeItens::ValorUnitario: if (m_emEdicao) f |= Qt::ItemIsEditable; break;
    case EdicaoGradeItens::Nunca: break;
    }
    return f;
}

bool ModeloItensNFe::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
    const qint64 pk = m_itens[static_cast<size_t>(index.row())].pk;
    const QString texto = value.toString();
    // An editor closed on the value it showed changes nothing (and asks nothing again).
    if (texto.trimmed() == data(index, Qt::EditRole).toString().trimmed()) return true;
    const bool servico = m_tipo == TipoGradeItens::Servicos;
    ResultadoItem r;
    switch (Coluna(index.column()).edicao) {
    case EdicaoGradeItens::Codigo: r = servico ? m_lancamento.ServicoPorCodigo(pk, texto) : m_lancamento.ProdutoPorCodigo(pk, texto); break;
    case EdicaoGradeItens::Perfil: r = m_lancamento.AlterarPerfil(pk, texto); break;
    case EdicaoGradeItens::Quantidade: r = m_lancamento.AlterarQuantidade(pk, texto); break;
    case EdicaoGradeItens::ValorUnitario: r = m_lancamento.AlterarValorUnitario(pk, texto); break;
    case EdicaoGradeItens::Nunca: return false;
    }
    AtualizarLinha(pk);
    emit totaisAlterados();
    if (!r.mensagem.isEmpty() || r.foco != CampoItem::Nenhum) emit resultado(r, pk);
    return true;
}

void ModeloItensNFe::AtualizarLinha(qint64 pk)
{
    const int linha = Linha(pk);
    if (linha < 0) return;
    if (std::optional<ItemNota> i = m_lancamento.Item(pk)) m_itens[static_cast<size_t>(linha)] = *i;
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

GradeItensNFe::GradeItensNFe(QSqlDatabase db, int loja, qint64 numero, TipoGradeItens tipo, QWidget* parent)
    : QWidget(parent),
      m_lancamento(std::make_unique<LancamentoItens>(db, NotaItens{loja, numero}, GeraChavePrograma())),
      m_tipo(tipo)
{
    setObjectName(tipo == TipoGradeItens::Produtos ? QStringLiteral("GradeProdutosNFe") : QStringLiteral("GradeServicosNFe"));
    m_lancamento->CarregarNota(funcoes::NumeroEstacao());
    m_modelo = new ModeloItensNFe(*m_lancamento, tipo, this);
    m_grade = new QTableView(this);
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_grade->verticalHeader()->hide();
    m_grade->installEventFilter(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_grade);
    m_pesquisa = ExecutorPesquisaShell(db, this);
    m_dialogo = [](QDialog& d) { return d.exec() == QDialog::Accepted; };
    connect(m_modelo, &ModeloItensNFe::totaisAlterados, this, &GradeItensNFe::totaisAlterados);
    connect(m_modelo, &ModeloItensNFe::resultado, this, &GradeItensNFe::mostrarResultado, Qt::QueuedConnection);
    connect(m_grade, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) acao(m_modelo->Coluna(i.column()).acao);
    });
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentChanged, this, &GradeItensNFe::celulaAtualMudou);
    m_modelo->Recarregar();
}

GradeItensNFe::~GradeItensNFe() = default;

void GradeItensNFe::DefinirEmEdicao(bool v)
{
    m_modelo->DefinirEmEdicao(v);
}

void GradeItensNFe::DefinirCelulasEditaveis(bool v)
{
    m_modelo->DefinirCelulasEditaveis(v);
}

void GradeItensNFe::DefinirCliente(qint64 codigo)
{
    m_lancamento->DefinirCliente(codigo);
}

void GradeItensNFe::DefinirTipoPagamento(const QString& tipo)
{
    m_lancamento->DefinirTipoPagamento(tipo);
}

void GradeItensNFe::DefinirGeraChave(GeraChaveNFe g)
{
    m_lancamento->DefinirGeraChave(std::move(g));
}

void GradeItensNFe::Recarregar()
{
    m_modelo->Recarregar();
}

qint64 GradeItensNFe::PkAtual() const
{
    const QModelIndex i = m_grade->currentIndex();
    if (!i.isValid() || i.row() >= static_cast<int>(m_modelo->Itens().size())) return 0;
    return m_modelo->Itens()[static_cast<size_t>(i.row())].pk;
}

void GradeItensNFe::IrPara(qint64 pk, int coluna, bool editar)
{
    const int linha = m_modelo->Linha(pk);
    if (linha < 0 || coluna < 0) return;
    m_movendo = true;
    const QModelIndex i = m_modelo->index(linha, coluna);
    if (!m_grade->hasFocus()) m_grade->setFocus();
    m_grade->setCurrentIndex(i);
    m_movendo = false;
    if (editar && (m_modelo->flags(i) & Qt::ItemIsEditable)) m_grade->edit(i);
}

qint64 GradeItensNFe::Incluir()
{
    const qint64 pk = m_tipo == TipoGradeItens::Produtos ? m_lancamento->IncluirProduto() : m_lancamento->IncluirServico();
    m_modelo->Recarregar();
    IrPara(pk, m_modelo->ColunaDe(EdicaoGradeItens::Codigo), true);
    return pk;
}

void GradeItensNFe::ExcluirAtual()
{
    const qint64 pk = PkAtual();
    if (!pk || m_tipo != TipoGradeItens::Servicos) return;
    if (!UFuncoesMensagens::Pergunta(QStringLiteral("Deseja Excluir Este Serviço?"))) return;
    m_lancamento->Excluir(pk);
    m_modelo->Recarregar();
    emit totaisAlterados();
    if (!m_modelo->Itens().empty()) IrPara(m_modelo->Itens().front().pk, m_modelo->ColunaDe(EdicaoGradeItens::Codigo), false);
}

void GradeItensNFe::mostrarResultado(const ResultadoItem& r, qint64 pk)
{
    if (!r.mensagem.isEmpty()) UFuncoesMensagens::Alerta(r.mensagem);
    switch (r.foco) {
    case CampoItem::Codigo: IrPara(pk, m_modelo->ColunaDe(EdicaoGradeItens::Codigo), true); break;
    case CampoItem::Quantidade: IrPara(pk, m_modelo->ColunaDe(EdicaoGradeItens::Quantidade), true); break;
    case CampoItem::ValorUnitario: IrPara(pk, m_modelo->ColunaDe(EdicaoGradeItens::ValorUnitario), true); break;
    case CampoItem::Perfil: IrPara(pk, m_modelo->ColunaDe(EdicaoGradeItens::Perfil), true); break;
    case CampoItem::Nenhum: break;
    }
}

void GradeItensNFe::acao(AcaoColunaItens a)
{
    switch (a) {
    case AcaoGradeItens::PesquisaCodigo: PesquisarCodigo(); break;
    case AcaoGradeItens::PesquisaPerfil: PesquisarPerfil(); break;
    case AcaoGradeItens::PesquisaCest: PesquisarCest(); break;
    case AcaoGradeItens::Impostos: AbrirImpostos(); break;
    case AcaoGradeItens::Pedido:
    case AcaoGradeItens::Arma:
    case AcaoGradeItens::Importacao: AbrirOutros(a); break;
    case AcaoGradeItens::Nenhuma: break;
    }
}

void GradeItensNFe::PesquisarCodigo()
{
    const qint64 pk = PkAtual();
    if (!pk || !m_modelo->EmEdicao()) return;
    if (m_lancamento->Cliente() <= 0) {
        UFuncoesMensagens::Alerta(QStringLiteral("Favor Selecione um Cliente"));
        emit clienteNecessario();
        return;
    }
    const bool servico = m_tipo == TipoGradeItens::Servicos;
    const std::optional<QVariantMap> r = m_pesquisa(servico ? PesquisaServicos() : PesquisaProdutos());
    if (!r) return;
    const QString codigo = r->value(QStringLiteral("codigo")).toString();
    const ResultadoItem res = servico ? m_lancamento->ServicoPorCodigo(pk, codigo) : m_lancamento->ProdutoPorCodigo(pk, codigo);
    m_modelo->AtualizarLinha(pk);
    emit totaisAlterados();
    mostrarResultado(res, pk);
}

void GradeItensNFe::PesquisarPerfil()
{
    const qint64 pk = PkAtual();
    if (!pk || !m_modelo->EmEdicao()) return;
    const std::optional<QVariantMap> r = m_pesquisa(PesquisaCfop());
    if (!r) return;
    const ResultadoItem res = m_lancamento->PerfilEscolhido(pk, r->value(QStringLiteral("codigo")).toLongLong());
    m_modelo->AtualizarLinha(pk);
    emit totaisAlterados();
    mostrarResultado(res, pk);
}

void GradeItensNFe::PesquisarCest()
{
    const qint64 pk = PkAtual();
    if (!pk || !m_modelo->EmEdicao()) return;
    const std::optional<QVariantMap> r = m_pesquisa(PesquisaCEST());
    if (!r) return;
    m_lancamento->AlterarCest(pk, r->value(QStringLiteral("cest")).toString());
    m_modelo->AtualizarLinha(pk);
}

void GradeItensNFe::AbrirImpostos()
{
    const qint64 pk = PkAtual();
    const std::optional<ItemNota> item = pk ? m_lancamento->Item(pk) : std::nullopt;
    if (!item || item->codigoProduto <= 0) return;
    if (item->codigoCfop <= 0) {
        UFuncoesMensagens::Alerta(QStringLiteral("Perfil não informado"));
        IrPara(pk, m_modelo->ColunaDe(EdicaoGradeItens::Perfil), true);
        return;
    }
    const bool permite = PermiteAlterarImpostos(m_lancamento->Conexao(), m_lancamento->Nota(), m_modelo->EmEdicao());
    TFrmImpostosNFe dlg(*item, m_lancamento->Regime(), permite, this);
    if (!m_dialogo(dlg) || !dlg.AlterouImpostos() || !permite) return;
    m_lancamento->Gravar(dlg.Edicao().Item());
    m_modelo->AtualizarLinha(pk);
    emit totaisAlterados();
}

void GradeItensNFe::AbrirOutros(AcaoColunaItens a)
{
    const qint64 pk = PkAtual();
    if (!pk) return;
    if (!m_modelo->EmEdicao()) {
        UFuncoesMensagens::Alerta(
            QStringLiteral("A nota não está em modo de edição, para altera-la clique no botão alterar primeiro!"));
        return;
    }
    std::optional<ItemNota> item = m_lancamento->Item(pk);
    if (!item) return;
    if (a == AcaoGradeItens::Importacao) {
        TFrmNfeDadosImportacao dlg(m_lancamento->Conexao(), m_lancamento->Nota(), item->codigoProduto, this);
        m_dialogo(dlg);
        return;
    }
    std::unique_ptr<DialogoItemNFe> dlg;
    if (a == AcaoGradeItens::Pedido)
        dlg = std::make_unique<TFrmInserirNPednaNFe>(*item, this);
    else
        dlg = std::make_unique<TFrmNfeArmas>(*item, this);
    if (!m_dialogo(*dlg) || !dlg->AlterouOutros()) return;
    m_lancamento->Gravar(dlg->Item());
    m_modelo->AtualizarLinha(pk);
}

void GradeItensNFe::celulaAtualMudou(const QModelIndex& atual, const QModelIndex& anterior)
{
    if (m_movendo || !atual.isValid()) return;
    const int perfil = m_modelo->ColunaDe(EdicaoGradeItens::Perfil);
    if (anterior.isValid() && anterior.column() == perfil && atual.column() != perfil && m_modelo->EmEdicao()
        && anterior.row() < static_cast<int>(m_modelo->Itens().size())) {
        const ItemNota& deixado = m_modelo->Itens()[static_cast<size_t>(anterior.row())];
        if (deixado.codigoProduto > 0 && deixado.codigoCfop <= 0) {
            // A row with a product is never left without its profile.
            const qint64 pk = deixado.pk;
            QMetaObject::invokeMethod(
                this,
                [this, pk, perfil] {
                    UFuncoesMensagens::Alerta(QStringLiteral("Favor informar o Perfil"));
                    IrPara(pk, perfil, true);
                },
                Qt::QueuedConnection);
            return;
        }
    }
    if (m_tipo != TipoGradeItens::Produtos) return;
    if (m_modelo->Coluna(atual.column()).coluna == std::string_view("valor_total") && anterior.column() < atual.column()) {
        // Arriving at "Valor Total" goes on to "Perfil".
        const qint64 pk = m_modelo->Itens()[static_cast<size_t>(atual.row())].pk;
        QMetaObject::invokeMethod(this, [this, pk, perfil] { IrPara(pk, perfil, true); }, Qt::QueuedConnection);
        return;
    }
    const int impostos = m_modelo->ColunaDe(AcaoGradeItens::Impostos);
    if (anterior.isValid() && anterior.column() == impostos && atual.column() == impostos + 1 && anterior.row() == atual.row()
        && m_modelo->EmEdicao())
        // Leaving "Impostos" forward adds the next row.
        QMetaObject::invokeMethod(this, [this] { Incluir(); }, Qt::QueuedConnection);
}

bool GradeItensNFe::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_grade && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int coluna = m_grade->currentIndex().column();
        switch (k->key()) {
        case Qt::Key_F2:
            if (m_modelo->EmEdicao()) Incluir();
            return true;
        case Qt::Key_F3:
            if (m_modelo->EmEdicao()) ExcluirAtual();
            return true;
        case Qt::Key_F6:
            if (coluna == m_modelo->ColunaDe(EdicaoGradeItens::Codigo)) PesquisarCodigo();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Keys reach the view itself only while no cell is being edited.
            if (coluna + 1 < m_modelo->columnCount()) {
                const QModelIndex prox = m_modelo->index(m_grade->currentIndex().row(), coluna + 1);
                m_grade->setCurrentIndex(prox);
                if (m_modelo->flags(prox) & Qt::ItemIsEditable) m_grade->edit(prox);
                return true;
            }
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace nfeitens
