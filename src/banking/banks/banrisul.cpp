/*
 * Carries bank 41 as one shared declaration, with its CNAB 400 and CNAB 240 records written as
 * lists of fields, and reads both return layouts. The records draw on the title, the beneficiary
 * and the running execution, whose totals feed the trailers. The nosso número is zero-filled to
 * eight digits before its two check digits are computed, in the records as in the printed form.
 * VersaoAcima102 switches many CNAB 240 fields, the barcode and the printed beneficiary code
 * between two forms. Both readers check bank and beneficiary before the titles and set the nosso
 * número's width for that read.
 */
#include "banking/banks/banrisul.h"

#include "banking/banks/asbace.h"
#include "banking/banks/comum.h"
#include "banking/banks/retornobanco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

QString zerosBanrisul(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }

// Agency and beneficiary code as the files carry them.
QString codigoBeneficiarioBanrisul(const RIDOzCedente &c)
{
    // Four digits of agency and nine of code fill the 13 positions: "0102" with "1234567.89" gives
    // "0102123456789". Punctuation in the code is dropped first.
    return zerosBanrisul(c.Agencia().trimmed().left(4) + OnlyNumber(c.CodigoCedente), 13);
}

// An unset date and one equal to the due date both count as not after it, so the callers fall to
// their default.
bool depoisDoVencimentoBanrisul(const RIDOzTitulo &t, TDateTime data) { return !data.isZero() && data > t.Vencimento(); }

// The instructions the record carries (the title keeps its own).
QString instrucao1Banrisul(const RIDOzTitulo &t)
{
    const QString i1 = t.Instrucao1.trimmed();
    // Protest comes before write-off, and the title's own instruction goes out only when one of
    // the two dates lies after the due date. In that case a blank one becomes "09" or "15".
    if (depoisDoVencimentoBanrisul(t, t.DataProtesto())) return i1.isEmpty() ? QStringLiteral("09") : i1;
    if (depoisDoVencimentoBanrisul(t, t.DataBaixa)) return i1.isEmpty() ? QStringLiteral("15") : i1;
    // Without such a date the record carries "23", whatever Instrucao1 holds.
    return QStringLiteral("23");
}

QString instrucao2Banrisul(const RIDOzTitulo &t)
{
    const QString i2 = t.Instrucao2.trimmed();
    return i2.isEmpty() && t.PercentualMulta > Decimal() ? QStringLiteral("18") : i2;
}

QString diasAteBanrisul(const RIDOzTitulo &t, TDateTime data)
{
    // The callers have already checked that the date lies after the due date, so only the upper
    // limit is tested. Five days give "05"; 100 days throw, as two positions would lose a digit.
    const int dias = DiasEntre(t.Vencimento(), data);
    if (dias > 99)
        throw ERegistroCnab(QStringLiteral("%1: o prazo de %2 dias não cabe nas 2 posições do registro")
                                .arg(IdentificarTitulo(&t, t.VIRaBoleto()->ListadeBoletos().IndexOf(&t))).arg(dias));
    return QString::number(dias).rightJustified(2, u'0');
}

RegistroCnab registroBanrisul(const QString &nome, QList<CampoRegistro> campos)
{
    return RegistroCnab{nome, 400, true, std::move(campos), {}};
}

CampoRegistro sequenciaBanrisul()
{
    // Titles and trailer take their number from the same counter of the execution, while the
    // header carries a literal "000001".
    return Numerico(395, 6, QStringLiteral("sequência"), [](const ContextoRegistro &c) { return QString::number(c.execucao.ProximaLinha()); }, true);
}

QList<RegistroCnab> cabecalho400Banrisul()
{
    // The 13 positions from 27 are the ones LerRetorno400 takes apart again as agency and code.
    return {registroBanrisul(QStringLiteral("Banrisul 400: header"), {
        Fixo(1, 9, QStringLiteral("01REMESSA")), Brancos(10, 17),
        Texto(27, 13, QStringLiteral("código do beneficiário"), [](const ContextoRegistro &c) { return codigoBeneficiarioBanrisul(c.cedente); }),
        Brancos(40, 7),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](const ContextoRegistro &c) { return c.cedente.Nome; }),
        Fixo(77, 11, QStringLiteral("041BANRISUL")), Brancos(88, 7),
        Texto(95, 6, QStringLiteral("data"), [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyy")); }),
        Brancos(101, 294), Fixo(395, 6, QStringLiteral("000001")),
    })};
}

