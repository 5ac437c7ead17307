#include "invoicing/envioxml/atualizacao_nfce.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/envioxml/envio_xml.h"
#include "platform/pg/pgdireto.h"
#include "invoicing/numbering/numeracao_nfce.h"

namespace envioxml {

namespace {

using pgdireto::Valor;

QString texto(const QSqlRecord& r, const char* c) { return r.value(QLatin1String(c)).toString().trimmed(); }

QString chaveDoXml(const QString& xml)
{
    const qsizetype p = xml.indexOf(QLatin1String("Id=\"NFe"));
    return p < 0 ? QString() : xml.mid(p + 7, 44);
}

// The sale's columns and the number's row change together or not at all.
void gravarNaVenda(QSqlDatabase db, int numero, const QString& chave, const QString& coluna, const QString& xml,
                   const std::optional<QString>& protocolo, const QString& situacao)
{
    pgdireto::Executa(db, QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED"));
    try {
        if (coluna == QLatin1String("xml_transmitido"))
            pgdireto::Executa(db,
                              QStringLiteral("UPDATE vendas1 SET xml_transmitido = $1, protocolo_nfce = COALESCE($2, "
                                             "protocolo_nfce) WHERE numero = $3::integer"),
                              {xml, protocolo, QString::number(numero)});
        else
            pgdireto::Executa(db, QStringLiteral("UPDATE vendas1 SET xml_cancelado = $1 WHERE numero = $2::integer"),
                              {xml, QString::number(numero)});
        if (!chave.isEmpty()) {
            const auto r = pgdireto::Executa(
                db, QStringLiteral("SELECT id FROM nfce_documentos WHERE chave = $1 FOR UPDATE"), {chave});
            if (!r.vazio() && r.linhas[0][0]) {
                VendaFiscal::DadosDocumentoNFCe d;
                if (coluna == QLatin1String("xml_transmitido")) d.protocolo = protocolo;
                d.xmlRetorno = xml;
                VendaFiscal::AtualizarDocumentoNFCe(db, r.linhas[0][0]->toInt(), situacao, d);
            }
        }
        pgdireto::Executa(db, QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            pgdireto::Executa(db, QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
    }
}

}  // namespace

ConsultaNFCe ConsultarNFCe(const QString& xml, const fiscalconfig::ConfiguradorNFCe& configurar)
{
    auto lease = fiscalconfig::ArrendamentoNFCe().Tomar();
    if (!configurar) throw ERIDOzNFeException(QStringLiteral("A configuração da NFC-e desta estação não foi carregada."));
    RIDOzNFe nfe;
    nfe.Presets(RIDOzNFe::TInstancia::NFCeConsultas);
    configurar(nfe);
    // the query may wait long at a busy authority: the whole month goes through here
    nfe.Configuracoes().WebServices().SetTimeOut(500000);
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().LoadFromString(xml.toUtf8());
    nfe.Consultar();
    const TNFeConsulta& c = nfe.WebServices().Consulta();
    ConsultaNFCe r;
    r.cancelada = RIDOzNFe::CstatCancelada(c.cStat);
    TNFeConsulta& cc = nfe.WebServices().Consulta();
    const QString nProt = cc.Retorno().protNFe().nProt;
    r.autorizada = !nProt.isEmpty() && RIDOzNFe::CstatProcessado(cc.Retorno().protNFe().cStat);
    r.protocolo = nProt;
    if (nfe.NotasFiscais().Count() > 0) r.xmlAutorizado = QString::fromUtf8(nfe.NotasFiscais()[0].XMLOriginal());
    if (r.cancelada) r.protocoloCancelamento = c.Protocolo;
    if (!cc.Retorno().procEventoNFe.empty() && cc.Retorno().procEventoNFe.front())
        r.xmlEvento = QString::fromUtf8(cc.Retorno().procEventoNFe.front()->XML);
    return r;
}

QString XmlParaConsulta(const QSqlRecord& linha)
{
    if (texto(linha, "status") == QLatin1String("CANCELADA")) return texto(linha, "xml_transmitido");
    const QString gerado = texto(linha, "xml_gerado");
    return gerado.isEmpty() ? texto(linha, "xml_transmitido") : gerado;
}

std::optional<QString> AtualizaXMLNFCe(QSqlDatabase db, const QSqlRecord& linha, QString* nota,
                                       const fiscalconfig::ConfiguradorNFCe& configurar)
{
    const QString status = texto(linha, "status");
    const int numero = linha.value(QStringLiteral("numero")).toInt();
    const QString xml = XmlParaConsulta(linha);
    if (xml.isEmpty() || (status != QLatin1String("TRANSMITIDA") && status != QLatin1String("CANCELADA") &&
                          status != QLatin1String("GERADA")))
        return std::nullopt;
    try {
        const ConsultaNFCe c = ConsultarNFCe(xml, configurar);
        const QString chave = chaveDoXml(xml);
        if (status == QLatin1String("CANCELADA")) {
            if (!c.cancelada || c.xmlEvento.trimmed().isEmpty() || c.xmlEvento.trimmed() == texto(linha, "xml_cancelado"))
                return std::nullopt;
            gravarNaVenda(db, numero, chave, QStringLiteral("xml_cancelado"), c.xmlEvento, std::nullopt,
                          VendaFiscal::kNFCeCancelado);
            return c.xmlEvento;  // archived as stored
        }
        if (!c.autorizada || c.xmlAutorizado.trimmed().isEmpty() || c.xmlAutorizado.trimmed() == texto(linha, "xml_transmitido"))
            return std::nullopt;
        gravarNaVenda(db, numero, chave, QStringLiteral("xml_transmitido"), c.xmlAutorizado, c.protocolo,
                      VendaFiscal::kNFCeFechado);
        return c.xmlAutorizado;
    } catch (const std::exception& e) {
        if (nota)
            *nota = QStringLiteral("NFC-e %1: consulta não realizada, enviada a cópia armazenada (%2)")
                        .arg(texto(linha, "numero_cfe"), QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

QString ConsultarLinhaNFCe(QSqlDatabase db, const QSqlRecord& linha, const fiscalconfig::ConfiguradorNFCe& configurar)
{
    const QString status = texto(linha, "status");
    if (status == QLatin1String("INUTILIZADA")) return kInutilizadaSemConsulta;
    const QString xml = XmlParaConsulta(linha);
    const int numero = linha.value(QStringLiteral("numero")).toInt();
    const ConsultaNFCe c = ConsultarNFCe(xml, configurar);
    const QString chave = chaveDoXml(xml);
    if (status == QLatin1String("CANCELADA")) {
        if (c.cancelada && !c.protocoloCancelamento.isEmpty() && !c.xmlEvento.isEmpty())
            gravarNaVenda(db, numero, chave, QStringLiteral("xml_cancelado"), c.xmlEvento, std::nullopt,
                          VendaFiscal::kNFCeCancelado);
    } else if (c.autorizada && !c.xmlAutorizado.isEmpty()) {
        gravarNaVenda(db, numero, chave, QStringLiteral("xml_transmitido"), c.xmlAutorizado, c.protocolo,
                      VendaFiscal::kNFCeFechado);
    }
    return {};
}

}  // namespace envioxml
