/*
 * Signs, sends and looks up national NFS-e documents and their cancellations over HTTPS. Preparing
 * and transmitting are separate steps: the prepare methods build the XML, sign it and check it
 * against its schema, and the transmit methods take those bytes, compress them into a JSON field
 * and post them. Replies go the other way, from JSON field to inflated XML to the few values read
 * from it. One lazily built TDFeSSL serves signing, validation and transport. Outcomes come back
 * as a RespostaNFSe, while replies that settle nothing are thrown as exceptions. At start-up the
 * endpoint table decides which municipalities get this provider.
 */
#include "invoicing/nfse/nacional/servico_nacional.h"

#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/nfe/mensagens/distdfe.h"
#include "invoicing/config/configuracao.h"
#include "platform/exception.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <QJsonObject>
#include <QSettings>

#include <zlib.h>

namespace nfse::nacional {

namespace {

// Joined to the installation's endpoint folder when the caller names no table of its own.
const QString kTabelaNacional = QStringLiteral("VIRaServicosNFSe.ini");

// Matches the name without regard to case, so "chaveAcesso" and "ChaveAcesso" both answer. Numbers
// become text (42 gives "42"), and a missing or null field gives an empty string, which callers
// treat as absent.
QString campoJson(const QJsonObject& o, const char* nome)
{
    const QString n = QString::fromLatin1(nome);
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key().compare(n, Qt::CaseInsensitive) == 0) return it.value().toVariant().toString();
    return QString();
}

// The service's reasons of a refusal: "code - description (complement)", one a line.
QString errosNacional(const QJsonObject& o)
{
    // The reasons may come as an array or as a single object, which is wrapped into a one-element
    // list. A plain string under these names is ignored and leaves the result empty, which
    // Transmitir and TransmitirCancelamento take as "no stated refusal".
    QJsonArray lista;
    for (const char* nome : {"erros", "erro", "Erros", "Erro"}) {
        const QJsonValue v = o.value(QString::fromLatin1(nome));
        if (v.isArray()) lista = v.toArray();
        else if (v.isObject()) lista.append(v);
        // The first name that yields entries wins; lists under different names are not merged.
        if (!lista.isEmpty()) break;
    }
    QStringList linhas;
    for (const QJsonValue& v : lista) {
        const QJsonObject e = v.toObject();
        // Codigo "E1", Descricao "Campo" and Complemento "x" give "E1 - Campo (x)"; without a code
        // the line is "Campo (x)". Entries with none of the three add no line.
        QString l = campoJson(e, "Codigo");
        const QString desc = campoJson(e, "Descricao"), compl_ = campoJson(e, "Complemento");
        if (!desc.isEmpty()) l += (l.isEmpty() ? QString() : QStringLiteral(" - ")) + desc;
        if (!compl_.isEmpty()) l += QStringLiteral(" (") + compl_ + QLatin1Char(')');
        if (!l.isEmpty()) linhas << l;
    }
    return linhas.join(QLatin1Char('\n'));
}

// A body that is empty, not JSON or not an object at its root gives an empty object rather than an
// error. Callers then decide by the HTTP status and by the fields they fail to find.
QJsonObject objetoJson(const QByteArray& corpo)
{
    QJsonParseError erro{};
    const QJsonDocument d = QJsonDocument::fromJson(corpo, &erro);
    return d.isObject() ? d.object() : QJsonObject();
}

// Being noreturn, it can end a function that returns a value. The body goes in with the last
// arg(), so a "%1" inside it is not taken for a placeholder. Only its first 300 bytes are shown.
[[noreturn]] void falhaNacional(int status, const QByteArray& corpo)
{
    throw ::Exception(QStringLiteral("Resposta inesperada do serviço nacional da NFS-e (HTTP %1): %2")
                          .arg(status)
                          .arg(QString::fromUtf8(corpo.left(300))));
}

// Leaves exactly one slash at the joint: "base//" and "id" give "base/id". The second part is
// appended as it is, without percent-encoding.
QString juntarUrl(const QString& base, const QString& resto)
{
    QString b = base.trimmed();
    while (b.endsWith(QLatin1Char('/'))) b.chop(1);
    return b + QLatin1Char('/') + resto;
}

}  // namespace

