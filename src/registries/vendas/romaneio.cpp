// The packing list and its lines.
#include "registries/vendas/romaneio.h"

#include "registries/cadastros/cadastros.h"
#include "registries/controlador.h"
#include "shell/funcoes_sql.h"

#include <QLocale>
#include <QSqlQuery>

namespace registries {

namespace {

// Declares the packing list's form and manages the order lines loaded on a list: adding them,
// importing a whole order, removing them and reading them for display and for picking. With
// controlarSaldo on, an addition reads the balance twice, first to put its question to the user
// and then under locks to decide. The balance is the quantity ordered less what authorised notes
// invoiced and what this list already holds. An import sends its lines one by one through that
// same addition. Both listings keep only lines whose order is still posted.
Decimal decimalRomaneio(const QVariant& v) { return Decimal::fromString(v.toString()); }

QString quantidadeRomaneio(Decimal d) { return d.toStringBR(2, true); }

// The quantities the balance check compares, read inside the line's transaction.
struct SaldoRomaneio {
    // False when no posted order of that number has the product, which differs from a quantity of
    // zero.
    bool achado = false;
    Decimal pedido, faturado, noRomaneio;
};

SaldoRomaneio lerSaldoRomaneio(QSqlDatabase db, int numero, int pedido, qint64 produto)
{
    // One statement: what was ordered, what authorised NF-e invoiced and what this list holds.
    SaldoRomaneio s;
    QSqlQuery q(db);
    // Each sum has its own subquery, since joining the three tables would multiply their rows. A
    // product on two lines of the order counts as one total: 6 and 4 give 10.
    funcoes::Executa(q, QStringLiteral(
        "SELECT (SELECT SUM(v2.qtd) FROM vendas1 v1 JOIN vendas2 v2 ON v2.numero = v1.numero WHERE v1.numero = :pPed "
        "AND v1.lancado = 'S' AND v2.codigo_produto = :pProd)::text, (SELECT COALESCE(SUM(n2.qtd), 0) FROM nota2 n2 JOIN nota1 n1 "
        "ON n1.numero = n2.numero AND n1.loja = n2.loja WHERE n2.numero_vendas1 = :pPed AND n2.codigo_produto = :pProd AND "
        "n1.status = 'Autorizado o uso da NF-e')::text, (SELECT COALESCE(SUM(QTD), 0) FROM ROMANEIO2 WHERE NUMERO = :pNum AND "
        "NUMERO_VENDA = :pPed AND CODIGO_PRODUTO = :pProd)::text"),
        {{QStringLiteral(":pPed"), pedido}, {QStringLiteral(":pProd"), produto}, {QStringLiteral(":pNum"), numero}});
    if (q.next()) {
        // The ordered sum has no COALESCE on purpose of this test: null means that no line was
        // found, while the other two sums turn null into 0.
        s.achado = !q.value(0).isNull();
        s.pedido = decimalRomaneio(q.value(0));
        s.faturado = decimalRomaneio(q.value(1));
        s.noRomaneio = decimalRomaneio(q.value(2));
    }
    return s;
}

// In SQL, joining a null to a text gives null, so without each COALESCE one empty column would
// blank the whole address. The alias c must be the customer table in the statement that uses this.
const QString kEnderecoRomaneio = QStringLiteral(
    "COALESCE(c.endereco, '') || ', ' || COALESCE(c.numero, '') || ', ' || COALESCE(c.bairro, '') || ', ' || "
    "COALESCE(c.cep, '') || ', ' || COALESCE(c.complemento, '')");

}  // namespace

RegistroDeclaracao CadastroRomaneio()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmRomaneio"), QStringLiteral("Romaneio"), QStringLiteral("ROMANEIO1"), QStringLiteral("numero"));
    d.exclusao = false;
    d.focoInclusao = QStringLiteral("placa");
    d.focoAlteracao = QStringLiteral("placa");
    CampoDeclarado numero = CampoCodigo(QStringLiteral("Nº"));
    numero.coluna = QStringLiteral("numero");
    CampoDeclarado carregamento = CampoTexto(QStringLiteral("data_carregamento"), QStringLiteral("Data do carregamento"));
    carregamento.editor = Editor::DataHora;
    d.campos = {numero, CampoTexto(QStringLiteral("placa"), QStringLiteral("Placa")), carregamento,
                CampoTexto(QStringLiteral("motorista"), QStringLiteral("Motorista"))};
    d.paginasExtras = {QStringLiteral("Pedidos"), QStringLiteral("Separação")};
    return d;
}

