/*
 * Describes a bank mostly as data: one shared declaration holds its profile, check-digit rule,
 * hooks and record layouts, and the constructor hands it to the base class. The fields of a layout
 * are functions that run later, for one title at a time, and several of them call back into the
 * bank's hooks, so a replaced hook changes the records too. DeclararComuns, Layout240 and the
 * static helpers also serve banks that start from this declaration. The overrides near the end
 * wrap the base class where this bank's messages, rejection codes or return headers differ.
 */
#include "banking/banks/bancounicredrs.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// Left-pads to the fixed widths that the texts joined below rely on, such as the carteira's three
// characters.
QString zerosUnicredrs(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }

// Digits of a text read as a whole number ("0012-3" -> "123"); empty gives "0".
QString numeroInteiroUnicredrs(const QString &texto)
{
    // The loop stops at one character, so "000" becomes "0" and not an empty text. Removing the
    // zeros first lets callers compare the real length of a number with the space it has.
    QString d = OnlyNumber(texto);
    while (d.size() > 1 && d.startsWith(u'0')) d.remove(0, 1);
    return d.isEmpty() ? QStringLiteral("0") : d;
}

QString ddmmaaUnicredrs(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
QString ddmmaaaaUnicredrs(TDateTime d) { return d.toString(QStringLiteral("ddMMyyyy")); }

// The amount function is captured by copy because the field is kept in the layout and run long
// after this call has returned.
CampoRegistro centavosUnicredrs(int inicio, int tamanho, const QString &nome, std::function<Currency(const RIDOzTitulo &)> f)
{
    return Numerico(inicio, tamanho, nome, [f](C c) { return TextoCentavos(f(*c.titulo)); }, true);
}

// A money field written only when above zero, else zeros.
CampoRegistro centavosSePositivoUnicredrs(int inicio, int tamanho, const QString &nome, std::function<Currency(const RIDOzTitulo &)> f)
{
    // Zero and negative amounts both return an empty text, which the numeric field fills with
    // zeros, so no minus sign can reach the record.
    return Numerico(inicio, tamanho, nome, [f](C c) {
        const Currency v = f(*c.titulo);
        return v > Currency() ? TextoCentavos(v) : QString(); }, true);
}

// Uses the title's original occurrence, so the command follows what was asked for this title and
// is looked up through the bank's own code table.
QString comandoUnicredrs(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }

// Start positions count from 1 and are written by hand. The fields run from 1 to 400 without gap
// or overlap, so widening one means moving the start of those after it and shrinking another.
QList<RegistroCnab> detalhe400Unicredrs()
{
    RegistroCnab r{QStringLiteral("Unicred 400: título (tipo 1)"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 1, QStringLiteral("1")),
        Numerico(2, 5, QStringLiteral("agência"), [](C c) { return numeroInteiroUnicredrs(c.cedente.Agencia()); }, true),
        Texto(7, 1, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito; }),
        Numerico(8, 12, QStringLiteral("conta"), [](C c) { return numeroInteiroUnicredrs(c.cedente.Conta()); }, true),
        Texto(20, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
        Fixo(21, 1, QStringLiteral("0")),
        Numerico(22, 3, QStringLiteral("carteira"), [](C c) { return numeroInteiroUnicredrs(c.titulo->Carteira()); }, true),
        // Agency, account in seven digits and its digit: an account that does not fit is refused.
        CampoRegistro{25, 13, FormatoCampo::Zeros, QStringLiteral("agência/conta"), [](C c) {
            // Agency 1234, account 56789 and digit 0 give "01234" + "0056789" + "0", thirteen
            // characters. An account of eight digits is left whole, which makes fourteen and
            // overflows the field instead of silently losing a digit.
            const QString conta = numeroInteiroUnicredrs(c.cedente.Conta());
            return zerosUnicredrs(numeroInteiroUnicredrs(c.cedente.Agencia()), 5) + (conta.size() > 7 ? conta : zerosUnicredrs(conta, 7)) + c.cedente.ContaDigito.left(1); },
            {}, true},
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Numerico(63, 3, QStringLiteral("banco"), [](C c) { return QString::number(c.banco.Numero()); }),
        Fixo(66, 2, QStringLiteral("00")),
        Numerico(68, 15, QStringLiteral("nosso número"), [](C c) { return RIDOzBancoUnicredRS::NossoNumeroComDigito(c.banco, *c.titulo); }, true),
        centavosUnicredrs(83, 10, QStringLiteral("desconto por dia"), [](const RIDOzTitulo &t) { return t.ValorDescontoAntDia; }),
        Fixo(93, 1, QStringLiteral("0")), Brancos(94, 12), Fixo(106, 1, QStringLiteral("0")), Brancos(107, 2),
        Texto(109, 2, QStringLiteral("comando"), comandoUnicredrs),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaUnicredrs(c.titulo->Vencimento()); }),
        centavosUnicredrs(127, 13, QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); }),
        Zeros(140, 11),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaUnicredrs(c.titulo->DataDocumento); }),
        CampoRegistro{157, 4, FormatoCampo::Zeros, QStringLiteral("instruções"), [](C c) { return c.banco.InstrucoesProtesto(*c.titulo); }, {}, true},
        centavosUnicredrs(161, 13, QStringLiteral("juros"), [](const RIDOzTitulo &t) { return RIDOzBancoClass::ValorMoraJurosDia(t); }),
        // No discount date is written as zeros (never as the date system's day zero).
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
            // A default-constructed date stands for "no discount", hence the comparison before
            // formatting.
            const TDateTime d = c.titulo->DataDesconto;
            return d > TDateTime() ? ddmmaaUnicredrs(d) : QStringLiteral("000000"); }),
        centavosUnicredrs(180, 13, QStringLiteral("desconto"), [](const RIDOzTitulo &t) { return t.ValorDesconto; }),
        Numerico(193, 10, QStringLiteral("nosso número"), [](C c) { return RIDOzBancoUnicredRS::NossoNumeroComDigito(c.banco, *c.titulo).chopped(1); }, true),
        Texto(203, 1, QStringLiteral("dígito do nosso número"), [](C c) { return RIDOzBancoUnicredRS::NossoNumeroComDigito(c.banco, *c.titulo).right(1); }),
        Fixo(204, 2, QStringLiteral("00")),
        centavosUnicredrs(206, 13, QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento; }),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](C c) { return c.banco.DefineTipoSacado(*c.titulo); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado().Logradouro + u' ' + c.titulo->Sacado().Numero; }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        Texto(327, 8, QStringLiteral("CEP"), [](C c) { return c.titulo->Sacado().CEP; }),
        Texto(335, 20, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(355, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Brancos(357, 38),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    return {r};
}

// Built on the first call and then shared as const by the instances of the bank, so nothing that
// belongs to one beneficiary or title may be stored in it.
std::shared_ptr<const DeclaracaoBanco> declaracaoUnicredrs()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoUnicredRS");
        p.Numero = 91;
        p.Digito = 4;
        p.Nome = QStringLiteral("UNICRED");
        // Ten digits plus one check digit fill the eleven positions 38-48 of segment P, and the
        // 400 detail splits the same text into ten at 193 and one at 203. Changing this size means
        // changing those fields.
        p.TamanhoMaximoNossoNum = 10;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 3;
        p.CodParametroMovimento = QStringLiteral("113");
        // The same upper weight is passed to DeclararComuns just below; keep the two values equal.
        p.ModuloMultiplicadorFinal = 7;

        RIDOzBancoUnicredRS::DeclararComuns(*d, 7);
        // This is the text the check digit is computed over. Carteira "21" is padded to "021" and
        // characters 2-3 are taken, so with number 0000012345 the text is "210000012345". Padding
        // first makes a carteira given as "21" or "021" yield the same digit.
        d->documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) {
            return zerosUnicredrs(t->Carteira().trimmed(), 3).mid(1, 2) + t->NossoNumero();
        };
        // Printed form of the number: carteira "021" and number 0000012345 give "21/0000012345-"
        // followed by the check digit. It takes the same two carteira characters as the digit's
        // text above, so what is printed matches what was computed.
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return zerosUnicredrs(t->Carteira().trimmed(), 3).mid(1, 2) + u'/' + t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
        });

        d->layouts.append(LayoutEscrito(c400, detalhe400Unicredrs()));
        // The empty adjustment leaves segment P as it is, and false asks for the percentage fine
        // to be rounded, not cut.
        d->layouts.append(RIDOzBancoUnicredRS::Layout240(QStringLiteral("091"), {}, false));
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("unicredrs"));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoUnicredRS::RIDOzBancoUnicredRS(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoUnicredrs()) {}

