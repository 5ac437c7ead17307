/*
 * Builds the nota2 statements from the column table and moves whole ItemNota rows through them.
 * The SELECT list, the UPDATE's placeholders and its parameters come from the same walk over
 * ColunasItem, which keeps names and values aligned. A new row is inserted nearly empty and filled
 * later by reading it, changing the item and writing it back with GravarItem.
 */
#include "invoicing/emissao/itens/itens_banco.h"

#include "platform/pg/pgdireto.h"
#include "shell/bancodados.h"
#include "shell/funcoes_sql.h"

#include <QStringList>

namespace nfeitens {

namespace {

QString listaColunasItemNota()
{
    QStringList l;
    for (const ColunaItem& c : ColunasItem()) l << QString::fromLatin1(c.nome);
    return l.join(QStringLiteral(", "));
}

const QString& sqlSelecaoItemNota()
{
    static const QString s = QStringLiteral("SELECT ") + listaColunasItemNota() + QStringLiteral(" FROM nota2 ");
    return s;
}

// The first two placeholders belong to the key, so the set columns start at $3: "numero = $3, p_s
// = $4, codigo_produto = $5" and so on, with pk and loja passed over without using up a number.
const QString& sqlGravacaoItemNota()
{
    static const QString s = [] {
        QStringList sets;
        int n = 3;
        for (const ColunaItem& c : ColunasItem()) {
            const QString nome = QString::fromLatin1(c.nome);
            if (nome == QLatin1String("pk") || nome == QLatin1String("loja")) continue;
            sets << QStringLiteral("%1 = $%2").arg(nome).arg(n++);
        }
        return QStringLiteral("UPDATE nota2 SET ") + sets.join(QStringLiteral(", "))
               + QStringLiteral(" WHERE pk = $1 AND loja = $2");
    }();
    return s;
}

ItemNota itemDaLinhaNota2(const std::vector<pgdireto::Valor>& linha)
{
    ItemNota item;
    const auto& colunas = ColunasItem();
    // The value at position i belongs to column i, which holds because the SELECT lists the
    // columns in table order.
    for (size_t i = 0; i < colunas.size() && i < linha.size(); ++i) DefinirColuna(item, colunas[i], linha[i]);
    return item;
}

}  // namespace

// An empty function is returned when there is no BancoDados. The lambda captures nothing and looks
// the global up again at each call, so BancoDados must still exist then.
GeraChaveNFe GeraChavePrograma()
{
    if (!BancoDados) return {};
    return [](const QString& tabela, const QString& coluna, int loja) { return BancoDados->GeraSequencia(tabela, coluna, loja); };
}

std::optional<ItemNota> LerItem(QSqlDatabase db, int loja, qint64 pk)
{
    const auto r = pgdireto::ExecutaPreparado(db, sqlSelecaoItemNota() + QStringLiteral("WHERE pk = $1 AND loja = $2"),
                                              {QString::number(pk), QString::number(loja)});
    if (r.vazio()) return std::nullopt;
    return itemDaLinhaNota2(r.linhas.front());
}

// Overwrites every column but the key, so the item should come from LerItem first; a half-filled
// one would wipe the rest of the row.
void GravarItem(QSqlDatabase db, const ItemNota& item)
{
    std::vector<pgdireto::Valor> p{QString::number(item.pk), QString::number(item.loja)};
    for (const ColunaItem& c : ColunasItem()) {
        const QString nome = QString::fromLatin1(c.nome);
        // Must skip the same columns as sqlGravacaoItemNota, or the later values would shift to
        // the wrong placeholders.
        if (nome == QLatin1String("pk") || nome == QLatin1String("loja")) continue;
        p.push_back(ValorColuna(item, c));
    }
    pgdireto::ExecutaPreparado(db, sqlGravacaoItemNota(), p);
}

std::vector<ItemNota> ItensDaNota(QSqlDatabase db, const NotaItens& nota, const QString& pS)
{
    // Rows whose p_s is NULL count as products here, in line with servico().
    const auto r = pgdireto::ExecutaPreparado(
        db, sqlSelecaoItemNota() + QStringLiteral("WHERE numero = $1 AND loja = $2 AND COALESCE(p_s, 'P') = $3 ORDER BY pk"),
        {QString::number(nota.numero), QString::number(nota.loja), pS});
    std::vector<ItemNota> itens;
    itens.reserve(r.linhas.size());
    for (const auto& l : r.linhas) itens.push_back(itemDaLinhaNota2(l));
    return itens;
}

qint64 IncluirItem(QSqlDatabase db, const NotaItens& nota, const QString& pS, const GeraChaveNFe& geraChave)
{
    qint64 pk = 0;
    // The key is taken and used in one transaction, because the key rule's lock would otherwise
    // end before the INSERT and another desk could get the same key. geraChave must not be empty:
    // calling an empty std::function throws.
    funcoes::EmTransacao(db, [&] {
        pk = geraChave(QStringLiteral("nota2"), QStringLiteral("pk"), nota.loja);
        pgdireto::ExecutaPreparado(
            db,
            QStringLiteral("INSERT INTO nota2 (pk, loja, numero, p_s, un, qtd, valor_un, valor_total) "
                           "VALUES ($1, $2, $3, $4, $5, 1, 0, 0)"),
            {QString::number(pk), QString::number(nota.loja), QString::number(nota.numero), pS,
             pS == QLatin1String("S") ? pgdireto::Valor(QStringLiteral("SV")) : std::nullopt});
    });
    return pk;
}

void ExcluirItem(QSqlDatabase db, int loja, qint64 pk)
{
    pgdireto::ExecutaPreparado(db, QStringLiteral("DELETE FROM nota2 WHERE pk = $1 AND loja = $2"),
                               {QString::number(pk), QString::number(loja)});
}

// Works because a codigoProduto of 0 is stored as NULL. It therefore removes rows just inserted
// and rows whose code lookup failed, products and services alike.
void ExcluirItensVazios(QSqlDatabase db, const NotaItens& nota)
{
    pgdireto::ExecutaPreparado(db, QStringLiteral("DELETE FROM nota2 WHERE numero = $1 AND loja = $2 AND codigo_produto IS NULL"),
                               {QString::number(nota.numero), QString::number(nota.loja)});
}

}  // namespace nfeitens
