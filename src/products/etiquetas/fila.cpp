/*
 * Holds the rows waiting to become labels in a temporary table and fills it from typed data, newly
 * registered products, a supplier or a goods receipt. Each import first reads its source into
 * LinhaFila values and then hands them to IncluirLista, the one place here that inserts. Linhas
 * gives them back in key order, and RegistrarImpressas ends the cycle by recording the codes and
 * emptying the table. The free functions check or look up registry data without touching the
 * queue. The constructor creates the table, so the other methods depend on it having succeeded.
 */
#include "products/etiquetas/fila.h"

#include "shell/funcoes_sql.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace etiquetas {

namespace {

// Serves as both the target list and the select list of the INSERT in IncluirLista, so the two
// cannot drift apart. The key is left out on purpose, because the table's sequence has to supply
// it.
const QString kColunasFila = QStringLiteral(
    "codigo, nome, nome2, nome3, qtd_copias, preco, tamanho, data, validade, valor_un, quantidade, receita, codigo_barra, "
    "un, data_fabricacao, data_validade");

QVariant textoOuNuloFila(const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }
// NULL counts as zero. The queries cast their numeric columns to text so that amounts reach
// Decimal as digits and not by way of a floating-point number.
Decimal decimalFila(const QVariant& v) { return v.isNull() ? Decimal() : Decimal::fromString(v.toString()); }
std::optional<QDate> dataFila(const QVariant& v)
{
    if (v.isNull() || !v.toDate().isValid()) return std::nullopt;
    return v.toDate();
}

// Reads by column name, so a query handed to it must return these five names and be positioned on
// a row. ProcurarProdutoEtiqueta and ImportarFornecedor both rely on this.
PrecosProduto precosDaConsulta(const QSqlQuery& q)
{
    PrecosProduto p;
    p.vista = decimalFila(q.value(QStringLiteral("preco_vista")));
    p.prazo = decimalFila(q.value(QStringLiteral("preco_prazo")));
    p.promocao = decimalFila(q.value(QStringLiteral("preco_promocao")));
    p.inicioPromocao = dataFila(q.value(QStringLiteral("data_inicio_promocao")));
    p.fimPromocao = dataFila(q.value(QStringLiteral("data_fim_promocao")));
    return p;
}

// Ends after the table name with a space, so that callers can append their own WHERE directly.
const QString kColunasProdutoEtiqueta = QStringLiteral(
    "SELECT codigo, nome, data_inicio_promocao, data_fim_promocao, preco_vista::text AS preco_vista, "
    "preco_promocao::text AS preco_promocao, preco_prazo::text AS preco_prazo, receita, balanca, un FROM produtos ");

}  // namespace

void ExigirEntradaLancada(QSqlDatabase db, int numero)
{
    const QVariant lancado = funcoes::ValorSQL(QStringLiteral("SELECT lancado FROM entrad1 WHERE numero = :pNum"),
                                               {{QStringLiteral(":pNum"), numero}}, db);
    // A lookup without a valid result is refused just like a receipt that is not posted, with the
    // same message. The flag is trimmed and upper-cased first, so " s" passes as "S".
    if (!lancado.isValid() || lancado.toString().trimmed().toUpper() != QLatin1String("S"))
        throw EEtiqueta(QStringLiteral("A Entrada não está lançada!"));
}

// Builds the row in memory; nothing is stored until it is passed to Incluir. Code and copies are
// checked before anything else, so a refused inclusion yields no partial row.
LinhaFila LinhaDeInclusao(const Inclusao& i, const BalancaEtiqueta& balanca, const QDate& hoje)
{
    if (i.codigo <= 0) throw EEtiqueta(QStringLiteral("Codigo Não Informado !"));
    if (i.qtdCopias <= 0) throw EEtiqueta(QStringLiteral("QTD Cópias Inválida !"));
    LinhaFila l;
    l.codigo = i.codigo;
    const auto partes = DividirNome(i.nome);
    l.nome = partes[0];
    l.nome2 = partes[1];
    l.nome3 = partes[2];
    l.preco = i.valorTotal.roundTo(2);
    l.qtdCopias = i.qtdCopias;
    l.data = QStringLiteral("Data: ") + hoje.toString(QStringLiteral("dd/MM/yyyy"));
    l.un = i.un;
    l.dataFabricacao = i.dataFabricacao;
    // The validity counts from the manufacturing date, or from today when there is none: made on
    // 10/03 with 5 days gives 15/03. With 0 days or fewer both the date and its text stay empty,
    // and MontarEtiquetas hides the validity item when the first row has no date.
    if (i.diasValidade > 0) {
        l.dataValidade = i.dataFabricacao.value_or(hoje).addDays(i.diasValidade);
        l.validade = QStringLiteral("VAL: ") + l.dataValidade->toString(QStringLiteral("dd/MM/yyyy"));
    }
    l.valorUn = QStringLiteral("R$/") + i.un + QStringLiteral(": ") + TextoValor(i.valorUn, i.casasValorUn);
    l.quantidade = QStringLiteral("QTD x R$/") + i.un + QStringLiteral(": ") + TextoValor(i.quantidade, i.casasQtd) +
                   QStringLiteral(" x ") + TextoValor(i.valorUn, i.casasValorUn);
    l.receita = i.receita;
    // Must come after l.preco is set: the barcode is built from the rounded total, the same amount
    // the label shows, and not from the raw i.valorTotal.
    l.codigoBarra = CodigoBarraBalanca(balanca, i.codigo, l.preco);
    return l;
}

