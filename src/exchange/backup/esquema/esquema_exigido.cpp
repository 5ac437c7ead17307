/*
 * Works out which tables, columns and keys a database must have, from the schema definitions in a
 * folder. What a migration still adds or renames is allowed for, so an older database is not held
 * to it: added columns and keys are left out, and renamed columns are listed with their former
 * names. The two change files are optional, and without them nothing is excused on their account.
 */
#include "exchange/backup/esquema/esquema_exigido.h"

#include "schema/chaves_exigidas.h"
#include "schema/definicoes.h"
#include "schema/passo_chaves.h"
#include "schema/passo_renomes.h"

#include <QDir>
#include <QSet>

namespace exchange {

namespace {

// Makes keys comparable whatever the case or column order: table "Vendas" with "Loja" and "
// codigo" gives "vendas|codigo,loja".
QString chaveDeColunas(const QString& tabela, QStringList colunas)
{
    for (QString& c : colunas) c = c.trimmed().toLower();
    colunas.sort();
    return tabela.toLower() + u'|' + colunas.join(u',');
}

// The keys the key step makes on an older database (one with the store in place of an older key,
// a unique key behind a counter) and the references that stand on them: such a database lacks them
// until its migration.
struct ChavesDoPasso {
    QSet<QString> feitas;   // "tabela|tipo|colunas"
    QSet<QString> alvos;    // "tabela|colunas" of its primary and unique keys
    // Entries of feitas start with "1" for a foreign key and "0" for others, as in
    // "0vendas|codigo,loja". A foreign key also counts when the key it points to is one the step
    // makes, since it cannot exist before that.
    bool contem(const esquema::ChaveExigida& k) const
    {
        const bool estrangeira = k.tipo == esquema::ChaveExigida::Tipo::Estrangeira;
        return feitas.contains(QString::number(estrangeira) + chaveDeColunas(k.tabela, k.colunas)) ||
               (estrangeira && alvos.contains(chaveDeColunas(k.tabelaAlvo, k.colunasAlvo)));
    }
};

ChavesDoPasso lerChavesDoPasso(const QString& pasta)
{
    ChavesDoPasso r;
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("alteracoes/chaves.txt"));
    if (!QFileInfo::exists(arquivo)) return r;
    for (const esquema::ItemChave& i : esquema::LerChaves(arquivo)) {
        // Dropped keys create nothing to wait for.
        if (i.tipo == esquema::ItemChave::Tipo::Apaga || i.estacao()) continue;
        const bool estrangeira = i.tipo == esquema::ItemChave::Tipo::Estrangeira;
        const QString cols = chaveDeColunas(i.tabela, i.colunas.split(u','));
        r.feitas.insert(QString::number(estrangeira) + cols);
        if (!estrangeira) r.alvos.insert(cols);
    }
    return r;
}

}  // namespace

QList<TabelaExigida> EsquemaExigido(const QString& pasta)
{
    const esquema::Definicoes d = esquema::Definicoes::Carregar(pasta);
    QHash<QString, QStringList> antigos;  // "tabela.novo" -> old names
    const QString renomes = QDir(pasta).filePath(QStringLiteral("alteracoes/renomes.txt"));
    if (QFileInfo::exists(renomes))
        for (const esquema::RenomeColuna& r : esquema::LerRenomes(renomes))
            antigos[r.tabela.toLower() + u'.' + r.novo.toLower()] << r.antigo.toLower();
    const ChavesDoPasso doPasso = lerChavesDoPasso(pasta);
    QHash<QString, QList<esquema::ChaveExigida>> chaves;  // table -> its keys
    for (const esquema::ChaveExigida& k : esquema::ChavesExigidas(d))
        if (!k.daMigracao && !doPasso.contem(k)) chaves[k.tabela] << k;
    QList<TabelaExigida> r;
    for (const esquema::TabelaDef& t : d.Tabelas()) {
        if (t.tipo != esquema::TipoTabela::Base && t.tipo != esquema::TipoTabela::Criada) continue;
        TabelaExigida e;
        e.nome = t.NomeBanco();
        e.obrigatoria = t.tipo == esquema::TipoTabela::Base;
        for (const esquema::ColunaDef& c : t.colunas) {
            if (c.adicionadaPelaMigracao()) continue;
            const QString nome = c.nome.toLower();
            // The current name comes first, then the former ones: "total" once called "valor"
            // gives "total|valor".
            e.colunas << (QStringList{nome} + antigos.value(t.nome.toLower() + u'.' + nome)).join(u'|');
        }
        // Keys are found by the exact NomeBanco() text, so k.tabela must be written the same way;
        // a table without keys gets an empty list.
        e.chaves = chaves.value(e.nome);
        r << e;
    }
    return r;
}

}  // namespace exchange
