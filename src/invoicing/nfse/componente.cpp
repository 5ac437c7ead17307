/*
 * Turns invoices into RPS documents and carries them to the municipality's service, the printer or
 * a PDF. Documents enter the component's list through GerarNFSe or LoadFromFile; sending takes the
 * whole list, while cancelling and printing take its first entry. The provider comes from a
 * process-wide registry guarded by a mutex and is looked up once per component, when first needed.
 * Failures are thrown as Exception with a text fit for the user, except in the log, which stays
 * silent.
 */
#include "invoicing/nfse/componente.h"

#include "invoicing/nfse/impressao_rps.h"
#include "platform/gravacao_inteira.h"
#include "platform/exception.h"
#include "platform/report/pintor.h"
#include "platform/report/saida.h"
#include "platform/segredos.h"
#include "shell/funcoes_sql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace nfse {

namespace {

// Built on first use, as is the map below, so a registration made while other static objects are
// still being constructed finds it ready.
QMutex& travaProvedores()
{
    static QMutex m;
    return m;
}

// Touch this map only while holding travaProvedores.
QMap<QString, FabricaProvedorNFSe>& provedores()
{
    static QMap<QString, FabricaProvedorNFSe> p;
    return p;
}

// A column the table lacks reads as empty text, the same as one left blank.
QString colunaNFSe(const QSqlRecord& linha, const char* nome)
{
    const int i = linha.indexOf(QString::fromLatin1(nome));
    return i < 0 ? QString() : linha.value(i).toString().trimmed();
}

CabecalhoRps cabecalhoRps(const ConfiguracaoNFSe& c) { return {c.nomePrefeitura, c.logoPrefeitura, c.logoPrestador}; }

}  // namespace

QString ConfiguracaoNFSe::SenhaRevelada() const { return platform::Segredos::revelar(senhaCertificado); }

ConfiguracaoNFSe LerConfiguracaoNFSe(QSqlDatabase db, int estacao)
{
    ConfiguracaoNFSe c;
    c.estacao = estacao;
    QSqlQuery q(db);
    // A station may have rows for several stores; the order with LIMIT 1 makes the choice the same
    // on each read.
    funcoes::Executa(q, QStringLiteral("SELECT * FROM parametros_nota WHERE estacao = :wE ORDER BY loja LIMIT 1"),
                     {{QStringLiteral(":wE"), estacao}});
    // Without a row the defaults stand, with the caller's station.
    if (!q.next()) return c;
    return ConfiguracaoNFSeDaLinha(q.record(), estacao);
}

ConfiguracaoNFSe ConfiguracaoNFSeDaLinha(const QSqlRecord& linha, int estacao)
{
    ConfiguracaoNFSe c;
    c.estacao = estacao;
    if (linha.isEmpty()) return c;
    c.producao = colunaNFSe(linha, "nfse_webservice_ambiente").toInt() == 0;
    c.numeroSerieCertificado = colunaNFSe(linha, "nfse_numero_serie_certificado");
    c.senhaCertificado = colunaNFSe(linha, "nfse_senha_certificado");
    // no certificate of its own: the company's (the NF-e's), with its password
    if (c.numeroSerieCertificado.isEmpty()) {
        c.numeroSerieCertificado = colunaNFSe(linha, "certificado_numserie");
        // Serial and password change together, even when nfse_senha_certificado is filled, so a
        // password never goes with another certificate's serial.
        c.senhaCertificado = colunaNFSe(linha, "certificado_senha");
    }
    c.pastaDocumentos = QDir::fromNativeSeparators(colunaNFSe(linha, "nfse_pathnfse"));
    c.pastaSchemas = QDir::fromNativeSeparators(colunaNFSe(linha, "nfse_pathschema"));
    c.codigoMunicipio = colunaNFSe(linha, "emitente_cod_cidade");
    c.pastaLogs = QDir::fromNativeSeparators(colunaNFSe(linha, "nfse_pathsalvar"));
    c.nomePrefeitura = colunaNFSe(linha, "nfse_nome_prefeitura");
    c.logoPrefeitura = QDir::fromNativeSeparators(colunaNFSe(linha, "nfse_logoprefeitura"));
    c.logoPrestador = QDir::fromNativeSeparators(colunaNFSe(linha, "nfse_logomarca"));
    return c;
}

