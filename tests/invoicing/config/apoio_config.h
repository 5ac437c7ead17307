#pragma once
// The test program's connection, a private data and settings folder (the installation key lives
// there, and every secret a test stores is protected under it) and the installation's settings
// pointed at the shipped schemas and address tables.

#include "invoicing/config/configuracao.h"
#include "platform/segredos.h"
#include "support/testdb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace apoioconfig {

inline QTemporaryDir& pasta()
{
    static QTemporaryDir d;
    static const bool feito = [] {
        qputenv("QVR_DATA_DIR", d.path().toUtf8());
        qputenv("QVR_SETTINGS_DIR", (d.path() + QStringLiteral("/cfg")).toUtf8());
        return true;
    }();
    (void)feito;
    return d;
}

// A secret protected under this program's installation key: the private folder is set up first, so
// a test run alone protects it with the key the code under test reads it with.
inline QString protegido(const QString& segredo)
{
    pasta();
    return platform::Segredos::proteger(segredo);
}

inline QString fonte(const QString& relativo) { return qEnvironmentVariable("QVR_SOURCE_DIR") + QLatin1Char('/') + relativo; }

inline fiscalconfig::InstalacaoFiscal Instalacao()
{
    fiscalconfig::InstalacaoFiscal i;
    i.pastaDados = pasta().path() + QStringLiteral("/dados");
    i.pastaSchemas = fonte(QStringLiteral("data/schemas/nfe-PL_009_V4"));
    i.pastaEndpoints = fonte(QStringLiteral("data/endpoints"));
    i.nomeVersao = QStringLiteral("QVR 1.2.3.4");
    i.cnpjSoftwareHouse = QStringLiteral("11.222.333/0001-81");
    i.siteSoftwareHouse = QStringLiteral("www.qvr.example");
    i.satTesteCnpjSoftwareHouse = QStringLiteral("16.716.114/0001-72");
    i.satTesteCnpjEmitente = QStringLiteral("08.723.218/0001-86");
    i.satTesteIeEmitente = QStringLiteral(" 149.626.224.113 ");
    i.linkCompraCertificado = QStringLiteral("https://certificados.example/comprar");
    return i;
}

inline QSqlDatabase db()
{
    pasta();
    if (QSqlDatabase::contains(QStringLiteral("principal"))) return QSqlDatabase::database(QStringLiteral("principal"));
    return qvrtest::openConnection(QStringLiteral("principal"));
}

inline void sql(const QString& s)
{
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(s)) << q.lastError().text().toStdString() << " " << s.toStdString();
}

inline QVariant valor(const QString& s)
{
    QSqlQuery q(db());
    EXPECT_TRUE(q.exec(s)) << q.lastError().text().toStdString() << " " << s.toStdString();
    return q.next() ? q.value(0) : QVariant();
}

}  // namespace apoioconfig
