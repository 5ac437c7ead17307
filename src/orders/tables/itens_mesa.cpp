/*
 * Keeps the consumption lines of one table or room in PostgreSQL, where several stations may edit
 * the same line at once. DestinoItens supplies the table, the columns and the header SQL, so one
 * set of methods serves both kinds of place. Edits of existing lines go through escrever, which
 * batches the header's lock, the guarded statements and the totals, then turns the lock's row into
 * an EMesa refusal. gravarLinha replaces a line's product columns after a code is typed or the
 * line is blanked, while alterar writes chosen columns and retries over a reread line. Abertura
 * must come before the writes it is to guard; abertura_, status_ and produtoBalanca_ carry over
 * from call to call.
 */
#include "orders/tables/itens_mesa.h"

#include "cash/contexto_caixa.h"
#include "orders/tables/mesas.h"
#include "orders/tables/valores_sql.h"
#include "platform/pg/pgdireto.h"
#include "products/estoque.h"
#include "products/pesquisa_venda.h"
#include "sales/screen/linha_item.h"
#include "shell/estacao.h"

#include <map>
#include <string_view>

namespace orders::mesas {

namespace {

using namespace orders::sqlv;
using ParamsItem = std::vector<Valor>;

// Decides whether codigo_string and imprimir are read and written, and whether a product name is
// cut at 45 characters or at 60.
bool DestinoEhMesa(const DestinoItens& d) { return d.tabelaItens.compare(QLatin1String("mesa2"), Qt::CaseInsensitive) == 0; }

// A destination with no date column has no opening to compare: Abertura may still be called, but
// the guard, its values and the later check all skip together.
bool ComAbertura(const DestinoItens& d) { return !d.colunaData.isEmpty(); }

// The write of a table's line is refused while the table awaits payment; the header's lock is held
// by the first statement of the trip, so the state read here is the committed one.
QString GuardaAguardando(const DestinoItens& d, const QString& numero)
{
    // `numero` is an SQL expression, not a value: "$1::integer" in an insert, the qualified column
    // of the row being written in an update or delete. The text begins with AND, so the statement
    // before it must already have a WHERE.
    if (!d.recusaAguardando) return QString();
    return QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM mesa1 WHERE numero = %1 AND COALESCE(status, 0) = 2)").arg(numero);
}

}  // namespace

DestinoItens DestinoMesa()
{
    DestinoItens d;
    d.tabelaItens = QStringLiteral("mesa2");
    d.colunaNumero = QStringLiteral("numero_mesa");
    // The column order is a contract: escrever and NovoItem take the state from column 0,
    // conferirAbertura the date and time from 1 and 2. The time is cut to whole seconds to match
    // the text Abertura stores.
    d.sqlTrava = QStringLiteral("SELECT COALESCE(status, 0), data::text, to_char(hora, 'HH24:MI:SS') FROM mesa1 "
                                "WHERE numero = $1::integer FOR UPDATE");
    d.sqlTotais = SqlTotaisMesa();
    d.tabelaCabecalho = QStringLiteral("mesa1");
    d.colunaData = QStringLiteral("data");
    d.colunaHora = QStringLiteral("hora");
    d.recusaFechada = kMsgFechadaOutra;
    d.recusaAlterada = kMsgAlteradaOutra;
    d.recusaAguardando = true;
    d.marcaExcluido = true;
    return d;
}

// The conversion to Currency truncates as well, so no digit left after the first cut can round the
// amount up.
Currency Trunca(int casas, Decimal valor) { return valor.truncateTo(casas).toCurrency(Decimal::Rounding::Truncate); }

// The screen parameters are read once, here: a setting changed later is not seen by an object
// already built.
ItensMesa::ItensMesa(QSqlDatabase db, int numero, DestinoItens destino, ServicosItens servicos)
    : db_(db), numero_(numero), d_(std::move(destino)), s_(std::move(servicos)), par_(TelaVenda::LerParametrosVendaTela(db))
{
    validarUnidade_ = par_.validarQtdUnidadeMedida;
    // With no release service the answer is no, so a price that needs the manager's password stays
    // as it was.
    if (!s_.liberarGerente) s_.liberarGerente = [] { return false; };
}

QDate ItensMesa::hoje() const { return s_.hoje ? s_.hoje() : UFuncoesCaixa::RelogioNegocio::Hoje(); }

