/*
 * Runs a station's cash register: finds the open one, adds up what went through it, stores those
 * totals and guards the work with locks. TotalizaCaixa shows the full path: it takes a
 * BloqueioCaixa, opens a transaction, reads the row with LerRegistro, sums movements (caimov1) and
 * sales (vendas1) in CalcularTotais, then writes through GravarTotais and MarcarSincronizar.
 * Totals travel as a TotaisCaixa, a map keyed by column name, and the column lists decide what
 * gets written. StatusCaixaOk refreshes the shared register, seller and turn numbers, so it has to
 * run before code that relies on them.
 */
#include "cash/funcoes_caixa.h"

#include "cash/comprovantes.h"
#include "platform/pg/pgdireto.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <map>

namespace UFuncoesCaixa {

const QString kCaixaAberto = QStringLiteral("O caixa já está aberto!");
const QString kCaixaNaoAberto = QStringLiteral("O caixa não está aberto, verifique!");

// Shared state of the running program. StatusCaixaOk rewrites all three from the open register;
// DataModuleCreate sets just the turn. A vNumeroCaixa of 0 means the last check found no open
// register.
int vTurno = 1;
int vNumeroCaixa = 0;
int vCodigoVendedorCaixa = 0;

namespace {

// These names serve three purposes: plain balance columns of caixa, suffixes after suprim_,
// sangria_, receb_, venda_ and abertura_, and aliases in the SUM queries. A new payment kind
// therefore needs its columns in the table and its alias in each query that is read through this
// list.
const QString kPagamentos[] = {QStringLiteral("dinheiro"), QStringLiteral("cheque_bom"), QStringLiteral("cheque_pre"),
                               QStringLiteral("cartao"),   QStringLiteral("ticket"),     QStringLiteral("outros")};

// The query must already stand on a row. Columns are found by alias without regard to case, so a
// lower-case name here matches an upper-case alias in the SQL.
Currency soma(const QSqlQuery& q, const QString& coluna) { return Moeda(q.value(coluna)); }

}  // namespace

// A column that was never set reads as zero and is not inserted. Callers can so read opening
// amounts from a const register without first checking that they exist.
Currency TotaisCaixa::operator[](const QString& coluna) const
{
    const auto it = v_.find(coluna);
    return it == v_.end() ? Currency() : it->second;
}

// Only the listed columns are compared, and an absent column equals one holding zero, since both
// sides go through the const operator above.
bool TotaisCaixa::Iguais(const TotaisCaixa& o, const std::vector<QString>& colunas) const
{
    for (const QString& c : colunas)
        if ((*this)[c] != o[c]) return false;
    return true;
}

// Column names of caixa, built once on first use and kept for the life of the program, so the
// reference stays valid. They are put into the UPDATE text as they stand and looked up in
// LerRegistro against lower-cased names, so each must be a real column written in lower case.
const std::vector<QString>& ColunasTotais()
{
    static const std::vector<QString> c = [] {
        std::vector<QString> v;
        for (const char* g : {"suprim_", "sangria_"}) {
            v.push_back(QString::fromLatin1(g) + QStringLiteral("total"));
            for (const QString& p : kPagamentos) v.push_back(QString::fromLatin1(g) + p);
        }
        for (const char* g : {"receb_", "venda_"}) {
            v.push_back(QString::fromLatin1(g) + QStringLiteral("total"));
            for (const QString& p : kPagamentos) v.push_back(QString::fromLatin1(g) + p);
            v.push_back(QString::fromLatin1(g) + QStringLiteral("troco"));
            v.push_back(QString::fromLatin1(g) + QStringLiteral("credito_compra_gerado"));
            v.push_back(QString::fromLatin1(g) + QStringLiteral("credito_compra_utilizado"));
        }
        for (const QString& p : kPagamentos) v.push_back(p);
        for (const char* n : {"troco", "fechamento", "farmacia_popular", "adiantamento", "total_devolucao", "juros",
                              "desconto", "credito_compra_gerado", "credito_compra_utilizado", "total_cartao_credito",
                              "total_cartao_debito", "total_venda_prazo", "total_venda_prazo_vista",
                              "total_movimentacao", "total_cartao_cai", "total_cheque_pre_cai"})
            v.push_back(QString::fromLatin1(n));
        return v;
    }();
    return c;
}

const std::vector<QString>& ColunasTotaisSimples()
{
    // The simple closing's own field list: everything the detailed one writes but the advance and
    // the pharmacy amount.
    static const std::vector<QString> c = [] {
        std::vector<QString> v;
        for (const QString& n : ColunasTotais())
            if (n != QLatin1String("adiantamento") && n != QLatin1String("farmacia_popular")) v.push_back(n);
        return v;
    }();
    return c;
}

// Numbers the next turn from the closed registers of this station today. With turns 1 and 2 closed
// the maximum is 2 and the result 3; with none closed it is 1. An open register does not count.
int GerarTurno(QSqlDatabase db)
{
    const QVariant v = funcoes::ValorSQL(
        QStringLiteral("SELECT COALESCE(MAX(TURNO),0) AS TURNO FROM CAIXA WHERE FECHADO = 'S' AND DATA = :pData "
                       "AND ESTACAO = :pCaixa"),
        {{QStringLiteral(":pData"), RelogioNegocio::Hoje()}, {QStringLiteral(":pCaixa"), funcoes::NumeroEstacao()}}, db);
    const int t = v.isValid() ? v.toInt() : 0;
    return t <= 0 ? 1 : t + 1;
}

// Gives vTurno a starting value for the day; once StatusCaixaOk finds an open register, that
// register's own turn replaces it.
void DataModuleCreate(QSqlDatabase db) { vTurno = GerarTurno(db); }

// Answers whether the caller may go on, so the meaning turns with aAbrindo: when opening, true
// means no register is open; otherwise true means one is. Whatever the answer, the shared numbers
// are refreshed. aMensagem decides whether the refusal is also shown to the user.
bool StatusCaixaOk(bool aAbrindo, bool aMensagem, QSqlDatabase db, platform::Interlocutor& quem)
{
    const bool reabriu = Host().Reabriu();
    QString sql = QStringLiteral(
        "SELECT NUMERO, CODIGO_VENDEDOR, TURNO FROM CAIXA WHERE ESTACAO = :pEstacao AND FECHADO = 'N'");
    funcoes::Parametros p{{QStringLiteral(":pEstacao"), funcoes::NumeroEstacao()}};
    // After a reopening only a register dated today counts; otherwise one left open on an earlier
    // day is still found.
    if (reabriu) {
        sql += QStringLiteral(" AND DATA = :pData");
        p.emplace_back(QStringLiteral(":pData"), RelogioNegocio::Hoje());
    }
    sql += QStringLiteral(" ORDER BY NUMERO DESC LIMIT 1");
    // Asked before every sale and posting: one round trip, not a prepare, an execute and a release.
    const pgdireto::Resultado r = pgdireto::ExecutaNomeado(db, sql, p);
    const bool achou = !r.vazio();
    // Gives 0 both when no register was found and when the column is null, so the two assignments
    // below also clear what an earlier check left behind.
    const auto inteiro = [&](size_t c) { return achou && r.linhas[0][c] ? r.linhas[0][c]->toInt() : 0; };
    vNumeroCaixa = inteiro(0);
    vCodigoVendedorCaixa = inteiro(1);
    // The turn is kept when nothing is open: the value from GerarTurno must survive for the
    // register about to be opened.
    if (achou) vTurno = inteiro(2);
    if (aAbrindo) {
        if (achou && aMensagem) quem.alerta(kCaixaAberto);
        return !achou;
    }
    if (!achou && aMensagem) quem.alerta(kCaixaNaoAberto);
    return achou;
}

std::vector<QByteArray> BytesGaveta()
{
    // The lengths are spelled out because one sequence holds a zero byte, at which a QByteArray
    // built from a plain C string would end.
    return {QByteArray("\x1B\x40", 2), QByteArray("\x1B\x70", 2), QByteArray("\x1B\x76\x52", 3),
            QByteArray("\x1B\x70\x00\x40\xF0", 5)};
}

const QString kSemGaveta = QStringLiteral(
    "Esta estação não tem gaveta de dinheiro configurada (\"Possui Gaveta\" nos parâmetros do caixa).");

// A station without a parameters row has no drawer. With a row, anything but N, after trimming and
// upper-casing, counts as having one.
bool EstacaoTemGaveta(QSqlDatabase db)
{
    const QVariant g = funcoes::ValorSQL(QStringLiteral("SELECT possui_gaveta FROM parametros_caixa WHERE estacao = :e"),
                                         {{QStringLiteral(":e"), funcoes::NumeroEstacao()}}, db);
    return g.isValid() && g.toString().trimmed().toUpper() != QLatin1String("N");
}

// The drawer is opened through the receipt printer: the command bytes go out as a print job to the
// printer named in the station's parameters. A station set to N returns silently, so a caller that
// wants to tell the user must ask EstacaoTemGaveta first.
void AbrirGavetaCaixa(QSqlDatabase db)
{
    const LinhaParametros p = LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db);
    if (p.Texto(QStringLiteral("possui_gaveta")).trimmed().toUpper() == QLatin1String("N")) return;
    const ImpressoraCaixa i = ImpressoraCaixa::De(p);
    ImprimirComprovante(QStringLiteral("Abrir gaveta de caixa"), BytesGaveta(), i.setaImpressora, i.outraImpressora);
}

