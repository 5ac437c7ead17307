#include "invoicing/config/estacao/servicos_menu.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/config/estacao/configuracao_sat.h"
#include "invoicing/config/estacao/inutilizacao_nfce.h"
#include "invoicing/config/estacao/sonda_nfce.h"
#include "shell/principal/ferramentas/ferramentas.h"
#include "shell/principal/tarefas/tarefas.h"

#include <memory>

namespace fiscalconfig {

namespace {

// The voiding tool's component together with the NF-e component it drives, configured from the
// station's current configuration when it is made (which raises what the row lacks).
class InutilizacaoDaEstacao : public shell::ComponenteInutilizacao {
public:
    InutilizacaoDaEstacao()
    {
        ConfigurarInutilizacaoNFCe(nfe_);
        comp_ = std::make_unique<InutilizacaoNFCe>(nfe_);
        timeoutMs = comp_->timeoutMs;
    }
    Resposta Inutilizar(const QString& cnpj, const QString& justificativa, int ano, int modelo, int serie,
                        qint64 inicio, qint64 fim) override
    {
        comp_->timeoutMs = timeoutMs;
        return comp_->Inutilizar(cnpj, justificativa, ano, modelo, serie, inicio, fim);
    }

private:
    RIDOzNFe nfe_;
    std::unique_ptr<InutilizacaoNFCe> comp_;
};

}  // namespace

void LigarServicosFiscaisMenu()
{
    shell::ServicosFiscaisMenu& s = shell::ServicosFiscais();
    // The probe's thread builds its own component; the configuration is read under the lease.
    s.statusNFCe = [] { return VerificaStatusNFCe(ConfiguracaoNFCeConsultas()); };
    s.statusSAT = [](const ConjuntoParametros& p, QString* erro) { return ConsultarSAT(LerParametrosSAT(p), erro); };
    s.inutilizacaoNFCe = []() -> std::unique_ptr<shell::ComponenteInutilizacao> {
        return std::make_unique<InutilizacaoDaEstacao>();
    };
}

}  // namespace fiscalconfig
