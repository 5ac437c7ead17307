/*
 * Builds Mercantil's nosso número, barcode free field and CNAB 400 remittance records from the
 * beneficiary and the title. One composition of agency, modality, carteira, number and check digit
 * feeds the free field, the title record and the printed number, so a change to it reaches all
 * three. The beneficiary's agency and code are checked inside that composition, and a bad value
 * throws instead of producing a slip or record. The layouts, hooks and profile are gathered in one
 * declaration that the bank objects share, and the registration function ties the class to its
 * bank type.
 */
#include "banking/banks/bancomercantil.h"

#include "banking/banks/comum.h"
#include "banking/core/cnab/tabelas.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// Six digits with a two-digit year: 5 March 2024 gives 050324.
QString ddmmaaMercantil(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }

// A modality that is not exactly two characters after trimming falls back to 22, so this part
// keeps its width inside the nosso número: "5" gives 22, " 07 " gives 07. The two characters are
// not checked to be digits.
QString modalidadeMercantil(const RIDOzCedente &c)
{
    const QString m = c.Modalidade.trimmed();
    return m.size() == 2 ? m : QStringLiteral("22");
}

// The agency and the beneficiary code go whole into the nosso número, the barcode and the file: a
// shorter value would be padded differently in each and name another account.
void conferirContaMercantil(const RIDOzCedente &c)
{
    const QString agencia = c.Agencia().trimmed();
    // Comparing with the digits-only text rejects letters and punctuation that the length test
    // alone would let through, such as "12-4".
    if (agencia.size() != 4 || OnlyNumber(agencia) != agencia)
        throw Exception(QStringLiteral("Banco Mercantil: a agência do beneficiário \"%1\" deve ter 4 dígitos (informado \"%2\")")
                            .arg(c.Nome, c.Agencia()));
    const QString codigo = c.CodigoCedente.trimmed();
    if (codigo.size() != 9 || OnlyNumber(codigo) != codigo)
        throw Exception(QStringLiteral("Banco Mercantil: o código do beneficiário \"%1\" deve ter 9 dígitos (informado \"%2\")")
                            .arg(c.Nome, c.CodigoCedente));
}

// The text the check digit is taken over: it includes the agency and the modality, so the same
// number under another agency or modality can get a different digit. The digit itself is not part
// of it.
QString documentoMercantil(const RIDOzBancoClass &b, const RIDOzTitulo *t)
{
    const RIDOzCedente &c = b.Cedente();
    return c.Agencia() + modalidadeMercantil(c) + t->Carteira() + FormatarCampo(t->NossoNumero(), 6, FormatoCampo::ZerosDireita);
}

// With a one-character check digit this is 4 + 2 + 2 + 6 + 1 = 15 characters, the width of the
// title record's nosso número field. Number 123 goes in as 000123. The account check comes first,
// so callers get an exception and never a partial composition.
QString composicaoMercantil(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    const RIDOzCedente &c = b.Cedente();
    conferirContaMercantil(c);
    return c.Agencia().trimmed() + modalidadeMercantil(c) + FormatarCampo(t.Carteira(), 2, FormatoCampo::Brancos) +
           FormatarCampo(t.NossoNumero(), 6, FormatoCampo::ZerosDireita) + b.CalcularDigitoVerificador(t);
}

// Shared by the title and trailer records, which take their number from the run's line counter.
// The header writes a literal 000001 and does not draw from it.
CampoRegistro sequenciaMercantil()
{
    return Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true);
}

// The getter is a plain function pointer, so the lambdas passed in cannot capture anything; what
// they need must come from the title.
CampoRegistro centavosMercantil(int inicio, int tamanho, const QString &nome, Currency (*valor)(const RIDOzTitulo &))
{
    return Numerico(inicio, tamanho, nome, [valor](C c) { return TextoCentavos(valor(*c.titulo)); }, true);
}

// Fields are given as start and length with positions counted from 1. In the three records below
// each field begins where the previous one ends and the last ends at 400, so changing one length
// means moving the starts after it.
RegistroCnab registroMercantil(const QString &nome, QList<CampoRegistro> campos)
{
    return RegistroCnab{nome, 400, true, std::move(campos), {}};
}

QList<RegistroCnab> cabecalho400Mercantil()
{
    return {registroMercantil(QStringLiteral("Mercantil 400: header"), {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Fixo(12, 15, QStringLiteral("COBRANCA")),
        Texto(27, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }),
        Numerico(31, 15, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }),
        Brancos(46, 1),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 18, QStringLiteral("389BANCO MERCANTIL")),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaMercantil(c.execucao.Agora()); }),
        Brancos(101, 281), Fixo(382, 8, QStringLiteral("01600   ")),
        Numerico(390, 5, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Fixo(395, 6, QStringLiteral("000001")),
    })};
}

