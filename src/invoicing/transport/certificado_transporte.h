#pragma once
// The certificate of the CT-e status check: a station whose parameter row holds no certificate
// serial picks one once (the station's own picker), stored in the row when the user has the right
// to change the parameters, the change logged, and set on the desk's CT-e component.

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace transportdesk {

class GerenciaTransporte;

inline const QString kCertificadoAlterado = QStringLiteral("Numero do Certificado Foi Alterado nos Parametros!");
inline const QString kCertificadoSemDireito =
    QStringLiteral("Você não tem permissão para alterar os parâmetros: o certificado não foi gravado. Peça a quem tem "
                   "acesso aos Parâmetros Gerais para escolher o certificado desta estação.");

struct CertificadoStatus {
    bool perguntado = false;  // the picker was shown
    bool alterado = false;    // the serial was stored in the parameter row
    QString serie;            // the row's serial after the call (trimmed)
    QString mensagem;         // what the window shows: the change, the refusal, or nothing
};

// The station's row ("estacao", and "loja" when given). A blank serial: `direito` first (false,
// with its message, refuses: nothing asked, nothing stored), then `escolher` (empty: cancelled,
// nothing stored), then the serial stored and `registrar` told. A serial already there: nothing
// asked. Without a parameter row: a message naming it.
CertificadoStatus CertificadoDoStatusCTe(QSqlDatabase db, int estacao, std::optional<int> loja,
                                        const std::function<QString()>& escolher,
                                        const std::function<bool(QString& mensagem)>& direito,
                                        const std::function<void(const QString&)>& registrar);

// The serial set on the desk's CT-e component (an MDF-e desk is left alone).
void DefinirCertificadoCTe(GerenciaTransporte& gerencia, const QString& serie);

// The right that changes the parameter rows: the menu entry of "Parâmetros Gerais".
inline const QString kDireitoParametros = QStringLiteral("ParmetrosGeraisNFe1");

}  // namespace transportdesk
