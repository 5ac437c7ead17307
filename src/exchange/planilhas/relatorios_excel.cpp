/*
 * Turns one of five reports into an in-memory table for a workbook. The report number picks either
 * the fixed sales query with its two dates or a select over a whole table. The rows are all read
 * first, then the columns that may be shown are chosen, and only those are copied into the result.
 * That order matters: a column is dropped as soon as one row holds a protected value in it, so the
 * choice needs every row.
 */
#include "exchange/planilhas/relatorios_excel.h"

#include "platform/decimal.h"
#include "shell/funcoes_sql.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <iterator>
#include <vector>

namespace exchange {

namespace {

// Entry 0 is blank because report 0 runs kVendas; 1 to 4 index the table names directly, and the
// size of the array is the range test.
const char* const kTabelas[] = {"", "produtos", "clientes", "fornecedores", "vendedores"};

const QString kVendas = QStringLiteral(
    "SELECT numero AS \"Lançamento\", np AS \"NP\", documento AS \"Documento\", emissao AS \"Emissão\", hora AS Hora, "
    "tipo AS \"Venda A\", codigo_cliente AS \"Código Cliente\", nome_cliente AS \"Cliente\", codigo_vendedor AS \"Código Vendedor\", "
    "nome_vendedor AS \"Vendedor\", sub_total AS \"Sub-Total\", desconto AS \"Desconto\", total AS \"TOTAL\", lancado AS \"Lancado\", "
    "nome_usuario AS \"Usuário\", obs1, obs2, obs3, obs4 FROM vendas1 WHERE emissao BETWEEN :De AND :Ate ORDER BY  numero, emissao");

// Passwords and values kept protected stay out, whatever their column is called.
bool protegido(const QString& campo) { return campo.compare(QLatin1String("senha"), Qt::CaseInsensitive) == 0 ||
                                              campo.compare(QLatin1String("senhafp"), Qt::CaseInsensitive) == 0; }
bool valorProtegido(const QVariant& v)
{
    if (v.typeId() != QMetaType::QString) return false;
    const QString s = v.toString();
    return s.startsWith(QLatin1String("enc:v1:")) || s.startsWith(QLatin1String("hmac:"));
}

}  // namespace

std::shared_ptr<report::VisaoDados> DadosRelatorioExcel(QSqlDatabase db, int relatorio, const QDate& de, const QDate& ate)
{
    // A number outside the range, such as 5 or -1, gives a default-built view rather than an
    // error.
    if (relatorio < 0 || relatorio >= int(std::size(kTabelas))) return std::make_shared<report::VisaoDados>();
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    if (relatorio == 0)
        funcoes::Executa(q, kVendas, {{QStringLiteral(":De"), de}, {QStringLiteral(":Ate"), ate}});
    else
        funcoes::Executa(q, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(kTabelas[relatorio])));
    const QSqlRecord rec = q.record();
    std::vector<QVector<QVariant>> linhas;
    // amounts kept exact, as amounts: the workbook then gets numbers it can sum
    std::vector<bool> decimal(size_t(rec.count()));
    for (int c = 0; c < rec.count(); ++c) decimal[size_t(c)] = rec.field(c).metaType().id() == QMetaType::Double;
    while (q.next()) {
        QVector<QVariant> l;
        for (int c = 0; c < rec.count(); ++c) {
            const QVariant v = q.value(c);
            // A null amount is passed on as null, so a missing value does not become a number in
            // the workbook.
            l << (decimal[size_t(c)] && !v.isNull() ? QVariant::fromValue(Decimal::fromString(v.toString())) : v);
        }
        linhas.push_back(std::move(l));
    }
    // the columns shown: every field but the passwords and those holding a protected value
    std::vector<int> mostrar;
    for (int c = 0; c < rec.count(); ++c) {
        if (protegido(rec.fieldName(c))) continue;
        // One hit is enough: an "enc:v1:" value in the last row hides the column for all the rows
        // before it.
        bool segredo = false;
        for (const auto& l : linhas)
            if (valorProtegido(l[c])) segredo = true;
        if (!segredo) mostrar.push_back(c);
    }
    QStringList campos;
    for (int c : mostrar) campos << rec.fieldName(c);
    auto dados = std::make_shared<report::VisaoDados>(campos);
    for (const auto& l : linhas) {
        QVector<QVariant> v;
        for (int c : mostrar) v << l[c];
        dados->adicionar(std::move(v));
    }
    return dados;
}

}  // namespace exchange