QList<RegistroCnab> detalhe400Banrisul()
{
    // A money field zero-filled when there is a value, blank when there is none.
    const auto valorOuBrancos = [](int inicio, int tamanho, const QString &nome, std::function<Currency(const RIDOzTitulo &)> f) {
        return CampoRegistro{inicio, tamanho, FormatoCampo::Brancos, nome, [f, tamanho](const ContextoRegistro &c) {
            const Currency v = f(*c.titulo);
            // The zeros are put in here because the field itself fills with blanks: 1.50 in twelve
            // positions gives "000000000150", and zero or a negative amount gives an all-blank
            // field.
            return v > Currency() ? zerosBanrisul(TextoCentavos(v), tamanho) : QString(); }, {}, true};
    };
    // The fields run from 1 to 400 without a gap, so a new width has to be taken from a neighbour.
    // Acceptance is "A" only for atSim; any other value goes out as "N".
    return {registroBanrisul(QStringLiteral("Banrisul 400: título (tipo 1)"), {
        Fixo(1, 1, QStringLiteral("1")), Brancos(2, 16),
        Texto(18, 13, QStringLiteral("código do beneficiário"), [](const ContextoRegistro &c) { return codigoBeneficiarioBanrisul(c.cedente); }),
        Brancos(31, 7),
        Texto(38, 25, QStringLiteral("seu número"), [](const ContextoRegistro &c) { return c.titulo->SeuNumero; }),
        Numerico(63, 8, QStringLiteral("nosso número"), [](const ContextoRegistro &c) { return c.titulo->NossoNumero(); }, true),
        Texto(71, 2, QStringLiteral("dígitos do nosso número"), [](const ContextoRegistro &c) {
            // The pair is computed over the number zero-filled to eight, as MontarCampoNossoNumero
            // does, so the record and the printed slip show the same digits: 101 becomes
            // "00000101" and gives "62".
            return CalculaDigitosChaveASBACE(zerosBanrisul(c.titulo->NossoNumero(), 8)); }),
        Texto(73, 32, QStringLiteral("mensagem"), [](const ContextoRegistro &c) { return c.titulo->Mensagem.value(0); }),
        Brancos(105, 3),
        Texto(108, 1, QStringLiteral("tipo de cobrança"), [](const ContextoRegistro &c) {
            switch (c.titulo->CaracTitulo) {
            case tcVinculada: return QStringLiteral("C");
            case tcVendor: return QStringLiteral("F");
            default: return QStringLiteral("1");
            } }),
        Texto(109, 2, QStringLiteral("comando"), [](const ContextoRegistro &c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
        Texto(111, 10, QStringLiteral("número do documento"), [](const ContextoRegistro &c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](const ContextoRegistro &c) { return c.titulo->Vencimento().toString(QStringLiteral("ddMMyy")); }),
        Numerico(127, 13, QStringLiteral("valor"), [](const ContextoRegistro &c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 3, QStringLiteral("041")), Brancos(143, 5),
        Texto(148, 2, QStringLiteral("emissão"), [](const ContextoRegistro &c) {
            switch (c.cedente.ResponEmissao) {
            case tbBancoEmite: return QStringLiteral("06");
            case tbBancoReemite: return QStringLiteral("04");
            default: return QStringLiteral("08");
            } }),
        Texto(150, 1, QStringLiteral("aceite"), [](const ContextoRegistro &c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](const ContextoRegistro &c) { return c.titulo->DataDocumento.toString(QStringLiteral("ddMMyy")); }),
        CampoRegistro{157, 2, FormatoCampo::Direita, QStringLiteral("instrução 1"), [](const ContextoRegistro &c) { return instrucao1Banrisul(*c.titulo); }, {}, false},
        CampoRegistro{159, 2, FormatoCampo::Direita, QStringLiteral("instrução 2"), [](const ContextoRegistro &c) { return instrucao2Banrisul(*c.titulo); }, {}, false},
        CampoRegistro{161, 1, FormatoCampo::Direita, QStringLiteral("código de juros"), [](const ContextoRegistro &c) {
            const QString m = c.titulo->CodigoMora().trimmed();
            return m.isEmpty() ? QStringLiteral("0") : m; }, {}, false},
        valorOuBrancos(162, 12, QStringLiteral("juros"), [](const RIDOzTitulo &t) { return t.ValorMoraJuros; }),
        Texto(174, 6, QStringLiteral("data do desconto"), [](const ContextoRegistro &c) {
            return c.titulo->DataDesconto.isZero() ? QString() : c.titulo->DataDesconto.toString(QStringLiteral("ddMMyy")); }),
        valorOuBrancos(180, 13, QStringLiteral("desconto"), [](const RIDOzTitulo &t) { return t.ValorDesconto; }),
        valorOuBrancos(193, 13, QStringLiteral("IOF"), [](const RIDOzTitulo &t) { return t.ValorIOF; }),
        valorOuBrancos(206, 13, QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento; }),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](const ContextoRegistro &c) {
            const int p = c.titulo->Sacado().Pessoa;
            // A payer who is neither a person nor a company gets "99"; in segment Q of CNAB 240
            // the same payer gets a blank.
            return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }),
        Texto(235, 35, QStringLiteral("pagador"), [](const ContextoRegistro &c) { return c.titulo->Sacado().NomeSacado; }),
        Brancos(270, 5),
        Texto(275, 40, QStringLiteral("endereço"), [](const ContextoRegistro &c) {
            const RIDOzSacado &s = c.titulo->Sacado();
            return s.Logradouro + u' ' + s.Numero + u' ' + s.Complemento; }),
        Brancos(315, 7),
        CampoRegistro{322, 3, FormatoCampo::Brancos, QStringLiteral("multa"), [](const ContextoRegistro &c) {
            const Decimal m = c.titulo->PercentualMulta;
            // The rate goes out with one decimal in three digits: 2.5 percent becomes 25 and then
            // "025". A rate with two decimals is rounded, and no fine leaves the field blank.
            return m > Decimal() ? zerosBanrisul(QString::number(static_cast<qlonglong>((m * Decimal::fromInt(10)).roundTo(0).wholeUnits())), 3) : QString(); },
            {}, true},
        Texto(325, 2, QStringLiteral("dias até os juros"), [](const ContextoRegistro &c) {
            const RIDOzTitulo &t = *c.titulo;
            return depoisDoVencimentoBanrisul(t, t.DataMoraJuros) ? diasAteBanrisul(t, t.DataMoraJuros) : QStringLiteral("00"); }),
        CampoRegistro{327, 8, FormatoCampo::ZerosDireita, QStringLiteral("CEP"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().CEP); }, {}, false},
        Texto(335, 15, QStringLiteral("cidade"), [](const ContextoRegistro &c) { return c.titulo->Sacado().Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](const ContextoRegistro &c) { return c.titulo->Sacado().UF; }),
        Brancos(352, 18),
        Texto(370, 2, QStringLiteral("dias de protesto ou baixa"), [](const ContextoRegistro &c) {
            const RIDOzTitulo &t = *c.titulo;
            // The order, protest and then write-off, matches instrucao1Banrisul, so that these
            // days belong to the instruction sent at 157. With neither date the field is blank and
            // not "00".
            if (depoisDoVencimentoBanrisul(t, t.DataProtesto())) return diasAteBanrisul(t, t.DataProtesto());
            if (depoisDoVencimentoBanrisul(t, t.DataBaixa)) return diasAteBanrisul(t, t.DataBaixa);
            return QString(); }),
        Brancos(372, 23),
        sequenciaBanrisul(),
    })};
}

