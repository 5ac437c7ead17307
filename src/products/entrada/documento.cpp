/*
 * Reads and writes a goods receipt: the entrad1 header and its rows of items, instalments, bank
 * payments, grades, batches and weighings. Lists pairing columns with struct fields generate the
 * SQL and drive the reading, so their order is the contract between the two. Detail rows are
 * written through naEntradaAberta or incluiNaEntradaAberta, which lock the header with
 * TravarNaoLancada and refuse a posted entry before the statement runs; the plain header updates
 * test the same state in their WHERE. Writing an item does not touch the header's sums:
 * AtualizarTotais does that when called.
 */
#include "products/entrada/documento.h"

#include "platform/pg/pgdireto.h"
#include "products/entrada/calculos.h"
#include "shell/funcoes_sql.h"
#include "shell/limites_colunas.h"

#include <QSqlQuery>
#include <QStringList>

namespace Entrada {

const QString kJaLancadaOutraEstacao =
    QStringLiteral("Esta entrada já foi lançada ou estornada por outra estação.");
const QString kJaLancadaExcluir = QStringLiteral("Entrada já Lançada! Impossível Excluir!");

namespace {

using pgdireto::Valor;

// The header's money columns and their fields: one list reads and writes them all.
struct ColunaMoedaCab {
    const char* coluna;
    Currency Cabecalho::*campo;
};
// LerCabecalho selects these after its fixed columns, GravarTotais writes them and
// AlterarCabecalho accepts them by name, so a new money column needs only its pair here.
const ColunaMoedaCab kMoedasCabecalho[] = {
    {"sub_total", &Cabecalho::subTotal},
    {"desconto", &Cabecalho::desconto},
    {"valor_bonificacao", &Cabecalho::bonificacao},
    {"frete", &Cabecalho::frete},
    {"outras_despesas", &Cabecalho::outrasDespesas},
    {"valor_transportadora", &Cabecalho::transportadora},
    {"valor_seguro", &Cabecalho::seguro},
    {"valor_imposto_importacao", &Cabecalho::importacao},
    {"total", &Cabecalho::total},
    {"valor_ipi", &Cabecalho::valorIpi},
    {"valor_pis", &Cabecalho::valorPis},
    {"valor_cofins", &Cabecalho::valorCofins},
    {"valor_icms", &Cabecalho::valorIcms},
    {"valor_icms_st", &Cabecalho::valorIcmsSt},
    {"base_icms", &Cabecalho::baseIcms},
    {"base_icms_st", &Cabecalho::baseIcmsSt},
    {"dinheiro", &Cabecalho::dinheiro},
    {"cheque_bom", &Cabecalho::chequeBom},
    {"cheque_pre", &Cabecalho::chequePre},
    {"cartao", &Cabecalho::cartao},
    {"ticket", &Cabecalho::ticket},
    {"outros", &Cabecalho::outros},
    {"troco", &Cabecalho::troco},
};
// The header's other columns an edit may name.
const char* const kOutrasColunasCabecalho[] = {
    "emissao", "documento", "serie", "tipo", "possui_nota", "codigo_fornecedor", "nome_fornecedor",
    "codigo_despesa", "nome_despesa", "observacoes", "observacoes_interna",
};

// Pairs a numeric column of entrad2 with its Item field through a pointer to member, so one loop
// can read, write or check the whole set.
struct ColunaMoedaItem {
    const char* coluna;
    Currency Item::*campo;
    const char* rotulo;  // the field's caption, a figure its column cannot hold is named by it
};
// The order is shared: colunasItem, valoresItem, marcadoresItem and LerItens each walk this list
// from the start, so a pair added anywhere in it stays aligned in the four.
const ColunaMoedaItem kMoedasItem[] = {
    {"custo_un", &Item::custoUn, "Custo UN"},
    {"custo_total", &Item::custoTotal, "Custo Total"},
    {"custo_sem_imposto", &Item::custoSemImposto, "Custo Sem Imposto"},
    {"custo_com_imposto", &Item::custoComImposto, "Custo Com Imposto"},
    {"desconto", &Item::desconto, "Desconto"},
    {"valor_frete", &Item::valorFrete, "Frete"},
    {"valor_despesa", &Item::valorDespesa, "Valor Despesa"},
    {"base_despesa", &Item::baseDespesa, "% Despesa"},
    {"ml", &Item::ml, "Margem de Lucro %"},
    {"juros_prazo", &Item::jurosPrazo, "Juro à Prazo"},
    {"preco_vista", &Item::precoVista, "Preço à Vista"},
    {"preco_prazo", &Item::precoPrazo, "Preço à Prazo"},
    {"preco_gelado", &Item::precoGelado, "Preço Gelado"},
    {"preco_promocao", &Item::precoPromocao, "Preço Promoção"},
    {"base_icms", &Item::baseIcms, "Base ICMS"},
    {"icms", &Item::icms, "% ICMS"},
    {"valor_icms", &Item::valorIcms, "ICMS"},
    {"base_subs", &Item::baseSubs, "Base ICMS ST"},
    {"porc_subst", &Item::porcSubst, "% ICMS ST"},
    {"reducao", &Item::reducao, "% Redução ICMS"},
    {"icms_subst", &Item::icmsSubst, "ICMS ST"},
    {"valor_subs", &Item::valorSubs, "SUBST."},
    {"base_ipi", &Item::baseIpi, "Base IPI"},
    {"ipi", &Item::ipi, "% IPI"},
    {"valor_ipi", &Item::valorIpi, "IPI"},
    {"base_pis", &Item::basePis, "Base PIS"},
    {"pis", &Item::pis, "% PIS"},
    {"valor_pis", &Item::valorPis, "PIS"},
    {"base_cofins", &Item::baseCofins, "Base COFINS"},
    {"cofins", &Item::cofins, "% COFINS"},
    {"valor_cofins", &Item::valorCofins, "COFINS"},
    {"custo_un_anterior", &Item::custoUnAnterior, "Custo UN Ant."},
    {"preco_vista_anterior", &Item::precoVistaAnterior, "Preço à Vista Ant."},
    {"preco_prazo_anterior", &Item::precoPrazoAnterior, "Preço à Prazo Ant."},
};
struct ColunaTextoItem {
    const char* coluna;
    QString Item::*campo;
    // Characters kept when writing; valoresItem cuts longer text here instead of letting the item
    // be refused.
    int tamanho;
};
const ColunaTextoItem kTextosItem[] = {
    {"nome_produto", &Item::nomeProduto, 100}, {"un", &Item::un, 4},           {"ncm", &Item::ncm, 8},
    {"cest", &Item::cest, 10},                 {"referencia1", &Item::referencia1, 25},
    {"localizacao", &Item::localizacao, 50},   {"cst_icms", &Item::cstIcms, 3}, {"cst_ipi", &Item::cstIpi, 3},
    {"cst_pis", &Item::cstPis, 3},             {"cst_cofins", &Item::cstCofins, 3},
};

// A NULL amount reads as zero. As txtDoc writes a Currency as a number, an item read and written
// back turns its NULL amounts into 0.0000.
Currency moedaDoc(const Valor& v) { return v ? Currency::fromString(*v) : Currency(); }
Decimal decimalDoc(const Valor& v) { return v ? Decimal::fromString(*v) : Decimal(); }
QString textoDoc(const Valor& v) { return v.value_or(QString()); }
QDate dataDoc(const Valor& v) { return v ? QDate::fromString(*v, Qt::ISODate) : QDate(); }
// Keeps NULL apart from 0, unlike the money and quantity readers, so an absent code is written
// back as NULL.
std::optional<int> inteiroOpcDoc(const Valor& v) { return v ? std::optional<int>(v->toInt()) : std::nullopt; }
Valor txtDoc(Currency c) { return c.toString(4); }
Valor txtDoc(Decimal d) { return d.toShortString(); }
// An invalid date is stored as NULL, which is how empty promotion dates clear the columns.
Valor txtDoc(const QDate& d) { return d.isValid() ? Valor(d.toString(Qt::ISODate)) : std::nullopt; }
Valor txtDoc(const std::optional<int>& i) { return i ? Valor(QString::number(*i)) : std::nullopt; }
Valor simNaoDoc(bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); }

// Ten fixed columns, then the money list, then the text list. LerItens reads by these positions,
// and the writers drop the leading pk with mid(1), so the pk must stay first.
QString colunasItem()
{
    QStringList c{QStringLiteral("pk"), QStringLiteral("codigo_produto"), QStringLiteral("qtd"),
                  QStringLiteral("data_inicio_promocao"), QStringLiteral("data_fim_promocao"),
                  QStringLiteral("controlar_grade"), QStringLiteral("controlar_lote"), QStringLiteral("codigo_cfop"),
                  QStringLiteral("cfop"), QStringLiteral("item_manual")};
    for (const auto& m : kMoedasItem) c << QLatin1String(m.coluna);
    for (const auto& t : kTextosItem) c << QLatin1String(t.coluna);
    return c.join(u',');
}

// The item's values in the order of colunasItem() after the key.
std::vector<Valor> valoresItem(const Item& it)
{
    // These nine values match the fixed columns after pk one by one, and the types in
    // marcadoresItem follow the same order; a column added to one must go into all three. The
    // manual mark is 'S' or NULL, never 'N', and LerItens takes anything but 'S' as not manual.
    std::vector<Valor> v{QString::number(it.codigoProduto), txtDoc(it.qtd), txtDoc(it.inicioPromocao),
                         txtDoc(it.fimPromocao), simNaoDoc(it.controlarGrade), simNaoDoc(it.controlarLote),
                         txtDoc(it.codigoCfop), txtDoc(it.cfop), it.manual ? Valor(QStringLiteral("S")) : std::nullopt};
    for (const auto& m : kMoedasItem) v.push_back(txtDoc(it.*m.campo));
    for (const auto& t : kTextosItem) v.push_back((it.*t.campo).left(t.tamanho));
    return v;
}

// A figure its column cannot hold (a barcode read into the cost or the quantity, the total they make)
// is named by its field before the write, not refused by the server as a numeric overflow.
void conferirItem(QSqlDatabase db, const Item& it)
{
    // Takes the value in the same text form that is sent to the server, so the figure checked is
    // the figure written. An empty answer from ConferirLimite means it fits.
    const auto conferir = [&](const char* coluna, const Valor& v, const char* rotulo) {
        if (!v) return;
        const QString recusa = funcoes::ConferirLimite(funcoes::LimiteDe(db, QStringLiteral("entrad2"), QLatin1String(coluna)), *v,
                                                       QString::fromUtf8(rotulo));
        if (!recusa.isEmpty()) throw EEntrada(recusa);
    };
    conferir("qtd", txtDoc(it.qtd), "QTD");
    // Only numbers are checked; the texts are cut to length by valoresItem and need no refusal.
    for (const auto& m : kMoedasItem) conferir(m.coluna, txtDoc(it.*m.campo), m.rotulo);
}

// "$2::bigint, $3::numeric, ..." for the item's columns from parameter `primeiro` on.
QString marcadoresItem(int primeiro, bool comoSet)
{
    // Values travel as text, so each placeholder carries its column's type as a cast.
    QStringList tipos{QStringLiteral("bigint"), QStringLiteral("numeric"), QStringLiteral("date"),
                      QStringLiteral("date"), QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("integer"),
                      QStringLiteral("integer"), QStringLiteral("text")};
    for (size_t i = 0; i < std::size(kMoedasItem); ++i) tipos << QStringLiteral("numeric");
    for (size_t i = 0; i < std::size(kTextosItem); ++i) tipos << QStringLiteral("text");
    const QStringList cols = colunasItem().split(u',').mid(1);
    QStringList r;
    for (int i = 0; i < tipos.size(); ++i) {
        const QString m = QStringLiteral("$%1::%2").arg(primeiro + i).arg(tipos[i]);
        // From 3 with comoSet the result starts "codigo_produto = $3::bigint,qtd = $4::numeric",
        // for the UPDATE whose $1 and $2 are entry and key; from 2 without it,
        // "$2::bigint,$3::numeric", for the INSERT.
        r << (comoSet ? cols[i] + QStringLiteral(" = ") + m : m);
    }
    return r.join(u',');
}

// Takes no lock: AlterarCabecalho calls it after an update that found no row, just to tell a
// missing entry from a posted one.
void exigeNaoLancada(QSqlDatabase db, int numero)
{
    const auto r = pgdireto::Executa(db, QStringLiteral("SELECT COALESCE(lancado, 'N') FROM entrad1 WHERE numero = $1::integer"),
                                     {QString::number(numero)});
    if (r.vazio()) throw EEntrada(QStringLiteral("A entrada %1 não existe mais.").arg(numero));
    if (textoDoc(r.linhas[0][0]) != QLatin1String("N")) throw EEntrada(kJaLancadaOutraEstacao);
}

// A statement on a detail row of an unposted entry: runs only while the header says 'N'.
pgdireto::Resultado naEntradaAberta(QSqlDatabase db, int numero, const QString& sql, const std::vector<Valor>& p)
{
    pgdireto::Resultado r;
    funcoes::EmTransacao(db, [&] {
        // Locks before the statement, so another station cannot change the header's state until
        // the transaction ends.
        TravarNaoLancada(db, numero);
        r = pgdireto::Executa(db, sql, p);
    });
    return r;
}

// A new detail row of an unposted entry (an INSERT ... RETURNING pk into `tabela`, program text): its
// commit's answer lost, the row is found by the key it was given and its key returned, so the clerk
// does not include it again and the posting count it twice (stock, payables, the bank).
int incluiNaEntradaAberta(QSqlDatabase db, int numero, const QString& tabela, const QString& sql, const std::vector<Valor>& p)
{
    int pk = 0;
    funcoes::EmTransacaoConferida(
        db,
        [&] {
            // Cleared at the start of the body, so a run that fails before its INSERT leaves 0 and
            // the check below does not mistake an older key for a stored row.
            pk = 0;
            TravarNaoLancada(db, numero);
            pk = pgdireto::Executa(db, sql, p).linhas.at(0).at(0)->toInt();
        },
        [&] {
            // Answers whether the lost commit took effect: a key was given and that row is in the
            // table under this entry. Without a key there is nothing to look for.
            return pk > 0 && !pgdireto::Executa(db,
                                                QStringLiteral("SELECT 1 FROM %1 WHERE pk = $1::integer AND numero = $2::integer")
                                                    .arg(tabela),
                                                {QString::number(pk), QString::number(numero)})
                                  .vazio();
        });
    return pk;
}

}  // namespace