// Cancelled lines are returned too, marked by `excluido`; a caller that wants only charged lines
// has to filter them. A NULL product comes back as code 0, which is how the rest of the class
// recognises a blank line.
std::vector<ItemMesa> ItensMesa::Itens() const
{
    const bool mesa = DestinoEhMesa(d_);
    // The columns are read by position below, l[0] to l[15], so a column added or moved here must
    // move there too. Outside mesa2 the product code as text stands in for codigo_string, and
    // imprimir reads as false.
    const auto r = pgdireto::Executa(
        db_,
        QStringLiteral("SELECT pk, COALESCE(codigo_produto, 0), %1, nome_produto, un, tipo, COALESCE(codigo_departamento, "
                       "0), %2, COALESCE(excluido, false), COALESCE(qtd, 0), COALESCE(valor_un, 0), COALESCE(custo_un, 0), "
                       "COALESCE(valor_total, 0), COALESCE(comissao_tabela_preco, 0), nome_tabela_preco, obs FROM %3 WHERE "
                       "%4 = $1::integer ORDER BY pk")
            .arg(mesa ? QStringLiteral("codigo_string") : QStringLiteral("codigo_produto::text"),
                 mesa ? QStringLiteral("COALESCE(imprimir, true)") : QStringLiteral("false"), d_.tabelaItens,
                 d_.colunaNumero),
        {N(numero_)});
    std::vector<ItemMesa> out;
    for (const auto& l : r.linhas) {
        ItemMesa i;
        i.pk = T(l[0]).toInt();
        i.codigoProduto = T(l[1]).toLongLong();
        i.codigoString = T(l[2]);
        i.nome = T(l[3]);
        i.un = T(l[4]);
        i.tipo = T(l[5]);
        i.departamento = T(l[6]).toInt();
        i.imprimir = T(l[7]) == QLatin1String("t");
        i.excluido = T(l[8]) == QLatin1String("t");
        i.qtd = Decimal::fromString(T(l[9]));
        i.valorUn = Decimal::fromString(T(l[10]));
        i.custoUn = Currency::fromString(T(l[11]));
        i.valorTotal = Currency::fromString(T(l[12]));
        i.comissaoTabela = Currency::fromString(T(l[13]));
        i.nomeTabela = T(l[14]);
        i.obs = T(l[15]);
        out.push_back(i);
    }
    return out;
}

// Searches only the lines of this number, so a line moved to another table counts as absent even
// though its pk still exists.
std::optional<ItemMesa> ItensMesa::Item(int pk) const
{
    for (const ItemMesa& i : Itens())
        if (i.pk == pk) return i;
    return std::nullopt;
}

void ItensMesa::Abertura(const QDate& data, const QTime& hora)
{
    // An invalid date or time is kept as empty text and later compared as NULL. That differs from
    // Abertura not having been called, which leaves abertura_ unset and turns the check off.
    abertura_ = std::make_pair(data.isValid() ? data.toString(Qt::ISODate) : QString(),
                               hora.isValid() ? hora.toString(QStringLiteral("HH:mm:ss")) : QString());
}

// `n` is the number of the first free parameter: the date takes $n and the time $n+1, the order in
// which valoresAbertura appends them. IS NOT DISTINCT FROM makes NULL equal NULL, so a header
// without an opening still matches one read without it.
QString ItensMesa::guardaAbertura(int n, const QString& numero) const
{
    if (!abertura_ || !ComAbertura(d_)) return QString();
    // the header's lock is the trip's first statement: the opening compared here is the committed one
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 WHERE numero = %2 AND %3 IS NOT DISTINCT FROM $%4::date "
                          "AND to_char(%5, 'HH24:MI:SS') IS NOT DISTINCT FROM $%6::text)")
        .arg(d_.tabelaCabecalho, numero, d_.colunaData)
        .arg(n)
        .arg(d_.colunaHora)
        .arg(n + 1);
}

void ItensMesa::valoresAbertura(ParamsItem& p) const
{
    // Must stay the same condition as in guardaAbertura, or the statement's placeholders and its
    // values would no longer agree in number.
    if (!abertura_ || !ComAbertura(d_)) return;
    p.push_back(abertura_->first.isEmpty() ? std::nullopt : Txt(abertura_->first));
    p.push_back(abertura_->second.isEmpty() ? std::nullopt : Txt(abertura_->second));
}

// Gives the reason after the fact: the SQL guard has already kept the rows unchanged, and this
// compares the locked row to choose the message. The comparison is of text, so the date has to
// arrive as yyyy-MM-dd, the form Abertura stores.
void ItensMesa::conferirAbertura(const ParamsItem& trava) const
{
    // A lock that returns fewer than three columns carries no opening, so there is nothing to
    // compare.
    if (!abertura_ || !ComAbertura(d_) || trava.size() < 3) return;
    const QString data = trava[1] ? *trava[1] : QString(), hora = trava[2] ? *trava[2] : QString();
    if (data == abertura_->first && hora == abertura_->second) return;
    // A header now free was closed elsewhere; in another state it was reopened or changed. status_
    // must therefore be set from the same lock row before this runs.
    throw EMesa(status_ == kLivre ? d_.recusaFechada : d_.recusaAlterada);
}