// Hands out the shared const object itself; a bank that wants to change something has to copy it
// first.
std::shared_ptr<const DeclaracaoBanco> RIDOzBancoUnicredRS::DeclaracaoUnicredRS() { return declaracaoUnicredrs(); }

// Lets a derived bank supply a declaration of its own while keeping the overrides of this class.
RIDOzBancoUnicredRS::RIDOzBancoUnicredRS(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> d)
    : RIDOzBancoClass(owner, std::move(d))
{
}

// Sets the digit rule, the free field and the hooks on the declaration it is given. A bank that
// wants a different one must set it after this call, or after copying a declaration that already
// went through it, since the later assignment wins.
void RIDOzBancoUnicredRS::DeclararComuns(DeclaracaoBanco &d, int pesoFinal)
{
    RegraDigito r;
    r.final = pesoFinal;
    // Remainders 0 and 1 are mapped explicitly because subtracting them from 11 would give 11 and
    // 10, which do not fit in one digit.
    r.porResto = {{0, QStringLiteral("0")}, {1, QStringLiteral("0")}};
    d.digitoNossoNumero = r;
    d.campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) { return CampoLivre(b, *t); };
    d.provedores.insert(QStringLiteral("DefineCodigoMoraJuros"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return CodigoMoraJuros(*t); });
    d.provedores.insert(QStringLiteral("DefineCodigoDesconto"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return CodigoDesconto(*t); });
    d.provedores.insert(QStringLiteral("DefineCodigoMulta"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return CodigoMulta(*t); });
    // The title is ignored here, so this hook can be called without one, as LerRetorno240 does.
    // Whether its text is empty also decides there which header field is compared.
    d.provedores.insert(QStringLiteral("DefineCodBeneficiarioHeader"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) { return b.Cedente().CodigoCedente; });
}

