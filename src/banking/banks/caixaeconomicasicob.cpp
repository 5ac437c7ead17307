/*
 * Writes the Caixa SICOB remittance in CNAB 240 and 400, reads the bank's returns in both, and
 * forms the nosso número, the check digits and the free field. Each record is a list of fields
 * with a start column, a width and often a small function that takes its text from the title, the
 * beneficiary or the bank object. declaracaoSicob gathers these records with the bank's profile
 * and the print providers into one constant object that the constructor hands to the base class.
 * FormataNossoNumero, Codigo11 and the digit methods feed the records, the free field and the
 * printed boxes alike, so a change there shows in all of them. LerRetorno240 and LerRetorno400
 * read the headers first, check the account, then fill titles line by line.
 */
#include "banking/banks/caixaeconomicasicob.h"

#include "banking/banks/bancobrasil.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// The cast is unchecked, so the field functions that use it belong in records of this bank's own
// declaration and nowhere else.
const RIDOzCaixaEconomicaSICOB &sicob(C c) { return static_cast<const RIDOzCaixaEconomicaSICOB &>(c.banco); }
// The field is one column wide: a longer digit is cut to its first character and a blank one
// becomes "0".
QString digitoAgenciaSicob(C c) { return c.cedente.AgenciaDigito.trimmed().isEmpty() ? QStringLiteral("0") : c.cedente.AgenciaDigito.trimmed().left(1); }
// Anything other than pFisica counts as a company here; pessoaSicob, used for payer and guarantor,
// tells the types apart and refuses the rest.
QString inscricaoSicob(C c) { return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2"); }
// Keeps the last four digits and pads shorter ones: "12" gives "0012" and "01234" gives "1234".
// The five-column agency fields take the digits straight from the beneficiary instead.
QString agencia4Sicob(const RIDOzCedente &c) { return OnlyNumber(c.Agencia()).right(4).rightJustified(4, u'0'); }
QString movimentoSicob(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }
QString centavosSeSicob(Currency v) { return v > Currency() ? TextoCentavos(v) : QString(); }

// Shared by the beneficiary, account and agency/account digits. The nosso número's digit does not
// come from here but from the rule set in declaracaoSicob.
int modulo11Sicob(const QString &digitos) { return CalcularDigito(digitos, 2, 9, 0, frModulo11).digito; }

// One test decides the interest code, its date and its amount, so the three columns of a record
// cannot contradict each other. descontoSicob does the same for the discount.
bool jurosSicob(const RIDOzTitulo &t) { return t.ValorMoraJuros > Currency(); }
bool descontoSicob(const RIDOzTitulo &t) { return t.ValorDesconto > Currency(); }
// The date must be set and fall strictly after the due date, so a protest on the due date itself
// counts as none and the day count written from it starts at 1. The write-off test below follows
// the same rule.
bool protestoDepoisSicob(const RIDOzTitulo &t) { return t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento(); }
bool baixaDepoisSicob(const RIDOzTitulo &t) { return t.DataBaixa > TDateTime() && t.DataBaixa > t.Vencimento(); }

// The digits of the beneficiary-code box: agency, operation, account and the digit with the agency.
QString caixaCodigoSicob(C c)
{
    // Four digits of agency, eleven of code and one check digit make the sixteen that the CNAB 400
    // header (27-42) and detail (18-33) reserve.
    const RIDOzCaixaEconomicaSICOB &b = sicob(c);
    return agencia4Sicob(c.cedente) + b.Codigo11() + b.CalcularDVCedente(true);
}

// ----- CNAB 240

// Inscription, CNPJ/CPF (14 or 15), agency and code, their digit, agency, account and digits, name.
QList<CampoRegistro> beneficiario240Sicob(int inicio, int larguraCnpj)
{
    // Column of the agency, just after the type and the CNPJ/CPF. With inicio 18, a width of 14
    // gives 33 and the block ends at 102; a width of 15 gives 34 and it ends at 103. The caller's
    // next field must start right after that.
    const int a = inicio + 1 + larguraCnpj;
    // The agency goes out twice: as four digits before the eleven-digit code, then as five before
    // the account. Each has its own check digit, with CalcularDVCedente(true) for the code and
    // CalcularDVCedente(false) for the account alone.
    return {
        Texto(inicio, 1, QStringLiteral("tipo de inscrição"), inscricaoSicob),
        Numerico(inicio + 1, larguraCnpj, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(a, 4, QStringLiteral("agência"), [](C c) { return agencia4Sicob(c.cedente); }, true),
        Numerico(a + 4, 11, QStringLiteral("código do beneficiário"), [](C c) { return sicob(c).Codigo11(); }, true),
        Texto(a + 15, 1, QStringLiteral("dígito do beneficiário"), [](C c) { return sicob(c).CalcularDVCedente(true); }),
        Brancos(a + 16, 4),
        Numerico(a + 20, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Texto(a + 25, 1, QStringLiteral("dígito da agência"), digitoAgenciaSicob),
        Numerico(a + 26, 12, QStringLiteral("conta"), [](C c) { return sicob(c).Conta8(); }, true),
        Texto(a + 38, 1, QStringLiteral("dígito da conta"), [](C c) { return sicob(c).CalcularDVCedente(false); }),
        Texto(a + 39, 1, QStringLiteral("dígito agência/conta"), [](C c) { return sicob(c).CalcularDVAgCD(true); }),
        Texto(a + 40, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
    };
}

// File header first, batch header second; the trailers in rodape240Sicob close them in the reverse
// order.
QList<RegistroCnab> cabecalho240Sicob()
{
    RegistroCnab a{QStringLiteral("Caixa SICOB 240: header de arquivo"), 240, false, {Fixo(1, 8, QStringLiteral("10400000")), Brancos(9, 9)}, {}};
    a.campos += beneficiario240Sicob(18, 14);
    // Column 143 holds "1" in a remittance. LerRetorno240 demands "2" in the same column, so a
    // remittance picked by mistake is turned away there.
    a.campos += QList<CampoRegistro>{
        Texto(103, 40, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("CAIXA ECONOMICA FEDERAL"); }),
        Fixo(143, 1, QStringLiteral("1")),
        Texto(144, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Texto(152, 6, QStringLiteral("hora"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("HHmmss")); }),
        Numerico(158, 6, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Fixo(164, 3, QStringLiteral("030")), Zeros(167, 5), Brancos(172, 20),
        Texto(192, 20, QStringLiteral("ambiente"), [](C c) { return c.boleto.Homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO"); }),
        Brancos(212, 29),
    };
    RegistroCnab l{QStringLiteral("Caixa SICOB 240: header de lote"), 240, false, {Fixo(1, 16, QStringLiteral("10400011R0100020")), Brancos(17, 1)}, {}};
    // The CNPJ/CPF is fifteen wide here against fourteen in the file header, which moves the rest
    // of the block one column to the right.
    l.campos += beneficiario240Sicob(18, 15);
    l.campos += Brancos(104, 80);
    // Has to fill 184 to 199, the gap between the blanks that end at 183 and the zeros that start
    // at 200.
    l.campos += NumeroDataRemessa240();
    l.campos += QList<CampoRegistro>{Zeros(200, 8), Brancos(208, 33)};
    return {a, l};
}

// k is the segment's place within its title: 1 for P, 2 for Q, 3 for R. These shared fields run to
// column 17, so each segment's own fields start at 18.
QList<CampoRegistro> inicioSegmentoSicob(const QString &letra, int k)
{
    return InicioSegmentoDoTitulo240(QStringLiteral("10400013"), letra, k, movimentoSicob);
}

// The code is the position in the list plus one: "CH" gives "01", "DM" gives "02", "PC" gives
// "22". A new entry placed in the middle would renumber all that follow it. The match is exact,
// and a kind not listed becomes "99".
QString especie240Sicob(const QString &e)
{
    static const QStringList l = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR",
                                  "NP", "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC"};
    const qsizetype i = l.indexOf(e);
    return i < 0 ? QStringLiteral("99") : QString::number(i + 1).rightJustified(2, u'0');
}

// Each pair fills columns 61 and 62 of segment P. A way of issuing with no pair here refuses the
// title, so no made-up code reaches the file.
QString emissaoSicob(C c)
{
    switch (c.cedente.ResponEmissao) {
    case tbCliEmite: return QStringLiteral("22");
    case tbBancoEmite: return QStringLiteral("11");
    case tbBancoReemite: return QStringLiteral("41");
    case tbBancoNaoReemite: return QStringLiteral("52");
    default:
        throw RecusaTitulo(c, QStringLiteral("a emissão %1 não tem código no CNAB 240 da Caixa (SICOB)").arg(NomeMembro(c.cedente.ResponEmissao)));
    }
}

// The fields must stay contiguous up to column 240; changing one width means moving the start of
// those after it.
RegistroCnab segmentoPSicob()
{
    RegistroCnab r{QStringLiteral("Caixa SICOB 240: segmento P"), 240, false, inicioSegmentoSicob(QStringLiteral("P"), 1), {}};
    r.campos += QList<CampoRegistro>{
        Numerico(18, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Texto(23, 1, QStringLiteral("dígito da agência"), digitoAgenciaSicob),
        Numerico(24, 12, QStringLiteral("conta"), [](C c) { return sicob(c).Conta8(); }, true),
        Texto(36, 1, QStringLiteral("dígito da conta"), [](C c) { return sicob(c).CalcularDVCedente(false); }),
        Texto(37, 1, QStringLiteral("dígito agência/conta"), [](C c) { return sicob(c).CalcularDVAgCD(false); }),
        Brancos(38, 9),
        // the number and its digit; the electronic number's sixteen do not fit and refuse the title
        Numerico(47, 11, QStringLiteral("nosso número"), [](C c) {
            // Ten digits and the check digit fill the eleven columns: carteira "CR" with number
            // 123 writes "9000000123" and then its digit.
            return sicob(c).FormataNossoNumero(*c.titulo) + c.banco.CalcularDigitoVerificador(*c.titulo); }, true),
        Fixo(58, 3, QStringLiteral("112")),
        Texto(61, 2, QStringLiteral("emissão"), emissaoSicob),
        // the key a return gives back when no slip carries its number: never cut
        CampoRegistro{63, 11, FormatoCampo::Brancos, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }, {}, true},
        Brancos(74, 4),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return Data8OuZeros(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Zeros(101, 6),
        Texto(107, 2, QStringLiteral("espécie"), [](C c) { return especie240Sicob(c.titulo->EspecieDoc); }),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return Data8OuZeros(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [](C c) { return jurosSicob(*c.titulo) ? QStringLiteral("1") : QStringLiteral("0"); }),
        Texto(119, 8, QStringLiteral("data dos juros"), [](C c) {
            // Without interest the date is zeros, to agree with code "0" in column 118. With
            // interest but no date of its own, interest runs from the day after the due date: due
            // on the 10th, it is written as the 11th.
            const RIDOzTitulo &t = *c.titulo;
            if (!jurosSicob(t)) return QStringLiteral("00000000");
            return Data8OuZeros(t.DataMoraJuros > TDateTime() ? t.DataMoraJuros : t.Vencimento().addDays(1)); }),
        // an amount a day (a rate the title holds is turned into one)
        Numerico(127, 15, QStringLiteral("juros"), [](C c) {
            return jurosSicob(*c.titulo) ? TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)) : QString(); }, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [](C c) { return descontoSicob(*c.titulo) ? QStringLiteral("1") : QStringLiteral("0"); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
            // The date is tied to the discount amount: a date left in a title without a discount
            // is not written.
            return descontoSicob(*c.titulo) ? Data8OuZeros(c.titulo->DataDesconto) : QStringLiteral("00000000"); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return centavosSeSicob(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("uso da empresa"), [](C c) {
            // The title's own number goes here, or the document number when it is blank, so the
            // column still identifies the title.
            return c.titulo->SeuNumero.trimmed().isEmpty() ? c.titulo->NumeroDocumento : c.titulo->SeuNumero; }),
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) { return protestoDepoisSicob(*c.titulo) ? QStringLiteral("1") : QStringLiteral("3"); }),
        Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) {
            // Due on the 10th with protest on the 15th writes 5 next to code "1". Without a later
            // protest date the code is "3" and the days are left empty. Two columns hold at most
            // 99 days.
            const RIDOzTitulo &t = *c.titulo;
            return protestoDepoisSicob(t) ? QString::number(DiasEntre(t.Vencimento(), t.DataProtesto())) : QString(); }, true),
        Texto(224, 1, QStringLiteral("código da baixa"), [](C c) { return baixaDepoisSicob(*c.titulo) ? QStringLiteral("1") : QStringLiteral("2"); }),
        Numerico(225, 3, QStringLiteral("dias para a baixa"), [](C c) {
            // Counted like the protest days, from the due date to the write-off date, but with
            // three columns. The code beside it is "1" with a later date and "2" without.
            const RIDOzTitulo &t = *c.titulo;
            return baixaDepoisSicob(t) ? QString::number(DiasEntre(t.Vencimento(), t.DataBaixa)) : QString(); }, true),
        Fixo(228, 2, QStringLiteral("09")), Brancos(230, 11),
    };
    return r;
}

// `quem` is the word for the person in the refusal message, so the user learns whether the payer
// or the guarantor has the type with no code.
QString pessoaSicob(C c, RIDOzPessoa p, const QString &quem)
{
    switch (p) {
    case pFisica: return QStringLiteral("1");
    case pJuridica: return QStringLiteral("2");
    case pOutras: return QStringLiteral("9");
    default: throw RecusaTitulo(c, QStringLiteral("o tipo de pessoa %1 do %2 não tem código no CNAB 240 da Caixa (SICOB)").arg(NomeMembro(p), quem));
    }
}

RegistroCnab segmentoQSicob()
{
    RegistroCnab r{QStringLiteral("Caixa SICOB 240: segmento Q"), 240, false, inicioSegmentoSicob(QStringLiteral("Q"), 2), {}};
    // These shared payer fields have to cover 18 to 153, as the guarantor's type follows at 154.
    // The payer's type is passed in because its codes and its refusal are this bank's own.
    r.campos += CamposPagadorQ240([](C c) { return pessoaSicob(c, c.titulo->Sacado().Pessoa, QStringLiteral("pagador")); });
    r.campos += QList<CampoRegistro>{
        // the guarantor's own type; "0" for a title without one
        Texto(154, 1, QStringLiteral("tipo do avalista"), [](C c) {
            // The name decides whether there is a guarantor. The person type is looked at only
            // when a name exists, so an unset type on a title without guarantor does not refuse
            // it.
            const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
            return a.NomeAvalista.trimmed().isEmpty() ? QStringLiteral("0") : pessoaSicob(c, a.Pessoa, QStringLiteral("avalista")); }),
        Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(170, 40, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Brancos(210, 31),
    };
    return r;
}

// The fine is the one piece of data of the title's own here: MultaSegmentoR240 fills 66 to 89
// between two runs of blanks.
RegistroCnab segmentoRSicob()
{
    RegistroCnab r{QStringLiteral("Caixa SICOB 240: segmento R"), 240, false, inicioSegmentoSicob(QStringLiteral("R"), 3), {}};
    r.campos += Brancos(18, 48);
    r.campos += MultaSegmentoR240();
    r.campos += Brancos(90, 151);
    return r;
}

// Batch trailer first, file trailer last. The batch count adds 2 to QtdRegsLote for the batch's
// own header and trailer: two titles with P, Q and R each make 6 records, written as 8.
QList<RegistroCnab> rodape240Sicob()
{
    RegistroCnab l{QStringLiteral("Caixa SICOB 240: trailer de lote"), 240, false, {Fixo(1, 8, QStringLiteral("10400015")), Brancos(9, 9)}, {}};
    l.campos += QList<CampoRegistro>{
        // the records written in the batch, its header and trailer included
        Numerico(18, 6, QStringLiteral("registros do lote"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true),
        Zeros(24, 23), Brancos(47, 23), Zeros(70, 23), Brancos(93, 148),
    };
    RegistroCnab a{QStringLiteral("Caixa SICOB 240: trailer de arquivo"), 240, false, InicioTrailerArquivo240(QStringLiteral("10499999")), {}};
    // The shared start of the file trailer takes columns 1 to 29, and blanks fill the rest to 240.
    a.campos += Brancos(30, 211);
    return {l, a};
}

// ----- CNAB 400

RegistroCnab cabecalho400Sicob()
{
    // First record of the file, hence the fixed sequence "000001" in its last six columns; the
    // details get theirs from Sequencia400.
    RegistroCnab r{QStringLiteral("Caixa SICOB 400: header"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Texto(12, 15, QStringLiteral("serviço"), [](C) { return QStringLiteral("COBRANCA"); }),
        Numerico(27, 16, QStringLiteral("código do beneficiário"), caixaCodigoSicob, true),
        Brancos(43, 4),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 3, QStringLiteral("104")),
        Texto(80, 15, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("C ECON FEDERAL"); }),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyy")); }),
        Brancos(101, 289),
        Numerico(390, 5, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

// Carteira "CS" (and any carteira outside the four) and a "CR" the bank issues go without a number:
// the bank numbers them.
bool bancoNumeraSicob(C c)
{
    // Works on the numeric code, so an unknown carteira, which RetornaCodCarteira maps to 11, is
    // treated like "CS". "SR" (14) and "DE" (41) carry their number whoever issues the slip. The
    // CNAB 400 detail asks this question; segment P writes the formatted number without asking.
    const int k = RIDOzCaixaEconomicaSICOB::RetornaCodCarteira(c.titulo->Carteira());
    return k == 11 || (k == 12 && c.cedente.ResponEmissao != tbCliEmite);
}

// These codes are not those of the 240 table: "DM" is "01" here and "02" there. A kind not listed
// gives empty text, with no catch-all such as "99".
QString especie400Sicob(const QString &e)
{
    static const QHash<QString, QString> m = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
    return m.value(e);
}

RegistroCnab detalhe400Sicob()
{
    RegistroCnab r{QStringLiteral("Caixa SICOB 400: detalhe"), 400, true, {}, {}};
    // The record type follows the length of the convênio: under seven characters "1", otherwise
    // "7". LerRetorno400 accepts lines that start with either.
    r.campos = {
        Texto(1, 1, QStringLiteral("tipo do registro"), [](C c) { return c.cedente.Convenio.trimmed().size() < 7 ? QStringLiteral("1") : QStringLiteral("7"); }),
        Texto(2, 2, QStringLiteral("inscrição do beneficiário"), [](C c) { return QStringLiteral("0") + inscricaoSicob(c); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(18, 16, QStringLiteral("código do beneficiário"), caixaCodigoSicob, true),
        Brancos(34, 2), Fixo(36, 2, QStringLiteral("00")),
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        // the electronic number's fifteen do not fit the ten and refuse the title
        Numerico(63, 10, QStringLiteral("nosso número"), [](C c) { return bancoNumeraSicob(c) ? QString() : sicob(c).FormataNossoNumero(*c.titulo); }, true),
        Texto(73, 1, QStringLiteral("dígito do nosso número"), [](C c) { return bancoNumeraSicob(c) ? QString() : c.banco.CalcularDigitoVerificador(*c.titulo); }),
        Brancos(74, 3),
        Texto(77, 30, QStringLiteral("mensagem"), [](C c) { return c.titulo->Mensagem.value(0); }),
        Numerico(107, 2, QStringLiteral("carteira"), [](C c) { return QString::number(RIDOzCaixaEconomicaSICOB::RetornaCodCarteira(c.titulo->Carteira())); }),
        Texto(109, 2, QStringLiteral("movimento"), movimentoSicob),
        CampoRegistro{111, 10, FormatoCampo::Brancos, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }, {}, true},
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return Data6OuZeros(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 8, QStringLiteral("10400000")),
        Numerico(148, 2, QStringLiteral("espécie"), [](C c) { return especie400Sicob(c.titulo->EspecieDoc); }),
        Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return Data6OuZeros(c.titulo->DataDocumento); }),
        // "07" (no protest) unless a protest date after the due date; the title keeps its own
        Numerico(157, 2, QStringLiteral("instrução 1"), [](C c) { return protestoDepoisSicob(*c.titulo) ? c.titulo->Instrucao1.trimmed() : QStringLiteral("07"); }),
        Numerico(159, 2, QStringLiteral("instrução 2"), [](C c) { return c.titulo->Instrucao2.trimmed(); }),
        Numerico(161, 13, QStringLiteral("juros"), [](C c) {
            // The amount for one day, as in segment P, and not the figure as the title holds it.
            return jurosSicob(*c.titulo) ? TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)) : QString(); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
            // Three cases: zeros without a discount, the date itself when it is later than 1
            // January 2000, and "777777" for a discount whose date is not. The date must therefore
            // be tested after the amount.
            const RIDOzTitulo &t = *c.titulo;
            if (!descontoSicob(t)) return QStringLiteral("000000");
            return t.DataDesconto > TDateTime::encodeDate(2000, 1, 1) ? Data6OuZeros(t.DataDesconto) : QStringLiteral("777777"); }),
    };
    // Has to fill 180 to 218, between the discount date and the payer's inscription.
    r.campos += DescontoIofAbatimento400();
    r.campos += QList<CampoRegistro>{
        Texto(219, 2, QStringLiteral("inscrição do pagador"), [](C c) { return c.titulo->Sacado().Pessoa == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) {
            // Street, comma, number and complement share forty columns: "Rua A", "10" and "ap 2"
            // give "Rua A, 10 ap 2". The parts are trimmed first so that padding does not use up
            // the width.
            const RIDOzSacado &s = c.titulo->Sacado();
            return s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed() + u' ' + s.Complemento.trimmed(); }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        CampoRegistro{327, 8, FormatoCampo::Direita, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, {}, true},
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade.trimmed(); }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 6, QStringLiteral("data dos juros"), [](C c) {
            // The title's own interest date is written as it is; the day after the due date, used
            // in segment P, is not substituted here.
            return jurosSicob(*c.titulo) ? Data6OuZeros(c.titulo->DataMoraJuros) : QStringLiteral("000000"); }),
        // an amount as that amount; a rate as its share of the value, in cents
        Numerico(358, 10, QStringLiteral("multa"), [](C c) {
            // A zero or negative fine leaves the field empty before its kind is looked at.
            const RIDOzTitulo &t = *c.titulo;
            if (!(t.PercentualMulta > Decimal())) return QString();
            // With a fixed fine PercentualMulta holds an amount of money, so times 100 it is in
            // cents: 5.00 becomes 500.
            if (t.MultaValorFixo) return PercentualX100(t.PercentualMulta);
            // Percent times value in reais is already in cents, as dividing by 100 for the rate
            // and multiplying by 100 for the cents cancel out: 2% of 1000.00 is 2 x 1000 = 2000,
            // which is 20.00. Rounding comes before wholeUnits so that 49.995 becomes 50 cents and
            // is not cut to 49.
            return QString::number(static_cast<qlonglong>((t.PercentualMulta * Decimal::fromCurrency(t.ValorDocumento())).roundTo(0).wholeUnits())); }, true),
        Texto(368, 22, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Fixo(390, 2, QStringLiteral("00")),
        Numerico(392, 2, QStringLiteral("dias de protesto"), [](C c) {
            // The same count as in segment P, so both layouts state the same protest term for a
            // title.
            const RIDOzTitulo &t = *c.titulo;
            return protestoDepoisSicob(t) ? QString::number(DiasEntre(t.Vencimento(), t.DataProtesto())) : QString(); }, true),
        Fixo(394, 1, QStringLiteral("1")),
        Sequencia400(),
    };
    return r;
}

RegistroCnab trailer400Sicob() { return Trailer400Simples(QStringLiteral("Caixa SICOB 400: trailer")); }

// Built on the first call and shared as constant by all instances of the bank. The functions
// stored in it therefore capture nothing and receive the bank and the title as arguments; data of
// one beneficiary must not be kept here.
std::shared_ptr<const DeclaracaoBanco> declaracaoSicob()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzCaixaEconomicaSICOB");
        p.Numero = 104;
        p.Digito = 0;
        p.Nome = QStringLiteral("Caixa Economica Federal");
        // No fixed length is stated because it depends on the carteira and the convênio;
        // CalcularTamMaximoNossoNumero answers with 10 or 15.
        p.TamanhoMaximoNossoNum = 0;
        p.TamanhoAgencia = 5;
        p.TamanhoConta = 8;
        p.OrientacoesBanco = {QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
                                             "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
                                             "Ouvidoria: 0800 725 7474\r\n caixa.gov.br ")};
        d->digitoNossoNumero = RegraRestoComoDigito();
        // Hands over the whole formatted number, prefix included, and not the digits the shop
        // typed. It dereferences the title, so it must be called with one.
        d->documentoModulo = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return static_cast<const RIDOzCaixaEconomicaSICOB &>(b).FormataNossoNumero(*t);
        };
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) { return static_cast<const RIDOzCaixaEconomicaSICOB &>(b).CampoLivre(*t); };
        // The printed number is the formatted one, a dash and its digit, built from the same two
        // calls as segment P so that slip and file agree.
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return static_cast<const RIDOzCaixaEconomicaSICOB &>(b).FormataNossoNumero(*t) + u'-' + b.CalcularDigitoVerificador(*t);
        });
        // Prints agency, operation and account separated by dots, then the digit over agency and
        // code together, the same digit that goes into the records. It needs no title.
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &banco, const RIDOzTitulo *) {
            const auto &b = static_cast<const RIDOzCaixaEconomicaSICOB &>(banco);
            return agencia4Sicob(b.Cedente()) + u'.' + b.Operacao3() + u'.' + b.Conta8() + u'-' + b.CalcularDVCedente(true);
        });
        d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
            return QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite");
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("caixasicob"));

        LayoutBanco l400 = LayoutEscrito(c400, {detalhe400Sicob()}, {cabecalho400Sicob()}, {trailer400Sicob()});
        // the bank's formatted number carries a carteira prefix ("9", "82") before the shop's digits,
        // of which carteira SR keeps eight
        l400.nossoNumeroRetorno.guardar = 8;
        d->layouts.append(l400);
        // Segments P, Q and R are listed in the order of the numbers 1, 2 and 3 passed to
        // inicioSegmentoSicob.
        LayoutBanco l240 = LayoutEscrito(c240, {segmentoPSicob(), segmentoQSicob(), segmentoRSicob()}, cabecalho240Sicob(), rodape240Sicob());
        // A return comes in segments T and U instead of the P, Q and R written; LerRetorno240
        // fetches this selector from the layout.
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        l240.nossoNumeroRetorno.guardar = 8;
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

