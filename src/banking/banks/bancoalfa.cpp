/*
 * Describes Banco Alfa as data and small functions: one DeclaracaoBanco, built on first use and
 * shared by the bank objects, holds the profile, the digit rule, the free field, the printed
 * fields and the CNAB 400 layout. The constructor hands it to the family's base class, and its
 * functions take the bank and the title as arguments. Where they need ten digits of nosso número
 * they go back to the bank object through alfaAlfa and NossoNumeroDez. RegistrarBancoAlfa ties the
 * class to cobBancoAlfa.
 */
#include "banking/banks/bancoalfa.h"

#include "banking/banks/bancobradesco.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// Digits read as a number ("1234-5" is 12345, never 0), zero-filled.
QString numeroAlfa(const QString &texto, int largura) { return QString::number(OnlyNumber(texto).toLongLong()).rightJustified(largura, u'0'); }

// The cast is unchecked; it holds because only the constructor of RIDOzBancoAlfa hands out this
// declaration.
const RIDOzBancoAlfa &alfaAlfa(const RIDOzBancoClass &b) { return static_cast<const RIDOzBancoAlfa &>(b); }

std::shared_ptr<const DeclaracaoBanco> declaracaoAlfa()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoAlfa");
        p.Numero = 25;
        p.Digito = 2;
        p.Nome = QStringLiteral("BANCO ALFA S.A.");
        p.TamanhoMaximoNossoNum = 11;
        p.TamanhoAgencia = 5;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 2;
        p.CodParametroMovimento = QStringLiteral("32");
        p.ModuloMultiplicadorFinal = 7;
        RegraDigito r;
        r.inicial = 2;
        r.final = 7;
        r.porResto = {{0, QStringLiteral("0")}, {1, QStringLiteral("0")}};
        d->digitoNossoNumero = r;
        // Always eleven digits of number after the carteira: carteira 21 and number 123 give "00"
        // and "00000000123", carteira 09 gives "09" and the same eleven.
        d->documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) {
            static const QStringList zerados = {QStringLiteral("11"), QStringLiteral("21"), QStringLiteral("31"), QStringLiteral("41")};
            return (zerados.contains(t->Carteira().trimmed()) ? QStringLiteral("00") : t->Carteira()) + t->NossoNumero().rightJustified(11, u'0');
        };
        // Agency 4, carteira 2, number 10, digit 1, account 7 and a closing zero make the 25
        // positions. numeroAlfa pads but does not cut; an agency held as "00123" still fits, since
        // it passes through a number and becomes "0123".
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            QString nn, dv;
            b.ValidaNossoNumeroResponsavel(nn, dv, *t);
            const RIDOzCedente &c = b.Cedente();
            return numeroAlfa(c.Agencia(), 4) + numeroAlfa(t->Carteira(), 2) + alfaAlfa(b).NossoNumeroDez(*t, nn) + dv +
                   FormatarCampo(c.Conta().right(7) + c.ContaDigito, 7, FormatoCampo::Zeros) + u'0';
        };
        // Takes the number the title holds, without ValidaNossoNumeroResponsavel, so 123 is shown
        // as "0000000123-" and the digit.
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return alfaAlfa(b).NossoNumeroDez(*t, t->NossoNumero()) + u'-' + b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            return numeroAlfa(c.Agencia(), 4) + u'/' + numeroAlfa(c.Conta(), 7) + c.ContaDigito;
        });
        d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
            return QStringLiteral("Pagável em qualquer Banco, mesmo após o vencimento.");
        });
        // A species the table does not know for CNAB 400 goes out as "99" instead of stopping the
        // file.
        d->provedores.insert(QStringLiteral("DefineEspecieDoc"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            bool achou = false;
            const QString codigo = b.Declaracao().tabela->Especie(c400, t->EspecieDoc, &achou);
            return achou ? codigo : QStringLiteral("99");
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("alfa"));

        // These fields are laid over Bradesco's detail by position and width. The guarantor takes
        // 335-349 for the document, 350-351 blank and 352-394 for the name, so a changed width
        // must be made up in its neighbours.
        const RegistroCnab detalhe = ComCampos(RIDOzBancoBradesco::Detalhe400(), QStringLiteral("Alfa 400: detalhe tipo 1"), {
            Brancos(2, 19),
            Numerico(63, 3, QStringLiteral("banco"), [](C c) { return QString::number(c.banco.Numero()); }),
            Zeros(66, 5),
            Brancos(94, 1),
            Texto(95, 10, QStringLiteral("operação"), [](C c) { return c.cedente.Operacao; }),
            Brancos(105, 4),
            Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.banco.DefineAceite(*c.titulo); }),
            Texto(174, 6, QStringLiteral("data do desconto"), [](C c) { return c.banco.DefineDataDesconto(*c.titulo, QStringLiteral("ddmmyy")); }),
            Brancos(315, 12),
            Numerico(335, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
            Brancos(350, 2),
            Texto(352, 43, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        });
        d->layouts.append(LayoutEscrito(c400, {detalhe, RIDOzBancoFamiliaBradesco::Mensagem400(QStringLiteral("Alfa 400: mensagens tipo 2"))}));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoAlfa::RIDOzBancoAlfa(RIDOzBanco *owner) : RIDOzBancoFamiliaBradesco(owner, declaracaoAlfa()) {}

QString RIDOzBancoAlfa::NossoNumeroDez(const RIDOzTitulo &t, const QString &nossoNumero) const
{
    const QString n = QString::number(OnlyNumber(nossoNumero).toLongLong());
    // Padding never shortens, so an eleventh significant digit would push the free field past 25.
    // Leading zeros do not count: "00000000123" passes as "0000000123", "12345678901" is refused.
    if (n.size() > 10)
        throw ERegistroCnab(QStringLiteral("%1: o nosso número %2 não cabe nas 10 posições do código de barras do banco %3")
                                .arg(IdentificarTitulo(&t, Boleto().ListadeBoletos().IndexOf(&t)), nossoNumero, NomeNasMensagens()));
    return n.rightJustified(10, u'0');
}

void RIDOzBancoAlfa::ValidaNossoNumeroResponsavel(QString &nossoNumero, QString &digito, const RIDOzTitulo &t) const
{
    RIDOzBancoClass::ValidaNossoNumeroResponsavel(nossoNumero, digito, t);
    // Only the number is widened, to eleven; the digit stays as the base rule gave it.
    // NossoNumeroDez later brings the number down to ten for the free field.
    nossoNumero = nossoNumero.rightJustified(11, u'0');
}

void RegistrarBancoAlfa()
{
    RegistrarBanco(cobBancoAlfa, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoAlfa>(b); });
}
