#pragma once
// The key step: replaces the single-column keys of the NF-e tables and of the station parameters by
// keys with the store, gives two work tables their primary key and ties the NF-e detail tables to
// their header, and puts unique keys behind the numbers the postings take from counter rows
// (data/schema/alteracoes/chaves.txt), batch by batch. A unique key that the rows already stored
// break is reported (the repeated values) and left out, without ending the run.

#include "schema/migracao.h"

#include <QList>
#include <QString>

#include <memory>

namespace esquema {

struct ItemChave {
    enum class Tipo { Apaga, Primaria, Estrangeira, Unica };
    int lote = 0;
    Tipo tipo = Tipo::Apaga;
    QString tabela;  // as written; a work table ends with '*'
    QString nome;    // the constraint; may carry the '*' of its table
    QString colunas;  // "NUMERO, LOJA"
    QString referida;  // "NOTA1 (NUMERO, LOJA)"
    int linha = 0;

    bool estacao() const { return tabela.endsWith(QLatin1Char('*')); }
};

// Reads chaves.txt. Throws ErroDefinicao.
QList<ItemChave> LerChaves(const QString& arquivo);

class PassoChaves : public EtapaMigracao {
public:
    explicit PassoChaves(QList<ItemChave> itens);
    static std::shared_ptr<PassoChaves> Carregar(const QString& pasta);

    const QList<ItemChave>& Itens() const { return itens_; }
    // The batch numbers in the order they are sent.
    QList<int> Lotes() const;
    // The items of a batch that the catalog of the run asks for.
    QList<const ItemChave*> Faltantes(const ContextoMigracao& ctx, int lote) const;
    // The statement of an item for this station.
    static QString Comando(const ItemChave& i, const QString& estacao);

    bool Pendente(ContextoMigracao& ctx, QStringList* motivos) override;
    void Executar(ContextoMigracao& ctx) override;

    // The first repeated values of a unique key's columns, one text each ("3 linhas com 12").
    static QStringList Repetidos(ContextoMigracao& ctx, const ItemChave& i);

private:
    QList<ItemChave> itens_;
};

}  // namespace esquema
