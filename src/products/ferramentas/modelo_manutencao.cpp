/*
 * Serves the products as a Qt table model whose rows sit in linhas_, in codigo order, loaded in
 * pages. The view pulls further pages through canFetchMore and fetchMore, and LinhaDoCodigo pulls
 * everything up to a given code; both append at the end, which keeps the order its binary search
 * needs. fim_ notes that the end of the table was reached and stops the paging. An edit goes from
 * setData to AlterarCelula, is reported through the interlocutor and ends with that one row read
 * again.
 */
#include "products/ferramentas/modelo_manutencao.h"

#include "shell/funcoes_sql.h"

#include <algorithm>
#include <iterator>

namespace ferramentas {

namespace {
struct ColunaGradeManutencao {
    const char* campo;
    const char* legenda;
};
// The position in this array is the model's column number: the select, the captions, the editable
// flag and setData all index by it. codigo must stay first, because Codigo and the binary search
// read value(0).
const ColunaGradeManutencao kColunasGradeManutencao[] = {
    {"codigo", "Código"},        {"nome", "Nome"},       {"un", "UN"},
    {"custo", "Custo"},          {"ml", "% ML"},         {"preco_vista", "Preço Vista"},
    {"juros", "Juros"},          {"preco_prazo", "Preço Prazo"}, {"aliquota", "Aliquota"},
    {"estoque", "Estoque"},      {"ponto_pedido", "Ponto Pedido"}, {"ultima_entrada", "Última Entrada"},
    {"ultima_saida", "Última Saída"}, {"codigo_fornecedor", "Código"}, {"nome_fornecedor", "Fornecedor"},
};

// The page size doubles as the end marker: fewer than 256 rows means nothing follows. A table of
// exactly 256 leaves fim_ false, and the next fetch comes back empty and sets it.
constexpr int kPaginaManutencao = 256;

QStringList camposGrade()
{
    QStringList campos;
    for (const auto& c : kColunasGradeManutencao) campos << QLatin1String(c.campo);
    return campos;
}
}  // namespace

ModeloManutencao::ModeloManutencao(UFuncoesProdutos::ServicoEstoque& servico, QObject* pai)
    : QAbstractTableModel(pai), servico_(servico)
{
    Reabrir();
}

void ModeloManutencao::Reabrir()
{
    beginResetModel();
    linhas_.clear();
    fim_ = false;
    PaginaManutencao p = LerPaginaManutencao(servico_.Banco(), camposGrade(), 0, kPaginaManutencao);
    colunas_ = p.colunas;
    fim_ = int(p.linhas.size()) < kPaginaManutencao;
    linhas_ = std::move(p.linhas);
    endResetModel();
}

void ModeloManutencao::acrescentar(PaginaManutencao p, bool inteira)
{
    // Only a page read with the limit tells anything about the end. A range read up to a code can
    // be short merely because few codes exist in it, so it leaves fim_ alone.
    if (!inteira && int(p.linhas.size()) < kPaginaManutencao) fim_ = true;
    // An empty page must stop here, since beginInsertRows would be given a last row smaller than
    // its first.
    if (p.linhas.empty()) return;
    const int n = int(linhas_.size());
    beginInsertRows({}, n, n + int(p.linhas.size()) - 1);
    for (QSqlRecord& r : p.linhas) linhas_.push_back(std::move(r));
    endInsertRows();
}

int ModeloManutencao::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(linhas_.size()); }

int ModeloManutencao::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : colunas_.count(); }

QVariant ModeloManutencao::data(const QModelIndex& i, int papel) const
{
    if (!i.isValid() || i.row() >= int(linhas_.size()) || (papel != Qt::DisplayRole && papel != Qt::EditRole)) return {};
    return linhas_[size_t(i.row())].value(i.column());
}

QVariant ModeloManutencao::headerData(int secao, Qt::Orientation o, int papel) const
{
    if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < int(std::size(kColunasGradeManutencao)))
        return QString::fromUtf8(kColunasGradeManutencao[secao].legenda);
    return QAbstractTableModel::headerData(secao, o, papel);
}

bool ModeloManutencao::canFetchMore(const QModelIndex& pai) const { return !pai.isValid() && !fim_; }

void ModeloManutencao::fetchMore(const QModelIndex& pai)
{
    if (pai.isValid() || fim_) return;
    // Continues after the last code held, or from 0 when no row is loaded.
    acrescentar(LerPaginaManutencao(servico_.Banco(), camposGrade(), linhas_.empty() ? 0 : Codigo(int(linhas_.size()) - 1),
                                                 kPaginaManutencao),
                false);
}

