#include "cash/estorno/estorno_lancamento.h"

#include "cash/contas/razao_banco.h"
#include "cash/contexto_caixa.h"
#include "cash/estorno/estoque_estorno.h"
#include "cash/funcoes_caixa.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace EstornoCaixa {

const QString kNumeroNaoInformado = QStringLiteral("Número Do Lançamento não Foi informado !");
const QString kNaoEncontrado = QStringLiteral("Número De Lançamento não encontrado!");
const QString kJaEstornado = QStringLiteral("Este número De Lançamento Já Foi Estornado !");
const QString kDataDiferente = QStringLiteral("Data Do Lançamento Diferente Da Data Atual Do Caixa!");
const QString kEhEstorno = QStringLiteral("Este número De Lançamento É Um Estorno !");
const QString kCreditoUtilizado =
    QStringLiteral("Impossível estornar a devolução, credito de compra gerado foi utilizado!");
const QString kCaixaFechado =
    QStringLiteral("O caixa deste lançamento já foi fechado, o estorno não pode ser feito!");
const QString kSucesso = QStringLiteral("Lançamento Estornado Com Sucesso !");

namespace {

const QString kCreditoRecebimentoEstorno =
    QStringLiteral("Impossível estornar o recebimento, o crédito de compra gerado nele já foi utilizado!");
const QString kDevolucaoCompostaEstorno =
    QStringLiteral("Esta devolução tem lotes, grade ou kit: estorne-a pela devolução da venda!");
const QString kDevolucaoPrazoEstorno =
    QStringLiteral("Esta devolução é de uma venda a prazo e alterou as suas parcelas: estorne-a pela devolução da venda!");
const QString kDevolucaoAusenteEstorno = QStringLiteral("O item devolvido deste lançamento não foi encontrado na venda!");
const QString kAlteradoEstorno =
    QStringLiteral("O lançamento foi alterado por outra estação enquanto o estorno era preparado; nada foi estornado.");
const QString kSemEstoqueEstorno =
    QStringLiteral("O estoque não está disponível para estornar a devolução; nada foi estornado.");

EstoqueEstorno* estoqueEstorno = nullptr;
DesfazerAdiantamento desfazerAdiantamento;

EstoqueEstorno& estoqueDoEstorno()
{
    if (!estoqueEstorno) throw EEstorno(kSemEstoqueEstorno);
    return *estoqueEstorno;
}

QString entradaEstorno(const QVariant& numero)
{
    return QStringLiteral("Pagamento referente há uma entrada de produtos, estorne há mesma de  nº ") + numero.toString();
}

// One row of a query by column name (empty when none).
struct LinhaEstorno {
    bool existe = false;
    QSqlRecord r;
    QVariant operator[](const char* c) const { return r.value(QString::fromLatin1(c)); }
    QString texto(const char* c) const { return r.value(QString::fromLatin1(c)).toString().trimmed(); }
    int inteiro(const char* c) const { return r.value(QString::fromLatin1(c)).toInt(); }
};

LinhaEstorno primeiraEstorno(QSqlDatabase db, const QString& sql, const funcoes::Parametros& p)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql, p);
    LinhaEstorno l;
    if (q.next()) {
        l.existe = true;
        l.r = q.record();
    }
    return l;
}

// The four checks of an opened posting, in their order; empty when it may be reversed.
QString recusaEstorno(const LinhaEstorno& l, const QDate& hoje)
{
    if (!l.existe) return kNaoEncontrado;
    const QString estornado = l.texto("estornado");
    if (estornado == QLatin1String("S")) return kJaEstornado;
    if (l["data"].toDate() != hoje) return kDataDiferente;
    if (estornado == QLatin1String("E")) return kEhEstorno;
    return {};
}

QString descricaoOperacaoEstorno(const QString& op)
{
    if (op == QLatin1String("R")) return QStringLiteral("RECEBIMENTO");
    if (op == QLatin1String("U")) return QStringLiteral("SUPRIMENTO");
    if (op == QLatin1String("G")) return QStringLiteral("SANGRIA");
    if (op == QLatin1String("D")) return QStringLiteral("DEVOLUÇÃO");
    return {};
}

LinhaEstorno lerPagamentoEstorno(QSqlDatabase db, int lancamento, bool soValido)
{
    return primeiraEstorno(db,
                           QStringLiteral("SELECT lancamento, data, estornado, COALESCE(numero, 0) AS numero, "
                                          "codigo_fornecedor, nome_fornecedor, total, COALESCE(numero_entrada, 0) AS "
                                          "numero_entrada FROM pagamentos1 WHERE lancamento = :wLANC") +
                               (soValido ? QStringLiteral(" AND estornado = 'N'") : QString()),
                           {{QStringLiteral(":wLANC"), lancamento}});
}