// `params` holds one entry per statement, and each statement must end inside a WHERE clause,
// because the opening's guard is appended as " AND ...". With both vectors empty the trip still
// locks, recomputes the totals and raises the refusals, which callers use to check the table
// without writing a line. A return of 0 means the table accepted the write but no row matched.
int ItensMesa::escrever(const std::vector<QString>& sqls, const std::vector<ParamsItem>& params)
{
    int afetadas = 0;
    ParamsItem trava;
    pgdireto::Lote lote(db_);
    lote.Adicionar(d_.sqlTrava, {N(numero_)}, [&](const pgdireto::Resultado& r) {
        // -1 marks a header that does not exist, kept apart from the real states so that it can be
        // refused after the trip.
        status_ = r.vazio() ? -1 : T(r.linhas[0][0]).toInt();
        if (!r.vazio()) trava = r.linhas[0];
    });
    for (size_t i = 0; i < sqls.size(); ++i) {
        ParamsItem p = params[i];
        // The guard's numbers follow the statement's own. With 2 values already in p, the date is
        // $3, the time $4 and the header's number $5, hence size + 1 and size + 3; the pushes
        // below must keep that order.
        const QString guarda = guardaAbertura(int(p.size()) + 1, QStringLiteral("$%1::integer").arg(p.size() + 3));
        valoresAbertura(p);
        // The number is appended only when the guard that refers to it exists; otherwise the
        // statement would get a value it has no placeholder for.
        if (!guarda.isEmpty()) p.push_back(N(numero_));
        lote.Adicionar(sqls[i] + guarda, p, [&](const pgdireto::Resultado& r) { afetadas += r.afetadas; });
    }
    lote.Adicionar(d_.sqlTotais, {N(numero_)});
    lote.Enviar();
    // The refusals come after the whole batch was sent, from the most basic to the most specific:
    // no such header, another opening, awaiting payment. A table closed elsewhere is thus reported
    // as closed even if its new state would also refuse the line.
    if (status_ < 0) throw EMesa(QStringLiteral("Mesa não encontrada!"));
    conferirAbertura(trava);
    if (d_.recusaAguardando && status_ == kAguardandoPagamento) throw EMesa(kMsgAguardaPagamento);
    return afetadas;
}

// Builds its own batch instead of using escrever because it needs the key from RETURNING. The
// totals are left out: the new line has a quantity but no product or price yet.
int ItensMesa::NovoItem()
{
    int pk = 0;
    ParamsItem trava;
    pgdireto::Lote lote(db_);
    lote.Adicionar(d_.sqlTrava, {N(numero_)}, [&](const pgdireto::Resultado& r) {
        status_ = r.vazio() ? -1 : T(r.linhas[0][0]).toInt();
        if (!r.vazio()) trava = r.linhas[0];
    });
    ParamsItem p{N(numero_)};
    // The number is already $1 here, so the guard reuses it and its date and time become $2 and
    // $3.
    const QString guarda = guardaAbertura(2, QStringLiteral("$1::integer"));
    valoresAbertura(p);
    // Written as INSERT ... SELECT ... WHERE true because a VALUES list could not take the
    // conditions appended to it.
    lote.Adicionar(QStringLiteral("INSERT INTO %1 (%2, qtd) SELECT $1::integer, 1 WHERE true%3%4 RETURNING pk")
                       .arg(d_.tabelaItens, d_.colunaNumero, GuardaAguardando(d_, QStringLiteral("$1::integer")), guarda),
                   p, [&](const pgdireto::Resultado& r) {
                       if (!r.vazio()) pk = T(r.linhas[0][0]).toInt();
                   });
    lote.Enviar();
    if (status_ < 0) throw EMesa(QStringLiteral("Mesa não encontrada!"));
    conferirAbertura(trava);
    // The header exists and its opening matched, so an insert that returned no key was held back
    // by the awaiting-payment condition.
    if (pk == 0) throw EMesa(kMsgAguardaPagamento);
    return pk;
}

bool ItensMesa::gravarLinha(const ItemMesa& l, int marcas)
{
    // a barcode read into the quantity or the price, or the total it makes: named by its field, not
    // the server's numeric overflow; the line keeps what it had
    static const std::map<std::string_view, const char*> kRotulos{{"qtd", "QTD"}, {"valor_un", "Valor UN"}, {"valor_total", "Valor Total"}};
    // A number too large for its column is told to the user and reported as true. False would mean
    // a missing row, on which regravar throws and Produto inserts a new line.
    if (!CamposCabem(db_, d_.tabelaItens,
                     {{"qtd", D(l.qtd)}, {"valor_un", D(l.valorUn)}, {"valor_total", M(l.valorTotal.roundTo(2))}},
                     [](const char* c) { return QString::fromUtf8(kRotulos.at(c)); }, interlocutor()))
        return true;
    const bool mesa = DestinoEhMesa(d_);
    QString sql = QStringLiteral(
                      "UPDATE %1 SET codigo_produto = $2::bigint, nome_produto = $3, un = $4, tipo = COALESCE($5, 'P'), "
                      "codigo_departamento = $6::integer, custo_un = $7::numeric, qtd = $8::numeric, valor_un = "
                      "$9::numeric, valor_total = $10::numeric, comissao_tabela_preco = COALESCE($11::numeric, 0), "
                      "nome_tabela_preco = $12")
                      .arg(d_.tabelaItens);
    // The first twelve values match $1 to $12 by position. Code 0 is written as NULL, together
    // with NULL cost and total, and that NULL product is what RemoverVazias and apagar look for in
    // a blank line.
    ParamsItem p{N(l.pk),
             l.codigoProduto > 0 ? N(l.codigoProduto) : std::nullopt,
             Txt(l.nome.left(mesa ? 45 : 60)),
             Txt(l.un.left(2)),
             Txt(l.tipo),
             l.departamento > 0 ? N(l.departamento) : std::nullopt,
             l.codigoProduto > 0 ? M(l.custoUn) : std::nullopt,
             D(l.qtd),
             D(l.valorUn),
             l.codigoProduto > 0 ? M(l.valorTotal.roundTo(2)) : std::nullopt,
             M(l.comissaoTabela),
             Txt(l.nomeTabela)};
    // the note is not the product's: a product typed or cleared leaves it, and another station's
    // note typed meanwhile (while a question is up) reaches the kitchen's ticket
    // the flags as read may be stale: another station's print claims the line, or its cancellation
    // strikes it, meanwhile (while a question is up), and writing them back would send the item to
    // the kitchen again or charge the cancelled line
    if (marcas & kMarcaExcluido) {
        // Optional columns are numbered from the list's size before the push. With both flags on a
        // table, excluido is $13, codigo_string $14, imprimir $15 and the table's number $16;
        // without excluido each later one moves down by one.
        sql += QStringLiteral(", excluido = $%1::boolean").arg(p.size() + 1);
        p.push_back(B(l.excluido));
    }
    if (mesa) {
        sql += QStringLiteral(", codigo_string = $%1").arg(p.size() + 1);
        p.push_back(Txt(l.codigoString));
        if (marcas & kMarcaImprimir) {
            sql += QStringLiteral(", imprimir = $%1::boolean").arg(p.size() + 1);
            p.push_back(B(l.imprimir));
        }
    }
    // The number is tested along with the key, so a line moved to another table meanwhile is not
    // overwritten there.
    sql += QStringLiteral(" WHERE pk = $1::integer AND %1 = $%2::integer")
               .arg(d_.colunaNumero)
               .arg(p.size() + 1);
    p.push_back(N(numero_));
    sql += GuardaAguardando(d_, QStringLiteral("%1.%2").arg(d_.tabelaItens, d_.colunaNumero));
    return escrever({sql}, {p}) > 0;
}