// Tries the text as a product code first and falls back to the four references, so a code wins
// over an equal reference. Typing 0012 looks for code 12, and if there is none, for a reference
// spelled exactly "0012". Inactive products are not found by either route.
std::optional<ProdutoEtiqueta> ProcurarProdutoEtiqueta(QSqlDatabase db, const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    QSqlQuery q(db);
    bool ok = false;
    const qint64 cod = t.toLongLong(&ok);
    bool achou = false;
    if (ok) {
        funcoes::Executa(q, kColunasProdutoEtiqueta + QStringLiteral("WHERE codigo = :nCod and ativo = true"),
                         {{QStringLiteral(":nCod"), cod}});
        achou = q.next();
    }
    if (!achou) {
        // Also reached when the text is a number that matched no code. If several products share
        // the reference, the lowest code is taken, which keeps the answer the same from one call
        // to the next.
        funcoes::Executa(q,
                         kColunasProdutoEtiqueta +
                             QStringLiteral("where (referencia1 = :nCod1 or referencia2 = :nCod1b or referencia3 = "
                                            ":nCod1c or referencia4 = :nCod1d) and ativo = true ORDER BY codigo LIMIT 1"),
                         {{QStringLiteral(":nCod1"), t},
                          {QStringLiteral(":nCod1b"), t},
                          {QStringLiteral(":nCod1c"), t},
                          {QStringLiteral(":nCod1d"), t}});
        achou = q.next();
    }
    // From here on q stands on the row found by whichever query succeeded; both select the same
    // columns, so the reading below need not know which one it was.
    if (!achou) return std::nullopt;
    ProdutoEtiqueta p;
    p.codigo = q.value(QStringLiteral("codigo")).toLongLong();
    p.nome = q.value(QStringLiteral("nome")).toString();
    p.un = q.value(QStringLiteral("un")).toString();
    p.receita = q.value(QStringLiteral("receita")).toString();
    p.balanca = q.value(QStringLiteral("balanca")).toString().trimmed().toUpper() == QLatin1String("S");
    p.precos = precosDaConsulta(q);
    return p;
}

std::optional<QString> NomeFornecedorEtiqueta(QSqlDatabase db, int codigo)
{
    const QVariant v = funcoes::ValorSQL(QStringLiteral("SELECT nome_fantasia FROM fornecedores WHERE codigo = :nCod"),
                                         {{QStringLiteral(":nCod"), codigo}}, db);
    // Nullopt means no valid result came back, whereas a supplier whose name is blank gives an
    // empty string. Callers can tell the two apart.
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

QStringList UnidadesMedida(QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT un FROM unidade_medida ORDER BY un"));
    QStringList r;
    while (q.next()) r << q.value(0).toString();
    return r;
}

// A negative station becomes 0, which also keeps a minus sign out of the unquoted table name: -3
// gives the suffix _0 and 4 gives _4. Two objects with the same station on one connection share
// one table, and building the second discards the rows of the first.
FilaEtiquetas::FilaEtiquetas(QSqlDatabase db, int estacao)
    : db_(db), tabela_(QStringLiteral("FrmImpEtiquetasProdutosNomePreco_") + QString::number(std::max(estacao, 0)))
{
    // The pg_temp prefix limits the drop to this session's temporary tables, so a permanent table
    // of the same name is left alone.
    funcoes::ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + tabela_, db_);
    // The widths of the names, tamanho, receita and un are repeated as cuts in IncluirLista, and
    // that of tamanho in DefinirTamanho too. A change here has to be made there as well, because
    // PostgreSQL rejects a longer text instead of shortening it.
    funcoes::ExecuteSQL(QStringLiteral("CREATE TEMP TABLE ") + tabela_ +
                            QStringLiteral(" (pk SERIAL PRIMARY KEY, codigo bigint, nome varchar(45), nome2 varchar(30), "
                                           "nome3 varchar(15), qtd_copias integer, preco numeric(14,2), tamanho "
                                           "varchar(4), data varchar(50), validade varchar(50), valor_un varchar(50), "
                                           "quantidade varchar(50), receita varchar(250), codigo_barra varchar(50), un "
                                           "varchar(5), data_fabricacao date, data_validade date)"),
                        db_);
}

