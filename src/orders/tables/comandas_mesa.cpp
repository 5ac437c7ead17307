/*
 * Turns table items into department tickets and closing bills. Both ticket runs read the station's
 * settings and departments, claim the pending items, build the ticket's bytes from the claimed
 * rows and send them as one raw job; a failed job gives its rows back and the run goes on. The
 * claim must come before the layout, since the ticket is built from what the claim returned. The
 * bill takes a separate path that claims nothing: its data is laid out once as text lines, which
 * feed either the raw slip or the report page. The time is passed in, so no layout here reads the
 * clock.
 */
#include "orders/tables/comandas_mesa.h"

#include "cash/contexto_caixa.h"
#include "orders/comum/comprovante.h"
#include "orders/tables/valores_sql.h"
#include "platform/pg/pgdireto.h"
#include "platform/rawprinter.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <algorithm>
#include <map>

namespace orders::mesas {

namespace {

using namespace orders::sqlv;
using UFuncoesCaixa::Escritas;

QString L(const QString& t, int n) { return funcoes::TextoAEsquerda(t, n); }
QString R(const QString& t, int n) { return funcoes::TextoADireita(t, n); }
QString Cn(const QString& t, int n) { return funcoes::TextoAoCentro(t, n); }
QByteArray Ln(const QString& t) { return slip::Linha(t); }
QString DataComanda(const QDateTime& a) { return a.date().toString(QStringLiteral("dd/MM/yyyy")); }
QString HoraComanda(const QDateTime& a) { return a.time().toString(QStringLiteral("HH:mm:ss")); }

void Vazias(Escritas& e, int n)
{
    // A count of zero or less adds nothing, so the default setting of 0 simply gives no extra
    // feed.
    for (int i = 0; i < n; ++i) e.push_back(slip::Vazia());
}

QByteArray Juntar(const Escritas& e)
{
    QByteArray b;
    for (const QByteArray& w : e) b += w;
    return b;
}

// The items of one ticket, grouped by table in table and key order.
std::map<int, std::vector<ItemComanda>> PorMesa(const std::vector<ItemComanda>& itens)
{
    // A ticket's header names one table, so a claim over several tables is split here. Keys 9 and
    // 5 of table 3 with key 7 of table 1 give table 1 with 7, then table 3 with 5 and 9.
    std::map<int, std::vector<ItemComanda>> out;
    for (const ItemComanda& i : itens) out[i.numeroMesa].push_back(i);
    for (auto& [m, v] : out) std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.pk < b.pk; });
    return out;
}

// The pieces are joined first so that the reset, the text and the closing command travel in the
// same job. On false, the caller must give the claimed items back.
bool EnviarComanda(const QString& impressora, const QString& titulo, const Escritas& e, QString* erro)
{
    return platform::RawPrinter::print(platform::RawJob{impressora, titulo, Juntar(e)}, erro);
}

}  // namespace

std::vector<DepartamentoEstacao> DepartamentosDaEstacao(QSqlDatabase db, int estacao)
{
    std::vector<DepartamentoEstacao> out;
    // A null printer name is read as an empty string and the department stays in the list; its
    // items are still claimed by the print runs.
    const auto r = pgdireto::Executa(db,
                                     QStringLiteral("SELECT codigo_departamento, COALESCE(impressora, '') FROM "
                                                    "parametros_departamentos WHERE estacao = $1::integer ORDER BY "
                                                    "codigo_departamento"),
                                     {QString::number(estacao)});
    for (const auto& l : r.linhas) out.push_back({T(l[0]).toInt(), T(l[1]).trimmed()});
    return out;
}

