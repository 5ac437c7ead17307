// The desk's prints of the selected notes (through the component's print, the DANFE hand-off) and
// their XML export. Errors of the print are given back to be shown.

#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/nfe/desk/transmissao_nfe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nfedesk {

int TransmissaoNFe::CarregarAutorizadas(const std::vector<int>& numeros)
{
    m_nfe.NotasFiscais().Clear();
    for (int numero : numeros) {
        const NotaLida nota = Ler(numero);
        const QByteArray xml = nota.numero ? XmlAutorizado(nota) : QByteArray();
        const int antes = m_nfe.NotasFiscais().Count();
        if (xml.isEmpty() || !m_nfe.NotasFiscais().LoadFromString(xml) || m_nfe.NotasFiscais().Count() != antes + 1) {
            m_nfe.NotasFiscais().Clear();
            return numero;
        }
    }
    return 0;
}

ResultadoNFe TransmissaoNFe::SalvarPDF(const std::vector<int>& numeros)
{
    const QString erro = QStringLiteral("Ocorreu Algum Erro na assinatura do Arquivo!");
    if (numeros.empty() || CarregarAutorizadas(numeros) != 0)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, QStringLiteral("É necessário selecionar uma nota"));
    try {
        m_nfe.NotasFiscais().ImprimirPDF();
    } catch (const std::exception& e) {
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, erro + QLatin1Char('\n') + funcoes::MensagemErroUsuario(e));
    }
    return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, QStringLiteral("PDF Gerado Com Sucesso!"));
}

ResultadoNFe TransmissaoNFe::ImprimirDanfe(const std::vector<int>& numeros)
{
    if (numeros.empty() || CarregarAutorizadas(numeros) != 0)
        return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada,
                                QStringLiteral("Por Favor Click no Botão \"Consulta Sefaz\" Para verificar Se a nota se "
                                               "encontra Autorizada, Caso a mesma esteja autorizada, tente imprimir  novamente!"));
    try {
        m_nfe.NotasFiscais().Imprimir();
    } catch (const std::exception& e) {
        return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, funcoes::MensagemErroUsuario(e));
    }
    return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, QString());
}

ResultadoNFe TransmissaoNFe::ExportarXML(const std::vector<int>& numeros, const QString& pasta)
{
    const QString erro = QStringLiteral("Ocorreu Algum Erro na assinatura do Arquivo!");
    for (int numero : numeros) {
        const NotaLida nota = Ler(numero);
        const QByteArray xml = nota.numero ? XmlAutorizado(nota) : QByteArray();
        if (xml.isEmpty() || nota.nomeArquivo.isEmpty())
            return ResultadoNFe::De(ResultadoNFe::Tipo::Recusada, QStringLiteral("É necessário selecionar Uma nota"));
        QFile f(QDir(pasta).filePath(nota.nomeArquivo));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(xml) != xml.size())
            return ResultadoNFe::De(ResultadoNFe::Tipo::Rejeitada, erro + QLatin1Char('\n') + f.errorString());
    }
    return ResultadoNFe::De(ResultadoNFe::Tipo::SemAlteracao, QStringLiteral("XML Gerado Com Sucesso!"));
}

}  // namespace nfedesk