LancamentoAberto abrirPagamentoEstorno(QSqlDatabase db, int lancamento, const QDate& hoje)
{
    const LinhaEstorno p = lerPagamentoEstorno(db, lancamento, false);
    if (p.existe && p.inteiro("numero_entrada") >= 1) throw EEstorno(entradaEstorno(p["numero_entrada"]));
    const QString recusa = recusaEstorno(p, hoje);
    if (!recusa.isEmpty()) throw EEstorno(recusa);
    LancamentoAberto a;
    a.tipo = TipoEstorno::Pagamento;
    a.lancamento = lancamento;
    a.numeroCaixa = p.inteiro("numero");
    a.operacao = u'P';
    a.numeroData = QString::number(a.numeroCaixa) + QStringLiteral(" - ") + hoje.toString(QStringLiteral("dd/MM/yyyy"));
    a.clienteHistorico = p.texto("codigo_fornecedor") + QStringLiteral(" / ") + p.texto("nome_fornecedor");
    a.descricaoOperacao = QStringLiteral("PAGAMENTO DE CONTAS");
    a.valor = UFuncoesCaixa::Moeda(p["total"]);
    return a;
}

// The register of the posting, still open, held against its closing until the commit.
void registroAbertoEstorno(QSqlDatabase db, int numero)
{
    const auto reg = UFuncoesCaixa::LerRegistro(db, numero, 0, QStringLiteral("FOR SHARE"));
    if (!reg || reg->fechado.trimmed() != QLatin1String("N")) throw EEstorno(kCaixaFechado);
}

// The refusal of a mark that found no row: the open checks again, else a change by another station.
[[noreturn]] void recusarMarcaEstorno(QSqlDatabase db, TipoEstorno tipo, int lancamento, const QDate& hoje)
{
    AbrirLancamento(db, tipo, QString::number(lancamento), hoje);
    throw EEstorno(kAlteradoEstorno);
}

// --- receipts: the titles and the customer's credit ------------------------------------------

// "Documento 123/2" of a row with the document in `coluna` and abc; a title or payable with no
// document (a fixed revenue's or expense's) by its posting number ("titulo"), as the screens show it.
QString nomeDocumentoEstorno(const LinhaEstorno& l, const char* coluna = "documento_vendas")
{
    if (l[coluna].toLongLong() <= 0) return QStringLiteral("Nº Lanc. ") + l.texto("titulo");
    QString nome = QStringLiteral("Documento ") + l.texto(coluna);
    if (!l.texto("abc").isEmpty()) nome += u'/' + l.texto("abc");
    return nome;
}

void travarTitulosEstorno(QSqlDatabase db, int lancamento)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT r.lancamento FROM receber r WHERE r.lancamento IN (SELECT lanc_receber FROM "
                                    "caimov2 WHERE lancamento = :pLanc) ORDER BY r.lancamento FOR UPDATE"),
                     {{QStringLiteral(":pLanc"), lancamento}});
    // A title received again after this receipt holds that receipt's figures: that one goes first.
    const LinhaEstorno depois = primeiraEstorno(
        db,
        QStringLiteral("SELECT r.documento_vendas, r.abc, r.lancamento AS titulo, c1.lancamento FROM caimov2 m JOIN caimov2 c2 ON "
                       "c2.lanc_receber = m.lanc_receber AND c2.pk > m.pk JOIN caimov1 c1 ON c1.lancamento = "
                       "c2.lancamento AND c1.estornado = 'N' JOIN receber r ON r.lancamento = m.lanc_receber WHERE "
                       "m.lancamento = :pLanc ORDER BY c2.pk LIMIT 1"),
        {{QStringLiteral(":pLanc"), lancamento}});
    if (depois.existe) {
        throw EEstorno(QStringLiteral("O título %1 foi recebido de novo no lançamento nº %2: estorne aquele lançamento "
                                      "primeiro!")
                           .arg(nomeDocumentoEstorno(depois), depois.texto("lancamento")));
    }
    // A title this receipt left open in part and settled since where no receipt line is written (the
    // bank's return of its slip, the maintenance): reopening it would drop that settlement.
    const LinhaEstorno quitado = primeiraEstorno(
        db,
        QStringLiteral("SELECT r.documento_vendas, r.abc, r.lancamento AS titulo FROM caimov2 m JOIN receber r ON r.lancamento = m.lanc_receber "
                       "WHERE m.lancamento = :pLanc AND m.abc = '*' AND r.recebido = 'S' ORDER BY m.pk LIMIT 1"),
        {{QStringLiteral(":pLanc"), lancamento}});
    if (quitado.existe) {
        throw EEstorno(QStringLiteral("O título %1 foi quitado depois deste lançamento, fora do caixa (pelo banco ou na "
                                      "manutenção de contas): nada foi estornado.")
                           .arg(nomeDocumentoEstorno(quitado)));
    }
}