// The last `n` digits of the title's number; refused when the digits left out are not zeros.
QString ultimosSicob(const RIDOzBancoClass &b, const RIDOzTitulo &t, int n)
{
    // Punctuation is dropped before counting. For n = 8, "0012345678" leaves out "00" and gives
    // "12345678", while "1112345678" would lose "11" and is refused, since cutting it could give
    // two titles the same number.
    QString d = OnlyNumber(t.NossoNumero());
    const QString fora = d.size() > n ? d.left(d.size() - n) : QString();
    if (fora.count(u'0') != fora.size())
        throw Exception(QStringLiteral("%1: o nosso número %2 não cabe nos %3 dígitos da carteira \"%4\" da %5 (SICOB)")
                            .arg(IdentificarTitulo(&t, b.Boleto().ListadeBoletos().IndexOf(&t)), d)
                            .arg(n)
                            .arg(t.Carteira(), b.NomeNasMensagens()));
    // Short numbers are padded: "123" with n = 9 gives "000000123". A number without digits passes
    // the test above and comes out as n zeros.
    return d.right(n).rightJustified(n, u'0');
}

}  // namespace

RIDOzCaixaEconomicaSICOB::RIDOzCaixaEconomicaSICOB(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoSicob()) {}

// The comparison is exact, upper case included, and whatever does not match falls to 11. The way
// back through CarteiraDoCodigo thus gives "CS" for such a carteira and not its original text.
int RIDOzCaixaEconomicaSICOB::RetornaCodCarteira(const QString &carteira)
{
    if (carteira == QLatin1String("CR")) return 12;
    if (carteira == QLatin1String("SR")) return 14;
    if (carteira == QLatin1String("DE")) return 41;
    return 11;
}

