/*
 * Reads the cheques of a period from three tables into one list and writes settlements, reversals,
 * corrections and deletions back to the row each cheque came from. The origin of a cheque picks
 * its table and key, and the same pair of helpers serves the lock, the update and the check after
 * it. Writes run through a transaction helper that takes the work and a second function telling
 * whether that work already stands. When a write touches no row, the row's present state is used
 * to choose the message of the ECheque thrown. The copy in memory changes after the database has
 * accepted the write, so a thrown error leaves it as it was.
 */
#include "finance/cheques/baixa_cheques.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <iterator>

namespace Cheques {

namespace {

// CarregarPeriodo reads these 23 columns by position: after tipo, pk and numero they fill indexes
// 3 (vencimento) to 25 (data_baixa), with versao at 26. A column added, dropped or moved here
// shifts the indexes there. The three tables must have all these names, since the same text goes
// into each SELECT of the union.
const QString kColunasCheque = QStringLiteral(
    "vencimento, valor, COALESCE(comp, 0), COALESCE(numero_banco, 0), COALESCE(agencia, 0), COALESCE(c1, 0), "
    "COALESCE(numero_conta, 0), COALESCE(c2, 0), COALESCE(numero_cheque, 0), COALESCE(c3, 0), nome_banco, serie, "
    "titular, cpf_cnpj_titular, telefone_titular, celular_titular, nome_cliente, cpf_cnpj_cliente, telefone_cliente, "
    "celular_cliente, obs, COALESCE(baixa, 'N') = 'S', data_baixa");

// The origin table, its key condition (":pPk", ":pNum") of one cheque.
QString tabelaDoCheque(Origem o)
{
    // Cadastro leaves the switch for the return below it, so the function has a result on every
    // path; chaveDoCheque and DescricaoOrigem are built the same way.
    switch (o) {
    case Origem::Venda: return QStringLiteral("vendas5");
    case Origem::Recebimento: return QStringLiteral("caimov5");
    case Origem::Cadastro: break;
    }
    return QStringLiteral("cheque");
}

// Rows of the sale and receipt tables are addressed by two values, pk with the sale number or pk
// with the posting; a hand-registered cheque needs its pk alone.
QString chaveDoCheque(Origem o)
{
    switch (o) {
    case Origem::Venda: return QStringLiteral("pk = :pPk AND numero = :pNum");
    case Origem::Recebimento: return QStringLiteral("pk = :pPk AND lancamento = :pNum");
    case Origem::Cadastro: break;
    }
    return QStringLiteral("pk = :pPk");
}

// Must bind exactly the markers chaveDoCheque writes for the same origin: :pNum is added for sales
// and receipts and left out for a registered cheque, whose condition does not name it.
funcoes::Parametros parametrosDaChave(const Cheque& c)
{
    funcoes::Parametros p{{QStringLiteral(":pPk"), c.pk}};
    if (c.origem != Origem::Cadastro) p.emplace_back(QStringLiteral(":pNum"), c.numero);
    return p;
}

QString nomeDoCheque(const Cheque& c) { return QStringLiteral("O cheque Nº %1").arg(c.numeroCheque); }

// Moves the origin row from the state shown to the other one; refused by name when it is not there.
// The row is read again under its lock: a reversal undoes only the settlement the list shows (of
// its date), never one made again at another station since the period was read. A move whose
// commit's answer was lost is found made (the row in the state asked, of that date), so the clerk
// is not told it failed, nor, trying again, that another station made it.
void mudarBaixa(QSqlDatabase db, const Cheque& c, bool baixar, const QDate& data)
{
    // Parameters of the UPDATE: the key plus the new state and date. The locking SELECT names the
    // key alone and so builds its own set.
    funcoes::Parametros p = parametrosDaChave(c);
    p.emplace_back(QStringLiteral(":pBaixa"), baixar ? QStringLiteral("S") : QStringLiteral("N"));
    // A reversal binds a null of date type, so data_baixa becomes NULL, which is what the check
    // after a lost commit looks for.
    p.emplace_back(QStringLiteral(":pData"), baixar ? QVariant(data) : QVariant(QMetaType(QMetaType::QDate)));
    const QString onde = QStringLiteral(" WHERE ") + chaveDoCheque(c.origem);
    int movidas = 0;
    bool existe = false, baixadoAgora = false;
    QDate baixaAgora;
    funcoes::EmTransacaoConferida(
        db,
        [&] {
            // The result variables live outside the work, so they are set again at its start and a
            // second run cannot inherit the count of an earlier one.
            movidas = 0;
            QSqlQuery l(db);
            funcoes::Executa(l,
                             QStringLiteral("SELECT COALESCE(baixa, 'N') = 'S', data_baixa FROM ") + tabelaDoCheque(c.origem) +
                                 onde + QStringLiteral(" FOR UPDATE"),
                             parametrosDaChave(c));
            existe = l.next();
            baixadoAgora = existe && l.value(0).toBool();
            baixaAgora = existe ? l.value(1).toDate() : QDate();
            // Leaves without writing when the row is gone, is already in the state asked, or, for
            // a reversal, carries another date. If the list shows a settlement of 10/03 and the
            // row now says 12/03, movidas stays 0 and the last message below is thrown. The lock
            // taken by the SELECT keeps the row from changing between this test and the UPDATE.
            if (!existe || baixadoAgora == baixar || (!baixar && baixaAgora != c.dataBaixa)) return;
            QSqlQuery q(db);
            funcoes::Executa(q,
                             QStringLiteral("UPDATE ") + tabelaDoCheque(c.origem) +
                                 QStringLiteral(" SET baixa = :pBaixa, data_baixa = :pData") + onde,
                             p);
            movidas = q.numRowsAffected();
        },
        [&] {
            // The date is bound just for a settlement, because the condition for a reversal has no
            // :pData. Requiring movidas to be 1 first keeps a row that another station put in the
            // same state from passing as this write.
            funcoes::Parametros k = parametrosDaChave(c);
            if (baixar) k.emplace_back(QStringLiteral(":pData"), data);
            return movidas == 1 &&
                   funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM ") + tabelaDoCheque(c.origem) + onde +
                                         (baixar ? QStringLiteral(" AND baixa = 'S' AND data_baixa = :pData")
                                                 : QStringLiteral(" AND COALESCE(baixa, 'N') <> 'S' AND data_baixa IS NULL")),
                                     k, db)
                       .isValid();
        },
        5, funcoes::Isolamento::LeituraConfirmada);
    // The order of these tests matters: a missing row is ruled out first, then a settlement can
    // have failed just because the row was settled already. For a reversal, a row no longer
    // settled comes next, and what remains is a settlement of a different date.
    if (movidas == 1) return;
    if (!existe) throw ECheque(nomeDoCheque(c) + QStringLiteral(" não existe mais; carregue o período novamente."));
    if (baixar) throw ECheque(nomeDoCheque(c) + QStringLiteral(" já foi baixado em outra estação."));
    if (!baixadoAgora) throw ECheque(nomeDoCheque(c) + QStringLiteral(" já foi estornado em outra estação."));
    throw ECheque(nomeDoCheque(c) + QStringLiteral(" foi baixado de novo em outra estação (baixa de %1) desde que o período foi "
                                                   "carregado; carregue o período novamente.")
                                        .arg(baixaAgora.isValid() ? baixaAgora.toString(QStringLiteral("dd/MM/yyyy"))
                                                                  : QStringLiteral("data em branco")));
}

}  // namespace