// Each title back to the figures its line kept; a line written without them (older releases, a
// sale's entry) takes its amounts back as the line records them. A title such a line received whole
// had no part added by it: its parts stay, or the entry's receipt reversed left it with a part
// received below nothing, which hid a part paid later from the sale's reversal.
void restaurarTitulosEstorno(QSqlDatabase db, int lancamento)
{
    funcoes::ExecuteSQL(
        QStringLiteral(
            "UPDATE receber r SET "
            "recebido = 'N', "
            "valor = CASE WHEN m.ant_valor IS NOT NULL THEN m.ant_valor WHEN COALESCE(r.recebido, 'N') <> 'S' THEN "
            "COALESCE(r.valor, 0) + COALESCE(m.valor_rec_parc, 0) ELSE r.valor END, "
            "tmp_valor = CASE WHEN m.ant_valor IS NOT NULL THEN m.ant_tmp_valor WHEN COALESCE(r.recebido, 'N') <> 'S' "
            "THEN COALESCE(r.tmp_valor, 0) + COALESCE(m.valor_rec_parc, 0) ELSE r.tmp_valor END, "
            "tmp_valor2 = CASE WHEN m.ant_valor IS NOT NULL THEN m.ant_tmp_valor2 WHEN COALESCE(r.recebido, 'N') <> 'S' "
            "THEN COALESCE(r.tmp_valor2, 0) + COALESCE(m.valor_rec_parc, 0) ELSE r.tmp_valor2 END, "
            "vencimento = CASE WHEN m.ant_valor IS NOT NULL THEN m.ant_vencimento ELSE r.vencimento END, "
            "data_parc = CASE WHEN m.ant_valor IS NOT NULL THEN m.ant_data_parc WHEN COALESCE(r.recebido, 'N') <> 'S' "
            "THEN NULL ELSE r.data_parc END, "
            "valor_parc = CASE WHEN m.ant_valor IS NOT NULL THEN m.ant_valor_parc WHEN COALESCE(r.recebido, 'N') = 'S' "
            "THEN r.valor_parc ELSE COALESCE(r.valor_parc, 0) - COALESCE(m.valor, 0) END, "
            "valor_t_parc = CASE WHEN m.ant_valor IS NOT NULL THEN m.ant_valor_t_parc WHEN COALESCE(r.recebido, 'N') = "
            "'S' THEN r.valor_t_parc ELSE COALESCE(r.valor_t_parc, 0) - COALESCE(m.valor, 0) END, "
            "data_recebimento = CASE WHEN m.ant_valor IS NOT NULL AND COALESCE(r.recebido, 'N') = 'S' THEN NULL ELSE "
            "r.data_recebimento END, "
            "valor_recebido = CASE WHEN m.ant_valor IS NOT NULL AND COALESCE(r.recebido, 'N') = 'S' THEN NULL ELSE "
            "r.valor_recebido END "
            "FROM caimov2 m WHERE m.lancamento = :pLanc AND m.lanc_receber = r.lancamento"),
        {{QStringLiteral(":pLanc"), lancamento}}, db);
}

// The receipt took the credit it used and gave the credit it generated: both go back, never below zero.
void restaurarCreditoEstorno(QSqlDatabase db, int cliente, Currency variacao, const QString& recusa)
{
    if (cliente <= 0 || variacao.isZero()) return;
    const QVariant saldo = funcoes::ValorSQL(
        QStringLiteral("UPDATE clientes SET credito_compra = COALESCE(credito_compra, 0) + CAST(:pVar AS numeric) WHERE "
                       "codigo = :pCod RETURNING CAST(credito_compra AS text)"),
        {{QStringLiteral(":pVar"), variacao.toString(2)}, {QStringLiteral(":pCod"), cliente}}, db);
    if (saldo.isValid() && Currency::fromString(saldo.toString()).isNegative()) throw EEstorno(recusa);
}

