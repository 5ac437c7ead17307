#include "invoicing/config/tabelas/importacao_ncm.h"

#include "platform/exception.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <vector>

namespace fiscalconfig {

namespace {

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
            sql += QLatin1Char('$') + QString::number(l * kColunasNcm + c + 1);
        }
        sql += QLatin1Char(')');
    }
    return sql;
}

QString excecaoNcm(const RegistroIbpt& r)
{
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

ResultadoImportacaoNcm ImportarNcm(QSqlDatabase db, const TabelaIbpt& tabela, const ProgressoNcm& progresso)
{
    const QList<RegistroIbpt> registros = RegistrosNcm(tabela);
    if (registros.isEmpty())
        throw Exception(QStringLiteral("O arquivo não tem nenhum código NCM; a tabela não foi alterada."));
    const QString versao = QString(tabela.versao).remove(QLatin1Char('.')).left(5);
    // every value is converted before the table is touched
    std::vector<pgdireto::Valor> valores;
    valores.reserve(static_cast<size_t>(registros.size()) * kColunasNcm);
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
        res = {};
        pgdireto::Executa(db, QStringLiteral("DELETE FROM ncm"));
        const QString cheio = insercaoNcm(kLinhasLoteNcm);
        for (int inicio = 0; inicio < total; inicio += kLinhasLoteNcm) {
            const int n = std::min(kLinhasLoteNcm, total - inicio);
            const std::vector<pgdireto::Valor> lote(valores.begin() + static_cast<std::ptrdiff_t>(inicio) * kColunasNcm,
                                                    valores.begin() + static_cast<std::ptrdiff_t>(inicio + n) * kColunasNcm);
            if (n == kLinhasLoteNcm) pgdireto::ExecutaPreparado(db, cheio, lote);
            else pgdireto::Executa(db, insercaoNcm(n), lote);
            res.inseridos += n;
            ++res.lotes;
            if (progresso) progresso(res.inseridos, total);
        }
    });
    return res;
}

}  // namespace fiscalconfig