ItemMesa ItensMesa::linhaPresente(int pk)
{
    if (auto l = Item(pk)) return *l;
    // Sent only for the refusals it can raise: a table closed, changed or awaiting payment
    // explains the missing line better than the general message thrown next.
    escrever({}, {});
    throw EMesa(kMsgItemAusente);
}

void ItensMesa::regravar(const ItemMesa& l, int marcas)
{
    if (!gravarLinha(l, marcas)) throw EMesa(kMsgItemAusente);
}

// Writes the columns named by the bits in `colunas`, taking new values from `nova` and the
// expected old ones from `lida`. Only 0 makes alterar reread and try again.
int ItensMesa::gravarColunas(const ItemMesa& lida, const ItemMesa& nova, int colunas)
{
    const bool mesa = DestinoEhMesa(d_);
    // Other destinations are written without imprimir. When that was the only change, no column is
    // left for the SET, and the empty trip below just checks the header.
    if (!mesa) colunas &= ~kColImprimir;
    if (colunas == 0) {
        escrever({}, {});
        return 1;
    }
    static const std::map<std::string_view, const char*> kRotulos{{"qtd", "QTD"}, {"valor_un", "Valor UN"}, {"valor_total", "Valor Total"}};
    const Valor total = nova.codigoProduto > 0 ? M(nova.valorTotal.roundTo(2)) : std::nullopt;
    std::vector<CampoRascunho> numeros;
    if (colunas & kColQtd) numeros.push_back({"qtd", D(nova.qtd)});
    if (colunas & kColValorUn) numeros.push_back({"valor_un", D(nova.valorUn)});
    if (colunas & kColTotal) numeros.push_back({"valor_total", total});
    // 1 although nothing was written: the user has been told, and a retry would meet the same
    // number again.
    if (!CamposCabem(db_, d_.tabelaItens, numeros, [](const char* c) { return QString::fromUtf8(kRotulos.at(c)); },
                     interlocutor()))
        return 1;
    // The key and the table's number hold $1 and $2, so the columns set below start at $3.
    ParamsItem p{N(lida.pk), N(numero_)};
    QStringList sets;
    const auto definir = [&](const char* coluna, const char* tipo, Valor v) {
        // Pushed first, so that the list's size is already this value's own parameter number.
        p.push_back(std::move(v));
        sets << QStringLiteral("%1 = $%2%3").arg(QLatin1String(coluna)).arg(p.size()).arg(QLatin1String(tipo));
    };
    if (colunas & kColQtd) definir("qtd", "::numeric", D(nova.qtd));
    if (colunas & kColValorUn) definir("valor_un", "::numeric", D(nova.valorUn));
    if (colunas & kColTotal) definir("valor_total", "::numeric", total);
    if (colunas & kColObs) definir("obs", "", Txt(nova.obs.toUpper().left(45)));
    if (colunas & kColImprimir) definir("imprimir", "::boolean", B(nova.imprimir));
    if (colunas & kColExcluido) definir("excluido", "::boolean", B(nova.excluido));
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE pk = $1::integer AND %3 = $2::integer")
                      .arg(d_.tabelaItens, sets.join(QStringLiteral(", ")), d_.colunaNumero);
    // Example: an edit of quantity and total uses $3 and $4, so n is 4 and the values as read
    // become $5 to $8. Notes and flags do not enter a total; they are written without this test,
    // and the last station to write them prevails.
    if (colunas & kColTotal) {
        // the total was computed from these as read: another station's price or quantity since
        // would be written over by a total it does not make
        const int n = int(p.size());
        sql += QStringLiteral(" AND COALESCE(codigo_produto, 0) = $%1::bigint AND COALESCE(qtd, 0) = $%2::numeric AND "
                              "COALESCE(valor_un, 0) = $%3::numeric AND COALESCE(valor_total, 0) = $%4::numeric")
                   .arg(n + 1)
                   .arg(n + 2)
                   .arg(n + 3)
                   .arg(n + 4);
        p.push_back(N(lida.codigoProduto));
        p.push_back(D(lida.qtd));
        p.push_back(D(lida.valorUn));
        p.push_back(M(lida.valorTotal));
    }
    sql += GuardaAguardando(d_, QStringLiteral("%1.%2").arg(d_.tabelaItens, d_.colunaNumero));
    return escrever({sql}, {p}) > 0 ? 1 : 0;
}

