#pragma once

// Digest algorithms of the certificate and signing facade, declared here so that the XML
// signature template can take one without depending on the facade.

#include <cstdint>

enum TSSLDgst : std::uint8_t {
    dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512
};
