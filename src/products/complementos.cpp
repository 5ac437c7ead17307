/*
 * Looks up typed codes, saves the records that go with a product, and keeps the search page's
 * choices in two ini files. The lookups return nullopt or false when a code is not usable or no
 * row answers. The saves read a key of 0 as a new row and insert it through
 * funcoes::InsereConferido; another key updates the row it names. VerificaConversao has to accept
 * a conversion before GravarConversao gets it, while GravarPrecoTabela makes its own checks and
 * answers with a refusal text.
 */
#include "products/complementos.h"

#include "platform/inifile.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QDir>

namespace complementos {

// A row whose nome is NULL gives an empty string, so the caller can tell a nameless supplier from
// a missing one; nullopt means no row, or a text that toInt refuses.
std::optional<QString> NomeFornecedor(QSqlDatabase db, const QString& codigo)
{
    bool ok = false;
    const int c = codigo.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    // The parsed number is sent, not the typed text: " 007 " looks up 7, and the integer cast
    // cannot fail on stray characters.
    const pgdireto::Resultado r =
        pgdireto::Executa(db, QStringLiteral("SELECT nome FROM fornecedores WHERE codigo = $1::integer"), {QString::number(c)});
    if (r.vazio()) return std::nullopt;
    return r.linhas[0][0].value_or(QString());
}

bool PerfilFiscalExiste(QSqlDatabase db, const QString& codigo)
{
    bool ok = false;
    const int c = codigo.trimmed().toInt(&ok);
    if (!ok) return false;
    return !pgdireto::Executa(db, QStringLiteral("SELECT 1 FROM configuracao_cfop WHERE codigo = $1::integer"),
                              {QString::number(c)})
                .vazio();
}

std::optional<QString> NomeClassificacao(QSqlDatabase db, Classificacao c, const QString& codigo, int grupo)
{
    const QString t = codigo.trimmed();
    if (t.isEmpty()) return std::nullopt;
    pgdireto::Resultado r;
    // Case is ignored, so "kg" finds "KG". When several rows share the un, the lowest codigo
    // answers, and a unit without a nome shows its un instead.
    if (c == Classificacao::Unidade) {
        r = pgdireto::Executa(db, QStringLiteral("SELECT COALESCE(nome, un) FROM unidade_medida WHERE upper(un) = upper($1) "
                                                 "ORDER BY codigo LIMIT 1"),
                              {t});
    } else {
        bool ok = false;
        const int n = t.toInt(&ok);
        if (!ok) return std::nullopt;
        // With grupo at 0 or below, a subgroup is found by its code alone. With grupo 3, subgroup
        // 12 answers only if its codigo_grupo is 3; otherwise the result is nullopt even though
        // the code exists.
        const QString sql = c == Classificacao::Grupo ? QStringLiteral("SELECT nome FROM grupo WHERE codigo = $1::integer")
                            : c == Classificacao::Marca
                                ? QStringLiteral("SELECT nome FROM marca WHERE codigo = $1::integer")
                                : QStringLiteral("SELECT nome FROM subgrupo WHERE codigo = $1::integer AND ($2::integer <= 0 "
                                                 "OR codigo_grupo = $2::integer)");
        // Only the subgroup statement has a $2, and PostgreSQL refuses a statement given more or
        // fewer parameters than it names, so the lists must differ as well.
        r = c == Classificacao::Subgrupo ? pgdireto::Executa(db, sql, {QString::number(n), QString::number(grupo)})
                                         : pgdireto::Executa(db, sql, {QString::number(n)});
    }
    if (r.vazio()) return std::nullopt;
    return r.linhas[0][0].value_or(QString());
}

int GravarCodigoFornecedor(QSqlDatabase db, const CodigoFornecedor& c)
{
    // This list serves the UPDATE alone, in the order of $1 to $5; the insert binds its values by
    // name. The supplier's name is cut to 45 characters on both paths, so a new limit must go in
    // both.
    const std::vector<pgdireto::Valor> p{QString::number(c.produto), QString::number(c.fornecedor),
                                         c.nomeFornecedor.left(45), c.codigoNoFornecedor, QString::number(c.pk)};
    // a new row whose commit's answer was lost is found by its key: saved again, it would stand twice
    if (c.pk == 0)
        return funcoes::InsereConferido(
                   db,
                   QStringLiteral("INSERT INTO produto_fornecedor (codigo_produto, codigo_fornecedor, nome_fornecedor, "
                                  "codigo_produto_fornecedor) VALUES (CAST(:pProduto AS bigint), CAST(:pFornecedor AS "
                                  "integer), :pNome, :pCodigo) RETURNING pk"),
                   {{QStringLiteral(":pProduto"), c.produto},
                    {QStringLiteral(":pFornecedor"), c.fornecedor},
                    {QStringLiteral(":pNome"), c.nomeFornecedor.left(45)},
                    {QStringLiteral(":pCodigo"), c.codigoNoFornecedor}},
                   QStringLiteral("produto_fornecedor"), QStringLiteral("pk"))
            .toInt();
    pgdireto::Executa(db,
                      QStringLiteral("UPDATE produto_fornecedor SET codigo_produto = $1::bigint, codigo_fornecedor = $2::integer, "
                                     "nome_fornecedor = $3, codigo_produto_fornecedor = $4 WHERE pk = $5::integer"),
                      p);
    return c.pk;
}

// The table's name is tested first, for new and existing rows alike. The key in t is input and
// output: set after a successful insert, put back to 0 when an update finds no row, and left alone
// on the other refusals, so it decides which path the next save takes.
QString GravarPrecoTabela(QSqlDatabase db, PrecoTabela& t)
{
    const QString tabela = t.tabela.trimmed();
    if (pgdireto::Executa(db, QStringLiteral("SELECT 1 FROM nome_tabela_preco WHERE nome = $1"), {tabela}).vazio())
        return QStringLiteral("Tabela de preço \"%1\" não cadastrada!").arg(tabela);
    const auto opc = [](const std::optional<Decimal>& d) { return d ? pgdireto::Valor(d->toShortString()) : std::nullopt; };
    const std::vector<pgdireto::Valor> p{QString::number(t.produto), tabela, opc(t.preco), opc(t.qtd), QString::number(t.pk)};
    if (t.pk == 0) {
        // the product and the table held while the row goes in: one another station deleted since the
        // list was read is told, instead of the server's refusal of the reference
        // and, its commit's answer lost, found by its key: saved again, the price would stand twice
        const auto opcional = [](const std::optional<Decimal>& d) {
            // An absent price or quantity is stored as NULL, distinct from 0. The null carries a
            // string type like the value beside it, and the CAST in the statement turns either
            // into numeric.
            return d ? QVariant(d->toShortString()) : QVariant(QMetaType(QMetaType::QString));
        };
        // Product and table are named once in v because each serves twice, in the inserted row and
        // in its EXISTS test. If either test fails, the SELECT yields no row, nothing is inserted
        // and no pk comes back, which is how the refusal below is recognised.
        const QVariant pk = funcoes::InsereConferido(
            db,
            QStringLiteral("WITH v (produto, tabela) AS (SELECT CAST(:pProduto AS bigint), CAST(:pTabela AS text)) INSERT INTO "
                           "tabela_preco_produtos (codigo_produto, tabela, preco, qtd) SELECT v.produto, v.tabela, "
                           "CAST(:pPreco AS numeric), CAST(:pQtd AS numeric) FROM v WHERE EXISTS (SELECT 1 FROM produtos "
                           "WHERE codigo = v.produto FOR KEY SHARE) AND EXISTS (SELECT 1 FROM nome_tabela_preco WHERE nome = "
                           "v.tabela FOR KEY SHARE) RETURNING pk"),
            {{QStringLiteral(":pProduto"), t.produto},
             {QStringLiteral(":pTabela"), tabela},
             {QStringLiteral(":pPreco"), opcional(t.preco)},
             {QStringLiteral(":pQtd"), opcional(t.qtd)}},
            QStringLiteral("tabela_preco_produtos"), QStringLiteral("pk"));
        if (!pk.isValid() || pk.isNull())
            return QStringLiteral("O produto ou a tabela de preço \"%1\" foi excluído em outra estação: o preço não foi "
                                  "gravado.")
                .arg(tabela);
        t.pk = pk.toInt();
        return {};
    }
    // An UPDATE that matches no row is not an error in SQL, so RETURNING pk is what reveals it: an
    // empty result means nothing was written.
    if (pgdireto::Executa(db,
                          QStringLiteral("UPDATE tabela_preco_produtos SET codigo_produto = $1::bigint, tabela = $2, "
                                         "preco = $3::numeric, qtd = $4::numeric WHERE pk = $5::integer RETURNING pk"),
                          p)
            .vazio()) {
        t.pk = 0;
        return QStringLiteral("O preço da tabela \"%1\" foi excluído em outra estação e não foi gravado: a lista de preços "
                              "foi lida de novo.")
            .arg(tabela);
    }
    return {};
}

void ExcluirPrecoTabela(QSqlDatabase db, int pk)
{
    pgdireto::Executa(db, QStringLiteral("DELETE FROM tabela_preco_produtos WHERE pk = $1::integer"), {QString::number(pk)});
}

QString VerificaConversao(const Conversao& c)
{
    if (c.unEntrada.trimmed().isEmpty()) return QStringLiteral("Favor Escolha uma Unidade de Compra para Converter!");
    if (!c.qtdEntrada || !c.qtd) return QStringLiteral("Informe a QTD que contem na Unidade de medida Selecionada na compra");
    return {};
}

// Both quantities are dereferenced without a test, before the insert and update paths part, so
// both must hold a value. Returns the generated chave, or c.chave after an update.
int GravarConversao(QSqlDatabase db, const Conversao& c)
{
    const std::vector<pgdireto::Valor> p{QString::number(c.produto), c.unEntrada, c.qtdEntrada->toShortString(), c.un,
                                         c.qtd->toShortString(), c.operacao, QString::number(c.chave)};
    // a new conversion whose commit's answer was lost is found by its key: saved again, it would stand twice
    if (c.chave == 0)
        return funcoes::InsereConferido(
                   db,
                   QStringLiteral("INSERT INTO produtos_conversao_un (codigo_produto, un_entrada, qtd_entrada, un, qtd, "
                                  "operacao) VALUES (CAST(:pProduto AS bigint), :pUnEntrada, CAST(:pQtdEntrada AS numeric), "
                                  ":pUn, CAST(:pQtd AS numeric), :pOperacao) RETURNING chave"),
                   {{QStringLiteral(":pProduto"), c.produto},
                    {QStringLiteral(":pUnEntrada"), c.unEntrada},
                    {QStringLiteral(":pQtdEntrada"), c.qtdEntrada->toShortString()},
                    {QStringLiteral(":pUn"), c.un},
                    {QStringLiteral(":pQtd"), c.qtd->toShortString()},
                    {QStringLiteral(":pOperacao"), c.operacao}},
                   QStringLiteral("produtos_conversao_un"), QStringLiteral("chave"))
            .toInt();
    pgdireto::Executa(db,
                      QStringLiteral("UPDATE produtos_conversao_un SET codigo_produto = $1::bigint, un_entrada = $2, "
                                     "qtd_entrada = $3::numeric, un = $4, qtd = $5::numeric, operacao = $6 "
                                     "WHERE chave = $7::integer"),
                      p);
    return c.chave;
}

std::optional<int> Vasilhame(bool vasilhame, std::optional<int> codigo)
{
    return vasilhame ? codigo : std::nullopt;
}

namespace {
QString arquivo(const QString& pasta, const char* nome) { return QDir(pasta).filePath(QString::fromLatin1(nome)); }
}  // namespace

// The default stands in for a missing file, a missing entry and a text that is not a number; a
// number that parses is returned whatever its value.
int LerCampoPesquisa(const QString& pastaDados, int padrao)
{
    TMemIniFile ini;
    if (!ini.LoadFromFile(arquivo(pastaDados, "CampoPesquisaProduto.ini"))) return padrao;
    const QString v = ini.ReadString(QStringLiteral("CamposSelecionado"), QStringLiteral("campoPesquisa"), QString()).trimmed();
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : padrao;
}

// The ini object starts empty and the old file is not read first, so it holds this single entry
// when saved.
void GravarCampoPesquisa(const QString& pastaDados, int indice)
{
    TMemIniFile ini;
    ini.WriteString(QStringLiteral("CamposSelecionado"), QStringLiteral("campoPesquisa"), QString::number(indice));
    ini.SaveToFile(arquivo(pastaDados, "CampoPesquisaProduto.ini"));
}

// The layout is binary, so it is kept as base64 text, whose characters all fit Latin-1. A missing
// file or entry gives an empty array, which means no stored layout.
QByteArray LerLayoutGrade(const QString& pastaDados)
{
    TMemIniFile ini;
    if (!ini.LoadFromFile(arquivo(pastaDados, "ConfgridProd.ini"))) return {};
    return QByteArray::fromBase64(
        ini.ReadString(QStringLiteral("GridTable"), QStringLiteral("Cabecalho"), QString()).toLatin1());
}

void GravarLayoutGrade(const QString& pastaDados, const QByteArray& estado)
{
    TMemIniFile ini;
    ini.WriteString(QStringLiteral("GridTable"), QStringLiteral("Cabecalho"), QString::fromLatin1(estado.toBase64()));
    ini.SaveToFile(arquivo(pastaDados, "ConfgridProd.ini"));
}

}  // namespace complementos
