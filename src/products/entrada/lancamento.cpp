/*
 * Posts a goods receipt into the payables, the payment and the stock, and reverses it.
 * reverEntrada builds in memory the entry as it will be written and checks it: PrepararLancamento
 * uses it before any write, and LancarEntrada runs it again inside the transaction, once virarFlag
 * has claimed the entry. The lancado flag ties both directions together: N to S posts, S to N
 * reverses, and finding another value stops the operation. Product statements are gathered in code
 * order and sent as one batch. The posting leaves on each item the cost it found and the cost it
 * wrote, which the reversal needs to give the cost back.
 */
#include "products/entrada/lancamento.h"

#include "cash/contas/razao_banco.h"
#include "cash/funcoes_caixa.h"
#include "finance/payables/pagamento_contas.h"
#include "platform/pg/pgdireto.h"
#include "products/entrada/calculos.h"
#include "products/estoque.h"
#include "shell/funcoes_sql.h"
#include "shell/limites_colunas.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace Entrada {

// A new user with no supplier yet is told where one is registered.
const QString kSemFornecedor = QStringLiteral(
    "Código Do Fornecedor não informado !\nCadastre o fornecedor em Cadastro › Fornecedores › Cadastro De Fornecedores "
    "e informe o seu código aqui (F6 pesquisa).");
const QString kSemProdutos = QStringLiteral("Entrada Sem Produtos !");
const QString kSemValor = QStringLiteral("Entrada Sem Valor !");
const QString kVistaComDebito = QStringLiteral("Entrada A Vista não Pode Deixar Débito!");
const QString kSemParcelamento = QStringLiteral("Parcelamento não informado !");
const QString kSomaParcelas = QStringLiteral("Soma Do Parcelamento não Confere Com O Total Da Entrada !");
const QString kPerguntaBancoMenor = QStringLiteral(
    "O valor total dos lancamentos bancários é menor que o valor total da entrada, deseja continuar assim mesmo ?");
const QString kContaPaga = QStringLiteral("Conta Ou Parte Da Conta Paga ! Impossivel Executar Operação !");
const QString kLancadaSucesso = QStringLiteral("Entrada Lançada Com Sucesso !");
const QString kEstornadaSucesso = QStringLiteral("Entrada Estornada Com Sucesso !");

namespace {

using pgdireto::Valor;

// Amounts travel to the server as text with four decimals, and the statements cast them back with
// ::numeric.
Valor txtLanc(Currency c) { return c.toString(4); }
Valor txtLanc(Decimal d) { return d.toShortString(); }
// An invalid date goes as NULL, which is how a product without a promotion gets its two dates
// cleared.
Valor txtLanc(const QDate& d) { return d.isValid() ? Valor(d.toString(Qt::ISODate)) : std::nullopt; }
Valor numLanc(qint64 n) { return QString::number(n); }
Currency moedaLanc(const Valor& v) { return v ? Currency::fromString(*v) : Currency(); }
Decimal decimalLanc(const Valor& v) { return v ? Decimal::fromString(*v) : Decimal(); }

// The entry as the posting will write it: read and checked, its grade and lot quantities and its
// apportionment applied in memory.
struct RevisaoEntrada {
    // The totals and the change in here are the recalculated ones, which can differ from the
    // stored header until gravarCabecalhoLancado writes them.
    Cabecalho cab;
    std::vector<Item> itens;
    std::vector<Parcela> parcelas;
    std::vector<PagamentoBanco> bancos;
    bool rateado = false;
};

struct SomasGradeLote {
    Decimal lote, grade;
};

// Lots and grade come in one query, told apart by the letter in the second column, so a product
// gives at most two rows, both falling into the same map entry. A product with only one kind keeps
// zero in the other.
std::map<qint64, SomasGradeLote> somasGradeLote(QSqlDatabase db, int numero)
{
    std::map<qint64, SomasGradeLote> s;
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT codigo_produto, 'L', COALESCE(SUM(qtd), 0) FROM entrad_lote WHERE numero = $1::integer "
                       "GROUP BY codigo_produto UNION ALL SELECT codigo_produto, 'G', COALESCE(SUM(qtd), 0) FROM "
                       "entrad_grade WHERE numero = $1::integer GROUP BY codigo_produto"),
        {numLanc(numero)});
    for (const auto& l : r.linhas) {
        auto& e = s[l[0] ? l[0]->toLongLong() : 0];
        (*l[1] == QLatin1String("L") ? e.lote : e.grade) = decimalLanc(l[2]);
    }
    return s;
}

// Carries into the apportionment what it needs of an item; the results return through deRateio. A
// field that Ratear starts to change has to be added in both functions.
ItemRateio paraRateio(const Item& it)
{
    ItemRateio r;
    r.codigo = QString::number(it.codigoProduto);
    r.nome = it.nomeProduto;
    r.qtd = it.qtd;
    r.custoUn = it.custoUn;
    r.custoSemImposto = it.custoSemImposto;
    r.custoComImposto = it.custoComImposto;
    r.custoTotal = it.custoTotal;
    r.desconto = it.desconto;
    r.valorFrete = it.valorFrete;
    r.valorDespesa = it.valorDespesa;
    r.valorIpi = it.valorIpi;
    r.valorSubs = it.valorSubs;
    r.valorPis = it.valorPis;
    r.valorCofins = it.valorCofins;
    r.valorIcms = it.valorIcms;
    r.ml = it.ml;
    r.jurosPrazo = it.jurosPrazo;
    r.precoVista = it.precoVista;
    r.precoPrazo = it.precoPrazo;
    return r;
}

// Quantity, interest, the expense and the tax values do not come back: they went in as inputs and
// the item keeps its own. A change Ratear made to them would be lost here.
void deRateio(Item& it, const ItemRateio& r)
{
    it.custoUn = r.custoUn;
    it.custoSemImposto = r.custoSemImposto;
    it.custoComImposto = r.custoComImposto;
    it.custoTotal = r.custoTotal;
    it.desconto = r.desconto;
    it.valorFrete = r.valorFrete;
    it.ml = r.ml;
    it.precoVista = r.precoVista;
    it.precoPrazo = r.precoPrazo;
}

// Runs the apportionment on copies and brings the results back by position, so the copied list
// must keep the order and size of rev.itens.
void ratearRevisao(RevisaoEntrada& rev, const ConfiguracaoEntrada& cfg)
{
    std::vector<ItemRateio> itens;
    for (const Item& it : rev.itens) itens.push_back(paraRateio(it));
    Cabecalho& c = rev.cab;
    // Filled by position: the order of these values must follow the fields of CabecalhoRateio.
    CabecalhoRateio cab{c.xml, c.desconto, c.frete, c.outrasDespesas, c.transportadora, c.subTotal, c.total,
                        c.valorIpi, c.valorPis, c.valorCofins, c.valorIcms, c.valorIcmsSt};
    // The setting 2 is also the one under which valoresProduto keeps the margin and derives the
    // prices from it.
    Ratear(cab, itens, cfg.ajustarMargemValor == 2);
    for (size_t i = 0; i < itens.size(); ++i) deRateio(rev.itens[i], itens[i]);
    // Discount, freight and the other expenses are inputs and stay as typed; only the subtotal,
    // the total and the taxes are taken from the apportionment.
    c.subTotal = cab.subTotal;
    c.total = cab.total;
    c.valorIpi = cab.valorIpi;
    c.valorPis = cab.valorPis;
    c.valorCofins = cab.valorCofins;
    c.valorIcms = cab.valorIcms;
    c.valorIcmsSt = cab.valorIcmsSt;
    rev.rateado = true;
}