// `mudar` runs again on each try, over a fresh copy of the line, so it must set values rather than
// add to them, and must ask the user nothing.
void ItensMesa::alterar(ItemMesa lida, int colunas, const std::function<void(ItemMesa&)>& mudar)
{
    // each new try follows a change another station committed between this one's read and write
    for (int tentativa = 0; tentativa < 20; ++tentativa) {
        ItemMesa nova = lida;
        mudar(nova);
        // Example with a rounding mode on: this station reads quantity 1 at 10.00 and types 3,
        // while another has set the price to 12.00. The write finds no row at 10.00 and returns 0;
        // the line is reread, and the next try writes 3 with a total of 36.00.
        if (gravarColunas(lida, nova, colunas) > 0) return;
        // Throws when the line or its table is gone, which ends the loop early.
        lida = linhaPresente(lida.pk);
    }
    throw EMesa(kMsgItemDisputado);
}

// The pk in `l` is ignored and the row gets a new key. The print and cancelled flags are not
// listed either, so they take the columns' defaults. Refusals arrive as exceptions from escrever.
void ItensMesa::inserirLinha(const ItemMesa& l)
{
    const bool mesa = DestinoEhMesa(d_);
    QString cols = QStringLiteral("%1, codigo_produto, nome_produto, un, tipo, codigo_departamento, custo_un, qtd, "
                                  "valor_un, valor_total, comissao_tabela_preco, nome_tabela_preco, obs")
                       .arg(d_.colunaNumero);
    QString vals = QStringLiteral("$1::integer, $2::bigint, $3, $4, COALESCE($5, 'P'), $6::integer, $7::numeric, "
                                  "$8::numeric, $9::numeric, $10::numeric, COALESCE($11::numeric, 0), $12, $13");
    ParamsItem p{N(numero_),      N(l.codigoProduto), Txt(l.nome.left(mesa ? 45 : 60)),
             Txt(l.un.left(2)), Txt(l.tipo),      l.departamento > 0 ? N(l.departamento) : std::nullopt,
             M(l.custoUn),    D(l.qtd),           D(l.valorUn),
             M(l.valorTotal.roundTo(2)), M(l.comissaoTabela), Txt(l.nomeTabela),
             Txt(l.obs.toUpper().left(45))};
    if (mesa) {
        cols += QStringLiteral(", codigo_string");
        vals += QStringLiteral(", $14");
        p.push_back(Txt(l.codigoString));
    }
    escrever({QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE true%4")
                  .arg(d_.tabelaItens, cols, vals, GuardaAguardando(d_, QStringLiteral("$1::integer")))},
             {p});
}

// The condition on the product is tested inside the DELETE itself, so a line filled by another
// station just before is kept and the result is 0.
int ItensMesa::apagar(int pk, bool soEmBranco)
{
    return escrever({QStringLiteral("DELETE FROM %1 WHERE pk = $1::integer AND %2 = $2::integer%3%4")
                         .arg(d_.tabelaItens, d_.colunaNumero,
                              soEmBranco ? QStringLiteral(" AND codigo_produto IS NULL") : QString(),
                              GuardaAguardando(d_, QStringLiteral("%1.%2").arg(d_.tabelaItens, d_.colunaNumero)))},
                    {{N(pk), N(numero_)}});
}

void ItensMesa::limparLinha(int pk)
{
    ItemMesa l;
    l.pk = pk;
    // Both flags are written, so a line that was cancelled or not to be printed becomes an
    // ordinary blank one. The result is dropped on purpose: a line already gone needs no clearing.
    gravarLinha(l, kMarcaImprimir | kMarcaExcluido);
}

// The product is held as a fraction and rounded once, at the end. `especifico` turns rounding into
// truncation, and matters only in the Arredondamento mode. In the Nenhum mode the total passed in
// `anterior` comes back unchanged.
Currency ItensMesa::totalDaLinha(Decimal qtd, Decimal valorUn, bool especifico, Currency anterior) const
{
    const TelaVenda::Fracao f = TelaVenda::Fracao(qtd) * TelaVenda::Fracao(valorUn);
    switch (par_.linha.modo) {
    case TelaVenda::ModoArredondamento::Arredondamento:
        if (especifico) return *TelaVenda::ArredondaLinha(f, TelaVenda::ModoArredondamento::Truncamento);
        return *TelaVenda::ArredondaLinha(f, TelaVenda::ModoArredondamento::Arredondamento);
    case TelaVenda::ModoArredondamento::Truncamento:
        return *TelaVenda::ArredondaLinha(f, TelaVenda::ModoArredondamento::Truncamento);
    case TelaVenda::ModoArredondamento::Nenhum: break;
    }
    return anterior;
}

