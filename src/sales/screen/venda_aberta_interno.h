/*
 * Converts an open sale's item between its in-memory form and its table row, and holds the small
 * SQL and date helpers used around that. Writing goes through ValoresItemAberto, whose values must
 * match kColunasItemAberto position by position; reading goes through LerItemAberto, which expects
 * the row's pk first and then the same columns in the same order. Empty text and zero integers
 * travel as NULL and come back as empty and 0. Q runs the statements with parameters numbered from
 * $1, the numbering Marcadores produces.
 */
#pragma once
// Helpers the open sale's files share (venda_aberta*.cpp); private to this folder.

#include "sales/screen/venda_aberta.h"

#include "platform/pg/pgdireto.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

namespace TelaVenda::aberta {


using pgdireto::Valor;
using UFuncoesGerais::ProdutoVenda;

// The item columns the screen writes, in the order of ValoresItemAberto.
inline const QString kColunasItemAberto = QStringLiteral(
    "codigo_produto, codigo_string, nome_produto, un, valor_un, qtd, valor_total, custo_un, aliquota, grade, lote, "
    "desconto, desconto_porc, ncm, cst_icms, cst_pis, cst_cofins, cst_ipi, codigo_cfop, cfop, pis, cofins, icms, "
    "valor_icms, tipo, ml, num_item, rateio_desconto, fp, qtd_comprimidos, valor_fp, valor_datasus, "
    "comissao_tabela_preco, nome_tabela_preco, descricao_completa_linha, numero_condicional1, pk_condicional2, "
    "pk_orcamentos2, numero_orcamentos1, puxou_orcamento, historico, numero_os1, pk_os2, comprimento, "
    "qtd_comprimento, qtd_prescrita, puxou_condicional, autorizacao, valor_paciente");
// Must equal both the number of names in kColunasItemAberto and the number of values
// ValoresItemAberto returns. The INSERT takes its placeholders $1 to $49 from it and the UPDATE
// puts the row's pk at $50, so a new column has to be added in all of these places together.
constexpr int kNumColunasItemAberto = 49;

// An empty string and a NULL column are the same thing here: TxtAberto turns the NULL back into an
// empty string.
inline Valor TextoOuNulo(const QString& s) { return s.isEmpty() ? Valor() : Valor(s); }
// Zero stands for "no reference": it is stored as NULL, and reading the NULL back as text and
// converting it gives 0 again.
inline Valor InteiroOuNulo(qint64 n) { return n == 0 ? Valor() : Valor(QString::number(n)); }
inline Valor DecAberto(Decimal d) { return d.toShortString(); }
inline Valor MoedaAberta(Currency c) { return c.toString(4); }
inline QString SimNao(bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); }
inline QString TxtAberto(const Valor& v) { return v ? *v : QString(); }
inline Decimal DecLido(const Valor& v) { return v ? Decimal::fromString(*v) : Decimal(); }
inline Currency MoedaLida(const Valor& v) { return v ? Currency::fromString(*v) : Currency(); }
// Accepts the S that SimNao writes as well as the t or true of a boolean column, in either case
// and with spaces around it. NULL and anything else read as false.
inline bool SimLido(const Valor& v)
{
    const QString s = TxtAberto(v).trimmed().toUpper();
    return s == QLatin1String("S") || s == QLatin1String("T") || s == QLatin1String("TRUE");
}

// The order of this list is the contract with the column list; a swapped pair would store a value
// under its neighbour's column. Texts with a left() are cut before they are sent, for example a
// name of 120 characters is stored as its first 100, while the item in memory keeps the whole
// text.
inline std::vector<Valor> ValoresItemAberto(const ItemAberto& it)
{
    const LinhaItem& l = it.linha;
    return {InteiroOuNulo(it.codigoProduto),
            TextoOuNulo(it.codigoString),
            TextoOuNulo(it.nome.left(100)),
            TextoOuNulo(it.un.left(4)),
            DecAberto(l.valorUn),
            DecAberto(l.qtd),
            MoedaAberta(l.valorTotal),
            DecAberto(it.custoUn),
            TextoOuNulo(it.aliquota.left(2)),
            SimNao(it.grade),
            SimNao(it.lote),
            MoedaAberta(l.desconto),
            DecAberto(l.descontoPorc),
            TextoOuNulo(it.ncm),
            TextoOuNulo(it.cstIcms),
            TextoOuNulo(it.cstPis),
            TextoOuNulo(it.cstCofins),
            TextoOuNulo(it.cstIpi),
            InteiroOuNulo(it.codigoCfop),
            TextoOuNulo(it.cfop),
            DecAberto(it.pis),
            DecAberto(it.cofins),
            DecAberto(it.icms),
            MoedaAberta(it.valorIcms),
            TextoOuNulo(it.tipo.left(1)),
            DecAberto(it.ml),
            InteiroOuNulo(l.numItem),
            it.rateioDesconto ? QStringLiteral("true") : QStringLiteral("false"),
            TextoOuNulo(it.fp ? QStringLiteral("S") : QString()),
            DecAberto(it.qtdComprimidos),
            MoedaAberta(it.valorFp),
            MoedaAberta(it.valorDatasus),
            MoedaAberta(it.comissaoTabelaPreco),
            TextoOuNulo(it.nomeTabelaPreco),
            TextoOuNulo(it.descricaoCompleta.left(1000)),
            InteiroOuNulo(it.numeroCondicional1),
            InteiroOuNulo(it.pkCondicional2),
            InteiroOuNulo(it.pkOrcamentos2),
            InteiroOuNulo(it.numeroOrcamentos1),
            it.puxouOrcamento ? QStringLiteral("true") : QStringLiteral("false"),
            TextoOuNulo(it.historico.left(250)),
            InteiroOuNulo(it.numeroOs1),
            InteiroOuNulo(it.pkOs2),
            DecAberto(it.comprimento),
            DecAberto(it.qtdComprimento),
            DecAberto(it.qtdPrescrita),
            it.puxouCondicional ? QStringLiteral("true") : QStringLiteral("false"),
            TextoOuNulo(it.autorizacao.left(30)),
            MoedaAberta(it.valorPaciente)};
}