// Pairs the segments written to the bank (P, Q, R) with the ones read back (T with its U). The
// flag is captured by value because the fine is worked out when a record is written.
LayoutBanco RIDOzBancoUnicredRS::Layout240(const QString &banco, const AjusteCampos &ajustarP, bool cortarMulta)
{
    // The fine of segment R (75-89) by its code: an amount in cents for "1", the rate times 100 for "2".
    LayoutBanco l = LayoutEscrito(c240, Segmentos240(banco, ajustarP, [cortarMulta](C c) {
        const RIDOzTitulo &t = *c.titulo;
        // The code comes from the bank's hook and not from the static CodigoMulta, so position 66
        // and the amount at 75-89 follow the same choice even when a derived bank replaces the
        // hook.
        const QString codigo = c.banco.DefineCodigoMulta(t);
        if (codigo == QLatin1String("1")) return MultaEmCentavos(t, cortarMulta);
        if (codigo == QLatin1String("2")) return PercentualX100(t.PercentualMulta);
        // With the remaining code "3" there is no amount, and the field is filled with zeros.
        return QString();
    }));
    l.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
    return l;
}

// The free field of the barcode has 25 positions: agency 4, account with digit 10, number 10 and
// check digit 1. Agency 1234, account 56789-0 and number 0000012345 give "1234" + "0000567890" +
// "0000012345" and the digit.
QString RIDOzBancoUnicredRS::CampoLivre(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    const RIDOzCedente &c = b.Cedente();
    // Account and digit as one number of ten digits: a longer one is refused, not cut.
    const QString conta = numeroInteiroUnicredrs(c.Conta() + c.ContaDigito);
    // Leading zeros are already gone at this point, so an account stored zero-filled to twelve is
    // judged by its significant digits and is not refused for its padding.
    if (conta.size() > 10)
        throw Exception(QStringLiteral("Conta %1-%2 não cabe nas 10 posições do código de barras do banco %3")
                            .arg(c.Conta(), c.ContaDigito, b.NomeNasMensagens()));
    return zerosUnicredrs(OnlyNumber(c.Agencia()), 4) + zerosUnicredrs(conta, 10) + zerosUnicredrs(t.NossoNumero(), 10) + b.CalcularDigitoVerificador(t);
}