// The cashback a receipt spent (the entry of a sale on instalments paid with it, which the sale no
// longer holds) goes back to the customer's running balance, under the customer's lock.
void restaurarCashbackEstorno(QSqlDatabase db, const LinhaEstorno& mov)
{
    const Currency usado = UFuncoesCaixa::Moeda(mov["outros"]);
    const int cliente = mov.inteiro("codigo_cliente");
    if (cliente <= 0 || usado <= Currency()) return;
    funcoes::ExecuteSQL(QStringLiteral("SELECT codigo FROM clientes WHERE codigo = :pCod FOR UPDATE"),
                        {{QStringLiteral(":pCod"), cliente}}, db);
    funcoes::ExecuteSQL(
        QStringLiteral("INSERT INTO saldo_cashback (numero, pk_vendas2, codigo_cashback, codigo_cliente, data, valor, tipo, "
                       "saldo) VALUES (:pVenda, 0, 0, :pCod, CURRENT_TIMESTAMP, CAST(:pValor AS numeric), 1, COALESCE((SELECT "
                       "saldo FROM saldo_cashback WHERE codigo_cliente = :pCod ORDER BY id DESC LIMIT 1), 0) + CAST(:pValor "
                       "AS numeric))"),
        {{QStringLiteral(":pVenda"), mov.inteiro("numero_venda")},
         {QStringLiteral(":pCod"), cliente},
         {QStringLiteral(":pValor"), usado.toString(2)}},
        db);
}

// --- refunds: the returned item back on the sale ----------------------------------------------

// The columns of vendas2 but its key, from the catalog.
QStringList colunasItemEstorno(QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                       "ANY (current_schemas(false)) AND table_name = 'vendas2' AND column_name <> 'pk' ORDER BY "
                                       "ordinal_position"));
    QStringList r;
    while (q.next()) {
        const QString c = q.value(0).toString();
        if (funcoes::IdentificadorValido(c)) r << c;
    }
    return r;
}

// A new item row copied from the returned one by column name, as sold again.
void recriarItemEstorno(QSqlDatabase db, qint64 pk)
{
    static const QStringList zerados{QStringLiteral("estornado"), QStringLiteral("devolvido"),
                                     QStringLiteral("qtd_devolvida"), QStringLiteral("credito_compra_gerado"),
                                     QStringLiteral("codigo_cliente_credito_gerado"), QStringLiteral("data_devolucao"),
                                     QStringLiteral("credito_cartao_gerado"), QStringLiteral("total_abatido")};
    QStringList colunas, valores;
    for (const QString& c : colunasItemEstorno(db)) {
        colunas << QLatin1Char('"') + c + QLatin1Char('"');
        const QString l = c.toLower();
        if (l == QLatin1String("estornado") || l == QLatin1String("devolvido"))
            valores << QStringLiteral("'N'");
        else if (l == QLatin1String("data_devolucao"))
            valores << QStringLiteral("NULL");
        else if (zerados.contains(l))
            valores << QStringLiteral("0");
        else
            valores << QLatin1Char('"') + c + QLatin1Char('"');
    }
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas2 (%1) SELECT %2 FROM vendas2 WHERE pk = :pPk")
                            .arg(colunas.join(u','), valores.join(u',')),
                        {{QStringLiteral(":pPk"), pk}}, db);
}

