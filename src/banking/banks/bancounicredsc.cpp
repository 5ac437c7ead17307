/*
 * Starts from a copy of the Unicred RS declaration and changes the profile, the free field, the
 * document species, the code table and the layouts. What is not set again, such as the check-digit
 * rule and the interest, discount and fine hooks, stays as copied. The class adds just a
 * constructor, so reading returns and writing messages run through the inherited overrides with
 * this profile's sizes and number.
 */
#include "banking/banks/bancounicredsc.h"

#include "banking/banks/bancobradesco.h"
#include "banking/banks/comum.h"
#include "banking/banks/familiabradesco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

namespace {

using C = const ContextoRegistro &;

QString carteira2Unicredsc(const RIDOzTitulo &t) { return FormatarCampo(t.Carteira().trimmed(), 3, FormatoCampo::Zeros).mid(1, 2); }

RegistroCnab detalhe400Unicredsc()
{
    // The fields listed here are not a full record: gaps such as position 21 and 30-36 are
    // supplied by the Bradesco pieces. The agency goes through a number, so "0123" is "123" before
    // the field pads it.
    return ComCampos(RIDOzBancoBradesco::Detalhe400(), QStringLiteral("Unicred SC 400: detalhe tipo 1"), RIDOzBancoFamiliaBradesco::PagadorSeparado400() + QList<CampoRegistro>{
        Brancos(2, 19), Fixo(22, 4, QStringLiteral("0090")),
        Numerico(26, 4, QStringLiteral("agência"), [](C c) { return QString::number(VIRaUtil::OnlyNumber(c.cedente.Agencia()).toLongLong()); }, true),
        Texto(37, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
        Fixo(93, 1, QStringLiteral("2")),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado().Logradouro + u' ' + c.titulo->Sacado().Numero; }),
        Texto(315, 12, QStringLiteral("primeira mensagem"), [](C c) { return c.titulo->Mensagem.value(0); }),
    });
}

std::shared_ptr<const DeclaracaoBanco> declaracaoUnicredsc()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        // Dereferencing makes a copy; the shared RS declaration must stay as it is.
        auto d = std::make_shared<DeclaracaoBanco>(*RIDOzBancoUnicredRS::DeclaracaoUnicredRS());
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoUnicredSC");
        // Must match the "237" given to Layout240 below, since the return reader compares the
        // header's bank with this number.
        p.Numero = 237;
        p.Digito = 2;
        p.Nome = QStringLiteral("BRADESCO");
        p.NomeMensagens = QStringLiteral("Unicred SC");
        p.TamanhoMaximoNossoNum = 11;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 3;
        p.CodParametroMovimento = QStringLiteral("MX");
        p.ModuloMultiplicadorFinal = 7;
        // Replaces the copied free field, which is built for ten digits, not eleven.
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return RIDOzBancoBradesco::CampoLivreBradesco(b, *t, carteira2Unicredsc(*t));
        };
        d->provedores.insert(QStringLiteral("DefineEspecieDoc"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return RIDOzBancoFamiliaBradesco::EspecieDoBanco(b, *t);
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("unicredsc"));
        // Drops the copied RS layouts; otherwise the list would hold two for each format.
        d->layouts.clear();
        d->layouts.append(LayoutEscrito(c400, {detalhe400Unicredsc()}));
        // Segment P carries the eleven digits of nosso número alone at 38-48.
        d->layouts.append(RIDOzBancoUnicredRS::Layout240(QStringLiteral("237"), [](QList<CampoRegistro> &campos) {
            // Finds the field by its start position. If that moved in Segmentos240, nothing would
            // match and P would keep number plus digit.
            for (CampoRegistro &f : campos)
                if (f.inicio == 38)
                    f = Numerico(38, 11, QStringLiteral("nosso número"), [](C c) {
                        QString nn, dv;
                        c.banco.ValidaNossoNumeroResponsavel(nn, dv, *c.titulo);
                        // The digit is discarded: eleven digits already fill the field.
                        return nn; }, true);
        }, false));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoUnicredSC::RIDOzBancoUnicredSC(RIDOzBanco *owner) : RIDOzBancoUnicredRS(owner, declaracaoUnicredsc()) {}

void RegistrarBancoUnicredSC()
{
    RegistrarBanco(cobUnicredSC, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoUnicredSC>(b); });
}
