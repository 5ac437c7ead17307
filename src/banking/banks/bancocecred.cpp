/*
 * Writes remittances and reads returns in CNAB 240 and CNAB 400, and composes the boleto's number,
 * digit and free field. A single declaration, built on first use, gathers the record lists made by
 * the free functions; their lambdas run later against a ContextoRegistro and cast its bank to
 * RIDOzBancoCecred where they need its own number format. FormataNossoNumero is the centre: free
 * field, printed number, check digit and both remittances use its 17 digits. Each return reader
 * fills the file's beneficiary from the header, validates it, and only then reads titles through
 * fixed field lists, setting the occurrence before the reasons that are looked up by it.
 */
#include "banking/banks/bancocecred.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

QString zerosCecred(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }

// The digits of `texto` as a number of at most `largura` digits, zero-filled; more is refused.
QString numeroQueCabeCecred(const QString &texto, int largura, const QString &campo)
{
    const QString d = OnlyNumber(texto);
    // A value without digits is refused, since padding it would turn it into a run of zeros that
    // looks like a number.
    if (d.isEmpty()) throw EConvertError(QStringLiteral("%1 \"%2\" não tem dígitos").arg(campo, texto));
    // Zeros on the left are dropped before measuring, so "000012345678" fits in 8 positions. The
    // loop keeps the last digit, so "000" becomes "0".
    QString semZeros = d;
    while (semZeros.size() > 1 && semZeros.startsWith(u'0')) semZeros.remove(0, 1);
    // Refused and not cut: losing digits would give the number of another account or title. When
    // it fits it is padded back, 1234 in 9 positions becoming 000001234.
    if (semZeros.size() > largura)
        throw Exception(QStringLiteral("%1 \"%2\" não cabe nas %3 posições do nosso número da Cecred").arg(campo, texto).arg(largura));
    return semZeros.rightJustified(largura, u'0');
}

using C = const ContextoRegistro &;

// For the CNAB 400 dates, with a two-digit year; the next function serves CNAB 240. 5 March 2025
// is 050325 here and 05032025 there.
QString ddmmaaCecred(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
QString ddmmaaaaCecred(TDateTime d) { return d.toString(QStringLiteral("ddMMyyyy")); }
// Digits only, as a number (no leading zeros); a value longer than its field is refused by it.
QString comoNumeroCecred(const QString &s)
{
    // "00123-4" becomes "1234". Unlike numeroQueCabeCecred this neither pads nor refuses: text
    // without digits comes out empty.
    QString d = OnlyNumber(s);
    while (d.size() > 1 && d.startsWith(u'0')) d.remove(0, 1);
    return d;
}
// The command written in the CNAB 400 detail also selects its instruction, so both read it from
// here.
QString comandoCecred(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }
QString centavosCecred(Currency v) { return TextoCentavos(v); }
// The condition for segment R and for the CNAB 400 fine record. It also decides when
// dataMultaCecred runs, so a title without a fine needs no fine date.
bool comMultaCecred(C c) { return c.titulo->PercentualMulta > Decimal(); }

// The fine is charged from its own date: an unset one is refused, not written as day zero.
QString dataMultaCecred(C c, const QString &formato)
{
    if (c.titulo->DataMulta.isZero()) throw RecusaTitulo(c, QStringLiteral("a multa requer a sua data (DataMulta)"));
    return c.titulo->DataMulta.toString(formato);
}

// ----- CNAB 240

QString inscricao240Cecred(const RIDOzCedente &c) { return c.TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2"); }

// The beneficiary's agency, digit, account, digit and joint digit from `inicio`.
QList<CampoRegistro> contaCecred240Cecred(int inicio)
{
    // The common block takes 19 positions and the joint digit is the twentieth: from 53 it ends at
    // 72, from 54 at 73. Segment P uses the common block alone and leaves position 37 blank.
    return ContaBeneficiario240(inicio) + QList<CampoRegistro>{
        Texto(inicio + 19, 1, QStringLiteral("dígito agência/conta"), [](C c) { return c.cedente.DigitoVerificadorAgenciaConta; }),
    };
}

QList<RegistroCnab> cabecalho240Cecred()
{
    RegistroCnab a{QStringLiteral("Cecred 240: header de arquivo"), 240, false, {}, {}};
    // The bank number 085 is part of the literals in these records, so changing the number in the
    // profile would not reach them.
    a.campos = {
        Fixo(1, 8, QStringLiteral("08500000")), Brancos(9, 9),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricao240Cecred(c.cedente); }),
        Numerico(19, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Texto(33, 20, QStringLiteral("convênio"), [](C c) { return c.cedente.Convenio; }),
    };
    a.campos += contaCecred240Cecred(53);
    a.campos += QList<CampoRegistro>{
        Texto(73, 30, QStringLiteral("nome do beneficiário"), [](C c) {
            return VIRaUtil::TiraAcentos(VIRaUtil::UpperAscii(c.cedente.Nome.leftJustified(30, u' '))); }),
        Fixo(103, 30, QStringLiteral("CEDRED")), Brancos(133, 10),
    };
    // The common block fills 143 to 166 and the next field starts at 167. The record has to stay
    // contiguous up to 240.
    a.campos += GeracaoArquivo240();
    a.campos += QList<CampoRegistro>{Fixo(167, 5, QStringLiteral("00000")), Brancos(172, 69)};
    RegistroCnab l{QStringLiteral("Cecred 240: header de lote"), 240, false, {}, {}};
    l.campos = {
        Fixo(1, 13, QStringLiteral("08500011R01  ")),
        Numerico(14, 3, QStringLiteral("versão do lote"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoLote); }, true),
        Brancos(17, 1),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricao240Cecred(c.cedente); }),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Texto(34, 20, QStringLiteral("convênio"), [](C c) { return c.cedente.Convenio; }),
    };
    // One position further than in the file header, because the document here has 15 positions and
    // not 14.
    l.campos += contaCecred240Cecred(54);
    l.campos += QList<CampoRegistro>{
        Texto(74, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Brancos(104, 80),
        Numerico(184, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return ddmmaaaaCecred(c.execucao.Agora()); }),
        Fixo(200, 8, QStringLiteral("00000000")), Brancos(208, 33),
    };
    // File header first, then batch header; the trailers are returned the other way round.
    return {a, l};
}