// Must run inside the caller's transaction, since the FOR UPDATE lock lasts only as long as that
// does. A second station asking for the same entry waits here and then reads the state the first
// one left. A NULL state counts as 'N', and any value other than 'N' refuses.
void TravarNaoLancada(QSqlDatabase db, int numero)
{
    const auto r = pgdireto::Executa(
        db, QStringLiteral("SELECT COALESCE(lancado, 'N') FROM entrad1 WHERE numero = $1::integer FOR UPDATE"),
        {QString::number(numero)});
    if (r.vazio()) throw EEntrada(QStringLiteral("A entrada %1 não existe mais.").arg(numero));
    if (textoDoc(r.linhas[0][0]) != QLatin1String("N")) throw EEntrada(kJaLancadaOutraEstacao);
}

// Starts the entry unposted and marked as not imported, so AtualizarTotais will compute its total
// rather than keep it. The main amounts start at 0, and those not listed read as zero through
// moedaDoc if they are NULL.
int CriarEntrada(QSqlDatabase db, const QString& usuario, const QDate& hoje)
{
    // its commit's answer lost, the new entry is found by its number: made again, an empty entry
    // more would stand in the list
    return funcoes::InsereConferido(
               db,
               QStringLiteral("INSERT INTO entrad1 (emissao, tipo, lancado, nome_usuario, xml, possui_nota, sub_total, "
                              "desconto, total, frete, outras_despesas, valor_bonificacao, dinheiro, cheque_bom, "
                              "cheque_pre, cartao, ticket, outros, troco) VALUES (:pEmissao, 'V', 'N', :pUsuario, 'N', "
                              "'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) RETURNING numero"),
               {{QStringLiteral(":pEmissao"), hoje}, {QStringLiteral(":pUsuario"), usuario.left(100)}},
               QStringLiteral("entrad1"), QStringLiteral("numero"))
        .toInt();
}

