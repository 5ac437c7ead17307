/*
 * Consults one stored note through the component and packs what came back into a ConsultaFeita.
 * ConsultaNFE raises the time-out, clears the component's last answer, lets TransmissaoNFe consult
 * and record, and then has UltimaConsulta copy the answer out of the component. The component is
 * shared state, so the clear has to come before the call and the copy right after it. A standard
 * exception becomes a rejected result with its message.
 */
#include "invoicing/nfe/consulta_nfe.h"

#include "fiscal/nfe/component/conssitnfe.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "shell/funcoes_sql.h"

#include <QLocale>

namespace nfedesk {

namespace {

// The component's time-out raised for one call and given back whatever happens.
class TempoLimiteConsultaNFe {
public:
    TempoLimiteConsultaNFe(RIDOzNFe& nfe, int ms) : m_nfe(nfe), m_antes(nfe.Configuracoes().WebServices().TimeOut())
    {
        // Zero or less keeps the component's own time-out; the destructor then writes back the
        // value already there.
        if (ms > 0)
            m_nfe.Configuracoes().WebServices().SetTimeOut(ms);
    }
    ~TempoLimiteConsultaNFe() { m_nfe.Configuracoes().WebServices().SetTimeOut(m_antes); }
    TempoLimiteConsultaNFe(const TempoLimiteConsultaNFe&) = delete;
    TempoLimiteConsultaNFe& operator=(const TempoLimiteConsultaNFe&) = delete;

private:
    RIDOzNFe& m_nfe;
    int m_antes;
};

}  // namespace

QString RespostaConsultaNFe::TextoStatus() const
{
    // A zero code with a reason still gives text: 0 and "Falha" give "0 - Falha".
    if (cStat == 0 && xMotivo.isEmpty())
        return QString();
    return QString::number(cStat) + QStringLiteral(" - ") + xMotivo;
}

RespostaConsultaNFe UltimaConsulta(RIDOzNFe& nfe)
{
    TNFeConsulta& c = nfe.WebServices().Consulta();
    RespostaConsultaNFe r;
    r.chave = c.NFeChave();
    r.cStat = c.cStat;
    r.xMotivo = c.XMotivo;
    r.mensagem = c.Msg();
    r.protocolo = c.Protocolo;
    // A year of 1900 or earlier counts as no date, so recebimento stays null instead of showing a
    // false time.
    if (c.DhRecbto.toQDate().year() > 1900)
        r.recebimento = c.DhRecbto.toQDateTime();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    for (const auto& ev : c.Retorno().procEventoNFe) {
        if (!ev)
            continue;
        QString linha = TInfEvento::DescricaoTipoEvento(ev->InfEvento.tpEvento);
        // The first return of an event supplies protocol and time; an event without one keeps its
        // bare description.
        if (ev->retEvento.Count() > 0) {
            const TRetInfEvento& ret = ev->retEvento[0].RetInfEvento;
            linha += QStringLiteral(" - Protocolo: ") + ret.nProt;
            if (ret.dhRegEvento.toQDate().year() > 1900)
                linha += QStringLiteral(" - ") + br.toString(ret.dhRegEvento.toQDateTime(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        r.eventos << linha;
    }
    return r;
}

ConsultaFeita ConsultaNFE(TransmissaoNFe& gerencia, int numero, int tempoLimiteMs)
{
    ConsultaFeita f;
    try {
        const TempoLimiteConsultaNFe tempo(gerencia.Componente(), tempoLimiteMs);
        // Without this, a row that Consultar leaves without a call would show the answer of the
        // note consulted before.
        gerencia.Componente().WebServices().Consulta().Clear();
        f.resultado = gerencia.Consultar(numero);
        f.resposta = UltimaConsulta(gerencia.Componente());
    } catch (const std::exception& e) {
        f.mensagem = funcoes::MensagemErroUsuario(e);
        f.resultado = ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, f.mensagem);
        return f;
    }
    f.atualizada = f.resultado.tipo == ResultadoNFe::Tipo::Atualizada;
    // A recording failure takes precedence over the authority's text, which is used for an answer
    // without protocol that changed nothing.
    if (f.resultado.tipo == ResultadoNFe::Tipo::NaoGravada)
        f.mensagem = f.resultado.mensagem;
    else if (!f.atualizada && f.resposta.protocolo.isEmpty() && f.resposta.cStat > 0)
        f.mensagem = f.resposta.TextoStatus();
    return f;
}

}  // namespace nfedesk
