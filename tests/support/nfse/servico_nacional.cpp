#include "support/nfse/servico_nacional.h"

#include <algorithm>

#include "invoicing/nfse/nacional/servico_nacional.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <optional>

namespace qvrtest {

namespace {

StandinReply jsonNacional(int status, const QJsonObject& o)
{
    StandinReply r;
    r.status = status;
    r.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    r.body = QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
    return r;
}

// The error goes as a one-element array under "erros", with the status of the HTTP answer given
// apart.
StandinReply erroNacional(int status, const QString& codigo, const QString& descricao)
{
    return jsonNacional(status, QJsonObject{{QStringLiteral("erros"),
                                             QJsonArray{QJsonObject{{QStringLiteral("Codigo"), codigo}, {QStringLiteral("Descricao"), descricao}}}}});
}

// Drops the XML declaration so the document can be embedded in another: a declaration is allowed
// just at the start of an XML document.
QByteArray semDeclaracao(const QByteArray& xml)
{
    if (!xml.startsWith("<?xml")) return xml;
    return xml.mid(xml.indexOf("?>") + 2);
}

// Takes the text of the first such element by pattern, without parsing: the tag must have no
// prefix or attributes and the content no child element, else the result is empty. Entities stay
// as written.
QString campoNacional(const QByteArray& xml, const char* elemento)
{
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QString::fromLatin1(elemento)));
    return re.match(QString::fromUtf8(xml)).captured(1);
}

}  // namespace

ServicoNacionalNFSe::ServicoNacionalNFSe(const TestCerts& certs)
    : https_([&] {
          StandinOptions o;
          o.certFile = certs.serverCert;
          o.keyFile = certs.serverKey;
          o.clientCaFile = certs.caCert;
          o.clientCert = ClientCertMode::Required;
          return o;
      }()),
      cnpjCertificado_(certs.clientCnpj)
{
    https_.setHandler([this](const StandinRequest& r) { return atender(r); });
}

// The server is stopped here, before the members go: https_ is declared first and so destroyed
// last, after the mutex and the maps its handler uses.
ServicoNacionalNFSe::~ServicoNacionalNFSe() { stop(); }

void ServicoNacionalNFSe::start() { https_.start(); }
void ServicoNacionalNFSe::stop() { https_.stop(); }

QString ServicoNacionalNFSe::baseUrl() const { return QString::fromStdString(https_.baseUrl()) + QStringLiteral("/SefinNacional"); }

// Both environment sections get the same addresses, read from baseUrl() at this call. An earlier
// table in the folder is overwritten.
QString ServicoNacionalNFSe::EscreverTabela(const QString& pasta, const QStringList& municipios) const
{
    QString t;
    for (const char* amb : {"P", "H"})
        t += QStringLiteral("[NFSe_Nacional_%1]\nNFSeRecepcao=%2/nfse\nNFSeConsulta=%2/nfse\nDPSConsulta=%2/dps\n\n")
                 .arg(QString::fromLatin1(amb), baseUrl());
    t += QStringLiteral("[Municipios]\n");
    for (const QString& m : municipios) t += m + QStringLiteral("=Nacional\n");
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("VIRaServicosNFSe.ini"));
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(t.toUtf8());
    return arquivo;
}

// Scripts wait in the order given, and one is used up by the next request of its service whose
// document decompresses. A script for the other service stays in the queue.
void ServicoNacionalNFSe::Roteirizar(RoteiroNacional r)
{
    std::lock_guard l(m_);
    roteiros_.push_back(std::move(r));
}

// Returns a copy made under the lock, so a test can go through it while requests still arrive.
std::vector<PedidoNacional> ServicoNacionalNFSe::pedidos() const
{
    std::lock_guard l(m_);
    return pedidos_;
}

int ServicoNacionalNFSe::Contar(const std::string& servico) const
{
    std::lock_guard l(m_);
    int n = 0;
    for (const PedidoNacional& p : pedidos_) n += p.servico == servico;
    return n;
}

QByteArray ServicoNacionalNFSe::NFSe(const QString& chave) const
{
    std::lock_guard l(m_);
    auto it = nfses_.find(chave);
    return it == nfses_.end() ? QByteArray() : it->second;
}

// Also finds a DPS whose answer was lost, since recepcao files it before the reset.
QString ServicoNacionalNFSe::ChaveDoDps(const QString& id) const
{
    std::lock_guard l(m_);
    auto it = chavesPorDps_.find(id);
    return it == chavesPorDps_.end() ? QString() : it->second;
}

