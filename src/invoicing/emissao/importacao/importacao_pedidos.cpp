/*
 * Turns one or more picked sales into a single new note, inside one transaction. ImportarPedidos
 * opens the header, then ImportarVenda adds the items and payment data of each sale in turn,
 * appending instalments to a list shared by all of them. The instalments and the note's totals are
 * settled after the last sale, and the note is reloaded after the commit. The balance control
 * parameter changes which sales and items are accepted.
 */
#include "invoicing/emissao/importacao/importacao_pedidos.h"

#include "invoicing/nfe/situacao_nota.h"
#include "invoicing/emissao/itens/itens_banco.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <stdexcept>

namespace nfeimportacao {

namespace {

// A sale's items that may be invoiced, with the product's data, its fiscal profile (1 when the
// product has none) and the quantity authorised notes already invoiced of each.
QString itensVendaPedidos()
{
    // ImportarVenda reads these columns by position, from l[0] for the item's key to l[21] for the
    // invoiced quantity, so a column added or moved here must be matched there. The test for an
    // active product sits in the join, not in the WHERE: an item whose product is inactive or
    // missing is still returned, with empty product data and profile 1.
    return QStringLiteral("SELECT v2.pk, v2.codigo_produto, v2.nome_produto, v2.qtd, v2.valor_un, p.ncm, p.cest, p.un, "
                          "COALESCE(p.codigo_perfil_fiscal, 1), c.ipi, c.icms, c.pis, c.cofins, c.reducao, c.icms_subst, c.porc_subst, c.cfop, "
                          "c.cst_icms, c.cst_pis, c.cst_cofins, c.cst_ipi, ")
           + nfedesk::SqlQtdFaturadaNFe(QStringLiteral("v2.numero"), QStringLiteral("v2.pk"))
           + QStringLiteral(" FROM vendas2 v2 "
                            "LEFT JOIN produtos p ON p.codigo = v2.codigo_produto AND p.ativo = true "
                            "LEFT JOIN configuracao_cfop c ON c.codigo = COALESCE(p.codigo_perfil_fiscal, 1) "
                            "WHERE v2.numero = $1 AND v2.qtd > 0 AND v2.devolvido = 'N' ORDER BY v2.pk");
}

// The three readers turn a database null into an empty text, a zero Decimal and 0, so the outer
// joins need no test at each field.
QString textoPedidos(const pgdireto::Valor& v) { return v.value_or(QString()).trimmed(); }
Decimal decimalPedidos(const pgdireto::Valor& v) { return v ? Decimal::fromString(*v) : Decimal(); }
qint64 inteiroPedidos(const pgdireto::Valor& v) { return v ? v->trimmed().toLongLong() : 0; }

}  // namespace

// `erro` may be null. On false after a failed transaction the note in m_nota has been discarded.
bool ImportacaoPedidosNFe::ImportarPedidos(const std::vector<nfeitens::PedidoNFe>& pedidos, QString* erro)
{
    if (pedidos.empty()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível identificar os pedidos a serem importados, por favor tente novamente!");
        return false;
    }
    QSqlDatabase db = m_nota.Conexao();
    try {
        funcoes::EmTransacao(db, [&] {
            // The header comes first because the items need an open note and its number. The
            // customer of the first order is used for the whole note; the empty list was refused
            // above, so front() is valid.
            ImportarCabecalhoVenda(pedidos.front().codigoCliente, pedidos.front().nomeCliente);
            std::vector<nfeemissao::ParcelaNFe> parcelas;
            for (const nfeitens::PedidoNFe& p : pedidos)
                ImportarVenda(p.numero, parcelas);
            // One call with the instalments of all the sales; if none brought any, the note's are
            // left untouched.
            if (!parcelas.empty())
                m_nota.DefinirParcelas(parcelas);
            // Runs after the last item so that it sees them all.
            m_nota.AtualizaValores();
        });
    } catch (const std::exception& e) {
        m_nota.Descartar();
        if (erro)
            *erro = QStringLiteral("Erro no momento de importar o pedido.\nErro: ") + funcoes::MensagemErroUsuario(e);
        return false;
    }
    m_nota.Recarregar();
    return true;
}

void ImportacaoPedidosNFe::ImportarCabecalhoVenda(qint64 codigoCliente, const QString& nomeCliente)
{
    // the defaults of a new note already are the order's: today, cash, an exit, no freight
    const nfeemissao::RespostaNFe nova = m_nota.Nova();
    // Success is judged by the note having a number; the answer of Nova only supplies the error
    // text.
    if (!m_nota.Numero())
        throw std::runtime_error(nova.texto.toStdString());
    // A customer code of zero or less is stored as null, leaving just the name.
    m_nota.DefinirColunas({{QStringLiteral("codigo_cliente"), codigoCliente > 0 ? QVariant(codigoCliente) : QVariant()},
                           {QStringLiteral("nome_cliente"), nomeCliente.left(100)},
                           {QStringLiteral("local_entrega"), 0}});
}

void ImportacaoPedidosNFe::ImportarVenda(qint64 numeroVenda, std::vector<nfeemissao::ParcelaNFe>& parcelas)
{
    QSqlDatabase db = m_nota.Conexao();
    const bool controlarSaldo = m_nota.Parametros().controlarSaldoVenda;
    // FOR UPDATE holds the sale's row until the transaction ends, so it cannot be reversed between
    // the test of "lancado" and the commit, and a second import of the same sale waits here.
    const pgdireto::Resultado venda = pgdireto::Executa(
        db,
        QStringLiteral("SELECT tipo, lancado, dinheiro, troco, cheque_bom, cheque_pre, cartao, ticket, outros, frete "
                       "FROM vendas1 WHERE numero = $1 FOR UPDATE"),
        {QString::number(numeroVenda)});
    if (venda.vazio())
        throw std::runtime_error(QStringLiteral("Venda %1 não encontrada.").arg(numeroVenda).toStdString());
    const auto& v = venda.linhas.front();
    const bool lancada = textoPedidos(v[1]) == QLatin1String("S");
    // The order was posted when it was picked; reversed since (at another station, or while the
    // dialog was open), its goods and payment came back: the note would invoice a sale that no
    // longer stands. With the balance controlled its items are left out (below).
    if (!controlarSaldo && !lancada)
        throw std::runtime_error(QStringLiteral("A venda %1 foi estornada depois de escolhida e não pode ser faturada. Retire-a dos "
                                                "pedidos e importe de novo.")
                                     .arg(numeroVenda)
                                     .toStdString());
    // Without balance control the sale itself records the note's number. In both modes the items
    // carry the link back to the sale.
    if (!controlarSaldo)
        pgdireto::Executa(db, QStringLiteral("UPDATE vendas1 SET documento = $1 WHERE numero = $2"),
                          {QString::number(m_nota.Numero()), QString::number(numeroVenda)});

    const pgdireto::Resultado itens =
        pgdireto::Executa(db, itensVendaPedidos(), {QString::number(numeroVenda)});
    for (const auto& l : itens.linhas) {
        const Decimal qtd = decimalPedidos(l[3]);
        // With balance control a reversed sale gives no items, and an item sold as 10 with 10
        // already invoiced is skipped. The test precedes IncluirItem so that a skipped item leaves
        // no blank row in the note.
        if (controlarSaldo && (!lancada || qtd <= decimalPedidos(l[21])))
            continue;
        nfeitens::ItemNota i;
        i.pk = m_nota.IncluirItem(QStringLiteral("P"));
        if (i.pk <= 0)
            throw std::runtime_error("a nota não está em edição");
        i.numero = m_nota.Numero();
        i.loja = m_nota.Loja();
        i.codigoProduto = inteiroPedidos(l[1]);
        i.nomeProduto = textoPedidos(l[2]).left(120);
        i.qtd = qtd;
        i.valorUn = decimalPedidos(l[4]);
        // Multiplied as Decimal and converted once at the end, so the factors lose no digits
        // beforehand.
        i.valorTotal = (qtd * i.valorUn).toCurrency();
        i.ncm = textoPedidos(l[5]);
        i.cest = textoPedidos(l[6]);
        i.un = textoPedidos(l[7]);
        // The profile's code, 1 when the product has none; the CFOP taken from that profile goes
        // to i.cfop below.
        i.codigoCfop = inteiroPedidos(l[8]);
        i.ipi = decimalPedidos(l[9]);
        i.icms = decimalPedidos(l[10]);
        i.pis = decimalPedidos(l[11]);
        i.cofins = decimalPedidos(l[12]);
        i.reducao = decimalPedidos(l[13]);
        i.icmsSubst = decimalPedidos(l[14]);
        i.porcSubst = decimalPedidos(l[15]);
        i.cfop = inteiroPedidos(l[16]);
        i.cstIcms = textoPedidos(l[17]);
        i.cstPis = textoPedidos(l[18]);
        i.cstCofins = textoPedidos(l[19]);
        i.cstIpi = textoPedidos(l[20]);
        // The sale number and item key are the same pair by which itensVendaPedidos looks up the
        // quantity already invoiced.
        i.numeroVendas1 = numeroVenda;
        i.pkVendas2 = inteiroPedidos(l[0]);
        nfeitens::GravarItem(db, i);
    }

    // Anything but "V" is a sale in instalments: it adds its due dates to the shared list and
    // returns before the cash columns are set.
    if (textoPedidos(v[0]) != QLatin1String("V")) {
        m_nota.DefinirColunas({{QStringLiteral("tipo"), QStringLiteral("1")}});
        const pgdireto::Resultado r = pgdireto::Executa(
            db, QStringLiteral("SELECT vencimento, valor FROM vendas3 WHERE numero = $1 ORDER BY vencimento"), {QString::number(numeroVenda)});
        // Only the first ten characters are parsed, which drops a time part if there is one. A
        // null amount counts as 0.
        for (const auto& p : r.linhas)
            parcelas.push_back({0, QDate::fromString(p[0].value_or(QString()).left(10), Qt::ISODate),
                                Currency::fromString(p[1].value_or(QStringLiteral("0")))});
        return;
    }
    // The index is the column's place in the SELECT on vendas1, from 2 for "dinheiro" to 9 for
    // "frete"; a null becomes "0.0000".
    auto moeda = [&](int k) { return Currency::fromString(v[size_t(k)].value_or(QStringLiteral("0"))).toString(4); };
    m_nota.DefinirColunas({{QStringLiteral("tipo"), QStringLiteral("0")},
                           {QStringLiteral("dinheiro"), moeda(2)},
                           {QStringLiteral("troco"), moeda(3)},
                           {QStringLiteral("cheque_bom"), moeda(4)},
                           {QStringLiteral("cheque_pre"), moeda(5)},
                           {QStringLiteral("cartao"), moeda(6)},
                           {QStringLiteral("ticket"), moeda(7)},
                           {QStringLiteral("outros"), moeda(8)},
                           {QStringLiteral("valor_frete"), moeda(9)}});
}

}  // namespace nfeimportacao
