/*
 * Stores what is typed about one item of an unposted entry. Changes to the entry's rows run inside
 * naEntrada, which locks the header before anything is read or written. Grade and batch rows are
 * kept per product and entry, not per item, so saving or deleting them leaves the item alone until
 * AtualizarControleItem carries their sum and flag into it. A unit conversion takes two steps:
 * CalcularConversao works out quantity and cost without the database, and AplicarConversao writes
 * that result into the item.
 */
#include "products/entrada/detalhes_item.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"
#include "shell/limites_colunas.h"

#include <algorithm>

namespace Entrada {

// A const at namespace scope is private to its file unless an extern declaration comes first;
// detalhes_item.h supplies it, so other files can link to these messages.
const QString kQtdNaoInformada = QStringLiteral("Quantidade não foi informada!");
const QString kLoteNaoInformado = QStringLiteral("Lote não foi informada!");
const QString kGuiaNaoInformada = QStringLiteral("Guia de Trafego não foi informada!");
const QString kLoteOuGuiaExiste = QStringLiteral(
    "Já Existe um  numero de Serie ou Guia Trafego de Entrada Cadastrada Por Valide e Preencha  novamente");
const QString kConversaoInexata = QStringLiteral(
    "A Conversão deve ser Exata por EX: não é possivel converter 5 unidades em um fardo que contenham 6 unidades\r\n"
    "Favor verificar");
const QString kConversaoInvalida = QStringLiteral("Informe uma Conversão Valida!");

namespace {

using pgdireto::Valor;

Valor txtDet(Decimal d) { return d.toShortString(); }
// An unchosen size or colour becomes SQL NULL, which the grade update reads as no restriction and
// the insert stores as it is.
Valor txtDet(const std::optional<int>& i) { return i ? Valor(QString::number(*i)) : std::nullopt; }
Decimal decDet(const Valor& v) { return v ? Decimal::fromString(*v) : Decimal(); }

// Runs `f` in one transaction with the entry locked unposted. Its commit's answer lost, the
// transaction is asked for by its number and told done: saved again, a quantity added to a row of
// the same size and colour or batch would be added twice.
template <class F>
void naEntrada(QSqlDatabase db, int numero, F&& f)
{
    // The lock comes first inside the transaction, so the header cannot become posted between that
    // test and the writes of `f`.
    funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
        TravarNaoLancada(db, numero);
        f();
    });
}

// A quantity over its row's column is named by the dialog's field, not refused by the server.
void conferirQtdDet(QSqlDatabase db, const QString& tabela, Decimal qtd, const QString& rotulo)
{
    const QString recusa = funcoes::ConferirLimite(funcoes::LimiteDe(db, tabela, QStringLiteral("qtd")), qtd.toShortString(), rotulo);
    if (!recusa.isEmpty()) throw EEntrada(recusa);
}

// Looks the key up among the items of this entry only, so the key of a row in another entry is
// refused like a deleted one.
Item itemPorPk(QSqlDatabase db, int numero, int pk)
{
    for (Item& it : LerItens(db, numero))
        if (it.pk == pk) return it;
    throw EEntrada(QStringLiteral("O item não existe mais nesta entrada."));
}

}  // namespace

std::vector<LinhaGrade> LerGradeItem(QSqlDatabase db, int numero, qint64 produto)
{
    // Left joins keep a row that has no size or no colour; the missing name then becomes empty
    // text.
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT g.pk, g.codigo_tamanho, g.codigo_cor, t.nome, c.nome, COALESCE(g.qtd, 0) FROM "
                       "entrad_grade g LEFT JOIN tamanhos t ON t.codigo = g.codigo_tamanho LEFT JOIN cores c ON "
                       "c.codigo = g.codigo_cor WHERE g.numero = $1::integer AND g.codigo_produto = $2::bigint ORDER BY g.pk"),
        {QString::number(numero), QString::number(produto)});
    std::vector<LinhaGrade> v;
    for (const auto& l : r.linhas) {
        LinhaGrade g;
        g.pk = l[0]->toInt();
        if (l[1]) g.tamanho = l[1]->toInt();
        if (l[2]) g.cor = l[2]->toInt();
        g.nomeTamanho = l[3].value_or(QString());
        g.nomeCor = l[4].value_or(QString());
        g.qtd = decDet(l[5]);
        v.push_back(std::move(g));
    }
    return v;
}

