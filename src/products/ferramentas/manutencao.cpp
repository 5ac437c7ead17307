/*
 * Turns one typed grid cell into an UPDATE of produtos, and builds the reads around that grid:
 * pages of products, the stock history and three look-up configurations. AlterarCelula takes two
 * paths: the stock goes through the service's Definir, while other columns are read under a row
 * lock, passed through the price rule where it applies, checked against the column limits and
 * written in one statement. Problems reach the caller either as an aviso in the result or as an
 * exception. No changeable state is kept between calls; the connection comes in as an argument or
 * from the stock service.
 */
#include "products/ferramentas/manutencao.h"

#include "products/cadastro.h"
#include "shell/funcoes_sql.h"
#include "shell/limites_colunas.h"

#include <QSqlQuery>

#include <array>
#include <map>

namespace ferramentas {

namespace {

struct ColunaManutencaoNome {
    ColunaManutencao coluna;
    const char* nome;
};
// NomeColuna and ColunaPorNome both scan this table, so the two directions cannot disagree. The
// names are concatenated into the UPDATE text and must therefore be real column names of produtos.
// A field missing here also becomes read-only in the grid, because the model asks ColunaPorNome
// whether a cell can be edited.
constexpr std::array<ColunaManutencaoNome, 11> kColunasManutencao{{
    {ColunaManutencao::Nome, "nome"},
    {ColunaManutencao::Un, "un"},
    {ColunaManutencao::Custo, "custo"},
    {ColunaManutencao::Ml, "ml"},
    {ColunaManutencao::PrecoVista, "preco_vista"},
    {ColunaManutencao::Juros, "juros"},
    {ColunaManutencao::PrecoPrazo, "preco_prazo"},
    {ColunaManutencao::Aliquota, "aliquota"},
    {ColunaManutencao::Estoque, "estoque"},
    {ColunaManutencao::PontoPedido, "ponto_pedido"},
    {ColunaManutencao::CodigoFornecedor, "codigo_fornecedor"},
}};

const Decimal kCemManutencao = Decimal::fromInt(100);

// The margin of the grid: 0 when the cash price rounds to 0 or the cost is 0.
Decimal margemManutencao(const precos::Precos& p)
{
    // The cash price is rounded before the test, so 0.004 already counts as zero. The cost is
    // tested unrounded, which is what keeps the division below from a zero divisor.
    if (precos::R2(p.precoVista).isZero() || p.custo.isZero()) return Decimal();
    // Rounding happens once, on the finished figure: cost 8 and cash price 10 give 10 * 100 / 8 -
    // 100 = 25.
    return precos::R2(p.precoVista * kCemManutencao / p.custo - kCemManutencao);
}

// The surcharge is a percentage of the cash price added on top of it: juros 5 over 200 gives 5 *
// 200 / 100 + 200 = 210.
Decimal prazoManutencao(const precos::Precos& p) { return precos::R2(p.juros * p.precoVista / kCemManutencao + p.precoVista); }

// Unreadable text leaves by exception, so no caller goes on to write a zero the user did not type.
Decimal numeroManutencao(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return Decimal();
    bool ok = false;
    const Decimal d = Decimal::fromString(t, &ok);
    if (!ok) throw EManutencao(QStringLiteral("Valor inválido: \"%1\".").arg(t));
    return d;
}

// A NULL price counts as 0, so a product with unset prices still goes through the rule. The select
// casts its columns to text, and the digits are parsed from that text with no double in between.
Decimal decimalManutencao(const QVariant& v) { return v.isNull() ? Decimal() : Decimal::fromString(v.toString()); }

// Figures are bound as text and cast back to NUMERIC in the UPDATE, so no binary floating point
// comes between the Decimal and the server.
QVariant textoNumericoManutencao(Decimal d) { return d.toString(); }

// The first figure or text its product column cannot hold (a barcode typed into a price, the stock
// or the unit, the price a margin makes of the cost), told naming the field by the grid's caption;
// empty when all fit.
QString foraDaColunaManutencao(QSqlDatabase db, const std::vector<std::pair<QString, QVariant>>& gravados)
{
    // Columns absent from this map are skipped by the loop below: aliquota, codigo_fornecedor and
    // nome_fornecedor hold a value confirmed by a look-up, or NULL.
    static const std::map<QString, const char*> kRotulos{
        {QStringLiteral("nome"), "Nome"},           {QStringLiteral("un"), "UN"},
        {QStringLiteral("custo"), "Custo"},         {QStringLiteral("ml"), "% ML"},
        {QStringLiteral("preco_vista"), "Preço Vista"}, {QStringLiteral("juros"), "Juros"},
        {QStringLiteral("preco_prazo"), "Preço Prazo"}, {QStringLiteral("estoque"), "Estoque"},
        {QStringLiteral("ponto_pedido"), "Ponto Pedido"}};
    for (const auto& [coluna, valor] : gravados) {
        const auto it = kRotulos.find(coluna);
        if (it == kRotulos.end()) continue;
        const QString recusa =
            funcoes::ConferirLimite(funcoes::LimiteDe(db, QStringLiteral("produtos"), coluna), valor, QString::fromUtf8(it->second));
        if (!recusa.isEmpty()) return recusa;
    }
    return {};
}

}  // namespace

QString NomeColuna(ColunaManutencao c)
{
    for (const auto& r : kColunasManutencao)
        if (r.coluna == c) return QLatin1String(r.nome);
    // Every enumerator has an entry at present; one added without an entry would end up here and
    // put an empty column name into the UPDATE.
    return {};
}

std::optional<ColunaManutencao> ColunaPorNome(const QString& nome)
{
    // Case is ignored, so "CUSTO" finds Custo. Fields the grid merely shows, such as codigo or
    // ultima_entrada, fall through to nullopt.
    for (const auto& r : kColunasManutencao)
        if (nome.compare(QLatin1String(r.nome), Qt::CaseInsensitive) == 0) return r.coluna;
    return std::nullopt;
}

// Works on its own copy of the row, so the caller's figures stay as they were. Which figure gives
// way depends on the one edited: cost and margin drive the prices, the cash price and surcharge
// drive the margin and term price, and the term price drives the surcharge.
EfeitoPreco RegraPrecoManutencao(precos::Precos p, ColunaManutencao editada)
{
    EfeitoPreco e;
    e.colunas.push_back(editada);
    switch (editada) {
    case ColunaManutencao::Custo:
    case ColunaManutencao::Ml:
        // The margin is kept and the price moves: cost 50 with ml 20 gives 50 * 20 / 100 + 50 =
        // 60. The term price has to follow this line because it is computed from the new cash
        // price; with juros 10 it becomes 66.
        p.precoVista = precos::R2(p.custo * p.ml / kCemManutencao + p.custo);
        p.precoPrazo = prazoManutencao(p);
        e.colunas.push_back(ColunaManutencao::PrecoVista);
        e.colunas.push_back(ColunaManutencao::PrecoPrazo);
        break;
    case ColunaManutencao::PrecoVista:
    case ColunaManutencao::Juros:
        // The cost is kept and the margin follows the price: cost 50 and cash price 75 give ml 50.
        // An edited surcharge takes this branch too, so it also rewrites ml from the stored cost
        // and price.
        p.ml = margemManutencao(p);
        p.precoPrazo = prazoManutencao(p);
        e.colunas.push_back(ColunaManutencao::Ml);
        e.colunas.push_back(ColunaManutencao::PrecoPrazo);
        break;
    case ColunaManutencao::PrecoPrazo:
        // The typed term price and the cash price both stand; the surcharge is solved back from
        // the two.
        p.juros = precos::Juros(p.precoPrazo, p.precoVista);
        e.colunas.push_back(ColunaManutencao::Juros);
        break;
    default:
        break;
    }
    e.precos = p;
    return e;
}

namespace {

// The default of 0 is not reached from AlterarCelula, which passes just the columns listed by the
// price rule, and those are all among the five cases here.
Decimal precoDaColunaManutencao(const precos::Precos& p, ColunaManutencao c)
{
    switch (c) {
    case ColunaManutencao::Custo: return p.custo;
    case ColunaManutencao::Ml: return p.ml;
    case ColunaManutencao::PrecoVista: return p.precoVista;
    case ColunaManutencao::Juros: return p.juros;
    case ColunaManutencao::PrecoPrazo: return p.precoPrazo;
    default: return Decimal();
    }
}

void definirPrecoManutencao(precos::Precos& p, ColunaManutencao c, Decimal v)
{
    switch (c) {
    case ColunaManutencao::Custo: p.custo = v; break;
    case ColunaManutencao::Ml: p.ml = v; break;
    case ColunaManutencao::PrecoVista: p.precoVista = v; break;
    case ColunaManutencao::Juros: p.juros = v; break;
    case ColunaManutencao::PrecoPrazo: p.precoPrazo = v; break;
    default: break;
    }
}

// Writes the named columns of one product (the names come from the grid's own table above).
void gravarColunasManutencao(QSqlDatabase db, qint64 codigo, const std::vector<std::pair<QString, QVariant>>& valores)
{
    QStringList sets;
    funcoes::Parametros ps;
    int i = 0;
    for (const auto& [nome, valor] : valores) {
        // Placeholders are numbered by position, so the three columns of a cost edit become :pV0,
        // :pV1 and :pV2 and cannot clash with :wCOD.
        const QString p = QStringLiteral(":pV%1").arg(i++);
        // Chosen by exclusion: a column not named here is taken for a figure and its text is cast.
        // A new text column has to join this list, or the server would try to read its text as a
        // number. codigo_fornecedor is bound as an integer and needs no cast.
        const bool numerica = nome != QLatin1String("nome") && nome != QLatin1String("un") &&
                              nome != QLatin1String("aliquota") && nome != QLatin1String("nome_fornecedor") &&
                              nome != QLatin1String("codigo_fornecedor");
        sets << (numerica ? nome + QStringLiteral(" = CAST(") + p + QStringLiteral(" AS NUMERIC)") : nome + QStringLiteral(" = ") + p);
        ps.push_back({p, valor});
    }
    ps.push_back({QStringLiteral(":wCOD"), codigo});
    // The list must not be empty, since SET with no assignment is invalid SQL; every branch of
    // AlterarCelula that gets this far has added at least one pair.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos SET ") + sets.join(QStringLiteral(", ")) +
                            QStringLiteral(" WHERE codigo = :wCOD"),
                        ps, db);
}

}  // namespace