// Reads the entry and runs the posting's checks; nothing is written.
RevisaoEntrada reverEntrada(QSqlDatabase db, int numero, const ConfiguracaoEntrada& cfg)
{
    RevisaoEntrada rev;
    rev.cab = LerCabecalho(db, numero);
    Cabecalho& c = rev.cab;
    // The checks run in a fixed order and the first that fails ends the review, so the user is
    // told one problem at a time.
    if (c.codigoFornecedor <= 0) throw EEntrada(kSemFornecedor);
    // Rows of an imported entry not yet linked to a product are left out, and
    // gravarCabecalhoLancado deletes those same rows. In a typed entry such a row stays, and
    // travarProdutos stops the posting if no product has its code.
    for (Item& it : LerItens(db, numero))
        if (!(c.xml && it.codigoProduto == 0)) rev.itens.push_back(std::move(it));
    if (rev.itens.empty()) throw EEntrada(kSemProdutos);
    try {
        // Comes before the grade and lot quantities are applied, so the shares are worked out over
        // the quantities stored in the items.
        if (cfg.calcularCustoRatear) ratearRevisao(rev, cfg);
        const auto somas = somasGradeLote(db, numero);
        // The grade and lot rows are the product's within the entry, not one item's: a product on
        // several items (two lines of the note, a bonus line) has them for all its items together,
        // and each item taking their whole sum would put the goods into stock once per item.
        struct ItensDoProduto {
            int itens = 0;
            Decimal qtd;
        };
        // The totals per product need a pass of their own: the loop after this one changes it.qtd,
        // and a total built there would mix old and new quantities.
        std::map<qint64, ItensDoProduto> porProduto;
        for (const Item& it : rev.itens) {
            auto& p = porProduto[it.codigoProduto];
            ++p.itens;
            p.qtd += it.qtd;
        }
        for (Item& it : rev.itens) {
            // A product without grade or lot rows goes on with two zeros.
            const auto s = somas.find(it.codigoProduto);
            const SomasGradeLote gl = s == somas.end() ? SomasGradeLote{} : s->second;
            const GradeLoteItem r =
                QuantidadeGradeLote(QString::number(it.codigoProduto), it.nomeProduto, it.qtd, gl.lote, gl.grade);
            const ItensDoProduto& p = porProduto[it.codigoProduto];
            // Two items of 6 and 4 pass when the lots give 10, and each keeps its own quantity;
            // when the lots give 12 the posting is refused, because nothing tells which item the
            // other 2 belong to.
            if (p.itens > 1 && (r.controlarLote || r.controlarGrade) && r.qtd != p.qtd)
                throw EEntrada(QStringLiteral("O produto %1 - %2 está em %3 itens desta entrada, que somam %4, e %5 %6. "
                                              "Acerte as quantidades dos itens ou %7 para que somem o mesmo.")
                                   .arg(QString::number(it.codigoProduto), it.nomeProduto, QString::number(p.itens),
                                        p.qtd.toShortString(u','),
                                        r.controlarLote ? QStringLiteral("os seus lotes somam")
                                                        : QStringLiteral("a sua grade soma"),
                                        r.qtd.toShortString(u','),
                                        r.controlarLote ? QStringLiteral("dos lotes") : QStringLiteral("da grade")));
            // A single item takes the quantity QuantidadeGradeLote settled on. With several, that
            // figure belongs to all of them together and must not be given to each.
            if (p.itens == 1) it.qtd = r.qtd;
            it.controlarGrade = r.controlarGrade;
            it.controlarLote = r.controlarLote;
        }
    } catch (const ECalculoEntrada& e) {
        // Callers get every refusal of a calculation as EEntrada, with its message kept.
        throw EEntrada(e.Message());
    }
    // Worked out after the apportionment, which may have changed the total. With a total of
    // 100.00, cash 60.00 and card 30.00 the change is -10.00, which is what is still owed.
    c.troco = c.dinheiro + c.chequeBom + c.chequePre + c.cartao + c.ticket + c.outros - c.total;
    if ((c.total + c.bonificacao).roundABNT(2).isZero() && c.desconto.roundABNT(2) != c.subTotal.roundABNT(2) &&
        !cfg.permitirDescontoTotal)
        throw EEntrada(kSemValor);
    // Compared at two decimals, so a remainder such as -0.004 does not count as a debt.
    if (c.tipo == QLatin1String("V") && c.troco.roundABNT(2) < Currency()) throw EEntrada(kVistaComDebito);
    rev.parcelas = LerParcelas(db, numero);
    rev.bancos = LerPagamentosBanco(db, numero);
    // The instalments must add up to the recalculated total, not to the one first typed. Three of
    // 33.33 against 100.00 add up to 99.99 and are refused. A term entry with no value needs no
    // instalments.
    if (c.tipo == QLatin1String("P") && c.total > Currency()) {
        if (rev.parcelas.empty()) throw EEntrada(kSemParcelamento);
        Currency soma;
        for (const Parcela& p : rev.parcelas) soma += p.valor;
        if (soma.roundABNT(2) != c.total.roundABNT(2)) throw EEntrada(kSomaParcelas);
    }
    return rev;
}

// Shared by the preparation and the posting, so that the questions are raised under the same
// condition as the payment is made.
bool pagaAVista(const RevisaoEntrada& rev) { return rev.cab.tipo == QLatin1String("V") && rev.cab.total > Currency(); }

// Built twice for one posting: with lancamentoPagar 0 to analyse the payment before a payable
// exists, and with the real number to pay it. Both take the amounts from a reviewed entry.
PagamentoContas::PedidoPagamento pedidoPagamento(const RevisaoEntrada& rev, const ConfiguracaoEntrada& cfg,
                                                 const ContextoEntrada& ctx, int numeroCaixa, int lancamentoPagar)
{
    const Cabecalho& c = rev.cab;
    PagamentoContas::PedidoPagamento p;
    p.estacao = ctx.estacao;
    p.numeroCaixa = numeroCaixa;
    p.hoje = ctx.hoje;
    p.hora = ctx.hora;
    p.codigoFornecedor = c.codigoFornecedor;
    p.nomeFornecedor = c.nomeFornecedor;
    // A missing or zero expense code leaves both the code and the name unset, so no name goes
    // without its code.
    if (c.codigoDespesa && *c.codigoDespesa > 0) {
        p.codigoDespesa = c.codigoDespesa;
        p.nomeDespesa = c.nomeDespesa;
    }
    p.codigoUsuario = ctx.codigoUsuario;
    p.nomeUsuario = ctx.login;
    p.historico = QStringLiteral("ENTRADA é VISTA - PAGAMENTO");
    // The order is fixed by position and is not the one used to work out the change; swapping two
    // values would record the money under another form of payment.
    p.formas = {c.cartao, c.ticket, c.outros, c.chequeBom, c.chequePre, c.dinheiro};
    // A bank line without a valid cheque date takes today's, and a cheque number of zero becomes
    // an empty text.
    for (const PagamentoBanco& b : rev.bancos)
        p.linhas.push_back({b.codigoConta, b.nomeConta, b.dataCheque.isValid() ? b.dataCheque : ctx.hoje,
                            b.cheque > 0 ? QString::number(b.cheque) : QString(), b.baixa, b.historico, b.valor});
    Financeiro::ContaMarcada conta;
    conta.lancamento = lancamentoPagar;
    conta.codigoFornecedor = c.codigoFornecedor;
    conta.nomeFornecedor = c.nomeFornecedor;
    conta.documento = static_cast<int>(c.documento);
    conta.abc = QStringLiteral("A");
    conta.emissao = c.emissao;
    // An entry paid at once falls due on its issue date, as in the row lancarAVista inserts.
    conta.vencimento = c.emissao;
    conta.valor = c.total;
    conta.tmpValor = c.total;
    conta.marca = u'T';
    p.contas.push_back(conta);
    p.sangria = cfg.efetuarSangria;
    p.numeroEntrada = c.numero;
    return p;
}

