#pragma once
// The floor of a web-service send: the same request bytes posted bare with libcurl, n times on one
// kept-alive connection, with the client certificate (the handshake outside the measure).

#include "support/https/test_certs.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <curl/curl.h>

#include <string>

namespace benchapoio {

inline size_t descartarResposta(char *, size_t tamanho, size_t n, void *) { return tamanho * n; }

// The milliseconds the n POSTs took, or a negative figure when one failed.
inline double postsNus(const qvrtest::TestCerts &certs, const std::string &url, const QByteArray &corpo, int n)
{
    CURL *c = curl_easy_init();
    curl_slist *cab = curl_slist_append(nullptr, "Content-Type: application/soap+xml; charset=utf-8");
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cab);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, corpo.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corpo.size()));
    curl_easy_setopt(c, CURLOPT_SSLCERT, certs.clientPfx.c_str());
    curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
    curl_easy_setopt(c, CURLOPT_KEYPASSWD, certs.clientPfxPassword.c_str());
    curl_easy_setopt(c, CURLOPT_CAINFO, certs.caCert.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &descartarResposta);
    QElapsedTimer t;
    bool ok = curl_easy_perform(c) == CURLE_OK; // the handshake, outside the measure
    t.start();
    for (int i = 0; ok && i < n; ++i)
        ok = curl_easy_perform(c) == CURLE_OK;
    const double ms = t.nsecsElapsed() / 1e6;
    curl_slist_free_all(cab);
    curl_easy_cleanup(c);
    return ok ? ms : -1;
}

} // namespace benchapoio
