#include "invoicing/transport/entrada_transporte.h"

#include "shell/funcoes_sql.h"

namespace transportdesk {

using Tipo = ResultadoTransporte::Tipo;

void EstadoEntrada::Novo(int numero)
{
    m_numero = numero;
    m_editando = true;
    m_botoes = {false, false, true};
}

bool EstadoEntrada::Abrir(int numero)
{
    const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, numero);
    if (l.numero == 0) return false;
    m_numero = numero;
    m_editando = false;
    const bool enviado = l.situacao != Situacao::EmDigitacao && l.situacao != Situacao::Gerado;
    m_botoes = {true, !enviado, false};
    return true;
}

QString EstadoEntrada::Alterar(const std::function<ResultadoTransporte(int)>& reabrir)
{
    if (m_numero == 0 || !m_botoes.alterar) return QStringLiteral("Este %1 não pode ser alterado.").arg(Sigla());
    const LinhaTransporte l = LerLinhaTransporte(m_db, m_d, m_numero);
    if (l.situacao == Situacao::Gerado) {
        const ResultadoTransporte r = reabrir(m_numero);
        if (r.tipo == Tipo::Recusado) return r.mensagem;
    } else if (l.situacao != Situacao::EmDigitacao) {
        return QStringLiteral("Este %1 já foi transmitido: não pode ser alterado.").arg(Sigla());
    }
    m_editando = true;
    m_botoes = {false, false, true};
    return QString();
}

ResultadoTransporte EstadoEntrada::SalvarEGerar(const std::function<std::optional<ValidacaoEntrada>()>& falha,
                                                const std::function<ResultadoTransporte(int)>& gerar)
{
    if (!m_editando || !m_botoes.salvar)
        return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("Use Alterar para gerar este %1 de novo.").arg(Sigla()));
    if (const auto f = falha()) return ResultadoTransporte::De(Tipo::Recusado, f->mensagem);
    const ResultadoTransporte r = gerar(m_numero);
    if (r.tipo == Tipo::Gerado) {
        m_editando = false;
        m_botoes = {true, true, false};
    }
    return r;
}

void EstadoEntrada::Fechar()
{
    if (m_numero == 0 || !m_editando) return;
    funcoes::ExecuteSQL(QStringLiteral("UPDATE %1 SET status = :pStatus WHERE numero = :pNum AND COALESCE(arquivo_gerado, '') = '' "
                                       "AND COALESCE(arquivo_transmitido, '') = ''")
                            .arg(m_d.Tabela()),
                        {{QStringLiteral(":pStatus"), kStatusEmDigitacao}, {QStringLiteral(":pNum"), m_numero}}, m_db);
    m_editando = false;
}

}  // namespace transportdesk
