/*
 * Writes CNAB 400 remittances, builds barcodes and reads CNAB 400 and 240 returns for a bank with
 * two products, CSB and CNR. The carteira picks the product, and with it the number's width, its
 * check digits, the printed field and the barcode's free field; in a 400 return the header's text
 * picks the position table instead. The remittance is declared as record layouts whose functions
 * read one title at a time and refuse what does not fit. Both readers fill the file's beneficiary
 * data first, check it, and then go through the titles, setting the occurrence before the fields
 * and reasons.
 */
#include "banking/banks/bancohsbc.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

#include <algorithm>

using VIRaUtil::OnlyNumber;

namespace {

QString zerosHsbc(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }

// Modulo 11 from the right, weights 2 up to `final`; remainders 0 and 1 give 0.
QString digito11Hsbc(const QString &texto, int final = 9)
{
    return QString::number(CalcularDigito(texto, 2, final, 0, frModulo11).digito);
}

// Throws on empty or non-numeric text instead of yielding 0, because a zero would silently produce
// a wrong check digit.
qlonglong numeroHsbc(const QString &texto, const char *campo)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok) throw EConvertError(QStringLiteral("%1 \"%2\" não é um número").arg(QLatin1String(campo), texto));
    return n;
}

// Builds the CSB number: ten digits and a modulus-11 digit with weights 2 to 7, not the 2 to 9
// used elsewhere. A number of six or more characters is taken to include the convênio, and its
// last ten are used. A shorter one gets the convênio in front: convênio 12345 with number 00678
// gives 1234500678 and the digit.
QString campoNossoNumeroCSBHsbc(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    const QString nn = t.NossoNumero();
    const QString base = nn.size() >= 6 ? nn.right(10) : zerosHsbc(b.Cedente().Convenio.trimmed(), 5) + nn.right(5);
    return base.right(10) + digito11Hsbc(base, 7);
}

using C = const ContextoRegistro &;

QString ddmmaaHsbc(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
// The header's and detail's agency, "55", agency again, account with its digit (seven).
QList<CampoRegistro> contaHSBCHsbc(int inicio)
{
    // Twenty positions in all, so the caller's next field starts at inicio + 20: 47 in the header
    // and 38 in the detail. The agency appears twice. Account and digit share seven positions,
    // which fits the profile's five-digit account with two digits behind it.
    return {
        Fixo(inicio, 1, QStringLiteral("0")),
        Numerico(inicio + 1, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Fixo(inicio + 5, 2, QStringLiteral("55")),
        Numerico(inicio + 7, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Numerico(inicio + 11, 7, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()) + c.cedente.ContaDigito.trimmed(); }, true),
        Brancos(inicio + 18, 2),
    };
}

// Used by the details and the trailer; the header has its number, 000001, fixed.
CampoRegistro sequenciaHsbc()
{
    return Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true);
}

// The fields cover positions 1 to 400 without a gap, so changing a width means moving the fields
// behind it.
RegistroCnab cabecalho400Hsbc()
{
    RegistroCnab r{QStringLiteral("HSBC 400: header"), 400, true, {}, {}};
    r.campos = {Fixo(1, 11, QStringLiteral("01REMESSA01")), Fixo(12, 15, QStringLiteral("COBRANCA"))};
    r.campos += contaHSBCHsbc(27);
    r.campos += QList<CampoRegistro>{
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 3, QStringLiteral("399")), Fixo(80, 15, QStringLiteral("HSBC")),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaHsbc(c.execucao.Agora()); }),
        Fixo(101, 5, QStringLiteral("01600")), Fixo(106, 3, QStringLiteral("BPI")), Brancos(109, 2),
        Fixo(111, 7, QStringLiteral("LANCV08")), Brancos(118, 277), Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

// Used both for the command at 109 and for choosing what goes in 206 to 218, so the two cannot
// disagree.
QString comandoHsbc(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }

// A date before 2000 is written as zeros, since its two-digit year would be ambiguous. The detail
// calls this for three date fields, each followed by the same discount amount.
QString dataDescontoHsbc(const RIDOzTitulo &t)
{
    return t.DataDesconto < TDateTime::encodeDate(2000, 1, 1) ? QStringLiteral("000000") : ddmmaaHsbc(t.DataDesconto);
}