StandinReply ServicoNacionalNFSe::atender(const StandinRequest& r)
{
    std::lock_guard l(m_);
    PedidoNacional p;
    p.metodo = r.method;
    p.caminho = r.target;
    p.certificado = r.clientCertSubject;
    const QString caminho = QString::fromStdString(r.target);
    // The patterns are anchored at both ends, so a key followed by /eventos does not match the
    // plain NFS-e consultation and the order of the branches does not matter.
    static const QRegularExpression reDps(QStringLiteral("^/SefinNacional/dps/(DPS[0-9]{42})$"));
    static const QRegularExpression reNFSe(QStringLiteral("^/SefinNacional/nfse/([0-9]{50})$"));
    static const QRegularExpression reEvento(QStringLiteral("^/SefinNacional/nfse/([0-9]{50})/eventos$"));
    static const QRegularExpression reConsultaEvento(QStringLiteral("^/SefinNacional/nfse/([0-9]{50})/eventos/101101/1$"));
    StandinReply resposta;
    // Assigned inside the conditions below, so the branch taken finds its own captures in it.
    QRegularExpressionMatch m;
    if (r.method == "POST" && caminho == QLatin1String("/SefinNacional/nfse")) {
        p.servico = "recepcao";
        resposta = recepcao(r, p);
    } else if (r.method == "GET" && (m = reDps.match(caminho)).hasMatch()) {
        p.servico = "consulta-dps";
        auto it = chavesPorDps_.find(m.captured(1));
        resposta = it == chavesPorDps_.end()
                       ? erroNacional(404, QStringLiteral("E404"), QStringLiteral("DPS não encontrada"))
                       : jsonNacional(200, QJsonObject{{QStringLiteral("idDps"), m.captured(1)}, {QStringLiteral("chaveAcesso"), it->second}});
    } else if (r.method == "GET" && (m = reNFSe.match(caminho)).hasMatch()) {
        p.servico = "consulta-nfse";
        auto it = nfses_.find(m.captured(1));
        resposta = it == nfses_.end() ? erroNacional(404, QStringLiteral("E404"), QStringLiteral("NFS-e não encontrada"))
                                      : jsonNacional(200, QJsonObject{{QStringLiteral("chaveAcesso"), m.captured(1)},
                                                                      {QStringLiteral("nfseXmlGZipB64"), nfse::nacional::CompactarNacional(it->second)}});
    } else if (r.method == "POST" && (m = reEvento.match(caminho)).hasMatch()) {
        p.servico = "evento";
        resposta = evento(r, m.captured(1), p);
    } else if (r.method == "GET" && (m = reConsultaEvento.match(caminho)).hasMatch()) {
        // One event is kept per key, so the end of the path is fixed and the key alone finds it.
        p.servico = "consulta-evento";
        auto it = eventos_.find(m.captured(1));
        resposta = it == eventos_.end() ? erroNacional(404, QStringLiteral("E404"), QStringLiteral("Evento não encontrado"))
                                        : jsonNacional(200, QJsonObject{{QStringLiteral("eventoXmlGZipB64"), nfse::nacional::CompactarNacional(it->second)}});
    } else {
        p.servico = "desconhecido";
        resposta = erroNacional(404, QStringLiteral("E404"), QStringLiteral("Recurso não encontrado"));
    }
    // Recorded after the handling, when the status is known and recepcao or evento has put the
    // decompressed document in p. A refusal is recorded with its own status, such as 400.
    p.status = resposta.action == StandinReply::Action::Answer ? resposta.status : 0;
    pedidos_.push_back(p);
    return resposta;
}

