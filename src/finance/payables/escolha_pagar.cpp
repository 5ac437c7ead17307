/*
 * Reads the open payables of one supplier or one document into memory and keeps the user's marks
 * on them. Both openings go through ler, which replaces the whole list, so earlier marks are lost.
 * A row carries 'T' for payment in full, 'P' for a part held in parcial, or a blank. The marking
 * methods change only this list, and Totais works the sums out again from it on each call.
 */
#include "finance/payables/escolha_pagar.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace PagamentoContas {

const QString kSemDebito = QStringLiteral("Cliente não Possui Débito !");
const QString kDocumentoNaoAchado = QStringLiteral("Documento não encontrado ou já foi pago!");
const QString kParcialInvalido = QStringLiteral("Valor Parcial inválido !");
const QString kBaixarInvalido = QStringLiteral("Valor Baixar inválido !");

namespace {

// A null amount counts as zero; the others are converted from their text.
Currency moedaEscolha(const QVariant& v) { return v.isNull() ? Currency() : Currency::fromString(v.toString()); }

}  // namespace

void EscolhaPagar::ler(QSqlDatabase db, const QString& condicao, const QVariant& valor)
{
    QSqlQuery q(db);
    // Set before the query runs, so numeric columns arrive as text and the amounts never pass
    // through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT lancamento, codigo_fornecedor, nome_fornecedor, documento, abc, emissao, "
                                    "vencimento, valor, tmp_valor, codigo_despesa, nome_despesa, historico FROM pagar "
                                    "WHERE %1 = :pCod AND pago = 'N' ORDER BY vencimento, documento, abc, lancamento")
                         .arg(condicao),
                     {{QStringLiteral(":pCod"), valor}});
    // Cleared only after the query has run: if it throws, the former list is still there. When
    // nothing is found the list is already empty as the caller throws.
    contas_.clear();
    while (q.next()) {
        Financeiro::ContaMarcada c;
        c.lancamento = q.value(0).toInt();
        c.codigoFornecedor = q.value(1).toInt();
        c.nomeFornecedor = q.value(2).toString();
        c.documento = q.value(3).toInt();
        c.abc = q.value(4).toString();
        c.emissao = q.value(5).toDate();
        c.vencimento = q.value(6).toDate();
        c.valor = moedaEscolha(q.value(7));
        c.tmpValor = moedaEscolha(q.value(8));
        // Left unset when null, so a payable without an expense differs from one with code 0.
        if (!q.value(9).isNull()) c.codigoDespesa = q.value(9).toInt();
        c.nomeDespesa = q.value(10).toString();
        c.historico = q.value(11).toString();
        contas_.push_back(std::move(c));
    }
}

void EscolhaPagar::AbrirFornecedor(QSqlDatabase db, int codigoFornecedor)
{
    ler(db, QStringLiteral("codigo_fornecedor"), codigoFornecedor);
    if (contas_.empty()) throw EEscolha(kSemDebito);
}

void EscolhaPagar::AbrirDocumento(QSqlDatabase db, int documento)
{
    ler(db, QStringLiteral("documento"), documento);
    if (contas_.empty()) throw EEscolha(kDocumentoNaoAchado);
}

void EscolhaPagar::Alternar(size_t i)
{
    // at() throws std::out_of_range for an index outside the list.
    auto& c = contas_.at(i);
    if (c.Escolhida()) {
        c.marca = u' ';
        c.parcial = Currency();
        c.novoVencimento.reset();
    } else {
        c.marca = u'T';
    }
}

void EscolhaPagar::BaixarTotal(size_t i) { contas_.at(i).marca = u'T'; }

void EscolhaPagar::BaixarParcial(size_t i, Currency valor, std::optional<QDate> novoVencimento)
{
    auto& c = contas_.at(i);
    // The full value is refused too: for a payable of 100.00, 99.99 is accepted and 100.00 has to
    // go through BaixarTotal.
    if (valor <= Currency() || valor >= c.valor) throw EEscolha(kParcialInvalido);
    c.marca = u'P';
    c.parcial = valor;
    // Assigned even when absent, so a second partial without a date drops the earlier one.
    c.novoVencimento = novoVencimento;
}

void EscolhaPagar::BaixarValor(Currency valor)
{
    // Bounded by what is still open, so the loop below always finds room for the whole amount.
    if (valor <= Currency() || valor > Totais().aPagar) throw EEscolha(kBaixarInvalido);
    Currency resto = valor;
    for (auto& c : contas_) {
        if (resto <= Currency()) break;
        if (c.marca == u'T') continue;
        // A row already partly chosen takes only its remainder. With rows of 100, 50 (20 chosen)
        // and 80, an amount of 150 marks the first two 'T', using 100 and 30, and leaves 20 as a
        // partial on the third.
        const Currency aberto = c.marca == u'P' ? c.valor - c.parcial : c.valor;
        if (resto < aberto) {
            // Adds to an earlier partial instead of replacing it: 20 chosen plus 10 left over
            // becomes 30.
            c.parcial = (c.marca == u'P' ? c.parcial : Currency()) + resto;
            c.marca = u'P';
            resto = Currency();
        } else {
            c.marca = u'T';
            resto -= aberto;
        }
    }
}

void EscolhaPagar::LimparMarcas()
{
    for (auto& c : contas_) {
        c.marca = u' ';
        c.parcial = Currency();
        c.novoVencimento.reset();
    }
}

TotaisEscolha EscolhaPagar::Totais() const
{
    // Each row's value is split between the two sums, so together they equal the value of the
    // whole list: 100 with a partial of 30 adds 70 to aPagar and 30 to pago.
    TotaisEscolha t;
    for (const auto& c : contas_) {
        if (c.marca == u'T') {
            t.pago += c.valor;
        } else if (c.marca == u'P') {
            t.aPagar += c.valor - c.parcial;
            t.pago += c.parcial;
        } else {
            t.aPagar += c.valor;
        }
    }
    return t;
}

}  // namespace PagamentoContas