// The caller has to read aviso and gravados together. An aviso with an empty gravados means the
// value was refused and nothing was written; an aviso with pairs in gravados means a look-up
// missed and NULL was written.
ResultadoCelula AlterarCelula(UFuncoesProdutos::ServicoEstoque& servico, qint64 codigo, ColunaManutencao coluna,
                              const QString& valor, Decimal estoqueVisto)
{
    QSqlDatabase db = servico.Banco();
    ResultadoCelula r;
    if (coluna == ColunaManutencao::Estoque) {
        const Decimal novo = numeroManutencao(valor);
        // The limit is tested on the figure as QuantidadeEstoque returns it, the same form that is
        // handed to Definir, and before the transaction begins.
        r.aviso = foraDaColunaManutencao(db, {{QStringLiteral("estoque"), textoNumericoManutencao(UFuncoesProdutos::QuantidadeEstoque(novo))}});
        if (!r.aviso.isEmpty()) return r;
        funcoes::EmTransacao(db, [&] {
            // Both figures pass through QuantidadeEstoque, so the comparison is between like forms
            // and a difference in typed precision does not look like a stock movement. The history
            // reason is worked out from the same pair.
            const Decimal visto = UFuncoesProdutos::QuantidadeEstoque(estoqueVisto);
            const Decimal alvo = UFuncoesProdutos::QuantidadeEstoque(novo);
            servico.Definir(codigo, visto, alvo, cadastro::MotivoAlteracaoEstoque(visto, alvo));
        });
        // Filled after the transaction returns, so the stock is reported as written only once
        // Definir has gone through.
        r.gravados.push_back({QStringLiteral("estoque"), textoNumericoManutencao(UFuncoesProdutos::QuantidadeEstoque(novo))});
        return r;
    }
    funcoes::EmTransacao(db, [&] {
        // r lives outside the lambda. Starting from an empty result keeps the block repeatable,
        // since pairs left by an earlier run would otherwise join the next UPDATE.
        r = ResultadoCelula{};
        QSqlQuery q(db);
        // FOR UPDATE holds the row until the transaction ends, so no other session can change the
        // cost or prices between this read and the UPDATE derived from them.
        funcoes::Executa(q,
                         QStringLiteral("SELECT custo::text, ml::text, preco_vista::text, juros::text, preco_prazo::text "
                                        "FROM produtos WHERE codigo = :wCOD FOR UPDATE"),
                         {{QStringLiteral(":wCOD"), codigo}});
        if (!q.next()) throw EManutencao(QStringLiteral("Produto %1 não encontrado.").arg(codigo));
        precos::Precos p;
        p.custo = decimalManutencao(q.value(0));
        p.ml = decimalManutencao(q.value(1));
        p.precoVista = decimalManutencao(q.value(2));
        p.juros = decimalManutencao(q.value(3));
        p.precoPrazo = decimalManutencao(q.value(4));
        switch (coluna) {
        case ColunaManutencao::Nome:
        case ColunaManutencao::Un:
            // The stored text can differ from the typed one: "kg" is written, and returned in
            // gravados, as "KG".
            r.gravados.push_back({NomeColuna(coluna), valor.toUpper()});
            break;
        case ColunaManutencao::PontoPedido:
            r.gravados.push_back({NomeColuna(coluna), textoNumericoManutencao(numeroManutencao(valor))});
            break;
        case ColunaManutencao::Aliquota: {
            const QString t = valor.trimmed().toUpper();
            QVariant achada;
            if (!t.isEmpty()) {
                achada = funcoes::ValorSQL(QStringLiteral("select aliquota from aliquotas where aliquota = :nAliq"),
                                           {{QStringLiteral(":nAliq"), t}}, db);
                if (!achada.isValid()) r.aviso = QStringLiteral("Aliquota não Encontrada !");
            }
            // A blank and an unknown rate both write NULL, but only the unknown one sets aviso.
            // The null is given a string type so that it is still bound as text.
            r.gravados.push_back({QStringLiteral("aliquota"), achada.isValid() ? achada : QVariant(QMetaType(QMetaType::QString))});
            break;
        }
        case ColunaManutencao::CodigoFornecedor: {
            const QString t = valor.trimmed();
            QVariant nome;
            bool ok = false;
            const int cod = t.toInt(&ok);
            if (!t.isEmpty()) {
                // Letters, or a number too large for an int, leave ok false: the query is skipped
                // and the not-found message follows. A blank text skips both and clears the
                // supplier without a warning.
                if (ok)
                    nome = funcoes::ValorSQL(QStringLiteral("select  nome from fornecedores where codigo = :nCod"),
                                             {{QStringLiteral(":nCod"), cod}}, db);
                if (!nome.isValid()) r.aviso = QStringLiteral("Código não encontrado!");
            }
            const bool achou = nome.isValid();
            // Code and name are written as a pair, found or not, so this edit cannot leave one
            // supplier's name beside another's code.
            r.gravados.push_back({QStringLiteral("codigo_fornecedor"), achou ? QVariant(cod) : QVariant(QMetaType(QMetaType::Int))});
            r.gravados.push_back({QStringLiteral("nome_fornecedor"), achou ? nome : QVariant(QMetaType(QMetaType::QString))});
            break;
        }
        default: {
            // the figure typed first: one past its column (a barcode read into the term price) would
            // overflow what is worked out from it before the figures' check below
            const Decimal digitado = numeroManutencao(valor);
            if (const QString fora = foraDaColunaManutencao(db, {{NomeColuna(coluna), textoNumericoManutencao(digitado)}});
                !fora.isEmpty()) {
                r.aviso = fora;
                return;
            }
            // The typed figure must be in the row before the rule runs, because the rule reads it
            // from there. With ml 30 stored, typing 20 as the cost gives a cash price of 20 * 30 /
            // 100 + 20 = 26.
            definirPrecoManutencao(p, coluna, digitado);
            const EfeitoPreco e = RegraPrecoManutencao(p, coluna);
            for (ColunaManutencao c : e.colunas)
                r.gravados.push_back({NomeColuna(c), textoNumericoManutencao(precoDaColunaManutencao(e.precos, c))});
            break;
        }
        }
        // nothing of the cell is written when one of its figures does not fit
        if (const QString fora = foraDaColunaManutencao(db, r.gravados); !fora.isEmpty()) {
            // A derived price can fail although the typed figure fitted. Emptying gravados then
            // tells the caller that the refusal covers the whole edit, the typed column included.
            r.aviso = fora;
            r.gravados.clear();
            return;
        }
        gravarColunasManutencao(db, codigo, r.gravados);
    });
    return r;
}