// Unlike StatusCaixaOk this works for any station, ignores the date and leaves the shared numbers
// alone. Returns 0 when no register is open; if several are, the highest number wins.
int NumeroCaixaAberto(QSqlDatabase db, int estacao)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT NUMERO FROM CAIXA WHERE ESTACAO = :pEstacao AND FECHADO = 'N' "
                                            "ORDER BY NUMERO DESC LIMIT 1"),
                             {{QStringLiteral(":pEstacao"), estacao}}, db)
        .toInt();
}

// Reads one register with its opening amounts and stored totals, or nothing when no row matches.
// An estacao of 0 drops the station condition. A lock asked for through bloqueio lasts until the
// surrounding transaction ends, so it is of use only inside one.
std::optional<RegistroCaixa> LerRegistro(QSqlDatabase db, int numero, int estacao, const QString& bloqueio)
{
    QString sql = QStringLiteral("SELECT * FROM CAIXA WHERE NUMERO = :pNumero");
    if (estacao != 0) sql += QStringLiteral(" AND ESTACAO = :pEstacao");
    // The clause is joined to the SQL as text, so just these two spellings are accepted; any other
    // string reads the row without a lock.
    if (bloqueio == QLatin1String("FOR SHARE") || bloqueio == QLatin1String("FOR UPDATE")) sql += u' ' + bloqueio;
    funcoes::Parametros p{{QStringLiteral(":pNumero"), numero}};
    if (estacao != 0) p.emplace_back(QStringLiteral(":pEstacao"), estacao);
    // Read under the lock inside every movement's transaction: one round trip.
    const pgdireto::Resultado q = pgdireto::ExecutaNomeado(db, sql, p);
    if (q.vazio()) return std::nullopt;
    const std::vector<pgdireto::Valor>& linha = q.linhas[0];
    std::map<QString, size_t> coluna;
    // Names are lower-cased here because the lookups below, the abertura_ prefix and ColunasTotais
    // are all in lower case.
    for (size_t i = 0; i < q.colunas.size(); ++i) coluna.emplace(q.colunas[i].toLower(), i);
    // a column the table lacks reads as null, as the SQL layer's record gave it
    const auto valor = [&](const QString& n) {
        const auto it = coluna.find(n);
        return it == coluna.end() || !linha[it->second] ? QString() : *linha[it->second];
    };
    RegistroCaixa r;
    r.numero = numero;
    r.data = QDate::fromString(valor(QStringLiteral("data")), Qt::ISODate);
    r.estacao = valor(QStringLiteral("estacao")).toInt();
    r.turno = valor(QStringLiteral("turno")).toInt();
    r.fechado = valor(QStringLiteral("fechado"));
    r.codigoVendedor = valor(QStringLiteral("codigo_vendedor")).toInt();
    // Opening amounts are taken by prefix, so a new abertura_ column is picked up without a change
    // here, while the totals follow the fixed list.
    for (const auto& [n, i] : coluna)
        if (n.startsWith(QLatin1String("abertura_"))) r.valores[n] = Moeda(valor(n));
    for (const QString& n : ColunasTotais()) r.valores[n] = Moeda(valor(n));
    return r;
}

