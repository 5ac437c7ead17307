/*
 * Reads a customer's open titles from receber and works the cashier's marks on them in memory:
 * blank, 'T' for the whole current value, 'P' for the part held in parcial. LerTitulos comes first
 * and leaves atual unfilled; CalculaTitulos must follow, because the marking and the totals
 * compare against atual.valor. The functions share no state beyond the vector passed in, so after
 * a change of marks the caller runs TotalizaContas again. The rest are look-ups by code or number,
 * and the emptying of the station's work tables, the one write to the database here.
 */
#include "cash/recebimento/conta.h"

#include "cash/contexto_caixa.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace RecebimentoConta {

namespace {


const QString kValorBaixarInvalido = QStringLiteral("Valor Baixar inválido !");

}  // namespace

// The order of the rows matters beyond display: BaixarValor spends an amount in this order and the
// running debt follows it. The closing lancamento breaks ties, so titles with the same due date,
// document and abc keep one fixed order between readings.
std::vector<Titulo> LerTitulos(QSqlDatabase db, int codigoCliente)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Keeps numeric columns from passing through a double, which could shift a cent before Moeda
    // converts them.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT lancamento, documento_vendas, abc, valor, vencimento, data_parc, "
                                    "COALESCE(tmp_valor2, 0), COALESCE(valor_t_parc, 0), emissao, numero_protocolo, "
                                    "documento FROM receber WHERE (codigo_cliente = :pCod) AND (recebido = 'N') ORDER BY "
                                    "vencimento, documento, abc, lancamento"),
                     {{QStringLiteral(":pCod"), codigoCliente}});
    std::vector<Titulo> r;
    while (q.next()) {
        Titulo t;
        t.lancamento = q.value(0).toInt();
        t.documento = q.value(1).toInt();
        t.abc = q.value(2).toString();
        t.figuras.valor = UFuncoesCaixa::Moeda(q.value(3));
        t.figuras.vencimento = q.value(4).toDate();
        if (!q.value(5).isNull()) t.figuras.dataParc = q.value(5).toDate();
        t.figuras.tmpValor2 = UFuncoesCaixa::Moeda(q.value(6));
        t.valorTParc = UFuncoesCaixa::Moeda(q.value(7));
        t.emissao = q.value(8).toDate();
        t.numeroProtocolo = q.value(9).toString();
        t.documentoLanc = q.value(10).toInt();
        r.push_back(std::move(t));
    }
    return r;
}

void CalculaTitulos(std::vector<Titulo>& titulos, const Financeiro::RegraJuros& regra, const QDate& hoje,
                    bool calcularJuros)
{
    for (auto& t : titulos) {
        t.marca = u' ';
        t.parcial = Currency();
        t.novoVencimento.reset();
        t.atual = Financeiro::CalculaValorAtual(regra, t.figuras, hoje, calcularJuros);
    }
    // Must come after the loop, since the running sums add the atual values just computed.
    TotalizaDebitoAcumulado(titulos);
}

Totais TotalizaContas(const std::vector<Titulo>& titulos)
{
    Totais s;
    for (const auto& t : titulos) {
        Currency recebido;
        if (t.marca == u'T') {
            s.recebido += t.atual.valor;
            recebido = t.atual.valor;
        } else if (t.marca == u'P') {
            s.aReceber += t.atual.valor - t.parcial;
            s.recebido += t.parcial;
            recebido = t.parcial;
        } else {
            s.aReceber += t.atual.valor;
        }
        if (recebido > Currency() && t.atual.juros > Currency())
            s.valorJuros += recebido >= t.atual.juros ? t.atual.juros : recebido;
    }
    return s;
}

void TotalizaDebitoAcumulado(std::vector<Titulo>& titulos)
{
    Currency nominal, atual;
    for (auto& t : titulos) {
        nominal += t.figuras.valor;
        atual += t.atual.valor;
        t.debitoAcumulado = nominal;
        t.debitoAcumuladoJuros = atual;
    }
}

void BaixarTotal(Titulo& t) { t.marca = u'T'; }

void EstornarBaixa(Titulo& t)
{
    t.marca = u' ';
    t.parcial = Currency();
    t.novoVencimento.reset();
}

// A title marked 'P' goes to blank, not to 'T', and its part is zeroed with the mark.
void AlternarBaixa(Titulo& t)
{
    if (t.marca != u' ') {
        t.marca = u' ';
        t.parcial = Currency();
    } else {
        t.marca = u'T';
    }
}

Resultado BaixarParcial(std::vector<Titulo>& titulos, size_t indice, Currency valorParcial,
                        const std::optional<QDate>& novoVencimento)
{
    if (indice >= titulos.size()) return {};
    if (valorParcial <= Currency()) return {QStringLiteral("Valor Parcial inválido !")};
    Titulo& t = titulos[indice];
    // Strictly below the current value: an equal amount settles the title and so takes the
    // spreading path. A missing or invalid new due date leaves the title's earlier one as it was.
    if (valorParcial < t.atual.valor) {
        t.marca = u'P';
        t.parcial = valorParcial;
        if (novoVencimento && novoVencimento->isValid()) t.novoVencimento = novoVencimento;
        return {};
    }
    // The spread starts at the first title, not at indice. With titles of 50.00, 80.00 and 100.00,
    // typing 120.00 on the second marks the first 'T' and the second 'P' for 70.00. espalhou stays
    // false when BaixarValor refuses.
    Resultado r = BaixarValor(titulos, valorParcial);
    r.espalhou = r.ok();
    return r;
}

