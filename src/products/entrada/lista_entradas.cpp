/*
 * Runs the entries query for a date range and shows it as a read-only table with one extra column
 * for actions. The query fixes the column positions; the display code then picks its formatting
 * from those numbers, turning dates and money into Brazilian text and marking posted rows.
 */
#include "products/entrada/lista_entradas.h"

#include "platform/currency.h"

#include <QColor>
#include <QFont>
#include <QSqlQuery>

namespace Entrada {

namespace {

// Column order is a contract with data(): emissao is 1, the amounts run from sub_total at 7 to
// valor_transportadora at 14, and lancado is 17. Inserting a column before any of these shifts the
// formatting. Two columns share the title "Código", so a title does not identify a column.
const char* const kSqlListaDesk =
    "SELECT numero AS \"Nº Lanc.\", emissao AS \"Emissão\", documento AS \"Documento\", possui_nota AS \"Nota?\", "
    "tipo AS \"Tipo A\", codigo_fornecedor AS \"Código\", nome_fornecedor AS \"Fornecedor\", sub_total AS "
    "\"Sub-Total\", desconto AS \"Desconto\", valor_bonificacao AS \"Bonificação\", frete AS \"Frete\", "
    "outras_despesas AS \"Outras Despesas\", total AS \"Total\", valor_ipi AS \"Valor IPI\", valor_transportadora AS "
    "\"Valor Transportadora\", codigo_despesa AS \"Código\", nome_despesa AS \"Despesa\", lancado AS \"Lançado\", "
    "nome_usuario AS \"Usúario\", observacoes AS \"Observações\", observacoes_interna AS \"Observações Interna\" "
    "FROM entrad1 WHERE emissao BETWEEN :De AND :Ate ORDER BY numero, emissao";

}  // namespace

void ModeloListaEntradas::Ler(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    QSqlQuery q(db);
    q.prepare(QString::fromUtf8(kSqlListaDesk));
    // BETWEEN includes both end dates.
    q.bindValue(QStringLiteral(":De"), de);
    q.bindValue(QStringLiteral(":Ate"), ate);
    q.exec();
    setQuery(std::move(q));
}

int ModeloListaEntradas::columnCount(const QModelIndex& pai) const
{
    // The query's 21 columns give 22 here; a valid parent yields 0 because the table has no
    // children.
    return pai.isValid() ? 0 : QSqlQueryModel::columnCount() + 1;
}

QVariant ModeloListaEntradas::headerData(int secao, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && secao == ColunaAcoes()) return role == Qt::DisplayRole ? QVariant(QStringLiteral("Ações")) : QVariant();
    return QSqlQueryModel::headerData(secao, o, role);
}

QVariant ModeloListaEntradas::data(const QModelIndex& i, int role) const
{
    if (i.column() == ColunaAcoes())
        return role == Qt::ToolTipRole ? QVariant(QStringLiteral("Clique aqui para excluir a entrada selecionada.")) : QVariant();
    // Read from the cell's own row, so the whole row gets the same style; trimming tolerates a
    // padded flag.
    const bool lancada = QSqlQueryModel::data(index(i.row(), 17), Qt::EditRole).toString().trimmed() == QLatin1String("S");
    if (role == Qt::FontRole && lancada) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (role == Qt::BackgroundRole && lancada) return QColor(0xC0, 0xDC, 0xC0);
    if (role == Qt::ForegroundRole && lancada) return QColor(Qt::black);
    // Display starts from the raw edit value, which the formatting below needs.
    const QVariant v = QSqlQueryModel::data(i, role == Qt::DisplayRole ? Qt::EditRole : role);
    if (role != Qt::DisplayRole) return v;
    if (i.column() == 1) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (i.column() >= 7 && i.column() <= 14) {
        bool ok = false;
        // NULL amounts are shown as zero, while text that does not parse is shown unchanged.
        const Currency c = Currency::fromString(v.isNull() ? QStringLiteral("0") : v.toString(), &ok);
        return ok ? c.toStringBR(2, true) : v;
    }
    return v;
}

}  // namespace Entrada