// Used on codes read from a return; an unknown one gives empty text, and the title is left without
// a carteira instead of a wrong one.
QString RIDOzCaixaEconomicaSICOB::CarteiraDoCodigo(int codigo)
{
    switch (codigo) {
    case 11: return QStringLiteral("CS");
    case 12: return QStringLiteral("CR");
    case 14: return QStringLiteral("SR");
    case 41: return QStringLiteral("DE");
    default: return {};
    }
}

// Both conditions are needed: a convênio starting with 870 and a beneficiary set to the electronic
// carteira. A prefix that is not a number converts to 0 and so fails. The answer decides the
// length of the "SR" number and, through it, the form of the free field.
bool RIDOzCaixaEconomicaSICOB::CobrancaEletronica() const
{
    return Cedente().Convenio.left(3).toInt() == 870 && Cedente().TipoCarteira == tctEletronica;
}

// Lengths include the prefix added by FormataNossoNumero: "8" and 14 digits make 15, while "82"
// and 8, "9" and 9, or the plain 10 of "CS" make 10.
int RIDOzCaixaEconomicaSICOB::CalcularTamMaximoNossoNumero(const QString &carteira, const QString &, const QString &convenio) const
{
    return convenio.left(3).toInt() == 870 && carteira == QLatin1String("SR") ? 15 : 10;
}

