#pragma once
// The command-file monitor: another program of this computer hands an NF-e file to the system by
// naming it on the last line of "transmitir.txt" in the folder "comandos" of the data folder. The
// folder is kept private (0700); the command file and the file it names are taken only when each is
// a regular file of this user, not a link, that nobody else may write. Each look reads the file,
// deletes it whatever came of it and logs what was taken or refused. The import and the question
// to transmit are the entry form's; the timer that calls Verificar runs only while the station's
// MONITORAR_IMPORTACAO_NFE is set.

#include "platform/interlocutor.h"

#include <QString>
#include <QTimer>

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

// The monitor's timer (TimerMonitorNFe): one look a second once switched on, held off while a
// command is handled, so the questions of the import and of the transmission (modal boxes) let no
// second look in and a command is never handled twice.
class TimerMonitorNFe {
public:
    // `aoReceber`: what to do with a command file found (import, or show its refusal).
    TimerMonitorNFe(MonitorComandos monitor, std::function<void(const ComandoNFe&)> aoReceber);

    // Switches the timer on (the configuration only ever switches it on).
    void Ligar();
    bool Ligado() const { return m_ligado; }
    // One look: the timer off, the command handled, the timer on again whatever happened.
    void Olhar();
    const QTimer& Timer() const { return m_timer; }

    // Who an error of a look is told to (the program's boxes unless the caller hands another).
    void usarInterlocutor(platform::Interlocutor& i) { m_interlocutor = &i; }
    platform::Interlocutor& interlocutor() const { return *m_interlocutor; }

private:
    MonitorComandos m_monitor;
    std::function<void(const ComandoNFe&)> m_aoReceber;
    QTimer m_timer;
    bool m_ligado = false;
    platform::Interlocutor* m_interlocutor = &platform::caixas();
};

}  // namespace nfedesk