QList<RegistroCnab> detalhe400Mercantil()
{
    return {registroMercantil(QStringLiteral("Mercantil 400: título"), {
        Fixo(1, 1, QStringLiteral("1")),
        Texto(2, 3, QStringLiteral("código da multa"), [](C c) {
            // The code follows the percentage alone: above zero gives 092, otherwise 000.
            return c.titulo->PercentualMulta > Decimal() ? QStringLiteral("092") : QStringLiteral("000"); }),
        Numerico(5, 13, QStringLiteral("multa"), [](C c) {
            // The percentage is written in hundredths, rounded to a whole number: 2.5% becomes
            // 250.
            return QString::number(static_cast<qlonglong>((c.titulo->PercentualMulta * Decimal::fromInt(100)).roundTo(0).wholeUnits())); }),
        Texto(18, 6, QStringLiteral("dia seguinte ao vencimento"), [](C c) {
            // Plain calendar days, with no shift for weekends or holidays: a due date of 31
            // January gives 1 February. It is written even when there is no penalty.
            return ddmmaaMercantil(TDateTime::fromQDate(c.titulo->Vencimento().toQDate().addDays(1))); }),
        Brancos(24, 5),
        Numerico(29, 9, QStringLiteral("código do beneficiário"), [](C c) {
            conferirContaMercantil(c.cedente);
            return c.cedente.CodigoCedente.trimmed(); }),
        Numerico(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(63, 15, QStringLiteral("nosso número"), [](C c) { return composicaoMercantil(c.banco, *c.titulo); }),
        Brancos(78, 5),
        Numerico(83, 15, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }),
        centavosMercantil(98, 10, QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); }),
        Fixo(108, 1, QStringLiteral("1")),
        Texto(109, 2, QStringLiteral("comando"), [](C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaMercantil(c.titulo->Vencimento()); }),
        centavosMercantil(127, 13, QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); }),
        Fixo(140, 10, QStringLiteral("3890000001")),
        Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("S") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaMercantil(c.titulo->DataDocumento); }),
        // Instruction codes are numbers: "9" is instruction 09.
        Numerico(157, 2, QStringLiteral("instrução 1"), [](C c) { return c.titulo->Instrucao1.trimmed(); }),
        Numerico(159, 2, QStringLiteral("instrução 2"), [](C c) { return c.titulo->Instrucao2.trimmed(); }),
        centavosMercantil(161, 13, QStringLiteral("juros"), [](const RIDOzTitulo &t) { return RIDOzBancoClass::ValorMoraJurosDia(t); }),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
            // An unset discount date is written as six zeros, since formatting the empty date
            // would not give that. The test looks at the date, while the discount amount is
            // written on its own from its own field.
            return c.titulo->DataDesconto > TDateTime() ? ddmmaaMercantil(c.titulo->DataDesconto) : QStringLiteral("000000"); }),
        centavosMercantil(180, 13, QStringLiteral("desconto"), [](const RIDOzTitulo &t) { return t.ValorDesconto; }),
        Zeros(193, 26),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](C c) {
            const int p = c.titulo->Sacado().Pessoa;
            // A payer who is neither an individual nor a company gets 99.
            return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }),
        Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado().Logradouro + c.titulo->Sacado().Numero; }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        CampoRegistro{327, 8, FormatoCampo::ZerosDireita, QStringLiteral("CEP"), [](C c) { return c.titulo->Sacado().CEP; }, {}, false},
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 30, QStringLiteral("beneficiário final"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Brancos(382, 12), Fixo(394, 1, QStringLiteral("1")),
        sequenciaMercantil(),
    })};
}

QList<RegistroCnab> rodape400Mercantil()
{
    return {registroMercantil(QStringLiteral("Mercantil 400: trailer"), {Fixo(1, 1, QStringLiteral("9")), Brancos(2, 393), sequenciaMercantil()})};
}

std::shared_ptr<const DeclaracaoBanco> declaracaoMercantil()
{
    // Built once, on first use, by the lambda called in place, then kept for the life of the
    // program. The hooks take the bank and title as arguments instead of capturing them, which
    // lets one read-only declaration serve several bank objects.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoMercantil");
        p.Numero = 389;
        p.Digito = 1;
        p.Nome = QStringLiteral("Banco Mercantil");
        // These two widths match the 6 and 2 used when the composition is padded; change them
        // together.
        p.TamanhoMaximoNossoNum = 6;
        p.TamanhoCarteira = 2;
        d->digitoNossoNumero = RegraDigito{};
        d->documentoModulo = documentoMercantil;
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // The free field is 15 + 9 + 1 = 25 characters, the length a Brazilian slip barcode
            // reserves for it. The last digit is 0 when the title has a discount amount and 2 when
            // it has none.
            return composicaoMercantil(b, *t) + b.Cedente().CodigoCedente.trimmed() +
                   (t->ValorDesconto > Currency() ? QStringLiteral("0") : QStringLiteral("2"));
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // Skips the four agency digits, leaving modality, carteira, number and check digit.
            // The digit was still computed with the agency included.
            return composicaoMercantil(b, *t).mid(4);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + c.CodigoCedente;
        });
        // The title records come first, then header and trailer. All three have the same type, so
        // swapping them would compile and give a wrong file.
        d->layouts.append(LayoutEscrito(c400, detalhe400Mercantil(), cabecalho400Mercantil(), rodape400Mercantil()));
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("mercantil"));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoMercantil::RIDOzBancoMercantil(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoMercantil()) {}

QString RIDOzBancoMercantil::Modalidade() const
{
    return modalidadeMercantil(Cedente());
}

// Returns the whole composition with the agency in front and no separators, unlike the slip's
// field, which drops the agency. It throws when the agency or beneficiary code is malformed.
QString RIDOzBancoMercantil::FormataNossoNumero(const RIDOzTitulo &t) const
{
    return composicaoMercantil(*this, t);
}

// Each call of the registered factory makes a new bank object, handed over to the caller, while
// the declaration behind it stays shared.
void RegistrarBancoMercantil()
{
    RegistrarBanco(cobBancoMercantil, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBancoMercantil>(owner); });
}
