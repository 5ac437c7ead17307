#include "platform/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <memory>
#include <mutex>

namespace platform {
namespace {

std::mutex g_mutexConfiguracoes;

std::unique_ptr<QSettings> open()
{
    const QString dir = qEnvironmentVariable("QVR_SETTINGS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        return std::make_unique<QSettings>(dir + QStringLiteral("/QVR.conf"), QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("QVR"),
                                       QStringLiteral("QVR"));
}

QString fullKey(const QString& group, const QString& key)
{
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
    s->sync();
}

void Settings::remove(const QString& group, const QString& key)
{
    std::lock_guard<std::mutex> lock(g_mutexConfiguracoes);
    auto s = open();
    s->remove(fullKey(group, key));
    s->sync();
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
    return QDir::cleanPath(dir);
}

}  // namespace platform
