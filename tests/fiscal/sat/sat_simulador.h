#pragma once
// The SAT component wired to the simulator library in a fresh state folder.

#include "fiscal/sat/ridozsat.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace satteste {

inline const QByteArray kCodigoAtivacao = QByteArrayLiteral("codigo-secreto-42");

QString Simulador(const char *variante = "completo");

class AmbienteSimulador {
public:
    AmbienteSimulador();
    ~AmbienteSimulador();
    QString dir() const { return FDir.path(); }
    QString estadoDir() const { return FDir.path() + QStringLiteral("/sim"); }
    void knobs(const QJsonObject &k);
    QJsonObject estado() const;
    QStringList chamadas() const; // "funcao;sessao;thread"
    int contar(const QString &funcao) const;
    void liberar();
    // A started component on the simulator, files into this folder, the activation code set.
    std::unique_ptr<RIDOzSAT> componente(const char *variante = "completo");
    QByteArray codigo = kCodigoAtivacao;
    // The station's data folder (where the device's journal lives), of this environment alone.
    QString estacaoDir() const { return FDir.path() + QStringLiteral("/estacao"); }

private:
    QTemporaryDir FDir;
    QByteArray FDadosAnteriores;
};

} // namespace satteste
