#pragma once

// The exceptions of the fiscal layer.

#include "platform/exception.h"

// Base of the VIRa utility units' exceptions.
class EVIRaException : public Exception {
public:
    using Exception::Exception;
};

// The exception of the whole fiscal layer: a Portuguese message, kept as given.
class DURIvOReDedodadur : public EVIRaException {
public:
    explicit DURIvOReDedodadur(const QString &message) : EVIRaException(message) {}
    static DURIvOReDedodadur Create(const QString &message) { return DURIvOReDedodadur(message); }
    static DURIvOReDedodadur CreateDef(const QString &message) { return DURIvOReDedodadur(message); }
};

// A certificate whose private key cannot be exported.
class DURIvOReDedodadurNoPrivateKey : public DURIvOReDedodadur {
public:
    using DURIvOReDedodadur::DURIvOReDedodadur;
};