QList<RegistroCnab> rodape400Banrisul()
{
    // The total is the running sum kept by the execution, so this record has to be formed after
    // the titles.
    return {registroBanrisul(QStringLiteral("Banrisul 400: trailer"), {
        Fixo(1, 1, QStringLiteral("9")), Brancos(2, 26),
        Numerico(28, 13, QStringLiteral("valor total"), [](const ContextoRegistro &c) { return QString::number(EmCentavos(c.execucao.VlrRegsCobranca)); }, true),
        Brancos(41, 354),
        sequenciaBanrisul(),
    })};
}

// ---------------------------------------------------------------------------------------------------
// CNAB 240

using C = const ContextoRegistro &;

QString data8Banrisul(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }
// The choice between the two forms of the CNAB 240 fields rests on this test. The cast holds
// because these records belong to the declaration that RIDOzBanrisul's constructor passes on.
bool v103Banrisul(C c) { return static_cast<const RIDOzBanrisul &>(c.banco).VersaoAcima102(); }

QString inscricaoBanrisul(const RIDOzCedente &c)
{
    switch (c.TipoInscricao()) {
    case pFisica: return QStringLiteral("1");
    case pJuridica: return QStringLiteral("2");
    default: return QStringLiteral("9");
    }
}

QString identificarBanrisul(C c) { return IdentificarTitulo(c.titulo, c.execucao.IndiceTitulo); }

// The write-off code: the title's own ("0", "1" or "2"), else "1" with a write-off date after the due
// date; a blank one counts as none, and the title keeps what it holds.
QString codigoBaixaBanrisul(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    const QString i2 = t.Instrucao2.trimmed();
    if (i2.isEmpty()) return depoisDoVencimentoBanrisul(t, t.DataBaixa) ? QStringLiteral("1") : QString();
    // CNAB 400 sends the same Instrucao2 as a two-digit instruction, so a title set up for that
    // layout, with "18" for example, is refused here.
    if (i2 != QLatin1String("0") && i2 != QLatin1String("1") && i2 != QLatin1String("2"))
        throw ERegistroCnab(identificarBanrisul(c) + QStringLiteral(": Código de Baixa/Devolução informado incorretamente!"));
    return i2;
}

QString diasEntreBanrisul(C c, TDateTime data, int digitos)
{
    // The callers may test only that the date is set, so a date before the due date is caught here
    // as well. Two digits allow 99 days and three allow 999: 15 days give "15" or "015".
    const int dias = DiasEntre(c.titulo->Vencimento(), data);
    const int maximo = digitos == 2 ? 99 : 999;
    if (dias < 0 || dias > maximo)
        throw ERegistroCnab(QStringLiteral("%1: o prazo de %2 dias não cabe nas %3 posições do registro").arg(identificarBanrisul(c)).arg(dias).arg(digitos));
    return QString::number(dias).rightJustified(digitos, u'0');
}

QString contratoBanrisul(const RIDOzTitulo &t)
{
    switch (t.CaracTitulo) {
    case tcDescontada: return QStringLiteral("603015");
    // tcVinculada and tcCaucionada have no contract number, so the numeric field at 230 of segment
    // P gets an empty text for them.
    case tcVinculada:
    case tcCaucionada: return QString();
    default: return QStringLiteral("805076");
    }
}

