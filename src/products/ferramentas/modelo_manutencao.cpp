#include "products/ferramentas/modelo_manutencao.h"

#include "products/ferramentas/manutencao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace ferramentas {

namespace {
struct ColunaGradeManutencao {
    const char* campo;
    const char* legenda;
};
const ColunaGradeManutencao kColunasGradeManutencao[] = {
    {"codigo", "Código"},        {"nome", "Nome"},       {"un", "UN"},
    {"custo", "Custo"},          {"ml", "% ML"},         {"preco_vista", "Preço Vista"},
    {"juros", "Juros"},          {"preco_prazo", "Preço Prazo"}, {"aliquota", "Aliquota"},
    {"estoque", "Estoque"},      {"ponto_pedido", "Ponto Pedido"}, {"ultima_entrada", "Última Entrada"},
    {"ultima_saida", "Última Saída"}, {"codigo_fornecedor", "Código"}, {"nome_fornecedor", "Fornecedor"},
};
}  // namespace

ModeloManutencao::ModeloManutencao(UFuncoesProdutos::ServicoEstoque& servico, QObject* pai)
    : QSqlQueryModel(pai), servico_(servico)
{
    Reabrir();
}

void ModeloManutencao::Reabrir()
{
    QStringList campos;
    for (const auto& c : kColunasGradeManutencao) campos << QLatin1String(c.campo);
    QSqlQuery q(servico_.Banco());
    funcoes::Executa(q, QStringLiteral("select ") + campos.join(QStringLiteral(", ")) +
                            QStringLiteral(" from produtos order by codigo"));
    setQuery(std::move(q));
    int i = 0;
    for (const auto& c : kColunasGradeManutencao) setHeaderData(i++, Qt::Horizontal, QString::fromUtf8(c.legenda));
}

Qt::ItemFlags ModeloManutencao::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QSqlQueryModel::flags(i);
    if (ColunaPorNome(QLatin1String(kColunasGradeManutencao[i.column()].campo))) f |= Qt::ItemIsEditable;
    return f;
}

qint64 ModeloManutencao::Codigo(int linha) const { return record(linha).value(0).toLongLong(); }

int ModeloManutencao::LinhaDoCodigo(qint64 codigo) const
{
    for (int r = 0; r < rowCount(); ++r)
        if (Codigo(r) == codigo) return r;
    return -1;
}

bool ModeloManutencao::setData(const QModelIndex& i, const QVariant& v, int papel)
{
    if (papel != Qt::EditRole) return false;
    const auto coluna = ColunaPorNome(QLatin1String(kColunasGradeManutencao[i.column()].campo));
    if (!coluna) return false;
    const qint64 codigo = Codigo(i.row());
    const QVariant visto = record(i.row()).value(QStringLiteral("estoque"));
    QString texto = v.toString();
    if (v.typeId() == QMetaType::Double) texto = Decimal::fromDouble(v.toDouble()).toShortString();
    try {
        const auto r = AlterarCelula(servico_, codigo, *coluna, texto,
                                                  visto.isNull() ? Decimal() : Decimal::fromString(visto.toString()));
        if (!r.aviso.isEmpty()) funcoes::Alerta(r.aviso);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    Reabrir();
    return true;
}

}  // namespace ferramentas
