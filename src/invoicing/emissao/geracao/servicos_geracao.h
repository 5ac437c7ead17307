#pragma once
// The emission services of the entry form and the desk over the real generation: the three checks
// on the note's rows, GerarNFE (which stores the document itself, in its one transaction, and asks
// about transmitting only after the commit), and the consultation of a stored note through the
// desk's recordings (an authorised answer recorded with its stock, a denial recorded without).

#include "invoicing/nfe/trabalhador_nfe.h"
#include "invoicing/nfe/transmissao_nfe.h"
#include "invoicing/emissao/geracao/gerador_nfe.h"
#include "invoicing/emissao/servicos_emissao.h"

#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <optional>

class RIDOzNFe;

namespace nfegeracao {

struct ContextoServicosGeracaoNFe {
    QSqlDatabase db;                           // for the calls that bring no note
    RIDOzNFe* nfe = nullptr;                   // the generation's component (not owned)
    int estacao = 0;
    InstalacaoGeracaoNFe instalacao;
    nfedesk::DiarioOperacoes* diario = nullptr;  // the desk's journal; none: no consultation
    // The desk's worker when a desk is open (nullptr: none): the consultations then run on it, with
    // its long time-out, while the form's waiting panel paints; without one, here through `diario`.
    std::function<nfedesk::TrabalhadorNFe*()> trabalhador;
    UFuncoesProdutos::Sessao sessao;
    QString pastaGerados;
    // The question after a generation (title, text): yes hands the note to the desk. None: no.
    std::function<bool(const QString& titulo, const QString& texto)> perguntar;
    std::function<QDateTime()> agora;
};

class ServicosGeracaoNFe : public nfeemissao::ServicosEmissaoNFe {
public:
    explicit ServicosGeracaoNFe(ContextoServicosGeracaoNFe ctx);

    std::optional<QString> ConsultaNFE(int numero, int loja) override;
    bool ValidaTransmissao(int numero, int loja) override;
    QString ValidaParametros(const nfeemissao::NotaNFe& nota) override;
    QString ValidaProdutos(const nfeemissao::NotaNFe& nota) override;
    QString ValidaClientes(const nfeemissao::NotaNFe& nota) override;
    nfeemissao::GeracaoNFe GerarNFE(const nfeemissao::NotaNFe& nota, bool permitirTransmissao) override;

    // The desk's regeneration of a stored note: no question.
    ResultadoGeracaoNFe Regerar(int loja, int numero);

private:
    GeradorNFe Gerador(QSqlDatabase db) const;
    std::optional<nfedesk::ResultadoNFe> Consultar(int numero, int loja);
    ContextoServicosGeracaoNFe m_ctx;
    // the station's parameters, kept from one generation of the session to the next
    std::shared_ptr<ParametrosGuardadosNFe> m_parametros = std::make_shared<ParametrosGuardadosNFe>();
};

}  // namespace nfegeracao