// The longest reimbursement delay, in days, over the station's card settings; nulls count as 0,
// and so does a missing row. CalculaCartao looks back this far: with delays of 30, 28 and 2 days
// the window is 30, because a sale made 30 days ago may be paid out today.
int JanelaCartao(QSqlDatabase db, int estacao)
{
    const QVariant v = funcoes::ValorSQL(
        QStringLiteral("SELECT GREATEST(COALESCE(MASTER_CREDITO_REEMBOLSO, 0), COALESCE(VISA_CREDITO_REEMBOLSO, 0), "
                       "COALESCE(OUTRO_CREDITO_REEMBOLSO, 0), COALESCE(VISA_DEBITO_DIAS_REEMBOLSO, 0), "
                       "COALESCE(MASTER_DEBITO_DIAS_REEMBOLSO, 0), COALESCE(OUTRO_DEBITO_DIAS_REEMBOLSO, 0)) "
                       "FROM PARAMETROS_CARTAO WHERE ESTACAO = :nE"),
        {{QStringLiteral(":nE"), estacao}}, db);
    return v.isValid() ? v.toInt() : 0;
}

// Takes a percentage fee off an amount and rounds once, to whole cents. Raw values carry four
// decimals, so 100% is 1000000. For 100.00 at 2.5%: 1000000 × 975000 / 10^8 = 9750 cents, and ×
// 100 brings it back to raw 975000, which is 97.50. The product is held in 128 bits because it
// could outgrow 64.
Currency LiquidoTaxa(Currency valor, Currency taxa)
{
    // valor × (1 − taxa/100) exactly, in cents: raw × (10^6 − taxa raw) / 10^8.
    const __int128 n = static_cast<__int128>(valor.raw()) * (1000000 - taxa.raw());
    return Currency::fromRaw(currencyDivRound(n, 100000000) * 100);
}

Currency LiquidoTaxaABNT(Currency valor, Currency taxa)
{
    const __int128 n = static_cast<__int128>(valor.raw()) * (1000000 - taxa.raw());
    const __int128 d = 100000000;
    const bool neg = n < 0;
    // Rounding works on the magnitude and the sign is put back at the end, so an amount and its
    // negative round alike and the odd test on c never meets a negative remainder.
    const __int128 a = neg ? -n : n;
    __int128 c = a / d;
    const __int128 r = a % d;
    if (r * 2 > d || (r * 2 == d && (c % 2) == 1)) ++c;
    return Currency::fromRaw(static_cast<int64_t>(neg ? -c : c) * 100);
}

// Tells on which day the card operator pays one operation and how much is left after fees. Nothing
// is returned for an unknown brand, an empty card type, or a credit operation not marked V. Codes
// must arrive trimmed and in upper case, as CalculaCartao prepares them.
std::optional<ReembolsoCartao> ReembolsoDoCartao(const LinhaParametros& cfg, const QString& bandeira, const QString& tipo,
                                                 const QString& credito, bool antecipado, const QDate& data, Currency cartao)
{
    const QString marca = bandeira == u'M'   ? QStringLiteral("master_")
                          : bandeira == u'V' ? QStringLiteral("visa_")
                          : bandeira == u'O' ? QStringLiteral("outro_")
                                             : QString();
    if (marca.isEmpty() || tipo.isEmpty()) return std::nullopt;
    Currency juros;
    int dias = 0;
    if (tipo == u'D') {
        juros = Moeda(cfg.Valor(marca + QStringLiteral("debito_juro")));
        dias = cfg.Inteiro(marca + QStringLiteral("debito_dias_reembolso"));
    } else if (tipo == u'C' && credito == u'V') {
        juros = Moeda(cfg.Valor(marca + QStringLiteral("credito_juro_avista")));
        dias = cfg.Inteiro(marca + QStringLiteral("credito_reembolso"));
    } else {
        return std::nullopt;
    }
    // The operator advances anticipated credit on the day after the operation, less its fee too.
    if (antecipado && tipo == u'C')
        return ReembolsoCartao{data.addDays(1), LiquidoTaxaABNT(LiquidoTaxa(cartao, juros), Moeda(cfg.Valor(QStringLiteral("antecipacao_juro"))))};
    // Debit, and credit that was not anticipated, is paid after the configured delay: an operation
    // of the 10th with a delay of 2 days falls on the 12th. Anticipated credit has left above with
    // two fees, each rounded to cents: 100.00 less 3% is 97.00, less 2% is 95.06. The anticipation
    // flag has no effect on debit.
    return ReembolsoCartao{data.addDays(dias), LiquidoTaxa(cartao, juros)};
}

