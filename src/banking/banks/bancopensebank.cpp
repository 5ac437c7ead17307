/*
 * Turns Banco do Brasil's declaration into a second bank by copying it and replacing the name and
 * two text functions. The class only hands that copy to the base constructor, so reading and
 * writing stay with the base.
 */
#include "banking/banks/bancopensebank.h"

#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

namespace {

std::shared_ptr<const DeclaracaoBanco> declaracaoPenseBank()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        // The dereference makes a copy; Banco do Brasil's own shared declaration must stay
        // unchanged.
        auto d = std::make_shared<DeclaracaoBanco>(*RIDOzBancoBrasil::DeclaracaoBrasil());
        d->perfil.Classe = QStringLiteral("RIDOzBancoPenseBank");
        d->perfil.Nome = QStringLiteral("Pense Bank");
        // Kept by value before the replacement, so the wrapper calls the base function and not
        // itself.
        const ProvedorTexto livreBrasil = d->campoLivre;
        d->campoLivre = [livreBrasil](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const QString conv = b.Cedente().Convenio.trimmed();
            if (conv.size() > 7)
                throw Exception(QStringLiteral("%1: o convênio do beneficiário (\"%2\") tem mais de 7 dígitos; o código de barras "
                                               "não teria 44 dígitos").arg(b.NomeNasMensagens(), conv));
            return livreBrasil(b, t);
        };
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            bool ok = false;
            // Reading the account as a number drops leading zeros: "00012345" shows as "12345",
            // and text that is no number as "0".
            const qlonglong conta = c.Conta().trimmed().toLongLong(&ok);
            return c.Agencia() + u'/' + QString::number(ok ? conta : 0);
        });
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoPenseBank::RIDOzBancoPenseBank(RIDOzBanco *owner) : RIDOzBancoBrasil(owner, declaracaoPenseBank()) {}

void RegistrarBancoPenseBank()
{
    RegistrarBanco(cobPenseBankAPI, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoPenseBank>(b); });
}