void estornarDevolucao(QSqlDatabase db, const LinhaEstorno& mov, const PedidoEstorno& pedido)
{
    const qint64 pk = mov["numero_venda_produto"].toLongLong();
    const LinhaEstorno item = primeiraEstorno(
        db,
        QStringLiteral("SELECT pk, numero, codigo_produto, COALESCE(qtd_devolvida, 0) AS qtd_devolvida, "
                       "COALESCE(credito_compra_gerado, 0) AS credito_compra_gerado, "
                       "COALESCE(codigo_cliente_credito_gerado, 0) AS codigo_cliente_credito_gerado, "
                       "COALESCE(valor_total, 0) AS valor_total, COALESCE(desconto, 0) AS desconto, "
                       "COALESCE(estornado, 'N') AS estornado, COALESCE(devolvido, 'N') AS devolvido, "
                       "COALESCE(tipo, '') AS tipo, EXISTS (SELECT 1 FROM vendas_lote l WHERE l.vendas2_pk = v.pk) OR "
                       "EXISTS (SELECT 1 FROM vendas_grade g WHERE g.vendas2_pk = v.pk) AS composta FROM vendas2 v "
                       "WHERE pk = :wN FOR UPDATE"),
        {{QStringLiteral(":wN"), pk}});
    if (!item.existe || item.texto("devolvido") != QLatin1String("S") || item.texto("estornado") == QLatin1String("S"))
        throw EEstorno(kDevolucaoAusenteEstorno);
    if (item["composta"].toBool() || item.texto("tipo").toUpper() == QLatin1String("K"))
        throw EEstorno(kDevolucaoCompostaEstorno);
    const int venda = item.inteiro("numero");
    // A return of a sale on term also moved its instalments, which only the sale's own reversal gives back.
    const QVariant tipoVenda = funcoes::ValorSQL(QStringLiteral("SELECT tipo FROM vendas1 WHERE numero = :wN FOR UPDATE"),
                                                 {{QStringLiteral(":wN"), venda}}, db);
    if (tipoVenda.toString().trimmed().toUpper() == QLatin1String("P")) throw EEstorno(kDevolucaoPrazoEstorno);
    const QString codigo = item.texto("codigo_produto");
    const QString qtd = item["qtd_devolvida"].toString();
    // The line it was split from, or one like it: same price, same origin and the same stock taken (a
    // line brought from a conditional took none, and the sale's reversal gives none back for it).
    QSqlQuery irmaos(db);
    funcoes::Executa(irmaos,
                     QStringLiteral("SELECT s.pk FROM vendas2 s JOIN vendas2 r ON r.pk = :wNP WHERE s.codigo_produto = "
                                    ":wCOD AND s.numero = :wN AND s.pk <> r.pk AND s.devolvido = 'N' AND s.valor_un IS NOT "
                                    "DISTINCT FROM r.valor_un AND s.baixou_estoque IS NOT DISTINCT FROM r.baixou_estoque AND "
                                    "COALESCE(s.puxou_condicional, false) = COALESCE(r.puxou_condicional, false) AND "
                                    "s.numero_condicional1 IS NOT DISTINCT FROM r.numero_condicional1 AND s.pk_condicional2 "
                                    "IS NOT DISTINCT FROM r.pk_condicional2 ORDER BY s.pk FOR UPDATE OF s"),
                     {{QStringLiteral(":wCOD"), codigo}, {QStringLiteral(":wN"), venda}, {QStringLiteral(":wNP"), pk}});
    const qint64 irmao = irmaos.next() ? irmaos.value(0).toLongLong() : 0;

    const Currency gerado = UFuncoesCaixa::Moeda(item["credito_compra_gerado"]);
    if (gerado > Currency()) {
        // The customer must still hold at least the credit the return gave.
        const QVariant ok = funcoes::ValorSQL(
            QStringLiteral("UPDATE clientes SET credito_compra = credito_compra - CAST(:pG AS numeric) WHERE codigo = "
                           ":wCOD AND COALESCE(credito_compra, 0) >= CAST(:pG AS numeric) RETURNING codigo"),
            {{QStringLiteral(":pG"), gerado.toString(2)}, {QStringLiteral(":wCOD"), item.inteiro("codigo_cliente_credito_gerado")}},
            db);
        if (!ok.isValid()) throw EEstorno(kCreditoUtilizado);
        funcoes::ExecuteSQL(QStringLiteral("UPDATE vendas1 SET credito_compra_gerado = GREATEST(COALESCE(credito_compra_gerado, "
                                           "0) - CAST(:wCCG AS numeric), 0) WHERE numero = :wN"),
                            {{QStringLiteral(":wCCG"), gerado.toString(2)}, {QStringLiteral(":wN"), venda}}, db);
    }
    funcoes::ExecuteSQL(QStringLiteral("UPDATE vendas2 SET estornado = 'S' WHERE pk = :wN"), {{QStringLiteral(":wN"), pk}},
                        db);
    // The part comes back at what it was sold for, its discount with it: priced again at the unit
    // price, a discounted line stood above what the customer paid, and returned again refunded that.
    if (irmao > 0)
        funcoes::ExecuteSQL(QStringLiteral("UPDATE vendas2 SET qtd = qtd + CAST(:pQtd AS numeric), valor_total = "
                                           "COALESCE(valor_total, 0) + CAST(:pVt AS numeric), desconto = COALESCE(desconto, "
                                           "0) + CAST(:pDe AS numeric) WHERE pk = :pPk"),
                            {{QStringLiteral(":pQtd"), qtd},
                             {QStringLiteral(":pVt"), item["valor_total"].toString()},
                             {QStringLiteral(":pDe"), item["desconto"].toString()},
                             {QStringLiteral(":pPk"), irmao}},
                            db);
    else
        recriarItemEstorno(db, pk);
    // The refund left the sale's totals; it comes back into them.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE vendas1 SET total = COALESCE(total, 0) + CAST(:pT AS numeric), sub_total = "
                                       "COALESCE(sub_total, 0) + CAST(:pT AS numeric) WHERE numero = :wN"),
                        {{QStringLiteral(":pT"), UFuncoesCaixa::Moeda(mov["total"]).toString(2)}, {QStringLiteral(":wN"), venda}},
                        db);
    SaidaEstorno saida;
    saida.produto = codigo;
    saida.quantidade = Decimal::fromString(qtd);
    saida.motivo = QStringLiteral("ESTORNO DE DEVOLUÇÃO, POR.: ") + pedido.login;
    saida.venda = venda;
    saida.usuario = pedido.nomeUsuario;
    saida.idUsuario = pedido.idUsuario;
    saida.formulario = pedido.formulario;
    estoqueDoEstorno().Retirar(db, saida);
}