std::vector<ItemComanda> ReivindicarItens(QSqlDatabase db, int departamento, int mesa)
{
    // A null "imprimir" counts as pending and a null "excluido" as not cancelled. The lock names
    // m2 alone because PostgreSQL does not allow FOR UPDATE on the nullable side of the LEFT JOIN.
    // The join with mesa1 supplies the seller, and also means that an item whose table has no row
    // there is neither marked nor returned. Items that another transaction has locked are passed
    // over instead of waited for.
    const auto r = pgdireto::ExecutaPreparado(
        db,
        QStringLiteral(
            "WITH c AS (SELECT m2.pk FROM mesa2 m2 LEFT JOIN produtos p ON p.codigo = m2.codigo_produto WHERE "
            "COALESCE(m2.codigo_departamento, p.codigo_departamento) = $1::integer AND COALESCE(m2.imprimir, true) AND "
            "NOT COALESCE(m2.excluido, false) AND m2.codigo_produto IS NOT NULL AND (($2::integer = 0 AND "
            "COALESCE(m2.qtd, 0) > 0) OR m2.numero_mesa = $2::integer) FOR UPDATE OF m2 SKIP LOCKED) UPDATE mesa2 SET "
            "imprimir = false FROM c, mesa1 m1 WHERE mesa2.pk = c.pk AND m1.numero = mesa2.numero_mesa RETURNING "
            "mesa2.pk, mesa2.numero_mesa, mesa2.codigo_produto, mesa2.nome_produto, COALESCE(mesa2.qtd, 0), mesa2.obs, "
            "COALESCE(m1.codigo_vendedor, 0), m1.nome_vendedor"),
        {QString::number(departamento), QString::number(mesa)});
    std::vector<ItemComanda> out;
    for (const auto& l : r.linhas) {
        ItemComanda i;
        i.pk = T(l[0]).toInt();
        i.numeroMesa = T(l[1]).toInt();
        i.codigoProduto = T(l[2]).toLongLong();
        i.nome = T(l[3]);
        i.qtd = Decimal::fromString(T(l[4]));
        i.obs = T(l[5]);
        i.codigoVendedor = T(l[6]).toInt();
        i.nomeVendedor = T(l[7]);
        out.push_back(i);
    }
    // UPDATE ... RETURNING promises no order, so the rows are sorted here by table and then key;
    // the manual ticket prints them in this order as it stands.
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return std::pair(a.numeroMesa, a.pk) < std::pair(b.numeroMesa, b.pk); });
    return out;
}

void DevolverItens(QSqlDatabase db, const std::vector<ItemComanda>& itens)
{
    std::vector<qint64> pks;
    for (const ItemComanda& i : itens) pks.push_back(i.pk);
    // An empty list has nothing to put back, so no statement is sent.
    if (pks.empty()) return;
    // Only the keys matter: the rows are marked pending whatever else has changed in them, so pass
    // just the rows that this run claimed.
    pgdireto::Executa(db, QStringLiteral("UPDATE mesa2 SET imprimir = true WHERE pk = ANY($1::integer[])"),
                      {funcoes::ListaInteiros(pks)});
}

// All items must belong to one table, as the header takes table and seller from the first one. No
// items give no bytes at all, not an empty ticket. Notes (obs) are not printed on this ticket.
Escritas ComandaAutomatica(const std::vector<ItemComanda>& itens, const QDateTime& agora, const QString& porta,
                           int linhasPular)
{
    Escritas e;
    if (itens.empty()) return e;
    const ItemComanda& p = itens.front();
    // ESC @ resets the printer, so modes left by an earlier job do not carry over. It has to
    // precede the font choice below, which it would otherwise undo.
    e.push_back(QByteArray("\x1B\x40", 2));
    // Only the start of "porta" is compared, so "02" followed by other text also matches. Any
    // other value keeps the font the reset left.
    if (porta.startsWith(QLatin1String("02"))) e.push_back(QByteArray("\x1B\x21\x01", 3));
    else if (porta.startsWith(QLatin1String("03"))) e.push_back(QByteArray("\x1B\x21\x09", 3));
    e.push_back(slip::Tracos());
    e.push_back(Ln(Cn(QStringLiteral("N\u00A7 Mesa: %1").arg(p.numeroMesa), 48)));
    e.push_back(Ln(L(QStringLiteral("Data: ") + DataComanda(agora), 16) + R(QStringLiteral("Hora: ") + HoraComanda(agora), 20)));
    e.push_back(Ln(L(QStringLiteral("Garcom: %1 - %2").arg(p.codigoVendedor).arg(p.nomeVendedor.trimmed()), 48)));
    e.push_back(slip::Vazia());
    // The columns are 13, 30 and 4 wide here; in the item rows the quantity takes 5,
    // right-aligned, which fills the 48 characters of the slip.
    e.push_back(Ln(L(QStringLiteral("Codigo"), 13) + L(QStringLiteral("Produto"), 30) + L(QStringLiteral("QTD"), 4)));
    e.push_back(slip::Tracos());
    for (const ItemComanda& i : itens)
        e.push_back(Ln(L(QString::number(i.codigoProduto), 13) + L(i.nome.trimmed(), 30) + R(slip::Qtd(i.qtd), 5)));
    e.push_back(slip::Tracos());
    e.push_back(slip::Vazia());
    Vazias(e, linhasPular);
    e.push_back(slip::Vazia());
    e.push_back(QByteArray("\x1B\x6D", 2));
    return e;
}