// The first write: the flag goes from `de` to `para` or nothing is done.
void virarFlag(QSqlDatabase db, int numero, const char* de, const char* para)
{
    // Test and change are one statement, so when two stations act on the same entry only one gets
    // a row back; the other is refused before it has written anything. A NULL flag counts as N.
    const auto r = pgdireto::Executa(db,
                                     QStringLiteral("UPDATE entrad1 SET lancado = $2 WHERE numero = $1::integer AND "
                                                    "COALESCE(lancado, 'N') = $3 RETURNING numero"),
                                     {numLanc(numero), QString::fromLatin1(para), QString::fromLatin1(de)});
    if (r.vazio()) throw EEntrada(kJaLancadaOutraEstacao);
}

// Runs after reverEntrada has read the items and before the products are touched. Only the
// recalculated columns and the entry's date are written; the rest of the header stays as typed.
void gravarCabecalhoLancado(QSqlDatabase db, const RevisaoEntrada& rev, const ContextoEntrada& ctx)
{
    const Cabecalho& c = rev.cab;
    // These are the rows the review left out. They go now, so that the posted entry holds only
    // items that went into stock.
    if (c.xml)
        pgdireto::Executa(db,
                          QStringLiteral("DELETE FROM entrad2 WHERE numero = $1::integer AND COALESCE(codigo_produto, "
                                         "0) = 0"),
                          {numLanc(c.numero)});
    pgdireto::Executa(
        db,
        QStringLiteral("UPDATE entrad1 SET troco = $2::numeric, data_atual_entrada = $3::date, sub_total = "
                       "$4::numeric, total = $5::numeric, valor_ipi = $6::numeric, valor_pis = $7::numeric, "
                       "valor_cofins = $8::numeric, valor_icms = $9::numeric, valor_icms_st = $10::numeric WHERE "
                       "numero = $1::integer"),
        {numLanc(c.numero), txtLanc(c.troco), txtLanc(ctx.hoje), txtLanc(c.subTotal), txtLanc(c.total),
         txtLanc(c.valorIpi), txtLanc(c.valorPis), txtLanc(c.valorCofins), txtLanc(c.valorIcms),
         txtLanc(c.valorIcmsSt)});
}

// Each instalment becomes an open payable, and its number is kept in entrad3.pagar. The reversal
// finds the payables through that link alone.
void lancarParcelas(QSqlDatabase db, const RevisaoEntrada& rev)
{
    const Cabecalho& c = rev.cab;
    int i = 0;
    for (const Parcela& p : rev.parcelas) {
        // The letter marks the instalment's place under the same document number: A for the first,
        // B for the second. After Z it starts again, so the 27th gets A.
        const QString abc = QString(QChar(u'A' + (i++ % 26)));
        // The insert and the link travel as one statement, the number passing from RETURNING to
        // the update without a round trip.
        pgdireto::ExecutaPreparado(
            db,
            QStringLiteral("WITH p AS (INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, emissao, vencimento, "
                           "documento, abc, valor, pago, historico, codigo_despesa, nome_despesa, possui_nota) VALUES "
                           "($1::integer, $2, $3::date, $4::date, $5::integer, $6, $7::numeric, 'N', 'ENTRADA - "
                           "ENTRADA A PRAZO', $8::integer, $9, $10) RETURNING lancamento) UPDATE entrad3 SET pagar = "
                           "(SELECT lancamento FROM p) WHERE pk = $11::integer"),
            {numLanc(c.codigoFornecedor), c.nomeFornecedor.left(200), txtLanc(c.emissao), txtLanc(p.vencimento),
             numLanc(c.documento), abc, txtLanc(p.valor),
             c.codigoDespesa && *c.codigoDespesa > 0 ? numLanc(*c.codigoDespesa) : std::nullopt,
             c.codigoDespesa && *c.codigoDespesa > 0 ? Valor(c.nomeDespesa.left(60)) : std::nullopt,
             c.possuiNota.left(1), numLanc(p.pk)});
    }
}

// The payable is first created open, then paid through PagarContas under its new number, and last
// noted in the entry's header, where the reversal looks for it.
void lancarAVista(QSqlDatabase db, const RevisaoEntrada& rev, const ConfiguracaoEntrada& cfg,
                  const ContextoEntrada& ctx, int numeroCaixa)
{
    const Cabecalho& c = rev.cab;
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, emissao, vencimento, documento, abc, "
                       "valor, pago, historico, codigo_despesa, nome_despesa, possui_nota) VALUES ($1::integer, $2, "
                       "$3::date, $3::date, $4::integer, 'A', $5::numeric, 'N', 'ENTRADA - ENTRADA A VISTA', "
                       "$6::integer, $7, $8) RETURNING lancamento"),
        {numLanc(c.codigoFornecedor), c.nomeFornecedor.left(200), txtLanc(c.emissao), numLanc(c.documento),
         txtLanc(c.total), c.codigoDespesa && *c.codigoDespesa > 0 ? numLanc(*c.codigoDespesa) : std::nullopt,
         c.codigoDespesa && *c.codigoDespesa > 0 ? Valor(c.nomeDespesa.left(60)) : std::nullopt,
         c.possuiNota.left(1)});
    const int lancamento = r.linhas[0][0]->toInt();
    // A refusal here leaves as EPagamento; LancarEntrada turns it into EEntrada after the
    // transaction has been left, so the payable just inserted does not remain.
    PagamentoContas::PagarContas(db, pedidoPagamento(rev, cfg, ctx, numeroCaixa, lancamento));
    pgdireto::Executa(db, QStringLiteral("UPDATE entrad1 SET pagar = $2::integer WHERE numero = $1::integer"),
                      {numLanc(c.numero), numLanc(lancamento)});
}

// The product columns the posting reads, locked.
struct ProdutoLancamento {
    // Stock and cost are kept up to date in memory by lancarProdutos after each item, since the
    // batch has not been sent when the next item of the same product is worked out. The other
    // fields stay as they were read.
    Decimal estoque;
    Currency custo, ml, juros, precoVista, precoPrazo, precoGelado;
    QDate inicioPromocao, fimPromocao;
    std::optional<int> perfilFiscal, perfilFiscalSat;
};

