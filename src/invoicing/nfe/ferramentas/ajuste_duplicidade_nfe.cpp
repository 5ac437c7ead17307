/*
 * Restores the authorisation of a note from its XML file when the store's row does not have it.
 * Carregar reads the file into an XmlDuplicidade; Atualizar looks at the row's state, has Conferir
 * check the same XML again and fill the answer, and passes that answer to GravacaoNFe. The methods
 * share the note list of the component in m_nfe and each clears and reloads it, so a reference
 * into the list must not be kept across a load.
 */
#include "invoicing/nfe/ferramentas/ajuste_duplicidade_nfe.h"

#include "fiscal/nfe/component/conssitnfe.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/nfe/situacao_nota.h"
#include "shell/funcoes_sql.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <utility>

namespace nfeferramentas {

namespace {

// Makes values written differently comparable: "12.3-4" and "1234" both give "1234", and a letter
// prefix before an access key drops out.
QString digitosDuplicidade(const QString& s)
{
    QString out;
    for (const QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

}  // namespace

AjusteDuplicidadeNFe::AjusteDuplicidadeNFe(QSqlDatabase db, RIDOzNFe& nfe, QString cnpjEmitente, int serie,
                                           UFuncoesProdutos::Sessao sessao)
    : m_db(std::move(db)), m_nfe(nfe), m_cnpj(std::move(cnpjEmitente)), m_serie(serie), m_sessao(std::move(sessao))
{
}

std::vector<int> AjusteDuplicidadeNFe::Lojas()
{
    QSqlQuery q(m_db);
    funcoes::Executa(q, QStringLiteral("select distinct loja as loja from nota1 where loja is not null order by loja"), {});
    std::vector<int> out;
    while (q.next())
        out.push_back(q.value(0).toInt());
    return out;
}

// `recusa` is emptied at the start and filled on each path that returns nothing, so the caller can
// show it whenever there is no value.
std::optional<XmlDuplicidade> AjusteDuplicidadeNFe::Carregar(const QString& arquivo, QString& recusa)
{
    recusa.clear();
    if (arquivo.trimmed().isEmpty() || !QFileInfo(arquivo).isFile()) {
        recusa = QStringLiteral("Selecione o arquivo");
        return std::nullopt;
    }
    QFile f(arquivo);
    // A file that cannot be opened becomes an empty array and takes the same refusal as one that
    // is not a valid note.
    const QByteArray xml = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    m_nfe.NotasFiscais().Clear();
    bool lida = false;
    try {
        lida = !xml.isEmpty() && m_nfe.NotasFiscais().LoadFromString(xml) && m_nfe.NotasFiscais().Count() == 1;
    } catch (const std::exception&) {
        lida = false;
    }
    if (!lida) {
        m_nfe.NotasFiscais().Clear();
        recusa = QStringLiteral("O arquivo selecionado é inválido. Verifique!!!");
        return std::nullopt;
    }
    NotaFiscal& n = m_nfe.NotasFiscais()[0];
    if (digitosDuplicidade(n.NFe().Emit.CNPJCPF) != digitosDuplicidade(m_cnpj)) {
        recusa = QStringLiteral("Essa nota não foi Emitida por Sua Empresa \r Verifique se o XML Selecionado é o correto!");
        return std::nullopt;
    }
    XmlDuplicidade x;
    x.chave = digitosDuplicidade(n.NFe().infNFe.ID);
    x.nNF = n.NFe().Ide.nNF;
    x.serie = n.NFe().Ide.serie;
    // Padded with zeros to 14 digits: number 1234 becomes "00000000001234".
    x.numero = QStringLiteral("%1").arg(x.nNF, 14, 10, QLatin1Char('0'));
    x.protocolo = n.NFe().procNFe.nProt;
    x.cliente = n.NFe().Dest.xNome;
    x.xml = xml;
    return x;
}

QString AjusteDuplicidadeNFe::Conferir(int numero, const XmlDuplicidade& x, nfedesk::RespostaNFe& r)
{
    // Loaded again from the bytes in `x`, because the shared list may have changed since the file
    // was read. An empty return means accepted; `r` is to be used only in that case, as it is
    // filled before the last check.
    m_nfe.NotasFiscais().Clear();
    if (!m_nfe.NotasFiscais().LoadFromString(x.xml) || m_nfe.NotasFiscais().Count() != 1)
        return QStringLiteral("O arquivo selecionado é inválido. Verifique!!!");
    NotaFiscal& n = m_nfe.NotasFiscais()[0];
    const TProcNFe& prot = n.NFe().procNFe;
    const QString chave = digitosDuplicidade(n.NFe().infNFe.ID);
    if (digitosDuplicidade(n.NFe().Emit.CNPJCPF) != digitosDuplicidade(m_cnpj))
        return QStringLiteral("Essa nota não foi Emitida por Sua Empresa \r Verifique se o XML Selecionado é o correto!");
    // The protocol inside the XML has to be present, carry an authorised status and name the very
    // key of the note it comes with.
    if (prot.nProt.isEmpty() || !nfedesk::CstatAutorizada(prot.cStat) || prot.chNFe != chave)
        return QStringLiteral("O XML selecionado não traz a autorização da Sefaz para esta chave.");
    // The digest in the protocol must equal the one in the signature, which ties the authorisation
    // to this signed content and not just to the key.
    if (prot.digVal.isEmpty() || prot.digVal != n.NFe().signature.DigestValue)
        return QStringLiteral("A autorização do XML selecionado não corresponde à assinatura da nota.");
    QString erros;
    if (!m_nfe.NotasFiscais().VerificarAssinatura(erros))
        return QStringLiteral("A assinatura do XML selecionado não confere: ") + erros;
    if (n.NFe().Ide.nNF != numero || n.NFe().Ide.serie != m_serie)
        return QStringLiteral("O XML selecionado é da nota %1, série %2: informe a nota %3 da série %4.")
            .arg(n.NFe().Ide.nNF)
            .arg(n.NFe().Ide.serie)
            .arg(numero)
            .arg(m_serie);
    // the authority's word when it can be had: the key authorised under that protocol (the
    // consultation brings the loaded note up to date: what it is compared with is copied first)
    const QString protocolo = prot.nProt;
    r.cStat = prot.cStat;
    r.xMotivo = prot.xMotivo.trimmed().isEmpty() ? nfedesk::kStatusAutorizada : prot.xMotivo.trimmed();
    r.chave = chave;
    r.protocolo = protocolo;
    r.recibo = protocolo;
    r.xml = x.xml;
    r.nomeArquivo = n.CalcularNomeArquivo();
    bool respondeu = false;
    try {
        // Cleared first, so that a non-zero cStat after an exception can only come from this
        // consultation and counts as an answer.
        m_nfe.WebServices().Consulta().Clear();
        m_nfe.Consultar(chave);
        respondeu = true;
    } catch (const std::exception&) {
        respondeu = m_nfe.WebServices().Consulta().cStat != 0;
    }
    TNFeConsulta& c = m_nfe.WebServices().Consulta();
    const bool mesmoProtocolo = c.Protocolo == protocolo || c.Retorno().protNFe().nProt == protocolo;
    // Without an answer the checks on the file decide alone. With one, an authorised code under
    // another protocol is refused, and so is any other code except 101, 151 and 155, which pass
    // whatever the protocol.
    if (respondeu && c.cStat != 0 && (!nfedesk::CstatAutorizada(c.cStat) || !mesmoProtocolo)
        && c.cStat != 101 && c.cStat != 151 && c.cStat != 155)
        return QStringLiteral("A Sefaz não confirma a autorização desta chave: ") + QString::number(c.cStat)
               + QStringLiteral(" - ") + c.XMotivo;
    return QString();
}

QString AjusteDuplicidadeNFe::Atualizar(int loja, int numero, const XmlDuplicidade& x, bool* gravada)
{
    if (gravada)
        *gravada = false;
    const QVariant existe = funcoes::ValorSQL(
        QStringLiteral("select (status = 'Autorizado o uso da NF-e' or status = 'NFe - Cancelada' or "
                       "status = 'inutilizacao de numero homologado' or coalesce(cancela, '') = 'S' or "
                       "coalesce(inutilizado, '') = 'S') from nota1 where loja = :pLoja and numero = :pNumero"),
        {{QStringLiteral(":pLoja"), loja}, {QStringLiteral(":pNumero"), numero}}, m_db);
    if (!existe.isValid() || existe.isNull())
        return QStringLiteral("Nenhuma nota foi atualizada: a loja %1 não tem a nota %2.").arg(loja).arg(numero);
    if (existe.toBool())
        return QStringLiteral("Essa nota Consta como Transmitida, Cancelada ou inutilizada.");
    nfedesk::RespostaNFe r;
    // Runs after the row's state is known, so no consultation is made for a note that would be
    // refused anyway.
    const QString recusa = Conferir(numero, x, r);
    if (!recusa.isEmpty())
        return recusa;
    const nfedesk::ResultadoGravacao g =
        nfedesk::GravacaoNFe(m_db, nfedesk::LojaNFe{loja}, m_sessao).Gravar(numero, r);
    if (!g.gravada)
        return QStringLiteral("Nenhuma nota foi atualizada.");
    // Set before the journal is touched, so the caller knows the data was written even if closing
    // the entry raises. The entry is closed only after a successful write; until then it stays
    // pending.
    if (gravada)
        *gravada = true;
    // the send journal's entry of the key, if the lost answer left one
    m_nfe.FecharPendente(r.chave);
    return QStringLiteral("Dados Atualizados com sucesso!");
}

}  // namespace nfeferramentas