// Net amount of single-payment card operations whose payout day is exactly hoje. aMovimentos
// chooses receipts in caimov1, otherwise sales in vendas1; both queries give the same aliases so
// one loop serves both.
Currency CalculaCartao(bool aMovimentos, int aJanela, QSqlDatabase db, int estacao, const QDate& hoje)
{
    const LinhaParametros cfg = [&] {
        LinhaParametros l;
        QSqlQuery q(db);
        funcoes::Executa(q, QStringLiteral("SELECT * FROM PARAMETROS_CARTAO WHERE ESTACAO = :nE"),
                         {{QStringLiteral(":nE"), estacao}});
        if (q.next()) {
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) l.Definir(r.fieldName(i), r.value(i));
        }
        return l;
    }();
    // Without card parameters for the station there are neither fees nor delays to apply, so
    // nothing is counted.
    if (!cfg.Existe()) return Currency();

    // A blank credit type is let through because debit rows need not have one; a credit row with a
    // blank type is then dropped by ReembolsoDoCartao.
    const QString sql = aMovimentos
        ? QStringLiteral("SELECT LANCAMENTO AS CHAVE, DATA AS DATA_OPERACAO, CARTAO, TIPO_CARTAO, BANDEIRA, "
                         "ANTECIPACAO, TIPO_CARTAO_CREDITO FROM caimov1 WHERE OPERACAO = 'R' AND CARTAO > 0 AND DATA "
                         "BETWEEN :De AND :Ate AND ESTORNADO = 'N' AND (tipo_cartao_credito = 'V' OR "
                         "tipo_cartao_credito = '' OR tipo_cartao_credito IS NULL) AND ESTACAO = :E")
        : QStringLiteral("SELECT NUMERO AS CHAVE, EMISSAO AS DATA_OPERACAO, CARTAO, TIPO_CARTAO, BANDEIRA, "
                         "ANTECIPACAO, TIPO_CARTAO_CREDITO FROM VENDAS1 WHERE TIPO = 'V' AND CARTAO > 0 AND EMISSAO "
                         "BETWEEN :De AND :Ate AND LANCADO = 'S' AND (tipo_cartao_credito = 'V' OR "
                         "tipo_cartao_credito = '' OR tipo_cartao_credito IS NULL) AND ESTACAO = :E");
    QSqlQuery q(db);
    funcoes::Executa(q, sql,
                     {{QStringLiteral(":De"), hoje.addDays(-aJanela)},
                      {QStringLiteral(":Ate"), hoje},
                      {QStringLiteral(":E"), estacao}});
    Currency total;
    while (q.next()) {
        const QString bandeira = q.value(QStringLiteral("bandeira")).toString().trimmed().toUpper();
        const QString tipo = q.value(QStringLiteral("tipo_cartao")).toString().trimmed().toUpper();
        const QString credito = q.value(QStringLiteral("tipo_cartao_credito")).toString().trimmed().toUpper();
        const bool antecipado = q.value(QStringLiteral("antecipacao")).toString().trimmed().toUpper() == u'S';
        const QDate data = q.value(QStringLiteral("data_operacao")).toDate();
        const Currency cartao = Moeda(q.value(QStringLiteral("cartao")));
        const std::optional<ReembolsoCartao> r = ReembolsoDoCartao(cfg, bandeira, tipo, credito, antecipado, data, cartao);
        // The SQL window only narrows the candidates; the payout day depends on brand and type, so
        // it is worked out per row. With a delay of 30 days, yesterday's sale is read but not
        // added.
        if (r && r->dia == hoje) total += r->liquido;
    }
    return total;
}

