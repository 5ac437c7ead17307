/*
 * Declares a bank that goes out under number 237 and the name Bradesco while its messages say
 * Cresol SC/RS. The declaration takes the Bradesco family's frame and CNAB 400 records, changes
 * some fields, and adds a CNAB 240 layout used for returns only. It is built once and shared; a
 * derived class can copy it and pass its own through the second constructor. The methods below it
 * cover the refusal of CNAB 240 remittances and the reasons of rejection read from returns.
 */
#include "banking/banks/bancocresolscrs.h"

#include "banking/banks/bancobradesco.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// An agency as a number of four digits ("1234-5" is 12345 as digits, never 0).
QString agencia4Cresolscrs(const QString &agencia) { return QString::number(OnlyNumber(agencia).toLongLong()).rightJustified(4, u'0'); }

std::shared_ptr<const DeclaracaoBanco> montarDeclaracaoCresolscrs()
{
    auto d = std::make_shared<DeclaracaoBanco>();
    PerfilBanco &p = d->perfil;
    p.Classe = QStringLiteral("RIDOzBancoCresolSCRS");
    p.Numero = 237;
    p.Digito = 2;
    p.Nome = QStringLiteral("Bradesco");
    p.NomeMensagens = QStringLiteral("Cresol SC/RS");
    p.NumeroCorrespondente = 133;
    p.TamanhoMaximoNossoNum = 11;
    p.TamanhoAgencia = 5;
    p.TamanhoConta = 7;
    p.TamanhoCarteira = 2;
    RIDOzBancoFamiliaBradesco::DeclararQuadro(*d);
    // The agency enters as at least four digits, so "123" becomes "0123", although the profile
    // gives it a size of five.
    d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return RIDOzBancoBradesco::CampoLivreBradesco(b, *t, t->Carteira(), agencia4Cresolscrs(b.Cedente().Agencia()));
    };
    // Agency "123" with digit "4" and account "0012345" with digit "6" give "0123-4/0012345-6".
    d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
        const RIDOzCedente &c = b.Cedente();
        return agencia4Cresolscrs(c.Agencia()) + u'-' + c.AgenciaDigito + u'/' + c.Conta() + u'-' + c.ContaDigito;
    });
    d->provedores.insert(QStringLiteral("DefineEspecieDoc"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return RIDOzBancoFamiliaBradesco::EspecieDoBanco(b, *t);
    });
    d->tabela = TabelaCodigos::Embutida(QStringLiteral("cresolscrs"));

    // The convênio takes 27 to 46, so the name has to start at 47; it is cut to 30 characters to
    // end at 76.
    const RegistroCnab cabecalho = ComCampos(RIDOzBancoFamiliaBradesco::Cabecalho400(QString()), QStringLiteral("Cresol SC/RS 400: header"), {
        Numerico(27, 20, QStringLiteral("convênio"), [](C c) { return OnlyNumber(c.cedente.Convenio); }, true),
        CampoRegistro{47, 30, FormatoCampo::Direita, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome.left(30); }, {}, false},
        Brancos(101, 10)});
    // The family's detail record with these six stretches left blank.
    const RegistroCnab detalhe = ComCampos(RIDOzBancoFamiliaBradesco::Detalhe400(QString()), QStringLiteral("Cresol SC/RS 400: detalhe tipo 1"), {
        Brancos(63, 3), Brancos(83, 10), Brancos(140, 8), Brancos(150, 1), Brancos(157, 4), Brancos(335, 60)});
    d->layouts.append(LayoutEscrito(c400, {detalhe, RIDOzBancoFamiliaBradesco::Mensagem400(QStringLiteral("Cresol SC/RS 400: mensagens tipo 2"), true)},
                                    {cabecalho}));
    // CNAB 240 returns through the generic reader; a segment other than T and U is noted, not read.
    LayoutBanco l240;
    // Only a width and a selector, no records to write: this matches the refusal in
    // RecusaLayoutRemessa. A derived class that writes CNAB 240 has to supply the records and keep
    // the selector.
    l240.layout = c240;
    l240.largura = 240;
    l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
    d->layouts.append(l240);
    return d;
}

}  // namespace

// Built on the first call and const from then on, as every object of the class holds the same one.
std::shared_ptr<const DeclaracaoBanco> RIDOzBancoCresolSCRS::DeclaracaoCresolSCRS()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = montarDeclaracaoCresolscrs();
    return d;
}

RIDOzBancoCresolSCRS::RIDOzBancoCresolSCRS(RIDOzBanco *owner) : RIDOzBancoFamiliaBradesco(owner, DeclaracaoCresolSCRS()) {}

// For derived classes that bring a declaration of their own.
RIDOzBancoCresolSCRS::RIDOzBancoCresolSCRS(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao)
    : RIDOzBancoFamiliaBradesco(owner, std::move(declaracao))
{
}

QString RIDOzBancoCresolSCRS::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    // Letters are their own codes, numbers compare by value ("5" is "05"); the fallbacks carry "%1".
    static const auto motivos = TabelaCodigos::Embutida(QStringLiteral("cresol-motivos"));
    // The code put in place of "%1" always has two characters: "5" shows as "05" and "123" as
    // "12".
    QString texto = motivos->Motivo(tipo, codigo);
    return texto.replace(QLatin1String("%1"), codigo.trimmed().rightJustified(2, u'0').left(2));
}

QString RIDOzBancoCresolSCRS::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    // Goes through the text form, 5 as "05", so both overloads give the same description.
    return CodMotivoRejeicaoToDescricao(tipo, QString::number(codigo).rightJustified(2, u'0'));
}

QString RIDOzBancoCresolSCRS::RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const
{
    return layout == c240 ? QStringLiteral("CNAB 240 não implementado para esse Banco!") : QString();
}

QString RIDOzBancoCresolSCRS::CodigoEmpresaRetorno() const
{
    // The same digits the remittance header carries at 27, in the same width of 20: "12345" comes
    // out as fifteen zeros and 12345.
    return FormatarCampo(OnlyNumber(Cedente().Convenio), 20, FormatoCampo::Zeros);
}

// Accepts any code, the empty one included, so nothing is filtered out here.
bool RIDOzBancoCresolSCRS::MotivoValido(const QString &) const { return true; }

void RIDOzBancoCresolSCRS::AdicionarMotivo(RIDOzTitulo &t, const QString &codigo) const
{
    // Both lists grow together, so a code and its description share an index. The title's
    // occurrence type must be set before this call, because the description depends on it.
    t.MotivoRejeicaoComando.append(codigo);
    t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, codigo));
}

void RegistrarBancoCresolSCRS()
{
    RegistrarBanco(cobBancoCresolSCRS, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoCresolSCRS>(b); });
}