// The stock check of one line: false when the line was blanked (or its quantity emptied).
bool ItensMesa::conferirEstoque(ItemMesa& l, Decimal estoque)
{
    const bool permitir = par_.permitirProdutoSemEstoque;
    const bool avisar = par_.avisarProdutoSemEstoque;
    if (estoque <= Decimal()) {
        // Without `permitir` the line is refused with no question. With it, the question is asked
        // only if `avisar` is on; with `avisar` off the line passes silently.
        if (!permitir || (avisar && !interlocutor().pergunta(QStringLiteral("Produto Sem Estoque. Deseja Continuar ?")))) {
            interlocutor().alerta(QStringLiteral("Produto Sem Estoque!"));
            // The key survives the reset, so the blanked line is still written over the same row.
            const int pk = l.pk;
            l = ItemMesa();
            l.pk = pk;
            return false;
        }
        return true;
    }
    // Here the product stays and only quantity and total are emptied: with 3 in stock, 5 is
    // questioned or refused, while exactly 3 passes.
    if (estoque < l.qtd) {
        if (!permitir ||
            (avisar && !interlocutor().pergunta(QStringLiteral("Quantidade Superior a Disponível no Estoque.Deseja Continuar ?")))) {
            interlocutor().alerta(QStringLiteral("Quantidade Superior a Disponível no Estoque"));
            l.qtd = Decimal();
            l.valorTotal = Currency();
            return false;
        }
    }
    return true;
}