Cabecalho LerCabecalho(QSqlDatabase db, int numero)
{
    QStringList cols{QStringLiteral("numero"),           QStringLiteral("emissao"),
                     QStringLiteral("documento"),        QStringLiteral("COALESCE(serie, 1)"),
                     QStringLiteral("tipo"),             QStringLiteral("possui_nota"),
                     QStringLiteral("codigo_fornecedor"), QStringLiteral("nome_fornecedor"),
                     QStringLiteral("codigo_despesa"),   QStringLiteral("nome_despesa"),
                     QStringLiteral("COALESCE(lancado, 'N')"), QStringLiteral("COALESCE(xml, 'N')"),
                     QStringLiteral("nome_usuario"),     QStringLiteral("observacoes"),
                     QStringLiteral("observacoes_interna"), QStringLiteral("arquivo_xml"),
                     QStringLiteral("chave_nfe"),        QStringLiteral("pagar")};
    // Position of the first money column. The 18 fixed columns take indexes 0 to 17, so sub_total
    // is read from 18; a column added to the fixed list must go at its end, or the numbered reads
    // below shift.
    const int fixas = static_cast<int>(cols.size());
    for (const auto& m : kMoedasCabecalho) cols << QLatin1String(m.coluna);
    const auto r = pgdireto::Executa(
        db, QStringLiteral("SELECT %1 FROM entrad1 WHERE numero = $1::integer").arg(cols.join(u',')),
        {QString::number(numero)});
    if (r.vazio()) throw EEntrada(QStringLiteral("A entrada %1 não existe.").arg(numero));
    const auto& l = r.linhas[0];
    Cabecalho c;
    c.numero = l[0]->toInt();
    c.emissao = dataDoc(l[1]);
    c.documento = l[2] ? l[2]->toLongLong() : 0;
    c.serie = l[3]->toInt();
    c.tipo = textoDoc(l[4]).trimmed();
    c.possuiNota = textoDoc(l[5]).trimmed();
    // A missing supplier becomes 0, while a missing expense code stays empty in its optional.
    c.codigoFornecedor = l[6] ? l[6]->toInt() : 0;
    c.nomeFornecedor = textoDoc(l[7]);
    c.codigoDespesa = inteiroOpcDoc(l[8]);
    c.nomeDespesa = textoDoc(l[9]);
    // Only 'S' reads as posted here, whereas TravarNaoLancada lets only 'N' through; a write must
    // rely on the lock and not on this flag, which may be out of date once it is read.
    c.lancado = textoDoc(l[10]).trimmed() == QLatin1String("S");
    c.xml = textoDoc(l[11]).trimmed() == QLatin1String("S");
    c.nomeUsuario = textoDoc(l[12]);
    c.observacoes = textoDoc(l[13]);
    c.observacoesInterna = textoDoc(l[14]);
    c.arquivoXml = textoDoc(l[15]);
    c.chaveNfe = textoDoc(l[16]);
    c.pagar = inteiroOpcDoc(l[17]);
    // Both lists were walked in the same order, so the index alone ties a value to its field.
    for (size_t i = 0; i < std::size(kMoedasCabecalho); ++i) c.*kMoedasCabecalho[i].campo = moedaDoc(l[fixas + i]);
    return c;
}