// Locks the products of the entry until the transaction ends and refuses it when one is missing or
// inactive. The ORDER BY matters: the reversal locks in the same order, so two operations sharing
// products wait for each other and do not block each other for good.
std::map<qint64, ProdutoLancamento> travarProdutos(QSqlDatabase db, const std::vector<Item>& itens)
{
    QStringList codigos;
    for (const Item& it : itens) codigos << QString::number(it.codigoProduto);
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT codigo, COALESCE(estoque, 0), COALESCE(custo, 0), COALESCE(ml, 0), COALESCE(juros, 0), "
                       "COALESCE(preco_vista, 0), COALESCE(preco_prazo, 0), COALESCE(preco_gelado, 0), "
                       "data_inicio_promocao, data_fim_promocao, codigo_perfil_fiscal, codigo_perfil_fiscal_sat, "
                       "ativo IS TRUE FROM produtos WHERE codigo = ANY($1::bigint[]) ORDER BY codigo FOR UPDATE"),
        {u'{' + codigos.join(u',') + u'}'});
    std::map<qint64, ProdutoLancamento> m;
    // Kept apart from the product's figures so that an inactive product and an unknown one get
    // different messages.
    std::map<qint64, bool> ativos;
    for (const auto& l : r.linhas) {
        ProdutoLancamento p;
        p.estoque = decimalLanc(l[1]);
        p.custo = moedaLanc(l[2]);
        p.ml = moedaLanc(l[3]);
        p.juros = moedaLanc(l[4]);
        p.precoVista = moedaLanc(l[5]);
        p.precoPrazo = moedaLanc(l[6]);
        p.precoGelado = moedaLanc(l[7]);
        p.inicioPromocao = l[8] ? QDate::fromString(*l[8], Qt::ISODate) : QDate();
        p.fimPromocao = l[9] ? QDate::fromString(*l[9], Qt::ISODate) : QDate();
        p.perfilFiscal = l[10] ? std::optional<int>(l[10]->toInt()) : std::nullopt;
        p.perfilFiscalSat = l[11] ? std::optional<int>(l[11]->toInt()) : std::nullopt;
        const qint64 codigo = l[0]->toLongLong();
        ativos[codigo] = *l[12] == QLatin1String("t");
        m[codigo] = p;
    }
    // Goes through the items and not the rows, since a code without a product is noticed only by
    // its absence from the result.
    for (const Item& it : itens) {
        const auto a = ativos.find(it.codigoProduto);
        if (a == ativos.end())
            throw EEntrada(QStringLiteral("Produto: %1 - %2 não está cadastrado, operação cancelada!")
                               .arg(it.codigoProduto)
                               .arg(it.nomeProduto));
        if (!a->second)
            throw EEntrada(QStringLiteral("Produto: %1 - %2 está inativo, operação cancelada!")
                               .arg(it.codigoProduto)
                               .arg(it.nomeProduto));
    }
    return m;
}

// Items in product-code order (key order within a product), as every posting locks them.
std::vector<const Item*> emOrdemDeCodigo(const std::vector<Item>& itens)
{
    // The pointers lead into the caller's vector, which must not be resized or destroyed while
    // this list is in use.
    std::vector<const Item*> v;
    for (const Item& it : itens) v.push_back(&it);
    // The sort has to be a stable one: the items of one product form a chain of costs, and the
    // reversal walks the same chain backwards.
    std::stable_sort(v.begin(), v.end(), [](auto a, auto b) { return a->codigoProduto < b->codigoProduto; });
    return v;
}

// What the posting writes into a product for an item.
struct ValoresProduto {
    // valoresProduto fills these by position, so a new field has to take the same place in both of
    // its lists.
    Currency custo, ml, juros, precoVista, precoPrazo, precoGelado;
};

// Settles in two steps what goes to the registry: first either the item's figures or the product's
// own, then the average cost over whichever was chosen.
ValoresProduto valoresProduto(const Item& it, const ProdutoLancamento& p, const ConfiguracaoEntrada& cfg)
{
    ValoresProduto v;
    if (cfg.naoAlterarValores)
        v = {p.custo, p.ml, p.juros, p.precoVista, p.precoPrazo, p.precoGelado};
    else
        v = {it.custoUn, it.ml, it.jurosPrazo, it.precoVista, it.precoPrazo, it.precoGelado};
    // The average replaces the cost even when naoAlterarValores kept the product's figures.
    if (cfg.calcularMediaCusto) {
        // The stock and cost passed are those before this item. For a product on two items the
        // second call starts from the first one's result, because lancarProdutos updates p in
        // between.
        const auto medio = CustoMedio(p.estoque, p.custo, it.qtd, it.custoUn);
        if (!medio)
            throw EEntrada(QStringLiteral("Produto: %1 - %2 está com o estoque  negativo, impossível efetuar o calculo "
                                          "do custo médio. \r\nArrume o estoque para continuar, operação cancelada!")
                               .arg(it.codigoProduto)
                               .arg(it.nomeProduto));
        v.custo = *medio;
        // With 1 the item's cash price holds and the margin is derived over the average cost; with
        // 2 the margin holds and both prices are derived. Either takes effect only together with
        // the average cost.
        if (cfg.ajustarMargemValor == 1) v.ml = MargemPeloPreco(it.precoVista, v.custo);
        if (cfg.ajustarMargemValor == 2) {
            v.precoVista = PrecoPelaMargem(v.custo, it.ml);
            v.precoPrazo = PrazoPeloJuros(v.precoVista, it.jurosPrazo);
        }
    }
    return v;
}

// The first figure, either sign, a numeric column no longer holds; none when it has no bound.
std::optional<Decimal> limiteDaColuna(QSqlDatabase db, const QString& tabela, const QString& coluna)
{
    const funcoes::LimiteColuna l = funcoes::LimiteDe(db, tabela, coluna);
    // With 18 digits the limit is 10 to the 18th, which still fits in 64 bits; 19 digits would
    // overflow the loop below. No limit means that no check is made for the column.
    if (!l.Numerico() || l.digitos <= 0 || l.digitos > 18) return std::nullopt;
    int64_t limite = 1;
    // A column with 5 digits before the decimal point gives 100000, the first figure it cannot
    // hold.
    for (int i = 0; i < l.digitos; ++i) limite *= 10;
    return Decimal::fromInt(limite);
}

bool foraDoLimite(const std::optional<Decimal>& limite, Decimal valor)
{
    // The limit itself is already outside: with 1000, a stock of 999.999 fits and 1000 or -1000
    // does not.
    return limite && (valor.isNegative() ? -valor : valor) >= *limite;
}

