/*
 * Lists on-line orders, finds their customers, cancels them and loads them into the open sale. The
 * order header, items and payments sit in vendas1web, vendas2web and vendas3web, tied by the order
 * number, with status 1 open, 2 concluded and 3 cancelled. Loading first runs every check against
 * those tables, and only then fills the sale with customer, seller, type, items, discount and
 * payments. Loading does not change the order's status; it leaves the order number in the sale's
 * numero_mesa.
 */
#include "sales/screen/pedido_web.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_texto.h"

namespace TelaVenda {

namespace {

using ValorWeb = pgdireto::Valor;

// These three turn a null column into empty text or zero, so the readers below need no null test.
// Where null and zero mean different things, the raw value has to be tested instead.
QString TxtWeb(const ValorWeb& v) { return v ? *v : QString(); }
Currency MoedaWeb(const ValorWeb& v) { return v ? Currency::fromString(*v) : Currency(); }
Decimal DecWeb(const ValorWeb& v) { return v ? Decimal::fromString(*v) : Decimal(); }

pgdireto::Resultado QWeb(QSqlDatabase db, const QString& sql, const std::vector<ValorWeb>& p = {})
{
    return pgdireto::ExecutaPreparado(db, sql, p);
}

// LerPedidoWeb reads these columns by position, so a column added or moved here must be moved
// there too. A null status counts as open, and a null total becomes 0 and can no longer be told
// from a real zero.
const QString kColunasPedidoWeb = QStringLiteral(
    "numero, COALESCE(id_status, 1), emissao, COALESCE(codigo_vendedor, 0), COALESCE(codigo_cliente, 0), cpf_cnpj, "
    "COALESCE(tipo, 1), COALESCE(tipo_pedido, 0), parcelamento, COALESCE(total, 0), COALESCE(desconto, 0)");

PedidoWeb LerPedidoWeb(const std::vector<ValorWeb>& l)
{
    PedidoWeb p;
    p.numero = TxtWeb(l[0]).toInt();
    p.idStatus = TxtWeb(l[1]).toInt();
    // The text is cut to 19 characters, date and time to the second, and its blank becomes a T to
    // give the ISO form that Qt parses. Fractions of a second and a time zone offset are dropped.
    p.emissao = QDateTime::fromString(TxtWeb(l[2]).left(19).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
    p.codigoVendedor = TxtWeb(l[3]).toInt();
    p.codigoCliente = TxtWeb(l[4]).toInt();
    p.cpfCnpj = TxtWeb(l[5]);
    p.tipo = TxtWeb(l[6]).toInt();
    p.tipoPedido = TxtWeb(l[7]).toInt();
    p.parcelamento = TxtWeb(l[8]);
    p.total = MoedaWeb(l[9]);
    p.desconto = MoedaWeb(l[10]);
    return p;
}

// The brand of a card method: the built-in methods of the debit and credit groups.
QString BandeiraWeb(int grupo, int forma)
{
    // The same brand has a different method number in each group: "V" is 2 in group 2 and 5 in the
    // other, "M" is 3 and 6. Every other method becomes "O". The caller passes only groups 2 and
    // 3.
    if (grupo == 2) return forma == 2 ? QStringLiteral("V") : forma == 3 ? QStringLiteral("M") : QStringLiteral("O");
    return forma == 5 ? QStringLiteral("V") : forma == 6 ? QStringLiteral("M") : QStringLiteral("O");
}

}  // namespace

// Orders of every status are returned, so a caller wanting only open ones must look at idStatus.
std::vector<PedidoWeb> PedidosWeb(QSqlDatabase db)
{
    std::vector<PedidoWeb> r;
    for (const auto& l : QWeb(db, QStringLiteral("SELECT ") + kColunasPedidoWeb +
                                      QStringLiteral(" FROM vendas1web ORDER BY numero"))
                             .linhas)
        r.push_back(LerPedidoWeb(l));
    return r;
}

QString StatusPedidoWeb(int idStatus)
{
    switch (idStatus) {
    case 1: return QStringLiteral("Em aberto");
    case 2: return QStringLiteral("Concluído");
    case 3: return QStringLiteral("Cancelado");
    default: return QString();
    }
}

QString TipoPedidoWeb(const PedidoWeb& p)
{
    if (p.tipo == 1) return QStringLiteral("VENDA A VISTA");
    if (p.tipo == 2) return QStringLiteral("VENDA A PRAZO - ") + p.parcelamento;
    return QString();
}

// Returns the customer's code, or 0 when none is found, in which case neither the name nor the
// order is touched. The order is passed by reference because a customer found by document is
// written into it as well as into the table.
int ClienteDoPedidoWeb(QSqlDatabase db, PedidoWeb& p, QString* nome)
{
    pgdireto::Resultado r;
    if (p.codigoCliente >= 1) {
        r = QWeb(db, QStringLiteral("SELECT codigo, nome FROM clientes WHERE codigo = $1::integer"),
                 {QString::number(p.codigoCliente)});
    } else if (!p.cpfCnpj.trimmed().isEmpty()) {
        // The document's own validity decides which column is searched, and text valid as neither
        // runs no query. It is compared exactly as it came with the order. If several customers
        // share it, the lowest code wins, so repeated calls give the same answer.
        if (funcoes::ValidaCPF(p.cpfCnpj))
            r = QWeb(db, QStringLiteral("SELECT codigo, nome FROM clientes WHERE cpf = $1 ORDER BY codigo LIMIT 1"),
                     {p.cpfCnpj});
        else if (funcoes::ValidaCNPJ(p.cpfCnpj))
            r = QWeb(db, QStringLiteral("SELECT codigo, nome FROM clientes WHERE cnpj = $1 ORDER BY codigo LIMIT 1"),
                     {p.cpfCnpj});
    }
    if (r.vazio()) return 0;
    const int codigo = TxtWeb(r.linhas[0][0]).toInt();
    if (nome) *nome = TxtWeb(r.linhas[0][1]);
    if (p.codigoCliente <= 0) {
        // The condition on the stored code keeps this from overwriting a customer that another
        // station has set in the meantime. A code of 0 and a null both count as not set.
        QWeb(db, QStringLiteral("UPDATE vendas1web SET codigo_cliente = $2::integer WHERE numero = $1::integer AND "
                                "COALESCE(codigo_cliente, 0) = 0"),
             {QString::number(p.numero), QString::number(codigo)});
        p.codigoCliente = codigo;
    }
    return codigo;
}

std::vector<ItemPedidoWeb> ItensPedidoWeb(QSqlDatabase db, int numero)
{
    // The left join keeps an item whose product is not registered, with an empty name, so the list
    // still shows what the order contains.
    const auto r = QWeb(db, QStringLiteral("SELECT v2.codigo_produto, p.nome, COALESCE(v2.valor_un, 0), COALESCE(v2.qtd, 0) "
                                           "FROM vendas2web v2 LEFT JOIN produtos p ON p.codigo = v2.codigo_produto WHERE "
                                           "v2.numero = $1::integer ORDER BY v2.pk"),
                        {QString::number(numero)});
    std::vector<ItemPedidoWeb> itens;
    for (const auto& l : r.linhas) {
        ItemPedidoWeb i{TxtWeb(l[0]).toLongLong(), TxtWeb(l[1]), DecWeb(l[2]), DecWeb(l[3]), Currency()};
        // Rounded per line in the same way as when the order is loaded, so the listed amount is
        // the one the sale will carry: 1.2 x 3.33 = 3.996 shows as 4.00.
        i.total = (Fracao(i.valorUn) * Fracao(i.qtd)).moeda(2, Arredondamento::ABNT);
        itens.push_back(i);
    }
    return itens;
}

std::vector<PagamentoPedidoWeb> PagamentosPedidoWeb(QSqlDatabase db, int numero)
{
    // The inner join leaves out a payment whose method is not registered, so this list can add up
    // to less than the order's payments.
    const auto r = QWeb(db, QStringLiteral("SELECT tfp.descricao, COALESCE(v3.valor, 0) FROM vendas3web v3 JOIN "
                                           "tab_formas_pagamentos tfp ON tfp.id = v3.id_forma_pagamento WHERE v3.numero "
                                           "= $1::integer ORDER BY v3.pk"),
                        {QString::number(numero)});
    std::vector<PagamentoPedidoWeb> p;
    for (const auto& l : r.linhas) p.push_back({TxtWeb(l[0]), MoedaWeb(l[1])});
    return p;
}

bool CancelarPedidoWeb(QSqlDatabase db, int numero, platform::Interlocutor& quem)
{
    if (!quem.pergunta(QStringLiteral("Deseja cancelar o pedido de nº %1?").arg(numero))) return false;
    // Only an order still open is cancelled: another station may have sold it since the list was read.
    const auto r = QWeb(db, QStringLiteral("UPDATE vendas1web SET id_status = 3 WHERE numero = $1::integer AND "
                                           "COALESCE(id_status, 1) = 1 RETURNING numero"),
                        {QString::number(numero)});
    if (r.vazio()) {
        quem.alerta(QStringLiteral("O pedido de nº %1 não está mais em aberto: foi concluído ou cancelado em outra "
                                   "estação.")
                        .arg(numero));
        return false;
    }
    quem.aviso(QStringLiteral("Pedido cancelado com sucesso!"));
    return true;
}

// Returns true once the order is in the sale. On every false the sale has not been touched,
// because all the refusals come before the first change; a new check belongs in that part too.
// Apart from an order number that does not exist, each refusal tells the clerk why. The open
// sale's own rows are those with numero 0.
bool EfetuarVendaWeb(VendaAberta& venda, int numero)
{
    QSqlDatabase db = venda.Banco();
    const auto h = QWeb(db, QStringLiteral("SELECT ") + kColunasPedidoWeb +
                                QStringLiteral(" FROM vendas1web WHERE numero = $1::integer"),
                        {QString::number(numero)});
    if (h.vazio()) return false;
    PedidoWeb p = LerPedidoWeb(h.linhas[0]);
    // The list was read a while ago: another station may have sold or cancelled the order since.
    // Nothing is loaded, so the clerk does not ring up and take payment for what the posting refuses.
    if (p.idStatus != 1) {
        venda.interlocutor().alerta(QStringLiteral("O pedido on-line nº %1 não está mais em aberto: foi concluído ou "
                                                   "cancelado em outra estação.")
                                        .arg(numero));
        return false;
    }
    // The outside system's rows are checked before anything loads: an item of no registered product
    // would be posted with no stock moved and no fiscal data, a quantity not above zero or a negative
    // price would take money off the sale.
    const auto conferir = QWeb(db, QStringLiteral("SELECT v2.codigo_produto, p.codigo IS NULL, COALESCE(v2.qtd, 0), "
                                                  "COALESCE(v2.valor_un, 0) FROM vendas2web v2 LEFT JOIN produtos p ON "
                                                  "p.codigo = v2.codigo_produto WHERE v2.numero = $1::integer ORDER BY v2.pk"),
                               {QString::number(numero)});
    // Two sums are kept for two checks: the plain one limits the discount, the rounded one is
    // compared with the order's total. Two lines of 0.7 x 1.99 = 1.393 give 2.786 in the first and
    // 2.78 in the second.
    Decimal somaItens;
    Currency linhas;  // the lines as the sale takes them, each rounded to the cent
    for (const auto& l : conferir.linhas) {
        const Decimal qtd = DecWeb(l[2]), valor = DecWeb(l[3]);
        somaItens = somaItens + qtd * valor;
        linhas += (Fracao(qtd) * Fracao(valor)).moeda(2, Arredondamento::ABNT);
        QString motivo;
        // The missing code has to be tested first: a null code also finds no product, and would be
        // reported as an unregistered product with a blank number.
        if (!l[0])
            motivo = QStringLiteral("um item sem código de produto");
        else if (TxtWeb(l[1]) == QLatin1String("t"))
            motivo = QStringLiteral("o produto %1, que não está no cadastro de produtos").arg(TxtWeb(l[0]));
        else if (qtd <= Decimal())
            motivo = QStringLiteral("o produto %1 com quantidade %2").arg(TxtWeb(l[0]), qtd.toShortString(QLatin1Char(',')));
        else if (valor < Decimal())
            motivo = QStringLiteral("o produto %1 com valor unitário %2").arg(TxtWeb(l[0]), valor.toShortString(QLatin1Char(',')));
        if (!motivo.isEmpty()) {
            venda.interlocutor().alerta(QStringLiteral("O pedido on-line nº %1 traz %2: nada foi carregado. Corrija o pedido "
                                                       "na loja on-line.")
                                            .arg(numero)
                                            .arg(motivo));
            return false;
        }
    }
    // An aggregate without grouping returns one row even when the order has no payments, so the
    // first row can be read directly. A null amount is not counted as negative.
    const auto negativos = QWeb(db, QStringLiteral("SELECT count(*) FROM vendas3web WHERE numero = $1::integer AND valor < 0"),
                                {QString::number(numero)});
    if (TxtWeb(negativos.linhas[0][0]) != QLatin1String("0")) {
        venda.interlocutor().alerta(QStringLiteral("O pedido on-line nº %1 traz um pagamento de valor negativo: nada foi "
                                                   "carregado. Corrija o pedido na loja on-line.")
                                        .arg(numero));
        return false;
    }
    // A cash order's payment in a method this store does not have would be left out of the sale
    // without a word: the clerk would charge again what the buyer already paid on-line.
    if (p.tipo == 1) {
        const auto semForma = QWeb(db, QStringLiteral("SELECT v3.id_forma_pagamento::text FROM vendas3web v3 LEFT JOIN "
                                                      "tab_formas_pagamentos tfp ON tfp.id = v3.id_forma_pagamento WHERE "
                                                      "v3.numero = $1::integer AND tfp.id IS NULL ORDER BY v3.pk LIMIT 1"),
                                   {QString::number(numero)});
        if (!semForma.vazio()) {
            // Both a null method and a number not in the table end up here. The null one gives
            // empty text, which selects the wording without a number.
            const QString forma = TxtWeb(semForma.linhas[0][0]);
            venda.interlocutor().alerta(
                QStringLiteral("O pedido on-line nº %1 traz %2: nada foi carregado. Cadastre a forma de pagamento ou corrija o "
                               "pedido na loja on-line.")
                    .arg(numero)
                    .arg(forma.isEmpty() ? QStringLiteral("um pagamento sem forma de pagamento")
                                         : QStringLiteral("um pagamento na forma %1, que não está cadastrada nas formas de "
                                                          "pagamento")
                                               .arg(forma)));
            return false;
        }
    }
    // a negative discount is a surcharge no one typed; one past the items makes a negative sale
    if (p.desconto < Currency() || Decimal::fromCurrency(p.desconto) > somaItens) {
        venda.interlocutor().alerta(QStringLiteral("O pedido on-line nº %1 traz o desconto de %2 sobre itens de %3: nada foi "
                                                   "carregado. Corrija o pedido na loja on-line.")
                                        .arg(numero)
                                        .arg(p.desconto.toStringBR(2, true),
                                             somaItens.toCurrency(Decimal::Rounding::ABNT).toStringBR(2, true)));
        return false;
    }
    // The order's total is what its buyer agreed to (and what its payments were made for): lines and
    // discount that make another amount would ring up a sale of another value. An order without a
    // total is taken by its lines.
    const auto total = QWeb(db, QStringLiteral("SELECT total FROM vendas1web WHERE numero = $1::integer"),
                            {QString::number(numero)});
    // The comparison is exact to the cent: lines of 2.78 with a discount of 0.28 must meet a total
    // of 2.50, and 2.51 is refused.
    if (!total.vazio() && total.linhas[0][0] && linhas - p.desconto != MoedaWeb(total.linhas[0][0])) {
        venda.interlocutor().alerta(QStringLiteral("O pedido on-line nº %1 traz itens de %2 com desconto de %3, que fazem %4, "
                                                   "e não o total de %5 do pedido: nada foi carregado. Corrija o pedido na "
                                                   "loja on-line.")
                                        .arg(numero)
                                        .arg(linhas.toStringBR(2, true), p.desconto.toStringBR(2, true),
                                             (linhas - p.desconto).toStringBR(2, true),
                                             MoedaWeb(total.linhas[0][0]).toStringBR(2, true)));
        return false;
    }
    // Warnings are switched off while the sale is filled and the previous setting is put back at
    // the end. No return lies between the two; one added there would have to restore it first.
    const bool aviso = venda.ativarAviso;
    venda.ativarAviso = false;
    // Must come before the next line: for an order without a customer code it fills
    // p.codigoCliente from the document.
    ClienteDoPedidoWeb(db, p);
    if (p.codigoCliente > 0) venda.SelecionarCliente(p.codigoCliente);
    if (p.codigoVendedor > 0) venda.SelecionarVendedor(p.codigoVendedor);
    // Type 2 corresponds to "P" in the sale. The change is asked for only when the two differ, so
    // a sale already of the right type is left alone.
    if ((p.tipo == 2) != (venda.Cabecalho().tipo == QLatin1String("P"))) venda.AlterarTipoVenda();
    // Quantity, price and price table come from the order; name, unit, cost and tax data come from
    // the product's current record. The sale's np picks which of the product's two fiscal profiles
    // is used. A product without a profile still loads, with CFOP code 0 and empty tax fields.
    const auto itens = QWeb(db, QStringLiteral("SELECT v2.codigo_produto, p.nome, p.un, p.tipo, COALESCE(p.custo, 0), "
                                               "COALESCE(v2.qtd, 0), COALESCE(v2.valor_un, 0), "
                                               "COALESCE(v2.comissao_tabela_preco, 0), v2.nome_tabela_preco, p.ncm, "
                                               "f.codigo, f.cfop, f.cst_icms, f.cst_pis, f.cst_cofins FROM vendas2web v2 "
                                               "LEFT JOIN produtos p ON p.codigo = v2.codigo_produto LEFT JOIN "
                                               "configuracao_cfop f ON f.codigo = CASE WHEN $2 = 'S' THEN "
                                               "p.codigo_perfil_fiscal_sat ELSE p.codigo_perfil_fiscal END WHERE "
                                               "v2.numero = $1::integer ORDER BY v2.pk"),
                            {QString::number(numero), venda.Cabecalho().np});
    for (const auto& l : itens.linhas) {
        ItemAberto it;
        it.codigoProduto = TxtWeb(l[0]).toLongLong();
        it.codigoString = TxtWeb(l[0]);
        it.nome = TxtWeb(l[1]);
        it.un = TxtWeb(l[2]);
        it.tipo = TxtWeb(l[3]).trimmed();
        it.custoUn = DecWeb(l[4]);
        it.linha.qtd = DecWeb(l[5]);
        it.linha.valorUn = DecWeb(l[6]);
        // The same product and rounding as in the check above, so the loaded lines add up to the
        // amount compared with the order's total.
        it.linha.valorTotal = (Fracao(it.linha.qtd) * Fracao(it.linha.valorUn)).moeda(2, Arredondamento::ABNT);
        it.comissaoTabelaPreco = MoedaWeb(l[7]);
        it.nomeTabelaPreco = TxtWeb(l[8]);
        it.ncm = TxtWeb(l[9]);
        it.codigoCfop = TxtWeb(l[10]).toInt();
        it.cfop = TxtWeb(l[11]);
        it.cstIcms = TxtWeb(l[12]);
        it.cstPis = TxtWeb(l[13]);
        it.cstCofins = TxtWeb(l[14]);
        venda.AcrescentarItem(it, true);
    }
    // The discount goes to the header as an amount, with the percentage passed as zero, and only
    // after all the items are in.
    venda.DefinirDescontoCabecalho(p.desconto, Decimal());
    const auto& t = venda.Tabelas();
    // The sale has one set of card fields, so with several card payments the last by pk fills
    // them. They stay empty when no card is used or the order is not of type 1.
    QString tipoCartao, bandeira, tipoCredito;
    if (p.tipo == 1) {
        const auto f = QWeb(db, QStringLiteral("SELECT v3.id_forma_pagamento, tfp.id_grupo_forma_pagamento, "
                                               "COALESCE(v3.valor, 0) FROM vendas3web v3 JOIN tab_formas_pagamentos tfp "
                                               "ON tfp.id = v3.id_forma_pagamento WHERE v3.numero = $1::integer ORDER BY "
                                               "v3.pk"),
                            {QString::number(numero)});
        for (const auto& l : f.linhas) {
            const int forma = TxtWeb(l[0]).toInt(), grupo = TxtWeb(l[1]).toInt();
            if (grupo == 2 || grupo == 3) {
                tipoCartao = grupo == 2 ? QStringLiteral("D") : QStringLiteral("C");
                bandeira = BandeiraWeb(grupo, forma);
                tipoCredito = grupo == 3 ? QStringLiteral("V") : QString();
            }
            // Every payment gets its own row under numero 0, card or not. The amount is passed on
            // as the text the query returned, with no conversion in between.
            QWeb(db, QStringLiteral("INSERT INTO ") + t.formasPagamento +
                         QStringLiteral(" (numero, id_grupo_forma_pagamento, id_forma_pagamento, valor) VALUES (0, $1, $2, "
                                        "$3)"),
                 {QString::number(grupo), QString::number(forma), TxtWeb(l[2])});
        }
    }
    // Fields that do not apply are written as null rather than left alone, which clears what the
    // open sale held before. The instalment text goes into descricao only for type 2.
    QWeb(db, QStringLiteral("UPDATE ") + t.vendas1 +
                 QStringLiteral(" SET numero_mesa = $1::integer, tipo_cartao = $2, bandeira = $3, tipo_cartao_credito = $4, "
                                "descricao = $5 WHERE numero = 0"),
         {QString::number(numero), tipoCartao.isEmpty() ? ValorWeb() : ValorWeb(tipoCartao),
          bandeira.isEmpty() ? ValorWeb() : ValorWeb(bandeira), tipoCredito.isEmpty() ? ValorWeb() : ValorWeb(tipoCredito),
          p.tipo == 2 ? ValorWeb(p.parcelamento) : ValorWeb()});
    venda.ativarAviso = aviso;
    return true;
}

}  // namespace TelaVenda
