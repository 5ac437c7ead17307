/*
 * Recomputes the late days, current value and interest of open receivables and stores them in
 * receber. ClientesParaAtualizar picks customers; AtualizaContas reads the open titles of those it
 * is given in batches, passes each through CalculaValorAtual and hands the results to
 * gravarLoteAtualiza, which writes them with one UPDATE. Titles aren't locked between read and
 * write: a fingerprint of the input figures travels with each result, and the UPDATE passes over a
 * row that was received or whose figures changed meanwhile.
 */
#include "finance/receivables/atualiza_contas.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace ContasReceber {

namespace {

// Titles per UPDATE: 12,000 titles go out as 5,000, 5,000 and 2,000.
constexpr size_t kLoteAtualiza = 5000;

// Turns the slice [de, ate) into the array text for ANY. ate is exclusive and must not pass
// v.size(), since v[i] isn't range checked.
QString listaInteirosAtualiza(const std::vector<int>& v, size_t de, size_t ate)
{
    QStringList l;
    for (size_t i = de; i < ate; ++i) l << QString::number(v[i]);
    return funcoes::ListaArray(l);
}

// The figures the computation reads, as one text: the write touches only a title still open with them.
const QString kFigurasAtualiza = QStringLiteral("md5(ROW(%1valor, %1vencimento, %1data_parc, %1tmp_valor2)::text)");

struct LinhaAtualiza {
    int lancamento = 0;
    Financeiro::ValorAtual atual;
    QString figuras;  // kFigurasAtualiza as read
};

void gravarLoteAtualiza(QSqlDatabase db, const std::vector<LinhaAtualiza>& linhas)
{
    if (linhas.empty()) return;
    // Five parallel columns with one entry per title. unnest pairs them by position, so a list
    // that misses an entry would shift its figures onto other titles.
    QStringList l, d, v, j, f;
    for (const auto& x : linhas) {
        l << QString::number(x.lancamento);
        d << QString::number(x.atual.dias);
        v << x.atual.valor.toString(2);
        j << x.atual.juros.toString(2);
        f << x.figuras;
    }
    // A title received or changed at a counter since it was read keeps what the counter wrote.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET tmp_tiporec = ' ', tmp_parcial = 0, tmp_venc_parcial = NULL, "
                                       "tmp_dias = u.d, tmp_valor = u.v, tmp_juros = u.j FROM unnest(CAST(:pL AS "
                                       "integer[]), CAST(:pD AS integer[]), CAST(:pV AS numeric[]), CAST(:pJ AS "
                                       "numeric[]), CAST(:pF AS text[])) AS u(l, d, v, j, f) WHERE receber.lancamento = "
                                       "u.l AND receber.recebido = 'N' AND ") +
                            kFigurasAtualiza.arg(QStringLiteral("receber.")) + QStringLiteral(" = u.f"),
                        {{QStringLiteral(":pL"), funcoes::ListaArray(l)},
                         {QStringLiteral(":pD"), funcoes::ListaArray(d)},
                         {QStringLiteral(":pV"), funcoes::ListaArray(v)},
                         {QStringLiteral(":pJ"), funcoes::ListaArray(j)},
                         {QStringLiteral(":pF"), funcoes::ListaArray(f)}},
                        db);
}

}  // namespace

// The inner join drops customers whose codigo_grupo is null or unknown. A missing grupo is bound
// as a null integer, which makes the IS NULL test true and lets every group through; the value is
// bound twice, under two names.
std::vector<int> ClientesParaAtualizar(QSqlDatabase db, std::optional<int> grupo)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    funcoes::Executa(q,
                     QStringLiteral("SELECT c.codigo FROM clientes c JOIN grupos_clientes g ON g.codigo = c.codigo_grupo "
                                    "WHERE (CAST(:pGrupo AS integer) IS NULL OR c.codigo_grupo = CAST(:pGrupo2 AS "
                                    "integer)) AND EXISTS (SELECT 1 FROM receber r WHERE r.codigo_cliente = c.codigo "
                                    "AND r.recebido = 'N') ORDER BY c.codigo"),
                     {{QStringLiteral(":pGrupo"), grupo ? QVariant(*grupo) : QVariant(QMetaType(QMetaType::Int))},
                      {QStringLiteral(":pGrupo2"), grupo ? QVariant(*grupo) : QVariant(QMetaType(QMetaType::Int))}});
    std::vector<int> r;
    while (q.next()) r.push_back(q.value(0).toInt());
    return r;
}

int AtualizaContas(QSqlDatabase db, const std::vector<int>& clientes, const Financeiro::RegraJuros& regra,
                   const QDate& hoje, const std::function<void(int)>& progresso)
{
    int total = 0;
    // A batch of customers: one read, then their rows written back in batches.
    constexpr size_t kClientesPorLeitura = 2000;
    for (size_t de = 0; de < clientes.size(); de += kClientesPorLeitura) {
        const size_t ate = std::min(clientes.size(), de + kClientesPorLeitura);
        // Read whole before the first write: a statement on the connection would discard a result
        // still being fetched.
        QSqlQuery q(db);
        // Must come before the statement runs: numerics then arrive as text, so
        // Currency::fromString gets the stored digits instead of a rounded double.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // The fingerprint is the same expression the UPDATE compares, here without a table prefix.
        // None of its columns is set by that UPDATE, so storing a result doesn't change a title's
        // fingerprint.
        funcoes::Executa(q,
                         QStringLiteral("SELECT lancamento, valor, vencimento, data_parc, tmp_valor2, %1 FROM receber WHERE "
                                        "codigo_cliente = ANY(CAST(:pC AS integer[])) AND recebido = 'N'")
                             .arg(kFigurasAtualiza.arg(QString())),
                         {{QStringLiteral(":pC"), listaInteirosAtualiza(clientes, de, ate)}});
        std::vector<LinhaAtualiza> linhas;
        while (q.next()) {
            Financeiro::FigurasTitulo f;
            f.valor = q.value(1).isNull() ? Currency() : Currency::fromString(q.value(1).toString());
            f.vencimento = q.value(2).toDate();
            if (!q.value(3).isNull()) f.dataParc = q.value(3).toDate();
            f.tmpValor2 = q.value(4).isNull() ? Currency() : Currency::fromString(q.value(4).toString());
            linhas.push_back({q.value(0).toInt(), Financeiro::CalculaValorAtual(regra, f, hoje), q.value(5).toString()});
        }
        q.finish();
        for (size_t i = 0; i < linhas.size(); i += kLoteAtualiza) {
            const auto fim = linhas.begin() + static_cast<std::ptrdiff_t>(std::min(linhas.size(), i + kLoteAtualiza));
            gravarLoteAtualiza(db, std::vector<LinhaAtualiza>(linhas.begin() + static_cast<std::ptrdiff_t>(i), fim));
        }
        // Counts the titles read and computed, including those the guarded UPDATE passed over.
        total += static_cast<int>(linhas.size());
        // ate is the running customer count: 4,500 customers report 2000, 4000 and 4500, even when
        // a batch had no open title.
        if (progresso) progresso(static_cast<int>(ate));
    }
    return total;
}

}  // namespace ContasReceber