// Files a DPS as a new NFS-e and answers 201 with it. The document goes into p first, so the
// recorded request shows it even when a later step refuses the DPS.
StandinReply ServicoNacionalNFSe::recepcao(const StandinRequest& r, PedidoNacional& p)
{
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).object();
    try {
        p.documento = nfse::nacional::DescompactarNacional(o.value(QStringLiteral("dpsXmlGZipB64")).toString());
    } catch (const std::exception&) {
        return erroNacional(400, QStringLiteral("E1235"), QStringLiteral("Falha na descompactação do DPS"));
    }
    std::optional<RoteiroNacional> roteiro;
    // Takes the oldest script for this service and removes it, so it acts on one request. It is
    // copied first because erase invalidates the iterator.
    for (auto it = roteiros_.begin(); it != roteiros_.end(); ++it)
        if (it->servico == "recepcao") {
            roteiro = *it;
            roteiros_.erase(it);
            break;
        }
    // These three leave before anything is numbered or filed, so the same DPS can be sent again
    // and be accepted as new.
    if (roteiro && roteiro->tipo == RoteiroNacional::Tipo::ResetAntes) return StandinReply::reset();
    if (roteiro && roteiro->tipo == RoteiroNacional::Tipo::Http500) return erroNacional(500, QStringLiteral("E500"), QStringLiteral("Erro interno"));
    if (roteiro && roteiro->tipo == RoteiroNacional::Tipo::Recusar) return erroNacional(400, roteiro->codigo, roteiro->descricao);

    const QString xml = QString::fromUtf8(p.documento);
    // After "DPS" come 7 digits of municipality, a literal 2, 14 of CNPJ and 20 more: 7 + 1 + 14 +
    // 20 = 42, the length the consultation path also asks for.
    static const QRegularExpression reId(QStringLiteral("Id=\"(DPS([0-9]{7})2([0-9]{14})[0-9]{20})\""));
    const QRegularExpressionMatch m = reId.match(xml);
    if (!m.hasMatch()) return erroNacional(400, QStringLiteral("E0001"), QStringLiteral("Identificador da DPS inválido"));
    const QString id = m.captured(1), municipio = m.captured(2), cnpj = m.captured(3);
    // The CNPJ must match twice: the one in the Id against the test certificate's, and that same
    // number within the subject of the certificate presented on this connection.
    if (cnpj.toStdString() != cnpjCertificado_ || p.certificado.find(cnpjCertificado_) == std::string::npos)
        return erroNacional(400, QStringLiteral("E0010"), QStringLiteral("CNPJ do certificado difere do emitente da DPS"));
    // A DPS whose answer was lost is already filed, so sending it again ends here; its key can
    // still be had from the consultation by DPS id.
    if (chavesPorDps_.count(id)) return erroNacional(400, QStringLiteral("E0014"), QStringLiteral("DPS já recebida pelo Sistema Nacional NFS-e"));

    // Counted after the checks, so a refused DPS uses up no number.
    const int numero = ++ultimoNumero_;
    // Builds 7 + 2 + 14 + 13 + 4 + 9 + 1 = 50 digits, the length the path patterns require. The
    // number starts at position 7 + 2 + 14 = 23; for the first NFS-e it reads 0000000000001, and
    // the 9 digits after the year and month read 100000001.
    const QString chave = municipio + QStringLiteral("22") + cnpj + QString::number(numero).rightJustified(13, QLatin1Char('0')) +
                          QDate::currentDate().toString(QStringLiteral("yyMM")) + QString::number(100000000 + numero).right(9) +
                          QStringLiteral("7");
    // The DPS is embedded whole, and vLiq repeats its vServ as text. The time is converted to
    // three hours behind UTC so that the literal -03:00 holds in whatever zone the machine runs:
    // 15:00 UTC is written as 12:00:00-03:00.
    const QByteArray nfse =
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.00\">"
                   "<infNFSe Id=\"NFS") +
        chave.toUtf8() + "\"><xLocEmi>Município de teste</xLocEmi><xLocPrestacao>Município de teste</xLocPrestacao><nNFSe>" +
        QByteArray::number(numero) + "</nNFSe><xTribNac>Serviço de teste</xTribNac><verAplic>Nacional-Teste</verAplic><ambGer>2</ambGer>"
        "<tpEmis>1</tpEmis><procEmi>1</procEmi><cStat>100</cStat><dhProc>" +
        QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss-03:00")).toUtf8() +
        "</dhProc><nDFSe>" + QByteArray::number(numero) + "</nDFSe><valores><vLiq>" + campoNacional(p.documento, "vServ").toUtf8() +
        "</vLiq></valores>" + semDeclaracao(p.documento) + "</infNFSe></NFSe>";
    // the NFS-e filed last before this one, for an answer that carries another
    QString outraChave;
    // The map is ordered by DPS id, not by filing, so the highest number in the keys decides.
    // Padded to 13 digits, the numbers compare correctly as text: 0000000000010 comes after
    // 0000000000009. This runs before the new key is added, which would otherwise win.
    for (const auto& [d, k] : chavesPorDps_)
        if (outraChave.isEmpty() || k.mid(23, 13) > outraChave.mid(23, 13)) outraChave = k;
    // Both maps are filled before the scripted loss, so a client whose connection is reset can
    // find the NFS-e by DPS id or by key.
    chavesPorDps_[id] = chave;
    nfses_[chave] = nfse;
    if (roteiro && roteiro->tipo == RoteiroNacional::Tipo::PerderResposta) return StandinReply::reset();
    // With no earlier NFS-e there is none to swap in: the script is used up and the answer carries
    // the new one. In a swapped answer idDps is still the one sent, while the key and the document
    // belong to the other.
    const bool outra = roteiro && roteiro->tipo == RoteiroNacional::Tipo::OutraNFSe && !outraChave.isEmpty();
    return jsonNacional(201, QJsonObject{{QStringLiteral("tipoAmbiente"), 2},
                                         {QStringLiteral("versaoAplicativo"), QStringLiteral("Nacional-Teste")},
                                         {QStringLiteral("dataHoraProcessamento"), QDateTime::currentDateTime().toString(Qt::ISODate)},
                                         {QStringLiteral("idDps"), id},
                                         {QStringLiteral("chaveAcesso"), outra ? outraChave : chave},
                                         {QStringLiteral("nfseXmlGZipB64"), nfse::nacional::CompactarNacional(outra ? nfses_[outraChave] : nfse)}});
}