// Rows come in key order. AtualizarControleItem and the other item changes look up their item in
// this list, so an entry without items gives an empty vector and their own refusal.
std::vector<Item> LerItens(QSqlDatabase db, int numero)
{
    const auto r = pgdireto::Executa(
        db, QStringLiteral("SELECT %1 FROM entrad2 WHERE numero = $1::integer ORDER BY pk").arg(colunasItem()),
        {QString::number(numero)});
    std::vector<Item> itens;
    for (const auto& l : r.linhas) {
        Item it;
        it.pk = l[0]->toInt();
        it.codigoProduto = l[1] ? l[1]->toLongLong() : 0;
        it.qtd = decimalDoc(l[2]);
        it.inicioPromocao = dataDoc(l[3]);
        it.fimPromocao = dataDoc(l[4]);
        it.controlarGrade = textoDoc(l[5]) == QLatin1String("S");
        it.controlarLote = textoDoc(l[6]) == QLatin1String("S");
        it.codigoCfop = inteiroOpcDoc(l[7]);
        it.cfop = inteiroOpcDoc(l[8]);
        it.manual = textoDoc(l[9]) == QLatin1String("S");
        // The first index after the ten fixed columns of colunasItem; from here the counter
        // follows the money list and then the text list, in the order they were selected.
        size_t k = 10;
        for (const auto& m : kMoedasItem) it.*m.campo = moedaDoc(l[k++]);
        for (const auto& t : kTextosItem) it.*t.campo = textoDoc(l[k++]);
        itens.push_back(std::move(it));
    }
    return itens;
}