// The detailed totals of one register. Most figures are tied to the register's number, but the
// falling-due amounts and the returns' credit go by station and date, so they also take in
// operations of its other registers. The order matters: balances first gather plain movements, and
// the opening amounts, the change and the closing figure are applied at the end.
TotaisCaixa CalcularTotais(QSqlDatabase db, const RegistroCaixa& reg, const QDate& hoje)
{
    TotaisCaixa t;
    // An operation that never occurred gives no row below, so its columns keep this zero and
    // overwrite whatever an earlier calculation stored.
    for (const QString& n : ColunasTotais()) t[n] = Currency();
    const int e = reg.estacao;
    const int janela = JanelaCartao(db, e);

    // Card and cheque parcels of earlier operations falling due between the register's day and today.
    Currency cartaoCai, chequeCai;
    // Both ends count: a register of the 3rd totalled on the 5th covers three days.
    const funcoes::Parametros periodo{
        {QStringLiteral(":De"), reg.data}, {QStringLiteral(":Ate"), hoje}, {QStringLiteral(":E"), e}};
    auto valor = [&](const QString& sql) { return Moeda(funcoes::ValorSQL(sql, periodo, db)); };
    // Parcels come from the detail tables, 4 for cards and 5 for cheques, of both sales and
    // movements. Anticipated cards are left out here, since their money does not wait for the
    // parcel's due date.
    cartaoCai += valor(QStringLiteral(
        "SELECT SUM(V4.VALOR) FROM VENDAS1 V1 JOIN VENDAS4 V4 ON V4.NUMERO = V1.NUMERO WHERE V1.LANCADO = 'S' AND "
        "COALESCE(V1.ANTECIPACAO, 'N') = 'N' AND V4.VENCIMENTO BETWEEN :De AND :Ate AND V1.ESTACAO = :E"));
    chequeCai += valor(QStringLiteral(
        "SELECT SUM(V5.VALOR) FROM VENDAS1 V1 JOIN VENDAS5 V5 ON V5.NUMERO = V1.NUMERO WHERE V1.LANCADO = 'S' AND "
        "V5.VENCIMENTO BETWEEN :De AND :Ate AND V1.ESTACAO = :E"));
    cartaoCai += valor(QStringLiteral(
        "SELECT SUM(C4.VALOR) FROM CAIMOV1 C1 JOIN CAIMOV4 C4 ON C4.LANCAMENTO = C1.LANCAMENTO WHERE "
        "COALESCE(C1.ANTECIPACAO, 'N') = 'N' AND C1.ESTORNADO = 'N' AND C4.VENCIMENTO BETWEEN :De AND :Ate AND "
        "C1.ESTACAO = :E"));
    chequeCai += valor(QStringLiteral(
        "SELECT SUM(C5.VALOR) FROM CAIMOV1 C1 JOIN CAIMOV5 C5 ON C5.LANCAMENTO = C1.LANCAMENTO WHERE "
        "C1.ESTORNADO = 'N' AND C5.VENCIMENTO BETWEEN :De AND :Ate AND C1.ESTACAO = :E"));
    {
        // Cards and post-dated cheques taken out by a G movement in the period are no longer in
        // the register, so they come off the amounts falling due.
        QSqlQuery q(db);
        funcoes::Executa(q,
                         QStringLiteral("SELECT SUM(CARTAO) AS CARTAO, SUM(CHEQUE_PRE) AS CHEQUE_PRE FROM CAIMOV1 "
                                        "WHERE OPERACAO = 'G' AND DATA BETWEEN :De AND :Ate AND "
                                        "COALESCE(ANTECIPACAO, 'N') = 'N' AND ESTORNADO = 'N' AND ESTACAO = :E"),
                         periodo);
        if (q.next()) {
            chequeCai -= soma(q, QStringLiteral("cheque_pre"));
            cartaoCai -= soma(q, QStringLiteral("cartao"));
        }
    }

    // The register's number has a different column in each table: NUMERO in caimov1, but
    // NUMERO_CAIXA in vendas1, where NUMERO is the sale itself.
    const funcoes::Parametros caixa{{QStringLiteral(":pNumCaixa"), reg.numero}};
    for (const char* tipo : {"C", "D"}) {
        const funcoes::Parametros p{{QStringLiteral(":pNumCaixa"), reg.numero},
                                    {QStringLiteral(":pTipo"), QString::fromLatin1(tipo)}};
        const Currency v =
            Moeda(funcoes::ValorSQL(QStringLiteral("SELECT SUM(COALESCE(CARTAO, 0)) FROM VENDAS1 WHERE TIPO_CARTAO = "
                                                   ":pTipo AND LANCADO = 'S' AND NUMERO_CAIXA = :pNumCaixa"),
                                    p, db)) +
            Moeda(funcoes::ValorSQL(QStringLiteral("SELECT SUM(COALESCE(CARTAO, 0)) FROM CAIMOV1 WHERE TIPO_CARTAO = "
                                                   ":pTipo AND ESTORNADO = 'N' AND NUMERO = :pNumCaixa"),
                                    p, db));
        t[*tipo == 'C' ? QStringLiteral("total_cartao_credito") : QStringLiteral("total_cartao_debito")] = v;
    }

    // Discounts are gathered apart from t, out of withdrawals, receipts and sales, and stored in
    // one go at the end.
    Currency desconto;
    // Adds a row's payment kinds to the plain balance columns, or takes them off when sinal is not
    // positive. Cash goes in as handed over, before change; the change is subtracted once, further
    // down.
    auto somaSaldos = [&](const QSqlQuery& q, int sinal) {
        for (const QString& p : kPagamentos) t[p] += sinal > 0 ? soma(q, p) : -soma(q, p);
    };
    {
        QSqlQuery q(db);
        funcoes::Executa(
            q,
            QStringLiteral("SELECT SUM(TOTAL) AS TOTAL, SUM(DINHEIRO) AS DINHEIRO, SUM(CHEQUE_BOM) AS CHEQUE_BOM, "
                           "SUM(CHEQUE_PRE) AS CHEQUE_PRE, SUM(CARTAO) AS CARTAO, SUM(TICKET) AS TICKET, "
                           "SUM(OUTROS) AS OUTROS, SUM(TROCO) AS TROCO, SUM(DESCONTO) AS DESCONTO, SUM(JUROS) AS JUROS, "
                           "SUM(CREDITO_COMPRA_GERADO) AS CREDITO_COMPRA_GERADO, SUM(CREDITO_COMPRA) AS "
                           "CREDITO_COMPRA, OPERACAO FROM CAIMOV1 WHERE NUMERO = :pNumCaixa AND ESTORNADO = 'N' "
                           "GROUP BY OPERACAO ORDER BY OPERACAO"),
            caixa);
        // Grouping leaves one row per operation code, so the prefixed columns can be assigned,
        // while figures that sales also feed are added to. Operation codes not tested here add
        // nothing.
        while (q.next()) {
            const QString op = q.value(QStringLiteral("operacao")).toString().trimmed().toUpper();
            if (op == u'U' || op == u'G') {
                const QString g = op == u'U' ? QStringLiteral("suprim_") : QStringLiteral("sangria_");
                for (const QString& p : kPagamentos) t[g + p] = soma(q, p);
                t[g + QStringLiteral("total")] = soma(q, QStringLiteral("total"));
                somaSaldos(q, op == u'U' ? 1 : -1);
                if (op == u'G') {
                    t[QStringLiteral("juros")] += soma(q, QStringLiteral("juros"));
                    desconto += soma(q, QStringLiteral("desconto"));
                }
            } else if (op == u'R') {
                const Currency troco = soma(q, QStringLiteral("troco"));
                // Shown net of change: 100.00 received with 20.00 given back is 80.00 here,
                // although the balance takes the full 100.00 and the separate troco column the
                // 20.00.
                t[QStringLiteral("receb_dinheiro")] = soma(q, QStringLiteral("dinheiro")) - troco;
                for (const QString& p : kPagamentos)
                    if (p != QLatin1String("dinheiro")) t[QStringLiteral("receb_") + p] = soma(q, p);
                t[QStringLiteral("receb_troco")] = troco;
                t[QStringLiteral("receb_credito_compra_gerado")] = soma(q, QStringLiteral("credito_compra_gerado"));
                t[QStringLiteral("receb_credito_compra_utilizado")] = soma(q, QStringLiteral("credito_compra"));
                // The total is rebuilt from the parts, with cash already net, instead of using the
                // stored TOTAL, so it agrees with the columns shown beside it.
                Currency rt;
                for (const QString& p : kPagamentos) rt += t[QStringLiteral("receb_") + p];
                t[QStringLiteral("receb_total")] = rt;
                somaSaldos(q, 1);
                t[QStringLiteral("troco")] += troco;
                t[QStringLiteral("juros")] += soma(q, QStringLiteral("juros"));
                t[QStringLiteral("credito_compra_gerado")] += soma(q, QStringLiteral("credito_compra_gerado"));
                t[QStringLiteral("credito_compra_utilizado")] += soma(q, QStringLiteral("credito_compra"));
                desconto += soma(q, QStringLiteral("desconto"));
            } else if (op == u'D') {
                t[QStringLiteral("total_devolucao")] += soma(q, QStringLiteral("dinheiro"));
                // the refund split pays a return back in cash and cheques out of the drawer: both leave
                // its balances, as the movement reports take them off
                somaSaldos(q, -1);
            } else if (op == u'A') {
                // An advance counts in cash and card alone, and the same two amounts go into the
                // balances.
                t[QStringLiteral("adiantamento")] += soma(q, QStringLiteral("dinheiro")) + soma(q, QStringLiteral("cartao"));
                t[QStringLiteral("dinheiro")] += soma(q, QStringLiteral("dinheiro"));
                t[QStringLiteral("cartao")] += soma(q, QStringLiteral("cartao"));
            }
        }
    }
    // This first part is an assignment; the sales' share and then the parcels falling due are
    // added later. Moving it below them would lose both.
    t[QStringLiteral("total_cartao_cai")] = CalculaCartao(true, janela, db, e, hoje);

    {
        QSqlQuery q(db);
        funcoes::Executa(
            q,
            QStringLiteral("SELECT SUM(TOTAL) AS TOTAL, SUM(DINHEIRO) AS DINHEIRO, SUM(CHEQUE_BOM) AS CHEQUE_BOM, "
                           "SUM(CHEQUE_PRE) AS CHEQUE_PRE, SUM(CARTAO) AS CARTAO, SUM(TICKET) AS TICKET, "
                           "SUM(OUTROS) AS OUTROS, SUM(TROCO) AS TROCO, SUM(JUROS) AS JUROS, SUM(DESCONTO) AS DESCONTO, "
                           "SUM(CREDITO_COMPRA_GERADO) AS CREDITO_COMPRA_GERADO, SUM(VALE_COMPRA) AS VALE_COMPRA, "
                           "SUM(TOTAL_DATASUS) AS FARMACIA_POPULAR FROM VENDAS1 WHERE NUMERO_CAIXA = :pNumCaixa AND "
                           "TIPO = 'V' AND LANCADO = 'S'"),
            caixa);
        // A sum without GROUP BY gives one row even when there are no sales, so this branch also
        // runs with null sums.
        if (q.next()) {
            const Currency troco = soma(q, QStringLiteral("troco"));
            t[QStringLiteral("farmacia_popular")] = soma(q, QStringLiteral("farmacia_popular"));
            t[QStringLiteral("venda_dinheiro")] = soma(q, QStringLiteral("dinheiro")) - troco;
            for (const QString& p : kPagamentos)
                if (p != QLatin1String("dinheiro")) t[QStringLiteral("venda_") + p] = soma(q, p);
            t[QStringLiteral("venda_troco")] = troco;
            t[QStringLiteral("venda_credito_compra_gerado")] = soma(q, QStringLiteral("credito_compra_gerado"));
            t[QStringLiteral("venda_credito_compra_utilizado")] = soma(q, QStringLiteral("vale_compra"));
            Currency vt;
            for (const QString& p : kPagamentos) vt += t[QStringLiteral("venda_") + p];
            t[QStringLiteral("venda_total")] = vt;
            somaSaldos(q, 1);
            t[QStringLiteral("troco")] += troco;
            t[QStringLiteral("juros")] += soma(q, QStringLiteral("juros"));
            t[QStringLiteral("credito_compra_gerado")] += soma(q, QStringLiteral("credito_compra_gerado"));
            t[QStringLiteral("credito_compra_utilizado")] += soma(q, QStringLiteral("vale_compra"));
            desconto += soma(q, QStringLiteral("desconto"));
        }
    }
    t[QStringLiteral("total_cartao_cai")] += CalculaCartao(false, janela, db, e, hoje);

    // a return whose refund was reversed at the register stays as a returned row marked reversed: its
    // credit was taken back then
    const Currency creditoDevolucao = Moeda(funcoes::ValorSQL(
        QStringLiteral("SELECT SUM(V2.CREDITO_COMPRA_GERADO) FROM VENDAS1 V1, VENDAS2 V2 WHERE V2.NUMERO = V1.NUMERO "
                       "AND V1.LANCADO = 'S' AND V2.ESTACAO = :E AND V2.DATA_DEVOLUCAO BETWEEN :De AND :Ate AND "
                       "V2.DEVOLVIDO = 'S' AND COALESCE(V2.ESTORNADO, 'N') <> 'S'"),
        periodo, db));
    // A return's credit out of a card payment is on its item and added to the sale's header as well:
    // the header's figure without it is what the sales themselves gave (change turned into credit),
    // and the returns' sum is added once. The total is then the two figures shown beside it, as the
    // closings report adds them.
    const Currency creditoCartaoDevolvido = Moeda(funcoes::ValorSQL(
        QStringLiteral("SELECT SUM(V2.CREDITO_CARTAO_GERADO) FROM VENDAS1 V1 JOIN VENDAS2 V2 ON V2.NUMERO = V1.NUMERO "
                       "WHERE V1.NUMERO_CAIXA = :pNumCaixa AND V1.TIPO = 'V' AND V1.LANCADO = 'S' AND "
                       "COALESCE(V2.ESTORNADO, 'N') <> 'S'"),
        caixa, db));
    // With 30.00 on the headers, 10.00 of it from card returns, and 25.00 of returns in the
    // period, the result is 30.00 − 10.00 + 25.00 = 45.00. The minimum keeps the part taken off
    // from exceeding what the headers hold.
    t[QStringLiteral("venda_credito_compra_gerado")] +=
        creditoDevolucao - std::min(creditoCartaoDevolvido, t[QStringLiteral("venda_credito_compra_gerado")]);
    // Replaces the running sum gathered above, so the total equals its two parts after the
    // correction.
    t[QStringLiteral("credito_compra_gerado")] =
        t[QStringLiteral("venda_credito_compra_gerado")] + t[QStringLiteral("receb_credito_compra_gerado")];

    t[QStringLiteral("total_venda_prazo")] = Moeda(funcoes::ValorSQL(
        QStringLiteral("SELECT SUM(TOTAL) FROM VENDAS1 WHERE NUMERO_CAIXA = :pNumCaixa AND TIPO = 'P' AND LANCADO = 'S'"),
        caixa, db));
    t[QStringLiteral("total_venda_prazo_vista")] = t[QStringLiteral("venda_total")] + t[QStringLiteral("total_venda_prazo")];

    // Opening cash plus cash in and out, less all change. Opening with 50.00 and one sale of 80.00
    // paid with 100.00 gives 50.00 + 100.00 − 20.00 = 130.00. It has to follow the movement and
    // sales loops, which fill both figures.
    t[QStringLiteral("dinheiro")] = reg.valores[QStringLiteral("abertura_dinheiro")] + t[QStringLiteral("dinheiro")] -
                                    t[QStringLiteral("troco")];
    for (const QString& p : kPagamentos)
        if (p != QLatin1String("dinheiro")) t[p] += reg.valores[QStringLiteral("abertura_") + p];
    t[QStringLiteral("total_cheque_pre_cai")] = chequeCai;
    t[QStringLiteral("total_cartao_cai")] += cartaoCai;

    // Only cash, good cheques and other payments make up the closing figure; cards, post-dated
    // cheques and tickets stay in their own columns. It must come after the opening amounts are
    // added.
    t[QStringLiteral("fechamento")] = t[QStringLiteral("dinheiro")] + t[QStringLiteral("cheque_bom")] + t[QStringLiteral("outros")];
    // Sales on credit are not part of the movement; they appear in total_venda_prazo and in the
    // combined figure above.
    t[QStringLiteral("total_movimentacao")] =
        t[QStringLiteral("venda_total")] + t[QStringLiteral("receb_total")] - t[QStringLiteral("total_devolucao")];
    t[QStringLiteral("desconto")] = desconto;
    return t;
}