std::function<std::optional<QList<int>>()>& EscolhaPedidosRomaneio()
{
    // One function for the whole program, empty until it is assigned through the reference. Test
    // it before calling, as an empty std::function throws.
    static std::function<std::optional<QList<int>>()> f;
    return f;
}

bool Romaneio::PedidoValido(int pedido) const
{
    // A missing order and one that is not posted both give no row, so they share one message.
    if (funcoes::ValorSQL(QStringLiteral("SELECT NUMERO FROM VENDAS1 WHERE NUMERO = :pNumero AND LANCADO = 'S'"),
                          {{QStringLiteral(":pNumero"), pedido}}, db_)
            .isValid())
        return true;
    interlocutor().alerta(QStringLiteral("Venda está como estornada ou não foi localizada, verifique!"));
    return false;
}

bool Romaneio::Adicionar(int numero, const LinhaRomaneio& linha)
{
    if (numero <= 0) {
        interlocutor().alerta(QStringLiteral("Selecione um romaneio para incluir."));
        return false;
    }
    // With the balance check off, the order, product and quantity are not tested here and go to
    // the insert as given.
    if (controlarSaldo) {
        if (linha.pedido <= 0) {
            interlocutor().alerta(QStringLiteral("Nº do pedido não foi informado, verifique!"));
            return false;
        }
        if (linha.produto == 0) {
            interlocutor().alerta(QStringLiteral("Código do produto não foi informado, verifique!"));
            return false;
        }
        // Refuses zero and negative quantities; a negative one would lower the total on the list
        // and make room for more than was ordered.
        if (linha.qtd <= Decimal()) {
            interlocutor().alerta(QStringLiteral("Quantidade não foi informado, verifique!"));
            return false;
        }
        // The question is asked before the transaction; what is on the list then counts in any case.
        const SaldoRomaneio antes = lerSaldoRomaneio(db_, numero, linha.pedido, linha.produto);
        if (!antes.achado) {
            interlocutor().alerta(QStringLiteral("O pedido não foi encontrado, verifique."));
            return false;
        }
        // Asked here because a question inside the transaction would hold its locks for as long as
        // the user takes to answer.
        if (antes.noRomaneio > Decimal() &&
            !interlocutor().pergunta(QStringLiteral("Este pedido já está no romaneio, deseja adicionar novamente?")))
            return false;
    }
    const QString historico = QStringLiteral("Adicionado as ") + hoje().toString(QStringLiteral("dd/MM/yyyy")) +
                              QStringLiteral(" por ") + usuario;
    // Carries a refusal out of the transaction, so that its message is shown after the locks are
    // gone.
    std::optional<SaldoRomaneio> excedido;
    try {
        // a lost commit's answer is settled by the transaction's number: added again, the line would be
        // loaded twice
        funcoes::EmTransacaoConferidaPeloNumero(db_, [&] {
            // Cleared on entry, so that a refusal found by an earlier run of the block could not
            // outlive it.
            excedido.reset();
            // The list's row, then (with the balance check) the order line's lock, in one statement.
            const QString bloqueio = controlarSaldo
                ? QStringLiteral("SELECT NUMERO, pg_advisory_xact_lock(hashtext('qvr_romaneio_' || :pPed), hashtext(:pProd)) FROM "
                                 "ROMANEIO1 WHERE NUMERO = :pNum FOR UPDATE")
                : QStringLiteral("SELECT NUMERO FROM ROMANEIO1 WHERE NUMERO = :pNum FOR UPDATE");
            funcoes::Parametros ps{{QStringLiteral(":pNum"), numero}};
            // These two are bound only when the statement has their placeholders. They go as text
            // because hashtext takes text: order 120 and product 45 lock on 'qvr_romaneio_120' and
            // '45'.
            if (controlarSaldo) {
                ps.emplace_back(QStringLiteral(":pPed"), QString::number(linha.pedido));
                ps.emplace_back(QStringLiteral(":pProd"), QString::number(linha.produto));
            }
            // No value means that the list's row does not exist. The exception ends the block
            // before the insert and is not caught in this method.
            if (!funcoes::ValorSQL(bloqueio, ps, db_).isValid())
                throw Exception(QStringLiteral("O romaneio %1 não foi encontrado.").arg(numero));
            if (controlarSaldo) {
                // Read again under the locks, since another station may have added to the list
                // after the first reading.
                const SaldoRomaneio s = lerSaldoRomaneio(db_, numero, linha.pedido, linha.produto);
                // With 10 ordered, 4 invoiced and 3 on the list, adding 3 reaches 10 and passes,
                // while adding 4 reaches 11 and is refused.
                if (!s.achado || linha.qtd + s.faturado + s.noRomaneio > s.pedido) {
                    excedido = s;
                    // Leaves only the block, before anything is inserted; the refusal is handled
                    // after the transaction.
                    return;
                }
            }
            // SEQ is one above the highest on the list, or 1 on an empty list. The lock on the
            // list's row makes two additions take turns, so they cannot compute the same number.
            // The history is cut to 150 characters.
            funcoes::ExecuteSQL(
                QStringLiteral("INSERT INTO ROMANEIO2 (NUMERO, SEQ, NUMERO_VENDA, CODIGO_PRODUTO, NOME_PRODUTO, QTD, HISTORICO) "
                               "VALUES (:pNum, (SELECT COALESCE(MAX(SEQ), 0) + 1 FROM ROMANEIO2 WHERE NUMERO = :pNum), :pPed, "
                               ":pProd, :pNome, CAST(:pQtd AS NUMERIC), :pHist)"),
                {{QStringLiteral(":pNum"), numero}, {QStringLiteral(":pPed"), linha.pedido},
                 {QStringLiteral(":pProd"), linha.produto}, {QStringLiteral(":pNome"), linha.nome.trimmed()},
                 {QStringLiteral(":pQtd"), linha.qtd.toString()}, {QStringLiteral(":pHist"), historico.left(150)}},
                db_);
        });
    } catch (const funcoes::EDesfechoIncerto& e) {
        // Here the line may or may not have been stored. The result is false, yet the message
        // tells the user to look at the list before adding the product again.
        interlocutor().erro(funcoes::MensagemDesfechoIncerto(
                                {QStringLiteral("o produto %1 do pedido %2 era adicionado").arg(linha.produto).arg(linha.pedido),
                                 QStringLiteral("ele foi adicionado ao romaneio %1").arg(numero),
                                 QStringLiteral("os pedidos do romaneio (aberto de novo)"), QStringLiteral("adicioná-lo de novo"), {}}) +
                            u'\r' + funcoes::MensagemErroUsuario(e));
        return false;
    }
    if (excedido) {
        // The order can be reversed between the two readings, so this case is tested again after
        // the first check passed.
        if (!excedido->achado) {
            interlocutor().alerta(QStringLiteral("O pedido não foi encontrado, verifique."));
            return false;
        }
        // What could still be added: 10 ordered, 4 invoiced and 3 on the list leave 3.
        const Decimal disponivel = excedido->pedido - excedido->faturado - excedido->noRomaneio;
        interlocutor().alerta(QStringLiteral("Quantidade final do pedido foi atingida no produto \r%1 - %2 quantidade disponível %3\r"
                                             "Ajuste a quantidade para continuar.")
                                  .arg(linha.produto)
                                  .arg(linha.nome.trimmed(), quantidadeRomaneio(disponivel)));
        return false;
    }
    return true;
}

