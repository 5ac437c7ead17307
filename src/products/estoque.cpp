/*
 * Moves product stock in PostgreSQL so that the product row, its history row in produtos_estoque
 * and its audit copy in tab_produtos_audit change in one statement. A single move goes through
 * instrucaoMovimento, a whole posting through instrucaoLista, and the result is either run at once
 * or queued on a pgdireto::Lote, whose answers are read later by callbacks. Relative moves add a
 * difference, Definir replaces a stock only while it is still the one the user saw, and
 * DefinirContagem overwrites the whole catalogue from a count. The audit column list and the list
 * statements are cached by connection name behind mutexes. Paths that lock many products take them
 * in code order, so that two postings wait for each other instead of deadlocking.
 */
#include "products/estoque.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"
#include "shell/limites_colunas.h"

#include <QHash>
#include <QStringList>
#include <QSqlQuery>

#include <algorithm>
#include <mutex>

namespace UFuncoesProdutos {
namespace {

// Used for the existence check and its message. The SQL texts below spell the table name
// themselves, so a change of name has to be made there too.
const QString kAuditoria = QStringLiteral("tab_produtos_audit");

// Guards g_colunasAuditoria. It is held for the lookup and for the insert but not while the
// catalogue is queried, so two threads may both ask; the later insert then just replaces the
// entry.
std::mutex g_colunasMutex;
// Filled on first use and kept until the process ends, so a reconnect under the same name reuses
// the list without asking the server.
QHash<QString, QString> g_colunasAuditoria;  // by connection name

// A null QString travels as SQL NULL while an empty one stays an empty text. The difference
// matters where the statements use COALESCE: NULL falls through to the next value, an empty text
// does not.
std::optional<QString> texto(const QString& s) { return s.isNull() ? std::optional<QString>() : std::optional<QString>(s); }
std::optional<QString> numero(Decimal d) { return d.toShortString(); }

// NULL and unreadable text both count as zero, so a caller cannot tell a missing stock from a
// stock of zero through this function.
Decimal lerDecimal(const std::optional<QString>& v)
{
    if (!v) return Decimal();
    bool ok = false;
    const Decimal d = Decimal::fromString(*v, &ok);
    return ok ? d : Decimal();
}

// The columns the product row and its audit copy share, in the copy's order.
QString colunasAuditoria(QSqlDatabase db)
{
    {
        std::lock_guard<std::mutex> lock(g_colunasMutex);
        // Returned by value, so the caller's copy does not depend on the hash once the lock is
        // released.
        auto it = g_colunasAuditoria.constFind(db.connectionName());
        if (it != g_colunasAuditoria.constEnd()) return *it;
    }
    const pgdireto::Resultado r = pgdireto::Executa(
        db, QStringLiteral(
                // From the catalogue, with the columns the information schema would show this role (its
                // own tables' or those it holds a right on): the same list, in a millisecond where the
                // schema's view of every column of the database took a tenth of a second.
                "SELECT string_agg(quote_ident(a.attname), ',' ORDER BY a.attnum) FROM pg_attribute a "
                "JOIN pg_class ca ON ca.oid = a.attrelid JOIN pg_attribute p ON p.attrelid = to_regclass('public.produtos') "
                "AND p.attname = a.attname AND p.attnum > 0 AND NOT p.attisdropped JOIN pg_class cp ON cp.oid = p.attrelid "
                "WHERE a.attrelid = to_regclass('public.tab_produtos_audit') AND a.attnum > 0 AND NOT a.attisdropped "
                "AND a.attname NOT IN ('id_audit', 'data_audit', 'acao_audit', 'detalhe_audit', 'form_audit', "
                "'id_usuario_audit') AND (pg_has_role(ca.relowner, 'USAGE') OR has_column_privilege(ca.oid, a.attnum, "
                "'SELECT, INSERT, UPDATE, REFERENCES')) AND (pg_has_role(cp.relowner, 'USAGE') OR "
                "has_column_privilege(cp.oid, p.attnum, 'SELECT, INSERT, UPDATE, REFERENCES'))"));
    // string_agg over no rows still answers one row holding NULL, and to_regclass gives NULL
    // instead of an error for a missing table. A missing table therefore arrives here as a null
    // cell, which is why the cell is tested as well as the row.
    const QString cols = r.vazio() || !r.linhas[0][0] ? QString() : *r.linhas[0][0];
    if (cols.isEmpty())
        throw EEstoque(QStringLiteral("A tabela de auditoria dos produtos (tab_produtos_audit) não existe. "
                                      "Feche a operação e abra-a novamente para que ela seja criada."));
    std::lock_guard<std::mutex> lock(g_colunasMutex);
    g_colunasAuditoria.insert(db.connectionName(), cols);
    return cols;
}

// A statement and its parameters, sent at once or queued on a posting's lot.
struct Instrucao {
    QString sql;
    // parametros[0] is $1, parametros[1] is $2 and so on; nullopt is sent as NULL.
    std::vector<std::optional<QString>> parametros;
};

// Validates by calling CodigoProduto for its exception alone: a text that is not a whole number
// raises EEstoque.
void exigeTexto(const QString& codigo)
{
    CodigoProduto(codigo);
}

}  // namespace

QString Sessao::TextoUsuario(const QString& login, const QString& caixa, const QString& turno)
{
    const QString painel = QStringLiteral("Usuário: ") + login + QStringLiteral(" Caixa: ") + caixa +
                           QStringLiteral(" Turno: ") + turno;
    // The label before the login is nine characters long and the cut starts at index 8, so the
    // result keeps the blank before the login. Login ANA, caixa 1 and turno 2 give " ANA Caixa: 1
    // Turno: 2". The 30 characters match the left(..., 30) the history statements apply to the
    // user name.
    return painel.mid(8, 30);
}

Configuracao LerConfiguracao(QSqlDatabase db, int estacao)
{
    // The struct's own defaults are what remains for each setting whose column, row or value is
    // missing.
    Configuracao c;
    const auto ler = [&](const QString& tabela, const QString& coluna, bool& alvo) {
        // Asked first because selecting a column the database lacks would fail the query, and
        // inside a transaction that failure would also abort the statements after it.
        if (!funcoes::CampoExiste(tabela, coluna, db)) return;
        // Table and column names cannot be sent as parameters, so they are written into the text;
        // both come from the literals passed below. The station number does travel as a parameter.
        const pgdireto::Resultado r = pgdireto::Executa(
            db, QStringLiteral("SELECT %1 FROM %2 WHERE estacao = $1::integer").arg(coluna, tabela),
            {QString::number(estacao)});
        // PostgreSQL writes a boolean in text form as t or f. A NULL leaves the default in place
        // instead of turning the setting off.
        if (!r.vazio() && r.linhas[0][0]) alvo = *r.linhas[0][0] == QLatin1String("t");
    };
    ler(QStringLiteral("parametros_venda"), QStringLiteral("baixar_estoque"), c.baixarEstoque);
    ler(QStringLiteral("parametros_produtos"), QStringLiteral("validar_qtd_unidade_medida"), c.validarQtdUnidadeMedida);
    return c;
}

// Copies the product as it stands when the statement runs, so calling it before or after a change
// decides which state is kept. A code no product has inserts nothing and raises no error. The
// column list appears twice, as insert target and as select list, which keeps each value under its
// own column.
void CopiaAuditoria(QSqlDatabase db, const Sessao& sessao, qint64 codigo, const QString& acao, const QString& detalhe)
{
    const QString cols = colunasAuditoria(db);
    pgdireto::Executa(db,
                      QStringLiteral("INSERT INTO tab_produtos_audit (%1, data_audit, acao_audit, detalhe_audit, form_audit, "
                                     "id_usuario_audit) SELECT %1, now(), $2, left(COALESCE($3, ''), 250), "
                                     "left(COALESCE($4, ''), 100), $5::integer FROM produtos WHERE codigo = $1::bigint")
                          .arg(cols),
                      {QString::number(codigo), acao, texto(detalhe), texto(sessao.formulario),
                       QString::number(sessao.idUsuario)});
}

// The same copy for many products in one trip. A code repeated in the list still gives one copy,
// because ANY matches each product row once, and codes without a product are skipped.
void CopiasAuditoria(QSqlDatabase db, const Sessao& sessao, const std::vector<qint64>& codigos, const QString& acao,
                     const QString& detalhe)
{
    // Leaves before the audit columns are read, so an empty list costs no query and does not
    // require the audit table.
    if (codigos.empty()) return;
    const QString cols = colunasAuditoria(db);
    pgdireto::Executa(db,
                      QStringLiteral("INSERT INTO tab_produtos_audit (%1, data_audit, acao_audit, detalhe_audit, form_audit, "
                                     "id_usuario_audit) SELECT %1, now(), $2, left(COALESCE($3, ''), 250), "
                                     "left(COALESCE($4, ''), 100), $5::integer FROM produtos WHERE codigo = ANY($1::bigint[]) "
                                     "ORDER BY codigo")
                          .arg(cols),
                      {ListaCodigos(codigos), acao, texto(detalhe), texto(sessao.formulario),
                       QString::number(sessao.idUsuario)});
}

QString ListaCodigos(const std::vector<qint64>& codigos) { return funcoes::ListaInteiros(codigos); }

// The single rounding rule for product stock: five decimals. The amount applied and the offset
// written to the history both pass through it, otherwise the stock before and after in a history
// row would not differ by exactly what was moved.
Decimal QuantidadeEstoque(Decimal q) { return q.roundTo(5); }

std::optional<Decimal> LimiteEstoque(QSqlDatabase db)
{
    const funcoes::LimiteColuna l = funcoes::LimiteDe(db, QStringLiteral("produtos"), QStringLiteral("estoque"));
    // beyond 18 digits no stock a posting adds up comes near
    if (l.tipo != funcoes::LimiteColuna::Tipo::Decimal || l.digitos <= 0 || l.digitos > 18) return std::nullopt;
    // The cap of 18 digits above keeps this in range: 10^18 fits a signed 64-bit integer and 10^19
    // would overflow it.
    int64_t limite = 1;
    for (int i = 0; i < l.digitos; ++i) limite *= 10;
    return Decimal::fromInt(limite);
}

// Finds the first product, in code order, whose stock would reach the column's limit. The rows are
// read FOR UPDATE, so inside a transaction the stock checked here cannot change before the posting
// that follows. Products missing from the catalogue are not reported here.
std::optional<EstoqueForaDoLimite> EstoqueQueNaoCabe(QSqlDatabase db,
                                                     const std::vector<std::pair<qint64, Decimal>>& variacoes)
{
    if (variacoes.empty()) return std::nullopt;
    const std::optional<Decimal> limite = LimiteEstoque(db);
    if (!limite) return std::nullopt;
    std::vector<qint64> codigos;
    for (const auto& v : variacoes) codigos.push_back(v.first);
    const pgdireto::Resultado r = pgdireto::Executa(
        db, QStringLiteral("SELECT codigo, nome, COALESCE(estoque, 0)::text FROM produtos WHERE codigo = ANY($1::bigint[]) "
                           "ORDER BY codigo FOR UPDATE"),
        {ListaCodigos(codigos)});
    for (const auto& linha : r.linhas) {
        const qint64 codigo = linha[0].value_or(QString()).toLongLong();
        const Decimal atual = lerDecimal(linha[2]);
        // Running total of this product's variations in listed order, tested after each one and
        // not just at the end. With a limit of 1000, a stock of 990 and variations +20 and -15,
        // the first step reaches 1010 and is reported with a sum of 20, although the final stock
        // would be 995.
        Decimal soma;
        for (const auto& [c, v] : variacoes) {
            if (c != codigo) continue;
            soma += QuantidadeEstoque(v);
            const Decimal novo = atual + soma;
            // Compares the absolute value, so a stock too far below zero is caught as well. The
            // limit itself is already too large, hence >= and not >.
            if ((novo.isNegative() ? -novo : novo) >= *limite)
                return EstoqueForaDoLimite{codigo, linha[1].value_or(QString()), atual, soma, *limite};
        }
    }
    return std::nullopt;
}

// Blanks around the code are ignored, so " 12 " gives 12. An empty text, one with letters or one
// beyond 64 bits raises EEstoque, and the message shows the text as it was typed.
qint64 CodigoProduto(const QString& texto)
{
    bool ok = false;
    const qint64 c = texto.trimmed().toLongLong(&ok);
    if (!ok) throw EEstoque(QStringLiteral("Código de produto inválido: \"%1\".").arg(texto));
    return c;
}

int ChaveFilaProduto(qint64 codigo)
{
    // Two codes sharing a key only share a queue.
    return static_cast<int>(codigo % 2147483647);
}

ServicoEstoque::ServicoEstoque(QSqlDatabase db, Sessao sessao) : m_db(db), m_sessao(std::move(sessao))
{
    // A connection that already read the copy's columns has seen the table: no question asked again.
    bool conhecida = false;
    {
        std::lock_guard<std::mutex> lock(g_colunasMutex);
        conhecida = g_colunasAuditoria.contains(db.connectionName());
    }
    // Inside an open transaction the check is skipped. A missing audit table then shows up at the
    // first movement, where colunasAuditoria raises its own EEstoque.
    if (!conhecida && funcoes::ProfundidadeTransacao(db) == 0) PrepararAuditoria(db);
}

// Meant to run before a transaction is opened, as ZerarEstoque does, because the constructor
// leaves this step out inside one. It raises EEstoque when the table is missing and creates
// nothing.
void ServicoEstoque::PrepararAuditoria(QSqlDatabase db)
{
    // made by the migration (the database's owner): a station only adds rows to it
    if (!funcoes::TabelaExiste(kAuditoria, db)) throw EEstoque(funcoes::MensagemAuditoriaFaltando(kAuditoria));
    // its columns read now, before the posting's transaction, whose statements then travel together
    colunasAuditoria(db);
}

namespace {

// The one statement of a stock change: the product's update, its history row and its audit copy,
// with the stock before as `antiga` works it out. `extras` are the parameters from $13 on.
Instrucao instrucaoMovimento(QSqlDatabase db, const Sessao& sessao, const Movimento& m, const QString& set,
                             const QString& condicao, const QString& antiga,
                             const std::vector<std::optional<QString>>& extras)
{
    // Part of the statement's text, so the text stays the same between calls on a connection for
    // the same kind of movement. That is what lets the prepared statement be reused.
    const QString cols = colunasAuditoria(db);
    Instrucao i;
    // Both inserts read from u, the row as the update left it, so estoque there is already the new
    // stock and `antiga` has to work back to the old one. When the code or `condicao` matches no
    // row, u is empty: no history, no audit copy and no answer row are produced. PostgreSQL runs
    // the inserting parts to the end even though the final SELECT reads just u.
    i.sql =
        QStringLiteral(
            "WITH u AS (UPDATE produtos SET %1, ultima_saida = COALESCE($9::date, ultima_saida),"
            " ultima_entrada = COALESCE($10::date, ultima_entrada) WHERE codigo = $1::bigint %2 RETURNING *),"
            " h AS (INSERT INTO produtos_estoque (codigo_produto, nome_produto, un, data, qtd_antiga, qtd_nova, motivo,"
            " nome_usuario, cupom, tipo, codigo_kit, justificativa)"
            " SELECT codigo, nome, un, current_date, %3, COALESCE(estoque, 0), left($2, 100), left($3, 30),"
            " $4::integer, COALESCE($5, 'P'), $6::bigint, $7 FROM u),"
            " a AS (INSERT INTO tab_produtos_audit (%4, data_audit, acao_audit, detalhe_audit, form_audit,"
            " id_usuario_audit) SELECT %4, now(), 'U', left(COALESCE($12, $2, ''), 250), left(COALESCE($8, ''), 100),"
            " $11::integer FROM u)"
            " SELECT COALESCE(estoque, 0), nome, un FROM u")
            .arg(set, condicao, antiga, cols);
    // The order here is the numbering in the text above, from the code as $1 to the detail as $12;
    // adding or moving an entry means renumbering both. An empty kind is sent as NULL so that the
    // history falls back to 'P', and an empty detail as NULL so that the audit copy takes the
    // reason instead.
    i.parametros = {
        QString::number(m.codigo),
        texto(m.motivo),
        texto(sessao.usuario),
        m.cupom ? std::optional<QString>(QString::number(*m.cupom)) : std::nullopt,
        m.tipo.isEmpty() ? std::nullopt : std::optional<QString>(m.tipo),
        m.codigoKit ? std::optional<QString>(QString::number(*m.codigoKit)) : std::nullopt,
        texto(m.justificativa),
        texto(sessao.formulario),
        m.ultimaSaida ? std::optional<QString>(m.ultimaSaida->toString(Qt::ISODate)) : std::nullopt,
        m.ultimaEntrada ? std::optional<QString>(m.ultimaEntrada->toString(Qt::ISODate)) : std::nullopt,
        QString::number(sessao.idUsuario),
        m.detalhe.isEmpty() ? std::nullopt : texto(m.detalhe),
    };
    i.parametros.insert(i.parametros.end(), extras.begin(), extras.end());
    return i;
}

// The changed row (stock after, name, unit); none when no product matched.
std::optional<Resultado> lerMovido(const pgdireto::Resultado& r)
{
    // No row means that the update matched nothing. The caller decides what that means: Concluir
    // reads it as a missing product, Definir may also find a changed stock.
    if (r.vazio()) return std::nullopt;
    Resultado res;
    res.novo = lerDecimal(r.linhas[0][0]);
    res.nome = r.linhas[0][1].value_or(QString());
    res.un = r.linhas[0][2].value_or(QString());
    return res;
}

// A relative movement: its statement, and what its answer means. The stock moves by what is
// applied; the history's stock before is the stock after plus the offset.
struct Relativo {
    Instrucao instrucao;
    qint64 codigo = 0;
    // Stock before less stock after, as the history should show it. For a sale of 3 it is +3.
    Decimal deslocamento;

