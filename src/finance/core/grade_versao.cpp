/*
 * Reads a table's rows into memory with the md5 of each row's text, and writes an edited cell back
 * with an UPDATE that matches only while that md5 still holds. Loading fills the row list;
 * painting, lookups and flags answer from it without touching the database. An edit is trimmed,
 * converted by column type and passed to the form's write callback, and the returned row replaces
 * the cached values and version. Without that callback no cell can be written. Refusals reach the
 * user through the model's interlocutor, or through the form's own callback when the row had
 * changed.
 */
#include "finance/core/grade_versao.h"

#include "platform/currency.h"
#include "platform/pg/erro_banco.h"
#include "shell/limites_colunas.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QSqlQuery>

namespace Financeiro {

// The version test sits in the UPDATE's own WHERE, so no other station can slip in between check
// and write. The md5 covers the whole row, so a change to a column the grid does not show also
// refuses the write.
std::optional<LinhaGravada> GravarCelulaVersao(QSqlDatabase db, const QString& tabela, const LinhaVersao& linha,
                                               const QString& sets, const QVariant& valor, const QString& chave,
                                               const QString& de)
{
    // A write whose commit's answer was lost is found by the version it gave the row, so the clerk
    // is not told it failed and, typing it again, that another station changed the row.
    std::optional<LinhaGravada> gravada;
    // Under read committed, an UPDATE that waited for another station's commit tests its WHERE
    // again on the new row, so a lost race ends as no row found and not as a serialization error.
    funcoes::EmTransacaoConferida(
        db,
        [&] {
            // Should this step run again, a row kept from an earlier run must not pass for one
            // written by this run.
            gravada.reset();
            QSqlQuery q(db);
            // Numerics arrive as text, so amounts are not rounded through a double.
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            // The row comes back as written (a name looked up or a flag set back changes other columns too).
            funcoes::Executa(q,
                             QStringLiteral("UPDATE %1 SET %2%4 WHERE %1.%3 = :pLanc AND md5(%1::text) = :pVersao "
                                            "RETURNING md5(%1::text) AS versao_linha, %1.*")
                                 .arg(tabela, sets, chave, de.isEmpty() ? QString() : QStringLiteral(" FROM ") + de),
                             {{QStringLiteral(":pValor"), valor},
                              {QStringLiteral(":pLanc"), linha.lancamento},
                              {QStringLiteral(":pVersao"), linha.versao}});
            // Column 0 is the new md5, because RETURNING lists it before the table's columns. With
            // no row, the result stays empty and the caller learns that nothing was written.
            if (q.next()) gravada = LinhaGravada{q.value(0).toString(), q.record()};
        },
        [&] {
            // With no row returned there is no new version to look for, so the answer is false
            // without a query.
            return gravada && funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :pLanc AND md5(%1::text) = :pVersao")
                                                    .arg(tabela, chave),
                                                {{QStringLiteral(":pLanc"), linha.lancamento},
                                                 {QStringLiteral(":pVersao"), gravada->versao}},
                                                db)
                                  .isValid();
        },
        5, funcoes::Isolamento::LeituraConfirmada);
    return gravada;
}

bool LinhaExcluida(QSqlDatabase db, const QString& tabela, const QString& chave, const QVariant& chaveValor)
{
    // Only the key is tested, not the version: a row still there in any state counts as not
    // deleted.
    return !funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :pChave").arg(tabela, chave),
                              {{QStringLiteral(":pChave"), chaveValor}}, db)
                .isValid();
}

ModeloGradeVersao::ModeloGradeVersao(QSqlDatabase db, QString tabela, std::vector<ColunaGrade> colunas, QObject* parent,
                                     QString chave)
    : QAbstractTableModel(parent), db_(db), tabela_(std::move(tabela)), chave_(std::move(chave)), colunas_(std::move(colunas))
{
}

