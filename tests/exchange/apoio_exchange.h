#pragma once
// What the exchange tests share: the plain-HTTP gateway stand-in's options.

#include "support/https/https_standin.h"

namespace exchange_teste {

inline qvrtest::StandinOptions SemTls()
{
    qvrtest::StandinOptions o;
    o.tls = false;
    return o;
}

}  // namespace exchange_teste