// A stock, a size's or a lot's, that its column cannot hold would end the posting in the server's
// overflow: told by the product and the figures before anything of the products is written. The
// stocks are the locked rows', each product's items and rows added in the order they go in.
void conferirEstoquesCabem(QSqlDatabase db, const RevisaoEntrada& rev,
                           const std::map<qint64, ProdutoLancamento>& produtos, const pgdireto::Resultado& celulas)
{
    // Builds the refusal and leaves the throw to the caller. The quantity shown as brought by the
    // entry is the sum so far, which may come from several items.
    const auto recusa = [](qint64 codigo, const QString& nome, const QString& onde, Decimal atual, Decimal traz,
                           Decimal limite) {
        return EEntrada(QStringLiteral("Produto: %1 - %2 tem %3 %4 e esta entrada traz %5: passaria a %6, fora do limite "
                                       "(deve ser menor que %7). Confira a quantidade e o estoque, operação cancelada!")
                            .arg(QString::number(codigo), nome, onde, atual.toShortString(u','), traz.toShortString(u','),
                                 (atual + traz).toShortString(u','), limite.toStringBR(0, true)));
    };
    // Serves the messages, and is also the list of products in the entry against which the grade
    // and lot rows are filtered below.
    std::map<qint64, QString> nomes;
    const std::optional<Decimal> limiteEstoque = UFuncoesProdutos::LimiteEstoque(db);
    // Items of one product are added up before the test: with a limit of 1000 and no stock, two
    // items of 600 pass one by one but the second brings the sum to 1200 and is refused.
    std::map<qint64, Decimal> somasEstoque;
    for (const Item* it : emOrdemDeCodigo(rev.itens)) {
        nomes.try_emplace(it->codigoProduto, it->nomeProduto);
        const auto p = produtos.find(it->codigoProduto);
        if (p == produtos.end()) continue;
        Decimal& soma = somasEstoque[it->codigoProduto];
        // The same conversion lancarProdutos applies, so the figure checked is the figure that
        // will be added.
        soma += UFuncoesProdutos::QuantidadeEstoque(it->qtd);
        if (foraDoLimite(limiteEstoque, p->second.estoque + soma))
            throw recusa(it->codigoProduto, it->nomeProduto, QStringLiteral("estoque"), p->second.estoque, soma,
                         *limiteEstoque);
    }
    // The grade's limit comes first and the lot's second, as the index further down expects.
    const std::optional<Decimal> limites[] = {limiteDaColuna(db, QStringLiteral("produto_grade"), QStringLiteral("qtd")),
                                              limiteDaColuna(db, QStringLiteral("produto_lote"), QStringLiteral("qtd"))};
    // by product and cell: the size's colour and size, or the lot
    std::map<std::pair<qint64, QString>, Decimal> somas;
    for (const auto& l : celulas.linhas) {
        const qint64 codigo = l[0] ? l[0]->toLongLong() : 0;
        const auto nome = nomes.find(codigo);
        if (nome == nomes.end()) continue;  // rows of no item do not go in
        const bool grade = *l[1] == QLatin1String("G");
        // The text doubles as the key of the running sum. Lots are cut to 20 characters, as in the
        // query that finds their stock, so two names alike up to there are added together.
        const QString onde = grade ? QStringLiteral("na grade (cor %1, tamanho %2)").arg(*l[2], *l[3])
                                   : QStringLiteral("no lote \"%1\"").arg(l[4].value_or(QString()).left(20));
        Decimal& soma = somas[{codigo, onde}];
        soma += decimalLanc(l[6]);
        // Without a stored row for this size or lot the column is NULL and the count starts from
        // zero.
        const Decimal atual = decimalLanc(l[9]);
        const auto& limite = limites[grade ? 0 : 1];
        if (foraDoLimite(limite, atual + soma)) throw recusa(codigo, nome->second, onde, atual, soma, *limite);
    }
}

