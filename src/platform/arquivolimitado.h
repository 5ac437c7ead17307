#pragma once
// A file read whole under a bound, so a damaged or hostile file never costs more memory than the
// bound: refused from the size it says before anything is read, and again from what was read (a file
// that grew meanwhile, or a device that says no size). Each reader names its own bound in its message.
#include "platform/exception.h"

#include <QByteArray>
#include <QIODevice>

#include <functional>

namespace platform {

// The device's bytes from where it stands, at most `limite`; past it, throws what `recusa` makes of
// the size seen.
QByteArray LerLimitado(QIODevice& d, qint64 limite, const std::function<Exception(qint64 tamanho)>& recusa);

}  // namespace platform