// Takes the items of one table, like the automatic ticket, but prints the notes, ignores "porta"
// and ends with a different command.
Escritas ComandaManual(const std::vector<ItemComanda>& itens, const QDateTime& agora, int linhasPular)
{
    Escritas e;
    if (itens.empty()) return e;
    const ItemComanda& p = itens.front();
    e.push_back(QByteArray("\x1B\x40", 2));
    e.push_back(slip::Tracos());
    e.push_back(Ln(Cn(QStringLiteral("Pedido mesa %1").arg(p.numeroMesa), 48)));
    e.push_back(Ln(L(QStringLiteral("Data: ") + DataComanda(agora), 16) + R(QStringLiteral("Hora: ") + HoraComanda(agora), 20)));
    e.push_back(Ln(L(QStringLiteral("Garcom: %1 - %2").arg(p.codigoVendedor).arg(p.nomeVendedor.trimmed()), 48)));
    e.push_back(slip::Vazia());
    e.push_back(Ln(L(QStringLiteral("Codigo"), 13) + L(QStringLiteral("Produto"), 30) + L(QStringLiteral("QTD"), 4)));
    for (const ItemComanda& i : itens) {
        e.push_back(Ln(L(QString::number(i.codigoProduto), 13) + L(i.nome.trimmed(), 30) + R(slip::Qtd(i.qtd), 5)));
        // A note needs at least two characters to get its own line, so an empty one or a single
        // stray character takes no paper.
        if (i.obs.size() > 1) e.push_back(Ln(L(i.obs, 45)));
    }
    e.push_back(slip::Tracos());
    e.push_back(slip::Vazia());
    Vazias(e, linhasPular);
    e.push_back(QByteArray("\x1B\x77", 2));
    e.push_back(QByteArray("\r\n", 2));
    return e;
}

namespace {

// Station settings read once per run, so that all tickets of the run share them. "porta" affects
// the automatic ticket only.
struct ConfigTicket {
    bool imprimirDepartamento = false;
    QString porta;
    int linhasPular = 0;
};

ConfigTicket LerConfig(QSqlDatabase db, int estacao)
{
    const auto v = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_venda"), db, estacao);
    ConfigTicket c;
    c.imprimirDepartamento = v.Logico(QStringLiteral("imprimir_departamento"));
    c.porta = v.Texto(QStringLiteral("porta")).trimmed();
    c.linhasPular = v.Inteiro(QStringLiteral("numero_linhas_pular"), 0);
    return c;
}

}  // namespace

ResultadoImpressao ImprimirPendentes(QSqlDatabase db, int estacao, const QDateTime& agora)
{
    ResultadoImpressao res;
    const ConfigTicket cfg = LerConfig(db, estacao);
    // Checked before any claim: claiming marks items as printed, so a station with this switch off
    // must leave them pending.
    if (!cfg.imprimirDepartamento) return res;
    for (const DepartamentoEstacao& d : DepartamentosDaEstacao(db, estacao)) {
        // Table 0 asks the claim for every table. Each table is then its own job, so a failure
        // gives back that table's items alone and the others stay printed.
        for (const auto& [mesa, itens] : PorMesa(ReivindicarItens(db, d.departamento, 0))) {
            QString erro;
            if (EnviarComanda(d.impressora, QStringLiteral("Impressão de departamento"),
                       ComandaAutomatica(itens, agora, cfg.porta, cfg.linhasPular), &erro)) {
                ++res.comandas;
                res.itens += static_cast<int>(itens.size());
            } else {
                // The rows become pending again and a later run can claim them; the loop carries
                // on with the remaining tables and departments.
                DevolverItens(db, itens);
                res.erros << QStringLiteral("Mesa %1, impressora \"%2\": %3").arg(mesa).arg(d.impressora, erro);
            }
        }
    }
    return res;
}