void RegistrarLogNFSe(const ConfiguracaoNFSe& cfg, const QString& nome, const QByteArray& conteudo)
{
    // A blank folder would otherwise resolve to the program's current directory.
    if (cfg.pastaLogs.trimmed().isEmpty() || !QDir().mkpath(cfg.pastaLogs)) return;
    // The time goes down to seconds only; the differing names, such as 12-env-lot.xml and
    // 12-rec.txt, keep a request and its answer apart when both fall in the same second.
    QFile f(QDir(cfg.pastaLogs).filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                                         QLatin1Char('-') + nome));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(conteudo);
}

void RegistrarProvedorNFSe(const QString& municipio, FabricaProvedorNFSe fabrica)
{
    QMutexLocker l(&travaProvedores());
    // Registering a municipality again replaces its earlier factory. The code is trimmed here and
    // in the lookup, so both sides agree on the key.
    if (fabrica)
        provedores().insert(municipio.trimmed(), std::move(fabrica));
    else
        provedores().remove(municipio.trimmed());
}

std::unique_ptr<ProvedorNFSe> ProvedorDoMunicipio(const QString& municipio)
{
    FabricaProvedorNFSe f;
    {
        QMutexLocker l(&travaProvedores());
        // The municipality's own factory wins over "*". It is copied out under the lock and called
        // after the lock is released, so a factory may take its time or use the registry itself
        // without blocking on this mutex.
        f = provedores().value(municipio.trimmed());
        if (!f) f = provedores().value(QStringLiteral("*"));
    }
    return f ? f() : nullptr;
}

QString MensagemSemProvedor()
{
    return QStringLiteral("Nenhum provedor de NFS-e para o município do emitente nesta versão: a nota não "
                          "pode ser enviada ou cancelada na prefeitura por este sistema.");
}

TNFSeComponente::TNFSeComponente(ConfiguracaoNFSe cfg) : cfg_(std::move(cfg)) {}

// The outcome is remembered even when no provider was found. A codigoMunicipio changed through
// Configuracoes() after the first call therefore starts no new lookup; DefinirProvedor also counts
// as the lookup done.
bool TNFSeComponente::TemProvedor()
{
    if (!provedorBuscado_) {
        provedor_ = ProvedorDoMunicipio(cfg_.codigoMunicipio);
        provedorBuscado_ = true;
    }
    return provedor_ != nullptr;
}

// The component keeps ownership: the pointer is good only until the provider is replaced or the
// component destroyed.
ProvedorNFSeChave* TNFSeComponente::ProvedorPorChave()
{
    return TemProvedor() ? dynamic_cast<ProvedorNFSeChave*>(provedor_.get()) : nullptr;
}

// Reached when a keyed provider is used through the batch interface; callers avoid it by asking
// ProvedorPorChave first.
QString ProvedorNFSeChave::Enviar(const ConfiguracaoNFSe&, int, const QByteArray&)
{
    throw ::Exception(QStringLiteral("Este provedor de NFS-e não recebe lotes de RPS."));
}

void ProvedorNFSeChave::Cancelar(const ConfiguracaoNFSe&, const DocumentoRps&, const QString&)
{
    throw ::Exception(QStringLiteral("Este provedor de NFS-e cancela por evento da chave de acesso."));
}

ProvedorNFSe& TNFSeComponente::provedor()
{
    if (!TemProvedor()) throw ::Exception(MensagemSemProvedor());
    return *provedor_;
}

QString TNFSeComponente::ArquivoDaNota(const QString& nomeArquivo) const
{
    const QString nome = QDir::fromNativeSeparators(nomeArquivo.trimmed());
    // The empty result tells the caller that the row has no document; joining an empty name would
    // give the folder itself.
    if (nome.isEmpty()) return QString();
    // Only the file's own name: a row never points outside the documents folder.
    return QDir(cfg_.pastaDocumentos).filePath(QFileInfo(nome).fileName());
}

void TNFSeComponente::LoadFromFile(const QString& arquivo)
{
    QFile f(arquivo);
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw ::Exception(QStringLiteral("Não foi possível ler o documento RPS \"%1\".").arg(arquivo));
    DocumentoRps d;
    d.nomeArq = QFileInfo(arquivo).absoluteFilePath();
    d.xml = f.readAll();
    // The parse comes before the push, so a file that is not an RPS leaves the list as it was. The
    // bytes read are kept beside the parsed data, and Enviar sends those bytes rather than a
    // rewritten document.
    d.dados = LerRpsXml(d.xml);
    docs_.push_back(std::move(d));
}

