#pragma once
// The obsolete-columns step: drops the tables, columns and references that the current schema no
// longer has (data/schema/alteracoes/obsoletos.txt), each on its own. It never stops the run: at its
// first error it ends quietly and the rest waits for the next run.

#include "schema/migracao.h"

#include <QList>
#include <QString>

#include <memory>

namespace esquema {

struct ItemObsoleto {
    enum class Tipo { Tabela, Coluna, Restricao };
    Tipo tipo = Tipo::Coluna;
    QString tabela;  // as written; a work table ends with '*'
    QString nome;    // column or constraint
    bool testaTabela = false;  // Coluna: a missing table skips the item (else it ends the step)
    int linha = 0;
};

// Reads obsoletos.txt. Throws ErroDefinicao.
QList<ItemObsoleto> LerObsoletos(const QString& arquivo);

class PassoObsoletos : public EtapaMigracao {
public:
    static constexpr const char* kRotulo = "Apagando Tabelas e Colunas Obsoletas...";

    explicit PassoObsoletos(QList<ItemObsoleto> itens);
    static std::shared_ptr<PassoObsoletos> Carregar(const QString& pasta);

    const QList<ItemObsoleto>& Itens() const { return itens_; }
    // The items present in the catalog of the run.
    QList<const ItemObsoleto*> Presentes(const ContextoMigracao& ctx) const;

    // What is left of them does not make the schema behind: they go at the next run.
    bool Pendente(ContextoMigracao& ctx, QStringList* motivos) override;
    void Executar(ContextoMigracao& ctx) override;

    // The message of the error that ended the last run of the step; empty when it went to the end.
    const QString& UltimoErro() const { return ultimoErro_; }

private:
    QList<ItemObsoleto> itens_;
    QString ultimoErro_;
};

}  // namespace esquema