void estornarMovimento(QSqlDatabase db, const LancamentoAberto& a, const PedidoEstorno& pedido)
{
    const LinhaEstorno mov = primeiraEstorno(
        db,
        QStringLiteral("UPDATE caimov1 SET estornado = 'S' WHERE lancamento = :pLanc AND estornado = 'N' AND data = :pHoje "
                       "AND COALESCE(numero, 0) = :pNumero AND COALESCE(lancamento_pagamento, 0) < 1 RETURNING operacao, "
                       "COALESCE(codigo_cliente, 0) AS codigo_cliente, COALESCE(credito_compra, 0) AS credito_compra, "
                       "COALESCE(credito_compra_gerado, 0) AS credito_compra_gerado, COALESCE(total, 0) AS total, "
                       "numero_venda_produto, COALESCE(numero_venda, 0) AS numero_venda, COALESCE(usar_cashback, false) "
                       "AS usar_cashback, COALESCE(outros, 0) AS outros"),
        {{QStringLiteral(":pLanc"), a.lancamento}, {QStringLiteral(":pHoje"), pedido.hoje},
         {QStringLiteral(":pNumero"), a.numeroCaixa}});
    if (!mov.existe) recusarMarcaEstorno(db, TipoEstorno::Lancamento, a.lancamento, pedido.hoje);
    if (mov.texto("operacao") == QLatin1String("D")) {
        estornarDevolucao(db, mov, pedido);
        return;
    }
    // a supply takes a reservation's advance, which the stay carries as its own
    if (mov.texto("operacao") == QLatin1String("A") || mov.texto("operacao") == QLatin1String("U")) {
        // an advance a sale already took is part of that sale's payment: the register would lose it
        // while the sale stays paid
        if (mov.inteiro("numero_venda") > 0)
            throw EEstorno(QStringLiteral("Este adiantamento já foi levado pela venda nº %1 e não pode ser estornado "
                                          "sozinho.")
                               .arg(mov.inteiro("numero_venda")));
        if (desfazerAdiantamento)
            if (const QString recusa = desfazerAdiantamento(db, a.lancamento); !recusa.isEmpty()) throw EEstorno(recusa);
    }
    travarTitulosEstorno(db, a.lancamento);
    restaurarTitulosEstorno(db, a.lancamento);
    restaurarCreditoEstorno(db, mov.inteiro("codigo_cliente"),
                            UFuncoesCaixa::Moeda(mov["credito_compra"]),
                            kCreditoRecebimentoEstorno);
    if (mov["usar_cashback"].toBool()) restaurarCashbackEstorno(db, mov);
}

// --- payments: the payables and the bank ledger ---------------------------------------------