// Locks the products, checks that the quantities fit, and only then gathers the statements of each
// item. It relies on the quantities reverEntrada settled; changing them in here would break the
// agreement with the totals already written.
void lancarProdutos(QSqlDatabase db, RevisaoEntrada& rev, const ConfiguracaoEntrada& cfg, const ContextoEntrada& ctx)
{
    const Cabecalho& c = rev.cab;
    auto produtos = travarProdutos(db, rev.itens);
    UFuncoesProdutos::ServicoEstoque estoque(db, {ctx.usuarioEstoque, ctx.codigoUsuario, ctx.formulario});
    // each row with the stock of the size or lot it goes into (the first row of its key, as the
    // posting adds to it)
    const auto grades = pgdireto::Executa(
        db,
        QStringLiteral("SELECT g.codigo_produto, 'G', COALESCE(g.codigo_cor, 0), COALESCE(g.codigo_tamanho, 0), NULL, NULL, "
                       "g.qtd, NULL, g.pk, (SELECT COALESCE(p.qtd, 0) FROM produto_grade p WHERE p.codigo_produto = "
                       "g.codigo_produto AND COALESCE(p.codigo_cor, 0) = COALESCE(g.codigo_cor, 0) AND "
                       "COALESCE(p.codigo_tamanho, 0) = COALESCE(g.codigo_tamanho, 0) ORDER BY p.pk LIMIT 1) FROM "
                       "entrad_grade g WHERE g.numero = $1::integer UNION ALL SELECT l.codigo_produto, 'L', 0, 0, "
                       "l.lote, l.validade, l.qtd, l.guia_trafego_entrada, l.pk, (SELECT COALESCE(p.qtd, 0) FROM "
                       "produto_lote p WHERE p.codigo_produto = l.codigo_produto AND COALESCE(p.lote, '') = "
                       "left(COALESCE(l.lote, ''), 20) ORDER BY p.pk LIMIT 1) FROM entrad_lote l WHERE l.numero = "
                       "$1::integer ORDER BY 1, 2, 9"),
        {numLanc(c.numero)});
    // Needs the locked stock figures and the grade and lot rows, and has to come before the first
    // product statement is gathered.
    conferirEstoquesCabem(db, rev, produtos, grades);
    // Holds pointers to the rows of grades, which has to live as long as this map is used.
    std::map<qint64, std::vector<const std::vector<Valor>*>> celulas;
    for (const auto& l : grades.linhas) celulas[l[0] ? l[0]->toLongLong() : 0].push_back(&l);
    // Every item's statements, in item order as always, travel together: the stock a product's next
    // item sees is known here (the rows are locked), so nothing waits for an answer.
    pgdireto::Lote lote(db);
    for (const Item* pit : emOrdemDeCodigo(rev.itens)) {
        const Item& it = *pit;
        // A reference on purpose: the stock and cost changed at the end of the turn are what the
        // product's next item starts from.
        ProdutoLancamento& p = produtos[it.codigoProduto];
        const ValoresProduto v = valoresProduto(it, p, cfg);
        // The dates are taken as a pair, the item's when both are valid, otherwise the product's,
        // otherwise none. A start from one is never joined to an end from the other.
        const bool promoItem = it.inicioPromocao.isValid() && it.fimPromocao.isValid();
        const bool promoProduto = p.inicioPromocao.isValid() && p.fimPromocao.isValid();
        const QDate ini = promoItem ? it.inicioPromocao : (promoProduto ? p.inicioPromocao : QDate());
        const QDate fim = promoItem ? it.fimPromocao : (promoProduto ? p.fimPromocao : QDate());
        const Valor cfop = it.codigoCfop ? numLanc(*it.codigoCfop) : std::nullopt;
        // An empty name, unit, NCM or CEST keeps what the product has, while reference and
        // location are overwritten even when empty. An item without a profile leaves the product's
        // as it is, and codigo_perfil_fiscal_sat is filled only when it was NULL.
        lote.AdicionarPreparado(
            QStringLiteral(
                "UPDATE produtos SET custo = $2::numeric, codigo_fornecedor = $3::integer, nome_fornecedor = $4, "
                "controlar_grade = $5, controlar_lote = $6, ml = $7::numeric, juros = $8::numeric, preco_vista = "
                "$9::numeric, preco_gelado = $10::numeric, preco_promocao = $11::numeric, data_inicio_promocao = "
                "$12::date, data_fim_promocao = $13::date, preco_prazo = $14::numeric, nome = COALESCE(NULLIF(btrim($15), "
                "''), nome), un = COALESCE(NULLIF(btrim($16), ''), un), referencia1 = $17, localizacao = $18, ncm = "
                "COALESCE(NULLIF(btrim($19), ''), ncm), cest = COALESCE(NULLIF(btrim($20), ''), cest), "
                "codigo_perfil_fiscal = COALESCE($21::integer, codigo_perfil_fiscal), codigo_perfil_fiscal_sat = "
                "COALESCE(codigo_perfil_fiscal_sat, $21::integer) WHERE codigo = $1::bigint"),
            {numLanc(it.codigoProduto), txtLanc(v.custo), numLanc(c.codigoFornecedor), c.nomeFornecedor.left(200),
             it.controlarGrade ? QStringLiteral("S") : QStringLiteral("N"),
             it.controlarLote ? QStringLiteral("S") : QStringLiteral("N"), txtLanc(v.ml), txtLanc(v.juros),
             txtLanc(v.precoVista), txtLanc(v.precoGelado), txtLanc(it.precoPromocao), txtLanc(ini), txtLanc(fim),
             txtLanc(v.precoPrazo), it.nomeProduto, it.un, it.referencia1, it.localizacao, it.ncm, it.cest, cfop});
        // The stock is not part of the update above: it goes through the stock service, which
        // receives the same batch, so both changes keep their place in the order.
        UFuncoesProdutos::Movimento m;
        m.codigo = it.codigoProduto;
        m.variacao = it.qtd;
        m.motivo = QStringLiteral("inclusao Entradas");
        m.detalhe = QStringLiteral("LANÇAMENTO ENTRADA DE PRODUTOS - Nº ") + QString::number(c.numero);
        m.cupom = c.numero;
        m.tipo = QStringLiteral("E");
        // The last entry takes the note's issue date and not the day of the posting.
        m.ultimaEntrada = c.emissao;
        estoque.Movimentar(m, lote);
        // The item is saved with the reviewed figures, so the reversal later takes out exactly the
        // quantity that went in. custo_encontrado and custo_gravado keep the product's cost before
        // and after this item.
        lote.AdicionarPreparado(
            QStringLiteral("UPDATE entrad2 SET qtd = $2::numeric, controlar_grade = $3, controlar_lote = $4, custo_un "
                           "= $5::numeric, custo_total = $6::numeric, custo_sem_imposto = $7::numeric, "
                           "custo_com_imposto = $8::numeric, desconto = $9::numeric, valor_frete = $10::numeric, ml = "
                           "$11::numeric, preco_vista = $12::numeric, preco_prazo = $13::numeric, custo_encontrado = "
                           "$14::numeric, custo_gravado = $15::numeric WHERE pk = $1::integer"),
            {numLanc(it.pk), txtLanc(it.qtd), it.controlarGrade ? QStringLiteral("S") : QStringLiteral("N"),
             it.controlarLote ? QStringLiteral("S") : QStringLiteral("N"), txtLanc(it.custoUn), txtLanc(it.custoTotal),
             txtLanc(it.custoSemImposto), txtLanc(it.custoComImposto), txtLanc(it.desconto), txtLanc(it.valorFrete),
             txtLanc(it.ml), txtLanc(it.precoVista), txtLanc(it.precoPrazo), txtLanc(p.custo), txtLanc(v.custo)});
        // A product on two items: the second sees what the first left.
        p.estoque += UFuncoesProdutos::QuantidadeEstoque(it.qtd);
        // Has to come after the item's update, which records the cost found. With a product at
        // 5.00 and items at 6.00 and 7.00, the first records 5.00 and 6.00 and the second 6.00 and
        // 7.00.
        p.custo = v.custo;
        // Grade and lot rows of the product go in once, with its first item.
        auto cel = celulas.find(it.codigoProduto);
        if (cel == celulas.end()) continue;
        for (const auto* l : cel->second) {
            if (*(*l)[1] == QLatin1String("G"))
                UFuncoesProdutos::EntradaGrade(lote, it.codigoProduto, (*l)[2]->toInt(), (*l)[3]->toInt(),
                                               decimalLanc((*l)[6]), true);
            else
                UFuncoesProdutos::EntradaLote(lote, it.codigoProduto, (*l)[4].value_or(QString()),
                                              (*l)[5] ? QDate::fromString(*(*l)[5], Qt::ISODate) : QDate(),
                                              decimalLanc((*l)[6]), (*l)[7].value_or(QString()), true);
        }
        // Without this the product's second item would find the same rows and put the sizes and
        // lots into stock again.
        celulas.erase(cel);
    }
    // Still inside the caller's transaction, so a statement that fails here also undoes the flag,
    // the header and the payables.
    lote.Enviar();
}

}  // namespace

// A station without a row in parametros_produtos gets the defaults of the structure.
ConfiguracaoEntrada LerConfiguracaoEntrada(QSqlDatabase db, int estacao)
{
    ConfiguracaoEntrada c;
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT COALESCE(calcular_custo_ratear, 'N'), COALESCE(permitir_desconto_total, false), "
                       "COALESCE(efetuar_sangria, false), COALESCE(nao_alterar_valores, false), "
                       "COALESCE(calcular_media_custo, 'N'), COALESCE(ajustar_margem_valor, 0) FROM parametros_produtos "
                       "WHERE estacao = $1::integer"),
        {numLanc(estacao)});
    if (r.vazio()) return c;
    const auto& l = r.linhas[0];
    // The two S or N settings are trimmed before the comparison; the others are booleans, which
    // the server sends as t or f.
    c.calcularCustoRatear = l[0]->trimmed() == QLatin1String("S");
    c.permitirDescontoTotal = *l[1] == QLatin1String("t");
    c.efetuarSangria = *l[2] == QLatin1String("t");
    c.naoAlterarValores = *l[3] == QLatin1String("t");
    c.calcularMediaCusto = l[4]->trimmed() == QLatin1String("S");
    c.ajustarMargemValor = l[5]->toInt();
    return c;
}

// Reads and checks without writing, so the caller can put the questions to the user and give up at
// no cost. Its answer can be out of date by the time of the posting, which therefore checks again.
PreparoLancamento PrepararLancamento(QSqlDatabase db, int numero, const ConfiguracaoEntrada& cfg,
                                     const ContextoEntrada& ctx)
{
    const RevisaoEntrada rev = reverEntrada(db, numero, cfg);
    // An early look that spares the user the questions. What decides between two stations is
    // virarFlag, inside the transaction.
    if (rev.cab.lancado) throw EEntrada(kJaLancadaOutraEstacao);
    PreparoLancamento prep;
    prep.numeroCaixa = UFuncoesCaixa::NumeroCaixaAberto(db, ctx.estacao);
    // An entry on instalments, or one with no value, moves no money now: it has no questions and
    // needs no open cash register.
    if (!pagaAVista(rev)) return prep;
    PagamentoContas::Analise a;
    try {
        // There is no payable yet, so the request goes with number 0; it is only analysed here and
        // not paid.
        a = PagamentoContas::AnalisarPagamento(pedidoPagamento(rev, cfg, ctx, prep.numeroCaixa, 0));
    } catch (const PagamentoContas::EPagamento& e) {
        throw EEntrada(e.Message());
    }
    // Only the question about the bank total is passed on; others the analysis raises are dropped
    // here.
    for (auto p : a.perguntas)
        if (p == PagamentoContas::Pergunta::BancoMenor) prep.perguntas.push_back(PerguntaEntrada::BancoMenor);
    // When the remainder has to leave the cash register, one must be open. A number of 0 means
    // that none is, and the user learns it before the posting starts.
    if (cfg.efetuarSangria && a.restoCaixa > Currency() && prep.numeroCaixa == 0)
        throw EEntrada(UFuncoesCaixa::kCaixaNaoAberto);
    return prep;
}