// Number 123 becomes "8200000123" for "SR", "800000000000123" for "SR" with electronic collection,
// "0000000123" for "CS" and "9000000123" for the others. The result has 10 or 15 digits and no
// other length, which CampoLivre relies on.
QString RIDOzCaixaEconomicaSICOB::FormataNossoNumero(const RIDOzTitulo &t) const
{
    const QString &k = t.Carteira();
    if (k == QLatin1String("SR")) return CobrancaEletronica() ? u'8' + ultimosSicob(*this, t, 14) : QStringLiteral("82") + ultimosSicob(*this, t, 8);
    if (k == QLatin1String("CS")) return ultimosSicob(*this, t, 10);
    return u'9' + ultimosSicob(*this, t, 9);
}

// Refuses a longer code instead of cutting it, as lost digits would point to another account.
// Zeros go on the left: "12345" becomes "00000012345".
QString RIDOzCaixaEconomicaSICOB::Codigo11() const
{
    const QString d = OnlyNumber(Cedente().CodigoCedente);
    if (d.size() > 11)
        throw Exception(QStringLiteral("O código do beneficiário \"%1\" da %2 (SICOB) tem mais de 11 dígitos (operação e conta)")
                            .arg(Cedente().CodigoCedente, NomeNasMensagens()));
    return d.rightJustified(11, u'0');
}

