// "Enviar Por Email": the note's authorised XML and its DANFE as PDF to the address given, through
// the component's mail and print (both set by the configuration).

#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/nfe/transmissao_nfe.h"

namespace nfedesk {

// The store condition is written out with the `n.` prefix because two tables are joined, and is
// added only for a non-zero store. A note or customer that is not found gives an empty string.
QString TransmissaoNFe::EmailDoCliente(int numero)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT c.email FROM clientes c JOIN nota1 n ON n.codigo_cliente = c.codigo "
                                            "WHERE n.numero = :pNum")
                                 + (m_loja.loja ? QStringLiteral(" AND n.loja = :wL") : QString())
                                 + QStringLiteral(" LIMIT 1"),
                             m_loja.Com({{QStringLiteral(":pNum"), numero}}), m_db)
        .toString()
        .trimmed();
}

QString TransmissaoNFe::EmailAutomaticoDoCliente(int numero)
{
    const QString endereco = EmailDoCliente(numero);
    return endereco.size() < 5 ? QString() : endereco;
}

ResultadoNFe TransmissaoNFe::EnviarPorEmail(int numero, const QString& para, const QString& assunto,
                                           const QString& mensagem)
{
    const NotaLida nota = Ler(numero);
    const QByteArray xml = XmlAutorizado(nota);
    m_nfe.NotasFiscais().Clear();
    // Exactly one loaded note is required because index 0 is used below. On refusal the list is
    // emptied again, so a partial load does not stay in the component.
    if (nota.numero == 0 || xml.isEmpty() || !m_nfe.NotasFiscais().LoadFromString(xml) || m_nfe.NotasFiscais().Count() != 1) {
        m_nfe.NotasFiscais().Clear();
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, QStringLiteral("É necessário selecionar Uma nota"));
    }
    // A failure to send becomes a result with a message for the user instead of an exception;
    // success comes back as SemAlteracao with no text.
    try {
        m_nfe.NotasFiscais()[0].EnviarEmail(para, assunto, {mensagem}, true);
    } catch (const std::exception& e) {
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, funcoes::MensagemErroUsuario(e));
    }
    return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, QString());
}

}  // namespace nfedesk
