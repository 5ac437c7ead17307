#include "pharmacy/livro/lista_livro.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace farmacia {

namespace {

QString tabela(Movimento tipo) { return QString::fromLatin1(Descricao(tipo).tabela); }

// A declared column name: letters, digits and underscores only.
QString coluna(const QString& c)
{
    if (!funcoes::IdentificadorValido(c)) throw ERecusaLivro(QStringLiteral("Coluna inválida: %1").arg(c));
    return c;
}

}  // namespace

std::vector<LinhaListaLivro> LinhasDaLista(QSqlDatabase db, Movimento tipo, const QStringList& colunas, int somente)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT COALESCE(m.lancado, 'N'), %1 FROM %2 m WHERE (:pS = 0 OR m.lancamento = :pS) "
                                    "ORDER BY m.lancamento")
                         .arg(colunas.join(QStringLiteral(", ")), tabela(tipo)),
                     {{QStringLiteral(":pS"), somente}});
    std::vector<LinhaListaLivro> r;
    while (q.next()) {
        LinhaListaLivro l;
        l.lancado = q.value(0).toString() == QLatin1String("S");
        for (int c = 0; c < colunas.size(); ++c) l.valores << q.value(c + 1);
        r.push_back(std::move(l));
    }
    return r;
}

bool GravarCelula(QSqlDatabase db, Movimento tipo, const QString& c, const QVariant& valor, int lancamento)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("UPDATE %1 SET %2 = :pV WHERE lancamento = :pL AND COALESCE(lancado, 'N') = 'N'")
                            .arg(tabela(tipo), coluna(c)),
                     {{QStringLiteral(":pV"), valor}, {QStringLiteral(":pL"), lancamento}});
    return q.numRowsAffected() == 1;
}

bool DefinirMedicamento(QSqlDatabase db, Movimento tipo, int lancamento, const QVariant& nrm, const QVariant& lote,
                        const QVariant& un)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("UPDATE %1 SET nrm = :pN, lote = :pLo, un = :pU WHERE lancamento = :pL AND "
                                    "COALESCE(lancado, 'N') = 'N'")
                         .arg(tabela(tipo)),
                     {{QStringLiteral(":pN"), nrm}, {QStringLiteral(":pLo"), lote}, {QStringLiteral(":pU"), un},
                      {QStringLiteral(":pL"), lancamento}});
    return q.numRowsAffected() == 1;
}

int LancamentoDaNota(QSqlDatabase db, qint64 numeroNota)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MIN(lancamento), 0) FROM entrada1_sngpc WHERE numeronotafiscal = :pN"),
                             {{QStringLiteral(":pN"), numeroNota}}, db)
        .toInt();
}

int NovoMovimento(QSqlDatabase db, Movimento tipo, const QStringList& datasDeHoje, const QDate& hoje,
                  const QStringList& identificam)
{
    const DescricaoMovimento& d = Descricao(tipo);
    if (!identificam.isEmpty()) {
        QStringList vazias;
        for (const QString& c : identificam) vazias << QStringLiteral("m.%1 IS NULL").arg(coluna(c));
        const QString itens = d.tabelaItens ? QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 i WHERE i.lancamento = m.lancamento)")
                                                  .arg(QString::fromLatin1(d.tabelaItens))
                                            : QString();
        const int branco =
            funcoes::ValorSQL(QStringLiteral("SELECT m.lancamento FROM %1 m WHERE m.lancamento = (SELECT MAX(lancamento) FROM %1) "
                                             "AND COALESCE(m.lancado, 'N') = 'N' AND %2%3")
                                  .arg(tabela(tipo), vazias.join(QStringLiteral(" AND ")), itens),
                              {}, db)
                .toInt();
        if (branco > 0) return branco;
    }
    QStringList cols, vals;
    for (const QString& c : datasDeHoje) {
        cols << coluna(c);
        vals << QStringLiteral(":pHoje");
    }
    const QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING lancamento").arg(tabela(tipo))
                                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING lancamento")
                                             .arg(tabela(tipo), cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
    return funcoes::ValorSQL(sql, {{QStringLiteral(":pHoje"), hoje}}, db).toInt();
}

}  // namespace farmacia
