#pragma once

// Protection of the secrets a fiscal configuration writes to its INI file (the certificate and
// proxy passwords, the CSRT).
//
// The configuration never writes a secret itself: it hands the value to the process's protector and
// writes what comes back, and hands what it reads back to the protector to recover the value. The default
// protector is the installation's (AES-256-GCM under the installation key, stored as "enc:v1:" +
// Base64); a value written in clear by an earlier release reads the same. Tests may install another.

#include "platform/ansistring.h"

#include <QString>

class ISecretProtector {
public:
    virtual ~ISecretProtector() = default;
    // The text to store for a secret. AChave is the configuration's ChaveCryptINI (may be empty).
    virtual QString Proteger(const AnsiString &ASegredo, const AnsiString &AChave) const = 0;
    // The secret from its stored text; a text stored in clear by an earlier release comes back as is.
    virtual AnsiString Revelar(const QString &AArmazenado, const AnsiString &AChave) const = 0;
};

// The protector in use (never null).
const ISecretProtector &ProtetorDeSegredos();
// Installs a protector (not owned; it must outlive its use). nullptr restores the pass-through one.
void SetProtetorDeSegredos(const ISecretProtector *AProtetor);
