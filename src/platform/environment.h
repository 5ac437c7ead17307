#pragma once
// The environment of the program. A variable written "for the user" is kept in the per-user
// settings (group "Environment") and set in the running process; a later start reads it from
// there when the process environment lacks it.

#include <QString>

namespace platform {

class Environment {
public:
    // The variable's value in the process, else the per-user stored value, else empty.
    static QString get(const QString& name);
    // Writes the value for the current user (or the machine: refused here, no machine store)
    // and sets it in the running process. False when it could not be stored.
    static bool setGlobal(const QString& name, const QString& value, bool currentUser);
};

}  // namespace platform