// Builds the list with one UNION ALL over the three tables, so the database sorts the origins
// together. Both ends of the period are included, and one day given as both ends is a valid
// period; an invalid date or an inverted period throws before any query is run.
std::vector<Cheque> CarregarPeriodo(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    if (!de.isValid() || !ate.isValid() || ate < de) throw ECheque(QStringLiteral("Período incorreto!"));
    QSqlQuery q(db);
    // Asks the driver for numeric values as text, so valor reaches Currency::fromString without
    // passing through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The letters V, C and O selected as tipo are the values of the Origem enum. Registered
    // cheques have a NULL numero and so sort after the others; tipo and pk at the end settle ties,
    // which keeps the order the same from one load to the next. The md5 of the whole row is taken
    // for registered cheques alone, the ones that can be corrected or deleted.
    funcoes::Executa(q,
                     QStringLiteral("SELECT * FROM (SELECT 'V' AS tipo, pk, numero, ") + kColunasCheque +
                         QStringLiteral(", NULL AS versao FROM vendas5 WHERE vencimento BETWEEN :pDe AND :pAte UNION ALL SELECT 'C', "
                                        "pk, lancamento, ") +
                         kColunasCheque +
                         QStringLiteral(", NULL FROM caimov5 WHERE vencimento BETWEEN :pDe AND :pAte UNION ALL SELECT 'O', pk, "
                                        "NULL, ") +
                         kColunasCheque +
                         QStringLiteral(", md5(cheque::text) FROM cheque WHERE vencimento BETWEEN :pDe AND :pAte) c ORDER BY numero NULLS "
                                        "LAST, vencimento, tipo, pk"),
                     {{QStringLiteral(":pDe"), de}, {QStringLiteral(":pAte"), ate}});
    std::vector<Cheque> r;
    while (q.next()) {
        Cheque c;
        // The cast works because the query's letters and the enum's values match; a new origin
        // needs its letter in both places.
        c.origem = static_cast<Origem>(q.value(0).toString().at(0).toLatin1());
        c.pk = q.value(1).toInt();
        // The NULL of a registered cheque reads as 0, the field's default.
        c.numero = q.value(2).toInt();
        c.vencimento = q.value(3).toDate();
        c.valor = Currency::fromString(q.value(4).toString());
        // The pointers follow the column order of kColunasCheque: comp is read from index 5 and
        // c3, the eighth, from 12. The text fields below go on from nomeBanco at 13 to obs at 23.
        // Swapping two entries would put values in the wrong fields with no error.
        int* inteiros[] = {&c.comp, &c.numeroBanco, &c.agencia, &c.c1, &c.numeroConta, &c.c2, &c.numeroCheque, &c.c3};
        for (int i = 0; i < 8; ++i) *inteiros[i] = q.value(5 + i).toInt();
        QString* textos[] = {&c.nomeBanco,       &c.serie,       &c.titular,        &c.cpfCnpjTitular,
                             &c.telefoneTitular, &c.celularTitular, &c.nomeCliente, &c.cpfCnpjCliente,
                             &c.telefoneCliente, &c.celularCliente, &c.obs};
        for (int i = 0; i < 11; ++i) *textos[i] = q.value(13 + i).toString();
        c.baixado = q.value(24).toBool();
        c.dataBaixa = q.value(25).toDate();
        c.versao = q.value(26).toString();
        r.push_back(c);
    }
    return r;
}

