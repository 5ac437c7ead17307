#pragma once
// The public CNPJ look-up over its REST service: an HTTPS GET of the base address (a setting)
// followed by "v1/cnpj/" and the 14 digits, a 10-second limit for the whole exchange, the answer
// read as JSON. The values are kept as the registries take them: upper case, trimmed, without double
// quotes and commas; the CEP without its dot. An answer that names another CNPJ is refused. Every
// failure is told through the interlocutor the caller hands.

#include "platform/interlocutor.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace registries {

struct DadosCNPJ {
    QString tipo, abertura, nome, fantasia, logradouro, numero, complemento, bairro, municipio, uf, cep, situacao, email,
        telefone;
    QString cnpj;  // as the answer names it, when it does (empty: it names none)
    // The customer registry's columns filled from it (nome, fantasia, endereco, numero, complemento,
    // bairro, cep, telefone, email) and the state's and city's shown texts (uf, municipio).
    QVariantMap Campos() const;
};

// The answer's fields by the value rule; nothing when the text is not a JSON object.
std::optional<DadosCNPJ> LerRespostaCNPJ(const QByteArray& corpo);

// The settings group and keys: the service's base address and the CA bundle its certificate is
// checked against (empty: the system's); "SegundosLimite" the exchange's limit (10).
inline const QString kGrupoConsultaCNPJ = QStringLiteral("ConsultaCNPJ");
inline const QString kChaveEnderecoCNPJ = QStringLiteral("Endereco");
inline const QString kChaveCACNPJ = QStringLiteral("ArquivoCA");

// The query with its messages: the data when found.
std::optional<DadosCNPJ> ConsultarCNPJ(const QString& cnpj, platform::Interlocutor& quem = platform::caixas());

}  // namespace registries
