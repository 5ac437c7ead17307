#include "fiscal/framework/component/segredos.h"

#include <atomic>

namespace {

class TProtetorTransparente : public ISecretProtector {
public:
    QString Proteger(const AnsiString &ASegredo, const AnsiString &) const override { return ASegredo.toText(); }
    AnsiString Revelar(const QString &AArmazenado, const AnsiString &) const override
    {
        return AnsiString::fromText(AArmazenado);
    }
};

const TProtetorTransparente gTransparente;
std::atomic<const ISecretProtector *> gProtetor{&gTransparente};

} // namespace

const ISecretProtector &ProtetorDeSegredos()
{
    return *gProtetor.load();
}

void SetProtetorDeSegredos(const ISecretProtector *AProtetor)
{
    gProtetor = AProtetor ? AProtetor : &gTransparente;
}
