#pragma once
// The picker's certificates read from the fiscal framework's store (TDFeSSL.LerCertificadosStore).

#include "shell/certificados.h"

class TDFeSSL;

// The source reads the store each time it is called; the TDFeSSL stays the caller's.
FonteCertificados FonteDoStore(TDFeSSL& ssl);
