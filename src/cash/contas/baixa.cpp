/*
 * Checks receivables and settles them through SQL on receber, leaving the transaction to the
 * caller. At the counter, TravarTitulos goes first, locking the marked rows and comparing them
 * with what was shown; BaixarTitulo then takes one title at a time, computes from those shown
 * figures, and updates the row and inserts its caimov2 line in one statement. RateiaDesconto is
 * plain arithmetic on amounts. LiquidarPeloBanco stands apart: it marks a batch in one UPDATE and
 * compares no figures.
 */
#include "cash/contas/baixa.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace Financeiro {

namespace {

// A null column counts as zero. The value goes through its text, so a numeric fetched as text
// reaches Currency without becoming a double.
Currency moedaDaBaixa(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return Currency();
    return Currency::fromString(v.toString());
}

QVariant dataDaBaixa(const std::optional<QDate>& d)
{
    return d && d->isValid() ? QVariant(*d) : QVariant(QMetaType(QMetaType::QDate));
}

QString textoMoedaBaixa(Currency c) { return c.toString(2); }

// Two absent dates match, an absent and a present one do not; an optional holding an invalid QDate
// counts as absent.
bool mesmaDataBaixa(const QVariant& lida, const std::optional<QDate>& mostrada)
{
    const QDate d = lida.isNull() ? QDate() : lida.toDate();
    const QDate m = mostrada ? *mostrada : QDate();
    return d.isValid() == m.isValid() && (!d.isValid() || d == m);
}

}  // namespace

QString NomeTitulo(const TituloMarcado& t)
{
    // a title with no sale behind it (a fixed revenue's) has no document: its posting number, as the
    // grid shows it, names it
    if (t.documento <= 0) return QStringLiteral("Nº Lanc. %1").arg(t.lancamento);
    QString nome = QStringLiteral("Documento %1").arg(t.documento);
    if (!t.abc.trimmed().isEmpty()) nome += u'/' + t.abc.trimmed();
    return nome;
}

// Has to agree with the valorLinha that BaixarTitulo writes. Only 'P' selects the partial amount:
// an unmarked title also yields its current value.
Currency ValorDaLinha(const TituloMarcado& t) { return t.marca == u'P' ? t.parcial : t.atual.valor; }

// Walks the marked titles and the locked rows side by side, so a gap shows which title vanished.
// With 5, 8 and 9 marked and rows 5 and 9 returned, row 9 meets title 8 and 8 is refused. Each key
// should be marked once, as a second copy finds no row of its own.
void TravarTitulos(QSqlDatabase db, const std::vector<TituloMarcado>& titulos, int codigoCliente)
{
    std::vector<const TituloMarcado*> ordem;
    for (const auto& t : titulos)
        if (t.marca == u'T' || t.marca == u'P') ordem.push_back(&t);
    if (ordem.empty()) return;
    // Must match the query's ORDER BY, or the walk would report existing titles as missing. One
    // ascending lock order also keeps two stations from each holding a title the other waits for.
    std::sort(ordem.begin(), ordem.end(), [](auto a, auto b) { return a->lancamento < b->lancamento; });
    QStringList chaves;
    for (const auto* t : ordem) chaves << QString::number(t->lancamento);
    QSqlQuery q(db);
    // Numeric columns arrive as text instead of double, so the equality tests below compare exact
    // amounts.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT lancamento, recebido, valor, vencimento, data_parc, "
                                    "COALESCE(valor_t_parc, 0), COALESCE(tmp_valor2, 0), codigo_cliente FROM receber WHERE lancamento "
                                    "= ANY(CAST(:pChaves AS integer[])) ORDER BY lancamento FOR UPDATE"),
                     {{QStringLiteral(":pChaves"), funcoes::ListaArray(chaves)}});
    size_t i = 0;
    while (q.next()) {
        const int chave = q.value(0).toInt();
        while (i < ordem.size() && ordem[i]->lancamento < chave) {
            throw ETituloAlterado(QStringLiteral("O título %1 não existe mais. Abra a conta novamente.")
                                      .arg(NomeTitulo(*ordem[i])));
        }
        if (i >= ordem.size()) break;
        const TituloMarcado& t = *ordem[i++];
        // Tested ahead of the figures, so a title received elsewhere gets this message even if its
        // amounts changed too.
        if (q.value(1).toString().trimmed() != QLatin1String("N"))
            throw ETituloAlterado(
                QStringLiteral("O título %1 já foi recebido em outro caixa. Abra a conta novamente.").arg(NomeTitulo(t)));
        // moved to another customer in the maintenance since the account was opened
        if (codigoCliente > 0 && (q.value(7).isNull() || q.value(7).toInt() != codigoCliente))
            throw ETituloAlterado(QStringLiteral("O título %1 passou para outro cliente desde que a conta foi aberta. Abra a "
                                                 "conta novamente.")
                                      .arg(NomeTitulo(t)));
        // A partial settle in BaixarTitulo rewrites these same five columns, so a part received at
        // another station since the title was shown is noticed here.
        const bool igual = moedaDaBaixa(q.value(2)) == t.figuras.valor &&
                           mesmaDataBaixa(q.value(3), t.figuras.vencimento) &&
                           mesmaDataBaixa(q.value(4), t.figuras.dataParc) && moedaDaBaixa(q.value(5)) == t.valorTParc &&
                           moedaDaBaixa(q.value(6)) == t.figuras.tmpValor2;
        if (!igual)
            throw ETituloAlterado(
                QStringLiteral("O título %1 foi alterado desde que a conta foi aberta. Abra a conta novamente.")
                    .arg(NomeTitulo(t)));
    }
    if (i < ordem.size())
        throw ETituloAlterado(
            QStringLiteral("O título %1 não existe mais. Abra a conta novamente.").arg(NomeTitulo(*ordem[i])));
}