int Romaneio::ImportarPedido(int numero, int pedido)
{
    QList<LinhaRomaneio> itens;
    QSqlQuery q(db_);
    // Returned lines and those without a positive quantity are left out. The rows are all gathered
    // before the first addition, so no transaction starts while this result is still being read.
    funcoes::Executa(q, QStringLiteral("SELECT CODIGO_PRODUTO, NOME_PRODUTO, QTD::text FROM VENDAS2 WHERE DEVOLVIDO = 'N' AND "
                                       "QTD > 0 AND NUMERO = :pNumero"),
                     {{QStringLiteral(":pNumero"), pedido}});
    while (q.next()) itens.append({pedido, q.value(0).toLongLong(), q.value(1).toString(), decimalRomaneio(q.value(2))});
    int n = 0;
    // Lines stand alone: a refused one does not undo those before it, and five lines with two
    // refused give 3. With the balance check on, an order holding a product twice, as 6 and 4,
    // raises the question at the second line, because the first is already on the list.
    for (const LinhaRomaneio& l : itens)
        if (Adicionar(numero, l)) ++n;
    return n;
}

bool Romaneio::Remover(int numero, int seq)
{
    if (!interlocutor().pergunta(QStringLiteral("Deseja remover o pedido selecionado?"))) return false;
    // Counted before deleting, to tell a line that is gone from a number held by several lines.
    // The delete runs only for a count of one.
    const int n = funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM ROMANEIO2 WHERE NUMERO = :pNum AND SEQ = :pSeq"),
                                    {{QStringLiteral(":pNum"), numero}, {QStringLiteral(":pSeq"), seq}}, db_)
                      .toInt();
    if (n == 0) {
        interlocutor().alerta(QStringLiteral("Nenhum pedido para ser removido."));
        return false;
    }
    if (n > 1) {
        interlocutor().alerta(QStringLiteral("Vários pedidos retornados, verifique."));
        return false;
    }
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM ROMANEIO2 WHERE NUMERO = :pNum AND SEQ = :pSeq"),
                        {{QStringLiteral(":pNum"), numero}, {QStringLiteral(":pSeq"), seq}}, db_);
    interlocutor().aviso(QStringLiteral("Pedido removido com sucesso."));
    return true;
}

