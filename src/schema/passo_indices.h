#pragma once
// The index step: the indexes the searches rely on (data/schema/alteracoes/indices.txt), made when
// missing; an index that needs an extension is made only where the server lets this user install
// it (or it is installed), so a server without it never keeps the check behind.

#include "schema/migracao.h"

#include <QList>
#include <QString>

#include <memory>

namespace esquema {

struct IndiceDef {
    QString tabela;
    QString nome;
    QString metodo;     // btree, gin
    QString expressao;  // "nome varchar_pattern_ops"
    QString extensao;   // empty, or the extension the operator class comes from
    bool unico = false;  // method "unique": a unique btree index, made only where no rows repeat
    QString condicao;    // the rows a partial index covers ("lancado = 'S'"), empty for all
    int linha = 0;
};

// Reads indices.txt. Throws ErroDefinicao.
QList<IndiceDef> LerIndices(const QString& arquivo);

class PassoIndices : public EtapaMigracao {
public:
    explicit PassoIndices(QList<IndiceDef> indices);
    static std::shared_ptr<PassoIndices> Carregar(const QString& pasta);

    const QList<IndiceDef>& Indices() const { return indices_; }
    static QString Comando(const IndiceDef& i);
    // The statement listing the values a unique index would find repeated (at most five).
    static QString ComandoRepetidos(const IndiceDef& i);

    bool Pendente(ContextoMigracao& ctx, QStringList* motivos) override;
    void Executar(ContextoMigracao& ctx) override;

private:
    // repetidos: the unique indexes the data do not allow yet, each with its repeated values.
    QList<const IndiceDef*> faltantes(ContextoMigracao& ctx, QStringList* repetidos = nullptr) const;
    QList<IndiceDef> indices_;
};

}  // namespace esquema
