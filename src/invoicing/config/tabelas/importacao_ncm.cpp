/*
 * Loads the NCM records of a parsed IBPT table into `ncm` and measures beforehand what the
 * replacement would lose. CompararNcm gathers the figures from the database, and
 * PerguntaSubstituicaoNcm turns them into a question, or an empty string when there is nothing to
 * ask. ImportarNcm then does the replacement without consulting either of them, so asking first is
 * up to the caller. RegistrosNcm is the shared filter that keeps the comparison and the import on
 * the same records.
 */
#include "invoicing/config/tabelas/importacao_ncm.h"

#include "platform/exception.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QSet>

#include <vector>

namespace fiscalconfig {

namespace {

// Must match the column list in insercaoNcm and the number of values ImportarNcm adds per record;
// placeholders and batch offsets are both computed from it.
constexpr int kColunasNcm = 8;

// "INSERT ... VALUES ($1, ..., $8), ($9, ...)" for n rows.
QString insercaoNcm(int linhas)
{
    QString sql = QStringLiteral("INSERT INTO ncm (versao, ncm, ex, descricao, aliq_nac, aliq_imp, paliq_est, paliq_mun) VALUES ");
    for (int l = 0; l < linhas; ++l) {
        if (l) sql += QLatin1Char(',');
        sql += QLatin1Char('(');
        for (int c = 0; c < kColunasNcm; ++c) {
            if (c) sql += QLatin1Char(',');
            // Placeholders run on across rows: the first column of the second row (l = 1, c = 0)
            // is 1 * 8 + 0 + 1 = $9.
            sql += QLatin1Char('$') + QString::number(l * kColunasNcm + c + 1);
        }
        sql += QLatin1Char(')');
    }
    return sql;
}

QString excecaoNcm(const RegistroIbpt& r)
{
    // An empty exception is stored as "0". Others pass through an integer, which drops leading
    // zeros: "01" becomes "1".
    if (r.excecao.isEmpty()) return QStringLiteral("0");
    bool ok = false;
    const int ex = r.excecao.toInt(&ok);
    if (!ok) throw Exception(QStringLiteral("Código de exceção inválido na linha %1: %2").arg(r.linha).arg(r.excecao));
    return QString::number(ex);
}

}  // namespace

QList<RegistroIbpt> RegistrosNcm(const TabelaIbpt& tabela)
{
    QList<RegistroIbpt> r;
    for (const RegistroIbpt& reg : tabela.registros)
        if (reg.codigo.size() == 8) r.append(reg);
    return r;
}

ComparacaoNcm CompararNcm(QSqlDatabase db, const TabelaIbpt& tabela)
{
    QSet<QString> codigos;
    for (const RegistroIbpt& r : RegistrosNcm(tabela)) codigos.insert(r.codigo);
    QStringList lista;
    // Builds the elements of a PostgreSQL array literal. Backslashes are doubled before quotes are
    // escaped; the other way round, the backslashes added for the quotes would be doubled too.
    for (QString c : codigos)
        lista << u'"' + c.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")) + u'"';
    ComparacaoNcm c;
    c.novos = static_cast<int>(codigos.size());
    c.atuais = pgdireto::Executa(db, QStringLiteral("SELECT count(*) FROM ncm")).linhas.at(0).at(0)->toInt();
    // the codes the counter sold lately (the line's own, else the product's), valid in the current
    // table and missing from the new one
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT DISTINCT s.codigo FROM (SELECT trim(COALESCE(NULLIF(trim(v2.ncm), ''), p.ncm)) AS codigo "
                       "FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero LEFT JOIN produtos p ON p.codigo = "
                       "v2.codigo_produto WHERE v1.emissao >= CURRENT_DATE - $2::integer) s WHERE EXISTS (SELECT 1 FROM "
                       "ncm n WHERE n.ncm = s.codigo) AND NOT (s.codigo = ANY ($1::text[])) ORDER BY 1"),
        {u'{' + lista.join(u',') + u'}', QString::number(kDiasVendasNcm)});
    // The query returns every missing code, so the count is complete, while `exemplos` keeps at
    // most five for the message.
    c.vendidosAusentes = static_cast<int>(r.linhas.size());
    for (const auto& l : r.linhas)
        if (c.exemplos.size() < 5 && l[0]) c.exemplos << *l[0];
    return c;
}