// Needs a real table number: 0 would claim across tables while the ticket's header shows only the
// first one. The department switch is not consulted here, so a manual print works even where the
// automatic one is off.
ResultadoImpressao ImprimirMesa(QSqlDatabase db, int estacao, int mesa, const QDateTime& agora)
{
    ResultadoImpressao res;
    const ConfigTicket cfg = LerConfig(db, estacao);
    for (const DepartamentoEstacao& d : DepartamentosDaEstacao(db, estacao)) {
        const std::vector<ItemComanda> itens = ReivindicarItens(db, d.departamento, mesa);
        // Departments with nothing pending for this table send no job, and repeating the print
        // yields tickets only for items added or given back since.
        if (itens.empty()) continue;
        QString erro;
        if (EnviarComanda(d.impressora, QStringLiteral("Controle de Mesas "), ComandaManual(itens, agora, cfg.linhasPular), &erro)) {
            ++res.comandas;
            res.itens += static_cast<int>(itens.size());
        } else {
            DevolverItens(db, itens);
            res.erros << QStringLiteral("Impressora \"%1\": %2").arg(d.impressora, erro);
        }
    }
    return res;
}

// The single layout of the bill, shared by the raw slip and the report page, so a change here
// shows in both. Lines carry no printer commands.
QStringList LinhasFechamento(const DadosFechamento& d, const QDateTime& agora)
{
    using slip::Valor;
    const QString tracos(slip::kLargura, QLatin1Char('-'));
    QStringList e;
    e.push_back(tracos);
    e.push_back(Cn(d.empresa.nomeFantasia, 48));
    e.push_back(Cn(d.empresa.logradouro + QLatin1Char(',') + d.empresa.numero, 48));
    e.push_back(Cn(d.empresa.telefone, 48));
    e.push_back(QString());
    e.push_back(Cn(QStringLiteral("Fechamento da mesa %1").arg(d.mesa), 48));
    e.push_back(L(QStringLiteral("Vendedor : %1 - %2").arg(d.codigoVendedor).arg(d.nomeVendedor.trimmed()), 48));
    e.push_back(L(QStringLiteral("Data: ") + DataComanda(agora), 20) + R(QStringLiteral("Hora: ") + HoraComanda(agora), 28));
    e.push_back(QString());
    e.push_back(Cn(QStringLiteral("Produtos"), 48));
    e.push_back(tracos);
    for (const LinhaFechamento& i : d.itens) {
        // Each item takes two lines: code and name (13 + 3 + 32 = 48 characters), then unit price,
        // quantity and the stored line total, which is not recomputed.
        e.push_back(L(QString::number(i.codigo), 13) + QStringLiteral(" - ") + L(i.nome.trimmed(), 32));
        e.push_back(R(Valor(i.valorUn.toCurrency()), 14) + QStringLiteral(" x ") + R(slip::Qtd(i.qtd), 9) +
                       QStringLiteral(" = ") + R(Valor(i.valorTotal), 10));
    }
    e.push_back(tracos);
    // "comissao" is a percentage, and the amount is worked out in Decimal before becoming
    // Currency: a subtotal of 200 at 10 gives 200 * 10 / 100 = 20. Zero or less gives no service
    // amount, though its line is still printed.
    const Currency servico =
        d.comissao > Currency() ? (Decimal::fromCurrency(d.subTotal) * Decimal::fromCurrency(d.comissao) / 100).toCurrency()
                                : Currency();
    // Labels in this block are 19 characters long and values are aligned in 29, making 48; a new
    // label must keep that length for the amounts to line up.
    e.push_back(QStringLiteral("Sub Total -------->") + R(Valor(d.subTotal), 29));
    e.push_back(QStringLiteral("Comissao  -------->") +
                   R(d.comissao.toStringBR(2) + QStringLiteral(" % ") + Valor(d.subTotal) + QStringLiteral(" = ") +
                         Valor(servico),
                     29));
    if (d.adiantamentos > Currency())
        e.push_back(QStringLiteral("Adiantamentos ---->") + R(QStringLiteral("- ") + Valor(d.adiantamentos), 29));
    // The total is printed as loaded, not added up from the lines above it.
    e.push_back(QStringLiteral("Total ------------>") + R(Valor(d.total), 29));
    // Shown from two people up, which also keeps a count of 0 away from the division. A total of
    // 90 for 3 prints 30 each.
    if (d.pessoas > 1)
        e.push_back(QStringLiteral("Total Por Pessoa ->") +
                       R(Valor(d.total) + QStringLiteral("/%1 = ").arg(d.pessoas) +
                             Valor((Decimal::fromCurrency(d.total) / d.pessoas).toCurrency()),
                         29));
    e.push_back(tracos);
    return e;
}