EnderecosNacional LerEnderecosNacional(const QString& tabela, bool producao)
{
    // Checked first because QSettings opens a missing file without complaint, and the failure
    // would then be reported as missing addresses.
    if (!QFileInfo::exists(tabela))
        throw ::Exception(QStringLiteral("Tabela de endereços da NFS-e nacional não encontrada: \"%1\".").arg(tabela));
    QSettings ini(tabela, QSettings::IniFormat);
    ini.beginGroup(producao ? QStringLiteral("NFSe_Nacional_P") : QStringLiteral("NFSe_Nacional_H"));
    EnderecosNacional e{ini.value(QStringLiteral("NFSeRecepcao")).toString().trimmed(), ini.value(QStringLiteral("NFSeConsulta")).toString().trimmed(),
                        ini.value(QStringLiteral("DPSConsulta")).toString().trimmed()};
    // All three addresses are required, even though each operation uses just one of them, so an
    // incomplete table fails at the first operation of any kind.
    if (e.recepcao.isEmpty() || e.consulta.isEmpty() || e.consultaDps.isEmpty())
        throw ::Exception(QStringLiteral("A tabela \"%1\" não tem os endereços da NFS-e nacional em %2.")
                              .arg(tabela, producao ? QStringLiteral("produção") : QStringLiteral("homologação")));
    return e;
}