QList<RegistroCnab> cabecalho240Banrisul()
{
    // The file header gives the agency four positions and the lot header five, so the account
    // starts at 59 here and at 60 there. The two lists cannot be copied from one another.
    RegistroCnab a{QStringLiteral("Banrisul 240: header de arquivo"), 240, false, {}, {}};
    a.campos = {
        Fixo(1, 8, QStringLiteral("04100000")), Brancos(9, 9),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricaoBanrisul(c.cedente); }),
        Numerico(19, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(33, 13, QStringLiteral("convênio"), [](C c) { return OnlyNumber(c.cedente.Convenio); }, true),
        Brancos(46, 7), Fixo(53, 1, QStringLiteral("0")),
        Numerico(54, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        CampoRegistro{58, 1, FormatoCampo::Direita, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito; }, {}, false},
        Numerico(59, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Texto(71, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
        Brancos(72, 1),
        Texto(73, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Texto(103, 30, QStringLiteral("nome do banco"), [](C c) { return c.banco.Nome().toUpper(); }),
        Brancos(133, 10), Fixo(143, 1, QStringLiteral("1")),
        Texto(144, 14, QStringLiteral("data e hora"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyyHHmmss")); }),
        Numerico(158, 6, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Numerico(164, 3, QStringLiteral("versão do layout"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoArquivo); }, true),
        Fixo(167, 5, QStringLiteral("00000")), Brancos(172, 69),
    };
    // The reserved positions, the name and the credit date depend on v103Banrisul; the first and
    // the last are blanks when it holds and zeros when it does not.
    RegistroCnab l{QStringLiteral("Banrisul 240: header de lote"), 240, false, {}, {}};
    l.campos = {
        Fixo(1, 11, QStringLiteral("04100011R01")),
        Texto(12, 2, QStringLiteral("reservado"), [](C c) { return v103Banrisul(c) ? QStringLiteral("  ") : QStringLiteral("00"); }),
        Numerico(14, 3, QStringLiteral("versão do lote"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoLote); }, true),
        Brancos(17, 1),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricaoBanrisul(c.cedente); }),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(34, 13, QStringLiteral("convênio"), [](C c) { return OnlyNumber(c.cedente.Convenio); }, true),
        Brancos(47, 7),
        Numerico(54, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        CampoRegistro{59, 1, FormatoCampo::Direita, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito; }, {}, false},
        Numerico(60, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Texto(72, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
        Brancos(73, 1),
        CampoRegistro{74, 30, FormatoCampo::Direita, QStringLiteral("nome do beneficiário"), [](C c) {
            // leftJustified with true both fills and cuts, so the field receives exactly 30
            // characters and its own alignment has nothing left to move.
            return v103Banrisul(c) ? c.cedente.Nome.leftJustified(30, u' ', true) : c.cedente.Nome; }, {}, false},
        Brancos(104, 80),
        Numerico(184, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Texto(200, 8, QStringLiteral("data do crédito"), [](C c) { return v103Banrisul(c) ? QString(8, u' ') : QStringLiteral("00000000"); }),
        Brancos(208, 33),
    };
    return {a, l};
}

QList<RegistroCnab> segmentos240Banrisul()
{
    const auto centavos15 = [](int inicio, const QString &nome, std::function<Currency(const RIDOzTitulo &)> f) {
        // Amounts in segment P are cents in 15 positions: 12.50 gives "000000000001250".
        return Numerico(inicio, 15, nome, [f](C c) { return TextoCentavos(f(*c.titulo)); }, true);
    };
    // InicioSegmento240 supplies positions 1 to 17, and the fields below go on from 18 to 240
    // without a gap.
    QList<CampoRegistro> p = InicioSegmento240(QStringLiteral("04100013"), QStringLiteral("P"));
    // The nosso número at 38 comes from the printed form with its dot removed: "00000101.62" goes
    // out as "0000010162", number and pair together.
    p << Numerico(18, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true)
      << CampoRegistro{23, 1, FormatoCampo::Direita, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito; }, {}, false}
      << Numerico(24, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true)
      << CampoRegistro{36, 1, FormatoCampo::Direita, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }, {}, false}
      << Brancos(37, 1)
      << Numerico(38, 10, QStringLiteral("nosso número"), [](C c) { return OnlyNumber(c.banco.MontarCampoNossoNumero(*c.titulo)); }, true)
      << Brancos(48, 10)
      << Texto(58, 1, QStringLiteral("carteira"), [](C c) {
             switch (c.titulo->CaracTitulo) {
             case tcVinculada: return QStringLiteral("2");
             case tcCaucionada: return QStringLiteral("3");
             case tcDescontada: return QStringLiteral("4");
             default: return QStringLiteral("1");
             } })
      << Fixo(59, 1, QStringLiteral("1"))
      << Texto(60, 1, QStringLiteral("cadastramento"), [](C c) { return v103Banrisul(c) ? QStringLiteral("1") : QStringLiteral("0"); })
      << Texto(61, 1, QStringLiteral("emissão"), [](C c) { return c.cedente.ResponEmissao == tbCliEmite ? QStringLiteral("2") : QStringLiteral("1"); })
      << Texto(62, 1, QStringLiteral("distribuição"), [](C c) {
             if (!v103Banrisul(c)) return QStringLiteral("0");
             return c.cedente.IdentDistribuicao == tbClienteDistribui ? QStringLiteral("2") : QStringLiteral("1"); })
      << Texto(63, 15, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; })
      << Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return data8Banrisul(c.titulo->Vencimento()); })
      << centavos15(86, QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); })
      << Fixo(101, 8, QStringLiteral("00000002"))
      << Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); })
      << Texto(110, 8, QStringLiteral("data de processamento"), [](C c) { return data8Banrisul(c.titulo->DataProcessamento); })
      << Numerico(118, 24, QStringLiteral("juros"), [](C c) {
             // One field of 24 positions holds three values: code "1", the date in eight and the
             // amount in fifteen. Interest of 1.50 from 10 April 2024 gives "1", "10042024" and
             // "000000000000150". Without a date the text is empty.
             const RIDOzTitulo &t = *c.titulo;
             if (!(t.DataMoraJuros > TDateTime())) return QString();
             const QString valor = TextoCentavos(t.ValorMoraJuros);
             // The length is checked before joining, because one digit more would make the joined
             // text 25 characters long.
             if (valor.size() > 15)
                 throw ERegistroCnab(QStringLiteral("%1: os juros %2 não cabem nas 15 posições do registro").arg(identificarBanrisul(c), valor));
             return QStringLiteral("1") + data8Banrisul(t.DataMoraJuros) + valor.rightJustified(15, u'0'); }, true)
      << Texto(142, 1, QStringLiteral("código de desconto"), [](C c) {
             const RIDOzTitulo &t = *c.titulo;
             // No amount gives "0"; an amount with a date gives "1" and one without a date gives
             // "3".
             if (!(t.ValorDesconto > Currency())) return QStringLiteral("0");
             return t.DataDesconto > TDateTime() ? QStringLiteral("1") : QStringLiteral("3"); })
      << Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
             // The date and the amount below follow the code: without a discount amount, a date
             // held by the title is not sent.
             return c.titulo->ValorDesconto > Currency() ? data8Banrisul(c.titulo->DataDesconto) : QStringLiteral("00000000"); })
      << Numerico(151, 15, QStringLiteral("desconto"), [](C c) {
             return c.titulo->ValorDesconto > Currency() ? TextoCentavos(c.titulo->ValorDesconto) : QString(); }, true)
      << centavos15(166, QStringLiteral("IOF"), [](const RIDOzTitulo &t) { return t.ValorIOF; })
      << centavos15(181, QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento; })
      << Texto(196, 25, QStringLiteral("seu número"), [](C c) {
             // LerRetorno240 applies the same rule on the way back: a blank field at 106 takes the
             // document number, so both directions agree on a title without its own number.
             return c.titulo->SeuNumero.isEmpty() ? c.titulo->NumeroDocumento : c.titulo->SeuNumero; })
      << Texto(221, 3, QStringLiteral("protesto"), [](C c) {
             const RIDOzTitulo &t = *c.titulo;
             // An explicit choice not to protest wins over a protest date, but only when
             // v103Banrisul holds.
             if (v103Banrisul(c) && t.CodigoNegativacao == cnNaoProtestar) return QStringLiteral("300");
             const QString dias = t.DataProtesto() > TDateTime() ? diasEntreBanrisul(c, t.DataProtesto(), 2) : QStringLiteral("00");
             // Five days give "105". A protest on the due date itself counts as no days and gives
             // "000", the same as no date.
             return dias == QLatin1String("00") ? QStringLiteral("000") : QStringLiteral("1") + dias; })
      << Texto(224, 1, QStringLiteral("código de baixa"), codigoBaixaBanrisul)
      << Texto(225, 3, QStringLiteral("dias para a baixa"), [](C c) {
             return c.titulo->DataBaixa > TDateTime() ? diasEntreBanrisul(c, c.titulo->DataBaixa, 3) : QString(); })
      << Fixo(228, 2, QStringLiteral("09"))
      << Numerico(230, 10, QStringLiteral("contrato"), [](C c) { return v103Banrisul(c) ? contratoBanrisul(*c.titulo) : QString(); }, true)
      << Texto(240, 1, QStringLiteral("uso do banco"), [](C c) { return v103Banrisul(c) ? QStringLiteral("1") : QString(); });

    QList<CampoRegistro> q = InicioSegmento240(QStringLiteral("04100013"), QStringLiteral("Q"));
    q << CamposPagadorQ240([](C c) {
             const int k = c.titulo->Sacado().Pessoa;
             return k == pFisica ? QStringLiteral("1") : k == pJuridica ? QStringLiteral("2") : QString(); })
      << Zeros(154, 16) << Brancos(170, 40) << Fixo(210, 3, QStringLiteral("000")) << Brancos(213, 28);

    QList<CampoRegistro> r = InicioSegmento240(QStringLiteral("04100013"), QStringLiteral("R"));
    r << Fixo(18, 48, QStringLiteral("0") + QString(23, u'0') + QStringLiteral("0") + QString(23, u'0'))
      // The fine as the title holds it: an amount in cents with code "1", the rate with two decimals with "2".
      << Texto(66, 1, QStringLiteral("código da multa"), [](C c) { return c.titulo->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); })
      << Texto(67, 8, QStringLiteral("data da multa"), [](C c) { return data8Banrisul(c.titulo->DataMulta); })
      << Numerico(75, 15, QStringLiteral("multa"), [](C c) { return PercentualX100(c.titulo->PercentualMulta); }, true)
      << Brancos(90, 90)
      << Texto(180, 61, QStringLiteral("complemento"), [](C c) {
             // Both forms add up to 61 characters: 20, 16, 1, 12, 3 and 9 in the first, 28 and 33
             // in the second. A change to one part has to be made up in another.
             return v103Banrisul(c) ? QString(20, u' ') + QString(16, u'0') + u' ' + QString(12, u'0') + QStringLiteral("  0") + QString(9, u' ')
                            : QString(28, u'0') + QString(33, u' '); });

    // Segment R is written only for a title with a fine, so a title takes two or three records in
    // the lot.
    RegistroCnab segR{QStringLiteral("Banrisul 240: segmento R"), 240, false, r, [](C c) { return c.titulo->PercentualMulta > Decimal(); }};
    return {RegistroCnab{QStringLiteral("Banrisul 240: segmento P"), 240, false, p, {}},
            RegistroCnab{QStringLiteral("Banrisul 240: segmento Q"), 240, false, q, {}}, segR};
}