// The simple closing: filters by register and station, and reads supplies, withdrawals, receipts
// and sales only. Columns it does not work out, such as juros or the cards falling due, stay at
// zero. The receipts' discount goes out through the pointer, which may be null, and is not placed
// in the totals.
TotaisCaixa CalcularTotaisSimples(QSqlDatabase db, const RegistroCaixa& reg, Currency* desconto)
{
    TotaisCaixa t;
    for (const QString& n : ColunasTotaisSimples()) t[n] = Currency();
    Currency desc;
    const funcoes::Parametros caixa{{QStringLiteral(":nNumero"), reg.numero}, {QStringLiteral(":nEstacao"), reg.estacao}};
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT SUM(TOTAL) AS TOTAL, SUM(DINHEIRO) AS DINHEIRO, SUM(CHEQUE_BOM) AS "
                                    "CHEQUE_BOM, SUM(CHEQUE_PRE) AS CHEQUE_PRE, SUM(CARTAO) AS CARTAO, SUM(TICKET) AS "
                                    "TICKET, SUM(OUTROS) AS OUTROS, SUM(TROCO) AS TROCO, SUM(DESCONTO) AS DESCONTO, "
                                    "OPERACAO FROM CAIMOV1 WHERE NUMERO = :nNumero AND ESTACAO = :nEstacao AND "
                                    "ESTORNADO = 'N' GROUP BY OPERACAO"),
                     caixa);
    while (q.next()) {
        const QString op = q.value(QStringLiteral("operacao")).toString().trimmed().toUpper();
        if (op == u'U' || op == u'G') {
            const QString g = op == u'U' ? QStringLiteral("suprim_") : QStringLiteral("sangria_");
            for (const QString& p : kPagamentos) {
                t[g + p] = soma(q, p);
                t[p] += op == u'U' ? soma(q, p) : -soma(q, p);
            }
            t[g + QStringLiteral("total")] = soma(q, QStringLiteral("total"));
        } else if (op == u'R') {
            const Currency troco = soma(q, QStringLiteral("troco"));
            for (const QString& p : kPagamentos) {
                t[QStringLiteral("receb_") + p] = soma(q, p);
                t[p] += soma(q, p);
            }
            // The loop has stored cash as handed over, so the change comes off afterwards; the
            // plain dinheiro balance is corrected once near the end for receipts and sales
            // together.
            t[QStringLiteral("receb_dinheiro")] -= troco;
            t[QStringLiteral("receb_troco")] = troco;
            // Here the stored TOTAL is used, unlike the detailed calculation, which adds up the
            // payment kinds.
            t[QStringLiteral("receb_total")] = soma(q, QStringLiteral("total"));
            t[QStringLiteral("troco")] += troco;
            desc += soma(q, QStringLiteral("desconto"));
        }
    }
    QSqlQuery v(db);
    funcoes::Executa(v,
                     QStringLiteral("SELECT SUM(TOTAL) AS TOTAL, SUM(DINHEIRO) AS DINHEIRO, SUM(CHEQUE_BOM) AS "
                                    "CHEQUE_BOM, SUM(CHEQUE_PRE) AS CHEQUE_PRE, SUM(CARTAO) AS CARTAO, SUM(TICKET) AS "
                                    "TICKET, SUM(OUTROS) AS OUTROS, SUM(TROCO) AS TROCO FROM VENDAS1 WHERE "
                                    "NUMERO_CAIXA = :nNumero AND ESTACAO = :nEstacao AND TIPO = 'V' AND LANCADO = 'S'"),
                     caixa);
    if (v.next()) {
        const Currency troco = soma(v, QStringLiteral("troco"));
        for (const QString& p : kPagamentos) {
            t[QStringLiteral("venda_") + p] = soma(v, p);
            t[p] += soma(v, p);
        }
        t[QStringLiteral("venda_dinheiro")] -= troco;
        t[QStringLiteral("venda_troco")] = troco;
        t[QStringLiteral("venda_total")] = soma(v, QStringLiteral("total"));
        t[QStringLiteral("troco")] += troco;
    }
    t[QStringLiteral("total_venda_prazo")] = Moeda(funcoes::ValorSQL(
        QStringLiteral("SELECT SUM(TOTAL) FROM VENDAS1 WHERE NUMERO_CAIXA = :nNumero AND ESTACAO = :nEstacao AND "
                       "TIPO = 'P' AND LANCADO = 'S'"),
        caixa, db));
    for (const QString& p : kPagamentos) t[p] += reg.valores[QStringLiteral("abertura_") + p];
    t[QStringLiteral("dinheiro")] -= t[QStringLiteral("troco")];
    // Built from the group totals, so it covers every payment kind, whereas the detailed closing
    // counts cash, good cheques and others. Opening 100.00, supplies 50.00, withdrawals 30.00,
    // receipts 200.00 and sales 500.00 close at 820.00.
    t[QStringLiteral("fechamento")] = reg.valores[QStringLiteral("abertura_total")] + t[QStringLiteral("suprim_total")] -
                                      t[QStringLiteral("sangria_total")] + t[QStringLiteral("receb_total")] +
                                      t[QStringLiteral("venda_total")];
    if (desconto) *desconto = desc;
    return t;
}