std::vector<Parcela> LerParcelas(QSqlDatabase db, int numero)
{
    // Key order matters: AlterarValorParcela passes the values on in this order, and it decides
    // which instalments come after the edited one.
    const auto r = pgdireto::Executa(
        db, QStringLiteral("SELECT pk, vencimento, valor, pagar FROM entrad3 WHERE numero = $1::integer ORDER BY pk"),
        {QString::number(numero)});
    std::vector<Parcela> v;
    for (const auto& l : r.linhas) v.push_back({l[0]->toInt(), dataDoc(l[1]), moedaDoc(l[2]), inteiroOpcDoc(l[3])});
    return v;
}

std::vector<PagamentoBanco> LerPagamentosBanco(QSqlDatabase db, int numero)
{
    // A NULL `baixa` counts as 'S', so an old or partly filled row reads as true; a NULL cheque
    // number reads as 0.
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT pk, codigo_conta, nome_conta, valor, COALESCE(cheque, 0), data_cheque, "
                       "COALESCE(baixa, 'S'), historico FROM entrad4 WHERE numero = $1::integer ORDER BY pk"),
        {QString::number(numero)});
    std::vector<PagamentoBanco> v;
    for (const auto& l : r.linhas)
        v.push_back({l[0]->toInt(), l[1] ? l[1]->toInt() : 0, textoDoc(l[2]), moedaDoc(l[3]), l[4]->toLongLong(),
                     dataDoc(l[5]), textoDoc(l[6]) == QLatin1String("S"), textoDoc(l[7])});
    return v;
}

void AlterarCabecalho(QSqlDatabase db, int numero, const Campos& campos)
{
    // No fields means no SET list, and the statement would not be valid SQL.
    if (campos.empty()) return;
    // Column names cannot be bound as parameters and go into the statement's text, so only names
    // from these two lists are accepted. The entry's number, its posted state and its import mark
    // are not among them.
    QStringList permitidas;
    for (const auto& m : kMoedasCabecalho) permitidas << QLatin1String(m.coluna);
    for (const char* c : kOutrasColunasCabecalho) permitidas << QLatin1String(c);
    QStringList sets;
    funcoes::Parametros p{{QStringLiteral(":wNumero"), numero}};
    int i = 0;
    for (const auto& [coluna, valor] : campos) {
        const QString c = coluna.toLower();
        if (!permitidas.contains(c))
            throw EEntrada(QStringLiteral("A coluna \"%1\" não pode ser alterada na entrada.").arg(coluna));
        // Parameters are numbered and not named after their column: two fields give "emissao =
        // :pC0, serie = :pC1".
        const QString nome = QStringLiteral(":pC%1").arg(i++);
        sets << c + QStringLiteral(" = ") + nome;
        p.emplace_back(nome, valor);
    }
    int n = 0;
    funcoes::EmTransacao(db, [&] {
        QSqlQuery q(db);
        // The state is tested and the row written by a single statement, so no separate lock is
        // needed; a returned number tells that the row was changed.
        funcoes::Executa(q,
                         QStringLiteral("UPDATE entrad1 SET %1 WHERE numero = :wNumero AND COALESCE(lancado, 'N') = 'N' "
                                        "RETURNING numero")
                             .arg(sets.join(QStringLiteral(", "))),
                         p);
        n = q.next() ? 1 : 0;
    });
    // Nothing was written. exigeNaoLancada throws the exact reason; should the entry have been
    // reversed between the two statements it returns, and the line after it refuses all the same,
    // since the fields were not stored.
    if (n == 0) {
        exigeNaoLancada(db, numero);
        throw EEntrada(kJaLancadaOutraEstacao);
    }
}

// Writes the whole money list, the payment amounts included, and not only the totals. Pass a
// header just read by LerCabecalho with the changed sums put in: a field left at zero overwrites
// the stored amount.
void GravarTotais(QSqlDatabase db, const Cabecalho& c)
{
    QStringList sets;
    std::vector<Valor> p{QString::number(c.numero)};
    for (const auto& m : kMoedasCabecalho) {
        // The value goes in first, so the vector's size is already its placeholder number: with
        // the entry as $1, sub_total makes the size 2 and becomes "$2".
        p.push_back(txtDoc(c.*m.campo));
        sets << QStringLiteral("%1 = $%2::numeric").arg(QLatin1String(m.coluna)).arg(p.size());
    }
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("UPDATE entrad1 SET %1 WHERE numero = $1::integer AND COALESCE(lancado, 'N') = 'N' RETURNING numero")
            .arg(sets.join(u',')),
        p);
    // No row back means the entry is posted or gone; both end in this message.
    if (r.vazio()) throw EEntrada(kJaLancadaOutraEstacao);
}

