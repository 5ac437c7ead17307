/*
 * Finds the product for a code typed or scanned at a sale, reads the number and the value out of
 * scale labels and lists a kit's components. PesquisarProdutos splits an optional quantity from
 * the code, has CodigoDaEtiqueta try it as a label, and sends the readings to one prepared
 * statement that picks the first match. Its rows and those of ComponentesKit start with the same
 * column list, so LerProdutoVenda fills the product for both, and each caller then reads its own
 * extra columns from the end. CodigoPorLeitura is the short form that gives just the code, through
 * an SQL expression that other statements can embed.
 */
#include "products/pesquisa_venda.h"

#include "platform/pg/pgdireto.h"

namespace UFuncoesGerais {

namespace {

using pgdireto::Valor;

// The product's columns, then the profile's, in the order LerProdutoVenda reads them.
const QString kColunasPesquisaVenda = QStringLiteral(
    "p.codigo, p.nome, p.un, p.custo, p.data_vencimento, p.data_inicio_promocao, p.data_fim_promocao, p.preco_vista, "
    "p.preco_prazo, p.codigo_perfil_fiscal_sat, p.balanca, p.preco_promocao, p.aliquota, p.controlar_grade, "
    "p.controlar_lote, p.usa_tabela_preco, p.ncm, p.codigo_perfil_fiscal, p.tipo, p.ml, p.fp, p.qtd_fracionada, "
    "p.preco_farmaciapopular, p.produto_especifico, p.rateio_desconto, p.preco_gelado, p.codigo_departamento, "
    "COALESCE(p.estoque, 0), COALESCE(p.ponto_pedido, 0), f.codigo, f.cfop, f.cst_icms, f.cst_pis, f.cst_cofins, "
    "f.cst_ipi, COALESCE(f.icms, 0), COALESCE(f.pis, 0), COALESCE(f.cofins, 0)");

// A null cell and an empty text come out alike here; where null has its own meaning, the reader
// tests the cell itself.
QString TxtPesquisaVenda(const Valor& v) { return v ? *v : QString(); }
Decimal DecPesquisaVenda(const Valor& v) { return v ? Decimal::fromString(*v) : Decimal(); }
// The first ten characters are the ISO date, so a time after it is dropped: "2024-05-01 00:00:00"
// gives 2024-05-01. Null gives an invalid QDate.
QDate DataPesquisaVenda(const Valor& v) { return v ? QDate::fromString(v->left(10), Qt::ISODate) : QDate(); }
// Takes flags kept as "S" as well as booleans, which PostgreSQL writes as "t" or, cast to text,
// "true". Null and other texts are false.
bool SimPesquisaVenda(const Valor& v)
{
    const QString s = TxtPesquisaVenda(v).trimmed().toUpper();
    return s == QLatin1String("S") || s == QLatin1String("T") || s == QLatin1String("TRUE");
}

// Reads by position: a column added, removed or moved in kColunasPesquisaVenda needs the same
// change here, or the fields after it take their neighbours' values. The row must hold at least
// that whole list; cells after it are left to the caller.
ProdutoVenda LerProdutoVenda(const std::vector<Valor>& l)
{
    ProdutoVenda p;
    int i = 0;
    p.codigo = TxtPesquisaVenda(l[i++]).toLongLong();
    p.nome = TxtPesquisaVenda(l[i++]);
    p.un = TxtPesquisaVenda(l[i++]);
    p.custo = DecPesquisaVenda(l[i++]);
    p.vencimento = DataPesquisaVenda(l[i++]);
    p.inicioPromocao = DataPesquisaVenda(l[i++]);
    p.fimPromocao = DataPesquisaVenda(l[i++]);
    p.precoVista = DecPesquisaVenda(l[i++]);
    p.precoPrazo = DecPesquisaVenda(l[i++]);
    p.perfilFiscalSat = TxtPesquisaVenda(l[i++]).toInt();
    p.balanca = SimPesquisaVenda(l[i++]);
    p.precoPromocao = DecPesquisaVenda(l[i++]);
    p.aliquota = TxtPesquisaVenda(l[i++]);
    p.controlarGrade = SimPesquisaVenda(l[i++]);
    p.controlarLote = SimPesquisaVenda(l[i++]);
    p.usaTabelaPreco = SimPesquisaVenda(l[i++]);
    p.ncm = TxtPesquisaVenda(l[i++]);
    p.perfilFiscal = TxtPesquisaVenda(l[i++]).toInt();
    p.tipo = TxtPesquisaVenda(l[i++]).trimmed();
    p.ml = DecPesquisaVenda(l[i++]);
    p.fp = SimPesquisaVenda(l[i++]);
    p.qtdFracionada = DecPesquisaVenda(l[i++]);
    p.precoFarmaciaPopular = DecPesquisaVenda(l[i++]);
    p.produtoEspecifico = TxtPesquisaVenda(l[i++]);
    // Null counts as yes here, unlike the other flags, so the cell is tested before it is
    // converted and the index moves on a separate line.
    p.rateioDesconto = !l[i] || SimPesquisaVenda(l[i]);
    ++i;
    p.precoGelado = DecPesquisaVenda(l[i++]);
    p.departamento = TxtPesquisaVenda(l[i++]).toInt();
    p.estoque = DecPesquisaVenda(l[i++]);
    p.pontoPedido = DecPesquisaVenda(l[i++]);
    // Looks at the profile's key without moving the index, since the next line reads the same
    // cell. The LEFT JOIN leaves it null when no profile matches, and that tells a missing profile
    // from one whose rates are zero.
    p.temPerfil = bool(l[i]);
    p.perfilCodigo = TxtPesquisaVenda(l[i++]).toInt();
    p.cfop = TxtPesquisaVenda(l[i++]);
    p.cstIcms = TxtPesquisaVenda(l[i++]);
    p.cstPis = TxtPesquisaVenda(l[i++]);
    p.cstCofins = TxtPesquisaVenda(l[i++]);
    p.cstIpi = TxtPesquisaVenda(l[i++]);
    p.icms = DecPesquisaVenda(l[i++]);
    p.pis = DecPesquisaVenda(l[i++]);
    p.cofins = DecPesquisaVenda(l[i++]);
    return p;
}

// Compares with '0' to '9' because QChar::isDigit also takes digits of other scripts. The callers
// pass 18 where the text becomes a 64-bit number: any 18 digits fit, while 19 may overflow.
bool SoDigitosPesquisaVenda(const QString& s, int maximo)
{
    if (s.isEmpty() || s.size() > maximo) return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Each branch of the COALESCE runs only when the ones before it found nothing: the code, then the
// references, then the GTIN the product form takes ("Código GTIN", the field a scanner reads),
// then the scale label's code, then a grid barcode ("key:origin:colour:size").
const QString kSqlPesquisaVenda =
    QStringLiteral("SELECT ") + kColunasPesquisaVenda + QStringLiteral(", a.k FROM (SELECT COALESCE("
    "(SELECT codigo || ':0:0:0' FROM produtos WHERE ativo = true AND codigo = $2::bigint), "
    "(SELECT codigo || ':1:0:0' FROM produtos WHERE ativo = true AND (referencia1 = $1 OR referencia2 = $1 OR "
    "referencia3 = $1 OR referencia4 = $1) ORDER BY codigo LIMIT 1), "
    "(SELECT codigo || ':1:0:0' FROM produtos WHERE ativo = true AND codigo_ean = $1 ORDER BY codigo LIMIT 1), "
    "(SELECT codigo || ':2:0:0' FROM produtos WHERE ativo = true AND codigo = $3::bigint), "
    "(SELECT g.codigo_produto || ':3:' || COALESCE(g.codigo_cor, 0) || ':' || COALESCE(g.codigo_tamanho, 0) FROM "
    "produto_grade g JOIN produtos q ON q.codigo = g.codigo_produto AND q.ativo = true WHERE g.codigo_barras = $1 "
    "ORDER BY g.pk LIMIT 1)) AS k) a JOIN produtos p ON p.codigo = split_part(a.k, ':', 1)::bigint "
    "LEFT JOIN configuracao_cfop f ON f.codigo = CASE WHEN $4 = 'S' THEN p.codigo_perfil_fiscal_sat ELSE "
    "p.codigo_perfil_fiscal END");

}  // namespace

// Positions in the label settings count from 1. With length 13, identifier 2, code start 2 and
// code size 5, "2001230012345" gives "00123", so 123. The identifier is compared with one
// character, so it has to be a single digit.
std::optional<qint64> CodigoDaEtiqueta(const QString& texto, const EtiquetaBalanca& e)
{
    if (texto.size() != e.tamanhoCodigoBarras || !SoDigitosPesquisaVenda(texto, 40)) return std::nullopt;
    if (texto.left(1) != QString::number(e.identificador)) return std::nullopt;
    const QString codigo = texto.mid(e.inicioCodigo - 1, e.tamanhoCodigo);
    // A start past the end of the text makes mid() return nothing, which is refused here as well.
    if (!SoDigitosPesquisaVenda(codigo, 18)) return std::nullopt;
    return codigo.toLongLong();
}

// The digits are hundredths: with start 8 and size 5, "2001230012345" gives "01234", so 12.34. The
// length and the identifier are not checked here; CodigoDaEtiqueta is what tells whether the text
// is a label.
std::optional<Decimal> ValorDaEtiqueta(const QString& texto, const EtiquetaBalanca& e)
{
    const QString v = texto.mid(e.inicioValor - 1, e.tamanhoValor);
    if (!SoDigitosPesquisaVenda(v, 18)) return std::nullopt;
    return Decimal::fromInt(v.toLongLong()) / 100;
}

ResultadoPesquisaVenda PesquisarProdutos(QSqlDatabase db, const QString& texto, const EtiquetaBalanca& etiqueta,
                                         bool perfilSat)
{
    ResultadoPesquisaVenda r;
    QString codigo = texto.trimmed();
    Decimal qtd = Decimal::fromInt(1);
    const qsizetype asterisco = codigo.indexOf(QLatin1Char('*'));
    // "3*789" is three of code 789; without '*' the quantity stays 1. The split is at the first
    // '*', so a later one remains part of the code.
    if (asterisco >= 0) {
        bool ok = false;
        qtd = Decimal::fromString(codigo.left(asterisco).trimmed(), &ok);
        // Tested before the conversion's result, so that "*789" is reported as a missing quantity
        // and not as an invalid one.
        if (codigo.left(asterisco).trimmed().isEmpty()) {
            r.recusa = QStringLiteral("Quantidade não foi informada, verifique.");
            return r;
        }
        if (!ok) {
            // letters before the '*' are a quantity typed wrong, not one left out
            r.recusa = QStringLiteral("Quantidade inválida, verifique.");
            return r;
        }
        if (!(qtd > Decimal())) {
            r.recusa = QStringLiteral("Quantidade menor ou igual a zero, verifique.");
            return r;
        }
        codigo = codigo.mid(asterisco + 1).trimmed();
    }
    if (codigo.isEmpty()) {
        r.recusa = QStringLiteral("Código produto não foi informado, verifique.");
        return r;
    }
    // A text that is no number is bound as null: the comparison with codigo then matches nothing,
    // and the bigint cast never meets letters.
    const Valor numero = SoDigitosPesquisaVenda(codigo, 18) ? Valor(codigo) : std::nullopt;
    const auto daEtiqueta = CodigoDaEtiqueta(codigo, etiqueta);
    const Valor etiquetaCodigo = daEtiqueta ? Valor(QString::number(*daEtiqueta)) : std::nullopt;
    const auto res = pgdireto::ExecutaPreparado(
        db, kSqlPesquisaVenda,
        {codigo, numero, etiquetaCodigo, perfilSat ? QStringLiteral("S") : QStringLiteral("N")});
    // Not found is not a refusal: the result goes back with neither a product nor a warning text.
    if (res.vazio()) return r;
    const auto& l = res.linhas[0];
    ProdutoVenda p = LerProdutoVenda(l);
    // The key tells which branch matched: "15:3:2:4" is product 15 found by a grid barcode, colour
    // 2, size 4. The second number is cast straight to OrigemProduto, so the enum's values and the
    // literals in the SQL must change together.
    const QStringList k = TxtPesquisaVenda(l.back()).split(QLatin1Char(':'));
    p.origem = static_cast<OrigemProduto>(k.value(1).toInt());
    p.corGrade = k.value(2).toInt();
    p.tamanhoGrade = k.value(3).toInt();
    p.qtd = qtd;
    p.codigoBipe = codigo;
    r.produto = p;
    return r;
}

// Gives an expression, not a statement, with the parameter numbers chosen by the caller so that it
// fits among other parameters. It tries the same sources in the same order as kSqlPesquisaVenda,
// without the scale label, and is null when none matches. The number parameter must be bound as
// null when the text is not all digits.
QString SqlCodigoPorLeitura(int parametroTexto, int parametroNumero)
{
    const QString t = QStringLiteral("$%1").arg(parametroTexto), n = QStringLiteral("$%1::bigint").arg(parametroNumero);
    return QStringLiteral("COALESCE((SELECT codigo FROM produtos WHERE ativo = true AND codigo = %2), (SELECT codigo FROM "
                          "produtos WHERE ativo = true AND %1 IN (referencia1, referencia2, referencia3, referencia4) "
                          "ORDER BY codigo LIMIT 1), (SELECT codigo FROM produtos WHERE ativo = true AND codigo_ean = %1 "
                          "ORDER BY codigo LIMIT 1), (SELECT g.codigo_produto FROM produto_grade g JOIN produtos q ON "
                          "q.codigo = g.codigo_produto AND q.ativo = true WHERE g.codigo_barras = %1 ORDER BY g.pk LIMIT 1))")
        .arg(t, n);
}

std::optional<qint64> CodigoPorLeitura(QSqlDatabase db, const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    static const QString sql = QStringLiteral("SELECT ") + SqlCodigoPorLeitura(1, 2);
    const auto r = pgdireto::ExecutaPreparado(db, sql, {t, SoDigitosPesquisaVenda(t, 18) ? Valor(t) : std::nullopt});
    // A SELECT without FROM returns a row even when nothing matched, so not found shows as a null
    // cell.
    if (r.vazio() || !r.linhas[0][0]) return std::nullopt;
    return r.linhas[0][0]->toLongLong();
}

// The inner join leaves out inactive components, and the rows follow the order of produtos_kit's
// key. An unknown kit gives an empty list.
std::vector<ProdutoVenda> ComponentesKit(QSqlDatabase db, qint64 kit, bool perfilSat)
{
    static const QString sql =
        QStringLiteral("SELECT ") + kColunasPesquisaVenda +
        QStringLiteral(", k.qtd, k.preco_vista, k.preco_prazo, k.custo FROM produtos_kit k JOIN produtos p ON "
                       "p.codigo = k.codigo_produto_kit AND p.ativo = true LEFT JOIN configuracao_cfop f ON "
                       "f.codigo = CASE WHEN $2 = 'S' THEN p.codigo_perfil_fiscal_sat ELSE p.codigo_perfil_fiscal "
                       "END WHERE k.codigo_produto = $1::bigint ORDER BY k.pk");
    const auto res = pgdireto::ExecutaPreparado(db, sql, {QString::number(kit), perfilSat ? QStringLiteral("S")
                                                                                         : QStringLiteral("N")});
    std::vector<ProdutoVenda> r;
    for (const auto& l : res.linhas) {
        ProdutoVenda p = LerProdutoVenda(l);
        // The four kit columns are counted from the end of the row, so they stay right when the
        // shared column list grows.
        const size_t n = l.size();
        // The kit's own quantity, prices and cost of the component.
        p.qtd = DecPesquisaVenda(l[n - 4]);
        // A price or cost left null in the kit keeps the product's own, already read above.
        if (l[n - 3]) p.precoVista = DecPesquisaVenda(l[n - 3]);
        if (l[n - 2]) p.precoPrazo = DecPesquisaVenda(l[n - 2]);
        if (l[n - 1]) p.custo = DecPesquisaVenda(l[n - 1]);
        // Nothing was scanned for a component, so its own code stands in for the scanned text.
        p.codigoBipe = QString::number(p.codigo);
        r.push_back(p);
    }
    return r;
}

}  // namespace UFuncoesGerais