void ModeloGradeVersao::Carregar(const QString& sql, const funcoes::Parametros& parametros)
{
    beginResetModel();
    linhas_.clear();
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql, parametros);
    while (q.next()) {
        Linha l;
        l.chave = {q.value(chave_).toInt(), q.value(0).toString()};
        // Values are stored in the order of the column list, so one index serves both vectors
        // everywhere below.
        for (const auto& col : colunas_) l.valores.push_back(q.value(QString::fromLatin1(col.coluna)));
        linhas_.push_back(std::move(l));
    }
    endResetModel();
}

int ModeloGradeVersao::Lancamento(int linha) const
{
    // Returns 0 for a row outside the grid, such as the -1 of an empty selection.
    return linha >= 0 && linha < rowCount() ? linhas_[static_cast<size_t>(linha)].chave.lancamento : 0;
}

LinhaVersao ModeloGradeVersao::Chave(int linha) const
{
    return linha >= 0 && linha < rowCount() ? linhas_[static_cast<size_t>(linha)].chave : LinhaVersao{};
}

int ModeloGradeVersao::LinhaDe(int lancamento) const
{
    for (int r = 0; r < rowCount(); ++r)
        if (linhas_[static_cast<size_t>(r)].chave.lancamento == lancamento) return r;
    return -1;
}

int ModeloGradeVersao::Coluna(const char* coluna) const
{
    for (size_t c = 0; c < colunas_.size(); ++c)
        if (QLatin1String(colunas_[c].coluna) == QLatin1String(coluna)) return static_cast<int>(c);
    return -1;
}

QVariant ModeloGradeVersao::Valor(int linha, const char* coluna) const
{
    const int c = Coluna(coluna);
    // An unknown column or row gives an invalid QVariant.
    if (c < 0 || linha < 0 || linha >= rowCount()) return {};
    return linhas_[static_cast<size_t>(linha)].valores[static_cast<size_t>(c)];
}

QVariant ModeloGradeVersao::headerData(int s, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < columnCount())
        return QString::fromUtf8(colunas_[static_cast<size_t>(s)].titulo);
    return QAbstractTableModel::headerData(s, o, role);
}

QVariant ModeloGradeVersao::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || i.row() >= rowCount()) return {};
    const auto& l = linhas_[static_cast<size_t>(i.row())];
    const QVariant v = l.valores[static_cast<size_t>(i.column())];
    const auto tipo = colunas_[static_cast<size_t>(i.column())].tipo;
    // Only grids of paid and open rows are coloured.
    if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole || role == Qt::FontRole) && !destacada) return {};
    if (role == Qt::BackgroundRole)
        return destacada(i.row()) ? QColor(0xC0, 0xDC, 0xC0) : QColor(0xFF, 0xC6, 0x8C);
    if (role == Qt::ForegroundRole) return QColor(Qt::black);
    if (role == Qt::FontRole) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (v.isNull()) return QString();
    if (tipo == TipoColunaGrade::Data) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (tipo == TipoColunaGrade::Valor) return Currency::fromString(v.toString()).toStringBR(2, role == Qt::DisplayRole);
    return v.toString();
}

Qt::ItemFlags ModeloGradeVersao::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (!i.isValid()) return f;
    // With no predicate set, the whole grid is read-only.
    if (editavel && editavel(i.row(), QString::fromLatin1(colunas_[static_cast<size_t>(i.column())].coluna)))
        f |= Qt::ItemIsEditable;
    return f;
}

QString ModeloGradeVersao::textoLongoDemais(const std::exception& e, const QString& coluna, const QVariant& valor,
                                            const QString& titulo) const
{
    const auto* b = dynamic_cast<const EDatabaseError*>(&e);
    // 22001 is the SQLSTATE for text too long for its column. Any other failure returns empty, and
    // the caller shows the general message.
    if (!b || b->SqlState() != QLatin1String("22001")) return {};
    const funcoes::LimiteColuna limite = funcoes::LimiteDe(db_, tabela_, coluna);
    return limite.tipo == funcoes::LimiteColuna::Tipo::Texto ? funcoes::ConferirLimite(limite, valor, titulo) : QString();
}