int FilaEtiquetas::Incluir(const LinhaFila& l)
{
    // A list of one row returns one key, which is what makes front() valid here.
    return IncluirLista({l}).front();
}

// The returned keys match the input by position: the first belongs to linhas[0], and so on. Any pk
// already set in a row is ignored. An empty list returns at once, without running a statement.
std::vector<int> FilaEtiquetas::IncluirLista(const std::vector<LinhaFila>& linhas)
{
    if (linhas.empty()) return {};
    // The rows travel as one JSON array read into the queue's own row type (texts cut to its widths
    // here), so a name with quotes or commas is a value, never SQL, and the keys follow the list.
    QJsonArray lista;
    // Empty texts are stored as NULL, as DefinirTamanho also does. The three name parts do not
    // pass through here and stay empty strings.
    const auto texto = [](const QString& s) { return s.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s); };
    const auto data = [](const std::optional<QDate>& d) {
        return d && d->isValid() ? QJsonValue(d->toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
    };
    // The code travels as text and the price as a two-decimal text, so neither depends on how JSON
    // represents numbers; PostgreSQL converts them to the column types. The object's keys must be
    // the column names, since json_populate_record matches by name and leaves an unknown key out.
    for (const LinhaFila& l : linhas)
        lista.append(QJsonObject{{QStringLiteral("codigo"), QString::number(l.codigo)},
                                 {QStringLiteral("nome"), l.nome.left(45)},
                                 {QStringLiteral("nome2"), l.nome2.left(30)},
                                 {QStringLiteral("nome3"), l.nome3.left(15)},
                                 {QStringLiteral("qtd_copias"), l.qtdCopias},
                                 {QStringLiteral("preco"), l.preco.toString(2)},
                                 {QStringLiteral("tamanho"), texto(l.tamanho.left(4))},
                                 {QStringLiteral("data"), texto(l.data)},
                                 {QStringLiteral("validade"), texto(l.validade)},
                                 {QStringLiteral("valor_un"), texto(l.valorUn)},
                                 {QStringLiteral("quantidade"), texto(l.quantidade)},
                                 {QStringLiteral("receita"), texto(l.receita.left(250))},
                                 {QStringLiteral("codigo_barra"), texto(l.codigoBarra)},
                                 {QStringLiteral("un"), texto(l.un.left(5))},
                                 {QStringLiteral("data_fabricacao"), data(l.dataFabricacao)},
                                 {QStringLiteral("data_validade"), data(l.dataValidade)}});
    QSqlQuery q(db_);
    // WITH ORDINALITY numbers the array elements, and ordering by that number makes the sequence
    // hand out keys in list order.
    funcoes::Executa(q,
                     QStringLiteral("INSERT INTO ") + tabela_ + QStringLiteral(" (") + kColunasFila + QStringLiteral(") SELECT ") +
                         kColunasFila + QStringLiteral(" FROM (SELECT r.*, e.o FROM json_array_elements(CAST(:pLinhas AS json)) "
                                                       "WITH ORDINALITY AS e(v, o) CROSS JOIN LATERAL json_populate_record(NULL::pg_temp.") +
                         tabela_ + QStringLiteral(", e.v) AS r ORDER BY e.o) AS x ORDER BY x.o RETURNING pk"),
                     {{QStringLiteral(":pLinhas"), QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact))}});
    std::vector<int> pks;
    pks.reserve(linhas.size());
    while (q.next()) pks.push_back(q.value(0).toInt());
    // SQL does not promise the order of RETURNING. Since the keys were assigned in ascending list
    // order, sorting them restores the match with the input.
    std::sort(pks.begin(), pks.end());
    return pks;
}