// Tries to add to an existing row and inserts only when the update touched none. With size 2 alone
// given and rows (size 2, colour 1, qtd 3) and (size 2, colour 4, qtd 1), a quantity of 5 goes to
// the lower key, which becomes 8.
bool SalvarGradeItem(QSqlDatabase db, int numero, qint64 produto, std::optional<int> tamanho, std::optional<int> cor,
                     Decimal qtd)
{
    // Tested before the size and colour, so a zero quantity throws even when neither was chosen.
    if (qtd.isZero()) throw EEntrada(kQtdNaoInformada);
    conferirQtdDet(db, QStringLiteral("entrad_grade"), qtd, QStringLiteral("QTD"));
    if (!tamanho && !cor) return false;
    naEntrada(db, numero, [&] {
        // the row of the same size and colour (or of the one given) takes the quantity
        const auto r = pgdireto::Executa(
            db,
            QStringLiteral("WITH alvo AS (SELECT pk FROM entrad_grade WHERE numero = $1::integer AND codigo_produto = "
                           "$2::bigint AND ($3::integer IS NULL OR codigo_tamanho = $3::integer) AND ($4::integer IS "
                           "NULL OR codigo_cor = $4::integer) ORDER BY pk LIMIT 1 FOR UPDATE) UPDATE entrad_grade g SET "
                           "qtd = COALESCE(g.qtd, 0) + $5::numeric FROM alvo WHERE g.pk = alvo.pk RETURNING g.pk"),
            {QString::number(numero), QString::number(produto), txtDet(tamanho), txtDet(cor), txtDet(qtd)});
        // A returned key means the quantity was added; this leaves only the lambda, and the
        // function still answers true.
        if (!r.vazio()) return;
        pgdireto::Executa(db,
                          QStringLiteral("INSERT INTO entrad_grade (numero, codigo_produto, codigo_tamanho, codigo_cor, "
                                         "qtd) VALUES ($1::integer, $2::bigint, $3::integer, $4::integer, $5::numeric)"),
                          {QString::number(numero), QString::number(produto), txtDet(tamanho), txtDet(cor), txtDet(qtd)});
    });
    return true;
}

// The entry number in the condition keeps a key of another entry from being deleted, and a key
// already gone deletes nothing without an error. The item's quantity is not recomputed here.
void ExcluirGradeItem(QSqlDatabase db, int numero, int pk)
{
    naEntrada(db, numero, [&] {
        pgdireto::Executa(db, QStringLiteral("DELETE FROM entrad_grade WHERE numero = $1::integer AND pk = $2::integer"),
                          {QString::number(numero), QString::number(pk)});
    });
}

std::vector<LinhaLote> LerLotesItem(QSqlDatabase db, int numero, qint64 produto)
{
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT pk, lote, validade, COALESCE(qtd, 0), guia_trafego_entrada FROM entrad_lote WHERE numero "
                       "= $1::integer AND codigo_produto = $2::bigint ORDER BY pk"),
        {QString::number(numero), QString::number(produto)});
    std::vector<LinhaLote> v;
    for (const auto& l : r.linhas)
        v.push_back({l[0]->toInt(), l[1].value_or(QString()), l[4].value_or(QString()),
                     l[2] ? QDate::fromString(*l[2], Qt::ISODate) : QDate(), decDet(l[3])});
    return v;
}