QString CompactarNacional(const QByteArray& bytes)
{
    z_stream z{};
    // 15 is the largest window and adding 16 makes zlib write a gzip header and trailer instead of
    // its own.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ::Exception(QStringLiteral("Erro ao compactar o documento."));
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete
    // the stream with no output loop.
    QByteArray saida(qsizetype(deflateBound(&z, uLong(bytes.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    const int r = deflate(&z, Z_FINISH);
    // total_out is read before deflateEnd releases the stream, and the result code is tested only
    // after it, so the failure path frees zlib's state too. Anything but Z_STREAM_END means the
    // stream is incomplete and must not be sent.
    saida.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    if (r != Z_STREAM_END) throw ::Exception(QStringLiteral("Erro ao compactar o documento."));
    return QString::fromLatin1(saida.toBase64());
}

QByteArray DescompactarNacional(const QString& base64) { return TRetDistDFeInt::Descompactar(base64); }

ProvedorNacional::ProvedorNacional(OpcoesNacional opcoes) : opcoes_(std::move(opcoes)) {}

// Defined here, where TDFeSSL is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
ProvedorNacional::~ProvedorNacional() = default;

// Builds the connection on first use and returns the same object afterwards. It is configured in a
// local pointer and stored only at the end, so an exception midway leaves ssl_ null and the next
// call starts afresh.
TDFeSSL& ProvedorNacional::ssl(const ConfiguracaoNFSe& cfg)
{
    if (!ssl_) {
        if (cfg.numeroSerieCertificado.isEmpty())
            throw ::Exception(QStringLiteral("Nenhum Certificado Configurado nos Parametros Gerais!"));
        auto s = std::make_unique<TDFeSSL>();
        s->SetSSLCryptLib(cryWinCrypt);
        s->SetSSLXmlSignLib(xsLibXml2);
        s->SetSSLHttpLib(httpWinHttp);
        s->SetSSLType(LT_TLSv1_2);
        s->SetArquivoCA(opcoes_.arquivoCA);
        s->SetTimeOut(30000);
        s->SetNumeroSerie(cfg.numeroSerieCertificado);
        QByteArray senha = cfg.SenhaRevelada().toUtf8();
        s->SetSenha(AnsiString(senha));
        senha.fill('\0');
        if (opcoes_.relogio) {
            // Copied so that the lambda holds its own clock and does not depend on this provider's
            // lifetime. It is the same clock that parametros uses for the document's time.
            auto relogio = opcoes_.relogio;
            s->SetRelogio([relogio] { return TDateTime::fromQDateTime(relogio()); });
        }
        ssl_ = std::move(s);
    }
    return *ssl_;
}

ParametrosDps ProvedorNacional::parametros(const ConfiguracaoNFSe& cfg) const
{
    // The clock is read at every call, so preparing the same RPS twice can give documents with
    // different times.
    return ParametrosDps{cfg.producao, opcoes_.relogio ? opcoes_.relogio() : QDateTime::currentDateTime(), opcoes_.versaoAplicativo};
}

// The choice is made file by file: a station folder holding only the DPS schema still takes the
// event schema from the installation. The fallback path is returned unchecked; assinarValidado
// tests that it exists.
QString ProvedorNacional::schema(const ConfiguracaoNFSe& cfg, const QString& arquivo) const
{
    // The station's schema folder when it holds the national set, else the installation's.
    if (!cfg.pastaSchemas.isEmpty() && QFileInfo::exists(QDir(cfg.pastaSchemas).filePath(arquivo)))
        return QDir(cfg.pastaSchemas).filePath(arquivo);
    return QDir(opcoes_.pastaSchemas).filePath(arquivo);
}

QByteArray ProvedorNacional::assinarValidado(const ConfiguracaoNFSe& cfg, const QByteArray& xml, const QString& doc, const QString& inf,
                                             const QString& arquivoSchema)
{
    TDFeSSL& s = ssl(cfg);
    // Signing comes before validation so that the schema check covers the signature as well. The
    // bytes returned are the ones signed, and altering them afterwards would break the signature.
    const QByteArray assinado = s.Assinar(AnsiString(xml), doc, inf).bytes();
    QString erro;
    const QString xsd = schema(cfg, arquivoSchema);
    // A missing schema stops the operation; a document is never returned unvalidated.
    if (!QFileInfo::exists(xsd)) throw ::Exception(QStringLiteral("Schema da NFS-e nacional não encontrado: \"%1\".").arg(xsd));
    if (!s.Validar(AnsiString(assinado), xsd, erro))
        throw ::Exception(QStringLiteral("Documento da NFS-e inválido no schema %1: %2").arg(arquivoSchema, erro));
    return assinado;
}

// Performs one exchange and returns status and body without judging them, which is left to the
// callers. Queries pass an empty body.
ProvedorNacional::RespostaHttp ProvedorNacional::chamar(const ConfiguracaoNFSe& cfg, const QString& url, const QByteArray& json)
{
    TDFeSSL& s = ssl(cfg);
    AnsiString corpo(json);
    // The service's last path segment names the pair of files in the logs folder.
    QString servico = QUrl(url).path().section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    // The segment becomes part of a file name, so other characters are replaced: "a.b" gives
    // "a_b". An address ending in "/eventos" logs under "eventos", and a query by key logs under
    // the key itself.
    servico.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    if (servico.isEmpty()) servico = QStringLiteral("nfse");
    // Logged before sending, so the request is on record even if Enviar throws and no reply file
    // is written.
    RegistrarLogNFSe(cfg, servico + QStringLiteral("-env.json"), json);
    RespostaHttp r;
    r.corpo = s.Enviar(corpo, url, QString(), QStringLiteral("application/json"), QString(), false).bytes();
    r.status = s.HTTPResultCode();
    RegistrarLogNFSe(cfg, servico + QStringLiteral("-ret.json"), r.corpo);
    return r;
}

// Needs only the RPS data, with no certificate, clock or network, so the Id can be worked out
// again to ask ConsultarDocumento about a DPS whose reply was lost.
QString ProvedorNacional::IdDocumento(const ConfiguracaoNFSe&, const DocumentoRps& rps) { return IdDps(rps.dados); }

QByteArray ProvedorNacional::Preparar(const ConfiguracaoNFSe& cfg, const DocumentoRps& rps)
{
    return assinarValidado(cfg, EscreverDps(rps.dados, parametros(cfg)), QStringLiteral("DPS"), QStringLiteral("infDPS"),
                           QStringLiteral("DPS_v1.00.xsd"));
}

// Ends in one of three ways: authorised, refused with reasons, or an exception when the outcome is
// not known. Callers must not read the exception as a refusal.
RespostaNFSe ProvedorNacional::Transmitir(const ConfiguracaoNFSe& cfg, const QByteArray& assinado)
{
    const EnderecosNacional e = LerEnderecosNacional(opcoes_.tabela, cfg.producao);
    QJsonObject pedido{{QStringLiteral("dpsXmlGZipB64"), CompactarNacional(assinado)}};
    const RespostaHttp h = chamar(cfg, e.recepcao, QJsonDocument(pedido).toJson(QJsonDocument::Compact));
    const QJsonObject o = objetoJson(h.corpo);
    RespostaNFSe r;
    if (h.status == 200 || h.status == 201) {
        r.xml = DescompactarNacional(campoJson(o, "nfseXmlGZipB64"));
        const NFSeLida n = LerNFSe(r.xml);
        r.chave = campoJson(o, "chaveAcesso");
        // The key in the JSON is preferred, with the one inside the NFS-e as fallback. If neither
        // is there, even a 200 or 201 is thrown as unexpected, since an authorised invoice without
        // a key could not be consulted or cancelled.
        if (r.chave.isEmpty()) r.chave = n.chave;
        r.numero = n.numero;
        r.idDocumento = n.idDps;
        if (r.chave.isEmpty()) falhaNacional(h.status, h.corpo);
        r.situacao = RespostaNFSe::Situacao::Autorizada;
        return r;
    }
    // A refusal is a client error with the service's reasons; anything else may have been received.
    const QString erros = errosNacional(o);
    // Both conditions are needed: a 400 with an HTML page has no reasons, and a 500 with reasons
    // is still a server failure, so both fall through to the exception.
    if (h.status >= 400 && h.status < 500 && !erros.isEmpty()) {
        r.situacao = RespostaNFSe::Situacao::Recusada;
        r.mensagem = erros;
        return r;
    }
    falhaNacional(h.status, h.corpo);
}

RespostaNFSe ProvedorNacional::ConsultarDocumento(const ConfiguracaoNFSe& cfg, const QString& id)
{
    const EnderecosNacional e = LerEnderecosNacional(opcoes_.tabela, cfg.producao);
    const RespostaHttp h = chamar(cfg, juntarUrl(e.consultaDps, id), QByteArray());
    RespostaNFSe r;
    // Not found is an ordinary answer, returned with no key and without being marked authorised;
    // other statuses than 200 throw.
    if (h.status == 404) return r;
    if (h.status != 200) falhaNacional(h.status, h.corpo);
    // Only the key is filled in here; the XML and the number are obtained by passing that key to
    // ConsultarChave.
    r.chave = campoJson(objetoJson(h.corpo), "chaveAcesso");
    if (r.chave.isEmpty()) falhaNacional(h.status, h.corpo);
    r.situacao = RespostaNFSe::Situacao::Autorizada;
    return r;
}

RespostaNFSe ProvedorNacional::ConsultarChave(const ConfiguracaoNFSe& cfg, const QString& chave)
{
    const EnderecosNacional e = LerEnderecosNacional(opcoes_.tabela, cfg.producao);
    const RespostaHttp h = chamar(cfg, juntarUrl(e.consulta, chave), QByteArray());
    RespostaNFSe r;
    if (h.status == 404) return r;
    if (h.status != 200) falhaNacional(h.status, h.corpo);
    r.xml = DescompactarNacional(campoJson(objetoJson(h.corpo), "nfseXmlGZipB64"));
    const NFSeLida n = LerNFSe(r.xml);
    // The key asked for stands in when the XML yields none, so an authorised result carries a key
    // either way.
    r.chave = n.chave.isEmpty() ? chave : n.chave;
    r.numero = n.numero;
    r.idDocumento = n.idDps;
    r.situacao = RespostaNFSe::Situacao::Autorizada;
    return r;
}

QString ProvedorNacional::IdCancelamento(const ConfiguracaoNFSe&, const QString& chave) { return IdPedidoCancelamento(chave); }

QByteArray ProvedorNacional::PrepararCancelamento(const ConfiguracaoNFSe& cfg, const DocumentoRps& rps, const QString& chave,
                                                  const QString& codigo)
{
    // Same path as Preparar, with the event's own root, signed element and schema.
    return assinarValidado(cfg, EscreverPedidoCancelamento(rps.dados, chave, codigo, parametros(cfg)), QStringLiteral("pedRegEvento"),
                           QStringLiteral("infPedReg"), QStringLiteral("pedRegEvento_v1.00.xsd"));
}

RespostaNFSe ProvedorNacional::TransmitirCancelamento(const ConfiguracaoNFSe& cfg, const QString& chave, const QByteArray& assinado)
{
    const EnderecosNacional e = LerEnderecosNacional(opcoes_.tabela, cfg.producao);
    QJsonObject pedido{{QStringLiteral("pedidoRegistroEventoXmlGZipB64"), CompactarNacional(assinado)}};
    const RespostaHttp h = chamar(cfg, juntarUrl(e.consulta, chave + QStringLiteral("/eventos")),
                                  QJsonDocument(pedido).toJson(QJsonDocument::Compact));
    const QJsonObject o = objetoJson(h.corpo);
    RespostaNFSe r;
    // Set before the status is looked at, so a refusal also tells which NFS-e it concerns.
    r.chave = chave;
    if (h.status == 200 || h.status == 201) {
        r.xml = DescompactarNacional(campoJson(o, "eventoXmlGZipB64"));
        // For cancellations idDocumento holds the NFS-e key read from the event, not a DPS Id,
        // which lets a caller compare it with chave.
        r.idDocumento = ChaveDoEvento(r.xml);
        r.situacao = RespostaNFSe::Situacao::Autorizada;
        return r;
    }
    const QString erros = errosNacional(o);
    if (h.status >= 400 && h.status < 500 && !erros.isEmpty()) {
        r.situacao = RespostaNFSe::Situacao::Recusada;
        r.mensagem = erros;
        return r;
    }
    falhaNacional(h.status, h.corpo);
}

RespostaNFSe ProvedorNacional::ConsultarCancelamento(const ConfiguracaoNFSe& cfg, const QString& chave)
{
    const EnderecosNacional e = LerEnderecosNacional(opcoes_.tabela, cfg.producao);
    // The path names event type 101101 and request number 1, the same pair that
    // IdPedidoCancelamento writes as 101101 and 001.
    const RespostaHttp h = chamar(cfg, juntarUrl(e.consulta, chave + QStringLiteral("/eventos/101101/1")), QByteArray());
    RespostaNFSe r;
    r.chave = chave;
    // No such event: the key is returned, but the result is not marked authorised.
    if (h.status == 404) return r;
    if (h.status != 200) falhaNacional(h.status, h.corpo);
    r.xml = DescompactarNacional(campoJson(objetoJson(h.corpo), "eventoXmlGZipB64"));
    r.idDocumento = ChaveDoEvento(r.xml);
    r.situacao = RespostaNFSe::Situacao::Autorizada;
    return r;
}

void RegistrarPadraoNacional(OpcoesNacional opcoes)
{
    const fiscalconfig::InstalacaoFiscal inst = fiscalconfig::InstalacaoFiscal::Ler();
    // Installation values fill only what the caller left empty.
    if (opcoes.tabela.isEmpty()) opcoes.tabela = QDir(inst.pastaEndpoints).filePath(kTabelaNacional);
    if (opcoes.arquivoCA.isEmpty()) opcoes.arquivoCA = inst.arquivoCA;
    // The national set beside the installation's NF-e set.
    if (opcoes.pastaSchemas.isEmpty())
        opcoes.pastaSchemas = QFileInfo(inst.pastaSchemas).dir().filePath(QStringLiteral("nfse-nacional-v1.00"));
    if (opcoes.versaoAplicativo.isEmpty()) opcoes.versaoAplicativo = inst.nomeVersao.left(20);
    // Without a table nothing is registered and no error is raised, unlike LerEnderecosNacional,
    // which throws when an operation needs the addresses.
    if (!QFileInfo::exists(opcoes.tabela)) return;
    QSettings ini(opcoes.tabela, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Municipios"));
    for (const QString& municipio : ini.childKeys()) {
        // Entries whose value is not "Nacional", ignoring case and surrounding spaces, are
        // skipped.
        if (ini.value(municipio).toString().trimmed().compare(QStringLiteral("Nacional"), Qt::CaseInsensitive) != 0) continue;
        // The completed options are captured by value because the factory runs after this function
        // has returned. Each provider it makes has its own connection.
        RegistrarProvedorNFSe(municipio, [opcoes] { return std::make_unique<ProvedorNacional>(opcoes); });
    }
}

}  // namespace nfse::nacional