// The item's own pk is ignored and the key given by the database is returned. The limits are
// checked before the transaction opens, so a refusal holds no lock.
int IncluirItem(QSqlDatabase db, int numero, const Item& item)
{
    conferirItem(db, item);
    std::vector<Valor> p{QString::number(numero)};
    const auto v = valoresItem(item);
    p.insert(p.end(), v.begin(), v.end());
    const QStringList cols = colunasItem().split(u',').mid(1);
    return incluiNaEntradaAberta(db, numero, QStringLiteral("entrad2"),
                                 QStringLiteral("INSERT INTO entrad2 (numero, %1) VALUES ($1::integer, %2) RETURNING pk")
                                     .arg(cols.join(u','), marcadoresItem(2, false)),
                                 p);
}

// Writes every column of colunasItem except the key, so the item must come complete from LerItens;
// a partly filled one would blank the rest. A key no longer in the entry updates nothing and
// raises no error, which is why callers that need the item look it up first.
void GravarItem(QSqlDatabase db, int numero, const Item& item)
{
    conferirItem(db, item);
    std::vector<Valor> p{QString::number(numero), QString::number(item.pk)};
    const auto v = valoresItem(item);
    p.insert(p.end(), v.begin(), v.end());
    naEntradaAberta(db, numero,
                    QStringLiteral("UPDATE entrad2 SET %1 WHERE numero = $1::integer AND pk = $2::integer")
                        .arg(marcadoresItem(3, true)),
                    p);
}

// Removes the entrad2 row alone. Grade and batch rows hang on the product within the entry, not on
// the item, and stay; the header's sums wait for AtualizarTotais.
void ExcluirItem(QSqlDatabase db, int numero, int pk)
{
    naEntradaAberta(db, numero, QStringLiteral("DELETE FROM entrad2 WHERE numero = $1::integer AND pk = $2::integer"),
                    {QString::number(numero), QString::number(pk)});
}

// The `pagar` link read by LerParcelas is not written, so a new instalment starts without the
// value held in the struct.
int IncluirParcela(QSqlDatabase db, int numero, const Parcela& p)
{
    return incluiNaEntradaAberta(db, numero, QStringLiteral("entrad3"),
                                 QStringLiteral("INSERT INTO entrad3 (numero, vencimento, valor) VALUES ($1::integer, "
                                                "$2::date, $3::numeric) RETURNING pk"),
                                 {QString::number(numero), txtDoc(p.vencimento), txtDoc(p.valor)});
}

int IncluirPagamentoBanco(QSqlDatabase db, int numero, const PagamentoBanco& b)
{
    // Account name and history are cut to 60 characters, and an invalid cheque date is stored as
    // NULL.
    return incluiNaEntradaAberta(db, numero, QStringLiteral("entrad4"),
                                 QStringLiteral("INSERT INTO entrad4 (numero, codigo_conta, nome_conta, valor, cheque, "
                                                "data_cheque, baixa, historico) VALUES ($1::integer, $2::integer, $3, "
                                                "$4::numeric, $5::integer, $6::date, $7, $8) RETURNING pk"),
                                 {QString::number(numero), QString::number(b.codigoConta), b.nomeConta.left(60),
                                  txtDoc(b.valor), QString::number(b.cheque), txtDoc(b.dataCheque), simNaoDoc(b.baixa),
                                  b.historico.left(60)});
}

// A plain insert: unlike SalvarGradeItem it does not add to an existing row of the same size and
// colour, and both codes are written as numbers, never as NULL.
int IncluirGrade(QSqlDatabase db, int numero, const GradeEntrada& g)
{
    return incluiNaEntradaAberta(db, numero, QStringLiteral("entrad_grade"),
                                 QStringLiteral("INSERT INTO entrad_grade (numero, codigo_produto, codigo_cor, "
                                                "codigo_tamanho, qtd) VALUES ($1::integer, $2::bigint, $3::integer, "
                                                "$4::integer, $5::numeric) RETURNING pk"),
                                 {QString::number(numero), QString::number(g.codigoProduto), QString::number(g.codigoCor),
                                  QString::number(g.codigoTamanho), txtDoc(g.qtd)});
}

// Also a plain insert, without the stock check, the capitals and the adding up of SalvarLoteItem;
// the caller's text is stored as given, cut to 20 and 16 characters.
int IncluirLote(QSqlDatabase db, int numero, const LoteEntrada& l)
{
    return incluiNaEntradaAberta(db, numero, QStringLiteral("entrad_lote"),
                                 QStringLiteral("INSERT INTO entrad_lote (numero, codigo_produto, lote, validade, qtd, "
                                                "guia_trafego_entrada) VALUES ($1::integer, $2::bigint, $3, $4::date, "
                                                "$5::numeric, $6) RETURNING pk"),
                                 {QString::number(numero), QString::number(l.codigoProduto), l.lote.left(20),
                                  txtDoc(l.validade), txtDoc(l.qtd), l.guiaTrafego.left(16)});
}

std::vector<Pesagem> LerPesagens(QSqlDatabase db, int numero)
{
    std::vector<Pesagem> v;
    for (const auto& l : pgdireto::Executa(db,
                                           QStringLiteral("SELECT pk, descricao, COALESCE(valor, 0) FROM entrad_pesagens "
                                                          "WHERE numero = $1::integer ORDER BY pk"),
                                           {QString::number(numero)})
                             .linhas)
        v.push_back({l[0]->toInt(), textoDoc(l[1]), decimalDoc(l[2])});
    return v;
}