QList<RegistroCnab> rodape240Banrisul()
{
    // QtdRegsLote plus two counts the lot's header and trailer as well; with six segment records
    // the field says 8, and the file trailer below, which adds four, says 10.
    RegistroCnab l{QStringLiteral("Banrisul 240: trailer de lote"), 240, false, {}, {}};
    l.campos = {
        Fixo(1, 8, QStringLiteral("04100015")), Brancos(9, 9),
        Numerico(18, 6, QStringLiteral("registros do lote"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true),
        Numerico(24, 6, QStringLiteral("títulos do lote"), [](C c) { return QString::number(c.execucao.QtdRegsCobranca); }, true),
        Numerico(30, 17, QStringLiteral("valor do lote"), [](C c) { return QString::number(EmCentavos(c.execucao.VlrRegsCobranca)); }, true),
        Texto(47, 77, QStringLiteral("totais"), [](C c) {
            // The form follows the profile's lot version here and not v103Banrisul; both strings
            // are 77 long. The 20 declared in this bank's profile gives the zeros.
            return c.banco.Perfil().LayoutVersaoLote > 59 ? QString(69, u'0') + QString(8, u' ') : QString(77, u'0'); }),
        Brancos(124, 117),
    };
    RegistroCnab a{QStringLiteral("Banrisul 240: trailer de arquivo"), 240, false, {}, {}};
    a.campos = {
        Fixo(1, 8, QStringLiteral("04199999")), Brancos(9, 9), Fixo(18, 6, QStringLiteral("000001")),
        Numerico(24, 6, QStringLiteral("registros do arquivo"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 4); }, true),
        Fixo(30, 6, QStringLiteral("000000")), Brancos(36, 205),
    };
    return {l, a};
}