// Runs in stages: find the product, unfold a kit, price and weigh each record in memory, ask about
// expiry, then check stock and write. Leaving early settles the typed line first: it is cleared,
// deleted, or, when the search itself refuses the text, left as it was.
Entrada ItensMesa::Produto(int pk, const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        limparLinha(pk);
        return Entrada::NaoEncontrado;
    }
    const auto r = UFuncoesGerais::PesquisarProdutos(db_, t, par_.etiqueta, false);
    if (!r.recusa.isEmpty()) {
        interlocutor().alerta(r.recusa);
        return Entrada::Recusada;
    }
    if (!r.produto) {
        limparLinha(pk);
        interlocutor().alerta(QStringLiteral("Código não encontrado!"));
        return Entrada::NaoEncontrado;
    }
    const UFuncoesGerais::ProdutoVenda& p = *r.produto;
    // Remembered after this call: Quantidade and ValorUn then leave the line alone, since the
    // label has fixed its amount.
    produtoBalanca_ = p.balanca && p.origem == UFuncoesGerais::OrigemProduto::Etiqueta &&
                      p.codigoBipe.size() == par_.etiqueta.tamanhoCodigoBarras;
    std::vector<UFuncoesGerais::ProdutoVenda> registros{p};
    // Only kits whose own stock is not controlled are unfolded; otherwise the kit is sold as a
    // single line.
    if (p.tipo.trimmed().toUpper() == QLatin1String("K") && !par_.controlarKits)
        registros = UFuncoesGerais::ComponentesKit(db_, p.codigo, false);
    if (registros.empty()) {
        limparLinha(pk);
        interlocutor().alerta(QStringLiteral("Nenhum produto vinculado ao kit."));
        return Entrada::Recusada;
    }
    // Taken from the product typed, not from the components, and applied to all the lines of a
    // kit.
    const bool especifico = p.produtoEspecifico.trimmed().toUpper() == QLatin1String("S");
    std::vector<Linha> linhas;
    for (const auto& reg : registros) {
        Linha ln;
        ItemMesa& l = ln.item;
        // The first record takes over the line typed into; the others carry 0, as their rows do
        // not exist yet.
        l.pk = linhas.empty() ? pk : 0;
        l.codigoProduto = reg.codigo;
        l.codigoString = QString::number(reg.codigo);
        l.nome = reg.nome;
        l.un = reg.un;
        l.tipo = reg.tipo.trimmed().isEmpty() ? QStringLiteral("P") : reg.tipo.trimmed().left(1);
        l.qtd = reg.qtd;
        l.departamento = reg.departamento;
        l.custoUn = reg.custo.toCurrency();
        if (reg.usaTabelaPreco) {
            const auto tabelas = TabelasDePreco(db_, QString::number(reg.codigo));
            if (tabelas.empty()) {
                interlocutor().alerta(QStringLiteral("Nenhuma Tabela de Preço Cadastrada Para esse produto, Favor verificar"));
                limparLinha(pk);
                return Entrada::Recusada;
            }
            // Without a picker the choice counts as cancelled, and the line is deleted.
            const auto escolha = s_.escolherTabela ? s_.escolherTabela(tabelas) : std::optional<LinhaTabelaPreco>();
            if (!escolha) {
                apagar(pk);
                return Entrada::Removida;
            }
            l.valorUn = Decimal::fromCurrency(escolha->preco);
            l.qtd = escolha->qtd;
            l.comissaoTabela = escolha->comissao;
            l.nomeTabela = escolha->tabela;
            if (par_.mesclarTabelaPreco) l.nome = l.nome + QLatin1Char(' ') + escolha->tabela;
        } else {
            const QDate d = hoje();
            // A promotion needs an end date, while its start may be missing; both days are
            // included. From the 10th to the 12th, the 12th still has the promotional price and
            // the 13th the normal one.
            const bool promocao = reg.fimPromocao.isValid() && (!reg.inicioPromocao.isValid() || d >= reg.inicioPromocao) &&
                                  d <= reg.fimPromocao;
            l.valorUn = promocao ? reg.precoPromocao : reg.precoVista;
        }
        // A first total, which stands when the rounding mode is Nenhum; otherwise totalDaLinha or
        // the label's amount replaces it below.
        l.valorTotal = (TelaVenda::Fracao(l.qtd) * TelaVenda::Fracao(l.valorUn)).moeda(2, Decimal::Rounding::ABNT);
        if (produtoBalanca_ && linhas.empty()) {
            // The label's amount is the total to charge, so the quantity is worked back from it
            // and the unit price. If no amount can be read, the line goes on as an ordinary one.
            if (const auto v = UFuncoesGerais::ValorDaEtiqueta(p.codigoBipe, par_.etiqueta)) {
                l.valorTotal = v->toCurrency();
                l.qtd = UFuncoesVendas::CalculaQtdPeloValorTotal(l.valorTotal, l.valorUn, par_.linha.casasValorUn,
                                                                 par_.casasQtd, par_.ramoAtividade);
                ln.etiqueta = true;
            }
        }
        // A line settled by its label is not weighed again.
        const bool pesar = !ln.etiqueta && reg.balanca && l.un.trimmed().toUpper() == QLatin1String("KG") &&
                           !par_.modeloBalanca.isEmpty() && par_.modeloBalanca != QLatin1String("Nenhum");
        if (pesar) {
            bool convertido = false;
            const Decimal peso = s_.lerPeso ? s_.lerPeso(convertido) : Decimal();
            // A cancelled or empty weighing removes the typed line, and with it the whole entry,
            // as no component has been inserted yet.
            if (peso <= Decimal()) {
                apagar(pk);
                return Entrada::Removida;
            }
            l.qtd = peso;
            if (convertido) l.un = QStringLiteral("UN");
        } else if (!ln.etiqueta && l.qtd.isZero() && par_.incluirProdutoAutomaticamente) {
            l.qtd = Decimal::fromInt(1);
        }
        ln.especifico = especifico;
        // A label's total is kept as printed: recomputing it from the derived quantity could
        // differ by a cent.
        if (!ln.etiqueta) l.valorTotal = totalDaLinha(l.qtd, l.valorUn, especifico, l.valorTotal);
        linhas.push_back(ln);
    }
    // the expiry questions, on the last record read (a kit's components carry their own dates)
    const QDate venc = registros.back().vencimento;
    if (par_.controleVencimentoSimples && venc.isValid()) {
        const QDate d = hoje();
        bool seguir = true;
        // With today on 1 June, dates from 2 June to 1 July get the first question and dates
        // before 1 June the second; 1 June itself and 2 July onward get none.
        if (venc > d && venc <= d.addDays(30))
            seguir = interlocutor().pergunta(
                QStringLiteral("Faltam %1 Dias para o vencimento do produto, Deseja prosseguir?").arg(d.daysTo(venc)));
        else if (venc < d)
            seguir = interlocutor().pergunta(QStringLiteral("Este produto venceu dia %1, Deseja prosseguir?")
                                                 .arg(venc.toString(QStringLiteral("dd/MM/yyyy"))));
        if (!seguir) {
            apagar(pk);
            return Entrada::Removida;
        }
    }
    for (size_t i = 0; i < linhas.size(); ++i) {
        ItemMesa& l = linhas[i].item;
        // The result is not needed, as the check changes `l` itself: a blanked first line is still
        // written over its row, and a blanked component is skipped by the test on its code. Both
        // vectors share the index because every record that did not end the method added one line.
        conferirEstoque(l, registros[i].estoque);
        // the blank line typed into was cleared meanwhile by another station's window (its new line,
        // print or bill clear the table's blank lines): written over no row, the product was lost
        if (i == 0 && !gravarLinha(l, kMarcaImprimir | kMarcaExcluido)) inserirLinha(l);
        else if (i > 0 && l.codigoProduto > 0) inserirLinha(l);
    }
    return Entrada::Preenchida;
}