QString PerguntaSubstituicaoNcm(const ComparacaoNcm& c)
{
    // Compares by multiplication to avoid rounding, in 64 bits so the products cannot overflow.
    // With 10000 current rows, 8999 new codes give 899900 < 900000, a drop; 9000 codes give
    // equality, which is not. An empty current table never counts as a drop.
    const bool queda = c.atuais > 0 && static_cast<qint64>(c.novos) * 100 < static_cast<qint64>(c.atuais) * kPercentualMinimoNcm;
    if (!queda && c.vendidosAusentes == 0) return {};
    QString m = QStringLiteral("A tabela nova tem %1 códigos NCM; a atual tem %2.").arg(c.novos).arg(c.atuais);
    if (c.vendidosAusentes > 0)
        m += QStringLiteral("\r%1 códigos NCM vendidos nos últimos %2 dias não estão na tabela nova (%3): as vendas com "
                            "NFC-e ou SAT e as NF-e desses produtos serão recusadas.")
                 .arg(c.vendidosAusentes)
                 .arg(kDiasVendasNcm)
                 .arg(c.exemplos.join(QStringLiteral(", ")) + (c.vendidosAusentes > c.exemplos.size() ? QStringLiteral(", ...")
                                                                                                       : QString()));
    return m + QStringLiteral("\rO arquivo pode estar incompleto. Deseja substituir a tabela atual mesmo assim?");
}

ResultadoImportacaoNcm ImportarNcm(QSqlDatabase db, const TabelaIbpt& tabela, const ProgressoNcm& progresso)
{
    if (!tabela.problemas.isEmpty())
        throw Exception(QStringLiteral("O arquivo da tabela IBPT está incompleto ou danificado; a tabela não foi "
                                       "alterada.\r") +
                        tabela.problemas.join(QLatin1Char('\r')));
    const QList<RegistroIbpt> registros = RegistrosNcm(tabela);
    if (registros.isEmpty())
        throw Exception(QStringLiteral("O arquivo não tem nenhum código NCM; a tabela não foi alterada."));
    // The dots go before the cut to five characters, so "24.2.F" is stored as "242F".
    const QString versao = QString(tabela.versao).remove(QLatin1Char('.')).left(5);
    // every value is converted before the table is touched
    std::vector<pgdireto::Valor> valores;
    valores.reserve(static_cast<size_t>(registros.size()) * kColunasNcm);
    // The order of these eight values must follow the column list in insercaoNcm, since they are
    // bound by position. excecaoNcm may throw here, before the DELETE has run.
    for (const RegistroIbpt& r : registros) {
        valores.emplace_back(versao);
        valores.emplace_back(r.codigo);
        valores.emplace_back(excecaoNcm(r));
        valores.emplace_back(r.descricao.left(254));
        valores.emplace_back(r.nacional.toString(2));
        valores.emplace_back(r.importado.toString(2));
        valores.emplace_back(r.estadual.toString(2));
        valores.emplace_back(r.municipal.toString(2));
    }
    ResultadoImportacaoNcm res;
    const int total = static_cast<int>(registros.size());
    funcoes::EmTransacao(db, [&] {
        // Resets the counters inside the transaction body, so a repeated run of it would not add
        // to earlier counts.
        res = {};
        pgdireto::Executa(db, QStringLiteral("DELETE FROM ncm"));
        const QString cheio = insercaoNcm(kLinhasLoteNcm);
        // 3200 records go out as batches of 1500, 1500 and 200, and `lotes` ends at 3. A full
        // batch binds 1500 * 8 = 12000 parameters, below the 65535 that a PostgreSQL statement can
        // carry, a ceiling to respect when changing the batch size or the columns.
        for (int inicio = 0; inicio < total; inicio += kLinhasLoteNcm) {
            const int n = std::min(kLinhasLoteNcm, total - inicio);
            const std::vector<pgdireto::Valor> lote(valores.begin() + static_cast<std::ptrdiff_t>(inicio) * kColunasNcm,
                                                    valores.begin() + static_cast<std::ptrdiff_t>(inicio + n) * kColunasNcm);
            // Full batches share one SQL text, so they go through the prepared call. A shorter
            // last batch needs its own placeholder list.
            if (n == kLinhasLoteNcm) pgdireto::ExecutaPreparado(db, cheio, lote);
            else pgdireto::Executa(db, insercaoNcm(n), lote);
            res.inseridos += n;
            ++res.lotes;
            // Called while the transaction is still open: the rows reported here are not committed
            // yet and vanish if a later batch fails.
            if (progresso) progresso(res.inseridos, total);
        }
    });
    return res;
}

}  // namespace fiscalconfig
