/*
 * Turns the active fixed expenses and revenues into rows of pagar and receber. Gerar drives a kind
 * through its three parts: it runs the kind's query, asks for each item's due dates and calls the
 * insert once per date, all inside one checked transaction. A repeated run is held off twice, by
 * the dates the payment or cash lines kept and by the NOT EXISTS of the insert. An item whose
 * dates cannot be worked out throws EGeracao out of the transaction body. The wage adjustment and
 * the contract number do not take part in the run.
 */
#include "finance/fixed/geracao_fixas.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Fixas {

const QString kPerguntaTransferir =
    QStringLiteral("Deseja Realmente Tranferir as Despesas Fixas para o Contas À Pagar?");
const QString kLancado = QStringLiteral("Lançado com Sucesso!!");
const QString kPerguntaTransferirReceitas =
    QStringLiteral("Deseja Realmente Transferir as Receitas Fixas para o Contas À Receber?");
const QString kNenhumaReceita = QStringLiteral("indices já Lançados ou não à  nenhum Cadastrado!!!");

std::optional<QDate> DiaNoMes(int dia, int ano, int mes)
{
    // The month is tested through its first day, because daysInMonth below means something only
    // for a valid date.
    const QDate primeiro(ano, mes, 1);
    if (dia < 1 || !primeiro.isValid()) return std::nullopt;
    // Day 31 gives 30 in April and 29 in February 2024, so the charge stays in its month instead
    // of being refused.
    return QDate(ano, mes, std::min(dia, primeiro.daysInMonth()));
}

QDate DiaExato(int dia, int ano, int mes, const QString& item)
{
    // A negative day becomes 0, which QDate rejects just as it rejects a day past the month's end.
    // Day 31 in April therefore throws here, where DiaNoMes would shorten it to 30.
    const QDate d(ano, mes, std::max(dia, 0));
    if (!d.isValid())
        throw EGeracao(QStringLiteral("%1 vence no dia %2, que não existe em %3.")
                           .arg(item, QString::number(dia), QDate(ano, mes, 1).toString(QStringLiteral("MM/yyyy"))));
    return d;
}

int Gerar(QSqlDatabase db, const TipoFixa& tipo, const QDate& hoje, std::vector<qint64>* chaves)
{
    int inseridos = 0;
    std::vector<qint64> novas;
    // The check handed to the transaction helper: the run counts as written when the destination
    // holds as many of the new keys as were collected. Three inserts need a count of 3. A run that
    // inserted nothing has no key to look for and counts as written without a query.
    const auto gravada = [&] {
        return novas.empty() ||
               funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE lancamento = ANY(CAST(:pChaves AS BIGINT[]))")
                                     .arg(tipo.destino),
                                 {{QStringLiteral(":pChaves"), funcoes::ListaInteiros(novas)}}, db)
                       .toLongLong() == qint64(novas.size());
    };
    funcoes::EmTransacaoConferida(db, [&] {
        // The counter and the keys start again inside the body, so executing it a second time
        // would not add to the figures of the first.
        inseridos = 0;
        novas.clear();
        // Taken before the items are read, so a station that had to wait runs its query after the
        // other's transaction ended. PostgreSQL releases this lock by itself at commit or
        // rollback.
        funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('geracao_fixas'), hashtext(:pTipo))"),
                          {{QStringLiteral(":pTipo"), tipo.nome}}, db);
        QSqlQuery q(db);
        // Makes Qt fetch numeric columns as text, so an amount does not pass through a double on
        // its way to the insert.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        funcoes::Executa(q, tipo.consultaAtivos, {});
        // The rows are copied out first, so the query is read to its end before the same
        // connection is used for the inserts.
        std::vector<QVariantMap> itens;
        while (q.next()) {
            QVariantMap item;
            const QSqlRecord r = q.record();
            // The lower-case column names are the keys by which the due-date and insert functions
            // look values up; renaming a column or alias in a kind's query means changing them
            // too.
            for (int i = 0; i < r.count(); ++i) item.insert(r.fieldName(i).toLower(), q.value(i));
            itens.push_back(std::move(item));
        }
        // An insert answering nullopt found the date already charged and adds neither to the count
        // nor to the keys. An exception from either function leaves the loops at once.
        for (const QVariantMap& item : itens)
            for (const QDate& venc : tipo.vencimentos(item, hoje))
                if (const auto chave = tipo.incluir(db, item, venc, hoje)) {
                    ++inseridos;
                    novas.push_back(*chave);
                }
    }, gravada);
    // Handed over after the transaction helper has returned, so a run that throws leaves the
    // caller's list as it was.
    if (chaves) *chaves = std::move(novas);
    return inseridos;
}

