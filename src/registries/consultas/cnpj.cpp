// The public CNPJ look-up.
#include "registries/consultas/cnpj.h"

#include "platform/download.h"
#include "platform/settings.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace registries {

namespace {

// A field may arrive as text or as a number. A number is written without exponent or decimals, so
// 1250 gives "1250"; a missing, null or boolean field gives an empty string.
QString valorCNPJ(const QJsonObject& o, const char* campo)
{
    const QJsonValue v = o.value(QLatin1String(campo));
    QString t = v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble(), 'f', 0) : QString();
    t = t.trimmed().toUpper();
    t.remove(QLatin1Char('"'));
    // Trimmed again because blanks that stood inside the removed quotes are now at the ends: a
    // text of quote, space, ACME, space, quote ends as "ACME".
    t = t.trimmed();
    t.remove(QLatin1Char(','));
    return t;
}

// Keeps only the digits, so that "12.345.678/0001-95" and "12345678000195" compare as equal.
QString somenteDigitosCNPJ(const QString& t)
{
    QString r;
    for (QChar c : t)
        if (c.isDigit()) r.append(c);
    return r;
}

const QString kNaoOficialCNPJ = QStringLiteral("Essa consulta não é a \"oficial\" pode ser que exista dados divergentes.");

}  // namespace

// The keys are the registry's column names, not the answer's: "endereco" is filled from
// logradouro. The fields tipo, abertura, situacao and cnpj are not handed on.
QVariantMap DadosCNPJ::Campos() const
{
    return {{QStringLiteral("nome"), nome},         {QStringLiteral("fantasia"), fantasia},
            {QStringLiteral("endereco"), logradouro}, {QStringLiteral("numero"), numero},
            {QStringLiteral("complemento"), complemento}, {QStringLiteral("bairro"), bairro},
            {QStringLiteral("cep"), cep},           {QStringLiteral("telefone"), telefone},
            {QStringLiteral("email"), email},       {QStringLiteral("uf"), uf},
            {QStringLiteral("municipio"), municipio}};
}

// Does no network access and shows no message. A JSON object that lacks fields is still accepted,
// with those fields empty, so the caller has to test nome before taking the record as found.
std::optional<DadosCNPJ> LerRespostaCNPJ(const QByteArray& corpo)
{
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(corpo.trimmed(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    DadosCNPJ d;
    d.tipo = valorCNPJ(o, "tipo");
    d.abertura = valorCNPJ(o, "abertura");
    d.nome = valorCNPJ(o, "nome");
    d.fantasia = valorCNPJ(o, "fantasia");
    d.logradouro = valorCNPJ(o, "logradouro");
    d.numero = valorCNPJ(o, "numero");
    d.complemento = valorCNPJ(o, "complemento");
    d.bairro = valorCNPJ(o, "bairro");
    d.municipio = valorCNPJ(o, "municipio");
    d.uf = valorCNPJ(o, "uf");
    // Only the dot goes; the hyphen stays: "12.345-678" becomes "12345-678".
    d.cep = valorCNPJ(o, "cep").remove(QLatin1Char('.'));
    d.situacao = valorCNPJ(o, "situacao");
    d.email = valorCNPJ(o, "email");
    d.telefone = valorCNPJ(o, "telefone");
    // Read without the value rule, and only when it is text. A numeric value leaves it empty,
    // which ConsultarCNPJ takes as an answer that names no CNPJ.
    d.cnpj = o.value(QLatin1String("cnpj")).toString().trimmed();
    return d;
}

// The checks after the request go from the transport to the content: rate limit, other failures,
// unreadable text, another company, no name. Each one returns before the next is tried, so the
// user gets one message.
std::optional<DadosCNPJ> ConsultarCNPJ(const QString& cnpj, platform::Interlocutor& quem)
{
    const QString digitos = somenteDigitosCNPJ(cnpj);
    if (digitos.isEmpty()) return std::nullopt;
    QString base = platform::Settings::value(kGrupoConsultaCNPJ, kChaveEnderecoCNPJ).toString().trimmed();
    if (base.isEmpty()) {
        quem.alerta(QStringLiteral("O endereço do serviço de consulta de CNPJ não está configurado."));
        return std::nullopt;
    }
    // The path is appended directly below, so a base set with or without its final slash gives the
    // same address.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    platform::OpcoesDownload opcoes;
    opcoes.arquivoCA = platform::Settings::value(kGrupoConsultaCNPJ, kChaveCACNPJ).toString();
    opcoes.segundosTotal = platform::Settings::value(kGrupoConsultaCNPJ, QStringLiteral("SegundosLimite"), 10).toInt();
    // The connection may use up the whole limit by itself; no shorter one is set for it.
    opcoes.segundosConexao = opcoes.segundosTotal;
    opcoes.userAgent = QStringLiteral("QVR/1.0");
    opcoes.cabecalhos = {QStringLiteral("Accept: application/json")};
    platform::ClienteDownload cliente(opcoes);
    QByteArray corpo;
    const platform::RespostaDownload r = cliente.get(base + QStringLiteral("v1/cnpj/") + digitos, &corpo);
    // Tested before the general failure so that this status gets its own explanation instead of
    // the transport's error text.
    if (r.status == 429) {
        quem.erro(QStringLiteral("Você excedeu o máximo de 3 consultas por minuto. Tente novamente mais tarde."));
        return std::nullopt;
    }
    if (!r.ok) {
        quem.erro(QStringLiteral("Ocorreu o seguinte erro ao consultar o CNPJ: \r\n") + r.erro);
        return std::nullopt;
    }
    const std::optional<DadosCNPJ> d = LerRespostaCNPJ(corpo);
    if (!d) {
        quem.erro(QStringLiteral("Ocorreu o seguinte erro ao consultar o CNPJ: \r\nA resposta do serviço não pôde ser lida."));
        return std::nullopt;
    }
    // An answer about another company (meant for another request) would fill this customer with it.
    if (!d->cnpj.isEmpty() && somenteDigitosCNPJ(d->cnpj) != digitos) {
        quem.erro(QStringLiteral("Ocorreu o seguinte erro ao consultar o CNPJ: \r\nA resposta do serviço é do CNPJ %1, não do "
                                 "consultado (%2); nada foi preenchido.")
                      .arg(d->cnpj, digitos));
        return std::nullopt;
    }
    // This is where an answer that was read but carries no company ends: the name is the field
    // that decides whether something was found.
    if (d->nome.isEmpty()) {
        quem.alerta(QStringLiteral("CNPJ não encontrado, verifique!\rEssa consulta não é a \"oficial\" pode ser que ainda os "
                                   "dados não foram sincronizados. Efetue o cadastro manualmente."));
        return std::nullopt;
    }
    quem.aviso(kNaoOficialCNPJ);
    return d;
}

}  // namespace registries