// Sales and receipts are shown by their own number; a registered cheque has none, so its pk stands
// in.
QString DescricaoOrigem(const Cheque& c)
{
    switch (c.origem) {
    case Origem::Recebimento: return QStringLiteral("\"CONTAS RECEBIDAS\" %1").arg(c.numero);
    case Origem::Venda: return QStringLiteral("\"VENDAS\" %1").arg(c.numero);
    case Origem::Cadastro: break;
    }
    return QStringLiteral("\"Cheque Cadastrado\" %1").arg(c.pk);
}

// Checks the list's copy first, which spares a trip to the database, but the deciding test is the
// one mudarBaixa makes on the locked row. If that throws, the copy keeps its old state.
void Baixar(QSqlDatabase db, Cheque& c, const QDate& hoje)
{
    if (c.baixado) throw ECheque(nomeDoCheque(c) + QStringLiteral(" já está baixado."));
    mudarBaixa(db, c, true, hoje);
    c.baixado = true;
    c.dataBaixa = hoje;
}

void Estornar(QSqlDatabase db, Cheque& c)
{
    if (!c.baixado) throw ECheque(nomeDoCheque(c) + QStringLiteral(" não está baixado."));
    // mudarBaixa compares the row with c.dataBaixa, so the copy's date has to stay until this call
    // returns and is cleared after it.
    mudarBaixa(db, c, false, QDate());
    c.baixado = false;
    c.dataBaixa = QDate();
}

