/*
 * Derives Athena's declaration from Bradesco's and registers the bank. A copy of Bradesco's
 * declaration is altered once, on first use, and the same result reaches each object through the
 * constructor. For CNAB 400 the overridden method goes straight to the base class, so Bradesco's
 * own handling of a title is passed over.
 */
#include "banking/banks/bancoathenabradesco.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"

namespace {

using C = const ContextoRegistro &;

std::shared_ptr<const DeclaracaoBanco> declaracaoAthena()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        // Copies the object, not the pointer, so the layout replaced below stays out of Bradesco's
        // shared declaration.
        auto d = std::make_shared<DeclaracaoBanco>(*RIDOzBancoBradesco::DeclaracaoBradesco());
        d->perfil.Classe = QStringLiteral("RIDOzBancoAthenaBradesco");
        const RegistroCnab cabecalho = ComCampos(RIDOzBancoClass::RegistrosGenericos()[0], QStringLiteral("Athena 400: header"), {
            Fixo(77, 3, QStringLiteral("000")),
            Texto(80, 15, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("ATHENABANCO"); })});
        RegistroCnab detalhe = ComCampos(RIDOzBancoBradesco::Detalhe400(), QStringLiteral("Athena 444: detalhe tipo 1"), {
            Zeros(21, 17),
            Numerico(401, 44, QStringLiteral("chave da NF-e"), [](C c) {
                return c.titulo->ListaDadosNFe().empty() ? QString() : c.titulo->ListaDadosNFe().front()->ChaveNFe; })});
        detalhe.largura = 444;
        for (LayoutBanco &l : d->layouts)
            if (l.layout == c400) {
                l = LayoutEscrito(c400, {detalhe}, {cabecalho});
                // Must follow the assignment above, which replaces the whole layout; the key's
                // field ends at 401 + 44 - 1 = 444.
                l.larguraDetalhe = 444;
            }
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoAthenaBradesco::RIDOzBancoAthenaBradesco(RIDOzBanco *owner) : RIDOzBancoBradesco(owner, declaracaoAthena()) {}

void RIDOzBancoAthenaBradesco::GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const
{
    RIDOzBancoClass::GerarRegistroTransacao400(t, execucao);
}

void RegistrarBancoAthenaBradesco()
{
    RegistrarBanco(cobBancoAthenaBradesco, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoAthenaBradesco>(b); });
}
