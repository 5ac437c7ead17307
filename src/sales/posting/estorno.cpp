#include "sales/posting/estorno.h"

#include "cash/contexto_caixa.h"
#include "platform/decimal.h"
#include "platform/pg/pgdireto.h"
#include "products/estoque.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"

#include <QStringList>

namespace UFuncoesVendas {

namespace {

using namespace sql;

QString Venda(int n) { return QStringLiteral("Venda de  nº ") + N(n); }

// A returned item whose return gave the customer store credit: the reversal gives back all the sale
// was paid, so that credit would stay besides; the return is reversed first, which takes it back (a
// refund reversed at the register took it back then: that row's credit stands no more).
const QString kCreditoDeDevolucao = QStringLiteral("EXISTS (SELECT 1 FROM vendas2 WHERE numero = $1::integer AND "
                                                   "devolvido = 'S' AND COALESCE(estornado, 'N') <> 'S' AND "
                                                   "COALESCE(credito_compra_gerado, 0) > 0)");
void RecusarCreditoDeDevolucao(const pgdireto::Valor& temCredito, int numero)
{
    if (Txt(temCredito) == QLatin1String("t"))
        throw EVenda(Venda(numero) + QStringLiteral(" possui devolução com crédito gerado, estorne a devolução antes de "
                                                    "estornar a venda!"));
}

// The change a sale kept as new store credit beyond the credit it used (its credit spent below
// zero: the header's on a cash sale, its entry's receipt on instalments) comes off the customer
// again with the reversal; refused when the customer has spent it since, for the balance never
// goes below zero.
const QString kTrocoGuardadoGasto = QStringLiteral(
    "COALESCE((SELECT COALESCE(c.credito_compra, 0) + CASE WHEN upper(COALESCE(v.tipo, 'V')) = 'P' THEN "
    "COALESCE((SELECT c1.credito_compra FROM caimov2 c2 JOIN caimov1 c1 ON c1.lancamento = c2.lancamento WHERE "
    "c2.documento = v.numero AND c1.operacao = 'R' AND c1.estornado = 'N' ORDER BY c1.lancamento LIMIT 1), 0) ELSE "
    "COALESCE(v.vale_compra, 0) END < 0 FROM vendas1 v JOIN clientes c ON c.codigo = v.codigo_cliente WHERE v.numero = "
    "$1::integer), false)");
[[noreturn]] void RecusarTrocoGuardadoGasto(int numero)
{
    throw EVenda(QStringLiteral("O crédito de compra gerado com o troco da venda de  nº %1 já foi utilizado pelo cliente; "
                                "nada foi estornado.")
                     .arg(numero));
}

// A reservation's advance the guest had spent in part before the stay took the rest, its supply taken
// by this sale: the reversal marks the supply reversed, which hands the whole advance back in cash, so
// the part the guest spent (the supply's credito_reserva) comes off the guest's credit; refused while
// the credit does not hold it. The movements by guest; what is missing and what must come off.
const QString kReservaGastaPorHospede = QStringLiteral(
    "SELECT COALESCE(codigo_cliente, 0) AS c, SUM(credito_reserva) AS v FROM caimov1 WHERE numero_venda = $1::integer "
    "AND COALESCE(estornado, 'N') = 'N' AND COALESCE(credito_reserva, 0) > 0 GROUP BY 1");
const QString kReservaGasta = QStringLiteral(
    "(SELECT COALESCE(SUM(m.v - LEAST(GREATEST(COALESCE(k.credito_compra, 0), 0), m.v)), 0) || ';' || "
    "COALESCE(SUM(m.v), 0) FROM (%1) m LEFT JOIN clientes k ON k.codigo = m.c WHERE m.v > COALESCE(k.credito_compra, 0))")
                                     .arg(kReservaGastaPorHospede);
// `faltaRetirar`: "<missing>;<to take off>" as kReservaGasta gives it (nothing missing: no refusal).
void RecusarReservaGasta(const pgdireto::Valor& faltaRetirar, int numero)
{
    const QStringList v = Txt(faltaRetirar).split(QLatin1Char(';'));
    if (v.size() != 2 || Currency::fromString(v[0]) <= Currency()) return;
    throw EVenda(QStringLiteral("O hóspede já usou R$ %2 do crédito do adiantamento da reserva que a venda de  nº %1 levou: o "
                                "estorno devolve esse adiantamento em dinheiro e precisa retirar R$ %3 do crédito de compra "
                                "do hóspede. Estorne primeiro o que usou o crédito; nada foi estornado.")
                     .arg(numero)
                     .arg(Currency::fromString(v[0]).toStringBR(2, true), Currency::fromString(v[1]).toStringBR(2, true)));
}

// An instalment `r` received whole on another day, or today by a receipt that is not the sale's
// entry (one at the register after the sale), or in part: deleting it would lose what the customer
// paid on it. %1: the business day's parameter.
const QString kParcelaRecebida = QStringLiteral(
    "(r.recebido = 'S' AND (r.data_recebimento IS DISTINCT FROM %1::date OR NOT EXISTS (SELECT 1 FROM caimov2 c2 JOIN "
    "caimov1 c1 ON c1.lancamento = c2.lancamento WHERE c2.lanc_receber = r.lancamento AND c1.numero_venda = "
    "r.documento AND c1.estornado = 'N')) OR COALESCE(r.valor_t_parc, 0) > 0)");

// What refuses a reversal before its fiscal cancellation, which cannot be undone: the register
// closed, instalments received on another day or in part (a part is paid at the register after the
// sale, never its entry: deleting the instalment would lose what the customer paid on it).
void ConferirAntesDoCancelamento(QSqlDatabase db, const PedidoEstorno& p)
{
    const auto r = Q(db,
                     QStringLiteral("SELECT EXISTS (SELECT 1 FROM caixa WHERE numero = $1::integer AND estacao = "
                                    "$2::integer AND fechado = 'N'), EXISTS (SELECT 1 FROM vendas1 v JOIN receber r ON "
                                    "r.documento = v.numero WHERE v.numero = $3::integer AND upper(COALESCE(v.tipo, "
                                    "'V')) = 'P' AND ") + kParcelaRecebida.arg(QStringLiteral("$4")) + QStringLiteral(")"),
                     {N(p.numeroCaixa), N(p.estacao), N(p.numero),
                      UFuncoesCaixa::RelogioNegocio::Hoje().toString(Qt::ISODate)});
    if (Txt(r.linhas.at(0).at(0)) != QLatin1String("t")) throw EVenda(QStringLiteral("O caixa está fechado, verifique!"));
    if (Txt(r.linhas.at(0).at(1)) == QLatin1String("t"))
        throw EVenda(QStringLiteral("Existe contas ou parte da conta recebida, impossível estornar a venda de  nº ") +
                     N(p.numero) + QStringLiteral("!"));
}

// The fiscal document of a manual reversal: only the latest of its CNPJ and series (an NFC-e at the
// authority; a SAT coupon on its device, whose series is the device's), within 30 minutes of the
// sale's date and time on the business clock, cancelled before the reversal's transaction and its
// XML_CANCELADO saved at once. A sale whose cancellation was already saved (a reversal that failed
// after it), on its row or in the coupons' journal, goes straight to the reversal.
void CancelarFiscalAntes(QSqlDatabase db, const PedidoEstorno& p, bool sat)
{
    const QString n = N(p.numero);
    // Where the CNPJ, the series and the number sit in the stored key (the coupon's has its "CFe"
    // prefix).
    const QString chave = sat ? QStringLiteral("chave_cfe") : QStringLiteral("chave_nfce");
    const int tamanho = sat ? 47 : 44, cnpj = sat ? 10 : 7, serie = sat ? 26 : 23, series = sat ? 9 : 3,
              numero = sat ? 35 : 26, digitos = sat ? 6 : 9;
    const auto h = Q(db,
                     QStringLiteral("SELECT COALESCE(xml_cancelado, ''), COALESCE(v.%1, ''), emissao, hora, "
                                    "EXISTS (SELECT 1 FROM vendas1 o WHERE o.np = $2 AND o.numero <> v.numero AND "
                                    "length(o.%1) = %2 AND length(v.%1) = %2 AND substr(o.%1, %3, 14) = "
                                    "substr(v.%1, %3, 14) AND substr(o.%1, %4, %5) = substr(v.%1, %4, %5) AND "
                                    "substr(o.%1, %6, %7) > substr(v.%1, %6, %7)), COALESCE((SELECT d.xml_retorno "
                                    "FROM nfce_documentos d WHERE $2 = 'S' AND d.modelo = 59 AND d.chave = "
                                    "substr(v.%1, 4) AND d.situacao = 'CANCELADO' AND d.xml_retorno LIKE '%CFeCanc%' "
                                    "ORDER BY d.id DESC LIMIT 1), '') FROM vendas1 v WHERE numero = $1::integer")
                         .arg(chave)
                         .arg(tamanho)
                         .arg(cnpj)
                         .arg(serie)
                         .arg(series)
                         .arg(numero)
                         .arg(digitos),
                     {n, sat ? QStringLiteral("S") : QStringLiteral("N")});
    const auto& l = h.linhas.at(0);
    if (!Txt(l[0]).isEmpty()) return;
    // The device cancelled the coupon and its journal kept the cancellation, but the sale's row was
    // not written then: the device refuses a coupon cancelled already, so the journal's is saved.
    if (!Txt(l[5]).isEmpty()) {
        Q(db, QStringLiteral("UPDATE vendas1 SET xml_cancelado = $2 WHERE numero = $1::integer"), {n, Txt(l[5])});
        return;
    }
    if (Txt(l[4]) == QLatin1String("t"))
        throw EVenda(sat ? QStringLiteral("Impossível estornar cupom SAT. \rÉ permitido estornar apenas o último cupom, "
                                          "faça uma NFe de devolução vinculando os cupons!")
                         : QStringLiteral("Impossível estornar  NFCE. \rÉ permitido estornar apenas o último cupom, faça "
                                          "uma NFe de devolução vinculando os cupons !"));
    const QDate dia = QDate::fromString(Txt(l[2]), Qt::ISODate);
    const QTime hora = QTime::fromString(Txt(l[3]).left(8), QStringLiteral("HH:mm:ss"));
    if (!dia.isValid() || !hora.isValid() ||
        UFuncoesCaixa::RelogioNegocio::Agora() > QDateTime(dia, hora).addSecs(30 * 60))
        throw EVenda(QStringLiteral("Impossível estornar venda de  nº ") + n +
                     QStringLiteral(", prazo de estorno ultrapassado. \rÉ permitido estornar apenas 30 minutos após a "
                                    "venda!"));
    ConferirAntesDoCancelamento(db, p);
    const CancelamentoFiscal c = sat ? p.fiscal->CancelarSAT(db, p.numero) : p.fiscal->CancelarNFCe(db, p.numero);
    if (!c.cancelado) throw EVenda(c.mensagem);
    Q(db, QStringLiteral("UPDATE vendas1 SET xml_cancelado = $2 WHERE numero = $1::integer"), {n, c.xml});
}

// What one reversal reads and carries from step to step.
struct Estorno {
    Estorno(QSqlDatabase banco, const PedidoEstorno& pedido, UFuncoesProdutos::ServicoEstoque& servico, bool automatica)
        : db(banco), p(pedido), estoque(servico), automatico(automatica), n(N(pedido.numero)),
          hoje(UFuncoesCaixa::RelogioNegocio::Hoje().toString(Qt::ISODate))
    {
    }
    QSqlDatabase db;
    const PedidoEstorno& p;
    UFuncoesProdutos::ServicoEstoque& estoque;
    bool automatico;
    QString n;      // the sale's number, as bound
    QString hoje;   // the business day, as bound
    // The fiscal mode the caller saw when it cancelled (or did not need to cancel) the sale's
    // document; none: not checked (the automatic reversal cancels nothing).
    const QString* modoFiscal = nullptr;
    pgdireto::Resultado caixa, venda, recebidas, entrada, cashbackGerado, itens, grade, kits, lotes;
    pgdireto::Resultado creditoDevolvido;  // the customer's row when credit came off it (empty: refused)
    bool creditoSai = false;               // the sale kept change as credit beyond what it used
    pgdireto::Resultado reservaGasta;      // kReservaGasta of what could not come off the guests' credit
    sql::Ajustes ajustes;
    UFuncoesProdutos::Configuracao estoqueCfg;
};

pgdireto::Lote::Retorno Em(pgdireto::Resultado& alvo)
{
    return [&alvo](const pgdireto::Resultado& r) { alvo = r; };
}

// 1. Everything the reversal decides on, in one trip: the register (the automatic reversal runs in
//    the posting that just checked it under its lock), the header under its lock, the instalments
//    received on another day or in part (under their locks), the sale's cash entry, the cashback its items
//    released, the station's settings and the lines with their cells, kit parts and batches.
void LerVenda(Estorno& e, const sql::Ajustes* ajustesLidos)
{
    pgdireto::Lote leitura(e.db);
    if (!e.automatico)
        leitura.AdicionarPreparado(QStringLiteral("SELECT numero FROM caixa WHERE numero = $1::integer AND estacao = "
                                                  "$2::integer AND fechado = 'N' FOR SHARE"),
                                   {N(e.p.numeroCaixa), N(e.p.estacao)}, Em(e.caixa));
    leitura.AdicionarPreparado(
        QStringLiteral("SELECT lancado, COALESCE(tipo, 'V'), COALESCE(vale_compra, 0), codigo_cliente, "
                       "COALESCE(outros, 0), COALESCE(usar_cashback, false), emissao, %1, "
                       "upper(trim(COALESCE(np, 'P'))) FROM vendas1 WHERE numero = $1::integer FOR UPDATE")
            .arg(kCreditoDeDevolucao),
        {e.n}, Em(e.venda));
    leitura.AdicionarPreparado(
        QStringLiteral("SELECT COUNT(*) FILTER (WHERE %1) FROM (SELECT lancamento, documento, recebido, "
                       "data_recebimento, valor_t_parc FROM receber WHERE documento = $1::integer FOR UPDATE) r")
            .arg(kParcelaRecebida.arg(QStringLiteral("$2"))),
        {e.n, e.hoje}, Em(e.recebidas));
    leitura.AdicionarPreparado(
        QStringLiteral("SELECT c1.lancamento, COALESCE(c1.outros, 0), COALESCE(c1.usar_cashback, "
                       "false), COALESCE(c1.credito_compra, 0) FROM caimov2 c2 JOIN caimov1 c1 ON "
                       "c1.lancamento = c2.lancamento WHERE c2.documento = $1::integer AND c1.operacao "
                       "= 'R' AND c1.estornado = 'N' ORDER BY c1.lancamento LIMIT 1"),
        {e.n}, Em(e.entrada));
    // Cashback the sale's items already released to the customer is taken back; what is not
    // released yet never will be, the sale being no longer posted.
    leitura.AdicionarPreparado(
        QStringLiteral("SELECT COALESCE(SUM(valor_gerar_total) FILTER (WHERE gerado), 0) FROM (SELECT "
                       "valor_gerar_total, gerado FROM vendas_cashback WHERE numero = $1::integer FOR "
                       "UPDATE) c"),
        {e.n}, Em(e.cashbackGerado));
    if (ajustesLidos)
        e.ajustes = *ajustesLidos;
    else
        sql::LerAjustes(leitura, e.p.estacao, e.ajustes);
    leitura.AdicionarPreparado(
        QStringLiteral("SELECT pk, codigo_produto, qtd, COALESCE(tipo, 'P'), baixou_estoque, "
                       "COALESCE(numero_condicional1, 0), COALESCE(pk_condicional2, 0), "
                       "COALESCE(puxou_condicional, false) FROM vendas2 WHERE numero = $1::integer "
                       "AND COALESCE(devolvido, 'N') = 'N' ORDER BY pk"),
        {e.n}, Em(e.itens));
    leitura.AdicionarPreparado(
        QStringLiteral("SELECT vendas2_pk, COALESCE(codigo_tamanho, 0), COALESCE(codigo_cor, 0), "
                       "COALESCE(qtd, 0) FROM vendas_grade WHERE numero = $1::integer ORDER BY pk"),
        {e.n}, Em(e.grade));
    leitura.AdicionarPreparado(
        QStringLiteral("SELECT k.vendas2_pk, k.codigo_produto, COALESCE(k.qtd, 0) FROM vendas2_kit k JOIN "
                       "vendas2 v ON v.pk = k.vendas2_pk WHERE v.numero = $1::integer ORDER BY k.pk"),
        {e.n}, Em(e.kits));
    leitura.AdicionarPreparado(
        QStringLiteral("SELECT vendas2_pk, COALESCE(lote_pk, 0), COALESCE(qtd, 0) FROM vendas_lote "
                       "WHERE numero = $1::integer ORDER BY pk"),
        {e.n}, Em(e.lotes));
    leitura.Enviar();
    e.estoqueCfg.baixarEstoque = true;
    e.estoqueCfg.validarQtdUnidadeMedida = e.ajustes.validarQtdUnidadeMedida;
}

QString TipoVenda(const Estorno& e) { return Txt(e.venda.linhas[0][1]).trimmed().toUpper(); }

// 2. What refuses the reversal, read under the locks: the register closed, the sale missing or
//    already reversed, a return's credit standing, instalments received on another day or in part.
void ConferirVenda(const Estorno& e)
{
    if (!e.automatico && e.caixa.vazio()) throw EVenda(QStringLiteral("O caixa está fechado, verifique!"));
    if (e.venda.vazio()) throw EVenda(Venda(e.p.numero) + QStringLiteral(" não foi localizada, verifique!"));
    if (Txt(e.venda.linhas[0][0]).trimmed().toUpper() == QLatin1String("N"))
        throw EVenda(Venda(e.p.numero) + QStringLiteral(" já foi estornada!"));
    RecusarCreditoDeDevolucao(e.venda.linhas[0][7], e.p.numero);
    // Another station turned the sale fiscal after this one looked: its new coupon or NFC-e was not
    // cancelled, and a reversal now would leave it standing for goods back on the shelf.
    if (e.modoFiscal && Txt(e.venda.linhas[0][8]) != *e.modoFiscal)
        throw EVenda(Venda(e.p.numero) + QStringLiteral(" recebeu documento fiscal em outra estação durante o estorno; nada "
                                                         "foi estornado. Estorne-a novamente para cancelar o documento."));
    if (TipoVenda(e) == QLatin1String("P") && Int(e.recebidas.linhas.at(0).at(0)) > 0)
        throw EVenda(QStringLiteral("Existe contas ou parte da conta recebida, impossível estornar a venda de  nº ") + e.n +
                     QStringLiteral("!"));
}

// 3. Cashback and store credit the sale used go back to the customer (change it kept as credit
//    beyond that comes off again), and the cashback its items released is taken back, under the
//    customer's lock.
void DevolverCreditos(Estorno& e, pgdireto::Lote& escrita)
{
    const auto& l = e.venda.linhas[0];
    const bool prazo = TipoVenda(e) == QLatin1String("P");
    const int cliente = Int(l[3]);
    Currency cashback, credito;
    if (prazo && !e.entrada.vazio()) {
        if (Txt(e.entrada.linhas[0][2]) == QLatin1String("t")) cashback = Moeda(e.entrada.linhas[0][1]);
        credito = Moeda(e.entrada.linhas[0][3]);
    }
    if (cashback.isZero() && Txt(l[5]) == QLatin1String("t")) cashback = Moeda(l[4]);
    if (!prazo) credito = Moeda(l[2]);
    const Currency gerado = Moeda(e.cashbackGerado.linhas.at(0).at(0));
    if (cliente <= 0 || (cashback <= Currency() && credito.isZero() && gerado <= Currency())) return;
    escrita.AdicionarPreparado(QStringLiteral("SELECT codigo FROM clientes WHERE codigo = $1::integer FOR UPDATE"),
                               {N(cliente)});
    // the balance row of the customer's cashback: tipo 2 takes out, 1 gives back
    const QString saldo = QStringLiteral(
        "INSERT INTO saldo_cashback (numero, pk_vendas2, codigo_cashback, codigo_cliente, data, valor, tipo, saldo) "
        "VALUES ($1::integer, 0, 0, $2::integer, CURRENT_TIMESTAMP, $3::numeric, %1, COALESCE((SELECT saldo FROM "
        "saldo_cashback WHERE codigo_cliente = $2::integer ORDER BY id DESC LIMIT 1), 0) %2 $3::numeric)");
    if (gerado > Currency())
        escrita.AdicionarPreparado(saldo.arg(2).arg(QLatin1Char('-')), {e.n, N(cliente), gerado.toString(2)});
    if (cashback > Currency())
        escrita.AdicionarPreparado(saldo.arg(1).arg(QLatin1Char('+')), {e.n, N(cliente), cashback.toString(2)});
    if (credito > Currency())
        escrita.AdicionarPreparado(
            QStringLiteral("UPDATE clientes SET credito_compra = COALESCE(credito_compra, 0) + $2::numeric WHERE "
                           "codigo = $1::integer"),
            {N(cliente), credito.toString(2)});
    e.creditoSai = credito.isNegative();
    if (e.creditoSai)
        escrita.AdicionarPreparado(
            QStringLiteral("UPDATE clientes SET credito_compra = COALESCE(credito_compra, 0) + $2::numeric WHERE "
                           "codigo = $1::integer AND COALESCE(credito_compra, 0) + $2::numeric >= 0 RETURNING codigo"),
            {N(cliente), credito.toString(2)}, Em(e.creditoDevolvido));
}

// 4. The money: the receipts' links kept aside, the cash movements reversed, the slips dropped and
//    the instalments deleted.
void DesfazerFinanceiro(Estorno& e, pgdireto::Lote& escrita)
{
    const QString lancEntrada = e.entrada.vazio() ? QStringLiteral("0") : Txt(e.entrada.linhas[0][0]);
    escrita.AdicionarPreparado(
        QStringLiteral("UPDATE caimov2 SET bkp_lanc_receber = lanc_receber, lanc_receber = NULL FROM receber AS r "
                       "WHERE r.lancamento = caimov2.lanc_receber AND r.documento = $1::integer"),
        {e.n});
    // before the supplies it took are marked: what the guest spent of a reservation's advance
    escrita.AdicionarPreparado(
        QStringLiteral("WITH m AS (%1), u AS (UPDATE clientes SET credito_compra = credito_compra - m.v FROM m WHERE "
                       "clientes.codigo = m.c AND COALESCE(clientes.credito_compra, 0) >= m.v RETURNING m.c) SELECT "
                       "COALESCE(SUM(m.v - LEAST(GREATEST(COALESCE(k.credito_compra, 0), 0), m.v)), 0) || ';' || "
                       "COALESCE(SUM(m.v), 0) FROM m LEFT JOIN clientes k ON k.codigo = m.c WHERE m.c NOT IN (SELECT c "
                       "FROM u)")
            .arg(kReservaGastaPorHospede),
        {e.n}, Em(e.reservaGasta));
    escrita.AdicionarPreparado(QStringLiteral("UPDATE caimov1 SET estornado = 'S' WHERE lancamento = $1::integer OR "
                                              "numero_venda = $2::integer"),
                               {lancEntrada, e.n});
    escrita.AdicionarPreparado(QStringLiteral("UPDATE boletos SET excluido = TRUE WHERE numero_venda = $1::integer"), {e.n});
    escrita.AdicionarPreparado(QStringLiteral("DELETE FROM receber WHERE documento = $1::integer"), {e.n});
}

// A line taken from a conditional gives back only what this sale took of it (another sale of a loan
// keeps its part); a line marked returned is open again when goods are back with the customer.
void ReabrirCondicional(const Estorno& e, const std::vector<pgdireto::Valor>& it, pgdireto::Lote& escrita)
{
    escrita.AdicionarPreparado(QStringLiteral("UPDATE condicional1 SET venda = 'N', numero_venda = NULL WHERE "
                                              "numero_venda = $1::integer"),
                               {e.n});
    escrita.AdicionarPreparado(
        QStringLiteral("UPDATE condicional2 SET qtd_vendida = GREATEST(COALESCE(qtd_vendida, 0) - $3::numeric, 0), "
                       "devolvido = CASE WHEN devolvido = 'S' AND COALESCE(qtd, 0) - COALESCE(qtd_devolvida, 0) - "
                       "GREATEST(COALESCE(qtd_vendida, 0) - $3::numeric, 0) > 0 THEN 'N' ELSE devolvido END WHERE "
                       "numero = $1::integer AND pk = $2::integer"),
        {N(Int(it[5])), N(Int(it[6])), Dec(it[2]).toShortString()});
}

// 5. Stock: each line gives back what it took (a kit line each part), its cells and batches too;
//    rows of older releases, which do not say whether they took stock, follow the setting and the
//    conditional origin, as they were posted. True when a line came from a conditional.
bool DevolverEstoque(const Estorno& e, pgdireto::Lote& escrita)
{
    std::vector<UFuncoesProdutos::ItemBaixa> lista, semEstoque;
    bool condicionais = false;
    for (const auto& it : e.itens.linhas) {
        const int pk = Int(it[0]);
        const QString codigo = Txt(it[1]);
        const bool doCondicional = Int(it[5]) >= 1 || Txt(it[7]) == QLatin1String("t");
        const bool baixou = it[4] ? Txt(it[4]) == QLatin1String("t") : (e.ajustes.baixarEstoque && !doCondicional);
        if (doCondicional && !e.automatico) {
            condicionais = true;
            ReabrirCondicional(e, it, escrita);
        }
        UFuncoesProdutos::ItemBaixa b;
        b.codigo = codigo;
        b.quantidade = -Dec(it[2]);
        b.tipo = Txt(it[3]);
        b.motivo = QStringLiteral("Estorno De Venda");
        for (const auto& g : e.grade.linhas)
            if (Int(g[0]) == pk) b.grade.push_back({Int(g[1]), Int(g[2]), -Dec(g[3])});
        for (const auto& g : e.lotes.linhas)
            if (Int(g[0]) == pk) b.lotes.push_back({Int(g[1]), -Dec(g[2]).roundTo(0)});
        if (baixou) {
            if (b.tipo.trimmed().toUpper() == QLatin1String("K"))
                for (const auto& k : e.kits.linhas)
                    if (Int(k[0]) == pk) {
                        UFuncoesProdutos::ItemBaixa c;
                        c.codigo = Txt(k[1]);
                        c.codigoKit = codigo;
                        c.quantidade = -Dec(k[2]);
                        c.tipo = b.tipo;
                        c.motivo = QStringLiteral("Estorno de baixa produto kit");
                        lista.push_back(std::move(c));
                    }
            lista.push_back(std::move(b));
        } else if (!b.grade.empty() || !b.lotes.empty()) {
            // a line that took no stock still gives back its cells and batches
            semEstoque.push_back(std::move(b));
        }
    }
    const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    if (!semEstoque.empty()) {
        UFuncoesProdutos::Configuracao soCelulas = e.estoqueCfg;
        soCelulas.baixarEstoque = false;
        UFuncoesProdutos::BaixaEstoqueLista(e.estoque, soCelulas, e.p.numero, hoje, std::move(semEstoque), escrita);
    }
    if (!lista.empty())
        UFuncoesProdutos::BaixaEstoqueLista(e.estoque, e.estoqueCfg, e.p.numero, hoje, std::move(lista), escrita);
    return condicionais;
}

// 6. The sale's origins open again and its last marks, in one trip: what the posting returned on its
//    own of the conditionals it closed (read back, to leave again, the conditional open again to take
//    them: its sold lines may all have been returned since, which left no line to open it), deliveries, budgets, service
//    and optical orders, web orders, LANCADO 'N', and the fiscal journal following the document the authority
//    cancelled (its event saved on the sale before this transaction), so that the resend pass and
//    the reports no longer count it as issued. Returns the conditional lines taken back.
pgdireto::Resultado ReabrirOrigens(const Estorno& e)
{
    pgdireto::Resultado voltas;
    pgdireto::Lote fim(e.db);
    // the headers first, in the order the sale's posting and the desk hold them
    fim.AdicionarPreparado(QStringLiteral("SELECT numero FROM condicional1 WHERE numero IN (SELECT numero FROM condicional2 "
                                          "WHERE numero_venda_devolucao = $1::integer) ORDER BY numero FOR UPDATE"),
                           {e.n});
    fim.AdicionarPreparado(
        QStringLiteral("WITH d AS (SELECT pk, numero, codigo_produto, qtd_devolvida_venda AS q FROM condicional2 WHERE "
                       "numero_venda_devolucao = $1::integer AND COALESCE(qtd_devolvida_venda, 0) > 0 ORDER BY pk "
                       "FOR UPDATE), u AS (UPDATE condicional2 c SET qtd_devolvida = GREATEST(COALESCE(c.qtd_devolvida, "
                       "0) - d.q, 0), devolvido = 'N', data_devolucao = CASE WHEN COALESCE(c.qtd_devolvida, 0) - d.q > "
                       "0 THEN c.data_devolucao END, qtd_devolvida_venda = NULL, numero_venda_devolucao = NULL FROM d "
                       "WHERE c.pk = d.pk), a AS (UPDATE condicional1 SET venda = 'N', numero_venda = NULL WHERE numero "
                       "IN (SELECT numero FROM d) AND numero_venda = $1::integer) SELECT codigo_produto, q, (SELECT "
                       "COALESCE(tipo, 'V') FROM vendas1 WHERE numero = $1::integer) FROM d ORDER BY pk"),
        {e.n}, Em(voltas));
    fim.AdicionarPreparado(QStringLiteral("UPDATE vendas6 SET entregue = 'N' WHERE numero = $1::integer"), {e.n});
    fim.AdicionarPreparado(QStringLiteral("UPDATE orcamentos1 SET venda = 'N', numero_venda = NULL, lancado = 'N' WHERE "
                                          "numero_venda = $1::integer"),
                           {e.n});
    fim.AdicionarPreparado(QStringLiteral("UPDATE os1 SET venda = 'N', numero_venda = NULL, codigo_situacao = 1 WHERE "
                                          "numero_venda = $1::integer"),
                           {e.n});
    // The optical orders it wrote off: the sale screen refuses an order written off, which would
    // stay unsellable with no sale carrying it.
    fim.AdicionarPreparado(QStringLiteral("UPDATE os SET baixar_os = 0, baixar_vendas = 'N' WHERE baixar_vendas = 'S' AND "
                                          "codigo IN (SELECT numero_os1 FROM vendas2 WHERE numero = $1::integer AND "
                                          "COALESCE(numero_os1, 0) > 0 AND COALESCE(pk_os2, 0) = 0)"),
                           {e.n});
    fim.AdicionarPreparado(QStringLiteral("UPDATE vendas1web SET numero_venda = NULL, id_status = 1 WHERE numero_venda = "
                                          "$1::integer"),
                           {e.n});
    fim.AdicionarPreparado(QStringLiteral("UPDATE vendas1 SET lancado = 'N' WHERE numero = $1::integer"), {e.n});
    fim.AdicionarPreparado(
        QStringLiteral("UPDATE nfce_documentos d SET situacao = 'CANCELADO', xml_retorno = v.xml_cancelado, "
                       "atualizado = CURRENT_TIMESTAMP FROM vendas1 v WHERE v.numero = $1::integer AND d.modelo = 65 "
                       "AND d.chave = v.chave_nfce AND COALESCE(v.xml_cancelado, '') <> '' AND d.situacao <> 'CANCELADO'"),
        {e.n});
    fim.Enviar();
    return voltas;
}

// 7. The conditional goods the return had brought back leave again with the customer, as the return
//    moved them whatever the setting says. True when there were any.
bool LevarCondicionaisDeVolta(const Estorno& e, const pgdireto::Resultado& voltas)
{
    std::vector<UFuncoesProdutos::ItemBaixa> saidas;
    for (const auto& v : voltas.linhas) {
        UFuncoesProdutos::ItemBaixa b;
        b.codigo = Txt(v[0]);
        b.quantidade = Dec(v[1]);
        b.tipo = Txt(v[2]);  // the sale's kind, as the return was written
        b.motivo = QStringLiteral("Estorno de devolução de condicional automática");
        saidas.push_back(std::move(b));
    }
    if (saidas.empty()) return false;
    UFuncoesProdutos::Configuracao sempre = e.estoqueCfg;
    sempre.baixarEstoque = true;
    UFuncoesProdutos::BaixaEstoqueLista(e.estoque, sempre, e.p.numero, UFuncoesCaixa::RelogioNegocio::Hoje(),
                                        std::move(saidas));
    return true;
}

}  // namespace

// Everything from the header's lock to LANCADO 'N' ('E' for the automatic reversal of an unanswered
// sale, which closed none of the sale's origins: they are left to its re-post); true when the sale
// had conditional items. Its reads travel in one trip, its writes up to the stock in a second, the
// origins in a third.
bool EstornarNoBanco(QSqlDatabase db, const PedidoEstorno& p, UFuncoesProdutos::ServicoEstoque& estoque,
                     bool automatico, const sql::Ajustes* ajustesLidos, const QString* modoFiscal)
{
    Estorno e(db, p, estoque, automatico);
    e.modoFiscal = modoFiscal;
    LerVenda(e, ajustesLidos);
    ConferirVenda(e);
    pgdireto::Lote escrita(db);
    DevolverCreditos(e, escrita);
    DesfazerFinanceiro(e, escrita);
    const bool condicionais = DevolverEstoque(e, escrita);
    if (automatico) {
        escrita.AdicionarPreparado(QStringLiteral("UPDATE vendas1 SET lancado = 'E' WHERE numero = $1::integer"), {e.n});
        escrita.Enviar();
        if (e.creditoSai && e.creditoDevolvido.vazio()) RecusarTrocoGuardadoGasto(p.numero);
        RecusarReservaGasta(e.reservaGasta.linhas.at(0).at(0), p.numero);
        return false;
    }
    escrita.Enviar();
    if (e.creditoSai && e.creditoDevolvido.vazio()) RecusarTrocoGuardadoGasto(p.numero);
    RecusarReservaGasta(e.reservaGasta.linhas.at(0).at(0), p.numero);
    const bool voltaram = LevarCondicionaisDeVolta(e, ReabrirOrigens(e));
    return condicionais || voltaram;
}

bool EstornoPedeGerente(QSqlDatabase db, int estacao)
{
    const auto par = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_venda"), db, estacao);
    return par.Texto(QStringLiteral("pedir_senha_estorno")).trimmed().toUpper() == QLatin1String("S");
}

namespace {

// The release's row of the manager log, in the reversal's transaction: there is a row exactly
// when the sale was reversed.
void registrarLiberacao(QSqlDatabase db, const PedidoEstorno& p)
{
    const QDateTime agora = UFuncoesCaixa::RelogioNegocio::Agora();
    const QString usuario = p.sessao ? QString::number(p.sessao->Id()) + QLatin1Char('-') + p.sessao->Login()
                                     : QString::number(p.idUsuario) + QLatin1Char('-') + p.usuario;
    UFuncoesUsuarios::LogGerente(usuario, p.gerente->Login(), agora.date(), agora,
                                 QStringLiteral("Manutenção de Vendas - Estornar Venda"), QStringLiteral("Botão Estornar"), db);
}

}  // namespace

ResultadoEstorno Estornar(QSqlDatabase db, const PedidoEstorno& pedido)
{
    ResultadoEstorno res;
    const QString n = N(pedido.numero);
    try {
        // the release the window asks for, checked again where the reversal runs
        const bool pedeGerente = EstornoPedeGerente(db, pedido.estacao);
        if (pedeGerente && !(pedido.gerente && UFuncoesUsuarios::EhGerente(*pedido.gerente, db)))
            throw EVenda(QString::fromUtf8(UFuncoesUsuarios::kSemPermissaoGerente));
        const auto h = Q(db,
                         QStringLiteral("SELECT lancado, COALESCE(np, 'P'), EXISTS (SELECT 1 FROM vendas_nfce_off WHERE "
                                        "numero_venda_sem_retorno = $1::integer), (SELECT string_agg(DISTINCT c::text, "
                                        "',') FROM (SELECT codigo_produto FROM vendas2 WHERE numero = $1::integer UNION "
                                        "ALL SELECT k.codigo_produto FROM vendas2_kit k JOIN vendas2 v ON v.pk = "
                                        "k.vendas2_pk WHERE v.numero = $1::integer) x(c)), %1, %2, %3 FROM vendas1 WHERE "
                                        "numero = $1::integer")
                             .arg(kCreditoDeDevolucao, kTrocoGuardadoGasto, kReservaGasta),
                         {n});
        if (h.vazio()) throw EVenda(Venda(pedido.numero) + QStringLiteral(" não foi localizada, verifique!"));
        if (Txt(h.linhas[0][0]).trimmed().toUpper() == QLatin1String("N"))
            throw EVenda(Venda(pedido.numero) + QStringLiteral(" já foi estornada!"));
        // before the fiscal cancellation, which cannot be undone
        RecusarCreditoDeDevolucao(h.linhas[0][4], pedido.numero);
        if (Txt(h.linhas[0][5]) == QLatin1String("t")) RecusarTrocoGuardadoGasto(pedido.numero);
        RecusarReservaGasta(h.linhas[0][6], pedido.numero);
        // The unanswered sale of an NFC-e re-post was reversed with it; its document is the resend's.
        if (Txt(h.linhas[0][2]) == QLatin1String("t"))
            throw EVenda(QStringLiteral("Essa venda não pode ser estornada, pertence a uma NFCE Offline!"));
        const QString np = Txt(h.linhas[0][1]).trimmed().toUpper();
        if (np == QLatin1String("S") && !(pedido.fiscal && pedido.fiscal->SATAtivo()))
            throw EVenda(QStringLiteral("Impossível estornar venda de  nº ") + n +
                         QStringLiteral(", o SAT não está habilitado  neste computador. "));
        if (np == QLatin1String("N") && !(pedido.fiscal && pedido.fiscal->NFCeAtiva()))
            throw EVenda(QStringLiteral("Impossível estornar venda de  nº ") + n +
                         QStringLiteral(", a NFCE não está habilitada  neste computador."));
        if (!pedido.continuarPedidoWeb || !pedido.continuarCashBack) return res;
        if (np == QLatin1String("N") || np == QLatin1String("S")) CancelarFiscalAntes(db, pedido, np == QLatin1String("S"));

        sql::PrepararAuditoria(db);
        // In the products' queue with the sales of the same products.
        std::vector<int> chaves;
        for (const QString& c : Txt(h.linhas[0][3]).split(QLatin1Char(','), Qt::SkipEmptyParts))
            chaves.push_back(UFuncoesProdutos::ChaveFilaProduto(c.toLongLong()));
        funcoes::FilaPostagem fila(db, UFuncoesProdutos::kFilaProdutos, chaves);
        // its commit's answer may be lost: the server then says whether its transaction committed
        try {
            funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
                ++res.tentativas;
                UFuncoesProdutos::ServicoEstoque estoque(db, {pedido.usuario, pedido.idUsuario, QStringLiteral("Vendas")});
                res.tinhaCondicionais = EstornarNoBanco(db, pedido, estoque, false, nullptr, &np);
                if (pedeGerente) registrarLiberacao(db, pedido);
            }, kTentativasLancamento);
        } catch (const funcoes::EDesfechoIncerto& e) {
            // never told failed: reversed again, it is refused as reversed only once it is looked at
            res.incerto = true;
            res.mensagem = funcoes::MensagemDesfechoIncerto(
                               {QStringLiteral("a venda nº %1 era estornada").arg(n),
                                QStringLiteral("ela foi estornada"),
                                QStringLiteral("a venda nº %1 na lista de vendas (se está estornada)").arg(n),
                                QStringLiteral("estorná-la de novo"),
                                np == QLatin1String("N") || np == QLatin1String("S")
                                    ? QStringLiteral("O documento fiscal da venda já foi cancelado.")
                                    : QString()}) +
                           u'\r' + funcoes::MensagemErroUsuario(e);
            return res;
        }
        fila.Liberar();
        res.estornado = true;
        res.mensagem = QStringLiteral("Venda de nº ") + n + QStringLiteral(" estornada com sucesso!");
    } catch (const EVenda& e) {
        res.mensagem = e.Message();
    } catch (const Exception& e) {
        const auto* b = dynamic_cast<const EDatabaseError*>(&e);
        res.mensagem = QStringLiteral("Não foi possível estornar a venda de  nº ") + n + QStringLiteral("!\r") +
                       (b && b->IsRetryable() ? kMensagemConcorrenciaEstorno : e.Message());
    } catch (const std::exception& e) {
        res.mensagem =
            QStringLiteral("Não foi possível estornar a venda de  nº ") + n + QStringLiteral("!\r") + QString::fromUtf8(e.what());
    }
    return res;
}

}  // namespace UFuncoesVendas