// With comAgencia the digit covers fifteen digits, agency and full code; without it, the eight of
// the account. The two usually differ, so each field must ask for the right one.
QString RIDOzCaixaEconomicaSICOB::CalcularDVCedente(bool comAgencia) const
{
    return QString::number(modulo11Sicob(comAgencia ? agencia4Sicob(Cedente()) + Codigo11() : Conta8()));
}

// Takes the agency with all its digits, not cut to four. `oito` sets the account's width: agency
// 1234 and account 567 give "123400000567" with eight and "1234000000000567" with twelve. The
// extra zeros move the agency digits to other weights, so the digit may change. The headers ask
// for eight, segment P for twelve.
QString RIDOzCaixaEconomicaSICOB::CalcularDVAgCD(bool oito) const
{
    return QString::number(modulo11Sicob(OnlyNumber(Cedente().Agencia()) + Conta8().rightJustified(oito ? 8 : 12, u'0')));
}

QString RIDOzCaixaEconomicaSICOB::CampoLivre(const RIDOzTitulo &t) const
{
    // Both forms give the 25 digits a barcode's free field needs. A ten-digit number goes first:
    // 10 + 4 + 11.
    const QString nn = FormataNossoNumero(t), a = agencia4Sicob(Cedente()), c = Codigo11();
    if (nn.size() < 12) return nn + a + c;
    // The fifteen-digit number leaves room for five digits of the code: 5 + 4 + 2 + 14. right(14)
    // drops the leading "8" that FormataNossoNumero put there.
    return c.right(5) + a + QStringLiteral("87") + nn.right(14);
}

