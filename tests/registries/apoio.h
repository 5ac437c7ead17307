#pragma once
// What the registry tests share: the test database's connection, the scripted message boxes, this
// station's number and a stand-in for the shell's services that answers from the test.

#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "registries/servicos_shell.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace apoio {

class ShellTeste : public registries::ServicosShell {
public:
    bool gerente = false;
    int perguntasGerente = 0;
    QString usuario;
    QString legendaMecanico;
    std::deque<std::optional<QVariantMap>> escolhas;  // answers of the look-up dialog
    QStringList chamadas;
    registries::DefinicaoPesquisa pesquisa;  // the last look-up asked for
    bool VerificaUsuarioGerente() override { ++perguntasGerente; return gerente; }
    QString UsuarioAtual() override { return usuario; }
    QString LegendaMenuMecanico() override { return legendaMecanico; }
    std::optional<QVariantMap> Pesquisar(const registries::DefinicaoPesquisa& d) override
    {
        chamadas << QStringLiteral("Pesquisar:") + d.tabela;
        pesquisa = d;
        if (escolhas.empty()) return std::nullopt;
        auto r = escolhas.front();
        escolhas.pop_front();
        return r;
    }
    void ReimprimirVenda(int numero) override { chamadas << QStringLiteral("Reimprimir:%1").arg(numero); }
    QString webcam;  // the JPEG the webcam dialog would hand back
    QString WebCam(const QString& aux) override
    {
        chamadas << QStringLiteral("WebCam:") + aux;
        return webcam;
    }
    std::optional<QVariantMap> publica;  // the fields the CNPJ dialog would hand back
    std::optional<QVariantMap> ConsultaPublica(bool empresa, const QString& documento) override
    {
        chamadas << QStringLiteral("ConsultaPublica:%1:%2").arg(empresa).arg(documento);
        return publica;
    }
};

// The database of the program (one connection for the test program), opened once.
QSqlDatabase banco();
// A second connection to the same database (another station).
QSqlDatabase outroBanco();

// What an interlocutor was told and asked, kind and text, in order.
using Falas = std::vector<std::pair<platform::Interlocutor::Tipo, QString>>;
Falas falas(const platform::InterlocutorRoteiro& quem);

// Every test: fresh scripted boxes, station 3, the stand-in shell.
class Base : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QSqlDatabase db() { return banco(); }
    // The texts of the boxes shown since the last call, and clear.
    QStringList mensagens();
    int conta(const QString& sql);
    QVariant valor(const QString& sql);
    void sql(const QString& texto);

    std::unique_ptr<platform::ScriptedMessageBox> caixas;
    std::unique_ptr<ShellTeste> shell;
};

}  // namespace apoio
