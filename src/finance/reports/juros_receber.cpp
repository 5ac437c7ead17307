/*
 * Recomputes money columns of rows a report has already read. Both routines that fill columns copy
 * each row, overwrite the computed cells by column index and put a new rowset with the same fields
 * in place of the one read. Columns are found by name, and when the target columns are missing the
 * rowset stays as it was read. Days count from the date hojeDaExecucao gives.
 */
#include "juros_receber.h"
#include "declaracoes_financeiro.h"

#include "cash/contas/juros.h"
#include "shell/estacao.h"

namespace relatorios_financeiro {

namespace {

QVariant decimalJurosReceber(Currency c) { return QVariant::fromValue(Decimal::fromCurrency(c)); }

}  // namespace

QDate hojeDaExecucao(const relatorios::Execucao& e)
{
    return e.valores.hoje.isValid() ? e.valores.hoje : QDate::currentDate();
}

void atualizarValoresReceber(relatorios::Execucao& e, QSqlDatabase db)
{
    if (e.vazio()) return;
    const report::VisaoDados& lidos = *e.dados.front();
    const int iAtual = lidos.indice(QStringLiteral("valor_atual"));
    if (iAtual < 0) return;
    const int iDias = lidos.indice(QStringLiteral("dias_atraso")), iValor = lidos.indice(QStringLiteral("valor")),
              iVenc = lidos.indice(QStringLiteral("vencimento")), iParc = lidos.indice(QStringLiteral("data_parc")),
              iResto = lidos.indice(QStringLiteral("tmp_valor2"));
    const Financeiro::RegraJuros regra = Financeiro::RegraJuros::Ler(db, funcoes::NumeroEstacao());
    // Taken once before the loop, so a run that crosses midnight still counts each row from the
    // same day.
    const QDate hoje = hojeDaExecucao(e);
    auto atualizados = std::make_shared<report::VisaoDados>(lidos.campos());
    for (int i = 0; i < lidos.quantidade(); ++i) {
        QVector<QVariant> linha = lidos.linha(i);
        Financeiro::FigurasTitulo t;
        t.valor = MoedaFinanceiro(linha[iValor]);
        t.vencimento = linha[iVenc].toDate();
        if (iParc >= 0 && linha[iParc].toDate().isValid()) t.dataParc = linha[iParc].toDate();
        if (iResto >= 0) t.tmpValor2 = MoedaFinanceiro(linha[iResto]);
        linha[iAtual] = decimalJurosReceber(Financeiro::CalculaValorAtual(regra, t, hoje).valor);
        // With today on 15 March, a title due on the 10th gets 5 and one due on the 20th gets -5;
        // without a due date the cell keeps what was read.
        if (iDias >= 0 && t.vencimento.isValid()) linha[iDias] = static_cast<int>(t.vencimento.daysTo(hoje));
        atualizados->adicionar(std::move(linha));
    }
    // Replaced only after the loop, because lidos refers to the old rowset, which this assignment
    // may release.
    e.dados.front() = atualizados;
}

void jurosDiariosReceber(relatorios::Execucao& e, QSqlDatabase)
{
    const Decimal juros = relatorios::numeroDoFiltro(e.valores.valores.value(QStringLiteral("juros")));
    const QDate hoje = hojeDaExecucao(e);
    for (auto& dados : e.dados) {
        if (!dados) continue;
        const int iJuros = dados->indice(QStringLiteral("valor_juros")), iTotal = dados->indice(QStringLiteral("valor_com_juros"));
        if (iJuros < 0 && iTotal < 0) continue;
        const int iValor = dados->indice(QStringLiteral("valor")), iVenc = dados->indice(QStringLiteral("vencimento"));
        auto calculados = std::make_shared<report::VisaoDados>(dados->campos());
        for (int i = 0; i < dados->quantidade(); ++i) {
            QVector<QVariant> linha = dados->linha(i);
            const Currency valor = MoedaFinanceiro(linha[iValor]);
            const int dias = Financeiro::DiasAtraso(linha[iVenc].toDate(), hoje);
            const Currency total = Financeiro::ValorComJurosDiarios(valor, juros, dias);
            // Interest is total minus value, so the two always add up to the total: 300,00 at 3 a
            // month, 10 days late, gives 303,00 and 3,00.
            if (iJuros >= 0) linha[iJuros] = decimalJurosReceber(total - valor);
            if (iTotal >= 0) linha[iTotal] = decimalJurosReceber(total);
            calculados->adicionar(std::move(linha));
        }
        dados = calculados;
    }
}

}  // namespace relatorios_financeiro