namespace {
// A weight over its column (a code read into the grid's cell) is named, not refused by the server.
void conferirPeso(QSqlDatabase db, Decimal peso)
{
    // Takes the weight in the short text form that txtDoc also sends, so the limit is judged on
    // what would be stored.
    const QString recusa =
        funcoes::ConferirLimite(funcoes::LimiteDe(db, QStringLiteral("entrad_pesagens"), QStringLiteral("valor")),
                                peso.toShortString(), QStringLiteral("Peso"));
    if (!recusa.isEmpty()) throw EEntrada(recusa);
}
}  // namespace

// Checks the weight before locking the entry. A key that is not in this entry changes nothing and
// raises no error.
void AlterarPesagem(QSqlDatabase db, int numero, int pk, const QString& descricao, Decimal peso)
{
    conferirPeso(db, peso);
    naEntradaAberta(db, numero,
                    QStringLiteral("UPDATE entrad_pesagens SET descricao = $3, valor = $4::numeric WHERE numero = "
                                   "$1::integer AND pk = $2::integer"),
                    {QString::number(numero), QString::number(pk), descricao.left(100), txtDoc(peso)});
}

int IncluirPesagem(QSqlDatabase db, int numero, const QString& descricao, Decimal peso)
{
    conferirPeso(db, peso);
    return incluiNaEntradaAberta(db, numero, QStringLiteral("entrad_pesagens"),
                                 QStringLiteral("INSERT INTO entrad_pesagens (numero, descricao, valor) VALUES ($1::integer, "
                                                "$2, $3::numeric) RETURNING pk"),
                                 {QString::number(numero), descricao.left(100), txtDoc(peso)});
}

// Replaces the instalments with those of a named condition and returns how many were made. For a
// total of 100.00 and offsets 30, 60 and 90 they are 33.34, 33.33 and 33.33, the odd cent on the
// first. Issued on 1 March, the first falls due on 31 March.
int GerarParcelas(QSqlDatabase db, int numero, const QString& condicao)
{
    int n = 0;
    funcoes::EmTransacao(db, [&] {
        n = 0;
        TravarNaoLancada(db, numero);
        QStringList cols;
        // An unused offset may be NULL and becomes 0, which ParcelasDaCondicao skips from the
        // second on; the first yields an instalment even at 0, due on the issue date.
        for (int i = 1; i <= 12; ++i) cols << QStringLiteral("COALESCE(parc%1, 0)").arg(i);
        const auto c = pgdireto::Executa(
            db,
            QStringLiteral("SELECT %1 FROM parcelas WHERE upper(descricao) = upper($1) LIMIT 1").arg(cols.join(u',')),
            {condicao});
        // An unknown condition leaves the present instalments alone and returns 0, since the
        // DELETE comes later.
        if (c.vazio()) return;
        std::vector<int> demais;
        for (size_t i = 1; i < c.linhas[0].size(); ++i) demais.push_back(c.linhas[0][i]->toInt());
        // Read after the lock, so total and issue date cannot change before the instalments built
        // from them are stored.
        const Cabecalho cab = LerCabecalho(db, numero);
        const auto parcelas = ParcelasDaCondicao(cab.total, c.linhas[0][0]->toInt(), demais);
        // Delete and inserts share the transaction, so other stations see either the old set or
        // the new one, never a mix.
        pgdireto::Executa(db, QStringLiteral("DELETE FROM entrad3 WHERE numero = $1::integer"), {QString::number(numero)});
        for (const ParcelaGerada& p : parcelas)
            pgdireto::Executa(db,
                              QStringLiteral("INSERT INTO entrad3 (numero, vencimento, valor) VALUES ($1::integer, "
                                             "$2::date, $3::numeric)"),
                              {QString::number(numero), txtDoc(cab.emissao.addDays(p.dias)), txtDoc(p.valor)});
        pgdireto::Executa(db, QStringLiteral("UPDATE entrad1 SET descricao = $2 WHERE numero = $1::integer"),
                          {QString::number(numero), condicao.left(250)});
        n = static_cast<int>(parcelas.size());
    });
    return n;
}

// Changes one instalment and lets RedistribuirParcelas move the difference to the others, so the
// sum stays. With 33.34, 33.33 and 33.33, typing 40.00 in the first takes 6.66 from the other two,
// leaving 30.00 in each.
void AlterarValorParcela(QSqlDatabase db, int numero, int pk, Currency novo)
{
    funcoes::EmTransacao(db, [&] {
        TravarNaoLancada(db, numero);
        const auto parcelas = LerParcelas(db, numero);
        std::vector<Currency> valores;
        // The size stands for "not found", as no valid index can equal it; an entry without
        // instalments therefore ends in the refusal below.
        size_t editada = parcelas.size();
        for (size_t i = 0; i < parcelas.size(); ++i) {
            valores.push_back(parcelas[i].valor);
            if (parcelas[i].pk == pk) editada = i;
        }
        if (editada == parcelas.size()) throw EEntrada(QStringLiteral("A parcela não existe mais."));
        std::vector<Currency> novos;
        // A refused redistribution, such as that of a single instalment, is passed on with its
        // message as EEntrada, the type this file's other refusals use.
        try {
            novos = RedistribuirParcelas(valores, editada, novo);
        } catch (const ECalculoEntrada& e) {
            throw EEntrada(e.Message());
        }
        // Relies on the new values keeping the order and number of the old ones; rows whose value
        // did not change are not written.
        for (size_t i = 0; i < parcelas.size(); ++i)
            if (novos[i] != valores[i])
                pgdireto::Executa(db, QStringLiteral("UPDATE entrad3 SET valor = $2::numeric WHERE pk = $1::integer"),
                                  {QString::number(parcelas[i].pk), txtDoc(novos[i])});
    });
}

