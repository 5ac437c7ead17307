#pragma once
// The correction step: repairs municipality names that earlier releases stored damaged
// (data/schema/alteracoes/cidades.txt), completes the fiscal profiles of products, moves the fiscal
// web-service layout 3.10 to 4.00, keeps row 0 of the colour and size tables and brings the payment
// groups and methods in line with the program's built-in list.

#include "schema/migracao.h"

#include <QList>
#include <QString>

#include <memory>

namespace esquema {

struct CorrecaoCidade {
    QString codigo;
    QString danificado;  // empty: any name but the correct one
    QString correto;
    bool antes = false;  // made before the product fiscal profiles
    int linha = 0;
};

// Reads cidades.txt. Throws ErroDefinicao.
QList<CorrecaoCidade> LerCorrecoesCidades(const QString& arquivo);

class PassoCorrecoes : public EtapaMigracao {
public:
    explicit PassoCorrecoes(QList<CorrecaoCidade> cidades);
    static std::shared_ptr<PassoCorrecoes> Carregar(const QString& pasta);

    const QList<CorrecaoCidade>& Cidades() const { return cidades_; }

    // The parts of the step, in the order it runs them.
    void CorrigeCidades(ContextoMigracao& ctx, bool antes) const;
    static void CompletaPerfisFiscais(ContextoMigracao& ctx);
    static void AtualizaVersaoWebservice(ContextoMigracao& ctx);
    static void GaranteLinhaZero(ContextoMigracao& ctx);
    // The loss reason "VENCIMENTO" was stored as 39, a code the health agency's report refuses: 3 in
    // the reasons and in the losses.
    static void CorrigeMotivoVencimento(ContextoMigracao& ctx);
    static bool MotivoVencimentoAntigo(const ContextoMigracao& ctx);
    // Only when a stored group carries another version than the built-in list. Methods beyond the
    // built-in list that other rows still refer to stay; their ids are returned.
    static QList<int> SincronizaFormasPagamento(ContextoMigracao& ctx);
    // A stored payment group carries another version than the built-in list.
    static bool FormasPagamentoDesatualizadas(const ContextoMigracao& ctx);

    bool Pendente(ContextoMigracao& ctx, QStringList* motivos) override;
    void Executar(ContextoMigracao& ctx) override;

private:
    QList<CorrecaoCidade> cidades_;
};

}  // namespace esquema