bool ModeloGradeVersao::setData(const QModelIndex& i, const QVariant& v, int role)
{
    if (role != Qt::EditRole || !i.isValid() || !gravar) return false;
    const auto& col = colunas_[static_cast<size_t>(i.column())];
    const QString titulo = QString::fromUtf8(col.titulo);
    const QString texto = v.toString().trimmed();
    // A cleared cell becomes null, not an empty text; other text is stored in upper case.
    QVariant valor = texto.isEmpty() ? QVariant() : QVariant(texto.toUpper());
    if (!texto.isEmpty() && col.tipo == TipoColunaGrade::Data) {
        // Typed with or without the slashes, the year with four digits or two (this century).
        QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        const QString digitos = QString(texto).remove(QLatin1Char('/'));
        if (!d.isValid() && digitos.size() == 8) d = QDate::fromString(digitos, QStringLiteral("ddMMyyyy"));
        if (!d.isValid() && digitos.size() == 6) {
            // Qt reads a two-digit year as 19yy, so 050324 gives 05/03/1924 and the added century
            // makes it 05/03/2024.
            d = QDate::fromString(digitos, QStringLiteral("ddMMyy"));
            if (d.isValid()) d = d.addYears(100);
        }
        if (!d.isValid()) {
            interlocutor().alerta(QStringLiteral("Data inválida em \"%1\" !").arg(titulo));
            return false;
        }
        valor = d;
    } else if (!texto.isEmpty() && col.tipo == TipoColunaGrade::Valor) {
        bool ok = false;
        const Currency c = Currency::fromString(texto, &ok);
        if (!ok) {
            interlocutor().alerta(QStringLiteral("Valor inválido em \"%1\" !").arg(titulo));
            return false;
        }
        valor = c.toString(2);
    } else if (!texto.isEmpty() && col.tipo == TipoColunaGrade::Inteiro) {
        bool ok = false;
        // Only the check matters here, since the text itself is what gets written. A number beyond
        // the int range, such as 3000000000, is refused too.
        texto.toInt(&ok);
        if (!ok) {
            interlocutor().alerta(QStringLiteral("Digite apenas números em \"%1\" !").arg(titulo));
            return false;
        }
    }
    // A null that carries the string type, in place of a QVariant with no type at all.
    if (valor.isNull()) valor = QVariant(QMetaType(QMetaType::QString));
    // This reference points into the row list, so the write callback must not reload the grid.
    auto& l = linhas_[static_cast<size_t>(i.row())];
    try {
        const auto nova = gravar(l.chave, QString::fromLatin1(col.coluna), valor);
        if (!nova) {
            // The form may reload here, which invalidates the row reference; nothing uses it
            // afterwards.
            if (recusada) recusada(mensagemLinhaAlterada);
            return false;
        }
        // Without the new version, the next edit of this row would be refused as if another
        // station had changed it.
        l.chave.versao = nova->versao;
        for (size_t c = 0; c < colunas_.size(); ++c) l.valores[c] = nova->registro.value(QString::fromLatin1(colunas_[c].coluna));
    } catch (const EManutencaoRecusada& e) {
        interlocutor().alerta(e.Message());
        return false;
    } catch (const std::exception& e) {
        // a text longer than its column (a code read into a name) is named by the column, as a bad
        // date is; a cell the form writes elsewhere (a "Sim" stored as "S") is judged by its write
        const QString recusa = textoLongoDemais(e, QString::fromLatin1(col.coluna), valor, titulo);
        if (!recusa.isEmpty()) interlocutor().alerta(recusa);
        else interlocutor().erro(funcoes::MensagemErroUsuario(e));
        return false;
    }
    // The whole row is repainted, because the write may have changed other columns and the row's
    // colour.
    emit dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
    return true;
}

}  // namespace Financeiro