Resultado BaixarValor(std::vector<Titulo>& titulos, std::optional<Currency> valor)
{
    if (!valor) return {QStringLiteral("Valor Baixar não informado !")};
    const Currency total = TotalizaContas(titulos).aReceber;
    Currency resto = valor->roundTo(2);
    // Checked before any mark changes, so a refusal leaves the list intact. Both sides are rounded
    // to cents, so that a fraction of a cent in the summed values does not refuse the exact total.
    if (resto <= Currency() || resto > total.roundTo(2)) return {kValorBaixarInvalido};
    for (auto& t : titulos) {
        if (resto <= Currency()) break;
        if (t.marca == u'T') continue;
        if (t.marca == u'P') {
            // A title already paid in part is topped up. At a current value of 80.00 with 30.00
            // marked, a resto of 60.00 spends 50.00, turns the mark to 'T' and carries 10.00 to
            // the next title.
            if (resto + t.parcial >= t.atual.valor) {
                resto -= t.atual.valor - t.parcial;
                t.marca = u'T';
                t.parcial = Currency();
            } else {
                t.parcial += resto;
                resto = Currency();
            }
        } else if (resto >= t.atual.valor) {
            resto -= t.atual.valor;
            t.marca = u'T';
        } else {
            t.marca = u'P';
            t.parcial = resto;
            resto = Currency();
        }
    }
    return {};
}

std::vector<Titulo> TitulosRestantes(const std::vector<Titulo>& titulos)
{
    std::vector<Titulo> r;
    for (const auto& t : titulos) {
        if (t.marca == u'T') continue;
        Titulo x = t;
        if (t.marca == u'P') {
            // The rest is taken from principal and interest together. Nominal 100.00, current
            // 110.00 and a part of 30.00 leave 80.00, which becomes the nominal with no interest;
            // a part of 5.00 leaves 105.00, so the nominal stays 100.00 and the interest is 5.00.
            const Currency resto = t.atual.valor - t.parcial;
            if (resto <= x.figuras.valor) x.figuras.valor = resto;
            x.atual.valor = resto;
            x.atual.juros = resto - x.figuras.valor;
        }
        r.push_back(std::move(x));
    }
    return r;
}

// Copies just the TituloMarcado base of each Titulo; emissao, the protocol number and the running
// debts are cut off on the way.
std::vector<Financeiro::TituloMarcado> Marcados(const std::vector<Titulo>& titulos)
{
    std::vector<Financeiro::TituloMarcado> r;
    for (const auto& t : titulos)
        if (t.marca == u'T' || t.marca == u'P') r.push_back(t);
    return r;
}

std::optional<QString> NomeClienteConta(QSqlDatabase db, int codigo)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT nome, fantasia, pessoa FROM clientes WHERE codigo = :nCod"),
                     {{QStringLiteral(":nCod"), codigo}});
    if (!q.next()) return std::nullopt;
    const QString fantasia = q.value(1).toString().trimmed();
    return q.value(2).toString() == QLatin1String("J") && !fantasia.isEmpty() ? fantasia : q.value(0).toString();
}

std::optional<QString> NomeVendedorConta(QSqlDatabase db, int codigo)
{
    const QVariant nome = funcoes::ValorSQL(QStringLiteral("SELECT nome FROM vendedores WHERE codigo = :nCod"),
                                            {{QStringLiteral(":nCod"), codigo}}, db);
    return nome.isValid() ? std::optional<QString>(nome.toString()) : std::nullopt;
}

Currency CreditoCompraConta(QSqlDatabase db, int codigo)
{
    return UFuncoesCaixa::Moeda(funcoes::ValorSQL(QStringLiteral("SELECT credito_compra FROM clientes WHERE codigo = :wCod"),
                                                  {{QStringLiteral(":wCod"), codigo}}, db));
}

// The fields are told apart by position alone. An unknown code gives an empty list, so check the
// size before indexing.
QStringList EnderecoClienteConta(QSqlDatabase db, int codigo)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT endereco, bairro, nome_cidade, telefone FROM clientes WHERE codigo = :nCod"),
                     {{QStringLiteral(":nCod"), codigo}});
    if (!q.next()) return {};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

void LimparTabelasTrabalho(QSqlDatabase db, int estacao)
{
    if (estacao <= 0) return;
    // the table names come from the station number alone, never from typed text
    for (const char* prefixo : {"tmpcaimov4_", "tmpcaimov5_"}) {
        const QString tabela = QString::fromLatin1(prefixo) + QString::number(estacao);
        if (funcoes::TabelaExisteZeosPG(tabela, db)) funcoes::ExecuteSQL(QStringLiteral("DELETE FROM ") + tabela, db);
    }
}

// The column name comes from the enum and the typed text is bound as a number, so no typed text
// enters the SQL. Text that is not a whole number returns 0 without a query; when several open
// titles match, the first by document, due date and abc decides the customer.
int ClienteDoTitulo(QSqlDatabase db, CampoPesquisa campo, const QString& valor)
{
    const QString coluna = campo == CampoPesquisa::Documento ? QStringLiteral("documento")
                                                             : QStringLiteral("numero_protocolo");
    bool ok = false;
    const qlonglong numero = valor.trimmed().toLongLong(&ok);
    if (!ok) return 0;
    return funcoes::ValorSQL(QStringLiteral("SELECT codigo_cliente FROM receber WHERE (%1 = :pCod) AND (recebido = 'N') "
                                            "ORDER BY documento, vencimento, abc LIMIT 1")
                                 .arg(coluna),
                             {{QStringLiteral(":pCod"), numero}}, db)
        .toInt();
}

}  // namespace RecebimentoConta
