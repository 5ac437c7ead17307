// The detailed cash flow of a period: for every calendar day the money position carried from day
// to day, the day's entries at the desk ("à vista": cash sales in money and others, supplies) and
// deferred ("à prazo": receipts of accounts, card money reimbursed that day, cleared cheques), the
// payables due and paid, the sales and the receipts by payment form. The figures come from a fixed
// set of period-wide statements grouped by day, never one read per day, and no work table: the day
// rows from two statements (the day's own figures; the receivables of the documents: card
// instalments, cleared and due cheques), the three detail lists (supplies, supplier payments,
// withdrawals), the opening amount of the period's first register day and the profit of the posted
// sales (their totals and their items' cost, two statements). The profit's two and the
// receivables, the longest reads, run beside the others on connections of their own in the same
// snapshot (relatorios::LeituraConjunta). What a
// statement cannot say runs here once per run: each card document of the period's window is
// computed once by the cash library's rule and keyed by the day its money reaches the bank (on
// that day only), and the balance is carried in Currency from the opening amount. The print is the
// standard page of the day lines with, under each day, its entries, its three lists (each under its
// heading only on a day that has rows of it) and its sales and receipts by payment form.
#include "declaracoes_financeiro.h"

#include "reports/servicos.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/report/mascara.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <set>
#include <tuple>