QString emissao240Cecred(C c)
{
    // One answer fills positions 61 and 62, emission and distribution, so the pair is chosen
    // together.
    switch (c.cedente.ResponEmissao) {
    case tbCliEmite: return QStringLiteral("22");
    case tbBancoEmite: return QStringLiteral("11");
    case tbBancoReemite: return QStringLiteral("41");
    case tbBancoNaoReemite: return QStringLiteral("52");
    // A form of issue without a pair here is refused rather than sent under another one.
    default: throw RecusaTitulo(c, QStringLiteral("o banco não tem código de emissão para tbBancoPreEmite"));
    }
}

// Value and date are both needed. Segment P uses this for the code and the date of the interest,
// so a value without a date is declared as code "3" with a date of zeros.
bool comJurosCecred(const RIDOzTitulo &t) { return t.ValorMoraJuros > Currency() && !t.DataMoraJuros.isZero(); }

// The protest or negativation days of segment P: only for a date after the due date.
QString diasProtesto240Cecred(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    const QString codigo = c.banco.DefineCodigoProtesto(t);
    // The code picks the date: "1" the protest date, "2" the negativation date. Any other code
    // leaves the date unset, which the next line turns into "00".
    const TDateTime data = codigo == QLatin1String("1") ? t.DataProtesto() : codigo == QLatin1String("2") ? t.DataNegativacao() : TDateTime();
    // A date equal to the due date also gives "00", since only a later one leaves days to count.
    if (data.isZero() || !(data > t.Vencimento())) return QStringLiteral("00");
    return QString::number(codigo == QLatin1String("1") ? t.DiasDeProtesto() : t.DiasDeNegativacao());
}

