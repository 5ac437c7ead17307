/*
 * Looks once a second for a command file and hands the outcome to a callback. The timer calls
 * Olhar, which runs Verificar; that checks the command file, keeps its last line, deletes it and
 * puts the named file through the same checks. The result travels in a ComandoNFe holding either
 * the file to import or the reason for refusal.
 */
#include "invoicing/nfe/monitor_comandos.h"

#include "shell/funcoes_sql.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace nfedesk {

MonitorComandos::MonitorComandos(QString pastaDados, std::function<void(const QString&)> registrar)
    : m_pastaDados(std::move(pastaDados)), m_registrar(std::move(registrar))
{
    if (!m_registrar)
        m_registrar = [](const QString& t) { qWarning().noquote() << t; };
}

QString MonitorComandos::Pasta() const
{
    return QDir(m_pastaDados).filePath(QStringLiteral("comandos"));
}

QString MonitorComandos::Arquivo() const
{
    return QDir(Pasta()).filePath(QStringLiteral("transmitir.txt"));
}

// Returns the first problem found. lstat describes the path itself, so a link is reported as one
// instead of being judged by its target.
QString MonitorComandos::ProblemaDoArquivo(const QString& caminho)
{
    struct stat st {};
    const QByteArray nativo = QFile::encodeName(caminho);
    if (::lstat(nativo.constData(), &st) != 0)
        return QStringLiteral("arquivo inexistente");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("é um link");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("não é um arquivo comum");
    if (st.st_nlink != 1)
        return QStringLiteral("tem outros nomes (link)");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("pertence a outro usuário");
    // Mode 0644 passes, while 0664 is refused for its group write bit.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("outros usuários podem alterá-lo");
    return QString();
}

ComandoNFe MonitorComandos::Verificar()
{
    ComandoNFe c;
    const QString pasta = Pasta();
    if (!QDir().mkpath(pasta))
        return c;
    ::chmod(QFile::encodeName(pasta).constData(), 0700);
    const QString arquivo = Arquivo();
    struct stat st {};
    // lstat also succeeds on a link whose target is gone, so such a command file is refused and
    // removed instead of passing for absent.
    if (::lstat(QFile::encodeName(arquivo).constData(), &st) != 0)
        return c;
    // Set before the checks, so that a refused command reaches the callback too.
    c.havia = true;
    c.recusa = ProblemaDoArquivo(arquivo);
    QString ultima;
    if (c.recusa.isEmpty()) {
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly)) {
            // Each line replaces the one before, leaving the last. A final line break adds no
            // line, but a blank last line leaves nothing after trimming and the command is
            // refused.
            while (!f.atEnd())
                ultima = QString::fromUtf8(f.readLine());
        } else {
            c.recusa = f.errorString();
        }
    }
    // the command is taken once, whatever came of it
    QFile::remove(arquivo);
    if (c.recusa.isEmpty()) {
        ultima = ultima.trimmed();
        if (ultima.isEmpty())
            c.recusa = QStringLiteral("nenhum arquivo indicado");
        else {
            // A relative name is taken from the command folder and not from the working directory;
            // an absolute one stands as given.
            const QString nomeado = QFileInfo(QDir(pasta), ultima).absoluteFilePath();
            const QString problema = ProblemaDoArquivo(nomeado);
            if (problema.isEmpty())
                c.arquivo = nomeado;
            else
                c.recusa = nomeado + QStringLiteral(": ") + problema;
        }
    }
    if (c.recusa.isEmpty())
        m_registrar(QStringLiteral("Arquivo de comandos %1: importando %2").arg(arquivo, c.arquivo));
    else
        m_registrar(QStringLiteral("Arquivo de comandos %1 recusado: %2").arg(arquivo, c.recusa));
    return c;
}

TimerMonitorNFe::TimerMonitorNFe(MonitorComandos monitor, std::function<void(const ComandoNFe&)> aoReceber)
    : m_monitor(std::move(monitor)), m_aoReceber(std::move(aoReceber))
{
    m_timer.setInterval(1000);
    // The lambda holds `this`, so the object must stay at its address; the QTimer member already
    // makes the class impossible to copy.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Olhar(); });
}

void TimerMonitorNFe::Ligar()
{
    m_ligado = true;
    if (!m_timer.isActive())
        m_timer.start();
}

void TimerMonitorNFe::Olhar()
{
    m_timer.stop();
    try {
        const ComandoNFe c = m_monitor.Verificar();
        if (c.havia && m_aoReceber)
            m_aoReceber(c);
    } catch (const std::exception& e) {
        // told as an error, and the monitor goes on
        interlocutor().erro(funcoes::MensagemErroUsuario(e));
    }
    // Olhar may be called without Ligar, and such a look must not start the timer.
    if (m_ligado)
        m_timer.start();
}

}  // namespace nfedesk