namespace relatorios_financeiro {

namespace {

const QString kMoedaFluxoDetalhado = QStringLiteral("R$ #,##0.00;-R$ #,##0.00");

// The card documents that may reach the bank in the period: single-payment card sales and card
// receipts of accounts (a reversed receipt is none). Read by column position, in this order.
const QString kCartoesFluxoDetalhado = QStringLiteral(
    "SELECT emissao AS data, cartao, tipo_cartao, tipo_cartao_credito, bandeira, antecipacao FROM vendas1 "
    "WHERE tipo = 'V' AND cartao > 0 AND lancado = 'S' AND emissao BETWEEN :pDe AND :pAte "
    "AND (tipo_cartao_credito = 'V' OR tipo_cartao_credito = '' OR tipo_cartao_credito IS NULL) "
    "UNION ALL "
    "SELECT data, cartao, tipo_cartao, tipo_cartao_credito, bandeira, antecipacao FROM caimov1 "
    "WHERE operacao = 'R' AND cartao > 0 AND estornado = 'N' AND data BETWEEN :pDe AND :pAte "
    "AND (tipo_cartao_credito = 'V' OR tipo_cartao_credito = '' OR tipo_cartao_credito IS NULL)");

// Card money per day of the period [de, ate]: each document once, on the day the cash library's
// rule gives; a brand or kind without a fee in the settings counts on its own date, whole.
QHash<QDate, Currency> cartoesPorDiaFluxoDetalhado(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    const UFuncoesCaixa::LinhaParametros cfg = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_cartao"), db);
    // an anticipated credit reaches the bank the day after it
    const int janela = std::max(1, UFuncoesCaixa::JanelaCartao(db, funcoes::NumeroEstacao()));
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    funcoes::Executa(q, kCartoesFluxoDetalhado, {{QStringLiteral(":pDe"), de.addDays(-janela)}, {QStringLiteral(":pAte"), ate}});
    // the columns by position, found once: a look-up by name builds the row's whole record
    enum { kData, kCartao, kTipo, kCredito, kBandeira, kAntecipacao };
    QHash<QDate, Currency> r;
    while (q.next()) {
        const auto texto = [&](int c) { return q.value(c).toString().trimmed().toUpper(); };
        const QDate data = q.value(kData).toDate();
        const Currency cartao = UFuncoesCaixa::Moeda(q.value(kCartao));
        const std::optional<UFuncoesCaixa::ReembolsoCartao> reembolso = UFuncoesCaixa::ReembolsoDoCartao(
            cfg, texto(kBandeira), texto(kTipo), texto(kCredito), texto(kAntecipacao) == u'S', data, cartao);
        const QDate dia = reembolso ? reembolso->dia : data;
        if (dia < de || dia > ate) continue;
        r[dia] += reembolso ? reembolso->liquido : cartao;
    }
    return r;
}


Currency somaListaFluxoDetalhado(const report::VisaoDados& lista)
{
    Currency s;
    for (int i = 0; i < lista.quantidade(); ++i) s += MoedaFinanceiro(lista.valor(i, QStringLiteral("total")));
    return s;
}

// The closing block's lines of the period's sales and receipts by form (caption, the report
// parameter, the day rows' column summed into it); PIX is the "ticket" form.
struct FormaFechamentoFluxo {
    const char* legenda;
    const char* parametro;
    const char* campo;
};
constexpr FormaFechamentoFluxo kLinhasFechamentoFluxo[] = {
    {"LUCRO BRUTO", "fechamento_total_vendas", "total_vendas"},
    {"VENDAS DINHEIRO", "fechamento_total_dinheiro_vendas_vista", "total_dinheiro_vendas_vista"},
    {"VENDAS CARTAO", "fechamento_total_cartao_vendas_vista", "total_cartao_vendas_vista"},
    {"VENDAS CHEQUE", "fechamento_total_cheque_vendas_vista", "total_cheque_vendas_vista"},
    {"VENDAS PIX", "fechamento_total_ticket_vendas_vista", "total_ticket_vendas_vista"},
    {"VENDAS OUTROS", "fechamento_total_outros_vendas_vista", "total_outros_vendas_vista"},
    {"TOTAL VENDAS À VISTA", "fechamento_total_vendas_vista", "total_vendas_vista"},
    {"TOTAL VENDAS À PRAZO", "fechamento_total_vendas_prazo", "total_vendas_prazo"},
    {"RECEBTO DINHEIRO", "fechamento_total_dinheiro_recebimento", "total_dinheiro_recebimento"},
    {"RECEBTO CARTAO", "fechamento_total_cartao_recebimento", "total_cartao_recebimento"},
    {"RECEBTO CHEQUE", "fechamento_total_cheque_recebimento", "total_cheque_recebimento"},
    {"RECEBTO PIX", "fechamento_total_ticket_recebimento", "total_ticket_recebimento"},
    {"RECEBTO OUTROS", "fechamento_total_outros_recebimento", "total_outros_recebimento"},
    {"TOTAL RECEBTO", "fechamento_total_recebimento", "total_recebimento"},
};

// The receivables and the card money into the deferred entries, the day's movement and the carried
// balance; the closing figures as the footer's parameters.
void calcularDiasFluxoDetalhado(relatorios::Execucao& e, QSqlDatabase db)
{
    if (!e.variante || e.dados.size() < 8) return;
    const report::VisaoDados& lidos = *e.dados[0];
    // the day's card instalments and cleared cheques (deferred entries) and cheques still due
    struct Recebiveis {
        Currency parcelas, chequeBaixado, chequeReceber;
    };
    QHash<QDate, Recebiveis> recebiveis;
    {
        const report::VisaoDados& r = *e.dados[7];
        const int iDia = r.indice(QStringLiteral("data")), iParcelas = r.indice(QStringLiteral("parcelas")),
                  iBaixado = r.indice(QStringLiteral("cheque_baixado")), iReceber = r.indice(QStringLiteral("cheque_receber"));
        for (int i = 0; i < r.quantidade(); ++i) {
            const QVector<QVariant> l = r.linha(i);
            recebiveis.insert(l[iDia].toDate(), {MoedaFinanceiro(l[iParcelas]), MoedaFinanceiro(l[iBaixado]), MoedaFinanceiro(l[iReceber])});
        }
    }
    const std::optional<QDate> de = relatorios::lerData(e.valores.de), ate = relatorios::lerData(e.valores.ate);
    const QHash<QDate, Currency> cartoes = de && ate ? cartoesPorDiaFluxoDetalhado(db, *de, *ate) : QHash<QDate, Currency>();
    const auto coluna = [&](const char* c) { return lidos.indice(QString::fromLatin1(c)); };
    const int iData = coluna("data"), iCartao = coluna("total_cartao_entrada_prazo"), iPrazo = coluna("total_entrada_prazo"),
              iVista = coluna("total_entrada_vista"), iPago = coluna("pago"), iInicial = coluna("saldo_inicial"),
              iMovimento = coluna("movimento_dia"), iFinal = coluna("saldo_final"), iChequePrazo = coluna("total_cheque_entrada_prazo"),
              iChequeReceber = coluna("total_cheque_receber");
    Currency saldo = MoedaFinanceiro(e.dados[4]->quantidade() ? e.dados[4]->valor(0, QStringLiteral("abertura")) : QVariant());
    auto dias = std::make_shared<report::VisaoDados>(lidos.campos());
    for (int i = 0; i < lidos.quantidade(); ++i) {
        QVector<QVariant> linha = lidos.linha(i);
        const QDate data = linha[iData].toDate();
        const Currency cartao = cartoes.value(data);
        const Recebiveis rc = recebiveis.value(data);
        const Currency prazo = MoedaFinanceiro(linha[iPrazo]) + rc.parcelas + rc.chequeBaixado + cartao;
        const Currency movimento = MoedaFinanceiro(linha[iVista]) + prazo - MoedaFinanceiro(linha[iPago]);
        linha[iCartao] = QVariant::fromValue(Decimal::fromCurrency(MoedaFinanceiro(linha[iCartao]) + rc.parcelas + cartao));
        linha[iChequePrazo] = QVariant::fromValue(Decimal::fromCurrency(MoedaFinanceiro(linha[iChequePrazo]) + rc.chequeBaixado));
        linha[iChequeReceber] = QVariant::fromValue(Decimal::fromCurrency(MoedaFinanceiro(linha[iChequeReceber]) + rc.chequeReceber));
        linha[iPrazo] = QVariant::fromValue(Decimal::fromCurrency(prazo));
        linha[iInicial] = QVariant::fromValue(Decimal::fromCurrency(saldo));
        linha[iMovimento] = QVariant::fromValue(Decimal::fromCurrency(movimento));
        saldo += movimento;
        linha[iFinal] = QVariant::fromValue(Decimal::fromCurrency(saldo));
        dias->adicionar(std::move(linha));
    }
    e.dados[0] = dias;
    const auto dinheiro = [](Currency c) { return report::formatarNumero(Decimal::fromCurrency(c), kMoedaFluxoDetalhado); };
    e.parametros[QStringLiteral("saldo_final")] = dinheiro(dias->quantidade() ? saldo : Currency());
    // the profit: the sales less their items' cost, exact, then rounded once as money
    const auto soma = [&](size_t i, const char* campo) {
        const QVariant v = e.dados[i]->quantidade() ? e.dados[i]->valor(0, QString::fromLatin1(campo)) : QVariant();
        return v.isNull() ? Decimal() : v.value<Decimal>();
    };
    e.parametros[QStringLiteral("lucro_liquido")] = dinheiro((soma(5, "vendido") - soma(6, "custo")).toCurrency());
    e.parametros[QStringLiteral("suprimentos")] = dinheiro(somaListaFluxoDetalhado(*e.dados[1]));
    e.parametros[QStringLiteral("saidas")] = dinheiro(somaListaFluxoDetalhado(*e.dados[2]));
    e.parametros[QStringLiteral("sangrias")] = dinheiro(somaListaFluxoDetalhado(*e.dados[3]));
    // the closing block's sales and receipts of the period by form: the sums of the day rows
    for (const FormaFechamentoFluxo& f : kLinhasFechamentoFluxo) {
        const int c = dias->indice(QString::fromLatin1(f.campo));
        Currency total;
        for (int i = 0; c >= 0 && i < dias->quantidade(); ++i) total += MoedaFinanceiro(dias->linha(i)[c]);
        e.parametros[QString::fromLatin1(f.parametro)] = dinheiro(total);
    }
}

// One detail list of the day's cash movements grouped by its keys: money less change where
// `dinheiro` says so, the cheque as both kinds.
QString listaFluxoDetalhado(const QString& chaves, const QString& dinheiro, const QString& filtro)
{
    return QStringLiteral(
               "SELECT data, %1, SUM(%2) AS dinheiro, SUM(COALESCE(cheque_pre, 0) + COALESCE(cheque_bom, 0)) AS cheque, "
               "SUM(COALESCE(cartao, 0)) AS cartao, SUM(COALESCE(ticket, 0)) AS ticket, SUM(COALESCE(outros, 0)) AS outros, "
               "SUM(COALESCE(total, 0)) AS total FROM caimov1 WHERE estornado = 'N' AND data BETWEEN :pDe AND :pAte %3 "
               "GROUP BY data, %1 ORDER BY data, %1")
        .arg(chaves, dinheiro, filtro);
}

using report::Alinhamento;
using report::Banda;
using report::Fonte;
using report::PapelBanda;

QRectF caixaFluxoDetalhado(double x, double y, double largura, double altura)
{
    return QRectF(report::mm(x), report::mm(y), report::mm(largura), report::mm(altura));
}

// The money headings of every line of a day, in their order, from x = 60 mm, 24 mm apart.
const double kMoedaXFluxo = 60, kMoedaLarguraFluxo = 24;

// The lines of one day's figures over the day rows (a sub-detail keyed by the date): a caption per
// line, then its fields under the captions of the first line.
void linhasDoDiaFluxoDetalhado(report::Relatorio& r, const QString& nome, const std::shared_ptr<report::VisaoDados>& dias,
                               const QStringList& legendas, const std::vector<std::pair<QString, QStringList>>& linhas)
{
    Banda& b = r.adicionarBanda(PapelBanda::SubDetalhe, nome, report::mm(4 + 4.5 * double(linhas.size())));
    b.dados = dias;
    b.campoMestre = b.campoDetalhe = QStringLiteral("data");
    for (int i = 0; i < legendas.size(); ++i)
        report::ajustarTexto(b.texto(nome + QStringLiteral("_legenda%1").arg(i),
                                     caixaFluxoDetalhado(kMoedaXFluxo + i * kMoedaLarguraFluxo, 0, kMoedaLarguraFluxo - 1, 3.5), legendas[i],
                                     Fonte::arial(7, true), Alinhamento::Direita));
    double y = 4;
    for (const auto& [titulo, campos] : linhas) {
        report::ajustarTexto(b.texto(nome + QStringLiteral("_") + campos.front(), caixaFluxoDetalhado(2, y, 56, 4), titulo, Fonte::arial(8, true)));
        for (int i = 0; i < campos.size(); ++i)
            b.campo(nome + QStringLiteral("_%1_%2").arg(campos.front()).arg(i),
                    caixaFluxoDetalhado(kMoedaXFluxo + i * kMoedaLarguraFluxo, y, kMoedaLarguraFluxo - 1, 4), campos[i], Fonte::arial(8),
                    Alinhamento::Direita, kMoedaFluxoDetalhado);
        y += 4.5;
    }
}

// The days that have rows of a list (the rows of its heading).
std::shared_ptr<report::VisaoDados> diasComLinhasFluxo(const report::VisaoDados& lista)
{
    auto r = std::make_shared<report::VisaoDados>(QStringList{QStringLiteral("data")});
    std::set<QDate> vistos;
    for (int i = 0; i < lista.quantidade(); ++i) {
        const QVariant d = lista.valor(i, QStringLiteral("data"));
        if (vistos.insert(d.toDate()).second) r->adicionar({d});
    }
    return r;
}

// One of the day's lists: its heading with the captions (only on a day with rows), then a line per
// row: the texts (field, x, width in mm) and the money columns.
void listaDoDiaFluxoDetalhado(report::Relatorio& r, const QString& nome, const QString& titulo, const std::shared_ptr<report::VisaoDados>& lista,
                              const std::vector<std::tuple<QString, QString, double, double>>& textos)
{
    static const QStringList moedas{QStringLiteral("DINHEIRO"), QStringLiteral("CARTÃO"), QStringLiteral("CHEQUE"), QStringLiteral("PIX"),
                                    QStringLiteral("OUTROS"), QStringLiteral("TOTAL ")};
    static const QStringList campos{QStringLiteral("dinheiro"), QStringLiteral("cartao"), QStringLiteral("cheque"), QStringLiteral("ticket"),
                                    QStringLiteral("outros"), QStringLiteral("total")};
    const double xMoeda = 140;
    Banda& cab = r.adicionarBanda(PapelBanda::SubDetalhe, nome + QStringLiteral("_cabecalho"), report::mm(8.5));
    cab.dados = diasComLinhasFluxo(*lista);
    cab.campoMestre = cab.campoDetalhe = QStringLiteral("data");
    cab.texto(nome + QStringLiteral("_titulo"), caixaFluxoDetalhado(2, 0.5, 80, 4), titulo, Fonte::arial(8, true));
    // a caption spans the columns without one that follow it (a code's caption over code and name)
    for (size_t i = 0; i < textos.size(); ++i) {
        const auto& [legenda, campo, x, largura] = textos[i];
        if (legenda.isEmpty()) continue;
        double ate = x + largura;
        for (size_t j = i + 1; j < textos.size() && std::get<0>(textos[j]).isEmpty(); ++j) ate = std::get<2>(textos[j]) + std::get<3>(textos[j]);
        report::ajustarTexto(cab.texto(nome + QStringLiteral("_legenda%1").arg(i), caixaFluxoDetalhado(x, 4.5, ate - x, 3.5), legenda,
                                       Fonte::arial(7, true)));
    }
    for (int m = 0; m < moedas.size(); ++m)
        report::ajustarTexto(cab.texto(nome + QStringLiteral("_moeda%1").arg(m),
                                       caixaFluxoDetalhado(xMoeda + m * kMoedaLarguraFluxo, 4.5, kMoedaLarguraFluxo - 1, 3.5), moedas[m],
                                       Fonte::arial(7, true), Alinhamento::Direita));
    Banda& b = r.adicionarBanda(PapelBanda::SubDetalhe, nome, report::mm(4));
    b.dados = lista;
    b.campoMestre = b.campoDetalhe = QStringLiteral("data");
    for (const auto& [legenda, campo, x, largura] : textos)
        b.campo(nome + QStringLiteral("_") + campo, caixaFluxoDetalhado(x, 0.25, largura, 3.5),
                campo, Fonte::arial(7));
    for (int m = 0; m < campos.size(); ++m)
        b.campo(nome + QStringLiteral("_") + campos[m], caixaFluxoDetalhado(xMoeda + m * kMoedaLarguraFluxo, 0.25, kMoedaLarguraFluxo - 1, 3.5),
                campos[m], Fonte::arial(m == campos.size() - 1 ? 8 : 7), Alinhamento::Direita, kMoedaFluxoDetalhado);
}

// The standard page of the day lines and closing block, each day followed by its entries, its
// lists and its sales and receipts.
std::unique_ptr<report::Relatorio> layoutFluxoDetalhado(const relatorios::Execucao& e)
{
    relatorios::VarianteDecl padrao = *e.variante;
    padrao.layoutProprio = nullptr;
    relatorios::Execucao dia = e;
    dia.variante = &padrao;
    auto r = relatorios::montarRelatorio(dia, relatorios::parametrosNFE()->campo(QStringLiteral("emitente_nomefantasia")).toString());
    const auto dados = [&](size_t i) { return i < e.dados.size() && e.dados[i] ? e.dados[i] : std::make_shared<report::VisaoDados>(); };
    const auto dias = dados(0);
    const QStringList moedas{QStringLiteral("DINHEIRO"), QStringLiteral("CARTÃO"), QStringLiteral("CHEQUE"), QStringLiteral("PIX"),
                             QStringLiteral("OUTROS"), QStringLiteral("TOTAL ")};
    const auto colunas = [](const char* tipo) {
        QStringList c;
        for (const char* forma : {"dinheiro", "cartao", "cheque", "ticket", "outros"})
            c << QStringLiteral("total_%1_%2").arg(QLatin1String(forma), QLatin1String(tipo));
        return c << QStringLiteral("total_%1").arg(QLatin1String(tipo));
    };
    linhasDoDiaFluxoDetalhado(*r, QStringLiteral("entradas"), dias, moedas,
                              {{QStringLiteral("Entradas À Vista"), colunas("entrada_vista")},
                               {QStringLiteral("Entradas À Prazo"), colunas("entrada_prazo")}});
    const auto texto = [](const char* legenda, const char* campo, double x, double largura) {
        return std::tuple<QString, QString, double, double>(QString::fromUtf8(legenda), QString::fromLatin1(campo), x, largura);
    };
    listaDoDiaFluxoDetalhado(*r, QStringLiteral("suprimentos"), QStringLiteral("Suprimentos"), dados(1),
                             {texto("CÓDIGO/RECEITA", "codigo_receita", 2, 12), texto("", "nome_receita", 14, 50),
                              texto("HISTÓRICO", "historico", 66, 72)});
    listaDoDiaFluxoDetalhado(*r, QStringLiteral("saidas"), QStringLiteral("Saídas Fornecedores"), dados(2),
                             {texto("CÓDIGO/FORNECEDOR", "codigo_fornecedor", 2, 12), texto("", "nome_fornecedor", 14, 40),
                              texto("CÓDIGO/DESPESA", "codigo_despesa", 55, 12), texto("", "nome_despesa", 67, 30),
                              texto("HISTÓRICO", "historico", 98, 40)});
    listaDoDiaFluxoDetalhado(*r, QStringLiteral("sangrias"), QStringLiteral("Sangrias"), dados(3),
                             {texto("CÓDIGO/DESPESA", "codigo_despesa", 2, 12), texto("", "nome_despesa", 14, 50),
                              texto("HISTÓRICO", "historico", 66, 72)});
    QStringList vendas = colunas("vendas_vista");
    vendas.removeLast();
    linhasDoDiaFluxoDetalhado(*r, QStringLiteral("vendas"), dias,
                              {QStringLiteral("DINHEIRO"), QStringLiteral("CARTÃO"), QStringLiteral("CHEQUE"), QStringLiteral("PIX"),
                               QStringLiteral("OUTROS"), QStringLiteral("TOTAL À VISTA"), QStringLiteral("TOTAL À PRAZO"),
                               QStringLiteral("TOTAL VENDAS")},
                              {{QStringLiteral("Informações Vendas"),
                                vendas << QStringLiteral("total_vendas_vista") << QStringLiteral("total_vendas_prazo") << QStringLiteral("total_vendas")}});
    linhasDoDiaFluxoDetalhado(*r, QStringLiteral("recebimentos"), dias,
                              {QStringLiteral("DINHEIRO"), QStringLiteral("CARTÃO"), QStringLiteral("CHEQUE"), QStringLiteral("PIX"),
                               QStringLiteral("OUTROS"), QStringLiteral("TOTAL RECEBIMENTO")},
                              {{QStringLiteral("Informações Recebimentos"), colunas("recebimento")}});
    return r;
}

}  // namespace

Declaracao FluxoCaixaDetalhado()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioFluxoCaixaDetalhado");
    r.caption = QStringLiteral("Relatório Fluxo de Caixa");
    r.depoisConsultar = &calcularDiasFluxoDetalhado;
    VarianteDecl v;
    v.titulo = QStringLiteral("C O N T R O L E   D E   F L U X O   D E   C A I X A");
    v.obs = QStringLiteral("P E R Í O D O   D E   {de}   A T É   {ate}");
    v.papel = report::Papel::a4(true);
    // the day rows: every figure grouped per date over the whole period; the receivables (their own
    // statement), the card documents, the movement and the balances are filled after
    // (calcularDiasFluxoDetalhado)
    const QString dias = QStringLiteral(
        "SELECT ano, mes, dia, data, pagar, pago, receber, rec_dinheiro + rec_outros AS recebido, "
        "CAST(0 AS NUMERIC(14,2)) AS saldo_inicial, CAST(0 AS NUMERIC(14,2)) AS movimento_dia, CAST(0 AS NUMERIC(14,2)) AS saldo_final, "
        "CAST(0 AS NUMERIC(14,2)) AS total_cheque_receber, "
        "ven_dinheiro + sup_dinheiro AS total_dinheiro_entrada_vista, ven_outros + sup_outros AS total_outros_entrada_vista, "
        "sup_cartao AS total_cartao_entrada_vista, sup_cheque AS total_cheque_entrada_vista, "
        "CAST(0 AS NUMERIC(14,2)) AS total_ticket_entrada_vista, "
        "ven_dinheiro + sup_dinheiro + ven_outros + sup_outros + sup_cartao + sup_cheque AS total_entrada_vista, "
        "rec_dinheiro AS total_dinheiro_entrada_prazo, CAST(0 AS NUMERIC(14,2)) AS total_cartao_entrada_prazo, "
        "CAST(0 AS NUMERIC(14,2)) AS total_cheque_entrada_prazo, rec_outros AS total_outros_entrada_prazo, "
        "CAST(0 AS NUMERIC(14,2)) AS total_ticket_entrada_prazo, "
        "rec_dinheiro + rec_outros AS total_entrada_prazo, "
        "ven_dinheiro AS total_dinheiro_vendas_vista, ven_cartao AS total_cartao_vendas_vista, ven_cheque AS total_cheque_vendas_vista, "
        "ven_ticket AS total_ticket_vendas_vista, ven_outros AS total_outros_vendas_vista, "
        "ven_dinheiro + ven_ticket + ven_cheque + ven_outros + ven_cartao AS total_vendas_vista, prazo AS total_vendas_prazo, "
        "ven_dinheiro + ven_ticket + ven_cheque + ven_outros + ven_cartao + prazo AS total_vendas, "
        "rec_dinheiro AS total_dinheiro_recebimento, rec_cartao AS total_cartao_recebimento, rec_cheque AS total_cheque_recebimento, "
        "rec_ticket AS total_ticket_recebimento, rec_outros AS total_outros_recebimento, "
        "rec_dinheiro + rec_ticket + rec_cheque + rec_outros + rec_cartao AS total_recebimento "
        "FROM (SELECT CAST(EXTRACT(YEAR FROM d.dia) AS INTEGER) AS ano, CAST(EXTRACT(MONTH FROM d.dia) AS INTEGER) AS mes, "
        "CAST(EXTRACT(DAY FROM d.dia) AS INTEGER) AS dia, d.dia AS data, "
        "COALESCE(pg.valor, 0) AS pagar, COALESCE(fo.valor, 0) AS pago, COALESCE(rc.valor, 0) AS receber, "
        "COALESCE(rm.dinheiro, 0) AS rec_dinheiro, COALESCE(rm.ticket, 0) AS rec_ticket, COALESCE(rm.outros, 0) AS rec_outros, "
        "COALESCE(rm.cheque, 0) AS rec_cheque, COALESCE(rm.cartao, 0) AS rec_cartao, "
        "COALESCE(vv.dinheiro, 0) AS ven_dinheiro, COALESCE(vv.ticket, 0) AS ven_ticket, COALESCE(vv.outros, 0) AS ven_outros, "
        "COALESCE(vv.cheque, 0) AS ven_cheque, COALESCE(vv.cartao, 0) AS ven_cartao, COALESCE(vp.valor, 0) AS prazo, "
        "COALESCE(su.dinheiro, 0) AS sup_dinheiro, COALESCE(su.outros, 0) AS sup_outros, COALESCE(su.cartao, 0) AS sup_cartao, "
        "COALESCE(su.cheque, 0) AS sup_cheque "
        "FROM (SELECT CAST(g AS DATE) AS dia FROM generate_series(CAST(:pDe AS DATE), CAST(:pAte AS DATE), INTERVAL '1 day') g) d "
        "LEFT JOIN (SELECT vencimento AS dia, SUM(valor) AS valor FROM receber WHERE recebido = 'N' "
        "AND vencimento BETWEEN :pDe AND :pAte GROUP BY vencimento) rc ON rc.dia = d.dia "
        "LEFT JOIN (SELECT data AS dia, SUM(COALESCE(dinheiro, 0) - COALESCE(troco, 0)) AS dinheiro, SUM(COALESCE(ticket, 0)) AS ticket, "
        "SUM(COALESCE(outros, 0)) AS outros, SUM(COALESCE(cheque_pre, 0) + COALESCE(cheque_bom, 0)) AS cheque, "
        "SUM(COALESCE(cartao, 0)) AS cartao FROM caimov1 WHERE operacao = 'R' AND estornado = 'N' "
        "AND data BETWEEN :pDe AND :pAte GROUP BY data) rm ON rm.dia = d.dia "
        "LEFT JOIN (SELECT emissao AS dia, SUM(COALESCE(dinheiro, 0) - COALESCE(troco, 0)) AS dinheiro, SUM(COALESCE(ticket, 0)) AS ticket, "
        "SUM(COALESCE(outros, 0)) AS outros, SUM(COALESCE(cheque_pre, 0) + COALESCE(cheque_bom, 0)) AS cheque, "
        "SUM(COALESCE(cartao, 0)) AS cartao FROM vendas1 WHERE tipo = 'V' AND lancado = 'S' "
        "AND emissao BETWEEN :pDe AND :pAte GROUP BY emissao) vv ON vv.dia = d.dia "
        "LEFT JOIN (SELECT emissao AS dia, SUM(total) AS valor FROM vendas1 WHERE tipo = 'P' AND lancado = 'S' "
        "AND emissao BETWEEN :pDe AND :pAte GROUP BY emissao) vp ON vp.dia = d.dia "
        "LEFT JOIN (SELECT data AS dia, SUM(COALESCE(dinheiro, 0)) AS dinheiro, SUM(COALESCE(cartao, 0)) AS cartao, "
        "SUM(COALESCE(cheque_pre, 0) + COALESCE(cheque_bom, 0)) AS cheque, SUM(COALESCE(outros, 0)) AS outros "
        "FROM caimov1 WHERE operacao = 'U' AND estornado = 'N' AND data BETWEEN :pDe AND :pAte GROUP BY data) su ON su.dia = d.dia "
        "LEFT JOIN (SELECT vencimento AS dia, SUM(valor) AS valor FROM pagar WHERE pago = 'N' "
        "AND vencimento BETWEEN :pDe AND :pAte GROUP BY vencimento) pg ON pg.dia = d.dia "
        "LEFT JOIN (SELECT data AS dia, SUM(COALESCE(total, 0)) AS valor FROM caimov1 WHERE operacao = 'G' AND estornado = 'N' "
        "AND codigo_fornecedor > 0 AND codigo_despesa > 0 AND data BETWEEN :pDe AND :pAte GROUP BY data) fo ON fo.dia = d.dia) f "
        "ORDER BY data");
    // the day's receivables of the sales' and receipts' documents: card instalments on their own
    // due date, each (document, value) once; cheques cleared that day; cheques still due that day.
    // Added to the day rows after (calcularDiasFluxoDetalhado).
    const QString recebiveis = QStringLiteral(
        "SELECT d.dia AS data, COALESCE(pa.valor, 0) AS parcelas, COALESCE(cb.valor, 0) AS cheque_baixado, "
        "COALESCE(ca.valor, 0) AS cheque_receber "
        "FROM (SELECT CAST(g AS DATE) AS dia FROM generate_series(CAST(:pDe AS DATE), CAST(:pAte AS DATE), INTERVAL '1 day') g) d "
        "LEFT JOIN (SELECT vencimento AS dia, SUM(valor) AS valor FROM ("
        "SELECT DISTINCT 'V' AS origem, v4.numero AS chave, v4.vencimento, v4.valor FROM vendas4 v4 JOIN vendas1 v1 ON v1.numero = v4.numero "
        "WHERE v1.lancado = 'S' AND v1.antecipacao = 'N' AND v4.vencimento BETWEEN :pDe AND :pAte "
        "UNION SELECT DISTINCT 'M', c4.lancamento, c4.vencimento, c4.valor FROM caimov4 c4 JOIN caimov1 c1 ON c1.lancamento = c4.lancamento "
        "WHERE c1.antecipacao = 'N' AND c1.estornado = 'N' AND c4.vencimento BETWEEN :pDe AND :pAte) p GROUP BY vencimento) pa "
        "ON pa.dia = d.dia "
        "LEFT JOIN (SELECT dia, SUM(valor) AS valor FROM ("
        "SELECT v5.data_baixa AS dia, v5.valor FROM vendas5 v5 JOIN vendas1 v1 ON v1.numero = v5.numero "
        "WHERE v1.lancado = 'S' AND v5.baixa = 'S' AND v5.data_baixa BETWEEN :pDe AND :pAte "
        "UNION ALL SELECT c5.data_baixa, c5.valor FROM caimov5 c5 JOIN caimov1 c1 ON c1.lancamento = c5.lancamento "
        "WHERE c1.estornado = 'N' AND c5.baixa = 'S' AND c5.data_baixa BETWEEN :pDe AND :pAte) b GROUP BY dia) cb ON cb.dia = d.dia "
        "LEFT JOIN (SELECT dia, SUM(valor) AS valor FROM ("
        "SELECT v5.vencimento AS dia, v5.valor FROM vendas5 v5 JOIN vendas1 v1 ON v1.numero = v5.numero "
        "WHERE v1.lancado = 'S' AND v5.baixa = 'N' AND v5.vencimento BETWEEN :pDe AND :pAte "
        "UNION ALL SELECT c5.vencimento, c5.valor FROM caimov5 c5 JOIN caimov1 c1 ON c1.lancamento = c5.lancamento "
        "WHERE c1.estornado = 'N' AND c5.baixa = 'N' AND c5.vencimento BETWEEN :pDe AND :pAte) a GROUP BY dia) ca ON ca.dia = d.dia "
        "ORDER BY data");
    const QString menosTroco = QStringLiteral("COALESCE(dinheiro, 0) - COALESCE(troco, 0)");
    v.consultas = {
        ConsultaDecl{QStringLiteral("dias"), dias},
        ConsultaDecl{QStringLiteral("suprimentos"),
                     listaFluxoDetalhado(QStringLiteral("codigo_receita, nome_receita, historico"), QStringLiteral("COALESCE(dinheiro, 0)"),
                                         QStringLiteral("AND operacao = 'U'"))},
        ConsultaDecl{QStringLiteral("saidas"),
                     listaFluxoDetalhado(QStringLiteral("codigo_fornecedor, nome_fornecedor, codigo_despesa, nome_despesa, historico"),
                                         menosTroco, QStringLiteral("AND operacao = 'G' AND codigo_fornecedor > 0 AND codigo_despesa > 0"))},
        ConsultaDecl{QStringLiteral("sangrias"),
                     listaFluxoDetalhado(QStringLiteral("codigo_despesa, nome_despesa, historico"), menosTroco,
                                         QStringLiteral("AND operacao = 'G' AND codigo_despesa > 0 "
                                                        "AND (codigo_fornecedor = 0 OR codigo_fornecedor IS NULL)"))},
        // the opening amount of the period's first register day
        ConsultaDecl{QStringLiteral("abertura"),
                     QStringLiteral("SELECT COALESCE(SUM(abertura_total), 0) AS abertura FROM caixa "
                                    "WHERE data = (SELECT MIN(data) FROM caixa WHERE data BETWEEN :pDe AND :pAte)")},
        // the profit of the posted sales that have items: their totals less the cost of their items that
        // stay sold (a returned row's goods are back in stock, the total has its refund out), each
        // summed over the period as a whole (the items are not grouped per sale first: a year of
        // sales held in groups outgrows the server's working memory). Each a long read of a year, and
        // only the closing block prints their difference: beside the others, each on its own.
        ConsultaDecl{QStringLiteral("vendido"),
                     QStringLiteral("SELECT COALESCE(SUM(v.total), 0) AS vendido FROM vendas1 v WHERE v.lancado = 'S' "
                                    "AND v.emissao BETWEEN :pDe AND :pAte AND EXISTS (SELECT 1 FROM vendas2 i WHERE i.numero = v.numero)"),
                     true},
        ConsultaDecl{QStringLiteral("custo"),
                     QStringLiteral("SELECT COALESCE(SUM(COALESCE(i.custo_un, 0) * COALESCE(i.qtd, 0)), 0) AS custo FROM vendas2 i "
                                    "JOIN vendas1 v ON v.numero = i.numero WHERE v.lancado = 'S' AND v.emissao BETWEEN :pDe AND :pAte "
                                    "AND v.total IS NOT NULL AND COALESCE(i.devolvido, 'N') <> 'S'"),
                     true},
        // as long a read as the rest of the day rows: beside them
        ConsultaDecl{QStringLiteral("recebiveis"), recebiveis, true}};
    const auto dinheiro = [&](const char* titulo, const char* campo, bool soma) {
        // 11 money columns of 23 mm and the date fill the landscape page's 287 mm
        ColunaRelatorio c(QString::fromUtf8(titulo), QString::fromLatin1(campo), 23, Alinhamento::Direita, kMoedaFluxoDetalhado, soma);
        c.mascaraTotal = kMoedaFluxoDetalhado;
        return c;
    };
    v.colunas = {ColunaRelatorio(QStringLiteral("ANO"), QStringLiteral("ano"), 11, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("MÊS"), QStringLiteral("mes"), 9, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("DIA"), QStringLiteral("dia"), 9, Alinhamento::Direita),
                 dinheiro("SALDO INICIAL", "saldo_inicial", false),
                 dinheiro("MOVIMENTO DO DIA", "movimento_dia", true),
                 dinheiro("TOTAL Á PAGAR", "pagar", true),
                 dinheiro("TOTAL PAGO", "pago", true),
                 dinheiro("TOTAL Á RECEBER", "receber", true),
                 dinheiro("TOTAL RECEBIDO", "recebido", true),
                 dinheiro("SALDO FINAL", "saldo_final", false),
                 dinheiro("ENTRADAS À VISTA", "total_entrada_vista", true),
                 dinheiro("ENTRADAS À PRAZO", "total_entrada_prazo", true),
                 dinheiro("TOTAL VENDAS", "total_vendas", true),
                 dinheiro("TOTAL RECEBIMENTO", "total_recebimento", true)};
    v.legendaTotais = QStringLiteral("T O T A L I Z A D O R  G E R A L");
    v.linhasRodape = {{QStringLiteral("SALDO FINAL"), QStringLiteral("saldo_final")},
                      {QStringLiteral("LUCRO LIQUIDO"), QStringLiteral("lucro_liquido")},
                      {QStringLiteral("SUPRIMENTOS"), QStringLiteral("suprimentos")},
                      {QStringLiteral("SAIDAS FORNECEDORES"), QStringLiteral("saidas")},
                      {QStringLiteral("SANGRIAS"), QStringLiteral("sangrias")}};
    for (const FormaFechamentoFluxo& f : kLinhasFechamentoFluxo)
        v.linhasRodape.emplace_back(QString::fromUtf8(f.legenda), QString::fromLatin1(f.parametro));
    v.layoutProprio = &layoutFluxoDetalhado;
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_financeiro