// Values are read by position, so the select list and the indexes below must change together.
// Ordering by key gives back the order of insertion.
std::vector<LinhaFila> FilaEtiquetas::Linhas() const
{
    QSqlQuery q(db_);
    funcoes::Executa(q, QStringLiteral("SELECT pk, codigo, nome, nome2, nome3, qtd_copias, preco::text, tamanho, data, "
                                       "validade, valor_un, quantidade, receita, codigo_barra, un, data_fabricacao, "
                                       "data_validade FROM ") +
                            tabela_ + QStringLiteral(" ORDER BY pk"));
    std::vector<LinhaFila> r;
    while (q.next()) {
        LinhaFila l;
        l.pk = q.value(0).toInt();
        l.codigo = q.value(1).toLongLong();
        l.nome = q.value(2).toString();
        l.nome2 = q.value(3).toString();
        l.nome3 = q.value(4).toString();
        l.qtdCopias = q.value(5).toInt();
        l.preco = decimalFila(q.value(6));
        l.tamanho = q.value(7).toString();
        l.data = q.value(8).toString();
        l.validade = q.value(9).toString();
        l.valorUn = q.value(10).toString();
        l.quantidade = q.value(11).toString();
        l.receita = q.value(12).toString();
        l.codigoBarra = q.value(13).toString();
        l.un = q.value(14).toString();
        l.dataFabricacao = dataFila(q.value(15));
        l.dataValidade = dataFila(q.value(16));
        r.push_back(std::move(l));
    }
    return r;
}

bool FilaEtiquetas::Vazia() const
{
    return !funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM ") + tabela_ + QStringLiteral(" LIMIT 1"), {}, db_).isValid();
}

// A key that is no longer in the table deletes nothing.
void FilaEtiquetas::Excluir(int pk)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM ") + tabela_ + QStringLiteral(" WHERE pk = :wPK AND codigo IS NOT NULL"),
                        {{QStringLiteral(":wPK"), pk}}, db_);
}

// DELETE leaves the key sequence running, so a key remembered from before the clearing cannot hit
// a row added afterwards.
void FilaEtiquetas::Limpar() { funcoes::ExecuteSQL(QStringLiteral("DELETE FROM ") + tabela_, db_); }

// The number is stored without a range check. A row with 0 copies or fewer stays in the queue but
// yields no label, because the copy loops in LinhasEtiquetas do not run for it.
void FilaEtiquetas::DefinirCopias(int pk, int copias)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE ") + tabela_ + QStringLiteral(" SET qtd_copias = :pQ WHERE pk = :wPK"),
                        {{QStringLiteral(":pQ"), copias}, {QStringLiteral(":wPK"), pk}}, db_);
}

void FilaEtiquetas::DefinirTamanho(int pk, const QString& tamanho)
{
    funcoes::ExecuteSQL(QStringLiteral("UPDATE ") + tabela_ + QStringLiteral(" SET tamanho = :pT WHERE pk = :wPK"),
                        {{QStringLiteral(":pT"), textoOuNuloFila(tamanho.left(4))}, {QStringLiteral(":wPK"), pk}}, db_);
}

QStringList FilaEtiquetas::Tamanhos() const
{
    QSqlQuery q(db_);
    // DISTINCT is needed because several queued products, or several rows of one product, can lead
    // to the same size name.
    funcoes::Executa(q, QStringLiteral("SELECT DISTINCT t.nome FROM tamanhos t INNER JOIN produto_grade g ON g.codigo_tamanho "
                                       "= t.codigo INNER JOIN ") +
                            tabela_ + QStringLiteral(" f ON f.codigo = g.codigo_produto ORDER BY t.nome"));
    QStringList r;
    while (q.next()) r << q.value(0).toString();
    return r;
}

// The LEFT JOIN with the IS NULL test keeps the products that have no entry among the printed
// ones, which RegistrarImpressas writes. The price is the plain cash or term price, with no look
// at promotions, unlike ImportarFornecedor.
int FilaEtiquetas::ImportarPorCadastro(const QDate& dia, bool prazo)
{
    QSqlQuery q(db_);
    funcoes::Executa(q,
                     QStringLiteral("SELECT p.codigo, p.nome, p.preco_vista::text, p.preco_prazo::text, "
                                    "COALESCE(p.estoque, 0)::text FROM PRODUTOS AS P LEFT JOIN PRODUTOS_ETIQUETAS_IMPRESSAS "
                                    "AS PEI ON PEI.CODIGO = P.CODIGO WHERE PEI.CODIGO IS NULL AND P.DATA_CADASTRO = :pDATA "
                                    "and p.ativo = true ORDER BY p.codigo"),
                     {{QStringLiteral(":pDATA"), dia}});
    std::vector<LinhaFila> novas;
    while (q.next()) {
        LinhaFila l;
        l.codigo = q.value(0).toLongLong();
        const auto partes = DividirNome(q.value(1).toString());
        l.nome = partes[0];
        l.nome2 = partes[1];
        l.nome3 = partes[2];
        l.preco = decimalFila(q.value(prazo ? 3 : 2));
        // Copies follow the stock. A product without stock is still queued and counted in the
        // result, but with 0 copies it prints nothing until the number is edited.
        l.qtdCopias = int(decimalFila(q.value(4)).wholeUnits());
        novas.push_back(l);
    }
    // Clearing and filling share one transaction, so that a failed insertion does not cost the
    // user the previous queue. When no product qualifies the queue still ends up empty.
    funcoes::EmTransacao(db_, [&] {
        Limpar();
        IncluirLista(novas);
    });
    return int(novas.size());
}

