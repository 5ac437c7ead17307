/*
 * Builds one shared declaration for titles whose slip follows Bradesco (237) while their CNAB 400
 * files follow Pine (643), and registers the class that uses it. The detail record starts as
 * Pine's and has only the differing positions replaced; message, invoice, header and trailer
 * records come from Pine's builders. Reading a return stays with Pine's reader, to which the class
 * adds a second nosso número for each title line.
 */
#include "banking/banks/bancopinebradesco.h"

#include "banking/banks/comum.h"
#include "banking/banks/familiabradesco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"

namespace {

using C = const ContextoRegistro &;

// Decides two things in the detail record that must agree: the condition on the nosso número at
// 74-86, and the 4 or 7 at position 108.
bool emiteClientePineBradesco(C c) { return c.cedente.ResponEmissao == tbCliEmite; }

std::shared_ptr<const DeclaracaoBanco> declaracaoPineBradesco()
{
    // Filled on the first call and kept until the program ends. The pointer is to const, so every
    // setting has to be made inside the lambda.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoPineBradesco");
        p.Numero = 237;
        p.Digito = 2;
        p.Nome = QStringLiteral("Bradesco");
        p.NomeMensagens = QStringLiteral("Pine Bradesco");
        p.NumeroCorrespondente = 643;
        p.NumerosRetorno = {643};
        p.TamanhoMaximoNossoNum = 11;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 6;
        p.TamanhoCarteira = 2;
        RIDOzBancoFamiliaBradesco::DeclararQuadro(*d);
        // Inserted after DeclararQuadro so that this entry is the one that stands for the key.
        // Agency 1234 digit 5 and account 123456 digit 7 give "1234-5/123456-7".
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + c.Conta() + u'-' + c.ContaDigito;
        });
        d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
            return QString::fromUtf8("Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso");
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("pine"));
        const RegistroCnab detalhe = ComCampos(RIDOzBancoPine::Detalhe400(QString()), QStringLiteral("Pine/Bradesco 400: detalhe tipo 1"), {
            Zeros(63, 11),
            CampoRegistro{74, 13, FormatoCampo::Zeros, QStringLiteral("nosso número"), [](C c) {
                const QString nn = c.titulo->NossoNumero();
                // rightJustified pads but does not shorten, so a longer number has to be refused
                // here or it would not fit the field.
                if (nn.size() > 11) throw RecusaTitulo(c, QStringLiteral("o nosso número %1 não cabe nas 11 posições do campo").arg(nn));
                // Number "123" goes out as "00000000123" followed by its check digit.
                return nn.rightJustified(11, u'0') + c.banco.CalcularDigitoVerificador(*c.titulo); }, emiteClientePineBradesco, true},
            Brancos(87, 3),
            Texto(108, 1, QStringLiteral("carteira"), [](C c) { return emiteClientePineBradesco(c) ? QStringLiteral("4") : QStringLiteral("7"); }),
        });
        LayoutBanco l400 = LayoutEscrito(c400, {
            detalhe,
            RIDOzBancoPine::Mensagem400(QStringLiteral("Pine/Bradesco 400: mensagens tipo 2"), 5, RIDOzBancoPine::LinhasMensagemPine),
            RIDOzBancoPine::NFe400(QStringLiteral("Pine/Bradesco 400: notas fiscais tipo 4")),
        }, {RIDOzBancoPine::Cabecalho400(QStringLiteral("Pine/Bradesco 400: header"), QStringLiteral("643"), QStringLiteral("BANCO PINE"))},
           {RIDOzBancoPine::Trailer400(QStringLiteral("Pine/Bradesco 400: trailer"))});
        // The remittance sends the slip's Bradesco number at 74-86 and Pine's own in zeros: the return
        // gives Pine's number at 63 and the slip's at 95, which is the one the shop keeps.
        l400.nossoNumeroRetorno.doCorrespondente = true;
        // The list keeps its own copy, so the flag above must be set before this line.
        d->layouts.append(l400);
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoPineBradesco::RIDOzBancoPineBradesco(RIDOzBanco *owner) : RIDOzBancoPine(owner, declaracaoPineBradesco()) {}

void RIDOzBancoPineBradesco::LerNossoNumero(const QString &linha, RIDOzTitulo &t, LeituraRetorno &leitura) const
{
    RIDOzBancoPine::LerNossoNumero(linha, t, leitura);
    // Index 94 is position 95 of the line, and the length is the profile's 11. A line that ends
    // earlier gives a shorter or empty text, not an error.
    t.NossoNumeroCorrespondente = linha.mid(94, Perfil().TamanhoMaximoNossoNum);
}

void RegistrarBancoPineBradesco()
{
    RegistrarBanco(cobBancoPineBradesco, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoPineBradesco>(b); });
}