void restaurarContasPagarEstorno(QSqlDatabase db, int lote)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT p.lancamento FROM pagar p WHERE p.lancamento IN (SELECT lanc_pagar FROM "
                                    "pagamentos2 WHERE lancamento = :pLote) ORDER BY p.lancamento FOR UPDATE"),
                     {{QStringLiteral(":pLote"), lote}});
    const LinhaEstorno depois = primeiraEstorno(
        db,
        QStringLiteral("SELECT p.documento, p.abc, p.lancamento AS titulo, b.lancamento FROM pagamentos2 m JOIN pagamentos2 o ON o.lanc_pagar = "
                       "m.lanc_pagar AND o.lancamento > m.lancamento JOIN pagamentos1 b ON b.lancamento = o.lancamento "
                       "AND b.estornado = 'N' JOIN pagar p ON p.lancamento = m.lanc_pagar WHERE m.lancamento = :pLote "
                       "ORDER BY o.lancamento LIMIT 1"),
        {{QStringLiteral(":pLote"), lote}});
    if (depois.existe) {
        throw EEstorno(QStringLiteral("A conta %1 foi paga de novo no pagamento nº %2: estorne aquele pagamento primeiro!")
                           .arg(nomeDocumentoEstorno(depois, "documento"), depois.texto("lancamento")));
    }
    // A payable this batch paid in part and marked paid since in the maintenance: reopening it would
    // drop that payment.
    const LinhaEstorno quitada = primeiraEstorno(
        db,
        QStringLiteral("SELECT p.documento, p.abc, p.lancamento AS titulo FROM pagamentos2 m JOIN pagar p ON p.lancamento = m.lanc_pagar WHERE "
                       "m.lancamento = :pLote AND m.tipo_rec_parc = 'P' AND p.pago = 'S' ORDER BY m.pk LIMIT 1"),
        {{QStringLiteral(":pLote"), lote}});
    if (quitada.existe) {
        throw EEstorno(QStringLiteral("A conta %1 foi quitada depois deste pagamento, fora dele (na manutenção de contas a "
                                      "pagar): nada foi estornado.")
                           .arg(nomeDocumentoEstorno(quitada, "documento")));
    }
    // A part paid gives back the amount its own batch line paid: the payable's tmp_parcial holds only
    // the latest part, which a later batch, reversed first, already gave back. Its due date goes
    // back to the one its line kept (a line of an older release kept none: the date stays).
    funcoes::ExecuteSQL(
        QStringLiteral("UPDATE pagar p SET "
                       "valor = CASE WHEN COALESCE(p.pago, 'N') <> 'S' THEN COALESCE(p.valor, 0) + CASE WHEN "
                       "m.tipo_rec_parc = 'P' THEN COALESCE(m.valor, 0) ELSE COALESCE(p.tmp_parcial, 0) END ELSE p.valor "
                       "END, "
                       "vencimento = CASE WHEN COALESCE(p.pago, 'N') <> 'S' AND m.tipo_rec_parc = 'P' THEN "
                       "COALESCE(m.ant_vencimento, p.vencimento) ELSE p.vencimento END, "
                       "tmp_parcial = CASE WHEN COALESCE(p.pago, 'N') <> 'S' THEN NULL ELSE p.tmp_parcial END, "
                       "tmp_venc_parcial = CASE WHEN COALESCE(p.pago, 'N') <> 'S' THEN NULL ELSE p.tmp_venc_parcial END, "
                       "data_pagto = CASE WHEN p.pago = 'S' THEN NULL ELSE p.data_pagto END, "
                       "valor_pago = CASE WHEN p.pago = 'S' THEN NULL ELSE p.valor_pago END, "
                       "pago = 'N' "
                       "FROM pagamentos2 m WHERE m.lancamento = :pLote AND m.lanc_pagar = p.lancamento"),
        {{QStringLiteral(":pLote"), lote}}, db);
}

// The payment's bank entries go, and each account's ledger is walked again from their first date.
void estornarBancoEstorno(QSqlDatabase db, int lote)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT codigo_conta, MIN(data) FROM lancamentos_banco WHERE lancamento_pagamento = "
                                    ":pLote GROUP BY codigo_conta ORDER BY codigo_conta"),
                     {{QStringLiteral(":pLote"), lote}});
    std::vector<std::pair<int, QDate>> contas;
    while (q.next()) contas.emplace_back(q.value(0).toInt(), q.value(1).toDate());
    if (contas.empty()) return;
    std::vector<int> chaves;
    for (const auto& c : contas) chaves.push_back(c.first);
    Financeiro::TravarContasBanco(db, chaves);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM lancamentos_banco WHERE lancamento_pagamento = :pLote"),
                        {{QStringLiteral(":pLote"), lote}}, db);
    for (const auto& c : contas) Financeiro::RecalcularRazao(db, c.first, c.second);
}

void estornarPagamento(QSqlDatabase db, const LancamentoAberto& a, const PedidoEstorno& pedido)
{
    const LinhaEstorno lote = primeiraEstorno(
        db,
        QStringLiteral("UPDATE pagamentos1 SET estornado = 'S' WHERE lancamento = :nLanc AND estornado = 'N' AND data = "
                       ":pHoje AND COALESCE(numero, 0) = :pNumero AND COALESCE(numero_entrada, 0) < 1 RETURNING "
                       "lancamento"),
        {{QStringLiteral(":nLanc"), a.lancamento}, {QStringLiteral(":pHoje"), pedido.hoje},
         {QStringLiteral(":pNumero"), a.numeroCaixa}});
    if (!lote.existe) recusarMarcaEstorno(db, TipoEstorno::Pagamento, a.lancamento, pedido.hoje);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE caimov1 SET estornado = 'S' WHERE lancamento_pagamento = :nLanc AND "
                                       "estornado = 'N'"),
                        {{QStringLiteral(":nLanc"), a.lancamento}}, db);
    restaurarContasPagarEstorno(db, a.lancamento);
    estornarBancoEstorno(db, a.lancamento);
}

// The posting carries the reversal's mark.
bool marcadoEstorno(QSqlDatabase db, const LancamentoAberto& a)
{
    const QString tabela = a.tipo == TipoEstorno::Pagamento ? QStringLiteral("pagamentos1") : QStringLiteral("caimov1");
    return funcoes::ValorSQL(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE lancamento = :pLanc AND estornado = "
                                            "'S')")
                                 .arg(tabela),
                             {{QStringLiteral(":pLanc"), a.lancamento}}, db)
        .toBool();
}

}  // namespace