std::shared_ptr<const DeclaracaoBanco> declaracaoBanrisul()
{
    // Built once on the first call and shared as const, so nothing in it may depend on one
    // beneficiary or title; the lambdas get those as arguments.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBanrisul");
        p.Nome = QStringLiteral("Banrisul");
        p.Numero = 41;
        p.Digito = 8;
        p.TamanhoMaximoNossoNum = 8;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 12;
        p.TamanhoCarteira = 1;
        p.LayoutVersaoArquivo = 40;
        p.LayoutVersaoLote = 20;
        p.CodigosMoraAceitos = QStringLiteral("01");
        p.OrientacoesBanco = {QStringLiteral("SAC       BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200")};

        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            // This local hides the function of the same name, which needs a record context; the
            // barcode is built from bank and title alone.
            const bool v103Banrisul = static_cast<const RIDOzBanrisul &>(b).VersaoAcima102();
            // A 13-character code carries the agency in its first four places, and the barcode
            // already gives the agency a field of its own, so only the rest is used.
            const QString codigo = v103Banrisul && c.CodigoCedente.size() == 13 ? c.CodigoCedente.mid(4) : c.CodigoCedente;
            // Issue code, "1", four digits of agency, seven of code, eight of nosso número and
            // "40" are 23 characters, and the pair over them makes 25. Client issue, agency 0102,
            // code 1234567 and number 101 give "21", "0102", "1234567", "00000101", "40" before
            // the pair.
            const QString livre = (c.ResponEmissao == tbCliEmite ? QStringLiteral("2") : QStringLiteral("1")) + QStringLiteral("1") +
                                  zerosBanrisul(c.Agencia().trimmed().left(4), 4) + zerosBanrisul(OnlyNumber(codigo), 7) + zerosBanrisul(t->NossoNumero(), 8) +
                                  QStringLiteral("40");
            return livre + CalculaDigitosChaveASBACE(livre);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) {
            // Segment P of CNAB 240 reads this same text and keeps its digits, so a change to the
            // printed form must leave the ten digits as they are.
            const QString nn = zerosBanrisul(t->NossoNumero(), 8);
            return nn + u'.' + CalculaDigitosChaveASBACE(nn);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            // A 13-character code already begins with the agency; one of another length gets it
            // put in front.
            if (static_cast<const RIDOzBanrisul &>(b).VersaoAcima102())
                return c.CodigoCedente.size() == 13 ? c.CodigoCedente : c.Agencia() + c.CodigoCedente;
            // The other form splits the code into six, one and two: agency 0102 with digit 5 and
            // code 123456789 give "0102-5/123456.7.89". Without an agency digit the hyphen goes
            // too.
            const QString &cod = c.CodigoCedente;
            return c.Agencia().left(4) + (c.AgenciaDigito.isEmpty() ? QString() : u'-' + c.AgenciaDigito) + u'/' + cod.left(6) + u'.' +
                   cod.mid(6, 1) + u'.' + cod.mid(7, 2);
        });

        // back() below means the layout added here, so its setting has to come before the CNAB 240
        // layout is appended.
        d->layouts.append(LayoutEscrito(c400, detalhe400Banrisul(), cabecalho400Banrisul(), rodape400Banrisul()));
        // The CNAB 400 return gives the number with its two check digits ("0000010162" for 101).
        d->layouts.back().nossoNumeroRetorno = {2, false, 0};
        d->layouts.append(LayoutEscrito(c240, segmentos240Banrisul(), cabecalho240Banrisul(), rodape240Banrisul()));
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("banrisul"));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBanrisul::RIDOzBanrisul(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoBanrisul()) {}

