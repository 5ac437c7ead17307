#pragma once
// A device maker's shared library loaded at run time (dlopen) and its exported functions looked
// up by name. The library stays loaded while the object lives or until Unload.

#include <QString>

namespace platform {

class DeviceLibrary {
public:
    DeviceLibrary() = default;
    ~DeviceLibrary();
    DeviceLibrary(const DeviceLibrary &) = delete;
    DeviceLibrary &operator=(const DeviceLibrary &) = delete;

    // Loads the file (a bare name is searched by the system's rules). False with the loader's
    // text in `erro` when it cannot be loaded. Loading the same file again is a no-op.
    bool Load(const QString &arquivo, QString *erro = nullptr);
    void Unload();
    bool IsLoaded() const { return FHandle != nullptr; }
    const QString &FileName() const { return FArquivo; }

    // The address of an exported symbol, or nullptr (with the loader's text in `erro`).
    void *Symbol(const char *nome, QString *erro = nullptr) const;

private:
    void *FHandle = nullptr;
    QString FArquivo;
};

} // namespace platform
