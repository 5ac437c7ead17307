#pragma once
// What the database holds in its public schema: tables, columns with their types and defaults,
// unique keys and foreign keys. Read in two catalog queries and kept up to date in memory by the
// migration as its statements succeed, so that no step probes the catalog column by column.

#include "schema/definicoes.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace esquema {

struct ColunaCatalogo {
    QString nome;  // as the database holds it (lower case for unquoted names)
    TipoColuna tipo;
    bool naoNulo = false;
    // The default expression as the catalog writes it ("'N'::character varying", "0"), empty when
    // none; a default taken from a sequence (SERIAL) is written "nextval".
    QString padrao;
    int posicao = 0;
};

struct ChaveCatalogo {
    QString nome;
    bool unica = false;  // a unique index (primary key, unique constraint or index)
    bool primaria = false;
    QStringList colunas;  // lower case
    // Foreign keys:
    QString tabelaAlvo;  // lower case
    QStringList colunasAlvo;
};

struct TabelaCatalogo {
    QString nome;
    QList<ColunaCatalogo> colunas;
    QList<ChaveCatalogo> chaves;

    const ColunaCatalogo* coluna(const QString& nome) const;
    bool temColuna(const QString& nome) const { return coluna(nome) != nullptr; }
    // A unique index on exactly these columns (in any order).
    bool temChaveUnica(const QStringList& colunas) const;
    // A foreign key on exactly these columns to that table.
    bool temEstrangeira(const QStringList& colunas, const QString& tabelaAlvo) const;
    bool temRestricao(const QString& nome) const;
    QStringList chavePrimaria() const;
};

class Catalogo {
public:
    // The two queries: tables with their columns, then unique indexes and foreign keys.
    static Catalogo Ler(QSqlDatabase db);
    // Queries sent to the server by the reads of this process (for the speed checks).
    static int ConsultasFeitas();

    const TabelaCatalogo* tabela(const QString& nome) const;
    bool temTabela(const QString& nome) const { return tabela(nome) != nullptr; }
    QStringList nomesTabelas() const;
    int totalColunas() const;

    // Kept in step with the statements that succeeded.
    void adicionarTabela(const TabelaCatalogo& t);
    void adicionarColuna(const QString& tabela, const ColunaCatalogo& c);
    void removerColuna(const QString& tabela, const QString& coluna);
    void renomearColuna(const QString& tabela, const QString& de, const QString& para);
    void alterarTipo(const QString& tabela, const QString& coluna, const TipoColuna& tipo);
    void adicionarChave(const QString& tabela, const ChaveCatalogo& k);
    void definirNaoNulo(const QString& tabela, const QString& coluna, bool naoNulo);

private:
    TabelaCatalogo* editar(const QString& nome);
    QList<TabelaCatalogo> tabelas_;
    QHash<QString, int> indice_;
};

}  // namespace esquema