void RIDOzCaixaEconomicaSICOB::LerRetorno240(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    // Positions in mid() count from 0, so column 143 of the layout is mid(142, 1). value() gives
    // an empty line when the file is too short, and the test below then refuses it.
    const QString header = linhas.value(0), lote = linhas.value(1);
    if (header.mid(142, 1) != QLatin1String("2"))
        throw Exception(Boleto().NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + NomeNasMensagens());
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    ca.Agencia = header.mid(52, 5).trimmed();
    ca.AgenciaDigito = QStringLiteral("0");
    // The account is twelve columns wide, 59 to 70; the last eight are taken to match the
    // configured width.
    ca.Conta = header.mid(62, 8).trimmed();
    ca.ContaDigito = header.mid(71, 1).trimmed();
    // the file states no convênio, and its code is the configured one (operation and this account)
    ca.CodigoCedente = Cedente().CodigoCedente;
    ca.Convenio = Cedente().Convenio;
    ca.ContaComCodigo = true;
    // Blank or zero columns leave DataCreditoLanc as it was, so no date is made out of zeros.
    if (LeituraRetorno::Inteiro(lote.mid(199, 8)) > 0) leitura.DataCreditoLanc = LeituraRetorno::DataDDMMAAAA(lote.mid(199, 8));
    // The file header is not used for this: type and number come from the batch header, where the
    // field has fifteen columns (19-33). A CNPJ is its last 14 digits, a CPF its last 11.
    ca.TipoInscricao = lote.mid(17, 1) == QLatin1String("1") ? pFisica : pJuridica;
    ca.CNPJCPF = ca.TipoInscricao == pJuridica ? lote.mid(18, 15).trimmed().right(14) : lote.mid(22, 11).trimmed().right(11);
    // Must follow the assignments above, as it compares what they read, and precede the titles, so
    // that a file of another account adds none.
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, ca.CNPJCPF);

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // the document where segment P wrote it (59-69) and the beneficiary's own number (106-130)
    static const QList<CampoRetorno> camposT = QList<CampoRetorno>{
        {59, 11, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {106, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
    } + CamposSegmentoT240Valores();
    static const QList<CampoRetorno> camposU = CamposSegmentoU240RecebidoPago();
    // The first function receives the T line of a title and the second its U line; both fill the
    // same title, T with its identity and occurrence, U with the amounts.
    LerSegmentos240(leitura, Layout(c240)->seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            LerCampos(camposT, linha, t, leitura);
            // Columns 47 to 56: the ten digits written by segment P, without the check digit that
            // follows them.
            t.setNossoNumeroComLargura(linha.mid(46, 10), 10);
            // Comes before the motive because its description depends on the type of occurrence;
            // the same motive code can mean something else under another one.
            DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
            // Blank and "00" both mean no motive. Code and description are appended together so
            // that the two lists keep the same length and order.
            const QString m = linha.mid(213, 2);
            if (!m.trimmed().isEmpty() && m != QLatin1String("00")) {
                t.MotivoRejeicaoComando.append(m);
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, LeituraRetorno::Inteiro(m)));
            }
        },
        [&](RIDOzTitulo &t, const QString &linha) { LerCampos(camposU, linha, t, leitura); });
}

