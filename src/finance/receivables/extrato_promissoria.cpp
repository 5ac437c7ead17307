/*
 * Reads one receivable and turns it into the printer writes of a statement slip followed by its
 * promissory note. LerExtratoReceber fills DadosExtratoReceber from the database;
 * ExtratoPromissoria works from that value and the company's data alone, with no query of its own.
 * The optional parts depend on what was filled in: the address prints when it is set, the product
 * block when there are items. The small helpers fit the text to a width before LinhaComprovante
 * makes a line of it.
 */
#include "finance/receivables/extrato_promissoria.h"

#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QSqlQuery>

namespace ContasReceber {

namespace {

using UFuncoesCaixa::LinhaComprovante;
// The paper's width in columns. The item rows below use literal widths chosen to fit it, so
// changing this value means changing them as well.
constexpr int kLarguraPromissoria = 48;

// n is the width of the text field, the whole line by default. The slip passes less for short
// entries: "Data: 05/03/2024" takes 16 of its 20 columns, and "Lancamento: " takes 12 of 25,
// leaving 13 for the number.
QByteArray esqPromissoria(const QString& t, int n = kLarguraPromissoria)
{
    return LinhaComprovante(funcoes::TextoAEsquerda(t, n));
}
QByteArray ctrPromissoria(const QString& t) { return LinhaComprovante(funcoes::TextoAoCentro(t, kLarguraPromissoria)); }
QByteArray tracosPromissoria(int n) { return LinhaComprovante(funcoes::Replicate(QStringLiteral("-"), n)); }
QString dataPromissoria(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Due date and amount in 12 + 4 + 16 = 32 columns. The statement and the note both print this
// line, so the two halves of the paper show the same values.
QByteArray linhaVencimento(const DadosExtratoReceber& d)
{
    return LinhaComprovante(funcoes::TextoAEsquerda(dataPromissoria(d.vencimento), 12) + QStringLiteral("--->") +
                            funcoes::TextoADireita(UFuncoesCaixa::FormataValor(d.valor), 16));
}

// A NULL amount becomes a default Currency. Other values are converted through their text, which
// keeps the exact decimals delivered by the high precision policy of the queries.
Currency moedaPromissoria(const QVariant& v) { return v.isNull() ? Currency() : Currency::fromString(v.toString()); }

}  // namespace

// The order of the writes is the order on paper: heading, customer, products, due line, then the
// note with its signature block. The list starts with what InicioComprovante returns for the
// configured printer, and further lines are appended to it.
UFuncoesCaixa::Escritas ExtratoPromissoria(const UFuncoesCaixa::ConfigComprovante& cfg, const EmpresaExtrato& e,
                                           const DadosExtratoReceber& d, bool cortarPapel)
{
    auto r = UFuncoesCaixa::InicioComprovante(cfg);
    const QByteArray vazia = LinhaComprovante(QString());
    r.push_back(ctrPromissoria(QStringLiteral("Sem Valor Fiscal")));
    r.push_back(vazia);
    r.push_back(tracosPromissoria(46));
    r.push_back(vazia);
    r.push_back(ctrPromissoria(e.empresa.nomeFantasia));
    r.push_back(ctrPromissoria(e.empresa.logradouro + u',' + e.empresa.numero));
    r.push_back(ctrPromissoria(e.empresa.telefone));
    r.push_back(vazia);
    r.push_back(esqPromissoria(QStringLiteral("Data: ") + dataPromissoria(d.emissao), 20));
    r.push_back(vazia);
    r.push_back(esqPromissoria(QStringLiteral("Lancamento: ") + QString::number(d.lancamento), 25));
    r.push_back(vazia);
    r.push_back(esqPromissoria(QStringLiteral("Cliente: ") + QString::number(d.codigoCliente) + QStringLiteral(" - ") +
                               d.nomeCliente.trimmed()));
    if (const auto& a = d.endereco) {
        r.push_back(esqPromissoria(QStringLiteral("Endereco: ")));
        r.push_back(esqPromissoria(a->endereco));
        r.push_back(esqPromissoria(QStringLiteral("Bairro/N.: ") + a->bairro + u'/' + a->numero));
        r.push_back(esqPromissoria(QStringLiteral("Cidade/UF: ") + a->cidade + u'/' + a->uf));
        r.push_back(esqPromissoria(QStringLiteral("Cep: ") + a->cep + QStringLiteral(" Telefone: ") + a->telefone));
    }
    // A receivable without items skips the heading and rules as well, so no empty "Produtos" block
    // is printed.
    if (!d.itens.empty()) {
        r.push_back(tracosPromissoria(kLarguraPromissoria));
        r.push_back(ctrPromissoria(QStringLiteral("Produtos")));
        r.push_back(tracosPromissoria(kLarguraPromissoria));
        for (const auto& i : d.itens) {
            // The first row of an item is code and name, 13 + 3 + 32 = 48 columns, exactly the
            // paper's width.
            r.push_back(LinhaComprovante(funcoes::TextoAEsquerda(i.codigo, 13) + QStringLiteral(" - ") +
                                         funcoes::TextoAEsquerda(i.nome.trimmed(), 32)));
            // The second row is unit value, quantity and total, 14 + 3 + 10 + 3 + 14 = 44 columns.
            // The total is the stored one; it is not multiplied again here, so it can carry a
            // discount or rounding of the sale.
            r.push_back(LinhaComprovante(funcoes::TextoADireita(UFuncoesCaixa::FormataValor(i.valorUn), 14) +
                                         QStringLiteral(" x ") +
                                         funcoes::TextoADireita(i.qtd.toShortString(u','), 10) + QStringLiteral(" = ") +
                                         funcoes::TextoADireita(UFuncoesCaixa::FormataValor(i.valorTotal), 14)));
        }
    }
    r.push_back(vazia);
    r.push_back(linhaVencimento(d));
    // With cortarPapel the command that ends the document is also sent here, between statement and
    // note, so that the two can be separated. The length 2 is given because these are raw bytes
    // for the printer, not text.
    if (cortarPapel) r.push_back(QByteArray("\x1B\x6D", 2));
    r.push_back(vazia);
    r.push_back(ctrPromissoria(QStringLiteral("Nota promissoria - Emissao: ") + dataPromissoria(d.emissao)));
    r.push_back(vazia);
    for (const QString& l : {QStringLiteral("Pagarei por esta unica via de  notA PROMISSORIA"),
                             QStringLiteral("a: ") + e.empresa.nomeFantasia + u',',
                             QStringLiteral("CGC: ") + e.cnpj + QStringLiteral(", ou a sua ordem os"),
                             QStringLiteral("valores acima imencionados, nos respectivos"),
                             QStringLiteral("vencimentos em moeda corrente deste pais sob"),
                             QStringLiteral("as penas cabiveis pela lei vigente.")})
        r.push_back(esqPromissoria(l));
    r.push_back(tracosPromissoria(kLarguraPromissoria));
    r.push_back(linhaVencimento(d));
    r.push_back(tracosPromissoria(kLarguraPromissoria));
    r.push_back(vazia);
    r.push_back(vazia);
    r.push_back(ctrPromissoria(funcoes::Replicate(QStringLiteral("-"), 38)));
    r.push_back(LinhaComprovante(QStringLiteral("     assinatura")));
    r.push_back(LinhaComprovante(QStringLiteral("     ") + d.nomeCliente));
    r.push_back(LinhaComprovante(QStringLiteral("     CPF: ") + d.cpf));
    r.push_back(tracosPromissoria(kLarguraPromissoria));
    // Nine blank lines feed the paper past the signature block before the closing command.
    for (int i = 0; i < 9; ++i) r.push_back(vazia);
    r.push_back(QByteArray("\x1B\x6D", 2));
    return r;
}

// The LEFT JOIN keeps a receivable whose customer is not registered: the name comes from receber
// itself, while CPF and address fields are then empty strings.
std::optional<DadosExtratoReceber> LerExtratoReceber(QSqlDatabase db, int lancamento, bool comEndereco)
{
    QSqlQuery q(db);
    // Numeric columns are asked for at high precision, so amounts and quantities are not rounded
    // through a double on their way to Currency and Decimal.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT r.lancamento, r.codigo_cliente, r.nome_cliente, r.emissao, r.vencimento, "
                                    "r.valor, r.documento, c.cpf, c.endereco, c.bairro, c.numero, c.nome_cidade, "
                                    "c.nome_estado, c.cep, c.telefone FROM receber r LEFT JOIN clientes c ON c.codigo "
                                    "= r.codigo_cliente WHERE r.lancamento = :pLanc"),
                     {{QStringLiteral(":pLanc"), lancamento}});
    if (!q.next()) return std::nullopt;
    DadosExtratoReceber d;
    d.lancamento = q.value(0).toInt();
    d.codigoCliente = q.value(1).toInt();
    d.nomeCliente = q.value(2).toString();
    d.emissao = q.value(3).toDate();
    d.vencimento = q.value(4).toDate();
    d.valor = moedaPromissoria(q.value(5));
    d.cpf = q.value(7).toString();
    if (comEndereco)
        d.endereco = EnderecoExtrato{q.value(8).toString(),  q.value(9).toString(),  q.value(10).toString(),
                                     q.value(11).toString(), q.value(12).toString(), q.value(13).toString(),
                                     q.value(14).toString()};
    // documento holds the number of the sale. When it is NULL there is no sale to look up and
    // itens stays empty.
    if (!q.value(6).isNull()) {
        QSqlQuery i(db);
        i.setNumericalPrecisionPolicy(QSql::HighPrecision);
        funcoes::Executa(i,
                         QStringLiteral("SELECT codigo_produto, nome_produto, valor_un, qtd, valor_total FROM vendas2 "
                                        "WHERE numero = :nNum ORDER BY pk"),
                         {{QStringLiteral(":nNum"), q.value(6).toInt()}});
        // The values follow the order of ItemExtrato, where both amounts come before the quantity,
        // and not the order of the SELECT: column 4 is therefore read before column 3.
        while (i.next())
            d.itens.push_back({i.value(0).toString(), i.value(1).toString(), moedaPromissoria(i.value(2)),
                               moedaPromissoria(i.value(4)), Decimal::fromString(i.value(3).toString())});
    }
    return d;
}

}  // namespace ContasReceber