// The invoice is read and checked before anything is written, and it joins the list only once its
// file is complete. A throw at any step therefore leaves the list unchanged.
QString TNFSeComponente::GerarNFSe(QSqlDatabase db, int numero)
{
    if (cfg_.pastaDocumentos.isEmpty())
        throw ::Exception(QStringLiteral("A pasta das NFS-e não está configurada nos Parametros Gerais."));
    DocumentoRps d;
    d.dados = LerDadosRps(db, numero, cfg_.estacao);
    if (const QString conflito = ConflitoOptanteSimples(d.dados.prestador); !conflito.isEmpty()) throw ::Exception(conflito);
    if (d.dados.itens.empty()) throw ::Exception(QStringLiteral("A nota de serviço %1 não tem serviços.").arg(numero));
    d.xml = EscreverRpsXml(d.dados);
    if (!QDir().mkpath(cfg_.pastaDocumentos))
        throw ::Exception(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(cfg_.pastaDocumentos));
    d.nomeArq = QFileInfo(QDir(cfg_.pastaDocumentos).filePath(NomeArquivoRps(d.dados))).absoluteFilePath();
    if (!platform::GravarInteiro(d.nomeArq, d.xml))
        throw ::Exception(QStringLiteral("Não foi possível gravar o documento RPS \"%1\".").arg(d.nomeArq));
    docs_.push_back(d);
    return d.nomeArq;
}

void TNFSeComponente::Enviar(int numeroLote, bool imprimir)
{
    // Cleared before any check, so that after an exception a filled Protocolo() can only come from
    // this call. TransmitirNotaServico relies on that to tell a failed sending from a failed
    // print.
    protocolo_.clear();
    if (docs_.empty()) throw ::Exception(QStringLiteral("Nenhum documento RPS carregado."));
    ProvedorNFSe& p = provedor();
    std::vector<QByteArray> xmls;
    for (const DocumentoRps& d : docs_) xmls.push_back(d.xml);
    const QByteArray lote = EscreverLoteRps(numeroLote, xmls);
    // Logged before the call, so the request is on record even when the provider throws.
    RegistrarLogNFSe(cfg_, QStringLiteral("%1-env-lot.xml").arg(numeroLote), lote);
    protocolo_ = p.Enviar(cfg_, numeroLote, lote).trimmed();
    RegistrarLogNFSe(cfg_, QStringLiteral("%1-rec.txt").arg(numeroLote), protocolo_.toUtf8());
    // The protocol is already stored, so an exception from the print does not lose it.
    if (imprimir && !protocolo_.isEmpty()) Imprimir();
}

void TNFSeComponente::CancelarNFSe(const QString& codigo)
{
    if (docs_.empty()) throw ::Exception(QStringLiteral("Nenhum documento RPS carregado."));
    provedor().Cancelar(cfg_, docs_.front(), codigo);
}

void TNFSeComponente::Imprimir()
{
    if (docs_.empty()) throw ::Exception(QStringLiteral("Nenhum documento RPS carregado."));
    std::unique_ptr<report::Relatorio> r = RelatorioRps(docs_.front().dados, cabecalhoRps(cfg_));
    report::ConfiguracaoSaida cfg;
    // The title is copied before the run so that the print job carries the report's own.
    cfg.trabalho.titulo = r->titulo;
    const report::ResultadoSaida s = report::executar(*r, cfg);
    if (!s.erro.isEmpty()) throw ::Exception(s.erro);
}

QString TNFSeComponente::ImprimirPDF()
{
    if (docs_.empty()) throw ::Exception(QStringLiteral("Nenhum documento RPS carregado."));
    const DocumentoRps& d = docs_.front();
    std::unique_ptr<report::Relatorio> r = RelatorioRps(d.dados, cabecalhoRps(cfg_));
    const report::Documento doc = report::gerar(*r);
    const QFileInfo xml(d.nomeArq);
    // completeBaseName drops only the last suffix: 12.rps.xml gives 12.rps.pdf in the same folder.
    const QString pdf = xml.absoluteDir().filePath(xml.completeBaseName() + QStringLiteral(".pdf"));
    QString erro;
    if (!report::exportarPdf(doc, pdf, &erro)) throw ::Exception(erro.isEmpty() ? QStringLiteral("PDF não gravado.") : erro);
    return pdf;
}

}  // namespace nfse