void RIDOzCaixaEconomicaSICOB::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const QString header = linhas.value(0);
    // Returns the file's beneficiary record by reference, so the lines below write into the return
    // being read and leave the configured beneficiary alone.
    CedenteArquivo &ca = LerCabecalhoRetorno400(*this, leitura);
    ca.Agencia = header.mid(26, 4).trimmed();
    ca.AgenciaDigito = header.mid(30, 1).trimmed();
    ca.Conta = header.mid(31, 8).trimmed();
    ca.ContaDigito = header.mid(39, 1).trimmed();
    ca.CodigoCedente = header.mid(149, 7).trimmed();
    ca.CNPJCPF = Cedente().CNPJCPF();  // the header has none: the configured one stays
    ca.TipoInscricao = Cedente().TipoInscricao();
    // Number and date sit in the header, 101-107 and 95-100; a date of zeros leaves DataArquivo
    // unchanged.
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(100, 7));
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    // The header carries no CNPJ/CPF, so none is passed; agency and account are what the check has
    // to go on.
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, QString());

    // Banco do Brasil's detail of the short convênio where its fields are these (the beneficiary's
    // number at 38-62, where the remittance writes it, clear of the nosso número at 63-72), the
    // carteira's code read back to its letters
    static const QList<CampoRetorno> campos = RIDOzBancoBrasil::CamposConvenio400(false);
    // Takes the two record types the remittance can write; header, trailer and other lines are
    // passed over.
    LerDetalhes400(leitura, [](const QString &l) { return l.startsWith(u'1') || l.startsWith(u'7'); },
        [&](RIDOzTitulo &t, const QString &linha) {
            // The shared fields go first because the lines below then set the carteira and the
            // nosso número in this bank's own way; in the reverse order the shared list could
            // overwrite them.
            LerCampos(campos, linha, t, leitura);
            t.setCarteira(CarteiraDoCodigo(LeituraRetorno::Inteiro(QStringView(linha).mid(106, 2))));
            t.setNossoNumeroComLargura(linha.mid(62, 10), 10);
            t.DataCredito = LeituraRetorno::Inteiro(QStringView(linha).mid(175, 6)) != 0 ? leitura.DataDDMMAA(QStringView(linha).mid(293, 6)) : TDateTime();
            const int codigo = LeituraRetorno::Inteiro(QStringView(linha).mid(108, 2));
            DefinirOcorrenciaLida(*this, codigo, t, leitura);
            // Motives are read for occurrences 2 to 10. For the others the function ends here,
            // with the title already complete.
            if (codigo < 2 || codigo > 10) return;
            const QString motivo = linha.mid(86, 2);
            bool numerico = false;
            // The flag is needed because toInt gives 0 both for "00" and for text. Blank columns
            // fail the conversion too, and so end in the warning.
            const int m = motivo.toInt(&numerico);
            if (!numerico) {
                // a motive in letters does not stop the file: noted, the title read
                leitura.Avisar(leitura.LinhaAtual, QStringLiteral("motivo \"%1\" do título não é numérico, ignorado").arg(motivo));
                return;
            }
            // The text as read and its description go in as a pair, as in the 240 reader. Unlike
            // there, "00" is kept as a motive.
            t.MotivoRejeicaoComando.append(motivo);
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m));
        });
}

// Has to run before a bank is requested under cobCaixaSicob. It registers a function, not an
// object: each call builds a new instance for the given owner, and all of them share the one
// declaration.
void RegistrarCaixaEconomicaSICOB()
{
    RegistrarBanco(cobCaixaSicob, [](RIDOzBanco *b) { return std::make_unique<RIDOzCaixaEconomicaSICOB>(b); });
}