// Writes the chosen columns in a single UPDATE and returns the number of rows changed. Only an
// open register is touched, so 0 means that it does not exist or is already closed. There must be
// something to set: a column, fechar or a turn.
int GravarTotais(QSqlDatabase db, int numero, const TotaisCaixa& totais, const std::vector<QString>& colunas,
                 bool fechar, std::optional<int> turno)
{
    QStringList sets;
    funcoes::Parametros p;
    for (const QString& c : colunas) {
        // Both marks are replaced by the same name, so troco becomes troco = :p_troco and matches
        // the parameter added next.
        sets << QStringLiteral("%1 = :p_%1").arg(c);
        p.emplace_back(QStringLiteral(":p_") + c, totais[c].toString(2));
    }
    // Closing happens in the same statement as the totals, so no one can see a closed register
    // with old figures.
    if (fechar) sets << QStringLiteral("fechado = 'S'");
    if (turno) {
        sets << QStringLiteral("turno = :pTurno");
        p.emplace_back(QStringLiteral(":pTurno"), *turno);
    }
    p.emplace_back(QStringLiteral(":pNumero"), numero);
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("UPDATE caixa SET %1 WHERE numero = :pNumero AND fechado = 'N'").arg(sets.join(u',')),
                     p);
    return q.numRowsAffected();
}