// Rebuilds the sub-total from unit cost times quantity, not from the stored line totals. Items of
// 100.00 with freight 10.00, IPI 5.00 and discount 3.00 give a total of 112.00; an imported entry
// gets the new sub-total but keeps its invoice total.
void AtualizarTotais(QSqlDatabase db, int numero)
{
    funcoes::EmTransacao(db, [&] {
        TravarNaoLancada(db, numero);
        // The inner SUM returns one row even for an entry without items, so the update still runs
        // and brings the sub-total to 0. The COALESCE calls matter because one NULL charge would
        // make the whole total NULL.
        pgdireto::Executa(
            db,
            QStringLiteral(
                "UPDATE entrad1 e SET sub_total = s.soma, total = CASE WHEN COALESCE(e.xml, 'N') = 'S' THEN e.total "
                "ELSE s.soma + COALESCE(e.frete, 0) + COALESCE(e.valor_ipi, 0) + COALESCE(e.outras_despesas, 0) - "
                "COALESCE(e.desconto, 0) END FROM (SELECT COALESCE(SUM(COALESCE(custo_un * qtd, 0)), 0) AS soma FROM "
                "entrad2 WHERE numero = $1::integer) s WHERE e.numero = $1::integer"),
            {QString::number(numero)});
    });
}

void ExcluirEntrada(QSqlDatabase db, int numero)
{
    funcoes::EmTransacao(db, [&] {
        // Does the work of TravarNaoLancada with its own query because a posted entry needs the
        // message about deleting. The lock keeps the entry from being posted while its rows are
        // removed.
        const auto r = pgdireto::Executa(
            db, QStringLiteral("SELECT COALESCE(lancado, 'N') FROM entrad1 WHERE numero = $1::integer FOR UPDATE"),
            {QString::number(numero)});
        if (r.vazio()) throw EEntrada(QStringLiteral("A entrada %1 não existe mais.").arg(numero));
        if (textoDoc(r.linhas[0][0]) != QLatin1String("N")) throw EEntrada(kJaLancadaExcluir);
        // One command: the reversed batches' rows first, then the entry's own rows, the header last.
        pgdireto::Executa(
            db,
            QStringLiteral(
                "WITH lotes AS (SELECT lancamento FROM pagamentos1 WHERE numero_entrada = $1::integer),"
                " movs AS (SELECT lancamento FROM caimov1 WHERE lancamento_pagamento IN (SELECT lancamento FROM lotes)),"
                " c2 AS (DELETE FROM caimov2 WHERE lancamento IN (SELECT lancamento FROM movs) RETURNING 1)"
                " SELECT count(*) FROM c2"),
            {QString::number(numero)});
        // Finds the payment batches through pagamentos1, so it gives rows only while that table
        // still holds them.
        const QString porLote = QStringLiteral("(SELECT lancamento FROM pagamentos1 WHERE numero_entrada = $1::integer)");
        // The order is required. The statements that use `porLote` come before the one that
        // empties pagamentos1; run later, they would find no batch and leave their rows behind.
        // For the same reason the caimov2 rows, found through caimov1, were removed above.
        const QString comandos[] = {
            QStringLiteral("DELETE FROM caimov1 WHERE lancamento_pagamento IN ") + porLote,
            QStringLiteral("DELETE FROM lancamentos_banco WHERE lancamento_pagamento IN ") + porLote,
            QStringLiteral("DELETE FROM pagamentos3 WHERE lancamento IN ") + porLote,
            QStringLiteral("DELETE FROM pagamentos2 WHERE lancamento IN ") + porLote,
            QStringLiteral("DELETE FROM pagamentos1 WHERE numero_entrada = $1::integer"),
            QStringLiteral("DELETE FROM entrad_lote WHERE numero = $1::integer"),
            QStringLiteral("DELETE FROM entrad_grade WHERE numero = $1::integer"),
            QStringLiteral("DELETE FROM entrad_pesagens WHERE numero = $1::integer"),
            QStringLiteral("DELETE FROM entrad4 WHERE numero = $1::integer"),
            QStringLiteral("DELETE FROM entrad3 WHERE numero = $1::integer"),
            QStringLiteral("DELETE FROM entrad2 WHERE numero = $1::integer"),
            QStringLiteral("DELETE FROM entrad1 WHERE numero = $1::integer"),
        };
        // One parameter list serves the whole array, so a command added to it must take the entry
        // number as its single $1.
        for (const QString& c : comandos) pgdireto::Executa(db, c, {QString::number(numero)});
    });
}

}  // namespace Entrada
