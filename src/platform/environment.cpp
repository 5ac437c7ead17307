/*
 * Reads try the process environment first and then the "Environment" settings group; writes go to
 * the settings, are read back, and only then reach the process.
 */
#include "platform/environment.h"

#include "platform/settings.h"

namespace platform {

QString Environment::get(const QString& name)
{
    const QByteArray key = name.toLocal8Bit();
    // A variable set to an empty text still counts as set.
    if (qEnvironmentVariableIsSet(key.constData()))
        return qEnvironmentVariable(key.constData());
    return Settings::value(QStringLiteral("Environment"), name).toString();
}

bool Environment::setGlobal(const QString& name, const QString& value, bool currentUser)
{
    if (!currentUser || name.isEmpty())
        return false;
    Settings::setValue(QStringLiteral("Environment"), name, value);
    if (Settings::value(QStringLiteral("Environment"), name).toString() != value)
        return false;
    qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
    return true;
}

}  // namespace platform