// Leaves one row per register in the queue: marking it again just renews the time. The conflict
// clause relies on a unique key on NUMERO.
void MarcarSincronizar(QSqlDatabase db, int numero)
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO TAB_CAIXA_SINCRONIZAR (NUMERO) VALUES (:pNumCaixa) ON CONFLICT "
                                       "(NUMERO) DO UPDATE SET DATA = CURRENT_TIMESTAMP"),
                        {{QStringLiteral(":pNumCaixa"), numero}}, db);
}

// Holds a PostgreSQL advisory lock on a class and key pair, waiting while another session holds a
// conflicting one. Shared holders may coexist; an exclusive one stands alone. With no transaction
// open it takes a session lock, which the destructor must release, so the object has to live as
// long as the protected work.
BloqueioCaixa::BloqueioCaixa(QSqlDatabase db, Classe classe, int chave, bool compartilhado)
    : db_(db), classe_(classe), chave_(chave), compartilhado_(compartilhado),
      sessao_(funcoes::ProfundidadeTransacao(db) == 0)
{
    // Inside a caller's transaction the lock lasts until that transaction ends.
    const QString f = QStringLiteral("pg_advisory%1_lock%2")
                          .arg(sessao_ ? QString() : QStringLiteral("_xact"),
                               compartilhado ? QStringLiteral("_shared") : QString());
    // taken around every movement: one round trip each way
    pgdireto::ExecutaNomeado(db_, QStringLiteral("SELECT %1(:pClasse, :pChave)").arg(f),
                             {{QStringLiteral(":pClasse"), classe_}, {QStringLiteral(":pChave"), chave_}});
}

BloqueioCaixa::~BloqueioCaixa()
{
    // A transaction-level lock cannot be released by hand; PostgreSQL drops it at commit or
    // rollback.
    if (!sessao_) return;
    try {
        // The release must be of the same kind as the lock, shared or exclusive, and on the same
        // connection. Errors are swallowed because an exception leaving a destructor would end the
        // program.
        pgdireto::ExecutaNomeado(db_,
                                 compartilhado_ ? QStringLiteral("SELECT pg_advisory_unlock_shared(:pClasse, :pChave)")
                                                : QStringLiteral("SELECT pg_advisory_unlock(:pClasse, :pChave)"),
                                 {{QStringLiteral(":pClasse"), classe_}, {QStringLiteral(":pChave"), chave_}});
    } catch (const std::exception&) {
        // a lost connection has released the lock with its session
    }
}

// Read committed lets each statement see what was committed before it began, so sums taken after
// waiting for a register's lock include the work of whoever held it. When gravado is given, the
// variant that takes this check is used.
void EmTransacaoDoRegistro(QSqlDatabase db, const std::function<void()>& fn, const std::function<bool()>& gravado)
{
    if (gravado) funcoes::EmTransacaoConferida(db, fn, gravado, 5, funcoes::Isolamento::LeituraConfirmada);
    else funcoes::EmTransacao(db, fn, 5, funcoes::Isolamento::LeituraConfirmada);
}

// Recalculates and stores the totals of an open register without closing it. Returns false when
// the register is missing, already closed or not updated, and also on an error; only the error is
// reported to the user.
bool TotalizaCaixa(QSqlDatabase db, int numero, int estacao, platform::Interlocutor& quem)
{
    bool gravou = false;
    try {
        // Taken before the transaction starts, so when the caller has none open it is a session
        // lock and is released only after the commit. The next holder then finds the new totals
        // already stored.
        const BloqueioCaixa bloqueio(db, BloqueioCaixa::Registro, numero);
        EmTransacaoDoRegistro(db, [&] {
            // Reset inside the function, so that if it is run again a true left by an attempt that
            // was rolled back cannot be returned.
            gravou = false;
            // The row lock keeps the register from being closed or changed between this check of
            // fechado and the UPDATE.
            const auto reg = LerRegistro(db, numero, estacao, QStringLiteral("FOR UPDATE"));
            if (!reg || reg->fechado != QLatin1String("N")) return;
            const TotaisCaixa t = CalcularTotais(db, *reg, RelogioNegocio::Hoje());
            if (GravarTotais(db, numero, t, ColunasTotais()) > 0) {
                // In the same transaction as the totals, so the register is queued if and only if
                // they are committed.
                MarcarSincronizar(db, numero);
                gravou = true;
            }
        });
    } catch (const std::exception& e) {
        quem.erro(QStringLiteral("Erro no momento de calcular o fechamento do caixa.") + u'\r' +
                  QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
        return false;
    }
    return gravou;
}

// Works on the register last found by StatusCaixaOk; that check has to come first, or vNumeroCaixa
// may be 0 or out of date.
bool TotalizaCaixa(QSqlDatabase db) { return TotalizaCaixa(db, vNumeroCaixa, funcoes::NumeroEstacao()); }

}  // namespace UFuncoesCaixa