ConsultaHistorico SqlHistoricoEstoque(std::optional<QDate> inicio, std::optional<QDate> fim, std::optional<qint64> produto)
{
    ConsultaHistorico c;
    QStringList condicoes;
    // A lone or invalid date drops the period altogether instead of leaving it open on one side.
    // With no product either, the query has no where clause and reads the whole table.
    if (inicio && fim && inicio->isValid() && fim->isValid()) {
        condicoes << QStringLiteral("data between :data1 and :data2");
        c.parametros.push_back({QStringLiteral(":data1"), *inicio});
        c.parametros.push_back({QStringLiteral(":data2"), *fim});
    }
    if (produto) {
        condicoes << QStringLiteral("codigo_produto = :wCOD");
        c.parametros.push_back({QStringLiteral(":wCOD"), *produto});
    }
    c.sql = QStringLiteral("select * from produtos_estoque");
    if (!condicoes.isEmpty()) c.sql += QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and "));
    c.sql += QStringLiteral(" order by lancamento");
    return c;
}

QString TituloHistoricoEstoque(const QDate& inicio, const QDate& fim)
{
    // An invalid QDate formats as an empty string, which would leave the separator with nothing
    // beside it, so both dates should be valid here.
    return QStringLiteral("Histórico do Estoque - ") + inicio.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" á ") + fim.toString(QStringLiteral("dd/MM/yyyy"));
}