// Inserts when c.pk is not above zero and updates otherwise, returning the key in both cases. An
// insert stores the new key in c.pk, an update the new row version in c.versao. The three refusals
// at the top come before any statement is built.
int GravarCheque(QSqlDatabase db, Cheque& c)
{
    if (c.origem != Origem::Cadastro) throw ECheque(QStringLiteral("Só os cheques cadastrados podem ser alterados."));
    if (c.baixado) throw ECheque(QStringLiteral("Impossivel Alterar - Cheque já Baixado"));
    if (!c.vencimento.isValid()) throw ECheque(QStringLiteral("Preencha o Vencimento!"));
    // Upper case is applied to the values being bound and not to the fields of c, which keeps the
    // text as it was given.
    const auto up = [](const QString& s) { return s.toUpper(); };
    funcoes::Parametros p{{QStringLiteral(":v"), c.vencimento},
                          {QStringLiteral(":x"), c.valor.toString(2)},
                          {QStringLiteral(":comp"), c.comp},
                          {QStringLiteral(":nb"), c.numeroBanco},
                          {QStringLiteral(":ag"), c.agencia},
                          {QStringLiteral(":c1"), c.c1},
                          {QStringLiteral(":nc"), c.numeroConta},
                          {QStringLiteral(":c2"), c.c2},
                          {QStringLiteral(":nch"), c.numeroCheque},
                          {QStringLiteral(":c3"), c.c3},
                          {QStringLiteral(":banco"), up(c.nomeBanco)},
                          {QStringLiteral(":serie"), up(c.serie)},
                          {QStringLiteral(":tit"), up(c.titular)},
                          {QStringLiteral(":ctit"), c.cpfCnpjTitular},
                          {QStringLiteral(":ttit"), c.telefoneTitular},
                          {QStringLiteral(":cetit"), c.celularTitular},
                          {QStringLiteral(":cli"), up(c.nomeCliente)},
                          {QStringLiteral(":ccli"), c.cpfCnpjCliente},
                          {QStringLiteral(":tcli"), c.telefoneCliente},
                          {QStringLiteral(":cecli"), c.celularCliente},
                          {QStringLiteral(":obs"), up(c.obs)}};
    // Paired by index with the 21 parameters above: name i takes marker i. A new field goes into
    // both lists at the same position, and valor must stay at index 1 for the cast below.
    const char* colunas[] = {"vencimento", "valor", "comp", "numero_banco", "agencia", "c1", "numero_conta", "c2",
                             "numero_cheque", "c3", "nome_banco", "serie", "titular", "cpf_cnpj_titular",
                             "telefone_titular", "celular_titular", "nome_cliente", "cpf_cnpj_cliente",
                             "telefone_cliente", "celular_cliente", "obs"};
    QStringList sets, cols, marcas;
    // One pass builds the pieces of both statements. For comp it yields "comp = :comp", for valor
    // "valor = CAST(:x AS numeric)"; the INSERT uses the names and markers, the UPDATE the joined
    // pairs.
    for (size_t i = 0; i < std::size(colunas); ++i) {
        // The value goes through numeric so an amount is never a float; the other markers as they are.
        const QString marca = i == 1 ? QStringLiteral("CAST(%1 AS numeric)").arg(p[i].first) : p[i].first;
        cols << QLatin1String(colunas[i]);
        marcas << marca;
        sets << QLatin1String(colunas[i]) + QStringLiteral(" = ") + marca;
    }
    const QString valores = sets.join(QStringLiteral(", "));
    if (c.pk <= 0) {
        // a cheque whose commit's answer was lost is found by its key: confirmed again it would stand twice
        c.pk = funcoes::InsereConferido(db,
                                        QStringLiteral("INSERT INTO cheque (") + cols.join(QStringLiteral(", ")) +
                                            QStringLiteral(", baixa) VALUES (") + marcas.join(QStringLiteral(", ")) +
                                            QStringLiteral(", 'N') RETURNING pk"),
                                        p, QStringLiteral("cheque"), QStringLiteral("pk"))
                   .toInt();
        return c.pk;
    }
    // Added after the insert branch has returned, since the INSERT names neither :pPk nor
    // :pVersao.
    p.emplace_back(QStringLiteral(":pPk"), c.pk);
    // written only over the cheque as the desk read it: a correction made at another station since
    // is not overwritten unseen
    p.emplace_back(QStringLiteral(":pVersao"), c.versao);
    // and one whose commit's answer was lost is found by the version it gave the row
    QString nova;
    funcoes::EmTransacaoConferida(
        db,
        [&] {
            // The UPDATE matches the row while it is unsettled and its md5 is still the one read
            // with the list. RETURNING gives the md5 of the row as just written; when no row
            // matched, nova is empty and the code below finds out why.
            nova = funcoes::ValorSQL(QStringLiteral("UPDATE cheque SET ") + valores +
                                         QStringLiteral(" WHERE pk = :pPk AND COALESCE(baixa, 'N') <> 'S' AND (COALESCE(CAST(:pVersao "
                                                        "AS TEXT), '') = '' OR md5(cheque::text) = :pVersao) RETURNING md5(cheque::text)"),
                                     p, db)
                       .toString();
        },
        [&] {
            return !nova.isEmpty() &&
                   funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM cheque WHERE pk = :pPk AND md5(cheque::text) = :pVersao"),
                                     {{QStringLiteral(":pPk"), c.pk}, {QStringLiteral(":pVersao"), nova}}, db)
                       .isValid();
        },
        5, funcoes::Isolamento::LeituraConfirmada);
    if (!nova.isEmpty()) {
        // Keeping the new version lets the same copy be corrected again without the row looking
        // changed by somebody else.
        c.versao = nova;
        return c.pk;
    }
    // COALESCE turns a blank state into 'N', so an invalid result here means the row is missing. A
    // row that is there and unsettled can have been passed over just for its version, which leaves
    // the last message.
    const QVariant baixa = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(baixa, 'N') FROM cheque WHERE pk = :pPk"),
                                             {{QStringLiteral(":pPk"), c.pk}}, db);
    if (!baixa.isValid()) throw ECheque(nomeDoCheque(c) + QStringLiteral(" não existe mais; carregue o período novamente."));
    if (baixa.toString() == QLatin1String("S")) throw ECheque(QStringLiteral("Impossivel Alterar - Cheque já Baixado"));
    throw ECheque(nomeDoCheque(c) + QStringLiteral(" foi alterado em outra estação desde que o período foi carregado; "
                                                   "carregue o período novamente."));
}

