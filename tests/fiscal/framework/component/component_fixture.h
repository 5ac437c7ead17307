#pragma once
// A fiscal component of the tests: its folders in a temporary directory and its endpoint table read
// from the fixture INI with every address on the local stand-in server.

#include "fiscal/framework/component/dfe.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace comptest {

inline QString fonte(const QString &relativo)
{
    return qEnvironmentVariable("QVR_SOURCE_DIR") + QLatin1Char('/') + relativo;
}

class TDFeTeste : public RIDOzDFe {
public:
    QString ClassName() const override { return QStringLiteral("TDFeTeste"); }
    QString GetNomeModeloDFe() override { return QStringLiteral("NFe"); }
    QString GetNameSpaceURI() override { return QStringLiteral("http://www.portalfiscal.inf.br/nfe"); }
    QString NomeServicoToNomeSchema(const QString &NomeServico) override
    {
        return NomeServico == QLatin1String("NfeAutorizacao") ? SchemaDaAutorizacao : QString();
    }
    QString SchemaDaAutorizacao;
};

// The fixture table with "{base}" replaced, written into dir; returns its path.
inline QString tabelaDeTeste(const QTemporaryDir &dir, const QString &base)
{
    QFile origem(fonte(QStringLiteral("tests/fiscal/framework/component/servicos_teste.ini")));
    EXPECT_TRUE(origem.open(QIODevice::ReadOnly));
    QString texto = QString::fromUtf8(origem.readAll());
    texto.replace(QStringLiteral("{base}"), base);
    const QString caminho = dir.filePath(QStringLiteral("servicos.ini"));
    QFile destino(caminho);
    EXPECT_TRUE(destino.open(QIODevice::WriteOnly));
    destino.write(texto.toUtf8());
    return caminho;
}

// A component whose saved files and schemas go to the temporary folder.
inline void prepararComponente(RIDOzDFe &c, const QTemporaryDir &dir)
{
    c.Configuracoes().Arquivos().SetPathSalvar(dir.filePath(QStringLiteral("Docs")));
    c.Configuracoes().Arquivos().SetPathSchemas(dir.filePath(QStringLiteral("Schemas")));
    QDir().mkpath(dir.filePath(QStringLiteral("Schemas")));
}

} // namespace comptest