RegistroCnab segmentoPCecred()
{
    // The common start fills 1 to 17, from the batch prefix to the segment letter and what follows
    // it, so the segment's own fields begin at 18.
    RegistroCnab r{QStringLiteral("Cecred 240: segmento P"), 240, false, InicioSegmento240(QStringLiteral("08500013"), QStringLiteral("P")), {}};
    r.campos += ContaBeneficiario240(18);
    r.campos += QList<CampoRegistro>{
        Brancos(37, 1),
        Texto(38, 20, QStringLiteral("nosso número"), [](C c) { return static_cast<const RIDOzBancoCecred &>(c.banco).FormataNossoNumero(*c.titulo); }),
        Texto(58, 1, QStringLiteral("característica"), [](C c) {
            // Taken from the beneficiary, while the CNAB 400 detail looks at the title's own
            // characteristic. Anything but these three is sent as simple, "1".
            switch (c.cedente.CaracTitulo) {
            case tcVinculada: return QStringLiteral("2");
            case tcCaucionada: return QStringLiteral("3");
            case tcDescontada: return QStringLiteral("4");
            default: return QStringLiteral("1");
            } }),
        Fixo(59, 2, QStringLiteral("11")),
        Texto(61, 2, QStringLiteral("emissão e distribuição"), emissao240Cecred),
        Texto(63, 15, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return ddmmaaaaCecred(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return centavosCecred(c.titulo->ValorDocumento()); }, true),
        Fixo(101, 6, QStringLiteral("00000 ")),
        Texto(107, 2, QStringLiteral("espécie"), [](C c) { return c.titulo->EspecieDoc == QLatin1String("DM") ? QStringLiteral("02") : QStringLiteral("04"); }),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return ddmmaaaaCecred(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [](C c) {
            // Tested before the kind of interest, so a title with a kind set but no amount or date
            // is not announced as charging any.
            if (!comJurosCecred(*c.titulo)) return QStringLiteral("3");
            switch (c.titulo->CodigoMoraJuros) {
            case cjValorDia: return QStringLiteral("1");
            case cjTaxaMensal: return QStringLiteral("2");
            // A kind other than a daily value or a monthly rate is declared as charging no
            // interest.
            default: return QStringLiteral("3");
            } }),
        Texto(119, 8, QStringLiteral("data dos juros"), [](C c) {
            return comJurosCecred(*c.titulo) ? ddmmaaaaCecred(c.titulo->DataMoraJuros) : QStringLiteral("00000000"); }),
        Numerico(127, 15, QStringLiteral("juros"), [](C c) { return centavosCecred(c.titulo->ValorMoraJuros); }, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [](C c) { return c.titulo->CodigoDesconto != cdSemDesconto ? QStringLiteral("1") : QStringLiteral("0"); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            return t.ValorDesconto > Currency() && !t.DataDesconto.isZero() ? ddmmaaaaCecred(t.DataDesconto) : QStringLiteral("00000000"); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return centavosCecred(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return centavosCecred(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return centavosCecred(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(221, 1, QStringLiteral("código de protesto"), [](C c) { return c.banco.DefineCodigoProtesto(*c.titulo); }),
        Numerico(222, 2, QStringLiteral("dias de protesto"), diasProtesto240Cecred, true),
        Fixo(224, 1, QStringLiteral("2")), Brancos(225, 3), Fixo(228, 12, QStringLiteral("090000000000")), Brancos(240, 1),
    };
    return r;
}

RegistroCnab segmentoQCecred()
{
    RegistroCnab r{QStringLiteral("Cecred 240: segmento Q"), 240, false, InicioSegmento240(QStringLiteral("08500013"), QStringLiteral("Q")), {}};
    // The payer's common fields fill 18 to 153. The kind is passed in as a function: here whatever
    // is not pJuridica counts as a person, whereas for the beneficiary whatever is not pFisica
    // counts as a company.
    r.campos += CamposPagadorQ240([](C c) { return c.titulo->Sacado().Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); });
    r.campos += QList<CampoRegistro>{
        Fixo(154, 16, QString(16, u'0')), Brancos(170, 40), Fixo(210, 3, QStringLiteral("000")), Brancos(213, 28),
    };
    return r;
}

// A fixed fine is its amount; a percentage with code 1 is charged as the amount it gives.
bool multaEmValorCecred(const RIDOzTitulo &t) { return t.MultaValorFixo || t.CodigoMulta == cmValorFixo; }

RegistroCnab segmentoRCecred()
{
    // Follows segments P and Q of the same title. Its code and its value both depend on whether
    // the fine is an amount, so the two lambdas have to agree on the cases.
    RegistroCnab r{QStringLiteral("Cecred 240: segmento R"), 240, false, InicioSegmento240(QStringLiteral("08500013"), QStringLiteral("R")), {}};
    r.campos += QList<CampoRegistro>{
        Zeros(18, 48),
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) { return multaEmValorCecred(*c.titulo) ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(67, 8, QStringLiteral("data da multa"), [](C c) { return dataMultaCecred(c, QStringLiteral("ddMMyyyy")); }),
        Numerico(75, 15, QStringLiteral("multa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // The fixed flag comes first because PercentualMulta is then already money: 5.00
            // becomes 500 cents and must not be multiplied by the title's value.
            if (t.MultaValorFixo) return PercentualX100(t.PercentualMulta);
            // Here the rate has to become an amount in cents. 2 percent of 200.00 is 4.00, or 400
            // cents, which is 200 times 2: dividing by 100 for the percentage and multiplying by
            // 100 for the cents cancel out. The result is rounded to a whole cent.
            if (t.CodigoMulta == cmValorFixo)
                return QString::number(static_cast<qlonglong>((Decimal::fromCurrency(t.ValorDocumento()) * t.PercentualMulta).roundTo(0).wholeUnits()));
            // A plain rate goes with two decimals: 2 percent is written as 200.
            return PercentualX100(t.PercentualMulta); }, true),
        Brancos(90, 110), Zeros(200, 16), Brancos(216, 1), Zeros(217, 12), Brancos(229, 2), Fixo(231, 1, QStringLiteral("0")), Brancos(232, 9),
    };
    // Without this condition the date field would refuse every title that has neither a fine nor a
    // fine date.
    r.escrever = comMultaCecred;
    return r;
}

QList<RegistroCnab> rodape240Cecred()
{
    RegistroCnab l{QStringLiteral("Cecred 240: trailer de lote"), 240, false, {}, {}};
    // The common start of the batch trailer fills 1 to 46; the zeros and blanks complete the 240
    // positions.
    l.campos = InicioTrailerLote240(QStringLiteral("08500015"));
    l.campos += QList<CampoRegistro>{Zeros(47, 69), Brancos(116, 125)};
    RegistroCnab a{QStringLiteral("Cecred 240: trailer de arquivo"), 240, false, {}, {}};
    // The common start of the file trailer fills 1 to 29.
    a.campos = InicioTrailerArquivo240(QStringLiteral("08599999"));
    a.campos += QList<CampoRegistro>{Fixo(30, 6, QStringLiteral("000000")), Brancos(36, 205)};
    // The batch is closed before the file, so the order is the reverse of the headers.
    return {l, a};
}

// ----- CNAB 400

CampoRegistro sequencia400Cecred()
{
    // Details, fine records and the trailer number themselves from the run's counter, since how
    // many lines a title takes depends on its fine. The header has a fixed 000001.
    return Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true);
}

// Agency, its digit, account and its digit of the header and the detail.
QList<CampoRegistro> contaCecred400Cecred(int inicio)
{
    // Takes 14 positions: 27 to 40 in the header and 18 to 31 in the detail. LerRetorno400 reads
    // the same four pieces at 27 to 40 of a return's header, so a change of widths concerns it as
    // well.
    return {
        Numerico(inicio, 4, QStringLiteral("agência"), [](C c) { return comoNumeroCecred(c.cedente.Agencia()); }, true),
        Texto(inicio + 4, 1, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito; }),
        Numerico(inicio + 5, 8, QStringLiteral("conta"), [](C c) { return comoNumeroCecred(c.cedente.Conta()); }, true),
        Texto(inicio + 13, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
    };
}

RegistroCnab cabecalho400Cecred()
{
    RegistroCnab r{QStringLiteral("Cecred 400: header"), 400, true, {}, {}};
    // The fields must add up to 400 positions: the account block goes from 27 to 40 and the rest
    // continues from 41.
    r.campos = {Fixo(1, 19, QStringLiteral("01REMESSA01COBRANCA")), Brancos(20, 7)};
    r.campos += contaCecred400Cecred(27);
    r.campos += QList<CampoRegistro>{
        Fixo(41, 6, QStringLiteral("000000")),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 18, QStringLiteral("085CECRED")),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaCecred(c.execucao.Agora()); }),
        Numerico(101, 7, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Brancos(108, 22),
        Numerico(130, 7, QStringLiteral("convênio"), [](C c) { return comoNumeroCecred(c.cedente.Convenio); }, true),
        Brancos(137, 258), Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

// The first instruction and the protest days of a detail.
struct Instrucao400Cecred { QString codigo, dias; };
// Code and days come from one function so that the fields at 157 and 392, which each call it,
// cannot disagree.
Instrucao400Cecred instrucao400Cecred(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    const QString cmd = comandoCecred(c);
    // Command "02" takes its own instruction before any protest date is looked at.
    if (cmd == QLatin1String("02")) return {QStringLiteral("44"), {}};
    // Protest is sent with commands "01" and "09" only, and only for a date after the due date.
    // Due on 10 March with protest on 15 March, the instruction is "06" and the days are 5.
    if ((cmd == QLatin1String("01") || cmd == QLatin1String("09")) && !t.DataProtesto().isZero() && t.DataProtesto() > t.Vencimento())
        return {QStringLiteral("06"), QString::number(DiasEntre(t.Vencimento(), t.DataProtesto()))};
    // The days are left empty and not "0", so that their field is written as two blanks.
    return {QStringLiteral("00"), {}};
}

QString caracteristica400Cecred(C c)
{
    bool ok = false;
    const int carteira = c.titulo->Carteira().trimmed().toInt(&ok);
    // A carteira that is no number cannot be compared below, so the title is refused instead of
    // being taken for one without a characteristic.
    if (!ok) throw RecusaTitulo(c, QStringLiteral("a carteira \"%1\" não é um número").arg(c.titulo->Carteira()));
    // Only carteiras 11 and 17 state a characteristic; for the others the five positions stay
    // blank.
    if (carteira != 11 && carteira != 17) return {};
    switch (c.titulo->CaracTitulo) {
    case tcVinculada: return QStringLiteral("02VIN");
    case tcDescontada: return QStringLiteral("04DSC");
    case tcVendor: return QStringLiteral("08VDR");
    default: return {};
    }
}

RegistroCnab detalhe400Cecred()
{
    // The common blocks sit between the bank's own fields: the account at 18 to 31 and the payer
    // at 219 to 274. The parts have to stay contiguous around them.
    RegistroCnab r{QStringLiteral("Cecred 400: detalhe"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 1, QStringLiteral("7")),
        Texto(2, 2, QStringLiteral("inscrição do beneficiário"), [](C c) { return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
    };
    r.campos += contaCecred400Cecred(18);
    r.campos += QList<CampoRegistro>{
        Numerico(32, 7, QStringLiteral("convênio"), [](C c) { return OnlyNumber(c.cedente.Convenio); }, true),
        Texto(39, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Numerico(64, 17, QStringLiteral("nosso número"), [](C c) { return static_cast<const RIDOzBancoCecred &>(c.banco).FormataNossoNumero(*c.titulo); }, true),
        Fixo(81, 4, QStringLiteral("0000")), Brancos(85, 7),
        Numerico(92, 3, QStringLiteral("modalidade"), [](C c) { return comoNumeroCecred(c.cedente.Modalidade.trimmed()); }, true),
        Fixo(95, 7, QStringLiteral("0000000")),
        Texto(102, 5, QStringLiteral("característica"), caracteristica400Cecred),
        CampoRegistro{107, 2, FormatoCampo::Brancos, QStringLiteral("carteira"), [](C c) { return c.titulo->Carteira(); }, {}, true},
        Texto(109, 2, QStringLiteral("comando"), comandoCecred),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaCecred(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return centavosCecred(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 7, QStringLiteral("0850000")), Brancos(147, 1),
        Texto(148, 2, QStringLiteral("espécie"), [](C c) {
            static const QHash<QString, QString> m = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
            // A kind outside the map is written as "00" and not refused: "DS" gives "12", "CH"
            // gives "00".
            return m.value(c.titulo->EspecieDoc, QStringLiteral("00")); }),
        Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaCecred(c.titulo->DataDocumento); }),
        Texto(157, 2, QStringLiteral("instrução"), [](C c) { return instrucao400Cecred(c).codigo; }),
        Fixo(159, 2, QStringLiteral("00")),
        Numerico(161, 13, QStringLiteral("juros"), [](C c) { return centavosCecred(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Fixo(174, 6, QStringLiteral("000000")),
        Numerico(180, 13, QStringLiteral("desconto"), [](C c) { return centavosCecred(c.titulo->ValorDesconto); }, true),
        Zeros(193, 13),
        Numerico(206, 13, QStringLiteral("abatimento"), [](C c) { return centavosCecred(c.titulo->ValorAbatimento); }, true),
    };
    // Fills 219 to 274, between the rebate and the address.
    r.campos += Pagador400();
    r.campos += QList<CampoRegistro>{
        Texto(275, 40, QStringLiteral("endereço"), [](C c) {
            const RIDOzSacado &s = c.titulo->Sacado(); return s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed(); }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro.trimmed(); }),
        CampoRegistro{327, 8, FormatoCampo::Direita, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, {}, true},
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade.trimmed(); }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 40, QStringLiteral("mensagem"), [](C c) { return c.titulo->Mensagem.value(0); }),
        // Two blanks without protest days.
        CampoRegistro{392, 2, FormatoCampo::Brancos, QStringLiteral("dias de protesto"), [](C c) {
            const QString dias = instrucao400Cecred(c).dias;
            // Five days become "05". An empty text is returned unpadded, because padding it would
            // produce "00" in place of blanks.
            return dias.isEmpty() ? dias : dias.rightJustified(2, u'0'); }, {}, true},
        Brancos(394, 1), sequencia400Cecred(),
    };
    return r;
}

RegistroCnab multa400Cecred()
{
    RegistroCnab r{QStringLiteral("Cecred 400: multa"), 400, true, {}, {}};
    // The date comes from dataMultaCecred, which refuses a title with a fine and no date. The rate
    // has two decimals in 12 positions: 2 percent is 000000000200.
    r.campos = {
        Fixo(1, 4, QStringLiteral("5992")),
        Texto(5, 6, QStringLiteral("data da multa"), [](C c) { return dataMultaCecred(c, QStringLiteral("ddMMyy")); }),
        Numerico(11, 12, QStringLiteral("multa"), [](C c) { return PercentualX100(c.titulo->PercentualMulta); }, true),
        Brancos(23, 372), sequencia400Cecred(),
    };
    // The same condition as segment R, so a title has a fine in both layouts or in neither.
    r.escrever = comMultaCecred;
    return r;
}

RegistroCnab rodape400Cecred()
{
    RegistroCnab r{QStringLiteral("Cecred 400: trailer"), 400, true, {}, {}};
    // Apart from the record type, the trailer carries only its sequence number.
    r.campos = {Fixo(1, 1, QStringLiteral("9")), Brancos(2, 393), sequencia400Cecred()};
    return r;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoCecred()
{
    // Initialised on the first call and shared as const afterwards. The beneficiary's data is not
    // stored here; the lambdas read it from the bank they are given.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoCecred");
        p.Nome = QStringLiteral("Banco Cecred");
        p.Numero = 85;
        p.Digito = 1;
        // Eight digits of account and nine of number, the length FormataNossoNumero produces and
        // CalcularTamMaximoNossoNumero returns.
        p.TamanhoMaximoNossoNum = 17;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 8;
        p.TamanhoCarteira = 2;
        p.LayoutVersaoArquivo = 87;
        p.LayoutVersaoLote = 45;
        d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
            return QStringLiteral("Pagar preferencialmente nas cooperativas do Sistema Ailos.");
        });
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            const QString nn = static_cast<const RIDOzBancoCecred &>(b).FormataNossoNumero(*t);
            // Passing through a number drops zeros on the left, so "0012345" fits the six
            // positions as 012345. Without digits it becomes 0.
            const QString convenio = QString::number(OnlyNumber(c.Convenio).toLongLong());
            // 6 + 17 + 2 make the 25 digits of the free field. Convênio 12345, account 12345-6,
            // number 789 and carteira 01 give 0123450012345600000078901.
            return zerosCecred(convenio, 6) + nn + FormatarCampo(t->Carteira(), 2, FormatoCampo::ZerosDireita);
        };
        // The printed number is the same 17 digits the free field contains, account included.
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return static_cast<const RIDOzBancoCecred &>(b).FormataNossoNumero(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            bool ok = false;
            // Converted to show the account without zeros on the left: agency 0101-5 and account
            // 00012345-6 are printed as 0101-5/12345-6. An account that is not a number shows as
            // 0.
            const qlonglong conta = c.Conta().trimmed().toLongLong(&ok);
            return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + QString::number(ok ? conta : 0) + u'-' + c.ContaDigito;
        });
        // The bank's general code table. The rejection reasons are kept in two other tables,
        // loaded by CodMotivoRejeicaoToDescricao.
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("cecred"));
        // The detail precedes the fine record, which belongs to the title just written.
        d->layouts.append(LayoutEscrito(c400, {detalhe400Cecred(), multa400Cecred()}, {cabecalho400Cecred()}, {rodape400Cecred()}));
        LayoutBanco l240 = LayoutEscrito(c240, {segmentoPCecred(), segmentoQCecred(), segmentoRCecred()}, cabecalho240Cecred(), rodape240Cecred());
        // Tells the T and U segments of a return apart; LerRetorno240 takes it from this layout,
        // so it has to be set before the layout is appended.
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        d->layouts.append(l240);
        // A return gives the account and its digit before the nine digits of the number.
        for (LayoutBanco &l : d->layouts) l.nossoNumeroRetorno = {0, false, 9};
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoCecred::RIDOzBancoCecred(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoCecred()) {}

QString RIDOzBancoCecred::FormataNossoNumero(const RIDOzTitulo &t) const
{
    const RIDOzCedente &c = Cedente();
    // Account 12345 with digit 6 and number 789 give 00123456 and 000000789, or 00123456000000789.
    // Either part throws when it has no digits or too many, and so does whatever is built on this
    // number: free field, check digit and remittance.
    return numeroQueCabeCecred(c.Conta() + c.ContaDigito, 8, QStringLiteral("A conta com dígito")) +
           numeroQueCabeCecred(t.NossoNumero(), 9, QStringLiteral("O nosso número"));
}

QString RIDOzBancoCecred::DefineCodigoProtesto(const RIDOzTitulo &t) const
{
    // Calendar and working days share "1", as the code does not tell them apart.
    // diasProtesto240Cecred compares with these same texts to choose its date, so the two must
    // change together.
    switch (t.CodigoNegativacao) {
    case cnProtestarCorrido:
    case cnProtestarUteis: return QStringLiteral("1");
    case cnNegativar: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

// The empty body means a missing account digit is not refused at this point.
void RIDOzBancoCecred::EhObrigatorioContaDV() const {}

QString RIDOzBancoCecred::CalcularDigitoVerificador(const RIDOzTitulo &t) const
{
    // Weights 9 down to 2 from the right; the remainder itself is the digit, 10 written as 1.
    const int r = CalcularDigito(FormataNossoNumero(t), 9, 2, 0, frModulo11).resto;
    // For 00123456000000789 the weighted sum is 327; 327 = 29 * 11 + 8, so the digit is "8". The
    // remainder is not subtracted from 11.
    return r == 10 ? QStringLiteral("1") : QString::number(r);
}

int RIDOzBancoCecred::CalcularTamMaximoNossoNumero(const QString &, const QString &, const QString &) const
{
    // The account is required here because the 17 digits begin with it. The length is fixed and
    // the three arguments play no part in it.
    if (Cedente().Conta().isEmpty()) throw Exception(QStringLiteral("Banco Cecred requer que a Conta seja informada."));
    return 17;
}

QString RIDOzBancoCecred::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    // Each table is loaded once, at the first reason asked for, and kept for later calls.
    static const auto t240 = TabelaCodigos::Embutida(QStringLiteral("cecred-motivos240"));
    static const auto t400 = TabelaCodigos::Embutida(QStringLiteral("cecred-motivos400"));
    // The two layouts have separate lists of reasons, so the current layout of the component has
    // to be that of the file being read. The code is looked up without zeros on the left: 3 as
    // "3".
    return (LayoutAtual() == c240 ? t240 : t400)->Motivo(tipo, QString::number(codigo));
}

QString RIDOzBancoCecred::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    // Goes through the number, so "03" and "3" find the same text.
    return CodMotivoRejeicaoToDescricao(tipo, LeituraRetorno::Inteiro(codigo));
}

void RIDOzBancoCecred::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    // The common reading of the header comes first; the assignments below then set, through this
    // reference, what the bank places differently.
    CedenteArquivo &ca = LerCabecalhoRetorno400(*this, leitura);
    // value(0) gives an empty line when the file has none, and mid() on it gives empty texts, so
    // no index can run out of range.
    const QString header = linhas.value(0);
    // Index 26 is position 27, the start of the block contaCecred400Cecred writes: agency, digit,
    // account and digit.
    ca.Agencia = header.mid(26, 4).trimmed();
    ca.AgenciaDigito = header.mid(30, 1).trimmed();
    ca.Conta = header.mid(31, 8).trimmed();
    ca.ContaDigito = header.mid(39, 1).trimmed();
    ca.CodigoCedente = header.mid(40, 6);
    // The file states no document of its own: the configured one stays.
    ca.CNPJCPF = Cedente().CNPJCPF();
    ca.TipoInscricao = Cedente().TipoInscricao();
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(40, 6));
    leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    // Done before any title is read. The document is passed empty because it was just copied from
    // the configuration and would only be compared with itself.
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, QString());

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // The common values, with the amount received at 306 (applied after the common 254).
    static const QList<CampoRetorno> campos = CamposValores400() + QList<CampoRetorno>{
        {39, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {306, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; }},
        {182, 7, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {189, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrasDespesas = v.valor; }},
        {107, 2, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {64, 17, L::Texto, false, [](T &t, const V &v, R &r) { t.setNossoNumeroComLargura(v.texto, r.TamanhoNossoNumero); }},
        {176, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
    };
    // Lines starting with 7 are titles, the type the remittance's detail also has. Those starting
    // with 5, the type of the fine record, are told apart by the last argument.
    LerDetalhes400(leitura, [](const QString &l) { return l.startsWith(u'7'); }, [&](RIDOzTitulo &t, const QString &linha) {
        LerCampos(campos, linha, t, leitura);
        // Index 108 is position 109, where the remittance has its command.
        const int codigo = LeituraRetorno::Inteiro(QStringView(linha).mid(108, 2));
        // Has to come before the rest: the settlement text and the reason's description are both
        // looked up by the occurrence type it sets on the title.
        DefinirOcorrenciaLida(*this, codigo, t, leitura);
        static const QList<int> liquidacoes = {5, 6, 7, 8, 15, 46};
        if (liquidacoes.contains(codigo)) {
            // Keeps the two characters as read, "06" for code 6, with the occurrence's own
            // description beside them.
            t.CodigoLiquidacao = linha.mid(108, 2);
            t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
        }
        // Only occurrences 2 to 10 have a reason taken from positions 87 and 88. Codes 5 to 8 are
        // also settlements, so a line may pass through both blocks.
        if (codigo >= 2 && codigo <= 10) {
            const QString motivo = linha.mid(86, 2);
            bool ok = false;
            const int m = motivo.trimmed().toInt(&ok);
            // Blanks count as not numeric too. The return leaves this lambda only: the title is
            // kept with a warning and the file goes on, but a step added after this block would be
            // skipped for it.
            if (!ok) {
                leitura.Avisar(leitura.LinhaAtual, QStringLiteral("motivo \"%1\" não numérico, ignorado").arg(motivo));
                return;
            }
            // The code is stored as it was read and the description is found by its number. The
            // two lists grow together and share their index.
            t.MotivoRejeicaoComando.append(motivo);
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m));
        }
    }, [](const QString &l) { return l.startsWith(u'5'); });
}

