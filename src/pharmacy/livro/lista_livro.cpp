#include "pharmacy/livro/lista_livro.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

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

QString ColunaTipoReceita()
{
    return QStringLiteral("(SELECT t.receita FROM tipo_receita t WHERE t.valor = m.tipo_receita ORDER BY t.codigo LIMIT 1)");
}

QString ColunaNomeMedicamento()
{
    return QStringLiteral("(SELECT i.descricao FROM inventario i WHERE i.nrm = m.nrm ORDER BY i.pk LIMIT 1)");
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
                  const QStringList& identificam, int proprio)
{
    const DescricaoMovimento& d = Descricao(tipo);
    // only the list's own blank one: another station's, opened a moment ago, is being typed there
    if (proprio > 0 && !identificam.isEmpty()) {
        QStringList vazias;
        for (const QString& c : identificam) vazias << QStringLiteral("m.%1 IS NULL").arg(coluna(c));
        const QString itens = d.tabelaItens ? QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 i WHERE i.lancamento = m.lancamento)")
                                                  .arg(QString::fromLatin1(d.tabelaItens))
                                            : QString();
        const int branco =
            funcoes::ValorSQL(QStringLiteral("SELECT m.lancamento FROM %1 m WHERE m.lancamento = :pP "
                                             "AND COALESCE(m.lancado, 'N') = 'N' AND %2%3")
                                  .arg(tabela(tipo), vazias.join(QStringLiteral(" AND ")), itens),
                              {{QStringLiteral(":pP"), proprio}}, db)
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

namespace {

const char* const kConsultas[] = {
    "SELECT lancamento AS \"LANÇAMENTO\", numeronotafiscal AS \"Nº_NOTA\", datanotafiscal AS data_nota, cnpj, "
    "dta_recebe AS data_rec, CASE lancado WHEN 'S' THEN 'SIM' WHEN 'N' THEN 'NÃO' END AS \"LANÇADO\" "
    "FROM entrada1_sngpc WHERE datanotafiscal BETWEEN :pDe AND :pAte ORDER BY datanotafiscal, lancamento",
    "SELECT v.lancamento AS \"LANÇAMENTO\", tr.receita, v.numero_receita, v.data_prescricao AS \"DATA_PRESCRIÇÃO\", "
    "v.nome_prescritor AS prescritor, v.nro_reg_profissional AS \"Nº_REG_PROF\", v.conselho_profissional, v.uf_conselho, "
    "CASE v.uso_medicamento WHEN 1 THEN 'HUMANO' WHEN 2 THEN 'ANIMAL' END AS uso_medicamento, "
    "v.nome_comprador AS comprador, td.documento AS doc_comprador, v.nro_doc_comprador AS \"Nº_DOC_COMPRADOR\", "
    "v.orgao_exp_docto, v.uf_emissao_docto, v.data_venda, "
    "CASE v.lancado WHEN 'S' THEN 'SIM' WHEN 'N' THEN 'NÃO' END AS \"LANÇADO\", v.paciente, v.idade, "
    "CASE v.unidade_idade WHEN 1 THEN 'ANOS' WHEN 2 THEN 'MESES' END AS unidade_idade, "
    "CASE v.sexo WHEN 1 THEN 'MASCULINO' WHEN 2 THEN 'FEMININO' END AS sexo, v.cid10 "
    "FROM vendas1_sngpc v JOIN tipo_receita tr ON tr.valor = v.tipo_receita JOIN tipo_documento td ON td.valor = v.tipo_doc_comprador "
    "WHERE v.data_venda BETWEEN :pDe AND :pAte ORDER BY v.data_venda, v.lancamento",
    "SELECT DISTINCT p.lancamento AS \"LANÇAMENTO\", p.nrm, i.descricao, p.lote, p.qtd, p.data_perda AS data, t.perda, "
    "CASE p.lancado WHEN 'S' THEN 'SIM' WHEN 'N' THEN 'NÃO' END AS \"LANÇADO\" "
    "FROM perdas p JOIN inventario i ON i.nrm = p.nrm JOIN tipo_perda t ON t.valor = p.motivo_perda "
    "WHERE p.data_perda BETWEEN :pDe AND :pAte ORDER BY 6, 1",
};

}  // namespace

ConsultaMovimentos ConsultarMovimentos(QSqlDatabase db, Movimento tipo, const QDate& de, const QDate& ate)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QString::fromUtf8(kConsultas[static_cast<int>(tipo)]),
                     {{QStringLiteral(":pDe"), de}, {QStringLiteral(":pAte"), ate}});
    ConsultaMovimentos r;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c) r.colunas << rec.fieldName(c);
    while (q.next()) {
        QVariantList l;
        for (int c = 0; c < rec.count(); ++c) l << q.value(c);
        r.linhas.push_back(std::move(l));
    }
    return r;
}

}  // namespace farmacia