void ItensMesa::Quantidade(int pk, const QString& texto)
{
    const ItemMesa l = linhaPresente(pk);
    bool ok = true;
    const auto q = NumeroDigitado(texto, &ok);
    if (!ok) {
        interlocutor().alerta(QStringLiteral("Quantidade inválida: digite um número (por exemplo 2 ou 1,5)."));
        return;
    }
    // The empty trip still reports a table that was closed or awaits payment, though the quantity
    // is not touched.
    if (produtoBalanca_) {
        escrever({}, {});
        return;
    }
    // A trial copy takes the stock check's changes, so `l` stays as read for alterar to compare
    // against.
    ItemMesa prova = l;
    // An emptied quantity field means 1, not 0.
    prova.qtd = q.value_or(Decimal::fromInt(1));
    prova.valorTotal = totalDaLinha(prova.qtd, prova.valorUn, false, prova.valorTotal);
    bool aceita = true;
    if (l.codigoProduto > 0) {
        const auto r = pgdireto::Executa(db_,
                                         QStringLiteral("SELECT COALESCE(estoque, 0) FROM produtos WHERE codigo = "
                                                        "$1::bigint AND ativo = true"),
                                         {N(l.codigoProduto)});
        // An inactive or missing product counts as having no stock.
        aceita = conferirEstoque(prova, r.vazio() ? Decimal() : Decimal::fromString(T(r.linhas[0][0])));
        UFuncoesProdutos::Configuracao cfg;
        cfg.validarQtdUnidadeMedida = validarUnidade_;
        if (!UFuncoesProdutos::ValidaQtdUnidadeMedida(cfg, prova.un, prova.qtd, interlocutor())) return;
        // no stock at all: the line blanked is all this station's
        if (prova.codigoProduto == 0) {
            // With no flags named, the print and cancelled marks in the database are left as they
            // are.
            regravar(prova);
            return;
        }
    }
    // the stock's question takes its time: a price another station gave the line meanwhile stays,
    // the quantity's total made over it
    const Decimal qtd = prova.qtd;
    // Only the quantity is carried over from the trial; price and total come from `x`, the line as
    // it stands at each try. A refused quantity arrives as zero, with a zero total.
    alterar(l, kColQtd | kColTotal, [&](ItemMesa& x) {
        x.qtd = qtd;
        x.valorTotal = aceita ? totalDaLinha(x.qtd, x.valorUn, false, x.valorTotal) : Currency();
    });
}

void ItensMesa::ValorUn(int pk, const QString& texto)
{
    const ItemMesa l = linhaPresente(pk);
    bool ok = true;
    const auto v = NumeroDigitado(texto, &ok);
    if (!ok) {
        interlocutor().alerta(QStringLiteral("Valor inválido: digite um número (por exemplo 10,50)."));
        return;
    }
    if (produtoBalanca_) {
        escrever({}, {});
        return;
    }
    // the release takes its time: what another station typed into the line meanwhile (its
    // quantity) stays, the new price's total made over it
    const bool liberado = !par_.pedirSenhaAlterarValorUn || s_.liberarGerente();
    alterar(l, kColValorUn | kColTotal, [&](ItemMesa& x) {
        // An emptied price field means zero. Without the release the old price stays, and the
        // total is still made again from it.
        if (liberado) x.valorUn = v.value_or(Decimal());
        x.valorTotal = totalDaLinha(x.qtd, x.valorUn, false, x.valorTotal);
    });
}

void ItensMesa::Observacao(int pk, const QString& texto)
{
    // The text is put in upper case and cut to 45 characters when it is written, so the stored
    // note may differ from the one typed.
    alterar(linhaPresente(pk), kColObs, [&](ItemMesa& x) { x.obs = texto; });
}

void ItensMesa::Imprimir(int pk, bool imprimir)
{
    alterar(linhaPresente(pk), kColImprimir, [&](ItemMesa& x) { x.imprimir = imprimir; });
}

bool ItensMesa::Excluir(int pk)
{
    // Read before the question, to decide between deleting a blank line and cancelling or deleting
    // a product.
    const auto l = Item(pk);
    if (!l) {
        // gone already; moved with its table, though, it is still charged there: said
        escrever({}, {});
        return false;
    }
    if (!interlocutor().pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return false;
    if (l->codigoProduto == 0) {
        // the blank line asked about, filled at another station while the question was up, is that
        // station's item now (sent to the kitchen, charged): it stays
        if (apagar(pk, true) > 0) return true;
        // Nothing was deleted, so the line is read again: gone or still blank counts as done, and
        // only a line that now holds a product is reported.
        const auto agora = Item(pk);
        if (!agora || agora->codigoProduto == 0) return true;
        interlocutor().alerta(kMsgItemPreenchido);
        return false;
    }
    // Where cancelled lines are kept, only the excluido column is written, so quantity, price and
    // total remain readable on the struck line.
    if (!d_.marcaExcluido) apagar(pk);
    else alterar(*l, kColExcluido, [](ItemMesa& x) { x.excluido = true; });
    return true;
}

// Goes around escrever: it takes no header lock, raises no refusal and leaves status_ as it was.
// The totals need no new sum, since gravarLinha stores a blank line's total as NULL.
void ItensMesa::RemoverVazias()
{
    // blank lines hold no product and no amount: they go whatever the table's state
    pgdireto::Executa(db_,
                      QStringLiteral("DELETE FROM %1 WHERE %2 = $1::integer AND codigo_produto IS NULL")
                          .arg(d_.tabelaItens, d_.colunaNumero),
                      {N(numero_)});
}

}  // namespace orders::mesas