void SalvarLoteItem(QSqlDatabase db, int numero, qint64 produto, const QString& lote, const QDate& validade, Decimal qtd,
                    const QString& guia, bool numeroSerie)
{
    // Batch and guide are compared trimmed and in capitals, and the SQL gives the stored side the
    // same form; the two must change together or repeats stop matching.
    const QString l = lote.trimmed().toUpper();
    const QString g = guia.trimmed().toUpper();
    if (l.isEmpty()) throw EEntrada(kLoteNaoInformado);
    if (g.isEmpty()) throw EEntrada(kGuiaNaoInformada);
    // Set before the zero test, so a serial number needs no typed quantity: 0 and 7 both become 1.
    if (numeroSerie) qtd = Decimal::fromInt(1);
    if (qtd.isZero()) throw EEntrada(kQtdNaoInformada);
    conferirQtdDet(db, QStringLiteral("entrad_lote"), qtd, QStringLiteral("Quantidade"));
    naEntrada(db, numero, [&] {
        // Has no product in its condition, so a batch or guide held by another product refuses
        // too; it runs before any write.
        const auto existe = pgdireto::Executa(
            db,
            QStringLiteral("SELECT 1 FROM produto_lote WHERE upper(btrim(lote)) = $1 OR upper(btrim(guia_trafego_entrada)) "
                           "= $2 LIMIT 1"),
            {l, g});
        if (!existe.vazio()) throw EEntrada(kLoteOuGuiaExiste);
        // The batch alone decides the match, and the row keeps the validity and guide it already
        // has: batch A1 with 10, saved again with 4, holds 14.
        const auto r = pgdireto::Executa(
            db,
            QStringLiteral("WITH alvo AS (SELECT pk FROM entrad_lote WHERE numero = $1::integer AND codigo_produto = "
                           "$2::bigint AND upper(btrim(lote)) = $3 ORDER BY pk LIMIT 1 FOR UPDATE) UPDATE entrad_lote e "
                           "SET qtd = COALESCE(e.qtd, 0) + $4::numeric FROM alvo WHERE e.pk = alvo.pk RETURNING e.pk"),
            {QString::number(numero), QString::number(produto), l, txtDet(qtd)});
        if (!r.vazio()) return;
        pgdireto::Executa(
            db,
            QStringLiteral("INSERT INTO entrad_lote (numero, codigo_produto, lote, validade, qtd, guia_trafego_entrada) "
                           "VALUES ($1::integer, $2::bigint, $3, $4::date, $5::numeric, $6)"),
            {QString::number(numero), QString::number(produto), l.left(20),
             !numeroSerie && validade.isValid() ? Valor(validade.toString(Qt::ISODate)) : std::nullopt, txtDet(qtd),
             g.left(16)});
    });
}

void ExcluirLoteItem(QSqlDatabase db, int numero, int pk)
{
    naEntrada(db, numero, [&] {
        pgdireto::Executa(db, QStringLiteral("DELETE FROM entrad_lote WHERE numero = $1::integer AND pk = $2::integer"),
                          {QString::number(numero), QString::number(pk)});
    });
}