QList<QVariantMap> Romaneio::Linhas(int numero) const
{
    // The inner join drops lines whose order is no longer posted, while the left joins keep a line
    // whose customer, product or group is missing. A product without a group shows as 'SEM GRUPO'.
    return LerLinhas(
        {QStringLiteral("SELECT r.seq, r.numero, r.numero_venda, v1.emissao, r.codigo_produto || ' -  ' || r.nome_produto AS nome_produto, "
                        "v1.codigo_cliente || ' - ' || COALESCE(v1.nome_cliente, '') AS cliente, ") +
             kEnderecoRomaneio +
             QStringLiteral(" AS endereco, COALESCE(c.nome_cidade, '') || ' - ' || COALESCE(c.nome_estado, '') AS cidade, r.historico, "
                            "r.qtd, p.un, COALESCE(g.nome, 'SEM GRUPO') AS grupo FROM romaneio2 r "
                            "JOIN vendas1 v1 ON v1.numero = r.numero_venda AND v1.lancado = 'S' "
                            "LEFT JOIN clientes c ON c.codigo = v1.codigo_cliente LEFT JOIN produtos p ON p.codigo = r.codigo_produto "
                            "LEFT JOIN grupo g ON g.codigo = p.codigo_grupo WHERE r.numero = :pNumero ORDER BY r.seq"),
         {{QStringLiteral(":pNumero"), numero}}},
        db_);
}

// Adds up the same product over all orders of the list: 2 for one order and 3 for another give one
// row of 5. GROUP BY and ORDER BY name columns by position, so they must follow any change in the
// column order. Lines that stored different names for one product stay apart.
QList<QVariantMap> Romaneio::Separacao(int numero) const
{
    // Lines of orders reversed since they were loaded are not picked.
    return LerLinhas({QStringLiteral("SELECT COALESCE(g.nome, 'SEM GRUPO') AS grupo, r.codigo_produto, r.nome_produto, SUM(r.qtd) AS qtd, "
                                     "p.un FROM romaneio2 r JOIN vendas1 v1 ON v1.numero = r.numero_venda AND v1.lancado = 'S' "
                                     "LEFT JOIN produtos p ON p.codigo = r.codigo_produto LEFT JOIN grupo g ON g.codigo = p.codigo_grupo "
                                     "WHERE r.numero = :pNumero GROUP BY 1, 2, 3, 5 ORDER BY 1, 3"),
                      {{QStringLiteral(":pNumero"), numero}}},
                     db_);
}

}  // namespace registries