// With an empty body, a missing agency digit is not refused here; MontarCampoCodigoCedente copes
// with one.
void RIDOzBanrisul::EhObrigatorioAgenciaDV() const {}

QString RIDOzBanrisul::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    const QString c = codigo.trimmed();
    const QString texto = Tabela().Motivo(tipo, c);
    // A table text that begins with " - " has no code in front and counts as not found.
    if (!texto.isEmpty() && !texto.startsWith(QLatin1String(" - "))) return texto;
    bool ok = false;
    const int n = c.toInt(&ok);
    // An unknown code gets a general text, so the result is not empty: "7" gives "07 - Outros
    // Motivos", and a code with letters counts as 0 and gives "00 - Outros Motivos".
    return QString::number(ok ? n : 0).rightJustified(2, u'0') + QStringLiteral(" - Outros Motivos");
}

void RIDOzBanrisul::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0);
    if (LeituraRetorno::Inteiro(header.mid(76, 3), -1) != Numero())
        throw Exception(u'"' + b.NomeArqRetorno + QStringLiteral("\" não é um arquivo de retorno do(a) ") + Nome().toUpper());

    QString agencia = header.mid(26, 4).trimmed(), codigo = header.mid(30, 9).trimmed();
    // Twelve digits in all mean an agency of three, with the code one place earlier.
    // "102123456789" from position 27 first splits as "1021" and "23456789", then again as "0102"
    // and "123456789".
    if (OnlyNumber(agencia + codigo).size() == 12) {
        agencia = zerosBanrisul(header.mid(26, 3).trimmed(), 4);
        codigo = header.mid(29, 9).trimmed();
    }
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(385, 9));
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    // The comparison is of text, so leading zeros count: the configured agency has to be held as
    // "0102" to match the one built above. LeCedenteRetorno skips it.
    if (!b.LeCedenteRetorno && (agencia != OnlyNumber(Cedente().Agencia()) || codigo != OnlyNumber(Cedente().CodigoCedente)))
        throw Exception(QStringLiteral("Agência\\Conta do arquivo inválido"));

    // The file's beneficiary, kept apart from the configured one.
    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.Nome = header.mid(46, 30).trimmed();
    ca.Agencia = agencia;
    ca.Conta = codigo;
    ca.CodigoCedente = codigo;

    leitura.TamanhoNossoNumero = 10;  // the eight digits and their pair, for this read only
    using L = LeituraCampo;
    // The nosso número is read at 63 over ten positions, where the remittance wrote eight digits
    // and their pair; the setter takes its width from the reader, which is why TamanhoNossoNumero
    // is set first. The amount at 254 fills both ValorRecebido and ValorPago.
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.SeuNumero = v.texto; }},
        {63, 10, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &l) { t.setNossoNumeroComLargura(v.texto, l.TamanhoNossoNumero); }},
        {111, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataOcorrencia = v.data; }},
        {117, 10, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.NumeroDocumento = v.texto; }},
        {147, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setVencimento(v.data); }},
        {153, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setValorDocumento(v.valor); }},
        {176, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDespesaCobranca = v.valor; }},
        {189, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrasDespesas = v.valor; }},
        {228, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorRecebido = v.valor; t.ValorPago = v.valor; }},
        {267, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorMoraJuros = v.valor; }},
        {280, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrosCreditos = v.valor; }},
        {296, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataCredito = v.data; }},
    };
    LerDetalhes400(*this, leitura, campos, [this](RIDOzTitulo &t, const QString &linha, int ocorrencia) {
        if (ocorrencia != 3 && ocorrencia != 16 && ocorrencia != 18) return;
        for (int k = 0; k < 5; ++k) {
            // Five pairs, from position 383 to 392. Only two blanks count as empty, so "00" is
            // kept as a reason.
            const QString m = linha.mid(382 + 2 * k, 2);
            if (m == QLatin1String("  ")) continue;
            t.MotivoRejeicaoComando.append(m);
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m));
        }
    });
}

