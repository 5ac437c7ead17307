/*
 * Turns a file path into an ArquivoNFeLido, then decides whether that document may be imported.
 * The failures caught while reading become text in erro, so a caller looks there before going on
 * to VerificarArquivoNFe. The CNPJ and CPF comparisons work on bare digits, so punctuation makes
 * no difference.
 */
#include "invoicing/emissao/importacao/leitura_arquivo.h"

#include "platform/exception.h"

namespace nfeimportacao {

namespace {

// The first eight digits of a CNPJ (the company), or the whole document of a person.
QString raizLeitura(const QString& digitos) { return digitos.size() == 14 ? digitos.left(8) : digitos; }

}  // namespace

QString DigitosDocumento(const QString& texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

// The TNFe is created before the try block, so nfe is non-null even when reading fails. An XML
// document must also carry an ID; a TXT one passes without it.
ArquivoNFeLido LerArquivoNFe(const QString& arquivo)
{
    ArquivoNFeLido a;
    a.nfe = std::make_unique<TNFe>();
    try {
        a.carregado = nfearquivo::Carregar(arquivo, *a.nfe);
        if (!a.carregado.txt && a.nfe->infNFe.ID.trimmed().isEmpty())
            a.erro = kArquivoNFeInvalido;
    } catch (const Exception& e) {
        a.erro = kArquivoNFeInvalido + QStringLiteral("\r\n") + e.Message();
    } catch (const std::exception& e) {
        a.erro = kArquivoNFeInvalido + QStringLiteral("\r\n") + QString::fromLocal8Bit(e.what());
    }
    return a;
}

QString VerificarArquivoNFe(const ArquivoNFeLido& a, const QString& cnpjEmitente)
{
    const TNFe& nfe = *a.nfe;
    const QString emitente = DigitosDocumento(nfe.Emit.CNPJCPF);
    if (emitente != DigitosDocumento(cnpjEmitente))
        return QStringLiteral("O CNPJ do Emitente não corresponde ao CNPJ Cadastrado no QVR \r\n Verifique se o CNPJ do arquivo é mesmo o Seu!")
               + nfe.Emit.CNPJCPF;
    // Either sign is enough: a protocol number, or a status other than 0 without one.
    if (!nfe.procNFe.nProt.trimmed().isEmpty() || nfe.procNFe.cStat != 0)
        return kNFeJaTransmitida;
    const nfearquivo::Carregado& c = a.carregado;
    if (!c.assinada)
        return QString();
    if (!c.falhaAssinatura.isEmpty())
        return QStringLiteral("A assinatura do arquivo não confere: ") + c.falhaAssinatura;
    const QString assinante = DigitosDocumento(c.cnpjAssinante);
    // Comparing roots lets one branch's certificate sign for another: 11222333000181 and
    // 11222333000262 both give 11222333. An 11-digit CPF has to match whole.
    if (assinante.isEmpty() || raizLeitura(assinante) != raizLeitura(emitente))
        return QStringLiteral("O arquivo foi assinado por %1 (%2), e não pelo emitente %3 (%4).")
            .arg(c.nomeAssinante, assinante, nfe.Emit.xNome, emitente);
    return QString();
}

}  // namespace nfeimportacao