// Call it after saving or deleting grade or batch rows. With rows of 5 and 7 and a unit cost of
// 2.50, an item alone with its product gets quantity 12 and total 30.00; a sum of 0 turns the flag
// off and keeps quantity and cost.
Item AtualizarControleItem(QSqlDatabase db, int numero, int pk, ControleItem controle)
{
    Item it;
    naEntrada(db, numero, [&] {
        const std::vector<Item> itens = LerItens(db, numero);
        const auto proprio = std::find_if(itens.begin(), itens.end(), [pk](const Item& i) { return i.pk == pk; });
        if (proprio == itens.end()) throw EEntrada(QStringLiteral("O item não existe mais nesta entrada."));
        it = *proprio;
        // The rows are the product's within the entry: a product on several items keeps each item's
        // quantity (the posting wants the rows to add up to all of them), one item alone takes their sum.
        const bool sozinho = std::count_if(itens.begin(), itens.end(), [&](const Item& i) {
                                 return i.codigoProduto == it.codigoProduto;
                             }) == 1;
        const auto r = pgdireto::Executa(
            db,
            (controle == ControleItem::Grade
                 ? QStringLiteral("SELECT COALESCE(SUM(qtd), 0) FROM entrad_grade WHERE numero = $1::integer AND "
                                  "codigo_produto = $2::bigint")
                 : QStringLiteral("SELECT COALESCE(SUM(qtd), 0) FROM entrad_lote WHERE numero = $1::integer AND "
                                  "codigo_produto = $2::bigint")),
            {QString::number(numero), QString::number(it.codigoProduto)});
        // An aggregate without GROUP BY yields one row even when nothing matches, so index 0
        // exists and the sum is then 0.
        const Decimal soma = decDet(r.linhas[0][0]);
        bool& flag = controle == ControleItem::Grade ? it.controlarGrade : it.controlarLote;
        flag = soma > Decimal();
        if (flag && sozinho) {
            it.qtd = soma;
            it.custoTotal = Arredonda2(Vezes(it.custoUn, it.qtd));
        }
        GravarItem(db, numero, it);
    });
    return it;
}

// Takes the line cost as fixed and spreads it over the new quantity. With "*", 2 boxes × 1 × 12
// give 24 units, and a cost of 60.00 gives 2.50 each. With another operation, 12 units over 6 give
// 2 packs at 30.00, and qtdEntrada plays no part.
ResultadoConversao CalcularConversao(const ConversaoItem& c, Decimal qtdAtual, Currency custoAtual, Currency custoAbertura)
{
    const Currency custo = custoAtual > Currency() ? custoAtual : custoAbertura;
    ResultadoConversao r;
    if (c.operacao == QLatin1String("*")) {
        r.qtd = qtdAtual * c.qtdEntrada * c.qtd;
    } else {
        // Tested ahead of the division below, which cannot take a sale quantity of 0.
        if (c.qtd <= Decimal()) throw ECalculoEntrada(kConversaoInvalida);
        // Exactness is tested by multiplying the whole part back: 13 over 6 truncates to 2, and 13
        // - 12 leaves 1, which refuses; 12 over 6 leaves 0.
        const Decimal inteiras = (qtdAtual / c.qtd).truncateTo(0);
        if (!(qtdAtual - c.qtd * inteiras).isZero()) throw ECalculoEntrada(kConversaoInexata);
        r.qtd = inteiras;
    }
    // Catches what passes the branches above, such as 0 typed units, and keeps Dividido from a
    // zero divisor.
    if (r.qtd <= Decimal()) throw ECalculoEntrada(kConversaoInvalida);
    r.custoUn = Dividido(custo, r.qtd);
    // Built from the rounded unit cost, so it can miss the line cost in the last decimals: 100.00
    // over 3 is 33.3333, and times 3 gives 99.9999. AplicarConversao rounds that to 100.00.
    r.custoTotal = Vezes(r.custoUn, r.qtd);
    return r;
}

std::vector<ConversaoItem> ConversoesDoProduto(QSqlDatabase db, qint64 produto)
{
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT chave, un_entrada, COALESCE(qtd_entrada, 0), un, COALESCE(qtd, 0), operacao FROM "
                       "produtos_conversao_un WHERE codigo_produto = $1::bigint ORDER BY chave"),
        {QString::number(produto)});
    std::vector<ConversaoItem> v;
    for (const auto& l : r.linhas)
        v.push_back({l[0]->toInt(), l[1].value_or(QString()), l[3].value_or(QString()), decDet(l[2]), decDet(l[4]),
                     l[5].value_or(QString())});
    return v;
}