// Runs the preparation again for its checks and the register number, but does not look at its
// questions: the caller must have put them to the user already.
void LancarEntrada(QSqlDatabase db, int numero, const ConfiguracaoEntrada& cfg, const ContextoEntrada& ctx)
{
    const PreparoLancamento prep = PrepararLancamento(db, numero, cfg, ctx);
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    // Declared outside the transaction, so the lock object lives until that has ended either way.
    // It stays empty when no register is open.
    std::optional<UFuncoesCaixa::BloqueioCaixa> bloqueio;
    if (prep.numeroCaixa > 0) bloqueio.emplace(db, UFuncoesCaixa::BloqueioCaixa::Registro, prep.numeroCaixa, true);
    try {
        // the posting turns the entry's flag from N to S: after a lost commit answer the flag says
        // whether it was recorded
        funcoes::EmTransacaoConferida(db, [&] {
            // Comes first so that a second station stops here, before any payable or stock is
            // written. If a later step throws, the flag goes back with the rest.
            virarFlag(db, numero, "N", "S");
            // The entry is read again because it may have changed since the preparation; from here
            // on only this review is written.
            RevisaoEntrada rev = reverEntrada(db, numero, cfg);
            gravarCabecalhoLancado(db, rev, ctx);
            // The same condition under which reverEntrada demanded instalments that match the
            // total, so the payables created add up to it.
            if (rev.cab.tipo == QLatin1String("P") && rev.cab.total > Currency()) lancarParcelas(db, rev);
            if (pagaAVista(rev)) lancarAVista(db, rev, cfg, ctx, prep.numeroCaixa);
            lancarProdutos(db, rev, cfg, ctx);
        }, [&] { return LerCabecalho(db, numero).lancado; });
    } catch (const PagamentoContas::EPagamento& e) {
        // Payment and stock refusals both leave as EEntrada. Those of the calculation were already
        // turned into it inside reverEntrada.
        throw EEntrada(e.Message());
    } catch (const UFuncoesProdutos::EEstoque& e) {
        throw EEntrada(e.Message());
    }
}