void RIDOzBanrisul::LerRetorno240(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0), lote = linhas.value(1);
    if (LeituraRetorno::Inteiro(header.mid(0, 3), -1) != Numero())
        throw Exception(u'"' + b.NomeArqRetorno + QStringLiteral("\" não é um arquivo de retorno do(a) ") + Nome().toUpper());
    // These are the positions the remittance headers write: date at 144 and number at 158 of the
    // file header, credit date at 200 of the lot header.
    leitura.DataArquivo = LeituraRetorno::DataDDMMAAAA(header.mid(143, 8));
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(157, 6));
    leitura.DataCreditoLanc = LeituraRetorno::DataDDMMAAAA(lote.mid(199, 8));

    // The file's beneficiary, kept apart from the configured one and checked against it.
    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.TipoInscricao = header.mid(17, 1) == QLatin1String("1") ? pFisica : pJuridica;
    ca.Nome = header.mid(72, 30).trimmed();
    // The lot header gives the document 15 positions from 19; starting at 20 leaves out the first
    // and keeps 14.
    ca.CNPJCPF = OnlyNumber(lote.mid(19, 14));
    ca.Convenio = lote.mid(33, 13).trimmed();
    ca.Agencia = lote.mid(53, 5).trimmed();
    ca.AgenciaDigito = lote.mid(58, 1);
    ca.Conta = lote.mid(59, 12).trimmed();
    ca.ContaDigito = lote.mid(71, 1);
    // A CPF of 11 digits comes zero-filled in 14 positions, so the file's number is cut to the
    // length of the configured one: "00012345678901" becomes "12345678901" before the comparison.
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, ca.CNPJCPF.right(OnlyNumber(Cedente().CNPJCPF()).size()));

    leitura.TamanhoNossoNumero = 8;  // the eight digits without their pair, for this read only
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    static const QList<CampoRetorno> camposT = {
        {38, 8, L::Aparado, false, [](T &t, const V &v, R &l) { t.setNossoNumeroComLargura(v.texto, l.TamanhoNossoNumero); }},
        {58, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {59, 15, L::Aparado, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        // The due date is the title's own: one that is not a date fails the title, not the file.
        {74, 8, L::Texto, true, [](T &t, const V &v, R &) {
             // Eight zeros mean no due date and leave the title's as it was. The fallback of -1
             // keeps unreadable text from counting as zero, so it goes on to the test below.
             if (LeituraRetorno::Inteiro(v.texto, -1) == 0) return;
             const TDateTime d = LeituraRetorno::DataDDMMAAAA(v.texto);
             if (d.isZero()) throw Exception(QStringLiteral("vencimento \"%1\" inválido").arg(v.texto));
             t.setVencimento(d);
         }},
        {82, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {106, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto.trimmed().isEmpty() ? t.NumeroDocumento : v.texto; }},
        {149, 40, L::Aparado, false, [](T &t, const V &v, R &) { t.Sacado().NomeSacado = v.texto; }},
        {199, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
    };
    static const QList<CampoRetorno> camposU = CamposSegmentoU240();
    // Collects the messages of titles that fail, so that they can be reported together after the
    // read.
    QStringList falhas;
    LerSegmentos240(leitura, SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U")),
        [this, &leitura](RIDOzTitulo &t, const QString &linha) {
            const QString codigo = linha.mid(15, 2);
            // "AB" is not a number, so it is looked up as 999. The type is set before the reasons
            // below, whose descriptions depend on it.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo == QLatin1String("AB") ? 999 : LeituraRetorno::Inteiro(codigo));
            LerCampos(camposT, linha, t, leitura);
            const QString tipo = linha.mid(132, 1);
            t.Sacado().Pessoa = tipo == QLatin1String("1") ? pFisica : tipo == QLatin1String("2") ? pJuridica : pOutras;
            // The document sits at the right end of the 15 positions from 134: the last 11 for a
            // CPF, the last 14 for a CNPJ, all 15 for other kinds.
            t.Sacado().CNPJCPF = tipo == QLatin1String("1") ? linha.mid(137, 11) : tipo == QLatin1String("2") ? linha.mid(134, 14) : linha.mid(133, 15);
            // p counts from 1, hence p - 1 in mid; the five pairs fill positions 214 to 223.
            for (int p = 214; p <= 222; p += 2) {
                const QString m = linha.mid(p - 1, 2);
                if (m == QLatin1String("  ")) continue;
                t.MotivoRejeicaoComando.append(m);
                // The list keeps the pair as read; only the lookup uses the trimmed code, so "7 "
                // is looked up as "7".
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m.trimmed()));
            }
        },
        [&leitura](RIDOzTitulo &t, const QString &linha) { LerCampos(camposU, linha, t, leitura); }, &falhas);
    // Failures end up as one text in FalhaTitulos and are not thrown from here, so the caller
    // still gets the titles that were read.
    if (!falhas.isEmpty())
        leitura.FalhaTitulos = QStringLiteral("No arquivo de retorno \"") + b.NomeArqRetorno +
            QStringLiteral("\", não foi possível realizar a leitura do(s) seguinte(s) título(s):\r\n") + falhas.join(QStringLiteral("\r\n"));
}

void RegistrarBanrisul()
{
    RegistrarBanco(cobBanrisul, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBanrisul>(owner); });
}
