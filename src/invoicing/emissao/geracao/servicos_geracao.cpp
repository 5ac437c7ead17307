/*
 * Serves the emission calls by delegating to the generator, to the validation functions and to a
 * consultation of a stored note. The three checks and GerarNFE work on the connection the note
 * carries, while Regerar and the local consultation use the one in the context. Consultar lies
 * under both ConsultaNFE and ValidaTransmissao; it turns a failure into an empty optional, which
 * each of them reads in its own way.
 */
#include "invoicing/emissao/geracao/servicos_geracao.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/nfe/consulta_nfe.h"
#include "invoicing/nfe/situacao_nota.h"
#include "invoicing/emissao/nota_nfe.h"

namespace nfegeracao {

namespace {
using Qt::StringLiterals::operator""_s;
}  // namespace

ServicosGeracaoNFe::ServicosGeracaoNFe(ContextoServicosGeracaoNFe ctx) : m_ctx(std::move(ctx)) {}

GeradorNFe ServicosGeracaoNFe::Gerador(QSqlDatabase db) const
{
    // Dereferenced without a test: GerarNFE and Regerar check m_ctx.nfe for null before they call
    // this.
    GeradorNFe g(db, *m_ctx.nfe, m_ctx.estacao, m_ctx.instalacao);
    g.agora = m_ctx.agora;
    // The generator lives for one call only, so what must last between calls sits in this shared
    // holder.
    g.GuardarParametrosEm(m_parametros);
    return g;
}

std::optional<nfedesk::ResultadoNFe> ServicosGeracaoNFe::Consultar(int numero, int loja)
{
    // An unset function and a null worker both lead to the local path below. A worker that throws
    // does not: the answer is then empty, with no second attempt through the journal.
    if (nfedesk::TrabalhadorNFe* t = m_ctx.trabalhador ? m_ctx.trabalhador() : nullptr) {
        try {
            // busy with a call of the desk: not consulted now
            return t->Executar<nfedesk::ResultadoNFe>([numero, loja](nfedesk::TransmissaoNFe& m) {
                nfedesk::TransmissaoNFe daLoja = m.NaLoja(nfedesk::LojaNFe{loja});
                return nfedesk::ConsultaNFE(daLoja, numero, nfedesk::kTempoConsultaLongaMs).resultado;
            });
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (!m_ctx.diario || !m_ctx.nfe)
        return std::nullopt;
    try {
        nfedesk::TransmissaoNFe gerencia(m_ctx.db, *m_ctx.diario, *m_ctx.nfe, nfedesk::LojaNFe{loja}, m_ctx.sessao, m_ctx.pastaGerados);
        return gerencia.Consultar(numero);
    } catch (const std::exception&) {
        // the authority out of reach: the note stays as it is
        return std::nullopt;
    }
}

std::optional<QString> ServicosGeracaoNFe::ConsultaNFE(int numero, int loja)
{
    const auto r = Consultar(numero, loja);
    if (r && r->tipo == nfedesk::ResultadoNFe::Tipo::Atualizada)
        return r->mensagem.isEmpty() ? u"Dados Atualizados na NFe!"_s : r->mensagem;
    // An authorised or denied answer ends here too, just like a failed consultation; only
    // Atualizada yields a text.
    return std::nullopt;
}

bool ServicosGeracaoNFe::ValidaTransmissao(int numero, int loja)
{
    // by the answer's status code, once the desk recorded it
    const auto r = Consultar(numero, loja);
    // No answer does not block the transmission.
    if (!r)
        return true;
    const bool gravada = r->tipo == nfedesk::ResultadoNFe::Tipo::Atualizada || r->tipo == nfedesk::ResultadoNFe::Tipo::Autorizada
                         || r->tipo == nfedesk::ResultadoNFe::Tipo::Denegada;
    // Both halves must hold to refuse: the result was recorded and its code is an authorisation or
    // a denial. An Atualizada with any other code still returns true.
    return !(gravada && (nfedesk::CstatAutorizada(r->cStat) || nfedesk::CstatDenegada(r->cStat)));
}

QString ServicosGeracaoNFe::ValidaParametros(const nfeemissao::NotaNFe& nota)
{
    const RegistroNFe p = LerParametrosGeracao(nota.Conexao(), m_ctx.estacao, nota.Loja());
    return p.Existe() ? ValidaParametrosNFe(p) : u"Nenhum Certificado Selecionado, Verifique os Parametros Gerais do Sistema"_s;
}

QString ServicosGeracaoNFe::ValidaProdutos(const nfeemissao::NotaNFe& nota)
{
    return ValidaProdutosNFe(LerDadosGeracao(nota.Conexao(), m_ctx.estacao, nota.Loja(), nota.Numero()));
}

QString ServicosGeracaoNFe::ValidaClientes(const nfeemissao::NotaNFe& nota)
{
    return ValidaClientesNFe(LerClienteGeracao(nota.Conexao(), nota.Loja(), nota.Numero()));
}

nfeemissao::GeracaoNFe ServicosGeracaoNFe::GerarNFE(const nfeemissao::NotaNFe& nota, bool permitirTransmissao)
{
    nfeemissao::GeracaoNFe g;
    if (!m_ctx.nfe) {
        g.mensagem = u"Componente da NF-e não configurado."_s;
        return g;
    }
    const ResultadoGeracaoNFe r = Gerador(nota.Conexao()).Gerar(nota.Loja(), nota.Numero(), true);
    g.gerada = r.gerada;
    // Generating and storing succeed or fail together, so one flag feeds both fields.
    g.gravada = r.gerada;
    g.xml = r.xml;
    g.nomeArquivo = r.nomeArquivo;
    g.modoTransmissao = r.modoTransmissao;
    g.mensagem = r.Mensagem();
    if (r.gerada && permitirTransmissao && m_ctx.perguntar) {
        // asked after the commit: no lock waits on the answer
        const bool contingencia = r.status == u"DPEC"_s || r.status == u"FS-DA"_s;
        // Both questions fill the same field: under DPEC or FS-DA, a yes to printing also reaches
        // the caller as transmitir.
        g.transmitir = contingencia ? m_ctx.perguntar(u"Nota Fiscal Gerada Em Contingencia "_s + r.status, u"Deseja IMPRIMIR esta NFe Agora?"_s)
                                    : m_ctx.perguntar(u"Nota Fiscal Gerada Com Sucesso"_s, u"Deseja Transmitir esta NFe Agora?"_s);
    }
    return g;
}

ResultadoGeracaoNFe ServicosGeracaoNFe::Regerar(int loja, int numero)
{
    if (!m_ctx.nfe) {
        ResultadoGeracaoNFe r;
        r.mensagens << u"Componente da NF-e não configurado."_s;
        return r;
    }
    return Gerador(m_ctx.db).Gerar(loja, numero, true);
}

}  // namespace nfegeracao
