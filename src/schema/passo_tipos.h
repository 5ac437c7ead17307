#pragma once
// The type-change step: widens text columns and changes the precision of numeric columns that older
// databases made narrower or of another type (data/schema/alteracoes/tipos.txt), in one batch with
// the views that stand on them; and keeps the view vw_receitasfixas in place.

#include "schema/migracao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace esquema {

struct AlteracaoTipo {
    QString tabela;  // as written; a work table ends with '*'
    QString coluna;
    QString tipoEscrito;  // "VARCHAR(100)", as the statement writes it
    TipoColuna tipo;
    QStringList junto;  // columns of the same table changed with it, untested
    int linha = 0;
};

// Reads tipos.txt. Throws ErroDefinicao.
QList<AlteracaoTipo> LerAlteracoesTipo(const QString& arquivo);

// The creation of the fixed-revenue view.
QString ComandoVisaoReceitasFixas();
// A view of that name in the public schema.
bool VisaoExiste(QSqlDatabase db, const QString& nome);

class PassoTipos : public EtapaMigracao {
public:
    explicit PassoTipos(QList<AlteracaoTipo> alteracoes);
    // From tipos.txt of the folder.
    static std::shared_ptr<PassoTipos> Carregar(const QString& pasta);

    const QList<AlteracaoTipo>& Alteracoes() const { return alteracoes_; }
    // The ALTER statements that the catalog of the run asks for, in list order.
    QStringList Lote(const ContextoMigracao& ctx) const;

    bool Pendente(ContextoMigracao& ctx, QStringList* motivos) override;
    void Executar(ContextoMigracao& ctx) override;

private:
    QList<const AlteracaoTipo*> aAlterar(const ContextoMigracao& ctx) const;
    QList<AlteracaoTipo> alteracoes_;
};

}  // namespace esquema
