#include "schema/passo_etapas.h"

#include "schema/passo_chaves.h"
#include "schema/passo_comum.h"
#include "schema/passo_correcoes.h"
#include "schema/passo_obsoletos.h"
#include "schema/passo_padroes.h"
#include "schema/passo_renomes.h"
#include "schema/passo_sementes.h"
#include "schema/passo_tipos.h"

namespace esquema {

void InstalarPassos(EtapasMigracao& etapas, const QString& pastaAlteracoes, const QString& pastaReferencia)
{
    const QString alt = pastaAlteracoes.isEmpty() ? PastaAlteracoes() : pastaAlteracoes;
    const QString ref = pastaReferencia.isEmpty() ? PastaReferencia() : pastaReferencia;
    etapas.alterarTipoColunas = PassoTipos::Carregar(alt);
    etapas.inserindoDadosNasTabelas = PassoSementes::Carregar(alt, ref);
    etapas.apagaColunasObsoletas = PassoObsoletos::Carregar(alt);
    etapas.criaConstraint = PassoChaves::Carregar(alt);
    etapas.atualizarDadosNasTabelas = PassoCorrecoes::Carregar(alt);
    etapas.adicionaValorDefault = PassoPadroes::Carregar(alt);
    etapas.renomearColuna = PassoRenomes::Carregar(alt);
}

}  // namespace esquema