std::vector<std::pair<int, QString>> CodigosDaTabela(QSqlDatabase db, TabelaCodigos tabela)
{
    const QString nome = tabela == TabelaCodigos::Tamanhos ? QStringLiteral("tamanhos") : QStringLiteral("cores");
    std::vector<std::pair<int, QString>> v;
    for (const auto& l : pgdireto::Executa(db, QStringLiteral("SELECT codigo, nome FROM %1 ORDER BY nome, codigo").arg(nome), {}).linhas)
        v.emplace_back(l[0]->toInt(), l[1].value_or(QString()));
    return v;
}

QStringList UnidadesMedida(QSqlDatabase db)
{
    QStringList v;
    for (const auto& l : pgdireto::Executa(db, QStringLiteral("SELECT DISTINCT un FROM unidade_medida WHERE un IS NOT "
                                                                 "NULL ORDER BY un"),
                                           {})
                             .linhas)
        v << l[0].value_or(QString());
    return v;
}

void ExcluirConversao(QSqlDatabase db, int chave)
{
    // A conversion belongs to the product and not to an entry, so no header is locked.
    pgdireto::Executa(db, QStringLiteral("DELETE FROM produtos_conversao_un WHERE chave = $1::integer"),
                      {QString::number(chave)});
}

bool ConversaoRegistrada(QSqlDatabase db, qint64 produto, const ConversaoItem& c)
{
    // Quantities compare as numerics, so 12 equals 12.000. A NULL in a compared column matches
    // nothing, though ConversoesDoProduto lists it as 0 or empty text.
    return !pgdireto::Executa(db,
                              QStringLiteral("SELECT 1 FROM produtos_conversao_un WHERE codigo_produto = $1::bigint AND "
                                             "un_entrada = $2 AND un = $3 AND qtd_entrada = $4::numeric AND qtd = "
                                             "$5::numeric AND operacao = $6 LIMIT 1"),
                              {QString::number(produto), c.unEntrada, c.un, txtDet(c.qtdEntrada), txtDet(c.qtd), c.operacao})
                 .vazio();
}

// Does not look for an equal row itself; ConversaoRegistrada answers that question.
void RegistrarConversao(QSqlDatabase db, qint64 produto, const ConversaoItem& c)
{
    pgdireto::Executa(db,
                      QStringLiteral("INSERT INTO produtos_conversao_un (codigo_produto, un_entrada, un, qtd_entrada, qtd, "
                                     "operacao) VALUES ($1::bigint, $2, $3, $4::numeric, $5::numeric, $6)"),
                      {QString::number(produto), c.unEntrada.left(4), c.un.left(4), txtDet(c.qtdEntrada), txtDet(c.qtd),
                       c.operacao.left(1)});
}

Item AplicarConversao(QSqlDatabase db, int numero, int pk, const ConversaoItem& c, const ResultadoConversao& r)
{
    Item it;
    naEntrada(db, numero, [&] {
        // Read again under the lock, so the full-row write below carries current values for the
        // fields the conversion does not change.
        it = itemPorPk(db, numero, pk);
        it.qtd = r.qtd;
        it.custoUn = r.custoUn;
        it.custoTotal = Arredonda2(Vezes(r.custoUn, r.qtd));
        if (!c.un.trimmed().isEmpty()) it.un = c.un.trimmed();
        GravarItem(db, numero, it);
    });
    return it;
}

void DefinirPromocaoItem(QSqlDatabase db, int numero, int pk, const QDate& inicio, const QDate& fim, Currency preco)
{
    // The order is judged only when both dates are set; equal dates pass, and so does one date
    // alone.
    if (inicio.isValid() && fim.isValid() && fim < inicio)
        throw EEntrada(QStringLiteral("A data final da promoção é anterior à inicial."));
    naEntrada(db, numero, [&] {
        Item it = itemPorPk(db, numero, pk);
        it.inicioPromocao = inicio;
        it.fimPromocao = fim;
        it.precoPromocao = preco;
        GravarItem(db, numero, it);
    });
}

}  // namespace Entrada