void ExcluirCheque(QSqlDatabase db, const Cheque& c)
{
    if (c.origem != Origem::Cadastro) throw ECheque(QStringLiteral("Só os cheques cadastrados podem ser excluídos."));
    if (c.baixado) throw ECheque(QStringLiteral("Impossivel Excluir - Cheque já Baixado!"));
    // Asks the database afresh at each call; it serves as the check after a lost commit and again
    // to read the outcome below.
    const auto existe = [&] {
        return funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM cheque WHERE pk = :pPk"), {{QStringLiteral(":pPk"), c.pk}}, db)
            .isValid();
    };
    // a delete whose commit's answer was lost finds the cheque gone: done, as a cheque deleted
    // meanwhile is; only one still there, settled or corrected at another station since the desk
    // read it (the clerk chose to delete what the list shows, not what the other station typed),
    // is refused
    int excluidos = 0;
    funcoes::EmTransacaoConferida(
        db,
        [&] {
            QSqlQuery q(db);
            funcoes::Executa(q,
                             QStringLiteral("DELETE FROM cheque WHERE pk = :pPk AND COALESCE(baixa, 'N') <> 'S' AND "
                                            "(COALESCE(CAST(:pVersao AS TEXT), '') = '' OR md5(cheque::text) = :pVersao)"),
                             {{QStringLiteral(":pPk"), c.pk}, {QStringLiteral(":pVersao"), c.versao}});
            excluidos = q.numRowsAffected();
        },
        [&] { return !existe(); }, 5, funcoes::Isolamento::LeituraConfirmada);
    // Having deleted nothing still counts as success when the row is gone, since the result is the
    // one the clerk asked for.
    if (excluidos == 1 || !existe()) return;
    const QVariant baixa = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(baixa, 'N') FROM cheque WHERE pk = :pPk"),
                                             {{QStringLiteral(":pPk"), c.pk}}, db);
    // The row can vanish between the query just made and this one; that too ends as deleted.
    if (!baixa.isValid()) return;
    if (baixa.toString() == QLatin1String("S"))
        throw ECheque(QStringLiteral("Impossivel Excluir - Cheque já Baixado!"));
    throw ECheque(nomeDoCheque(c) + QStringLiteral(" foi alterado em outra estação desde que o período foi carregado; "
                                                   "carregue o período novamente. Nada foi excluído."));
}

// Describes a search over the sales table alone. The three headings match the three columns by
// position, the filter is a condition that excludes no row, and numero_cheque is the field the
// window reads from the row chosen.
shell::ConfigPesquisa PesquisaCheques()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("vendas5");
    c.chave = QStringLiteral("numero_cheque");
    c.colunaPesquisa = QStringLiteral("numero_cheque");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    c.colunas = QStringLiteral("numero_cheque, nome_cliente, titular");
    c.descricoes = {QStringLiteral("Nº Cheque"), QStringLiteral("Cliente"), QStringLiteral("Titular")};
    c.filtro = QStringLiteral("1 = 1");
    c.titulo = QStringLiteral("Pesquisa De Cheque");
    return c;
}

// Keeps the order of the list and returns every match, since cheques of different banks or origins
// can share a number; with no match the result is empty.
std::vector<Cheque> SoDoNumero(const std::vector<Cheque>& cheques, int numeroCheque)
{
    std::vector<Cheque> r;
    for (const Cheque& c : cheques)
        if (c.numeroCheque == numeroCheque) r.push_back(c);
    return r;
}

}  // namespace Cheques