// Types without a case of their own, including a title with no interest, fall to "5".
QString RIDOzBancoUnicredRS::CodigoMoraJuros(const RIDOzTitulo &t)
{
    switch (t.CodigoMoraJuros) {
    case cjValorDia: return QStringLiteral("1");
    case cjTaxaMensal: return QStringLiteral("2");
    case cjTaxaDiaria: return QStringLiteral("4");
    default: return QStringLiteral("5");
    }
}

QString RIDOzBancoUnicredRS::CodigoDesconto(const RIDOzTitulo &t)
{
    // The kinds of discount are not told apart: whatever is not cdSemDesconto is written as "1".
    return t.CodigoDesconto == cdSemDesconto ? QStringLiteral("0") : QStringLiteral("1");
}

QString RIDOzBancoUnicredRS::CodigoMulta(const RIDOzTitulo &t)
{
    // The flag is tested before the code and wins over it: a title marked as a fixed amount gives
    // "1" even if its code says percentage. MultaEmCentavos tests the same flag first, so code and
    // amount agree.
    if (t.MultaValorFixo) return QStringLiteral("1");
    switch (t.CodigoMulta) {
    case cmValorFixo: return QStringLiteral("1");
    case cmPercentual: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

QString RIDOzBancoUnicredRS::MultaEmCentavos(const RIDOzTitulo &t, bool cortar)
{
    // With the flag set, PercentualMulta holds an amount of money and not a rate: 12.34 becomes
    // "1234".
    if (t.MultaValorFixo) return QString::number(static_cast<qlonglong>((t.PercentualMulta * Decimal::fromInt(100)).roundTo(0).wholeUnits()));
    const Decimal valor = Decimal::fromCurrency(t.ValorDocumento()) * t.PercentualMulta / Decimal::fromInt(100);
    // A document of 199.90 at 2% gives 3.998: cut it is "399", rounded it is "400". This path also
    // serves a title whose code is cmValorFixo without the flag, where the rate is still turned
    // into an amount.
    const Decimal cents = cortar ? (valor.truncateTo(2) * Decimal::fromInt(100)) : (valor * Decimal::fromInt(100)).roundABNT(0);
    return QString::number(static_cast<qlonglong>(cents.wholeUnits()));
}

// Both parts come from one call, so the number and its digit always belong together. The 400
// detail takes them apart again with chopped(1) and right(1), which relies on the digit being a
// single character.
QString RIDOzBancoUnicredRS::NossoNumeroComDigito(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    QString nn, dv;
    b.ValidaNossoNumeroResponsavel(nn, dv, t);
    return nn + dv;
}

QList<RegistroCnab> RIDOzBancoUnicredRS::Segmentos240(const QString &banco, const AjusteCampos &ajustarP, FonteCampo multa)
{
    // The bank's text must have exactly three characters: "091" gives "09100013", the opening
    // shared by the three segments, and the fields that follow start at the fixed position 18.
    const QString inicio = banco + QStringLiteral("00013");
    QList<CampoRegistro> p = InicioSegmento240(inicio, QStringLiteral("P"));
    p << Numerico(18, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true)
      << Texto(23, 1, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito; })
      << Numerico(24, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true)
      << Numerico(36, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; })
      << Fixo(37, 1, QStringLiteral("0"))
      << CampoRegistro{38, 11, FormatoCampo::ZerosDireita, QStringLiteral("nosso número"),
                       [](C c) { return NossoNumeroComDigito(c.banco, *c.titulo); }, {}, true}
      << Brancos(49, 8)
      << Numerico(57, 2, QStringLiteral("carteira"), [](C c) { return c.titulo->Carteira(); })
      << Brancos(59, 4)
      << Texto(63, 15, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; })
      << Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return ddmmaaaaUnicredrs(c.titulo->Vencimento()); })
      << centavosUnicredrs(86, 15, QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); })
      << Brancos(101, 6) << Fixo(107, 1, QStringLiteral("N")) << Brancos(108, 1)
      << Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.banco.DefineAceite(*c.titulo); })
      << Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return ddmmaaaaUnicredrs(c.titulo->DataDocumento); })
      << Texto(118, 1, QStringLiteral("código de juros"), [](C c) { return c.banco.DefineCodigoMoraJuros(*c.titulo); })
      << Brancos(119, 8)
      << centavosSePositivoUnicredrs(127, 15, QStringLiteral("juros"), [](const RIDOzTitulo &t) { return t.ValorMoraJuros; })
      << Texto(142, 1, QStringLiteral("código de desconto"), [](C c) { return c.banco.DefineCodigoDesconto(*c.titulo); })
      << Texto(143, 8, QStringLiteral("data do desconto"), [](C c) { return c.banco.DefineDataDesconto(*c.titulo, QStringLiteral("ddmmyyyy")); })
      << centavosSePositivoUnicredrs(151, 15, QStringLiteral("desconto"), [](const RIDOzTitulo &t) { return t.ValorDesconto; })
      << Brancos(166, 15)
      << centavosUnicredrs(181, 15, QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento; })
      << Texto(196, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; })
      << Texto(221, 1, QStringLiteral("código de protesto"), [](C c) {
             const RIDOzTitulo &t = *c.titulo;
             // A protest needs both a date and a positive number of days; otherwise the code is
             // "3". The days field beside it turns a negative count into 0, so no sign is written.
             return t.DataProtesto() > TDateTime() && t.DiasDeProtesto() > 0 ? c.banco.DefineTipoDiasProtesto(t) : QStringLiteral("3"); })
      << Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) { return QString::number(std::max(0, c.titulo->DiasDeProtesto())); }, true)
      << Brancos(224, 4) << Fixo(228, 2, QStringLiteral("09")) << Zeros(230, 10) << Brancos(240, 1);
    // Runs once segment P is complete, so an adjustment can find a field by its start position and
    // replace it. An empty adjustment is skipped.
    if (ajustarP) ajustarP(p);

    QList<CampoRegistro> q = InicioSegmento240(inicio, QStringLiteral("Q"));
    q << CamposPagadorQ240([](C c) { return c.titulo->Sacado().Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); })
      << Texto(154, 1, QStringLiteral("tipo do avalista"), [](C c) {
             const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
             if (a.Pessoa == pJuridica) return QStringLiteral("2");
             // Reached when the guarantor is not a company: without a document there is taken to
             // be no guarantor and "0" is written, with one "1".
             return a.CNPJCPF.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"); })
      << Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true)
      << Texto(170, 40, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; })
      << Brancos(210, 31);

    QList<CampoRegistro> r = InicioSegmento240(inicio, QStringLiteral("R"));
    r << Brancos(18, 48)
      << Texto(66, 1, QStringLiteral("código da multa"), [](C c) { return c.banco.DefineCodigoMulta(*c.titulo); })
      << Brancos(67, 8)
      << Numerico(75, 15, QStringLiteral("multa"), std::move(multa), true)
      << Brancos(90, 151);

    // The condition leaves segment R out for a title with no fine. It also covers fixed amounts,
    // because these are held in PercentualMulta as well.
    RegistroCnab segR{QStringLiteral("Unicred 240: segmento R"), 240, false, r, [](C c) { return c.titulo->PercentualMulta > Decimal(); }};
    return {RegistroCnab{QStringLiteral("Unicred 240: segmento P"), 240, false, p, {}},
            RegistroCnab{QStringLiteral("Unicred 240: segmento Q"), 240, false, q, {}}, segR};
}