// Adds to the queue without clearing it, so a second call for the same supplier queues the
// products again. EXISTS, in place of a join, returns a product once even if it is tied to the
// supplier both by its own field and by a link.
int FilaEtiquetas::ImportarFornecedor(int fornecedor, bool prazo, const QDate& hoje)
{
    QSqlQuery q(db_);
    funcoes::Executa(q,
                     QStringLiteral("SELECT p.codigo, p.nome, p.preco_vista::text AS preco_vista, p.preco_promocao::text AS "
                                    "preco_promocao, p.preco_prazo::text AS preco_prazo, p.data_inicio_promocao, "
                                    "p.data_fim_promocao FROM produtos p WHERE p.ativo = true AND (p.codigo_fornecedor = "
                                    ":pForn OR EXISTS (SELECT 1 FROM produto_fornecedor pf WHERE pf.codigo_produto = "
                                    "p.codigo AND pf.codigo_fornecedor = :pForn2)) ORDER BY p.codigo"),
                     {{QStringLiteral(":pForn"), fornecedor}, {QStringLiteral(":pForn2"), fornecedor}});
    std::vector<LinhaFila> novas;
    while (q.next()) {
        LinhaFila l;
        l.codigo = q.value(0).toLongLong();
        const auto partes = DividirNome(q.value(1).toString(), {15, 15, 15});
        l.nome = partes[0];
        l.nome2 = partes[1];
        l.nome3 = partes[2];
        // The dates of the promotion are weighed against hoje by PrecoEtiqueta, which is why the
        // query brings all three prices and both dates.
        l.preco = PrecoEtiqueta(precosDaConsulta(q), prazo, hoje);
        l.qtdCopias = 1;
        novas.push_back(l);
    }
    IncluirLista(novas);
    return int(novas.size());
}

// Name and price come from the receipt's own items, not from the product registry. Rows are added
// to what is already queued, and a product on two items gets two rows, each with its own quantity
// as copies.
int FilaEtiquetas::ImportarEntrada(int numero)
{
    ExigirEntradaLancada(db_, numero);
    QSqlQuery q(db_);
    funcoes::Executa(q,
                     QStringLiteral("SELECT codigo_produto, nome_produto, preco_vista::text, COALESCE(qtd, 0)::text FROM "
                                    "entrad2 WHERE numero = :pNum ORDER BY pk"),
                     {{QStringLiteral(":pNum"), numero}});
    std::vector<LinhaFila> novas;
    while (q.next()) {
        LinhaFila l;
        l.codigo = q.value(0).toLongLong();
        const auto partes = DividirNome(q.value(1).toString());
        l.nome = partes[0];
        l.nome2 = partes[1];
        l.nome3 = partes[2];
        l.preco = decimalFila(q.value(2)).roundTo(2);
        l.qtdCopias = int(decimalFila(q.value(3)).wholeUnits());
        novas.push_back(l);
    }
    IncluirLista(novas);
    return int(novas.size());
}

void FilaEtiquetas::RegistrarImpressas()
{
    // The codes are read from the queue itself, so the INSERT has to run before Limpar. DISTINCT
    // covers a product queued twice, and ON CONFLICT covers one recorded by an earlier print. The
    // transaction keeps the record and the clearing together.
    funcoes::EmTransacao(db_, [&] {
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO PRODUTOS_ETIQUETAS_IMPRESSAS (CODIGO) SELECT DISTINCT TMP.CODIGO FROM ") +
                                tabela_ + QStringLiteral(" AS TMP WHERE TMP.CODIGO IS NOT NULL ON CONFLICT (CODIGO) DO NOTHING"),
                            db_);
        Limpar();
    });
}

}  // namespace etiquetas
