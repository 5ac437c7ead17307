/*
 * Reads and writes the work tables behind the sales entry screens through prepared statements,
 * with values bound and table and column names joined into the text. Writes go through
 * GravarCampos; CamposCabem is the check to run before it, since GravarCampos itself tests no
 * limits. The seller's write uses the lookup by code first and then stores code and name together.
 * The remaining functions read settings, sellers and price tables, or turn typed text into a
 * number, and write nothing.
 */
#include "sales/drafts/edicao_rascunho.h"

#include "cash/contexto_caixa.h"
#include "platform/pg/pgdireto.h"
#include "shell/limites_colunas.h"

#include <QStringList>

namespace orders {

// Two columns a and b with pk 7 give "UPDATE t SET a = $1, b = $2 WHERE pk = $3::integer". A pk of
// 0 drops the WHERE, so a caller holding a row that has no key yet must not pass it here.
int GravarCampos(QSqlDatabase db, const QString& tabela, int pk, const std::vector<CampoRascunho>& campos)
{
    // With no columns the SET list would be empty and the statement invalid.
    if (campos.empty()) return 0;
    QStringList sets;
    std::vector<pgdireto::Valor> valores;
    for (const auto& [coluna, valor] : campos) {
        // Pushed before the text is built, so the new size is this value's own placeholder number,
        // which counts from 1.
        valores.push_back(valor);
        sets << QString::fromLatin1(coluna) + QStringLiteral(" = $") + QString::number(valores.size());
    }
    QString sql = QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    if (pk != 0) {
        valores.push_back(QString::number(pk));
        sql += QStringLiteral(" WHERE pk = $") + QString::number(valores.size()) + QStringLiteral("::integer");
    }
    return pgdireto::ExecutaPreparado(db, sql, valores).afetadas;
}

bool CamposCabem(QSqlDatabase db, const QString& tabela, const std::vector<CampoRascunho>& campos,
                 const std::function<QString(const char*)>& rotulo, platform::Interlocutor& quem)
{
    for (const auto& [coluna, valor] : campos) {
        // NULL has no length or size to exceed, so it fits any column.
        if (!valor) continue;
        const QString recusa = funcoes::ConferirLimite(funcoes::LimiteDe(db, tabela, QString::fromLatin1(coluna)), *valor, rotulo(coluna));
        if (recusa.isEmpty()) continue;
        quem.alerta(recusa);
        return false;
    }
    return true;
}

std::optional<QString> NomeVendedor(QSqlDatabase db, int codigo)
{
    const auto r = pgdireto::ExecutaPreparado(db, QStringLiteral("select nome from vendedores where codigo = $1::integer"),
                                              {QString::number(codigo)});
    if (r.vazio()) return std::nullopt;
    // A seller stored with a NULL name comes back as an empty string, not nullopt, so callers
    // still take the code as found.
    return r.linhas[0][0].value_or(QString());
}

bool GravarVendedorRascunho(QSqlDatabase db, const QString& tabelaCabecalho, const QString& texto,
                            platform::Interlocutor& quem)
{
    const QString t = texto.trimmed();
    // Text that is not a whole number becomes 0 in toInt and is looked up as code 0. Empty text
    // skips the lookup, and so the warning too.
    const std::optional<QString> nome = t.isEmpty() ? std::nullopt : NomeVendedor(db, t.toInt());
    if (!t.isEmpty() && !nome) quem.alerta(QStringLiteral("Código não encontrado!"));
    // Written even when nothing was found, so the previous seller does not stay in the header
    // beside a rejected code. The code is stored from the parsed number: "007" is written as 7.
    GravarCampos(db, tabelaCabecalho, 0,
                 {{"codigo_vendedor", nome ? std::optional<QString>(QString::number(t.toInt())) : std::nullopt},
                  {"nome_vendedor", nome}});
    return nome.has_value();
}

std::vector<std::pair<QString, QString>> VendedoresAtivos(QSqlDatabase db)
{
    std::vector<std::pair<QString, QString>> v;
    const auto r = pgdireto::ExecutaPreparado(
        db, QStringLiteral("select codigo, nome from vendedores where ativo = 'S' order by nome"));
    for (const auto& l : r.linhas) v.emplace_back(l[0].value_or(QString()), l[1].value_or(QString()));
    return v;
}

// Only the fields set here come from the settings; verificarAtraso and somenteAtivos keep the
// defaults of PoliticaCliente, and a desk that differs must change them afterwards.
PoliticaCliente LerPoliticaCliente(QSqlDatabase db, int estacao, const QString& tabelaParametros)
{
    const auto p = UFuncoesCaixa::LinhaParametros::Ler(tabelaParametros, db, estacao);
    const auto g = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_gerais_movimento"), db, estacao);
    PoliticaCliente c;
    c.bloquear = p.Texto(QStringLiteral("bloquear_cliente")).trimmed().toUpper();
    if (c.bloquear.isEmpty()) c.bloquear = QStringLiteral("N");
    // One setting drives two rules: 'S' refuses overdue customers and also turns on the question
    // about irregular ones.
    c.perguntarIrregular = c.bloquear == QLatin1String("S");
    c.diasCarencia = p.Inteiro(QStringLiteral("dias_carencia"), 0);
    c.exibirStatusDebito = p.Texto(QStringLiteral("exibir_status_debito")).trimmed().toUpper() == QLatin1String("S");
    for (int i = 0; i < 4; ++i)
        c.limites[i] = UFuncoesCaixa::Moeda(g.Valor(QStringLiteral("valor_debito_ate%1").arg(i + 1)));
    return c;
}

// A price row whose table has no entry in nome_tabela_preco is left out by the join. The statement
// sets no order, so callers cannot rely on one.
std::vector<LinhaTabelaPreco> TabelasDePreco(QSqlDatabase db, const QString& codigoProduto)
{
    std::vector<LinhaTabelaPreco> v;
    const auto r = pgdireto::ExecutaPreparado(
        db,
        QStringLiteral("select t.preco, t.qtd, t.tabela, n.comissao from tabela_preco_produtos t, nome_tabela_preco n where "
                       "t.codigo_produto = $1::bigint AND n.nome = t.tabela"),
        {codigoProduto});
    for (const auto& l : r.linhas)
        v.push_back({Currency::fromString(l[0].value_or(QStringLiteral("0"))), Decimal::fromString(l[1].value_or(QStringLiteral("0"))),
                     l[2].value_or(QString()), Currency::fromString(l[3].value_or(QStringLiteral("0")))});
    return v;
}

// Empty text gives nullopt with ok true, and bad text gives zero with ok false. A caller that
// passes no ok cannot tell bad text from a typed 0.
std::optional<Decimal> NumeroDigitado(const QString& texto, bool* ok)
{
    if (ok) *ok = true;
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool bom = false;
    const Decimal d = Decimal::fromString(t, &bom);
    if (ok) *ok = bom;
    if (!bom) return Decimal();
    return d;
}

}  // namespace orders