// The same numeric code can mean different things in the two file formats, so the table follows
// the layout in use at the time of the call. Both tables are loaded once and kept.
QString RIDOzBancoUnicredRS::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    static const auto t240 = TabelaCodigos::Embutida(QStringLiteral("unicredrs-motivos240"));
    static const auto t400 = TabelaCodigos::Embutida(QStringLiteral("unicredrs-motivos400"));
    return DescricaoMotivo(*(LayoutAtual() == c240 ? t240 : t400), tipo, codigo);
}

QString RIDOzBancoUnicredRS::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    const QString c = codigo.trimmed();
    // Codes that are empty or hold anything but digits, such as "A1", have no entry in these
    // numeric tables and give an empty description. "07" goes on as 7 to the numeric overload,
    // which is virtual, so a derived bank's version is used.
    if (c.isEmpty() || OnlyNumber(c) != c) return {};
    return CodMotivoRejeicaoToDescricao(tipo, c.toInt());
}

QString RIDOzBancoUnicredRS::MontaInstrucoesCNAB400(const RIDOzTitulo &t, int numeroRegistro) const
{
    // The base message record is laid out for eleven digits of nosso número: this bank's ten take a
    // leading zero, so the record keeps its 400 positions.
    QString r = RIDOzBancoClass::MontaInstrucoesCNAB400(t, numeroRegistro);
    // Index 382 is position 383 of the record. The insertion is tied to a length of exactly 399,
    // so an empty result, or a record that already has 400 characters, passes through unchanged.
    if (r.size() == 399) r.insert(382, u'0');
    return r;
}