Qt::ItemFlags ModeloManutencao::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    // codigo, ultima_entrada, ultima_saida and nome_fornecedor are unknown to ColunaPorNome and
    // stay read-only; the supplier's name changes through its code.
    if (i.isValid() && ColunaPorNome(QLatin1String(kColunasGradeManutencao[i.column()].campo))) f |= Qt::ItemIsEditable;
    return f;
}

qint64 ModeloManutencao::Codigo(int linha) const { return record(linha).value(0).toLongLong(); }

QSqlRecord ModeloManutencao::record(int linha) const
{
    // A row out of range yields the bare field record, whose values are null, so Codigo answers 0
    // instead of reading outside the vector.
    return linha >= 0 && linha < int(linhas_.size()) ? linhas_[size_t(linha)] : colunas_;
}

int ModeloManutencao::LinhaDoCodigo(qint64 codigo)
{
    const qint64 ultimo = linhas_.empty() ? 0 : Codigo(int(linhas_.size()) - 1);
    // Everything between the last loaded code and the one wanted is read, so no gap is left: with
    // rows up to 300 loaded, looking up 900 appends codes 301 to 900.
    if (!fim_ && codigo > ultimo)
        acrescentar(LerPaginaManutencao(servico_.Banco(), camposGrade(), ultimo, 0, codigo), true);
    const auto i = std::lower_bound(linhas_.begin(), linhas_.end(), codigo,
                                    [](const QSqlRecord& r, qint64 c) { return r.value(0).toLongLong() < c; });
    // lower_bound stops at the first code not below the one wanted, which is a neighbour when the
    // product does not exist; hence the equality test.
    return i != linhas_.end() && i->value(0).toLongLong() == codigo ? int(i - linhas_.begin()) : -1;
}

bool ModeloManutencao::setData(const QModelIndex& i, const QVariant& v, int papel)
{
    if (papel != Qt::EditRole) return false;
    const auto coluna = ColunaPorNome(QLatin1String(kColunasGradeManutencao[i.column()].campo));
    if (!coluna) return false;
    const qint64 codigo = Codigo(i.row());
    // Taken from the row before anything is written: this is the figure the user was looking at,
    // and the stock edit is compared against it.
    const QVariant visto = record(i.row()).value(QStringLiteral("estoque"));
    QString texto = v.toString();
    if (v.typeId() == QMetaType::Double) texto = Decimal::fromDouble(v.toDouble()).toShortString();
    try {
        const auto r = AlterarCelula(servico_, codigo, *coluna, texto,
                                                  visto.isNull() ? Decimal() : Decimal::fromString(visto.toString()));
        // Only the two look-up columns mark their cell for a return of the editor; a figure
        // refused by its column limit is just reported.
        if (!r.aviso.isEmpty() && (*coluna == ColunaManutencao::Aliquota || *coluna == ColunaManutencao::CodigoFornecedor))
            naoEncontrado_ = i;
        if (!r.aviso.isEmpty()) interlocutor().alerta(r.aviso);
    } catch (const std::exception& e) {
        interlocutor().erro(funcoes::MensagemErroUsuario(e));
    }
    // Runs after a failure too. When the stock moved meanwhile, the row picks up the current
    // figure, and the next attempt is compared against that one.
    releLinha(i.row(), codigo);
    return true;
}

QModelIndex ModeloManutencao::TomarCodigoNaoEncontrado()
{
    const QModelIndex i = naoEncontrado_;
    naoEncontrado_ = QPersistentModelIndex();
    return i;
}

// After an edit only the edited product is read again: a reset would drop the pages the cashier has
// scrolled through and put the grid back on its first row.
void ModeloManutencao::releLinha(int linha, qint64 codigo)
{
    // The range from codigo - 1 to codigo holds this product alone. An empty answer means it is
    // gone from the table, so its row is removed.
    PaginaManutencao p = LerPaginaManutencao(servico_.Banco(), camposGrade(), codigo - 1, 0, codigo);
    if (p.linhas.empty()) {
        beginRemoveRows({}, linha, linha);
        linhas_.erase(linhas_.begin() + linha);
        endRemoveRows();
        return;
    }
    linhas_[size_t(linha)] = std::move(p.linhas.front());
    // The whole row is announced, because one edit can change other cells, such as the prices
    // derived from the cost.
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

}  // namespace ferramentas
