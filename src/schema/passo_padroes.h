#pragma once
// The default step: gives columns the defaults that newer creation statements carry
// (data/schema/alteracoes/padroes.txt), in one batch, once the column exists.

#include "schema/migracao.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace esquema {

struct PadraoColuna {
    enum class Teste { SemPadrao, Como, Era };
    QString tabela;  // as written; a work table ends with '*'
    QString coluna;
    QString valor;   // the default expression, or {key} of an installation setting
    Teste teste = Teste::SemPadrao;
    QString argumento;  // Como: the column whose test it shares; Era: the expression it replaces
    int linha = 0;
};

// Reads padroes.txt. Throws ErroDefinicao.
QList<PadraoColuna> LerPadroes(const QString& arquivo);

// The value of an installation setting that a default names ({key}); empty when not set.
using AjusteInstalacao = std::function<QString(const QString& chave)>;
// The settings group "Instalacao" of the program's settings.
QString AjusteInstalacaoPadrao(const QString& chave);

class PassoPadroes : public EtapaMigracao {
public:
    explicit PassoPadroes(QList<PadraoColuna> padroes, AjusteInstalacao ajuste = AjusteInstalacaoPadrao);
    static std::shared_ptr<PassoPadroes> Carregar(const QString& pasta, AjusteInstalacao ajuste = AjusteInstalacaoPadrao);

    const QList<PadraoColuna>& Padroes() const { return padroes_; }
    // The SET DEFAULT statements that the catalog of the run asks for, in list order.
    QStringList Lote(const ContextoMigracao& ctx) const;

    bool Pendente(ContextoMigracao& ctx, QStringList* motivos) override;
    void Executar(ContextoMigracao& ctx) override;

private:
    QString valor(const PadraoColuna& p) const;
    QList<PadraoColuna> padroes_;
    AjusteInstalacao ajuste_;
};

}  // namespace esquema