namespace {

// "mm/yyyy" as the month's first day; nullopt when empty or not a month.
std::optional<QDate> mesAnoDespesa(const QString& texto)
{
    // Taking the slash out first makes a blank input mask, spaces around a "/", count as empty.
    if (QString(texto).remove(u'/').trimmed().isEmpty()) return std::nullopt;
    // "03/2024" is read as "01/03/2024", giving 1 March 2024. Text that does not parse gives
    // nullopt, which the expense rule takes as having no end month.
    const QDate d = QDate::fromString(QStringLiteral("01/") + texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::vector<QDate> vencimentoDespesa(const QVariantMap& item, const QDate& hoje)
{
    const QString nome = QStringLiteral("A despesa fixa %1 (%2)")
                             .arg(item.value(QStringLiteral("id")).toString(),
                                  item.value(QStringLiteral("nome_despesa")).toString().trimmed());
    // Tested before the day, so a yearly expense with an unusable day does not stop the runs of
    // the other months.
    if (item.value(QStringLiteral("anual")).toBool() && item.value(QStringLiteral("mes")).toInt() != hoje.month())
        return {};
    // Both sides are first days of a month. With the end "03/2024", a run on 20 March compares 1
    // March with 1 March and still charges; the April run does not.
    if (const auto fim = mesAnoDespesa(item.value(QStringLiteral("mes_ano")).toString());
        fim && QDate(hoje.year(), hoje.month(), 1) > *fim)
        return {};
    bool ok = false;
    // Text that is no number and a day below 1 end in the same error, while a day past the month's
    // end is shortened by DiaNoMes.
    const int dia = item.value(QStringLiteral("dia_vencimento")).toInt(&ok);
    const auto venc = ok ? DiaNoMes(dia, hoje.year(), hoje.month()) : std::nullopt;
    if (!venc) throw EGeracao(nome + QStringLiteral(" não tem um dia de vencimento válido."));
    return {*venc};
}

// A due date the item was already charged on, as its payment or cash lines kept it (`coluna`: the
// dates, "yyyy-MM-dd" joined by commas). A payable paid in part, or a receivable received in part,
// whose rest was put off to a new day no longer has the date it was generated with; the line of
// that payment keeps it, so the item still counts as charged on that date.
bool jaCobradaNaData(const QVariantMap& item, const char* coluna, const QDate& venc)
{
    // Qt::ISODate writes "2024-03-10", the same form the queries build with to_char. Splitting
    // compares whole dates, and an item without lines gives a single empty piece that matches no
    // date.
    return item.value(QString::fromLatin1(coluna)).toString().split(u',').contains(venc.toString(Qt::ISODate));
}

std::optional<qint64> incluirDespesa(QSqlDatabase db, const QVariantMap& item, const QDate& venc, const QDate& hoje)
{
    // Asked before the insert, because its NOT EXISTS compares the payable's present due date and
    // would miss one that was put off to another day.
    if (jaCobradaNaData(item, "datas_pagas", venc)) return std::nullopt;
    auto v = [&item](const char* k) { return item.value(QString::fromLatin1(k)); };
    // A null code is bound as a null of integer type. Below, a missing supplier or expense code
    // also makes its name null, so the payable does not get a name without the code it belongs to.
    auto nulo = [](const QVariant& x) { return x.isNull() ? QVariant(QMetaType(QMetaType::Int)) : x; };
    const bool semFornecedor = v("codigo_fornecedor").isNull();
    const bool semDespesa = v("codigo_despesa").isNull();
    QSqlQuery q(db);
    funcoes::Executa(
        q,
        QStringLiteral("INSERT INTO pagar (codigo_fornecedor, nome_fornecedor, vencimento, valor, codigo_despesa, "
                       "nome_despesa, pago, emissao, id_despesafixa, historico) SELECT :nCF, :nNF, :invE, :nva, :nCD, "
                       ":nND, 'N', :nE, :nDD, :nHistorico WHERE NOT EXISTS (SELECT 1 FROM pagar WHERE id_despesafixa = "
                       ":nDD AND vencimento = :invE) RETURNING lancamento"),
        {{QStringLiteral(":nCF"), nulo(v("codigo_fornecedor"))},
         {QStringLiteral(":nNF"), semFornecedor ? QVariant(QMetaType(QMetaType::QString)) : v("nome_fornecedor")},
         {QStringLiteral(":invE"), venc},
         {QStringLiteral(":nva"), v("valor")},
         {QStringLiteral(":nCD"), nulo(v("codigo_despesa"))},
         {QStringLiteral(":nND"), semDespesa ? QVariant(QMetaType(QMetaType::QString)) : v("nome_despesa")},
         {QStringLiteral(":nE"), hoje},
         {QStringLiteral(":nDD"), v("id")},
         {QStringLiteral(":nHistorico"), v("historico").toString().left(60)}});
    // RETURNING gives a row only when the insert took place; no row means a payable of this item
    // with this due date was already there.
    return q.next() ? std::optional<qint64>(q.value(0).toLongLong()) : std::nullopt;
}

// The billing periods the transfer knows: the months between two charges and the period's word.
struct PeriodoCobranca {
    // Both the step between charges and the mark of the kind: vencimentosReceita treats 1 as
    // monthly and 12 as yearly when it picks the path and the limit.
    int meses;
    const char* palavra;
};

std::optional<PeriodoCobranca> periodoReceita(int codigo)
{
    // A missing code arrives as 0 from toInt and gets nullopt like an unknown one, which the
    // due-date rule turns into an error naming the contract.
    switch (codigo) {
    case 1: return PeriodoCobranca{1, "MENSAL"};
    case 2: return PeriodoCobranca{3, "TRIMESTRAL"};
    case 3: return PeriodoCobranca{12, "ANUAL"};
    default: return std::nullopt;
    }
}

QString nomeReceita(const QVariantMap& item)
{
    // Errors name the contract by its number, or by the customer when the number is blank.
    const QString contrato = item.value(QStringLiteral("n_contrato")).toString().trimmed();
    return QStringLiteral("A receita fixa %1 (%2)")
        .arg(item.value(QStringLiteral("id")).toString(),
             contrato.isEmpty() ? item.value(QStringLiteral("nome_cliente")).toString().trimmed() : QStringLiteral("contrato ") + contrato);
}

std::vector<QDate> vencimentosReceita(const QVariantMap& item, const QDate& hoje)
{
    const QString nome = nomeReceita(item);
    const QDate mesAtual(hoje.year(), hoje.month(), 1);
    const QDate inicioData = item.value(QStringLiteral("data_inicio_pagamento")).toDate();
    // The start is cut to its month, so a contract starting on 20 March with due day 10 is already
    // charged in the March run.
    const QDate inicio = inicioData.isValid() ? QDate(inicioData.year(), inicioData.month(), 1) : QDate();
    // Comes before the period and day checks, so a contract that has not started yet cannot stop
    // the run over incomplete data.
    if (inicio.isValid() && inicio > mesAtual) return {};
    const auto periodo = periodoReceita(item.value(QStringLiteral("codigo_tipo_cobranca")).toInt());
    if (!periodo) throw EGeracao(nome + QStringLiteral(" não tem um período de cobrança válido."));
    bool ok = false;
    const int dia = item.value(QStringLiteral("dia_vencimento")).toInt(&ok);
    if (!ok) throw EGeracao(nome + QStringLiteral(" não tem um dia de vencimento válido."));
    // A monthly contract gives one date, in the run's month, whatever its latest receivable.
    // Running twice in the month is harmless because incluirReceita refuses the date it finds.
    if (periodo->meses == 1) return {DiaExato(dia, hoje.year(), hoje.month(), nome)};
    // The month of the next charge: after the latest receivable, else the start month, else now.
    const QDate ultimo = item.value(QStringLiteral("ultimo_vencimento")).toDate();
    // Counted from the first of the month, so a day such as 31 is not shortened on the way; the
    // due day is put back by DiaExato. A quarterly contract last charged on 15 January goes on
    // from 1 April.
    QDate mes = ultimo.isValid() ? QDate(ultimo.year(), ultimo.month(), 1).addMonths(periodo->meses)
                                 : (inicio.isValid() ? inicio : mesAtual);
    // Quarterly charges are due by the end of the run's month, yearly ones within its year.
    const QDate limite = periodo->meses == 12 ? QDate(hoje.year(), 12, 1) : mesAtual;
    std::vector<QDate> datas;
    // Months before the start are stepped over without losing the rhythm: last charge January,
    // start June, so April is skipped and July charged. One month lacking the due day makes
    // DiaExato throw, even if earlier months were fine.
    for (; mes <= limite; mes = mes.addMonths(periodo->meses))
        if (!inicio.isValid() || mes >= inicio) datas.push_back(DiaExato(dia, mes.year(), mes.month(), nome));
    return datas;
}

std::optional<qint64> incluirReceita(QSqlDatabase db, const QVariantMap& item, const QDate& venc, const QDate& hoje)
{
    // As with expenses, this catches a receivable whose due date was moved by a partial receipt,
    // which the NOT EXISTS cannot see.
    if (jaCobradaNaData(item, "datas_recebidas", venc)) return std::nullopt;
    auto v = [&item](const char* k) { return item.value(QString::fromLatin1(k)); };
    // Here the period only supplies the word for the note, as in "RECEITA FIXA - MENSAL -
    // VENCIMENTO: 10/03/2024"; in a run, an unknown code has already been refused by
    // vencimentosReceita.
    const auto periodo = periodoReceita(v("codigo_tipo_cobranca").toInt());
    QSqlQuery q(db);
    funcoes::Executa(
        q,
        QStringLiteral("INSERT INTO receber (vencimento, valor, codigo_cliente, nome_cliente, abc, emissao, id_receitafixa, "
                       "recebido, historico, codigo_sistema) SELECT :invE, :nva, :nCD, :nND, 'A', :nE, :nDD, 'N', :nHI, "
                       ":nCodSis WHERE NOT EXISTS (SELECT 1 FROM receber WHERE id_receitafixa = :nDD AND vencimento = "
                       ":invE) RETURNING lancamento"),
        {{QStringLiteral(":invE"), venc},
         {QStringLiteral(":nva"), v("valor")},
         {QStringLiteral(":nCD"), v("codigo_cliente")},
         {QStringLiteral(":nND"), v("nome_cliente")},
         {QStringLiteral(":nE"), hoje},
         {QStringLiteral(":nDD"), v("id")},
         {QStringLiteral(":nHI"), QStringLiteral("RECEITA FIXA - %1 - VENCIMENTO: %2")
                                      .arg(QString::fromLatin1(periodo ? periodo->palavra : ""),
                                           venc.toString(QStringLiteral("dd/MM/yyyy")))},
         {QStringLiteral(":nCodSis"), v("codigo_sistema")}});
    // No returned row means the receivable for this date already exists.
    return q.next() ? std::optional<qint64>(q.value(0).toLongLong()) : std::nullopt;
}

}  // namespace

const TipoFixa& DespesasFixas()
{
    // Built on the first call and shared by reference afterwards. The payment dates are grouped
    // per expense before the join, so an expense with many payments still gives one row, and the
    // LEFT JOIN keeps those without payments. The alias datas_pagas is the key incluirDespesa
    // reads.
    static const TipoFixa t{QStringLiteral("despesasfixas"), QStringLiteral("pagar"),
                            QStringLiteral("WITH pagas AS (SELECT p.id_despesafixa AS id, string_agg(DISTINCT to_char(m.ant_vencimento, "
                                           "'YYYY-MM-DD'), ',') AS datas FROM pagamentos2 m JOIN pagar p ON p.lancamento = "
                                           "m.lanc_pagar WHERE p.id_despesafixa IS NOT NULL AND m.ant_vencimento IS NOT NULL "
                                           "GROUP BY p.id_despesafixa) SELECT d.*, pg.datas AS datas_pagas FROM despesasfixas d "
                                           "LEFT JOIN pagas pg ON pg.id = d.id WHERE d.ativo = 'S' AND d.ocultar = 'N' ORDER BY d.id"),
                            vencimentoDespesa, incluirDespesa};
    return t;
}

// Read in one pass over the contracts' receivables and their cash lines: the latest charge of a
// contract is dated by the due date each receivable was generated with (the one its first cash line
// kept), not the new date a partial receipt gave its rest.
const TipoFixa& ReceitasFixas()
{
    // Example: a quarterly receivable generated for 10 March is partly received and its rest moved
    // to 25 April. The first cash line, the lowest pk, still holds 10 March, so the next charge
    // falls in June and not in July. A receivable without such a line counts by its own due date.
    // The aliases ultimo_vencimento and datas_recebidas are read by the functions above.
    static const TipoFixa t{QStringLiteral("receitasfixas"), QStringLiteral("receber"),
                            QStringLiteral("WITH linhas AS (SELECT r.id_receitafixa AS id, r.lancamento, r.vencimento, "
                                           "m.ant_vencimento AS ant, m.pk FROM receber r LEFT JOIN caimov2 m ON m.lanc_receber = "
                                           "r.lancamento AND m.ant_vencimento IS NOT NULL WHERE r.id_receitafixa IS NOT NULL), "
                                           "cobradas AS (SELECT DISTINCT ON (lancamento) id, COALESCE(ant, vencimento) AS venc "
                                           "FROM linhas ORDER BY lancamento, pk), "
                                           "ultimos AS (SELECT id, max(venc) AS ultimo FROM cobradas GROUP BY id), "
                                           "recebidas AS (SELECT id, string_agg(DISTINCT to_char(ant, 'YYYY-MM-DD'), ',') AS datas "
                                           "FROM linhas WHERE ant IS NOT NULL GROUP BY id) "
                                           "SELECT rf.*, u.ultimo AS ultimo_vencimento, rc.datas AS datas_recebidas FROM "
                                           "receitasfixas rf LEFT JOIN ultimos u ON u.id = rf.id LEFT JOIN recebidas rc ON rc.id = "
                                           "rf.id WHERE rf.ativo = 'S' ORDER BY rf.id"),
                            vencimentosReceita, incluirReceita};
    return t;
}

int AjustarSalarioMinimo(QSqlDatabase db, const Decimal& salario)
{
    // A zero or negative wage changes no contract, so values are not wiped by a wage that was not
    // filled in.
    if (salario <= Decimal()) return 0;
    QSqlQuery q(db);
    // With a wage of 1500.00 and an index of 1.5 the value becomes 2250.00 and 1500.00 is stored
    // as the wage used. A second call with the same wage then matches no row and returns 0. A
    // contract without a stored wage counts as not yet valued.
    funcoes::Executa(q,
                     QStringLiteral("UPDATE receitasfixas SET valor = round(CAST(:pSM AS NUMERIC) * indice, 2), salario_minimo = "
                                    "CAST(:pSM AS NUMERIC) WHERE ativo = 'S' AND uti_indice = 'S' AND indice IS NOT NULL AND "
                                    "(salario_minimo IS NULL OR salario_minimo < CAST(:pSM AS NUMERIC))"),
                     {{QStringLiteral(":pSM"), salario.toString(2)}});
    return q.numRowsAffected();
}

QString NumeroContrato(const QString& cliente, const QDate& hoje, qint64 id)
{
    // Day and month carry no leading zeros, so 1 November and 11 January both give "111"; the
    // row's key at the end is what keeps two numbers apart.
    return cliente.trimmed() + QString::number(hoje.day()) + QString::number(hoje.month()) + u'/' +
           QString::number(hoje.year()) + u'/' + QString::number(id);
}

}  // namespace Fixas
