/*
 * Hands out the file paths of test certificate sets and the values read or computed from them,
 * building a set when a caller first asks for it. testCerts and testCertsGuardados both go through
 * obter, which keeps one result per folder under a mutex and calls build on a miss; trustCerts
 * fills its own static instead. In each case the script runs before any path is filled in or read,
 * and an error text from it becomes a std::runtime_error.
 */
#include "test_certs.h"

#include "support/certificados.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QString>
#include <QStringList>


#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace qvrtest {

namespace {

std::string scriptPath()
{
    // The environment variable wins over the source folder fixed at compile time.
    const QString raiz = qEnvironmentVariable("QVR_SOURCE_DIR", QStringLiteral(QVR_DEFAULT_SOURCE_DIR));
    return (raiz + QStringLiteral("/tests/fiscal/framework/certs/make_test_certs.sh")).toStdString();
}

TestCerts build(const std::string &dir, bool reusar = false)
{
    // True when each listed file exists; their contents are not examined. It matters only with
    // reusar, since otherwise the script runs even over a full folder.
    const bool completo = [&] {
        for (const char *n : {"ca.pem", "server.pem", "server.key", "empresa.pem", "empresa.key", "empresa.pfx",
                              "pfx-senha.txt", "outra.pem"})
            if (!std::filesystem::exists(std::filesystem::path(dir) / n)) return false;
        return true;
    }();
    if (!reusar || !completo) {
        const QString erro = fazerCertificados(QString::fromStdString(dir), QString::fromStdString(scriptPath()));
        if (!erro.isEmpty()) throw std::runtime_error(erro.toStdString());
    }

    auto f = [&](const char *name) { return (std::filesystem::path(dir) / name).string(); };
    TestCerts t;
    t.dir = dir;
    t.caCert = f("ca.pem");
    t.serverCert = f("server.pem");
    t.serverKey = f("server.key");
    t.wrongNameCert = f("server-wrongname.pem");
    t.wrongNameKey = f("server-wrongname.key");
    t.expiredCert = f("server-expired.pem");
    t.expiredKey = f("server-expired.key");
    t.clientCert = f("empresa.pem");
    t.clientKey = f("empresa.key");
    t.clientPfx = f("empresa.pfx");
    t.clientPfxPassword = readFile(f("pfx-senha.txt"));
    t.clientCnpj = "12345678000195";
    t.otherCert = f("outra.pem");
    return t;
}

} // namespace

namespace {

// The folders this process made for itself (the private keys among them) go when it ends; a kept set
// (testCertsGuardados) stays for the next start.
struct PastasDoProcesso {
    std::vector<std::string> pastas;
    ~PastasDoProcesso()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor; the
        // loop goes on to the next folder.
        std::error_code ec;
        for (const auto &p : pastas)
            std::filesystem::remove_all(p, ec);
    }
};

// Once per process and folder.
const TestCerts &obter(const std::string &dir, bool reusar)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<TestCerts>> made;
    static PastasDoProcesso feitas;
    std::lock_guard lock(mutex);
    // A new folder gets a null slot here. If build throws, the slot stays null and the next call
    // tries again. Once filled, it is returned whatever reusar says, so the first call for a
    // folder decides how its set was obtained.
    auto &slot = made[dir];
    if (!slot) {
        // Must be worked out before build, which can create the folder. A folder that already
        // existed is never scheduled for removal.
        const bool nova = !reusar && !std::filesystem::exists(dir);
        slot = std::make_unique<TestCerts>(build(dir, reusar));
        if (nova)
            feitas.pastas.push_back(dir);
    }
    // The reference stays valid after the lock is released: the map owns the object by pointer,
    // and no entry is replaced or erased.
    return *slot;
}

} // namespace

const TestCerts &testCerts(const std::string &dir) { return obter(dir, false); }

const TestCerts &testCertsGuardados(const std::string &dir) { return obter(dir, true); }

// Returns the bytes unchanged, a final line break included; a file that cannot be opened gives an
// empty string.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace qvrtest

namespace qvrtest {

const TrustCerts &trustCerts()
{
    // If the lambda throws, the static stays uninitialised and the next call runs it again.
    static const TrustCerts t = [] {
        TrustCerts r;
        const QString dir = QDir::tempPath() + QStringLiteral("/qvr-confianca-%1").arg(QCoreApplication::applicationPid());
        const QString raiz = qEnvironmentVariable("QVR_SOURCE_DIR", QStringLiteral(QVR_DEFAULT_SOURCE_DIR));
        // its own script's set (the one the test command made for the run, or made here), never the
        // standard set that QVR_TEST_CERTS holds
        const QString erro = fazerCertificados(
            dir, raiz + QStringLiteral("/tests/fiscal/framework/certs/make_trust_certs.sh"), "QVR_TEST_TRUST_CERTS");
        if (!erro.isEmpty()) throw std::runtime_error(erro.toStdString());
        r.dir = dir.toStdString();
        r.senha = readFile(r.path("pfx-senha.txt"));
        // The hash is taken over the DER bytes, not the PEM text, giving 64 hexadecimal digits
        // without separators.
        r.raizSha256 = QCryptographicHash::hash(DerDoPem(QString::fromStdString(r.path("raiz.pem"))),
                                                QCryptographicHash::Sha256)
                           .toHex()
                           .toUpper()
                           .toStdString();
        return r;
    }();
    return t;
}

} // namespace qvrtest
