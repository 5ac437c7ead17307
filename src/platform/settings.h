#pragma once
// Per-user settings of the program (the store of values a Windows installation keeps in the registry).
// Backed by QSettings under the organisation "QVR"; the location can be moved with QVR_SETTINGS_DIR
// (tests point it at a folder of their own).

#include <QString>
#include <QVariant>

namespace platform {

class Settings {
public:
    // group: the registry storage name ("QVR - Principal", "Environment", ...)
    static QVariant value(const QString& group, const QString& key, const QVariant& def = {});
    static void setValue(const QString& group, const QString& key, const QVariant& value);
    static void remove(const QString& group, const QString& key);
    static bool contains(const QString& group, const QString& key);
    // The file that holds the settings (for messages and tests).
    static QString fileName();
};

// The program's data folder: the files a Windows installation keeps beside the program (BD.ini,
// grid layouts, command files). QVR_DATA_DIR overrides it; else the setting "Geral/PastaDados";
// else the user's data folder (~/.local/share/QVR). Created when missing.
QString dataDir();

}  // namespace platform