// DP gives 01 and DS gives 10. A species not listed, including one already given as a code, is
// returned as typed; the search is case-sensitive, so dp is not found.
QString especieHsbc(const QString &e)
{
    static const QHash<QString, QString> codigos = {
        {QStringLiteral("DP"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")}, {QStringLiteral("NS"), QStringLiteral("03")},
        {QStringLiteral("RC"), QStringLiteral("05")}, {QStringLiteral("DS"), QStringLiteral("10")}, {QStringLiteral("SD"), QStringLiteral("08")},
        {QStringLiteral("CE"), QStringLiteral("09")}, {QStringLiteral("PD"), QStringLiteral("98")},
    };
    return codigos.value(e.trimmed(), e);
}

// Positions 206 to 218: the abatement of a command 04 or 05, else the fine of the first instruction.
QString abatimentoOuMultaHsbc(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    const QString cmd = comandoHsbc(c);
    // An abatement takes the whole field and any fine is then left out: 15,00 gives 0000000001500.
    // With command 04 or 05 but no abatement, the fine below is still considered.
    if ((cmd == QLatin1String("04") || cmd == QLatin1String("05")) && t.ValorAbatimento > Currency())
        return TextoCentavos(t.ValorAbatimento).rightJustified(13, u'0');
    const QString i1 = t.Instrucao1.trimmed();
    static const QStringList instrucoes = {QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("22"), QStringLiteral("24"),
                                           QStringLiteral("73"), QStringLiteral("74")};
    // Thirteen zeros mean neither value. A fine on a title whose first instruction is not in the
    // list is not written here.
    if (!(t.PercentualMulta > Decimal()) || !instrucoes.contains(i1)) return QString(13, u'0');
    // Instructions 22 and 24 state the fine as an amount; the other four state it as a percentage.
    const bool valor = i1 == QLatin1String("22") || i1 == QLatin1String("24");
    // The fine's date and day count are what the bank charges by: an unset date is refused.
    if (i1 != QLatin1String("24") && t.DataMoraJuros.isZero())
        throw RecusaTitulo(c, QStringLiteral("a instrução %1 de multa requer a data da multa (DataMoraJuros)").arg(i1));
    // The opposite case needs no refusal, because a percentage can be turned into an amount from
    // the title's value, as is done further down.
    if (!valor && t.MultaValorFixo)
        throw RecusaTitulo(c, QStringLiteral("a instrução %1 leva a multa em percentual, e a do título é um valor fixo").arg(i1));
    // Refuses a value too long for its place, since cutting it would change what is charged. The
    // test for a minus sign also catches a fine date earlier than the due date, whose day count is
    // negative.
    const auto largo = [&](const QString &v, int n, const QString &campo) {
        if (v.size() > n || v.startsWith(u'-'))
            throw RecusaTitulo(c, QStringLiteral("%1 \"%2\" não cabe nas %3 posições do registro").arg(campo, v).arg(n));
        return v.rightJustified(n, u'0');
    };
    // Instruction 24 has no day count and writes 000. Instructions 15 and 16 write the date
    // itself, so nothing is counted for them. For 22, 73 and 74 the days run from the due date to
    // DataMoraJuros: due on the 10th with a fine from the 15th gives 005.
    const QString dias = i1 == QLatin1String("24") ? QStringLiteral("000")
                         : i1 == QLatin1String("15") || i1 == QLatin1String("16")
                             ? QString()
                             : largo(QString::number(DiasEntre(t.Vencimento(), t.DataMoraJuros)), 3, QStringLiteral("dias da multa"));
    if (valor) {
        // The result is in cents. A fixed 5,00 becomes 500. For a rate, dividing by 100 for the
        // percentage and multiplying by 100 for the cents cancel out, so 150,00 at 2 gives 300,
        // that is 3,00. Ten digits and the three of the days fill the field: 0000000300005.
        const Decimal multa = t.MultaValorFixo ? t.PercentualMulta * 100 : Decimal::fromCurrency(t.ValorDocumento()) * t.PercentualMulta;
        return largo(QString::number(static_cast<qlonglong>(multa.roundTo(0).wholeUnits())), 10, QStringLiteral("valor da multa")) + dias;
    }
    // Four digits with two decimals, so 2% is 0200.
    const QString percentual = largo(PercentualX100(t.PercentualMulta), 4, QStringLiteral("percentual da multa"));
    // Date 6, rate 4 and three blanks make 13, as do six blanks, rate 4 and days 3 in the line
    // below. These blanks are why the field is declared with Brancos and not as a numeric one.
    if (i1 == QLatin1String("15") || i1 == QLatin1String("16")) return ddmmaaHsbc(t.DataMoraJuros) + percentual + QStringLiteral("   ");
    return QStringLiteral("      ") + percentual + dias;
}

// Builds the record printed for each title. The account block ends at 37, so the list after it
// starts at 38, and from there the positions run on to 400.
RegistroCnab detalhe400Hsbc()
{
    // The member pointer is captured by value because the field outlives this function: it ends up
    // in the shared declaration and is called when a file is written.
    const auto centavos = [](int inicio, int tamanho, const QString &nome, Currency RIDOzTitulo::*campo) {
        return Numerico(inicio, tamanho, nome, [campo](C c) { return TextoCentavos(c.titulo->*campo); }, true);
    };
    RegistroCnab r{QStringLiteral("HSBC 400: detalhe"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 1, QStringLiteral("1")),
        // The beneficiary's own inscription: a person writes "01".
        Texto(2, 2, QStringLiteral("inscrição do beneficiário"), [](C c) { return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
    };
    r.campos += contaHSBCHsbc(18);
    r.campos += QList<CampoRegistro>{
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        // Ten digits and the check digit of a CSB title; a CNR number does not fit and is refused.
        Numerico(63, 11, QStringLiteral("nosso número"), [](C c) { return OnlyNumber(c.banco.MontarCampoNossoNumero(*c.titulo)); }, true),
        Texto(74, 6, QStringLiteral("data do desconto"), [](C c) { return dataDescontoHsbc(*c.titulo); }),
        centavos(80, 11, QStringLiteral("desconto"), &RIDOzTitulo::ValorDesconto),
        Texto(91, 6, QStringLiteral("data do desconto"), [](C c) { return dataDescontoHsbc(*c.titulo); }),
        centavos(97, 11, QStringLiteral("desconto"), &RIDOzTitulo::ValorDesconto),
        Fixo(108, 1, QStringLiteral("1")),
        Numerico(109, 2, QStringLiteral("comando"), comandoHsbc, true),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaHsbc(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 3, QStringLiteral("399")), Fixo(143, 5, QStringLiteral("00000")),
        Texto(148, 2, QStringLiteral("espécie"), [](C c) { return especieHsbc(c.titulo->EspecieDoc); }),
        Fixo(150, 1, QStringLiteral("N")),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaHsbc(c.titulo->DataDocumento); }),
        Numerico(157, 2, QStringLiteral("instrução 1"), [](C c) { return c.titulo->Instrucao1.trimmed(); }, true),
        Numerico(159, 2, QStringLiteral("instrução 2"), [](C c) { return c.titulo->Instrucao2.trimmed(); }, true),
        Numerico(161, 13, QStringLiteral("juros"), [](C c) { return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) { return dataDescontoHsbc(*c.titulo); }),
        centavos(180, 13, QStringLiteral("desconto"), &RIDOzTitulo::ValorDesconto),
        centavos(193, 13, QStringLiteral("IOF"), &RIDOzTitulo::ValorIOF),
        CampoRegistro{206, 13, FormatoCampo::Brancos, QStringLiteral("abatimento ou multa"), abatimentoOuMultaHsbc, {}, true},
        Texto(219, 2, QStringLiteral("inscrição do pagador"), [](C c) {
            // Unlike the beneficiary's own type, which has two outcomes, a payer who is neither
            // person nor company is written as 99.
            const RIDOzPessoa p = c.titulo->Sacado().Pessoa;
            return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 38, QStringLiteral("endereço"), [](C c) {
            const RIDOzSacado &s = c.titulo->Sacado(); return s.Logradouro + s.Numero + s.Complemento; }),
        Brancos(313, 2),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        Numerico(327, 5, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP).left(5); }),
        Numerico(332, 3, QStringLiteral("sufixo do CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP).mid(5, 3); }),
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 39, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Texto(391, 1, QStringLiteral("emissão"), [](C c) { return c.cedente.ResponEmissao != tbCliEmite ? QStringLiteral("S") : QString(); }),
        // Two blanks without a protest date.
        CampoRegistro{392, 2, FormatoCampo::Brancos, QStringLiteral("dias de protesto"), [](C c) {
            // Zero days and no protest differ here: protest on the due date itself writes 00, five
            // days later writes 05, and an unset date leaves blanks. A date before the due date is
            // refused.
            if (c.titulo->DataProtesto().isZero()) return QString();
            const int dias = DiasEntre(c.titulo->Vencimento(), c.titulo->DataProtesto());
            if (dias < 0) throw RecusaTitulo(c, QStringLiteral("a data de protesto é anterior ao vencimento"));
            return QString::number(dias).rightJustified(2, u'0'); }, {}, true},
        Fixo(394, 1, QStringLiteral("9")),
        sequenciaHsbc(),
    };
    return r;
}

RegistroCnab rodape400Hsbc()
{
    RegistroCnab r{QStringLiteral("HSBC 400: trailer"), 400, true, {}, {}};
    r.campos = {Fixo(1, 1, QStringLiteral("9")), Brancos(2, 393), sequenciaHsbc()};
    return r;
}

// Built once and shared between instances. It sets neither a digit rule nor a free field, because
// the class computes both in its own CalcularDigitoVerificador and MontarCodigoBarras.
std::shared_ptr<const DeclaracaoBanco> declaracaoHsbc()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoHSBC");
        p.Nome = QStringLiteral("HSBC");
        p.Numero = 399;
        p.Digito = 9;
        p.TamanhoMaximoNossoNum = 13;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 5;
        p.TamanhoCarteira = 3;
        // The CSB field already ends in its own digit. For other carteiras the number is followed
        // by a hyphen and the three digits of CalcularDigitoVerificador.
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return RIDOzBancoHSBC::EhCSB(t->Carteira()) ? campoNossoNumeroCSBHsbc(b, *t) : t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            return RIDOzBancoHSBC::EhCSB(t->Carteira()) ? c.Agencia() + u'-' + c.CodigoCedente : c.CodigoCedente;
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("hsbc"));
        LayoutBanco l400 = LayoutEscrito(c400, {detalhe400Hsbc()}, {cabecalho400Hsbc()}, {rodape400Hsbc()});
        // A CSB title comes back as the slip's field, the convênio's five digits, the number's five
        // and the check digit; a CNR title as its thirteen digits alone. The product is the carteira
        // the return line states.
        l400.nossoNumeroRetorno.regra = [](const RIDOzBancoClass &, const QString &digitos, const QString &carteira) {
            // Undoes campoNossoNumeroCSBHsbc for a short number: 12345006789 loses its last digit
            // and becomes 1234500678, whose last five are 00678. The max keeps the length from
            // going negative when the line has no digits.
            if (!RIDOzBancoHSBC::EhCSB(carteira)) return digitos;
            return digitos.left(std::max<qsizetype>(digitos.size() - 1, 0)).right(5);
        };
        d->layouts.append(l400);
        // The 240 layout gets a segment selector and no records to write. LerRetorno240 fetches
        // that selector through Layout(c240), so this entry has to stay even though it looks
        // empty.
        LayoutBanco l240;
        l240.layout = c240;
        l240.largura = 240;
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoHSBC::RIDOzBancoHSBC(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoHsbc()) {}

// The products by name or number; the carteira's setter writes "1" as "001".
bool RIDOzBancoHSBC::EhCSB(const QString &carteira)
{
    // Text such as CNR converts to 0 and so matches neither product number; the letters are
    // compared in upper case exactly.
    return carteira == QLatin1String("CSB") || carteira.toInt() == 1;
}

// A separate test, not the opposite of EhCSB: a carteira can be neither, and MontarCodigoBarras
// relies on that to reject it.
bool RIDOzBancoHSBC::EhCNR(const QString &carteira)
{
    return carteira == QLatin1String("CNR") || carteira.toInt() == 2;
}

// Three digits for the day of the year and one for the last digit of the year: 1 February 2025 is
// day 32 and gives 0325. An unset date gives 0000, which keeps the width of four.
QString RIDOzBancoHSBC::DataToJuliano(TDateTime data)
{
    if (data.isZero()) return QStringLiteral("0000");
    const QDate d = data.toQDate();
    return QString::number(d.dayOfYear()).rightJustified(3, u'0') + QString::number(d.year() % 10);
}

// Gives three characters: a digit over the thirteen-digit number, a fixed 4, and a digit over a
// sum. The sum adds the number with its first two digits, the CodigoCedente and the due date read
// as a number, so 4 July 2025 adds 40725. Changing the due date or the beneficiary code therefore
// changes the result, and both must be set beforehand.
QString RIDOzBancoHSBC::CalcularDigitoVerificador(const RIDOzTitulo &t) const
{
    const QString n13 = zerosHsbc(t.NossoNumero().right(13), 13);
    const QString d1 = digito11Hsbc(n13);
    const qlonglong a = (n13 + d1 + u'4').toLongLong();
    const qlonglong s = a + numeroHsbc(Cedente().CodigoCedente, "CodigoCedente") + t.Vencimento().toString(QStringLiteral("ddMMyy")).toLongLong();
    return d1 + u'4' + digito11Hsbc(QString::number(s));
}

// Refuses an empty carteira because the width depends on it: 5 for CSB, since the convênio
// supplies the rest, and the profile's 13 otherwise.
int RIDOzBancoHSBC::CalcularTamMaximoNossoNumero(const QString &carteira, const QString &, const QString &) const
{
    const QString c = carteira.trimmed();
    if (c.isEmpty()) throw Exception(QStringLiteral("Banco HSBC requer que a carteira seja informada antes do Nosso Número."));
    // The width of this title's product: a CSB title does not narrow the CNR titles after it.
    return EhCSB(c) ? 5 : Perfil().TamanhoMaximoNossoNum;
}

// Joins bank, currency digit 9, check digit and body into the 44 digits of the barcode.
// Availability and account are checked first, and a carteira that is neither product is refused,
// because each product has its own free field.
QString RIDOzBancoHSBC::MontarCodigoBarras(const RIDOzTitulo &t) const
{
    ExigirDisponivel();
    ConferirContaBeneficiario(&t, true);
    const QString cart = t.Carteira();
    const bool csb = EhCSB(cart);
    if (!csb && !EhCNR(cart))
        throw Exception(QStringLiteral("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\""));
    const RIDOzCedente &c = Cedente();
    // Due factor 4 and value 10, so 150,00 is written 0000015000. The free field appended next
    // must bring exactly 25 more.
    QString corpo = CalcularFatorVencimento(t.Vencimento()) + zerosHsbc(TextoCentavos(t.ValorDocumento()), 10);
    // CSB takes number 11, agency 4, account 5, account digit 2 and 001. CNR takes beneficiary
    // code 7, number 13, due date 4 and a final 2. Each adds up to 25.
    if (csb)
        corpo += zerosHsbc(MontarCampoNossoNumero(t), 13).right(11) + zerosHsbc(OnlyNumber(c.Agencia()), 4) + zerosHsbc(OnlyNumber(c.Conta()), 5) +
                 zerosHsbc(OnlyNumber(c.ContaDigito), 2) + QStringLiteral("001");
    else
        corpo += zerosHsbc(c.CodigoCedente.trimmed(), 7) + zerosHsbc(t.NossoNumero().right(13), 13) + DataToJuliano(t.Vencimento()) + QStringLiteral("2");
    const QString prefixo = QString::number(Numero()).rightJustified(3, u'0') + u'9';
    // The check digit runs over the other 43 digits and is then placed fifth, between the currency
    // digit and the due factor.
    return prefixo + CalcularDigitoCodigoBarras(prefixo + corpo) + corpo;
}

QString RIDOzBancoHSBC::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return DescricaoMotivo(Tabela(), tipo, codigo);
}

// The text is reduced to a number first, so 07 and 7 find the same description.
QString RIDOzBancoHSBC::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    return CodMotivoRejeicaoToDescricao(tipo, LeituraRetorno::Inteiro(codigo));
}

