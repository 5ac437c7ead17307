/*
 * Reads and writes the per-user settings through a QSettings object opened anew for each call,
 * with one mutex around each access. Writers sync the file and then narrow its permissions.
 * dataDir builds on Settings::value to find the data folder, so it cannot be called with the mutex
 * held.
 */
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <memory>
#include <mutex>

namespace platform {
namespace {

// Also guards the set of file names inside open(), which must be called with this mutex locked.
std::mutex g_mutexConfiguracoes;

// Qt reports the Owner and the User bits for a file of the current user, so the comparison in
// soDoDono needs both pairs.
constexpr QFileDevice::Permissions kSoDoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                              QFileDevice::WriteUser;

// The file holds the database's default password and, until the first login, the first user's:
// readable by its owner only, as BD.ini. A file an earlier release left readable by others is
// closed the first time this process opens it, and after every write.
void soDoDono(const QString& arquivo)
{
    // QSettings can name a file that was not written yet; there is nothing to restrict then.
    if (QFileInfo::exists(arquivo) && QFileInfo(arquivo).permissions() != kSoDoDono)
        QFile::setPermissions(arquivo, kSoDoDono);
}

std::unique_ptr<QSettings> open()
{
    std::unique_ptr<QSettings> s;
    const QString dir = qEnvironmentVariable("QVR_SETTINGS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        s = std::make_unique<QSettings>(dir + QStringLiteral("/QVR.conf"), QSettings::IniFormat);
    } else {
        s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("QVR"),
                                        QStringLiteral("QVR"));
    }
    static QSet<QString> vistos;
    // Checked once per file name in the process; a file created later is handled after the write
    // that creates it.
    if (!vistos.contains(s->fileName())) {
        vistos.insert(s->fileName());
        soDoDono(s->fileName());
    }
    return s;
}

QString fullKey(const QString& group, const QString& key)
{
    // "Geral" and "PastaDados" give "Geral/PastaDados"; an empty group leaves the bare key.
    return group.isEmpty() ? key : group + u'/' + key;
}

}  // namespace

QVariant Settings::value(const QString& group, const QString& key, const QVariant& def)
{
    std::lock_guard<std::mutex> lock(g_mutexConfiguracoes);
    return open()->value(fullKey(group, key), def);
}

void Settings::setValue(const QString& group, const QString& key, const QVariant& value)
{
    std::lock_guard<std::mutex> lock(g_mutexConfiguracoes);
    auto s = open();
    s->setValue(fullKey(group, key), value);
    // Writes the file now. Otherwise the destructor would write it after the permissions were set.
    s->sync();
    soDoDono(s->fileName());
}

void Settings::remove(const QString& group, const QString& key)
{
    std::lock_guard<std::mutex> lock(g_mutexConfiguracoes);
    auto s = open();
    // With group and key both empty the name is empty, and QSettings then removes every setting.
    s->remove(fullKey(group, key));
    s->sync();
    soDoDono(s->fileName());
}

bool Settings::contains(const QString& group, const QString& key)
{
    std::lock_guard<std::mutex> lock(g_mutexConfiguracoes);
    return open()->contains(fullKey(group, key));
}

QString Settings::fileName()
{
    std::lock_guard<std::mutex> lock(g_mutexConfiguracoes);
    return open()->fileName();
}

QString dataDir()
{
    QString dir = qEnvironmentVariable("QVR_DATA_DIR");
    if (dir.isEmpty())
        dir = Settings::value(QStringLiteral("Geral"), QStringLiteral("PastaDados")).toString();
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.local/share");
        dir += QStringLiteral("/QVR");
    }
    QDir().mkpath(dir);
    // Removes doubled and trailing slashes, so callers can append "/name".
    return QDir::cleanPath(dir);
}

}  // namespace platform
