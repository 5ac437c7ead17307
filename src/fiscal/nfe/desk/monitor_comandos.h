#pragma once
// The command-file monitor: another program of this computer hands an NF-e file to the system by
// naming it on the last line of "transmitir.txt" in the folder "comandos" of the data folder. The
// folder is kept private (0700); the command file and the file it names are taken only when each is
// a regular file of this user, not a link, that nobody else may write. Each look reads the file,
// deletes it whatever came of it and logs what was taken or refused. The import and the question
// to transmit are the entry form's; the timer that calls Verificar runs only while the station's
// MONITORAR_IMPORTACAO_NFE is set.

#include <QString>

#include <functional>

namespace nfedesk {

struct ComandoNFe {
    bool havia = false;  // a command file was there
    QString arquivo;     // the NF-e file to import (absolute), empty when refused
    QString recusa;      // why nothing is imported
};

class MonitorComandos {
public:
    // `pastaDados`: the program's data folder; `registrar`: the log (default: the warning log).
    explicit MonitorComandos(QString pastaDados, std::function<void(const QString&)> registrar = {});

    QString Pasta() const;
    QString Arquivo() const;
    // One look at the command file.
    ComandoNFe Verificar();

    // Empty when the path is a regular file of this user, no link, not writable by others; else why not.
    static QString ProblemaDoArquivo(const QString& caminho);

private:
    QString m_pastaDados;
    std::function<void(const QString&)> m_registrar;
};

}  // namespace nfedesk
