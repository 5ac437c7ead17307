/*
 * Holds at most one dlopen handle and looks symbols up through it; addresses obtained from Symbol
 * must not be used after the library is unloaded.
 */
#include "platform/devicelibrary.h"

#include <QFile>

#include <dlfcn.h>

namespace platform {

DeviceLibrary::~DeviceLibrary() { Unload(); }

bool DeviceLibrary::Load(const QString &arquivo, QString *erro)
{
    if (FHandle && arquivo == FArquivo)
        return true;
    // The old library goes first, so a failed load leaves none loaded.
    Unload();
    dlerror();
    // RTLD_NOW makes unresolved functions fail here instead of at their first call.
    FHandle = dlopen(QFile::encodeName(arquivo).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) {
        if (erro) {
            const char *e = dlerror();
            *erro = e ? QString::fromLocal8Bit(e) : QString();
        }
        return false;
    }
    FArquivo = arquivo;
    return true;
}

void DeviceLibrary::Unload()
{
    if (FHandle)
        dlclose(FHandle);
    FHandle = nullptr;
    FArquivo.clear();
}

void *DeviceLibrary::Symbol(const char *nome, QString *erro) const
{
    if (!FHandle) {
        if (erro)
            *erro = QStringLiteral("biblioteca não carregada");
        return nullptr;
    }
    dlerror();
    void *p = dlsym(FHandle, nome);
    if (!p && erro) {
        const char *e = dlerror();
        *erro = e ? QString::fromLocal8Bit(e) : QString();
    }
    return p;
}

} // namespace platform
