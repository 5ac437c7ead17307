#include "test_certs.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace qvrtest {

namespace {

struct Key {
    EVP_PKEY *pkey = nullptr;
    Key() : pkey(EVP_RSA_gen(2048))
    {
        if (!pkey)
            throw std::runtime_error("RSA key generation failed");
    }
    ~Key() { EVP_PKEY_free(pkey); }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
};

using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

void addExt(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        throw std::runtime_error("certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

struct CertSpec {
    std::string commonName;
    std::string organisation = "QVR Testes";
    bool ca = false;
    std::string subjectAltName; // "IP:127.0.0.1,DNS:localhost"
    bool client = false;
    long notBeforeDays = -1;
    long notAfterDays = 365;
};

CertPtr makeCert(const CertSpec &spec, EVP_PKEY *key, X509 *issuer, EVP_PKEY *issuerKey, long serial)
{
    CertPtr cert(X509_new(), X509_free);
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), spec.notBeforeDays * 86400L);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), spec.notAfterDays * 86400L);
    X509_set_pubkey(cert.get(), key);
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(spec.organisation.c_str()), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(spec.commonName.c_str()), -1, -1, 0);
    X509 *signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (spec.ca) {
        addExt(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExt(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExt(cert.get(), signer, NID_basic_constraints, "CA:FALSE");
        addExt(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExt(cert.get(), signer, NID_ext_key_usage, spec.client ? "clientAuth" : "serverAuth");
    }
    addExt(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (!spec.subjectAltName.empty())
        addExt(cert.get(), signer, NID_subject_alt_name, spec.subjectAltName.c_str());
    if (!X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()))
        throw std::runtime_error("certificate signing failed");
    return cert;
}

void writePem(const std::string &path, X509 *cert)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    PEM_write_X509(f, cert);
    std::fclose(f);
}

void writeKey(const std::string &path, EVP_PKEY *key)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TestCerts build(const std::string &dir)
{
    std::filesystem::create_directories(dir);
    TestCerts t;
    t.dir = dir;
    auto p = [&](const char *name) { return (std::filesystem::path(dir) / name).string(); };

    Key caKey;
    CertSpec caSpec;
    caSpec.commonName = "AC QVR TESTE";
    caSpec.ca = true;
    caSpec.notAfterDays = 3650;
    CertPtr ca = makeCert(caSpec, caKey.pkey, nullptr, nullptr, 1);
    t.caCert = p("ca.pem");
    writePem(t.caCert, ca.get());

    auto leaf = [&](CertSpec spec, long serial, std::string &certPath, std::string &keyPath, const char *base,
                    X509 *issuer, EVP_PKEY *issuerKey) {
        Key key;
        CertPtr cert = makeCert(spec, key.pkey, issuer, issuerKey, serial);
        certPath = p((std::string(base) + ".pem").c_str());
        keyPath = p((std::string(base) + ".key").c_str());
        writePem(certPath, cert.get());
        writeKey(keyPath, key.pkey);
    };

    CertSpec server;
    server.commonName = "127.0.0.1";
    server.subjectAltName = "IP:127.0.0.1,DNS:localhost";
    leaf(server, 2, t.serverCert, t.serverKey, "server", ca.get(), caKey.pkey);

    CertSpec wrong;
    wrong.commonName = "outro.servidor.test";
    wrong.subjectAltName = "DNS:outro.servidor.test";
    leaf(wrong, 3, t.wrongNameCert, t.wrongNameKey, "wrongname", ca.get(), caKey.pkey);

    CertSpec expired = server;
    expired.notBeforeDays = -30;
    expired.notAfterDays = -1;
    leaf(expired, 4, t.expiredCert, t.expiredKey, "expired", ca.get(), caKey.pkey);

    t.clientCnpj = "11222333000181";
    CertSpec client;
    client.commonName = "EMPRESA TESTE LTDA:" + t.clientCnpj;
    client.organisation = "ICP-Brasil";
    client.client = true;
    {
        Key key;
        CertPtr cert = makeCert(client, key.pkey, ca.get(), caKey.pkey, 5);
        t.clientCert = p("client.pem");
        t.clientKey = p("client.key");
        writePem(t.clientCert, cert.get());
        writeKey(t.clientKey, key.pkey);
        t.clientPfxPassword = "teste-1234";
        PKCS12 *p12 = PKCS12_create(t.clientPfxPassword.c_str(), "EMPRESA TESTE LTDA", key.pkey, cert.get(), nullptr,
                                    0, 0, 0, 0, 0);
        if (!p12)
            throw std::runtime_error("PKCS12_create failed");
        t.clientPfx = p("client.pfx");
        FILE *f = std::fopen(t.clientPfx.c_str(), "wb");
        i2d_PKCS12_fp(f, p12);
        std::fclose(f);
        PKCS12_free(p12);
    }

    Key otherKey;
    CertSpec otherSpec = caSpec;
    otherSpec.commonName = "AC ESTRANHA";
    CertPtr other = makeCert(otherSpec, otherKey.pkey, nullptr, nullptr, 10);
    t.otherCaCert = p("otherca.pem");
    writePem(t.otherCaCert, other.get());
    CertSpec stranger = client;
    stranger.commonName = "ESTRANHO:" + t.clientCnpj;
    leaf(stranger, 11, t.strangerCert, t.strangerKey, "stranger", other.get(), otherKey.pkey);
    return t;
}

} // namespace

const TestCerts &testCerts(const std::string &dir)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<TestCerts>> made;
    std::lock_guard lock(mutex);
    auto &slot = made[dir];
    if (!slot)
        slot = std::make_unique<TestCerts>(build(dir));
    return *slot;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace qvrtest