    // A missing product raises EEstoque.
    Resultado Concluir(const pgdireto::Resultado& r) const
    {
        std::optional<Resultado> feito = lerMovido(r);
        if (!feito)
            throw EEstoque(
                QStringLiteral("Produto %1 não encontrado no cadastro: o estoque não pode ser movimentado.").arg(codigo));
        // The old stock is derived from the new one the server returned, not from an earlier read,
        // so it stays right when other postings moved the product in between.
        feito->anterior = feito->novo + deslocamento;
        return *feito;
    }
};

// Covers two cases. With variacao -3 on a stock of 10, -3 is applied and the offset is 3: the
// stock becomes 7 and the history says 10 to 7. With jaRetirado 3 the stock was lowered earlier,
// so 0 is applied to the 7 and the offset of 3 still makes the history say 10 to 7. When
// jaRetirado is set, variacao is ignored.
Relativo relativo(QSqlDatabase db, const Sessao& sessao, const Movimento& m)
{
    const Decimal delta = QuantidadeEstoque(m.variacao);
    const Decimal aplicado = m.jaRetirado ? Decimal() : delta;
    const Decimal deslocamento = m.jaRetirado ? QuantidadeEstoque(*m.jaRetirado) : -delta;
    // $13 is what the stock moves by and $14 the offset added to the stock after the update. Both
    // are extras, numbered after the twelve fixed parameters of instrucaoMovimento, so they must
    // stay in this order.
    return {instrucaoMovimento(db, sessao, m, QStringLiteral("estoque = COALESCE(estoque, 0) + $13::numeric"), QString(),
                               QStringLiteral("COALESCE(estoque, 0) + $14::numeric"),
                               {numero(aplicado), numero(deslocamento)}),
            m.codigo, deslocamento};
}

}  // namespace

// Runs the move at once and returns the stock before and after. A code that is not in the
// catalogue raises EEstoque and writes nothing.
Resultado ServicoEstoque::Movimentar(const Movimento& m)
{
    const Relativo r = relativo(m_db, m_sessao, m);
    // Run for every item of every posting: prepared once per connection.
    return r.Concluir(pgdireto::ExecutaPreparado(m_db, r.instrucao.sql, r.instrucao.parametros));
}

// Queues the move instead of running it. The stock is known, and a missing product raises
// EEstoque, when the lot hands the answer to the callback, not when this method returns. `movido`
// may be empty if the caller does not need the result.
void ServicoEstoque::Movimentar(const Movimento& m, pgdireto::Lote& lote, std::function<void(const Resultado&)> movido)
{
    Relativo r = relativo(m_db, m_sessao, m);
    Instrucao i = std::move(r.instrucao);
    // The statement now belongs to the lot, so it is dropped from r before r moves into the
    // callback, which needs just the code and the offset.
    r.instrucao = {};
    lote.AdicionarPreparado(i.sql, std::move(i.parametros),
                            [r = std::move(r), movido = std::move(movido)](const pgdireto::Resultado& res) {
                                const Resultado feito = r.Concluir(res);
                                if (movido) movido(feito);
                            });
}

// Sets an absolute stock, on condition that the stored one is still `visto`. Seen 10 and new 4
// give an offset of 6: the row is updated if it still holds 10, and the history's old stock is 4 +
// 6 = 10. If a sale has brought it to 9 meanwhile, nothing is written and EEstoqueAlterado is
// raised with 9.
Resultado ServicoEstoque::Definir(qint64 codigo, Decimal visto, Decimal novo, const QString& motivo,
                                  const QString& justificativa, std::optional<QDate> ultimaEntrada)
{
    visto = QuantidadeEstoque(visto);
    novo = QuantidadeEstoque(novo);
    Resultado r;
    // Compared after rounding, so a difference beyond the fifth decimal is no change. In this case
    // no history or audit row is written, the product is not looked up, and the result's name and
    // unit stay empty.
    if (visto == novo) {
        r.anterior = r.novo = novo;
        return r;
    }
    Movimento m;
    m.codigo = codigo;
    m.motivo = motivo;
    m.justificativa = justificativa;
    m.ultimaEntrada = ultimaEntrada;
    const Decimal deslocamento = visto - novo;
    // The test on $15 sits in the update's own WHERE, so checking and writing are one step. A
    // separate read before the update would leave a gap in which a sale could be overwritten.
    const Instrucao i = instrucaoMovimento(m_db, m_sessao, m, QStringLiteral("estoque = $13::numeric"),
                                           QStringLiteral("AND COALESCE(estoque, 0) = $15::numeric"),
                                           QStringLiteral("COALESCE(estoque, 0) + $14::numeric"),
                                           {numero(novo), numero(deslocamento), numero(visto)});
    std::optional<Resultado> feito = lerMovido(pgdireto::ExecutaPreparado(m_db, i.sql, i.parametros));
    // No updated row has two possible causes, a missing product or a changed stock. The read below
    // tells them apart so that the user gets the right message.
    if (!feito) {
        const pgdireto::Resultado q = pgdireto::Executa(
            m_db, QStringLiteral("SELECT COALESCE(estoque, 0) FROM produtos WHERE codigo = $1::bigint"),
            {QString::number(codigo)});
        if (q.vazio())
            throw EEstoque(QStringLiteral("Produto %1 não encontrado no cadastro: o estoque não pode ser alterado.")
                               .arg(codigo));
        const Decimal atual = lerDecimal(q.linhas[0][0]);
        // The current stock goes along with the exception as a value too, so the caller can show
        // it or try again without another read.
        throw EEstoqueAlterado(
            QStringLiteral("O estoque do produto %1 mudou desde que foi lido: era %2 e agora é %3.\r"
                           "Confira o estoque atual e informe o novo valor novamente.")
                .arg(codigo)
                .arg(visto.toShortString(QLatin1Char(',')), atual.toShortString(QLatin1Char(','))),
            atual);
    }
    feito->anterior = feito->novo + deslocamento;
    return *feito;
}

// Makes the count the stock of the whole catalogue: a product that is not in `contados` is set to
// zero, and so an empty list zeroes them all. Codes the catalogue lacks are dropped without an
// error. The result is the number of product rows updated, counted or not.
int ServicoEstoque::DefinirContagem(const std::vector<std::pair<qint64, Decimal>>& contados, const QString& motivo,
                                    const QString& detalhe)
{
    const QString cols = colunasAuditoria(m_db);
    QStringList codigos, quantidades;
    codigos.reserve(int(contados.size()));
    quantidades.reserve(int(contados.size()));
    for (const auto& [codigo, qtd] : contados) {
        codigos << QString::number(codigo);
        // Each quantity is rounded before the server adds up those of the same code, so 2 and 3
        // counted for one product in two places become a stock of 5.
        quantidades << QuantidadeEstoque(qtd).toShortString();
    }
    // Every row locked in code order first, as the postings lock them, so a sale meanwhile waits
    // (or has finished) instead of deadlocking with the count.
    pgdireto::Executa(m_db, QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM produtos ORDER BY codigo FOR UPDATE) t"));
    // The locks taken by the statement above last until the transaction ends, so the caller needs
    // one open for them to cover this update. The old stock is read in `a` and carried through
    // RETURNING, as the updated row no longer has it. The qvr_ prefix keeps the added columns
    // apart from those of p.*. A history row is written for each product, an audit copy just for
    // those counted or changed.
    const pgdireto::Resultado r = pgdireto::Executa(
        m_db,
        QStringLiteral(
            "WITH c AS (SELECT codigo, sum(qtd) AS qtd FROM unnest($1::bigint[], $2::numeric[]) AS t(codigo, qtd) "
            "GROUP BY codigo),"
            " a AS (SELECT p.codigo, COALESCE(p.estoque, 0) AS qvr_antiga, c.qtd AS qvr_contada FROM produtos p "
            "LEFT JOIN c ON c.codigo = p.codigo),"
            " u AS (UPDATE produtos p SET estoque = COALESCE(a.qvr_contada, 0) FROM a WHERE p.codigo = a.codigo"
            " RETURNING p.*, a.qvr_antiga, a.qvr_contada IS NOT NULL AS qvr_contado),"
            " h AS (INSERT INTO produtos_estoque (codigo_produto, nome_produto, un, data, qtd_antiga, qtd_nova, motivo,"
            " nome_usuario, tipo) SELECT codigo, nome, un, current_date, qvr_antiga, COALESCE(estoque, 0), left($3, 100),"
            " left($4, 30), 'P' FROM u ORDER BY codigo),"
            " x AS (INSERT INTO tab_produtos_audit (%1, data_audit, acao_audit, detalhe_audit, form_audit,"
            " id_usuario_audit) SELECT %1, now(), 'U', left(COALESCE($5, $3, ''), 250), left(COALESCE($6, ''), 100),"
            " $7::integer FROM u WHERE qvr_contado OR qvr_antiga <> COALESCE(estoque, 0))"
            " SELECT count(*) FROM u")
            .arg(cols),
        {u'{' + codigos.join(u',') + u'}', u'{' + quantidades.join(u',') + u'}', texto(motivo), texto(m_sessao.usuario), detalhe.isEmpty() ? std::nullopt : texto(detalhe),
         texto(m_sessao.formulario), QString::number(m_sessao.idUsuario)});
    return r.vazio() || !r.linhas[0][0] ? 0 : r.linhas[0][0]->toInt();
}

namespace {

// Builds the movement of one sold item. With retirar the quantity leaves the stock now, as a
// negative variation. Without it the quantity was taken earlier, so it goes into jaRetirado and
// relativo() writes the history without lowering the stock a second time.
Movimento movimentoBaixa(qint64 codigo, const QString& codigoKit, Decimal quantidade, bool retirar, int documento,
                         const QDate& data, const QString& tipo, const QString& motivo)
{
    Movimento m;
    m.codigo = codigo;
    // A blank kit code is stored as 0 and not as NULL; any other text must be a valid number or
    // EEstoque is raised.
    m.codigoKit = codigoKit.trimmed().isEmpty() ? 0 : CodigoProduto(codigoKit);
    m.motivo = motivo;
    m.cupom = documento;
    m.tipo = tipo;
    m.ultimaSaida = data;
    if (retirar)
        m.variacao = -quantidade;
    else
        m.jaRetirado = quantidade;
    return m;
}

}  // namespace

void BaixaEstoqueProduto(ServicoEstoque& servico, const Configuracao& cfg, const QString& codigo,
                         const QString& codigoKit, Decimal quantidade, bool retirar, int documento, const QDate& data,
                         const QString& tipo, const QString& motivo)
{
    // With stock control off nothing is checked either, not even whether the code is a number.
    if (!cfg.baixarEstoque) return;
    servico.Movimentar(
        movimentoBaixa(CodigoProduto(codigo), codigoKit, quantidade, retirar, documento, data, tipo, motivo));
}

namespace {

// Size or colour 0 stands for none and matches cells where the column is NULL, through COALESCE.
// When no cell matches, the update changes nothing and raises no error. Size comes before colour
// here, while entradaGrade takes colour first; both are plain ints, so the compiler does not
// notice a swap.
Instrucao baixaGrade(const QString& codigo, int tamanho, int cor, Decimal quantidade)
{
    exigeTexto(codigo);
    return {QStringLiteral("UPDATE produto_grade SET qtd = COALESCE(qtd, 0) - $1::numeric WHERE codigo_produto = "
                           "$2::bigint AND COALESCE(codigo_tamanho, 0) = $3::integer AND "
                           "COALESCE(codigo_cor, 0) = $4::integer"),
            {quantidade.toShortString(), QString::number(CodigoProduto(codigo)), QString::number(tamanho),
             QString::number(cor)}};
}

// The batch is found by its key and its product together, so a key belonging to another product
// changes nothing.
Instrucao baixaLote(const QString& codigo, int lote, Decimal quantidade)
{
    return {QStringLiteral("UPDATE produto_lote SET qtd = COALESCE(qtd, 0) - $1::numeric WHERE codigo_produto = "
                           "$2::bigint AND pk = $3::integer"),
            {quantidade.toShortString(), QString::number(CodigoProduto(codigo)), QString::number(lote)}};
}

}  // namespace

// Takes no Configuracao, so whether stock control is on is for the caller to decide before
// calling. The same holds for BaixaEstoqueProdutoLote.
void BaixaEstoqueProdutoGrade(QSqlDatabase db, const QString& codigo, int tamanho, int cor, Decimal quantidade)
{
    const Instrucao i = baixaGrade(codigo, tamanho, cor, quantidade);
    pgdireto::Executa(db, i.sql, i.parametros);
}

void BaixaEstoqueProdutoLote(QSqlDatabase db, const QString& codigo, int lote, Decimal quantidade)
{
    const Instrucao i = baixaLote(codigo, lote, quantidade);
    pgdireto::Executa(db, i.sql, i.parametros);
}

// Refuses fractions for units sold whole. With UN, 2 passes and 1.5 alerts the user and returns
// false; with KG, 1.5 passes. The search is case sensitive, so a unit typed as "un" is not found
// in the list and is accepted.
bool ValidaQtdUnidadeMedida(const Configuracao& cfg, const QString& unidade, Decimal quantidade,
                            platform::Interlocutor& quem)
{
    if (!cfg.validarQtdUnidadeMedida) return true;
    // A plain search in the list text, as the units have always been matched.
    if (unidade.isEmpty() || !QStringLiteral("UN,PC,CX,PCT,PAR").contains(unidade)) return true;
    const bool inteira = quantidade.truncateTo(0) == quantidade;
    // A whole number outside the 32-bit range is refused too, with the same message: 3000000000 UN
    // does not pass.
    const bool cabe = quantidade >= Decimal::fromInt(INT32_MIN) && quantidade <= Decimal::fromInt(INT32_MAX);
    if (inteira && cabe) return true;
    quem.alerta(QStringLiteral("Quantidade não permitida para unidade de medida do produto selecionado, verifique."));
    return false;
}

namespace {

// Adds to a cell, or creates it when none exists and `criar` is true; with `criar` false and no
// cell, nothing happens. Should several cells match, the one with the lowest pk receives the
// quantity. A colour or size of 0 is inserted as NULL and searched through COALESCE, so the next
// entry finds the row this one made.
Instrucao entradaGrade(qint64 codigo, int cor, int tamanho, Decimal quantidade, bool criar)
{
    return {QStringLiteral("WITH u AS (UPDATE produto_grade SET qtd = COALESCE(qtd, 0) + $4::numeric WHERE pk = (SELECT "
                           "min(pk) FROM produto_grade WHERE codigo_produto = $1::bigint AND COALESCE(codigo_cor, 0) = "
                           "$2::integer AND COALESCE(codigo_tamanho, 0) = $3::integer) RETURNING pk) INSERT INTO "
                           "produto_grade (codigo_produto, codigo_cor, codigo_tamanho, qtd) SELECT $1::bigint, "
                           "NULLIF($2::integer, 0), NULLIF($3::integer, 0), $4::numeric WHERE $5::boolean AND NOT EXISTS "
                           "(SELECT 1 FROM u)"),
            {QString::number(codigo), QString::number(cor), QString::number(tamanho), quantidade.toShortString(),
             criar ? QStringLiteral("true") : QStringLiteral("false")}};
}

// Works as entradaGrade does, with the batch name as key. For a batch that already exists just the
// quantity grows; its expiry date and transport guide stay as first recorded.
Instrucao entradaLote(qint64 codigo, const QString& lote, const QDate& validade, Decimal quantidade,
                      const QString& guiaTrafego, bool criar)
{
    return {QStringLiteral("WITH u AS (UPDATE produto_lote SET qtd = COALESCE(qtd, 0) + $3::numeric WHERE pk = (SELECT "
                           "min(pk) FROM produto_lote WHERE codigo_produto = $1::bigint AND COALESCE(lote, '') = $2) "
                           "RETURNING pk) INSERT INTO produto_lote (codigo_produto, lote, validade, qtd, "
                           "guia_trafego_entrada) SELECT $1::bigint, $2, $4::date, $3::numeric, $5 WHERE $6::boolean AND "
                           "NOT EXISTS (SELECT 1 FROM u)"),
            {QString::number(codigo), lote.left(20), quantidade.toShortString(),
             validade.isValid() ? std::optional<QString>(validade.toString(Qt::ISODate)) : std::nullopt,
             texto(guiaTrafego.left(16)), criar ? QStringLiteral("true") : QStringLiteral("false")}};
}

}  // namespace

void EntradaGrade(QSqlDatabase db, qint64 codigo, int cor, int tamanho, Decimal quantidade, bool criar)
{
    const Instrucao i = entradaGrade(codigo, cor, tamanho, quantidade, criar);
    pgdireto::ExecutaPreparado(db, i.sql, i.parametros);
}

void EntradaLote(QSqlDatabase db, qint64 codigo, const QString& lote, const QDate& validade, Decimal quantidade,
                 const QString& guiaTrafego, bool criar)
{
    const Instrucao i = entradaLote(codigo, lote, validade, quantidade, guiaTrafego, criar);
    pgdireto::ExecutaPreparado(db, i.sql, i.parametros);
}

// Same statement as the overload above, but queued: it runs in the lot's order when the lot is
// sent. No callback is given, so the caller is not told whether a cell was found, created or left
// out.
void EntradaGrade(pgdireto::Lote& fila, qint64 codigo, int cor, int tamanho, Decimal quantidade, bool criar)
{
    Instrucao i = entradaGrade(codigo, cor, tamanho, quantidade, criar);
    fila.AdicionarPreparado(i.sql, std::move(i.parametros));
}

void EntradaLote(pgdireto::Lote& fila, qint64 codigo, const QString& lote, const QDate& validade, Decimal quantidade,
                 const QString& guiaTrafego, bool criar)
{
    Instrucao i = entradaLote(codigo, lote, validade, quantidade, guiaTrafego, criar);
    fila.AdicionarPreparado(i.sql, std::move(i.parametros));
}

namespace {

// The audit copy's select list over the updated row `u`, its stock replaced by `estoque` (the
// stock as each move of a product left it).
QString colunasAuditoriaDoMovimento(const QString& cols, const QString& estoque)
{
    // Rebuilds the list in the same order so that it lines up with the insert's columns:
    // codigo,nome,estoque becomes u.codigo,u.nome,s.qvr_nova. The stock must be replaced because u
    // holds the final stock after all moves of the product, while each audit copy shows the stock
    // after its own move.
    QStringList r;
    for (const QString& c : cols.split(QLatin1Char(','))) {
        const QString nome = c.trimmed();
        r << (nome == QLatin1String("estoque") ? estoque : QStringLiteral("u.") + nome);
    }
    return r.join(QLatin1Char(','));
}

}  // namespace

namespace {

// The values a list's statement takes, each kept in its slot; the statement's text numbers them
// in the order its shape asked for them.
enum SlotLista {
    // The order is shared with the `valores` array in instrucaoLista, which is filled by position.
    // A new slot has to be added at the same place in both, ahead of kSlotsLista, which serves as
    // the count.
    sCodigos, sAplicados, sDeslocamentos, sMotivos, sTipos, sKits, sDia, sUsuario, sCupom, sFormulario, sIdUsuario,
    sGCodigos, sGTamanhos, sGCores, sGQtds, sLCodigos, sLPks, sLQtds, kSlotsLista
};

// The statement of one shape of list (which of products, grid cells and batches it moves) over the
// audit copy's columns `cols`, and the slot of each of its parameters ($1, $2, ... in order).
struct FormaLista {
    // Kept beside the text so that formaLista can tell when a cached statement was built for a
    // different column list.
    QString cols;
    QString sql;
    // ordem[0] is the slot sent as $1, ordem[1] the one sent as $2, and so on.
    std::vector<int> ordem;
};

// The refusal of a list whose product is missing, when the server makes it (funcoes::SqlRecusa).
const QString kRecusaProduto = QStringLiteral("produto");

FormaLista montarFormaLista(const QString& cols, bool produtos, bool grade, bool lotes, bool recusaNoServidor)
{
    // One statement for every move: each product row locked in code order and moved once by the sum
    // of its moves; one history row and one audit copy per move, each with the stock as that move
    // left it (the stock after less what the later moves of the product applied), so a product
    // listed twice chains its rows as moving it twice would; then the grid cells and the batches,
    // each locked in key order and moved once by what the list takes of it. Only the parts the list
    // has are in the statement (each shape prepared once per connection), so a sale without cells
    // never reads the grid table.
    FormaLista f;
    f.cols = cols;
    // Hands out the next parameter number and records which slot fills it: the first call for
    // sCodigos gives $1::bigint[]. C++ does not fix the order in which the arguments of one arg()
    // call are evaluated, so the numbers may not follow the text; that does no harm, since each
    // call returns the very number it recorded.
    const auto par = [&f](int slot, const char* tipo) {
        f.ordem.push_back(slot);
        return QStringLiteral("$%1::%2").arg(f.ordem.size()).arg(QLatin1String(tipo));
    };
    QStringList partes;
    // Without products there is nothing to be missing, but the statement still needs a final
    // SELECT. The NULL reads as "all found" in conferirLista.
    QString fim = QStringLiteral("SELECT NULL::bigint");
    if (produtos) {
        // The arrays are unnested side by side, so they must have the same length. WITH ORDINALITY
        // numbers the moves in `ord`, which gives the order for chaining the stocks and for
        // writing the history.
        const QString m = QStringLiteral("m AS (SELECT * FROM unnest(%1, %2, %3, %4, %5, %6) WITH ORDINALITY AS m(codigo, "
                                         "aplicado, deslocamento, motivo, tipo, kit, ord))")
                              .arg(par(sCodigos, "bigint[]"), par(sAplicados, "numeric[]"),
                                   par(sDeslocamentos, "numeric[]"), par(sMotivos, "text[]"), par(sTipos, "text[]"),
                                   par(sKits, "bigint[]"));
        const QString dia = par(sDia, "date");
        const QString usuario = par(sUsuario, "text");
        const QString cupom = par(sCupom, "integer");
        const QString formulario = par(sFormulario, "text");
        const QString idUsuario = par(sIdUsuario, "integer");
        // The moves are summed in t first, because an UPDATE joined to several rows for one
        // product would apply just one of them. Stock 10 with moves -2 and -3 ends at 5 in u. In s
        // the first move gets 5 less the later -3, that is 8, and the second gets 5. With offsets
        // 2 and 3 the history reads 10 to 8, then 8 to 5. Joining l makes the update wait until
        // the rows are locked in code order.
        partes << m << QStringLiteral("t AS (SELECT codigo, sum(aplicado) AS aplicado FROM m GROUP BY codigo)")
               << QStringLiteral("l AS MATERIALIZED (SELECT p.codigo FROM produtos p WHERE p.codigo IN (SELECT codigo "
                                 "FROM t) ORDER BY p.codigo FOR UPDATE)")
               << QStringLiteral("u AS (UPDATE produtos p SET estoque = COALESCE(p.estoque, 0) + t.aplicado, ultima_saida "
                                 "= COALESCE(%1, p.ultima_saida) FROM t, l WHERE p.codigo = t.codigo AND l.codigo = "
                                 "t.codigo RETURNING p.*)")
                      .arg(dia)
               << QStringLiteral("s AS (SELECT m.*, COALESCE(u.estoque, 0) - COALESCE(sum(m.aplicado) OVER (PARTITION BY "
                                 "m.codigo ORDER BY m.ord ROWS BETWEEN 1 FOLLOWING AND UNBOUNDED FOLLOWING), 0) AS "
                                 "qvr_nova FROM m JOIN u ON u.codigo = m.codigo)")
               << QStringLiteral("h AS (INSERT INTO produtos_estoque (codigo_produto, nome_produto, un, data, qtd_antiga, "
                                 "qtd_nova, motivo, nome_usuario, cupom, tipo, codigo_kit, justificativa) SELECT u.codigo, "
                                 "u.nome, u.un, current_date, s.qvr_nova + s.deslocamento, s.qvr_nova, left(s.motivo, 100), "
                                 "left(%1, 30), %2, COALESCE(s.tipo, 'P'), s.kit, NULL FROM s JOIN u ON u.codigo = s.codigo "
                                 "ORDER BY s.ord)")
                      .arg(usuario, cupom)
               << QStringLiteral("a AS (INSERT INTO tab_produtos_audit (%1, data_audit, acao_audit, detalhe_audit, "
                                 "form_audit, id_usuario_audit) SELECT %2, now(), 'U', left(COALESCE(s.motivo, ''), 250), "
                                 "left(COALESCE(%3, ''), 100), %4 FROM s JOIN u ON u.codigo = s.codigo ORDER BY s.ord)")
                      .arg(cols, colunasAuditoriaDoMovimento(cols, QStringLiteral("s.qvr_nova")), formulario, idUsuario);
        // Answers with the lowest listed code that was not updated, or NULL when all were found:
        // with 7 and 9 missing it gives 7. By then the statement has already moved the products it
        // did find, so undoing them rests with the caller's transaction.
        fim = QStringLiteral("SELECT min(t.codigo) FROM t WHERE NOT EXISTS (SELECT 1 FROM u WHERE u.codigo = t.codigo)");
        // the lowest code no product has fails the statement itself, so that nothing queued after
        // it in the trip runs
        if (recusaNoServidor)
            fim = QStringLiteral("SELECT CASE WHEN min(t.codigo) IS NOT NULL THEN %1 END FROM t WHERE NOT EXISTS (SELECT 1 "
                                 "FROM u WHERE u.codigo = t.codigo)")
                      .arg(funcoes::SqlRecusa(kRecusaProduto, QStringLiteral("min(t.codigo)")));
    }
    // Quantities for the same cell are added up first, for the same reason as with the products:
    // the update takes one row per cell. A cell that does not exist is left out without an error,
    // as in baixaGrade.
    if (grade)
        partes << QStringLiteral("gm AS (SELECT cod, tam, cor, sum(qtd) AS qtd FROM unnest(%1, %2, %3, %4) AS x(cod, tam, "
                                 "cor, qtd) GROUP BY cod, tam, cor)")
                      .arg(par(sGCodigos, "bigint[]"), par(sGTamanhos, "integer[]"), par(sGCores, "integer[]"),
                           par(sGQtds, "numeric[]"))
               << QStringLiteral("gl AS MATERIALIZED (SELECT g.pk FROM produto_grade g JOIN gm ON g.codigo_produto = gm.cod "
                                 "AND COALESCE(g.codigo_tamanho, 0) = gm.tam AND COALESCE(g.codigo_cor, 0) = gm.cor ORDER "
                                 "BY g.codigo_produto, COALESCE(g.codigo_tamanho, 0), COALESCE(g.codigo_cor, 0), g.pk FOR "
                                 "UPDATE OF g)")
               << QStringLiteral("gu AS (UPDATE produto_grade g SET qtd = COALESCE(g.qtd, 0) - gm.qtd FROM gm, gl WHERE "
                                 "gl.pk = g.pk AND g.codigo_produto = gm.cod AND COALESCE(g.codigo_tamanho, 0) = gm.tam AND "
                                 "COALESCE(g.codigo_cor, 0) = gm.cor)");
    // The batch part follows the pattern of the grid: sum per key, lock in key order, then
    // subtract once.
    if (lotes)
        partes << QStringLiteral("lm AS (SELECT cod, pk, sum(qtd) AS qtd FROM unnest(%1, %2, %3) AS x(cod, pk, qtd) GROUP "
                                 "BY cod, pk)")
                      .arg(par(sLCodigos, "bigint[]"), par(sLPks, "integer[]"), par(sLQtds, "numeric[]"))
               << QStringLiteral("ll AS MATERIALIZED (SELECT o.pk FROM produto_lote o JOIN lm ON o.codigo_produto = lm.cod "
                                 "AND o.pk = lm.pk ORDER BY o.codigo_produto, o.pk FOR UPDATE OF o)")
               << QStringLiteral("lu AS (UPDATE produto_lote o SET qtd = COALESCE(o.qtd, 0) - lm.qtd FROM lm, ll WHERE "
                                 "ll.pk = o.pk AND o.codigo_produto = lm.cod AND o.pk = lm.pk)");
    // At least one of the three parts must be asked for, or WITH would have nothing after it.
    // instrucaoLista makes sure of this by returning early for an empty list.
    f.sql = QStringLiteral("WITH ") + partes.join(QStringLiteral(", ")) + QLatin1Char(' ') + fim;
    return f;
}

// Each shape's statement is made once per connection and audit columns, as its text only depends
// on them: a posting only fills the values.
std::mutex g_formasMutex;
QHash<QString, FormaLista> g_formasLista;  // by connection name and shape

FormaLista formaLista(QSqlDatabase db, bool produtos, bool grade, bool lotes, bool recusaNoServidor)
{
    // A list without product moves does not need the audit columns, so it works without reading
    // them.
    const QString cols = produtos ? colunasAuditoria(db) : QString();
    // The last character packs the four choices into one sign, from '0' for 0 to '?' for 15.
    // Products and batches without the server's refusal give 4 + 1, so the key ends in /5.
    const QString chave = db.connectionName() + QLatin1Char('/') +
                          QChar(u'0' + (recusaNoServidor ? 8 : 0) + (produtos ? 4 : 0) + (grade ? 2 : 0) + (lotes ? 1 : 0));
    {
        std::lock_guard<std::mutex> lock(g_formasMutex);
        const auto it = g_formasLista.constFind(chave);
        // A cached text built for other audit columns is not used but rebuilt and replaced below.
        if (it != g_formasLista.constEnd() && it->cols == cols) return *it;
    }
    FormaLista f = montarFormaLista(cols, produtos, grade, lotes, recusaNoServidor);
    std::lock_guard<std::mutex> lock(g_formasMutex);
    g_formasLista.insert(chave, f);
    return f;
}

// An array's text as the server reads it ({a,b,...}), its elements appended one by one.
class Arranjo {
public:
    // Room for `elementos` of about `largura` characters, so that a long list is not copied as it grows.
    void reservar(size_t elementos, qsizetype largura) { m_texto.reserve(qsizetype(elementos) * (largura + 1) + 2); }
    // The first element writes the opening brace and each later one a comma. Elements are appended
    // as they are, so text must already be quoted by the caller, while numbers need no quoting.
    void operator<<(const QString& elemento)
    {
        m_texto += m_vazio ? u'{' : u',';
        m_texto += elemento;
        m_vazio = false;
    }
    bool vazio() const { return m_vazio; }
    // The array's text, closed once: the list is not appended to after it.
    QString texto()
    {
        if (m_vazio) return QStringLiteral("{}");
        m_texto += u'}';
        // Moves the text out, so this may be called once per array. m_vazio is not touched, so
        // vazio() still tells whether elements were added.
        return std::move(m_texto);
    }

private:
    QString m_texto;
    bool m_vazio = true;
};

// The one statement of a posting's list and its parameters; none when the list moves nothing.
std::optional<Instrucao> instrucaoLista(ServicoEstoque& servico, const Configuracao& cfg, int documento,
                                         const QDate& data, std::vector<ItemBaixa> itens, bool recusaNoServidor = false)
{
    // Pairs of product code and position in `itens`. Each code is converted here, before any text
    // is built, so one invalid code raises EEstoque with nothing queued, even when stock control
    // is off.
    std::vector<std::pair<qint64, size_t>> ordem;
    ordem.reserve(itens.size());
    for (size_t i = 0; i < itens.size(); ++i) ordem.emplace_back(CodigoProduto(itens[i].codigo), i);
    // Sorts by code alone and must be stable: codes 9, 4, 9 become 4, 9, 9 with the two nines in
    // listed order. The stock chained through the history rows depends on that order.
    std::stable_sort(ordem.begin(), ordem.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The moves in the order the history takes them: by product, then as listed.
    Arranjo codigos, aplicados, deslocamentos, motivos, tipos, kits;
    Arranjo gCodigos, gTamanhos, gCores, gQtds, lCodigos, lPks, lQtds;
    // Text array elements quoted, so that commas, quotes and blanks travel as typed.
    const auto elem = [](const QString& t) {
        QString e = t;
        // Backslashes are doubled first; done after the quotes, the step would also double the
        // backslashes just added for them. The surrounding quotes also make a reason typed as NULL
        // arrive as text and not as a null.
        e.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return u'"' + e + u'"';
    };
    if (cfg.baixarEstoque) {
        // Just a guess at the room needed, from the first item's reason plus quotes and a spare
        // character. Longer reasons still fit, as the string grows when it must.
        const qsizetype motivo = itens.empty() ? 0 : itens.front().motivo.size() + 3;
        codigos.reservar(itens.size(), 8);
        aplicados.reservar(itens.size(), 8);
        deslocamentos.reservar(itens.size(), 8);
        motivos.reservar(itens.size(), motivo);
        tipos.reservar(itens.size(), 3);
        kits.reservar(itens.size(), 1);
    }
    // the same text for each move of the list that repeats the one before (a posting's reason and kind)
    QString motivoAnterior, motivoTexto, tipoAnterior, tipoTexto;
    // Forces both texts to be built for the first move. Without it, a first reason or kind that is
    // null would equal the empty "previous" one, and an empty element would go into the array,
    // which the server cannot read.
    bool primeiro = true;
    for (const auto& [codigo, i] : ordem) {
        const ItemBaixa& it = itens[i];
        if (cfg.baixarEstoque) {
            const Movimento m = movimentoBaixa(codigo, it.codigoKit, it.quantidade, it.retirar, documento, data, it.tipo,
                                               it.motivo);
            // The same two cases as in relativo(): an amount already taken is applied as 0 and
            // shows just in the offset.
            const Decimal delta = QuantidadeEstoque(m.variacao);
            codigos << QString::number(codigo);
            aplicados << (m.jaRetirado ? Decimal() : delta).toShortString();
            deslocamentos << (m.jaRetirado ? QuantidadeEstoque(*m.jaRetirado) : -delta).toShortString();
            // isNull is compared separately because Qt treats a null and an empty string as equal,
            // while here the null one is sent as NULL and the empty one as an empty text.
            if (primeiro || m.motivo.isNull() != motivoAnterior.isNull() || m.motivo != motivoAnterior) {
                motivoAnterior = m.motivo;
                motivoTexto = m.motivo.isNull() ? QStringLiteral("NULL") : elem(m.motivo);
            }
            if (primeiro || m.tipo != tipoAnterior) {
                tipoAnterior = m.tipo;
                tipoTexto = m.tipo.isEmpty() ? QStringLiteral("NULL") : elem(m.tipo);
            }
            primeiro = false;
            motivos << motivoTexto;
            tipos << tipoTexto;
            kits << QString::number(m.codigoKit.value_or(0));
        }
        // Cells and batches sit outside the stock control test above, so they are lowered even
        // when product stock is not moved.
        for (const CelulaGrade& c : it.grade) {
            gCodigos << QString::number(codigo);
            gTamanhos << QString::number(c.tamanho);
            gCores << QString::number(c.cor);
            gQtds << c.quantidade.toShortString();
        }
        for (const LoteBaixa& l : it.lotes) {
            lCodigos << QString::number(codigo);
            lPks << QString::number(l.pk);
            lQtds << l.quantidade.toShortString();
        }
    }
    // Nothing to move: the callers queue no statement in this case.
    if (codigos.vazio() && gCodigos.vazio() && lCodigos.vazio()) return std::nullopt;
    const Sessao& sessao = servico.SessaoAtual();
    const FormaLista forma =
        formaLista(servico.Banco(), !codigos.vazio(), !gCodigos.vazio(), !lCodigos.vazio(), recusaNoServidor);
    // In the order of SlotLista. All slots are filled, also those the shape does not use, where
    // the arrays are just {}. An invalid date becomes NULL, which leaves the product's last sale
    // date as it was.
    std::optional<QString> valores[kSlotsLista] = {
        codigos.texto(), aplicados.texto(), deslocamentos.texto(), motivos.texto(), tipos.texto(), kits.texto(),
        data.isValid() ? std::optional<QString>(data.toString(Qt::ISODate)) : std::nullopt, texto(sessao.usuario),
        QString::number(documento), texto(sessao.formulario), QString::number(sessao.idUsuario), gCodigos.texto(),
        gTamanhos.texto(), gCores.texto(), gQtds.texto(), lCodigos.texto(), lPks.texto(), lQtds.texto()};
    Instrucao i;
    i.sql = forma.sql;
    i.parametros.reserve(forma.ordem.size());
    // Moving the value out is possible because montarFormaLista asks for each slot at most once
    // per statement; a slot used for two parameters would arrive empty the second time.
    for (int slot : forma.ordem) i.parametros.push_back(std::move(valores[slot]));
    return i;
}

// Gives the same message whether the missing product was noticed in the answer or refused by the
// server, so the user sees no difference between the two ways.
[[noreturn]] void produtoNaoEncontrado(const QString& codigo)
{
    throw EEstoque(
        QStringLiteral("Produto %1 não encontrado no cadastro: o estoque não pode ser movimentado.").arg(codigo));
}

// The statement's answer: the lowest code no product has, if any.
void conferirLista(const pgdireto::Resultado& r)
{
    // No row or a NULL means that each product was found. This runs when the lot reads the answer,
    // after the statement has finished.
    if (!r.vazio() && r.linhas[0][0]) produtoNaoEncontrado(*r.linhas[0][0]);
}

}  // namespace

// Queues the list so that a missing product fails the statement on the server, which keeps what
// was queued after it from running. The failure reaches the caller as a database error when the
// lot is sent, and RecusarSeDoEstoque turns it into the usual EEstoque.
void BaixaEstoqueListaRecusandoNoServidor(ServicoEstoque& servico, const Configuracao& cfg, int documento,
                                          const QDate& data, std::vector<ItemBaixa> itens, pgdireto::Lote& lote)
{
    std::optional<Instrucao> i = instrucaoLista(servico, cfg, documento, data, std::move(itens), true);
    if (i) lote.AdicionarPreparado(i->sql, std::move(i->parametros));
}

// To be called with the error caught around the sending of the lot. It throws for a missing
// product and returns normally for any other error, so the caller must go on handling that one
// itself.
void RecusarSeDoEstoque(const EDatabaseError& e)
{
    const auto recusa = funcoes::RecusaDoServidor(e);
    if (recusa && recusa->first == kRecusaProduto) produtoNaoEncontrado(recusa->second);
}

void BaixaEstoqueLista(ServicoEstoque& servico, const Configuracao& cfg, int documento, const QDate& data,
                       std::vector<ItemBaixa> itens)
{
    // through a lot, so that even its first run on a connection, which prepares it, is one trip
    pgdireto::Lote lote(servico.Banco());
    BaixaEstoqueLista(servico, cfg, documento, data, std::move(itens), lote);
    // The missing product, if there is one, raises EEstoque from here, when the answer reaches
    // conferirLista.
    lote.Enviar();
}

// Queues at most one statement for the whole list. The check on missing products is done by the
// callback, so statements queued behind this one may already have run when it throws;
// BaixaEstoqueListaRecusandoNoServidor is the variant that stops them.
void BaixaEstoqueLista(ServicoEstoque& servico, const Configuracao& cfg, int documento, const QDate& data,
                       std::vector<ItemBaixa> itens, pgdireto::Lote& lote)
{
    std::optional<Instrucao> i = instrucaoLista(servico, cfg, documento, data, std::move(itens));
    if (i) lote.AdicionarPreparado(i->sql, std::move(i->parametros), conferirLista);
}

int ZerarEstoque(QSqlDatabase db, const QString& usuario, const QString& gerente, int idUsuario)
{
    // Done before the transaction opens, because the constructor used inside it skips this step.
    ServicoEstoque::PrepararAuditoria(db);
    int n = 0;
    funcoes::EmTransacao(db, [&] {
        // Reset inside the body, so that a body run more than once returns the count of its last
        // run.
        n = 0;
        ServicoEstoque servico(db, {usuario, idUsuario, QStringLiteral("FrmMenu")});
        // Rows locked in code order, as every posting locks them.
        const pgdireto::Resultado r = pgdireto::Executa(
            db, QStringLiteral("SELECT codigo, COALESCE(estoque, 0) FROM produtos WHERE COALESCE(estoque, 0) <> 0 ORDER "
                               "BY codigo FOR UPDATE"));
        // The rows stay locked from the read above to the end of the transaction, so no sale can
        // change a stock between that read and Definir's own check. Products already at zero are
        // not in the result and get no history row.
        for (const auto& l : r.linhas) {
            const qint64 codigo = l[0].value_or(QString()).toLongLong();
            // Called while the row still has its old stock. Definir then adds its own audit copy,
            // which shows the stock at zero.
            funcoes::AuditTabelas(QStringLiteral("produtos"), QStringLiteral("codigo"), codigo, QStringLiteral("FrmMenu"),
                                  QStringLiteral("Zerar Estoque Produtos"), QStringLiteral("U"), db, idUsuario);
            servico.Definir(codigo, lerDecimal(l[1]), Decimal(), QStringLiteral("ZERAR ESTOQUE PRODUTOS"));
            ++n;
        }
        // Written in the same transaction as the stocks, so the log entry and the zeroing stand or
        // fall together. It is written even when there was no stock to clear.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO LOGS_GERENTE (data, hora, usuario, gerente, formulario, acao) VALUES "
                                           "(current_date, localtime, :pU, :pG, 'Menu Principal', 'Zerar Estoque Produtos')"),
                            {{QStringLiteral(":pU"), usuario}, {QStringLiteral(":pG"), gerente}}, db);
    });
    return n;
}

}  // namespace UFuncoesProdutos