// Files one cancellation event for the NFS-e whose key is in the path, with the same order of
// steps as recepcao and scripts of its own service name.
StandinReply ServicoNacionalNFSe::evento(const StandinRequest& r, const QString& chave, PedidoNacional& p)
{
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).object();
    try {
        p.documento = nfse::nacional::DescompactarNacional(o.value(QStringLiteral("pedidoRegistroEventoXmlGZipB64")).toString());
    } catch (const std::exception&) {
        return erroNacional(400, QStringLiteral("E1235"), QStringLiteral("Falha na descompactação do evento"));
    }
    std::optional<RoteiroNacional> roteiro;
    for (auto it = roteiros_.begin(); it != roteiros_.end(); ++it)
        if (it->servico == "evento") {
            roteiro = *it;
            roteiros_.erase(it);
            break;
        }
    if (roteiro && roteiro->tipo == RoteiroNacional::Tipo::ResetAntes) return StandinReply::reset();
    if (roteiro && roteiro->tipo == RoteiroNacional::Tipo::Http500) return erroNacional(500, QStringLiteral("E500"), QStringLiteral("Erro interno"));
    if (roteiro && roteiro->tipo == RoteiroNacional::Tipo::Recusar) return erroNacional(400, roteiro->codigo, roteiro->descricao);
    if (!nfses_.count(chave)) return erroNacional(400, QStringLiteral("E0800"), QStringLiteral("NFS-e inexistente"));
    // A request without a readable chNFSe gives an empty text here and is refused as well.
    if (campoNacional(p.documento, "chNFSe") != chave)
        return erroNacional(400, QStringLiteral("E0801"), QStringLiteral("Chave do evento difere da chave do recurso"));
    // An event filed with its answer lost counts too, so repeating that cancellation gets E0840.
    if (eventos_.count(chave)) return erroNacional(400, QStringLiteral("E0840"), QStringLiteral("Evento de cancelamento já vinculado à NFS-e"));
    // The Id ends in 1011011, the same digits the consultation path writes as 101101/1.
    const QByteArray ev = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" "
                                     "versao=\"1.00\"><infEvento Id=\"EVT") +
                          chave.toUtf8() + "1011011\"><verAplic>Nacional-Teste</verAplic><ambGer>2</ambGer><nSeqEvento>1</nSeqEvento>" +
                          semDeclaracao(p.documento) + "</infEvento></evento>";
    // another NFS-e's event, for an answer that carries it
    const auto outro = std::find_if(eventos_.begin(), eventos_.end(), [&](const auto& e) { return e.first != chave; });
    // The search for another event came first, and inserting into a std::map leaves its iterators
    // valid, so outro can still be read below. It is the first other event in key order, not the
    // latest.
    eventos_[chave] = ev;
    if (roteiro && roteiro->tipo == RoteiroNacional::Tipo::PerderResposta) return StandinReply::reset();
    const bool deOutra = roteiro && roteiro->tipo == RoteiroNacional::Tipo::OutraNFSe && outro != eventos_.end();
    return jsonNacional(201, QJsonObject{{QStringLiteral("eventoXmlGZipB64"), nfse::nacional::CompactarNacional(deOutra ? outro->second : ev)}});
}

}  // namespace qvrtest