LancamentoAberto AbrirLancamento(QSqlDatabase db, TipoEstorno tipo, const QString& digitado, const QDate& hoje)
{
    const QString texto = digitado.trimmed();
    if (texto.isEmpty()) throw EEstorno(kNumeroNaoInformado);
    bool ok = false;
    const int lancamento = texto.toInt(&ok);
    if (!ok || lancamento <= 0) throw EEstorno(kNaoEncontrado);
    if (tipo == TipoEstorno::Pagamento) return abrirPagamentoEstorno(db, lancamento, hoje);

    const LinhaEstorno c = primeiraEstorno(
        db,
        QStringLiteral("SELECT lancamento, data, estornado, COALESCE(numero, 0) AS numero, codigo_cliente, nome_cliente, "
                       "operacao, total, COALESCE(lancamento_pagamento, 0) AS lancamento_pagamento FROM caimov1 WHERE "
                       "lancamento = :nLanc"),
        {{QStringLiteral(":nLanc"), lancamento}});
    if (c.existe && c.inteiro("lancamento_pagamento") >= 1) {
        const LinhaEstorno p = lerPagamentoEstorno(db, c.inteiro("lancamento_pagamento"), true);
        if (p.existe && p.inteiro("numero_entrada") >= 1) throw EEstorno(entradaEstorno(p["numero_entrada"]));
        if (!p.existe) throw EEstorno(kJaEstornado);
        return abrirPagamentoEstorno(db, p.inteiro("lancamento"), hoje);
    }
    const QString recusa = recusaEstorno(c, hoje);
    if (!recusa.isEmpty()) throw EEstorno(recusa);
    LancamentoAberto a;
    a.lancamento = lancamento;
    a.numeroCaixa = c.inteiro("numero");
    const QString op = c.texto("operacao");
    a.operacao = op.isEmpty() ? QChar() : op.at(0);
    a.numeroData = QString::number(a.numeroCaixa) + QStringLiteral(" - ") + hoje.toString(QStringLiteral("dd/MM/yyyy"));
    a.clienteHistorico = c.texto("codigo_cliente") + QStringLiteral(" / ") + c.texto("nome_cliente");
    a.descricaoOperacao = descricaoOperacaoEstorno(op);
    a.valor = UFuncoesCaixa::Moeda(c["total"]);
    return a;
}

bool PedeSenhaEstorno(QSqlDatabase db, int estacao)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT pedir_senha_estorno FROM parametros_caixa WHERE estacao = :wE"),
                             {{QStringLiteral(":wE"), estacao}}, db)
               .toString()
               .trimmed()
               .toUpper() == QLatin1String("S");
}

void DefinirEstoqueEstorno(EstoqueEstorno* estoque) { estoqueEstorno = estoque; }
void DefinirDesfazerAdiantamento(DesfazerAdiantamento desfazer) { desfazerAdiantamento = std::move(desfazer); }

void Estornar(QSqlDatabase db, const PedidoEstorno& pedido)
{
    // the release the window asks for, checked again where the reversal runs
    if (PedeSenhaEstorno(db, pedido.estacao > 0 ? pedido.estacao : funcoes::NumeroEstacao()) &&
        !(pedido.gerente && UFuncoesUsuarios::EhGerente(*pedido.gerente, db)))
        throw EEstorno(QString::fromUtf8(UFuncoesUsuarios::kSemPermissaoGerente));
    const LancamentoAberto a = AbrirLancamento(db, pedido.tipo, QString::number(pedido.lancamento), pedido.hoje);
    if (a.operacao == u'D') estoqueDoEstorno().Preparar(db);
    std::optional<UFuncoesCaixa::BloqueioCaixa> bloqueio;
    if (a.numeroCaixa > 0) bloqueio.emplace(db, UFuncoesCaixa::BloqueioCaixa::Registro, a.numeroCaixa, true);
    // A reversal whose commit's answer was lost is read back by its mark: the guarded update lets one
    // reversal alone set it, so the cashier is told it was done instead of trying again and being
    // told it had been.
    funcoes::EmTransacaoConferida(db, [&] {
        if (a.numeroCaixa > 0) registroAbertoEstorno(db, a.numeroCaixa);
        if (a.tipo == TipoEstorno::Pagamento)
            estornarPagamento(db, a, pedido);
        else
            estornarMovimento(db, a, pedido);
    }, [&] { return marcadoEstorno(db, a); });
}

}  // namespace EstornoCaixa
