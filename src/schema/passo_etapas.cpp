/*
 * Fills the migration's slots with steps that load their own data, and offers a single call that
 * checks and updates a database. InstalarPassos wraps the loaders in EtapaAoUsar, which builds the
 * real step when Pendente or Executar is first called and then passes the calls on.
 * VerificarEAtualizar installs them before the check, so that the check can ask them.
 */
#include "schema/passo_etapas.h"

#include "schema/passo_chaves.h"
#include "schema/passo_comum.h"
#include "schema/passo_correcoes.h"
#include "schema/passo_espelhos.h"
#include "schema/passo_obsoletos.h"
#include "schema/passo_padroes.h"
#include "schema/passo_palavras.h"
#include "schema/passo_indices.h"
#include "schema/passo_renomes.h"
#include "schema/passo_sementes.h"
#include "schema/passo_tipos.h"

#include <functional>

namespace esquema {

namespace {

// A step whose data is read at its first use.
class EtapaAoUsar : public EtapaMigracao {
public:
    explicit EtapaAoUsar(std::function<std::shared_ptr<EtapaMigracao>()> carregar) : carregar_(std::move(carregar)) {}
    bool Pendente(ContextoMigracao& ctx, QStringList* motivos) override { return passo().Pendente(ctx, motivos); }
    void Executar(ContextoMigracao& ctx) override { passo().Executar(ctx); }

private:
    EtapaMigracao& passo()
    {
        // The step is kept after the first load, so check and run share one object and one reading
        // of the data. If the loader throws, passo_ stays empty and the next call tries again.
        if (!passo_) passo_ = carregar_();
        return *passo_;
    }
    std::function<std::shared_ptr<EtapaMigracao>()> carregar_;
    std::shared_ptr<EtapaMigracao> passo_;
};

template <typename Fn>
std::shared_ptr<EtapaMigracao> aoUsar(Fn carregar)
{
    // The loaders return pointers to different step classes; the inner lambda converts them to the
    // one type that EtapaAoUsar stores.
    return std::make_shared<EtapaAoUsar>([carregar] { return std::shared_ptr<EtapaMigracao>(carregar()); });
}

}  // namespace

void InstalarPassos(EtapasMigracao& etapas, const QString& pastaAlteracoes, const QString& pastaReferencia)
{
    const QString alt = pastaAlteracoes.isEmpty() ? PastaAlteracoes() : pastaAlteracoes;
    const QString ref = pastaReferencia.isEmpty() ? PastaReferencia() : pastaReferencia;
    // The folders are captured by value because the loaders run after this function has returned.
    etapas.alterarTipoColunas = aoUsar([alt] { return PassoTipos::Carregar(alt); });
    etapas.inserindoDadosNasTabelas = aoUsar([alt, ref] { return PassoSementes::Carregar(alt, ref); });
    etapas.apagaColunasObsoletas = aoUsar([alt] { return PassoObsoletos::Carregar(alt); });
    etapas.criaConstraint = aoUsar([alt] { return PassoChaves::Carregar(alt); });
    etapas.atualizarDadosNasTabelas = aoUsar([alt] { return PassoCorrecoes::Carregar(alt); });
    etapas.adicionaValorDefault = aoUsar([alt] { return PassoPadroes::Carregar(alt); });
    etapas.renomearColuna = aoUsar([alt] { return PassoRenomes::Carregar(alt); });
    etapas.criaEspelhos = aoUsar([alt] { return PassoEspelhos::Carregar(alt); });
    etapas.criaIndices = aoUsar([alt] { return PassoIndices::Carregar(alt); });
    // This step takes no folder, so there is no reading to put off and it is made at once.
    etapas.criaPalavras = std::make_shared<PassoPalavras>();
}

Verificacao VerificarEAtualizar(QSqlDatabase db, const QString& estacao)
{
    const Definicoes defs = Definicoes::Carregar(Definicoes::PastaPadrao());
    Migracao m(defs, db, estacao);
    InstalarPassos(m.etapas);
    // The lock is taken before the check and held through the run, so the decision and the changes
    // fall under the same lock.
    TravaEsquema trava(db);
    const Verificacao v = m.Verificar();
    if (v.atrasado) m.Executar();
    // The result describes the database before the run: atrasado is still true after an update
    // that succeeded.
    return v;
}

}  // namespace esquema