Escritas ComprovanteFechamento(const DadosFechamento& d, const QDateTime& agora)
{
    Escritas e;
    e.push_back(QByteArray("\x1B\x40", 2));
    for (const QString& l : LinhasFechamento(d, agora)) e.push_back(Ln(l));
    // The feed comes after the text and before the closing command, so the setting lengthens the
    // end of the slip.
    Vazias(e, d.linhasPular);
    e.push_back(QByteArray("\x1B\x6D", 2));
    return e;
}

std::unique_ptr<report::Relatorio> RelatorioFechamento(const DadosFechamento& d, const QDateTime& agora)
{
    using namespace report;
    // Millimetres to units of 1/96 inch: 25.4 mm gives 96, and the 72 mm field width about 272.
    const auto mm = [](double v) { return v * 96.0 / 25.4; };
    // Each bill line becomes one record with a single column, and the detail band prints once per
    // record. Neither the feed setting nor printer commands reach this version.
    auto linhas = std::make_shared<VisaoDados>(QStringList{QStringLiteral("linha")});
    for (const QString& l : LinhasFechamento(d, agora)) linhas->adicionar({l});
    auto r = std::make_unique<Relatorio>();
    r->titulo = QStringLiteral("Fechamento Mesa %1").arg(d.mesa);
    r->papel = Papel::bobina(80);
    r->setDados(linhas);
    // the slip's own columns: a fixed-pitch font as narrow as the roll's 48 characters
    Fonte f;
    f.familia = QStringLiteral("Courier New");
    // Courier New characters are 0.6 of the font size wide, so 48 of them at 7 points take about
    // 201.6 points, or 71 mm, just inside the 72 mm field. A larger size would not fit.
    f.pontos = 7;
    Banda& b = r->adicionarBanda(PapelBanda::Detalhe, QStringLiteral("Linhas"), mm(3.2));
    b.campo(QStringLiteral("Linha"), QRectF(0, 0, mm(72), mm(3.2)), QStringLiteral("linha"), f);
    return r;
}

DadosFechamento LerFechamento(QSqlDatabase db, int mesa, int linhasPular)
{
    DadosFechamento d;
    d.empresa = UFuncoesCaixa::EmpresaComprovante::Ler(db);
    d.mesa = mesa;
    d.linhasPular = linhasPular;
    const auto h = pgdireto::Executa(
        db,
        QStringLiteral("SELECT COALESCE(codigo_vendedor, 0), nome_vendedor, COALESCE(sub_total, 0), COALESCE(comissao, 0), "
                       "COALESCE(total, 0), COALESCE(total_pessoas, 0), (SELECT COALESCE(SUM(valor), 0) FROM mesa3 WHERE "
                       "numero_mesa = $1::integer) FROM mesa1 WHERE numero = $1::integer"),
        {QString::number(mesa)});
    // When the table has no row, seller, amounts and head count keep their zero defaults, and the
    // items below are still read.
    if (!h.vazio()) {
        const auto& l = h.linhas[0];
        d.codigoVendedor = T(l[0]).toInt();
        d.nomeVendedor = T(l[1]);
        d.subTotal = Currency::fromString(T(l[2]));
        d.comissao = Currency::fromString(T(l[3]));
        d.total = Currency::fromString(T(l[4]));
        d.pessoas = T(l[5]).toInt();
        d.adiantamentos = Currency::fromString(T(l[6]));
    }
    // The bill takes the table's items whether or not they were ticketed, leaving out cancelled
    // rows and rows without a product, in key order.
    const auto it = pgdireto::Executa(db,
                                      QStringLiteral("SELECT codigo_produto, nome_produto, COALESCE(qtd, 0), "
                                                     "COALESCE(valor_un, 0), COALESCE(valor_total, 0) FROM mesa2 WHERE "
                                                     "numero_mesa = $1::integer AND codigo_produto IS NOT NULL AND NOT "
                                                     "COALESCE(excluido, false) ORDER BY pk"),
                                      {QString::number(mesa)});
    for (const auto& l : it.linhas)
        d.itens.push_back({T(l[0]).toLongLong(), T(l[1]), Decimal::fromString(T(l[2])), Decimal::fromString(T(l[3])),
                           Currency::fromString(T(l[4]))});
    return d;
}

}  // namespace orders::mesas