// Full and partial settles share one statement and differ in the fragments put into it. The
// amounts come from t, not from the row, so TravarTitulos has to confirm them earlier in the same
// transaction.
SomaBaixa BaixarTitulo(QSqlDatabase db, const TituloMarcado& t, QChar tipoRecParc, const LinhaRecebimento& linha)
{
    SomaBaixa s;
    const bool parcial = t.marca == u'P';
    const Currency valor = t.figuras.valor;
    const Currency atual = t.atual.valor;
    // Parameters both forms use. A zero discount is bound as null, leaving the cash line's
    // desconto empty instead of 0.00.
    funcoes::Parametros p{{QStringLiteral(":pLanc"), t.lancamento},
                          {QStringLiteral(":pEstacao"), linha.estacao},
                          {QStringLiteral(":pHoje"), linha.data},
                          {QStringLiteral(":pDias"), t.atual.dias},
                          {QStringLiteral(":pCab"), linha.lancamento},
                          {QStringLiteral(":pNumero"), linha.numeroCaixa},
                          {QStringLiteral(":pFlag"), linha.flag},
                          {QStringLiteral(":pDesconto"), linha.desconto.isZero()
                                                             ? QVariant(QMetaType(QMetaType::QString))
                                                             : QVariant(textoMoedaBaixa(linha.desconto))}};
    QString sets, linhaAbc, linhaTipo, linhaRecParc, linhaTmpValor;
    if (!parcial) {
        s.nominal = valor;
        s.recebido = atual;
        s.valorLinha = atual;
        // What was received is the line's amount, even when the ten-cent rounding took it below the nominal.
        sets = QStringLiteral("recebido = 'S', data_recebimento = :pHoje, valor_recebido = :pLinha");
        linhaAbc = QStringLiteral("ant.abc");
        linhaTipo = QStringLiteral("NULL");
        linhaRecParc = QStringLiteral("NULL");
        linhaTmpValor = QStringLiteral(":pLinha");
    } else {
        // With valor 100.00, juros 10.00 and atual 110.00, paying 30.00 leaves resto 80.00 and
        // principal 20.00; registrado is 20.00 under 'N' and 30.00 otherwise. Paying 5.00 does not
        // cover the interest: resto 105.00, principal 0.00.
        const Currency juros = t.atual.juros;
        const Currency resto = atual - t.parcial;
        // The part of the payment that goes to the principal: what is left after the interest, never below zero.
        const Currency principal = std::max(Currency(), t.parcial - juros);
        const Currency registrado = tipoRecParc == u'N' ? principal : t.parcial;
        // The whole interest accrued so far, not the share this payment covers: 10.00 in both
        // cases above.
        s.juros = atual - valor;
        s.nominal = t.parcial;
        s.recebido = t.parcial;
        s.valorLinha = t.parcial;
        p.emplace_back(QStringLiteral(":pResto"), textoMoedaBaixa(resto));
        p.emplace_back(QStringLiteral(":pRegistrado"), textoMoedaBaixa(registrado));
        p.emplace_back(QStringLiteral(":pPrincipal"), textoMoedaBaixa(principal));
        // The nominal value does not grow: 80.00 in the first case, 100.00 and not 105.00 in the
        // second. The full rest stays in tmp_valor2, on which CalculaValorAtual runs interest
        // after a partial receipt made on or after the due date.
        p.emplace_back(QStringLiteral(":pNovoValor"), textoMoedaBaixa(resto <= valor ? resto : valor));
        p.emplace_back(QStringLiteral(":pVenc"), dataDaBaixa(t.novoVencimento ? t.novoVencimento : t.figuras.vencimento));
        p.emplace_back(QStringLiteral(":pTipo"), QString(tipoRecParc));
        sets = QStringLiteral("data_parc = :pHoje, tmp_valor2 = :pResto, valor_parc = :pRegistrado, valor_t_parc = "
                              "COALESCE(r.valor_t_parc, 0) + :pPrincipal, tmp_valor = :pResto, valor = :pNovoValor, "
                              "vencimento = :pVenc, tmp_venc_parcial = NULL");
        linhaAbc = QStringLiteral("'*'");
        linhaTipo = QStringLiteral(":pTipo");
        linhaRecParc = QStringLiteral(":pRegistrado");
        linhaTmpValor = QStringLiteral(":pResto");
    }
    p.emplace_back(QStringLiteral(":pLinha"), textoMoedaBaixa(s.valorLinha));
    QSqlQuery q(db);
    // The parts of one PostgreSQL statement read the same snapshot, so ant still holds the row
    // from before the update and can fill the ant_ columns. The join with upd ties the cash line
    // to the update: with no open row, neither is written and no pk comes back.
    funcoes::Executa(
        q,
        QStringLiteral("WITH ant AS (SELECT lancamento, abc, documento_vendas, valor, vencimento, data_parc, valor_parc, "
                       "valor_t_parc, tmp_valor, tmp_valor2 FROM receber WHERE lancamento = :pLanc AND recebido = 'N'), "
                       "upd AS (UPDATE receber r SET %1, estacao = :pEstacao, dias_atraso = :pDias FROM ant WHERE "
                       "r.lancamento = ant.lancamento RETURNING r.lancamento) "
                       "INSERT INTO caimov2 (lancamento, estacao, numero, data, operacao, documento, abc, valor, "
                       "lanc_receber, flag, tmp_valor, valor_s_juro, tipo_rec_parc, valor_rec_parc, desconto, "
                       "ant_valor, ant_vencimento, ant_data_parc, ant_valor_parc, ant_valor_t_parc, ant_tmp_valor, "
                       "ant_tmp_valor2) SELECT :pCab, :pEstacao, :pNumero, :pHoje, 'R', ant.documento_vendas, %2, "
                       ":pLinha, ant.lancamento, :pFlag, %3, ant.valor, %4, %5, CAST(:pDesconto AS numeric), "
                       "ant.valor, ant.vencimento, ant.data_parc, ant.valor_parc, ant.valor_t_parc, ant.tmp_valor, "
                       "ant.tmp_valor2 FROM ant JOIN upd ON upd.lancamento = ant.lancamento RETURNING pk")
            .arg(sets, linhaAbc, linhaTmpValor, linhaTipo, linhaRecParc),
        p);
    if (!q.next())
        throw ETituloAlterado(
            QStringLiteral("O título %1 já foi recebido em outro caixa. Abra a conta novamente.").arg(NomeTitulo(t)));
    return s;
}