// Reads beneficiary and dates from the header and first detail, compares them with the settings,
// then reads the titles. Offsets in mid count from 0, one less than the positions in the tables.
void RIDOzBancoHSBC::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    CedenteArquivo &ca = LerCabecalhoRetorno400(*this, leitura);
    const QString header = linhas.value(0), primeira = linhas.value(1);
    // The header's product name decides for the whole file which table is used, whether a credit
    // date is looked for in the header, and where the beneficiary's document comes from.
    const bool cnr = header.mid(11, 15).trimmed() == QLatin1String("COBRANCA CNR");

    ca.CodigoCedente = header.mid(108, 11);
    ca.Agencia = header.mid(27, 4).trimmed();
    ca.Conta = header.mid(37, 5).trimmed();
    ca.ContaDigito = header.mid(42, 2);
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(388, 5));
    // Zeros or blanks stand for no date, so the text is tested as a number before it is converted.
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    // A CNR file has its credit date in each title instead, read at 83 by the CNR table.
    if (!cnr && LeituraRetorno::Inteiro(header.mid(119, 6)) > 0) leitura.DataCreditoLanc = leitura.DataDDMMAA(header.mid(119, 6));
    const int inscricao = LeituraRetorno::Inteiro(primeira.mid(1, 2));
    // The document is right-aligned in positions 4 to 17, so 11 digits start at 7 and 14 start at
    // 4. Any other inscription value leaves documento empty, and the comparison below is then
    // skipped.
    const QString documento = inscricao == 11 ? primeira.mid(6, 11) : inscricao == 14 ? primeira.mid(3, 14) : QString();
    ca.TipoInscricao = inscricao == 11 ? pFisica : pJuridica;
    // A CNR file states no document of the beneficiary: the configured one stays.
    ca.CNPJCPF = cnr || documento.isEmpty() ? b.Cedente().CNPJCPF() : documento;

    // When the beneficiary is to be read from the file there is nothing to compare it with, so
    // these checks are left out.
    if (!b.LeCedenteRetorno) {
        const RIDOzCedente &c = b.Cedente();
        if (!documento.isEmpty() && documento != OnlyNumber(c.CNPJCPF()))
            throw Exception(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        bool ok = false;
        const int codigoArquivo = ca.CodigoCedente.toInt(&ok);
        bool okCfg = false;
        const int codigoCfg = OnlyNumber(c.CodigoCedente).toInt(&okCfg);
        // The two fallbacks differ on purpose of the comparison: an unreadable code in the file
        // becomes -1 and one in the settings becomes 0, so two unreadable codes do not count as
        // equal.
        if ((ok ? codigoArquivo : -1) != (okCfg ? codigoCfg : 0))
            throw Exception(QStringLiteral("Cedente do arquivo inválido\r\rInformado = %1\rEsperado = %2").arg(OnlyNumber(c.CodigoCedente), ca.CodigoCedente));
        // The agency is compared as text, so leading zeros matter; the account below is compared
        // as a number, where they do not.
        if (ca.Agencia != OnlyNumber(c.Agencia()))
            throw Exception(QStringLiteral("Agencia do arquivo inválido\r\rInformado = %1\rEsperado = %2").arg(OnlyNumber(c.Agencia()), ca.Agencia));
        const int contaArquivo = LeituraRetorno::Inteiro(ca.Conta, -1), contaCfg = LeituraRetorno::Inteiro(c.Conta());
        if (contaArquivo != contaCfg)
            throw Exception(QStringLiteral("Conta do arquivo inválido\r\rInformado = %1\rEsperado = %2").arg(contaCfg).arg(contaArquivo));
    }

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // IOF and other credits are not the bank's to state here: zeroed after the read.
    static const QList<CampoRetorno> comuns = CamposValores400() + QList<CampoRetorno>{
        {108, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
    };
    // Both tables start with the shared fields, so the carteira is listed before the nosso número,
    // whose width and form depend on the product. The CSB number comes from 127 with eleven
    // digits.
    static const QList<CampoRetorno> csb = comuns + QList<CampoRetorno>{
        {38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {127, 11, L::Texto, false, [](T &t, const V &v, R &r) { t.setNossoNumeroComLargura(v.texto, r.TamanhoNossoNumero); }},
    };
    // The CNR number has thirteen digits and sits at 63; the title's own number is six characters
    // at 117.
    static const QList<CampoRetorno> cnrCampos = comuns + QList<CampoRetorno>{
        {117, 6, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {63, 13, L::Texto, false, [](T &t, const V &v, R &r) { t.setNossoNumeroComLargura(v.texto, r.TamanhoNossoNumero); }},
        {83, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
    };
    // Lines starting with 1 are titles. The occurrence is set first and the reasons are read last,
    // because a reason is described according to the occurrence type. The three amounts are
    // cleared after LerCampos, since clearing them earlier would let the shared value fields fill
    // them again.
    LerDetalhes400(leitura, [](const QString &l) { return l.startsWith(u'1'); }, [&](RIDOzTitulo &t, const QString &linha) {
        const int codigo = LeituraRetorno::Inteiro(QStringView(linha).mid(108, 2));
        DefinirOcorrenciaLida(*this, codigo, t, leitura);
        LerCampos(cnr ? cnrCampos : csb, linha, t, leitura);
        t.ValorIOF = Currency();
        t.ValorOutrosCreditos = Currency();
        t.ValorOutrasDespesas = Currency();
        MotivosGenericos(*this, linha, codigo, t);
    });
}

// Takes the account from the file header and the document and credit date from the batch header on
// the second line, validates them, and then reads the titles segment by segment.
void RIDOzBancoHSBC::LerRetorno240(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    const QString header = linhas.value(0), lote = linhas.value(1);
    ca.Agencia = header.mid(52, 5).trimmed();
    ca.AgenciaDigito = QStringLiteral("0");
    ca.Conta = header.mid(58, 12).trimmed();
    ca.ContaDigito = header.mid(70, 1).trimmed();
    // The beneficiary code is made of the account and its digit, and the flag set next records
    // that.
    ca.CodigoCedente = ca.Conta + ca.ContaDigito;
    ca.ContaComCodigo = true;
    // Kept as configured: the header does not state it.
    ca.Convenio = b.Cedente().Convenio;
    // The date is ddMMyyyy. Its first six digits are tested, and zeros there mean no credit date;
    // the full eight are converted.
    if (LeituraRetorno::Inteiro(lote.mid(199, 6)) != 0) leitura.DataCreditoLanc = LeituraRetorno::DataDDMMAAAA(lote.mid(199, 8));
    // The configured type decides how many digits are cut out, 14 for a company and 11 for a
    // person, while the type recorded on the next line comes from the file.
    ca.CNPJCPF = b.Cedente().TipoInscricao() == pJuridica ? lote.mid(18, 15).trimmed().right(14) : lote.mid(22, 11).trimmed().right(11);
    ca.TipoInscricao = LeituraRetorno::Inteiro(lote.mid(17, 1)) == 1 ? pFisica : pJuridica;
    ValidarDadosRetorno(ca.Agencia, ca.Conta + ca.ContaDigito, true, ca.CNPJCPF);

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // The order is not that of the positions: the carteira at 58 comes before the nosso número at
    // 38, because the carteira determines the number's product.
    static const QList<CampoRetorno> segmentoT = {
        {59, 15, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto.trimmed(); t.NumeroDocumento = v.texto; }},
        {74, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {82, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {199, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {58, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {38, 13, L::Texto, false, [](T &t, const V &v, R &r) { t.setNossoNumeroComLargura(v.texto, r.TamanhoNossoNumero); }},
        {214, 10, L::Texto, false, [](T &t, const V &v, R &) { t.CodigoLiquidacao = v.texto; }},
        {97, 3, L::Texto, false, [](T &t, const V &v, R &) {
            // A bank of 000 is taken as this bank, 399, while text that is not a number is kept as
            // -1.
            const int banco = LeituraRetorno::Inteiro(v.texto, -1);
            t.Liquidacao.Banco = banco == 0 ? 399 : banco; }},
        {100, 5, L::Texto, false, [](T &t, const V &v, R &) {
            t.Liquidacao.Agencia = v.texto;
            t.Liquidacao.Origem.clear();
            t.Liquidacao.FormaPagto.clear(); }},
    };
    static const QList<CampoRetorno> segmentoU = CamposSegmentoU240();
    // Segment T brings the occurrence, the identification and the reasons of a title; segment U
    // adds its fields to that title through the shared table. Within T the occurrence is set
    // first, since the reasons depend on it.
    LerSegmentos240(leitura, Layout(c240)->seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
            LerCampos(segmentoT, linha, t, leitura);
            MotivosSegmentoT240(*this, linha, t);
        },
        [&](RIDOzTitulo &t, const QString &linha) { LerCampos(segmentoU, linha, t, leitura); });
}

void RegistrarBancoHSBC()
{
    RegistrarBanco(cobHSBC, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBancoHSBC>(owner); });
}
