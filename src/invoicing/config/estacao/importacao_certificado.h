#pragma once
// "Importar certificado": a PKCS#12 file and its password checked (it opens, it holds its private
// key, it belongs to the company's CNPJ, it has not expired) and copied, readable by its owner only,
// into the certificate store's folder; the serial number and the password then go into the row.

#include <QDate>
#include <QString>

namespace fiscalconfig {

struct CertificadoImportado {
    QString erro;  // empty when imported
    QString numeroSerie, arquivo, cnpj, razaoSocial;
    QDate validade;
};

// `cnpj`: the emitter's (any punctuation; empty: not compared). `pastaStore`: the store's folder
// (default: the current user's "My" store).
CertificadoImportado ImportarCertificado(const QString& arquivo, const QString& senha, const QString& cnpj,
                                         const QDate& hoje, const QString& pastaStore = QString());

}  // namespace fiscalconfig
