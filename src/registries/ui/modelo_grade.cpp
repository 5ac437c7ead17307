/*
 * Feeds a table view from rows held as maps, with one column list naming the map key and caption
 * of each column. Definir compares the new lists with those held and does nothing, inserts the
 * extra rows or resets the model. The view then asks data and headerData, which read those same
 * lists, and cell text goes through TextoExibido.
 */
#include "registries/ui/modelo_grade.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QRegularExpression>

#include <algorithm>

namespace registries {

QString TextoExibido(const QVariant& valor)
{
    // Null goes first because a null of a typed column would otherwise show as a value, such as
    // "0,00" for a double or "Não" for a bool.
    if (valor.isNull()) return {};
    switch (valor.typeId()) {
    case QMetaType::QDate: return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Bool: return valor.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case QMetaType::QByteArray: return QStringLiteral("(FOTO)");
    case QMetaType::Double: return QString::number(valor.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    default: break;
    }
    QString t = valor.toString();
    // exact decimals come as text with '.'
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    // Only text that is wholly a decimal changes: "12.50" becomes "12,50", while "12" and "1.2.3"
    // stay as they are.
    if (valor.typeId() == QMetaType::QString && decimal.match(t).hasMatch()) t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

void ModeloGrade::Definir(QList<ColunaGrade> colunas, QList<QVariantMap> linhas)
{
    bool mesmasColunas = colunas.size() == colunas_.size();
    for (qsizetype i = 0; mesmasColunas && i < colunas.size(); ++i)
        mesmasColunas = colunas.at(i).coluna == colunas_.at(i).coluna && colunas.at(i).legenda == colunas_.at(i).legenda;
    // The held rows must be the head of the new ones. With 40 held and 60 given, rows 40 to 59 are
    // announced as inserted and the view keeps its place. One changed row among the first 40 leads
    // to the reset below.
    if (mesmasColunas && linhas.size() >= linhas_.size() && std::equal(linhas_.cbegin(), linhas_.cend(), linhas.cbegin())) {
        if (linhas.size() == linhas_.size()) return;
        beginInsertRows({}, int(linhas_.size()), int(linhas.size()) - 1);
        linhas_ = std::move(linhas);
        endInsertRows();
        return;
    }
    beginResetModel();
    colunas_ = std::move(colunas);
    linhas_ = std::move(linhas);
    endResetModel();
}

QVariant ModeloGrade::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= linhas_.size() || index.column() >= colunas_.size()) return {};
    const QVariantMap& l = linhas_.at(index.row());
    if (role == Qt::DisplayRole) return TextoExibido(l.value(colunas_.at(index.column()).coluna));
    // The predicate runs for each cell and each role other than the text, so it should stay cheap.
    if (Destaque && Destaque(l)) {
        if (role == Qt::BackgroundRole) return QColor(255, 128, 128);
        if (role == Qt::ForegroundRole) return QColor(Qt::black);
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
    }
    return {};
}

QVariant ModeloGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section < colunas_.size() ? colunas_.at(section).legenda : QString();
    return section + 1;
}

}  // namespace registries