void RIDOzBancoUnicredRS::GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const
{
    // The base runs first so that the message follows its own title in the file. The count passed
    // on is taken after that; swapping the steps would change both the order and the number.
    RIDOzBancoClass::GerarRegistroTransacao400(t, execucao);
    const QString mensagem = MontaInstrucoesCNAB400(t, static_cast<int>(execucao.Entradas().size()));
    if (!mensagem.isEmpty()) execucao.Entradas().append(VIRaUtil::UpperAscii(mensagem));
}

void RIDOzBancoUnicredRS::LerRetorno240(LeituraRetorno &leitura) const
{
    // The generic reader checks the CNPJ only: the agency and the beneficiary code (or the account)
    // of the header are checked here, before any title is read.
    const QString header = leitura.Linhas().value(0);
    // With no lines at all the header is an empty text and -1 is the fallback, which is no bank's
    // number. The check is then skipped, as it is for a file of another bank, and the generic
    // reader deals with it.
    if (LeituraRetorno::Inteiro(header.mid(0, 3), -1) == Numero()) {
        // When a beneficiary code is configured, the fourteen characters from position 59 are
        // compared as a code; otherwise the first twelve of them are compared as the account.
        // Offsets in mid count from 0, so 52 is position 53.
        const bool comCodigo = !DefineCodBeneficiarioHeader().trimmed().isEmpty();
        ValidarDadosRetorno(header.mid(52, 5).trimmed(), comCodigo ? header.mid(58, 14).trimmed() : header.mid(58, 12).trimmed(),
                            comCodigo, QString());
    }
    RIDOzBancoClass::LerRetorno240(leitura);
}

bool RIDOzBancoUnicredRS::ValidarDadosRetorno(const QString &agencia, const QString &conta, bool validaCodCedente,
                                              const QString &cnpjcpf) const
{
    // The files carry the account zero-filled to twelve: the leading zeros beyond the bank's width are
    // not digits of the account.
    QString c = conta;
    // With a width of 7, "000000056789" loses five zeros and becomes "0056789". "001234567890"
    // stops at "1234567890": significant digits are not dropped, so a longer account stays
    // different. A beneficiary code is left untouched, as its zeros may count.
    const int largura = Perfil().TamanhoConta;
    while (!validaCodCedente && c.size() > largura && c.startsWith(u'0')) c.remove(0, 1);
    return RIDOzBancoClass::ValidarDadosRetorno(agencia, c, validaCodCedente, cnpjcpf);
}

void RegistrarBancoUnicredRS()
{
    // The factory makes a new bank for the owner it is given; the instances share the one
    // declaration.
    RegistrarBanco(cobUnicredRS, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBancoUnicredRS>(owner); });
}