// The four lists are parallel, paired by position in unnest, so each title adds one entry to each.
// A key should occur once: PostgreSQL applies just one of several matching rows and does not
// define which.
std::vector<int> LiquidarPeloBanco(QSqlDatabase db, const std::vector<LiquidacaoBanco>& titulos)
{
    std::vector<int> r;
    if (titulos.empty()) return r;
    QStringList chaves, valores, datas, tarifas;
    for (const auto& t : titulos) {
        chaves << QString::number(t.lancamento);
        valores << textoMoedaBaixa(t.recebido);
        tarifas << textoMoedaBaixa(t.tarifa);
        datas << (t.data.isValid() ? t.data.toString(Qt::ISODate) : QStringLiteral("NULL"));
    }
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("UPDATE receber r SET recebido = 'S', valor_recebido = u.v, data_recebimento = u.d, "
                                    "tmp_juros = u.v - COALESCE(r.valor, 0), valor_tarifa_boleto = u.t FROM "
                                    "unnest(CAST(:pChaves AS integer[]), CAST(:pValores AS numeric[]), CAST(:pDatas AS "
                                    "date[]), CAST(:pTarifas AS numeric[])) AS u(l, v, d, t) WHERE r.lancamento = u.l AND "
                                    "r.recebido = 'N' RETURNING r.lancamento"),
                     {{QStringLiteral(":pChaves"), funcoes::ListaArray(chaves)},
                      {QStringLiteral(":pValores"), funcoes::ListaArray(valores)},
                      {QStringLiteral(":pTarifas"), funcoes::ListaArray(tarifas)},
                      {QStringLiteral(":pDatas"), funcoes::ListaArray(datas)}});
    while (q.next()) r.push_back(q.value(0).toInt());
    return r;
}

std::vector<Currency> RateiaDesconto(const std::vector<Currency>& valores, Currency desconto, Currency total)
{
    std::vector<Currency> r(valores.size());
    if (valores.empty() || desconto <= Currency()) return r;
    const Currency base = total + desconto;
    Currency soma;
    for (size_t i = 0; i + 1 < valores.size(); ++i) {
        // Raw values are ten-thousandths, so the extra 100 in the divisor yields cents: 100000 x
        // 10000 / (300000 x 100) rounds to 33. The product is taken in 128 bits because it can
        // pass 64. A zero base leaves the discount to the last line.
        const int64_t cota = base.isZero() ? 0
                                           : currencyDivRound(static_cast<__int128>(valores[i].raw()) * desconto.raw(),
                                                              static_cast<__int128>(base.raw()) * 100);
        // Caps the share at what is left, since rounding up could hand out too much: 0.02 over
        // four lines of 1.00 is 0.005 each, rounded to 0.01, so the first two use it up and the
        // others get 0.00.
        r[i] = std::min(Currency::fromRaw(cota * 100), std::max(Currency(), desconto - soma));
        soma += r[i];
    }
    r.back() = std::max(Currency(), desconto - soma);
    return r;
}

}  // namespace Financeiro