namespace {

// Undoes the money side by the kind of entry: instalments are deleted when none was paid, while a
// payment made at once is itself reversed. An entry of another kind has nothing to undo here.
void estornarPagar(QSqlDatabase db, const Cabecalho& c)
{
    if (c.tipo == QLatin1String("P")) {
        // An instalment paid in part stays 'N' with what is still owed: a payment in force on it
        // (a batch or a cash movement not reversed) stops the reversal as a paid one does.
        const auto r = pgdireto::Executa(
            db,
            QStringLiteral("SELECT p.lancamento, COALESCE(p.pago, 'N') = 'S' OR EXISTS (SELECT 1 FROM pagamentos2 p2 JOIN "
                           "pagamentos1 p1 ON p1.lancamento = p2.lancamento WHERE p2.lanc_pagar = p.lancamento AND "
                           "COALESCE(p1.estornado, 'N') = 'N') OR EXISTS (SELECT 1 FROM caimov2 c2 JOIN caimov1 c1 ON "
                           "c1.lancamento = c2.lancamento WHERE c2.lanc_pagar = p.lancamento AND COALESCE(c1.estornado, "
                           "'N') = 'N') FROM pagar p WHERE p.lancamento IN (SELECT pagar FROM entrad3 WHERE numero = "
                           "$1::integer) ORDER BY p.lancamento FOR UPDATE OF p"),
            {numLanc(c.numero)});
        // One instalment paid, even in part, refuses the whole reversal, and the exception takes
        // the flag back to S with the transaction.
        for (const auto& l : r.linhas)
            if (*l[1] == QLatin1String("t")) throw EEntrada(kContaPaga);
        // The payables are found through entrad3.pagar, so they must be deleted before that link
        // is cleared below.
        pgdireto::Executa(db,
                          QStringLiteral("DELETE FROM pagar WHERE lancamento IN (SELECT pagar FROM entrad3 WHERE numero "
                                         "= $1::integer)"),
                          {numLanc(c.numero)});
        pgdireto::Executa(db, QStringLiteral("UPDATE entrad3 SET pagar = NULL WHERE numero = $1::integer"),
                          {numLanc(c.numero)});
        return;
    }
    if (c.tipo != QLatin1String("V")) return;
    // Only payments not yet reversed are taken, and they are locked in number order.
    const auto lotes = pgdireto::Executa(
        db,
        QStringLiteral("SELECT lancamento FROM pagamentos1 WHERE numero_entrada = $1::integer AND COALESCE(estornado, "
                       "'N') = 'N' ORDER BY lancamento FOR UPDATE"),
        {numLanc(c.numero)});
    for (const auto& lote : lotes.linhas) {
        const Valor l = lote[0];
        // The earliest date of each account has to be read before the delete, after which nothing
        // tells from where its balance must be worked out again. With movements on the 3rd and the
        // 10th, it is recalculated from the 3rd.
        const auto bancos = pgdireto::Executa(
            db,
            QStringLiteral("SELECT codigo_conta, min(data) FROM lancamentos_banco WHERE lancamento_pagamento = "
                           "$1::integer GROUP BY codigo_conta ORDER BY codigo_conta"),
            {l});
        std::vector<int> contas;
        for (const auto& b : bancos.linhas) contas.push_back(b[0]->toInt());
        // The accounts are locked before their movements are deleted, in the code order the query
        // gives.
        Financeiro::TravarContasBanco(db, contas);
        pgdireto::Executa(db, QStringLiteral("DELETE FROM lancamentos_banco WHERE lancamento_pagamento = $1::integer"),
                          {l});
        for (const auto& b : bancos.linhas)
            Financeiro::RecalcularRazao(db, b[0]->toInt(), QDate::fromString(*b[1], Qt::ISODate));
        // The payment and its cash movement stay on record, marked as reversed; only the bank
        // movements are deleted.
        pgdireto::Executa(db, QStringLiteral("UPDATE pagamentos1 SET estornado = 'S' WHERE lancamento = $1::integer"),
                          {l});
        pgdireto::Executa(db, QStringLiteral("UPDATE caimov1 SET estornado = 'S' WHERE lancamento_pagamento = $1::integer"),
                          {l});
    }
    // The number comes from the header read before, so the payable can go first and the entry's
    // link be cleared afterwards.
    if (c.pagar) pgdireto::Executa(db, QStringLiteral("DELETE FROM pagar WHERE lancamento = $1::integer"), {numLanc(*c.pagar)});
    pgdireto::Executa(db, QStringLiteral("UPDATE entrad1 SET pagar = NULL WHERE numero = $1::integer"),
                      {numLanc(c.numero)});
}

// Takes back what lancarProdutos did to cost, stock, sizes and lots. Prices, margin, promotion,
// names and fiscal data written by the posting stay in the product.
QStringList estornarProdutos(QSqlDatabase db, const Cabecalho& c, const ContextoEntrada& ctx)
{
    QStringList avisos;
    const auto itens = LerItens(db, c.numero);
    if (itens.empty()) return avisos;
    QStringList codigos;
    for (const Item& it : itens) codigos << QString::number(it.codigoProduto);
    // Only for the locks, in the same code order as the posting; the rows returned are not used.
    pgdireto::Executa(db,
                      QStringLiteral("SELECT codigo FROM produtos WHERE codigo = ANY($1::bigint[]) ORDER BY codigo FOR "
                                     "UPDATE"),
                      {u'{' + codigos.join(u',') + u'}'});
    // These are the two costs the posting left on each item, looked up below by the item's key.
    const auto custos = pgdireto::Executa(
        db, QStringLiteral("SELECT pk, custo_encontrado, custo_gravado FROM entrad2 WHERE numero = $1::integer"),
        {numLanc(c.numero)});
    std::map<int, std::pair<Valor, Valor>> porPk;
    for (const auto& l : custos.linhas) porPk[l[0]->toInt()] = {l[1], l[2]};
    const auto celulas = pgdireto::Executa(
        db,
        QStringLiteral("SELECT codigo_produto, 'G', COALESCE(codigo_cor, 0), COALESCE(codigo_tamanho, 0), NULL, qtd, pk "
                       "FROM entrad_grade WHERE numero = $1::integer UNION ALL SELECT codigo_produto, 'L', 0, 0, lote, "
                       "qtd, pk FROM entrad_lote WHERE numero = $1::integer ORDER BY 1, 2, 7"),
        {numLanc(c.numero)});
    UFuncoesProdutos::ServicoEstoque estoque(db, {ctx.usuarioEstoque, ctx.codigoUsuario, ctx.formulario});
    std::vector<const Item*> ordem = emOrdemDeCodigo(itens);
    // The costs, the stock and the cells, in this order as always, travel together.
    pgdireto::Lote lote(db);
    // Costs go back last item first, so a product on two items ends with the cost found by the first.
    for (auto i = ordem.rbegin(); i != ordem.rend(); ++i) {
        const Item& it = **i;
        const auto& [encontrado, gravado] = porPk[it.pk];
        // An item without both costs recorded gives nothing to return to, and equal ones mean that
        // the posting did not change the cost.
        if (!encontrado || !gravado || moedaLanc(encontrado) == moedaLanc(gravado)) continue;
        // The cost goes back only while it still is what the posting wrote. With 5.00 to 6.00 and
        // 6.00 to 7.00 recorded, the last item turns 7.00 into 6.00 and the first 6.00 into 5.00;
        // a cost changed since then matches neither and is kept, with a warning.
        lote.AdicionarPreparado(
            QStringLiteral("UPDATE produtos SET custo = $2::numeric WHERE codigo = $1::bigint AND custo = $3::numeric "
                           "RETURNING codigo"),
            {numLanc(it.codigoProduto), encontrado, gravado}, [&avisos, &it](const pgdireto::Resultado& r) {
                // Runs when the answer arrives, after this loop has moved on. The item it names
                // lives in itens, which is declared before the batch and so outlives it.
                if (r.vazio())
                    avisos << QStringLiteral("O custo do produto %1 - %2 mudou depois desta entrada e foi mantido.")
                                  .arg(it.codigoProduto)
                                  .arg(it.nomeProduto);
            });
    }
    for (const Item* pit : ordem) {
        UFuncoesProdutos::Movimento m;
        m.codigo = pit->codigoProduto;
        // The posting saved the final quantity in the item, so this is the amount that went in
        // with the sign turned.
        m.variacao = -pit->qtd;
        m.motivo = QStringLiteral("Estorno de Entrada");
        m.detalhe = QStringLiteral("ESTORNO LANÇAMENTO ENTRADA DE PRODUTOS - Nº ") + QString::number(c.numero);
        m.tipo = QStringLiteral("E");
        estoque.Movimentar(m, lote);
    }
    // Only the rows of the items' products went into stock with the posting: rows left by an item
    // deleted (or given another product) before it stay out of the reversal too.
    std::set<qint64> produtosDosItens;
    for (const Item& it : itens) produtosDosItens.insert(it.codigoProduto);
    for (const auto& l : celulas.linhas) {
        const qint64 codigo = l[0] ? l[0]->toLongLong() : 0;
        if (!produtosDosItens.count(codigo)) continue;
        // The same calls as in the posting, with the quantity negated and the last argument false.
        // Expiry date and permit number are not read back and go empty.
        if (*l[1] == QLatin1String("G"))
            UFuncoesProdutos::EntradaGrade(lote, codigo, l[2]->toInt(), l[3]->toInt(), -decimalLanc(l[5]), false);
        else
            UFuncoesProdutos::EntradaLote(lote, codigo, l[4].value_or(QString()), QDate(), -decimalLanc(l[5]), QString(),
                                          false);
    }
    lote.Enviar();
    // The warnings are added by the answers to the batch, so the list is complete only after it
    // was sent.
    return avisos;
}

}  // namespace

// The settings are not used: the reversal works from what the posting recorded, so changing them
// in between does not alter what is taken back.
QStringList EstornarEntrada(QSqlDatabase db, int numero, const ConfiguracaoEntrada&, const ContextoEntrada& ctx)
{
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    QStringList avisos;
    try {
        // After a lost commit answer the server says whether the reversal's transaction committed (the
        // entry's flag alone reads the same as before the posting).
        funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
            // As in the posting, claiming the entry comes first: of two reversals at the same time
            // only one goes on, and the stock leaves once.
            virarFlag(db, numero, "S", "N");
            const Cabecalho c = LerCabecalho(db, numero);
            // The payables come before the products, so a paid instalment refuses the reversal
            // before any stock statement is gathered.
            estornarPagar(db, c);
            // Assigned and not appended, so the list holds only the warnings of this run of the
            // block.
            avisos = estornarProdutos(db, c, ctx);
        });
    } catch (const UFuncoesProdutos::EEstoque& e) {
        throw EEntrada(e.Message());
    }
    return avisos;
}

// Apportions an entry that is still open and saves the result, without posting it. It does so
// whatever calcularCustoRatear says, and without the checks on supplier, payment or lots that
// reverEntrada makes.
void CalculaImpostos(QSqlDatabase db, int numero, const ConfiguracaoEntrada& cfg)
{
    funcoes::EmTransacao(db, [&] {
        // Taken before the reading, so the entry cannot be posted between the calculation and the
        // writing.
        TravarNaoLancada(db, numero);
        RevisaoEntrada rev;
        rev.cab = LerCabecalho(db, numero);
        // Items without a product take part too, unlike in the posting of an imported entry.
        rev.itens = LerItens(db, numero);
        if (rev.itens.empty()) return;
        try {
            ratearRevisao(rev, cfg);
        } catch (const ECalculoEntrada& e) {
            throw EEntrada(e.Message());
        }
        // Items and totals are saved in one transaction, so the header always agrees with the
        // shares given to the items. A refused calculation leaves before the first write.
        for (const Item& it : rev.itens) GravarItem(db, numero, it);
        GravarTotais(db, rev.cab);
    });
}

}  // namespace Entrada