// Reads by position with a running index, so the query behind it must select pk and then the 49
// item columns, 50 values in all. The vector's length is not checked here.
inline ItemAberto LerItemAberto(const std::vector<Valor>& l)
{
    ItemAberto it;
    int i = 0;
    it.pk = TxtAberto(l[i++]).toInt();
    it.codigoProduto = TxtAberto(l[i++]).toLongLong();
    it.codigoString = TxtAberto(l[i++]);
    it.nome = TxtAberto(l[i++]);
    it.un = TxtAberto(l[i++]);
    it.linha.valorUn = DecLido(l[i++]);
    it.linha.qtd = DecLido(l[i++]);
    it.linha.valorTotal = MoedaLida(l[i++]);
    it.custoUn = DecLido(l[i++]);
    it.aliquota = TxtAberto(l[i++]);
    it.grade = SimLido(l[i++]);
    it.lote = SimLido(l[i++]);
    it.linha.desconto = MoedaLida(l[i++]);
    it.linha.descontoPorc = DecLido(l[i++]);
    it.ncm = TxtAberto(l[i++]);
    it.cstIcms = TxtAberto(l[i++]);
    it.cstPis = TxtAberto(l[i++]);
    it.cstCofins = TxtAberto(l[i++]);
    it.cstIpi = TxtAberto(l[i++]);
    it.codigoCfop = TxtAberto(l[i++]).toInt();
    it.cfop = TxtAberto(l[i++]);
    it.pis = DecLido(l[i++]);
    it.cofins = DecLido(l[i++]);
    it.icms = DecLido(l[i++]);
    it.valorIcms = MoedaLida(l[i++]);
    it.tipo = TxtAberto(l[i++]);
    it.ml = DecLido(l[i++]);
    it.linha.numItem = TxtAberto(l[i++]).toInt();
    // A NULL counts as true for this flag, unlike the other flags, where SimLido makes it false.
    // The index advances on its own line because the same value is looked at twice.
    it.rateioDesconto = !l[i] || SimLido(l[i]);
    ++i;
    it.fp = SimLido(l[i++]);
    it.qtdComprimidos = DecLido(l[i++]);
    it.valorFp = MoedaLida(l[i++]);
    it.valorDatasus = MoedaLida(l[i++]);
    it.comissaoTabelaPreco = MoedaLida(l[i++]);
    it.nomeTabelaPreco = TxtAberto(l[i++]);
    it.descricaoCompleta = TxtAberto(l[i++]);
    it.numeroCondicional1 = TxtAberto(l[i++]).toInt();
    it.pkCondicional2 = TxtAberto(l[i++]).toInt();
    it.pkOrcamentos2 = TxtAberto(l[i++]).toInt();
    it.numeroOrcamentos1 = TxtAberto(l[i++]).toInt();
    it.puxouOrcamento = SimLido(l[i++]);
    it.historico = TxtAberto(l[i++]);
    it.numeroOs1 = TxtAberto(l[i++]).toInt();
    it.pkOs2 = TxtAberto(l[i++]).toInt();
    it.comprimento = DecLido(l[i++]);
    it.qtdComprimento = DecLido(l[i++]);
    it.qtdPrescrita = DecLido(l[i++]);
    it.puxouCondicional = SimLido(l[i++]);
    it.autorizacao = TxtAberto(l[i++]);
    it.valorPaciente = MoedaLida(l[i++]);
    return it;
}

// Placeholders for n parameters starting at number de: Marcadores(1, 3) gives "$1, $2, $3", and n
// = 0 gives an empty string.
inline QString Marcadores(int de, int n)
{
    QStringList r;
    for (int i = 0; i < n; ++i) r << QStringLiteral("$%1").arg(de + i);
    return r.join(QStringLiteral(", "));
}

inline pgdireto::Resultado Q(QSqlDatabase db, const QString& sql, const std::vector<Valor>& p = {})
{
    return pgdireto::ExecutaPreparado(db, sql, p);
}

// Both ends are included: with a window from the 1st to the 10th, the 10th is still inside and the
// 11th is not.
inline bool DentroDaPromocao(const ProdutoVenda& p, const QDate& hoje)
{
    // An empty start sets no lower limit; an empty end closes the window.
    if (!p.fimPromocao.isValid()) return false;
    if (p.inicioPromocao.isValid() && hoje < p.inicioPromocao) return false;
    return hoje <= p.fimPromocao;
}


}  // namespace TelaVenda::aberta
