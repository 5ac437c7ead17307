/*
 * Derives a customer's purchase limit and credit class from what was paid and how late.
 * AnalisaCredito reads a year of received instalments and the overdue open ones, and
 * CalculaAnaliseCredito works on those lists without touching the database, measuring 365 and 180
 * days with the same helper. The half year sets the limit, and the year stands in when the half
 * year has no payments. Nothing is stored until ConfirmaAnaliseCredito writes the result to the
 * customer's row.
 */
#include "registries/clientes/analise_credito.h"

#include "registries/controlador.h"
#include "shell/funcoes_sql.h"

namespace registries {

namespace {

QString inteiro(Currency v) { return v.roundABNT(0).toString(0); }
QString formatado(Currency v) { return v.toStringBR(2, true); }

struct Periodo {
    Currency total;
    int atraso = 0;
    bool temPagamentos = false;
};

// Sums the payments received in the last dias days, both end dates included, and finds the worst
// delay in days. A payment made early gives a negative difference, which the maximum with 0
// discards.
Periodo periodo(const QList<PagamentoRecebido>& pagamentos, const QList<QDate>& abertos, const QDate& hoje, int dias)
{
    Periodo p;
    const QDate inicio = hoje.addDays(-dias);
    for (const auto& pg : pagamentos) {
        if (!pg.recebimento.isValid() || pg.recebimento < inicio || pg.recebimento > hoje) continue;
        p.temPagamentos = true;
        p.total += pg.valor;
        if (pg.vencimento.isValid()) p.atraso = std::max<int>(p.atraso, pg.vencimento.daysTo(pg.recebimento));
    }
    // Open instalments are not limited to the period: one due 200 days ago gives a delay of at
    // least 200 in the half year as well. They do not set temPagamentos, so without any payment
    // their delay is not used.
    for (const QDate& v : abertos)
        if (v.isValid() && v < hoje) p.atraso = std::max<int>(p.atraso, v.daysTo(hoje));
    return p;
}

// Each bound belongs to the better class: 30 days is still "A" and 31 is "B". Above 360 days the
// class is empty.
QString classeAno(int atraso)
{
    if (atraso <= 30) return QStringLiteral("A");
    if (atraso <= 60) return QStringLiteral("B");
    if (atraso <= 90) return QStringLiteral("C");
    if (atraso <= 180) return QStringLiteral("D");
    if (atraso <= 360) return QStringLiteral("O");
    return {};
}

// The limit and class of the half year; limiteO caps the "O" class (the year's fallback ends at 360 days).
void limite(AnaliseCredito& a, Currency total, int atraso, bool ateTrezentosESessenta)
{
    // With 500 received and a delay of 45 days the limit is 1000, class "B". From 91 to 180 days
    // it is a fixed 100, whatever was received. Class "O" uses a.metade, so that field must be
    // filled before this call.
    if (atraso <= 30) { a.limite = total * 3; a.classe6 = QStringLiteral("A"); }
    else if (atraso <= 60) { a.limite = total * 2; a.classe6 = QStringLiteral("B"); }
    else if (atraso <= 90) { a.limite = total; a.classe6 = QStringLiteral("C"); }
    else if (atraso <= 180) { a.limite = Currency::fromInt(100); a.classe6 = QStringLiteral("D"); }
    else if (!ateTrezentosESessenta || atraso <= 360) { a.limite = a.metade; a.classe6 = QStringLiteral("O"); }
    else { a.limite = Currency(); a.classe6.clear(); }
}

}  // namespace

QString AnaliseCredito::Situacao() const
{
    // Gives texts such as 1000(B); class "D" alone gets the suffix, as in 100(D) ENT.
    return inteiro(limite) + QLatin1Char('(') + classe6
        + (classe6.trimmed() == QLatin1String("D") ? QStringLiteral(") ENT") : QStringLiteral(")"));
}

QString AnaliseCredito::Informacao() const
{
    return formatado(total12) + QStringLiteral(" (") + classe12 + QStringLiteral(") ") + inteiro(metade);
}

QString AnaliseCredito::TextoLimite() const { return QStringLiteral("Limite Compra : ") + formatado(limite); }
QString AnaliseCredito::TextoSituacao() const { return QStringLiteral("Situação : ") + Situacao(); }
QString AnaliseCredito::TextoInformacao() const { return QStringLiteral("informação : ") + Informacao(); }

AnaliseCredito CalculaAnaliseCredito(const QList<PagamentoRecebido>& pagamentos, const QList<QDate>& vencimentosAbertos,
                                     const QDate& hoje)
{
    AnaliseCredito a;
    const Periodo ano = periodo(pagamentos, vencimentosAbertos, hoje, 365);
    if (ano.temPagamentos) {
        a.total12 = ano.total;
        a.atraso12 = ano.atraso;
        // Half of the year's total in whole units: 1200 received gives 600.
        a.metade = (ano.total * 6 / 12).roundABNT(0);
        a.classe12 = classeAno(ano.atraso);
    }
    const Periodo meio = periodo(pagamentos, vencimentosAbertos, hoje, 180);
    if (meio.temPagamentos) {
        a.total6 = meio.total;
        a.atraso6 = meio.atraso;
        // With false, class "O" has no upper bound, so a delay of 400 days still gives half of the
        // year's total. The year's fallback below passes true, and the same delay gives a zero
        // limit and no class.
        limite(a, meio.total, meio.atraso, false);
    } else if (ano.temPagamentos) {
        a.total6 = ano.total;
        a.atraso6 = ano.atraso;
        limite(a, ano.total, ano.atraso, true);
    }
    return a;
}

AnaliseCredito AnalisaCredito(int codigoCliente, const QDate& hoje, QSqlDatabase db)
{
    QList<PagamentoRecebido> pagamentos;
    // One reading of 365 days serves both periods, since the half year lies within it.
    for (const QVariantMap& l :
         LerLinhas({QStringLiteral("SELECT valor_recebido, data_recebimento, vencimento FROM receber "
                                   "WHERE codigo_cliente = :CodCli AND data_recebimento BETWEEN :dInicio AND :dHoje "
                                   "AND recebido = :sS ORDER BY data_recebimento"),
                    {{QStringLiteral(":CodCli"), codigoCliente}, {QStringLiteral(":dInicio"), hoje.addDays(-365)},
                     {QStringLiteral(":dHoje"), hoje}, {QStringLiteral(":sS"), QStringLiteral("S")}}},
                   db))
        pagamentos.append({Currency::fromString(l.value(QStringLiteral("valor_recebido")).toString()),
                           l.value(QStringLiteral("data_recebimento")).toDate(), l.value(QStringLiteral("vencimento")).toDate()});
    QList<QDate> abertos;
    // A null recebido counts as not received. An instalment due today is not overdue yet and stays
    // out.
    for (const QVariantMap& l :
         LerLinhas({QStringLiteral("SELECT vencimento FROM receber WHERE codigo_cliente = :CodCli "
                                   "AND COALESCE(recebido, 'N') <> 'S' AND vencimento < :dHoje"),
                    {{QStringLiteral(":CodCli"), codigoCliente}, {QStringLiteral(":dHoje"), hoje}}},
                   db))
        abertos.append(l.value(QStringLiteral("vencimento")).toDate());
    return CalculaAnaliseCredito(pagamentos, abertos, hoje);
}

bool ClienteExiste(int codigoCliente, QSqlDatabase db)
{
    return funcoes::ValorSQL(QStringLiteral("select codigo from clientes where codigo = :nCod"),
                             {{QStringLiteral(":nCod"), codigoCliente}}, db)
        .isValid();
}

void ConfirmaAnaliseCredito(int codigoCliente, const AnaliseCredito& analise, const QDate& hoje, QSqlDatabase db)
{
    // RETURNING yields a value only when a row was updated, so one statement both writes and tells
    // whether the customer exists.
    const QVariant r = funcoes::ValorSQL(
        QStringLiteral("UPDATE clientes SET limite = :pLIM, situacao = :pSIT, informacao = :pINF, data = :pDATA "
                       "WHERE codigo = :pCOD RETURNING codigo"),
        {{QStringLiteral(":pLIM"), analise.limite.toString(2)}, {QStringLiteral(":pSIT"), analise.Situacao()},
         {QStringLiteral(":pINF"), analise.Informacao()}, {QStringLiteral(":pDATA"), hoje},
         {QStringLiteral(":pCOD"), codigoCliente}},
        db);
    if (!r.isValid()) throw Exception(QStringLiteral("Cliente não encontrado !"));
}

}  // namespace registries