std::shared_ptr<report::VisaoDados> HistoricoEstoque(QSqlDatabase db, std::optional<QDate> inicio,
                                                     std::optional<QDate> fim, std::optional<qint64> produto)
{
    const ConsultaHistorico c = SqlHistoricoEstoque(inicio, fim, produto);
    QSqlQuery q(db);
    // The order matters: q is set up before Executa runs it, and daConsulta then reads the rows of
    // that same executed query.
    report::PrepararConsultaExata(q);
    funcoes::Executa(q, c.sql, c.parametros);
    return report::VisaoDados::daConsulta(q);
}

QString NomeProdutoAtivo(QSqlDatabase db, qint64 codigo)
{
    // An inactive product gives the same empty result as a code that does not exist, so the caller
    // cannot tell the two apart.
    const QVariant v = funcoes::ValorSQL(
        QStringLiteral("select nome from produtos where codigo = :nCod and ativo = true"), {{QStringLiteral(":nCod"), codigo}}, db);
    return v.isValid() ? v.toString() : QString();
}

// Pages by key instead of by offset, so rows added or removed earlier in the table do not shift
// the next page. Passing codigo - 1 and ate = codigo reads exactly one product, which is how the
// model refreshes a row.
PaginaManutencao LerPaginaManutencao(QSqlDatabase db, const QStringList& campos, qint64 depoisDe, int limite,
                                     std::optional<qint64> ate)
{
    QSqlQuery q(db);
    funcoes::Parametros p{{QStringLiteral(":pDepois"), depoisDe}};
    // The field names are joined straight into the SQL, so they must come from code and not from
    // typed text. Their order becomes the field order of the records, and the model counts on
    // codigo being first.
    QString sql = QStringLiteral("select ") + campos.join(QStringLiteral(", ")) +
                  QStringLiteral(" from produtos where codigo > :pDepois");
    if (ate) {
        sql += QStringLiteral(" and codigo <= :pAte");
        p.push_back({QStringLiteral(":pAte"), *ate});
    }
    sql += QStringLiteral(" order by codigo");
    // An upper code cancels the limit: cutting such a range short would leave out the very product
    // it was meant to reach.
    if (limite > 0 && !ate) sql += QStringLiteral(" limit %1").arg(limite);
    funcoes::Executa(q, sql, p);
    PaginaManutencao r;
    // Taken before the first next(), when the query already knows its fields, so an empty table
    // still gives the grid its columns.
    r.colunas = q.record();
    while (q.next()) r.linhas.push_back(q.record());
    return r;
}

// Key and search column are the same here, since a rate is identified by the text the cell stores.
// descricoes must keep the order of colunas, as it holds their captions.
shell::ConfigPesquisa PesquisaAliquotas()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("aliquotas");
    c.chave = QStringLiteral("aliquota");
    c.colunaPesquisa = QStringLiteral("aliquota");
    c.colunas = QStringLiteral("aliquota, descricao");
    c.descricoes = {QStringLiteral("Aliquota"), QStringLiteral("Descrição")};
    c.titulo = QStringLiteral("Pesquisa De Aliquotas");
    return c;
}

// The search goes by name while the key is codigo, the value that the supplier cell takes.
shell::ConfigPesquisa PesquisaFornecedores()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("fornecedores");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = QStringLiteral("nome, codigo");
    c.descricoes = {QStringLiteral("Nome"), QStringLiteral("Código")};
    c.titulo = QStringLiteral("Pesquisa De Fornecedores");
    return c;
}

shell::ConfigPesquisa PesquisaProdutosHistorico()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("produtos");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = QStringLiteral("codigo, nome");
    c.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome")};
    c.titulo = QStringLiteral("Pesquisa De Produtos");
    return c;
}

}  // namespace ferramentas