void RIDOzBancoCecred::LerRetorno240(LeituraRetorno &leitura) const
{
    // As in CNAB 400, the common header is read first and the bank's own positions are then set
    // through the reference.
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    const QString header = leitura.Linhas().value(0);
    // Index 18 is position 19, where the file header of the remittance has the 14 digits of the
    // document.
    ca.CNPJCPF = OnlyNumber(header.mid(18, 14));
    ca.Conta = OnlyNumber(header.mid(59, 11));
    ca.Agencia = OnlyNumber(header.mid(52, 5));
    ca.Convenio = OnlyNumber(header.mid(32, 20).trimmed());
    // Digits the file does not state stay as configured.
    ca.AgenciaDigito = Cedente().AgenciaDigito;
    ca.ContaDigito = Cedente().ContaDigito;
    // The opposite of the CNAB 400 check: this file states the beneficiary's document, so that is
    // what is validated, and agency and account are passed empty.
    ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Segment T identifies the title: its numbers, due date and value. Both lists are static
    // because their lambdas capture nothing and receive the title to fill.
    static const QList<CampoRetorno> segmentoT = {
        {106, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {59, 15, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {58, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {74, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {82, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {38, 20, L::Texto, false, [](T &t, const V &v, R &r) { t.setNossoNumeroComLargura(v.texto, r.TamanhoNossoNumero); }},
        {199, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
    };
    // Segment U completes the same title with amounts and dates. The amount received fills
    // ValorRecebido and ValorPago alike.
    static const QList<CampoRetorno> segmentoU = {
        {63, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorIOF = v.valor; }},
        {48, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {33, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {18, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
        {108, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrosCreditos = v.valor; }},
        {78, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; t.ValorPago = v.valor; }},
        {138, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {146, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
    };
    // Needs the CNAB 240 layout to be declared, as its pointer is used directly. The first lambda
    // handles T lines and the second U lines.
    LerSegmentos240(leitura, Layout(c240)->seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            LerCampos(segmentoT, linha, t, leitura);
            // Positions 16 and 17 of segment T. It precedes the reasons, whose texts depend on the
            // occurrence type.
            DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
            MotivosSegmentoT240(*this, linha, t);
        },
        [&](RIDOzTitulo &t, const QString &linha) { LerCampos(segmentoU, linha, t, leitura); });
}

void RegistrarBancoCecred()
{
    // Ties the enumeration value to a factory. The caller owns the bank that comes out; `owner` is
    // only passed on to the constructor.
    RegistrarBanco(cobBancoCECRED, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBancoCecred>(owner); });
}
