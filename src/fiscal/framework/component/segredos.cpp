#include "fiscal/framework/component/segredos.h"

#include "platform/segredos.h"

#include <atomic>

namespace {

// The installation's protector: AES-256-GCM under the installation key ("enc:v1:"); values stored
// in clear by an earlier release are read as they are.
class TProtetorInstalacao : public ISecretProtector {
public:
    QString Proteger(const AnsiString &ASegredo, const AnsiString &) const override
    {
        return platform::Segredos::proteger(ASegredo.toText());
    }
    AnsiString Revelar(const QString &AArmazenado, const AnsiString &) const override
    {
        return AnsiString::fromText(platform::Segredos::revelar(AArmazenado));
    }
};

const TProtetorInstalacao gInstalacao;
std::atomic<const ISecretProtector *> gProtetor{&gInstalacao};

} // namespace

const ISecretProtector &ProtetorDeSegredos()
{
    return *gProtetor.load();
}

void SetProtetorDeSegredos(const ISecretProtector *AProtetor)
{
    gProtetor = AProtetor ? AProtetor : &gInstalacao;
}
